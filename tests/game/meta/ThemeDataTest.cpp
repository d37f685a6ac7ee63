// The theme list file and the material rewrite rules of ThemeManager, on a bare engine.

#include "game/core/CoreDataFixture.h"

#include "game/meta/ThemeManager.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

using namespace StudioZorvik;

namespace {

class ThemeDataTest : public coredata::CoreDataTest {
protected:
    void SetUp() override {
        CoreDataTest::SetUp();
        road_ = engine::Material::Create("road");
        road_->SetColor({0.5f, 0.5f, 0.5f, 1});
        resolve_ = [this](const std::string& name) { return name == "road" ? road_ : nullptr; };
    }
    ThemeManager* Manager(const std::string& file) {
        auto* m = engine::SceneObject::Create("Themes")->AddComponent<ThemeManager>();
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
    ASSERT_EQ(m->_themeList.Lists.size(), 1u);
    EXPECT_EQ(m->_themeList.Find(ThemeType::halloween_theme), nullptr);
    m->SetTheme(ThemeType::christmas_theme);
    Settle();
    EXPECT_FLOAT_EQ(road_->GetColor().g, 1.0f);
    EXPECT_FALSE(ThemeList{}.FromJson("[1, 2]", "test", resolve_));
}

TEST_F(ThemeDataTest, ColourAlphaAndGradingDecideWhatIsWritten) {
    ThemeManager* m = Manager(R"({"themes": [
        {"ThemeType": "halloween_theme", "MaterialDatas": [{"Material": "road", "AlbedoColor": "#FF000000"}]},
        {"ThemeType": "valentines_theme", "MaterialDatas": [{"Material": "road", "ColorGrading": 2.0,
                                                             "Contrast": 1.5}]}]})");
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
    EXPECT_TRUE(road_->IsKeywordEnabled("_MK_COLOR_GRADING_FINAL_OUTPUT"));
    EXPECT_FALSE(road_->IsKeywordEnabled("_MK_COLOR_GRADING_ALBEDO"));
    EXPECT_FLOAT_EQ(road_->GetFloat("_Contrast"), 1.5f);
}

TEST_F(ThemeDataTest, EverySwitchIsHeardInCallOrderAFewMomentsLater) {
    ThemeManager* m = Manager(R"({"themes": []})");
    std::vector<ThemeType> heard;
    ZorvikHandler<ThemeType> listener([&heard](ThemeType t) { heard.push_back(t); }, "test");
    ThemeManager::OnThemeChanged += listener;
    m->SetTheme(ThemeType::halloween_theme);
    m->SetTheme(ThemeType::normal_theme);
    EXPECT_TRUE(heard.empty());
    Settle();
    ThemeManager::OnThemeChanged -= listener;
    EXPECT_EQ(heard, (std::vector<ThemeType>{ThemeType::halloween_theme, ThemeType::normal_theme}));
}

} // namespace
