#!/usr/bin/env python3
"""Writes the game scene's canvas (the "Canvas" object of assets/Scenes/Main.json) with every screen
of a run, laid out for a phone held upright (720 x 1280 reference). Run from the repository root after changing a screen."""
import importlib
import json
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).parent))
import math  # noqa: E402

import screenlib  # noqa: E402
from screenlib import W, H, rect, node, text, ad_mark  # noqa: E402
from screenlib import button as plain_button  # noqa: E402
from screens.leaderboard import small_label  # noqa: E402
from screens import leaderboard as lb_screens  # noqa: E402


def button(name, event, label, pos, size=(360, 110), sprite="button", **kw):
    """A button drawn as a rounded button (the placeholder art of `sprite`)."""
    b = plain_button(name, event, label, pos, size, **kw)
    next(c for c in b["components"] if c["type"] == "Image").setdefault("fields", {})["sprite"] = sprite
    return b


def outlined(n, colour="#1B1F3BFF"):
    """A text that sits straight on the 3D world: a dark rim keeps it readable on the light road."""
    n["components"].append({"type": "Outline", "fields": {"effectColor": colour, "effectDistance": [3, -3]}})
    return n


def shown(n):
    n.pop("active", None)
    return n


def label_of(n):
    return next(c for c in n["children"] if c["name"] == "Label")


def get_button(name, event, pos, amount="0", size=(300, 130)):
    """GET with the plain amount under the word, both inside the button."""
    b = button(name, event, "GET", pos, size, children=[text("Amount", amount, (0, -32), (size[0] - 20, 50), 34)],
               active=False, auto=False)
    lab = label_of(b)
    lab["components"][0] = rect((0, 22), (size[0] - 20, 64))
    return b


def marked(b, label_pos, label_size):
    """A button with the ad mark at its left end: its label moves over to make room."""
    label_of(b)["components"][0] = rect(label_pos, label_size)
    return b


def claim_button(name, pos):
    """CLAIM with the ad multiplier as a badge at its right end, inside the button."""
    b = button(name, "claimx3_button", "CLAIM", pos, (460, 140),
               children=[text("Multiplier", "x3", (180, 0), (80, 60), 40), ad_mark((-178, 0), 64)])
    label_of(b)["components"][0] = rect((-5, 0), (300, 130))
    return b


# The meter's needle turns about its pivot between -25 and +25 degrees; the slot it points at is
# chosen by these bounds (DynamicRewardedView::SlotAt), so the slots are drawn on the same arc.
SLOT_BOUNDS = [25, 14.5, 5, -3.75, -13.75, -25]
NEEDLE_REACH = 380


def meter_slots(scale_y, pivot_y, reach=NEEDLE_REACH, size=(58, 44), font=30):
    """The five slot labels on the arc the needle's line crosses `reach` above its pivot."""
    slots = []
    for i in range(5):
        a = math.radians((SLOT_BOUNDS[i] + SLOT_BOUNDS[i + 1]) / 2)
        x = -reach * math.sin(a)
        y = pivot_y + reach * math.cos(a) - scale_y
        slot = text("Slot%d" % i, "x2", (round(x, 1), round(y, 1)), size, font)
        slot["components"].append({"type": "DynamicRewardMultiplier"})
        slots.append(slot)
    return slots


P = "Canvas/"
MAIN = P + "MainPanel/"
END = P + "GameEnd/"
WIN = END + "WinPanel/"
METER = WIN + "Meter/"
FAIL = END + "FailPanel/"
BONUS = END + "BonusWinPanel/"

def top_pivot(r):
    """A rectangle placed by its top edge's middle (it grows and shrinks downwards)."""
    r["fields"]["pivot"] = [0.5, 1]
    return r


main_panel = node("MainPanel", [
    rect(full=True),
    {"type": "MainPanel", "fields": {
        "EventName": "main_panel",
        "_moneyView": MAIN + "Money",
        "_levelText": MAIN + "LevelText",
        "_levelNumberText": MAIN + "LevelNumberText",
        "_levelBar": MAIN + "LevelBar",
        "_settingsButton": MAIN + "SettingsButton",
        "_bannerWhiteBox": P + "BannerBox",
        "_swipeToPlayGO": MAIN + "SwipeToPlay",
        "_firstClickControlGO": MAIN + "TapToStart",
        "_firstClickController": MAIN + "TapToStart",
        "_confetti": MAIN + "Confetti",
        "_blockerButton": MAIN + "Blocker",
        "_rightPanel": MAIN + "RightPanel",
        "_leftPanel": MAIN + "LeftPanel",
        "_leaderboardMenuView": MAIN + "RightPanel/LeaderboardEntry",
        "_boosterMenuView": MAIN + "LeftPanel/BoosterEntry"}}], [
    # The start surface comes first so every button and entry drawn after it takes its own taps.
    node("TapToStart", [rect(full=True), {"type": "Image"}, {"type": "CanvasGroup", "fields": {"alpha": 0}},
                        {"type": "FirstClickController", "fields": {"infiniteHand": MAIN + "HandAnim"}},
                        {"type": "PlayButton"}]),
    # The diamonds at the top right, clear of the level's title between them and the settings button.
    node("Money", [rect((-130, -70), (210, 70), (1, 1)), {"type": "Image", "fields": {"sprite": "panel"}},
                   {"type": "MoneyView", "fields": {"_moneyText": MAIN + "Money/Amount",
                                                    "_backgroundImage": MAIN + "Money",
                                                    "_defaultColor": "#2B2B55FF",
                                                    "_earnedColor": "#3FA34DFF"}},
                   {"type": "DiamondIconChange", "fields": {"_oldIcon": MAIN + "Money/OldIcon",
                                                            "_newIcon": MAIN + "Money/NewIcon"}}],
         [text("Amount", "0", (25, 0), (150, 60), 40),
          node("OldIcon", [rect((-72, 0), (50, 50)), {"type": "Image", "fields": {"sprite": "diamond"}}]),
          node("NewIcon", [rect((-72, 0), (50, 50)), {"type": "Image", "fields": {"sprite": "diamond"}},
                           {"type": "UIDiamond", "fields": {"time": 2.5, "axis": "Y"}}], active=False)]),
    # Between the settings button and the diamonds; a bonus level's longer title shrinks to stay on one
    # line inside it.
    outlined(text("LevelText", "Lv.1", (0, -70), (240, 70), 40, (0.5, 1))),
    outlined(text("LevelNumberText", "1", (0, -130), (200, 60), 40, (0.5, 1), active=False)),
    node("LevelBar", [rect((0, -150), (480, 40), (0.5, 1)),
                      {"type": "LevelBarController", "fields": {"slider": MAIN + "LevelBar/Marker",
                                                                # The level shows once, in the level text above the bar.
                                                                "fill": MAIN + "LevelBar/Fill",
                                                                "minValue": -220, "maxValue": 220}}],
         [node("Track", [rect((0, 0), (480, 24)), {"type": "Image", "fields": {"sprite": "bar"}}]),
          node("Fill", [rect((0, 0), (480, 24)), {"type": "Image", "fields": {
              "sprite": "bar", "type": "Filled", "fillMethod": "Horizontal", "fillAmount": 0}}]),
          node("Marker", [rect((-220, 0), (40, 40)), {"type": "Image", "fields": {"sprite": "circle"}}]),
          ], active=False),
    button("SettingsButton", "settings_button", "", (70, -70), (90, 90), sprite="circle",
           children=[node("Icon", [rect((0, 0), (64, 64)), {"type": "Image", "fields": {
               "sprite": "gear", "color": "#FFFFFFFF", "raycastTarget": False}}])]),
    # The two columns of menu entries, under the money counter and the level text.
    # Both columns start under the top bar and end above the shop button (left) and the LONGER HAIR tile
    # (right); the menu scales a column down from its top when its shown entries are taller than that.
    node("RightPanel", [top_pivot(rect((-80, -130), (130, 415), (1, 1))),
                        {"type": "VerticalLayoutGroup", "fields": {"spacing": 50, "childControlHeight": False,
                                                                   "childForceExpandHeight": False}}], [
        lb_screens.menu_entry(MAIN)]),
    # Under the settings button.
    # The entries keep their own heights, from the top of the column down.
    node("LeftPanel", [top_pivot(rect((80, -130), (130, 570), (0, 1))),
                       {"type": "VerticalLayoutGroup", "fields": {"spacing": 30, "childControlHeight": False,
                                                                  "childForceExpandHeight": False}}]),
    # The swipe-to-play card and the looping hand are the run HUD's (tools/screens/run_hud.py).
    node("Confetti", [rect(full=True)], active=False),
    # Swallows taps while the next level is built.
    node("Blocker", [rect(full=True), {"type": "Image"}, {"type": "CanvasGroup", "fields": {"alpha": 0}},
                     {"type": "ZorvikButton", "fields": {"EventName": "blocker", "IsAutoEventActive": False}}],
         active=False),
])

meter = node("Meter", [
    rect((0, 80), (640, 460)),
    {"type": "DynamicRewardedView", "fields": {
        "_multiplierTexts": [METER + "Scale/Slot%d" % i for i in range(5)],
        "_animationTime": 0.6, "_rotationBorder": 25,
        "_arrowPivotPoint": METER + "ArrowPivot",
        "_dynamicRewardedButton": METER + "RewardedButton",
        # The win screen's own GET: one button, one amount.
        "_getButton": WIN + "GetButton",
        "_getButtonText": WIN + "GetButton/Amount",
        "_buttonDiamondText": METER + "RewardedButton/Label",
        "_buttonDiamondImage": METER + "RewardedButton"}}], [
    node("Scale", [rect((0, 180), (620, 100)), {"type": "Image", "fields": {"sprite": "panel"}}],
         meter_slots(180, -200)),
    node("ArrowPivot", [rect((0, -200), (10, 10))],
         [node("Arrow", [rect((0, 165), (14, 330)), {"type": "Image"}])]),
    node("Hub", [rect((0, -200), (44, 44)), {"type": "Image", "fields": {"sprite": "circle"}}]),
    marked(button("RewardedButton", "dynamic_rewarded_button", "CLAIM", (0, -290), (420, 130),
                  children=[ad_mark((-165, 0), 60)]), (25, 0), (330, 130)),
], active=False)

win = node("WinPanel", [
    rect(full=True), {"type": "Image"},
    {"type": "GameWinPanel", "fields": {
        "EventName": "game_win_panel", "IsAutoEventActive": True, "_winPanelType": "Default",
        "_getButton": WIN + "GetButton", "_getButtonRewardText": WIN + "GetButton/Amount",
        "_claimX3Button": WIN + "ClaimX3Button", "_claimButtonRewardText": WIN + "ClaimX3Button/Label",
        "_adMultiplierText": WIN + "ClaimX3Button/Multiplier",
        "_claimDiamondPosition": WIN + "ClaimX3Button",
        "_defaultDynamicRewardedView": WIN + "Meter"}}], [
    # Top down: the title, the gift box, the meter's scale, the claim, GET just above the ad banner.
    text("Title", "LEVEL COMPLETED", (0, 530), (640, 110), 56),
    claim_button("ClaimX3Button", (0, -210)),
    meter,
    get_button("GetButton", "claim_button", (0, -350)),
], active=False)

LB = END + "LeaderboardWinPanel/"
LBMETER = LB + "Meter/"
# The leaderboard win screen's meter sits under the reward row, above the ad banner. The needle swings
# up from its hub between the two buttons, so its whole swing (25 degrees each way) stays clear of them;
# the slots lie on a tighter arc than the plain win screen's, their labels narrower to stay apart.
LB_PIVOT_Y = -120      # the hub, from the meter's middle (the meter's middle is 250 under the screen's)
LB_SCALE_Y = 130       # the scale, from the meter's middle
LB_REACH = 250         # from the hub to the middle slot
LB_NEEDLE = 190        # the needle ends under the scale
LB_BUTTON_Y = -118
LB_BUTTON = (290, 100)
LB_BUTTON_X = 185      # each button's middle, either side of the hub
lb_meter = node("Meter", [
    rect((0, -250), (720, 420)),
    {"type": "DynamicRewardedView", "fields": {
        "_multiplierTexts": [LBMETER + "Scale/Slot%d" % i for i in range(5)],
        "_animationTime": 0.6, "_rotationBorder": 25,
        "_arrowPivotPoint": LBMETER + "ArrowPivot",
        "_dynamicRewardedButton": LBMETER + "RewardedButton",
        "_getButton": LBMETER + "GetButton",
        "_getButtonText": LBMETER + "GetButton/Label",
        "_buttonDiamondText": LBMETER + "RewardedButton/Diamonds",
        "_buttonHairText": LBMETER + "RewardedButton/Hair",
        "_buttonDiamondImage": LBMETER + "RewardedButton",
        "_continueButton": LBMETER + "ContinueButton",
        "_diamondRewardIcon": LB + "Reward/DiamondIcon",
        "_rewardPlusText": LB + "Reward/DiamondPlus",
        "_hairPlusText": LB + "Reward/HairPlus"}}], [
    node("Scale", [rect((0, LB_SCALE_Y), (620, 80)), {"type": "Image", "fields": {"sprite": "panel"}}],
         meter_slots(LB_SCALE_Y, LB_PIVOT_Y, LB_REACH, (38, 40), 28)),
    node("ArrowPivot", [rect((0, LB_PIVOT_Y), (10, 10))],
         [node("Arrow", [rect((0, LB_NEEDLE / 2), (14, LB_NEEDLE)), {"type": "Image"}])]),
    node("Hub", [rect((0, LB_PIVOT_Y), (44, 44)), {"type": "Image", "fields": {"sprite": "circle"}}]),
    button("RewardedButton", "dynamic_rewarded_button", "", (-LB_BUTTON_X, LB_BUTTON_Y), LB_BUTTON,
           children=[text("Diamonds", "0", (-25, 0), (100, 60), 36), text("Hair", "0", (82, 0), (100, 60), 36),
                     ad_mark((-112, 0), 46)]),
    # NO THANKS comes in after a wait, CONTINUE once the ad has paid: both on the hub's other side.
    small_label(button("GetButton", "claim_button", "NO THANKS", (LB_BUTTON_X, LB_BUTTON_Y), LB_BUTTON,
                       active=False, auto=False), 36),
    small_label(button("ContinueButton", "continue_button", "CONTINUE", (LB_BUTTON_X, LB_BUTTON_Y), LB_BUTTON,
                       active=False), 36),
], active=False)

leaderboard_win = node("LeaderboardWinPanel", [
    rect(full=True), {"type": "Image"},
    {"type": "GameWinPanel", "fields": {
        "EventName": "game_win_panel", "IsAutoEventActive": True, "_winPanelType": "Leaderboard",
        "_getButton": LB + "GetButton", "_getButtonRewardText": LB + "GetButton/Amount",
        "_claimX3Button": LB + "ClaimX3Button", "_claimButtonRewardText": LB + "ClaimX3Button/Label",
        "_adMultiplierText": LB + "ClaimX3Button/Multiplier",
        "_claimDiamondPosition": LB + "ClaimX3Button",
        "_leaderboardDynamicRewardedView": LB + "Meter",
        "_remainingTimeText": LB + "WeekTime",
        "_leaderboardPopup": LB + "MiniLeaderboard",
        "_leaderboardDiamondIcon": LB + "Reward/DiamondIcon",
        "_rewardDiamondText": LB + "Reward/Diamonds",
        "_rewardHairText": LB + "Reward/Hair"}},
    {"type": "GameWinLeaderboardController"}], [
    text("Title", "LEVEL COMPLETED", (0, 520), (640, 100), 56),
    text("WeekTime", "", (0, 445), (500, 60), 34),
    lb_screens.mini_leaderboard(LB),
    # What the win paid, in one row over the meter's scale; an ad's extra shows beside each amount.
    node("Reward", [rect((0, -50), (700, 60))], [
        node("DiamondIcon", [rect((-300, 0), (56, 56)), {"type": "Image"}]),
        text("Diamonds", "0", (-210, 0), (120, 56), 40),
        text("DiamondPlus", "", (-90, 0), (100, 50), 32),
        node("HairIcon", [rect((40, 0), (56, 56)), {"type": "Image"}]),
        text("Hair", "0", (130, 0), (120, 56), 40),
        text("HairPlus", "", (250, 0), (100, 50), 32)]),
    claim_button("ClaimX3Button", (0, -215)),
    get_button("GetButton", "claim_button", (0, -362)),
    lb_meter,
], active=False)

fail = node("FailPanel", [
    rect(full=True), {"type": "Image"},
    {"type": "GameFailPanel", "fields": {
        "EventName": "game_fail_panel", "IsAutoEventActive": True,
        "_headerText": FAIL + "Header", "_reasonText": FAIL + "Reason",
        "_fallReason": "YOU FELL OFF THE ROAD", "_obstacleReason": "YOU HIT AN OBSTACLE",
        "_hairReason": "NOT ENOUGH HAIR TO CLIMB",
        "_skipLevelButton": FAIL + "SkipButton",
        "_secondChanceButton": FAIL + "SecondChanceButton", "_retryButton": FAIL + "RetryButton"}}], [
    text("Header", "LEVEL FAILED", (0, 420), (640, 110), 64),
    text("Reason", "", (0, 320), (640, 70), 36),
    # A smaller caption than the other buttons': the long words keep clear of the ad mark and the rim.
    small_label(marked(button("SecondChanceButton", "second_chance_button", "SECOND CHANCE", (0, 60), (460, 130),
                              children=[ad_mark((-195, 0), 52)]), (28, 0), (390, 130)), 38),
    marked(button("SkipButton", "skip_level_button", "SKIP LEVEL", (0, -120), (400, 110),
                  extra=[{"type": "SkipLevelButtonController"}], active=False, auto=False,
                  children=[ad_mark((-165, 0), 52)]), (25, 0), (330, 110)),
    button("RetryButton", "retry_button", "RETRY", (0, -330), (360, 110), auto=False),
], active=False)

bonus = node("BonusWinPanel", [
    rect(full=True), {"type": "Image"},
    {"type": "GameWinPanel", "fields": {
        "EventName": "bonus_win_panel", "IsAutoEventActive": True, "_winPanelType": "Bonus",
        "_getButton": BONUS + "GetButton", "_getButtonRewardText": BONUS + "GetButton/Amount"}}], [
    text("Title", "BONUS LEVEL", (0, 420), (640, 110), 64),
    shown(get_button("GetButton", "claim_button", (0, -330), size=(360, 130))),
], active=False)

game_end = node("GameEnd", [rect(full=True),
                            {"type": "GameEndPanelController", "fields": {
                                "_panels": [END + "WinPanel", END + "LeaderboardWinPanel", END + "FailPanel",
                                            END + "FailPanel", END + "BonusWinPanel"],
                                "_tapAndHold": END + "TapAndHold"}}], [
    win, leaderboard_win, fail, bonus,
    node("TapAndHold", [rect((0, -380), (540, 120))], [outlined(text("Hint", "TAP AND HOLD", (0, 0), (540, 120), 56,
                                                                      active=False))]),
])

canvas = {"name": "Canvas", "components": [
    {"type": "RectTransform"},
    {"type": "Canvas"},
    {"type": "CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize",
                                        "referenceResolution": [W, H], "matchWidthOrHeight": 0.5,
                                        # The whole 720 x 1280 layout stays on every screen shape: a wider
                                        # or taller window adds room around it.
                                        "screenMatchMode": "Expand"}},
    {"type": "UIManager", "fields": {"_popupPanelController": P + "Popups",
                                     "_mainPanelController": P + "MainPanelController",
                                     "_gameEndPanelController": P + "GameEnd",
                                     "_leaderboardPanelController": P + "Leaderboard",
                                     "_messageController": P + "Toast"}},
    {"type": "CanvasManager"}],
    "children": [
        node("MainPanelController", [{"type": "MainPanelController", "fields": {"_panels": [P + "MainPanel"]}}]),
        main_panel,
        game_end,
        node("RewardFlight", [rect(full=True), {"type": "MoneyParticleFlyView", "fields": {
            "_startPos": P + "RewardFlight/Start", "_targetPos": MAIN + "Money",
            "_hairStartPos": P + "RewardFlight/HairStart",
            "_money": P + "RewardFlight/Templates/DiamondIcon", "_hair": P + "RewardFlight/Templates/HairIcon",
            "_particleCount": 20, "_hairsCount": 5,
            "_moneyText": MAIN + "Money/Amount", "_moneyPanel": MAIN + "Money"}}],
             [node("Start", [rect((0, 0), (10, 10))]),
              node("HairStart", [rect((160, -70), (10, 10))]),
              node("Templates", [rect((0, 0), (10, 10))], [
                  node("DiamondIcon", [rect((0, 0), (48, 48)), {"type": "Image"}], active=False),
                  node("HairIcon", [rect((0, 0), (48, 48)), {"type": "Image"}], active=False),
                  # The diamond burst the chest room, the shop and the daily missions take from the UI pool.
                  node("CoinBurst", [rect((0, 0), (10, 10)), {"type": "CoinAnimation", "fields": {
                      "coinPrefab": P + "RewardFlight/Templates/CoinBurst/Coin"}}], [
                      node("Coin", [rect((0, 0), (44, 44)), {"type": "Image"}], active=False),
                      node("CoinPoints", [rect((0, 0), (10, 10))],
                           [node("Point%d" % i, [rect(((i % 4 - 1.5) * 70, (i // 4 - 0.5) * 80), (10, 10))])
                            for i in range(8)])], active=False)], active=False)]),
        # The word that rises over the player's head.
        node("VisualFeedback", [rect((0, 200), (600, 100)), {"type": "Text", "fields": {"text": "", "fontSize": 64}},
                                {"type": "Outline", "fields": {"effectColor": "#000000FF"}},
                                {"type": "VisualFeedback", "fields": {"_visualText": P + "VisualFeedback"}}]),
        # Where the ad banner sits: over every screen (the shop's foot is the banner, as on a phone, where the
        # ad network draws it over the game), under the popups. It is no part of the menu, so it stays when a
        # screen filling the canvas hides the menu, and takes no taps.
        node("BannerBox", [rect((0, 105), (W, 210.99998), (0.5, 0)), {"type": "Image", "fields": {"raycastTarget": False}}],
             [text("Label", "AD BANNER", (0, 0), (300, 50), 28)]),
        node("Popups", [rect(full=True), {"type": "PopupPanelController", "fields": {
            "_popupBackground": P + "Popups/PopupBackground", "_popupKeys": [], "_popupPanels": []}}],
             [node("PopupBackground", [rect(full=True), {"type": "Image"},
                                       {"type": "CanvasGroup", "fields": {"alpha": 0.6}},
                                       {"type": "Button"}], active=False)]),
        node("Toast", [rect((0, 300), (600, 90)), {"type": "MessageController", "fields": {
            "_messageGO": P + "Toast/Message", "_messageText": P + "Toast/Message/Text"}}],
             [node("Message", [rect((0, 0), (600, 90)), {"type": "Image"}],
                   [text("Text", "", (0, 0), (580, 80), 36)], active=False)]),
    ]}


# The feature screens live in tools/screens/<feature>.py, one module a feature, taken in file-name
# order. A module may define any of:
#   CANVAS      objects added to the canvas (after the run screens, before the popups and the toast)
#   MAIN_PANEL  objects added to the main panel (menu buttons and the like)
#   POPUPS      (key, object) pairs: each object goes under Canvas/Popups and into the popup table
#   PALETTE     (word, colour) placeholder-colour rules, tried before the shared ones
#   WIN_PANEL   objects added to the default win screen
#   LB_WIN_PANEL, BONUS_WIN_PANEL   objects added to the leaderboard and the bonus win screens
#   MENU_LEFT, MENU_RIGHT   entries added to the main menu's left and right columns
#   MAIN_PANEL_FIELDS       fields set on the MainPanel component (its references to the entries)
#   UI_MANAGER_FIELDS       fields set on the UIManager component (its feature screens' controllers)
FEATURE_PALETTE = []


def child(n, name):
    return next(c for c in n["children"] if c["name"] == name)


def add_features():
    popups = child(canvas, "Popups")
    table = next(c for c in popups["components"] if c["type"] == "PopupPanelController")["fields"]
    at = canvas["children"].index(child(canvas, "BannerBox"))
    for path in sorted((pathlib.Path(__file__).parent / "screens").glob("[a-z]*.py")):
        mod = importlib.import_module("screens." + path.stem)
        for n in getattr(mod, "CANVAS", []):
            canvas["children"].insert(at, n)
            at += 1
        main_panel.setdefault("children", []).extend(getattr(mod, "MAIN_PANEL", []))
        for key, n in getattr(mod, "POPUPS", []):
            popups["children"].append(n)
            table["_popupKeys"].append(key)
            table["_popupPanels"].append(P + "Popups/" + n["name"])
        FEATURE_PALETTE.extend(getattr(mod, "PALETTE", []))
        win.setdefault("children", []).extend(getattr(mod, "WIN_PANEL", []))
        leaderboard_win.setdefault("children", []).extend(getattr(mod, "LB_WIN_PANEL", []))
        bonus.setdefault("children", []).extend(getattr(mod, "BONUS_WIN_PANEL", []))
        for column, attr in (("LeftPanel", "MENU_LEFT"), ("RightPanel", "MENU_RIGHT")):
            child(main_panel, column).setdefault("children", []).extend(getattr(mod, attr, []))
        fields = next(c for c in main_panel["components"] if c["type"] == "MainPanel")["fields"]
        for key, value in getattr(mod, "MAIN_PANEL_FIELDS", {}).items():
            # A list field (the feature entries) gathers the entries of every module.
            if isinstance(value, list) and isinstance(fields.get(key), list):
                fields[key] = fields[key] + value
            else:
                fields[key] = value
        manager = next(c for c in canvas["components"] if c["type"] == "UIManager")["fields"]
        manager.update(getattr(mod, "UI_MANAGER_FIELDS", {}))


add_features()

# Placeholder art: every image without a colour of its own gets one by what it is, so the screens read
# on any background (the first rule whose word is in the object's name wins).
PALETTE = [
    ("PopupBackground", "#000000FF"),
    ("WinPanel", "#141A3DD9"), ("FailPanel", "#3D1420D9"), ("BonusWinPanel", "#141A3DD9"),
    # Buttons dark enough for white labels.
    ("Get", "#1E8E4AFF"), ("Claim", "#B85A00FF"), ("Retry", "#1565C0FF"), ("Skip", "#4A4A66FF"),
    ("Continue", "#1E8E4AFF"), ("Revive", "#C2185BFF"), ("SecondChance", "#C2185BFF"),
    ("Settings", "#2B2B55FF"), ("Button", "#C2185BFF"),
    ("BannerBox", "#1B1F3BE6"), ("Message", "#1B1F3BE6"), ("SwipeToPlay", "#1B1F3BE6"),
    ("Track", "#1B1F3B99"), ("Fill", "#FF5FA2FF"), ("Marker", "#FFFFFFFF"), ("LevelBadge", "#C2185BFF"),
    ("Diamond", "#5CE1FFFF"), ("Coin", "#5CE1FFFF"), ("HairIcon", "#FF8A1EFF"), ("Money", "#2B2B55E6"),
    ("Scale", "#1B1F3BFF"), ("Arrow", "#FFD93BFF"), ("Hub", "#FFD93BFF"), ("Row", "#FFFFFF26"),
    ("TapToStart", "#00000000"), ("Blocker", "#00000000"),
]


def icon_picture(name):
    """The picture of tools/make_pictures.py an image shows by what it is: the diamonds the game pays in
    (balances, prices, rewards, flying coins), the hair score, a shop item's lock, the chest room's keys."""
    if name.endswith("DiamondIcon") or name in ("PriceIcon", "Coin"):
        return "diamond"
    if name == "HairIcon":
        return "hair"
    if name == "LockImage":
        return "padlock"
    if name.startswith("Key") and name[3:].isdigit():
        return "key"
    return None


def paint(n):
    for c in n.get("components", []):
        # An icon is drawn as what it stands for, in its own colours.
        picture = icon_picture(n["name"])
        if c["type"] == "Image" and picture and not c.get("fields", {}).get("sprite"):
            c.setdefault("fields", {}).update({"sprite": picture, "color": "#FFFFFFFF"})
        # The gem has its own colours: a tint would only darken them.
        if c["type"] == "Image" and c.get("fields", {}).get("sprite") == "diamond":
            c["fields"]["color"] = "#FFFFFFFF"
        if c["type"] == "Image" and "color" not in c.get("fields", {}):
            colour = next((col for word, col in FEATURE_PALETTE + PALETTE if word in n["name"]), None)
            if colour:
                c.setdefault("fields", {})["color"] = colour
    for child in n.get("children", []):
        paint(child)


def settle_texts(n):
    """Texts are centred in their box unless they say otherwise, and take no taps: a tap on a label
    reaches the button or the surface under it."""
    for c in n.get("components", []):
        if c["type"] == "Text":
            c.setdefault("fields", {}).setdefault("alignment", "MiddleCenter")
            c["fields"].setdefault("raycastTarget", False)
    for child in n.get("children", []):
        settle_texts(child)


def anchor(n, path, corner):
    """Re-anchors the object at `path` (names from n) to a screen corner."""
    for name in path:
        n = next(c for c in n["children"] if c["name"] == name)
    r = next(c for c in n["components"] if c["type"] == "RectTransform")["fields"]
    r["anchorMin"] = r["anchorMax"] = list(corner)


paint(canvas)
settle_texts(canvas)
anchor(canvas, ["MainPanel", "SettingsButton"], (0, 1))
screenlib.fixed_scroll_views(canvas)
screenlib.click_sounds(canvas)

SCENE = "assets/Scenes/Main.json"


def canvas_span(text):
    """Start and end offsets of the scene's "Canvas" object (the braces included), found by matching
    braces outside strings, so the objects around it stay exactly as they are."""
    at = text.find('"name": "Canvas"')
    if at < 0:
        raise SystemExit("no Canvas object in " + SCENE)
    start = text.rfind("{", 0, at)
    depth, in_string, escaped = 0, False, False
    for i in range(start, len(text)):
        c = text[i]
        if in_string:
            if escaped:
                escaped = False
            elif c == "\\":
                escaped = True
            elif c == '"':
                in_string = False
        elif c == '"':
            in_string = True
        elif c == "{":
            depth += 1
        elif c == "}":
            depth -= 1
            if depth == 0:
                return start, i + 1
    raise SystemExit("unbalanced Canvas object in " + SCENE)


screenlib.bind_captions(canvas, "assets/Languages/en_US_ui.txt",
                        screenlib.data_captions("assets/Data/EventPanels.json", "assets/Data/DailyMissions.json"))

with open(SCENE) as f:
    scene = f.read()
# Only the canvas is rewritten; every other object of the scene is left as it is.
begin, end = canvas_span(scene)
body = json.dumps(canvas, indent=1).split("\n")
rest_before, rest_after = scene[:begin], scene[end:]
out = rest_before + "\n".join([body[0]] + ["    " + l for l in body[1:]]) + rest_after
json.loads(out)  # the scene must still be valid JSON
with open(SCENE, "w") as f:
    f.write(out)
