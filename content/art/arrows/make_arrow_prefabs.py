#!/usr/bin/env python3
"""Writes the archers' arrows as prefabs (content/prefabs/arrows/): one per effect, each a
physics body with an ArrowProjectile, its picture, a "head" child at the tip and a trail of
particles left in the world behind it. The archer's own template decides the look; the effect an
arrow carries comes from the archer's weapon effect.

Run it again after changing the numbers here: python3 content/art/arrows/make_arrow_prefabs.py"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.normpath(os.path.join(HERE, "..", ".."))
PREFABS = os.path.join(CONTENT, "prefabs", "arrows")


def keys(*pairs, field):
    return [{"time": t, field: v} for t, v in pairs]


def trail(sprite, color_keys, size, lifetime, rate, gravity=(0, 0), spread=30, speed=(0.0, 0.15)):
    """A stream of particles left where the arrow was: world space, looping while it flies (the
    arrow stops it when it hits or lands)."""
    return {
        "type": "ParticleSystem", "sprite": sprite, "sortingLayerName": "Projectiles",
        "sortingOrder": 0, "simulationSpace": "World", "looping": True, "duration": 1.0,
        "emissionRate": rate, "maxParticles": 72, "startLifetime": list(lifetime),
        "startSpeed": list(speed), "direction": 180, "spreadAngle": spread,
        "startSize": list(size), "startRotation": [0, 360], "gravity": list(gravity),
        # born anywhere along the last frame's stretch of flight (about a third of a unit), so
        # the trail reads as one line rather than a dot per frame
        "shapeRadius": 0.17, "shapeOffset": [-0.17, 0],
        "colorOverLifetime": keys(*color_keys, field="color"),
        "sizeOverLifetime": keys((0, 1.0), (1, 0.35), field="size"),
    }


ARROWS = {
    "Arrow": (
        "The plain arrow: steel head, white fletching, a faint white trail.",
        "plain",
        trail("arrow_trail_plain", [(0, "#ffffff90"), (1, "#ffffff00")], (1.8, 2.4),
              (0.18, 0.26), 150),
    ),
    "ArrowPoison": (
        "The poison arrow: a green barbed head and a trail of green drops that fall away.",
        "poison",
        trail("arrow_trail_poison", [(0, "#ffffffe0"), (0.7, "#ffffffb0"), (1, "#ffffff00")],
              (0.9, 1.3), (0.3, 0.45), 120, gravity=(0, -2.5), spread=50, speed=(0.0, 0.3)),
    ),
    "ArrowFrost": (
        "The frost arrow: an ice-shard head and a trail of glinting frost.",
        "frost",
        trail("arrow_trail_frost", [(0, "#ffffffff"), (0.6, "#ffffffc0"), (1, "#ffffff00")],
              (1.0, 1.5), (0.22, 0.36), 160, spread=60, speed=(0.0, 0.25)),
    ),
}


def prefab(name, kind, trail_system):
    return {
        "name": name, "layer": "Projectile", "position": [0, 0], "rotation": 0, "scale": [1, 1],
        "components": [
            {"type": "SpriteRenderer", "sprite": f"arrow_{kind}", "sortingLayerName": "Projectiles",
             "sortingOrder": 2, "color": "#ffffffff", "flipX": False},
            {"type": "Rigidbody2D", "bodyType": "Dynamic", "gravityScale": 3.5, "mass": 0.1,
             "freezeRotation": True},
            {"type": "ArrowProjectile",
             "LayerCollision": ["Ground", "Enemy"],
             "hitImageBlood": f"arrow_{kind}_blood",
             "arrowImage": {"ref": name},
             "Damage": 30,
             "DestroyEffect": {"prefab": "fx/HitSpark"},
             "timeToLive": 3,
             "soundHitEnemy": "hit", "soundHitEnemyVolume": 0.5,
             "soundHitNothing": "arrow_thud", "soundHitNothingVolume": 0.4,
             "parentToHitObject": True},
        ],
        "children": [
            {"name": "head", "layer": "Projectile", "position": [0.3, 0], "components": []},
            {"name": "Trail", "layer": "Projectile", "position": [-0.22, 0],
             "components": [trail_system]},
        ],
    }


os.makedirs(PREFABS, exist_ok=True)
for name, (note, kind, trail_system) in ARROWS.items():
    with open(os.path.join(PREFABS, name + ".json"), "w") as f:
        f.write(f"// {note} Written by content/art/arrows/make_arrow_prefabs.py.\n")
        json.dump(prefab(name, kind, trail_system), f, indent=2)
        f.write("\n")
