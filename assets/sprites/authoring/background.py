import math, os, sys, random
from svg import *

W, H = 1080, 1920

def cloud(s, cx, cy, w, h, seed):
    rnd = random.Random(seed)
    jit = [0.85 + 0.3 * rnd.random() for _ in range(9)]
    d = bumpy(cx, cy, w, h, 9, 0.58, -90, jit)
    s.path(d, s.lin(0, cy - h, 0, cy + h, [(0, '#ffffff'), (0.55, '#ffffff'), (0.75, '#e4f3fb'), (1, '#cfe8f6')]), '#9fcde8', 6)

# The sky and the hills are two screens wide and tile without mirroring: a view one screen wide then
# never holds two suns or two barns, and each tile's right edge meets the next tile's left edge.
WIDE = 2 * W

def wave(x, period, base, terms):
    # A height that repeats every `period`, so the tile's two edges meet smoothly.
    return base + sum(a * math.cos(2 * math.pi * k * x / period + p) for (k, a, p) in terms)

def ridge(period, base, terms, step=12):
    # The top line of a band that repeats every `period`, left to right.
    return [(x, wave(x, period, base, terms)) for x in range(0, period + 1, step)]

def poly(pts):
    return 'M' + 'L'.join('%s %s' % (n(x), n(y)) for (x, y) in pts)

def band(s, top, fill, stroke, sw, bottom=None):
    # Fills under (or between) lines and outlines only the lines: an outline along the tile's sides
    # would show as a seam where two tiles meet.
    w = top[-1][0]
    low = bottom[::-1] if bottom else [(w, H), (0, H)]
    s.path(poly(top + low) + 'Z', fill, None)
    s.path(poly(top), None, stroke, sw)
    if bottom:
        s.path(poly(bottom), None, stroke, sw)

def sky():
    s = Svg(WIDE, H, 'Pellorin background layer 1: sky, two screens wide (opaque)')
    s.prefix = 'sk'
    s.rect(0, 0, WIDE, H, s.lin(0, 0, 0, 1400, [(0, '#3aa6ea'), (0.5, '#7ccaf3'), (1, '#d8f3ff')]), None)
    s.comment('sun')
    cx, cy = W + 830, 330
    # The glow and the rays reach over the tile's right side: drawn again a tile to the left, they go on
    # into the next tile instead of ending in a straight edge.
    for x in (cx, cx - WIDE):
        s.circle(x, cy, 360, s.rad(x, cy, 360, [(0, '#fff8c8', 0.85), (0.4, '#fff3b0', 0.35), (1, '#fff3b0', 0)]), None)
        for i in range(14):
            a = math.radians(i * 360 / 14)
            a1, a2 = a - 0.09, a + 0.09
            s.path(P((x + 130 * math.cos(a1), cy + 130 * math.sin(a1)), (x + 300 * math.cos(a), cy + 300 * math.sin(a)),
                     (x + 130 * math.cos(a2), cy + 130 * math.sin(a2))), '#fff6c0', None, fill_opacity=0.35)
    s.circle(cx, cy, 112, s.tone('#ffe04a', '#ffb52a', (cx - 112, cy - 112, 224, 224), '#fff6a8'), '#eb9a1c', 8)
    s.ellipse(cx - 40, cy - 44, 30, 18, '#ffffff', None, rot=-35, opacity=0.5)
    s.comment('clouds')
    for (x, y, w, h, sd) in ((230, 250, 150, 62, 1), (560, 120, 96, 40, 2), (720, 640, 190, 72, 3),
                             (250, 900, 140, 54, 4), (900, 1040, 130, 48, 5), (480, 1180, 110, 40, 6)):
        cloud(s, x + W, y, w, h, sd)
    for (x, y, w, h, sd) in ((180, 420, 170, 60, 7), (520, 230, 120, 46, 8), (820, 520, 150, 56, 9),
                             (380, 760, 110, 42, 10), (700, 980, 160, 58, 11), (160, 1120, 120, 44, 12)):
        cloud(s, x, y, w, h, sd)
    s.comment('birds')
    for (x, y, sz) in ((420 + W, 500, 1.0), (470 + W, 470, 0.8), (160 + W, 640, 0.9), (640, 380, 0.9), (690, 352, 0.7)):
        s.path('M%s %sQ%s %s %s %sQ%s %s %s %s' % (n(x - 22 * sz), n(y), n(x - 10 * sz), n(y - 14 * sz), n(x), n(y),
                                                  n(x + 10 * sz), n(y - 14 * sz), n(x + 22 * sz), n(y)), None, '#3c5a78', 5)
    return s

def tree(s, x, base, size, col='#4fa83d', colS='#3a8a2e'):
    s.rect(x - 7 * size, base - 40 * size, 14 * size, 42 * size, '#8a5a32', OUT, 5, rx=4)
    d = bumpy(x, base - 66 * size, 38 * size, 34 * size, 7, 0.6, -90, [1, 0.92, 1.05, 0.95, 1.0, 0.9, 1.04])
    s.path(d, s.tone(col, colS, (x - 40 * size, base - 102 * size, 80 * size, 72 * size), lighten(col, 0.3)), OUT, 5)

FAR_HILLS = (1062, [(2, 34, 0.6), (3, 22, 2.2), (5, 10, 1.0)])
NEAR_HILLS = (1192, [(1, 14, 2.4), (3, 24, 0.2), (4, 10, 2.0)])

def far_y(x):
    return wave(x, WIDE, *FAR_HILLS)

def near_y(x):
    return wave(x, WIDE, *NEAR_HILLS)

def windmill(s, x, base):
    s.path(P((x - 40, base), (x - 24, base - 170), (x + 24, base - 170), (x + 40, base)),
           s.tone('#f4ead2', '#cbbd9c', (x - 40, base - 170, 80, 170)), OUT, 6)
    s.rect(x - 13, base - 46, 26, 46, '#8a5a32', OUT, 5, rx=10)
    s.path('M%s %sQ%s %s %s %sZ' % (n(x - 30), n(base - 166), n(x), n(base - 212), n(x + 30), n(base - 166)),
           s.tone('#e2493e', '#b8302e', (x - 30, base - 212, 60, 46)), OUT, 6)
    hx, hy = x, base - 176
    for i in range(4):
        a = math.radians(20 + i * 90)
        c, si = math.cos(a), math.sin(a)
        px, py = -si, c
        pts = [(hx + c * 16 + px * 4, hy + si * 16 + py * 4), (hx + c * 110 + px * 4, hy + si * 110 + py * 4),
               (hx + c * 110 + px * 26, hy + si * 110 + py * 26), (hx + c * 30 + px * 26, hy + si * 30 + py * 26)]
        s.path(P(*pts), '#fff6d8', OUT, 5)
    s.circle(hx, hy, 12, '#8a5a32', OUT, 5)

def hills():
    s = Svg(WIDE, H, 'Pellorin background layer 2: rolling hills, trees, a windmill and the barn, two screens wide (transparent above)')
    s.prefix = 'hi'
    s.comment('far hills')
    band(s, ridge(WIDE, *FAR_HILLS), s.lin(0, 960, 0, 1300, [(0, '#b8e39a'), (1, '#92cf78')]), '#6fae5c', 6)
    for (x, sz) in ((150, 0.5), (420, 0.55), (610, 0.5), (980, 0.5), (1200, 0.55), (1380, 0.5), (1720, 0.5),
                    (1960, 0.55), (2060, 0.5)):
        tree(s, x, far_y(x) + 24, sz, '#79bf5a', '#5ea046')
    s.comment('windmill')
    windmill(s, 700, far_y(700) + 40)
    s.comment('near hills')
    band(s, ridge(WIDE, *NEAR_HILLS), s.lin(0, 1120, 0, 1400, [(0, '#8ad462'), (1, '#62b244')]), '#4e9a38', 6)
    for (x, sz) in ((120, 0.9), (330, 0.8), (440, 1.0), (880, 0.85), (1170, 1.0), (1270, 0.8), (2090, 0.9)):
        tree(s, x, near_y(x) + 14, sz)
    s.comment('barn and silo')
    s.gopen(transform='translate(%s %s)' % (W, n(near_y(W + 850) + 26 - 1232)))
    s.rect(946, 1092, 48, 138, s.lin(946, 0, 994, 0, [(0, '#dfe6ee'), (1, '#9aa8ba')]), OUT, 6)
    s.path('M946 1094Q946 1060 970 1058Q994 1060 994 1094Z', s.tone('#7a8ea6', '#566a82', (946, 1058, 48, 36)), OUT, 6)
    for y in (1130, 1170, 1210):
        s.line(948, y, 992, y, '#8a98aa', 3)
    barn = 'M770 1232L770 1126L802 1084L850 1062L898 1084L930 1126L930 1232Z'
    s.path(barn, s.tone('#e2493e', '#b8302e', (770, 1062, 160, 170)), OUT, 6)
    s.path('M758 1130L800 1078L850 1052L900 1078L942 1130', None, OUT, 18)
    s.path('M758 1130L800 1078L850 1052L900 1078L942 1130', None, '#8e2a2a', 8)
    s.rect(820, 1160, 60, 72, '#ffffff', OUT, 5)
    s.rect(828, 1168, 44, 64, '#b8302e', None)
    s.path('M828 1168L872 1232M872 1168L828 1232', None, '#ffffff', 7)
    s.rect(834, 1098, 32, 30, '#fff6d8', OUT, 5)
    s.line(850, 1098, 850, 1128, OUT, 3)
    s.gclose()
    s.comment('fences on the hill')
    for (x0, count) in ((W + 300, 7), (560, 5)):
        top = []
        for i in range(count):
            x = x0 + i * 46
            y = near_y(x) + 12
            s.rect(x - 5, y - 34, 10, 40, '#d49a5c', OUT, 4, rx=3)
            top.append((x, y - 22))
        rail = poly([(top[0][0] - 10, top[0][1])] + top + [(top[-1][0] + 10, top[-1][1])])
        s.path(rail, None, OUT, 10)
        s.path(rail, None, '#e0aa6a', 4)
    return s

# The dirt road runs across the field and leaves the tile at the height it came in, so the road goes on
# unbroken from one tile to the next.
ROAD_TOP = (1668, [(1, -44, 0.0), (2, 10, 0.8)])
ROAD_WIDTH = 190

def road_top(x):
    return wave(x, W, *ROAD_TOP)

def near_road(x, y, margin):
    # inside the road, or closer than margin to its edge
    t = road_top(x)
    return t - margin < y < t + ROAD_WIDTH + margin

def flower(s, x, y, col, r=9):
    for i in range(5):
        a = math.radians(-90 + i * 72)
        s.circle(x + r * math.cos(a), y + r * math.sin(a), r * 0.72, col, '#5a3a2a', 3)
    s.circle(x, y, r * 0.55, '#ffd23f', '#5a3a2a', 3)

def field():
    s = Svg(W, H, 'Pellorin background layer 3: the field, grass with flowers and the dirt road (transparent above)')
    s.prefix = 'fi'
    band(s, ridge(W, 1256, [(1, 8, 1.2), (2, 6, 0.4)]), s.lin(0, 1240, 0, 1920, [(0, '#92da62'), (0.4, '#7bc952'), (1, '#5eae3c')]),
         '#4a9434', 6)
    s.comment('mown stripes')
    for (y0, h) in ((1330, 60), (1470, 80), (1860, 60)):
        top = ridge(W, y0, [(1, 10, 0.0)], 24)
        s.path(poly(top + [(x, y + h) for (x, y) in top[::-1]]) + 'Z', '#ffffff', None, fill_opacity=0.07)
    s.comment('dirt road where the truck stands')
    top = ridge(W, *ROAD_TOP)
    bottom = [(x, y + ROAD_WIDTH) for (x, y) in top]
    band(s, top, s.lin(0, 1600, 0, 1880, [(0, '#e6bb80'), (1, '#c8945a')]), '#a8743e', 6, bottom)
    for off in (62, 132):
        s.path(poly([(x, y + off) for (x, y) in top]), None, '#b88350', 12, opacity=0.6)
    rnd = random.Random(7)
    for _ in range(30):
        x = rnd.uniform(16, W - 16)
        y = rnd.uniform(road_top(x) + 14, road_top(x) + ROAD_WIDTH - 14)
        s.ellipse(x, y, rnd.uniform(5, 10), rnd.uniform(3, 6), '#a87a48', None, fill_opacity=0.7)
    s.comment('grass tufts')
    rnd = random.Random(3)
    for _ in range(46):
        x = rnd.uniform(20, 1060)
        y = rnd.uniform(1300, 1900)
        if near_road(x, y, 30):
            continue
        sz = 0.7 + 0.6 * (y - 1280) / 640
        s.path('M%s %sL%s %sL%s %sL%s %sL%s %s' % (n(x - 14 * sz), n(y), n(x - 8 * sz), n(y - 16 * sz), n(x), n(y - 4 * sz),
                                                 n(x + 8 * sz), n(y - 18 * sz), n(x + 14 * sz), n(y)), None, '#4a9434', 4)
    s.comment('flowers')
    rnd = random.Random(11)
    cols = ['#ffffff', '#ff8fb0', '#ffe04a', '#8fc8ff', '#ffffff', '#ff9a5a']
    placed = 0
    while placed < 22:
        x = rnd.uniform(30, 1050)
        y = rnd.uniform(1300, 1890)
        if near_road(x, y, 40) or (520 < x < 700 and 1235 < y < 1325):
            continue
        flower(s, x, y, cols[placed % len(cols)], 7 + 6 * (y - 1280) / 640)
        placed += 1
    # The hay bale lies far off, just below the hills: the menus' button row and the level's weapon
    # button cover the lower field, and the field scrolls under them.
    s.comment('hay bale')
    s.ellipse(610, 1302, 56, 9, '#000000', None, fill_opacity=0.15)
    s.rect(565, 1252, 90, 50, s.tone('#ffd95a', '#e0a93a', (565, 1252, 90, 50)), OUT, 4, rx=11)
    for x in (585, 610, 635):
        s.path('M%s 1256Q%s 1277 %s 1298' % (x, x - 5, x), None, '#c08a2a', 3)
    s.line(569, 1270, 651, 1270, '#c0563a', 4)
    s.line(569, 1285, 651, 1285, '#c0563a', 4)
    return s

