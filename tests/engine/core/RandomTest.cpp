/*
 * Checks random ranges, seeding and Guids. Range limits are tested by drawing many values and
 * looking at the extremes, and repeatability by seeding twice and comparing the sequences. The
 * global generator and the Guid source are seeded through separate InitState calls, while an Rng
 * object carries its own state.
 */
#include "engine/core/Random.h"
#include "engine/core/Engine.h"
#include "engine/core/Guid.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

using namespace engine;

namespace {

TEST(RandomRanges, IntegerTopExcludedFloatBothEndsIncluded) {
    Engine eng;
    Random::InitState(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 5u) << "every value below the top turns up";
    // An empty or reversed range returns its first argument instead of failing.
    EXPECT_EQ(Random::Range(4, 4), 4);
    EXPECT_EQ(Random::Range(4, 1), 4);
    // The widest int range: its span is 2^32 - 1, which overflows an int if computed as one. The
    // lower bound is written as a subtraction because 2147483648 does not fit in an int.
    EXPECT_EQ(Random::Range(-2147483647 - 1, 2147483647) < 2147483647, true);

    // The limits start at the wrong ends, so only real draws can pull lo towards 0 and hi towards
    // 1.
    float lo = 1, hi = 0;
    for (int i = 0; i < 5000; ++i) {
        float v = Random::Range(2.0f, 3.0f);
        ASSERT_GE(v, 2.0f);
        ASSERT_LE(v, 3.0f);
        float u = Random::Value();
        lo = std::min(lo, u);
        hi = std::max(hi, u);
    }
    EXPECT_LT(lo, 0.01f);
    EXPECT_GT(hi, 0.99f);
    EXPECT_FLOAT_EQ(Random::Range(5.0f, 5.0f), 5.0f);
    for (int i = 0; i < 200; ++i) {
        EXPECT_LE(Random::InsideUnitSphere().SqrMagnitude(), 1.0f);
        EXPECT_LE(Random::InsideUnitCircle().SqrMagnitude(), 1.0f);
        EXPECT_NEAR(Random::OnUnitSphere().Magnitude(), 1.0f, 1e-4f);
    }
}

TEST(RandomSeeds, SeededSourcesRepeatAndStayApart) {
    auto draw = [](Rng& r) {
        std::vector<int> v;
        for (int i = 0; i < 8; ++i)
            v.push_back(r.Range(0, 1000000));
        return v;
    };
    Rng a(42), b(42), c(43);
    EXPECT_EQ(draw(a), draw(b));
    EXPECT_NE(draw(a), draw(c));

    std::vector<int> first, second;
    {
        Engine eng;
        Random::InitState(5);
        first = draw(Random::Generator());
    }
    {
        Engine eng;
        Random::InitState(5);
        Rng priv(5);
        // The private source has the same seed and is drawn from between seeding and reading the
        // global one. If they shared state, second would start eight values late.
        draw(priv); // a private source does not move the global one
        second = draw(Random::Generator());
    }
    EXPECT_EQ(first, second);
}

TEST(GuidIds, FormatHashParseAndUniqueness) {
    Engine eng;
    Guid g = Guid::NewGuid();
    const std::string s = g.ToString();
    // The fixed 4 and the digit from 8 to b are the version and variant marks of a random UUID.
    EXPECT_TRUE(std::regex_match(
        s, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
        << s;
    Guid parsed;
    ASSERT_TRUE(Guid::TryParse(s, parsed));
    EXPECT_EQ(parsed, g);
    EXPECT_EQ(parsed.GetHashCode(), g.GetHashCode());
    // These fail for being empty, too short, ending in a non-hex digit, and having one digit too
    // many.
    for (const char* bad :
         {"", "xyz", "0123456789abcdef0123456789abcdeg", "01234567-89ab-cdef-0123-456789abcdef0"}) {
        // Starting from a valid id shows that a failed parse clears the output rather than leaving
        // the old value in it.
        Guid out = g;
        EXPECT_FALSE(Guid::TryParse(bad, out)) << bad;
        EXPECT_TRUE(out.IsEmpty());
    }

    Guid known;
    // The form of 32 digits without dashes is accepted too.
    ASSERT_TRUE(Guid::TryParse("00000001000000020000000400000008", known));
    // Words are read little-endian: 0x01000000 ^ 0x02000000 ^ 0x04000000 ^ 0x08000000.
    EXPECT_EQ(known.GetHashCode(), 0x0F000000);

    std::set<std::string> ids;
    for (int i = 0; i < 1000; ++i)
        ids.insert(Guid::NewGuid().ToString());
    EXPECT_EQ(ids.size(), 1000u);

    Guid::InitState(9);
    Guid x = Guid::NewGuid();
    Guid::InitState(9);
    EXPECT_EQ(Guid::NewGuid(), x) << "seedable for tests";
}

} // namespace
