#include "engine/gl/PlaceholderArt.h"

#include <gtest/gtest.h>

namespace engine::gl {
namespace {

TEST(PlaceholderArt, NamesPickShapes) {
    using S = PlaceholderShape;
    // Some rows pin which word wins when a name could match two shapes: "back" alone is a left
    // arrow, but "btn_back" is a panel. "hat_07" matches no shape word and falls to the tile.
    struct Case {
        const char* name;
        S shape;
    } cases[] = {
        {"button_green", S::Panel}, {"PopupBackground", S::Panel}, {"progress_fill", S::Bar},
        {"icon_star", S::Star},     {"Diamond", S::Diamond},       {"coin", S::Coin},
        {"heart_full", S::Heart},   {"arrow_next", S::ArrowRight}, {"btn_back", S::Panel},
        {"back", S::ArrowLeft},     {"check_mark", S::Check},      {"close", S::Cross},
        {"lock", S::Lock},          {"pause", S::Pause},           {"play_icon", S::Play},
        {"settings", S::Gear},      {"particle", S::Glow},         {"circle", S::Circle},
        {"ring", S::Ring},          {"hat_07", S::Tile},           {"huewheel", S::HueWheel},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlaceholderShapeFor(c.name), c.shape) << c.name;
}

TEST(PlaceholderArt, TheHueWheelRingsTheSquareWithTheHuesAndIsClearBetween) {
    PlaceholderArt art = GeneratePlaceholder("huewheel");
    const PixelImage& img = art.image;
    ASSERT_FALSE(img.Empty());
    const int w = img.Width(), h = img.Height();
    // The ring at angle 0 is red, at a third of a turn green; the square's top right is red, its bottom
    // black. Rows run from the top.
    const auto right = img.At(w - 6, h / 2),
               up = img.At(w / 2 + static_cast<int>(-0.22f * w), h / 2 - static_cast<int>(0.38f * h));
    // This sample sits 6 pixels in from the right edge at half height, which is angle 0 on the
    // ring.
    EXPECT_GT(right.r, 200);
    EXPECT_LT(right.g, 60);
    // The second sample is 0.22 of the width left of the centre and 0.38 of the height above it:
    // an angle of about 120 degrees at a radius of about 0.44. The height is subtracted because
    // rows count downwards.
    EXPECT_GT(up.g, right.g);
    const auto topRight = img.At(w / 2 + static_cast<int>(0.23f * w), h / 2 - static_cast<int>(0.23f * h));
    EXPECT_GT(topRight.r, 200);
    EXPECT_LT(img.At(w / 2, h / 2 + static_cast<int>(0.23f * h)).r, 40);
    // At 0.33 across the point is past the square's side, near 0.23, and its radius of about 0.34
    // is still inside the ring.
    EXPECT_EQ(img.At(w / 2 + static_cast<int>(0.33f * w), h / 2 + static_cast<int>(0.1f * h)).a, 0)
        << "between square and ring";
    EXPECT_EQ(img.At(0, 0).a, 0);
}

TEST(PlaceholderArt, ShapesAreDrawnWhereTheyShouldBe) {
    for (const char* name : {"icon_star", "diamond", "coin", "heart", "circle", "lock", "settings"}) {
        PlaceholderArt art = GeneratePlaceholder(name);
        const PixelImage& img = art.image;
        ASSERT_FALSE(img.Empty()) << name;
        // Icons: solid in the middle area, clear in the corners.
        EXPECT_EQ(img.At(0, 0).a, 0) << name;
        EXPECT_EQ(img.At(img.Width() - 1, img.Height() - 1).a, 0) << name;
        // Counts nearly solid pixels and asks for more than a sixth of the picture; at 128 by 128
        // that would be over 2730. Soft edges with an alpha of 200 or less do not count.
        int opaque = 0;
        for (int y = 0; y < img.Height(); ++y)
            for (int x = 0; x < img.Width(); ++x)
                opaque += img.At(x, y).a > 200;
        EXPECT_GT(opaque, img.Width() * img.Height() / 6) << name;
        // Icons carry no stretch border, while the panel below must have one.
        EXPECT_EQ(art.border, Vector4{}) << name;
    }
    PlaceholderArt panel = GeneratePlaceholder("panel");
    EXPECT_GT(panel.border.x, 0);
    EXPECT_EQ(panel.image.At(panel.image.Width() / 2, panel.image.Height() / 2).a, 255);
    PlaceholderArt bar = GeneratePlaceholder("progress_fill");
    EXPECT_GT(bar.image.Width(), bar.image.Height());
}

TEST(PlaceholderArt, ColoursFollowTheNameAndStayStable) {
    Rgba8 red = GeneratePlaceholder("icon_red_circle").image.At(64, 64);
    EXPECT_GT(red.r, 150);
    EXPECT_LT(red.g, 100);
    Rgba8 blue = GeneratePlaceholder("blue_circle").image.At(64, 64);
    EXPECT_GT(blue.b, 150);
    EXPECT_LT(blue.r, 100);
    // Stretchable art is light so an image's colour tints it.
    Rgba8 button = GeneratePlaceholder("button").image.At(32, 32);
    // The darkest of the three channels has to pass, so a strongly coloured button would fail.
    EXPECT_GT(std::min({button.r, button.g, button.b}), 180);
    // Unknown names: the same name draws the same, other names another colour.
    EXPECT_EQ(GeneratePlaceholder("hat_07").image.Bytes(), GeneratePlaceholder("hat_07").image.Bytes());
    // Both calls pass the same shape, so only the name can make the colours differ.
    EXPECT_NE(PlaceholderColorFor("hat_07", PlaceholderShape::Tile),
              PlaceholderColorFor("hat_08", PlaceholderShape::Tile));
}

} // namespace
} // namespace engine::gl
