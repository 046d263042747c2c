"""Clips and controllers of the enemy roster. One folder of clips per figure
(content/anim/enemies/<figure>/<State>.clip.json): the states are named as the clips, so game
code that asks for the length of "Die" finds it by the clip's own name."""
import math
from anim import Clip, cond, tr, WHITE, TINT, CLEAR, EXIT

ICE = '#a6ecffff'
SICK = '#b8f07aff'
GLOW = '#d8ffb0ff'
ZAP = '#fff59aff'
HALF = '#ffffff80'

B, H, AF, AB, LF, LB = 'Body', 'Body/Head', 'Body/ArmFront', 'Body/ArmBack', 'Body/LegFront', 'Body/LegBack'
W, WB = 'Body/ArmFront/Weapon', 'Body/ArmBack/WeaponBack'
ROT, POS, SCL = 'localEulerAngles.z', 'localPosition', 'localScale'
BUBBLES = ('FxBubble1', 'FxBubble2', 'FxBubble3')
FX = ('FxIce', 'FxBolt', 'FxStun') + BUBBLES


class Pose:
    """Rest values of a figure's animated properties, and helpers to key poses given as
    changes from rest: {'ArmFront': 40, 'Body.pos': [dx, dy], 'Body.scale': [sx, sy]}."""

    def __init__(self, fig):
        self.fig = fig
        self.hip = fig.hip_y

    def rest(self):
        f = self.fig
        r = {(B, POS): [0.0, self.hip], (B, ROT): f.lean, (B, SCL): [1.0, 1.0]}
        for p in (H, AF, AB, LF, LB):
            r[(p, ROT)] = 0
        r[(AB, ROT)] = f.arm_back_rot
        for path, sprite, _ in f.parts:
            r[(path, 'sprite')] = sprite
            r[(path, 'color')] = WHITE
        if f.has_weapon:
            r[(W, ROT)] = f.weapon_rot
            r[(W, 'active')] = True
        if f.has_weapon_back:
            r[(WB, ROT)] = f.weapon_back_rot
        r[('Shadow', 'color')] = WHITE
        for fx in FX:
            r[(fx, 'active')] = False
        if f.mound:
            r[('Mound', 'active')] = False
        if f.parachute:
            r[('Parachute', 'active')] = False
        return r

    def value(self, pose, path, prop):
        f = self.fig
        if prop == POS:
            d = pose.get(path + '.pos', [0.0, 0.0])
            return [round(d[0] * f.k, 4), round(self.hip + d[1] * f.k, 4)]
        if prop == SCL:
            return list(pose.get(path + '.scale', [1.0, 1.0]))
        base = {B: f.lean, W: f.weapon_rot, WB: f.weapon_back_rot, AB: f.arm_back_rot}.get(path, 0)
        return round(base + pose.get(path.split('/')[-1], 0), 2)

    def seq(self, c, steps, n=3, skip=()):
        """Keys a list of (time, pose) with eased motion between neighbours."""
        tracks = [(B, POS), (B, SCL), (B, ROT), (H, ROT), (AF, ROT), (AB, ROT), (LF, ROT), (LB, ROT)]
        tracks = [tk for tk in tracks if tk not in skip]
        if self.fig.has_weapon:
            tracks.append((W, ROT))
        if self.fig.has_weapon_back:
            tracks.append((WB, ROT))
        for (path, prop) in tracks:
            for i in range(len(steps) - 1):
                (t0, p0), (t1, p1) = steps[i], steps[i + 1]
                c.ease(path, prop, t0, t1, self.value(p0, path, prop), self.value(p1, path, prop), n=n, key_start=(i == 0))


def parts_of(fig):
    return [(p, s) for p, s, _ in fig.parts]


def flash(c, fig, t0=0.0, t1=0.08, back=None):
    back = back or {}
    for path, spr in parts_of(fig):
        c.step(path, 'sprite', t0, spr + '_flash')
        c.step(path, 'sprite', t1, back.get(path, spr))


def tint(c, fig, color, t=0.0):
    for path, _ in parts_of(fig):
        c.key(path, 'color', t, color)


def bubbles(c, fig, length):
    """Three poison bubbles rising from the body, each a third of a round after the last."""
    k = fig.k
    for i, b in enumerate(BUBBLES):
        x = round((-0.1 + 0.1 * i) * k, 4)
        y0, y1 = (0.25 + 0.1 * (i % 2)) * k, (0.8 + 0.05 * i) * k

        def at(u):
            return [x, round(y0 + (y1 - y0) * u, 4)]
        ph = i / 3.0
        c.key(b, 'active', 0.0, True)
        c.key(b, POS, 0.0, at(ph))
        if ph > 0:
            tw = (1.0 - ph) * length
            c.key(b, POS, round(tw - 0.001, 4), at(1.0))
            c.key(b, POS, round(tw, 4), at(0.0))
            c.key(b, POS, length, at(ph))
        else:
            c.key(b, POS, length, at(1.0))
        s = round((0.8 + 0.25 * i) * k / 2.5, 3)
        c.key(b, SCL, 0.0, [s, s])


# ------------------------------------------------------------------------------- loops
def idle(fig, name='Idle', sick=False):
    L = 1.2
    p = Pose(fig)
    c = Clip(name, L, True, p.rest())
    b = fig.breath
    p.seq(c, [(0.0, {}), (0.6, {'Body.pos': [0, -0.01 * b], 'Body.scale': [1.0 + 0.02 * b, 1.0 - 0.015 * b], 'Head': -3 * b,
                                'ArmFront': 3 * b, 'ArmBack': -4 * b}), (L, {})])
    if sick:
        tint(c, fig, SICK)
        bubbles(c, fig, L)
    return c


def walk(fig, name='Walk', sick=False):
    L = fig.walk_period
    p = Pose(fig)
    c = Clip(name, L, True, p.rest())
    sw, n = fig.stride, 12
    hip = p.hip
    for i in range(n + 1):
        t = L * i / n
        ph = 2 * math.pi * i / n
        lg = -sw * math.cos(ph)
        c.key(LF, ROT, t, round(lg, 2))
        c.key(LB, ROT, t, round(-lg, 2))
        h = hip * math.cos(math.radians(lg)) + fig.bob * fig.k * abs(math.sin(ph))
        c.key(B, POS, t, [0.0, round(h, 4)])
        c.key(B, ROT, t, round(fig.lean + fig.sway * math.cos(2 * ph), 2))
        c.key(H, ROT, t, round(-2.5 * math.sin(2 * ph + 0.8), 2))
        c.key(AB, ROT, t, round(fig.arm_back_rot + fig.arm_swing * math.cos(ph), 2))
        c.key(AF, ROT, t, round(-fig.arm_swing * 0.3 * math.cos(ph), 2))
    if sick:
        tint(c, fig, SICK)
        bubbles(c, fig, L)
    return c


def frozen(fig):
    L = 1.0
    p = Pose(fig)
    c = Clip('Freeze', L, True, p.rest())
    flash(c, fig, 0.0, 0.06)
    tint(c, fig, ICE, 0.06)
    c.step('FxIce', 'active', 0.0, True)
    c.key('FxIce', 'color', 0.0, '#ffffffff')
    c.key('FxIce', SCL, 0.0, [round(fig.ice_w, 3), round(fig.ice_h, 3)])
    c.hold_to_end()
    return c


def lightning(fig):
    L = 0.3
    p = Pose(fig)
    c = Clip('Lightning', L, True, p.rest())
    for i, t in enumerate((0.0, 0.05, 0.1, 0.15, 0.2, 0.25)):
        on = i % 2 == 0
        for path, spr in parts_of(fig):
            c.key(path, 'sprite', t, spr + '_flash' if on else spr)
            c.key(path, 'color', t, ZAP if on else WHITE)
        c.key('FxBolt', 'active', t, on)
        jit = [0.012 * (1 if i % 3 == 0 else -1), 0.0]
        c.key(B, POS, t, [round(jit[0] * fig.k, 4), p.hip])
        c.key(H, ROT, t, 6 if on else -6)
        c.key(AF, ROT, t, 12 if on else -4)
        c.key(AB, ROT, t, fig.arm_back_rot + (-15 if on else 5))
    c.key('FxBolt', 'color', 0.0, '#ffffffff')
    c.key('FxBolt', SCL, 0.0, [round(fig.k, 3), round(fig.k, 3)])
    c.hold_to_end()
    return c


def stun(fig):
    L = 1.0
    p = Pose(fig)
    c = Clip('Stun', L, True, p.rest())
    p.seq(c, [(0.0, {'Head': 8, 'Body': -3}), (0.5, {'Head': -8, 'Body': 3, 'ArmFront': 10}), (L, {'Head': 8, 'Body': -3})])
    c.key('FxStun', 'active', 0.0, True)
    for i in range(9):
        t = L * i / 8
        a = 2 * math.pi * i / 8
        c.key('FxStun', POS, t, [round(fig.head_top[0] + 0.12 * fig.k * math.cos(a), 4), round(fig.head_top[1] + 0.04 * fig.k * math.sin(a), 4)])
    c.key('FxStun', SCL, 0.0, [round(0.55 * fig.k, 3), round(0.55 * fig.k, 3)])
    c.key('FxStun', ROT, 0.0, 0)
    c.key('FxStun', ROT, L, -360)
    return c


# ------------------------------------------------------------------------------- one-shots
def hit(fig):
    p = Pose(fig)
    c = Clip('Hit', 0.35, False, p.rest())
    flash(c, fig)
    for path, _ in parts_of(fig):
        c.step(path, 'color', 0.08, TINT, WHITE)
        c.ease(path, 'color', 0.08, 0.3, TINT, WHITE, n=1, key_start=False)
    r = fig.recoil
    p.seq(c, [(0.0, {}), (0.06, {'Body.pos': [0.05 * r, 0], 'Body': -14 * r, 'Head': -12, 'ArmFront': 15, 'ArmBack': 10}), (0.3, {})])
    c.hold_to_end()
    return c


def die(fig):
    L = 1.3
    p = Pose(fig)
    c = Clip('Die', L, False, p.rest())
    flash(c, fig, back={H: fig.sprite('head_dead')})
    hip = p.hip
    k = fig.k
    for t, rot, pos, legs in ((0.12, -18, [0.03, 0.02], 10), (0.28, -58, [0.08, -0.01], 30),
                              (0.44, -92, [0.12, -0.05], 52), (0.52, -86, [0.12, -0.04], 48), (0.6, -90, [0.12, -0.05], 52)):
        c.key(B, ROT, t, rot)
        c.key(B, POS, t, [round(pos[0] * k, 4), round(hip + pos[1] * k, 4)])
        c.key(LF, ROT, t, legs)
        c.key(LB, ROT, t, legs - 14)
    c.ease(AF, ROT, 0.0, 0.44, 0, 70)
    c.ease(AB, ROT, 0.0, 0.44, fig.arm_back_rot, fig.arm_back_rot + 60)
    c.ease(H, ROT, 0.0, 0.44, 0, -12)
    if fig.has_weapon:
        c.ease(W, ROT, 0.0, 0.44, fig.weapon_rot, fig.weapon_rot - 30)
    for path in [q for q, _ in parts_of(fig)] + ['Shadow']:
        c.key(path, 'color', 0.8, WHITE)
        c.key(path, 'color', L, CLEAR)
    c.hold_to_end()
    return c


def spawn(fig):
    """Comes up out of a heap of earth; as long as the enemy's spawn delay. Nothing shows for
    the first moment, while a body created above the ground drops onto it."""
    L = fig.spawn_len
    t0 = fig.spawn_hidden
    p = Pose(fig)
    c = Clip('Spawn', L, False, p.rest())
    k = fig.k
    u = lambda f: round(t0 + (L - t0) * f, 4)   # noqa: E731 (times after the hidden start)
    c.step('Mound', 'active', t0, True, False)
    c.key('Mound', SCL, 0.0, [0.2 * k, 0.2 * k])
    c.key('Mound', SCL, t0, [0.2 * k, 0.2 * k])
    c.key('Mound', SCL, u(0.2), [k, k])
    c.key('Mound', SCL, u(0.75), [k, 1.1 * k])
    c.key('Mound', SCL, L, [0.0, 0.0])
    c.key('Mound', 'color', 0.0, WHITE)
    c.key('Mound', 'color', u(0.8), WHITE)
    c.key('Mound', 'color', L, CLEAR)
    c.key('Shadow', 'color', 0.0, CLEAR)
    c.key('Shadow', 'color', u(0.7), CLEAR)
    c.key('Shadow', 'color', L, WHITE)
    # the ground cannot hide a body, so it grows up out of the heap from its feet
    hip = p.hip
    for t, sy, sx in ((0.0, 0.02, 0.6), (u(0.3), 0.02, 0.6), (u(0.55), 0.6, 0.85), (u(0.7), 1.12, 0.95), (u(0.82), 0.92, 1.06), (L, 1.0, 1.0)):
        c.key(B, SCL, t, [sx, sy])
        c.key(B, POS, t, [0.0, round(hip * sy, 4)])
    p.seq(c, [(0.0, {'ArmFront': -150, 'ArmBack': -160}), (u(0.55), {'ArmFront': -150, 'ArmBack': -160, 'Head': -10}),
              (u(0.75), {'ArmFront': -60, 'ArmBack': -40, 'Head': 8, 'Body': -6}), (L, {})], skip=((B, POS), (B, SCL)))
    for path, _ in parts_of(fig):
        c.key(path, 'color', 0.0, CLEAR)
        c.step(path, 'color', t0, '#8b5a2bff', CLEAR)
        c.key(path, 'color', u(0.5), '#c8a070ff')
        c.key(path, 'color', u(0.8), WHITE)
    c.hold_to_end()
    return c


def parachute(fig):
    """Drifting down under the canopy, feet dangling; the canopy folds away on landing."""
    L = fig.drop_time
    p = Pose(fig)
    c = Clip('Parachute', L, False, p.rest())
    k = fig.k
    c.key('Parachute', 'active', 0.0, True)
    c.key('Parachute', 'color', 0.0, WHITE)
    c.key('Shadow', 'color', 0.0, CLEAR)
    c.key('Shadow', 'color', L - 0.5, CLEAR)
    c.key('Shadow', 'color', L - 0.2, WHITE)
    n = int(L / 0.8)
    steps = []
    for i in range(n + 1):
        t = min(L - 0.35, i * 0.8)
        s = 1 if i % 2 == 0 else -1
        steps.append((t, {'ArmFront': -150, 'ArmBack': -160, 'LegFront': 12 * s, 'LegBack': -10 * s, 'Body': -4 * s, 'Head': 4 * s}))
        c.key('Parachute', ROT, t, 6 * s)
    steps.append((L - 0.15, {'Body.pos': [0, -0.04], 'Body.scale': [1.06, 0.93], 'LegFront': -10, 'LegBack': 10}))
    steps.append((L, {}))
    p.seq(c, steps)
    c.key('Parachute', ROT, L - 0.2, 0)
    c.key('Parachute', SCL, 0.0, [k, k])
    c.key('Parachute', SCL, L - 0.35, [k, k])
    c.key('Parachute', SCL, L - 0.05, [1.3 * k, 0.1 * k])
    c.key('Parachute', 'color', L - 0.3, WHITE)
    c.key('Parachute', 'color', L - 0.05, CLEAR)
    c.step('Parachute', 'active', L - 0.04, False)
    c.hold_to_end()
    return c


def attack(fig):
    """The kind's attack with its action frame; the event names are the grounded enemy's."""
    st = fig.attack_style
    p = Pose(fig)
    if st == 'swing':        # overhead chop with the front arm
        L, th = 0.8, 0.42
        c = Clip('Attack', L, False, p.rest())
        wind = {'ArmFront': -105, 'Body': -13, 'Body.pos': [0.02, -0.012], 'Body.scale': [1.03, 0.97], 'Head': -8, 'ArmBack': 35, 'LegFront': -16, 'LegBack': 14}
        strike = {'ArmFront': 58, 'Body': 12, 'Body.pos': [-0.05, -0.02], 'Body.scale': [0.97, 1.03], 'Head': 8, 'ArmBack': -30, 'LegFront': -22, 'LegBack': 20}
        hold = dict(strike, ArmFront=56, **{'Body.scale': [1.0, 1.0]})
        p.seq(c, [(0.0, {}), (0.3, wind)])
        p.seq(c, [(0.3, wind), (th, strike)], n=1)
        p.seq(c, [(th, strike), (0.52, hold), (L, {})])
        c.event(th, 'AnimMeleeAttackStart')
        c.event(L - 0.1, 'AnimMeleeAttackEnd')
    elif st == 'stab':       # two quick dagger thrusts
        L, th = 0.6, 0.26
        c = Clip('Attack', L, False, p.rest())
        wind = {'ArmFront': 40, 'ArmBack': 40, 'Body': -6, 'Body.pos': [0.03, -0.01], 'Head': -5, 'LegFront': -10, 'LegBack': 12}
        jab1 = {'ArmFront': -70, 'ArmBack': 20, 'Body': 14, 'Body.pos': [-0.06, -0.02], 'Head': 6, 'LegFront': -24, 'LegBack': 22}
        jab2 = {'ArmFront': 10, 'ArmBack': -75, 'Body': 16, 'Body.pos': [-0.07, -0.02], 'Head': 8, 'LegFront': -24, 'LegBack': 22}
        p.seq(c, [(0.0, {}), (0.16, wind)])
        p.seq(c, [(0.16, wind), (th, jab1), (0.36, jab2)], n=1)
        p.seq(c, [(0.36, jab2), (L, {})])
        c.event(th, 'AnimMeleeAttackStart')
        c.event(L - 0.1, 'AnimMeleeAttackEnd')
    elif st == 'bash':       # shield up, mace brought down over it
        L, th = 1.1, 0.62
        c = Clip('Attack', L, False, p.rest())
        wind = {'ArmBack': 15, 'WeaponBack': 26, 'ArmFront': -10, 'Body': -10, 'Body.pos': [0.03, -0.02], 'Body.scale': [1.03, 0.97], 'Head': -6, 'LegFront': -12, 'LegBack': 10}
        strike = {'ArmBack': 85, 'WeaponBack': 50, 'ArmFront': 15, 'Body': 14, 'Body.pos': [-0.06, -0.03], 'Body.scale': [0.97, 1.03], 'Head': 8, 'LegFront': -20, 'LegBack': 18}
        p.seq(c, [(0.0, {}), (0.45, wind)])
        p.seq(c, [(0.45, wind), (th, strike)], n=1)
        p.seq(c, [(th, strike), (0.75, strike), (L, {})])
        c.event(th, 'AnimMeleeAttackStart')
        c.event(L - 0.1, 'AnimMeleeAttackEnd')
    elif st == 'spear':      # javelin drawn back over the shoulder and hurled
        L, th = 0.9, 0.46
        c = Clip('Attack', L, False, p.rest())
        wind = {'ArmFront': -150, 'Weapon': 155, 'Body': -12, 'Body.pos': [0.04, -0.01], 'Head': -6, 'ArmBack': 40, 'LegFront': -18, 'LegBack': 14}
        rel = {'ArmFront': -40, 'Weapon': 45, 'Body': 12, 'Body.pos': [-0.05, -0.02], 'Head': 6, 'ArmBack': -25, 'LegFront': -22, 'LegBack': 20}
        p.seq(c, [(0.0, {}), (0.34, wind)])
        p.seq(c, [(0.34, wind), (th, rel)], n=1)
        p.seq(c, [(th, rel), (0.6, rel), (L, {})])
        c.step(W, 'active', th, False)
        c.step(W, 'active', 0.72, True)
        c.event(th, 'AnimShoot')
    elif st == 'bomb':       # overhand lob
        L, th = 0.8, 0.42
        c = Clip('Attack', L, False, p.rest())
        wind = {'ArmFront': -170, 'Body': -12, 'Body.pos': [0.03, -0.015], 'Body.scale': [1.04, 0.96], 'Head': -8, 'ArmBack': 30, 'LegFront': -14, 'LegBack': 12}
        rel = {'ArmFront': -30, 'Body': 10, 'Body.pos': [-0.04, -0.01], 'Head': 6, 'ArmBack': -20, 'LegFront': -18, 'LegBack': 16}
        p.seq(c, [(0.0, {}), (0.32, wind)])
        p.seq(c, [(0.32, wind), (th, rel)], n=1)
        p.seq(c, [(th, rel), (0.55, rel), (L, {})])
        c.step(W, 'active', th, False)
        c.step(W, 'active', 0.66, True)
        c.event(th, 'AnimThrow')
    elif st == 'cast':       # staff thrust; the curse leaves the skull
        L, th = 0.9, 0.5
        c = Clip('Attack', L, False, p.rest())
        wind = {'ArmFront': 35, 'Weapon': -10, 'Body': -12, 'Body.pos': [0.03, 0.0], 'Head': -10, 'ArmBack': 30}
        rel = {'ArmFront': -55, 'Weapon': 15, 'Body': 10, 'Body.pos': [-0.04, -0.01], 'Head': 8, 'ArmBack': -20, 'LegFront': -12, 'LegBack': 10}
        p.seq(c, [(0.0, {}), (0.38, wind)])
        p.seq(c, [(0.38, wind), (th, rel)], n=1)
        p.seq(c, [(th, rel), (0.65, rel), (L, {})])
        c.event(th, 'AnimShoot')
    else:
        raise ValueError(st)
    c.hold_to_end()
    return c


def summon(fig):
    """Staff raised high; the ground answers at the action frame."""
    L, th = 1.3, 0.75
    p = Pose(fig)
    c = Clip('Summon', L, False, p.rest())
    up = {'ArmFront': -120, 'Weapon': 40, 'ArmBack': -100, 'Body': -14, 'Body.pos': [0.0, 0.03], 'Body.scale': [0.97, 1.05], 'Head': -14}
    down = {'ArmFront': -30, 'Weapon': 10, 'ArmBack': -20, 'Body': 16, 'Body.pos': [-0.03, -0.03], 'Body.scale': [1.04, 0.95], 'Head': 10, 'LegFront': -14, 'LegBack': 12}
    p.seq(c, [(0.0, {}), (0.55, up), (0.62, up)])
    p.seq(c, [(0.62, up), (th, down)], n=1)
    p.seq(c, [(th, down), (1.0, down), (L, {})])
    for path, spr in parts_of(fig):
        c.key(path, 'color', 0.0, WHITE)
        c.key(path, 'color', 0.55, GLOW)
        c.key(path, 'color', th, '#e6ffd0ff')
        c.key(path, 'color', 1.1, WHITE)
    c.event(th, 'AnimCallMinion')
    c.hold_to_end()
    return c


def clips(fig):
    out = [idle(fig), walk(fig), attack(fig), hit(fig), die(fig), frozen(fig), lightning(fig),
           idle(fig, 'PoisonIdle', True), walk(fig, 'PoisonWalk', True), stun(fig)]
    if fig.summon:
        out.append(summon(fig))
    if fig.mound:
        out.append(spawn(fig))
    if fig.parachute:
        out.append(parachute(fig))
    return out


# ------------------------------------------------------------------------------- controller
PARAMETERS = [('speed', 'float', 0.0), ('isRunning', 'bool', False), ('isStunning', 'bool', False), ('isDead', 'bool', False),
              ('isFreezing', 'bool', False), ('isLighting', 'bool', False), ('isPoisoning', 'bool', False),
              ('hit', 'trigger', None), ('stun', 'trigger', None), ('shoot', 'trigger', None), ('melee', 'trigger', None),
              ('throw', 'trigger', None), ('callMinion', 'trigger', None), ('spawn', 'trigger', None)]


def controller(fig):
    folder = 'enemies/' + fig.key
    states = ['Idle', 'Walk', 'Attack', 'Hit', 'Die', 'Freeze', 'Lightning', 'PoisonIdle', 'PoisonWalk', 'Stun']
    if fig.summon:
        states.append('Summon')
    if fig.mound:
        states.append('Spawn')
    if fig.parachute:
        states.append('Parachute')
    default = 'Spawn' if fig.mound else ('Parachute' if fig.parachute else 'Walk')
    moving = cond('speed', 'greater', 0.01)
    still = cond('speed', 'less', 0.01)
    sick, well = cond('isPoisoning', 'if'), cond('isPoisoning', 'ifNot')
    alive = cond('isDead', 'ifNot')
    t = [tr('Any', 'Die', [cond('isDead', 'if')])]

    def back(src, extra, exit_time=None):
        """Hand back to the walk or stand of the right look."""
        return [tr(src, 'PoisonWalk', extra + [sick, moving], exit_time), tr(src, 'PoisonIdle', extra + [sick, still], exit_time),
                tr(src, 'Walk', extra + [well, moving], exit_time), tr(src, 'Idle', extra + [well, still], exit_time)]
    acting = ['Idle', 'Walk', 'PoisonIdle', 'PoisonWalk']
    # the looks of an effect take over at once, except from a hit, which plays out first
    # (a summon always plays out: its action frame lets the summoner choose attacks again)
    for s in acting + ['Attack', 'Stun']:
        t.append(tr(s, 'Lightning', [cond('isLighting', 'if'), alive]))
        t.append(tr(s, 'Freeze', [cond('isFreezing', 'if'), alive]))
    for s in ['Hit'] + (['Spawn'] if fig.mound else []) + (['Summon'] if fig.summon else []):
        t.append(tr(s, 'Lightning', [cond('isLighting', 'if'), alive], EXIT))
        t.append(tr(s, 'Freeze', [cond('isFreezing', 'if'), alive], EXIT))
    # a hit flinches a walking or standing body (an attack under fire still reaches its action
    # frame); a frozen or shocked body flashes where it stands
    for s in acting + ['Hit', 'Stun']:
        t.append(tr(s, 'Hit', [cond('hit', 'if'), alive]))
    t.append(tr('Freeze', 'Freeze', [cond('hit', 'if'), alive]))
    t.append(tr('Lightning', 'Lightning', [cond('hit', 'if'), alive]))
    for s in acting + ['Attack', 'Hit']:
        t.append(tr(s, 'Stun', [cond('stun', 'if'), alive]))
    trig = {'swing': 'melee', 'stab': 'melee', 'bash': 'melee', 'spear': 'shoot', 'cast': 'shoot', 'bomb': 'throw'}[fig.attack_style]
    for s in acting:
        t.append(tr(s, 'Attack', [cond(trig, 'if')]))
        if fig.summon:
            t.append(tr(s, 'Summon', [cond('callMinion', 'if')]))
    t += [tr('Walk', 'Idle', [still]), tr('Idle', 'Walk', [moving]),
          tr('PoisonWalk', 'PoisonIdle', [still]), tr('PoisonIdle', 'PoisonWalk', [moving]),
          tr('Walk', 'PoisonWalk', [sick]), tr('Idle', 'PoisonIdle', [sick]),
          tr('PoisonWalk', 'Walk', [well]), tr('PoisonIdle', 'Idle', [well])]
    for s in ['Attack', 'Hit'] + (['Summon'] if fig.summon else []):
        t += back(s, [], EXIT)
    t += back('Stun', [cond('isStunning', 'ifNot')])
    t.append(tr('Lightning', 'Freeze', [cond('isLighting', 'ifNot'), cond('isFreezing', 'if')]))
    t += back('Lightning', [cond('isLighting', 'ifNot'), cond('isFreezing', 'ifNot')])
    t.append(tr('Freeze', 'Lightning', [cond('isLighting', 'if')]))
    t += back('Freeze', [cond('isFreezing', 'ifNot'), cond('isLighting', 'ifNot')])
    if fig.mound:
        t.append(tr('Spawn', 'Spawn', [cond('spawn', 'if')]))
        t += back('Spawn', [], 1.0)
    if fig.parachute:
        t += back('Parachute', [], 1.0)
    params = []
    for name, typ, d in PARAMETERS:
        e = {'name': name, 'type': typ}
        if d is not None:
            e['default'] = d
        params.append(e)
    return {'parameters': params, 'defaultState': default,
            'states': [{'name': s, 'clip': folder + '/' + s, 'speed': 1} for s in states],
            'transitions': t}
