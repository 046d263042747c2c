"""Writes the enemy roster: part pictures and their sheet (content/art/enemies/), clips and
controllers (content/anim/enemies/), prefabs (content/prefabs/enemies/) and sound recipes
(content/audio/enemy_*.json). Run on its own or from make_art.py."""
import json, os, sys, re
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.modules.setdefault('enemies', sys.modules[__name__])   # one copy when run as a script
from svglib import *
import enemy_art as EA
import enemy_anim as AN
import enemy_sounds
from make_art import dump

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
ART = ROOT + '/art/enemies'
SHEET = {}
LAYER = 'Enemy'
ORDER = {'Shadow': 0, 'Parachute': 1, 'LegBack': 2, 'WeaponBack': 3, 'ArmBack': 4, 'LegFront': 5, 'Body': 6, 'Head': 7,
         'Weapon': 8, 'ArmFront': 9, 'FxBubble': 11, 'FxIce': 12, 'FxBolt': 13, 'FxStun': 13, 'Mound': 14}


class Figure:
    """One enemy kind: its parts, joints, motion and tuning."""

    def __init__(self, key, prefab, art, k, title, leg_len=0.13, torso_h=1.0, lean=4, stride=24, walk_period=0.6,
                 bob=0.012, sway=1.5, arm_swing=20, attack_style='swing', weapon_rot=0, weapon_back_rot=0, arm_back_rot=0,
                 weapon_at=(-0.165, -0.15), weapon_back_at=(0.03, -0.19), shield=False, summon=False, mound=False,
                 parachute=False, spawn_len=1.2, spawn_hidden=0.45, drop_time=3.2, breath=1.0, recoil=1.0, width=0.36, tuning=None):
        self.key, self.prefab, self.art, self.k, self.title = key, prefab, art, k, title
        self.leg_len, self.torso_h, self.lean = leg_len, torso_h, lean
        self.stride, self.walk_period, self.bob, self.sway, self.arm_swing = stride, walk_period, bob, sway, arm_swing
        self.attack_style, self.weapon_rot, self.weapon_back_rot = attack_style, weapon_rot, weapon_back_rot
        self.arm_back_rot = arm_back_rot
        self.band = 0
        self.weapon_at, self.weapon_back_at, self.shield = weapon_at, weapon_back_at, shield
        self.summon, self.mound, self.parachute = summon, mound, parachute
        self.spawn_len, self.spawn_hidden, self.drop_time, self.breath, self.recoil = spawn_len, spawn_hidden, drop_time, breath, recoil
        self.width = width
        self.tuning = tuning or {}
        self.hip_y = round((leg_len + 0.07) * k, 4)
        h = torso_h
        self.joints = {'LegBack': (0.045, 0.0), 'LegFront': (-0.04, 0.0), 'ArmBack': (0.06, 0.25 * h),
                       'Head': (-0.05, 0.29 * h), 'ArmFront': (-0.075, 0.24 * h)}
        self.height = round(self.hip_y + (0.29 * h + 0.3) * k, 3)
        self.head_top = (round(-0.05 * k, 4), round(self.hip_y + (0.29 * h + 0.36) * k, 4))
        self.ice_w, self.ice_h = round(max(k, self.width / 0.36 * k * 0.9), 3), round(self.height / 0.85, 3)
        self.pictures = None

    def sprite(self, part):
        return '%s_%s' % (self.key, part)

    @property
    def has_weapon(self):
        return 'weapon' in self.pictures

    @property
    def has_weapon_back(self):
        return 'weapon_back' in self.pictures

    @property
    def parts(self):
        """(path, sprite, order) of every picture that flashes and tints."""
        p = [('Body', self.sprite('body'), ORDER['Body']), ('Body/Head', self.sprite('head'), ORDER['Head']),
             ('Body/ArmFront', self.sprite('arm_front'), ORDER['ArmFront']), ('Body/ArmBack', self.sprite('arm_back'), ORDER['ArmBack']),
             ('Body/LegFront', self.sprite('leg_front'), ORDER['LegFront']), ('Body/LegBack', self.sprite('leg_back'), ORDER['LegBack'])]
        if self.has_weapon:
            p.append(('Body/ArmFront/Weapon', self.sprite('weapon'), ORDER['ArmFront'] + 1 if self.shield else ORDER['Weapon']))
        if self.has_weapon_back:
            p.append(('Body/ArmBack/WeaponBack', self.sprite('weapon_back'), ORDER['WeaponBack']))
        return p


def put(name, art, pivot_pt=(0, 0), flash=False, title=None):
    svg = art.svg(title=title)
    pivot = art.pivot_of(*pivot_pt)
    open(ART + '/' + name + '.svg', 'w').write(svg)
    SHEET[name] = {'file': 'enemies/' + name + '.svg', 'pivot': pivot, 'pixelsPerUnit': 100}
    if flash:
        open(ART + '/' + name + '_flash.svg', 'w').write(art.svg(flash=True, title=(title or name) + ', hit flash'))
        SHEET[name + '_flash'] = {'file': 'enemies/' + name + '_flash.svg', 'pivot': pivot, 'pixelsPerUnit': 100}


WHAT = {'body': 'body, pivot at the hips', 'head': 'head, pivot at the neck', 'head_dead': 'head, knocked out',
        'arm_front': 'weapon arm, pivot at the shoulder', 'arm_back': 'other arm, pivot at the shoulder',
        'leg_front': 'near leg, pivot at the hip', 'leg_back': 'far leg, pivot at the hip',
        'weapon': 'weapon, pivot at the grip', 'weapon_back': 'second weapon, pivot at the grip'}


def pictures(fig):
    pics = fig.art()
    fig.pictures = pics
    for part, a in pics.items():
        put(fig.sprite(part), EA.scaled(a, fig.k), flash=(part != 'head_dead'), title='%s: %s' % (fig.title, WHAT[part]))


def shared_pictures():
    put('enemyfx_ice', EA.ice_block(), title='frozen look: ice over a 0.8 figure, pivot at its bottom centre')
    put('enemyfx_bolt', EA.bolt(), title='lightning look: a bolt striking down, pivot at its bottom tip')
    put('enemyfx_bubble', EA.bubble(), title='poison look: one rising bubble, pivot at its centre')
    put('enemyfx_star', EA.stun_star(), title='stunned look: a circling star, pivot at its centre')
    put('enemyfx_mound', EA.mound(), title='burrower entry: heap of earth, pivot on the ground line')
    put('paratrooper_canopy', EA.canopy(), flash=False, title='paratrooper: canopy and lines, pivot at the harness')
    put('projectile_spear', EA.spear_art(0.62, 0.31), title='thrown spear, 0.62 long, pointing right, pivot at its middle')
    put('projectile_bomb', EA.bomb_art(0.085), title='thrown bomb with a lit fuse, pivot at its centre')
    put('projectile_curse', EA.shaman_bolt(), title='shaman curse, flying right, pivot at its centre')


# ------------------------------------------------------------------------------ prefabs
def sr(sprite, order, layer='Characters'):
    return {'type': 'SpriteRenderer', 'sprite': sprite, 'sortingLayerName': layer, 'sortingOrder': order,
            'color': '#ffffffff', 'flipX': False}


def obj(name, pos, comps=None, children=None, rot=0, scale=(1, 1), active=None, layer=LAYER):
    o = {'name': name, 'layer': layer, 'position': [round(pos[0], 4), round(pos[1], 4)], 'rotation': rot,
         'scale': [round(scale[0], 4), round(scale[1], 4)], 'components': comps or []}
    if active is not None:
        o['active'] = active
    if children:
        o['children'] = children
    return o


def rig(fig):
    k = fig.k
    J = {n: (x * k, y * k) for n, (x, y) in fig.joints.items()}
    orders = {p: o for p, _, o in fig.parts}
    arm_front_kids, arm_back_kids = [], []
    if fig.has_weapon:
        arm_front_kids.append(obj('Weapon', (fig.weapon_at[0] * k, fig.weapon_at[1] * k), [sr(fig.sprite('weapon'), orders['Body/ArmFront/Weapon'])], rot=fig.weapon_rot))
    if fig.has_weapon_back:
        arm_back_kids.append(obj('WeaponBack', (fig.weapon_back_at[0] * k, fig.weapon_back_at[1] * k), [sr(fig.sprite('weapon_back'), ORDER['WeaponBack'])], rot=fig.weapon_back_rot))
    kids = [
        obj('LegBack', J['LegBack'], [sr(fig.sprite('leg_back'), ORDER['LegBack'])]),
        obj('ArmBack', J['ArmBack'], [sr(fig.sprite('arm_back'), ORDER['ArmBack'])], arm_back_kids, rot=fig.arm_back_rot),
        obj('LegFront', J['LegFront'], [sr(fig.sprite('leg_front'), ORDER['LegFront'])]),
        obj('Head', J['Head'], [sr(fig.sprite('head'), ORDER['Head'])]),
        obj('ArmFront', J['ArmFront'], [sr(fig.sprite('arm_front'), ORDER['ArmFront'])], arm_front_kids),
    ]
    body = obj('Body', (0, fig.hip_y), [sr(fig.sprite('body'), ORDER['Body'])], kids, rot=fig.lean)
    shadow = obj('Shadow', (0, 0), [sr('fx_shadow', 0)], scale=(max(1.0, fig.width / 0.36 * 0.9 * k / 1.0) if k > 1 else 1.0, 1.0))
    fx = [obj('FxIce', (0, 0), [sr('enemyfx_ice', ORDER['FxIce'])], scale=(fig.ice_w, fig.ice_h), active=False),
          obj('FxBolt', (0, 0), [sr('enemyfx_bolt', ORDER['FxBolt'], 'Effects')], scale=(k, k), active=False),
          obj('FxStun', fig.head_top, [sr('enemyfx_star', ORDER['FxStun'])], active=False)]
    for i in range(3):
        fx.append(obj('FxBubble%d' % (i + 1), (0, 0.4 * k), [sr('enemyfx_bubble', ORDER['FxBubble'])], active=False))
    if fig.mound:
        fx.append(obj('Mound', (0, 0), [sr('enemyfx_mound', ORDER['Mound'])], scale=(k, k), active=False))
    pre = []
    if fig.parachute:
        pre.append(obj('Parachute', (0, fig.hip_y + 0.22 * k), [sr('paratrooper_canopy', ORDER['Parachute'])], scale=(k, k), active=False))
    points = [obj(n, p) for n, p in fig.points.items()]
    tree = pre + [shadow, body] + fx + points

    def band(o):
        # Each kind draws in its own band of orders, so overlapping kinds do not interleave
        # their parts; every shadow stays below every body.
        for c in o['components']:
            if c['type'] == 'SpriteRenderer' and o['name'] != 'Shadow' and c['sortingLayerName'] == 'Characters':
                c['sortingOrder'] += fig.band
        for ch in o.get('children', []):
            band(ch)
    for o in tree:
        band(o)
    return tree


def registered():
    """Component types the game registers today, and each type's reflected field names."""
    types, fields = set(), {}
    for dp, _, fs in os.walk(os.path.join(ROOT, '..', 'game')):
        for f in fs:
            path = os.path.join(dp, f)
            if f.endswith('Components.cpp'):
                types |= set(re.findall(r'Register<\w+>\("(\w+)"\)', open(path).read()))
            if f.endswith('.cpp'):
                txt = open(path).read()
                for cls, body in re.findall(r'void (\w+)::Reflect\(Fields& f\)\s*\{(.*?)\n\}', txt, re.S):
                    fields[cls] = set(re.findall(r'f\("(\w+)"', body))
    return types, fields


BASES = {'SmartEnemyGrounded': ['Enemy'], 'Controller2D': ['RaycastController'], 'SimpleProjectile': ['Projectile']}
ENGINE_TYPES = {'Animator', 'BoxCollider2D', 'CircleCollider2D', 'Rigidbody2D', 'SpriteRenderer'}


def check(prefab, comps, types, fields):
    """Keeps the components the game knows; warns about the others and about unknown fields."""
    out = []
    for c in comps:
        t = c['type']
        if t not in ENGINE_TYPES and t not in types:
            print('  %s: %s is not registered yet; left out' % (prefab, t))
            continue
        if t in fields:
            known = set(fields[t])
            for b in BASES.get(t, []):
                known |= fields.get(b, set())
            bad = [f for f in c if f not in ('type', 'enabled') and f not in known]
            if bad:
                print('  %s: %s has no field %s; left out' % (prefab, t, ', '.join(bad)))
                c = {f: v for f, v in c.items() if f not in bad}
        out.append(c)
    return out


def main():
    import enemy_roster
    os.makedirs(ART, exist_ok=True)
    shared_pictures()
    figs = enemy_roster.figures()
    for fig in figs:
        pictures(fig)
    open(ART + '/enemies_sprites.json', 'w').write(
        '// The enemy roster\'s sprites (written by content/art/source/enemies.py)\n' + dump({'sprites': SHEET}))
    for fig in figs:
        d = ROOT + '/anim/enemies/' + fig.key
        os.makedirs(d, exist_ok=True)
        for f in os.listdir(d):
            if f.endswith('.clip.json'):
                os.remove(os.path.join(d, f))
        for c in AN.clips(fig):
            open('%s/%s.clip.json' % (d, c.name), 'w').write(dump(c.json()))
        open(ROOT + '/anim/enemies/%s.controller.json' % fig.key, 'w').write(dump(AN.controller(fig)))
    types, fields = registered()
    os.makedirs(ROOT + '/prefabs/enemies', exist_ok=True)
    for name, note, tree in enemy_roster.prefabs(figs, rig):
        def walk(o):
            o['components'] = check(name, o['components'], types, fields)
            for ch in o.get('children', []):
                walk(ch)
        walk(tree)
        open(ROOT + '/prefabs/enemies/%s.json' % name, 'w').write(note + '\n' + dump(tree))
    enemy_sounds.write(ROOT + '/audio')


if __name__ == '__main__':
    main()
