// Reward icon flights: one icon per request flies to its button, fades on the second half of the way and,
// on arrival, the button's count rises by the request's count.

#include "game/core/CoreDataFixture.h"

#include "game/meta/IconFlyView.h"
#include "game/ui/UIManager.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <vector>

using namespace StudioZorvik;
using coredata::CoreDataTest;

namespace {

// The count handlers take the place of the real buttons, so a test sees exactly what each arrival
// delivers and when.
class RewardIconFlightTest : public CoreDataTest {
protected:
    void SetUp() override {
        CoreDataTest::SetUp();
        ui_ = MakeUIManager();
        view_ = engine::SceneObject::Create<engine::RectTransform>("IconFlights", ui_->GetTransform())
                    ->AddComponent<IconFlyView>();
        view_->Subscribe(ui_);
        // Each arrival appends one entry, so the vectors keep the number of deliveries, their
        // order and their sizes.
        ui_->OnFeverButtonIncreaseFeverCount +=
            ZorvikHandler<int>([this](int n) { fever_.push_back(n); }, "Fever");
        ui_->OnStartLongerButtonIncreaseStartLongerCount +=
            ZorvikHandler<int>([this](int n) { longer_.push_back(n); }, "Longer");
    }
    // Small fixed steps let the flight pass through its stages; one second takes about fifty of
    // them.
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += 0.02f)
            engine_->Step(0.02f);
    }
    // Null when fewer icons are in flight, since each flying icon is a child of the view.
    engine::Image* Icon(int i) const {
        return view_->GetTransform()->ChildCount() > i
                   ? view_->GetTransform()->GetChild(i)->GetSceneObject()->GetComponent<engine::Image>()
                   : nullptr;
    }
    UIManager* ui_ = nullptr;
    IconFlyView* view_ = nullptr;
    std::vector<int> fever_, longer_;
};

TEST_F(RewardIconFlightTest, OneIconFliesFadesAndAddsTheWholeCountOnArrival) {
    UIManager::Raise(ui_->OnFeverButtonSetPosition, engine::Vector3{100, 200, 0});
    UIManager::Raise(ui_->OnFeverModeIconFly, engine::Vector3{0, 0, 0}, 350.0f, 2.5f, 2);
    ASSERT_EQ(view_->GetTransform()->ChildCount(), 1) << "one icon, whatever the count";
    engine::Image* icon = Icon(0);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->Sprite(), view_->_feverModeSprite);
    Run(1.0f);
    EXPECT_FLOAT_EQ(icon->GetColor().a, 1.0f) << "the fade starts halfway";
    // At about 1.9 seconds the icon is already fading but nothing has been delivered; by 2.7 it
    // has arrived.
    Run(0.9f);
    EXPECT_LT(icon->GetColor().a, 0.8f);
    EXPECT_TRUE(fever_.empty());
    Run(0.8f);
    // A single entry of 2, not two entries of 1.
    EXPECT_EQ(fever_, std::vector<int>{2});
    EXPECT_EQ(view_->GetTransform()->ChildCount(), 0) << "the icon is gone after its flight";
}

TEST_F(RewardIconFlightTest, TwoRequestsFlyApartAndAnUntoldTargetIsTheOrigin) {
    UIManager::Raise(ui_->OnStartLongerIconFly, engine::Vector3{50, 50, 0}, 350.0f, 2.5f, 1);
    Run(0.5f);
    UIManager::Raise(ui_->OnStartLongerIconFly, engine::Vector3{50, 50, 0}, 350.0f, 2.5f, 3);
    EXPECT_EQ(view_->GetTransform()->ChildCount(), 2);
    // The first icon is now about 2.7 seconds old and has landed, while the second, started half a
    // second later, is still on its way.
    Run(2.2f);
    EXPECT_EQ(longer_, std::vector<int>{1});
    Run(0.6f);
    EXPECT_EQ(longer_, (std::vector<int>{1, 3}));
    // This test never raises a position for the button, so the target keeps its zero default and
    // the flights still deliver.
    EXPECT_EQ(view_->_startLongerPosition, (engine::Vector3{0, 0, 0}));
}

} // namespace
