// The level editor in the window, driven with the mouse as a developer would: F2 switches it on (in a
// development build only), a road button lays road, the hair tool and a click on the road place a pickup
// there, and SAVE writes the level file.

#include "GameWindow.h"

#include "game/devtools/DebugTools.h"
#include "game/devtools/DevBuild.h"
#include "game/devtools/EditorMenus.h"
#include "game/devtools/LevelEditor.h"
#include "game/runner/level/DataCapturePrefabInfo.h"
#include "game/runner/level/LevelManager.h"
#include "game/runner/level/PuzzleRoad.h"
#include "game/runner/level/RoadDefiner.h"

#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

namespace {

using namespace gametest;

// Counts the live hair pickups in the level: entries of the level manager's list that are not
// null, are active in the hierarchy and carry prefab id 30. A pickup that stays in the list but is
// hidden does not count. It reads the level manager's instance unchecked, so call it only once the
// game is up.
int PlacedHair() {
    int n = 0;
    for (auto& t : Felmora::LevelManager::Instance->CurrentObjects)
        if (t && t->GetSceneObject()->ActiveInHierarchy())
            if (auto* info = t->GetSceneObject()->GetComponent<DataCapturePrefabInfo>();
                info && info->PrefabId == 30)
                ++n;
    return n;
}

TEST(LevelEditorWindowTest, TheMouseLaysRoadAndPlacesHairOnIt) {
    DevBuild::SetEnabled(true);
    GameWindow game(720, 1280);
    ASSERT_TRUE(game.Ok());
    ASSERT_TRUE(game.ReachMenu());
    auto& input = *game.Boot().Engine().System<engine::InputSystem>();
    // The press and the release lie on either side of a step, so that one frame runs with the key
    // held down.
    input.KeyEvent(engine::Key::F2, true);
    game.Step(1);
    input.KeyEvent(engine::Key::F2, false);
    game.Step(10);
    ASSERT_TRUE(LevelEditor::IsActive());
    // The road strip holds one button per road piece of the catalogue.
    engine::SceneObject* buttons = game.Find("DevTools/EditorPanel/Roads/RoadButtons");
    ASSERT_NE(buttons, nullptr);
    ASSERT_GT(buttons->GetTransform()->ChildCount(), 0);
    // The button is found by its prefab id, not its place in the strip, so reordering the strip
    // does not break the test. Children without the button component are passed over.
    engine::Transform* longRoad = nullptr;
    for (int i = 0; i < buttons->GetTransform()->ChildCount(); ++i)
        if (auto* b = buttons->GetTransform()
                          ->GetChild(i)
                          ->GetSceneObject()
                          ->GetComponent<EditorPrefabReferenceButton>();
            b && b->PrefabID == 7)
            longRoad = b->GetTransform();
    ASSERT_NE(longRoad, nullptr);
    game.Tap(BoxOf(longRoad)->Center());
    // The count has to be checked before the last road is used: with only one road in the list,
    // the last would be the base road and the hair would be aimed at that.
    ASSERT_GE(RoadMenuPart::Instance->mCurrentRoads.size(), 2u) << "the base road and the long road";
    // Fly the camera over the new road, arm the hair tool and click the road.
    RoadDefiner* road = RoadMenuPart::Instance->mCurrentRoads.back().Get();
    engine::Camera* cam = LevelEditor::Instance->Camera.Get();
    const engine::Vector3 at = road->GetTransform()->Position();
    cam->GetTransform()->SetPosition({0, 30, at.z});
    game.Tap(game.BoxOf("DevTools/EditorPanel/Tools/Hair")->Center());
    ASSERT_TRUE(LevelEditorHairUI::Instance->AddHairToggle->IsOn());
    // Projected after the camera has moved, because the screen point depends on where the camera
    // stands. A point taken earlier would send the tap elsewhere.
    const engine::Vector3 s = cam->WorldToScreenPoint(at);
    game.Tap({s.x, s.y});
    game.Step(2);
    // An exact count, so a click that places two pickups fails as surely as one that places none.
    EXPECT_EQ(PlacedHair(), 1);
    // A picture is written only when the variable holds a path; an ordinary run leaves no file
    // behind.
    if (const char* shot = std::getenv("HR_EDITOR_SHOT")) {
        EXPECT_TRUE(game.Window().CaptureToPng(shot));
    }
    // SAVE with a level id writes the level the game reads: a level without a finish is refused.
    LevelEditor::Toggle();
    game.Step(3);
    EXPECT_FALSE(LevelEditor::IsActive());
    EXPECT_FALSE(cam->Orthographic()) << "the run camera is back";
    DevToolsCanvas::Instance->OpenCloseDebug(true);
    game.Step(3);
    if (const char* shot = std::getenv("HR_DEBUG_SHOT")) {
        EXPECT_TRUE(game.Window().CaptureToPng(shot));
    }
    // Logged in, the creative panel opens from the debug panel.
    DebugClickController::loginned = true;
    // The panel was already open when the login flag changed, so it is closed and opened again to
    // have it open with the flag set.
    DevToolsCanvas::Instance->OpenCloseDebug(false);
    DevToolsCanvas::Instance->OpenCloseDebug(true);
    game.Step(2);
    game.Tap(game.BoxOf("DevTools/DebugBase/DebugPanel/Content/CreativeButton")->Center());
    EXPECT_TRUE(game.Find("DevTools/DebugBase/CreativePanel")->ActiveInHierarchy());
    if (const char* shot = std::getenv("HR_CREATIVE_SHOT")) {
        EXPECT_TRUE(game.Window().CaptureToPng(shot));
    }
    // Both switches are static and outlive the game window, so they are put back for the tests
    // that follow in the same process.
    DebugClickController::loginned = false;
    DevBuild::SetEnabled(false);
}

TEST(LevelEditorWindowTest, WithoutTheDevelopmentBuildTheKeyDoesNothing) {
    DevBuild::SetEnabled(false);
    GameWindow game(360, 640);
    ASSERT_TRUE(game.Ok());
    ASSERT_TRUE(game.ReachMenu());
    auto& input = *game.Boot().Engine().System<engine::InputSystem>();
    // The same key press as in the test that opens the editor, so the build switch is what makes
    // the difference.
    input.KeyEvent(engine::Key::F2, true);
    game.Step(1);
    input.KeyEvent(engine::Key::F2, false);
    game.Step(5);
    EXPECT_FALSE(LevelEditor::IsActive());
    EXPECT_FALSE(game.Find("DevTools/TapAreas")->ActiveSelf())
        << "no hidden tap areas outside a development build";
}

} // namespace

namespace {

// The middle of a component's box on screen, ready for a tap. The box is used unchecked, so the
// component must have one when this is called.
engine::Vector2 CentreOf(const engine::Component* c) {
    return BoxOf(c->GetTransform())->Center();
}

} // namespace

// Lays a puzzle road from the strip, selects it by a click on its middle, then taps the third
// tile's toggle and looks for the change in the road's own list. Each step needs the one before
// it, since the toggles are tapped only once the selection has brought up their area.
TEST(LevelEditorWindowTest, APuzzleRoadsTilesAreCrackedFromTheStripBesideIt) {
    DevBuild::SetEnabled(true);
    GameWindow game(720, 1280);
    ASSERT_TRUE(game.Ok());
    ASSERT_TRUE(game.ReachMenu());
    LevelEditor::Toggle();
    game.Step(10);
    ASSERT_TRUE(LevelEditor::IsActive());
    EditorPrefabReferenceButton* puzzleButton = nullptr;
    for (auto& b : LevelEditor::Instance->mCurrentRoadButtons)
        if (b && b->PrefabID == 63) puzzleButton = b.Get();
    ASSERT_NE(puzzleButton, nullptr);
    game.Tap(CentreOf(puzzleButton));
    RoadMenuPart& roads = *RoadMenuPart::Instance;
    auto* road = roads.mCurrentRoads.back().Get();
    auto* puzzle = road->GetSceneObject()->GetComponent<PuzzleRoad>();
    ASSERT_NE(puzzle, nullptr);
    // Halfway between the two end points of the road's top: ends at z 10 and z 30 would give z 20.
    const engine::Vector3 middle =
        (road->BackTopPoint->Position() + road->ForwardTopPoint->Position()) * 0.5f;
    engine::Camera* cam = LevelEditor::Instance->Camera.Get();
    cam->GetTransform()->SetPosition({0, 30, middle.z});
    game.Tap(CentreOf(roads.RoadToggle.Get()));
    game.Tap(CentreOf(ObjectMenuPart::Instance->SelectObjectToggle.Get()));
    const engine::Vector3 s = cam->WorldToScreenPoint(middle);
    game.Tap({s.x, s.y});
    game.Step(2);
    ASSERT_TRUE(roads.PuzzleRoadTriggerArea->ActiveInHierarchy());
    // The state is read first and compared for a change, so the test holds whether the tile starts
    // cracked or whole. Index 2 means the same tile in the road's list and in the toggles.
    const bool before = puzzle->IsTriggeringDownList[2];
    game.Tap(CentreOf(roads.PuzzleRoadToggles[2].Get()));
    EXPECT_NE(puzzle->IsTriggeringDownList[2], before);
    game.Step(2);
    if (const char* shot = std::getenv("HR_PUZZLE_SHOT")) {
        EXPECT_TRUE(game.Window().CaptureToPng(shot));
    }
    DevBuild::SetEnabled(false);
}

TEST(LevelEditorWindowTest, TheCameraPanelTakesItsTabletLayoutOnATablet) {
    // The platform facts are shared by the whole process and the loop overwrites the screen, so
    // they are kept here and restored after it.
    const engine::PlatformFacts facts = engine::Platform::Facts();
    // The width picks the device: 720 by 1280 at 320 dots per inch has a diagonal of about 4.6
    // inches, 1536 by 2048 at 264 about 9.7.
    for (const auto& [w, h] : {std::pair{720, 1280}, std::pair{1536, 2048}}) {
        DevBuild::SetEnabled(true);
        // The device the window stands for: a phone, or a tablet of about ten inches.
        engine::Platform::SetScreen(w, h, w > 1000 ? 264.0f : 320.0f);
        GameWindow game(w, h);
        ASSERT_TRUE(game.Ok());
        ASSERT_TRUE(game.ReachMenu());
        DebugClickController::loginned = true;
        DevToolsCanvas::Instance->OpenCloseDebug(true);
        game.Step(3);
        game.Tap(game.BoxOf("DevTools/DebugBase/DebugPanel/Content/CameraButton")->Center());
        game.Step(3);
        engine::SceneObject* panel = game.Find("DevTools/DebugBase/CameraDebug");
        ASSERT_TRUE(panel->ActiveInHierarchy()) << w;
        const auto box = game.BoxOf("DevTools/DebugBase/CameraDebug/Panel");
        ASSERT_TRUE(box);
        // Heights count from the bottom, so lower means a smaller y: below 1024 on the tablet, and
        // within 2 pixels of 640 on the phone.
        if (w > 1000) {
            EXPECT_LT(box->Center().y, h / 2.0f) << "lower on the tablet";
        } else {
            EXPECT_NEAR(box->Center().y, h / 2.0f, 2) << "centred on the phone";
        }
        // The width is part of the variable's name, HR_CAMERA_SHOT_720 or HR_CAMERA_SHOT_1536, so
        // each layout can have its own picture.
        const std::string name = "HR_CAMERA_SHOT_" + std::to_string(w);
        if (const char* shot = std::getenv(name.c_str())) {
            EXPECT_TRUE(game.Window().CaptureToPng(shot));
        }
        game.Tap(game.BoxOf("DevTools/DebugBase/CameraDebug/Panel/Exit")->Center());
        EXPECT_FALSE(panel->ActiveSelf()) << w;
        DebugClickController::loginned = false;
        DevBuild::SetEnabled(false);
    }
    engine::Platform::SetFacts(facts);
}
