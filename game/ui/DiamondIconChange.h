#pragma once
// Shows the old or the new diamond picture, by the remote switch new_diamond_ui_active.

#include "engine/core/Component.h"

namespace engine {
class SceneObject;
}

namespace StudioZorvik {

class DiamondIconChange : public engine::Component {
public:
    engine::SceneObject* _oldIcon = nullptr;
    engine::SceneObject* _newIcon = nullptr;

    void Start() override;
};

} // namespace StudioZorvik
