#pragma once
// The 3D corner of an offer popup: one copy of the shop's preview stage (the stage template with its
// camera and dressed preview character), made on first use far below the track, shown in a window of
// the screen while the popup is open and put away when it closes.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
}

namespace StudioZorvik {

class ShowroomCharacter;

class OfferStage : public engine::Component {
public:
    /// The stage template (the shop's "ShopStage").
    engine::SceneObject* _stageTemplate = nullptr;
    /// Where the stage's camera draws, in screen fractions (x, y from the bottom left, width, height):
    /// between the popup's header and footer, and narrow enough that the menu's fever button beside it
    /// stays out of the window.
    engine::Rect _viewport{0.28f, 0.42f, 0.44f, 0.3f};
    engine::Vector3 _stagePosition{40, -200, 0};

    /// Makes the stage when needed and shows it; its preview character, or null without a template.
    ShowroomCharacter* ShowStage();
    void HideStage();
    ShowroomCharacter* Character();

    void OnDestroy() override;

private:
    engine::Ref<engine::SceneObject> stage_;
    engine::Ref<ShowroomCharacter> character_;
};

} // namespace StudioZorvik
