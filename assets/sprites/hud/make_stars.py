# Draws the result stars of the settlement screen and the level select: python3 make_stars.py
# A star earned is golden and shaded like the score icon; a star not (yet) earned is the same shape as
# a dark, hollow slot, so three slots always show how many stars a level can give. Both are drawn on
# the same square canvas with the same outline, so a golden star laid over its slot covers it exactly.
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', 'authoring'))
from svg import Svg, OUT, star  # noqa: E402
from svgkit import GOLD_DARK, saver  # noqa: E402

save = saver(HERE)

W = H = 128
CX, CY, R1, R2 = 64, 66, 58, 27


def star_full():
    s = Svg(W, H, 'Pellorin HUD: result star, earned')
    s.path(star(CX, CY + 2, R1, R2), '#000000', None, opacity=0.2, transform='translate(0 4)')
    s.path(star(CX, CY, R1, R2), s.tone('#fff09a', GOLD_DARK, (6, 8, 116, 116)), OUT, 7)
    s.path(star(CX, CY, R1 * 0.52, R2 * 0.52), None, '#ffffff', 5, opacity=0.5)
    s.ellipse(46, 44, 10, 6, '#ffffff', None, rot=-35, opacity=0.7)
    save(s, 'star_full.svg')


def star_empty():
    s = Svg(W, H, 'Pellorin HUD: result star, not earned (a hollow slot)')
    s.path(star(CX, CY, R1, R2), s.lin(0, 8, 0, 124, [(0, '#4a2f1d'), (1, '#6b4a2e')]), OUT, 7, opacity=0.85)
    s.path(star(CX, CY, R1 * 0.62, R2 * 0.62), None, '#ffffff', 4, opacity=0.18)
    save(s, 'star_empty.svg')


if __name__ == '__main__':
    star_full()
    star_empty()
