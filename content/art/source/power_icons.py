"""The battle's HUD and hint pictures that go with the defenders (content/art/powers/icon_*):
the three area powers' and the three arrow boosts' round buttons, the boost panel and its toggle,
the character buttons' portraits, the archer slot's add and upgrade marks, the character spawn
point, and the tutorial's hand and arrows. Round buttons follow the screen interface's buttons
(content/art/ui): a gold ring over a darker lip, a coloured face, one white icon outlined dark."""
import math, os
from svglib import *
import archer_art as AA
from chars import GOLD, GOLD_S, CREAM, CREAM_S, SKIN, SKIN_S, WOOD, WOOD_S, LEATHER, STEEL, STEEL_S

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
ART = ROOT + '/art/powers'
SHEET = {}
LIP, RING, RING_L, RING_HI = '#b8771a', '#e8a82a', GOLD, '#ffe58a'
LIGHTNING, LIGHTNING_S = '#fff36b', '#e6c21a'
R = 0.43   # button radius (96 px across with the lip)


def put(name, art, title, pivot=(0.5, 0.5), bounds=None):
    if bounds:
        art.bounds = bounds
    svg = art.svg(title=title)
    open(ART + '/' + name + '.svg', 'w').write(svg)
    SHEET[name] = {'file': 'powers/' + name + '.svg', 'pivot': list(pivot), 'pixelsPerUnit': 100}


def button(face, face_l, face_hi):
    """The round button without its icon; centred on the origin, 0.96 across."""
    a = Art()
    a.outline = False
    a.bounds = (-0.48, -0.5, 0.48, 0.46)   # 96 px square, the face's centre 2 px above the middle, as the UI's
    a.ofill(circle(0, -0.04, R), LIP, 3)
    a.ofill(circle(0, 0, R), RING, 3)
    a.fill(circle(-0.016, 0.016, R * 0.91), RING_L)
    a.stroke(circle(0, 0, R * 0.895).exterior.intersection(box(-1, 0.05, -0.18, 1)), RING_HI, 3)
    a.ofill(circle(0, 0, R * 0.78), face, 3)
    a.fill(circle(-0.02, 0.02, R * 0.7), face_l)
    a.stroke(circle(0, 0, R * 0.58).exterior.intersection(box(-1, 0.08, -0.12, 1)), face_hi, 4)
    return a


def icon(a, g, color=None, w=3, shadow=None):
    """A white (or coloured) icon shape with a dark outline and a soft drop below it."""
    if shadow:
        a.fill(T(g, 0, -0.03).buffer(0.012), shadow)
    a.fill(g.buffer(0.02), OUTLINE)
    a.fill(g, color or '#ffffff')


FACES = {
    'lightning': ('#35286a', '#4a3a8f', '#6a58b8'),
    'frost': ('#1f5b8f', '#2f7bbd', '#5aa7e6'),
    'poison': ('#2f6a24', '#3f8a30', '#63b24a'),
    'double': ('#8a4a1c', '#a8602a', '#cf8444'),
    'toggle': ('#35599a', '#4a7dc7', '#6a9fe6'),
}


def bolt_shape(s=1.0):
    return poly([(0.05 * s, 0.27 * s), (-0.13 * s, -0.02 * s), (-0.01 * s, -0.02 * s), (-0.07 * s, -0.27 * s),
                 (0.14 * s, 0.06 * s), (0.02 * s, 0.06 * s), (0.1 * s, 0.27 * s)])


def flake_shape(r):
    parts = []
    for i in range(6):
        ang = math.radians(90 + 60 * i)
        ex, ey = r * math.cos(ang), r * math.sin(ang)
        parts.append(LineString([(0, 0), (ex, ey)]).buffer(r * 0.11))
        for sgn in (1, -1):
            mx, my = r * 0.58 * math.cos(ang), r * 0.58 * math.sin(ang)
            b = ang + sgn * math.radians(42)
            parts.append(LineString([(mx, my), (mx + r * 0.34 * math.cos(b), my + r * 0.34 * math.sin(b))]).buffer(r * 0.085))
    return unary_union(parts + [circle(0, 0, r * 0.16)])


def skull_drop(s=1.0):
    drop = unary_union([circle(0, -0.05 * s, 0.17 * s), poly([(-0.145 * s, 0.03 * s), (0, 0.28 * s), (0.145 * s, 0.03 * s)])])
    return drop


def arrow_shape(length=0.56, angle=35, cx=0.0, cy=0.0):
    """A bold arrow icon, pointing up and right."""
    L = length
    shaft = box(-L / 2, -0.028, L / 2 - 0.08, 0.028)
    head = poly([(L / 2 - 0.15, -0.1), (L / 2 + 0.04, 0.0), (L / 2 - 0.15, 0.1), (L / 2 - 0.11, 0.0)])
    f1 = poly([(-L / 2, 0.028), (-L / 2 + 0.13, 0.028), (-L / 2 + 0.06, 0.105), (-L / 2 - 0.05, 0.105)])
    f2 = S(f1, 1, -1)
    g = unary_union([shaft, head, f1, f2])
    return T(R_(g, angle), cx, cy)


def R_(g, deg):
    return affinity.rotate(g, deg, origin=(0, 0))


def power_buttons():
    a = button(*FACES['lightning'])
    icon(a, R_(bolt_shape(1.15), -8), LIGHTNING, shadow='#241a4d')
    a.fill(R_(bolt_shape(1.15), -8).intersection(box(-1, -1, 0.0, 1)).buffer(-0.012), '#fffbc8')
    put('icon_power_lightning', a, 'lightning power button: a bolt on a storm-violet face')
    a = button(*FACES['frost'])
    icon(a, flake_shape(0.26), '#ffffff', shadow='#174670')
    a.fill(circle(0, 0, 0.04), '#bff4ff')
    put('icon_power_frost', a, 'frost power button: a snowflake on an ice-blue face')
    a = button(*FACES['poison'])
    d = skull_drop(1.05)
    icon(a, d, AA.POISON, shadow='#1f4a18')
    # a small skull on the drop
    a.fill(unary_union([circle(0, -0.03, 0.085), box(-0.05, -0.13, 0.05, -0.06)]), '#2c5020')
    a.fill(circle(-0.035, -0.03, 0.025), AA.POISON)
    a.fill(circle(0.035, -0.03, 0.025), AA.POISON)
    for x, y, r in ((0.2, 0.16, 0.04), (0.25, 0.05, 0.025), (-0.2, 0.12, 0.03)):
        icon(a, circle(x, y, r), '#d6ffb0')
    put('icon_power_poison', a, 'poison power button: a poison drop with a skull on a green face')


def boost_buttons():
    a = button(*FACES['double'])
    icon(a, arrow_shape(0.6, 35, -0.05, 0.05), shadow='#6b3814')
    icon(a, arrow_shape(0.6, 35, 0.06, -0.07), shadow='#6b3814')
    put('icon_boost_double', a, 'double arrows boost button: two arrows side by side')
    a = button(*FACES['poison'])
    icon(a, arrow_shape(0.64, 35, -0.01, 0.0), shadow='#1f4a18')
    tip = (0.64 / 2 * math.cos(math.radians(35)), 0.64 / 2 * math.sin(math.radians(35)))
    icon(a, circle(tip[0] - 0.02, tip[1] - 0.01, 0.075), AA.POISON)
    icon(a, unary_union([circle(tip[0] - 0.02, tip[1] - 0.17, 0.04), poly([(tip[0] - 0.055, tip[1] - 0.16), (tip[0] - 0.02, tip[1] - 0.09), (tip[0] + 0.015, tip[1] - 0.16)])]),
         AA.POISON)
    put('icon_boost_poison', a, 'poison arrows boost button: an arrow with a dripping green head')
    a = button(*FACES['frost'])
    icon(a, arrow_shape(0.64, 35, -0.01, 0.0), shadow='#174670')
    icon(a, T(flake_shape(0.12), tip[0] - 0.03, tip[1] - 0.02), AA.FROST)
    put('icon_boost_freeze', a, 'freeze arrows boost button: an arrow with an ice crystal at its head')
    # the panel's toggle: a quiver of arrows
    a = button(*FACES['toggle'])
    q = R_(rounded(box(-0.085, -0.2, 0.085, 0.13), 0.04), -18)
    for i, dx in enumerate((-0.06, 0.0, 0.06)):
        shaft = R_(box(dx - 0.012, 0.1, dx + 0.012, 0.27), -18)
        icon(a, shaft, '#ffffff')
        icon(a, R_(T(ellipse(dx, 0.27, 0.03, 0.05), 0, 0), -18), GOLD if i == 1 else '#ffffff')
    icon(a, q, WOOD, shadow='#223a78')
    a.fill(q.intersection(R_(box(-1, 0.06, 1, 0.13), -18)).buffer(-0.005), LEATHER)
    put('icon_boost_toggle', a, 'boost panel toggle button: a quiver full of arrows')
    # the shade laid over a button while it cools down (fill amount shows the progress)
    a = Art()
    a.outline = False
    a.fill(circle(0, 0, R * 0.78), '#1a1420', opacity=0.6)
    put('icon_button_shade', a, 'cool-down shade over a round button face (same centre and size as the buttons)',
        bounds=(-0.48, -0.48, 0.48, 0.48))


def boost_panel():
    """The sliding panel behind the three boost buttons: 1.3 wide, 3.7 tall, wood with a gold trim."""
    a = Art()
    a.outline = False
    w, h = 0.62, 1.82
    outer = rounded(box(-w, -h, w, h), 0.22)
    a.ofill(T(outer, 0, -0.04), '#5a3518', 3)
    a.ofill(outer, WOOD, 3)
    a.fill(shade(outer, 0.05, 0.05).intersection(outer), WOOD_S)
    for y in (-1.2, -0.4, 0.4, 1.2):   # planks
        a.stroke(LineString([(-w + 0.05, y), (w - 0.05, y)]), WOOD_S, 2)
    trim = rounded(box(-w + 0.07, -h + 0.07, w - 0.07, h - 0.07), 0.16)
    a.stroke(trim.exterior, GOLD, 5)
    a.stroke(trim.exterior, OUTLINE, 1.5)
    inner = rounded(box(-w + 0.13, -h + 0.13, w - 0.13, h - 0.13), 0.12)
    a.ofill(inner, CREAM, 2.5)
    a.fill(light(inner, 0.03).intersection(inner), '#fbf6ea')
    a.fill(shade(inner, 0.03).intersection(inner), CREAM_S)
    for x, y in ((-w + 0.07, h - 0.07), (w - 0.07, h - 0.07), (-w + 0.07, -h + 0.07), (w - 0.07, -h + 0.07)):
        a.ofill(circle(x, y, 0.045), GOLD, 1.5, shade_color=GOLD_S, sdx=0.012)
    put('icon_boost_panel', a, 'boost panel: wood and parchment with a gold trim, 1.3 x 3.7; three buttons fit at y = 1.15, 0, -1.15')


def portrait(look, face, title, name):
    a = button(*face)
    hd = AA.head(look)
    g = []
    for kind, geom, color, wd, op, sil in hd.items:
        geom = T(S(geom, 2.1, 2.1), -0.1, -0.34)
        hd_item = (kind, geom, color, wd * 1.6 if kind == 'stroke' else wd, op, sil)
        g.append(hd_item)
    clip = circle(0, 0, R * 0.76)
    sil = unary_union([it[1] for it in g if it[0] == 'fill' and it[5]])
    a.fill(sil.buffer(0.02).intersection(clip), OUTLINE)
    for kind, geom, color, wd, op, s in g:
        geom = geom.intersection(clip) if kind == 'fill' else geom.intersection(clip)
        if kind == 'fill':
            a.fill(geom, color, op)
        else:
            a.stroke(geom, color, wd, op)
    a.stroke(circle(0, 0, R * 0.78).exterior, OUTLINE, 3)
    put(name, a, title)


def portraits():
    portrait(AA.LOOKS['poison'], FACES['poison'], 'character button portrait: the poison archer', 'icon_char_poison')
    portrait(AA.LOOKS['frost'], FACES['frost'], 'character button portrait: the frost archer', 'icon_char_frost')
    a = Art()
    a.outline = False
    shackle = circle(0, 0.07, 0.13).difference(circle(0, 0.07, 0.075)).intersection(box(-1, 0.03, 1, 1))
    legs = unary_union([box(-0.13, -0.01, -0.075, 0.07), box(0.075, -0.01, 0.13, 0.07)])
    a.ofill(shackle.union(legs), STEEL, 3, shade_color=STEEL_S, sdx=0.02)
    body = rounded(box(-0.19, -0.25, 0.19, 0.04), 0.04)
    a.ofill(body, GOLD, 3, shade_color=GOLD_S, sdx=0.03)
    a.fill(unary_union([circle(0, -0.08, 0.04), box(-0.016, -0.18, 0.016, -0.08)]), OUTLINE)
    put('icon_lock', a, 'lock over a button that cannot be used yet, pivot at its centre', bounds=(-0.24, -0.3, 0.24, 0.3))


def slot_marks():
    """World-space marks over the archer slot (0.7 across): add an archer, upgrade it."""
    for name, face, what in (('icon_slot_add', ('#3f8a30', '#4fa63c', '#7fd066'), 'add an archer: a plus'),
                             ('icon_slot_upgrade', ('#c0392b', '#e0443e', '#ff8a7a'), 'upgrade the archer: two chevrons up')):
        a = Art()
        a.outline = False
        r = 0.32
        a.ofill(circle(0, -0.03, r), LIP, 3)
        a.ofill(circle(0, 0, r), GOLD, 3)
        a.ofill(circle(0, 0, r * 0.8), face[0], 2.5)
        a.fill(circle(-0.015, 0.015, r * 0.72), face[1])
        a.stroke(circle(0, 0, r * 0.6).exterior.intersection(box(-1, 0.06, -0.1, 1)), face[2], 3)
        if name == 'icon_slot_add':
            g = unary_union([box(-0.035, -0.15, 0.035, 0.15), box(-0.15, -0.035, 0.15, 0.035)])
        else:
            ch = lambda y: LineString([(-0.12, y - 0.06), (0, y + 0.05), (0.12, y - 0.06)]).buffer(0.038, cap_style=2, join_style=2)  # noqa: E731
            g = unary_union([ch(0.06), ch(-0.07)])
        icon(a, g, shadow=face[0])
        # a little tail pointing down at the slot
        put(name, a, 'archer slot mark, ' + what + '; pivot at its centre', bounds=(-0.36, -0.38, 0.36, 0.36))


def spawn_point():
    """Where a character can stand on the wall: a glowing ring on the walkway and a bobbing arrow."""
    a = Art()
    a.outline = False
    ring = ellipse(0, 0, 0.3, 0.09).difference(ellipse(0, 0, 0.22, 0.055))
    a.fill(ellipse(0, 0, 0.3, 0.09), '#fff36b', opacity=0.35)
    a.ofill(ring, GOLD, 2.5)
    down = poly([(-0.11, 0.42), (0.11, 0.42), (0.11, 0.3), (0.2, 0.3), (0, 0.12), (-0.2, 0.3), (-0.11, 0.3)])
    icon(a, soft(down, 0.015), '#ffffff', shadow=None)
    a.fill(down.intersection(box(-1, -1, 0.0, 1)).buffer(-0.02), '#fff9d0')
    put('icon_spawn_point', a, 'character spawn point: a gold ring on the walkway with an arrow down; pivot at the ring (the feet)',
        pivot=(0.5, 0.19), bounds=(-0.34, -0.12, 0.34, 0.5))


def hints():
    # a pointing hand (index finger up and to the left), for "drag the view" and "tap here"
    a = Art()
    a.outline = True
    palm = soft(poly([(-0.12, -0.2), (0.16, -0.2), (0.2, 0.04), (0.14, 0.12), (-0.12, 0.12), (-0.18, -0.02)]), 0.05)
    finger = capsule((-0.06, 0.08), (-0.06, 0.42), 0.055)
    knuckles = [capsule((x, 0.06), (x, 0.17), 0.05) for x in (0.03, 0.1, 0.165)]
    thumb = capsule((-0.14, -0.04), (-0.24, 0.08), 0.05)
    cuff = rounded(box(-0.14, -0.38, 0.19, -0.18), 0.03)
    hand = unary_union([palm, finger, thumb] + knuckles)
    a.ofill(cuff, '#35599a', 3, shade_color='#264c8a', sdx=0.03)
    a.ofill(hand, '#ffffff', 3, shade_color='#d9dde8', sdx=0.03)
    for k in knuckles:
        a.stroke(k.intersection(box(-1, 0.12, 1, 1)).boundary.intersection(box(-1, 0.13, 1, 1)), OUTLINE, 2)
    a.fill(ellipse(-0.06, 0.4, 0.03, 0.02), '#f6d6d0')
    put('icon_hint_hand', a, 'tutorial hand pointing up; pivot at the fingertip', pivot=(0.0, 0.0))
    # pivot at the fingertip: recompute from the frame
    minx, miny, maxx, maxy, w, h = a._frame
    SHEET['icon_hint_hand']['pivot'] = [round((-0.06 - minx) / (maxx - minx), 4), round((0.47 - miny) / (maxy - miny), 4)]
    # a double-headed arrow for the swipe
    a = Art()
    a.outline = False
    g = unary_union([box(-0.42, -0.05, 0.42, 0.05), poly([(-0.6, 0), (-0.38, 0.17), (-0.38, -0.17)]), poly([(0.6, 0), (0.38, 0.17), (0.38, -0.17)])])
    g = soft(g, 0.015)
    a.fill(T(g, 0, -0.035), OUTLINE, opacity=0.45)
    a.ofill(g, '#ffffff', 3)
    a.fill(g.intersection(box(-1, 0.0, 1, 1)).buffer(-0.02), '#fff9d0')
    put('icon_hint_swipe', a, 'tutorial swipe arrow, both ways; pivot at its centre')
    # a curved arrow pointing down and right (at a button or at the slot)
    a = Art()
    a.outline = False
    pts = bez((-0.35, 0.3), (-0.05, 0.42), (0.25, 0.25), (0.3, -0.08))
    body = LineString(pts).buffer(0.06, cap_style=1)
    head = poly([(0.16, -0.06), (0.44, -0.04), (0.3, -0.3)])
    g = unary_union([body, head])
    a.fill(T(g, 0, -0.035), OUTLINE, opacity=0.45)
    a.ofill(g, GOLD, 3, shade_color=GOLD_S, sdx=0.025)
    put('icon_hint_arrow', a, 'tutorial arrow curving down to the right; pivot at its centre')
    # a straight arrow pointing down (turn it to point elsewhere)
    a = Art()
    a.outline = False
    g = soft(poly([(-0.09, 0.35), (0.09, 0.35), (0.09, 0.0), (0.22, 0.0), (0, -0.3), (-0.22, 0.0), (-0.09, 0.0)]), 0.02)
    a.fill(T(g, 0.0, -0.035), OUTLINE, opacity=0.45)
    a.ofill(g, GOLD, 3, shade_color=GOLD_S, sdx=0.025)
    put('icon_hint_arrow_down', a, 'tutorial arrow pointing down; pivot at its tip', pivot=(0.5, 0.0))
    minx, miny, maxx, maxy, w, h = a._frame
    SHEET['icon_hint_arrow_down']['pivot'] = [round((0 - minx) / (maxx - minx), 4), round((-0.3 - miny) / (maxy - miny), 4)]


def main():
    from make_art import dump
    os.makedirs(ART, exist_ok=True)
    for f in os.listdir(ART):
        if f.startswith('icon_') and f.endswith('.svg'):
            os.remove(os.path.join(ART, f))
    power_buttons()
    boost_buttons()
    boost_panel()
    portraits()
    slot_marks()
    spawn_point()
    hints()
    open(ART + '/icons_sprites.json', 'w').write(
        '// The battle\'s power, boost, character, slot and hint icons (written by content/art/source/power_icons.py)\n'
        + dump({'sprites': SHEET}))


if __name__ == '__main__':
    import sys
    sys.dont_write_bytecode = True
    main()
