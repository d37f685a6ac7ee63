#pragma once
// Turns a language file into a language record, and maps the device's language to a LanguageType.
//
// A language file ("Languages/" + the language's file name) holds one text per line: a key field
// (not read), a ',' and the text. Line k (blank lines skipped, but counted) is the text of LangVal k;
// the lines after the 137 key texts are the story speeches, translation id 138 on.

#include "game/core/LanguageType.h"
#include "game/core/LocalizationBase.h"

#include "engine/core/Component.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace StudioZorvik {

/// One entry of the parser's language map.
struct LanguageFile {
    LanguageType language = LanguageType::English;
    /// The file name under "Languages/"; with '_' read as '-' also the culture name matched at start-up.
    std::string fileName;
};

class LanguageParser : public engine::Component {
public:
    LanguageParser();

    char lineSeperater = '\n';
    char fieldSeperator = ',';
    static constexpr std::string_view languagesPath = "Languages/";
    /// File name per language, in the order culture matching walks them.
    std::vector<LanguageFile> languageNames;

    /// The record every load fills.
    LocalizationBase& ActiveRecord() { return *activeLanguage_; }

    /// Loads the language's file into the record and returns it. A language without a usable file
    /// (no entry, no resource, fewer than 137 texts) is logged and English is loaded instead; when that
    /// fails too the record keeps its texts.
    LocalizationBase* SetLanguage(LanguageType type);
    /// Same, with the story-speech switch given instead of read from the remote values.
    LocalizationBase* SetLanguage(LanguageType type, bool idleLevelEndActive);

    /// The text resource "Languages/" + name.
    std::optional<std::string> LoadCsv(std::string_view fileName) const;
    /// The ordered values of a language file.
    std::vector<std::string> LoadData(std::string_view text) const;
    /// The caption table of a language file ("<file>_ui": one "KEY,text" per line, "\n" a line break).
    static std::map<std::string, std::string, std::less<>> LoadCaptions(std::string_view text);
    /// Fills the record from a value list.
    void SetLocalizationBase(const std::vector<std::string>& values, bool idleLevelEndActive);

    static std::string RemoveChars(std::string text, std::string_view chars);
    static std::string RemoveChar(std::string text, char ch);

    /// The file name of a language, or nothing when the map has no entry.
    const std::string* FileNameOf(LanguageType type) const;

    // Language detection from the platform facts.
    LanguageType GetLanguageTypeFromSystemLanguage() const;
    LanguageType GetLanguageTypeFromCulture() const;
    /// The user-interface culture's match, or nothing.
    std::optional<LanguageType> GetLanguageTypeFromCultureUI() const;
    /// The two-letter code of the device locale's language; "Error" when the device tells none.
    static std::string GetTwoLetterISOLanguage();

    /// The built-in language map (culture-style file names).
    static std::vector<LanguageFile> DefaultLanguageNames();

private:
    bool TryLoad(LanguageType type, bool idleLevelEndActive);
    std::optional<LanguageType> MatchCulture(const std::string& culture) const;

    std::shared_ptr<LocalizationBase> activeLanguage_;
};

} // namespace StudioZorvik
