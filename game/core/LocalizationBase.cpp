/*
 * Answers text lookups for one language record from one of two stores. Lookups by name first try
 * the LangVal names and then the captions; lookups by key read langValues, or the fixed fields
 * when isChina is set. The fixed fields are filled from JSON through SetFixed, which admits only
 * names from the included table. A missing text comes back as an empty string, not as an error.
 */
#include "game/core/LocalizationBase.h"

#include "engine/core/Log.h"
#include "engine/json/JsonParse.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace StudioZorvik {

namespace {
#include "game/core/LocalizationTables.inc"

// Fixed returns a reference, so a missing field needs a string that outlives the call.
const std::string kEmpty;
} // namespace

const std::vector<std::string_view>& LocalizationBase::FixedFieldNames() {
    static const std::vector<std::string_view> names(std::begin(kFixedFieldNames),
                                                     std::end(kFixedFieldNames));
    return names;
}

const std::string& LocalizationBase::Fixed(std::string_view field) const {
    auto it = fixedTexts.find(field);
    return it == fixedTexts.end() ? kEmpty : it->second;
}

bool LocalizationBase::SetFixed(std::string_view field, std::string text) {
    const auto& names = FixedFieldNames();
    if (std::find(names.begin(), names.end(), field) == names.end()) return false;
    fixedTexts[std::string(field)] = std::move(text);
    return true;
}

bool LocalizationBase::LoadFixedTexts(std::string_view json, std::string_view origin) {
    nlohmann::json doc = engine::json::Parse(json, origin);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Log::Errorf("{}: a language record must be a JSON object of field -> text", origin);
        return false;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.key() == "VISUAL_FEEDBACK_TEXTS" && it->is_array()) {
            // Surplus array entries are ignored, and an entry that is not a string leaves the
            // earlier text in its slot.
            for (std::size_t i = 0; i < VISUAL_FEEDBACK_TEXTS.size() && i < it->size(); ++i)
                if ((*it)[i].is_string()) VISUAL_FEEDBACK_TEXTS[i] = (*it)[i].get<std::string>();
            continue;
        }
        if (!it->is_string() || !SetFixed(it.key(), it->get<std::string>()))
            engine::Log::Warningf("{}: \"{}\" is not a text field of a language record", origin, it.key());
    }
    return true;
}

std::string LocalizationBase::Get(std::string_view key) const {
    // Parse also accepts numbers: "32" would give the key with value 32. Its name is not "32", so
    // the comparison fails and the lookup goes on to the captions.
    std::optional<LangVal> value = EnumNames::Parse<LangVal>(key);
    // Only names: a decimal text is no key.
    if (value && EnumNames::ToString(*value) == key) return Get(*value);
    auto it = captions.find(key);
    return it == captions.end() ? std::string() : it->second;
}

std::string LocalizationBase::Get(LangVal key) const {
    if (!isChina) {
        auto it = langValues.find(key);
        return it == langValues.end() ? std::string() : it->second;
    }
    const int k = static_cast<int>(key);
    // These keys have no single field of their own: 32 joins two texts, and 39 to 43 read the
    // praise texts, whose order differs from the keys (41 reads slot 3, 43 reads slot 2).
    switch (k) {
    case 32:
        return Fixed("TAP_FOR_TEXT") + " " + Fixed("FEVER_MODE");
    case 39:
        return VISUAL_FEEDBACK_TEXTS[0];
    case 40:
        return VISUAL_FEEDBACK_TEXTS[1];
    case 41:
        return VISUAL_FEEDBACK_TEXTS[3];
    case 42:
        return VISUAL_FEEDBACK_TEXTS[4];
    case 43:
        return VISUAL_FEEDBACK_TEXTS[2];
    default:
        break;
    }
    // The range check must come before the table is indexed; a null entry marks a key without a
    // fixed field.
    if (k < 0 || k >= LangValCount || kFixedFieldOfKey[k] == nullptr) return {};
    return Fixed(kFixedFieldOfKey[k]);
}

} // namespace StudioZorvik
