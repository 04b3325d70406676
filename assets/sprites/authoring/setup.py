# Draws the settings and about pop-ups' pictures (sprites/setup/): called by make_all.py.
# Same look as the main screen's round buttons: a shaded disc on a lip, a soft highlight, a white ring
# and a bold icon. No text in the pictures (the game writes every word).
#
#   btn_sound.svg, btn_vibrate.svg   220 x 220, round toggle buttons (disc centre 110, 102, radius 96)
#   disabled.svg                     220 x 220, the "off" cover laid over a toggle: dimmed face, red slash
#   icon_about.svg, icon_rate.svg, icon_tutorial.svg, icon_language.svg   128 x 128, icons for the wide buttons
#   about_badge.svg                  400 x 400, the game's emblem on the about pop-up
#   icon_motion.svg, icon_text.svg   128 x 128, icons of the reduced motion and text size buttons
#   slider_track.svg, slider_fill.svg  400 x 48, a level slider's groove and its filled part
#   slider_knob.svg                  96 x 96, the knob a player drags along a level slider
import math
import os

from svg import Svg, OUT, lighten, darken, P, n, star
from svgkit import CREAM, CREAM_DARK, GREEN, GREEN_DARK, RED, RED_DARK, GOLD, GOLD_DARK
import animals
import trucks

BLUE = '#4fa3e0'
BLUE_DARK = '#2f6fa8'
ORANGE = '#ff9a3c'
ORANGE_DARK = '#d2661c'


def disc(s, cx, cy, r, base, dark):
    s.circle(cx, cy + 10, r, darken(dark, 0.25), OUT, 7)
    s.circle(cx, cy, r, s.tone(base, dark, (cx - r, cy - r, 2 * r, 2 * r)), OUT, 7)
    s.ellipse(cx - r * 0.35, cy - r * 0.55, r * 0.38, r * 0.16, '#ffffff', None, opacity=0.45, rot=-25)
    s.circle(cx, cy, r * 0.81, None, '#ffffff', 5, opacity=0.3)


def toggle(name, base, dark, icon, title):
    s = Svg(220, 220, 'Pellorin settings: %s toggle (disc centre 110, 102, radius 96)' % title)
    s.prefix = 'u' + name[:2]
    disc(s, 110, 102, 96, base, dark)
    icon(s, 110, 102)
    return s


def icon_speaker(s, cx, cy):
    s.path(P((cx - 52, cy - 18), (cx - 28, cy - 18), (cx + 4, cy - 46), (cx + 4, cy + 46), (cx - 28, cy + 18),
             (cx - 52, cy + 18)), s.tone(CREAM, CREAM_DARK, (cx - 52, cy - 46, 56, 92)), OUT, 6)
    for r, op in ((24, 1.0), (44, 0.85)):
        a0, a1 = math.radians(-48), math.radians(48)
        d = 'M%s %sA%s %s 0 0 1 %s %s' % (n(cx + 8 + r * math.cos(a0)), n(cy + r * math.sin(a0)), n(r), n(r),
                                          n(cx + 8 + r * math.cos(a1)), n(cy + r * math.sin(a1)))
        s.path(d, None, OUT, 16, opacity=op)
        s.path(d, None, '#ffffff', 8, opacity=op)


def icon_phone(s, cx, cy):
    s.rect(cx - 26, cy - 46, 52, 92, s.tone('#5a5e6a', '#33353d', (cx - 26, cy - 46, 52, 92)), OUT, 6, rx=12)
    s.rect(cx - 18, cy - 34, 36, 58, s.lin(0, cy - 34, 0, cy + 24, [(0, '#e9fbff'), (1, '#8fd2f2')]), OUT, 3, rx=4)
    s.circle(cx, cy + 34, 5, '#c8ccd6', None)
    # The buzz on both sides.
    for side in (-1, 1):
        x = cx + side * 40
        d = 'M%s %sL%s %sL%s %sL%s %sL%s %s' % (n(x), n(cy - 34), n(x + side * 10), n(cy - 17), n(x), n(cy),
                                                n(x + side * 10), n(cy + 17), n(x), n(cy + 34))
        s.path(d, None, OUT, 13)
        s.path(d, None, '#ffffff', 6)


def disabled():
    s = Svg(220, 220, 'Pellorin settings: "off" cover for a toggle (same disc as the toggles, centre 110, 102)')
    s.prefix = 'udi'
    s.circle(110, 102, 96, '#3a2416', None, opacity=0.42)
    s.circle(110, 102, 70, None, OUT, 26)
    s.circle(110, 102, 70, None, RED, 16)
    # The slash from the upper left to the lower right, across the ring.
    k = 70 / math.sqrt(2)
    s.line(110 - k, 102 - k, 110 + k, 102 + k, OUT, 26)
    s.line(110 - k, 102 - k, 110 + k, 102 + k, RED, 16)
    s.ellipse(78, 52, 16, 7, '#ffffff', None, opacity=0.5, rot=-35)
    return s


def small_icon(name, draw, title):
    s = Svg(128, 128, 'Pellorin settings: %s icon' % title)
    s.prefix = 'u' + name[:2]
    draw(s, 64, 64)
    return s


def draw_about(s, cx, cy):
    r = 54
    s.circle(cx, cy + 5, r, darken(BLUE_DARK, 0.25), OUT, 6)
    s.circle(cx, cy, r, s.tone(BLUE, BLUE_DARK, (cx - r, cy - r, 2 * r, 2 * r)), OUT, 6)
    s.circle(cx, cy - 26, 9, '#ffffff', OUT, 4)
    s.rect(cx - 9, cy - 8, 18, 44, '#ffffff', OUT, 4, rx=6)
    s.ellipse(cx - 22, cy - 32, 12, 6, '#ffffff', None, opacity=0.45, rot=-30)


def draw_rate(s, cx, cy):
    d = star(cx, cy + 4, 58, 26)
    s.path(d, darken(GOLD_DARK, 0.2), OUT, 6, transform='translate(0 5)')
    s.path(d, s.tone('#ffe680', GOLD_DARK, (cx - 58, cy - 54, 116, 112)), OUT, 6)
    s.circle(cx - 12, cy + 2, 5, OUT, None)
    s.circle(cx + 12, cy + 2, 5, OUT, None)
    s.path('M%s %sQ%s %s %s %s' % (n(cx - 12), n(cy + 16), n(cx), n(cy + 26), n(cx + 12), n(cy + 16)), None, OUT, 4)
    s.circle(cx - 24, cy + 14, 6, '#ff6f86', None, opacity=0.45)
    s.circle(cx + 24, cy + 14, 6, '#ff6f86', None, opacity=0.45)


def draw_tutorial(s, cx, cy):
    # A round "once more" arrow around a little sprout: the lessons grow anew.
    r = 40
    a0, a1 = math.radians(120), math.radians(400)
    d = 'M%s %sA%s %s 0 1 1 %s %s' % (n(cx + r * math.cos(a0)), n(cy + r * math.sin(a0)), n(r), n(r),
                                      n(cx + r * math.cos(a1)), n(cy + r * math.sin(a1)))
    s.path(d, None, OUT, 22)
    s.path(d, None, GREEN, 12)
    # The arrow head at the end, pointing on along the circle.
    ex, ey = cx + r * math.cos(a1), cy + r * math.sin(a1)
    tx, ty = -math.sin(a1), math.cos(a1)
    px, py = -ty, tx
    s.path(P((ex + tx * 22, ey + ty * 22), (ex + px * 18, ey + py * 18), (ex - px * 18, ey - py * 18)), GREEN, OUT, 5)
    s.path('M%s %sL%s %s' % (n(cx), n(cy + 22), n(cx), n(cy - 4)), None, OUT, 11)
    s.path('M%s %sL%s %s' % (n(cx), n(cy + 22), n(cx), n(cy - 4)), None, GREEN_DARK, 5)
    s.path('M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Z' % (
        n(cx), n(cy - 2), n(cx - 6), n(cy - 18), n(cx - 20), n(cy - 20), n(cx - 26), n(cy - 14),
        n(cx - 22), n(cy - 4), n(cx - 10), n(cy), n(cx), n(cy - 2)), '#8fdc5e', OUT, 4)
    s.path('M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Z' % (
        n(cx), n(cy - 6), n(cx + 6), n(cy - 22), n(cx + 20), n(cy - 26), n(cx + 28), n(cy - 20),
        n(cx + 24), n(cy - 10), n(cx + 12), n(cy - 4), n(cx), n(cy - 6)), '#8fdc5e', OUT, 4)


def draw_language(s, cx, cy):
    # A globe: a blue disc with white meridians and parallels.
    r = 52
    s.circle(cx, cy + 5, r, darken(GREEN_DARK, 0.25), OUT, 6)
    s.circle(cx, cy, r, s.tone('#6cc3f0', BLUE_DARK, (cx - r, cy - r, 2 * r, 2 * r)), OUT, 6)
    s.ellipse(cx, cy, r * 0.45, r - 3, None, '#ffffff', 5)
    s.line(cx, cy - r + 3, cx, cy + r - 3, '#ffffff', 5)
    s.line(cx - r + 3, cy, cx + r - 3, cy, '#ffffff', 5)
    for dy in (-0.55, 0.55):
        half = r * math.sqrt(1 - dy * dy) - 4
        s.line(cx - half, cy + dy * r, cx + half, cy + dy * r, '#ffffff', 4)
    s.ellipse(cx - 22, cy - 30, 12, 6, '#ffffff', None, opacity=0.45, rot=-30)


def draw_motion(s, cx, cy):
    # A wave calmed into a straight line: a purple disc with a fading wave and a level bar.
    r = 54
    s.circle(cx, cy + 5, r, darken('#6a4fb0', 0.25), OUT, 6)
    s.circle(cx, cy, r, s.tone('#9a7be0', '#6a4fb0', (cx - r, cy - r, 2 * r, 2 * r)), OUT, 6)
    s.path('M%s %sQ%s %s %s %sT%s %s' % (n(cx - 34), n(cy - 10), n(cx - 17), n(cy - 30), n(cx), n(cy - 10),
                                        n(cx + 34), n(cy - 10)), None, '#ffffff', 7, opacity=0.55)
    s.line(cx - 34, cy + 18, cx + 34, cy + 18, '#ffffff', 9)
    s.ellipse(cx - 22, cy - 32, 12, 6, '#ffffff', None, opacity=0.45, rot=-30)


def draw_text_size(s, cx, cy):
    # A small and a large letter A on a gold disc.
    r = 54
    s.circle(cx, cy + 5, r, darken(GOLD_DARK, 0.25), OUT, 6)
    s.circle(cx, cy, r, s.tone(GOLD, GOLD_DARK, (cx - r, cy - r, 2 * r, 2 * r)), OUT, 6)
    for (x, h, w) in ((cx - 22, 30, 18), (cx + 12, 52, 30)):
        base = cy + 26
        s.path(P((x - w / 2, base), (x, base - h), (x + w / 2, base)), None, '#ffffff', 7)
        s.line(x - w / 4, base - h * 0.38, x + w / 4, base - h * 0.38, '#ffffff', 6)
    s.ellipse(cx - 22, cy - 32, 12, 6, '#ffffff', None, opacity=0.45, rot=-30)


def slider_bar(name, fill, title):
    s = Svg(400, 48, 'Pellorin settings: level slider %s' % title)
    s.prefix = 'u' + name[:2]
    s.rect(4, 8, 392, 36, darken(fill, 0.3), None, rx=18)
    s.rect(4, 4, 392, 36, fill, OUT, 5, rx=18)
    s.rect(18, 10, 364, 8, '#ffffff', None, rx=4, opacity=0.35)
    return s


def slider_knob():
    s = Svg(96, 96, 'Pellorin settings: level slider knob')
    s.prefix = 'ukn'
    disc(s, 48, 44, 38, CREAM, CREAM_DARK)
    return s


def about_badge():
    s = Svg(400, 400, 'Pellorin about: the game\'s emblem (the red truck and a chick on a green badge)')
    s.prefix = 'uab'
    cx, cy = 200, 196
    s.circle(cx, cy + 12, 180, '#000000', None, opacity=0.18)
    s.circle(cx, cy, 180, s.tone(GREEN, GREEN_DARK, (cx - 180, cy - 180, 360, 360)), OUT, 9)
    s.circle(cx, cy, 146, s.tone(CREAM, CREAM_DARK, (cx - 146, cy - 146, 292, 292)), OUT, 7)
    s.circle(cx, cy, 163, None, '#ffffff', 5, opacity=0.35)
    for a in range(0, 360, 30):
        r = math.radians(a + 15)
        s.path(star(cx + 163 * math.cos(r), cy + 163 * math.sin(r), 9, 4, 4), '#fffbe0', None, opacity=0.9)
    s.comment('the truck (skin 0) and a chick riding on its bed')
    t = trucks.pickup(0, '#ec4a3f', '#b8302e', '#f4f4f0', '#c8c8c0', '#d23a34', {})
    c = animals.make('chicken', 1, 'normal')
    for src, (x, y, k, ax, ay) in ((c, (262, 170, 0.5, 128, 232)), (t, (200, 262, 0.52, 256, 370))):
        for d in src.defs:
            if d not in s.defs:
                s.defs.append(d)
        s.gopen(transform='translate(%s %s) scale(%s) translate(%s %s)' % (n(x), n(y), n(k), n(-ax), n(-ay)))
        s.body.extend(src.body)
        s.gclose()
    return s


def pictures():
    return [('btn_sound.svg', toggle('sound', BLUE, BLUE_DARK, icon_speaker, 'sound')),
            ('btn_vibrate.svg', toggle('vibrate', ORANGE, ORANGE_DARK, icon_phone, 'vibration')),
            ('disabled.svg', disabled()),
            ('icon_about.svg', small_icon('about', draw_about, 'about')),
            ('icon_rate.svg', small_icon('rate', draw_rate, 'rating')),
            ('icon_tutorial.svg', small_icon('tutorial', draw_tutorial, 'tutorial reset')),
            ('icon_language.svg', small_icon('language', draw_language, 'language')),
            ('about_badge.svg', about_badge()),
            ('icon_motion.svg', small_icon('motion', draw_motion, 'reduced motion')),
            ('icon_text.svg', small_icon('text', draw_text_size, 'text size')),
            ('slider_track.svg', slider_bar('track', '#c9a27a', 'groove')),
            ('slider_fill.svg', slider_bar('fill', GREEN, 'fill')),
            ('slider_knob.svg', slider_knob())]


def save_all(root):
    folder = os.path.join(root, 'setup')
    os.makedirs(folder, exist_ok=True)
    for name, s in pictures():
        s.save(os.path.join(folder, name))


if __name__ == '__main__':
    save_all(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
