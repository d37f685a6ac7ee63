// The game with every numeric remote tunable at once at an extreme: far outside any sane range, and at
// each end of the declared ranges. It boots and plays ten levels each time, no run stuck or lost.

#include "game/core/RemoteValues.h"
#include "game/scene/HeadlessPlay.h"

#include "support/TempFolder.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

using namespace StudioZorvik;

namespace {

// One way of picking a value for each key. The name becomes part of the test's name, so it may
// hold only letters, digits and underscores.
struct Extreme {
    const char* name;
    std::function<std::string(const RemoteKeyInfo&)> value;
};

// Integers go through long long to be written out in full: as a double with 9 digits of precision,
// 2147483647 would come out as 2.14748365e+09.
std::string Number(double value, bool integer) {
    std::ostringstream out;
    out.precision(9);
    if (integer)
        out << static_cast<long long>(value);
    else
        out << value;
    return out.str();
}

class ExtremeRemoteValuesTest : public ::testing::TestWithParam<Extreme> {};

TEST_P(ExtremeRemoteValuesTest, BootsAndPlaysTenLevels) {
    engine::Log::SetStderr(false);
    testsupport::TempFolder data;
    nlohmann::json config = nlohmann::json::object();
    // Keys without a declared range are left out and keep their usual values. The chosen values
    // are stored as JSON strings, for integer keys too.
    for (const RemoteKeyInfo& row : RemoteValues::Table())
        if (row.range.Declared()) config[std::string(row.key)] = GetParam().value(row);
    {
        // The inner block closes the stream, so the whole file is on disk before HeadlessPlay
        // reads it.
        std::ofstream out(data.File("remote.json"));
        out << config.dump();
    }

    HeadlessPlayOptions options;
    options.boot.dataDir = data.Path();
    options.boot.seed = 5;
    options.boot.frames = 600;
    options.boot.remoteConfigFile = data.File("remote.json");
    options.levels = 10;
    std::ostringstream out;
    const HeadlessPlayReport report = HeadlessPlay(options, out);
    ASSERT_TRUE(report.ok) << GetParam().name << ": " << report.error << "\n" << out.str();
    EXPECT_EQ(report.levelsPlayed, 10) << out.str();
}

// The first two rows ignore the declared range and go to the limits of a 32-bit int and close to
// those of a float; "FloatMin" here is the most negative value, not the smallest positive one. The
// last two take the ends of each key's own range.
const Extreme kExtremes[] = {
    {"IntMaxAndFloatMax", [](const RemoteKeyInfo& r) { return r.kind == "Int" ? "2147483647" : "3.4e38"; }},
    {"IntMinAndFloatMin", [](const RemoteKeyInfo& r) { return r.kind == "Int" ? "-2147483648" : "-3.4e38"; }},
    {"Lowest", [](const RemoteKeyInfo& r) { return Number(r.range.lowest, r.kind == "Int"); }},
    {"Highest", [](const RemoteKeyInfo& r) { return Number(r.range.highest, r.kind == "Int"); }},
};

INSTANTIATE_TEST_SUITE_P(EveryNumericKey, ExtremeRemoteValuesTest, ::testing::ValuesIn(kExtremes),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
