/*
 * Reads a remote switch at start and activates one of two icons, either of which may be unset.
 */
#include "game/ui/DiamondIconChange.h"

#include "game/core/RemoteValues.h"

#include "engine/core/SceneObject.h"

namespace StudioZorvik {

void DiamondIconChange::Start() {
    const bool useNew = RemoteValues::IsNewDiamondIconActive();
    if (_oldIcon != nullptr) _oldIcon->SetActive(!useNew);
    if (_newIcon != nullptr) _newIcon->SetActive(useNew);
}

} // namespace StudioZorvik
