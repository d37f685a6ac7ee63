#!/usr/bin/env python3
"""Writes the hair templates under assets/Templates: one hair set per hair style (strands of nested
bone chains with their follower chains), the falling cut pieces, the hair pickup and the booster
pickups. Placeholder shapes; names, tags and numbers are the ones the game looks up.

    python3 tools/make_hair_templates.py
"""
import json
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "Templates")
FIRST_BONE = 86          # bones are named Bone086 .. Bone113
BONE_COUNT = 28          # at least 26 bones per strand
AUTHORED_SHOWN = 3       # the template shows 3 bones; the rest grows in the run
BONE_STEP = 0.12
# Each bone's chain runs along its local X (the level-end stretch scales X). A strand rests at
# STRAND_REST (the rails turn strands away from it and back to it); the chain roots turn the chain so
# the hair hangs down and back behind the runner. A cut piece's chain hangs the same way on its own.
STRAND_REST = [-55, 90, 180]
HANG = [0, 154.69, 16.67]
PIECE_HANG = [0, 90, -30]
HAIR_COLOUR = "#FF8A1E"
# The follower bones' colliders sit on a layer of their own (settings/layers.json names it "Hair"): the
# runner's body (layer 0) passes the cutters' blades (layer 12), the hair does not.
HAIR_LAYER = 13
STRAND_THICKNESS = 2.5

# style id -> (HairStyleType, strand wave kind, strand x positions)
STYLES = {
    "StraightHair": ("Straigth", "Straight", [-0.12, 0.0, 0.12]),
    "BraidHair": ("Braid", "Straight", [-0.1, 0.1]),
    "WavyHair": ("Wavy", "Wavy", [-0.14, -0.05, 0.05, 0.14]),
    "CurlyHair": ("Curly", "Curly", [-0.15, -0.05, 0.05, 0.15]),
    "PonyTailHair": ("PonyTail", "Straight", [0.0]),
    "RabbitHair": ("Rabbit", "Straight", [-0.1, 0.1]),
}


def bone_name(i):
    return "Bone%03d" % (FIRST_BONE + i)


def chain(path, follower, strand_path):
    """The nested chain below `path` (a list of names from the root)."""
    root = None
    parent = None
    for i in range(BONE_COUNT):
        node = {"name": bone_name(i), "position": [BONE_STEP if i else 0, 0, 0]}
        if i == AUTHORED_SHOWN:
            node["active"] = False
            node["scale"] = [0, 1, 0.6]
        if follower:
            node["tag"] = "HairBone"
            node["layer"] = HAIR_LAYER
            node["components"] = [
                {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [BONE_STEP, 0.1, 0.1],
                                                   "center": [BONE_STEP / 2, 0, 0]}},
                {"type": "HairBoneController", "fields": {"hairController": strand_path}},
            ]
        if parent is None:
            root = node
        else:
            parent["children"] = [node]
        parent = node
    return root


def strand(root, index, x, wave):
    name = "Strand%d" % index
    path = root + "/" + name
    return {
        "name": name,
        "position": [x, 0, -0.05], "rotation": STRAND_REST,
        "components": [{"type": "HairController", "fields": {
            "bonesParent": path + "/Bones", "bonesFollower": path + "/BoneFollower", "style": wave,
            "hairFirstBoneScaleFactor": 1.25}}],
        "children": [
            {"name": "Bones", "rotation": HANG, "children": [chain(path + "/Bones", False, path)]},
            {"name": "BoneFollower", "rotation": HANG,
             "components": [{"type": "BoneFollower", "fields": {"targetBonesParent": path + "/Bones"}}],
             "children": [chain(path + "/BoneFollower", True, path)]},
            # The strand is drawn along its bones; the skin's scale sets how thick it looks.
            {"name": "Mesh", "scale": [STRAND_THICKNESS] * 3,
             "components": [{"type": "SkinnedMeshRenderer", "fields": {"color": HAIR_COLOUR}}]},
        ],
    }


def hair_set(style, style_type, wave, xs, optimized=False):
    name = style + ("Optimized" if optimized else "")
    return {
        "name": name,
        "components": [
            {"type": "HairBaseController", "fields": {"hairStyle": style_type, "waitingTime": 3}},
            {"type": "HairTypeHolder", "fields": {"hairStyle": style_type, "scaleMultiplier": 1}},
        ],
        "children": [strand(name, i, x, wave) for i, x in enumerate(xs)] + [
            {"name": "SPRINGBOUNCEPARTS", "components": [{"type": "SpringManager", "enabled": False}]}],
    }


def cut_piece(name):
    bones = None
    parent = None
    for i in range(BONE_COUNT):
        node = {"name": bone_name(i), "position": [BONE_STEP if i else 0, 0, 0]}
        if parent is None:
            bones = node
        else:
            parent["children"] = [node]
        parent = node
    return {
        "name": name,
        "components": [{"type": "Rigidbody", "fields": {"useGravity": True}}, {"type": "SpringManager"}],
        "children": [{"name": "PieceBones", "rotation": PIECE_HANG, "children": [bones]},
                     # As thick as the strand it falls from; skinned to its bones when it drops.
                     {"name": "Mesh", "scale": [STRAND_THICKNESS] * 3,
                      "components": [{"type": "SkinnedMeshRenderer", "fields": {"color": HAIR_COLOUR}}]}],
    }


def hair_pickup():
    return {
        "name": "HairAdder",
        "tag": "HairAdder",
        "components": [
            {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [1, 1, 0.5]}},
            {"type": "DataCapturePrefabInfo", "fields": {"PrefabId": 30}},
            {"type": "TransformDataCapture"},
            {"type": "HairAdderDataCapture", "fields": {"HairColorSpray": "HairAdder"}},
            {"type": "HairColorSpray", "fields": {
                "Collider": "HairAdder", "normalHairName": "Group1",
                "midBodyRenderer": "HairAdder/Hair3d/Single", "midBodyRenderers": ["HairAdder/Hair3d/Doubled"],
                "lowRenderer": "HairAdder/Hair3d/SingleLow", "lowRenderers": ["HairAdder/Hair3d/DoubledLow"],
                "Hair3dContent": "HairAdder/Hair3d", "Hair2dContent": "HairAdder/Hair2d",
                "Renderers": ["HairAdder/Hair2d/Default/Hair"], "BlackedRenderer": "HairAdder/Hair2d/Default/Blacked",
                "DefaultContent": "HairAdder/Hair2d/Default", "DoubledContent": "HairAdder/Hair2d/Doubled",
                "Highlights": ["HairAdder/Hair2d/Highlight0", "HairAdder/Hair2d/Highlight1"]}},
        ],
        "children": [
            {"name": "Hair3d", "children": [
                shape(n, "Cylinder", HAIR_COLOUR, [0, 0.6, 0], [0.35, 0.5, 0.35], active=n == "Single")
                for n in ("Single", "Doubled", "SingleLow", "DoubledLow")]},
            {"name": "Hair2d", "children": [
                {"name": "Default", "children": [
                    shape("Hair", "Quad", HAIR_COLOUR, [0, 0.6, 0], [0.6, 1.1, 1]),
                    shape("Blacked", "Quad", "#202020", [0, 0.6, 0.01], [0.62, 1.12, 1], active=False)]},
                {"name": "Doubled", "active": False},
                {"name": "Highlight0", "active": False},
                {"name": "Highlight1", "active": False}]},
        ],
    }


def booster_pickup(name, kind, prefab_id):
    """A booster pickup; placeable in levels as catalogue row `prefab_id`."""
    return {
        "name": name,
        "tag": "Booster",
        "components": [
            {"type": "DataCapturePrefabInfo", "fields": {"PrefabId": prefab_id}},
            {"type": "TransformDataCapture"},
            {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [1, 1, 1]}},
            {"type": "BoosterGO", "fields": {"BoosterType": kind, "AnimationDuration": 1.2, "UpAmount": 0.4,
                                               "BoosterModel": name + "/Model"}},
        ],
        "children": [shape("Model", "Sphere" if kind == "Magnet" else "Cube", BOOSTER_COLOURS[kind],
                           [0, 0.6, 0], [0.7, 0.7, 0.7])],
    }


BOOSTER_COLOURS = {"Magnet": "#E8324A", "x2": "#3CCB6B"}


def shape(name, mesh, colour, position, scale, active=True):
    node = {"name": name, "position": position, "scale": scale,
            "components": [{"type": "MeshFilter", "fields": {"mesh": mesh}},
                           {"type": "MeshRenderer", "fields": {"color": colour}}]}
    if not active:
        node["active"] = False
    return node


def write(obj):
    with open(os.path.join(OUT, obj["name"] + ".json"), "w") as f:
        json.dump(obj, f, indent=1)
        f.write("\n")


def main():
    for style, (style_type, wave, xs) in STYLES.items():
        write(hair_set(style, style_type, wave, xs))
        write(hair_set(style, style_type, wave, xs[::2] or xs, optimized=True))
    for piece in ("CutHairStraight", "CutHairBraid", "CutHairCurly", "CutHairWavy"):  # ids 68 .. 71
        write(cut_piece(piece))
    write(hair_pickup())
    write(booster_pickup("MagnetBooster", "Magnet", 76))
    write(booster_pickup("x2Booster", "x2", 77))


if __name__ == "__main__":
    main()
