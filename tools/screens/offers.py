"""Seasonal events, offers and bonus levels: the event screen with its unlock buttons and theme toggle,
the limited-time character offer, the just-for-you, special-offer and need-more-diamonds popups, the
bonus-level list with its row template, the menu entries of these features, and the sponsored
campaign's screens (kept off: the campaign's switch is constantly off)."""
from screenlib import MAIN, P, ad_mark, button, node, rect, text

POP = P + "Popups/"
EV = P + "Events/"
EVP = EV + "Panel/"
CARD = EVP + "Card/"
LEFT = MAIN + "LeftPanel/"
RIGHT = MAIN + "RightPanel/"

DARK = "#1B1F3BF2"
GREEN = "#1E8E4AFF"
PINK = "#C2185BFF"
GREY = "#5A5A78FF"
RED = "#B3202FFF"
ORANGE = "#B35C00FF"


def image(name, pos, size, colour, children=None, active=True, extra=None, anchor=(0.5, 0.5)):
    return node(name, [rect(pos, size, anchor), {"type": "Image", "fields": {"color": colour}}] + (extra or []),
                children, active)


def solid_button(name, event, label, pos, size, font, colour, active=True, children=None):
    return node(name, [rect(pos, size), {"type": "Image", "fields": {"color": colour}},
                       {"type": "CanvasGroup", "fields": {"alpha": 1}},
                       {"type": "ZorvikButton", "fields": {"EventName": event, "IsAutoEventActive": False}}],
                [text("Label", label, (0, 0), size, font)] + (children or []), active)


def ad_marked(b, mark_x, mark_size, label_x, label_w):
    """A button that starts a rewarded ad: the ad mark at its left end, its label moved over beside it."""
    height = b["components"][0]["fields"]["sizeDelta"][1]
    b["children"][0]["components"][0] = rect((label_x, 0), (label_w, height))
    b["children"].append(ad_mark((mark_x, 0), mark_size))
    return b


def countdown(name, path, pos, size, font):
    return node(name, [rect(pos, size), {"type": "Text", "fields": {"text": "", "fontSize": font}},
                       {"type": "RemainingTimeText", "fields": {"_text": path}}])


def offer_stage(name, pos=(0, 0)):
    """The popup's 3D corner: a copy of the shop's preview stage shown in the window the cards leave."""
    return node(name, [rect(pos, (10, 10)), {"type": "OfferStage", "fields": {"_stageTemplate": "ShopStage"}}])


# ---- Seasonal event screen ----------------------------------------------------------------------------
# The event's data (assets/Data/EventPanels.json, tools/make_themes.py) dresses the screen: the images here
# are white so its sprites show as drawn, and the texts take its colours, outlines and shadows.
WHITE = "#FFFFFFFF"


def outlined(name, value, pos, size, font, shadow=False, active=True):
    comps = [rect(pos, size), {"type": "Text", "fields": {"text": value, "fontSize": font}},
             {"type": "Outline", "fields": {"effectColor": "#000000FF", "effectDistance": [2, -2]}}]
    if shadow:
        comps.append({"type": "Shadow", "fields": {"effectColor": "#00000099", "effectDistance": [3, -4]}})
    return node(name, comps, active=active)


def event_button(name, event, label, pos, size, children):
    return node(name, [rect(pos, size), {"type": "Image", "fields": {"color": WHITE}},
                       {"type": "CanvasGroup", "fields": {"alpha": 1}},
                       {"type": "ZorvikButton", "fields": {"EventName": event, "IsAutoEventActive": False}}],
                [outlined("Label", label, (20, 8), (300, 70), 40, shadow=True)] + children, active=False)


event_panel = node("Events", [
    rect(full=True), {"type": "EventPanelController", "fields": {"_panels": [EV + "Panel"],
                                                                 "_eventPanelList": "Data/EventPanels"}}], [
    node("Panel", [
        rect(full=True), {"type": "Image", "fields": {"color": "#000000B3"}},
        {"type": "EventPanel", "fields": {
            "EventName": "event_panel", "IsAutoEventActive": True,
            "_background": CARD[:-1], "_descriptionText": CARD + "Info/Description",
            "_exitButton": CARD + "ExitButton", "_headerContainer": CARD + "Header",
            "_eventNameText": CARD + "Header/EventName", "_timerText": CARD + "Header/Countdown",
            "_unlockedText": CARD + "Unlocked", "_enableContainer": CARD + "Enable",
            "_enableText": CARD + "Enable/State", "_enableButton": CARD + "Enable/Toggle",
            "_enableButtonImage": CARD + "Enable/Toggle", "_toggleImage": CARD + "Enable/Toggle/Knob",
            "_themeInfoContainer": CARD + "Info", "_themeScrollRect": CARD + "Info",
            "_videoPlayer": CARD + "VideoFrame/Video", "_videoPanelFrame": CARD + "VideoFrame",
            "_rewardsImageContainer": CARD + "Info/Viewport/Content/Rewards",
            "_rewardsImage": CARD + "Info/Viewport/Content/Rewards",
            "_rewardsText": CARD + "Info/Viewport/Content/Rewards/Text",
            "_claimButton": CARD + "ClaimButton", "_claimButtonText": CARD + "ClaimButton/Label",
            "_diamondPriceText": CARD + "ClaimButton/Price",
            "_watchRewardedButton": CARD + "WatchButton", "_watchButtonText": CARD + "WatchButton/Label",
            "_rewardedCountText": CARD + "WatchButton/Count",
            "_watchRewardedWatchImage": CARD + "WatchButton/Icon"}}], [
        # Above the ad banner (211 high at the bottom of the screen), so its buttons stay clear of it.
        node("Card", [rect((0, 100), (660, 1040)), {"type": "Image", "fields": {"color": "#2A1240F2"}}], [
            # The unlocked look lifts the header by 70 and lowers the information by 75: both still fit.
            node("Header", [rect((0, 380), (480, 150)), {"type": "Image", "fields": {"color": WHITE}}], [
                outlined("EventName", "EVENT", (0, 30), (450, 80), 56),
                countdown("Countdown", CARD + "Header/Countdown", (0, -40), (400, 44), 30)]),
            node("ExitButton", [rect((285, 495), (80, 80)), {"type": "Image", "fields": {"color": WHITE}},
                                {"type": "CanvasGroup", "fields": {"alpha": 1}},
                                {"type": "ZorvikButton", "fields": {"EventName": "event_exit_button",
                                                                    "IsAutoEventActive": False}}],
                 [outlined("Label", "X", (0, 0), (80, 80), 44)]),
            image("VideoFrame", (0, 150), (504, 284), WHITE, children=[
                node("Video", [rect((0, 0), (480, 270)),
                               {"type": "Image", "fields": {"color": WHITE, "sprite": "Event/EventPreview"}},
                               {"type": "VideoPlayer"}])]),
            node("Info", [rect((0, -100), (600, 200)),
                          {"type": "ScrollRect", "fields": {"vertical": True, "horizontal": False}}], [
                node("Viewport", [rect(full=True), {"type": "RectMask2D"}], [
                    node("Content", [rect((0, 0), (600, 200))], [
                        node("Rewards", [rect((0, 0), (600, 120)), {"type": "Image", "fields": {"color": WHITE}}],
                             [text("Text", "", (0, 0), (540, 110), 28)])])]),
                outlined("Description", "", (0, -78), (580, 40), 28)]),
            text("Unlocked", "THEME UNLOCKED!", (0, -290), (560, 80), 48, active=False),
            node("Enable", [rect((0, -300), (600, 120))], [
                text("State", "DISABLED", (-150, 0), (260, 60), 36),
                node("Toggle", [rect((150, 0), (200, 80)), {"type": "Image", "fields": {"color": WHITE}},
                                {"type": "CanvasGroup", "fields": {"alpha": 1}},
                                {"type": "ZorvikButton", "fields": {"EventName": "event_theme_toggle",
                                                                    "IsAutoEventActive": False}}],
                     [image("Knob", (-57.7, 0), (70, 70), WHITE)])], active=False),
            event_button("WatchButton", "rw_event_theme", "WATCH AD", (0, -420), (420, 120), [
                ad_mark((-160, 8), 64, name="Icon"),
                text("Count", "0/3", (150, -38), (100, 36), 26)]),
            event_button("ClaimButton", "event_claim_button", "UNLOCK", (0, -420), (420, 120), [
                text("Price", "1500", (130, -38), (140, 36), 26)]),
        ]),
    ], active=False),
])

# ---- Menu entries -----------------------------------------------------------------------------------------
# Each entry is a holder the column's layout sizes, with the 120 x 120 button at its top: the holder
# carries the entry's view, so hiding the entry takes it out of the column.
def entry(name, path, view, colour, event, children):
    # The button fills its entry's box, so the menu's column lays the entries out one under another.
    btn = node("Button", [rect((0, 0), (120, 120)), {"type": "Image", "fields": {"color": colour}},
                          {"type": "CanvasGroup", "fields": {"alpha": 1}},
                          {"type": "ZorvikButton", "fields": {"EventName": event, "IsAutoEventActive": False}}],
               children)
    view["fields"]["_button"] = path + "/Button"
    return node(name, [rect((0, 0), (130, 120)), view], [btn], active=False)


EVENT_ENTRY = LEFT + "EventEntry"
event_entry = entry("EventEntry", EVENT_ENTRY, {"type": "HalloweenMenuView", "fields": {
    "_timerText": EVENT_ENTRY + "/Button/Countdown"}}, "#6A2A8CFF", "event_icon", [
    # Tall enough for the accents of the longer captions ("ETKİNLİK").
    text("Label", "EVENT", (0, 18), (120, 72), 28),
    countdown("Countdown", EVENT_ENTRY + "/Button/Countdown", (0, -30), (116, 34), 20)])

MUMMY_ENTRY = LEFT + "OfferEntry"
mummy_entry = entry("OfferEntry", MUMMY_ENTRY, {"type": "MummyOfferMenuView", "fields": {
    "_timerText": MUMMY_ENTRY + "/Button/Countdown"}}, "#B35C00FF", "limited_time_offer_button", [
    text("Label", "OFFER", (0, 14), (120, 50), 30),
    countdown("Countdown", MUMMY_ENTRY + "/Button/Countdown", (0, -30), (116, 34), 20)])

BONUS_ENTRY = RIGHT + "BonusEntry"
bonus_entry = entry("BonusEntry", BONUS_ENTRY, {"type": "BonusLevelMenuView", "fields": {
    "_openLockedFeatureInfoPanelButton": BONUS_ENTRY + "/Button/Locked",
    "_colorEffect": BONUS_ENTRY + "/Button/Shine", "_background": BONUS_ENTRY + "/Button",
    "_defaultColor": "#C2185BFF", "_lockedColor": "#4A4A66FF"}}, "#C2185BFF", "bonus_level_button", [
    text("Label", "BONUS", (0, 0), (120, 60), 30),
    node("Shine", [rect((40, 40), (28, 28)), {"type": "Image", "fields": {"color": "#FFD93BFF", "sprite": "star"}}]),
    node("Locked", [rect((0, 0), (120, 120)), {"type": "Image", "fields": {"color": "#00000000"}},
                    {"type": "CanvasGroup", "fields": {"alpha": 1}},
                    {"type": "ZorvikButton", "fields": {"EventName": "bonus_level_locked_button",
                                                        "IsAutoEventActive": False}}], active=False)])

# ---- Limited-time character offer -------------------------------------------------------------------------
# The offer popups: a header, the window of the 3D stage (OfferStage's camera draws into 0.42 .. 0.72 of the
# screen's height) and the footer with the buttons just under it, above the ad banner (211 high at the
# bottom of the screen), so NO THANKS is never under the banner.
FOOTER_Y = -232
MUMMY = POP + "MummyPopupPanel/"
mummy_popup = node("MummyPopupPanel", [
    rect((0, 0), (640, 1040)),
    {"type": "MummyPopupPanel", "fields": {
        "EventName": "limited_time_offer_panel", "IsAutoEventActive": True,
        "_backButton": MUMMY + "Footer/BackButton", "_watchButton": MUMMY + "Footer/WatchButton",
        "_watchButtonRWText": MUMMY + "Footer/WatchButton/Count", "_remainingTime": MUMMY + "Header/Countdown",
        "_offerStage": MUMMY + "Stage"}}], [
    image("Header", (0, 400), (640, 240), DARK, children=[
        text("Title", "LIMITED OFFER", (0, 50), (600, 80), 56),
        text("Subtitle", "THE MUMMY", (0, -15), (600, 50), 36),
        countdown("Countdown", MUMMY + "Header/Countdown", (0, -75), (400, 44), 30)]),
    offer_stage("Stage"),
    image("Footer", (0, FOOTER_Y), (640, 260), DARK, children=[
        ad_marked(solid_button("WatchButton", "rw_limited_time_offer", "WATCH AD", (0, 40), (440, 120), 44, PINK,
                               children=[text("Count", "0/3", (180, -42), (70, 32), 26)]), -170, 64, 20, 300),
        solid_button("BackButton", "limited_time_offer_back_button", "NO THANKS", (0, -75), (300, 70), 32, GREY)]),
], active=False)

# ---- Just for you -----------------------------------------------------------------------------------------
JFY = POP + "JustForYouPopUpPanel/"
jfy_popup = node("JustForYouPopUpPanel", [
    rect((0, 0), (640, 1040)),
    {"type": "JustForYouPopUpPanel", "fields": {
        "EventName": "just_for_you_popup", "IsAutoEventActive": True,
        "platform": JFY + "Preview/Platform", "accessoryParent": JFY + "Preview",
        "buttonLoading": JFY + "Footer/ClaimButton/Loading", "buttonText": JFY + "Footer/ClaimButton/Label",
        "giftImage": JFY + "Header/Gift", "_claimButton": JFY + "Footer/ClaimButton",
        "loseButton": JFY + "Footer/LoseButton", "continueButton": JFY + "Footer/ContinueButton",
        "shineIamge": JFY + "Header/Gift/Shine", "loadingIcon": JFY + "Footer/ClaimButton/Loading",
        "offerText": JFY + "Header/OfferText", "offerCharacterUpdater": JFY + "Preview",
        "_offerStage": JFY + "Stage"}}], [
    image("Header", (0, 400), (640, 240), DARK, children=[
        text("Title", "JUST FOR YOU", (0, 55), (600, 80), 56),
        text("OfferText", "", (0, -20), (600, 50), 32),
        image("Gift", (0, -80), (50, 50), "#FFD93BFF", children=[image("Shine", (0, 0), (30, 30), "#FFF3B0FF")])]),
    offer_stage("Stage"),
    # The preview's content: the updater dresses the stage's character and shows the offered item on it.
    node("Preview", [rect((0, 80), (460, 340)), {"type": "OfferItemViewer"},
                     {"type": "OfferCharacterUpdater", "fields": {"rotateAfterEquiped": False}}],
         [node("Platform", [rect((0, -150), (300, 30))], active=False)], active=False),
    image("Footer", (0, FOOTER_Y), (640, 260), DARK, children=[
        ad_marked(solid_button("ClaimButton", "rw_just_for_you_claim", "CLAIM", (0, 40), (440, 120), 44, PINK,
                               children=[text("Loading", "...", (0, 0), (120, 60), 40, active=False)]),
                  -170, 64, 35, 330),
        solid_button("LoseButton", "rw_offer_closed_button", "NO THANKS", (0, -75), (300, 70), 32, GREY),
        solid_button("ContinueButton", "just_for_you_continue", "CONTINUE", (0, 40), (440, 120), 44, GREEN,
                     active=False)]),
], active=False)

# ---- Special offer (dormant: nothing names its item) ------------------------------------------------------
SO = POP + "SpecialOfferPopUpPanel/"
special_popup = node("SpecialOfferPopUpPanel", [
    rect((0, 0), (640, 1040)),
    {"type": "SpecialOfferPopUpPanel", "fields": {
        "EventName": "special_offer_popup", "IsAutoEventActive": True,
        "platform": SO + "Preview/Platform", "accessoryParent": SO + "Preview",
        "_notOfferClaimButton": SO + "Footer/ClaimButton", "loseButton": SO + "Footer/LoseButton",
        "offerText": SO + "Header/OfferText", "offerCharacterUpdater": SO + "Preview"}}], [
    image("Header", (0, 400), (640, 240), DARK, children=[
        text("Title", "SPECIAL OFFER", (0, 40), (600, 80), 56),
        text("OfferText", "", (0, -40), (600, 50), 32)]),
    node("Preview", [rect((0, 80), (460, 340)), {"type": "OfferItemViewer", "fields": {
        "platform": SO + "Preview/Platform"}},
                     {"type": "OfferCharacterUpdater", "fields": {"rotateAfterEquiped": True}}],
         [node("Platform", [rect((0, -150), (300, 30))], active=False)], active=False),
    image("Footer", (0, FOOTER_Y), (640, 260), DARK, children=[
        ad_marked(solid_button("ClaimButton", "rw_special_offer_claim", "CLAIM", (0, 40), (440, 120), 44, PINK),
                  -170, 64, 35, 330),
        solid_button("LoseButton", "rw_offer_closed_button", "NO THANKS", (0, -75), (300, 70), 32, GREY)]),
], active=False)

# ---- Need more diamonds -------------------------------------------------------------------------------------
NMD = POP + "NeedMoreDiamondPopupPanel/"
diamonds_popup = node("NeedMoreDiamondPopupPanel", [
    rect((0, 0), (580, 560)), {"type": "Image", "fields": {"color": DARK}},
    {"type": "NeedMoreDiamondPopupPanel", "fields": {
        "EventName": "need_more_diamond_popup", "IsAutoEventActive": True,
        "_exitButton": NMD + "ExitButton", "_getFreeButton": NMD + "GetFreeButton",
        "_getFreeButtonText": NMD + "GetFreeButton/Label"}}], [
    text("Title", "YOU NEED MORE\nDIAMONDS", (0, 185), (540, 110), 40),
    node("DiamondIcon", [rect((0, 55), (120, 120)), {"type": "Image", "fields": {"sprite": "diamond",
                                                                                "color": "#5CE1FFFF"}}]),
    ad_marked(solid_button("GetFreeButton", "get_free_button", "GET FREE\n1000", (0, -90), (400, 130), 40, GREEN),
              -150, 60, 30, 300),
    solid_button("ExitButton", "need_more_diamond_exit_button", "CLOSE", (0, -210), (240, 70), 32, GREY),
], active=False)

# ---- Bonus levels -----------------------------------------------------------------------------------------
BL = POP + "BonusLevelPopupPanel/"
ROW = BL + "RowTemplate/"
row_template = node("RowTemplate", [
    rect((0, 0), (560, 180)), {"type": "Image", "fields": {"color": "#2B2B55FF"}},
    {"type": "BonusLevelRow", "fields": {
        "_levelImage": ROW + "Picture", "_levelSlogan": ROW + "Slogan", "_triesPanel": ROW + "Tries",
        "_levelCompleteCount": ROW + "Tries/Count", "_playButton": ROW + "PlayButton",
        "_borderImage": ROW + "Border", "_topFillImage": ROW + "TopFill", "_bottomFillImage": ROW + "BottomFill",
        "_lockImage": ROW + "Lock", "_checkImage": ROW + "Check",
        "_levelImageLockedColor": "#5A5A78FF", "_borderLockedColor": "#4A4A66FF",
        "_borderUnlockedColor": "#FFC21AFF"}}], [
    image("Border", (-190, 0), (12, 160), "#4A4A66FF"),
    image("TopFill", (0, 84), (560, 10), "#FFC21AFF", active=False,
          extra=[]),
    image("BottomFill", (0, -84), (560, 10), "#FFC21AFF", active=False),
    image("Picture", (-115, 0), (130, 130), "#FF8A1EFF"),
    # The slogan stays clear of the lock beside it.
    text("Slogan", "", (60, 48), (220, 44), 26),
    ad_marked(solid_button("PlayButton", "rw_bonus_level_play", "PLAY", (75, -30), (200, 80), 36, GREEN,
                           active=False), -70, 44, 22, 140),
    image("Lock", (210, 0), (70, 70), "#14142BFF", children=[text("Mark", "LOCK", (0, 0), (70, 40), 18)]),
    image("Check", (210, 0), (70, 70), "#1E7F3CFF", active=False, children=[text("Mark", "OK", (0, 0), (70, 70), 30)]),
    image("Tries", (210, -50), (80, 40), "#14142BFF", active=False,
          children=[text("Count", "3/3", (0, 0), (80, 40), 22)]),
], active=False)
for fill in ("TopFill", "BottomFill"):
    f = next(c for c in row_template["children"] if c["name"] == fill)
    f["components"][1]["fields"].update({"type": "Filled", "fillMethod": "Horizontal", "fillAmount": 1})

bonus_popup = node("BonusLevelPopupPanel", [
    # Above the ad banner (211 high at the bottom of the screen): the list's last row stays clear of it.
    rect((0, 60), (640, 900)), {"type": "Image", "fields": {"color": "#141A3DFF"}},
    {"type": "BonusLevelPopupPanel", "fields": {
        "EventName": "bonus_level_popup", "IsAutoEventActive": True,
        "_bonusLevelRowPrefab": BL + "RowTemplate", "_scrollRect": BL + "List",
        "_viewport": BL + "List/Viewport", "_content": BL + "List/Viewport/Content", "_exitButton": BL + "ExitButton",
        "_bonusLevels": [{"Level": 6001 + i, "LevelImage": pic, "LevelSlogan": s} for i, (s, pic) in enumerate(
            [("HAIR RUSH", "circle"), ("DIAMOND ROAD", "diamond"), ("SAW DODGE", "gear"), ("LONG CLIMB", "bar"),
             ("FAST LANE", "button"), ("GRAND FINALE", "diamond")])]}}], [
    text("Title", "BONUS LEVELS", (-30, 390), (460, 80), 52),
    solid_button("ExitButton", "bonus_level_exit_button", "X", (270, 390), (80, 80), 44, RED),
    node("List", [rect((0, -50), (580, 760)), {"type": "ScrollRect", "fields": {"vertical": True, "horizontal": False}}], [
        node("Viewport", [rect(full=True), {"type": "RectMask2D"}], [
            # The popup stacks its rows here from the top (six rows of 180 with 20 between them).
            node("Content", [rect((0, -600), (580, 1200), (0.5, 1))])])]),
    row_template,
], active=False)

# ---- Sponsored campaign (its switch is constantly off) --------------------------------------------------
SB = P + "SponsoredBonus/"
DS = SB + "DirectSales/"
sponsored = node("SponsoredBonus", [
    rect(full=True), {"type": "BonusLevelPanelController", "fields": {
        "_panels": [SB + "Panel"], "_directSalesPanelController": DS[:-1]}}], [
    node("Panel", [rect(full=True), {"type": "Image", "fields": {"color": "#141A3DF2"}},
                   {"type": "BonusLevelPanel", "fields": {
                       "EventName": "sponsored_bonus_level_panel", "IsAutoEventActive": True,
                       "_headerText": SB + "Panel/Header", "_backgroundImage": SB + "Panel",
                       "_loadingObject": SB + "Panel/Loading", "_loadingImage": SB + "Panel/Loading",
                       "_loadingText": SB + "Panel/Loading/Text", "_exitButton": SB + "Panel/ExitButton",
                       "_enterButton": SB + "Panel/EnterButton", "_enterButtonText": SB + "Panel/EnterButton/Label"}}], [
        text("Header", "BONUS LEVEL", (-40, 420), (480, 90), 56),
        image("Loading", (0, 0), (400, 120), "#2B2B55FF", children=[text("Text", "LOADING", (0, 0), (380, 80), 40)],
              active=False),
        solid_button("EnterButton", "sponsored_bonus_enter_button", "PLAY", (0, -300), (400, 120), 44, GREEN),
        solid_button("ExitButton", "sponsored_bonus_exit_button", "X", (280, 470), (80, 80), 44, RED)],
         active=False),
    node("DirectSales", [rect(full=True), {"type": "DirectSalesPanelController", "fields": {"_panels": [DS + "Panel"]}}], [
        node("Panel", [rect(full=True), {"type": "DirectSalesPanel", "fields": {
            "EventName": "ombrel_panel", "_directSalesInfoContainer": DS + "Panel/Info",
            "_bonusLevelButton": DS + "Panel/ButtonHolder/BonusButton",
            "_directSalesLogoImage": DS + "Panel/ButtonHolder/BonusButton/Logo"}}], [
            image("Info", (0, 200), (600, 400), "#2B2B55FF", children=[
                text("Text", "SPONSORED LOOKS", (0, 0), (560, 80), 44)], active=False),
            node("ButtonHolder", [rect((0, -300), (400, 120))], [
                solid_button("BonusButton", "ombrel_bonus_level_button", "BONUS LEVEL", (0, 0), (400, 120), 40,
                             GREEN, children=[image("Logo", (-170, 0), (50, 50), "#FFD93BFF")])], active=False)],
             active=False)]),
])

CANVAS = [event_panel, sponsored]
MENU_LEFT = [event_entry, mummy_entry]
MENU_RIGHT = [bonus_entry]
MAIN_PANEL_FIELDS = {"_featureMenuViews": [EVENT_ENTRY, MUMMY_ENTRY, BONUS_ENTRY]}
UI_MANAGER_FIELDS = {"_eventPanelController": EV[:-1], "_bonusLevelPanelController": SB[:-1]}
POPUPS = [("MummyPopupPanel", mummy_popup), ("JustForYouPopUpPanel", jfy_popup),
          ("SpecialOfferPopUpPanel", special_popup), ("NeedMoreDiamondPopupPanel", diamonds_popup),
          ("BonusLevelPopupPanel", bonus_popup)]
