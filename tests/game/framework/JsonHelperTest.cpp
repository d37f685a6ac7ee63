/*
 * Covers JsonHelper's conversion between vectors of records and JSON text, where the array sits in
 * an object under the member "name". Good input has to survive a round trip, compact or indented,
 * while bad input must come back as an empty vector without an exception.
 */
#include "game/framework/JsonHelper.h"
#include "game/framework/FrameworkRecords.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>

using namespace StudioZorvik;

namespace {

// A row with text members in several languages, as the game's name sheets have.
struct NameRow {
    int L = 0;
    std::string English, Turkish, Chinese;
    bool operator==(const NameRow&) const = default;
};
// Supplies the conversion functions that the JSON library finds through NameRow's own namespace,
// so it has to stay in the same namespace as the struct. Keys absent from the text take the value
// of a default-constructed NameRow.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(NameRow, L, English, Turkish, Chinese)

} // namespace

TEST(JsonHelper, ArraysRoundTripThroughTheNameMember) {
    std::vector<LoopLevelInfo> levels{{3}, {7}};
    EXPECT_EQ(JsonHelper::ToJson(levels), R"({"name":[{"loopLevelIndex":3},{"loopLevelIndex":7}]})");
    EXPECT_EQ(JsonHelper::FromJson<LoopLevelInfo>(JsonHelper::ToJson(levels, true)), levels);
    // A line break appears only if the second argument switches on indented output.
    EXPECT_NE(JsonHelper::ToJson(levels, true).find('\n'), std::string::npos);

    EXPECT_EQ(JsonHelper::ToJson(std::vector<LoopLevelInfo>{}), R"({"name":[]})");
    EXPECT_TRUE(JsonHelper::FromJson<LoopLevelInfo>(R"({"name":[]})").empty());

    NameRow row;
    row.L = 2;
    row.English = "Ann";
    row.Chinese = "安";
    auto back = JsonHelper::FromJson<NameRow>(JsonHelper::ToJson(std::vector{row}));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0], row);
    // Members missing from the text keep their defaults.
    EXPECT_EQ(JsonHelper::FromJson<NameRow>(R"({"name":[{"L":4}]})")[0].L, 4);
}

TEST(JsonHelper, BadTextGivesAnEmptyArrayAndAWarning) {
    engine::Log::SetStderr(false);
    // Must exist before the calls below, whose warnings it collects.
    engine::LogCapture capture;
    EXPECT_TRUE(JsonHelper::FromJson<LoopLevelInfo>("{broken").empty());
    EXPECT_TRUE(JsonHelper::FromJson<LoopLevelInfo>("[1,2]").empty());
    EXPECT_TRUE(JsonHelper::FromJson<LoopLevelInfo>(R"({"name":[{"loopLevelIndex":"x"}]})").empty());
    EXPECT_TRUE(JsonHelper::FromJson<LoopLevelInfo>(R"({"other":1})").empty());
    // Four texts were refused but only three lines are expected, so an empty result does not imply
    // a warning.
    EXPECT_EQ(capture.Lines(engine::LogChannel::Warning).size(), 3u);
}
