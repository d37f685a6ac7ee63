/*
 * Runs the finish of a track: the ladder of multiplier steps, the podium and the wait before the
 * result. Awake prepares the authored steps and Update adds the generated ones a few at a time, so
 * methods that need the whole ladder call CompleteLadder first. SetLastMultiplier records the
 * lowest step reached, and PrepareAnimate later starts AnimateFinish, which settles on the step
 * and switches the ladder's colliders off. OnEnable switches the contact boxes back on and hides
 * the ladder and podium for another run.
 */
#include "game/runner/level/FinishController.h"

#include "game/core/GameManager.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteValues.h"
#include "game/framework/FelUtil.h"
#include "game/runner/level/FinishMultiplierIdentity.h"
#include "game/runner/level/FinishMultiplierIdentityData.h"
#include "game/runner/level/LevelController.h"
#include "game/runner/level/LevelEvents.h"
#include "game/runner/player/CameraMovement.h"
#include "game/runner/player/PlayerController.h"

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace StudioZorvik {

// Copies the authored fields only. The handler, the subscription flag, the count of steps still
// owed and the other run state start fresh, and a copied flag would make the clone's Awake skip
// subscribing. A new authored field has to be added here, and in RemapReferences too if it points
// into the cloned objects.
FinishController::FinishController(const FinishController& other)
    : ::Singleton<FinishController>(other), FinishAreaDatas(other.FinishAreaDatas),
      finishMultiplierIdentities(other.finishMultiplierIdentities),
      FinishCameraPoint(other.FinishCameraPoint), FinishLookAtPoint(other.FinishLookAtPoint),
      FinishCharacterPoint(other.FinishCharacterPoint), Confetti(other.Confetti),
      FinalTexture(other.FinalTexture), HairAdders(other.HairAdders), Collider(other.Collider),
      NoTagTextMaterials(other.NoTagTextMaterials), audience(other.audience),
      FinishMultiplierPrefab(other.FinishMultiplierPrefab),
      FinishMultipliersBaseObject(other.FinishMultipliersBaseObject), podium(other.podium) {}

FinishController::~FinishController() {
    Unsubscribe();
}

void FinishController::RemapReferences(const engine::CloneMap& map) {
    map.Remap(finishMultiplierIdentities);
    map.Remap(FinishCameraPoint);
    map.Remap(FinishLookAtPoint);
    map.Remap(FinishCharacterPoint);
    map.Remap(Confetti);
    map.Remap(FinalTexture);
    map.Remap(HairAdders);
    map.Remap(Collider);
    map.Remap(audience);
    map.Remap(FinishMultiplierPrefab);
    map.Remap(FinishMultipliersBaseObject);
    map.Remap(podium);
}

void FinishController::Awake() {
    hairDefaultPosses.clear();
    hairDefaultScales.clear();
    // A missing adder still gets an entry, because OnEnable matches the defaults to the adders by
    // index.
    for (engine::SceneObject* adder : HairAdders) {
        hairDefaultPosses.push_back(adder ? adder->GetTransform()->LocalPosition() : engine::Vector3{});
        hairDefaultScales.push_back(adder ? adder->GetTransform()->LocalScale() : engine::Vector3{1, 1, 1});
    }
    ladderContacts_.clear();
    for (std::size_t i = 0; i < finishMultiplierIdentities.size(); ++i)
        PrepareStep(i);
    // The generated steps are made a few a frame while the level is played (the finish is taken at a
    // level build, which already has much to do), and at once when the ladder is needed earlier.
    stepsToMake_ =
        FinishMultiplierPrefab != nullptr && !finishMultiplierIdentities.empty() ? GeneratedSteps : 0;
    finishMultiplierIdentities.reserve(finishMultiplierIdentities.size() + stepsToMake_);
    if (stepsToMake_ == 0) LadderComplete();
    // The flag keeps a second Awake from subscribing twice; the handler is stored because leaving
    // the event needs the same one.
    if (!subscribed_) {
        touched_ = ZorvikHandler<engine::Collider*>([this](engine::Collider* c) { OnPlayerTouchedFinish(c); },
                                                    "FinishController.OnPlayerTouchedFinish");
        PlayerController::OnPlayerTouchedFinish += touched_;
        subscribed_ = true;
    }
}

// The finish object subscribes for its lifetime; it leaves the event when it is destroyed, so a later
// finish contact never reaches a finish that is gone.
void FinishController::Unsubscribe() {
    if (!subscribed_) return;
    PlayerController::OnPlayerTouchedFinish -= touched_;
    subscribed_ = false;
}

void FinishController::OnDestroy() {
    Unsubscribe();
}

// The step's own set-up, the same for the authored steps and the generated ones: its text colour
// (the steps after the first take the no-tag materials in turn), its visual, its contact boxes and
// the switches the ladder has had since the finish woke.
void FinishController::PrepareStep(std::size_t index) {
    FinishMultiplierIdentity* step = finishMultiplierIdentities[index];
    if (step == nullptr) return;
    // With three materials, step 1 takes material 0, step 3 takes 2 and step 4 takes 0 again. With
    // the leaderboard on, SetAreasToVisuals gives out the text materials instead.
    if (index > 0 && !NoTagTextMaterials.empty() && !RemoteValues::LeaderboardActive()) {
        FinishMultiplierIdentityData* look = step->ActiveVisual();
        if (look && look->textRenderer)
            look->textRenderer->SetSharedMaterial(
                NoTagTextMaterials[(index - 1) % NoTagTextMaterials.size()]);
    }
    step->InitVisuals();
    for (engine::Collider* c : step->GetSceneObject()->GetComponentsInChildren<engine::Collider>(true)) {
        // The step's own collider is switched by ActivateFinishMultipliers, so it is kept out of
        // the list that TakeLadderOutOfSimulation and BringLadderBack work on.
        if (c == step->Collider) continue;
        ladderContacts_.push_back(c);
        if (ladderOut_) c->SetEnabled(false);
    }
    // Empty until the first ActivateFinishMultipliers call; after that a step made late takes the
    // same state as the rest.
    if (stepCollidersOn_ && step->Collider) step->Collider->SetEnabled(*stepCollidersOn_);
}

void FinishController::LadderComplete() {
    if (RemoteValues::LeaderboardActive()) SetLevelEndAreas();
}

void FinishController::CompleteLadder() {
    if (stepsToMake_ > 0) AddFinishMultiplierParts(stepsToMake_);
}

// Each new step continues from the one before: its value is StepValueGap higher and it hangs
// StepDrop lower. The loop stops at either limit, so with 7 steps owed and a count of 3, three
// calls make 3, 3 and 1. Callers check that steps are owed, since a call with none left would run
// LadderComplete again.
void FinishController::AddFinishMultiplierParts(int count) {
    if (FinishMultiplierPrefab == nullptr || finishMultiplierIdentities.empty()) return;
    FinishMultiplierIdentity* previous = finishMultiplierIdentities.back();
    const bool templateWasActive = FinishMultiplierPrefab->GetSceneObject()->ActiveSelf();
    for (int k = 0; k < count && stepsToMake_ > 0; ++k, --stepsToMake_) {
        // Written into the template before cloning, so the copy starts out with its own value; the
        // template is set back after the loop.
        FinishMultiplierPrefab->multiplierIndex = previous->multiplierIndex + StepValueGap;
        engine::Transform* parent = previous->GetTransform()->Parent();
        engine::SceneObject* clone =
            engine::Object::Instantiate(FinishMultiplierPrefab->GetSceneObject(), parent);
        clone->SetActive(true);
        clone->GetTransform()->SetLocalPosition(previous->GetTransform()->LocalPosition() +
                                                engine::Vector3(0, -StepDrop, 0));
        auto* step = clone->GetComponent<FinishMultiplierIdentity>();
        finishMultiplierIdentities.push_back(step);
        PrepareStep(finishMultiplierIdentities.size() - 1);
        previous = step;
    }
    FinishMultiplierPrefab->multiplierIndex = 10;
    FinishMultiplierPrefab->GetSceneObject()->SetActive(templateWasActive);
    if (stepsToMake_ == 0) LadderComplete();
}

void FinishController::SetLevelEndAreas() {
    std::size_t pieces = 0;
    LevelEndAreaDatas = LevelEndLayout::Remote(pieces);
    std::vector<int> values;
    values.reserve(finishMultiplierIdentities.size());
    // The steps' values are read here because SetAreasToVisuals overwrites them.
    for (const FinishMultiplierIdentity* step : finishMultiplierIdentities)
        values.push_back(step->multiplierIndex);
    LevelEndLayout::AddExtraGroups(LevelEndAreaDatas, pieces, values);
    SetAreasToVisuals();
}

// Lays the groups down the ladder from step 1, leaving step 0 alone: groups {10, 20} and {30} give
// steps 1, 2 and 3 those values. The material pair runs on across groups, so two pairs alternate
// 0, 1, 0. It must run once per ladder, because the diamond area is widened from its current scale
// and a second pass would widen it again.
void FinishController::SetAreasToVisuals() {
    std::size_t cursor = 1;
    std::size_t k = 0;
    for (const LevelEndAreaData& group : LevelEndAreaDatas) {
        const std::size_t first = cursor;
        for (int v : group.Areas) {
            if (cursor >= finishMultiplierIdentities.size())
                break; // a layout longer than the ladder stops here
            FinishMultiplierIdentity* step = finishMultiplierIdentities[cursor];
            if (FinishMultiplierIdentityData* look = step->ActiveVisual(); look && !FinishAreaDatas.empty()) {
                const FinishAreaData& pair = FinishAreaDatas[k];
                if (look->myRenderer) look->myRenderer->SetSharedMaterial(pair.Material);
                if (look->textRenderer) look->textRenderer->SetSharedMaterial(pair.TextMaterial);
            }
            if (!FinishAreaDatas.empty()) k = (k + 1) % FinishAreaDatas.size();
            step->multiplierIndex = v;
            ++cursor;
        }
        const std::size_t n = cursor - first;
        // Only the inner loop stops at the ladder's end, so the groups left over arrive here with
        // no steps.
        if (n == 0) continue;
        FinishMultiplierIdentityData* look = finishMultiplierIdentities[first]->ActiveVisual();
        if (look == nullptr || look->DiamondText == nullptr) continue;
        // The first step's label stands for the whole group and moves to the middle: labels at
        // heights 4 and 2 put it at 3.
        engine::Vector3 mean;
        for (std::size_t i = first; i < cursor; ++i) {
            const FinishMultiplierIdentityData* l = finishMultiplierIdentities[i]->ActiveVisual();
            if (l && l->DiamondText) mean = mean + l->DiamondText->GetTransform()->Position();
        }
        look->DiamondText->GetSceneObject()->SetActive(true);
        look->DiamondText->GetTransform()->SetPosition(mean * (1.0f / static_cast<float>(n)));
        look->DiamondText->SetText(std::to_string(group.Diamond));
        if (group.Diamond > 999) look->DiamondText->SetFontSize(35);
        if (look->DiamondCubeArea) {
            engine::Vector3 s = look->DiamondCubeArea->LocalScale();
            // Three steps of width 2 give 6 plus two gaps of StepDrop; a group of one keeps its
            // width.
            s.x = s.x * static_cast<float>(n) + static_cast<float>(n - 1) * StepDrop;
            look->DiamondCubeArea->SetLocalScale(s);
        }
    }
}

void FinishController::OnEnable() {
    BringLadderBack();
    if (Collider) {
        Collider->SetEnabled(true);
        Collider->GetSceneObject()->SetTag(Felmora::FelUtil::FINISH);
    }
    // Passing false does not complete the ladder, so enabling makes no extra steps; the value is
    // remembered for the steps still to come.
    ActivateFinishMultipliers(false);
    for (std::size_t i = 0; i < HairAdders.size() && i < hairDefaultPosses.size(); ++i) {
        if (HairAdders[i] == nullptr) continue;
        HairAdders[i]->GetTransform()->SetLocalPosition(hairDefaultPosses[i]);
        HairAdders[i]->GetTransform()->SetLocalScale(hairDefaultScales[i]);
        HairAdders[i]->SetActive(true);
    }
    if (FinishMultipliersBaseObject) FinishMultipliersBaseObject->SetActive(false);
    if (podium) podium->SetActive(false);
}

void FinishController::SetActiveFinishMultipliers(bool active) {
    if (active) CompleteLadder();
    if (FinishMultipliersBaseObject) FinishMultipliersBaseObject->SetActive(active);
}

void FinishController::UpdateFinishMultiplierText() {
    CompleteLadder();
    for (FinishMultiplierIdentity* step : finishMultiplierIdentities)
        step->UpdateText();
}

int FinishController::GetDiamondByArea(int area) {
    CompleteLadder(); // the groups are laid over the whole ladder
    for (const LevelEndAreaData& group : LevelEndAreaDatas)
        if (std::find(group.Areas.begin(), group.Areas.end(), area) != group.Areas.end())
            return group.Diamond;
    // An area in no group is worth its own number, so 12 gives 12.
    return area;
}

// Works on an unfinished ladder, because generated steps are added at the back.
FinishMultiplierIdentity* FinishController::GetFirstMultiplier() const {
    return finishMultiplierIdentities.empty() ? nullptr : finishMultiplierIdentities.front();
}

void FinishController::ActivateFinishMultipliers(bool active) {
    if (active) CompleteLadder();
    stepCollidersOn_ = active;
    for (FinishMultiplierIdentity* step : finishMultiplierIdentities)
        if (step && step->Collider) step->Collider->SetEnabled(active);
}

void FinishController::OnPlayerTouchedFinish(engine::Collider* /*other*/) {
    ShowPodium();
    if (lastHighScore_) lastHighScore_->SetHighScoreCanvasPosition(true);
}

void FinishController::ShowPodium() {
    // The finish stays subscribed while inactive, so the event can reach one that is not in play.
    if (!GetSceneObject()->ActiveInHierarchy()) return;
    if (podium) podium->SetActive(true);
}

void FinishController::Update() {
    if (stepsToMake_ > 0) AddFinishMultiplierParts(StepsMadeAFrame);
    // Also from the run's own state, so the podium does not hang on the order of the finish event's
    // listeners (one of them ending the run unsubscribes another, and the event then skips the next).
    // Shown while a won run stands at this finish; hidden again once the next run starts.
    if (podium == nullptr) return;
    const PlayerController* runner = PlayerController::instance;
    bool won = false;
    // Height is ignored and squares are compared, so no root is needed; a win at another finish
    // beyond PodiumReach does not count.
    if (runner && runner->isGameFinish) {
        const engine::Vector3 d = runner->GetTransform()->Position() - GetTransform()->Position();
        won = d.x * d.x + d.z * d.z < PodiumReach * PodiumReach;
    }
    // Only a change goes further. If the event already showed the podium, the marker is not placed
    // a second time here.
    if (podium->ActiveSelf() == won) return;
    podium->SetActive(won);
    // The finish event's own work when it was skipped: the high-score marker shows on the walk up.
    if (won && lastHighScore_) lastHighScore_->SetHighScoreCanvasPosition(true);
}

float FinishController::ResultWait(int hairLength) {
    // A length of 0 waits ResultWaitBase, half the full length adds half of ResultWaitGrowth, and
    // anything past the full length waits no longer.
    const float t = std::clamp(static_cast<float>(hairLength) / ResultWaitFullLength, 0.0f, 1.0f);
    return ResultWaitBase + ResultWaitGrowth * t;
}

void FinishController::PrepareAnimate(int hairLength) {
    engine::Ref<FinishController> self(this);
    // The finish may be gone when the wait ends, so the callback holds a Ref and tests it.
    result_ = engine::DelayedCall::Run(ResultWait(hairLength), [self] {
        if (!self) return;
        self->AnimateFinish();
        if (CameraMovement* camera = CameraMovement::instance()) camera->GoToTarget();
    });
}

void FinishController::SetLastMultiplier(FinishMultiplierIdentity* step) {
    if (step == nullptr) return;
    CompleteLadder();
    // Only a step at the same height or lower replaces the last one: after a step at y 4, one at 5
    // is ignored and one at 3 is taken, with the win money call and hair length repeated for it.
    if (lastFinishMultiplier &&
        step->GetTransform()->Position().y > lastFinishMultiplier->GetTransform()->Position().y)
        return;
    GameManager* gm = GameManager::instance();
    if (gm == nullptr) return;
    gm->GameWinMoney(RemoteValues::LeaderboardActive() ? step->MyDiamond() : step->multiplierIndex);
    gm->GameHairLength = step->multiplierIndex;
    gm->OriginalGameHairLength = gm->GameHairLength;
    lastFinishMultiplier = step;
    // The hair has passed every step above the one it reached: they all light, down to that one.
    for (FinishMultiplierIdentity* passed : finishMultiplierIdentities) {
        passed->Light(true);
        if (passed == step) break;
    }
    // A step worth 0 leaves the flag set, so a later, lower step can still report the level. The
    // flag is cleared before sending, which keeps the report and the battle pass count below to
    // one per raised flag, however many steps are reached.
    if (step->multiplierIndex == 0 || !gm->sendCompleteEvent) return;
    gm->sendCompleteEvent = false;
    const int level = PrefManager::GetLevel();
    const LevelController* controller = LevelController::instance();
    const std::string levelName = "level_" + std::to_string(controller ? controller->LevelID() : 0);
    if (gm->IsBonusLevel) {
        LevelEvents::SendEvent(level, "bonus_level_completed", {{"LevelID", levelName}});
    } else {
        const PlayerController* player = PlayerController::instance;
        LevelEvents::SendLevelCompleted(level, {{"stop_count", player ? player->TotalStopCount : 0},
                                                {"LevelID", levelName},
                                                {"event_theme", PrefManager::ActiveTheme()},
                                                {"battle_pass_currency_amount", gm->GameBattlePassPoint()}});
    }
    if (RemoteValues::IsBattlePassActive() && level >= RemoteValues::BattlePassStartLevel())
        PrefManager::SetBattlePassLevelCompletedCount(PrefManager::BattlePassLevelCompletedCount() + 1);
}

void FinishController::CheckLastFinish() {
    CompleteLadder();
    if (!LongestStrandTip) return;
    const std::optional<engine::Vector3> tip = LongestStrandTip();
    if (!tip) return;
    FinishMultiplierIdentity* nearest = nullptr;
    float best = 0;
    for (FinishMultiplierIdentity* step : finishMultiplierIdentities) {
        const FinishMultiplierIdentityData* look = step->ActiveVisual();
        if (look == nullptr || look->arrow == nullptr) continue;
        const float d = (look->arrow->GetTransform()->Position() - *tip).Magnitude();
        if (nearest == nullptr || d < best) {
            nearest = step;
            best = d;
        }
    }
    // A second chance for a tip that rests nearest a better step than the one recorded: with 40
    // recorded, a nearest step of 50 is checked, if above LastChanceMinimum, while 40 is not. With
    // no step recorded nothing happens.
    if (nearest && lastFinishMultiplier && nearest->multiplierIndex > LastChanceMinimum &&
        lastFinishMultiplier->multiplierIndex < nearest->multiplierIndex)
        nearest->CheckHighScore();
}

void FinishController::AnimateFinish() {
    // Checked before the fallback, so a finish with no recorded step goes straight to the first
    // step instead of being compared with it.
    CheckLastFinish();
    if (lastFinishMultiplier == nullptr) lastFinishMultiplier = GetFirstMultiplier();
    if (lastFinishMultiplier) lastFinishMultiplier->Animate();
    TakeLadderOutOfSimulation();
}

// The hair has stopped and the step is chosen: nothing on the ladder can change the result any more,
// and its hundreds of boxes would otherwise be stepped through the whole level-end screen.
void FinishController::TakeLadderOutOfSimulation() {
    if (ladderOut_) return;
    ladderOut_ = true;
    ActivateFinishMultipliers(false);
    for (engine::Collider* c : ladderContacts_)
        c->SetEnabled(false);
}

// Only the contact boxes return; the steps' own colliders stay off until
// ActivateFinishMultipliers(true).
void FinishController::BringLadderBack() {
    if (!ladderOut_) return;
    ladderOut_ = false;
    for (engine::Collider* c : ladderContacts_)
        c->SetEnabled(true);
}

} // namespace StudioZorvik
