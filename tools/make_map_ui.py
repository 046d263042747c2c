#!/usr/bin/env python3
"""Writes the world map: its art (content/art/map/ and its sprite sheet) and the map panel
(content/prefabs/frontend/MapPanel.json) that the home screen opens, in the battle interface's
look. Three world pages of twelve level buttons each, side by side on one strip. Edit here and
run it again."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from make_battle_ui import rect, stretch, obj, image, text, svg, call, write_made, write_sheet  # noqa: E402

ROOT = os.path.join(os.path.dirname(__file__), "..", "content")
OUT = "#2b2233"
PAGE = 1280          # one page fills the design width
WORLDS = 3
PER_WORLD = 12
# Each page shows its world's own backdrop (the battle's far layers).
BACKDROPS = {1: ("bg_sky", "bg_far", "bg_mid"),
             2: ("desert_bg_sky", "desert_bg_far", "desert_bg_mid"),
             3: ("night_bg_sky", "night_bg_far", "night_bg_mid")}


def tile(face, lip, light, extra, note):
    # A square level plaque: a darker lip below, the face, a gold trim and a highlight.
    return svg(140, 140, "\n".join([
        f'<rect x="4" y="12" width="132" height="124" rx="30" fill="{lip}" stroke="{OUT}" stroke-width="3"/>',
        f'<rect x="4" y="4" width="132" height="124" rx="30" fill="{face}" stroke="{OUT}" stroke-width="3"/>',
        f'<rect x="14" y="12" width="112" height="34" rx="16" fill="{light}" opacity="0.5"/>',
        '<rect x="10" y="10" width="120" height="112" rx="25" fill="none" stroke="#ffcf3f" stroke-width="4" opacity="0.85"/>',
        extra]), note)


# The padlock hangs at the lower right corner, clear of the level number.
PADLOCK = ('<g transform="translate(34.4 49.4) scale(0.72)">'
           f'<path d="M88 86 V76 A14 14 0 0 1 116 76 V86" fill="none" stroke="{OUT}" stroke-width="9"/>'
           '<path d="M88 86 V76 A14 14 0 0 1 116 76 V86" fill="none" stroke="#c9d1d9" stroke-width="4"/>'
           f'<rect x="80" y="84" width="44" height="36" rx="7" fill="#ffcf3f" stroke="{OUT}" stroke-width="3"/>'
           f'<circle cx="102" cy="99" r="5" fill="{OUT}"/><rect x="100" y="100" width="4" height="11" fill="{OUT}"/>'
           '</g>')


def arrow(direction, note):
    # A round gold-rimmed button with a white chevron.
    d = "M40 28 L60 46 L40 64" if direction > 0 else "M56 28 L36 46 L56 64"
    return svg(96, 96, "\n".join([
        f'<circle cx="48" cy="50" r="43" fill="#b8771a" stroke="{OUT}" stroke-width="3"/>',
        f'<circle cx="48" cy="46" r="43" fill="#e8a82a" stroke="{OUT}" stroke-width="3"/>',
        '<circle cx="46.4" cy="44.4" r="39.2" fill="#ffcf3f"/>',
        f'<circle cx="48" cy="46" r="33.5" fill="#4f8a3c" stroke="{OUT}" stroke-width="3"/>',
        '<circle cx="46" cy="44" r="30" fill="#5f9e45"/>',
        f'<path d="{d}" fill="none" stroke="{OUT}" stroke-width="14" stroke-linecap="round" stroke-linejoin="round"/>',
        f'<path d="{d}" fill="none" stroke="#ffffff" stroke-width="8" stroke-linecap="round" stroke-linejoin="round"/>']),
        note)


ART = {
    "level_pass": tile("#a0652f", "#6e431d", "#c98b4e", "", "a passed level: wooden plaque"),
    "level_open": tile("#5f9e45", "#3f6e2c", "#8ccf6a",
                       '<rect x="-1" y="-1" width="142" height="142" rx="34" fill="none" stroke="#fff36b" '
                       'stroke-width="5" opacity="0.9"/>', "the next level to play: green plaque, glowing rim"),
    "level_lock": tile("#7d7468", "#554e45", "#b8b2a7", PADLOCK, "a locked level: stone plaque with a padlock"),
    "level_shadow": svg(140, 140, '<rect x="8" y="20" width="128" height="120" rx="30" fill="#2b2233" '
                        'opacity="0.35"/>', "soft shadow under a level plaque"),
    "btn_prev": arrow(-1, "previous world"),
    "btn_next": arrow(+1, "next world"),
}


def write_art():
    folder = os.path.join(ROOT, "art", "map")
    write_sheet(folder, "map", ART.items())


def level_button(world, level, col, row, page_path):
    name = f"Level{level:02d}"
    p = f"{page_path}/{name}"
    x, y = -450 + 180 * col, 110 - 250 * row
    star_x = (-42, 0, 42)
    star_y = (-4, 4, -4)
    empties = [obj(f"Slot{i + 1}", [rect(pos=(star_x[i], star_y[i]), size=(40, 40)),
                                    image("ui_star_empty", raycast=False)]) for i in range(3)]
    fulls = [obj(f"Star{i + 1}", [rect(pos=(star_x[i], star_y[i]), size=(40, 40)),
                                  image("ui_star_full", raycast=False)]) for i in range(3)]
    comps = [rect(pos=(x, y), size=(140, 140)), image("map_level_shadow"), call(p, "Level", "Play"),
             {"type": "Level", "world": world, "level": level,
              "numberTxt": {"ref": f"{p}/Number"}, "imgLock": {"ref": f"{p}/Lock"},
              "imgOpen": {"ref": f"{p}/Open"}, "imgPass": {"ref": f"{p}/Pass"},
              "starGroup": {"ref": f"{p}/Stars"}, "star1": {"ref": f"{p}/Stars/Star1"},
              "star2": {"ref": f"{p}/Stars/Star2"}, "star3": {"ref": f"{p}/Stars/Star3"},
              "imgSoon": {"ref": f"{p}/Soon"}}]
    return obj(name, comps, [
        obj("Pass", [stretch(), image("map_level_pass", raycast=False)], active=False),
        obj("Open", [stretch(), image("map_level_open", raycast=False)], active=False),
        obj("Lock", [stretch(), image("map_level_lock", raycast=False)]),
        obj("Number", [rect((0, 0), (1, 1), pos=(-4, 14), size=(-28, -48))] +
            text(str(level), 56, "Display", "#ffffffff")),
        obj("Stars", [rect(pos=(0, -84), size=(140, 48))], empties + fulls, active=False),
        obj("Soon", [rect(pos=(0, -88), size=(176, 40))] +
            text("", 22, "Display", "#ffeb04ff", key="ComingSoon"), active=False),
    ])


def page(world, strip):
    p = f"{strip}/World{world}"
    sky, far, mid = BACKDROPS[world]
    buttons = [level_button(world, (world - 1) * PER_WORLD + i + 1, i % 6, i // 6, p) for i in range(PER_WORLD)]
    return obj(f"World{world}", [rect(pos=((world - 1) * PAGE, 0), size=(PAGE, 720))], [
        obj("Sky", [stretch(), image(sky, raycast=False)]),
        obj("Far", [rect((0, 0), (1, 0), (0.5, 0), (0, 0), (0, 330)), image(far, raycast=False)]),
        obj("Mid", [rect((0, 0), (1, 0), (0.5, 0), (0, -40), (0, 300)), image(mid, raycast=False)]),
        obj("Ribbon", [rect((0.5, 1), None, (0.5, 1), (0, -8), (560, 110)),
                       image("ui_ribbon_start", kind="Sliced", raycast=False)], [
            obj("Title", [rect((0, 0), (1, 1), pos=(0, 12), size=(-120, -40))] +
                text("", 40, "Display", "#ffeb04ff", key=f"World{world}"))]),
    ] + buttons)


def map_panel():
    root = "MapPanel"
    strip = f"{root}/Strip"
    me = lambda op, n=None: call(root, "MapControllerUI", op, n)
    comp = {"type": "MapControllerUI", "BlockLevel": {"ref": strip}, "howManyBlocks": WORLDS,
            "step": PAGE, "worldTxt": {"ref": f"{root}/Page/Label"}, "music": "music_map",
            "unlockAllButton": {"ref": f"{root}/UnlockAll"}}
    return obj(root, [stretch(), comp], [
        obj("Dim", [stretch(), image(color="#140c1cff")]),
        obj("Strip", [rect(size=(PAGE, 720))], [page(w, strip) for w in range(1, WORLDS + 1)]),
        obj("Pre", [rect((0, 0.5), None, (0, 0.5), (24, -10), (104, 104)), image("map_btn_prev"), me("Pre")]),
        obj("Next", [rect((1, 0.5), None, (1, 0.5), (-24, -10), (104, 104)), image("map_btn_next"), me("Next")]),
        obj("Page", [rect((0.5, 0), None, (0.5, 0), (0, 22), (180, 60)),
                     image("ui_label_plate", kind="Sliced", raycast=False)], [
            obj("Label", [stretch()] + text("1/3", 32, "Display", "#ffeb04ff"))]),
        obj("Close", [rect((1, 1), None, (0.5, 0.5), (-56, -56), (88, 88)), image("ui_btn_close"), me("Close")]),
        obj("UnlockAll", [rect((0, 0), None, (0, 0), (24, 20), (260, 68)),
                          image("frontend_btn_wide_red", kind="Sliced"), me("UnlockAllLevels")], [
            obj("Label", [rect((0, 0), (1, 1), pos=(0, 3), size=(-36, -22))] +
                text("", 26, "Display", key="UnlockAll"))]),
    ])


def dump(path, note, data):
    write_made(path, note, data, "tools/make_map_ui.py")


if __name__ == "__main__":
    write_art()
    dump(os.path.join(ROOT, "prefabs", "frontend", "MapPanel.json"),
         "The world map: three world pages of twelve level buttons on a strip.", map_panel())
