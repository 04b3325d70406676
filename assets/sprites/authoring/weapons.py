"""Draws the pat and the basket, the two special weapons, into assets/sprites/weapons/.

usage: python3 weapons.py [output folder, default: ../weapons]
The pat faces its negative x axis (the left of the picture) and its handle trails to the right; the
basket stands upright with its opening at the top.
"""
import os, sys
here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
from svg import *


def pat():
    # 320 x 256: the paddle's face is the oval on the left, the grip runs to the right edge.
    s = Svg(320, 256, 'Pellorin weapon: the pat (a swatter paddle)')
    s.prefix = 'pt'
    s.comment('handle')
    s.rect(170, 114, 138, 28, s.tone('#c98a4b', '#8f5526', (170, 114, 138, 28)), rx=14)
    s.rect(262, 110, 46, 36, '#ef5b4b', rx=12)
    s.comment('paddle face')
    s.ellipse(110, 128, 74, 118, s.tone('#ff7a5c', '#c23b2e', (36, 10, 148, 236)))
    for y in range(40, 230, 30):
        for x in range(70, 160, 30):
            dx, dy = (x - 110) / 62.0, (y - 128) / 104.0
            if dx * dx + dy * dy <= 1.0:
                s.circle(x, y, 7, '#9e2b22', None)
    s.ellipse(88, 84, 18, 40, '#ffffff', None, opacity=0.35)
    s.rect(160, 108, 22, 40, '#ffd23f', rx=8)
    return s


def basket():
    # 256 x 224: the rim at y 96, the bottom at y 214, the handle arching over the opening.
    s = Svg(256, 224, 'Pellorin weapon: the basket')
    s.prefix = 'bk'
    s.comment('handle')
    s.path('M44 98C44 20 212 20 212 98', None, OUT, 22)
    s.path('M44 98C44 20 212 20 212 98', None, '#c98a4b', 12)
    s.comment('body')
    body = 'M26 96L230 96L202 214L54 214Z'
    s.path(body, s.tone('#e0a95e', '#a8662c', (26, 96, 204, 118)))
    for i in range(1, 6):
        y = 96 + i * 20
        inset = 28 * (y - 96) / 118.0
        s.line(26 + inset, y, 230 - inset, y, '#8f5526', 5)
    for i in range(1, 8):
        x0 = 26 + i * 204 / 8.0
        x1 = 54 + i * 148 / 8.0
        s.line(x0, 98, x1, 212, '#8f5526', 4)
    s.comment('rim and opening')
    s.ellipse(128, 96, 104, 20, '#6b3e1c')
    s.ellipse(128, 100, 92, 12, '#3a2416', None)
    return s


if __name__ == '__main__':
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(here), 'weapons')
    os.makedirs(out, exist_ok=True)
    pat().save(os.path.join(out, 'pat.svg'))
    basket().save(os.path.join(out, 'basket.svg'))
