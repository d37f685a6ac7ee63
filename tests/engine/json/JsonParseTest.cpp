/*
 * Checks the wrapper around the nlohmann JSON parser: broken text, nesting past the limit and
 * numbers too large for a double come back as a discarded document and not as an exception. Nested
 * builds documents of an exact depth, so the limit can be tried from both sides.
 */
#include "engine/json/JsonParse.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

// Alternates arrays and objects from the outside in and closes them in reverse. Nested(3) gives
// [{"k":[1]}].
std::string Nested(int depth, const std::string& inner = "1") {
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += i % 2 ? "{\"k\":" : "[";
    text += inner;
    for (int i = depth - 1; i >= 0; --i)
        text += i % 2 ? "}" : "]";
    return text;
}

} // namespace

TEST(JsonParse, RefusesNestingDeeperThanTheLimitAndNamesTheSource) {
    Log::SetStderr(false);
    struct Case {
        std::string text;
        bool parses;
        // Expects the error that names the source. It is logged for excess depth, while ordinary
        // bad syntax is just discarded.
        bool tooDeep;
    };
    // 64 levels are the most accepted by default and 65 the first refused. The unclosed run of
    // brackets must be reported as too deep, not merely as incomplete.
    const Case cases[] = {
        {Nested(64), true, false},
        {Nested(65), false, true},
        {std::string(100000, '[') + std::string(100000, ']'), false, true},
        {std::string(200000, '['), false, true},
        // Brackets inside strings, escaped quotes included, are no nesting.
        {"[\"" + std::string(100, '[') + "\\\"" + std::string(100, '{') + "\"]", true, false},
        {"{\"a\": 1} ] ] ]", false, false}, // stray closers: not JSON, but not deep either
    };
    for (const Case& c : cases) {
        // A new capture for each case, so an error logged by an earlier one cannot count.
        LogCapture log;
        const nlohmann::json doc = json::Parse(c.text, "levels/deep.json");
        EXPECT_EQ(!doc.is_discarded(), c.parses) << c.text.substr(0, 40);
        EXPECT_EQ(log.Contains(LogChannel::Error, "levels/deep.json"), c.tooDeep) << c.text.substr(0, 40);
    }
}

TEST(JsonParse, CommentsAreSkippedOnlyWhenAllowed) {
    // The comments hold more brackets than the limit of 2 set below, while the document itself is
    // just an array in an object. It parses only if brackets in comments go uncounted.
    const std::string text = "// [[[[ a comment\n/* {{{{ */ {\"a\": [1, 2]}";
    EXPECT_TRUE(json::Parse(text, "t").is_discarded());
    json::ParseOptions options;
    options.allowComments = true;
    options.maxDepth = 2;
    const nlohmann::json doc = json::Parse(text, "t", options);
    ASSERT_FALSE(doc.is_discarded());
    EXPECT_EQ(doc["a"][1], 2);
    options.maxDepth = 1;
    EXPECT_TRUE(json::Parse(text, "t", options).is_discarded());
}

TEST(JsonParse, TheDepthRuleSeesWhatTheParserSees) {
    // Wherever the parser ends a comment, the nesting after it counts.
    Log::SetStderr(false);
    json::ParseOptions options;
    options.allowComments = true;
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // A line comment ends at either line break character. The block comment holds a closing
    // bracket, which must not lower the count.
    for (const std::string& comment : {std::string("//x\n"), std::string("//x\r"), std::string("/* ] */")}) {
        LogCapture log;
        EXPECT_TRUE(json::Parse(comment + deep, "theme.json", options).is_discarded()) << comment;
        EXPECT_TRUE(log.Contains(LogChannel::Error, "nested deeper")) << comment;
    }
    // If the carriage return did not end the comment, no document would be left to parse.
    EXPECT_FALSE(json::Parse("//x\r[[1]]", "t", options).is_discarded());
    std::string error;
    options.error = &error;
    EXPECT_TRUE(json::Parse("[1,", "t", options).is_discarded());
    EXPECT_NE(error.find("parse error"), std::string::npos) << error;
}

TEST(JsonParse, NeverThrowsOnNumbersBeyondADouble) {
    // A double reaches about 1.8e308, so 1e400 cannot be stored.
    EXPECT_TRUE(json::Parse("{\"x\": 1e400}", "t").is_discarded());
    EXPECT_TRUE(json::Parse<nlohmann::ordered_json>("[-1e400]", "t").is_discarded());
}
