"""The run's HUD pieces in front of fever mode and the boosters: the fever button on the menu (its
holder is the main panel's fever object), the fever bar under the level bar, and the booster items
(one drain ring per running magnet or x2 booster) down the left edge during a run. Also what the menu
shows while it waits for the first tap: the swipe-to-play card with its tip and the hand looping along
an infinity figure."""

import math

from screenlib import P, MAIN, rect, node, text, ad_mark

FEVER = MAIN + "Fever/"
BAR = P + "FeverBar/"
HUD = P + "BoosterHud/"


def _dark(n):
    """A text on a light badge."""
    n["components"][1]["fields"]["color"] = "#1B1F3BFF"
    return n


def _fever_button():
    button = FEVER + "FeverButton/"
    # Its place by the shape of the screen: the same corner on every phone, a little smaller on a tablet.
    # Bottom right, beside the longer-start button and above the swipe card, clear of the menu columns.
    place = {"type": "SetScreenPosition", "fields": {
        "LowPhonePos": [-108, 480, 0], "LowPhoneScale": [1, 1, 1],
        "HighPhonePos": [-108, 480, 0], "HighPhoneScale": [1, 1, 1],
        "IpadPos": [-100, 470, 0], "IpadScale": [0.85, 0.85, 1]}}
    return node("Fever", [rect((-108, 480), (190, 190), (1, 0)), place], [
        node("FeverButton", [
            rect((0, 0), (180, 180)), {"type": "Image"}, {"type": "Button"},
            {"type": "FeverButton", "fields": {
                "_defaultObject": button + "Default", "_pexaObject": button + "Pexa",
                "_corvaneObject": button + "Corvane", "_feverCountText": button + "CountBadge/Count",
                "_feverText": button + "Default/Title", "_freeText": button + "Default/Free",
                "_adIcon": button + "AdBadge", "_corvaneAdImage": button + "AdBadge"}}], [
            node("Default", [rect((0, 0), (180, 180))], [
                text("Title", "FEVER", (0, 20), (170, 60), 40),
                text("Free", "FREE", (0, -40), (150, 44), 30)]),
            node("Pexa", [rect((0, 0), (180, 180))], [text("Title", "FEVER", (0, 0), (170, 60), 40)],
                 active=False),
            node("Corvane", [rect((0, 0), (180, 180))], [text("Title", "FEVER", (0, 0), (170, 60), 40)],
                 active=False),
            node("CountBadge", [rect((70, 70), (64, 64)), {"type": "Image"}],
                 [_dark(text("Count", "0", (0, 0), (60, 56), 32))], active=False),
            ad_mark((70, 70), 64, "AdBadge", active=False),
        ]),
    ])


def _fever_bar():
    # Stays active (its handlers are set up when it wakes); hidden by its canvas group until the run
    # start or a fever pops it.
    return node("FeverBar", [
        rect((0, -240), (500, 56), (0.5, 1)), {"type": "Image"},
        {"type": "CanvasGroup", "fields": {"alpha": 0}},
        {"type": "FeverBar", "fields": {"_fillImage": BAR + "FeverFill", "_canvasGroup": P + "FeverBar"}},
        {"type": "ScaleAnimation"}], [
        node("FeverFill", [rect((0, 0), (484, 40)),
                           {"type": "Image", "fields": {"type": "Filled", "fillMethod": "Horizontal",
                                                        "fillAmount": 0}}]),
        text("FeverLabel", "FEVER", (0, 0), (300, 50), 34),
    ])


def _booster_item(name, kind, label):
    return node(name, [
        rect((0, 0), (130, 130)), {"type": "Image"},
        {"type": "BoosterUI", "fields": {"FillImage": HUD + "Templates/" + name + "/BoosterFill",
                                         "BoosterType": kind}}], [
        node("BoosterFill", [rect((0, 0), (118, 118)),
                             {"type": "Image", "fields": {"type": "Filled", "fillMethod": "Radial360"}}]),
        node("BoosterFace", [rect((0, 0), (92, 92)), {"type": "Image"}],
             [text("Label", label, (0, 0), (90, 60), 34)]),
    ], active=False)


def _booster_hud():
    return node("BoosterHud", [
        rect(full=True),
        {"type": "BoosterManager", "fields": {
            "BoosterPrefabs": [HUD + "Templates/MagnetItem", HUD + "Templates/X2Item"],
            "BoosterUIParent": HUD + "Items"}}], [
        node("Items", [rect((90, -590), (140, 420), (0, 1)),
                       {"type": "VerticalLayoutGroup", "fields": {"spacing": 20}}]),
        node("Templates", [rect((0, 0), (10, 10))], [
            _booster_item("MagnetItem", "Magnet", "MAG"),
            _booster_item("X2Item", "x2", "x2")], active=False),
    ])


SWIPE = MAIN + "SwipeToPlay/"
HAND = MAIN + "HandAnim/"


def _see_through(n):
    """Drawn over the start surface but never taking its taps."""
    for c in n["components"]:
        if c["type"] in ("Image", "Text"):
            c.setdefault("fields", {})["raycastTarget"] = False
    for child in n.get("children", []):
        _see_through(child)
    return n


def _swipe_to_play():
    # The first hint a new player sees: on a dark card, so it reads on the light road. The remote
    # switch picks one of the two titles; the tip under them changes each time the card shows.
    return _see_through(node("SwipeToPlay", [
        rect((0, 300), (620, 170), (0.5, 0)), {"type": "Image", "fields": {"sprite": "panel"}},
        {"type": "SwipeToPlayContentController", "fields": {"ContentA": SWIPE + "ContentA",
                                                            "ContentB": SWIPE + "ContentB"}}], [
        node("ContentA", [rect((0, 30), (580, 80))], [text("Title", "SWIPE TO PLAY", (0, 0), (580, 80), 52)]),
        node("ContentB", [rect((0, 30), (580, 80))], [
            node("LeftArrow", [rect((-250, 0), (50, 50)), {"type": "Image", "fields": {"sprite": "arrow_left"}}]),
            text("Title", "HOLD AND SLIDE", (0, 0), (440, 80), 48),
            node("RightArrow", [rect((250, 0), (50, 50)), {"type": "Image", "fields": {"sprite": "arrow_right"}}]),
        ], active=False),
        node("Tip", [rect((0, -40), (580, 50)),
                     {"type": "Text", "fields": {"text": "Tap and hold to run", "fontSize": 28}},
                     {"type": "TipText", "fields": {"tipText": SWIPE + "Tip"}}]),
    ], active=False))


# The hand's loop: a figure of eight lying on its side, drawn by dots, the hand sliding along it.
LOOP_WIDTH, LOOP_POINTS, LOOP_DOTS = 130, 16, 28


def _lemniscate(t):
    d = 1 + math.sin(t) ** 2
    return (round(LOOP_WIDTH * math.cos(t) / d, 1), round(LOOP_WIDTH * math.sin(t) * math.cos(t) / d, 1))


def _hand_anim():
    # The path starts and ends at its right tip, so each loop closes where the next one starts.
    points = [node("P%d" % i, [rect(_lemniscate(2 * math.pi * i / LOOP_POINTS), (4, 4))])
              for i in range(LOOP_POINTS + 1)]
    dots = [node("Dot%d" % i, [rect(_lemniscate(2 * math.pi * i / LOOP_DOTS), (12, 12)),
                               {"type": "Image", "fields": {"sprite": "dot", "color": "#1B1F3BB3"}}])
            for i in range(LOOP_DOTS)]
    return _see_through(node("HandAnim", [
        rect((0, 720), (300, 150), (0.5, 0)),
        {"type": "InfiniteHandAnim", "fields": {"loopPathPoints": HAND + "LoopPath", "hand": HAND + "Hand",
                                                "infinity": HAND + "Infinity"}}], [
        node("LoopPath", [rect((0, 0), (300, 150))], points),
        node("Infinity", [rect((0, 0), (300, 150))], dots, active=False),
        # A fingertip: a white disc in a dark rim, so it shows on the road and on the sky.
        node("Hand", [rect((LOOP_WIDTH, 0), (64, 64)),
                      {"type": "Image", "fields": {"sprite": "circle", "color": "#1B1F3BFF"}}], [
            node("Finger", [rect((0, 0), (44, 44)), {"type": "Image", "fields": {"sprite": "circle",
                                                                                  "color": "#FFFFFFFF"}}])]),
    ]))


MAIN_PANEL = [_fever_button(), _swipe_to_play(), _hand_anim()]
MAIN_PANEL_FIELDS = {"_feverObject": MAIN + "Fever"}
CANVAS = [_fever_bar(), _booster_hud()]
PALETTE = [
    ("FeverFill", "#FF3B6BFF"), ("FeverBar", "#1B1F3BCC"), ("FeverButton", "#FF3B6BFF"),
    ("CountBadge", "#FFD93BFF"), ("AdBadge", "#1565C0FF"),
    ("BoosterFill", "#FFD93BFF"), ("BoosterFace", "#2B2B55FF"),
    ("MagnetItem", "#1B1F3BCC"), ("X2Item", "#1B1F3BCC"),
]
