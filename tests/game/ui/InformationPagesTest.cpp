// The information pages and the locked-feature popup in the booted game: a page opens at the menu,
// plays its clip, and its close button (shown after the wait) sends it into its menu entry; the still
// locked story button tells from which level the story opens instead of starting it.

#include "ScreensFixture.h"

#include "game/story/IdleAreaPanelController.h"
#include "game/ui/InformationPopupPanel.h"
#include "game/ui/PopupPanelController.h"
#include "game/ui/ZorvikButton.h"

#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace StudioZorvik;

namespace {

class InformationPagesTest : public uitest::ScreensTest {
protected:
    template <class T> static T* Find() { return engine::Object::FindObjectOfType<T>(true); }
    // A tap counts only if the button exists, is shown and the driver hits it. A step runs even
    // when it fails, and the caller learns of the failure from the result.
    bool Tap(engine::Component* button) {
        auto* rect =
            button != nullptr ? dynamic_cast<engine::RectTransform*>(button->GetTransform()) : nullptr;
        const bool hit = rect != nullptr && Shown(button) && driver->TapOn(rect);
        Step();
        return hit;
    }
    // Lists the clip of each recorded video call in order. A call without a clip adds an empty
    // string, so the number of entries still equals the number of calls.
    static std::vector<std::string> Clips(const std::string& call) {
        std::vector<std::string> clips;
        for (const engine::SdkCall& c : engine::SdkSystem::Find()->Recorder().CallsOf("video", call))
            clips.push_back(c.args.value("clip", std::string()));
        return clips;
    }
};

} // namespace

TEST_F(InformationPagesTest, TheBoosterPagePlaysItsClipAndClosesIntoTheBoosterEntry) {
    Boot({{"boosterupgrade_info_panel_active", "true"}, {"boosterupgrade_info_panel_level", "1"}});
    auto* page = Find<InformationPopupPanel>();
    ASSERT_TRUE(Shown(page)) << "the page opens at the menu";
    EXPECT_EQ(page->ShownType(), InformationPanelType::BoosterInformationPanel);
    EXPECT_EQ(Clips("play"), std::vector<std::string>{InformationPopupPanel::kPlaceholderClip})
        << "no clip among the assets: the placeholder plays";
    engine::Button* close = page->closeButObject->GetComponent<engine::Button>();
    EXPECT_FALSE(Shown(close)) << "the close button waits";
    // Runs past the close button's wait, because Tap refuses a button that is not shown.
    StepSeconds(2.1f);
    // Looking up an entry that is not registered yields null, which the next line catches.
    const auto* entry = InformationPopupPanel::closePoints[InformationPanelType::BoosterInformationPanel];
    ASSERT_NE(entry, nullptr) << "the menu registered its booster entry";
    // The position is read before the tap, since closing removes the registration, as the count of
    // 0 below checks.
    const engine::Vector3 target = entry->Position();
    ASSERT_TRUE(Tap(close));
    // At 0.45 s the page is still moving, so only its distance is compared: it must be nearer to
    // the entry than the UI root is. Another 0.2 s later it has to be gone.
    StepSeconds(0.45f);
    EXPECT_LT((page->GetTransform()->Position() - target).Magnitude(),
              (ui()->GetTransform()->Position() - target).Magnitude())
        << "on its way into the entry";
    StepSeconds(0.2f);
    EXPECT_FALSE(Shown(page));
    EXPECT_EQ(Clips("stop").size(), 1u);
    EXPECT_EQ(InformationPopupPanel::closePoints.count(InformationPanelType::BoosterInformationPanel), 0u);
    EXPECT_TRUE(PrefManager::GetInformationPanelInfo(InformationPanelType::BoosterInformationPanel));
}

TEST_F(InformationPagesTest, TheLockedStoryButtonOpensTheLockedFeaturePopupNotTheStory) {
    // Level 15 lies above the level the game boots at, so the story is still locked, and the
    // popup's text must then name 15.
    Boot({{"idle_level_end_active", "true"},
          {"idle_level_end_level", "15"},
          {"locked_feature_info_popup_active", "true"}});
    auto* story = Find<IdleStory::IdleAreaMenuView>();
    ASSERT_NE(story, nullptr);
    ASSERT_EQ(story->Look(), "locked");
    ASSERT_TRUE(Tap(story->_button));
    Step();
    EXPECT_EQ(gm()->ActiveStatus(), GameStatus::MainPanel) << "the story did not start";
    auto* locked = Find<LockedFeatureInfoPopupPanel>();
    ASSERT_TRUE(Shown(locked));
    EXPECT_EQ(locked->FeatureType(), "idle_story");
    EXPECT_NE(locked->_descriptionText->GetText().find("15"), std::string::npos)
        << locked->_descriptionText->GetText();
    ASSERT_TRUE(Tap(locked->_exitButton));
    EXPECT_FALSE(Shown(locked));
    EXPECT_EQ(gm()->ActiveStatus(), GameStatus::MainPanel);
}
