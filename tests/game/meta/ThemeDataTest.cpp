// The theme list file and the material rewrite rules of ThemeManager, on a bare engine.

#include "game/core/CoreDataFixture.h"

#include "game/meta/ThemeManager.h"
#include "game/meta/ThemeMaterialController.h"
#include "game/meta/ThemeParticleObject.h"

#include <nlohmann/json.hpp>

#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"

using namespace StudioZorvik;

namespace {

// Feeds ThemeManager theme lists written as inline JSON and checks which values end up on a
// material that the test itself holds. The resolver hands the list that same material, so whatever
// a theme writes can be read through road_. A test builds the manager, calls SetTheme and then
// Settle, because a switch takes effect in later engine steps and not inside the call. Props and
// effects get their own looks through ReadThemeDatas and follow the same switches.
class ThemeDataTest : public coredata::CoreDataTest {
protected:
    void SetUp() override {
        CoreDataTest::SetUp();
        road_ = engine::Material::Create("road");
        // Red and green start at 0.5 because the road colours in the lists below use 0 or 1 for
        // them, so an untouched channel can be told from a written one.
        road_->SetColor({0.5f, 0.5f, 0.5f, 1});
        // Any name but road resolves to null, which is how a list gets a missing material.
        resolve_ = [this](const std::string& name) { return name == "road" ? road_ : nullptr; };
    }
    ThemeManager* Manager(const std::string& file) {
        auto* m = engine::SceneObject::Create("Themes")->AddComponent<ThemeManager>();
        // The file name is emptied so that the list parsed from the inline text is the one in use.
        m->_themeListFile.clear();
        EXPECT_TRUE(m->_themeList.FromJson(file, "test", resolve_));
        return m;
    }
    void Settle() {
        for (int i = 0; i < 3; ++i)
            engine_->Step(0.02f);
    }
    std::shared_ptr<engine::Material> road_;
    ThemeList::MaterialResolver resolve_;
};

TEST_F(ThemeDataTest, BadThemesAreSkippedAndAMissingMaterialIsPassedOver) {
    ThemeManager* m = Manager(R"({"themes": [
        {"ThemeType": "no_such_theme"},
        {"ThemeType": "halloween_theme", "FogColor": "not a colour"},
        {"ThemeType": "christmas_theme", "MaterialDatas": [{"Material": "gone", "AlbedoColor": "#FF0000"},
                                                           {"Material": "road", "AlbedoColor": "#00FF00"}]}]})");
    // The unknown type and the unreadable colour each cost just their own theme, and FromJson
    // still returns true.
    ASSERT_EQ(m->_themeList.Lists.size(), 1u);
    EXPECT_EQ(m->_themeList.Find(ThemeType::halloween_theme), nullptr);
    m->SetTheme(ThemeType::christmas_theme);
    Settle();
    // The entry for the missing material comes first, so green at 1.0 shows that the entries after
    // it are still applied.
    EXPECT_FLOAT_EQ(road_->GetColor().g, 1.0f);
    // Here the document itself has the wrong shape, an array in place of an object, so the load
    // fails as a whole.
    EXPECT_FALSE(ThemeList{}.FromJson("[1, 2]", "test", resolve_));
}

TEST_F(ThemeDataTest, ColourAlphaAndGradingDecideWhatIsWritten) {
    // The last two hex digits are alpha: #FF000000 is red with alpha 0, so the road's red stays at
    // 0.5 and does not become 1.
    ThemeManager* m = Manager(R"({"themes": [
        {"ThemeType": "halloween_theme", "MaterialDatas": [{"Material": "road", "AlbedoColor": "#FF000000"}]},
        {"ThemeType": "valentines_theme", "MaterialDatas": [{"Material": "road", "ColorGrading": 2.0,
                                                             "Contrast": 1.5}]}]})");
    // Set beforehand so that a null texture after the switch proves a write.
    road_->SetMainTexture(std::make_shared<engine::Texture>());
    m->SetTheme(ThemeType::halloween_theme);
    Settle();
    // A clear colour keeps the main colour; the main texture is written even when the theme has none.
    EXPECT_FLOAT_EQ(road_->GetColor().r, 0.5f);
    EXPECT_EQ(road_->MainTexture(), nullptr);
    EXPECT_FALSE(road_->IsKeywordEnabled("_MK_COLOR_GRADING_ALBEDO"));
    EXPECT_FALSE(road_->HasProperty("_ColorGrading"));
    m->SetTheme(ThemeType::valentines_theme);
    Settle();
    // An entry with just ColorGrading and Contrast turns on the final-output keyword and leaves
    // the albedo one off.
    EXPECT_TRUE(road_->IsKeywordEnabled("_MK_COLOR_GRADING_FINAL_OUTPUT"));
    EXPECT_FALSE(road_->IsKeywordEnabled("_MK_COLOR_GRADING_ALBEDO"));
    EXPECT_FLOAT_EQ(road_->GetFloat("_Contrast"), 1.5f);
}

// The props' and effects' own looks: the manager hands every switch to each controller and effect in
// the scene; a theme they carry no look for keeps the one they wear; the effect changes only its own
// material copy; the list's material entries rewrite textures too.
TEST_F(ThemeDataTest, PropsAndEffectsWearTheirOwnLookOfEachTheme) {
    ThemeManager* m = Manager(R"({"themes": [{"ThemeType": "halloween_theme", "MaterialDatas": [
        {"Material": "road", "AlbedoTexture": "Themes/Road_halloween"}]}]})");
    const nlohmann::json looks = nlohmann::json::parse(R"([
        {"ThemeType": "normal_theme", "ThemeMaterialDatas": [{"AlbedoTexture": "T/normal", "AlbedoColor": "#FFFFFFFF"}]},
        {"ThemeType": "halloween_theme", "ThemeMaterialDatas": [
            {"AlbedoTexture": "T/bat", "AlbedoColor": "#FF8800FF", "EmissionTexture": "T/glow",
             "EmissionColor": "#00000000"}]}])");
    auto* prop = engine::SceneObject::Create("Prop")->AddComponent<ThemeMaterialController>();
    auto body = engine::Material::Create("body");
    // The starting values are not zero, so blue at 0.3 after the switch tells an untouched colour
    // from a written #00000000.
    body->SetColor("_EmissionColor", {0.1f, 0.2f, 0.3f, 1});
    prop->_sharedMaterial = body;
    std::string error;
    ASSERT_TRUE(ReadThemeDatas(looks, prop->_themeDatas, error)) << error;
    engine::SceneObject* effectObject = engine::SceneObject::Create("Effect");
    auto* particles = effectObject->AddComponent<engine::ParticleSystem>();
    auto shared = engine::Material::Create("spark");
    particles->GetRenderer()->SetSharedMaterial(shared);
    auto* effect = effectObject->AddComponent<ThemeParticleObject>();
    ASSERT_TRUE(ReadThemeDatas(looks, effect->_themeDatas, error)) << error;

    m->SetTheme(ThemeType::halloween_theme);
    Settle();
    EXPECT_EQ(road_->MainTexture(), engine::Texture::Named("Themes/Road_halloween"));
    EXPECT_EQ(body->MainTexture()->Name(), "T/bat");
    EXPECT_EQ(body->GetTexture("_EmissionMap")->Name(), "T/glow");
    EXPECT_FLOAT_EQ(body->GetColor().g, 0x88 / 255.0f);
    EXPECT_FLOAT_EQ(body->GetColor("_EmissionColor").b, 0.3f); // a clear emission colour is not written
    // Fetched again because the effect has put its own copy on the renderer. The variable shared
    // still points to the first material, where a stray write would reach whatever else uses it.
    auto own = particles->GetRenderer()->SharedMaterial();
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->MainTexture()->Name(), "T/bat");
    EXPECT_FALSE(shared->HasProperty(engine::Material::MainTexId()));

    // No look for Christmas: both keep the Halloween one.
    m->SetTheme(ThemeType::christmas_theme);
    Settle();
    EXPECT_EQ(body->MainTexture()->Name(), "T/bat");
    // ActiveThemeData is the look being worn, not the manager's current theme, so it still reads
    // Halloween after the switch to Christmas.
    EXPECT_EQ(prop->ActiveThemeData()->ThemeType, ThemeType::halloween_theme);
    m->SetTheme(ThemeType::normal_theme);
    Settle();
    EXPECT_EQ(body->MainTexture()->Name(), "T/normal");
    EXPECT_EQ(particles->GetRenderer()->SharedMaterial()->MainTexture()->Name(), "T/normal");

    // In order: an object where a list is expected, an unknown theme name, a texture path that
    // climbs with two dots, and a colour that is not a string. Each makes the read fail, whereas
    // the theme list skips a bad theme and carries on.
    for (const char* bad :
         {R"({"ThemeType": "x"})", R"([{"ThemeType": "nope"}])",
          R"([{"ThemeType": "summer_theme", "ThemeMaterialDatas": [{"AlbedoTexture": "../x"}]}])",
          R"([{"ThemeType": "summer_theme", "ThemeMaterialDatas": [{"AlbedoColor": 5}]}])"}) {
        std::vector<ThemeData> out;
        EXPECT_FALSE(ReadThemeDatas(nlohmann::json::parse(bad), out, error)) << bad;
    }
}

TEST_F(ThemeDataTest, EverySwitchIsHeardInCallOrderAFewMomentsLater) {
    ThemeManager* m = Manager(R"({"themes": []})");
    std::vector<ThemeType> heard;
    // Kept as a named object so that the same handler can be removed below. OnThemeChanged is
    // static and the handler captures heard by reference, so it has to be off before the test
    // returns.
    ZorvikHandler<ThemeType> listener([&heard](ThemeType t) { heard.push_back(t); }, "test");
    ThemeManager::OnThemeChanged += listener;
    m->SetTheme(ThemeType::halloween_theme);
    m->SetTheme(ThemeType::normal_theme);
    EXPECT_TRUE(heard.empty());
    Settle();
    ThemeManager::OnThemeChanged -= listener;
    // The second switch does not replace the first while both wait. The theme list is empty, so a
    // theme without an entry is announced too.
    EXPECT_EQ(heard, (std::vector<ThemeType>{ThemeType::halloween_theme, ThemeType::normal_theme}));
}

} // namespace
