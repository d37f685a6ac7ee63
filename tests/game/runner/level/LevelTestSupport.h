#pragma once
// A fresh engine with the SDK stand-ins, an empty remote configuration filled key by key, and the game
// scene's level parts: a level builder with its initializer and a game manager holding it. Levels and
// catalogue come either from the shipped assets or from small ones made in code.

#include "game/core/GameManager.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteStore.h"
#include "game/framework/ZorvikLogger.h"
#include "game/runner/level/CapturedData.h"
#include "game/runner/level/DataCapturePrefabInfo.h"
#include "game/runner/level/LevelFunnel.h"
#include "game/runner/level/LevelInitializer.h"
#include "game/runner/level/LevelManager.h"
#include "game/runner/level/TransformDataCapture.h"
#include "game/runner/player/RunnerLinks.h"
#include "game/scene/GameComponents.h"
#include "game/scene/flow/GameFlow.h"

#include "engine/core/Core.h"
#include "engine/core/Log.h"
#include "engine/sdk/Sdk.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

namespace leveltest {

using namespace StudioZorvik;

class LevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderr(false);
        ZorvikLogger::ActivateDevelopmentLogs(true);
        RegisterGameComponents();
        static std::atomic<int> counter{0};
        root_ = std::filesystem::temp_directory_path() /
                ("hr_levels_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::create_directories(root_ / "data");
        std::filesystem::create_directories(root_ / "config");
        engine_ = std::make_unique<engine::Engine>();
        engine::SdkOptions options;
        options.userDataDir = root_ / "data";
        options.configDir = root_ / "config";
        sdk_ =
            static_cast<engine::SdkSystem*>(engine_->AddSystem(std::make_unique<engine::SdkSystem>(options)));
        auto remote = remote_;
        RemoteStore::SetSource([remote](std::string_view key) -> std::optional<std::string> {
            auto it = remote->find(std::string(key));
            if (it == remote->end()) return std::nullopt;
            return it->second;
        });
        RunnerLinks::Reset();
        PrefManager::IsPreIncrementedLevel = false;
        Felmora::LevelManager::OnLevelCreated.Clear();
        GameManager::OnLevelInitialized.Clear();
    }

    void TearDown() override {
        Felmora::LevelManager::OnLevelCreated.Clear();
        GameManager::OnLevelInitialized.Clear();
        engine_.reset();
        RunnerLinks::Reset();
        RemoteStore::SetSource({});
        ZorvikLogger::ActivateDevelopmentLogs(false);
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    void Remote(const std::string& key, const std::string& value) { (*remote_)[key] = value; }

    /// The level parts of the game scene. With `shipped` the builder reads the shipped catalogue and
    /// levels; otherwise the caller fills `builder` before Start.
    void MakeScene(bool shipped) {
        engine::SceneObject* level = engine::SceneObject::Create("Level");
        builder = level->AddComponent<Felmora::LevelManager>();
        initializer = level->AddComponent<Felmora::LevelInitializer>();
        if (!shipped) {
            builder->levelIndexFile.clear();
            builder->catalogueFile.clear();
        }
    }

    /// The game manager's creation step: the builder's and the funnel's Initialize (the first build).
    void Start() {
        engine::SceneObject* object = engine::SceneObject::Create("GameManager");
        object->SetActive(false);
        StudioZorvik::GameFlow::Install(); // the game manager's level moves
        game = object->AddComponent<GameManager>();
        game->QZLevelManager = builder;
        object->SetActive(true);
    }

    /// A template for the catalogue: a root with its id and a transform capture.
    engine::SceneObject* Template(const std::string& name, int id, const std::string& tag = "Untagged") {
        engine::SceneObject* t = engine::SceneObject::CreateTemplate(name);
        t->SetTag(tag);
        t->AddComponent<DataCapturePrefabInfo>()->PrefabId = id;
        t->AddComponent<TransformDataCapture>();
        return t;
    }

    void Row(int id, engine::SceneObject* prefab, int poolSize = 2, bool pooled = true,
             LevelEditorObjectType kind = LevelEditorObjectType::Road) {
        PrefabData row;
        row.PrefabID = id;
        row.Prefab = prefab;
        row.PoolSize = poolSize;
        row.PoolUsedItem = pooled;
        row.levelEditorObjectType = kind;
        builder->GamePrefabDatas.PrefabDatas.push_back(row);
    }

    /// The rows every level needs: finish (a plain object here), player start, item point, key point.
    void BasicRows() {
        for (auto [id, name] : {std::pair{29, "Finish"},
                                {36, "PlayerStart"},
                                {3, "ItemPoint"},
                                {4, "KeyPoint"},
                                {1, "RoadColliders"},
                                {32, "Pivot"},
                                {74, "Token"},
                                {75, "Token2"},
                                {5, "Key"}})
            Row(id, Template(name, id));
        Row(6, Template("Road", 6, "Ground"), 4);
    }

    static CapturedData At(int id, engine::Vector3 position) {
        CapturedData d;
        d.PrefabID = id;
        d.TransformData = StudioZorvik::TransformData{};
        d.TransformData->Position = position;
        return d;
    }

    /// A level with the four role objects and `roads` road pieces.
    static LevelScriptable BasicLevel(int id, int roads = 2) {
        LevelScriptable level;
        level.LevelID = id;
        level.CapturedDatas = {At(1, {}), At(36, {0, 0.3f, 2})};
        for (int i = 0; i < roads; ++i)
            level.CapturedDatas.push_back(At(6, {0, 0, 5.0f + 10.0f * static_cast<float>(i)}));
        level.CapturedDatas.push_back(At(3, {0, 0.5f, 8}));
        level.CapturedDatas.push_back(At(4, {1.5f, 0.5f, 12}));
        level.CapturedDatas.push_back(At(29, {0, 0, 10.0f * static_cast<float>(roads)}));
        return level;
    }

    /// Steps the engine with a fixed delta for the given time.
    void Run(float seconds, float dt = 0.01f) {
        const int frames = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < frames; ++i)
            engine_->Step(dt);
    }

    std::vector<engine::SdkCall> Publisher(std::string_view call) const {
        return sdk_->Get().Recorder().CallsOf("publisher", call);
    }
    std::vector<std::string> CustomEvents() const {
        std::vector<std::string> names;
        for (const engine::SdkCall& c : Publisher("custom_event"))
            names.push_back(c.args["name"].get<std::string>());
        return names;
    }

    std::filesystem::path root_;
    std::unique_ptr<engine::Engine> engine_;
    engine::SdkSystem* sdk_ = nullptr;
    std::shared_ptr<std::map<std::string, std::string>> remote_ =
        std::make_shared<std::map<std::string, std::string>>();
    Felmora::LevelManager* builder = nullptr;
    Felmora::LevelInitializer* initializer = nullptr;
    GameManager* game = nullptr;
};

} // namespace leveltest
