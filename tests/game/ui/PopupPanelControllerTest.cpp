/*
 * Checks how popup requests queue behind one another over a shared dimmed background, and that the
 * UI manager's event table has no repeated names. The fixture builds a small scene with two popups
 * and hands it to a PopupPanelController. ShowPopup opens a request or makes it wait, and
 * HidePopup or a background press closes the current popup and brings up the next. The background
 * stays on until the queue has run out.
 */
#include "game/ui/PopupPanelController.h"
#include "game/ui/UIManager.h"
#include "game/ui/ZorvikPopupPanel.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <set>

using namespace StudioZorvik;

namespace {

// The controller is wired by hand in SetUp and initialised last, once its background and popup
// lists are complete.
class PopupPanelControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderr(false);
        auto* root = engine::SceneObject::Create("Popups");
        controller = root->AddComponent<PopupPanelController>();
        background = engine::SceneObject::Create("Background", root->GetTransform());
        background->AddComponent<engine::Image>();
        backgroundButton = background->AddComponent<engine::Button>();
        background->SetActive(false);
        controller->_popupBackground = background;
        // Keys and panels are two lists matched by position, so each pass must add to both. The
        // popups list keeps the same order: 0 is settings, 1 is information.
        for (const char* key : {"SettingsPopupPanel", "InformationPopupPanel"}) {
            auto* object = engine::SceneObject::Create(key, root->GetTransform());
            object->SetActive(false);
            auto* popup = object->AddComponent<ZorvikPopupPanel>();
            popup->IsAutoEventActive = true;
            controller->_popupKeys.push_back(key);
            controller->_popupPanels.push_back(popup);
            popups.push_back(popup);
        }
        controller->Initialize(nullptr);
    }

    // Created before SetUp runs, so the engine exists when the scene objects are made. The
    // pointers below only refer to those objects and do not own them.
    engine::Engine eng;
    PopupPanelController* controller = nullptr;
    engine::SceneObject* background = nullptr;
    engine::Button* backgroundButton = nullptr;
    std::vector<ZorvikPopupPanel*> popups;
};

// Each request must keep its own open type and parameters while it waits, and not take over those
// of the popup shown before it.
TEST_F(PopupPanelControllerTest, RequestsQueueOneAtATimeWithTheirOwnOpenTypeAndParameters) {
    AnalyticsParameters first{{"from", "menu"}};
    AnalyticsParameters second{{"from", "level_end"}};
    controller->ShowPopup("SettingsPopupPanel", UI::OpenType::self_open, &first, true);
    controller->ShowPopup("InformationPopupPanel", UI::OpenType::forced_open, &second, true);

    EXPECT_TRUE(popups[0]->IsShown());
    EXPECT_FALSE(popups[1]->IsShown());
    EXPECT_TRUE(background->ActiveSelf());
    // The popup on screen no longer counts as queued: two requests leave one waiting.
    EXPECT_EQ(controller->QueuedCount(), 1u);
    ASSERT_NE(popups[0]->OpenParameters().Find("from"), nullptr);

    controller->HidePopup();
    EXPECT_FALSE(popups[0]->IsShown());
    // Closing clears the parameters, so a later opening cannot pick up the old ones.
    EXPECT_TRUE(popups[0]->OpenParameters().Empty());
    EXPECT_TRUE(popups[1]->IsShown());
    EXPECT_EQ(popups[1]->GetOpenType(), UI::OpenType::forced_open);
    EXPECT_TRUE(std::get<std::string>(popups[1]->OpenParameters().Find("from")->Get()) == "level_end");
    EXPECT_TRUE(background->ActiveSelf()) << "the background stays while a request waits";

    controller->HidePopup();
    EXPECT_FALSE(popups[1]->IsShown());
    EXPECT_FALSE(background->ActiveSelf());
    EXPECT_EQ(controller->ActivePopup(), nullptr);
}

TEST_F(PopupPanelControllerTest, TheDimIsAsDarkWhetherOrNotItTakesTaps) {
    engine::Image* dim = background->GetComponent<engine::Image>();
    // The last argument, false, makes a background that ignores taps. A disabled button could fade
    // its image, so the tint must still have full alpha after the refresh.
    controller->ShowPopup("SettingsPopupPanel", UI::OpenType::self_open, nullptr, false);
    backgroundButton->RefreshState(true);
    EXPECT_FALSE(backgroundButton->IsInteractable());
    EXPECT_FLOAT_EQ(dim->TintColor().a, 1.0f);
}

TEST_F(PopupPanelControllerTest, BackgroundClickClosesLikeTheCloseButtonAndTheSameKeyQueuesTwice) {
    controller->ShowPopup("SettingsPopupPanel", UI::OpenType::self_open, nullptr, true);
    controller->ShowPopup("SettingsPopupPanel", UI::OpenType::forced_open, nullptr, true);
    // Closes the first request, and the second at once opens the same panel. IsShown alone could
    // not tell this from a press that did nothing; the change to forced_open does.
    backgroundButton->Press();
    EXPECT_TRUE(popups[0]->IsShown()) << "the second request shows the same popup again";
    EXPECT_EQ(popups[0]->GetOpenType(), UI::OpenType::forced_open);
    backgroundButton->Press();
    EXPECT_FALSE(popups[0]->IsShown());
    EXPECT_FALSE(background->ActiveSelf());
}

// A key that is not in the list is dropped without being queued and without turning on the
// background, which would otherwise cover the screen with no popup to close.
TEST_F(PopupPanelControllerTest, UnknownKeyChangesNothing) {
    controller->ShowPopup("NoSuchPopupPanel", UI::OpenType::self_open, nullptr, true);
    EXPECT_EQ(controller->ActivePopup(), nullptr);
    EXPECT_EQ(controller->QueuedCount(), 0u);
    EXPECT_FALSE(background->ActiveSelf());
}

TEST(UIManagerBus, EveryEventIsDeclaredOnceInTheTable) {
    const auto& table = UIManager::BusTable();
    std::set<std::string> names;
    for (const auto& entry : table)
        EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
    // An empty table would pass the loop above, so a few known names are looked up too.
    EXPECT_TRUE(names.count("OnGameEnd") && names.count("OnCallAfterMoneyFly") &&
                names.count("OnPanelChanged"));
}

} // namespace
