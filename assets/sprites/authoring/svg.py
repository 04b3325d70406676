# Tiny SVG builder used to author the Pellorin sprites (nanosvg-friendly subset only).
import math

OUT = '#3a2416'      # outline colour used everywhere
EYE_DARK = '#2a1a12'

def n(x):
    s = '%.1f' % x
    if s.endswith('.0'):
        s = s[:-2]
    return '0' if s == '-0' else s

def hex2rgb(c):
    c = c.lstrip('#')
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))

def rgb2hex(r):
    return '#%02x%02x%02x' % tuple(max(0, min(255, int(round(v)))) for v in r)

def mix(a, b, t):
    A, B = hex2rgb(a), hex2rgb(b)
    return rgb2hex([A[i] + (B[i] - A[i]) * t for i in range(3)])

def lighten(c, t):
    return mix(c, '#ffffff', t)

def darken(c, t):
    return mix(c, '#000000', t)


class Svg:
    def __init__(self, w, h, title=''):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self.gid = 0
        self.sw = 6.0
        self.title = title
        self.prefix = 'g'
        self.cache = {}

    def _id(self):
        self.gid += 1
        return '%s%d' % (self.prefix, self.gid)

    def _stops(self, stops):
        out = []
        for st in stops:
            off, col = st[0], st[1]
            op = st[2] if len(st) > 2 else None
            a = '<stop offset="%s" stop-color="%s"' % (('%.2f' % off).rstrip('0').rstrip('.') if off not in (0, 1) else str(off), col)
            if op is not None:
                a += ' stop-opacity="%s"' % ('%.2f' % op).rstrip('0').rstrip('.')
            out.append(a + '/>')
        return ''.join(out)

    def _def(self, fmt, args):
        key = fmt % (('',) + args)
        if key not in self.cache:
            i = self._id()
            self.defs.append(fmt % ((i,) + args))
            self.cache[key] = 'url(#%s)' % i
        return self.cache[key]

    def lin(self, x1, y1, x2, y2, stops):
        return self._def('<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="%s" y1="%s" x2="%s" y2="%s">%s</linearGradient>',
                         (n(x1), n(y1), n(x2), n(y2), self._stops(stops)))

    def rad(self, cx, cy, r, stops, fx=None, fy=None):
        extra = ''
        if fx is not None:
            extra = ' fx="%s" fy="%s"' % (n(fx), n(fy))
        return self._def('<radialGradient id="%s" gradientUnits="userSpaceOnUse" cx="%s" cy="%s" r="%s"%s>%s</radialGradient>',
                         (n(cx), n(cy), n(r), extra, self._stops(stops)))

    def tone(self, base, shade, bbox, light=None):
        """Soft two-tone fill: base colour lit from the upper left, shade towards the lower right."""
        x, y, w, h = bbox
        m = max(w, h)
        hi = light or lighten(base, 0.28)
        return self.rad(x + 0.36 * w, y + 0.3 * h, 0.86 * m,
                        [(0, hi), (0.22, base), (0.6, base), (0.74, shade), (1, shade)])

    def raw(self, s):
        self.body.append(s)

    def comment(self, s):
        self.body.append('<!-- %s -->' % s)

    def _attrs(self, kw):
        parts = []
        for k, v in kw.items():
            if v is None:
                continue
            k = k.rstrip('_').replace('_', '-')
            if isinstance(v, float) or isinstance(v, int):
                v = n(v)
            parts.append('%s="%s"' % (k, v))
        return ' '.join(parts)

    def el(self, tag, **kw):
        self.body.append('<%s %s/>' % (tag, self._attrs(kw)))

    def gopen(self, **kw):
        self.body.append('<g %s>' % self._attrs(kw) if kw else '<g>')

    def gclose(self):
        self.body.append('</g>')

    # --- shape helpers -------------------------------------------------
    def _paint(self, fill, stroke, sw, extra):
        kw = {'fill': fill if fill is not None else 'none'}
        if stroke:
            kw['stroke'] = stroke
            kw['stroke_width'] = self.sw if sw is None else sw
            kw['stroke_linejoin'] = 'round'
            kw['stroke_linecap'] = 'round'
        kw.update(extra)
        return kw

    def ellipse(self, cx, cy, rx, ry, fill, stroke=OUT, sw=None, rot=0, **extra):
        kw = dict(cx=cx, cy=cy, rx=rx, ry=ry)
        if rot:
            kw['transform'] = 'rotate(%s %s %s)' % (n(rot), n(cx), n(cy))
        kw.update(self._paint(fill, stroke, sw, extra))
        self.el('ellipse', **kw)

    def circle(self, cx, cy, r, fill, stroke=OUT, sw=None, **extra):
        kw = dict(cx=cx, cy=cy, r=r)
        kw.update(self._paint(fill, stroke, sw, extra))
        self.el('circle', **kw)

    def rect(self, x, y, w, h, fill, stroke=OUT, sw=None, rx=0, **extra):
        kw = dict(x=x, y=y, width=w, height=h)
        if rx:
            kw['rx'] = rx
            kw['ry'] = rx
        kw.update(self._paint(fill, stroke, sw, extra))
        self.el('rect', **kw)

    def path(self, d, fill, stroke=OUT, sw=None, **extra):
        kw = dict(d=d)
        kw.update(self._paint(fill, stroke, sw, extra))
        self.el('path', **kw)

    def line(self, x1, y1, x2, y2, stroke=OUT, sw=None, **extra):
        self.path('M%s %sL%s %s' % (n(x1), n(y1), n(x2), n(y2)), None, stroke, sw, **extra)

    def blob(self, cx, cy, rx, ry, base, shade, rot=0, stroke=OUT, sw=None):
        self.ellipse(cx, cy, rx, ry, self.tone(base, shade, (cx - rx, cy - ry, 2 * rx, 2 * ry)), stroke, sw, rot)

    def text(self):
        head = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
                % (self.w, self.h, self.w, self.h))
        if self.title:
            head += '<!-- %s -->\n' % self.title
        d = '<defs>\n' + '\n'.join(self.defs) + '\n</defs>\n' if self.defs else ''
        return head + d + '\n'.join(self.body) + '\n</svg>\n'

    def save(self, path):
        with open(path, 'w') as f:
            f.write(self.text())


def P(*pts):
    """Polygon path from points."""
    return 'M' + 'L'.join('%s %s' % (n(x), n(y)) for x, y in pts) + 'Z'

def bumpy(cx, cy, rx, ry, count, bump=0.62, start=-90, jitter=None):
    """Closed cloud outline: arcs bulging outwards between points on an ellipse."""
    pts = []
    for i in range(count):
        a = math.radians(start + 360.0 * i / count)
        k = 1.0
        if jitter:
            k = jitter[i % len(jitter)]
        pts.append((cx + rx * k * math.cos(a), cy + ry * k * math.sin(a)))
    d = 'M%s %s' % (n(pts[0][0]), n(pts[0][1]))
    for i in range(count):
        p, q = pts[i], pts[(i + 1) % count]
        ch = math.hypot(q[0] - p[0], q[1] - p[1])
        r = ch * bump
        d += 'A%s %s 0 0 1 %s %s' % (n(r), n(r), n(q[0]), n(q[1]))
    return d + 'Z'

def star(cx, cy, r1, r2, points=5, rot=-90):
    pts = []
    for i in range(points * 2):
        r = r1 if i % 2 == 0 else r2
        a = math.radians(rot + 180.0 * i / points)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return P(*pts)
