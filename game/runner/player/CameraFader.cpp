/*
 * Keeps the view of the character open by sweeping from the camera to a lifted point over the
 * runner in each frame of play. Each hit is filtered by active state and layer, then traced up its
 * parents to a fader, which is told to fade. One remote value decides at start whether this runs
 * at all, another sets the sweep's radius on every frame.
 */
#include "game/runner/player/CameraFader.h"

#include "game/core/GameManager.h"
#include "game/core/RemoteValues.h"
#include "game/runner/player/GiyotinFader.h"
#include "game/runner/player/PlayerController.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

#include <span>

namespace StudioZorvik {

void CameraFader::Start() {
    SetEnabled(RemoteValues::IsCameraFaderEnabled());
    hits.fill(engine::RaycastHit{});
}

void CameraFader::Update() {
    GameManager* game = GameManager::instance();
    PlayerController* runner = PlayerController::instance;
    if (game == nullptr || runner == nullptr || game->ActiveStatus() != GameStatus::InGame) return;

    const engine::Vector3 from = GetTransform()->Position();
    const engine::Vector3 to = runner->GetTransform()->Position() + engine::Vector3(0, TargetLift, 0);
    // The masks 256 and 512 are bits 8 and 9, so together they pass 768. At most 8 hits are
    // written, the size of the array.
    const int count = engine::Physics::SphereCastNonAlloc(from, RemoteValues::FaderRadius(), to - from,
                                                          std::span<engine::RaycastHit>(hits), CastDistance,
                                                          roadlayermask1 | roadlayermask2);
    // Only this frame's hits: the records past the count still hold earlier frames' colliders.
    for (int i = 0; i < count; ++i) {
        engine::Collider* collider = hits[static_cast<std::size_t>(i)].collider;
        if (collider == nullptr) continue;
        engine::SceneObject* object = collider->GetSceneObject();
        if (object == nullptr || !object->ActiveInHierarchy()) continue;
        const int layer = object->Layer();
        if (!OnRoadLayer(layer, roadlayermask2) && !OnRoadLayer(layer, roadlayermask1)) continue;
        if (GiyotinFader* fader = NearestFader(object)) fader->Fade();
    }
}

// The collider may sit on a child of the object that carries the fader, so the search starts at
// the object itself and stops at the first fader found, or returns null past the root.
GiyotinFader* CameraFader::NearestFader(engine::SceneObject* object) {
    // Walked by hand: the engine's parent search collects into a list, and this runs every frame.
    for (engine::Transform* t = object->GetTransform(); t != nullptr; t = t->Parent())
        if (auto* fader = t->GetSceneObject()->GetComponent<GiyotinFader>()) return fader;
    return nullptr;
}

} // namespace StudioZorvik
