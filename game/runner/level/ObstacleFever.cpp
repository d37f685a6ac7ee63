/*
 * Collects the obstacle's renderers in Start, hands them to the TrackLinks hooks when fever
 * switches, and polls the player's position during fever. SetFever starts the Watch routine when
 * fever begins and stops it when fever ends. Once Watch throws the parts it clears isFeverable, so
 * SetFever returns early and fever ending in that last second cannot cancel the hiding.
 */
#include "game/runner/level/ObstacleFever.h"

#include "game/runner/level/TrackLinks.h"
#include "game/runner/player/PlayerController.h"

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <cmath>

namespace StudioZorvik {

void ObstacleFever::Start() {
    particleSystemRenderer.clear();
    for (auto* p : GetComponentsInChildren<engine::ParticleSystemRenderer>())
        particleSystemRenderer.emplace_back(p);
    // Below LowMemoryMB the effect objects are destroyed instead of toggled. The obstacle's own
    // object is spared, since destroying it would take the whole obstacle away, and the list is
    // emptied so SetFever has no effects left to switch.
    if (engine::Platform::SystemMemoryMB() < LowMemoryMB) {
        for (const auto& p : particleSystemRenderer)
            if (p && p->GetSceneObject() != GetSceneObject()) engine::Object::Destroy(p->GetSceneObject());
        particleSystemRenderer.clear();
    }
    renderers.clear();
    for (auto* r : GetComponentsInChildren<engine::MeshRenderer>())
        renderers.emplace_back(r);
    for (auto* r : GetComponentsInChildren<engine::SkinnedMeshRenderer>())
        renderers.emplace_back(r);
}

void ObstacleFever::SetFever(bool isFever) {
    if (!isFeverable) return;
    for (const auto& p : particleSystemRenderer)
        if (p) p->SetEnabled(!isFever);
    if (isFever) {
        for (const auto& r : renderers)
            if (r && TrackLinks::FeverMode) TrackLinks::FeverMode(r.Get(), true);
        // Stopping the old watcher first keeps a repeated fever call from leaving two poll loops
        // running.
        StopRoutine(watcher);
        watcher = StartRoutine(Watch());
        return;
    }
    StopRoutine(watcher);
    watcher = {};
    for (const auto& r : renderers)
        if (r && TrackLinks::FeverMode) TrackLinks::FeverMode(r.Get(), false);
}

void ObstacleFever::SetFeverAll(bool isFever) {
    for (ObstacleFever* o : engine::Object::FindObjectsOfType<ObstacleFever>())
        if (o->IsActiveAndEnabled()) o->SetFever(isFever);
}

engine::Routine ObstacleFever::Watch() {
    for (;;) {
        PlayerController* player = PlayerController::instance;
        if (player) {
            const engine::Vector3 c = player->GetTransform()->Position();
            const engine::Vector3 o = GetTransform()->Position();
            // With the obstacle at z 100 this passes from just beyond z 70 and stays true once the
            // player has run past it.
            if (c.z > o.z - AheadDistance && std::fabs(c.x - o.x) < SideDistance) {
                isFeverable = false;
                for (const auto& r : renderers)
                    if (r && TrackLinks::Tossing) TrackLinks::Tossing(r.Get(), c);
                co_await engine::WaitForSeconds(HideDelay);
                GetSceneObject()->SetActive(false);
                co_return;
            }
        }
        co_await engine::WaitForSeconds(WatchInterval);
    }
}

} // namespace StudioZorvik
