#pragma once
// The language drop-down: lists every language by name in value order and switches to the chosen one.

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
    /// The drop-down's value changed to the option at this index.
    void OnLanguageSelected(int index);

private:
    int listener_ = 0;
};

} // namespace StudioZorvik
