#pragma once
// PlayerSecondChanceController: keeps the revive pose of the last run end and, when the player accepts
// the second chance, puts the character back on its feet at the next respawn point ahead, restores pose,
// physics, hair springs and camera, clears the obstacle that killed it and waits for a new tap.

#include "game/character/SecondChanceInfo.h"

#include "engine/core/Component.h"

#include <memory>

namespace engine {
class Transform;
}

namespace StudioZorvik {

class PlayerController;

class PlayerSecondChanceController : public engine::Component {
public:
    /// The pose kept for a revive, or none.
    std::shared_ptr<SecondChanceInfo> secondChanceInfo;
    PlayerController* playerController = nullptr;

    /// Stores the back-link and a fresh pose with the rotation frozen.
    void AwakeM(PlayerController* hub);
    /// Captures the model's pose, the body's constraints and the hair's spring parameter set.
    void SetSecondChanceInfo();
    void SetConstraints(engine::RigidbodyConstraints constraints);
    void Init() { secondChanceInfo.reset(); }
    /// The revive.
    void PlayerGivenSecondChance();
    /// The next respawn point ahead of the player (see the revive for the fall-backs); null when even the
    /// level's player point is missing.
    engine::Transform* FindRespawnTarget() const;

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace StudioZorvik
