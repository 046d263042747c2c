"""Clips and controllers for the archer and the melee enemy."""
import math, json
import chars

A = chars.ARCHER
E = chars.ENEMY
WHITE = '#ffffffff'
TINT = '#ffb0b0ff'
CLEAR = '#ffffff00'
EXIT = 0.95   # normalised time at which one-shot states hand back


class Clip:
    def __init__(self, name, length, loop, rest):
        self.name, self.length, self.loop = name, length, loop
        self.tracks = {}     # (path, prop) -> {t: v}
        self.events = []
        for (path, prop), v in rest.items():
            self.key(path, prop, 0.0, v)

    def key(self, path, prop, t, v):
        self.tracks.setdefault((path, prop), {})[round(t, 4)] = v

    def step(self, path, prop, t, v, before=None):
        """A sudden change at t (numbers hold their earlier value until just before)."""
        if before is not None:
            self.key(path, prop, t - 0.001, before)
        self.key(path, prop, t, v)

    def ease(self, path, prop, t0, t1, v0, v1, n=4, key_start=True):
        """Eased (cosine) motion from v0 at t0 to v1 at t1, sampled into linear keys."""
        for i in range(0 if key_start else 1, n + 1):
            u = i / n
            w = 0.5 - 0.5 * math.cos(math.pi * u)
            t = t0 + (t1 - t0) * u
            if isinstance(v0, str):
                v = v0 if u < 1 else v1
                if 0 < u < 1:
                    continue
            elif isinstance(v0, list):
                v = [round(a + (b - a) * w, 4) for a, b in zip(v0, v1)]
            else:
                v = round(v0 + (v1 - v0) * w, 3)
            self.key(path, prop, t, v)

    def hold_to_end(self):
        for (path, prop), keys in self.tracks.items():
            last = keys[max(keys)]
            keys[round(self.length, 4)] = last

    def event(self, t, fn):
        self.events.append({'time': round(t, 4), 'function': fn})

    def json(self):
        tracks = []
        for (path, prop), keys in self.tracks.items():
            ks = [[t, keys[t]] for t in sorted(keys)]
            tracks.append({'path': path, 'property': prop, 'keys': ks})
        return {'length': self.length, 'loop': self.loop, 'tracks': tracks, 'events': self.events}


# ------------------------------------------------------------------------------ archer
AB, AH, AAB, ABOW, AARR, AAF = 'Body', 'Body/Head', 'Body/Aim/ArmBack', 'Body/Aim/ArmBack/Bow', 'Body/Aim/ArmBack/Bow/NockedArrow', 'Body/Aim/ArmFront'
ARCHER_PARTS = [(AB, 'archer_body'), (AH, 'archer_head'), (AAB, 'archer_arm_back'), (ABOW, 'archer_bow'),
                (AARR, 'archer_arrow_nocked'), (AAF, 'archer_arm_front')]
NOCK = {k: [v, 0.0] for k, v in A['nock'].items()}


def archer_rest():
    r = {
        (AB, 'localPosition'): [0.0, 0.0], (AB, 'localEulerAngles.z'): 0, (AB, 'localScale'): [1.0, 1.0],
        (AH, 'localPosition'): [A['neck'][0], A['neck'][1]], (AH, 'localEulerAngles.z'): 0,
        (AAB, 'localEulerAngles.z'): 0, (AAF, 'localEulerAngles.z'): 0,
        (AARR, 'localPosition'): NOCK['rest'], (AARR, 'active'): True,
    }
    for path, spr in ARCHER_PARTS:
        r[(path, 'sprite')] = spr
        r[(path, 'color')] = WHITE
    r[('Shadow', 'color')] = WHITE
    return r


def archer_idle():
    c = Clip('archer_idle', 1.2, True, archer_rest())
    c.ease(AB, 'localScale', 0.0, 0.6, [1.0, 1.0], [1.012, 1.025])
    c.ease(AB, 'localScale', 0.6, 1.2, [1.012, 1.025], [1.0, 1.0], key_start=False)
    c.ease(AH, 'localEulerAngles.z', 0.0, 0.6, 0, 2.5)
    c.ease(AH, 'localEulerAngles.z', 0.6, 1.2, 2.5, 0, key_start=False)
    for p in (AAB, AAF):
        c.ease(p, 'localEulerAngles.z', 0.0, 0.6, 0, 1.5)
        c.ease(p, 'localEulerAngles.z', 0.6, 1.2, 1.5, 0, key_start=False)
    return c


def archer_shoot(name='archer_shoot', length=0.6, loop=False):
    c = Clip(name, length, loop, archer_rest())
    t_half, t_drawn, t_rel, t_reload = 0.07, 0.14, 0.36, 0.5
    # draw in two poses
    c.step(AAF, 'sprite', t_half, 'archer_arm_front_half')
    c.step(ABOW, 'sprite', t_half, 'archer_bow_half')
    c.step(AARR, 'localPosition', t_half, NOCK['half'], NOCK['rest'])
    c.step(AAF, 'sprite', t_drawn, 'archer_arm_front_drawn')
    c.step(ABOW, 'sprite', t_drawn, 'archer_bow_drawn')
    c.step(AARR, 'localPosition', t_drawn, NOCK['drawn'], NOCK['half'])
    # anticipation: settle back and lift the aim a touch while holding the draw
    c.ease(AB, 'localEulerAngles.z', 0.0, t_drawn, 0, 2.5)
    c.ease(AB, 'localEulerAngles.z', t_drawn, t_rel, 2.5, 3.5, key_start=False)
    c.ease(AB, 'localScale', 0.0, t_rel, [1.0, 1.0], [0.99, 1.015])
    for p in (AAB, AAF):
        c.ease(p, 'localEulerAngles.z', t_drawn, t_rel, 0, 2.0)
    c.ease(AH, 'localEulerAngles.z', 0.0, t_drawn, 0, -3)
    c.key(AH, 'localEulerAngles.z', t_rel, -3)
    # release
    c.event(t_rel, 'Shoot')
    c.step(AARR, 'active', t_rel, False)
    c.step(AARR, 'localPosition', t_rel, NOCK['rest'], NOCK['drawn'])
    c.step(ABOW, 'sprite', t_rel, 'archer_bow')
    c.step(AAF, 'sprite', t_rel, 'archer_arm_front_release')
    c.step(AAB, 'localEulerAngles.z', t_rel, -5, 2.0)
    c.step(AAF, 'localEulerAngles.z', t_rel, 8, 2.0)
    c.step(AB, 'localEulerAngles.z', t_rel, -2.5, 3.5)
    c.step(AB, 'localScale', t_rel, [1.015, 0.985], [0.99, 1.015])
    c.step(AH, 'localEulerAngles.z', t_rel, 2, -3)
    # recover and nock the next arrow
    c.ease(AAB, 'localEulerAngles.z', t_rel, 0.54, -5, 0, key_start=False)
    c.ease(AAF, 'localEulerAngles.z', t_rel, 0.54, 8, 0, key_start=False)
    c.ease(AB, 'localEulerAngles.z', t_rel, 0.54, -2.5, 0, key_start=False)
    c.ease(AB, 'localScale', t_rel, 0.54, [1.015, 0.985], [1.0, 1.0], key_start=False)
    c.ease(AH, 'localEulerAngles.z', t_rel, 0.54, 2, 0, key_start=False)
    c.step(AAF, 'sprite', t_reload, 'archer_arm_front')
    c.step(AARR, 'active', t_reload, True)
    c.hold_to_end()
    return c


def flash(c, parts, t0=0.0, t1=0.08, back=None):
    back = back or {}
    for path, spr in parts:
        c.step(path, 'sprite', t0, spr + '_flash')
        c.step(path, 'sprite', t1, back.get(path, spr))


def archer_hit():
    c = Clip('archer_hit', 0.35, False, archer_rest())
    flash(c, ARCHER_PARTS)
    for path, _ in ARCHER_PARTS:
        c.step(path, 'color', 0.08, TINT, WHITE)
        c.ease(path, 'color', 0.08, 0.3, TINT, WHITE, n=1, key_start=False)
    c.ease(AB, 'localEulerAngles.z', 0.0, 0.06, 0, 7, n=2)
    c.ease(AB, 'localEulerAngles.z', 0.06, 0.3, 7, 0, key_start=False)
    c.ease(AB, 'localPosition', 0.0, 0.06, [0.0, 0.0], [-0.035, 0.0], n=2)
    c.ease(AB, 'localPosition', 0.06, 0.3, [-0.035, 0.0], [0.0, 0.0], key_start=False)
    c.ease(AH, 'localEulerAngles.z', 0.0, 0.06, 0, 8, n=2)
    c.ease(AH, 'localEulerAngles.z', 0.06, 0.3, 8, 0, key_start=False)
    c.hold_to_end()
    return c


def archer_die():
    c = Clip('archer_die', 1.0, False, archer_rest())
    flash(c, ARCHER_PARTS, back={AH: 'archer_head_hurt'})
    c.step(AARR, 'active', 0.0, False)
    for t, rot, pos in ((0.1, 10, [-0.01, 0.0]), (0.25, 42, [-0.03, 0.05]), (0.42, 88, [-0.04, 0.16]),
                        (0.5, 82, [-0.04, 0.16]), (0.58, 88, [-0.04, 0.16])):
        c.key(AB, 'localEulerAngles.z', t, rot)
        c.key(AB, 'localPosition', t, pos)
    c.ease(AH, 'localEulerAngles.z', 0.0, 0.45, 0, 18)
    c.ease(AAB, 'localEulerAngles.z', 0.0, 0.45, 0, -55)
    c.ease(AAF, 'localEulerAngles.z', 0.0, 0.45, 0, -30)
    for path in [p for p, _ in ARCHER_PARTS] + ['Shadow']:
        c.key(path, 'color', 0.55, WHITE)
        c.key(path, 'color', 1.0, CLEAR)
    c.hold_to_end()
    return c


# ------------------------------------------------------------------------------ enemy
EB, EH, EAF, EAB, ELF, ELB = 'Body', 'Body/Head', 'Body/ArmFront', 'Body/ArmBack', 'Body/LegFront', 'Body/LegBack'
ENEMY_PARTS = [(EB, 'enemy_body'), (EH, 'enemy_head'), (EAF, 'enemy_arm_weapon'), (EAB, 'enemy_arm_back'),
               (ELF, 'enemy_leg_front'), (ELB, 'enemy_leg_back')]
HIP = E['hip_height']
LEAN = 4


def enemy_rest():
    r = {(EB, 'localPosition'): [0.0, HIP], (EB, 'localEulerAngles.z'): LEAN, (EB, 'localScale'): [1.0, 1.0],
         (EH, 'localEulerAngles.z'): 0, (EAF, 'localEulerAngles.z'): 0, (EAB, 'localEulerAngles.z'): 0,
         (ELF, 'localEulerAngles.z'): 0, (ELB, 'localEulerAngles.z'): 0}
    for path, spr in ENEMY_PARTS:
        r[(path, 'sprite')] = spr
        r[(path, 'color')] = WHITE
    r[('Shadow', 'color')] = WHITE
    return r


def enemy_walk():
    L = 0.6
    c = Clip('enemy_walk', L, True, enemy_rest())
    sw = 24
    n = 12
    low = round(HIP * math.cos(math.radians(sw)), 4)
    for i in range(n + 1):
        t = L * i / n
        ph = 2 * math.pi * i / n
        leg = -sw * math.cos(ph)                  # front leg forward at t = 0
        c.key(ELF, 'localEulerAngles.z', t, round(leg, 2))
        c.key(ELB, 'localEulerAngles.z', t, round(-leg, 2))
        # the hips ride highest as the legs pass each other
        h = HIP * math.cos(math.radians(leg)) + 0.012 * abs(math.sin(ph))
        c.key(EB, 'localPosition', t, [0.0, round(h, 4)])
        c.key(EB, 'localEulerAngles.z', t, round(LEAN + 1.5 * math.cos(2 * ph), 2))
        c.key(EH, 'localEulerAngles.z', t, round(-2.5 * math.sin(2 * ph + 0.8), 2))
        c.key(EAB, 'localEulerAngles.z', t, round(20 * math.cos(ph), 2))
        c.key(EAF, 'localEulerAngles.z', t, round(-6 * math.cos(ph), 2))
    return c


def enemy_idle():
    c = Clip('enemy_idle', 1.0, True, enemy_rest())
    c.ease(EB, 'localPosition', 0.0, 0.5, [0.0, HIP], [0.0, HIP - 0.008])
    c.ease(EB, 'localPosition', 0.5, 1.0, [0.0, HIP - 0.008], [0.0, HIP], key_start=False)
    c.ease(EB, 'localScale', 0.0, 0.5, [1.0, 1.0], [1.02, 0.985])
    c.ease(EB, 'localScale', 0.5, 1.0, [1.02, 0.985], [1.0, 1.0], key_start=False)
    c.ease(EH, 'localEulerAngles.z', 0.0, 0.5, 0, -3)
    c.ease(EH, 'localEulerAngles.z', 0.5, 1.0, -3, 0, key_start=False)
    for p, a in ((EAF, 3), (EAB, -4)):
        c.ease(p, 'localEulerAngles.z', 0.0, 0.5, 0, a)
        c.ease(p, 'localEulerAngles.z', 0.5, 1.0, a, 0, key_start=False)
    return c


def enemy_attack():
    c = Clip('enemy_attack', 0.8, False, enemy_rest())
    tw, th, thold, tend = 0.3, 0.42, 0.52, 0.8
    # anticipation: crouch, lean back, axe up over the head
    c.ease(EAF, 'localEulerAngles.z', 0.0, tw, 0, -105)
    c.ease(EB, 'localEulerAngles.z', 0.0, tw, LEAN, -9)
    c.ease(EB, 'localPosition', 0.0, tw, [0.0, HIP], [0.02, HIP - 0.012])
    c.ease(EB, 'localScale', 0.0, tw, [1.0, 1.0], [1.03, 0.97])
    c.ease(EH, 'localEulerAngles.z', 0.0, tw, 0, -8)
    c.ease(EAB, 'localEulerAngles.z', 0.0, tw, 0, 35)
    c.ease(ELF, 'localEulerAngles.z', 0.0, tw, 0, -16)
    c.ease(ELB, 'localEulerAngles.z', 0.0, tw, 0, 14)
    # the swing: fast, linear, hits at th
    c.key(EAF, 'localEulerAngles.z', th, 58)
    c.key(EB, 'localEulerAngles.z', th, 16)
    c.key(EB, 'localPosition', th, [-0.05, HIP - 0.02])
    c.key(EB, 'localScale', th, [0.97, 1.03])
    c.key(EH, 'localEulerAngles.z', th, 8)
    c.key(EAB, 'localEulerAngles.z', th, -30)
    c.key(ELF, 'localEulerAngles.z', th, -22)
    c.key(ELB, 'localEulerAngles.z', th, 20)
    c.event(th, 'AnimHit')
    # impact shake and hold
    c.key(EAF, 'localEulerAngles.z', th + 0.04, 62)
    c.key(EAF, 'localEulerAngles.z', thold, 56)
    c.key(EB, 'localEulerAngles.z', thold, 14)
    c.key(EB, 'localScale', thold, [1.0, 1.0])
    for p, v in ((EB, 'localPosition'),):
        c.key(p, v, thold, [-0.05, HIP - 0.02])
    for p in (EH, EAB, ELF, ELB):
        c.key(p, 'localEulerAngles.z', thold, c.tracks[(p, 'localEulerAngles.z')][th])
    # recover
    c.ease(EAF, 'localEulerAngles.z', thold, tend, 56, 0, key_start=False)
    c.ease(EB, 'localEulerAngles.z', thold, tend, 14, LEAN, key_start=False)
    c.ease(EB, 'localPosition', thold, tend, [-0.05, HIP - 0.02], [0.0, HIP], key_start=False)
    c.ease(EH, 'localEulerAngles.z', thold, tend, 8, 0, key_start=False)
    c.ease(EAB, 'localEulerAngles.z', thold, tend, -30, 0, key_start=False)
    c.ease(ELF, 'localEulerAngles.z', thold, tend, -22, 0, key_start=False)
    c.ease(ELB, 'localEulerAngles.z', thold, tend, 20, 0, key_start=False)
    c.hold_to_end()
    return c


def enemy_hit():
    c = Clip('enemy_hit', 0.35, False, enemy_rest())
    flash(c, ENEMY_PARTS)
    for path, _ in ENEMY_PARTS:
        c.step(path, 'color', 0.08, TINT, WHITE)
        c.ease(path, 'color', 0.08, 0.3, TINT, WHITE, n=1, key_start=False)
    c.ease(EB, 'localPosition', 0.0, 0.06, [0.0, HIP], [0.05, HIP], n=2)
    c.ease(EB, 'localPosition', 0.06, 0.3, [0.05, HIP], [0.0, HIP], key_start=False)
    c.ease(EB, 'localEulerAngles.z', 0.0, 0.06, LEAN, -10, n=2)
    c.ease(EB, 'localEulerAngles.z', 0.06, 0.3, -10, LEAN, key_start=False)
    c.ease(EH, 'localEulerAngles.z', 0.0, 0.06, 0, -12, n=2)
    c.ease(EH, 'localEulerAngles.z', 0.06, 0.3, -12, 0, key_start=False)
    c.ease(EAF, 'localEulerAngles.z', 0.0, 0.06, 0, 15, n=2)
    c.ease(EAF, 'localEulerAngles.z', 0.06, 0.3, 15, 0, key_start=False)
    c.hold_to_end()
    return c


def enemy_die():
    c = Clip('enemy_die', 0.9, False, enemy_rest())
    flash(c, ENEMY_PARTS, back={EH: 'enemy_head_dead'})
    for t, rot, pos, legs in ((0.12, -18, [0.03, HIP + 0.02], 10), (0.26, -58, [0.08, 0.19], 30),
                              (0.4, -92, [0.12, 0.15], 52), (0.47, -86, [0.12, 0.16], 48), (0.54, -90, [0.12, 0.15], 52)):
        c.key(EB, 'localEulerAngles.z', t, rot)
        c.key(EB, 'localPosition', t, pos)
        c.key(ELF, 'localEulerAngles.z', t, legs)
        c.key(ELB, 'localEulerAngles.z', t, legs - 14)
    c.ease(EAF, 'localEulerAngles.z', 0.0, 0.4, 0, 70)
    c.ease(EAB, 'localEulerAngles.z', 0.0, 0.4, 0, 60)
    c.ease(EH, 'localEulerAngles.z', 0.0, 0.4, 0, -12)
    for path in [p for p, _ in ENEMY_PARTS] + ['Shadow']:
        c.key(path, 'color', 0.5, WHITE)
        c.key(path, 'color', 0.9, CLEAR)
    c.hold_to_end()
    return c


def clips():
    return [archer_idle(), archer_shoot(), archer_shoot('archer_shoot_loop', 1.0, True), archer_hit(), archer_die(),
            enemy_idle(), enemy_walk(), enemy_attack(), enemy_hit(), enemy_die()]


def cond(p, mode, th=0):
    return {'parameter': p, 'mode': mode, 'threshold': th}


def tr(a, b, conds, exit_time=None):
    t = {'from': a, 'to': b, 'conditions': conds, 'hasExitTime': exit_time is not None,
         'exitTime': exit_time if exit_time is not None else 0.0}
    return t


def archer_controller(default='Idle'):
    return {
        'parameters': [{'name': 'shoot', 'type': 'trigger'}, {'name': 'hit', 'type': 'trigger'},
                       {'name': 'isDead', 'type': 'bool', 'default': False},
                       {'name': 'autoShoot', 'type': 'bool', 'default': default == 'ShootLoop'}],
        'defaultState': default,
        'states': [{'name': 'Idle', 'clip': 'archer_idle', 'speed': 1},
                   {'name': 'Shoot', 'clip': 'archer_shoot', 'speed': 1},
                   {'name': 'ShootLoop', 'clip': 'archer_shoot_loop', 'speed': 1},
                   {'name': 'Hit', 'clip': 'archer_hit', 'speed': 1},
                   {'name': 'Die', 'clip': 'archer_die', 'speed': 1}],
        'transitions': [
            tr('Any', 'Die', [cond('isDead', 'if')]),
            tr('Any', 'Hit', [cond('hit', 'if'), cond('isDead', 'ifNot')]),
            tr('Idle', 'Shoot', [cond('shoot', 'if')]),
            tr('Idle', 'ShootLoop', [cond('autoShoot', 'if')]),
            tr('ShootLoop', 'Idle', [cond('autoShoot', 'ifNot')]),
            tr('Shoot', 'Idle', [], EXIT),
            tr('Hit', 'Idle', [], EXIT),
        ]}


def enemy_controller():
    return {
        'parameters': [{'name': 'speed', 'type': 'float', 'default': 1.0}, {'name': 'attack', 'type': 'trigger'},
                       {'name': 'hit', 'type': 'trigger'}, {'name': 'isDead', 'type': 'bool', 'default': False}],
        'defaultState': 'Walk',
        'states': [{'name': 'Idle', 'clip': 'enemy_idle', 'speed': 1},
                   {'name': 'Walk', 'clip': 'enemy_walk', 'speed': 1},
                   {'name': 'Attack', 'clip': 'enemy_attack', 'speed': 1},
                   {'name': 'Hit', 'clip': 'enemy_hit', 'speed': 1},
                   {'name': 'Die', 'clip': 'enemy_die', 'speed': 1}],
        'transitions': [
            tr('Any', 'Die', [cond('isDead', 'if')]),
            tr('Any', 'Hit', [cond('hit', 'if'), cond('isDead', 'ifNot')]),
            tr('Walk', 'Attack', [cond('attack', 'if')]),
            tr('Idle', 'Attack', [cond('attack', 'if')]),
            tr('Idle', 'Walk', [cond('speed', 'greater', 0.01)]),
            tr('Walk', 'Idle', [cond('speed', 'less', 0.01)]),
            tr('Attack', 'Walk', [cond('speed', 'greater', 0.01)], EXIT),
            tr('Attack', 'Idle', [cond('speed', 'less', 0.01)], EXIT),
            tr('Hit', 'Walk', [cond('speed', 'greater', 0.01)], EXIT),
            tr('Hit', 'Idle', [cond('speed', 'less', 0.01)], EXIT),
        ]}
