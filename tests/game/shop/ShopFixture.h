#pragma once
// Boots the game in memory to the menu with the shop's screens and drives the shop the way a player
// would: taps on its buttons by their place on the screen.

#include "game/character/ShowroomCharacter.h"
#include "game/core/DataUtility.h"
#include "game/core/GameManager.h"
#include "game/core/PrefManager.h"
#include "game/core/ShopPrefManager.h"
#include "game/scene/Boot.h"
#include "game/services/AdvertisementManager.h"
#include "game/shop/ShopMenuView.h"
#include "game/shop/ShopPanel.h"
#include "game/shop/ShopPanelController.h"
#include "game/shop/ShopPanelObjectsController.h"
#include "game/shop/ShopPanelShopButton.h"
#include "game/ui/UIManager.h"
#include "game/ui/ZorvikButton.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputDriver.h"
#include "engine/sdk/AdNetwork.h"
#include "engine/sdk/Sdk.h"
#include "engine/ui/Carousel.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace shoptest {

/// True when any log line contains the text.
inline bool Logged(const engine::LogCapture& log, std::string_view text) {
    for (const engine::LogLine& line : log.All())
        if (line.text.find(text) != std::string::npos) return true;
    return false;
}

class ShopTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetStderr(false); }

    void Boot(const std::map<std::string, std::string>& remote = {}) {
        StudioZorvik::BootOptions options;
        options.persistPreferences = false;
        options.frames = 300;
        boot = std::make_unique<StudioZorvik::GameBoot>(options);
        ASSERT_TRUE(boot->Start());
        for (const auto& [key, value] : remote)
            Remote(key, value);
        StudioZorvik::BootReport report = boot->Run();
        ASSERT_TRUE(report.reachedMainPanel) << report.Summary();
        driver = std::make_unique<engine::InputDriver>(boot->Engine());
        Step(40); // the menu's input blocker goes after 0.6 s
    }
    void Remote(const std::string& key, const std::string& value) {
        if (engine::Sdk* sdk = engine::SdkSystem::Find()) sdk->Publisher().RemoteConfig().Set(key, value);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            boot->Step();
    }
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }

    StudioZorvik::UIManager* ui() { return StudioZorvik::UIManager::Instance(); }
    StudioZorvik::GameManager* gm() { return StudioZorvik::GameManager::instance(); }
    StudioZorvik::ShopPanelController& controller() { return *StudioZorvik::ShopPanelController::Of(ui()); }
    StudioZorvik::ShopPanel* shop() { return controller().ActiveShopPanel(); }
    StudioZorvik::ShopPanelObjectsController* stage() { return shop()->Stage(); }
    StudioZorvik::ShopMenuView* menuButton() {
        return engine::Object::FindObjectOfType<StudioZorvik::ShopMenuView>(true);
    }
    StudioZorvik::ShowroomCharacter* preview() { return controller().ShopShowroomCharacter(); }
    static bool Shown(engine::Component* c) {
        return c != nullptr && c->GetSceneObject()->ActiveInHierarchy();
    }
    static bool Shown(engine::SceneObject* o) { return o != nullptr && o->ActiveInHierarchy(); }

    bool Tap(engine::Component* c) {
        auto* rect = c ? dynamic_cast<engine::RectTransform*>(c->GetTransform()) : nullptr;
        return rect != nullptr && driver->TapOn(rect);
    }
    /// Opens the shop from the menu's button and waits for its tabs.
    void OpenShop() {
        ASSERT_TRUE(Tap(menuButton()->_openPanelButton));
        StepSeconds(0.2f);
        ASSERT_TRUE(shop()->IsShown());
    }
    /// The shop's tab of a kind and its sub-tab of a kind, by taps.
    void Choose(StudioZorvik::ShopType type, StudioZorvik::SubShopType sub) {
        ASSERT_TRUE(Tap(shop()->FindTab(type)));
        Step(2);
        if (sub != StudioZorvik::SubShopType::Hot) {
            ASSERT_TRUE(Tap(shop()->FindSubTab(sub)));
            Step(2);
        }
    }
    StudioZorvik::ShopPanelShopButton* CellOf(const std::string& id) {
        for (StudioZorvik::ShopPanelShopButton* cell : shop()->shopButtons)
            if (cell->IsActive() && cell->ItemName == id) return cell;
        return nullptr;
    }

    std::unique_ptr<StudioZorvik::GameBoot> boot;
    std::unique_ptr<engine::InputDriver> driver;
};

/// A shop visit with money and rewarded ads: what both shop layouts' tests drive. Puts the mummy offer's
/// clock back as it found it.
class ShopVisitTest : public ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        mummyEnded_ = StudioZorvik::DataUtility::IsMummyOfferTimeEnded;
    }
    void TearDown() override { StudioZorvik::DataUtility::IsMummyOfferTimeEnded = mummyEnded_; }
    engine::AdNetwork& Ads() {
        if (StudioZorvik::AdvertisementManager::Instance() == nullptr) {
            engine::SceneObject::Create("Ads")->AddComponent<StudioZorvik::AdvertisementManager>();
            StepSeconds(1.5f);
        }
        return engine::SdkSystem::Find()->Ads();
    }
    /// Sits through the rewarded ad and closes it.
    void WatchAd() {
        StepSeconds(3.2f);
        Ads().Close();
        Step(2);
    }
    void Rich(int diamonds = 10000) {
        StudioZorvik::PrefManager::SetMoney(diamonds);
        menuButton()->ShowView(false);
    }
    bool mummyEnded_ = false;
};

} // namespace shoptest
