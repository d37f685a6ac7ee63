/*
 * Finds a caption for the active language, breaks it over two lines where needed and writes it to
 * the bound texts. UpdateText drives this: CaptionOf looks the caption up by key or by name, the
 * language decides which break rule applies, and Write sends the result to the UI texts or, when
 * that list is empty, to the 3D meshes. SetNewTextContent skips the lookup and has its own break
 * rules and font settings. Awake fills an empty binding before OnEnable and Start write to it.
 */
#include "game/framework/TextUpdater.h"

#include "game/framework/FelUtil.h"
#include "game/framework/LanguageRecord.h"
#include "game/framework/SystemExt.h"
#include "game/framework/TextMeshWriter.h"

#include "engine/core/CloneMap.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace Felmora {

namespace {

using Accessor = std::string (*)();

/// Names 0 to 38 read a FelUtil accessor (37 has no caption).
constexpr std::array<Accessor, 39> kAccessors = {
    &FelUtil::HIGH_SCORE,
    &FelUtil::SWIPE_TO_PLAY,
    &FelUtil::START_LONGER_BUTTON_TEXT,
    &FelUtil::RATE,
    &FelUtil::SOUND,
    &FelUtil::VIBRATION,
    &FelUtil::RESTART,
    &FelUtil::EXIT,
    &FelUtil::RESUME,
    &FelUtil::GET,
    &FelUtil::CLAIM,
    &FelUtil::SHOP,
    &FelUtil::TAP_FOR_TEXT,
    &FelUtil::FEVER_MODE,
    &FelUtil::TAP_AND_HOLD,
    &FelUtil::X_TEXT,
    &FelUtil::HOT_TEXT,
    &FelUtil::TRENDY_TEXT,
    &FelUtil::STAR_TEXT,
    &FelUtil::UNLOCK_RANDOM_TEXT,
    &FelUtil::GET_FREE_TEXT,
    &FelUtil::SUCCESS_TEXT,
    &FelUtil::YOU_FAILED_TEXT,
    &FelUtil::RETRY_TEXT,
    &FelUtil::SECOND_CHANCE_TEXT,
    &FelUtil::OPEN_ALL_TEXT,
    &FelUtil::BEST_PRIZE_TEXT,
    &FelUtil::CONTINUE_TEXT,
    &FelUtil::LOSE_IT_TEXT,
    &FelUtil::FAIL_TEXT,
    &FelUtil::ON_TEXT,
    &FelUtil::OFF_TEXT,
    &FelUtil::TAP_CHESTS_TO_OPEN_TEXT,
    &FelUtil::SHOWROOM_CLAIM_TEXT,
    &FelUtil::FREE_TEXT,
    &FelUtil::IT_LOOKS_GREAT_ON_YOU_TEXT,
    &FelUtil::MUSIC_TEXT,
    nullptr,
    &FelUtil::TOO_SHORT,
};

// An empty string counts as blank too, so UpdateText treats a missing caption and one of spaces
// alike.
bool IsBlank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

/// The part before the first separator, a line feed, and the part up to the second separator.
std::string BreakAt(const std::string& text, std::string_view separator) {
    // The separator must occur in the text, otherwise Split returns one part and parts[1] does not
    // exist. Both callers check this with find first. Whatever follows a second separator is
    // dropped: "a;b;c" gives "a" and "b".
    const std::vector<std::string> parts = StudioZorvik::SystemExt::Split(text, separator);
    return parts[0] + "\n" + parts[1];
}

/// The n-th (1-based) space becomes a line feed; unchanged when there are fewer spaces.
std::string BreakAtSpace(std::string text, int n) {
    std::size_t at = std::string::npos;
    for (int i = 0; i < n; ++i) {
        // Each search starts one past the last hit. In "tap and hold" with n = 2 the hits are 3
        // and 7, which gives "tap and" over "hold".
        at = text.find(' ', at == std::string::npos ? 0 : at + 1);
        if (at == std::string::npos) return text;
    }
    text[at] = '\n';
    return text;
}

// Without an active record the answer is false, so SetNewTextContent then uses the rule for
// spaces.
bool IsChinaRecord() {
    const LanguageRecord* record = LanguageRecord::Active();
    return record && record->IsChina();
}

} // namespace

std::string TextUpdater::CaptionOf(TextName name) {
    // The number is used directly as index into kAccessors, so the table's order must follow the
    // enum values. The null entry at 37 keeps TOO_SHORT at 38.
    const int value = static_cast<int>(name);
    if (value >= 0 && value < static_cast<int>(kAccessors.size()))
        return kAccessors[static_cast<std::size_t>(value)] ? kAccessors[static_cast<std::size_t>(value)]()
                                                           : std::string();
    if (value > static_cast<int>(TextName::MOREKEYS)) return {};
    const LanguageRecord* record = LanguageRecord::Active();
    if (!record) return {};
    // From DIAMOND on every name is the language key of the same name.
    std::string caption = record->Get(EnumNames::ToString(name));
    // Bare "{}" marks in these captions get numbers, so "x {} y" is returned as "x {0} y".
    // Captions of other names are returned as stored.
    if (name == TextName::WEEK || name == TextName::DAYSLEFT || name == TextName::DAYS)
        caption = StudioZorvik::SystemExt::FormatCurlyBraces(caption);
    return caption;
}

// Goes straight to the record: neither the accessor table nor the placeholder numbering applies to
// keys.
std::string TextUpdater::CaptionOf(std::string_view key) {
    const LanguageRecord* record = LanguageRecord::Active();
    return record ? record->Get(key) : std::string();
}

// UpdateText asks this only for captions found by name and outside the China record.
bool TextUpdater::IsLineBreakCaption(TextName name) {
    switch (name) {
    case TextName::HigScoreText:
    case TextName::StartLonger:
    case TextName::FEVER_MODE:
    case TextName::UNLOCK_RANDOM_TEXT:
    case TextName::YOU_FAILED_TEXT:
    case TextName::SECOND_CHANCE_TEXT:
    case TextName::OPEN_ALL_TEXT:
    case TextName::BEST_PRIZE_TEXT:
    case TextName::TOO_SHORT:
        return true;
    default:
        return false;
    }
}

void TextUpdater::UpdateText() {
    const bool byKey = !textKey.empty();
    std::string caption = byKey ? CaptionOf(std::string_view(textKey)) : CaptionOf(textName);
    if (IsBlank(caption)) return; // also without a language record: the texts keep what they show
    if (IsChinaRecord()) {
        // The China record marks its breaks with ";" in the caption itself, so this applies to
        // names and keys alike.
        if (caption.find(';') != std::string::npos) caption = BreakAt(caption, ";");
    } else if (!byKey && IsLineBreakCaption(textName)) {
        // Only the first space is replaced: "GET MORE NOW" becomes "GET" over "MORE NOW".
        caption = BreakAtSpace(std::move(caption), 1);
    }
    Write(caption);
}

void TextUpdater::SetNewTextContent(std::string_view text) {
    std::string t(text);
    // A comma decides the break in any language and is replaced by it. Without one, "one two
    // three" becomes "one two" over "three", while under the China record the text stays on one
    // line.
    if (t.find(',') != std::string::npos)
        t = BreakAt(t, ",");
    else if (!IsChinaRecord())
        t = BreakAtSpace(std::move(t), 2);
    constexpr float kLineSpacing = 0.85f;
    // The choice depends on the list having entries, not on their still existing: with only dead
    // refs in it, the meshes are not written either.
    if (!texts.empty()) {
        for (const auto& ref : texts) {
            if (engine::Text* uiText = ref.Get()) {
                uiText->SetLineSpacing(kLineSpacing);
                uiText->SetResizeTextMaxSize(55);
                uiText->SetText(t);
            }
        }
    } else {
        TextMeshWriter::Write(textMeshes, t, kLineSpacing);
    }
}

void TextUpdater::Write(const std::string& caption) {
    if (!texts.empty()) {
        for (const auto& ref : texts) {
            engine::Text* uiText = ref.Get();
            if (uiText == nullptr) continue;
            // The screens are laid out for their own words: a caption in other words (a longer language)
            // may shrink, down to 60 % of the laid-out size, rather than break a word or leave its box.
            if (!uiText->ResizeTextForBestFit() && uiText->GetText() != caption) {
                const int size = uiText->FontSize();
                uiText->SetResizeTextMaxSize(size);
                uiText->SetResizeTextMinSize(std::max(8, size * 3 / 5));
                uiText->SetResizeTextForBestFit(true);
            }
            uiText->SetText(caption);
        }
    } else {
        TextMeshWriter::Write(textMeshes, caption);
    }
}

// Bindings set in the scene win; the object's own text is used only when both lists are empty.
void TextUpdater::Awake() {
    if (texts.empty() && textMeshes.empty())
        if (engine::Text* own = GetComponent<engine::Text>()) texts.emplace_back(own);
}

void TextUpdater::OnEnable() {
    // Without a record nothing is written yet; Start tries again without this check.
    if (LanguageRecord::Active()) UpdateText();
}

void TextUpdater::Start() {
    UpdateText();
}

void TextUpdater::RemapReferences(const engine::CloneMap& map) {
    // Both lists must pass through the map, since Write may use either one.
    map.Remap(texts);
    TextMeshWriter::Remap(textMeshes, map);
}

} // namespace Felmora
