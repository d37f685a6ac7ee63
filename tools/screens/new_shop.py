"""The new shop's screen (used while the remote switch new_shop_active is on): five tabs, the sub-tabs
that have items, pages of six cells on a carousel and the preview window above them, where the shop's
stage camera draws the dressed preview. The panel stands under the shop host (tools/screens/shop.py
lists it among the host's panels), so it defines no CANVAS of its own."""

from screenlib import P, rect, node, text, button, edge, bottom, ad_mark, AD_MARK

BASE = P + "Shop/NewShopPanel/"
PAGES = 5            # the longest default sub-tab (the skins' exclusives) holds 19 items
CELLS = 6            # per page
CELL = 150
STEP = 164
# The picked tab and sub-tab grow to 1.25 times their size (NewShopPanel::Emphasize): the rows are spaced
# for the grown ones, so a picked tab stays clear of the row under it and of the info line.
EMPHASIS = 1.25
TAB_H, SUB_H, INFO_H = 70, 54, 36
# Laid out from the foot up: the buttons stand just above the ad banner (211 high on a 16:9 phone), then
# the page dots, the pages, the info line, the sub-tabs and the tabs; the preview window spans the top
# bar's bottom (y 510) down to the tabs.
BOTTOM_Y = -376
DOTS_Y = BOTTOM_Y + 45 + 16
PAGES_H = 2 * CELL + 38
PAGES_Y = DOTS_Y + (CELL + STEP) / 2 + 14
INFO_Y = PAGES_Y + (CELL + STEP) / 2 + 6 + INFO_H / 2
SUB_Y = INFO_Y + INFO_H / 2 + 4 + SUB_H * EMPHASIS / 2
TABS_Y = SUB_Y + (TAB_H + SUB_H) * EMPHASIS / 2 + 4
STAGE_BOTTOM = TABS_Y + 45

TABS = [("HairColor", "COLOR"), ("HairStyle", "STYLE"), ("Player", "SKIN"), ("HandAccessory", "HAND"),
        ("HeadAccessory", "HEAD")]
SUBTABS = [("Hot", "HOT"), ("Trendy", "TRENDY"), ("Star", "STAR"), ("Exclusive", "EXCLUSIVE")]
# Per sub-tab: Hot, Trendy, Star, Exclusive.
THUMBNAIL = ["#FFD1E3FF", "#CDEBFFFF", "#FFEDB3FF", "#E4D6FFFF"]
NO_THUMBNAIL = ["#FFFFFF55", "#FFFFFF55", "#FFFFFF55", "#FFFFFF55"]
BORDER = ["#C2185BFF", "#1565C0FF", "#B36B00FF", "#6A3FB5FF"]
QUESTION = ["#C2185BFF", "#1565C0FF", "#8A5200FF", "#5B2FA0FF"]
BOTTOM_BG = ["#3A1F4DFF", "#1F344DFF", "#4D361FFF", "#2E1F4DFF"]
SELECTED = "#FFD93BFF"
AD_BORDER = ["#2B2B55EE", "#2B2B55EE", "#7A3E00EE", "#2B2B55EE"]
AD_ICON = ["#FFFFFFFF", "#FFFFFFFF", "#FFD93BFF", "#FFFFFFFF"]


def img(colour):
    return {"type": "Image", "fields": {"color": colour}}


def labelled(name, event, label, pos, size, font, colour, extra=None, children=None, label_pos=(0, 0),
             label_h=None):
    n = button(name, event, "", pos, size, extra=extra, children=children, auto=False)
    for c in n["components"]:
        if c["type"] == "Image":
            c["fields"] = {"color": colour}
    lab = n["children"][0]
    for c in lab["components"]:
        if c["type"] == "Text":
            c["fields"] = {"text": label, "fontSize": font}
        if c["type"] == "RectTransform":
            c["fields"]["anchoredPosition"] = list(label_pos)
            c["fields"]["sizeDelta"] = [size[0] - 16, label_h or size[1]]
    return n


def dark(n):
    """A text on the cell's light background."""
    n["components"][1]["fields"]["color"] = "#8A0030FF"
    return n


def stretched(name, comps, inset, children=None, active=True):
    r = {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, 0],
                                             "sizeDelta": [-2 * inset, -2 * inset]}}
    return node(name, [r] + comps, children, active)


def cell(i):
    col, row = i % 3, i // 3
    pos = ((col - 1) * STEP, (0.5 - row) * STEP)
    s = CELL
    return node("Cell%d" % i, [
        rect(pos, (s, s)), img(BORDER[0]),
        {"type": "ZorvikButton", "fields": {"EventName": "shop_item_button", "IsAutoEventActive": False}},
        {"type": "NewShopPanelShopButton", "fields": {"_adButtonBorderColors": AD_BORDER,
                                                      "_adButtonIconColors": AD_ICON}}], [
        stretched("Background", [img(THUMBNAIL[0])], 6),
        # The picture stands above the ad button at the cell's foot.
        node("PictureArea", [{"type": "RectTransform", "fields": {
            "anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, 16], "sizeDelta": [-44, -76]}}],
             [stretched("Picture", [img("#FFFFFFFF")], 0)]),
        node("ADButton", [rect((0, -s / 2 + 30), (s - 30, 44)), img(AD_BORDER[0])], [
            node("Icon", [rect((-(s - 30) / 2 + 24, 0), (34, 34)),
                          {"type": "Image", "fields": {"sprite": AD_MARK, "color": AD_ICON[0]}}]),
            text("Label", "0/3", (14, 0), (s - 84, 40), 28)]),
        node("LockImage", [rect((s / 2 - 28, s / 2 - 28), (36, 36)), img("#2B2B55FF")]),
        node("EventBadge", [rect((-s / 2 + 28, s / 2 - 28), (40, 40)), img("#FF8A1EFF")], active=False),
        node("DiscountTimer", [rect((0, s / 2 - 24), (s - 20, 34)), img("#B3003CFF")], [
            node("Time", [rect((0, 0), (s - 30, 34)), {"type": "Text", "fields": {"text": "", "fontSize": 22}},
                          {"type": "RemainingTimeText"}])], active=False),
        # Two lines: the percentage, then OFF; the full and the discounted price under the picture.
        node("DiscountPercent", [rect((0, s / 2 - 34), (s - 20, 54)), img("#B3003CFF")], [
            text("Text", "", (0, 0), (s - 30, 50), 18),
            dark(text("OldPrice", "", (-40, -s + 80), (76, 30), 22)),
            dark(text("NewPrice", "", (40, -s + 80), (76, 30), 24))], active=False),
        node("DiscountSale", [rect((0, s / 2 - 24), (s - 20, 34)), img("#B3003CFF")],
             [text("Text", "SALE", (0, 0), (s - 30, 34), 22)], active=False),
    ])


def panel():
    pages = [node("Page%d" % p, [rect((0, 0), (660, PAGES_H))], [cell(i) for i in range(CELLS)])
             for p in range(PAGES)]
    tab_nodes = [labelled(kind + "Tab", "shop_tab_button", label, (-276 + 138 * i, 0), (120, TAB_H), 26, "#8E5FB5FF")
                 for i, (kind, label) in enumerate(TABS)]
    sub_nodes = [labelled(kind + "SubTab", "shop_subtab_button", label, (-255 + 170 * i, 0), (150, SUB_H), 22,
                          "#6C4A8AFF") for i, (kind, label) in enumerate(SUBTABS)]
    empties = [node("SubTabEmpty%d" % i, [rect((-255 + 170 * i, 0), (150, 54)), img("#FFFFFF22")], active=False)
               for i in range(4)]
    fields = {
        "EventName": "new_shop_panel", "IsAutoEventActive": True,
        "_clickBlocker": BASE + "ClickBlocker",
        "_hairColorShopTypeButton": BASE + "Tabs/HairColorTab",
        "_hairStyleShopTypeButton": BASE + "Tabs/HairStyleTab",
        "_playerShopTypeButton": BASE + "Tabs/PlayerTab",
        "_handAccessoryShopTypeButton": BASE + "Tabs/HandAccessoryTab",
        "_headAccessoryShopTypeButton": BASE + "Tabs/HeadAccessoryTab",
        "_hotSubShopTypeButton": BASE + "SubTabs/HotSubTab",
        "_trendySubShopTypeButton": BASE + "SubTabs/TrendySubTab",
        "_starSubShopTypeButton": BASE + "SubTabs/StarSubTab",
        "_exclusiveSubShopTypeButton": BASE + "SubTabs/ExclusiveSubTab",
        "_emptySubShopTypeButtons": [BASE + "SubTabEmpties/SubTabEmpty%d" % i for i in range(4)],
        "_subShopTypeParent": BASE + "SubTabs",
        "_tabletSubShopTypeParentMargin": 60,
        "_randomUnlockButton": BASE + "RandomUnlockButton",
        "_getFreeMoneyAdButton": BASE + "FreeDiamondsButton",
        "_exitButton": BASE + "TopBar/ExitButton",
        "_moneyText": BASE + "TopBar/Money/Amount",
        "_coinAnimationPrefab": P + "RewardFlight/Templates/CoinBurst",
        "_coinAnimationTarget": BASE + "TopBar/Money",
        "_pagesViewport": BASE + "Pages", "_pagesContent": BASE + "Pages/Content",
        "_pageIndicator": BASE + "PageDots",
        "_oldPriceText": BASE + "RandomUnlockButton/OldPrice",
        "_infoText": BASE + "InfoText",
        "_randomUnlockText": BASE + "RandomUnlockButton/Price",
        "_adMoneyText": BASE + "FreeDiamondsButton/Amount",
        "_bottomPanelImage": BASE + "BottomPanel",
        "_bottomPanelBGGradients": BOTTOM_BG,
        "_thumbnailColors": THUMBNAIL, "_noThumbnailColors": NO_THUMBNAIL,
        "_normalShopButtonBorderGradients": BORDER, "_questionMarkColors": QUESTION,
        "_selectedShopButtonBorderGradient": SELECTED,
        # The preview window between the top bar (y 510) and the tabs, as a part of the screen.
        "stageViewport": [0, (STAGE_BOTTOM + 640) / 1280, 1, (510 - STAGE_BOTTOM) / 1280],
    }
    info = text("InfoText", "", (0, INFO_Y), (660, INFO_H), 24)
    # The info words take the sub-tab's question-mark colour (dark, for the light cells) and sit on the
    # dark bottom panel: a white rim keeps them readable there.
    info["components"][1]["fields"]["color"] = "#FFFFFFFF"
    info["components"].append({"type": "Outline", "fields": {"effectColor": "#FFFFFFFF",
                                                             "effectDistance": [2, -2]}})
    return node("NewShopPanel", [rect(full=True), {"type": "NewShopPanel", "fields": fields}], [
        # Over the preview window the panel stays open: the stage's camera draws the preview there.
        node("BottomPanel", [edge(0, STAGE_BOTTOM + 640), img(BOTTOM_BG[0])]),
        # The top bar covers the menu's balance, level and settings, which stay on under the shop.
        node("TopBar", [edge(1, 130), img("#FFC2DAFF")], [
            labelled("ExitButton", "shop_exit_button", "BACK", (-150, 0), (150, 76), 34, "#B3202FFF"),
            node("Money", [rect((230, 0), (230, 70)), img("#2B2B55FF")], [
                node("DiamondIcon", [rect((-85, 0), (46, 46)), img("#5CE1FFFF")]),
                text("Amount", "0", (20, 0), (170, 60), 38)])]),
        node("Tabs", [rect((0, TABS_Y), (720, 80))], tab_nodes),
        node("SubTabs", [rect((0, SUB_Y), (720, 60))], sub_nodes),
        node("SubTabEmpties", [rect((0, SUB_Y), (720, 60))], empties),
        info,
        node("Pages", [rect((0, PAGES_Y), (660, PAGES_H)), img("#00000000")],
             [node("Content", [rect((0, 0), (660, PAGES_H))], pages)]),
        node("PageDots", [rect((0, DOTS_Y), (200, 20))],
             [node("Dot%d" % i, [rect((-56 + 28 * i, 0), (16, 16)), img("#FFFFFF66")]) for i in range(PAGES)]),
        bottom(labelled("RandomUnlockButton", "shop_unlock_random_button", "UNLOCK RANDOM", (-165, 0), (330, 90),
                 26, "#1E7A42FF", label_pos=(0, 20), label_h=40,
                 children=[text("Price", "3000", (-10, -22), (120, 40), 32),
                           node("PriceIcon", [rect((-95, -22), (32, 32)), img("#5CE1FFFF")]),
                           text("OldPrice", "", (110, -22), (90, 30), 22, active=False)]), 640 + BOTTOM_Y),
        bottom(labelled("FreeDiamondsButton", "shop_get_free_button", "FREE", (185, 0), (290, 90), 26, "#9C5000FF",
                 label_pos=(0, 20), label_h=40,
                 children=[text("Amount", "1000", (24, -22), (160, 40), 32),
                           ad_mark((-70, -22), 40)]), 640 + BOTTOM_Y),
        node("ClickBlocker", [rect(full=True), img("#00000000")], active=False),
    ], active=False)


NEW_SHOP_PANEL = panel()
