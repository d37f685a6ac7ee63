/*
 * Tests the remote tunables: their defaults, the parsing of configured text, and the fallback when
 * that text is malformed or out of range. Two walkers are fed by including RemoteKeys.inc twice,
 * each time with ZORVIK_REMOTE_KEY defined to call the walker's Row for a table line, so a new
 * tunable is covered without a new test and only the pinned counts change. A Row starts from a
 * cleared configuration, sets a text through the fixture's Remote, then calls the getter and
 * compares. The other tests pick single keys by hand. Configured values persist between reads
 * inside a test, so the order of Remote, LogCapture and getter calls matters.
 */
#include "CoreDataFixture.h"

#include "game/core/Extensions.h"
#include "game/core/RemoteValues.h"
#include "game/core/records/ShopTypes.h"
#include "game/framework/FelUtil.h"

#include <gmock/gmock.h>

#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace StudioZorvik;
using coredata::CoreDataTest;
using ::testing::ElementsAre;

namespace {

// What a row of the table must give with no configuration, and for one configured value.
template <class Kind> struct Probe;

// A configured number other than the default that lies inside the row's range.
template <class T> T InRange(T d, T lowest, T highest) {
    // Adds 7 when that still fits, otherwise takes an end of the range. With a range of 0 to 100,
    // a default of 10 gives 17, 95 gives 100 because 102 is too high, and 100 itself gives 0. The
    // result differs from the default as long as the range holds more than one value; without that
    // difference a getter that ignored its key would still pass.
    return d + T(7) <= highest ? d + T(7) : (d != highest ? highest : lowest);
}

// Probe has no general definition, so a kind that reaches the Probe branch of TableWalk::Row
// without a specialisation here stops the build instead of going untested. The numeric
// specialisations take the default and both ends of the range; the others take the default alone.
template <> struct Probe<RemoteKind::Int> {
    static int Expected(int d) { return d; }
    static std::string Configured(int d, int lo, int hi) { return std::to_string(InRange(d, lo, hi)); }
    static int ConfiguredResult(int d, int lo, int hi) { return InRange(d, lo, hi); }
};
template <> struct Probe<RemoteKind::Float> {
    static float Expected(float d) { return d; }
    // std::to_string writes six decimals, so a default of 0.15 with room above it becomes
    // "7.150000". The small rounding this can add is why floats are compared by ExpectSame with a
    // tolerance.
    static std::string Configured(float d, float lo, float hi) { return std::to_string(InRange(d, lo, hi)); }
    static float ConfiguredResult(float d, float lo, float hi) { return InRange(d, lo, hi); }
};
template <> struct Probe<RemoteKind::Percent> {
    static float Expected(float d) { return d / 100.0f; }
    // The range is ignored here: 80 has to lie inside the range of every Percent row, or the
    // getter would give the default instead of 0.8. The getter returns a fraction, hence the
    // division by 100 in Expected.
    static std::string Configured(float, float, float) { return "80"; }
    static float ConfiguredResult(float, float, float) { return 0.8f; }
};
template <> struct Probe<RemoteKind::Bool> {
    static bool Expected(bool d) { return d; }
    // Gives the opposite of the default, so a getter that ignores its key fails. The mixed case
    // and the blanks around "True" also require the parser to trim and to ignore case.
    static std::string Configured(bool d) { return d ? "FALSE" : " True "; }
    static bool ConfiguredResult(bool d) { return !d; }
};
template <> struct Probe<RemoteKind::Text> {
    static std::string Expected(const char* d) { return d; }
    static std::string Configured(const char*) { return "configured text"; }
    static std::string ConfiguredResult(const char*) { return "configured text"; }
};
template <> struct Probe<RemoteKind::List> {
    static std::vector<std::string> Expected(const char* d) { return RemoteKind::Split(d, ','); }
    // The doubled comma requires an empty entry to survive in the middle of the list, since
    // dropping it would shift the later entries.
    static std::string Configured(const char*) { return "a,,b"; }
    static std::vector<std::string> ConfiguredResult(const char*) { return {"a", "", "b"}; }
};
template <> struct Probe<RemoteKind::ListUnderscore> {
    static std::vector<std::string> Expected(const char* d) { return RemoteKind::Split(d, '_'); }
    // The semicolon must stay inside the first entry: this kind splits at the underscore only.
    static std::string Configured(const char*) { return "1;2_3"; }
    static std::vector<std::string> ConfiguredResult(const char*) { return {"1;2", "3"}; }
};

// Floats may differ by a few units in the last place, because the value went through decimal text
// or a division. Every other type, including strings and vectors, must match exactly.
template <class T> void ExpectSame(const T& actual, const T& expected, const char* name) {
    if constexpr (std::is_same_v<T, float>)
        EXPECT_FLOAT_EQ(actual, expected) << name;
    else
        EXPECT_EQ(actual, expected) << name;
}

// Checks each row of the table against its default and one configured value. The fixture's Remote
// and ClearRemote come in as callbacks, bound in the test body, so the walker needs no access to
// the fixture's members.
struct TableWalk {
    CoreDataTest* test;
    std::function<void(const std::string&, const std::string&)> remote;
    std::function<void()> clear;
    int rows = 0;

    // Range is empty for kinds without bounds and holds the lowest and highest value for numeric
    // ones; it is passed on unchanged to Probe, whose parameter lists must match. Kind is named
    // explicitly by the macro, the rest is deduced.
    template <class Kind, class D, class Get, class... Range>
    void Row(const char* name, const char* key, D value, Get get, Range... range) {
        ++rows;
        // Drops what the previous row configured, so that the first read below really sees the
        // default.
        clear();
        if constexpr (std::is_same_v<Kind, RemoteKind::ConstBool> ||
                      std::is_same_v<Kind, RemoteKind::ConstText>) {
            // A constant row has no key, so there is nothing to configure and one read is enough.
            // A key added to such a row fails here, which is a reminder to change its kind too.
            EXPECT_STREQ(key, "") << name;
            EXPECT_EQ(get(), typename Kind::Type(value)) << name;
        } else if constexpr (std::is_same_v<Kind, RemoteKind::FloatOnce>) {
            // Read once: whatever the first read saw stays (covered by its own test).
            EXPECT_STRNE(key, "") << name;
        } else {
            using P = Probe<Kind>;
            // The three reads must stay in this order: default, configured value, then empty text.
            // The last read shows that the getter goes back to the default after having returned
            // something else, so it must not keep the earlier value.
            ExpectSame(get(), P::Expected(value), name);
            remote(key, P::Configured(value, range...));
            ExpectSame(get(), P::ConfiguredResult(value, range...), name);
            remote(key, "");
            // Text and list rows are left out because an empty string can be a legitimate value
            // for them, so going back to the default is not required here.
            if constexpr (!std::is_same_v<Kind, RemoteKind::Text> &&
                          !std::is_same_v<Kind, RemoteKind::List> &&
                          !std::is_same_v<Kind, RemoteKind::ListUnderscore>)
                ExpectSame(get(), P::Expected(value), name); // an empty text does not parse
        }
    }
};

} // namespace

TEST_F(CoreDataTest, EveryTunableGivesItsDefaultThenAConfiguredValueOfItsType) {
    TableWalk walk{this, [this](const std::string& k, const std::string& v) { Remote(k, v); },
                   [this] { ClearRemote(); }};
// The getter is wrapped in a lambda so that Row can call it again after each change of
// configuration. __VA_OPT__ drops the comma for rows without a range. Both macros are undefined
// after the include, since the range test further down defines them again for its own walker.
#define ZORVIK_REMOTE_KEY(kind, name, key, value, ...)                                                       \
    walk.Row<RemoteKind::kind>(#name, key, value,                                                            \
                               [] { return RemoteValues::name(); } __VA_OPT__(, ) __VA_ARGS__);
// Rows with two keys expand to nothing, so they are neither read nor counted in walk.rows.
// LeaderboardActive, which reads two keys, has its own test.
#define ZORVIK_REMOTE_KEY_EITHER(name, key, key2, value)
#include "game/core/RemoteKeys.inc"
#undef ZORVIK_REMOTE_KEY
#undef ZORVIK_REMOTE_KEY_EITHER
    // Pins the number of rows visited, so a row lost from the table is noticed. Adding or removing
    // a tunable means changing this number and the size checked in the next test.
    EXPECT_EQ(walk.rows, 241);
}

TEST_F(CoreDataTest, TheTableHoldsEachPropertyAndKeyOnce) {
    const auto table = RemoteValues::Table();
    EXPECT_EQ(table.size(), 242u); // 239 tunables of the families and the three read elsewhere
    // First and second keys go into the same set, so a second key may not repeat another row's
    // first key either. insert(...).second is false for a repeat, which is what the checks below
    // rely on.
    std::set<std::string_view> properties, keys;
    int keyless = 0;
    for (const auto& row : table) {
        EXPECT_TRUE(properties.insert(row.property).second) << row.property;
        // Rows without a key are counted instead of inserted, because the second empty key would
        // look like a duplicate.
        if (row.key.empty()) {
            ++keyless;
        } else {
            EXPECT_TRUE(keys.insert(row.key).second) << row.key;
        }
        if (!row.key2.empty()) {
            EXPECT_TRUE(keys.insert(row.key2).second) << row.key2;
        }
    }
    EXPECT_EQ(keyless, 4);
}

namespace {

// Values no numeric tunable accepts: beyond every declared range, beyond 32 bits, beyond float, not finite.
constexpr const char* kExtremes[] = {"2147483647", "-2147483648", "2147483648",  "99999999999999999999",
                                     "3.4e38",     "-3.4e38",     "1e39",        "-1e400",
                                     "NaN",        "inf",         "-1000000001", "1000000001"};

// Checks the bounds of the numeric rows: both ends are accepted, and anything beyond them reads as
// the default. The macro makes the same call for every row; those with two range arguments pick
// the first Row, and the rest fall to the empty overload at the end, so rows counts only those
// with bounds.
struct RangeWalk {
    CoreDataTest* test;
    std::function<void(const std::string&, const std::string&)> remote;
    std::function<void()> clear;
    int rows = 0;

    template <class Kind, class D, class Get, class L, class H>
    void Row(const char* name, const char* key, D value, Get get, L lo, H hi) {
        ++rows;
        // The bounds are brought to the type of the default so that the comparisons and the edge
        // texts use the type the row is read as.
        const D lowest = static_cast<D>(lo), highest = static_cast<D>(hi);
        // A default outside its own range would make every later check meaningless. A failed
        // ASSERT only returns from this call of Row, so the walk still goes on to the remaining
        // rows.
        ASSERT_LE(lowest, value) << name;
        ASSERT_LE(value, highest) << name;
        const auto expected = std::is_same_v<Kind, RemoteKind::Percent> ? value / D(100) : value;
        // Percent rows are configured in whole percent but read as a fraction: an edge of 100 is
        // written as "100" and expected back as 1.
        const D scale = std::is_same_v<Kind, RemoteKind::Percent> ? D(100) : D(1);
        // FloatOnce rows have their bounds checked and are counted, but cannot be tried with
        // several texts, because their first read fixes the value.
        if constexpr (!std::is_same_v<Kind, RemoteKind::FloatOnce>) {
            // Both ends of the range are sane values.
            for (D edge : {lowest, highest}) {
                clear();
                std::ostringstream text;
                // Nine significant digits are enough to bring any float back unchanged. The
                // stream's usual six would write 1234567 as 1.23457e+06, which might land beyond
                // the bound being tested.
                text.precision(9);
                text << edge;
                remote(key, text.str());
                // The tolerance grows with the edge: 1e-6 at 0, but about 1 at 1000000, where an
                // absolute 1e-6 is finer than a float can represent.
                EXPECT_NEAR(get(), edge / scale, 1e-6 * (1 + std::abs(edge))) << name << " at " << edge;
            }
            std::vector<std::string> outside(std::begin(kExtremes), std::end(kExtremes));
            // One step outside each end, so a range of 0 to 600 also tries "-1" and "601".
            // Widening to long long first keeps the step from overflowing when a bound is at the
            // limit of int. The cast cuts fractions toward zero, but a whole step still lands
            // outside: a highest value of 0.5 gives "1".
            outside.push_back(std::to_string(static_cast<long long>(lowest) - 1));
            outside.push_back(std::to_string(static_cast<long long>(highest) + 1));
            for (const std::string& text : outside) {
                clear();
                remote(key, text);
                // Made anew for each text and after the text is set, so a line found below comes
                // from this read and not from an earlier one.
                engine::LogCapture log;
                EXPECT_EQ(get(), expected) << name << " = " << text;
                // Text that is no number of the row's kind reads as the default silently.
                const bool isInteger = text.find_first_not_of("+-0123456789") == std::string::npos;
                // An int row counts any text made only of digits and signs as a number, so
                // "99999999999999999999" must leave a line although it does not fit, while
                // "3.4e38" need not. A float row counts everything but NaN and inf, including
                // "1e39". When parses is false only the returned default is checked, not the
                // absence of a line.
                const bool parses = std::is_same_v<D, int> ? isInteger : text != "NaN" && text != "inf";
                if (parses) {
                    EXPECT_TRUE(log.Contains(engine::LogChannel::Info, std::string("\"") + key + "\""))
                        << name << " = " << text;
                }
            }
        }
    }
    // Takes the rows without bounds and does nothing. The overload above is more specialised, so
    // it wins whenever both range arguments are present.
    template <class Kind, class... Rest> void Row(const char*, const char*, Rest...) {}
};

} // namespace

TEST_F(CoreDataTest, ANumericTunableOutsideItsRangeReadsAsTheDefaultWithALineNamingTheKey) {
    RangeWalk walk{this, [this](const std::string& k, const std::string& v) { Remote(k, v); },
                   [this] { ClearRemote(); }};
#define ZORVIK_REMOTE_KEY(kind, name, key, value, ...)                                                       \
    walk.Row<RemoteKind::kind>(#name, key, value,                                                            \
                               [] { return RemoteValues::name(); } __VA_OPT__(, ) __VA_ARGS__);
#define ZORVIK_REMOTE_KEY_EITHER(name, key, key2, value)
#include "game/core/RemoteKeys.inc"
#undef ZORVIK_REMOTE_KEY
#undef ZORVIK_REMOTE_KEY_EITHER
    // Counts the rows with a range, FloatOnce ones included. The loop below checks the reverse
    // side through the table: numeric kinds must declare a range and no other kind may.
    EXPECT_EQ(walk.rows, 106);
    for (const auto& row : RemoteValues::Table()) {
        const bool numeric =
            row.kind == "Int" || row.kind == "Float" || row.kind == "Percent" || row.kind == "FloatOnce";
        EXPECT_EQ(row.range.Declared(), numeric) << row.property;
    }
}

TEST_F(CoreDataTest, LeaderboardIsOnWhenEitherKeyReadsTrue) {
    EXPECT_FALSE(RemoteValues::LeaderboardActive());
    Remote("leaderboard_active_VQM_v2", "true");
    EXPECT_TRUE(RemoteValues::LeaderboardActive());
    // With the first key explicitly false, the second alone must still turn the leaderboard on.
    // This tells a true "either" from a lookup that stops at the first key that is configured.
    Remote("leaderboard_active_VQM_v2", "false");
    Remote("leaderboard_active_v404", "TRUE");
    EXPECT_TRUE(RemoteValues::LeaderboardActive());
}

TEST_F(CoreDataTest, MagnetRadiusIsReadOnlyOnce) {
    Remote("Magnet_radius", "9");
    // The value is kept but not compared with 9, because an earlier read in the same process may
    // already have fixed it. What is tested is only that the later change to 1 has no effect.
    const float first = RemoteValues::MagnetRadius();
    Remote("Magnet_radius", "1");
    EXPECT_FLOAT_EQ(RemoteValues::MagnetRadius(), first);
}

TEST_F(CoreDataTest, TypedReadsParseAsTheStoreDoes) {
    struct IntCase {
        const char* text;
        int expected;
    };
    // Blanks around the number and a leading plus are accepted, but a blank after the sign, a
    // fraction or trailing letters give the fallback of 10. The largest int is read and one more
    // is refused. The smallest is written as -2147483647 - 1 because the literal 2147483648 does
    // not fit an int.
    for (const IntCase& c : std::initializer_list<IntCase>{{"8", 8},
                                                           {" 7 ", 7},
                                                           {"+7", 7},
                                                           {"-3", -3},
                                                           {"8.5", 10},
                                                           {"", 10},
                                                           {"7a", 10},
                                                           {"- 7", 10},
                                                           {"2147483647", 2147483647},
                                                           {"2147483648", 10},
                                                           {"-2147483648", -2147483647 - 1}}) {
        Remote("fever_mode_time", c.text);
        EXPECT_EQ(RemoteStore::GetInt("fever_mode_time", 10), c.expected) << '"' << c.text << '"';
    }

    struct FloatCase {
        const char* text;
        float expected;
    };
    // A comma after a digit is a group separator, not a decimal point, so "0,2" reads as 02, that
    // is 2. A trailing minus or parentheses negate, but not combined with a second sign. Refused
    // texts expect the fallback of 0.15. The escaped literal is split in two because the 3 would
    // otherwise be taken as part of the hex escape.
    for (const FloatCase& c : std::initializer_list<FloatCase>{{"0.2", 0.2f},
                                                               {"0,2", 2.0f},
                                                               {"1,000.5", 1000.5f},
                                                               {" -2.5 ", -2.5f},
                                                               {"2.5-", -2.5f},
                                                               {"(1.5)", -1.5f},
                                                               {"1e2", 100.0f},
                                                               {".5", 0.5f},
                                                               {"\xC2\xA4"
                                                                "3",
                                                                3.0f},
                                                               {"abc", 0.15f},
                                                               {"", 0.15f},
                                                               {",5", 0.15f},
                                                               {".", 0.15f},
                                                               {"1e", 0.15f},
                                                               {"-(1)", 0.15f},
                                                               {"NaN", 0.15f},
                                                               {"1e40", 0.15f}}) {
        Remote("collected_hair_multiplier", c.text);
        EXPECT_FLOAT_EQ(RemoteStore::GetFloat("collected_hair_multiplier", 0.15f), c.expected)
            << '"' << c.text << '"';
    }

    struct BoolCase {
        const char* text;
        bool expected;
    };
    // "is_fader_enabled" defaults to true, so only a real "false" turns it off.
    for (const BoolCase& c : std::initializer_list<BoolCase>{
             {"FALSE", false}, {" false ", false}, {"fAlSe", false}, {"0", true}, {"no", true}, {"", true}}) {
        Remote("is_fader_enabled", c.text);
        EXPECT_EQ(RemoteValues::IsCameraFaderEnabled(), c.expected) << '"' << c.text << '"';
    }
    Remote("debug_active", "TRUE");
    EXPECT_TRUE(RemoteValues::IsDebugActive());
    // This tunable is off by default, so "1" reading as false is again the default and not a
    // parsed value; only the word "true" switches it on.
    Remote("debug_active", "1");
    EXPECT_FALSE(RemoteValues::IsDebugActive());
}

TEST_F(CoreDataTest, BuiltInListsHaveTheirShape) {
    EXPECT_THAT(RemoteValues::GetDynamicRewardedProbability(), ElementsAre(2, 3, 5, 3, 2));
    EXPECT_THAT(RemoteValues::GetChestProbability(), ElementsAre(50, 75, 100));
    EXPECT_THAT(RemoteValues::GetBoosterUpgradePrices(), ElementsAre(500, 1500, 2500, 10000, 25000, 60000));
    EXPECT_THAT(RemoteValues::GetBoosterUpgradeSteps(), ElementsAre(0.5f, 0.5f, 1.0f, 1.0f, 2.0f, 3.0f));
    EXPECT_THAT(RemoteValues::GetStartLongerPurchaseArray(), ElementsAre(0, 0, 0, 0));

    const auto layout = RemoteValues::LevelEndScoreLayout();
    // An ASSERT, because front(), [1] and back() below must not run on an empty list.
    ASSERT_EQ(layout.size(), 33u);
    EXPECT_EQ(layout.front(), "10;10-15");
    EXPECT_EQ(layout[1], "20;20-25-30");
    EXPECT_EQ(layout.back(), "320;320-325-330");

    EXPECT_EQ(RemoteKind::Split(RemoteValues::LevelOrder(), '-').size(), 169u);
    EXPECT_EQ(RemoteValues::LevelFunnelRotatableRoad(), Felmora::FelUtil::ROTATABLE_ROAD_LEVEL_ORDER);
    EXPECT_EQ(RemoteKind::Split(RemoteValues::LevelBasedLogicIntLevels(), ',').size(), 65u);
    EXPECT_EQ(RemoteKind::Split(RemoteValues::DailyMissionMissionList(), '_').size(), 7u);
    // Missions are separated by underscores, so the commas and the dash belong to the first entry
    // and must come through untouched.
    EXPECT_EQ(RemoteKind::Split(RemoteValues::DailyMissionMissionList(), '_').front(),
              "1,2,64,43,19-31,66,87");
    EXPECT_EQ(RemoteKind::Split(RemoteValues::BattlePassFreeFunnelRewards(), ',').size(), 33u);
    EXPECT_EQ(RemoteKind::Split(RemoteValues::BattlePassPremiumFunnelRewards(), ',').size(), 33u);
    EXPECT_EQ(RemoteKind::Split(RemoteValues::TierInfos(), ';').size(), 5u);

    struct Catalogue {
        std::string text;
        std::size_t records;
    };
    // Counts the records of each catalogue, which is enough to catch one lost or split by a stray
    // semicolon. The start of the text tells in a failure which catalogue it was.
    for (const Catalogue& c : {Catalogue{RemoteValues::ShopHairColorItemsData(), 34},
                               Catalogue{RemoteValues::ShopHairStyleItemsData(), 6},
                               Catalogue{RemoteValues::ShopPlayerItemsData(), 41},
                               Catalogue{RemoteValues::ShopAccessoryItemsData(), 52},
                               Catalogue{RemoteValues::ShopHeadAccessoryItemsData(), 25},
                               Catalogue{RemoteValues::ShopHandAccessoryItemsData(), 28}})
        EXPECT_EQ(RemoteKind::Split(c.text, ';').size(), c.records) << c.text.substr(0, 20);

    const auto cutPoints = RemoteValues::GetIdleLevelCutPoints();
    const auto hairScore = RemoteValues::GetIdleLevelCutPointsHairScore();
    EXPECT_EQ(cutPoints.Count(), 83u);
    EXPECT_EQ(hairScore.Count(), 82u);
    // The two dictionaries do not run in parallel: 433 has a cut point but no hair score, so a key
    // found in one must not be assumed to exist in the other.
    EXPECT_TRUE(cutPoints.ContainsKey(433));
    EXPECT_FALSE(hairScore.ContainsKey(433));
    EXPECT_EQ(cutPoints.Entries().front(), (RemoteDictionary::Entry{19, 2})); // text order is kept
    EXPECT_EQ(RemoteValues::GetIdleLevelBuildingsCutPoints().Entries(),
              (std::vector<RemoteDictionary::Entry>{{0, 3}, {6, 5}, {8, 8}}));
    EXPECT_EQ(RemoteValues::GetIdleLevelBuildingsCutPointsHairScore().Entries(),
              (std::vector<RemoteDictionary::Entry>{{0, 50}, {6, 150}, {8, 300}}));
}

TEST_F(CoreDataTest, ConfiguredListsParseAndMalformedOnesFallBackWithALogLine) {
    struct Case {
        const char* key;
        const char* text;
        std::vector<int> expected;
    };
    // The built-in list doubles as a marker: a case that expects it is one that must also log a
    // line. An accepted text must therefore never spell 50-75-100, or the check of the log would
    // demand a line for it.
    const std::vector<int> chest{50, 75, 100};
    for (const Case& c : {Case{"first_chest_prize_probability", "10-20", {10, 20}},
                          Case{"first_chest_prize_probability", " 10 - 20 ", {10, 20}},
                          Case{"first_chest_prize_probability", "50--100", chest},
                          Case{"first_chest_prize_probability", "50-x-100", chest},
                          Case{"first_chest_prize_probability", "", chest},
                          Case{"first_chest_prize_probability", "1.5-2", chest}}) {
        ClearRemote();
        Remote(c.key, c.text);
        engine::LogCapture capture;
        EXPECT_EQ(RemoteValues::GetChestProbability(), c.expected) << c.text;
        EXPECT_EQ(capture.Contains(engine::LogChannel::Info, "does not parse"), c.expected == chest)
            << c.text;
    }

    // One bad entry discards the whole list: the result is the six built-in steps, not the 0.5
    // that did parse.
    Remote("booster_upgrade_steps", "0.5,abc");
    EXPECT_THAT(RemoteValues::GetBoosterUpgradeSteps(), ElementsAre(0.5f, 0.5f, 1.0f, 1.0f, 2.0f, 3.0f));
    Remote("booster_upgrade_steps", "1.25,2");
    EXPECT_THAT(RemoteValues::GetBoosterUpgradeSteps(), ElementsAre(1.25f, 2.0f));
    Remote("upgrade_prices", "500,,2500");
    EXPECT_EQ(RemoteValues::GetBoosterUpgradePrices().size(), 6u);

    struct DictCase {
        const char* text;
        std::vector<RemoteDictionary::Entry> expected;
    };
    // Refusal is all or nothing here too. "0-3,6" does not keep its valid first pair but gives
    // these three entries.
    const std::vector<RemoteDictionary::Entry> builtIn{{0, 3}, {6, 5}, {8, 8}};
    for (const DictCase& c : {DictCase{"1-2,4-5", {{1, 2}, {4, 5}}},
                              DictCase{"1-2-9", {{1, 2}}},   // parts after the second are ignored
                              DictCase{"0-3,6", builtIn},    // no "-"
                              DictCase{"0-3,0-5", builtIn},  // repeated key
                              DictCase{"0-3,,8-8", builtIn}, // empty entry
                              DictCase{"a-3", builtIn}, DictCase{"", builtIn}}) {
        Remote("idle_level_building_cut_points", c.text);
        EXPECT_EQ(RemoteValues::GetIdleLevelBuildingsCutPoints().Entries(), c.expected) << c.text;
    }

    // The generic parsers: without a fallback a malformed text gives an empty result.
    EXPECT_THAT(RemoteValues::SplitRemoteStringToInt("2-3-5-3-2", '-', {0, 9}), ElementsAre(2, 3, 5, 3, 2));
    EXPECT_TRUE(RemoteValues::SplitRemoteStringToInt("2--3", '-', {0, 9}).empty());
    // The fallback is itself a text read by the same parser, which is why "7" comes back as a list
    // with one entry.
    EXPECT_THAT(RemoteValues::SplitRemoteStringToInt("2--3", '-', {0, 9}, "7"), ElementsAre(7));
    EXPECT_THAT(RemoteValues::SplitRemoteStringToFloat("0.5,1.5", {0, 9}), ElementsAre(0.5f, 1.5f));
}

TEST_F(CoreDataTest, EveryEntryOfARemoteListLiesInItsRange) {
    struct Case {
        const char* key;
        const char* text;
        const char* why; // "" when the list is taken
    };
    // The messages tell two failures apart: 2147483647 fits an int and is refused by the range,
    // while 99999999999 cannot be read as an int at all. Where the dash is the separator a
    // negative number cannot be written: "-2147483648-3" splits into an empty first part, so it
    // does not parse. With commas "-1" is read, and then refused by the range.
    const Case cases[] = {
        {"dynamic_reward_multipliers", "2-3-100-3-2", ""},
        {"dynamic_reward_multipliers", "2-3-2147483647-3-2", "outside 1 to 100"},
        {"dynamic_reward_multipliers", "2-0-5", "outside 1 to 100"},
        {"dynamic_reward_multipliers", "2-3-99999999999-3-2", "does not parse"},
        {"first_chest_prize_probability", "50-101", "outside 0 to 100"},
        {"upgrade_prices", "500,-1", "outside 0 to 1000000"},
        {"booster_upgrade_steps", "0.5,1e30", "outside 0 to 600"},
        {"start_longer_purchase_array", "0,2147483647", "outside 0 to 10"},
        {"idle_level_building_cut_points", "0-3,6-2147483647", "outside"},
        {"idle_level_building_cut_points", "-2147483648-3", "does not parse"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.text);
        ClearRemote();
        Remote(c.key, c.text);
        engine::LogCapture capture;
        // All six lists are read although only one key is configured, so the line count also shows
        // that the unconfigured ones stay quiet.
        RemoteValues::GetDynamicRewardedProbability();
        RemoteValues::GetChestProbability();
        RemoteValues::GetBoosterUpgradePrices();
        RemoteValues::GetBoosterUpgradeSteps();
        RemoteValues::GetStartLongerPurchaseArray();
        RemoteValues::GetIdleLevelBuildingsCutPoints();
        const auto lines = capture.Lines(engine::LogChannel::Info);
        if (*c.why == '\0') {
            // The streamed lines.front() is evaluated only when the check fails, and then the list
            // is not empty.
            EXPECT_TRUE(lines.empty()) << lines.front();
        } else {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find(c.why), std::string::npos) << lines[0];
        }
    }
    Remote("dynamic_reward_multipliers", "2-3-2147483647-3-2");
    EXPECT_THAT(RemoteValues::GetDynamicRewardedProbability(), ElementsAre(2, 3, 5, 3, 2));
    // Builds kMaxListLength + 1 entries, each a 1 and so within 1 to 100. Only the length can be
    // the reason for getting the five built-in values back.
    std::string huge = "1";
    for (std::size_t i = 0; i < RemoteValues::kMaxListLength; ++i)
        huge += "-1";
    Remote("dynamic_reward_multipliers", huge);
    EXPECT_EQ(RemoteValues::GetDynamicRewardedProbability().size(), 5u) << "too long a list is refused";
}

TEST_F(CoreDataTest, LevelGatesFollowStartLevelAndFrequency) {
    struct Case {
        int level;
        const char* frequency;
        bool expected;
    };
    // The gates open from level 3 on, at levels the frequency divides: 6 with 3 passes, 7 does
    // not. Level 9 with 2 shows that the level itself is divided, since its distance of 6 from the
    // start would pass. A frequency of 0 or below opens every level from the start on, which also
    // avoids a division by zero.
    for (const Case& c : {Case{6, "3", true}, Case{7, "3", false}, Case{2, "1", false}, Case{3, "1", true},
                          Case{4, "1", true}, Case{5, "0", true}, Case{5, "-2", true}, Case{9, "2", false}}) {
        PrefManager::SetLevel(c.level);
        Remote("longer_hair_button_frequency", c.frequency);
        Remote("dynamic_reward_panel_start_frequency", c.frequency);
        EXPECT_EQ(RemoteValues::HasStartLongerHairButton(), c.expected) << c.level << " / " << c.frequency;
        EXPECT_EQ(RemoteValues::IsDynamicRewardedLevel(), c.expected) << c.level << " / " << c.frequency;
    }
    EXPECT_EQ(RemoteValues::GetInt("some_level_key", 12), 12);
    Remote("some_level_key", "4");
    EXPECT_EQ(RemoteValues::GetInt("some_level_key", 12), 4);
}

TEST_F(CoreDataTest, CatalogueConvertersFallBackWithTheirLines) {
    engine::LogCapture capture;
    EXPECT_EQ(Extensions::ConvertInt(" 5 "), 5);
    // A missing value gives 0 without a line, whereas unreadable text gives 1 with one, so the two
    // cases can be told apart by the result.
    EXPECT_EQ(Extensions::ConvertInt(std::nullopt), 0);
    EXPECT_TRUE(capture.Lines(engine::LogChannel::Info).empty());
    EXPECT_EQ(Extensions::ConvertInt("a"), 1);
    EXPECT_TRUE(capture.Contains(engine::LogChannel::Info, "ERROR! Wrong Amount Type"));

    capture.Clear();
    EXPECT_TRUE(Extensions::ConvertBool(" TRUE "));
    EXPECT_FALSE(Extensions::ConvertBool("False"));
    EXPECT_FALSE(Extensions::ConvertBool(std::nullopt));
    EXPECT_TRUE(capture.Lines(engine::LogChannel::Info).empty());
    // Gives the same false as a missing value; only the logged line shows that the text was wrong.
    EXPECT_FALSE(Extensions::ConvertBool("yes"));
    EXPECT_TRUE(capture.Contains(engine::LogChannel::Info, "ERROR! Wrong Value Type"));

    capture.Clear();
    EXPECT_EQ(Extensions::ConvertEnum<SubShopType>("Hot"), SubShopType::Hot);
    // An enum can be given by its number as well as by its name. Names are case-sensitive, so
    // "hot" below falls back to the value the caller passed.
    EXPECT_EQ(Extensions::ConvertEnum<SubShopType>("2"), SubShopType::Star);
    EXPECT_TRUE(capture.Lines(engine::LogChannel::Info).empty());
    EXPECT_EQ(Extensions::ConvertEnum<SubShopType>("hot", SubShopType::Trendy), SubShopType::Trendy);
    EXPECT_TRUE(capture.Contains(engine::LogChannel::Info, "ERROR! Wrong Value Type"));

    // The lines are development-level: quiet while development logging is off.
    ZorvikLogger::ActivateDevelopmentLogs(false);
    capture.Clear();
    // Switching the logging off silences the line but must not alter the fallback value.
    EXPECT_EQ(Extensions::ConvertInt("x"), 1);
    EXPECT_TRUE(capture.Lines(engine::LogChannel::Info).empty());
}

TEST_F(CoreDataTest, DefaultsMatchTheGameWithoutConfiguration) {
    // Written out again here, not taken from the table, so a default mistyped there shows up.
    EXPECT_EQ(RemoteValues::InterstitialStartingLevel(), 2);
    EXPECT_EQ(RemoteValues::InterstitialTimeOut(), 30);
    EXPECT_TRUE(RemoteValues::BannerToggle());
    EXPECT_FALSE(RemoteValues::IsAnzuActive());
    EXPECT_FALSE(RemoteValues::IsDebugActive());
    EXPECT_FLOAT_EQ(RemoteValues::IsDebugClickableThreshold(), 1.0f);
    EXPECT_EQ(RemoteValues::ShopUnlockItemPrice(), 3000);
    // This getter returns the raw text with its commas, while the lane lists below come back
    // already split. Callers of the raw ones have to split for themselves.
    EXPECT_EQ(RemoteValues::ShopDiscountCategory(), "Hair,Player,Accessory");
    EXPECT_THAT(RemoteValues::item_on_lane_type(), ElementsAre("Accessory", "HairStyle"));
    EXPECT_THAT(RemoteValues::item_on_lane_subtype(), ElementsAre("Star", "Hot", "Trendy"));
    EXPECT_EQ(RemoteValues::item_on_lane_excludeds().size(), 9u);
    EXPECT_EQ(RemoteValues::ItemOnLaneFrequency(), 4);
    EXPECT_EQ(RemoteValues::RepeatLastLevel(), 75);
    EXPECT_EQ(RemoteValues::CharacterMovementSpeed(), 16);
    EXPECT_FLOAT_EQ(RemoteValues::CharacterHorizontalSpeed(), 1.2f);
    EXPECT_FLOAT_EQ(RemoteValues::CollectedHairMultiplier(), 0.15f);
    EXPECT_FLOAT_EQ(RemoteValues::SawAnimationSpeed(), 120.0f);
    EXPECT_EQ(RemoteValues::FeverModeStartLevel(), 2);
    EXPECT_TRUE(RemoteValues::FeverModeFirstIsFree());
    EXPECT_EQ(RemoteValues::FeverModeTime(), 10);
    EXPECT_EQ(RemoteValues::FeverModeCharacterSpeed(), 35);
    EXPECT_FLOAT_EQ(RemoteValues::MagnetBoosterDuration(), 4.0f);
    EXPECT_EQ(RemoteValues::SaveYourHairAmount(), 6);
    EXPECT_EQ(RemoteValues::TournamentName(), "DEVOZOVA DORO");
    EXPECT_EQ(RemoteValues::LeaderboardId(), "tressvale-leaderboard");
    EXPECT_EQ(RemoteValues::HalloweenEndTime(), "31/10/2022");
    EXPECT_FALSE(RemoteValues::IsChristmasActive());
    EXPECT_EQ(RemoteValues::DailyMissionReplaceDiamond(), "250-500-750");
    EXPECT_EQ(RemoteValues::just_for_you_type(), "Rainbow_BlackAndWhite, Player6, Player7");
    EXPECT_EQ(RemoteValues::RW_offer_text(), ",,,");
    EXPECT_EQ(RemoteValues::IdleLevelEndStartLevel(), 15);
    EXPECT_EQ(RemoteValues::IdleLevelActiveBuildingId(), "0,6,8");
    EXPECT_EQ(RemoteValues::IdleStoryReward(), "");
    EXPECT_EQ(RemoteValues::GiftOpenLevel(), 5);
    EXPECT_EQ(RemoteValues::RestartButtonCost(), 500);
    EXPECT_FLOAT_EQ(RemoteValues::chest_item_show_duration(), 0.75f);
    EXPECT_FLOAT_EQ(RemoteValues::HairCollectSoundVolume(), 0.0f);
    EXPECT_FLOAT_EQ(RemoteValues::button_sound_effect(), 0.5f);
    EXPECT_FALSE(RemoteValues::IsFpsProfilerOn());
    EXPECT_TRUE(RemoteValues::IsFirebaseEnabled());
    EXPECT_TRUE(RemoteValues::AnimatableFinishCamera);
}
