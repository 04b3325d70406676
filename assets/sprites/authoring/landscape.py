# What the level backgrounds of the later cities share with the first (background.py): the tile sizes,
# the periodic lines every layer's edges meet on, and the road where the truck stands. A thing that
# reaches over a tile's side is drawn again one tile over, so the part cut off on one side goes on at
# the other and two tiles laid side by side meet without a seam.
import math
import random

from svg import *
from background import W, H, WIDE, wave, ridge, poly, band, ROAD_TOP, ROAD_WIDTH, road_top, near_road


def wrapped(width, x, reach, draw):
    # draw(x) once, and again a tile to the left or right when the thing reaches over a side.
    draw(x)
    if x - reach < 0:
        draw(x + width)
    if x + reach > width:
        draw(x - width)


def ribbon(s, top, bottom, fill, **extra):
    # A closed band between two lines across the tile (lists of points, left to right), no outline.
    s.path(poly(top + bottom[::-1]) + 'Z', fill, None, **extra)


def stars(s, width, y0, y1, count, seed, avoid=None, colours=('#ffffff', '#fff6d0', '#d8e8ff')):
    # Small round stars scattered over the band y0..y1, bigger ones with four rays; avoid(x, y) keeps
    # them off a place (the moon).
    rnd = random.Random(seed)
    placed = 0
    while placed < count:
        x, y = rnd.uniform(0, width), rnd.uniform(y0, y1)
        if avoid and avoid(x, y):
            continue
        r = rnd.choice((2.5, 3, 3.5, 4, 5, 6))
        col = colours[placed % len(colours)]
        fade = 1.0 - 0.55 * (y - y0) / max(1.0, y1 - y0)
        if r >= 5:
            def draw(cx, r=r, y=y, col=col, fade=fade):
                s.circle(cx, y, r * 3.2, s.rad(cx, y, r * 3.2, [(0, col, 0.5 * fade), (1, col, 0)]), None)
                s.path(star(cx, y, r * 3.4, r * 0.7, 4, -90), col, None, fill_opacity=n(0.9 * fade))
                s.circle(cx, y, r * 0.8, '#ffffff', None, opacity=n(fade))
            wrapped(width, x, r * 3.4, draw)
        else:
            wrapped(width, x, r, lambda cx, r=r, y=y, col=col, fade=fade:
                    s.circle(cx, y, r, col, None, opacity=n(0.95 * fade)))
        placed += 1


def flat_cloud(s, cx, cy, w, h, seed, fill, edge, sw=5):
    # A long, low cloud: a bumpy top and a flatter bottom.
    rnd = random.Random(seed)
    jit = [0.8 + 0.35 * rnd.random() for _ in range(11)]
    s.path(bumpy(cx, cy, w, h, 11, 0.55, -90, jit), fill, edge, sw)


def pine(s, x, base, size, body, shade, snow=None, trunk='#6a4a34', outline=OUT):
    # A fir of three stacked tiers, each with a snowy rim when snow is given.
    s.rect(x - 7 * size, base - 26 * size, 14 * size, 28 * size, trunk, outline, 4, rx=3)
    for i, (w, top, bot) in enumerate(((54, -80, -22), (44, -120, -62), (32, -156, -104))):
        w, top, bot = w * size, base + top * size, base + bot * size
        d = 'M%s %sL%s %sQ%s %s %s %sZ' % (n(x), n(top), n(x + w), n(bot), n(x), n(bot + 10 * size), n(x - w), n(bot))
        s.path(d, s.tone(body, shade, (x - w, top, 2 * w, bot - top)), outline, 5)
        if snow:
            sd = 'M%s %sQ%s %s %s %sQ%s %s %s %sL%s %sZ' % (
                n(x - w * 0.92), n(bot - 2 * size), n(x - w * 0.45), n(bot - 12 * size), n(x), n(bot - 4 * size),
                n(x + w * 0.45), n(bot - 14 * size), n(x + w * 0.92), n(bot - 2 * size), n(x), n(bot + 8 * size))
            s.path(sd, snow, None)
    if snow:
        w = 32 * size
        s.path('M%s %sL%s %sL%s %sZ' % (n(x), n(base - 156 * size), n(x + w * 0.45), n(base - 132 * size),
                                        n(x - w * 0.45), n(base - 132 * size)), snow, None)


def field_road(s, fill_top, fill_bottom, edge, rut, pebble, seed=7):
    # The road across the field where the truck stands: the same line as the first city's, so the truck
    # sits on it the same way, in this city's colours.
    top = ridge(W, *ROAD_TOP)
    bottom = [(x, y + ROAD_WIDTH) for (x, y) in top]
    band(s, top, s.lin(0, 1600, 0, 1880, [(0, fill_top), (1, fill_bottom)]), edge, 6, bottom)
    for off in (62, 132):
        s.path(poly([(x, y + off) for (x, y) in top]), None, rut, 12, opacity=0.6)
    rnd = random.Random(seed)
    for _ in range(30):
        x = rnd.uniform(16, W - 16)
        y = rnd.uniform(road_top(x) + 14, road_top(x) + ROAD_WIDTH - 14)
        s.ellipse(x, y, rnd.uniform(5, 10), rnd.uniform(3, 6), pebble, None, fill_opacity=0.7)
    return top


# Where the small far-off thing on the field stands (the first city's hay bale): above the menus' button
# row and the level's weapon button, which cover the lower field.
FAR_SPOT = (565, 1252, 655, 1302)


def in_far_spot(x, y, margin=0):
    x0, y0, x1, y1 = FAR_SPOT
    return x0 - margin < x < x1 + margin and y0 - margin < y < y1 + margin
