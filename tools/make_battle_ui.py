#!/usr/bin/env python3
"""Writes content/prefabs/BattleUI.json: the battle's screen interface (HUD, buttons, banner and
panels) laid out on the 1280x720 design. Edit the layout here and run it again."""
import json
import os
import re

UI = "UI"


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


def button(path, operation, number=None):
    action = {"target": {"ref": path}, "component": "MenuManager", "operation": operation}
    if number is not None:
        action["hasArgument"] = True
        action["number"] = number
    return {"type": "Button", "onClick": [action]}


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


def build():
    root = "BattleUI"
    ref = lambda p: {"ref": f"{root}/{p}"}
    health = bar("Health", "ui_hud_health_frame", "ui_hud_health_fill", (360, 44), (50, 14),
                 (298, 18), (0, 1), (0, 1), (20, -16))
    health["children"].append(
        obj("Value", [rect((0, 0), (1, 1), pos=(20, 1), size=(-40, 0))] +
            text("1000/1000", 24, "Display")))
    hud = obj("HUD", [stretch(), {"type": "UI_UI", "healthSlider": ref("UI/HUD/Health"),
                                  "health": ref("UI/HUD/Health/Value"),
                                  "enemyWavePercentSlider": ref("UI/HUD/Wave"),
                                  "coinTxt": ref("UI/HUD/Coins/Value"),
                                  "expTxt": ref("UI/HUD/Exp/Value"),
                                  "levelName": ref("UI/HUD/LevelName")}], [
        health,
        obj("LevelName", [rect((0, 1), None, (0, 1), (26, -66), (260, 36))] +
            text("Level 1", 26, "Display", align="MiddleLeft")),
        bar("Wave", "ui_hud_wave_frame", "ui_hud_wave_fill", (300, 32), (38, 11), (252, 12),
            (0.5, 1), (0.5, 1), (0, -20)),
        obj("WaveLabel", [rect((0.5, 1), None, (0.5, 1), (0, -54), (240, 30))] +
            text("Wave", 20, "Display", key="Wave")),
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
               [ui, start, pause, helper, victory, fail, loading])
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
    out = os.path.join(os.path.dirname(__file__), "..", "content", "prefabs", "BattleUI.json")
    with open(out, "w") as f:
        f.write("// The battle's screen interface. Made by tools/make_battle_ui.py: edit that and run it.\n")
        text = json.dumps(build(), indent=1, ensure_ascii=False)
        # Short lists of numbers on one line, as people write them.
        text = re.sub(r"\[\s*(-?[\d.]+),\s*(-?[\d.]+)\s*\]", r"[\1, \2]", text)
        f.write(text + "\n")
