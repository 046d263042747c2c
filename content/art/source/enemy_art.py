"""The enemy roster as cut-out parts. Every part is drawn in its own frame with its joint at the
origin, facing left, at the size of a 0.8-unit figure; `scaled` grows a whole part for the big
kinds while the outline keeps its width. The kinds differ first in silhouette: helmets, shields,
big weapons, a hunched summoner, a round bomber."""
import math
from svglib import *
from chars import (SKIN, SKIN_S, WOOD, WOOD_S, LEATHER, LEATHER_S, GOLD, GOLD_S, CREAM, CREAM_S, STEEL,
                   STEEL_S, GREEN, GREEN_S, GREEN_D, BROWN, BROWN_S)
from shapely.geometry import LineString

PURPLE, PURPLE_S, PURPLE_D = '#8f6bb3', '#71528f', '#5a4073'
RED, RED_S = '#e0443e', '#b3302b'
IRON, IRON_S = '#6f7780', '#4f565e'
BONE, BONE_S = '#efe6cf', '#cdbf9c'
FROST, POISON, BOLT = '#7fe3ff', '#8ee04a', '#fff36b'
EYE = '#fff7c2'


def scaled(a, k):
    """The same part k times bigger about its joint; strokes keep their pixel width."""
    if abs(k - 1) < 1e-9:
        return a
    b = Art()
    b.outline_width, b.outline = a.outline_width, a.outline
    for kind, g, color, width, op, sil in a.items:
        b.items.append((kind, S(g, k), color, width, op, sil))
    return b


class Skin:
    def __init__(self, base, shade, dark, light=None):
        self.base, self.shade, self.dark = base, shade, dark
        self.light = light or base


GREEN_SKIN = Skin(GREEN, GREEN_S, GREEN_D, '#8fc05c')
PURPLE_SKIN = Skin(PURPLE, PURPLE_S, PURPLE_D, '#a585c7')
OGRE_SKIN = Skin('#6f9a45', '#557a33', '#415f26', '#82b055')
TAN_SKIN = Skin('#c99a5b', '#a87c43', '#8a6333', '#dcb073')


# ------------------------------------------------------------------ limbs shared by every kind
def leg(skin, boot=LEATHER, boot_s=LEATHER_S, wrap=BROWN, back=False, length=0.13, width=0.055, bare=False):
    """A leg from the hip (origin) to a foot on the ground 0.2 below it (for length 0.13)."""
    a = Art()
    s, ss = (skin.shade, skin.dark) if back else (skin.base, skin.shade)
    if back:
        boot, boot_s = boot_s, OUTLINE if boot_s == LEATHER_S else boot_s
    lg = capsule((0.0, 0.0), (0.0, -length), width, width * 0.9)
    a.ofill(lg, s, 2, shade_color=ss, sdx=0.025)
    if wrap:
        w = lg.intersection(box(-1, -length + 0.01, 1, -length + 0.07))
        a.fill(w, wrap, sil=False)
        a.stroke(w, OUTLINE, 1.5)
    fy = -length - 0.07
    if bare:
        foot = soft(poly([(-0.11, fy), (0.05, fy), (0.05, fy + 0.06), (-0.03, fy + 0.075), (-0.11, fy + 0.03)]), 0.02)
        a.ofill(foot, s, 2, shade_color=ss, sdx=0.02)
        for x in (-0.1, -0.075):
            a.stroke([(x, fy + 0.005), (x + 0.01, fy + 0.03)], OUTLINE, 1.5)
    else:
        foot = soft(poly([(-0.12, fy), (0.06, fy), (0.06, fy + 0.07), (-0.03, fy + 0.08), (-0.08, fy + 0.05), (-0.12, fy + 0.04)]), 0.022)
        a.ofill(foot, boot, 2, shade_color=boot_s, sdx=0.02)
        a.fill(foot.intersection(box(-1, fy, 1, fy + 0.015)), OUTLINE, sil=False)
    return a


def arm_back(skin, fist=(0.03, -0.19), sleeve=None, width=0.045):
    a = Art()
    arm = capsule((0.0, 0.0), (fist[0] * 0.85, fist[1] * 0.85), width, width * 0.9)
    a.ofill(arm, skin.shade, 2, shade_color=skin.dark, sdx=0.025)
    if sleeve:
        sl = arm.intersection(circle(0, 0, 0.08))
        a.fill(sl, sleeve, sil=False)
        a.stroke(sl, OUTLINE, 1.5)
    a.ofill(circle(fist[0], fist[1], width * 0.98), skin.shade, 2, shade_color=skin.dark, sdx=0.02)
    return a


def arm_front(skin, elbow=(-0.03, -0.12), fist=(-0.165, -0.15), bracer=BROWN, pad=None, width=0.05):
    """The weapon arm, bent forward; the weapon is its own part, held at `fist`."""
    a = Art()
    upper = capsule((0.0, 0.0), elbow, width, width * 0.92)
    a.ofill(upper, skin.base, 2, shade_color=skin.shade, sdx=0.025)
    fore = capsule(elbow, (fist[0] * 0.85 + elbow[0] * 0.15, fist[1]), width * 0.92, width * 0.84)
    a.ofill(fore, skin.base, 2, shade_color=skin.shade, sdx=0.02)
    if bracer:
        br = fore.difference(circle(elbow[0], elbow[1], 0.07))
        a.fill(br, bracer, sil=False)
        a.stroke(br, OUTLINE, 1.5)
    a.ofill(circle(fist[0], fist[1], width * 0.96), skin.base, 2, shade_color=skin.shade, sdx=0.02)
    a.stroke([(fist[0] - 0.005, fist[1] + 0.03), (fist[0] + 0.025, fist[1] + 0.015)], OUTLINE, 1.5)
    if pad:
        p = ellipse(0.005, 0.005, 0.08, 0.065).intersection(box(-1, -0.035, 1, 1))
        a.ofill(soft(p, 0.01), pad[0], 2, shade_color=pad[1], sdx=0.03)
    return a


def torso(skin, cloth=BROWN, cloth_s=BROWN_S, belt=LEATHER, buckle=STEEL, w=1.0, h=1.0, skirt=True, strap=None):
    a = Art()
    t = unary_union([ellipse(0.0, 0.12 * h, 0.155 * w, 0.145 * h), ellipse(-0.035 * w, 0.235 * h, 0.13 * w, 0.1 * h)])
    t = soft(t, 0.02)
    a.fill(t, skin.base)
    a.fill(shade(t, 0.05, 0.035), skin.shade, sil=False)
    a.fill(light(t, 0.03).intersection(box(-1, 0.2 * h, 1, 1)), skin.light, sil=False)
    if cloth:
        j = t.intersection(poly([(-0.4, -0.1), (0.4, -0.1), (0.4, 0.24 * h), (-0.02, 0.2 * h), (-0.4, 0.15 * h)]))
        a.fill(j, cloth)
        a.fill(shade(j, 0.045, 0.03).intersection(j), cloth_s, sil=False)
        a.stroke(j, OUTLINE, 2)
    if strap:
        st = LineString([(-0.13 * w, 0.02), (0.1 * w, 0.33 * h)]).buffer(0.022).intersection(t)
        a.fill(st, strap, sil=False)
        a.stroke(st, OUTLINE, 1.5)
    if skirt:
        sk = poly([(-0.15 * w, 0.05), (0.15 * w, 0.05), (0.16 * w, -0.06), (0.11 * w, -0.03), (0.07 * w, -0.08), (0.02 * w, -0.04),
                   (-0.03 * w, -0.09), (-0.08 * w, -0.045), (-0.12 * w, -0.085), (-0.16 * w, -0.05)])
        a.ofill(soft(sk, 0.008), cloth_s if cloth else BROWN_S, 2)
    if belt:
        b = rounded(box(-0.16 * w, 0.025, 0.16 * w, 0.075), 0.015)
        a.ofill(b, belt, 2)
        if buckle:
            bk = rounded(box(-0.13 * w, 0.018, -0.13 * w + 0.06, 0.082), 0.01)
            a.ofill(bk, buckle, 1.5, shade_color=STEEL_S if buckle == STEEL else GOLD_S, sdx=0.012)
    return a


def face(a, skin, mood, tusk=True, nose=True, brow=True, jaw=(-0.06, 0.05, 0.13, 0.075), ear=True, eye_x=-0.085):
    """An orc-ish head: skull, jaw, ear, nose, eye; helmets go on top."""
    if ear:
        e = soft(poly([(0.07, 0.15), (0.22, 0.19), (0.17, 0.145), (0.09, 0.07)]), 0.012)
        a.ofill(e, skin.base, 2, shade_color=skin.shade, sdx=0.02)
        a.fill(poly([(0.1, 0.135), (0.17, 0.16), (0.1, 0.1)]), skin.dark, sil=False)
    skull = ellipse(-0.01, 0.13, 0.135, 0.125)
    jw = ellipse(jaw[0], jaw[1], jaw[2], jaw[3], 6)
    hd = soft(skull.union(jw), 0.015)
    a.fill(hd, skin.base)
    a.fill(shade(hd, 0.04, 0.03), skin.shade, sil=False)
    a.stroke(hd, OUTLINE, 2)
    if mood == 'normal':
        a.stroke([(-0.18, 0.045), (-0.12, 0.035), (-0.07, 0.05)], OUTLINE, 2.5)
    else:
        a.ofill(ellipse(-0.13, 0.045, 0.04, 0.02), '#5c2230', 2)
    if tusk:
        t = soft(poly([(-0.16, 0.03), (-0.125, 0.03), (-0.155, 0.105)]), 0.004)
        a.ofill(t, CREAM, 1.5, shade_color=CREAM_S, sdx=0.008)
    if nose:
        n = ellipse(-0.155, 0.11, 0.048, 0.038)
        a.ofill(n, skin.base, 2, shade_color=skin.shade, sdx=0.015)
    if mood == 'normal':
        a.ofill(ellipse(eye_x, 0.148, 0.032, 0.027), EYE, 1.5)
        a.fill(circle(eye_x - 0.014, 0.145, 0.014), OUTLINE, sil=False)
        if brow:
            a.fill(poly([(eye_x - 0.05, 0.188), (eye_x + 0.045, 0.162), (eye_x + 0.045, 0.188), (eye_x - 0.045, 0.205)]), skin.dark, sil=False)
    else:
        a.stroke([(eye_x - 0.025, 0.17), (eye_x + 0.02, 0.128)], OUTLINE, 3)
        a.stroke([(eye_x - 0.025, 0.128), (eye_x + 0.02, 0.17)], OUTLINE, 3)
    return hd


def shaft_frame(lo, hi, at_u):
    """Unit vectors along a shaft from lo to hi and across it, and a point maker at at_u."""
    ux, uy = hi[0] - lo[0], hi[1] - lo[1]
    n = math.hypot(ux, uy)
    ux, uy = ux / n, uy / n
    px, py = uy, -ux
    if px < 0:
        px, py = -px, -py
    cx, cy = hi[0] - ux * at_u, hi[1] - uy * at_u

    def at(u, v):
        return (cx + ux * u + px * v, cy + uy * u + py * v)
    return at, (ux, uy), (px, py)


# ------------------------------------------------------------------ grunt: topknot, spiked club
def grunt_head(mood='normal'):
    a = Art()
    knot = soft(poly(path_pts(bez((0.0, 0.24), (0.02, 0.33), (0.1, 0.36), (0.16, 0.33), 10),
                              bez((0.16, 0.33), (0.11, 0.31), (0.08, 0.28), (0.07, 0.22), 8))), 0.01)
    a.ofill(knot, '#3a2a1e', 2)
    a.ofill(circle(0.035, 0.25, 0.03), RED, 1.5)
    face(a, GREEN_SKIN, mood)
    a.stroke([(-0.05, 0.235), (0.03, 0.25)], GREEN_D, 2)   # scar
    return a


def club():
    """A knobbly club held at the grip (origin), head up and forward."""
    a = Art()
    lo, hi = (0.005, -0.1), (-0.05, 0.3)
    h = capsule(lo, hi, 0.024, 0.05)
    a.ofill(h, WOOD, 2, shade_color=WOOD_S, sdx=0.015)
    head = ellipse(-0.045, 0.27, 0.075, 0.1, -8)
    a.ofill(head, WOOD, 2, shade_color=WOOD_S, sdx=0.03)
    for (x, y, ang) in ((-0.11, 0.3, 160), (-0.09, 0.36, 120), (0.02, 0.33, 40), (-0.04, 0.38, 90), (0.025, 0.25, 10), (-0.115, 0.22, 190)):
        tip = (x + 0.05 * math.cos(math.radians(ang)), y + 0.05 * math.sin(math.radians(ang)))
        sp = poly([(x + 0.015 * math.cos(math.radians(ang + 90)), y + 0.015 * math.sin(math.radians(ang + 90))), tip,
                   (x - 0.015 * math.cos(math.radians(ang + 90)), y - 0.015 * math.sin(math.radians(ang + 90)))])
        a.ofill(sp, STEEL, 1.5, shade_color=STEEL_S, sdx=0.008)
    a.fill(h.intersection(box(-1, -0.06, 1, -0.01)), LEATHER, sil=False)
    return a


def grunt():
    return {
        'body': torso(GREEN_SKIN, strap=LEATHER),
        'head': grunt_head(), 'head_dead': grunt_head('dead'),
        'arm_front': arm_front(GREEN_SKIN), 'arm_back': arm_back(GREEN_SKIN),
        'leg_front': leg(GREEN_SKIN, bare=True), 'leg_back': leg(GREEN_SKIN, back=True, bare=True),
        'weapon': club(),
    }


# ------------------------------------------------------------------ runner: lean, bandana tails, daggers
def runner_head(mood='normal'):
    a = Art()
    tails = soft(unary_union([poly([(0.08, 0.2), (0.3, 0.26), (0.27, 0.21), (0.1, 0.16)]),
                              poly([(0.08, 0.18), (0.28, 0.14), (0.25, 0.11), (0.09, 0.15)])]), 0.01)
    a.ofill(tails, RED, 2, shade_color=RED_S, sdx=0.02)
    face(a, PURPLE_SKIN, mood, tusk=False, jaw=(-0.07, 0.055, 0.12, 0.065))
    band = ellipse(-0.01, 0.13, 0.14, 0.13).intersection(box(-1, 0.17, 1, 0.235))
    a.ofill(band, RED, 2, shade_color=RED_S, sdx=0.02)
    a.fill(circle(0.03, 0.2, 0.012), CREAM, sil=False)
    a.fill(circle(-0.05, 0.205, 0.012), CREAM, sil=False)
    return a


def dagger(length=0.2):
    a = Art()
    blade = soft(poly([(-0.012, 0.03), (0.012, 0.03), (0.02, length * 0.7), (0.0, length + 0.03), (-0.02, length * 0.7)]), 0.004)
    a.ofill(blade, STEEL, 2, shade_color=STEEL_S, sdx=0.012)
    a.ofill(rounded(box(-0.05, 0.015, 0.05, 0.04), 0.01), GOLD, 1.5, shade_color=GOLD_S, sdx=0.01)
    a.ofill(capsule((0, 0.015), (0, -0.05), 0.017), LEATHER, 1.5)
    return a


def runner():
    return {
        'body': torso(PURPLE_SKIN, cloth='#3d3550', cloth_s='#2e2840', w=0.85, h=1.05, buckle=GOLD),
        'head': runner_head(), 'head_dead': runner_head('dead'),
        'arm_front': arm_front(PURPLE_SKIN, bracer='#3d3550', width=0.045),
        'arm_back': arm_back(PURPLE_SKIN, width=0.04),
        'leg_front': leg(PURPLE_SKIN, wrap='#3d3550', length=0.15, width=0.045),
        'leg_back': leg(PURPLE_SKIN, back=True, wrap='#2e2840', length=0.15, width=0.045),
        'weapon': dagger(), 'weapon_back': dagger(0.16),
    }


# ------------------------------------------------------------------ shield brute: visor helm, tower shield, mace
def brute_head(mood='normal'):
    a = Art()
    face(a, OGRE_SKIN, mood, jaw=(-0.07, 0.045, 0.14, 0.08), ear=False)
    helm = soft(unary_union([ellipse(0.0, 0.2, 0.155, 0.14).intersection(box(-1, 0.12, 1, 1)),
                             box(0.0, 0.06, 0.15, 0.2)]), 0.02)
    helm = helm.difference(box(-0.3, 0.1, -0.05, 0.185))
    a.fill(helm, IRON)
    a.fill(shade(helm, 0.05, 0.04), IRON_S, sil=False)
    a.fill(light(helm, 0.03).intersection(box(-1, 0.26, 0.05, 1)), '#9aa2ab', sil=False)
    a.stroke(helm, OUTLINE, 2)
    crest = soft(poly([(-0.1, 0.3), (-0.02, 0.42), (0.14, 0.41), (0.2, 0.33), (0.1, 0.33), (0.0, 0.31)]), 0.015)
    a.ofill(crest, RED, 2, shade_color=RED_S, sdx=0.02)
    for x in (-0.02, 0.05, 0.12):
        a.fill(circle(x, 0.14, 0.009), OUTLINE, sil=False)
    a.stroke([(-0.17, 0.188), (-0.05, 0.188)], IRON_S, 3)
    return a


def brute_body():
    a = torso(OGRE_SKIN, cloth=IRON, cloth_s=IRON_S, w=1.2, h=1.0, buckle=GOLD)
    for (x, y) in [(-0.12, 0.12), (-0.04, 0.15), (0.05, 0.16), (0.13, 0.13), (-0.08, 0.19)]:
        a.fill(circle(x, y, 0.012), '#9aa2ab', sil=False)
    return a


def tower_shield():
    """A tall wooden shield with an iron rim and boss, held at its grip (origin)."""
    a = Art()
    sh = soft(poly([(-0.05, -0.32), (0.05, -0.35), (0.09, 0.0), (0.06, 0.33), (-0.05, 0.36), (-0.09, 0.0)]), 0.03)
    a.fill(sh, WOOD)
    a.fill(shade(sh, 0.05, 0.03), WOOD_S, sil=False)
    rim = sh.difference(sh.buffer(-0.025))
    a.fill(rim, IRON, sil=False)
    for y in (-0.18, 0.0, 0.18):
        a.fill(sh.intersection(box(-1, y - 0.012, 1, y + 0.012)), WOOD_S, sil=False)
    a.stroke(sh, OUTLINE, 2)
    a.ofill(circle(-0.005, 0.0, 0.045), STEEL, 2, shade_color=STEEL_S, sdx=0.018)
    for (x, y) in ((0.0, 0.3), (0.0, -0.29), (0.06, 0.15), (0.06, -0.15), (-0.06, 0.15), (-0.06, -0.15)):
        a.fill(circle(x, y, 0.01), OUTLINE, sil=False)
    return a


def mace():
    a = Art()
    h = capsule((0.0, -0.08), (0.0, 0.22), 0.022)
    a.ofill(h, WOOD_S, 2)
    hd = circle(0.0, 0.26, 0.065)
    flanges = unary_union([poly([(0, 0.26), (0.1 * math.cos(math.radians(a_)), 0.26 + 0.1 * math.sin(math.radians(a_))),
                                 (0.04 * math.cos(math.radians(a_ + 40)), 0.26 + 0.04 * math.sin(math.radians(a_ + 40)))]) for a_ in range(0, 360, 60)])
    a.ofill(soft(unary_union([hd, flanges]), 0.006), IRON, 2, shade_color=IRON_S, sdx=0.02)
    return a


def brute():
    return {
        'body': brute_body(),
        'head': brute_head(), 'head_dead': brute_head('dead'),
        'arm_front': arm_front(OGRE_SKIN, pad=(IRON, IRON_S), bracer=IRON, width=0.055),
        'arm_back': arm_back(OGRE_SKIN, width=0.05, sleeve=IRON),
        'leg_front': leg(OGRE_SKIN, boot=IRON, boot_s=IRON_S, wrap=IRON, width=0.06),
        'leg_back': leg(OGRE_SKIN, back=True, boot=IRON_S, boot_s=OUTLINE, wrap=IRON_S, width=0.06),
        'weapon': tower_shield(), 'weapon_back': mace(),
    }


# ------------------------------------------------------------------ spear thrower: feathered band, javelin
def thrower_head(mood='normal'):
    a = Art()
    for i, (ang, col) in enumerate(((60, RED), (85, CREAM), (110, GOLD))):
        f = T(R(ellipse(0, 0.09, 0.025, 0.09), ang - 90, (0, 0)), 0.07 - i * 0.03, 0.21)
        a.ofill(f, col, 1.5, shade_color=CREAM_S if col == CREAM else (RED_S if col == RED else GOLD_S), sdx=0.012)
    face(a, GREEN_SKIN, mood, tusk=True, jaw=(-0.065, 0.05, 0.125, 0.07))
    band = ellipse(-0.01, 0.13, 0.14, 0.13).intersection(box(-1, 0.18, 1, 0.215))
    a.ofill(band, LEATHER, 2)
    for x in (-0.08, -0.02, 0.04):
        a.fill(circle(x, 0.198, 0.009), '#7fe3ff', sil=False)
    a.stroke([(-0.13, 0.1), (-0.1, 0.08)], '#2b6a8a', 2)   # war paint
    a.stroke([(-0.11, 0.12), (-0.07, 0.1)], '#2b6a8a', 2)
    return a


def spear_art(length=0.62, grip_at=0.28):
    """A javelin along +x with the grip (origin) `grip_at` from its butt."""
    a = Art()
    x0, x1 = -grip_at, length - grip_at
    shaft = box(x0, -0.014, x1 - 0.08, 0.014)
    a.fill(shaft, '#d9b27c')
    a.fill(shaft.intersection(box(-9, -1, 9, -0.002)), '#b98b55', sil=False)
    head = soft(poly([(x1 - 0.1, -0.038), (x1, 0.0), (x1 - 0.1, 0.038), (x1 - 0.085, 0.0)]), 0.003)
    a.fill(head, STEEL)
    a.fill(head.intersection(box(-9, -1, 9, 0.0)), STEEL_S, sil=False)
    a.fill(box(x1 - 0.11, -0.02, x1 - 0.09, 0.02), LEATHER)
    for i in range(2):
        f = soft(poly([(x0 + 0.01 + i * 0.04, 0.01), (x0 + 0.04 + i * 0.04, 0.045), (x0 + 0.06 + i * 0.04, 0.01)]), 0.004)
        a.fill(f, RED if i == 0 else CREAM)
        a.fill(S(f, 1, -1), RED if i == 0 else CREAM)
    a.fill(box(-0.03, -0.019, 0.03, 0.019), LEATHER, sil=False)
    a.outline_width = 2.5
    return a


def thrower():
    return {
        'body': torso(GREEN_SKIN, cloth='#c9a66b', cloth_s='#a8864f', strap=LEATHER, w=0.95),
        'head': thrower_head(), 'head_dead': thrower_head('dead'),
        'arm_front': arm_front(GREEN_SKIN, bracer=LEATHER), 'arm_back': arm_back(GREEN_SKIN),
        'leg_front': leg(GREEN_SKIN, wrap='#c9a66b', bare=True),
        'leg_back': leg(GREEN_SKIN, back=True, wrap='#a8864f', bare=True),
        'weapon': spear_art(),
    }


# ------------------------------------------------------------------ bomber: round belly, pot helmet, goggles, bomb
def bomb_art(r=0.085, lit=True):
    a = Art()
    b = circle(0.0, 0.0, r)
    a.fill(b, '#3b3546')
    a.fill(shade(b, 0.03), '#26212e', sil=False)
    a.fill(circle(-0.03 * r / 0.085, 0.03 * r / 0.085, 0.022 * r / 0.085), '#6e6680', sil=False)
    a.stroke(b, OUTLINE, 2)
    cap = rounded(box(-0.03, r - 0.015, 0.03, r + 0.025), 0.008)
    a.ofill(cap, STEEL_S, 1.5)
    fuse = bez((0.0, r + 0.025), (0.01, r + 0.06), (0.05, r + 0.06), (0.06, r + 0.09), 8)
    a.stroke(fuse, OUTLINE, 4)
    a.stroke(fuse, '#c9a66b', 2)
    if lit:
        sp = soft(unary_union([poly([(0.06 + 0.04 * math.cos(math.radians(t)), r + 0.09 + 0.04 * math.sin(math.radians(t))),
                                     (0.06 + 0.012 * math.cos(math.radians(t + 90)), r + 0.09 + 0.012 * math.sin(math.radians(t + 90))),
                                     (0.06 - 0.012 * math.cos(math.radians(t + 90)), r + 0.09 - 0.012 * math.sin(math.radians(t + 90)))])
                               for t in range(0, 360, 72)]), 0.003)
        a.ofill(sp, GOLD, 1.5)
        a.fill(circle(0.06, r + 0.09, 0.014), BOLT, sil=False)
    return a


def bomber_body():
    a = Art()
    belly = soft(unary_union([ellipse(0.0, 0.14, 0.2, 0.19), ellipse(-0.02, 0.25, 0.15, 0.1)]), 0.02)
    a.fill(belly, PURPLE)
    a.fill(shade(belly, 0.06, 0.04), PURPLE_S, sil=False)
    a.fill(light(belly, 0.035).intersection(box(-1, 0.2, 1, 1)), '#a585c7', sil=False)
    vest = belly.intersection(poly([(-0.4, -0.1), (0.4, -0.1), (0.4, 0.3), (-0.4, 0.3)])).difference(ellipse(-0.07, 0.12, 0.1, 0.14))
    a.fill(vest, '#6b5a3e')
    a.fill(shade(vest, 0.05, 0.03).intersection(vest), '#54462f', sil=False)
    a.stroke(vest, OUTLINE, 2)
    band = LineString([(-0.17, 0.02), (0.14, 0.33)]).buffer(0.03).intersection(belly)
    a.fill(band, LEATHER, sil=False)
    a.stroke(band, OUTLINE, 1.5)
    for t in (0.3, 0.55, 0.8):
        x, y = -0.17 + 0.31 * t, 0.02 + 0.31 * t
        a.ofill(circle(x, y, 0.032), '#3b3546', 1.5)
        a.fill(circle(x - 0.008, y + 0.01, 0.008), '#6e6680', sil=False)
    bl = rounded(box(-0.19, 0.0, 0.19, 0.05), 0.015).intersection(belly.buffer(0.01))
    a.ofill(bl, LEATHER, 2)
    return a


def bomber_head(mood='normal'):
    a = Art()
    face(a, PURPLE_SKIN, mood, tusk=False, jaw=(-0.05, 0.05, 0.13, 0.08))
    pot = soft(unary_union([ellipse(0.0, 0.21, 0.16, 0.11).intersection(box(-1, 0.19, 1, 1)),
                            rounded(box(-0.18, 0.17, 0.17, 0.215), 0.015)]), 0.01)
    a.fill(pot, '#a0652f')
    a.fill(shade(pot, 0.04, 0.03), WOOD_S, sil=False)
    a.stroke(pot, OUTLINE, 2)
    a.ofill(rounded(box(-0.015, 0.3, 0.035, 0.335), 0.008), WOOD_S, 1.5)
    if mood == 'normal':
        g = circle(-0.085, 0.15, 0.045)
        a.ofill(g, '#d9a520', 2)
        a.ofill(circle(-0.085, 0.15, 0.03), '#bff3ff', 1.5)
        a.fill(circle(-0.095, 0.16, 0.009), '#ffffff', sil=False)
        a.stroke([(-0.04, 0.16), (0.12, 0.17)], LEATHER, 3)
    return a


def bomber():
    return {
        'body': bomber_body(),
        'head': bomber_head(), 'head_dead': bomber_head('dead'),
        'arm_front': arm_front(PURPLE_SKIN, bracer=LEATHER), 'arm_back': arm_back(PURPLE_SKIN),
        'leg_front': leg(PURPLE_SKIN, length=0.11, width=0.06), 'leg_back': leg(PURPLE_SKIN, back=True, length=0.11, width=0.06),
        'weapon': bomb_art(),
    }


# ------------------------------------------------------------------ burrower: miner helmet with lamp, goggles, pickaxe
def burrower_head(mood='normal'):
    a = Art()
    face(a, GREEN_SKIN, mood, tusk=False, nose=True, jaw=(-0.055, 0.05, 0.12, 0.07), ear=True)
    helm = soft(ellipse(0.0, 0.19, 0.15, 0.12).intersection(box(-1, 0.17, 1, 1)), 0.01)
    a.fill(helm, GOLD)
    a.fill(shade(helm, 0.04, 0.03), GOLD_S, sil=False)
    a.stroke(helm, OUTLINE, 2)
    a.ofill(rounded(box(-0.19, 0.165, 0.16, 0.2), 0.012), GOLD_S, 2)
    lamp = rounded(box(-0.2, 0.22, -0.13, 0.29), 0.015)
    a.ofill(lamp, STEEL, 2, shade_color=STEEL_S, sdx=0.01)
    a.fill(circle(-0.2, 0.255, 0.025), BOLT)
    a.stroke(circle(-0.2, 0.255, 0.025), OUTLINE, 1.5)
    if mood == 'normal':
        a.ofill(circle(-0.08, 0.145, 0.04), '#5a3a22', 2)
        a.ofill(circle(-0.08, 0.145, 0.026), '#ffb347', 1.5)
        a.fill(circle(-0.088, 0.153, 0.008), '#ffffff', sil=False)
    a.fill(ellipse(-0.1, 0.06, 0.035, 0.02), '#5a3a22', opacity=0.5, sil=False)   # dirt
    return a


def pickaxe():
    a = Art()
    lo, hi = (0.01, -0.12), (-0.03, 0.3)
    h = capsule(lo, hi, 0.021)
    a.ofill(h, WOOD, 2, shade_color=WOOD_S, sdx=0.012)
    at, u, p = shaft_frame(lo, hi, 0.03)
    pick = soft(poly(path_pts(bez(at(0.02, 0.0), at(0.06, -0.1), at(0.02, -0.18), at(-0.08, -0.24), 10),
                              bez(at(-0.08, -0.24), at(-0.02, -0.16), at(-0.01, -0.08), at(-0.02, 0.0), 8),
                              bez(at(-0.02, 0.0), at(-0.01, 0.08), at(0.0, 0.12), at(-0.05, 0.17), 8),
                              bez(at(-0.05, 0.17), at(0.04, 0.12), at(0.05, 0.06), at(0.02, 0.0), 8))), 0.006)
    a.ofill(pick, STEEL, 2, shade_color=STEEL_S, sdx=0.02)
    return a


def burrower():
    return {
        'body': torso(GREEN_SKIN, cloth='#5a6f8a', cloth_s='#46586e', w=1.05, h=0.95, buckle=STEEL, strap='#46586e'),
        'head': burrower_head(), 'head_dead': burrower_head('dead'),
        'arm_front': arm_front(GREEN_SKIN, bracer='#5a6f8a'), 'arm_back': arm_back(GREEN_SKIN, sleeve='#5a6f8a'),
        'leg_front': leg(GREEN_SKIN, wrap='#5a6f8a', length=0.12), 'leg_back': leg(GREEN_SKIN, back=True, wrap='#46586e', length=0.12),
        'weapon': pickaxe(),
    }


def mound():
    """The heap of earth a burrower comes up through, pivot at the ground line."""
    a = Art()
    m = soft(poly(path_pts(bez((-0.42, 0.0), (-0.3, 0.2), (-0.1, 0.26), (0.02, 0.24), 12),
                           bez((0.02, 0.24), (0.15, 0.22), (0.3, 0.2), (0.42, 0.0), 12))), 0.02)
    a.fill(m, '#8b5a2b')
    a.fill(shade(m, 0.06, 0.04), '#6b4320', sil=False)
    a.fill(light(m, 0.04).intersection(box(-1, 0.12, 1, 1)), '#a87443', sil=False)
    for (x, y, r) in ((-0.22, 0.1, 0.03), (0.1, 0.15, 0.025), (0.25, 0.07, 0.02), (-0.05, 0.06, 0.022)):
        a.ofill(circle(x, y, r), '#b8b2a7', 1.5, shade_color='#7d7468', sdx=0.01)
    a.stroke(m, OUTLINE, 2)
    return a


# ------------------------------------------------------------------ paratrooper: flying cap, scarf, sabre; the canopy
def para_head(mood='normal'):
    a = Art()
    scarf = soft(poly([(0.05, 0.0), (0.3, 0.05), (0.27, 0.0), (0.32, -0.03), (0.08, -0.04)]), 0.012)
    a.ofill(scarf, CREAM, 2, shade_color=CREAM_S, sdx=0.015)
    face(a, GREEN_SKIN, mood, tusk=True, ear=False)
    cap = soft(unary_union([ellipse(0.0, 0.17, 0.15, 0.13).intersection(box(-1, 0.13, 1, 1)),
                            poly([(0.04, 0.16), (0.14, 0.16), (0.12, 0.02), (0.06, 0.04)])]), 0.02)
    a.fill(cap, LEATHER)
    a.fill(shade(cap, 0.04, 0.03), LEATHER_S, sil=False)
    a.stroke(cap, OUTLINE, 2)
    a.ofill(rounded(box(-0.15, 0.2, 0.02, 0.25), 0.02), '#bff3ff', 2)
    a.stroke(LineString([(-0.06, 0.225), (-0.055, 0.225)]), OUTLINE, 2)
    a.ofill(rounded(box(-0.16, 0.195, -0.1, 0.255), 0.02), GOLD, 1.5)
    a.ofill(rounded(box(-0.08, 0.195, -0.02, 0.255), 0.02), GOLD, 1.5)
    return a


def sabre():
    a = Art()
    blade = soft(poly(path_pts(bez((-0.012, 0.03), (-0.03, 0.15), (-0.05, 0.26), (-0.1, 0.34), 10),
                               bez((-0.1, 0.34), (-0.04, 0.28), (0.0, 0.15), (0.014, 0.03), 10))), 0.003)
    a.ofill(blade, STEEL, 2, shade_color=STEEL_S, sdx=0.01)
    guard = soft(poly(path_pts(bez((-0.05, 0.03), (-0.04, -0.05), (0.03, -0.06), (0.04, 0.03), 8))).buffer(0.012).difference(box(-0.03, -0.04, 0.02, 0.02)), 0.004)
    a.ofill(guard, GOLD, 1.5, shade_color=GOLD_S, sdx=0.01)
    a.ofill(capsule((0, 0.02), (0, -0.05), 0.016), LEATHER, 1.5)
    return a


def canopy():
    """A striped parachute with its lines, hanging from the shoulders (pivot at the harness)."""
    a = Art()
    top = 0.95
    dome = soft(unary_union([ellipse(0.0, top, 0.5, 0.26).intersection(box(-1, top - 0.06, 1, 9))]), 0.02)
    scallops = unary_union([circle(x, top - 0.06, 0.0625) for x in (-0.4375, -0.3125, -0.1875, -0.0625, 0.0625, 0.1875, 0.3125, 0.4375)])
    dome = dome.difference(scallops.difference(box(-1, top - 0.06, 1, 9)))
    for i, x0 in enumerate((-0.5, -0.3, -0.1, 0.1, 0.3)):
        st = dome.intersection(box(x0, 0, x0 + 0.2, 9))
        a.fill(st, RED if i % 2 == 0 else CREAM)
    a.fill(shade(dome, 0.05, 0.04), OUTLINE, opacity=0.15, sil=False)
    a.stroke(dome, OUTLINE, 2)
    for x in (-0.44, -0.2, 0.2, 0.44):
        a.stroke([(x, top - 0.08), (x * 0.12, 0.0)], OUTLINE, 1.5)
    return a


def para():
    return {
        'body': torso(GREEN_SKIN, cloth=LEATHER, cloth_s=LEATHER_S, strap='#c9a66b', buckle=GOLD),
        'head': para_head(), 'head_dead': para_head('dead'),
        'arm_front': arm_front(GREEN_SKIN, bracer=LEATHER, pad=(LEATHER, LEATHER_S)), 'arm_back': arm_back(GREEN_SKIN, sleeve=LEATHER),
        'leg_front': leg(GREEN_SKIN, wrap='#6b5a3e'), 'leg_back': leg(GREEN_SKIN, back=True, wrap='#54462f'),
        'weapon': sabre(),
    }


# ------------------------------------------------------------------ shaman: hunched, skull mask, antlers, glowing staff
def shaman_head(mood='normal'):
    a = Art()
    for side in (0, 1):
        base = (0.02 + side * 0.06, 0.22)
        pts = path_pts(bez(base, (base[0] + 0.03, 0.3), (base[0] + 0.1, 0.34), (base[0] + 0.1 + side * 0.02, 0.42), 10))
        ant = LineString(pts).buffer(0.018, resolution=8)
        ant = unary_union([ant, LineString([pts[5], (pts[5][0] + 0.07, pts[5][1] + 0.05)]).buffer(0.014, resolution=8)])
        a.ofill(ant, BONE_S if side else BONE, 2)
    face(a, PURPLE_SKIN, mood, tusk=False, nose=True, ear=True, jaw=(-0.06, 0.05, 0.12, 0.07))
    hood = soft(unary_union([ellipse(0.02, 0.17, 0.16, 0.15).intersection(box(-0.05, 0.0, 1, 1)),
                             poly([(0.0, 0.3), (0.2, 0.2), (0.16, -0.02), (0.02, 0.02)])]), 0.02)
    a.fill(hood, '#4d3b2a')
    a.fill(shade(hood, 0.04, 0.03), '#3a2c1f', sil=False)
    a.stroke(hood, OUTLINE, 2)
    mask = soft(poly([(-0.2, 0.2), (-0.03, 0.25), (0.0, 0.16), (-0.04, 0.08), (-0.16, 0.1)]), 0.02)
    a.fill(mask, BONE)
    a.fill(shade(mask, 0.03, 0.02), BONE_S, sil=False)
    a.stroke(mask, OUTLINE, 2)
    if mood == 'normal':
        a.fill(ellipse(-0.1, 0.185, 0.025, 0.02), OUTLINE, sil=False)
        a.fill(circle(-0.1, 0.185, 0.01), POISON, sil=False)
    else:
        a.stroke([(-0.12, 0.2), (-0.08, 0.17)], OUTLINE, 2.5)
        a.stroke([(-0.12, 0.17), (-0.08, 0.2)], OUTLINE, 2.5)
    a.stroke([(-0.15, 0.13), (-0.05, 0.125)], BONE_S, 2)
    return a


def shaman_body():
    a = torso(PURPLE_SKIN, cloth=None, skirt=False, belt=None, w=1.05, h=1.05)
    cloak = soft(poly([(-0.12, 0.32), (0.1, 0.36), (0.22, 0.2), (0.24, -0.12), (0.1, -0.16), (-0.05, -0.12), (-0.17, -0.14), (-0.18, 0.12)]), 0.025)
    hem = unary_union([circle(x, -0.14, 0.03) for x in (-0.15, -0.08, 0.0, 0.08, 0.16)])
    cloak = cloak.difference(hem)
    a.fill(cloak, '#4d3b2a')
    a.fill(shade(cloak, 0.05, 0.035), '#3a2c1f', sil=False)
    a.stroke(cloak, OUTLINE, 2)
    for i, (x, y) in enumerate(((-0.09, 0.26), (-0.03, 0.22), (0.03, 0.2))):
        a.ofill(ellipse(x, y, 0.022, 0.03), BONE if i % 2 == 0 else POISON, 1.5)
    a.stroke([(-0.12, 0.28), (-0.06, 0.24), (0.0, 0.21), (0.06, 0.2)], OUTLINE, 1.5)
    return a


def staff():
    a = Art()
    lo, hi = (0.01, -0.3), (-0.04, 0.34)
    a.ofill(capsule(lo, hi, 0.02), WOOD_S, 2)
    glow = circle(-0.045, 0.4, 0.075)
    a.fill(glow, POISON, opacity=0.35, sil=False)
    skull = soft(unary_union([circle(-0.045, 0.4, 0.05), rounded(box(-0.075, 0.34, -0.015, 0.38), 0.01)]), 0.008)
    a.ofill(skull, BONE, 2, shade_color=BONE_S, sdx=0.015)
    a.fill(circle(-0.065, 0.405, 0.012), '#3a5a1a', sil=False)
    a.fill(circle(-0.03, 0.405, 0.012), '#3a5a1a', sil=False)
    a.fill(circle(-0.065, 0.405, 0.006), POISON, sil=False)
    a.fill(circle(-0.03, 0.405, 0.006), POISON, sil=False)
    for ang in (200, 240):
        f = T(R(ellipse(0.05, 0, 0.05, 0.014), ang, (0, 0)), -0.02, 0.33)
        a.ofill(f, RED, 1.5)
    return a


def shaman():
    return {
        'body': shaman_body(),
        'head': shaman_head(), 'head_dead': shaman_head('dead'),
        'arm_front': arm_front(PURPLE_SKIN, bracer=BONE), 'arm_back': arm_back(PURPLE_SKIN),
        'leg_front': leg(PURPLE_SKIN, wrap='#4d3b2a', bare=True, length=0.11), 'leg_back': leg(PURPLE_SKIN, back=True, wrap='#3a2c1f', bare=True, length=0.11),
        'weapon': staff(),
    }


# ------------------------------------------------------------------ the warchief, one look per world
BOSS_LOOKS = {
    'meadow': dict(skin=OGRE_SKIN, metal=IRON, metal_s=IRON_S, cape=RED, cape_s=RED_S, trim=GOLD, eye=EYE),
    'desert': dict(skin=TAN_SKIN, metal=GOLD, metal_s=GOLD_S, cape='#3a8f8a', cape_s='#2b6d69', trim=CREAM, eye=EYE),
    'night': dict(skin=PURPLE_SKIN, metal='#3d4654', metal_s='#2a313b', cape='#3566b0', cape_s='#264c8a', trim=FROST, eye=FROST),
}


def boss_head(look, mood='normal'):
    L = BOSS_LOOKS[look]
    a = Art()
    for side in (0, 1):
        pts = path_pts(bez((0.02, 0.25), (0.15 - side * 0.3, 0.3), (0.17 - side * 0.36, 0.4), (0.12 - side * 0.34, 0.48), 12),
                       bez((0.12 - side * 0.34, 0.48), (0.11 - side * 0.3, 0.38), (0.06 - side * 0.2, 0.33), (-0.02, 0.29), 12))
        if side == 1:
            continue
        a.ofill(soft(poly(pts), 0.006), BONE, 2, shade_color=BONE_S, sdx=0.012)
    skin = L['skin']
    face(a, skin, mood, jaw=(-0.07, 0.045, 0.15, 0.085), ear=True)
    if mood == 'normal':
        a.fill(ellipse(-0.085, 0.148, 0.02, 0.016), L['eye'], sil=False)
        a.fill(circle(-0.099, 0.145, 0.012), OUTLINE, sil=False)
    helm = soft(unary_union([ellipse(0.0, 0.21, 0.16, 0.13).intersection(box(-1, 0.19, 1, 1)),
                             rounded(box(-0.18, 0.18, 0.17, 0.225), 0.015),
                             poly([(-0.03, 0.2), (0.0, 0.2), (-0.03, 0.05), (-0.055, 0.06)])]), 0.01)
    a.fill(helm, L['metal'])
    a.fill(shade(helm, 0.05, 0.04), L['metal_s'], sil=False)
    a.stroke(helm, OUTLINE, 2)
    pts = path_pts(bez((-0.12, 0.26), (-0.22, 0.3), (-0.28, 0.38), (-0.26, 0.5), 12),
                   bez((-0.26, 0.5), (-0.22, 0.4), (-0.15, 0.35), (-0.07, 0.32), 12))
    a.ofill(soft(poly(pts), 0.006), BONE, 2, shade_color=BONE_S, sdx=0.012)
    a.ofill(circle(-0.005, 0.34, 0.03), L['trim'], 1.5)
    for x in (-0.14, -0.08, 0.02, 0.09):
        a.fill(circle(x, 0.202, 0.009), OUTLINE, sil=False)
    return a


def boss_body(look):
    L = BOSS_LOOKS[look]
    a = Art()
    cape = soft(poly([(-0.05, 0.32), (0.14, 0.33), (0.3, -0.05), (0.26, -0.14), (0.12, -0.1), (0.04, -0.14)]), 0.02)
    a.ofill(cape, L['cape_s'], 2)
    b = torso(L['skin'], cloth=L['metal'], cloth_s=L['metal_s'], w=1.25, h=1.05, buckle=L['trim'] if L['trim'] != FROST else STEEL)
    a.items += b.items
    skull = soft(unary_union([circle(-0.08, 0.15, 0.04), rounded(box(-0.105, 0.1, -0.055, 0.13), 0.008)]), 0.005)
    a.ofill(skull, BONE, 1.5, shade_color=BONE_S, sdx=0.01)
    a.fill(circle(-0.093, 0.155, 0.009), OUTLINE, sil=False)
    a.fill(circle(-0.067, 0.155, 0.009), OUTLINE, sil=False)
    return a


def cleaver(look):
    L = BOSS_LOOKS[look]
    a = Art()
    lo, hi = (0.01, -0.12), (-0.04, 0.22)
    a.ofill(capsule(lo, hi, 0.022), LEATHER, 2)
    bl = soft(poly(path_pts([(-0.07, 0.2), (-0.02, 0.2)],
                            bez((-0.02, 0.2), (0.02, 0.3), (0.02, 0.42), (-0.02, 0.52), 10),
                            bez((-0.02, 0.52), (-0.08, 0.56), (-0.18, 0.55), (-0.22, 0.5), 8),
                            bez((-0.22, 0.5), (-0.21, 0.4), (-0.15, 0.3), (-0.07, 0.2), 10))), 0.01)
    a.fill(bl, STEEL)
    a.fill(shade(bl, 0.035, 0.03), STEEL_S, sil=False)
    a.fill(bl.difference(T(bl, 0.03, -0.01)), '#eef2f5', sil=False)
    a.stroke(bl, OUTLINE, 2)
    for y in (0.3, 0.4):
        a.fill(circle(-0.05, y, 0.012), OUTLINE, sil=False)
    a.ofill(rounded(box(-0.09, 0.17, 0.03, 0.21), 0.01), L['trim'] if L['trim'] != FROST else STEEL_S, 1.5)
    return a


def boss(look):
    L = BOSS_LOOKS[look]
    sk = L['skin']
    return {
        'body': boss_body(look),
        'head': boss_head(look), 'head_dead': boss_head(look, 'dead'),
        'arm_front': arm_front(sk, pad=(L['metal'], L['metal_s']), bracer=L['metal'], width=0.055),
        'arm_back': arm_back(sk, width=0.05, sleeve=L['metal']),
        'leg_front': leg(sk, boot=L['metal'], boot_s=L['metal_s'], wrap=LEATHER, width=0.06),
        'leg_back': leg(sk, back=True, boot=L['metal_s'], boot_s=OUTLINE, wrap=LEATHER_S, width=0.06),
        'weapon': cleaver(look),
    }


# ------------------------------------------------------------------ status looks and projectiles shared by the kinds
def ice_block():
    """A block of ice over a frozen figure 0.8 tall, pivot at its bottom centre."""
    a = Art()
    b = soft(poly([(-0.3, 0.0), (0.28, 0.0), (0.33, 0.45), (0.22, 0.82), (-0.12, 0.88), (-0.32, 0.6)]), 0.03)
    a.fill(b, FROST, opacity=0.45)
    a.fill(light(b, 0.05), '#e8fbff', opacity=0.7, sil=False)
    for pts in (((-0.2, 0.6), (-0.08, 0.75)), ((0.1, 0.2), (0.2, 0.38)), ((-0.22, 0.2), (-0.15, 0.28))):
        a.stroke(list(pts), '#ffffff', 3, opacity=0.8)
    a.stroke(b, '#3f8fb3', 3)
    a.outline = False
    return a


def bolt():
    """A zigzag of lightning striking down onto the figure, pivot at its bottom tip."""
    a = Art()
    pts = [(0.0, 0.0), (0.08, 0.25), (0.0, 0.27), (0.1, 0.55), (0.02, 0.56), (0.12, 0.9), (-0.06, 0.5), (0.02, 0.49), (-0.07, 0.22), (0.0, 0.21)]
    z = soft(poly(pts), 0.004)
    a.fill(z, BOLT)
    a.fill(z.buffer(-0.012), '#ffffff', sil=False)
    a.outline_width = 2.5
    return a


def bubble():
    """Drawn 2.5 times the size it shows at on a small figure (rigs scale it down), so that it
    stays sharp on the warchief."""
    a = Art()
    b = circle(0, 0, 0.1)
    a.fill(b, POISON, opacity=0.85)
    a.fill(circle(-0.032, 0.032, 0.028), '#e8ffd0', sil=False)
    a.outline_width = 3
    return a


def stun_star():
    """Drawn three times the size it shows at on a small figure, as the bubble."""
    a = Art()
    pts = []
    for i in range(10):
        r = 0.15 if i % 2 == 0 else 0.066
        ang = math.radians(90 + i * 36)
        pts.append((r * math.cos(ang), r * math.sin(ang)))
    s = soft(poly(pts), 0.012)
    a.fill(s, GOLD)
    a.fill(s.buffer(-0.036), BOLT, sil=False)
    a.outline_width = 4
    return a


def shaman_bolt():
    """The shaman's flying curse: a green fireball, heading right, pivot at its centre; the same
    either way up, as a shot to the left is turned over."""
    a = Art()
    trail = soft(poly([(0.05, 0.055), (-0.23, 0.025), (-0.17, 0.0), (-0.23, -0.025), (0.05, -0.055)]), 0.02)
    a.fill(trail, POISON, opacity=0.6, sil=False)
    core = circle(0.02, 0.0, 0.07)
    a.fill(core, POISON)
    a.fill(circle(0.03, 0.0, 0.045), '#e8ffd0', sil=False)
    a.fill(circle(0.04, 0.0, 0.02), '#ffffff', sil=False)
    a.outline_width = 2.5
    return a
