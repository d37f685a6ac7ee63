#include "game/framework/ZorvikAction.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace StudioZorvik;
using engine::LogCapture;
using engine::LogChannel;

namespace {

struct Listener {
    std::vector<std::string>* calls;
    std::string id;
    void OnPing() { calls->push_back(id); }
    void OnValue(int v) { calls->push_back(id + std::to_string(v)); }
    void OnPlayerCollectedHair(int) { throw std::runtime_error("hair missing"); }
};

std::vector<std::string>* g_calls = nullptr;
void StaticPing() {
    g_calls->push_back("static");
}

struct EventFixture : ::testing::Test {
    std::vector<std::string> calls;
    Listener a{&calls, "a"}, b{&calls, "b"}, c{&calls, "c"};
    void SetUp() override {
        engine::Log::SetStderr(false);
        g_calls = &calls;
    }
};

} // namespace

TEST_F(EventFixture, AbsentPresentAndCompletion) {
    ZorvikAction<> evt;
    EXPECT_FALSE(evt);
    int completions = 0;
    evt.Invoke([&] { ++completions; }); // an absent field raises nothing, not even the completion
    EXPECT_EQ(completions, 0);

    evt -= ZORVIK_METHOD(&a, &Listener::OnPing); // -= on an absent field leaves an empty event
    ASSERT_TRUE(evt);
    EXPECT_EQ(evt.Count(), 0u);
    evt.Invoke([&] { ++completions; });
    EXPECT_EQ(completions, 1);

    evt += ZORVIK_METHOD(&a, &Listener::OnPing);
    evt += ZORVIK_FUNCTION(&StaticPing);
    evt.Clear(); // Clear keeps the event present
    ASSERT_TRUE(evt);
    evt.Invoke([&] { ++completions; });
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(completions, 2);

    // operator+ makes the event for an absent field and returns it.
    ZorvikAction<> other;
    other = other + ZORVIK_FUNCTION(&StaticPing);
    other.Invoke();
    EXPECT_EQ(calls, std::vector<std::string>{"static"});
}

TEST_F(EventFixture, OrderDuplicatesAndRemovalByEquality) {
    ZorvikAction<int> evt;
    evt += ZORVIK_METHOD(&a, &Listener::OnValue);
    evt += ZORVIK_METHOD(&b, &Listener::OnValue);
    evt += ZORVIK_METHOD(&a, &Listener::OnValue); // same handler twice: called twice
    evt.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "a1"}));

    // A separately made handler for the same object and function is equal; the first one goes.
    evt -= ZORVIK_METHOD(&a, &Listener::OnValue);
    evt -= ZORVIK_METHOD(&c, &Listener::OnValue); // not subscribed: ignored
    calls.clear();
    evt.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"b2", "a2"}));

    // Same object, other function: not equal.
    evt = evt - ZorvikHandler<int>(ZORVIK_METHOD(&b, &Listener::OnPlayerCollectedHair));
    EXPECT_EQ(evt.Count(), 2u);

    // Lambdas are equal only to their own copies.
    auto lambda = ZorvikHandler<int>([&](int v) { calls.push_back("l" + std::to_string(v)); }, "OnLambda");
    auto twin = ZorvikHandler<int>([&](int v) { calls.push_back("l" + std::to_string(v)); }, "OnLambda");
    evt += lambda;
    evt -= twin;
    EXPECT_EQ(evt.Count(), 3u);
    evt -= lambda;
    EXPECT_EQ(evt.Count(), 2u);
}

TEST_F(EventFixture, ChangesDuringARaiseFollowTheLiveList) {
    ZorvikAction<> evt;
    ZorvikHandler<> self;
    self = ZorvikHandler<>(
        [&] {
            calls.push_back("first");
            evt -= self;
        },
        "RemoveSelf");
    evt += self;
    evt += ZORVIK_METHOD(&b, &Listener::OnPing);
    evt += ZORVIK_METHOD(&c, &Listener::OnPing);

    evt.Invoke(); // removing itself during the raise takes nobody else's turn: b and c still run
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "b", "c"}));
    EXPECT_EQ(evt.Count(), 2u);
    calls.clear();
    evt.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "c"}));

    // A handler added during a raise runs in that raise, after the others; one removed ahead is not called.
    ZorvikAction<> evt2;
    bool added = false;
    evt2 += ZorvikHandler<>(
        [&] {
            calls.push_back("adder");
            evt2 -= ZORVIK_METHOD(&b, &Listener::OnPing);
            if (!added) {
                added = true;
                evt2 += ZORVIK_METHOD(&a, &Listener::OnPing);
            }
        },
        "Adder");
    evt2 += ZORVIK_METHOD(&b, &Listener::OnPing);
    evt2 += ZORVIK_METHOD(&c, &Listener::OnPing);
    calls.clear();
    evt2.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"adder", "c", "a"}));
}

TEST_F(EventFixture, ReentrantRaiseAndDroppingTheFieldMidRaise) {
    ZorvikAction<int> evt;
    evt += ZorvikHandler<int>(
        [&](int depth) {
            calls.push_back("d" + std::to_string(depth));
            if (depth == 0) evt.Invoke(1); // the inner raise walks the same list from the start
        },
        "Recurse");
    evt += ZORVIK_METHOD(&c, &Listener::OnValue);
    evt.Invoke(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"d0", "d1", "c1", "c0"}));

    // A handler that resets the field and clears the event while it runs (checked by the sanitizers).
    auto* field = new ZorvikAction<>();
    *field += ZorvikHandler<>(
        [&] {
            field->Clear();
            *field = ZorvikAction<>();
            calls.push_back("dropped");
        },
        "Drop");
    *field += ZORVIK_METHOD(&a, &Listener::OnPing);
    calls.clear();
    field->Invoke();
    EXPECT_EQ(calls, std::vector<std::string>{"dropped"});
    delete field;
}

TEST_F(EventFixture, AFailingHandlerIsLoggedAndTheRaiseGoesOn) {
    ZorvikAction<int> evt;
    evt += ZORVIK_METHOD(&a, &Listener::OnValue);
    evt += ZORVIK_METHOD(&b, &Listener::OnPlayerCollectedHair);
    evt += ZORVIK_METHOD(&c, &Listener::OnValue);
    evt += ZorvikHandler<int>([](int) { throw 5; }, "OnOdd");
    bool completed = false;
    LogCapture capture;
    evt.Invoke(7, [&] { completed = true; });
    EXPECT_EQ(calls, (std::vector<std::string>{"a7", "c7"}));
    EXPECT_TRUE(completed);
    EXPECT_EQ(
        capture.Lines(LogChannel::Info),
        (std::vector<std::string>{"<color=red>Error Method : OnPlayerCollectedHair() | hair missing</color>",
                                  "<color=red>Error Method : OnOdd() | unknown error</color>"}));
    EXPECT_EQ(evt.Count(), 4u); // failing handlers stay subscribed

    // The completion callback is outside the guard.
    EXPECT_THROW(evt.Invoke(1, [] { throw std::runtime_error("late"); }), std::runtime_error);

    // A handler that grows the list (moving it in memory) and then throws is still the one named;
    // the handlers it added run in the same raise.
    ZorvikAction<int> growing;
    growing += ZorvikHandler<int>(
        [&](int) {
            for (int k = 0; k < 40; ++k)
                growing += ZORVIK_METHOD(&a, &Listener::OnValue);
            throw std::runtime_error("grew");
        },
        "OnGrow");
    calls.clear();
    LogCapture grown;
    growing.Invoke(2);
    EXPECT_EQ(grown.Lines(LogChannel::Info),
              std::vector<std::string>{"<color=red>Error Method : OnGrow() | grew</color>"});
    EXPECT_EQ(calls, std::vector<std::string>(40, "a2"));
}

TEST_F(EventFixture, AllSevenFormsPassTheirArguments) {
    std::string seen;
    ZorvikAction<bool> e1;
    ZorvikAction<int, bool> e2;
    ZorvikAction<double, std::string, bool> e3;
    ZorvikAction<float, float, float, int> e4;
    ZorvikAction<std::string, int, int, int, bool> e5;
    ZorvikAction<bool, int, int, bool, bool, std::string> e6;
    e1 += ZorvikHandler<bool>([&](bool x) { seen += x ? "T" : "F"; }, "e1");
    e2 += ZorvikHandler<int, bool>([&](int x, bool y) { seen += std::to_string(x) + (y ? "T" : "F"); }, "e2");
    e3 += ZorvikHandler<double, std::string, bool>([&](double, std::string s, bool) { seen += s; }, "e3");
    e4 += ZorvikHandler<float, float, float, int>(
        [&](float, float, float, int w) { seen += std::to_string(w); }, "e4");
    e5 += ZorvikHandler<std::string, int, int, int, bool>(
        [&](std::string s, int, int, int z, bool) { seen += s + std::to_string(z); }, "e5");
    e6 += ZorvikHandler<bool, int, int, bool, bool, std::string>(
        [&](bool, int, int, bool, bool, std::string s) { seen += s; }, "e6");
    e1.Invoke(true);
    e2.Invoke(3, false);
    e3.Invoke(1.5, "x", true);
    e4.Invoke(1, 2, 3, 4);
    e5.Invoke("p", 1, 2, 9, false);
    e6.Invoke(true, 1, 2, false, true, "six");
    EXPECT_EQ(seen, "T3Fx4p9six");
}

TEST(EventNames, NameIsTakenFromTheExpression) {
    static_assert(detail::MethodName("&PlayerController::OnPlayerCollectedHair") == "OnPlayerCollectedHair");
    static_assert(detail::MethodName("&Game::Ns::OnWin") == "OnWin");
    static_assert(detail::MethodName("&StaticPing") == "StaticPing");
    static_assert(detail::MethodName("OnPlain") == "OnPlain");
}
