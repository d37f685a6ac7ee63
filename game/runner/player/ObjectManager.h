#pragma once
// ObjectManager: the run's scene registry: the orthographic and UI cameras, the hair's spring parameter
// sets, the cut-piece hair style, the finish points and confetti, and the in-world high-score label.

#include "game/framework/Singleton.h"
#include "game/runner/player/HotHairStyleType.h"

#include "engine/core/Ref.h"

#include <memory>

namespace engine {
class Camera;
class Collider;
class SceneObject;
class Transform;
struct SpringParameters;
} // namespace engine

namespace StudioZorvik {

/// A haptic pattern by name, as the registry holds it.
struct HapticPatternRef {
    std::string name;
};

class ObjectManager : public ::Singleton<ObjectManager> {
public:
    /// The orthographic camera (steering input, level editor, creative mode).
    engine::Ref<engine::Camera> OrthoCamera;
    engine::Ref<engine::Camera> UICamera;
    /// The hair's usual spring parameters.
    std::shared_ptr<engine::SpringParameters> originalUsedAsset;
    /// The hair's spring parameters while the character hangs on rails.
    std::shared_ptr<engine::SpringParameters> railsUsedAsset;
    /// Hair style of the falling cut pieces; the dressing sets it at each hair-style change.
    HotHairStyleType instantiableHairStyle = HotHairStyleType::StraightHair;
    engine::Ref<engine::SceneObject> gameEndConfetti;
    HapticPatternRef cutHairHapticPattern;
    engine::Ref<engine::Transform> finishPoint;
    engine::Ref<engine::Transform> finishCharacterPoint;
    engine::Ref<engine::SceneObject> highScoreCanvas;
    engine::Ref<engine::SceneObject> HighScoreBG;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// Plays the registry's hair-cut pattern (a heavy impact when there is no registry or the name is
    /// not a pattern).
    static void PlayCutHairHaptic();
    /// The in-world high-score label names the new high score.
    void ShowNewHighScore();

private:
    void OnPlayerTouchedFinish(engine::Collider* other);
    /// Keeps the UI camera on the overlay: screen pixels are its world units.
    void FitUICamera();
    bool subscribed_ = false;
};

} // namespace StudioZorvik
