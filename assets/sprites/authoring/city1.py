# The second city's level background (sprites/background/city1/): a riverside pasture at golden
# evening. The same three layers as the first city's, with the same sizes and edge lines: the sky and
# the far bank are two screens wide, the field one; the road where the truck stands runs where it
# runs in the first city.
import math
import random

from svg import *
from landscape import (W, H, WIDE, wave, ridge, poly, band, wrapped, stars, flat_cloud,
                       field_road, near_road, in_far_spot)


def sky():
    s = Svg(WIDE, H, 'Pellorin city 1 background layer 1: golden evening sky, two screens wide (opaque)')
    s.prefix = 'sk'
    s.rect(0, 0, WIDE, H, s.lin(0, 0, 0, 1300, [(0, '#3f4c9c'), (0.3, '#7c66b6'), (0.56, '#e88c98'),
                                                (0.78, '#ffb867'), (1, '#ffe4a2')]), None)
    s.comment('first stars, high up where the sky is darkest')
    stars(s, WIDE, 30, 420, 22, 5, colours=('#fff6d8', '#ffffff'))
    s.comment('the low sun, in one half only')
    cx, cy, r = W + 560, 880, 150
    glow = lambda x: s.circle(x, cy, 760, s.rad(x, cy, 760, [(0, '#fff2b8', 0.8), (0.3, '#ffd27a', 0.45),
                                                             (1, '#ffb060', 0)]), None)
    wrapped(WIDE, cx, 760, glow)
    s.circle(cx, cy, 300, s.rad(cx, cy, 300, [(0, '#fff8d0', 0.7), (1, '#fff0b0', 0)]), None)
    s.circle(cx, cy, r, s.rad(cx - 40, cy - 50, r * 1.3, [(0, '#fffbe0'), (0.45, '#ffd85a'), (1, '#ff9a38')]), '#e2782a', 8)
    s.ellipse(cx - 52, cy - 58, 38, 22, '#ffffff', None, rot=-35, opacity=0.45)
    s.comment('evening clouds, lit golden from below')
    clouds = ((300, 250, 200, 34, 1), (780, 560, 240, 38, 2), (200, 850, 170, 30, 3), (860, 1010, 200, 30, 4),
              (W + 160, 330, 230, 36, 5), (W + 840, 170, 150, 28, 6), (W + 320, 700, 180, 32, 7),
              (W + 640, 960, 280, 26, 8))
    for (x, y, w, h, sd) in clouds:
        g = s.lin(0, y - h * 1.2, 0, y + h * 1.2, [(0, '#b08cc4'), (0.5, '#e9a2b4'), (0.8, '#ffc99a'), (1, '#ffe2a8')])
        wrapped(WIDE, x, w * 1.2, lambda cx, y=y, w=w, h=h, sd=sd, g=g: flat_cloud(s, cx, y, w, h, sd, g, '#9c6e9e', 6))
    s.comment('geese flying home')
    for (x0, y0, k) in ((520, 470, 1.0), (W + 380, 560, 0.8)):
        for i, (dx, dy) in enumerate(((0, 0), (-34, -18), (-68, -36), (-34, 18), (-68, 36), (-102, 54))):
            x, y, sz = x0 + dx * k, y0 + dy * k, 0.9 * k
            s.path('M%s %sQ%s %s %s %sQ%s %s %s %s' % (n(x - 22 * sz), n(y), n(x - 10 * sz), n(y - 14 * sz), n(x), n(y),
                                                      n(x + 10 * sz), n(y - 14 * sz), n(x + 22 * sz), n(y)), None, '#4a3462', 5)
    return s


FAR_HILLS = (1020, [(2, 38, 1.1), (3, 20, 2.8), (5, 9, 0.3)])
FAR_BANK = (1082, [(1, 8, 0.5), (3, 7, 2.1), (4, 4, 0.2)])
RIVER = (1108, [(1, 5, 1.4), (2, 4, 0.3)])
NEAR_BANK = (1206, [(1, 10, 0.8), (2, 10, 2.9), (4, 5, 1.4)])


def line_y(shape, x):
    return wave(x, WIDE, *shape)


def poplar(s, x, base, size, col, shade):
    s.rect(x - 5 * size, base - 30 * size, 10 * size, 32 * size, '#7a5040', OUT, 4, rx=3)
    s.ellipse(x, base - 86 * size, 24 * size, 66 * size,
              s.tone(col, shade, (x - 24 * size, base - 152 * size, 48 * size, 132 * size)), OUT, 5)


def willow(s, x, base, size):
    # A weeping willow: a stout trunk, a round crown and long hanging twigs.
    s.path('M%s %sQ%s %s %s %sL%s %sQ%s %s %s %sZ' % (
        n(x - 12 * size), n(base), n(x - 6 * size), n(base - 40 * size), n(x - 10 * size), n(base - 80 * size),
        n(x + 10 * size), n(base - 80 * size), n(x + 6 * size), n(base - 40 * size), n(x + 12 * size), n(base)),
        '#8a5a3a', OUT, 5)
    cy = base - 112 * size
    d = bumpy(x, cy, 70 * size, 46 * size, 9, 0.6, -90, [1, 0.94, 1.04, 0.96, 1.0, 0.92, 1.05, 0.97, 1.0])
    s.path(d, s.tone('#b6cc58', '#7f9c3a', (x - 70 * size, cy - 46 * size, 140 * size, 92 * size), '#e4e08a'), OUT, 5)
    for i in range(9):
        tx = x - 60 * size + i * 15 * size
        ty = cy + 10 * size + 12 * size * math.sin(i * 1.3)
        s.path('M%s %sQ%s %s %s %s' % (n(tx), n(ty), n(tx + 5 * size), n(ty + 34 * size), n(tx + 1 * size),
                                        n(ty + 64 * size)), None, '#7f9c3a', 6)
        s.path('M%s %sQ%s %s %s %s' % (n(tx), n(ty), n(tx + 5 * size), n(ty + 34 * size), n(tx + 1 * size),
                                        n(ty + 64 * size)), None, '#c8d86a', 2.5)


def cow(s, x, base, size, facing=1):
    # A small grazing cow on the far bank, seen from the side with its head down in the grass.
    f = facing
    for dx in (-17, -9, 11, 19):
        s.rect(x + dx * size * f - 2.5 * size, base - 16 * size, 5 * size, 16 * size, '#5a3422', None)
    s.rect(x - 26 * size, base - 36 * size, 52 * size, 24 * size, '#c87a48', OUT, 3, rx=10 * size)
    s.ellipse(x - 8 * size * f, base - 28 * size, 9 * size, 7 * size, '#fff4e8', None)
    s.ellipse(x + 12 * size * f, base - 30 * size, 7 * size, 5 * size, '#fff4e8', None)
    s.path('M%s %sL%s %sL%s %s' % (n(x + 22 * size * f), n(base - 30 * size), n(x + 34 * size * f), n(base - 14 * size),
                                   n(x + 38 * size * f), n(base - 8 * size)), None, '#c87a48', 9 * size)
    s.ellipse(x + 38 * size * f, base - 6 * size, 7 * size, 5 * size, '#f4c0a8', OUT, 2.5)
    s.line(x - 26 * size * f, base - 32 * size, x - 31 * size * f, base - 18 * size, '#5a3422', 3)


def reeds(s, x, base, size):
    for (dx, h, lean) in ((-10, 46, -6), (-2, 58, 2), (7, 50, 8), (14, 38, 12)):
        tx, ty = x + (dx + lean) * size, base - h * size
        s.path('M%s %sQ%s %s %s %s' % (n(x + dx * size), n(base), n(x + dx * size), n(base - h * 0.5 * size), n(tx), n(ty)),
               None, '#5e7a2e', 4)
    for (dx, h, lean) in ((-2, 58, 2), (7, 50, 8)):
        tx, ty = x + (dx + lean) * size, base - h * size
        s.ellipse(tx, ty + 8 * size, 4.5 * size, 10 * size, '#7a4a2a', OUT, 2.5)


def watermill(s, x, base):
    # A little mill on the near bank, its wheel turning in the river behind it.
    wx, wy = x - 96, base - 40
    s.circle(wx, wy, 62, None, OUT, 14)
    s.circle(wx, wy, 62, None, '#8a5a34', 8)
    for i in range(8):
        a = math.radians(i * 45 + 10)
        s.line(wx + 14 * math.cos(a), wy + 14 * math.sin(a), wx + 60 * math.cos(a), wy + 60 * math.sin(a), '#6a4226', 7)
        px, py = wx + 62 * math.cos(a), wy + 62 * math.sin(a)
        s.rect(px - 9, py - 9, 18, 18, '#a06a3c', OUT, 3, transform='rotate(%s %s %s)' % (n(i * 45 + 10), n(px), n(py)))
    s.circle(wx, wy, 14, '#6a4226', OUT, 5)
    s.path('M%s %sQ%s %s %s %s' % (n(wx - 70), n(base + 6), n(wx), n(base - 8), n(wx + 70), n(base + 6)), None, '#fff2c8', 6,
           opacity=0.8)
    s.rect(x - 60, base - 120, 150, 124, s.tone('#f2dcb4', '#c9a676', (x - 60, base - 120, 150, 124)), OUT, 6)
    for yy in (base - 92, base - 62, base - 32):
        s.line(x - 56, yy, x + 86, yy, '#c09a6a', 3)
    s.path('M%s %sL%s %sL%s %sL%s %sZ' % (n(x - 78), n(base - 116), n(x + 15), n(base - 186), n(x + 108), n(base - 116),
                                          n(x + 15), n(base - 128)), s.tone('#c2563e', '#8e3428', (x - 78, base - 186, 186, 70)),
           OUT, 6)
    s.path('M%s %sL%s %sL%s %s' % (n(x - 78), n(base - 116), n(x + 15), n(base - 186), n(x + 108), n(base - 116)), None, OUT, 6)
    s.rect(x - 2, base - 64, 38, 64, '#7a4a2a', OUT, 5, rx=4)
    s.circle(x + 28, base - 32, 3.5, '#ffd23f', None)
    s.rect(x + 50, base - 98, 30, 28, '#ffcf5a', OUT, 5)
    s.line(x + 65, base - 98, x + 65, base - 70, OUT, 3)
    s.circle(x + 65, base - 84, 34, s.rad(x + 65, base - 84, 34, [(0, '#fff0a0', 0.5), (1, '#ffd060', 0)]), None)


def jetty(s, x, y):
    # A plank jetty out into the river with a rowing boat tied to it.
    for px in (x + 12, x + 92, x + 172):
        s.rect(px - 6, y - 6, 12, 40, '#6a4226', OUT, 4)
    s.rect(x, y - 18, 190, 16, '#b07a44', OUT, 5, rx=3)
    for px in range(int(x) + 24, int(x) + 190, 24):
        s.line(px, y - 18, px, y - 2, '#7a4a2a', 2.5)
    bx, by = x + 110, y + 30
    s.path('M%s %sL%s %sQ%s %s %s %sL%s %sQ%s %s %s %sZ' % (
        n(bx - 90), n(by - 18), n(bx + 96), n(by - 18), n(bx + 88), n(by + 6), n(bx + 60), n(by + 10),
        n(bx - 64), n(by + 10), n(bx - 86), n(by + 4), n(bx - 90), n(by - 18)),
        s.tone('#3f8fc8', '#2a6496', (bx - 90, by - 18, 186, 28)), OUT, 6)
    s.line(bx - 84, by - 10, bx + 90, by - 10, '#ffffff', 4)
    s.line(x + 172, y - 10, bx + 80, by - 18, OUT, 2.5)
    s.path('M%s %sQ%s %s %s %s' % (n(bx - 100), n(by + 16), n(bx), n(by + 24), n(bx + 100), n(by + 16)), None, '#fff2c8', 5,
           opacity=0.7)


def hills():
    s = Svg(WIDE, H, 'Pellorin city 1 background layer 2: violet far hills, a river with a mill and a jetty, two screens wide (transparent above)')
    s.prefix = 'hi'
    s.comment('far hills in the evening haze')
    band(s, ridge(WIDE, *FAR_HILLS), s.lin(0, 940, 0, 1160, [(0, '#ab92c6'), (1, '#8e80b8')]), '#6f5f9e', 6)
    for (x, sz) in ((90, 0.55), (140, 0.45), (520, 0.5), (560, 0.6), (1010, 0.5), (1330, 0.55), (1370, 0.45),
                    (1780, 0.5), (2110, 0.55)):
        poplar(s, x, line_y(FAR_HILLS, x) + 28, sz, '#8a7cb6', '#6c5e98')
    s.comment('far bank meadow with grazing cows')
    band(s, ridge(WIDE, *FAR_BANK), s.lin(0, 1090, 0, 1140, [(0, '#d0c46a'), (1, '#a8ae58')]), '#7c8a42', 5)
    for (x, sz, f) in ((300, 0.8, 1), (380, 0.7, -1), (1560, 0.8, 1), (1930, 0.75, -1)):
        cow(s, x, line_y(FAR_BANK, x) + 20, sz, f)
    s.comment('the river, catching the sunset')
    top = ridge(WIDE, *RIVER)
    band(s, top, s.lin(0, 1100, 0, 1220, [(0, '#ffd99c'), (0.45, '#f2a68e'), (1, '#9c80c2')]), '#8a6f9c', 4)
    rnd = random.Random(21)
    for _ in range(56):
        x = rnd.uniform(50, WIDE - 50)
        y = line_y(RIVER, x) + rnd.uniform(10, 80)
        w = rnd.uniform(14, 44)
        s.line(x - w, y, x + w, y, '#fff4c8', rnd.choice((3, 4, 5)), opacity=n(rnd.uniform(0.45, 0.85)))
    s.comment('jetty and rowing boat')
    jetty(s, 620, line_y(RIVER, 700) + 30)
    s.comment('near bank')
    band(s, ridge(WIDE, *NEAR_BANK), s.lin(0, 1170, 0, 1300, [(0, '#c8d66c'), (1, '#98bc4c')]), '#6c9438', 6)
    s.comment('the mill')
    watermill(s, W + 760, line_y(NEAR_BANK, W + 760) + 16)
    s.comment('willows and reeds on the bank')
    for (x, sz) in ((150, 0.9), (420, 0.75), (1000, 0.85), (1290, 0.95), (1560, 0.7), (2080, 0.85)):
        willow(s, x, line_y(NEAR_BANK, x) + 14, sz)
    for (x, sz) in ((260, 0.9), (560, 0.8), (880, 1.0), (1180, 0.8), (1420, 0.9), (1700, 1.0), (1980, 0.8)):
        reeds(s, x, line_y(NEAR_BANK, x) + 10, sz)
    s.comment('a fence along the bank')
    for (x0, count) in ((W + 300, 6),):
        top = []
        for i in range(count):
            x = x0 + i * 46
            y = line_y(NEAR_BANK, x) + 12
            s.rect(x - 5, y - 34, 10, 40, '#c4884c', OUT, 4, rx=3)
            top.append((x, y - 22))
        rail = poly([(top[0][0] - 10, top[0][1])] + top + [(top[-1][0] + 10, top[-1][1])])
        s.path(rail, None, OUT, 10)
        s.path(rail, None, '#e0aa6a', 4)
    return s


def flower(s, x, y, col, r=9, petals=5, centre='#ffd23f'):
    for i in range(petals):
        a = math.radians(-90 + i * 360 / petals)
        s.circle(x + r * math.cos(a), y + r * math.sin(a), r * 0.72, col, '#5a3a2a', 3)
    s.circle(x, y, r * 0.55, centre, '#5a3a2a', 3)


def haystack(s):
    # A round-topped haystack with its pole, far off just below the bank.
    s.ellipse(610, 1302, 54, 9, '#000000', None, fill_opacity=0.15)
    s.line(610, 1236, 610, 1258, '#6a4226', 5)
    s.path('M568 1300Q566 1262 584 1252Q610 1238 636 1252Q654 1262 652 1300Z',
           s.tone('#ffd86a', '#d99a36', (566, 1240, 88, 62)), OUT, 4)
    for (x0, x1) in ((584, 578), (602, 598), (620, 622), (638, 642)):
        s.path('M%s 1258Q%s 1280 %s 1298' % (x0, (x0 + x1) / 2 - 4, x1), None, '#c08a2a', 3)


def field():
    s = Svg(W, H, 'Pellorin city 1 background layer 3: the pasture in evening light, poppies and the dirt road (transparent above)')
    s.prefix = 'fi'
    band(s, ridge(W, 1256, [(1, 9, 2.2), (2, 5, 0.9)]),
         s.lin(0, 1240, 0, 1920, [(0, '#d2d668'), (0.4, '#a9c24e'), (1, '#6f983a')]), '#6a8a34', 6)
    s.comment('long golden light across the grass')
    for (y0, h) in ((1320, 50), (1450, 90), (1850, 70)):
        top = ridge(W, y0, [(1, 12, 1.0)], 24)
        s.path(poly(top + [(x, y + h) for (x, y) in top[::-1]]) + 'Z', '#ffe39a', None, fill_opacity=0.12)
    s.comment('dirt road where the truck stands')
    field_road(s, '#ebbb7e', '#c68e58', '#a36c3c', '#b27f4c', '#9c6e40')
    s.comment('grass tufts')
    rnd = random.Random(13)
    for _ in range(46):
        x = rnd.uniform(20, 1060)
        y = rnd.uniform(1300, 1900)
        if near_road(x, y, 30) or in_far_spot(x, y, 30):
            continue
        sz = 0.7 + 0.6 * (y - 1280) / 640
        s.path('M%s %sL%s %sL%s %sL%s %sL%s %s' % (n(x - 14 * sz), n(y), n(x - 8 * sz), n(y - 16 * sz), n(x), n(y - 4 * sz),
                                                 n(x + 8 * sz), n(y - 18 * sz), n(x + 14 * sz), n(y)), None, '#5f8c34', 4)
    s.comment('cattails where the ground runs down to the river')
    for (x, y, sz) in ((60, 1318, 0.8), (330, 1300, 0.7), (860, 1310, 0.8), (1010, 1330, 0.9)):
        reeds(s, x, y, sz)
    s.comment('poppies, buttercups and clover')
    rnd = random.Random(17)
    kinds = [('#ff5a4a', 5, '#3a2416'), ('#ffd23f', 5, '#ff9a2a'), ('#f4a0c8', 6, '#ffffff'), ('#ff5a4a', 5, '#3a2416'),
             ('#ffffff', 6, '#ffd23f'), ('#ffd23f', 5, '#ff9a2a')]
    placed = 0
    while placed < 22:
        x = rnd.uniform(30, 1050)
        y = rnd.uniform(1300, 1890)
        if near_road(x, y, 40) or in_far_spot(x, y, 45):
            continue
        col, petals, centre = kinds[placed % len(kinds)]
        flower(s, x, y, col, 7 + 6 * (y - 1280) / 640, petals, centre)
        placed += 1
    s.comment('the first fireflies of the evening')
    rnd = random.Random(19)
    placed = 0
    while placed < 9:
        x = rnd.uniform(40, 1040)
        y = rnd.uniform(1290, 1560)
        if near_road(x, y, 30) or in_far_spot(x, y, 40):
            continue
        s.circle(x, y, 22, s.rad(x, y, 22, [(0, '#fff6a0', 0.75), (0.4, '#f4f070', 0.3), (1, '#e8f060', 0)]), None)
        s.circle(x, y, 4, '#fffbd0', None)
        placed += 1
    s.comment('haystack')
    haystack(s)
    return s
