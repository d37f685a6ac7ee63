"""The shop's screens: the new shop (tools/screens/new_shop.py) and the legacy shop (three layouts, one per screen shape: index 0 for phones whose
height over width lies between 1.7 and 1.8, 1 for other phones, 2 for tablets) under the shop host, and
the menu's shop button. The stage with the preview character is drawn by its own camera into the
window the panel leaves open under its top bar."""

from screenlib import P, MAIN, rect, node, text, button, edge, bottom, ad_mark, AD_MARK
from screens.new_shop import NEW_SHOP_PANEL

SHOP = P + "Shop/"
PAGES = 5          # the longest default sub-tab holds 30 items
CELLS = 6          # per page
TABS = [("Hair", "HAIR", ["RandomUnlock", "Progress", "Ad", "Exclusive"]),
        ("Player", "SKIN", ["RandomUnlock", "Progress", "Ad", "Exclusive"]),
        ("Accessory", "BAGS", ["RandomUnlock", "Progress", "Ad", "Exclusive"]),
        ("HairStyle", "STYLE", ["Ad"])]
SUBTABS = [("Hot", "HOT"), ("Trendy", "TRENDY"), ("Star", "STAR"), ("Exclusive", "EXCLUSIVE")]
THUMBNAIL = ["#FF8FB8FF", "#8FD3FFFF", "#FFD166FF", "#C39BFFFF"]
SKY = ["#FFC2DAFF", "#BDE6FFFF", "#FFE9A8FF", "#DCC8FFFF", "#3B2A55FF"]
BOTTOM = ["#3A1F4DFF", "#1F3A4DFF", "#4D3A1FFF", "#2E1F4DFF"]


def outlined_text(name, value, pos, size, font):
    n = text(name, value, pos, size, font)
    n["components"].append({"type": "Outline", "fields": {"effectColor": "#1B1F3BFF", "effectDistance": [2, -2]}})
    return n


def labelled(name, event, label, pos, size, font, extra=None, children=None, label_pos=(0, 0), label_h=None):
    """A shop button with its own label size (the shared helper's label is sized for big buttons)."""
    n = button(name, event, "", pos, size, extra=extra, children=children, auto=False)
    lab = n["children"][0]
    for c in lab["components"]:
        if c["type"] == "Text":
            c["fields"] = {"text": label, "fontSize": font}
        if c["type"] == "RectTransform":
            c["fields"]["anchoredPosition"] = list(label_pos)
            c["fields"]["sizeDelta"] = [size[0] - 16, label_h or size[1]]
    return n


def cell(base, i, size):
    path = base + "Cell%d/" % i
    col, row = i % 3, i // 3
    step = size + 18
    pos = ((col - 1) * step, (0.5 - row) * step)
    return node("Cell%d" % i, [
        rect(pos, (size, size)), {"type": "Image"},
        {"type": "ZorvikButton", "fields": {"EventName": "shop_item_button", "IsAutoEventActive": False}},
        {"type": "ShopPanelShopButton", "fields": {"pictureSize": size - 64}}], [
        # Above the ad button at the cell's foot.
        node("Picture", [rect((0, 14), (size - 64, size - 64)), {"type": "Image"}]),
        node("ADButton", [rect((0, -size / 2 + 22), (size - 30, 40)), {"type": "Image"}], [
            node("Icon", [rect((-(size - 30) / 2 + 20, 0), (34, 34)),
                          {"type": "Image", "fields": {"sprite": AD_MARK, "color": "#FFFFFFFF"}}]),
            text("Label", "0/3", (12, 0), (size - 70, 40), 28)]),
        node("LockImage", [rect((size / 2 - 24, size / 2 - 24), (36, 36)), {"type": "Image"}]),
        node("EventBadge", [rect((-size / 2 + 24, size / 2 - 24), (40, 40)), {"type": "Image"}], active=False),
        node("DiscountTimer", [rect((0, size / 2 - 18), (size - 10, 34)), {"type": "Image"}], [
            node("Time", [rect((0, 0), (size - 20, 34)), {"type": "Text", "fields": {"text": "", "fontSize": 22}},
                          {"type": "RemainingTimeText"}])], active=False),
        node("DiscountPercent", [rect((0, size / 2 - 18), (size - 10, 34)), {"type": "Image"}], [
            text("Text", "", (0, 0), (size - 20, 34), 20),
            text("OldPrice", "", (-35, -size + 50), (70, 30), 22),
            text("NewPrice", "", (35, -size + 50), (70, 30), 22)], active=False),
        node("DiscountSale", [rect((0, size / 2 - 18), (size - 10, 34)), {"type": "Image"}],
             [text("Text", "SALE", (0, 0), (size - 20, 34), 22)], active=False),
    ])


# The buttons' middle above the screen's foot: clear of the ad banner (211 high on a 16:9 phone).
BOTTOM_Y = 274


def layout(name, cell_size):
    """One legacy shop panel, laid out from the foot up: the buttons above the ad banner, the page dots,
    the pages, the sub-tabs and the tabs; the stage window spans the top bar's bottom (y 510) down to the
    tabs."""
    base = SHOP + name + "/"
    pages_h = 2 * cell_size + 40
    pages_y = BOTTOM_Y - 640 + 55 + 10 + 8 + 14 + pages_h / 2
    sub_y = pages_y + pages_h / 2 + 45
    tabs_y = sub_y + 78
    stage_bottom = tabs_y + 50
    pages = []
    for p in range(PAGES):
        pbase = base + "Pages/Content/Page%d/" % p
        pages.append(node("Page%d" % p, [rect((0, 0), (660, pages_h))],
                          [cell(pbase, i, cell_size) for i in range(CELLS)]))
    tab_nodes = []
    for i, (kind, label, buys) in enumerate(TABS):
        x = -255 + 170 * i
        tab_nodes.append(labelled("Tab" + kind, "shop_tab_button", label, (x, tabs_y), (160, 80), 34, extra=[
            {"type": "ShopPanelTabButton", "fields": {"shopType": kind, "buyTypes": buys,
                                                      "activeAnchorPos": [x, tabs_y + 8, 0]}}]))
    sub_nodes = []
    for i, (kind, label) in enumerate(SUBTABS):
        sub_nodes.append(labelled("SubTab" + kind, "shop_subtab_button", label, (-255 + 170 * i, 0), (160, 56),
                                  24, extra=[{"type": "ShopPanelSubTabButton", "fields": {
                                    "subShopType": kind, "activeHeight": 66}}]))
    empties = [node("SubTabEmpty%d" % i, [rect((-255 + 170 * i, 0), (160, 56)), {"type": "Image"}], active=False)
               for i in range(4)]
    fields = {
        "EventName": "shop_panel", "IsAutoEventActive": True,
        "skyImage": base + "TopBar", "tabImage": base + "BottomPanel",
        "lightImage": base + "Lighter",
        "infoText": base + "InfoText", "randomUnlockText": base + "RandomUnlockButton/Price",
        "adMoneyText": base + "FreeDiamondsButton/Amount", "moneyText": base + "TopBar/Money/Amount",
        "OldPriceText": base + "RandomUnlockButton/OldPrice",
        "_randomUnlockButton": base + "RandomUnlockButton", "_getFreeMoneyAdButton": base + "FreeDiamondsButton",
        "_exitButton": base + "TopBar/ExitButton",
        "thumbnailColors": THUMBNAIL, "noThumbnailColors": ["#FFFFFF80"] * 4,
        "_lighterColors": ["#FFFFFF99", "#FFD93B99"],
        "_shopSkyBackgrounds": SKY, "_bottomTabBackgrounds": BOTTOM,
        "clickBlocker": base + "ClickBlocker",
        "coinAnimationPrefab": P + "RewardFlight/Templates/CoinBurst",
        "_coinAnimationTarget": base + "TopBar/Money",
        "exclusiveEnvironment": base + "ExclusiveEnvironment",
        "subTabButtonsEmptyObjects": [base + "SubTabEmpties/SubTabEmpty%d" % i for i in range(4)],
        "_pagesViewport": base + "Pages", "_pagesContent": base + "Pages/Content",
        "_pageIndicator": base + "PageDots",
        # The window between the top bar (y 510) and the tabs, as a part of the screen.
        "stageViewport": [0, (stage_bottom + 640) / 1280, 1, (510 - stage_bottom) / 1280],
    }
    return node(name, [rect(full=True), {"type": "ShopPanel", "fields": fields}], [
        # Under the top bar the panel stays open: the stage's camera draws the preview there.
        node("BottomPanel", [edge(0, stage_bottom + 640), {"type": "Image"}]),
        # The top bar covers the menu's balance, level and settings, which stay on under the shop.
        node("TopBar", [edge(1, 130), {"type": "Image"}], [
            labelled("ExitButton", "shop_exit_button", "BACK", (-150, 0), (150, 76), 34),
            node("Money", [rect((230, 0), (230, 70)), {"type": "Image", "fields": {"color": "#2B2B55FF"}}], [
                node("DiamondIcon", [rect((-85, 0), (46, 46)), {"type": "Image"}]),
                text("Amount", "0", (20, 0), (170, 60), 38)])]),
        node("ExclusiveEnvironment", [rect((0, 300), (720, 120)), {"type": "Image"}], active=False),
        # Over the preview's light sky: a dark rim keeps the (white) info words readable.
        outlined_text("InfoText", "", (0, stage_bottom + 40), (660, 56), 30),
        node("Tabs", [rect((0, 0), (720, 10))], tab_nodes),
        node("SubTabs", [rect((0, sub_y), (720, 60))], sub_nodes),
        node("SubTabEmpties", [rect((0, sub_y), (720, 60))], empties),
        node("Pages", [rect((0, pages_y), (660, pages_h)), {"type": "Image", "fields": {"color": "#00000000"}}], [
            node("Content", [rect((0, 0), (660, pages_h))], pages)]),
        node("PageDots", [rect((0, pages_y - pages_h / 2 - 14), (200, 20)),
                          {"type": "HorizontalLayoutGroup", "fields": {"spacing": 14}}] if False else
             [rect((0, pages_y - pages_h / 2 - 14), (200, 20))],
             [node("Dot%d" % i, [rect((-56 + 28 * i, 0), (16, 16)), {"type": "Image"}]) for i in range(PAGES)]),
        node("Lighter", [rect((0, 0), (cell_size + 16, cell_size + 16)), {"type": "Image"}], active=False),
        bottom(labelled("RandomUnlockButton", "shop_unlock_random_button", "UNLOCK RANDOM", (-165, 0), (330, 110),
                 28, label_pos=(0, 24), label_h=44,
                 children=[text("Price", "3000", (24, -24), (160, 44), 34),
                           node("PriceIcon", [rect((-70, -24), (34, 34)), {"type": "Image"}]),
                           text("OldPrice", "", (120, 62), (110, 34), 26, active=False)]), BOTTOM_Y),
        bottom(labelled("FreeDiamondsButton", "shop_get_free_button", "FREE", (185, 0), (290, 110), 28,
                 label_pos=(0, 24), label_h=44,
                 children=[text("Amount", "1000", (24, -24), (160, 44), 34),
                           ad_mark((-70, -24), 40)]), BOTTOM_Y),
        node("ClickBlocker", [rect(full=True), {"type": "Image", "fields": {"color": "#00000000"}}], active=False),
    ], active=False)


CANVAS = [node("Shop", [rect(full=True), {"type": "ShopPanelHost", "fields": {
    # The three legacy layouts, then the new shop (used while new_shop_active is on).
    "_panels": [SHOP + "ShopPanelPhone", SHOP + "ShopPanelLongPhone", SHOP + "ShopPanelTablet",
                SHOP + "NewShopPanel"],
    "_stageTemplate": "ShopStage", "stagePosition": [0, -300, 0]}}], [
    layout("ShopPanelPhone", 130),
    layout("ShopPanelLongPhone", 130),
    layout("ShopPanelTablet", 130),
    NEW_SHOP_PANEL,
])]

BTN = MAIN + "ShopButton/"
OPEN = BTN + "OpenButton/"
# The decorations sit on the button itself, so a tap on them opens the shop too.
MAIN_PANEL = [node("ShopButton", [rect((90, 490), (150, 150), (0, 0)), {"type": "ShopMenuView", "fields": {
    "_openPanelButton": BTN + "OpenButton", "_warningIconObject": OPEN + "WarningIcon",
    "_ombrelImageObject": OPEN + "SponsorImage", "_discountContainer": OPEN + "DiscountBadge",
    "_timeOfferText": OPEN + "DiscountBadge/TimeOffer", "_discountText": OPEN + "DiscountBadge/DiscountText",
    "_shopHalloweenHatObject": OPEN + "HalloweenHat", "_shopChristmasHatObject": OPEN + "ChristmasHat",
    "_shopValentinesObject": OPEN + "ValentinesHeart", "_shopOldIcon": OPEN + "OldIcon",
    "_shopNewIcon": OPEN + "NewIcon"}}], [
    button("OpenButton", "shop_button", "", (0, 0), (130, 130), auto=False, children=[
        node("OldIcon", [rect((0, 16), (64, 64)), {"type": "Image", "fields": {"sprite": "shopbag",
                                                                                "color": "#FFFFFFFF"}}]),
        node("NewIcon", [rect((0, 16), (64, 64)), {"type": "Image", "fields": {"sprite": "shopbag",
                                                                                "color": "#FFFFFFFF"}}],
             [node("NewBadge", [rect((30, 30), (40, 24)), {"type": "Image"}])], active=False),
        text("Title", "SHOP", (0, -40), (130, 40), 30),
        # The sponsor's mark in the button's corner, leaving its icon and title readable.
        node("SponsorImage", [rect((-44, 44), (40, 40)), {"type": "Image", "fields": {"sprite": "star",
                                                                                      "color": "#FFD93BFF"}}],
             active=False),
        node("HalloweenHat", [rect((0, 70), (80, 40)), {"type": "Image"}], active=False),
        node("ChristmasHat", [rect((0, 70), (80, 40)), {"type": "Image"}], active=False),
        node("ValentinesHeart", [rect((50, 60), (40, 40)), {"type": "Image"}], active=False),
        node("WarningIcon", [rect((52, 52), (44, 44)), {"type": "Image"}],
             [text("Mark", "!", (0, 0), (40, 40), 32)], active=False),
        node("DiscountBadge", [rect((0, -86), (150, 44)), {"type": "Image"}], [
            text("TimeOffer", "SALE", (0, 10), (140, 24), 20, active=False),
            node("Time", [rect((0, -10), (140, 24)), {"type": "Text", "fields": {"text": "", "fontSize": 20}},
                          {"type": "RemainingTimeText"}], active=False),
            text("DiscountText", "", (0, 0), (140, 40), 22, active=False)], active=False)]),
])]

PALETTE = [
    ("ShopPanel", "#00000000"), ("TopBar", "#FFC2DAFF"), ("BottomPanel", "#3A1F4DFF"),
    ("ExitButton", "#B3202FFF"), ("RandomUnlockButton", "#1E8C4AFF"), ("FreeDiamondsButton", "#B35C00FF"),
    ("SubTabEmpty", "#FFFFFF22"), ("SubTab", "#6C4A8AFF"), ("Tab", "#8E5FB5FF"),
    ("Lighter", "#FFD93B99"), ("ADButton", "#2B2B55DD"), ("LockImage", "#2B2B55FF"),
    ("EventBadge", "#FF8A1EFF"), ("DiscountTimer", "#FF3B6BFF"), ("DiscountPercent", "#FF3B6BFF"),
    ("DiscountSale", "#FF3B6BFF"), ("Dot", "#FFFFFF66"), ("PriceIcon", "#5CE1FFFF"), ("AdIcon", "#FFFFFFFF"),
    ("Picture", "#FFFFFFFF"), ("Cell", "#FFFFFFFF"), ("OpenButton", "#8E5FB5FF"), ("WarningIcon", "#FF3B3BFF"),
    ("DiscountBadge", "#FF3B6BFF"), ("OldIcon", "#FFFFFFFF"), ("NewIcon", "#FFFFFFFF"), ("NewBadge", "#FF3B3BFF"),
    ("ExclusiveEnvironment", "#FF8A1E55"), ("Hat", "#FF8A1EFF"), ("ValentinesHeart", "#FF4F79FF"),
]
