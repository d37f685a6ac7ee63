"""The weekly leaderboard's screens: the full-screen list, the popup list, the five small panels (tier
information, name change, no connection, end of week, collect reward), the menu entry with its
countdown and the win screen's mini leaderboard. Read by tools/make_screens.py."""
from screenlib import P, MAIN, rect, node, text, button

LBP = P + "Leaderboard/"

# One entry per tier index (DIAMOND, GOLD, SILVER, BRONZE); UNRANKED rows stay white.
TIER_EVEN = ["#BFF3FFFF", "#FFE9A8FF", "#E3E6EEFF", "#F5CFA8FF"]
TIER_ODD = ["#A6ECFCFF", "#FFDF85FF", "#D2D6E0FF", "#EDBE8EFF"]
TIER_BG = ["#1FA9D6FF", "#D9A21BFF", "#8C95A8FF", "#B8733AFF"]
TIER_TEXT = ["#0B3A4DFF", "#4D3600FF", "#2B3040FF", "#4A2A0EFF"]
TIER_FRAMES = TIER_BG + ["#5A5F73FF"]
# One emblem per tier index (DIAMOND, GOLD, SILVER, BRONZE).
TIER_EMBLEMS = ["tier_diamond", "tier_gold_coin", "tier_grey_star", "tier_orange_star"]
DARK = "#1B1F3BFF"


def img(name, pos, size, colour, anchor=(0.5, 0.5), children=None, active=True, extra=None, sprite=None):
    fields = {"color": colour}
    if sprite:
        fields["sprite"] = sprite
    return node(name, [rect(pos, size, anchor), {"type": "Image", "fields": fields}] + (extra or []),
                children, active)


def diamond_icon(name, pos, size):
    return img(name, pos, size, "#FFFFFFFF", sprite="diamond")


def label(name, value, pos, size, font, colour=None, active=True, anchor=(0.5, 0.5)):
    n = text(name, value, pos, size, font, anchor, active)
    if colour:
        n["components"][1]["fields"]["color"] = colour
    return n


def full_cell(path, name, size=(640, 106), pos=(0, 0), active=True, button_event="name_edit_button",
              compact=False):
    """A LeaderboardFullCell at `path` (its own object path): a normal row and a tier header look.
    A compact row (the mini leaderboard's) splits its width into rank, name and score columns."""
    w, h = size
    if compact:
        rank_w, score_w = 60, 110
        name_w = w - 20 - rank_w - score_w - 20
        columns = [("Rank", -w / 2 + 10 + rank_w / 2, rank_w), ("Name", -w / 2 + 20 + rank_w + name_w / 2, name_w),
                   ("Score", w / 2 - 10 - score_w / 2, score_w)]
    else:
        columns = [("Rank", -w / 2 + 55, 90), ("Name", -40, w - 330), ("Score", w / 2 - 95, 150)]
    (_, rank_x, rank_w), (_, name_x, name_w), (_, score_x, score_w) = columns
    return node(name, [rect(pos, size), {"type": "Image", "fields": {"color": "#00000000"}},
                       {"type": "LeaderboardFullCell", "fields": {
                           "cell": path + "/Cell", "specialCell": path + "/Special",
                           "idLabel": path + "/Cell/Rank", "nameLabel": path + "/Cell/Name",
                           "hairScoreLabel": path + "/Cell/ScoreBox/Score",
                           "specialCellTierNameText": path + "/Special/TierName",
                           "changeNameButton": path + "/Cell/ChangeNameButton",
                           "background": path + "/Cell", "specialCellBg": path + "/Special",
                           "specialTierImage": path + "/Special/Emblem",
                           "playerColor": "#A8F0B4FF",
                           "tierEvenRowColors": TIER_EVEN, "tierOddRowColors": TIER_ODD,
                           "tierTextColors": TIER_TEXT, "tierBgColors": TIER_BG, "tierSprites": TIER_EMBLEMS}}], [
        img("Cell", (0, 0), (w, h - 8), "#FFFFFFFF", children=[
            label("Rank", "1", (rank_x, 0), (rank_w, 60), 36, DARK),
            label("Name", "", (name_x, 0), (name_w, 60), 34, DARK),
            node("ScoreBox", [rect((score_x, 0), (score_w, 60))],
                 [label("Score", "0", (0, 0), (score_w, 60), 36, DARK)]),
            small_label(button("ChangeNameButton", button_event, "EDIT",
                               (name_x + name_w / 2 - 50 if compact else w / 2 - 215, 0), (90, 56), auto=False,
                               active=False), 26),
        ]),
        img("Special", (0, 0), (w, h - 8), TIER_BG[0], children=[
            img("Emblem", (-w / 2 + 60, 0), (70, 70), "#FFFFFFFF", sprite=TIER_EMBLEMS[0]),
            label("TierName", "", (0, 0), (w - 200, 70), 44, TIER_TEXT[0]),
        ], active=False),
    ], active)


def list_panel(name, component, title_event):
    path = LBP + name
    return node(name, [rect(full=True), {"type": "Image", "fields": {"color": "#141A3DF2"}},
                       {"type": component, "fields": {
                           "EventName": title_event, "IsAutoEventActive": True,
                           "_vScroller": path + "/List",
                           "_leaderboardFullCellPrefab": path + "/CellTemplate",
                           "_playerCell": path + "/PlayerCell",
                           "_remaininTimeText": path + "/Header/TimeLeft",
                           "_weekCountText": path + "/Header/Week",
                           "_tournamentNameText": path + "/Header/Title",
                           "_backButton": path + "/BackButton",
                           "_infoButton": path + "/InfoButton",
                           "_tournamentEndedText": path + "/Ended",
                           "_continueButton": path + "/ContinueButton",
                           "_goBackButton": path + "/GoBackButton",
                           "_loading": path + "/Loading"}}], [
        node("Header", [rect((0, -150), (720, 220), (0.5, 1))], [
            label("Title", "HAIR TOURNAMENT", (0, 60), (440, 70), 46, "#FFFFFFFF"),
            label("Week", "WEEK 1", (-150, -20), (280, 56), 34, "#FFD93BFF"),
            label("TimeLeft", "", (150, -20), (280, 56), 34, "#FFFFFFFF"),
        ]),
        anchored(button("BackButton", "leaderboard_back_button", "<", (70, -70), (90, 90), auto=False), (0, 1)),
        anchored(button("InfoButton", "leaderboard_info_button", "i", (-70, -70), (90, 90), auto=False), (1, 1)),
        node("List", [rect((0, -20), (660, 880)), {"type": "ScrollRect", "fields": {"vertical": True, "horizontal": False}},
                      {"type": "ListView", "fields": {"spacing": 0}}], [
            node("Viewport", [rect(full=True), {"type": "RectMask2D"}], [node("Content", [rect((0, 0), (660, 0), (0.5, 1))])]),
        ]),
        full_cell(path + "/CellTemplate", "CellTemplate", active=False),
        full_cell(path + "/PlayerCell", "PlayerCell", pos=(0, -530), active=False),
        label("Loading", "LOADING...", (0, 0), (400, 80), 44, "#FFFFFFFF", active=False),
        label("Ended", "TOURNAMENT ENDED", (0, -170), (600, 60), 42, "#FFD93BFF", anchor=(0.5, 1), active=False),
        button("ContinueButton", "leaderboard_continue_button", "CONTINUE", (0, -600), (360, 100), auto=False,
               active=False),
        button("GoBackButton", "leaderboard_go_back_button", "BACK", (0, -600), (300, 100), auto=False, active=False),
    ], active=False)


def anchored(n, anchor):
    """The node with its rect anchored to a corner or edge of its parent."""
    r = next(c for c in n["components"] if c["type"] == "RectTransform")["fields"]
    r["anchorMin"] = r["anchorMax"] = list(anchor)
    return n


def small_label(n, font):
    """The button with a smaller caption."""
    n["children"][0]["components"][1]["fields"]["fontSize"] = font
    return n


def box(name, size, colour="#262C57FF"):
    return img(name, (0, 0), size, colour)


def tier_info():
    path = LBP + "TierInfo"
    cell = node("TierCell", [rect((0, 0), (560, 110)), {"type": "Image", "fields": {"color": "#FFFFFF26"}},
                             {"type": "LeaderboardInfoTierCell", "fields": {
                                 "tierRankRext": path + "/Box/TierCell/Ranks",
                                 "tierNameText": path + "/Box/TierCell/Name",
                                 "tierRewardText": path + "/Box/TierCell/Reward",
                                 "tierImage": path + "/Box/TierCell/Emblem"}}], [
        img("Emblem", (-230, 0), (70, 70), "#FFFFFFFF", sprite=TIER_EMBLEMS[0]),
        label("Name", "", (-70, 0), (220, 60), 36, "#FFFFFFFF"),
        label("Ranks", "", (100, 0), (140, 60), 32, "#D8DCF0FF"),
        label("Reward", "", (215, 0), (110, 60), 34, "#5CE1FFFF")], active=False)
    panel = node("TierInfo", [rect(full=True), {"type": "Image", "fields": {"color": "#000000B3"}},
                              {"type": "LeaderboardTierInfoPopupPanel", "fields": {
                                  "EventName": "leaderboard_tier_info_popup", "IsAutoEventActive": True,
                                  "_gridParent": path + "/Box/Grid", "_tierCellPrefab": path + "/Box/TierCell",
                                  "_closeButton": path + "/Box/CloseButton", "_tierSprites": TIER_EMBLEMS}}], [
        box("Box", (620, 760)),
    ], active=False)
    panel["children"][0]["children"] = [
        label("Title", "TIERS AND REWARDS", (0, 330), (560, 70), 44, "#FFFFFFFF"),
        label("Hint", "The best players of the week win diamonds", (0, 270), (600, 80), 24, "#D8DCF0FF"),
        node("Grid", [rect((0, -20), (560, 470)), {"type": "VerticalLayoutGroup", "fields": {"spacing": 10}}]),
        cell,
        button("CloseButton", "leaderboard_tier_info_close_button", "OK", (0, -310), (260, 96), auto=False),
    ]
    return panel


def name_change():
    path = LBP + "NameChange/Box/"
    panel = node("NameChange", [rect(full=True), {"type": "Image", "fields": {"color": "#000000B3"}},
                                {"type": "LeaderboardNameChangePopupPanel", "fields": {
                                    "EventName": "leaderboard_name_change_popup", "IsAutoEventActive": True,
                                    "_inputfield": path + "Input", "_rejectedImage": path + "Rejected",
                                    "_acceptedImage": path + "Accepted", "_enterButton": path + "EnterButton",
                                    "_retryButton": path + "RetryButton", "_doneButton": path + "DoneButton",
                                    "_exitButton": path + "ExitButton",
                                    "_createDiamondButton": path + "DiamondButton",
                                    "_inputfieldButton": path + "EditButton",
                                    "_invalidNameText": path + "Invalid",
                                    "_diamondButtonCG": path + "DiamondButton"}}], [box("Box", (620, 620))],
                  active=False)
    panel["children"][0]["children"] = [
        label("Title", "ENTER YOUR NAME", (0, 240), (560, 70), 44, "#FFFFFFFF"),
        node("Input", [rect((-60, 110), (400, 90)), {"type": "Image", "fields": {"color": "#FFFFFFFF"}},
                       {"type": "InputField", "fields": {"characterLimit": 16}}],
             [label("Placeholder", "Your name", (0, 0), (380, 80), 36, "#6B7088FF"),
              label("Text", "", (0, 0), (380, 80), 40, DARK)]),
        button("EditButton", "name_edit_field_button", "EDIT", (220, 110), (130, 90), auto=False),
        img("Rejected", (0, 20), (60, 60), "#E8434BFF", active=False),
        img("Accepted", (0, 20), (60, 60), "#3CCB6BFF", active=False),
        label("Invalid", "Invalid name", (0, -40), (500, 56), 32, "#FF7A80FF", active=False),
        label("Agree", "By submitting my name I agree that it is shown on the leaderboard", (0, -100), (560, 60), 24,
              "#D8DCF0FF"),
        button("EnterButton", "name_enter_button", "CREATE", (0, -200), (320, 100), auto=False),
        button("RetryButton", "name_retry_button", "RETRY", (0, -200), (320, 100), auto=False, active=False),
        button("DoneButton", "name_done_button", "DONE", (0, -200), (320, 100), auto=False, active=False),
        button("DiamondButton", "name_diamond_button", "500", (0, -200), (320, 100), auto=False, active=False),
        button("ExitButton", "name_exit_button", "X", (265, 265), (80, 80), auto=False),
    ]
    return panel


def no_connection():
    path = LBP + "NoConnection/"
    return node("NoConnection", [rect(full=True),
                                 {"type": "LeaderboardNoInternetConnectionPopupPanel", "fields": {
                                     "EventName": "leaderboard_no_connection", "_panel": path + "Bar"}}], [
        # It slides up 120 between the menu's two columns of buttons, from over the swipe hand's loop to
        # under the level bar, so it covers none of the menu's buttons and texts, and it lets every tap
        # through to what lies under it.
        see_through(img("Bar", (0, -445), (350, 100), "#E8434BFF", anchor=(0.5, 1), children=[
            label("Text", "NO INTERNET CONNECTION", (0, 0), (330, 86), 26, "#FFFFFFFF")]))], active=False)


def see_through(n):
    """Drawn, but never taking a tap."""
    for c in n["components"]:
        if c["type"] in ("Image", "Text"):
            c["fields"]["raycastTarget"] = False
    for child in n.get("children") or []:
        see_through(child)
    return n


def end_of_week():
    path = LBP + "EndOfWeek/Box/"
    panel = node("EndOfWeek", [rect(full=True), {"type": "Image", "fields": {"color": "#000000CC"}},
                               {"type": "LeaderboardEndPopupPanel", "fields": {
                                   "EventName": "leaderboard_reward_screen", "IsAutoEventActive": True,
                                   "_leaderboardNameText": path + "Tournament", "_weekNameText": path + "Week",
                                   "_rankFrameImage": path + "Frame", "_resultDescriptionText": path + "Result",
                                   "_rankIconImage": path + "Frame/Icon", "_rankText": path + "Rank",
                                   "_descriptionText": path + "Description", "_diamondIcon": path + "DiamondIcon",
                                   "_diamondCountText": path + "Diamonds", "_collectButton": path + "CollectButton",
                                   "_rankFrameGradients": TIER_FRAMES, "_rankIconImages": TIER_EMBLEMS}}],
                  [box("Box", (620, 900))], active=False)
    panel["children"][0]["children"] = [
        label("Tournament", "HAIR TOURNAMENT", (0, 380), (560, 70), 44, "#FFFFFFFF"),
        label("Week", "WEEK 1", (0, 315), (400, 56), 34, "#FFD93BFF"),
        label("Result", "", (0, 240), (560, 70), 46, "#FFFFFFFF"),
        img("Frame", (0, 70), (240, 240), TIER_FRAMES[0],
            children=[img("Icon", (0, 0), (170, 170), "#FFFFFFFF", sprite=TIER_EMBLEMS[0])]),
        label("Rank", "", (0, -100), (560, 70), 44, "#FFFFFFFF"),
        label("Description", "", (0, -170), (560, 60), 34, "#D8DCF0FF"),
        diamond_icon("DiamondIcon", (-70, -250), (64, 64)),
        label("Diamonds", "0", (40, -250), (180, 70), 46, "#5CE1FFFF"),
        button("CollectButton", "leaderboard_collect_button", "COLLECT", (0, -370), (340, 110), auto=False),
    ]
    return panel


def collect_reward():
    path = LBP + "CollectReward/Box/"
    panel = node("CollectReward", [rect(full=True), {"type": "Image", "fields": {"color": "#000000CC"}},
                                   {"type": "LeaderboardCollectRewardPopupPanel", "fields": {
                                       "EventName": "leaderboard_collect_reward_popup",
                                       "_rankFrameImage": path + "Frame", "_diamondCountText": path + "Diamonds",
                                       "_hairCountText": path + "Hair", "_collectButton": path + "CollectButton",
                                       "_diamondIcon": path + "DiamondIcon", "_rankFrameGradients": TIER_FRAMES}}],
                  [box("Box", (620, 720))], active=False)
    panel["children"][0]["children"] = [
        label("Title", "LEVEL COMPLETED", (0, 290), (560, 70), 46, "#FFFFFFFF"),
        img("Frame", (0, 110), (220, 220), TIER_FRAMES[0],
            children=[img("Trophy", (0, 0), (150, 150), "#FFFFFFFF", sprite="trophy_star")]),
        diamond_icon("DiamondIcon", (-200, -80), (64, 64)),
        label("Diamonds", "0", (-90, -80), (160, 70), 44, "#5CE1FFFF"),
        img("HairIcon", (60, -80), (60, 60), "#FF8A1EFF"),
        label("Hair", "0", (170, -80), (160, 70), 44, "#FF8A1EFF"),
        label("Hint", "Collect your weekly reward", (0, -170), (560, 56), 30, "#D8DCF0FF"),
        button("CollectButton", "leaderboard_collect_reward_button", "COLLECT", (0, -270), (340, 110), auto=False),
    ]
    return panel


CANVAS = [node("Leaderboard", [rect(full=True), {"type": "LeaderboardPanelController", "fields": {
    "_panels": [LBP + "ListPanel", LBP + "TierInfo", LBP + "NameChange", LBP + "PopupList", LBP + "EndOfWeek",
                LBP + "CollectReward", LBP + "NoConnection"]}}], [
    list_panel("ListPanel", "LeaderboardPanel", "leaderboard_panel"),
    list_panel("PopupList", "LeaderboardPopupPanel", "leaderboard_popup_panel"),
    end_of_week(),
    collect_reward(),
    tier_info(),
    name_change(),
    no_connection(),
])]


def menu_entry(main=MAIN):
    """The main menu's leaderboard button with the week's countdown along its foot."""
    path = main + "RightPanel/LeaderboardEntry"
    return button("LeaderboardEntry", "leaderboard_button", "TOP", (0, 0), (120, 120),
                  extra=[{"type": "LeaderboardMenuView", "fields": {
                      "_button": path, "_timerText": path + "/Timer", "_loadingObject": path + "/Loading"}}],
                  children=[label("Timer", "", (0, -42), (116, 32), 22, "#FFFFFFFF"),
                            label("Loading", "...", (0, 0), (100, 60), 40, "#FFFFFFFF", active=False)],
                  active=False)


# The mini leaderboard's column of rows sits right of the player's own character.
MINI_X = 118
CHARACTER = {"pos": (-238, 30), "size": (200, 340)}  # the picture's aspect is the stage camera's target's


def leaderboard_character(path):
    """The player's dressed character: a picture of the character stage's render target."""
    return node("Character", [rect(CHARACTER["pos"], CHARACTER["size"]),
                              {"type": "RawImage", "fields": {"texture": "LeaderboardCharacter",
                                                              "raycastTarget": False}},
                              {"type": "LeaderboardCharacterUpdater", "fields": {
                                  "_stageTemplate": "LeaderboardCharacterStage"}}])


def mini_leaderboard(lb):
    """The win screen's column of opponent rows (`lb`: the leaderboard win panel's path), with the
    player's own character beside it."""
    path = lb + "MiniLeaderboard"
    cells = [full_cell(path + "/Row%d" % i, "Row%d" % i, size=(440, 66), pos=(MINI_X, 150 - 72 * i), active=False,
                       compact=True)
             for i in range(5)]
    return node("MiniLeaderboard", [rect((0, 200), (700, 420)),
                                    {"type": "GameEndLeaderboardPopup", "fields": {
                                        "_cells": [path + "/Row%d" % i for i in range(5)],
                                        "_loadingObject": path + "/Loading",
                                        "_noConnectionObject": path + "/NoConnection",
                                        "_retryConnectionButton": path + "/NoConnection/RetryButton",
                                        "_openLeaderboardPopupButton": path + "/OpenButton",
                                        "_leaderboardPanelController": LBP[:-1]}}],
                [leaderboard_character(path)] + cells + [
                    label("Loading", "LOADING...", (MINI_X, 40), (400, 70), 40, "#FFFFFFFF", active=False),
                    node("NoConnection", [rect((MINI_X, 40), (440, 200))], [
                        label("Text", "NO CONNECTION", (0, 40), (440, 70), 40, "#FFFFFFFF"),
                        button("RetryButton", "mini_leaderboard_retry_button", "RETRY", (0, -50), (240, 80),
                               auto=False)], active=False),
                    small_label(button("OpenButton", "mini_leaderboard", "SEE ALL", (MINI_X + 130, -196), (180, 48),
                                       auto=False), 26)])

# The menu's leaderboard button: dark enough for its white label on any sky.
PALETTE = [("LeaderboardEntry", "#1F6FB2FF")]
