/*
 * Checks that structs registered with HR_JSON_RECORD turn into JSON text through WriteJson and
 * come back through ReadJson. The small records in jsontest supply the shapes under test: plain
 * and optional strings, nested lists, and numbers of several widths. A read gives a result holding
 * a status, an error text and a value, and the tests tell apart a record, no record and invalid
 * text. Where a field is at fault, the tests look for its path, such as $.rank, in the error text.
 */
#include "engine/net/JsonRecord.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace jsontest {

struct SendScoreRequest {
    std::string leaderboard_id;
    std::string user_id;
    int score = 0;
};
// The order of the names here is the order in which the keys are written, which the compact-output
// test compares character by character.
HR_JSON_RECORD(SendScoreRequest, leaderboard_id, user_id, score)

struct ChangeNameRequest {
    std::optional<std::string> leaderboard_id;
    std::optional<std::string> user_id;
    std::optional<std::string> username;
    std::optional<std::string> lang;
};
HR_JSON_RECORD(ChangeNameRequest, leaderboard_id, user_id, username, lang)

struct CheckNameRequest {
    std::string username;
    std::string lang;
};
HR_JSON_RECORD(CheckNameRequest, username, lang)

struct Wrapped {
    std::string data;
};
// The data field is an ordinary string to the reader, even when its content is itself JSON text.
HR_JSON_RECORD(Wrapped, data)

struct LeaderboardData {
    std::string username;
    int rank = 0;
    int score = 0;
    std::string leaderboard_id;
    bool is_my_record = false;
};
HR_JSON_RECORD(LeaderboardData, username, rank, score, leaderboard_id, is_my_record)

struct PreviousLeaderboardResponse {
    std::vector<LeaderboardData> top_100;
    std::vector<LeaderboardData> opponents;
    int rank = 0;
    std::uint32_t reset_time = 0;
    std::optional<LeaderboardData> my_record;
};
HR_JSON_RECORD(PreviousLeaderboardResponse, top_100, opponents, rank, reset_time, my_record)

struct Widths {
    std::uint16_t small = 0;
    std::uint32_t id = 0;
    std::int8_t tiny = 0;
    int count = 0;
    float ratio = 0;
};
// The field types differ in range on purpose: small holds 0 to 65535, tiny holds -128 to 127, and
// id reaches past the largest int.
HR_JSON_RECORD(Widths, small, id, tiny, count, ratio)

} // namespace jsontest

using namespace engine;
using namespace jsontest;

TEST(JsonRecord, WritesFieldsByNameInDeclaredOrderCompactly) {
    EXPECT_EQ(WriteJson(SendScoreRequest{"tressvale-leaderboard", "u-1", 12}),
              R"({"leaderboard_id":"tressvale-leaderboard","user_id":"u-1","score":12})");
    ChangeNameRequest name;
    name.user_id = "u-1";
    name.lang = "EN";
    // An optional without a value is written as null instead of being left out, so the four keys
    // are present although only two fields were set.
    EXPECT_EQ(WriteJson(name), R"({"leaderboard_id":null,"user_id":"u-1","username":null,"lang":"EN"})");
    // Text that a player typed is escaped, never breaks the record.
    EXPECT_EQ(WriteJson(CheckNameRequest{"a\"b\\c\n", "DE"}), R"({"username":"a\"b\\c\n","lang":"DE"})");
}

TEST(JsonRecord, StringFieldCarriesJsonTextOfAnotherRecord) {
    // Writing the outer record escapes the quotes of the inner text, so data stays one string and
    // not a nested object. Getting the name back therefore takes two reads: one for the wrapper,
    // one for the text inside it.
    Wrapped outer{WriteJson(CheckNameRequest{"Ann", "EN"})};
    std::string text = WriteJson(outer);
    EXPECT_EQ(text, R"({"data":"{\"username\":\"Ann\",\"lang\":\"EN\"}"})");
    auto back = ReadJson<Wrapped>(text);
    ASSERT_TRUE(back.HasRecord());
    auto inner = ReadJson<CheckNameRequest>(back.value.data);
    ASSERT_TRUE(inner.HasRecord());
    EXPECT_EQ(inner.value.username, "Ann");
}

TEST(JsonRecord, ReadsByNameIgnoringUnknownAndZeroingMissing) {
    // The text holds keys that no struct declares (extra, x) and leaves out opponents and rank.
    // The second list entry gives only its rank, so its other fields must keep their defaults. The
    // reset time of 4000000000 is above 2147483647, so it survives only if the field is read as
    // unsigned.
    auto r = ReadJson<PreviousLeaderboardResponse>(
        R"({"extra":{"deep":[1,2]},"top_100":[{"username":"Zed","rank":1,"score":90,"is_my_record":true,"x":1},
            {"rank":2}],"reset_time":4000000000,"my_record":null})");
    ASSERT_TRUE(r.HasRecord()) << r.error;
    // The size must be asserted, not just expected, because the lines below index both entries.
    ASSERT_EQ(r.value.top_100.size(), 2u);
    EXPECT_EQ(r.value.top_100[0].username, "Zed");
    EXPECT_TRUE(r.value.top_100[0].is_my_record);
    EXPECT_EQ(r.value.top_100[1].username, "");
    EXPECT_EQ(r.value.top_100[1].score, 0);
    EXPECT_FALSE(r.value.top_100[1].is_my_record);
    EXPECT_TRUE(r.value.opponents.empty());
    EXPECT_EQ(r.value.rank, 0);
    EXPECT_EQ(r.value.reset_time, 4000000000u);
    EXPECT_FALSE(r.value.my_record.has_value());
}

TEST(JsonRecord, EmptyBodyIsNoRecordAndBadTextIsInvalid) {
    struct Case {
        const char* text;
        JsonReadStatus status;
    };
    // Blank text and a bare null count as no record, while an empty object is a record whose
    // fields all have defaults. Callers can thus tell an empty reply from a broken one.
    const Case cases[] = {
        {"", JsonReadStatus::NoRecord},
        {" \r\n", JsonReadStatus::NoRecord},
        {"null", JsonReadStatus::NoRecord},
        {"{}", JsonReadStatus::Record},
        {"<html>not json{", JsonReadStatus::Invalid},
        {R"({"rank":1)", JsonReadStatus::Invalid},
        {R"([{"rank":1}])", JsonReadStatus::Invalid},           // an array where a record belongs
        {R"({"rank":"1"})", JsonReadStatus::Invalid},           // a number sent as text
        {R"({"top_100":{"rank":1}})", JsonReadStatus::Invalid}, // an object where a list belongs
        {R"({"top_100":[{"is_my_record":1}]})", JsonReadStatus::Invalid},
    };
    for (const Case& c : cases) {
        auto r = ReadJson<PreviousLeaderboardResponse>(c.text);
        EXPECT_EQ(r.status, c.status) << c.text;
        if (c.status == JsonReadStatus::Invalid) {
            EXPECT_FALSE(r.error.empty()) << c.text;
            // The cut-off text {"rank":1 has already supplied a rank when it fails, so the 0 here
            // shows that a failed read leaves no half-filled value behind.
            EXPECT_EQ(r.value.rank, 0) << c.text;
        }
    }
    EXPECT_NE(ReadJson<PreviousLeaderboardResponse>(R"({"rank":"1"})").error.find("$.rank"),
              std::string::npos);
}

TEST(JsonRecord, ANumberItsFieldCannotHoldIsAnInvalidFieldNamed) {
    struct Case {
        const char* text;
        const char* field; // empty: the record reads
    };
    // The first row sits on the limits and must read; the others step past them. Some would look
    // plausible if merely narrowed: 4294967297 would wrap to 1 in 32 bits, and
    // 18446744073709551615 would become -1 as an int. For the float, 3.4e38 still fits and 3.5e38
    // does not.
    const Case cases[] = {
        {R"({"small":65535,"id":4294967295,"tiny":-128,"count":-2147483648,"ratio":3.4e38})", ""},
        {R"({"small":-1})", "$.small"},
        {R"({"small":65536})", "$.small"},
        {R"({"id":4294967297})", "$.id"},
        {R"({"id":-1})", "$.id"},
        {R"({"tiny":128})", "$.tiny"},
        {R"({"count":2147483648})", "$.count"},
        {R"({"count":-2147483649})", "$.count"},
        {R"({"count":18446744073709551615})", "$.count"},
        {R"({"ratio":3.5e38})", "$.ratio"},
        {R"({"ratio":-1e300})", "$.ratio"},
    };
    for (const Case& c : cases) {
        auto r = ReadJson<Widths>(c.text);
        if (*c.field == 0) {
            EXPECT_TRUE(r.HasRecord()) << c.text << ": " << r.error;
        } else {
            EXPECT_TRUE(r.IsInvalid()) << c.text;
            EXPECT_NE(r.error.find(c.field), std::string::npos) << c.text << ": " << r.error;
        }
    }
    // The table only shows that the limit values are accepted; this read shows that they also
    // arrive unchanged.
    auto read = ReadJson<Widths>(R"({"small":65535,"id":4294967295,"tiny":-128})");
    EXPECT_EQ(read.value.small, 65535);
    EXPECT_EQ(read.value.id, 4294967295u);
    EXPECT_EQ(read.value.tiny, -128);
}

TEST(JsonRecord, AReplyNestedDeeperThanTheLimitIsInvalid) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_TRUE(ReadJson<PreviousLeaderboardResponse>(deep).IsInvalid());
    // The brackets sit in an undeclared field of an otherwise readable record, so depth alone
    // makes it invalid: skipped content counts towards the limit too.
    const std::string inside = R"({"rank":1,"extra":)" + std::string(70, '[') + std::string(70, ']') + "}";
    EXPECT_TRUE(ReadJson<PreviousLeaderboardResponse>(inside).IsInvalid());
}
