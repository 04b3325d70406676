# Draws the opening story (sprites/story/): called by make_all.py.
# Four storybook pictures, each in its own wooden frame, told in the game's look: the sunny farm, the
# delivery truck loaded with the animals, the animals jumping off and running across the fields, and
# the player's finger swiping them back into the truck bed. Plus the screen's backdrop and the board
# the captions slide over. No text in the pictures: the captions are UI texts.
#
#   story_1.svg .. story_4.svg   960 x 1000, frame 28 wide (the scene inside x 28-932, y 28-972)
#   backdrop.svg                 1080 x 1920, opaque
#   caption_board.svg            960 x 340, cream paper inside x 40-920, y 44-296 for two lines of text
import math
import os
import random

from svg import Svg, OUT, lighten, darken, P, n, star, bumpy
from svgkit import WOOD, WOOD_DARK, WOOD_LIGHT, CREAM, CREAM_DARK, GREEN, GREEN_DARK, GOLD, GOLD_DARK
import animals
import trucks
from farm import cloud, tree, flower, tuft

W, H = 960, 1000
FRAME = 28
# The scene's fills stay inside this margin, so nothing shows outside the frame's rounded corners
# (nanosvg has no clip paths); the frame's wood covers the rest of the overflow.
L, R, T, B = 20, W - 20, 20, H - 20
SKIN = '#ffe0c4'
SKIN_DARK = '#e8a884'


# ---------------------------------------------------------------- shared bits

def embed(dst, src, x, y, scale, rot=0, flip=False, anchor=None):
    # Draws another picture into dst: src's anchor (default its centre) lands on (x, y).
    ax, ay = anchor or (src.w / 2.0, src.h / 2.0)
    for d in src.defs:
        if d not in dst.defs:
            dst.defs.append(d)
    sx = -scale if flip else scale
    dst.gopen(transform='translate(%s %s) rotate(%s) scale(%s %s) translate(%s %s)' % (
        n(x), n(y), n(rot), n(sx), n(scale), n(-ax), n(-ay)))
    dst.body.extend(src.body)
    dst.gclose()


def animal(dst, kind, x, y, scale, mood='normal', stage=2, rot=0, flip=False):
    # One of the game's animals standing with its feet about at (x, y).
    embed(dst, animals.make(kind, stage, mood), x, y, scale, rot, flip, anchor=(128, 232))


def truck(dst, x, y, scale, rot=0):
    # The red delivery truck (skin 0) with its wheels on the ground at (x, y); x is the truck's middle.
    t = trucks.pickup(0, '#ec4a3f', '#b8302e', '#f4f4f0', '#c8c8c0', '#d23a34', {})
    embed(dst, t, x, y, scale, rot, anchor=(256, 370))


def rrect_d(x, y, w, h, r):
    return ('M%s %sH%sQ%s %s %s %sV%sQ%s %s %s %sH%sQ%s %s %s %sV%sQ%s %s %s %sZ' % (
        n(x + r), n(y), n(x + w - r), n(x + w), n(y), n(x + w), n(y + r), n(y + h - r), n(x + w), n(y + h),
        n(x + w - r), n(y + h), n(x + r), n(x), n(y + h), n(x), n(y + h - r), n(y + r), n(x), n(y), n(x + r), n(y)))


def frame(s):
    # The storybook frame: a wooden border ring that also hides whatever of the scene runs past it.
    ring = rrect_d(2, 2, W - 4, H - 4, 60) + rrect_d(FRAME, FRAME, W - 2 * FRAME, H - 2 * FRAME, 36)
    s.path(ring, s.lin(0, 0, 0, H, [(0, WOOD_LIGHT), (0.5, WOOD), (1, WOOD_DARK)]), None, fill_rule='evenodd')
    s.path(rrect_d(2, 2, W - 4, H - 4, 60), None, OUT, 8)
    s.path(rrect_d(FRAME, FRAME, W - 2 * FRAME, H - 2 * FRAME, 36), None, OUT, 6)
    s.path(rrect_d(FRAME + 6, FRAME + 6, W - 2 * FRAME - 12, H - 2 * FRAME - 12, 32), None, '#ffffff', 4,
           opacity=0.35)
    s.line(70, 14, W - 70, 14, '#ffffff', 5, opacity=0.45)
    for (cx, cy) in ((16, 16), (W - 16, 16), (16, H - 16), (W - 16, H - 16)):
        s.circle(cx, cy, 7, '#6b4a2e', OUT, 3)


def sky(s, bottom, top='#3aa6ea', low='#d8f3ff'):
    s.rect(L, T, R - L, bottom + 40 - T, s.lin(0, 0, 0, bottom, [(0, top), (0.6, lighten(top, 0.4)), (1, low)]), None)


def sun(s, cx, cy, r, rays=True):
    s.circle(cx, cy, r * 3, s.rad(cx, cy, r * 3, [(0, '#fff8c8', 0.85), (0.4, '#fff3b0', 0.35),
                                                  (1, '#fff3b0', 0)]), None)
    if rays:
        for i in range(12):
            a = math.radians(i * 30 + 10)
            a1, a2 = a - 0.1, a + 0.1
            s.path(P((cx + r * 1.2 * math.cos(a1), cy + r * 1.2 * math.sin(a1)),
                     (cx + r * 2.6 * math.cos(a), cy + r * 2.6 * math.sin(a)),
                     (cx + r * 1.2 * math.cos(a2), cy + r * 1.2 * math.sin(a2))), '#fff6c0', None,
                   fill_opacity=0.45)
    s.circle(cx, cy, r, s.tone('#ffe04a', '#ffb52a', (cx - r, cy - r, 2 * r, 2 * r), '#fff6a8'), '#eb9a1c', 7)
    s.ellipse(cx - r * 0.36, cy - r * 0.38, r * 0.3, r * 0.17, '#ffffff', None, rot=-35, opacity=0.5)


def hills(s, y, far='#b8e39a', near='#92cf78'):
    s.path('M%s %sQ220 %s 460 %sQ700 %s %s %sL%s %sL%s %sZ' % (n(L), n(y + 20), n(y - 90), n(y), n(y + 70), n(R),
                                                             n(y - 60), n(R), n(y + 300), n(L), n(y + 300)),
           s.lin(0, y - 90, 0, y + 200, [(0, far), (1, near)]), '#6fae5c', 6)


def meadow(s, y, bottom=B):
    s.path('M%s %sQ480 %s %s %sL%s %sL%s %sZ' % (n(L), n(y), n(y - 40), n(R), n(y + 10), n(R), n(bottom), n(L),
                                                n(bottom)),
           s.lin(0, y - 40, 0, bottom, [(0, '#96dc66'), (0.4, '#84cf58'), (1, '#66b444')]), '#4e9a38', 6)


def road(s, y0, y1):
    # A dirt road running across the picture with two wheel tracks.
    s.path('M%s %sQ480 %s %s %sL%s %sQ480 %s %s %sZ' % (n(L), n(y0), n(y0 - 20), n(R), n(y0), n(R), n(y1),
                                                       n(y1 - 20), n(L), n(y1)),
           s.lin(0, y0, 0, y1, [(0, '#e8c48a'), (1, '#c99a5a')]), '#a8763e', 6)
    for k in (0.35, 0.7):
        yy = y0 + (y1 - y0) * k
        s.path('M%s %sQ480 %s %s %s' % (n(L), n(yy), n(yy - 20), n(R), n(yy)), None, '#b8864a', 5, opacity=0.5)


def fence(s, y, x0=L, x1=R, step=56):
    x = x0 + 10
    while x < x1:
        s.rect(x - 7, y - 52, 14, 60, s.lin(x - 7, 0, x + 7, 0, [(0, WOOD_LIGHT), (1, WOOD_DARK)]), OUT, 4, rx=4)
        x += step
    for dy in (-40, -18):
        s.line(x0, y + dy, x1, y + dy, OUT, 12)
        s.line(x0, y + dy, x1, y + dy, '#e0aa6a', 5)


def barn(s, bx, by, k=1.0):
    # The red barn of the farm screen, smaller: its front's middle at bx, the ground at by.
    def p(dx, dy):
        return (bx + dx * k, by + dy * k)
    s.ellipse(bx + 30 * k, by + 6 * k, 190 * k, 18 * k, '#000000', None, opacity=0.15)
    s.path(P(p(-140, 0), p(-140, -165), p(-100, -222), p(0, -262), p(100, -222), p(140, -165), p(140, 0)),
           s.tone('#e2493e', '#b8302e', (bx - 140 * k, by - 262 * k, 280 * k, 262 * k)), OUT, 7)
    for i in range(1, 6):
        x = bx - 140 * k + i * 280 * k / 6.0
        s.line(x, by - 6 * k, x, by - 158 * k, '#a82c28', 4, opacity=0.45)
    roof = 'M%s %sL%s %sL%s %sL%s %sL%s %s' % (n(bx - 160 * k), n(by - 160 * k), n(bx - 106 * k), n(by - 230 * k),
                                              n(bx), n(by - 276 * k), n(bx + 106 * k), n(by - 230 * k),
                                              n(bx + 160 * k), n(by - 160 * k))
    s.path(roof, None, OUT, 24 * k)
    s.path(roof, None, '#8e2a2a', 13 * k)
    s.path(roof, None, '#b8463c', 5 * k, opacity=0.8)
    s.rect(bx - 28 * k, by - 216 * k, 56 * k, 50 * k, '#fff6d8', OUT, 6)
    s.rect(bx - 21 * k, by - 209 * k, 42 * k, 36 * k, '#6b3a22', None)
    s.rect(bx - 70 * k, by - 128 * k, 140 * k, 128 * k, '#ffffff', OUT, 7)
    for dx in (-63, 3):
        s.rect(bx + dx * k, by - 121 * k, 60 * k, 121 * k, '#b8302e', None)
        s.path('M%s %sL%s %sM%s %sL%s %s' % (n(bx + dx * k), n(by - 121 * k), n(bx + (dx + 60) * k), n(by),
                                             n(bx + (dx + 60) * k), n(by - 121 * k), n(bx + dx * k), n(by)),
               None, '#ffffff', 8 * k)
    s.line(bx, by - 124 * k, bx, by, OUT, 5)
    sx0 = bx + 154 * k
    s.rect(sx0, by - 206 * k, 58 * k, 206 * k,
           s.lin(sx0, 0, sx0 + 58 * k, 0, [(0, '#eef2f6'), (0.5, '#cdd6e0'), (1, '#9aa8ba')]), OUT, 7)
    for i in range(1, 4):
        y = by - 206 * k + i * 50 * k
        s.line(sx0 + 3, y, sx0 + 58 * k - 3, y, '#8a98aa', 4)
    s.path('M%s %sQ%s %s %s %sQ%s %s %s %sZ' % (n(sx0 - 4), n(by - 204 * k), n(sx0 - 2), n(by - 248 * k),
                                              n(sx0 + 29 * k), n(by - 252 * k), n(sx0 + 60 * k), n(by - 248 * k),
                                              n(sx0 + 62 * k), n(by - 204 * k)),
           s.tone('#7a8ea6', '#566a82', (sx0, by - 252 * k, 62 * k, 48 * k)), OUT, 7)


def heart(s, cx, cy, r, col='#ff6f86'):
    d = 'M%s %sC%s %s %s %s %s %sC%s %s %s %s %s %sZ' % (
        n(cx), n(cy + r), n(cx - r * 1.6), n(cy - r * 0.2), n(cx - r * 0.7), n(cy - r * 1.4), n(cx), n(cy - r * 0.5),
        n(cx + r * 0.7), n(cy - r * 1.4), n(cx + r * 1.6), n(cy - r * 0.2), n(cx), n(cy + r))
    s.path(d, s.tone(col, darken(col, 0.2), (cx - r * 1.6, cy - r * 1.4, r * 3.2, r * 2.4)), OUT, 4)
    s.ellipse(cx - r * 0.6, cy - r * 0.6, r * 0.3, r * 0.18, '#ffffff', None, rot=-35, opacity=0.6)


def note(s, x, y, k=1.0):
    # A little music note: the farm is singing.
    s.ellipse(x, y, 12 * k, 9 * k, '#5a3a22', None, rot=-20)
    s.line(x + 10 * k, y - 2 * k, x + 10 * k, y - 42 * k, '#5a3a22', 5 * k)
    s.path('M%s %sQ%s %s %s %s' % (n(x + 10 * k), n(y - 42 * k), n(x + 26 * k), n(y - 36 * k), n(x + 24 * k),
                                    n(y - 20 * k)), None, '#5a3a22', 5 * k)


def sparkle(s, x, y, r, col='#fffbe0'):
    s.path(star(x, y, r, r * 0.32, 4), col, '#e0a012', 3)


def puff(s, x, y, r, seed):
    rnd = random.Random(seed)
    jit = [0.85 + 0.3 * rnd.random() for _ in range(7)]
    s.path(bumpy(x, y, r, r * 0.75, 7, 0.6, -90, jit), s.lin(0, y - r, 0, y + r, [(0, '#fff8ec'), (1, '#e6d2b4')]),
           '#b89a74', 4, opacity=0.9)


def speed_lines(s, x, y, length, count=3, gap=20, col='#ffffff'):
    for i in range(count):
        yy = y + (i - (count - 1) / 2.0) * gap
        s.line(x, yy, x - length * (1 - 0.2 * abs(i - 1)), yy, col, 7, opacity=0.8)


def shout(s, x, y, k=1.0):
    # A "!" in a little burst: something just went wrong.
    s.path(star(x, y, 44 * k, 30 * k, 10), s.tone('#fff27a', GOLD_DARK, (x - 44 * k, y - 44 * k, 88 * k, 88 * k)),
           OUT, 5)
    s.rect(x - 6 * k, y - 26 * k, 12 * k, 34 * k, '#e23b2e', OUT, 3, rx=5 * k)
    s.circle(x, y + 20 * k, 7 * k, '#e23b2e', OUT, 3)


def grass(s, y0, y1, count, seed, x0=40, x1=W - 40):
    rnd = random.Random(seed)
    for _ in range(count):
        tuft(s, rnd.uniform(x0, x1), rnd.uniform(y0, y1), 0.8 + 0.5 * rnd.random())


def flowers(s, y0, y1, count, seed, x0=50, x1=W - 50):
    rnd = random.Random(seed)
    cols = ['#ffffff', '#ff8fb0', '#ffe04a', '#8fc8ff', '#ff9a5a']
    for i in range(count):
        flower(s, rnd.uniform(x0, x1), rnd.uniform(y0, y1), cols[i % len(cols)], 8)


def finger(s, x, y, k=1.0, rot=0):
    # The player's hand, index finger up with its tip at (x, y); a white cuff at the wrist.
    s.gopen(transform='translate(%s %s) rotate(%s) scale(%s) translate(-70 -14)' % (n(x), n(y), n(rot), n(k)))
    s.path('M34 300 L30 250 L118 250 L122 300 Z', s.lin(0, 250, 0, 300, [(0, '#ffffff'), (1, '#d8e2ec')]), OUT, 6)
    body = ('M58 252 C40 252 28 238 28 220 V150 C28 138 44 134 50 146 V30 C50 8 90 8 90 30 V128 '
            'C92 116 114 116 114 130 V138 C116 126 136 126 136 140 V148 C138 136 158 138 158 152 V200 '
            'C158 232 140 252 116 252 Z')
    s.path(body, s.tone(SKIN, SKIN_DARK, (28, 8, 130, 244)), OUT, 6)
    s.path('M60 36 Q70 26 80 36', None, '#ffffff', 5, opacity=0.7)
    s.path('M90 150 Q100 160 112 150 M114 156 Q124 164 134 156', None, SKIN_DARK, 4)
    s.gclose()


def ripple(s, x, y):
    for r, op in ((26, 0.9), (46, 0.55), (68, 0.3)):
        s.circle(x, y, r, None, '#ffffff', 6, opacity=op)


# ---------------------------------------------------------------- the four pictures

def story_farm():
    s = Svg(W, H, 'Pellorin story 1: the sunny farm, its barn and its happy animals (960 x 1000, frame 28)')
    s.prefix = 'sa'
    sky(s, 520)
    sun(s, 770, 180, 74)
    cloud(s, 250, 150, 110, 44, 1)
    cloud(s, 540, 100, 80, 32, 2)
    hills(s, 500)
    for (x, y, k) in ((620, 520, 0.6), (700, 508, 0.5), (860, 470, 0.62)):
        tree(s, x, y, k, '#79bf5a', '#5ea046')
    meadow(s, 600)
    barn(s, 250, 610, 1.0)
    fence(s, 660, 520, R)
    grass(s, 690, 960, 22, 3)
    flowers(s, 700, 950, 12, 4)
    animal(s, 'cow', 760, 830, 0.95)
    animal(s, 'sheep', 520, 800, 0.72)
    animal(s, 'pig', 210, 900, 0.72)
    animal(s, 'chicken', 420, 940, 0.6)
    animal(s, 'chicken', 640, 955, 0.5, stage=1)
    animal(s, 'duck', 860, 955, 0.55)
    animal(s, 'rabbit', 90, 760, 0.5)
    heart(s, 540, 600, 18)
    heart(s, 800, 620, 22, '#ff8fb0')
    heart(s, 200, 720, 16)
    note(s, 380, 700)
    note(s, 640, 690, 0.8)
    frame(s)
    return s


def story_truck():
    s = Svg(W, H, 'Pellorin story 2: the delivery truck on the farm road, loaded with the animals '
                  '(960 x 1000, frame 28)')
    s.prefix = 'sb'
    sky(s, 500, '#56b4ee')
    sun(s, 160, 160, 60)
    cloud(s, 470, 130, 100, 40, 5)
    cloud(s, 780, 220, 90, 36, 6)
    hills(s, 470)
    s.comment('the town far away on the right, where the animals are going')
    for (x, w, h, col) in ((730, 50, 120, '#a8b8d8'), (786, 40, 160, '#98aacc'), (832, 56, 100, '#b0c0de'),
                           (890, 44, 140, '#a0b2d4')):
        s.rect(x, 520 - h, w, h, col, '#7a8cae', 4)
        for wy in range(int(520 - h + 16), 510, 28):
            s.rect(x + 10, wy, w - 20, 10, '#eef4ff', None, opacity=0.8)
    meadow(s, 520)
    barn(s, 110, 560, 0.55)
    s.comment('the signpost pointing to town')
    s.rect(852, 600, 16, 130, s.lin(852, 0, 868, 0, [(0, WOOD_LIGHT), (1, WOOD_DARK)]), OUT, 5)
    s.path(P((796, 590), (900, 590), (926, 618), (900, 646), (796, 646)),
           s.lin(0, 590, 0, 646, [(0, WOOD_LIGHT), (1, WOOD)]), OUT, 6)
    s.path(P((818, 607), (876, 607), (876, 599), (900, 618), (876, 637), (876, 629), (818, 629)), '#ffffff', OUT, 3)
    road(s, 740, B)
    grass(s, 620, 720, 12, 7)
    flowers(s, 630, 720, 8, 8)
    s.comment('the animals riding in the bed (behind the truck, so the bed hides their legs)')
    for (kind, x, y, k) in (('duck', 470, 640, 0.42), ('sheep', 545, 650, 0.5), ('cow', 700, 655, 0.54),
                            ('pig', 625, 640, 0.46)):
        animal(s, kind, x, y, k)
    animal(s, 'chicken', 760, 610, 0.38)
    truck(s, 420, 910, 1.24)
    s.comment('happy hearts and the exhaust puff')
    heart(s, 560, 470, 18)
    heart(s, 700, 450, 14, '#ff8fb0')
    note(s, 780, 520, 0.8)
    puff(s, 90, 870, 34, 1)
    puff(s, 56, 830, 22, 2)
    frame(s)
    return s


def story_escape():
    s = Svg(W, H, 'Pellorin story 3: a bump in the road, and the animals jump off the truck and run away '
                  'over the fields (960 x 1000, frame 28)')
    s.prefix = 'sc'
    sky(s, 480, '#4aaeea')
    cloud(s, 200, 130, 90, 36, 9)
    cloud(s, 700, 110, 120, 44, 10)
    hills(s, 440)
    meadow(s, 500)
    s.comment('animals running off over the far fields')
    animal(s, 'rabbit', 820, 560, 0.34)
    speed_lines(s, 760, 530, 60, gap=14)
    animal(s, 'sheep', 640, 600, 0.42)
    speed_lines(s, 580, 575, 70, gap=16)
    puff(s, 572, 600, 18, 3)
    animal(s, 'duck', 880, 640, 0.36, flip=True)
    road(s, 780, B)
    grass(s, 640, 760, 14, 11)
    s.comment('the stone that bounced the truck')
    s.path('M150 900Q160 850 210 846Q262 846 270 900Z', s.tone('#b8b8b0', '#7a7a74', (150, 846, 120, 54)), OUT, 6)
    truck(s, 330, 905, 1.08, rot=-8)
    puff(s, 130, 900, 40, 4)
    puff(s, 80, 860, 26, 5)
    s.comment('animals flying out of the bed and dashing off')
    animal(s, 'pig', 500, 560, 0.52, mood='attacked', rot=18)
    animal(s, 'chicken', 380, 500, 0.46, mood='attacked', rot=-22)
    animal(s, 'cow', 770, 890, 0.62)
    speed_lines(s, 690, 820, 90, gap=22)
    puff(s, 680, 890, 30, 6)
    animal(s, 'chicken', 620, 960, 0.42, stage=1)
    speed_lines(s, 570, 920, 60, gap=14)
    shout(s, 210, 520)
    for (x, y) in ((450, 420), (560, 470), (330, 420)):
        sparkle(s, x, y, 16, '#ffffff')
    frame(s)
    return s


def story_swipe():
    s = Svg(W, H, 'Pellorin story 4: the player\'s finger swipes an animal back into the truck bed '
                  '(960 x 1000, frame 28)')
    s.prefix = 'sd'
    sky(s, 520, '#3aa6ea')
    sun(s, 820, 150, 56, rays=False)
    cloud(s, 330, 140, 100, 40, 12)
    hills(s, 480)
    meadow(s, 540)
    fence(s, 600)
    grass(s, 640, 960, 18, 13)
    flowers(s, 660, 950, 10, 14)
    s.comment('the animals that are still out, waiting their turn')
    animal(s, 'sheep', 690, 880, 0.46)
    animal(s, 'duck', 610, 962, 0.36)
    truck(s, 290, 930, 1.06)
    s.comment('the swipe line: a glowing arc from the finger up over the bed')
    arc = 'M800 700 C760 540 620 450 440 530'
    s.path(arc, None, '#ffb52a', 44, opacity=0.35)
    s.path(arc, None, '#ffe680', 26, opacity=0.8)
    s.path(arc, None, '#ffffff', 12)
    s.path(P((456, 494), (404, 540), (462, 562)), '#ffffff', '#ffb52a', 6)
    s.comment('the pushed animal flies along the line into the bed')
    animal(s, 'pig', 560, 500, 0.5, rot=-14)
    for (x, y, r) in ((380, 610, 18), (440, 440, 14), (600, 400, 12), (330, 560, 12)):
        sparkle(s, x, y, r)
    ripple(s, 800, 700)
    finger(s, 800, 702, 0.9, rot=-18)
    frame(s)
    return s


# ---------------------------------------------------------------- the screen around them

def backdrop():
    BW, BH = 1080, 1920
    s = Svg(BW, BH, 'Pellorin story: screen backdrop (opaque; soft morning sky, rays from the top, grass at the '
                    'bottom)')
    s.prefix = 'se'
    s.rect(0, 0, BW, BH, s.lin(0, 0, 0, BH, [(0, '#7cc8f2'), (0.55, '#cdebf8'), (1, '#fff4d6')]), None)
    cx, cy = BW / 2.0, -120
    for i in range(16):
        a = math.radians(20 + i * 140.0 / 15)
        a1, a2 = a - 0.035, a + 0.035
        s.path(P((cx, cy), (cx + 2600 * math.cos(a1), cy + 2600 * math.sin(a1)),
                 (cx + 2600 * math.cos(a2), cy + 2600 * math.sin(a2))), '#ffffff', None, fill_opacity=0.12)
    for (x, y, w, h, sd) in ((140, 90, 110, 40, 21), (930, 150, 120, 44, 22), (80, 1330, 90, 34, 23),
                             (990, 1420, 100, 36, 24)):
        cloud(s, x, y, w, h, sd)
    s.path('M0 1760Q540 1700 1080 1760L1080 1920L0 1920Z', s.lin(0, 1700, 0, 1920, [(0, '#8fd460'), (1, '#5ea83e')]),
           '#4e9a38', 6)
    rnd = random.Random(25)
    cols = ['#ffffff', '#ff8fb0', '#ffe04a', '#8fc8ff', '#ff9a5a']
    for i in range(14):
        x = 40 + i * 76 + rnd.uniform(-16, 16)
        flower(s, x, 1800 + rnd.uniform(-20, 60), cols[i % len(cols)], 10)
        tuft(s, x + 36, 1780 + rnd.uniform(0, 80), 1.2)
    return s


def caption_board():
    CW, CH = 960, 340
    s = Svg(CW, CH, 'Pellorin story: caption board (960 x 340; cream paper x 40-920, y 44-296 for the text)')
    s.prefix = 'sf'
    s.rect(8, 22, CW - 16, CH - 26, '#000000', None, rx=44, opacity=0.2)
    s.rect(8, 8, CW - 16, CH - 24, s.lin(0, 8, 0, CH, [(0, WOOD_LIGHT), (0.5, WOOD), (1, WOOD_DARK)]), OUT, 8, rx=44)
    s.line(60, 20, CW - 60, 20, '#ffffff', 6, opacity=0.45)
    s.rect(40, 44, CW - 80, CH - 92, s.lin(0, 44, 0, CH - 48, [(0, '#fffaf0'), (1, CREAM)]), OUT, 6, rx=28)
    for (x, y) in ((24, 28), (CW - 24, 28), (24, CH - 38), (CW - 24, CH - 38)):
        s.circle(x, y, 8, '#6b4a2e', OUT, 3)
    # A leafy sprout on each upper corner, like the farm's badge.
    for (x, flip) in ((64, 1), (CW - 64, -1)):
        s.path('M%s 46 q%s -40 %s -14 q-%s 30 -%s 14 Z' % (n(x), n(flip * 30), n(flip * 56), n(flip * 22),
                                                            n(flip * 56)),
               s.tone('#8fdc5e', GREEN_DARK, (x - 56, 6, 112, 40)), OUT, 4)
    return s


def pictures():
    return [('story_1.svg', story_farm()), ('story_2.svg', story_truck()), ('story_3.svg', story_escape()),
            ('story_4.svg', story_swipe()), ('backdrop.svg', backdrop()), ('caption_board.svg', caption_board())]


def save_all(root):
    folder = os.path.join(root, 'story')
    os.makedirs(folder, exist_ok=True)
    for name, s in pictures():
        s.save(os.path.join(folder, name))


if __name__ == '__main__':
    save_all(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
