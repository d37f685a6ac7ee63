// The preview steps on the shop's preview character: hair styles swapped under the head, strands and
// cap coloured by gradient, plain and rainbow colours, and the layer of the whole preview.

#include "ShopFixture.h"

#include "game/character/CharacterChanger.h"
#include "game/character/HairInfo.h"
#include "game/character/ModelInfo.h"
#include "game/core/GameManager.h"
#include "game/core/MaterialManager.h"
#include "game/runner/player/HairBaseController.h"
#include "game/shop/OfferCharacterUpdater.h"

#include "engine/core/LayerMask.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

#include <cmath>

using namespace StudioZorvik;

namespace {

// Checks which materials, hair object, model and layer the shop's preview character ends up with
// after each preview step. The fixture boots the game and opens the shop first; the tests then
// drive the character directly, through the stage or through an offer viewer, and read the outcome
// back from its renderers and transforms. The helpers turn renderers into material names, with an
// empty string where there is no material, so a missing one fails a comparison instead of being
// dereferenced. One character is used throughout a test, so each step starts from the look the
// step before it left.
std::vector<std::string> StrandMaterials(ShowroomCharacter* preview) {
    std::vector<std::string> out;
    // The order of the renderers is the strand order, which the rainbow checks rely on: entry 3 of
    // the result is strand 3.
    for (engine::Renderer* r : preview->Hair()->GetComponentsInChildren<engine::Renderer>(false))
        out.push_back(r->SharedMaterial() ? r->SharedMaterial()->Name() : "");
    return out;
}

// Goes through the model's active hair info on each call, because a change of style or model can
// make another cap the active one. No active cap, no renderer and no material all give an empty
// string.
std::string CapMaterial(ShowroomCharacter* preview) {
    SkinSystem::HairInfo* cap = preview->Model()->ActiveHairInfo.Get();
    if (cap == nullptr) return "";
    auto* r = cap->GetSceneObject()->GetComponent<engine::Renderer>();
    return r && r->SharedMaterial() ? r->SharedMaterial()->Name() : "";
}

class PreviewTest : public shoptest::ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        // The controller is reached through the UI manager of the booted game, so the boot has to
        // come before any use of the shop or the preview.
        Boot();
        OpenShop(); // the stage is out while the shop is open
        p = preview();
        // A fatal failure in SetUp keeps the test body from running, so the tests use p without
        // checking it again.
        ASSERT_NE(p, nullptr);
    }
    // Borrowed from the running game, never deleted here.
    ShowroomCharacter* p = nullptr;
};

// HasGradient is static and works on the name alone, so this test needs no booted game.
TEST(HasGradientTest, GradientNamesAreTheSubTabEventAndSponsorWords) {
    struct Case {
        const char* name;
        bool gradient;
    };
    // The last two rows are the near misses: SummerHair1 is built like the gradient names but its
    // word is not one of them, and hothair0 differs from HotHair0 by case alone, so the match is
    // case-sensitive.
    for (const Case& c :
         {Case{"OmbrelHair1", true}, Case{"ChristmasHair1", true}, Case{"HotHair0", true},
          Case{"TrendyHair3", true}, Case{"ExclusiveHair_Halloween2", true}, Case{"SpringBreakHair1", true},
          Case{"ValentinesHair1", true}, Case{"Rainbow_Rainbow", false}, Case{"SummerHair1", false},
          Case{"hothair0", false}})
        EXPECT_EQ(ShowroomCharacter::HasGradient(c.name), c.gradient) << c.name;
}

TEST_F(PreviewTest, ColoursStrandsAndCapByGradientAndRainbow) {
    // The style is fixed first because the number of strands belongs to the hair object; the list
    // of five names below holds for this style.
    ASSERT_TRUE(p->SetHairType("StraightHair"));
    // A gradient is one material shared by all strands, and the cap takes the same name with _Head
    // added.
    p->SetHair("HotHair2");
    for (const std::string& m : StrandMaterials(p))
        EXPECT_EQ(m, "HotHair2");
    EXPECT_EQ(CapMaterial(p), "HotHair2_Head");

    p->SetHair("Rainbow_Rainbow"); // three strand colours over five strands
    // Strand i takes colour i % 3, so strands 3 and 4 wrap round to colours 0 and 1.
    EXPECT_EQ(StrandMaterials(p),
              (std::vector<std::string>{"Rainbow_Rainbow_0", "Rainbow_Rainbow_1", "Rainbow_Rainbow_2",
                                        "Rainbow_Rainbow_0", "Rainbow_Rainbow_1"}));
    EXPECT_EQ(CapMaterial(p), "Rainbow_Rainbow_Head");
    // A name of no gradient word is tried as a plain colour, then as a rainbow.
    p->SetHair("SummerHair1");
    // The _0 ending shows that the rainbow lookup supplied the colour; a plain colour would carry
    // no number.
    EXPECT_EQ(StrandMaterials(p).front(), "SummerHair1_0");
    // Found as a plain colour, so the rainbow lookup is not needed and the strand has the bare
    // name.
    p->SetHair("Hair_Blue");
    EXPECT_EQ(StrandMaterials(p).front(), "Hair_Blue");
}

TEST_F(PreviewTest, HairStyleSwapReplacesTheObjectAndPicksTheCap) {
    // Kept only to compare addresses after the swap; it must not be dereferenced once the style
    // has changed.
    engine::SceneObject* before = p->Hair();
    ASSERT_TRUE(p->SetHairType("CurlyHair"));
    // Lets a frame pass, so the checks see the state after the swap has settled.
    Step();
    EXPECT_NE(p->Hair(), before);
    ASSERT_NE(p->Hair()->GetComponent<HairTypeHolder>(), nullptr);
    EXPECT_EQ(p->Hair()->GetComponent<HairTypeHolder>()->hairStyle, HairStyleType::Curly);
    // The new object has to hang under the head of the current model, or it would not follow that
    // head.
    EXPECT_EQ(p->Hair()->GetTransform()->Parent(), p->Model()->Head.Get());
    EXPECT_EQ(p->Model()->ActiveHairInfo->ID, 1);
    // The layer belongs to each object, so hair made by a swap needs the preview's UI layer set on
    // it as well.
    EXPECT_EQ(p->Hair()->Layer(), engine::LayerMask::NameToLayer("UI"));
    engine::SceneObject* curly = p->Hair();
    // The failed call must report false and also leave the worn hair in place, which the pointer
    // taken just before proves.
    EXPECT_FALSE(p->SetHairType("NoSuchStyle"));
    EXPECT_EQ(p->Hair(), curly) << "a style without a template changes nothing";
}

TEST_F(PreviewTest, SetCharacterDressesEveryModelByName) {
    struct Case {
        const char* name;
        SkinSystem::ModelType model;
    };
    // The rows run in order on one character. The last goes from the mummy back to the female
    // model, so a model that was left earlier must become active again.
    for (const Case& c :
         {Case{"Player0", SkinSystem::ModelType::Female}, Case{"Player5", SkinSystem::ModelType::Male},
          Case{"Player30", SkinSystem::ModelType::Mummy}, Case{"Player1", SkinSystem::ModelType::Female}}) {
        p->SetCharacter(c.name, "StraightHair", "HotHair0", "", "UI");
        EXPECT_EQ(p->CharacterChanger->ActiveModelType, c.model) << c.name;
        EXPECT_TRUE(p->Model()->GetSceneObject()->ActiveSelf());
        EXPECT_EQ(p->GetSceneObject()->Layer(), engine::LayerMask::NameToLayer("UI"));
    }
}

TEST_F(PreviewTest, TheStageShowsTheWornAccessoryOnItsBone) {
    ShopPrefManager::SetBuy("Bag2");
    // The worn item is stored before the stage is told, and both get the same id, here and in the
    // second half of the test.
    ShopPrefManager::SetActiveItem(ShopType::Accessory, "Bag2");
    stage()->UpdateAccessoryData("Bag2");
    ASSERT_TRUE(stage()->activeAccessory);
    EXPECT_EQ(stage()->activeAccessory->GetTransform()->Parent(), p->Model()->Hand.Get());
    // HotAccessory0 is an accessory id like any other to the store, but it puts nothing on the
    // character, and the bag shown before has to go.
    ShopPrefManager::SetActiveItem(ShopType::Accessory, "HotAccessory0");
    stage()->UpdateAccessoryData("HotAccessory0");
    EXPECT_FALSE(stage()->activeAccessory) << "no accessory worn";
    // 7 is outside the known bone kinds; the lookup answers null instead of some default bone.
    EXPECT_EQ(p->Model()->GetParent(static_cast<AccessoryParentType>(7)), nullptr);
}

TEST_F(PreviewTest, ShopObjectsSpinAboutTheirAxisUntilDisabled) {
    engine::SceneObject* item = engine::SceneObject::Create("LaneItem");
    auto* spin = item->AddComponent<ShopObject>();
    spin->time = 2;
    spin->axis = RotationAxis::Y;
    // Half a second is 30 frames of 3 degrees each, as a turn takes 2 s: 360 * 0.5 / 2 = 90. The
    // tolerance of 8 degrees allows for a start or end that is a frame or two off.
    StepSeconds(0.5f);
    const float quarter = item->GetTransform()->LocalEulerAngles().y;
    EXPECT_NEAR(quarter, 90.0f, 8.0f) << "a quarter turn in a quarter of its time";
    EXPECT_NEAR(item->GetTransform()->LocalEulerAngles().x, 0.0f, 0.5f);
    // Switched off and on again within one frame: enabling the object does not start the spin
    // anew.
    item->SetActive(false);
    item->SetActive(true);
    const float stopped = item->GetTransform()->LocalEulerAngles().y;
    StepSeconds(0.5f);
    // A spin still running would have added about another 90 degrees by now.
    EXPECT_NEAR(item->GetTransform()->LocalEulerAngles().y, stopped, 0.5f) << "disabling ended the spin";
}

TEST_F(PreviewTest, AnOfferPreviewWearsThePlayersLookThenShowsTheOfferedItem) {
    ShopPrefManager::SetBuy("Player5");
    ShopPrefManager::SetActiveItem(ShopType::Player, "Player5");
    ShopPrefManager::SetBuy("HotHair1");
    ShopPrefManager::SetActiveItem(ShopType::Hair, "HotHair1");
    engine::SceneObject* figure = engine::SceneObject::Create("Figure");
    engine::SceneObject* popup = engine::SceneObject::Create("OfferContent");
    // The popup stays inactive while its components are added and wired up, so that its activation
    // below finds the character, the figure and the offered item already set.
    popup->SetActive(false);
    auto* viewer = popup->AddComponent<OfferItemViewer>();
    viewer->ShowroomCharacterRef = p;
    viewer->players = {figure->GetTransform()};
    auto* updater = popup->AddComponent<OfferCharacterUpdater>();
    updater->ShowroomCharacter = p;
    const ShopItemData* offered = controller().GetShopItemData("Rainbow_GreenToBlue");
    ASSERT_NE(offered, nullptr);
    updater->OpenedItemData = offered;
    popup->SetActive(true);
    // Read before any frame is stepped: the player's look is put on during the activation itself.
    EXPECT_EQ(p->CharacterChanger->LastActivatedDress()->Name, "Player5") << "the player's own skin first";
    EXPECT_EQ(StrandMaterials(p).front(), "HotHair1");
    // Nine frames, enough for the updater to go on from the player's look to the offered item.
    StepSeconds(0.15f);
    // A colour is shown on the default skin, from behind.
    EXPECT_EQ(p->CharacterChanger->LastActivatedDress()->Name, "Player0");
    EXPECT_EQ(StrandMaterials(p).front(), "Rainbow_GreenToBlue_0");
    EXPECT_NEAR(figure->GetTransform()->LocalEulerAngles().y, 180.0f, 0.5f);
    viewer->ViewItem("Bag3", ShopType::Accessory, true);
    ASSERT_NE(viewer->LastItem(), nullptr);
    EXPECT_EQ(viewer->LastItem()->GetTransform()->Parent(), p->Model()->Hand.Get());
    // 9 is no known shop type. The bag from the call before is still up, so this shows that the
    // cleanup happens even when nothing replaces it.
    viewer->ViewItem("Bag3", static_cast<ShopType>(9), true);
    // The removal is checked a frame later, when the old item is gone.
    Step();
    EXPECT_EQ(viewer->LastItem(), nullptr) << "an unknown kind only removes the last item";
}

} // namespace

namespace {

TEST_F(PreviewTest,
       AnOfferViewerSpinsAccessoriesAndStylesColoursTwoSlotRainbowsAndFallsBackToTheDefaultLook) {
    engine::SceneObject* popup = engine::SceneObject::Create("OfferContent");
    auto* viewer = popup->AddComponent<OfferItemViewer>();
    viewer->ShowroomCharacterRef = p;
    viewer->platform = engine::SceneObject::Create("Platform")->GetTransform();
    // Brings the angle into 0 to 360, whatever sign the engine reports; fmod alone would keep a
    // negative one.
    auto yaw = [&] {
        const float y = std::fmod(viewer->platform->LocalEulerAngles().y + 720.0f, 360.0f);
        return y;
    };
    // Degrees turned since a reading, across the wrap as well: from 350 to 80 gives 80 - 350 + 720
    // = 450, and so 90.
    auto turned = [&](float from) { return std::fmod(yaw() - from + 720.0f, 360.0f); };

    // An accessory or a hair style turns once every 3 s for as long as it shows; a colour stands still.
    struct Case {
        const char* id;
        ShopType type;
        bool spins;
    };
    // The colour comes last, after two spinning kinds on the same platform, so it also proves that
    // a spin already running is stopped.
    for (const Case& c :
         {Case{"Bag3", ShopType::Accessory, true}, Case{"CurlyHair", ShopType::HairStyle, true},
          Case{"HotHair1", ShopType::Hair, false}}) {
        viewer->ViewItem(c.id, c.type, false);
        // Read after ViewItem, so a platform angle changed by that call does not count as turning.
        const float start = yaw();
        StepSeconds(0.75f);
        EXPECT_NEAR(turned(start), c.spins ? 90.0f : 0.0f, 6.0f) << c.id;
        // 2.25 s in all, three quarters of a 3 s turn, hence 270 degrees.
        StepSeconds(1.5f);
        EXPECT_NEAR(turned(start), c.spins ? 270.0f : 0.0f, 6.0f) << c.id;
        // A full turn leads back to the same 270. A spin that ended after one turn would stand at
        // 0 instead.
        StepSeconds(3.0f);
        EXPECT_NEAR(turned(start), c.spins ? 270.0f : 0.0f, 6.0f) << c.id << ": a whole turn more";
    }

    // A rainbow: each strand its tone, then the bridge in the cap's colour and glow (its own copy).
    const Felmora::RainbowHair* rainbow =
        GameManager::instance()->MaterialManager()->GetRainBowHair("Rainbow_GreenToBlue");
    ASSERT_TRUE(rainbow != nullptr && rainbow->headMaterial);
    const engine::Color glow(0.2f, 0.9f, 0.4f, 1.0f);
    // Set before the item is viewed, because the bridge is a copy and takes the glow the head
    // material has when it is made.
    rainbow->headMaterial->SetColor("_EmissionColor", glow);
    viewer->ViewItem("Rainbow_GreenToBlue", ShopType::Hair, false);
    const auto strands = p->Hair()->GetComponentsInChildren<engine::Renderer>(false);
    ASSERT_FALSE(strands.empty());
    for (std::size_t i = 0; i < strands.size(); ++i) {
        const auto slots = strands[i]->SharedMaterials();
        ASSERT_EQ(slots.size(), 2u) << i;
        // rfind from position 0 tests for a prefix, so a material whose name carries something
        // after the tone number still matches.
        EXPECT_EQ(slots[0]->Name().rfind("Rainbow_GreenToBlue_" + std::to_string(i % 3), 0), 0u)
            << slots[0]->Name();
        // Different pointers with equal colour and glow: the bridge is a material of its own, so
        // changing it leaves the shared head material as it was.
        EXPECT_NE(slots[1].get(), rainbow->headMaterial.get());
        EXPECT_EQ(slots[1]->GetColor(), rainbow->headMaterial->GetColor());
        EXPECT_EQ(slots[1]->GetColor("_EmissionColor"), glow);
    }
    EXPECT_EQ(CapMaterial(p), "Rainbow_GreenToBlue_Head");

    // No showroom record of the worn value (no colour worn): the default look.
    viewer->ViewItem("NULL_GRADIENT", ShopType::Hair, false);
    // The default look names strands and cap separately; the cap is not the strand name with _Head
    // added, as it is for a gradient or rainbow.
    for (const std::string& m : StrandMaterials(p))
        EXPECT_EQ(m, "BunnyCharacterHair");
    EXPECT_EQ(CapMaterial(p), "Hair_Orange");
}

} // namespace
