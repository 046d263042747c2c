#!/usr/bin/env python3
"""Writes content/prefabs/BattleUI.json: the battle's screen interface (HUD, buttons, banner and
panels) laid out on the 1280x720 design, and the HUD's own pictures in content/art/hud/ (a
portrait of every enemy kind in content/prefabs/enemies, drawn from its own part pictures, and the
level file error banner). Edit here and run it again."""
import glob
import json
import math
import os
import re

UI = "UI"
ROOT = os.path.join(os.path.dirname(__file__), "..", "content")
OUT = "#2b2233"


def rect(amin=(0.5, 0.5), amax=None, pivot=(0.5, 0.5), pos=(0, 0), size=(100, 100)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax or amin),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch(inset=0):
    return rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (-2 * inset, -2 * inset))


def obj(name, components, children=None, active=True):
    o = {"name": name, "layer": UI, "components": components}
    if not active:
        o["active"] = False
    if children:
        o["children"] = children
    return o


def image(sprite=None, color=None, kind=None, raycast=True):
    c = {"type": "Image"}
    if sprite:
        c["sprite"] = sprite
    if color:
        c["color"] = color
    if kind:
        c["imageType"] = kind
    if not raycast:
        c["raycastTarget"] = False
    return c


def text(value="", size=24, font="Body", color="#ffffffff", align="MiddleCenter", outline=True,
         key=None, rich=False, wrap=False):
    c = {"type": "RichText" if rich else "Text", "text": value, "fontSize": size, "font": font,
         "color": color, "alignment": align, "outline": outline, "raycastTarget": False}
    if wrap:
        c["wrap"] = True
    comps = [c]
    if key:
        comps.append({"type": "OsselLocalizedText", "key": key})
    return comps


def call(path, component, operation, number=None, txt=None):
    # A button whose click calls one operation of a component, with a number or text if given.
    action = {"target": {"ref": path}, "component": component, "operation": operation}
    if number is not None:
        action["hasArgument"] = True
        action["number"] = number
    if txt is not None:
        action["hasArgument"] = True
        action["text"] = txt
    return {"type": "Button", "onClick": [action]}


def button(path, operation, number=None):
    return call(path, "MenuManager", operation, number)


def write_made(path, note, data, tool):
    # A scene or prefab file with a first line saying what made it.
    with open(path, "w") as f:
        f.write(f"// {note} Made by {tool}: edit that and run it.\n")
        text = json.dumps(data, indent=1, ensure_ascii=False)
        # Short lists of numbers on one line, as people write them.
        text = re.sub(r"\[\s*(-?[\d.]+),\s*(-?[\d.]+)\s*\]", r"[\1, \2]", text)
        f.write(text + "\n")


def write_sheet(folder, prefix, art, borders=None, note=None):
    # Each picture of `art` (name, SVG text) as folder/name.svg, and the sheet naming them
    # "<prefix>_<name>" in folder/<prefix>_sprites.json; `borders` by sheet name. Returns the sheet.
    os.makedirs(folder, exist_ok=True)
    sheet = {}
    for name, body in art:
        with open(os.path.join(folder, f"{name}.svg"), "w") as f:
            f.write(body)
        entry = {"file": f"{prefix}/{name}.svg", "pivot": [0.5, 0.5], "pixelsPerUnit": 100}
        if borders and f"{prefix}_{name}" in borders:
            entry["border"] = borders[f"{prefix}_{name}"]
        sheet[f"{prefix}_{name}"] = entry
    with open(os.path.join(folder, f"{prefix}_sprites.json"), "w") as f:
        if note:
            f.write(f"// {note}\n")
        json.dump({"sprites": sheet}, f, indent=2)
        f.write("\n")
    return sheet


def round_button(name, sprite, pos, action, amin=(1, 1), pivot=(1, 1), extra=None, children=None):
    comps = [rect(amin, None, pivot, pos, (96, 96)), image(sprite)]
    if action:
        comps.append(action)
    comps += extra or []
    return obj(name, comps, children)


def bar(name, frame, fill, size, fill_at, fill_size, amin, pivot, pos, border_kind="Sliced"):
    # A frame with a slider whose fill sits in the frame's inner area.
    path = name
    return obj(name, [rect(amin, None, pivot, pos, size), image(frame, kind=border_kind),
                      {"type": "Slider", "fillRect": {"ref": f"@/{path}/Area/Fill"}}], [
        obj("Area", [rect((0, 0), None, (0, 0), fill_at, fill_size)], [
            obj("Fill", [rect((0, 0), (1, 1), (0, 0.5), (0, 0), (0, 0)),
                         image(fill, kind="Sliced", raycast=False)])])])


def dimmer(alpha="b0"):
    return obj("Dim", [stretch(), image(color=f"#140c1c{alpha}")])


def panel(name, ribbon, title_key, size, body, active=False):
    w, h = size
    return obj(name, [stretch()], [
        dimmer(),
        obj("Panel", [rect(size=(w, h), pos=(0, -20)), image("ui_panel", kind="Sliced")], body + [
            obj("Ribbon", [rect((0.5, 1), None, (0.5, 0.5), (0, -6), (max(520, w + 80), 110)),
                           image(ribbon, kind="Sliced", raycast=False)], [
                obj("Title", [stretch()] + text("", 44, "Display", "#ffeb04ff", key=title_key))])])],
        active)


# ---- the HUD's pictures --------------------------------------------------------------------------

def svg(w, h, body, note):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">\n<!-- {note} -->\n{body}\n</svg>\n')


def read_json(path):
    with open(path) as f:
        return json.loads("\n".join(l for l in f.read().splitlines() if not l.lstrip().startswith("//")))


def part_body(path):
    # The drawing of a part picture without its <svg> wrapper and comments.
    with open(path) as f:
        t = f.read()
    t = re.sub(r"<!--.*?-->", "", t, flags=re.S)
    t = re.sub(r"<svg[^>]*>", "", t, count=1)
    return t.replace("</svg>", "").strip()


def svg_size(path):
    with open(path) as f:
        head = f.read(400)
    m = re.search(r'width="([\d.]+)" height="([\d.]+)"', head)
    return float(m.group(1)), float(m.group(2))


def sprite_sheet():
    # Every sprite of the battlefield art by name: the main sheet and the folders' own sheets.
    sheet = dict(read_json(os.path.join(ROOT, "art", "sprites.json"))["sprites"])
    for path in sorted(glob.glob(os.path.join(ROOT, "art", "*", "*_sprites.json"))):
        sheet.update(read_json(path)["sprites"])
    return sheet


def mul(a, b):
    # 2x3 affine matrices (a, b, c, d, e, f) as SVG writes them.
    return (a[0] * b[0] + a[2] * b[1], a[1] * b[0] + a[3] * b[1],
            a[0] * b[2] + a[2] * b[3], a[1] * b[2] + a[3] * b[3],
            a[0] * b[4] + a[2] * b[5] + a[4], a[1] * b[4] + a[3] * b[5] + a[5])


def node_matrix(node):
    px, py = (node.get("position") or [0, 0])[:2]
    rot = node.get("rotation") or 0
    rot = rot[-1] if isinstance(rot, list) else rot
    sc = node.get("scale") or [1, 1]
    sx, sy = (sc, sc) if isinstance(sc, (int, float)) else sc[:2]
    c, s_ = math.cos(math.radians(rot)), math.sin(math.radians(rot))
    return mul((1, 0, 0, 1, px, py), (c * sx, s_ * sx, -s_ * sy, c * sy, 0, 0))


def figure_parts(prefab, sheet):
    """The kind's pictures as the battle draws it at rest: (order, file, matrix from the
    picture's pixels to world units), its switched-off effects and its shadow left out. A kind
    whose animator names a look of its own ("runner_dune") wears that look's parts."""
    look = None
    for c in prefab.get("components", []):
        if c.get("type") == "Animator" and c.get("controller"):
            look = c["controller"].split("/")[-1]
    parts = []

    def walk(node, m):
        m = mul(m, node_matrix(node))
        for c in node.get("components", []):
            name = c.get("sprite", "")
            if c.get("type") != "SpriteRenderer" or not name or name.startswith(("fx_", "enemyfx_")):
                continue
            if look and not name.startswith(look + "_"):
                own = look + "_" + name.split("_", 1)[-1]
                name = own if own in sheet else name
            entry = sheet.get(name)
            if not entry:
                continue
            file = os.path.join(ROOT, "art", entry["file"])
            w, h = svg_size(file)
            pvx, pvy = entry["pivot"][0] * w, (1 - entry["pivot"][1]) * h
            ppu = entry.get("pixelsPerUnit", 100)
            flip = -1 if c.get("flipX") else 1
            pm = mul(m, (flip / ppu, 0, 0, -1 / ppu, 0, 0))
            pm = mul(pm, (1, 0, 0, 1, -pvx, -pvy))
            parts.append((c.get("sortingOrder", 0), file, pm, w, h))
        for child in node.get("children", []):
            if child.get("active", True):
                walk(child, m)

    walk(prefab, (1, 0, 0, 1, 0, 0))
    return sorted(parts, key=lambda p: p[0])


def circle_path(cx, cy, r):
    # A whole circle as two arcs (one arc back to its own start draws nothing).
    return f"M{cx - r} {cy} A{r} {r} 0 1 0 {cx + r} {cy} A{r} {r} 0 1 0 {cx - r} {cy} Z"


def badge(inner):
    """The round wooden frame of a portrait: what goes under the picture, and the frame drawn
    over it, which hides whatever of the figure reaches past the window."""
    window = circle_path(48, 46, 33)
    under = f'<circle cx="48" cy="46" r="44" fill="{inner}"/>'
    over = "\n".join([
        f'<path d="{circle_path(48, 50, 44)} {window}" fill="#7e4c22" fill-rule="evenodd" '
        f'stroke="{OUT}" stroke-width="3"/>',
        f'<path d="{circle_path(48, 46, 44)} {window}" fill="#a0652f" fill-rule="evenodd" '
        f'stroke="{OUT}" stroke-width="3"/>',
        '<path d="M13.6 33.5 A37 37 0 0 1 33.5 12" fill="none" stroke="#c98b4e" stroke-width="3" '
        'stroke-linecap="round"/>',
        '<circle cx="48" cy="46" r="34.5" fill="none" stroke="#ffcf3f" stroke-width="3"/>',
        f'<circle cx="48" cy="46" r="33" fill="none" stroke="{OUT}" stroke-width="2"/>'])
    return under, over


def portrait(kind, prefab, sheet):
    """The enemy in a round window, facing the wall as it walks in."""
    parts = figure_parts(prefab, sheet)
    xs, ys = [], []
    for _, _, m, w, h in parts:
        for px, py in ((0, 0), (w, 0), (0, h), (w, h)):
            xs.append(m[0] * px + m[2] * py + m[4])
            ys.append(m[1] * px + m[3] * py + m[5])
    x0, x1, y0, y1 = min(xs), max(xs), min(ys), max(ys)
    # A little larger than the window, head clear of the frame: the frame trims the feet and
    # whatever a wide kind holds out.
    scale = min(76 / (y1 - y0), 90 / (x1 - x0))
    top = 16
    if not any(c.get("type") == "Animator" for c in prefab.get("components", [])):
        # A thrown thing rather than a figure: whole and in the middle.
        scale = min(54 / (y1 - y0), 54 / (x1 - x0))
        top = 46 - (y1 - y0) * scale / 2
    cx = (x0 + x1) / 2
    view = (scale, 0, 0, -scale, 48 - cx * scale, top + y1 * scale)
    under, over = badge("#d6ecf8")
    layers = [under, f'<ellipse cx="48" cy="{top + (y1 - y0) * scale - 2:.1f}" rx="24" ry="5" '
                     f'fill="{OUT}" fill-opacity="0.2"/>']
    for _, file, m, _, _ in parts:
        a = mul(view, m)
        layers.append(f'<g transform="matrix({" ".join(f"{v:.4f}" for v in a)})">{part_body(file)}</g>')
    layers.append(over)
    return svg(96, 96, "\n".join(layers), f"next-wave portrait: {kind} at rest")


UNKNOWN_PORTRAIT = svg(96, 96, "\n".join([
    badge("#c9bca0")[0],
    # A hooded stranger: a dark silhouette with a question mark on it.
    f'<path d="M48 22 C36 22 30 31 30 41 C30 47 32 51 35 54 C27 58 22 66 21 80 L75 80 C74 66 69 58 '
    f'61 54 C64 51 66 47 66 41 C66 31 60 22 48 22 Z" fill="#5b4a63" stroke="{OUT}" stroke-width="3"/>',
    '<path d="M41 38 C41 33 44 31 48 31 C52 31 55 33.5 55 37.5 C55 42 49 42.5 49 48" fill="none" '
    'stroke="#ffeb04" stroke-width="5" stroke-linecap="round"/>',
    '<circle cx="49" cy="56" r="3.5" fill="#ffeb04"/>',
    badge("#c9bca0")[1]]), "next-wave portrait of a kind with no picture of its own")

ERROR_BANNER = svg(400, 120, "\n".join([
    f'<rect x="3" y="8" width="394" height="109" rx="20" fill="#5e1a17" stroke="{OUT}" stroke-width="3"/>',
    f'<rect x="3" y="3" width="394" height="109" rx="20" fill="#b8322d" stroke="{OUT}" stroke-width="3"/>',
    '<rect x="12" y="8" width="376" height="10" rx="5" fill="#e0443e"/>',
    '<rect x="10" y="10" width="380" height="95" rx="14" fill="none" stroke="#ffcf3f" stroke-width="2.5" '
    'opacity="0.85"/>']), "the level file error banner, nine-sliceable, borders 30")

HUD_BORDERS = {"hud_error_banner": [30, 30, 30, 30]}


def enemy_kinds():
    # (kind, prefab) for every template in the enemies folder, by the name the battle sees.
    kinds = []
    for path in sorted(glob.glob(os.path.join(ROOT, "prefabs", "enemies", "*.json"))):
        prefab = read_json(path)
        kinds.append((prefab.get("name", os.path.splitext(os.path.basename(path))[0]), prefab))
    return kinds


def portrait_sprite(kind):
    return "hud_portrait_" + re.sub(r"(?<!^)(?=[A-Z])", "_", kind[5:] if kind.startswith("Enemy") else kind).lower()


def write_art():
    folder = os.path.join(ROOT, "art", "hud")
    sheet = sprite_sheet()
    art = {"portrait_unknown": UNKNOWN_PORTRAIT, "error_banner": ERROR_BANNER}
    for kind, prefab in enemy_kinds():
        if figure_parts(prefab, sheet):
            art[portrait_sprite(kind)[4:]] = portrait(kind, prefab, sheet)
    entries = write_sheet(folder, "hud", sorted(art.items()), HUD_BORDERS,
                          "The HUD's pictures (written by tools/make_battle_ui.py)")
    return sorted(k for k in entries if k.startswith("hud_portrait_") and k != "hud_portrait_unknown")


INK = "#5a3a1eff"  # text on parchment
PREVIEW_SLOTS = 6  # enemy kinds the next-wave plate has room for


def next_wave_preview(ref, portraits):
    """The next wave's plate, hanging under the wave bar's label (it moves with the bar), low
    enough to leave the tutorial's hints clear: the wave's number, then a portrait and a count
    per enemy kind. Kinds with no portrait show the generic one with their name."""
    at = "UI/HUD/Wave/NextWave"
    slots, slot_refs = [], []
    for i in range(PREVIEW_SLOTS):
        path = f"{at}/Plate/Slot{i + 1}"
        slots.append(obj(f"Slot{i + 1}", [rect((0, 0.5), None, (0.5, 0.5), (0, 1), (54, 54))], [
            obj("Portrait", [stretch(), image("hud_portrait_unknown", raycast=False)]),
            obj("Name", [rect((0.5, 0), None, (0.5, 0.5), (0, 4), (80, 20))] +
                text("", 13, "Body")),
            obj("Count", [rect((1, 0), None, (1, 0), (18, -6), (50, 30))] +
                text("", 24, "Display", "#ffeb04ff", "MiddleRight"))], active=False))
        slot_refs.append({"root": ref(path), "portrait": ref(f"{path}/Portrait"),
                          "name": ref(f"{path}/Name"), "count": ref(f"{path}/Count")})
    plate = obj("Plate", [rect((0.5, 0.5), None, (1, 1), (0, 0), (300, 62)),
                          image("ui_label_plate", kind="Sliced", raycast=False),
                          {"type": "CanvasGroup", "alpha": 0, "interactable": False,
                           "blocksRaycasts": False}], [
        obj("Title", [rect((0, 0.5), None, (0, 0.5), (20, 1), (200, 36))] +
            text("", 22, "Display"))] + slots, active=False)
    return obj("NextWave", [
        # It grows to the left from a little inside the bar's right end, clear of the speed
        # button's hint where a narrow screen brings that button close.
        rect((1, 0), None, (0.5, 1), (-44, -36), (0, 0)),
        {"type": "NextWavePreview", "plate": ref(f"{at}/Plate"), "fade": ref(f"{at}/Plate"),
         "title": ref(f"{at}/Plate/Title"), "titleWidth": 200, "slotPitch": 76,
         "plateMargin": 20, "slideDistance": 22, "slots": slot_refs,
         "portraits": [{"kind": k, "sprite": v} for k, v in portraits],
         "unknownPortrait": "hud_portrait_unknown"}], [plate])


def level_file_error(ref):
    """The developer's banner for a level file that did not load (with --dev, while a battle
    runs): over everything, red, with the file, line and field of the first problems."""
    at = "LevelFileError"
    return obj(at, [stretch(), {"type": "LevelHotReload", "shownProblems": 2,
                                "banner": ref(f"{at}/Banner"),
                                "message": ref(f"{at}/Banner/Message")}], [
        obj("Banner", [rect((0.5, 0.5), None, (0.5, 0.5), (0, 80), (960, 184)),
                       image("hud_error_banner", kind="Sliced", raycast=False)], [
            obj("Title", [rect((0, 1), (1, 1), (0.5, 1), (0, -20), (-60, 40))] +
                text("", 30, "Display", "#ffeb04ff", key="LevelFileBroken")),
            obj("Message", [rect((0, 0), (1, 1), (0.5, 0.5), (0, -24), (-68, -96))] +
                text("", 21, "Body", align="UpperLeft", wrap=True))], active=False)])


def build(portraits=()):
    root = "BattleUI"
    ref = lambda p: {"ref": f"{root}/{p}"}
    health = bar("Health", "ui_hud_health_frame", "ui_hud_health_fill", (360, 44), (50, 14),
                 (298, 18), (0, 1), (0, 1), (20, -16))
    health["children"].append(
        obj("Value", [rect((0, 0), (1, 1), pos=(20, 1), size=(-40, 0))] +
            text("1000/1000", 24, "Display")))
    wave = bar("Wave", "ui_hud_wave_frame", "ui_hud_wave_fill", (300, 32), (38, 11), (252, 12),
               (0.5, 1), (0.5, 1), (0, -20))
    wave["children"].append(next_wave_preview(ref, portraits))
    hud = obj("HUD", [stretch(), {"type": "UI_UI", "healthSlider": ref("UI/HUD/Health"),
                                  "health": ref("UI/HUD/Health/Value"),
                                  "enemyWavePercentSlider": ref("UI/HUD/Wave"),
                                  "coinTxt": ref("UI/HUD/Coins/Value"),
                                  "expTxt": ref("UI/HUD/Exp/Value"),
                                  "levelName": ref("UI/HUD/LevelName")}], [
        health,
        obj("LevelName", [rect((0, 1), None, (0, 1), (26, -66), (260, 36))] +
            text("Level 1", 26, "Display", align="MiddleLeft")),
        wave,
        # How many enemies the level still holds, under the bar that shows how many came.
        obj("WaveLabel", [rect((0.5, 1), None, (0.5, 1), (0, -54), (240, 30))] +
            text("", 20, "Display", rich=True) +
            [{"type": "EnemiesLeftCounter", "label": ref("UI/HUD/WaveLabel")}]),
        obj("Exp", [rect((1, 1), None, (1, 1), (-226, -14), (160, 56)),
                    image("ui_label_plate", kind="Sliced", raycast=False)], [
            obj("Icon", [rect((0, 0.5), None, (0.5, 0.5), (4, 0), (56, 56)),
                         image("ui_icon_gem", raycast=False)]),
            obj("Value", [rect((0, 0), (1, 1), (0.5, 0.5), (16, 0), (-40, 0))] +
                text("0", 28, "Display", align="MiddleCenter"))]),
        obj("Coins", [rect((1, 1), None, (1, 1), (-24, -14), (160, 56)),
                      image("ui_label_plate", kind="Sliced", raycast=False)], [
            obj("Icon", [rect((0, 0.5), None, (0.5, 0.5), (4, 0), (56, 56)),
                         image("ui_icon_coin", raycast=False)]),
            obj("Value", [rect((0, 0), (1, 1), (0.5, 0.5), (16, 0), (-40, 0))] +
                text("0", 28, "Display", "#ffeb04ff"))]),
    ])
    buttons = [
        round_button("PauseButton", "ui_btn_pause", (-24, -86), button(root, "Pause")),
        round_button("SpeedButton", "ui_btn_speed", (-24, -192), None, extra=[
            {"type": "Button", "onClick": [{"target": {"ref": f"{root}/UI/SpeedButton"},
                                            "operation": "ChangeSpeed"}]},
            {"type": "IncreaseGameSpeed", "blinkingObj": ref("UI/SpeedButton/Marker"),
             "speedTxt": ref("UI/SpeedButton/Label"), "helperObj": ref("UI/SpeedButton/Hint")}],
            children=[
                obj("Marker", [rect((1, 1), None, (0.5, 0.5), (-12, -12), (28, 28)),
                               image("ui_marker_dot", raycast=False)], active=False),
                obj("Label", [rect((0, 0.5), None, (1, 0.5), (-8, 0), (180, 40))] +
                    text("Speed x1", 22, "Display", align="MiddleRight")),
                # Above the label, clear of it: the arrow's tip rests by the button's top-left
                # corner and points at it; the tip text sits at the arrow's tail.
                obj("Hint", [rect((0, 1), None, (1, 0), (-6, 4), (310, 80))], [
                    obj("Pointer", [rect((1, 0), None, (1, 0), (0, 0), (72, 72)),
                                    image("ui_hint_pointer", raycast=False)]),
                    obj("Tip", [rect((1, 1), None, (1, 1), (-76, 0), (234, 40))] +
                        text("", 20, "Display", "#ffeb04ff", "MiddleRight", key="SpeedHint"))],
                    active=False)]),
        round_button("SoundButton", "ui_btn_sound_on", (-24, -298), button(root, "TurnSound")),
        round_button("MusicButton", "ui_btn_music_on", (-24, -404), button(root, "TurnMusic")),
        round_button("HelpButton", "ui_btn_help", (-24, -510), button(root, "OpenHelper", 1)),
    ]
    ui = obj("UI", [stretch()], [hud] + buttons, active=False)

    start = obj("Start", [stretch()], [
        obj("Banner", [rect(pos=(0, 60), size=(640, 140)),
                       image("ui_ribbon_start", kind="Sliced", raycast=False)], [
            obj("Title", [rect((0, 0), (1, 1), pos=(0, 6), size=(-200, -30))] +
                text("", 48, "Display", "#ffffffff", key="DefendTheWall"))]),
        obj("Level", [rect(pos=(0, -38), size=(400, 56))] +
            text("", 40, "Display", "#ffeb04ff") + [{"type": "LevelNumberLabel", "key": "LevelStart"}])])

    def panel_button(name, sprite, x, action, label_key):
        return obj(name, [rect((0.5, 0), None, (0.5, 0.5), (x, 8), (96, 96)), image(sprite),
                          action], [
            obj("Label", [rect((0.5, 0), None, (0.5, 1), (0, -2), (160, 30))] +
                text("", 20, "Display", key=label_key))])

    # The quality switch (low: fewer particles, no far background layers) under the ribbon.
    quality_path = f"{root}/Pause/Panel/Quality"
    quality = obj("Quality", [
        rect((0.5, 1), None, (0.5, 1), (0, -66), (260, 44)), image("ui_label_plate", kind="Sliced"),
        {"type": "Button", "onClick": [{"target": {"ref": quality_path},
                                        "component": "QualityButton",
                                        "operation": "ToggleQuality"}]},
        {"type": "QualityButton", "label": {"ref": f"{quality_path}/Label"}}], [
        obj("Label", [stretch()] + text("", 22, "Display", key="QualityHigh"))])
    pause = panel("Pause", "ui_ribbon_start", "Paused", (460, 340), [
        quality,
        obj("Tip", [rect((0, 0), (1, 1), pos=(0, 0), size=(-80, -190))] +
            text("", 24, "Body", "#5a3a1eff", outline=False, key="TipStars", wrap=True)),
        panel_button("Home", "ui_btn_home", -130, button(root, "LoadHomeMenuScene"), "Home"),
        panel_button("Resume", "ui_btn_resume", 0, button(root, "Pause"), "Resume"),
        panel_button("Restart", "ui_btn_restart", 130, button(root, "RestarLevel"), "Restart"),
    ])
    help_body = [obj("Lines", [rect((0, 0), (1, 1), pos=(0, 10), size=(-90, -160))], [
        obj(f"Line{i}", [rect((0, 1), (1, 1), (0.5, 1), (0, -i * 44), (0, 40))] +
            text("", 22, "Body", "#5a3a1eff", "MiddleLeft", False, key=k))
        for i, k in enumerate(["HelpArchers", "HelpExp", "HelpPowers", "HelpBoosts", "HelpSpeed",
                               "HelpDrag", "HelpWall"])]),
        panel_button("Close", "ui_btn_close", 0, button(root, "OpenHelper", 0), "Close")]
    helper = panel("Help", "ui_ribbon_start", "Help", (760, 460), help_body)

    stars = []
    for i, (x, y, s) in enumerate([(-150, 30, 100), (0, 50, 124), (150, 30, 100)]):
        stars.append(obj(f"Slot{i + 1}", [rect(pos=(x, y), size=(s, s)),
                                          image("ui_star_empty", raycast=False)]))
        stars.append(obj(f"Star{i + 1}", [rect(pos=(x, y), size=(s, s)),
                                          image("ui_star_full", raycast=False),
                                          {"type": "PopIn"}], active=False))
    victory_body = stars + [
        obj("Complete", [rect(pos=(0, -58), size=(480, 44))] +
            text("", 30, "Display", "#5a3a1eff", outline=False) +
            [{"type": "LevelNumberLabel", "key": "LevelComplete"}]),
        panel_button("Home", "ui_btn_home", -130, button(root, "LoadHomeMenuScene"), "Home"),
        panel_button("Restart", "ui_btn_restart", 0, button(root, "RestarLevel"), "Restart"),
        panel_button("Next", "ui_btn_next", 130, button(root, "LoadNextLevel"), "Next"),
    ]
    victory = panel("Victory", "ui_ribbon_victory", "Victory", (560, 360), victory_body)
    p = "Victory/Panel"
    victory["components"].append({
        "type": "Menu_Victory", "Menu": ref(f"{p}/Home"), "Restart": ref(f"{p}/Restart"),
        "Next": ref(f"{p}/Next"), "Star1": ref(f"{p}/Star1"), "Star2": ref(f"{p}/Star2"),
        "Star3": ref(f"{p}/Star3")})
    fail = panel("Fail", "ui_ribbon_defeat", "GameOver", (520, 320), [
        obj("Reason", [rect((0, 0), (1, 1), pos=(0, 30), size=(-80, -160))] +
            text("", 30, "Display", "#8c2b27ff", outline=False, key="WallFell", wrap=True)),
        panel_button("Home", "ui_btn_home", -80, button(root, "LoadHomeMenuScene"), "Home"),
        panel_button("Restart", "ui_btn_restart", 80, button(root, "RestarLevel"), "TryAgain"),
    ])
    loading = obj("Loading", [stretch()], [
        obj("Dim", [stretch(), image(color="#1b1424ff")]),
        obj("Title", [rect(pos=(0, 60), size=(600, 60))] +
            text("", 40, "Display", key="Loading")),
        bar("Bar", "ui_loading_frame", "ui_loading_fill", (600, 40), (18, 11), (564, 18),
            (0.5, 0.5), (0.5, 0.5), (0, -10)),
        obj("Percent", [rect(pos=(0, -60), size=(200, 40))] + text("0%", 26, "Display")),
    ], active=False)
    loading["components"] = [stretch()]

    menu = {"type": "MenuManager", "StartUI": ref("Start"), "UI": ref("UI"),
            "VictotyUI": ref("Victory"), "FailUI": ref("Fail"), "PauseUI": ref("Pause"),
            "LoadingUI": ref("Loading"), "HelperUI": ref("Help"),
            "soundImage": ref("UI/SoundButton"), "musicImage": ref("UI/MusicButton"),
            "soundImageOn": "ui_btn_sound_on", "soundImageOff": "ui_btn_sound_off",
            "musicImageOn": "ui_btn_music_on", "musicImageOff": "ui_btn_music_off",
            "slider": ref("Loading/Bar"), "progressText": ref("Loading/Percent")}
    # Arranges the HUD, the buttons and the panels for the screen's shape (see BattleLayout).
    layout = {"type": "BattleLayout", "health": ref("UI/HUD/Health"),
              "healthFill": ref("UI/HUD/Health/Area"), "levelName": ref("UI/HUD/LevelName"),
              "wave": ref("UI/HUD/Wave"), "waveFill": ref("UI/HUD/Wave/Area"),
              "waveLabel": ref("UI/HUD/WaveLabel"), "exp": ref("UI/HUD/Exp"),
              "coins": ref("UI/HUD/Coins"), "pauseButton": ref("UI/PauseButton"),
              "speedButton": ref("UI/SpeedButton"), "soundButton": ref("UI/SoundButton"),
              "musicButton": ref("UI/MusicButton"), "helpButton": ref("UI/HelpButton"),
              "panels": [ref("Start/Banner"), ref("Start/Level"), ref("Pause/Panel"),
                         ref("Help/Panel"), ref("Victory/Panel"), ref("Fail/Panel"),
                         ref("Loading/Bar")]}
    tree = obj(root, [{"type": "Canvas", "sortingOrder": 10}, rect((0, 0), (1, 1)), menu, layout,
                      {"type": "FloatingTextManager", "FloatingText": {"prefab": "FloatingText"}}],
               [ui, start, pause, helper, victory, fail, loading, level_file_error(ref)])
    # Bars name their fill relative to themselves; make those paths absolute.
    def absolute(node, path):
        here = f"{path}/{node['name']}" if path else node["name"]
        for c in node["components"]:
            for k, v in list(c.items()):
                if isinstance(v, dict) and "ref" in v and v["ref"].startswith("@/"):
                    c[k] = {"ref": f"{path}/{v['ref'][2:]}" if path else v["ref"][2:]}
        for child in node.get("children", []):
            absolute(child, here)
    absolute(tree, "")
    return tree


if __name__ == "__main__":
    drawn = write_art()
    portraits = [(kind, portrait_sprite(kind)) for kind, _ in enemy_kinds()
                 if portrait_sprite(kind) in drawn]
    write_made(os.path.join(ROOT, "prefabs", "BattleUI.json"), "The battle's screen interface.",
               build(portraits), "tools/make_battle_ui.py")
