#pragma once
// The meta screens' scrolling lists are laid out as the list with its children "Viewport" and
// "Viewport/Content"; this hands the content to the list's scroll view when the scene did not.

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/ListView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace StudioZorvik {

inline void HookListContent(engine::ListView* list) {
    if (list == nullptr) return;
    engine::ScrollRect* scroll = list->GetScrollRect();
    if (scroll == nullptr) scroll = list->GetSceneObject()->AddComponent<engine::ScrollRect>();
    engine::Transform* viewport = list->GetTransform()->Find("Viewport");
    engine::Transform* content = viewport != nullptr ? viewport->Find("Content") : nullptr;
    if (viewport != nullptr)
        scroll->SetViewport(viewport->GetSceneObject()->GetComponent<engine::RectTransform>());
    if (content != nullptr && scroll->Content() == nullptr)
        scroll->SetContent(content->GetSceneObject()->GetComponent<engine::RectTransform>());
}

} // namespace StudioZorvik
