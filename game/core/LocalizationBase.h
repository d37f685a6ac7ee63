#pragma once
// One language record: the texts of every LangVal key and the translated story speeches. A record
// filled from a language file answers from its table; a record marked isChina answers from its fixed
// fields, which are editor data.

#include "game/core/LangVal.h"
#include "game/framework/LanguageRecord.h"
#include "game/framework/ScriptableBase.h"

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace StudioZorvik {

class LocalizationBase : public ScriptableBase, public Felmora::LanguageRecord {
public:
    bool isChina = false;
    /// Translated story speeches and dialog choices by translation id.
    std::map<int, std::string> IdleStorySpeeches;
    /// The table filled from a language file.
    std::map<LangVal, std::string> langValues;
    /// The screens' own captions by caption key (the language's caption table, "<file>_ui").
    std::map<std::string, std::string, std::less<>> captions;
    /// The fixed text fields by field name (TOAST_MESSAGE_AD, HIGH_SCORE, ..., MOREKEYS).
    std::map<std::string, std::string, std::less<>> fixedTexts;
    std::string X_TEXT = "x";
    /// The in-run praise texts.
    std::array<std::string, 5> VISUAL_FEEDBACK_TEXTS;

    /// The text of a key; empty when the record has no text for it.
    std::string Get(LangVal key) const;

    // As the framework's texts read the record: keys by their LangVal name, then the caption keys.
    std::string Get(std::string_view key) const override;
    bool IsChina() const override { return isChina; }
    std::string XText() const override { return X_TEXT; }
    std::vector<std::string> VisualFeedbackTexts() const override {
        return {VISUAL_FEEDBACK_TEXTS.begin(), VISUAL_FEEDBACK_TEXTS.end()};
    }

    /// A fixed field by name; empty when unset.
    const std::string& Fixed(std::string_view field) const;
    /// Sets a fixed field; false for a name that is not one of the record's fields.
    bool SetFixed(std::string_view field, std::string text);
    /// Every fixed field's name, in declaration order.
    static const std::vector<std::string_view>& FixedFieldNames();
    /// Fills the fixed fields from a JSON object of field name -> text. Unknown names are logged and skipped.
    bool LoadFixedTexts(std::string_view json, std::string_view origin);
};

} // namespace StudioZorvik
