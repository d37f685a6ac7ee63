/*
 * Turns language files into one record that is refilled in place. A load goes from the file name
 * of the language through LoadCsv and LoadData to a list of texts, whose positions, not whose
 * keys, decide which LangVal each text belongs to. The list is checked for length before the
 * record is touched, and the two optional caption tables are read after it. When a language cannot
 * be loaded, SetLanguage tries English and otherwise returns the record unchanged. A separate
 * chain of lookups picks the first language from what the platform reports.
 */
#include "game/core/LanguageParser.h"

#include "game/core/records/DialogValues.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Resources.h"

#include <algorithm>
#include <cctype>

namespace StudioZorvik {

namespace {

// An empty line counts as blank too, as does one that holds only '\r'. The cast is needed because
// isspace is undefined for negative char values.
bool IsBlank(std::string_view line) {
    return std::all_of(line.begin(), line.end(),
                       [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

// The search goes on behind the inserted text, so a replacement that contains the pattern is not
// replaced again. The pattern must not be empty, or the loop would never end.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    std::size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        pos += to.size();
    }
    return text;
}

// Returns at least one part, and keeps empty ones: "a,,b" cut at ',' gives "a", "" and "b". The
// parts are views into the given text, which must outlive them unchanged.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t cut = text.find(separator, start);
        if (cut == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, cut - start));
        start = cut + 1;
    }
}

std::string DashForm(std::string name) {
    std::replace(name.begin(), name.end(), '_', '-');
    return name;
}

} // namespace

// The record is made once and refilled by every load, so a pointer returned by SetLanguage sees
// the texts of later switches as well.
LanguageParser::LanguageParser()
    : languageNames(DefaultLanguageNames()), activeLanguage_(std::make_shared<LocalizationBase>()) {}

// Each name serves twice: as the start of the resource names and, with '_' turned into '-', as the
// culture name that MatchCulture compares. Renaming an entry changes both.
std::vector<LanguageFile> LanguageParser::DefaultLanguageNames() {
    using L = LanguageType;
    return {
        {L::Afrikaans, "af_ZA"},    {L::Arabic, "ar_SA"},     {L::Catalan, "ca_ES"},    {L::Danish, "da_DK"},
        {L::German, "de_DE"},       {L::English, "en_US"},    {L::SpanishLA, "es_MX"},  {L::Spanish, "es_ES"},
        {L::Persian, "fa_IR"},      {L::FrenchCA, "fr_CA"},   {L::French, "fr_FR"},     {L::Hebrew, "he_IL"},
        {L::Hindi, "hi_IN"},        {L::Hungarian, "hu_HU"},  {L::Indonesian, "id_ID"}, {L::Italian, "it_IT"},
        {L::Japanese, "ja_JP"},     {L::Korean, "ko_KR"},     {L::Dutch, "nl_NL"},      {L::Polish, "pl_PL"},
        {L::PortugueseBR, "pt_BR"}, {L::Portuguese, "pt_PT"}, {L::Romanian, "ro_RO"},   {L::Russian, "ru_RU"},
        {L::Serbian, "sr_RS"},      {L::Swedish, "sv_SE"},    {L::Thai, "th_TH"},       {L::Turkish, "tr_TR"},
        {L::Ukrainian, "uk_UA"},    {L::Vietnamese, "vi_VN"}, {L::Chinese, "zh_CN"}};
}

// The pointer leads into languageNames and holds only while that list is not changed.
const std::string* LanguageParser::FileNameOf(LanguageType type) const {
    for (const LanguageFile& entry : languageNames)
        if (entry.language == type) return &entry.fileName;
    return nullptr;
}

std::optional<std::string> LanguageParser::LoadCsv(std::string_view fileName) const {
    // Nothing is put between the two parts, so any separator the path needs must already be at the
    // end of languagesPath.
    return engine::Resources::LoadText(std::string(languagesPath) + std::string(fileName));
}

std::vector<std::string> LanguageParser::LoadData(std::string_view text) const {
    std::vector<std::string> values;
    std::vector<std::string_view> lines = Split(text, lineSeperater);
    for (std::size_t number = 0; number < lines.size(); ++number) {
        // A blank line adds no value, so the texts after it move up one position, while number
        // still counts it.
        if (IsBlank(lines[number])) continue;
        std::string line(lines[number]);
        // Story lines turn the two characters '\' and 'n' into a real line break. Other lines just
        // lose their backslashes, so the same two characters would leave an 'n' behind.
        if (DialogSystem::DialogValues::IsStoryLine(static_cast<int>(number)))
            line = ReplaceAll(std::move(line), "\\n", "\r\n");
        else
            line = RemoveChar(std::move(line), '\\');

        std::vector<std::string_view> fields = Split(line, fieldSeperator);
        std::string value;
        if (fields.size() < 2) {
            // Keeps the positions of the lines after it: the text of this key stays empty.
            engine::Log::Warningf("Language file line {} has no '{}' between key and text", number,
                                  fieldSeperator);
        } else {
            // Only the first separator divides key from text. Later ones belong to the text and
            // are put back: the fields KEY, a and b give "a", the separator, "b".
            for (std::size_t i = 1; i < fields.size(); ++i) {
                if (i > 1) value += fieldSeperator;
                value += fields[i];
            }
        }
        // A text with a closing tag keeps its quotes and slashes, since the markup needs them;
        // other texts lose both characters.
        if (value.find("</") == std::string::npos) value = RemoveChars(std::move(value), "\"/");
        values.push_back(std::move(value));
    }
    return values;
}

void LanguageParser::SetLocalizationBase(const std::vector<std::string>& values, bool idleLevelEndActive) {
    LocalizationBase& record = *activeLanguage_;
    auto valueAt = [&](std::size_t i) { return i < values.size() ? values[i] : std::string(); };
    // With equal sizes the strings are replaced inside the existing map. Otherwise a full table is
    // built, in which a key without a value gets an empty string, and swapped in as a whole.
    if (record.langValues.size() == values.size()) {
        const std::size_t n = std::min<std::size_t>(LangValCount, values.size());
        for (std::size_t i = 0; i < n; ++i)
            record.langValues[static_cast<LangVal>(i)] = values[i];
    } else {
        std::map<LangVal, std::string> table;
        for (int i = 0; i < LangValCount; ++i)
            table[static_cast<LangVal>(i)] = valueAt(static_cast<std::size_t>(i));
        record.langValues = std::move(table);
    }

    // Must come after the values are in place, because it reads them back from the record.
    record.VISUAL_FEEDBACK_TEXTS = {record.Get(LangVal::NICEHAIR), record.Get(LangVal::CHIC),
                                    record.Get(LangVal::CLASSY), record.Get(LangVal::SUPERLONG),
                                    record.Get(LangVal::RAPUNZEL)};

    const int start = DialogSystem::DialogValues::StorySpeechesTranslationStartId;
    const int count = static_cast<int>(values.size());
    if (idleLevelEndActive && count >= start) {
        std::map<int, std::string> speeches;
        // Speech ids count from 1 and list positions from 0, hence the id - 1. With a start id of
        // 300 and 302 values, ids 300 to 302 take positions 299 to 301.
        for (int id = start; id <= count; ++id)
            speeches[id] = values[static_cast<std::size_t>(id - 1)];
        record.IdleStorySpeeches = std::move(speeches);
    }
}

// Returns false before the record is changed in any way, so the caller can try another language or
// keep the old texts.
bool LanguageParser::TryLoad(LanguageType type, bool idleLevelEndActive) {
    const std::string* fileName = FileNameOf(type);
    if (fileName == nullptr) {
        engine::Log::Warningf("LanguageParser: no language file is named for {}", EnumNames::ToString(type));
        return false;
    }
    std::optional<std::string> text = LoadCsv(*fileName);
    if (!text) return false; // Resources has named the missing path
    std::vector<std::string> values = LoadData(*text);
    // Fewer texts than LangVal has entries means failure, since positions decide the keys; extra
    // texts are accepted and can hold the story speeches.
    if (static_cast<int>(values.size()) < LangValCount) {
        engine::Log::Errorf("LanguageParser: {}{} holds {} texts, {} are needed", languagesPath, *fileName,
                            values.size(), LangValCount);
        return false;
    }
    SetLocalizationBase(values, idleLevelEndActive);
    // The screens' captions come with the language: a language without a caption table shows none of
    // its own (the binders keep what they show) rather than the previous language's.
    std::optional<std::string> captions = LoadCsv(*fileName + "_ui");
    // Assigned even when the table is missing, so captions of the previous language are dropped.
    activeLanguage_->captions = captions ? LoadCaptions(*captions) : decltype(activeLanguage_->captions){};
    // The shop items' names ("ITEM_<id>") come in a table of their own, written by their generator.
    if (std::optional<std::string> names = LoadCsv(*fileName + "_items"))
        activeLanguage_->captions.merge(LoadCaptions(*names));
    return true;
}

std::map<std::string, std::string, std::less<>> LanguageParser::LoadCaptions(std::string_view text) {
    std::map<std::string, std::string, std::less<>> table;
    std::vector<std::string_view> lines = Split(text, '\n');
    for (std::size_t number = 0; number < lines.size(); ++number) {
        std::string_view line = lines[number];
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // The blank test comes first, because front() must not be called on an empty line.
        if (IsBlank(line) || line.front() == '#') continue;
        const std::size_t comma = line.find(',');
        if (comma == std::string_view::npos || comma == 0) {
            engine::Log::Warningf("Caption table line {} has no key and ','", number);
            continue;
        }
        // Only the first comma divides: "KEY,Hello, you" gives the text "Hello, you". When a key
        // occurs twice, the later line wins.
        table[std::string(line.substr(0, comma))] =
            ReplaceAll(std::string(line.substr(comma + 1)), "\\n", "\n");
    }
    return table;
}

// The result is the same record whether the load succeeded, fell back or failed, so the pointer
// does not tell the caller which language is in it. English is not tried a second time when it was
// the one asked for.
LocalizationBase* LanguageParser::SetLanguage(LanguageType type, bool idleLevelEndActive) {
    if (TryLoad(type, idleLevelEndActive)) return activeLanguage_.get();
    if (type != LanguageType::English) {
        engine::Log::Warningf("LanguageParser: {} falls back to English", EnumNames::ToString(type));
        if (TryLoad(LanguageType::English, idleLevelEndActive)) return activeLanguage_.get();
    }
    engine::Log::Error("LanguageParser: no language file could be loaded; the texts stay as they were");
    return activeLanguage_.get();
}

std::string LanguageParser::RemoveChars(std::string text, std::string_view chars) {
    std::erase_if(text, [chars](char c) { return chars.find(c) != std::string_view::npos; });
    return text;
}

std::string LanguageParser::RemoveChar(std::string text, char ch) {
    std::erase(text, ch);
    return text;
}

// The table maps platform names to base languages. English has no row, because a name that is not
// found ends as English anyway. The regional variants, Hindi and Persian can come only from the
// culture lookup, which runs when the name is "Unknown" or empty.
LanguageType LanguageParser::GetLanguageTypeFromSystemLanguage() const {
    using L = LanguageType;
    static const std::pair<std::string_view, L> table[] = {{"Afrikaans", L::Afrikaans},
                                                           {"Arabic", L::Arabic},
                                                           {"Catalan", L::Catalan},
                                                           {"Chinese", L::Chinese},
                                                           {"ChineseSimplified", L::Chinese},
                                                           {"ChineseTraditional", L::Chinese},
                                                           {"Danish", L::Danish},
                                                           {"Dutch", L::Dutch},
                                                           {"French", L::French},
                                                           {"German", L::German},
                                                           {"Hebrew", L::Hebrew},
                                                           {"Hungarian", L::Hungarian},
                                                           {"Indonesian", L::Indonesian},
                                                           {"Italian", L::Italian},
                                                           {"Japanese", L::Japanese},
                                                           {"Korean", L::Korean},
                                                           {"Polish", L::Polish},
                                                           {"Portuguese", L::Portuguese},
                                                           {"Romanian", L::Romanian},
                                                           {"Russian", L::Russian},
                                                           {"SerboCroatian", L::Serbian},
                                                           {"Spanish", L::Spanish},
                                                           {"Swedish", L::Swedish},
                                                           {"Thai", L::Thai},
                                                           {"Turkish", L::Turkish},
                                                           {"Ukrainian", L::Ukrainian},
                                                           {"Vietnamese", L::Vietnamese}};
    const std::string& system = engine::Platform::SystemLanguage();
    for (const auto& [name, type] : table)
        if (system == name) return type;
    if (system == "Unknown" || system.empty()) return GetLanguageTypeFromCulture();
    return L::English;
}

// The comparison is exact, region included: "pt-BR" finds the entry pt_BR, while "en-GB" finds
// nothing.
std::optional<LanguageType> LanguageParser::MatchCulture(const std::string& culture) const {
    for (const LanguageFile& entry : languageNames)
        if (DashForm(entry.fileName) == culture) return entry.language;
    return std::nullopt;
}

LanguageType LanguageParser::GetLanguageTypeFromCulture() const {
    const std::string& culture = engine::Platform::CultureName();
    const std::string* english = FileNameOf(LanguageType::English);
    std::optional<LanguageType> match = MatchCulture(culture);
    // A match with the English file's culture does not settle the choice; the UI culture is asked
    // first. With culture "en-US" and UI culture "fr-FR" the result is French.
    if (match && !(english && DashForm(*english) == culture)) return *match;
    if (std::optional<LanguageType> ui = GetLanguageTypeFromCultureUI()) return *ui;
    // Reached when the UI culture has no entry either. The bare language code then still finds
    // Hindi for a region that is not listed.
    return GetTwoLetterISOLanguage() == "hi" ? LanguageType::Hindi : LanguageType::English;
}

std::optional<LanguageType> LanguageParser::GetLanguageTypeFromCultureUI() const {
    return MatchCulture(engine::Platform::UICultureName());
}

std::string LanguageParser::GetTwoLetterISOLanguage() {
    std::string code = engine::Platform::Facts().localeLanguageCode;
    // The placeholder equals no language code, so the caller's test for "hi" fails and English is
    // chosen.
    if (code.empty()) code = "Error";
    engine::Log::Infof("[getLanguage] {}", code);
    return code;
}

} // namespace StudioZorvik

#include "game/core/RemoteValues.h"

namespace StudioZorvik {

// The remote flag is read at each call, so its value at the time of the switch decides whether the
// story speeches are filled.
LocalizationBase* LanguageParser::SetLanguage(LanguageType type) {
    return SetLanguage(type, RemoteValues::IsIdleLevelEndActive());
}

} // namespace StudioZorvik
