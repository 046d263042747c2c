"""Writes Parapet's battlefield art, sprite sheet description, clips, controllers, prefabs
and terrain outline into content/."""
import json, os, sys
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(__file__))
from svglib import *
import chars

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
ART = ROOT + '/art'
SPRITES = {}


def put(name, art, pivot_pt=None, pivot=None, flash=False, title=None):
    """Writes one sprite (and its white hit-flash twin when asked)."""
    svg = art.svg(title=title)
    if pivot is None:
        pivot = art.pivot_of(*pivot_pt)
    rel = name + '.svg'
    open(ART + '/' + rel, 'w').write(svg)
    SPRITES[name] = {'file': rel, 'pivot': pivot, 'pixelsPerUnit': 100}
    if flash:
        svgf = art.svg(flash=True, title=(title or name) + ', hit flash')
        relf = name + '_flash.svg'
        open(ART + '/' + relf, 'w').write(svgf)
        SPRITES[name + '_flash'] = {'file': relf, 'pivot': pivot, 'pixelsPerUnit': 100}


def characters():
    put('archer_body', chars.archer_body(), (0, 0), flash=True, title='archer: body, pivot at the feet')
    put('archer_head', chars.archer_head(), (0, 0), flash=True, title='archer: hooded head, pivot at the neck')
    put('archer_head_hurt', chars.archer_head('hurt'), (0, 0), title='archer: head wincing')
    put('archer_arm_back', chars.archer_arm_back(), (0, 0), flash=True, title='archer: bow arm, pivot at the shoulder')
    for st in ('rest', 'half', 'drawn'):
        nm = 'archer_bow' if st == 'rest' else 'archer_bow_' + st
        put(nm, chars.archer_bow(st), (0, 0), flash=(st == 'rest'), title='archer: bow (%s), pivot at the grip' % st)
    for st in ('rest', 'half', 'drawn', 'release'):
        nm = 'archer_arm_front' if st == 'rest' else 'archer_arm_front_' + st
        put(nm, chars.archer_arm_front(st), (0, 0), flash=(st == 'rest'), title='archer: drawing arm (%s), pivot at the shoulder' % st)
    put('archer_arrow_nocked', chars.arrow_art(0.5), (0, 0), flash=True, title='archer: arrow on the string, pivot at the nock')
    put('enemy_body', chars.enemy_body(), (0, 0), flash=True, title='melee enemy: body, pivot at the hips')
    put('enemy_head', chars.enemy_head(), (0, 0), flash=True, title='melee enemy: helmeted head, pivot at the neck')
    put('enemy_head_dead', chars.enemy_head('dead'), (0, 0), title='melee enemy: head, knocked out')
    put('enemy_arm_weapon', chars.enemy_arm_front(), (0, 0), flash=True, title='melee enemy: axe arm, pivot at the shoulder')
    put('enemy_arm_back', chars.enemy_arm_back(), (0, 0), flash=True, title='melee enemy: other arm, pivot at the shoulder')
    put('enemy_leg_front', chars.enemy_leg(False), (0, 0), flash=True, title='melee enemy: near leg, pivot at the hip')
    put('enemy_leg_back', chars.enemy_leg(True), (0, 0), flash=True, title='melee enemy: far leg, pivot at the hip')
    arrow = chars.arrow_art(0.6)
    arrow.svg()
    put('arrow', arrow, (0.3, 0.0), title='arrow, 0.6 long, pointing right, pivot at its middle')


def prefabs():
    import rigs
    notes = {
        'Archer': '// The archer rig. Origin at the feet; Body/Aim turns both arms and the bow together at the shoulder (clips never key it).',
        'EnemyMelee': '// The melee enemy rig, facing left. Origin at the feet; Body sits at the hips.',
        'Arrow': '// The arrow: 0.6 long, pointing right, pivot at its middle.',
    }
    for name, fn in (('Archer', rigs.archer), ('EnemyMelee', rigs.enemy), ('Arrow', rigs.arrow)):
        open(ROOT + '/prefabs/%s.json' % name, 'w').write(notes[name] + '\n' + dump(fn()))


def environment():
    import env
    put('bg_sky', env.sky(), pivot=[0.5, 0.5], title='sky layer, 27 x 8.4 units, tiles horizontally')
    for name, fn, (yb, yt), what in (('bg_far', env.far_hills, env.FAR_Y, 'far hills'),
                                     ('bg_mid', env.mid_hills, env.MID_Y, 'middle hills'),
                                     ('bg_near', env.near_bank, env.NEAR_Y, 'near bank')):
        put(name, fn(), pivot=[0.5, 0.0], title='%s layer, 27 units wide, bottom at y = %g, tiles horizontally' % (what, yb))
    items = env.ground_full()
    for name, x0 in env.GROUND_PIECES:
        lo, hi = x0 - env.GROUND_OVERLAP, x0 + env.GROUND_STEP + env.GROUND_OVERLAP
        put(name, env.ground_piece(items, lo, hi), pivot=[round(env.GROUND_OVERLAP / (hi - lo), 5), 0.0],
            title='ground from x = %g to %g; place it at (%g, %g)' % (x0, x0 + env.GROUND_STEP, x0, env.GROUND_BOT))
    put('fx_hit_spark', env.hit_spark(), (0, 0), title='hit spark, pivot at its centre')
    put('fx_dust_puff', env.dust_puff(), (0, 0), title='dust puff, pivot at the bottom centre')
    put('fx_shadow', env.contact_shadow(), (0, 0), title='soft contact shadow under a figure, pivot at its centre')
    pts = env.terrain_points()
    txt = '{"ground": [' + ', '.join('[%g, %g]' % p for p in pts) + ']}\n'
    open(ART + '/terrain.json', 'w').write(txt)


def walls():
    import wall
    what = ['clean', 'cracked', 'broken, burning', 'ruined']
    for st in range(4):
        put('wall_%d' % st, wall.wall(st), (0, 0),
            title='wall, stage %d (%s); pivot on the ground at its centre, walkway %g above it' % (st, what[st], wall.WALK))


def dump(o):
    """JSON, indented, with small arrays (keys, vectors) kept on one line."""
    def flat(v):
        return not isinstance(v, (dict, list)) or (isinstance(v, list) and all(not isinstance(x, (dict, list)) for x in v))

    def enc(v, ind):
        pad = '  ' * ind
        if isinstance(v, dict):
            if not v:
                return '{}'
            items = ['%s  %s: %s' % (pad, json.dumps(k), enc(x, ind + 1)) for k, x in v.items()]
            return '{\n' + ',\n'.join(items) + '\n' + pad + '}'
        if isinstance(v, list):
            if all(flat(x) for x in v) and len(json.dumps(v)) < 100:
                return json.dumps(v, separators=(', ', ': '))
            if not v:
                return '[]'
            return '[\n' + ',\n'.join(pad + '  ' + enc(x, ind + 1) for x in v) + '\n' + pad + ']'
        return json.dumps(v)
    return enc(o, 0) + '\n'


def animations():
    import anim
    os.makedirs(ROOT + '/anim', exist_ok=True)
    for c in anim.clips():
        open(ROOT + '/anim/%s.clip.json' % c.name, 'w').write(dump(c.json()))
    open(ROOT + '/anim/archer.controller.json', 'w').write(dump(anim.archer_controller()))
    open(ROOT + '/anim/archer_demo.controller.json', 'w').write(dump(anim.archer_controller('ShootLoop')))
    open(ROOT + '/anim/enemy_melee.controller.json', 'w').write(dump(anim.enemy_controller()))


def main():
    characters()
    animations()
    environment()
    walls()
    prefabs()
    # Other art shares the sheet: keep its entries, replace ours.
    ours = ('archer_', 'enemy_', 'bg_', 'ground_', 'wall_', 'fx_', 'arrow')
    sheet = {}
    try:
        sheet = json.load(open(ART + '/sprites.json')).get('sprites', {})
    except (OSError, ValueError):
        pass
    merged = {k: v for k, v in sheet.items() if not k.startswith(ours)}
    merged.update(SPRITES)
    open(ART + '/sprites.json', 'w').write(dump({'sprites': merged}))
    import enemies   # the enemy roster keeps its own sheet, clips and prefabs
    enemies.main()
    import archers   # the defenders and the battle's icons keep their own sheets, clips and prefabs
    archers.main()


if __name__ == '__main__':
    main()
