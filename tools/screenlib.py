"""Building blocks of the canvas data: rect transforms, objects, texts and buttons, shared by
tools/make_screens.py and the feature screens under tools/screens/."""

W, H = 720, 1280
P = "Canvas/"
MAIN = P + "MainPanel/"
POPUPS = P + "Popups/"


def rect(pos=(0, 0), size=(200, 80), anchor=(0.5, 0.5), full=False):
    if full:
        return {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                                    "sizeDelta": [0, 0], "anchoredPosition": [0, 0]}}
    return {"type": "RectTransform", "fields": {"anchorMin": list(anchor), "anchorMax": list(anchor),
                                                "anchoredPosition": list(pos), "sizeDelta": list(size)}}


def node(name, comps, children=None, active=True):
    n = {"name": name, "components": comps}
    if not active:
        n["active"] = False
    if children:
        n["children"] = children
    return n


def text(name, value, pos, size=(520, 80), font=40, anchor=(0.5, 0.5), active=True):
    return node(name, [rect(pos, size, anchor), {"type": "Text", "fields": {"text": value, "fontSize": font}}],
                active=active)


def button(name, event, label, pos, size=(360, 110), extra=None, children=None, active=True, auto=True):
    comps = [rect(pos, size), {"type": "Image"}, {"type": "CanvasGroup", "fields": {"alpha": 1}},
             {"type": "ZorvikButton", "fields": {"EventName": event, "IsAutoEventActive": auto}}]
    comps += extra or []
    kids = [text("Label", label, (0, 0), size, 44)] + (children or [])
    return node(name, comps, kids, active)


AD_MARK = "AdIcon"


def ad_mark(pos, size=56, name="AdIcon", active=True):
    """The ad mark (tools/make_pictures.py draws it): a button that starts a rewarded ad carries it."""
    return node(name, [rect(pos, (size, size)), {"type": "Image", "fields": {"sprite": AD_MARK, "color": "#FFFFFFFF"}}],
                active=active)


def edge(top, height):
    """A bar across the whole width, held to the top (1) or the bottom (0) edge of the screen, so it stays
    on screen whatever the window's shape."""
    return {"type": "RectTransform", "fields": {"anchorMin": [0, top], "anchorMax": [1, top],
                                                "sizeDelta": [0, height],
                                                "anchoredPosition": [0, height / 2 if top == 0 else -height / 2]}}


def bottom(n, y=80):
    """A button held `y` above the bottom edge of the screen."""
    r = n["components"][0]["fields"]
    r["anchorMin"] = r["anchorMax"] = [0.5, 0]
    r["anchoredPosition"] = [r["anchoredPosition"][0], y]
    return n


# ---- Captions in the player's language ----------------------------------------------------------------
# Every fixed caption of the canvas carries a text binder (TextUpdater) named by its key in the language
# tables; the English table of these keys (assets/Languages/en_US_ui.txt) is written from the words the
# screens are laid out with, the other languages' tables are translations of it. A text that some
# component names in its fields is filled in by that component's code, so it gets no binder.

def _letters(s):
    return sum(1 for ch in s if ch.isalpha())


def caption_key(value):
    """The table key of a caption: its words in capitals joined by "_" ("WATCH AD" -> "UI_WATCH_AD")."""
    word = "".join(ch if ch.isalnum() and ch.isascii() else "_" for ch in value.upper())
    word = "_".join(w for w in word.split("_") if w)
    return "UI_" + word[:40].rstrip("_")


def _references(n, out):
    for c in n.get("components", []):
        stack = [c.get("fields", {})]
        while stack:
            v = stack.pop()
            if isinstance(v, str):
                out.add(v)
            elif isinstance(v, list):
                stack.extend(v)
            elif isinstance(v, dict):
                stack.extend(v.values())
    for child in n.get("children", []):
        _references(child, out)


# Captions the screens' code writes with a number or a state beside them (FelUtil::ScreenText).
CODE_CAPTIONS = {
    "UI_BIG_SALE": "BIG SALE",
    "UI_MAX": "MAX",
    "UI_DAY": "DAY",
    "UI_WATCH": "Watch",
    "UI_WATCH_N_ADS": "Watch {} ads to claim reward.",
    "UI_NEW_STORY": "NEW STORY",
    "UI_CONTINUE_STORY": "CONTINUE!",
    "UI_CLAIM": "CLAIM",
    "UI_CLAIMED": "CLAIMED",
    "UI_LEVEL": "LEVEL",
    "UI_UNLOCK": "UNLOCK",
    "UI_BONUS_LEVEL": "BONUS LEVEL",
}


def bind_captions(root, table_file):
    """Places a TextUpdater beside every fixed caption under `root` (a scene object whose path is its
    name) and writes the English caption table. Returns the table (key -> English text)."""
    refs = set()
    _references(root, refs)
    table, by_text = {}, {}

    def visit(n, path):
        here = path + n["name"]
        comps = n.get("components", [])
        t = next((c for c in comps if c["type"] == "Text"), None)
        if t is not None and here not in refs and not any(c["type"] == "TextUpdater" for c in comps):
            value = t.get("fields", {}).get("text", "")
            if _letters(value) >= 2:
                key = by_text.get(value)
                if key is None:
                    key, k = caption_key(value), 1
                    while key in table:
                        k += 1
                        key = "%s_%d" % (caption_key(value), k)
                    table[key] = value
                    by_text[value] = key
                comps.append({"type": "TextUpdater", "fields": {"textKey": key}})
        for child in n.get("children", []):
            visit(child, here + "/")

    visit(root, "")
    for key, value in CODE_CAPTIONS.items():
        if table.setdefault(key, value) != value:
            raise SystemExit("caption key %s names two texts" % key)
    with open(table_file, "w", encoding="utf-8") as f:
        f.write("# Written by tools/make_screens.py from the screens' captions; one KEY,text a line.\n")
        for key in sorted(table):
            f.write("%s,%s\n" % (key, table[key].replace("\n", "\\n")))
    return table


def fixed_scroll_views(n):
    """Vertical scroll views keep a scroll-bar handle of size zero (FixedScrollRect)."""
    for c in n.get("components", []):
        if c["type"] == "ScrollRect" and c.get("fields", {}).get("vertical", True) \
                and not c.get("fields", {}).get("horizontal", False):
            c["type"] = "FixedScrollRect"
    for child in n.get("children", []):
        fixed_scroll_views(child)


AUDIO_TYPES = ["ClaimButton", "GeneralButton", "DiamondFly", "ChestOpen", "ChestDiamondEarn", "BigPrize",
               "Collect", "Cut", "BGMusic", "ElectricWall", "x2Booster", "MagnetBooster", "ButtonActivated",
               "PuzzleTiles", "ElectricHit"]


def click_sounds(n):
    """Every button plays its click once when pressed (AudioClick, with the button's own sound)."""
    comps = n.get("components", [])
    button = next((c for c in comps if c["type"] == "ZorvikButton"), None)
    if button is not None and not any(c["type"] == "AudioClick" for c in comps):
        sound = button.get("fields", {}).get("AudioType", 0)
        comps.append({"type": "AudioClick", "fields": {"audioType": AUDIO_TYPES[sound]}})
    for child in n.get("children", []):
        click_sounds(child)
