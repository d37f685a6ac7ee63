#include "BootFixture.h"

#include "game/core/GameManager.h"
#include "game/core/MaterialManager.h"
#include "game/core/ParticleManager.h"
#include "game/core/PrefabManager.h"
#include "game/core/SpriteManager.h"
#include "game/runner/level/LevelManager.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"

#include <cmath>

using namespace Felmora;
using coretest::BootedGame;

namespace {

TEST(SystemControlManagerTest, ScreenShapes) {
    struct Case {
        int w, h;
        float dpi;
        bool ipad, aboveIphone8;
    } cases[] = {
        {1080, 1920, 420, false, false},                                // 16:9 phone: ratio 1.777...
        {1080, 2340, 420, false, true},  {1536, 2048, 264, true, true}, // about 9.7 inches, 4:3
        {2160, 1080, 200, false, true}, // long side twice the short one: no tablet
        {1200, 2000, 400, false, true}, // 5.8 inches
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SystemControlManager::IsIpad(c.w, c.h, c.dpi), c.ipad) << c.w << "x" << c.h;
        EXPECT_EQ(SystemControlManager::AboveIphone8(c.w, c.h), c.aboveIphone8) << c.w << "x" << c.h;
    }
    EXPECT_NEAR(SystemControlManager::DeviceDiagonalSizeInInches(1536, 2048, 264), 9.70f, 0.01f);
}

TEST(SpriteManagerTest, ListsWrapAroundTheirIndex) {
    SpriteManager sprites;
    ASSERT_TRUE(sprites.FromJson(R"({"dynamicRewardSprites": ["a", "b", "c", "d", "e"],
                                     "giftBoxSprites": [{"giftBox": "g0"}, {"giftBox": "g1"}, {"giftBox": "g2"}],
                                     "progressSprites": [{"itemName": "Hair", "fillSprite": "fill"}]})",
                                 "test"));
    struct Case {
        int index;
        std::string reward, gift;
    } cases[] = {{0, "a", "g0"}, {7, "c", "g1"}, {-1, "e", "g2"}, {-8, "c", "g1"}};
    for (const Case& c : cases) {
        EXPECT_EQ(sprites.GetDynamicRewardSprite(c.index), c.reward) << c.index;
        EXPECT_EQ(sprites.GetGiftBoxSprites(c.index).giftBox, c.gift) << c.index;
    }
    EXPECT_EQ(sprites.GetProgressSprites(ProgressItem::Hair).fillSprite, "fill");
    EXPECT_EQ(sprites.GetProgressSprites(ProgressItem::None).itemName, ProgressItem::None);

    engine::Log::SetStderr(false);
    SpriteManager empty;
    engine::LogCapture log;
    EXPECT_EQ(empty.GetGiftBoxSprites(3).giftBox, "");
    EXPECT_EQ(empty.GetDynamicRewardSprite(3), "");
}

class AssetTablesTest : public BootedGame {
protected:
    StudioZorvik::GameManager* gm() { return StudioZorvik::GameManager::instance(); }
};

TEST_F(AssetTablesTest, MaterialLookupsByName) {
    Boot();
    MaterialManager* materials = gm()->MaterialManager();
    ASSERT_NE(materials, nullptr);
    ASSERT_NE(materials->GetNormalHairMaterial("Hair_Orange"), nullptr);
    EXPECT_EQ(materials->GetNormalHairInfo("Group2")->hairMaterial->Name(), "Hair_Yellow");
    EXPECT_EQ(materials->GetNormalHairMaterial("hair_orange"), nullptr); // exact names only
    EXPECT_EQ(materials->GetGameGradientHairMaterial("Gradient3")->characterHeadMat->Name(), "GradientHead3");
    EXPECT_EQ(materials->GetShowroomGradientHairMaterial("Gradient3"), nullptr);
    EXPECT_NE(materials->GetShowroomGradientHairMaterial("ShowroomGradient0"), nullptr);
    EXPECT_EQ(materials->GetRainBowHair("Rainbow1")->rainbowMaterials.size(), 6u);
    ASSERT_NE(materials->IceMat(), nullptr);
    EXPECT_EQ(materials->IceMat()->Name(), "Ice");
}

TEST_F(AssetTablesTest, TemplateLookups) {
    Boot();
    PrefabManager* prefabs = gm()->PrefabManager();
    for (const char* hair :
         {"StraightHair", "BraidHair", "WavyHair", "CurlyHair", "PonyTailHair", "RabbitHair"})
        EXPECT_NE(prefabs->GetHairTypePrefab(hair), nullptr) << hair;
    EXPECT_EQ(prefabs->GetHairTypePrefab("Bald"), nullptr);
    ASSERT_NE(prefabs->KeyPrefab(), nullptr);
    EXPECT_EQ(prefabs->GetInGameAccessory("HotAccessory1")->Name(), "HotAccessory1");
    EXPECT_EQ(prefabs->GetInGameAccessory("ShowroomWavyHair"), nullptr);
    EXPECT_EQ(prefabs->GetShowroomItem("ShowroomWavyHair")->Name(), "ShowroomWavyHair");
    EXPECT_EQ(prefabs->GetShowroomItem("HotAccessory1")->Name(), "HotAccessory1");
    EXPECT_EQ(prefabs->GetShowroomItem("Nothing"), nullptr);
}

TEST_F(AssetTablesTest, ParticlesComeFromTheLevelPoolAndGoAfterTheirTime) {
    Boot();
    ParticleManager* particles = gm()->ParticleManager();
    // Pooled effects wait, inactive, under the level builder's pool parent.
    engine::Transform* parent = gm()->QZLevelManager->PoolParent->GetTransform();
    auto activeEffects = [parent] {
        std::vector<engine::SceneObject*> out;
        for (int i = 0; i < parent->ChildCount(); ++i)
            if (parent->GetChild(i)->GetSceneObject()->ActiveSelf() &&
                parent->GetChild(i)->Name() == "HairCollectParticle(Clone)")
                out.push_back(parent->GetChild(i)->GetSceneObject());
        return out;
    };
    const std::size_t before = activeEffects().size();
    particles->GetParticle(ParticleType::HairCollectParticle, nullptr,
                           {engine::Color::Red(), engine::Color::Blue()}, "", true, 5, {1, 2, 3}, {2, 2, 2},
                           {}, 0.5f);
    ASSERT_EQ(activeEffects().size(), before + 1);
    engine::SceneObject* effect = activeEffects().back();
    EXPECT_EQ(effect->Name(), "HairCollectParticle(Clone)");
    EXPECT_TRUE(effect->ActiveSelf());
    EXPECT_EQ(effect->GetTransform()->Position(), engine::Vector3(1, 2, 3));
    EXPECT_EQ(effect->GetTransform()->LocalScale(), engine::Vector3(2, 2, 2));
    auto* system = effect->GetComponent<engine::ParticleSystem>();
    ASSERT_NE(system, nullptr);
    EXPECT_TRUE(system->IsPlaying());
    EXPECT_TRUE(system->Trails().colorOverLifetime.twoColors);
    EXPECT_EQ(system->GetRenderer()->SortingOrder(), 5);
    StepSeconds(0.55f);
    EXPECT_FALSE(effect->ActiveSelf());

    // A type the table does not name shows nothing.
    particles->particles = {"hairCollectParticle"};
    particles->GetParticle(ParticleType::HairCollectParticle, nullptr, {}, "", true, -1, {}, {}, {}, 1.0f);
    EXPECT_EQ(activeEffects().size(), before);
}

} // namespace
