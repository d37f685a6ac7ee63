#pragma once
// PlayerCreater: re-dresses the running character when the shop selection changes (leaving the shop,
// a claimed reward, a lane item, the developer tools): hair colour, accessories, hair style and, last,
// the body skin, which also re-links the new body to the level, the camera and the game manager.

#include "game/core/records/ShopTypes.h"
#include "game/framework/Singleton.h"

#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace engine {
class SceneObject;
}

namespace StudioZorvik {

namespace SkinSystem {
class CharacterChanger;
}

class PlayerCreater : public ::Singleton<PlayerCreater> {
public:
    /// The character's root object.
    engine::Ref<engine::SceneObject> activeCharacter;
    SkinSystem::CharacterChanger* CharacterChanger = nullptr;

    /// Re-dresses the kinds in the list; the body (Player) always last.
    void UpdateCharacter(std::vector<ShopType> updatableTypes, const std::string& playerName,
                         const std::string& debugHairName, bool destroyImmediate);
    /// Dresses the worn body skin.
    void SetActivePlayer();
    void SetActiveCapsuleColliders(bool active);
    /// Points the runner's controller (its model and animator) at the body model the last dressing
    /// chose; true when that was another model than before (a female, male or mummy body).
    bool RelinkActiveModel();

    void Awake() override;
    void RemapReferences(const engine::CloneMap& map) override;
};

} // namespace StudioZorvik
