/*
 * Turns a level id into a built track and clears it away again. Initialize loads the catalogue and
 * the list of level files and publishes the builder, and it has to run before a build because
 * SetLevel uses LevelParent unchecked. GetLevel searches the array, then the listed files, which
 * are read on demand into a small cache. ClearLevel hands back the old pieces, then SetLevel
 * places the new ones in record order and leaves the last steps to delayed calls. LastCreatedLevel
 * points into the array or the cache, so the cache must not drop that level.
 */
#include "game/runner/level/LevelManager.h"
#include "game/runner/level/EditorMode.h"
#include "game/runner/level/TrackLayers.h"

#include "game/core/CanvasManager.h"
#include "game/core/GameManager.h"
#include "game/core/ParticleManager.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteValues.h"
#include "game/framework/FelUtil.h"
#include "game/framework/ZorvikConstants.h"
#include "game/framework/ZorvikLogger.h"
#include "game/runner/level/ActivaterButton.h"
#include "game/runner/level/CatalogueFile.h"
#include "game/runner/level/DataCaptureMain.h"
#include "game/runner/level/FinishController.h"
#include "game/runner/level/LevelController.h"
#include "game/runner/level/LevelFile.h"
#include "game/runner/level/LevelFunnel.h"
#include "game/runner/level/LevelInitializer.h"
#include "game/runner/level/LevelLinks.h"
#include "game/runner/level/PoolMemoryManager.h"
#include "game/runner/level/RoadDefiner.h"
#include "game/runner/level/TrackLinks.h"
#include "game/runner/player/BoosterManager.h"
#include "game/runner/player/CameraMovement.h"
#include "game/runner/player/FeverController.h"
#include "game/runner/player/HairColorSpray.h"
#include "game/runner/player/ObjectManager.h"
#include "game/runner/player/PlayerController.h"
#include "game/runner/player/PlayerCreater.h"
#include "game/services/PublisherEvents.h"

#include "engine/core/Log.h"
#include "engine/json/JsonParse.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Resources.h"
#include "engine/routine/DelayedCall.h"
#include "engine/tween/TweenManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <exception>
#include <optional>

namespace Felmora {

using StudioZorvik::CapturedData;
using StudioZorvik::LevelScriptable;
using StudioZorvik::PrefManager;
using StudioZorvik::ZorvikLogger;

LevelManager::~LevelManager() {
    // A builder that is not the current one leaves Instance and the hooks to the one that is.
    if (Instance == this) {
        Instance = nullptr;
        LevelLinks::Uninstall(this);
    }
}

void LevelManager::LoadData() {
    if (GamePrefabDatas.PrefabDatas.empty() && !catalogueFile.empty())
        GamePrefabDatas = StudioZorvik::CatalogueFile::Load(catalogueFile);
    // listed_ is tested too because ReadLevelIndex appends: without it a second Initialize would
    // list each file twice.
    if (LevelArray.Levels.empty() && !levelIndexFile.empty() && listed_.empty()) ReadLevelIndex();
}

// The index is {"levels": ["level_2", ...]}, names relative to its folder. Reading every level file
// at start-up costs most of the boot, so only the names are taken here.
void LevelManager::ReadLevelIndex() {
    const std::optional<std::string> text = engine::Resources::LoadText(levelIndexFile);
    // A missing text becomes a null value, which fails the is_object test and gets the same
    // message as an index of the wrong shape.
    const nlohmann::json index = text ? engine::json::Parse(*text, levelIndexFile) : nlohmann::json();
    if (!index.is_object() || !index.contains("levels") || !index["levels"].is_array()) {
        engine::Log::Errorf("level index {}: expected {{\"levels\": [names]}}; no levels loaded",
                            levelIndexFile);
        return;
    }
    // The folder keeps its slash: "levels/index" gives "levels/", so "level_2" becomes
    // "levels/level_2". An index without a slash gives an empty folder.
    const std::size_t slash = levelIndexFile.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : levelIndexFile.substr(0, slash + 1);
    for (const nlohmann::json& name : index["levels"]) {
        if (!name.is_string()) {
            engine::Log::Errorf("level index {}: {} is not a file name", levelIndexFile, name.dump());
            continue;
        }
        const std::string file = name.get<std::string>();
        ListedFile entry{folder + file, -1, ListedFile::Unread};
        static constexpr std::string_view prefix = "level_";
        // The number must fill the rest of the name. "level_43" gives 43; "level_43b" stops before
        // the end, "level_" has nothing after the prefix and a number too large for int fails to
        // convert, so these keep -1. They are still listed and can be found by their content.
        if (file.size() > prefix.size() && file.compare(0, prefix.size(), prefix) == 0) {
            int id = 0;
            const char* first = file.data() + prefix.size();
            const char* last = file.data() + file.size();
            auto [ptr, ec] = std::from_chars(first, last, id);
            if (ec == std::errc() && ptr == last) entry.nameId = id;
        }
        listed_.push_back(std::move(entry));
    }
}

LevelScriptable* LevelManager::ReadListed(std::size_t entry, int levelId) {
    ListedFile& file = listed_[entry];
    std::optional<LevelScriptable> level = StudioZorvik::LevelFile::Load(file.resource, GamePrefabDatas);
    if (!level) {
        // The mark keeps the search through unread files from trying this one again.
        file.contentId = ListedFile::Refused;
        return nullptr;
    }
    file.contentId = level->LevelID;
    if (level->LevelID != levelId) return nullptr; // looked through on the way; read again if asked for
    auto& kept = readLevels_[levelId];
    // The level sits behind a pointer, so the address returned here stays good while other ids
    // come and go, until KeepRecent drops this one.
    kept = std::make_shared<LevelScriptable>(std::move(*level));
    return kept.get();
}

void LevelManager::KeepRecent(int levelId) {
    // The id moves to the back, so the front is the one unused for longest. With 1 to 8 kept,
    // asking for 3 gives 1, 2, 4 to 8, 3 and drops nothing; asking for 9 then makes nine entries
    // and drops 1, or 2 if 1 is held.
    std::erase(recentLevels_, levelId);
    recentLevels_.push_back(levelId);
    if (recentLevels_.size() <= KeptLevels) return;
    // The level on the track and the one the funnel plays are kept whatever their age: both are
    // pointed at.
    const StudioZorvik::GameManager* gm = StudioZorvik::GameManager::instance();
    const Managers::LevelManager* funnel = gm ? gm->LevelManager() : nullptr;
    const LevelScriptable* playing = funnel ? funnel->ActiveLevel() : nullptr;
    // At most two levels are held, so with KeptLevels at 3 or more an older one can be dropped
    // before the loop reaches the newest. That matters because ListedLevel returns the newest
    // level's pointer right after this call.
    for (auto it = recentLevels_.begin(); it != recentLevels_.end() && recentLevels_.size() > KeptLevels;) {
        auto level = readLevels_.find(*it);
        const LevelScriptable* held = level != readLevels_.end() ? level->second.get() : nullptr;
        // Without the null test, an id with no stored level would equal a null LastCreatedLevel or
        // a null playing and be kept for nothing.
        if (held != nullptr && (held == LastCreatedLevel || held == playing)) {
            ++it;
            continue;
        }
        // Pointers GetLevel gave out for this level end here. Its file keeps its contentId, so the
        // next request goes straight to that file.
        if (level != readLevels_.end()) readLevels_.erase(level);
        it = recentLevels_.erase(it);
    }
}

LevelScriptable* LevelManager::ListedLevel(int levelId) {
    LevelScriptable* level = nullptr;
    if (auto it = readLevels_.find(levelId); it != readLevels_.end() && it->second) {
        level = it->second.get();
    } else {
        level = ReadLevelOf(levelId);
    }
    // A failed lookup is not recorded, so unknown ids cannot push real levels out of memory.
    if (level) KeepRecent(levelId);
    return level;
}

// The first file in the index's order that holds the level: the one whose content was seen to be it,
// else the one named after it, else each file not looked into yet.
LevelScriptable* LevelManager::ReadLevelOf(int levelId) {
    // The content decides, the name is only a hint. If "level_5" holds level 7, asking for 5 reads
    // it, notes 7 and moves on; a later request for 7 matches it here by contentId.
    for (std::size_t i = 0; i < listed_.size(); ++i) {
        const ListedFile& f = listed_[i];
        const bool candidate =
            f.contentId == levelId || (f.contentId == ListedFile::Unread && f.nameId == levelId);
        if (!candidate) continue;
        if (LevelScriptable* level = ReadListed(i, levelId)) return level;
    }
    // This is the slow case: an id that no file holds opens each file still unread before null is
    // returned.
    for (std::size_t i = 0; i < listed_.size(); ++i) {
        if (listed_[i].contentId != ListedFile::Unread) continue;
        if (LevelScriptable* level = ReadListed(i, levelId)) return level;
    }
    return nullptr;
}

std::vector<int> LevelManager::LevelIds() const {
    std::vector<int> ids;
    for (const LevelScriptable& level : LevelArray.Levels)
        ids.push_back(level.LevelID);
    for (const ListedFile& file : listed_) {
        // The id read from the file replaces the one in its name. A refused file falls back to its
        // name, so a refused "level_43" still gives 43, and a file with neither id is left out.
        // Duplicates are not removed.
        const int id = file.contentId >= 0 ? file.contentId : file.nameId;
        if (id >= 0) ids.push_back(id);
    }
    return ids;
}

void LevelManager::Initialize() {
    PassedLevelCount = -1;
    LoadData();
    RepeatLastLevel = StudioZorvik::RemoteValues::RepeatLastLevel() + 1;
    using StudioZorvik::TrackLayers::Body, StudioZorvik::TrackLayers::Cutter;
    if (StudioZorvik::RemoteValues::SawCanKillPlayer())
        engine::Physics::IgnoreLayerCollision(Body, Cutter, false);
    engine::Physics::IgnoreLayerCollision(StudioZorvik::TrackLayers::Hair,
                                          StudioZorvik::TrackLayers::ReverseGate);
    // The parents are created only when the scene supplies none. PoolParent must exist before the
    // catalogue's Initialize below, which takes its transform.
    if (LevelParent == nullptr) LevelParent = engine::SceneObject::Create("LevelParent", GetTransform());
    if (PoolParent == nullptr) PoolParent = engine::SceneObject::Create("PoolParent", GetTransform());
    // An existing component is reused, so running Initialize again does not add a second one.
    LevelController = LevelParent->GetComponent<StudioZorvik::LevelController>();
    if (LevelController == nullptr)
        LevelController = LevelParent->AddComponent<StudioZorvik::LevelController>();
    Instance = this;
    GamePrefabDatas.Initialize(PoolParent->GetTransform());
    LevelLinks::Install(this);
    // Nothing is captured: Instance is looked up at each call, so the hook follows the current
    // builder and gives null once there is none.
    ParticleManager::PooledInstance = [](int id) -> engine::Transform* {
        return Instance ? Instance->GetPrefabInstanceWithID(id) : nullptr;
    };
    // Buttons, swings, fever switches and revive clean-up of the track objects.
    StudioZorvik::TrackLinks::Install();
    // These hooks can outlive the builder, so they hold a Ref and do nothing when Get() returns
    // null.
    engine::Ref<LevelManager> self = this;
    StudioZorvik::TrackLinks::SetMotionObjectsButtonData =
        [self](const StudioZorvik::ButtonActivatorData& block, StudioZorvik::MotionObjectBase* motionObject) {
            if (LevelManager* levels = self.Get()) levels->SetMotionObjectsButtonData(block, motionObject);
        };
    StudioZorvik::TrackLinks::RemoveButton = [self](StudioZorvik::ActivaterButton* button) {
        if (LevelManager* levels = self.Get()) levels->DeleteMeButton(button);
    };
    // The rotaters turn the level about the pivot and move the road colliders the level initializer
    // handed to the funnel.
    StudioZorvik::TrackLinks::LevelRotationPivot = []() -> engine::SceneObject* {
        // The manager and the funnel are fetched at each call and not captured, because either may
        // be absent or replaced between calls.
        StudioZorvik::GameManager* game = StudioZorvik::GameManager::instance();
        Managers::LevelManager* funnel = game ? game->LevelManager() : nullptr;
        return funnel ? funnel->levelRotationPivot : nullptr;
    };
    StudioZorvik::TrackLinks::RoadColliders = []() -> engine::SceneObject* {
        StudioZorvik::GameManager* game = StudioZorvik::GameManager::instance();
        Managers::LevelManager* funnel = game ? game->LevelManager() : nullptr;
        return funnel ? funnel->roadColliders : nullptr;
    };
}

LevelScriptable* LevelManager::GetLevel(int levelId) {
    // The result points at the stored level, not a copy, so it is good only while the array is
    // unchanged or the cache keeps the level.
    for (LevelScriptable& level : LevelArray.Levels)
        if (level.LevelID == levelId) return &level;
    if (LevelScriptable* level = ListedLevel(levelId)) return level;
    ZorvikLogger::SpecialLog("<color=lime>levelId value is not in the list.</color>\n" +
                                 std::to_string(levelId),
                             StudioZorvik::LogEnvironment::Production);
    StudioZorvik::PublisherEvents::Send("levelId_not_in_the_list", PrefManager::GetLevel());
    // The recovery level is looked up in the same two places. With the default of 2, an unknown id
    // 500 yields level 2, and null if that is not found either.
    for (LevelScriptable& level : LevelArray.Levels)
        if (level.LevelID == _recoveryLevelId) return &level;
    return ListedLevel(_recoveryLevelId);
}

void LevelManager::CreateLevel(LevelScriptable* level) {
    // The clear comes first even for a null level, which therefore leaves an empty track.
    ClearLevel();
    if (level) SetLevel(*level);
}

void LevelManager::CreateLevel(int levelId) {
    // If neither the id nor the recovery level is found, the track stays empty and
    // LastCreatedLevel still points at the previous level.
    ClearLevel();
    if (LevelScriptable* level = GetLevel(levelId)) SetLevel(*level);
}

void LevelManager::ClearLevel() {
    engine::Transform* pool = PoolParent ? PoolParent->GetTransform() : nullptr;
    for (engine::Ref<engine::Transform>& object : CurrentObjects) {
        // Each object has its own try block, so one that throws is logged and the rest are still
        // returned.
        try {
            if (!object) continue;
            object->GetSceneObject()->SetActive(false);
            object->SetParent(pool, false);
        } catch (const std::exception& e) {
            engine::Log::Errorf("level clear: {}", e.what());
            StudioZorvik::PublisherEvents::Send("level_clear_error_cached", PrefManager::GetLevel());
        }
    }
    // Unpooled pieces are also in CurrentObjects, so the loop above has already hidden them and
    // moved them under the pool parent before they are destroyed here.
    for (engine::Ref<engine::Transform>& object : NotPooledObjects) {
        try {
            if (object) engine::Object::Destroy(object->GetSceneObject());
        } catch (const std::exception& e) {
            engine::Log::Errorf("level clear: {}", e.what());
            StudioZorvik::PublisherEvents::Send("level_clear_error_cached_2", PrefManager::GetLevel());
        }
    }
    CurrentObjects.clear();
    NotPooledObjects.clear();
    // Only the references are dropped: the button instances are in CurrentObjects and were handled
    // with the other pieces.
    CurrentButtons.clear();
    // A level that turned corners left its parent turned and moved about the runner: the next level
    // starts from the parent's own place again.
    if (LevelParent)
        LevelParent->GetTransform()->SetLocalPositionAndRotation({}, engine::Quaternion::Identity());
    // With the road gone, a kinematic body keeps the runner from falling.
    if (StudioZorvik::PlayerController* player = StudioZorvik::PlayerController::instance)
        player->SetRigidbodyKinematic(true);
}

void LevelManager::MoveOutOfLevelParent(engine::Transform* instance) {
    // While editing, the road colliders and the road group stay with the level the editor saves.
    if (StudioZorvik::EditorMode::IsActive()) return;
    // The piece becomes a sibling of LevelParent, so turning LevelParent does not turn it. It
    // stays in CurrentObjects, which is how ClearLevel still finds it.
    instance->SetParent(LevelParent->GetTransform()->Parent());
}

void LevelManager::SetLevel(LevelScriptable& current) {
    using namespace StudioZorvik;
    // After the first build this is 0 while builds_ is 1.
    ++PassedLevelCount;
    ++builds_;
    HairColorSpray::ResetPlacementNudge();
    if (_ombrelLogoObject) _ombrelLogoObject->SetActive(false);
    if (PlayerCreater* creater = PlayerCreater::instance()) creater->SetActiveCapsuleColliders(false);

    FinishController* finish = nullptr;
    engine::Transform* rotationPivot = nullptr;
    engine::Transform* road = nullptr;
    engine::Transform* keyPoint = nullptr;
    engine::Transform* itemPoint = nullptr;
    engine::Transform* passPoint = nullptr;
    engine::Transform* passPoint2 = nullptr;
    engine::Transform* playerPoint = nullptr;
    // ClearLevel leaves these two lists alone. Areas left over from the last level would shift the
    // pairing in SetReverseAreas.
    Roads.clear();
    ReverseAreas.clear();
    std::vector<HairColorSpray*> levelHairs;

    engine::Transform* levelParent = LevelParent->GetTransform();
    // The pieces are taken one after another, each pool looking on from the piece it gave last.
    GamePrefabDatas.Rewind();
    for (const CapturedData& record : current.CapturedDatas) {
        if (record.PrefabID == LevelFile::NeverBuiltID) continue;
        PrefabData* row = FindPrefabRow(record.PrefabID);
        engine::Transform* instance = row ? row->GetNextInstance() : nullptr;
        if (instance == nullptr) continue; // logged; the rest of the level is still built
        instance->SetParent(levelParent, false);
        CurrentObjects.emplace_back(instance);
        // While editing every piece is a copy of its own (no pool takes it back): the clear destroys it.
        if (!row->PoolUsedItem || StudioZorvik::EditorMode::IsActive())
            NotPooledObjects.emplace_back(instance);
        engine::SceneObject* object = instance->GetSceneObject();
        if (object->CompareTag(FelUtil::GROUND))
            Roads.emplace_back(instance);
        else if (object->CompareTag(ZorvikConstants::TAG_REVERSE_AREA))
            ReverseAreas.emplace_back(instance);
        // The record is applied before the switch because the start point case reads the piece's
        // position, which must be final by then.
        if (auto* info = object->GetComponent<DataCapturePrefabInfo>())
            DataCaptureMain::SetObjectData(record, *info);

        // If several records share a role, the last one wins. A role without a record stays null
        // and is passed on as null.
        switch (record.PrefabID) {
        case LevelFile::FinishID:
            finish = object->GetComponent<FinishController>();
            if (finish)
                for (engine::SceneObject* adder : finish->HairAdders)
                    if (auto* spray = adder ? adder->GetComponent<HairColorSpray>() : nullptr)
                        levelHairs.push_back(spray);
            break;
        case HairPickupID:
            if (auto* spray = object->GetComponent<HairColorSpray>()) levelHairs.push_back(spray);
            break;
        case LevelFile::PlayerStartID:
            _playerStartPos = instance->Position();
            playerPoint = instance;
            break;
        case 32:
            rotationPivot = instance;
            break;
        case 1:
            road = instance;
            MoveOutOfLevelParent(instance);
            break;
        case LevelFile::KeyPointID:
            keyPoint = instance;
            break;
        case LevelFile::ItemPointID:
            itemPoint = instance;
            break;
        case ZorvikConstants::BattlePassCurrencyPrefabID:
            passPoint = instance;
            break;
        case ZorvikConstants::BattlePassRemotePrefabID:
            passPoint2 = instance;
            break;
        case 2:
            // Moved out like the road above, but given no role.
            MoveOutOfLevelParent(instance);
            break;
        default:
            // This id is a member that can be set, so it cannot be a case label. A value equal to
            // one of the labels above would never reach this test.
            if (record.PrefabID == EnvironmentBuildingPrefabID && BuildingParent)
                instance->SetParent(BuildingParent->GetTransform());
            break;
        }
    }
    finish_ = finish;
    playerPoint_ = playerPoint;
    // The runner still stands where the last level ended, maybe inside a trigger of the new one (its
    // finish, a barrier): it waits at the new start until the set-up places it there properly.
    if (StudioZorvik::PlayerController* player = StudioZorvik::PlayerController::instance;
        player && playerPoint) {
        const engine::Vector3 start = playerPoint->Position();
        player->GetTransform()->SetPosition(start);
        if (auto* body = player->GetSceneObject()->GetComponent<engine::Rigidbody>()) {
            body->SetPosition(start);
            // Speed left from the last run would otherwise carry the runner away from the start.
            body->SetVelocity({});
        }
    }

    // Tweens left on reused pieces must not go on moving them in the new level. Steps that start
    // tweens of their own have to come after this line.
    engine::TweenManager::Current().KillAll(false);
    if (ObjectManager* registry = ObjectManager::instance(); registry && registry->highScoreCanvas)
        registry->highScoreCanvas->SetActive(false);

    GameManager* gm = GameManager::instance();
    if (gm) {
        gm->GameWinMoney(0);
        gm->GameHairLength = 0;
        gm->OriginalGameHairLength = 0;
        gm->sendCompleteEvent = true;
    }

    if (PlayerCreater* creater = PlayerCreater::instance()) creater->SetActivePlayer();
    LevelInitializer* initializer = LevelInitializer::instance();
    if (initializer) initializer->InitializePlayer(playerPoint);
    if (CameraMovement* camera = CameraMovement::instance()) camera->Init(true);

    // Both values are copied so that the delayed call does not touch the level itself, which may
    // have left the cache by then.
    const bool keyLevel = current.isKeyLevel;
    const int levelId = current.LevelID;
    engine::Ref<LevelManager> self(this);
    engine::Ref<LevelInitializer> init(initializer);
    engine::Ref<FinishController> finishRef(finish);
    engine::Ref<engine::Transform> pivotRef(rotationPivot), roadRef(road), keyRef(keyPoint),
        itemRef(itemPoint), passRef(passPoint), pass2Ref(passPoint2);
    // Only InitializeQZ and the pool trim wait; the player, camera and level controller are set up
    // within this call. The Refs turn a piece destroyed during the wait into null, and init and
    // self are tested separately because either can go alone.
    engine::DelayedCall::Run(SetUpDelay, [=] {
        if (init)
            init->InitializeQZ(keyLevel, finishRef.Get(), pivotRef.Get(), roadRef.Get(), keyRef.Get(),
                               itemRef.Get(), passRef.Get(), pass2Ref.Get());
        if (self) PoolMemoryManager::CheckClear(self->GamePrefabDatas, PrefManager::GetLevel());
    });

    if (LevelController) {
        LevelController->InitializeLevel(keyLevel, levelId);
        LevelController->SetLevelHairs(levelHairs);
    }

    if (CanvasManager* canvas = CanvasManager::instance()) canvas->ResetUI();

    if (finish) finish->lastFinishMultiplier = nullptr;
    if (gm) gm->TakedOnLaneItem.reset();
    // The address is kept, so the level must outlive the build: Restart and KeepRecent read this
    // pointer later.
    LastCreatedLevel = &current;

    if (BoosterSystem::BoosterManager* boosters = BoosterSystem::BoosterManager::instance)
        boosters->DeactivateAllBoosters();
    if (FeverController* fever = FeverController::instance()) fever->CancelFever(true);

    // Listeners run before both delayed steps, so they cannot count on InitializeQZ or the reverse
    // areas being done.
    if (OnLevelCreated.Count() > 0) OnLevelCreated.Invoke(levelId);
    if (PrefManager::IsGiftProgressCompleted()) PrefManager::ResetGiftProgress();

    // The call works on the lists as they are when it fires; if another level has been built by
    // then, it handles that level's pieces.
    engine::DelayedCall::Run(ReverseAreasDelay, [self] {
        if (self) self->SetReverseAreas();
    });
}

StudioZorvik::PrefabData* LevelManager::FindPrefabRow(int prefabId) {
    StudioZorvik::PrefabData* row = GamePrefabDatas.Find(prefabId);
    if (row == nullptr)
        ZorvikLogger::ErrorLog("Pool Doesnt Include the Prefab ID : " + std::to_string(prefabId),
                               StudioZorvik::LogEnvironment::Production);
    return row;
}

engine::Transform* LevelManager::GetPrefabInstanceWithID(int prefabId) {
    StudioZorvik::PrefabData* row = FindPrefabRow(prefabId);
    // The instance is not registered with the level. A caller that wants it cleared with the track
    // must pass it to AddToCurrentObjects.
    return row ? row->GetInstance() : nullptr;
}

void LevelManager::AddToCurrentObjects(engine::Transform* object) {
    if (object == nullptr) return;
    CurrentObjects.emplace_back(object);
    // What the editor places is a copy of its own too: the next clear destroys it.
    if (StudioZorvik::EditorMode::IsActive()) NotPooledObjects.emplace_back(object);
}

void LevelManager::DeleteMe(engine::Transform* object) {
    // This only forgets the object: it is neither hidden nor returned to a pool, and an entry in
    // NotPooledObjects still gets it destroyed at the next clear.
    std::erase_if(CurrentObjects,
                  [object](const engine::Ref<engine::Transform>& t) { return t.Get() == object; });
}

void LevelManager::SetMotionObjectsButtonData(const StudioZorvik::ButtonActivatorData& block,
                                              StudioZorvik::MotionObjectBase* motionObject) {
    using StudioZorvik::ActivaterButton;
    ActivaterButton* button = nullptr;
    // Motion objects with the same ButtonID share one button. The first with id 3 places it from
    // its block; a second with id 3 finds it and is only bound, and its block's other values are
    // not used.
    for (const engine::Ref<ActivaterButton>& b : CurrentButtons)
        if (b && b->ButtonID == block.ButtonID) {
            button = b.Get();
            break;
        }
    if (button == nullptr) {
        engine::Transform* instance = GetPrefabInstanceWithID(ActivatorButtonPrefabID);
        if (instance == nullptr) return; // logged
        button = instance->GetSceneObject()->GetComponent<ActivaterButton>();
        if (button == nullptr) {
            ZorvikLogger::ErrorLog("The activator button template has no ActivaterButton",
                                   StudioZorvik::LogEnvironment::Production);
            // The instance is in no list yet, so ClearLevel would not find it; it is hidden here.
            instance->GetSceneObject()->SetActive(false);
            return;
        }
        if (LevelParent) instance->SetParent(LevelParent->GetTransform(), false);
        // A pooled button may still hold the motion objects of an earlier level, so they go before
        // a new one is bound.
        button->ClearBindeds();
        CurrentButtons.emplace_back(button);
        CurrentObjects.emplace_back(instance);
        button->SetData(block);
    }
    if (motionObject) button->AddBinded(motionObject);
}

void LevelManager::DeleteMeButton(StudioZorvik::ActivaterButton* button) {
    // The instance stays in CurrentObjects until the clear, but a later request for the same
    // ButtonID places a new button.
    std::erase_if(CurrentButtons, [button](const engine::Ref<StudioZorvik::ActivaterButton>& b) {
        return b.Get() == button;
    });
}

void LevelManager::SetReverseAreas() {
    using StudioZorvik::RoadDefiner;
    // Every road goes back to the default first, so a repeated call starts clean and only roads
    // between a pair end up changed.
    for (const auto& road : Roads)
        if (road)
            if (auto* definer = road->GetSceneObject()->GetComponent<RoadDefiner>())
                definer->SetDefaultArea();
    auto backZ = [](engine::Transform* t) {
        auto* definer = t->GetSceneObject()->GetComponent<RoadDefiner>();
        return definer && definer->BackTopPoint ? definer->BackTopPoint->Position().z : t->Position().z;
    };
    // Areas pair up in build order, 0 with 1 and 2 with 3, and an odd last one has no partner. A
    // pair with a dead member is skipped without shifting the others.
    for (std::size_t i = 0; i + 1 < ReverseAreas.size(); i += 2) {
        if (!ReverseAreas[i] || !ReverseAreas[i + 1]) continue;
        const float from = backZ(ReverseAreas[i].Get());
        const float to = backZ(ReverseAreas[i + 1].Get());
        for (const auto& road : Roads) {
            if (!road) continue;
            auto* definer = road->GetSceneObject()->GetComponent<RoadDefiner>();
            if (definer == nullptr) continue;
            const float z = backZ(road.Get());
            // Both ends are excluded: with areas at z 40 and 100, roads at 50 and 90 are set,
            // those at 40 and 100 are not. The pair's first area must have the smaller z, or no
            // road matches.
            if (z > from && z < to) definer->SetReserveArea();
        }
    }
    // Unpaired areas get their door as well.
    for (const auto& area : ReverseAreas)
        if (area)
            if (auto* definer = area->GetSceneObject()->GetComponent<RoadDefiner>())
                definer->SetReverseAreaDoor();
}

void LevelManager::Restart() {
    // The id is -1 when nothing has been built yet.
    const int levelId = LastCreatedLevel ? LastCreatedLevel->LevelID : -1;
    StudioZorvik::PublisherEvents::Send("level_restarted", PrefManager::GetLevel(), {{"levelID", levelId}});
    if (StudioZorvik::GameManager* gm = StudioZorvik::GameManager::instance()) gm->RestartLevel();
}

std::vector<float> LevelManager::GetPlayerZPositions() const {
    const StudioZorvik::PlayerController* player = StudioZorvik::PlayerController::instance;
    const float playerZ = player ? player->GetTransform()->Position().z : 0.0f;
    // The start point changes only when a build contains a start record, so a level without one
    // leaves the previous value here, while PlayerPoint() gives null.
    return {_playerStartPos.z, playerZ};
}

} // namespace Felmora
