"""The season pass and the booster upgrades: the pass panel (a recycling list of tier rows, the bar to the
next tier, the premium unlock, the skip popup and the info page), the invitation popup, the pass's menu
entry with its flying points and the in-run plus-one, the booster panel with its menu button and the two
booster cards of the card generation, and the view that flies reward icons to their buttons."""
from screenlib import MAIN, P, POPUPS, node, rect, ad_mark

BP = P + "BattlePass/"
PANEL = BP + "Panel/"
CARD = PANEL + "Card/"
ROW = CARD + "RowTemplate/"
SKIP = CARD + "SkipPopup/"
INFO = CARD + "InfoPage/"
ENTRY = MAIN + "LeftPanel/BattlePassEntry/"
PICKUP = MAIN + "BattlePassPickup/"
INVITE = POPUPS + "BattlePassPopupPanel/"

BO = P + "BoosterUpgrade/"
BPANEL = BO + "Panel/"
BCARD = BPANEL + "Card/"
BROW = BCARD + "RowTemplate/"
BENTRY = MAIN + "LeftPanel/BoosterEntry/"
CARDS = MAIN + "BoosterCards/"

DARK = "#141A3DFF"
ROW_BG = "#232B5EFF"
GOLD = "#FFD93BFF"
WHITE = "#FFFFFFFF"


def label(name, value, pos, size, font, colour=WHITE, anchor=(0.5, 0.5), active=True):
    return node(name, [rect(pos, size, anchor), {"type": "Text", "fields": {"text": value, "fontSize": font,
                                                                          "color": colour}}], active=active)


def image(name, pos, size, colour, sprite=None, children=None, active=True, raycast=True):
    fields = {"color": colour}
    if sprite:
        fields["sprite"] = sprite
    if not raycast:
        fields["raycastTarget"] = False
    return node(name, [rect(pos, size), {"type": "Image", "fields": fields}], children, active)


def filled(name, pos, size, colour, sprite="bar", method="Horizontal", children=None):
    return node(name, [rect(pos, size), {"type": "Image", "fields": {
        "color": colour, "sprite": sprite, "type": "Filled", "fillMethod": method, "fillAmount": 0,
        "raycastTarget": False}}], children)


def btn(name, event, text_value, pos, size, font, colour, active=True, children=None, sprite="button", auto=False):
    return node(name, [rect(pos, size), {"type": "Image", "fields": {"color": colour, "sprite": sprite}},
                       {"type": "CanvasGroup", "fields": {"alpha": 1}},
                       {"type": "ZorvikButton", "fields": {"EventName": event, "IsAutoEventActive": auto}}],
                ([label("Label", text_value, (0, 0), (size[0] - 16, size[1] - 8), font)] if text_value else [])
                + (children or []), active)


# ---- Season pass panel

def reward_side(prefix, x, track):
    """One track of a row: the reward's icon and name, its tick or lock, the claim button and, in the claim
    button's place while it cannot be claimed, the button that says why."""
    return [
        image(prefix + "RewardImage", (x, 50), (140, 140), "#2E3A7AFF", "item", raycast=False),
        image(prefix + "StatusImage", (x + 80, 110), (54, 54), "#1E7F3CFF", "tick", raycast=False),
        label(prefix + "Description", "", (x, -50), (290, 44), 20),
        btn(prefix + "ClaimButton", "battle_pass_%s_claim_button" % track, "CLAIM", (x, -120), (210, 72), 34,
            "#B85A00FF"),
        btn(prefix + "MessageButton", "battle_pass_%s_reward_info" % track, "INFO", (x, -120), (210, 72), 30,
            "#3B4578FF"),
        image(prefix + "MessageBox", (x, 40), (290, 150), "#0B0F26F2", "panel",
              [label("Text", "", (0, 0), (270, 140), 24)], active=False),
    ]


row = node("RowTemplate", [
    rect((0, 0), (660, 365)), {"type": "Image", "fields": {"color": ROW_BG, "sprite": "panel"}},
    {"type": "BattlePassRowView", "fields": {
        "_tierIndexText": ROW + "TierBadge/TierIndex",
        "_skipTierButton": ROW + "SkipButton",
        "_topLine": ROW + "TopLine", "_bottomLine": ROW + "BottomLine",
        "_tierFillImage": ROW + "TierBadge/Fill",
        "_tierTextBackgroundImage": ROW + "TierBadge/NumberBack",
        "_giftImage": ROW + "TierBadge/Gift",
        "_shineImage": ROW + "Shine",
        "_freeRewardButton": ROW + "FreeClaimButton", "_freeRewardImage": ROW + "FreeRewardImage",
        "_freeRewardStatusImage": ROW + "FreeStatusImage", "_freeRewardMessageBoxText": ROW + "FreeMessageBox/Text",
        "_freeRewardMessageButton": ROW + "FreeMessageButton",
        "_freeRewardItemDescriptionText": ROW + "FreeDescription",
        "_premiumRewardButton": ROW + "PremiumClaimButton", "_premiumRewardImage": ROW + "PremiumRewardImage",
        "_premiumRewardStatusImage": ROW + "PremiumStatusImage",
        "_premiumRewardMessageBoxText": ROW + "PremiumMessageBox/Text",
        "_premiumRewardMessageButton": ROW + "PremiumMessageButton",
        "_premiumRewardItemDescriptionText": ROW + "PremiumDescription"}}], [
    image("Shine", (0, 0), (660, 365), "#FFD93B26", "glow", raycast=False, active=False),
    filled("TopLine", (0, 176), (660, 8), GOLD),
    filled("BottomLine", (0, -176), (660, 8), GOLD),
    node("TierBadge", [rect((0, 50), (110, 110))], [
        image("Back", (0, 0), (110, 110), "#0B0F26FF", "circle", raycast=False),
        filled("Fill", (0, 0), (110, 110), "#7A2BB5FF", "circle", "Vertical"),
        image("NumberBack", (0, 0), (76, 76), "#0B0F26FF", "circle", raycast=False),
        label("TierIndex", "0", (0, 0), (76, 60), 40),
        image("Gift", (0, 0), (80, 80), "#C2185BFF", "giftbox", raycast=False, active=False),
    ]),
    btn("SkipButton", "battle_pass_skip_tier_button", "SKIP", (0, -120), (110, 72), 30, "#4A4A66FF", active=False),
] + reward_side("Free", -190, "free") + reward_side("Premium", 190, "premium"), active=False)

skip_popup = node("SkipPopup", [
    rect((0, 0), (580, 420)), {"type": "Image", "fields": {"color": "#0B0F26FF", "sprite": "panel"}},
    {"type": "BattlePassSkipTierPopupPanel", "fields": {"_yesButton": SKIP + "YesButton",
                                                        "_noButton": SKIP + "NoButton"}}], [
    label("Question", "SKIP THIS TIER?", (0, 130), (540, 70), 44),
    label("Text", "Watch an ad to unlock the next tier now.", (0, 40), (540, 80), 28),
    btn("YesButton", "battle_pass_skip_tier", "WATCH AD", (0, -70), (320, 90), 38, "#C2185BFF"),
    btn("NoButton", "battle_pass_skip_tier_no", "NO", (0, -170), (200, 70), 32, "#4A4A66FF"),
], active=False)


def info_part(name, pos, title, body):
    return node(name, [rect(pos, (600, 250)), {"type": "CanvasGroup", "fields": {"alpha": 0}}], [
        image("Back", (0, 0), (600, 250), "#232B5EFF", "panel", raycast=False),
        label("Title", title, (0, 80), (560, 60), 36, GOLD),
        label("Text", body, (0, -30), (560, 150), 28),
    ])


info_page = node("InfoPage", [
    rect((0, 0), (680, 1100)), {"type": "Image", "fields": {"color": "#0B0F26FF", "sprite": "panel"}},
    {"type": "BattlePassInfoPanel", "fields": {
        "_exitButton": INFO + "ExitButton", "_topContainer": INFO + "Top",
        "_midContainer": INFO + "Middle", "_bottomContainer": INFO + "Bottom"}}], [
    label("Title", "HOW THE PASS WORKS", (-20, 470), (520, 70), 40),
    btn("ExitButton", "battle_pass_info_exit", "X", (285, 490), (80, 80), 44, "#B3202FFF"),
    info_part("Top", (0, 250), "COLLECT SEA SHELLS", "Pick up Sea Shells on the track.\nShells open the tiers."),
    info_part("Middle", (0, -20), "CLAIM REWARDS", "Each open tier gives a free reward\nand a premium one."),
    info_part("Bottom", (0, -290), "GO PREMIUM", "Watch ads to open the premium\nrewards of every tier."),
], active=False)

pass_panel = node("BattlePass", [
    rect(full=True),
    {"type": "BattlePassPanelController", "fields": {
        "_panels": [BP + "Panel"], "_skipTierPopupPanel": SKIP[:-1], "_infoPanel": INFO[:-1]}}], [
    node("Panel", [
        rect(full=True), {"type": "Image", "fields": {"color": "#000000D9"}},
        {"type": "BattlePassPanel", "fields": {
            "EventName": "battle_pass_panel",
            "_exitButton": CARD + "ExitButton",
            "_unlockPremiumButton": CARD + "PremiumButton",
            "_infoPopupButton": CARD + "InfoButton",
            "_progressBarButton": CARD + "Progress",
            "_battlePassTimeText": CARD + "Countdown",
            "_progressBarImage": CARD + "Progress/Fill",
            "_progressBarText": CARD + "Progress/Count",
            "_nextTierText": CARD + "NextTier/Number",
            "_unlockPremiumButtonText": CARD + "PremiumButton/Label",
            "_unlockPremiumButtonShineRect": CARD + "PremiumButton/Shine",
            "_premiumTextShineRect": CARD + "PremiumHeader/Shine",
            "_scroller": CARD + "List",
            "_rowTemplate": ROW[:-1]}}], [
        # 1100 tall: the height a wide window leaves the canvas.
        node("Card", [rect((0, 0), (680, 1100)), {"type": "Image", "fields": {"color": DARK, "sprite": "panel"}}], [
            label("Title", "ZARO DIVA", (0, 500), (400, 70), 50, GOLD),
            node("Countdown", [rect((0, 445), (520, 40)), {"type": "Text", "fields": {
                "text": "", "fontSize": 28, "color": WHITE}},
                {"type": "RemainingTimeText", "fields": {"_text": CARD + "Countdown"}}]),
            btn("ExitButton", "battle_pass_exit_button", "X", (285, 500), (80, 80), 44, "#B3202FFF"),
            node("NextTier", [rect((-250, 370), (130, 100))], [
                image("Back", (0, 0), (130, 100), "#7A2BB5FF", "panel", raycast=False),
                label("Label", "TIER", (0, 26), (120, 36), 24),
                label("Number", "1", (0, -18), (120, 50), 40)]),
            node("Progress", [rect((20, 370), (320, 56)), {"type": "Image", "fields": {"color": "#0B0F26FF",
                                                                                        "sprite": "bar"}},
                              {"type": "ZorvikButton", "fields": {"EventName": "battle_pass_progress_bar",
                                                                  "IsAutoEventActive": False}}], [
                filled("Fill", (0, 0), (320, 56), "#C2185BFF"),
                label("Count", "0/2", (0, 0), (300, 50), 32)]),
            btn("InfoButton", "battle_pass_info_button", "?", (255, 370), (80, 80), 44, "#1F6FB2FF", sprite="circle"),
            node("PremiumButton", [rect((0, 285), (440, 90)), {"type": "Image", "fields": {"color": "#C2185BFF",
                                                                                           "sprite": "button"}},
                                   {"type": "CanvasGroup", "fields": {"alpha": 1}}, {"type": "RectMask2D"},
                                   {"type": "ZorvikButton", "fields": {"EventName": "battle_pass_premium_button",
                                                                       "IsAutoEventActive": False}}], [
                image("Shine", (-190, 0), (36, 90), "#FFFFFF2E", "glow", raycast=False),
                ad_mark((-180, 0), 56),
                label("Label", "UNLOCK 0/2", (20, 0), (360, 80), 40)]),
            label("FreeHeader", "FREE", (-190, 212), (220, 50), 34),
            node("PremiumHeader", [rect((190, 212), (220, 50))], [
                label("Label", "PREMIUM", (-10, 0), (180, 50), 34, GOLD),
                image("Shine", (100, 0), (30, 30), "#FFD93BFF", "star", raycast=False)]),
            # From under the headers down to the ad banner's top (429 under the middle of a 720 x 1280
            # screen): the second row scrolls up from behind the banner's edge.
            node("List", [rect((0, -118), (660, 614)),
                          {"type": "ScrollRect", "fields": {"vertical": True, "horizontal": False}},
                          {"type": "ListView", "fields": {"spacing": 10}}], [
                node("Viewport", [rect(full=True), {"type": "RectMask2D"}],
                     [node("Content", [rect((0, 0), (660, 0), (0.5, 1))])])]),
            row,
            skip_popup,
            info_page,
        ]),
    ], active=False),
])

invite = node("BattlePassPopupPanel", [
    rect((0, 0), (600, 720)), {"type": "Image", "fields": {"color": DARK, "sprite": "panel"}},
    {"type": "BattlePassPopupPanel", "fields": {
        "EventName": "battle_pass_popup_panel", "IsAutoEventActive": False,
        "_exitButton": INVITE + "ExitButton", "_continueButton": INVITE + "ContinueButton",
        "_timerText": INVITE + "Countdown"}}], [
    label("Title", "ZARO DIVA", (0, 280), (440, 80), 56, GOLD),
    image("Shell", (0, 130), (180, 180), "#FF8A1EFF", "shell", raycast=False),
    label("Text", "Collect Sea Shells on the track\nto unlock free and premium rewards!", (0, -40), (560, 110), 30),
    node("Countdown", [rect((0, -125), (500, 40)), {"type": "Text", "fields": {"text": "", "fontSize": 28,
                                                                               "color": WHITE}},
                       {"type": "RemainingTimeText", "fields": {"_text": INVITE + "Countdown"}}]),
    btn("ContinueButton", "battle_pass_popup_continue_button", "CONTINUE", (0, -250), (360, 100), 44, "#1E8E4AFF"),
    btn("ExitButton", "battle_pass_popup_exit_button", "X", (250, 310), (80, 80), 44, "#B3202FFF"),
], active=False)


def flying_point(i):
    """A point that pops in where the run's tokens showed and flies into the entry."""
    path = ENTRY + "Point%d/" % i
    return node("Point%d" % i, [rect((0, 0), (60, 60)), {"type": "UIObjectMovement", "fields": {
        "_duration": 0.8, "_object": path + "Icon", "_effect": path + "Glow",
        "_waypoints": [path + "From", path + "Via", path + "To"]}}], [
        node("From", [rect((300 - 70 * i, -420), (10, 10))]),
        node("Via", [rect((200, -200), (10, 10))]),
        node("To", [rect((0, 0), (10, 10))]),
        image("Glow", (0, 0), (90, 90), "#FFD93B55", "glow", raycast=False, active=False),
        image("Icon", (0, 0), (60, 60), "#FF8A1EFF", "shell", raycast=False),
    ], active=False)


entry = node("BattlePassEntry", [
    rect((0, 0), (120, 150)), {"type": "Image", "fields": {"color": "#7A2BB5FF", "sprite": "button"}},
    {"type": "CanvasGroup", "fields": {"alpha": 1}},
    {"type": "ZorvikButton", "fields": {"EventName": "battle_pass_menu_button", "IsAutoEventActive": True}},
    {"type": "BattlePassMenuView", "fields": {
        "_button": ENTRY[:-1], "_timerText": ENTRY + "Countdown",
        "_progressImage": ENTRY + "Progress/Fill", "_progressText": ENTRY + "Progress/Count",
        "_claimYourPrizeText": ENTRY + "Label/Claim", "_badgePrizeCountText": ENTRY + "Badge/Count",
        "_nameText": ENTRY + "Label/Name",
        "_battlePassObjects": [ENTRY + "Point0", ENTRY + "Point1"],
        "_currencyView": PICKUP[:-1]}}], [
    node("Label", [rect((0, 44), (120, 44)), {"type": "RectMask2D"}], [
        label("Name", "PASS", (0, 0), (116, 40), 30),
        label("Claim", "CLAIM!", (0, 44), (116, 40), 28, GOLD, active=False)]),
    image("Shell", (0, 4), (40, 40), "#FF8A1EFF", "shell", raycast=False),
    image("Progress", (0, -34), (104, 26), "#0B0F26FF", "bar", [
        filled("Fill", (0, 0), (104, 26), "#C2185BFF"),
        label("Count", "0/2", (0, 0), (100, 26), 20)], raycast=False),
    node("Countdown", [rect((0, -60), (120, 24)), {"type": "Text", "fields": {"text": "", "fontSize": 15,
                                                                               "color": WHITE}},
                       {"type": "RemainingTimeText", "fields": {"_text": ENTRY + "Countdown"}}]),
    image("Badge", (50, 65), (40, 40), "#B3202FFF", "circle", [label("Count", "0", (0, 0), (40, 40), 24)],
          active=False, raycast=False),
    flying_point(0),
    flying_point(1),
], active=False)

pickup = node("BattlePassPickup", [
    rect((0, -260), (180, 180), (0.5, 1)), {"type": "CanvasGroup", "fields": {"alpha": 1}},
    {"type": "BattlePassCurrencyView", "fields": {
        "_iconRect": PICKUP + "Icon", "_plusOneCircleRect": PICKUP + "PlusOne",
        "_iconFinalYPos": 60, "_plusOneFinalYPos": 80}}], [
    image("Icon", (0, 0), (90, 90), "#FF8A1EFF", "shell", raycast=False),
    image("PlusOne", (60, 20), (64, 64), "#1E8E4AFF", "circle", [label("Text", "+1", (0, 0), (64, 64), 34)],
          raycast=False),
], active=False)


# ---- Booster upgrades

def level_bar(j):
    return filled("Level%d" % j, (-260 + j * 104, -40), (92, 44), "#FF8A1EFF", children=[
        label("Seconds", "", (0, 0), (88, 40), 24)])


booster_row = node("RowTemplate", [
    rect((0, 0), (640, 365)), {"type": "Image", "fields": {"color": ROW_BG, "sprite": "panel"}},
    {"type": "BoosterUpgradeItemView", "fields": {
        "_headerText": BROW + "Header", "_descriptionText": BROW + "Description",
        "_boosterIconImage": BROW + "Icon",
        "_boosterLevelImages": [BROW + "Level%d" % j for j in range(6)],
        "_boosterLevelTexts": [BROW + "Level%d/Seconds" % j for j in range(6)],
        "_upgradeButton": BROW + "UpgradeButton", "_upgradePriceText": BROW + "UpgradeButton/Price",
        "_upgradeButtonDiamondImage": BROW + "UpgradeButton/Diamond",
        "_completedText": BROW + "Completed", "_boosterComingContainer": BROW + "ComingSoon",
        "_backgroundImage": BROW[:-1]}}], [
    image("Icon", (-230, 95), (130, 130), "#2E3A7AFF", "magnet", raycast=False),
    label("Header", "", (80, 125), (460, 56), 30, GOLD),
    label("Description", "", (70, 65), (440, 46), 26),
    node("LevelBacks", [rect((0, -40), (620, 44))],
         [image("Back%d" % j, (-260 + j * 104, 0), (92, 44), "#0B0F26FF", "bar", raycast=False) for j in range(6)]),
] + [level_bar(j) for j in range(6)] + [
    node("UpgradeButton", [rect((0, -125), (300, 90)), {"type": "Image", "fields": {"color": "#1E8E4AFF",
                                                                                    "sprite": "button"}},
                           {"type": "CanvasGroup", "fields": {"alpha": 1}},
                           {"type": "ZorvikButton", "fields": {"EventName": "booster_upgrade_button",
                                                               "IsAutoEventActive": True}}], [
        label("Label", "UPGRADE", (-55, 0), (170, 80), 32),
        label("Price", "500", (70, 0), (100, 80), 32),
        image("Diamond", (128, 0), (30, 30), "#5CE1FFFF", "diamond", raycast=False)]),
    label("Completed", "COMPLETED", (0, -125), (300, 80), 40, GOLD, active=False),
    image("ComingSoon", (0, 0), (640, 365), "#0B0F26FF", "panel",
          [label("Text", "NEW BOOSTERS COMING SOON", (0, 0), (600, 80), 36)], active=False),
], active=False)

booster_panel = node("BoosterUpgrade", [
    rect(full=True), {"type": "BoosterUpgradePanelController", "fields": {"_panels": [BO + "Panel"]}}], [
    node("Panel", [
        rect(full=True), {"type": "Image", "fields": {"color": "#000000D9"}},
        {"type": "BoosterUpgradePanel", "fields": {
            "EventName": "booster_upgrade_panel",
            "_exitButton": BCARD + "ExitButton", "_getFreeButton": BCARD + "GetFreeButton",
            "_getFreeButtonText": BCARD + "GetFreeButton/Label",
            "_scroller": BCARD + "List", "_rowTemplate": BROW[:-1]}}], [
        node("Card", [rect((0, 0), (680, 1100)), {"type": "Image", "fields": {"color": DARK, "sprite": "panel"}}], [
            label("Title", "BOOSTER UPGRADES", (0, 495), (520, 70), 44, GOLD),
            btn("ExitButton", "booster_upgrade_exit_button", "X", (285, 495), (80, 80), 44, "#B3202FFF"),
            node("List", [rect((0, 60), (640, 740)),
                          {"type": "ScrollRect", "fields": {"vertical": True, "horizontal": False}},
                          {"type": "ListView", "fields": {"spacing": 10}}], [
                node("Viewport", [rect(full=True), {"type": "RectMask2D"}],
                     [node("Content", [rect((0, 0), (640, 0), (0.5, 1))])])]),
            booster_row,
            # Above the ad banner (its top 429 under the middle of a 720 x 1280 screen).
            btn("GetFreeButton", "booster_upgrade_get_free_button", "GET FREE\n 1000", (0, -370), (320, 100), 32,
                "#C2185BFF", children=[ad_mark((-128, 0), 44)]),
        ]),
    ], active=False),
])

booster_entry = node("BoosterEntry", [
    rect((0, 0), (120, 120)), {"type": "Image", "fields": {"color": "#1E8E4AFF", "sprite": "button"}},
    {"type": "CanvasGroup", "fields": {"alpha": 1}},
    {"type": "ZorvikButton", "fields": {"EventName": "booster_upgrade_menu_button", "IsAutoEventActive": True}},
    {"type": "BoosterMenuView", "fields": {"_button": BENTRY[:-1], "_exclamationMarkImage": BENTRY + "Exclamation"}}],
    [image("Icon", (0, 16), (60, 60), "#2E3A7AFF", "magnet", raycast=False),
     label("Label", "BOOST", (0, -36), (116, 40), 28),
     image("Exclamation", (50, 50), (40, 40), "#B3202FFF", "circle", [label("Mark", "!", (0, 0), (40, 40), 30)],
           active=False, raycast=False)], active=False)


def booster_card(name, kind, key, x, icon, title):
    path = CARDS + name + "/"
    return node(name, [
        rect((x, 0), (230, 250)), {"type": "Image", "fields": {"color": "#1F6FB2FF", "sprite": "card_blue"}},
        {"type": "CanvasGroup", "fields": {"alpha": 1}},
        {"type": "ZorvikButton", "fields": {"EventName": "booster_card_%s_button" % kind.lower(),
                                            "IsAutoEventActive": True}},
        {"type": "BoosterCard", "fields": {
            "_button": path[:-1], "_boosterType": kind, "_boosterIcon": icon, "_boosterLevelPrefKey": key,
            "_rwContent": path + "Ad", "_diamondContent": path + "Diamond", "_maxContent": path + "Max",
            "_shineParticle": path + "Shine", "_backgroundImage": path[:-1],
            "_boosterLevel": path + "Level", "_boosterIconImage": path + "Icon",
            "_boosterLevelDiamond": path + "Diamond/Price"}}], [
        label("Title", title, (0, 100), (220, 40), 28),
        image("Icon", (0, 20), (110, 110), "#2E3A7AFF", icon, raycast=False),
        label("Level", "LEVEL 1", (0, -55), (220, 36), 26, GOLD),
        node("Ad", [rect((0, -100), (200, 50))], [
            image("Back", (0, 0), (200, 50), "#C2185BFF", "button", raycast=False),
            label("Label", "WATCH AD", (0, 0), (190, 46), 28)], active=False),
        node("Diamond", [rect((0, -100), (200, 50))], [
            image("Back", (0, 0), (200, 50), "#1E8E4AFF", "button", raycast=False),
            label("Price", "500", (-15, 0), (130, 46), 28),
            image("Icon", (70, 0), (30, 30), "#5CE1FFFF", "diamond", raycast=False)], active=False),
        node("Max", [rect((0, -100), (200, 50))], [
            image("Back", (0, 0), (200, 50), "#7A5C00FF", "button", raycast=False),
            label("Label", "MAXED", (0, 0), (190, 46), 28)], active=False),
        image("Shine", (0, 0), (230, 250), "#FFFFFF22", "glow", raycast=False, active=False),
    ], active=False)


cards = node("BoosterCards", [rect((0, -60), (720, 260))], [
    booster_card("X2Card", "x2", "X2BoosterLevel", -150, "x2", "DOUBLE HAIR"),
    booster_card("MagnetCard", "Magnet", "MagnetBoosterLevel", 150, "magnet", "MAGNET"),
])

icon_flights = node("IconFlights", [rect(full=True), {"type": "IconFlyView", "fields": {
    "_feverModeSprite": "fever", "_startLongerSprite": "longhair", "_saveYourHairSprite": "shield"}}])

CANVAS = [pass_panel, booster_panel, icon_flights]
POPUPS = [("BattlePassPopupPanel", invite)]
MENU_LEFT = [entry, booster_entry]
MAIN_PANEL = [pickup, cards]
MAIN_PANEL_FIELDS = {"_featureMenuViews": [ENTRY[:-1], BENTRY[:-1], CARDS + "X2Card", CARDS + "MagnetCard"]}
UI_MANAGER_FIELDS = {"_battlePassPanelController": BP[:-1], "_boosterUpgradePanelController": BO[:-1]}
