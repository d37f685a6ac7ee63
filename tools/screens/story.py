"""The idle story: the area's HUD (title, hair score, back to the runway, info, joystick), the dialog
screen with its three speech views, choices and cut-point buttons, the curtain into and out of the
area, and the story button in the menu's right column. Read by tools/make_screens.py.

Run on its own (python3 tools/screens/story.py) it writes the town of the area: the "IdleArea" object
of assets/Scenes/Main.json with its roads, buildings, story characters, crowd, camera and arrow, and the
crowd's animator (assets/Animators/Townsperson.json)."""
import json
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
from screenlib import MAIN, P, W, H, node, rect, text  # noqa: E402
from screenlib import POPUPS as POPUPS_ROOT  # noqa: E402

IA = P + "IdleArea/"
HUD = IA + "Hud/"
DLG = IA + "Dialog/"
PANEL = DLG + "Panel/"
CUR = IA + "Curtain/"
ENTRY = MAIN + "RightPanel/StoryEntry/"

DARK = "#1B1F3BFF"
HEADER = "#2A1E5CFF"


def img(name, pos, size, colour, anchor=(0.5, 0.5), children=None, active=True, extra=None):
    return node(name, [rect(pos, size, anchor), {"type": "Image", "fields": {"color": colour}}] + (extra or []),
                children, active)


def band(name, y, height, colour, top, children):
    """A full-width opaque band at the top or the bottom of the screen (it hides what lies under it)."""
    edge = 1 if top else 0
    r = {"type": "RectTransform", "fields": {"anchorMin": [0, edge], "anchorMax": [1, edge],
                                             "anchoredPosition": [0, y], "sizeDelta": [0, height]}}
    return node(name, [r, {"type": "Image", "fields": {"color": colour}}], children)


def btn(name, event, label, pos, size, colour, font=34, anchor=(0.5, 0.5), active=True, children=None):
    kids = [text("Label", label, (0, 0), (size[0] - 16, size[1] - 10), font)] + (children or [])
    return node(name, [rect(pos, size, anchor), {"type": "Image", "fields": {"color": colour}},
                       {"type": "CanvasGroup", "fields": {"alpha": 1}},
                       {"type": "ZorvikButton", "fields": {"EventName": event, "IsAutoEventActive": True}}],
                kids, active)


# ---- HUD -------------------------------------------------------------------------------------------


def info_popup(name, kind, words, event):
    """A text over the HUD: a tap on the dim background or on OK closes it."""
    path = HUD + name + "/"
    return node(name, [rect(full=True), {"type": "Image", "fields": {"color": "#000000A6"}},
                       {"type": "CanvasGroup", "fields": {"alpha": 1}},
                       {"type": "ZorvikButton", "fields": {"EventName": event + "_background",
                                                           "IsAutoEventActive": False}},
                       {"type": kind, "fields": {"_backgroundObjectButton": path[:-1],
                                                 "_backButton": path + "Card/CloseButton",
                                                 "_infoText": path + "Card/Text"}}], [
        img("Card", (0, 0), (620, 420), DARK, children=[
            text("Text", words, (0, 50), (560, 260), 30),
            btn("CloseButton", event, "OK", (0, -140), (200, 80), "#1E8E4AFF", 36)])], active=False)


hud = node("Hud", [rect(full=True), {"type": "IdleAreaPanel", "fields": {
    "EventName": "idle_area_panel",
    "_headerObject": HUD + "Header",
    "_backButton": HUD + "Header/BackButton", "_backButtonText": HUD + "Header/BackButton/Label",
    "_infoButton": HUD + "Header/InfoButton",
    "_joystickGameObject": HUD + "Joystick", "_joystick": HUD + "Joystick",
    "_joystickHandle": HUD + "Joystick/Handle",
    "_hairScoreObject": HUD + "Header/HairScore", "_hairScoreText": HUD + "Header/HairScore/Amount",
    "_storyName": HUD + "Header/Title", "_changeNameButton": HUD + "Header/RenameButton",
    "_nameChangeView": HUD + "NameChange"}}], [
    # An opaque band at the top: the title, the hair score, the way back and the info button.
    band("Header", -140, 280, HEADER, True, [
        text("Title", "Miravel", (-30, 80), (400, 70), 46),
        btn("RenameButton", "idle_name_tapped_button", "EDIT", (250, 80), (120, 56), "#1565C0FF", 28),
        img("HairScore", (190, -20), (260, 70), DARK, children=[
            img("Icon", (-95, 0), (44, 44), "#FF8A1EFF"),
            text("Amount", "0", (30, 0), (170, 60), 38)]),
        btn("BackButton", "back_to_runway_button", "GO TO LEVEL 1", (-150, -20), (340, 80), "#C2185BFF", 30),
        btn("InfoButton", "idle_info_button", "?", (-150, -95), (80, 50), "#1565C0FF", 34),
    ]),
    node("Joystick", [rect((0, 250), (240, 240), (0.5, 0)),
                      {"type": "Image", "fields": {"color": "#FFFFFF55", "sprite": "circle"}},
                      {"type": "Joystick", "fields": {"handleRange": 0.6}}], [
        node("Handle", [rect((0, 0), (100, 100)), {"type": "Image", "fields": {"color": "#FFFFFFCC",
                                                                              "sprite": "circle"}}])]),
    img("NameChange", (0, 0), (620, 460), DARK, children=[
        text("Question", "NAME YOUR STORY", (0, 170), (560, 60), 40),
        node("Input", [rect((0, 70), (480, 90)), {"type": "Image", "fields": {"color": "#FFFFFFFF"}},
                       {"type": "InputField", "fields": {"characterLimit": 10}}],
             [{"name": "Text", "components": [rect((0, 0), (460, 80)), {"type": "Text", "fields": {
                 "text": "", "fontSize": 40, "color": DARK}}]}]),
        img("InvalidMark", (270, 70), (40, 40), "#E8434BFF", active=False),
        text("Invalid", "INVALID NAME", (0, -15), (560, 50), 26, active=False),
        text("Hint", "3 to 10 letters or digits", (0, -60), (560, 40), 26),
        btn("ChangeButton", "idle_name_change_button", "WATCH AD", (-130, -160), (260, 90), "#C2185BFF", 32),
        btn("BackButton", "idle_name_back_button", "BACK", (150, -160), (220, 90), "#4A4A66FF", 32),
    ], active=False, extra=[{"type": "IdleAreaPanelNameChangeView", "fields": {
        "_inputField": HUD + "NameChange/Input", "_inputText": HUD + "NameChange/Input/Text",
        "_changeButton": HUD + "NameChange/ChangeButton", "_backButton": HUD + "NameChange/BackButton",
        "_invalidNameText": HUD + "NameChange/Invalid", "_invalidImage": HUD + "NameChange/InvalidMark"}}]),
    info_popup("InfoPopup", "IdleAreaInfoPopupPanel",
               "Walk the town with the joystick and follow the arrow. Spend the hair score you win on the "
               "runway to go on with the story.", "idle_info_close_button"),
    info_popup("MoreStoryPopup", "IdleAreaMoreStoryUnlockedInfoPopupPanel",
               "More of the story is here! Follow the arrow to see what happens next.",
               "idle_more_story_close_button"),
], active=False)

# ---- dialog ----------------------------------------------------------------------------------------

BOX_H = 940


def choice_button(path, i):
    at = path + "Choices/Choice%d/" % i
    return node("Choice%d" % i, [rect((0, 70 - i * 70), (620, 62)),
                                 {"type": "Image", "fields": {"color": "#5A3FA0FF"}},
                                 {"type": "CanvasGroup", "fields": {"alpha": 1}},
                                 {"type": "ZorvikButton", "fields": {"EventName": "dialog_choice_button",
                                                                     "IsAutoEventActive": True}},
                                 {"type": "DialogChoiceView", "fields": {
                                     "_choiceText": at + "Label", "_priceText": at + "Price/Amount",
                                     "_priceTag": at + "Price", "_choiceButton": at[:-1],
                                     "_notEnoughHair": at + "NotEnough", "_pressedTintImage": at + "Tint"}}], [
        img("Tint", (0, 0), (620, 62), "#00000059", active=False),
        text("Label", "", (-110, 0), (360, 56), 30),
        # Says so for a moment when the choice costs more hair score than is owned.
        node("NotEnough", [rect((150, 0), (140, 50)), {"type": "Image", "fields": {"color": "#B3202FFF"}},
                           {"type": "CanvasGroup", "fields": {"alpha": 0}}],
             [text("Label", "NOT ENOUGH", (0, 0), (132, 44), 20)], active=False),
        img("Price", (262, 0), (84, 50), "#B85A00FF", children=[text("Amount", "0", (0, 0), (76, 46), 26)],
            active=False)], active=False)


def speech_view(side, name_x, tag_colour):
    path = PANEL + side + "/"
    choices = [path + "Choices/Choice%d" % i for i in range(3)]
    return node(side, [rect((0, BOX_H / 2), (W, BOX_H), (0.5, 0)),
                       {"type": "DialogSpeechView", "fields": {
                           "_viewObject": path[:-1], "_nameText": path + "NameTag/Name",
                           "_nameTag": path + "NameTag", "_characterImage": path + "Picture",
                           "_speechText": path + "Box/Text", "_speechBoxShadow": path + "Shadow",
                           "_speechBoxNotchShadow": path + "NotchShadow", "_speechBoxArrowImage": path + "Arrow",
                           "_continueIndicator": path + "Box/Continue", "_choicesParent": path + "Choices",
                           "_choiceViews": choices}}], [
        # The speaker's picture (only the narrator has one) beside the name tag.
        img("Picture", (name_x - 170, 420), (80, 80), "#FFFFFFFF", active=False),
        img("NameTag", (name_x, 420), (240, 70), tag_colour, children=[text("Name", "", (0, 0), (228, 60), 24)]),
        # Shadows behind the box and its notch, and the notch that points up at the speaker.
        img("Shadow", (8, 242), (660, 240), "#00000080"),
        img("NotchShadow", (name_x + 6, 372), (40, 24), "#00000080"),
        img("Arrow", (name_x, 378), (36, 24), "#FFFFFFFF"),
        img("Box", (0, 250), (660, 240), "#FFFFFFFF", children=[
            {"name": "Text", "components": [rect((0, 10), (620, 200)), {"type": "Text", "fields": {
                "text": "", "fontSize": 34, "color": DARK, "alignment": "UpperLeft"}}]},
            node("Continue", [rect((290, -95), (50, 36)), {"type": "Text", "fields": {
                "text": ">>", "fontSize": 30, "color": DARK}}], active=False)]),
        node("Choices", [rect((0, 0), (660, 210))], [choice_button(path, i) for i in range(3)], active=False),
    ], active=False)


OFFER = PANEL + "NotEnoughHair/"
# Over the dialog when a choice costs more hair score than is owned: an ad pays the rest.
offer = node("NotEnoughHair", [rect(full=True), {"type": "Image", "fields": {"color": "#000000A6"}},
                               {"type": "DialogNotEnoughHairPanel", "fields": {
                                   "_currencyImage": OFFER + "Card/Currency", "_progressText": OFFER + "Card/Progress",
                                   "_getButton": OFFER + "Card/GetButton", "_backButton": OFFER + "Card/BackButton"}}], [
    img("Card", (0, 60), (600, 460), DARK, children=[
        text("Title", "NOT ENOUGH HAIR SCORE", (0, 170), (560, 60), 38),
        text("Info", "Watch an ad to get the rest and take this choice", (0, 95), (540, 70), 26),
        img("Currency", (-90, 10), (64, 64), "#FF8A1EFF"),
        text("Progress", "0/0", (40, 10), (200, 64), 44),
        btn("GetButton", "get_remaining_hair_score", "WATCH AD", (0, -90), (360, 90), "#C2185BFF", 34),
        btn("BackButton", "not_enough_hair_back_button", "BACK", (0, -180), (220, 70), "#4A4A66FF", 30)])],
    active=False)



dialog = node("Dialog", [rect(full=True), {"type": "DialogPanelController", "fields": {
    "_panels": [PANEL[:-1]], "_notEnoughHairPanel": OFFER[:-1]}}], [
    node("Panel", [rect(full=True), {"type": "DialogPanel", "fields": {
        "EventName": "dialog_panel",
        "_leftSpeechView": PANEL + "Left", "_middleSpeechView": PANEL + "Middle", "_rightSpeechView": PANEL + "Right",
        "_backButton": PANEL + "Ground/BackButton",
        "_completeSpeechButton": PANEL + "Ground/CompleteButton", "_nextSpeechButton": PANEL + "Ground/NextButton",
        "_cutPointSkipButton": PANEL + "Ground/SkipButton", "_playLevelsButton": PANEL + "Ground/PlayLevelsButton",
        "_spendHairScoreButton": PANEL + "Ground/SpendButton",
        "_spendHairButtonText": PANEL + "Ground/SpendButton/Label",
        "_playLevelsButtonText": PANEL + "Ground/PlayLevelsButton/Label"}}], [
        # The lower part of the screen: the town stays in view above it.
        band("Ground", BOX_H / 2, BOX_H, "#141A3DEE", False, [
            btn("BackButton", "dialog_back_button", "X", (-45, -45), (70, 70), "#B3202FFF", 36, anchor=(1, 1)),
            btn("CompleteButton", "dialog_complete_button", "SHOW ALL", (220, -170), (220, 80), "#4A4A66FF", 30),
            btn("NextButton", "dialog_next_button", "NEXT", (220, -170), (220, 80), "#1E8E4AFF", 36, active=False),
            btn("SkipButton", "rw_idle_level_skip_button", "WATCH AD", (-190, -170), (280, 80), "#C2185BFF", 32,
                active=False),
            btn("PlayLevelsButton", "idle_play_levels_button", "GO TO LEVEL 1", (170, -170), (320, 80),
                "#1565C0FF", 30, active=False),
            btn("SpendButton", "idle_spend_hair_score_button", "PAY 0", (170, -170), (320, 80), "#1E8E4AFF", 32,
                active=False),
        ]),
        speech_view("Left", -125, "#C2185BFF"),
        speech_view("Middle", 0, "#5A3FA0FF"),
        speech_view("Right", 125, "#1565C0FF"),
        offer,
    ], active=False),
])

# ---- curtain ---------------------------------------------------------------------------------------

curtain = node("Curtain", [rect(full=True), {"type": "IdleAreaLoadingPanel", "fields": {
    "EventName": "idle_area_loading", "_backgroundImage": CUR + "Background",
    "_leftSideImage": CUR + "Left", "_rightSideImage": CUR + "Right"}}], [
    img("Background", (0, 0), (W, H), "#2A1E5CFF"),
    img("Left", (-W / 4, 0), (W / 2 + 4, H + 200), "#C2185BFF"),
    img("Right", (W / 4, 0), (W / 2 + 4, H + 200), "#C2185BFF"),
], active=False)

area = node("IdleArea", [rect(full=True), {"type": "IdleAreaPanelController", "fields": {
    "_panels": [HUD[:-1], CUR[:-1]], "_dialogPanelController": DLG[:-1], "_menuView": ENTRY[:-1],
    "_idleAreaInfoPopupPanel": HUD + "InfoPopup", "_forceInfoPopupPanel": HUD + "MoreStoryPopup"}}],
    [hud, dialog, curtain])

# The right column stretches its entries; the button keeps its size near the top of its slot, clear of
# the money counter above the column.
BTN = ENTRY + "Button/"
entry = node("StoryEntry", [
    rect((0, 0), (120, 120)),
    {"type": "IdleAreaMenuView", "fields": {
        "_openPanelButton": BTN[:-1], "_barObject": BTN + "Bar", "_fillImage": BTN + "Bar/Fill",
        "_fillText": BTN + "Bar/Count", "_completeLevelsObject": BTN + "Status",
        "_completeLevelsText": BTN + "Status", "_notificationObject": BTN + "Exclamation",
        "_moreStoriesComingObject": BTN + "MoreSoon", "_lockedObject": BTN + "Locked",
        "_lockedText": BTN + "Locked"}}], [
    node("Button", [
        rect((0, 0), (120, 120)), {"type": "Image", "fields": {"color": "#7A3FC0FF"}},
        {"type": "CanvasGroup", "fields": {"alpha": 1}},
        {"type": "ZorvikButton", "fields": {"EventName": "idle_story_menu_button", "IsAutoEventActive": True}}], [
        text("Label", "STORY", (0, 36), (112, 36), 28),
        text("Status", "NEW STORY", (0, 0), (116, 32), 16),
        img("Bar", (0, -36), (108, 30), "#14142BFF", children=[
            node("Fill", [rect((0, 0), (108, 30)), {"type": "Image", "fields": {
                "color": "#FF8A1EFF", "type": "Filled", "fillMethod": "Horizontal", "fillAmount": 0}}]),
            text("Count", "0/0", (0, 0), (104, 28), 18)], active=False),
        text("MoreSoon", "MORE SOON", (0, -36), (112, 28), 18, active=False),
        text("Locked", "LEVEL 15", (0, -36), (112, 28), 18, active=False),
        img("Exclamation", (48, 48), (36, 36), "#B3202FFF", children=[text("Mark", "!", (0, 0), (36, 36), 26)],
            active=False)]),
], active=False)

# ---- end-of-story reward popup ---------------------------------------------------------------------

REWARD = POPUPS_ROOT + "IdleAreaRewardPopupPanel/"
reward_popup = node("IdleAreaRewardPopupPanel", [
    rect((0, 0), (640, 900)), {"type": "Image", "fields": {"color": HEADER}},
    {"type": "IdleAreaRewardPopupPanel", "fields": {
        "EventName": "idle_area_reward_popup", "IsAutoEventActive": True,
        "_backButton": REWARD + "BackButton", "_shopButton": REWARD + "ShopButton",
        "_stageTemplate": "ShowroomStage"}}], [
    text("Title", "THE STORY'S REWARD", (0, 370), (580, 70), 46),
    # Two lines of it.
    text("Info", "You finished the story! This look is yours now.", (0, 290), (560, 80), 28),
    # The preview stage's picture: the reward worn with the player's own hair.
    node("Picture", [rect((0, 40), (448, 368)), {"type": "RawImage", "fields": {"texture": "Showroom",
                                                                               "raycastTarget": False}}]),
    btn("ShopButton", "idle_area_reward_shop_button", "SEE IN SHOP", (0, -260), (380, 100), "#1E8E4AFF", 36),
    btn("BackButton", "idle_area_reward_back_button", "CLOSE", (0, -370), (240, 80), "#4A4A66FF", 32),
], active=False)

CANVAS = [area]
POPUPS = [("IdleAreaRewardPopupPanel", reward_popup)]
MENU_RIGHT = [entry]
UI_MANAGER_FIELDS = {"_idleAreaPanelController": IA[:-1]}

# ---- the town --------------------------------------------------------------------------------------

ORIGIN = [2000, 0, 0]
T = "IdleArea/Town/"


def look(name, shape, colour, position, scale, rotation=None, children=None, extra=None, active=True):
    n = {"name": name, "position": position, "scale": scale,
         "components": [{"type": "MeshFilter", "fields": {"mesh": shape}},
                        {"type": "MeshRenderer", "fields": {"color": colour}}] + (extra or [])}
    if rotation:
        n["rotation"] = rotation
    if children:
        n["children"] = children
    if not active:
        n["active"] = False
    return n


def empty(name, position, children=None, components=None, rotation=None):
    n = {"name": name, "position": position}
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    if rotation:
        n["rotation"] = rotation
    return n


def solid(name, position, size):
    """An unseen wall: the story character walks into it and stops."""
    return {"name": name, "position": position, "scale": size, "components": [{"type": "BoxCollider"}]}


def walls(w, h, d, door):
    """A building's walls as solids round its body, the front one with the doorway left open, and a
    blocker in the doorway that stands until the building is unlocked."""
    side = (w - door) / 2
    return [
        solid("WallBack", [0, h / 2, -d / 2], [w, h, 0.3]),
        solid("WallLeft", [-w / 2, h / 2, 0], [0.3, h, d]),
        solid("WallRight", [w / 2, h / 2, 0], [0.3, h, d]),
        solid("WallFrontLeft", [-(door + side) / 2, h / 2, d / 2], [side, h, 0.3]),
        solid("WallFrontRight", [(door + side) / 2, h / 2, d / 2], [side, h, 0.3]),
        solid("DoorBlocker", [0, h / 2, d / 2], [door, h, 0.3]),
    ]


def edges(half, height=4, thick=1):
    """The town's edge all round: nobody walks off the ground."""
    out = half + thick / 2
    return empty("Edges", [0, 0, 0], [
        solid("North", [0, height / 2, out], [2 * half + 2 * thick, height, thick]),
        solid("South", [0, height / 2, -out], [2 * half + 2 * thick, height, thick]),
        solid("East", [out, height / 2, 0], [thick, height, 2 * half]),
        solid("West", [-out, height / 2, 0], [thick, height, 2 * half])])


def trigger(size):
    return {"type": "BoxCollider", "fields": {"size": size, "isTrigger": True}}


def ring(path, cost_label=False):
    """The fill ring on the ground under a story point (hidden until the point is the next one)."""
    kids = [look("Fill", "Cylinder", "#FFD93B", [0, 0.05, 0], [3.2, 0.05, 3.2])]
    if cost_label:
        kids.append({"name": "Cost", "position": [0, 3.6, 0], "components": [
            {"type": "TextMesh", "fields": {"text": "", "fontSize": 40}}]})
    return empty("Ring", [0, 0, 0], kids)


def building(key, bid, name, pos, size, colour, roof, facing):
    path = T + key + "/"
    w, h, d = size
    doors_z = d / 2 + 0.05
    body = [
        look("Body", "Cube", colour, [0, h / 2, 0], [w, h, d]),
        look("Roof", "Cube", roof, [0, h + 0.6, 0], [w + 1, 1.2, d + 1]),
        look("Sign", "Cube", "#FFFFFF", [0, h - 0.8, doors_z], [w * 0.6, 0.8, 0.1]),
        empty("LeftDoorHinge", [-0.9, 0, doors_z], [look("Door", "Cube", "#5B3A1E", [0.45, 1.2, 0], [0.9, 2.4, 0.1])]),
        empty("RightDoorHinge", [0.9, 0, doors_z], [look("Door", "Cube", "#5B3A1E", [-0.45, 1.2, 0], [0.9, 2.4, 0.1])]),
        empty("Entrance", [0, 0, d / 2 + 2.5], [ring(path + "Entrance/")],
              [trigger([3.5, 3, 3.5]), {"type": "IdleAreaTriggerRelay", "fields": {"_target": path[:-1]}}]),
        empty("OpenArea", [0, 0, 0], components=[trigger([w, 3, d]), {"type": "IdleAreaTriggerRelay", "fields": {
            "_target": path[:-1], "_isOpenArea": True}}]),
        empty("Spawn", [0, 0, d / 2 + 6]),
        empty("InsideSpawn", [0, 0, d / 2 - 1.5]),
    ] + walls(w, h, d, 2.4)
    return empty(key, pos, body, [
        {"type": "IdleAreaBuilding", "fields": {
            "_id": bid, "_buildingName": name,
            "_interactionCollider": path + "Entrance", "_openCollider": path + "OpenArea",
            "_canvas": path + "Entrance/Ring", "_fillRoot": path + "Entrance/Ring/Fill",
            "_roofObject": path + "Roof", "_leftDoorObject": path + "LeftDoorHinge",
            "_rightDoorObject": path + "RightDoorHinge", "_additionalObjects": [path + "Sign"],
            "_checkIfInsideCollider": path + "OpenArea", "_defaultSpawnPoint": path + "InsideSpawn",
            "_playerSpawnPoints": [path + "Spawn"], "_doorBlocker": path + "DoorBlocker"}}],
        rotation=[0, facing, 0])


def character(key, cid, pos, skin, hair_type, hair_colour, facing, cost=0):
    """A story character: a holder the story moves (and stores) when a dialog places it, holding the
    point with its dressed character, speech bubble, fill ring and talking point."""
    path = T + key + "/Point/"
    parts = [
        empty("Bubble", [0, 3.0, 0], [look("Ball", "Sphere", "#FFFFFF", [0, 0, 0], [0.8, 0.8, 0.2]),
                                      look("Mark", "Cube", "#E53935", [0, 0.08, -0.12], [0.12, 0.4, 0.05]),
                                      look("Dot", "Cube", "#E53935", [0, -0.22, -0.12], [0.12, 0.12, 0.05])],
              [{"type": "IdleAreaBillboard", "fields": {"_camera": "IdleArea/Town/Camera"}}]),
        ring(path, cost > 0),
        solid("Body", [0, 1, 0], [0.8, 2, 0.8]),
        empty("TalkPoint", [0, 0, 2.2]),
        empty("Spawn", [0, 0, 6]),
    ]
    fields = {"_id": cid, "_unlockCost": cost, "_interactionCollider": path[:-1],
              "_canvas": path + "Ring", "_fillRoot": path + "Ring/Fill", "_playerPoint": path + "TalkPoint",
              "_speechBubble": path + "Bubble", "_playerSpawnPoints": [path + "Spawn"],
              "_characterTemplate": "StoryCharacter", "_characterName": skin, "_hairType": hair_type,
              "_hairColor": hair_colour}
    if cost > 0:
        fields["_unlockCostText"] = path + "Ring/Cost"
    point = empty("Point", [0, 0, 0], parts, [trigger([3.5, 3, 3.5]), {"type": "IdleAreaNPC", "fields": fields}])
    return empty(key, pos, [point], rotation=[0, facing, 0])


def tree(i, pos):
    return empty("Tree%d" % i, pos, [look("Trunk", "Cylinder", "#6B4423", [0, 1, 0], [0.4, 2, 0.4],
                                          extra=[{"type": "BoxCollider"}]),
                                    look("Leaves", "Sphere", "#2E8B57", [0, 2.8, 0], [2.2, 2.2, 2.2])])


SKIN_TONE = "#E0B08A"
TROUSERS = "#2F3A66"
WOOD = "#8B5A2B"


def limb(name, position, length, width, colour, children=None):
    """A joint (the part the townsperson's clips turn) with its piece hanging below it."""
    return empty(name, position, [look("Piece", "Cube", colour, [0, -length / 2, 0], [width, length, width])]
                 + (children or []))


def townsperson(shirt, seat=None):
    """A townsperson's body: hips carrying the trunk, head and arms, and legs bent at the knee, so the
    Walk, Idle and Sit clips of its animator (assets/Animators/Townsperson.json) can swing them. Its feet
    stand on the ground at the hips' rest height of 0.8."""
    hips = empty("Hips", [0, 0.8, 0], [
        look("Trunk", "Capsule", shirt, [0, 0.42, 0], [0.55, 0.42, 0.36]),
        look("Head", "Sphere", SKIN_TONE, [0, 1.05, 0], [0.42, 0.42, 0.42]),
        limb("ArmL", [-0.36, 0.72, 0], 0.62, 0.14, shirt),
        limb("ArmR", [0.36, 0.72, 0], 0.62, 0.14, shirt),
        limb("LegL", [-0.14, 0, 0], 0.4, 0.2, TROUSERS, [limb("KneeL", [0, -0.4, 0], 0.4, 0.18, TROUSERS)]),
        limb("LegR", [0.14, 0, 0], 0.4, 0.2, TROUSERS, [limb("KneeR", [0, -0.4, 0], 0.4, 0.18, TROUSERS)]),
    ])
    return empty("Model", [0, 0, 0], [hips] + ([seat] if seat else []),
                 [{"type": "Animator", "fields": {"controller": "Townsperson"}}])


def bench(width):
    """What a seated townsperson sits on, behind its hips (it faces +z)."""
    return empty("Seat", [0, 0, -0.12], [
        look("Board", "Cube", WOOD, [0, 0.38, 0], [width, 0.1, 0.55]),
        look("Back", "Cube", WOOD, [0, 0.8, -0.3], [width, 0.6, 0.08]),
        look("LegL", "Cube", WOOD, [-width / 2 + 0.08, 0.17, 0], [0.1, 0.34, 0.5]),
        look("LegR", "Cube", WOOD, [width / 2 - 0.08, 0.17, 0], [0.1, 0.34, 0.5])])


def crowd_member(group, name, shirt, position=(0, 0, 0), behaviour=1, active=True, facing=0):
    path = T + "Crowd/" + group + "/" + name + "/Model"
    seat = bench(1.6 if group == "Map" else 0.7) if behaviour == 3 else None
    n = empty(name, list(position), [townsperson(shirt, seat)],
              [{"type": "IdleAreaLowPolyNPC", "fields": {"_model": path, "_animator": path, "_behaviour": behaviour,
                                                         "_speed": 2.5, "_idleMin": 1.5, "_idleMax": 3}}],
              rotation=[0, facing, 0] if facing else None)
    n["active"] = active
    return n


def townsperson_animator():
    """Walk (a stride with swinging arms and a bob, paced by "WalkSpeedMultiplier": 1 is a walk of 4.5
    units a second), Idle (breathing on the spot) and Sit (thighs forward, shins down, hands on the lap),
    crossed between by the crowd's cross-fades."""
    def turn(path, axis, amplitude=0, cycles=1, phase=0, offset=0):
        return {"path": path, "axis": axis, "amplitude": amplitude, "cycles": cycles, "phase": phase,
                "offset": offset}

    def shift(path, axis, amplitude=0, cycles=1, phase=0, offset=0):
        return dict(turn(path, axis, amplitude, cycles, phase, offset), property="position")

    x, y, z = [1, 0, 0], [0, 1, 0], [0, 0, 1]
    steps = 3  # strides in one pass of the walk
    walk = [turn("Hips/LegL", x, 30, steps, 0), turn("Hips/LegR", x, 30, steps, 0.5),
            turn("Hips/LegL/KneeL", x, 14, steps, 0.25, 14), turn("Hips/LegR/KneeR", x, 14, steps, 0.75, 14),
            turn("Hips/ArmL", x, 24, steps, 0.5), turn("Hips/ArmR", x, 24, steps, 0),
            turn("Hips", y, 5, steps, 0), shift("Hips", y, 0.04, 2 * steps, 0.25, 0.01)]
    idle = [shift("Hips", y, 0.015, 1), turn("Hips", z, 1.5, 1, 0.25),
            turn("Hips/ArmL", z, 1.5, 1, 0, -5), turn("Hips/ArmR", z, 1.5, 1, 0.5, 5)]
    sit = [shift("Hips", y, 0.01, 1, 0, -0.36),
           turn("Hips/LegL", x, offset=-90), turn("Hips/LegR", x, offset=-90),
           turn("Hips/LegL/KneeL", x, offset=90), turn("Hips/LegR/KneeR", x, offset=90),
           turn("Hips/ArmL", x, 2, 1, 0, -35), turn("Hips/ArmR", x, 2, 1, 0.5, -35)]
    return {"parameters": [{"name": "WalkSpeedMultiplier", "type": "Float", "default": 1}],
            "clips": [{"name": "Walk", "length": 1.25, "loop": True, "channels": walk},
                      {"name": "Idle", "length": 3, "loop": True, "channels": idle},
                      {"name": "Sit", "length": 3, "loop": True, "channels": sit}],
            "layers": [{"name": "Base Layer", "default": "Idle", "states": [
                {"name": "Idle", "clip": "Idle"},
                {"name": "Walk", "clip": "Walk", "speedParameter": "WalkSpeedMultiplier"},
                {"name": "Sit", "clip": "Sit"}]}]}


def waypoint(pos, chance=-1, duration=0, yaw=-1):
    return {"Position": pos, "IdlePercantage": chance, "IdleDuration": duration, "YRotation": yaw}


# The walkers' routes, in town coordinates: at a fountain stop a walker looks at the fountain now and
# then; the others pause by the walker's own chance.
ROUTES = {"RouteMain": [waypoint([-1.8, 0, -26]), waypoint([-1.8, 0, 0]), waypoint([-1.8, 0, 6], 0.5, 2, 90),
                        waypoint([-1.8, 0, 26])],
          "RouteCross": [waypoint([-18, 0, 8]), waypoint([-4, 0, 10.5], 0.5, 2, 180), waypoint([18, 0, 8])],
          "RouteEast": [waypoint([1.8, 0, 26]), waypoint([1.8, 0, 0]), waypoint([1.8, 0, -26])]}

# The walkers' looks: a route's walker is made from one of them, picked at random, at the first visit.
WALKER_TEMPLATES = [("Walker0", "#FFB703"), ("Walker1", "#3D405B"), ("Walker2", "#F15BB5")]

# Who stands inside each building (shown while the story character is in there), in town coordinates,
# and the heading of the ones who sit (behaviour 3, on a seat of their own).
INSIDE = {"School": [("Pupil0", (-12.5, 0, -9), "#4CC9F0"), ("Pupil1", (-9.5, 0, -7), "#F72585")],
          "Library": [("Reader0", (-13.5, 0, 18.5), "#B5179E"), ("Reader1", (-10.5, 0, 21.5), "#7209B7")],
          "CoffeeShop": [("Guest0", (11, 0, 14.5), "#FB8500", 3, 180), ("Guest1", (13.5, 0, 17.5), "#219EBC", 3, -90)],
          "Gym": [("Lifter0", (12, 0, -8), "#2A9D8F")]}
# Out in the town: a townsperson resting on a bench by the main road, facing it.
OUTSIDE = [("Sitter0", (-6, 0, 1), "#E76F51", 3, 90)]


def _person(group, entry):
    name, position, colour, behaviour, facing = (tuple(entry) + (2, 0))[:5]
    return crowd_member(group, name, colour, position, behaviour, facing=facing)

# The story's characters move when the story reaches a dialog: Mira waits in the coffee shop for the
# last chapter, and Theo meets the player by the library once the library teacher has told of him.
PLACES = [{"CharacterId": 2, "DialogId": 21, "CharacterPositions": [
              {"CharacterId": 2, "CharaterPosition": [11, 0, 18.5], "CharaterRotation": [0, 180, 0]}]},
          {"CharacterId": 4, "DialogId": 3, "CharacterPositions": [
              {"CharacterId": 4, "CharaterPosition": [-4, 0, 26], "CharaterRotation": [0, 90, 0]}]}]


def crowd():
    routes = empty("Routes", [0, 0, 0], [empty("Map", [0, 0, 0], [empty(name, [0, 0, 0], components=[
        {"type": "IdleAreaRoute", "fields": {"_wayPoints": pts, "_parent": 1}}]) for name, pts in ROUTES.items()])])
    templates = empty("Templates", [0, 0, 0], [crowd_member("Templates", n, c, active=False) for n, c in WALKER_TEMPLATES])
    groups = [routes, templates, empty("Map", [0, 0, 0], [_person("Map", e) for e in OUTSIDE])]
    for group, members in INSIDE.items():
        groups.append(empty(group, [0, 0, 0], [_person(group, e) for e in members]))
    return empty("Crowd", [0, 0, 0], groups, [{"type": "IdleAreaCrowd", "fields": {
        "_idleAreaLowPolyNPCPrefabs": [T + "Crowd/Templates/" + n for n, _ in WALKER_TEMPLATES],
        "_idleAreaRoutesParent": T + "Crowd/Routes"}}])


def members():
    out = [T + "Crowd/Map/" + e[0] for e in OUTSIDE]
    for group, people in INSIDE.items():
        out += [T + "Crowd/" + group + "/" + e[0] for e in people]
    return out


CHARACTERS = {"Guide", "Mira", "LibraryTeacher", "Theo"}


def town():
    points = ["Guide", "School", "Mira", "LibraryTeacher", "Library", "Theo", "CoffeeShop"]
    children = [
        look("Ground", "Cube", "#7FC97F", [0, -0.5, 0], [70, 1, 70], extra=[{"type": "BoxCollider"}]),
        look("RoadMain", "Cube", "#5A5A66", [0, 0.01, 0], [6, 0.02, 64]),
        look("RoadCross", "Cube", "#5A5A66", [0, 0.012, 8], [44, 0.02, 5]),
        look("Stripe", "Cube", "#F5F5F5", [0, 0.03, 0], [0.25, 0.02, 60]),
        look("Fountain", "Cylinder", "#8FD3FF", [0, 0.4, 8], [3, 0.8, 3], extra=[{"type": "BoxCollider"}]),
        edges(35),
        character("Guide", -1, [3.5, 0, -20], "Player5", "StraightHair", "Hair_Green", -90),
        building("School", 0, "school", [-11, 0, -8], [9, 5, 7], "#F4D35E", "#C0392B", 90),
        character("Mira", 2, [4, 0, 1], "Player2", "PonyTailHair", "Hair_Pink", -90),
        character("LibraryTeacher", 3, [-4, 0, 15], "Player7", "CurlyHair", "Hair_Orange", 90),
        building("Library", 6, "library", [-12, 0, 20], [9, 6, 8], "#A9CCE3", "#1F618D", 90),
        character("Theo", 4, [4, 0, 22], "Player11", "WavyHair", "Hair_Blue", -90),
        building("CoffeeShop", 8, "coffee_shop", [12, 0, 16], [8, 4.5, 7], "#E59866", "#6E2C00", -90),
        building("Gym", 7, "gym", [12, 0, -8], [9, 5, 7], "#D5DBDB", "#2C3E50", -90),
        tree(0, [-8, 0, -22]), tree(1, [8, 0, -22]), tree(2, [-20, 0, 4]), tree(3, [20, 0, 30]),
        tree(4, [-20, 0, 30]), tree(5, [9, 0, 4]),
        crowd(),
        # The arrow over the walker's head points along its forward axis to the next story point: a
        # shaft with a head of two slanted bars meeting at the tip.
        empty("Arrow", [0, 5, 0], components=[{"type": "IdleAreaArrowIndicator"}], children=[
            look("Shaft", "Cube", "#FFD93B", [0, 0, -0.25], [0.3, 0.3, 1.1]),
            look("HeadL", "Cube", "#FFD93B", [-0.22, 0, 0.38], [0.3, 0.3, 0.8], rotation=[0, 45, 0]),
            look("HeadR", "Cube", "#FFD93B", [0.22, 0, 0.38], [0.3, 0.3, 0.8], rotation=[0, -45, 0]),
        ]) | {"active": False},
        empty("Camera", [0, 14, -32], components=[
            {"type": "Camera", "fields": {"fieldOfView": 60, "farClipPlane": 300, "backgroundColor": "#9AD8FF",
                                          "depth": 1}},
            # The dialog poses keep both speakers in the strip of town above the dialog screen.
            {"type": "IdleAreaCameraController", "fields": {"_positionOffset": [0, -20, 17],
                                                            "_normalRotation": [48, 0, 0],
                                                            "_closeUpOffset": [0, -3.5, 6],
                                                            "_closeUpRotation": [33, 0, 0],
                                                            "_choiceOffset": [0, -4, 7],
                                                            "_choiceRotation": [35, 0, 0]}}], rotation=[48, 0, 0]) | {"active": False},
        empty("Start", [0, 0, -28]),
    ]
    return {"name": "IdleArea", "position": ORIGIN, "components": [{"type": "IdleAreaController", "fields": {
        "_areaRoot": "IdleArea/Town", "_idleLevelEndCamera": T + "Camera", "_arrow": T + "Arrow",
        "_joystick": HUD + "Joystick",
        "_idleAreaInteractables": [T + p + ("/Point" if p in CHARACTERS else "") for p in points] + [T + "Gym"],
        "_spawnPoints": [T + "Start"], "_characterPositionsOnDialogs": PLACES,
        "_lowPolyNPCParent": T + "Crowd", "_mapNPCsParent": T + "Crowd/Map",
        "_schoolNPCsParent": T + "Crowd/School", "_libraryNPCsParent": T + "Crowd/Library",
        "_coffeeShopNPCsParent": T + "Crowd/CoffeeShop", "_gymNPCsParent": T + "Crowd/Gym",
        "_idleAreaLowPolyNPCs": members()}}],
        "children": [dict(empty("Town", [0, 0, 0], children), active=False)]}


def write_town(scene=pathlib.Path(__file__).resolve().parents[2] / "assets/Scenes/Main.json"):
    doc = scene.read_text()
    lines = doc.split("\n")
    at = next(i for i, l in enumerate(lines) if l.startswith('    {"name": "IdleArea"'))
    lines[at] = "    " + json.dumps(town()) + ("," if lines[at].rstrip().endswith(",") else "")
    out = "\n".join(lines)
    json.loads(out)
    scene.write_text(out)


def write_story_character(templates=pathlib.Path(__file__).resolve().parents[2] / "assets/Templates"):
    """The story characters' template: the preview stage's dressed character on its own, so every story
    character is dressed by the same skin system as the previews."""
    stage = json.loads((templates / "ShowroomStage.json").read_text())
    platform = next(c for c in stage["children"] if c["name"] == "Platform")
    body = next(c for c in platform["children"] if c["name"] == "Character")
    doc = json.dumps(body).replace('"ShowroomStage/Platform/Character', '"StoryCharacter')
    # They stand and idle in the town as the runner does.
    doc = doc.replace('"controller": "ShopPreview"', '"controller": "Player"')
    root = json.loads(doc)
    root["name"] = "StoryCharacter"
    root["position"] = [0, 0, 0]
    root.pop("rotation", None)
    (templates / "StoryCharacter.json").write_text(json.dumps(root, indent=1) + "\n")


def write_townsperson_animator(animators=pathlib.Path(__file__).resolve().parents[2] / "assets/Animators"):
    (animators / "Townsperson.json").write_text(json.dumps(townsperson_animator(), indent=1) + "\n")


if __name__ == "__main__":
    write_story_character()
    write_townsperson_animator()
    write_town()
