// Dressing a character by name: the model and dress shown, the wings event, the base hair cap picked
// by the worn hair style, and an unknown name leaving the look alone.

#include "game/character/CharacterChanger.h"
#include "game/character/DressInfo.h"
#include "game/character/HairInfo.h"
#include "game/character/ModelInfo.h"
#include "game/core/DeviceQualityManager.h"
#include "game/core/ShopPrefManager.h"
#include "game/runner/player/HairBaseController.h"
#include "game/runner/player/PlayerVisualController.h"

#include "engine/core/Core.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

namespace {

using namespace StudioZorvik;
using namespace StudioZorvik::SkinSystem;

// Builds a runner with three bodies in a fixed order, Female 0, Male 1 and Mummy 2, and the tests
// pick bodies by these indexes. Each body has a three-slot mesh, two dresses and seven hair caps.
class CharacterChangerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderr(false);
        DeviceQualityManager::IsLowQuality = false;
        root = engine::SceneObject::Create("Runner");
        visuals = root->AddComponent<PlayerVisualController>();
        // The handler is attached before any dressing, so wingCalls holds the calls from the first
        // one on.
        visuals->OnControlWings += wings;
        changer = root->AddComponent<CharacterChanger>();
        for (const char* name : {"Female", "Male", "Mummy"}) {
            engine::SceneObject* body = engine::SceneObject::Create(name, root->GetTransform());
            auto* model = body->AddComponent<ModelInfo>();
            model->myCharacterChanger = changer;
            engine::SceneObject* mesh = engine::SceneObject::Create("Mesh", body->GetTransform());
            auto* renderer = mesh->AddComponent<engine::MeshRenderer>();
            // Three materials with different names let a test tell which slots a dressing replaced
            // and which it left.
            renderer->SetSharedMaterials({engine::Material::Create("a"), engine::Material::Create("b"),
                                          engine::Material::Create("c")});
            model->HighQuality = mesh;
            // IDs start at 1 and indexes at 0, so Dresses[0] has ID 1 and Dresses[1] has ID 2.
            for (int id : {1, 2}) {
                engine::SceneObject* dress =
                    engine::SceneObject::Create("Dress" + std::to_string(id), body->GetTransform());
                auto* info = dress->AddComponent<DressInfo>();
                info->ID = id;
                info->Cloth = engine::Material::Create("cloth" + std::to_string(id));
                model->Dresses.emplace_back(info);
            }
            // The IDs have gaps, so an index is not an ID: HairInfos[3] is cap 5. A lookup that
            // mixed up the two would show the wrong cap.
            for (int id : {1, 2, 4, 5, 6, 7, 9}) {
                engine::SceneObject* cap =
                    engine::SceneObject::Create("Cap" + std::to_string(id), body->GetTransform());
                cap->AddComponent<HairInfo>()->ID = id;
                model->HairInfos.emplace_back(cap->GetComponent<HairInfo>());
            }
            changer->ModelInfos.emplace_back(model);
        }
        // The first number matches a DressInfo ID on the body of the given type, so "Player31"
        // leads to Dresses[1] of the female. The last number is the cap that SetBaseHairType is
        // expected to show.
        changer->DressSkins = {{1, "Player0", ModelType::Female, 2},
                               {2, "Player31", ModelType::Female, 2},
                               {1, "Player5", ModelType::Male, 2},
                               {1, "Player8", ModelType::Mummy, 2}};
    }
    // The quality flag is static and outlives the fixture, so a low-quality case must not leave it
    // set for the next test.
    void TearDown() override { DeviceQualityManager::IsLowQuality = false; }

    /// Gives the female model a hair-style object with that style.
    void WearStyle(HairStyleType style) {
        ModelInfo* female = changer->ModelInfos[0].Get();
        engine::SceneObject* hair = engine::SceneObject::Create("Hair", female->GetTransform());
        hair->AddComponent<HairTypeHolder>()->hairStyle = style;
    }
    // Gives the ID of the active cap, or -1 when none is active. A second active cap fails the
    // test but does not stop the loop, and the last one found is returned.
    int ShownCap(ModelInfo* model) const {
        int shown = -1;
        for (const auto& cap : model->HairInfos)
            if (cap->GetSceneObject()->ActiveSelf()) {
                EXPECT_EQ(shown, -1) << "one cap at a time";
                shown = cap->ID;
            }
        return shown;
    }

    // Declared first, so it is built before the other members and destroyed after them.
    engine::Engine eng;
    engine::SceneObject* root = nullptr;
    PlayerVisualController* visuals = nullptr;
    CharacterChanger* changer = nullptr;
    std::vector<bool> wingCalls;
    // Declared after wingCalls, so the handler is destroyed before the list it writes to.
    ZorvikHandler<bool> wings{[this](bool on) { wingCalls.push_back(on); }, "Wings"};
};

TEST_F(CharacterChangerTest, DressingShowsTheModelAndDressAndRaisesTheWingsEvent) {
    changer->SetDress("Player31");
    ModelInfo* female = changer->ModelInfos[0].Get();
    EXPECT_EQ(changer->ActiveModel(), female);
    EXPECT_TRUE(female->GetSceneObject()->ActiveSelf());
    EXPECT_FALSE(changer->ModelInfos[1]->GetSceneObject()->ActiveSelf());
    EXPECT_TRUE(female->Dresses[1]->GetSceneObject()->ActiveSelf());
    EXPECT_FALSE(female->Dresses[0]->GetSceneObject()->ActiveSelf());
    // A female body with three slots takes the dress's materials.
    EXPECT_EQ(female->GetRenderer(false)->SharedMaterials()[2], female->Dresses[1]->Cloth);

    changer->SetDress("Player5");
    EXPECT_EQ(changer->ActiveModelType, ModelType::Male);
    EXPECT_FALSE(female->GetSceneObject()->ActiveSelf());
    // The calls came from Player31, Player5 and Player0 in that order, so only the first reports
    // wings.
    changer->SetDress("Player0");
    // Every dressing tells the character's visuals whether the winged skin is worn.
    EXPECT_EQ(wingCalls, (std::vector<bool>{true, false, false}));
}

TEST_F(CharacterChangerTest, AnUnknownNameKeepsTheLook) {
    changer->SetDress("Player0");
    // Capturing starts after the valid dressing, so the error line can only come from the unknown
    // name.
    engine::LogCapture log;
    changer->SetDress("Player999");
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "Player999"));
    EXPECT_EQ(changer->ActiveModel(), changer->ModelInfos[0].Get());
    EXPECT_EQ(changer->LastActivatedDress()->Name, "Player0");
}

TEST_F(CharacterChangerTest, TheBaseHairCapFollowsTheWornStyle) {
    // One row gives the worn style, the quality flag and the cap ID expected. Rabbit and PonyTail
    // have a cap of their own for low quality (6 becomes 7, 4 becomes 5); the other styles are
    // expected to land on cap 1 or 2.
    struct Case {
        HairStyleType style;
        bool low;
        int cap;
    };
    const Case cases[] = {
        {HairStyleType::Rabbit, false, 6},   {HairStyleType::Rabbit, true, 7},
        {HairStyleType::PonyTail, false, 4}, {HairStyleType::PonyTail, true, 5},
        {HairStyleType::Curly, false, 1},    {HairStyleType::Wavy, true, 1},
        {HairStyleType::Braid, false, 2},    {HairStyleType::Straigth, true, 2},
    };
    for (const Case& c : cases) {
        // Each case builds a fresh runner, since the hair object added by WearStyle for the
        // previous case would otherwise still hang on the female body. SetUp also clears the
        // quality flag, so the flag has to be set after it.
        SetUp();
        WearStyle(c.style);
        DeviceQualityManager::IsLowQuality = c.low;
        changer->SetDress("Player0");
        ModelInfo* female = changer->ModelInfos[0].Get();
        EXPECT_EQ(ShownCap(female), c.cap) << static_cast<int>(c.style) << " low " << c.low;
        // The recorded cap must agree with the visible one; -1 stands for no record, so a missing
        // one fails the comparison instead of being dereferenced.
        EXPECT_EQ(female->ActiveHairInfo.Get() ? female->ActiveHairInfo->ID : -1, c.cap);
        // The dress's own choice whatever the style.
        changer->SetBaseHairType();
        // Cap 2 comes from the last number of the Player0 row. In the first case the shown cap
        // goes from 6 to 2 although the Rabbit style is still worn.
        EXPECT_EQ(ShownCap(female), 2);
        // The sponsor's cap.
        changer->SetOmbrelHairStyle();
        EXPECT_EQ(ShownCap(female), 9);
    }
}

TEST_F(CharacterChangerTest, ADressWithItsOwnCapKeepsItAndAMummyKeepsItsMaterials) {
    ModelInfo* female = changer->ModelInfos[0].Get();
    // This cap hangs under the dress and is not in the model's HairInfos. Its ID, 42, matches none
    // of the body's caps, so it cannot be confused with them.
    engine::SceneObject* own = engine::SceneObject::Create("OwnCap", female->Dresses[0]->GetTransform());
    own->AddComponent<HairInfo>()->ID = 42;
    WearStyle(HairStyleType::Rabbit);
    // Cap 5 is switched on by hand as a marker. Choosing by style would show cap 6 for Rabbit and
    // no other, so cap 5 still being active proves that step was skipped.
    female->HairInfos[3]->GetSceneObject()->SetActive(true);
    changer->SetDress("Player0");
    EXPECT_EQ(female->ActiveHairInfo->ID, 42);
    EXPECT_TRUE(female->HairInfos[3]->GetSceneObject()->ActiveSelf())
        << "the model's caps are left as they were";

    ModelInfo* mummy = changer->ModelInfos[2].Get();
    // A copy taken before dressing. The mummy has three slots like the female, so the slot count
    // alone must not decide whether materials are replaced.
    const auto before = mummy->GetRenderer(false)->SharedMaterials();
    changer->SetDress("Player8");
    EXPECT_EQ(mummy->GetRenderer(false)->SharedMaterials(), before);
}

TEST_F(CharacterChangerTest, AMaleDressWritesSkinAndMakeUpAndTheSponsorColourCapsFemalesOnly) {
    ModelInfo* male = changer->ModelInfos[1].Get();
    // SetUp gives dresses only a Cloth, so the male skin and make-up are supplied here. They go to
    // slots 0 and 1, whereas the female body's slot 2 takes the Cloth.
    male->Dresses[0]->Skin = engine::Material::Create("maleSkin");
    male->Dresses[0]->MakeUp = engine::Material::Create("maleMakeUp");
    changer->SetDress("Player5");
    const auto slots = male->GetRenderer(false)->SharedMaterials();
    EXPECT_EQ(slots[0], male->Dresses[0]->Skin);
    EXPECT_EQ(slots[1], male->Dresses[0]->MakeUp);
    EXPECT_EQ(slots[2]->Name(), "c") << "the third slot is the body's own";

    // The sponsor's hair colour brings its own cap, on female bodies only.
    ShopPrefManager::SetActiveItem(ShopType::Hair, "OmbrelHair1");
    WearStyle(HairStyleType::Rabbit);
    changer->SetDress("Player0");
    EXPECT_EQ(ShownCap(changer->ModelInfos[0].Get()), 9);
    changer->SetDress("Player5");
    EXPECT_NE(ShownCap(male), 9);
    // The active item is set through a static call and is not tied to the fixture, so the
    // sponsor's colour is replaced before other tests dress a character.
    ShopPrefManager::SetActiveItem(ShopType::Hair, "NULL_GRADIENT");
}

TEST_F(CharacterChangerTest, AccessoryPlacementsAndBonesOfAModel) {
    ModelInfo* female = changer->ModelInfos[0].Get();
    female->Head = engine::SceneObject::Create("Head", female->GetTransform())->GetTransform();
    female->Hand = engine::SceneObject::Create("Hand", female->GetTransform())->GetTransform();
    AccessorySkinInfo hat;
    hat.CharacterData.objectName = "HotAccessory3";
    hat.CharacterData.accessoryParentType = AccessoryParentType::Head;
    female->AccesorySkins = {hat};
    const CharacterData* found = female->GetCharacterData("HotAccessory3");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(female->GetParent(found->accessoryParentType), female->Head.Get());
    EXPECT_EQ(female->GetParent(AccessoryParentType::Hand), female->Hand.Get());
    // The cast makes a parent type for which the model must answer null instead of falling back to
    // one of its bones.
    EXPECT_EQ(female->GetParent(static_cast<AccessoryParentType>(5)), nullptr);
    EXPECT_EQ(female->GetCharacterData("Bag9"), nullptr);
    // The name is recorded even though the lookup failed, so lastAccessoryName means the last one
    // asked for, not the last one found.
    EXPECT_EQ(female->lastAccessoryName, "Bag9");
}

} // namespace
