"""The map screen's pictures: the backdrop, the road between the farms, one framed vignette per farm
and the marker of the farm in play. python3 map.py (make_all.py runs it too) writes them into
../map/.

Stops (the farm tiles' centres, in the backdrop's 1080 x 1920 user units): (340, 1520), (740, 1000) and
(340, 480), bottom to top; the road runs from the bottom edge through them into the distance."""
import os, sys
here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
from svg import Svg, OUT, P, bumpy, star, lighten, darken, mix

STOPS = [(340, 1520), (740, 1000), (340, 480)]
FRAME_W, FRAME_H = 420, 300


def backdrop():
    s = Svg(1080, 1920, 'map backdrop 1080 x 1920, opaque: a sky strip with far hills at the top, then '
                        'meadows and fields seen from above, darker to the bottom')
    s.rect(0, 0, 1080, 1920, s.lin(0, 0, 0, 1920, [(0, '#bfe6ff'), (0.1, '#dff3ff'), (0.11, '#9dd66a'),
                                                    (0.55, '#86c857'), (1, '#5fa83f')]), None)
    # Far hills along the horizon.
    s.path('M0 215 C120 150 260 160 380 205 C500 150 640 140 760 200 C880 160 1000 165 1080 200 L1080 260 L0 260Z',
           '#8fcf6a', None)
    s.path('M0 240 C160 205 300 215 460 245 C620 210 820 215 1080 240 L1080 300 L0 300Z', '#7cbf55', None)
    # The sun and the clouds keep to the left: the title and the close button take the top right.
    s.circle(110, 110, 52, s.rad(110, 110, 70, [(0, '#fff7c2'), (0.7, '#ffd84a'), (1, '#ffc02a')]), None)
    for cx, cy, w in ((250, 64, 78), (330, 118, 46)):
        s.path(bumpy(cx, cy, w, w * 0.32, 7, 0.55), '#ffffff', None, opacity=0.9)
    # Patchwork fields.
    fields = [(60, 340, 300, 180, '#a9d870'), (720, 330, 300, 200, '#c9e08a'), (40, 760, 240, 260, '#9ccf62'),
              (800, 700, 240, 240, '#b5dc78'), (760, 1250, 280, 260, '#a3d46a'), (30, 1150, 200, 220, '#c4df86'),
              (620, 1660, 420, 220, '#94c95c'), (20, 1720, 220, 180, '#b0d873')]
    for x, y, w, h, c in fields:
        s.rect(x, y, w, h, c, darken(c, 0.25), 4, rx=28, opacity=0.85)
        for k in range(1, 5):
            yy = y + h * k / 5
            s.line(x + 16, yy, x + w - 16, yy, darken(c, 0.18), 3, stroke_opacity=0.5)
    # A stream across the middle, a pond, trees and flowers.
    s.path('M0 1300 C160 1260 240 1340 380 1310 C520 1280 560 1200 700 1220 C860 1240 940 1180 1080 1160',
           None, '#5fb7e8', 34, stroke_opacity=0.9)
    s.path('M0 1300 C160 1260 240 1340 380 1310 C520 1280 560 1200 700 1220 C860 1240 940 1180 1080 1160',
           None, '#bfe8ff', 8, stroke_opacity=0.8)
    s.ellipse(880, 560, 110, 62, s.rad(870, 550, 120, [(0, '#bfe8ff'), (1, '#4aa3dc')]), '#3a7fb0', 5)
    trees = [(110, 600), (200, 660), (960, 420), (640, 300), (90, 1460), (170, 1540), (980, 1000), (520, 1800),
             (1000, 1560), (60, 1040), (600, 760), (480, 1120)]
    for x, y in trees:
        s.ellipse(x + 6, y + 40, 40, 12, '#3f7a2a', None, opacity=0.35)
        s.rect(x - 7, y + 8, 14, 32, '#8a5a32', OUT, 4, rx=4)
        s.circle(x, y, 36, s.tone('#4caf50', '#2e7d32', (x - 36, y - 36, 72, 72)), OUT, 5)
    for i in range(40):
        x = (i * 271) % 1040 + 20
        y = 320 + (i * 433) % 1560
        s.circle(x, y, 7, ['#ffffff', '#ffe066', '#ff9ec4'][i % 3], OUT, 2)
    return s


def road_path():
    (x0, y0), (x1, y1), (x2, y2) = STOPS
    return ('M560 1920 C560 1760 %d %d %d %d C %d %d %d %d %d %d C %d %d %d %d %d %d C %d %d 640 300 600 210'
            % (x0 + 40, y0 + 150, x0, y0, x0 - 40, y0 - 260, x1 + 60, y1 + 240, x1, y1,
               x1 - 60, y1 - 260, x2 + 60, y2 + 240, x2, y2, x2 - 40, y2 - 160))


def road():
    s = Svg(1080, 1920, 'map road 1080 x 1920, transparent: a dirt road from the bottom edge through the '
                        'three stops into the distance')
    d = road_path()
    s.path(d, None, '#6b4423', 118, stroke_opacity=0.35)
    s.path(d, None, OUT, 104)
    s.path(d, None, s.lin(0, 0, 1080, 0, [(0, '#e8c48a'), (1, '#d9ad6c')]), 90)
    s.path(d, None, '#fff1cf', 8, stroke_dasharray='28 34', stroke_opacity=0.9)
    return s


def frame(s, sky):
    """The wooden frame around a vignette, with its sky."""
    s.rect(6, 6, FRAME_W - 12, FRAME_H - 12, sky, None, rx=34)


def frame_rim(s):
    s.rect(10, 10, FRAME_W - 20, FRAME_H - 20, None, '#a8662c', 16, rx=32)
    s.rect(4, 4, FRAME_W - 8, FRAME_H - 8, None, OUT, 6, rx=36)
    s.rect(19, 19, FRAME_W - 38, FRAME_H - 38, None, '#f0bd73', 3, rx=24, stroke_opacity=0.8)


def barn(s, x, y, w, h, body, roof):
    s.rect(x, y, w, h, s.tone(body, darken(body, 0.25), (x, y, w, h)), OUT, 5)
    s.path(P((x - 12, y + 4), (x + w / 2, y - h * 0.55), (x + w + 12, y + 4)), s.tone(roof, darken(roof, 0.3), (x, y - h * 0.6, w, h * 0.6)), OUT, 5)
    s.rect(x + w * 0.32, y + h * 0.42, w * 0.36, h * 0.58, '#fff4d6', OUT, 4)
    s.line(x + w * 0.32, y + h * 0.42, x + w * 0.68, y + h, OUT, 3)
    s.line(x + w * 0.68, y + h * 0.42, x + w * 0.32, y + h, OUT, 3)


def sunny_farm():
    s = Svg(FRAME_W, FRAME_H, 'map farm 0, 420 x 300: the sunny farm at noon, red barn and silo, a meadow '
                              'with a fence and hay; framed in wood')
    frame(s, s.lin(0, 0, 0, 300, [(0, '#7cc8ff'), (0.6, '#d8f1ff')]))
    s.circle(330, 70, 34, s.rad(330, 70, 50, [(0, '#fff7c2'), (0.7, '#ffd84a'), (1, '#ffbf2a')]), None)
    s.path(bumpy(110, 64, 46, 16, 6, 0.55), '#ffffff', None, opacity=0.95)
    s.path('M6 190 C90 150 170 160 250 185 C320 160 380 165 414 175 L414 260 Q414 294 380 294 L40 294 Q6 294 6 260Z', '#8fd05e', OUT, 5)
    s.path('M6 225 C120 205 260 215 414 220 L414 260 Q414 294 380 294 L40 294 Q6 294 6 260Z', '#6cb845', None)
    barn(s, 70, 140, 120, 90, '#e8453c', '#a8322a')
    s.rect(205, 110, 44, 120, s.tone('#d9dde4', '#9aa3b0', (205, 110, 44, 120)), OUT, 5, rx=8)
    s.ellipse(227, 110, 22, 12, '#b84b3a', OUT, 4)
    for i in range(6):
        x = 270 + i * 22
        s.rect(x, 200, 8, 40, '#f3d3a0', OUT, 3, rx=3)
    s.line(262, 212, 400, 212, OUT, 4)
    s.line(262, 228, 400, 228, OUT, 4)
    s.rect(300, 245, 70, 36, s.tone('#ffd45a', '#d89a1e', (300, 245, 70, 36)), OUT, 4, rx=10)
    for x, y in ((40, 260), (120, 270), (200, 258), (380, 270)):
        s.circle(x, y, 6, '#ffffff', OUT, 2)
    frame_rim(s)
    return s


def lakeside_farm():
    s = Svg(FRAME_W, FRAME_H, 'map farm 1, 420 x 300: the lakeside farm at sunset, a windmill, a lake and '
                              'reeds under an orange sky; framed in wood')
    frame(s, s.lin(0, 0, 0, 300, [(0, '#ff9a5a'), (0.45, '#ffd08a'), (0.7, '#ffe8b8')]))
    s.circle(300, 150, 46, s.rad(300, 150, 60, [(0, '#fff4c0'), (0.7, '#ffb347'), (1, '#ff8a3a')]), None)
    s.path('M6 170 C100 140 180 150 260 168 C330 150 380 152 414 160 L414 260 Q414 294 380 294 L40 294 Q6 294 6 260Z', '#b58a5a', OUT, 5)
    s.path('M6 200 C130 185 280 190 414 195 L414 260 Q414 294 380 294 L40 294 Q6 294 6 260Z', '#8fbf5e', None)
    s.ellipse(270, 245, 130, 36, s.lin(0, 210, 0, 280, [(0, '#ffcf8a'), (1, '#5aa0d8')]), OUT, 5)
    s.path('M190 245 L350 245', None, '#fff1cf', 4, stroke_opacity=0.8)
    # Windmill.
    s.path(P((70, 230), (88, 120), (122, 120), (140, 230)), s.tone('#f4e4c8', '#c9ac82', (70, 120, 70, 110)), OUT, 5)
    s.path(P((80, 122), (105, 92), (130, 122)), '#a8463a', OUT, 5)
    s.rect(96, 190, 18, 40, '#7a4a2a', OUT, 4, rx=4)
    cx, cy = 105, 112
    for a, b in (((-70, -40), (-60, -52)), ((70, 40), (60, 52)), ((40, -70), (52, -60)), ((-40, 70), (-52, 60))):
        s.path(P((cx, cy), (cx + a[0], cy + a[1]), (cx + b[0], cy + b[1])), '#fff4d6', OUT, 4)
    s.circle(cx, cy, 8, '#a8463a', OUT, 4)
    for x in (40, 52, 168, 180, 380, 392):
        s.path('M%d 262 C%d 240 %d 230 %d 218' % (x, x - 2, x + 4, x + 2), None, '#4f7a2a', 5)
        s.ellipse(x + 2, 220, 4, 10, '#8a5a32', OUT, 2)
    s.path('M230 60 l10 -6 l10 6 M260 44 l8 -5 l8 5', None, '#6b3a2a', 3)
    frame_rim(s)
    return s


def mountain_farm():
    s = Svg(FRAME_W, FRAME_H, 'map farm 2, 420 x 300: the mountain pasture at dusk, snowy peaks, a log '
                              'cabin with a lit window and pines under the first stars; framed in wood')
    frame(s, s.lin(0, 0, 0, 300, [(0, '#3b3f86'), (0.55, '#8a6fb8'), (0.8, '#f0a6a0')]))
    for i, (x, y) in enumerate(((60, 50), (140, 36), (250, 60), (330, 40), (380, 80), (200, 90))):
        s.path(star(x, y, 7 if i % 2 else 5, 3), '#fff7c2', None)
    s.circle(90, 80, 22, '#fff4d6', None)
    s.circle(100, 74, 20, '#4a4a8e', None)
    s.path(P((6, 210), (110, 90), (170, 150), (250, 70), (414, 200), (414, 240), (6, 240)),
           s.lin(0, 70, 0, 230, [(0, '#9aa6c8'), (1, '#5f6a94')]), OUT, 5)
    s.path(P((80, 125), (110, 90), (135, 118), (120, 112), (104, 128)), '#ffffff', OUT, 3)
    s.path(P((215, 108), (250, 70), (290, 110), (270, 104), (250, 120), (232, 104)), '#ffffff', OUT, 3)
    s.path('M6 225 C110 200 250 205 414 215 L414 260 Q414 294 380 294 L40 294 Q6 294 6 260Z', '#5f9a4a', OUT, 5)
    s.path('M6 255 C130 240 280 245 414 250 L414 260 Q414 294 380 294 L40 294 Q6 294 6 260Z', '#4f8a3c', None)
    # Cabin.
    s.rect(220, 190, 110, 70, s.tone('#b07a48', '#7a4a2a', (220, 190, 110, 70)), OUT, 5)
    for k in range(1, 4):
        s.line(224, 190 + k * 17, 326, 190 + k * 17, '#6b3f22', 3)
    s.path(P((208, 194), (275, 150), (342, 194)), s.tone('#7a4a2a', '#4a2a16', (208, 150, 134, 44)), OUT, 5)
    s.path(P((214, 190), (275, 150), (336, 190), (330, 182), (275, 160), (220, 182)), '#ffffff', None, opacity=0.9)
    s.rect(244, 210, 26, 24, s.rad(257, 222, 20, [(0, '#fff4a0'), (1, '#ffb830')]), OUT, 4, rx=3)
    s.rect(290, 220, 22, 40, '#5a3318', OUT, 4, rx=3)
    s.ellipse(257, 222, 30, 26, '#ffd860', None, opacity=0.25)
    for x, y, h in ((60, 250, 70), (100, 262, 56), (370, 258, 64), (150, 268, 44)):
        s.rect(x - 5, y - 6, 10, 14, '#6b3f22', OUT, 3)
        s.path(P((x, y - h), (x + h * 0.38, y - 4), (x - h * 0.38, y - 4)), s.tone('#3f8a4a', '#21552c', (x - 20, y - h, 40, h)), OUT, 4)
    frame_rim(s)
    return s


def pin():
    s = Svg(160, 200, 'map marker 160 x 200: a red map pin with a white star, its point at (80, 190)')
    s.ellipse(80, 188, 30, 9, '#000000', None, opacity=0.25)
    s.path('M80 190 C60 150 18 118 18 76 A62 62 0 1 1 142 76 C142 118 100 150 80 190Z',
           s.tone('#ff6a56', '#c8342a', (18, 14, 124, 176)), OUT, 6)
    s.circle(80, 76, 38, '#fff4d6', OUT, 5)
    s.path(star(80, 78, 26, 11), s.tone('#ffd84a', '#e09a12', (54, 52, 52, 52)), OUT, 4)
    return s


def album_ring():
    s = Svg(160, 160, 'album selection ring 160 x 160: a golden glow ring around a chosen entry (ring radius 70)')
    s.circle(80, 80, 74, None, '#ffd23f', 10, stroke_opacity=0.45)
    s.circle(80, 80, 68, None, '#ffb020', 7)
    s.circle(80, 80, 68, None, '#fff4b0', 2.5)
    return s


def save_all(out):
    folder = os.path.join(out, 'map')
    os.makedirs(folder, exist_ok=True)
    for name, pic in (('backdrop', backdrop()), ('road', road()), ('farm_0', sunny_farm()),
                      ('farm_1', lakeside_farm()), ('farm_2', mountain_farm()), ('pin', pin())):
        pic.save(os.path.join(folder, name + '.svg'))
    album_ring().save(os.path.join(out, 'menus', 'album_ring.svg'))


if __name__ == '__main__':
    save_all(os.path.dirname(here))
