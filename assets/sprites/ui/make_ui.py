# Draws the UI sprites of this folder (curtain, frames, bubble, buttons): python3 make_ui.py
# Same flat cartoon style as the game's other sprites: dark brown outlines, rounded shapes, warm
# wood, cream and green, soft shading lit from the upper left.
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', 'authoring'))
from svg import Svg, OUT, lighten, darken, P, n  # noqa: E402
from svgkit import (WOOD, WOOD_DARK, WOOD_LIGHT, CREAM, CREAM_DARK, GREEN, GREEN_DARK, RED,  # noqa: E402
                    RED_DARK, saver)

save = saver(HERE)


def rrect(s, x, y, w, h, r, fill, stroke=OUT, sw=None, **extra):
    s.rect(x, y, w, h, fill, stroke, sw, rx=r, **extra)


def plank_grain(s, x, y, w, h, seed):
    # A few soft grain lines and a knot, so the wood does not look like a flat fill.
    for i in range(3):
        gx = x + w * (0.25 + 0.25 * i) + ((seed * 7 + i * 13) % 9 - 4)
        s.path('M%s %s C%s %s %s %s %s %s' % (n(gx), n(y + 18), n(gx - 10), n(y + h * 0.35),
                                               n(gx + 12), n(y + h * 0.65), n(gx), n(y + h - 18)),
               None, WOOD_DARK, 4, opacity=0.35)
    kx, ky = x + w * (0.3 + 0.4 * ((seed * 5) % 3) / 2), y + h * (0.2 + 0.6 * ((seed * 3) % 4) / 3)
    s.ellipse(kx, ky, 9, 15, WOOD_DARK, None, opacity=0.45)


def curtain():
    # The transition curtain: a barn wall of honey-coloured planks with a round farm badge.
    W, H = 1080, 1920
    s = Svg(W, H, 'Pellorin UI: transition curtain (opaque, covers the screen)')
    s.rect(0, 0, W, H, s.lin(0, 0, W, H, [(0, WOOD_LIGHT), (0.5, WOOD), (1, WOOD_DARK)]), None)
    pw = 135
    for i in range(8):
        x = i * pw
        tone = [WOOD, lighten(WOOD, 0.08), darken(WOOD, 0.05), lighten(WOOD, 0.04)][i % 4]
        s.rect(x + 4, -10, pw - 8, H + 20, s.lin(x, 0, x + pw, 0, [(0, lighten(tone, 0.12)), (1, darken(tone, 0.06))]),
               OUT, 8, rx=14)
        plank_grain(s, x + 4, 0, pw - 8, H / 2, i)
        plank_grain(s, x + 4, H / 2, pw - 8, H / 2, i + 3)
        for ny in (120, H - 120):
            s.circle(x + pw / 2, ny, 9, '#6b4a2e', OUT, 3)
    # Two cross boards like a barn door.
    for y0 in (360, 1380):
        s.rect(-20, y0, W + 40, 110, s.lin(0, y0, 0, y0 + 110, [(0, WOOD_LIGHT), (1, WOOD_DARK)]), OUT, 8, rx=18)
        for x in range(60, W, 240):
            s.circle(x, y0 + 55, 10, '#6b4a2e', OUT, 3)
    # The badge: cream disc, green ring, a sprout with two leaves and a little sun.
    cx, cy = W / 2, H / 2
    s.circle(cx, cy + 14, 270, '#000000', None, opacity=0.18)
    s.circle(cx, cy, 270, s.tone(GREEN, GREEN_DARK, (cx - 270, cy - 270, 540, 540)), OUT, 10)
    s.circle(cx, cy, 215, s.tone(CREAM, CREAM_DARK, (cx - 215, cy - 215, 430, 430)), OUT, 8)
    s.circle(cx, cy, 242, None, '#ffffff', 6, opacity=0.35)
    # Sun behind the sprout.
    s.circle(cx + 80, cy - 80, 62, s.tone('#ffd23f', '#f0a818', (cx + 18, cy - 142, 124, 124)), OUT, 7)
    # Ground mound.
    s.path('M%s %s Q%s %s %s %s Z' % (n(cx - 150), n(cy + 120), n(cx), n(cy + 20), n(cx + 150), n(cy + 120)),
           s.tone('#a0673a', '#7a4a26', (cx - 150, cy + 20, 300, 100)), OUT, 8)
    # Stem and leaves.
    s.path('M%s %s C%s %s %s %s %s %s' % (n(cx), n(cy + 80), n(cx - 6), n(cy + 20), n(cx + 8), n(cy - 20),
                                           n(cx), n(cy - 60)), None, GREEN_DARK, 16)
    s.path('M%s %s C%s %s %s %s %s %s Z' % (n(cx), n(cy - 30), n(cx - 40), n(cy - 110), n(cx - 140), n(cy - 90),
                                             n(cx - 150), n(cy - 40)),
           s.tone('#8fdc5e', GREEN_DARK, (cx - 150, cy - 110, 150, 80)), OUT, 8)
    s.path('M%s %s C%s %s %s %s %s %s Z' % (n(cx), n(cy - 50), n(cx + 30), n(cy - 140), n(cx + 120), n(cy - 150),
                                             n(cx + 140), n(cy - 100)),
           s.tone('#8fdc5e', GREEN_DARK, (cx, cy - 150, 140, 100)), OUT, 8)
    # Highlights on the leaves.
    s.path('M%s %s Q%s %s %s %s' % (n(cx - 120), n(cy - 55), n(cx - 80), n(cy - 85), n(cx - 30), n(cy - 50)),
           None, '#ffffff', 6, opacity=0.55)
    s.path('M%s %s Q%s %s %s %s' % (n(cx + 25), n(cy - 80), n(cx + 70), n(cy - 125), n(cx + 115), n(cy - 108)),
           None, '#ffffff', 6, opacity=0.55)
    # Little daisies around the badge.
    for a in range(0, 360, 45):
        r = math.radians(a + 22.5)
        fx, fy = cx + 243 * math.cos(r), cy + 243 * math.sin(r)
        for k in range(5):
            pr = math.radians(k * 72)
            s.circle(fx + 13 * math.cos(pr), fy + 13 * math.sin(pr), 10, '#ffffff', OUT, 3)
        s.circle(fx, fy, 8, '#ffd23f', OUT, 3)
    save(s, 'curtain.svg')


def wood_frame(s, x, y, w, h, border, r, inner_fill):
    # A wooden frame with a cream inner panel; shading and a highlight edge.
    s.rect(x + 6, y + 12, w - 12, h - 12, '#000000', None, rx=r, opacity=0.22)
    rrect(s, x + 6, y + 6, w - 12, h - 16, r, s.lin(x, y, x, y + h, [(0, WOOD_LIGHT), (0.5, WOOD), (1, WOOD_DARK)]),
          OUT, 8)
    s.path('M%s %s L%s %s' % (n(x + r), n(y + 18), n(x + w - r), n(y + 18)), None, '#ffffff', 6, opacity=0.45)
    ix, iy, iw, ih = x + border, y + border, w - 2 * border, h - 2 * border - 6
    rrect(s, ix, iy, iw, ih, max(8, r - border / 2), inner_fill, OUT, 6)
    for cx, cy in ((x + border / 2 + 2, y + border / 2 + 2), (x + w - border / 2 - 2, y + border / 2 + 2),
                   (x + border / 2 + 2, y + h - border / 2 - 8), (x + w - border / 2 - 2, y + h - border / 2 - 8)):
        s.circle(cx, cy, 7, '#6b4a2e', OUT, 3)


def panel_frame():
    W, H = 720, 900
    s = Svg(W, H, 'Pellorin UI: generic panel frame (9-slice border 96)')
    wood_frame(s, 0, 0, W, H, 44, 48, s.lin(0, 60, 0, H, [(0, CREAM), (1, CREAM_DARK)]))
    # Green header ribbon across the top border.
    s.path(P((150, 6), (W - 150, 6), (W - 170, 70), (170, 70)), s.lin(0, 6, 0, 70, [(0, '#8fdc5e'), (1, GREEN_DARK)]),
           OUT, 6)
    s.path('M190 24 L%s 24' % n(W - 190), None, '#ffffff', 5, opacity=0.5)
    save(s, 'panel_frame.svg')


def dialog_frame():
    W, H = 800, 520
    s = Svg(W, H, 'Pellorin UI: dialog frame (9-slice border 80)')
    wood_frame(s, 0, 0, W, H, 40, 44, s.lin(0, 40, 0, H, [(0, CREAM), (1, CREAM_DARK)]))
    # Corner leaves, a farm touch that survives slicing (they sit in the corners).
    for (lx, ly, flip) in ((34, 34, 1), (W - 34, 34, -1)):
        s.path('M%s %s q%s -30 %s -6 q-%s 24 -%s 6 Z' % (n(lx), n(ly), n(flip * 24), n(flip * 44), n(flip * 18),
                                                       n(flip * 44)), GREEN, OUT, 4)
    save(s, 'dialog_frame.svg')


def bubble():
    # A speech bubble; the tail sits in the bottom-left slice so the bubble can stretch.
    W, H = 360, 240
    s = Svg(W, H, 'Pellorin UI: speech bubble (9-slice left 90, right 60, top 60, bottom 90)')
    body = 'M40 12 H320 Q348 12 348 40 V150 Q348 178 320 178 H110 L56 228 L70 178 H40 Q12 178 12 150 V40 Q12 12 40 12 Z'
    s.path(body, '#000000', None, opacity=0.18, transform='translate(0 6)')
    s.path(body, s.lin(0, 12, 0, 178, [(0, '#ffffff'), (1, CREAM)]), OUT, 7)
    s.path('M44 30 H300', None, '#ffffff', 6, opacity=0.8)
    save(s, 'bubble.svg')


def button(name, base, dark, title):
    W, H = 360, 140
    s = Svg(W, H, 'Pellorin UI: %s (9-slice left/right 64)' % title)
    s.rect(8, 22, W - 16, H - 26, darken(dark, 0.25), OUT, 7, rx=56)  # the lip under the face
    s.rect(8, 8, W - 16, H - 30, s.lin(0, 8, 0, H - 22, [(0, lighten(base, 0.22)), (0.55, base), (1, dark)]),
           OUT, 7, rx=52)
    s.rect(34, 20, W - 68, 30, '#ffffff', None, rx=15, opacity=0.4)
    save(s, name)


def button_close():
    W = H = 128
    s = Svg(W, H, 'Pellorin UI: round close button')
    s.circle(64, 70, 54, darken(RED_DARK, 0.25), OUT, 6)
    s.circle(64, 62, 54, s.tone(RED, RED_DARK, (10, 8, 108, 108)), OUT, 6)
    s.path('M44 42 L84 82 M84 42 L44 82', None, OUT, 24)
    s.path('M44 42 L84 82 M84 42 L44 82', None, '#ffffff', 13)
    s.ellipse(48, 30, 18, 9, '#ffffff', None, opacity=0.45, rot=-25)
    save(s, 'button_close.svg')


if __name__ == '__main__':
    curtain()
    panel_frame()
    dialog_frame()
    bubble()
    button('button_green.svg', GREEN, GREEN_DARK, 'green button')
    button('button_red.svg', RED, RED_DARK, 'red button')
    button('button_wood.svg', WOOD, WOOD_DARK, 'wooden button')
    button_close()
