"""Backdrop layers, ground strip with its collider outline, the wall in four stages, effects."""
import math, random
from svglib import *
from chars import STEEL, STEEL_S, WOOD, WOOD_S, LEATHER, GOLD, GOLD_S, BLUE, BLUE_S, CREAM

P = 27.0   # layer tile width, units
HALF = P / 2


def periodic(terms, base):
    def f(x):
        return base + sum(a * math.sin(2 * math.pi * k * x / P + ph) for k, a, ph in terms)
    return f


def ridge(f, bottom, x0=-P * 1.5, x1=P * 1.5, step=0.08):
    pts = [(x0, bottom)]
    x = x0
    while x <= x1 + 1e-9:
        pts.append((x, f(x)))
        x += step
    pts.append((x1, bottom))
    return Polygon(pts).buffer(0)


def wrap(g):
    """A shape repeated one tile to each side, cut to the tile."""
    u = unary_union([g, T(g, -P, 0), T(g, P, 0)])
    return u


def tile_clip(g, ybot, ytop):
    return g.intersection(box(-HALF, ybot - 1, HALF, ytop + 1))


def slope_shade(g, dx):
    return g.difference(T(g, -dx, 0))


def slope_light(g, dx, dy):
    return g.difference(T(g, dx, -dy))


# ---------------------------------------------------------------------------------- sky
def sky():
    a = Art()
    ybot, ytop = -4.2, 4.2
    a.bounds = (-HALF, ybot, HALF, ytop)
    a.outline = False
    a.gradient('sky', [(0, '#8fd3ff'), (0.62, '#c4ebff'), (1, '#e6f7ff')], 0, ytop, 0, -1.2)
    a.fill(box(-HALF - 0.1, ybot - 0.1, HALF + 0.1, ytop + 0.1), 'url(#sky)')
    # sun, soft rings, top left of the opening view (light comes from there)
    for r, op in ((0.95, 0.12), (0.75, 0.2), (0.6, 0.32)):
        a.fill(circle(-3.6, 2.75, r), '#fffbe6', opacity=op)
    a.fill(circle(-3.6, 2.75, 0.45), '#fff6c8')
    rnd = random.Random(7)
    clouds = [(-11.5, 2.9, 1.0), (-7.6, 1.6, 0.7), (-1.0, 3.2, 0.9), (2.6, 1.9, 0.65), (6.4, 2.9, 1.1),
              (10.6, 1.4, 0.75), (12.8, 3.3, 0.6)]
    for cx, cy, s in clouds:
        puffs = [circle(cx - 0.75 * s, cy + 0.05 * s, 0.42 * s), circle(cx - 0.2 * s, cy + 0.32 * s, 0.58 * s),
                 circle(cx + 0.45 * s, cy + 0.2 * s, 0.48 * s), circle(cx + 0.95 * s, cy + 0.02 * s, 0.34 * s)]
        cl = unary_union(puffs + [rounded(box(cx - 1.1 * s, cy - 0.28 * s, cx + 1.25 * s, cy + 0.1 * s), 0.18 * s)])
        cl = cl.intersection(box(-100, cy - 0.28 * s, 100, 100))
        cl = wrap(cl)
        a.fill(tile_clip(cl.buffer(0.09 * s), ybot, ytop), '#ffffff', opacity=0.35)
        a.fill(tile_clip(cl, ybot, ytop), '#ffffff')
        under = cl.difference(T(cl, -0.1 * s, 0.16 * s))
        a.fill(tile_clip(under, ybot, ytop), '#d7effc')
    return a


# ---------------------------------------------------------------------------------- far hills
FAR_Y = (-3.4, 0.5)


def far_hills():
    a = Art()
    ybot, ytop = FAR_Y
    a.bounds = (-HALF, ybot, HALF, ytop)
    a.outline = False
    back = periodic([(2, 0.35, 0.4), (3, 0.22, 2.1), (5, 0.16, 0.9), (9, 0.07, 1.7)], -0.55)
    front = periodic([(3, 0.22, 1.3), (4, 0.16, 3.9), (7, 0.1, 0.2), (11, 0.04, 2.2)], -1.25)
    b = ridge(back, ybot - 0.5)
    a.fill(tile_clip(b, ybot, ytop), '#bcd2e8')
    a.fill(tile_clip(slope_shade(b, 0.9), ybot, ytop), '#adc4de')
    fr = ridge(front, ybot - 0.5)
    a.fill(tile_clip(fr, ybot, ytop), '#9bb7d4')
    a.fill(tile_clip(slope_shade(fr, 0.9), ybot, ytop), '#8eabca')
    a.fill(tile_clip(slope_light(fr, 0.5, 0.04).intersection(fr), ybot, ytop), '#a9c3dd')
    # distant tree clumps on the front ridge
    rnd = random.Random(3)
    trees = []
    x = -HALF
    while x < HALF:
        x += rnd.uniform(0.5, 2.2)
        if rnd.random() < 0.55:
            for j in range(rnd.randint(1, 3)):
                tx = x + j * 0.17
                r = rnd.uniform(0.08, 0.13)
                trees.append(circle(tx, front(tx) + r * 0.7, r))
    tr = wrap(unary_union(trees))
    a.fill(tile_clip(tr, ybot, ytop), '#8eabca')
    return a


# ---------------------------------------------------------------------------------- middle hills
MID_Y = (-3.4, -0.5)
HILL, HILL_S, HILL_L = '#6fae5e', '#5f9a50', '#82bf6f'


def tree(x, y, s, rnd):
    trunk = rounded(box(x - 0.035 * s, y - 0.05, x + 0.035 * s, y + 0.3 * s), 0.01)
    c = unary_union([circle(x, y + 0.42 * s, 0.2 * s), circle(x - 0.13 * s, y + 0.3 * s, 0.15 * s),
                     circle(x + 0.14 * s, y + 0.31 * s, 0.15 * s), circle(x + 0.03 * s, y + 0.56 * s, 0.14 * s)])
    return trunk, c


def mid_hills():
    a = Art()
    ybot, ytop = MID_Y
    a.bounds = (-HALF, ybot, HALF, ytop)
    a.outline = False
    back = periodic([(2, 0.28, 2.6), (4, 0.18, 0.7), (6, 0.08, 4.1)], -1.55)
    front = periodic([(3, 0.25, 0.5), (5, 0.12, 2.3), (8, 0.05, 1.1)], -2.05)
    rnd = random.Random(11)
    for f, col, sh, li, dens in ((back, '#7ab868', '#69a659', '#8bc87a', 0.4), (front, HILL, HILL_S, HILL_L, 0.3)):
        g = ridge(f, ybot - 0.5)
        a.fill(tile_clip(g, ybot, ytop), col)
        a.fill(tile_clip(slope_shade(g, 0.8), ybot, ytop), sh)
        a.fill(tile_clip(slope_light(g, 0.45, 0.05).intersection(g), ybot, ytop), li)
        trunks, crowns = [], []
        x = -HALF
        while x < HALF - 0.3:
            x += rnd.uniform(0.4, 2.6)
            if rnd.random() < dens + 0.3:
                n = rnd.randint(1, 3)
                for j in range(n):
                    tx = x + j * rnd.uniform(0.22, 0.32)
                    s = rnd.uniform(0.7, 1.15) * (0.85 if f is back else 1.0)
                    t, c = tree(tx, f(tx) - 0.03, s, rnd)
                    trunks.append(t)
                    crowns.append(c)
        tk = wrap(unary_union(trunks))
        cr = wrap(unary_union(crowns))
        dark = '#4f8f48' if f is front else '#5c9c52'
        a.fill(tile_clip(tk, ybot, ytop), '#7a5f45' if f is front else '#86705a')
        a.fill(tile_clip(cr, ybot, ytop), dark)
        a.fill(tile_clip(shade(cr, 0.06, 0.06), ybot, ytop), '#427c3d' if f is front else '#4f8b47')
        a.fill(tile_clip(light(cr, 0.04, 0.04).intersection(cr), ybot, ytop), '#66a85a' if f is front else '#6fae62')
    return a


# ---------------------------------------------------------------------------------- near bank
NEAR_Y = (-4.4, -1.2)


def tufts(x, y, s, rnd):
    blades = []
    for k, ang in enumerate((-28, -8, 14, 32)[:rnd.randint(3, 4)]):
        h = s * rnd.uniform(0.09, 0.15)
        base = (x + (k - 1.5) * 0.025 * s, y)
        tip = (base[0] + math.sin(math.radians(ang)) * h, base[1] + math.cos(math.radians(ang)) * h)
        blades.append(poly([(base[0] - 0.024 * s, base[1] - 0.03), tip, (base[0] + 0.024 * s, base[1] - 0.03)]))
    return soft(unary_union(blades), 0.004)


def rock(x, y, s, rnd):
    pts = []
    n = 7
    for i in range(n):
        ang = math.pi * i / (n - 1)
        r = s * rnd.uniform(0.8, 1.1)
        pts.append((x + math.cos(ang) * r * 1.3, y + math.sin(ang) * r * 0.8))
    pts.append((x - 1.3 * s, y - 0.3 * s))
    pts.append((x + 1.3 * s, y - 0.3 * s))
    return soft(poly(pts), 0.02 * s * 10)


def fence(x0, x1, f, rnd):
    posts, rails = [], []
    n = max(2, int(round((x1 - x0) / 0.55)))
    tops = []
    for i in range(n + 1):
        x = x0 + (x1 - x0) * i / n
        y = f(x) - 0.04
        h = 0.36 + rnd.uniform(-0.03, 0.03)
        tilt = rnd.uniform(-4, 4)
        post = R(poly([(x - 0.035, y), (x + 0.035, y), (x + 0.035, y + h - 0.03), (x, y + h), (x - 0.035, y + h - 0.03)]), tilt, (x, y))
        posts.append(post)
        tops.append((x, y))
    for k in range(len(tops) - 1):
        (xa, ya), (xb, yb) = tops[k], tops[k + 1]
        for hh in (0.12, 0.26):
            rails.append(LineString([(xa, ya + hh), (xb, yb + hh + rnd.uniform(-0.015, 0.015))]).buffer(0.022, cap_style=2))
    return unary_union(rails), unary_union(posts)


def near_bank():
    a = Art()
    ybot, ytop = NEAR_Y
    a.bounds = (-HALF, ybot, HALF, ytop)
    a.outline = False
    f = periodic([(3, 0.1, 0.3), (5, 0.07, 2.0), (11, 0.04, 4.4), (17, 0.02, 1.0)], -2.18)
    g = ridge(f, ybot - 0.5, step=0.05)
    a.fill(tile_clip(g, ybot, ytop), '#5b9a47')
    a.fill(tile_clip(slope_shade(g, 0.6), ybot, ytop), '#4d8a3c')
    a.fill(tile_clip(g.difference(T(g, 0, 0.06)), ybot, ytop), '#70ad55')   # sunlit lip
    # a band of darker grass lower on the bank, so the ground in front stands apart
    low = ridge(lambda x: f(x) - 0.22 + 0.03 * math.sin(x * 3.1), ybot - 0.5, step=0.05)
    a.fill(tile_clip(low, ybot, ytop), '#4d8a3c')
    rnd = random.Random(5)
    bushes, rocks, tf, rails, posts, flowers = [], [], [], [], [], []
    # fences along parts of the bank
    for x0, x1 in ((-11.8, -9.6), (-3.0, -0.2), (7.4, 9.6)):
        r, p = fence(x0, x1, f, rnd)
        rails.append(r)
        posts.append(p)
    x = -HALF
    while x < HALF:
        x += rnd.uniform(0.7, 2.1)
        kind = rnd.random()
        if kind < 0.5:
            s = rnd.uniform(0.2, 0.34)
            y = f(x) - 0.05
            bushes.append(unary_union([circle(x - s * 0.8, y + s * 0.5, s * 0.6), circle(x, y + s * 0.75, s * 0.8),
                                       circle(x + s * 0.85, y + s * 0.45, s * 0.58), ellipse(x, y + s * 0.15, s * 1.25, s * 0.4)]))
        elif kind < 0.8:
            rocks.append(rock(x, f(x) - 0.03, rnd.uniform(0.06, 0.11), rnd))
        for j in range(rnd.randint(2, 4)):
            tx = x + rnd.uniform(-0.7, 0.7)
            tf.append(tufts(tx, f(tx) + 0.005, rnd.uniform(0.9, 1.3), rnd))
        if rnd.random() < 0.5:
            fx = x + rnd.uniform(-0.5, 0.5)
            flowers.append((fx, f(fx) + 0.06, rnd.choice(['#ffffff', GOLD, '#f3a6c8'])))
    top_line = LineString([(xx / 20.0, f(xx / 20.0)) for xx in range(int(-P * 30), int(P * 30) + 1)])
    ra, po = wrap(unary_union(rails)), wrap(unary_union(posts))
    a.fill(tile_clip(ra, ybot, ytop), '#9a6a3c')
    a.stroke(tile_clip(ra.boundary, ybot, ytop), OUTLINE, 1.5)
    a.fill(tile_clip(po, ybot, ytop), '#a0652f')
    a.fill(tile_clip(shade(po, 0.025, 0.0), ybot, ytop), '#7a4a22')
    a.stroke(tile_clip(po.boundary, ybot, ytop), OUTLINE, 1.5)
    a.stroke(tile_clip(top_line, ybot, ytop), OUTLINE, 2)
    tfu = wrap(unary_union(tf))
    a.fill(tile_clip(tfu, ybot, ytop), '#417a33')
    for fx, fy, col in flowers:
        for dx in (-P, 0, P):
            if -HALF - 0.1 < fx + dx < HALF + 0.1:
                petals = unary_union([circle(fx + dx + 0.02 * math.cos(k * 1.2566), fy + 0.02 * math.sin(k * 1.2566), 0.015) for k in range(5)])
                a.fill(tile_clip(petals, ybot, ytop), col)
                a.stroke(tile_clip(petals.boundary, ybot, ytop), OUTLINE, 1.2)
    bu = wrap(unary_union(bushes)).difference(ridge(lambda x: f(x) - 0.02, ybot - 1, step=0.05))
    a.fill(tile_clip(bu, ybot, ytop), '#4f8a3c')
    a.fill(tile_clip(shade(bu, 0.06, 0.06), ybot, ytop), '#3f7330')
    a.fill(tile_clip(light(bu, 0.04, 0.04).intersection(bu), ybot, ytop), '#62a14a')
    a.stroke(tile_clip(bu.boundary, ybot, ytop), OUTLINE, 2)
    ro = wrap(unary_union(rocks))
    a.fill(tile_clip(ro, ybot, ytop), '#aaa397')
    a.fill(tile_clip(shade(ro, 0.04, 0.03), ybot, ytop), '#7d7468')
    a.stroke(tile_clip(ro.boundary, ybot, ytop), OUTLINE, 2)
    return a


# ---------------------------------------------------------------------------------- ground + colliders
GROUND_Y = -2.6
HILLS = [(8.0, 15.0, 0.4), (19.0, 28.0, 0.55)]   # (from, to, height): gentle cosine hills
GX0, GX1 = -9.0, 31.0


def ground_height(x):
    y = GROUND_Y
    for a0, a1, h in HILLS:
        if a0 < x < a1:
            y += h * 0.5 * (1 - math.cos(2 * math.pi * (x - a0) / (a1 - a0)))
    return y


def terrain_points():
    xs = [GX0]
    for a0, a1, h in HILLS:
        n = int(round((a1 - a0) / 0.25))
        xs += [a0 + (a1 - a0) * i / n for i in range(n + 1)]
    xs.append(GX1)
    xs = sorted(set(round(x, 4) for x in xs))
    return [(x, round(ground_height(x), 4)) for x in xs]


# Eight pieces of 5 units (about 500 px each: big textures drawn near 1:1 show texture
# errors in the software renderer), each overlapping its neighbours by 0.05.
GROUND_STEP = 5.0
GROUND_PIECES = [('ground_%d' % i, GX0 + GROUND_STEP * i) for i in range(int((GX1 - GX0) / GROUND_STEP))]
GROUND_OVERLAP = 0.05
GROUND_BOT, GROUND_TOP = -4.6, -1.9
GRASS, GRASS_S, GRASS_L = '#4f8a3c', '#3f7330', '#67a54c'
DIRT, DIRT_S, DIRT_D = '#8b5a2b', '#74481f', '#5f3a19'


def ground_full():
    """Every shape of the ground strip in world coordinates (cut into pieces later)."""
    pts = terrain_points()
    top = LineString(pts)
    body = Polygon([(GX0 - 0.5, GROUND_BOT - 0.5)] + [(GX0 - 0.5, pts[0][1])] + pts + [(GX1 + 0.5, pts[-1][1]), (GX1 + 0.5, GROUND_BOT - 0.5)])
    rnd = random.Random(21)
    items = []   # (kind, geom, color, width)
    items.append(('fill', body, DIRT, 0))
    # darker lower dirt with a wavy edge
    wav = [(GX0 - 0.5, GROUND_BOT - 0.5)]
    x = GX0 - 0.5
    while x <= GX1 + 0.5:
        wav.append((x, ground_height(x) - 0.62 + 0.06 * math.sin(x * 2.1) + 0.04 * math.sin(x * 5.3)))
        x += 0.1
    wav.append((GX1 + 0.5, GROUND_BOT - 0.5))
    lower = Polygon(wav).buffer(0).intersection(body)
    items.append(('fill', lower, DIRT_S, 0))
    wav2 = [(p[0], p[1] - 0.55 + 0.05 * math.sin(p[0] * 1.3)) for p in wav[1:-1]]
    deep = Polygon([wav[0]] + wav2 + [wav[-1]]).buffer(0).intersection(body)
    items.append(('fill', deep, DIRT_D, 0))
    # stones and roots in the dirt
    x = GX0
    stones = []
    while x < GX1:
        x += rnd.uniform(0.35, 1.1)
        depth = rnd.uniform(0.38, 1.3)
        s = rnd.uniform(0.05, 0.12)
        y = ground_height(x) - depth
        if y - s < GROUND_BOT:
            continue
        st = soft(ellipse(x, y, s * rnd.uniform(1.1, 1.6), s, rnd.uniform(-20, 20)), 0.01)
        stones.append(st)
    stones = unary_union(stones)
    items.append(('fill', stones, '#a39a8c', 0))
    items.append(('fill', shade(stones, 0.025, 0.025), '#7d7468', 0))
    items.append(('stroke', stones, OUTLINE, 2))
    roots = []
    x = GX0
    while x < GX1:
        x += rnd.uniform(1.5, 3.5)
        y0 = ground_height(x) - 0.2
        pts_r = [(x, y0)]
        for i in range(4):
            px, py = pts_r[-1]
            pts_r.append((px + rnd.uniform(-0.08, 0.12), py - rnd.uniform(0.06, 0.1)))
        roots.append(LineString(pts_r))
    for r in roots:
        items.append(('stroke', r, DIRT_D, 2.5))
    # grass cap: scalloped lower edge
    cap_lo = []
    x = GX0 - 0.5
    while x <= GX1 + 0.5:
        ph = (x * 2.5) % 1.0
        dip = 0.2 + 0.07 * math.sin(math.pi * ph) ** 2 + 0.02 * math.sin(x * 1.7)
        cap_lo.append((x, ground_height(x) - dip))
        x += 0.05
    cap_poly = Polygon([(GX0 - 0.5, pts[0][1] + 0.5)] + [(GX0 - 0.5, pts[0][1])] + pts + [(GX1 + 0.5, pts[-1][1]), (GX1 + 0.5, pts[-1][1] + 0.5)]).buffer(0)
    below = Polygon(cap_lo + [(GX1 + 0.5, GROUND_BOT - 1), (GX0 - 0.5, GROUND_BOT - 1)]).buffer(0)
    cap = body.difference(below)
    items.append(('fill', cap, GRASS, 0))
    items.append(('fill', cap.difference(T(cap, 0, -0.05)).intersection(cap), GRASS_S, 0))
    items.append(('fill', body.difference(T(body, 0, -0.045)), GRASS_L, 0))
    items.append(('stroke', LineString(cap_lo), OUTLINE, 2))
    # tufts and flowers on the surface
    tf = []
    flowers = []
    x = GX0
    while x < GX1:
        x += rnd.uniform(0.25, 0.9)
        tf.append(tufts(x, ground_height(x) + 0.005, rnd.uniform(0.8, 1.15), rnd))
        if rnd.random() < 0.18:
            fx = x + 0.1
            fy = ground_height(fx) + 0.07
            flowers.append((fx, fy, rnd.choice(['#ffffff', GOLD, '#f3a6c8'])))
    tfu = unary_union(tf)
    items.append(('fill', tfu, GRASS_S, 0))
    items.append(('stroke', top, OUTLINE, 3))
    for fx, fy, col in flowers:
        stem = LineString([(fx, ground_height(fx) - 0.01), (fx, fy)])
        items.append(('stroke', stem, '#3f7330', 2))
        petals = unary_union([circle(fx + 0.022 * math.cos(k * 1.2566), fy + 0.022 * math.sin(k * 1.2566), 0.016) for k in range(5)])
        items.append(('fill', petals, col, 0))
        items.append(('stroke', petals, OUTLINE, 1.2))
        items.append(('fill', circle(fx, fy, 0.011), '#e0913e' if col != GOLD else '#c9702a', 0))
    return items


def ground_piece(items, x0, x1):
    a = Art()
    a.bounds = (x0, GROUND_BOT, x1, GROUND_TOP)
    a.outline = False
    clipbox = box(x0 - 0.05, GROUND_BOT - 0.1, x1 + 0.05, GROUND_TOP + 0.1)
    for kind, g, col, w in items:
        if kind == 'fill':
            a.fill(g.intersection(clipbox), col)
        else:
            line = g.boundary if g.geom_type in ('Polygon', 'MultiPolygon') else g
            a.stroke(line.intersection(clipbox), col, w)
    return a


# ---------------------------------------------------------------------------------- effects
def hit_spark():
    a = Art()
    rays = []
    for k in range(8):
        ang = math.radians(k * 45 + 12)
        ln = 0.2 if k % 2 == 0 else 0.12
        w = 0.05 if k % 2 == 0 else 0.035
        tip = (math.cos(ang) * ln, math.sin(ang) * ln)
        l = (math.cos(ang + math.pi / 2) * w, math.sin(ang + math.pi / 2) * w)
        rays.append(poly([(l[0], l[1]), tip, (-l[0], -l[1])]))
    star = soft(unary_union(rays + [circle(0, 0, 0.07)]), 0.008)
    a.fill(star, '#ffcf3f')
    a.fill(star.buffer(-0.025), '#fff36b', sil=False)
    a.fill(circle(0, 0, 0.045), '#ffffff', sil=False)
    a.outline_width = 2.5
    return a


def dust_puff():
    a = Art()
    puffs = [circle(-0.13, 0.08, 0.1), circle(0.0, 0.14, 0.14), circle(0.14, 0.09, 0.1), circle(0.05, 0.05, 0.1),
             circle(-0.06, 0.05, 0.09)]
    cl = soft(unary_union(puffs).intersection(box(-1, 0.0, 1, 1)).union(rounded(box(-0.22, 0.0, 0.23, 0.08), 0.04)), 0.01)
    a.fill(cl, '#e3d6bf')
    a.fill(shade(cl, 0.05, 0.05), '#c4b193', sil=False)
    a.fill(light(cl, 0.03, 0.03).intersection(cl), '#f3ead9', sil=False)
    a.outline_width = 2.5
    return a


def contact_shadow():
    a = Art()
    a.outline = False
    a.fill(ellipse(0, 0, 0.27, 0.06), OUTLINE, opacity=0.16)
    a.fill(ellipse(0, 0, 0.2, 0.042), OUTLINE, opacity=0.18)
    return a
