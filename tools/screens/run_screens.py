"""The run screens around a run: the chest room and its HUD keys, the gift box and the prize showroom,
start longer and save your hair, the in-run restart, the information pages and the settings popup."""
from screenlib import P, MAIN, rect, node, text, button, ad_mark
import screenlib

POPUP_ROOT = screenlib.POPUPS

ROOM = P + "ChestRoom/"


def img(name, pos, size, anchor=(0.5, 0.5), children=None, active=True, colour=None):
    fields = {"color": colour} if colour else {}
    return node(name, [rect(pos, size, anchor), {"type": "Image", "fields": fields}], children, active)


# ---- Chest room -------------------------------------------------------------------------------------
def chest(i):
    path = ROOM + "Chests/Chest%d/" % i
    x, y = (i % 3 - 1) * 215, 170 - (i // 3) * 160
    return node("Chest%d" % i, [rect((x, y), (190, 150)), {"type": "Image", "fields": {"color": "#00000000"}},
                                {"type": "ZorvikButton", "fields": {"EventName": "chest_button",
                                                                    "IsAutoEventActive": False}},
                                {"type": "ChestButton", "fields": {
                                    "_chestGo": path + "Box", "_chestImage": path + "Box/Picture",
                                    "_diamondAreaGo": path + "Diamonds",
                                    "_diamondCountText": path + "Diamonds/Amount"}}], [
        node("Box", [rect((0, 0), (170, 140))], [
            img("Picture", (0, 0), (170, 140), colour="#C98B2BFF", children=[
                img("Lid", (0, 42), (170, 28), colour="#8A5A14FF"),
                img("Lock", (0, 10), (36, 40), colour="#FFD93BFF")])]),
        node("Diamonds", [rect((0, 0), (170, 140))], [
            img("DiamondIcon", (0, 25), (60, 60)),
            text("Amount", "0", (0, -40), (170, 50), 40)], active=False)])


chest_room = node("ChestRoom", [
    rect(full=True), {"type": "Image", "fields": {"color": "#2A1846F2"}},
    {"type": "ChestPanel", "fields": {
        "EventName": "chest_panel", "IsAutoEventActive": True,
        "_keyBase": ROOM + "KeyBox/Keys",
        "_coinAnimationPrefab": P + "RewardFlight/Templates/CoinBurst",
        "_coinAnimationTarget": ROOM + "Money",
        "_prizeEndGO": ROOM + "Prize/NoPrize",
        "_chestRewardedABContentGO": ROOM + "Offer",
        "_chestButtons": [ROOM + "Chests/Chest%d" % i for i in range(9)],
        "_openAllButton": ROOM + "Offer/OpenAllButton",
        "_moreKeysButton": ROOM + "Offer/MoreKeysButton",
        "_continueButton": ROOM + "ContinueButton",
        "_moneyText": ROOM + "Money/Amount",
        "_tapChest": ROOM + "TapChest",
        "_bestPrize": ROOM + "Prize/Picture",
        "_keyBoxImage": ROOM + "KeyBox"}}], [
    text("Title", "OPEN THE CHESTS", (0, 560), (640, 90), 56),
    img("Money", (-130, -150), (220, 64), (1, 1), colour="#1B1F3BE6", children=[
        img("DiamondIcon", (-75, 0), (44, 44)),
        text("Amount", "0", (30, 0), (130, 56), 38)]),
    img("Prize", (0, 335), (300, 160), colour="#FFFFFF26", children=[
        text("Caption", "BEST PRIZE", (0, 56), (280, 40), 30),
        img("Picture", (0, -18), (110, 100), colour="#FF5FA2FF"),
        text("NoPrize", "100 DIAMONDS", (0, -18), (280, 56), 36, active=False)]),
    node("Chests", [rect((0, 0), (680, 560))], [chest(i) for i in range(9)]),
    # Under the chests, everything above the ad banner's place (its top 429 under the middle).
    text("TapChest", "TAP A CHEST", (0, -262), (560, 44), 36),
    img("KeyBox", (0, -360), (330, 90), colour="#1B1F3BCC", children=[
        node("Keys", [rect((0, 0), (320, 90))], [img("Key%d" % i, ((i - 1) * 100, 0), (70, 70), colour="#FFD93BFF")
                                                 for i in range(3)])]),
    # The offer pulses to 1.05 times its size; CONTINUE comes in under it a while later.
    node("Offer", [rect((0, -285), (640, 96))], [
        button("OpenAllButton", "chest_open_all_button", "OPEN ALL", (0, 0), (440, 96), auto=False),
        button("MoreKeysButton", "chest_3_more_keys_button", "+3 KEYS", (0, 0), (440, 96), auto=False,
               active=False)], active=False),
    button("ContinueButton", "chest_continue_button", "CONTINUE", (0, -385), (340, 76), auto=False,
           active=False),
], active=False)

KEYS = P + "ChestKeys/"
chest_keys = node("ChestKeys", [rect((0, -245), (260, 90), (0.5, 1)), {"type": "CanvasGroup", "fields": {"alpha": 0}},
                                {"type": "ChestKeyUI", "fields": {"backGround": KEYS + "Back",
                                                                  "allKeys": KEYS + "Slots"}}], [
    img("Back", (0, 0), (260, 90), colour="#1B1F3BCC"),
    node("Slots", [rect((0, 0), (240, 80))], [
        img("Slot%d" % i, ((i - 1) * 80, 0), (64, 64), colour="#FFFFFF40",
            children=[img("KeyFill", (0, 0), (56, 56), colour="#FFD93BFF", active=False)]) for i in range(3)])])

CANVAS = [
    node("ChestPanelController", [{"type": "ChestPanelController", "fields": {"_panels": [P + "ChestRoom"]}}]),
    chest_keys,
    chest_room,
]

# ---- Gift box on the win screen, gift-box popup, prize showroom ---------------------------------------
def gift_box(name, path, show_on_enable, pos, size=(220, 200)):
    # The percent's pill fits under the box's picture, inside the box.
    percent_h = min(48, round(size[1] * 0.25))
    percent_y = -(size[1] / 2 - percent_h / 2 - 2)
    return node(name, [rect(pos, size), {"type": "GiftBoxView", "fields": {
        "_view": path + "Box", "_backgroundImage": path + "Box/Background", "_shadowImage": path + "Box/Shadow",
        "_giftBoxImage": path + "Box/Gift", "_progressText": path + "Box/Percent",
        "_showOnEnable": show_on_enable}}], [
        node("Box", [rect((0, 0), size)], [
            img("Background", (0, 0), size, colour="#FFFFFF26"),
            img("Shadow", (0, -size[1] * 0.38), (size[0] * 0.7, 24), colour="#00000066"),
            node("Gift", [rect((0, 10), (size[0] * 0.6, size[1] * 0.6)),
                          {"type": "Image", "fields": {"color": "#FF5FA2FF"}}]),
            # The percent on a dark pill at the box's foot: the win screen behind it changes colour.
            img("PercentBack", (0, percent_y), (size[0] * 0.62, percent_h), colour="#1B1F3BD9"),
            text("Percent", "0%", (0, percent_y), (size[0] * 0.6, percent_h), percent_h - 8)], active=False)])


# The win screen keeps its box between the title and the meter's scale, clear of the slots.
WIN_PANEL = [gift_box("GiftBox", P + "GameEnd/WinPanel/GiftBox/", True, (0, 395), (180, 130))]
# The leaderboard win screen keeps its box at the right, beside its CLAIM and beside the meter's needle;
# the bonus one between title and GET.
LB_WIN_PANEL = [gift_box("GiftBox", P + "GameEnd/LeaderboardWinPanel/GiftBox/", True, (292, -245), (112, 100))]
BONUS_WIN_PANEL = [gift_box("GiftBox", P + "GameEnd/BonusWinPanel/GiftBox/", True, (0, 90))]

GIFT_POPUP = POPUP_ROOT + "GiftBoxViewPopupPanel/"
gift_popup = node("GiftBoxViewPopupPanel", [
    rect((0, 0), (560, 640)), {"type": "Image", "fields": {"color": "#2A1846F2"}},
    {"type": "GiftBoxViewPopupPanel", "fields": {"EventName": "gift_box_popup", "IsAutoEventActive": True,
                                                 "_giftBoxView": GIFT_POPUP + "GiftBox"}}], [
    text("Title", "GIFT BOX!", (0, 240), (520, 90), 56),
    gift_box("GiftBox", GIFT_POPUP + "GiftBox/", False, (0, -30), (360, 330))], active=False)

ROOM_POPUP = POPUP_ROOT + "CharacterShowroomPopupPanel/"
showroom = node("CharacterShowroomPopupPanel", [
    rect((0, 0), (640, 980)), {"type": "Image", "fields": {"color": "#1E2A5AF2"}},
    {"type": "CharacterShowroomPopupPanel", "fields": {
        "EventName": "character_showroom_popup", "IsAutoEventActive": True,
        "_stageTemplate": "ShowroomStage",
        "_loseButton": ROOM_POPUP + "LoseButton", "_claimButton": ROOM_POPUP + "ClaimButton",
        "_claimPrizeButton": ROOM_POPUP + "ClaimPrizeButton",
        "_itemOnLaneTakedText": ROOM_POPUP + "LaneLabel",
        "_previewName": ROOM_POPUP + "Stage/Name"}}], [
    text("Title", "NEW ITEM!", (0, 410), (600, 100), 64),
    text("LaneLabel", "FOUND ON THE TRACK", (0, 330), (600, 60), 36, active=False),
    node("Stage", [rect((0, 60), (560, 460))], [
        img("Back", (0, 0), (560, 460), colour="#2C3C78FF"),
        # The showroom stage's camera draws the turning character or stand into this picture.
        node("Preview", [rect((0, 0), (560, 460)), {"type": "RawImage", "fields": {"texture": "Showroom"}}]),
        text("Name", "", (0, -205), (540, 50), 34)]),
    button("ClaimButton", "progress_gift_claim_button", "CLAIM", (0, -270), (440, 130), auto=False,
           children=[ad_mark((-160, 0), 64)]),
    button("ClaimPrizeButton", "claim_prize_button", "CLAIM PRIZE", (0, -270), (440, 130), auto=False,
           active=False),
    button("LoseButton", "progress_gift_lose_button", "NO THANKS", (0, -410), (320, 90), auto=False,
           active=False),
], active=False)

POPUPS = [("GiftBoxViewPopupPanel", gift_popup), ("CharacterShowroomPopupPanel", showroom)]

PALETTE = [("ChestRoom", "#2A1846F2"), ("OpenAll", "#FF9F1CFF"), ("MoreKeys", "#FF9F1CFF"),
           ("Lose", "#8E8EA8FF")]

# ---- Settings ------------------------------------------------------------------------------------------
SET = POPUP_ROOT + "SettingsPopupPanel/"


# A switch that is on is a green dark enough for its white state word.
SWITCH_ON = "#1E8E4AFF"


def switch(name, label, y):
    return node(name + "Row", [rect((0, y), (560, 120))], [
        text("Caption", label, (-110, 0), (300, 80), 44),
        node(name + "Switch", [rect((150, 0), (200, 96)), {"type": "Image", "fields": {"color": SWITCH_ON}},
                               {"type": "ZorvikButton", "fields": {"EventName": name.lower() + "_button",
                                                                   "IsAutoEventActive": False}}],
             [text("State", "ON", (0, 0), (200, 90), 44)])])


# Its foot (and CLOSE) above the ad banner, whose top is 429 under the middle of a 720 x 1280 screen.
settings = node("SettingsPopupPanel", [
    rect((0, 20), (620, 880)), {"type": "Image", "fields": {"color": "#1E2A5AF2"}},
    {"type": "SettingsPopupPanel", "fields": {
        "EventName": "settings_popup", "IsAutoEventActive": True,
        "_onButtonColor": SWITCH_ON, "_offButtonColor": "#6E6E88FF",
        "_soundButtonObject": SET + "SoundRow/SoundSwitch", "_soundText": SET + "SoundRow/SoundSwitch/State",
        "_musicButtonObject": SET + "MusicRow/MusicSwitch", "_musicText": SET + "MusicRow/MusicSwitch/State",
        "_vibrateButtonObject": SET + "VibrationRow/VibrationSwitch",
        "_vibrationText": SET + "VibrationRow/VibrationSwitch/State",
        "_exitButton": SET + "ExitButton", "_privacySettingsButton": SET + "PrivacyButton",
        "_rateButton": SET + "RateButton"}}], [
    text("Title", "SETTINGS", (0, 380), (560, 100), 64),
    switch("Sound", "SOUND", 250),
    switch("Music", "MUSIC", 130),
    switch("Vibration", "VIBRATION", 10),
    # The language drop-down: the active language, a tap lists the others.
    node("LanguageRow", [rect((0, -120), (560, 110))], [
        text("Caption", "LANGUAGE", (-140, 0), (260, 80), 40),
        node("LanguageDropdown", [rect((130, 0), (280, 90)), {"type": "Image", "fields": {"color": "#F2F2F7FF"}},
                                  {"type": "Dropdown"}, {"type": "LanguageSelector"}],
             [node("Label", [rect((0, 0), (260, 80)), {"type": "Text", "fields": {
                 "text": "", "fontSize": 38, "color": "#1B1F3BFF"}}])])]),
    button("PrivacyButton", "privacy_settings_button", "PRIVACY", (-140, -245), (260, 100)),
    button("RateButton", "rate_us_button", "RATE US", (140, -245), (260, 100), auto=False),
    button("ExitButton", "settings_exit_button", "CLOSE", (0, -370), (300, 90)),
], active=False)

POPUPS.append(("SettingsPopupPanel", settings))
PALETTE += [("Privacy", "#1F6FB2FF"), ("RateButton", "#B8520BFF"), ("Exit", "#B3202FFF")]

# ---- Start longer, save your hair and the restart on the main panel -----------------------------------
HOLD = MAIN + "StartLongerHolder/"
SL = HOLD + "StartLongerButton/"
# A tile at the foot of the menu's right column, above the fever button: clear of the runner waiting at
# the start line (the right column ends above it, tools/make_screens.py).
start_longer = node("StartLongerHolder", [rect((-80, -625), (130, 140), (1, 1))], [
    node("StartLongerButton", [rect((0, 0), (124, 140)), {"type": "Image", "fields": {"color": "#B04AE0FF"}},
                               {"type": "CanvasGroup", "fields": {"alpha": 1}},
                               {"type": "ZorvikButton", "fields": {"EventName": "start_longer_hair_button",
                                                                   "IsAutoEventActive": False}},
                               {"type": "StartLongerButton", "fields": {
                                   "_defaultObject": SL + "Default", "_corvaneObject": SL + "Corvane",
                                   "_priceText": SL + "Price/Amount", "_freeText": SL + "Free",
                                   "_adIcon": SL + "AdIcon", "_corvaneAdIcon": SL + "Corvane/AdIcon",
                                   "_startLongerCountText": SL + "Count/Amount"}}], [
        node("Default", [rect((0, 0), (124, 140))], [text("Label", "LONGER HAIR", (0, 26), (116, 80), 26)]),
        node("Corvane", [rect((0, 0), (124, 140))], [
            text("Label", "LONGER HAIR", (0, 26), (116, 80), 26),
            ad_mark((-36, -42), 36)],
             active=False),
        img("Price", (0, -42), (116, 40), colour="#00000055", children=[
            img("DiamondIcon", (-38, 0), (30, 30)),
            text("Amount", "400", (14, 0), (80, 40), 26)], active=False),
        # Paid with an ad: the ad mark, then FREE beside it.
        text("Free", "FREE", (22, -42), (72, 40), 26, active=False),
        ad_mark((-36, -42), 36),
        img("Count", (54, 62), (44, 44), colour="#FF3B5CFF", children=[text("Amount", "0", (0, 0), (44, 44), 26)],
            active=False)]),
], active=False)

SAVE = MAIN + "SaveYourHair/"
save_your_hair = node("SaveYourHair", [rect((-140, 60), (240, 300), (1, 0.5)), {"type": "SaveYourHairView", "fields": {
    "_view": SAVE + "Offer", "_barImage": SAVE + "Offer/Bar/Fill",
    "_saveYourHairButton": SAVE + "Offer/SaveButton", "_saveYourHairDescText": SAVE + "Offer/Desc",
    "_saveYourHairCountText": SAVE + "Offer/SaveButton/Count/Amount", "_adIcon": SAVE + "Offer/SaveButton/AdIcon"}}], [
    node("Offer", [rect((0, 0), (240, 300))], [
        img("Back", (0, 0), (240, 300), colour="#1B1F3BCC"),
        text("Desc", "SAVE YOUR HAIR", (0, 115), (240, 60), 30),
        node("SaveButton", [rect((0, 10), (200, 130)), {"type": "Image", "fields": {"color": "#FF5FA2FF"}},
                            {"type": "CanvasGroup", "fields": {"alpha": 1}},
                            {"type": "ZorvikButton", "fields": {"EventName": "rw_save_your_hair",
                                                                "IsAutoEventActive": False}}], [
            text("Label", "SAVE", (0, 10), (190, 60), 40),
            ad_mark((0, -38), 40),
            img("Count", (85, 55), (50, 50), colour="#FF3B5CFF", children=[text("Amount", "0", (0, 0), (50, 50), 28)],
                active=False)]),
        img("Bar", (0, -100), (220, 28), colour="#1B1F3BCC", children=[
            node("Fill", [rect((0, 0), (212, 20)), {"type": "Image", "fields": {"color": "#FFD93BFF"}}])]),
    ], active=False)])

RST = MAIN + "Restart/"


def restart_row(name, label, event, price=False):
    kids = [text("Label", label, (0, 8 if price else 0), (150, 44 if price else 70), 26 if price else 28)]
    if price:
        kids.append(text("Price", "500", (0, -20), (150, 30), 24))
    return node(name, [rect((0, 0), (150, 76))], [
        node("Button", [rect((0, 0), (150, 76)), {"type": "Image", "fields": {"color": "#1565C0FF"}},
                        {"type": "CanvasGroup", "fields": {"alpha": 1}},
                        {"type": "ZorvikButton", "fields": {"EventName": event, "IsAutoEventActive": False}}], kids)],
                active=False)


restart = node("Restart", [rect((95, -235), (150, 76), (0, 1)), {"type": "RestartButtonController", "fields": {
    "_freeRoot": RST + "Free", "_freeButton": RST + "Free/Button",
    "_diamondRoot": RST + "Diamond", "_diamondText": RST + "Diamond/Button/Price",
    "_diamondButton": RST + "Diamond/Button",
    "_rewardedRoot": RST + "Rewarded", "_rewardedButton": RST + "Rewarded/Button"}}], [
    restart_row("Free", "RESTART", "restart_free_button"),
    restart_row("Diamond", "RESTART", "restart_diamond_button", price=True),
    restart_row("Rewarded", "RESTART AD", "restart_rewarded_button")])

MAIN_PANEL = [start_longer, save_your_hair, restart]
MAIN_PANEL_FIELDS = {"_startLongerButtonParent": MAIN + "StartLongerHolder", "_saveYourHairView": MAIN + "SaveYourHair"}

# ---- Information pages and the locked-feature popup ------------------------------------------------
INFO = POPUP_ROOT + "InformationPopupPanel/"
PAGES = [
    ("InformationPanel", "information_panel", "HOW TO PLAY", "GROW YOUR HAIR",
     "Slide to steer. Pick up hair, dodge the saws and climb the ladder at the finish."),
    ("BoosterInformationPanel", "booster_information_panel", "BOOSTERS", "UPGRADE THEM",
     "Magnets pull hair in and x2 doubles it. Upgrade them to make them last longer."),
    ("MovingRoadsInformationPanel", "moving_roads_information_panel", "MOVING ROADS", "WATCH YOUR STEP",
     "Some roads slide from side to side. Wait for them, then run across."),
    ("LeaderboardInformationPanel", "leaderboard_information_panel", "LEADERBOARD", "BEAT THE WEEK",
     "Your hair at the finish counts for the weekly leaderboard. The best win diamonds."),
    ("DailyMissionInformationPanel", "daily_mission_information_panel", "DAILY MISSIONS", "NEW EVERY DAY",
     "Finish the day's missions to earn rewards."),
]
information = node("InformationPopupPanel", [
    rect((0, 0), (620, 820)), {"type": "Image", "fields": {"color": "#1E2A5AF2"}},
    {"type": "CanvasGroup", "fields": {"alpha": 1}},
    {"type": "InformationPopupPanel", "fields": {
        "EventName": "information_popup", "IsAutoEventActive": False,
        "closeButObject": INFO + "CloseButton", "titleText": INFO + "Title", "subtitleText": INFO + "Subtitle",
        "contentText": INFO + "Content", "panelCloseAnimationSpeed": 0.5,
        "_pageTypes": [p[0] for p in PAGES], "_pageEvents": [p[1] for p in PAGES],
        "_pageTitles": [p[2] for p in PAGES], "_pageSubtitles": [p[3] for p in PAGES],
        "_pageContents": [p[4] for p in PAGES],
        # Each page's clip; a page whose clip is not among the assets plays the placeholder clip.
        "_pageClips": ["Videos/" + p[1] for p in PAGES], "vp": INFO + "Clip"}}], [
    text("Title", "", (0, 320), (580, 90), 56),
    text("Subtitle", "", (0, 240), (580, 60), 38),
    node("Clip", [rect((0, 40), (500, 300)), {"type": "Image", "fields": {"color": "#FFFFFF26"}}, {"type": "VideoPlayer"}],
         [text("Label", "VIDEO", (0, 0), (300, 60), 36)]),
    text("Content", "", (0, -200), (560, 160), 30),
    node("CloseButton", [rect((0, -340), (300, 90)), {"type": "Image", "fields": {"color": SWITCH_ON}},
                         {"type": "Button"}], [text("Label", "OK", (0, 0), (300, 90), 44)], active=False),
], active=False)

LOCK = POPUP_ROOT + "LockedFeatureInfoPopupPanel/"
locked = node("LockedFeatureInfoPopupPanel", [
    rect((0, 0), (600, 760)), {"type": "Image", "fields": {"color": "#1E2A5AF2"}},
    {"type": "LockedFeatureInfoPopupPanel", "fields": {
        "EventName": "locked_feature_info_popup", "IsAutoEventActive": True,
        "_featureKeys": ["bonus_levels", "idle_story"],
        "_headerTexts": ["BONUS LEVELS", "STORY"],
        "_featureSprites": ["bonus_levels", "idle_story"],
        "_descriptionTexts": ["Bonus levels open at level {0}.", "The story opens at level {0}."],
        "_startLevelKeys": ["bonus_level_start_level", "idle_level_end_level"],
        "_defaultStartLevels": [2, 15],
        "_buttonTexts": ["PLAY LEVELS", "PLAY LEVELS"],
        "_exitButton": LOCK + "ExitButton", "_playLevelsButton": LOCK + "PlayButton",
        "_headerText": LOCK + "Header", "_descriptionText": LOCK + "Description",
        "_playLevelsButtonText": LOCK + "PlayButton/Label", "_featureImage": LOCK + "Picture"}}], [
    text("Header", "", (0, 290), (560, 90), 56),
    img("Picture", (0, 90), (260, 220), colour="#FF8A1EFF"),
    text("Description", "", (0, -90), (560, 110), 34),
    button("PlayButton", "locked_feature_play_levels_button", "PLAY LEVELS", (0, -220), (400, 100), auto=False),
    button("ExitButton", "locked_feature_exit_button", "CLOSE", (0, -320), (260, 80), auto=False),
], active=False)

POPUPS += [("InformationPopupPanel", information), ("LockedFeatureInfoPopupPanel", locked)]
PALETTE += [("PlayButton", "#1E8C4AFF")]


# ---- Texts of these screens are centred in their rectangles -------------------------------------------
def centre_texts(n):
    for c in n.get("components", []):
        if c["type"] == "Text":
            c.setdefault("fields", {}).setdefault("alignment", "MiddleCenter")
    for k in n.get("children", []):
        centre_texts(k)


for _n in CANVAS + MAIN_PANEL + WIN_PANEL + [p for _, p in POPUPS]:
    centre_texts(_n)

# ---- Gift bar on the main menu -------------------------------------------------------------------------
BAR = MAIN + "GiftBar/"


def dark(label):
    """A level number printed on its node: dark, as the nodes are light grey or pink."""
    label["components"][1]["fields"]["color"] = "#1B1F3BFF"
    return label


def gift_node():
    """The cycle's last node is the gift itself: a present (ribbons over the node's colour) numbered with
    the level at which it opens. The node's own level number stays hidden under it."""
    return img("Node4", (140, 0), (60, 60), children=[
        node("Level", [rect((0, 0), (60, 60)), {"type": "Text", "fields": {"text": ""}}], active=False),
        img("RibbonV", (0, 17), (12, 26), colour="#C2185BFF"),
        img("RibbonH", (0, 14), (60, 8), colour="#C2185BFF"),
        img("Bow", (0, 34), (30, 14), colour="#C2185BFF"),
        dark(text("Gift", "", (0, -14), (60, 30), 24))])


gift_bar = node("GiftBar", [rect((0, -215), (420, 110), (0.5, 1)), {"type": "GiftProgressController", "fields": {
    "nodes": [BAR + "Bar/Node%d" % i for i in range(5)],
    "nodeColours": ["#FFFFFF80", "#3CCB6BFF", "#FFFFFF60", "#FF5FA2FF", "#FFD93BFF", "#3CCB6BFF"],
    "giftText": BAR + "Bar/Node4/Gift", "bgImage": BAR + "Bar/Back", "_bar": BAR + "Bar"}}], [
    node("Bar", [rect((0, 0), (420, 110))], [
        img("Panel", (0, -8), (420, 96), colour="#1B1F3BB3"),
        img("Back", (0, 0), (280, 14), colour="#FFFFFF40"),
        *[img("Node%d" % i, (-140 + 70 * i, 0), (40, 40), children=[dark(text("Level", "", (0, 0), (40, 40), 22))])
          for i in range(4)],
        gift_node()])])
centre_texts(gift_bar)
MAIN_PANEL.append(gift_bar)
