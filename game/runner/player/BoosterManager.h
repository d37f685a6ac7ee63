#pragma once
// Boosters: the magnet and x2 power-ups picked up on the track. BoosterManager owns the running boosters
// and their HUD items (two pooled items per kind); a repeat pickup of a running kind refills it, boosters
// count down only while the game is in play, and they end on time-out, at the finish or at the next
// level build. BoosterGO is the bobbing pickup, x2Collider the magnet's catch area on the character.

#include "game/core/CallbackList.h"
#include "game/core/records/BoosterType.h"
#include "game/framework/ZorvikAction.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

#include <vector>

namespace engine {
class Collider;
class Image;
class SphereCollider;
class Transform;
} // namespace engine

namespace StudioZorvik {
class PlayerController;
}

namespace StudioZorvik::BoosterSystem {

/// One booster's HUD item: a fill that drains with the time left.
class BoosterUI : public engine::Component {
public:
    engine::Image* FillImage = nullptr;
    BoosterSystem::BoosterType BoosterType = BoosterType::Magnet;
    float RemainingDuration = 0;

    /// The current upgraded duration of its kind.
    float totalDuration() const;
    bool IsBoosterOver() const { return RemainingDuration <= 0; }
    /// Full time, full fill, hidden.
    void ResetUI();
    void UpdateUI();
    void FillTime();
    void Tick();
    void RemapReferences(const engine::CloneMap& map) override;
};

/// A running booster.
struct ActiveBooster {
    BoosterUI* UI = nullptr;
    PlayerController* Player = nullptr;
    BoosterSystem::BoosterType BoosterType = BoosterType::Magnet;
};

class BoosterManager : public engine::Component {
public:
    static inline BoosterManager* instance = nullptr;
    /// A booster started (true) or ended (false). A plain callback list: handlers are not isolated.
    static inline CallbackList<BoosterSystem::BoosterType, bool> OnBoosterActivenessChanged;
    static inline ZorvikAction<BoosterSystem::BoosterType> OnBoosterUpgraded;

    std::vector<BoosterUI*> BoosterPrefabs;
    std::vector<BoosterUI*> DeactiveBoosters;
    std::vector<ActiveBooster> ActiveBoosters;
    engine::Transform* BoosterUIParent = nullptr;

    void ActivateBooster(BoosterSystem::BoosterType type, PlayerController* player);
    void ActivateBooster(BoosterUI* booster, PlayerController* player);
    bool IsBoosterExist(BoosterSystem::BoosterType type, const PlayerController* player) const;
    bool IsAnyBoosterExist(BoosterSystem::BoosterType type) const;
    void DeactivateBooster(ActiveBooster activeBooster);
    void DeactivateAllBoosters();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnPlayerTouchedFinish(engine::Collider* other);
    bool subscribed_ = false;
};

/// The booster pickup on the track.
class BoosterGO : public engine::Component {
public:
    BoosterSystem::BoosterType BoosterType = BoosterType::Magnet;
    float AnimationDuration = 1;
    float UpAmount = 0.5f;
    engine::Sequence sequence;
    bool init = false;
    engine::Vector3 defaultLocal;
    engine::Ref<engine::Transform> BoosterModel;

    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const engine::CloneMap& map) override;
    void Reset();
};

/// The magnet's catch area: hands touched hair pickups to the player's pull list.
class x2Collider : public engine::Component {
public:
    engine::SphereCollider* SphereCollider = nullptr;
    PlayerController* playerController = nullptr;

    void Awake() override;
    void OnEnable() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void RemapReferences(const engine::CloneMap& map) override;
};

} // namespace StudioZorvik::BoosterSystem
