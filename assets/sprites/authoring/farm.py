# Draws the farm screen and the offline income pop-up (sprites/farm/): called by make_all.py.
# Same look as the other sprites: dark brown outlines, warm wood and cream, saturated friendly
# colours, soft shading lit from the upper left. No text in the pictures (the game writes every word).
# Sizes, 9-slice borders and the places meant for texts are noted in each file's title comment.
import math
import os
import random
import re

from svg import Svg, OUT, lighten, darken, mix, P, n, star, bumpy
from svgkit import (WOOD, WOOD_DARK, WOOD_LIGHT, CREAM, CREAM_DARK, GREEN, GREEN_DARK, RED,
                    RED_DARK, GOLD, GOLD_DARK)
import animals

BLUE = '#4fa3e0'
BLUE_DARK = '#2f6fa8'
GREY = '#a4a8b0'
GREY_DARK = '#656a74'
NAIL = '#6b4a2e'
COIN_LIGHT = '#ffe680'


# ---------------------------------------------------------------- shared bits

def coin(s, cx, cy, r, sw=None):
    # A gold coin with a wheat ear, as on the HUD's coin (a lip under the face).
    sw = sw or max(3.0, r * 0.11)
    s.circle(cx, cy + r * 0.14, r, darken(GOLD_DARK, 0.2), OUT, sw)
    s.circle(cx, cy, r, s.tone(COIN_LIGHT, GOLD_DARK, (cx - r, cy - r, 2 * r, 2 * r)), OUT, sw)
    s.circle(cx, cy, r * 0.7, None, darken(GOLD_DARK, 0.1), sw * 0.8)
    s.line(cx, cy + r * 0.46, cx, cy - r * 0.46, darken(GOLD_DARK, 0.15), sw)
    for i in range(3):
        y = cy - r * 0.3 + i * r * 0.24
        for sx in (-1, 1):
            s.ellipse(cx + sx * r * 0.17, y, r * 0.11, r * 0.19, lighten(GOLD, 0.3), darken(GOLD_DARK, 0.15),
                      sw * 0.5, rot=sx * 35)
    s.ellipse(cx - r * 0.44, cy - r * 0.52, r * 0.26, r * 0.13, '#ffffff', None, rot=-35, opacity=0.6)


def padlock(s, cx, cy, k=1.0):
    # A golden padlock whose body's top edge is at cy (the shackle rises about 48 k above it).
    d = 'M%s %s V%s C%s %s %s %s %s %s V%s' % (n(cx - 30 * k), n(cy + 4 * k), n(cy - 16 * k), n(cx - 30 * k),
                                                n(cy - 50 * k), n(cx + 30 * k), n(cy - 50 * k), n(cx + 30 * k),
                                                n(cy - 16 * k), n(cy + 4 * k))
    s.path(d, None, OUT, 22 * k)
    s.path(d, None, '#c9ced6', 12 * k)
    s.rect(cx - 46 * k, cy + 8 * k, 92 * k, 70 * k, '#000000', None, rx=16 * k, opacity=0.25)
    s.rect(cx - 46 * k, cy, 92 * k, 72 * k, s.tone(GOLD, GOLD_DARK, (cx - 46 * k, cy, 92 * k, 72 * k)), OUT,
           7 * k, rx=16 * k)
    s.circle(cx, cy + 30 * k, 11 * k, OUT, None)
    s.rect(cx - 5 * k, cy + 32 * k, 10 * k, 24 * k, OUT, None, rx=4 * k)
    s.ellipse(cx - 24 * k, cy + 14 * k, 13 * k, 6 * k, '#ffffff', None, opacity=0.5)


def disc(s, cx, cy, r, base, dark):
    # A round button face on a lip, as on the main screen's buttons.
    s.circle(cx, cy + 10, r, darken(dark, 0.25), OUT, 7)
    s.circle(cx, cy, r, s.tone(base, dark, (cx - r, cy - r, 2 * r, 2 * r)), OUT, 7)
    s.ellipse(cx - r * 0.35, cy - r * 0.55, r * 0.38, r * 0.16, '#ffffff', None, opacity=0.45, rot=-25)
    s.circle(cx, cy, r * 0.81, None, '#ffffff', 5, opacity=0.3)


def pill_button(s, W, H, base, dark, light=None):
    # A rounded button face on its darker lip (the look of the UI's buttons).
    s.rect(8, 22, W - 16, H - 26, darken(dark, 0.25), OUT, 7, rx=(H - 26) / 2)
    s.rect(8, 8, W - 16, H - 30, s.lin(0, 8, 0, H - 22, [(0, light or lighten(base, 0.22)), (0.55, base), (1, dark)]),
           OUT, 7, rx=(H - 30) / 2)
    s.rect(34, 20, W - 68, 28 * H / 140.0, '#ffffff', None, rx=14 * H / 140.0, opacity=0.42)


def cloud(s, cx, cy, w, h, seed):
    rnd = random.Random(seed)
    jit = [0.85 + 0.3 * rnd.random() for _ in range(9)]
    s.path(bumpy(cx, cy, w, h, 9, 0.58, -90, jit),
           s.lin(0, cy - h, 0, cy + h, [(0, '#ffffff'), (0.55, '#ffffff'), (0.75, '#e4f3fb'), (1, '#cfe8f6')]),
           '#9fcde8', 6)


def tree(s, x, base, size, col='#4fa83d', colS='#3a8a2e'):
    s.rect(x - 7 * size, base - 40 * size, 14 * size, 42 * size, '#8a5a32', OUT, 5, rx=4)
    d = bumpy(x, base - 66 * size, 38 * size, 34 * size, 7, 0.6, -90, [1, 0.92, 1.05, 0.95, 1.0, 0.9, 1.04])
    s.path(d, s.tone(col, colS, (x - 40 * size, base - 102 * size, 80 * size, 72 * size), lighten(col, 0.3)), OUT, 5)


def flower(s, x, y, col, r=9):
    for i in range(5):
        a = math.radians(-90 + i * 72)
        s.circle(x + r * math.cos(a), y + r * math.sin(a), r * 0.72, col, '#5a3a2a', 3)
    s.circle(x, y, r * 0.55, GOLD, '#5a3a2a', 3)


def tuft(s, x, y, sz, col='#4a9434'):
    s.path('M%s %sL%s %sL%s %sL%s %sL%s %s' % (n(x - 14 * sz), n(y), n(x - 8 * sz), n(y - 16 * sz), n(x),
                                             n(y - 4 * sz), n(x + 8 * sz), n(y - 18 * sz), n(x + 14 * sz), n(y)),
           None, col, 4)


# ---------------------------------------------------------------- farm screen background

def background():
    W, H = 1080, 1920
    s = Svg(W, H, 'Pellorin farm: screen background (opaque; barn, silo and sky in the top 660, calm meadow '
                  'from y 660 to 1780 behind the rows, near fence and flowers in the bottom 140)')
    s.prefix = 'fb'
    s.comment('sky')
    s.rect(0, 0, W, 720, s.lin(0, 0, 0, 720, [(0, '#3aa6ea'), (0.6, '#8fd3f6'), (1, '#d8f3ff')]), None)
    cx, cy = 880, 170
    s.circle(cx, cy, 300, s.rad(cx, cy, 300, [(0, '#fff8c8', 0.85), (0.4, '#fff3b0', 0.35), (1, '#fff3b0', 0)]), None)
    for i in range(14):
        a = math.radians(i * 360 / 14 + 8)
        a1, a2 = a - 0.09, a + 0.09
        s.path(P((cx + 110 * math.cos(a1), cy + 110 * math.sin(a1)), (cx + 250 * math.cos(a), cy + 250 * math.sin(a)),
                 (cx + 110 * math.cos(a2), cy + 110 * math.sin(a2))), '#fff6c0', None, fill_opacity=0.35)
    s.circle(cx, cy, 92, s.tone('#ffe04a', '#ffb52a', (cx - 92, cy - 92, 184, 184), '#fff6a8'), '#eb9a1c', 8)
    s.ellipse(cx - 34, cy - 36, 26, 15, '#ffffff', None, rot=-35, opacity=0.5)
    for (x, y, w, h, sd) in ((560, 150, 120, 48, 1), (250, 90, 80, 32, 2), (700, 380, 150, 56, 3),
                             (140, 320, 100, 40, 4)):
        cloud(s, x, y, w, h, sd)
    for (x, y, sz) in ((420, 260, 1.0), (462, 236, 0.8)):
        s.path('M%s %sQ%s %s %s %sQ%s %s %s %s' % (n(x - 22 * sz), n(y), n(x - 10 * sz), n(y - 14 * sz), n(x), n(y),
                                                  n(x + 10 * sz), n(y - 14 * sz), n(x + 22 * sz), n(y)), None,
               '#3c5a78', 5)

    s.comment('far hills with trees')
    far = 'M0 560Q200 460 420 520Q620 574 800 500Q950 446 1080 520L1080 900L0 900Z'
    s.path(far, s.lin(0, 440, 0, 760, [(0, '#b8e39a'), (1, '#92cf78')]), '#6fae5c', 6)
    for (x, y, sz) in ((560, 556, 0.5), (660, 548, 0.55), (960, 500, 0.5), (1040, 516, 0.45)):
        tree(s, x, y + 22, sz, '#79bf5a', '#5ea046')

    s.comment('meadow')
    meadow = 'M0 650Q270 610 540 636Q810 662 1080 620L1080 1920L0 1920Z'
    s.path(meadow, s.lin(0, 610, 0, 1920, [(0, '#96dc66'), (0.35, '#84cf58'), (1, '#66b444')]), '#4e9a38', 6)
    for (y0, h) in ((760, 70), (930, 90), (1130, 100), (1350, 110), (1590, 120)):
        s.path('M0 %sQ540 %s 1080 %sL1080 %sQ540 %s 0 %sZ' % (y0, y0 - 24, y0, y0 + h, y0 + h - 24, y0 + h),
               '#ffffff', None, fill_opacity=0.07)

    s.comment('barn')
    bx, by = 250, 640        # middle of the barn's front, ground line
    s.ellipse(bx + 40, by + 6, 230, 22, '#000000', None, opacity=0.15)
    wall = P((bx - 170, by), (bx - 170, by - 200), (bx - 120, by - 270), (bx, by - 320), (bx + 120, by - 270),
             (bx + 170, by - 200), (bx + 170, by))
    s.path(wall, s.tone('#e2493e', '#b8302e', (bx - 170, by - 320, 340, 320)), OUT, 7)
    for k in range(1, 7):
        x = bx - 170 + k * 340 / 7.0
        s.line(x, by - 6, x, by - 190, '#a82c28', 4, opacity=0.45)
    roof = 'M%s %sL%s %sL%s %sL%s %sL%s %s' % (n(bx - 192), n(by - 196), n(bx - 128), n(by - 280), n(bx), n(by - 336),
                                              n(bx + 128), n(by - 280), n(bx + 192), n(by - 196))
    s.path(roof, None, OUT, 26)
    s.path(roof, None, '#8e2a2a', 14)
    s.path(roof, None, '#b8463c', 5, opacity=0.8)
    # the loft window and the doors
    s.rect(bx - 34, by - 262, 68, 62, '#fff6d8', OUT, 6)
    s.rect(bx - 26, by - 254, 52, 46, '#6b3a22', None)
    s.path('M%s %sL%s %sM%s %sL%s %s' % (n(bx - 26), n(by - 254), n(bx + 26), n(by - 208), n(bx + 26), n(by - 254),
                                         n(bx - 26), n(by - 208)), None, '#fff6d8', 6)
    s.rect(bx - 84, by - 156, 168, 156, '#ffffff', OUT, 7)
    for dx in (-76, 4):
        s.rect(bx + dx, by - 148, 72, 148, '#b8302e', None)
        s.path('M%s %sL%s %sM%s %sL%s %s' % (n(bx + dx), n(by - 148), n(bx + dx + 72), n(by), n(bx + dx + 72),
                                             n(by - 148), n(bx + dx), n(by)), None, '#ffffff', 9)
    s.line(bx, by - 150, bx, by, OUT, 5)
    s.comment('silo')
    sx0 = bx + 186
    s.rect(sx0, by - 250, 70, 250, s.lin(sx0, 0, sx0 + 70, 0, [(0, '#eef2f6'), (0.5, '#cdd6e0'), (1, '#9aa8ba')]),
           OUT, 7)
    for y in range(int(by - 200), int(by), 50):
        s.line(sx0 + 3, y, sx0 + 67, y, '#8a98aa', 4)
    s.path('M%s %sQ%s %s %s %sQ%s %s %s %sZ' % (n(sx0 - 4), n(by - 248), n(sx0 - 2), n(by - 300), n(sx0 + 35),
                                              n(by - 304), n(sx0 + 72), n(by - 300), n(sx0 + 74), n(by - 248)),
           s.tone('#7a8ea6', '#566a82', (sx0, by - 304, 74, 56)), OUT, 7)
    s.comment('hay bales by the barn and trees on the right')
    for (hx, hy) in ((560, 628), (610, 622)):
        s.ellipse(hx, hy, 34, 30, s.tone('#f4d27a', '#d4a23e', (hx - 34, hy - 30, 68, 60)), OUT, 6)
        s.circle(hx, hy, 16, None, '#c8963a', 4)
    for (x, y, sz) in ((760, 650, 1.1), (880, 640, 0.85), (1010, 652, 1.2)):
        tree(s, x, y, sz)
    s.comment('fence along the meadow')
    for i in range(-1, 24):
        x = i * 48 + 10
        y = 694 + 0.00003 * (x - 540) ** 2
        s.rect(x - 7, y - 50, 14, 58, s.lin(x - 7, 0, x + 7, 0, [(0, WOOD_LIGHT), (1, WOOD_DARK)]), OUT, 4, rx=4)
    for dy in (-38, -16):
        d = 'M-10 %sQ540 %s 1090 %s' % (n(694 + dy + 0.00003 * 550 ** 2), n(694 + dy - 0.00003 * 550 ** 2),
                                       n(694 + dy + 0.00003 * 550 ** 2))
        s.path(d, None, OUT, 12)
        s.path(d, None, '#e0aa6a', 5)

    s.comment('grass tufts and a few flowers, thinner in the middle where the rows sit')
    rnd = random.Random(5)
    for _ in range(60):
        x = rnd.uniform(10, 1070)
        y = rnd.uniform(740, 1780)
        if 60 < x < 1020 and rnd.random() < 0.6:
            continue
        tuft(s, x, y, 0.7 + 0.5 * (y - 740) / 1040)
    rnd = random.Random(9)
    cols = ['#ffffff', '#ff8fb0', '#ffe04a', '#8fc8ff', '#ff9a5a']
    for i in range(18):
        x = rnd.choice((rnd.uniform(8, 46), rnd.uniform(1034, 1072)))
        y = rnd.uniform(760, 1760)
        flower(s, x, y, cols[i % len(cols)], 7)

    s.comment('near fence, hay bale and flowers at the bottom')
    s.path('M0 1800Q540 1770 1080 1800L1080 1920L0 1920Z', s.lin(0, 1770, 0, 1920, [(0, '#6cbc48'), (1, '#4f9a34')]),
           '#3f8a2c', 6)
    for i in range(12):
        x = 30 + i * 92
        s.rect(x - 12, 1772, 24, 120, s.lin(x - 12, 0, x + 12, 0, [(0, WOOD_LIGHT), (1, WOOD_DARK)]), OUT, 5, rx=6)
        s.path(P((x - 12, 1778), (x, 1764), (x + 12, 1778)), WOOD_LIGHT, OUT, 5)
    for y in (1800, 1850):
        s.rect(-10, y, W + 20, 22, s.lin(0, y, 0, y + 22, [(0, WOOD_LIGHT), (1, WOOD)]), OUT, 5, rx=8)
    # The bale stands between the tip bubble (bottom left) and the shop button (bottom right).
    hx, hy = 690, 1850
    s.rect(hx - 110, hy - 70, 220, 120, s.tone('#f4d27a', '#d4a23e', (hx - 110, hy - 70, 220, 120)), OUT, 7, rx=30)
    for k in (-50, 0, 50):
        s.line(hx + k, hy - 62, hx + k, hy + 42, '#c8963a', 5)
    s.line(hx - 104, hy - 20, hx + 104, hy - 20, '#c8963a', 4, opacity=0.6)
    rnd = random.Random(13)
    for i in range(9):
        x = 40 + i * 92 + rnd.uniform(-20, 20)
        if x > 560:  # clear of the bale and the shop button
            continue
        flower(s, x, 1900 + rnd.uniform(-14, 10), cols[(i + 2) % len(cols)], 9)
    return s


# ---------------------------------------------------------------- one animal row

def row_frame():
    W, H = 980, 230
    s = Svg(W, H, 'Pellorin farm: animal row card (9-slice 56; inner cream area x 20-960, y 18-206)')
    s.prefix = 'rf'
    s.rect(6, 14, W - 12, H - 16, '#000000', None, rx=44, opacity=0.22)
    s.rect(6, 6, W - 12, H - 16, s.lin(0, 6, 0, H - 10, [(0, WOOD_LIGHT), (0.5, WOOD), (1, WOOD_DARK)]), OUT, 7,
           rx=44)
    s.line(52, 15, W - 52, 15, '#ffffff', 5, opacity=0.45)
    s.rect(20, 20, W - 40, H - 46, s.lin(0, 20, 0, H - 26, [(0, '#fffaf0'), (0.6, CREAM), (1, CREAM_DARK)]), OUT, 5,
           rx=32)
    s.rect(40, 30, W - 80, 12, '#ffffff', None, rx=6, opacity=0.6)
    for (x, y) in ((22, 112), (W - 22, 112)):
        s.circle(x, y, 6, NAIL, OUT, 3)
    return s


def row_plate():
    W = H = 200
    s = Svg(W, H, 'Pellorin farm: round meadow plate behind the row\'s animal picture')
    s.prefix = 'rp'
    s.circle(100, 104, 90, '#000000', None, opacity=0.15)
    s.circle(100, 98, 90, s.lin(0, 8, 0, 188, [(0, '#d8f3ff'), (0.5, '#bfe9ff'), (0.56, '#9adb6a'), (1, '#66b444')]),
             OUT, 6)
    s.path('M18 130Q60 116 100 124Q140 132 182 118', None, '#4e9a38', 4, opacity=0.6)
    s.ellipse(100, 160, 58, 13, '#3f8f2c', None, opacity=0.35)
    for (x, y) in ((40, 150), (160, 154), (70, 172)):
        tuft(s, x, y, 0.6, '#3f8f2c')
    s.circle(100, 98, 78, None, '#ffffff', 4, opacity=0.35)
    return s


def cycle_track():
    W, H = 420, 44
    s = Svg(W, H, 'Pellorin farm: income cycle bar track (9-slice 22)')
    s.prefix = 'ct'
    s.rect(3, 3, W - 6, H - 6, s.lin(0, 3, 0, H - 3, [(0, '#4a2f1d'), (1, '#6b4a2e')]), OUT, 5, rx=19)
    s.rect(14, H - 14, W - 28, 5, '#ffffff', None, rx=2.5, opacity=0.12)
    return s


def cycle_fill():
    W, H = 420, 44
    s = Svg(W, H, 'Pellorin farm: income cycle bar fill (9-slice 20; sits 4 px inside the track)')
    s.prefix = 'cf'
    s.rect(3, 3, W - 6, H - 6, s.lin(0, 3, 0, H - 3, [(0, '#fff1a8'), (0.5, GOLD), (1, GOLD_DARK)]),
           darken(GOLD_DARK, 0.3), 4, rx=18)
    s.rect(14, 8, W - 28, 9, '#ffffff', None, rx=4.5, opacity=0.55)
    return s


def btn_buy(off):
    W, H = 300, 120
    base, dark = (GREY, GREY_DARK) if off else (GREEN, GREEN_DARK)
    s = Svg(W, H, 'Pellorin farm: buy button%s (9-slice left 120, right 56, top/bottom 40; coin at x 30-98, '
                  'the price text from x 104 to 270)' % (', not affordable' if off else ''))
    s.prefix = 'bo' if off else 'bb'
    pill_button(s, W, H, base, dark)
    coin(s, 64, 52, 32)
    if off:
        s.circle(64, 52, 34, GREY, None, opacity=0.45)
    return s


def sign():
    W, H = 180, 130
    s = Svg(W, H, 'Pellorin farm: wooden sign shown once an animal is owned (board x 12-168, y 10-82 for the count)')
    s.prefix = 'sg'
    for px in (48, 132):
        s.rect(px - 9, 60, 18, 66, s.lin(px - 9, 0, px + 9, 0, [(0, WOOD_LIGHT), (1, WOOD_DARK)]), OUT, 5, rx=4)
    s.ellipse(90, 124, 70, 6, '#000000', None, opacity=0.2)
    s.rect(12, 16, 156, 70, '#000000', None, rx=16, opacity=0.2)
    s.rect(12, 10, 156, 72, s.lin(0, 10, 0, 82, [(0, WOOD_LIGHT), (0.5, WOOD), (1, WOOD_DARK)]), OUT, 6, rx=16)
    s.line(28, 20, 152, 20, '#ffffff', 5, opacity=0.4)
    s.path('M30 62 C60 56 110 68 150 60', None, WOOD_DARK, 3, opacity=0.4)
    for x in (26, 154):
        s.circle(x, 46, 5, NAIL, OUT, 2.5)
    # a little leaf sprouting from the board's corner
    s.path('M150 12 C156 -2 174 0 176 8 C166 8 160 14 150 12 Z', s.tone('#8fdc5e', GREEN_DARK, (150, 0, 26, 14)),
           OUT, 3)
    return s


def shine():
    W, H = 160, 240
    s = Svg(W, H, 'Pellorin farm: shine strip that sweeps over a row (white, translucent)')
    s.prefix = 'sh'
    g = s.lin(20, 0, 120, 0, [(0, '#ffffff', 0), (0.5, '#ffffff', 0.55), (1, '#ffffff', 0)])
    s.path(P((70, 0), (130, 0), (80, H), (20, H)), g, None)
    g2 = s.lin(110, 0, 150, 0, [(0, '#ffffff', 0), (0.5, '#ffffff', 0.45), (1, '#ffffff', 0)])
    s.path(P((136, 0), (156, 0), (106, H), (86, H)), g2, None)
    return s


def locked_overlay():
    W, H = 980, 230
    s = Svg(W, H, 'Pellorin farm: locked row overlay (9-slice 56; laid over the row card)')
    s.prefix = 'lo'
    s.rect(6, 6, W - 12, H - 16, '#2a3140', None, rx=44, opacity=0.42)
    # faint diagonal bands, inside the middle so slicing keeps them straight
    for x in range(90, W - 120, 70):
        s.path(P((x + 40, 20), (x + 66, 20), (x + 26, H - 26), (x, H - 26)), '#ffffff', None, opacity=0.06)
    s.rect(6, 6, W - 12, H - 16, None, '#1c2230', 7, rx=44, opacity=0.5)
    return s


def tag_plate():
    W, H = 320, 96
    s = Svg(W, H, 'Pellorin farm: plate for the unlock level and "Max" texts (9-slice 44)')
    s.prefix = 'tp'
    s.rect(6, 12, W - 12, H - 16, '#000000', None, rx=40, opacity=0.25)
    s.rect(6, 6, W - 12, H - 16, s.lin(0, 6, 0, H, [(0, '#6b4a2e'), (1, '#3e2a1a')]), OUT, 6, rx=38)
    s.rect(30, 14, W - 60, 14, '#ffffff', None, rx=7, opacity=0.15)
    return s


# ---------------------------------------------------------------- locked animals

def locked_animal(kind):
    # The stage-1 animal as a dark slate silhouette (its shapes still faintly readable) with a padlock.
    src = animals.make(kind, 1, 'normal').text()
    body = src[src.index('>', src.index('<svg')) + 1:src.rindex('</svg>')]
    body = re.sub(r'<!--.*?-->\n?', '', body)

    def slate(m):
        c = m.group(2)
        r, g, b = (int(c[k:k + 2], 16) for k in (1, 3, 5))
        lum = 0.3 * r + 0.59 * g + 0.11 * b
        v = 50 + lum * 0.17
        return '%s"#%02x%02x%02x"' % (m.group(1), int(v), int(v + 5), int(v + 16))
    body = re.sub(r'((?:fill|stroke|stop-color)=)"(#[0-9a-fA-F]{6})"', slate, body)
    body = re.sub(r'id="([A-Za-z0-9]+)"', r'id="lk\1"', body).replace('url(#', 'url(#lk')
    s = Svg(256, 256, 'Pellorin farm: %s, locked (a silhouette of the young animal and a padlock)' % kind)
    s.prefix = 'lk' + kind[:2]
    s.raw(body.strip())
    padlock(s, 190, 172, 0.62)
    return s


# ---------------------------------------------------------------- farm buttons

def icon_home(s, cx, cy):
    s.rect(cx + 22, cy - 52, 14, 30, '#8a5a32', OUT, 5)
    s.path(P((cx - 40, cy + 2), (cx, cy - 38), (cx + 40, cy + 2), (cx + 40, cy + 46), (cx - 40, cy + 46)),
           s.tone(CREAM, CREAM_DARK, (cx - 40, cy - 38, 80, 84)), OUT, 6)
    s.circle(cx, cy - 10, 8, '#bfe9ff', OUT, 4)
    s.rect(cx - 13, cy + 12, 26, 34, s.tone(WOOD, WOOD_DARK, (cx - 13, cy + 12, 26, 34)), OUT, 5, rx=5)
    roof = P((cx - 58, cy + 4), (cx, cy - 50), (cx + 58, cy + 4))
    s.path(roof, None, OUT, 22)
    s.path(roof, None, RED, 11)
    s.path(P((cx - 52, cy - 2), (cx, cy - 45), (cx + 52, cy - 2)), None, lighten(RED, 0.35), 3, opacity=0.8)
    # the back arrow
    ax, ay = cx - 36, cy + 36
    a = P((ax - 34, ay), (ax - 6, ay - 26), (ax - 6, ay - 12), (ax + 22, ay - 12), (ax + 22, ay + 12),
          (ax - 6, ay + 12), (ax - 6, ay + 26))
    s.path(a, s.tone(GOLD, GOLD_DARK, (ax - 34, ay - 26, 56, 52)), OUT, 6)


def icon_shop(s, cx, cy):
    # A market stall with a striped awning.
    s.rect(cx - 44, cy - 14, 88, 62, s.tone(WOOD_LIGHT, WOOD_DARK, (cx - 44, cy - 14, 88, 62)), OUT, 6, rx=4)
    s.rect(cx - 30, cy - 2, 60, 24, '#fff4d6', OUT, 4, rx=3)
    for (x, col) in ((cx - 16, RED), (cx, '#ffd23f'), (cx + 16, '#6cc04a')):
        s.circle(x, cy + 10, 7, col, OUT, 3)
    s.rect(cx - 52, cy + 26, 104, 14, s.lin(0, cy + 26, 0, cy + 40, [(0, WOOD), (1, WOOD_DARK)]), OUT, 5, rx=4)
    top, bot = cy - 52, cy - 18
    s.path(P((cx - 44, top), (cx + 44, top), (cx + 58, bot), (cx - 58, bot)), '#ffffff', OUT, 6)
    for k in range(4):
        x0 = -44 + k * 22
        xb = -58 + k * 29
        s.path(P((cx + x0 + (11 if k % 2 else 0), top), (cx + x0 + 11 + (11 if k % 2 else 0), top),
                 (cx + xb + 14.5 + (14.5 if k % 2 else 0), bot), (cx + xb + (14.5 if k % 2 else 0), bot)), RED, None)
    s.path(P((cx - 44, top), (cx + 44, top), (cx + 58, bot), (cx - 58, bot)), None, OUT, 6)
    # scalloped edge
    d = 'M%s %s' % (n(cx - 58), n(bot))
    for k in range(4):
        x = cx - 58 + k * 29
        d += ' Q%s %s %s %s' % (n(x + 14.5), n(bot + 22), n(x + 29), n(bot))
    s.path(d + 'Z', RED, OUT, 5)
    coin(s, cx + 40, cy + 34, 17, 4)


def btn_main():
    s = Svg(220, 220, 'Pellorin farm: back to the main screen button')
    s.prefix = 'bm'
    disc(s, 110, 102, 96, WOOD_LIGHT, WOOD_DARK)
    icon_home(s, 114, 104)
    return s


def btn_shop():
    s = Svg(220, 220, 'Pellorin farm: shop button')
    s.prefix = 'bs'
    disc(s, 110, 102, 96, BLUE, BLUE_DARK)
    icon_shop(s, 110, 106)
    return s


# ---------------------------------------------------------------- offline income pop-up

def offline_frame():
    W, H = 860, 980
    s = Svg(W, H, 'Pellorin farm: offline income pop-up frame (9-slice 96; the ribbon goes over the top edge)')
    s.prefix = 'of'
    s.rect(6, 14, W - 12, H - 14, '#000000', None, rx=52, opacity=0.22)
    s.rect(6, 6, W - 12, H - 16, s.lin(0, 0, 0, H, [(0, WOOD_LIGHT), (0.5, WOOD), (1, WOOD_DARK)]), OUT, 8, rx=52)
    s.line(60, 18, W - 60, 18, '#ffffff', 6, opacity=0.45)
    s.rect(44, 44, W - 88, H - 94, s.lin(0, 44, 0, H - 50, [(0, CREAM), (1, CREAM_DARK)]), OUT, 6, rx=30)
    s.rect(64, 58, W - 128, 14, '#ffffff', None, rx=7, opacity=0.55)
    for (x, y) in ((24, 24), (W - 24, 24), (24, H - 34), (W - 24, H - 34)):
        s.circle(x, y, 7, NAIL, OUT, 3)
    return s


def offline_ribbon():
    W, H = 760, 230
    s = Svg(W, H, 'Pellorin farm: offline income title ribbon (title text area x 140-620, y 92-172)')
    s.prefix = 'or'
    dy = 32
    for sx in (1, -1):
        x0 = 100 if sx == 1 else W - 100
        tail = P((x0, 88 + dy), (x0 - sx * 92, 82 + dy), (x0 - sx * 56, 128 + dy), (x0 - sx * 92, 174 + dy),
                 (x0 + sx * 30, 168 + dy))
        s.path(tail, s.lin(0, 80 + dy, 0, 180 + dy, [(0, darken(GREEN, 0.12)), (1, darken(GREEN_DARK, 0.2))]), OUT, 7)
        s.path(P((x0, 148 + dy), (x0 + sx * 30, 168 + dy), (x0 + sx * 30, 138 + dy)), darken(GREEN_DARK, 0.35), OUT, 5)
    body = 'M80 %s Q380 %s 680 %s L680 %s Q380 %s 80 %s Z' % (52 + dy, 30 + dy, 52 + dy, 150 + dy, 128 + dy, 150 + dy)
    s.path(body, '#000000', None, opacity=0.22, transform='translate(0 8)')
    s.path(body, s.lin(0, 40 + dy, 0, 150 + dy, [(0, lighten(GREEN, 0.25)), (0.5, GREEN), (1, GREEN_DARK)]), OUT, 8)
    s.path('M108 %s Q380 %s 652 %s' % (68 + dy, 48 + dy, 68 + dy), None, '#ffffff', 7, opacity=0.4)
    # a sleepy moon and two stars over the middle: the farm worked while the player was away
    moon = 'M392 2 C360 4 340 30 346 58 C352 84 382 96 406 86 C384 80 370 58 374 38 C378 20 384 10 392 2 Z'
    s.path(moon, s.tone('#fff1a8', GOLD_DARK, (340, 2, 66, 94)), OUT, 6, transform='translate(-8 0)')
    for (x, y, r) in ((300, 42, 17), (462, 36, 19)):
        s.path(star(x, y, r, r * 0.45), s.tone(COIN_LIGHT, GOLD_DARK, (x - r, y - r, 2 * r, 2 * r)), OUT, 5)
    return s


def offline_coins():
    W, H = 360, 320
    s = Svg(W, H, 'Pellorin farm: offline income picture (a sack of gold and coins)')
    s.prefix = 'oc'
    s.circle(180, 170, 160, s.rad(180, 170, 160, [(0, '#fff6c0', 0.9), (0.55, '#ffe9a0', 0.45), (1, '#ffe9a0', 0)]),
             None)
    s.ellipse(180, 290, 150, 20, '#000000', None, opacity=0.2)
    # the sack
    sack = ('M132 108 C96 126 66 176 70 226 C74 272 116 292 180 292 C244 292 286 272 290 226 '
            'C294 176 264 126 228 108 Z')
    s.path(sack, s.tone('#e4b876', '#a8743e', (70, 100, 220, 192)), OUT, 7)
    s.path('M104 180 C100 214 112 250 140 268', None, '#ffffff', 8, opacity=0.3)
    s.path('M130 108 C118 86 130 70 150 78 C160 64 200 64 210 78 C230 70 242 86 230 108 Z',
           s.tone('#e4b876', '#a8743e', (118, 64, 124, 44)), OUT, 7)
    s.path('M122 110 Q180 124 238 110', None, OUT, 16)
    s.path('M122 110 Q180 124 238 110', None, RED, 8)
    # a wheat ear stamped on the sack
    ink = '#8a5a2a'
    s.circle(180, 206, 42, None, ink, 6, opacity=0.45)
    s.line(180, 236, 180, 176, ink, 6, opacity=0.45)
    for i in range(3):
        y = 186 + i * 14
        for sx in (-1, 1):
            s.ellipse(180 + sx * 9, y, 6, 10, ink, None, rot=sx * 35, opacity=0.45)
    # coins piled in front and spilling out
    for (x, y, r) in ((96, 132, 26), (258, 122, 24), (60, 262, 30), (300, 256, 30), (110, 282, 28),
                      (250, 286, 28), (180, 58, 26)):
        coin(s, x, y, r)
    for (x, y, r) in ((40, 70, 16), (318, 60, 13), (330, 160, 10), (28, 180, 10)):
        s.path(star(x, y, r, r * 0.35, 4), '#fff1a8', None)
    return s


def icon_clock():
    W = H = 128
    s = Svg(W, H, 'Pellorin farm: time away (an alarm clock)')
    s.prefix = 'ck'
    for sx in (-1, 1):
        s.line(64 + sx * 30, 96, 64 + sx * 40, 116, OUT, 7)
        s.circle(64 + sx * 34, 24, 15, s.tone(RED, RED_DARK, (64 + sx * 34 - 15, 9, 30, 30)), OUT, 5)
    s.rect(58, 6, 12, 14, '#8a8f98', OUT, 4, rx=3)
    s.circle(64, 70, 46, '#000000', None, opacity=0.2, transform='translate(0 4)')
    s.circle(64, 68, 46, s.tone(RED, RED_DARK, (18, 22, 92, 92)), OUT, 6)
    s.circle(64, 68, 34, s.tone('#ffffff', CREAM_DARK, (30, 34, 68, 68)), OUT, 4)
    for i in range(12):
        a = math.radians(i * 30)
        r0 = 26 if i % 3 == 0 else 29
        s.line(64 + r0 * math.cos(a), 68 + r0 * math.sin(a), 64 + 31 * math.cos(a), 68 + 31 * math.sin(a),
               OUT, 3.5 if i % 3 == 0 else 2.5)
    s.line(64, 68, 64, 46, OUT, 6)
    s.line(64, 68, 80, 76, OUT, 6)
    s.circle(64, 68, 5, RED, OUT, 3)
    s.ellipse(44, 42, 12, 6, '#ffffff', None, rot=-35, opacity=0.55)
    return s


def btn_get():
    W, H = 420, 140
    s = Svg(W, H, 'Pellorin farm: collect button (9-slice left/right 64; the label centred)')
    s.prefix = 'bg'
    pill_button(s, W, H, GREEN, GREEN_DARK)
    return s


def btn_ad():
    W, H = 420, 140
    s = Svg(W, H, 'Pellorin farm: watch a video for more button (9-slice left 130, right 64; video tag at '
                  'x 28-112, the label from x 120)')
    s.prefix = 'ba'
    pill_button(s, W, H, GOLD, GOLD_DARK, COIN_LIGHT)
    # the film camera tag
    s.rect(28, 36, 60, 46, s.tone('#ffffff', '#d6d6e6', (28, 36, 60, 46)), OUT, 5, rx=11)
    s.path(P((90, 50), (110, 38), (110, 80), (90, 68)), s.tone('#ffffff', '#d6d6e6', (90, 38, 20, 42)), OUT, 5)
    s.path(P((50, 47), (68, 59), (50, 71)), RED, OUT, 4)
    return s


# ---------------------------------------------------------------- particles

def particle_sparkle():
    s = Svg(64, 64, 'Pellorin farm: purchase sparkle particle')
    s.prefix = 'ps'
    s.circle(32, 32, 30, s.rad(32, 32, 30, [(0, '#fff6c0', 0.9), (1, '#fff6c0', 0)]), None)
    s.path(star(32, 32, 29, 7, 4), '#fff1a8', '#f0a818', 2.5)
    s.path(star(32, 32, 16, 4, 4), '#ffffff', None)
    return s


def particle_heart():
    s = Svg(64, 64, 'Pellorin farm: purchase heart particle')
    s.prefix = 'ph'
    d = 'M32 56 C14 43 5 32 6 21 C7 10 20 5 28 13 L32 17 L36 13 C44 5 57 10 58 21 C59 32 50 43 32 56 Z'
    s.path(d, s.tone('#ff9ab4', '#e0506e', (6, 6, 52, 50)), OUT, 4)
    s.ellipse(19, 20, 6, 4, '#ffffff', None, rot=-35, opacity=0.65)
    return s


def particle_star():
    s = Svg(64, 64, 'Pellorin farm: growth star particle')
    s.prefix = 'pt'
    s.path(star(32, 33, 29, 13), s.tone(COIN_LIGHT, GOLD_DARK, (3, 4, 58, 58)), OUT, 4)
    s.path(star(32, 33, 14, 6.5), None, '#ffffff', 3, opacity=0.5)
    return s


def particle_coin():
    s = Svg(64, 64, 'Pellorin farm: purchase coin particle')
    s.prefix = 'pc'
    coin(s, 32, 29, 26, 4)
    return s


def particle_ring():
    s = Svg(128, 128, 'Pellorin farm: growth burst ring (grows and fades)')
    s.prefix = 'pr'
    s.circle(64, 64, 52, None, '#fff6c0', 18, opacity=0.35)
    s.circle(64, 64, 52, None, GOLD, 7, opacity=0.9)
    s.circle(64, 64, 52, None, '#ffffff', 3)
    for i in range(8):
        a = math.radians(i * 45 + 22.5)
        s.path(star(64 + 52 * math.cos(a), 64 + 52 * math.sin(a), 9, 3, 4), '#ffffff', None)
    return s


# ---------------------------------------------------------------- all files

def pictures():
    out = [('background.svg', background()), ('row_frame.svg', row_frame()), ('row_plate.svg', row_plate()),
           ('cycle_track.svg', cycle_track()), ('cycle_fill.svg', cycle_fill()),
           ('btn_buy.svg', btn_buy(False)), ('btn_buy_off.svg', btn_buy(True)), ('sign.svg', sign()),
           ('shine.svg', shine()), ('locked_overlay.svg', locked_overlay()), ('tag_plate.svg', tag_plate())]
    out += [('%s_locked.svg' % kind, locked_animal(kind)) for kind in animals.KINDS]
    out += [('btn_main.svg', btn_main()), ('btn_shop.svg', btn_shop()),
            ('offline_frame.svg', offline_frame()), ('offline_ribbon.svg', offline_ribbon()),
            ('offline_coins.svg', offline_coins()), ('icon_clock.svg', icon_clock()),
            ('btn_get.svg', btn_get()), ('btn_ad.svg', btn_ad()),
            ('particle_sparkle.svg', particle_sparkle()), ('particle_heart.svg', particle_heart()),
            ('particle_star.svg', particle_star()), ('particle_coin.svg', particle_coin()),
            ('particle_ring.svg', particle_ring())]
    return out


def save_all(root):
    folder = os.path.join(root, 'farm')
    os.makedirs(folder, exist_ok=True)
    for name, s in pictures():
        s.save(os.path.join(folder, name))
