"""The daily missions: the screen with today's five rows, the claim and exit buttons and the replace
popup, its controller with the tracker, and the menu entry in the left column."""
from screenlib import MAIN, P, W, H, button, node, rect, text

DM = P + "DailyMissions/"
PANEL = DM + "Panel/"
CARD = PANEL + "Card/"
POPUP = CARD + "ReplacePopup/"
ENTRY = MAIN + "LeftPanel/DailyMissionsEntry/"

ROW_W, ROW_H = 620, 140


def image(name, pos, size, colour, anchor=(0.5, 0.5), children=None, active=True, extra=None):
    return node(name, [rect(pos, size, anchor), {"type": "Image", "fields": {"color": colour}}] + (extra or []),
                children, active)


def small_button(name, event, label, pos, size, font, colour, active=True):
    return node(name, [rect(pos, size), {"type": "Image", "fields": {"color": colour}},
                       {"type": "CanvasGroup", "fields": {"alpha": 1}},
                       {"type": "ZorvikButton", "fields": {"EventName": event, "IsAutoEventActive": False}}],
                [text("Label", label, (0, 0), size, font)], active)


def row(i):
    path = CARD + "Rows/Row%d/" % i
    y = 300 - i * 160
    return node("Row%d" % i, [
        rect((0, y), (ROW_W, ROW_H)), {"type": "Image", "fields": {"color": "#2B2B55FF"}},
        {"type": "NewDailyMissionItemRow", "fields": {
            "DescriptionText": path + "Description", "ProgressFillImage": path + "Bar/Fill",
            "_progressBackFillImage": path + "Bar", "ProgressText": path + "Bar/Count",
            "MainBGImage": path[:-1], "_ripImage": path + "Passed",
            "_defaultBGColor": "#2B2B55FF", "_passedBGColor": "#55556AFF",
            "GoButton": path + "GoContent/GoButton", "ReplaceButton": path + "ReplaceContent/ReplaceButton",
            "DoneButton": path + "DoneContent/DoneButton",
            "RewardedWatchButton": path + "WatchContent/WatchButton",
            "GoButtonContent": path + "GoContent", "ReplaceContent": path + "ReplaceContent",
            "DoneButtonContent": path + "DoneContent", "TickContent": path + "Tick",
            "RewardedWatchButtonContent": path + "WatchContent"}}], [
        text("Description", "", (-100, 34), (400, 56), 24),
        image("Bar", (-110, -34), (380, 30), "#14142BFF", children=[
            image("Fill", (0, 0), (380, 30), "#FF5FA2FF"),
            text("Count", "0/1", (0, 0), (380, 30), 22)]),
        node("GoContent", [rect((215, 18), (160, 70))],
             [small_button("GoButton", "daily_missions_go_button", "GO", (0, 0), (160, 70), 32, "#3CCB6BFF")],
             active=False),
        node("ReplaceContent", [rect((215, -42), (160, 44))],
             [small_button("ReplaceButton", "daily_missions_replace_mission_button", "REPLACE", (0, 0), (160, 44),
                           22, "#8E8EA8FF")], active=False),
        node("DoneContent", [rect((215, 0), (160, 80))],
             [small_button("DoneButton", "daily_missions_done_button", "DONE", (0, 0), (160, 80), 34,
                           "#FF9F1CFF")], active=False),
        node("WatchContent", [rect((215, 0), (160, 80))],
             [small_button("WatchButton", "daily_missions_watch_rewarded_button", "WATCH AD", (0, 0), (160, 80),
                           26, "#FF5FA2FF")], active=False),
        node("Tick", [rect((215, 0), (90, 90)), {"type": "Image", "fields": {"color": "#3CCB6BFF"}}],
             [text("Mark", "OK", (0, 0), (90, 90), 36)], active=False),
        node("Passed", [rect((0, 0), (ROW_W, ROW_H)), {"type": "Image", "fields": {"color": "#00000066"}}],
             active=False),
    ])


popup = node("ReplacePopup", [
    rect((0, 0), (580, 460)), {"type": "Image", "fields": {"color": "#1B1F3BFF"}},
    {"type": "DailyMissionReplacePopup", "fields": {
        "ReplaceWithDiamondText": POPUP + "DiamondContent/PayButton/Price",
        "ReplaceRemainingText": POPUP + "Remaining",
        "ReplaceWithDiamondButton": POPUP + "DiamondContent/PayButton",
        "ReplaceWithRewardedButton": POPUP + "RewardedContent/AdButton",
        "NoButton": POPUP + "NoButton",
        "ReplaceWithDiamondContent": POPUP + "DiamondContent",
        "ReplaceWithRewardedContent": POPUP + "RewardedContent"}}], [
    text("Question", "REPLACE THIS MISSION?", (0, 160), (540, 70), 36),
    text("RemainingLabel", "Replacements left today:", (-50, 90), (420, 50), 28),
    text("Remaining", "3", (200, 90), (80, 50), 30),
    node("DiamondContent", [rect((0, -20), (360, 110))], [
        node("PayButton", [rect((0, 0), (360, 110)), {"type": "Image", "fields": {"color": "#3CCB6BFF"}},
                           {"type": "CanvasGroup", "fields": {"alpha": 1}},
                           {"type": "ZorvikButton", "fields": {"EventName": "daily_missions_replace_diamond_button",
                                                               "IsAutoEventActive": False}}],
             [text("Label", "PAY", (-70, 0), (160, 90), 40), text("Price", "250", (60, 0), (150, 90), 40),
              image("DiamondIcon", (150, 0), (36, 36), "#5CE1FFFF")])]),
    node("RewardedContent", [rect((0, -20), (360, 110))], [
        small_button("AdButton", "daily_missions_replace_rewarded_button", "WATCH AD", (0, 0), (360, 110), 40,
                     "#FF5FA2FF")], active=False),
    small_button("NoButton", "daily_missions_replace_no_button", "NO", (0, -160), (220, 80), 36, "#8E8EA8FF"),
], active=False)

controller = node("DailyMissions", [
    rect(full=True),
    {"type": "DailyMissionsPanelController", "fields": {"_panels": [DM + "Panel"]}},
    {"type": "DailyMissionsTrackerManager"}], [
    node("Panel", [
        rect(full=True), {"type": "Image", "fields": {"color": "#000000B3"}},
        {"type": "NewDailyMissionPanel", "fields": {
            "EventName": "daily_mission",
            "_remainingTimeText": CARD + "Countdown",
            "_dailyMissionItemViews": [CARD + "Rows/Row%d" % i for i in range(5)],
            "_exitButton": CARD + "ExitButton",
            "_claimButton": CARD + "ClaimButton",
            "_claimButtonText": CARD + "ClaimButton/Label",
            "_dailyMissionReplacePopup": POPUP[:-1],
            "_coinAnimationStartPoint": CARD + "ClaimButton",
            "_coinAnimationTarget": MAIN + "Money",
            "_coinAnimationPrefab": P + "RewardFlight/Templates/CoinBurst"}}], [
        node("Card", [rect((0, 0), (680, 1160)), {"type": "Image", "fields": {"color": "#141A3DFF"}}], [
            text("Title", "DAILY MISSIONS", (0, 510), (560, 80), 52),
            node("Countdown", [rect((0, 440), (560, 50)), {"type": "Text", "fields": {"text": "", "fontSize": 30}},
                               {"type": "RemainingTimeText", "fields": {"_text": CARD + "Countdown"}}]),
            node("Rows", [rect((0, 0), (ROW_W, 800))], [row(i) for i in range(5)]),
            small_button("ClaimButton", "daily_missions_claim_button", "Completed 0/5", (0, -480), (420, 110), 38,
                         "#FF9F1CFF"),
            small_button("ExitButton", "daily_missions_exit_button", "X", (285, 515), (80, 80), 44, "#E8324AFF"),
            popup,
        ]),
    ], active=False),
])

entry = node("DailyMissionsEntry", [
    rect((0, 0), (120, 120)), {"type": "Image", "fields": {"color": "#3FA7FFFF"}},
    {"type": "CanvasGroup", "fields": {"alpha": 1}},
    {"type": "ZorvikButton", "fields": {"EventName": "daily_missions_menu_button", "IsAutoEventActive": False}},
    {"type": "DailyMissionMenuView", "fields": {
        "_button": ENTRY[:-1], "_exclamationMarkImage": ENTRY + "Exclamation",
        "_dailyMissionMenuViewTimeText": ENTRY + "Countdown"}}], [
    text("Label", "DAILY", (0, 12), (120, 50), 30),
    node("Countdown", [rect((0, -30), (120, 36)), {"type": "Text", "fields": {"text": "", "fontSize": 20}},
                       {"type": "RemainingTimeText", "fields": {"_text": ENTRY + "Countdown"}}]),
    image("Exclamation", (50, 50), (40, 40), "#E8324AFF", children=[text("Mark", "!", (0, 0), (40, 40), 30)],
          active=False),
], active=False)

CANVAS = [controller]
MENU_LEFT = [entry]
MAIN_PANEL_FIELDS = {"_dailyMissionMenuView": ENTRY[:-1]}
CONTROLLERS = [DM[:-1]]
