#pragma once
// The language drop-down of the settings popup: lists the languages the game has tables for, in value
// order, shows the active one, switches to the chosen one at once and keeps the choice for the next
// launch.

#include "game/core/LanguageType.h"

#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace engine {
class Dropdown;
}

namespace StudioZorvik {

class LanguageInitializer;

class LanguageSelector : public engine::Component {
public:
    engine::Dropdown* languageDropdown = nullptr;
    LanguageInitializer* languageInitializer = nullptr;
    std::vector<std::string> languages;

    ~LanguageSelector() override;
    void Start() override;
    void OnEnable() override;
    /// The name a language's own speakers give it ("Türkçe"), as the drop-down lists it.
    static std::string NativeName(LanguageType type);
    /// The drop-down's value changed to the option at this index.
    void OnLanguageSelected(int index);

private:
    /// Shows the active language as the drop-down's value.
    void ShowActive();

    int listener_ = 0;
};

} // namespace StudioZorvik
