# Draws the menu sprites of this folder (main screen buttons and icons, cards, weapon pictures, lock
# variants, level buttons): python3 make_menus.py
# Same flat cartoon style as the other sprites: dark brown outlines, rounded shapes, warm wood,
# cream and green, soft shading lit from the upper left. No text in the pictures: every word a player
# reads is a UI text, so it stays sharp and translatable.
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', 'authoring'))
from svg import Svg, OUT, lighten, darken, mix, P, n, star  # noqa: E402
from svgkit import (WOOD, WOOD_DARK, WOOD_LIGHT, CREAM, CREAM_DARK, GREEN, GREEN_DARK, RED,  # noqa: E402
                    RED_DARK, GOLD, GOLD_DARK, saver)

BLUE = '#4fa3e0'
BLUE_DARK = '#2f6fa8'
GREY = '#9a9a9a'
GREY_DARK = '#5e5e5e'

save = saver(HERE)


def disc(s, cx, cy, r, base, dark):
    # A round button: a lip under a shaded face and a soft highlight.
    s.circle(cx, cy + 10, r, darken(dark, 0.25), OUT, 7)
    s.circle(cx, cy, r, s.tone(base, dark, (cx - r, cy - r, 2 * r, 2 * r)), OUT, 7)
    s.ellipse(cx - r * 0.35, cy - r * 0.55, r * 0.38, r * 0.16, '#ffffff', None, opacity=0.45, rot=-25)


def menu_button(name, base, dark, draw_icon, title):
    W = H = 220
    s = Svg(W, H, 'Pellorin menus: %s button' % title)
    disc(s, 110, 102, 96, base, dark)
    s.circle(110, 102, 78, None, '#ffffff', 5, opacity=0.3)
    draw_icon(s, 110, 102)
    save(s, name)


# ---- icons drawn on a button face centred on (cx, cy), about 110 px wide -------------------------

def icon_barn(s, cx, cy):
    s.path(P((cx - 52, cy - 6), (cx, cy - 50), (cx + 52, cy - 6), (cx + 44, cy - 6), (cx + 44, cy + 46),
             (cx - 44, cy + 46), (cx - 44, cy - 6)), s.tone(RED, RED_DARK, (cx - 52, cy - 50, 104, 96)), OUT, 6)
    s.path(P((cx - 60, cy - 2), (cx, cy - 58), (cx + 60, cy - 2)), None, '#ffffff', 9)
    s.path(P((cx - 60, cy - 2), (cx, cy - 58), (cx + 60, cy - 2)), None, OUT, 3)
    s.rect(cx - 20, cy + 6, 40, 40, '#fff4d6', OUT, 5)
    s.path('M%s %s L%s %s M%s %s L%s %s' % (n(cx - 20), n(cy + 6), n(cx + 20), n(cy + 46), n(cx + 20),
                                             n(cy + 6), n(cx - 20), n(cy + 46)), None, OUT, 4)
    s.circle(cx, cy - 22, 9, '#fff4d6', OUT, 4)


def icon_truck(s, cx, cy):
    # A little pickup seen from the side, cab left, bed right.
    s.path('M%s %s H%s V%s H%s L%s %s H%s Q%s %s %s %s Z' % (
        n(cx - 56), n(cy + 24), n(cx + 58), n(cy - 4), n(cx - 4), n(cx - 18), n(cy - 36), n(cx - 46),
        n(cx - 56), n(cy - 36), n(cx - 56), n(cy - 20)), s.tone(BLUE, BLUE_DARK, (cx - 56, cy - 36, 114, 60)), OUT, 6)
    s.path(P((cx - 44, cy - 28), (cx - 20, cy - 28), (cx - 10, cy - 6), (cx - 44, cy - 6)), '#cfeeff', OUT, 4)
    for wx in (cx - 30, cx + 32):
        s.circle(wx, cy + 26, 17, '#4a3a32', OUT, 5)
        s.circle(wx, cy + 26, 7, '#d8d8d8', OUT, 3)


def icon_map(s, cx, cy):
    pts = [(cx - 52, cy - 36), (cx - 18, cy - 46), (cx + 18, cy - 36), (cx + 52, cy - 46), (cx + 52, cy + 40),
           (cx + 18, cy + 50), (cx - 18, cy + 40), (cx - 52, cy + 50)]
    s.path(P(*pts), s.tone(CREAM, CREAM_DARK, (cx - 52, cy - 46, 104, 96)), OUT, 6)
    s.path('M%s %s L%s %s M%s %s L%s %s' % (n(cx - 18), n(cy - 46), n(cx - 18), n(cy + 40), n(cx + 18),
                                             n(cy - 36), n(cx + 18), n(cy + 50)), None, OUT, 4)
    s.path('M%s %s Q%s %s %s %s T%s %s' % (n(cx - 40), n(cy + 26), n(cx - 20), n(cy - 10), n(cx), n(cy + 6),
                                            n(cx + 36), n(cy - 20)), None, RED, 6)
    s.path(star(cx + 36, cy - 24, 14, 6), RED, OUT, 3)


def icon_book(s, cx, cy):
    s.path('M%s %s Q%s %s %s %s V%s Q%s %s %s %s Z' % (n(cx), n(cy - 30), n(cx - 28), n(cy - 48), n(cx - 56),
                                                     n(cy - 40), n(cy + 38), n(cx - 28), n(cy + 30), n(cx),
                                                     n(cy + 46)), s.tone(GREEN, GREEN_DARK, (cx - 56, cy - 48, 56, 94)), OUT, 6)
    s.path('M%s %s Q%s %s %s %s V%s Q%s %s %s %s Z' % (n(cx), n(cy - 30), n(cx + 28), n(cy - 48), n(cx + 56),
                                                     n(cy - 40), n(cy + 38), n(cx + 28), n(cy + 30), n(cx),
                                                     n(cy + 46)), s.tone(GREEN, GREEN_DARK, (cx, cy - 48, 56, 94)), OUT, 6)
    for k in range(3):
        y = cy - 18 + k * 18
        s.line(cx - 44, y - 4, cx - 12, y + 2, '#ffffff', 4, opacity=0.7)
        s.line(cx + 12, y + 2, cx + 44, y - 4, '#ffffff', 4, opacity=0.7)
    s.path(star(cx, cy - 54, 14, 6), GOLD, OUT, 3)


def icon_gear(s, cx, cy):
    teeth = 8
    pts = []
    for i in range(teeth * 4):
        a = math.radians(i * 360.0 / (teeth * 4) - 90)
        r = 50 if (i % 4) in (1, 2) else 38
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    s.path(P(*pts), s.tone('#c9ced6', '#7d8794', (cx - 50, cy - 50, 100, 100)), OUT, 6)
    s.circle(cx, cy, 17, '#fff4d6', OUT, 5)


def icon_calendar(s, cx, cy):
    s.rect(cx - 48, cy - 38, 96, 88, s.tone(CREAM, CREAM_DARK, (cx - 48, cy - 38, 96, 88)), OUT, 6, rx=14)
    s.rect(cx - 48, cy - 38, 96, 30, s.tone(RED, RED_DARK, (cx - 48, cy - 38, 96, 30)), OUT, 6, rx=12)
    for rx in (cx - 24, cx + 24):
        s.rect(rx - 6, cy - 52, 12, 26, '#6b4a2e', OUT, 4, rx=6)
    # A tick on today's box.
    s.path('M%s %s L%s %s L%s %s' % (n(cx - 22), n(cy + 16), n(cx - 6), n(cy + 32), n(cx + 26), n(cy - 2)),
           None, GREEN_DARK, 11)


def icon_radio(s, cx, cy):
    s.line(cx + 20, cy - 26, cx + 44, cy - 62, OUT, 6)
    s.circle(cx + 44, cy - 62, 7, RED, OUT, 3)
    s.rect(cx - 56, cy - 28, 112, 74, s.tone(RED, RED_DARK, (cx - 56, cy - 28, 112, 74)), OUT, 6, rx=18)
    s.circle(cx - 22, cy + 9, 22, '#4a3a32', OUT, 5)
    s.circle(cx - 22, cy + 9, 9, '#8a7a72', None)
    for k in range(3):
        s.line(cx + 8, cy - 8 + k * 14, cx + 42, cy - 8 + k * 14, '#fff4d6', 5)


def radio_icon():
    # The radio announcing a reward event, without a disc (it swings on its own).
    W = H = 200
    s = Svg(W, H, 'Pellorin menus: radio icon')
    s.circle(100, 108, 84, '#ffffff', None, opacity=0.25)
    icon_radio_big(s, 100, 112)
    save(s, 'radio.svg')


def icon_radio_big(s, cx, cy):
    s.line(cx + 30, cy - 40, cx + 62, cy - 86, OUT, 8)
    s.circle(cx + 62, cy - 86, 10, RED, OUT, 4)
    s.rect(cx - 78, cy - 42, 156, 104, s.tone(RED, RED_DARK, (cx - 78, cy - 42, 156, 104)), OUT, 7, rx=24)
    s.circle(cx - 30, cy + 10, 32, '#4a3a32', OUT, 6)
    s.circle(cx - 30, cy + 10, 13, '#8a7a72', None)
    for k in range(3):
        s.line(cx + 12, cy - 14 + k * 20, cx + 58, cy - 14 + k * 20, '#fff4d6', 7)
    s.ellipse(cx - 50, cy - 30, 20, 8, '#ffffff', None, opacity=0.5, rot=-10)


def badge_new():
    # The "something new" burst on the radio: a red starburst with an exclamation mark.
    W = H = 96
    s = Svg(W, H, 'Pellorin menus: new badge')
    s.path(star(48, 48, 44, 34, points=12), s.tone(RED, RED_DARK, (4, 4, 88, 88)), OUT, 5)
    s.rect(42, 20, 12, 36, '#ffffff', OUT, 3, rx=6)
    s.circle(48, 70, 7, '#ffffff', OUT, 3)
    save(s, 'badge_new.svg')


def hand_pointer():
    # The guide's pointing finger (points down at the button below it).
    W, H = 140, 180
    s = Svg(W, H, 'Pellorin menus: guide pointer')
    body = ('M58 170 C44 170 34 160 34 146 V104 C34 96 46 94 50 102 V26 C50 14 70 14 70 26 V92 '
            'C72 84 90 84 90 94 V100 C92 92 108 92 108 102 V108 C110 100 124 102 124 112 V140 '
            'C124 160 110 170 94 170 Z')
    s.path(body, s.tone('#ffe0c4', '#e8a884', (34, 14, 90, 156)), OUT, 6, transform='rotate(180 70 92)')
    save(s, 'hand_pointer.svg')


def guide_streak():
    # The streak a lesson's moving hand leaves: a soft white glow with a warm core, stretched by the
    # code along the swipe (so it is drawn wide and thin, with round ends).
    W, H = 256, 48
    s = Svg(W, H, 'Pellorin menus: lesson swipe streak')
    s.rect(2, 2, W - 4, H - 4, s.lin(0, 0, W, 0, [(0, '#ffffff'), (1, '#fff3b0')]), None, rx=22, opacity=0.55)
    s.rect(10, 14, W - 20, H - 28, '#ffffff', None, rx=10, opacity=0.95)
    save(s, 'guide_streak.svg')


def level_sign():
    # The wooden sign behind the level numbers.
    W, H = 760, 230
    s = Svg(W, H, 'Pellorin menus: level sign (9-slice 90)')
    for px in (150, W - 150):
        s.rect(px - 14, 150, 28, 80, s.lin(px - 14, 0, px + 14, 0, [(0, WOOD_LIGHT), (1, WOOD_DARK)]), OUT, 6)
    s.rect(10, 22, W - 20, 160, '#000000', None, rx=40, opacity=0.2)
    s.rect(10, 10, W - 20, 160, s.lin(0, 10, 0, 170, [(0, WOOD_LIGHT), (0.5, WOOD), (1, WOOD_DARK)]), OUT, 8, rx=40)
    s.line(50, 90, W - 50, 90, WOOD_DARK, 4, opacity=0.5)
    s.line(56, 30, W - 56, 30, '#ffffff', 6, opacity=0.4)
    for x in (40, W - 40):
        s.circle(x, 90, 9, '#6b4a2e', OUT, 3)
    save(s, 'level_sign.svg')


def arrow():
    W, H = 160, 100
    s = Svg(W, H, 'Pellorin menus: arrow to the next level')
    s.path(P((10, 36), (92, 36), (92, 10), (150, 50), (92, 90), (92, 64), (10, 64)),
           s.tone(GOLD, GOLD_DARK, (10, 10, 140, 80)), OUT, 6)
    s.line(20, 44, 84, 44, '#ffffff', 5, opacity=0.55)
    save(s, 'arrow.svg')


def page_arrows():
    # The level select's page turners: the level board's arrow, and its mirror image for going back.
    W, H = 160, 100
    points = ((10, 36), (92, 36), (92, 10), (150, 50), (92, 90), (92, 64), (10, 64))
    for name, mirror, what in (('page_next.svg', False, 'next page'), ('page_prev.svg', True, 'previous page')):
        s = Svg(W, H, 'Pellorin menus: arrow to the ' + what)
        pts = [(W - x, y) if mirror else (x, y) for x, y in points]
        s.path(P(*pts), s.tone(GOLD, GOLD_DARK, (10, 10, 140, 80)), OUT, 6)
        s.line(W - 20 if mirror else 20, 44, W - 84 if mirror else 84, 44, '#ffffff', 5, opacity=0.55)
        save(s, name)


def card(name, base, dark, title):
    # A tile for a skin or a weapon: a cream card in a coloured border.
    W, H = 260, 280
    s = Svg(W, H, 'Pellorin menus: %s (9-slice 60)' % title)
    s.rect(8, 18, W - 16, H - 22, '#000000', None, rx=36, opacity=0.2)
    s.rect(8, 8, W - 16, H - 20, s.lin(0, 8, 0, H, [(0, lighten(base, 0.2)), (0.5, base), (1, dark)]), OUT, 7, rx=36)
    s.rect(26, 26, W - 52, H - 56, s.lin(0, 26, 0, H - 30, [(0, CREAM), (1, CREAM_DARK)]), OUT, 5, rx=24)
    s.line(48, 17, W - 48, 17, '#ffffff', 5, opacity=0.5)
    save(s, name)


def lock():
    W, H = 120, 140
    s = Svg(W, H, 'Pellorin menus: padlock')
    s.path('M30 64 V44 C30 12 90 12 90 44 V64', None, OUT, 22)
    s.path('M30 64 V44 C30 12 90 12 90 44 V64', None, '#c9ced6', 12)
    s.rect(14, 60, 92, 72, s.tone(GOLD, GOLD_DARK, (14, 60, 92, 72)), OUT, 7, rx=16)
    s.circle(60, 90, 11, OUT, None)
    s.rect(55, 92, 10, 24, OUT, None, rx=4)
    s.ellipse(36, 74, 14, 6, '#ffffff', None, opacity=0.5)
    save(s, 'lock.svg')


def draw_lock(s, cx, cy, k=1.0):
    s.path('M%s %s V%s C%s %s %s %s %s %s V%s' % (n(cx - 30 * k), n(cy + 4 * k), n(cy - 16 * k), n(cx - 30 * k),
                                                   n(cy - 48 * k), n(cx + 30 * k), n(cy - 48 * k), n(cx + 30 * k),
                                                   n(cy - 16 * k), n(cy + 4 * k)), None, OUT, 22 * k)
    s.path('M%s %s V%s C%s %s %s %s %s %s V%s' % (n(cx - 30 * k), n(cy + 4 * k), n(cy - 16 * k), n(cx - 30 * k),
                                                   n(cy - 48 * k), n(cx + 30 * k), n(cy - 48 * k), n(cx + 30 * k),
                                                   n(cy - 16 * k), n(cy + 4 * k)), None, '#c9ced6', 12 * k)
    s.rect(cx - 46 * k, cy, 92 * k, 72 * k, s.tone(GOLD, GOLD_DARK, (cx - 46 * k, cy, 92 * k, 72 * k)), OUT, 7 * k,
           rx=16 * k)
    s.circle(cx, cy + 30 * k, 11 * k, OUT, None)
    s.rect(cx - 5 * k, cy + 32 * k, 10 * k, 24 * k, OUT, None, rx=4 * k)


# ---- weapons ------------------------------------------------------------------------------------

def weapon_swipe(s, cx, cy, locked):
    # The swipe line: a glowing arc with sparks.
    col, glow = ('#bfbfbf', '#ffffff') if locked else ('#ffe14a', '#fff6c0')
    d = 'M%s %s Q%s %s %s %s' % (n(cx - 80), n(cy + 60), n(cx - 10), n(cy - 90), n(cx + 84), n(cy - 40))
    s.path(d, None, glow, 40, opacity=0.45)
    s.path(d, None, OUT, 24)
    s.path(d, None, col, 14)
    for (x, y, r) in ((cx + 70, cy - 64, 18), (cx - 60, cy + 22, 12), (cx + 20, cy - 8, 10)):
        s.path(star(x, y, r, r * 0.42, points=4, rot=0), '#ffffff' if not locked else '#dddddd', OUT, 3)


def weapon_pat(s, cx, cy, locked):
    # A fly swatter: a mesh paddle on a handle.
    head = (GREY, GREY_DARK) if locked else ('#ff8a3d', '#c85a1a')
    s.path(P((cx + 8, cy + 8), (cx + 70, cy + 86), (cx + 56, cy + 98), (cx - 4, cy + 20)),
           s.tone(WOOD, WOOD_DARK, (cx - 4, cy + 8, 74, 90)) if not locked else GREY_DARK, OUT, 6)
    s.rect(cx - 72, cy - 92, 110, 120, s.tone(head[0], head[1], (cx - 72, cy - 92, 110, 120)), OUT, 7, rx=30,
           transform='rotate(-40 %s %s)' % (n(cx - 17), n(cy - 32)))
    gx, gy = cx - 17, cy - 32
    rot = 'rotate(-40 %s %s)' % (n(gx), n(gy))
    for k in (-28, 0, 28):
        s.line(gx + k, gy - 50, gx + k, gy + 50, '#ffffff', 4, opacity=0.55, transform=rot)
    for k in (-30, 0, 30):
        s.line(gx - 45, gy + k, gx + 45, gy + k, '#ffffff', 4, opacity=0.55, transform=rot)


def weapon_basket(s, cx, cy, locked):
    body = (GREY, GREY_DARK) if locked else (WOOD_LIGHT, WOOD)
    s.path('M%s %s Q%s %s %s %s' % (n(cx - 62), n(cy - 10), n(cx), n(cy - 120), n(cx + 62), n(cy - 10)), None, OUT, 20)
    s.path('M%s %s Q%s %s %s %s' % (n(cx - 62), n(cy - 10), n(cx), n(cy - 120), n(cx + 62), n(cy - 10)), None,
           body[1], 10)
    s.path(P((cx - 92, cy - 14), (cx + 92, cy - 14), (cx + 70, cy + 84), (cx - 70, cy + 84)),
           s.tone(body[0], body[1], (cx - 92, cy - 14, 184, 98)), OUT, 7)
    for k in range(1, 4):
        y = cy - 14 + k * 24
        w = 92 - k * 5.5
        s.line(cx - w, y, cx + w, y, darken(body[1], 0.2), 5, opacity=0.6)
    for k in range(-3, 4):
        s.line(cx + k * 24, cy - 12, cx + k * 19, cy + 82, darken(body[1], 0.2), 4, opacity=0.5)
    s.rect(cx - 100, cy - 30, 200, 26, s.tone(body[1], darken(body[1], 0.2), (cx - 100, cy - 30, 200, 26)), OUT, 6,
           rx=12)


def weapon(name, draw, locked, title):
    W = H = 256
    s = Svg(W, H, 'Pellorin menus: %s%s' % (title, ' (locked)' if locked else ''))
    if not locked:
        s.circle(128, 128, 112, s.rad(128, 128, 112, [(0, '#fff6c0', 0.9), (0.6, '#ffe9a0', 0.5), (1, '#ffe9a0', 0)]),
                 None)
    draw(s, 128, 132, locked)
    if locked:
        draw_lock(s, 176, 166, 0.8)
    save(s, name)


def truck_lock(i):
    # A locked skin: the skin's truck as a dark silhouette with a padlock (the colours are a surprise).
    src = open(os.path.join(HERE, '..', 'truck', 'truck_%d.svg' % i)).read()
    body = src[src.index('>', src.index('<svg')) + 1:src.rindex('</svg>')]
    # Every fill and stroke colour becomes a shade of slate, keeping the light and dark parts apart.
    import re

    def grey(m):
        c = m.group(2)
        r, g, b = (int(c[k:k + 2], 16) for k in (1, 3, 5))
        lum = 0.3 * r + 0.59 * g + 0.11 * b
        v = int(40 + lum * 0.35)
        return '%s"#%02x%02x%02x"' % (m.group(1), v, v + 4, v + 14)
    body = re.sub(r'((?:fill|stroke|stop-color)=)"(#[0-9a-fA-F]{6})"', grey, body)
    body = re.sub(r'id="g(\d+)"', r'id="l\1"', body).replace('url(#g', 'url(#l')
    s = Svg(512, 384, 'Pellorin menus: truck skin %d, locked' % i)
    s.raw(body)
    draw_lock(s, 256, 170, 1.3)
    save(s, 'truck_%d_lock.svg' % i)


def level_button(name, base, dark, locked):
    W = H = 240
    s = Svg(W, H, 'Pellorin menus: level button%s' % (' (locked)' if locked else ''))
    s.rect(14, 26, W - 28, H - 34, darken(dark, 0.25), OUT, 7, rx=52)
    s.rect(14, 14, W - 28, H - 36, s.lin(0, 14, 0, H - 22, [(0, lighten(base, 0.22)), (0.55, base), (1, dark)]),
           OUT, 7, rx=50)
    s.rect(40, 28, W - 80, 26, '#ffffff', None, rx=13, opacity=0.4)
    # The level's stars are not drawn here: the button shows the best result the player reached.
    # The padlock sits where an open level shows its stars, clear of the level's name above it.
    if locked:
        draw_lock(s, W / 2, H - 76, 0.55)
    save(s, name)


def frame_header():
    # A ribbon for a screen title.
    W, H = 640, 150
    s = Svg(W, H, 'Pellorin menus: title ribbon (9-slice 120)')
    for sx in (1, -1):
        x0 = 40 if sx == 1 else W - 40
        s.path(P((x0, 40), (x0 + sx * 90, 40), (x0 + sx * 90, 120), (x0, 120), (x0 + sx * 30, 80)),
               darken(RED, 0.2), OUT, 6)
    s.rect(80, 16, W - 160, 104, s.lin(0, 16, 0, 120, [(0, lighten(RED, 0.2)), (0.6, RED), (1, RED_DARK)]), OUT, 7,
           rx=20)
    s.line(104, 34, W - 104, 34, '#ffffff', 6, opacity=0.45)
    save(s, 'title_ribbon.svg')


def gold_plate():
    # The gold counter's plate, with room for the coin on the left.
    W, H = 440, 120
    s = Svg(W, H, 'Pellorin menus: gold counter plate (9-slice 60)')
    s.rect(6, 14, W - 12, H - 18, '#000000', None, rx=52, opacity=0.25)
    s.rect(6, 6, W - 12, H - 20, s.lin(0, 6, 0, H, [(0, '#6b4a2e'), (1, '#3e2a1a')]), OUT, 6, rx=50)
    s.rect(30, 16, W - 60, 18, '#ffffff', None, rx=9, opacity=0.15)
    save(s, 'gold_plate.svg')


if __name__ == '__main__':
    menu_button('btn_farm.svg', GREEN, GREEN_DARK, icon_barn, 'farm')
    menu_button('btn_truck.svg', WOOD_LIGHT, WOOD_DARK, icon_truck, 'truck')
    menu_button('btn_weapon.svg', BLUE, BLUE_DARK, lambda s, cx, cy: None, 'weapon (the weapon picture sits on it)')
    menu_button('btn_map.svg', '#7fc7d9', '#3d8aa0', icon_map, 'map')
    menu_button('btn_collection.svg', '#c39be0', '#7c55a0', icon_book, 'collection')
    menu_button('btn_setting.svg', WOOD_LIGHT, WOOD_DARK, icon_gear, 'settings')
    menu_button('btn_checkin.svg', GOLD, GOLD_DARK, icon_calendar, 'check-in')
    menu_button('btn_level.svg', GREEN, GREEN_DARK, lambda s, cx, cy: s.path(star(cx, cy, 52, 22), GOLD, OUT, 6),
                'level select')
    radio_icon()
    badge_new()
    hand_pointer()
    guide_streak()
    level_sign()
    arrow()
    page_arrows()
    card('card.svg', WOOD, WOOD_DARK, 'tile card')
    card('card_green.svg', GREEN, GREEN_DARK, 'tile card in use')
    lock()
    weapon('weapon_swipe.svg', weapon_swipe, False, 'swipe weapon')
    weapon('weapon_swipe_lock.svg', weapon_swipe, True, 'swipe weapon')
    weapon('weapon_pat.svg', weapon_pat, False, 'pat weapon')
    weapon('weapon_pat_lock.svg', weapon_pat, True, 'pat weapon')
    weapon('weapon_basket.svg', weapon_basket, False, 'basket weapon')
    weapon('weapon_basket_lock.svg', weapon_basket, True, 'basket weapon')
    for i in range(4):
        truck_lock(i)
    level_button('level_button.svg', GREEN, GREEN_DARK, False)
    level_button('level_button_lock.svg', GREY, GREY_DARK, True)
    frame_header()
    gold_plate()
