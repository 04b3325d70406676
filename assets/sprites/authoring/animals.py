import math
from svg import *

WHITE = '#ffffff'
MOUTH = '#7a2323'
TONGUE = '#ff7a86'
BLUSH = '#ff6f86'
GOLD, GOLD_S = '#ffd23f', '#e09a12'

def k(s):
    return s.sw / 6.0

# ---------------------------------------------------------------- faces
def eyes(s, xs, y, size, mood, halo=()):
    for i, x in enumerate(xs):
        if mood == 'attacked':
            d = 1 if i == 0 else -1
            w, h = 10 * size, 10 * size
            if i in halo:
                s.path('M%s %sL%s %sL%s %s' % (n(x - d * w), n(y - h), n(x + d * w), n(y), n(x - d * w), n(y + h)),
                       None, WHITE, 14 * k(s))
            s.path('M%s %sL%s %sL%s %s' % (n(x - d * w), n(y - h), n(x + d * w), n(y), n(x - d * w), n(y + h)),
                   None, OUT, 7 * k(s))
            continue
        rx, ry = 13 * size, 16 * size
        s.ellipse(x, y, rx, ry, WHITE, OUT, 5 * k(s))
        if mood == 'burning':
            s.circle(x, y + 1, 4.5 * size, EYE_DARK, None)
            continue
        s.circle(x + 1.5 * size, y + 2.5 * size, 9.5 * size, EYE_DARK, None)
        s.circle(x - 2 * size, y - 3 * size, 3.9 * size, WHITE, None)
        s.circle(x + 4.5 * size, y + 6.5 * size, 1.9 * size, WHITE, None)

def blush(s, pts, mood):
    if mood == 'burning':
        return
    for x, y in pts:
        s.ellipse(x, y, 12, 7, BLUSH, None, fill_opacity=0.45)

def smile(s, x, y, w=9):
    s.path('M%s %sQ%s %s %s %s' % (n(x - w), n(y), n(x), n(y + w * 0.9), n(x + w), n(y)), None, OUT, 5 * k(s))

def open_mouth(s, x, y, w=13, h=17):
    d = 'M%s %sQ%s %s %s %sQ%s %s %s %sQ%s %s %s %sZ' % (
        n(x - w), n(y), n(x), n(y - 3), n(x + w), n(y), n(x + w * 0.85), n(y + h), n(x), n(y + h),
        n(x - w * 0.85), n(y + h), n(x - w), n(y))
    s.path(d, MOUTH, None)
    s.path('M%s %sQ%s %s %s %sQ%s %s %s %sZ' % (n(x - w * 0.55), n(y + h * 0.78), n(x), n(y + h * 0.4),
                                                 n(x + w * 0.55), n(y + h * 0.78), n(x), n(y + h * 1.02),
                                                 n(x - w * 0.55), n(y + h * 0.78)), TONGUE, None)
    s.path(d, None, OUT, 5 * k(s))

def mouth(s, mood, x, y, w=9):
    if mood == 'normal':
        smile(s, x, y, w)
    else:
        open_mouth(s, x, y - 2, w * 1.35, w * 1.8)

# ---------------------------------------------------------------- effects
def hit_fx(s):
    s.comment('hit: stars and a sweat drop')
    for (x, y, r) in ((40, 62, 15), (214, 46, 11), (30, 104, 8)):
        s.path(star(x, y, r, r * 0.45), '#ffe04a', OUT, 3.5 * k(s))
    d = 'M214 82Q226 100 224 110Q220 122 210 120Q200 116 204 104Z'
    s.path(d, '#9fe0ff', OUT, 3.5 * k(s))
    s.ellipse(211, 108, 3, 5, WHITE, None, rot=20)

def sparkles(s):
    s.comment('prize sparkles')
    for (x, y, r) in ((26, 40, 15), (232, 76, 11), (232, 214, 13), (22, 196, 9)):
        s.path(star(x, y, r, r * 0.32, 4), '#fff2a8', '#e0a012', 3)

def flame(s, x, yb, w, h, lean=0.0):
    def shape(x, yb, w, h, lean):
        return ('M%s %sC%s %s %s %s %s %sC%s %s %s %s %s %sC%s %s %s %s %s %sZ' % (
            n(x - w / 2), n(yb),
            n(x - w / 2), n(yb - h * 0.45), n(x - w * 0.12 + lean * 0.5), n(yb - h * 0.6), n(x + lean), n(yb - h),
            n(x + w * 0.22 + lean * 0.3), n(yb - h * 0.62), n(x + w / 2), n(yb - h * 0.42), n(x + w / 2), n(yb),
            n(x + w / 2), n(yb + w * 0.42), n(x - w / 2), n(yb + w * 0.42), n(x - w / 2), n(yb)))
    g = s.lin(0, yb + w * 0.3, 0, yb - h, [(0, '#ff4a1c'), (0.55, '#ff7a1e'), (1, '#ffb52a')])
    s.path(shape(x, yb, w, h, lean), g, '#7a1e0c', 4.5 * k(s))
    g2 = s.lin(0, yb + w * 0.2, 0, yb - h * 0.6, [(0, '#ffd23a'), (1, '#fff6b0')])
    s.path(shape(x + lean * 0.1, yb + 2, w * 0.52, h * 0.58, lean * 0.5), g2, None)

def fire_fx(s, top=92, rabbit=False):
    s.comment('flames and smoke')
    s.path(bumpy(50, 40, 24, 16, 6, 0.62), '#6e6662', None, fill_opacity=0.5)
    s.path(bumpy(212, 34, 20, 13, 6, 0.62), '#6e6662', None, fill_opacity=0.45)
    flame(s, 52, 166, 28, 40, -5)
    flame(s, 206, 160, 30, 42, 5)
    if rabbit:
        flame(s, 86, 40, 34, 44, -6)
        flame(s, 170, 40, 36, 46, 6)
        flame(s, 128, 96, 62, 70, 2)
    else:
        flame(s, 82, top + 14, 48, 62, -9)
        flame(s, 176, top + 14, 52, 66, 9)
        flame(s, 128, top, 74, 88, 2)
    for (x, y, r) in ((98, 180, 4), (170, 196, 3.5), (150, 112, 3), (70, 140, 3)):
        s.circle(x, y, r, '#ff9a2e', None, fill_opacity=0.9)

def crown(s, cx, by, w=64, h=42, rot=0):
    x0, x1 = cx - w / 2, cx + w / 2
    s.gopen(transform='rotate(%s %s %s)' % (n(rot), n(cx), n(by))) if rot else s.gopen()
    d = P((x0 + 4, by), (x0, by - h * 0.85), (x0 + w * 0.28, by - h * 0.45), (cx, by - h),
          (x1 - w * 0.28, by - h * 0.45), (x1, by - h * 0.85), (x1 - 4, by))
    s.path(d, s.tone(GOLD, GOLD_S, (x0, by - h, w, h), '#fff3a0'), OUT)
    s.rect(x0 + 3, by - 10, w - 6, 12, s.tone(GOLD, GOLD_S, (x0, by - 10, w, 12), '#fff3a0'), OUT, rx=4)
    for (x, y, c) in ((x0, by - h * 0.85, '#ff4d6d'), (cx, by - h, '#4dc3ff'), (x1, by - h * 0.85, '#ff4d6d')):
        s.circle(x, y, 5.5, c, OUT, 3 * k(s))
    s.circle(cx, by - 4, 4.5, '#4dd88a', None)
    s.gclose()

def rosette(s, x, y, col, col_s):
    s.comment('prize rosette')
    s.path(P((x - 6, y), (x - 22, y + 40), (x - 12, y + 35), (x - 4, y + 44), (x + 4, y + 4)), s.tone(col, col_s, (x - 22, y, 26, 44)), OUT)
    s.path(P((x + 6, y), (x + 22, y + 40), (x + 12, y + 35), (x + 4, y + 44), (x - 4, y + 4)), s.tone(col, col_s, (x - 4, y, 26, 44)), OUT)
    s.path(bumpy(x, y, 21, 21, 11, 0.62), s.tone(col, col_s, (x - 24, y - 24, 48, 48)), OUT)
    s.circle(x, y, 11, s.tone(GOLD, GOLD_S, (x - 11, y - 11, 22, 22), '#fff3a0'), OUT, 4 * k(s))
    s.path(star(x, y, 6, 2.8), '#fff6c0', None)

def bell(s, cx, cy, collar=None):
    if collar:
        s.path(collar, None, OUT, 16 * k(s))
        s.path(collar, None, '#e23b4a', 8 * k(s))
    d = 'M%s %sQ%s %s %s %sQ%s %s %s %sL%s %sL%s %sZ' % (
        n(cx - 16), n(cy + 18), n(cx - 16), n(cy - 12), n(cx), n(cy - 12), n(cx + 16), n(cy - 12),
        n(cx + 16), n(cy + 18), n(cx + 21), n(cy + 24), n(cx - 21), n(cy + 24))
    s.circle(cx, cy + 26, 5.5, '#b36b0e', OUT, 3.5 * k(s))
    s.path(d, s.tone(GOLD, GOLD_S, (cx - 21, cy - 12, 42, 36), '#fff3a0'), OUT)
    s.circle(cx, cy - 14, 4, GOLD, OUT, 3.5 * k(s))
    s.path('M%s %sQ%s %s %s %s' % (n(cx - 8), n(cy + 8), n(cx - 8), n(cy - 4), n(cx - 2), n(cy - 6)), None, '#fff6c0', 3.5 * k(s))

# ---------------------------------------------------------------- chicken
def chicken(s, st, mood, c):
    if st == 1:
        return chick(s, mood, c)
    s.comment('legs and feet')
    for x in (108, 148):
        s.line(x, 198, x, 224, OUT, 14 * k(s))
        s.line(x, 198, x, 224, c['feet'], 6 * k(s))
        y = 229
        s.path('M%s %sQ%s %s %s %sQ%s %s %s %sQ%s %s %s %sQ%s %s %s %sQ%s %s %s %sZ' % tuple(map(n, (
            x - 19, y + 4, x - 16, y - 9, x, y - 9, x + 16, y - 9, x + 19, y + 4, x + 10, y + 1, x + 6, y + 7,
            x, y + 1, x - 6, y + 7, x - 10, y + 1, x - 19, y + 4))), s.tone(c['feet'], c['feetS'], (x - 19, y - 9, 38, 16)), OUT)
    s.comment('tail feathers')
    for (x, y, rx, ry, r) in ((204, 100, 12, 27, 32), (214, 118, 11, 24, 62)):
        s.blob(x, y, rx, ry, c['body'], c['bodyS'], r)
    s.comment('comb')
    for (x, y, r) in ((104, 66, 15), (151, 62, 16), (127, 54, 19)):
        s.circle(x, y, r, s.tone(c['comb'], c['combS'], (x - r, y - r, 2 * r, 2 * r)))
    s.comment('body')
    s.blob(128, 146, 84, 80, c['body'], c['bodyS'])
    s.comment('wings')
    s.blob(50, 164, 19, 34, c['body'], c['bodyS'], 18)
    s.blob(206, 164, 19, 34, c['body'], c['bodyS'], -18)
    s.comment('face')
    eyes(s, (96, 160), 122, 1.0, mood)
    blush(s, ((76, 150), (180, 150)), mood)
    wat = s.tone(c['comb'], c['combS'], (114, 168, 24, 28))
    if mood == 'normal':
        s.path('M123 168Q113 188 123 193Q134 196 134 170Z', wat)
        s.path('M110 146Q128 136 146 146L131 170Q128 174 125 170Z', s.tone(c['beak'], c['beakS'], (110, 136, 36, 38)))
    else:
        s.path('M123 176Q113 196 123 201Q134 204 134 178Z', wat)
        s.ellipse(128, 157, 14, 11, MOUTH, OUT, 5 * k(s))
        s.path('M110 141Q128 131 146 141L128 156Z', s.tone(c['beak'], c['beakS'], (110, 131, 36, 25)))
        s.path('M115 163Q128 159 141 163L128 178Z', s.tone(c['beak'], c['beakS'], (115, 159, 26, 19)))
    if st == 3:
        crown(s, 154, 44, 50, 34, 16)

def chick(s, mood, c):
    s.comment('tuft')
    s.path('M126 64Q110 46 120 36Q132 46 128 64Z', s.tone(c['body'], c['bodyS'], (110, 36, 22, 28)))
    s.path('M130 64Q140 42 154 46Q150 60 130 64Z', s.tone(c['body'], c['bodyS'], (130, 42, 24, 22)))
    s.comment('body')
    s.blob(128, 142, 80, 80, c['body'], c['bodyS'])
    s.blob(52, 150, 14, 24, c['body'], c['bodyS'], 28)
    s.blob(204, 150, 14, 24, c['body'], c['bodyS'], -28)
    eyes(s, (98, 158), 120, 1.3, mood)
    blush(s, ((74, 148), (182, 148)), mood)
    if mood == 'normal':
        s.path('M116 144Q128 138 140 144L129 160Q128 161 127 160Z', s.tone(c['beak'], c['beakS'], (116, 138, 24, 23)))
    else:
        s.ellipse(128, 152, 10, 8, MOUTH, OUT, 4.5 * k(s))
        s.path('M116 140Q128 134 140 140L128 150Z', s.tone(c['beak'], c['beakS'], (116, 134, 24, 16)))
        s.path('M119 156L137 156L128 165Z', s.tone(c['beak'], c['beakS'], (119, 156, 18, 9)))
    s.comment('egg shell')
    s.path('M40 170L60 184L80 164L100 186L120 164L140 186L160 164L180 186L200 164L218 178C222 226 186 242 128 242C70 242 34 226 40 170Z',
           s.tone(c['shell'], c['shellS'], (36, 164, 186, 78)))
    for (x, y, r) in ((82, 212, 5), (168, 206, 4), (130, 226, 3.5), (190, 224, 3)):
        s.circle(x, y, r, c['shellS'], None)

# ---------------------------------------------------------------- duck
def webbed(s, x, y, c):
    s.path('M%s %sL%s %sL%s %sL%s %sQ%s %s %s %sQ%s %s %s %sQ%s %s %s %sZ' % tuple(map(n, (
        x - 21, y + 6, x - 5, y - 9, x + 5, y - 9, x + 21, y + 6, x + 12, y + 2, x + 7, y + 9, x, y + 3,
        x - 7, y + 9, x - 12, y + 2, x - 21, y + 6))), s.tone(c['feet'], c['feetS'], (x - 21, y - 9, 42, 18)))

def duck(s, st, mood, c):
    if st == 1:
        return duckling(s, mood, c)
    webbed(s, 104, 227, c)
    webbed(s, 152, 227, c)
    s.comment('body')
    s.ellipse(128, 146, 84, 80, s.tone(c['body'], c['bodyS'], (44, 66, 168, 160)), None)
    s.ellipse(128, 197, 48, 25, s.tone(c['chest'], c['chestS'], (80, 172, 96, 50)), None)
    w = 84 * math.sqrt(1 - (14 / 80.0) ** 2)
    s.comment('green head')
    s.path('M%s 160A84 80 0 1 1 %s 160Q128 182 %s 160Z' % (n(128 - w), n(128 + w), n(128 - w)),
           s.tone(c['head'], c['headS'], (44, 66, 168, 100)), None)
    s.path('M%s 161Q128 184 %s 161' % (n(130 - w), n(126 + w)), None, c['ring'], 9)
    s.ellipse(128, 146, 84, 80, None, OUT)
    s.path('M124 68C116 50 138 42 144 54C148 64 136 68 134 60', None, OUT, 5.5 * k(s))
    s.blob(50, 176, 18, 32, c['wing'], c['wingS'], 16)
    s.blob(206, 176, 18, 32, c['wing'], c['wingS'], -16)
    eyes(s, (98, 158), 114, 1.0, mood)
    bill = s.tone(c['bill'], c['billS'], (90, 128, 76, 42))
    if mood == 'normal':
        s.path('M96 140Q128 128 160 140Q172 150 162 160Q128 170 94 160Q84 150 96 140Z', bill)
        s.path('M100 153Q128 161 156 153', None, c['billS'], 3.5)
        s.ellipse(118, 142, 3, 2.2, OUT, None)
        s.ellipse(138, 142, 3, 2.2, OUT, None)
    else:
        s.ellipse(128, 156, 24, 14, MOUTH, OUT, 5 * k(s))
        s.ellipse(128, 162, 12, 5, TONGUE, None)
        s.path('M96 136Q128 124 160 136Q170 144 160 150Q128 156 96 150Q86 144 96 136Z', bill)
        s.ellipse(118, 138, 3, 2.2, OUT, None)
        s.ellipse(138, 138, 3, 2.2, OUT, None)
        s.path('M102 164Q128 158 154 164Q160 172 150 176Q128 180 106 176Q96 172 102 164Z', bill)
    if st == 3:
        rosette(s, 82, 194, '#3f86f0', '#2a5fc0')

def split_cubic(p, t):
    """Both halves of the cubic p (four points) cut at t."""
    def lerp(a, b):
        return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)
    a, b, c = lerp(p[0], p[1]), lerp(p[1], p[2]), lerp(p[2], p[3])
    d, e = lerp(a, b), lerp(b, c)
    f = lerp(d, e)
    return (p[0], a, d, f), (f, e, c, p[3])

def cubics(start, segs):
    d = 'M%s %s' % (n(start[0]), n(start[1]))
    for seg in segs:
        d += 'C' + ' '.join('%s %s' % (n(x), n(y)) for x, y in seg[1:])
    return d

# A pear, not a ball: a round head on a wider body, so the duckling does not read as the chick.
PEAR = [((128, 228), (80, 228), (40, 218), (40, 186)),
        ((40, 186), (40, 158), (76, 152), (72, 126)),
        ((72, 126), (62, 88), (80, 48), (128, 48)),
        ((128, 48), (176, 48), (194, 88), (184, 126)),
        ((184, 126), (180, 152), (216, 158), (216, 186)),
        ((216, 186), (216, 218), (176, 228), (128, 228))]

def duckling(s, mood, c):
    s.comment('pond puddle')
    s.ellipse(128, 238, 106, 16, s.tone(c['water'], c['waterS'], (22, 222, 212, 32)), OUT, 4.5 * k(s))
    s.path('M52 240Q68 234 84 238', None, WHITE, 4)
    s.path('M180 242Q194 238 206 241', None, WHITE, 4)
    s.comment('tail')
    s.path('M196 170Q226 150 232 126Q214 134 190 150Z', s.tone(c['cap'], c['capS'], (190, 126, 42, 44)))
    s.comment('webbed feet')
    for (x, r) in ((96, -16), (160, 16)):
        s.gopen(transform='rotate(%s %s 234)' % (r, x))
        webbed(s, x, 234, c)
        s.gclose()
    s.comment('body')
    body = cubics(PEAR[0][0], PEAR) + 'Z'
    s.path(body, s.tone(c['body'], c['bodyS'], (40, 54, 176, 174)), None)
    s.ellipse(128, 194, 50, 28, c['belly'], None, fill_opacity=0.9)
    s.comment('olive cap, the mallard green to come')
    t = 0.55
    left = split_cubic(PEAR[2], t)[1]
    right = split_cubic(PEAR[3], 1 - t)[0]
    y = left[0][1]
    cap = cubics(left[0], (left, right))
    cap += 'Q166 %s 152 %sQ140 %s 128 %sQ116 %s 104 %sQ90 %s %s %sZ' % (
        n(y + 14), n(y + 6), n(y + 16), n(y + 8), n(y + 16), n(y + 6), n(y + 14), n(left[0][0]), n(y))
    s.path(cap, s.tone(c['cap'], c['capS'], (70, 48, 116, y - 30)), None)
    s.path(body, None, OUT)
    for d in ('M122 50Q112 34 120 24', 'M130 49Q134 30 146 28'):
        s.path(d, None, OUT, 6)
    s.comment('wings')
    s.blob(52, 184, 14, 26, c['body'], c['bodyS'], 30)
    s.blob(204, 184, 14, 26, c['body'], c['bodyS'], -30)
    eyes(s, (100, 156), 104, 1.2, mood)
    blush(s, ((80, 122), (176, 122)), mood)
    s.comment('broad flat bill')
    bill = s.tone(c['bill'], c['billS'], (70, 118, 116, 36))
    if mood == 'normal':
        s.path('M92 126Q128 118 164 126Q188 128 188 140Q186 154 164 152Q128 158 92 152Q70 154 68 140Q68 128 92 126Z', bill)
        s.path('M80 144Q128 150 176 144', None, c['billS'], 3.5)
        s.ellipse(118, 130, 3, 2.2, OUT, None)
        s.ellipse(138, 130, 3, 2.2, OUT, None)
    else:
        s.ellipse(128, 146, 26, 14, MOUTH, OUT, 4.5 * k(s))
        s.ellipse(128, 152, 13, 5, TONGUE, None)
        s.path('M92 122Q128 114 164 122Q188 124 188 134Q186 144 164 142Q128 146 92 142Q70 144 68 134Q68 124 92 122Z', bill)
        s.ellipse(118, 126, 3, 2.2, OUT, None)
        s.ellipse(138, 126, 3, 2.2, OUT, None)
        s.path('M98 156Q128 150 158 156Q172 160 164 168Q128 174 92 168Q84 160 98 156Z', bill)

# ---------------------------------------------------------------- rabbit
def rabbit(s, st, mood, c):
    baby = st == 1
    s.comment('ears')
    if baby:
        ears = ((100, 66, 17, 38, -16), (164, 72, 16, 36, 34))
    else:
        ears = ((98, 56, 19, 46, -14), (158, 56, 19, 46, 14))
    for (x, y, rx, ry, r) in ears:
        s.blob(x, y, rx, ry, c['body'], c['bodyS'], r)
        a = math.radians(r)
        s.ellipse(x - 4 * math.sin(a), y + 4 * math.cos(a), rx * 0.48, ry * 0.72, c['earIn'], None, rot=r)
    s.comment('feet')
    for x in (96, 160):
        s.blob(x, 226, 22, 12, c['belly'], c['bellyS'])
        s.ellipse(x, 227, 7, 5, c['earIn'], None)
    s.comment('body')
    cy = 146 if baby else 150
    s.ellipse(128, cy, 82, 78 if baby else 76, s.tone(c['body'], c['bodyS'], (46, 70, 164, 156)), None)
    s.ellipse(128, 204, 44, 19, c['belly'], None)
    s.ellipse(128, cy, 82, 78 if baby else 76, None, OUT)
    ey = 126 if baby else 128
    eyes(s, (96, 160), ey, 1.3 if baby else 1.0, mood)
    blush(s, ((76, 154), (180, 154)), mood)
    s.comment('muzzle')
    for sx in (-1, 1):
        for dy in (0, 7):
            s.line(128 + sx * 26, 162 + dy, 128 + sx * 50, 156 + dy * 1.6, OUT, 3.2 * k(s))
    if mood == 'normal':
        if not baby:
            s.rect(121, 170, 14, 14, WHITE, OUT, 4 * k(s), rx=3)
            s.line(128, 172, 128, 183, OUT, 2.5 * k(s))
    else:
        open_mouth(s, 128, 168, 14, 22)
        if not baby:
            s.rect(121, 168, 14, 9, WHITE, OUT, 3.5 * k(s), rx=2)
    for x in (116, 140):
        s.blob(x, 164, 16, 12, c['belly'], c['bellyS'], 0, OUT, 4 * k(s))
    s.path('M119 150Q128 145 137 150Q135 158 128 160Q121 158 119 150Z', c['nose'], OUT, 3.5 * k(s))
    if st == 3:
        rosette(s, 80, 196, '#f04a5a', '#c22e40')

# ---------------------------------------------------------------- sheep
def sheep(s, st, mood, c):
    baby = st == 1
    s.comment('legs')
    for x in (98, 140):
        s.rect(x, 200, 18, 36, s.tone(c['face'], c['faceS'], (x, 200, 18, 36)), OUT, rx=8)
        s.path('M%s 226L%s 226' % (n(x + 1), n(x + 17)), None, OUT, 3 * k(s))
    s.comment('wool')
    if baby:
        wool = bumpy(128, 146, 82, 76, 10, 0.6)
    else:
        wool = bumpy(128, 146, 86, 80, 14, 0.6)
    s.path(wool, s.tone(c['wool'], c['woolS'], (40, 60, 176, 172)))
    for (x, y, a) in ((74, 186, 1), (184, 182, -1), (72, 108, 1), (186, 110, -1), (98, 214, 1), (160, 214, -1)):
        s.path('M%s %sQ%s %s %s %s' % (n(x - 9), n(y + 4), n(x), n(y - 9), n(x + 9), n(y + 4)), None, c['woolS'], 4)
    s.comment('ears')
    ear = 24 if not baby else 22
    for (x, r) in ((80, -25 if not baby else 30), (176, 25 if not baby else -30)):
        s.blob(x, 130, ear, 11, c['face'], c['faceS'], r)
        s.ellipse(x, 131, ear * 0.55, 5, c['earIn'], None, rot=r)
    s.comment('face')
    fr = (42, 50) if not baby else (44, 48)
    s.blob(128, 152, fr[0], fr[1], c['face'], c['faceS'])
    s.path(bumpy(128, 106, 38, 20, 7, 0.62, 200), s.tone(c['wool'], c['woolS'], (90, 86, 76, 40)))
    eyes(s, (110, 146), 144, 1.05 if baby else 0.88, mood, (0, 1))
    s.ellipse(128, 182, 22, 14, s.tone(c['muzzle'], c['face'], (106, 168, 44, 28)), None)
    s.path('M121 175Q128 171 135 175Q131 181 128 182Q125 181 121 175Z', c['nose'], None)
    if mood == 'normal':
        smile(s, 128, 186, 7)
    else:
        open_mouth(s, 128, 184, 10, 14)
    blush(s, ((96, 168), (160, 168)), mood)
    if st == 3:
        bell(s, 128, 214, 'M94 196Q128 216 162 196')

# ---------------------------------------------------------------- pig
def pig(s, st, mood, c):
    baby = st == 1
    s.comment('ears')
    if baby:
        le, li = 'M74 106Q66 76 72 60Q92 68 110 88Z', 'M80 98Q76 80 78 70Q90 76 100 88Z'
    else:
        le, li = 'M70 104Q60 70 66 48Q92 56 112 82Z', 'M77 94Q71 72 74 60Q90 66 101 82Z'
    for d, di, mir in ((le, li, False), (le, li, True)):
        if mir:
            d = mirror(d)
            di = mirror(di)
        s.path(d, s.tone(c['body'], c['bodyS'], (60, 48, 136, 60)))
        s.path(di, c['earIn'], None)
    s.comment('tail and hooves')
    s.path('M208 172C226 160 234 178 222 182C212 186 212 172 222 172', None, OUT, 10 * k(s))
    s.path('M208 172C226 160 234 178 222 182C212 186 212 172 222 172', None, c['body'], 4.5 * k(s))
    for x in (102, 154):
        s.blob(x, 224, 19, 12, c['hoof'], darken(c['hoof'], 0.2))
        s.line(x, 218, x, 234, OUT, 3 * k(s))
    s.comment('body')
    s.blob(128, 148, 86, 78, c['body'], c['bodyS'])
    eyes(s, (94, 162), 120, 1.3 if baby else 1.0, mood)
    blush(s, ((72, 152), (184, 152)), mood)
    sw, sh = (26, 19) if baby else (32, 22)
    s.blob(128, 160, sw, sh, c['snout'], c['snoutS'])
    for x in (128 - sw * 0.33, 128 + sw * 0.33):
        s.ellipse(x, 161, 4.5, 7.5, c['nostril'], None)
    if mood == 'normal':
        smile(s, 128, 190, 10)
    else:
        open_mouth(s, 128, 188, 14, 18)
    if st == 3:
        crown(s, 128, 80, 64, 42)

def mirror(d):
    import re
    toks = re.findall(r'[A-Za-z]|-?\d+\.?\d*', d)
    out, i, isx = [], 0, True
    for t in toks:
        if t.isalpha():
            out.append(t)
            isx = True
            continue
        v = float(t)
        if isx:
            v = 256 - v
        out.append(n(v))
        isx = not isx
    res = ''
    for t in out:
        if t.isalpha():
            res += t
        else:
            res += (t if res[-1:].isalpha() else ' ' + t)
    return res

# ---------------------------------------------------------------- cow
def cow(s, st, mood, c):
    baby = st == 1
    s.comment('horns')
    if baby:
        for d in ('M98 84Q90 66 100 62Q108 70 112 78Z',):
            s.path(d, s.tone(c['horn'], c['hornS'], (90, 60, 24, 26)))
            s.path(mirror(d), s.tone(c['horn'], c['hornS'], (142, 60, 24, 26)))
    else:
        d = 'M94 90Q62 82 62 46Q78 64 110 76Z'
        s.path(d, s.tone(c['horn'], c['hornS'], (60, 44, 52, 48)))
        s.path(mirror(d), s.tone(c['horn'], c['hornS'], (144, 44, 52, 48)))
    s.comment('ears')
    for (x, r, col) in ((58, -22, c['body']), (198, 22, c['patch'])):
        s.blob(x, 120, 27, 13, col, darken(col, 0.12) if col == c['patch'] else c['bodyS'], r)
        s.ellipse(x, 121, 15, 6, c['earIn'], None, rot=r)
    s.comment('hooves')
    for x in (100, 156):
        s.blob(x, 225, 20, 12, c['hoof'], darken(c['hoof'], 0.25))
        s.line(x, 219, x, 235, '#7a6a64', 3 * k(s))
    s.comment('body with patches')
    s.ellipse(128, 148, 86, 80, s.tone(c['body'], c['bodyS'], (42, 68, 172, 160)), None)
    pt = s.tone(c['patch'], darken(c['patch'], 0.25), (60, 84, 140, 120), lighten(c['patch'], 0.15))
    s.path('M70 100Q78 84 98 90Q118 92 116 112Q120 132 100 136Q80 142 72 126Q62 114 70 100Z', pt, None)
    if not baby:
        s.path('M168 176Q178 160 194 168Q198 182 194 194Q184 204 172 198Q160 188 168 176Z', pt, None)
    s.ellipse(64, 170, 10, 14, pt, None)
    s.ellipse(172, 94, 12, 8, pt, None, rot=-20)
    s.ellipse(128, 148, 86, 80, None, OUT)
    s.path('M112 78Q108 60 122 64Q126 52 138 62Q150 60 146 78Z', s.tone(c['patch'], darken(c['patch'], 0.25), (108, 52, 42, 28), lighten(c['patch'], 0.2)))
    eyes(s, (96, 160), 122, 1.3 if baby else 1.0, mood, (0,))
    s.comment('muzzle')
    mw, mh = (44, 28) if baby else (52, 32)
    s.blob(128, 178, mw, mh, c['muzzle'], c['muzzleS'])
    for x in (128 - mw * 0.38, 128 + mw * 0.38):
        s.ellipse(x, 172, 5.5, 7.5, c['nostril'], None)
    if mood == 'normal':
        smile(s, 128, 190, 10)
    else:
        open_mouth(s, 128, 184, 14, 18)
    blush(s, ((70, 150), (188, 150)), mood)
    if st == 3:
        bell(s, 128, 214, 'M66 190Q128 226 190 190')

# ---------------------------------------------------------------- palettes
PAL = {
    'chicken': {2: dict(body='#fffaf0', bodyS='#e7d6bf', comb='#f0403f', combS='#c4262e', beak='#ffbf2e',
                        beakS='#f08c16', feet='#ffa726', feetS='#e07f12'),
                1: dict(body='#ffd84a', bodyS='#f1ad1c', beak='#ff9f2a', beakS='#e07812', shell='#fffaf0',
                        shellS='#e6d6bc', comb='#f0403f', combS='#c4262e')},
    'duck': {2: dict(body='#f4ede0', bodyS='#d6c8b0', head='#2fae68', headS='#1d7f4a', ring='#ffffff', chest='#c77a4a',
                     chestS='#a55a32', bill='#ffc02e', billS='#ec8f12', wing='#c9b89e', wingS='#a8937a',
                     feet='#ff9a2a', feetS='#e07412'),
             1: dict(body='#ffe85e', bodyS='#f4bf2a', belly='#fff6b4', bill='#ff9f2e', billS='#e57612',
                     feet='#ff9a2a', feetS='#e07412', cap='#8aae3c', capS='#5e8a2c', water='#a8e2ff',
                     waterS='#62b6ea')},
    'rabbit': {2: dict(body='#dcb48c', bodyS='#b98b62', belly='#fff4e4', bellyS='#ecd5b8', earIn='#ffa9ba',
                       nose='#ff6f8e'),
               1: dict(body='#efd2b0', bodyS='#d2ad86', belly='#fff8ee', bellyS='#f0dcc4', earIn='#ffb5c4',
                       nose='#ff7f9a')},
    'sheep': {2: dict(wool='#fdf8ec', woolS='#e0d2b6', face='#5e4a44', faceS='#43332e', muzzle='#7c6760',
                      nose='#e58a94', earIn='#f3a0a8'),
              1: dict(wool='#ffffff', woolS='#e6dccb', face='#8c7670', faceS='#6c5852', muzzle='#a8928a',
                      nose='#f39aa4', earIn='#ffb2ba')},
    'pig': {2: dict(body='#ffb4c6', bodyS='#ef8aa4', snout='#ff9bb5', snoutS='#e87896', nostril='#9a3656',
                    earIn='#e8799a', hoof='#b86a78'),
            1: dict(body='#ffcad6', bodyS='#f5a2b8', snout='#ffb0c4', snoutS='#ef8eaa', nostril='#a8486a',
                    earIn='#f08aa6', hoof='#c88090')},
    'cow': {2: dict(body='#fffdf8', bodyS='#e2dbcf', patch='#3d3633', muzzle='#ffc0b8', muzzleS='#ee9a92',
                    nostril='#8e3f46', horn='#fff0c8', hornS='#d9bf82', earIn='#ffaaa6', hoof='#4a403c'),
            1: dict(body='#fffdf8', bodyS='#e8e1d6', patch='#4a4240', muzzle='#ffcac4', muzzleS='#f2a8a0',
                    nostril='#9a4a52', horn='#fff0c8', hornS='#d9bf82', earIn='#ffb4b0', hoof='#5a504c')},
}
DRAW = dict(chicken=chicken, duck=duck, rabbit=rabbit, sheep=sheep, pig=pig, cow=cow)
KINDS = ['chicken', 'duck', 'rabbit', 'sheep', 'pig', 'cow']
SCALE = {1: 0.8, 2: 0.9, 3: 1.0}

def char_palette(p):
    return {key: mix(v, '#2b2320', 0.72) for key, v in p.items()}

def make(kind, st, mood):
    title = 'Pellorin %s, %s, %s' % (kind, {1: 'young', 2: 'grown', 3: 'prize'}[st], mood)
    s = Svg(256, 256, title)
    s.prefix = '%s%d%s' % (kind[:2], st, mood[0])
    sc = SCALE[st]
    s.sw = 6.0 / sc
    pal = PAL[kind][1 if st == 1 else 2]
    if mood == 'burning':
        pal = char_palette(pal)
    if st == 3:
        sparkles(s)
    s.gopen(transform='translate(128 140) scale(%s) translate(-128 -140)' % n(sc) if sc != 1 else None)
    DRAW[kind](s, st, mood, pal)
    if mood == 'attacked':
        hit_fx(s)
    if mood == 'burning':
        fire_fx(s, 92, kind == 'rabbit')
    s.gclose()
    return s

