/*
 * Plays a burst of pooled coins, each moving through a chain of tweens: pop in, scatter, pause,
 * fly to the target, land. AnimateCoin collects the spread points and starts one chain per coin,
 * Scatter uses up the points, and Land counts arrivals until the last one triggers the callback.
 * The tweens capture this object, so they must not outlive it.
 */
#include "game/ui/CoinAnimation.h"

#include "game/core/GameManager.h"
#include "game/core/SoundTable.h"
#include "game/framework/ZorvikLogger.h"
#include "game/ui/UIManager.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"

#include <algorithm>

namespace StudioZorvik {

namespace {

// Walks depth first, so nested points count too; an inactive object is skipped together with
// everything below it.
void CollectActive(engine::Transform* parent, std::vector<engine::Transform*>& out) {
    for (int i = 0; i < parent->ChildCount(); ++i) {
        engine::Transform* child = parent->GetChild(i);
        if (!child->GetSceneObject()->ActiveSelf()) continue;
        out.push_back(child);
        CollectActive(child, out);
    }
}

} // namespace

// Ends the tweens of coins still in flight, as their callbacks would otherwise run on a destroyed
// burst.
void CoinAnimation::OnDestroy() {
    for (const engine::Ref<engine::SceneObject>& coin : _coins)
        if (coin) engine::Tween::KillTarget(coin->GetTransform());
}

void CoinAnimation::AnimateCoin(engine::Transform* startPoint, std::function<void()> onComplete) {
    coinPath = GetTransform()->Find("CoinPoints");
    coinTransforms.clear();
    // Collected before any coin is parented under the same object, or the new coins would be taken
    // for spread points.
    if (coinPath != nullptr) CollectActive(coinPath, coinTransforms);
    coinCount = static_cast<int>(coinTransforms.size());
    // Read once, before the burst moves to the start point; a target that moves later is not
    // followed.
    targetPosition = targetTransform != nullptr ? targetTransform->Position() : GetTransform()->Position();
    gameManager = GameManager::instance();
    if (gameManager != nullptr)
        if (Felmora::Scriptables::AudioManager* sounds = gameManager->AudioManager())
            sounds->PlayAudio(Felmora::AudioType::ChestDiamondEarn);
    reachedCoinCount = 0;
    if (startPoint != nullptr) GetTransform()->SetPosition(startPoint->Position());

    UIManager* ui = UIManager::Instance();
    if (coinCount == 0 || coinPrefab == nullptr || ui == nullptr) {
        // Nothing can land: finish at once so that the caller's burst goes back to its pool.
        ZorvikLogger::WarningLog("CoinAnimation: no spread points under CoinPoints",
                                 LogEnvironment::Development);
        if (ui != nullptr) UIManager::Raise(ui->OnUpdateShopMoneyUI, 0.35f, 0.0f);
        if (onComplete) onComplete();
        return;
    }

    for (int i = 0; i < coinCount; ++i) {
        engine::SceneObject* coin = ui->PoolGetObject(coinPrefab);
        if (coin == nullptr) continue;
        engine::Transform* t = coin->GetTransform();
        t->SetParent(coinPath, false);
        coin->SetActive(true);
        t->SetLocalPosition({0, 0, 0});
        _coins.emplace_back(coin);
        // Read before the scale is zeroed. The pop-in ends at this value, so a landed coin goes
        // back to the pool at its proper size.
        const float s = t->LocalScale().x;
        t->SetLocalScale({0, 0, 0});
        engine::TransformTweens::Scale(t, s, 0.1f)
            .SetEase(engine::Ease::Linear)
            .SetTarget(t)
            .OnComplete([this, coin, onComplete] { Scatter(coin, onComplete); });
    }
}

// Each coin removes the point it picks, so no two coins share one: with 3 points the first pick is
// 0 to 2, the next 0 to 1. From here to landing takes about 0.95 s (0.15 + 0.3 + 0.5) to 1.7 s
// (0.4 + 0.3 + 1.0).
void CoinAnimation::Scatter(engine::SceneObject* coin, std::function<void()> onComplete) {
    engine::Transform* t = coin->GetTransform();
    engine::Vector3 spread = t->Position();
    if (!coinTransforms.empty()) {
        const int pick = engine::Random::Range(0, static_cast<int>(coinTransforms.size()));
        spread = coinTransforms[static_cast<std::size_t>(pick)]->Position();
        coinTransforms.erase(coinTransforms.begin() + pick);
    }
    const engine::Vector3 target = targetPosition;
    engine::TransformTweens::Move(t, spread, engine::Random::Range(0.15f, 0.4f))
        .SetEase(engine::Ease::Linear)
        .SetUpdate(engine::TweenClock::PhysicsStep, true)
        .SetTarget(t)
        .OnComplete([this, coin, t, target, onComplete] {
            engine::TransformTweens::Move(t, target, engine::Random::Range(0.5f, 1.0f))
                .SetDelay(0.3f)
                .SetEase(engine::Ease::OutSine)
                .SetUpdate(engine::TweenClock::PhysicsStep, true)
                .SetTarget(t)
                .OnComplete([this, coin, onComplete] { Land(coin, onComplete); });
        });
}

// The coin is given back before the callback runs, because the callback may return the whole burst
// to its pool.
void CoinAnimation::Land(engine::SceneObject* coin, const std::function<void()>& onComplete) {
    ++reachedCoinCount;
    const bool last = reachedCoinCount == coinCount;
    GiveBack(coin);
    if (!last) return;
    if (UIManager* ui = UIManager::Instance()) UIManager::Raise(ui->OnUpdateShopMoneyUI, 0.35f, 0.0f);
    if (onComplete) onComplete();
}

// The coin leaves the list before it reaches the pool; otherwise OnDestroy could kill the tweens
// of a coin already reused elsewhere.
void CoinAnimation::GiveBack(engine::SceneObject* coin) {
    _coins.erase(
        std::remove_if(_coins.begin(), _coins.end(),
                       [coin](const engine::Ref<engine::SceneObject>& c) { return !c || c.Get() == coin; }),
        _coins.end());
    if (UIManager* ui = UIManager::Instance())
        ui->PoolReturnObject(coin);
    else
        coin->SetActive(false);
}

} // namespace StudioZorvik
