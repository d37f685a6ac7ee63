#!/usr/bin/env python3
"""Writes the shop's 3D data: the stage template (assets/Templates/ShopStage.json: platform, camera and
the preview character with its female, male and mummy body models), the preview's animator
(assets/Animators/ShopPreview.json), the showroom hair styles, a look for every accessory of the
default catalogue (templates listed in assets/Tables/Prefabs.json, placements on the preview models and
the runner's placement table assets/Data/CharacterData.json),
the hair colours' showroom materials (assets/Tables/Materials.json) and the shop pictures
(assets/Sprites/Shop/*.png). Run it from the repository root after make_shop_items.py."""

import colorsys
import hashlib
import json
import pathlib
import struct
import zlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
TEMPLATES = ROOT / "assets/Templates"
SHOP = ROOT / "assets/Shop"
SKIN = "#F2C7A5"
UI_LAYER = 5

FEMALE_DRESSES = [("#7A5CFF", "#2F3A66"), ("#FF4F79", "#2B2B35"), ("#2EC4B6", "#3D405B"),
                  ("#FFB703", "#264653"), ("#8AC926", "#1D3557"), ("#F15BB5", "#4A4E69")]
MALE_DRESSES = [("#3A86FF", "#22223B"), ("#FB5607", "#1B263B"), ("#06D6A0", "#3D405B"), ("#8338EC", "#2B2D42")]
MALE_SKINS = {"Player5", "Player7", "Player11", "Player13", "Player17", "Player19", "Player22", "Player26",
              "Player33", "Player38"}
MUMMY_SKINS = {"Player30"}
CAP_IDS = [1, 2, 4, 5, 6, 7, 9]
STYLES = [("StraightHair", "Straigth"), ("BraidHair", "Braid"), ("WavyHair", "Wavy"), ("CurlyHair", "Curly"),
          ("PonyTailHair", "PonyTail"), ("RabbitHair", "Rabbit")]
NAMED = {"Black": "#1E1E28", "White": "#F4F4F4", "Pink": "#FF6FB5", "Blue": "#3FA7FF", "Green": "#4CD964",
         "Yellow": "#FFD93B", "Red": "#E63946", "Brown": "#8D5524", "Purple": "#9B5DE5", "Halloween": "#FF7F11",
         "Christmas": "#D62828", "Valentines": "#FF4F79", "Summer": "#FFB703", "SpringBreak": "#7BDFF2",
         "Ombrel": "#C0C0C0"}


def hue_colour(name, s=0.65, v=0.95):
    h = int(hashlib.md5(name.encode()).hexdigest()[:6], 16) / 0xFFFFFF
    r, g, b = colorsys.hsv_to_rgb(h, s, v)
    return "#%02X%02X%02X" % (int(r * 255), int(g * 255), int(b * 255))


def colour_of(name):
    for word, c in NAMED.items():
        if word in name:
            return c
    return hue_colour(name)


def look(name, shape, colour, position, scale, rotation=None, children=None, active=True):
    n = {"name": name, "position": position, "scale": scale,
         "components": [{"type": "MeshFilter", "fields": {"mesh": shape}},
                        {"type": "MeshRenderer", "fields": {"color": colour}}]}
    if rotation:
        n["rotation"] = rotation
    if children:
        n["children"] = children
    if not active:
        n["active"] = False
    return n


def items(file):
    return json.loads((SHOP / (file + ".json")).read_text())["ShopItemDatas"]


def placements():
    hand = {i["ItemId"] for i in items("HandAccessoryItems")}
    out = []
    ids = []
    for f in ["AccessoryItems", "HeadAccessoryItems", "HandAccessoryItems"]:
        for i in items(f):
            if i["ItemId"] not in ids and i["ItemId"] not in ("HotAccessory0", "HotHeadAccessory0"):
                ids.append(i["ItemId"])
    for a in ids:
        on_hand = a in hand
        pos = [0.05, -0.1, 0.1] if on_hand else [0, 0.3, 0]
        out.append({"ID": len(out), "CharacterData": {
            "objectName": a, "objectLocalPos": pos, "objectLocalRot": [0, 0, 0], "objectLocalScale": [1, 1, 1],
            "newShopAccessoryPosition": {"objectLocalPos": pos, "objectLocalRot": [0, 0, 0],
                                         "objectLocalScale": [1, 1, 1]},
            "handAccessoryAnimGroup": "Undefined", "accessoryParentType": "Hand" if on_hand else "Head"}})
    return ids, hand, out


def look_kind(a, on_hand):
    """What an accessory's look is: a bag held in the hand, a crown or a pair of bows on the head."""
    if on_hand:
        return "Bag"
    return "Crown" if "Exclusive" in a or "Star" in a else "Bows"


# Where each kind of look sits on the runner's bones (tools/make_run_objects.py: the head's face is an
# ellipsoid 0.23 x 0.25 x 0.23 round the head bone, its hair cap 0.25 x 0.24 x 0.25 round (0, 0.06, -0.04),
# the hand bone at the end of the arm, beside the hip): position, Euler degrees, uniform scale. The crown
# sinks onto the top of the cap where the cap is as wide as its rim; the bows sit on the back of the top
# of the head, tipped back, where the run camera behind the runner sees them; the bag hangs from the
# hand with its broad side to the back, clear of the thigh.
WORN = {"Crown": ([0, 0.32, -0.02], [0, 0, 0], 1.1),
        "Bows": ([0, 0.3, -0.1], [-35, 0, 0], 1.1),
        "Bag": ([0.05, 0, 0], [0, 0, 0], 1.0)}


def vec(v):
    return {"x": float(v[0]), "y": float(v[1]), "z": float(v[2])}


def character_data(ids, hand):
    """The game's table of where each accessory is worn (assets/Data/CharacterData.json): every
    accessory of the catalogue by the kind of its look, and the capture tool's first hand record."""
    records = []
    for a in ids:
        pos, rot, scale = WORN[look_kind(a, a in hand)]
        records.append({"objectName": a, "objectLocalPos": vec(pos), "objectLocalRot": vec(rot),
                        "objectLocalScale": vec([scale] * 3),
                        "newShopAccessoryPosition": {"objectLocalPos": vec(pos), "objectLocalRot": vec(rot),
                                                     "objectLocalScale": vec([scale] * 3)},
                        "handAccessoryAnimGroup": 1 if a in hand else 0,
                        "AccessoryParentType": 0 if a in hand else 1})
    records.append({"objectName": "HotHandAccessory1", "objectLocalPos": vec([0.02, 0, 0]),
                    "objectLocalRot": vec([0, 90, 0]), "objectLocalScale": vec([0.8] * 3),
                    "newShopAccessoryPosition": {"objectLocalPos": vec([0, 0, 0]), "objectLocalRot": vec([0, 90, 0]),
                                                 "objectLocalScale": vec([1, 1, 1])},
                    "handAccessoryAnimGroup": 1, "AccessoryParentType": 0})
    return {"name": records}


def accessory_template(a, on_hand):
    c = colour_of(a)
    kind = look_kind(a, on_hand)
    if kind == "Bag":
        parts = [look("Bag", "Cube", c, [0, -0.18, 0], [0.3, 0.26, 0.12]),
                 look("Strap", "Cube", "#2B2B35", [0, 0, 0], [0.04, 0.2, 0.04])]
    elif kind == "Crown":
        parts = [look("Crown", "Cylinder", c, [0, 0, 0], [0.34, 0.08, 0.34]),
                 look("Gem", "Sphere", "#FFFFFF", [0, 0.1, 0.12], [0.08, 0.08, 0.08])]
    else:
        parts = [look("Bow", "Sphere", c, [0.16, 0, 0], [0.2, 0.14, 0.1]),
                 look("Bow2", "Sphere", c, [-0.16, 0, 0], [0.2, 0.14, 0.1])]
    return {"name": a, "components": [accessory_poses(parts, "Hand" if on_hand else "Head",
                                                     sub_type(a), tilt=0 if on_hand else -20)],
            "children": parts}


# Half extents of the primitive meshes at scale 1 (the capsule and the cylinder stand two units high).
HALF = {"Cube": (0.5, 0.5, 0.5), "Sphere": (0.5, 0.5, 0.5), "Capsule": (0.5, 1.0, 0.5),
        "Cylinder": (0.5, 1.0, 0.5)}


def extent(parts):
    """The box round the looks' parts (their rotations left aside): its centre and its largest side."""
    lo, hi = [1e9] * 3, [-1e9] * 3
    for part in parts:
        shape = part["components"][0]["fields"]["mesh"]
        for k in range(3):
            h = HALF[shape][k] * part["scale"][k]
            lo[k] = min(lo[k], part["position"][k] - h)
            hi[k] = max(hi[k], part["position"][k] + h)
    centre = [(lo[k] + hi[k]) / 2 for k in range(3)]
    return centre, max(hi[k] - lo[k] for k in range(3))


def sub_type(item_id):
    for sub in ("Exclusive", "Star", "Trendy", "Hot"):
        if item_id.startswith(sub):
            return sub
    return "Hot"


def accessory_poses(parts, parent, sub, tilt):
    """The look alone on a stand one unit high, centred on it; on the lane a little more than a unit
    across, leaning back toward the run camera by `tilt` degrees and spinning about its own up axis."""
    centre, size = extent(parts)
    show = 1.0 / size
    lane = 1.1 / size
    r3 = lambda v: [round(x, 4) + 0.0 for x in v]
    return {"type": "Accessory", "fields": {
        "SubShopType": sub, "ParentType": parent,
        "InShowroomTransform": {"Position": r3([-c * show for c in centre]), "Rotation": [0, 0, 0],
                                "Scale": r3([show] * 3)},
        "InLevelTransform": {"Position": [0, 0, 0], "Rotation": [tilt, 0, 0], "Scale": r3([lane] * 3)},
        "InLevelLocalRotationAxis": "Y"}}


def model(name, kind, dresses, skins, placement_list):
    base = "ShopStage/PlatformRoot/Character/" + name
    male = kind == "Male"
    mummy = kind == "Mummy"
    body_colour = "#E8E1CF" if mummy else SKIN
    caps = []
    for cap_id in CAP_IDS:
        cap = look("BaseHair%d" % cap_id, "Sphere", "#FF8A1E", [0, 0.06, -0.04],
                   [0.5, 0.48 if cap_id != 9 else 0.56, 0.5], active=cap_id == 2)
        cap["components"].append({"type": "HairInfo", "fields": {"ID": cap_id}})
        caps.append(cap)
    head = {"name": "Head", "position": [0, 1.72, 0], "children": [
        look("Face", "Sphere", body_colour, [0, 0, 0], [0.46, 0.5, 0.46]),
        look("EyeL", "Sphere", "#1E1E28", [-0.09, 0.03, 0.21], [0.06, 0.07, 0.04]),
        look("EyeR", "Sphere", "#1E1E28", [0.09, 0.03, 0.21], [0.06, 0.07, 0.04]),
        {"name": "HeadFollowPoint", "position": [0, 0.2, 0]},
        {"name": "Hair", "position": [0, 0.05, -0.05]},
    ] + ([] if mummy else caps)}
    arm_x = 0.42 if male else 0.36
    body = [look("ArmL", "Capsule", body_colour, [-arm_x, 1.12, 0], [0.15, 0.3, 0.15], [0, 0, -12]),
            look("ArmR", "Capsule", body_colour, [arm_x, 1.12, 0], [0.15, 0.3, 0.15], [0, 0, 12]),
            head, {"name": "Hand", "position": [arm_x + 0.06, 0.85, 0.05]}]
    dress_nodes = []
    for i, (shirt, trousers) in enumerate(dresses):
        torso = (look("Torso", "Cube", shirt, [0, 1.18, 0], [0.62, 0.62, 0.34]) if male else
                 look("Torso", "Capsule", shirt, [0, 1.18, 0], [0.56, 0.36, 0.36]))
        if mummy:
            torso = look("Torso", "Capsule", "#E8E1CF", [0, 1.18, 0], [0.58, 0.38, 0.38],
                         children=[look("Wrap%d" % k, "Cylinder", "#CFC6AE", [0, -0.6 + 0.4 * k, 0],
                                        [1.05, 0.06, 1.05]) for k in range(4)])
        dress_nodes.append({"name": "Dress%d" % (i + 1), "active": i == 0,
                            "components": [{"type": "DressInfo", "fields": {"ID": i + 1, "Skin": body_colour,
                                                                             "MakeUp": body_colour, "Cloth": shirt}}],
                            "children": [torso,
                                         look("LegL", "Capsule", trousers, [-0.14, 0.45, 0], [0.2, 0.42, 0.22]),
                                         look("LegR", "Capsule", trousers, [0.14, 0.45, 0], [0.2, 0.42, 0.22])]})
    fields = {
        "Head": base + "/Head", "Hand": base + "/Hand", "headFollowPoint": base + "/Head/HeadFollowPoint",
        "faceBase": base + "/Head/Face", "Hair": base + "/Head/Hair", "Animator": base,
        "Dresses": [base + "/Dress%d" % (i + 1) for i in range(len(dresses))],
        "HairInfos": [] if mummy else [base + "/Head/BaseHair%d" % i for i in CAP_IDS],
        "myCharacterChanger": "ShopStage/PlatformRoot/Character",
        "AccesorySkins": placement_list,
    }
    if not mummy:
        fields["ActiveHairInfo"] = base + "/Head/BaseHair2"
    return {"name": name, "active": kind == "Female", "components": [
        {"type": "Animator", "fields": {"controller": "ShopPreview"}},
        {"type": "ModelInfo", "fields": fields}], "children": body + dress_nodes}


def stage():
    ids, hand, placement_list = placements()
    skins = []
    female_i = male_i = 0
    for n in range(42):
        name = "Player%d" % n
        if name in MUMMY_SKINS:
            skins.append({"ID": 1, "Name": name, "ModelType": "Mummy", "BaseHairType": 2})
        elif name in MALE_SKINS:
            skins.append({"ID": male_i % len(MALE_DRESSES) + 1, "Name": name, "ModelType": "Male", "BaseHairType": 1})
            male_i += 1
        else:
            skins.append({"ID": female_i % len(FEMALE_DRESSES) + 1, "Name": name, "ModelType": "Female",
                          "BaseHairType": 2})
            female_i += 1
    character = {"name": "Character", "position": [0, 0.1, 0], "components": [
        {"type": "CharacterChanger", "fields": {
            "ModelInfos": ["ShopStage/PlatformRoot/Character/" + m for m in ("Female", "Male", "Mummy")],
            "DressSkins": skins}},
        {"type": "ShowroomCharacter", "fields": {"hairScale": [1, 1, 1],
                                                 "CharacterChanger": "ShopStage/PlatformRoot/Character"}}],
        "children": [model("Female", "Female", FEMALE_DRESSES, skins, placement_list),
                     model("Male", "Male", MALE_DRESSES, skins, placement_list),
                     model("Mummy", "Mummy", [("#E8E1CF", "#CFC6AE")], skins, placement_list)]}
    # The new shop's preview stands under its own controller, turned to face the camera; the controller
    # turns it away (yaw 0) to show hair colours and styles from behind.
    new_shop = {"name": "NewShopStage", "position": [0, 0.1, 0], "rotation": [0, 180, 0], "components": [
        {"type": "NewShopPanelObjectsController", "fields": {
            "_character": "ShopStage/PlatformRoot/Character",
            "_femaleCharacterPosition": [0.2, 0, 0], "_femaleCharacterScale": 1,
            "_maleCharacterPosition": [0.2, 0, 0], "_maleCharacterScale": 0.95,
            "characterRandomSeed": 11, "characterChangeParticleTime": 0.93,
            "_characterChangeParticlesParent": "ShopStage/PlatformRoot/NewShopStage/ChangeParticles"}}],
        # The puff of the skin change: sparkles and a ring of confetti around the figure's middle.
        "children": [{"name": "ChangeParticles", "position": [0, 1.0, 0], "children": [
            {"name": "Sparkles", "components": [{"type": "ParticleSystem", "fields": {
                "loop": False, "duration": 0.5, "startLifetime": 0.7, "startSpeed": 2.5, "startSize": 0.12,
                "rateOverTime": 0, "burst": 30, "startColor": "#FFF3B0"}}]},
            {"name": "Confetti", "components": [{"type": "ParticleSystem", "fields": {
                "loop": False, "duration": 0.5, "startLifetime": 0.9, "startSpeed": 1.6, "startSize": 0.16,
                "rateOverTime": 0, "burst": 20, "startColor": "#FF4FA3"}}]}]}]}
    return {"name": "ShopStage", "children": [
        {"name": "StageCamera", "position": [0, 1.35, 4.6], "rotation": [6, 180, 0], "components": [
            {"type": "Camera", "fields": {"fieldOfView": 38, "farClipPlane": 60, "nearClipPlane": 0.1,
                                          "backgroundColor": "#FFC2DA", "depth": 5}}]},
        {"name": "PlatformRoot", "children": [
            look("Platform", "Cylinder", "#FF8FB8", [0, 0, 0], [2.4, 0.1, 2.4]),
            {"name": "Stage", "components": [{"type": "ShopPanelObjectsController", "fields": {
                "scaleFactor": 1, "platformScale": [1.35, 1.35, 1.35], "platformPos": [0, -0.9, 0],
                "playerOffset": [0, 0.1, 0],
                "platformMaterials": ["#FF8FB8", "#8FD3FF", "#FFD166"],
                "platform": "ShopStage/PlatformRoot/Platform",
                "character": "ShopStage/PlatformRoot/Character",
                "characterParent": "ShopStage/PlatformRoot",
                "stageCamera": "ShopStage/StageCamera"}}]},
            new_shop, character, onlookers()]}]}


# Onlookers behind the preview, scattered over their spots every time the shop opens.
ONLOOKER_COLOURS = [("#5E60CE", "#F2C7A5"), ("#E76F51", "#8D5524"), ("#2A9D8F", "#E8B98A")]
ONLOOKER_SPOTS = [([-1.6, 0, -2.2], [0, 20, 0], 0.8), ([1.7, 0, -2.4], [0, -25, 0], 0.85),
                  ([-0.8, 0, -3.2], [0, 8, 0], 0.7), ([0.9, 0, -3.0], [0, -10, 0], 0.75),
                  ([2.4, 0, -3.4], [0, -35, 0], 0.9)]


def onlookers():
    base = "ShopStage/PlatformRoot/Onlookers/"
    people = []
    for i, (body, skin) in enumerate(ONLOOKER_COLOURS):
        people.append({"name": "Onlooker%d" % i, "children": [
            look("Body", "Capsule", body, [0, 0.75, 0], [0.45, 0.6, 0.35]),
            look("Head", "Sphere", skin, [0, 1.6, 0], [0.4, 0.42, 0.4])]})
    spots = [{"name": "Spot%d" % i, "position": p, "rotation": r, "scale": [k, k, k]}
             for i, (p, r, k) in enumerate(ONLOOKER_SPOTS)]
    return {"name": "Onlookers", "components": [{"type": "RandomCharacterCustomizer", "fields": {
        "ReferencePoints": [base + "Spots/Spot%d" % i for i in range(len(spots))],
        "Characters": [base + "Onlooker%d" % i for i in range(len(people))]}}],
        "children": [{"name": "Spots", "children": spots}] + people}


def animator():
    states = ["Snake", "NewShopFullIdle", "NewShopHandItemIdle", "NewShopHandItemIdleGroup2",
              "NewShopHandItemIdleGroup3", "NewShopCharacterChange", "NewShopHeadEquipment", "NewShopHandEquipment",
              "NewShopHandEquipmentGroup1", "NewShopHandEquipmentGroup2", "NewShopHandEquipmentGroup3"]
    clips = [{"name": s, "length": 2 if "Idle" in s or s == "Snake" else 1, "loop": "Idle" in s or s == "Snake"}
             for s in states]
    return {"parameters": [{"name": "DanceBlend", "type": "Float", "default": 0}], "clips": clips,
            "layers": [{"name": "Base Layer", "default": "Snake",
                        "states": [{"name": s, "clip": s} for s in states]}]}


def showroom_hair(name, style):
    strands = []
    count = {"Straigth": 5, "Braid": 3, "Wavy": 5, "Curly": 6, "PonyTail": 1, "Rabbit": 2}[style]
    for i in range(count):
        x = (i - (count - 1) / 2) * (0.5 / max(count, 1))
        if style == "PonyTail":
            strands.append(look("Strand%d" % i, "Capsule", "#FF8A1E", [0, -0.05, -0.32], [0.16, 0.42, 0.16], [30, 0, 0]))
        elif style == "Rabbit":
            strands.append(look("Strand%d" % i, "Capsule", "#FF8A1E", [x * 2.2, 0.38, -0.02], [0.12, 0.3, 0.1]))
        else:
            wobble = [0, 0, 12 * (1 if i % 2 else -1)] if style in ("Wavy", "Curly") else [8, 0, 0]
            strands.append(look("Strand%d" % i, "Capsule", "#FF8A1E", [x, -0.42, -0.2],
                                [0.13 if style != "Braid" else 0.17, 0.5, 0.12], wobble))
    return {"name": "Showroom" + name, "components": [
        {"type": "HairTypeHolder", "fields": {"hairStyle": style, "scaleMultiplier": 1}},
        accessory_poses(strands, "Head", "Hot", tilt=0)], "children": strands}


def shifted(hexcolour, turn, value=None):
    """`hexcolour` with its hue turned by `turn` (0..1) and, when given, its brightness set."""
    h, sat, v = colorsys.rgb_to_hsv(*(c / 255 for c in rgb(hexcolour)))
    r, g, b = colorsys.hsv_to_rgb((h + turn) % 1, max(sat, 0.45), v if value is None else value)
    return "#%02X%02X%02X" % (int(r * 255), int(g * 255), int(b * 255))


def gradient_tones(name, base):
    """A gradient hair's colours after its root colour: a tip and, for every other look (by its name), a
    middle colour, so that gradients run through two or three colours."""
    turn = 0.12 + (int(hashlib.md5(name.encode()).hexdigest()[:4], 16) % 5) * 0.06
    tip = shifted(base, turn, 0.98)
    three = int(hashlib.md5(name.encode()).hexdigest()[4:6], 16) % 2 == 1
    return (shifted(base, turn / 2) if three else None), tip


def with_tones(material):
    """A gradient material with its middle and tip colours."""
    mid, tip = gradient_tones(material["name"], material["color"])
    material = {k: v for k, v in material.items() if k not in ("midColor", "tipColor")}
    if mid:
        material["midColor"] = mid
    material["tipColor"] = tip
    return material


def materials(table):
    colours = [i["ItemId"] for i in items("HairColorItems")]
    names = set()
    for c in colours:
        names |= {c, c + "_Head"}
    def keep(row_names):
        return not (set(row_names) & names)
    table["showroomHairMaterials"] = [r for r in table.get("showroomHairMaterials", [])
                                      if keep([r.get("hairMat", {}).get("name")])]
    table["rainbowMaterials"] = [r for r in table.get("rainbowMaterials", []) if keep([r.get("type")])]
    table["normalHairs"] = [r for r in table.get("normalHairs", []) if keep([r.get("hairMaterial", {}).get("name")])]
    gradient_words = ["Trendy", "Hot", "Exclusive", "Christmas", "Valentines", "SpringBreak", "Ombrel"]
    for c in colours:
        colour = colour_of(c)
        if any(w in c for w in gradient_words):
            table["showroomHairMaterials"].append({"hairMat": {"name": c, "color": colour},
                                                   "characterHeadMat": {"name": c + "_Head", "color": colour}})
        else:
            tones = [hue_colour(c + str(k), 0.7, 0.95) for k in range(3)]
            table["rainbowMaterials"].append({
                "type": c, "rainbowMaterials": [{"name": "%s_%d" % (c, k), "color": t} for k, t in enumerate(tones)],
                "headMaterial": {"name": c + "_Head", "color": tones[0]},
                "collectableHairColor": {"name": c + "_Collect", "color": tones[0]}})
        table["normalHairs"].append({"group": "Group1", "hairMaterial": {"name": c + "_Head", "color": colour}})
    # The look a preview falls back to for a colour without a showroom record of its own (the worn
    # value "NULL_GRADIENT" when no colour is worn): the default orange; its cap is looked up as it.
    table["showroomHairMaterials"] = [r for r in table["showroomHairMaterials"]
                                      if r.get("hairMat", {}).get("name") != "BunnyCharacterHair"]
    table["showroomHairMaterials"].append({"hairMat": {"name": "BunnyCharacterHair", "color": "#FF8A1E"},
                                           "characterHeadMat": {"name": "BunnyCharacterHair", "color": "#FF8A1E"}})
    # Gradient strands (and the pickups that carry them) run from the root colour to the tip; each rainbow
    # strand runs into the next strand's colour, and a rainbow pickup shows three of its colours.
    for key in ("gameGradientHairMaterials", "showroomHairMaterials"):
        for row in table[key]:
            if row.get("hairMat", {}).get("name") not in ("BunnyCharacterHair", "Hair_Orange"):
                row["hairMat"] = with_tones(row["hairMat"])
    for row in table["rainbowMaterials"]:
        strands = row.get("rainbowMaterials", [])
        for k, m in enumerate(strands):
            m.pop("midColor", None)
            m["tipColor"] = strands[(k + 1) % len(strands)]["color"]
        if len(strands) >= 3 and row.get("collectableHairColor"):
            row["collectableHairColor"]["color"] = strands[0]["color"]
            row["collectableHairColor"]["midColor"] = strands[len(strands) // 2]["color"]
            row["collectableHairColor"]["tipColor"] = strands[-1]["color"]
    return table


def png(path, w, h, pixel):
    raw = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(w)) for y in range(h))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
                     chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def rgb(hexcolour):
    return tuple(int(hexcolour[i:i + 2], 16) for i in (1, 3, 5))


def pictures():
    """The shop's marks; the items' own pictures are drawn from their models by tools/make_pictures.py."""
    out = ROOT / "assets/Sprites/Shop"
    out.mkdir(parents=True, exist_ok=True)
    def question(x, y):
        u, v = (x - 23.5) / 24, (y - 23.5) / 24
        ring = 0.12 < (u * u + (v + 0.25) ** 2) < 0.3 and not (v > -0.25 and u < 0)
        stem = abs(u) < 0.1 and 0.0 < v < 0.35
        dot = u * u + (v - 0.6) ** 2 < 0.015
        return (255, 255, 255, 255) if ring or stem or dot else (0, 0, 0, 0)
    png(out / "QuestionMark.png", 48, 48, question)
    png(out / "NoThumbnail.png", 48, 48, lambda x, y: (200, 200, 210, 255) if (x + y) % 12 < 6 else (0, 0, 0, 0))


def main():
    (TEMPLATES / "ShopStage.json").write_text(json.dumps(stage(), indent=1) + "\n")
    (ROOT / "assets/Animators/ShopPreview.json").write_text(json.dumps(animator(), indent=1) + "\n")
    for name, style in STYLES:
        (TEMPLATES / ("Showroom" + name + ".json")).write_text(json.dumps(showroom_hair(name, style), indent=1) + "\n")
    ids, hand, _ = placements()
    for a in ids:
        (TEMPLATES / (a + ".json")).write_text(json.dumps(accessory_template(a, a in hand), indent=1) + "\n")
    (ROOT / "assets/Data/CharacterData.json").write_text(json.dumps(character_data(ids, hand), indent=1) + "\n")
    prefabs_path = ROOT / "assets/Tables/Prefabs.json"
    prefabs = json.loads(prefabs_path.read_text())
    for a in ids:
        if a not in prefabs["accessoryPrefabs"]:
            prefabs["accessoryPrefabs"].append(a)
    prefabs_path.write_text(json.dumps(prefabs, indent=4) + "\n")
    table_path = ROOT / "assets/Tables/Materials.json"
    table_path.write_text(json.dumps(materials(json.loads(table_path.read_text())), indent=4) + "\n")
    pictures()
    print("wrote the shop stage, %d accessory looks, 6 showroom hair styles, the hair colours and pictures" % len(ids))


if __name__ == "__main__":
    main()
