# Draws the cities' picture cards (city_0.svg, city_1.svg, city_2.svg): a framed little landscape of
# each farm, shown by the pop-up that opens a new city: python3 make_city_cards.py
# Same flat cartoon style as the other sprites: dark brown outlines, rounded shapes, soft shading lit
# from the upper left; a wooden frame like the signs of the menus. No text in the pictures.
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', 'authoring'))
from svg import Svg, OUT, lighten, darken, mix, P, n  # noqa: E402
from svgkit import (WOOD, WOOD_DARK, WOOD_LIGHT, CREAM, GREEN, GREEN_DARK, RED, RED_DARK,  # noqa: E402
                    GOLD, GOLD_DARK, saver)

save = saver(HERE)
W, H = 512, 384
X0, Y0, X1, Y1 = 34, 34, 478, 350  # the picture inside the frame


def hill(s, pts, base, dark):
    d = 'M%s %s ' % (n(X0), n(Y1))
    d += ' '.join('L%s %s' % (n(x), n(y)) for x, y in pts)
    d += ' L%s %s Z' % (n(X1), n(Y1))
    s.path(d, s.lin(0, min(y for _, y in pts), 0, Y1, [(0, lighten(base, 0.12)), (1, dark)]), OUT, 5)


def barn(s, x, y, scale, wall, roof):
    w, h = 90 * scale, 62 * scale
    s.rect(x - w / 2, y - h, w, h, s.tone(wall, darken(wall, 0.3), (x - w / 2, y - h, w, h)), OUT, 5)
    s.path(P((x - w / 2 - 10 * scale, y - h + 4), (x, y - h - 44 * scale), (x + w / 2 + 10 * scale, y - h + 4)),
           s.tone(roof, darken(roof, 0.35), (x - w / 2, y - h - 44 * scale, w, 48 * scale)), OUT, 5)
    s.rect(x - 16 * scale, y - 36 * scale, 32 * scale, 36 * scale, CREAM, OUT, 4)
    s.path('M%s %s L%s %s M%s %s L%s %s' % (n(x - 16 * scale), n(y - 36 * scale), n(x + 16 * scale), n(y),
                                             n(x + 16 * scale), n(y - 36 * scale), n(x - 16 * scale), n(y)), None, OUT, 3)


def tree(s, x, y, r, leaf, dark):
    s.rect(x - 6, y - 8, 12, 30, WOOD_DARK, OUT, 4)
    s.circle(x, y - r * 0.6, r, s.tone(leaf, dark, (x - r, y - r * 1.6, 2 * r, 2 * r)), OUT, 5)


def fence(s, y, x_from, x_to, colour):
    s.line(x_from, y - 14, x_to, y - 14, OUT, 9)
    s.line(x_from, y - 14, x_to, y - 14, colour, 5)
    x = x_from
    while x <= x_to:
        s.rect(x - 5, y - 28, 10, 30, colour, OUT, 3, rx=3)
        x += 34


def frame(s):
    s.rect(8, 8, W - 16, H - 16, s.tone(WOOD, WOOD_DARK, (8, 8, W - 16, H - 16)), OUT, 7, rx=30)
    s.rect(20, 20, W - 40, H - 40, None, WOOD_LIGHT, 4, rx=22, opacity=0.8)
    for cx, cy in ((30, 30), (W - 30, 30), (30, H - 30), (W - 30, H - 30)):
        s.circle(cx, cy, 6, WOOD_LIGHT, OUT, 3)


def card(name, title, sky_top, sky_low, sun, sun_at, scene):
    s = Svg(W, H, 'Pellorin menus: %s' % title)
    frame(s)
    s.raw('<clipPath id="pic"><rect x="%d" y="%d" width="%d" height="%d" rx="16"/></clipPath>'
          % (X0, Y0, X1 - X0, Y1 - Y0))
    s.gopen(clip_path='url(#pic)')
    s.rect(X0, Y0, X1 - X0, Y1 - Y0, s.lin(0, Y0, 0, Y1, [(0, sky_top), (0.7, sky_low), (1, sky_low)]), None)
    sx, sy = sun_at
    s.circle(sx, sy, 58, sun, None, opacity=0.25)
    s.circle(sx, sy, 38, s.rad(sx - 10, sy - 10, 50, [(0, lighten(sun, 0.5)), (1, sun)]), OUT, 4)
    scene(s)
    s.gclose()
    s.rect(X0, Y0, X1 - X0, Y1 - Y0, None, OUT, 6, rx=16)
    save(s, name)


def sunny(s):
    # The first farm: green meadows at noon, the red barn.
    for cx, cy in ((120, 90), (300, 70)):
        for dx, r in ((-26, 20), (0, 28), (26, 20)):
            s.circle(cx + dx, cy, r, '#ffffff', None, opacity=0.9)
    hill(s, [(X0, 230), (160, 190), (300, 220), (400, 180), (X1, 200)], '#8fd36a', GREEN_DARK)
    hill(s, [(X0, 290), (200, 260), (360, 280), (X1, 262)], GREEN, GREEN_DARK)
    barn(s, 330, 262, 1.0, RED, '#8a4a2a')
    tree(s, 130, 250, 34, '#5fb33f', GREEN_DARK)
    fence(s, 330, X0, X1, '#f5e2b8')


def riverside(s):
    # The second farm: a river through the fields in the late afternoon, a windmill.
    hill(s, [(X0, 210), (180, 170), (330, 200), (X1, 175)], '#9ccf6a', '#4f8f34')
    hill(s, [(X0, 262), (240, 236), (X1, 250)], '#7cc04f', '#3f7f2a')
    river = 'M%s %s C 200 270, 330 268, 360 300 S 420 350, 470 %s L %s %s Z' % (n(X0), n(250), n(Y1), n(X0), n(Y1))
    s.path('M 150 252 C 230 262, 300 270, 330 300 S 380 340, 400 %s L 250 %s C 220 320, 160 290, 60 %s Z'
           % (n(Y1), n(Y1), n(Y1)), s.lin(0, 250, 0, Y1, [(0, '#8fd0f0'), (1, '#3f8fd0')]), OUT, 5)
    for x, y in ((230, 290), (290, 316), (330, 340)):
        s.line(x - 14, y, x + 14, y, '#ffffff', 4, opacity=0.8)
    # the windmill
    s.path(P((390, 250), (404, 160), (428, 160), (442, 250)), s.tone(CREAM, '#d8c090', (390, 160, 52, 90)), OUT, 5)
    s.path(P((398, 166), (416, 136), (434, 166)), s.tone('#5b7fb8', '#3a5a8a', (398, 136, 36, 30)), OUT, 4)
    for dx, dy in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
        s.path(P((416, 162), (416 + 60 * dx, 162 + 16 * dy), (416 + 52 * dx, 162 + 34 * dy)), CREAM, OUT, 4)
    s.circle(416, 162, 7, WOOD_DARK, OUT, 3)
    barn(s, 120, 248, 0.8, '#e0a050', '#7a4a2a')
    tree(s, 470, 240, 26, '#6aa83f', '#3f7f2a')


def hilltop(s):
    # The third farm: mountains at dusk, a silo and a farmhouse high on the hill, the first stars.
    for x, y in ((80, 70), (160, 110), (260, 60), (360, 96)):
        s.circle(x, y, 3, '#fff8d0', None)
    s.path(P((X0, 230), (120, 120), (190, 190), (280, 90), (380, 200), (440, 150), (X1, 190), (X1, Y1), (X0, Y1)),
           s.lin(0, 90, 0, 260, [(0, '#8a7ab8'), (1, '#4f4a7a')]), OUT, 5)
    for px, py in ((120, 120), (280, 90), (440, 150)):
        s.path(P((px - 22, py + 26), (px, py), (px + 22, py + 26), (px + 8, py + 20), (px - 6, py + 28)),
               '#ffffff', OUT, 3)
    hill(s, [(X0, 290), (150, 230), (300, 250), (X1, 280)], '#7aa84f', '#3f6a2a')
    # silo and farmhouse on the hilltop
    s.rect(168, 170, 40, 76, s.tone('#c8c8d8', '#8a8aa0', (168, 170, 40, 76)), OUT, 5, rx=6)
    s.ellipse(188, 172, 20, 12, '#e05a4a', OUT, 4)
    barn(s, 250, 250, 0.75, '#f0d8a8', '#b8483a')
    s.rect(238, 214, 14, 14, GOLD, OUT, 3)
    fence(s, 336, X0, X1, '#e8d0a0')


card('city_0.svg', 'the first farm', '#7ec8f0', '#d8f0ff', '#ffd23f', (410, 90), sunny)
card('city_1.svg', 'the riverside farm', '#f0b070', '#ffe6b8', '#ff9a3a', (110, 110), riverside)
card('city_2.svg', 'the hilltop farm', '#3a3a7a', '#f0a080', '#ffb070', (400, 120), hilltop)
