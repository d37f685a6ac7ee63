/*
 * Dresses the player in the chosen shop items and joins a changed body model to the rest of the
 * game. UpdateCharacter orders the requested kinds and hands each to the visuals, the level
 * initializer or the character changer. When the body changes, RelinkActiveModel moves the hair
 * and the player's links to the new model. RelinkBody follows 0.2 seconds later and initialises
 * level info, camera, game manager and player again.
 */
#include "game/runner/player/PlayerCreater.h"

#include "game/character/CharacterChanger.h"
#include "game/character/ModelInfo.h"
#include "game/core/GameManager.h"
#include "game/core/RemoteValues.h"
#include "game/core/ShopPrefManager.h"
#include "game/runner/level/LevelInitializer.h"
#include "game/runner/player/CameraMovement.h"
#include "game/runner/player/PlayerController.h"
#include "game/runner/player/PlayerVisualController.h"

#include "engine/core/CloneMap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/routine/DelayedCall.h"

#include <algorithm>

namespace StudioZorvik {

namespace {

// Reads the stored link only and does no lookup, unlike PlayerController::Visuals(). The result is
// null without a player or before the link is filled.
PlayerVisualController* Visuals() {
    PlayerController* player = PlayerController::instance;
    return player ? player->PlayerVisualController : nullptr;
}

// Runs from a delayed call, so every object is fetched and tested anew. The player's Init comes
// last, after the level info, camera and game manager have been refreshed.
void RelinkBody() {
    if (Felmora::LevelInitializer* initializer = Felmora::LevelInitializer::instance())
        initializer->UpdateGameInfoQZ();
    if (CameraMovement* camera = CameraMovement::instance()) camera->Init(true);
    if (GameManager* game = GameManager::instance()) game->Init();
    PlayerCreater* creater = PlayerCreater::instance();
    if (RemoteValues::CharacterAngAtStart() && creater && creater->activeCharacter)
        creater->activeCharacter->GetTransform()->SetLocalEulerAngles({0, 180, 0});
    if (PlayerController* player = PlayerController::instance) player->Init();
}

} // namespace

// Links that are already set are kept; otherwise the creater's own object serves as the active
// character.
void PlayerCreater::Awake() {
    if (CharacterChanger == nullptr) CharacterChanger = GetComponent<SkinSystem::CharacterChanger>();
    if (!activeCharacter) activeCharacter = GetSceneObject();
}

// Both links go through the clone map; a new link that has to follow a clone needs its own call
// here.
void PlayerCreater::RemapReferences(const engine::CloneMap& map) {
    map.Remap(activeCharacter);
    map.Remap(CharacterChanger);
}

void PlayerCreater::SetActivePlayer() {
    if (CharacterChanger == nullptr) return;
    // Dressing comes first because RelinkActiveModel reads the changer's active model.
    CharacterChanger->SetDress(ShopPrefManager::GetActiveItem(ShopType::Player));
    RelinkActiveModel();
}

// Returns true only when the player was moved to a different model. A missing player, a missing
// model or the same model gives false and changes nothing.
bool PlayerCreater::RelinkActiveModel() {
    PlayerController* player = PlayerController::instance;
    SkinSystem::ModelInfo* model = CharacterChanger ? CharacterChanger->ActiveModel() : nullptr;
    if (player == nullptr || model == nullptr || player->ModelInfo == model) return false;
    // The hair set moves to the new body's head; the hair style is rebuilt there by the caller.
    if (SkinSystem::ModelInfo* old = player->ModelInfo; old && old->hair && model->Head) {
        old->hair->GetTransform()->SetParent(model->Head.Get(), false);
        model->hair = old->hair;
        old->hair = nullptr;
    }
    player->ModelInfo = model;
    // A model without an animator leaves the player's previous one linked.
    if (model->Animator) player->animator = model->Animator.Get();
    return true;
}

void PlayerCreater::SetActiveCapsuleColliders(bool active) {
    if (CharacterChanger) CharacterChanger->SetActiveCapsuleColliders(active);
}

// Applies the kinds one by one in a fixed order, whatever order the caller used. The list is taken
// by value, so sorting and erasing do not touch the caller's copy. Duplicates are not removed and
// are applied again.
void PlayerCreater::UpdateCharacter(std::vector<ShopType> kinds, const std::string& playerName,
                                    const std::string& debugHairName, bool destroyImmediate) {
    if (kinds.empty()) return;
    // Orders by enum value. A request for Player and Hair is then handled as Hair, Player, because
    // the body is moved to the end below.
    std::stable_sort(kinds.begin(), kinds.end(),
                     [](ShopType a, ShopType b) { return static_cast<int>(a) < static_cast<int>(b); });
    // The body goes last, after everything it carries.
    if (auto body = std::find(kinds.begin(), kinds.end(), ShopType::Player); body != kinds.end()) {
        kinds.erase(body);
        kinds.push_back(ShopType::Player);
    }
    if (!RemoteValues::NewShopActive())
        std::erase_if(
            kinds, [](ShopType k) { return k == ShopType::HeadAccessory || k == ShopType::HandAccessory; });

    Felmora::LevelInitializer* initializer = Felmora::LevelInitializer::instance();
    for (ShopType kind : kinds) {
        PlayerVisualController* visuals = Visuals();
        switch (kind) {
        case ShopType::Hair:
            if (visuals) visuals->SetCharacterData(debugHairName, destroyImmediate);
            if (initializer) initializer->UpdateHairs(debugHairName);
            break;
        case ShopType::Player:
            // Without a debug hair name the body comes from the shop's active item; with one,
            // `playerName` decides.
            if (CharacterChanger)
                CharacterChanger->SetDress(
                    debugHairName.empty() ? ShopPrefManager::GetActiveItem(ShopType::Player) : playerName);
            // Another body model: the hair and accessories are built again on it.
            if (RelinkActiveModel() && visuals) {
                visuals->SetCharacterData(debugHairName, destroyImmediate);
                visuals->UpdateHairStyle(true, destroyImmediate);
            }
            // Scheduled for every Player entry, even when the model stayed the same.
            engine::DelayedCall::Run(0.2f, [] { RelinkBody(); });
            break;
        case ShopType::Accessory:
            if (visuals) visuals->SetCharacterData(debugHairName, destroyImmediate);
            break;
        case ShopType::HairStyle:
            if (visuals) {
                visuals->SetCharacterData(debugHairName, destroyImmediate);
                visuals->UpdateHairStyle(true, destroyImmediate);
            }
            // The level's hairs get the same name as the character, as in the Hair case, so both
            // are updated from one choice.
            if (initializer) initializer->UpdateHairs(debugHairName);
            break;
        case ShopType::HeadAccessory:
        case ShopType::HandAccessory:
            if (visuals) visuals->UpdateAccessoryData(kind);
            break;
        default:
            break;
        }
    }
}

} // namespace StudioZorvik
