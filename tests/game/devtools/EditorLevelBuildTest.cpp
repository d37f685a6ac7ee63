// A level built in the booted game with the level editor open and without it: the editor gets copies of
// its own, the pools stay whole, the road colliders stay under the level, and the item
// point shows.

#include "game/devtools/DevBuild.h"
#include "game/devtools/LevelEditor.h"
#include "game/runner/level/DataCapturePrefabInfo.h"
#include "game/runner/level/LevelManager.h"
#include "game/scene/Boot.h"
#include "support/TempFolder.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace StudioZorvik;

namespace {

constexpr int RoadColliders = 1, ItemPoint = 3, RoadShort = 6;

class EditorLevelBuildTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        engine::Log::SetStderr(false);
        DevBuild::SetEnabled(true);
    }
    void TearDown() override {
        driver.reset();
        boot.reset();
        DevBuild::SetEnabled(false);
    }
    testsupport::TempFolder data;
    std::unique_ptr<GameBoot> boot;
    std::unique_ptr<engine::InputDriver> driver;
};

engine::Transform* Placed(Felmora::LevelManager& levels, int id) {
    for (auto& t : levels.CurrentObjects)
        if (t)
            if (auto* info = t->GetSceneObject()->GetComponent<DataCapturePrefabInfo>();
                info && info->PrefabId == id)
                return t.Get();
    return nullptr;
}

TEST_P(EditorLevelBuildTest, TheEditorBuildsFromCopiesKeepsTheRoadPartsUnderTheLevelAndShowsTheItemPoint) {
    const bool editing = GetParam();
    BootOptions options;
    options.persistPreferences = false;
    options.frames = 300;
    options.dataDir = data.Path();
    // Memory management trims the pools after each build, except while editing.
    options.remoteValues["memory_management"] = "true";
    boot = std::make_unique<GameBoot>(options);
    ASSERT_TRUE(boot->Start());
    ASSERT_TRUE(boot->Run().reachedMainPanel);
    driver = std::make_unique<engine::InputDriver>(boot->Engine());
    driver->Step(40);
    if (editing) {
        LevelEditor::Toggle();
        driver->Step(5);
        ASSERT_TRUE(LevelEditor::IsActive());
    }
    Felmora::LevelManager* levels = Felmora::LevelManager::Instance;
    ASSERT_NE(levels, nullptr);
    const PrefabData* roads = levels->GamePrefabDatas.Find(RoadShort);
    ASSERT_TRUE(roads && roads->Pool());
    const int poolBefore = roads->CurrentPoolItemCount();

    // Level 48 (the first level: no lane item) lays seven short roads.
    levels->CreateLevel(levels->GetLevel(48));
    driver->Step(30);

    const engine::Transform* levelParent = levels->LevelParent->GetTransform();
    // The road colliders (the shipped levels place no road group) leave the level only in play.
    engine::Transform* colliders = Placed(*levels, RoadColliders);
    ASSERT_NE(colliders, nullptr);
    EXPECT_EQ(colliders->Parent(), editing ? levelParent : levelParent->Parent());
    engine::Transform* road = Placed(*levels, RoadShort);
    ASSERT_NE(road, nullptr);
    const std::vector<engine::Transform*> pooled = roads->Pool()->Objects();
    const bool fromPool = std::find(pooled.begin(), pooled.end(), road) != pooled.end();
    EXPECT_EQ(fromPool, !editing);
    if (editing) {
        EXPECT_EQ(roads->CurrentPoolItemCount(), poolBefore) << "no trim while editing";
    }
    engine::Transform* item = Placed(*levels, ItemPoint);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetSceneObject()->ActiveInHierarchy(), editing);

    if (editing) {
        // The copies go when the next level is built: none are left behind under the level.
        engine::Ref<engine::Transform> copy = road;
        levels->CreateLevel(levels->GetLevel(48));
        driver->Step(5);
        EXPECT_TRUE(copy.Get() == nullptr || copy->GetSceneObject()->ActiveInHierarchy());
    }
}

INSTANTIATE_TEST_SUITE_P(Editor, EditorLevelBuildTest, ::testing::Values(false, true), [](const auto& info) {
    return info.param ? std::string("Editing") : std::string("Playing");
});

} // namespace
