#pragma once
// The level being played: its id and key flag (stored 0.02 s after each build), and the colouring of
// its hair pickups. Each pickup is placed with a colour group only; at every build some groups get
// plain colours drawn at random from the palette, without two groups sharing a row, and the others
// show the player's own hair: the equipped hair item (old logic) or the last unlocked hair colours
// (new logic, remote new_hair_rotation_active).
//
// The colouring is worked out as a plan over the pickups' kind, group and z (the Plan functions);
// the plan is then laid onto the pickups.

#include "game/framework/Singleton.h"
#include "game/runner/level/CapturedData.h"

#include "engine/routine/DelayedCall.h"

#include <optional>
#include <string>
#include <vector>

namespace StudioZorvik {

class HairColorSpray;

/// What the colouring needs to know of one pickup.
struct PickupColourInput {
    HairColorType kind = HairColorType::Normal;
    HairColorGroupType group = HairColorGroupType::Group1;
    float z = 0;
};

/// What one pickup shows: a palette row (plain colour) or a hair item with its kind; and its z.
struct PickupColour {
    std::optional<int> paletteRow;
    std::string hairItem;
    HairColorType hairKind = HairColorType::Normal;
    float z = 0;
    /// The pickup shows the player's hair and is re-dressed after a shop change.
    bool updatable = false;
};

class LevelController : public ::Singleton<LevelController> {
public:
    static constexpr float InitializeDelay = 0.02f;
    static constexpr int GroupCount = 5;

    LevelController() = default;
    LevelController(const LevelController& other) : ::Singleton<LevelController>(other) {}

    bool IsKeyLevel() const { return isKeyLevel_; }
    int LevelID() const { return levelID_; }

    /// Stores the key flag and the level id 0.02 s later.
    void InitializeLevel(bool isKeyLevel, int levelId);
    /// Colours the level's pickups now (those the build placed, in record order, the finish's hair
    /// adders among them), with the new logic when it is on, else the old one. The builder hands them
    /// over: searching the whole scene for them cost a third of a level build.
    void SetLevelHairs(const std::vector<HairColorSpray*>& pickups);
    void OldHairLogic(const std::vector<HairColorSpray*>& pickups);
    void NewHairLogicUpdateHair(const std::vector<HairColorSpray*>& pickups);
    /// The player's hair (empty: the equipped one) on the pickups.
    void UpdateActiveHair(const std::vector<HairColorSpray*>& pickups, const std::string& hairItem);
    /// The plan of the last colouring.
    const std::vector<PickupColour>& LastColouring() const { return lastColouring_; }

    /// Old logic: `palette` holds the group of every palette row in array order; `equippedHair` is the
    /// equipped hair item id.
    static std::vector<PickupColour> PlanOldHairLogic(const std::vector<PickupColourInput>& pickups,
                                                      const std::vector<HairColorGroupType>& palette,
                                                      bool singleHairPlay, int singleHairGroupCount,
                                                      const std::string& equippedHair);
    /// New logic with the last unlocked hair item ids (may be empty).
    static std::vector<PickupColour> PlanNewHairLogic(const std::vector<PickupColourInput>& pickups,
                                                      const std::vector<HairColorGroupType>& palette,
                                                      const std::vector<std::string>& lastUnlocked);
    /// The player's hair on the given pickups (rainbow when the id says so, else gradient), and stacked
    /// pickups (equal z) moved apart by 0.01 to 0.03 forward.
    static void PlanActiveHair(std::vector<PickupColour>& plan, const std::vector<std::size_t>& which,
                               const std::string& hairItem);

private:
    /// Lays the plan onto the pickups; the updatable ones go to the level initializer.
    void Apply(const std::vector<HairColorSpray*>& pickups);

    bool isKeyLevel_ = false;
    int levelID_ = 0;
    engine::DelayedCallHandle pending_;
    std::vector<PickupColour> lastColouring_;
};

} // namespace StudioZorvik
