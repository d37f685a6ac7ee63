#pragma once
// One look of a finish ladder step: its label, body and label renderers, the arrow shown beside the
// reached step, where the reward particle plays and, on the leaderboard look, a diamond group's amount
// and the block behind the group's steps.

#include "engine/core/CloneMap.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"

namespace StudioZorvik {

class FinishMultiplierIdentityData : public engine::Component {
public:
    engine::TextMesh* MyTextMesh = nullptr;
    engine::Renderer* myRenderer = nullptr;
    engine::Renderer* textRenderer = nullptr;
    engine::SceneObject* arrow = nullptr;
    engine::Transform* particlePoint = nullptr;
    engine::TextMesh* DiamondText = nullptr;
    engine::Transform* DiamondCubeArea = nullptr;

    /// Leaderboard look only: labels of three and four digits move left and shrink to fit.
    void Start() override;
    /// The fitting for a label that shows `value`.
    void FitLabel(int value);
    void RemapReferences(const engine::CloneMap& map) override {
        map.Remap(MyTextMesh);
        map.Remap(myRenderer);
        map.Remap(textRenderer);
        map.Remap(arrow);
        map.Remap(particlePoint);
        map.Remap(DiamondText);
        map.Remap(DiamondCubeArea);
    }
};

} // namespace StudioZorvik
