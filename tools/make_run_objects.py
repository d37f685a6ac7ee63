#!/usr/bin/env python3
"""Writes the run's objects of the game scene (assets/Scenes/Main.json): the run camera with its five
offset modes, the orthographic steering camera, the run's registry, fever mode and the running
character (body model, head and hand bones, magnet catch area), between the line that starts the "RunCamera" object
and the line that starts the "Level" object. Also writes the character's animator controller
(assets/Animators/Player.json). Run it from the repository root after changing the numbers below."""

import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
SCENE = ROOT / "assets/Scenes/Main.json"
ANIMATOR = ROOT / "assets/Animators/Player.json"
START = '    {"name": "RunCamera"'
END = '    {"name": "Level"'

SKIN = "#F2C7A5"
SHOES = "#1E1E28"
# The dresses (shirt, trousers); character names Player0.. wear them in turn.
DRESSES = [("#7A5CFF", "#2F3A66"), ("#FF4F79", "#2B2B35"), ("#2EC4B6", "#3D405B"),
           ("#FFB703", "#264653"), ("#8AC926", "#1D3557"), ("#F15BB5", "#4A4E69")]
SKIN_COUNT = 42
BASE_HAIR_IDS = [1, 2, 4, 5, 6, 7, 9]
DEFAULT_BASE_HAIR = 2
HEAD_HAIR = "#FF8A1E"

# Camera modes in the order of CameraOffsetMode: offset from the followed object and Euler angles.
CAMERA_MODES = [
    {"offset": [0, 6.5, -9.5], "rotation": [24, 0, 0]},     # CAMERA_OFFSET_1
    {"offset": [0, 7.5, -11], "rotation": [28, 0, 0]},      # CAMERA_OFFSET_2
    {"offset": [0, 5.5, -12], "rotation": [16, 0, 0]},      # SWING_CAMERA_OFFSET
    {"offset": [0, 6.5, -11.5], "rotation": [22, 0, 0]},    # FEVER_CAMERA_OFFSET
    {"offset": [0, 3.2, -6.5], "rotation": [12, 0, 0]},     # NEW_BOOSTER_TAPTOSTART (menu view)
]


def look(name, shape, colour, position, scale, rotation=None, children=None):
    node = {"name": name, "position": position, "scale": scale,
            "components": [{"type": "MeshFilter", "fields": {"mesh": shape}},
                           {"type": "MeshRenderer", "fields": {"color": colour}}]}
    if rotation:
        node["rotation"] = rotation
    if children:
        node["children"] = children
    return node


# The male and the mummy bodies (the skin system's second and third models); every other skin wears
# the female body. The same names as the shop's preview (tools/make_shop_stage.py).
MALE_DRESSES = [("#3A86FF", "#22223B"), ("#FB5607", "#1B263B"), ("#06D6A0", "#3D405B"), ("#8338EC", "#2B2D42")]
MALE_SKINS = {"Player5", "Player7", "Player11", "Player13", "Player17", "Player19", "Player22", "Player26",
              "Player33", "Player38"}
MUMMY_SKINS = {"Player30"}
MUMMY = "#E8E1CF"
MUMMY_WRAP = "#CFC6AE"


def other_body(name, male):
    """The male body (broad, boxy shirt) or the mummy (pale, wrapped, no hair caps), inactive until worn."""
    model = "Player/" + name
    body_colour = SKIN if male else MUMMY
    caps = []
    if male:
        for cap_id in BASE_HAIR_IDS:
            cap = look("BaseHair%d" % cap_id, "Sphere", HEAD_HAIR, [0, 0.06, -0.04], [0.5, 0.46, 0.5])
            cap["active"] = cap_id == 1
            cap["components"].append({"type": "HairInfo", "fields": {"ID": cap_id}})
            caps.append(cap)
    head = {"name": "Head", "position": [0, 1.74, 0], "children": [
        look("Face", "Sphere", body_colour, [0, 0, 0], [0.46, 0.5, 0.46]),
        look("EyeL", "Sphere", "#1E1E28", [-0.09, 0.03, 0.21], [0.06, 0.07, 0.04]),
        look("EyeR", "Sphere", "#1E1E28", [0.09, 0.03, 0.21], [0.06, 0.07, 0.04]),
        {"name": "HeadFollowPoint", "position": [0, 0.2, 0]},
    ] + caps}
    arm_x = 0.44 if male else 0.38
    body = [look("ArmL", "Capsule", body_colour, [-arm_x, 1.12, 0], [0.16, 0.31, 0.16], [0, 0, -12]),
            look("ArmR", "Capsule", body_colour, [arm_x, 1.12, 0], [0.16, 0.31, 0.16], [0, 0, 12]),
            head, {"name": "Hand", "position": [arm_x + 0.06, 1.0, 0.05]}]
    dresses = []
    for i, (shirt, trousers) in enumerate(MALE_DRESSES if male else [(MUMMY, MUMMY_WRAP)]):
        if male:
            torso = look("Torso", "Cube", shirt, [0, 1.18, 0], [0.64, 0.62, 0.34])
        else:
            torso = look("Torso", "Capsule", MUMMY, [0, 1.18, 0], [0.58, 0.38, 0.38],
                         children=[look("Wrap%d" % k, "Cylinder", MUMMY_WRAP, [0, -0.6 + 0.4 * k, 0],
                                        [1.05, 0.06, 1.05]) for k in range(4)])
        dresses.append({"name": "Dress%d" % (i + 1), "active": i == 0,
                        "components": [{"type": "DressInfo", "fields": {"ID": i + 1, "Skin": body_colour,
                                                                         "MakeUp": body_colour, "Cloth": shirt}}],
                        "children": [
            torso,
            look("LegL", "Capsule", trousers, [-0.15, 0.45, 0], [0.22, 0.42, 0.22]),
            look("LegR", "Capsule", trousers, [0.15, 0.45, 0], [0.22, 0.42, 0.22]),
            look("ShoeL", "Cube", SHOES, [-0.15, 0.05, 0.06], [0.22, 0.1, 0.34]),
            look("ShoeR", "Cube", SHOES, [0.15, 0.05, 0.06], [0.22, 0.1, 0.34])]})
    fields = {"Head": model + "/Head", "Hand": model + "/Hand",
              "headFollowPoint": model + "/Head/HeadFollowPoint", "faceBase": model + "/Head/Face",
              "Dresses": [model + "/Dress%d" % (i + 1) for i in range(len(dresses))],
              "HairInfos": [model + "/Head/BaseHair%d" % i for i in BASE_HAIR_IDS] if male else [],
              "myCharacterChanger": "Player", "Animator": model,
              "pos": [0, 0, 0], "rot": [0, 0, 0], "scale": [1, 1, 1], "HairPosOffset": [0, 0, 0]}
    if male:
        fields["ActiveHairInfo"] = model + "/Head/BaseHair1"
    return {"name": name, "active": False, "components": [
        {"type": "Animator", "fields": {"controller": "Player"}},
        {"type": "ModelInfo", "fields": fields}], "children": body + dresses}


# Player21 wears dress 4's colours with a hat of its own; the hat hides while a head accessory is worn.
HAT_SKIN = "Player21"
HAT_DRESS_ID = len(DRESSES) + 1
HAT = "#3D2C8D"
# Player31 wears wings; they show exactly while that skin is worn.
WINGS = "#F5F5FF"


def dress_skin(i):
    name = "Player%d" % i
    if name == HAT_SKIN:
        return {"ID": HAT_DRESS_ID, "Name": name, "ModelType": "Female", "BaseHairType": DEFAULT_BASE_HAIR}
    if name in MUMMY_SKINS:
        return {"ID": 1, "Name": name, "ModelType": "Mummy", "BaseHairType": DEFAULT_BASE_HAIR}
    if name in MALE_SKINS:
        male_index = sorted(MALE_SKINS, key=lambda n: int(n[6:])).index(name)
        return {"ID": male_index % len(MALE_DRESSES) + 1, "Name": name, "ModelType": "Male", "BaseHairType": 1}
    return {"ID": i % len(DRESSES) + 1, "Name": name, "ModelType": "Female", "BaseHairType": DEFAULT_BASE_HAIR}


# The seasonal ghosts that float beside the character in the Halloween theme: small, pale, to the sides.
GHOSTS = [[-1.3, 1.6, 0.3], [1.35, 2.0, -0.2]]


def ghost(i, at):
    return {"name": "Ghost%d" % i, "active": False, "position": at, "children": [
        look("Body", "Capsule", "#FFFFFFAA", [0, 0, 0], [0.32, 0.3, 0.32]),
        look("EyeL", "Sphere", "#1E1E28", [-0.07, 0.12, 0.15], [0.06, 0.08, 0.04]),
        look("EyeR", "Sphere", "#1E1E28", [0.07, 0.12, 0.15], [0.06, 0.08, 0.04])]}


def player():
    model = "Player/Player0"
    head = {"name": "Head", "position": [0, 1.72, 0], "children": [
        look("Face", "Sphere", SKIN, [0, 0, 0], [0.46, 0.5, 0.46]),
        look("BaseHair", "Sphere", HEAD_HAIR, [0, 0.06, -0.04], [0.5, 0.48, 0.5]),
        {"name": "HeadFollowPoint", "position": [0, 0.2, 0]},
    ]}
    hand = {"name": "Hand", "position": [0.42, 1.0, 0.05]}
    # Every dress is its own object (shirt, trousers, shoes); the arms and the face are the body's.
    dresses = []
    for i, (shirt, trousers) in enumerate(DRESSES + [DRESSES[3]]):
        dress_id = i + 1
        parts = [
            look("Torso", "Capsule", shirt, [0, 1.18, 0], [0.56, 0.36, 0.36]),
            look("LegL", "Capsule", trousers, [-0.14, 0.45, 0], [0.2, 0.42, 0.22]),
            look("LegR", "Capsule", trousers, [0.14, 0.45, 0], [0.2, 0.42, 0.22]),
            look("ShoeL", "Cube", SHOES, [-0.14, 0.05, 0.06], [0.2, 0.1, 0.32]),
            look("ShoeR", "Cube", SHOES, [0.14, 0.05, 0.06], [0.2, 0.1, 0.32])]
        if dress_id == HAT_DRESS_ID:
            parts.append(look("Hat", "Cylinder", HAT, [0, 2.02, 0], [0.56, 0.08, 0.56], children=[
                look("Crown", "Cylinder", HAT, [0, 2.5, 0], [0.62, 4, 0.62])]))
        dresses.append({"name": "Dress%d" % dress_id, "active": dress_id == 1,
                        "components": [{"type": "DressInfo", "fields": {"ID": dress_id, "Skin": SKIN,
                                                                         "MakeUp": SKIN, "Cloth": shirt}}],
                        "children": parts})
    # Base hair caps under the strand hair, picked by the worn style (ids the dressing rules use).
    caps = []
    for cap_id in BASE_HAIR_IDS:
        cap = look("BaseHair%d" % cap_id, "Sphere", HEAD_HAIR, [0, 0.06, -0.04], [0.5, 0.48, 0.5])
        cap["active"] = cap_id == DEFAULT_BASE_HAIR
        cap["components"].append({"type": "HairInfo", "fields": {"ID": cap_id}})
        caps.append(cap)
    head = {"name": "Head", "position": [0, 1.72, 0], "children": [
        look("Face", "Sphere", SKIN, [0, 0, 0], [0.46, 0.5, 0.46]),
        {"name": "HeadFollowPoint", "position": [0, 0.2, 0]},
    ] + caps}
    hand = {"name": "Hand", "position": [0.42, 1.0, 0.05]}
    wings = {"name": "Wings", "active": False, "position": [0, 1.3, -0.25], "children": [
        look("WingL", "Sphere", WINGS, [-0.42, 0.1, 0], [0.7, 0.45, 0.08], [0, 15, 25]),
        look("WingR", "Sphere", WINGS, [0.42, 0.1, 0], [0.7, 0.45, 0.08], [0, -15, -25])]}
    body = [
        look("ArmL", "Capsule", SKIN, [-0.36, 1.12, 0], [0.14, 0.3, 0.14], [0, 0, -12]),
        look("ArmR", "Capsule", SKIN, [0.36, 1.12, 0], [0.14, 0.3, 0.14], [0, 0, 12]),
        head, hand, wings] + dresses
    dress_skins = [dress_skin(i) for i in range(SKIN_COUNT)]
    return {
        "name": "Player", "tag": "Player",
        "components": [
            {"type": "Rigidbody", "fields": {"useGravity": True, "mass": 250, "constraints": 112}},
            {"type": "CapsuleCollider", "fields": {"center": [0, 1.05, 0], "radius": 0.4, "height": 2.1}},
            {"type": "PlayerTriggerController"},
            {"type": "PlayerMovementController", "fields": {"sensitivity": 1}},
            {"type": "PlayerGameEndController"},
            {"type": "PlayerSecondChanceController"},
            {"type": "PlayerVisualController", "fields": {
                "_player21HatObject": model + "/Dress%d/Hat" % HAT_DRESS_ID,
                "_player31WingsObject": model + "/Wings",
                "_saveYourHairShield": "Player/SaveHairShield",
                "_reverseAreaQuestionMark": "Player/ReverseMark",
                "_halloweenGhostFXs": ["Player/Ghost%d" % i for i in range(len(GHOSTS))]}},
            {"type": "CharacterRagdollController"},
            {"type": "CharacterChanger", "fields": {"ModelInfos": [model, "Player/Male", "Player/Mummy"],
                                                    "DressSkins": dress_skins}},
            {"type": "PlayerCreater", "fields": {"activeCharacter": "Player", "CharacterChanger": "Player"}},
            {"type": "PlayerController", "fields": {
                "animator": model, "ModelInfo": model,
                "MagnetCollider": "Player/MagnetCollider",
                "hairScale": [1, 1, 1],
                # At the finish the hair, trailing back during the run, turns to hang straight down
                # the wall of steps.
                "setHairRot": True, "hairLocalRot": [-60, 0, 0],
                # The story camera's dialog poses, behind the character as it faces the one it talks to.
                "_idleCameraTransformsParent": "Player/IdleCameraPoses",
                "_closeUpTransform": "Player/IdleCameraPoses/CloseUp",
                "_choiceTransform": "Player/IdleCameraPoses/Choice"}},
        ],
        "children": [
            {"name": "Player0", "components": [
                {"type": "Animator", "fields": {"controller": "Player"}},
                {"type": "ModelInfo", "fields": {
                    "Head": model + "/Head", "Hand": model + "/Hand",
                    "headFollowPoint": model + "/Head/HeadFollowPoint",
                    "faceBase": model + "/Head/Face",
                    "ActiveHairInfo": model + "/Head/BaseHair%d" % DEFAULT_BASE_HAIR,
                    "Dresses": [model + "/Dress%d" % (i + 1) for i in range(HAT_DRESS_ID)],
                    "HairInfos": [model + "/Head/BaseHair%d" % i for i in BASE_HAIR_IDS],
                    "myCharacterChanger": "Player",
                    "Animator": model,
                    "pos": [0, 0, 0], "rot": [0, 0, 0], "scale": [1, 1, 1],
                    "HairPosOffset": [0, 0, 0]}}],
             "children": body},
            other_body("Male", True),
            other_body("Mummy", False),
            {"name": "IdleCameraPoses", "children": [
                {"name": "CloseUp", "position": [0, 3.5, -6], "rotation": [33, 0, 0]},
                {"name": "Choice", "position": [0, 4, -7], "rotation": [35, 0, 0]}]},
            # The save-your-hair shield: a see-through bubble round the character while it lasts.
            look("SaveHairShield", "Sphere", "#4FC3F755", [0, 1.05, 0], [2.1, 2.5, 2.1]) | {"active": False},
            # Three question marks bobbing above the head while the steering is reversed.
            {"name": "ReverseMark", "active": False, "position": [0, 2.55, 0], "components": [
                {"type": "ReverseAreaQuestionMark", "fields": {
                    "_questionMarks": ["Player/ReverseMark/Mark%d" % i for i in range(3)]}}],
             # A text's corner sits at its place: each mark, 0.8 high, is moved left by half its width
             # so that the three stand centred over the head, in the reverse gates' purple.
             "children": [{"name": "Mark%d" % i, "position": [x - 0.24, 0.1 if i == 1 else 0, 0],
                           "scale": [0.8, 0.8, 0.8],
                           "components": [{"type": "TextMesh", "fields": {"text": "?", "color": "#7B1FA2"}}]}
                          for i, x in enumerate([-0.5, 0, 0.5])]},
        ] + [ghost(i, at) for i, at in enumerate(GHOSTS)] + [
            # The magnet booster's catch area: its own kinematic body keeps its contacts away from the
            # character's contact router.
            {"name": "MagnetCollider", "active": False, "components": [
                {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}},
                {"type": "SphereCollider", "fields": {"isTrigger": True, "radius": 6, "center": [0, 1, 4]}},
                {"type": "x2Collider", "fields": {"SphereCollider": "Player/MagnetCollider"}}]},
        ],
    }


def cameras():
    run = {"name": "RunCamera", "tag": "MainCamera", "position": [0, 6.5, -9.5], "rotation": [24, 0, 0],
           "components": [
               {"type": "Camera", "fields": {"farClipPlane": 1000, "fieldOfView": 60,
                                             "backgroundColor": "#9AD8FF"}},
               # Fades the guillotines and props that come between the camera and the runner.
               {"type": "CameraFader"},
               {"type": "CameraMovement", "fields": {
                   "offsetModes": CAMERA_MODES, "firstLocalPos": [0.2, -1.6, -15], "offsetY": 12}}]}
    # Steering reads finger positions through this camera; it draws nothing.
    ortho = {"name": "OrthoCamera", "position": [0, 0, -10], "components": [
        {"type": "Camera", "enabled": False, "fields": {"orthographic": True, "orthographicSize": 5,
                                                        "cullingMask": 0}}]}
    # The interface is drawn as an overlay; this camera only maps screen pixels to the overlay's world
    # (the registry keeps it fitted to the screen). It draws nothing.
    ui = {"name": "UICamera", "position": [360, 640, -100], "components": [
        {"type": "Camera", "enabled": False, "fields": {"orthographic": True, "orthographicSize": 640,
                                                        "cullingMask": 0, "clearFlags": "Nothing"}}]}
    registry = {"name": "RunRegistry", "components": [
        {"type": "ObjectManager", "fields": {
            "OrthoCamera": "OrthoCamera", "UICamera": "UICamera",
            "originalUsedAsset": HAIR_SPRINGS, "railsUsedAsset": RAILS_SPRINGS,
            "cutHairHapticPattern": {"name": "HeavyImpact"},
            "highScoreCanvas": "RunRegistry/HighScore", "HighScoreBG": "RunRegistry/HighScore/Face/Ribbon"}}],
        "children": [high_score_label()]}
    return [run, ortho, ui, registry]


# The hair's usual spring set (the values a hair without a set of its own swings by; with less drag a
# long strand flutters and whips round) and the one it takes while the character hangs on rails:
# stiffer and heavier, so the strands hang under the rail.
HAIR_SPRINGS = {"name": "Hair", "stiffness": 0.1, "drag": 0.3, "gravity": [0, -9.81, 0], "radius": 0.05}
RAILS_SPRINGS = {"name": "HairOnRails", "stiffness": 0.18, "drag": 0.25, "gravity": [0, -14, 0], "radius": 0.05}


def high_score_label():
    """The in-world high-score label the finish ladder puts on the best step: laid out in pixel units
    (the ladder scales it by 1/150), facing the finish camera; the ribbon behind it shows with the
    leaderboard only."""
    # Beside its step, out over the ladder's label side: the plate ends where the step's own label starts.
    return {"name": "HighScore", "active": False, "scale": [1 / 150.0] * 3, "children": [
        {"name": "Face", "rotation": [0, 180, 0], "children": [
            look("Ribbon", "Cube", "#FFB703", [-150, 0, 6], [380, 96, 2]),
            look("Plate", "Cube", "#1B1F3B", [-150, 0, 3], [350, 74, 2]),
            {"name": "Label", "position": [-200, 32, 0], "scale": [32, 32, 32], "components": [
                {"type": "TextMesh", "fields": {"text": "HIGH SCORE", "color": "#FFD93B"}},
                {"type": "TextUpdater", "fields": {"textName": "HigScoreText",
                                                   "textMeshes": ["RunRegistry/HighScore/Face/Label"]}}]}]}]}


# The fan of the strands in fever, per hair style in the order Straight, Braid, Wavy, Curly, PonyTail,
# Rabbit: z step between neighbours, middle angle, random x tilt.
FEVER_FANS = [
    {"changeX": True, "spacing": 3, "midAngle": 180, "highAngleTolerance": 10, "highAngle": 0},
    {"changeX": False, "spacing": 2, "midAngle": 180, "highAngleTolerance": 0, "highAngle": 0},
    {"changeX": True, "spacing": 3.5, "midAngle": 180, "highAngleTolerance": 12, "highAngle": 0},
    {"changeX": True, "spacing": 4, "midAngle": 180, "highAngleTolerance": 14, "highAngle": 0},
    {"changeX": False, "spacing": 2.5, "midAngle": 180, "highAngleTolerance": 0, "highAngle": 0},
    {"changeX": True, "spacing": 5, "midAngle": 180, "highAngleTolerance": 8, "highAngle": 0},
]


def run_systems():
    """Fever mode (with the marker of its effects holder) and the links between the layers."""
    fever = {"name": "Fever", "components": [
        {"type": "FeverController", "fields": {"feverTime": 10, "feverHairInfo": FEVER_FANS,
                                               "starParticle": "StarParticle",
                                               "speedLineParticles": ["SpeedLines"]}}],
        "children": [{"name": "FeverEffects", "components": [{"type": "FeverParticle"}]}]}
    return [fever]


def animator():
    params = [{"name": "Run", "type": "Bool"}, {"name": "Swing", "type": "Bool"},
              {"name": "Hang", "type": "Bool"},
              {"name": "WalkSpeedMultiplier", "type": "Float", "default": 1}]
    # Used both as a state switch (bool) and a one-shot (trigger) by the character's code.
    params += [{"name": n, "type": "Trigger"} for n in ["Idle", "Walk", "Dance0", "Fail", "FallBack"]]
    clips = [{"name": "Idle", "length": 2, "loop": True}, {"name": "Walk", "length": 1, "loop": True},
             {"name": "Run", "length": 0.7, "loop": True}, {"name": "Dance", "length": 1.5, "loop": True},
             {"name": "Fail", "length": 1.2}, {"name": "FallBack", "length": 1.2},
             {"name": "Swing", "length": 1, "loop": True}, {"name": "Hang", "length": 1, "loop": True}]

    def to(state, parameter, mode="If", duration=0.1):
        return {"to": state, "duration": duration, "conditions": [{"mode": mode, "parameter": parameter}]}

    states = [
        {"name": "Idle", "clip": "Idle", "transitions": [to("Run", "Run"), to("Walk", "Walk")]},
        {"name": "Walk", "clip": "Walk", "transitions": [to("Run", "Run"), to("Idle", "Idle")]},
        {"name": "Run", "clip": "Run", "transitions": [to("Idle", "Run", "IfNot"), to("Walk", "Walk")]},
        {"name": "Dance", "clip": "Dance"},
        {"name": "Fail", "clip": "Fail"},
        {"name": "FallBack", "clip": "FallBack"},
        {"name": "Swing", "clip": "Swing", "transitions": [to("Run", "Swing", "IfNot")]},
        {"name": "Hang", "clip": "Hang", "transitions": [to("Run", "Hang", "IfNot")]},
    ]
    any_state = [to("Dance", "Dance0"), to("Fail", "Fail", duration=0.05),
                 to("FallBack", "FallBack", duration=0.05), to("Swing", "Swing"), to("Hang", "Hang")]
    return {"parameters": params, "clips": clips,
            "layers": [{"name": "Base Layer", "default": "Idle", "states": states, "anyState": any_state}]}


def main():
    lines = SCENE.read_text().split("\n")
    start = next(i for i, l in enumerate(lines) if l.startswith(START))
    end = next(i for i, l in enumerate(lines) if l.startswith(END))
    objects = cameras() + run_systems() + [player()]
    block = ["    " + json.dumps(o) + "," for o in objects]
    lines[start:end] = block
    SCENE.write_text("\n".join(lines))
    ANIMATOR.write_text(json.dumps(animator(), indent=1) + "\n")
    print(f"wrote {len(objects)} run objects into {SCENE.relative_to(ROOT)} and {ANIMATOR.relative_to(ROOT)}")


if __name__ == "__main__":
    main()
