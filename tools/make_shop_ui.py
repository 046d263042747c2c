#!/usr/bin/env python3
"""Writes the shop: its art (content/art/shop/ and shop_sprites.json, with a portrait of every
archer type drawn from the archers' own part pictures) and content/prefabs/frontend/ShopPanel.json
(three tabs: the archers' upgrade cards, the wall, the boost packs; an information page per archer;
the not-enough-coins popup), in the battle interface's look. Edit here and run it again."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from make_battle_ui import rect, stretch, obj, image, text, dimmer, svg, read_json, part_body, svg_size, call, write_made, write_sheet  # noqa: E402

ROOT = os.path.join(os.path.dirname(__file__), "..", "content")
OUT = "#2b2233"
INK = "#5a3a1eff"     # body text on parchment
GREEN = "#3f8a2cff"   # the next step's bonus
SHOP = "ShopPanel"

# The archer types the shop sells upgrades for, in the order of their cards: the wall slot's
# five tiers, then the two placeable characters. (prefab, look in the part pictures, name key)
ARCHERS = [
    ("ArcherTier1", "recruit", "ArcherRecruit"),
    ("ArcherTier2", "bowman", "ArcherBowman"),
    ("ArcherTier3", "ranger", "ArcherRanger"),
    ("ArcherTier4", "veteran", "ArcherVeteran"),
    ("ArcherTier5", "marksman", "ArcherMarksman"),
    ("PoisonArcher", "poison", "ArcherPoison"),
    ("FrostArcher", "frost", "ArcherFrost"),
]
BOOSTS = [  # (itemType, name key, description key, icon)
    ("DoubleArrow", "DoubleArrow", "DoubleArrowInfo", "icon_boost_double"),
    ("Posion", "PoisonArrow", "PoisonArrowInfo", "icon_boost_poison"),
    ("Freeze", "FreezeArrow", "FreezeArrowInfo", "icon_boost_freeze"),
]
PACK = 3  # boosts per pack


# ---- art ---------------------------------------------------------------------------------------

def tab(face, lip, light, note):
    # A plank tab, nine-sliceable (borders 36, 28).
    return svg(220, 72, "\n".join([
        f'<rect x="3" y="10" width="214" height="58" rx="22" fill="{lip}" stroke="{OUT}" stroke-width="3"/>',
        f'<rect x="3" y="4" width="214" height="58" rx="22" fill="{face}" stroke="{OUT}" stroke-width="3"/>',
        f'<rect x="12" y="10" width="196" height="18" rx="9" fill="{light}" opacity="0.55"/>']), note)


def card(note, face="#f6e6bf", rim="#cfae6e"):
    # A card on the parchment: a darker rim, a light face, a soft inner line (borders 28).
    return svg(200, 200, "\n".join([
        f'<rect x="3" y="6" width="194" height="191" rx="20" fill="{OUT}" fill-opacity="0.25"/>',
        f'<rect x="3" y="3" width="194" height="191" rx="20" fill="{rim}" stroke="{OUT}" stroke-width="3"/>',
        f'<rect x="10" y="10" width="180" height="177" rx="14" fill="{face}"/>',
        '<rect x="14" y="14" width="172" height="169" rx="11" fill="none" stroke="#ffffff" '
        'stroke-width="2" opacity="0.5"/>']), note)


def dot(on):
    if on:
        body = (f'<circle cx="18" cy="19" r="14" fill="#b8771a" stroke="{OUT}" stroke-width="3"/>'
                f'<circle cx="18" cy="17" r="14" fill="#ffcf3f" stroke="{OUT}" stroke-width="3"/>'
                '<circle cx="14" cy="13" r="5" fill="#ffe58a"/>')
        return svg(36, 36, body, "a bought step: a gold stud")
    body = (f'<circle cx="18" cy="18" r="14" fill="#7d7468" stroke="{OUT}" stroke-width="3"/>'
            '<circle cx="18" cy="20" r="9" fill="#554e45"/>')
    return svg(36, 36, body, "a step not bought yet: an empty socket")


INFO_BADGE = svg(44, 44, "\n".join([
    f'<circle cx="22" cy="22" r="19" fill="#4a7dc7" stroke="{OUT}" stroke-width="3"/>',
    '<circle cx="22" cy="13" r="3.5" fill="#ffffff"/>',
    '<path d="M22 20 V33" stroke="#ffffff" stroke-width="6" stroke-linecap="round"/>']),
    "more about this archer: an i")

BORDERS = {"shop_tab_on": [36, 28, 36, 28], "shop_tab_off": [36, 28, 36, 28],
           "shop_card": [28, 28, 28, 28], "shop_card_wall": [28, 28, 28, 28]}


def portrait(prefab, look, sheet):
    """The archer standing at rest, as the battle draws it: its parts at the rig's places and in
    its drawing order, turned to face right as on the wall, over a sky-blue backdrop."""
    rig = read_json(os.path.join(ROOT, "prefabs", "archers", f"{prefab}.json"))
    parts = []

    def walk(node, x, y):
        px, py = (node.get("position") or [0, 0])[:2]
        x, y = x + px, y + py
        for c in node.get("components", []):
            s = c.get("sprite", "")
            if c.get("type") == "SpriteRenderer" and s.startswith(f"archers_{look}_"):
                parts.append((c.get("sortingOrder", 0), s, x, y))
        for child in node.get("children", []):
            if child.get("active", True):
                walk(child, x, y)

    for child in rig.get("children", []):
        if child["name"] == "Body":
            walk(child, 0.0, 0.0)
    w, h, scale = 120, 150, 1.25
    # The figure's feet stand near the bottom, its middle at the middle.
    ox, oy = w / 2 - 4, h - 18
    layers = [f'<rect x="3" y="3" width="{w - 6}" height="{h - 6}" rx="16" fill="#bfe6ff" '
              f'stroke="{OUT}" stroke-width="3"/>',
              f'<ellipse cx="{w / 2}" cy="{h - 18}" rx="36" ry="7" fill="{OUT}" fill-opacity="0.25"/>']
    for _, sprite, x, y in sorted(parts):
        entry = sheet[sprite]
        file = os.path.join(ROOT, "art", entry["file"])
        sw, sh = svg_size(file)
        pvx, pvy = entry["pivot"][0] * sw, (1 - entry["pivot"][1]) * sh
        # The rig is turned about its upright axis: places and pictures are mirrored.
        sx, sy = ox - x * 100 * scale, oy - y * 100 * scale
        layers.append(f'<g transform="translate({sx:.2f} {sy:.2f}) scale({-scale} {scale}) '
                      f'translate({-pvx:.2f} {-pvy:.2f})">{part_body(file)}</g>')
    return svg(w, h, "\n".join(layers), f"shop portrait: {prefab} ({look}) at rest, facing right")


def write_art():
    folder = os.path.join(ROOT, "art", "shop")
    os.makedirs(folder, exist_ok=True)
    archers = read_json(os.path.join(ROOT, "art", "archers", "archers_sprites.json"))["sprites"]
    art = {
        "tab_on": tab("#ffcf3f", "#b8771a", "#ffe58a", "the selected tab"),
        "tab_off": tab("#a0652f", "#6e431d", "#c98b4e", "a tab not selected"),
        "card": card("an archer or boost card, nine-sliceable, borders 28"),
        "card_wall": card("the wall's card, nine-sliceable, borders 28", "#efe4cf", "#b8b2a7"),
        "dot_on": dot(True),
        "dot_off": dot(False),
        "info": INFO_BADGE,
    }
    for prefab, look, _ in ARCHERS:
        art[f"portrait_{look}"] = portrait(prefab, look, archers)
    write_sheet(folder, "shop", art.items(), BORDERS, "The shop's pictures (written by tools/make_shop_ui.py)")


# ---- the panel ---------------------------------------------------------------------------------

def ref(path):
    return {"ref": path}


def label(name, pos, size, font_size=22, font="Body", color=INK, align="MiddleLeft", key=None,
          outline=False, wrap=False, active=True):
    return obj(name, [rect(pos=pos, size=size)] +
               text("", font_size, font, color, align, outline, key=key, wrap=wrap), active=active)


def buy_button(path, name, pos, size, action):
    # A green plank with a coin and the price on it; the price label is the card's.
    w, h = size
    return obj(name, [rect(pos=pos, size=size), image("frontend_btn_wide_green", kind="Sliced"), action], [
        obj("Coin", [rect((0, 0.5), None, (0.5, 0.5), (34, 3), (40, 40)), image("ui_icon_coin", raycast=False)]),
        obj("Price", [rect((0, 0), (1, 1), pos=(18, 3), size=(-76, -16))] +
            text("0", 28, "Display", "#ffffffff"))])


def archer_card(i, prefab, look, name_key, x, y):
    p = f"{SHOP}/Panel/Archers/{prefab}"
    info = f"Info{prefab}"
    badges = [obj(n, [rect(pos=(-114 + 28 * k, 94), size=(30, 30)), image(s, raycast=False)], active=False)
              for k, (n, s) in enumerate([("DoubleArrow", "archers_badge_double"),
                                          ("PoisonFX", "archers_badge_poison"),
                                          ("FreezeFX", "archers_badge_ice")])]
    comp = {"type": "ShopCharacterUpgrade", "characterID": {"prefab": f"archers/{prefab}"},
            "currentRangeDamage": ref(f"{p}/Damage"), "upgradeRangeDamageStep": ref(f"{p}/DamageStep"),
            "currentCritical": ref(f"{p}/Crit"), "upgradeCriticleStep": ref(f"{p}/CritStep"),
            "price": ref(f"{p}/Buy/Price"), "dot": ref(f"{p}/Dots/Dot"), "dotHoder": ref(f"{p}/Dots"),
            "dotImageOn": "shop_dot_on", "dotImageOff": "shop_dot_off",
            "doubleArrow": ref(f"{p}/DoubleArrow"), "poisonFX": ref(f"{p}/PoisonFX"),
            "freezeFX": ref(f"{p}/FreezeFX"), "dotSpacing": 31}
    return obj(prefab, [rect(pos=(x, y), size=(268, 226)), image("shop_card", kind="Sliced", raycast=False), comp], [
        # The portrait opens the archer's information page.
        obj("Portrait", [rect(pos=(-78, 50), size=(92, 115)), image(f"shop_portrait_{look}"),
                         call(SHOP, "ShopManager", "SwichPanel", txt=info)], [
            obj("Info", [rect((1, 0), None, (0.5, 0.5), (-6, 14), (34, 34)), image("shop_info", raycast=False)])]),
        label("Name", (50, 82), (160, 44), 24, "Display", "#ffffffff", "MiddleCenter", name_key, outline=True),
        obj("Dots", [rect(pos=(50, 36), size=(160, 36))], [
            obj("Dot", [rect(pos=(0, 0), size=(28, 28)), image("shop_dot_off", raycast=False)])]),
    ] + badges + [
        label("Damage", (-22, -23), (180, 28), 20),
        label("DamageStep", (96, -23), (44, 28), 20, color=GREEN, align="MiddleRight"),
        label("Crit", (-22, -49), (180, 28), 20),
        label("CritStep", (96, -49), (44, 28), 20, color=GREEN, align="MiddleRight"),
        buy_button(p, "Buy", (0, -85), (200, 50), call(p, "ShopCharacterUpgrade", "Upgrade")),
    ])


def archer_info(prefab, look, name_key):
    p = f"{SHOP}/Panel/Info{prefab}"

    def ability(n, sprite, key, yy):
        return obj(n, [rect(pos=(170, yy), size=(420, 60))], [
            obj("Icon", [rect((0, 0.5), None, (0.5, 0.5), (30, 0), (52, 52)), image(sprite, raycast=False)]),
            obj("Label", [rect((0, 0), (1, 1), pos=(40, 0), size=(-80, 0))] +
                text("", 26, "Body", INK, "MiddleLeft", False, key=key))])

    return obj(f"Info{prefab}", [rect(pos=(0, -21), size=(1150, 462)),
                                 {"type": "ArcherInformation", "upgradedCharacterID": {"prefab": f"archers/{prefab}"},
                                  "priceTxt": ref(f"{p}/Card/Price"), "damageTxt": ref(f"{p}/Card/Damage"),
                                  "doubleIco": ref(f"{p}/Card/Double/Icon"), "iceIco": ref(f"{p}/Card/Ice/Icon"),
                                  "poisonIco": ref(f"{p}/Card/Poison/Icon")}], [
        obj("Card", [rect(pos=(0, 30), size=(820, 380)), image("shop_card", kind="Sliced", raycast=False)], [
            obj("Portrait", [rect(pos=(-250, 0), size=(224, 280)), image(f"shop_portrait_{look}", raycast=False)]),
            label("Name", (170, 128), (420, 60), 40, "Display", "#ffffffff", "MiddleLeft", name_key, outline=True),
            label("Price", (170, 74), (420, 44), 28, "Display", "#ffeb04ff", outline=True),
            label("Damage", (170, 30), (420, 44), 28, "Display", "#ffffffff", outline=True),
            ability("Double", "archers_badge_double", "DoubleShot", -26),
            ability("Ice", "archers_badge_ice", "FreezeShot", -82),
            ability("Poison", "archers_badge_poison", "PoisonShot", -138),
        ]),
        obj("Back", [rect(pos=(0, -196), size=(240, 64)), image("frontend_btn_wide", kind="Sliced"),
                     call(SHOP, "ShopManager", "SwichPanel", txt="Archers")], [
            obj("Label", [rect((0, 0), (1, 1), pos=(0, 3), size=(-36, -20))] + text("", 30, "Display", key="Back"))]),
    ], active=False)


def wall_page():
    p = f"{SHOP}/Panel/Wall/Card"
    dots = [obj(f"Dot{i + 1}", [rect(pos=(-96 + 48 * i, 0), size=(40, 40)), image("shop_dot_off", raycast=False)])
            for i in range(5)]
    comp = {"type": "ShopItemUpgrade", "itemName": "StrongWall", "infor": "StrongWallInfo", "maxUpgrade": 5,
            "upgradeDots": [ref(f"{p}/Dots/Dot{i + 1}") for i in range(5)],
            "dotImageOn": "shop_dot_on", "dotImageOff": "shop_dot_off",
            "nameTxt": ref(f"{p}/Name"), "inforTxt": ref(f"{p}/Info"), "coinTxt": ref(f"{p}/Buy/Price"),
            "coinPrice": 1000, "upgradeButton": ref(f"{p}/Buy"), "StrongPerUpgrade": 0.2}
    return obj("Wall", [rect(pos=(0, -21), size=(1150, 462))], [
        obj("Card", [rect(pos=(0, 0), size=(820, 440)), image("shop_card_wall", kind="Sliced", raycast=False), comp], [
            obj("Picture", [rect(pos=(-240, 0), size=(224, 352)), image("wall_0", raycast=False)]),
            label("Name", (150, 150), (440, 60), 40, "Display", "#ffffffff", "MiddleCenter", outline=True),
            label("Info", (150, 74), (440, 90), 26, align="MiddleCenter", wrap=True),
            obj("Dots", [rect(pos=(150, -10), size=(260, 48))], dots),
            buy_button(p, "Buy", (150, -116), (280, 80), call(p, "ShopItemUpgrade", "Upgrade")),
        ])], active=False)


def items_page():
    cards = []
    for i, (kind, name_key, info_key, icon) in enumerate(BOOSTS):
        p = f"{SHOP}/Panel/Items/{kind}"
        comp = {"type": "ShopItemReward", "itemName": name_key, "itemType": kind, "rewardedUnit": PACK,
                "nameTxt": ref(f"{p}/Name"), "rewardedAmountTxt": ref(f"{p}/Icon/Pack"),
                "currentAmountTxt": ref(f"{p}/Owned"), "coinPrice": 1000, "coinTxt": ref(f"{p}/Buy/Price")}
        cards.append(obj(kind, [rect(pos=(-370 + 370 * i, 0), size=(340, 440)),
                                image("shop_card", kind="Sliced", raycast=False), comp], [
            obj("Icon", [rect(pos=(0, 134), size=(124, 124)), image(icon, raycast=False)], [
                obj("Pack", [rect((1, 0), None, (0.5, 0.5), (-4, 12), (80, 44))] +
                    text("x3", 34, "Display", "#ffeb04ff"))]),
            label("Name", (0, 46), (300, 48), 30, "Display", "#ffffffff", "MiddleCenter", outline=True),
            label("Info", (0, -26), (306, 84), 20, align="MiddleCenter", key=info_key, wrap=True),
            label("Owned", (0, -92), (290, 36), 24, align="MiddleCenter"),
            buy_button(p, "Buy", (0, -160), (240, 68), call(p, "ShopItemReward", "UseCoin")),
        ]))
    return obj("Items", [rect(pos=(0, -21), size=(1150, 462))], cards, active=False)


def not_enough_coins():
    p = f"{SHOP}/NotEnoughCoins"
    return obj("NotEnoughCoins", [stretch(), {"type": "NotEnoughCoins", "Panel": ref(f"{p}/Popup")}], [
        obj("Popup", [stretch()], [
            dimmer("c0"),
            obj("Panel", [rect(pos=(0, -10), size=(720, 420)), image("ui_panel", kind="Sliced")], [
                obj("Ribbon", [rect((0.5, 1), None, (0.5, 0.5), (0, -6), (600, 110)),
                               image("ui_ribbon_start", kind="Sliced", raycast=False)], [
                    obj("Title", [stretch()] + text("", 40, "Display", "#ffeb04ff", key="NotEnoughCoins"))]),
                label("Question", (0, 60), (600, 90), 28, align="MiddleCenter", key="WatchVideoForCoins", wrap=True),
                {"name": "WatchVideo", "prefab": "ads/WatchVideoForCoins", "position": [0, -80]},
                obj("Close", [rect((1, 1), None, (0.5, 0.5), (-10, -10), (88, 88)), image("ui_btn_close"),
                              call(p, "NotEnoughCoins", "Close")])])])])


def shop():
    tabs = [("Archers", "ShopArchers"), ("Wall", "Wall"), ("Items", "Items")]
    t = f"{SHOP}/Panel/Tabs"
    tab_objs = [obj(f"{page}Tab", [rect(pos=(-250 + 230 * i, 0), size=(220, 68)), image("shop_tab_off", kind="Sliced"),
                                   call(SHOP, "ShopManager", "SwichPanel", txt=page)], [
        obj("Label", [rect((0, 0), (1, 1), pos=(0, 5), size=(-30, -22))] + text("", 28, "Display", key=key))])
        for i, (page, key) in enumerate(tabs)]
    archer_cards = [archer_card(i, prefab, look, key, (-417 if i < 4 else -278) + 278 * (i % 4), 118 - 236 * (i // 4))
                    for i, (prefab, look, key) in enumerate(ARCHERS)]
    pages = [obj("Archers", [rect(pos=(0, -21), size=(1150, 462))], archer_cards), wall_page(), items_page()]
    infos = [archer_info(prefab, look, key) for prefab, look, key in ARCHERS]
    manager = {"type": "ShopManager",
               "shopPanels": [ref(f"{SHOP}/Panel/{n}") for n in ["Archers", "Wall", "Items"]] +
                             [ref(f"{SHOP}/Panel/Info{prefab}") for prefab, _, _ in ARCHERS],
               "buttonActiveImage": "shop_tab_on", "buttonInActiveImage": "shop_tab_off",
               "upgradeBut": ref(f"{t}/ArchersTab"), "buyCoinBut": ref(f"{t}/WallTab"),
               "moreTabButtons": [ref(f"{t}/ItemsTab")]}
    coins = obj("Coins", [rect((1, 1), None, (1, 1), (-44, -72), (190, 60)),
                          image("ui_label_plate", kind="Sliced", raycast=False),
                          {"type": "ShopCoins", "coinTxt": ref(f"{SHOP}/Panel/Coins/Value")}], [
        obj("Icon", [rect((0, 0.5), None, (0.5, 0.5), (4, 0), (60, 60)), image("ui_icon_coin", raycast=False)]),
        obj("Value", [rect((0, 0), (1, 1), (0.5, 0.5), (16, 0), (-40, 0))] + text("0", 30, "Display", "#ffeb04ff"))])
    panel = obj("Panel", [rect(pos=(0, -22), size=(1200, 672)), image("ui_panel", kind="Sliced")], [
        obj("Tabs", [rect((0.5, 1), None, (0.5, 0.5), (0, -86), (700, 72))], tab_objs),
        coins] + pages + infos + [
        obj("Ribbon", [rect((0.5, 1), None, (0.5, 0.5), (0, -4), (560, 96)),
                       image("ui_ribbon_start", kind="Sliced", raycast=False)], [
            obj("Title", [stretch()] + text("", 40, "Display", "#ffeb04ff", key="Shop"))]),
        obj("Close", [rect((1, 1), None, (0.5, 0.5), (-40, -16), (88, 88)), image("ui_btn_close"),
                      call(SHOP, "ShopManager", "CloseShop")])])
    # Nearly opaque behind the shop: the home screen's own labels should not show through.
    root = obj(SHOP, [stretch(), manager, {"type": "ShopMenuPopupUI"}], [dimmer("e8"), panel, not_enough_coins()],
               active=False)
    return root


def dump(path, note, data):
    write_made(path, note, data, "tools/make_shop_ui.py")


if __name__ == "__main__":
    write_art()
    dump(os.path.join(ROOT, "prefabs", "frontend", "ShopPanel.json"),
         "The shop: archer upgrades, the wall, boost packs, archer pages and the not-enough-coins popup.",
         shop())
