"""Clips and controllers of the defenders (content/anim/archers/<figure>/<State>.clip.json).
Poses are authored facing right, as the parts are drawn; `mirrored` turns a clip into the unit's
own frame (the unit is turned 180 degrees about the vertical axis, so its parts are stored
mirrored: x positions and z turns change sign)."""
import math
from anim import Clip, cond, tr, WHITE, TINT, CLEAR, EXIT
from chars import ARCHER

ICE = '#a6ecffff'
SICK = '#b8f07aff'
ZAP = '#fff59aff'
B, H, AAB, ABOW, AARR, AAF = 'Body', 'Body/Head', 'Body/Aim/ArmBack', 'Body/Aim/ArmBack/Bow', 'Body/Aim/ArmBack/Bow/NockedArrow', 'Body/Aim/ArmFront'
ROT, POS, SCL = 'localEulerAngles.z', 'localPosition', 'localScale'
NOCK = {k: [v, 0.0] for k, v in ARCHER['nock'].items()}
NECK = [ARCHER['neck'][0], ARCHER['neck'][1]]
HEAD_TOP = (0.03, 0.98)
AIM = 9   # the arms lift this much at full draw: most shots go up an arc
BADGES = ('BadgeIce', 'BadgePoison', 'BadgeDouble')

# The parameters Player_Archer (and the Enemy it derives from) drives.
PARAMETERS = [('speed', 'float', 0.0), ('isRunning', 'bool', False), ('isStunning', 'bool', False), ('shoot', 'trigger', None),
              ('isLoading', 'bool', False), ('hit', 'trigger', None), ('stun', 'trigger', None), ('isDead', 'bool', False),
              ('die2', 'trigger', None), ('victory', 'bool', False), ('isFreezing', 'bool', False), ('isLighting', 'bool', False),
              ('isPoisoning', 'bool', False)]


class Pose:
    def __init__(self, fig):
        self.fig = fig

    def parts(self):
        s = self.fig.sprite
        return [(B, s('body')), (H, s('head')), (AAB, s('arm_back')), (ABOW, s('bow')), (AARR, s('arrow_nocked')), (AAF, s('arm_front'))]

    def rest(self):
        r = {(B, POS): [0.0, 0.0], (B, ROT): 0, (B, SCL): [1.0, 1.0], (H, POS): list(NECK), (H, ROT): 0,
             (AAB, ROT): 0, (AAF, ROT): 0, (AARR, POS): NOCK['rest'], (AARR, 'active'): True,
             ('FxIce', 'active'): False, ('FxStun', 'active'): False}
        for path, spr in self.parts():
            r[(path, 'sprite')] = spr
            r[(path, 'color')] = WHITE
        r[('Shadow', 'color')] = WHITE
        return r


def mirrored(c):
    for (path, prop), keys in c.tracks.items():
        for t, v in list(keys.items()):
            if prop == ROT:
                keys[t] = round(-v, 3) if v else 0
            elif prop == POS:
                keys[t] = [round(-v[0], 4) if v[0] else 0.0, v[1]]
    return c


def drawn_pose(c, fig, t):
    s = fig.sprite
    c.key(AAF, 'sprite', t, s('arm_front_drawn'))
    c.key(ABOW, 'sprite', t, s('bow_drawn'))
    c.key(AARR, POS, t, NOCK['drawn'])
    c.key(AARR, 'active', t, True)


def idle(fig, name='Idle', tint=None):
    L = 1.2
    p = Pose(fig)
    c = Clip(name, L, True, p.rest())
    c.ease(B, SCL, 0.0, 0.6, [1.0, 1.0], [1.012, 1.025])
    c.ease(B, SCL, 0.6, L, [1.012, 1.025], [1.0, 1.0], key_start=False)
    c.ease(H, ROT, 0.0, 0.6, 0, 2.5)
    c.ease(H, ROT, 0.6, L, 2.5, 0, key_start=False)
    for q in (AAB, AAF):
        c.ease(q, ROT, 0.0, 0.6, 0, 1.5)
        c.ease(q, ROT, 0.6, L, 1.5, 0, key_start=False)
    if tint:
        for path, _ in p.parts():
            c.key(path, 'color', 0.0, tint)
    return c


def draw(fig):
    """Takes the next arrow from the quiver, nocks it and draws to full; holds the full draw."""
    L = 0.6
    p = Pose(fig)
    s = fig.sprite
    c = Clip('Draw', L, False, p.rest())
    c.key(AARR, 'active', 0.0, False)
    c.key(AAF, 'sprite', 0.0, s('arm_front_release'))
    # reach back to the quiver, then bring the arrow to the string
    c.ease(AAF, ROT, 0.0, 0.14, 0, 38, n=3)
    c.ease(AAF, ROT, 0.14, 0.24, 38, 0, n=2, key_start=False)
    c.ease(AAF, ROT, 0.24, 0.5, 0, AIM, n=3, key_start=False)
    c.step(AAF, 'sprite', 0.14, s('arm_front'))
    c.step(AARR, 'active', 0.2, True, False)
    c.ease(H, ROT, 0.0, 0.14, 0, 6, n=2)
    c.ease(H, ROT, 0.14, 0.3, 6, -3, n=2, key_start=False)
    c.step(AAF, 'sprite', 0.32, s('arm_front_half'))
    c.step(ABOW, 'sprite', 0.32, s('bow_half'))
    c.step(AARR, POS, 0.32, NOCK['half'], NOCK['rest'])
    c.step(AAF, 'sprite', 0.44, s('arm_front_drawn'))
    c.step(ABOW, 'sprite', 0.44, s('bow_drawn'))
    c.step(AARR, POS, 0.44, NOCK['drawn'], NOCK['half'])
    # settle back and lift the aim a touch while drawing
    c.ease(B, ROT, 0.2, 0.5, 0, 3.0)
    c.ease(B, SCL, 0.2, 0.5, [1.0, 1.0], [0.99, 1.015])
    c.ease(AAB, ROT, 0.2, 0.5, 0, AIM)
    c.key(AAB, ROT, 0.0, 0)
    c.key(H, ROT, L, -3)
    c.hold_to_end()
    return c


def hold(fig):
    """At full draw, waiting for a target; after a while the bow comes down."""
    L = 3.0
    p = Pose(fig)
    c = Clip('Hold', L, False, p.rest())
    drawn_pose(c, fig, 0.0)
    for i in range(9):
        t = round(2.2 * i / 8, 3)
        w = math.sin(i * 2.1) * 0.6
        c.key(B, ROT, t, round(3.0 + w * 0.5, 2))
        c.key(AAB, ROT, t, round(AIM + w, 2))
        c.key(AAF, ROT, t, round(AIM + w, 2))
    c.key(B, SCL, 0.0, [0.99, 1.015])
    c.key(B, SCL, 2.2, [0.99, 1.015])
    c.key(H, ROT, 0.0, -3)
    c.key(H, ROT, 2.2, -3)
    c.step(AAF, 'sprite', 2.4, fig.sprite('arm_front_half'))
    c.step(ABOW, 'sprite', 2.4, fig.sprite('bow_half'))
    c.step(AARR, POS, 2.4, NOCK['half'], NOCK['drawn'])
    c.step(AAF, 'sprite', 2.6, fig.sprite('arm_front'))
    c.step(ABOW, 'sprite', 2.6, fig.sprite('bow'))
    c.step(AARR, POS, 2.6, NOCK['rest'], NOCK['half'])
    c.ease(B, ROT, 2.2, L, 3.0, 0, key_start=False)
    c.ease(B, SCL, 2.2, L, [0.99, 1.015], [1.0, 1.0], key_start=False)
    c.ease(AAB, ROT, 2.2, L, AIM, 0, key_start=False)
    c.ease(AAF, ROT, 2.2, L, AIM, 0, key_start=False)
    c.ease(H, ROT, 2.2, L, -3, 0, key_start=False)
    c.hold_to_end()
    return c


def release(fig):
    """The arrows have just left: the string snaps back, the hand flies open, the body recoils."""
    L = 0.4
    p = Pose(fig)
    s = fig.sprite
    c = Clip('Release', L, False, p.rest())
    c.key(AARR, 'active', 0.0, False)
    c.key(ABOW, 'sprite', 0.0, s('bow'))
    c.key(AAF, 'sprite', 0.0, s('arm_front_release'))
    c.ease(AAB, ROT, 0.0, 0.3, AIM - 5, 0)
    c.ease(AAF, ROT, 0.0, 0.3, AIM + 12, 0)
    c.ease(B, ROT, 0.0, 0.3, -3.0, 0)
    c.ease(B, SCL, 0.0, 0.3, [1.02, 0.98], [1.0, 1.0])
    c.ease(H, ROT, 0.0, 0.3, 3, 0)
    c.ease(B, POS, 0.0, 0.3, [-0.025, 0.0], [0.0, 0.0])
    c.hold_to_end()
    return c


def flash(c, p, t0=0.0, t1=0.08, back=None):
    back = back or {}
    for path, spr in p.parts():
        c.step(path, 'sprite', t0, spr + '_flash')
        c.step(path, 'sprite', t1, back.get(path, spr))


def hit(fig):
    p = Pose(fig)
    c = Clip('Hit', 0.35, False, p.rest())
    flash(c, p, back={H: fig.sprite('head_hurt')})
    c.step(H, 'sprite', 0.28, fig.sprite('head'))
    for path, _ in p.parts():
        c.step(path, 'color', 0.08, TINT, WHITE)
        c.ease(path, 'color', 0.08, 0.3, TINT, WHITE, n=1, key_start=False)
    c.ease(B, ROT, 0.0, 0.06, 0, 7, n=2)
    c.ease(B, ROT, 0.06, 0.3, 7, 0, key_start=False)
    c.ease(B, POS, 0.0, 0.06, [0.0, 0.0], [-0.035, 0.0], n=2)
    c.ease(B, POS, 0.06, 0.3, [-0.035, 0.0], [0.0, 0.0], key_start=False)
    c.ease(H, ROT, 0.0, 0.06, 0, 8, n=2)
    c.ease(H, ROT, 0.06, 0.3, 8, 0, key_start=False)
    c.ease(AAB, ROT, 0.0, 0.06, 0, -10, n=2)
    c.ease(AAB, ROT, 0.06, 0.3, -10, 0, key_start=False)
    c.hold_to_end()
    return c


def stun(fig):
    L = 1.0
    p = Pose(fig)
    c = Clip('Stun', L, True, p.rest())
    c.key(H, 'sprite', 0.0, fig.sprite('head_hurt'))
    for i in range(5):
        t = L * i / 4
        sg = 1 if i % 2 == 0 else -1
        c.key(H, ROT, t, 9 * sg)
        c.key(B, ROT, t, -3 * sg)
        c.key(AAB, ROT, t, -25 + 4 * sg)
        c.key(AAF, ROT, t, -20 - 4 * sg)
    c.key('FxStun', 'active', 0.0, True)
    for i in range(9):
        t = L * i / 8
        a = 2 * math.pi * i / 8
        c.key('FxStun', POS, t, [round(HEAD_TOP[0] + 0.12 * math.cos(a), 4), round(HEAD_TOP[1] + 0.04 * math.sin(a), 4)])
    c.key('FxStun', SCL, 0.0, [0.5, 0.5])
    c.key('FxStun', ROT, 0.0, 0)
    c.key('FxStun', ROT, L, -360)
    return c


def die(fig, name='Die', forward=False):
    L = 1.3
    p = Pose(fig)
    c = Clip(name, L, False, p.rest())
    flash(c, p, back={H: fig.sprite('head_hurt')})
    c.step(AARR, 'active', 0.0, False)
    sg = -1 if forward else 1
    steps = ((0.1, 10, [-0.01, 0.0]), (0.25, 42, [-0.03, 0.05]), (0.42, 88, [-0.04, 0.16]), (0.5, 82, [-0.04, 0.16]), (0.58, 88, [-0.04, 0.16]))
    if forward:   # knees give, then a slump forward
        steps = ((0.1, -6, [0.0, -0.02]), (0.28, -30, [0.03, -0.04]), (0.45, -84, [0.06, 0.14]), (0.53, -78, [0.06, 0.14]), (0.6, -84, [0.06, 0.14]))
    for t, rot, pos in steps:
        c.key(B, ROT, t, rot)
        c.key(B, POS, t, pos)
    c.ease(H, ROT, 0.0, 0.45, 0, 18 * sg)
    c.ease(AAB, ROT, 0.0, 0.45, 0, -55 if not forward else 40)
    c.ease(AAF, ROT, 0.0, 0.45, 0, -30 if not forward else 50)
    for path in [q for q, _ in p.parts()] + ['Shadow']:
        c.key(path, 'color', 0.8, WHITE)
        c.key(path, 'color', L, CLEAR)
    c.hold_to_end()
    return c


def victory(fig):
    L = 0.8
    p = Pose(fig)
    c = Clip('Victory', L, True, p.rest())
    c.key(H, 'sprite', 0.0, fig.sprite('head_happy'))
    c.key(AARR, 'active', 0.0, False)
    for t, y, arm in ((0.0, 0.0, 24), (0.2, 0.07, 34), (0.4, 0.0, 24), (0.6, 0.05, 32), (L, 0.0, 24)):
        c.key(B, POS, t, [0.0, y])
        c.key(AAB, ROT, t, arm)
        c.key(AAF, ROT, t, round(-20 - arm, 2))
    c.key(B, SCL, 0.0, [1.03, 0.97])
    c.key(B, SCL, 0.2, [0.98, 1.03])
    c.key(B, SCL, 0.4, [1.03, 0.97])
    c.key(B, SCL, 0.6, [0.99, 1.02])
    c.key(B, SCL, L, [1.03, 0.97])
    c.key(H, ROT, 0.0, 6)
    return c


def frozen(fig):
    L = 1.0
    p = Pose(fig)
    c = Clip('Freeze', L, True, p.rest())
    flash(c, p, 0.0, 0.06)
    for path, _ in p.parts():
        c.key(path, 'color', 0.06, ICE)
    c.step('FxIce', 'active', 0.0, True)
    c.key('FxIce', 'color', 0.0, '#ffffffff')
    c.hold_to_end()
    return c


def lightning(fig):
    L = 0.3
    p = Pose(fig)
    c = Clip('Lightning', L, True, p.rest())
    for i, t in enumerate((0.0, 0.05, 0.1, 0.15, 0.2, 0.25)):
        on = i % 2 == 0
        for path, spr in p.parts():
            c.key(path, 'sprite', t, spr + '_flash' if on else spr)
            c.key(path, 'color', t, ZAP if on else WHITE)
        c.key(B, POS, t, [0.012 * (1 if i % 3 == 0 else -1), 0.0])
        c.key(H, ROT, t, 6 if on else -6)
    c.hold_to_end()
    return c


def clips(fig):
    out = [idle(fig), idle(fig, 'PoisonIdle', SICK), draw(fig), hold(fig), release(fig), hit(fig), stun(fig),
           die(fig), die(fig, 'Die2', forward=True), victory(fig), frozen(fig), lightning(fig)]
    return [mirrored(c) for c in out]


STATES = ['Idle', 'PoisonIdle', 'Draw', 'Hold', 'Release', 'Hit', 'Stun', 'Die', 'Die2', 'Victory', 'Freeze', 'Lightning']


def controller(fig):
    folder = 'archers/' + fig.key
    alive = cond('isDead', 'ifNot')
    loading, loaded = cond('isLoading', 'if'), cond('isLoading', 'ifNot')
    sick, well = cond('isPoisoning', 'if'), cond('isPoisoning', 'ifNot')
    living = [s for s in STATES if s not in ('Die', 'Die2')]
    acting = ['Idle', 'PoisonIdle', 'Draw', 'Hold', 'Release']
    t = []
    # death from every living state (an Any transition would pull the second death clip back
    # into the first, since "isDead" stays set)
    for s in living:
        t.append(tr(s, 'Die2', [cond('isDead', 'if'), cond('die2', 'if')]))
        t.append(tr(s, 'Die', [cond('isDead', 'if')]))
    for s in acting + ['Hit', 'Stun']:
        t.append(tr(s, 'Lightning', [cond('isLighting', 'if'), alive]))
        t.append(tr(s, 'Freeze', [cond('isFreezing', 'if'), alive]))
    # the arrows leave on "shoot": show the release wherever the shot finds the archer
    for s in acting + ['Hit']:
        t.append(tr(s, 'Release', [cond('shoot', 'if')]))
    for s in acting:
        t.append(tr(s, 'Hit', [cond('hit', 'if'), alive]))
    for s in acting + ['Hit']:
        t.append(tr(s, 'Stun', [cond('stun', 'if'), alive]))
    for s in acting:
        t.append(tr(s, 'Victory', [cond('victory', 'if'), alive]))
    t += [tr('Release', 'Draw', [loading], 0.6), tr('Release', 'PoisonIdle', [loaded, sick], EXIT), tr('Release', 'Idle', [loaded], EXIT),
          tr('Idle', 'Draw', [loading]), tr('PoisonIdle', 'Draw', [loading]),
          tr('Draw', 'Hold', [loaded]),
          tr('Hold', 'PoisonIdle', [sick], 1.0), tr('Hold', 'Idle', [], 1.0),
          tr('Hit', 'Draw', [loading], EXIT), tr('Hit', 'PoisonIdle', [sick], EXIT), tr('Hit', 'Idle', [], EXIT),
          tr('Stun', 'Idle', [cond('isStunning', 'ifNot')]),
          tr('Idle', 'PoisonIdle', [sick]), tr('PoisonIdle', 'Idle', [well]),
          tr('Lightning', 'Freeze', [cond('isLighting', 'ifNot'), cond('isFreezing', 'if')]),
          tr('Lightning', 'Idle', [cond('isLighting', 'ifNot'), cond('isFreezing', 'ifNot')]),
          tr('Freeze', 'Lightning', [cond('isLighting', 'if')]),
          tr('Freeze', 'Idle', [cond('isFreezing', 'ifNot'), cond('isLighting', 'ifNot')]),
          tr('Victory', 'Idle', [cond('victory', 'ifNot')])]
    params = []
    for name, typ, d in PARAMETERS:
        e = {'name': name, 'type': typ}
        if d is not None:
            e['default'] = d
        params.append(e)
    return {'parameters': params, 'defaultState': 'Idle',
            'states': [{'name': s, 'clip': folder + '/' + s, 'speed': 1} for s in STATES],
            'transitions': t}
