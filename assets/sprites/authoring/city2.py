# The third city's level background (sprites/background/city2/): snowy mountain pastures under a clear
# night with the northern lights. The same three layers as the first city's, with the same sizes and
# edge lines: the sky and the mountains are two screens wide, the field one; the road where the truck
# stands runs where it runs in the first city.
import math
import random

from svg import *
from landscape import (W, H, WIDE, wave, ridge, poly, band, wrapped, ribbon, stars, flat_cloud, pine,
                       field_road, near_road, in_far_spot, road_top)

SNOW = '#f4f8ff'
SNOW_SHADE = '#c9d7ef'
SNOW_EDGE = '#8fa4cc'

MOON = (W + 330, 500, 96)


def aurora(s, centre, thick, colour, opacity):
    # A curtain of light along a line that repeats every two screens: soft bands above and below the line
    # and faint rays hanging from it.
    top = ridge(WIDE, *centre, step=24)
    th = [(x, wave(x, WIDE, *thick)) for (x, _) in top]
    for (k_up, k_down, op) in ((1.0, 1.6, 0.07), (0.7, 1.1, 0.09), (0.4, 0.7, 0.12), (0.15, 0.35, 0.16)):
        up = [(x, y - t * k_up) for (x, y), (_, t) in zip(top, th)]
        down = [(x, y + t * k_down) for (x, y), (_, t) in zip(top, th)]
        ribbon(s, up, down, colour, fill_opacity=n(op * opacity))
    for x in range(18, WIDE, 36):
        y = wave(x, WIDE, *centre)
        t = wave(x, WIDE, *thick)
        s.line(x, y - t * 0.3, x, y + t * (1.4 + 0.5 * math.sin(x * 0.05)), colour, 9, opacity=n(0.06 * opacity))


def moon(s):
    cx, cy, r = MOON
    s.circle(cx, cy, r * 4, s.rad(cx, cy, r * 4, [(0, '#dfe9ff', 0.45), (0.4, '#b8ccf4', 0.16), (1, '#9ab4e8', 0)]), None)
    s.circle(cx, cy, r, s.rad(cx - 30, cy - 34, r * 1.3, [(0, '#fffef4'), (0.55, '#f6f0d2'), (1, '#d8ceaa')]), '#b8ae88', 7)
    for (dx, dy, cr) in ((-30, -18, 18), (28, 22, 24), (-16, 44, 11), (38, -34, 10), (-46, 22, 8)):
        s.circle(cx + dx, cy + dy, cr, '#e2d9b6', '#cbbf98', 3)
    s.ellipse(cx - 40, cy - 46, 26, 14, '#ffffff', None, rot=-35, opacity=0.6)


def near_moon(x, y):
    cx, cy, r = MOON
    return math.hypot(x - cx, y - cy) < r * 1.5


def sky():
    s = Svg(WIDE, H, 'Pellorin city 2 background layer 1: clear winter night with the northern lights, two screens wide (opaque)')
    s.prefix = 'sk'
    s.rect(0, 0, WIDE, H, s.lin(0, 0, 0, 1300, [(0, '#0b1536'), (0.35, '#17295c'), (0.7, '#2c4c88'), (1, '#5784b6')]),
           None)
    s.comment('stars')
    stars(s, WIDE, 20, 1050, 150, 9, avoid=near_moon)
    s.comment('northern lights')
    aurora(s, (470, [(1, 70, 0.3), (2, 46, 1.9), (3, 22, 0.8)]), (90, [(2, 34, 0.5), (3, 20, 2.0)]), '#6cf2b4', 1.0)
    aurora(s, (700, [(1, 50, 2.6), (3, 34, 0.1), (4, 16, 1.2)]), (60, [(1, 24, 1.5), (4, 14, 0.4)]), '#9a8cff', 0.8)
    s.comment('the moon, in one half only')
    moon(s)
    s.comment('a shooting star in the other half')
    x0, y0 = 880, 600
    s.path('M%s %sL%s %s' % (n(x0), n(y0), n(x0 - 220), n(y0 + 90)), None, s.lin(x0, y0, x0 - 220, y0 + 90,
           [(0, '#ffffff', 0.9), (1, '#ffffff', 0)]), 6)
    s.path(star(x0, y0, 16, 4, 4, -90), '#ffffff', None)
    s.comment('thin moonlit clouds')
    for (x, y, w, h, sd) in ((250, 760, 170, 26, 1), (860, 980, 210, 30, 2), (W + 780, 620, 190, 28, 3),
                             (W + 420, 900, 160, 24, 4)):
        g = s.lin(0, y - h * 1.2, 0, y + h * 1.2, [(0, '#9db4e2'), (0.5, '#5d78ae'), (1, '#344c84')])
        wrapped(WIDE, x, w * 1.2, lambda cx, y=y, w=w, h=h, sd=sd, g=g: flat_cloud(s, cx, y, w, h, sd, g, '#b6c8ee', 4))
    return s


def mountain(s, x, peak, half, body, shade, edge, snow, snow_shade, seed):
    # A peak whose slopes run down past the hill line, with a snow cap that ends in a ragged edge.
    foot = H
    s.path(P((x, peak), (x + half, foot), (x - half, foot)), s.lin(x - half * 0.4, 0, x + half * 0.4, 0,
           [(0, body), (0.5, body), (0.5, shade), (1, shade)]), edge, 6)
    rnd = random.Random(seed)
    f = 0.26 + 0.06 * rnd.random()
    dy = (foot - peak) * f * 0.3
    lx, rx = x - half * f * 0.3, x + half * f * 0.3
    pts = [(x, peak), (rx, peak + dy)]
    teeth = 5
    for i in range(1, teeth):
        tx = rx - (rx - lx) * i / teeth
        ty = peak + dy + (rnd.uniform(14, 30) if i % 2 else rnd.uniform(-6, 4))
        pts.append((tx, ty))
    pts.append((lx, peak + dy))
    s.path(P(*pts), s.lin(x - 1, 0, x + 1, 0, [(0, snow), (0.5, snow), (0.5, snow_shade), (1, snow_shade)]), edge, 5)


def chalet(s, x, base):
    # A log cabin with lit windows and smoke from its chimney.
    s.rect(x + 40, base - 168, 26, 60, '#8a7a70', OUT, 5)
    s.rect(x + 36, base - 176, 34, 12, SNOW, OUT, 4, rx=5)
    for i, (dx, dy, r) in enumerate(((56, -200, 14), (46, -232, 18), (60, -272, 22), (40, -318, 26))):
        s.circle(x + dx, base + dy, r, '#d6e0f2', None, opacity=n(0.5 - i * 0.1))
    s.rect(x - 90, base - 110, 180, 110, s.tone('#b0743e', '#7e4e2a', (x - 90, base - 110, 180, 110)), OUT, 6)
    for yy in range(int(base) - 92, int(base), 20):
        s.line(x - 86, yy, x + 86, yy, '#6a4024', 3)
    s.path('M%s %sL%s %sL%s %sZ' % (n(x - 116), n(base - 104), n(x), n(base - 196), n(x + 116), n(base - 104)),
           s.tone('#8e4a34', '#6a3424', (x - 116, base - 196, 232, 92)), OUT, 6)
    s.path('M%s %sL%s %sL%s %sQ%s %s %s %sQ%s %s %s %sQ%s %s %s %sZ' % (
        n(x - 124), n(base - 100), n(x), n(base - 204), n(x + 124), n(base - 100),
        n(x + 94), n(base - 88), n(x + 70), n(base - 102), n(x + 20), n(base - 92), n(x - 30), n(base - 104),
        n(x - 90), n(base - 88), n(x - 124), n(base - 100)), SNOW, OUT, 5)
    for (wx, wy) in ((x - 58, base - 80), (x + 30, base - 80)):
        s.circle(wx + 14, wy + 18, 52, s.rad(wx + 14, wy + 18, 52, [(0, '#ffd670', 0.55), (1, '#ffb040', 0)]), None)
        s.rect(wx, wy, 30, 34, s.lin(0, wy, 0, wy + 34, [(0, '#fff2a8'), (1, '#ffbf4a')]), OUT, 5)
        s.line(wx + 15, wy, wx + 15, wy + 34, OUT, 3)
        s.line(wx, wy + 17, wx + 30, wy + 17, OUT, 3)
    s.rect(x - 14, base - 62, 32, 62, '#5a3420', OUT, 5, rx=4)
    s.circle(x + 10, base - 30, 3.5, '#ffd23f', None)
    s.path('M%s %sQ%s %s %s %s' % (n(x - 100), n(base + 2), n(x), n(base - 10), n(x + 100), n(base + 2)), None, SNOW, 10)


def hills():
    s = Svg(WIDE, H, 'Pellorin city 2 background layer 2: snowy peaks, a pine wood and a lit cabin, two screens wide (transparent above)')
    s.prefix = 'hi'
    s.comment('far peaks')
    for (x, peak, half, sd) in ((120, 790, 760, 1), (520, 720, 820, 2), (960, 800, 700, 3), (1320, 700, 860, 4),
                                (1760, 770, 760, 5), (2040, 830, 680, 6)):
        wrapped(WIDE, x, half, lambda cx, peak=peak, half=half, sd=sd:
                mountain(s, cx, peak, half, '#8aa0cc', '#6a80ae', '#4a5e8c', '#f2f6ff', '#cbd8f0', sd))
    s.comment('nearer peaks')
    for (x, peak, half, sd) in ((330, 880, 620, 7), (760, 900, 560, 8), (1130, 860, 640, 9), (1560, 910, 600, 10),
                                (1940, 880, 620, 11)):
        wrapped(WIDE, x, half, lambda cx, peak=peak, half=half, sd=sd:
                mountain(s, cx, peak, half, '#6a80b4', '#4e6294', '#34456e', '#eef4ff', '#bccbe8', sd))
    s.comment('snowy slope with a pine wood')
    slope = (1092, [(1, 12, 0.9), (2, 16, 2.4), (5, 6, 0.7)])
    band(s, ridge(WIDE, *slope), s.lin(0, 1070, 0, 1200, [(0, '#dbe6f8'), (1, '#b4c6e6')]), '#8aa0c8', 6)
    rnd = random.Random(31)
    x = 20
    while x < WIDE:
        sz = rnd.uniform(0.38, 0.55)
        wrapped(WIDE, x, 60 * sz, lambda cx, sz=sz: pine(s, cx, wave(cx, WIDE, *slope) + 20, sz, '#2f6a6a', '#1f4a52',
                                                          '#eef4ff', '#4a3a34', '#1a2c3c'))
        x += rnd.uniform(40, 120) if not (700 < x < 1000 or 1700 < x < 1850) else 140
    s.comment('near snowfield')
    near = (1200, [(1, 12, 2.4), (3, 16, 0.2), (4, 6, 2.0)])
    band(s, ridge(WIDE, *near), s.lin(0, 1170, 0, 1300, [(0, SNOW), (1, '#d2def2')]), SNOW_EDGE, 6)
    s.comment('the cabin')
    chalet(s, W + 700, wave(W + 700, WIDE, *near) + 18)
    s.comment('big pines')
    for (x, sz) in ((140, 0.85), (230, 0.7), (640, 0.9), (980, 0.75), (1260, 0.85), (1330, 0.65), (1980, 0.8),
                    (2070, 0.95)):
        pine(s, x, wave(x, WIDE, *near) + 14, sz, '#2e7064', '#1c4c48', SNOW)
    s.comment('a fence deep in snow')
    for (x0, count) in ((380, 5), (W + 220, 6)):
        top = []
        for i in range(count):
            x = x0 + i * 46
            y = wave(x, WIDE, *near) + 12
            s.rect(x - 5, y - 30, 10, 34, '#a87448', OUT, 4, rx=3)
            s.ellipse(x, y - 31, 8, 4, SNOW, None)
            top.append((x, y - 20))
        rail = [(top[0][0] - 10, top[0][1])] + top + [(top[-1][0] + 10, top[-1][1])]
        s.path(poly(rail), None, OUT, 10)
        s.path(poly(rail), None, '#c8925a', 4)
        s.path(poly([(x, y - 3) for (x, y) in rail]), None, SNOW, 4)
    return s


def snowman(s):
    # A small snowman far off just below the hills, where the first city has its hay bale.
    s.ellipse(610, 1302, 50, 8, '#3a4e7a', None, fill_opacity=0.25)
    s.circle(610, 1283, 21, s.tone(SNOW, SNOW_SHADE, (589, 1262, 42, 42)), OUT, 4)
    s.circle(610, 1252, 15, s.tone(SNOW, SNOW_SHADE, (595, 1237, 30, 30)), OUT, 4)
    s.path('M596 1262Q610 1270 624 1262', None, '#e2493e', 6)
    s.path('M610 1252L626 1256L610 1258Z', '#ff9a3a', OUT, 2)
    s.circle(604, 1247, 2.2, OUT, None)
    s.circle(615, 1247, 2.2, OUT, None)
    s.rect(598, 1226, 24, 12, '#3a3a4a', OUT, 3)
    s.rect(593, 1236, 34, 4, '#3a3a4a', OUT, 3)
    s.line(590, 1280, 570, 1266, '#6a4a34', 3)
    s.line(630, 1280, 648, 1268, '#6a4a34', 3)


def drift(s, x, y, w, h):
    s.ellipse(x + w * 0.2, y + h * 0.4, w * 1.05, h * 0.8, '#9fb4dc', None, fill_opacity=0.35)
    s.path('M%s %sQ%s %s %s %sZ' % (n(x - w), n(y), n(x), n(y - 2 * h), n(x + w), n(y)), s.lin(0, y - h, 0, y,
           [(0, '#ffffff'), (1, '#dce6f6')]), None)
    s.path('M%s %sQ%s %s %s %s' % (n(x - w), n(y), n(x), n(y - 2 * h), n(x + w), n(y)), None, SNOW_EDGE, 3)


def field():
    s = Svg(W, H, 'Pellorin city 2 background layer 3: the snowy pasture by moonlight and the road (transparent above)')
    s.prefix = 'fi'
    band(s, ridge(W, 1256, [(1, 8, 2.0), (2, 6, 1.1)]),
         s.lin(0, 1240, 0, 1920, [(0, '#f4f8ff'), (0.4, '#e2ebfa'), (1, '#c4d3ee')]), SNOW_EDGE, 6)
    s.comment('blue moon shadows across the snow')
    for (y0, h) in ((1330, 60), (1480, 70), (1860, 60)):
        top = ridge(W, y0, [(1, 10, 0.6)], 24)
        s.path(poly(top + [(x, y + h) for (x, y) in top[::-1]]) + 'Z', '#8fa6d4', None, fill_opacity=0.13)
    s.comment('the road where the truck stands, its ruts pressed into snow')
    top = field_road(s, '#d6cbbe', '#ad9e8e', '#7f7062', '#958676', '#857666')
    s.comment('snow banked along the road')
    for i in range(18):
        x = 30 + i * 60
        y = road_top(x) + 2
        wrapped(W, x, 40, lambda cx, y=y, i=i: s.ellipse(cx, y, 38 + 6 * (i % 3), 10 + 2 * (i % 2), SNOW, None))
    s.path(poly([(x, y - 9) for (x, y) in top]), None, '#ffffff', 6, opacity=0.7)
    s.comment('drifts and dry grass through the snow')
    rnd = random.Random(23)
    for _ in range(14):
        x = rnd.uniform(100, 980)
        y = rnd.uniform(1320, 1890)
        if near_road(x, y, 40) or in_far_spot(x, y, 50):
            continue
        sz = 0.7 + 0.6 * (y - 1280) / 640
        drift(s, x, y, 56 * sz, 16 * sz)
    for _ in range(26):
        x = rnd.uniform(20, 1060)
        y = rnd.uniform(1300, 1900)
        if near_road(x, y, 30) or in_far_spot(x, y, 30):
            continue
        sz = 0.7 + 0.6 * (y - 1280) / 640
        for (dx, lean, h) in ((-7, -6, 16), (0, 1, 24), (6, 7, 18)):
            s.path('M%s %sQ%s %s %s %s' % (n(x + dx * sz), n(y), n(x + dx * sz), n(y - h * 0.6 * sz), n(x + (dx + lean) * sz),
                                            n(y - h * sz)), None, '#a48a56', 3.5)
    s.comment('little firs')
    for (x, y, sz) in ((80, 1350, 0.42), (450, 1330, 0.36), (980, 1380, 0.46)):
        pine(s, x, y, sz, '#2e7064', '#1c4c48', SNOW)
    s.comment('frost glinting in the moonlight')
    rnd = random.Random(29)
    placed = 0
    while placed < 26:
        x = rnd.uniform(20, 1060)
        y = rnd.uniform(1290, 1900)
        if near_road(x, y, 20) or in_far_spot(x, y, 30):
            continue
        r = rnd.uniform(6, 12)
        s.path(star(x, y, r, r * 0.22, 4, -90), '#ffffff', None, fill_opacity=0.9)
        s.circle(x, y, r * 0.3, '#cfe0ff', None)
        placed += 1
    s.comment('snowman')
    snowman(s)
    return s
