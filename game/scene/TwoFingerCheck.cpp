/*
 * Plays one list of levels twice through HeadlessPlay, first with no finger set and then with the
 * steering finger, and pairs the two outcome lists by index. Each pair gets its place from
 * CheckOrder, is printed at once through FormatLine and is kept in the report; Figures then sums
 * the kept pairs for the closing lines. The pairing relies on both passes reporting the ids in the
 * same order. If a pass fails, the report comes back with its error set and no levels.
 */
#include "game/scene/TwoFingerCheck.h"

#include "game/core/RemoteValues.h"

#include <algorithm>
#include <filesystem>
#include <random>
#include <set>
#include <sstream>

namespace StudioZorvik {

namespace {

// Parts that are not plain digits are dropped without an error: "12-x3--140" gives 12 and 140.
std::vector<int> ParseOrder(const std::string& text) {
    std::vector<int> ids;
    std::stringstream parts(text);
    for (std::string part; std::getline(parts, part, '-');) {
        // The length limit keeps std::stoi at 999999 or less, so it cannot throw for range. The
        // empty test is needed because find_first_not_of finds nothing wrong in an empty part,
        // which stoi would reject with an exception.
        if (part.empty() || part.size() > 6 || part.find_first_not_of("0123456789") != std::string::npos)
            continue;
        ids.push_back(std::stoi(part));
    }
    return ids;
}

// Works on a copy, so sorting leaves the caller's list alone. An even count averages the middle
// two: 3, 10, 4, 7 sorts to 3, 4, 7, 10 and gives 5.5.
double Median(std::vector<int> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// A "Win" result without the finish reached counts as a loss.
bool Won(const LevelOutcome& o) {
    return o.result == "Win" && o.finishReached;
}

std::string Describe(const LevelOutcome& o) {
    std::ostringstream s;
    s << (o.result.empty() ? "Unplayed" : o.result) << " finish " << (o.finishReached ? "reached" : "missed")
      << " step " << (o.step < 0 ? std::string("none") : std::to_string(o.step)) << " hair " << o.hair
      << " cut " << o.cut;
    return s.str();
}

// A stream drops trailing zeros, so 15 prints as "15" and 15.5 as "15.5"; std::to_string would
// print six decimals.
std::string FigureText(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

} // namespace

std::vector<int> CheckOrder() {
    std::vector<int> order;
    std::set<int> seen;
    const std::vector<int> shipped = ShippedLevelIds();
    const std::set<int> exists(shipped.begin(), shipped.end());
    // An id in both lists keeps its earlier place, and ids that are not shipped take no place.
    // Lists 5-9-7 and 7-3 with 9 not shipped start the order 5, 7, 3.
    for (const char* text :
         {RemoteValues::Defaults::LevelOrder, RemoteValues::Defaults::LevelFunnelRotatableRoad})
        for (int id : ParseOrder(text))
            if (exists.count(id) && seen.insert(id).second) order.push_back(id);
    for (int id : shipped)
        if (seen.insert(id).second) order.push_back(id);
    return order;
}

TwoFingerFigures Figures(const std::vector<TwoFingerLevel>& levels) {
    TwoFingerFigures f;
    std::vector<int> still, steering;
    for (const TwoFingerLevel& l : levels) {
        ++f.levels;
        f.stillFinishes += l.still.finishReached;
        f.steeringFinishes += l.steering.finishReached;
        f.stillWins += Won(l.still);
        f.steeringWins += Won(l.steering);
        f.stillCut += l.still.cut;
        f.steeringCut += l.steering.cut;
        f.stillCutLevels += l.still.cut > 0;
        f.steeringCutLevels += l.steering.cut > 0;
        still.push_back(std::max(0, l.still.step));
        steering.push_back(std::max(0, l.steering.step));
        // Place 0 counts as late. Places 6 to 9 fall in neither this group nor the first five.
        if (l.orderPlace == 0 || l.orderPlace >= 10) {
            ++f.lateLevels;
            f.lateStillLosses += !Won(l.still);
        }
        if (l.orderPlace >= 1 && l.orderPlace <= 5) {
            ++f.firstFive;
            f.firstFiveWonByBoth += Won(l.still) && Won(l.steering);
        }
    }
    f.stillMedianStep = Median(still);
    f.steeringMedianStep = Median(steering);
    return f;
}

std::string FormatLine(const TwoFingerLevel& level) {
    std::ostringstream s;
    s << "level id " << level.still.levelId << " place "
      << (level.orderPlace > 0 ? std::to_string(level.orderPlace) : std::string("-")) << " still "
      << Describe(level.still) << " | steering " << Describe(level.steering);
    return s.str();
}

TwoFingerReport CheckWithTwoFingers(const BootOptions& boot, const std::vector<int>& ids, std::ostream& out,
                                    const SteeringFingerSettings& steering) {
    TwoFingerReport report;
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path base = boot.dataDir;
    bool temporary = false;
    if (base.empty()) {
        // The random suffix keeps checks that run at the same time out of each other's folders.
        std::random_device random;
        base = fs::temp_directory_path(error) / ("hairrunner-check-" + std::to_string(random()));
        temporary = true;
    }
    // Declared outside the loop because the play options hold only a pointer to it.
    SteeringRunFinger finger(steering);
    HeadlessPlayReport plays[2];
    for (int pass = 0; pass < 2; ++pass) {
        HeadlessPlayOptions play;
        play.boot = boot;
        play.boot.frames = std::max(play.boot.frames, 600);
        play.boot.dataDir = (base / (pass == 0 ? "still" : "steering")).string();
        fs::create_directories(play.boot.dataDir, error);
        play.details = true;
        play.levels = 0;
        play.levelIds = ids;
        if (pass == 1) play.finger = &finger;
        std::ostringstream quiet;
        plays[pass] = HeadlessPlay(play, quiet);
        if (!plays[pass].ok) {
            report.error = std::string(pass == 0 ? "still" : "steering") + " finger: " + plays[pass].error;
            break;
        }
    }
    // Comes before the error return, so a failed pass also leaves no temporary folder behind. A
    // folder given by the caller is kept.
    if (temporary) fs::remove_all(base, error);
    if (!report.error.empty()) return report;

    std::vector<int> order = CheckOrder();
    auto place = [&order](int id) {
        auto found = std::find(order.begin(), order.end(), id);
        return found == order.end() ? 0 : static_cast<int>(found - order.begin()) + 1;
    };
    const std::size_t played = std::min(plays[0].outcomes.size(), plays[1].outcomes.size());
    for (std::size_t i = 0; i < played; ++i) {
        TwoFingerLevel level;
        level.still = plays[0].outcomes[i];
        level.steering = plays[1].outcomes[i];
        level.orderPlace = place(level.still.levelId);
        out << FormatLine(level) << std::endl;
        if (!Won(level.steering)) {
            report.steeringLosses.push_back(level.steering.levelId);
            // The play's own line says what ended the run.
            if (i < plays[1].lines.size()) out << "    steering: " << plays[1].lines[i] << std::endl;
        }
        report.levels.push_back(level);
    }
    const TwoFingerFigures& f = report.figures = Figures(report.levels);
    out << "level check: " << f.levels << " levels; still finger: finish reached on " << f.stillFinishes
        << ", won " << f.stillWins << ", median step " << FigureText(f.stillMedianStep)
        << "; steering finger: finish reached on " << f.steeringFinishes << ", won " << f.steeringWins
        << ", median step " << FigureText(f.steeringMedianStep) << std::endl;
    out << "level check: from the tenth level of the order on the still finger loses " << f.lateStillLosses
        << " of " << f.lateLevels << "; of the first five levels both fingers win " << f.firstFiveWonByBoth
        << " of " << f.firstFive << std::endl;
    out << "level check: hair cut by saws and guillotines: still finger " << f.stillCut << " on "
        << f.stillCutLevels << " levels; steering finger " << f.steeringCut << " on " << f.steeringCutLevels
        << " levels" << std::endl;
    // Means that both passes ran, not that the levels were won; losses are listed in
    // steeringLosses.
    report.ok = true;
    return report;
}

} // namespace StudioZorvik
