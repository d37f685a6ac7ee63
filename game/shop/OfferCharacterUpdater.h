#pragma once
// The preview of an offer or reward popup: OfferCharacterUpdater copies the player's current look
// onto the popup's preview character when its object is enabled, and OfferItemViewer then shows the
// one offered item on it (a colour, a skin, a hair style or an accessory), turning the figures to
// show it.

#include "game/core/records/ShopTypes.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace engine {
class SceneObject;
class Transform;
} // namespace engine

namespace StudioZorvik {

class ShowroomCharacter;
struct ShopItemData;

class OfferItemViewer : public engine::Component {
public:
    /// What the preview model stands on.
    engine::Transform* platform = nullptr;
    /// The objects turned to face the viewer for the item's kind.
    std::vector<engine::Transform*> players;
    ShowroomCharacter* ShowroomCharacterRef = nullptr;
    /// What spins while an accessory or a hair style is shown (the platform when unset).
    engine::Transform* accessoryParent = nullptr;
    bool rotatePlayers = false;
    /// Seconds of one whole turn of the spin.
    static constexpr float SpinTurnSeconds = 3.0f;

    /// Shows the item on the preview; a kind outside the six only removes the previous item.
    void ViewItem(const std::string& itemId, ShopType shopType, bool rotate);
    /// Removes the item made last.
    void InitData();
    void SetPlayerRotations(float yRot);
    engine::SceneObject* LastItem() const { return mLastInstantiatedItem.Get(); }

private:
    void CreateCharacter(const std::string& characterName);
    void ShowroomHair(const std::string& hairName, bool createCharacter);
    void ShowroomAccessory(const std::string& accessoryName);
    void ShowroomHairStyle(const std::string& itemName);
    void StartSpin();
    void StopSpin();

    engine::Ref<engine::SceneObject> mLastInstantiatedItem;
};

class OfferCharacterUpdater : public engine::Component {
public:
    ::StudioZorvik::ShowroomCharacter* ShowroomCharacter = nullptr;
    /// The offered item; set by the popup before the object is enabled.
    const ShopItemData* OpenedItemData = nullptr;
    bool rotateAfterEquiped = true;

    void OnEnable() override;
    /// Dresses the preview as the player is, then (0.1 s later) shows the offered item.
    void SetCharacter();
    /// Attaches the worn accessory (legacy kind) when the runner has a placement for it.
    void UpdateAccessoryData(const std::string& itemName);
    engine::SceneObject* ActiveAccessory() const { return activeAccessory.Get(); }

private:
    engine::Ref<engine::SceneObject> activeAccessory;
};

} // namespace StudioZorvik
