/*
 * Checks how text is cut for a typing effect: Reveal writes the first visible characters to its
 * output, and VisibleLength counts how many there are. Both give tags no width unless rich text is
 * turned off, and both count whole code points rather than bytes.
 */
#include "engine/tween/TextTyping.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct RevealCase {
    const char* text;
    int count;
    bool rich;
    const char* expected;
};

class TextReveal : public ::testing::TestWithParam<RevealCase> {};

TEST_P(TextReveal, ShowsTheFirstVisibleCharactersWithWholeTags) {
    const RevealCase& c = GetParam();
    // Starts filled to show that Reveal replaces the old content instead of adding to it.
    std::string out = "left over";
    TextTyping::Reveal(c.text, c.count, out, c.rich);
    EXPECT_EQ(out, c.expected);
}

// In the bold case with a count of 2, "a" and "b" use up the count, "old" and "c" are dropped, and
// the closing tag is still written. A count past the end gives the whole text.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextReveal,
    ::testing::Values(RevealCase{"Hello", 0, true, ""}, RevealCase{"Hello", 3, true, "Hel"},
                      RevealCase{"Hello", 9, true, "Hello"},
                      // Tags are kept whole and the ones after the cut close what was opened.
                      RevealCase{"a<b>bold</b>c", 2, true, "a<b>b</b>"},
                      RevealCase{"<color=#FF0000>red</color> end", 1, true, "<color=#FF0000>r</color>"},
                      RevealCase{"<size=40>A</size>B", 2, true, "<size=40>A</size>B"},
                      // A lone '<' is a character.
                      RevealCase{"1 < 2", 4, true, "1 < "}, RevealCase{"<>x", 1, true, "<"},
                      // Plain mode counts tags as text.
                      RevealCase{"a<b>c", 3, false, "a<b"},
                      // Multi-byte characters are never split.
                      RevealCase{"前往关卡", 2, true, "前往"}, RevealCase{"é<i>ü</i>", 1, true, "é<i></i>"}));

TEST(TextTyping, VisibleLengthSkipsTagsAndCountsCodePoints) {
    EXPECT_EQ(TextTyping::VisibleLength("Hello"), 5);
    // Two letters, one space and three letters make 6. The plain count below adds 3 and 4
    // characters for the tags to the 2 letters.
    EXPECT_EQ(TextTyping::VisibleLength("<b>Hi</b> <color=red>you</color>"), 6);
    EXPECT_EQ(TextTyping::VisibleLength("<b>Hi</b>", false), 9);
    EXPECT_EQ(TextTyping::VisibleLength("前往关卡  "), 6);
    EXPECT_EQ(TextTyping::VisibleLength("a < b"), 5);
    EXPECT_EQ(TextTyping::VisibleLength(""), 0);
}

} // namespace
