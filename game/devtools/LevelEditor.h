#pragma once
// LevelEditor: the in-game level editor's scene object. While it is there and active, the track's
// fail contacts are not routed, buttons and stop signs stay editable, and pieces are not hidden behind
// the camera. The editor's tools come with the developer tools.

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace StudioZorvik {

class LevelEditor : public engine::Component {
public:
    static inline LevelEditor* Instance = nullptr;

    /// The editor exists and its object is active.
    static bool IsActive() { return Instance != nullptr && Instance->GetSceneObject()->ActiveInHierarchy(); }

    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
};

} // namespace StudioZorvik
