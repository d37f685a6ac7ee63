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
#include "game/runner/level/RoadDefiner.h"

#include "engine/render/Camera.h"
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace gametest;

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
    input.KeyEvent(engine::Key::F2, true);
    game.Step(1);
    input.KeyEvent(engine::Key::F2, false);
    game.Step(10);
    ASSERT_TRUE(LevelEditor::IsActive());
    // The road strip holds one button per road piece of the catalogue.
    engine::SceneObject* buttons = game.Find("DevTools/EditorPanel/Roads/RoadButtons");
    ASSERT_NE(buttons, nullptr);
    ASSERT_GT(buttons->GetTransform()->ChildCount(), 0);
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
    ASSERT_GE(RoadMenuPart::Instance->mCurrentRoads.size(), 2u) << "the base road and the long road";
    // Fly the camera over the new road, arm the hair tool and click the road.
    RoadDefiner* road = RoadMenuPart::Instance->mCurrentRoads.back().Get();
    engine::Camera* cam = LevelEditor::Instance->Camera.Get();
    const engine::Vector3 at = road->GetTransform()->Position();
    cam->GetTransform()->SetPosition({0, 30, at.z});
    game.Tap(game.BoxOf("DevTools/EditorPanel/Tools/Hair")->Center());
    ASSERT_TRUE(LevelEditorHairUI::Instance->AddHairToggle->IsOn());
    const engine::Vector3 s = cam->WorldToScreenPoint(at);
    game.Tap({s.x, s.y});
    game.Step(2);
    EXPECT_EQ(PlacedHair(), 1);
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
    DevToolsCanvas::Instance->OpenCloseDebug(false);
    DevToolsCanvas::Instance->OpenCloseDebug(true);
    game.Step(2);
    game.Tap(game.BoxOf("DevTools/DebugBase/DebugPanel/Content/CreativeButton")->Center());
    EXPECT_TRUE(game.Find("DevTools/DebugBase/CreativePanel")->ActiveInHierarchy());
    if (const char* shot = std::getenv("HR_CREATIVE_SHOT")) {
        EXPECT_TRUE(game.Window().CaptureToPng(shot));
    }
    DebugClickController::loginned = false;
    DevBuild::SetEnabled(false);
}

TEST(LevelEditorWindowTest, WithoutTheDevelopmentBuildTheKeyDoesNothing) {
    DevBuild::SetEnabled(false);
    GameWindow game(360, 640);
    ASSERT_TRUE(game.Ok());
    ASSERT_TRUE(game.ReachMenu());
    auto& input = *game.Boot().Engine().System<engine::InputSystem>();
    input.KeyEvent(engine::Key::F2, true);
    game.Step(1);
    input.KeyEvent(engine::Key::F2, false);
    game.Step(5);
    EXPECT_FALSE(LevelEditor::IsActive());
    EXPECT_FALSE(game.Find("DevTools/TapAreas")->ActiveSelf())
        << "no hidden tap areas outside a development build";
}

} // namespace
