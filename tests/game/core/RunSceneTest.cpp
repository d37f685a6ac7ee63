// The game scene's run objects as the scene file places them: the character with its parts linked,
// its hair dressed from the worn style, the run camera following it and the steering camera.

#include "BootFixture.h"

#include "game/character/CharacterChanger.h"
#include "game/character/ModelInfo.h"
#include "game/core/GameManager.h"
#include "game/core/ShopPrefManager.h"
#include "game/meta/ThemeManager.h"
#include "game/runner/level/LevelInitializer.h"
#include "game/runner/player/CameraMovement.h"
#include "game/runner/player/HairBaseController.h"
#include "game/runner/player/ObjectManager.h"
#include "game/runner/player/PlayerController.h"
#include "game/runner/player/PlayerCreater.h"
#include "game/runner/player/PlayerMovementController.h"
#include "game/runner/player/PlayerVisualController.h"
#include "game/story/IdleAreaController.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/haptics/Haptics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"

namespace coretest {
namespace {

using namespace StudioZorvik;

// Gives these tests their own suite name over BootedGame. Each test calls Boot() itself before it
// reads any instance.
class RunSceneTest : public BootedGame {};

TEST_F(RunSceneTest, TheCharacterStandsDressedAtTheLevelStartWithTheCameraBehindIt) {
    Boot();
    StepSeconds(0.5f);
    PlayerController* player = PlayerController::instance;
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetSceneObject()->Tag(), "Player");
    ASSERT_NE(player->ModelInfo, nullptr);
    ASSERT_NE(player->animator, nullptr);
    ASSERT_TRUE(player->animator->Controller());
    EXPECT_NE(player->PlayerVisualController, nullptr);
    EXPECT_NE(player->movementController, nullptr);
    ASSERT_TRUE(player->MagnetCollider);
    EXPECT_FALSE(player->MagnetCollider->ActiveSelf()) << "the magnet's catch area waits for its booster";
    ASSERT_NE(player->rb, nullptr);
    EXPECT_EQ(player->rb->Constraints(), engine::RigidbodyConstraints::FreezeRotation);

    // The worn hair style hangs from the head bone.
    HairBaseController* hair = player->GetHairBaseController();
    ASSERT_NE(hair, nullptr);
    ASSERT_TRUE(player->ModelInfo->hair);
    // The hair must be a child of the head transform itself, as only then does it move with the
    // head when the body is animated.
    EXPECT_EQ(player->ModelInfo->hair->GetTransform()->Parent(), player->ModelInfo->Head.Get());
    EXPECT_GE(hair->GetLongestHairStrand().longestHairCount(), 1);

    // Placed at the level's start point; the camera sits behind and above it.
    CameraMovement* camera = CameraMovement::instance();
    ASSERT_NE(camera, nullptr);
    ASSERT_EQ(camera->offsetModes.size(), 5u);
    // The camera follows the movement controller's transform, not the player's, so replacing that
    // controller means linking the camera again.
    EXPECT_EQ(camera->followObject.Get(), player->movementController->GetTransform());
    const engine::Vector3 at = player->GetTransform()->Position();
    const engine::Vector3 eye = camera->GetTransform()->Position();
    // The run goes toward positive z, so a smaller z is behind the character. The 5 and 3 are
    // minimum distances, not the exact offset, which leaves room to tune the camera.
    EXPECT_LT(eye.z, at.z - 5);
    EXPECT_GT(eye.y, at.y + 3);

    ObjectManager* registry = ObjectManager::instance();
    ASSERT_NE(registry, nullptr);
    ASSERT_TRUE(registry->OrthoCamera);
    EXPECT_TRUE(registry->OrthoCamera->Orthographic());
    EXPECT_FALSE(registry->OrthoCamera->Enabled()) << "the steering camera draws nothing";

    // The body is made of visible shapes.
    int shapes = 0;
    // Adds one for each filter that has a mesh; a filter without one draws nothing and must not
    // count as a part of the body.
    for (engine::MeshFilter* filter : player->GetComponentsInChildren<engine::MeshFilter>(true))
        shapes += filter->SharedMesh() != nullptr;
    EXPECT_GE(shapes, 5);
}

TEST_F(RunSceneTest, ReDressingChangesHairFirstAndTheBodyLast) {
    Boot();
    StepSeconds(0.5f);
    PlayerCreater* creater = PlayerCreater::instance();
    ASSERT_NE(creater, nullptr);
    ASSERT_NE(creater->CharacterChanger, nullptr);
    PlayerController* player = PlayerController::instance;
    SkinSystem::ModelInfo* model = player->ModelInfo;
    // Kept only to compare addresses. The object may be gone once the hair is rebuilt, so it must
    // not be dereferenced after that.
    engine::SceneObject* hairBefore = model->hair.Get();

    // Nothing to change, or a new-shop kind while the older shop is on: nothing happens.
    creater->UpdateCharacter({}, "", "", true);
    creater->UpdateCharacter({ShopType::HeadAccessory}, "", "", true);
    StepSeconds(0.1f);
    EXPECT_EQ(model->hair.Get(), hairBefore);

    // UpdateCharacter is told only which kinds changed; the skin to wear is taken from the active
    // item, so that has to be set first.
    ShopPrefManager::SetActiveItem(ShopType::Player, "Player31");
    creater->UpdateCharacter({ShopType::Player, ShopType::Hair}, "", "", true);
    // The body is dressed at once: Player31 wears the second dress.
    ASSERT_NE(creater->CharacterChanger->LastActivatedDress(), nullptr);
    EXPECT_EQ(creater->CharacterChanger->LastActivatedDress()->Name, "Player31");
    ASSERT_NE(model->GetTransform()->Find("Dress2"), nullptr);
    EXPECT_TRUE(model->GetTransform()->Find("Dress2")->GetSceneObject()->ActiveSelf());
    // The hair is rebuilt 0.02 s later, and the body is linked to the level again 0.2 s later.
    player->gameFinish = true;
    // The flag set above serves as a marker that Init clears. At 0.05 s the hair (0.02 s) has been
    // replaced, but the relinking, due at about 0.22 s, has not run. The next step brings the
    // total to 0.25 s, just past it. Changing either delay means changing these steps.
    StepSeconds(0.05f);
    EXPECT_NE(model->hair.Get(), hairBefore);
    EXPECT_TRUE(player->gameFinish) << "not yet re-initialised";
    StepSeconds(0.2f);
    EXPECT_FALSE(player->gameFinish) << "the hub's Init ran after the body change";
    // Init puts the character 0.3 below the level's start point, so the heights are compared with
    // that offset.
    EXPECT_NEAR(player->GetTransform()->Position().y,
                Felmora::LevelInitializer::instance()->PlayerPoint()->Position().y - 0.3f, 1e-3f);
}

TEST_F(RunSceneTest, TheStoryAreaGivesTheRunnerItsPlainLook) {
    Boot();
    StepSeconds(0.5f);
    ShopPrefManager::SetActiveItem(ShopType::HairStyle, "CurlyHair");
    ShopPrefManager::SetActiveItem(ShopType::Player, "Player31");
    PlayerCreater* creater = PlayerCreater::instance();
    creater->UpdateCharacter({ShopType::HairStyle, ShopType::Player}, "", "", true);
    StepSeconds(0.3f);
    PlayerController* player = PlayerController::instance;
    // Looks the hair up again on each call, because a re-dress replaces the object. Without hair
    // or holder it gives -1, a value the comparisons below do not expect, so a missing part fails
    // the test instead of crashing it.
    auto style = [&] {
        auto* holder =
            player->ModelInfo->hair ? player->ModelInfo->hair->GetComponent<HairTypeHolder>() : nullptr;
        return holder ? holder->hairStyle : static_cast<HairStyleType>(-1);
    };
    // Makes sure the curly hair is really on; otherwise the later change to the plain style would
    // prove nothing.
    ASSERT_EQ(style(), HairStyleType::Curly);

    IdleStory::IdleAreaController::OnIdleLevelEndStart.Invoke(player->movementController);
    EXPECT_EQ(creater->CharacterChanger->LastActivatedDress()->Name, "Player0") << "dressed at once";
    // At 0.3 s the half second has not passed and the old hair must still be there. The 0.4 s that
    // follow bring the total to 0.7 s, enough for the wait and the short rebuild after it.
    StepSeconds(0.3f);
    EXPECT_EQ(style(), HairStyleType::Curly) << "the hair changes half a second later";
    StepSeconds(0.4f);
    EXPECT_EQ(style(), HairStyleType::Straigth);
}

TEST_F(RunSceneTest, TheCharactersOwnLooksShowWhenTheirEventsFire) {
    Boot();
    PlayerController* player = PlayerController::instance;
    ASSERT_NE(player, nullptr);
    PlayerVisualController* visuals = player->PlayerVisualController;
    ASSERT_NE(visuals, nullptr);
    ASSERT_NE(visuals->_player31WingsObject, nullptr);
    ASSERT_NE(visuals->_player21HatObject, nullptr);
    ASSERT_NE(visuals->_saveYourHairShield, nullptr);
    ASSERT_NE(visuals->_reverseAreaQuestionMark, nullptr);
    ASSERT_EQ(visuals->_halloweenGhostFXs.size(), 2u);
    // A null object counts as hidden, so the checks for hidden things would pass on a missing one.
    // That is why the objects are asserted to exist above. ActiveInHierarchy also requires every
    // parent to be active.
    auto shown = [](engine::SceneObject* o) { return o != nullptr && o->ActiveInHierarchy(); };

    // Wings and hat come with the skins that wear them, through the re-dress a shop visit makes.
    const struct {
        const char* skin;
        bool wings, hat;
    } skins[] = {{"Player31", true, false}, {"Player21", false, true}, {"Player0", false, false}};
    // The skins run in this order so that each one has to remove what the previous one showed;
    // Player0 comes last and must leave neither wings nor hat.
    for (const auto& c : skins) {
        ShopPrefManager::SetActiveItem(ShopType::Player, c.skin);
        PlayerCreater::instance()->UpdateCharacter({ShopType::Player}, "", "", true);
        StepSeconds(0.5f);
        EXPECT_EQ(shown(visuals->_player31WingsObject), c.wings) << c.skin;
        EXPECT_EQ(shown(visuals->_player21HatObject), c.hat) << c.skin;
    }

    // The save-hair shield lasts its remote duration.
    EXPECT_FALSE(shown(visuals->_saveYourHairShield));
    PlayerController::OnPlayerSaveHairShieldActive.Invoke();
    // Two frames are enough for the shield to appear. The 2.2 s after that must outlast its
    // configured duration, so a longer default would need a longer step here.
    Step(2);
    EXPECT_TRUE(shown(visuals->_saveYourHairShield));
    StepSeconds(2.2f);
    EXPECT_FALSE(shown(visuals->_saveYourHairShield));

    // Every reverse-area contact flips the question mark over the head.
    PlayerController::OnPlayerTouchedReverseArea.Invoke(nullptr);
    // The state flips with each event instead of following a timer, so no step is needed between
    // the calls. The null argument means the handler must not depend on the object touched.
    EXPECT_TRUE(shown(visuals->_reverseAreaQuestionMark));
    PlayerController::OnPlayerTouchedReverseArea.Invoke(nullptr);
    EXPECT_FALSE(shown(visuals->_reverseAreaQuestionMark));

    // The ghosts float beside the character in the Halloween theme only.
    GameManager::instance()->GetThemeManager()->SetTheme(ThemeType::halloween_theme);
    StepSeconds(0.1f);
    for (engine::SceneObject* ghost : visuals->_halloweenGhostFXs)
        EXPECT_TRUE(shown(ghost));
    GameManager::instance()->GetThemeManager()->SetTheme(ThemeType::normal_theme);
    StepSeconds(0.1f);
    for (engine::SceneObject* ghost : visuals->_halloweenGhostFXs)
        EXPECT_FALSE(shown(ghost));
}

TEST_F(RunSceneTest, TheRegistryHoldsTheCamerasSpringSetsHighScoreLabelAndCutPattern) {
    Boot();
    ObjectManager* registry = ObjectManager::instance();
    ASSERT_NE(registry, nullptr);
    ASSERT_TRUE(registry->UICamera);
    EXPECT_NE(registry->UICamera.Get(), engine::Camera::Main());
    // The UI camera maps screen pixels onto the overlay the interface is drawn in.
    const engine::Vector3 at = registry->UICamera->ScreenToWorldPoint({120, 300, 0});
    // World and screen coordinates must agree to within half a pixel, which means one world unit
    // per pixel and a shared origin. A change to the camera's size or position shows up here.
    EXPECT_NEAR(at.x, 120, 0.5f);
    EXPECT_NEAR(at.y, 300, 0.5f);

    ASSERT_TRUE(registry->originalUsedAsset);
    ASSERT_TRUE(registry->railsUsedAsset);
    EXPECT_NE(registry->originalUsedAsset, registry->railsUsedAsset) << "the rails swing by their own set";
    // Two separate assets could still hold equal numbers, so the stiffness is compared as well.
    EXPECT_NE(registry->originalUsedAsset->stiffness, registry->railsUsedAsset->stiffness);

    ASSERT_TRUE(registry->highScoreCanvas);
    EXPECT_FALSE(registry->highScoreCanvas->ActiveSelf()) << "the label waits for a finish";
    ASSERT_TRUE(registry->HighScoreBG);

    auto& haptics = *engine::Engine::Current()->System<engine::HapticsSystem>();
    // Drops anything recorded since the start, so the single entry expected below can only come
    // from the call that follows.
    haptics.ClearRecord();
    ObjectManager::PlayCutHairHaptic();
    ASSERT_EQ(haptics.Played().size(), 1u);
    // The registry holds the pattern by name, so the one that was played is turned into its name
    // for the comparison.
    EXPECT_EQ(engine::HapticPatternName(haptics.Played().front().pattern),
              registry->cutHairHapticPattern.name);
}

} // namespace
} // namespace coretest
