#pragma once
// RunnerLinks: what the player, the run end, the revive and the run camera need from parts of the game
// that are wired in by their own owners: the level in play (borders, fall limit, respawn points, the
// finish ladder, floor buttons, track objects), the hair set, the player's visuals and the boosters.
// Each owner fills its hooks when it starts; an empty hook is skipped and its query answers the neutral
// value given with it, so the runner keeps working on a bare test level.

#include "game/runner/BoosterType.h"
#include "game/ui/GameResult.h"

#include "engine/core/Math.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {
class Collider;
class SceneObject;
class Transform;
struct SpringParameters;
} // namespace engine

namespace StudioZorvik {

class FinishMultiplierIdentity;
class HairBaseController;
class PlayerController;

/// One analytics parameter: name and an int, float or text value, in the order sent.
using AnalyticsValue = std::variant<int, float, std::string>;
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;

struct RunnerLinks {
    RunnerLinks() = delete;

    // ---- The level in play ------------------------------------------------------------------------
    /// Lowest top point of the road pieces minus 20 (default: the hub's initial limit).
    static inline std::function<float()> FindLowerLimit;
    /// Allowed x range of the player: x the smallest, y the largest (default -5..5).
    static inline std::function<engine::Vector2()> LevelBorder;
    /// The level's player start point.
    static inline std::function<engine::Transform*()> PlayerPoint;
    /// Id of the current level, sent with analytics (default 0).
    static inline std::function<int()> LevelId;
    /// Player's start z and current z (default: 0 and the player's z).
    static inline std::function<std::vector<float>()> GetPlayerZPositions;
    /// The transform the level is built under.
    static inline std::function<engine::Transform*()> LevelParent;
    /// Placed respawn-point objects that have at least one child (their first child is the spawn spot).
    static inline std::function<std::vector<engine::Transform*>()> RespawnPoints;
    /// Hides track objects less than 3 ahead of the player.
    static inline std::function<void(engine::Transform* player)> ForceCheckTrackObjects;
    /// Presses the floor button on the collider's object or its parents.
    static inline std::function<void(engine::Collider* other)> PressActivaterButton;
    /// The fever switch gives every swing of the level the same forward speed.
    static inline std::function<void(float speed)> SetSwingSpeeds;
    /// While the player rides a moving road steering moves the transform; off it, the body.
    static inline bool PlayerIsInMovingRoad = true;
    /// The in-game level editor exists and its object is active.
    static inline std::function<bool()> LevelEditorActive;
    /// Creative mode exists and is active.
    static inline std::function<bool()> CreativeModeActive;
    /// Restores every guillotine fader of the road (revive).
    static inline std::function<void()> ResetRoadFaders;
    /// A chest key was picked up in this run.
    static inline std::function<bool()> ChestKeyTaken;

    // ---- Finish ladder ---------------------------------------------------------------------------
    static inline std::function<void(bool)> SetActiveFinishMultipliers;
    static inline std::function<void(bool)> ActivateFinishMultipliers;
    static inline std::function<void(float)> ActivatePodyumLight;
    static inline std::function<void()> UpdateFinishMultiplierText;
    static inline std::function<FinishMultiplierIdentity*()> GetLastHighScoreMultiplier;
    static inline std::function<void(FinishMultiplierIdentity*)> SetLastHighScoreMultiplier;
    static inline std::function<int(const FinishMultiplierIdentity*)> MultiplierIndex;
    static inline std::function<bool(const FinishMultiplierIdentity*)> IsHighScoreMultiplier;
    /// World height of the step.
    static inline std::function<float(const FinishMultiplierIdentity*)> StepHeight;
    /// The ladder's last high-score step.
    static inline std::function<FinishMultiplierIdentity*()> LastHighScoreStep;

    // ---- Hair set --------------------------------------------------------------------------------
    /// The first hair set below the player (inactive ones included) and its object.
    static inline std::function<HairBaseController*(engine::SceneObject* player,
                                                    engine::SceneObject*& hairObject)>
        FindHairSet;
    /// The object carries a hair set.
    static inline std::function<bool(engine::SceneObject*)> CarriesHairSet;
    static inline std::function<void(HairBaseController*)> PrepareSpringKit;
    /// Hair count of the longest strand (shown bones plus overflow).
    static inline std::function<int(HairBaseController*)> LongestHairCount;
    static inline std::function<std::shared_ptr<engine::SpringParameters>(HairBaseController*)>
        GetSpringParameters;
    static inline std::function<void(HairBaseController*, std::shared_ptr<engine::SpringParameters>)>
        SetSpringParameters;
    static inline std::function<void(HairBaseController*)> PrepareLevelEndSpringKit;
    static inline std::function<void(HairBaseController*)> CloseHair;
    static inline std::function<void(HairBaseController*)> StartHairTween;
    static inline std::function<void(HairBaseController*)> ActivateTapAndOpenHair;
    static inline std::function<void(HairBaseController*, int)> MakeLongHair;
    /// The strands of the hair set under the player that carry a strand controller, in child order.
    static inline std::function<std::vector<engine::SceneObject*>(engine::SceneObject* player)> HairStrands;

    // ---- Player visuals --------------------------------------------------------------------------
    static inline std::function<void(PlayerController*)> VisualsInit;
    static inline std::function<void(PlayerController*)> VisualsAddHair;
    static inline std::function<int(PlayerController*)> TotalCutCount;
    static inline std::function<int(PlayerController*)> CollectedTotalHairCount;
    static inline std::function<void(PlayerController*, bool)> SetSaveHairShieldActive;
    /// Re-dress at once with the current selection (low quality switch).
    static inline std::function<void(PlayerController*)> RedressForLowQuality;

    // ---- Boosters --------------------------------------------------------------------------------
    /// Starts the booster carried by the pickup's object.
    static inline std::function<void(engine::SceneObject* pickup, PlayerController*)>
        ActivateBoosterFromPickup;

    // ---- Run screens -------------------------------------------------------------------------------
    /// The run is over: the level-end chain shows the result after the delay.
    static inline std::function<void(GameResult, float delay)> OnGameEnd;
    static inline std::function<void(bool)> SwipeToPlayControl;
    /// Arms (true) or disarms the tap-to-start surface.
    static inline std::function<void(bool)> FirstClickControl;
    static inline std::function<void()> ConfettiShow;
    static inline std::function<void(bool)> TapAndHoldTutorial;
    static inline std::function<void()> ShowChestPanel;
    /// The app-closed location becomes "level_fail_pit_fall".
    static inline std::function<void()> SetPitFallLocation;

    // ---- Analytics (the current level first) --------------------------------------------------------
    static inline std::function<void(int level, const std::string& name, const AnalyticsParams&)> SendEvent;
    static inline std::function<void(int level, const AnalyticsParams&)> SendLevelFailed;
    static inline std::function<void(int level, int cutCount, int hairLoss)> SendHairLoss;
    static inline std::function<void(int level, const std::string& name, const AnalyticsParams&)>
        SendBattlePassEvent;
    static inline std::function<void(int level)> SendHighScore;
    /// The season pass's event theme, sent as "event_theme".
    static inline std::function<std::string()> BattlePassEventTheme;

    /// Empties every hook (tests, scene changes).
    static void Reset();
};

} // namespace StudioZorvik
