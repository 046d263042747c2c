#!/usr/bin/env python3
"""Writes the arrows' pictures (flat vector SVG, 100 px per world unit) and their sheet
arrows_sprites.json beside this script: one arrow per effect (plain, poison, frost), each with a
bloodied twin shown after it hurt something, and the small sprites of their trails.

An arrow is 0.6 units long, points right and has its pivot at its middle; its tip is 0.3 units
right of the pivot (the prefab's "head" child sits there)."""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUTLINE = "#2b2233"
sheet = {}

W, H = 66, 17  # 0.66 x 0.17 units; the shaft runs from x 3 to the tip at x 63, centre y 8.4


def svg(name, w, h, body, pivot=(0.5, 0.5), note=""):
    text = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">\n<!-- {note} -->\n{body}</svg>\n')
    with open(os.path.join(HERE, name + ".svg"), "w") as f:
        f.write(text)
    sheet[name] = {"file": "arrows/" + name + ".svg", "pivot": list(pivot), "pixelsPerUnit": 100}


def path(points, fill, opacity=None):
    d = "M" + " ".join(f"{x:.1f} {y:.1f}" for x, y in points) + "Z"
    extra = f' opacity="{opacity}"' if opacity is not None else ""
    return f'<path d="{d}" fill="{fill}"{extra}/>\n'


def outline(points, width=1.5):
    d = "M" + " ".join(f"{x:.1f} {y:.1f}" for x, y in points) + "Z"
    return (f'<path d="{d}" fill="none" stroke="{OUTLINE}" stroke-width="{width}" '
            f'stroke-linejoin="round"/>\n')


def circle(cx, cy, r, fill, opacity=None, stroke=None, width=1.2):
    extra = f' opacity="{opacity}"' if opacity is not None else ""
    s = f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{fill}"{extra}/>\n'
    if stroke:
        s += (f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="none" stroke="{stroke}" '
              f'stroke-width="{width}"/>\n')
    return s


# The three looks: shaft and fletching colours, the head's light and dark faces, its shape.
LOOKS = {
    "plain": {"shaft": ("#d9b27c", "#b98b55"), "vane": "#f4ecd8", "band": "#3566b0",
              "head": ("#c9d1d9", "#8e99a4"), "shape": "broad"},
    "poison": {"shaft": ("#b9a070", "#8f7a4f"), "vane": "#d9f5b8", "band": "#4f8a3c",
               "head": ("#8ee04a", "#4f8a3c"), "shape": "barbed"},
    "frost": {"shaft": ("#d5dde6", "#9fb0c2"), "vane": "#e6f7ff", "band": "#3f8fd1",
              "head": ("#7fe3ff", "#3fa9d6"), "shape": "crystal"},
}

UPPER_VANE = [(6.1, 7.5), (5.6, 7.2), (5.6, 6.6), (9.1, 3.0), (17.7, 3.0), (18.3, 3.4),
              (18.3, 3.8), (16.7, 7.1), (16.3, 7.5)]
LOWER_VANE = [(x, 16.8 - y) for x, y in UPPER_VANE]


def head_points(shape):
    """The head's light face (whole head) and its dark lower half."""
    if shape == "barbed":  # a longer point with hooked barbs
        whole = [(48.5, 13.4), (52.0, 10.2), (52.0, 6.6), (48.5, 3.4), (50.2, 3.2), (63.5, 8.4)]
        lower = [(48.5, 13.4), (52.0, 10.2), (52.0, 8.4), (63.5, 8.4)]
    elif shape == "crystal":  # a faceted ice shard
        whole = [(50.0, 11.6), (53.5, 13.2), (63.5, 8.4), (53.5, 3.6), (50.0, 5.2), (51.5, 8.4)]
        lower = [(50.0, 11.6), (53.5, 13.2), (63.5, 8.4), (51.5, 8.4)]
    else:  # a broad steel head
        whole = [(50.5, 12.6), (50.2, 12.5), (50.1, 12.2), (52.3, 8.4), (50.1, 4.5), (50.3, 4.1),
                 (63.0, 8.3), (62.8, 8.6)]
        lower = [(50.4, 12.6), (50.2, 12.5), (50.1, 12.2), (52.3, 8.4), (63.0, 8.4), (62.8, 8.6)]
    return whole, lower


def arrow(kind, bloody):
    look = LOOKS[kind]
    light, dark = look["shaft"]
    body = ""
    # shaft: light top, darker lower half
    body += path([(54, 10.2), (54, 6.5), (3.6, 6.5), (3.6, 10.2)], light)
    body += path([(54, 10.2), (3.6, 10.2), (3.6, 8.6), (54, 8.6)], dark)
    # fletching with a coloured band
    for vane in (UPPER_VANE, LOWER_VANE):
        body += path(vane, look["vane"])
        ys = [y for _, y in vane]
        body += path([(11.1, min(ys)), (13.8, min(ys)), (13.8, max(ys)), (11.1, max(ys))],
                     look["band"])
        body += outline(vane)
    # nock
    body += path([(4.9, 10.1), (4.9, 6.6), (3.0, 6.6), (3.0, 10.1)], OUTLINE)
    whole, lower = head_points(look["shape"])
    hl, hd = look["head"]
    body += path(whole, hl)
    body += path(lower, hd)
    if kind == "frost":  # a bright glint on the shard
        body += path([(54.5, 6.0), (58.5, 7.4), (55.0, 7.6)], "#ffffff", 0.85)
    if kind == "poison":  # a drop hanging under the point
        body += circle(56.5, 11.4, 1.6, "#8ee04a", stroke=OUTLINE, width=1.0)
    if bloody:  # blood over the head and the front of the shaft
        body += path([(47.0, 10.4), (46.0, 7.2), (50.0, 5.4), (55.5, 6.4), (61.0, 8.0),
                      (56.0, 10.6), (52.0, 11.8)], "#e0443e", 0.92)
        body += circle(44.2, 10.6, 1.3, "#e0443e", 0.9)
        body += circle(49.0, 12.9, 1.0, "#b8322d", 0.9)
    body += outline(whole, 1.5)
    body += outline([(4.0, 6.5), (50.5, 6.5), (50.5, 10.2), (4.0, 10.2)], 1.5)
    name = f"arrow_{kind}" + ("_blood" if bloody else "")
    note = f"{kind} arrow{' after a hit' if bloody else ''}, 0.6 long, pointing right, pivot at its middle"
    svg(name, W, H, body, note=note)


for kind in LOOKS:
    arrow(kind, False)
    arrow(kind, True)

# Trails: tiny, drawn by colour alone (they fade as they go).
svg("arrow_trail_plain", 12, 12,
    circle(6, 6, 5.5, "#ffffff", 0.55) + circle(6, 6, 3.2, "#ffffff", 0.8),
    note="plain trail: a soft white puff")
svg("arrow_trail_poison", 12, 14,
    path([(6, 1), (10.5, 8.0), (9.6, 11.2), (6, 13), (2.4, 11.2), (1.5, 8.0)], "#8ee04a") +
    path([(6, 5.5), (8.6, 9.4), (6, 11.2), (3.6, 9.4)], "#c8f59a") +
    outline([(6, 1), (10.5, 8.0), (9.6, 11.2), (6, 13), (2.4, 11.2), (1.5, 8.0)], 1.0),
    note="poison trail: a green drop")
svg("arrow_trail_frost", 14, 14,
    path([(7, 0.5), (8.4, 5.6), (13.5, 7), (8.4, 8.4), (7, 13.5), (5.6, 8.4), (0.5, 7),
          (5.6, 5.6)], "#7fe3ff") +
    path([(7, 3.5), (7.8, 6.2), (10.5, 7), (7.8, 7.8), (7, 10.5), (6.2, 7.8), (3.5, 7),
          (6.2, 6.2)], "#e6f7ff"),
    note="frost trail: an ice glint")

with open(os.path.join(HERE, "arrows_sprites.json"), "w") as f:
    json.dump({"sprites": sheet}, f, indent=2)
    f.write("\n")
