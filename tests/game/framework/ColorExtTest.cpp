/*
 * Checks the colour helpers: a comparison with a tolerance, two ways of mixing, replacing the
 * alpha, and the palette with its random pick. Results are compared through ExpectColor, which
 * looks at alpha too, while the comparison under test ignores it. The tests that touch an image or
 * the random generator create an engine first; the rest work on plain colour values.
 */
#include "game/framework/ColorExt.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace StudioZorvik;
using engine::Color;

namespace {
// Allows a tiny difference in each channel, since mixing and converting from bytes can round.
void ExpectColor(Color a, Color b) {
    EXPECT_NEAR(a.r, b.r, 1e-6f);
    EXPECT_NEAR(a.g, b.g, 1e-6f);
    EXPECT_NEAR(a.b, b.b, 1e-6f);
    EXPECT_NEAR(a.a, b.a, 1e-6f);
}
} // namespace

TEST(ColorExt, TolerantComparisonLeavesAlphaOut) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        Color a, b;
        float threshold;
        bool equal;
    };
    // The first pair differs by 0.0009 in red, inside the 0.001 tolerance, and its opposite alphas
    // do not matter; 0.002 in the second is too much. The last pair holds NaN, which fails every
    // ordered comparison, so even identical inputs with a wide tolerance count as different.
    const Case cases[] = {
        {{0.5f, 0.5f, 0.5f, 1}, {0.5009f, 0.5f, 0.5f, 0}, 0.001f, true},
        {{0.5f, 0.5f, 0.5f, 1}, {0.502f, 0.5f, 0.5f, 1}, 0.001f, false},
        {{0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.6f, 1}, 0.001f, false}, // blue is compared too
        {{0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.6f, 0.5f, 1}, 0.2f, true},
        {{0.5f, nan, 0.5f, 1}, {0.5f, nan, 0.5f, 1}, 1.0f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColorExt::SafeColorEquals(c.a, c.b, c.threshold), c.equal) << c.a.r << " " << c.b.r;
    // Repeats the first case without a threshold, so the default must let a difference of 0.0009
    // pass.
    EXPECT_TRUE(ColorExt::SafeColorEquals({0.5f, 0.5f, 0.5f, 1}, {0.5009f, 0.5f, 0.5f, 0}));
}

TEST(ColorExt, MixesAndAlpha) {
    // Each channel is the mean of the two, 1 and 0 giving 0.5. Alpha is not averaged, which would
    // give 0.6, but comes out as 1.
    ExpectColor(ColorExt::MixColorRGB({1, 0, 0, 1}, {0, 0, 1, 0.2f}), {0.5f, 0, 0.5f, 1});
    // Mixes like inks: a channel that either colour lacks is missing from the result. Yellow and
    // cyan share only green, and red and green on the next line share nothing, which leaves black.
    ExpectColor(ColorExt::MixColorCMY({1, 1, 0, 0.3f}, {0, 1, 1, 0.3f}), {0, 1, 0, 1});
    ExpectColor(ColorExt::MixColorCMY({1, 0, 0}, {0, 1, 0}), {0, 0, 0, 1});
    ExpectColor(ColorExt::SetColorAlpha(Color{0.2f, 0.4f, 0.6f, 1}, 0.5f), {0.2f, 0.4f, 0.6f, 0.5f});
    // Despite the name this returns the whole colour with its alpha replaced, not the alpha value.
    ExpectColor(ColorExt::GetColorAlpha(Color{0.2f, 0.4f, 0.6f, 1}, 0), {0.2f, 0.4f, 0.6f, 0});

    engine::Engine eng;
    engine::Log::SetStderr(false);
    auto* image = engine::SceneObject::Create<engine::RectTransform>("image")->AddComponent<engine::Image>();
    image->SetColor({0.2f, 0.4f, 0.6f, 1});
    ColorExt::SetColorAlpha(image, 0.5f);
    ExpectColor(image->GetColor(), {0.2f, 0.4f, 0.6f, 0.5f});
}

TEST(ColorExt, PaletteOfNamedColours) {
    const auto& colors = ColorExt::MyColors::colors;
    ASSERT_EQ(colors.size(), 140u);
    EXPECT_EQ(colors.front(), (Color32{240, 248, 255, 255}));
    EXPECT_EQ(colors.back(), (Color32{154, 205, 50, 255}));
    EXPECT_TRUE(std::all_of(colors.begin(), colors.end(), [](Color32 c) { return c.a == 255; }));
    // aqua/cyan and fuchsia/magenta stand twice; gray is there once.
    EXPECT_EQ(std::count(colors.begin(), colors.end(), Color32{0, 255, 255, 255}), 2);
    EXPECT_EQ(std::count(colors.begin(), colors.end(), Color32{255, 0, 255, 255}), 2);
    EXPECT_EQ(std::count(colors.begin(), colors.end(), Color32{128, 128, 128, 255}), 1);
    // Bytes are divided by 255, so 51 becomes 0.2.
    ExpectColor(Color32{255, 0, 51, 255}.ToColor(), {1, 0, 0.2f, 1});

    engine::Engine eng;
    engine::Random::InitState(5);
    // Keeps the first draw after seed 5. Getting it again after the pick would mean that the pick
    // had left the generator where the seed put it; the wide range makes a chance match very
    // unlikely.
    const int seeded = engine::Random::Range(0, 1 << 30);
    engine::Random::InitState(5);
    const Color pick = ColorExt::MyColors::GetRandomColor();
    EXPECT_TRUE(std::any_of(colors.begin(), colors.end(),
                            [&](Color32 c) { return ColorExt::SafeColorEquals(c.ToColor(), pick, 1e-6f); }));
    EXPECT_NE(engine::Random::Range(0, 1 << 30), seeded); // the pick reseeded the generator
}
