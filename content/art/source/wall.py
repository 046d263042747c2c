"""The wall (fortress) in four damage stages. Frame: origin on the ground at the wall's centre;
the archers' walkway is at y = WALK."""
import math, random
from svglib import *
from chars import WOOD, WOOD_S, LEATHER, GOLD, GOLD_S, BLUE, BLUE_S

STONE, STONE_S, STONE_L = '#b8b2a7', '#7d7468', '#cbc6bc'
MORTAR, MORTAR_S = '#958d80', '#625a4f'
IRON = '#5d6670'
WALK = 3.4
FIRE = ('#e0443e', '#ff8a3d', '#ffcf3f', '#fff36b')


def flame(x, y, h, rnd):
    """A flame standing at (x, y), h tall: nested tongues from red to yellow."""
    out = []
    for k, col in enumerate(FIRE):
        s = 1.0 - k * 0.22
        w = h * 0.42 * s
        hh = h * s
        pts = path_pts(bez((x - w, y), (x - w * 1.1, y + hh * 0.45), (x - w * 0.3, y + hh * 0.6), (x - w * 0.1, y + hh), 10),
                       bez((x - w * 0.1, y + hh), (x + w * 0.05, y + hh * 0.75), (x + w * 0.35, y + hh * 0.8), (x + w * 0.45, y + hh * 0.62), 8),
                       bez((x + w * 0.45, y + hh * 0.62), (x + w * 0.9, y + hh * 0.5), (x + w * 1.1, y + hh * 0.25), (x + w, y), 10))
        g = soft(poly(pts + [(x + w * 0.6, y - h * 0.08 * s), (x - w * 0.6, y - h * 0.08 * s)]), 0.01)
        out.append((g, col))
    return out


def smoke(x, y, h, rnd):
    puffs = []
    cy = y
    r = 0.12
    cx = x
    while cy < y + h:
        puffs.append(circle(cx, cy, r))
        cy += r * 1.1
        cx += rnd.uniform(0.0, 0.09)
        r *= 1.15
    return unary_union(puffs)


def wall(stage):
    rnd = random.Random(40 + stage)
    a = Art()
    # ---- base masses
    plinth = poly([(-1.28, -0.15), (1.28, -0.15), (1.28, 0.2), (1.2, 0.3), (-1.2, 0.3), (-1.28, 0.2)])
    face = box(-1.2, 0.25, 0.98, 3.2)
    side = box(0.98, 0.25, 1.2, 3.2)
    cornice = box(-1.27, 3.12, 1.27, WALK)
    mw, mh = 0.42, 0.5
    gap = (2.4 - 4 * mw) / 3
    merlons = [box(-1.2 + i * (mw + gap), WALK - 0.02, -1.2 + i * (mw + gap) + mw, WALK + mh) for i in range(4)]
    mass = unary_union([plinth, face, side, cornice] + merlons)

    # ---- damage cuts (taken out of the silhouette)
    cuts = []
    if stage >= 1:
        m2 = merlons[2].bounds
        cuts.append(poly([(m2[2] - 0.14, m2[3] + 0.01), (m2[2] + 0.01, m2[3] + 0.01), (m2[2] + 0.01, m2[3] - 0.16)]))
        m0 = merlons[0].bounds
        cuts.append(poly([(m0[0] - 0.01, m0[3] - 0.1), (m0[0] - 0.01, m0[3] + 0.01), (m0[0] + 0.1, m0[3] + 0.01)]))
    if stage >= 2:
        for i, hgt in ((1, 0.16), (3, 0.22)):
            b = merlons[i].bounds
            jag = [(b[0] - 0.02, WALK + hgt), (b[0] + 0.1, WALK + hgt + 0.08), (b[0] + 0.2, WALK + hgt - 0.04),
                   (b[0] + 0.31, WALK + hgt + 0.1), (b[2] + 0.02, WALK + hgt + 0.02), (b[2] + 0.02, 9), (b[0] - 0.02, 9)]
            cuts.append(poly(jag))
        cuts.append(poly([(0.95, 3.5), (1.3, 3.5), (1.3, 2.95), (1.12, 3.05), (1.05, 3.2)]))
    if stage >= 3:
        cuts.append(poly([(-1.4, WALK + 0.02), (-1.4, 9), (2, 9), (2, 1.2), (1.22, 1.3), (1.08, 1.72), (0.9, 1.86),
                          (0.8, 2.25), (0.66, 2.5), (0.62, 2.85), (0.5, 3.05), (0.46, WALK + 0.02), (-0.75, WALK + 0.02),
                          (-0.85, WALK + 0.2), (-0.98, WALK + 0.12), (-1.06, WALK + 0.26), (-1.21, WALK + 0.18)]))
        cuts.append(poly([(-1.4, 2.9), (-1.19, 2.98), (-1.24, 3.45), (-1.4, 3.5)]))
        cuts.append(poly([(-1.4, 0.9), (-1.15, 1.0), (-1.1, 1.3), (-1.18, 1.5), (-1.4, 1.5)]))
    cut = unary_union(cuts) if cuts else None
    sil = mass.difference(cut) if cut else mass

    def F(g, col, op=1.0):
        a.fill(g.intersection(sil), col, opacity=op, sil=True)

    def L(g, col=OUTLINE, w=2.0):
        a.stroke(g.intersection(sil.buffer(-0.005)), col, w)

    # ---- stone masses, two-tone: lit face, shaded right side and undersides
    F(face, STONE)
    F(side, STONE_S)
    F(plinth, STONE)
    F(plinth.intersection(box(0.98, -1, 2, 1)), STONE_S)
    F(box(-1.3, -0.15, 1.3, 0.05), '#a8a195')
    F(cornice, STONE_L)
    F(cornice.intersection(box(0.98, -1, 2, 9)), STONE_S)
    F(box(-1.27, 3.12, 0.98, 3.17), STONE_S)
    F(box(-1.2, 3.07, 0.98, 3.12), '#9e978b')   # shadow under the cornice
    for m in merlons:
        F(m, STONE)
        b = m.bounds
        F(box(b[2] - 0.08, b[1], b[2], b[3]), STONE_S)
        F(box(b[0], b[3] - 0.05, b[2] - 0.08, b[3]), STONE_L)
    # ---- coursed blocks
    rows = []
    y = 0.3
    rh = (3.07 - 0.3) / 9
    for r in range(9):
        rows.append((y, y + rh))
        y += rh
    for i, (y0, y1) in enumerate(rows):
        L(LineString([(-1.2, y1), (0.98, y1)]), MORTAR, 2)
        L(LineString([(0.98, y1), (1.2, y1)]), MORTAR_S, 2)
        x = -1.2 + (0.0 if i % 2 == 0 else 0.28) + rnd.uniform(0.0, 0.08)
        while x < 0.98:
            w = rnd.uniform(0.42, 0.62)
            x0, x1 = x, min(x + w, 0.98)
            blk = box(x0 + 0.012, y0 + 0.012, x1 - 0.012, y1 - 0.012)
            t = rnd.random()
            if t < 0.18:
                F(blk, STONE_L)
            elif t < 0.34:
                F(blk, '#aca598')
            F(box(x0 + 0.02, y1 - 0.04, x1 - 0.02, y1 - 0.012), '#c6c0b6', 0.8)   # lit top edge
            if x1 < 0.97:
                L(LineString([(x1, y0), (x1, y1)]), MORTAR, 2)
            x += w
    for mb in merlons:
        b = mb.bounds
        L(LineString([(b[0], b[1] + 0.25), (b[2], b[1] + 0.25)]), MORTAR, 2)
    L(LineString([(-1.2, 0.3), (1.2, 0.3)]), MORTAR_S, 2)
    # ---- ivy climbing the left corner
    ivy = []
    vine = [(-1.22, 0.05), (-1.12, 0.5), (-1.17, 0.95), (-1.05, 1.35), (-1.12, 1.75), (-1.0, 2.05)]
    if stage < 3:
        L(LineString(vine), '#3f7330', 3)
        for k in range(len(vine) - 1):
            for u in (0.3, 0.75):
                px = vine[k][0] + (vine[k + 1][0] - vine[k][0]) * u
                py = vine[k][1] + (vine[k + 1][1] - vine[k][1]) * u
                sgn = 1 if (k * 2 + (u > 0.5)) % 2 == 0 else -1
                leaf = R(ellipse(px + 0.07 * sgn, py, 0.075, 0.045), 30 * sgn, (px + 0.07 * sgn, py))
                ivy.append(leaf)
        iv = unary_union(ivy)
        F(iv, '#5c9a45')
        F(shade(iv, 0.02, 0.02), '#3f7330')
        L(iv, OUTLINE, 1.5)
    # ---- arrow slits
    for sx in (-0.78, 0.55):
        if stage >= 3 and sx > 0:
            continue
        slit = rounded(box(sx - 0.05, 2.15, sx + 0.05, 2.62), 0.045)
        F(slit.buffer(0.05), STONE_L)
        F(slit, '#2b2233')
        F(box(sx - 0.12, 2.06, sx + 0.12, 2.13), '#9e978b')
    # ---- gate in a stone arch
    gx, gw, spring = -0.1, 0.46, 0.95
    opening = unary_union([box(gx - gw, -0.15, gx + gw, spring), circle(gx, spring, gw)])
    arch = unary_union([box(gx - gw - 0.16, 0.3, gx + gw + 0.16, spring), circle(gx, spring, gw + 0.16)]).difference(opening)
    F(arch, '#c9c3b8')
    for k in range(8):
        ang = math.pi * k / 7
        L(LineString([(gx + math.cos(ang) * gw, spring + math.sin(ang) * gw),
                      (gx + math.cos(ang) * (gw + 0.16), spring + math.sin(ang) * (gw + 0.16))]), MORTAR, 2)
    L(LineString([(gx - gw - 0.16, 0.62), (gx - gw, 0.62)]), MORTAR, 2)
    L(LineString([(gx + gw, 0.62), (gx + gw + 0.16, 0.62)]), MORTAR, 2)
    L(arch, OUTLINE, 2)
    if stage < 3:
        F(opening, WOOD)
        pw = 2 * gw / 5
        for k in range(5):
            x0 = gx - gw + k * pw
            if k % 2 == 1:
                F(box(x0, -0.2, x0 + pw, 2).intersection(opening), '#ab6f38')
            if k > 0:
                L(LineString([(x0, -0.15), (x0, spring + 0.6)]).intersection(opening), WOOD_S, 2.5)
        F(opening.difference(T(opening, 0.07, -0.07)), '#6b4320')   # recess shadow, top and left
        for by in (0.28, 0.9):
            band = box(gx - gw, by - 0.045, gx + gw, by + 0.045).intersection(opening)
            F(band, IRON)
            L(band, OUTLINE, 1.5)
            for k in range(5):
                F(circle(gx - gw + (k + 0.5) * pw, by, 0.018), '#aab4bf')
        ring = circle(gx + 0.2, 0.6, 0.06).difference(circle(gx + 0.2, 0.6, 0.035))
        F(ring, IRON)
        L(ring, OUTLINE, 1.2)
        if stage >= 1:
            L(LineString([(gx - 0.3, 0.1), (gx - 0.22, 0.3), (gx - 0.27, 0.48)]), OUTLINE, 2)
        if stage >= 2:
            brk = poly([(gx + 0.05, 1.15), (gx + 0.25, 0.95), (gx + 0.12, 0.72), (gx + 0.28, 0.5), (gx + 0.06, 0.62), (gx - 0.02, 0.9)])
            F(brk, '#2b2233')
    else:
        F(opening, '#2b2233')
        F(opening.difference(T(opening, 0.1, -0.1)), '#1d1724')
        plank = R(box(gx - 0.02, -0.05, gx + 0.15, 1.05), -14, (gx + 0.1, 1.05))
        F(plank.intersection(opening), WOOD)
        L(plank.intersection(opening), OUTLINE, 2)
        F(box(gx - gw, 0.55, gx - gw + 0.2, 0.64), IRON)
    L(opening, OUTLINE, 2.5)
    # ---- banner
    if stage < 3:
        bx0, bx1, btop = -0.36, 0.16, 3.07
        bbot = 2.2 if stage < 2 else 2.65
        if stage < 2:
            ban = poly([(bx0, btop), (bx1, btop), (bx1, bbot), ((bx0 + bx1) / 2, bbot + 0.16), (bx0, bbot)])
            if stage == 1:
                ban = ban.difference(poly([(bx1 + 0.01, 2.5), (bx1 - 0.1, 2.43), (bx1 + 0.01, 2.33)]))
        else:
            ban = poly([(bx0, btop), (bx1, btop), (bx1, 2.5), (bx1 - 0.1, 2.62), (bx1 - 0.18, 2.48), (-0.16, 2.66),
                        (-0.24, 2.52), (bx0, 2.6)])
        F(ban, BLUE)
        F(shade(ban, 0.06, 0.0), BLUE_S)
        F(ban.difference(ban.buffer(-0.035)), GOLD)
        emb_y = 2.72
        if stage < 2:
            emb = poly([((bx0 + bx1) / 2, emb_y + 0.2), ((bx0 + bx1) / 2 + 0.12, emb_y + 0.02), ((bx0 + bx1) / 2 + 0.045, emb_y + 0.05),
                        ((bx0 + bx1) / 2 + 0.045, emb_y - 0.18), ((bx0 + bx1) / 2 - 0.045, emb_y - 0.18),
                        ((bx0 + bx1) / 2 - 0.045, emb_y + 0.05), ((bx0 + bx1) / 2 - 0.12, emb_y + 0.02)])
            F(emb, GOLD)
            F(shade(emb, 0.02, 0.02), GOLD_S)
            L(emb, OUTLINE, 1.5)
        L(ban, OUTLINE, 2)
        rod = rounded(box(bx0 - 0.06, btop - 0.02, bx1 + 0.06, btop + 0.04), 0.02)
        F(rod, WOOD_S)
        L(rod, OUTLINE, 1.5)
    # ---- cracks, holes, fire, smoke
    cracks = []
    if stage >= 1:
        cracks += [[(0.5, 3.1), (0.42, 2.85), (0.56, 2.62), (0.47, 2.4), (0.52, 2.25)],
                   [(0.8, 0.3), (0.74, 0.55), (0.86, 0.75), (0.8, 0.98)],
                   [(-0.92, 1.25), (-0.85, 1.5), (-0.95, 1.68), (-0.88, 1.9)]]
    if stage >= 2:
        cracks += [[(-0.55, 3.07), (-0.6, 2.8), (-0.48, 2.55), (-0.62, 2.3), (-0.55, 2.0)],
                   [(0.2, 1.6), (0.38, 1.72), (0.36, 1.95), (0.55, 2.1)],
                   [(-1.2, 0.7), (-1.0, 0.82), (-1.05, 1.0)]]
    for c in cracks:
        L(LineString(c), OUTLINE, 2.5)
        L(LineString([(p[0] + 0.015, p[1] - 0.015) for p in c]), STONE_L, 1.5)
    holes = []
    if stage >= 2:
        holes.append(soft(poly([(0.2, 1.72), (0.33, 1.6), (0.46, 1.64), (0.6, 1.57), (0.7, 1.76), (0.66, 1.9), (0.72, 2.02), (0.5, 2.16), (0.4, 2.07), (0.26, 2.1), (0.18, 1.9)]), 0.015))
    if stage >= 3:
        holes.append(soft(poly([(-0.78, 1.55), (-0.62, 1.5), (-0.45, 1.4), (-0.3, 1.52), (-0.2, 1.62), (-0.27, 1.8), (-0.24, 1.97), (-0.42, 2.02), (-0.55, 2.12), (-0.7, 2.0), (-0.84, 1.86)]), 0.015))
        holes.append(soft(poly([(-0.2, 2.5), (-0.05, 2.42), (0.08, 2.5), (0.14, 2.66), (0.02, 2.8), (-0.14, 2.76), (-0.24, 2.64)]), 0.015))
    for h in holes:
        F(h.buffer(0.05), STONE_L)
        F(h, '#3b3342')
        F(h.difference(T(h, 0.06, -0.06)), '#241d2c')
        L(h, OUTLINE, 2)
    fires = []
    if stage == 2:
        fires = [(0.82, WALK + 0.2, 0.55), (0.45, 1.68, 0.4), (-0.45, WALK + 0.15, 0.3)]
    if stage == 3:
        fires = [(-0.5, 1.5, 0.42), (0.72, 2.36, 0.34), (1.2, 0.95, 0.34), (-0.05, 2.5, 0.24)]
    soot = []
    for fx, fy, fh in fires:
        soot.append(ellipse(fx + 0.05, fy + fh * 0.7, fh * 0.55, fh * 0.75))
    if soot:
        F(unary_union(soot), '#2b2233', 0.28)
    # rubble piles (stage 3 past the silhouette, so drawn directly)
    if stage >= 1:
        spots = [(1.35, 0.0, 0.09), (1.52, 0.0, 0.07), (-1.36, 0.0, 0.08)]
        if stage >= 3:
            spots = [(-1.45, 0.0, 0.1), (-1.3, 0.0, 0.13), (-1.2, 1.05, 0.07)]
            for k in range(26):
                px = rnd.uniform(0.15, 1.95)
                top = max(0.0, 0.95 - 1.25 * abs(px - 1.2) ** 1.4)
                spots.append((px, rnd.uniform(0.0, top), rnd.uniform(0.08, 0.16)))
            spots.sort(key=lambda t: -t[1])
            prof = [(0.05, -0.05)] + [(x / 20.0, max(0.0, 0.8 - 1.3 * abs(x / 20.0 - 1.2) ** 1.4) - 0.03) for x in range(2, 42)] + [(2.1, -0.05)]
            mound = soft(poly(prof), 0.03)
            a.fill(mound, '#9e978b', sil=True)
            a.fill(shade(mound, 0.08, 0.06), STONE_S, sil=False)
            a.stroke(mound, OUTLINE, 2)
            spots += [(0.5, 2.98, 0.07), (0.66, 2.5, 0.06)]
        for i, (px, py, sz) in enumerate(spots):
            st = soft(poly([(px - sz * 1.2, py - sz * 0.5), (px + sz * 1.3, py - sz * 0.55), (px + sz * 1.2, py + sz * 0.5),
                            (px + sz * 0.2, py + sz * rnd.uniform(0.8, 1.1)), (px - sz, py + sz * 0.6)]), 0.02)
            st = R(st, rnd.uniform(-25, 25), (px, py))
            a.fill(st, rnd.choice([STONE, STONE, STONE_L, '#aca598']), sil=True)
            a.fill(shade(st, 0.04, 0.04), STONE_S, sil=False)
            a.stroke(st, OUTLINE, 2)
    for fx, fy, fh in fires:
        sm = smoke(fx + 0.05, fy + fh * 1.0, 0.9 + fh, rnd)
        a.fill(sm, '#8a8494', opacity=0.55, sil=False)
        a.fill(shade(sm, 0.05, 0.05), '#6e6878', opacity=0.55, sil=False)
    for fx, fy, fh in fires:
        for g, col in flame(fx, fy, fh, rnd):
            a.fill(g, col, sil=False)
        a.stroke(flame(fx, fy, fh, rnd)[0][0], OUTLINE, 2)
    return a
