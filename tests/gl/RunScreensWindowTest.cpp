// The screens around a run drawn in the window: each one is opened the way the game opens it, the
// frame is read back, and its main button must be drawn where the scene puts it, in its own colour,
// with its label inside. HR_SCREENS_PNG_DIR keeps the pictures.

#include "GlTestSupport.h"

#include "game/core/GameManager.h"
#include "game/core/PrefManager.h"
#include "game/core/ShopPrefManager.h"
#include "game/core/records/ShopItemData.h"
#include "game/runner/player/PlayerController.h"
#include "game/runner/player/RunnerLinks.h"
#include "game/scene/Boot.h"
#include "game/ui/CharacterShowroomPopupPanel.h"
#include "game/ui/ChestButton.h"
#include "game/ui/ChestPanel.h"
#include "game/ui/GameEndPanelController.h"
#include "game/ui/GameWinPanel.h"
#include "game/ui/GiftBoxView.h"
#include "game/ui/InformationPopupPanel.h"
#include "game/ui/MainPanel.h"
#include "game/ui/MainPanelController.h"
#include "game/ui/RestartButtonController.h"
#include "game/ui/SaveYourHairView.h"
#include "game/ui/SettingsPopupPanel.h"
#include "game/ui/StartLongerButton.h"
#include "game/ui/UIManager.h"
#include "game/ui/ZorvikButton.h"

#include "support/TempFolder.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/gl/Png.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

#include <array>
#include <cstdlib>
#include <functional>

using namespace StudioZorvik;
using engine::gl::PixelImage;
using engine::gl::Rgba8;

namespace {

template <class T> T* Find() {
    std::vector<T*> all = engine::Object::FindObjectsOfType<T>(true);
    return all.empty() ? nullptr : all.front();
}

struct Case {
    const char* name;
    std::map<std::string, std::string> remote;
    /// Opens the screen (once, on the frame after the menu is up).
    std::function<void()> open;
    /// The screen's main button, read once the picture is taken.
    std::function<engine::Component*()> button;
    /// Frames drawn in all (the screen opens at about frame 51).
    int frames = 130;
};

void OpenPopup(const char* key, const AnalyticsParameters* parameters = nullptr) {
    UIManager::Instance()->ShowPopup(key, UI::OpenType::self_open, parameters);
}

std::vector<Case> Cases() {
    return {
        {"chest_room",
         {},
         [] {
             for (int i = 0; i < 3; ++i)
                 PrefManager::IncrementKeyCount();
             RunnerLinks::ShowChestPanel();
         },
         []() -> engine::Component* { return Find<ChestPanel>()->_chestButtons[4]->_chestImage; }},
        {"chest_room_continue",
         {},
         [] {
             for (int i = 0; i < 3; ++i)
                 PrefManager::IncrementKeyCount();
             RunnerLinks::ShowChestPanel();
             ChestPanel* room = Find<ChestPanel>();
             for (int i = 0; i < 3; ++i)
                 room->_chestButtons[i]->Button()->Press();
         },
         [] { return Find<ChestPanel>()->_openAllButton; }},
        {"gift_showroom",
         {},
         [] {
             const ShopItemData* item = ShopPrefManager::GetRandomProduct(SubShopType::Trendy);
             UIManager::Instance()->OnCharacterShowroomPopupPanelSetItem.Invoke(item->ItemId, false);
             OpenPopup("CharacterShowroomPopupPanel");
         },
         [] { return Find<CharacterShowroomPopupPanel>()->_claimButton; }},
        {"gift_box_popup",
         {},
         [] {
             const ShopItemData* item = ShopPrefManager::GetRandomProduct(SubShopType::Trendy);
             UIManager::Instance()->OnCharacterShowroomPopupPanelSetItem.Invoke(item->ItemId, true);
             UIManager::Instance()->OnCharacterShowroomPopupPanelGiftBoxOpened.Invoke();
         },
         [] { return Find<GiftBoxViewPopupPanel>()->_giftBoxView->_giftBoxImage; },
         90},
        {"leaderboard_win_gift",
         {{"leaderboard_active_v404", "true"}},
         [] {
             // Three wins banked: the box fills from 60 to 80 percent.
             PrefManager::SetGiftProgress(3);
             GameManager::instance()->GameWinMoney(20);
             UIManager::Instance()->OnGameEnd.Invoke(GameResult::Win, 0.0f);
         },
         []() -> engine::Component* {
             GameWinPanel* win = UIManager::Instance()->_gameEndPanelController->WinPanel();
             return win->GetSceneObject()->GetComponentInChildren<GiftBoxView>(true)->_giftBoxImage;
         }},
        {"settings",
         {},
         [] { UIManager::Instance()->_mainPanelController->GetMainPanel()->_settingsButton->Press(); },
         [] { return Find<SettingsPopupPanel>()->_exitButton; }},
        {"information",
         {{"leaderboard_info_panel_active", "true"},
          {"leaderboard_info_panel_level", "1"},
          {"information_panel_duration", "0.2"}},
         [] { GameManager::instance()->ActiveStatus(GameStatus::MainPanel); },
         [] { return Find<InformationPopupPanel>()->closeButObject->GetComponent<engine::Image>(); }},
        {"locked_feature",
         {},
         [] {
             AnalyticsParameters p;
             p.Set("feature_type", std::string("idle_story"));
             OpenPopup("LockedFeatureInfoPopupPanel", &p);
         },
         [] { return Find<LockedFeatureInfoPopupPanel>()->_playLevelsButton; }},
        {"start_longer",
         {{"longer_hair_button_start_level", "1"}, {"longer_hair_button_frequency", "1"}},
         [] {},
         [] { return Find<StartLongerButton>(); }},
        {"restart",
         {{"restart_button_active", "true"}, {"restart_button_cost", "0"}},
         [] { GameManager::instance()->ActiveStatus(GameStatus::InGame); },
         [] { return Find<RestartButtonController>()->_freeButton; }},
        {"save_your_hair",
         {{"save_your_hair_active", "true"}, {"save_your_hair_duration", "30"}},
         [] {
             GameManager::instance()->ActiveStatus(GameStatus::InGame);
             PlayerController::OnPlayerLostHair.Invoke(10, 9);
         },
         [] { return Find<SaveYourHairView>()->_saveYourHairButton; }},
    };
}

TEST(RunScreensWindowTest, EachScreenDrawsItsMainButtonWhereItIs) {
    HR_REQUIRE_DISPLAY();
    engine::Log::SetStderr(false);
    const char* keep = std::getenv("HR_SCREENS_PNG_DIR");
    for (const Case& c : Cases()) {
        testsupport::TempFolder data;
        BootOptions options;
        options.dataDir = data.Path() + "/user";
        options.seed = 5;
        options.remoteValues = c.remote;
        GameBoot boot(options);
        ASSERT_TRUE(boot.Start()) << c.name;
        engine::gl::WindowOptions window;
        window.width = 360;
        window.height = 640;
        window.vsync = false;
        window.audio = false;
        int openedAt = -1;
        auto script = [&](int frame, engine::InputSystem&) {
            if (openedAt < 0 && boot.AtMainPanel() && frame > 50) {
                openedAt = frame;
                c.open();
            }
        };
        const std::string file = (keep ? std::string(keep) : data.Path()) + "/" + c.name + ".png";
        ASSERT_TRUE(engine::gl::RenderToPng(boot.Engine(), c.frames, file, script, window)) << c.name;
        ASSERT_GE(openedAt, 0) << c.name << ": the menu never came";
        engine::Component* button = c.button();
        ASSERT_NE(button, nullptr) << c.name;
        ASSERT_TRUE(button->GetSceneObject()->ActiveInHierarchy())
            << c.name << ": its main button is not shown";
        auto* rect = dynamic_cast<engine::RectTransform*>(button->GetTransform());
        std::array<engine::Vector2, 4> corners;
        ASSERT_TRUE(rect != nullptr && rect->GetScreenCorners(corners)) << c.name;
        PixelImage img;
        ASSERT_TRUE(engine::gl::Png::Read(file, img)) << c.name;
        // The button's rectangle on the picture (rows from the top), inside the window.
        const int left = std::max(0, static_cast<int>(corners[0].x) + 2);
        const int right = std::min(img.Width() - 1, static_cast<int>(corners[2].x) - 2);
        const int top = std::max(0, img.Height() - 1 - static_cast<int>(corners[2].y) + 2);
        const int bottom = std::min(img.Height() - 1, img.Height() - 1 - static_cast<int>(corners[0].y) - 2);
        ASSERT_TRUE(right > left + 8 && bottom > top + 8) << c.name << ": the button is off screen";
        auto* image = button->GetSceneObject()->GetComponent<engine::Image>();
        ASSERT_NE(image, nullptr) << c.name;
        const Rgba8 own = Rgba8::From(image->GetColor());
        int inColour = 0, total = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x, ++total) {
                const Rgba8 p = img.At(x, y);
                if (std::abs(p.r - own.r) <= 40 && std::abs(p.g - own.g) <= 40 && std::abs(p.b - own.b) <= 40)
                    ++inColour;
            }
        EXPECT_GT(inColour, total / 3) << c.name << ": the button is not drawn in its colour where it is";
        EXPECT_LT(inColour, total) << c.name << ": nothing (no label) is drawn on the button";
        // A tap in the middle of the button reaches the button, not something drawn over it.
        const engine::Vector2 middle{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
        const engine::RaycastResult hit = engine::UISystem::Current()->Raycast(middle);
        engine::SceneObject* under = hit.IsValid() ? hit.object.Get() : nullptr;
        EXPECT_TRUE(under != nullptr &&
                    under->GetTransform()->IsChildOf(button->GetSceneObject()->GetTransform()))
            << c.name << ": a tap in the middle of its main button lands on "
            << (under != nullptr ? under->Name() : std::string("nothing"));
    }
}

} // namespace
