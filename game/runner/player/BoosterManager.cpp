/*
 * Runs timed power-ups from pickup to expiry. Each kind has HUD items that move between a waiting
 * list and a running list: activation takes one out of the first, Update drains it, and
 * deactivation resets it and puts it back. Listeners are told after the running list has changed,
 * so a query made from a handler already sees the new state. The pickup's bobbing and the catch
 * area's growth are tweens that are restarted whenever their objects are enabled.
 */
#include "game/runner/player/BoosterManager.h"

#include "game/core/GameManager.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteValues.h"
#include "game/core/records/PlayerData.h"
#include "game/framework/FelUtil.h"
#include "game/runner/player/PlayerController.h"
#include "game/services/AnalyticsManager.h"

#include "engine/core/CloneMap.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/routine/DelayedCall.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"

#include <algorithm>
#include <cctype>

namespace StudioZorvik::BoosterSystem {

// ---- BoosterUI --------------------------------------------------------------------------------------

float BoosterUI::totalDuration() const {
    return PlayerData().GetBoosterDuration(BoosterType);
}

// The fill is the share of the kind's present duration: 3 seconds left of 12 gives 0.25. A
// duration of zero shows an empty bar instead of dividing by it.
void BoosterUI::UpdateUI() {
    const float total = totalDuration();
    if (FillImage) FillImage->SetFillAmount(total > 0 ? RemainingDuration / total : 0);
}

void BoosterUI::ResetUI() {
    RemainingDuration = totalDuration();
    UpdateUI();
    GetSceneObject()->SetActive(false);
}

void BoosterUI::FillTime() {
    RemainingDuration = totalDuration();
    UpdateUI();
}

void BoosterUI::Tick() {
    RemainingDuration -= engine::Time::DeltaTime();
}

void BoosterUI::RemapReferences(const engine::CloneMap& map) {
    map.Remap(FillImage);
}

// ---- BoosterManager ---------------------------------------------------------------------------------

void BoosterManager::Awake() {
    instance = this;
    // Fills the waiting list. A null prefab, or a copy without a BoosterUI, is passed over, so
    // that kind may have fewer items or none.
    for (BoosterUI* prefab : BoosterPrefabs) {
        if (prefab == nullptr) continue;
        for (int copy = 0; copy < 2; ++copy) {
            engine::SceneObject* o = engine::Object::Instantiate(prefab->GetSceneObject(), BoosterUIParent);
            auto* ui = o ? o->GetComponent<BoosterUI>() : nullptr;
            if (ui == nullptr) continue;
            ui->ResetUI();
            DeactiveBoosters.push_back(ui);
        }
    }
    PlayerController::OnPlayerTouchedFinish += ZORVIK_METHOD(this, &BoosterManager::OnPlayerTouchedFinish);
    subscribed_ = true;
}

// The finish callback list is static and outlives this component, so the handler has to be taken
// off here. The instance pointer is cleared only if it still names this manager, which leaves a
// newer one in place.
void BoosterManager::OnDestroy() {
    if (subscribed_)
        PlayerController::OnPlayerTouchedFinish -=
            ZORVIK_METHOD(this, &BoosterManager::OnPlayerTouchedFinish);
    subscribed_ = false;
    if (instance == this) instance = nullptr;
}

void BoosterManager::OnPlayerTouchedFinish(engine::Collider*) {
    DeactivateAllBoosters();
}

// Running boosters are matched by kind alone: a repeat pickup refills the entry, which keeps its
// first player, and returns before any event or analytics call. Otherwise a waiting item of that
// kind is started; if there is none, the pickup has no effect.
void BoosterManager::ActivateBooster(BoosterSystem::BoosterType type, PlayerController* player) {
    for (ActiveBooster& running : ActiveBoosters) {
        if (running.BoosterType != type) continue;
        running.UI->RemainingDuration = running.UI->totalDuration();
        running.UI->UpdateUI();
        return;
    }
    auto free = std::find_if(DeactiveBoosters.begin(), DeactiveBoosters.end(),
                             [type](const BoosterUI* ui) { return ui->BoosterType == type; });
    if (free == DeactiveBoosters.end()) return;
    BoosterUI* ui = *free;
    // Waiting items were last reset when they were pooled. Resetting again picks up a duration
    // that has been upgraded since.
    ui->ResetUI();
    DeactiveBoosters.erase(free);
    ActivateBooster(ui, player);

    std::string name(EnumNames::ToString(type));
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    if (auto* analytics = Analytics::AnalyticsManager::Instance())
        analytics->SendBoosterActivated(PrefManager::GetLevel(), name);
}

void BoosterManager::ActivateBooster(BoosterUI* booster, PlayerController* player) {
    ActiveBoosters.push_back({booster, player, booster->BoosterType});
    OnBoosterActivenessChanged.Invoke(booster->BoosterType, true);
    booster->GetSceneObject()->SetActive(true);
}

bool BoosterManager::IsBoosterExist(BoosterSystem::BoosterType type, const PlayerController* player) const {
    return std::any_of(ActiveBoosters.begin(), ActiveBoosters.end(), [type, player](const ActiveBooster& b) {
        return b.BoosterType == type && b.Player == player;
    });
}

bool BoosterManager::IsAnyBoosterExist(BoosterSystem::BoosterType type) const {
    return std::any_of(ActiveBoosters.begin(), ActiveBoosters.end(),
                       [type](const ActiveBooster& b) { return b.BoosterType == type; });
}

// Takes the entry by value because callers pass elements of ActiveBoosters, and a reference would
// be left dangling by the erase before the final event. The HUD item identifies the entry, so a
// second call for the same one finds nothing and returns.
void BoosterManager::DeactivateBooster(ActiveBooster activeBooster) {
    auto it = std::find_if(ActiveBoosters.begin(), ActiveBoosters.end(),
                           [&](const ActiveBooster& b) { return b.UI == activeBooster.UI; });
    if (it == ActiveBoosters.end()) return;
    activeBooster.UI->ResetUI();
    DeactiveBoosters.push_back(activeBooster.UI);
    ActiveBoosters.erase(it);
    OnBoosterActivenessChanged.Invoke(activeBooster.BoosterType, false);
}

void BoosterManager::DeactivateAllBoosters() {
    // Goes backwards because each call erases an entry. The inner bound check covers handlers that
    // end further boosters during the loop.
    for (size_t i = ActiveBoosters.size(); i-- > 0;)
        if (i < ActiveBoosters.size()) DeactivateBooster(ActiveBoosters[i]);
}

void BoosterManager::Update() {
    GameManager* game = GameManager::instance();
    if (game == nullptr || game->ActiveStatus() != GameStatus::InGame) return;
    for (size_t i = ActiveBoosters.size(); i-- > 0;) {
        if (i >= ActiveBoosters.size()) continue;
        // A copy, since DeactivateBooster erases the element. Going from the end, an erase shifts
        // only entries already visited.
        ActiveBooster running = ActiveBoosters[i];
        running.UI->RemainingDuration -= engine::Time::DeltaTime();
        running.UI->UpdateUI();
        if (running.UI->RemainingDuration <= 0) DeactivateBooster(running);
    }
}

// ---- BoosterGO --------------------------------------------------------------------------------------

void BoosterGO::RemapReferences(const engine::CloneMap& map) {
    map.Remap(BoosterModel);
}

// The rest position is recorded once, on the first call with a model, before any bobbing has moved
// it. Later calls return the model there, so repeated enabling cannot make it drift upward.
void BoosterGO::Reset() {
    engine::Transform* model = BoosterModel.Get();
    if (model != nullptr) {
        if (!init) {
            defaultLocal = model->LocalPosition();
            init = true;
        }
        model->SetLocalPosition(defaultLocal);
    }
    sequence.Kill();
}

void BoosterGO::OnEnable() {
    if (!RemoteValues::IsBoostersEnabled()) {
        GetSceneObject()->SetActive(false);
        return;
    }
    // The pickup may be destroyed or hidden again within the 0.02 seconds, so the callback holds a
    // Ref and checks both before it starts anything.
    engine::Ref<BoosterGO> self = this;
    engine::DelayedCall::Run(0.02f, [self] {
        BoosterGO* go = self.Get();
        if (go == nullptr || !go->GetSceneObject()->ActiveInHierarchy()) return;
        // Has to come before the tweens are built: it sets defaultLocal, from which both heights
        // are taken, and kills an earlier sequence.
        go->Reset();
        engine::Transform* model = go->BoosterModel.Get();
        if (model == nullptr) return;
        // With a duration of 1, a rise of 0.5 and a rest height of 2, the model goes from 2 to 2.5
        // in half a second and back in the next half, over and over until Reset kills the
        // sequence.
        const float half = go->AnimationDuration / 2;
        go->sequence = engine::Tween::NewSequence();
        go->sequence
            .Append(engine::TransformTweens::LocalMoveY(model, go->defaultLocal.y + go->UpAmount, half))
            .Append(engine::TransformTweens::LocalMoveY(model, go->defaultLocal.y, half))
            .SetLoops(-1);
    });
}

void BoosterGO::OnDisable() {
    Reset();
}

// ---- x2Collider -------------------------------------------------------------------------------------

void x2Collider::RemapReferences(const engine::CloneMap& map) {
    map.Remap(SphereCollider);
    map.Remap(playerController);
}

void x2Collider::Awake() {
    if (SphereCollider == nullptr) SphereCollider = GetSceneObject()->GetComponent<engine::SphereCollider>();
    if (SphereCollider) SphereCollider->SetRadius(RemoteValues::MagnetRadius());
}

void x2Collider::OnEnable() {
    engine::Transform* t = GetTransform();
    // Ends a growth still running from an earlier enable, so that two scale tweens do not compete
    // for the transform.
    engine::Tween::KillTarget(t);
    t->SetLocalScale(engine::Vector3::Zero());
    engine::TransformTweens::Scale(t, engine::Vector3::One(), 0.2f);
}

void x2Collider::OnTriggerEnter(engine::Collider* other) {
    if (other == nullptr || !other->GetSceneObject()->CompareTag(Felmora::FelUtil::HAIR_ADDER)) return;
    // Looked up on the first hair pickup touched and kept, so later touches skip the parent
    // search.
    if (playerController == nullptr)
        playerController = GetSceneObject()->GetComponentInParent<PlayerController>();
    if (playerController) playerController->AddToFlyingHairs(other->GetTransform());
}

} // namespace StudioZorvik::BoosterSystem
