/*
 * Pins down how the sequence helpers in IEnumerableExt behave: null and empty checks, lazy
 * filtering and paging, joining, keyed selection, walks and random picks. Lazy results are read
 * through ToVector or a range-for, and one test changes its source between two reads to show that
 * the elements are fetched at the read and not at the call. The last test leans on shared state,
 * the generators behind engine::Random and engine::Guid, and restarts them in a fixed order so
 * that it can predict a pick.
 */
#include "game/framework/IEnumerableExt.h"

#include <gtest/gtest.h>

#include <list>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/Guid.h"
#include "engine/core/Random.h"
#include <map>
#include <string>
#include <vector>

using namespace StudioZorvik;
namespace E = StudioZorvik::IEnumerableExt;

namespace {
// The key takes part in the selection while the tag tells apart records with equal keys, so a test
// can see which of several tied records was chosen.
struct Rec {
    int key;
    std::string tag;
    bool operator==(const Rec&) const = default;
};
// Goes through the sequence with a range-for, so it accepts lazy results as well as containers and
// keeps their order.
std::vector<std::string> Tags(const auto& seq) {
    std::vector<std::string> out;
    for (const Rec& r : seq)
        out.push_back(r.tag);
    return out;
}
} // namespace

TEST(IEnumerableExt, EmptinessTests) {
    std::vector<int> empty, one{1};
    // A typed null pointer, because a bare nullptr would give the templates no element type to
    // deduce.
    const std::vector<int>* absent = nullptr;
    EXPECT_TRUE(E::IsNullOrEmpty(absent));
    EXPECT_TRUE(E::IsNullOrEmpty(empty));
    EXPECT_FALSE(E::IsNullOrEmpty(one));
    EXPECT_TRUE(E::IsNotNullOrEmpty(&one));
    EXPECT_FALSE(E::IsNotNullOrEmpty(absent));
    EXPECT_TRUE(E::IsEmpty(std::string()));
    EXPECT_FALSE(E::IsEmpty(std::string("a")));
    // IsEmpty refuses a null sequence, whereas IsNullOrEmpty above counts null as empty.
    EXPECT_THROW(E::IsEmpty(absent), std::invalid_argument);
    EXPECT_TRUE(E::DefaultIfNull(absent).empty());
    // Comparing addresses proves that a sequence that is present comes back as the same object and
    // not as a copy.
    EXPECT_EQ(&E::DefaultIfNull(&one), &one);
}

TEST(IEnumerableExt, LazyResultsReadTheirInputAtEveryEnumeration) {
    std::vector<int> src{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    int calls = 0;
    auto odd = E::WhereNot(src, [&](int v) {
        ++calls;
        return v % 2 == 0;
    });
    EXPECT_EQ(calls, 0); // nothing runs until enumerated
    EXPECT_EQ(odd.ToVector(), (std::vector<int>{1, 3, 5, 7, 9}));
    // The push may move the vector's storage, so the result has to go back to src itself at each
    // read; iterators kept from the first read would be invalid here.
    src.push_back(11);
    EXPECT_EQ(odd.ToVector().back(), 11); // read afresh

    // Page numbers start at 0: page 2 of size 3 skips 2 * 3 = 6 elements and takes the next three,
    // 7, 8 and 9.
    EXPECT_EQ(E::Pager(src, 2, 3).ToVector(), (std::vector<int>{7, 8, 9}));
    // Page 5 would begin at index 15, past the 11 elements that src now holds, and gives an empty
    // page instead of an error.
    EXPECT_TRUE(E::Pager(src, 5, 3).ToVector().empty());
    // A temporary input is kept by the result.
    auto fromTemp = E::Pager(std::vector<int>{4, 5, 6}, 0, 2);
    EXPECT_EQ(fromTemp.ToVector(), (std::vector<int>{4, 5}));
    EXPECT_THROW(LazySeq<int>::Reset(), std::logic_error);
}

TEST(IEnumerableExt, ChunksConcatAndStartWith) {
    auto chunkSizes = [](const auto& chunks) {
        std::vector<std::vector<int>> out;
        for (const auto& c : chunks)
            out.push_back(c.ToVector());
        return out;
    };
    std::vector<int> five{1, 2, 3, 4, 5};
    // The last chunk holds what is left over: five elements in twos give sizes 2, 2 and 1.
    EXPECT_EQ(chunkSizes(E::Chunks(five, 2)), (std::vector<std::vector<int>>{{1, 2}, {3, 4}, {5}}));
    EXPECT_TRUE(chunkSizes(E::Chunks(std::vector<int>{}, 2)).empty());
    // A chunk size of 0 is refused at the call itself, before the result is enumerated.
    EXPECT_THROW(E::Chunks(five, 0), std::invalid_argument);

    // The empty source in the middle must add nothing and must not end the joined sequence early.
    std::vector<std::vector<int>> sources{{1}, {}, {2, 3}};
    EXPECT_EQ(E::Concat(sources).ToVector(), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(E::Concat(std::vector<std::vector<int>>{}).ToVector().empty());
    EXPECT_EQ(E::Concat(five, 9).ToVector(), (std::vector<int>{1, 2, 3, 4, 5, 9}));
    EXPECT_EQ(E::Concat(std::vector<std::string>{"a"}, "b", "c").ToVector(),
              (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(E::StartWith(five, 7, 8).ToVector(), (std::vector<int>{7, 8, 1, 2, 3, 4, 5}));
    EXPECT_EQ(E::StartWith(five).ToVector(), five);
    // Lazy results chain.
    EXPECT_EQ(E::Pager(E::StartWith(five, 0), 1, 2).ToVector(), (std::vector<int>{2, 3}));
}

TEST(IEnumerableExt, KeyedSelection) {
    // The highest key, 5, and the lowest, 1, both occur twice, so the single forms must settle a
    // tie (the earlier record wins) while the Elements forms return both records in input order.
    std::vector<Rec> recs{{2, "a"}, {5, "b"}, {5, "c"}, {1, "d"}, {1, "e"}};
    auto key = [](const Rec& r) { return r.key; };
    EXPECT_EQ(E::MaxBy(recs, key).tag, "b");
    EXPECT_EQ(E::MinBy(recs, key).tag, "d");
    EXPECT_EQ(Tags(E::MaxElementsBy(recs, key)), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(Tags(E::MinElementsBy(recs, key)), (std::vector<std::string>{"d", "e"}));
    // With no records there is no extreme, and the result is a value-initialised Rec with key 0
    // and an empty tag.
    EXPECT_EQ(E::MinBy(std::vector<Rec>{}, key), Rec{});
    EXPECT_TRUE(E::MaxElementsBy(std::vector<Rec>{}, key).ToVector().empty());
    // Distinct keeps the first record of each key, so "c" and "e" drop out as repeats of 5 and 1.
    EXPECT_EQ(Tags(E::Distinct(recs, key)), (std::vector<std::string>{"a", "b", "d"}));

    // Same keys in the same order but other tags: equality is judged by the selected key alone.
    std::vector<Rec> same{{2, "x"}, {5, "y"}, {5, "z"}, {1, "q"}, {1, "w"}};
    EXPECT_TRUE(E::SequenceEqual(recs, same, key));
    same.pop_back();
    // One sequence is now a prefix of the other; checking both argument orders makes sure that a
    // shorter first or second input is noticed.
    EXPECT_FALSE(E::SequenceEqual(recs, same, key));
    EXPECT_FALSE(E::SequenceEqual(same, recs, key));
}

TEST(IEnumerableExt, WalksIndexesPartitionAndNulls) {
    std::list<std::string> words{"x", "y", "z"};
    std::string joined;
    E::ForEach(words, [&](const std::string& w, int i) { joined += w + std::to_string(i); });
    EXPECT_EQ(joined, "x0y1z2");
    int n = 0;
    E::ForEach(words, [&](const std::string&) { ++n; });
    EXPECT_EQ(n, 3);
    // An exception from the action must reach the caller and not be swallowed by the walk.
    EXPECT_THROW(E::ForEach(words, [](const std::string&) { throw std::runtime_error("stop"); }),
                 std::runtime_error);

    std::vector<std::pair<int, std::string>> indexed;
    for (const auto& p : E::WithIndex(words))
        indexed.emplace_back(p.index, p.value);
    EXPECT_EQ(indexed, (std::vector<std::pair<int, std::string>>{{0, "x"}, {1, "y"}, {2, "z"}}));
    const std::vector<int>* absent = nullptr;
    // The null input is reported when WithIndex is called, although its result is never enumerated
    // here.
    EXPECT_THROW(E::WithIndex(absent), std::invalid_argument);

    auto [even, odd] = E::Partition(std::vector<int>{1, 2, 3, 4}, [](int v) { return v % 2 == 0; });
    EXPECT_EQ(even, (std::vector<int>{2, 4}));
    EXPECT_EQ(odd, (std::vector<int>{1, 3}));
    auto empty = E::Partition(std::vector<int>{}, [](int) { return true; });
    EXPECT_TRUE(empty.first.empty() && empty.second.empty());

    int a = 1, b = 2;
    std::vector<int*> ptrs{&a, nullptr, &b};
    // NotNull tests the pointers and not the values behind them, and keeps the order of the rest.
    EXPECT_EQ(E::NotNull(ptrs).ToVector(), (std::vector<int*>{&a, &b}));
}

TEST(IEnumerableExt, RandomAtWeight) {
    std::vector<Rec> recs{{0, "zero"}, {3, "three"}, {1, "one"}};
    std::map<std::string, int> hits;
    // The weights are 0, 3 and 1, so about 3000 of the 4000 picks should be "three" and 1000
    // "one". The ratio is random, hence the tolerance of 0.6 around 3.
    for (int i = 0; i < 4000; ++i)
        ++hits[E::RandomAtWeight(recs, [](const Rec& r) { return r.key; }).tag];
    EXPECT_EQ(hits.count("zero"), 0u);
    EXPECT_NEAR(static_cast<double>(hits["three"]) / hits["one"], 3.0, 0.6);

    std::vector<int> zeros{0, 0};
    // When all weights are 0 the call still returns and does not throw.
    EXPECT_EQ(E::RandomAtWeight(zeros, [](int v) { return v; }), 0);
    std::vector<int> negative{-1};
    EXPECT_THROW(E::RandomAtWeight(negative, [](int v) { return v; }), std::out_of_range);
    std::vector<int> huge{2147483647, 1};
    // The weights add up to 2147483648, one more than an int can hold, and the sum is reported as
    // an overflow instead of wrapping.
    EXPECT_THROW(E::RandomAtWeight(huge, [](int v) { return v; }), std::overflow_error);
}

TEST(IEnumerableExt, RandomAtReseedsTheGlobalGeneratorFromANewGuid) {
    engine::Engine eng;
    // The reseed happens also for an empty sequence, from the hash of the next GUID.
    engine::Guid::InitState(5);
    // Replays by hand what RandomAt is expected to do: take the next GUID, seed with its hash,
    // then draw. Restarting the GUID generator with 5 further down makes the call meet the same
    // GUID.
    const int seed = engine::Guid::NewGuid().GetHashCode();
    engine::Random::InitState(seed);
    const int expectedNext = engine::Random::Range(0, 1000000);
    engine::Guid::InitState(5);
    // Puts the generator in an unrelated state, so that the expected draw can only follow if
    // RandomAt really reseeds.
    engine::Random::InitState(123);
    EXPECT_EQ(E::RandomAt(std::vector<int>{}), 0);
    EXPECT_EQ(engine::Random::Range(0, 1000000), expectedNext);

    // The pick is the draw that follows the reseed.
    std::vector<std::string> names{"a", "b", "c", "d", "e"};
    engine::Guid::InitState(8);
    engine::Random::InitState(engine::Guid::NewGuid().GetHashCode());
    const std::string expected = names[engine::Random::Range(0, 5)];
    engine::Guid::InitState(8);
    EXPECT_EQ(E::RandomAt(names), expected);
    EXPECT_EQ(E::RandomAt(std::list<int>{42}), 42);

    // Without a seeded id generator, picks still cover the sequence.
    std::set<std::string> seen;
    // With five names and 200 even picks, the chance of missing one is about 5 * 0.8^200, far too
    // small to make the test flaky.
    for (int i = 0; i < 200; ++i)
        seen.insert(E::RandomAt(names));
    EXPECT_EQ(seen.size(), names.size());
}
