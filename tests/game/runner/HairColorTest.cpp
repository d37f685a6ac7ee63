// Hair pickups show a colour kind and hand it to the hair when collected; unknown gradients fall back to
// the plain colour of the pickup's group.

#include "RunFixture.h"

#include "game/core/SpriteManager.h"
#include "game/runner/player/HairColorSpray.h"

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

namespace {

using namespace StudioZorvik;
using runtest::RunWorld;

// A run world whose colour tables are small maps owned by the test. Only Group1, Group3 and
// Gradient2 have records, so any other group or gradient name takes the not-found path. The flat
// hair model is switched off, so pickups show their colour on the mid body renderer.
struct ColorWorld : RunWorld {
    std::map<std::string, MaterialPtr> plain, gradients;
    std::vector<MaterialPtr> rainbow;

    ColorWorld() : RunWorld(std::map<std::string, std::string>{{"hair2dmodel_active", "false"}}) {
        for (const char* g : {"Group1", "Group3"})
            plain[g] = engine::Material::Create(std::string("Plain") + g);
        gradients["Gradient2"] = engine::Material::Create("GradientHair");
        for (int i = 0; i < 3; ++i)
            rainbow.push_back(engine::Material::Create("Rainbow" + std::to_string(i)));
        // The name is parsed only after the map has it, so `value()` is asked just for names that
        // are real groups.
        HairColorSpray::FindNormalColor = [this](std::string_view name) -> std::optional<NormalHairColor> {
            auto it = plain.find(std::string(name));
            if (it == plain.end()) return std::nullopt;
            return NormalHairColor{EnumNames::Parse<HairColorGroupType>(name).value(), it->second, {}};
        };
        HairColorSpray::FindGradient =
            [this](std::string_view name) -> std::optional<HairColorSpray::GradientRow> {
            auto it = gradients.find(std::string(name));
            if (it == gradients.end()) return std::nullopt;
            return HairColorSpray::GradientRow{it->second, engine::Material::Create("Head")};
        };
        // Ignores the name: every rainbow gets the same row of three materials, one for each
        // strand.
        HairColorSpray::FindRainbow = [this](std::string_view) -> std::optional<HairColorSpray::RainbowRow> {
            return HairColorSpray::RainbowRow{RainbowHairTypes::Rainbow_Rainbow, rainbow, nullptr,
                                              engine::Material::Create("Collectable")};
        };
    }
    // The hooks are static and hold `this`. Left in place they would point into a destroyed world
    // when the next test asks for a colour.
    ~ColorWorld() {
        HairColorSpray::FindNormalColor = nullptr;
        HairColorSpray::FindGradient = nullptr;
        HairColorSpray::FindRainbow = nullptr;
    }

    // Builds the pickup switched off and enables it last, so the collider, renderer and group are
    // in place before its enabling code picks a colour.
    HairColorSpray* Pickup(HairColorGroupType group) {
        engine::SceneObject* o = engine::SceneObject::Create("HairAdder");
        o->SetActive(false);
        o->SetTag(Felmora::FelUtil::HAIR_ADDER);
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->SetIsTrigger(true);
        engine::SceneObject* model = engine::SceneObject::Create("Model", o->GetTransform());
        auto* spray = o->AddComponent<HairColorSpray>();
        spray->Collider = box;
        spray->midBodyRenderer = model->AddComponent<engine::MeshRenderer>();
        spray->normalHairName = group;
        o->SetActive(true);
        return spray;
    }
    // Gives the name of the strand's first material, since names still match where a renderer
    // wears a copy. The strand needs at least one material.
    std::string HairMaterial(int strand) const {
        return hair->hair->hairRenderers[strand]->SharedMaterials().front()->Name();
    }
};

TEST(HairColorTest, AnEnabledPickupShowsThePlainColourOfItsGroup) {
    ColorWorld w;
    HairColorSpray* pickup = w.Pickup(HairColorGroupType::Group3);
    ASSERT_TRUE(pickup->ColorSpray()->Normal);
    // The record holds the table's own material, so pointers can be compared; the renderer wears a
    // copy, so there only the name matches.
    EXPECT_EQ(pickup->ColorSpray()->Normal->normalMat, w.plain["Group3"]);
    EXPECT_EQ(pickup->midBodyRenderer->SharedMaterial()->Name(), "PlainGroup3");
    EXPECT_NE(pickup->midBodyRenderer->SharedMaterial(), w.plain["Group3"])
        << "each pickup wears its own copy";
    EXPECT_TRUE(pickup->midBodyRenderer->GetSceneObject()->ActiveSelf());
}

// Each case starts from a Group3 pickup. That makes the fallback visible: the unknown gradient
// ends as PlainGroup3, while the named Group1 replaces the group. A rainbow gives strand k its
// k-th material, and the other kinds give all three strands the same one.
TEST(HairColorTest, CollectingHandsTheKindToEveryStrand) {
    struct Case {
        HairColorType type;
        std::string name;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {HairColorType::Normal, "Group1", {"PlainGroup1", "PlainGroup1", "PlainGroup1"}},
        {HairColorType::Gradient, "Gradient2", {"GradientHair", "GradientHair", "GradientHair"}},
        {HairColorType::Gradient, "NoSuchGradient", {"PlainGroup3", "PlainGroup3", "PlainGroup3"}},
        {HairColorType::Rainbow, "Rainbow_Rainbow", {"Rainbow0", "Rainbow1", "Rainbow2"}},
    };
    for (const Case& c : cases) {
        // A new world for each case, so no strand still wears the colour of the case before.
        ColorWorld w;
        HairColorSpray* pickup = w.Pickup(HairColorGroupType::Group3);
        pickup->UpdateHairInfo(c.name, c.type);
        // The event carries only the collider, so the pickup has to be found from it.
        PlayerController::OnPlayerCollectedHair.Invoke(pickup->Collider);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(w.HairMaterial(k), c.expected[static_cast<size_t>(k)]) << c.name;
        // The player's visuals keep the very kind the pickup has active, which after a fallback is
        // the plain one.
        EXPECT_EQ(w.visuals->LastSelectedHair, pickup->ColorSpray()->Active());
    }
}

TEST(HairColorTest, SetDataKeepsTheKindForTheLevelLogic) {
    ColorWorld w;
    HairColorSpray* pickup = w.Pickup(HairColorGroupType::Group1);
    // The data names a rainbow, yet the pickup below comes back as plain Group3. Only GetData
    // still reports the rainbow, so the shown kind and the stored data may differ.
    pickup->SetData({HairColorType::Rainbow, HairColorGroupType::Group3, GradientTypes::Gradient2,
                     RainbowHairTypes::Rainbow_YGBP});
    // Off and on again, so the enabling code runs with the new data.
    pickup->GetSceneObject()->SetActive(false);
    pickup->GetSceneObject()->SetActive(true);
    EXPECT_EQ(pickup->colorType, HairColorType::Normal);
    EXPECT_EQ(pickup->hairName, "Group3");
    EXPECT_EQ(pickup->GetData().rainBowHairName, RainbowHairTypes::Rainbow_YGBP);
}

TEST(HairColorTest, TheSponsoredLevelWithoutItsGradientRecordShowsThePlainColourOnce) {
    // The sponsored level turns every pickup into its gradient, which has no record here: the pickup
    // falls back to its group's plain colour instead of asking for the gradient again and again.
    ColorWorld w;
    // Set before the pickup is made, so enabling it already runs under the sponsored level's rule,
    // as does the explicit call after it.
    w.game->IsDirectSalesBonusLevel = true;
    HairColorSpray* pickup = w.Pickup(HairColorGroupType::Group1);
    pickup->UpdateHairInfo("Group1", HairColorType::Normal);
    EXPECT_EQ(pickup->colorType, HairColorType::Normal);
    ASSERT_TRUE(pickup->ColorSpray()->Normal);
    EXPECT_EQ(pickup->ColorSpray()->Normal->normalMat, w.plain["Group1"]);
    // No half-made gradient may stay beside the plain colour.
    EXPECT_FALSE(pickup->ColorSpray()->GradientSpray);
}

TEST(HairColorTest, FlatGradientPickupsWearTheShopsHairTextureOrTheirGroupsColourWithoutOne) {
    // The flat model: gradients and rainbows show the shop's hair texture on the shared custom
    // material; the game manager's sprite table is asked (no hook).
    runtest::RunWorld w(std::map<std::string, std::string>{{"hair2dmodel_active", "true"}});
    // Answers every gradient name with a record, so in this test a missing picture is the only
    // reason to fall back.
    HairColorSpray::FindGradient = [](std::string_view) -> std::optional<HairColorSpray::GradientRow> {
        return HairColorSpray::GradientRow{engine::Material::Create("GradientHair"),
                                           engine::Material::Create("Head")};
    };
    engine::SceneObject* o = engine::SceneObject::Create("HairAdder");
    o->SetActive(false);
    engine::SceneObject* flat = engine::SceneObject::Create("Flat", o->GetTransform());
    auto* spray = o->AddComponent<HairColorSpray>();
    // One object serves as both the flat and the default content, so the renderer below belongs to
    // whichever is shown.
    spray->Hair2dContent = flat;
    spray->DefaultContent = flat;
    auto* renderer = flat->AddComponent<engine::MeshRenderer>();
    spray->Renderers = {renderer};
    // Both quality sets get the same custom and group materials, so the result does not depend on
    // which set is in use.
    const MaterialPtr custom = engine::Material::Create("Custom");
    spray->HighQualityMaterials.CustomMat = custom;
    spray->LowQualityMaterials.CustomMat = custom;
    for (int g = 0; g < 5; ++g)
        spray->HighQualityMaterials.GroupMats.push_back(engine::Material::Create("Flat" + std::to_string(g)));
    spray->LowQualityMaterials.GroupMats = spray->HighQualityMaterials.GroupMats;
    // Group2 is the second group, so its flat colour is `GroupMats[1]`, named Flat1.
    spray->normalHairName = HairColorGroupType::Group2;
    o->SetActive(true);

    spray->UpdateHairInfo("HotHair0", HairColorType::Gradient);
    // Compared by pointer: the renderer wears the shared material itself and not a copy, so a
    // texture set on it shows on every pickup that wears it.
    EXPECT_EQ(renderer->SharedMaterial(), custom);
    ASSERT_NE(custom->MainTexture(), nullptr);
    EXPECT_EQ(custom->MainTexture()->Name(), "Shop/HotHair0");
    EXPECT_EQ(custom->MainTexture(), w.game->SpriteManager()->GetHairTexture("HotHair0"))
        << "one texture a name";
    // The emission map has to follow the main texture, or the glow would show another picture.
    EXPECT_EQ(custom->GetTexture("_EmissionMap"), custom->MainTexture());

    // A gradient the shop has no picture of: the group's plain flat colour, the shared material left
    // as it was (other pickups wear it), one warning however often it is asked for.
    engine::LogCapture log;
    // Asking three times shows both that the fallback is stable and that the warning is not
    // repeated.
    for (int i = 0; i < 3; ++i) {
        spray->UpdateHairInfo("GradientWithoutPicture", HairColorType::Gradient);
        EXPECT_EQ(renderer->SharedMaterial(), spray->HighQualityMaterials.GroupMats[1]);
    }
    EXPECT_EQ(custom->MainTexture()->Name(), "Shop/HotHair0");
    // Counts only the warnings that name this gradient, so unrelated ones do not disturb the
    // result.
    int warnings = 0;
    for (const std::string& line : log.Lines(engine::LogChannel::Warning))
        if (line.find("GradientWithoutPicture") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
    // The hook is static and answers any name, so it would change the look-ups of later tests.
    HairColorSpray::FindGradient = nullptr;
}

} // namespace
