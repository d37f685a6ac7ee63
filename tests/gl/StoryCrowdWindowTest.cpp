// The story town's crowd in the window: walkers stride along their routes and the bench sitter sits,
// looked at from close by (HR_CROWD_SHOT=prefix writes a few frames as prefix0.png, prefix1.png...).

#include "GameWindow.h"

#include "game/core/GameManager.h"
#include "game/core/PrefManager.h"
#include "game/story/IdleAreaCamera.h"
#include "game/story/IdleAreaController.h"
#include "game/story/IdleAreaCrowd.h"
#include "game/story/IdleAreaPanelController.h"
#include "game/ui/ZorvikButton.h"

#include "engine/core/Object.h"
#include "engine/render/Animator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using namespace gametest;
using namespace StudioZorvik;
using namespace StudioZorvik::IdleStory;

// Gets to the town through the menu as a player would, then samples the crowd's animators over a
// few moments. Each wait lets the previous step take effect before the next one reads the scene.
TEST(StoryCrowdWindowTest, TheCrowdWalksAndSitsInTheWindow) {
    GameWindow game(720, 1280, {{"idle_level_end_low_poly_characters_active", "true"}});
    ASSERT_TRUE(game.Ok());
    ASSERT_TRUE(game.ReachMenu());
    PrefManager::SetLevel(15);
    GameManager::instance()->ActiveStatus(GameStatus::MainPanel);
    game.Seconds(0.8f);
    auto* menu = engine::Object::FindObjectOfType<IdleAreaMenuView>(true);
    ASSERT_NE(menu, nullptr);
    game.Tap(BoxOf(menu->_openPanelButton->GetTransform())->Center());
    game.Seconds(5.5f);
    IdleAreaController* area = IdleAreaController::Instance();
    ASSERT_NE(area, nullptr);
    // Set before the wait below, so the area already runs with the wide radius when the animators
    // are sampled.
    area->_checkNPCRadius = 1000;
    game.Seconds(1.5f);
    // Stand the area camera by the bench on the main road, where the walkers pass.
    engine::Transform* camera = area->_idleLevelEndCamera->GetTransform();
    // Switched off first, so that this component does not move the transform away from the pose
    // set below.
    area->_idleLevelEndCamera->SetEnabled(false);
    IdleAreaLowPolyNPC* sitter = nullptr;
    for (IdleAreaLowPolyNPC* m : area->_idleAreaLowPolyNPCs)
        if (m->GetSceneObject()->Name() == "Sitter0") sitter = m;
    ASSERT_NE(sitter, nullptr);
    const engine::Vector3 at = sitter->GetTransform()->Position();
    // From this offset to the look-at point the view runs (-5.3, -3.0, 9.0): down and across the
    // bench.
    camera->SetPosition(at + engine::Vector3{6.5f, 3.2f, -6.5f});
    camera->LookAt(at + engine::Vector3{1.2f, 0.2f, 2.5f});
    const char* shot = std::getenv("HR_CROWD_SHOT");
    // Counts sightings, not walkers: one character in Walk at all four samples adds 4.
    int walking = 0;
    for (int frame = 0; frame < 4; ++frame) {
        game.Seconds(0.2f);
        for (IdleAreaLowPolyNPC* m : area->_idleAreaLowPolyNPCs)
            if (m->CanWalk() && m->_animator && m->_animator->GetCurrentAnimatorStateInfo(0).IsName("Walk"))
                ++walking;
        if (shot) {
            EXPECT_TRUE(game.Window().CaptureToPng(std::string(shot) + std::to_string(frame) + ".png"));
        }
    }
    EXPECT_GT(walking, 0) << "someone walks the town";
    // Read after the sampling loop, so the sitter must still be sitting 0.8 seconds after the
    // camera was placed.
    EXPECT_TRUE(sitter->_animator->GetCurrentAnimatorStateInfo(0).IsName("Sit"));
}

} // namespace
