#pragma once
// GiyotinFader: a guillotine-like obstacle that fades once, when the character has passed it by more
// than the fade distance (and is still within 15 units), or when the camera's view of the character
// runs through it. It then switches itself off and stays faded until the level restores it: when the
// obstacle is enabled again, on revive, or through FaderReset.

#include "game/runner/player/FaderBase.h"

namespace engine {
class SceneObject;
}

namespace StudioZorvik {

class GiyotinFader : public FaderBase {
public:
    /// Farthest distance to the character at which the frame check still fades.
    static constexpr float FadeRange = 15;

    GiyotinFader() { fadeOffset = 1; }

    void Update() override;

    /// Restores the fader on that object, when it has one.
    static void ResetFadeOn(engine::SceneObject* faderObject);
    /// Revive: every road fader of the scene is restored.
    static void ResetRoadFaders();

protected:
    /// Every renderer of the object's tree.
    std::vector<engine::Renderer*> ListedRenderers() const override { return ChildRenderers(); }
};

} // namespace StudioZorvik
