/*
 * Checks each frame whether the runner has passed the obstacle, fades it once and then disables
 * itself so the check stops. ResetFadeOn and ResetRoadFaders bring faded obstacles back from
 * outside.
 */
#include "game/runner/player/GiyotinFader.h"

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace StudioZorvik {

void GiyotinFader::Update() {
    if (!player) {
        LookupPlayer();
        return;
    }
    const engine::Vector3 at = GetTransform()->Position();
    const engine::Vector3 runner = player->Position();
    // With fadeOffset 1 and the runner at z 20, the obstacle fades once its z is below 19 and it
    // lies less than 15 units away.
    if (at.z < runner.z - fadeOffset && engine::Vector3::Distance(at, runner) < FadeRange) {
        Fade();
        SetEnabled(false);
    }
}

void GiyotinFader::ResetFadeOn(engine::SceneObject* faderObject) {
    if (faderObject == nullptr) return;
    if (auto* fader = faderObject->GetComponent<GiyotinFader>()) fader->ResetFade();
}

void GiyotinFader::ResetRoadFaders() {
    // Road faders keep themselves switched off; the search finds disabled components too.
    for (GiyotinFader* fader : engine::Object::FindObjectsOfType<GiyotinFader>())
        if (fader->isRoad) fader->ResetFade();
}

} // namespace StudioZorvik
