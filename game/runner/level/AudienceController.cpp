/*
 * Gives each spectator a random clip and moves its body to match. Start stores the rest pose and
 * the chosen name; Update reads the phase of the playing state and sets the pose as rest plus an
 * offset.
 */
#include "game/runner/level/AudienceController.h"

#include "engine/core/CloneMap.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"

#include <cmath>

namespace StudioZorvik {

void AudienceController::RemapReferences(const engine::CloneMap& map) {
    map.Remap(animator);
}

void AudienceController::Start() {
    if (animator == nullptr) animator = GetComponent<engine::Animator>();
    rest_ = GetTransform()->LocalPosition();
    restEuler_ = GetTransform()->LocalEulerAngles();
    if (animator == nullptr || !animator->Controller()) return;
    const std::vector<engine::AnimationClip> clips = animator->Controller()->AnimationClips();
    if (clips.empty()) return;
    // Drawn from the engine's generator as it stands: a seeded run stays reproducible.
    const int pick = engine::Random::Range(0, static_cast<int>(clips.size()));
    const engine::AnimationClip& clip = clips[static_cast<std::size_t>(pick)];
    played_ = clip.name;
    // The third argument is a random moment within the clip, between 0 and its length.
    animator->Play(clip.name, 0, engine::Random::Range(0.0f, clip.length));
}

void AudienceController::Update() {
    if (animator == nullptr || played_.empty() || !animator->Enabled()) return;
    const engine::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    // Only the fraction counts, as the whole part is finished loops: 2.25 gives 0.25, a phase of
    // pi/2, where Cheer stands at its full 0.35.
    const float phase = (info.normalizedTime - std::floor(info.normalizedTime)) * 2.0f * engine::Mathf::PI;
    engine::Vector3 offset;
    engine::Vector3 turn;
    if (info.IsName("Cheer")) {
        offset.y = 0.35f * std::fabs(std::sin(phase));
    } else if (info.IsName("Clap")) {
        offset.y = 0.08f * std::fabs(std::sin(2.0f * phase));
    } else if (info.IsName("Wave")) {
        turn.z = 12.0f * std::sin(phase);
    }
    // Added to the stored rest pose, not the current one, so offsets never pile up and other
    // states return to rest.
    GetTransform()->SetLocalPosition(rest_ + offset);
    GetTransform()->SetLocalEulerAngles(restEuler_ + turn);
}

} // namespace StudioZorvik
