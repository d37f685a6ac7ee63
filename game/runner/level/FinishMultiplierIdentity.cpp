/*
 * Runs one step of the finish ladder from its first label to the end of the run. Start keeps the
 * authored value in defaultMultiplier for the saved high score and settles multiplierIndex, the
 * value shown and counted. A hair bone in the trigger then lights the step, which is offered to
 * the FinishController when its value is at least the money already won. Animate plays the win, or
 * reports a level failure when multiplierIndex is 0. ResetUI puts out the light and the arrow when
 * the step is disabled.
 */
#include "game/runner/level/FinishMultiplierIdentity.h"

#include "game/core/GameManager.h"
#include "game/core/LanguageInitializer.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteValues.h"
#include "game/core/SoundTable.h"
#include "game/core/UIEvents.h"
#include "game/framework/FelUtil.h"
#include "game/runner/level/FinishController.h"
#include "game/runner/level/FinishMultiplierIdentityData.h"
#include "game/runner/level/LevelController.h"
#include "game/runner/level/LevelEvents.h"
#include "game/runner/level/LevelInitializer.h"
#include "game/runner/level/LevelManager.h"
#include "game/runner/player/CameraMovement.h"
#include "game/runner/player/ObjectManager.h"
#include "game/runner/player/PlayerController.h"
#include "game/runner/player/PlayerGameEndController.h"
#include "game/runner/player/PlayerMovementController.h"
#include "game/runner/player/RunnerLinks.h"

#include "engine/assets/FieldCodec.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/routine/DelayedCall.h"
#include "engine/tween/TransformTweens.h"

#include <algorithm>
#include <cmath>

namespace StudioZorvik {

namespace {
constexpr float kArrowSwing = 0.4f;
constexpr float kArrowSwingTime = 0.8f;
constexpr float kParticleDelay = 0.05f;
constexpr float kParticleScale = 3.0f;
constexpr float kParticleTime = 3.0f;
constexpr float kLaneHalfWidth = 6.2f;
constexpr int kFinishParticleId = 39;
} // namespace

void FinishMultiplierIdentity::RemapReferences(const engine::CloneMap& map) {
    // A copied step still points at its template's looks and trigger; remapping moves the pointers
    // to the copy's own. cameraMovement needs none, since Start fetches the shared instance.
    map.Remap(VisualA);
    map.Remap(VisualB);
    map.Remap(Collider);
}

FinishMultiplierIdentityData* FinishMultiplierIdentity::ActiveVisual() const {
    return RemoteValues::LeaderboardActive() ? VisualB : VisualA;
}

FinishController* FinishMultiplierIdentity::Finish() const {
    return GetSceneObject()->GetComponentInParent<FinishController>();
}

int FinishMultiplierIdentity::MyDiamond() const {
    FinishController* finish = Finish();
    return finish ? finish->GetDiamondByArea(multiplierIndex) : multiplierIndex;
}

void FinishMultiplierIdentity::InitVisuals() {
    const bool leaderboard = RemoteValues::LeaderboardActive();
    if (VisualA) VisualA->GetSceneObject()->SetActive(!leaderboard);
    if (VisualB) VisualB->GetSceneObject()->SetActive(leaderboard);
}

void FinishMultiplierIdentity::SetLabel(const std::string& text) {
    FinishMultiplierIdentityData* look = ActiveVisual();
    if (look && look->MyTextMesh) look->MyTextMesh->SetText(text);
}

void FinishMultiplierIdentity::RefreshFailLabel() {
    LanguageInitializer* languages = LanguageInitializer::instance();
    LocalizationBase* language = languages ? languages->ActiveLanguage() : nullptr;
    if (language == nullptr) return;
    const std::string text = language->Get(failTextKey);
    if (!text.empty()) SetLabel(text); // an empty lookup changes nothing
}

void FinishMultiplierIdentity::Start() {
    // ResetUI leaves the label and the marker alone until this is set, because a step disabled
    // before its Start has no settled value to show.
    started_ = true;
    const int v = multiplierIndex;
    // The unscaled value is saved before the scaling below: with a remote factor of 2, a step of
    // 25 that is not the high score keeps 25 here and gets 50 as multiplierIndex.
    defaultMultiplier = v;
    const int high = PrefManager::GetHighScore();
    isHighScore_ = high == v;
    FinishController* finish = Finish();
    if (isHighScore_ && v != 0) {
        // The high-score marker stands beside the label, so the step still reads its number.
        SetLabel(std::to_string(v));
        ObjectManager* registry = ObjectManager::instance();
        SetHighScoreCanvasPosition(registry && registry->highScoreCanvas &&
                                   registry->highScoreCanvas->ActiveSelf());
        if (finish) finish->lastHighScoreMultiplier(this);
    } else if (v != 0 && v * RemoteValues::FinishDiamondMultiplier() != 0) {
        multiplierIndex = v * RemoteValues::FinishDiamondMultiplier();
        SetLabel(std::to_string(multiplierIndex));
    } else {
        // A non-zero value gets here only when the remote factor makes the product 0; the step
        // then counts as a fail step and Animate ends the run as a loss.
        if (v != 0) multiplierIndex = 0;
        RefreshFailLabel();
    }
    cameraMovement = CameraMovement::instance();
}

void FinishMultiplierIdentity::UpdateText() {
    const int high = PrefManager::GetHighScore();
    const int m = defaultMultiplier;
    isHighScore_ = high == m;
    // The comparison uses the unscaled value because CheckHighScore saves that one. If a step of
    // 25 shown as 50 has just set the record, 25 matches here, the marker appears and the label
    // still reads 50.
    if (m != 0 && high == m) {
        SetHighScoreCanvasPosition(true);
        SetLabel(std::to_string(multiplierIndex));
    } else if (m == 0) {
        RefreshFailLabel();
    } else {
        SetLabel(std::to_string(multiplierIndex));
    }
}

void FinishMultiplierIdentity::ResetUI() {
    Light(false);
    if (FinishMultiplierIdentityData* look = ActiveVisual(); look && look->arrow) {
        // The arrow's tween loops without end, so it is killed before the arrow is hidden;
        // otherwise it would go on moving it.
        engine::Tween::KillTarget(look->arrow->GetTransform());
        look->arrow->SetActive(false);
    }
    if (!started_) return;
    const int high = PrefManager::GetHighScore();
    isHighScore_ = high == multiplierIndex;
    if (isHighScore_ && defaultMultiplier != 0) {
        SetLabel(std::to_string(multiplierIndex));
        ObjectManager* registry = ObjectManager::instance();
        if (registry && registry->highScoreCanvas)
            SetHighScoreCanvasPosition(registry->highScoreCanvas->ActiveSelf());
        if (FinishController* finish = Finish()) finish->lastHighScoreMultiplier(this);
    } else if (multiplierIndex != 0) {
        SetLabel(std::to_string(multiplierIndex));
    } else {
        RefreshFailLabel();
    }
}

void FinishMultiplierIdentity::SetHighScoreCanvasPosition(bool show) {
    ObjectManager* registry = ObjectManager::instance();
    if (registry == nullptr || !registry->highScoreCanvas) return;
    // The marker is one object shared by the steps, so the last step to place it has it.
    engine::Transform* marker = registry->highScoreCanvas->GetTransform();
    FinishMultiplierIdentityData* look = ActiveVisual();
    const engine::Vector3 label =
        look && look->MyTextMesh ? look->MyTextMesh->GetTransform()->Position() : GetTransform()->Position();
    if (RemoteValues::LeaderboardActive()) {
        marker->SetPosition(label + engine::Vector3(-3, 1.5f, 0));
        marker->SetEulerAngles({0, 0, 45});
        marker->SetLocalScale(engine::Vector3(1, 1, 1) * (1.0f / 150.0f));
    } else {
        marker->SetPosition(label);
    }
    registry->highScoreCanvas->SetActive(show);
}

void FinishMultiplierIdentity::OnHairContact(engine::Collider* other) {
    if (other == nullptr || !other->GetSceneObject()->CompareTag(Felmora::FelUtil::HAIR_BONE)) return;
    // OnTriggerEnter and OnTriggerStay both arrive here, so the trigger goes off at the first hair
    // bone; left on, the step would be counted again for as long as the hair stays in it.
    if (Collider) Collider->SetEnabled(false);
    Light(true);
    CheckHighScore();
}

void FinishMultiplierIdentity::Light(bool on) {
    // Every step of the ladder is put out when the finish is cleared: most were never lit, and they
    // return before the remote look-up of the visual.
    if (on == lit_) return;
    FinishMultiplierIdentityData* look = ActiveVisual();
    engine::Renderer* body = look ? look->myRenderer : nullptr;
    lit_ = on;
    if (body == nullptr) return;
    if (on) {
        // Made at the first lighting and shared by the steps lit afterwards. If the colour text
        // cannot be read, the material stays as it was created, with no emission set.
        static const std::shared_ptr<engine::Material> lit = [] {
            auto m = engine::Material::Create("Finish step lit");
            engine::Color c;
            std::string error;
            if (engine::detail::ReadHexColor(LitColour, c, error)) {
                m->SetColor(c);
                // It glows: a reached step reads bright whatever light falls on the wall.
                m->SetColor("_EmissionColor", c * 0.6f);
                m->EnableKeyword("_EMISSION");
            }
            return m;
        }();
        // The body's own material is kept so that putting the light out can restore it. The early
        // return on an unchanged state protects it: a second lighting would store the lit material
        // here, and the step would stay lit.
        litOver_ = body->SharedMaterial();
        body->SetSharedMaterial(lit);
    } else {
        body->SetSharedMaterial(litOver_);
        litOver_ = nullptr;
    }
}

void FinishMultiplierIdentity::CheckHighScore() {
    GameManager* gm = GameManager::instance();
    // A step below the money already won is ignored, so hair touching the steps out of order does
    // not offer a lower result: at 50, a step of 45 is turned down and one of 50 passes.
    if (gm == nullptr || multiplierIndex < gm->GameWinMoney()) return;
    if (FinishController* finish = Finish()) finish->SetLastMultiplier(this);
    // The record only rises, is kept in unscaled values, and is left alone by bonus levels and the
    // fail step.
    if (PrefManager::GetHighScore() < defaultMultiplier && defaultMultiplier != 0 && !gm->IsBonusLevel)
        PrefManager::SetHighScore(defaultMultiplier);
    if (multiplierIndex != 0 && RemoteValues::AnimatableFinishCamera)
        if (CameraMovement* camera = CameraMovement::instance()) camera->CurrentOffset(this);
}

void FinishMultiplierIdentity::Animate() {
    CameraMovement* camera = CameraMovement::instance();
    if (camera) camera->CurrentOffset(this);
    FinishMultiplierIdentityData* look = ActiveVisual();
    if (look && look->arrow) {
        look->arrow->SetActive(true);
        engine::Transform* arrow = look->arrow->GetTransform();
        engine::TransformTweens::MoveX(arrow, arrow->Position().x - kArrowSwing, kArrowSwingTime)
            .SetEase(engine::Ease::Linear)
            .SetLoops(-1, engine::LoopType::Yoyo)
            .SetUpdate(engine::TweenClock::PhysicsStep, true);
    }
    GameManager* gm = GameManager::instance();
    if (multiplierIndex != 0) {
        if (RemoteValues::AnimatableFinishCamera && camera) camera->ResetCameraPositionToInitial(true, this);
        // The figures the level-end chain sends with the completed level.
        if (UIEvents* ui = UIEvents::bus) {
            UIEvents::Raise(ui->OnCompletedScoreEvent, multiplierIndex);
            if (RemoteValues::LeaderboardActive()) UIEvents::Raise(ui->OnCollectedDiamondEvent, MyDiamond());
        }
        // The step may be destroyed during the delay; the reference then tests false and the
        // callback does nothing, where a plain pointer would dangle.
        engine::Ref<FinishMultiplierIdentity> self(this);
        // The won step's burst and the chest sound.
        engine::DelayedCall::Run(kParticleDelay, [self] {
            if (!self) return;
            if (GameManager* game = GameManager::instance(); game && game->AudioManager())
                game->AudioManager()->PlayAudio(Felmora::AudioType::ChestOpen, 0.0f, 1.0f);
            Felmora::LevelManager* builder = Felmora::LevelManager::Instance;
            FinishMultiplierIdentityData* visual = self->ActiveVisual();
            if (builder == nullptr || visual == nullptr || visual->particlePoint == nullptr) return;
            engine::Transform* particle = builder->GetPrefabInstanceWithID(kFinishParticleId);
            if (particle == nullptr) return;
            particle->SetPosition(visual->particlePoint->Position());
            particle->SetLocalScale({kParticleScale, kParticleScale, kParticleScale});
            particle->SetRotation(self->GetTransform()->Rotation());
            engine::Ref<engine::Transform> done(particle);
            // A catalogue instance is handed back by being deactivated, so without this second
            // delay the particle would stay in use. It is held by reference because it may be gone
            // before the 3 seconds are over.
            engine::DelayedCall::Run(kParticleTime, [done] {
                if (done) done->GetSceneObject()->SetActive(false);
            });
        });

        if (look && look->MyTextMesh && look->textRenderer) {
            engine::Transform* label = look->MyTextMesh->GetTransform();
            label->SetLocalPosition(label->LocalPosition() + engine::Vector3(0, 0, 0.1f));
        }
        return;
    }
    // The fail step: a level-end failure.
    if (UIEvents* ui = UIEvents::bus) UIEvents::Raise(ui->OnSetFailTextPosition);
    PlayerController* player = PlayerController::instance;
    const float playerZ = player ? player->GetTransform()->Position().z : 0.0f;
    ObjectManager* registry = ObjectManager::instance();
    Felmora::LevelInitializer* initializer = Felmora::LevelInitializer::instance();
    const float finishZ = registry && registry->finishPoint ? registry->finishPoint->Position().z : 0.0f;
    const float startZ =
        initializer && initializer->PlayerPoint() ? initializer->PlayerPoint()->Position().z : 0.0f;
    int percentage = 0;
    // With start and finish at the same z, as when neither is found and both read 0, the division
    // is skipped and 0 is reported. The clamp holds a player past the finish at 100: z 210 over a
    // length of 200 would give 105.
    if (finishZ != startZ)
        percentage = std::clamp(static_cast<int>(playerZ / (finishZ - startZ) * 100.0f), 0, 100);
    // Start and player z serve when there is no level builder. Entries 0 and 1 are read below
    // without a size check, so the builder's list must hold at least two.
    std::vector<float> z{startZ, playerZ};
    if (Felmora::LevelManager* builder = Felmora::LevelManager::Instance) z = builder->GetPlayerZPositions();
    const bool reverse =
        player && player->movementController && player->movementController->IsReserveInputActive;
    const LevelController* controller = LevelController::instance();
    const float x = player ? player->GetTransform()->Position().x : 0.0f;
    LevelEvents::SendLevelFailed(
        PrefManager::GetLevel(),
        {{"LevelID", controller ? controller->LevelID() : 0},
         {"level_percentage", percentage},
         {"start_z_position", z[0]},
         {"fail_z_position", z[1]},
         {"obstacle_position",
          EnumNames::ToString(PlayerGameEndController::FindHorizontalLocation(kLaneHalfWidth, x))},
         {"obstacle_type", std::string("level_end")},
         {"battle_pass_currency_amount", gm ? gm->GameBattlePassPoint() : 0},
         {"area_type", std::string(reverse ? "reverse_area" : "normal_area")}});
    if (gm) gm->SetAppClosedLocation(AppClosedLocation::level_fail_short_hair);
    // Called last, once the player's position and the points have been read, so nothing the
    // handler changes can alter the reported figures; skipped when no handler is set.
    if (RunnerLinks::OnGameEnd) RunnerLinks::OnGameEnd(GameResult::LevelEndFail, 1.0f);
}

} // namespace StudioZorvik
