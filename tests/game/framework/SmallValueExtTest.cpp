/*
 * Pins down the edge cases of many small helpers: empty functions, missing keys, empty lists,
 * negative numbers, wrapped angles, odd separators and letters beyond ASCII. Most tests call
 * static functions with plain values and need no set-up. The pointer test is the exception, as it
 * runs an engine with a canvas and feeds it input frame by frame.
 */
#include "game/framework/DictionaryExt.h"
#include "game/framework/FuncExt.h"
#include "game/framework/NumberExt.h"
#include "game/framework/SystemExt.h"
#include "game/framework/ZorvikAction.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputDriver.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIFactory.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace StudioZorvik;

namespace {
// Holds one event of each supported kind, a ZorvikAction and a plain list of functions. Both are
// static, so handlers added in a test stay until they are removed.
struct EventHub {
    static inline ZorvikAction<int> OnScore;
    static inline std::vector<std::function<void()>> OnPlain;
};
// Registration is what lets GetLength find an event by its name in a string.
ZORVIK_REGISTER_EVENT(EventHub, OnScore);
ZORVIK_REGISTER_EVENT(EventHub, OnPlain);
} // namespace

TEST(FuncExt, CallsAndMulticastPredicates) {
    std::function<int()> absent;
    std::function<int(int, int)> add = [](int a, int b) { return a + b; };
    // An empty function gives the result type's default, 0 for int, or the extra last argument if
    // there is one. When the function is set, that extra argument is ignored, as with 99 below.
    EXPECT_EQ(FuncExt::Call(absent), 0);
    EXPECT_EQ(FuncExt::Call(absent, 9), 9);
    EXPECT_EQ(FuncExt::Call(add, 2, 3), 5);
    EXPECT_EQ(FuncExt::Call(add, 2, 3, 99), 5);
    EXPECT_EQ(FuncExt::Call(std::function<int(int, int)>(), 2, 3, 99), 99);

    std::vector<int> called;
    // Makes a handler that records its id before it answers, so the tests can see which handlers
    // ran and in what order.
    auto h = [&](int id, bool result) {
        return std::function<bool(int)>([&called, id, result](int) {
            called.push_back(id);
            return result;
        });
    };
    std::vector<std::function<bool(int)>> handlers{h(1, true), h(2, false), h(3, true)};
    // All stops at the first false, so handler 3 is not called; Any stops at the first true, which
    // is handler 1.
    EXPECT_FALSE(FuncExt::All(handlers, 0));
    EXPECT_EQ(called, (std::vector<int>{1, 2}));
    called.clear();
    EXPECT_TRUE(FuncExt::Any(handlers, 0));
    EXPECT_EQ(called, (std::vector<int>{1}));

    int runs = 0, fallbacks = 0;
    ActionExt::Call(std::function<void(int)>([&](int v) { runs += v; }), 4);
    ActionExt::Call(std::function<void(int)>(), 4);
    ActionExt::CallOrDefault(std::function<void(int)>(), 4, [&] { ++fallbacks; });
    ActionExt::CallOrDefault(std::function<void(int)>([&](int v) { runs += v; }), 1, [&] { ++fallbacks; });
    // The two handlers that are set add 4 and 1; of the two empty ones, only the CallOrDefault
    // call runs the fallback.
    EXPECT_EQ(runs, 5);
    EXPECT_EQ(fallbacks, 1);
}

TEST(DelegateExt, CountsNamedStaticEvents) {
    // A registered event without handlers counts as 0, whereas an unknown name throws.
    EXPECT_EQ(DelegateExt::GetLength<EventHub>("OnScore"), 0); // absent
    EventHub::OnScore += ZorvikHandler<int>([](int) {}, "A");
    EventHub::OnScore += ZorvikHandler<int>([](int) {}, "B");
    EventHub::OnPlain.push_back([] {});
    EXPECT_EQ(DelegateExt::GetLength<EventHub>("OnScore"), 2);
    EXPECT_EQ(DelegateExt::GetLength(typeid(EventHub), "OnPlain"), 1);
    try {
        DelegateExt::GetLength<EventHub>("OnNothing");
        // Reached only if nothing was thrown.
        ADD_FAILURE();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "name is invalid parameter: OnNothing");
    }
    EventHub::OnScore.Clear();
}

TEST(DictionaryExt, LookupsAndListTests) {
    std::map<std::string, int> d{{"a", 1}, {"b", 2}, {"c", 3}};
    // The index follows the map's key order, so "c" comes after "a" and "b" at 2.
    EXPECT_EQ(DictionaryExt::IndexOf(d, "c"), 2);
    EXPECT_EQ(DictionaryExt::IndexOf(d, "z"), -1);
    EXPECT_EQ(DictionaryExt::GetOrDefault(d, "b"), 2);
    EXPECT_EQ(DictionaryExt::GetOrDefault(d, "z"), 0);
    EXPECT_EQ(DictionaryExt::GetOrDefault(d, "z", 7), 7);
    EXPECT_EQ(DictionaryExt::ToHashtable(d).size(), 3u);
    DictionaryExt::ClearIfNotNull(&d);
    EXPECT_TRUE(d.empty());
    // A null map is accepted and ignored; the cast gives the template a type to work with.
    DictionaryExt::ClearIfNotNull(static_cast<std::map<int, int>*>(nullptr));

    EXPECT_TRUE(GenericExt::ContainsAny(3, {1, 3}));
    EXPECT_FALSE(GenericExt::ContainsAny(std::string("x"), std::vector<std::string>{"y"}));
    EXPECT_TRUE(BooleanExt::AllSame(std::vector<int>{1, 1, 1}));
    // An empty list does not count as all the same, yet it does count as all different.
    EXPECT_FALSE(BooleanExt::AllSame(std::vector<int>{}));
    EXPECT_FALSE(BooleanExt::AllSame(std::vector<int>{1, 2}));
    EXPECT_TRUE(BooleanExt::AllDifferent(std::vector<int>{}));
    EXPECT_FALSE(BooleanExt::AllDifferent(std::vector<int>{1, 2, 1}));
}

TEST(NumberExt, IntegerHelpers) {
    // 4 + 1 = 5 wraps to 0 at length 5. A length of 0 returns the value as it was, and a negative
    // value keeps its sign: -12 leaves -2, not 3.
    EXPECT_EQ(IntExt::Repeat(4, 1, 5), 0);
    EXPECT_EQ(IntExt::Repeat(4, 1, 0), 4);
    EXPECT_EQ(IntExt::Repeat(-12, 0, 5), -2);
    EXPECT_EQ(IntExt::ToNumberWithK(999), "999");
    EXPECT_EQ(IntExt::ToNumberWithK(1000), "1K");
    EXPECT_EQ(IntExt::ToNumberWithK(1500), "1.5K");
    // Thousands are the only unit and no digits are rounded away, so a million still reads in K.
    EXPECT_EQ(IntExt::ToNumberWithK(1234567), "1234.567K");
    EXPECT_EQ(IntExt::ToNumberWithCommas(1234567), "1,234,567");
    EXPECT_EQ(IntExt::ToNumberWithCommas(-1000), "-1,000");
    EXPECT_EQ(IntExt::ToNumberWithCommas(999), "999");
    EXPECT_EQ(IntExt::ZeroFill(7, 3), "007");
    // The minus sign is not counted in the width: three digits follow it.
    EXPECT_EQ(IntExt::ZeroFill(-7, 3), "-007");
    EXPECT_EQ(IntExt::ZeroFill(1234, 2), "1234");
    EXPECT_EQ(IntExt::FixedPoint(5, 2), "5.00");
    EXPECT_EQ(IntExt::GetDigits(907), (std::vector<int>{9, 0, 7}));
    EXPECT_TRUE(IntExt::IsOdd(-3));
    EXPECT_TRUE(IntExt::IsEven(0));
    EXPECT_EQ(IntExt::Clamp(12, 0, 10), 10.0f);

    std::vector<int> order;
    IntExt::Times(3, [&](int i) { order.push_back(i); });
    IntExt::TimesReverse(3, [&](int i) { order.push_back(i); });
    // A negative count makes no calls, so 99 never reaches the list.
    IntExt::Times(-1, [&] { order.push_back(99); });
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 2, 1, 0}));
}

TEST(NumberExt, FloatHelpers) {
    // The tolerance lies between the two differences tried, 0.0005 and 0.002.
    EXPECT_TRUE(FloatExt::SafeEquals(1.0f, 1.0005f));
    EXPECT_FALSE(FloatExt::SafeEquals(1.0f, 1.002f));
    EXPECT_FALSE(FloatExt::IsValidated(std::nanf("")));
    EXPECT_EQ(FloatExt::GetValueOrDefault(INFINITY, 3.0f), 3.0f);
    EXPECT_FLOAT_EQ(FloatExt::Remap(5, 0, 10, 100, 200), 150.0f);
    EXPECT_FLOAT_EQ(FloatExt::Remap(20, 0, 10, 0, 1), 2.0f); // not clamped
    float v = 5;
    FloatExt::RemapRef(v, 0, 10, 0, 1);
    EXPECT_FLOAT_EQ(v, 0.5f);

    struct Case {
        float in, out;
    };
    // Whole turns are removed: 725 - 720 = 5 and -190 + 360 = 170. Both ends of the range can come
    // out, 180 from 540 and -180 from -540.
    for (Case c : {Case{540, 180}, Case{360, 0}, Case{-190, 170}, Case{725, 5}, Case{-540, -180}})
        EXPECT_FLOAT_EQ(FloatExt::ConvertToAngle180(c.in), c.out) << c.in;
    float a = 350;
    // 350 is first turned into -10 and then clamped to -5; clamping without that turn would give
    // 5.
    FloatExt::ClampWithin180Angle(a, -5, 5);
    EXPECT_FLOAT_EQ(a, -5.0f);

    // Negative zero compares equal to zero, so only the sign bit can show that it was cleared.
    float z = -0.0f;
    FloatExt::Abs(z);
    EXPECT_FALSE(std::signbit(z));
    int i = -4;
    FloatExt::Abs(i);
    EXPECT_EQ(i, 4);
    // The smallest int has no positive counterpart in the type, so Abs throws instead of
    // overflowing. It is written as a subtraction because 2147483648 by itself does not fit an
    // int.
    int smallest = -2147483647 - 1;
    EXPECT_THROW(FloatExt::Abs(smallest), std::overflow_error);
    EXPECT_NEAR(MathExt::VectorToDeg({0, 1}), 90.0f, 1e-4f);
    EXPECT_NEAR(MathExt::DegToVector(180).x, -1.0f, 1e-6f);
}

TEST(SystemExt, SplitAndPlaceholders) {
    // Four colons are two separators with nothing between them, which yields an empty part; an
    // empty text likewise yields one empty part, not none.
    EXPECT_EQ(SystemExt::Split("a::b::::c", "::"), (std::vector<std::string>{"a", "b", "", "c"}));
    EXPECT_EQ(SystemExt::Split("", ","), (std::vector<std::string>{""}));
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"Get {} coins and {} gems now", "Get {0} coins and {1} gems now"},
        {"no braces", "no braces"},
        {"Level {}", "Level {0}"},
        {"{} left", "{0} left"},
        {"a {} {} b", "a {0} b"}, // a blank part between placeholders loses its number
    };
    for (const auto& c : cases)
        EXPECT_EQ(SystemExt::FormatCurlyBraces(c.in), c.out) << c.in;

    EXPECT_EQ(Log::StrColored("hi", Colors::lime), "<color=lime>hi</color>");
    EXPECT_EQ(Log::StrStyled("hi", Style::Italics), "<i>hi</i>");
    // A value outside the enum returns an error text rather than throwing.
    EXPECT_EQ(Log::StrStyled("hi", static_cast<Style>(7)), "Style Error");
    EXPECT_EQ(EnumNames::Count<Colors>(), 21u);
}

TEST(PointerExt, MouseMovementAndPointerOverTheUI) {
    engine::Engine eng;
    engine::Log::SetStderr(false);
    EXPECT_FALSE(SystemExt::IsPointerOverUI()); // no UI at all
    eng.System<engine::InputSystem>()->SetScreenSize(720, 1280);
    engine::InputDriver driver(eng);
    engine::Canvas* canvas = engine::UIFactory::CreateCanvas("Canvas");
    engine::UIFactory::CreateImage("Panel", canvas->GetTransform(), {0, 0}, {100, 100});
    engine::InputState& input = eng.System<engine::InputSystem>()->State();

    // The first move sets a known position; repeating it in the next frame must then count as no
    // movement.
    input.PushMouseMove({10, 10});
    driver.Step();
    input.PushMouseMove({10, 10});
    driver.Step();
    EXPECT_FALSE(BooleanExt::IsMouseMoved());
    EXPECT_FALSE(SystemExt::IsPointerOverUI());
    input.PushMouseMove({360, 640}); // the screen centre, over the panel
    driver.Step();
    EXPECT_TRUE(BooleanExt::IsMouseMoved());
    EXPECT_TRUE(SystemExt::IsPointerOverUI());
    // A frame without new input ends the movement, though the pointer is still over the panel.
    driver.Step();
    EXPECT_FALSE(BooleanExt::IsMouseMoved());

    // A touch counts before the mouse.
    driver.Down({10, 1200});
    // The mouse still rests over the panel here, so false can only come from the touch at its own
    // position.
    EXPECT_FALSE(SystemExt::IsPointerOverUI());
    driver.Move({370, 650});
    EXPECT_TRUE(SystemExt::IsPointerOverUI());
}

TEST(SystemExt, CapitalisesLettersBeyondAscii) {
    const std::pair<std::string, std::string> cases[] = {
        {"save your hair", "SAVE YOUR HAIR"},
        {"Saçını kurtar", "SAÇINI KURTAR"}, // ç, dotless ı
        {"değiş şimdi", "DEĞIŞ ŞIMDI"},     // ğ, ş (dotted i stays I: no language rule)
        {"spiel größer", "SPIEL GRÖßER"},   // ß has no one-letter capital
        {"привет", "ПРИВЕТ"},
        {"设置 ok", "设置 OK"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(SystemExt::ToUpperUtf8(in), out) << in;
}
