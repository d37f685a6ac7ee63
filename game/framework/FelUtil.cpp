/*
 * Turns caption keys, item ids and reward tokens into the words a player reads. Each lookup asks
 * for the language record active at that moment and nothing is cached here, so a text has to be
 * asked for again after the language changes. ScreenText and the functions built on it fall back
 * to English words, while the captions without parameters are empty when no record is active.
 * RewardName hands shop items on to ItemName, and SceneCaption goes through CaptionKey to
 * ScreenText.
 */
#include "game/framework/FelUtil.h"

#include "game/framework/LanguageRecord.h"

#include "engine/render/Shader.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace Felmora {

// generic_string() writes a forward slash on every platform, so the value is "Levels/Level".
const std::string FelUtil::LEVELS_PATH = (std::filesystem::path("Levels") / "Level").generic_string();
// Both ids are looked up once, during static initialisation. The name strings are inline members
// defined in the header, ahead of these lines, so they are ready by then.
const int FelUtil::EMISSION_COLOR_ID = engine::Shader::PropertyToID(FelUtil::EMISSION_COLOR);
const int FelUtil::EMISSION_MAP_ID = engine::Shader::PropertyToID(FelUtil::EMISSION_MAP);

namespace {
// No active record and an empty table text give the same empty result, so callers can cover both
// cases with one empty() test.
std::string Caption(std::string_view key) {
    const LanguageRecord* record = LanguageRecord::Active();
    return record ? record->Get(key) : std::string();
}
} // namespace

std::string FelUtil::ScreenText(std::string_view key, std::string_view english) {
    std::string text = Caption(key);
    return text.empty() ? std::string(english) : text;
}

std::string FelUtil::ScreenText(std::string_view key, std::string_view english, long long n) {
    std::string text = ScreenText(key, english);
    // Just the first "{}" is filled: "{} Levels" with 7 gives "7 Levels". A caption without the
    // slot comes back unchanged.
    const std::size_t slot = text.find("{}");
    if (slot != std::string::npos) text.replace(slot, 2, std::to_string(n));
    return text;
}

// Letters and digits are kept in capitals, and each run of other characters becomes one "_".
// Leading separators are dropped because words is still empty: " Don't stop!" gives
// "UI_DON_T_STOP". Input without a letter or digit gives the bare "UI_".
std::string FelUtil::CaptionKey(std::string_view english) {
    std::string words;
    for (unsigned char c : english) {
        // Bytes from 0x80 up count as separators, so the key stays plain ASCII whatever the
        // locale, and a multi-byte character leaves a single "_".
        const bool keep = c < 0x80 && std::isalnum(c);
        if (keep)
            words += static_cast<char>(std::toupper(c));
        else if (!words.empty() && words.back() != '_')
            words += '_';
    }
    while (!words.empty() && words.back() == '_')
        words.pop_back();
    // Forty characters of words at most, as the generator cuts them.
    words = words.substr(0, 40);
    // The cut at forty can land just behind a separator, so the end is trimmed once more.
    while (!words.empty() && words.back() == '_')
        words.pop_back();
    return "UI_" + words;
}

// Empty words stay empty; without the test they would be looked up under the bare key "UI_".
std::string FelUtil::SceneCaption(std::string_view english) {
    return english.empty() ? std::string() : ScreenText(CaptionKey(english), english);
}

std::string FelUtil::ItemName(std::string_view itemId) {
    std::string name = Caption("ITEM_" + std::string(itemId));
    if (!name.empty()) return name;
    // An item the tables do not know yet: its id's words, not the id itself.
    for (std::size_t i = 0; i < itemId.size(); ++i) {
        const char c = itemId[i];
        if (c == '_') {
            name += ' ';
            continue;
        }
        // A word starts at a capital after a small letter or at a digit after a non-digit:
        // "ExclusiveAccessory27" gives "Exclusive Accessory 27". Runs of capitals and of digits
        // stay together.
        const bool wordStart = i > 0 && ((std::isupper(static_cast<unsigned char>(c)) &&
                                          std::islower(static_cast<unsigned char>(itemId[i - 1]))) ||
                                         (std::isdigit(static_cast<unsigned char>(c)) &&
                                          !std::isdigit(static_cast<unsigned char>(itemId[i - 1]))));
        // In "Bag_2" the digit starts a word right after the space made from "_"; this test
        // prevents a second space.
        if (wordStart && !name.empty() && name.back() != ' ') name += ' ';
        name += c;
    }
    return name;
}

std::string FelUtil::RewardName(std::string_view token) {
    // The last "_" parts kind from count, so a kind may hold underscores itself. Without one, cut
    // is npos, kind is the whole token and the count stays 1.
    const std::size_t cut = token.rfind('_');
    const std::string_view kind = token.substr(0, cut);
    long long count = 1;
    if (cut != std::string_view::npos) {
        const std::string digits(token.substr(cut + 1));
        // At most nine digits pass, which std::stoll can hold without throwing. A tail that is
        // empty, longer or not purely digits leaves the count at 1, though it is still cut off the
        // kind.
        if (!digits.empty() && digits.size() < 10 &&
            std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
            count = std::stoll(digits);
    }
    struct Counted {
        std::string_view kind, key, one, many;
    };
    static constexpr Counted kCounted[] = {
        {"diamond", "UI_REWARD_DIAMONDS", "{} Diamonds", "{} Diamonds"},
        {"chestkey", "UI_REWARD_CHEST_KEY", "{} Chest Key", "{} Chest Keys"},
        {"fever", "UI_REWARD_FEVER_RUSH", "{} Fever Rush", "{} Fever Rush"},
        {"startlonger", "UI_REWARD_LONGER_START", "{} Longer Start", "{} Longer Start"},
        {"saveyourhair", "UI_REWARD_HAIR_SHIELD", "{} Hair Shield", "{} Hair Shields"},
    };
    for (const Counted& c : kCounted)
        if (kind == c.kind) {
            // One table key for the one and the many: the languages that tell them apart say so with "|".
            std::string text = ScreenText(c.key, count == 1 ? c.one : c.many);
            // The form is chosen before the number goes in, because each side of the bar has its
            // own "{}". With "{} key|{} keys", 1 gives "1 key" and 3 gives "3 keys"; a text
            // without a bar serves both.
            const std::size_t bar = text.find('|');
            if (bar != std::string::npos) text = count == 1 ? text.substr(0, bar) : text.substr(bar + 1);
            const std::size_t slot = text.find("{}");
            if (slot != std::string::npos) text.replace(slot, 2, std::to_string(count));
            return text;
        }
    if (kind == "giftbox") return ScreenText("UI_REWARD_GIFT_BOX", "Gift Box");
    if (kind.empty()) return {};
    // Other kinds are taken as item ids and the count is not shown: "Bag2_1" is named as "Bag2".
    return ItemName(kind);
}

std::string FelUtil::WATCH_FOR_SPECIAL_TEXT() {
    return Caption("WATCHVIDEOSUNLOCKSPECIAL");
}
std::string FelUtil::PLAY_FOR_SPECIAL_TEXT() {
    return Caption("UNLOCKSPECIALITEMS");
}
std::string FelUtil::CLAIM() {
    return Caption("CLAIM");
}
std::string FelUtil::FAIL_TEXT() {
    return Caption("FAIL");
}
std::string FelUtil::YOU_NEED_MORE_DIAMOND() {
    return Caption("YOUNEEDMOREDIAMONDS");
}
std::string FelUtil::HIGH_SCORE() {
    return Caption("HIGHSCORE");
}
std::string FelUtil::TOAST_MESSAGE_AD() {
    return Caption("ADISNOTREADY");
}
std::string FelUtil::SWIPE_TO_PLAY() {
    return Caption("SWIPETOPLAY");
}
std::string FelUtil::LVL_TEXT() {
    return Caption("LEVEL");
}
std::string FelUtil::START_LONGER_BUTTON_TEXT() {
    return Caption("STARTLONGER");
}
std::string FelUtil::RATE() {
    return Caption("RATE");
}
std::string FelUtil::SOUND() {
    return Caption("SOUND");
}
std::string FelUtil::VIBRATION() {
    return Caption("VIBR");
}
std::string FelUtil::RESTART() {
    return Caption("RESTART");
}
std::string FelUtil::EXIT() {
    return Caption("EXIT");
}
std::string FelUtil::RESUME() {
    return Caption("RESUME");
}
std::string FelUtil::GET() {
    return Caption("GET");
}
std::string FelUtil::SHOP() {
    return Caption("SHOP");
}
std::string FelUtil::TAP_FOR_TEXT() {
    return Caption("TAPFORFEVERMODE");
}
std::string FelUtil::FEVER_MODE() {
    // The mark is added inside the record test, so that without a language the caption is empty
    // and not a lone "!".
    const LanguageRecord* record = LanguageRecord::Active();
    return record ? record->Get("FEVERMODE") + EXCMARK : std::string();
}
std::string FelUtil::TAP_AND_HOLD() {
    return Caption("TAPANDHOLD");
}
std::string FelUtil::X_TEXT() {
    const LanguageRecord* record = LanguageRecord::Active();
    return record ? record->XText() : std::string();
}
std::string FelUtil::GET_FREE_TEXT() {
    return Caption("GETFREE");
}
std::string FelUtil::UNLOCK_RANDOM_TEXT() {
    return Caption("UNLOCKRANDOM");
}
std::string FelUtil::STAR_TEXT() {
    return Caption("STAR");
}
std::string FelUtil::TRENDY_TEXT() {
    return Caption("TRENDY");
}
std::string FelUtil::HOT_TEXT() {
    return Caption("HOT");
}
std::string FelUtil::SUCCESS_TEXT() {
    const LanguageRecord* record = LanguageRecord::Active();
    return record ? record->Get("SUCCESS") + "!" : std::string();
}
std::string FelUtil::YOU_FAILED_TEXT() {
    return Caption("YOUFAILED");
}
std::string FelUtil::RETRY_TEXT() {
    return Caption("RETRY");
}
std::string FelUtil::SECOND_CHANCE_TEXT() {
    return Caption("SECONDCHANCE");
}
std::string FelUtil::OPEN_ALL_TEXT() {
    return Caption("OPENALL");
}
std::string FelUtil::BEST_PRIZE_TEXT() {
    return Caption("BESTPRIZE");
}
std::string FelUtil::CONTINUE_TEXT() {
    return Caption("CONTINUE");
}
std::string FelUtil::LOSE_IT_TEXT() {
    return Caption("LOSEIT");
}
std::string FelUtil::ON_TEXT() {
    return Caption("ON");
}
std::string FelUtil::OFF_TEXT() {
    return Caption("OFF");
}
std::string FelUtil::TAP_CHESTS_TO_OPEN_TEXT() {
    return Caption("TAPCHESTSTOOPEN");
}
// Shares the table key of CLAIM(), so a change to that text shows in both places.
std::string FelUtil::SHOWROOM_CLAIM_TEXT() {
    return Caption("CLAIM");
}
std::string FelUtil::NEW_HIGH_SCORE_TEXT() {
    return Caption("NEWHIGHSCORE");
}
std::string FelUtil::FREE_TEXT() {
    return Caption("FREE");
}
std::string FelUtil::IT_LOOKS_GREAT_ON_YOU_TEXT() {
    return Caption("ITLOOKSGREATONYOU");
}
std::vector<std::string> FelUtil::VISUAL_FEEDBACK_TEXTS() {
    const LanguageRecord* record = LanguageRecord::Active();
    return record ? record->VisualFeedbackTexts() : std::vector<std::string>{};
}
std::string FelUtil::MUSIC_TEXT() {
    return Caption("MUSIC");
}
std::string FelUtil::TOO_SHORT() {
    return Caption("TOOSHORT");
}

} // namespace Felmora
