#!/usr/bin/env python3
"""Writes the front end: its art (content/art/frontend/ and its sprite sheet), the objects kept for
the whole run (content/prefabs/frontend/), and the splash and home scenes (content/scenes/Splash.json,
Menu.json), in the battle interface's look. Edit here and run it again."""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from make_battle_ui import rect, stretch, obj, image, text, bar, dimmer, svg, call, write_made, write_sheet  # noqa: E402

ROOT = os.path.join(os.path.dirname(__file__), "..", "content")
OUT = "#2b2233"


def wide_button(face, lip, light):
    # A wide plank button, nine-sliceable (borders 40, 30): lip below, face, a highlight.
    return svg(240, 96, "\n".join([
        f'<rect x="3" y="10" width="234" height="80" rx="30" fill="{lip}" stroke="{OUT}" stroke-width="3"/>',
        f'<rect x="3" y="4" width="234" height="80" rx="30" fill="{face}" stroke="{OUT}" stroke-width="3"/>',
        f'<rect x="12" y="11" width="216" height="24" rx="12" fill="{light}" opacity="0.55"/>',
        '<rect x="8" y="9" width="224" height="70" rx="26" fill="none" stroke="#ffcf3f" stroke-width="3" opacity="0.8"/>',
    ]), "wide button, nine-sliceable, borders 40/30")


def round_icon(body, note, face="#4a7dc7", rim="#35599a"):
    return svg(96, 96, "\n".join([
        f'<circle cx="48" cy="50" r="43" fill="#b8771a" stroke="{OUT}" stroke-width="3"/>',
        f'<circle cx="48" cy="46" r="43" fill="#e8a82a" stroke="{OUT}" stroke-width="3"/>',
        '<circle cx="46.4" cy="44.4" r="39.2" fill="#ffcf3f"/>',
        f'<circle cx="48" cy="46" r="33.5" fill="{rim}" stroke="{OUT}" stroke-width="3"/>',
        f'<circle cx="46" cy="44" r="30" fill="{face}"/>', body]), note)


def status_icon(fill, body, note):
    return svg(48, 48, f'<circle cx="24" cy="24" r="20" fill="{fill}" stroke="{OUT}" stroke-width="3"/>\n'
               + body, note)


ART = {
    "btn_wide": wide_button("#a0652f", "#6e431d", "#c98b4e"),
    "btn_wide_green": wide_button("#5f9e45", "#3f6e2c", "#8ccf6a"),
    "btn_wide_red": wide_button("#c0453f", "#85302b", "#e9786f"),
    "btn_choice": wide_button("#7d7468", "#554e45", "#b8b2a7"),
    "btn_settings": round_icon(
        '<circle cx="48" cy="46" r="15" fill="none" stroke="#ffffff" stroke-width="9" '
        'stroke-dasharray="7 5.5"/><circle cx="48" cy="46" r="11" fill="none" stroke="#ffffff" '
        'stroke-width="6"/>', "settings gear"),
    "btn_exit": round_icon(
        '<path d="M36 30 H56 V62 H36 Z" fill="none" stroke="#ffffff" stroke-width="6" '
        'stroke-linejoin="round"/><path d="M50 46 H70 M62 38 L70 46 L62 54" fill="none" '
        'stroke="#ffffff" stroke-width="6" stroke-linecap="round" stroke-linejoin="round"/>',
        "quit", face="#c0453f", rim="#85302b"),
    "check_on": svg(56, 56, f'<rect x="4" y="4" width="48" height="48" rx="12" fill="#5f9e45" '
                    f'stroke="{OUT}" stroke-width="3"/><path d="M15 29 L25 39 L42 18" fill="none" '
                    'stroke="#ffffff" stroke-width="7" stroke-linecap="round" stroke-linejoin="round"/>',
                    "check box, on"),
    "check_off": svg(56, 56, f'<rect x="4" y="4" width="48" height="48" rx="12" fill="#e8d9b5" '
                     f'stroke="{OUT}" stroke-width="3"/>', "check box, off"),
    "mark": svg(240, 96, '<rect x="3" y="3" width="234" height="90" rx="34" fill="none" '
                'stroke="#ffeb04" stroke-width="6"/>', "frame around the chosen option"),
    "slider_knob": svg(48, 48, f'<circle cx="24" cy="24" r="19" fill="#ffcf3f" stroke="{OUT}" '
                       'stroke-width="3"/><circle cx="21" cy="20" r="7" fill="#ffe58a"/>', "knob"),
    "status_frozen": status_icon("#7fe3ff", '<path d="M24 10 V38 M12 17 L36 31 M12 31 L36 17" '
                                 f'stroke="{OUT}" stroke-width="4" stroke-linecap="round"/>',
                                 "frozen: a snowflake"),
    "status_poisoned": status_icon("#8ee04a", f'<path d="M24 11 C32 22 34 26 34 30 A10 10 0 0 1 14 30 '
                                   f'C14 26 16 22 24 11 Z" fill="#4f8a3c" stroke="{OUT}" '
                                   'stroke-width="3"/>', "poisoned: a drop"),
    "status_shocked": status_icon("#fff36b", f'<path d="M27 9 L15 27 H24 L20 40 L34 20 H25 Z" '
                                  f'fill="#ffcf3f" stroke="{OUT}" stroke-width="3" '
                                  'stroke-linejoin="round"/>', "shocked: a bolt"),
}
BORDERS = {"btn_wide": [40, 30, 40, 30], "btn_wide_green": [40, 30, 40, 30],
           "btn_wide_red": [40, 30, 40, 30], "btn_choice": [40, 30, 40, 30],
           "mark": [40, 36, 40, 36]}


def write_art():
    folder = os.path.join(ROOT, "art", "frontend")
    write_sheet(folder, "frontend", ART.items(), {f"frontend_{k}": v for k, v in BORDERS.items()})


def wide(name, key, pos, action, size=(300, 84), sprite="frontend_btn_wide", font=34, amin=(0.5, 0.5)):
    return obj(name, [rect(amin, None, (0.5, 0.5), pos, size), image(sprite, kind="Sliced"), action], [
        obj("Label", [rect((0, 0), (1, 1), pos=(0, 3), size=(-36, -22))] +
            text("", font, "Display", key=key))])


def label(name, key, pos, size, font=26, align="MiddleLeft", color="#5a3a1eff", amin=(0.5, 0.5)):
    return obj(name, [rect(amin, None, (0.5, 0.5), pos, size)] +
               text("", font, "Body", color, align, False, key=key))


def coins(pos):
    return obj("Coins", [rect((1, 1), None, (1, 1), pos, (180, 56)),
                         image("ui_label_plate", kind="Sliced", raycast=False)], [
        obj("Icon", [rect((0, 0.5), None, (0.5, 0.5), (4, 0), (56, 56)), image("ui_icon_coin", raycast=False)]),
        obj("Value", [rect((0, 0), (1, 1), (0.5, 0.5), (16, 0), (-40, 0))] +
            text("0", 28, "Display", "#ffeb04ff"))])


def loading_panel(root):
    return obj("Loading", [stretch()], [
        obj("Dim", [stretch(), image(color="#1b1424ff")]),
        obj("Title", [rect(pos=(0, 60), size=(600, 60))] + text("", 40, "Display", key="Loading")),
        bar("Bar", "ui_loading_frame", "ui_loading_fill", (600, 40), (18, 11), (564, 18),
            (0.5, 0.5), (0.5, 0.5), (0, -10)),
        obj("Percent", [rect(pos=(0, -60), size=(200, 40))] + text("0%", 26, "Display")),
    ], active=False)


def backdrop():
    return [obj("Sky", [stretch(), image("bg_sky", raycast=False)]),
            obj("Hills", [rect((0, 0), (1, 0), (0.5, 0), (0, 0), (0, 330)), image("bg_far", raycast=False)]),
            obj("Meadow", [rect((0, 0), (1, 0), (0.5, 0), (0, -40), (0, 300)), image("bg_mid", raycast=False)])]


def absolute(node, path):
    here = f"{path}/{node['name']}" if path else node["name"]
    for c in node.get("components", []):
        for k, v in list(c.items()):
            if isinstance(v, dict) and "ref" in v and v["ref"].startswith("@/"):
                c[k] = {"ref": f"{path}/{v['ref'][2:]}" if path else v["ref"][2:]}
    for child in node.get("children", []):
        absolute(child, here)


KEPT = [{"prefab": "frontend/GameMode"}, {"prefab": "frontend/Localization"}, {"prefab": "GameLevelSetup"},
        {"prefab": "ads/AdsManager"}, {"prefab": "frontend/BlackScreen"},
        {"prefab": "frontend/SettingsKeeper"}]


def kept_prefabs():
    return {
        # A wall step a new player can afford after the first win or two.
        "GameMode": ("The run's settings (prices, resolution, frame rate, the performance overlay).",
                     {"name": "GameMode", "components": [{"type": "GameMode", "showInfor": False,
                                                          "upgradeFortressPrice": 250}]}),
        "Localization": ("The table of texts for the whole run.",
                         {"name": "Localization", "components": [
                             {"type": "LocalizationManager", "enableLocalization": True}]}),
        "BlackScreen": ("The black cover over every switch of scenes; the map's page turns use it too.",
                        obj("BlackScreen", [{"type": "Canvas", "sortingOrder": 1000}, stretch(),
                                            {"type": "CanvasGroup", "alpha": 0, "blocksRaycasts": False},
                                            image(color="#000000ff", raycast=False),
                                            {"type": "BlackScreenUI", "fadeInOnSceneStart": 0.3}])),
        "SettingsKeeper": ("Holds every scene's sound to the player's switches and volumes.",
                           {"name": "SettingsKeeper", "components": [{"type": "SettingsKeeper"}]}),
        "KeptObjects": ("Makes what lives for the whole run, once; a scene started directly makes what is missing.",
                        {"name": "KeptObjects", "components": [{"type": "MenuKeptObjects", "keptObjects": KEPT}]}),
    }


def sound_manager(music):
    return {"name": "SoundManager", "components": [{
        "type": "SoundManager", "musicsGame": music, "musicsGameVolume": 0.5,
        "beginSoundInMainMenu": "begin", "soundClick": "click", "soundPurchased": "purchased",
        "soundUpgrade": "upgrade", "soundNotEnoughCoin": "not_enough_coins"}]}


def splash():
    root = "SplashUI"
    ui = obj(root, [{"type": "Canvas", "sortingOrder": 10}, rect((0, 0), (1, 1)),
                    {"type": "FlashScene", "sceneLoad": "Menu", "delay": 2.0,
                     "LoadingObj": {"ref": f"{root}/Loading"}, "slider": {"ref": f"{root}/Loading/Bar"},
                     "progressText": {"ref": f"{root}/Loading/Percent"}}],
             backdrop() + [
                 obj("Title", [rect(pos=(0, 120), size=(900, 140))] + text("PARAPET", 120, "Display", "#ffcf3fff")),
                 obj("Subtitle", [rect(pos=(0, 30), size=(900, 50))] + text("", 34, "Display", key="MenuTagline")),
                 obj("Loading", [rect(pos=(0, -120), size=(640, 140))], [
                     bar("Bar", "ui_loading_frame", "ui_loading_fill", (600, 40), (18, 11), (564, 18),
                         (0.5, 0.5), (0.5, 0.5), (0, 10)),
                     obj("Percent", [rect(pos=(0, -40), size=(200, 40))] + text("0%", 26, "Display"))])])
    absolute(ui, "")
    return {"objects": [{"name": "KeptObjects", "prefab": "frontend/KeptObjects"},
                        {"name": "Main Camera", "tag": "MainCamera",
                         "components": [{"type": "Camera", "orthographicSize": 3.8, "backgroundColor": "#8fd3ffff"}]},
                        ui]}


def settings_panel(root):
    p = f"{root}/Settings/Panel"
    home = lambda op, n=None: call(root, "MainMenuHomeScene", op, n)
    sett = lambda op, n: call(f"{root}/Settings", "SettingsPanel", op, n)

    def row_label(name, key, y):
        return label(name, key, (-280, y), (200, 56), 26)

    def vol(name, y):
        return obj(name, [rect(pos=(130, y), size=(300, 40)), image("ui_loading_frame", kind="Sliced"),
                          {"type": "Slider", "interactable": True, "fillRect": {"ref": f"{p}/{name}/Area/Fill"},
                           "handleRect": {"ref": f"{p}/{name}/Area/Knob"}}], [
            obj("Area", [rect((0, 0), None, (0, 0), (18, 11), (264, 18))], [
                obj("Fill", [rect((0, 0), (1, 1), (0, 0.5), (0, 0), (0, 0)), image("ui_loading_fill", kind="Sliced", raycast=False)]),
                obj("Knob", [rect((1, 0.5), None, (0.5, 0.5), (0, 0), (44, 44)), image("frontend_slider_knob", raycast=False)])])])

    def switch(name, sprite, y, op):
        return obj(name, [rect(pos=(-110, y), size=(76, 76)), image(sprite), home(op)])

    def choice(name, key, x, y, action, mark, txt=None, w=150):
        kids = [obj("Label", [rect((0, 0), (1, 1), pos=(0, 3), size=(-20, -16))] +
                    (text(txt, 26, "Display") if txt else text("", 26, "Display", key=key)))]
        kids.append(obj(mark, [rect((0, 0), (1, 1), size=(14, 14)), image("frontend_mark", kind="Sliced", raycast=False)]))
        return obj(name, [rect(pos=(x, y), size=(w, 64)), image("frontend_btn_choice", kind="Sliced"), action], kids)

    body = [
        row_label("SoundLabel", "SettingSound", 190), switch("SoundSwitch", "ui_btn_sound_on", 190, "TurnSound"), vol("SoundVolume", 190),
        row_label("MusicLabel", "SettingMusic", 115), switch("MusicSwitch", "ui_btn_music_on", 115, "TurnMusic"), vol("MusicVolume", 115),
        row_label("LanguageLabel", "SettingLanguage", 40),
        choice("English", None, -40, 40, sett("SetLanguage", 1), "Mark", "English", 180),
        choice("Chinese", None, 160, 40, sett("SetLanguage", 2), "Mark", "中文", 180),
        row_label("TextSizeLabel", "SettingTextSize", -35),
        choice("Size100", None, -70, -35, sett("SetTextSize", 100), "Mark", "100%", 130),
        choice("Size125", None, 70, -35, sett("SetTextSize", 125), "Mark", "125%", 130),
        choice("Size150", None, 210, -35, sett("SetTextSize", 150), "Mark", "150%", 130),
        row_label("StatusLabel", "SettingStatusIcons", -110),
        obj("StatusToggle", [rect(pos=(-110, -110), size=(60, 60)), image("frontend_check_on"),
                             call(f"{root}/Settings", "SettingsPanel", "TurnStatusIcons")]),
        obj("StatusHint", [rect(pos=(150, -110), size=(380, 64))] + text("", 20, "Body", "#5a3a1eff", "MiddleLeft", False, key="SettingStatusHint", wrap=True)),
        wide("Facebook", "LinkFacebook", (-260, -185), home("Facebook"), (200, 64), font=26),
        wide("Twitter", "LinkTwitter", (-50, -185), home("Twitter"), (200, 64), font=26),
        wide("Policy", "PrivacyPolicy", (190, -185), home("OpenPolicy"), (260, 64), font=26),
        wide("ResetLevels", "ResetLevels", (-165, -258), call(f"{root}/Settings", "ResetData", "Reset"),
             (310, 64), "frontend_btn_wide_red", 24),
        wide("ResetGame", "ResetGame", (165, -258), call(f"{root}/Settings", "ResetData", "ResetGame"),
             (310, 64), "frontend_btn_wide_red", 24),
        obj("Close", [rect((1, 1), None, (0.5, 0.5), (-10, -10), (88, 88)), image("ui_btn_close"), home("Setting", 0)]),
    ]
    panel = obj("Settings", [stretch(),
                             {"type": "SettingsPanel", "soundVolumeSlider": {"ref": f"{p}/SoundVolume"},
                              "musicVolumeSlider": {"ref": f"{p}/MusicVolume"},
                              "englishMark": {"ref": f"{p}/English/Mark"}, "chineseMark": {"ref": f"{p}/Chinese/Mark"},
                              "size100Mark": {"ref": f"{p}/Size100/Mark"}, "size125Mark": {"ref": f"{p}/Size125/Mark"},
                              "size150Mark": {"ref": f"{p}/Size150/Mark"},
                              "statusIconsImage": {"ref": f"{p}/StatusToggle"},
                              "statusIconsOn": "frontend_check_on", "statusIconsOff": "frontend_check_off"},
                             {"type": "ResetData", "confirmDialog": {"ref": f"{root}/Confirm"}}], [
        dimmer(),
        obj("Panel", [rect(size=(900, 640), pos=(0, -34)), image("ui_panel", kind="Sliced")], body + [
            obj("Ribbon", [rect((0.5, 1), None, (0.5, 0.5), (0, -6), (560, 110)),
                           image("ui_ribbon_start", kind="Sliced", raycast=False)], [
                obj("Title", [stretch()] + text("", 44, "Display", "#ffeb04ff", key="Settings"))])])],
        active=False)
    return panel


def confirm(root):
    p = f"{root}/Confirm"
    return obj("Confirm", [stretch(), {"type": "MenuConfirmDialog", "panel": {"ref": p},
                                       "question": {"ref": f"{p}/Panel/Question"}}], [
        dimmer("d0"),
        obj("Panel", [rect(size=(620, 320)), image("ui_panel", kind="Sliced")], [
            obj("Question", [rect((0, 0), (1, 1), pos=(0, 50), size=(-90, -150))] +
                text("", 30, "Body", "#5a3a1eff", outline=False, wrap=True)),
            wide("Yes", "Yes", (-130, -90), call(p, "MenuConfirmDialog", "Yes"), (220, 80), "frontend_btn_wide_red"),
            wide("No", "No", (130, -90), call(p, "MenuConfirmDialog", "No"), (220, 80), "frontend_btn_wide_green")])],
        active=False)


def resume_battle(root):
    # Offered at start when a battle was cut off; the component sits on an always-active object.
    p = f"{root}/ResumeBattle"
    return obj("ResumeBattle", [stretch(), {"type": "ResumeBattle", "panel": {"ref": f"{p}/Dialog"},
                                            "question": {"ref": f"{p}/Dialog/Panel/Question"}}], [
        obj("Dialog", [stretch()], [
            dimmer("d0"),
            obj("Panel", [rect(size=(660, 360)), image("ui_panel", kind="Sliced")], [
                obj("Title", [rect((0, 1), (1, 1), (0.5, 1), (0, -34), (-80, 56))] +
                    text("", 38, "Display", "#ffeb04ff", key="ResumeBattleTitle")),
                obj("Question", [rect((0, 0), (1, 1), pos=(0, 30), size=(-90, -190))] +
                    text("", 28, "Body", "#5a3a1eff", outline=False, wrap=True)),
                wide("Decline", "ResumeBattleNo", (-140, -110), call(p, "ResumeBattle", "Decline"), (240, 80),
                     "frontend_btn_wide_red", 30),
                wide("Resume", "ResumeBattleYes", (140, -110), call(p, "ResumeBattle", "Resume"), (240, 80),
                     "frontend_btn_wide_green", 30)])],
            active=False)])


def menu():
    root = "MenuUI"
    home = lambda op, n=None: call(root, "MainMenuHomeScene", op, n)
    prefabs = os.path.join(ROOT, "prefabs", "frontend")
    panels, extra = [], {}
    if os.path.exists(os.path.join(prefabs, "MapPanel.json")):
        panels.append({"name": "MapPanel", "prefab": "frontend/MapPanel"})
        extra["MapUI"] = {"ref": f"{root}/MapPanel"}
    if os.path.exists(os.path.join(prefabs, "ShopPanel.json")):
        panels.append({"name": "ShopPanel", "prefab": "frontend/ShopPanel"})
        extra["ShopUI"] = {"ref": f"{root}/ShopPanel"}
    buttons = [
        wide("Play", "Play", (0, 40), home("OpenMap", 1), (340, 96), "frontend_btn_wide_green", 42),
        wide("Shop", "Shop", (0, -70), home("OpenShop", 1), (300, 84)),
        wide("Tutorial", "Tutorial", (0, -168), home("Tutorial"), (300, 84)),
        obj("SettingsButton", [rect((0, 0), None, (0, 0), (24, 24), (96, 96)), image("frontend_btn_settings"),
                               home("Setting", 1)]),
        obj("SoundButton", [rect((0, 0), None, (0, 0), (136, 24), (96, 96)), image("ui_btn_sound_on"), home("TurnSound")]),
        obj("MusicButton", [rect((0, 0), None, (0, 0), (248, 24), (96, 96)), image("ui_btn_music_on"), home("TurnMusic")]),
        obj("ExitButton", [rect((1, 0), None, (1, 0), (-24, 24), (96, 96)), image("frontend_btn_exit"), home("ExitGame")]),
    ]
    comp = {"type": "MainMenuHomeScene", "Loading": {"ref": f"{root}/Loading"},
            "Settings": {"ref": f"{root}/Settings"},
            "facebookLink": "https://www.facebook.com/", "twitterLink": "https://twitter.com/",
            "coinTxt": [{"ref": f"{root}/Coins/Value"}],
            "soundImage": {"ref": f"{root}/SoundButton"}, "musicImage": {"ref": f"{root}/MusicButton"},
            "soundImageOn": "ui_btn_sound_on", "soundImageOff": "ui_btn_sound_off",
            "musicImageOn": "ui_btn_music_on", "musicImageOff": "ui_btn_music_off",
            "slider": {"ref": f"{root}/Loading/Bar"}, "progressText": {"ref": f"{root}/Loading/Percent"},
            "confirmDialog": {"ref": f"{root}/Confirm"}}
    comp.update(extra)
    ui = obj(root, [{"type": "Canvas", "sortingOrder": 10}, rect((0, 0), (1, 1)), comp],
             backdrop() + [
                 obj("Title", [rect((0.5, 1), None, (0.5, 1), (0, -40), (900, 150))] +
                     text("PARAPET", 120, "Display", "#ffcf3fff")),
                 coins((-24, -20))] + buttons + panels + [settings_panel(root), confirm(root), resume_battle(root), loading_panel(root)])
    absolute(ui, "")
    return {"objects": [{"name": "KeptObjects", "prefab": "frontend/KeptObjects"},
                        {"name": "Main Camera", "tag": "MainCamera",
                         "components": [{"type": "Camera", "orthographicSize": 3.8, "backgroundColor": "#8fd3ffff"}]},
                        sound_manager("music_menu"), ui]}


def dump(path, note, data):
    write_made(path, note, data, "tools/make_frontend_ui.py")


if __name__ == "__main__":
    write_art()
    for name, (note, data) in kept_prefabs().items():
        dump(os.path.join(ROOT, "prefabs", "frontend", f"{name}.json"), note, data)
    dump(os.path.join(ROOT, "scenes", "Splash.json"), "The splash: the kept objects, then the home screen loads.", splash())
    dump(os.path.join(ROOT, "scenes", "Menu.json"), "The home screen.", menu())
    # The tutorial is the battle with the first hints over it.
    with open(os.path.join(ROOT, "scenes", "Playing.json")) as f:
        battle = json.loads("\n".join(l for l in f.read().splitlines() if not l.lstrip().startswith("//")))
    if not any(o.get("prefab") == "Hints" for o in battle["objects"]):
        battle["objects"].append({"name": "Hints", "prefab": "Hints"})
    dump(os.path.join(ROOT, "scenes", "Tutorial.json"),
         "The guided first battle: level 1 of the battle scene with its first hints (from Playing.json).", battle)
