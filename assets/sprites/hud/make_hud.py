# Draws the in-level HUD, the settlement screen and the reward pop-up sprites: python3 make_hud.py
# Same look as sprites/ui: dark brown outlines, warm wood and cream, saturated friendly colours, soft
# shading lit from the upper left. Bars and plates are 9-sliced (borders noted in each file's title).
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', 'authoring'))
from svg import Svg, OUT, lighten, darken, P, n, star  # noqa: E402
from svgkit import (WOOD, WOOD_DARK, WOOD_LIGHT, CREAM, CREAM_DARK, GREEN, GREEN_DARK, RED,  # noqa: E402
                    RED_DARK, GOLD, GOLD_DARK, saver)

YELLOW = '#ffc83a'
YELLOW_DARK = '#e08f12'
BLUE = '#4fb3f0'
BLUE_DARK = '#2a77b8'

save = saver(HERE)


# ---------------------------------------------------------------- plates and bars

def plate():
    # The wooden plate behind the HUD's numbers (9-slice 40).
    W, H = 240, 120
    s = Svg(W, H, 'Pellorin HUD: wooden plate (9-slice 40)')
    s.rect(6, 12, W - 12, H - 14, '#000000', None, rx=36, opacity=0.25)
    s.rect(6, 6, W - 12, H - 16, s.lin(0, 6, 0, H - 10, [(0, WOOD_LIGHT), (0.55, WOOD), (1, WOOD_DARK)]), OUT, 6,
           rx=34)
    s.rect(26, 16, W - 52, 16, '#ffffff', None, rx=8, opacity=0.35)
    save(s, 'plate.svg')


def bar_track():
    # The dark groove a bar's fill runs in (9-slice 30).
    W, H = 240, 72
    s = Svg(W, H, 'Pellorin HUD: bar track (9-slice 30)')
    s.rect(4, 4, W - 8, H - 8, s.lin(0, 4, 0, H - 4, [(0, '#4a2f1d'), (1, '#6b4a2e')]), OUT, 6, rx=32)
    s.rect(14, H - 22, W - 28, 8, '#ffffff', None, rx=4, opacity=0.12)
    save(s, 'bar_track.svg')


def bar_fill(name, base, dark, title):
    # A glossy bar fill (9-slice 24); its anchors follow the bar's value.
    W, H = 200, 56
    s = Svg(W, H, 'Pellorin HUD: %s (9-slice 24)' % title)
    s.rect(3, 3, W - 6, H - 6, s.lin(0, 3, 0, H - 3, [(0, lighten(base, 0.3)), (0.5, base), (1, dark)]),
           darken(dark, 0.3), 4, rx=24)
    s.rect(16, 9, W - 32, 12, '#ffffff', None, rx=6, opacity=0.5)
    save(s, name)


# ---------------------------------------------------------------- icons

def icon_heart():
    W = H = 128
    s = Svg(W, H, 'Pellorin HUD: hit points (a heart)')
    d = 'M64 112 C28 86 10 64 12 42 C14 20 40 10 56 26 L64 34 L72 26 C88 10 114 20 116 42 C118 64 100 86 64 112 Z'
    s.path(d, '#000000', None, opacity=0.2, transform='translate(0 5)')
    s.path(d, s.tone('#ff7a6b', RED_DARK, (12, 12, 104, 100)), OUT, 7)
    s.ellipse(38, 40, 12, 8, '#ffffff', None, rot=-35, opacity=0.6)
    save(s, 'icon_heart.svg')


def icon_star():
    W = H = 128
    s = Svg(W, H, 'Pellorin HUD: score (a star)')
    s.path(star(64, 68, 58, 27), '#000000', None, opacity=0.2, transform='translate(0 4)')
    s.path(star(64, 66, 58, 27), s.tone('#ffe680', GOLD_DARK, (6, 8, 116, 116)), OUT, 7)
    s.path(star(64, 66, 30, 14), None, '#ffffff', 5, opacity=0.45)
    save(s, 'icon_star.svg')


def icon_coin(name='icon_coin.svg', size=128):
    W = H = size
    k = size / 128.0
    s = Svg(W, H, 'Pellorin HUD: gold coin')
    s.circle(64 * k, 70 * k, 54 * k, darken(GOLD_DARK, 0.2), OUT, 6 * k)
    s.circle(64 * k, 62 * k, 54 * k, s.tone('#ffe680', GOLD_DARK, (10 * k, 8 * k, 108 * k, 108 * k)), OUT, 6 * k)
    s.circle(64 * k, 62 * k, 38 * k, None, darken(GOLD_DARK, 0.1), 5 * k)
    # A wheat ear stamped on the coin.
    s.path('M%s %s L%s %s' % (n(64 * k), n(88 * k), n(64 * k), n(38 * k)), None, darken(GOLD_DARK, 0.15), 6 * k)
    for i in range(3):
        y = (46 + i * 13) * k
        for sx in (-1, 1):
            s.ellipse((64 + sx * 9) * k, y, 6 * k, 10 * k, lighten(GOLD, 0.3), darken(GOLD_DARK, 0.15), 3 * k,
                      rot=sx * 35)
    s.ellipse(40 * k, 34 * k, 14 * k, 7 * k, '#ffffff', None, rot=-35, opacity=0.6)
    save(s, name)


def icon_video():
    W, H = 128, 96
    s = Svg(W, H, 'Pellorin HUD: rewarded video (a film camera)')
    s.rect(8, 20, 82, 62, s.tone('#ffffff', '#d6d6e6', (8, 20, 82, 62)), OUT, 6, rx=14)
    s.path(P((92, 42), (120, 24), (120, 78), (92, 60)), s.tone('#ffffff', '#d6d6e6', (92, 24, 28, 54)), OUT, 6)
    s.path(P((38, 36), (62, 51), (38, 66)), RED, OUT, 5)
    save(s, 'icon_video.svg')


def icon_flag():
    W = H = 128
    s = Svg(W, H, 'Pellorin HUD: target level (a flag)')
    s.rect(24, 12, 12, 108, s.lin(24, 0, 36, 0, [(0, WOOD_LIGHT), (1, WOOD_DARK)]), OUT, 5, rx=6)
    d = 'M36 18 C60 8 76 30 108 20 L108 70 C78 80 60 58 36 68 Z'
    s.path(d, s.tone('#ff7a6b', RED_DARK, (36, 10, 72, 70)), OUT, 6)
    s.path('M48 30 C62 24 72 38 92 32', None, '#ffffff', 5, opacity=0.5)
    s.ellipse(30, 118, 22, 6, '#000000', None, opacity=0.2)
    save(s, 'icon_flag.svg')


def level_badge(name, base, dark, title):
    # A round badge that a level number sits on.
    W = H = 128
    s = Svg(W, H, 'Pellorin HUD: %s' % title)
    s.circle(64, 70, 56, darken(dark, 0.25), OUT, 6)
    s.circle(64, 62, 56, s.tone(base, dark, (8, 6, 112, 112)), OUT, 6)
    s.circle(64, 62, 42, None, '#ffffff', 5, opacity=0.35)
    s.ellipse(42, 32, 16, 8, '#ffffff', None, rot=-30, opacity=0.5)
    save(s, name)


# ---------------------------------------------------------------- buttons

def round_button(name, base, dark, glyph, title):
    W = H = 144
    s = Svg(W, H, 'Pellorin HUD: %s' % title)
    s.circle(72, 80, 62, darken(dark, 0.25), OUT, 7)
    s.circle(72, 70, 62, s.tone(base, dark, (10, 8, 124, 124)), OUT, 7)
    s.ellipse(50, 36, 20, 10, '#ffffff', None, rot=-30, opacity=0.45)
    if glyph == 'pause':
        for x in (52, 80):
            s.rect(x, 44, 14, 52, '#ffffff', OUT, 5, rx=5)
    elif glyph == 'play':
        s.path(P((58, 42), (98, 70), (58, 98)), '#ffffff', OUT, 6)
    save(s, name)


def weapon_button():
    # The weapon button's plate and its cooldown ring (the ring is drawn radially filled).
    W = H = 220
    s = Svg(W, H, 'Pellorin HUD: weapon button plate')
    s.circle(110, 120, 96, '#000000', None, opacity=0.25)
    s.circle(110, 110, 96, s.tone(CREAM, CREAM_DARK, (14, 14, 192, 192)), OUT, 8)
    s.circle(110, 110, 76, None, WOOD_DARK, 5, opacity=0.35)
    save(s, 'weapon_plate.svg')

    s = Svg(W, H, 'Pellorin HUD: cooldown ring (filled radially)')
    s.circle(110, 110, 92, None, OUT, 24)
    s.circle(110, 110, 92, None, s.lin(0, 14, 0, 206, [(0, '#8fdc5e'), (1, GREEN_DARK)]), 15)
    s.circle(110, 104, 92, None, '#ffffff', 4, opacity=0.35)
    save(s, 'cooldown_ring.svg')


def ads_button():
    # A golden button with a video tag on the left (9-slice left 120, right 64).
    W, H = 420, 140
    s = Svg(W, H, 'Pellorin HUD: golden ad button (9-slice left 120, right 64)')
    s.rect(8, 22, W - 16, H - 26, darken(GOLD_DARK, 0.3), OUT, 7, rx=56)
    s.rect(8, 8, W - 16, H - 30, s.lin(0, 8, 0, H - 22, [(0, '#ffe680'), (0.55, GOLD), (1, GOLD_DARK)]), OUT, 7,
           rx=52)
    s.rect(34, 20, W - 68, 30, '#ffffff', None, rx=15, opacity=0.45)
    # The video tag.
    s.rect(30, 36, 62, 48, '#ffffff', OUT, 5, rx=12)
    s.path(P((52, 46), (74, 60), (52, 74)), RED, OUT, 4)
    save(s, 'button_ads.svg')


# ---------------------------------------------------------------- warning and overlays

def danger_banner():
    # Drangerous_1: a hazard-striped plank across the screen (9-slice left/right 60).
    W, H = 600, 150
    s = Svg(W, H, 'Pellorin HUD: danger banner (9-slice left/right 60)')
    s.rect(6, 14, W - 12, H - 16, '#000000', None, rx=28, opacity=0.3)
    s.rect(6, 6, W - 12, H - 18, s.lin(0, 6, 0, H, [(0, '#ffe36b'), (1, YELLOW_DARK)]), OUT, 8, rx=26)
    # Stripes only inside the plank's middle, so slicing keeps them straight.
    for x in range(40, W - 60, 64):
        s.path(P((x, 20), (x + 30, 20), (x + 6, H - 26), (x - 24, H - 26)), '#3a2416', None, opacity=0.85)
    s.rect(22, 16, W - 44, 16, '#ffffff', None, rx=8, opacity=0.35)
    save(s, 'danger_banner.svg')


def danger_sign():
    # Drangerous_2: a red warning triangle with an exclamation mark.
    W = H = 256
    s = Svg(W, H, 'Pellorin HUD: danger sign')
    s.circle(128, 140, 118, s.rad(128, 140, 118, [(0, '#ff5a3c', 0.55), (1, '#ff5a3c', 0)]), None)
    tri = P((128, 26), (234, 214), (22, 214))
    s.path(tri, '#000000', None, opacity=0.25, transform='translate(0 8)')
    s.path(tri, s.tone('#ff8a6b', RED_DARK, (22, 26, 212, 188)), OUT, 12)
    s.path(P((128, 62), (200, 194), (56, 194)), None, '#ffffff', 8, opacity=0.5)
    s.rect(114, 86, 28, 68, '#ffffff', OUT, 6, rx=12)
    s.circle(128, 178, 15, '#ffffff', OUT, 6)
    save(s, 'danger_sign.svg')


def vignette():
    # A screen-edge glow (tinted by the image colour): clear in the middle, white towards the edges.
    W, H = 540, 960
    s = Svg(W, H, 'Pellorin HUD: screen edge glow (white, tinted in use)')
    s.rect(0, 0, W, H, s.rad(W / 2, H / 2, H * 0.62, [(0, '#ffffff', 0), (0.62, '#ffffff', 0), (1, '#ffffff', 1)]),
           None)
    save(s, 'vignette.svg')
    # Its corner sparkles (the overlay's first child).
    s = Svg(W, H, 'Pellorin HUD: corner sparkles (white, tinted in use)')
    for (x, y, r) in ((40, 60, 34), (110, 30, 18), (500, 70, 30), (430, 28, 16), (36, 900, 30), (120, 936, 16),
                      (504, 890, 34), (424, 930, 18), (20, 480, 20), (520, 470, 20)):
        s.path(star(x, y, r, r * 0.38, 4, rot=-90), '#ffffff', None)
    save(s, 'vignette_sparkles.svg')


def double_glow():
    # Behind the score while double bonus runs.
    W, H = 320, 140
    s = Svg(W, H, 'Pellorin HUD: double bonus glow')
    s.rect(0, 0, W, H, s.rad(W / 2, H / 2, W / 2, [(0, GOLD, 0.85), (0.55, GOLD, 0.45), (1, GOLD, 0)]), None)
    save(s, 'double_glow.svg')


# ---------------------------------------------------------------- settlement and reward

def ribbon(name, base, dark, title, stars, droop):
    # `stars`: the banner of a passed level (no cloud above it).
    # A banner ribbon with folded tails; `droop` bends it down for the failure banner.
    W, H = 900, 300
    s = Svg(W, H, 'Pellorin HUD: %s' % title)
    bend = 40 if droop else -24
    # Tails.
    for sx in (1, -1):
        x0 = 110 if sx == 1 else W - 110
        tail = P((x0, 150), (x0 - sx * 100, 146 + (20 if droop else 0)), (x0 - sx * 60, 196 + (30 if droop else 0)),
                 (x0 - sx * 100, 250 + (40 if droop else 0)), (x0 + sx * 30, 246 + (20 if droop else 0)))
        s.path(tail, s.lin(0, 140, 0, 280, [(0, darken(base, 0.12)), (1, darken(dark, 0.2))]), OUT, 8)
    body = 'M90 %s Q450 %s 810 %s L810 %s Q450 %s 90 %s Z' % (n(110), n(110 + bend * 2), n(110), n(230),
                                                               n(230 + bend * 2), n(230))
    s.path(body, '#000000', None, opacity=0.25, transform='translate(0 10)')
    s.path(body, s.lin(0, 100, 0, 260, [(0, lighten(base, 0.25)), (0.5, base), (1, dark)]), OUT, 9)
    s.path('M120 %s Q450 %s 780 %s' % (n(132), n(132 + bend * 2), n(132)), None, '#ffffff', 9, opacity=0.4)
    # The passed banner leaves its top free: the stars the level earned are laid over it one by one
    # (star_full.svg / star_empty.svg, make_stars.py).
    if not stars:
        # A dark cloud with a crack of lightning above the ribbon.
        for (x, y, rx, ry) in ((380, 70, 70, 44), (470, 52, 80, 52), (560, 74, 66, 40)):
            s.ellipse(x, y, rx, ry, s.tone('#9aa3b5', '#5d6678', (x - rx, y - ry, 2 * rx, 2 * ry)), OUT, 7)
        s.path(P((470, 84), (440, 130), (470, 126), (446, 176), (506, 114), (476, 118), (500, 84)), GOLD, OUT, 6)
    save(s, name)


def rays(name, color, title):
    # A ring of soft light rays (behind the result banner and the reward picture).
    W = H = 512
    s = Svg(W, H, 'Pellorin HUD: %s' % title)
    s.circle(256, 256, 236, s.rad(256, 256, 236, [(0, color, 0.75), (0.5, color, 0.25), (1, color, 0)]), None)
    for i in range(12):
        a = math.radians(i * 30)
        b = math.radians(i * 30 + 11)
        p = [(256, 256), (256 + 236 * math.cos(a), 256 + 236 * math.sin(a)),
             (256 + 236 * math.cos(b), 256 + 236 * math.sin(b))]
        s.path(P(*p), color, None, opacity=0.35)
    save(s, name)


def confetti():
    # Sparkles and confetti pieces of the success effect.
    W = H = 64
    s = Svg(W, H, 'Pellorin HUD: sparkle')
    s.path(star(32, 32, 30, 9, 4), '#ffffff', None)
    s.circle(32, 32, 8, '#ffffff', None)
    save(s, 'sparkle.svg')
    s = Svg(W, H, 'Pellorin HUD: confetti piece (white, tinted in use)')
    s.rect(14, 22, 36, 20, '#ffffff', OUT, 4, rx=4)
    save(s, 'confetti.svg')
    s = Svg(W, H, 'Pellorin HUD: rain drop')
    s.path('M32 6 C40 24 48 34 48 44 C48 54 40 60 32 60 C24 60 16 54 16 44 C16 34 24 24 32 6 Z',
           s.tone('#bfe4ff', BLUE_DARK, (16, 6, 32, 54)), OUT, 4)
    save(s, 'rain_drop.svg')


def score_row():
    # A cream row plate for one figure of the settlement (9-slice 36).
    W, H = 200, 100
    s = Svg(W, H, 'Pellorin HUD: figure row (9-slice 36)')
    s.rect(4, 8, W - 8, H - 10, CREAM_DARK, None, rx=30, opacity=0.8)
    s.rect(4, 4, W - 8, H - 12, s.lin(0, 4, 0, H, [(0, '#fffaf0'), (1, CREAM)]), WOOD_DARK, 4, rx=28)
    save(s, 'row.svg')


def icon_combo():
    W = H = 128
    s = Svg(W, H, 'Pellorin HUD: combo (a flame)')
    d = 'M64 118 C32 118 18 94 24 70 C30 48 48 42 46 14 C70 26 80 44 76 62 C84 56 88 46 88 38 C104 52 110 70 104 88 C98 106 84 118 64 118 Z'
    s.path(d, s.tone('#ffb347', '#e0541a', (18, 14, 92, 104)), OUT, 7)
    s.path('M64 110 C48 110 42 98 46 86 C50 74 60 72 60 58 C74 68 80 80 78 92 C76 104 70 110 64 110 Z',
           s.tone('#fff1a8', GOLD, (42, 58, 38, 52)), None)
    save(s, 'icon_combo.svg')


def icon_total():
    W = H = 128
    s = Svg(W, H, 'Pellorin HUD: total (a trophy)')
    s.path('M36 18 H92 V50 C92 74 80 86 64 86 C48 86 36 74 36 50 Z', s.tone('#ffe680', GOLD_DARK, (36, 18, 56, 68)),
           OUT, 7)
    for sx in (1, -1):
        cx = 64 - sx * 28
        s.path('M%s 30 C%s 30 %s 58 %s 62' % (n(cx), n(cx - sx * 22), n(cx - sx * 22), n(cx - sx * 2)), None, OUT, 7)
    s.rect(56, 84, 16, 16, GOLD_DARK, OUT, 5)
    s.rect(40, 98, 48, 18, s.lin(0, 98, 0, 116, [(0, WOOD_LIGHT), (1, WOOD_DARK)]), OUT, 6, rx=5)
    s.ellipse(50, 34, 6, 12, '#ffffff', None, opacity=0.55)
    save(s, 'icon_total.svg')


def digits():
    # Chunky golden digits for the combo and perfect numbers: num-0.svg .. num-9.svg (96 x 128 each).
    segs = {
        '0': 'M48 10 C80 10 88 40 88 64 C88 88 80 118 48 118 C16 118 8 88 8 64 C8 40 16 10 48 10 Z M48 36 C38 36 34 50 34 64 C34 78 38 92 48 92 C58 92 62 78 62 64 C62 50 58 36 48 36 Z',
        '1': 'M30 32 L54 10 L74 10 L74 118 L48 118 L48 44 L38 52 Z',
        '2': 'M14 40 C16 20 32 10 50 10 C72 10 86 24 86 42 C86 62 70 74 50 92 L88 92 L88 118 L10 118 L10 98 C38 72 60 58 60 42 C60 34 56 32 50 32 C42 32 40 38 40 46 Z',
        '3': 'M14 34 C18 18 32 10 50 10 C72 10 86 22 86 38 C86 50 80 58 70 62 C82 66 88 76 88 88 C88 108 72 118 50 118 C30 118 14 108 12 90 L38 86 C40 94 44 96 50 96 C58 96 62 92 62 86 C62 78 56 74 44 74 L44 54 C54 54 60 50 60 42 C60 36 56 32 50 32 C44 32 42 36 40 42 Z',
        '4': 'M56 10 L80 10 L80 76 L92 76 L92 100 L80 100 L80 118 L56 118 L56 100 L8 100 L8 80 Z M56 48 L30 76 L56 76 Z',
        '5': 'M20 10 L84 10 L84 34 L42 34 L40 50 C44 48 48 48 52 48 C74 48 88 62 88 84 C88 106 72 118 50 118 C30 118 14 108 12 92 L38 88 C40 94 44 96 50 96 C58 96 62 90 62 82 C62 74 58 70 50 70 C44 70 40 72 38 76 L14 72 Z',
        '6': 'M74 12 L66 34 C46 32 38 42 36 56 C40 52 46 50 54 50 C74 50 88 64 88 84 C88 104 72 118 50 118 C26 118 10 100 10 72 C10 38 30 10 66 10 Z M50 70 C40 70 36 76 36 84 C36 92 40 98 50 98 C58 98 62 92 62 84 C62 76 58 70 50 70 Z',
        '7': 'M10 10 L88 10 L88 30 C66 58 56 86 52 118 L24 118 C28 86 40 58 58 34 L10 34 Z',
        '8': 'M48 10 C72 10 84 22 84 38 C84 50 78 58 70 62 C82 68 88 78 88 90 C88 108 72 118 48 118 C24 118 8 108 8 90 C8 78 14 68 26 62 C18 58 12 50 12 38 C12 22 24 10 48 10 Z M48 30 C42 30 38 34 38 40 C38 46 42 50 48 50 C54 50 58 46 58 40 C58 34 54 30 48 30 Z M48 72 C40 72 36 78 36 84 C36 92 40 98 48 98 C56 98 60 92 60 84 C60 78 56 72 48 72 Z',
        '9': 'M22 116 L30 94 C50 96 58 86 60 72 C56 76 50 78 42 78 C22 78 8 64 8 44 C8 24 24 10 46 10 C70 10 86 28 86 56 C86 90 66 118 30 118 Z M46 58 C56 58 60 52 60 44 C60 36 56 30 46 30 C38 30 34 36 34 44 C34 52 38 58 46 58 Z',
    }
    for d, path in segs.items():
        s = Svg(96, 128, 'Pellorin HUD: digit %s (combo and perfect numbers)' % d)
        s.path(path, '#000000', None, opacity=0.25, transform='translate(0 6)', fill_rule='evenodd')
        s.path(path, s.lin(0, 10, 0, 118, [(0, '#fff1a8'), (0.45, GOLD), (1, '#e0541a')]), OUT, 7,
               fill_rule='evenodd')
        save(s, 'num-%s.svg' % d)


def weapon_icons():
    # The special weapons as the HUD's button shows them: ready, and spent (greyed).
    def pat(s, col, dark, wood, wood_dark):
        s.rect(112, 120, 26, 100, s.lin(112, 0, 138, 0, [(0, wood), (1, wood_dark)]), OUT, 7, rx=12, transform='rotate(-30 125 170)')
        s.ellipse(96, 84, 62, 56, s.tone(col, dark, (34, 28, 124, 112)), OUT, 8, rot=-30)
        for (x, y) in ((80, 70), (104, 62), (92, 96), (116, 88)):
            s.circle(x, y, 7, darken(col, 0.25), None)
        s.ellipse(74, 56, 18, 9, '#ffffff', None, rot=-40, opacity=0.5)

    def basket(s, col, dark, wood, wood_dark):
        s.path('M70 96 Q128 10 186 96', None, OUT, 20)
        s.path('M70 96 Q128 10 186 96', None, wood, 10)
        s.path('M40 96 H216 L196 206 Q128 224 60 206 Z', s.tone(wood, wood_dark, (40, 96, 176, 124)), OUT, 8)
        for y in (126, 156, 186):
            s.path('M%s %s Q128 %s %s %s' % (n(48 + (y - 96) * 0.18), n(y), n(y + 12), n(208 - (y - 96) * 0.18), n(y)),
                   None, wood_dark, 5, opacity=0.7)
        s.rect(34, 86, 188, 22, s.lin(0, 86, 0, 108, [(0, lighten(col, 0.2)), (1, dark)]), OUT, 7, rx=10)

    for name, draw, col, dark in (('pat', pat, RED, RED_DARK), ('basket', basket, GREEN, GREEN_DARK)):
        for off in (False, True):
            s = Svg(256, 256, 'Pellorin HUD: %s weapon%s' % (name, ', spent' if off else ''))
            if off:
                draw(s, '#b8b8b8', '#7a7a7a', '#c8c8c8', '#8a8a8a')
            else:
                draw(s, col, dark, WOOD_LIGHT, WOOD_DARK)
            save(s, 'weapon_%s%s.svg' % (name, '_off' if off else ''))


def gold_pile():
    # The reward pop-up's gold picture: a heap of coins.
    W = H = 256
    s = Svg(W, H, 'Pellorin HUD: a pile of gold coins')
    s.ellipse(128, 220, 110, 22, '#000000', None, opacity=0.2)
    for (x, y, r) in ((70, 178, 46), (186, 178, 46), (128, 186, 50), (98, 130, 46), (160, 128, 46), (128, 80, 48)):
        s.circle(x, y + 6, r, darken(GOLD_DARK, 0.2), OUT, 6)
        s.circle(x, y, r, s.tone('#ffe680', GOLD_DARK, (x - r, y - r, 2 * r, 2 * r)), OUT, 6)
        s.circle(x, y, r * 0.66, None, darken(GOLD_DARK, 0.1), 5)
        s.ellipse(x - r * 0.4, y - r * 0.45, r * 0.28, r * 0.14, '#ffffff', None, rot=-35, opacity=0.6)
    for (x, y, r) in ((40, 60, 18), (220, 48, 14), (210, 110, 10)):
        s.path(star(x, y, r, r * 0.35, 4), '#fff1a8', None)
    save(s, 'gold_pile.svg')


if __name__ == '__main__':
    plate()
    bar_track()
    bar_fill('bar_green.svg', GREEN, GREEN_DARK, 'hit points, healthy')
    bar_fill('bar_yellow.svg', YELLOW, YELLOW_DARK, 'hit points, hurt')
    bar_fill('bar_red.svg', RED, RED_DARK, 'hit points, critical')
    bar_fill('bar_trail.svg', '#ffb0a0', '#e06a5a', 'hit points, delayed trail')
    bar_fill('bar_progress.svg', BLUE, BLUE_DARK, 'level progress')
    icon_heart()
    icon_star()
    icon_coin()
    icon_video()
    icon_flag()
    icon_combo()
    icon_total()
    level_badge('badge_green.svg', GREEN, GREEN_DARK, 'current level badge')
    level_badge('badge_wood.svg', WOOD, WOOD_DARK, 'next level badge')
    round_button('button_pause.svg', WOOD, WOOD_DARK, 'pause', 'pause button')
    round_button('button_play.svg', GREEN, GREEN_DARK, 'play', 'resume button')
    weapon_button()
    ads_button()
    danger_banner()
    danger_sign()
    vignette()
    double_glow()
    ribbon('banner_pass.svg', GREEN, GREEN_DARK, 'level passed banner', True, False)
    ribbon('banner_fail.svg', '#8a93a8', '#566075', 'level failed banner', False, True)
    rays('rays_gold.svg', GOLD, 'golden rays')
    confetti()
    score_row()
    digits()
    weapon_icons()
    gold_pile()
