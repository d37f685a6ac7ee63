/*
 * Checks the screen-shape rules and the tables that turn names or indexes into sprites, materials,
 * templates, particles and sounds. The plain tests fill a table straight from JSON text and need
 * no running game. The AssetTablesTest fixture boots the game and reaches the loaded tables
 * through GameManager, so Boot has to come before gm() is used. Misses are tested as closely as
 * hits: a lookup that finds nothing answers with null, an empty text or a default record. The last
 * test feeds malformed text to the loaders and expects error lines instead of exceptions.
 */
#include "BootFixture.h"

#include "game/core/GameManager.h"
#include "game/core/MaterialManager.h"
#include "game/core/ParticleManager.h"
#include "game/core/PrefabManager.h"
#include "game/core/SoundTable.h"
#include "game/core/SpriteManager.h"
#include "game/runner/level/LevelManager.h"

#include "engine/core/Log.h"
#include "engine/platform/Resources.h"
#include "game/framework/FelUtil.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>

using namespace Felmora;
using coretest::BootedGame;

namespace {

TEST(SystemControlManagerTest, ScreenShapes) {
    // Each row gives a screen and the two answers expected for it. Size alone does not make a
    // tablet: 2160x1080 at 200 dpi measures about 12.1 inches across and is still refused for its
    // long shape.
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
    // The diagonal is 2560 pixels, the root of 1536 squared plus 2048 squared, and 2560 / 264 is
    // about 9.70.
    EXPECT_NEAR(SystemControlManager::DeviceDiagonalSizeInInches(1536, 2048, 264), 9.70f, 0.01f);
}

TEST(SpriteManagerTest, ListsWrapAroundTheirIndex) {
    SpriteManager sprites;
    ASSERT_TRUE(sprites.FromJson(R"({"dynamicRewardSprites": ["a", "b", "c", "d", "e"],
                                     "giftBoxSprites": [{"giftBox": "g0"}, {"giftBox": "g1"}, {"giftBox": "g2"}],
                                     "progressSprites": [{"itemName": "Hair", "fillSprite": "fill"}]})",
                                 "test"));
    // The same index wraps by the length of each list. Index 7 gives 2 among five rewards ("c")
    // and 1 among three gifts ("g1"). Index -8 also gives 2 and 1; the C++ remainder of -8 by 5 is
    // -3, so a negative remainder has to be raised by the length.
    struct Case {
        int index;
        std::string reward, gift;
    } cases[] = {{0, "a", "g0"}, {7, "c", "g1"}, {-1, "e", "g2"}, {-8, "c", "g1"}};
    for (const Case& c : cases) {
        EXPECT_EQ(sprites.GetDynamicRewardSprite(c.index), c.reward) << c.index;
        EXPECT_EQ(sprites.GetGiftBoxSprites(c.index).giftBox, c.gift) << c.index;
    }
    EXPECT_EQ(sprites.GetProgressSprites(ProgressItem::Hair).fillSprite, "fill");
    // An item the table does not list gives a record marked None, so the caller gets a usable
    // value.
    EXPECT_EQ(sprites.GetProgressSprites(ProgressItem::None).itemName, ProgressItem::None);

    engine::Log::SetStderr(false);
    // An empty list has no length to wrap by, and a remainder by zero is undefined, so this case
    // has to be answered before the index is wrapped.
    SpriteManager empty;
    engine::LogCapture log;
    EXPECT_EQ(empty.GetGiftBoxSprites(3).giftBox, "");
    EXPECT_EQ(empty.GetDynamicRewardSprite(3), "");
}

TEST(SpriteManagerTest, HairTexturesComeFromTheShopSpritesTheTableNames) {
    engine::Log::SetStderr(false);
    SpriteManager sprites;
    // The table holds only the path of a second table, and the hair textures are found through
    // that one.
    ASSERT_TRUE(sprites.FromJson(R"({"shopSprites": "Shop/ShopSprites.json"})", "test"));
    auto texture = sprites.GetHairTexture("Rainbow_Jestrel");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Name(), "Shop/Rainbow_Jestrel");
    // Asking twice must give the same texture object, not a second one with equal content.
    EXPECT_EQ(sprites.GetHairTexture("Rainbow_Jestrel"), texture) << "one texture a name";
    EXPECT_EQ(sprites.ShopSprites().questionSprite, "Shop/QuestionMark");
    EXPECT_EQ(sprites.GetHairTexture("rainbow_jestrel"), nullptr) << "exact names only";
    EXPECT_EQ(sprites.GetHairTexture("Player0"), nullptr) << "a skin has no hair texture";

    engine::LogCapture log;
    SpriteManager missing;
    // Loading succeeds although the named file does not exist. The failure shows as an error line
    // with the path and as a null texture.
    ASSERT_TRUE(missing.FromJson(R"({"shopSprites": "Shop/NoSuchTable.json"})", "Tables/Sprites"));
    EXPECT_EQ(missing.GetHairTexture("Rainbow_Jestrel"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "Shop/NoSuchTable.json"));
}

// The manager is fetched anew on each call instead of being stored, since it exists only once a
// test has booted the game.
class AssetTablesTest : public BootedGame {
protected:
    StudioZorvik::GameManager* gm() { return StudioZorvik::GameManager::instance(); }
};

TEST_F(AssetTablesTest, MaterialLookupsByName) {
    Boot();
    MaterialManager* materials = gm()->MaterialManager();
    ASSERT_NE(materials, nullptr);
    ASSERT_NE(materials->GetNormalHairMaterial("Hair_Orange"), nullptr);
    // Here the key is a group name and the answer is a material with another name; the lookup
    // above goes by the material name itself.
    EXPECT_EQ(materials->GetNormalHairInfo("Group2")->hairMaterial->Name(), "Hair_Yellow");
    EXPECT_EQ(materials->GetNormalHairMaterial("hair_orange"), nullptr); // exact names only
    EXPECT_EQ(materials->GetGameGradientHairMaterial("Gradient3")->characterHeadMat->Name(), "GradientHead3");
    // Track and showroom gradients are looked up separately, so a name known to one is not found
    // in the other.
    EXPECT_EQ(materials->GetShowroomGradientHairMaterial("Gradient3"), nullptr);
    EXPECT_NE(materials->GetShowroomGradientHairMaterial("ShowroomGradient0"), nullptr);
    EXPECT_EQ(materials->GetRainBowHair("Rainbow1")->rainbowMaterials.size(), 6u);
    ASSERT_NE(materials->IceMat(), nullptr);
    EXPECT_EQ(materials->IceMat()->Name(), "Ice");
}

TEST_F(AssetTablesTest, EveryHairColourTheShopSellsHasItsLookOnTheTrack) {
    // A run colours the pickups in the equipped hair item: a rainbow by name, every other one as a
    // gradient looked up by the item's id. A missing record showed the plain colour instead.
    Boot();
    MaterialManager* materials = gm()->MaterialManager();
    ASSERT_NE(materials, nullptr);
    const std::optional<std::string> text = engine::Resources::LoadText("Shop/HairColorItems.json");
    ASSERT_TRUE(text);
    std::vector<std::string> ids;
    // Collects the ItemId of each hair entry at any depth, so the test does not depend on how the
    // shop file nests its items. It is a std::function because the lambda calls itself. The
    // is_object test must come first, as value() throws on anything that is not an object.
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& j) {
        if (j.is_object() && j.value("ShopType", "") == "Hair" && j.contains("ItemId"))
            ids.push_back(j["ItemId"].get<std::string>());
        if (j.is_structured())
            for (const auto& v : j)
                walk(v);
    };
    // The last two arguments let a syntax error throw, which fails the test, and let the file
    // contain comments.
    walk(nlohmann::json::parse(*text, nullptr, true, true));
    // Guards against an empty pass: if the walk found no items, the loop below would check nothing
    // and still succeed.
    ASSERT_GT(ids.size(), 20u);
    for (const std::string& id : ids) {
        if (id.find(FelUtil::RAINBOW_HAIR) != std::string::npos)
            EXPECT_NE(materials->GetRainBowHair(id), nullptr) << id;
        else
            EXPECT_NE(materials->GetGameGradientHairMaterial(id), nullptr) << id;
    }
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
    // The showroom lookup also finds in-game accessories, while the in-game lookup above does not
    // find showroom items.
    EXPECT_EQ(prefabs->GetShowroomItem("HotAccessory1")->Name(), "HotAccessory1");
    EXPECT_EQ(prefabs->GetShowroomItem("Nothing"), nullptr);
}

TEST_F(AssetTablesTest, ParticlesComeFromTheLevelPoolAndGoAfterTheirTime) {
    Boot();
    ParticleManager* particles = gm()->ParticleManager();
    // Pooled effects wait, inactive, under the level builder's pool parent.
    engine::Transform* parent = gm()->QZLevelManager->PoolParent->GetTransform();
    // Counts only direct children of the pool parent that are active and carry the clone's name,
    // so waiting effects and those of other types are left out.
    auto activeEffects = [parent] {
        std::vector<engine::SceneObject*> out;
        for (int i = 0; i < parent->ChildCount(); ++i)
            if (parent->GetChild(i)->GetSceneObject()->ActiveSelf() &&
                parent->GetChild(i)->Name() == "HairCollectParticle(Clone)")
                out.push_back(parent->GetChild(i)->GetSceneObject());
        return out;
    };
    // Effects may already be showing after boot, so the checks compare with this count instead of
    // with zero.
    const std::size_t before = activeEffects().size();
    // The checks below tie the arguments to their effect: two colours turn on the two-colour
    // trail, 5 is the sorting order, the two triples are position and scale, and the effect lasts
    // 0.5 seconds.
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
    // Steps just past the 0.5 seconds. The effect is then switched off, not destroyed, which is
    // why its pointer can still be read on the next line.
    StepSeconds(0.55f);
    EXPECT_FALSE(effect->ActiveSelf());

    // A type the table does not name shows nothing.
    particles->particles = {"hairCollectParticle"};
    particles->GetParticle(ParticleType::HairCollectParticle, nullptr, {}, "", true, -1, {}, {}, {}, 1.0f);
    EXPECT_EQ(activeEffects().size(), before);
}

} // namespace

namespace {

// Each table loader with a file of the wrong shape: a line naming the file and the field, the safe
// default, no exception.
TEST(AssetTableLoadersTest, WrongTypesAreLoggedWithFileAndFieldAndReadAsDefaults) {
    engine::Log::SetStderr(false);
    // A row holds the broken text, the loader to run it through and a piece of the error line that
    // must appear.
    struct Case {
        const char* name;
        std::string text;
        std::function<bool(std::string_view, std::string_view)> load;
        const char* named; // in an error line
    };
    // The brackets balance, so this is well-formed JSON and only its depth is the problem. A
    // parser that recursed once per level could run out of stack, so the text must be refused with
    // a line.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // Each loader call works on a new temporary table, so nothing read in one case carries over to
    // the next.
    const auto sprites = [](std::string_view t, std::string_view o) {
        return SpriteManager().FromJson(t, o);
    };
    const auto particles = [](std::string_view t, std::string_view o) {
        return ParticleManager().FromJson(t, o);
    };
    const auto prefabs = [](std::string_view t, std::string_view o) {
        return PrefabManager().FromJson(t, o);
    };
    const auto sounds = [](std::string_view t, std::string_view o) {
        return Scriptables::AudioManager().FromJson(t, o);
    };
    // Positions in the expected text count from zero: in ["Hair", 7] the number is the second
    // entry, so the line must say particles[1].
    const Case cases[] = {
        {"sprite text as a number", R"({"progressSprites": [{"itemName": 5, "fillSprite": "f"}]})", sprites,
         "progressSprites[0] \"itemName\""},
        {"sprite list as an object", R"({"giftBoxSprites": {"a": 1}})", sprites,
         "\"giftBoxSprites\" must be a list"},
        {"sprite sky as a list", R"({"eventSkySprite": [1]})", sprites, "\"eventSkySprite\" must be a text"},
        {"particle name as a number", R"({"particles": ["Hair", 7]})", particles, "particles[1]"},
        {"template table not JSON", "not json at all", prefabs, "a template table is a JSON object"},
        {"template name as a number", R"({"keyPrefab": 12, "accessoryPrefabs": ["Hat", null]})", prefabs,
         "\"keyPrefab\" must be a text"},
        {"template list member", R"({"accessoryPrefabs": ["Hat", null]})", prefabs, "accessoryPrefabs[1]"},
        {"sound name as a number", R"({"clips": [{"name": 3, "hz": 440, "seconds": 0.2}]})", sounds,
         "clips[0] \"name\""},
        {"sound of a billion seconds", R"({"clips": [{"name": "Pop", "hz": 440, "seconds": 1e9}]})", sounds,
         "clips[0] \"seconds\""},
        {"sound pitch as text", R"({"clips": [{"name": "Pop", "hz": "high"}]})", sounds, "clips[0] \"hz\""},
        {"nested too deep", deep, sprites, "nested deeper"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so a line logged by an earlier one cannot satisfy the
        // checks.
        engine::LogCapture log;
        // The returned flag is not examined; what counts is that nothing is thrown and that the
        // lines below are logged.
        EXPECT_NO_THROW(c.load(c.text, "Tables/Broken.json"));
        EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "Tables/Broken.json"));
        // The file and the field are looked for separately, so they need not stand in the same
        // line. On failure the captured error lines are printed.
        EXPECT_TRUE(log.Contains(engine::LogChannel::Error, c.named))
            << ::testing::PrintToString(log.Lines(engine::LogChannel::Error));
    }
}

} // namespace
