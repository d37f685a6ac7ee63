#pragma once
// The player's own character beside the leaderboard, dressed by the skin system exactly as the player
// is (the equipped skin, then the base hair cap of the worn style). It hides while the shop or the
// popup list opened from the mini leaderboard is up and is dressed again when shown.

#include "game/framework/ZorvikAction.h"

#include "engine/core/Component.h"

namespace engine {
class SceneObject;
}

namespace StudioZorvik {

namespace SkinSystem {
class CharacterChanger;
}

class LeaderboardCharacterUpdater : public engine::Component {
public:
    SkinSystem::CharacterChanger* _characterChanger = nullptr;
    engine::SceneObject* _platform = nullptr;

    static inline ZorvikAction<> OnShowCharacter;
    static inline ZorvikAction<> OnHideCharacter;

    void OnEnable() override;
    void OnDisable() override;

    void SetCharacter();
    void ShowCharacter();
    void HideCharacter();

private:
    bool _subscribed = false;
};

} // namespace StudioZorvik
