"""Draws the daily check-in calendar (sprites/checkin/): python3 checkin.py [sprites folder]

The day tiles (a card, the collectable and collected overlays, the tick), the title ribbon, and the
prize pictures with their locked variants: gold piles growing with the amount, and the prize truck
skins wrapped with a gift bow. Same look as the other sprites: dark brown outlines, warm wood and
cream, soft shading lit from the upper left. No text in the pictures (the game writes every word).
Sizes and the places meant for texts are noted in each file's title comment.
"""
import math
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from svg import Svg, OUT, lighten, darken, P, n, star  # noqa: E402
from svgkit import (WOOD, WOOD_DARK, WOOD_LIGHT, CREAM, CREAM_DARK, GREEN, GREEN_DARK, RED,  # noqa: E402
                    RED_DARK, GOLD, GOLD_DARK)
from farm import coin, padlock  # noqa: E402

COIN_LIGHT = '#ffe680'
SLATE = '#8d949e'
SLATE_DARK = '#5d636c'

# The day tile, in sprite units (the tile is drawn at half this size on the 1080-wide canvas).
TILE_W, TILE_H = 420, 660
HEADER = (24, 22, 372, 96)        # x, y, w, h of the band the "第N天" text sits on
SLOT = (44, 548, 332, 88)         # the pill the "领取" / "未解锁" / "已领取" texts sit on


# ---------------------------------------------------------------- the day tiles

def day_card(last=False):
    # A cream card in a wooden (day 7: golden) border, a red band for the day, a grey slot below.
    title = 'the last day, golden' if last else 'one day'
    s = Svg(TILE_W, TILE_H, 'Pellorin check-in: day tile, %s (%dx%d; day text on the band x 24-396, y 22-118; '
            'prize picture x 60-360, y 150-420; amount text y 430-500; button text on the slot x 44-376, '
            'y 548-636)' % (title, TILE_W, TILE_H))
    s.prefix = 'dl' if last else 'dc'
    rim, rim_dark, rim_light = (GOLD, GOLD_DARK, '#fff1a8') if last else (WOOD, WOOD_DARK, WOOD_LIGHT)
    s.rect(8, 20, TILE_W - 16, TILE_H - 24, '#000000', None, rx=44, opacity=0.22)
    s.rect(8, 8, TILE_W - 16, TILE_H - 22, s.lin(0, 8, 0, TILE_H, [(0, rim_light), (0.5, rim), (1, rim_dark)]), OUT, 8,
           rx=44)
    s.line(56, 18, TILE_W - 56, 18, '#ffffff', 6, opacity=0.45)
    s.rect(24, 24, TILE_W - 48, TILE_H - 54, s.lin(0, 24, 0, TILE_H - 30, [(0, CREAM), (1, CREAM_DARK)]), OUT, 6,
           rx=30)
    # the band of the day's number
    x, y, w, h = HEADER
    s.rect(x, y + 6, w, h, darken(RED_DARK, 0.3), None, rx=26)
    s.rect(x, y, w, h, s.lin(0, y, 0, y + h, [(0, lighten(RED, 0.2)), (0.6, RED), (1, RED_DARK)]), OUT, 6, rx=26)
    s.line(x + 30, y + 16, x + w - 30, y + 16, '#ffffff', 6, opacity=0.4)
    if last:
        # the big prize day wears a crown of stars on its band
        for (sx, sy, r) in ((TILE_W / 2, y - 2, 26), (TILE_W / 2 - 70, y + 6, 17), (TILE_W / 2 + 70, y + 6, 17)):
            s.path(star(sx, sy, r, r * 0.45), s.tone(COIN_LIGHT, GOLD_DARK, (sx - r, sy - r, 2 * r, 2 * r)), OUT, 5)
    # a soft plate behind the prize
    s.ellipse(TILE_W / 2, 300, 160, 136, '#ffffff', None, opacity=0.45)
    s.ellipse(TILE_W / 2, 408, 130, 16, '#000000', None, opacity=0.1)
    # the grey slot the button's text sits on while the day is locked
    x, y, w, h = SLOT
    s.rect(x, y + 8, w, h, darken(SLATE_DARK, 0.25), None, rx=h / 2)
    s.rect(x, y, w, h, s.lin(0, y, 0, y + h, [(0, lighten(SLATE, 0.25)), (0.6, SLATE), (1, SLATE_DARK)]), OUT, 6,
           rx=h / 2)
    s.rect(x + 28, y + 12, w - 56, 18, '#ffffff', None, rx=9, opacity=0.3)
    return s


def day_collect():
    # Laid over a collectable tile: a golden glow around it and the green collect button on the slot.
    s = Svg(TILE_W, TILE_H, 'Pellorin check-in: today\'s tile overlay, collectable (%dx%d, over day_card; the '
            'green button covers the slot x 44-376, y 548-636)' % (TILE_W, TILE_H))
    s.prefix = 'co'
    for (w, op) in ((26, 0.25), (14, 0.45), (6, 0.9)):
        s.rect(10, 10, TILE_W - 20, TILE_H - 24, None, '#ffe14a', w, rx=42, opacity=op)
    for (cx, cy, r) in ((34, 40, 22), (TILE_W - 30, 70, 16), (TILE_W - 40, TILE_H - 150, 20), (30, TILE_H - 190, 14)):
        s.path(star(cx, cy, r, r * 0.36, 4), '#fff6c0', OUT, 3)
    x, y, w, h = SLOT
    s.rect(x - 6, y + 2, w + 12, h + 12, '#ffe14a', None, rx=(h + 12) / 2, opacity=0.5)
    s.rect(x, y + 8, w, h, darken(GREEN_DARK, 0.25), None, rx=h / 2)
    s.rect(x, y, w, h, s.lin(0, y, 0, y + h, [(0, lighten(GREEN, 0.25)), (0.55, GREEN), (1, GREEN_DARK)]), OUT, 6,
           rx=h / 2)
    s.rect(x + 28, y + 12, w - 56, 18, '#ffffff', None, rx=9, opacity=0.45)
    return s


def day_done():
    # Laid over a collected tile: the card washed out and a wooden plate on the slot.
    s = Svg(TILE_W, TILE_H, 'Pellorin check-in: collected tile overlay (%dx%d, over day_card; the plate covers '
            'the slot x 44-376, y 548-636)' % (TILE_W, TILE_H))
    s.prefix = 'dd'
    s.rect(24, 24, TILE_W - 48, TILE_H - 54, CREAM, None, rx=30, opacity=0.55)
    x, y, w, h = SLOT
    s.rect(x, y + 8, w, h, darken(WOOD_DARK, 0.3), None, rx=h / 2)
    s.rect(x, y, w, h, s.lin(0, y, 0, y + h, [(0, WOOD_LIGHT), (0.55, WOOD), (1, WOOD_DARK)]), OUT, 6, rx=h / 2)
    s.rect(x + 28, y + 12, w - 56, 18, '#ffffff', None, rx=9, opacity=0.35)
    return s


def tick():
    # The tick of a collected day: a fat green check with a white rim and a halo.
    W = H = 240
    s = Svg(W, H, 'Pellorin check-in: the tick of a collected day')
    s.prefix = 'tk'
    s.circle(120, 122, 110, s.rad(120, 122, 110, [(0, '#ffffff', 0.8), (0.6, '#fff6c0', 0.45), (1, '#fff6c0', 0)]),
             None)
    d = 'M40 124 L96 182 L204 60'
    s.path(d, None, OUT, 58)
    s.path(d, None, '#ffffff', 46)
    s.path(d, None, OUT, 34)
    s.path(d, None, s.lin(0, 60, 0, 182, [(0, lighten(GREEN, 0.3)), (1, GREEN_DARK)]), 24)
    s.path('M52 122 L96 168', None, '#ffffff', 7, opacity=0.5)
    return s


def ribbon():
    # The calendar's title ribbon, a calendar page peeking over it.
    W, H = 760, 230
    s = Svg(W, H, 'Pellorin check-in: title ribbon (title text area x 140-620, y 92-172)')
    s.prefix = 'rb'
    dy = 32
    for sx in (1, -1):
        x0 = 100 if sx == 1 else W - 100
        tail = P((x0, 88 + dy), (x0 - sx * 92, 82 + dy), (x0 - sx * 56, 128 + dy), (x0 - sx * 92, 174 + dy),
                 (x0 + sx * 30, 168 + dy))
        s.path(tail, s.lin(0, 80 + dy, 0, 180 + dy, [(0, darken(RED, 0.12)), (1, darken(RED_DARK, 0.2))]), OUT, 7)
        s.path(P((x0, 148 + dy), (x0 + sx * 30, 168 + dy), (x0 + sx * 30, 138 + dy)), darken(RED_DARK, 0.35), OUT, 5)
    # the calendar page behind the ribbon's middle
    cx = W / 2
    s.rect(cx - 62, 12, 124, 102, s.tone(CREAM, CREAM_DARK, (cx - 62, 12, 124, 102)), OUT, 6, rx=16)
    s.rect(cx - 62, 12, 124, 34, s.tone(GREEN, GREEN_DARK, (cx - 62, 12, 124, 34)), OUT, 6, rx=14)
    for rx in (cx - 32, cx + 32):
        s.rect(rx - 7, 2, 14, 26, '#6b4a2e', OUT, 4, rx=7)
    s.path('M%s 62 L%s 80 L%s 48' % (n(cx - 24), n(cx - 6), n(cx + 26)), None, GREEN_DARK, 10)
    body = 'M80 %s Q380 %s 680 %s L680 %s Q380 %s 80 %s Z' % (52 + dy, 30 + dy, 52 + dy, 150 + dy, 128 + dy, 150 + dy)
    s.path(body, '#000000', None, opacity=0.22, transform='translate(0 8)')
    s.path(body, s.lin(0, 40 + dy, 0, 150 + dy, [(0, lighten(RED, 0.25)), (0.5, RED), (1, RED_DARK)]), OUT, 8)
    s.path('M108 %s Q380 %s 652 %s' % (68 + dy, 48 + dy, 68 + dy), None, '#ffffff', 7, opacity=0.4)
    for (x, y, r) in ((236, 50, 15), (524, 44, 17)):
        s.path(star(x, y, r, r * 0.45), s.tone(COIN_LIGHT, GOLD_DARK, (x - r, y - r, 2 * r, 2 * r)), OUT, 5)
    return s


# ---------------------------------------------------------------- prize pictures

# The coins of each pile, smallest first: (x, y, r); later coins lie in front. The fifth is a chest.
PILES = [
    [(96, 176, 40), (160, 168, 42), (128, 126, 42)],
    [(70, 184, 38), (186, 184, 38), (128, 190, 42), (100, 138, 40), (158, 134, 40)],
    [(58, 190, 36), (198, 190, 36), (128, 196, 40), (90, 150, 38), (166, 148, 38), (128, 108, 40),
     (40, 140, 26)],
    [(48, 196, 34), (208, 196, 34), (128, 202, 38), (86, 160, 36), (170, 158, 36), (60, 120, 30),
     (196, 118, 30), (128, 118, 38), (128, 72, 36)],
]


def glow(s, cx, cy, r):
    s.circle(cx, cy, r, s.rad(cx, cy, r, [(0, '#fff6c0', 0.9), (0.6, '#ffe9a0', 0.45), (1, '#ffe9a0', 0)]), None)


def sparkles(s, spots):
    for (x, y, r) in spots:
        s.path(star(x, y, r, r * 0.35, 4), '#fff1a8', OUT, 2.5)


def gold_pile(level):
    # Gold for a day: the more gold, the bigger the pile (level 1 to 5; 5 is a chest of gold).
    W = H = 256
    s = Svg(W, H, 'Pellorin check-in: gold prize, pile %d of 5' % level)
    s.prefix = 'gp%d' % level
    glow(s, 128, 140, 120 if level < 5 else 126)
    s.ellipse(128, 226, 100 + level * 4, 16, '#000000', None, opacity=0.2)
    if level < 5:
        for (x, y, r) in PILES[level - 1]:
            coin(s, x, y, r)
    else:
        chest(s)
    sparkles(s, [(36, 56, 16), (222, 46, 13), (214, 118, 9)][:2 + (level > 2)])
    return s


def chest(s):
    # An open chest brimming with coins.
    body = (WOOD, WOOD_DARK)
    s.path('M40 118 Q40 40 128 40 Q216 40 216 118 Z', s.tone(body[0], body[1], (40, 40, 176, 78)), OUT, 7)
    s.rect(52, 58, 152, 60, darken(WOOD_DARK, 0.45), None, rx=20)
    for (x, y, r) in ((80, 118, 28), (128, 108, 32), (176, 118, 28), (104, 92, 26), (152, 92, 26), (128, 74, 24)):
        coin(s, x, y, r)
    s.rect(30, 120, 196, 98, s.tone(body[0], body[1], (30, 120, 196, 98)), OUT, 7, rx=16)
    for x in (66, 190):
        s.rect(x - 12, 120, 24, 98, s.lin(x - 12, 0, x + 12, 0, [(0, COIN_LIGHT), (1, GOLD_DARK)]), OUT, 5)
    s.rect(30, 150, 196, 12, darken(WOOD_DARK, 0.2), None, opacity=0.6)
    s.rect(112, 132, 32, 40, s.tone(GOLD, GOLD_DARK, (112, 132, 32, 40)), OUT, 5, rx=8)
    s.circle(128, 148, 5, OUT, None)
    s.ellipse(70, 134, 22, 7, '#ffffff', None, opacity=0.4)
    coin(s, 44, 206, 22)
    coin(s, 214, 208, 20)


def truck_body(skin):
    src = open(os.path.join(HERE, '..', 'truck', 'truck_%d.svg' % skin)).read()
    return src[src.index('>', src.index('<svg')) + 1:src.rindex('</svg>')]


def skin_prize(skin):
    # A truck skin won on the calendar: the truck with a gift bow on its bed and sparkles.
    s = Svg(512, 384, 'Pellorin check-in: truck skin %d prize (the truck as sprites/truck, with a bow)' % skin)
    s.prefix = 'sk%d' % skin
    glow(s, 256, 200, 250)
    s.raw(truck_body(skin))
    bow(s, 372, 150)
    sparkles(s, [(60, 60, 22), (470, 50, 18), (300, 40, 14), (40, 200, 12)])
    return s


def bow(s, cx, cy):
    # A red ribbon bow tied across the cargo bed.
    s.rect(cx - 14, cy + 10, 28, 120, s.lin(cx - 14, 0, cx + 14, 0, [(0, lighten(RED, 0.2)), (1, RED_DARK)]), OUT, 5)
    for sx in (-1, 1):
        loop = 'M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Z' % (
            n(cx), n(cy + 8), n(cx + sx * 40), n(cy - 60), n(cx + sx * 110), n(cy - 40), n(cx + sx * 78), n(cy + 8),
            n(cx + sx * 60), n(cy + 30), n(cx + sx * 24), n(cy + 24), n(cx), n(cy + 8))
        s.path(loop, s.tone(RED, RED_DARK, (cx - 110, cy - 60, 220, 90)), OUT, 6)
        tail = P((cx, cy + 10), (cx + sx * 30, cy + 70), (cx + sx * 16, cy + 64), (cx + sx * 10, cy + 80))
        s.path(tail, RED_DARK, OUT, 5)
        s.path('M%s %s Q%s %s %s %s' % (n(cx + sx * 14), n(cy - 4), n(cx + sx * 44), n(cy - 36), n(cx + sx * 72),
                                          n(cy - 20)), None, '#ffffff', 5, opacity=0.45)
    s.circle(cx, cy + 8, 18, s.tone(lighten(RED, 0.1), RED_DARK, (cx - 18, cy - 10, 36, 36)), OUT, 5)


def locked(picture, title, lock_at, k):
    # The prize as a slate silhouette with a padlock: what it is stays a surprise until its day.
    src = picture.text()
    body = src[src.index('>', src.index('<svg')) + 1:src.rindex('</svg>')]

    def grey(m):
        c = m.group(2)
        r, g, b = (int(c[i:i + 2], 16) for i in (1, 3, 5))
        v = int(40 + (0.3 * r + 0.59 * g + 0.11 * b) * 0.35)
        return '%s"#%02x%02x%02x"' % (m.group(1), v, v + 4, v + 14)
    body = re.sub(r'((?:fill|stroke|stop-color)=)"(#[0-9a-fA-F]{6})"', grey, body)
    # Own gradient ids, so the locked and the bright picture never share a name.
    body = re.sub(r'id="([a-z]+\d+)"', r'id="L\1"', body)
    body = re.sub(r'url\(#([a-z]+\d+)\)', r'url(#L\1)', body)
    s = Svg(picture.w, picture.h, 'Pellorin check-in: %s, locked' % title)
    s.prefix = 'lk'
    s.raw(body)
    padlock(s, lock_at[0], lock_at[1], k)
    return s


def pictures():
    out = [('day_card.svg', day_card()), ('day_card_last.svg', day_card(last=True)),
           ('day_collect.svg', day_collect()), ('day_done.svg', day_done()), ('tick.svg', tick()),
           ('ribbon.svg', ribbon())]
    for level in range(1, 6):
        pile = gold_pile(level)
        out += [('gold_%d.svg' % level, pile),
                ('gold_%d_lock.svg' % level, locked(pile, 'gold prize, pile %d of 5' % level, (176, 150), 0.8))]
    for skin in (1, 2, 3):
        prize = skin_prize(skin)
        out += [('skin_%d.svg' % skin, prize),
                ('skin_%d_lock.svg' % skin, locked(prize, 'truck skin %d prize' % skin, (256, 150), 1.3))]
    return out


def save_all(root):
    folder = os.path.join(root, 'checkin')
    os.makedirs(folder, exist_ok=True)
    for name, s in pictures():
        s.save(os.path.join(folder, name))


if __name__ == '__main__':
    save_all(sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(HERE))
