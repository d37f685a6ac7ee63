#pragma once
// One step of the finish ladder. Its value (multiplierIndex) is its multiplier on the plain ladder and
// its area value on the leaderboard ladder; 0 marks the fail step. Hair bones touching the step's
// trigger count it as reached, once until the colliders are switched on again.

#include "game/core/LangVal.h"

#include "engine/core/CloneMap.h"
#include "engine/core/Component.h"
#include "engine/physics/Collider.h"

#include <memory>

namespace engine {
class Material;
}

namespace StudioZorvik {

class CameraMovement;
class FinishController;
class FinishMultiplierIdentityData;

class FinishMultiplierIdentity : public engine::Component {
public:
    int multiplierIndex = 0;
    int defaultMultiplier = 0;
    FinishMultiplierIdentityData* VisualA = nullptr;
    FinishMultiplierIdentityData* VisualB = nullptr;
    /// The step's trigger, touched by hair bones.
    engine::Collider* Collider = nullptr;
    /// The language entry of the fail label.
    LangVal failTextKey = LangVal::FAIL;
    CameraMovement* cameraMovement = nullptr;

    bool IsHighScoreMultiplier() const { return isHighScore_; }
    /// The leaderboard look while the leaderboard is on, else the plain look.
    FinishMultiplierIdentityData* ActiveVisual() const;
    /// The diamonds of the step's group (its value on the plain ladder).
    int MyDiamond() const;
    FinishController* Finish() const;

    /// Shows exactly the look that is in use.
    void InitVisuals();
    /// Label refresh at level end.
    void UpdateText();
    /// Runs whenever the step is disabled: arrow hidden, label back to its value.
    void ResetUI();
    /// Places the high-score marker on this step and shows or hides it.
    void SetHighScoreCanvasPosition(bool show);
    /// Counts the step as reached.
    void CheckHighScore();
    /// Shows the step as the run's result and ends the run from it.
    void Animate();

    void Start() override;
    void OnDisable() override { ResetUI(); }
    void OnTriggerEnter(engine::Collider* other) override { OnHairContact(other); }
    void OnTriggerStay(engine::Collider* other) override { OnHairContact(other); }
    void RemapReferences(const engine::CloneMap& map) override;

    /// The label shows this text (empty clears it).
    void SetLabel(const std::string& text);
    /// The localized fail label.
    void RefreshFailLabel();

    /// The step lights up while the hair has reached it; the light goes when the step is reset.
    void Light(bool on);
    bool IsLit() const { return lit_; }
    /// The colour a reached step lights in.
    static constexpr const char* LitColour = "#FFE14D";

private:
    void OnHairContact(engine::Collider* other);

    std::shared_ptr<engine::Material> litOver_; // the body's own material while lit
    bool lit_ = false;

    bool isHighScore_ = false;
    bool started_ = false;
};

} // namespace StudioZorvik
