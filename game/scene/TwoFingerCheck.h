#pragma once
// The level check with two fingers: plays the given levels once with the finger held still (the runner
// keeps the middle of the road) and once with the steering finger, each in a game of its own, and
// reports per level both results and the figures over all of them:
//     level id 140 place 4 still Win finish reached step 15 hair 9 cut 2 | steering Win finish reached step
//     25 hair 17 cut 0
// A level passes when the steering finger reaches its finish and wins it.

#include "game/scene/Boot.h"
#include "game/scene/HeadlessPlay.h"
#include "game/ui/SteeringFinger.h"

#include <ostream>
#include <string>
#include <vector>

namespace StudioZorvik {

/// The steering finger as the headless play's finger.
class SteeringRunFinger : public RunFinger {
public:
    explicit SteeringRunFinger(const SteeringFingerSettings& settings = {}) : finger_(settings) {}
    void Begin(engine::Vector2 at) override { finger_.Begin(at); }
    engine::Vector2 Next(engine::Vector2 at) override { return finger_.Next(at); }

private:
    SteeringFinger finger_;
};

struct TwoFingerLevel {
    /// 1-based place in the game's default level order; 0 when the order does not name it.
    int orderPlace = 0;
    LevelOutcome still;
    LevelOutcome steering;
};

struct TwoFingerFigures {
    int levels = 0;
    int stillFinishes = 0, steeringFinishes = 0;
    int stillWins = 0, steeringWins = 0;
    /// Median ladder step over every level (a level without a step counts as 0).
    double stillMedianStep = 0, steeringMedianStep = 0;
    /// Levels from the tenth place of the order on (and those the order does not name), and how many
    /// of them the still finger does not win.
    int lateLevels = 0, lateStillLosses = 0;
    /// Of the first five places of the order: how many were played and how many both fingers win.
    int firstFive = 0, firstFiveWonByBoth = 0;
    /// Hair units the cutters took over every level, and on how many levels they took any.
    int stillCut = 0, steeringCut = 0;
    int stillCutLevels = 0, steeringCutLevels = 0;
};

struct TwoFingerReport {
    bool ok = false;
    std::string error;
    std::vector<TwoFingerLevel> levels;
    TwoFingerFigures figures;
    /// Levels the steering finger did not win (finish missed, step zero, stuck).
    std::vector<int> steeringLosses;
};

/// The game's default level order (first place first, each id once), then the shipped levels it does
/// not name, in the order of the level index.
std::vector<int> CheckOrder();

TwoFingerFigures Figures(const std::vector<TwoFingerLevel>& levels);

/// One line per level as above.
std::string FormatLine(const TwoFingerLevel& level);

/// Plays `ids` with both fingers. `boot.dataDir` (when set) gets a folder per finger; without it each
/// finger plays in a fresh temporary folder. Writes each level's line and the figures to `out`.
TwoFingerReport CheckWithTwoFingers(const BootOptions& boot, const std::vector<int>& ids, std::ostream& out,
                                    const SteeringFingerSettings& steering = {});

} // namespace StudioZorvik
