#pragma once
// FeverRenderer: one obstacle part's fever look. Fever puts the ice material on every slot; tossing
// throws the part away from the character (a pushed, spinning rigid body with a box collider) and fades
// it out. When the level pool enables the part again it comes back where it was, with its own look and
// without the added body and collider.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"

#include <memory>
#include <vector>

namespace engine {
class BoxCollider;
class Renderer;
class Rigidbody;
} // namespace engine

namespace StudioZorvik {

class FeverRenderer : public engine::Component {
public:
    using MaterialList = std::vector<std::shared_ptr<engine::Material>>;

    static constexpr float TossForce = 1500;
    static constexpr float TossLift = 10;
    static constexpr int SpinMin = -50;
    static constexpr int SpinMaxExclusive = 50;
    static constexpr float FadeTime = 1;

    /// The look saved when the ice went on.
    MaterialList materials;
    engine::Ref<engine::Renderer> render;
    engine::Vector3 mDefaultPosition;
    engine::Vector3 mDefaultRotation;
    engine::Ref<engine::Rigidbody> body;
    engine::Ref<engine::BoxCollider> collider;
    /// Set in the editor: when non-empty, the look to restore.
    MaterialList SharedMaterials;

    void FeverMode(bool isFever);
    /// Throws the part away from the character.
    void Tossing();
    void Tossing(engine::Vector3 characterPosition);

    /// The obstacles' entry points: the part's fever renderer (added when missing) switches the ice
    /// look on; off only touches parts that have one.
    static void SetFeverMode(engine::Renderer* part, bool isFever);
    static void Toss(engine::Renderer* part, engine::Vector3 characterPosition);

    void Awake() override;
    void OnEnable() override;

private:
    engine::Renderer* FindRenderer();
    bool iced_ = false;
};

} // namespace StudioZorvik
