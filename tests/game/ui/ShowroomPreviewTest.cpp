// The prize showroom's 3D preview on the booted game: each kind of item dressed on the preview
// character or stood on the stand, the stage's camera drawing only its layers into the popup's
// picture, and a hidden popup leaving nothing behind.
#include "ScreensFixture.h"

#include "game/character/Accessory.h"
#include "game/character/CharacterChanger.h"
#include "game/character/ModelInfo.h"
#include "game/character/ShowroomCharacter.h"
#include "game/core/MaterialManager.h"
#include "game/core/ShopPrefManager.h"
#include "game/core/records/GameResult.h"
#include "game/core/records/ShopItemData.h"
#include "game/ui/CharacterShowroomPopupPanel.h"
#include "game/ui/PopupPanelController.h"

#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"

#include <algorithm>

using namespace StudioZorvik;

namespace {

class ShowroomPreviewTest : public uitest::ScreensTest {
protected:
    // Booting here instead of in the test bodies means a failed boot assertion skips the body, as
    // googletest does not run it after a fatal failure in SetUp.
    void SetUp() override {
        ScreensTest::SetUp();
        Boot();
    }
    // The popup is looked up while it is still hidden, and the item is handed over before it opens
    // so that it opens on that item. The 12 frames afterwards bring the stage up but are few
    // enough that the stand has hardly turned, which the pose checks rely on.
    CharacterShowroomPopupPanel* Show(const std::string& itemId) {
        auto* showroom = engine::Object::FindObjectOfType<CharacterShowroomPopupPanel>(true);
        ui()->OnCharacterShowroomPopupPanelSetItem.Invoke(itemId, false);
        ui()->ShowPopup("CharacterShowroomPopupPanel", UI::OpenType::self_open);
        StepSeconds(0.2f);
        return showroom;
    }
    void Hide() {
        ui()->_popupPanelController->HidePopup();
        StepSeconds(0.6f);
    }
    const Felmora::MaterialManager& Materials() { return *gm()->MaterialManager(); }
    // Joins the boxes of all the parts by adding the two extreme corners of each. The object needs
    // at least one renderer, because the first one's box is the starting value.
    static engine::Bounds WorldBounds(engine::SceneObject* o) {
        std::vector<engine::Renderer*> parts = o->GetComponentsInChildren<engine::Renderer>(false);
        engine::Bounds all = parts.front()->GetBounds();
        for (engine::Renderer* r : parts) {
            all.Encapsulate(r->GetBounds().min());
            all.Encapsulate(r->GetBounds().max());
        }
        return all;
    }
};

TEST_F(ShowroomPreviewTest, HairColoursAndSkinsAreDressedOnTheTurningCharacter) {
    // A hair colour needs strands to go on, and they come from the worn style. Fixing the style
    // first lets the test look for "Wavy" in the preview's hair whichever item is shown.
    ShopPrefManager::SetActiveItem(ShopType::HairStyle, "WavyHair");
    struct Case {
        std::string item;
        std::string skin;
    };
    // The two colours are shown on the default skin, so Player0 is expected for them; the third
    // item is a skin itself and replaces it.
    for (const Case& c : {Case{"TrendyHair0", "Player0"}, Case{"Rainbow_GreenToBlue", "Player0"},
                          Case{"Player5", "Player5"}}) {
        SCOPED_TRACE(c.item);
        CharacterShowroomPopupPanel* showroom = Show(c.item);
        ASSERT_NE(showroom->Stage(), nullptr);
        EXPECT_TRUE(Shown(showroom->Stage())) << "the stage is up with the popup";
        ShowroomCharacter* preview = showroom->ShowroomCharacterRef;
        ASSERT_NE(preview, nullptr);
        EXPECT_TRUE(Shown(preview->GetSceneObject()));
        EXPECT_FALSE(Shown(showroom->_accessoryParent));
        ASSERT_NE(preview->CharacterChanger->LastActivatedDress(), nullptr);
        EXPECT_EQ(preview->CharacterChanger->LastActivatedDress()->Name, c.skin);
        EXPECT_TRUE(engine::Tween::IsPlayingId(CharacterShowroomPopupPanel::PlatformTweenId));
        // The worn style gives the colour its strands; they are what the colour went on.
        ASSERT_NE(preview->Hair(), nullptr);
        EXPECT_NE(preview->Hair()->Name().find("Wavy"), std::string::npos) << preview->Hair()->Name();
        const std::vector<engine::Renderer*>& strands = showroom->HairRenderers();
        ASSERT_GE(strands.size(), 4u);
        // A gradient puts one material on all the strands, while a rainbow deals its materials out
        // in turn: with three of them, strand 4 would wear number 1. Comparing with a one-element
        // list also checks that no strand carries a second material.
        if (c.item == "TrendyHair0") {
            const auto* gradient = Materials().GetShowroomGradientHairMaterial("TrendyHair0");
            ASSERT_NE(gradient, nullptr);
            for (engine::Renderer* strand : strands)
                EXPECT_EQ(strand->SharedMaterials(), std::vector<Felmora::MaterialPtr>{gradient->hairMat});
        } else if (c.item == "Rainbow_GreenToBlue") {
            const auto* rainbow = Materials().GetRainBowHair("Rainbow_GreenToBlue");
            ASSERT_NE(rainbow, nullptr);
            // An empty list has to stop the test here, since the loop below takes the strand index
            // modulo its size.
            ASSERT_FALSE(rainbow->rainbowMaterials.empty());
            for (std::size_t i = 0; i < strands.size(); ++i)
                EXPECT_EQ(strands[i]->SharedMaterials(),
                          std::vector<Felmora::MaterialPtr>{
                              rainbow->rainbowMaterials[i % rainbow->rainbowMaterials.size()]})
                    << "strand " << i << " cycles through the rainbow";
        }
        // The character stands upright on the turning platform.
        StepSeconds(0.7f);
        // Turning about the vertical does not change the up vector, so this holds at any moment of
        // the turn. A value above 0.99 allows a lean of about 8 degrees.
        const engine::Vector3 up = preview->Model()->GetTransform()->Up();
        EXPECT_GT(up.y, 0.99f) << "up " << up.x << "," << up.y << "," << up.z;
        Hide();
    }
}

TEST_F(ShowroomPreviewTest, HairStylesAndAccessoriesStandByTheirShowroomPoseOnTheTurningStand) {
    for (const char* item : {"BraidHair", "TrendyAccessory4", "Bag3"}) {
        SCOPED_TRACE(item);
        CharacterShowroomPopupPanel* showroom = Show(item);
        engine::SceneObject* made = showroom->StandItem();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetTransform()->Parent(), showroom->_accessoryParent);
        EXPECT_EQ(made->Layer(), engine::LayerMask::NameToLayer("Showroom"));
        // The comparison above could also hold for a layer name the engine does not know, if both
        // sides got the same answer for it; the lower bound rules that out.
        EXPECT_GE(engine::LayerMask::NameToLayer("Showroom"), 8) << "the game names the layer";
        EXPECT_FALSE(Shown(showroom->ShowroomCharacterRef->GetSceneObject()))
            << "no character with a stand item";
        EXPECT_TRUE(engine::Tween::IsPlayingId(CharacterShowroomPopupPanel::AccessoryParentTweenId));
        // It stands by its own showroom pose, which fits it to the stand's size and centres it on its
        // axis (before it has turned far).
        const auto* poses = made->GetComponent<SkinSystem::Accessory>();
        ASSERT_NE(poses, nullptr) << "every stand look carries its poses";
        const engine::Transform* t = made->GetTransform();
        // The pose is compared in local space because the parent is turning: world values would
        // change with every frame, local ones stay as the pose set them.
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(t->LocalPosition()[k], poses->InShowroomTransform.Position[k], 1e-3f);
            EXPECT_NEAR(t->LocalScale()[k], poses->InShowroomTransform.Scale[k], 1e-3f);
        }
        const engine::Bounds b = WorldBounds(made);
        const engine::Vector3 size = b.size();
        // The longest edge of the item should match the stand's scale. The tolerance is wide
        // because the box follows the world axes and its edges change as soon as the item is
        // turned a little.
        EXPECT_NEAR(std::max({size.x, size.y, size.z}), showroom->_accessoryParent->LossyScale().y, 0.35f);
        const engine::Vector3 axis = showroom->_accessoryParent->Position();
        EXPECT_NEAR(b.center.x, axis.x, 0.2f);
        EXPECT_NEAR(b.center.y, axis.y, 0.2f);
        Hide();
        EXPECT_FALSE(Shown(showroom->Stage())) << "the stage goes with the popup";
    }
}

TEST_F(ShowroomPreviewTest, TheStageCameraDrawsOnlyTheShowroomIntoThePopupsPicture) {
    // The run camera, before the shop that opens behind the showroom switches it off.
    engine::Camera* run = engine::Camera::Main();
    ASSERT_NE(run, nullptr);
    CharacterShowroomPopupPanel* showroom = Show("Bag3");
    // A plain pointer would dangle once the item is destroyed. The Ref can be asked afterwards
    // whether its object still exists, which is how the destruction is checked below.
    engine::Ref<engine::SceneObject> first(showroom->StandItem());
    auto* camera = showroom->Stage()->GetComponentInChildren<engine::Camera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->TargetTexture(), "Showroom");
    // Each layer is one bit of the mask, so a nonzero result means the camera draws that layer and
    // zero means it leaves it out.
    const int mask = camera->CullingMask();
    EXPECT_NE(mask & (1 << engine::LayerMask::NameToLayer("Showroom")), 0);
    EXPECT_NE(mask & (1 << engine::LayerMask::NameToLayer("UI")), 0) << "the preview steps dress on \"UI\"";
    EXPECT_EQ(mask & (1 << engine::LayerMask::NameToLayer("Default")), 0) << "not the track";
    // Far enough from the run camera that it never sees the stage.
    EXPECT_GT((showroom->Stage()->GetTransform()->Position() - run->GetTransform()->Position()).Magnitude(),
              run->FarClipPlane());
    Hide();
    // The rotation is taken after the first hiding and compared after the second, with another
    // item shown in between. Both must end at the same angle within half a degree, however far the
    // stand had turned.
    const engine::Quaternion turned = showroom->_accessoryParent->Rotation();
    Show("HotAccessory1");
    EXPECT_FALSE(first) << "the next showing destroys the last stand item";
    ASSERT_NE(showroom->StandItem(), nullptr);
    Hide();
    EXPECT_LT(engine::Quaternion::Angle(turned, showroom->_accessoryParent->Rotation()), 0.5f)
        << "the stand is back at its first rotation";
}

TEST_F(ShowroomPreviewTest, AnItemPickedUpOnTheTrackIsOfferedOverTheWinScreen) {
    const ShopItemData* item = ShopPrefManager::GetShopItem("Player5");
    ASSERT_NE(item, nullptr);
    // The pass with the switch on comes first and ends by closing the popup and the win screen and
    // dropping the item, so the second pass starts from a clean state. The pass with the switch
    // off leaves early and skips that closing, so it has to stay last.
    for (bool laneOn : {true, false}) {
        SCOPED_TRACE(laneOn);
        engine::SdkSystem::Find()->Publisher().RemoteConfig().Set("item_on_lane_v2",
                                                                  laneOn ? "true" : "false");
        // The item is set in both passes, which leaves the switch as the one thing that decides
        // whether the showroom opens over the win screen.
        gm()->TakedOnLaneItem = *item;
        ui()->OnGameEnd.Invoke(GameResult::Win, 0.0f);
        StepSeconds(0.5f);
        EXPECT_TRUE(win()->IsShown());
        auto* showroom =
            dynamic_cast<CharacterShowroomPopupPanel*>(ui()->_popupPanelController->ActivePopup());
        if (!laneOn) {
            EXPECT_EQ(showroom, nullptr) << "the switch is off";
            continue;
        }
        ASSERT_NE(showroom, nullptr);
        ASSERT_NE(showroom->Item(), nullptr);
        EXPECT_EQ(showroom->Item()->ItemId, "Player5");
        EXPECT_FALSE(showroom->IsPrize());
        EXPECT_TRUE(showroom->_itemOnLaneTakedText->GetSceneObject()->ActiveInHierarchy())
            << "the lane label";
        EXPECT_FALSE(CharacterShowroomPopupPanel::CheckGiftResettable) << "no gift progress is reset for it";
        EXPECT_EQ(showroom->ShowroomCharacterRef->CharacterChanger->LastActivatedDress()->Name, "Player5");
        Hide();
        end()->HidePanel();
        gm()->TakedOnLaneItem.reset();
        StepSeconds(0.5f);
    }
}

} // namespace
