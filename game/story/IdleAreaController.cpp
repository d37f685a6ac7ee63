/*
 * Runs the story area from setup to exit and moves the story from one point to the next.
 * Initialize wires the static events and checks the story data. IdleAreaStart brings the town up
 * for a character, Update walks it by joystick, and IdleAreaFinish puts it back where it came
 * from. In between, NextInteraction switches the active story point and stores it, so the next
 * visit resumes there. Buildings report through SetPlayerInsideBuilding, which decides whether the
 * arrow shows the story point or the way out.
 */
#include "game/story/IdleAreaController.h"

#include "game/core/GameManager.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteValues.h"
#include "game/core/records/DialogValues.h"
#include "game/framework/ZorvikLogger.h"
#include "game/runner/player/IStoryCharacter.h"
#include "game/services/AdvertisementManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/story/DialogPanelController.h"
#include "game/story/IdleAreaBuilding.h"
#include "game/story/IdleAreaCamera.h"
#include "game/story/IdleAreaCrowd.h"
#include "game/story/IdleAreaInteractable.h"
#include "game/story/IdleAreaNPC.h"
#include "game/story/IdleAreaPanelController.h"
#include "game/story/IdleAreaPrefManager.h"
#include "game/story/IdleAreaValues.h"
#include "game/story/StoryProgress.h"
#include "game/ui/UIManager.h"

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Joystick.h"
#include "engine/routine/DelayedCall.h"
#include "engine/ui/RectTransform.h"

#include <set>

namespace StudioZorvik::IdleStory {

using DialogSystem::DialogPanelController;

namespace {
// As a next point id this ends the story: CheckStory accepts it without a matching point, and
// NextInteraction finishes on it.
constexpr int kStoryEnd = -2;
}

// Prepares the area but leaves it hidden until IdleAreaStart. It may run again on the same
// controller, which is why handlers are removed before they are added.
void IdleAreaController::Initialize() {
    instance_ = this;
    initialized_ = true;
    IsIdleAreaStarted = false;
    if (_areaRoot != nullptr) _areaRoot->SetActive(false);
    if (_idleLevelEndCamera != nullptr) _idleLevelEndCamera->GetSceneObject()->SetActive(false);
    if (_arrow != nullptr) _arrow->GetSceneObject()->SetActive(false);
    arrowRef_ = _arrow;
    cameraRef_ = _idleLevelEndCamera;
    for (auto& point : _idleAreaInteractables) {
        if (!point) continue;
        // With a cost of 0, a stored fill above 0 is enough for IdleAreaStart to unlock the
        // building again. This is done in a loop of its own, so that the buildings have their cost
        // before the first point is initialised.
        if (dynamic_cast<IdleAreaBuilding*>(point.Get())) point->SetUnlockCost(0);
    }
    for (auto& point : _idleAreaInteractables)
        if (point) point->Initialize(this);
    for (IdleAreaLowPolyNPC* npc : _idleAreaLowPolyNPCs)
        if (npc != nullptr) npc->Initialize(this);
    if (_lowPolyNPCParent != nullptr)
        _lowPolyNPCParent->SetActive(RemoteValues::IsIdleLevelLowPolyNPCActive());
    // The streets' crowd shows; the insides show while the story character is in there.
    if (RemoteValues::IsIdleLevelLowPolyNPCActive()) {
        for (engine::SceneObject* group : {_schoolNPCsParent, _libraryNPCsParent, _coffeeShopNPCsParent})
            if (group != nullptr) group->SetActive(false);
        if (_mapNPCsParent != nullptr) _mapNPCsParent->SetActive(true);
    }

    StoryProgress::BindHairScoreBus();
    DialogPanelController::OnCutPointSkipped -= ZORVIK_METHOD(this, &IdleAreaController::OnCutPointSkipped);
    DialogPanelController::OnCutPointSkipped += ZORVIK_METHOD(this, &IdleAreaController::OnCutPointSkipped);
    IdleAreaPanelController::OnIdleAreaFinish -= ZORVIK_METHOD(this, &IdleAreaController::IdleAreaFinish);
    IdleAreaPanelController::OnIdleAreaFinish += ZORVIK_METHOD(this, &IdleAreaController::IdleAreaFinish);
    // Set up again, the controller still listens once: a second handler would outlive it (its
    // destroy step takes one) and the next game's level end would write into freed memory.
    GameManager::OnGameResultDetermined -= ZORVIK_METHOD(this, &IdleAreaController::OnGameResult);
    GameManager::OnGameResultDetermined += ZORVIK_METHOD(this, &IdleAreaController::OnGameResult);
    // The level-end rules run before the level end builds the next level: the controller listens
    // before the UI's own controllers do (it is initialised first).
    if (auto* ui = engine::Object::FindObjectOfType<UIManager>(true)) {
        // The remembered UI is only compared, not used: it may be gone by now. The handler is
        // removed just when the UI found is the same one, since a different UI does not hold it
        // yet.
        if (levelEndUi_ == ui)
            ui->OnCallAfterMoneyFly -= ZORVIK_METHOD(this, &IdleAreaController::OnLevelEndStep);
        levelEndUi_ = ui;
        ui->OnCallAfterMoneyFly += ZORVIK_METHOD(this, &IdleAreaController::OnLevelEndStep);
    }
    CheckStory();
}

// Collects what would leave the story stuck: a character point without a dialog character, a
// choice that leads to a point the scene lacks, or a stored next point that is not there. One
// error is enough to clear storyUsable_. The data's own errors are taken over first, and those
// found here are logged as well.
void IdleAreaController::CheckStory() {
    storyErrors_.clear();
    const DialogSystem::DialogList& list = DialogPanelController::Dialogs();
    storyErrors_ = list.Errors();
    const std::string file = "Story/Dialogs.json";
    auto fail = [&](const std::string& what) {
        storyErrors_.push_back(file + ": " + what);
        engine::Log::Error("story data " + file + ": " + what);
    };
    std::set<int> points;
    for (const auto& point : _idleAreaInteractables)
        if (point) {
            points.insert(point->ID());
            if (point->Type() == InteractableType::Character && list.FindCharacter(point->ID()) == nullptr)
                fail("story point " + std::to_string(point->ID()) + " has no dialog character");
        }
    // Without story points in the scene there is nothing to compare the ids with, so the choices
    // and the stored point are not checked.
    if (!_idleAreaInteractables.empty()) {
        for (const DialogSystem::DialogData& d : list.DialogDatas)
            for (const DialogSystem::SpeechData& s : d.SpeechDatas)
                for (const DialogSystem::ChoiceData& c : s.ChoiceDatas) {
                    // A choice that goes on to another speech does not leave the dialog, so its
                    // story point does not matter. For example, NextSpeechId -1 with
                    // NextInteractionId 7 is an error when no point has id 7, while NextSpeechId 3
                    // is passed over.
                    if (c.NextSpeechId != -1) continue;
                    const std::string at = "dialog " + std::to_string(d.Id) + " speech " +
                                           std::to_string(s.Id) + " names story point ";
                    if (c.NextInteractionId != kStoryEnd && !points.count(c.NextInteractionId))
                        fail(at + std::to_string(c.NextInteractionId) + ", which is missing");
                    if (c.SetNextInteractionAfterBuilding && !points.count(c.AfterBuildingNextInteractionId))
                        fail(at + std::to_string(c.AfterBuildingNextInteractionId) + ", which is missing");
                }
        if (!points.count(IdleAreaPrefManager::GetNextInteractionId()))
            fail("the stored next story point " +
                 std::to_string(IdleAreaPrefManager::GetNextInteractionId()) + " is missing");
    }
    storyUsable_ = storyErrors_.empty();
}

void IdleAreaController::OnDestroy() {
    // The town's parts may never have been shown (their own destroy step does not run then): their
    // static subscriptions go here.
    DialogPanelController::OnCutPointSkipped -= ZORVIK_METHOD(this, &IdleAreaController::OnCutPointSkipped);
    if (IdleAreaArrowIndicator* arrow = arrowRef_.Get()) arrow->OnDestroy();
    IdleAreaPanelController::OnIdleAreaFinish -= ZORVIK_METHOD(this, &IdleAreaController::IdleAreaFinish);
    GameManager::OnGameResultDetermined -= ZORVIK_METHOD(this, &IdleAreaController::OnGameResult);
    // The UI is touched only if it is still the current one; otherwise the remembered pointer may
    // no longer be valid.
    if (levelEndUi_ != nullptr && UIManager::Instance() == levelEndUi_)
        levelEndUi_->OnCallAfterMoneyFly -= ZORVIK_METHOD(this, &IdleAreaController::OnLevelEndStep);
    // If another controller has taken over as the instance, the hair score bus stays bound for it.
    if (instance_ == this) {
        instance_ = nullptr;
        StoryProgress::UnbindHairScoreBus();
    }
}

// The event carries no id, so it goes to each point that is present.
void IdleAreaController::OnCutPointSkipped() {
    for (auto& point : _idleAreaInteractables)
        if (IdleAreaInteractable* p = point.Get()) p->OnCutPointSkipped();
}

// Only remembers the result; OnLevelEndStep uses it up when the level end reaches that step.
void IdleAreaController::OnGameResult(bool win) {
    lastRunWon_ = win;
}

void IdleAreaController::OnLevelEndStep(bool) {
    if (!lastRunWon_) return;
    // Cleared before the bookkeeping, so a repeated level-end event cannot count the same win or
    // pay its hair score twice.
    lastRunWon_ = false;
    GameManager* gm = GameManager::instance();
    const bool bonus = gm != nullptr && (gm->IsBonusLevel || gm->IsDirectSalesBonusLevel);
    // The flag is only raised here, not lowered: a level end that opens nothing new leaves an
    // opening that is still pending untouched.
    if (StoryProgress::LevelEndBookkeeping(bonus)) StoryProgress::PendingOpening = true;
    StoryProgress::EarnHairScore(gm != nullptr ? gm->OriginalGameHairLength : 0, bonus);
}

// Starts a visit, and the order matters. The started flag comes before the points, because the
// arrow ignores targets without it. The points are reset before the stored unlocks are replayed,
// or the reset would undo part of them. The arrow is set up before the next point is enabled,
// because its setup clears the target.
void IdleAreaController::IdleAreaStart(IStoryCharacter* character) {
    if (_areaRoot != nullptr) _areaRoot->SetActive(true);
    StoryCharacter = character;
    storyObject_ = character ? character->GetGameObject() : nullptr;
    IsIdleAreaStarted = true;
    // Every building starts closed.
    _isPlayerInsideBuilding = false;
    _buildingPlayerIsIn = nullptr;
    _oldIndicatorTarget = nullptr;
    _leadingOutOf = nullptr;
    // Counted from the entry, so the first timed ad comes after a full interval in the area.
    _lastInterstitialTime = engine::Time::RealtimeSinceStartup();
    if (_lowPolyNPCParent != nullptr)
        _lowPolyNPCParent->SetActive(RemoteValues::IsIdleLevelLowPolyNPCActive());
    engine::SceneObject* body = storyObject_.Get();
    if (body != nullptr) {
        // Kept for IdleAreaFinish, which returns the character to this place.
        startPosition_ = body->GetTransform()->Position();
        startRotation_ = body->GetTransform()->Rotation();
    }
    if (OnGameCameraActivate.Count() > 0) OnGameCameraActivate.Invoke(false);
    if (_idleLevelEndCamera != nullptr)
        _idleLevelEndCamera->Initialize(this, body ? body->GetTransform() : nullptr);
    if (character) character->Initialize(this);
    for (auto& point : _idleAreaInteractables)
        if (point) point->IdleAreaStart(character);
    for (IdleAreaLowPolyNPC* npc : _idleAreaLowPolyNPCs)
        if (npc != nullptr) npc->OnIdleAreaStart();
    if (_lowPolyNPCParent != nullptr)
        if (auto* crowd = _lowPolyNPCParent->GetComponent<IdleAreaCrowd>()) crowd->CreateRouteMembers(*this);
    if (OnIdleLevelEndStart.Count() > 0) OnIdleLevelEndStart.Invoke(character);
    if (_arrow != nullptr) _arrow->Initialize(this, character);
    if (IdleAreaInteractable* next = FindInteractableById(IdleAreaPrefManager::GetNextInteractionId()))
        next->EnableInteract();
    for (auto& point : _idleAreaInteractables) {
        if (!point) continue;
        const engine::Vector3 placed = IdleAreaPrefManager::GetCharacterPosition(point->ID());
        // The stored place is applied to the point's parent, the same object that
        // SetCharactersPositionsOnDialogs moves. A point without a parent, or one whose stored y
        // is exactly 200, stays where the scene put it.
        if (placed.y != 200 && point->GetTransform()->Parent() != nullptr) {
            point->GetTransform()->Parent()->SetLocalPosition(placed);
            point->GetTransform()->Parent()->SetLocalRotation(
                engine::Quaternion::Euler(IdleAreaPrefManager::GetCharacterRotation(point->ID())));
        }
        // Replays an unlock from an earlier visit, with no completion to run. For a building of
        // cost 0, a stored fill of 1 unlocks it and a fill of 0 does not.
        if (IdleAreaPrefManager::GetInteractableUnlockFill(point->ID()) > point->UnlockCost())
            point->StartInteraction({});
    }
    // A second later (behind the curtain) the character stands at the story point it waits for.
    engine::Ref<IdleAreaController> self(this);
    engine::Ref<engine::SceneObject> walked(body);
    engine::DelayedCall::Run(1.0f, [self, walked] {
        // Tested when the call runs, not when it is scheduled: within that second the area may
        // have been left, or entered with another character.
        if (self && walked && self->IsIdleAreaStarted && self->storyObject_.Get() == walked.Get()) {
            walked->GetTransform()->SetPosition(self->SpawnPosition());
            // Moves the arrow along with the character at once, without waiting for its next fixed
            // step.
            if (self->_arrow != nullptr) self->_arrow->CalculatePositionAndRotation();
        }
    });
    _idleAreaStartTime = engine::Time::RealtimeSinceStartup();
    // Both counters cover a single visit; IdleAreaFinish reports them.
    DialogSystem::DialogValues::SelectedChoiceCount = 0;
    DialogSystem::DialogValues::SpentHairScoreValue = 0;
    if (IdleAreaPrefManager::GetStoryRestartTime() > 0)
        Analytics::AnalyticsManager::Instance()->SendIdleLevelEvent(
            PrefManager::GetLevel(), "story_restarted",
            {{"restart_time", IdleAreaPrefManager::GetStoryRestartTime()}});
}

// Not a plain query despite being const: when the next point lies inside a building, that building
// is opened, which also marks the player as inside and sends an event. Call it only when the
// character is about to be placed. Without a next point the first spawn point present is used,
// then the controller's own position.
engine::Vector3 IdleAreaController::SpawnPosition() const {
    IdleAreaInteractable* next = FindInteractableById(IdleAreaPrefManager::GetNextInteractionId());
    if (next == nullptr) {
        for (engine::Transform* t : _spawnPoints)
            if (t != nullptr) return t->Position();
        return GetTransform()->Position();
    }
    // When the building itself is the next point, the character is placed for it while it stays
    // closed, as it still has to be entered.
    if (dynamic_cast<IdleAreaBuilding*>(next) != nullptr) return next->GetPlayerSpawnPosition(nullptr);
    // A story point inside a building: the building opens and the character enters inside it.
    for (IdleAreaBuilding* building : GetIdleAreaBuildings())
        if (building->CheckIfInside(next)) {
            building->OpenBuilding();
            return next->GetPlayerSpawnPosition(building);
        }
    return next->GetPlayerSpawnPosition(nullptr);
}

void IdleAreaController::Update() {
    if (!IsIdleAreaStarted || !StoryCharacter) return;
    // StoryCharacter is a plain pointer, so the scene object is tested before the character is
    // used. Once the object is gone the pointer is dropped and the later updates stop at the first
    // check.
    if (!storyObject_) {
        StoryCharacter = nullptr;
        return;
    }
    const engine::Vector2 direction = _joystick ? _joystick->Direction() : engine::Vector2::Zero();
    if (direction.SqrMagnitude() > 0) {
        // The stick's up and down become the ground's z axis: a direction of (0, 1) walks along
        // +z.
        StoryCharacter->Walk(engine::Vector3(direction.x, 0, direction.y));
    } else {
        StoryCharacter->Stop();
    }
    ControlLowPolyNPCs();
    // The timed ad runs only while the ads tied to interaction points are switched off.
    if (!IdleAreaValues::IdleLevelEndInterstitialInteractionPointActive() &&
        engine::Time::RealtimeSinceStartup() - _lastInterstitialTime >
            static_cast<float>(IdleAreaValues::IdleLevelEndInterstitalFrequency()))
        ShowInterstitial();
}

// Checks distances once per _checkNPCInterval instead of each frame. Figures within
// _checkNPCRadius of the character, the edge included, are activated and the rest deactivated, so
// a figure can lag behind by up to one interval.
void IdleAreaController::ControlLowPolyNPCs() {
    if (_idleAreaLowPolyNPCs.empty() || StoryCharacter == nullptr) return;
    _checkNPCTimer += engine::Time::DeltaTime();
    if (_checkNPCTimer < _checkNPCInterval) return;
    _checkNPCTimer = 0;
    engine::SceneObject* body = StoryCharacter->GetGameObject();
    if (body == nullptr) return;
    const engine::Vector3 at = body->GetTransform()->Position();
    for (IdleAreaLowPolyNPC* npc : _idleAreaLowPolyNPCs) {
        if (npc == nullptr) continue;
        if ((npc->GetTransform()->Position() - at).Magnitude() <= _checkNPCRadius)
            npc->Activate();
        else
            npc->Deactivate();
    }
}

void IdleAreaController::ShowInterstitial() {
    if (!IdleAreaValues::IdleLevelEndInterstitialActive()) return;
    // Repeats the interval test that Update makes, so the limit holds whoever calls this.
    const float now = engine::Time::RealtimeSinceStartup();
    if (now - _lastInterstitialTime < static_cast<float>(IdleAreaValues::IdleLevelEndInterstitalFrequency()))
        return;
    // One request per interval: the time counts from the request, whatever the ad controller answers.
    _lastInterstitialTime = now;
    if (AdvertisementManager* ads = AdvertisementManager::Instance()) {
        engine::Ref<IdleAreaController> self(this);
        // Passed for both callbacks: whichever is called, the interval starts again from that
        // moment, and the time spent until then does not count towards the next ad.
        auto done = [self] {
            if (self) self->InterstitialCallback();
        };
        ads->ShowInterstitial("idle_level_end", done, done);
    }
}

void IdleAreaController::InterstitialCallback() {
    _lastInterstitialTime = engine::Time::RealtimeSinceStartup();
}

void IdleAreaController::IdleAreaFinish() {
    // A second call finds neither a running area nor a character and does nothing, so the event
    // below is not sent twice for one visit.
    if (!IsIdleAreaStarted && StoryCharacter == nullptr) return;
    if (_areaRoot != nullptr) _areaRoot->SetActive(false);
    if (_idleLevelEndCamera != nullptr) _idleLevelEndCamera->GetSceneObject()->SetActive(false);
    if (engine::SceneObject* body = storyObject_.Get()) {
        body->GetTransform()->SetPosition(startPosition_);
        body->GetTransform()->SetRotation(startRotation_);
    }
    // Released before the events are raised, so listeners find no character any more.
    // IsIdleAreaStarted is still true during those events and drops only after them.
    StoryCharacter = nullptr;
    storyObject_ = nullptr;
    if (OnGameCameraActivate.Count() > 0) OnGameCameraActivate.Invoke(true);
    if (IdleAreaArrowIndicator* arrow = arrowRef_.Get()) arrow->IdleAreaFinish();
    if (OnIdleAreaFinished.Count() > 0) OnIdleAreaFinished.Invoke();
    IsIdleAreaStarted = false;
    Analytics::AnalyticsManager::Instance()->SendIdleLevelEvent(
        PrefManager::GetLevel(), "finished",
        {{"time_spent", static_cast<double>(engine::Time::RealtimeSinceStartup() - _idleAreaStartTime)},
         {"total_selected_choice", DialogSystem::DialogValues::SelectedChoiceCount},
         {"total_hair_score_spent", DialogSystem::DialogValues::SpentHairScoreValue},
         {"building_type", IdleAreaPrefManager::GetLastUnlockedBuilding()}});
}

// Returns the first point with this id, or null; callers rely on null for ids such as the story's
// end.
IdleAreaInteractable* IdleAreaController::FindInteractableById(int id) const {
    for (const auto& point : _idleAreaInteractables)
        if (point && point->ID() == id) return point.Get();
    return nullptr;
}

int IdleAreaController::FindBuldingIdByName(const std::string& name) const {
    for (IdleAreaBuilding* b : GetIdleAreaBuildings())
        if (b->BuildingName() == name) return b->ID();
    return -1;
}

int IdleAreaController::LastUnlockedBuildingId() const {
    return FindBuldingIdByName(IdleAreaPrefManager::GetLastUnlockedBuilding());
}

// Built anew at each call, in the order of the point list. Empty entries drop out because
// dynamic_cast of a null pointer gives null.
std::vector<IdleAreaBuilding*> IdleAreaController::GetIdleAreaBuildings() const {
    std::vector<IdleAreaBuilding*> out;
    for (const auto& point : _idleAreaInteractables)
        if (auto* b = dynamic_cast<IdleAreaBuilding*>(point.Get())) out.push_back(b);
    return out;
}

// Moves the story on from one point to the next. If the next id is the story's end, or a building
// that is not active yet, the story finishes instead: the current point is disabled, the arrow is
// hidden, and this method leaves the stored next point as it was.
void IdleAreaController::NextInteraction(int currentId, int nextId) {
    lastInteraction_ = currentId;
    IdleAreaInteractable* current = FindInteractableById(currentId);
    IdleAreaInteractable* next = FindInteractableById(nextId);
    const bool unreachedBuilding =
        next && dynamic_cast<IdleAreaBuilding*>(next) && !IdleAreaValues::IsBuildingActive(nextId);
    if (nextId == kStoryEnd || unreachedBuilding) {
        if (current) current->DisableInteract();
        StoryProgress::FinishStory();
        if (IdleAreaArrowIndicator* arrow = arrowRef_.Get()) arrow->IdleAreaFinish();
        if (OnIdleAreaStoryFinished.Count() > 0) OnIdleAreaStoryFinished.Invoke();
        return;
    }
    // Disabling comes first, so a point that follows itself ends up enabled.
    if (current) current->DisableInteract();
    if (next) next->EnableInteract();
    IdleAreaPrefManager::SetNextInteractionId(nextId);
    SetCharactersPositionsOnDialogs(nextId);
    engine::Ref<IdleAreaController> self(this);
    engine::DelayedCall::Run(0.25f, [self] {
        // If the character is inside a building and the new target lies outside it, the arrow is
        // turned to the way out.
        if (self && self->IsIdleAreaStarted) self->CheckNextInteractionInside();
    });
}

// Rearranges the characters for the dialog that comes next. An entry applies only if both ids fit:
// for next point 5 with stored dialog 12, an entry for 5 and 11 is skipped. The new places are
// stored as well, so IdleAreaStart can restore them.
void IdleAreaController::SetCharactersPositionsOnDialogs(int nextId) {
    const int dialog = DialogSystem::DialogPrefManager::GetNextDialogId(nextId);
    for (const CharacterPositionsOnDialog& entry : _characterPositionsOnDialogs) {
        if (entry.CharacterId != nextId || entry.DialogId != dialog) continue;
        for (const CharacterPosition& place : entry.CharacterPositions) {
            IdleAreaInteractable* point = FindInteractableById(place.CharacterId);
            if (point == nullptr) {
                ZorvikLogger::WarningLog("Interactable not found! - ID: " + std::to_string(place.CharacterId),
                                         LogEnvironment::Development);
                continue;
            }
            // The parent is moved when there is one, and the values are local to whatever holds
            // it.
            engine::Transform* holder =
                point->GetTransform()->Parent() ? point->GetTransform()->Parent() : point->GetTransform();
            holder->SetLocalPosition(place.CharaterPosition);
            holder->SetLocalRotation(engine::Quaternion::Euler(place.CharaterRotation));
            IdleAreaPrefManager::SetCharacterPosition(place.CharacterId, place.CharaterPosition);
            IdleAreaPrefManager::SetCharacterRotation(place.CharacterId, place.CharaterRotation);
        }
    }
}

// An id that is unknown or belongs to something other than a building is ignored. Only the
// building's member changes; nothing is stored here.
void IdleAreaController::SetBuildingNextInteraction(int buildingId, int afterId) {
    if (auto* b = dynamic_cast<IdleAreaBuilding*>(FindInteractableById(buildingId)))
        b->NextInteractionId = afterId;
}

void IdleAreaController::SetCameraNormalState() {
    cameraState_ = IdleCameraState::Normal;
    if (IdleAreaCameraController* camera = cameraRef_.Get()) camera->SetNormalState();
    // The dialog states hide the arrow without clearing its target, so it comes back only if it
    // still has something to point at.
    if (IdleAreaArrowIndicator* arrow = arrowRef_.Get(); arrow && IsIdleAreaStarted && arrow->CurrentTarget())
        arrow->GetSceneObject()->SetActive(true);
}

void IdleAreaController::SetCameraCloseUpState() {
    cameraState_ = IdleCameraState::CloseUp;
    if (IdleAreaCameraController* camera = cameraRef_.Get()) camera->SetCloseUpState();
    if (IdleAreaArrowIndicator* arrow = arrowRef_.Get()) arrow->GetSceneObject()->SetActive(false);
}

void IdleAreaController::SetCameraChoiceState() {
    cameraState_ = IdleCameraState::Choice;
    if (IdleAreaCameraController* camera = cameraRef_.Get()) camera->SetChoiceState();
    if (IdleAreaArrowIndicator* arrow = arrowRef_.Get()) arrow->GetSceneObject()->SetActive(false);
}

// Called by the buildings when they open and close. Going in may turn the arrow towards the exit;
// coming out, the check below returns at once and the remembered target is restored.
void IdleAreaController::SetPlayerInsideBuilding(bool inside, IdleAreaBuilding* building) {
    _isPlayerInsideBuilding = inside;
    _buildingPlayerIsIn = building;
    CheckNextInteractionInside();
    if (inside || _oldIndicatorTarget == nullptr) return;
    // Out of the building: the arrow shows the story's next point again.
    IdleAreaInteractable* old = _oldIndicatorTarget;
    // Both are cleared before the target is set again, so the building no longer passes as a way
    // out in the arrow's SetTarget.
    _oldIndicatorTarget = nullptr;
    _leadingOutOf = nullptr;
    old->SetTarget(true);
}

IdleAreaInteractable* IdleAreaController::GetCurrentIndicatorTarget() const {
    IdleAreaArrowIndicator* arrow = arrowRef_.Get();
    return arrow ? arrow->CurrentTarget() : nullptr;
}

void IdleAreaController::CheckNextInteractionInside() {
    if (!_isPlayerInsideBuilding || _buildingPlayerIsIn == nullptr) return;
    // Nothing to do when the target is in this building too. When the arrow already points at the
    // building the check also stops, which keeps the remembered story point from being overwritten
    // by the building.
    IdleAreaInteractable* target = GetCurrentIndicatorTarget();
    if (target == nullptr || target == _buildingPlayerIsIn || _buildingPlayerIsIn->CheckIfInside(target))
        return;
    _oldIndicatorTarget = target;
    // Must be set before the event: the arrow refuses a point that is not the story's target
    // unless it is the one returned by LeadingOutOf.
    _leadingOutOf = _buildingPlayerIsIn;
    if (OnArrowIndicatorFollow.Count() > 0) OnArrowIndicatorFollow.Invoke(_buildingPlayerIsIn);
}

// Swaps the street crowd with the crowd of one building. For "library", entering hides the street
// group, shows the library's and hides the other two; leaving shows the street group and hides all
// three. An unknown name changes nothing.
void IdleAreaController::SetNpcActivate(const std::string& buildingName, bool isExit) {
    auto show = [](engine::SceneObject* group, bool on) {
        if (group != nullptr && group->ActiveSelf() != on) group->SetActive(on);
    };
    // One inside at a time; the gym keeps its own group as it is.
    engine::SceneObject* inside = nullptr;
    if (buildingName == "school")
        inside = _schoolNPCsParent;
    else if (buildingName == "library")
        inside = _libraryNPCsParent;
    else if (buildingName == "coffee_shop")
        inside = _coffeeShopNPCsParent;
    else
        return;
    show(_mapNPCsParent, isExit);
    for (engine::SceneObject* group : {_schoolNPCsParent, _libraryNPCsParent, _coffeeShopNPCsParent})
        show(group, group == inside && !isExit);
}

} // namespace StudioZorvik::IdleStory
