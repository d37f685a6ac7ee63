/*
 * Hides track props by deactivating scene objects rather than deleting them: Destroy acts only
 * during a run, while the ForceCheck pair skips that test and goes by distance along z.
 */
#include "game/runner/level/DestroyObject.h"

#include "game/core/GameManager.h"
#include "game/runner/level/EditorMode.h"
#include "game/runner/player/RunnerLinks.h"

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace StudioZorvik {

void DestroyObject::Destroy() {
    if (EditorMode::IsActive()) return;
    GameManager* game = GameManager::instance();
    if (game == nullptr || game->ActiveStatus() != GameStatus::InGame) return;
    DestroyNow();
}

void DestroyObject::DestroyNow() {
    engine::Transform* parent = GetTransform()->Parent();
    if (destroyParent && parent)
        parent->GetSceneObject()->SetActive(false);
    else
        GetSceneObject()->SetActive(false);
}

void DestroyObject::ForceCheck(const engine::Transform* runner) {
    // With the runner at z 10, a prop at 12.9 is hidden and one at exactly 13 stays; a null runner
    // hides nothing.
    if (runner && GetTransform()->Position().z < runner->Position().z + ReviveClearance) DestroyNow();
}

void DestroyObject::ForceCheckAll(const engine::Transform* runner) {
    for (DestroyObject* d : engine::Object::FindObjectsOfType<DestroyObject>())
        if (d->IsActiveAndEnabled()) d->ForceCheck(runner);
}

} // namespace StudioZorvik
