/*
 * Prepares a built level for play in two entry points: InitializePlayer puts the runner and camera
 * at the start after a short delay, and InitializeQZ wires up the finish, pickups and player
 * controller, then announces the level. The finish stored by InitializeQZ is shared state: the
 * hair contact search and the finish links both read it, so it is set first. The start point
 * remembered at placement lets UpdateGameInfoQZ put a changed character back without another
 * build. The lane item is remembered as well, so that the next set-up can remove it.
 */
#include "game/runner/level/LevelInitializer.h"

#include "game/runner/level/EditorMode.h"

#include "game/character/Accessory.h"
#include "game/core/DataUtility.h"
#include "game/core/GameManager.h"
#include "game/core/PrefManager.h"
#include "game/core/PrefabManager.h"
#include "game/core/RemoteValues.h"
#include "game/core/ShopPrefManager.h"
#include "game/core/records/ShopTypes.h"
#include "game/framework/FelUtil.h"
#include "game/framework/ZorvikLogger.h"
#include "game/runner/level/FinishController.h"
#include "game/runner/level/FinishMultiplierIdentity.h"
#include "game/runner/level/ItemOnLane.h"
#include "game/runner/level/LevelController.h"
#include "game/runner/level/LevelFunnel.h"
#include "game/runner/level/LevelManager.h"
#include "game/runner/level/RoadDefiner.h"
#include "game/runner/player/CameraMovement.h"
#include "game/runner/player/HairColorSpray.h"
#include "game/runner/player/ObjectManager.h"
#include "game/runner/player/PlayerController.h"
#include "game/runner/player/PlayerCreater.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/PublisherEvents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldCodec.h"
#include "engine/assets/TemplateLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <typeindex>
#include <typeinfo>

#include <algorithm>

namespace Felmora {

using namespace StudioZorvik;

namespace {

/// Moves the player's transform and its body together, so that the physics step does not put the
/// runner back where the last level left it.
void PlaceAt(PlayerController* player, engine::Vector3 position) {
    player->GetTransform()->SetPosition(position);
    if (auto* body = player->GetSceneObject()->GetComponent<engine::Rigidbody>()) {
        body->SetPosition(position);
        // Clearing the velocity keeps speed from the previous run from carrying the body away from
        // its new place.
        body->SetVelocity({});
    }
}

} // namespace

// The wait means that either object may be gone when the call fires, so both references are tested
// then and the placement is skipped if one is empty.
void LevelInitializer::InitializePlayer(engine::Transform* point) {
    engine::Ref<LevelInitializer> self(this);
    engine::Ref<engine::Transform> at(point);
    place_ = engine::DelayedCall::Run(PlaceDelay, [self, at] {
        if (self && at) self->PlacePlayer(at.Get());
    });
}

// Needs a valid point; the delayed call has tested it. The point is also stored for later use by
// PlayerPoint and UpdateGameInfoQZ.
void LevelInitializer::PlacePlayer(engine::Transform* point) {
    if (PlayerCreater* creater = PlayerCreater::instance()) creater->SetActiveCapsuleColliders(true);
    playerPoint = point;
    mPlayerPoint = point;
    const engine::Vector3 up = point->Up();
    if (PlayerController* player = PlayerController::instance) {
        // The offset follows the point's own up direction, so it also holds on a tilted start. An
        // upright point at height 1 puts the player at 0.7.
        PlaceAt(player, point->Position() - up * PlayerBelowPoint);
        if (RemoteValues::CharacterAngAtStart()) player->GetTransform()->SetLocalEulerAngles({0, 180, 0});
    }
    // The camera starts 10 units above and 5 behind the point: for an upright point at the origin
    // facing +z, that is (0, 10, -5).
    if (CameraMovement* camera = CameraMovement::instance())
        camera->GetTransform()->SetPosition(point->Position() + up * 10.0f - point->Forward() * 5.0f);
}

// Rebuilds both lists from scratch, so repeated calls add no duplicates. Tagged colliders under a
// multiplier step go to the level-end list, and those outside the finish go to the run list. The
// rest of the finish is left to the second pass. mFinishController must already be the current
// level's, or the finish's contacts are sorted wrongly.
void LevelInitializer::GetAllHairContacts() {
    hairContacts.clear();
    levelEndHairContacts.clear();
    for (engine::SpringCollider* collider : engine::Object::FindObjectsOfType<engine::SpringCollider>()) {
        if (!collider->GetSceneObject()->CompareTag(FelUtil::HAIR_CONTACT)) continue;
        if (collider->GetComponentInParent<FinishMultiplierIdentity>())
            levelEndHairContacts.emplace_back(collider);
        else if (!UnderFinish(collider))
            hairContacts.emplace_back(collider);
    }
    // The finish shows its ladder and podium only once the run is won, so its contacts are hidden now:
    // they are taken from the level's finish itself (a hidden contact pushes no bone until it shows).
    if (FinishController* finish = mFinishController.Get())
        for (engine::SpringCollider* collider :
             finish->GetComponentsInChildren<engine::SpringCollider>(true)) {
            if (!collider->GetSceneObject()->CompareTag(FelUtil::HAIR_CONTACT)) continue;
            // Both conditions are needed: a hidden step was not found by the first pass and must
            // still be added, while an active contact elsewhere in the finish was passed over
            // there on purpose.
            if (collider->GetSceneObject()->ActiveInHierarchy() &&
                collider->GetComponentInParent<FinishMultiplierIdentity>())
                continue; // already listed
            levelEndHairContacts.emplace_back(collider);
        }
}

bool LevelInitializer::UnderFinish(const engine::Component* c) const {
    const FinishController* finish = mFinishController.Get();
    // Climbs from the component's own transform to the root, so a component on the finish object
    // itself counts too. Without a finish the answer is false.
    for (const engine::Transform* t = c->GetTransform(); finish && t; t = t->Parent())
        if (t == finish->GetTransform()) return true;
    return false;
}

// Gives the finish's points to the objects that use them at the end of the run. Each receiver is
// optional, and without a finish they all keep their current values.
void LevelInitializer::LinkFinish() {
    FinishController* finish = mFinishController.Get();
    if (finish == nullptr) return;
    if (CameraMovement* camera = CameraMovement::instance()) {
        camera->finishFollowTransform = finish->FinishCameraPoint;
        camera->finishLookAtPoint = finish->FinishLookAtPoint;
    }
    if (PlayerController* player = PlayerController::instance)
        player->finishCharacterPoint = finish->FinishCharacterPoint;
    if (ObjectManager* registry = ObjectManager::instance()) {
        registry->finishCharacterPoint = finish->FinishCharacterPoint;
        registry->gameEndConfetti = finish->Confetti;
        registry->finishPoint = finish->FinalTexture;
    }
}

void LevelInitializer::InitializeQZ(bool isKeyLevel, FinishController* finish,
                                    engine::Transform* rotationPivot, engine::Transform* road,
                                    engine::Transform* keyPoint, engine::Transform* itemPoint,
                                    engine::Transform* passPoint, engine::Transform* passPoint2) {
    // Must come before the two calls below, which both read this member.
    mFinishController = finish;
    gameManager = GameManager::instance();
    GetAllHairContacts();
    LinkFinish();
    if (gameManager) {
        if (Managers::LevelManager* funnel = gameManager->LevelManager()) {
            // A missing pivot or road is stored as null, so the funnel does not keep the previous
            // level's object.
            funnel->levelRotationPivot = rotationPivot ? rotationPivot->GetSceneObject() : nullptr;
            funnel->roadColliders = road ? road->GetSceneObject() : nullptr;
        }
    }
    if (isKeyLevel && keyPoint) CreateKey(keyPoint);
    // The old pickup goes before CreateItem can store a new one, and it goes even when this level
    // has no item.
    if (LastCreatedItem) engine::Object::Destroy(LastCreatedItem.Get());
    LastCreatedItem = nullptr;

    const int level = PrefManager::GetLevel();
    const int frequency = RemoteValues::ItemOnLaneFrequency();
    // The zero test comes first because a remainder by zero is undefined. With a frequency of 5,
    // levels 5, 10 and 15 qualify, unless the gift progress is one step short of the gift level.
    const bool itemLevel = frequency != 0 && level % frequency == 0 && RemoteValues::IsItemOnLaneOn() &&
                           PrefManager::GetGiftProgress() + 1 != RemoteValues::GiftOpenLevel();
    if (itemPoint) {
        if (itemLevel)
            CreateItem(itemPoint);
        else if (!StudioZorvik::EditorMode::IsActive()) // the editor shows where the item would stand
            itemPoint->GetSceneObject()->SetActive(false);
    }
    CreateBattlePassCurrency(passPoint, passPoint2);
    InitializePlayerController();
    IsKeyLevel = isKeyLevel;

    engine::Ref<LevelInitializer> self(this);
    // The event is raised later, when this function has long returned, so listeners find
    // IsKeyLevel and the links above already set. The count goes up even when nobody listens.
    engine::DelayedCall::Run(InitializedEventDelay, [self] {
        if (!self) return;
        ++self->initialized_;
        if (GameManager::OnLevelInitialized.Count() > 0) GameManager::OnLevelInitialized.Invoke();
    });
}

void LevelInitializer::CreateKey(engine::Transform* point) {
    LevelManager* builder = LevelManager::Instance;
    if (builder == nullptr) return;
    engine::Transform* key = builder->GetPrefabInstanceWithID(KeyPrefabID);
    if (key == nullptr) return;
    key->SetParent(point);
    builder->AddToCurrentObjects(key);
    // The local position is relative to the parent, so it is zeroed after SetParent, which puts
    // the key exactly on the point.
    key->SetLocalPosition({});
}

// Picks the next shop item by walking two saved cursors, one over the types and one over the
// sub-types, so that successive item levels rotate through the remote lists. If no item or no
// pickup can be had, the item point is hidden and LastCreatedItem stays null.
void LevelInitializer::CreateItem(engine::Transform* point) {
    const std::vector<std::string> types = RemoteValues::item_on_lane_type();
    const std::vector<std::string> subtypes = RemoteValues::item_on_lane_subtype();
    const std::vector<std::string> excluded = RemoteValues::item_on_lane_excludeds();
    const ShopItemData* item = nullptr;
    // At most one pass per listed type, so the search ends even when no combination has an item.
    for (std::size_t pass = 0; pass < types.size() && item == nullptr; ++pass) {
        int typeCursor = PrefManager::ItemOnLaneTypeLoop();
        // Brings a saved cursor back into range, as the remote list may have become shorter since
        // it was saved. With three types, 3 becomes 0 and -1 becomes 2.
        if (typeCursor > static_cast<int>(types.size()) - 1) typeCursor = 0;
        if (typeCursor < 0) typeCursor = static_cast<int>(types.size()) - 1;
        PrefManager::SetItemOnLaneTypeLoop(typeCursor);
        std::optional<ShopType> parsedType =
            EnumNames::Parse<ShopType>(types[static_cast<std::size_t>(typeCursor)]);
        if (!parsedType) {
            // An unknown type name is skipped by moving the saved cursor on; otherwise the next
            // pass would read the same name again.
            PrefManager::SetItemOnLaneTypeLoop(typeCursor + 1);
            continue;
        }
        ShopType type = *parsedType;
        // With the new shop, accessories are split into head and hand items, so one of the two is
        // drawn with even odds. Only the local type changes, not the cursor.
        if (type == ShopType::Accessory && RemoteValues::NewShopActive())
            type = engine::Random::Value() < 0.5f ? ShopType::HeadAccessory : ShopType::HandAccessory;
        for (int s = PrefManager::ItemOnLaneSubTypeLoop(); s < static_cast<int>(subtypes.size()); ++s) {
            const int cursor = PrefManager::ItemOnLaneSubTypeLoop();
            std::optional<SubShopType> subtype;
            if (cursor >= 0 && cursor < static_cast<int>(subtypes.size()))
                subtype = EnumNames::Parse<SubShopType>(subtypes[static_cast<std::size_t>(cursor)]);
            // Saved before the search, so a hit moves the cursor on as well and the next item
            // level starts at the following sub-type. A name that does not parse is passed over in
            // the same way.
            PrefManager::SetItemOnLaneSubTypeLoop(cursor + 1);
            if (subtype && ShopPrefManager::GetRandomItemByTypeAndSubType(item, type, *subtype, &excluded))
                break;
            // The search receives item by reference, so it is cleared after a miss; the outer loop
            // and the check below take a non-null pointer for a found item.
            item = nullptr;
            if (PrefManager::ItemOnLaneSubTypeLoop() == 0) break; // the sub-types wrapped to the next type
        }
    }
    if (item == nullptr) {
        ZorvikLogger::Log("ITEMONLANE NO ITEM");
        PublisherEvents::Send("ItemOnLane_no_item", PrefManager::GetLevel());
        point->GetSceneObject()->SetActive(false);
        return;
    }
    if (item->ItemId.empty()) {
        ZorvikLogger::Log("Item on lane not exist!");
        point->GetSceneObject()->SetActive(false);
        return;
    }
    // The lane pickup carries the contact and the item's record; the item's own showroom look,
    // spinning, is its first child.
    engine::Engine* eng = engine::Engine::Current();
    engine::SceneObject* pickup =
        eng ? eng->System<engine::TemplateLibrary>()->Instantiate(ItemPickupTemplate, point) : nullptr;
    if (pickup == nullptr) {
        ZorvikLogger::Log("Not found " + item->ItemId);
        point->GetSceneObject()->SetActive(false);
        return;
    }
    pickup->SetTag(FelUtil::ITEM_ON_LANE);
    pickup->GetTransform()->SetLocalPosition({});
    auto* onLane = pickup->GetComponent<ItemOnLane>();
    // A template that already carries the component keeps its own; a second one is not added.
    if (onLane == nullptr) onLane = pickup->AddComponent<ItemOnLane>();
    onLane->ItemData = *item;
    PlaceItemLook(pickup, *item);
    // Switched on once the tag, the record and the look are in place.
    pickup->SetActive(true);
    LastCreatedItem = pickup;
    if (auto* analytics = Analytics::AnalyticsManager::Instance())
        analytics->SendItemOnLaneShown(PrefManager::GetLevel(), item->ItemId);
}

// Failing to find a look returns before the gift box is hidden, so the pickup stays visible either
// way.
void LevelInitializer::PlaceItemLook(engine::SceneObject* pickup, const ShopItemData& item) {
    GameManager* game = GameManager::instance();
    const Felmora::PrefabManager* prefabs = game ? game->PrefabManager() : nullptr;
    engine::SceneObject* look = prefabs ? prefabs->GetShowroomItem(item.ItemId) : nullptr;
    // The showroom's hair styles are listed under their showroom name.
    if (look == nullptr && prefabs) look = prefabs->GetShowroomItem("Showroom" + item.ItemId);
    if (look == nullptr) {
        // No showroom look for this item: the pickup's own gift box stands in.
        ZorvikLogger::Log("Not found " + item.ItemId);
        return;
    }
    // A copy is placed, so the changes to scale, rotation and name below leave the showroom's own
    // object alone.
    engine::SceneObject* shown = engine::Object::Instantiate(look, pickup->GetTransform());
    shown->SetName(item.ItemId);
    engine::Transform* t = shown->GetTransform();
    t->SetSiblingIndex(0);
    t->SetLocalPosition({0, ItemLookHeight, 0});
    // The look stands on the lane by its own in-level pose and spins about the axis it names.
    SkinSystem::RotationAxis axis = SkinSystem::RotationAxis::Y;
    if (auto* accessory = shown->GetComponent<SkinSystem::Accessory>()) {
        // Only scale and rotation come from the accessory's pose; the position keeps the lane
        // height set above.
        t->SetLocalScale(accessory->InLevelTransform.Scale);
        t->SetLocalEulerAngles(accessory->InLevelTransform.Rotation);
        axis = accessory->InLevelLocalRotationAxis;
    }
    if (item.ShopType == ShopType::Player) {
        // Multiplies the scale reached so far, so it must follow the accessory pose: a scale of
        // 0.5 becomes 1.5. The character is also moved back 2.5 units along the lane point's z
        // axis.
        t->SetLocalScale(t->LocalScale() * 3.0f);
        t->SetLocalPosition({0, ItemLookHeight, -2.5f});
    }
    shown->SetActive(true);
    for (const char* placeholder : {"Gift"})
        if (engine::Transform* box = pickup->GetTransform()->Find(placeholder))
            box->GetSceneObject()->SetActive(false);
    // The shop's spinner (a layer above the track, so made by its registered name).
    const engine::ComponentType* spinner = engine::ComponentRegistry::Global().Find(ItemSpinner);
    if (spinner == nullptr) {
        ZorvikLogger::Log("No lane item spinner registered");
        return;
    }
    engine::Component* spin = nullptr;
    for (engine::Component* c : shown->GetComponents<engine::Component>())
        if (std::type_index(typeid(*c)) == spinner->type) spin = c; // the look spins by itself already
    if (spin == nullptr) spin = spinner->add(*shown);
    // The spinner's class is not known here, so the axis is written by field name, as the text of
    // the enum value. Items without an accessory component use Y.
    if (const engine::FieldBinding* field = spinner->FindField("axis"); field && spin) {
        std::string error;
        field->read(*spin, engine::Json(std::string(EnumNames::ToString(axis))), error,
                    engine::FieldReport{});
    }
}

// Both tokens depend on the same conditions, including that both points exist: if one is missing,
// the other is hidden. The missing point is logged whether or not the pass is active.
void LevelInitializer::CreateBattlePassCurrency(engine::Transform* passPoint, engine::Transform* passPoint2) {
    const int level = PrefManager::GetLevel();
    const bool active = RemoteValues::IsBattlePassActive() && !DataUtility::IsBattlePassTimeEnded &&
                        level >= RemoteValues::BattlePassStartLevel() && passPoint && passPoint2;
    if (active) {
        passPoint->GetSceneObject()->SetActive(true);
        const int frequency = RemoteValues::SecondBattlePassCurrencyFrequency();
        // The second token is rarer: with a frequency of 3 it shows on levels 3, 6 and 9, and with
        // 0 it never shows.
        passPoint2->GetSceneObject()->SetActive(frequency != 0 && level % frequency == 0);
    } else {
        if (passPoint) passPoint->GetSceneObject()->SetActive(false);
        if (passPoint2) passPoint2->GetSceneObject()->SetActive(false);
    }
    if (passPoint == nullptr) ZorvikLogger::WarningLog("passCurrencyP NULL!", LogEnvironment::Production);
    if (passPoint2 == nullptr) ZorvikLogger::WarningLog("passRemoteP NULL!", LogEnvironment::Production);
}

void LevelInitializer::InitializePlayerController() {
    // Set before Init, so that the player's start-up already sees a started game.
    if (gameManager) gameManager->gameStarted = true;
    if (PlayerController* player = PlayerController::instance) player->Init();
}

// Repeats the steps that depend on the character object: the contacts, the finish links, the
// position and Init. The camera stays where it is. Without a remembered start point the player is
// not moved but is still initialised.
void LevelInitializer::UpdateGameInfoQZ() {
    GetAllHairContacts();
    LinkFinish();
    if (PlayerController* player = PlayerController::instance; player && mPlayerPoint)
        PlaceAt(player, mPlayerPoint->Position() - mPlayerPoint->Up() * PlayerBelowPoint);
    if (PlayerController* player = PlayerController::instance) player->Init();
}

void LevelInitializer::UpdateHairs(const std::string& hairItem) {
    if (activeLevelController == nullptr) return;
    std::vector<HairColorSpray*> pickups;
    // Pickups destroyed since they were listed are left out, so the controller receives only live
    // ones.
    for (const engine::Ref<HairColorSpray>& p : UpdatableHairs)
        if (p) pickups.push_back(p.Get());
    if (RemoteValues::NewHairRotationActive())
        activeLevelController->NewHairLogicUpdateHair(pickups);
    else
        activeLevelController->UpdateActiveHair(pickups, hairItem);
}

float LevelInitializer::LowestRoadTop() const {
    // The starting value also caps the result: road tops above 1000 are not reported.
    float lowest = 1000.0f;
    for (RoadDefiner* road : engine::Object::FindObjectsOfType<RoadDefiner>())
        lowest = std::min(lowest, road->LowestTopY());
    return lowest;
}

float LevelInitializer::FindLowerLimit() const {
    // The margin lets the player drop well below the lowest road before the limit is reached: with
    // tops at 0 and -4 the limit is -24.
    return LowestRoadTop() - 20.0f;
}

} // namespace Felmora
