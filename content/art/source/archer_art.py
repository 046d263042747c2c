"""The defenders' looks: the wall slot's five tiers and the two placeable characters, as cut-out
parts in the archer rig of chars.py (faces right, feet at the origin, each part drawn in its own
frame with its joint at the origin). archers.py mirrors every part on output, because a unit faces
right when turned 180 degrees about the vertical axis."""
import math
from svglib import *
from chars import ARCHER, SKIN, SKIN_S, LEATHER, LEATHER_S, GOLD, GOLD_S, CREAM, CREAM_S, STEEL, STEEL_S, WOOD, WOOD_S, BROWN

FROST, FROST_S = '#7fe3ff', '#45b6dd'
POISON, POISON_S = '#8ee04a', '#62ad2c'


class Look:
    def __init__(self, **kw):
        d = dict(tunic=(WOOD, WOOD_S), trouser=('#5b4a6e', '#463a57'), boot=(LEATHER, LEATHER_S), cape=None, trim=GOLD,
                 sleeve=None, head='hood', hood=('#3566b0', '#264c8a', '#4a7dc7'), hair=BROWN, skin=(SKIN, SKIN_S),
                 bow=(WOOD, WOOD_S, '#c0803f'), bow_tip=GOLD, bow_k=1.0, bow_style='plain', tip=(STEEL, STEEL_S),
                 fletch=(CREAM, '#3566b0'), quiver=(WOOD, WOOD_S), chest=None, pauldron=None, vials=False, fur=False,
                 arrows=1, belt=LEATHER, plume='#e0443e', scarf=None)
        d.update(kw)
        self.__dict__.update(d)
        if self.sleeve is None:
            self.sleeve = self.tunic


# ------------------------------------------------------------------------------ body
def body(L):
    a = Art()
    tun, tun_s = L.tunic
    # quiver on the back, behind everything
    qc, qa = (-0.115, 0.44), 20
    q = T(R(rounded(box(-0.05, -0.15, 0.05, 0.15), 0.03), qa, (0, 0)), qc[0], qc[1])
    top = (qc[0] - math.sin(math.radians(qa)) * 0.15, qc[1] + math.cos(math.radians(qa)) * 0.15)
    for i, (dx, h) in enumerate([(-0.028, 0.1), (0.0, 0.13), (0.028, 0.095)]):
        base = (top[0] + dx * math.cos(math.radians(qa)), top[1] + dx * math.sin(math.radians(qa)))
        vane = T(R(ellipse(0, h * 0.5, 0.026, h * 0.5), qa + (i - 1) * 12, (0, 0)), base[0], base[1])
        c, cs = (L.fletch[0], CREAM_S) if i != 1 else (L.fletch[1], OUTLINE)
        a.ofill(vane, c, 2, shade_color=cs if i != 1 else None, sdx=0.015)
    a.ofill(q, L.quiver[0], 2, shade_color=L.quiver[1], sdx=0.03)
    rim = q.intersection(T(R(box(-0.1, 0.1, 0.1, 0.16), qa, (0, 0)), qc[0], qc[1]))
    a.fill(rim, LEATHER, sil=False)
    a.stroke(rim, OUTLINE, 1.5)
    # legs and boots
    a.ofill(capsule((-0.05, 0.26), (-0.06, 0.07), 0.045), L.trouser[1], 2)
    bb = soft(poly([(-0.12, 0.0), (0.03, 0.0), (0.035, 0.035), (-0.01, 0.065), (-0.03, 0.12), (-0.1, 0.12), (-0.12, 0.05)]), 0.02)
    a.ofill(bb, L.boot[1], 2)
    a.ofill(capsule((0.045, 0.26), (0.06, 0.07), 0.048), L.trouser[0], 2, shade_color=L.trouser[1], sdx=0.025)
    fb = soft(poly([(0.0, 0.0), (0.16, 0.0), (0.165, 0.035), (0.12, 0.065), (0.1, 0.125), (0.02, 0.125), (0.0, 0.05)]), 0.02)
    a.ofill(fb, L.boot[0], 2, shade_color=L.boot[1], sdx=0.025)
    cuff = fb.intersection(box(-1, 0.095, 1, 0.125))
    a.fill(cuff, CREAM if L.fur else BROWN, sil=False)
    a.stroke(cuff, OUTLINE, 1.5)
    # tunic
    tunic = soft(poly([(-0.165, 0.16), (0.175, 0.16), (0.13, 0.57), (-0.125, 0.57)]), 0.03)
    hem = poly([(-0.2, 0.1), (0.2, 0.1), (0.2, 0.16), (0.04, 0.16), (0.0, 0.2), (-0.04, 0.16), (-0.2, 0.16)])
    tunic = tunic.difference(hem)
    a.fill(tunic, tun)
    a.fill(shade(tunic, 0.05, 0.03), tun_s, sil=False)
    if L.fur:   # a fur hem
        fur = unary_union([circle(x, 0.175 + 0.01 * math.sin(x * 60), 0.028) for x in [i * 0.04 - 0.16 for i in range(9)]])
        fur = fur.intersection(tunic.buffer(0.02))
        a.ofill(fur, '#ffffff', 1.5, shade_color='#cfe3ee', sdx=0.012)
    if L.chest:   # mail or plate over the chest
        c, cs = L.chest
        plate = tunic.intersection(box(-1, 0.3, 1, 0.56))
        a.fill(plate, c, sil=False)
        a.fill(shade(plate, 0.04, 0.02).intersection(plate), cs, sil=False)
        for y in (0.35, 0.4, 0.45, 0.5):
            a.stroke(tunic.intersection(LineString([(-0.2, y), (0.2, y)])), cs, 1.2)
        a.stroke(plate, OUTLINE, 1.5)
    a.stroke(tunic, OUTLINE, 2)
    if L.scarf is None:
        strap = LineString([(-0.14, 0.56), (0.17, 0.27)]).buffer(0.02)
        a.fill(strap.intersection(tunic), LEATHER, sil=False)
    # belt and buckle
    belt = tunic.intersection(box(-1, 0.25, 1, 0.305))
    a.fill(belt, L.belt)
    a.stroke(belt, OUTLINE, 1.5)
    buckle = rounded(box(0.045, 0.24, 0.1, 0.315), 0.012)
    a.ofill(buckle, GOLD, 1.5, shade_color=GOLD_S, sdx=0.012)
    a.fill(box(0.062, 0.262, 0.083, 0.293), LEATHER, sil=False)
    if L.vials:   # poison flasks hang from the belt
        for x, h in ((-0.085, 0.07), (-0.025, 0.06)):
            neck = box(x - 0.012, 0.225, x + 0.012, 0.25)
            flask = unary_union([circle(x, 0.2 - h * 0.2, 0.034), neck])
            a.ofill(flask, POISON, 1.5, shade_color=POISON_S, sdx=0.015)
            a.fill(circle(x - 0.012, 0.195, 0.008), '#e9ffd0', sil=False)
            a.ofill(box(x - 0.015, 0.245, x + 0.015, 0.262), LEATHER, 1.2)
    # capelet
    if L.cape:
        c, cs = L.cape
        cape = soft(poly([(-0.16, 0.6), (0.15, 0.6), (0.17, 0.47), (0.09, 0.42), (0.02, 0.46), (-0.06, 0.41), (-0.15, 0.45)]), 0.025)
        trim = cape.difference(T(cape, 0, 0.022))
        a.fill(cape, c)
        a.fill(shade(cape, 0.04, 0.02), cs, sil=False)
        if L.fur:
            trim = cape.difference(T(cape, 0, 0.035))
            a.fill(trim, '#ffffff', sil=False)
        elif L.trim:
            a.fill(trim, L.trim, sil=False)
        a.stroke(cape, OUTLINE, 2)
    if L.scarf:
        sc = soft(poly([(-0.13, 0.6), (0.13, 0.6), (0.12, 0.52), (-0.12, 0.52)]), 0.02)
        tail = soft(poly([(-0.12, 0.56), (-0.2, 0.44), (-0.16, 0.42), (-0.08, 0.52)]), 0.015)
        g = sc.union(tail)
        a.ofill(g, L.scarf[0], 2, shade_color=L.scarf[1], sdx=0.02)
    if L.pauldron:
        p = ellipse(0.02, 0.555, 0.1, 0.055, -8)
        a.ofill(p, L.pauldron[0], 2, shade_color=L.pauldron[1], sdx=0.02, light_color='#fff0a8', ldx=0.012)
    return a


# ------------------------------------------------------------------------------ head
def head(L, mood='normal'):
    a = Art()
    skin, skin_s = L.skin
    face = circle(0.045, 0.15, 0.125)
    nose = circle(0.165, 0.13, 0.022)
    # hair at the back of the head for the open headgear
    if L.head in ('cap', 'helmet', 'plume'):
        hair = soft(unary_union([circle(-0.02, 0.16, 0.125), poly([(-0.14, 0.16), (-0.06, 0.02), (0.02, 0.06)])]), 0.02)
        a.ofill(hair, L.hair, 2, shade_color='#5e3b1c', sdx=0.03)
    a.fill(face.union(nose), skin)
    a.fill(shade(face, 0.025), skin_s, sil=False)
    a.stroke(nose, OUTLINE, 1.5)
    a.fill(nose, skin, sil=False)
    if mood == 'normal':
        a.fill(ellipse(0.105, 0.155, 0.018, 0.026), OUTLINE, sil=False)
        a.fill(circle(0.11, 0.166, 0.007), '#ffffff', sil=False)
        a.stroke([(0.088, 0.198), (0.13, 0.203)], OUTLINE, 3)
        if not L.scarf:
            a.stroke([(0.125, 0.085), (0.152, 0.092)], OUTLINE, 2)
    elif mood == 'hurt':
        a.stroke([(0.09, 0.17), (0.12, 0.155), (0.09, 0.14)], OUTLINE, 3)
        a.stroke([(0.08, 0.2), (0.13, 0.19)], OUTLINE, 3)
        if not L.scarf:
            a.ofill(ellipse(0.14, 0.085, 0.016, 0.02), '#7a2e3a', 1.5, sil=False)
    else:   # 'happy': eye closed in a smile, open mouth
        a.stroke([(0.088, 0.15), (0.105, 0.168), (0.122, 0.15)], OUTLINE, 3)
        a.stroke([(0.085, 0.205), (0.13, 0.212)], OUTLINE, 3)
        if not L.scarf:
            a.ofill(poly([(0.115, 0.1), (0.16, 0.1), (0.145, 0.07), (0.125, 0.07)]), '#7a2e3a', 1.5, sil=False)
    if not L.scarf:
        a.fill(circle(0.085, 0.103, 0.022), '#f09a8a', opacity=0.7, sil=False)
    if L.head == 'hood':
        c, cs, cl = L.hood
        hood_base = soft(unary_union([circle(0.0, 0.175, 0.17), poly([(-0.08, 0.3), (-0.27, 0.2), (-0.22, 0.16), (-0.13, 0.08)])]), 0.03)
        opening = ellipse(0.1, 0.13, 0.115, 0.135, -12)
        hood = hood_base.difference(opening)
        fringe = opening.intersection(hood_base.buffer(0.03)).intersection(
            poly([(-0.1, 0.32), (0.25, 0.32), (0.25, 0.22), (0.19, 0.2), (0.16, 0.23), (0.12, 0.2), (0.09, 0.235), (0.05, 0.2), (-0.1, 0.2)]))
        a.fill(fringe, L.hair, sil=False)
        a.fill(hood, c)
        a.fill(shade(hood, 0.04, 0.03).intersection(hood), cs, sil=False)
        a.fill(light(hood_base, 0.03).intersection(hood), cl, sil=False)
        if L.fur:
            ring = opening.buffer(0.04).difference(opening).intersection(hood_base.buffer(0.02))
            bumps = unary_union([circle(0.1 + 0.13 * math.cos(t), 0.13 + 0.15 * math.sin(t), 0.03) for t in [i * 0.5 for i in range(13)]])
            fur = ring.union(bumps.intersection(ring.buffer(0.02))).intersection(hood_base.buffer(0.03))
            a.ofill(fur, '#ffffff', 1.5, shade_color='#cfe3ee', sdx=0.015)
        elif L.trim:
            a.fill(opening.buffer(0.02).difference(opening).intersection(hood), L.trim, sil=False)
        a.stroke(hood, OUTLINE, 2)
    elif L.head == 'cap':
        cap = circle(0.03, 0.17, 0.14).intersection(box(-1, 0.2, 1, 1))
        cap = soft(cap.union(poly([(-0.11, 0.2), (0.2, 0.2), (0.22, 0.18), (-0.12, 0.18)])), 0.01)
        a.ofill(cap, LEATHER, 2, shade_color=LEATHER_S, sdx=0.03)
        feather = T(R(ellipse(0, 0.07, 0.025, 0.085), 35, (0, 0)), -0.05, 0.27)
        a.ofill(feather, '#e0443e', 1.5, shade_color='#a8302c', sdx=0.012)
        a.stroke([(-0.05, 0.27), (-0.1, 0.33)], OUTLINE, 1.2)
    elif L.head == 'helmet':
        dome = circle(0.03, 0.19, 0.135).intersection(box(-1, 0.19, 1, 1))
        brim = soft(poly([(-0.16, 0.21), (0.23, 0.21), (0.25, 0.185), (-0.17, 0.185)]), 0.012)
        helm = dome.union(brim)
        a.ofill(helm, STEEL, 2, shade_color=STEEL_S, sdx=0.03, light_color='#eef2f5', ldx=0.015)
        a.stroke([(0.03, 0.325), (0.03, 0.21)], STEEL_S, 1.5)
        a.stroke([(0.0, 0.19), (0.01, 0.06), (0.06, 0.035)], LEATHER, 2)   # chin strap
    elif L.head == 'plume':
        dome = circle(0.03, 0.19, 0.14).intersection(box(-1, 0.16, 1, 1))
        back = poly([(-0.11, 0.19), (-0.13, 0.06), (-0.06, 0.07), (-0.04, 0.19)])
        helm = soft(dome.union(back), 0.012)
        guard = box(0.125, 0.11, 0.148, 0.2)
        a.ofill(helm, GOLD, 2, shade_color=GOLD_S, sdx=0.03, light_color='#fff0a8', ldx=0.015)
        a.ofill(guard, GOLD_S, 1.5)
        a.stroke(helm.intersection(LineString([(-0.2, 0.2), (0.3, 0.2)])), OUTLINE, 1.5)
        pl = poly(path_pts(bez((0.03, 0.31), (0.0, 0.42), (-0.14, 0.43), (-0.23, 0.33)),
                           bez((-0.23, 0.33), (-0.15, 0.37), (-0.05, 0.35), (0.06, 0.3))))
        a.ofill(soft(pl, 0.008), L.plume, 2, shade_color='#a8302c', sdx=0.02)
    if L.scarf:   # a mask over mouth and nose
        m = face.union(nose).intersection(poly([(-0.1, 0.0), (0.3, 0.0), (0.3, 0.14), (0.15, 0.135), (-0.1, 0.1)]))
        m = m.buffer(0.008)
        a.ofill(m, L.scarf[0], 2, shade_color=L.scarf[1], sdx=0.02)
    return a


# ------------------------------------------------------------------------------ arms and bow
def arm_back(L):
    a = Art()
    sleeve = capsule((0.0, 0.0), (0.2, 0.03), 0.05, 0.038)
    a.ofill(sleeve, L.sleeve[0], 2, shade_color=L.sleeve[1], sdx=0.03)
    bracer = sleeve.intersection(box(0.12, -1, 0.215, 1))
    a.fill(bracer, L.chest[0] if L.chest else LEATHER, sil=False)
    a.stroke(bracer, OUTLINE, 1.5)
    return a


def bow_curve(k, h, recurve=False):
    pts, radii = [], []
    n = 28
    for i in range(n + 1):
        s = -1 + 2 * i / n
        x = 0.035 - k * s * s
        if abs(s) > 0.82:
            x += (0.06 if recurve else 0.03) * ((abs(s) - 0.82) / 0.18) ** 2
        pts.append((x, h * s))
        radii.append(0.021 - 0.01 * abs(s))
    return pts, radii


def bow(L, state='rest'):
    k, h = {'rest': (0.095, 0.29), 'half': (0.11, 0.283), 'drawn': (0.13, 0.272)}[state]
    h *= L.bow_k
    k *= 0.8 + 0.2 * L.bow_k
    nock = ARCHER['nock'][state]
    pts, radii = bow_curve(k, h, L.bow_style in ('recurve', 'gilded'))
    if L.bow_style in ('recurve', 'gilded', 'ice'):
        radii = [r * 1.15 for r in radii]
    limb = unary_union([capsule(pts[i], pts[i + 1], radii[i], radii[i + 1]) for i in range(len(pts) - 1)])
    a = Art()
    top, bot = pts[-1], pts[0]
    tip_t = (top[0] - 0.006, top[1] - 0.01)
    tip_b = (bot[0] - 0.006, bot[1] + 0.01)
    string = [tip_t, (nock, 0.0), tip_b] if state != 'rest' else [tip_t, tip_b]
    a.stroke(string, OUTLINE, 3.5)
    a.stroke(string, '#e6fbff' if L.bow_style == 'ice' else CREAM, 1.6)
    c, cs, cl = L.bow
    a.fill(limb, c)
    a.fill(light(limb, 0.012).intersection(limb), cl, sil=False)
    a.fill(shade(limb, 0.012), cs, sil=False)
    if L.bow_style == 'gilded':
        for y in (0.14, -0.14):
            a.fill(limb.intersection(box(-1, y - 0.02, 1, y + 0.02)), GOLD, sil=False)
    if L.bow_style == 'vine':
        for y in (0.09, 0.16, 0.23, -0.09, -0.16, -0.23):
            a.fill(limb.intersection(LineString([(-0.2, y - 0.02), (0.2, y + 0.02)]).buffer(0.008)), POISON, sil=False)
    a.stroke(limb, OUTLINE, 2)
    grip = limb.intersection(box(-1, -0.06, 1, 0.06))
    a.fill(grip, LEATHER, sil=False)
    for tip, sgn in ((top, 1), (bot, -1)):
        if L.bow_style == 'ice':
            sp = poly([(tip[0] - 0.02, tip[1] - 0.02 * sgn), (tip[0] + 0.03, tip[1] + 0.045 * sgn), (tip[0] + 0.02, tip[1] - 0.01 * sgn)])
            a.ofill(sp.union(circle(tip[0], tip[1], 0.014)), '#e6fbff', 1.5, shade_color=FROST, sdx=0.01)
        else:
            a.ofill(circle(tip[0], tip[1], 0.016), L.bow_tip, 1.5)
    fist = circle(0.0, 0.0, 0.043)
    a.ofill(fist, L.skin[0], 2, shade_color=L.skin[1], sdx=0.018)
    a.stroke([(0.012, 0.03), (0.03, 0.01)], OUTLINE, 1.5)
    a.ofill(ellipse(0.03, 0.022, 0.022, 0.014, -30), L.skin[0], 1.5)
    return a


def arm_front(L, state='rest'):
    g = ARCHER['grip']
    a = Art()
    sl, sl_s = L.sleeve
    br_col = L.chest[0] if L.chest else LEATHER
    if state == 'rest':
        hand = (g[0] + ARCHER['nock']['rest'] - 0.005, g[1])
        sleeve = capsule((0, 0), (hand[0] - 0.04, hand[1]), 0.05, 0.038)
        a.ofill(sleeve, sl, 2, shade_color=sl_s, sdx=0.03)
        br = sleeve.intersection(box(hand[0] - 0.12, -1, 1, 1))
        a.fill(br, br_col, sil=False)
        a.stroke(br, OUTLINE, 1.5)
    else:
        if state == 'half':
            hand, elbow = (g[0] + ARCHER['nock']['half'] - 0.005, g[1]), (-0.07, 0.045)
        elif state == 'drawn':
            hand, elbow = (g[0] + ARCHER['nock']['drawn'] - 0.005, g[1]), (-0.14, 0.065)
        else:
            hand, elbow = (-0.035, 0.07), (-0.155, 0.075)
        upper = capsule((0, 0), elbow, 0.05, 0.044)
        a.ofill(upper, sl_s, 2)
        fore = capsule(elbow, (hand[0] - 0.03, hand[1]), 0.043, 0.036)
        a.ofill(fore, sl, 2, shade_color=sl_s, sdx=0.025)
        br = fore.difference(circle(elbow[0], elbow[1], 0.075))
        a.fill(br, br_col, sil=False)
        a.stroke(br, OUTLINE, 1.5)
    skin, skin_s = L.skin
    if state == 'release':
        for ang in (20, 50, 80):
            f = T(R(ellipse(0.03, 0, 0.03, 0.011), ang, (0, 0)), hand[0], hand[1])
            a.ofill(f, skin, 1.5)
        a.ofill(circle(hand[0], hand[1], 0.036), skin, 2, shade_color=skin_s, sdx=0.015)
    else:
        a.ofill(circle(hand[0], hand[1], 0.038), skin, 2, shade_color=skin_s, sdx=0.015)
        a.ofill(ellipse(hand[0] + 0.03, hand[1] + 0.012, 0.02, 0.012, 10), skin, 1.5)
        a.ofill(ellipse(hand[0] + 0.028, hand[1] - 0.014, 0.018, 0.011, -10), skin, 1.5)
    return a


def _arrow_into(a, L, s, dy=0.0, rot=0.0):
    def P(g):
        return T(R(g, rot, (0, 0)), 0, dy)
    shaft = P(box(0.0, -0.017 * s, 0.47 * s, 0.017 * s))
    head = P(soft(poly([(0.43 * s, -0.042 * s), (0.56 * s, 0.0), (0.43 * s, 0.042 * s), (0.455 * s, 0.0)]), 0.003))
    vt = soft(poly([(0.01 * s, 0.008 * s), (0.05 * s, 0.05 * s), (0.14 * s, 0.05 * s), (0.12 * s, 0.008 * s)]), 0.006)
    a.fill(shaft, '#d9b27c')
    a.fill(shaft.intersection(T(box(-1, -1, 1, -0.002 * s), 0, dy)), '#b98b55', sil=False)
    for v in (S(vt, 1, -1), vt):
        v = P(v)
        a.fill(v, L.fletch[0])
        a.fill(v.intersection(P(box(0.07 * s, -1, 0.095 * s, 1))), L.fletch[1], sil=False)
        a.stroke(v, OUTLINE, 1.5)
    a.fill(head, L.tip[0])
    a.fill(head.intersection(P(box(-1, -1, 1, 0.0))), L.tip[1], sil=False)
    a.fill(P(box(-0.006 * s, -0.016 * s, 0.012 * s, 0.016 * s)), OUTLINE)


def nocked(L, length=0.5):
    """The arrow (or the pair of arrows) on the string, nock at x = 0, pointing right."""
    a = Art()
    s = length / 0.56
    if L.arrows == 2:
        _arrow_into(a, L, s, 0.02, 3.0)
        _arrow_into(a, L, s, -0.02, -3.0)
    else:
        _arrow_into(a, L, s)
    a.outline_width = 2.5
    return a


# ------------------------------------------------------------------------------ badges
def badge(kind, r=0.1):
    """Small round marks over a unit: what its arrows carry."""
    a = Art()
    face = {'ice': ('#35599a', '#264c8a'), 'poison': ('#3d6b2a', '#2c5020'), 'double': ('#8a4a1c', '#6b3814')}[kind]
    a.ofill(circle(0, 0, r), GOLD, 2, shade_color=GOLD_S, sdx=0.02)
    a.ofill(circle(0, 0, r * 0.78), face[0], 1.5, shade_color=face[1], sdx=0.015)
    if kind == 'ice':
        flake(a, 0, 0, r * 0.62, 2.0)
    elif kind == 'poison':
        drop = unary_union([circle(0, -r * 0.12, r * 0.36), poly([(-r * 0.3, -r * 0.02), (0, r * 0.6), (r * 0.3, -r * 0.02)])])
        a.ofill(drop, POISON, 1.5, shade_color=POISON_S, sdx=0.012)
        a.fill(circle(-r * 0.12, -r * 0.06, r * 0.1), '#e9ffd0', sil=False)
    else:
        for dy in (r * 0.22, -r * 0.22):
            sh = box(-r * 0.55, dy - r * 0.06, r * 0.35, dy + r * 0.06)
            hd = poly([(r * 0.3, dy - r * 0.2), (r * 0.62, dy), (r * 0.3, dy + r * 0.2)])
            a.ofill(sh.union(hd), '#ffffff', 1.2)
    return a


def flake(a, cx, cy, r, w=2.5, color='#ffffff'):
    lines = []
    for i in range(6):
        ang = math.radians(90 + 60 * i)
        ex, ey = cx + r * math.cos(ang), cy + r * math.sin(ang)
        lines.append(LineString([(cx, cy), (ex, ey)]).buffer(r * 0.09))
        for sgn in (1, -1):
            mx, my = cx + r * 0.6 * math.cos(ang), cy + r * 0.6 * math.sin(ang)
            b = ang + sgn * math.radians(40)
            lines.append(LineString([(mx, my), (mx + r * 0.32 * math.cos(b), my + r * 0.32 * math.sin(b))]).buffer(r * 0.07))
    g = unary_union(lines)
    a.ofill(g, color, 1.5)
    return a


# ------------------------------------------------------------------------------ the looks
LOOKS = {
    'recruit': Look(tunic=('#8a7a4a', '#6b5e37'), trouser=('#6b5646', '#4e3f33'), head='cap', bow_k=0.92,
                    fletch=(CREAM, '#8a7a4a'), quiver=(LEATHER, LEATHER_S)),
    'bowman': Look(cape=('#3566b0', '#264c8a')),
    'ranger': Look(tunic=('#4f8a3c', '#3c6b2d'), trouser=('#6b4320', '#4e3017'), hood=('#2f6a3f', '#22502f', '#3f8452'),
                   cape=('#2f6a3f', '#22502f'), bow=('#7a4a22', '#5a3518', '#a0652f'), bow_k=1.08, fletch=(CREAM, '#2f6a3f')),
    'veteran': Look(tunic=('#b0413e', '#86302e'), trouser=('#4a4152', '#36303d'), head='helmet', chest=(STEEL, STEEL_S),
                    cape=('#b0413e', '#86302e'), trim=GOLD, bow=('#6b4320', '#4e3017', '#8b5a2b'), bow_tip=STEEL,
                    bow_style='recurve', bow_k=1.12, arrows=2, fletch=(CREAM, '#b0413e'), quiver=(LEATHER, LEATHER_S)),
    'marksman': Look(tunic=('#2f4f9e', '#223a78'), trouser=('#f4ecd8', '#d9cdb0'), head='plume',
                     pauldron=(GOLD, GOLD_S), cape=('#e0443e', '#a8302c'), trim=GOLD, boot=('#2f4f9e', '#223a78'),
                     bow=('#ffcf3f', '#d9a520', '#fff0a8'), bow_tip='#e0443e', bow_style='gilded', bow_k=1.18, arrows=2,
                     fletch=('#ffffff', '#e0443e'), quiver=('#2f4f9e', '#223a78'), sleeve=('#2f4f9e', '#223a78')),
    'poison': Look(tunic=('#3d5c2e', '#2c4521'), trouser=('#3b2f45', '#2a2132'), hood=('#5b3a78', '#43295a', '#74509a'),
                   cape=('#5b3a78', '#43295a'), trim=POISON, scarf=(POISON, POISON_S), vials=True,
                   bow=('#4e3017', '#36200f', '#6b4320'), bow_tip=POISON, bow_style='vine', tip=(POISON, POISON_S),
                   fletch=('#74509a', POISON), quiver=('#43295a', '#2f1d40'), skin=('#e8b98e', '#c9976c')),
    'frost': Look(tunic=('#4a8fc0', '#366f98'), trouser=('#2b3f66', '#1f2e4c'), hood=('#dff2fb', '#b5d6e6', '#ffffff'),
                  cape=('#dff2fb', '#b5d6e6'), fur=True, boot=('#dff2fb', '#b5d6e6'), hair='#f4ecd8',
                  bow=('#bfefff', '#7fc8e6', '#ffffff'), bow_style='ice', bow_k=1.05, tip=(FROST, FROST_S),
                  fletch=('#ffffff', FROST), quiver=('#2b3f66', '#1f2e4c'), sleeve=('#4a8fc0', '#366f98')),
}
