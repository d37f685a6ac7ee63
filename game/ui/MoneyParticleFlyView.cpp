/*
 * Flies reward icons and hair icons as routines that UIManager events can start. MoneyFly and
 * JustMoneyFly share one ticket counter and one list of reusable icons: TakeIcon hands an icon
 * out, LaunchIcon sends it along a curve, and its landing frees it. Hair flights have their own
 * ticket and list, and both a landing and CloseHairs give hairs up through ReturnHair. Awake must
 * come first, because the routines use the parent objects it provides without checking them.
 */
#include "game/ui/MoneyParticleFlyView.h"

#include "game/core/GameManager.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteValues.h"
#include "game/core/SoundTable.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/UIManager.h"

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/haptics/Haptics.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenPath.h"
#include "engine/ui/Text.h"

#include <string>

namespace StudioZorvik {

void MoneyParticleFlyView::Awake() {
    if (_moneyParentObject == nullptr) {
        _moneyParentObject = engine::SceneObject::Create("MoneyParent", GetTransform());
        _moneyParentObject->GetTransform()->SetLocalPosition({0, 0, 0});
        _moneyParentObject->GetTransform()->SetLocalScale({1, 1, 1});
    }
    if (_hairParentObject == nullptr) {
        _hairParentObject = engine::SceneObject::Create("HairParent", GetTransform());
        _hairParentObject->GetTransform()->SetLocalPosition({0, 0, 0});
        _hairParentObject->GetTransform()->SetLocalScale({1, 1, 1});
    }
    UIManager* ui = UIManager::Instance();
    if (ui == nullptr) return;
    ui->OnMoneyParticleFlySetStartPosition += ZORVIK_METHOD(this, &MoneyParticleFlyView::SetStartPosition);
    ui->OnMoneyParticleFlyCloseHairs += ZORVIK_METHOD(this, &MoneyParticleFlyView::CloseHairs);
    ui->OnMoneyParticleFlyHairFly += ZORVIK_METHOD(this, &MoneyParticleFlyView::HairFly);
    ui->OnMoneyParticleFlyMoneyFly += ZORVIK_METHOD(this, &MoneyParticleFlyView::MoneyFly);
    ui->OnMoneyParticleFlyJustMoneyFly += ZORVIK_METHOD(this, &MoneyParticleFlyView::JustMoneyFly);
    ui->OnMoneyParticleFlyCloseDiamonds += ZORVIK_METHOD(this, &MoneyParticleFlyView::CloseDiamonds);
    ui->OnMoneyParticleFlyMoneyPanelControl += ZorvikHandler<bool>(
        [this](bool on) {
            if (_moneyPanel != nullptr) _moneyPanel->SetActive(on);
        },
        "MoneyPanelControl");
}

void MoneyParticleFlyView::OnDestroy() {
    engine::Tween::KillTarget(this);
    for (const engine::Ref<engine::SceneObject>& hair : _hairs)
        if (hair) engine::Tween::KillTarget(hair->GetTransform());
}

namespace {

void PlayArrival() {
    engine::Haptics::SoftImpact();
    if (GameManager* gm = GameManager::instance())
        if (Felmora::Scriptables::AudioManager* sounds = gm->AudioManager())
            sounds->PlayAudio(Felmora::AudioType::DiamondFly, 0.0f, 1.0f);
}

} // namespace

void MoneyParticleFlyView::HairFly(engine::Transform* target) {
    if (target == nullptr) return;
    // A new flight takes over: the running one sees its ticket is stale and ends at its next step.
    engine::StartRoutine(this, FlyHairs(++_hairTicket, target));
}

// Each pass removes one entry, so the loop ends: a hair that no longer exists is just dropped, a
// live one loses its tween and leaves through ReturnHair. Killing the tween first keeps its
// landing from touching a hair the pool may already have handed out again.
void MoneyParticleFlyView::CloseHairs() {
    while (!_hairs.empty()) {
        engine::SceneObject* hair = _hairs.back().Get();
        if (hair == nullptr) {
            _hairs.pop_back();
            continue;
        }
        engine::Tween::KillTarget(hair->GetTransform());
        ReturnHair(hair);
    }
}

// Takes the hair off the list before giving it up and ignores one that is not listed, so a hair is
// not returned twice for one flight. The loop must stop after the erase, which invalidates the
// iterator.
void MoneyParticleFlyView::ReturnHair(engine::SceneObject* hair) {
    for (auto it = _hairs.begin(); it != _hairs.end(); ++it) {
        if (it->Get() != hair) continue;
        _hairs.erase(it);
        if (UIManager* ui = UIManager::Instance(); ui != nullptr && _hair != nullptr)
            ui->PoolReturnObject(hair);
        else
            hair->SetActive(false);
        return;
    }
}

engine::Routine MoneyParticleFlyView::FlyHairs(int ticket, engine::Transform* target) {
    // The target is held by the view, not by this routine: the routine's frame may be torn down
    // while the scene is.
    _hairTarget = target->GetSceneObject();
    co_await engine::NextFrame{};
    // Of several HairFly calls in one frame only the last still holds the current ticket, so the
    // others end before taking a hair.
    if (ticket != _hairTicket) co_return;
    UIManager* ui = UIManager::Instance();
    engine::Transform* from = _hairStartPos != nullptr ? _hairStartPos : GetTransform();
    // Five hairs leave at 0, 0.2, 0.4, 0.6 and 0.8 s and fly for 1 s each, so the last lands at
    // about 1.8 s. Losing the target or the ticket stops further launches.
    for (int i = 0; i < _hairsCount && _hairTarget && ticket == _hairTicket; ++i) {
        engine::SceneObject* hair =
            ui != nullptr && _hair != nullptr
                ? ui->PoolGetObject(_hair)
                : engine::SceneObject::Create("Hair", _hairParentObject->GetTransform());
        if (hair == nullptr) break;
        hair->GetTransform()->SetParent(_hairParentObject->GetTransform(), false);
        _hairs.emplace_back(hair);
        const engine::Vector3 p0 = from->Position();
        const engine::Vector3 p1 = p0 + engine::Vector3{1.3f, 1.3f, 0};
        engine::Vector3 p2 = _hairTarget->GetTransform()->Position() - engine::Vector3{0.21582f, 0, 0};
        // The path stays at the start's depth: from (0, 0, 5) to a target at (4, 6, 9) it runs
        // through (1.3, 1.3, 5) and ends at (3.78418, 6, 5).
        p2.z = p0.z;
        hair->GetTransform()->SetPosition(p0);
        hair->SetActive(true);
        const std::vector<engine::Vector3> path{p1, p2};
        engine::Transform* t = hair->GetTransform();
        engine::TransformTweens::Path(t, path, 1.0f, engine::PathType::CatmullRom, 10)
            .SetEase(engine::Ease::InOutSine)
            .SetUpdate(engine::TweenClock::PhysicsStep, true)
            .SetTarget(t)
            .OnComplete([this, hair] {
                PlayArrival();
                ReturnHair(hair);
            });
        co_await engine::WaitForSeconds(0.2f);
    }
    // The icons stay at the target while it is shown.
    co_await engine::WaitUntil([this, ticket] {
        return ticket != _hairTicket || !_hairTarget || !_hairTarget->ActiveInHierarchy();
    });
    // Clears what is still in the air, and only for the current ticket: a stale flight would
    // otherwise take away its successor's hairs, as both use one list.
    if (ticket == _hairTicket) CloseHairs();
}

void MoneyParticleFlyView::SetStartPosition(engine::Vector3 position) {
    if (_startPos != nullptr) _startPos->SetPosition(position);
}

void MoneyParticleFlyView::MoneyFly(bool isWin, EventInfoType type, EventInfoType source,
                                    bool isLevelEndDynamicLeaderboard, bool increaseLevelIfCan,
                                    bool resetGameWinMoney) {
    engine::StartRoutine(this, Fly(++_ticket, isWin, type, source, isLevelEndDynamicLeaderboard,
                                   increaseLevelIfCan, resetGameWinMoney));
}

// Takes a ticket of the same series as MoneyFly, so a money flight still waiting for its follow-up
// loses it.
void MoneyParticleFlyView::JustMoneyFly(engine::Vector3 start, int amount) {
    engine::StartRoutine(this, FlyGiven(++_ticket, start, amount));
}

// An icon's active flag is its in-use mark: the first inactive one is reused and switched on at
// once, so that the next call passes over it. The list grows only when all are in use; one launch
// per 0.1 s and 1 s of flight need about ten.
engine::SceneObject* MoneyParticleFlyView::TakeIcon() {
    for (engine::SceneObject* icon : _icons)
        if (!icon->ActiveSelf()) {
            icon->SetActive(true);
            return icon;
        }
    engine::SceneObject* icon =
        _money != nullptr ? engine::Object::Instantiate(_money, _moneyParentObject->GetTransform())
                          : engine::SceneObject::Create("Diamond", _moneyParentObject->GetTransform());
    icon->SetActive(true);
    _icons.push_back(icon);
    return icon;
}

int MoneyParticleFlyView::IconsInFlight() const {
    int n = 0;
    for (engine::SceneObject* icon : _icons)
        if (icon->ActiveSelf()) ++n;
    return n;
}

void MoneyParticleFlyView::CloseDiamonds() {
    for (engine::SceneObject* icon : _icons) {
        // Without the kill first, the landing callback would still come and could switch off an
        // icon that a new flight has taken.
        engine::Tween::KillTarget(icon->GetTransform());
        icon->SetActive(false);
    }
}

void MoneyParticleFlyView::MoneyCount(float money) {
    if (_moneyText != nullptr) _moneyText->SetText(std::to_string(static_cast<int>(money)));
}

void MoneyParticleFlyView::LaunchIcon(engine::SceneObject* icon, std::vector<engine::Vector3> path,
                                      bool startCounter, int before) {
    engine::Transform* t = icon->GetTransform();
    t->SetPosition(path.front());
    std::vector<engine::Vector3> rest(path.begin() + 1, path.end());
    engine::TransformTweens::Path(t, rest, 1.0f, engine::PathType::CatmullRom, 10)
        .SetEase(engine::Ease::InOutSine)
        .SetUpdate(engine::TweenClock::PhysicsStep, true)
        .SetTarget(t)
        .OnComplete([this, icon, startCounter, before] {
            PlayArrival();
            // The first landing starts the count and later ones find the flag set. The end value
            // is read here, at landing, so it includes other balance changes made since the
            // launch.
            if (startCounter && !_counterStarted) {
                _counterStarted = true;
                engine::Tween::To([before] { return static_cast<float>(before); },
                                  [this](float v) { MoneyCount(v); },
                                  static_cast<float>(PrefManager::GetMoney()), 1.0f)
                    .SetTarget(this);
            }
            icon->SetActive(false);
        });
}

engine::Routine MoneyParticleFlyView::Fly(int ticket, bool isWin, EventInfoType type, EventInfoType source,
                                          bool isLevelEndDynamicLeaderboard, bool increaseLevelIfCan,
                                          bool resetGameWinMoney) {
    co_await engine::NextFrame{};
    GameManager* gm = GameManager::instance();
    // Has to be read before the credit: it is the counter's starting number and the base of the
    // logged balance. With 100 stored and 50 won, the log gets 50 and 150 and the counter runs
    // from 100 to 150.
    const int before = PrefManager::GetMoney();
    const int amount = gm != nullptr ? gm->GameWinMoney() : 0;
    if (resetGameWinMoney && gm != nullptr) gm->GameWinMoney(0);
    AnalyticsManager::Instance()->SendTransaction(PrefManager::GetLevel(),
                                                  std::string(EnumNames::ToString(type)), amount,
                                                  amount + before, std::string(EnumNames::ToString(source)));
    // Credited before the first icon leaves, so neither CloseDiamonds nor a newer ticket takes the
    // money away.
    PrefManager::ChangeMoney(amount, 0.0f, 1.0f);

    const bool raised = RemoteValues::LevelEndDiamondAnimationActive();
    const engine::Vector3 p0 = _startPos != nullptr ? _startPos->Position() : GetTransform()->Position();
    const engine::Vector3 p3 = _targetPos != nullptr ? _targetPos->Position() : p0;
    // For a start at (0, 0) and a target at (4, 6), the raised curve passes (0.5, 1.5) and (2.5,
    // 4.5), the other one (0.5, -0.5) and (2.5, 3).
    engine::Vector3 p1 = p0 + (raised ? engine::Vector3{0.5f, 1.5f, 0} : engine::Vector3{0.5f, -0.5f, 0});
    engine::Vector3 p2 =
        (p0 + p3) * 0.5f + (raised ? engine::Vector3{0.5f, 1.5f, 0} : engine::Vector3{0.5f, 0, 0});
    _counterStarted = false;
    for (int i = 0; i < _particleCount; ++i) {
        engine::SceneObject* icon = TakeIcon();
        // No icon flies in this case: the counter starts on the first pass and the icon goes
        // straight back, yet the loop still takes its full time.
        if (isLevelEndDynamicLeaderboard) {
            if (i == 0) {
                _counterStarted = true;
                engine::Tween::To([before] { return static_cast<float>(before); },
                                  [this](float v) { MoneyCount(v); },
                                  static_cast<float>(PrefManager::GetMoney()), 1.0f)
                    .SetTarget(this);
            }
            icon->SetActive(false);
        } else {
            const float z = p0.z;
            LaunchIcon(icon, {p0, {p1.x, p1.y, z}, {p2.x, p2.y, z}, {p3.x, p3.y, z}}, true, before);
        }
        co_await engine::WaitForSeconds(0.1f);
    }
    // With 20 icons this wait ends about 3.5 s after the first launch: 2 s for the loop and 1.5 s
    // here.
    co_await engine::WaitForSeconds(1.5f);
    // A later request has taken over the follow-up.
    if (ticket != _ticket) co_return;
    if (increaseLevelIfCan && !isLevelEndDynamicLeaderboard &&
        !RemoteValues::LevelEndDiamondAnimationActive()) {
        if (UIManager* ui = UIManager::Instance()) {
            if (isWin)
                UIManager::Raise(ui->OnCallAfterMoneyFly, true);
            else
                UIManager::Raise(ui->OnRetryButton);
        }
    }
    co_await engine::NextFrame{};
}

// The unnamed ticket is not checked, as this flight has no follow-up to drop. The counter is left
// alone too, which is why LaunchIcon gets false and a starting value of 0 that goes unused.
engine::Routine MoneyParticleFlyView::FlyGiven(int, engine::Vector3 start, int amount) {
    co_await engine::NextFrame{};
    const engine::Vector3 target = _targetPos != nullptr ? _targetPos->Position() : start;
    const engine::Vector3 p1 = start + engine::Vector3{0.5f, -0.5f, 0};
    const engine::Vector3 p2 = (start + target) * 0.5f + engine::Vector3{0.5f, 0, 0};
    (void)amount; // credited by the grant itself; the icons only show it arriving
    for (int i = 0; i < _particleCount; ++i) {
        LaunchIcon(TakeIcon(), {start, p1, p2, {target.x, target.y, start.z}}, false, 0);
        co_await engine::WaitForSeconds(0.15f);
    }
    co_await engine::WaitForSeconds(1.0f);
}

} // namespace StudioZorvik
