#!/usr/bin/env python3
"""Writes the area powers' pictures (flat vector SVG, 100 px per world unit)
and their sheet zone_sprites.json beside this script: the zones' looks on the battlefield (the
choice marker, the storm cloud, the frost and poison patches, their particles, the ice block on a
frozen body). The HUD's buttons use the icons of icons_sprites.json. Outline #2b2233, two-tone shading lit from the top-left."""
import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUTLINE = "#2b2233"
GOLD, GOLD_DARK, GOLD_LIGHT, GOLD_LIP = "#ffcf3f", "#e8a82a", "#ffe58a", "#b8771a"
FROST, FROST_DARK, FROST_LIGHT = "#7fe3ff", "#3fa9d6", "#d8f7ff"
POISON, POISON_DARK, POISON_LIGHT = "#8ee04a", "#4f9a2a", "#c9f59a"
BOLT, BOLT_DARK = "#fff36b", "#e8b020"
sheet = {}


def svg(name, w, h, body, pivot=(0.5, 0.5), note=""):
    text = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">\n<!-- {note} -->\n{body}</svg>\n')
    with open(os.path.join(HERE, name + ".svg"), "w") as f:
        f.write(text)
    sheet[name] = {"file": "powers/" + name + ".svg", "pivot": list(pivot), "pixelsPerUnit": 100}


def path(d, fill, stroke=None, width=3, opacity=None, cap="round"):
    extra = f' opacity="{opacity}"' if opacity is not None else ""
    s = f'<path d="{d}" fill="{fill}"{extra}'
    if stroke:
        s += (f' stroke="{stroke}" stroke-width="{width}" stroke-linejoin="round" '
              f'stroke-linecap="{cap}"')
    return s + "/>\n"


def poly(points, fill, stroke=None, width=3, opacity=None):
    d = "M" + " L".join(f"{x:.1f} {y:.1f}" for x, y in points) + " Z"
    return path(d, fill, stroke, width, opacity)


def circle(cx, cy, r, fill, stroke=None, width=3, opacity=None):
    extra = f' opacity="{opacity}"' if opacity is not None else ""
    s = f'<circle cx="{cx:.1f}" cy="{cy:.1f}" r="{r:.1f}" fill="{fill}"{extra}'
    if stroke:
        s += f' stroke="{stroke}" stroke-width="{width}"'
    return s + "/>\n"


def ellipse(cx, cy, rx, ry, fill, stroke=None, width=3, opacity=None, dash=None):
    extra = f' opacity="{opacity}"' if opacity is not None else ""
    if dash:
        extra += f' stroke-dasharray="{dash}"'
    s = f'<ellipse cx="{cx:.1f}" cy="{cy:.1f}" rx="{rx:.1f}" ry="{ry:.1f}" fill="{fill}"{extra}'
    if stroke:
        s += f' stroke="{stroke}" stroke-width="{width}" stroke-linecap="round"'
    return s + "/>\n"


def blob(cx, cy, rx, ry, bumps, depth, turn=0.0, steps=64):
    pts = []
    for i in range(steps):
        a = 2 * math.pi * i / steps
        k = 1 + depth * math.sin(bumps * a + turn)
        pts.append((cx + rx * k * math.cos(a), cy + ry * k * math.sin(a)))
    return pts


def flake(cx, cy, r, colour, width):
    s = ""
    for i in range(6):
        a = math.pi / 3 * i
        x2, y2 = cx + r * math.cos(a), cy + r * math.sin(a)
        s += path(f"M{cx:.1f} {cy:.1f} L{x2:.1f} {y2:.1f}", "none", colour, width)
        for side in (-1, 1):
            bx, by = cx + 0.6 * r * math.cos(a), cy + 0.6 * r * math.sin(a)
            ex = bx + 0.3 * r * math.cos(a + side * 0.9)
            ey = by + 0.3 * r * math.sin(a + side * 0.9)
            s += path(f"M{bx:.1f} {by:.1f} L{ex:.1f} {ey:.1f}", "none", colour, width)
    return s


# ---- the zones on the battlefield ----------------------------------------------------------------

def zone_marker():
    # A ground ring 3 units across, dashed gold, with a soft fill: "pick me".
    w, h = 320, 90
    body = ellipse(160, 45, 150, 36, "#fff3b0", None, opacity=0.28)
    body += ellipse(160, 45, 150, 36, "none", OUTLINE, 9, dash="26 16")
    body += ellipse(160, 45, 150, 36, "none", GOLD, 5, dash="26 16")
    body += ellipse(160, 45, 112, 26, "none", GOLD_LIGHT, 3, opacity=0.8, dash="10 12")
    svg("zone_marker", w, h, body, (0.5, 0.5), "a zone offered as a choice, on the ground")


def zone_pointer():
    # A fat arrow pointing down at the ring, bobbing above it.
    w, h = 90, 110
    pts = [(30, 6), (60, 6), (60, 52), (82, 52), (45, 102), (8, 52), (30, 52)]
    body = poly([(x + 3, y + 4) for x, y in pts], GOLD_LIP)
    body += poly(pts, GOLD, OUTLINE, 4)
    body += path("M36 14 L36 56", "none", GOLD_LIGHT, 5)
    svg("zone_pointer", w, h, body, (0.5, 0.0), "tap here; its tip at the pivot")


def zone_cloud():
    # A storm cloud hanging over the zone.
    w, h = 360, 150
    back = blob(180, 80, 160, 50, 7, 0.12, 0.4)
    front = blob(180, 70, 150, 44, 6, 0.14, 1.3)
    body = poly(back, "#3d3a57", OUTLINE, 3)
    body += poly(front, "#5a5780")
    body += poly(blob(150, 56, 100, 26, 5, 0.15, 2.0), "#76739e", opacity=0.9)
    body += poly(blob(120, 46, 46, 14, 4, 0.2, 0.0), "#9a97c4", opacity=0.7)
    # The underside's shadow.
    body += path("M40 96 Q180 128 320 96 Q260 118 180 120 Q100 118 40 96 Z", "#2e2b45",
                 opacity=0.8)
    svg("zone_cloud", w, h, body, (0.5, 0.5), "lightning zone: the storm cloud")


def zone_rain():
    w, h = 8, 40
    body = path("M4 2 L4 38", "none", "#bfe8ff", 3, opacity=0.85)
    svg("zone_rain", w, h, body, (0.5, 0.5), "a rain streak under the storm cloud")


def zone_frost():
    # An icy patch on the ground, with crystals standing out of it.
    w, h = 340, 120
    body = ellipse(170, 92, 158, 24, FROST_DARK, OUTLINE, 3, opacity=0.9)
    body += ellipse(164, 88, 146, 18, FROST, None, opacity=0.95)
    body += ellipse(140, 84, 90, 8, FROST_LIGHT, None, opacity=0.9)
    for x, hgt, lean in [(52, 48, -8), (96, 70, 4), (130, 40, -4), (205, 62, 6),
                         (240, 82, -6), (282, 50, 8)]:
        base = 90
        pts = [(x - 13, base), (x + lean, base - hgt), (x + 13, base)]
        body += poly(pts, FROST, OUTLINE, 3)
        body += poly([(x - 13, base), (x + lean, base - hgt), (x + lean * 0.3, base)],
                     FROST_LIGHT)
    svg("zone_frost", w, h, body, (0.5, 0.75), "frost zone: ice on the ground")


def zone_flake():
    w = h = 24
    body = flake(12, 12, 10, "#ffffff", 3)
    svg("zone_flake", w, h, body, (0.5, 0.5), "a snowflake particle")


def zone_ice_block():
    # The ice that holds a frozen body: a translucent block with a bright edge.
    w, h = 110, 140
    pts = [(16, 132), (8, 46), (30, 10), (78, 4), (102, 40), (96, 132)]
    body = poly(pts, FROST, OUTLINE, 3, opacity=0.55)
    body += poly([(16, 132), (8, 46), (30, 10), (46, 8), (34, 60), (40, 132)], FROST_LIGHT,
                 opacity=0.5)
    body += path("M26 40 L40 18", "none", "#ffffff", 5, opacity=0.9)
    body += path("M84 100 L90 70", "none", "#ffffff", 4, opacity=0.7)
    svg("zone_ice_block", w, h, body, (0.5, 0.04), "a frozen body's ice, its foot at the pivot")


def zone_poison():
    # A toxic puddle with a rim of bubbles.
    w, h = 340, 90
    body = poly(blob(170, 60, 156, 22, 9, 0.1, 0.5), POISON_DARK, OUTLINE, 3)
    body += poly(blob(166, 56, 140, 16, 7, 0.12, 1.1), POISON)
    body += ellipse(130, 52, 70, 6, POISON_LIGHT, opacity=0.9)
    for x, y, r in [(60, 50, 9), (92, 44, 6), (220, 46, 11), (262, 54, 7), (180, 60, 5),
                    (300, 52, 5)]:
        body += circle(x, y, r, POISON, OUTLINE, 2.5)
        body += circle(x - r * 0.35, y - r * 0.35, r * 0.35, POISON_LIGHT)
    svg("zone_poison", w, h, body, (0.5, 0.65), "poison zone: the toxic puddle")


def zone_mist():
    w, h = 120, 80
    body = poly(blob(60, 40, 52, 30, 5, 0.12, 0.7), POISON, None, opacity=0.55)
    body += poly(blob(52, 34, 30, 16, 4, 0.15, 0.2), POISON_LIGHT, None, opacity=0.5)
    svg("zone_mist", w, h, body, (0.5, 0.5), "a puff of poison mist")


zone_marker()
zone_pointer()
zone_cloud()
zone_rain()
zone_frost()
zone_flake()
zone_ice_block()
zone_poison()
zone_mist()

with open(os.path.join(HERE, "zone_sprites.json"), "w") as f:
    json.dump({"sprites": sheet}, f, indent=2)
    f.write("\n")
