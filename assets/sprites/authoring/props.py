import math, os, sys
from svg import *

def halo(s, cx, cy, r, col, op=0.7):
    s.circle(cx, cy, r, s.rad(cx, cy, r, [(0, col, op), (0.55, col, op * 0.7), (1, col, 0)]), None)

def glow_stroke(s, d, col):
    """Glowing rim: wide soft strokes under the dark outline."""
    s.path(d, None, col, 26, opacity=0.25)
    s.path(d, None, col, 18, opacity=0.45)
    s.path(d, None, '#ffffff', 12, opacity=0.85)

def circ(cx, cy, r):
    return 'M%s %sA%s %s 0 1 1 %s %sA%s %s 0 1 1 %s %sZ' % (n(cx - r), n(cy), n(r), n(r), n(cx + r), n(cy), n(r), n(r), n(cx - r), n(cy))

def slow():
    s = Svg(256, 256, 'Pellorin prop: slow motion (clock snail)')
    s.prefix = 'sl'
    halo(s, 128, 132, 126, '#7fe3ff', 0.75)
    foot = 'M26 208Q22 184 48 182L200 182Q230 182 234 206Q234 222 214 222L44 222Q26 222 26 208Z'
    head = circ(58, 158, 30)
    shell = circ(150, 124, 74)
    for d in (foot, head, shell):
        glow_stroke(s, d, '#7fe3ff')
    body = s.tone('#a8e05a', '#74b53a', (22, 128, 212, 96))
    s.path(foot, body)
    s.comment('eye stalks')
    for (x0, x1, y1) in ((48, 36, 98), (68, 76, 96)):
        s.line(x0, 140, x1, y1, '#3a2416', 14)
        s.line(x0, 140, x1, y1, '#9bd652', 6)
    s.path(head, body)
    for (x, y) in ((36, 96), (76, 94)):
        s.circle(x, y, 12, '#ffffff', OUT, 5)
        s.circle(x + 1.5, y + 2, 7, EYE_DARK, None)
        s.circle(x - 1.5, y - 2.5, 2.8, '#ffffff', None)
    s.path('M46 168Q56 178 68 168', None, OUT, 5)
    s.ellipse(40, 164, 7, 4.5, '#ff6f86', None, fill_opacity=0.5)
    s.comment('clock shell')
    s.path(shell, s.tone('#4db2ff', '#2a78d6', (76, 50, 148, 148)))
    s.circle(150, 124, 56, s.tone('#fffdf4', '#e8dfc8', (94, 68, 112, 112)), OUT, 5)
    for i in range(12):
        a = math.radians(i * 30)
        r0 = 44 if i % 3 else 38
        s.line(150 + r0 * math.sin(a), 124 - r0 * math.cos(a), 150 + 49 * math.sin(a), 124 - 49 * math.cos(a), OUT, 5 if i % 3 == 0 else 3.5)
    s.line(150, 124, 150, 84, OUT, 8)
    s.line(150, 124, 124, 112, OUT, 8)
    s.line(150, 124, 172, 148, '#ff4d5a', 4)
    s.circle(150, 124, 7, '#ff4d5a', OUT, 4)
    s.comment('bell buttons on top')
    s.rect(138, 34, 24, 16, s.tone('#4db2ff', '#2a78d6', (138, 34, 24, 16)), OUT, rx=5)
    s.path('M118 56Q110 40 122 36Q130 40 132 50Z', '#ffd23f', OUT, 5)
    s.path('M182 56Q190 40 178 36Q170 40 168 50Z', '#ffd23f', OUT, 5)
    return s

def ring_sector(cx, cy, R, r, a1, a2):
    def pt(rad, a):
        return (cx + rad * math.cos(math.radians(a)), cy + rad * math.sin(math.radians(a)))
    p1, p2, q2, q1 = pt(R, a1), pt(R, a2), pt(r, a2), pt(r, a1)
    return 'M%s %sA%s %s 0 0 1 %s %sL%s %sA%s %s 0 0 0 %s %sZ' % (
        n(p1[0]), n(p1[1]), n(R), n(R), n(p2[0]), n(p2[1]), n(q2[0]), n(q2[1]), n(r), n(r), n(q1[0]), n(q1[1]))

def rescue():
    s = Svg(256, 256, 'Pellorin prop: rescue (lifebuoy with a heart)')
    s.prefix = 'rs'
    halo(s, 128, 128, 126, '#9dffb0', 0.7)
    cx, cy, R, r = 128, 128, 100, 50
    glow_stroke(s, circ(cx, cy, R), '#9dffb0')
    donut = circ(cx, cy, R) + circ(cx, cy, r)
    s.path(donut, s.tone('#ffffff', '#dcd6d0', (28, 28, 200, 200)), None, fill_rule='evenodd')
    for i in range(4):
        a = -45 + 90 * i
        s.path(ring_sector(cx, cy, R, r, a - 24, a + 24), s.tone('#ff4a4a', '#cc2a36', (28, 28, 200, 200)), None)
    s.comment('rope')
    for i in range(4):
        a = math.radians(90 * i)
        x, y = cx + 75 * math.cos(a), cy + 75 * math.sin(a)
        s.ellipse(x, y, 8, 30, '#f1c77a', OUT, 4, rot=90 * i)
        s.line(x - 5 * math.sin(a) - 4 * math.cos(a), y + 5 * math.cos(a) - 4 * math.sin(a),
               x + 5 * math.sin(a) + 4 * math.cos(a), y - 5 * math.cos(a) + 4 * math.sin(a), '#c08a3a', 3)
    s.path(donut, None, OUT, 6, fill_rule='evenodd')
    s.path('M70 84A72 72 0 0 1 112 58', None, '#ffffff', 7, opacity=0.8)
    s.comment('heart in the middle')
    heart = 'M128 168C92 144 90 120 100 108C110 96 124 100 128 112C132 100 146 96 156 108C166 120 164 144 128 168Z'
    s.path(heart, s.tone('#ff5c8a', '#d63366', (92, 96, 72, 72)), OUT, 6)
    s.ellipse(110, 114, 6, 4, '#ffffff', None, rot=-40, opacity=0.9)
    return s

def bomb():
    s = Svg(256, 256, 'Pellorin prop: bomb')
    s.prefix = 'bo'
    halo(s, 124, 140, 124, '#ff8a4a', 0.75)
    body = circ(118, 148, 80)
    glow_stroke(s, body, '#ffae6e')
    s.comment('fuse')
    fuse = 'M160 80Q176 50 196 56Q212 62 214 44'
    s.path(fuse, None, OUT, 13)
    s.path(fuse, None, '#e8c27a', 6)
    s.path(body, s.rad(92, 112, 118, [(0, '#5a6478'), (0.35, '#2f3542'), (0.75, '#1d2029'), (1, '#121419')]), OUT, 6)
    s.ellipse(84, 110, 22, 13, '#ffffff', None, rot=-40, opacity=0.55)
    s.circle(70, 136, 5, '#ffffff', None, opacity=0.45)
    s.comment('cap')
    s.rect(132, 70, 40, 28, s.lin(132, 0, 172, 0, [(0, '#c9ced8'), (0.5, '#8e96a6'), (1, '#5e6676')]), OUT, rx=6,
           transform='rotate(40 152 84)')
    s.comment('spark')
    s.path(star(214, 40, 30, 12, 8, -90), '#ffb52a', '#c2410c', 4)
    s.path(star(214, 40, 17, 7, 8, -67), '#fff6a8', None)
    for (x, y, r) in ((186, 20, 4), (242, 68, 3.5), (240, 14, 3)):
        s.circle(x, y, r, '#ffd23a', None)
    s.comment('angry little face')
    s.path('M84 150L104 160', None, '#ff6a4a', 6)
    s.path('M152 150L132 160', None, '#ff6a4a', 6)
    s.circle(98, 172, 7, '#ffffff', None)
    s.circle(138, 172, 7, '#ffffff', None)
    s.path('M104 196Q118 188 132 196', None, '#ffffff', 5)
    return s

def double_bonus():
    s = Svg(256, 256, 'Pellorin prop: double bonus (x2 coin)')
    s.prefix = 'db'
    halo(s, 128, 128, 126, '#ffe066', 0.8)
    coin = circ(128, 128, 98)
    glow_stroke(s, coin, '#fff0a0')
    s.comment('coin edge and face')
    s.circle(128, 136, 98, '#c27a0c', OUT, 6)
    s.path(coin, s.tone('#ffd23f', '#f0a818', (30, 30, 196, 196), '#fff2a0'), OUT, 6)
    s.circle(128, 128, 78, s.tone('#ffc62e', '#e6950e', (50, 50, 156, 156), '#ffe27a'), '#c27a0c', 5)
    s.path('M70 92A66 66 0 0 1 112 62', None, '#fff6c8', 7, opacity=0.9)
    s.comment('x2')
    x_d = 'M64 112L108 160M108 112L64 160'
    two = 'M124 104Q126 78 152 78Q180 78 180 102Q180 120 132 164L186 164'
    for d, w in ((x_d, 16), (two, 20)):
        s.path(d, None, OUT, w + 14)
    for d, w in ((x_d, 16), (two, 20)):
        s.path(d, None, '#fffdf2', w)
    for (x, y, r) in ((200, 52, 16), (48, 196, 11)):
        s.path(star(x, y, r, r * 0.32, 4), '#ffffff', '#e0a012', 3)
    return s

def bomb_wave():
    s = Svg(256, 256, 'Pellorin prop: bomb shock wave ring')
    s.prefix = 'bw'
    s.circle(128, 128, 127, s.rad(128, 128, 127, [
        (0, '#ffffff', 0), (0.5, '#fff2dc', 0), (0.66, '#ffb347', 0.22), (0.8, '#ffd9a0', 0.65),
        (0.88, '#ffffff', 0.95), (0.93, '#ffa33a', 0.7), (1, '#ff7a1a', 0)]), None)
    s.circle(128, 128, 112, None, '#ffffff', 3, opacity=0.6)
    return s

def fence():
    s = Svg(64, 512, 'Pellorin field fence: a wooden post column')
    s.prefix = 'fe'
    wood = s.lin(10, 0, 54, 0, [(0, '#e2a866'), (0.35, '#cf8e4c'), (0.7, '#c0803f'), (1, '#9a5f2c')])
    s.comment('rails behind the post')
    for y in (120, 330):
        s.rect(-10, y, 84, 34, s.lin(0, y, 0, y + 34, [(0, '#d89a58'), (1, '#a86a34')]), OUT, 5, rx=4)
        s.line(-6, y + 13, 70, y + 15, '#a86a34', 2.5)
    s.comment('post')
    post = 'M12 40L32 8L52 40L52 496Q52 504 44 504L20 504Q12 504 12 496Z'
    s.path(post, wood, OUT, 5)
    for d in ('M22 60Q26 160 21 260Q18 360 24 480', 'M40 48Q36 140 41 230Q45 330 38 470', 'M31 100Q33 180 30 220'):
        s.path(d, None, '#9a5f2c', 2.5, opacity=0.8)
    s.ellipse(36, 282, 5, 9, '#8a5226', OUT, 2.5)
    s.ellipse(24, 420, 4, 7, '#8a5226', OUT, 2.5)
    s.path('M16 42L32 14', None, '#f2c48a', 3.5)
    s.comment('nails')
    for y in (137, 347):
        s.circle(32, y, 4.5, '#b7bcc6', OUT, 2.5)
    s.comment('grass at the foot')
    s.path('M4 508L10 486L16 500L22 480L28 498L34 482L40 498L46 478L52 496L58 486L62 508Z', '#6cc04a', OUT, 3)
    return s

