/*
 * Exercises the in-place helpers of ListExt and ArrayExt, from sorting, shuffling and editing to
 * searching, and then those list helpers that work on scene objects. The plain tests use integers
 * and small structs, whereas the scene tests run in a fixture that keeps an engine alive. Shuffle
 * results are predicted by replaying the same draws on a copy of the class's generator, which ties
 * the test to the exact number and order of draws.
 */
#include "game/framework/ArrayExt.h"
#include "game/framework/ListExt.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using namespace StudioZorvik;

namespace {
// Two fields so that one can break ties in the other.
struct Pair {
    int k;
    char c;
    bool operator==(const Pair&) const = default;
};
} // namespace

TEST(ListArrayExt, KeySorts) {
    std::vector<Pair> v{{2, 'b'}, {2, 'a'}, {1, 'c'}};
    auto k = [](const Pair& p) { return p.k; };
    auto c = [](const Pair& p) { return p.c; };
    // The two records with k = 2 come first, and within them c still rises, so 'a' stands before
    // 'b'.
    ListExt::SortDescending(v, k, c); // second key stays ascending
    EXPECT_EQ(v, (std::vector<Pair>{{2, 'a'}, {2, 'b'}, {1, 'c'}}));
    ListExt::Sort(v, k, c);
    EXPECT_EQ(v, (std::vector<Pair>{{1, 'c'}, {2, 'a'}, {2, 'b'}}));
    ListExt::SortDescending(v, c);
    EXPECT_EQ(v.front().c, 'c');
    // Here the comparison returns a signed difference instead of a bool. With b.c - a.c the larger
    // letter goes first, so 'a' ends up last.
    ListExt::Sort(v, [](const Pair& a, const Pair& b) { return b.c - a.c; }); // int comparison
    EXPECT_EQ(v.back().c, 'a');

    std::array<int, 4> a{3, 1, 4, 2};
    ArrayExt::Sort(a);
    EXPECT_EQ(a, (std::array<int, 4>{1, 2, 3, 4}));
    ArrayExt::SortDescending(a, [](int x) { return x; });
    EXPECT_EQ(a, (std::array<int, 4>{4, 3, 2, 1}));
    // For arrays the comparison is a less-than predicate that returns bool.
    ArrayExt::Sort(a, [](int x, int y) { return x < y; });
    EXPECT_EQ(a, (std::array<int, 4>{1, 2, 3, 4}));
}

TEST(ListArrayExt, ShuffleDrawsOncePerPositionFromTheBack) {
    std::vector<int> empty;
    // A copy and not a reference, so it keeps the state from before the call; comparing two
    // engines compares their whole state.
    std::mt19937 before = ListExt::ShuffleRandom();
    EXPECT_EQ(&ListExt::Shuffle(empty), &empty);
    EXPECT_EQ(before, ListExt::ShuffleRandom()); // no draw for 0 or 1 element
    std::vector<int> one{1};
    ListExt::Shuffle(one);
    EXPECT_EQ(before, ListExt::ShuffleRandom());

    std::vector<int> five{1, 2, 3, 4, 5};
    std::vector<int> expected = five;
    std::mt19937 copy = ListExt::ShuffleRandom();
    // Replays the shuffle: from the last position down to 1, swap with a random position in 0 to
    // i. The distribution must have the same type and bounds as the one in Shuffle, since another
    // could turn the same engine output into other numbers.
    for (int i = 4; i >= 1; --i)
        std::swap(expected[i], expected[std::uniform_int_distribution<long>(0, i)(copy)]);
    ListExt::Shuffle(five);
    EXPECT_EQ(five, expected);
    // Whatever the order, no element may be lost or doubled.
    std::sort(five.begin(), five.end());
    EXPECT_EQ(five, (std::vector<int>{1, 2, 3, 4, 5}));

    // Each class has its own generator.
    std::mt19937 listState = ListExt::ShuffleRandom();
    std::array<int, 3> arr{1, 2, 3};
    ArrayExt::Shuffle(arr);
    EXPECT_EQ(listState, ListExt::ShuffleRandom());
}

TEST(ListArrayExt, ListEditing) {
    std::vector<int> v{1, 2, 3, 4, 5};
    // The 3 is a value and not an index: everything from the element 3 onward goes, whereas
    // cutting at index 3 would have left three elements.
    ListExt::RemoveSince(v, 3);
    EXPECT_EQ(v, (std::vector<int>{1, 2}));
    // The list is extended to five elements with 0 in the new places, while the existing 1 and 2
    // stay untouched.
    ListExt::Fill(v, 5, 8, 0);
    EXPECT_EQ(v, (std::vector<int>{1, 2, 0, 0, 0}));
    // A size above the present one leaves the list alone: SetSize shortens but does not lengthen.
    ListExt::SetSize(v, 10);
    EXPECT_EQ(v.size(), 5u);
    ListExt::SetSize(v, 1);
    EXPECT_EQ(v, (std::vector<int>{1}));
    ListExt::InsertFirst(v, 7);
    // The ranges are appended in argument order and may be of different container types.
    ListExt::AddRange(v, std::vector<int>{8}, std::array<int, 2>{9, 9});
    EXPECT_EQ(v, (std::vector<int>{7, 1, 8, 9, 9}));
    // Only the first match goes; the second 9 is still there afterwards.
    ListExt::Remove(v, [](int x) { return x == 9; });
    EXPECT_EQ(v, (std::vector<int>{7, 1, 8, 9}));
    ListExt::Set(v, std::vector<int>{4});
    EXPECT_EQ(v, (std::vector<int>{4}));
    EXPECT_EQ(ListExt::GetLast(v), 4);
    EXPECT_THROW(ListExt::GetLast(std::vector<int>{}), std::out_of_range);
}

TEST(ListArrayExt, ArraySearchesAndRanges) {
    std::array<int, 6> a{5, 1, 5, 2, 5, 3};
    EXPECT_EQ(ArrayExt::IndexOf(a, 5), 0);
    EXPECT_EQ(ArrayExt::IndexOf(a, 5, 1), 2);
    // Start 3 with count 1 looks at index 3 alone, which holds 2.
    EXPECT_EQ(ArrayExt::IndexOf(a, 5, 3, 1), -1);
    EXPECT_EQ(ArrayExt::LastIndexOf(a, 5), 4);
    // The backward search starts at index 3 and moves toward the front, so it meets the 5 at index
    // 2 and never sees the one at index 4.
    EXPECT_EQ(ArrayExt::LastIndexOf(a, 5, 3), 2);
    EXPECT_EQ(ArrayExt::LastIndexOf(a, 5, 3, 1), -1);
    // Four plus three reaches beyond the six elements, which is an error and not a shortened
    // search.
    EXPECT_THROW(ArrayExt::IndexOf(a, 5, 4, 3), std::out_of_range);

    auto big = [](int x) { return x > 4; };
    EXPECT_EQ(ArrayExt::FindIndex(a, big, 1), 2);
    EXPECT_EQ(ArrayExt::FindLastIndex(a, big, 3), 2);
    EXPECT_EQ(ArrayExt::FindLastIndex(a, [](int x) { return x > 9; }), -1);
    // This form hands the index to a callback; the starting -1 would show that the callback was
    // not called.
    int found = -1;
    ArrayExt::FindIndex(
        a, [](int x) { return x == 2; }, [&](int i) { found = i; });
    EXPECT_EQ(found, 3);
    // No element matches, so the result is a default int, the same 0 that a real match could give.
    EXPECT_EQ(ArrayExt::Find(a, [](int x) { return x > 9; }), 0);
    EXPECT_EQ(ArrayExt::FindLast(a, [](int x) { return x < 5; }), 3);
    EXPECT_EQ(ArrayExt::FindAll(a, big), (std::vector<int>{5, 5, 5}));
    EXPECT_TRUE(ArrayExt::Exists(a, big));
    EXPECT_TRUE(ArrayExt::TrueForAll(std::array<int, 0>{}, big));
    EXPECT_EQ(ArrayExt::First(a), 5);
    EXPECT_EQ(ArrayExt::Last(a), 3);
    EXPECT_THROW(ArrayExt::First(std::vector<int>{}), std::out_of_range);

    std::array<int, 5> c{1, 2, 3, 4, 5};
    // With one number Clear runs from that index to the end; with two, the second is how many
    // elements to reset.
    ArrayExt::Clear(c, 2);
    EXPECT_EQ(c, (std::array<int, 5>{1, 2, 0, 0, 0}));
    c = {1, 2, 3, 4, 5};
    ArrayExt::Clear(c, 1, 2);
    EXPECT_EQ(c, (std::array<int, 5>{1, 0, 0, 4, 5}));
    // Reverses three elements from index 0, turning 1, 0, 0 into 0, 0, 1, and returns the same
    // array so that calls can be chained.
    EXPECT_EQ(&ArrayExt::Reverse(c, 0, 3), &c);
    EXPECT_EQ(c, (std::array<int, 5>{0, 0, 1, 4, 5}));
    ArrayExt::Clear(c);
    EXPECT_EQ(c, (std::array<int, 5>{}));

    std::string order;
    std::array<std::string, 2> words{"x", "y"};
    ArrayExt::ForEach(words, [&](const std::string& w, int i) { order += w + std::to_string(i); });
    EXPECT_EQ(order, "x0y1");
    EXPECT_EQ(ArrayExt::AsReadOnly(words).size(), 2u);
}

namespace {
// Owns the engine as a member, so it exists before SetUp and the test body create scene objects.
struct SceneListFixture : ::testing::Test {
    engine::Engine eng;
    void SetUp() override { engine::Log::SetStderr(false); }
    engine::SceneObject* At(const char* name, engine::Vector3 p) {
        auto* o = engine::SceneObject::Create(name);
        o->GetTransform()->SetPosition(p);
        return o;
    }
    // Reduces objects to their names, which makes a failed comparison readable.
    static std::vector<std::string> Names(const std::vector<engine::SceneObject*>& v) {
        std::vector<std::string> out;
        for (auto* o : v)
            out.push_back(o->Name());
        return out;
    }
};
} // namespace

TEST_F(SceneListFixture, OrderingsByWorldPositionKeepTheInputOrderOnTies) {
    auto* parent = At("parent", {10, 0, 0});
    auto* far = At("far", {0, 0, 9});
    auto* tieA = At("tieA", {3, 0, 0});
    auto* child = engine::SceneObject::Create("child", parent->GetTransform()); // world (10, 0, 0)
    auto* tieB = At("tieB", {0, -3, 0});
    auto* near = At("near", {1, 1, 0});
    // The distances from the origin are 9, 3, 10, 3 and about 1.41 in this order. tieA and tieB
    // are equally far away, so the sorted result must keep tieA first.
    const std::vector<engine::SceneObject*> objects{far, tieA, child, tieB, near};

    EXPECT_EQ(Names(ListExt::SortByDistance(objects, engine::Vector3::Zero())),
              (std::vector<std::string>{"near", "tieA", "tieB", "far", "child"}));
    // Measured from (10, 0, 0) the child is at distance 0. Its own offset is zero, so this works
    // only if world positions are used.
    EXPECT_EQ(Names(ListExt::SortByDistance(objects, {10, 0, 0})).front(), "child");
    EXPECT_EQ(Names(ListExt::SortByXValue(objects)),
              (std::vector<std::string>{"far", "tieB", "near", "tieA", "child"}));
    // far, tieA and child all have y = 0 and keep their input order between tieB at -3 and near at
    // 1.
    EXPECT_EQ(Names(ListExt::SortByYValue(objects)),
              (std::vector<std::string>{"tieB", "far", "tieA", "child", "near"}));
    EXPECT_EQ(Names(ListExt::SortByZValue(objects)),
              (std::vector<std::string>{"tieA", "child", "tieB", "near", "far"}));
    EXPECT_EQ(Names(objects).front(), "far"); // the input is left as it was
}

TEST_F(SceneListFixture, RemovedObjectsAreDroppedAndPassedOver) {
    auto* a = At("a", {});
    auto* b = At("b", {});
    auto* c = At("c", {});
    std::vector<engine::Ref<engine::SceneObject>> refs{a, b, c, nullptr};
    std::vector<engine::SceneObject*> raw{a, b, c};
    engine::Object::Destroy(b); // requested: still there this frame
    // Only the nullptr entry drops out, because an object whose destruction is merely requested
    // still counts as present.
    EXPECT_EQ(ListExt::RemoveNull(refs).size(), 3u);
    engine::Object::DestroyImmediate(b);
    // raw still holds the old address of b, which is not null, so dropping it takes more than a
    // null comparison.
    EXPECT_EQ(ListExt::RemoveNull(raw), (std::vector<engine::SceneObject*>{a, c}));
    auto kept = ListExt::RemoveNull(refs);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].Get(), a);
    EXPECT_EQ(kept[1].Get(), c);

    ListExt::SetActiveElements(refs, false); // the gone and the empty entries are passed over
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_FALSE(c->ActiveSelf());
    // The cast supplies the element type. A null list, like the empty one below, is accepted and
    // nothing happens.
    ListExt::SetActiveElements(static_cast<std::vector<engine::SceneObject*>*>(nullptr), true);
    std::vector<engine::SceneObject*> empty;
    ListExt::SetActiveElements(empty, true);
    std::vector<engine::SceneObject*> live{a, c};
    ListExt::SetActiveElements(live, true);
    EXPECT_TRUE(a->ActiveSelf());
    EXPECT_TRUE(c->ActiveSelf());
}
