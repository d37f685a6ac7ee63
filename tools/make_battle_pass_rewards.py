#!/usr/bin/env python3
"""Writes the season pass's reward list (assets/Data/BattlePassRewards.json): an icon and a description
for every token the two built-in reward lists of game/core/RemoteKeys.inc hold, plus the other counts a
remote list is likely to use. Run from the repository root."""
import json
import pathlib
import re

keys = pathlib.Path("game/core/RemoteKeys.inc").read_text()


def default_list(key):
    m = re.search(r'"%s",((?:\s*"[^"]*")+)\)' % key, keys)
    return "".join(re.findall(r'"([^"]*)"', m.group(1))).split(",")


tokens = []
for key in ("battle_pass_free_funnel_items", "battle_pass_premium_funnel_items"):
    for t in default_list(key):
        if t not in tokens:
            tokens.append(t)
for name, counts in (("diamond", (250, 500, 750, 1000, 1500, 2000, 2500, 3000, 5000)), ("chestkey", (1, 2, 3)),
                     ("fever", (1, 2, 3)), ("startlonger", (1, 2, 3)), ("saveyourhair", (1, 2, 3)), ("giftbox", (1, 2))):
    for c in counts:
        t = "%s_%d" % (name, c)
        if t not in tokens:
            tokens.append(t)

WORDS = {"diamond": ("diamond", "%d Diamonds"), "chestkey": ("key", "%d Chest Keys"),
         "fever": ("fever", "%d Fever Rush"), "startlonger": ("longhair", "%d Longer Start"),
         "saveyourhair": ("shield", "%d Hair Shield"), "giftbox": ("giftbox", "Gift Box")}
shop = pathlib.Path("assets/Sprites/Shop")
items = []
for t in tokens:
    name, count = t.rsplit("_", 1)
    if name in WORDS:
        sprite, words = WORDS[name]
        description = words % int(count) if "%d" in words else words
        if name in ("chestkey", "fever", "startlonger", "saveyourhair") and count == "1":
            description = description.replace("Keys", "Key")
    else:
        sprite = "Shop/" + name if (shop / (name + ".png")).exists() else "item"
        description = re.sub(r"(?<=[a-z])(?=[A-Z0-9])", " ", name).replace("Player", "Skin")
    items.append({"Id": t, "Sprite": sprite, "Description": description})

out = pathlib.Path("assets/Data/BattlePassRewards.json")
out.write_text(json.dumps({"RewardItems": items}, indent=1) + "\n")
print("wrote", out, len(items), "items")
