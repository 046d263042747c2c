"""Prefabs: the archer and enemy rigs as nested objects, and the arrow."""
import chars


def sr(sprite, order, layer='Characters'):
    return {'type': 'SpriteRenderer', 'sprite': sprite, 'sortingLayerName': layer,
            'sortingOrder': order, 'color': '#ffffffff', 'flipX': False}


def obj(name, layer, pos, comps=None, children=None):
    o = {'name': name, 'layer': layer, 'position': [round(pos[0], 4), round(pos[1], 4)], 'rotation': 0, 'scale': [1, 1],
         'components': comps or []}
    if children:
        o['children'] = children
    return o


def archer():
    A = chars.ARCHER
    L = 'Player'
    arrow = obj('NockedArrow', L, (A['nock']['rest'], 0.0), [sr('archer_arrow_nocked', 6)])
    bow = obj('Bow', L, A['grip'], [sr('archer_bow', 5)], [arrow])
    arm_back = obj('ArmBack', L, (0, 0), [sr('archer_arm_back', 4)], [bow])
    arm_front = obj('ArmFront', L, (0, 0), [sr('archer_arm_front', 7)])
    aim = obj('Aim', L, A['shoulder'], [], [arm_back, arm_front])
    head = obj('Head', L, A['neck'], [sr('archer_head', 3)])
    body = obj('Body', L, (0, 0), [sr('archer_body', 2)], [head, aim])
    shadow = obj('Shadow', L, (0.0, 0.0), [sr('fx_shadow', 0)])
    shadow['scale'] = [0.85, 1]
    return obj('Archer', L, (0, 0), [{'type': 'Animator', 'controller': 'archer'}], [shadow, body])


def enemy():
    E = chars.ENEMY
    L = 'Enemy'
    kids = [
        obj('LegBack', L, E['leg_back'], [sr('enemy_leg_back', 1)]),
        obj('ArmBack', L, E['arm_back'], [sr('enemy_arm_back', 2)]),
        obj('LegFront', L, E['leg_front'], [sr('enemy_leg_front', 3)]),
        obj('Head', L, E['neck'], [sr('enemy_head', 5)]),
        obj('ArmFront', L, E['arm_front'], [sr('enemy_arm_weapon', 6)]),
    ]
    body = obj('Body', L, (0, E['hip_height']), [sr('enemy_body', 4)], kids)
    body['rotation'] = 4
    shadow = obj('Shadow', L, (0.0, 0.0), [sr('fx_shadow', 0)])
    return obj('EnemyMelee', L, (0, 0), [{'type': 'Animator', 'controller': 'enemy_melee'}], [shadow, body])


def arrow():
    return obj('Arrow', 'Projectile', (0, 0), [sr('arrow', 0, 'Projectiles')])
