/*
 * Checks the name tables behind EnumNames: their order, the conversion between values and text in
 * both directions, and what happens to values or text without an entry. The enums cover the three
 * ways to get a table: ZORVIK_ENUM, ZORVIK_ENUM_NAMES on an existing enum, and the nested form
 * inside a class.
 */
#include "game/framework/EnumNames.h"

#include <gtest/gtest.h>

namespace enumtest {
// Declared out of value order, with gaps and an alias, to check the table's ordering.
ZORVIK_ENUM(Sparse, int, Ten = 10, Minus = -3, Zero = 0, One, AlsoOne = 1);

enum class Plain : unsigned char { A, B, C };
ZORVIK_ENUM_NAMES(Plain, A, B, C);

struct Holder {
    ZORVIK_NESTED_ENUM(Inner, short, X = 5, Y);
};
} // namespace enumtest

using enumtest::Holder;
using enumtest::Plain;
using enumtest::Sparse;

TEST(EnumNames, NamesAreInValueOrder) {
    // Count counts names, not distinct values: -3, 0, 1, 1 and 10 give 5.
    EXPECT_EQ(EnumNames::Count<Sparse>(), 5u);
    EXPECT_EQ(EnumNames::Names<Sparse>(),
              (std::vector<std::string_view>{"Minus", "Zero", "One", "AlsoOne", "Ten"}));
    EXPECT_EQ(EnumNames::Values<Plain>(), (std::vector<Plain>{Plain::A, Plain::B, Plain::C}));
    EXPECT_EQ(EnumNames::Names<Holder::Inner>(), (std::vector<std::string_view>{"X", "Y"}));
    static_assert(EnumNames::Count<Plain>() == 3);
}

TEST(EnumNames, ToStringAndParseRoundTrip) {
    EXPECT_EQ(EnumNames::ToString(Sparse::Minus), "Minus");
    EXPECT_EQ(EnumNames::ToString(Sparse::AlsoOne), "One"); // the first name of a value wins
    EXPECT_EQ(EnumNames::ToString(static_cast<Sparse>(77)), "77");
    EXPECT_EQ(EnumNames::ToString(static_cast<Plain>(200)), "200");
    EXPECT_EQ(EnumNames::ToString(Holder::Inner::Y), "Y");
    for (Sparse v : EnumNames::Values<Sparse>())
        EXPECT_EQ(EnumNames::Parse<Sparse>(EnumNames::ToString(v)), v);

    EXPECT_EQ(EnumNames::Parse<Sparse>("Ten"), Sparse::Ten);
    // Numeric text is accepted as well as a name.
    EXPECT_EQ(EnumNames::Parse<Sparse>("-3"), Sparse::Minus);
    EXPECT_EQ(EnumNames::Parse<Sparse>("ten"), std::nullopt); // names are case-sensitive
    EXPECT_EQ(EnumNames::Parse<Sparse>(""), std::nullopt);
    // A number must take up the whole text, so trailing characters reject it.
    EXPECT_EQ(EnumNames::Parse<Sparse>("1x"), std::nullopt);
    EXPECT_EQ(EnumNames::ParseOr<Plain>("D", Plain::B), Plain::B);
    EXPECT_TRUE(EnumNames::IsDefined(Sparse::Zero));
    // 2 lies in the gap between 1 and 10.
    EXPECT_FALSE(EnumNames::IsDefined(static_cast<Sparse>(2)));
}
