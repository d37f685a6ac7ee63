#pragma once
// The finish object of a level: the trigger that ends the run and the ladder of multiplier steps along
// which the hair is stretched at the end of a won run. The ladder is built once per finish object: the
// authored steps, followed by 450 generated ones, each 5 above the one before and 0.078 lower, made a
// few a frame while the finish is in play (all at once when the ladder is needed before). With the
// leaderboard on, the steps are gathered into diamond groups by the remote level_end_score_layout. The step
// the hair reaches sets the run's reward and the high score; after a wait that grows with the hair length the
// run ends as a fail (only the fail step) or a win.

#include "game/framework/Singleton.h"
#include "game/framework/ZorvikAction.h"
#include "game/runner/level/LevelEndAreaData.h"

#include "engine/core/CloneMap.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/routine/DelayedCall.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace StudioZorvik {

class FinishMultiplierIdentity;

struct FinishAreaData {
    std::shared_ptr<engine::Material> Material;
    std::shared_ptr<engine::Material> TextMaterial;
};

class FinishController : public ::Singleton<FinishController> {
public:
    static constexpr int GeneratedSteps = 450;
    /// Generated steps made in each frame the finish is in play, until the ladder is whole.
    static constexpr int StepsMadeAFrame = 4;
    static constexpr int StepValueGap = 5;
    /// How far (across the ground) a won runner may stand from the finish for its podium to show.
    static constexpr float PodiumReach = 10;
    static constexpr float StepDrop = 0.078f;
    /// The result wait: Base + Growth * clamp(hair length / FullLength, 0, 1) seconds.
    static constexpr float ResultWaitBase = 1.75f;
    static constexpr float ResultWaitGrowth = 2.25f;
    static constexpr float ResultWaitFullLength = 45.0f;
    /// The last-chance count never lifts a result to a step of this value or less.
    static constexpr int LastChanceMinimum = 15;

    /// The tip of the hair's longest strand, when there is hair (the last-chance count uses it).
    static inline std::function<std::optional<engine::Vector3>()> LongestStrandTip;

    // Editor data.
    std::vector<FinishAreaData> FinishAreaDatas;
    std::vector<FinishMultiplierIdentity*> finishMultiplierIdentities;
    engine::Transform* FinishCameraPoint = nullptr;
    engine::Transform* FinishLookAtPoint = nullptr;
    engine::Transform* FinishCharacterPoint = nullptr;
    engine::SceneObject* Confetti = nullptr;
    engine::Transform* FinalTexture = nullptr;
    std::vector<engine::SceneObject*> HairAdders;
    engine::Collider* Collider = nullptr;
    std::vector<std::shared_ptr<engine::Material>> NoTagTextMaterials;
    engine::SceneObject* audience = nullptr;
    FinishMultiplierIdentity* FinishMultiplierPrefab = nullptr;
    engine::SceneObject* FinishMultipliersBaseObject = nullptr;
    /// Where the character stands at the end: hidden while the level is run, shown when the runner
    /// reaches the finish.
    engine::SceneObject* podium = nullptr;

    // State.
    std::vector<engine::Vector3> hairDefaultPosses;
    std::vector<engine::Vector3> hairDefaultScales;
    std::vector<LevelEndAreaData> LevelEndAreaDatas;
    FinishMultiplierIdentity* lastFinishMultiplier = nullptr;

    FinishController() = default;
    FinishController(const FinishController& other);
    ~FinishController() override;

    /// Every step of the ladder, the generated ones made first if some are still to come.
    const std::vector<FinishMultiplierIdentity*>& FinishMultiplierIdentities() {
        CompleteLadder();
        return finishMultiplierIdentities;
    }
    /// The steps made so far, without making the rest.
    std::size_t StepsMade() const { return finishMultiplierIdentities.size(); }
    /// Makes the generated steps still to come.
    void CompleteLadder();
    FinishMultiplierIdentity* lastHighScoreMultiplier() const { return lastHighScore_; }
    void lastHighScoreMultiplier(FinishMultiplierIdentity* step) { lastHighScore_ = step; }

    void SetActiveFinishMultipliers(bool active);
    void UpdateFinishMultiplierText();
    int GetDiamondByArea(int area);
    FinishMultiplierIdentity* GetFirstMultiplier() const;
    /// Switches the collider of every step.
    void ActivateFinishMultipliers(bool active);
    /// The hair stretch is complete: the result follows after the wait.
    void PrepareAnimate(int hairLength);
    /// The result wait for a hair length.
    static float ResultWait(int hairLength);
    /// Makes the step the run's reward (refused when it lies above the step already reached).
    void SetLastMultiplier(FinishMultiplierIdentity* step);
    void AnimateFinish();
    void ActivatePodyumLight(float /*time*/) {}
    /// The hair has reached the finish: the high-score marker shows on its step.
    void OnPlayerTouchedFinish(engine::Collider* other);
    /// Shows the podium (the finish being in play).
    void ShowPodium();
    void Update() override;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void RemapReferences(const engine::CloneMap& map) override;

    /// Whether the result routine is waiting.
    bool IsWaitingForResult() const { return result_.IsAlive(); }

private:
    /// Makes up to `count` of the generated steps still to come, each one lower and 5 above.
    void AddFinishMultiplierParts(int count);
    void PrepareStep(std::size_t index);
    /// The ladder is whole: the leaderboard's diamond groups are laid over it.
    void LadderComplete();
    void SetLevelEndAreas();
    void SetAreasToVisuals();
    void CheckLastFinish();
    void Unsubscribe();
    /// Once the result shows, the ladder's colliders leave the simulation (the steps stay in view);
    /// the next use of the finish brings them back.
    void TakeLadderOutOfSimulation();
    void BringLadderBack();

    FinishMultiplierIdentity* lastHighScore_ = nullptr;
    engine::DelayedCallHandle result_;
    ZorvikHandler<engine::Collider*> touched_;
    bool subscribed_ = false;
    /// The contact boxes of the steps (their triggers are the steps' own `Collider`).
    std::vector<engine::Collider*> ladderContacts_;
    bool ladderOut_ = false;
    int stepsToMake_ = 0;
    /// The steps' triggers as ActivateFinishMultipliers last switched them; the generated steps made
    /// after it take the same.
    std::optional<bool> stepCollidersOn_;
};

} // namespace StudioZorvik
