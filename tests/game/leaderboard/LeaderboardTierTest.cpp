// Tiers from the remote tier string, the rank lookups, the countdown and ordinal texts, and the tier
// header rows of the lists.

#include "game/leaderboard/LeaderboardTier.h"
#include "game/framework/LanguageRecord.h"
#include "game/leaderboard/LeaderboardListPanels.h"
#include "game/leaderboard/LeaderboardPanelController.h"

#include "engine/core/Core.h"

#include <gtest/gtest.h>

#include <map>

using namespace StudioZorvik;

namespace {

// Each entry is a name, a rank range with both ends included, and a reward. Ranks 151 to 1499
// belong to no tier, and the lookup test relies on that gap.
constexpr const char* kDefaultTiers =
    "DIAMOND,1-10,5000;GOLD,11-50,750;SILVER,51-85,250;BRONZE,86-150,150;UNRANKED,1500-5000,60";

// A language table the tests can fill and change as they go. A key that is not in it gives an
// empty text.
class FakeLanguage : public Felmora::LanguageRecord {
public:
    std::map<std::string, std::string> texts;
    std::string Get(std::string_view key) const override {
        auto it = texts.find(std::string(key));
        return it != texts.end() ? it->second : std::string();
    }
    bool IsChina() const override { return false; }
    std::string XText() const override { return "x"; }
    std::vector<std::string> VisualFeedbackTexts() const override { return {}; }
};

// Installs the fake language for the length of one test, since tier names and time units are read
// through the shared provider.
class LeaderboardTierTest : public ::testing::Test {
protected:
    LeaderboardTierTest() {
        // The carriage return is there on purpose, to show that it does not reach the tier name.
        language.texts = {{"DIAMOND", "Diamond\r"},
                          {"GOLD", "Gold"},
                          {"SILVER", "Silver"},
                          {"BRONZE", "Bronze"},
                          {"UNRANKED", "Unranked"}};
        Felmora::LanguageRecord::SetProvider([this] { return &language; });
    }
    // The provider is shared and holds a pointer to this fixture, so it must be removed before the
    // fixture is gone.
    ~LeaderboardTierTest() override { Felmora::LanguageRecord::SetProvider({}); }
    engine::Engine eng; // the remote values are read through the current engine
    FakeLanguage language;
};

TEST_F(LeaderboardTierTest, TheDefaultStringGivesFiveLocalizedTiersAndTheLookupsFollowIt) {
    std::optional<std::vector<LeaderboardTier>> tiers = ParseTierInfos(kDefaultTiers);
    ASSERT_TRUE(tiers.has_value());
    ASSERT_EQ(tiers->size(), 5u);
    EXPECT_EQ((*tiers)[0].tierName, "DIAMOND") << "the language's name in capitals, no carriage return";
    EXPECT_EQ((*tiers)[3].downLimit, 86);
    EXPECT_EQ((*tiers)[3].upLimit, 150);
    EXPECT_EQ((*tiers)[4].reward, 60);
    struct Case {
        int rank;
        const char* name;
        int reward;
        int index;
    };
    // The ranks sit on the edges: 10 is still DIAMOND and 11 already GOLD. Ranks 0, 151 and 200
    // lie in no range, so the tier lookup falls back to the last tier while the index lookup gives
    // -1. Rank 1500 really is in that last tier and gets index 4.
    for (const Case& c :
         {Case{1, "DIAMOND", 5000, 0}, Case{10, "DIAMOND", 5000, 0}, Case{11, "GOLD", 750, 1},
          Case{150, "BRONZE", 150, 3}, Case{151, "UNRANKED", 60, -1}, Case{200, "UNRANKED", 60, -1},
          Case{1500, "UNRANKED", 60, 4}, Case{0, "UNRANKED", 60, -1}}) {
        const LeaderboardTier* tier = GetTierByPlayerRank(*tiers, c.rank);
        ASSERT_NE(tier, nullptr);
        EXPECT_EQ(tier->tierName, c.name) << c.rank;
        EXPECT_EQ(tier->reward, c.reward) << c.rank;
        EXPECT_EQ(GetTierIndexByPlayerRank(*tiers, c.rank), c.index) << c.rank;
    }
    // Without tiers there is no last one to fall back to, so the result is null and callers must
    // check for it.
    EXPECT_EQ(GetTierByPlayerRank({}, 3), nullptr);

    // Overlapping ranges: the earlier entry wins; the name in the string is never shown.
    auto overlap = ParseTierInfos("ANY,1-100,10;OTHER,5-6,20");
    ASSERT_TRUE(overlap.has_value());
    // Rank 5 lies in both 1-100 and 5-6, and the first entry's reward of 10 is the one found.
    EXPECT_EQ(GetTierByPlayerRank(*overlap, 5)->reward, 10);
    // The tier name follows from the entry's position: the second entry is GOLD whatever the
    // string calls it.
    EXPECT_EQ((*overlap)[1].tierName, "GOLD");
}

TEST_F(LeaderboardTierTest, AMalformedStringFailsWholeAndTheBuiltInTiersStand) {
    // One bad entry makes the whole string fail, even when the others are good. A semicolon at the
    // end counts as well, because it opens one more entry with nothing in it.
    for (const char* bad :
         {"", "DIAMOND,1-10", "DIAMOND,1:10,5000", "DIAMOND,a-10,5000", "GOLD,1-10,5000;", "X,1-2,3;;"})
        EXPECT_FALSE(ParseTierInfos(bad).has_value()) << bad;
    // Without remote values the remote string is the built-in one.
    std::vector<LeaderboardTier> tiers = ParseRemoteTierInfos();
    ASSERT_EQ(tiers.size(), 5u);
    EXPECT_EQ(tiers[1].reward, 750);
}

TEST_F(LeaderboardTierTest, CountdownTextsByDaysHoursAndReadingDirection) {
    struct Case {
        double seconds;
        bool rightToLeft;
        const char* text;
    };
    // From one day up the text gives days and hours, below that a clock that drops the hours when
    // they are zero. Negative times read as zero, and 3599.4 seconds is not rounded up to the
    // hour. For right-to-left languages two whole days are mirrored, while one day keeps the usual
    // form.
    for (const Case& c :
         {Case{2 * 86400 + 5 * 3600, false, "2d : 5h"}, Case{3 * 3600 + 4 * 60 + 5, false, "03:04:05"},
          Case{59, false, "00:59"}, Case{0, false, "00:00"}, Case{-5, false, "00:00"},
          Case{86400 + 3, true, "1d : 0h"}, Case{2 * 86400, true, "h0 : d 2"}, Case{3599.4, false, "59:59"}})
        EXPECT_EQ(FormatLeaderboardTime(c.seconds, "d", "h", c.rightToLeft), c.text) << c.seconds;
}

TEST_F(LeaderboardTierTest, TheUnitsComeFromTheLanguageTableAndABlankOneKeepsItsUnit) {
    // The units are static, so they are set to known values first and put back at the end; other
    // tests would otherwise see what this one left behind.
    LeaderboardPanelController::dayStr = "d";
    LeaderboardPanelController::hourStr = "h";
    // Only the part before the underscore is the unit, so this gives "sa". A text without an
    // underscore, like the "g" below, is taken whole.
    language.texts["H_HOUR"] = "sa_saat\r";
    // A text of blanks counts as missing, and the unit set before it stays.
    language.texts["D_DAY"] = "  ";
    LeaderboardPanelController::CheckDayHourStrings();
    EXPECT_EQ(LeaderboardPanelController::hourStr, "sa");
    EXPECT_EQ(LeaderboardPanelController::dayStr, "d");
    language.texts["H_HOUR"] = "h_hour";
    language.texts["D_DAY"] = "g";
    LeaderboardPanelController::CheckDayHourStrings();
    EXPECT_EQ(LeaderboardPanelController::hourStr, "h");
    EXPECT_EQ(LeaderboardPanelController::dayStr, "g");
    LeaderboardPanelController::dayStr = "d";
    LeaderboardPanelController::hourStr = "h";
}

TEST_F(LeaderboardTierTest, RanksReadAsEnglishOrdinals) {
    struct Case {
        int rank;
        const char* text;
    };
    // The last digit picks the ending, except that 11, 12 and 13 take "th". That goes by the last
    // two digits, so 111 is "111th" while 101 is "101st". Zero and negative ranks take "th" too.
    for (const Case& c :
         {Case{1, "1st"}, Case{2, "2nd"}, Case{3, "3rd"}, Case{4, "4th"}, Case{11, "11th"}, Case{12, "12th"},
          Case{13, "13th"}, Case{21, "21st"}, Case{22, "22nd"}, Case{23, "23rd"}, Case{101, "101st"},
          Case{111, "111th"}, Case{112, "112th"}, Case{0, "0th"}, Case{-1, "-1th"}})
        EXPECT_EQ(RankOrdinalText(c.rank), c.text) << c.rank;
}

TEST_F(LeaderboardTierTest, TierHeadersStandBeforeTheFirstRowOfEachTierThatTheRowsReach) {
    std::vector<LeaderboardTier> tiers = *ParseTierInfos(kDefaultTiers);
    auto rows = [](int n) {
        std::vector<LeaderboardData> out;
        for (int i = 1; i <= n; ++i)
            out.push_back({"p" + std::to_string(i), i, 1000 - i, "", false});
        return out;
    };
    auto headers = [](const std::vector<LeaderboardListBase::Row>& list) {
        std::vector<std::pair<std::size_t, int>> at; // index, then the rank of the row after it
        // A header with no row after it would show up with rank -1, so a stray one at the end of a
        // list would be caught.
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i].isHeader) at.push_back({i, i + 1 < list.size() ? list[i + 1].data.rank : -1});
        return at;
    };
    auto hundred = LeaderboardListBase::WithTierHeaders(rows(100), tiers);
    // One hundred rows and four headers. Each header moves what follows down by one: GOLD comes
    // after 1 header and 10 rows, at index 11, SILVER after 2 and 50, at 52, and BRONZE after 3
    // and 85, at 88. The last tier starts at rank 1500, which the rows do not reach.
    EXPECT_EQ(hundred.size(), 104u);
    EXPECT_EQ(headers(hundred),
              (std::vector<std::pair<std::size_t, int>>{{0, 1}, {11, 11}, {52, 51}, {88, 86}}));
    // A header row carries its tier in the same data field a player row has.
    EXPECT_EQ(hundred[0].data.tier.tierName, "DIAMOND");
    // Forty rows end inside GOLD, so SILVER and the tiers after it get no header.
    EXPECT_EQ(headers(LeaderboardListBase::WithTierHeaders(rows(40), tiers)),
              (std::vector<std::pair<std::size_t, int>>{{0, 1}, {11, 11}}));
    EXPECT_TRUE(LeaderboardListBase::WithTierHeaders({}, tiers).empty()) << "no rows, no headers";
}

} // namespace
