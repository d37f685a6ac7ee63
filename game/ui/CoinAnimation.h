#pragma once
// The diamond burst that celebrates a reward on a screen: coins pop in at a start point, scatter to
// the spread points under the burst's "CoinPoints" child (one coin per active point) and fly to the
// target (the screen's money counter). At the last landing the shop's money display counts up and the
// caller is called back. It credits nothing: the caller changes the balance when it starts the burst.
//
// Callers take an instance of the burst template from the UI pool, set `targetTransform`, call
// AnimateCoin and give the instance back to the pool in the callback.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <functional>
#include <vector>

namespace engine {
class SceneObject;
class Transform;
} // namespace engine

namespace StudioZorvik {

class GameManager;

class CoinAnimation : public engine::Component {
public:
    engine::SceneObject* coinPrefab = nullptr;
    engine::Transform* targetTransform = nullptr;

    void SetTargetTransform(engine::Transform* target) { targetTransform = target; }
    void OnDestroy() override;
    /// One burst from the start point's world position to `targetTransform`.
    void AnimateCoin(engine::Transform* startPoint, std::function<void()> onComplete = {});

    int CoinCount() const { return coinCount; }
    int ReachedCoinCount() const { return reachedCoinCount; }

private:
    void Scatter(engine::SceneObject* coin, std::function<void()> onComplete);
    void Land(engine::SceneObject* coin, const std::function<void()>& onComplete);
    void GiveBack(engine::SceneObject* coin);

    std::vector<engine::Transform*> coinTransforms;
    int coinCount = 0;
    engine::Transform* coinPath = nullptr;
    int reachedCoinCount = 0;
    engine::Vector3 targetPosition{0, 0, 0};
    GameManager* gameManager = nullptr;
    std::vector<engine::Ref<engine::SceneObject>> _coins;
};

} // namespace StudioZorvik
