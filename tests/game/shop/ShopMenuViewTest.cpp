// The menu's shop button: its warning icon against the full price, and the discount period kept in
// the preference store against a clock the test sets.

#include "ShopFixture.h"

#include "game/core/DataUtility.h"

using namespace StudioZorvik;

namespace {

// Checks when the menu's shop button shows its warning icon, discount container and badge, and
// that it leaves no handlers behind. Every test boots the game itself, because the remote settings
// differ and some must be in place before the menu comes up. The period tests hand the bookkeeping
// a time, so hours pass without stepping frames. The ids of the active and the last passed
// discount in the preference store carry the state from one bookkeeping call to the next.
DateTime At(int hours) {
    DateTime t = *DateTime::FromDate(2026, 3, 1, DateTimeKind::Utc);
    // Widened to 64 bits before multiplying, as tick counts outgrow an int. At(12) adds 43200
    // seconds' worth of ticks.
    t.ticks += static_cast<std::int64_t>(hours) * 3600 * DateTime::TicksPerSecond;
    return t;
}

class ShopMenuViewTest : public shoptest::ShopTest {};

TEST_F(ShopMenuViewTest, TheWarningIconWobblesFromTheFullPriceOn) {
    Boot({{"store_discount_available", "true"}});
    ShopMenuView* view = menuButton();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(DataUtility::IsDiscountActive()) << "the discounted price is lower, the rule is not";
    struct Case {
        int money;
        bool shown;
    };
    // The limit of 3000 is inclusive: 2999 stays hidden and 3000 shows.
    for (const Case& c : {Case{2000, false}, Case{2999, false}, Case{3000, true}, Case{12000, true}}) {
        PrefManager::SetMoney(c.money);
        // Called after each change of money, so that the icon is decided on the new amount.
        view->ControlWarningIcon(true);
        EXPECT_EQ(Shown(view->_warningIconObject), c.shown) << c.money;
    }
    // The money is still 12000 from the last case, so false hides the icon whatever the player
    // owns.
    view->ControlWarningIcon(false);
    EXPECT_FALSE(Shown(view->_warningIconObject));
    // It swings while shown.
    view->ControlWarningIcon(true);
    StepSeconds(0.2f);
    EXPECT_GT(view->_warningIconObject->GetTransform()->LocalEulerAngles().z, 5.0f);
}

TEST_F(ShopMenuViewTest, TheDiscountPeriodStartsEndsAndStartsAgainWithANewId) {
    Boot();
    ShopMenuView* view = menuButton();
    view->RunPeriodBookkeeping(At(0));
    EXPECT_FALSE(Shown(view->_discountContainer)) << "no discount under the defaults";
    EXPECT_EQ(PrefManager::ActiveDiscountId(), 0);

    Remote("store_discount_available", "true");
    view->RunPeriodBookkeeping(At(0));
    // The bookkeeping stores the remote id as active and an end 12 hours after the time it was
    // given.
    EXPECT_EQ(PrefManager::ActiveDiscountId(), 1);
    EXPECT_EQ(PrefManager::DiscountEndDate(), At(12));
    EXPECT_TRUE(DataUtility::IsDiscountActive());
    // A period started afresh here would end at At(23).
    view->RunPeriodBookkeeping(At(11)); // a restart inside the period keeps it
    EXPECT_EQ(PrefManager::DiscountEndDate(), At(12));

    // An hour past the end. Id 1 is noted as passed, and the discount is off although the remote
    // switch still says available.
    view->RunPeriodBookkeeping(At(13));
    EXPECT_EQ(PrefManager::LastPassedDiscountId(), 1);
    EXPECT_FALSE(DataUtility::IsDiscountActive());
    EXPECT_FALSE(Shown(view->_discountContainer));

    // The new id differs from the passed one, so a period may start again: from 20 for 12 hours,
    // which gives 32.
    Remote("store_discount_ID", "2");
    view->RunPeriodBookkeeping(At(20));
    EXPECT_EQ(PrefManager::ActiveDiscountId(), 2);
    EXPECT_EQ(PrefManager::DiscountEndDate(), At(32));
    // The countdown's end while the app runs.
    view->OnDiscountTimeEnd();
    // The countdown's handler gets no time; it marks the active id as passed, just as the
    // bookkeeping does after the end date.
    EXPECT_EQ(PrefManager::LastPassedDiscountId(), 2);
    EXPECT_FALSE(Shown(view->_discountContainer));
}

TEST_F(ShopMenuViewTest, TheBadgeShowsEveryBadgeLevelBuiltLevels) {
    Boot({{"store_discount_available", "true"}, {"store_discount_badge_level", "3"}});
    struct Case {
        int passed;
        bool shows;
    };
    // Shows on multiples of the level, zero included: with level 3 that is 0, 3 and 6, but not 1
    // or 2.
    for (const Case& c : {Case{0, true}, Case{1, false}, Case{2, false}, Case{3, true}, Case{6, true}})
        EXPECT_EQ(ShopMenuView::BadgeShows(c.passed), c.shows) << c.passed;
    // Level 0 switches the badge off, even for zero passed levels, which showed it under level 3.
    Remote("store_discount_badge_level", "0");
    EXPECT_FALSE(ShopMenuView::BadgeShows(0));
    // On the menu the timer badge shows its texts.
    Remote("store_discount_badge_level", "1");
    // Level 1 fits any count, so the badge does not depend on how many levels the booted game has
    // passed.
    menuButton()->ShowView(false);
    EXPECT_TRUE(Shown(menuButton()->_discountContainer));
    EXPECT_TRUE(Shown(menuButton()->_timeOfferText));
}

TEST_F(ShopMenuViewTest, AViewThatGoesTakesItsHandlersOffTheGamesStatusEvents) {
    Boot();
    ShopMenuView* view = menuButton();
    ASSERT_NE(view, nullptr);
    // The events are static and have other listeners, so the counts are compared with these
    // readings and not with fixed numbers.
    const std::size_t menu = GameManager::OnGameStatusMainPanel.Count();
    const std::size_t run = GameManager::OnGameStatusInGame.Count();
    const std::size_t idle = GameManager::OnGameStatusIdleArea.Count();
    // Destroyed at once, so the counts can be read without stepping a frame. A handler left behind
    // would be called on a view that is gone.
    engine::Object::DestroyImmediate(view->GetSceneObject());
    EXPECT_EQ(GameManager::OnGameStatusMainPanel.Count(), menu - 1);
    EXPECT_EQ(GameManager::OnGameStatusInGame.Count(), run - 1);
    EXPECT_EQ(GameManager::OnGameStatusIdleArea.Count(), idle - 1);
}

} // namespace
