/*
 * Runs one game from setup to shutdown on an engine of its own. Start prepares the platform facts,
 * the stores, the SDK, the remote values and the scene loaders, then loads the first scene; Step
 * advances one fixed delta, and Run repeats it until the menu stands and the loading screen is
 * gone, or the frame limit is reached. What happens on the way is gathered in report_, which Run
 * completes and returns. The order inside Start matters, since later steps use the folder, engine
 * and systems set up by earlier ones.
 */
#include "game/scene/Boot.h"

#include "game/core/DeviceQualityManager.h"
#include "game/core/GameManager.h"
#include "game/core/MusicManager.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteStore.h"
#include "game/core/ShopPrefManager.h"
#include "game/framework/ListExt.h"
#include "game/runner/level/LevelManager.h"
#include "game/scene/GameComponents.h"
#include "game/scene/GameLinks.h"
#include "game/scene/flow/LoadingManager.h"
#include "game/scene/flow/LoadingScreen.h"

#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Guid.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/json/JsonParse.h"
#include "engine/platform/FileRead.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Resources.h"
#include "engine/sdk/Sdk.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/PreferenceSystem.h"
#include "engine/store/SqlitePreferenceStore.h"

#include <nlohmann/json.hpp>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace StudioZorvik {

namespace {
// The facts in place before the first boot of this process changed the data folder.
std::optional<engine::PlatformFacts> savedFacts;

/// Once the game scene has started (the menu shows with the first level built), every link between
/// the layers must be in place: an empty one stops the game there, in every build and whatever drives
/// the frames (a headless play, the window, a screenshot), so no hook can be forgotten in silence.
class HookCheck : public engine::EngineSystem {
public:
    explicit HookCheck(const GameBoot& boot) : boot_(boot) {}
    void OnEndOfFrame() override {
        // AtMainPanel is polled at each frame's end until it first holds; from then on checked_
        // keeps the check from running again.
        if (checked_ || !boot_.AtMainPanel()) return;
        checked_ = true;
        if (GameLinks::ReportEmptyHooks() == 0) return;
        // std::_Exit runs no destructors and no exit handlers, so buffered C output has to be
        // flushed by hand first.
        std::fflush(nullptr);
        engine::Log::SetFile("");
        std::_Exit(1);
    }

private:
    const GameBoot& boot_;
    bool checked_ = false;
};

/// The game's own layers, named in settings/layers.json ({"8": "Showroom"}); 0..7 stay the engine's.
void NameGameLayers() {
    const std::optional<std::string> text = engine::Resources::LoadText("settings/layers.json");
    if (!text) return;
    const nlohmann::json doc = engine::json::Parse(*text, "settings/layers.json");
    if (!doc.is_object()) {
        engine::Log::Error("settings/layers.json is not an object of layer numbers and names");
        return;
    }
    for (const auto& [key, value] : doc.items()) {
        // Stays -1 when std::stoi throws, for a key such as "abc" or a number beyond int, and the
        // range test below then rejects the entry.
        int layer = -1;
        try {
            layer = std::stoi(key);
        } catch (const std::exception&) {
        }
        if (layer < 8 || layer > 31 || !value.is_string()) {
            engine::Log::Errorf("settings/layers.json: \"{}\" is no layer from 8 to 31 with a name", key);
            continue;
        }
        engine::LayerMask::SetLayerName(layer, value.get<std::string>());
    }
}
} // namespace

const std::vector<std::string>& BuildScenes() {
    // Start loads the first entry, and LoadingScreenGone compares the number of built scenes with
    // this list's size.
    static const std::vector<std::string> scenes{"Start", "Loading", "Main"};
    return scenes;
}

std::string BootReport::Summary() const {
    if (!error.empty()) return "boot: failed: " + error;
    if (!reachedMainPanel)
        return fmt::format("boot: stopped after {} frames without reaching MainPanel (scenes built: {})",
                           framesRun,
                           scenes.empty() ? std::string("none") : fmt::format("{}", fmt::join(scenes, ", ")));
    // For 240 frames at level 3 on a new folder this gives "boot: reached MainPanel after 240
    // frames (level 3, fresh data folder)".
    std::string summary = fmt::format("boot: reached MainPanel after {} frames (level {}{})",
                                      framesToMainPanel, level, freshInstall ? ", fresh data folder" : "");
    if (!errorLines.empty())
        summary += fmt::format("; {} error lines, first: {}", errorLines.size(), errorLines.front());
    return summary;
}

GameBoot::GameBoot(BootOptions options) : options_(std::move(options)) {}

GameBoot::~GameBoot() {
    // The listener captures this object, so it must be gone before report_ is. Lines logged during
    // the teardown below no longer reach the report.
    if (logListener_ != 0) engine::Log::RemoveListener(logListener_);
    if (engine_) {
        // Saved while the engine still lives, because the preference system belongs to it.
        engine::PlayerPrefs::Save();
        RemoteStore::SetSource({}); // it reads the SDK's store, which goes with the engine
        engine_.reset();
        GameLinks::Reset();
    }
    if (restoreFacts_ && savedFacts) engine::Platform::SetFacts(*savedFacts);
}

bool GameBoot::FeedRemoteConfig() {
    engine::Sdk* sdk = engine::SdkSystem::Find();
    engine::RemoteConfigStore& store = sdk->Publisher().RemoteConfig();
    RemoteStore::SetSource([&store](std::string_view key) { return store.Find(key); });
    store.Start();
    if (!ReadRemoteConfigFile(store)) return false;
    for (const auto& [key, value] : options_.remoteValues)
        store.Set(key, value);
    return true;
}

bool GameBoot::ReadRemoteConfigFile(engine::RemoteConfigStore& store) {
    // Having no file is a normal case and lets the boot go on; a named file that can't be read or
    // parsed stops it.
    if (options_.remoteConfigFile.empty()) return true;
    const engine::FileText read =
        engine::ReadRegularFile(options_.remoteConfigFile, engine::kMaxSettingsFileBytes);
    if (!read.text) {
        report_.error =
            "cannot read the remote configuration " + options_.remoteConfigFile + " (" + read.error + ")";
        return false;
    }
    nlohmann::json doc = engine::json::Parse(*read.text, options_.remoteConfigFile);
    if (doc.is_discarded() || !doc.is_object()) {
        report_.error = options_.remoteConfigFile + " is not a JSON object of remote values";
        return false;
    }
    for (auto& [key, value] : doc.items()) {
        if (value.is_null()) continue;
        // The store takes text. A string goes in bare, as dump would wrap it in quotes; other
        // values go in as their JSON text, so 3 becomes "3" and true becomes "true".
        store.Set(key, value.is_string() ? value.get<std::string>() : value.dump());
    }
    return true;
}

bool GameBoot::Start() {
    // Added before anything else, so that errors logged during the setup are collected too.
    logListener_ = engine::Log::AddListener([this](const engine::LogLine& line) {
        if (line.channel == engine::LogChannel::Error) report_.errorLines.push_back(line.text);
    });
    RegisterGameComponents();
    if (!options_.dataDir.empty()) {
        if (!savedFacts) savedFacts = engine::Platform::Facts();
        engine::PlatformFacts facts = engine::Platform::Facts();
        facts.userDataFolder = options_.dataDir;
        engine::Platform::SetFacts(facts);
        // Set before the folder is tried, so the destructor puts the old facts back even when
        // Start fails here.
        restoreFacts_ = true;
        if (!engine::Platform::EnsureUserDataFolder()) {
            report_.error = "cannot use the data folder " + options_.dataDir;
            return false;
        }
    }

    // What is static in the game starts over with each run.
    DeviceQualityManager::ResetForNewRun();
    MusicManager::callOne = true;
    PrefManager::IsPreIncrementedLevel = false;
    LoadingManager::BootLog().clear();

    engine_ = std::make_unique<engine::Engine>();
    NameGameLayers();
    if (options_.seed) {
        engine_->Random().InitState(*options_.seed);
        engine::Guid::InitState(*options_.seed);
        // The list shuffles (the pickups' colour rows) draw from their own generator: seeded too, so
        // one seed plays one game, without shifting the engine's draws.
        StudioZorvik::ListExt::ShuffleRandom().seed(static_cast<std::uint32_t>(*options_.seed));
    }
    // Known before the store opens (and makes the file): a store file that could not be read (locked,
    // say) is no fresh data folder.
    std::error_code ec;
    // The error_code overload returns false on failure instead of throwing. With preferences kept
    // in memory the disk isn't looked at.
    const bool storeFileExisted =
        options_.persistPreferences &&
        std::filesystem::exists(
            engine::Platform::UserDataFolder() + "/" + engine::SqlitePreferenceStore::FileName, ec);
    if (options_.persistPreferences)
        engine_->AddSystem(
            std::make_unique<engine::PreferenceSystem>(engine::PreferenceSystem::OpenUserStore()));
    else
        engine_->System<engine::PreferenceSystem>();
    engine::SdkOptions sdkOptions;
    if (options_.persistPreferences) sdkOptions.userDataDir = engine::Platform::UserDataFolder();
    sdkOptions.systemLanguage = engine::Platform::SystemLanguage();
    // A long session keeps only the recent calls in memory (the debug console shows them); the
    // events files hold them all.
    sdkOptions.keepCalls = 1000;
    engine_->AddSystem(std::make_unique<engine::SdkSystem>(sdkOptions));
    AddTemplateLibrary();
    GameLinks::Install();
    engine_->AddSystem(std::make_unique<HookCheck>(*this));
    if (!FeedRemoteConfig()) return false;
    if (!options_.storedTheme.empty()) PrefManager::SetActiveTheme(options_.storedTheme);

    // With preferences in memory storeFileExisted is false, so the missing player key alone
    // decides.
    report_.freshInstall = !engine::PlayerPrefs::HasKey(ShopPrefManager::DEFAULT_PLAYER) && !storeFileExisted;

    for (const std::string& name : BuildScenes()) {
        // The name is recorded before the file is loaded, so scenes also lists one that turned out
        // empty. LoadSceneFile's result isn't used here, but its error line arrives in errorLines
        // through the log listener.
        engine::SceneManager::Register(name, [this, name] {
            report_.scenes.push_back(name);
            LoadSceneFile(name);
        });
    }
    if (!engine::SceneManager::LoadScene(BuildScenes().front())) {
        report_.error = "no start scene";
        return false;
    }
    return true;
}

void GameBoot::Step() {
    engine_->Step(options_.deltaTime);
    ++report_.framesRun;
}

bool GameBoot::AtMainPanel() const {
    GameManager* gm = GameManager::instance();
    // The tests run from left to right, so the manager and its level manager are known to exist
    // before they are used.
    return gm && gm->IsInitialized() && gm->ActiveStatus() == GameStatus::MainPanel && gm->QZLevelManager &&
           gm->QZLevelManager->BuildCount() > 0;
}

bool GameBoot::LoadingScreenGone() const {
    // A missing LoadingScreen alone would also be true before the loading scene is built, hence
    // the count of built scenes.
    return report_.scenes.size() == BuildScenes().size() &&
           engine::Object::FindObjectOfType<LoadingScreen>() == nullptr;
}

BootReport GameBoot::Run() {
    if (!engine_ && !Start()) return report_;
    // Steps the caller made before Run count as well: with a limit of 600 and 100 frames already
    // stepped, at most 500 follow.
    while (report_.framesRun < options_.frames) {
        Step();
        if (!report_.reachedMainPanel && AtMainPanel()) {
            report_.reachedMainPanel = true;
            // Step has already counted the current frame, so a menu that shows in the very first
            // one gives 1.
            report_.framesToMainPanel = report_.framesRun;
        }
        if (report_.reachedMainPanel && LoadingScreenGone()) break;
    }
    // Without a manager, status keeps its default, which is also MainPanel; reachedMainPanel is
    // what tells whether the menu was seen.
    if (GameManager* gm = GameManager::instance()) report_.status = gm->ActiveStatus();
    report_.level = PrefManager::GetLevel();
    report_.loadingScreenGone = LoadingScreenGone();
    // Logged error lines and a loading screen that is still there don't make the run fail.
    report_.ok = report_.reachedMainPanel && report_.error.empty();
    return report_;
}

BootReport RunHeadless(const BootOptions& options) {
    // The returned report is a copy made before boot is destroyed, so nothing logged or changed by
    // the shutdown shows in it.
    GameBoot boot(options);
    return boot.Run();
}

} // namespace StudioZorvik
