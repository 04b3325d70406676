import math, os, sys
from svg import *

BED_X0, BED_X1 = 222, 504
FAR_RIM_Y, NEAR_RIM_Y = 158, 194

def wheel(s, cx, cy, r, hub, hubS):
    s.circle(cx, cy, r, s.rad(cx - r * 0.3, cy - r * 0.3, r * 1.4, [(0, '#4e505a'), (0.6, '#34353d'), (1, '#24252b')]), OUT, 6)
    s.circle(cx, cy, r * 0.78, None, '#4c4e58', 5)
    for i in range(10):
        a = math.radians(i * 36)
        s.line(cx + r * 0.8 * math.cos(a), cy + r * 0.8 * math.sin(a), cx + r * 0.95 * math.cos(a), cy + r * 0.95 * math.sin(a), '#1c1d22', 4)
    s.circle(cx, cy, r * 0.5, s.tone(hub, hubS, (cx - r * 0.5, cy - r * 0.5, r, r)), OUT, 5)
    for i in range(5):
        a = math.radians(-90 + i * 72)
        s.circle(cx + r * 0.3 * math.cos(a), cy + r * 0.3 * math.sin(a), max(2.5, r * 0.055), darken(hubS, 0.3), None)
    s.circle(cx, cy, r * 0.14, darken(hubS, 0.2), OUT, 3)

def arch(s, cx, y, r, col='#2a2a32'):
    s.path('M%s %sA%s %s 0 0 1 %s %sZ' % (n(cx - r), n(y), n(r), n(r), n(cx + r), n(y)), col, OUT, 5)

def bed(s, body, bodyS, trim):
    """Open cargo bed: far wall inside face, hay, then the near side panel with its rim."""
    s.comment('cargo bed: far rim and dark inside, the opening animals drop into')
    inner = darken(bodyS, 0.45)
    s.rect(BED_X0 + 8, FAR_RIM_Y, BED_X1 - BED_X0 - 14, 14, s.tone(body, bodyS, (BED_X0, FAR_RIM_Y, 280, 14)), OUT, 5, rx=6)
    s.rect(BED_X0 + 12, FAR_RIM_Y + 12, BED_X1 - BED_X0 - 22, 42, s.lin(0, FAR_RIM_Y + 12, 0, FAR_RIM_Y + 54, [(0, inner), (1, darken(inner, 0.35))]), OUT, 5)
    for x in range(BED_X0 + 40, BED_X1 - 10, 46):
        s.line(x, FAR_RIM_Y + 16, x, FAR_RIM_Y + 50, darken(inner, 0.3), 4)
    s.comment('hay')
    hay = ''
    x = BED_X0 + 14
    d = 'M%s %s' % (n(x), NEAR_RIM_Y + 6)
    i = 0
    while x < BED_X1 - 16:
        h = (22, 30, 18, 27, 33, 20)[i % 6]
        d += 'L%s %sL%s %s' % (n(x + 7), n(NEAR_RIM_Y - h + 4), n(x + 14), n(NEAR_RIM_Y + 2))
        x += 14
        i += 1
    d += 'L%s %sZ' % (n(x), NEAR_RIM_Y + 6)
    s.path(d, s.lin(0, NEAR_RIM_Y - 24, 0, NEAR_RIM_Y + 6, [(0, '#fff0a8'), (0.5, '#ffd95a'), (1, '#e8b040')]), '#b07a20', 3)
    s.comment('near side panel')
    s.rect(BED_X0, NEAR_RIM_Y + 6, BED_X1 - BED_X0, 84, s.tone(body, bodyS, (BED_X0, NEAR_RIM_Y, 282, 90)), OUT, 6, rx=8)
    for y in (NEAR_RIM_Y + 36, NEAR_RIM_Y + 60):
        s.line(BED_X0 + 10, y, BED_X1 - 10, y, bodyS, 5)
    for x in (BED_X0 + 70, BED_X0 + 140, BED_X0 + 210):
        s.rect(x - 6, NEAR_RIM_Y + 12, 12, 72, s.lin(x - 6, 0, x + 6, 0, [(0, lighten(body, 0.15)), (1, bodyS)]), OUT, 4, rx=4)
    s.rect(BED_X0 - 4, NEAR_RIM_Y, BED_X1 - BED_X0 + 8, 16, s.lin(0, NEAR_RIM_Y, 0, NEAR_RIM_Y + 16, [(0, lighten(trim, 0.35)), (1, trim)]), OUT, 5, rx=7)
    s.rect(BED_X1 - 14, NEAR_RIM_Y + 40, 10, 18, '#ff5a3a', OUT, 3.5, rx=3)

def pickup(skin, body, bodyS, hub, hubS, trim, extra):
    s = Svg(512, 384, 'Pellorin truck skin %d: cab on the left, open cargo bed on the right' % skin)
    s.prefix = 't%d' % skin
    s.ellipse(262, 372, 240, 10, '#000000', None, fill_opacity=0.18)
    s.comment('chassis')
    s.rect(12, 262, 494, 32, s.lin(0, 262, 0, 294, [(0, '#6a6c78'), (1, '#3a3b44')]), OUT, 6, rx=12)
    bed(s, body, bodyS, trim)
    s.comment('cab and hood')
    cab = 'M12 284L12 216Q12 194 36 192L104 186L106 118Q108 92 134 92L192 92Q214 92 218 114L230 196L230 284Z'
    s.path(cab, s.tone(body, bodyS, (12, 92, 218, 192)), OUT, 6)
    if 'stripe' in extra:
        s.path('M14 236L228 236L228 250L14 250Z', extra['stripe'], None)
        s.path('M236 244L500 244L500 256L236 256Z', extra['stripe'], None)
    s.path('M124 112L194 112Q203 112 205 121L212 178L124 178Z', s.lin(124, 112, 212, 178, [(0, '#e9fbff'), (0.5, '#a8e2f8'), (1, '#6cc3ea')]), OUT, 5)
    s.path('M150 114L130 150', None, '#ffffff', 8, opacity=0.7)
    s.path('M174 114L148 176', None, '#ffffff', 5, opacity=0.5)
    s.comment('door, handle, mirror, lights')
    s.path('M114 186L114 262L224 262L224 196Q222 188 216 188Z', None, bodyS, 4)
    s.rect(188, 202, 24, 8, '#e8eaee', OUT, 3, rx=4)
    s.rect(94, 146, 12, 26, darken(bodyS, 0.2), OUT, 4, rx=4)
    s.ellipse(22, 212, 9, 13, s.rad(20, 208, 14, [(0, '#ffffff'), (1, '#ffe27a')]), OUT, 4)
    s.rect(10, 230, 22, 30, '#8c909c', OUT, 4, rx=5)
    for y in (238, 246, 254):
        s.line(14, y, 28, y, '#4a4c56', 2.5)
    s.path('M30 196Q60 190 96 188', None, lighten(body, 0.35), 5, opacity=0.8)
    s.path('M118 100L188 100', None, lighten(body, 0.35), 5, opacity=0.8)
    if 'star' in extra:
        s.path(star(152, 214, 16, 7), extra['star'], OUT, 4)
    if 'rack' in extra:
        s.rect(118, 78, 84, 10, extra['rack'], OUT, 4, rx=4)
        for x in (128, 192):
            s.line(x, 86, x, 94, OUT, 5)
        for x in (138, 160, 182):
            s.circle(x, 74, 7, '#ffcf3a', OUT, 3.5)
    if 'chrome' in extra:
        s.rect(6, 270, 40, 20, s.lin(0, 270, 0, 290, [(0, '#ffffff'), (1, '#9aa4b2')]), OUT, 4, rx=8)
        s.rect(470, 270, 40, 20, s.lin(0, 270, 0, 290, [(0, '#ffffff'), (1, '#9aa4b2')]), OUT, 4, rx=8)
    s.comment('wheels')
    arch(s, 126, 286, 62)
    arch(s, 398, 286, 62)
    wheel(s, 126, 318, 52, hub, hubS)
    wheel(s, 398, 318, 52, hub, hubS)
    if 'sparkle' in extra:
        for (x, y, r) in ((60, 150, 14), (300, 120, 11), (470, 130, 15)):
            s.path(star(x, y, r, r * 0.32, 4), '#fffbe0', '#e0a012', 3)
    return s

def tractor():
    body, bodyS = '#56c04a', '#2f8a34'
    s = Svg(512, 384, 'Pellorin truck skin 2: green tractor with an open trailer bed on the right')
    s.prefix = 't2'
    s.ellipse(262, 372, 240, 10, '#000000', None, fill_opacity=0.18)
    s.comment('hitch and trailer frame')
    s.rect(180, 270, 320, 24, s.lin(0, 270, 0, 294, [(0, '#6a6c78'), (1, '#3a3b44')]), OUT, 6, rx=10)
    bed(s, '#e0473c', '#b02c2c', '#c89a5a')
    s.comment('exhaust')
    s.rect(58, 118, 14, 80, s.lin(58, 0, 72, 0, [(0, '#9aa0aa'), (1, '#4a4e58')]), OUT, 5, rx=4)
    s.rect(54, 110, 22, 12, '#3a3c44', OUT, 4, rx=3)
    s.comment('hood')
    s.path('M10 280L10 212Q10 194 30 194L112 194L112 280Z', s.tone(body, bodyS, (10, 194, 102, 86)), OUT, 6)
    for y in (214, 232, 250):
        s.line(20, y, 44, y, bodyS, 4)
    s.ellipse(16, 206, 7, 9, '#fff6c0', OUT, 4)
    s.comment('cab')
    s.path('M100 280L100 96L214 96L214 280Z', s.tone(body, bodyS, (100, 96, 114, 184)), OUT, 6)
    s.path('M112 108L202 108L202 196L112 196Z', s.lin(112, 108, 202, 196, [(0, '#e9fbff'), (0.5, '#a8e2f8'), (1, '#6cc3ea')]), OUT, 5)
    s.line(157, 108, 157, 196, bodyS, 6)
    s.path('M132 112L116 150', None, '#ffffff', 8, opacity=0.7)
    s.path('M182 112L166 150', None, '#ffffff', 6, opacity=0.6)
    s.rect(88, 80, 138, 20, s.tone('#ffd23f', '#e09a12', (88, 80, 138, 20)), OUT, 6, rx=8)
    s.circle(206, 72, 8, '#ff8a2a', OUT, 4)
    s.comment('wheels with fenders')
    wheel(s, 52, 332, 38, '#ffd23f', '#e09a12')
    wheel(s, 160, 304, 66, '#ffd23f', '#e09a12')
    s.path('M84 300A76 76 0 0 1 236 300L222 300A62 62 0 0 0 98 300Z', s.tone(body, bodyS, (84, 224, 152, 76)), OUT, 5)
    arch(s, 400, 286, 60)
    wheel(s, 400, 320, 50, '#ffd23f', '#e09a12')
    return s

