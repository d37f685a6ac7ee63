#pragma once
// Scissor: a saw or a guillotine (an object whose name contains "Guillotine"). Where a hair bone touches
// it, the strand is cut at the first hidden bone below the touched one; the first cut after an enable
// gives a haptic and, 0.5 s later, reports the hair lost. It ends the run only while the remote
// "SawCanKillPlayer" is on. Fever switches all cutting off through `canCut`.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/DelayedCall.h"
#include "engine/routine/Routine.h"

namespace engine {
class SceneObject;
class Transform;
} // namespace engine

namespace StudioZorvik {

class Scissor : public engine::Component {
public:
    static constexpr float EnableDelay = 0.02f;
    static constexpr float ReportDelay = 0.5f;
    static constexpr float CameraUpdateDelay = 2.0f;
    static constexpr float CameraLerp = 0.08f;
    static constexpr float PieceLifetime = 3.0f;

    /// Cutting is allowed; off while fever runs.
    static inline bool canCut = true;

    bool canKillCharacter = false;
    bool hasHaptic = false;
    bool guillotine = false;
    engine::DelayedCallHandle run;
    /// The object that carries the cutter's fader.
    engine::Ref<engine::SceneObject> Fader;

    virtual void AdvancedHaptic();
    /// The first object below the bone (hidden ones included) that is not active in the scene, or none.
    static engine::Transform* FirstHiddenBone(engine::Transform* bone);

    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider* other) override;

private:
    engine::Routine HairLossReport(int lengthBefore);
    engine::DelayedCallHandle armCall_;
};

} // namespace StudioZorvik
