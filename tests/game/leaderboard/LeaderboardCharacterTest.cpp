// The player's own character beside the mini leaderboard, on the booted game: dressed as the player is
// through the shop's preview steps, hidden while the shop or the popup list is up and dressed again
// when shown, with its stage up only while the character's picture is.

#include "game/character/CharacterChanger.h"
#include "game/character/ModelInfo.h"
#include "game/character/ShowroomCharacter.h"
#include "game/core/GameManager.h"
#include "game/core/MaterialManager.h"
#include "game/core/ShopPrefManager.h"
#include "game/leaderboard/LeaderboardCharacterUpdater.h"
#include "game/scene/Boot.h"
#include "game/ui/UIManager.h"

#include "engine/core/Engine.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/sdk/Sdk.h"

#include <gtest/gtest.h>

#include <memory>

using namespace StudioZorvik;

namespace {

class LeaderboardCharacterTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderr(false);
        BootOptions options;
        options.persistPreferences = false;
        options.frames = 300;
        boot = std::make_unique<GameBoot>(options);
        ASSERT_TRUE(boot->Start());
        ASSERT_TRUE(boot->Run().reachedMainPanel);
        character = engine::Object::FindObjectOfType<LeaderboardCharacterUpdater>(true);
        ASSERT_NE(character, nullptr) << "the win screen's mini leaderboard carries the character";
        picture = character->GetSceneObject();
        home = picture->GetTransform()->Parent();
    }
    void TearDown() override { engine::Log::SetStderr(true); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            boot->Step();
    }
    /// The picture on screen (as when the win screen shows), or off it again.
    void Shown(bool on) {
        picture->GetTransform()->SetParent(on ? UIManager::Instance()->GetTransform() : home, false);
        Step(3);
    }
    ShowroomCharacter* Preview() { return character->ShowroomCharacter; }
    SkinSystem::ModelInfo* Model() { return Preview()->Model(); }
    std::vector<engine::Renderer*> Strands() {
        return Preview()->Hair()->GetComponentsInChildren<engine::Renderer>(false);
    }
    const Felmora::MaterialManager& Materials() { return *GameManager::instance()->MaterialManager(); }

    std::unique_ptr<GameBoot> boot;
    LeaderboardCharacterUpdater* character = nullptr;
    engine::SceneObject* picture = nullptr;
    engine::Transform* home = nullptr;
};

TEST_F(LeaderboardCharacterTest, ItWearsWhatThePlayerWears) {
    ShopPrefManager::SetActiveItem(ShopType::Player, "Player5");
    ShopPrefManager::SetActiveItem(ShopType::HairStyle, "CurlyHair");
    ShopPrefManager::SetActiveItem(ShopType::Hair, "TrendyHair0");
    Shown(true);
    ASSERT_NE(Preview(), nullptr);
    ASSERT_NE(character->Stage(), nullptr);
    EXPECT_TRUE(character->Stage()->ActiveInHierarchy()) << "the stage is up with the picture";
    ASSERT_NE(Preview()->CharacterChanger->LastActivatedDress(), nullptr);
    EXPECT_EQ(Preview()->CharacterChanger->LastActivatedDress()->Name, "Player5");
    EXPECT_TRUE(Model()->GetSceneObject()->ActiveInHierarchy());
    ASSERT_NE(Preview()->Hair(), nullptr);
    EXPECT_NE(Preview()->Hair()->Name().find("Curly"), std::string::npos) << Preview()->Hair()->Name();
    const auto* gradient = Materials().GetShowroomGradientHairMaterial("TrendyHair0");
    ASSERT_NE(gradient, nullptr);
    ASSERT_FALSE(Strands().empty());
    for (engine::Renderer* strand : Strands())
        EXPECT_EQ(strand->SharedMaterial(), gradient->hairMat);
    ASSERT_NE(std::dynamic_pointer_cast<GradientSpray>(character->lastSprayBase), nullptr);
    // Everything the stage's camera is to draw is on its layer.
    const int ui = engine::LayerMask::NameToLayer("UI");
    for (engine::Renderer* r : Preview()->GetComponentsInChildren<engine::Renderer>(false))
        EXPECT_EQ(r->GetSceneObject()->Layer(), ui) << r->GetSceneObject()->Name();
    auto* camera = character->Stage()->GetComponentInChildren<engine::Camera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->TargetTexture(), "LeaderboardCharacter");
    EXPECT_EQ(camera->CullingMask(), 1 << ui);

    // A rainbow cycles its materials over the strands; no colour leaves the last kind as it was.
    ShopPrefManager::SetActiveItem(ShopType::Hair, "Rainbow_GreenToBlue");
    character->SetCharacter();
    const auto* rainbow = Materials().GetRainBowHair("Rainbow_GreenToBlue");
    ASSERT_NE(rainbow, nullptr);
    const std::vector<engine::Renderer*> strands = Strands();
    for (std::size_t i = 0; i < strands.size(); ++i)
        EXPECT_EQ(strands[i]->SharedMaterials(),
                  std::vector<Felmora::MaterialPtr>{
                      rainbow->rainbowMaterials[i % rainbow->rainbowMaterials.size()]})
            << "strand " << i;
    const std::shared_ptr<SprayBase> rainbowKind = character->lastSprayBase;
    ASSERT_NE(std::dynamic_pointer_cast<RainBowSpray>(rainbowKind), nullptr);
    ShopPrefManager::SetActiveItem(ShopType::Hair, "NULL_GRADIENT");
    character->SetCharacter();
    EXPECT_EQ(character->lastSprayBase, rainbowKind);

    Shown(false);
    EXPECT_FALSE(character->Stage()->ActiveInHierarchy())
        << "no camera draws while the picture is off screen";
}

TEST_F(LeaderboardCharacterTest, TheShopAndThePopupListHideItAndShowingDressesItAgain) {
    ShopPrefManager::SetActiveItem(ShopType::Player, "Player0");
    Shown(true);
    engine::SceneObject* platform = character->_platform;
    ASSERT_NE(platform, nullptr);
    UIManager* ui = UIManager::Instance();

    ui->OnShopOpened.Invoke();
    EXPECT_FALSE(Model()->GetSceneObject()->ActiveSelf());
    EXPECT_FALSE(platform->ActiveSelf());
    ShopPrefManager::SetActiveItem(ShopType::Player, "Player7"); // bought in the shop
    ui->OnShopClosed.Invoke();
    EXPECT_EQ(Preview()->CharacterChanger->LastActivatedDress()->Name, "Player7");
    EXPECT_TRUE(Model()->GetSceneObject()->ActiveInHierarchy());
    EXPECT_TRUE(platform->ActiveSelf());

    LeaderboardCharacterUpdater::OnHideCharacter.Invoke();
    EXPECT_FALSE(platform->ActiveSelf());
    LeaderboardCharacterUpdater::OnShowCharacter.Invoke();
    EXPECT_TRUE(platform->ActiveSelf());

    // Off screen it hears none of it.
    Shown(false);
    ui->OnShopOpened.Invoke();
    LeaderboardCharacterUpdater::OnHideCharacter.Invoke();
    EXPECT_TRUE(platform->ActiveSelf());
}

TEST_F(LeaderboardCharacterTest, AccessoriesGoOnTheirBonesAndAHeadOneHidesTheSkinsHat) {
    ShopPrefManager::SetActiveItem(ShopType::Accessory, "Bag2");
    Shown(true);
    ASSERT_NE(character->ActiveAccessory(), nullptr) << "the legacy shop's accessory";
    EXPECT_EQ(character->ActiveAccessory()->GetTransform()->Parent(), Model()->Hand.Get());

    // The new shop: a hand and a head accessory; a skin's own hat gives way to the head one. "Bag2"
    // stands in the legacy list too: its slot is taken by the kind it is worn as.
    engine::SdkSystem::Find()->Publisher().RemoteConfig().Set("new_shop_active", "true");
    engine::SceneObject* hat = engine::SceneObject::Create("Hat");
    hat->GetTransform()->SetParent(Model()->Head.Get(), false);
    Model()->player21HatObject = hat;
    ShopPrefManager::SetActiveItem(ShopType::HandAccessory, "Bag2");
    ShopPrefManager::SetActiveItem(ShopType::HeadAccessory, "TrendyAccessory4");
    character->SetCharacter();
    ASSERT_NE(character->ActiveHandAccessory(), nullptr);
    EXPECT_EQ(character->ActiveHandAccessory()->GetTransform()->Parent(), Model()->Hand.Get());
    ASSERT_NE(character->ActiveHeadAccessory(), nullptr);
    EXPECT_EQ(character->ActiveHeadAccessory()->GetTransform()->Parent(), Model()->Head.Get());
    EXPECT_FALSE(hat->ActiveSelf());
    // Taking the head accessory off removes its look, and the hand one shows the hat again.
    ShopPrefManager::SetActiveItem(ShopType::HeadAccessory, "HotHeadAccessory0");
    character->SetCharacter();
    EXPECT_EQ(character->ActiveHeadAccessory(), nullptr);
    EXPECT_NE(character->ActiveHandAccessory(), nullptr);
    EXPECT_TRUE(hat->ActiveSelf());
}

} // namespace
