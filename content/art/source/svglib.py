"""Geometry-to-SVG helpers for the Parapet art. Shapes are authored in world units (y up)
and written at 100 px per unit. Only features nanosvg (SDL_image) draws are used:
paths, fills, strokes, opacity and linear gradients."""
import math
from shapely.geometry import Polygon, Point, LineString, MultiPolygon, GeometryCollection, box
from shapely.ops import unary_union
from shapely import affinity

PPU = 100.0
OUTLINE = '#2b2233'
OW = 3.0          # outline width, px at 100 px per unit
RES = 20          # buffer resolution (segments per quarter circle)


def circle(cx, cy, r):
    return Point(cx, cy).buffer(r, resolution=RES)


def ellipse(cx, cy, rx, ry, rot=0):
    g = affinity.scale(Point(0, 0).buffer(1, resolution=RES), rx, ry, origin=(0, 0))
    if rot:
        g = affinity.rotate(g, rot, origin=(0, 0))
    return affinity.translate(g, cx, cy)


def capsule(p0, p1, r0, r1=None):
    """A limb: round ends, radius r0 at p0 and r1 at p1 (tapered when they differ)."""
    if r1 is None or abs(r1 - r0) < 1e-9:
        return LineString([p0, p1]).buffer(r0, resolution=RES)
    n = 12
    parts = []
    for i in range(n + 1):
        t = i / n
        p = (p0[0] + (p1[0] - p0[0]) * t, p0[1] + (p1[1] - p0[1]) * t)
        parts.append(circle(p[0], p[1], r0 + (r1 - r0) * t))
    return unary_union(parts).convex_hull


def poly(pts):
    return Polygon(pts).buffer(0)


def rounded(g, r):
    """Round the convex corners of a shape."""
    return g.buffer(-r, resolution=RES).buffer(r, resolution=RES)


def soft(g, r):
    """Round both convex and concave corners."""
    return g.buffer(-r, resolution=RES).buffer(2 * r, resolution=RES).buffer(-r, resolution=RES)


def bez(p0, p1, p2, p3, n=16):
    pts = []
    for i in range(n + 1):
        t = i / n
        a = (1 - t) ** 3
        b = 3 * (1 - t) ** 2 * t
        c = 3 * (1 - t) * t * t
        d = t ** 3
        pts.append((a * p0[0] + b * p1[0] + c * p2[0] + d * p3[0],
                    a * p0[1] + b * p1[1] + c * p2[1] + d * p3[1]))
    return pts


def path_pts(*segs):
    """Joins point lists (e.g. several bez() calls) into one list without duplicates."""
    out = []
    for s in segs:
        for p in s:
            if not out or abs(out[-1][0] - p[0]) > 1e-9 or abs(out[-1][1] - p[1]) > 1e-9:
                out.append(p)
    return out


def shade(g, dx=0.04, dy=None):
    """The lower-right rim of a shape (light comes from the top-left)."""
    if dy is None:
        dy = dx
    return g.difference(affinity.translate(g, -dx, dy))


def light(g, dx=0.03, dy=None):
    if dy is None:
        dy = dx
    return g.difference(affinity.translate(g, dx, -dy))


def T(g, dx, dy):
    return affinity.translate(g, dx, dy)


def R(g, deg, origin=(0, 0)):
    return affinity.rotate(g, deg, origin=origin)


def S(g, sx, sy=None, origin=(0, 0)):
    return affinity.scale(g, sx, sy if sy is not None else sx, origin=origin)


def polys_of(g):
    if g is None or g.is_empty:
        return []
    if isinstance(g, Polygon):
        return [g]
    if isinstance(g, (MultiPolygon, GeometryCollection)):
        out = []
        for x in g.geoms:
            out += polys_of(x)
        return out
    return []


def lines_of(g):
    if g is None or g.is_empty:
        return []
    if isinstance(g, LineString):
        return [list(g.coords)]
    if hasattr(g, 'geoms'):
        out = []
        for x in g.geoms:
            out += lines_of(x)
        return out
    return []


class Art:
    """An ordered list of fills and strokes; written as one SVG."""

    def __init__(self):
        self.items = []          # (kind, geom, color, width, opacity, silhouette)
        self.bounds = None       # fixed bounds (minx, miny, maxx, maxy) or None
        self.defs = []
        self.outline_width = OW
        self.outline = True

    def fill(self, g, color, opacity=1.0, sil=True):
        if g is not None and not g.is_empty:
            self.items.append(('fill', g, color, 0, opacity, sil))
        return self

    def stroke(self, g, color=OUTLINE, width=2.0, opacity=1.0):
        """Strokes a line (LineString / point list) or the boundary of a polygon."""
        if isinstance(g, list):
            g = LineString(g)
        if g is not None and not g.is_empty:
            self.items.append(('stroke', g, color, width, opacity, False))
        return self

    def ofill(self, g, color, width=2.0, sil=True, shade_color=None, sdx=0.035, light_color=None, ldx=0.025):
        """A filled shape with its own outline, optional shade and light rims."""
        if g is None or g.is_empty:
            return self
        self.fill(g, color, sil=sil)
        if shade_color:
            self.fill(shade(g, sdx), shade_color, sil=False)
        if light_color:
            self.fill(light(g, ldx), light_color, sil=False)
        if width > 0:
            self.stroke(g, OUTLINE, width)
        return self

    def gradient(self, gid, stops, x1, y1, x2, y2):
        """A linear gradient in world units; stops [(offset, color)]."""
        self.defs.append((gid, stops, x1, y1, x2, y2))
        return self

    def silhouette(self):
        return unary_union([it[1] for it in self.items if it[0] == 'fill' and it[5]])

    def extent(self, margin=0.03):
        if self.bounds:
            return self.bounds
        geoms = [it[1] for it in self.items]
        u = unary_union([g.buffer(0.0001) if g.geom_type.endswith('LineString') else g for g in geoms])
        minx, miny, maxx, maxy = u.bounds
        return (minx - margin, miny - margin, maxx + margin, maxy + margin)

    def svg(self, flash=False, title=None):
        minx, miny, maxx, maxy = self.extent()
        w = int(math.ceil(round((maxx - minx) * PPU, 3)))
        h = int(math.ceil(round((maxy - miny) * PPU, 3)))
        if not self.bounds:
            # keep the shapes centred in the whole-pixel canvas
            maxx = minx + w / PPU
            miny = maxy - h / PPU
        self._frame = (minx, miny, maxx, maxy, w, h)

        def X(x):
            return (x - minx) * PPU

        def Y(y):
            return (maxy - y) * PPU

        def fmt(v):
            s = '%.1f' % v
            return s[:-2] if s.endswith('.0') else s

        def ring(coords):
            pts = list(coords)
            if len(pts) > 1 and pts[0] == pts[-1]:
                pts = pts[:-1]
            return 'M' + ' '.join('%s %s' % (fmt(X(x)), fmt(Y(y))) for x, y in pts) + 'Z'

        def line(coords):
            return 'M' + ' '.join('%s %s' % (fmt(X(x)), fmt(Y(y))) for x, y in coords)

        out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">' % (w, h, w, h)]
        if title:
            out.append('<!-- %s -->' % title)
        if self.defs and not flash:
            out.append('<defs>')
            for gid, stops, x1, y1, x2, y2 in self.defs:
                out.append('<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="%s" y1="%s" x2="%s" y2="%s">' % (
                    gid, fmt(X(x1)), fmt(Y(y1)), fmt(X(x2)), fmt(Y(y2))))
                for off, col in stops:
                    out.append('<stop offset="%g" stop-color="%s"/>' % (off, col))
                out.append('</linearGradient>')
            out.append('</defs>')
        for kind, g, color, width, op, sil in self.items:
            g = g.simplify(0.0015, preserve_topology=True)
            opa = '' if op >= 1 else ' opacity="%g"' % op
            if kind == 'fill':
                d = ''.join(''.join([ring(p.exterior.coords)] + [ring(i.coords) for i in p.interiors]) for p in polys_of(g))
                if not d:
                    continue
                col = color
                if flash:
                    col = '#ffffff'
                elif color.startswith('url('):
                    pass
                out.append('<path d="%s" fill="%s" fill-rule="evenodd"%s/>' % (d, col, opa))
            else:
                if isinstance(g, (Polygon, MultiPolygon)):
                    segs = []
                    for p in polys_of(g):
                        segs.append(ring(p.exterior.coords))
                        segs += [ring(i.coords) for i in p.interiors]
                    d = ''.join(segs)
                else:
                    d = ''.join(line(c) for c in lines_of(g))
                if not d:
                    continue
                col = color
                if flash and color != OUTLINE:
                    col = '#ffffff'
                out.append('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"%s/>' % (
                    d, col, fmt(width), opa))
        if self.outline:
            sil = self.silhouette().simplify(0.0015, preserve_topology=True)
            if not sil.is_empty:
                segs = []
                for p in polys_of(sil):
                    segs.append(ring(p.exterior.coords))
                    segs += [ring(i.coords) for i in p.interiors]
                out.append('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linejoin="round"/>' % (
                    ''.join(segs), OUTLINE, fmt(self.outline_width)))
        out.append('</svg>')
        return '\n'.join(out) + '\n'

    def pivot_of(self, jx, jy):
        minx, miny, maxx, maxy, w, h = self._frame
        return [round((jx - minx) / (maxx - minx), 4), round((jy - miny) / (maxy - miny), 4)]
