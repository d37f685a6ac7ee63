// Texts in every language the tables hold draw with glyphs: the main font's missing characters come
// from the CJK fallback font, right-to-left letters draw from the main font, and a line with no spaces
// breaks between its characters.

#include "engine/gl/PixelImage.h"
#include "engine/gl/TextRasterizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using engine::gl::PixelImage;
using engine::gl::TextRasterizer;
using engine::gl::TextStyle;

const std::string kMainFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

int Covered(const PixelImage& image) {
    int n = 0;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            if (image.At(x, y).a > 128) ++n;
    return n;
}

bool Same(const PixelImage& a, const PixelImage& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.At(x, y).a != b.At(x, y).a) return false;
    return true;
}

TEST(TextFallback, EveryScriptOfTheTablesDrawsWithGlyphs) {
    TextRasterizer withFallback(kMainFont);
    TextRasterizer mainOnly(kMainFont, {});
    ASSERT_TRUE(withFallback.Ok());
    ASSERT_GE(withFallback.FallbackCount(), 1u) << "no CJK font installed (scripts/setup.sh)";
    TextStyle style;
    style.pixelSize = 32;
    style.anchor = 4;
    struct Case {
        const char* name;
        std::string text;
        bool fromFallback;
    } cases[] = {
        {"Chinese", "设置 商店", true},  {"Japanese", "ショップ", true}, {"Korean", "상점", true},
        {"Turkish", "MAĞAZA Şİ", false}, {"Arabic", "متجر", false},      {"Hebrew", "חנות", false},
    };
    for (const Case& c : cases) {
        const PixelImage drawn = withFallback.Render(c.text, style, 400, 60);
        EXPECT_GT(Covered(drawn), 40) << c.name << " draws nothing";
        // The main font alone draws empty boxes for CJK; with the fallback the picture changes.
        const PixelImage plain = mainOnly.Render(c.text, style, 400, 60);
        EXPECT_EQ(!Same(drawn, plain), c.fromFallback) << c.name;
    }
}

TEST(TextFallback, ALineWithoutSpacesBreaksBetweenItsCharacters) {
    TextRasterizer r(kMainFont);
    ASSERT_TRUE(r.Ok());
    TextStyle style;
    style.pixelSize = 30;
    const std::string line = "在跑道上收集贝壳解锁免费和高级奖励";
    const std::vector<std::string> lines = r.BreakLines(line, style, 200);
    ASSERT_GT(lines.size(), 1u);
    std::string joined;
    for (const std::string& l : lines) {
        EXPECT_LE(r.LineWidth(l, style), 200) << l;
        joined += l;
    }
    EXPECT_EQ(joined, line) << "no character lost or cut in half";
}

} // namespace

namespace {

/// The columns [from, to) of two pictures of one size hold the same ink.
bool SameColumns(const PixelImage& a, const PixelImage& b, int from, int to) {
    if (a.Height() != b.Height() || a.Width() != b.Width()) return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = std::max(from, 0); x < std::min(to, a.Width()); ++x)
            if (a.At(x, y).a != b.At(x, y).a) return false;
    return true;
}
/// The first `n` columns, and the last.
bool SameLeftColumns(const PixelImage& a, const PixelImage& b, int n) {
    return SameColumns(a, b, 0, n);
}
bool SameRightColumns(const PixelImage& a, const PixelImage& b, int n) {
    return SameColumns(a, b, a.Width() - n, a.Width());
}

TEST(TextFallback, ArabicLettersJoinAndRightToLeftLinesRunFromTheRight) {
    TextRasterizer r(kMainFont);
    ASSERT_TRUE(r.Ok());
    TextStyle style;
    style.pixelSize = 40;
    style.anchor = 3; // middle left: every line starts at the left edge
    // Four beh letters shaped into their initial, medial and final forms draw as the presentation forms
    // written out, and not as four isolated letters.
    const PixelImage word = r.Render("بببب", style, 300, 60);
    const PixelImage joined = r.Render("\uFE91\uFE92\uFE92\uFE90", style, 300, 60);
    const PixelImage isolated = r.Render("\uFE8F\uFE8F\uFE8F\uFE8F", style, 300, 60);
    EXPECT_GT(Covered(word), 40);
    EXPECT_TRUE(Same(word, joined)) << "the letters were not joined";
    EXPECT_FALSE(Same(word, isolated));
    // Hebrew draws too, from the main font.
    EXPECT_GT(Covered(r.Render("חנות", style, 300, 60)), 40);
    // A number in an Arabic line stands on the left of the word it follows.
    const PixelImage number = r.Render("15", style, 300, 60);
    const int w = r.LineWidth("15", style);
    ASSERT_GT(w, 0);
    EXPECT_TRUE(SameLeftColumns(r.Render("مرحلة 15", style, 300, 60), number, w));
    EXPECT_FALSE(SameLeftColumns(r.Render("SHOP 15", style, 300, 60), number, w));
}

TEST(TextFallback, SpacesAndSignsBesideANumberInARightToLeftLineReadRightToLeft) {
    TextRasterizer r(kMainFont);
    ASSERT_TRUE(r.Ok());
    TextStyle style;
    style.pixelSize = 40;
    style.anchor = 5; // middle right: the line's first word stands at the right edge
    const int w = r.LineWidth("15", style);
    ASSERT_GT(w, 0);
    const PixelImage number = r.Render("15", style, 300, 60);
    // The number the line starts with stands at the right edge, its space on its left, not after it.
    for (const char* line : {"15 مرحلة", "15 שלב", "15: مرحلة"})
        EXPECT_TRUE(SameRightColumns(r.Render(line, style, 300, 60), number, w)) << line;
    // The sign after a word follows it to the left: "مرحلة: 15" ends with the number at the left edge.
    style.anchor = 3;
    const PixelImage left = r.Render("15", style, 300, 60);
    EXPECT_TRUE(SameLeftColumns(r.Render("مرحلة: 15", style, 300, 60), left, w));
}

} // namespace
