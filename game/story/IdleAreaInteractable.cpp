/*
 * Drives a story point from becoming the target until its interaction runs. Contacts, direct or
 * through IdleAreaTriggerRelay, must pass the tag check to reach CharacterEntered, which starts a
 * timed fill or a paying fill depending on _unlockCost. A finished fill goes through the cut point
 * check, then raises the cut point dialog or hands the point to the story character's Interact;
 * InteractWith holds what each type of point does. The fills share _fillTween and _fill, so
 * starting one kills the other. Initialize has to come first, since it stores the controller and
 * the unscaled ring size.
 */
#include "game/story/IdleAreaInteractable.h"

#include "game/core/PrefManager.h"
#include "game/framework/ZorvikLogger.h"
#include "game/runner/player/IStoryCharacter.h"
#include "game/services/AnalyticsManager.h"
#include "game/story/DialogPanelController.h"
#include "game/story/IdleAreaBuilding.h"
#include "game/story/IdleAreaController.h"
#include "game/story/IdleAreaPrefManager.h"
#include "game/story/IdleAreaValues.h"
#include "game/story/StoryProgress.h"
#include "game/ui/UIManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace StudioZorvik::IdleStory {

namespace {
constexpr float kInteractionFillTime = 1.0f;
constexpr float kUnlockFillTime = 2.5f;
constexpr float kScaleTime = 0.8f;
} // namespace

float IdleAreaInteractable::FillAmount() const {
    return _fill;
}

bool IdleAreaInteractable::IsFilling() const {
    return _fillTween.IsActive() && _fill < 1.0f;
}

void IdleAreaInteractable::SetFillLook(float fill) {
    _fill = std::clamp(fill, 0.0f, 1.0f);
    if (_fillImage != nullptr) _fillImage->SetFillAmount(_fill);
    if (_fillRoot != nullptr) {
        // An empty ring keeps a fifth of its size: fill 0 gives 0.2, 0.5 gives 0.6 and 1 gives the
        // full scale. Only x and z change, so the ring keeps its height.
        const float s = 0.2f + 0.8f * _fill;
        _fillRoot->SetLocalScale({_unlockUIScale.x * s, _unlockUIScale.y, _unlockUIScale.z * s});
    }
}

void IdleAreaInteractable::Initialize(IdleAreaController* controller) {
    _idleAreaController = controller;
    // Read before the first SetFillLook, which overwrites this scale; a later reading would take
    // the shrunken ring as full size.
    if (_fillRoot != nullptr) _unlockUIScale = _fillRoot->LocalScale();
    DisableInteract();
    if (_unlockCost > 0) {
        const int stored = IdleAreaPrefManager::GetInteractableUnlockFill(_id);
        // The stored fill can exceed the cost, as StartUnlockFill stores cost + 1 at the end, so
        // it is capped: 21 stored with a cost of 20 reads as 20/20.
        _currentUnlockAmount = std::min(stored, _unlockCost);
        if (_unlockCostText != nullptr)
            _unlockCostText->SetText(std::to_string(_currentUnlockAmount) + "/" +
                                     std::to_string(_unlockCost));
        SetFillLook(static_cast<float>(_currentUnlockAmount) / static_cast<float>(_unlockCost));
    }
}

// Only the current target whose id matches the last building cut point goes on; it calls Interact
// directly, without another fill or cut point check.
void IdleAreaInteractable::OnCutPointSkipped() {
    if (!_isThisTarget || DialogSystem::DialogPrefManager::GetLastBuildingCutPoint() != _id) return;
    if (_idleAreaController != nullptr && _idleAreaController->StoryCharacter != nullptr)
        _idleAreaController->StoryCharacter->Interact(this);
}

// Restores the amount again because finishing an unlock sets _currentUnlockAmount to 0 in memory
// while the stored fill remains.
void IdleAreaInteractable::IdleAreaStart(IStoryCharacter*) {
    if (_unlockCost <= 0) return;
    const int stored = IdleAreaPrefManager::GetInteractableUnlockFill(_id);
    _currentUnlockAmount = std::min(stored, _unlockCost);
    if (_unlockCostText != nullptr)
        _unlockCostText->SetText(std::to_string(_currentUnlockAmount) + "/" + std::to_string(_unlockCost));
    SetFillLook(static_cast<float>(_currentUnlockAmount) / static_cast<float>(_unlockCost));
}

// The completion is not run here: an override calls this for the interstitial and then runs the
// completion itself, as IdleAreaNPC does.
void IdleAreaInteractable::StartInteraction(std::function<void()>) {
    if (IdleAreaValues::IdleLevelEndInterstitialInteractionPointActive() && _idleAreaController != nullptr)
        _idleAreaController->ShowInterstitial();
}

// Compares tags, not objects, so a collider on another object with the character's tag counts as
// well. Without a controller or story character no contact counts.
bool IdleAreaInteractable::IsStoryCharacter(engine::Collider* other) const {
    if (other == nullptr || _idleAreaController == nullptr || _idleAreaController->StoryCharacter == nullptr)
        return false;
    engine::SceneObject* character = _idleAreaController->StoryCharacter->GetGameObject();
    return character != nullptr && other->GetSceneObject()->Tag() == character->Tag();
}

void IdleAreaInteractable::OnTriggerEnter(engine::Collider* other) {
    if (IsStoryCharacter(other)) CharacterEntered();
}

void IdleAreaInteractable::OnTriggerExit(engine::Collider* other) {
    if (IsStoryCharacter(other)) CharacterExited();
}

void IdleAreaInteractable::CharacterEntered() {
    if (!_isThisTarget) return;
    if (_unlockCost > 0) {
        StartUnlockFill();
        return;
    }
    // The fill can end well after this call, so the callback holds a Ref and does nothing if the
    // point is gone by then.
    engine::Ref<IdleAreaInteractable> self(this);
    StartInteractionFill([self] {
        if (self) self->FillCompleted();
    });
}

// The two exits differ: a timed fill drains back to empty, while a paying fill just stops, because
// its hair score has already been taken.
void IdleAreaInteractable::CharacterExited() {
    if (_unlockCost <= 0)
        StopInteractionFill();
    else
        StopUnlockFill();
}

void IdleAreaInteractable::FillCompleted() {
    if (ControlCutPoint(_id)) {
        if (UIManager* ui = UIManager::Instance())
            UIManager::Raise(ui->OnShowStoryCutPointDialog, _id, _cutPointHairScore);
        return;
    }
    if (_idleAreaController != nullptr && _idleAreaController->StoryCharacter != nullptr)
        _idleAreaController->StoryCharacter->Interact(this);
}

bool IdleAreaInteractable::ControlCutPoint(int id) {
    return StoryProgress::ControlBuildingCutPoint(id, _cutPointHairScore);
}

void IdleAreaInteractable::StartInteractionFill(std::function<void()> onComplete) {
    _fillTween.Kill();
    _scaleTween.Kill();
    engine::Ref<IdleAreaInteractable> self(this);
    // The time shrinks with what is already filled, so the speed stays the same: re-entering at
    // 0.4 takes 0.6 seconds to the end.
    const float from = _fill;
    _fillTween = engine::Tween::To([self] { return self ? self->_fill : 1.0f; },
                                   [self](float v) {
                                       if (self) self->SetFillLook(v);
                                   },
                                   1.0f, kInteractionFillTime * (1.0f - from))
                     .SetEase(engine::Ease::Linear)
                     .SetId("StartInteractionFill")
                     .SetTarget(this)
                     .OnComplete(std::move(onComplete));
}

// Draining takes the full second from whatever level it starts, so a ring left at 0.3 empties more
// slowly than one at 0.9.
void IdleAreaInteractable::StopInteractionFill() {
    _fillTween.Kill();
    engine::Ref<IdleAreaInteractable> self(this);
    _fillTween = engine::Tween::To([self] { return self ? self->_fill : 0.0f; },
                                   [self](float v) {
                                       if (self) self->SetFillLook(v);
                                   },
                                   0.0f, kInteractionFillTime)
                     .SetEase(engine::Ease::Linear)
                     .SetId("StopInteractionFill")
                     .SetTarget(this);
}

void IdleAreaInteractable::StartUnlockFill() {
    if (StoryProgress::OwnedHairScore() <= 0 || _unlockCost <= 0) return;
    // With 5 of 20 paid, paid is 0.25 and the tween runs for 0.75 * 2.5 = 1.875 seconds, the same
    // speed as a fill from zero.
    const float paid = static_cast<float>(_currentUnlockAmount) / static_cast<float>(_unlockCost);
    const float duration = (1.0f - paid) * kUnlockFillTime;
    _fillTween.Kill();
    engine::Ref<IdleAreaInteractable> self(this);
    // The tween reads its start from _fill, so the ring is first set to the paid share; its look
    // may have run ahead of the whole points paid before the last stop.
    SetFillLook(paid);
    _fillTween =
        engine::Tween::To(
            [self] { return self ? self->_fill : 1.0f; },
            [self](float v) {
                if (!self) return;
                self->SetFillLook(v);
                const int owned = StoryProgress::OwnedHairScore();
                if (owned <= 0) {
                    self->_fillTween.Kill();
                    return;
                }
                // Takes only whole points not paid yet: with a cost of 20 and 5 paid, v = 0.52
                // gives floor(10.4) - 5 = 5, or 3 if only 3 are owned. A step that reaches no new
                // whole point gives 0 and leaves below.
                const int pay =
                    std::min(static_cast<int>(std::floor(v * static_cast<float>(self->_unlockCost))) -
                                 self->_currentUnlockAmount,
                             owned);
                if (pay <= 0) return;
                self->_currentUnlockAmount += pay;
                StoryProgress::ChangeHairScore(-pay);
                if (self->_unlockCostText != nullptr)
                    self->_unlockCostText->SetText(std::to_string(self->_currentUnlockAmount) + "/" +
                                                   std::to_string(self->_unlockCost));
                IdleAreaPrefManager::SetInteractableUnlockFill(self->_id, self->_currentUnlockAmount);
                if (self->_currentUnlockAmount >= self->_unlockCost) self->_fillTween.Complete();
            },
            1.0f, std::max(duration, 0.0f))
            .SetEase(engine::Ease::Linear)
            .SetId("UnlockFillTween")
            .SetTarget(this)
            .OnComplete([self] {
                if (!self) return;
                // The tween can reach its end with the cost unpaid when the owned score ran short
                // in the last step, and then nothing is unlocked.
                if (self->_currentUnlockAmount < self->_unlockCost) return;
                if (self->ControlCutPoint(self->_id)) {
                    if (UIManager* ui = UIManager::Instance())
                        UIManager::Raise(ui->OnShowStoryCutPointDialog, self->_id, self->_cutPointHairScore);
                    return;
                }
                const int cost = self->_unlockCost;
                // Stores one more than was paid, 21 for a cost of 20, before the amount in memory
                // returns to 0. Initialize and IdleAreaStart cap it at the cost, so the ring shows
                // full at the next start.
                IdleAreaPrefManager::SetInteractableUnlockFill(self->_id, self->_currentUnlockAmount + 1);
                self->_currentUnlockAmount = 0;
                Analytics::AnalyticsManager::Instance()->SendTransaction(
                    StoryProgress::Level(), "hair_score", -cost, StoryProgress::OwnedHairScore(),
                    "building_unlock");
                if (self->_idleAreaController != nullptr &&
                    self->_idleAreaController->StoryCharacter != nullptr)
                    self->_idleAreaController->StoryCharacter->Interact(self.Get());
            });
}

// Nothing is drained or paid back; the next StartUnlockFill begins from _currentUnlockAmount.
void IdleAreaInteractable::StopUnlockFill() {
    _fillTween.Kill();
}

void IdleAreaInteractable::EnableInteract() {
    if (engine::Collider* trigger = _interactionCollider.Get()) trigger->SetEnabled(true);
    if (_canvas != nullptr) _canvas->SetActive(true);
    // Only points without a cost start from an empty ring; a paying point keeps showing the share
    // restored from its stored fill.
    if (_unlockCost <= 0) SetFillLook(0);
    SetTarget(true);
}

void IdleAreaInteractable::DisableInteract() {
    _fillTween.Kill();
    if (engine::Collider* trigger = _interactionCollider.Get()) trigger->SetEnabled(false);
    if (_canvas != nullptr) _canvas->SetActive(false);
    SetTarget(false);
}

void IdleAreaInteractable::SetTarget(bool isTarget) {
    // Set before the event, so listeners that ask IsTarget see the new state; the event is raised
    // for losing the target as well as for gaining it.
    _isThisTarget = isTarget;
    if (_idleAreaController != nullptr && _idleAreaController->OnArrowIndicatorFollow.Count() > 0)
        _idleAreaController->OnArrowIndicatorFollow.Invoke(this);
}

engine::Vector3 IdleAreaInteractable::GetPlayerSpawnPosition(const IdleAreaBuilding* insideBuilding) const {
    std::vector<engine::Transform*> points;
    for (engine::Transform* t : _playerSpawnPoints)
        if (t != nullptr) points.push_back(t);
    std::sort(points.begin(), points.end(),
              [](engine::Transform* a, engine::Transform* b) { return a->Position().z < b->Position().z; });
    const float size = _playerSpawnPointColliderSize;
    for (engine::Transform* t : points) {
        // A place is free when nothing of the blocking layers stands in a box above it.
        if (_playerSpawnPointColliderLayer != 0) {
            // With a size of 3.5 the half extent is 1.75 and the centre lies 1.85 above the place,
            // so the box begins 0.1 above it and ground level with the place is not counted.
            const engine::Vector3 centre = t->Position() + engine::Vector3(0, size * 0.5f + 0.1f, 0);
            const engine::Vector3 half(size * 0.5f, size * 0.5f, size * 0.5f);
            if (!engine::Physics::OverlapBox(centre, half, engine::Quaternion::Identity(),
                                             _playerSpawnPointColliderLayer)
                     .empty())
                continue;
        }
        // With a building given, a free place also has to lie within it; if none does, the
        // building's default spawn point is used instead of the first place.
        if (insideBuilding != nullptr && !insideBuilding->CheckIfPositionInside(t->Position())) continue;
        return t->Position();
    }
    if (insideBuilding != nullptr) return insideBuilding->GetDefaultSpawnPoint();
    // Without a free spawn place the character stands at the first one (the town is not at the
    // world's origin), or in front of the point.
    if (!points.empty()) return points.front()->Position();
    return GetTransform()->Position() + engine::Vector3(0, 0, -4);
}

engine::Vector3 IdleAreaInteractable::InteractionPosition() const {
    if (engine::Collider* trigger = _interactionCollider.Get()) return trigger->GetTransform()->Position();
    return GetTransform()->Position();
}

// The open area branch skips the target check that CharacterEntered makes, so a building's inside
// reacts even when the story waits for another point. A target that is no building is ignored
// there.
void IdleAreaTriggerRelay::OnTriggerEnter(engine::Collider* other) {
    if (_target == nullptr || !_target->IsStoryCharacter(other)) return;
    if (_isOpenArea) {
        if (auto* building = dynamic_cast<IdleAreaBuilding*>(_target)) building->OpenAreaEntered();
        return;
    }
    _target->CharacterEntered();
}

void IdleAreaTriggerRelay::OnTriggerExit(engine::Collider* other) {
    if (_target == nullptr || !_target->IsStoryCharacter(other)) return;
    if (_isOpenArea) {
        if (auto* building = dynamic_cast<IdleAreaBuilding*>(_target)) building->OpenAreaExited();
        return;
    }
    _target->CharacterExited();
}

void IdleAreaInteractable::InteractWith(IStoryCharacter& character) {
    engine::Ref<IdleAreaInteractable> point = this;
    engine::Ref<engine::SceneObject> walker = character.GetGameObject();
    switch (Type()) {
    case InteractableType::Character:
        StartInteraction([point, walker] {
            if (!point) return;
            const int id = point->ID();
            if (walker) {
                engine::Transform* body = walker->GetTransform();
                engine::Vector3 target = point->GetTransform()->Position();
                // Levelled to the body's own height, so the character turns without tilting up or
                // down.
                target.y = body->Position().y;
                body->LookAt(target);
            }
            // The story character's next dialog, once the game's screens are up.
            if (UIManager::uiManager) DialogSystem::DialogPanelController::StartDialog(id);
            Analytics::AnalyticsManager::Instance()->SendIdleLevelEvent(
                PrefManager::GetLevel(), "npc_interaction_started", {{"npc_id", id}});
        });
        return;
    case InteractableType::Building:
        if (auto* building = dynamic_cast<IdleAreaBuilding*>(this)) {
            engine::Ref<IdleAreaBuilding> unlocked = building;
            building->StartInteraction([unlocked, walker] {
                if (!unlocked) return;
                // A building without a cost never goes through the payments of StartUnlockFill, so
                // its stored fill is set here; a paid one has its fill stored already.
                if (unlocked->UnlockCost() <= 0)
                    IdleAreaPrefManager::SetInteractableUnlockFill(unlocked->ID(), 1);
                if (walker && unlocked->Controller())
                    unlocked->Controller()->NextInteraction(unlocked->ID(), unlocked->NextInteractionId);
                IdleAreaPrefManager::SetLastUnlockedBuilding(unlocked->BuildingName());
                Analytics::AnalyticsManager::Instance()->SendIdleLevelEvent(
                    PrefManager::GetLevel(), "building_unlocked",
                    {{"building_type", unlocked->BuildingName()}});
            });
        } else {
            engine::Log::Error("Interact: story point " + std::to_string(ID()) +
                               " is marked as a building but is none");
        }
        return;
    }
    ZorvikLogger::SpecialLog("INTERACTION");
}

} // namespace StudioZorvik::IdleStory
