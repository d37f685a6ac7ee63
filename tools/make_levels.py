#!/usr/bin/env python3
"""Authoring tool for the runner's levels.

Writes, under assets/:
  levels/level_<id>.json   every level id that a default level order names and that is not made by
                           hand, laid out with difficulty growing along the order;
  levels/index.json        the list of all level files (hand-made and generated);
  Templates/Level/Finish.json  the finish object with its authored ladder steps.

Hand-made levels (HANDMADE) are never overwritten. Run from the repository root:
    python3 tools/make_levels.py
"""

import json
import os
import random
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LEVELS = os.path.join(ROOT, "assets", "levels")
TEMPLATES = os.path.join(ROOT, "assets", "Templates", "Level")
REMOTE_KEYS = os.path.join(ROOT, "game", "core", "RemoteKeys.inc")

# Made by hand: the recovery level and the first ten of the default order.
HANDMADE = [2, 43, 45, 48, 140, 136, 185, 141, 82, 134, 184]

# Catalogue ids.
ROAD_COLLIDERS, ROAD_GROUP, ITEM_POINT, KEY_POINT = 1, 2, 3, 4
ROAD_SHORT, ROAD_LONG = 6, 7
RESPAWN_POINTS, FINISH, HAIR_PICKUP, ROTATION_PIVOT, PLAYER_START = 11, 29, 30, 32, 36
PASS_TOKEN, PASS_TOKEN_2 = 74, 75
ROAD_LENGTH = {ROAD_SHORT: 10.0, ROAD_LONG: 30.0}
LANES = [-1.5, 0.0, 1.5]


def default_order(key):
    """The built-in default of a remote order string, read from the game's tunable table."""
    text = open(REMOTE_KEYS, encoding="utf-8").read()
    match = re.search(r'ZORVIK_REMOTE_KEY\(Text, \w+, "%s", ((?:"[^"]*"\s*)+)\)' % re.escape(key), text)
    if not match:
        sys.exit("no default for %s in %s" % (key, REMOTE_KEYS))
    joined = "".join(re.findall(r'"([^"]*)"', match.group(1)))
    return [int(part) for part in joined.split("-")]


def record(prefab, position=None, **blocks):
    r = {"PrefabID": prefab}
    if position is not None:
        r["TransformData"] = {"Position": [round(v, 3) for v in position]}
    r.update(blocks)
    return r


def hair(lane_x, z, group):
    return record(HAIR_PICKUP, (lane_x, 0.5, z), HairAddData={"normalHairName": group})


class Layout:
    """A level under construction: roads laid end to end from z = 0, then the objects on them."""

    def __init__(self, level_id, name):
        self.level_id = level_id
        self.name = name
        self.records = [record(ROAD_COLLIDERS, (0, 0, 0)), record(PLAYER_START, (0, 0.3, 2))]
        self.end = 0.0

    def road(self, prefab=ROAD_SHORT):
        length = ROAD_LENGTH[prefab]
        self.records.append(record(prefab, (0, 0, self.end + length / 2)))
        self.end += length

    def roads(self, count, prefab=ROAD_SHORT):
        for _ in range(count):
            self.road(prefab)

    def add(self, r):
        self.records.append(r)

    def finish(self, with_tokens=True):
        length = self.end
        self.add(record(ITEM_POINT, (0, 0.5, length * 0.5)))
        self.add(record(KEY_POINT, (LANES[2], 0.5, length * 0.7)))
        self.add(record(RESPAWN_POINTS, (0, 0, length * 0.5)))
        if with_tokens:
            self.add(record(PASS_TOKEN, (LANES[0], 0.5, length * 0.3)))
            self.add(record(PASS_TOKEN_2, (LANES[2], 0.5, length * 0.6)))
        self.add(record(ROTATION_PIVOT, (0, 0, length)))
        self.road(ROAD_SHORT)  # the run-up to the finish
        self.add(record(FINISH, (0, 0, self.end)))
        return {
            "Name": self.name,
            "LevelID": self.level_id,
            "levelBorder": [-2.5, 2.5],
            "isKeyLevel": False,
            "CapturedDatas": self.records,
            "progressItemName": 0,
            "progressStartValue": 0,
            "progressEndValue": 0,
        }


def generated(level_id, position, count):
    """A level for funnel position `position` (0-based) of `count`: longer, with more lane changes and
    fewer pickups on the runner's first lane the further along the order it is."""
    t = position / max(1, count - 1)
    rng = random.Random(level_id * 7919)
    layout = Layout(level_id, "Generated %d" % level_id)
    roads = 6 + int(t * 10)
    for i in range(roads):
        layout.road(ROAD_LONG if rng.random() < 0.25 + 0.35 * t else ROAD_SHORT)
    z = 8.0
    lane = 1
    change_chance = 0.15 + 0.6 * t
    spacing = 2.5 - 0.8 * t
    while z < layout.end - 6:
        if rng.random() < change_chance:
            lane = rng.choice([l for l in range(3) if l != lane])
        group = rng.randrange(5)
        row = 3 if rng.random() < 0.8 - 0.4 * t else 1
        for k in range(row):
            layout.add(hair(LANES[lane], z + k * 0.8, group))
        z += spacing * row + 1.5 + 2.0 * t * rng.random()
    return layout.finish()


def write_level(level):
    path = os.path.join(LEVELS, "level_%d.json" % level["LevelID"])
    with open(path, "w", encoding="utf-8") as out:
        head = {k: v for k, v in level.items() if k != "CapturedDatas"}
        out.write("{\n")
        keys = list(level.keys())
        for key in keys:
            if key == "CapturedDatas":
                out.write('  "CapturedDatas": [\n')
                out.write(",\n".join("    " + json.dumps(r, separators=(", ", ": ")) for r in level[key]))
                out.write("\n  ]")
            else:
                out.write('  %s: %s' % (json.dumps(key), json.dumps(head[key])))
            out.write(",\n" if key != keys[-1] else "\n")
        out.write("}\n")


PODIUM = 12.0
LADDER_SCALE = 4.0
STEP_COLOURS = ["#FFFFFF", "#FF5FA2"]


def step(index, value, position):
    """One ladder step: its trigger, the hair contact below it and its two looks."""
    def look(name, board):
        children = [{"name": "Body", "position": [0, 0, -0.12], "scale": [1.5, 0.07, 0.04],
                     "components": [{"type": "MeshFilter", "fields": {"mesh": "Cube"}},
                                    {"type": "MeshRenderer", "fields": {"color": STEP_COLOURS[index % 2]}}]},
                    {"name": "Label", "position": [0.6, 0, -0.09], "rotation": [0, 180, 0],
                     "components": [{"type": "TextMesh", "fields": {"text": ""}}]},
                    {"name": "Arrow", "active": False},
                    {"name": "ParticlePoint", "position": [0, 0.1, -0.2]}]
        fields = {"MyTextMesh": None, "arrow": None, "particlePoint": None, "myRenderer": None}
        if board:
            children.append({"name": "Diamond", "active": False,
                             "components": [{"type": "TextMesh", "fields": {"text": ""}}]})
            children.append({"name": "Cube"})
        return {"name": name, "children": children,
                "components": [{"type": "FinishMultiplierIdentityData", "fields": fields}]}

    return {"name": "Step%d" % index, "position": position,
            "components": [{"type": "BoxCollider", "fields": {"isTrigger": True, "size": [1.5, 0.07, 0.25]}},
                           {"type": "FinishMultiplierIdentity", "fields": {"multiplierIndex": value}}],
            "children": [{"name": "Contact", "tag": "HairContact",
                          "components": [{"type": "BoxCollider", "fields": {"size": [1.5, 0.07, 0.25]}}]},
                         look("VisualA", False), look("VisualB", True)]}


def link_step(root, path):
    """Points the step's references at its own children (paths from the template's root)."""
    node = root
    for part in path.split("/")[1:]:
        node = next(c for c in node["children"] if c["name"] == part)
    comps = {c["type"]: c for c in node["components"]}
    comps["FinishMultiplierIdentity"]["fields"].update(
        {"VisualA": path + "/VisualA", "VisualB": path + "/VisualB", "Collider": path})
    for look in ("VisualA", "VisualB"):
        child = next(c for c in node["children"] if c["name"] == look)
        fields = child["components"][0]["fields"]
        fields["MyTextMesh"] = "%s/%s/Label" % (path, look)
        fields["arrow"] = "%s/%s/Arrow" % (path, look)
        fields["particlePoint"] = "%s/%s/ParticlePoint" % (path, look)
        fields["myRenderer"] = "%s/%s/Body" % (path, look)
        if look == "VisualB":
            fields["DiamondText"] = "%s/%s/Diamond" % (path, look)
            fields["DiamondCubeArea"] = "%s/%s/Cube" % (path, look)


def write_finish_template():
    values = [0, 10, 15, 20, 25, 30]
    # The character stands on a podium at the end; its hair is stretched down a wall of steps behind it,
    # and the lowest step it reaches counts.
    ladder = {"name": "Ladder", "active": False, "position": [0, PODIUM + 1.45, 5.95],
              "scale": [LADDER_SCALE, LADDER_SCALE, LADDER_SCALE],
              "children": [step(i, v, [0, -0.078 * i, 0]) for i, v in enumerate(values)]}
    template = step(0, 10, [0, 0, 0])
    template["name"] = "StepTemplate"
    template["active"] = False
    root = {"name": "Finish", "tag": "Finish",
            "components": [
                {"type": "DataCapturePrefabInfo", "fields": {"PrefabId": FINISH}},
                {"type": "TransformDataCapture"},
                {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [6, 3, 1], "center": [0, 1.5, 0]}},
                {"type": "FinishController", "fields": {}}],
            "children": [ladder, {"name": "Holder", "active": False, "children": [template]},
                         {"name": "CameraPoint", "position": [0, PODIUM + 2, 2]},
                         {"name": "LookAtPoint", "position": [0, PODIUM, 6]},
                         {"name": "CharacterPoint", "position": [0, PODIUM, 6]},
                         {"name": "Podium", "position": [0, PODIUM / 2, 6.1], "scale": [0.8, PODIUM / 2, 0.8],
                          "components": [{"type": "MeshFilter", "fields": {"mesh": "Cylinder"}},
                                         {"type": "MeshRenderer", "fields": {"color": "#F5F0E6"}}]},
                         {"name": "Confetti", "active": False},
                         {"name": "FinalTexture", "position": [0, 0, 6]},
                         {"name": "Audience", "position": [5, 0, 6]}]}
    for i in range(len(values)):
        link_step(root, "Finish/Ladder/Step%d" % i)
    link_step(root, "Finish/Holder/StepTemplate")
    root["components"][3]["fields"] = {
        "finishMultiplierIdentities": ["Finish/Ladder/Step%d" % i for i in range(len(values))],
        "FinishCameraPoint": "Finish/CameraPoint", "FinishLookAtPoint": "Finish/LookAtPoint",
        "FinishCharacterPoint": "Finish/CharacterPoint", "Confetti": "Finish/Confetti",
        "FinalTexture": "Finish/FinalTexture", "Collider": "Finish", "audience": "Finish/Audience",
        "FinishMultiplierPrefab": "Finish/Holder/StepTemplate", "FinishMultipliersBaseObject": "Finish/Ladder"}
    with open(os.path.join(TEMPLATES, "Finish.json"), "w", encoding="utf-8") as out:
        json.dump(root, out, indent=1)
        out.write("\n")


def main():
    os.makedirs(LEVELS, exist_ok=True)
    write_finish_template()
    orders = [default_order("level_funnel_v3"), default_order("level_funnel_v2_1")]
    done = set(HANDMADE)
    for order in orders:
        for position, level_id in enumerate(order):
            if level_id in done:
                continue
            done.add(level_id)
            write_level(generated(level_id, position, len(order)))
    names = sorted(f[:-5] for f in os.listdir(LEVELS) if f.startswith("level_") and f.endswith(".json"))
    names.sort(key=lambda n: int(n.split("_")[1]))
    missing = [i for i in HANDMADE if "level_%d" % i not in names]
    if missing:
        print("hand-made levels missing: %s" % missing, file=sys.stderr)
    with open(os.path.join(LEVELS, "index.json"), "w", encoding="utf-8") as out:
        json.dump({"levels": names}, out, indent=1)
        out.write("\n")
    print("%d level files, %d generated" % (len(names), len(done) - len(HANDMADE)))


if __name__ == "__main__":
    main()
