/*
 * Covers the nearest-value searches that IEnumerableExt and IListExt offer side by side. The tests
 * settle which candidates each name admits, how ties are broken and what happens when no candidate
 * is left. That last case differs between the two namespaces, so the same search may return a
 * default in one and throw in the other.
 */
#include "game/framework/NearestSearch.h"

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

using namespace StudioZorvik;
namespace E = StudioZorvik::IEnumerableExt;
namespace L = StudioZorvik::IListExt;

TEST(NearestSearch, FiltersAndTies) {
    std::vector<int> v{3, 7, 9};
    // The strict forms leave out an element equal to the target, so 7 gives 9 or 3, while the Or
    // forms accept the 7 itself.
    EXPECT_EQ(L::NearestMoreThan(v, 7), 9);
    EXPECT_EQ(L::NearestOrMore(v, 7), 7);
    EXPECT_EQ(L::NearestMoreLess(v, 7), 3);
    EXPECT_EQ(L::NearestOrLess(v, 7), 7);
    EXPECT_EQ(E::NearestMoreThan(v, 7), 9);
    EXPECT_EQ(E::NearestMoreLess(v, 7), 3);

    // Ties go to the earlier element, above or below.
    EXPECT_EQ(E::Nearest(std::vector<int>{3, 7}, 5), 3);
    // Both 7 and 3 lie 2 away from 5, so their order in the input decides.
    EXPECT_EQ(E::Nearest(std::vector<int>{7, 3}, 5), 7);
    EXPECT_EQ(L::Nearest(std::vector<int>{7, 3}, 5), 7);

    // Extreme values do not overflow the distance.
    std::vector<int> ends{2147483647, -2147483647 - 1};
    // From -5 the distances are 2147483652 and 2147483643. Both exceed the int range, so they need
    // a wider type for the lowest int to win as the nearer one.
    EXPECT_EQ(L::Nearest(ends, -5), -2147483647 - 1);
}

TEST(NearestSearch, NoCandidate) {
    // A null error means that the call must return expected; otherwise expected is ignored and the
    // exception's text is compared.
    struct Case {
        const char* name;
        std::function<int()> call;
        int expected; // when it does not throw
        const char* error;
    };
    // The lambdas capture these by reference, so they have to outlive the loop over the cases.
    std::vector<int> low{1, 2}, empty;
    std::list<int> nine{9};
    // In E the strict searches fall back to 0 while the others throw. In L the plain names throw
    // with another message and the OrDefault names return 0.
    const Case cases[] = {
        {"E::NearestMoreThan", [&] { return E::NearestMoreThan(low, 5); }, 0, nullptr},
        {"E::NearestMoreLess", [&] { return E::NearestMoreLess(low, 0); }, 0, nullptr},
        {"E::NearestOrLess", [&] { return E::NearestOrLess(nine, 5); }, 0, "Sequence contains no elements"},
        {"E::Nearest empty", [&] { return E::Nearest(empty, 5); }, 0, "Sequence contains no elements"},
        {"L::NearestMoreThan", [&] { return L::NearestMoreThan(low, 5); }, 0,
         "Sequence contains no matching element"},
        {"L::NearestMoreThanOrDefault", [&] { return L::NearestMoreThanOrDefault(low, 5); }, 0, nullptr},
        {"L::NearestOrDefault empty", [&] { return L::NearestOrDefault(empty, 5); }, 0, nullptr},
        {"L::Nearest empty", [&] { return L::Nearest(empty, 5); }, 0,
         "Sequence contains no matching element"},
    };
    for (const auto& c : cases) {
        if (c.error) {
            // Written as try and catch because EXPECT_THROW checks only the type and not the
            // message.
            try {
                c.call();
                ADD_FAILURE() << c.name << " did not throw";
            } catch (const InvalidOperation& e) {
                EXPECT_STREQ(e.what(), c.error) << c.name;
            }
        } else {
            EXPECT_EQ(c.call(), c.expected) << c.name;
        }
    }
}

TEST(NearestSearch, ValueAndElementForms) {
    // The default of -1 differs from a plain int's 0, which reveals whether a fallback value came
    // from a default Rec or from a default int.
    struct Rec {
        int v = -1;
        std::string name;
    };
    std::vector<Rec> recs{{10, "ten"}, {20, "twenty"}, {30, "thirty"}};
    auto sel = [](const Rec& r) { return r.v; };
    // The keys 10, 20 and 30 are 14, 4 and 6 away from 24, so "twenty" wins. Limited to 24 or
    // more, "thirty" is the only candidate.
    EXPECT_EQ(L::FindNearest(recs, 24, sel).name, "twenty");
    EXPECT_EQ(L::Nearest(recs, 24, sel), 20);
    EXPECT_EQ(E::FindNearestOrMore(recs, 24, sel).name, "thirty");
    EXPECT_EQ(E::NearestMoreLess(recs, 24, sel), 20);

    // No candidate with a default: the element form gives the default element, the value form the
    // selector of it.
    std::vector<Rec> none;
    EXPECT_EQ(L::FindNearestOrDefault(none, 3, sel).name, "");
    EXPECT_EQ(L::NearestOrDefault(none, 3, sel), -1);
    // No record lies above 99, and this E form falls back like the OrDefault ones: the selector is
    // applied to a default Rec.
    EXPECT_EQ(E::NearestMoreThan(recs, 99, sel), -1);
}
