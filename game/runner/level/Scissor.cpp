/*
 * Cuts hair strands that touch the blade and can end the run when the blade touches the player.
 * OnEnable arms the cutter after a short delay, and OnTriggerEnter then sorts contacts by tag into
 * hair and player. The first cut after arming also gives the haptic and starts HairLossReport,
 * which compares hair lengths before and after. Cutting depends on canCut, which all cutters
 * share, and an active hair shield makes contacts pass without effect.
 */
#include "game/runner/level/Scissor.h"

#include "game/core/GameManager.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteValues.h"
#include "game/core/UIEvents.h"
#include "game/framework/FelUtil.h"
#include "game/framework/ZorvikLogger.h"
#include "game/runner/level/TrackLinks.h"
#include "game/runner/player/HairBaseController.h"
#include "game/runner/player/HairBoneController.h"
#include "game/runner/player/ObjectManager.h"
#include "game/runner/player/PlayerController.h"
#include "game/runner/player/PlayerGameEndController.h"
#include "game/services/AnalyticsManager.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/haptics/Haptics.h"
#include "engine/physics/Collider.h"

#include <algorithm>
#include <fmt/format.h>

namespace StudioZorvik {

using Felmora::FelUtil;

namespace {

int LongestHairLength() {
    HairBaseController* hair = HairBaseController::instance;
    return hair ? hair->GetLongestHairStrand().longestHairCount() : 0;
}

// Searches depth first, testing a child before going below it, and finishes one branch before the
// next. If bones 4 and 5 are shown and 6 is hidden, a touch on 4 finds 6. The starting bone itself
// is not tested.
engine::Transform* FirstHiddenBelow(engine::Transform* t) {
    for (int i = 0; i < t->ChildCount(); ++i) {
        engine::Transform* child = t->GetChild(i);
        if (!child->GetSceneObject()->ActiveInHierarchy()) return child;
        if (engine::Transform* below = FirstHiddenBelow(child)) return below;
    }
    return nullptr;
}

} // namespace

engine::Transform* Scissor::FirstHiddenBone(engine::Transform* bone) {
    return bone ? FirstHiddenBelow(bone) : nullptr;
}

void Scissor::AdvancedHaptic() {
    ObjectManager::PlayCutHairHaptic();
}

void Scissor::OnEnable() {
    engine::Ref<Scissor> self = this;
    armCall_.Kill();
    armCall_ = engine::DelayedCall::Run(EnableDelay, [self] {
        Scissor* s = self.Get();
        if (s == nullptr) return;
        canCut = true;
        s->hasHaptic = true;
        s->canKillCharacter = RemoteValues::SawCanKillPlayer();
        if (s->Name().find(FelUtil::GUILLOTINE) != std::string::npos) s->guillotine = true;
        if (TrackLinks::ResetFade && s->Fader) TrackLinks::ResetFade(s->Fader.Get());
    });
}

// Both delayed calls are cancelled, so a cutter switched off before the delay ends is not armed.
// Clearing run lets the next cut schedule a camera update again.
void Scissor::OnDisable() {
    armCall_.Kill();
    run.Kill();
    run = {};
}

void Scissor::OnTriggerEnter(engine::Collider* other) {
    if (other == nullptr) return;
    PlayerController* player = PlayerController::instance;
    if (player && player->SaveHairShieldActive) return;
    GameManager* game = GameManager::instance();
    const bool runOver = game && game->gameFinish;

    if (other->CompareTag(FelUtil::HAIR_BONE) && !runOver && canCut) {
        if (hasHaptic) {
            // Cleared at once so that the many bones touching in one pass give a single haptic and
            // a single report; the next arming sets it again.
            hasHaptic = false;
            AdvancedHaptic();
            // The length is taken here, before CutHair runs, because the report needs the value
            // from before the cut.
            StartRoutine(HairLossReport(LongestHairLength()));
            if (PlayerController::OnPlayerHairCutted.Count() > 0)
                PlayerController::OnPlayerHairCutted.Invoke();
        }
        engine::Transform* bone = other->GetTransform();
        // A strand shown to its tip has nothing to cut at.
        if (engine::Transform* hidden = FirstHiddenBone(bone))
            if (auto* cutter = other->GetSceneObject()->GetComponent<HairBoneController>())
                cutter->CutHair(hidden, GetTransform(), engine::Vector3::Zero(), PieceLifetime);
        HairBaseController* hair = HairBaseController::instance;
        if (UIEvents* ui = UIEvents::bus; ui && hair && ui->OnFeverBarSetRushBar.Count() > 0)
            ui->OnFeverBarSetRushBar.Invoke(hair->GetCurrentHairBoneAverage());
        // Cuts made while an update is pending share it, so the camera offset is sent once, 2 s
        // after the first of them.
        if (!run.IsAlive()) {
            engine::Ref<Scissor> self = this;
            run = engine::DelayedCall::Run(CameraUpdateDelay, [self] {
                if (HairBaseController* h = HairBaseController::instance)
                    h->SendMessageForCameraOffset(CameraLerp);
                if (Scissor* s = self.Get()) s->run = {};
            });
        }
        return;
    }
    if (other->CompareTag(FelUtil::PLAYER) && canKillCharacter && canCut) {
        // Without its tag the same collider cannot pass the check above again and end the run
        // twice.
        other->GetSceneObject()->SetTag(FelUtil::UNTAGGED);
        if (player && player->PlayerGameEndController)
            player->PlayerGameEndController->GameEnd(false, guillotine ? FelUtil::FALLBACK : FelUtil::FAIL,
                                                     nullptr, ObstacleType::Undefined);
    }
}

engine::Routine Scissor::HairLossReport(int lengthBefore) {
    co_await engine::WaitForSeconds(ReportDelay);
    // Hair that grew back in the meantime is no loss, and no cut takes more than there was.
    const int lost = std::clamp(lengthBefore - LongestHairLength(), 0, std::max(0, lengthBefore));
    if (PlayerController::OnPlayerLostHair.Count() > 0)
        PlayerController::OnPlayerLostHair.Invoke(lengthBefore, lost);
    const engine::Vector3 p = GetTransform()->Position();
    const std::string position = fmt::format("{:.2f},{:.2f},{:.2f}", p.x, p.y, p.z);
    if (auto* analytics = Analytics::AnalyticsManager::Instance())
        analytics->SendHairCut(PrefManager::GetLevel(), guillotine ? "guillotine" : "saw", position, lost);
}

} // namespace StudioZorvik
