import math, os, sys, random
from svg import *

W, H = 1080, 1920

def cloud(s, cx, cy, w, h, seed):
    rnd = random.Random(seed)
    jit = [0.85 + 0.3 * rnd.random() for _ in range(9)]
    d = bumpy(cx, cy, w, h, 9, 0.58, -90, jit)
    s.path(d, s.lin(0, cy - h, 0, cy + h, [(0, '#ffffff'), (0.55, '#ffffff'), (0.75, '#e4f3fb'), (1, '#cfe8f6')]), '#9fcde8', 6)

def sky():
    s = Svg(W, H, 'Pellorin background layer 1: sky (opaque)')
    s.prefix = 'sk'
    s.rect(0, 0, W, H, s.lin(0, 0, 0, 1400, [(0, '#3aa6ea'), (0.5, '#7ccaf3'), (1, '#d8f3ff')]), None)
    s.comment('sun')
    cx, cy = 830, 330
    s.circle(cx, cy, 360, s.rad(cx, cy, 360, [(0, '#fff8c8', 0.85), (0.4, '#fff3b0', 0.35), (1, '#fff3b0', 0)]), None)
    for i in range(14):
        a = math.radians(i * 360 / 14)
        a1, a2 = a - 0.09, a + 0.09
        s.path(P((cx + 130 * math.cos(a1), cy + 130 * math.sin(a1)), (cx + 300 * math.cos(a), cy + 300 * math.sin(a)),
                 (cx + 130 * math.cos(a2), cy + 130 * math.sin(a2))), '#fff6c0', None, fill_opacity=0.35)
    s.circle(cx, cy, 112, s.tone('#ffe04a', '#ffb52a', (cx - 112, cy - 112, 224, 224), '#fff6a8'), '#eb9a1c', 8)
    s.ellipse(cx - 40, cy - 44, 30, 18, '#ffffff', None, rot=-35, opacity=0.5)
    s.comment('clouds')
    for (x, y, w, h, sd) in ((230, 250, 150, 62, 1), (560, 120, 96, 40, 2), (720, 640, 190, 72, 3),
                             (250, 900, 140, 54, 4), (900, 1040, 130, 48, 5), (480, 1180, 110, 40, 6)):
        cloud(s, x, y, w, h, sd)
    s.comment('birds')
    for (x, y, sz) in ((420, 500, 1.0), (470, 470, 0.8), (160, 640, 0.9)):
        s.path('M%s %sQ%s %s %s %sQ%s %s %s %s' % (n(x - 22 * sz), n(y), n(x - 10 * sz), n(y - 14 * sz), n(x), n(y),
                                                  n(x + 10 * sz), n(y - 14 * sz), n(x + 22 * sz), n(y)), None, '#3c5a78', 5)
    return s

def tree(s, x, base, size, col='#4fa83d', colS='#3a8a2e'):
    s.rect(x - 7 * size, base - 40 * size, 14 * size, 42 * size, '#8a5a32', OUT, 5, rx=4)
    d = bumpy(x, base - 66 * size, 38 * size, 34 * size, 7, 0.6, -90, [1, 0.92, 1.05, 0.95, 1.0, 0.9, 1.04])
    s.path(d, s.tone(col, colS, (x - 40 * size, base - 102 * size, 80 * size, 72 * size), lighten(col, 0.3)), OUT, 5)

def hills():
    s = Svg(W, H, 'Pellorin background layer 2: rolling hills, trees and barn (transparent above)')
    s.prefix = 'hi'
    s.comment('far hills')
    far = 'M0 1120Q180 1000 380 1070Q560 1132 740 1034Q900 950 1080 1052L1080 1920L0 1920Z'
    s.path(far, s.lin(0, 960, 0, 1300, [(0, '#b8e39a'), (1, '#92cf78')]), '#6fae5c', 6)
    for (x, y, sz) in ((120, 1064, 0.55), (300, 1062, 0.5), (640, 1070, 0.5), (880, 1006, 0.55), (980, 1024, 0.5)):
        tree(s, x, y + 24, sz, '#79bf5a', '#5ea046')
    s.comment('near hills')
    near = 'M0 1212Q260 1110 520 1192Q760 1262 1080 1150L1080 1920L0 1920Z'
    s.path(near, s.lin(0, 1120, 0, 1400, [(0, '#8ad462'), (1, '#62b244')]), '#4e9a38', 6)
    for (x, y, sz) in ((90, 1200, 1.0), (190, 1196, 0.8), (1010, 1196, 0.9)):
        tree(s, x, y, sz)
    s.comment('barn and silo')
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
    s.comment('fence on the hill')
    for i in range(7):
        x = 300 + i * 46
        y = 1176 + 0.0009 * (x - 520) ** 2
        s.rect(x - 5, y - 34, 10, 40, '#d49a5c', OUT, 4, rx=3)
    s.path('M290 1174Q420 1152 590 1170', None, OUT, 10)
    s.path('M290 1174Q420 1152 590 1170', None, '#e0aa6a', 4)
    return s

def cubic(p0, p1, p2, p3, k=24):
    out = []
    for i in range(k + 1):
        u = i / float(k)
        out.append(tuple((1 - u) ** 3 * p0[j] + 3 * (1 - u) ** 2 * u * p1[j] + 3 * (1 - u) * u * u * p2[j] + u ** 3 * p3[j] for j in (0, 1)))
    return out

ROAD = cubic((0, 1576), (230, 1566), (410, 1610), (510, 1700)) + cubic((510, 1700), (590, 1772), (616, 1850), (624, 1920))[1:] + [(0, 1920)]

def near_road(x, y, margin):
    # inside the road, or closer than margin to its edge
    inside = False
    pts = ROAD
    for i in range(len(pts)):
        (ax, ay), (bx, by) = pts[i], pts[(i + 1) % len(pts)]
        if (ay > y) != (by > y):
            xi = ax + (y - ay) * (bx - ax) / (by - ay)
            if x < xi:
                inside = not inside
    if inside:
        return True
    return min(math.hypot(x - px, y - py) for px, py in pts[:-1]) < margin

def flower(s, x, y, col, r=9):
    for i in range(5):
        a = math.radians(-90 + i * 72)
        s.circle(x + r * math.cos(a), y + r * math.sin(a), r * 0.72, col, '#5a3a2a', 3)
    s.circle(x, y, r * 0.55, '#ffd23f', '#5a3a2a', 3)

def field():
    s = Svg(W, H, 'Pellorin background layer 3: the field, grass with flowers and the dirt road (transparent above)')
    s.prefix = 'fi'
    grass = 'M0 1262Q270 1234 540 1258Q810 1282 1080 1248L1080 1920L0 1920Z'
    s.path(grass, s.lin(0, 1240, 0, 1920, [(0, '#92da62'), (0.4, '#7bc952'), (1, '#5eae3c')]), '#4a9434', 6)
    s.comment('mown stripes')
    for (y0, h) in ((1330, 60), (1470, 80), (1640, 90), (1820, 100)):
        s.path('M0 %sQ540 %s 1080 %sL1080 %sQ540 %s 0 %sZ' % (y0, y0 - 20, y0, y0 + h, y0 + h - 20, y0 + h), '#ffffff', None, fill_opacity=0.07)
    s.comment('dirt road where the truck stands')
    road = 'M0 1576C230 1566 410 1610 510 1700C590 1772 616 1850 624 1920L0 1920Z'
    s.path(road, s.lin(0, 1570, 0, 1920, [(0, '#e6bb80'), (1, '#c8945a')]), '#a8743e', 6)
    for d in ('M0 1660C200 1656 350 1690 430 1760C480 1806 500 1860 506 1920',
              'M0 1760C150 1760 250 1790 310 1850C330 1872 338 1900 340 1920'):
        s.path(d, None, '#b88350', 12, opacity=0.6)
    rnd = random.Random(7)
    for _ in range(26):
        x = rnd.uniform(10, 560)
        y = rnd.uniform(1600, 1910)
        if not near_road(x, y, -1) or min(math.hypot(x - px, y - py) for px, py in ROAD[:-1]) < 14:
            continue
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

