"""The developer tools' screens (they act only in a development build, `--dev`): the level editor's tool
strips, the debug base (login, the debug panel's actions, the creative panel with its colour picker and the
creative camera's nudge buttons) and the four hidden tap areas of the debug access. Read by
tools/make_screens.py.

Run on its own (python3 tools/screens/devtools.py) it writes the level editor's scene object: the
"LevelEditor" object of assets/Scenes/Main.json with its grid and its menu parts, wired to the controls of
the editor panel above."""
import json
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
from screenlib import P, rect, node, text  # noqa: E402

DEV = P + "DevTools/"
ED = DEV + "EditorPanel/"
DBG = DEV + "DebugBase/"
PANEL = DBG + "DebugPanel/"
CONTENT = PANEL + "Content/"
CREATIVE = DBG + "CreativePanel/"
CAM = CREATIVE + "CameraPanel/"

DARK = "#1B1F3BF2"
BUTTON = "#2F4A9EFF"
TOGGLE = "#3A3F66FF"
CHECK = "#FF5FA2FF"
FIELD = "#F2F2F7FF"


def _label(value, size, font=24, dark=False):
    n = text("Label", value, (0, 0), size, font)
    if dark:
        n["components"][1]["fields"]["color"] = "#1B1F3BFF"
    return n


def dev_button(name, label, pos, size=(160, 64), anchor=(0.5, 0.5), font=24, active=True):
    r = rect(pos, size, anchor)
    return node(name, [r, {"type": "Image", "fields": {"color": BUTTON}}, {"type": "Button"}],
                [_label(label, (size[0] - 8, size[1] - 8), font)], active)


def dev_toggle(name, label, pos, size=(96, 60), anchor=(0.5, 0.5), on=False, font=20):
    return node(name, [rect(pos, size, anchor), {"type": "Image", "fields": {"color": TOGGLE}},
                       {"type": "Toggle", "fields": {"isOn": on}}],
                [node("Check", [rect((0, -size[1] / 2 + 5), (size[0] - 8, 6)),
                                {"type": "Image", "fields": {"color": CHECK, "raycastTarget": False}}]),
                 _label(label, (size[0] - 6, size[1] - 14), font)])


def dev_field(name, hint, pos, size=(150, 60), anchor=(0.5, 0.5)):
    return node(name, [rect(pos, size, anchor), {"type": "Image", "fields": {"color": FIELD}},
                       {"type": "InputField"}], [_label(hint, (size[0] - 10, size[1] - 10), 24, dark=True)])


def dev_dropdown(name, pos, size=(220, 60), anchor=(0.5, 0.5)):
    return node(name, [rect(pos, size, anchor), {"type": "Image", "fields": {"color": FIELD}},
                       {"type": "Dropdown"}], [_label("", (size[0] - 10, size[1] - 10), 20, dark=True)])


def _row(y, names, width=86, gap=4, buttons=()):
    """Toggles side by side across the strip, centred; the names in `buttons` are plain buttons."""
    total = len(names) * width + (len(names) - 1) * gap
    x0 = -total / 2 + width / 2
    return [(dev_button(n, label, (x0 + i * (width + gap), y), (width, 60), font=17) if n in buttons else
             dev_toggle(n, label, (x0 + i * (width + gap), y), (width, 60), font=17))
            for i, (n, label) in enumerate(names)]


# A puzzle road's tiles, one crack toggle each (its cracked-tile list has this many flags).
PUZZLE_TILES = 4


def _puzzle_triggers():
    """Shown while the selection is made of puzzle roads: which of the selected road's tiles crack."""
    width = 46
    x0 = -(PUZZLE_TILES - 1) * (width + 6) / 2
    return node("PuzzleTriggers", [rect((125, -10), (230, 130), (0, 0.5)), {"type": "Image", "fields": {"color": DARK}}], [
        text("Title", "CRACKED TILES", (0, 35), (210, 36), 22),
        *[dev_toggle("Tile%d" % i, str(i + 1), (x0 + i * (width + 6), -20), (width, 56)) for i in range(PUZZLE_TILES)],
    ], active=False)


def _dark_label(n):
    """A button whose colour tells a state (the lane buttons turn white or red): its label in dark."""
    n["children"][0]["components"][1]["fields"]["color"] = "#1B1F3BFF"
    return n


def _editor_panel():
    top = node("Tools", [rect((0, -130), (720, 260), (0.5, 1)), {"type": "Image", "fields": {"color": DARK}}], [
        *_row(95, [("AddObject", "ADD"), ("Select", "SELECT"), ("Move", "MOVE"), ("Hair", "HAIR"),
                   ("MegaHair", "MEGA"), ("X2", "X2"), ("Magnet", "MAGNET"), ("Finish", "FINISH")],
              buttons=("Finish",)),
        *_row(30, [("Road", "ROAD"), ("ItemPoint", "ITEM"), ("KeyPoint", "KEY"), ("PassPoint", "TOKEN"),
                   ("PassPoint2", "TOKEN 2"), ("Motions", "RUN"), ("SideLook", "SIDE"), ("FreeLook", "FREE")]),
        dev_field("LevelField", "", (-270, -40), (130, 56)),
        dev_button("Load", "LOAD", (-145, -40), (110, 56)),
        dev_button("Save", "SAVE", (-30, -40), (110, 56)),
        dev_button("Delete", "DELETE", (90, -40), (120, 56)),
        dev_dropdown("Obstacles", (245, -40), (180, 56)),
        text("Status", "LEVEL EDITOR", (-170, -100), (360, 44), 22),
        text("Count", "0", (60, -100), (80, 44), 22),
        dev_button("HairLeft", "<", (150, -100), (50, 44)),
        node("HairSwatch", [rect((205, -100), (50, 44)), {"type": "Image", "fields": {"color": "#FF8A1EFF"}}]),
        dev_button("HairRight", ">", (260, -100), (50, 44)),
    ])
    bottom = node("Roads", [rect((0, 110), (720, 220), (0.5, 0)), {"type": "Image", "fields": {"color": DARK}}], [
        node("RoadButtons", [rect((0, 65), (700, 70)), {"type": "HorizontalLayoutGroup", "fields": {"spacing": 6}}]),
        *[_dark_label(dev_button("Lane" + k, k, (x, -5), (70, 56), active=False))
          for k, x in (("L", -300), ("M", -225), ("R", -150))],
        dev_button("DeleteRoad", "DEL ROAD", (-35, -5), (140, 56), font=22),
        dev_field("PatternName", "", (110, -5), (130, 56)),
        dev_button("AddPatternButton", "KEEP", (230, -5), (100, 56)),
        dev_button("RemovePattern", "DROP", (315, -5), (60, 56), font=20),
        dev_dropdown("Patterns", (-200, -72), (280, 56)),
        *[dev_toggle(n, l, (x, -72), (110, 56)) for n, l, x in
          (("PlacePattern", "PLACE", 10), ("PieceByPiece", "PIECE", 125), ("SelectAll", "ADD TO", 240))],
    ])
    f = ED + "Fields/"

    def vec(name, y):
        return node(name, [rect((0, y), (210, 50)),
                           {"type": "Vector3InputField", "fields": {"XInputField": f + name + "/X",
                                                                     "YInputField": f + name + "/Y",
                                                                     "ZInputField": f + name + "/Z"}}],
                    [dev_field(a, "", (x, 0), (66, 48)) for a, x in (("X", -70), ("Y", 0), ("Z", 70))])

    fields = node("Fields", [rect((-118, -10), (230, 530), (1, 0.5)), {"type": "Image", "fields": {"color": DARK}}], [
        text("ScaleTitle", "SCALE", (0, 205), (200, 36), 22),
        vec("Scale", 165),
        text("TurnTitle", "TURN", (0, 120), (200, 36), 22),
        vec("Rotation", 80),
        text("MotionTitle", "DELAY / TIME", (0, 35), (200, 36), 22),
        dev_field("Delay", "", (-55, -5), (100, 48)),
        dev_field("Duration", "", (55, -5), (100, 48)),
        node("RangeArea", [rect((-55, -62), (100, 48))], [dev_field("Range", "", (0, 0), (100, 48))]),
        node("StoppedArea", [rect((55, -62), (100, 48))], [dev_toggle("Stopped", "STOP", (0, 0), (100, 48))]),
        dev_button("AddMotionButton", "+BTN", (-55, -120), (100, 48), font=20),
        dev_button("DeleteMotionButton", "-BTN", (55, -120), (100, 48), font=20),
        dev_dropdown("MotionKind", (0, -175), (210, 48)),
        dev_dropdown("StopSignKind", (0, -230), (210, 48)),
    ])
    road_button = dev_button("RoadButtonTemplate", "ROAD", (0, 0), (130, 60), font=18, active=False)
    road_button["components"].append({"type": "EditorPrefabReferenceButton"})
    return node("EditorPanel", [rect(full=True)], [top, bottom, fields, _puzzle_triggers(), road_button], active=False)


def _login():
    return node("LoginPanel", [rect((0, 0), (560, 300)), {"type": "Image", "fields": {"color": "#10132BFF"}}], [
        text("Title", "DEBUG LOGIN", (0, 90), (500, 60), 36),
        dev_field("Pass", "", (0, 10), (420, 70)),
        dev_button("Login", "LOGIN", (0, -90), (240, 70), font=30),
    ])


def _content():
    names = [("LevelEditorButton", "LEVEL EDITOR"), ("CreativeButton", "CREATIVE"), ("LanguageButton", "LANGUAGE"),
             ("MoneyButton", "+1000 DIAMONDS"), ("UnlockButton", "UNLOCK ALL"), ("NextDayButton", "NEXT DAY"),
             ("SkipButton", "SKIP LEVEL"), ("ScoreButton", "HAIR SCORE"), ("BoardButton", "RESET BOARD"),
             ("NormalButton", "NORMAL LOOK"), ("WingedButton", "WINGED LOOK"), ("CloseButton", "CLOSE")]
    kids = []
    for i, (n, label) in enumerate(names):
        x = -140 if i % 2 == 0 else 140
        y = 250 - (i // 2) * 84
        kids.append(dev_button(n, label, (x, y), (260, 70), font=24))
    kids += [dev_field("LevelIdField", "", (-140, -270), (260, 70)),
             dev_button("LoadLevelButton", "LOAD LEVEL", (140, -270), (260, 70), font=24),
             dev_dropdown("Quality", (-140, -356), (260, 60)),
             dev_button("CameraButton", "CAMERA", (140, -356), (260, 60), font=24),
             dev_button("RagdollButton", "RAGDOLL", (-140, -436), (260, 60), font=24),
             dev_button("SaveCharacterButton", "SAVE CHAR DATA", (140, -436), (260, 60), font=22),
             text("LevelId", "Id 0", (0, 350), (260, 50), 28)]
    return node("Content", [rect((0, 0), (600, 900))], kids)


def _camera_panel():
    moves = [("MoveUp", "UP", -220, 60), ("MoveDown", "DOWN", -220, -10), ("MoveLeft", "LEFT", -110, 60),
             ("MoveRight", "RIGHT", -110, -10), ("MoveForward", "FWD", 0, 60), ("MoveBackward", "BACK", 0, -10),
             ("RotateUp", "TILT UP", 110, 60), ("RotateDown", "TILT DN", 110, -10), ("RotateLeft", "TURN L", 220, 60),
             ("RotateRight", "TURN R", 220, -10)]
    kids = [dev_button(n, l, (x, y), (100, 60), font=20) for n, l, x, y in moves]
    kids.append(node("Step", [rect((0, -80), (400, 40)), {"type": "Image", "fields": {"color": TOGGLE}},
                              {"type": "Slider", "fields": {"minValue": 0.1, "maxValue": 2, "value": 0.5}}]))
    fields = {"_debugPanelGO": PANEL, "slider": CAM + "Step"}
    for n, *_ in moves:
        fields[n[0].lower() + n[1:] + "Button"] = CAM + n
    return node("CameraPanel", [rect((0, -430), (560, 220)), {"type": "Image", "fields": {"color": DARK}},
                                {"type": "CreativeCamera", "fields": fields}], kids)


def _creative():
    toggles = [("Mode", "FLAT LOOK", -210, 300), ("Fog", "FOG", -70, 300), ("Bg", "SKY COLOUR", 70, 300),
               ("RoadColour", "ROAD COLOUR", 210, 300), ("Buildings", "BUILDINGS", -210, 230)]
    kids = [dev_toggle(n, l, (x, y), (130, 60)) for n, l, x, y in toggles]
    kids += [
        node("Picker", [rect((0, 20), (360, 360)), {"type": "Image", "fields": {"color": "#FFFFFFFF", "sprite": "huewheel"}},
                        {"type": "ColorPicker", "fields": {"HueCircleInner": 0.38, "SVSquareSize": 0.24}}]),
        node("Swatch", [rect((230, 230), (80, 60)), {"type": "Image", "fields": {"color": "#FFFFFFFF"}},
                        {"type": "ColorPreview", "fields": {"previewGraphic": CREATIVE + "Swatch",
                                                            "colorPicker": CREATIVE + "Picker"}}]),
        dev_button("CloseCreative", "BACK", (0, -230), (200, 64), font=26),
        _camera_panel(),
    ]
    return node("CreativePanel", [rect((0, 0), (640, 1100)), {"type": "Image", "fields": {"color": DARK}},
                                  {"type": "CreativeEditUI", "fields": {
                                      "GameStartCanvases": [P + "MainPanel/TapToStart"],
                                      "buildings": "Environment/Builds",
                                      "modeToggle": CREATIVE + "Mode", "fogToggle": CREATIVE + "Fog",
                                      "bgColorToggle": CREATIVE + "Bg", "roadColorToggle": CREATIVE + "RoadColour",
                                      "buildingsToggle": CREATIVE + "Buildings", "colorPicker": CREATIVE + "Picker"}}],
                kids, active=False)


def _camera_debug():
    # The controls stand on the panel's first child, which the panel lays out for the screen's shape
    # (lower and smaller on a tablet, so more of the run shows above it).
    cd = DBG + "CameraDebug/Panel/"
    sliders = [("RotX", "TILT", 10, 60, 20), ("RotY", "TURN", -30, 30, 0), ("PosX", "SIDE", -5, 5, 0),
               ("PosY", "HEIGHT", 0, 15, 6.5), ("PosZ", "BACK", 0, 20, 9.5), ("Level", "LEVEL", 1, 200, 1)]
    kids = []
    for i, (n, label, lo, hi, v) in enumerate(sliders):
        y = 300 - i * 80
        kids.append(text(n + "Title", label, (-200, y), (160, 50), 26))
        kids.append(node(n, [rect((70, y), (340, 40)), {"type": "Image", "fields": {"color": TOGGLE}},
                             {"type": "Slider", "fields": {"minValue": lo, "maxValue": hi, "value": v}}]))
    kids += [text("LevelNumber", "1", (0, -190), (200, 50), 30),
             dev_button("Sky", "GREEN", (-140, -270), (240, 64)),
             dev_button("Goto", "GO TO LEVEL", (140, -270), (240, 64), font=22),
             dev_button("Apply", "APPLY", (-140, -350), (240, 64)),
             dev_button("Exit", "EXIT", (140, -350), (240, 64))]
    panel = node("Panel", [rect((0, 0), (600, 820)), {"type": "Image", "fields": {"color": DARK}}], kids)
    return node("CameraDebug", [rect(full=True),
                                {"type": "DebugPanelController", "fields": {
                                    "cameraController": "RunCamera",
                                    "cameraRotSlider": cd + "RotX", "cameraRotYSlider": cd + "RotY",
                                    "cameraPosSliderX": cd + "PosX", "cameraPosSliderY": cd + "PosY",
                                    "cameraPosSliderZ": cd + "PosZ", "levelSlider": cd + "Level",
                                    "skyButtonText": cd + "Sky/Label", "levelText": cd + "LevelNumber",
                                    "skyButton": cd + "Sky", "gotoButton": cd + "Goto", "applyButton": cd + "Apply",
                                    "exitButton": cd + "Exit"}}], [panel], active=False)


def _debug_base():
    panel = node("DebugPanel", [rect((0, 0), (640, 960)), {"type": "Image", "fields": {"color": DARK}},
                                {"type": "DebugForLastBuild", "fields": {
                                    "languageButtonText": CONTENT + "LanguageButton/Label",
                                    "levelIdLabel": CONTENT + "LevelId",
                                    "unlockItemsButton": CONTENT + "UnlockButton",
                                    "loginButton": PANEL + "LoginPanel/Login",
                                    "levelIdInputfield": CONTENT + "LevelIdField",
                                    "passInputfield": PANEL + "LoginPanel/Pass",
                                    "panelBgImage": PANEL,
                                    "debugPanelGo": CONTENT,
                                    "creativePanelGo": CREATIVE,
                                    "loginPanel": PANEL + "LoginPanel",
                                    "_cameraPanelButton": CONTENT + "CameraButton",
                                    "qualityDropdown": CONTENT + "Quality",
                                    "cameraDebugPanel": DBG + "CameraDebug",
                                    "creativeButton": CONTENT + "CreativeButton",
                                    "closeCreativeButton": CREATIVE + "CloseCreative",
                                    "languageButton": CONTENT + "LanguageButton",
                                    "addHairScoreButton": CONTENT + "ScoreButton",
                                    "resetLeaderboardButton": CONTENT + "BoardButton",
                                    "grantCurrencyButton": CONTENT + "MoneyButton",
                                    "nextDayButton": CONTENT + "NextDayButton",
                                    "skipLevelButton": CONTENT + "SkipButton",
                                    "loadLevelButton": CONTENT + "LoadLevelButton",
                                    "switchNormalButton": CONTENT + "NormalButton",
                                    "switchCharacterButton": CONTENT + "WingedButton",
                                    "levelEditorButton": CONTENT + "LevelEditorButton",
                                    "ragdollButton": CONTENT + "RagdollButton",
                                    "saveCharacterDataButton": CONTENT + "SaveCharacterButton",
                                    "closeButton": CONTENT + "CloseButton"}}],
                 [_content(), _login()])
    stopwatch = text("Stopwatch", "0", (0, -612), (200, 44), 30)
    stopwatch["components"].append({"type": "BasicStopwatch", "fields": {"TimeText": DBG + "Stopwatch"}})
    return node("DebugBase", [rect(full=True), {"type": "Image", "fields": {"color": "#000000B3"}}],
                [panel, _creative(), _camera_debug(), stopwatch], active=False)


def _tap(name, pos, anchor):
    return node(name, [rect(pos, (100, 100), anchor), {"type": "Image", "fields": {"color": "#00000000"}},
                       {"type": "Button"}])


def _tap_areas():
    return node("TapAreas", [rect(full=True),
                             {"type": "DebugClickController", "fields": {
                                 "giftButton": DEV + "TapAreas/Gift", "diamondButton": DEV + "TapAreas/Diamond",
                                 "bar1Button": DEV + "TapAreas/Bar1", "bar2Button": DEV + "TapAreas/Bar2"}}], [
        _tap("Gift", (50, 50), (0, 0)), _tap("Diamond", (-50, 50), (1, 0)),
        _tap("Bar1", (-200, -40), (0.5, 1)), _tap("Bar2", (200, -40), (0.5, 1))])


CANVAS = [node("DevTools", [rect(full=True),
                            {"type": "DevToolsCanvas", "fields": {"DebugBase": DBG, "LevelEditorObject": "LevelEditor"}}],
               [_tap_areas(), _editor_panel(), _debug_base()])]


# ---- The level editor's scene object (outside the canvas)

LE = "LevelEditor/"
MENUS = LE + "Menus/"
TOOLS = ED + "Tools/"
ROADS = ED + "Roads/"
FIELDS = ED + "Fields/"


def _menu(name, kind, fields):
    return {"name": name, "components": [{"type": kind, "fields": fields}]}


def editor_object():
    """The editor (switched on and off by the developer, never by the game), its grid over the road and
    one object per menu part, each wired to its controls on the editor panel."""
    grid = {"name": "Grid", "layer": 14, "position": [0, -1.2, 200], "scale": [20, 0.02, 420], "components": [
        {"type": "MeshFilter", "fields": {"mesh": "Cube"}},
        {"type": "MeshRenderer", "fields": {"color": "#39406B"}},
        {"type": "BoxCollider", "fields": {"isTrigger": True}},
        {"type": "GridController", "fields": {"GridRenderer": LE + "Grid", "GridOneSideSize": 1}}]}
    menus = [
        _menu("Objects", "ObjectMenuPart", {
            "AddObjectToggle": TOOLS + "AddObject", "SelectObjectToggle": TOOLS + "Select", "MoveToggle": TOOLS + "Move",
            "TimeOffsetField": FIELDS + "Delay", "DurationField": FIELDS + "Duration",
            "ScaleVector3InputField": FIELDS + "Scale", "RotationVector3InputField": FIELDS + "Rotation",
            "IsStoppedField": FIELDS + "StoppedArea", "IsStoppedToggle": FIELDS + "StoppedArea/Stopped",
            "RangeInputField": FIELDS + "RangeArea/Range", "RangeArea": FIELDS + "RangeArea",
            "AddMotionButton": FIELDS + "AddMotionButton", "DeleteMotionButtonData": FIELDS + "DeleteMotionButton",
            "MotionDropDown": FIELDS + "MotionKind", "StopSignDropdown": FIELDS + "StopSignKind",
            "FieldsPanel": FIELDS[:-1]}),
        _menu("Motions", "MotionMenuPart", {
            "MotionObjectsToggle": TOOLS + "Motions", "SideLookToggle": TOOLS + "SideLook",
            "FreeLookToggle": TOOLS + "FreeLook", "DeleteButton": TOOLS + "Delete"}),
        _menu("Level", "LevelMenuPart", {
            "LevelInputField": TOOLS + "LevelField", "LoadButton": TOOLS + "Load", "SaveButton": TOOLS + "Save",
            "StatusText": TOOLS + "Status"}),
        _menu("Hair", "LevelEditorHairUI", {
            "MagnetToggle": TOOLS + "Magnet", "x2Toggle": TOOLS + "X2", "AddHairToggle": TOOLS + "Hair",
            "AddMegaHairToggle": TOOLS + "MegaHair", "LeftButton": TOOLS + "HairLeft",
            "RightButton": TOOLS + "HairRight", "HairAddImage": TOOLS + "HairSwatch"}),
        _menu("Roads", "RoadMenuPart", {
            "RoadToggle": TOOLS + "Road", "RoadButtonL": ROADS + "LaneL", "RoadButtonM": ROADS + "LaneM",
            "RoadButtonR": ROADS + "LaneR", "DeleteRoadButton": ROADS + "DeleteRoad",
            "PuzzleRoadTriggerArea": ED + "PuzzleTriggers",
            "PuzzleRoadToggles": [ED + "PuzzleTriggers/Tile%d" % i for i in range(PUZZLE_TILES)]}),
        _menu("Patterns", "LevelEditorPatternManager", {
            "PatternInputField": ROADS + "PatternName", "PatternDropDown": ROADS + "Patterns",
            "AddPatternButton": ROADS + "AddPatternButton", "RemovePatternButton": ROADS + "RemovePattern",
            "AddPatternToggle": ROADS + "PlacePattern", "SeperatedPatternPieceSelectionToggle": ROADS + "PieceByPiece",
            "SelectAllObjectsToggle": ROADS + "SelectAll"}),
    ]
    editor = {"ObjectDropDown": TOOLS + "Obstacles", "RoadButtonParent": ROADS + "RoadButtons",
              "RoadButtonPrefab": ED + "RoadButtonTemplate", "_currentSelectedObjectCount": TOOLS + "Count",
              "GameStartCanvas": P + "MainPanel/TapToStart", "BannerArea": P + "BannerBox",
              "Builds": "Environment/Builds", "MainLight": "MainLight",
              "PlaceItemPointToggle": TOOLS + "ItemPoint", "PlaceKeyPointToggle": TOOLS + "KeyPoint",
              "BattlePassCurrencyPointToggle": TOOLS + "PassPoint", "EditorPanel": ED,
              "BattlePassRemotePointToggle": TOOLS + "PassPoint2", "FinishButton": TOOLS + "Finish",
              "DependentMenuParts": [MENUS + m["name"] for m in menus]}
    return {"name": "LevelEditor", "active": False, "components": [
        {"type": "LevelEditor", "fields": editor}, {"type": "RaycastManager"}, {"type": "LineRenderer"},
        {"type": "LevelEditorAreaSelection", "fields": {"LineRenderer": "LevelEditor"}}],
        "children": [grid, {"name": "Menus", "children": menus}]}


def write_editor(scene=pathlib.Path(__file__).resolve().parents[2] / "assets/Scenes/Main.json"):
    lines = scene.read_text().split("\n")
    at = next(i for i, l in enumerate(lines) if l.startswith('    {"name": "LevelEditor"'))
    lines[at] = "    " + json.dumps(editor_object()) + ("," if lines[at].rstrip().endswith(",") else "")
    out = "\n".join(lines)
    json.loads(out)
    scene.write_text(out)


if __name__ == "__main__":
    write_editor()
