#!/usr/bin/env python3
"""Writes the shop's six item lists (assets/Shop/*Items.json) and the shop picture table
(assets/Shop/ShopSprites.json) from the built-in catalogue strings of game/core/RemoteKeys.inc, so
every item the default catalogue names has a record and a picture. Run it from the repository root
after changing a built-in catalogue string."""

import json
import pathlib
import re

ROOT = pathlib.Path(__file__).resolve().parent.parent
KEYS = ROOT / "game/core/RemoteKeys.inc"
OUT = ROOT / "assets/Shop"

# (list file, ShopType, remote property of its catalogue string)
LISTS = [
    ("HairColorItems", "Hair", "ShopHairColorItemsData"),
    ("HairStyleItems", "HairStyle", "ShopHairStyleItemsData"),
    ("PlayerItems", "Player", "ShopPlayerItemsData"),
    ("AccessoryItems", "Accessory", "ShopAccessoryItemsData"),
    ("HeadAccessoryItems", "HeadAccessory", "ShopHeadAccessoryItemsData"),
    ("HandAccessoryItems", "HandAccessory", "ShopHandAccessoryItemsData"),
]

THEMES = ["halloween_theme", "christmas_theme", "valentines_theme", "spring_break_theme", "summer_theme"]


def default_string(prop):
    text = KEYS.read_text()
    m = re.search(r"ZORVIK_REMOTE_KEY\(Text, %s, \"[^\"]*\",((?:\s*\"[^\"]*\")+)\)" % prop, text)
    if not m:
        raise SystemExit("no built-in string for " + prop)
    return "".join(re.findall(r"\"([^\"]*)\"", m.group(1)))


def theme_of(item_id, sub):
    if sub != "Exclusive":
        return "normal_theme"
    for word, theme in [("Halloween", "halloween_theme"), ("Christmas", "christmas_theme"),
                        ("Valentines", "valentines_theme"), ("SpringBreak", "spring_break_theme"),
                        ("Summer", "summer_theme")]:
        if word in item_id:
            return theme
    number = int(re.sub(r"\D", "", item_id) or 0)
    return THEMES[number % len(THEMES)]


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    pictures = {"Hair": [], "Player": [], "Accessory": [], "HairStyle": []}
    for file, kind, prop in LISTS:
        records = [r.split(",") for r in default_string(prop).split(";") if r]
        items = []
        for fields in records:
            item_id, sub = fields[0], fields[1]
            items.append({"ItemId": item_id, "EventName": "", "ItemImage": "Shop/" + item_id,
                          "ShopType": kind, "SubShopType": sub, "ThemeType": theme_of(item_id, sub),
                          "Order": int(fields[2]), "IsActive": fields[3] == "True"})
            picture_kind = "Accessory" if "Accessory" in kind else kind
            if item_id not in pictures[picture_kind]:
                pictures[picture_kind].append(item_id)
        (OUT / (file + ".json")).write_text(json.dumps({"ShopType": kind, "ShopItemDatas": items}, indent=1) + "\n")
    sprites = {
        "hairType": pictures["Hair"], "hairTypeTexture": pictures["Hair"],
        "hairSilhouetteType": pictures["Hair"], "hairStyleType": pictures["HairStyle"],
        "playerType": pictures["Player"], "playerSilhouetteType": pictures["Player"],
        "accessoryType": pictures["Accessory"], "accessorySilhouetteType": pictures["Accessory"],
        "questionSprite": "Shop/QuestionMark", "noThumbnail": "Shop/NoThumbnail",
    }
    (OUT / "ShopSprites.json").write_text(json.dumps(sprites, indent=1) + "\n")
    print("wrote %d item lists and the picture table into %s" % (len(LISTS), OUT.relative_to(ROOT)))


if __name__ == "__main__":
    main()
