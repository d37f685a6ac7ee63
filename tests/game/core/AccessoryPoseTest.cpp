// An accessory's own poses in the booted game: a lane accessory stands by its in-level pose and spins
// about its own axis; in a development build the S key takes the worn accessory's pose, as placed by
// hand, into its placement.

#include "BootFixture.h"

#include "game/character/Accessory.h"
#include "game/character/ModelInfo.h"
#include "game/core/ShopPrefManager.h"
#include "game/devtools/DevBuild.h"
#include "game/runner/level/LevelInitializer.h"
#include "game/runner/player/PlayerController.h"
#include "game/runner/player/PlayerCreater.h"
#include "game/runner/player/PlayerVisualController.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputDriver.h"

namespace coretest {
namespace {

using namespace StudioZorvik;

void ExpectNear(engine::Vector3 a, engine::Vector3 b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// The development switch is static, so it is turned off after each test to keep one case from
// changing the next.
class AccessoryPoseTest : public BootedGame {
protected:
    void TearDown() override { DevBuild::SetEnabled(false); }
};

TEST_F(AccessoryPoseTest, ALaneAccessoryStandsByItsInLevelPoseAndSpinsAboutItsOwnAxis) {
    // These two values make every level an item level whose item is an accessory, so
    // LastCreatedItem can be relied on below.
    Boot({{"item_on_lane_level", "1"}, {"item_on_lane_type", "Accessory"}});
    Felmora::LevelInitializer* initializer = Felmora::LevelInitializer::instance();
    ASSERT_NE(initializer, nullptr);
    engine::SceneObject* pickup = initializer->LastCreatedItem.Get();
    ASSERT_NE(pickup, nullptr) << "every level is an item level here";
    ASSERT_GT(pickup->GetTransform()->ChildCount(), 0);
    // The pose and the spin are applied to the pickup's first child, so the checks read that
    // child's local values and not the pickup's own.
    engine::Transform* look = pickup->GetTransform()->GetChild(0);
    auto* accessory = look->GetSceneObject()->GetComponent<SkinSystem::Accessory>();
    ASSERT_NE(accessory, nullptr) << look->GetSceneObject()->Name() << " carries its poses";
    ExpectNear(look->LocalScale(), accessory->InLevelTransform.Scale);
    EXPECT_GT(accessory->InLevelTransform.Scale.x, 1.5f) << "the lane shows it larger than worn";
    // Spinning about its own axis keeps that axis where the in-level rotation leans it, and turns the
    // rest of the look.
    const engine::Vector3 axis = accessory->InLevelLocalRotationAxis == SkinSystem::RotationAxis::Y
                                     ? engine::Vector3::Up()
                                     : engine::Vector3::Right();
    // A spin about the look's own axis leaves that axis unchanged, so only the in-level rotation
    // acts on it. Spinning about a parent axis instead would swing the leaned axis around, and the
    // check after the step would fail.
    const engine::Vector3 leaned = engine::Quaternion::Euler(accessory->InLevelTransform.Rotation) * axis;
    // Forward is at right angles to both Up and Right, so a spin about either one moves it.
    const engine::Vector3 before = look->LocalRotation() * engine::Vector3::Forward();
    StepSeconds(0.5f);
    ExpectNear(look->LocalRotation() * axis, leaned, 1e-2f);
    const engine::Vector3 after = look->LocalRotation() * engine::Vector3::Forward();
    // Turning a unit vector by an angle moves its tip by twice the sine of half that angle, so 0.3
    // asks for a turn of about 17 degrees.
    EXPECT_GT((after - before).Magnitude(), 0.3f) << "it spins";
}

// The name becomes the suffix of the test's name, and dev says whether the key is expected to
// work.
struct CaptureCase {
    const char* name;
    bool dev;
};

class PoseCaptureTest : public AccessoryPoseTest, public ::testing::WithParamInterface<CaptureCase> {};

TEST_P(PoseCaptureTest, TheSKeyTakesTheWornAccessorysPoseIntoItsPlacementOnlyInADevelopmentBuild) {
    // Set before booting, so start-up already runs as the build under test.
    DevBuild::SetEnabled(GetParam().dev);
    Boot();
    ShopPrefManager::SetActiveItem(ShopType::Accessory, "HotAccessory1");
    PlayerCreater::instance()->UpdateCharacter({ShopType::Accessory}, "", "", true);
    Step(2);
    PlayerController* player = PlayerController::instance;
    ASSERT_NE(player, nullptr);
    SkinSystem::ModelInfo* model = player->ModelInfo;
    ASSERT_NE(model, nullptr);
    engine::SceneObject* worn = player->Visuals()->activeAccessory.Get();
    ASSERT_NE(worn, nullptr) << "the accessory is worn";
    ASSERT_NE(model->lastCharacterData, nullptr);
    EXPECT_EQ(model->lastAccessoryName, "HotAccessory1");
    // A copy, not a pointer: the S key writes into the record itself, and the old pose is needed
    // afterwards for comparison.
    const CharacterData placed = *model->lastCharacterData;

    // The developer moves the worn accessory by hand, then presses S.
    const engine::Vector3 at = placed.objectLocalPos + engine::Vector3(0.1f, 0.2f, -0.05f);
    const engine::Vector3 scale(1.2f, 1.2f, 1.2f);
    worn->GetTransform()->SetLocalPosition(at);
    worn->GetTransform()->SetLocalScale(scale);
    engine::LogCapture log;
    engine::InputDriver keys(boot->Engine(), deltaTime);
    keys.PressKey(engine::Key::S);
    Step(2);

    const bool taken = GetParam().dev;
    // Without a development build the record must still hold the old pose, even though the worn
    // object was moved in the same way.
    ExpectNear(model->lastCharacterData->objectLocalPos, taken ? at : placed.objectLocalPos);
    ExpectNear(model->lastCharacterData->objectLocalScale, taken ? scale : placed.objectLocalScale);
    EXPECT_EQ(log.Contains(engine::LogChannel::Info, "HotAccessory1 data Updated"), taken);
    // The next dressing wears it where it was placed by hand.
    PlayerCreater::instance()->UpdateCharacter({ShopType::Accessory}, "", "", true);
    Step(2);
    // Fetched again because dressing may have replaced the worn object. In the release case the
    // hand-made move is gone and the old position is back.
    worn = player->Visuals()->activeAccessory.Get();
    ASSERT_NE(worn, nullptr);
    ExpectNear(worn->GetTransform()->LocalPosition(), taken ? at : placed.objectLocalPos);
}

INSTANTIATE_TEST_SUITE_P(Build, PoseCaptureTest,
                         ::testing::Values(CaptureCase{"Development", true}, CaptureCase{"Release", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace coretest
