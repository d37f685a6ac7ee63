#pragma once
// Finishes a level after the builder has placed its objects: places the player and the camera at the
// start point (0.02 s after the build), links the finish to the camera, the player and the object
// registry, gathers the colliders the hair strands touch, places the chest key on key levels, the shop
// item on the lane on item levels and the season-pass tokens, starts the player for the run and, 0.2 s
// later, raises GameManager::OnLevelInitialized. It also gives the player its fall limit.

#include "game/core/records/ShopItemData.h"
#include "game/framework/Singleton.h"

#include "engine/core/Ref.h"
#include "engine/render/SpringBone.h"
#include "engine/routine/DelayedCall.h"

#include <string>
#include <vector>

namespace engine {
class Collider;
class SceneObject;
class Transform;
} // namespace engine

namespace StudioZorvik {
class FinishController;
class HairColorSpray;
class GameManager;
class LevelController;
} // namespace StudioZorvik

namespace Felmora {

class LevelInitializer : public ::Singleton<LevelInitializer> {
public:
    static constexpr float PlaceDelay = 0.02f;
    static constexpr float InitializedEventDelay = 0.2f;
    static constexpr float PlayerBelowPoint = 0.3f;

    // Editor settings.
    /// Catalogue id of the chest key.
    int KeyPrefabID = 5;

    // State.
    StudioZorvik::GameManager* gameManager = nullptr;
    bool IsKeyLevel = false;
    engine::Ref<engine::Transform> playerPoint;
    engine::Ref<engine::Transform> mPlayerPoint;
    engine::Ref<StudioZorvik::FinishController> mFinishController;
    /// What the hair's spring bones collide with during the run, and what is added at the finish.
    std::vector<engine::Ref<engine::SpringCollider>> hairContacts;
    std::vector<engine::Ref<engine::SpringCollider>> levelEndHairContacts;
    engine::Ref<engine::SceneObject> LastCreatedItem;
    /// The pickup placed at the item point for the lane item (tagged "ItemOnLane").
    static constexpr const char* ItemPickupTemplate = "Level/ItemOnLanePickup";
    /// The item's look stands this high over the lane and turns once in this time.
    static constexpr float ItemLookHeight = 0.7f;
    /// The component that spins the item's look on the lane.
    static constexpr const char* ItemSpinner = "ShopObject";
    /// The pickups that show the player's own hair, re-dressed after a shop change.
    std::vector<engine::Ref<StudioZorvik::HairColorSpray>> UpdatableHairs;
    StudioZorvik::LevelController* activeLevelController = nullptr;

    LevelInitializer() = default;
    LevelInitializer(const LevelInitializer& other)
        : ::Singleton<LevelInitializer>(other), KeyPrefabID(other.KeyPrefabID) {}

    engine::Transform* PlayerPoint() const { return playerPoint.Get(); }

    /// Schedules the player placement 0.02 s later.
    void InitializePlayer(engine::Transform* point);
    /// The level set-up, called by the builder 0.02 s after a build.
    void InitializeQZ(bool isKeyLevel, StudioZorvik::FinishController* finish,
                      engine::Transform* rotationPivot, engine::Transform* road, engine::Transform* keyPoint,
                      engine::Transform* itemPoint, engine::Transform* passPoint,
                      engine::Transform* passPoint2);
    void CreateKey(engine::Transform* point);
    void CreateItem(engine::Transform* point);
    /// The item's showroom look as the pickup's first child, spinning; none leaves the gift box.
    void PlaceItemLook(engine::SceneObject* pickup, const StudioZorvik::ShopItemData& item);
    void CreateBattlePassCurrency(engine::Transform* passPoint, engine::Transform* passPoint2);
    void InitializePlayerController();
    void GetAllHairContacts();
    /// The component sits in the level's finish.
    bool UnderFinish(const engine::Component* c) const;
    /// Re-links a freshly dressed character to the current level.
    void UpdateGameInfoQZ();
    /// Re-colours the pickups after a shop change (empty id: the equipped hair).
    void UpdateHairs(const std::string& hairItem);
    /// The lowest top point of the active road pieces, from 1000, minus 20.
    float FindLowerLimit() const;
    /// The lowest top point of the road pieces (1000 without any).
    float LowestRoadTop() const;

    /// How often OnLevelInitialized has been raised by this initializer.
    int InitializedCount() const { return initialized_; }

private:
    void PlacePlayer(engine::Transform* point);
    void LinkFinish();

    engine::DelayedCallHandle place_;
    int initialized_ = 0;
};

} // namespace Felmora
