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
# screens are laid out with, the other languages' tables are translations of it. A text whose words a
# component writes at run time (a count, a state, a name beside them: CODE_WRITTEN) gets no binder; its
# code reads the caption by its key (FelUtil::ScreenText), and the words the screen is laid out with must
# be one of the English captions, so every language has them.

def _letters(s):
    return sum(1 for ch in s if ch.isalpha())


def caption_key(value):
    """The table key of a caption: its words in capitals joined by "_" ("WATCH AD" -> "UI_WATCH_AD")."""
    word = "".join(ch if ch.isalnum() and ch.isascii() else "_" for ch in value.upper())
    word = "_".join(w for w in word.split("_") if w)
    return "UI_" + word[:40].rstrip("_")


def _references(n, out):
    """Every string a component field holds, with the (component type, field) pairs that hold it."""
    for c in n.get("components", []):
        for field, value in c.get("fields", {}).items():
            stack = [value]
            while stack:
                v = stack.pop()
                if isinstance(v, str):
                    out.setdefault(v, set()).add((c["type"], field))
                elif isinstance(v, list):
                    stack.extend(v)
                elif isinstance(v, dict):
                    stack.extend(v.values())
    for child in n.get("children", []):
        _references(child, out)


# The text fields whose words the component's code writes (with FelUtil::ScreenText or a FelUtil
# accessor). A text only shown, hidden, moved or coloured by a component keeps its binder.
CODE_WRITTEN = {
    ("MainPanel", "_levelText"), ("IdleAreaMenuView", "_completeLevelsText"), ("IdleAreaMenuView", "_lockedText"),
    ("TipText", "tipText"), ("SaveYourHairView", "_saveYourHairDescText"), ("BoosterCard", "_boosterLevel"),
    ("GameWinPanel", "_claimButtonRewardText"), ("DynamicRewardedView", "_buttonDiamondText"),
    ("DynamicRewardedView", "_getButtonText"), ("DailyMissionsPanel", "ClaimButtonText"),
    ("NewDailyMissionRewardView", "_dayLabel"), ("NewDailyMissionPanel", "_claimButtonText"),
    ("NewDailyMissionPanel", "_watchRewardedDescriptionText"), ("NewDailyMissionPanel", "_watchRewardedButtonText"),
    ("LevelMenuPart", "StatusText"), ("DebugForLastBuild", "languageButtonText"),
    ("DebugForLastBuild", "levelIdLabel"), ("DebugPanelController", "skyButtonText"),
    ("LeaderboardPanel", "_tournamentNameText"), ("LeaderboardPanel", "_weekCountText"),
    ("LeaderboardPopupPanel", "_tournamentNameText"), ("LeaderboardPopupPanel", "_weekCountText"),
    ("LeaderboardEndPopupPanel", "_leaderboardNameText"), ("LeaderboardEndPopupPanel", "_weekNameText"),
    ("EventPanel", "_eventNameText"), ("EventPanel", "_enableText"), ("BattlePassPanel", "_unlockPremiumButtonText"),
    ("BoosterUpgradePanel", "_getFreeButtonText"), ("IdleAreaPanel", "_storyName"),
    ("IdleAreaPanel", "_backButtonText"), ("IdleAreaPanelNameChangeView", "_invalidNameText"),
    ("IdleAreaInfoPopupPanel", "_infoText"), ("IdleAreaMoreStoryUnlockedInfoPopupPanel", "_infoText"),
    ("DialogPanel", "_playLevelsButtonText"), ("DialogPanel", "_spendHairButtonText"),
    ("NeedMoreDiamondPopupPanel", "_getFreeButtonText"), ("SettingsPopupPanel", "_soundText"),
    ("SettingsPopupPanel", "_musicText"), ("SettingsPopupPanel", "_vibrationText"),
    ("TextUpdater", "texts"),
    ("TextUpdater", "textMeshes"),
}

# Component fields that hold captions as data (lists of words the code picks from): each text is a
# caption of the table under its own key (caption_key), which the code reads with FelUtil::SceneCaption.
DATA_CAPTIONS = {
    ("LockedFeatureInfoPopupPanel", "_headerTexts"), ("LockedFeatureInfoPopupPanel", "_descriptionTexts"),
    ("LockedFeatureInfoPopupPanel", "_buttonTexts"),
    ("InformationPopupPanel", "_pageTitles"), ("InformationPopupPanel", "_pageSubtitles"),
    ("InformationPopupPanel", "_pageContents"),
}

# Captions the screens' code writes with a number or a state beside them (FelUtil::ScreenText). "{}"
# stands for the number; "a|b" is the caption for one and for more.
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
    "UI_LV": "Lv.",
    "UI_NO_THANKS": "NO THANKS",
    "UI_HAIR_TOURNAMENT": "HAIR TOURNAMENT",
    "UI_WEEK_N": "WEEK {}",
    "UI_ENABLED": "ENABLED",
    "UI_DISABLED": "DISABLED",
    "UI_GET_FREE_N": "GET FREE\n{}",
    "UI_GO_TO_LEVEL_N": "GO TO LEVEL {}",
    "UI_PAY_N": "PAY {}",
    "UI_INVALID_NAME": "INVALID NAME",
    "UI_NO_INTERNET": "NO INTERNET CONNECTION!",
    "UI_CHECK_CONNECTION": "Please check your internet connection and try again!",
    "UI_TOWN_NAME": "Miravel",
    "UI_ID_N": "Id {}",
    "UI_SKYBOX": "SKYBOX",
    "UI_GREEN": "GREEN",
    "UI_LOADED_N": "LOADED {}",
    "UI_NO_LEVEL_N": "NO LEVEL {}",
    "UI_SAVED_N": "SAVED {}",
    "UI_NOT_SAVED": "NOT SAVED",
    "UI_LEVEL_EDITOR": "LEVEL EDITOR",
    "UI_REWARD_DIAMONDS": "{} Diamonds",
    "UI_REWARD_CHEST_KEY": "{} Chest Key|{} Chest Keys",
    "UI_REWARD_FEVER_RUSH": "{} Fever Rush",
    "UI_REWARD_LONGER_START": "{} Longer Start",
    "UI_REWARD_HAIR_SHIELD": "{} Hair Shield|{} Hair Shields",
    "UI_REWARD_GIFT_BOX": "Gift Box",
    # The offers' texts by the kind of item offered (the remote offer texts, "Player_Unlocked new
    # Character, ...", name them after their kind's tag).
    "UI_UNLOCKED_NEW_CHARACTER": "Unlocked new Character",
    "UI_UNLOCKED_NEW_ACCESSORY": "Unlocked new Accessory",
    "UI_UNLOCKED_NEW_HAIR_COLOR": "Unlocked new Hair Color",
    "UI_UNLOCKED_NEW_HAIR_STYLE": "Unlocked new Hair Style",
}


def data_captions(events_file, missions_file):
    """The captions the game's data files hold (key -> English text), as the code reads them:
    - the seasonal events' texts (assets/Data/EventPanels.json) under their words' key (caption_key,
      FelUtil::SceneCaption);
    - each daily mission's text (assets/Data/DailyMissions.json) under "MISSION_" and its type in
      capitals, the one and the many as "one|many", "{}" for the mission's number."""
    import json
    table = {}

    def add(key, text):
        if table.setdefault(key, text) != text:
            raise SystemExit("%r and %r share the key %s" % (text, table[key], key))

    with open(events_file, encoding="utf-8") as f:
        for event in json.load(f)["events"]:
            for field in ("HeaderEventNameText", "DescriptionText", "RewardsText"):
                if event.get(field):
                    add(caption_key(event[field]), event[field])
    with open(missions_file, encoding="utf-8") as f:
        for row in json.load(f)["names"]:
            one = row["name"].replace("{0}", "{}")
            many = row.get("plural", "").replace("{0}", "{}")
            add("MISSION_" + row["type"].upper(), one if not many or many == one else one + "|" + many)
    return table


def caption_shape(text):
    """A caption with its numbers and size marks taken out, as the scene check compares them."""
    import re
    text = re.sub(r"<[^>]*>", "", text.replace("\\n", "\n"))
    return re.sub(r"\s+", " ", re.sub(r"[0-9]+", "{}", text)).strip().upper()


def _known_caption(value, english):
    shape = caption_shape(value)
    for text in english:
        for part in text.split("|"):
            p = caption_shape(part)
            if shape in (p, p + "{}", p + " {}", p + " {}/{}"):
                return True
    return False


def _language_texts(path):
    """The texts of a language file (KEY,text lines)."""
    texts = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            if "," in line and not line.startswith("#"):
                texts.append(line.rstrip("\n").split(",", 1)[1].replace("\\n", "\n"))
    return texts


def bind_captions(root, table_file, data=None):
    """Places a TextUpdater beside every fixed caption under `root` (a scene object whose path is its
    name) and writes the English caption table, with the captions of the data files (`data`, key ->
    English text, see data_captions). Returns the table (key -> English text)."""
    refs = {}
    _references(root, refs)
    # The code's keys first: a screen text that reads the same shares its key.
    table = {key: value for key, value in CODE_CAPTIONS.items()}
    for key, value in (data or {}).items():
        if table.setdefault(key, value) != value:
            raise SystemExit("%r and %r share the key %s" % (value, table[key], key))
    by_text = {value: key for key, value in CODE_CAPTIONS.items()}
    written = []

    def visit(n, path):
        here = path + n["name"]
        comps = n.get("components", [])
        t = next((c for c in comps if c["type"] == "Text"), None)
        owners = refs.get(here, set())
        if t is not None and not any(c["type"] == "TextUpdater" for c in comps):
            value = t.get("fields", {}).get("text", "")
            if _letters(value) >= 2 and owners & CODE_WRITTEN:
                written.append((here, value))
            elif _letters(value) >= 2:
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

    def data(n):
        for c in n.get("components", []):
            for field, value in c.get("fields", {}).items():
                if (c["type"], field) in DATA_CAPTIONS:
                    for text in value:
                        key = caption_key(text)
                        if table.setdefault(key, text) != text:
                            raise SystemExit("%s.%s: %r and %r share the key %s" % (c["type"], field, text,
                                                                                   table[key], key))
        for child in n.get("children", []):
            data(child)

    data(root)
    english = list(table.values()) + _language_texts(table_file.replace("_ui.txt", ".txt"))
    for here, value in written:
        if not _known_caption(value, english):
            raise SystemExit("%s shows %r, which its code writes, but no English caption reads so: add its key "
                             "to CODE_CAPTIONS" % (here, value))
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
