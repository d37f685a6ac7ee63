#pragma once
// UI texts for test files that also use 3D text meshes (the two headers cannot share a translation
// unit yet).

#include "engine/core/Ref.h"

#include <string>

namespace engine {
class Text;
}

namespace fwtest {
engine::Ref<engine::Text> MakeUiText(const std::string& shown);
std::string UiTextOf(const engine::Ref<engine::Text>& text);
} // namespace fwtest
