"""Writes the defenders: the wall slot's chain of five archer tiers and the two placeable
characters (poison and frost archers). Part pictures and their sheet go to content/art/archers/,
clips and controllers to content/anim/archers/, prefabs to content/prefabs/archers/; the HUD and
hint icons (power_icons.py) to content/art/powers/. Run on its own or from make_art.py."""
import os, sys
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.modules.setdefault('archers', sys.modules[__name__])   # one copy when run as a script
from svglib import *
from chars import ARCHER
import archer_art as AA
import archer_anim as AN
from make_art import dump
import enemies
from enemies import registered, check
enemies.BASES.setdefault('Player_Archer', ['Enemy'])   # the archer derives from Enemy

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
ART = ROOT + '/art/archers'
SHEET = {}
LAYER = 'Player'
ORDER = {'Shadow': 0, 'Body': 2, 'Head': 3, 'ArmBack': 4, 'Bow': 5, 'NockedArrow': 6, 'ArmFront': 7, 'FxIce': 9, 'FxStun': 10,
         'Badge': 11}


class Figure:
    """One defender: its look, its prefab and its tuning."""

    def __init__(self, key, prefab, title, look, band, tuning, ladder, note):
        self.key, self.prefab, self.title, self.look, self.band = key, prefab, title, look, band
        self.tuning, self.ladder, self.note = tuning, ladder, note

    def sprite(self, part):
        return 'archers_%s_%s' % (self.key, part)


# Tuning: health; the type's ID and price in battle experience; damage range; critical percent;
# arrows per shot; effect; seconds per shot; launch speed; reach of the shooting zone in units.
# Each tier hits harder, reloads faster and sees further than the one before it.
def figures():
    T = lambda **k: k   # noqa: E731
    return [
        Figure('recruit', 'ArcherTier1', 'wall archer, tier 1: recruit in a leather cap', AA.LOOKS['recruit'], 300,
               T(health=150, ID='archer_tier1', price=40, dmg=(18, 28), crit=5, arrows='Single', effect='NONE', rate=1.4,
                 force=18, reach=8.0), [(100, 2, 1), (200, 3, 1), (350, 4, 2)],
               'the recruit: leather cap, short bow, one arrow a shot'),
        Figure('bowman', 'ArcherTier2', 'wall archer, tier 2: hooded bowman', AA.LOOKS['bowman'], 300,
               T(health=200, ID='archer_tier2', price=80, dmg=(26, 38), crit=8, arrows='Single', effect='NONE', rate=1.25,
                 force=19, reach=9.0), [(150, 3, 1), (300, 4, 2), (500, 5, 2)],
               'the bowman: blue hood and capelet, one arrow a shot'),
        Figure('ranger', 'ArcherTier3', 'wall archer, tier 3: ranger in green', AA.LOOKS['ranger'], 300,
               T(health=260, ID='archer_tier3', price=150, dmg=(36, 52), crit=10, arrows='Single', effect='NONE', rate=1.1,
                 force=20, reach=10.0), [(200, 4, 2), (400, 5, 2), (650, 6, 2), (900, 7, 3)],
               'the ranger: green hood and longer bow, one arrow a shot'),
        Figure('veteran', 'ArcherTier4', 'wall archer, tier 4: veteran in steel helmet and mail', AA.LOOKS['veteran'], 300,
               T(health=330, ID='archer_tier4', price=240, dmg=(42, 60), crit=12, arrows='Double', effect='NONE', rate=1.05,
                 force=21, reach=11.0), [(300, 5, 2), (550, 6, 2), (850, 7, 3), (1200, 8, 3)],
               'the veteran: steel helmet, mail, recurve bow, two arrows a shot'),
        Figure('marksman', 'ArcherTier5', 'wall archer, tier 5: royal marksman, gold helm and plume', AA.LOOKS['marksman'], 300,
               T(health=420, ID='archer_tier5', price=360, dmg=(54, 76), crit=15, arrows='Double', effect='NONE', rate=0.95,
                 force=22, reach=12.5), [(400, 6, 2), (750, 8, 3), (1100, 9, 3), (1600, 10, 3), (2200, 12, 4)],
               'the royal marksman: gold helm with plume, gilded bow, two arrows a shot'),
        Figure('poison', 'PoisonArcher', 'poison archer: purple hood, green mask, poison flasks', AA.LOOKS['poison'], 320,
               T(health=220, ID='archer_poison', price=60, dmg=(20, 30), crit=8, arrows='Single', effect='POISON', rate=1.2,
                 force=19, reach=9.5, poisonChance=0.5, poisonTime=4, poisonDamagePerSec=12), [(250, 3, 1), (500, 4, 2), (800, 5, 2)],
               'the poison archer: green-tipped arrows poison what they hit (half the time, 12 a second for 4 s)'),
        Figure('frost', 'FrostArcher', 'frost archer: white fur hood, ice bow', AA.LOOKS['frost'], 340,
               T(health=220, ID='archer_frost', price=70, dmg=(22, 32), crit=8, arrows='Single', effect='FREEZE', rate=1.3,
                 force=19, reach=9.5, freezeChance=0.35, freezeTime=2), [(250, 3, 1), (500, 4, 2), (800, 5, 2)],
               'the frost archer: ice-tipped arrows freeze what they hit (one time in three, for 2 s)'),
    ]


# ------------------------------------------------------------------------------ pictures
def mirror(art):
    """The part as the unit stores it: mirrored about its joint (the unit is turned 180 degrees)."""
    art.items = [(k, S(g, -1, 1), c, w, o, s) for (k, g, c, w, o, s) in art.items]
    return art


def put(name, art, flash=False, title=None, folder='archers', sheet=None, mirrored=True, pivot_pt=(0, 0)):
    if mirrored:
        art = mirror(art)
    svg = art.svg(title=title)
    pivot = art.pivot_of(-pivot_pt[0] if mirrored else pivot_pt[0], pivot_pt[1])
    d = ROOT + '/art/' + folder
    open(d + '/' + name + '.svg', 'w').write(svg)
    sheet = SHEET if sheet is None else sheet
    sheet[name] = {'file': folder + '/' + name + '.svg', 'pivot': pivot, 'pixelsPerUnit': 100}
    if flash:
        open(d + '/' + name + '_flash.svg', 'w').write(art.svg(flash=True, title=(title or name) + ', hit flash'))
        sheet[name + '_flash'] = {'file': folder + '/' + name + '_flash.svg', 'pivot': pivot, 'pixelsPerUnit': 100}


def pictures(fig):
    L, s, t = fig.look, fig.sprite, fig.title
    put(s('body'), AA.body(L), True, '%s: body, pivot at the feet' % t)
    put(s('head'), AA.head(L), True, '%s: head, pivot at the neck' % t)
    put(s('head_hurt'), AA.head(L, 'hurt'), False, '%s: head wincing' % t)
    put(s('head_happy'), AA.head(L, 'happy'), False, '%s: head cheering' % t)
    put(s('arm_back'), AA.arm_back(L), True, '%s: bow arm, pivot at the shoulder' % t)
    for st in ('rest', 'half', 'drawn'):
        put(s('bow') if st == 'rest' else s('bow_' + st), AA.bow(L, st), st == 'rest', '%s: bow (%s), pivot at the grip' % (t, st))
    for st in ('rest', 'half', 'drawn', 'release'):
        put(s('arm_front') if st == 'rest' else s('arm_front_' + st), AA.arm_front(L, st), st == 'rest',
            '%s: drawing arm (%s), pivot at the shoulder' % (t, st))
    put(s('arrow_nocked'), AA.nocked(L), True, '%s: arrow%s on the string, pivot at the nock' % (t, 's' if L.arrows == 2 else ''))


def shared_pictures():
    for kind, what in (('ice', 'its arrows freeze'), ('poison', 'its arrows poison'), ('double', 'it shoots two arrows')):
        put('archers_badge_' + kind, AA.badge(kind), title='badge over a unit: %s; pivot at its centre' % what)


# ------------------------------------------------------------------------------ rig and prefab
def sr(sprite, order, layer='Characters'):
    return {'type': 'SpriteRenderer', 'sprite': sprite, 'sortingLayerName': layer, 'sortingOrder': order,
            'color': '#ffffffff', 'flipX': False}


def obj(name, pos, comps=None, children=None, rot=0, scale=(1, 1), active=None):
    """A child object; `pos` is given facing right and stored mirrored."""
    o = {'name': name, 'layer': LAYER, 'position': [round(-pos[0], 4) if pos[0] else 0.0, round(pos[1], 4)], 'rotation': -rot if rot else 0,
         'scale': [round(scale[0], 4), round(scale[1], 4)], 'components': comps or []}
    if active is not None:
        o['active'] = active
    if children:
        o['children'] = children
    return o


def rig(fig):
    s, b = fig.sprite, fig.band
    arrow = obj('NockedArrow', (ARCHER['nock']['rest'], 0.0), [sr(s('arrow_nocked'), b + ORDER['NockedArrow'])])
    bow = obj('Bow', ARCHER['grip'], [sr(s('bow'), b + ORDER['Bow'])], [arrow])
    arm_back = obj('ArmBack', (0, 0), [sr(s('arm_back'), b + ORDER['ArmBack'])], [bow])
    arm_front = obj('ArmFront', (0, 0), [sr(s('arm_front'), b + ORDER['ArmFront'])])
    aim = obj('Aim', ARCHER['shoulder'], [], [arm_back, arm_front])
    head = obj('Head', ARCHER['neck'], [sr(s('head'), b + ORDER['Head'])])
    body = obj('Body', (0, 0), [sr(s('body'), b + ORDER['Body'])], [head, aim])
    shadow = obj('Shadow', (0, 0), [sr('fx_shadow', 0)], scale=(0.85, 1))
    fx = [obj('FxIce', (0, 0), [sr('enemyfx_ice', b + ORDER['FxIce'])], scale=(1.15, 1.15), active=False),
          obj('FxStun', AN.HEAD_TOP, [sr('enemyfx_star', b + ORDER['FxStun'])], scale=(0.5, 0.5), active=False)]
    # the badges sit over the head, under the health bar: double arrows on the left, the
    # effect (ice or poison, never both) on the right
    badges = [obj(n, (x, 1.07), [sr('archers_badge_' + k, b + ORDER['Badge'])], active=False)
              for n, k, x in (('BadgeDouble', 'double', -0.12), ('BadgeIce', 'ice', 0.12), ('BadgePoison', 'poison', 0.12))]
    points = [obj('FirePoint', (ARCHER['shoulder'][0] + ARCHER['grip'][0], ARCHER['shoulder'][1] + ARCHER['grip'][1])),
              obj('ShootZone', (0, 0))]
    return [shadow, body] + fx + badges + points


def fx(name):
    return {'prefab': 'fx/' + name} if os.path.exists(ROOT + '/prefabs/fx/%s.json' % name) else None


def arrow_for(effect):
    name = {'NONE': 'Arrow', 'POISON': 'ArrowPoison', 'FREEZE': 'ArrowFrost'}[effect]
    return {'prefab': 'arrows/' + name} if os.path.exists(ROOT + '/prefabs/arrows/%s.json' % name) else None


def weapon_effect(t):
    return {'effectType': t['effect'], 'normalDamageMin': t['dmg'][0], 'normalDamageMax': t['dmg'][1],
            'poisonChance': t.get('poisonChance', 0.0), 'poisonTime': t.get('poisonTime', 0.0),
            'poisonDamagePerSec': t.get('poisonDamagePerSec', 0.0), 'freezeChance': t.get('freezeChance', 0.0),
            'freezeTime': t.get('freezeTime', 0.0)}


def components(fig):
    t, name = fig.tuning, fig.prefab
    reach = t['reach']
    return [
        {'type': 'Animator', 'controller': 'archers/' + fig.key},
        {'type': 'UpgradedCharacterParameter', 'ID': t['ID'], 'price': t['price'], 'criticalDamagePercent': float(t['crit']),
         'numberOfArrow': t['arrows'], 'weaponEffect': weapon_effect(t),
         'UpgradeSteps': [{'price': p, 'rangeDamageStep': d, 'criticalStep': c} for p, d, c in fig.ladder]},
        {'type': 'Player_Archer',
         # the Enemy side: stands where it is put, takes hits, shows its looks
         'upgradedCharacterID': {'ref': name}, 'enemyType': 'ONGROUND', 'useGravity': False, 'gravity': 0, 'walkSpeed': 0,
         'attackType': 'RANGE', 'startBehavior': 'WALK_RIGHT', 'dieBehavior': 'NORMAL', 'hitBehavior': 'NONE',
         'health': t['health'], 'hitFX': fx('HitSpark'), 'disableFX': fx('DeathPuff'), 'randomHitPoint': [0.12, 0.2],
         'healthBarOffset': [0, 1.3], 'canBeFreeze': True, 'canBeBurn': True, 'canBePoison': True, 'resistPoisonPercent': 20,
         'canBeShock': True, 'timeShocking': 1, 'soundHitVol': 0.5, 'soundHit': ['hit'], 'soundDieVol': 0.6, 'soundDie': [],
         'soundSpawn': [], 'delayChasePlayerWhenDetect': 0,
         # the archer side
         'checkTargetHelper': {'ref': name + '/ShootZone'}, 'numberArrow': t['arrows'], 'shootRate': t['rate'], 'force': t['force'],
         'aimOffset': [0.1, 0.1], 'iconIce': {'ref': name + '/BadgeIce'}, 'iconPoison': {'ref': name + '/BadgePoison'},
         'iconDoubleArrow': {'ref': name + '/BadgeDouble'}, 'weaponEffect': weapon_effect(t),
         'damageMin': t['dmg'][0], 'damageMax': t['dmg'][1], 'stepCheck': 0.1, 'stepAngle': 1, 'gravityScale': 3.5,
         'onlyShootTargetInFront': True, 'arrow': arrow_for(t['effect']), 'criticalRate': t['crit'] / 100.0,
         'firePostion': {'ref': name + '/FirePoint'}, 'aimPivot': {'ref': name + '/Body/Aim'},
         'soundShootVolume': 0.5, 'soundShoot': ['arrow']},
        {'type': 'BoxCollider2D', 'size': [0.36, 0.86], 'offset': [0, 0.43]},
        {'type': 'Controller2D', 'collisionMask': ['Ground'], 'horizontalRayCount': 3, 'verticalRayCount': 3,
         'boxcollider': {'ref': name}},
    ]


def zone(fig):
    """The shooting zone: a box from the archer out to its reach, from the sky down past the ground."""
    r = fig.tuning['reach']
    return {'type': 'CheckTargetHelper', 'checkTargetType': 'Box', 'targetLayer': ['Enemy'],
            'size': [r, 6.6], 'boxOffset': [round(r / 2 + 0.2, 3), -1.6]}


def prefab(fig):
    tree = {'name': fig.prefab, 'layer': LAYER, 'position': [0, 0], 'rotation': [0, 180, 0], 'scale': [1, 1],
            'components': components(fig), 'children': rig(fig)}
    tree['tag'] = 'Player'
    for ch in tree['children']:
        if ch['name'] == 'ShootZone':
            ch['components'] = [zone(fig)]
    t = fig.tuning
    note = ('// Defender, %s.\n// Faces right (turned 180 degrees about the vertical axis, its parts are stored mirrored); origin at the feet.\n'
            '// Health %d; %d exp; damage %d~%d, critical %d%%, %s arrow, one shot every %g s (+0.2 s), reach %g units.'
            % (fig.note, t['health'], t['price'], t['dmg'][0], t['dmg'][1], t['crit'], t['arrows'].lower(), t['rate'], t['reach']))
    return note, tree


MARKS = (('SlotAddMark', 'icon_slot_add', 'the archer slot\'s add mark: a plus that bobs over the slot'),
         ('SlotUpgradeMark', 'icon_slot_upgrade', 'the archer slot\'s upgrade mark: chevrons that bob over the slot'),
         ('SpawnPointMark', 'icon_spawn_point', 'a character spawn point on the walkway: a ring and a bobbing arrow; origin at the feet'))


def marks():
    """World marks to nest under the slot and the spawn points: a picture that bobs and pulses."""
    c = AN.Clip('Bob', 1.0, True, {('Picture', AN.POS): [0.0, 0.0], ('Picture', AN.SCL): [1.0, 1.0]})
    c.ease('Picture', AN.POS, 0.0, 0.5, [0.0, 0.0], [0.0, 0.06])
    c.ease('Picture', AN.POS, 0.5, 1.0, [0.0, 0.06], [0.0, 0.0], key_start=False)
    c.ease('Picture', AN.SCL, 0.0, 0.5, [1.0, 1.0], [1.06, 1.06])
    c.ease('Picture', AN.SCL, 0.5, 1.0, [1.06, 1.06], [1.0, 1.0], key_start=False)
    d = ROOT + '/anim/archers/marks'
    os.makedirs(d, exist_ok=True)
    open(d + '/Bob.clip.json', 'w').write(dump(c.json()))
    open(ROOT + '/anim/archers/marks.controller.json', 'w').write(dump(
        {'parameters': [], 'defaultState': 'Bob', 'states': [{'name': 'Bob', 'clip': 'archers/marks/Bob', 'speed': 1}], 'transitions': []}))
    for name, sprite, note in MARKS:
        pic = {'name': 'Picture', 'layer': 'Default', 'position': [0, 0], 'rotation': 0, 'scale': [1, 1],
               'components': [sr(sprite, 900, 'Effects')]}
        tree = {'name': name, 'layer': 'Default', 'position': [0, 0], 'rotation': 0, 'scale': [1, 1],
                'components': [{'type': 'Animator', 'controller': 'archers/marks'}], 'children': [pic]}
        open(ROOT + '/prefabs/archers/%s.json' % name, 'w').write('// %s.\n' % note[0].upper().__add__(note[1:]) + dump(tree))


def main():
    import power_icons
    os.makedirs(ART, exist_ok=True)
    shared_pictures()
    figs = figures()
    for fig in figs:
        pictures(fig)
    open(ART + '/archers_sprites.json', 'w').write(
        '// The defenders\' sprites (written by content/art/source/archers.py)\n' + dump({'sprites': SHEET}))
    for fig in figs:
        d = ROOT + '/anim/archers/' + fig.key
        os.makedirs(d, exist_ok=True)
        for f in os.listdir(d):
            if f.endswith('.clip.json'):
                os.remove(os.path.join(d, f))
        for c in AN.clips(fig):
            open('%s/%s.clip.json' % (d, c.name), 'w').write(dump(c.json()))
        open(ROOT + '/anim/archers/%s.controller.json' % fig.key, 'w').write(dump(AN.controller(fig)))
    types, fields = registered()
    os.makedirs(ROOT + '/prefabs/archers', exist_ok=True)
    for fig in figs:
        note, tree = prefab(fig)

        def walk(o):
            o['components'] = check(fig.prefab, o['components'], types, fields)
            for ch in o.get('children', []):
                walk(ch)
        walk(tree)
        open(ROOT + '/prefabs/archers/%s.json' % fig.prefab, 'w').write(note + '\n' + dump(tree))
    marks()
    power_icons.main()


if __name__ == '__main__':
    main()
