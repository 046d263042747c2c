#!/usr/bin/env python3
"""Writes the battle effects' pictures (flat vector SVG, 100 px per world unit) and their sheet
fx_sprites.json beside this script. Particles are small, so outlines are thin (1.5 px) or left
out where a shape reads by its colour alone (flashes, rings, smoke)."""
import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUTLINE = "#2b2233"
sheet = {}


def svg(name, w, h, body, pivot=(0.5, 0.5), note=""):
    text = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">\n<!-- {note} -->\n{body}</svg>\n')
    with open(os.path.join(HERE, name + ".svg"), "w") as f:
        f.write(text)
    sheet[name] = {"file": "fx/" + name + ".svg", "pivot": list(pivot), "pixelsPerUnit": 100}


def poly(points, fill, stroke=None, width=1.5, opacity=None):
    d = "M" + " ".join(f"{x:.1f} {y:.1f}" for x, y in points) + "Z"
    extra = f' opacity="{opacity}"' if opacity is not None else ""
    s = f'<path d="{d}" fill="{fill}"{extra}/>\n'
    if stroke:
        s += (f'<path d="{d}" fill="none" stroke="{stroke}" stroke-width="{width}" '
              f'stroke-linejoin="round"/>\n')
    return s


def circle(cx, cy, r, fill, stroke=None, width=1.5, opacity=None):
    extra = f' opacity="{opacity}"' if opacity is not None else ""
    s = f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{fill}"{extra}/>\n'
    if stroke:
        s += f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="none" stroke="{stroke}" stroke-width="{width}"/>\n'
    return s


def star(cx, cy, outer, inner, points, turn=0.0):
    out = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = turn + math.pi * i / points
        out.append((cx + r * math.sin(a), cy - r * math.cos(a)))
    return out


def blob(cx, cy, r, bumps, depth, turn=0.0, steps=48):
    out = []
    for i in range(steps):
        a = 2 * math.pi * i / steps
        rr = r * (1 + depth * math.cos(bumps * a + turn))
        out.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return out


# Hit spark: a four-point star, white core on gold.
svg("fx_spark", 24, 24,
    poly(star(12, 12, 11, 3.2, 4), "#ffcf3f", OUTLINE, 1.2)
    + poly(star(12, 12, 7, 2, 4), "#fff36b") + circle(12, 12, 2.4, "#ffffff"),
    note="hit spark, pivot at its centre")

# A soft white flash: stacked translucent discs (the rasterizer has no radial gradients).
svg("fx_flash", 80, 80,
    circle(40, 40, 38, "#ffffff", opacity=0.25) + circle(40, 40, 28, "#ffffff", opacity=0.35)
    + circle(40, 40, 18, "#ffffff", opacity=0.6) + circle(40, 40, 9, "#ffffff"),
    note="flash, pivot at its centre; tint it")

# Blood: a drop and a splat, two tones of the damage red.
svg("fx_drop", 14, 14,
    circle(7, 7, 5.5, "#b02a2a", OUTLINE, 1.2) + circle(6, 6, 3.6, "#e0443e")
    + circle(5, 5, 1.2, "#ff8a80"),
    note="blood drop, pivot at its centre")
svg("fx_splat", 60, 36,
    poly([(x, 18 + (y - 18) * 0.55) for x, y in blob(30, 18, 22, 7, 0.18)], "#b02a2a", OUTLINE, 1.5)
    + poly([(x, 17 + (y - 17) * 0.5) for x, y in blob(28, 17, 15, 5, 0.15, 1.0)], "#e0443e")
    + circle(52, 12, 3, "#b02a2a", OUTLINE, 1.2) + circle(8, 25, 2.5, "#b02a2a", OUTLINE, 1.2),
    note="blood splat on the ground, pivot at its centre")

# Dust and the death puff: a round cloud, light face top-left, darker side bottom-right.
svg("fx_puff", 44, 44,
    poly(blob(22, 22, 18, 6, 0.08), "#b8ab98", OUTLINE, 1.5)
    + poly(blob(19, 19, 13, 5, 0.08, 0.7), "#e8e0d2") + circle(15, 14, 4, "#fbf7ef"),
    note="dust puff, pivot at its centre; tint it")

# Explosion: fire, smoke, a shock ring and bits of earth.
svg("fx_flame", 44, 44,
    poly(blob(22, 22, 18, 7, 0.14), "#e0443e", OUTLINE, 1.5)
    + poly(blob(21, 21, 13, 6, 0.12, 0.5), "#ff9a2f") + poly(blob(20, 20, 7, 5, 0.1), "#fff36b"),
    note="fireball, pivot at its centre")
svg("fx_smoke", 48, 48,
    poly(blob(24, 24, 20, 6, 0.1), "#4a4350") + poly(blob(21, 21, 14, 5, 0.1, 0.6), "#6b6470")
    + circle(17, 16, 4, "#857d8a"),
    note="smoke puff, pivot at its centre")
svg("fx_ring", 100, 100,
    circle(50, 50, 44, "none", "#ffffff", 8) + circle(50, 50, 44, "none", "#fff36b", 3),
    note="shock ring, pivot at its centre")
svg("fx_debris", 16, 14,
    poly([(2, 9), (5, 2), (12, 1), (15, 7), (11, 13), (4, 13)], "#7a4a22", OUTLINE, 1.2)
    + poly([(4, 8), (6, 3), (11, 3), (12, 6)], "#a0652f"),
    note="a bit of earth, pivot at its centre")

# Frost: an ice shard and a glint.
svg("fx_shard", 18, 28,
    poly([(9, 1), (17, 10), (11, 27), (2, 12)], "#3fa9d6", OUTLINE, 1.2)
    + poly([(9, 2), (10, 25), (3, 12)], "#7fe3ff") + poly([(8, 5), (9, 14), (5, 12)], "#e6fbff"),
    note="ice shard, pivot at its centre")

# Poison: a bubble with a highlight.
svg("fx_bubble", 22, 22,
    circle(11, 11, 9, "#5fa82c", OUTLINE, 1.2) + circle(11, 11, 6.5, "#8ee04a")
    + circle(8, 8, 2.4, "#e4ffc8"),
    note="poison bubble, pivot at its centre")

# Lightning: two bolts from the sky down to a point (pivot at the strike point, bottom centre).
def bolt(points):
    # Drawn on a 60-wide grid, widened 1.6 times about its middle onto an 80-wide picture.
    wide = [(40 + (x - 30) * 1.6, y) for x, y in points]
    return poly(wide, "#fff36b", OUTLINE, 2.5) + poly(
        [(x + (40 - x) * 0.45, y) for x, y in wide], "#ffffff")


svg("fx_bolt", 80, 240,
    bolt([(34, 0), (18, 70), (32, 74), (14, 150), (30, 152), (28, 240), (44, 138), (30, 136),
          (46, 66), (32, 62), (48, 0)]),
    pivot=(0.46, 0.0), note="lightning bolt, pivot at the strike point")
svg("fx_bolt2", 80, 240,
    bolt([(26, 0), (40, 60), (24, 64), (44, 130), (26, 134), (32, 240), (16, 140), (34, 138),
          (12, 70), (30, 66), (12, 0)]),
    pivot=(0.54, 0.0), note="lightning bolt, the other way, pivot at the strike point")

with open(os.path.join(HERE, "fx_sprites.json"), "w") as f:
    json.dump({"sprites": sheet}, f, indent=2)
    f.write("\n")
