#include "engine/json/JsonParse.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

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
    };
    const Case cases[] = {
        {Nested(64), true},
        {Nested(65), false},
        {std::string(100000, '[') + std::string(100000, ']'), false},
        {std::string(200000, '['), false},
        // Brackets inside strings, escaped quotes included, are no nesting.
        {"[\"" + std::string(100, '[') + "\\\"" + std::string(100, '{') + "\"]", true},
        {"{\"a\": 1} ] ] ]", false}, // stray closers are the parser's to refuse
    };
    for (const Case& c : cases) {
        LogCapture log;
        const nlohmann::json doc = json::Parse(c.text, "levels/deep.json");
        EXPECT_EQ(!doc.is_discarded(), c.parses) << c.text.substr(0, 40);
        const bool tooDeep = !json::DepthWithin(c.text);
        EXPECT_EQ(log.Contains(LogChannel::Error, "levels/deep.json"), tooDeep) << c.text.substr(0, 40);
    }
}

TEST(JsonParse, CommentsAreSkippedOnlyWhenAllowed) {
    const std::string text = "// [[[[ a comment\n/* {{{{ */ {\"a\": [1, 2]}";
    EXPECT_TRUE(json::Parse(text, "t").is_discarded());
    json::ParseOptions options;
    options.allowComments = true;
    options.maxDepth = 2;
    const nlohmann::json doc = json::Parse(text, "t", options);
    ASSERT_FALSE(doc.is_discarded());
    EXPECT_EQ(doc["a"][1], 2);
    EXPECT_FALSE(json::DepthWithin(text, 2, false));
}

TEST(JsonParse, NeverThrowsOnNumbersBeyondADouble) {
    EXPECT_TRUE(json::Parse("{\"x\": 1e400}", "t").is_discarded());
    EXPECT_TRUE(json::Parse<nlohmann::ordered_json>("[-1e400]", "t").is_discarded());
}
