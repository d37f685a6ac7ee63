/*
 * Connects the static hooks of the services, runner, track and core code to the live game objects,
 * and checks that none is left empty. Install assigns lambdas that look up the current manager or
 * controller when they are called, not when they are installed, so they can be set before a scene
 * exists. A table pairs each listed hook's name with closures that test and clear it; Reset,
 * EmptyHooks and ReportEmptyHooks walk that table. Install also subscribes two event handlers that
 * keep the chest key flag, and Reset removes them again.
 */
#include "game/scene/GameLinks.h"

#include "game/character/CharacterChanger.h"
#include "game/character/HairInfo.h"
#include "game/core/DataUtility.h"
#include "game/core/DeviceQualityManager.h"
#include "game/core/GameFlowLinks.h"
#include "game/core/GameManager.h"
#include "game/core/ParticleManager.h"
#include "game/core/ShopPrefManager.h"
#include "game/core/ThemeEvents.h"
#include "game/framework/FelUtil.h"
#include "game/meta/ThemeManager.h"
#include "game/runner/level/FinishController.h"
#include "game/runner/level/LevelController.h"
#include "game/runner/level/LevelManager.h"
#include "game/runner/level/TrackLinks.h"
#include "game/runner/player/FeverController.h"
#include "game/runner/player/HairBaseController.h"
#include "game/runner/player/HairColorSpray.h"
#include "game/runner/player/HairController.h"
#include "game/runner/player/PlayerController.h"
#include "game/runner/player/PlayerCreater.h"
#include "game/runner/player/PlayerMovementController.h"
#include "game/runner/player/RunnerLinks.h"
#include "game/scene/flow/GameFlow.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/AnzuManager.h"
#include "game/services/ServicesGameLink.h"
#include "game/shop/ShopPanelController.h"
#include "game/ui/UIManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

#include <functional>
#include <optional>
#include <utility>

namespace StudioZorvik {

namespace {

// The run's chest key: picked up in this run, forgotten at the next level build.
bool runKeyTaken = false;
// Holds a value exactly while the handler is subscribed to the key event. The handler is kept
// because Reset needs the same one to unsubscribe, and Install tests it to avoid subscribing
// twice.
std::optional<ZorvikHandler<engine::Collider*>> keyHandler;
// Follows the same rule for the level-created event; the handler ignores the event's int and only
// clears the key flag.
std::optional<ZorvikHandler<int>> levelHandler;

// Hooks have different signatures, so one list can't hold them directly. The two closures hide the
// type and leave a uniform test and clear.
struct HookEntry {
    // Points at a string literal from the table, so it needs no owner and stays valid for the
    // whole process.
    const char* name;
    // Looks at the hook at the moment of the call, so it reports later assignments and clears too.
    std::function<bool()> isSet;
    // Writes to the real hook, not to a copy held by the entry.
    std::function<void()> clear;
};

// Captures the hook by reference, so the hook must outlive the table; pass static members, never a
// local. F may be a callable wrapper or a plain pointer such as AnzuManager::LevelCreatedEvent:
// both convert to bool, and assigning {} leaves the first without a target and the second null.
template <class F> HookEntry Entry(const char* name, F& hook) {
    return {name, [&hook] { return static_cast<bool>(hook); }, [&hook] { hook = {}; }};
}

// Every hook the boot must see filled once the game scene has started. Hooks that default to a
// lookup of their own (the hair pickups' colour rows, the hair templates, the device clock) are test
// seams, not links, and are not listed.
const std::vector<HookEntry>& Table() {
    using S = ServicesGameLink;
    using R = RunnerLinks;
    using T = TrackLinks;
    // Built on the first call and reused afterwards. Because the entries hold references, it
    // doesn't matter whether that call comes before or after Install. A hook left out of this list
    // is neither cleared by Reset nor reported when empty, so a new link needs a row here.
    static const std::vector<HookEntry> table = {
        Entry("ServicesGameLink::LevelDesignId", S::LevelDesignId),
        Entry("ServicesGameLink::CurrentAppClosedLocation", S::CurrentAppClosedLocation),
        Entry("ServicesGameLink::SetAppClosedLocation", S::SetAppClosedLocation),
        Entry("ServicesGameLink::SetPreviousAppClosedLocation", S::SetPreviousAppClosedLocation),
        Entry("ServicesGameLink::SetClickedButton", S::SetClickedButton),
        Entry("ServicesGameLink::IsMainPanelActive", S::IsMainPanelActive),
        Entry("ServicesGameLink::IsRunFirstClickDone", S::IsRunFirstClickDone),
        Entry("ServicesGameLink::ShowMessage", S::ShowMessage),
        Entry("ServicesGameLink::AdNotReadyText", S::AdNotReadyText),
        Entry("ServicesGameLink::ActivateBanner", S::ActivateBanner),
        Entry("ServicesGameLink::FinishLineZ", S::FinishLineZ),
        Entry("ServicesGameLink::MainCamera", S::MainCamera),
        Entry("AnzuManager::LevelCreatedEvent", AnzuManager::LevelCreatedEvent),
        Entry("RunnerLinks::FindLowerLimit", R::FindLowerLimit),
        Entry("RunnerLinks::LevelBorder", R::LevelBorder),
        Entry("RunnerLinks::PlayerPoint", R::PlayerPoint),
        Entry("RunnerLinks::GetPlayerZPositions", R::GetPlayerZPositions),
        Entry("RunnerLinks::RespawnPoints", R::RespawnPoints),
        Entry("RunnerLinks::ForceCheckTrackObjects", R::ForceCheckTrackObjects),
        Entry("RunnerLinks::PressActivaterButton", R::PressActivaterButton),
        Entry("RunnerLinks::SetSwingSpeeds", R::SetSwingSpeeds),
        Entry("RunnerLinks::ChestKeyTaken", R::ChestKeyTaken),
        Entry("RunnerLinks::SetActiveFinishMultipliers", R::SetActiveFinishMultipliers),
        Entry("RunnerLinks::ActivateFinishMultipliers", R::ActivateFinishMultipliers),
        Entry("RunnerLinks::ActivatePodyumLight", R::ActivatePodyumLight),
        Entry("RunnerLinks::UpdateFinishMultiplierText", R::UpdateFinishMultiplierText),
        Entry("RunnerLinks::GetLastHighScoreMultiplier", R::GetLastHighScoreMultiplier),
        Entry("RunnerLinks::SetLastHighScoreMultiplier", R::SetLastHighScoreMultiplier),
        Entry("RunnerLinks::MultiplierIndex", R::MultiplierIndex),
        Entry("RunnerLinks::IsHighScoreMultiplier", R::IsHighScoreMultiplier),
        Entry("RunnerLinks::StepHeight", R::StepHeight),
        Entry("RunnerLinks::LastHighScoreStep", R::LastHighScoreStep),
        Entry("RunnerLinks::OnGameEnd", R::OnGameEnd),
        Entry("RunnerLinks::SwipeToPlayControl", R::SwipeToPlayControl),
        Entry("RunnerLinks::ConfettiShow", R::ConfettiShow),
        Entry("RunnerLinks::ShowChestPanel", R::ShowChestPanel),
        Entry("UIManager::MakeShopScreens", UIManager::MakeShopScreens),
        Entry("TrackLinks::SetMotionObjectsButtonData", T::SetMotionObjectsButtonData),
        Entry("TrackLinks::RemoveButton", T::RemoveButton),
        Entry("TrackLinks::LevelRotationPivot", T::LevelRotationPivot),
        Entry("TrackLinks::RoadColliders", T::RoadColliders),
        Entry("TrackLinks::LevelParent", T::LevelParent),
        Entry("TrackLinks::ResetFade", T::ResetFade),
        Entry("TrackLinks::FeverMode", T::FeverMode),
        Entry("TrackLinks::Tossing", T::Tossing),
        Entry("FeverController::SetObstaclesFever", FeverController::SetObstaclesFever),
        Entry("FeverController::SetScissorsCanCut", FeverController::SetScissorsCanCut),
        Entry("FinishController::LongestStrandTip", FinishController::LongestStrandTip),
        Entry("HairColorSpray::SetOmbrelHairStyle", HairColorSpray::SetOmbrelHairStyle),
        Entry("HairInfo::PlayerCharacterChanger", SkinSystem::HairInfo::PlayerCharacterChanger),
        Entry("DataUtility::LevelCountSource", DataUtility::LevelCountSource),
        Entry("ParticleManager::PooledInstance", Felmora::ParticleManager::PooledInstance),
        Entry("ThemeEvents::ActiveTheme", ThemeEvents::ActiveTheme),
        Entry("ShopPrefManager::IsDirectSalesBonusLevel", ShopPrefManager::IsDirectSalesBonusLevel),
        Entry("DeviceQualityManager::SendQualityDetection", DeviceQualityManager::SendQualityDetection),
        Entry("GameFlowLinks::MakeLevelFunnel", GameFlowLinks::MakeLevelFunnel),
        Entry("GameFlowLinks::RepairSavedStory", GameFlowLinks::RepairSavedStory),
        Entry("GameFlowLinks::InitializeLevelBuilder", GameFlowLinks::InitializeLevelBuilder),
        Entry("GameFlowLinks::InitializeLevelFunnel", GameFlowLinks::InitializeLevelFunnel),
        Entry("GameFlowLinks::Launched", GameFlowLinks::Launched),
        Entry("GameFlowLinks::Listen", GameFlowLinks::Listen),
        Entry("GameFlowLinks::NextLevel", GameFlowLinks::NextLevel),
        Entry("GameFlowLinks::RestartLevel", GameFlowLinks::RestartLevel),
        Entry("GameFlowLinks::BonusLevelStart", GameFlowLinks::BonusLevelStart),
        Entry("GameFlowLinks::StartIdleArea", GameFlowLinks::StartIdleArea),
        Entry("GameFlowLinks::FinishIdleArea", GameFlowLinks::FinishIdleArea),
    };
    return table;
}

// Null while there is no game manager or it has no level manager, so callers must test the result.
// It is fetched anew on each call rather than cached, so a hook doesn't keep hold of a manager
// from an earlier scene.
Felmora::LevelManager* Builder() {
    GameManager* game = GameManager::instance();
    return game ? game->QZLevelManager : nullptr;
}

} // namespace

void GameLinks::Install() {
    // The services.
    ServicesGameLink::ConnectGameManager();
    // Answers 0 while no level controller exists.
    ServicesGameLink::LevelDesignId = [] {
        const LevelController* level = LevelController::instance();
        return level ? level->LevelID() : 0;
    };
    // False until both the player and its movement controller exist, so it can be asked from the
    // menu or during loading.
    ServicesGameLink::IsRunFirstClickDone = [] {
        PlayerController* player = PlayerController::instance;
        return player && player->movementController && player->movementController->FirstClick;
    };
    ServicesGameLink::AdNotReadyText = [] { return Felmora::FelUtil::TOAST_MESSAGE_AD(); };
    // An empty result means there is no finish yet, which a plain 0 could not tell apart from a
    // finish line at z 0.
    ServicesGameLink::FinishLineZ = []() -> std::optional<float> {
        FinishController* finish = FinishController::instance();
        if (finish == nullptr) return std::nullopt;
        return finish->GetTransform()->Position().z;
    };
    // The billboards are filtered after every level build.
    AnzuManager::LevelCreatedEvent = &Felmora::LevelManager::OnLevelCreated;
    ServicesGameLink::MainCamera = []() -> engine::SceneObject* {
        engine::Camera* camera = engine::Camera::Main();
        return camera ? camera->GetSceneObject() : nullptr;
    };

    // The runner.
    RunnerLinks::ChestKeyTaken = [] { return runKeyTaken; };
    RunnerLinks::ShowChestPanel = [] {
        if (UIManager* ui = UIManager::Instance()) ui->ShowChestPanel();
    };
    // Each Install starts without a key, even when the handlers below are already subscribed.
    runKeyTaken = false;
    // Without this test a second Install would overwrite the stored handler after adding another
    // subscription, and Reset could then remove only the latest one.
    if (!keyHandler) {
        keyHandler =
            ZorvikHandler<engine::Collider*>([](engine::Collider*) { runKeyTaken = true; }, "RunKeyTaken");
        PlayerController::OnPlayerCollectedChestKey += *keyHandler;
    }
    if (!levelHandler) {
        // The flag outlives the end of the run: a key taken sets it true, ChestKeyTaken still
        // answers true on the finish and end screens, and the next level creation puts it back to
        // false.
        levelHandler = ZorvikHandler<int>([](int) { runKeyTaken = false; }, "RunKeyForgotten");
        Felmora::LevelManager::OnLevelCreated += *levelHandler;
    }
    TrackLinks::LevelParent = []() -> engine::SceneObject* {
        Felmora::LevelManager* builder = Builder();
        return builder ? builder->LevelParent : nullptr;
    };
    // Gives no position when there is no hair, no longest strand, or no visible bone in it.
    FinishController::LongestStrandTip = []() -> std::optional<engine::Vector3> {
        HairBaseController* hair = HairBaseController::instance;
        if (hair == nullptr) return std::nullopt;
        HairController* strand = hair->GetLongestHairStrand().hairController;
        if (strand == nullptr) return std::nullopt;
        // The tip the player sees: the strand's bone list runs on past it through the bones not grown
        // yet, which hang hidden far below and would make the count pay a step the hair never reached.
        const auto& bones = strand->Bones();
        // Walks from the far end towards the root and stops at the first active bone. With ten
        // bones of which 0 to 6 are active, it skips 9, 8 and 7 and returns the position of bone
        // 6. The null test must come first, since an empty slot can't be asked whether it is
        // active.
        for (auto bone = bones.rbegin(); bone != bones.rend(); ++bone)
            if (*bone && (*bone)->ActiveInHierarchy()) return (*bone)->GetTransform()->Position();
        // Reached when the bone list is empty or every bone is null or inactive.
        return std::nullopt;
    };
    HairColorSpray::SetOmbrelHairStyle = [] {
        PlayerCreater* creator = PlayerCreater::instance();
        if (creator && creator->CharacterChanger) creator->CharacterChanger->SetOmbrelHairStyle();
    };
    SkinSystem::HairInfo::PlayerCharacterChanger = []() -> SkinSystem::CharacterChanger* {
        PlayerCreater* creator = PlayerCreater::instance();
        return creator ? creator->CharacterChanger : nullptr;
    };

    // The shop each UI manager opens.
    ShopPanelController::Register();

    // The core.
    DataUtility::LevelCountSource = [] {
        // The count is read from the level array on each call, and is 0 until the level manager
        // exists.
        Felmora::LevelManager* builder = Builder();
        return builder ? static_cast<int>(builder->LevelArray.Levels.size()) : 0;
    };
    ShopPrefManager::IsDirectSalesBonusLevel = [] {
        GameManager* game = GameManager::instance();
        return game && game->IsDirectSalesBonusLevel;
    };
    // The theme manager is reached through the game manager, so either one missing gives an empty
    // result instead of a default theme.
    ThemeEvents::ActiveTheme = []() -> std::optional<ThemeType> {
        GameManager* game = GameManager::instance();
        ThemeManager* themes = game ? game->GetThemeManager() : nullptr;
        if (themes == nullptr) return std::nullopt;
        return themes->ActiveTheme();
    };
    DeviceQualityManager::SendQualityDetection = [](int level, const std::string& quality) {
        AnalyticsManager::Instance()->SendQualityDetection(level, quality);
    };

    // The game manager's moves between screens.
    GameFlow::Install();
}

// Clears the table's hooks whoever filled them, including those set by other owners as they start.
// Calling Install afterwards therefore restores only its own share; the rest stay empty until
// their owners run again.
void GameLinks::Reset() {
    for (const HookEntry& entry : Table())
        entry.clear();
    // Unsubscribing has to come before the optionals are emptied below, because it needs the
    // stored handler. The test lets Reset run without an earlier Install, or twice in a row.
    if (keyHandler) PlayerController::OnPlayerCollectedChestKey -= *keyHandler;
    if (levelHandler) Felmora::LevelManager::OnLevelCreated -= *levelHandler;
    // Emptying both optionals is what lets the next Install subscribe again; left filled, its
    // tests would skip the subscription and the key flag would never change.
    keyHandler.reset();
    levelHandler.reset();
    runKeyTaken = false;
}

// Judges the hooks as they stand at the call and changes nothing. Asked right after Install, it
// still names hooks whose owners haven't started, so the answer means a complete boot only once
// the scene is running.
std::vector<std::string> GameLinks::EmptyHooks() {
    std::vector<std::string> empty;
    for (const HookEntry& entry : Table())
        if (!entry.isSet()) empty.emplace_back(entry.name);
    return empty;
}

int GameLinks::ReportEmptyHooks() {
    // One snapshot serves both the log and the count, so they agree: two empty hooks give two
    // error lines and the result 2, and a full table logs nothing and gives 0.
    const std::vector<std::string> empty = EmptyHooks();
    for (const std::string& name : empty)
        engine::Log::Error("boot: the hook " + name + " is not set");
    return static_cast<int>(empty.size());
}

} // namespace StudioZorvik
