#pragma once
// The one place where a level's diamond reward is credited. A flight request waits one frame, reads
// GameManager's win money, records the transaction, credits it through PrefManager::ChangeMoney, flies
// diamond icons 0.1 s apart to the money counter and, 1.5 s after the last icon has left, hands over
// to the next step (OnCallAfterMoneyFly(true) after a win, OnRetryButton otherwise). It also flies
// hair icons into the win screen's mini leaderboard (HairFly); a hair flight ends when its target is
// hidden, and icons still in the air then go back to the pool.
//
// Every request gets its own flight: a request made while another flight has not yet credited does
// not cancel that credit, so two requests in one frame credit both; the follow-up of the earlier
// flight is dropped, only the latest one leads on.

#include "game/core/records/AnalyticsEnums.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

#include <vector>

namespace engine {
class SceneObject;
class Text;
class Transform;
} // namespace engine

namespace StudioZorvik {

class MoneyParticleFlyView : public engine::Component {
public:
    engine::Transform* _startPos = nullptr;
    engine::Transform* _hairStartPos = nullptr;
    engine::Transform* _targetPos = nullptr;
    engine::SceneObject* _money = nullptr;
    engine::SceneObject* _hair = nullptr;
    int _particleCount = 20;
    int _hairsCount = 5;
    engine::Text* _moneyText = nullptr;
    engine::SceneObject* _moneyPanel = nullptr;

    void Awake() override;
    void OnDestroy() override;

    void SetStartPosition(engine::Vector3 position);
    void MoneyFly(bool isWin, EventInfoType type, EventInfoType source, bool isLevelEndDynamicLeaderboard,
                  bool increaseLevelIfCan, bool resetGameWinMoney);
    void JustMoneyFly(engine::Vector3 start, int amount);
    void CloseDiamonds();
    void HairFly(engine::Transform* target);
    void CloseHairs();
    void MoneyCount(float money);

    /// Icons in the air now (tests).
    int IconsInFlight() const;
    /// Hair icons in the air (tests).
    int HairsOut() const { return static_cast<int>(_hairs.size()); }

private:
    engine::Routine Fly(int ticket, bool isWin, EventInfoType type, EventInfoType source,
                        bool isLevelEndDynamicLeaderboard, bool increaseLevelIfCan, bool resetGameWinMoney);
    engine::Routine FlyGiven(int ticket, engine::Vector3 start, int amount);
    engine::Routine FlyHairs(int ticket, engine::Transform* target);
    void ReturnHair(engine::SceneObject* hair);
    engine::SceneObject* TakeIcon();
    void LaunchIcon(engine::SceneObject* icon, std::vector<engine::Vector3> path, bool startCounter,
                    int before);

    engine::SceneObject* _moneyParentObject = nullptr;
    engine::SceneObject* _hairParentObject = nullptr;
    std::vector<engine::SceneObject*> _icons;
    std::vector<engine::Ref<engine::SceneObject>> _hairs;
    int _hairTicket = 0;
    engine::Ref<engine::SceneObject> _hairTarget;
    int _ticket = 0;
    bool _counterStarted = false;
};

} // namespace StudioZorvik
