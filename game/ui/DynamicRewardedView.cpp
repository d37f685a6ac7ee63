#include "game/ui/DynamicRewardedView.h"

#include "game/core/GameManager.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteValues.h"
#include "game/services/AdvertisementManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/GameWinPanel.h"
#include "game/ui/LevelEndInterstitial.h"
#include "game/ui/UIManager.h"
#include "game/ui/ZorvikButton.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <string>

namespace StudioZorvik {

namespace {

constexpr const char* kSwingId = "Dynamic";

float LocalZ(const engine::Transform* t) {
    return t->LocalEulerAngles().z;
}

} // namespace

void DynamicRewardedView::Initialize(UIManager* uiManager, GameWinPanel* winPanel) {
    _uiManager = uiManager;
    _winPanel = winPanel;
    if (!_bound) {
        _bound = true;
        if (_dynamicRewardedButton != nullptr)
            _dynamicRewardedButton->OnClick().AddListener([this] { OnDynamicRewardedButtonClicked(); });
        if (_getButton != nullptr) _getButton->OnClick().AddListener([this] { GetButton(); });
    }
    SetMultipliers();
}

void DynamicRewardedView::SetMultipliers() {
    _multipliers.clear();
    for (int m : RemoteValues::GetDynamicRewardedProbability())
        _multipliers.push_back(m);
    // A short remote list leaves the missing slots at the plain reward.
    while (_multipliers.size() < 5)
        _multipliers.push_back(1);
    for (std::size_t i = 0; i < _multiplierTexts.size() && i < _multipliers.size(); ++i)
        if (_multiplierTexts[i] != nullptr)
            _multiplierTexts[i]->SetText("x" + std::to_string(_multipliers[i]));
}

int DynamicRewardedView::SlotAt(float angle) const {
    while (angle > 360.0f)
        angle -= 360.0f;
    while (angle < -360.0f)
        angle += 360.0f;
    if (angle > 180.0f) angle -= 360.0f;
    if (angle < -180.0f) angle += 360.0f;
    angle = std::clamp(angle, -_rotationBorder, _rotationBorder);
    if (angle >= 14.5f) return 0;
    if (angle >= 5.0f) return 1;
    if (angle >= -3.75f) return 2;
    if (angle >= -13.75f) return 3;
    return 4;
}

void DynamicRewardedView::Compute(int slot) {
    GameManager* gm = GameManager::instance();
    const int m = _multipliers.empty() ? 1 : _multipliers[static_cast<std::size_t>(slot)];
    _rewardMoney = (gm != nullptr ? gm->GameWinMoney() : 0) * m;
    _rewardHair = (gm != nullptr ? gm->GameHairLength : 0) * m;
    _lastIndex = slot;
}

void DynamicRewardedView::CheckStopPoint() {
    if (_arrowPivotPoint == nullptr) return;
    Compute(SlotAt(LocalZ(_arrowPivotPoint)));
    if (_buttonDiamondText != nullptr)
        _buttonDiamondText->SetText("<size=40>CLAIM</size>\n" + std::to_string(_rewardMoney));
}

void DynamicRewardedView::Show(bool) {
    GetSceneObject()->SetActive(true);
    _armed = true;
    RewardedClaimed = false;
    SetMultipliers();
    ControlGetButton(false, false);
    if (_getButton != nullptr) _getButton->GetTransform()->SetLocalScale({0, 0, 0});
    engine::Ref<DynamicRewardedView> self(this);
    _showGet.Kill();
    _showGet = engine::DelayedCall::Run(static_cast<float>(RemoteValues::LoseButtonDelay()), [self] {
        if (!self || self->RewardedClaimed || !self->_armed) return;
        self->ControlGetButton(true, true);
        if (self->_getButton != nullptr)
            engine::TransformTweens::Scale(self->_getButton->GetTransform(), 1.0f, 0.2f)
                .SetEase(engine::Ease::Linear)
                .SetTarget(self->_getButton->GetTransform());
    });
    ControlDynamicRWButton(true, true);
    GameManager* gm = GameManager::instance();
    if (_getButtonText != nullptr)
        _getButtonText->SetText(std::to_string(gm != nullptr ? gm->GameWinMoney() : 0));
    StartDynamicAnimation();
}

void DynamicRewardedView::StartDynamicAnimation() {
    if (_arrowPivotPoint == nullptr) return;
    engine::Transform* arrow = _arrowPivotPoint;
    engine::Tween::KillTarget(arrow);
    arrow->SetLocalEulerAngles({0, 0, 0});
    CheckStopPoint();
    const float border = _rotationBorder;
    const float time = _animationTime;
    engine::TransformTweens::LocalRotate(arrow, {0, 0, -border}, time)
        .SetDelay(0.25f)
        .SetEase(engine::Ease::Linear)
        .SetUpdate(engine::TweenClock::PhysicsStep, true)
        .SetTarget(arrow)
        .OnUpdate([this] { CheckStopPoint(); })
        .OnComplete([this, arrow, border, time] {
            engine::TransformTweens::LocalRotate(arrow, {0, 0, border}, 2 * time)
                .SetEase(engine::Ease::Linear)
                .SetLoops(-1, engine::LoopType::Yoyo)
                .SetId(kSwingId)
                .SetUpdate(engine::TweenClock::PhysicsStep, true)
                .SetTarget(arrow)
                .OnUpdate([this] { CheckStopPoint(); });
        });
}

void DynamicRewardedView::StopArrow() {
    engine::Tween::KillById(kSwingId);
    if (_arrowPivotPoint != nullptr) engine::Tween::KillTarget(_arrowPivotPoint);
}

void DynamicRewardedView::Hide() {
    _armed = false;
    _showGet.Kill();
    StopArrow();
    ControlGetButton(false, false);
    if (_uiManager != nullptr) UIManager::Raise(_uiManager->OnMoneyParticleFlyCloseDiamonds);
    GetSceneObject()->SetActive(false);
}

void DynamicRewardedView::Disarm() {
    _armed = false;
    _showGet.Kill();
    ControlDynamicRWButton(false, GetSceneObject()->ActiveSelf());
}

void DynamicRewardedView::ControlDynamicRWButton(bool interactable, bool active) {
    if (_dynamicRewardedButton == nullptr) return;
    _dynamicRewardedButton->GetSceneObject()->SetActive(active);
    _dynamicRewardedButton->SetInteractable(interactable);
}

void DynamicRewardedView::ControlGetButton(bool interactable, bool active) {
    if (_getButton == nullptr) return;
    _getButton->GetSceneObject()->SetActive(active);
    _getButton->SetInteractable(interactable);
}

void DynamicRewardedView::OnDynamicRewardedButtonClicked() {
    if (!_armed) return;
    RewardedClaimed = true;
    if (GameManager* gm = GameManager::instance()) gm->SetAppClosedLocation(AppClosedLocation::dynamic_3x_rw);
    AdvertisementManager* ads = AdvertisementManager::Instance();
    if (ads == nullptr) {
        HasRewardedProcess(false);
        return;
    }
    engine::Ref<DynamicRewardedView> self(this);
    ads->ShowRewarded(
        _dynamicRewardedButton->EventName, _dynamicRewardedButton->GetTransform(),
        [self] {
            if (self) self->OnDynamicRewardedFinished();
        },
        [self] {
            if (self) self->OnDynamicRewardedSkippedOrFailed();
        },
        [self] {
            if (self) self->OnDynamicRewardedSkippedOrFailed();
        },
        [self](bool has) {
            if (self) self->HasRewardedProcess(has);
        });
}

void DynamicRewardedView::HasRewardedProcess(bool hasRewarded) {
    if (!hasRewarded) {
        ControlGetButton(true, true);
        if (_getButton != nullptr) _getButton->GetTransform()->SetLocalScale({1, 1, 1});
        return;
    }
    StopArrow();
    if (_arrowPivotPoint != nullptr) Compute(SlotAt(LocalZ(_arrowPivotPoint)));
    AnalyticsManager::Instance()->SendDynamicRewardedMultiplier(
        PrefManager::GetLevel(), _multipliers[static_cast<std::size_t>(_lastIndex)]);
    ControlDynamicRWButton(false, true);
    ControlGetButton(true, false);
}

void DynamicRewardedView::OnDynamicRewardedFinished() {
    // The plain claim may have been taken while the video played: it was paid, nothing more is.
    if (!_armed || (_winPanel != nullptr && _winPanel->Claimed())) return;
    _armed = false;
    if (_lastIndex == 2 && OnDynamicRewardedSuccesfullyMultipliedBy5.Count() > 0)
        OnDynamicRewardedSuccesfullyMultipliedBy5.Invoke();
    GameManager* gm = GameManager::instance();
    if (gm != nullptr) {
        gm->SetPreviousAppClosedLocation();
        gm->GameWinMoney(_rewardMoney);
        gm->GameHairLength = _rewardHair;
    }
    ControlDynamicRWButton(false, true);
    ControlGetButton(true, false);
    if (_uiManager == nullptr) return;
    if (_buttonDiamondImage != nullptr)
        UIManager::Raise(_uiManager->OnMoneyParticleFlySetStartPosition, _buttonDiamondImage->Position());
    UIManager::Raise(_uiManager->OnMoneyParticleFlyMoneyFly, true, EventInfoType::diamond,
                     EventInfoType::level_completed_dynamic_claimx3, false, true, false);
    if (_winPanel != nullptr) _winPanel->SetButtonInteractable(false);
}

void DynamicRewardedView::OnDynamicRewardedSkippedOrFailed() {
    GetButton();
}

void DynamicRewardedView::GetButton() {
    if (_winPanel == nullptr || _winPanel->Claimed()) return;
    ControlDynamicRWButton(true, false);
    ControlGetButton(false, true);
    // The win screen's plain claim: one flight, one credit.
    _winPanel->OnGetButtonClicked();
    if (GameManager* gm = GameManager::instance()) gm->SetAppClosedLocation(AppClosedLocation::tap_to_start);
}

} // namespace StudioZorvik
