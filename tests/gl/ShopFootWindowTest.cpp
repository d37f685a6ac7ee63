// The shop opened from the menu's shop button, in the window: the ad banner shows in its place at the
// foot of the screen over the shop, as a phone's banner does, so the shop leaves no empty strip under its
// buttons, and its diamonds are drawn as gems, not plain squares.

#include "GameWindow.h"

#include "engine/gl/PixelImage.h"
#include "engine/ui/Image.h"

#include <cstdlib>

namespace gametest {
namespace {

using engine::gl::Rgba8;

TEST(ShopFootWindowTest, TheBannerShowsUnderTheShopsButtonsAndTheDiamondIsAGem) {
    HR_REQUIRE_DISPLAY();
    for (const char* newShop : {"false", "true"}) {
        SCOPED_TRACE(std::string("new shop ") + newShop);
        GameWindow game(360, 640, {{"new_shop_active", newShop}});
        ASSERT_TRUE(game.Ok());
        ASSERT_TRUE(game.ReachMenu());
        std::optional<ScreenBox> open = game.BoxOf("MainPanel/ShopButton/OpenButton");
        ASSERT_TRUE(open);
        game.Tap(open->Center());
        game.Seconds(2.0f);
        ASSERT_EQ(GameWindow::Status(), GameStatus::Shop);
        engine::SceneObject* banner = game.Find("BannerBox");
        ASSERT_TRUE(banner != nullptr && banner->ActiveInHierarchy());
        std::optional<ScreenBox> place = BoxOf(banner->GetTransform());
        ASSERT_TRUE(place && place->Height() > 20);
        const Rgba8 own = Rgba8::From(banner->GetComponent<engine::Image>()->GetColor());
        const engine::gl::PixelImage shot = game.Window().Capture();
        // Along the banner's place, above and below its label: the banner's own colour.
        int inColour = 0, total = 0;
        for (float fy : {0.12f, 0.88f})
            for (int i = 1; i < 20; ++i, ++total) {
                const int x = static_cast<int>(place->left + place->Width() * i / 20);
                const int y = shot.Height() - 1 - static_cast<int>(place->bottom + place->Height() * fy);
                const Rgba8 p = shot.At(x, y);
                inColour +=
                    std::abs(p.r - own.r) <= 24 && std::abs(p.g - own.g) <= 24 && std::abs(p.b - own.b) <= 24;
            }
        EXPECT_GT(inColour, total * 9 / 10) << "the banner's place under the shop is not the banner";

        // The balance's diamond: drawn as a gem (the picture of tools/make_pictures.py), not a plain tile.
        engine::SceneObject* icon = nullptr;
        Walk(game.Find("Shop")->GetTransform(), [&](engine::Transform* t) {
            if (icon == nullptr && t->GetSceneObject()->Name() == "DiamondIcon" &&
                t->GetSceneObject()->ActiveInHierarchy())
                icon = t->GetSceneObject();
        });
        ASSERT_NE(icon, nullptr);
        std::optional<ScreenBox> gem = BoxOf(icon->GetTransform());
        ASSERT_TRUE(gem && gem->Width() > 8);
        auto at = [&](float fx, float fy) {
            return shot.At(static_cast<int>(gem->left + gem->Width() * fx),
                           shot.Height() - 1 - static_cast<int>(gem->bottom + gem->Height() * fy));
        };
        auto cyan = [](Rgba8 p) { return p.b > 150 && p.g > 140 && p.r < 170; };
        EXPECT_TRUE(cyan(at(0.5f, 0.55f))) << "the diamond's middle is not a diamond's colour";
        EXPECT_FALSE(cyan(at(0.06f, 0.06f)) && cyan(at(0.94f, 0.06f)))
            << "the diamond fills its whole box: a plain tile, not a gem";
    }
}

} // namespace
} // namespace gametest
