/*
 * Connects the runner, the fever controller and the track objects through static function hooks,
 * so a caller reaches an object without knowing its type. Install fills hooks on both sides and
 * may run again, as each assignment replaces the one before. Reset empties the hooks of TrackLinks
 * alone and leaves those of RunnerLinks and FeverController in place; ResetFade, FeverMode and
 * Tossing then stay empty until the next Install.
 */
#include "game/runner/level/TrackLinks.h"

#include "game/runner/level/ActivaterButton.h"
#include "game/runner/level/DestroyObject.h"
#include "game/runner/level/ObstacleFever.h"
#include "game/runner/level/Scissor.h"
#include "game/runner/level/SwingController.h"
#include "game/runner/player/FeverController.h"
#include "game/runner/player/GiyotinFader.h"
#include "game/runner/player/RunnerLinks.h"

#include "game/runner/player/FeverRenderer.h"

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

namespace StudioZorvik {

void TrackLinks::Install() {
    RunnerLinks::PressActivaterButton = [](engine::Collider* other) {
        if (other == nullptr) return;
        engine::SceneObject* object = other->GetSceneObject();
        // The button on the collider's object or one of its parents.
        ActivaterButton* button = object->GetComponent<ActivaterButton>();
        if (button == nullptr) button = object->GetComponentInParent<ActivaterButton>();
        if (button) button->ButtonPushed();
    };
    RunnerLinks::SetSwingSpeeds = [](float speed) {
        // The swings are searched for at each call, so those spawned after Install get the speed
        // too.
        for (SwingController* s : engine::Object::FindObjectsOfType<SwingController>())
            s->SetSpeed(speed);
    };
    RunnerLinks::ForceCheckTrackObjects = [](engine::Transform* runner) {
        DestroyObject::ForceCheckAll(runner);
    };
    ResetFade = [](engine::SceneObject* faderObject) { GiyotinFader::ResetFadeOn(faderObject); };
    FeverController::SetObstaclesFever = [](bool isFever) { ObstacleFever::SetFeverAll(isFever); };
    // A single static flag, so the switch also holds for scissors spawned later.
    FeverController::SetScissorsCanCut = [](bool canCut) { Scissor::canCut = canCut; };
    // Obstacles ice over and get tossed through the fever renderer on their parts.
    FeverMode = [](engine::Renderer* part, bool on) { FeverRenderer::SetFeverMode(part, on); };
    Tossing = [](engine::Renderer* part, engine::Vector3 from) { FeverRenderer::Toss(part, from); };
}

void TrackLinks::Reset() {
    SetMotionObjectsButtonData = {};
    RemoveButton = {};
    LevelRotationPivot = {};
    RoadColliders = {};
    LevelParent = {};
    ResetFade = {};
    FeverMode = {};
    Tossing = {};
}

} // namespace StudioZorvik
