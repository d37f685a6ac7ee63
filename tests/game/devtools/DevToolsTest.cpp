// The developer tools in the booted game: the level editor as a camera mode (grid, snapping, placing on
// the road, selection, one tool at a time, roads in lanes, patterns, the area rectangle), saving a level
// the game plays, creative mode's look and picker, and the debug access.

#include "game/core/GameManager.h"
#include "game/core/ShopPrefManager.h"
#include "game/devtools/CreativeMode.h"
#include "game/devtools/DebugTools.h"
#include "game/devtools/DevBuild.h"
#include "game/devtools/EditorMenus.h"
#include "game/devtools/LevelEditor.h"
#include "game/devtools/PatternMenu.h"
#include "game/runner/level/DataCapturePrefabInfo.h"
#include "game/runner/level/LevelFile.h"
#include "game/runner/level/LevelManager.h"
#include "game/runner/level/PatternDataCapture.h"
#include "game/runner/level/PuzzleRoad.h"
#include "game/runner/level/RoadDefiner.h"
#include "game/runner/player/CharacterRagdollController.h"
#include "game/runner/player/PlayerController.h"
#include "game/runner/player/PlayerVisualController.h"
#include "game/runner/player/ShaderManager.h"
#include "game/scene/Boot.h"
#include "game/scene/TwoFingerCheck.h"

#include "support/TempFolder.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/input/InputDriver.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <sys/stat.h>

using namespace StudioZorvik;

namespace {

namespace fs = std::filesystem;

// Shared fixture for the tests that need a running game. A test calls Boot for the plain menu, or
// OpenEditor, which boots and then switches the editor on; the other helpers work on that live
// game. Static state that would outlast a test (development build, login, debug access, assets
// folder) is set back in TearDown.
class DevToolsTest : public ::testing::Test {
protected:
    // The development build is switched on before a test boots, and the static login flag is
    // cleared so that a login from an earlier test in the same process does not carry over.
    // Setting HR_TEST_LOG in the environment sends the engine log to stderr.
    void SetUp() override {
        engine::Log::SetStderr(std::getenv("HR_TEST_LOG") != nullptr);
        DevBuild::SetEnabled(true);
        DebugClickController::loginned = false;
    }
    // The driver was built on the engine that the boot owns, so it goes first; the other way round
    // it would hold a reference to a destroyed engine. Both resets do nothing when the test has
    // already released them.
    void TearDown() override {
        driver.reset();
        boot.reset();
        DevBuild::SetEnabled(false);
        engine::Resources::SetAssetsFolder("");
        DebugAccess::Current() = DebugAccess{};
        DebugClickController::loginned = false;
    }
    // Starts the game on a temporary data folder and waits for the main panel before creating the
    // input driver. It returns void because the ASSERT macros leave the function with a plain
    // return.
    void Boot() {
        BootOptions options;
        // Preferences are not persisted, so a purchase or setting made here does not reach a later
        // run.
        options.persistPreferences = false;
        options.frames = 300;
        options.dataDir = data.Path();
        boot = std::make_unique<GameBoot>(options);
        ASSERT_TRUE(boot->Start());
        ASSERT_TRUE(boot->Run().reachedMainPanel);
        driver = std::make_unique<engine::InputDriver>(boot->Engine());
        // The tests count 6 steps as 0.1 s, so these 40 steps give the menu about 0.67 s to settle
        // before the first input.
        driver->Step(40);
    }
    // The toggle is followed by a few steps before the instance is looked up, so the editor has
    // had frames to start in. Tests that use editor() or levels() call this first.
    void OpenEditor() {
        Boot();
        LevelEditor::Toggle();
        driver->Step(5);
        ASSERT_NE(LevelEditor::Instance, nullptr) << "the scene has the editor";
        ASSERT_TRUE(LevelEditor::IsActive());
    }
    // Dereferences the instance without a check, so it is valid only while a booted game with the
    // editor exists; after boot.reset() it must not be called.
    LevelEditor& editor() { return *LevelEditor::Instance; }
    Felmora::LevelManager& levels() { return *editor().Levels(); }
    /// Clicks the world point as the editor camera sees it.
    void ClickAt(engine::Vector3 world) {
        // The editor camera looks straight down without perspective, so the height of the world
        // point does not change where the click lands. The point has to be in view, which is why
        // tests that work further along the track move the camera first.
        const engine::Vector3 s = editor().Camera->WorldToScreenPoint(world);
        driver->MouseClick({s.x, s.y});
    }
    // Collects the pieces with this prefab id that are active in the hierarchy, skipping empty
    // entries and inactive objects. The result keeps the order of CurrentObjects, and tests rely
    // on that when they take back() as the newest piece. The pointers are not owned and are worth
    // no more than the level they came from.
    std::vector<DataCapturePrefabInfo*> Placed(int id) {
        std::vector<DataCapturePrefabInfo*> out;
        for (auto& t : levels().CurrentObjects)
            if (t && t->GetSceneObject()->ActiveInHierarchy())
                if (auto* info = t->GetSceneObject()->GetComponent<DataCapturePrefabInfo>();
                    info && info->PrefabId == id)
                    out.push_back(info);
        return out;
    }

    // Declared before the boot, so it is destroyed after it and the folder outlives the game that
    // writes into it.
    testsupport::TempFolder data;
    std::unique_ptr<GameBoot> boot;
    std::unique_ptr<engine::InputDriver> driver;
};

// Checks the camera half of the editor: the fixed starting view, flying by held keys, the zoom
// limit and the return to the run view. The movement is measured from positions over equal numbers
// of steps, so no speed constant is needed.
TEST_F(DevToolsTest, TheEditorIsATopViewOfTheRunningGameWithCameraKeysAndZoom) {
    OpenEditor();
    engine::Camera* cam = editor().Camera.Get();
    ASSERT_NE(cam, nullptr);
    EXPECT_TRUE(cam->Orthographic());
    EXPECT_FLOAT_EQ(cam->OrthographicSize(), 30);
    EXPECT_NEAR(cam->GetTransform()->Position().y, 30, 1e-3);
    EXPECT_NEAR(cam->GetTransform()->EulerAngles().x, 90, 1e-2);
    EXPECT_TRUE(levels().CurrentObjects.empty()) << "the editor starts on a cleared track";
    // W flies forward, Shift 2.5 times as fast.
    const float z0 = cam->GetTransform()->Position().z;
    // A pushed key stays held until it is pushed again with false, so W is still down during the
    // second leg.
    driver->Input().State().PushKey(engine::Key::W, true);
    driver->Step(10);
    const float slow = cam->GetTransform()->Position().z - z0;
    driver->Input().State().PushKey(engine::Key::LeftShift, true);
    driver->Step(10);
    // Takes off both the start and the first leg, leaving the distance of the second 10 steps. If
    // the first leg covers 2 units, the second should cover about 5.
    const float fast = cam->GetTransform()->Position().z - z0 - slow;
    // Both keys are released so that the camera stands still for the zoom part.
    driver->Input().State().PushKey(engine::Key::W, false);
    driver->Input().State().PushKey(engine::Key::LeftShift, false);
    driver->Step(1);
    EXPECT_GT(slow, 0);
    EXPECT_NEAR(fast / slow, 2.5, 0.2);
    // The wheel never zooms in below size 1.
    for (int i = 0; i < 30; ++i) {
        // Thirty strong scrolls are meant to overshoot the limit by far, so the exact size
        // afterwards shows the clamp and not a lucky stop.
        driver->Input().State().PushScroll({0, 100});
        driver->Step(1);
    }
    EXPECT_FLOAT_EQ(cam->OrthographicSize(), 1);
    // Switching the editor off gives the run camera back.
    LevelEditor::Toggle();
    driver->Step(2);
    // The editor borrows the game's camera instead of using its own, so the pointer taken at the
    // start still answers after the switch.
    EXPECT_FALSE(cam->Orthographic());
}

// Derives the expected grid from the renderer's own scale and position, so the test holds for
// another grid size as long as a cell stays 1 unit wide.
TEST_F(DevToolsTest, GridPointsAreTheCellCentresAndAClickSnapsToTheNearest) {
    OpenEditor();
    GridController* grid = engine::Object::FindObjectOfType<GridController>();
    ASSERT_NE(grid, nullptr);
    const engine::Vector3 scale = grid->GridRenderer->GetTransform()->LossyScale();
    const engine::Vector3 at = grid->GridRenderer->GetTransform()->Position();
    // One point per 1 by 1 cell: a grid scaled 10 by 20 would have 200 points.
    ASSERT_EQ(grid->GridPoints.size(), static_cast<std::size_t>(int(scale.x) * int(scale.z)));
    // First the +x/+z corner cell, 2 units above the grid; the list runs along z first.
    const engine::Vector3 first = grid->GridPoints.front();
    // The centre of the outermost cell lies half a cell inside the edge. With a width of 10 around
    // x = 0 the edge is at 5 and the first point at 4.5.
    EXPECT_NEAR(first.x, at.x + scale.x / 2 - 0.5f, 1e-3);
    EXPECT_NEAR(first.y, grid->GetTransform()->Position().y + 2, 1e-3);
    EXPECT_NEAR(first.z, at.z + scale.z / 2 - 0.5f, 1e-3);
    // The second entry is one cell lower in z, which fixes the order of the list as well as its
    // spacing.
    EXPECT_NEAR(grid->GridPoints[1].z, first.z - 1, 1e-3);
    engine::Vector3 snapped;
    // The centres lie on halves: 1.3 falls in the cell from 1 to 2 and 40.2 in the one from 40 to
    // 41, which gives 1.5 and 40.5.
    ASSERT_TRUE(editor().GetClosestGridPointTo({1.3f, 0, 40.2f}, snapped));
    EXPECT_NEAR(snapped.x, 1.5f, 1e-3);
    EXPECT_NEAR(snapped.z, 40.5f, 1e-3);
}

// Follows the way a level is begun: a road button on an empty track, then pickups clicked onto the
// new road. The second half proves that a click is snapped in x and z while the height comes from
// the road's surface plus the piece's own offset.
TEST_F(DevToolsTest, RoadsChainEndToEndAndHairLandsOnTheRoadAtTheClickedGridPoint) {
    OpenEditor();
    RoadMenuPart& roads = *RoadMenuPart::Instance;
    // The first road button on an empty level lays the base road and the level's fixed pieces first.
    DataCapturePrefabInfo* road = roads.AddPlatform(6, false);
    ASSERT_NE(road, nullptr);
    // One call gives two roads, the base road at index 0 and the requested piece behind it.
    ASSERT_EQ(roads.mCurrentRoads.size(), 2u);
    RoadDefiner* base = roads.mCurrentRoads[0].Get();
    EXPECT_NEAR(base->GetTransform()->Position().z, 54.02485f, 1e-3);
    RoadDefiner* next = road->GetSceneObject()->GetComponent<RoadDefiner>();
    // Roads are joined by their end points and not by their centres: the back top point of the new
    // piece must meet the forward top point of the one before, whatever their lengths are.
    EXPECT_NEAR((next->BackTopPoint->Position() - base->ForwardTopPoint->Position()).Magnitude(), 0, 1e-3);
    EXPECT_EQ(Placed(editor().RoadColliderPrefabID).size(), 1u);
    EXPECT_EQ(Placed(editor().PlayerPointPrefabID).size(), 1u);
    // Hair tool: a click on the road's middle places a pickup on the nearest grid point, on the road.
    LevelEditorHairUI::Instance->AddHairToggle->SetIsOn(true);
    // The offset keeps the click away from a cell centre, so the pickup can reach x = 0.5 only by
    // being snapped.
    const engine::Vector3 target = next->GetTransform()->Position() + engine::Vector3{0.2f, 0, 0.3f};
    ClickAt(target);
    driver->Step(1);
    const auto hairs = Placed(editor().HairPrefabID);
    ASSERT_EQ(hairs.size(), 1u);
    const engine::Vector3 p = hairs[0]->GetTransform()->Position();
    EXPECT_NEAR(p.x, 0.5f, 1e-3);
    // The ray starts 5 units up at the pickup's own x and z, so the expected height is that of the
    // road directly under it.
    EXPECT_NEAR(p.y, LevelEditor::GetRaycastPointOnRoad({p.x, 5, p.z}).y + hairs[0]->PlacementYOffset, 1e-3);
    EXPECT_NEAR(LevelEditor::GetRaycastPointOnRoad({p.x, 5, p.z}).y, 0, 1e-3) << "the road's top";
    // Mega hair is three times the template's scale.
    LevelEditorHairUI::Instance->AddMegaHairToggle->SetIsOn(true);
    EXPECT_FALSE(LevelEditorHairUI::Instance->AddHairToggle->IsOn()) << "one hair tool at a time";
    // Two units further in z is a different grid point, so the second pickup does not compete with
    // the first for the same place.
    ClickAt(target + engine::Vector3{0, 0, 2});
    ASSERT_EQ(Placed(editor().HairPrefabID).size(), 2u);
    // Index 1 is the newer pickup, because Placed keeps the order of placing.
    EXPECT_NEAR(Placed(editor().HairPrefabID)[1]->GetTransform()->LocalScale().x,
                3 * hairs[0]->GetTransform()->LocalScale().x, 1e-3);
}

// Walks one pickup through its life in the editor: placed, selected, moved, deselected, selected
// again and deleted. The colour is read before the first selection, since the blue highlight
// replaces it and only a deselect brings it back.
TEST_F(DevToolsTest, SelectingHighlightsBlueAndDeselectingRestoresTheColoursMovingKeepsHeights) {
    OpenEditor();
    RoadMenuPart::Instance->AddPlatform(6, false);
    RoadDefiner* road = RoadMenuPart::Instance->mCurrentRoads.back().Get();
    const engine::Vector3 at = road->GetTransform()->Position();
    LevelEditorHairUI::Instance->AddHairToggle->SetIsOn(true);
    ClickAt(at);
    auto hair = Placed(editor().HairPrefabID).at(0);
    auto* renderer = hair->GetSceneObject()->GetComponentInChildren<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    // Kept by value, because the selection is about to change the colour of this renderer's
    // material.
    const engine::Color before = renderer->Material()->GetColor();
    // The select tool switches the hair tool off (one tool at a time) and a click selects the pickup.
    ObjectMenuPart& objects = *ObjectMenuPart::Instance;
    objects.SelectObjectToggle->SetIsOn(true);
    EXPECT_FALSE(LevelEditorHairUI::Instance->AddHairToggle->IsOn());
    ClickAt(hair->GetTransform()->Position());
    ASSERT_EQ(editor().SelectedGridObjects.size(), 1u);
    // The highlight is pure blue on the pickup's own renderer, so a selected piece can be
    // recognised by its colour alone.
    EXPECT_EQ(renderer->Material()->GetColor(), (engine::Color{0, 0, 1, 1}));
    // Move tool: the selection follows the grid point, heights never change.
    objects.MoveToggle->SetIsOn(true);
    const float y = hair->GetTransform()->Position().y;
    // The target is given a height of 9 on purpose: the pickup must take x and z from it and keep
    // its own y.
    objects.MoveSelectedObjects({at.x + 1.5f, 9, at.z + 2.5f}, hair->GetTransform()->Position());
    EXPECT_NEAR(hair->GetTransform()->Position().x, at.x + 1.5f, 1e-3);
    EXPECT_NEAR(hair->GetTransform()->Position().y, y, 1e-4);
    // Clicking a selected piece with the select tool deselects it and its colours come back.
    objects.SelectObjectToggle->SetIsOn(true);
    EXPECT_FALSE(objects.MoveToggle->IsOn() && objects.AddObjectToggle->IsOn());
    // The move tool is put off explicitly, so that the next click is handled by the select tool.
    objects.MoveToggle->SetIsOn(false);
    ClickAt(hair->GetTransform()->Position());
    EXPECT_TRUE(editor().SelectedGridObjects.empty());
    EXPECT_EQ(renderer->Material()->GetColor(), before);
    // Deleting: a selected piece leaves the level.
    ClickAt(hair->GetTransform()->Position());
    // The click before this one selected the pickup again, since deletion works on the selection.
    MotionMenuPart::Instance->DeleteSelectedObjects();
    EXPECT_TRUE(Placed(editor().HairPrefabID).empty());
}

// The toggles live in four separate menus, so switching one on has to reach into the others. The
// exception checked here is the pair of road and select, which the puzzle road's tile toggles
// depend on.
TEST_F(DevToolsTest, OneToolAtATimeAcrossTheMenus) {
    OpenEditor();
    ObjectMenuPart& objects = *ObjectMenuPart::Instance;
    LevelEditorHairUI& hair = *LevelEditorHairUI::Instance;
    RoadMenuPart& roads = *RoadMenuPart::Instance;
    LevelEditorPatternManager& patterns = *LevelEditorPatternManager::Instance;
    hair.x2Toggle->SetIsOn(true);
    objects.AddObjectToggle->SetIsOn(true);
    EXPECT_FALSE(hair.x2Toggle->IsOn());
    patterns.AddPatternToggle->SetIsOn(true);
    EXPECT_FALSE(objects.AddObjectToggle->IsOn());
    // Select and road may be on together; move switches the road tool off.
    roads.RoadToggle->SetIsOn(true);
    objects.SelectObjectToggle->SetIsOn(true);
    EXPECT_TRUE(roads.RoadToggle->IsOn());
    // Select leaves the road tool alone but still puts the pattern tool off, so the exception is
    // limited to the road.
    EXPECT_FALSE(patterns.AddPatternToggle->IsOn());
    objects.MoveToggle->SetIsOn(true);
    EXPECT_FALSE(roads.RoadToggle->IsOn());
    // Hair groups wrap.
    hair.HairGroup(4);
    // Groups run from 0 to 4: one step right of 4 is 0, and one step left of 0 is 4 again.
    hair.RightButtonClicked();
    EXPECT_EQ(hair.HairGroup(), 0);
    hair.LeftButtonClicked();
    EXPECT_EQ(hair.HairGroup(), 4);
}

// Lays narrow roads side by side behind one wide road. Their HorizontalRatio values are added up:
// a new piece is refused when the sum would pass 1, and CanAddRoad reports no more room once the
// sum is above 0.98.
TEST_F(DevToolsTest, AddPlatformOpensLanesBehindAWideRoadAndRefusesFullRatios) {
    OpenEditor();
    RoadMenuPart& roads = *RoadMenuPart::Instance;
    roads.AddPlatform(6, false);
    // A narrow piece for the lanes: the short road template made a lane piece of ratio 0.3.
    RoadDefiner* narrow = levels().GamePrefabDatas.Find(6)->Prefab->GetComponent<RoadDefiner>();
    // This writes to the prefab itself, so copies made from here on start with 0.3 too. The wide
    // road was laid earlier and is not touched by it.
    narrow->HorizontalRatio = 0.3f;
    roads.RoadToggle->SetIsOn(true);
    DataCapturePrefabInfo* wide = Placed(6).back();
    // Lanes belong to the selected road, so a road is selected first and the lane icons are
    // brought up to date after it.
    roads.SelectRoad(wide, true);
    roads.CheckParalelRoadIcons();
    // The expected place of all three lanes is measured from the front end of the wide road.
    const engine::Vector3 p =
        wide->GetSceneObject()->GetComponent<RoadDefiner>()->ForwardTopPoint->Position();
    // A lane index with the sideways offset expected for it: 0 is on the negative x side, 1 in the
    // middle and 2 on the positive x side.
    struct Lane {
        int lane;
        float dx;
    };
    // The middle lane comes last, so the outer lanes are tried while the middle is still free.
    for (Lane l : {Lane{0, -RoadMenuPart::LaneOffset}, Lane{2, RoadMenuPart::LaneOffset}, Lane{1, 0}}) {
        // Adding a piece makes that piece the selection, so the wide road must be selected again
        // in each round; otherwise the next lane would be laid behind the lane piece.
        roads.SelectRoad(wide, true);
        roads.CheckParalelRoadIcons();
        roads.ChosenLane = l.lane;
        DataCapturePrefabInfo* added = roads.AddPlatform(6, false);
        ASSERT_NE(added, nullptr) << "lane " << l.lane;
        // Pooled pieces were copied before the template changed: the lane piece takes the ratio too.
        added->GetSceneObject()->GetComponent<RoadDefiner>()->HorizontalRatio = 0.3f;
        // Only x is compared: the lane piece starts at the wide road's end, shifted by the lane's
        // offset.
        EXPECT_NEAR(added->GetSceneObject()->GetComponent<RoadDefiner>()->BackTopPoint->Position().x,
                    p.x + l.dx, 1e-3);
        EXPECT_EQ(editor().SelectedGridObjects.size(), 1u) << "the new piece is the selection";
    }
    // Three lane pieces of 0.3 make 0.9: a fourth of 0.3 would pass 1 and is refused, taken lanes are red.
    roads.SelectRoad(wide, true);
    roads.CheckParalelRoadIcons();
    EXPECT_TRUE(roads.LaneTaken(0) && roads.LaneTaken(1) && roads.LaneTaken(2));
    roads.ChosenLane = 1;
    // 0.9 + 0.3 = 1.2 is more than 1, so no piece is laid and the result is null.
    EXPECT_EQ(roads.AddPlatform(6, false), nullptr);
    float total = 0;
    bool fromSelected = false;
    // The call also hands back the sum it found. 0.9 is below 0.98, so there is still room for
    // something thinner.
    EXPECT_TRUE(roads.CanAddRoad(false, total, fromSelected));
    EXPECT_NEAR(total, 0.9f, 1e-4);
    narrow->HorizontalRatio = 0.09f;
    roads.SetRoadButtonColors(false, false, false);
    // 0.9 + 0.09 = 0.99 stays within 1, so this piece is accepted where the one of 0.3 was not.
    DataCapturePrefabInfo* thin = roads.AddPlatform(6, false);
    ASSERT_NE(thin, nullptr);
    thin->GetSceneObject()->GetComponent<RoadDefiner>()->HorizontalRatio = 0.09f; // 0.99 now
    roads.SelectRoad(wide, true);
    EXPECT_FALSE(roads.CanAddRoad(false, total, fromSelected)) << "0.99 is above 0.98";
    // Puts the shared template back to a full-width ratio.
    narrow->HorizontalRatio = 1;
}

// Covers the whole round of a pattern: pickups are placed and selected, AddPattern without an
// argument stores the selection, and AddPattern with a point places a copy there. Pattern ids
// number the stored patterns, instance ids number the placed copies.
TEST_F(DevToolsTest, PatternsCaptureTheSelectionAndPlaceCopiesWithNewInstanceIds) {
    OpenEditor();
    RoadMenuPart::Instance->AddPlatform(7, false);
    const engine::Vector3 at = RoadMenuPart::Instance->mCurrentRoads.back()->GetTransform()->Position();
    LevelEditorHairUI::Instance->AddHairToggle->SetIsOn(true);
    // Clicked in the order 3, -3, 6, which is not sorted by z, so the ascending order checked
    // below must come from the capture.
    for (float dz : {3.0f, -3.0f, 6.0f})
        ClickAt(at + engine::Vector3{0, 0, dz});
    ASSERT_EQ(Placed(30).size(), 3u);
    // Three calls build up one selection of three; selecting a further piece does not drop the
    // earlier ones.
    for (DataCapturePrefabInfo* h : Placed(30))
        LevelEditorPatternManager::Instance->SetGroupSelected(h, true);
    LevelEditorPatternManager& patterns = *LevelEditorPatternManager::Instance;
    patterns.PatternInputField->SetText("Three");
    patterns.AddPattern();
    ASSERT_EQ(patterns.Patterns.PatternDatas.size(), 1u);
    // A reference into the pattern list, good only as long as the list is not changed; it is not
    // used after the pattern is removed.
    const auto& stored = patterns.Patterns.PatternDatas[0];
    EXPECT_EQ(stored.Identity.PatternID, 1);
    ASSERT_EQ(stored.CapturedDatas.size(), 3u);
    EXPECT_LT(stored.CapturedDatas[0].TransformData->Position.z,
              stored.CapturedDatas[1].TransformData->Position.z);
    EXPECT_LT(stored.CapturedDatas[1].TransformData->Position.z,
              stored.CapturedDatas[2].TransformData->Position.z);
    // Clears the selection, so that the count of 3 further down comes from the clicked copy alone.
    editor().UnselectSelectedObjects();
    patterns.AddPattern(at + engine::Vector3{2, 0, 20});
    patterns.AddPattern(at + engine::Vector3{-2, 0, 30});
    // The 3 original pickups and two copies of 3 make 9.
    ASSERT_EQ(Placed(30).size(), 9u);
    // A click on one piece of the second copy selects that copy only.
    DataCapturePrefabInfo* last = Placed(30).back();
    patterns.SetGroupSelected(last, true);
    EXPECT_EQ(editor().SelectedGridObjects.size(), 3u);
    // The count alone could also fit the first copy or the originals; the instance id 3 shows that
    // the selected pieces are those of the second copy.
    for (DataCapturePrefabInfo* p : editor().SelectedGridObjects)
        EXPECT_EQ(p->GetSceneObject()->GetComponent<PatternDataCapture>()->ObjectPatternIdentity.InstanceID,
                  3);
    // Removing the only pattern makes the next one 1 again.
    patterns.RemovePattern();
    patterns.PatternInputField->SetText("Again");
    patterns.AddPattern();
    // With the list empty again, numbering begins at 1 and does not go on from the removed
    // pattern.
    EXPECT_EQ(patterns.Patterns.PatternDatas.back().Identity.PatternID, 1);
}

// The same drag is made twice with different durations, so time is the one thing that decides
// between a click and an area selection.
TEST_F(DevToolsTest, TheAreaRectangleSelectsUnderItAndAShortDragIsAClick) {
    OpenEditor();
    RoadMenuPart::Instance->AddPlatform(7, false);
    const engine::Vector3 at = RoadMenuPart::Instance->mCurrentRoads.back()->GetTransform()->Position();
    LevelEditorHairUI::Instance->AddHairToggle->SetIsOn(true);
    for (float dx : {-1.0f, 1.0f})
        ClickAt(at + engine::Vector3{dx, 0, 0});
    ObjectMenuPart::Instance->SelectObjectToggle->SetIsOn(true);
    LevelEditorAreaSelection* area = engine::Object::FindObjectOfType<LevelEditorAreaSelection>();
    ASSERT_NE(area, nullptr);
    // The rectangle reaches 3 units to each side and 2 along the road, so both pickups at 1 unit
    // left and right of the middle lie well inside it.
    const engine::Vector3 from = editor().Camera->WorldToScreenPoint(at + engine::Vector3{-3, 0, -2});
    const engine::Vector3 to = editor().Camera->WorldToScreenPoint(at + engine::Vector3{3, 0, 2});
    // A quick drag (under 0.2 s) selects nothing by area.
    driver->Swipe({from.x, from.y}, {to.x, to.y}, 3);
    // Three steps last about 0.05 s. The drag is taken as a click at its start, where there is no
    // pickup to select.
    EXPECT_TRUE(editor().SelectedGridObjects.empty());
    // Thirty steps last about 0.5 s, well over the 0.2 s limit, so the rectangle counts.
    driver->Swipe({from.x, from.y}, {to.x, to.y}, 30);
    EXPECT_EQ(editor().SelectedGridObjects.size(), 2u);
    // The drawn rectangle lies 10 below its start in the top view.
    area->UpdateCurrentArea({0, 20, 0}, {4, 20, 6});
    // The end corner is kept as it was passed in, height included.
    EXPECT_EQ(area->DrawedEnd, (engine::Vector3{4, 20, 6}));
}

// Takes a level through load, capture, save, reload, edit and play. The order matters: the assets
// folder is replaced before the boot, and the editor's game is shut down before the level check
// starts.
TEST_F(DevToolsTest, ALevelEditedAndSavedPlaysInTheLevelCheck) {
    // The level goes into a copy of the game's assets, as the editor writes into the game's level folder.
    testsupport::TempFolder assets;
    fs::copy(engine::Resources::AssetsFolder(), assets.Path(), fs::copy_options::recursive);
    // Set before the boot, so the level is read from the copy and SaveLevel writes there too,
    // leaving the real assets as they were.
    engine::Resources::SetAssetsFolder(assets.Path());
    OpenEditor();
    // Round trip: load a shipped level, save it unchanged under a new id, and the records are the same.
    ASSERT_TRUE(editor().LoadLevel(2));
    driver->Step(3);
    const LevelScriptable first = editor().CaptureLevel();
    // Guards the comparison below, which two empty levels would also pass.
    EXPECT_GT(first.CapturedDatas.size(), 10u);
    // The id decides the file name: 901 is saved as levels/level_901, so the shipped level 2 in
    // the copied folder is not overwritten.
    editor().EditedLevel.LevelID = 901;
    ASSERT_TRUE(editor().SaveLevel());
    std::optional<LevelScriptable> saved = LevelFile::Load("levels/level_901", levels().GamePrefabDatas);
    ASSERT_TRUE(saved);
    // Compared in written form, and only the captured records, because the level id differs on
    // purpose.
    EXPECT_EQ(LevelFile::Write(*saved)["CapturedDatas"], LevelFile::Write(first)["CapturedDatas"]);
    // Edit: more hair on the road, saved again.
    LevelEditorHairUI::Instance->AddHairToggle->SetIsOn(true);
    engine::Transform* cam = editor().Camera->GetTransform();
    // Both clicks, at z = 12 and z = 16, lie 2 units from the middle of this view.
    cam->SetPosition({0, 30, 14});
    driver->Step(40); // the menu's input blocker of the new build goes after 0.6 s
    ClickAt({0, 0, 12});
    ClickAt({0, 0, 16});
    ASSERT_TRUE(editor().SaveLevel());
    saved = LevelFile::Load("levels/level_901", levels().GamePrefabDatas);
    ASSERT_TRUE(saved);
    // Saving again replaces the file under the same id; the two new pickups are the whole
    // difference from the first capture.
    EXPECT_EQ(saved->CapturedDatas.size(), first.CapturedDatas.size() + 2);
    LevelEditor::Toggle();
    // The driver goes before the game it is attached to. From here on editor() and levels() have
    // nothing to refer to.
    driver.reset();
    boot.reset();
    // The level check finds and plays it.
    BootOptions options;
    std::ostringstream out;
    // The check gets the level by its id alone, so it has to find the saved file in the replaced
    // assets folder, which must stay set until the check has finished.
    TwoFingerReport report = CheckWithTwoFingers(options, {901}, out);
    engine::Resources::SetAssetsFolder("");
    ASSERT_TRUE(report.ok) << report.error << out.str();
    ASSERT_EQ(report.levels.size(), 1u);
    EXPECT_TRUE(report.levels[0].steering.finishReached) << out.str();
}

// Compares two road materials side by side: one made metallic by the test, one left as it is.
// Switching creative mode on flattens them by different rules, and switching it off restores
// colours, fog, keyword and camera but not the metallic value.
TEST_F(DevToolsTest, CreativeModeFlattensTheRoadMaterialsAndRestoresThem) {
    Boot();
    ASSERT_NE(ShaderManager::instance, nullptr);
    ASSERT_EQ(ShaderManager::instance->roadMaterials.size(), 3u);
    CreativeMode& mode = *CreativeMode::instance;
    auto metal = ShaderManager::instance->roadMaterials[0];
    auto plain = ShaderManager::instance->roadMaterials[1];
    // The material is prepared before the colours are saved, with non-zero values and the keyword
    // on, so that each change made by the mode can be seen.
    metal->SetFloat("_Metallic", 0.7f);
    metal->SetFloat("_GlossMapScale", 0.5f);
    metal->EnableKeyword("_EMISSION");
    mode.OnEnable(); // saves the colours as they are now
    // The values expected after the mode is switched off are read before it is switched on.
    const engine::Color metalColour = metal->GetColor(), plainColour = plain->GetColor();
    const engine::Color fog = engine::RenderSettings::FogColor();
    mode.isActive = true;
    mode.EnableCreativeMode(true);
    EXPECT_EQ(metal->GetColor(), metalColour) << "metallic materials keep their saved colour";
    // A material that is not metallic takes the mode's own road colour.
    EXPECT_EQ(plain->GetColor(), mode.roadColor);
    EXPECT_FLOAT_EQ(metal->GetFloat("_Metallic"), 0);
    EXPECT_FALSE(metal->IsKeywordEnabled("_EMISSION"));
    // Fog and camera background share one colour, so the distance fades into the flat background.
    EXPECT_EQ(engine::RenderSettings::FogColor(), mode.cameraBackgroundColor);
    EXPECT_EQ(engine::Camera::Main()->ClearFlags(), engine::CameraClearFlags::SolidColor);
    mode.EnableCreativeMode(false);
    mode.isActive = false;
    EXPECT_EQ(plain->GetColor(), plainColour);
    EXPECT_EQ(engine::RenderSettings::FogColor(), fog);
    EXPECT_TRUE(metal->IsKeywordEnabled("_EMISSION"));
    EXPECT_FLOAT_EQ(metal->GetFloat("_Metallic"), 0) << "metallic and gloss stay 0";
    EXPECT_EQ(engine::Camera::Main()->ClearFlags(), engine::CameraClearFlags::Skybox);
}

// Runs on a bare ColorPicker without a booted game. Points are relative to the picker's centre;
// the place of the press chooses ring or square, and later drags stay with that part until the
// release.
TEST(ColorPickerTest, TheRingSetsTheHueAndTheSquareSaturationAndValue) {
    ColorPicker picker;
    engine::Color last;
    int calls = 0;
    // Keeps the last reported colour and counts the reports, so that a press without effect can be
    // told from one that reports the same colour again.
    picker.onColorChanged = [&](engine::Color c) {
        last = c;
        ++calls;
    };
    picker.PressAt({0.44f, 0}); // on the ring, angle 0: red
    EXPECT_EQ(picker.pointerDownLocation, ColorPicker::PointerDownLocation::HueCircle);
    EXPECT_NEAR(picker.h, 0, 1e-5);
    // The point straight below the centre is at -90 degrees, which wraps to 270, and 270 / 360 =
    // 0.75.
    picker.DragTo({0, -0.44f}); // a quarter turn back: 0.75
    EXPECT_NEAR(picker.h, 0.75f, 1e-4);
    picker.Release();
    picker.PressAt({0.24f, 0.24f}); // the square's top right: full saturation and value
    EXPECT_EQ(picker.pointerDownLocation, ColorPicker::PointerDownLocation::SVSquare);
    EXPECT_NEAR(picker.s, 1, 1e-5);
    EXPECT_NEAR(picker.v, 1, 1e-5);
    // The point is far outside the square and even outside the ring, yet the drag still belongs to
    // the square: saturation and value stop at 0 and the hue is left alone.
    picker.DragTo({-1, -1}); // clamped
    EXPECT_NEAR(picker.s, 0, 1e-5);
    EXPECT_NEAR(last.r, 0, 1e-5) << "value 0 is black";
    picker.Release();
    const int before = calls;
    // 0.3 is outside the square's edge at 0.24 and inside the ring pressed at 0.44, so no colour
    // is reported.
    picker.PressAt({0.3f, 0}); // between the square and the ring: nothing
    EXPECT_EQ(calls, before);
    // Setting a colour works the other way round: pure green is 120 of 360 degrees, a hue of 1/3,
    // and the callback is told as well.
    picker.color(engine::Color{0, 1, 0, 1});
    EXPECT_NEAR(picker.h, 1.0f / 3, 1e-4);
    EXPECT_NEAR(last.g, 1, 1e-4);
}

// Checks the two debug settings on their own, without a game: the text form of the tap gesture and
// the comparison of the login code.
TEST(DebugAccessTest, GestureSettingsParseAndTheCodeIsCheckedOnlyWhenSet) {
    std::vector<DebugGestureStep> steps;
    EXPECT_TRUE(DebugAccess::ParseGesture("gift:3,diamond:2", steps));
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[1].type, DebugButtonClickType::diamond);
    EXPECT_EQ(steps[1].taps, 2);
    // In order: empty text, a missing count, a count of zero, a count that is no number, an
    // unknown button, the same button twice, and a comma with nothing after it.
    for (const char* bad : {"", "gift", "gift:0", "gift:x", "moon:2", "gift:2,gift:3", "gift:2,"})
        EXPECT_FALSE(DebugAccess::ParseGesture(bad, steps)) << bad;
    DebugAccess access;
    EXPECT_FALSE(access.CheckCode("")) << "no code: the login is off";
    access.SetCode("abcdefghij");
    // A difference in the last character is refused, and so is a code that matches but is one
    // character short, so the whole text has to be equal.
    EXPECT_FALSE(access.CheckCode("abcdefghik"));
    EXPECT_FALSE(access.CheckCode("abcdefghi"));
    EXPECT_TRUE(access.CheckCode("abcdefghij"));
}

// Goes through the ways to the debug base: the tap gesture in the right order and pace, then the
// login, after which one tap is enough. Both depend on the development build, which is switched
// off at the end.
TEST_F(DevToolsTest, TheTapGestureOpensTheDebugBaseAndTheLoginTakesTheCodeFromTheSetting) {
    // Code and gesture are set before the boot, so the game comes up with them in place; TearDown
    // puts the shared settings back to their defaults.
    DebugAccess::Current().SetCode("open-sesam");
    DebugAccess::Current().SetGesture({{DebugButtonClickType::gift, 2},
                                       {DebugButtonClickType::diamond, 3},
                                       {DebugButtonClickType::bar1, 1},
                                       {DebugButtonClickType::bar2, 1}});
    Boot();
    DebugClickController* taps = engine::Object::FindObjectOfType<DebugClickController>();
    ASSERT_NE(taps, nullptr);
    engine::SceneObject* base = DevToolsCanvas::Instance->DebugBase.Get();
    // Calls the tap handler directly and lets time pass after it, so a sequence keeps the pace of
    // a quick finger.
    auto tap = [&](DebugButtonClickType t) {
        taps->OnClickButton(t);
        driver->Step(6); // 0.1 s between taps
    };
    // Out of order: diamond before gift breaks the code.
    tap(DebugButtonClickType::diamond);
    tap(DebugButtonClickType::gift);
    tap(DebugButtonClickType::gift);
    tap(DebugButtonClickType::diamond);
    tap(DebugButtonClickType::diamond);
    // The early diamond is not counted: two gifts and two diamonds have followed it, one diamond
    // short. Had it counted, the base would be open by now.
    EXPECT_FALSE(base->ActiveSelf());
    tap(DebugButtonClickType::diamond);
    EXPECT_TRUE(base->ActiveSelf()) << "gift twice, then diamond three times, in the menu";
    DevToolsCanvas::Instance->OpenCloseDebug(false);
    // A pause longer than the threshold starts over.
    tap(DebugButtonClickType::gift);
    // 70 steps are about 1.17 s. The first gift is forgotten, so the tap after the pause is gift
    // number one of two and the diamonds that follow cannot complete the gesture.
    driver->Step(70);
    tap(DebugButtonClickType::gift);
    for (int i = 0; i < 3; ++i)
        tap(DebugButtonClickType::diamond);
    EXPECT_FALSE(base->ActiveSelf());
    // The login: a wrong code does nothing, the configured one logs in; then one tap opens the base.
    DebugForLastBuild* panel = engine::Object::FindObjectOfType<DebugForLastBuild>(true);
    ASSERT_NE(panel, nullptr);
    // Differs from the code only in the case of the last letter, so the comparison is
    // case-sensitive.
    panel->passInputfield->SetText("open-sesaM");
    panel->LoginButtonOnClick();
    EXPECT_FALSE(DebugClickController::loginned);
    panel->passInputfield->SetText("open-sesam");
    panel->LoginButtonOnClick();
    EXPECT_TRUE(DebugClickController::loginned);
    // bar2 is not even the first step of the gesture; once logged in, the sequence no longer
    // matters.
    tap(DebugButtonClickType::bar2);
    EXPECT_TRUE(base->ActiveSelf());
    // Without the development build the gesture does nothing.
    DevToolsCanvas::Instance->OpenCloseDebug(false);
    DevBuild::SetEnabled(false);
    // The login is still in force here, so the closed base shows that the build switch outranks
    // it.
    tap(DebugButtonClickType::bar2);
    EXPECT_FALSE(base->ActiveSelf());
}

// Sets the game status by hand and calls Update directly, so the stopwatch can be checked without
// playing a run.
TEST_F(DevToolsTest, TheStopwatchRunsDuringARunInHundredthsAndFreezesAtItsEnd) {
    Boot();
    // The argument includes inactive objects, which is needed because the debug base is still
    // closed.
    BasicStopwatch* watch = engine::Object::FindObjectOfType<BasicStopwatch>(true);
    ASSERT_NE(watch, nullptr) << "the debug base holds the stopwatch";
    GameManager::instance()->ActiveStatus(GameStatus::InGame);
    watch->Update(); // starts, shows nothing new
    EXPECT_TRUE(watch->started);
    // Moving the start back by 12.3456 s stands in for waiting that long.
    watch->startTime -= 12.3456f;
    watch->Update();
    // Compared to one decimal, since a little real time may be added to the 12.3456 s.
    EXPECT_EQ(watch->shown.substr(0, 4), "12.3");
    EXPECT_LE(watch->shown.size(), 5u) << "hundredths at most: " << watch->shown;
    const std::string last = watch->shown;
    GameManager::instance()->ActiveStatus(GameStatus::MainPanel);
    // The first update after the run stops the watch; the second makes sure that the frozen text
    // is not overwritten later.
    watch->Update();
    watch->Update();
    EXPECT_FALSE(watch->started);
    EXPECT_EQ(watch->shown, last);
}

// Writes a record, reads it back and then tries file names that lead elsewhere. Reading uses the
// file up, so the same data cannot be taken twice.
TEST_F(DevToolsTest, TheDebugFileStaysInsideTheUserDataFolder) {
    Boot();
    DebugPanelController panel;
    panel.fileName = "Debug.txt";
    DebugInfo info;
    info.cameraOffset = {1, 2, 3};
    info.cameraRotX = 14;
    info.isGreenScreen = true;
    ASSERT_TRUE(panel.WriteJson(info));
    // WriteJson has filled in dataPath; its parent must be the user data folder itself and not
    // merely some folder below it.
    EXPECT_EQ(fs::path(panel.dataPath).parent_path(), fs::path(engine::Platform::UserDataFolder()));
    auto read = panel.ReadJson();
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 1u);
    EXPECT_EQ((*read)[0].cameraOffset, (engine::Vector3{1, 2, 3}));
    EXPECT_TRUE((*read)[0].isGreenScreen);
    EXPECT_FALSE(fs::exists(panel.dataPath)) << "reading deletes the file";
    // The file is gone after the first read, so the second one has no result.
    EXPECT_FALSE(panel.ReadJson());
    // A step upwards, an absolute path, a subfolder and a bare parent folder: the name has to be a
    // plain file name.
    for (const char* bad : {"../Debug.txt", "/tmp/Debug.txt", "sub/Debug.txt", ".."}) {
        panel.fileName = bad;
        EXPECT_FALSE(panel.WriteJson(info)) << bad;
    }
}

// Feeds the reader a hand-written file whose first entry has bad fields and whose second is sound.
// A bad field falls back to its default and is logged with its place, while the rest of that entry
// and the later entries are kept.
TEST_F(DevToolsTest, TheDebugFileReaderTakesAWrongTypeAsTheDefaultAndNamesTheField) {
    Boot();
    DebugPanelController panel;
    panel.fileName = "Debug.txt";
    const std::string file = engine::Platform::UserDataFolder() + "/Debug.txt";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before ReadJson opens it. 1e40 is a valid JSON number but more than a float can hold (about
    // 3.4e38), and the 1 for isGreenScreen is a number, not a boolean.
    std::ofstream(file) << R"({"name": [{"cameraOffset": {"x": "far", "y": 2, "z": 1e40},
                                         "cameraRotX": "steep", "isGreenScreen": 1},
                                        {"cameraRotX": 12, "isGreenScreen": true}]})";
    // Has to exist before the read, as the messages are checked afterwards.
    engine::LogCapture log;
    auto read = panel.ReadJson();
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 2u);
    // x is text and z is out of range, so both become 0; the valid y = 2 between them is kept.
    EXPECT_EQ((*read)[0].cameraOffset, (engine::Vector3{0, 2, 0}));
    EXPECT_EQ((*read)[0].cameraRotX, 0.0f);
    EXPECT_FALSE((*read)[0].isGreenScreen);
    EXPECT_EQ((*read)[1].cameraRotX, 12.0f);
    EXPECT_TRUE((*read)[1].isGreenScreen);
    // A message names the file, the entry by its index and the field, so a wrong line can be found
    // in a long file.
    for (const char* field :
         {"cameraOffset.\"x\"", "cameraOffset.\"z\"", "\"cameraRotX\"", "\"isGreenScreen\""})
        EXPECT_TRUE(log.Contains(engine::LogChannel::Error, std::string("Debug.txt: name[0]: ") + field))
            << field;

    // Something that is no regular file is left alone at once.
    mkfifo(file.c_str(), 0600);
    // Opening a named pipe for reading normally waits for a writer, so the kind of file has to be
    // checked before it is opened or the game would hang here. The first read removed the regular
    // file, which left the path free for the pipe.
    EXPECT_FALSE(panel.ReadJson());
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "not a regular file"));
    // Unlike a regular file that was read, the pipe is not deleted.
    EXPECT_TRUE(fs::exists(file));
}

} // namespace

namespace {

// Gives the screen rectangle to tap for a UI component, or null when there is no component or its
// transform is not a RectTransform.
engine::RectTransform* RectOf(const engine::Component* c) {
    return c ? dynamic_cast<engine::RectTransform*>(c->GetTransform()) : nullptr;
}

} // namespace

// Presses the real buttons at their places on the screen instead of setting toggles in code, so
// layout and input blocking are tested along with the functions. The stages build on one another:
// the puzzle road laid first is cracked, carries the token and the finish, and is looked for in
// the captured level.
TEST_F(DevToolsTest, TheMenusLayPuzzleCracksTheSecondTokenAndTheFinishFromTheirPlacesOnTheScreen) {
    OpenEditor();
    RoadMenuPart& roads = *RoadMenuPart::Instance;
    // The puzzle road's button on the road strip lays it behind the base road.
    EditorPrefabReferenceButton* puzzleButton = nullptr;
    for (auto& b : editor().mCurrentRoadButtons)
        if (b && b->PrefabID == 63) puzzleButton = b.Get();
    ASSERT_NE(puzzleButton, nullptr) << "one road button per road piece";
    ASSERT_TRUE(driver->TapOn(RectOf(puzzleButton)));
    ASSERT_EQ(roads.mCurrentRoads.size(), 2u);
    auto* puzzle = roads.mCurrentRoads.back()->GetSceneObject()->GetComponent<PuzzleRoad>();
    ASSERT_NE(puzzle, nullptr);
    // The panel must offer as many toggles as the road has tiles, since toggle and tile are
    // matched by index.
    ASSERT_EQ(roads.PuzzleRoadToggles.size(), puzzle->IsTriggeringDownList.size());

    // The tile toggles show only while a puzzle road is selected, and a tap cracks that tile at once.
    EXPECT_FALSE(roads.PuzzleRoadTriggerArea->ActiveInHierarchy());
    ASSERT_TRUE(driver->TapOn(RectOf(roads.RoadToggle.Get())));
    ASSERT_TRUE(driver->TapOn(RectOf(ObjectMenuPart::Instance->SelectObjectToggle.Get())));
    ASSERT_TRUE(roads.RoadToggle->IsOn()) << "select and road together";
    // Fly over the road and click its middle.
    auto* puzzleRoad = puzzle->GetSceneObject()->GetComponent<RoadDefiner>();
    // Halfway between the two ends, so the click hits the road whatever its length or origin.
    const engine::Vector3 middle =
        (puzzleRoad->BackTopPoint->Position() + puzzleRoad->ForwardTopPoint->Position()) * 0.5f;
    // The road may lie outside the starting view, and the click needs its screen point to be
    // visible.
    editor().Camera->GetTransform()->SetPosition({0, 30, middle.z});
    ClickAt(middle);
    driver->Step(1);
    ASSERT_TRUE(roads.PuzzleRoadTriggerArea->ActiveInHierarchy());
    // A copy, because the tap changes the list in the puzzle road itself.
    const std::vector<bool> before = puzzle->IsTriggeringDownList;
    ASSERT_TRUE(driver->TapOn(RectOf(roads.PuzzleRoadToggles[1].Get())));
    EXPECT_EQ(puzzle->IsTriggeringDownList[1], !before[1]);
    // A neighbouring tile is checked too: the tap must flip its own tile and leave this one as it
    // was.
    EXPECT_EQ(puzzle->IsTriggeringDownList[0], before[0]);
    // Deselecting hides them again.
    ASSERT_TRUE(driver->TapOn(RectOf(roads.RoadToggle.Get())));
    EXPECT_FALSE(roads.PuzzleRoadTriggerArea->ActiveInHierarchy());

    // The second token point: armed by its toggle, placed by one click, then the toggle is off again.
    ASSERT_TRUE(driver->TapOn(RectOf(editor().BattlePassRemotePointToggle.Get())));
    ASSERT_TRUE(editor().BattlePassRemotePointToggle->IsOn());
    ClickAt(middle + engine::Vector3{1.5f, 0, 0});
    driver->Step(1);
    ASSERT_EQ(Placed(75).size(), 1u);
    EXPECT_FALSE(editor().BattlePassRemotePointToggle->IsOn());
    // Snapping moves a point by at most half a cell, hence a tolerance just over 0.5.
    EXPECT_NEAR(Placed(75)[0]->GetTransform()->Position().x, 1.5f, 0.51f);

    // FINISH puts the finish on the end of the track, and again after the track grew (one finish).
    ASSERT_TRUE(driver->TapOn(RectOf(editor().FinishButton.Get())));
    ASSERT_EQ(Placed(editor().FinishPointPrefabID).size(), 1u);
    // Looks the finish up again at each call, because pressing FINISH may replace the object and
    // an earlier pointer would then be stale.
    auto finishAt = [&] { return Placed(editor().FinishPointPrefabID)[0]->GetTransform()->Position(); };
    EXPECT_NEAR((finishAt() - puzzleRoad->ForwardTopPoint->Position()).Magnitude(), 0, 1e-3);
    roads.AddPlatform(6, false);
    ASSERT_TRUE(driver->TapOn(RectOf(editor().FinishButton.Get())));
    // Still one finish after the second press: the old one is moved or replaced, not joined by
    // another.
    ASSERT_EQ(Placed(editor().FinishPointPrefabID).size(), 1u);
    EXPECT_NEAR((finishAt() - roads.LastRoad()->ForwardTopPoint->Position()).Magnitude(), 0, 1e-3);

    // The saved level keeps the cracks and the second token.
    const LevelScriptable level = editor().CaptureLevel();
    bool cracks = false, token = false;
    for (const auto& r : level.CapturedDatas) {
        // The record counts only if it carries puzzle data equal to the live road's list, which
        // includes the tile flipped above.
        if (r.PrefabID == 63 && r.PuzzleRoadData)
            cracks = r.PuzzleRoadData->IsTriggeringDownList == puzzle->IsTriggeringDownList;
        token = token || r.PrefabID == 75;
    }
    EXPECT_TRUE(cracks);
    EXPECT_TRUE(token);
}

// Boots the game once per screen and checks the panel's offset and scale, then closes it with a
// tap. The tap is there because a moved or shrunken panel must still receive input where its
// button is drawn.
TEST_F(DevToolsTest, TheCameraPanelSitsLowerAndSmallerOnATabletAndItsButtonsStillTakeTaps) {
    // One screen with the layout expected on it: an ordinary phone, a tablet of 3:4 and a very
    // tall phone, which has an offset of its own but keeps the full scale.
    struct Case {
        int width, height;
        float dpi;
        float y, scale;
    } cases[] = {{720, 1280, 320, 0, 1}, {1536, 2048, 264, -231, 0.75f}, {1080, 2340, 400, 70, 1}};
    // The screen facts belong to the process and not to a booted game, so they are saved here and
    // set back after the loop.
    const engine::PlatformFacts facts = engine::Platform::Facts();
    for (const Case& c : cases) {
        // Set before the boot, so the interface is laid out for this screen from the start.
        engine::Platform::SetScreen(c.width, c.height, c.dpi);
        Boot();
        DebugClickController::loginned = true;
        DevToolsCanvas::Instance->OpenCloseDebug(true);
        driver->Step(2);
        DebugForLastBuild* debug = engine::Object::FindObjectOfType<DebugForLastBuild>(true);
        ASSERT_NE(debug, nullptr);
        ASSERT_TRUE(driver->TapOn(RectOf(debug->_cameraPanelButton->GetComponent<engine::Button>())));
        driver->Step(2);
        ASSERT_TRUE(debug->cameraDebugPanel->ActiveInHierarchy()) << c.width;
        auto* panel =
            dynamic_cast<engine::RectTransform*>(debug->cameraDebugPanel->GetTransform()->GetChild(0));
        ASSERT_NE(panel, nullptr);
        EXPECT_FLOAT_EQ(panel->AnchoredPosition().y, c.y) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(panel->LocalScale().x, c.scale) << c.width << "x" << c.height;
        // EXIT, at its place in that layout, closes the panel.
        auto* exit = debug->cameraDebugPanel->GetComponent<DebugPanelController>()->exitButton.Get();
        ASSERT_TRUE(driver->TapOn(RectOf(exit)));
        driver->Step(1);
        EXPECT_FALSE(debug->cameraDebugPanel->ActiveSelf()) << c.width;
        // The next round boots again, so the old game is taken down first, the driver before its
        // engine.
        driver.reset();
        boot.reset();
    }
    engine::Platform::SetFacts(facts);
}

// Two buttons of the debug base in one game: the ragdoll button works as a switch, and the save
// button writes the placement of what the runner is wearing into the data folder.
TEST_F(DevToolsTest, TheRagdollButtonDropsTheRunnerAndStandsItUpAndTheSaverWritesTheWornPlacements) {
    Boot();
    DebugClickController::loginned = true;
    DevToolsCanvas::Instance->OpenCloseDebug(true);
    driver->Step(2);
    DebugForLastBuild* debug = engine::Object::FindObjectOfType<DebugForLastBuild>(true);
    ASSERT_NE(debug, nullptr);
    PlayerController* player = PlayerController::instance;
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(driver->TapOn(RectOf(debug->ragdollButton.Get())));
    ASSERT_NE(player->ragdollController, nullptr);
    EXPECT_TRUE(player->ragdollController->IsActive);
    // Leaves the body time to fall, so the second press stands up a runner that is really down.
    driver->Step(40);
    ASSERT_TRUE(driver->TapOn(RectOf(debug->ragdollButton.Get())));
    EXPECT_FALSE(player->ragdollController->IsActive);

    // Nothing worn: nothing written. With an accessory on, its placement as it sits now.
    const fs::path file = fs::path(data.Path()) / "CharacterData.json";
    ASSERT_TRUE(driver->TapOn(RectOf(debug->saveCharacterDataButton.Get())));
    // With nothing worn the press must not even leave an empty file behind.
    EXPECT_FALSE(fs::exists(file));
    ShopPrefManager::SetBuy("HotAccessory1");
    ShopPrefManager::SetActiveItem(ShopType::Accessory, "HotAccessory1");
    // Buying and activating change the stored choice; this call brings the visuals in line with
    // it, and the accessory object is there afterwards.
    player->Visuals()->UpdateAccessoryData();
    ASSERT_TRUE(player->Visuals()->activeAccessory);
    // Moved by hand after it was put on, so the saved numbers show whether the saver reads the
    // current placement.
    player->Visuals()->activeAccessory->GetTransform()->SetLocalPosition({0.1f, 0.2f, 0.3f});
    ASSERT_TRUE(driver->TapOn(RectOf(debug->saveCharacterDataButton.Get())));
    ASSERT_TRUE(fs::exists(file));
    std::ifstream in(file);
    // With exceptions switched off, broken JSON gives a discarded value, which the next line turns
    // into an ordinary test failure.
    const nlohmann::json saved = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(saved.is_discarded());
    EXPECT_NE(saved.dump().find("HotAccessory1"), std::string::npos) << saved.dump();
    // Searches for the first digits only, because a float of 0.3 may be written with further
    // digits, such as 0.30000001.
    EXPECT_NE(saved.dump().find("0.3"), std::string::npos) << saved.dump();
}
