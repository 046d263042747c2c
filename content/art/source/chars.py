"""The archer and the melee enemy as cut-out parts. Each part is authored in its own frame with
its joint at the origin; the rig positions below put the joints together."""
import math
from svglib import *

# palette
SKIN, SKIN_S = '#f5c9a0', '#dba67e'
BLUE, BLUE_S = '#3566b0', '#264c8a'
WOOD, WOOD_S = '#a0652f', '#7a4a22'
LEATHER, LEATHER_S = '#5a3a22', '#432a18'
TROUSER, TROUSER_S = '#5b4a6e', '#463a57'
GOLD, GOLD_S = '#ffcf3f', '#d9a520'
CREAM, CREAM_S = '#f4ecd8', '#d9cdb0'
STEEL, STEEL_S = '#c9d1d9', '#8e99a4'
GREEN, GREEN_S, GREEN_D = '#7bab4a', '#5d8a36', '#4b7229'
BROWN, BROWN_S = '#8b5a2b', '#6b4320'
HAIR = '#8b5a2b'

# ---------------------------------------------------------------- archer rig (units, faces right)
ARCHER = {
    'neck': (0.01, 0.575),      # Body -> Head
    'shoulder': (0.0, 0.53),    # Body -> Aim (arms)
    'grip': (0.255, 0.035),     # ArmBack -> Bow
    'nock': {'rest': -0.06, 'half': -0.15, 'drawn': -0.24},   # Bow -> Arrow (x)
}


def archer_body():
    a = Art()
    # quiver on the back, behind everything
    qc, qa = (-0.115, 0.44), 20
    q = T(R(rounded(box(-0.05, -0.15, 0.05, 0.15), 0.03), qa, (0, 0)), qc[0], qc[1])
    top = (qc[0] - math.sin(math.radians(qa)) * 0.15, qc[1] + math.cos(math.radians(qa)) * 0.15)
    for i, (dx, h) in enumerate([(-0.028, 0.1), (0.0, 0.13), (0.028, 0.095)]):
        base = (top[0] + dx * math.cos(math.radians(qa)), top[1] + dx * math.sin(math.radians(qa)))
        vane = T(R(ellipse(0, h * 0.5, 0.026, h * 0.5), qa + (i - 1) * 12, (0, 0)), base[0], base[1])
        a.ofill(vane, CREAM if i != 1 else GOLD, 2, shade_color=CREAM_S if i != 1 else GOLD_S, sdx=0.015)
    a.ofill(q, WOOD, 2, shade_color=WOOD_S, sdx=0.03)
    rim = q.intersection(T(R(box(-0.1, 0.1, 0.1, 0.16), qa, (0, 0)), qc[0], qc[1]))
    a.fill(rim, LEATHER, sil=False)
    a.stroke(rim, OUTLINE, 1.5)
    # back leg and boot
    a.ofill(capsule((-0.05, 0.26), (-0.06, 0.07), 0.045), TROUSER_S, 2)
    bb = soft(poly([(-0.12, 0.0), (0.03, 0.0), (0.035, 0.035), (-0.01, 0.065), (-0.03, 0.12), (-0.1, 0.12), (-0.12, 0.05)]), 0.02)
    a.ofill(bb, LEATHER_S, 2)
    # front leg and boot
    a.ofill(capsule((0.045, 0.26), (0.06, 0.07), 0.048), TROUSER, 2, shade_color=TROUSER_S, sdx=0.025)
    fb = soft(poly([(0.0, 0.0), (0.16, 0.0), (0.165, 0.035), (0.12, 0.065), (0.1, 0.125), (0.02, 0.125), (0.0, 0.05)]), 0.02)
    a.ofill(fb, LEATHER, 2, shade_color=LEATHER_S, sdx=0.025)
    a.fill(fb.intersection(box(-1, 0.095, 1, 0.125)), BROWN, sil=False)  # boot cuff
    a.stroke(fb.intersection(box(-1, 0.095, 1, 0.125)), '#2b2233', 1.5)
    # tunic
    tunic = soft(poly([(-0.165, 0.16), (0.175, 0.16), (0.13, 0.57), (-0.125, 0.57)]), 0.03)
    hem = poly([(-0.2, 0.1), (0.2, 0.1), (0.2, 0.16), (0.04, 0.16), (0.0, 0.2), (-0.04, 0.16), (-0.2, 0.16)])
    tunic = tunic.difference(hem)
    a.fill(tunic, WOOD)
    a.fill(shade(tunic, 0.05, 0.03), WOOD_S, sil=False)
    a.stroke(tunic, OUTLINE, 2)
    # strap over the chest
    strap = LineString([(-0.14, 0.56), (0.17, 0.27)]).buffer(0.02)
    a.fill(strap.intersection(tunic), LEATHER, sil=False)
    # belt and buckle
    belt = tunic.intersection(box(-1, 0.25, 1, 0.305))
    a.fill(belt, LEATHER)
    a.stroke(belt, OUTLINE, 1.5)
    buckle = rounded(box(0.045, 0.24, 0.1, 0.315), 0.012)
    a.ofill(buckle, GOLD, 1.5, shade_color=GOLD_S, sdx=0.012)
    a.fill(box(0.062, 0.262, 0.083, 0.293), LEATHER, sil=False)
    # capelet over the shoulders, gold trim
    cape = soft(poly([(-0.16, 0.6), (0.15, 0.6), (0.17, 0.47), (0.09, 0.42), (0.02, 0.46), (-0.06, 0.41), (-0.15, 0.45)]), 0.025)
    trim = cape.difference(T(cape, 0, 0.022))
    a.fill(cape, BLUE)
    a.fill(shade(cape, 0.04, 0.02), BLUE_S, sil=False)
    a.fill(trim, GOLD, sil=False)
    a.stroke(cape, OUTLINE, 2)
    return a


def archer_head(mood='normal'):
    a = Art()
    face = circle(0.045, 0.15, 0.125)
    nose = circle(0.165, 0.13, 0.022)
    hood_base = soft(unary_union([circle(0.0, 0.175, 0.17),
                                  poly([(-0.08, 0.3), (-0.27, 0.2), (-0.22, 0.16), (-0.13, 0.08)])]), 0.03)
    opening = ellipse(0.1, 0.13, 0.115, 0.135, -12)
    hood = hood_base.difference(opening)
    a.fill(face.union(nose), SKIN)
    a.fill(shade(face, 0.025), SKIN_S, sil=False)
    a.stroke(nose, OUTLINE, 1.5)
    a.fill(nose, SKIN, sil=False)
    # hair fringe under the hood
    fringe = opening.intersection(hood_base.buffer(0.03)).intersection(
        poly([(-0.1, 0.32), (0.25, 0.32), (0.25, 0.22), (0.19, 0.2), (0.16, 0.23), (0.12, 0.2), (0.09, 0.235), (0.05, 0.2), (-0.1, 0.2)]))
    a.fill(fringe, HAIR, sil=False)
    # eye, brow, blush, mouth
    if mood == 'normal':
        a.fill(ellipse(0.105, 0.155, 0.018, 0.026), OUTLINE, sil=False)
        a.fill(circle(0.11, 0.166, 0.007), '#ffffff', sil=False)
        a.stroke([(0.088, 0.198), (0.13, 0.203)], OUTLINE, 3)
        a.stroke([(0.125, 0.085), (0.152, 0.092)], OUTLINE, 2)
    else:
        a.stroke([(0.09, 0.17), (0.12, 0.155), (0.09, 0.14)], OUTLINE, 3)
        a.stroke([(0.08, 0.2), (0.13, 0.19)], OUTLINE, 3)
        a.ofill(ellipse(0.14, 0.085, 0.016, 0.02), '#7a2e3a', 1.5, sil=False)
    a.fill(circle(0.085, 0.103, 0.022), '#f09a8a', opacity=0.7, sil=False)
    # hood with gold trim round the opening
    a.fill(hood, BLUE)
    a.fill(shade(hood, 0.04, 0.03).intersection(hood), BLUE_S, sil=False)
    a.fill(light(hood_base, 0.03).intersection(hood), '#4a7dc7', sil=False)
    a.fill(opening.buffer(0.02).difference(opening).intersection(hood), GOLD, sil=False)
    a.stroke(hood, OUTLINE, 2)
    return a


def archer_arm_back():
    """The bow arm, reaching forward; the fist is drawn with the bow."""
    a = Art()
    sleeve = capsule((0.0, 0.0), (0.2, 0.03), 0.05, 0.038)
    a.ofill(sleeve, WOOD, 2, shade_color=WOOD_S, sdx=0.03)
    bracer = sleeve.intersection(box(0.12, -1, 0.215, 1))
    a.fill(bracer, LEATHER, sil=False)
    a.stroke(bracer, OUTLINE, 1.5)
    return a


def bow_curve(k, h):
    """Points of the bow limb (grip at the origin) and the tip positions."""
    pts, radii = [], []
    n = 28
    for i in range(n + 1):
        s = -1 + 2 * i / n
        x = 0.035 - k * s * s
        if abs(s) > 0.82:
            x += 0.03 * ((abs(s) - 0.82) / 0.18) ** 2
        pts.append((x, h * s))
        radii.append(0.021 - 0.01 * abs(s))
    return pts, radii


def archer_bow(state='rest'):
    k, h = {'rest': (0.095, 0.29), 'half': (0.11, 0.283), 'drawn': (0.13, 0.272)}[state]
    nock = ARCHER['nock'][state]
    pts, radii = bow_curve(k, h)
    limb = unary_union([capsule(pts[i], pts[i + 1], radii[i], radii[i + 1]) for i in range(len(pts) - 1)])
    a = Art()
    top, bot = pts[-1], pts[0]
    tip_t = (top[0] - 0.006, top[1] - 0.01)
    tip_b = (bot[0] - 0.006, bot[1] + 0.01)
    string = [tip_t, (nock, 0.0), tip_b] if state != 'rest' else [tip_t, tip_b]
    a.stroke(string, OUTLINE, 3.5)
    a.stroke(string, CREAM, 1.6)
    a.fill(limb, WOOD)
    a.fill(light(limb, 0.012).intersection(limb), '#c0803f', sil=False)
    a.fill(shade(limb, 0.012), WOOD_S, sil=False)
    a.stroke(limb, OUTLINE, 2)
    grip = limb.intersection(box(-1, -0.06, 1, 0.06))
    a.fill(grip, LEATHER, sil=False)
    for tip in (top, bot):
        a.ofill(circle(tip[0], tip[1], 0.016), GOLD, 1.5)
    fist = circle(0.0, 0.0, 0.043)
    a.ofill(fist, SKIN, 2, shade_color=SKIN_S, sdx=0.018)
    a.stroke([(0.012, 0.03), (0.03, 0.01)], OUTLINE, 1.5)
    a.ofill(ellipse(0.03, 0.022, 0.022, 0.014, -30), SKIN, 1.5)  # thumb over the grip
    return a


def archer_arm_front(state='rest'):
    """The drawing arm; its hand holds the string at the nock for each draw state."""
    g = ARCHER['grip']
    a = Art()
    if state == 'rest':
        hand = (g[0] + ARCHER['nock']['rest'] - 0.005, g[1])
        sleeve = capsule((0, 0), (hand[0] - 0.04, hand[1]), 0.05, 0.038)
        a.ofill(sleeve, WOOD, 2, shade_color=WOOD_S, sdx=0.03)
        br = sleeve.intersection(box(hand[0] - 0.12, -1, 1, 1))
        a.fill(br, LEATHER, sil=False)
        a.stroke(br, OUTLINE, 1.5)
    else:
        if state == 'half':
            hand, elbow = (g[0] + ARCHER['nock']['half'] - 0.005, g[1]), (-0.07, 0.045)
        elif state == 'drawn':
            hand, elbow = (g[0] + ARCHER['nock']['drawn'] - 0.005, g[1]), (-0.14, 0.065)
        else:  # release: hand flung back open
            hand, elbow = (-0.035, 0.07), (-0.155, 0.075)
        upper = capsule((0, 0), elbow, 0.05, 0.044)
        a.ofill(upper, WOOD_S, 2)
        fore = capsule(elbow, (hand[0] - 0.03, hand[1]), 0.043, 0.036)
        a.ofill(fore, WOOD, 2, shade_color=WOOD_S, sdx=0.025)
        br = fore.difference(circle(elbow[0], elbow[1], 0.075))
        a.fill(br, LEATHER, sil=False)
        a.stroke(br, OUTLINE, 1.5)
    if state == 'release':
        for ang in (20, 50, 80):
            f = T(R(ellipse(0.03, 0, 0.03, 0.011), ang, (0, 0)), hand[0], hand[1])
            a.ofill(f, SKIN, 1.5)
        a.ofill(circle(hand[0], hand[1], 0.036), SKIN, 2, shade_color=SKIN_S, sdx=0.015)
    else:
        a.ofill(circle(hand[0], hand[1], 0.038), SKIN, 2, shade_color=SKIN_S, sdx=0.015)
        a.ofill(ellipse(hand[0] + 0.03, hand[1] + 0.012, 0.02, 0.012, 10), SKIN, 1.5)   # pinching fingers
        a.ofill(ellipse(hand[0] + 0.028, hand[1] - 0.014, 0.018, 0.011, -10), SKIN, 1.5)
    return a


def arrow_art(length=0.56, nocked=True):
    """An arrow pointing right, nock at x = 0."""
    s = length / 0.56
    a = Art()
    shaft = box(0.0, -0.017 * s, 0.47 * s, 0.017 * s)
    head = soft(poly([(0.43 * s, -0.042 * s), (0.56 * s, 0.0), (0.43 * s, 0.042 * s), (0.455 * s, 0.0)]), 0.003)
    vt = soft(poly([(0.01 * s, 0.008 * s), (0.05 * s, 0.05 * s), (0.14 * s, 0.05 * s), (0.12 * s, 0.008 * s)]), 0.006)
    vb = S(vt, 1, -1)
    a.fill(shaft, '#d9b27c')
    a.fill(shaft.intersection(box(-1, -1, 1, -0.002 * s)), '#b98b55', sil=False)
    for v in (vb, vt):
        a.fill(v, CREAM)
        a.fill(v.intersection(box(0.07 * s, -1, 0.095 * s, 1)), BLUE, sil=False)
        a.stroke(v, OUTLINE, 1.5)
    a.fill(head, STEEL)
    a.fill(head.intersection(box(-1, -1, 1, 0.0)), STEEL_S, sil=False)
    a.fill(box(-0.006 * s, -0.016 * s, 0.012 * s, 0.016 * s), OUTLINE)   # nock
    a.outline_width = 2.5
    return a


# ---------------------------------------------------------------- melee enemy rig (units, faces LEFT)
ENEMY = {
    'hip_height': 0.2,
    'leg_back': (0.045, 0.0), 'leg_front': (-0.04, 0.0),   # Body frame
    'arm_back': (0.06, 0.25), 'neck': (-0.05, 0.29), 'arm_front': (-0.075, 0.24),
}


def enemy_leg(back=False):
    a = Art()
    skin, skin_s = (GREEN_S, GREEN_D) if back else (GREEN, GREEN_S)
    boot, boot_s = (LEATHER_S, '#2f1d10') if back else (LEATHER, LEATHER_S)
    leg = capsule((0.0, 0.0), (0.0, -0.13), 0.055, 0.05)
    a.ofill(leg, skin, 2, shade_color=skin_s, sdx=0.025)
    wrap = leg.intersection(box(-1, -0.12, 1, -0.06))
    a.fill(wrap, BROWN_S if back else BROWN, sil=False)
    a.stroke(wrap, OUTLINE, 1.5)
    foot = soft(poly([(-0.12, -0.2), (0.06, -0.2), (0.06, -0.13), (-0.03, -0.12), (-0.08, -0.15), (-0.12, -0.16)]), 0.022)
    a.ofill(foot, boot, 2, shade_color=boot_s, sdx=0.02)
    a.fill(foot.intersection(box(-1, -0.2, 1, -0.185)), OUTLINE, sil=False)  # sole
    return a


def enemy_body():
    a = Art()
    torso = unary_union([ellipse(0.0, 0.12, 0.155, 0.145), ellipse(-0.035, 0.235, 0.13, 0.1)])
    torso = soft(torso, 0.02)
    a.fill(torso, GREEN)
    a.fill(shade(torso, 0.05, 0.035), GREEN_S, sil=False)
    a.fill(light(torso, 0.03).intersection(box(-1, 0.2, 1, 1)), '#8fc05c', sil=False)
    # leather jerkin
    jerk = torso.intersection(poly([(-0.3, -0.1), (0.3, -0.1), (0.3, 0.24), (-0.02, 0.2), (-0.3, 0.15)]))
    a.fill(jerk, BROWN)
    a.fill(shade(jerk, 0.045, 0.03).intersection(jerk), BROWN_S, sil=False)
    a.stroke(jerk, OUTLINE, 2)
    for (x, y) in [(-0.09, 0.12), (0.0, 0.15), (0.08, 0.16), (-0.05, 0.2)]:
        a.fill(circle(x, y, 0.011), STEEL_S, sil=False)  # studs
    # skirt with a ragged hem below the belt
    sk = poly([(-0.15, 0.05), (0.15, 0.05), (0.16, -0.06), (0.11, -0.03), (0.07, -0.08), (0.02, -0.04),
               (-0.03, -0.09), (-0.08, -0.045), (-0.12, -0.085), (-0.16, -0.05)])
    a.ofill(soft(sk, 0.008), BROWN_S, 2)
    belt = rounded(box(-0.16, 0.025, 0.16, 0.075), 0.015)
    a.ofill(belt, LEATHER, 2)
    buckle = rounded(box(-0.13, 0.018, -0.07, 0.082), 0.01)
    a.ofill(buckle, STEEL, 1.5, shade_color=STEEL_S, sdx=0.012)
    a.fill(box(-0.112, 0.035, -0.088, 0.065), LEATHER, sil=False)
    return a


def enemy_head(mood='normal'):
    a = Art()
    ear = soft(poly([(0.07, 0.15), (0.22, 0.19), (0.17, 0.145), (0.09, 0.07)]), 0.012)
    a.ofill(ear, GREEN, 2, shade_color=GREEN_S, sdx=0.02)
    a.fill(poly([(0.1, 0.135), (0.17, 0.16), (0.1, 0.1)]), GREEN_D, sil=False)
    skull = ellipse(-0.01, 0.13, 0.135, 0.125)
    jaw = ellipse(-0.06, 0.05, 0.13, 0.075, 6)
    head = soft(skull.union(jaw), 0.015)
    a.fill(head, GREEN)
    a.fill(shade(head, 0.04, 0.03), GREEN_S, sil=False)
    a.stroke(head, OUTLINE, 2)
    # mouth, tusk
    if mood == 'normal':
        a.stroke([(-0.18, 0.045), (-0.12, 0.035), (-0.07, 0.05)], OUTLINE, 2.5)
    else:
        a.ofill(ellipse(-0.13, 0.045, 0.04, 0.02), '#5c2230', 2)
    tusk = soft(poly([(-0.16, 0.03), (-0.125, 0.03), (-0.155, 0.105)]), 0.004)
    a.ofill(tusk, CREAM, 1.5, shade_color=CREAM_S, sdx=0.008)
    # bulbous nose
    nose = ellipse(-0.155, 0.11, 0.048, 0.038)
    a.ofill(nose, GREEN, 2, shade_color=GREEN_S, sdx=0.015)
    # eye and angry brow
    if mood == 'normal':
        eye = ellipse(-0.085, 0.148, 0.032, 0.027)
        a.ofill(eye, '#fff7c2', 1.5)
        a.fill(circle(-0.099, 0.145, 0.014), OUTLINE, sil=False)
        a.fill(poly([(-0.135, 0.188), (-0.04, 0.162), (-0.04, 0.188), (-0.13, 0.205)]), GREEN_D, sil=False)
    else:
        a.stroke([(-0.11, 0.17), (-0.065, 0.128)], OUTLINE, 3)
        a.stroke([(-0.11, 0.128), (-0.065, 0.17)], OUTLINE, 3)
    # iron helmet: dome, riveted rim, one horn
    hy = 0.025
    horn_pts = path_pts(bez((0.06, 0.25 + hy), (0.14, 0.27 + hy), (0.2, 0.32 + hy), (0.22, 0.42 + hy), 12),
                        bez((0.22, 0.42 + hy), (0.17, 0.35 + hy), (0.12, 0.32 + hy), (0.05, 0.31 + hy), 12))
    horn = soft(poly(horn_pts), 0.006)
    a.ofill(horn, CREAM, 2, shade_color=CREAM_S, sdx=0.015)
    a.fill(horn.intersection(box(0.1, -1, 0.125, 1)), CREAM_S, sil=False)
    dome = ellipse(-0.005, 0.2 + hy, 0.15, 0.125).intersection(box(-1, 0.19 + hy, 1, 1))
    a.fill(dome, STEEL)
    a.fill(shade(dome, 0.05, 0.04), STEEL_S, sil=False)
    a.fill(light(dome, 0.03).intersection(box(-1, 0.26 + hy, 0.02, 1)), '#eef2f5', sil=False)
    a.stroke(dome, OUTLINE, 2)
    rim = rounded(box(-0.17, 0.175 + hy, 0.16, 0.218 + hy), 0.015)
    a.ofill(rim, STEEL_S, 2)
    for x in (-0.12, -0.05, 0.02, 0.09):
        a.fill(circle(x, 0.197 + hy, 0.008), OUTLINE, sil=False)
    return a


def enemy_arm_front():
    """The weapon arm, bent, holding a big axe upright in front of the chest."""
    a = Art()
    elbow, fist = (-0.03, -0.12), (-0.165, -0.15)
    lo, hi = (-0.16, -0.25), (-0.2, 0.09)            # haft ends
    ux, uy = hi[0] - lo[0], hi[1] - lo[1]
    n = math.hypot(ux, uy)
    ux, uy = ux / n, uy / n
    px, py = uy, -ux                                   # across the haft, pointing to the back
    if px < 0:
        px, py = -px, -py
    cx, cy = hi[0] - ux * 0.1, hi[1] - uy * 0.1        # axe head centre on the haft

    def at(u, v):
        return (cx + ux * u + px * v, cy + uy * u + py * v)
    haft = capsule(lo, hi, 0.021)
    blade = soft(poly(path_pts([at(0.035, 0.0), at(0.05, -0.05)],
                               bez(at(0.05, -0.05), at(0.11, -0.1), at(0.13, -0.15), at(0.12, -0.18), 8),
                               bez(at(0.12, -0.18), at(0.03, -0.2), at(-0.07, -0.2), at(-0.14, -0.17), 10),
                               bez(at(-0.14, -0.17), at(-0.12, -0.12), at(-0.08, -0.07), at(-0.05, -0.05), 8),
                               [at(-0.035, 0.0)])), 0.01)
    spike = soft(poly([at(0.03, 0.0), at(0.0, 0.09), at(-0.03, 0.0)]), 0.008)
    a.ofill(haft, WOOD, 2, shade_color=WOOD_S, sdx=0.012)
    a.fill(haft.intersection(box(-1, -0.24, 1, -0.2)), LEATHER, sil=False)
    a.ofill(spike, STEEL_S, 2)
    a.fill(blade, STEEL)
    a.fill(shade(blade, 0.035, 0.03), STEEL_S, sil=False)
    edge = blade.difference(T(blade, px * 0.035, py * 0.035))
    a.fill(edge, '#eef2f5', sil=False)
    a.stroke(blade, OUTLINE, 2)
    a.ofill(capsule(at(0.045, 0.0), at(-0.045, 0.0), 0.028), LEATHER, 2)   # binding
    upper = capsule((0.0, 0.0), elbow, 0.05, 0.046)
    a.ofill(upper, GREEN, 2, shade_color=GREEN_S, sdx=0.025)
    fore = capsule(elbow, (fist[0] * 0.85, fist[1]), 0.046, 0.042)
    a.ofill(fore, GREEN, 2, shade_color=GREEN_S, sdx=0.02)
    br = fore.difference(circle(elbow[0], elbow[1], 0.07))
    a.fill(br, BROWN, sil=False)
    a.stroke(br, OUTLINE, 1.5)
    a.ofill(circle(fist[0], fist[1], 0.048), GREEN, 2, shade_color=GREEN_S, sdx=0.02)
    a.stroke([(fist[0] - 0.005, fist[1] + 0.03), (fist[0] + 0.025, fist[1] + 0.015)], OUTLINE, 1.5)
    pad = ellipse(0.005, 0.005, 0.08, 0.065).intersection(box(-1, -0.035, 1, 1))
    a.ofill(soft(pad, 0.01), STEEL, 2, shade_color=STEEL_S, sdx=0.03)
    a.stroke(LineString([(-0.06, 0.0), (0.0, 0.055), (0.06, 0.005)]), STEEL_S, 2)
    return a


def enemy_arm_back():
    a = Art()
    fist = (0.03, -0.19)
    arm = capsule((0.0, 0.0), (fist[0] * 0.85, fist[1] * 0.85), 0.045, 0.04)
    a.ofill(arm, GREEN_S, 2, shade_color=GREEN_D, sdx=0.025)
    a.ofill(circle(fist[0], fist[1], 0.044), GREEN_S, 2, shade_color=GREEN_D, sdx=0.02)
    return a
