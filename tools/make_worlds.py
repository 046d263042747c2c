#!/usr/bin/env python3
"""Writes each world's backdrop (content/art/worlds/ and its sprite sheet): the desert and the
snowy night are the meadow's layers and ground (content/art/bg_*.svg, ground_*.svg, made by
content/art/source/make_art.py) repainted in the world's own palette, so the shapes, seams and
the ground line stay exactly where the battle expects them. Run it again after make_art.py."""
import json
import os
import random
import re

ART = os.path.join(os.path.dirname(__file__), "..", "content", "art")
LAYERS = ["bg_sky", "bg_far", "bg_mid", "bg_near", "ground_fill"] + [f"ground_{i}" for i in range(8)]

# Meadow colour -> desert colour. Far layers warm and pale, near layers saturated sand.
DESERT = {
    # sky: hot and hazy
    "#8fd3ff": "#f2b46b", "#c4ebff": "#f8d9a2", "#e6f7ff": "#fff1d6", "#ffffff": "#fff6e6",
    "#d7effc": "#f6dcb4", "#fffbe6": "#fff3c4", "#fff6c8": "#fff0a8",
    # far mesas
    "#bcd2e8": "#e8c7a4", "#adc4de": "#dcb592", "#9bb7d4": "#d2a57e", "#8eabca": "#c4946f",
    "#a9c3dd": "#deb895",
    # middle dunes with scrub
    "#7ab868": "#e6bd72", "#69a659": "#d4a75c", "#8bc87a": "#f1ce8a", "#6fae5e": "#dcae62",
    "#5f9a50": "#c99a50", "#82bf6f": "#ebc27a", "#5c9c52": "#8f9a4e", "#4f8f48": "#7f8c45",
    "#4f8b47": "#77843f", "#427c3d": "#6a7638", "#6fae62": "#a3ad5e", "#66a85a": "#99a556",
    "#86705a": "#8a6448", "#7a5f45": "#7a5238",
    # near bank: sand, dry tufts, sandstone
    "#5b9a47": "#dca85a", "#4d8a3c": "#c8934a", "#70ad55": "#ecbf72", "#62a14a": "#b7a25a",
    "#417a33": "#a88e45", "#f3a6c8": "#e8733f", "#aaa397": "#c9a27a", "#7d7468": "#9a7556",
    # ground: sand cap over red sandstone
    "#4f8a3c": "#d9a352", "#3f7330": "#b8843e", "#67a54c": "#efc47a", "#8b5a2b": "#b0663a",
    "#74481f": "#955332", "#5f3a19": "#7a412a", "#a39a8c": "#cfa37c",
}

# Meadow colour -> snowy night. Deep blue sky with a moon and stars; snow lit blue-white.
NIGHT = {
    "#8fd3ff": "#16233f", "#c4ebff": "#243a63", "#e6f7ff": "#3a5585", "#ffffff": "#5d6f96",
    "#d7effc": "#4a5b80", "#fffbe6": "#dfe6f4", "#fff6c8": "#f4f1d8",
    "#bcd2e8": "#3f5680", "#adc4de": "#374c74", "#9bb7d4": "#4a6290", "#8eabca": "#415883",
    "#a9c3dd": "#566f9c",
    "#7ab868": "#a9bdd8", "#69a659": "#93a8c6", "#8bc87a": "#c4d4e8", "#6fae5e": "#bccce2",
    "#5f9a50": "#a2b5d1", "#82bf6f": "#d6e2f0", "#5c9c52": "#2f4f52", "#4f8f48": "#28464a",
    "#4f8b47": "#243f44", "#427c3d": "#1e363b", "#6fae62": "#8fa9c2", "#66a85a": "#8aa4bd",
    "#86705a": "#4b3f45", "#7a5f45": "#45383d",
    "#5b9a47": "#d3dfee", "#4d8a3c": "#b3c3da", "#70ad55": "#eef4fb", "#62a14a": "#9fb2cb",
    "#417a33": "#8ea3c0", "#f3a6c8": "#9fe6ff", "#aaa397": "#8e94a8", "#7d7468": "#646a80",
    "#4f8a3c": "#dbe6f3", "#3f7330": "#b8c8dd", "#67a54c": "#f5f9fd", "#8b5a2b": "#5a5670",
    "#74481f": "#4a465e", "#5f3a19": "#3b384d", "#a39a8c": "#8b90a4",
}

# The meadow's flowers and fences keep their own colours unless listed above.
WORLDS = {"desert": (DESERT, "desert, burning sands"), "night": (NIGHT, "snowy night")}


def repaint(body, palette):
    return re.sub(r"#[0-9a-fA-F]{6}", lambda m: palette.get(m.group(0).lower(), m.group(0)), body)


def night_sky_stars(body):
    # A scatter of stars in the upper sky, the same on every run.
    rnd = random.Random(12)
    dots = []
    for _ in range(90):
        x, y, r = rnd.uniform(0, 2700), rnd.uniform(10, 380), rnd.choice((2.0, 2.5, 3.0, 4.0))
        dots.append(f'<circle cx="{x:.0f}" cy="{y:.0f}" r="{r}" fill="#fffbe6" opacity="{rnd.uniform(0.5, 0.95):.2f}"/>')
    # Right after the sky's own fill, below the moon and the clouds.
    sky_end = body.index("/>", body.index("<path", body.index("</defs>"))) + 2
    return body[:sky_end] + "\n" + "\n".join(dots) + body[sky_end:]


def main():
    with open(os.path.join(ART, "sprites.json")) as f:
        sheet = json.load(f)["sprites"]
    out = {}
    for world, (palette, note) in WORLDS.items():
        for name in LAYERS:
            with open(os.path.join(ART, sheet[name]["file"])) as f:
                body = f.read()
            body = repaint(body, palette)
            body = re.sub(r"<!-- (.*?) -->", lambda m: f"<!-- {note}: {m.group(1)} -->", body, count=1)
            if world == "night" and name == "bg_sky":
                body = night_sky_stars(body)
            file = f"worlds/{world}_{name}.svg"
            with open(os.path.join(ART, file), "w") as f:
                f.write(body)
            entry = dict(sheet[name])
            entry["file"] = file
            out[f"{world}_{name}"] = entry
    with open(os.path.join(ART, "worlds", "worlds_sprites.json"), "w") as f:
        json.dump({"sprites": out}, f, indent=2)
        f.write("\n")


if __name__ == "__main__":
    main()
