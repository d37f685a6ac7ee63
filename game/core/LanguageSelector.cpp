#include "game/core/LanguageSelector.h"

#include "game/core/LanguageInitializer.h"
#include "game/core/LanguageType.h"

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/ui/Dropdown.h"

namespace StudioZorvik {

LanguageSelector::~LanguageSelector() {
    if (listener_ != 0 && languageDropdown) languageDropdown->OnValueChanged().RemoveListener(listener_);
}

void LanguageSelector::Start() {
    languageDropdown = GetComponent<engine::Dropdown>();
    languageInitializer = LanguageInitializer::instance();
    languages.clear();
    for (std::string_view name : EnumNames::Names<LanguageType>())
        languages.emplace_back(name);
    if (languageDropdown == nullptr) {
        engine::Log::Warning("LanguageSelector: no drop-down on its object");
        return;
    }
    languageDropdown->ClearOptions();
    languageDropdown->AddOptions(languages);
    engine::Ref<LanguageSelector> self(this);
    listener_ = languageDropdown->OnValueChanged().AddListener([self](int index) {
        if (self) self->OnLanguageSelected(index);
    });
}

void LanguageSelector::OnLanguageSelected(int index) {
    if (index < 0 || index >= static_cast<int>(languages.size())) return;
    std::optional<LanguageType> language =
        EnumNames::Parse<LanguageType>(languages[static_cast<std::size_t>(index)]);
    if (!language) return;
    if (languageInitializer == nullptr) languageInitializer = LanguageInitializer::instance();
    if (languageInitializer) languageInitializer->UpdateDebugLanguage(*language);
}

} // namespace StudioZorvik
