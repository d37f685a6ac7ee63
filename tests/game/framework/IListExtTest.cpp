/*
 * Fixes the behaviour of the index-based list helpers in IListExt: walks over a list that changes
 * underway, searches, extremes and sums, filling and removal, and random picks. Much of it
 * concerns edge results, such as -1 for an index not found, a default element for a failed Find,
 * or the type's limits for the extremes of an empty list. The random test seeds engine::Random and
 * so needs a live engine::Engine first.
 */
#include "game/framework/IListExt.h"

#include "engine/core/Engine.h"

#include <algorithm>

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace L = StudioZorvik::IListExt;

TEST(IListExt, WalksFollowTheLiveCount) {
    // ForEach whose action removes the element it is given skips every second element.
    std::vector<int> v{1, 2, 3, 4, 5};
    // The value is recorded before the erase, since x refers into v and the erase shifts the next
    // element into its place.
    std::vector<int> seen;
    // Index 0 gives 1, and erasing it leaves {2, 3, 4, 5}; index 1 then gives 3 and index 2 gives
    // 5. The list now has two elements, so index 3 ends the walk.
    L::ForEach(v, [&](int& x) {
        seen.push_back(x);
        v.erase(std::find(v.begin(), v.end(), x));
    });
    EXPECT_EQ(seen, (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(v, (std::vector<int>{2, 4}));

    // ForEachReverse reads the count once: removing the given element visits every one.
    v = {1, 2, 3, 4, 5};
    seen.clear();
    // Going from index 4 down to 0, each erase at i moves only elements that were already visited,
    // so the indexes still to come stay valid.
    L::ForEachReverse(v, [&](int& x, int i) {
        seen.push_back(x);
        v.erase(v.begin() + i);
    });
    EXPECT_EQ(seen, (std::vector<int>{5, 4, 3, 2, 1}));
    EXPECT_TRUE(v.empty());

    // Elements appended during a forward walk are visited.
    v = {1};
    seen.clear();
    // The element is taken by value here because push_back can move the storage, which would leave
    // a reference dangling.
    L::ForEach(v, [&](int x) {
        seen.push_back(x);
        if (x < 3) v.push_back(x + 1);
    });
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

TEST(IListExt, SearchesAndTests) {
    std::vector<std::string> v{"a", "bb", "cc", "d"};
    auto two = [](const std::string& s) { return s.size() == 2; };
    auto none = [](const std::string& s) { return s.empty(); };
    EXPECT_EQ(L::Find(v, two), "bb");
    EXPECT_EQ(L::FindLast(v, two), "cc");
    EXPECT_EQ(L::FindIndex(v, two), 1);
    EXPECT_EQ(L::FindLastIndex(v, two), 2);
    EXPECT_EQ(L::FindIndex(v, none), -1);
    EXPECT_EQ(L::FindLastIndex(v, none), -1);
    // A failed search gives a default-constructed element, so "" can't be told from a match that
    // is itself empty; FindIndex with its -1 can tell the two apart.
    EXPECT_EQ(L::Find(v, none), "");
    EXPECT_EQ(L::FindAll(v, two), (std::vector<std::string>{"bb", "cc"}));
    EXPECT_EQ(L::Count(v, two), 2);
    EXPECT_TRUE(L::Contains(v, std::string("d")));
    EXPECT_FALSE(L::Contains(v, std::string("e")));

    std::vector<int> empty;
    // On an empty list the predicate is never decisive: All holds and Any fails whatever it would
    // return.
    EXPECT_TRUE(L::All(empty, [](int) { return false; }));
    EXPECT_FALSE(L::Any(empty, [](int) { return true; }));
    EXPECT_TRUE(L::IsDefinedAt(v, -1));
    EXPECT_FALSE(L::IsDefinedAt(v, 4));
    EXPECT_EQ(L::ElementAtOrDefault(v, -1), "");
    EXPECT_EQ(L::ElementAtOrDefault(v, 9, "dflt"), "dflt");
    EXPECT_EQ(L::ElementAtOrDefault(v, 3, "dflt"), "d");
}

TEST(IListExt, ExtremesAndSums) {
    std::vector<int> empty;
    auto id = [](int x) { return x; };
    auto uid = [](int x) { return static_cast<std::uint32_t>(x); };
    // An empty list gives the lowest value for Max and the highest for Min. The lowest int is
    // spelled as a subtraction because 2147483648 itself does not fit an int.
    EXPECT_EQ(L::Max(empty, id), -2147483647 - 1);
    EXPECT_EQ(L::Min(empty, id), 2147483647);
    // The limits follow the selector's result type and not the element type: for unsigned values
    // they are 0 and 4294967295.
    EXPECT_EQ(L::Max(empty, uid), 0u);
    EXPECT_EQ(L::Min(empty, uid), 4294967295u);

    struct Item {
        int value;
        int pos;
    };
    // Each extreme occurs twice and pos records the place, which shows that the earlier of equal
    // elements wins.
    std::vector<Item> items{{4, 0}, {1, 1}, {1, 2}, {4, 3}};
    EXPECT_EQ(L::FindMin(items, [](const Item& i) { return i.value; }).pos, 1);
    EXPECT_EQ(L::FindMax(items, [](const Item& i) { return i.value; }).pos, 0);
    EXPECT_EQ(L::FindMax(std::vector<Item>{}, [](const Item& i) { return i.value; }).pos, 0);

    std::vector<int> big{2147483647, 1};
    // The sum wraps round: 2147483647 + 1 becomes the lowest int, with no exception.
    EXPECT_EQ(L::Sum(big, id), -2147483647 - 1);
    EXPECT_EQ(L::Sum(empty, id), 0);
    std::vector<int> neg{-1, 2};
    // As unsigned, -1 is 4294967295; adding 2 passes 2^32 and leaves 1.
    EXPECT_EQ(L::Sum(neg, uid), 1u);
    EXPECT_EQ(L::Max(neg, uid), 4294967295u); // unsigned comparison
}

TEST(IListExt, FillApplyAndRemoval) {
    std::vector<int> v{9, 9, 9, 9, 9};
    L::FillBy(v, 1, 3);
    EXPECT_EQ(v, (std::vector<int>{1, 1, 1, 9, 9}));
    std::vector<int> e;
    // Filling past the end of a list that can grow appends elements, and the function receives the
    // index of each one.
    L::FillBy(
        e, [](int i) { return i * 10; }, 3);
    EXPECT_EQ(e, (std::vector<int>{0, 10, 20}));
    L::FillBy(e, 5, 0);
    EXPECT_EQ(e.size(), 3u);

    std::array<int, 2> fixed{1, 2};
    L::FillBy(fixed, 7, 2);
    EXPECT_EQ(fixed, (std::array<int, 2>{7, 7}));
    // A std::array can be overwritten in place but not resized, so filling three slots of two, or
    // taking an element out, is a logic_error.
    EXPECT_THROW(L::FillBy(fixed, 7, 3), std::logic_error);
    EXPECT_THROW(L::Dequeue(fixed), std::logic_error);

    L::Apply(e, [](int x, int i) { return x + i; });
    EXPECT_EQ(e, (std::vector<int>{0, 11, 22}));
    L::Apply(e, [](int x) { return -x; });
    EXPECT_EQ(e, (std::vector<int>{0, -11, -22}));

    EXPECT_EQ(L::Dequeue(e), 0);
    EXPECT_EQ(e, (std::vector<int>{-11, -22}));
    std::vector<int> none;
    EXPECT_THROW(L::Dequeue(none), std::out_of_range);
}

TEST(IListExt, RandomPicksDrawFromTheGlobalGenerator) {
    engine::Engine eng;
    engine::Random::InitState(3);
    // Records the first draw after seed 3. Getting the same number after the call below proves
    // that the empty list used up no draw.
    const int reference = engine::Random::Range(0, 1000);
    engine::Random::InitState(3);
    std::vector<int> empty;
    EXPECT_EQ(L::ElementAtRandom(empty), 0); // no draw for an empty list
    EXPECT_EQ(engine::Random::Range(0, 1000), reference);

    std::vector<int> v{1, 2, 3, 4, 5};
    std::vector<int> drawn;
    // Each pick is removed from v, so five picks yield every element once in an unknown order;
    // sorting makes them comparable.
    for (int i = 0; i < 5; ++i)
        drawn.push_back(L::ElementAtUnique(v));
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(v.empty());
    EXPECT_THROW(L::ElementAtUnique(v), std::out_of_range);

    std::vector<int> same{7, 7};
    EXPECT_EQ(L::ElementAtRandom(same), 7);
    EXPECT_EQ(same.size(), 2u);
}
