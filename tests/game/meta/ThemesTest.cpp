// Themes: the stored theme's look on the scene (fog, ambient light, sky, shared materials), the
// re-application after every level build, and the Halloween end date checked at start-up.

#include "OffersFixture.h"

#include <set>

#include "game/core/SceneLooks.h"
#include "game/meta/EventPanel.h"
#include "game/meta/ThemeGameObjectController.h"
#include "game/meta/ThemeMaterialController.h"
#include "game/meta/ThemeParticleObject.h"

#include "engine/assets/FieldCodec.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"

using namespace StudioZorvik;
using offerstest::OffersTest;
using offerstest::Utc;

namespace {

engine::Color Hex(const std::string& text) {
    std::string error;
    engine::Color c;
    engine::detail::ReadHexColor(text, c, error);
    return c;
}

void ExpectColour(engine::Color actual, const std::string& expected) {
    const engine::Color e = Hex(expected);
    EXPECT_NEAR(actual.r, e.r, 0.01f) << expected;
    EXPECT_NEAR(actual.g, e.g, 0.01f) << expected;
    EXPECT_NEAR(actual.b, e.b, 0.01f) << expected;
}

std::shared_ptr<engine::Material> Road() {
    std::string error;
    return ColourMaterial("#E9E4F2", error);
}

std::string TextureName(const std::shared_ptr<engine::Texture>& t) {
    return t ? t->Name() : "(none)";
}

class ThemesTest : public OffersTest {
protected:
    /// The texture the motes over the left lantern beside the start are drawn with.
    std::string LanternMotes() {
        engine::Transform* motes = themes()->GetTransform()->Find("Lanterns/LanternL/Glass/Motes");
        if (motes == nullptr) return "(no lantern)";
        auto* renderer = motes->GetComponent<engine::ParticleSystemRenderer>();
        return renderer && renderer->SharedMaterial() ? TextureName(renderer->SharedMaterial()->MainTexture())
                                                      : "(no material)";
    }
    /// The lanterns' glass (a shared material of its own look per theme).
    std::shared_ptr<engine::Material> LanternGlass() {
        std::string error;
        return ColourMaterial("#FFF3C4", error);
    }
};

struct EndDateCase {
    const char* endDate;
    const char* road;
    const char* motes;
    const char* glass;
};

class ThemeEndDateTest : public ThemesTest, public ::testing::WithParamInterface<EndDateCase> {};

// The stored event theme dresses the road, the lanterns and their motes while its end date is ahead;
// once it has passed, the start goes back to the normal look, textures and particles included.
TEST_P(ThemeEndDateTest, TheEndDateDecidesTheRoadTextureAndTheLanternMotes) {
    const EndDateCase c = GetParam();
    Boot({{"halloween_active_VQM", "true"}, {"halloween_end_time", c.endDate}},
         {{"ActiveTheme", "halloween_theme"}});
    EXPECT_EQ(TextureName(Road()->MainTexture()), c.road);
    EXPECT_EQ(LanternMotes(), c.motes);
    ExpectColour(LanternGlass()->GetColor(), c.glass);
    // Every lantern's motes are their own copy: the other side wears the same look.
    engine::Transform* right = themes()->GetTransform()->Find("Lanterns/LanternR/Glass/Motes");
    ASSERT_NE(right, nullptr);
    auto* left = themes()->GetTransform()->Find("Lanterns/LanternL/Glass/Motes");
    EXPECT_NE(left->GetComponent<engine::ParticleSystemRenderer>()->SharedMaterial(),
              right->GetComponent<engine::ParticleSystemRenderer>()->SharedMaterial());
}

INSTANTIATE_TEST_SUITE_P(
    Dates, ThemeEndDateTest,
    ::testing::Values(EndDateCase{"01/01/2099", "Themes/Road_halloween", "Themes/Mote_halloween", "#FF7A1A"},
                      EndDateCase{"31/10/2022", "Themes/Road_halloween", "Themes/Mote_halloween", "#FF7A1A"},
                      EndDateCase{"01/10/2022", "Themes/Road_normal", "Themes/Mote_normal", "#FFF3C4"}));

// Every theme the game knows has its own sky, road tile, prop skin and motes; a level built after the
// switch wears it on the props it takes from the pools.
TEST_F(ThemesTest, EveryThemeHasItsOwnRoadPropsAndMotes) {
    Boot({{"halloween_end_time", "01/01/2099"}});
    std::set<std::string> roads, motes, skies;
    for (ThemeType theme : ::EnumNames::Values<ThemeType>()) {
        SCOPED_TRACE(::EnumNames::ToString(theme));
        themes()->SetTheme(theme);
        gm()->NextLevel(true);
        StepSeconds(1.0f);
        const std::string name = ::EnumNames::ToString(theme);
        const std::string shortName = name.substr(0, name.rfind("_theme"));
        EXPECT_EQ(TextureName(Road()->MainTexture()), "Themes/Road_" + shortName);
        EXPECT_EQ(LanternMotes(), "Themes/Mote_" + shortName);
        // The road pieces carry the look of their reversed stretch.
        std::string error;
        EXPECT_EQ(TextureName(ColourMaterial("#B39DDB", error)->MainTexture()), "Themes/Road_" + shortName);
        roads.insert(TextureName(Road()->MainTexture()));
        motes.insert(LanternMotes());
        auto sky = engine::RenderSettings::Skybox();
        if (theme != ThemeType::normal_theme) {
            ASSERT_NE(sky, nullptr);
            const engine::Color top = sky->GetColor("_TopColor");
            skies.insert(std::to_string(top.r) + "," + std::to_string(top.g) + "," + std::to_string(top.b));
        }
        // The props of the level's pools, active or waiting, take the theme's skin.
        for (ThemeMaterialController* prop :
             engine::Object::FindObjectsOfType<ThemeMaterialController>(true)) {
            ASSERT_NE(prop->ActiveThemeData(), nullptr);
            EXPECT_EQ(prop->ActiveThemeData()->ThemeType, theme);
        }
        for (ThemeParticleObject* p : engine::Object::FindObjectsOfType<ThemeParticleObject>(true)) {
            ASSERT_NE(p->ActiveThemeData(), nullptr);
            EXPECT_EQ(p->ActiveThemeData()->ThemeType, theme);
        }
    }
    EXPECT_EQ(roads.size(), 6u);
    EXPECT_EQ(motes.size(), 6u);
    EXPECT_EQ(skies.size(), 5u);
}

TEST_F(ThemesTest, TheStoredThemeDressesTheWorldAndASwitchTakesItBack) {
    Boot({{"halloween_end_time", "01/01/2099"}}, {{"ActiveTheme", "halloween_theme"}});
    EXPECT_EQ(themes()->ActiveTheme(), ThemeType::halloween_theme);
    ExpectColour(engine::RenderSettings::FogColor(), "#4A2A5E");
    ExpectColour(engine::RenderSettings::AmbientLight(), "#6A4A7C");
    ASSERT_NE(engine::RenderSettings::Skybox(), nullptr);
    ExpectColour(engine::RenderSettings::Skybox()->GetColor("_TopColor"), "#140A26");
    ExpectColour(Road()->GetColor(), "#FF9A3C");
    EXPECT_TRUE(Road()->IsKeywordEnabled("_MK_ALBEDO_MAP"));
    ExpectColour(Road()->GetColor("_EmissionColor"), "#3A1200");
    // Only the season's props stand beside the road.
    auto* props = Find<ThemeGameObjectController>();
    ASSERT_NE(props, nullptr);
    EXPECT_TRUE(Shown(props->GetTransform()->Find("Pumpkin0L")->GetSceneObject()));
    EXPECT_FALSE(Shown(props->GetTransform()->Find("Tree0L")->GetSceneObject()));

    themes()->SetTheme(ThemeType::valentines_theme);
    StepSeconds(0.1f);
    EXPECT_EQ(PrefManager::ActiveTheme(), "valentines_theme");
    ExpectColour(Road()->GetColor(), "#FFB3CF");
    EXPECT_TRUE(Road()->IsKeywordEnabled("_MK_COLOR_GRADING_ALBEDO"));
    EXPECT_FALSE(Road()->IsKeywordEnabled("_MK_COLOR_GRADING_FINAL_OUTPUT"));
    EXPECT_FLOAT_EQ(Road()->GetFloat("_Saturation"), 1.2f);
    EXPECT_TRUE(Shown(props->GetTransform()->Find("Heart0L")->GetSceneObject()));
    EXPECT_FALSE(Shown(props->GetTransform()->Find("Pumpkin0L")->GetSceneObject()));

    themes()->SetTheme(ThemeType::normal_theme);
    StepSeconds(0.1f);
    ExpectColour(engine::RenderSettings::FogColor(), "#9AD8FF");
    ExpectColour(engine::RenderSettings::AmbientLight(), "#8C93A8");
    EXPECT_EQ(engine::RenderSettings::Skybox(), nullptr);
    ExpectColour(Road()->GetColor(), "#E9E4F2");
}

TEST_F(ThemesTest, EveryLevelBuildRaisesTheThemeAgain) {
    Boot({{"halloween_end_time", "01/01/2099"}}, {{"ActiveTheme", "christmas_theme"}});
    std::vector<ThemeType> heard;
    ZorvikHandler<ThemeType> listener([&heard](ThemeType t) { heard.push_back(t); }, "test");
    ThemeManager::OnThemeChanged += listener;
    gm()->NextLevel(true);
    StepSeconds(1.0f);
    ThemeManager::OnThemeChanged -= listener;
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), ThemeType::christmas_theme);
    ExpectColour(Road()->GetColor(), "#FFFFFF");
}

struct EndCase {
    const char* stored;
    int day, hour, minute, second;
    bool ended;
};

class HalloweenEndTest : public OffersTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(HalloweenEndTest, TheEventEndsAtMidnightUtcOfItsEndDate) {
    const EndCase c = GetParam();
    now_ = Utc(2022, 10, c.day, c.hour, c.minute, c.second);
    int defaultUi = 0;
    ZorvikHandler<> listener([&defaultUi] { ++defaultUi; }, "test");
    ThemeManager::OnSetDefaultUI += listener;
    // A start after an earlier run that ended every event: the flags are written afresh.
    Boot({{"halloween_end_time", "31/10/2022"}, {"halloween_active_VQM", "true"}},
         {{"ActiveTheme", c.stored}},
         {{"IsHalloweenEventEnded", 1}, {"IsChristmasEventEnded", 0}, {"IsValentinesEventEnded", 0}});
    ThemeManager::OnSetDefaultUI -= listener;
    EXPECT_EQ(PrefManager::IsHalloweenEventEnded(), c.ended);
    EXPECT_TRUE(PrefManager::IsChristmasEventEnded());
    EXPECT_TRUE(PrefManager::IsValentinesEventEnded());
    EXPECT_EQ(defaultUi, c.ended ? 1 : 0);
    // The event's menu button goes with it.
    EXPECT_EQ(Shown(Find<HalloweenMenuView>()), !c.ended);
    const std::string expected = c.ended ? "normal_theme" : c.stored;
    EXPECT_EQ(PrefManager::ActiveTheme(), expected);
    EXPECT_EQ(EnumNames::ToString(themes()->ActiveTheme()), expected);
}

INSTANTIATE_TEST_SUITE_P(Clock, HalloweenEndTest,
                         ::testing::Values(EndCase{"halloween_theme", 30, 23, 59, 0, false},
                                           EndCase{"halloween_theme", 31, 0, 0, 1, true},
                                           EndCase{"normal_theme", 31, 0, 0, 1, true}));

} // namespace
