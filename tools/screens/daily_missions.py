"""The daily missions: the screen with today's five rows, the claim and exit buttons and the replace
popup, its controller with the tracker, and the menu entry in the left column."""
from screenlib import MAIN, P, W, H, button, node, rect, text

DM = P + "DailyMissions/"
PANEL = DM + "Panel/"
CARD = PANEL + "Card/"
POPUP = CARD + "ReplacePopup/"
ENTRY = MAIN + "LeftPanel/DailyMissionsEntry/"

ROW_W, ROW_H = 620, 120


def image(name, pos, size, colour, anchor=(0.5, 0.5), children=None, active=True, extra=None):
    return node(name, [rect(pos, size, anchor), {"type": "Image", "fields": {"color": colour}}] + (extra or []),
                children, active)


def small_button(name, event, label, pos, size, font, colour, active=True):
    return node(name, [rect(pos, size), {"type": "Image", "fields": {"color": colour}},
                       {"type": "CanvasGroup", "fields": {"alpha": 1}},
                       {"type": "ZorvikButton", "fields": {"EventName": event, "IsAutoEventActive": False}}],
                [text("Label", label, (0, 0), size, font)], active)


def row(i, parent="Rows", card=CARD, kind="NewDailyMissionItemRow"):
    path = card + parent + "/Row%d/" % i
    y = 260 - i * 130
    return node("Row%d" % i, [
        rect((0, y), (ROW_W, ROW_H)), {"type": "Image", "fields": {"color": "#2B2B55FF"}},
        {"type": kind, "fields": {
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
        text("Description", "", (-100, 28), (400, 50), 24),
        image("Bar", (-110, -28), (380, 28), "#14142BFF", children=[
            image("Fill", (0, 0), (380, 28), "#C2185BFF"),
            text("Count", "0/1", (0, 0), (380, 28), 22)]),
        node("GoContent", [rect((215, 16), (160, 60))],
             [small_button("GoButton", "daily_missions_go_button", "GO", (0, 0), (160, 60), 32, "#1E8C4AFF")],
             active=False),
        node("ReplaceContent", [rect((215, -36), (160, 38))],
             [small_button("ReplaceButton", "daily_missions_replace_mission_button", "REPLACE", (0, 0), (160, 38),
                           22, "#5A5A78FF")], active=False),
        node("DoneContent", [rect((215, 0), (160, 80))],
             [small_button("DoneButton", "daily_missions_done_button", "DONE", (0, 0), (160, 80), 34,
                           "#B35C00FF")], active=False),
        node("WatchContent", [rect((215, 0), (160, 80))],
             [small_button("WatchButton", "daily_missions_watch_rewarded_button", "WATCH AD", (0, 0), (160, 80),
                           26, "#C2185BFF")], active=False),
        node("Tick", [rect((215, 0), (90, 90)), {"type": "Image", "fields": {"color": "#1E7F3CFF"}}],
             [text("Mark", "OK", (0, 0), (90, 90), 36)], active=False),
        node("Passed", [rect((0, 0), (ROW_W, ROW_H)), {"type": "Image", "fields": {"color": "#00000066"}}],
             active=False),
    ])


def replace_popup(POPUP):
    """The replace popup of a screen whose card is at POPUP's parent."""
    return node("ReplacePopup", [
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
        node("PayButton", [rect((0, 0), (360, 110)), {"type": "Image", "fields": {"color": "#1E8C4AFF"}},
                           {"type": "CanvasGroup", "fields": {"alpha": 1}},
                           {"type": "ZorvikButton", "fields": {"EventName": "daily_missions_replace_diamond_button",
                                                               "IsAutoEventActive": False}}],
             [text("Label", "PAY", (-70, 0), (160, 90), 40), text("Price", "250", (60, 0), (150, 90), 40),
              image("DiamondIcon", (150, 0), (36, 36), "#5CE1FFFF")])]),
    node("RewardedContent", [rect((0, -20), (360, 110))], [
        small_button("AdButton", "daily_missions_replace_rewarded_button", "WATCH AD", (0, 0), (360, 110), 40,
                     "#C2185BFF")], active=False),
    small_button("NoButton", "daily_missions_replace_no_button", "NO", (0, -160), (220, 80), 36, "#5A5A78FF"),
], active=False)


popup = replace_popup(POPUP)

CELL = CARD + "Carousel/CellTemplate/"
carousel = node("Carousel", [rect((0, 340), (660, 180))], [
    node("List", [rect((0, 22), (440, 130)), {"type": "ScrollRect", "fields": {"vertical": False, "horizontal": True}},
                  {"type": "ListView", "fields": {"spacing": 0}}], [
        node("Viewport", [rect(full=True), {"type": "RectMask2D"}],
             [node("Content", [rect((0, 0), (0, 130), (0, 0.5))])])]),
    node("CellTemplate", [rect((0, 0), (440, 130)), {"type": "Image", "fields": {"color": "#2B2B55FF"}},
                          {"type": "NewDailyMissionRewardView", "fields": {
                              "_diamondRewardObject": CELL + "Diamonds", "_diamondRewardText": CELL + "Diamonds/Amount",
                              "_giftRewardObject": CELL + "Gift", "_itemRewardObject": CELL + "Item",
                              "_itemRewardText": CELL + "Item/Name", "_dayLabel": CELL + "Day",
                              # Each cell's own stage draws the dressed character or the turning
                              # accessory into this picture (its render target is named by the cell).
                              "_preview": CELL + "Preview", "_stageTemplate": "LeaderboardCharacterStage",
                              "_previewWidth": 256, "_previewHeight": 256}}], [
        text("Day", "DAY 1", (0, 44), (180, 36), 26),
        node("Preview", [rect((-150, -8), (110, 110)), {"type": "RawImage", "fields": {"raycastTarget": False}}],
             active=False),
        node("Diamonds", [rect((0, -15), (300, 70))], [
            image("DiamondIcon", (-80, 0), (50, 50), "#5CE1FFFF"), text("Amount", "0", (40, 0), (180, 60), 40)], active=False),
        image("Gift", (150, -15), (70, 70), "#C2185BFF", children=[text("Label", "GIFT", (0, 0), (70, 70), 20)],
              active=False),
        image("Item", (70, -16), (270, 56), "#7A5C00FF", children=[text("Name", "", (0, 0), (270, 56), 26,)],
              active=False)], active=False),
    small_button("LeftButton", "daily_missions_left_button", "<", (-290, 22), (70, 100), 48, "#1F6FB2FF"),
    small_button("RightButton", "daily_missions_right_button", ">", (290, 22), (70, 100), 48, "#1F6FB2FF"),
    node("Dots", [rect((0, -58), (230, 20)), {"type": "HorizontalLayoutGroup", "fields": {"spacing": 14}}]),
    image("DotTemplate", (0, 0), (16, 16), "#FFFFFFFF", active=False),
    text("Day", "1", (-250, -58), (80, 26), 22),
])

# The older layout: today's rows and one stored day reward, no carousel. It stands first in the
# controller's list and is shown only while remote "daily_mission_older_panel_active" is on.
OLD_CARD = DM + "OlderPanel/Card/"
OLD_REWARD = OLD_CARD + "Reward/"
older_panel = node("OlderPanel", [
    rect(full=True), {"type": "Image", "fields": {"color": "#000000B3"}},
    {"type": "DailyMissionsPanel", "fields": {
        "EventName": "daily_mission",
        "ItemViews": [OLD_CARD + "Rows/Row%d" % i for i in range(5)],
        "CharacterRewardContent": OLD_REWARD + "Item", "CharacterRewardText": OLD_REWARD + "Item/NameBack/Name",
        "_rewardPreview": OLD_REWARD + "Item/Preview", "_stageTemplate": "LeaderboardCharacterStage",
        "DiamondRewardContent": OLD_REWARD + "Diamonds", "DiamondRewardText": OLD_REWARD + "Diamonds/Amount",
        "GiftRewardContent": OLD_REWARD + "Gift",
        "_exitButton": OLD_CARD + "ExitButton",
        "ClaimButton": OLD_CARD + "ClaimButton", "ClaimButtonText": OLD_CARD + "ClaimButton/Label",
        "ClaimButtonImage": OLD_CARD + "ClaimButton",
        "ClaimButtonInProgressColor": "#5A3A1EFF", "ClaimButtonClaimColor": "#B35C00FF",
        "RemainingTimeText": OLD_CARD + "Countdown",
        "CoinAnimationPrefab": P + "RewardFlight/Templates/CoinBurst", "_coinAnimationTarget": MAIN + "Money",
        "DailyMissionReplacePopup": OLD_CARD + "ReplacePopup"}}], [
    node("Card", [rect((0, 0), (680, 1100)), {"type": "Image", "fields": {"color": "#141A3DFF"}}], [
        text("Title", "DAILY MISSIONS", (0, 500), (520, 70), 48),
        node("Countdown", [rect((0, 448), (560, 40)), {"type": "Text", "fields": {"text": "", "fontSize": 30}},
                           {"type": "RemainingTimeText", "fields": {"_text": OLD_CARD + "Countdown"}}]),
        node("Reward", [rect((0, 350), (460, 150)), {"type": "Image", "fields": {"color": "#2B2B55FF"}}], [
            text("Label", "TODAY'S REWARD", (0, 55), (300, 32), 24),
            node("Diamonds", [rect((0, -15), (300, 80))], [
                image("DiamondIcon", (-80, 0), (56, 56), "#5CE1FFFF"), text("Amount", "0", (40, 0), (180, 70), 44)],
                 active=False),
            image("Gift", (0, -15), (90, 90), "#C2185BFF", children=[text("Label", "GIFT", (0, 0), (90, 90), 28)],
                  active=False),
            node("Item", [rect((0, -18), (440, 100)), {"type": "OfferItemViewer"},
                          {"type": "OfferCharacterUpdater", "fields": {"rotateAfterEquiped": True}}], [
                node("Preview", [rect((-150, 0), (96, 96)), {"type": "RawImage", "fields": {"raycastTarget": False}}]),
                image("NameBack", (70, 0), (270, 56), "#7A5C00FF",
                      children=[text("Name", "", (0, 0), (270, 56), 26)])], active=False)]),
        node("Rows", [rect((0, -60), (ROW_W, 660))],
             [row(i, card=OLD_CARD, kind="DailyMissionItemView") for i in range(5)]),
        small_button("ClaimButton", "daily_missions_claim_button", "Completed 0/5", (0, -475), (420, 100), 38,
                     "#5A3A1EFF"),
        small_button("ExitButton", "daily_missions_exit_button", "X", (285, 495), (80, 80), 44, "#B3202FFF"),
        replace_popup(OLD_CARD + "ReplacePopup/"),
    ]),
], active=False)

controller = node("DailyMissions", [
    rect(full=True),
    {"type": "DailyMissionsPanelController", "fields": {"_panels": [DM + "OlderPanel", DM + "Panel"]}},
    {"type": "DailyMissionsTrackerManager"}], [
    older_panel,
    node("Panel", [
        rect(full=True), {"type": "Image", "fields": {"color": "#000000B3"}},
        {"type": "NewDailyMissionPanel", "fields": {
            "EventName": "daily_mission",
            "_remainingTimeText": CARD + "Countdown",
            "_dailyMissionItemViews": [CARD + "Rows/Row%d" % i for i in range(5)],
            "_exitButton": CARD + "ExitButton",
            "_claimButton": CARD + "CompletePanel/ClaimButton",
            "_claimButtonText": CARD + "CompletePanel/ClaimButton/Label",
            "_passedDailyMissionItemViews": [CARD + "PassedRows/Row%d" % i for i in range(5)],
            "_dailyMissionItemViewsParent": CARD + "Rows",
            "_passedDailyMissionItemViewsParent": CARD + "PassedRows",
            "_rewardScroller": CARD + "Carousel/List",
            "_rewardCellTemplate": CARD + "Carousel/CellTemplate",
            "_rewardRightButton": CARD + "Carousel/RightButton",
            "_rewardLeftButton": CARD + "Carousel/LeftButton",
            "_indexTable": CARD + "Carousel/Dots",
            "_indexTemplate": CARD + "Carousel/DotTemplate",
            "_dayText": CARD + "Carousel/Day",
            "_completePanel": CARD + "CompletePanel",
            "_rewardedPanel": CARD + "RewardedPanel",
            "_claimedPanel": CARD + "ClaimedPanel",
            "_watchRewardedButton": CARD + "RewardedPanel/WatchButton",
            "_watchRewardedButtonText": CARD + "RewardedPanel/WatchButton/Label",
            "_watchRewardedDescriptionText": CARD + "RewardedPanel/Description",
            "_dailyMissionReplacePopup": POPUP[:-1],
            "_coinAnimationStartPoint": CARD + "CompletePanel/ClaimButton",
            "_coinAnimationTarget": MAIN + "Money",
            "_coinAnimationPrefab": P + "RewardFlight/Templates/CoinBurst"}}], [
        node("Card", [rect((0, 0), (680, 1100)), {"type": "Image", "fields": {"color": "#141A3DFF"}}], [
            text("Title", "DAILY MISSIONS", (0, 500), (520, 70), 48),
            node("Countdown", [rect((0, 448), (560, 40)), {"type": "Text", "fields": {"text": "", "fontSize": 30}},
                               {"type": "RemainingTimeText", "fields": {"_text": CARD + "Countdown"}}]),
            carousel,
            node("Rows", [rect((0, -60), (ROW_W, 660))], [row(i) for i in range(5)]),
            node("PassedRows", [rect((0, -60), (ROW_W, 660))], [row(i, "PassedRows") for i in range(5)], active=False),
            # The time to the missions' midnight as the day cycle last set it up.
            node("NewDay", [rect((0, -405), (560, 30)),
                            {"type": "DailyMissionRemainingTimeArea", "fields": {"TimeDisplayText": CARD + "NewDay/Time"}}], [
                text("Label", "NEW MISSIONS IN", (-90, 0), (260, 30), 22),
                text("Time", "", (140, 0), (200, 30), 22)]),
            node("CompletePanel", [rect((0, -475), (440, 110))], [
                small_button("ClaimButton", "daily_missions_claim_button", "Completed 0/5", (0, 0), (420, 100), 38,
                             "#B35C00FF")]),
            node("RewardedPanel", [rect((0, -475), (620, 120))], [
                text("Description", "Watch 3 ads to claim reward.", (0, 40), (600, 40), 26),
                small_button("WatchButton", "rw_daily_mission_previous_button", "Watch 0/3", (0, -20), (320, 70), 32,
                             "#C2185BFF")], active=False),
            node("ClaimedPanel", [rect((0, -475), (420, 100)), {"type": "Image", "fields": {"color": "#1E7F3CFF"}}],
                 [text("Label", "CLAIMED", (0, 0), (420, 100), 40)], active=False),
            small_button("ExitButton", "daily_missions_exit_button", "X", (285, 495), (80, 80), 44, "#B3202FFF"),
            popup,
        ]),
    ], active=False),
])

entry = node("DailyMissionsEntry", [
    rect((0, 0), (120, 120)), {"type": "Image", "fields": {"color": "#1F6FB2FF"}},
    {"type": "CanvasGroup", "fields": {"alpha": 1}},
    {"type": "ZorvikButton", "fields": {"EventName": "daily_missions_menu_button", "IsAutoEventActive": False}},
    {"type": "DailyMissionMenuView", "fields": {
        "_button": ENTRY[:-1], "_exclamationMarkImage": ENTRY + "Exclamation",
        "_dailyMissionMenuViewTimeText": ENTRY + "Countdown"}}], [
    text("Label", "DAILY", (0, 10), (116, 44), 30),
    node("Countdown", [rect((0, -30), (120, 36)), {"type": "Text", "fields": {"text": "", "fontSize": 20}},
                       {"type": "RemainingTimeText", "fields": {"_text": ENTRY + "Countdown"}}]),
    image("Exclamation", (56, 56), (40, 40), "#B3202FFF", children=[text("Mark", "!", (0, 0), (40, 40), 30)],
          active=False),
], active=False)


# The ad banner covers the bottom of the screen (the menu's banner box, 211 units high): both cards
# shrink a little and rise so that their last row and claim button end above it.
BANNER_TOP = -640 + 211
CARD_SCALE = 0.92
CARD_Y = (640 + BANNER_TOP) / 2


def clear_of_banner(screen):
    for card in screen.get("children", []):
        if card["name"] == "Card":
            card["scale"] = [CARD_SCALE, CARD_SCALE, 1]
            card["components"][0]["fields"]["anchoredPosition"] = [0, CARD_Y]


for _screen in controller["children"]:
    clear_of_banner(_screen)

CANVAS = [controller]
MENU_LEFT = [entry]
MAIN_PANEL_FIELDS = {"_dailyMissionMenuView": ENTRY[:-1]}
UI_MANAGER_FIELDS = {"_dailyMissionsPanelController": DM[:-1]}
