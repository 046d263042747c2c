#!/usr/bin/env python3
"""Writes the battle effects as prefabs (content/prefabs/fx/) and the lightning flash's clip and
controller (content/anim/fx/). Each effect switches itself off when it has played, so pooled
copies go back to the pool: particle effects with AutoDisableParticleSystemHelper, the sprite clip
with AnimDisableAuto. Effects sit on the "Effect" layer and draw in the "Effects" sorting layer.

Run it again after changing the numbers here: python3 content/art/fx/make_fx_prefabs.py"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.normpath(os.path.join(HERE, "..", ".."))
PREFABS = os.path.join(CONTENT, "prefabs", "fx")
ANIM = os.path.join(CONTENT, "anim", "fx")


def keys(*pairs, field):
    return [{"time": t, field: v} for t, v in pairs]


def colors(*pairs):
    return keys(*pairs, field="color")


def sizes(*pairs):
    return keys(*pairs, field="size")


def particles(sprite, order, **fields):
    """A ParticleSystem component: world space, one burst-driven cycle unless told otherwise."""
    c = {"type": "ParticleSystem", "sprite": sprite, "sortingLayerName": "Effects",
         "sortingOrder": order, "simulationSpace": "World", "duration": 0.2}
    c.update(fields)
    return c


def obj(name, components, children=(), position=(0, 0)):
    o = {"name": name, "layer": "Effect", "position": list(position), "components": components}
    if children:
        o["children"] = list(children)
    return o


def sound(clip, volume=1.0):
    return {"type": "EffectSound", "sound": clip, "volume": volume}


AUTO_OFF = {"type": "AutoDisableParticleSystemHelper", "OnlyDeactivate": True}
# For bits that fall from ground level: gone before they sink far below it.
FADE_EARLY = colors((0, "#ffffffff"), (0.5, "#ffffffff"), (1, "#ffffff00"))

effects = {}

effects["HitSpark"] = (
    "Hit sparks where a blow or an arrow lands: a white-gold star burst and a short flash.",
    obj("HitSpark", [
        particles("fx_spark", 3, bursts=[{"time": 0, "count": 9}], maxParticles=16,
                  startLifetime=[0.15, 0.3], startSpeed=[2.0, 4.5], spreadAngle=360,
                  startSize=[0.6, 1.1], startRotation=[0, 90], angularVelocity=[-360, 360],
                  drag=4,
                  colorOverLifetime=colors((0, "#ffffffff"), (0.45, "#ffe070ff"),
                                           (1, "#ff9a2f00")),
                  sizeOverLifetime=sizes((0, 1), (1, 0.25))),
        AUTO_OFF,
    ], [
        obj("Flash", [
            particles("fx_flash", 2, bursts=[{"time": 0, "count": 1}], maxParticles=1,
                      startLifetime=[0.12, 0.12], startSpeed=[0, 0], startSize=[0.7, 0.7],
                      colorOverLifetime=colors((0, "#fff7c0ff"), (1, "#fff36b00")),
                      sizeOverLifetime=sizes((0, 0.6), (1, 1.3))),
        ]),
    ]))

effects["Blood"] = (
    "Blood where an enemy is hit or blown up: drops that fly and fall, and a splat that fades.",
    obj("Blood", [
        particles("fx_drop", 3, bursts=[{"time": 0, "count": 10}], maxParticles=16,
                  startLifetime=[0.3, 0.55], startSpeed=[1.2, 2.8], direction=90,
                  spreadAngle=130, gravity=[0, -12], startSize=[0.6, 1.1], shapeRadius=0.05,
                  colorOverLifetime=FADE_EARLY),
        AUTO_OFF,
    ], [
        obj("Splat", [
            particles("fx_splat", 1, bursts=[{"time": 0, "count": 1}], maxParticles=1,
                      startLifetime=[0.9, 0.9], startSpeed=[0, 0], startSize=[0.7, 1.0],
                      colorOverLifetime=colors((0, "#ffffffff"), (0.7, "#ffffffe0"),
                                               (1, "#ffffff00")),
                      sizeOverLifetime=sizes((0, 0.4), (0.2, 1.0), (1, 1.05))),
        ]),
    ]))

effects["DustLand"] = (
    "Dust where a body lands (a paratrooper touching down, a burrower coming up): puffs that "
    "roll out sideways and thin away.",
    obj("DustLand", [
        particles("fx_puff", 2, bursts=[{"time": 0, "count": 10}], maxParticles=12,
                  startLifetime=[0.45, 0.8], startSpeed=[0.6, 1.5], direction=90,
                  spreadAngle=170, drag=3.5, gravity=[0, 0.3], shapeRadius=0.1,
                  shapeOffset=[0, 0.08], startSize=[0.45, 0.75], startRotation=[0, 360],
                  angularVelocity=[-60, 60],
                  colorOverLifetime=colors((0, "#f3ead8e0"), (1, "#c8b89a00")),
                  sizeOverLifetime=sizes((0, 0.7), (1, 1.5))),
        AUTO_OFF,
        sound("fx_land", 0.7),
    ]))

effects["DeathPuff"] = (
    "The puff that takes a dead body away when it is switched off (its feet at the origin).",
    obj("DeathPuff", [
        particles("fx_puff", 2, bursts=[{"time": 0, "count": 14}], maxParticles=16,
                  startLifetime=[0.5, 0.9], startSpeed=[0.6, 1.6], spreadAngle=360, drag=2.5,
                  gravity=[0, 0.6], shapeRadius=0.25, shapeOffset=[0, 0.4],
                  startSize=[0.5, 0.9], startRotation=[0, 360], angularVelocity=[-90, 90],
                  colorOverLifetime=colors((0, "#ffffffff"), (0.4, "#ece4d6e0"),
                                           (1, "#b8ab9800")),
                  sizeOverLifetime=sizes((0, 0.6), (1, 1.6))),
        AUTO_OFF,
        sound("fx_puff", 0.6),
    ], [
        obj("Stars", [
            particles("fx_spark", 3, bursts=[{"time": 0.05, "count": 5}], maxParticles=5,
                      startLifetime=[0.3, 0.5], startSpeed=[0.8, 1.6], direction=90,
                      spreadAngle=160, shapeOffset=[0, 0.4], startSize=[0.3, 0.5],
                      angularVelocity=[-240, 240],
                      colorOverLifetime=colors((0, "#ffffffff"), (1, "#fff36b00"))),
        ]),
    ]))

effects["Explosion"] = (
    "A blow-up: a flash, a shock ring, fireballs, smoke and bits of earth, with its bang.",
    obj("Explosion", [
        particles("fx_flame", 3, bursts=[{"time": 0, "count": 12}], maxParticles=12,
                  startLifetime=[0.3, 0.55], startSpeed=[0.8, 2.6], spreadAngle=360, drag=3,
                  shapeOffset=[0, 0.3], shapeRadius=0.1, startSize=[0.7, 1.2],
                  startRotation=[0, 360], angularVelocity=[-180, 180],
                  colorOverLifetime=colors((0, "#ffffffff"), (0.5, "#ffd080ff"),
                                           (1, "#ff604000")),
                  sizeOverLifetime=sizes((0, 1), (1, 0.3))),
        AUTO_OFF,
        sound("explosion", 1.0),
    ], [
        obj("Flash", [
            particles("fx_flash", 4, bursts=[{"time": 0, "count": 1}], maxParticles=1,
                      startLifetime=[0.18, 0.18], startSpeed=[0, 0], startSize=[2.2, 2.2],
                      colorOverLifetime=colors((0, "#fff7d0ff"), (1, "#ffe08000")),
                      sizeOverLifetime=sizes((0, 0.6), (1, 1.4))),
        ], position=(0, 0.3)),
        obj("Ring", [
            particles("fx_ring", 2, bursts=[{"time": 0, "count": 1}], maxParticles=1,
                      startLifetime=[0.3, 0.3], startSpeed=[0, 0], startSize=[1.0, 1.0],
                      colorOverLifetime=colors((0, "#ffffffe0"), (1, "#ffffff00")),
                      sizeOverLifetime=sizes((0, 0.2), (1, 2.0))),
        ], position=(0, 0.3)),
        obj("Smoke", [
            particles("fx_smoke", 1, bursts=[{"time": 0.04, "count": 9}], maxParticles=9,
                      startLifetime=[0.8, 1.3], startSpeed=[0.4, 1.2], spreadAngle=360,
                      drag=1.5, gravity=[0, 0.9], shapeRadius=0.2, shapeOffset=[0, 0.3],
                      startSize=[0.7, 1.1], startRotation=[0, 360], angularVelocity=[-40, 40],
                      colorOverLifetime=colors((0, "#ffffff00"), (0.15, "#ffffffd0"),
                                               (1, "#ffffff00")),
                      sizeOverLifetime=sizes((0, 0.6), (1, 1.8))),
        ]),
        obj("Debris", [
            particles("fx_debris", 5, bursts=[{"time": 0, "count": 10}], maxParticles=10,
                      startLifetime=[0.5, 0.8], startSpeed=[2.5, 5.0], direction=90,
                      spreadAngle=120, gravity=[0, -12], shapeOffset=[0, 0.2],
                      startSize=[0.6, 1.2], startRotation=[0, 360], angularVelocity=[-600, 600],
                      colorOverLifetime=FADE_EARLY),
        ]),
    ]))

# The same for copies made one by one rather than taken from the pool (an explosive shot's
# explosion object): it destroys itself when done instead of waiting switched off.
_note, _explosion = effects["Explosion"]
_once = json.loads(json.dumps(_explosion))
_once["name"] = "ExplosionOnce"
for c in _once["components"]:
    if c["type"] == "AutoDisableParticleSystemHelper":
        c["OnlyDeactivate"] = False
effects["ExplosionOnce"] = (
    "The explosion for copies made with Instantiate (not pooled): destroys itself when done.",
    _once)

effects["FrozenShatter"] = (
    "A frozen body breaking at its death: ice shards thrown up and falling, cold mist and glints.",
    obj("FrozenShatter", [
        particles("fx_shard", 4, bursts=[{"time": 0, "count": 14}], maxParticles=14,
                  startLifetime=[0.45, 0.75], startSpeed=[1.8, 4.0], direction=90,
                  spreadAngle=140, gravity=[0, -13], shapeRadius=0.15, startSize=[0.6, 1.2],
                  startRotation=[0, 360], angularVelocity=[-720, 720],
                  colorOverLifetime=FADE_EARLY),
        AUTO_OFF,
        sound("fx_shatter", 0.9),
    ], [
        obj("Mist", [
            particles("fx_puff", 2, bursts=[{"time": 0, "count": 6}], maxParticles=6,
                      startLifetime=[0.6, 1.0], startSpeed=[0.3, 0.8], spreadAngle=360,
                      drag=2, shapeRadius=0.15, startSize=[0.5, 0.8], startRotation=[0, 360],
                      colorOverLifetime=colors((0, "#e6fbffc0"), (1, "#7fe3ff00")),
                      sizeOverLifetime=sizes((0, 0.7), (1, 1.5))),
        ]),
        obj("Glints", [
            particles("fx_spark", 5, bursts=[{"time": 0.03, "count": 6}], maxParticles=6,
                      startLifetime=[0.3, 0.6], startSpeed=[0.5, 1.5], spreadAngle=360,
                      startSize=[0.3, 0.55], angularVelocity=[-200, 200],
                      colorOverLifetime=colors((0, "#ffffffff"), (1, "#bff4ff00"))),
        ]),
    ]))

effects["PoisonBubbles"] = (
    "Poison working on a body: green bubbles rising from it for a little over a second.",
    obj("PoisonBubbles", [
        particles("fx_bubble", 3, duration=1.2, emissionRate=14,
                  bursts=[{"time": 0, "count": 5}], maxParticles=32,
                  startLifetime=[0.5, 0.9], startSpeed=[0.35, 0.8], direction=90,
                  spreadAngle=40, gravity=[0, 0.4], shapeRadius=0.22, shapeOffset=[0, 0.35],
                  startSize=[0.6, 1.0],
                  colorOverLifetime=colors((0, "#ffffffd0"), (0.8, "#ffffffd0"),
                                           (1, "#ffffff00")),
                  sizeOverLifetime=sizes((0, 0.5), (0.85, 1.1), (1, 1.4))),
        AUTO_OFF,
    ]))

effects["LightningFlash"] = (
    "A lightning strike on a point (the bolt's foot at the origin): a sprite clip of a bolt "
    "flickering and a glow, with sparks; the bolt is one of two pictures, the scale random.",
    obj("LightningFlash", [
        {"type": "Animator", "controller": "fx/lightning_flash"},
        {"type": "AnimDisableAuto", "clipName": "lightning_flash", "minScale": [0.85, 0.9],
         "maxScale": [1.1, 1.15], "RandomSprite": ["fx_bolt", "fx_bolt2"],
         "SpriteRandom": {"ref": "LightningFlash/Bolt"}},
    ], [
        obj("Glow", [{"type": "SpriteRenderer", "sprite": "fx_flash", "color": "#fff7a0d0",
                      "sortingLayerName": "Effects", "sortingOrder": 4}], position=(0, 0.25)),
        obj("Bolt", [{"type": "SpriteRenderer", "sprite": "fx_bolt",
                      "sortingLayerName": "Effects", "sortingOrder": 5}]),
        obj("Sparks", [
            particles("fx_spark", 6, bursts=[{"time": 0, "count": 10}], maxParticles=10,
                      startLifetime=[0.2, 0.4], startSpeed=[1.5, 3.5], direction=90,
                      spreadAngle=180, gravity=[0, -6], startSize=[0.35, 0.6],
                      angularVelocity=[-360, 360],
                      colorOverLifetime=colors((0, "#ffffffff"), (1, "#fff36b00"))),
        ]),
    ]))

clip = {
    "length": 0.45,
    "loop": False,
    "tracks": [
        {"path": "Bolt", "property": "color",
         "keys": [[0.0, "#ffffffff"], [0.05, "#ffffff30"], [0.09, "#ffffffff"],
                  [0.14, "#ffffff60"], [0.18, "#ffffffff"], [0.3, "#ffffffc0"],
                  [0.45, "#ffffff00"]]},
        {"path": "Bolt", "property": "localScale",
         "keys": [[0.0, [1.0, 1.0]], [0.05, [0.8, 1.0]], [0.09, [1.1, 1.0]], [0.45, [0.6, 1.0]]]},
        {"path": "Glow", "property": "color",
         "keys": [[0.0, "#fff7a0f0"], [0.45, "#fff7a000"]]},
        {"path": "Glow", "property": "localScale",
         "keys": [[0.0, [1.4, 1.4]], [0.45, [2.6, 2.6]]]},
    ],
}
controller = {"parameters": [], "defaultState": "Strike",
              "states": [{"name": "Strike", "clip": "fx/lightning_flash", "speed": 1}],
              "transitions": []}

os.makedirs(PREFABS, exist_ok=True)
os.makedirs(ANIM, exist_ok=True)
for name, (note, prefab) in effects.items():
    with open(os.path.join(PREFABS, name + ".json"), "w") as f:
        f.write("// " + note + " Written by content/art/fx/make_fx_prefabs.py.\n")
        json.dump(prefab, f, indent=2)
        f.write("\n")
with open(os.path.join(ANIM, "lightning_flash.clip.json"), "w") as f:
    json.dump(clip, f, indent=2)
    f.write("\n")
with open(os.path.join(ANIM, "lightning_flash.controller.json"), "w") as f:
    json.dump(controller, f, indent=2)
    f.write("\n")
