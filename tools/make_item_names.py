#!/usr/bin/env python3
"""Writes the shop items' names in every language the game ships (assets/Languages/<file>_items.txt,
one "ITEM_<item id>,name" a line). A name is made from what the item looks like in the shop: its kind
(a bag, a bow, a crown, a hair colour, an outfit, a hair style) and its colour or theme, the same colour
tools/make_shop_stage.py paints its model and picture with ("Red Bag", "Christmas Crown"). Two items
that would share a name get a word that tells them apart ("Royal Red Bag"). Each language puts the
words in its own order, with the colour's form for the noun's gender where the language has one.
Run it from the repository root after changing the item lists (tools/make_shop_items.py)."""

import colorsys
import json
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "tools"))
from make_shop_stage import colour_of  # noqa: E402  (the colour the item's model and picture have)

SHOP = ROOT / "assets/Shop"
OUT = ROOT / "assets/Languages"
LANGUAGES = ["en_US", "tr_TR", "zh_CN", "ar_SA", "he_IL"]

# Nouns: English, Turkish, Chinese, Arabic (word, gender), Hebrew (word, gender).
NOUNS = {
    "bag": ("Bag", "Çanta", "包", ("حقيبة", "f"), ("תיק", "m")),
    "bow": ("Bow", "Fiyonk", "蝴蝶结", ("فيونكة", "f"), ("פפיון", "m")),
    "crown": ("Crown", "Taç", "王冠", ("تاج", "m"), ("כתר", "m")),
    "hair": ("Hair", "Saç", "发色", ("شعر", "m"), ("שיער", "m")),
    "rainbow": ("Rainbow", "Gökkuşağı", "彩虹", ("قوس قزح", "m"), ("קשת", "f")),
    "outfit": ("Outfit", "Giysi", "套装", ("زي", "m"), ("תלבושת", "f")),
}

# Colours: English, Turkish, Chinese, Arabic (masculine, feminine), Hebrew (masculine, feminine), and the
# colour itself, for finding the nearest name of a painted colour.
COLOURS = {
    "Red": ("Kırmızı", "红色", ("أحمر", "حمراء"), ("אדום", "אדומה"), "#E63946"),
    "Orange": ("Turuncu", "橙色", ("برتقالي", "برتقالية"), ("כתום", "כתומה"), "#FB8500"),
    "Yellow": ("Sarı", "黄色", ("أصفر", "صفراء"), ("צהוב", "צהובה"), "#FFD93B"),
    "Lime": ("Limon", "青柠", ("ليموني", "ليمونية"), ("ליים", "ליים"), "#A7E22E"),
    "Green": ("Yeşil", "绿色", ("أخضر", "خضراء"), ("ירוק", "ירוקה"), "#4CD964"),
    "Teal": ("Turkuaz", "青色", ("فيروزي", "فيروزية"), ("טורקיז", "טורקיז"), "#2EC4B6"),
    "Blue": ("Mavi", "蓝色", ("أزرق", "زرقاء"), ("כחול", "כחולה"), "#3FA7FF"),
    "Navy": ("Lacivert", "藏青", ("كحلي", "كحلية"), ("כחול כהה", "כחולה כהה"), "#3A3FD8"),
    "Purple": ("Mor", "紫色", ("بنفسجي", "بنفسجية"), ("סגול", "סגולה"), "#9B5DE5"),
    "Pink": ("Pembe", "粉色", ("وردي", "وردية"), ("ורוד", "ורודה"), "#FF6FB5"),
    "White": ("Beyaz", "白色", ("أبيض", "بيضاء"), ("לבן", "לבנה"), "#F4F4F4"),
    "Black": ("Siyah", "黑色", ("أسود", "سوداء"), ("שחור", "שחורה"), "#1E1E28"),
    "Brown": ("Kahverengi", "棕色", ("بني", "بنية"), ("חום", "חומה"), "#8D5524"),
    "Ombre": ("Ombre", "渐变", ("متدرج", "متدرجة"), ("מדורג", "מדורגת"), "#C0C0C0"),
}

# Themes stand after the noun in Arabic and Hebrew as "of <theme>" and keep one form.
THEMES = {
    "Halloween": ("Cadılar Bayramı", "万圣节", "الهالوين", "ליל כל הקדושים"),
    "Christmas": ("Noel", "圣诞", "الميلاد", "חג המולד"),
    "Valentines": ("Sevgililer", "情人节", "الحب", "האהבה"),
    "SpringBreak": ("Bahar", "春假", "الربيع", "האביב"),
    "Summer": ("Yaz", "夏日", "الصيف", "הקיץ"),
}

# Words that tell apart two items of the same kind and colour: English, Turkish, Chinese, Arabic (m, f),
# Hebrew (m, f).
FLAVOURS = [
    ("Royal", "Kraliyet", "皇家", ("ملكي", "ملكية"), ("מלכותי", "מלכותית")),
    ("Shiny", "Parlak", "闪亮", ("لامع", "لامعة"), ("נוצץ", "נוצצת")),
    ("Sweet", "Tatlı", "甜美", ("حلو", "حلوة"), ("מתוק", "מתוקה")),
    ("Lucky", "Şanslı", "幸运", ("محظوظ", "محظوظة"), ("מזלי", "מזלית")),
    ("Starry", "Yıldızlı", "星光", ("نجمي", "نجمية"), ("כוכבי", "כוכבית")),
    ("Dreamy", "Rüya", "梦幻", ("حالم", "حالمة"), ("חלומי", "חלומית")),
    ("Happy", "Neşeli", "快乐", ("سعيد", "سعيدة"), ("שמח", "שמחה")),
    ("Magic", "Sihirli", "魔法", ("سحري", "سحرية"), ("קסום", "קסומה")),
    ("Classic", "Klasik", "经典", ("كلاسيكي", "كلاسيكية"), ("קלאסי", "קלאסית")),
    ("Fancy", "Şık", "华丽", ("أنيق", "أنيقة"), ("מפואר", "מפוארת")),
]

# Names that are one word of their own: English, Turkish, Chinese, Arabic, Hebrew.
SINGLE = {
    "BraidHair": ("Braid", "Örgü", "辫子", "ضفيرة", "צמה"),
    "CurlyHair": ("Curly", "Kıvırcık", "卷发", "مجعد", "מתולתל"),
    "PonyTailHair": ("Ponytail", "At Kuyruğu", "马尾", "ذيل حصان", "קוקו"),
    "RabbitHair": ("Bunny Buns", "Tavşan Topuz", "兔耳发髻", "كعكة الأرنب", "פקעות ארנב"),
    "StraightHair": ("Straight", "Düz", "直发", "ناعم", "חלק"),
    "WavyHair": ("Wavy", "Dalgalı", "波浪", "مموج", "גלי"),
    "HotAccessory0": ("No Accessory", "Aksesuarsız", "无配饰", "بلا إكسسوار", "בלי אביזר"),
    "HotHeadAccessory0": ("No Hat", "Şapkasız", "无头饰", "بلا قبعة", "בלי כובע"),
    "Player30": ("Mummy", "Mumya", "木乃伊", "مومياء", "מומיה"),
    "Rainbow_Rainbow": ("Full Rainbow", "Tam Gökkuşağı", "七彩彩虹", "قوس قزح كامل", "קשת מלאה"),
    "Rainbow_Jestrel": ("Jester Rainbow", "Soytarı Gökkuşağı", "小丑彩虹", "قوس المهرج", "קשת ליצן"),
    "Rainbow_RedTones": ("Red Tones", "Kırmızı Tonlar", "红色调", "درجات الأحمر", "גווני אדום"),
}

INITIALS = {"Y": "Yellow", "G": "Green", "B": "Blue", "P": "Pink", "R": "Red", "W": "White"}


def rgb(hexcolour):
    return tuple(int(hexcolour[i:i + 2], 16) / 255 for i in (1, 3, 5))


def nearest_colour(hexcolour):
    """The colour name nearest in hue (and lightness, for white, black and brown) to a painted colour."""
    h, l, s = colorsys.rgb_to_hls(*rgb(hexcolour))
    best, best_d = None, None
    for name, row in COLOURS.items():
        if name == "Ombre":
            continue
        h2, l2, s2 = colorsys.rgb_to_hls(*rgb(row[4]))
        dh = min(abs(h - h2), 1 - abs(h - h2)) * (s + s2)
        d = dh * dh * 4 + (l - l2) ** 2 + (s - s2) ** 2 * 0.3
        if best_d is None or d < best_d:
            best, best_d = name, d
    return best


def words_of(item_id):
    return re.findall(r"[A-Z][a-z]+|[A-Z]+(?![a-z])", item_id)


def describe(item_id, kind, on_hand):
    """(noun, adjectives) of an item: adjectives are ("colour", name) or ("theme", name), in English order."""
    for theme in THEMES:
        if theme in item_id:
            noun = "hair" if kind == "Hair" else "bag" if on_hand else "crown"
            return noun, [("theme", theme)]
    if kind == "Hair":
        if item_id.startswith("Rainbow_"):
            rest = item_id[len("Rainbow_"):]
            words = [w for w in words_of(rest) if w in COLOURS]
            if not words and rest.isupper():
                words = [INITIALS[c] for c in rest if c in INITIALS]
            return "rainbow", [("colour", w) for w in words]
        if "Ombrel" in item_id:
            return "hair", [("colour", "Ombre")]
        return "hair", [("colour", nearest_colour(colour_of(item_id)))]
    if kind == "Player":
        return "outfit", [("colour", nearest_colour(colour_of(item_id)))]
    noun = "bag" if on_hand else "crown" if ("Exclusive" in item_id or "Star" in item_id) else "bow"
    if "Ombrel" in item_id:
        return noun, [("colour", "Ombre")]
    return noun, [("colour", nearest_colour(colour_of(item_id)))]


def compose(lang, noun, adjectives, flavour):
    n = NOUNS[noun]
    colours = [a for k, a in adjectives if k == "colour"]
    themes = [a for k, a in adjectives if k == "theme"]
    if lang == 0 or lang == 1:  # English, Turkish: adjectives before the noun
        words = []
        if flavour is not None:
            words.append(FLAVOURS[flavour][lang])
        words += [t if lang == 0 else THEMES[t][0] for t in themes]
        words += [c if lang == 0 else COLOURS[c][0] for c in colours]
        return " ".join(words + [n[lang]])
    if lang == 2:  # Chinese: no spaces
        words = [FLAVOURS[flavour][2]] if flavour is not None else []
        words += [THEMES[t][1] for t in themes]
        # Several colours of a rainbow read better joined without their "色".
        cs = [COLOURS[c][1] for c in colours]
        if len(cs) > 1:
            cs = [c.rstrip("色") for c in cs]
        return "".join(words + cs + [n[2]])
    # Arabic and Hebrew: the noun first, then its colours in its gender, then "of <theme>".
    word, gender = n[lang]
    form = 0 if gender == "m" else 1
    col = 2 if lang == 3 else 3
    parts = [word]
    cs = [COLOURS[c][col][form] for c in colours]
    if cs:
        parts.append((" و" if lang == 3 else "-").join(cs) if len(cs) > 1 else cs[0])
    if flavour is not None:
        parts.append(FLAVOURS[flavour][lang][form])
    parts += [THEMES[t][lang - 1] for t in themes]
    return " ".join(parts)


def catalogue():
    """Every item id once, in list order, with its kind and whether it is carried in the hand."""
    hand = {i["ItemId"] for i in json.loads((SHOP / "HandAccessoryItems.json").read_text())["ShopItemDatas"]}
    seen, out = set(), []
    for file in ["HairColorItems", "HairStyleItems", "PlayerItems", "AccessoryItems", "HeadAccessoryItems",
                 "HandAccessoryItems"]:
        data = json.loads((SHOP / (file + ".json")).read_text())
        kind = data["ShopType"]
        for item in data["ShopItemDatas"]:
            if item["ItemId"] not in seen:
                seen.add(item["ItemId"])
                out.append((item["ItemId"], kind, item["ItemId"] in hand))
    return out


def main():
    tables = [dict() for _ in LANGUAGES]
    taken = {}
    for item_id, kind, on_hand in catalogue():
        key = "ITEM_" + item_id
        if item_id in SINGLE:
            for lang in range(len(LANGUAGES)):
                tables[lang][key] = SINGLE[item_id][lang]
            continue
        noun, adjectives = describe(item_id, kind, on_hand)
        flavour = None
        while compose(0, noun, adjectives, flavour) in taken:
            flavour = 0 if flavour is None else flavour + 1
            if flavour >= len(FLAVOURS):
                raise SystemExit("no name left for " + item_id)
        taken[compose(0, noun, adjectives, flavour)] = item_id
        for lang in range(len(LANGUAGES)):
            tables[lang][key] = compose(lang, noun, adjectives, flavour)
    for lang, file in enumerate(LANGUAGES):
        with open(OUT / (file + "_items.txt"), "w", encoding="utf-8") as f:
            f.write("# Written by tools/make_item_names.py: the shop items' names, one ITEM_<id>,name a line.\n")
            for key in sorted(tables[lang]):
                f.write("%s,%s\n" % (key, tables[lang][key]))
    print("wrote the names of %d items in %d languages" % (len(tables[0]), len(LANGUAGES)))


if __name__ == "__main__":
    main()
