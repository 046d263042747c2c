"""Sound recipes of the enemy roster (content/audio/enemy_*.json). Each kind has a voice pitch:
small kinds squeak higher, the brute and the warchief rumble low. Hits are a noise slap over a
grunt, deaths a falling groan and a body thump, attacks a whoosh and an impact."""
import json

VOICE = {'grunt': 190, 'runner': 260, 'brute': 95, 'thrower': 210, 'bomber': 170, 'burrower': 230,
         'paratrooper': 200, 'shaman': 150, 'boss': 70}


def note(wave, f, dur, vol, start=0.0, end=None, a=0.002, d=None, s=0.0, r=0.05, **kw):
    n = {'start': round(start, 3), 'wave': wave, 'frequency': round(f, 1), 'duration': round(dur, 3),
         'attack': a, 'decay': round(d if d is not None else dur, 3), 'sustain': s, 'release': r, 'volume': vol}
    if end:
        n['endFrequency'] = round(end, 1)
    n.update(kw)
    return n


def hit(f0):
    return ('A blow lands: a noise slap over a short grunt.',
            [note('noise', 4500, 0.07, 0.5, end=400, lowpass=5000),
             note('saw', f0 * 1.3, 0.13, 0.32, start=0.01, end=f0 * 0.8, a=0.005, d=0.06, s=0.5, r=0.06, lowpass=1400)])


def die(f0):
    return ('Death: a falling groan, then the body hits the ground.',
            [note('saw', f0 * 1.2, 0.4, 0.34, end=f0 * 0.45, a=0.01, d=0.2, s=0.6, r=0.15, lowpass=1100, vibratoDepth=0.6, vibratoRate=9),
             note('sine', 130, 0.16, 0.6, start=0.42, end=45, r=0.06),
             note('noise', 1500, 0.06, 0.25, start=0.42, end=300, lowpass=900)])


def melee(f0, kind):
    if kind == 'runner':
        return ('A quick dagger slash: a high hiss and a snick.',
                [note('noise', 7000, 0.06, 0.4, end=2500, highpass=2500),
                 note('square', 1800, 0.03, 0.12, start=0.03, end=1200, duty=0.3)])
    if kind == 'brute':
        return ('A mace on stone: a heavy thud with an iron clank.',
                [note('sine', 110, 0.2, 0.85, end=38), note('square', 520, 0.09, 0.18, end=470, lowpass=2500, duty=0.25),
                 note('noise', 1800, 0.08, 0.4, end=300, lowpass=1000)])
    if kind == 'boss':
        return ('The warchief\'s cleaver: a crushing boom with a ring of steel.',
                [note('sine', 90, 0.35, 0.9, end=30), note('noise', 2400, 0.3, 0.55, end=120, lowpass=1500),
                 note('triangle', 880, 0.3, 0.12, start=0.02, end=860, r=0.2)])
    if kind == 'burrower':
        return ('A pick strikes: a dull thud with a bright clink.',
                [note('sine', 150, 0.12, 0.7, end=55), note('triangle', 2100, 0.08, 0.2, end=2000, r=0.08)])
    if kind == 'paratrooper':
        return ('A sabre cut: a swish and a thud.',
                [note('noise', 6000, 0.07, 0.35, end=2000, highpass=1800), note('sine', 140, 0.12, 0.6, start=0.04, end=50)])
    return ('A club against the wall: a low thud and a dull knock.',
            [note('sine', 140, 0.15, 0.8, end=45), note('noise', 2000, 0.05, 0.35, end=400, lowpass=900),
             note('triangle', 95, 0.08, 0.3, end=70)])


RECIPES = {
    'thrower_attack': ('A javelin leaves the hand: a grunt of effort and a long whoosh.',
                       [note('saw', 240, 0.08, 0.25, end=180, lowpass=1300),
                        note('noise', 900, 0.3, 0.35, start=0.04, end=3500, a=0.05, d=0.25, highpass=700, lowpass=5000)]),
    'spear_hit': ('A spear thunks into wood and stone.',
                  [note('noise', 3000, 0.05, 0.45, end=500, lowpass=3500), note('triangle', 320, 0.12, 0.35, end=180),
                   note('square', 90, 0.08, 0.2, end=60, lowpass=900)]),
    'bomber_attack': ('A bomb is lobbed: an effortful huff and a fizzing fuse.',
                      [note('saw', 200, 0.09, 0.25, end=150, lowpass=1200),
                       note('noise', 9000, 0.4, 0.18, start=0.05, a=0.01, d=0.1, s=0.7, r=0.1, highpass=4000)]),
    'burrower_dig': ('Digging up: a rumble of earth with pebbles tumbling.',
                     [note('noise', 500, 0.9, 0.5, end=250, a=0.1, d=0.5, s=0.5, r=0.2, lowpass=450)]
                     + [note('triangle', 900 + 230 * i, 0.03, 0.15, start=0.15 + 0.13 * i, end=700 + 200 * i) for i in range(6)]),
    'shaman_attack': ('A curse is cast: a rising, wobbling wail.',
                      [note('sine', 300, 0.35, 0.3, end=900, a=0.03, d=0.2, s=0.6, r=0.1, vibratoDepth=2, vibratoRate=12),
                       note('square', 150, 0.3, 0.1, end=450, a=0.03, lowpass=900, duty=0.3)]),
    'curse_hit': ('A curse splashes: a sour bubbling fizz.',
                  [note('noise', 3000, 0.15, 0.3, end=800, lowpass=3000)]
                  + [note('sine', 400 + 150 * i, 0.03, 0.25, start=0.03 + 0.05 * i, end=900 + 150 * i) for i in range(4)]),
}


def write(folder):
    out = dict(RECIPES)
    for kind, f0 in VOICE.items():
        out[kind + '_hit'] = hit(f0)
        out[kind + '_die'] = die(f0)
        if kind not in ('thrower', 'bomber', 'shaman'):
            out[kind + '_attack'] = melee(f0, kind)
    out['boss_die'] = ('The warchief falls: a long roar sinking into a heavy crash.',
                       [note('saw', 120, 0.9, 0.4, end=40, a=0.03, d=0.4, s=0.7, r=0.2, lowpass=900, vibratoDepth=0.8, vibratoRate=7),
                        note('sine', 90, 0.4, 0.8, start=0.85, end=28, r=0.1),
                        note('noise', 1800, 0.5, 0.5, start=0.85, end=100, lowpass=1200, r=0.2)])
    for name, (what, notes) in sorted(out.items()):
        body = ',\n'.join('    ' + json.dumps(n) for n in notes)
        open('%s/enemy_%s.json' % (folder, name), 'w').write('// %s\n{\n  "notes": [\n%s\n  ]\n}\n' % (what, body))
