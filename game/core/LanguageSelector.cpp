/*
 * Lists the languages whose text file loads in a drop-down and applies the player's choice. The
 * `languages` vector ties the steps together: it holds enum names in the same order as the
 * options, so option i always stands for languages[i], whatever native name is shown. Start builds
 * both lists and then attaches the listener; a non-zero listener_ afterwards tells OnEnable that
 * there are options to refresh. A choice goes to the initializer first and then to the
 * preferences.
 */
#include "game/core/LanguageSelector.h"

#include "game/core/LanguageInitializer.h"
#include "game/core/LanguageType.h"
#include "game/core/PrefManager.h"

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"

namespace StudioZorvik {

std::string LanguageSelector::NativeName(LanguageType type) {
    // Each language by its own name, so a player who cannot read the active one finds theirs.
    switch (type) {
    case LanguageType::Arabic:
        return "العربية";
    case LanguageType::English:
        return "English";
    case LanguageType::Hebrew:
        return "עברית";
    case LanguageType::Turkish:
        return "Türkçe";
    case LanguageType::Chinese:
        return "中文";
    default:
        return std::string(EnumNames::ToString(type));
    }
}

LanguageSelector::~LanguageSelector() {
    if (listener_ != 0 && languageDropdown) languageDropdown->OnValueChanged().RemoveListener(listener_);
}

void LanguageSelector::Start() {
    languageDropdown = GetComponent<engine::Dropdown>();
    languageInitializer = LanguageInitializer::instance();
    languages.clear();
    LanguageParser* parser = languageInitializer ? languageInitializer->Parser() : nullptr;
    for (LanguageType type : EnumNames::Values<LanguageType>()) {
        // Only the languages with a table: the others would show English under another name.
        const std::string* file = parser ? parser->FileNameOf(type) : nullptr;
        // The loaded text is dropped here; the load serves only to test that the resource exists.
        if (file && parser->LoadCsv(*file)) languages.emplace_back(EnumNames::ToString(type));
    }
    if (languageDropdown == nullptr) {
        engine::Log::Warning("LanguageSelector: no drop-down on its object");
        return;
    }
    if (languageDropdown->CaptionText() == nullptr)
        if (auto* caption = GetSceneObject()->GetComponentInChildren<engine::Text>(true))
            languageDropdown->SetCaptionText(caption);
    languageDropdown->ClearOptions();
    std::vector<std::string> shown;
    for (const std::string& name : languages) {
        const std::optional<LanguageType> type = EnumNames::Parse<LanguageType>(name);
        shown.push_back(type ? NativeName(*type) : name);
    }
    // The options must be in place before ShowActive, which picks one of them by index.
    languageDropdown->AddOptions(shown);
    ShowActive();
    // The callback tests this reference before each use, so a selector that is gone is not called.
    engine::Ref<LanguageSelector> self(this);
    listener_ = languageDropdown->OnValueChanged().AddListener([self](int index) {
        if (self) self->OnLanguageSelected(index);
    });
}

void LanguageSelector::OnEnable() {
    // The developer panels may have switched the language since the popup was last open.
    if (listener_ != 0) ShowActive();
}

// With languages {Arabic, English, Turkish} and English active, the value becomes 1. An active
// language that is not listed leaves the value as it was. Setting it without notification keeps a
// mere refresh from running OnLanguageSelected.
void LanguageSelector::ShowActive() {
    if (!languageDropdown || !languageInitializer) return;
    const std::string active(EnumNames::ToString(languageInitializer->activeLaneguageType));
    for (std::size_t i = 0; i < languages.size(); ++i)
        if (languages[i] == active) languageDropdown->SetValueWithoutNotify(static_cast<int>(i));
    languageDropdown->RefreshShownValue();
}

void LanguageSelector::OnLanguageSelected(int index) {
    if (index < 0 || index >= static_cast<int>(languages.size())) return;
    std::optional<LanguageType> language =
        EnumNames::Parse<LanguageType>(languages[static_cast<std::size_t>(index)]);
    if (!language) return;
    if (languageInitializer == nullptr) languageInitializer = LanguageInitializer::instance();
    if (!languageInitializer) return;
    languageInitializer->UpdateDebugLanguage(*language);
    // Stores the enum name, such as "Turkish", not the shown "Türkçe", so the text can be parsed
    // back.
    PrefManager::SetLanguage(languages[static_cast<std::size_t>(index)]);
}

} // namespace StudioZorvik
