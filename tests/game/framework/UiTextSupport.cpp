/*
 * Creates a UI text on a new RectTransform object and reads it back through a reference, giving
 * "<gone>" when that reference is empty.
 */
#include "UiTextSupport.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace fwtest {

engine::Ref<engine::Text> MakeUiText(const std::string& shown) {
    auto* text = engine::SceneObject::Create<engine::RectTransform>("ui text")->AddComponent<engine::Text>();
    text->SetText(shown);
    return text;
}

std::string UiTextOf(const engine::Ref<engine::Text>& text) {
    return text ? text->GetText() : std::string("<gone>");
}

} // namespace fwtest
