#pragma once
// The text binder: a UI text (or 3D text mesh) that shows one caption of the active language for its
// whole life. It rewrites its texts when it is enabled, when it starts and whenever the language
// selection calls UpdateText after a switch, and it breaks some captions over two lines.
// A caption is named either by a TextName or, for the screens' own captions, by its key in the
// language's caption table (`textKey`, which wins when set).

#include "game/framework/EnumNames.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Text;
class TextMesh;
} // namespace engine

namespace Felmora {

// clang-format off
ZORVIK_ENUM(TextName, int,
    HigScoreText = 0, SwipeToPlay = 1, StartLonger = 2, Rate = 3, SOUND = 4, VIBRATION = 5, RESTART = 6, EXIT = 7,
    RESUME = 8, GET = 9, CLAIM = 10, SHOP = 11, TAP_FOR = 12, FEVER_MODE = 13, TAP_AND_HOLD = 14, X_TEXT = 15,
    HOT_TEXT = 16, TRENDY_TEXT = 17, STAR_TEXT = 18, UNLOCK_RANDOM_TEXT = 19, GET_FREE_TEXT = 20,
    SUCCESS_TEXT = 21, YOU_FAILED_TEXT = 22, RETRY_TEXT = 23, SECOND_CHANCE_TEXT = 24, OPEN_ALL_TEXT = 25,
    BEST_PRIZE_TEXT = 26, CONTINUE_TEXT = 27, LOSE_IT_TEXT = 28, FAIL_TEXT = 29, ON_TEXT = 30, OFF_TEXT = 31,
    TAP_CHESTS_TO_OPEN_TEXT = 32, SHOWROOM_CLAIM_TEXT = 33, FREE_TEXT = 34, IT_LOOKS_GREAT_ON_YOU_TEXT = 35,
    MUSIC = 36, TOO_SHORT = 38, DIAMOND = 39, GOLD = 40, SILVER = 41, BRONZE = 42, UNRANKED = 43, WEEK = 44,
    DAYSLEFT = 45, HAIRTOURNAMENT_LOWERCASE = 46, ATTHEENDOFTHEWEEK = 47, REWARD = 48, ENTERYOURNAME = 49,
    BYSUBMITTINGMYNAME = 50, CREATE = 51, INVALIDNAME = 52, RETRY_LEADERBOARD = 53, CHANGE = 54, GOBACK = 55,
    YOUREICONIC = 56, CONNECTIONLOST = 57, PLEASECHECKYOURINTERNETCON = 58, TOURNAMENTHASENDED = 59,
    KEEPGOING = 60, YOURREWARD = 61, ALMOST = 62, NEXTTIME = 63, YOUDIDNTWINTHISTIME = 64,
    QUALIFIEDFORLASTWEEK = 65, COLLECT = 66, CONGRATULATIONS = 67, LASTWEEKSMEDAL = 68,
    COLLECTYOURWEEKLYREWARD = 69, LOADING = 70, HAIRTOURNAMENT_UPPERCASE = 71, H_HOUR = 72, D_DAY = 73,
    NOTHANKS = 74, DAYS = 75, YOUFAIL = 76, UPGRADES = 77, HAIRMAGNETUPGRADES = 78, ATTRACTSALLHAIRS = 79,
    COMPLETED = 80, MULTIPLIERX2 = 81, DOUBLESTHEHAIRS = 82, BOOSTERCOMING = 83, NEEDMOREDIAMOND = 84,
    DIDYOUKNOW = 85, PLAYTIP = 86, IFYOUREALESEYOUCANSTOP = 87, NEWFEATURE = 88, BOOSTERUPGRADE = 89,
    CANUPGRADEBOOSTERSNOW = 90, NEWOBSTACLE = 91, MOVINGROADS = 92, CHALLENGEYOURSELFMOVINGROADS = 93,
    ONLINELEADERBOARD = 94, LEADERBOARDINFO = 95, DAILYMISSIONS = 96, UNLOCKED = 97,
    HOWABOUTTESTINGYOURSKILLS = 98, EXCLUSIVE = 99, PLAYLEVELS = 100, STORYENTERNAME = 101, CHANGELOWER = 102,
    SKIP = 103, MOREKEYS = 104);
// clang-format on

class TextUpdater : public engine::Component {
public:
    // Scene data.
    TextName textName = TextName::HigScoreText;
    /// A key of the caption table ("UI_SETTINGS" ...); empty to use `textName`.
    std::string textKey;
    std::vector<engine::Ref<engine::Text>> texts;
    /// Written only when `texts` is empty.
    std::vector<engine::Ref<engine::TextMesh>> textMeshes;

    /// The caption of a name in the active language: empty without a language record, for value 37 and
    /// for values outside the table.
    static std::string CaptionOf(TextName name);
    /// The caption of a caption-table key in the active language (empty when it has none).
    static std::string CaptionOf(std::string_view key);
    /// Whether the name's caption is broken over two lines at its first space.
    static bool IsLineBreakCaption(TextName name);

    /// Looks the caption up and writes it; a blank caption leaves the texts as they are.
    void UpdateText();
    /// Writes a given text (even an empty one) broken at its comma or its second space, with line
    /// spacing 0.85 (and a largest auto-size font of 55 on UI texts).
    void SetNewTextContent(std::string_view text);

    /// Without texts or meshes of its own, the binder writes the UI text on its own object.
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void Write(const std::string& caption);
};

} // namespace Felmora
