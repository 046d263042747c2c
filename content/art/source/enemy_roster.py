"""The roster: each kind's figure, tuning and components, and the enemy projectiles."""
import copy
import os
import enemy_art as EA
from enemies import Figure, obj, sr, ROOT

# Tuning per kind. Health and rewards grow with the threat; speeds are chosen so that the walk
# cycle's feet keep still on the ground.
TUNING = {
    'grunt':       dict(health=100, walkSpeed=0.55, damage=20, rate=1.2, coins=(5, 10), exp=(5, 8)),
    'runner':      dict(health=60, walkSpeed=1.1, damage=12, rate=0.7, coins=(6, 11), exp=(6, 9)),
    'brute':       dict(health=420, walkSpeed=0.35, damage=40, rate=2.0, coins=(15, 26), exp=(14, 19)),
    'thrower':     dict(health=80, walkSpeed=0.5, damage=25, rate=2.5, coins=(8, 14), exp=(8, 11)),
    'bomber':      dict(health=90, walkSpeed=0.45, damage=45, rate=3.0, coins=(8, 14), exp=(8, 12)),
    'burrower':    dict(health=110, walkSpeed=0.6, damage=22, rate=1.2, coins=(8, 14), exp=(7, 10)),
    'paratrooper': dict(health=90, walkSpeed=0.55, damage=20, rate=1.2, coins=(8, 14), exp=(7, 10)),
    'shaman':      dict(health=160, walkSpeed=0.4, damage=15, rate=3.0, coins=(15, 23), exp=(14, 19)),
    'boss':        dict(health=1500, walkSpeed=0.3, damage=80, rate=2.2, coins=(80, 121), exp=(60, 81)),
}

# The later worlds' own kinds: an existing figure, rig and clips under a new palette, with its own
# tuning and a changed attack. Each entry: key (the base kind first), base figure, prefab, title,
# colour swaps (base colour -> new), walk period (kept in step with the new speed) and tuning.
TAN = {'#8f6bb3': '#c99a5b', '#71528f': '#a87c43', '#5a4073': '#8a6333', '#a585c7': '#dcb073',
       '#7bab4a': '#c99a5b', '#5d8a36': '#a87c43', '#4b7229': '#8a6333', '#8fc05c': '#dcb073'}
BRONZE = {'#7bab4a': '#b07a45', '#5d8a36': '#8f5f32', '#4b7229': '#6f4824', '#8fc05c': '#c99463'}
PALE = {'#8f6bb3': '#8fa9c9', '#71528f': '#6f89ab', '#5a4073': '#566e8f', '#a585c7': '#a9c0dc',
        '#7bab4a': '#8fa9c9', '#5d8a36': '#6f89ab', '#4b7229': '#566e8f', '#8fc05c': '#a9c0dc'}
VARIANTS = [
    # Burning Sands
    ('runner_dune', 'runner', 'EnemyDuneRunner', 'dune runner',
     dict(TAN, **{'#3d3550': '#e3c58a', '#2e2840': '#c4a369', '#e0443e': '#3a8f8a', '#b3302b': '#2b6d69'}), 0.36,
     dict(health=85, walkSpeed=1.3, damage=16, rate=0.6, coins=(7, 12), exp=(7, 10))),
    ('thrower_sand', 'thrower', 'EnemySandThrower', 'sand javelineer',
     dict(BRONZE, **{'#c9a66b': '#f1e6cc', '#a8864f': '#d3c3a0', '#e0443e': '#ffcf3f', '#b3302b': '#d9a520',
                     '#2b6a8a': '#3a8f8a'}), None,
     dict(health=120, walkSpeed=0.5, damage=22, rate=2.8, coins=(10, 16), exp=(10, 13), multiShoot=2)),
    ('bomber_fire', 'bomber', 'EnemyFireBomber', 'fire bomber',
     dict(TAN, **{'#3b3546': '#b3302b', '#6e6680': '#e0443e', '#26212e': '#7a2420'}), None,
     dict(health=130, walkSpeed=0.45, damage=65, rate=2.6, coins=(10, 16), exp=(10, 14))),
    # Frozen Night
    ('burrower_ghoul', 'burrower', 'EnemyGhoul', 'ghoul digger',
     dict(PALE, **{'#5a6f8a': '#2f3550', '#46586e': '#232840', '#ffcf3f': '#3d4654', '#d9a520': '#2a313b',
                   '#fff36b': '#7fe3ff', '#ffb347': '#7fe3ff'}), 0.4,
     dict(health=170, walkSpeed=0.75, damage=30, rate=1.0, coins=(10, 16), exp=(9, 12))),
    ('brute_iron', 'brute', 'EnemyIronBrute', 'iron brute',
     {'#6f9a45': '#7a6a9a', '#557a33': '#5f5180', '#415f26': '#4a3f66', '#82b055': '#8f80ad',
      '#6f7780': '#3d4654', '#4f565e': '#2a313b', '#9aa2ab': '#56606e', '#e0443e': '#7fe3ff', '#b3302b': '#4fb8d8'}, None,
     dict(health=700, walkSpeed=0.35, damage=55, rate=2.0, coins=(22, 34), exp=(18, 25), maxTargets=2, resistPoison=45)),
    ('shaman_frost', 'shaman', 'EnemyFrostShaman', 'frost shaman',
     dict(PALE, **{'#8ee04a': '#7fe3ff', '#3a5a1a': '#1f4a66', '#4d3b2a': '#2f3550', '#3a2c1f': '#232840'}), None,
     dict(health=230, walkSpeed=0.4, damage=20, rate=2.6, coins=(20, 30), exp=(18, 25), minion='EnemyRunner',
          minionMax=4, callDelay=(4, 7))),
]


def recolored(art_fn, swaps):
    """The same pictures with some colours swapped (shapes, joints and outlines unchanged)."""
    def make():
        out = {}
        for part, a in art_fn().items():
            b = copy.copy(a)
            b.items = [(kind, g, swaps.get(color, color) if isinstance(color, str) else color, width, op, sil)
                       for kind, g, color, width, op, sil in a.items]
            out[part] = b
        return out
    return make


def figures():
    F = []
    g = Figure('grunt', 'EnemyGrunt', EA.grunt, 1.0, 'grunt', walk_period=0.6)
    F.append(g)
    F.append(Figure('runner', 'EnemyRunner', EA.runner, 0.95, 'runner', leg_len=0.15, torso_h=1.05, lean=14, stride=34,
                    walk_period=0.42, bob=0.02, arm_swing=40, attack_style='stab', weapon_rot=55, weapon_back_rot=40, width=0.3))
    F.append(Figure('brute', 'EnemyShieldBrute', EA.brute, 1.9, 'shield brute', stride=18, walk_period=1.34, bob=0.008, sway=1.0,
                    arm_swing=6, attack_style='bash', weapon_at=(-0.17, -0.12), weapon_back_at=(0.03, -0.19), shield=True,
                    arm_back_rot=160, weapon_back_rot=169,
                    breath=0.7, recoil=0.4, width=0.4))
    F.append(Figure('thrower', 'EnemySpearThrower', EA.thrower, 1.1, 'spear thrower', leg_len=0.15, walk_period=0.72,
                    attack_style='spear', weapon_rot=160, weapon_at=(-0.16, -0.13)))
    F.append(Figure('bomber', 'EnemyBomber', EA.bomber, 1.0, 'bomber', leg_len=0.11, torso_h=1.1, lean=0, stride=22,
                    walk_period=0.6, bob=0.018, sway=4, arm_swing=14, attack_style='bomb', weapon_at=(-0.165, -0.1), width=0.42))
    F.append(Figure('burrower', 'EnemyBurrower', EA.burrower, 0.9, 'burrower', leg_len=0.12, lean=8, stride=26, walk_period=0.5,
                    mound=True, spawn_len=1.6))
    F.append(Figure('paratrooper', 'EnemyParatrooper', EA.para, 1.05, 'paratrooper', walk_period=0.62, parachute=True, drop_time=3.2))
    F.append(Figure('shaman', 'EnemyShaman', EA.shaman, 1.1, 'shaman', leg_len=0.11, torso_h=1.05, lean=16, stride=20,
                    walk_period=0.68, arm_swing=10, attack_style='cast', summon=True, weapon_at=(-0.165, -0.12)))
    for look in ('meadow', 'desert', 'night'):
        name = 'EnemyBoss' if look == 'meadow' else 'EnemyBoss' + look.capitalize()
        F.append(Figure('boss_' + look, name, (lambda l=look: EA.boss(l)), 3.0, 'warchief (%s)' % look, stride=16,
                        walk_period=2.2, bob=0.006, sway=1.0, arm_swing=8, breath=0.6, recoil=0.35, width=0.42))
    base = {f.key: f for f in F}
    for key, of, prefab, title, swaps, walk_period, _ in VARIANTS:
        v = copy.copy(base[of])
        v.key, v.prefab, v.title, v.art = key, prefab, title, recolored(base[of].art, swaps)
        if walk_period:
            v.walk_period = walk_period
        F.append(v)
    variant_tuning = {v[0]: v[6] for v in VARIANTS}
    bands = {'boss': 10, 'brute': 30, 'shaman': 50, 'bomber': 70, 'thrower': 90, 'paratrooper': 110,
             'burrower': 130, 'grunt': 150, 'runner': 170}   # big kinds behind, quick ones in front
    for f in F:
        f.band = bands[f.key.split('_')[0]]
        k = f.k
        f.tuning = variant_tuning.get(f.key) or TUNING[f.key.split('_')[0]]
        f.points = {'CheckPoint': (-0.1 * k, 0.45 * k), 'AttackPoint': (-0.3 * k, 0.4 * k)}
        if f.attack_style in ('spear', 'cast', 'bomb'):
            f.points['FirePoint'] = (-0.3 * k, 0.62 * k)
    return F


def fx(name):
    """An effect template by h-particles' names, when it exists."""
    return {'prefab': 'fx/' + name} if os.path.exists(ROOT + '/prefabs/fx/%s.json' % name) else None


def snd(name):
    return ['enemy_' + name]


def enemy_fields(f, attack_type):
    t = f.tuning
    kind = f.key.split('_')[0]
    k = f.k
    e = {
        'type': 'SmartEnemyGrounded',
        'enemyType': 'ONGROUND', 'useGravity': True, 'gravity': 35, 'walkSpeed': t['walkSpeed'],
        'attackType': attack_type, 'startBehavior': 'WALK_LEFT', 'dieBehavior': 'NORMAL',
        'hitBehavior': 'CANKNOCKBACK' if kind in ('grunt', 'runner', 'burrower', 'paratrooper', 'thrower') else 'NONE',
        'spawnDelay': 1, 'health': t['health'],
        'dieFX': None, 'hitFX': fx('HitSpark'), 'disableFX': fx('DeathPuff'), 'bloodPuddleFX': fx('Blood'),
        'explosionFX': [], 'randomHitPoint': [0.15 * k, 0.2 * k], 'randomBloodPuddlePoint': [0.3 * k, 0.1 * k],
        'healthBarOffset': [0, round(f.height + 0.15, 2)],
        'canBeFreeze': True, 'dieFrozenFX': fx('FrozenShatter'), 'canBeBurn': True, 'canBePoison': True,
        'resistPoisonPercent': 10, 'poisonSlowSpeed': 0.3, 'canBeShock': True, 'timeShocking': 2,
        'soundHitVol': 0.5, 'soundHit': snd(kind + '_hit'), 'soundDieVol': 0.6, 'soundDie': snd(kind + '_die'),
        'soundDieBlowVol': 0.7, 'soundDieBlow': ['explosion'], 'soundSpawnVol': 0.6, 'soundSpawn': [],
        'delayChasePlayerWhenDetect': 0.3,
    }
    if kind == 'brute':
        e['resistPoisonPercent'] = 30
    if 'resistPoison' in t:
        e['resistPoisonPercent'] = t['resistPoison']
    if kind == 'boss':
        e['resistPoisonPercent'] = 40
        e['canBeFreeze'] = True
        e['delayChasePlayerWhenDetect'] = 0.6
    if kind == 'bomber':
        e['dieBehavior'] = 'BLOWUP'
        e['explosionFX'] = [fx('Explosion')] if fx('Explosion') else []
        e['soundDieBlow'] = snd('bomber_die')   # a yelp; the explosion brings its own bang
    if kind == 'burrower':
        e['startBehavior'] = 'BURROWUP'
        e['spawnDelay'] = f.spawn_len
        e['soundSpawn'] = snd('burrower_dig')
    if kind == 'paratrooper':
        e['startBehavior'] = 'PARACHUTE'
        e['enemyState'] = 'WALK'        # lands walking
        e['gravity'] = 0.8              # drifts 4 units down in about 3.2 s
    if kind == 'shaman':
        e['delayChasePlayerWhenDetect'] = 0.5
    return e


def components(f):
    t = f.tuning
    kind = f.key.split('_')[0]
    k = f.k
    name = f.prefab
    attack = {'swing': 'MELEE', 'stab': 'MELEE', 'bash': 'MELEE', 'spear': 'RANGE', 'cast': 'RANGE', 'bomb': 'THROW'}[f.attack_style]
    box_h = round(f.height * 0.9, 3)
    c = [{'type': 'Animator', 'controller': 'enemies/' + f.key},
         enemy_fields(f, attack),
         {'type': 'BoxCollider2D', 'size': [round(f.width * k, 3), box_h], 'offset': [0, round(box_h / 2, 3)]},
         {'type': 'Controller2D', 'collisionMask': ['Ground', 'Fortress'], 'horizontalRayCount': 4, 'verticalRayCount': 4,
          'boxcollider': {'ref': name}, 'maxClimbAngle': 50, 'maxDescendAngle': 50},
         {'type': 'CheckTargetHelper', 'checkTargetType': 'LookAHead', 'targetLayer': ['Fortress', 'Player'],
          'checkPoint': {'ref': name + '/CheckPoint'}, 'width': round(0.8 * k, 2), 'numberLineCheck': 2,
          'detectDistance': {'MELEE': 1.2 * max(1, k * 0.6), 'RANGE': 5.5, 'THROW': 5.0}[attack] if kind != 'shaman' else 7.0}]
    if attack == 'MELEE':
        c.append({'type': 'EnemyMeleeAttack', 'targetLayer': ['Fortress', 'Player'], 'checkPoint': {'ref': name + '/AttackPoint'},
                  'maxTargetPerHit': 3 if kind == 'boss' else t.get('maxTargets', 1), 'radiusCheck': round(0.32 * k, 3), 'dealDamage': t['damage'],
                  'criticalPercent': 10, 'meleeRate': t['rate'],
                  'MeleeObj': {'ref': name + '/Body/ArmFront/Weapon'} if f.has_weapon and not f.shield else (
                      {'ref': name + '/Body/ArmBack/WeaponBack'} if f.has_weapon_back else None),
                  'soundAttacksVol': 0.6, 'soundAttacks': snd(kind + '_attack')})
    elif attack == 'RANGE':
        c.append({'type': 'EnemyRangeAttack', 'enemyLayer': ['Fortress', 'Player'], 'checkPoint': {'ref': name + '/CheckPoint'},
                  'aimTarget': False, 'firePoint': {'ref': name + '/FirePoint'}, 'soundShoot': 'enemy_%s_attack' % kind,
                  'soundShootVolume': 0.6, 'shootingPoint': {'ref': name + '/FirePoint'}, 'damage': t['damage'],
                  'detectDistance': 5.0, 'bullet': {'prefab': 'enemies/EnemySpear' if kind == 'thrower' else 'enemies/EnemyCurse'},
                  'shootingRate': t['rate'], 'multiShoot': t.get('multiShoot', 1), 'multiShootRate': 0.2,
                  'GunObj': {'ref': name + '/Body/ArmFront/Weapon'} if kind == 'thrower' else None})
    else:
        c.append({'type': 'EnemyThrowAttack', 'angleThrow': 45, 'throwForceMin': 290, 'throwForceMax': 320, 'addTorque': 60,
                  'throwRate': t['rate'], 'damage': t['damage'], 'throwPosition': {'ref': name + '/FirePoint'},
                  '_Grenade': {'prefab': 'enemies/EnemyBomb'}, 'soundAttack': 'enemy_bomber_attack',
                  'targetPlayer': ['Fortress'], 'onlyAttackTheFortrest': True, 'checkPoint': {'ref': name + '/CheckPoint'},
                  'radiusDetectPlayer': 4.6})
    if f.summon:
        call = t.get('callDelay', (5, 9))
        c.append({'type': 'EnemyCallMinion', 'minion': {'prefab': 'enemies/' + t.get('minion', 'EnemyGrunt')}, 'layerAsGround': ['Ground'],
                  'delayCallMin': call[0], 'delayCallMax': call[1], 'distanceMin': 0.8, 'distanceMax': 1.8,
                  'numberMinionMax': t.get('minionMax', 3)})
    c.append({'type': 'GiveCoinWhenDie', 'coinGiveMin': t['coins'][0], 'coinGiveMax': t['coins'][1]})
    c.append({'type': 'GiveExpWhenDie', 'expMin': t['exp'][0], 'expMax': t['exp'][1]})
    if f.parachute:
        c.append({'type': 'LandingDust', 'dustFX': fx('DustLand'), 'offset': [0, 0.02]})
    return c


NOTES = {
    'grunt': 'the grunt: topknot and spiked club, melee',
    'runner': 'the runner: lean, fast, two daggers, melee',
    'brute': 'the shield brute: big, slow, tower shield and mace, not knocked back',
    'thrower': 'the spear thrower: throws straight javelins (EnemySpear) from range',
    'bomber': 'the bomber: lobs bombs (EnemyBomb) at the wall and blows up when killed',
    'burrower': 'the burrower: a miner that comes up out of the ground',
    'paratrooper': 'the paratrooper: drifts down under a canopy (create it about 4 units above the ground), then walks',
    'shaman': 'the shaman: hangs back, throws curses (EnemyCurse) and summons grunts',
    'boss': 'the warchief: boss of the last level of a world, big cleaver, not knocked back',
    'runner_dune': 'the dune runner (Burning Sands): a runner in sand wraps, quicker and tougher',
    'thrower_sand': 'the sand javelineer (Burning Sands): a spear thrower in a white robe, two javelins a throw',
    'bomber_fire': 'the fire bomber (Burning Sands): a bomber with a red fire pot, heavier bombs, thrown sooner',
    'burrower_ghoul': 'the ghoul digger (Frozen Night): a pale burrower with an iron helmet and a frost lamp, quick and tough',
    'brute_iron': 'the iron brute (Frozen Night): a shield brute in black iron, hits two at a blow',
    'shaman_frost': 'the frost shaman (Frozen Night): a pale shaman with a frost-lit staff, summons runners',
}


def projectile(name, sprite, note, comps_extra, collider, body=None, speed=3.0, ttl=3.0, damage=30, layers=('Fortress', 'Player', 'Ground'),
               hit_sound=None, miss_sound=None, explosion=False, explosion_obj=None):
    comps = [{'type': 'SimpleProjectile', 'Speed': speed, 'LayerCollision': list(layers), 'Damage': damage,
              'DestroyEffect': None, 'timeToLive': ttl, 'soundHitEnemy': hit_sound, 'soundHitEnemyVolume': 0.6,
              'soundHitNothing': miss_sound, 'soundHitNothingVolume': 0.4, 'Explosion': explosion, 'ExplosionObj': explosion_obj}]
    comps.append(collider)
    if body:
        comps.append(body)
    comps += comps_extra
    tree = obj(name, (0, 0), comps, [obj('Picture', (0, 0), [sr(sprite, 0, 'Projectiles')])], layer='Projectile')
    return name, '// ' + note, tree


def prefabs(figs, rig):
    out = []
    for f in figs:
        kind = f.key.split('_')[0]
        note = NOTES.get(f.key, NOTES[kind])
        if kind == 'boss':
            note += '; %s look' % f.key.split('_')[1]
        tree = obj(f.prefab, (0, 0), components(f), rig(f))
        tree['tag'] = 'Enemy'
        t = f.tuning
        out.append((f.prefab, '// Enemy roster, %s. Faces left; origin at the feet; Body sits at the hips.\n'
                    '// Health %d, walk speed %g, damage %g every %g s.' % (note, t['health'], t['walkSpeed'], t['damage'], t['rate']), tree))
    out.append(projectile('EnemySpear', 'projectile_spear', 'The spear thrower\'s javelin: flies straight, 6 units per second, for 3 s.',
                          [], {'type': 'BoxCollider2D', 'isTrigger': True, 'size': [0.5, 0.08], 'offset': [0.05, 0]},
                          speed=6.0, ttl=3.0, damage=25, hit_sound='enemy_spear_hit', miss_sound='enemy_spear_hit'))
    out.append(projectile('EnemyCurse', 'projectile_curse', 'The shaman\'s curse: flies straight, 4 units per second, for 3 s.',
                          [], {'type': 'CircleCollider2D', 'isTrigger': True, 'radius': 0.08},
                          speed=4.0, ttl=3.0, damage=15, hit_sound='enemy_curse_hit', miss_sound='enemy_curse_hit'))
    bomb_fx = fx('ExplosionOnce')   # made by Instantiate, so it must remove itself
    out.append(projectile('EnemyBomb', 'projectile_bomb', 'The bomber\'s bomb: thrown by physics, bursts on the wall or the ground.',
                          [], {'type': 'CircleCollider2D', 'isTrigger': True, 'radius': 0.09},
                          body={'type': 'Rigidbody2D', 'bodyType': 'Dynamic', 'gravityScale': 1, 'mass': 0.8, 'angularDrag': 0.05},
                          speed=0.0, ttl=4.0, damage=45, hit_sound=None, miss_sound=None,
                          explosion=bomb_fx is not None, explosion_obj=bomb_fx))
    return out
