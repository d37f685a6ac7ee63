#pragma once
// The names the whole game shares: preference keys, tags, animator parameters, the game scene's
// name and level-order strings. Other code reads these instead of spelling the strings again.

#include <string>
#include <string_view>
#include <vector>

namespace Felmora {

class FelUtil {
public:
    FelUtil() = delete;

    static inline const std::string PKEY_BYPASS = "Bypass";
    static inline const std::string PKEY_LEVEL = "Level";
    static inline const std::string PKEY_LOOPLEVEL = "LoopLevel";
    static inline const std::string PKEY_MONEY = "Money";
    static inline const std::string PKEY_VIBRATION = "Vibration";
    static inline const std::string PKEY_SOUND = "Sound";
    static inline const std::string PKEY_MUSIC = "Music";
    static inline const std::string PKEY_HIGH_SCORE = "HighScore";
    static inline const std::string DEFAULT_LANGUAGE = "English";
    static inline const std::string LEVEL = "Level";
    static inline const std::string LEVELS = "Levels";
    /// "Levels" and "Level" joined with the platform's path separator.
    static const std::string LEVELS_PATH;
    static inline const std::string MAIN_SCENE = "Main";
    static inline const std::string UNTAGGED = "Untagged";
    static inline const std::string FRAGMENTED_OBJECT = "FragmentedObject";
    static inline const std::string PLAYER = "Player";
    static inline const std::string ENEMY = "Enemy";
    static inline const std::string TRUCK = "Truck";
    static inline const std::string PORTER = "Porter";
    static inline const std::string PROGRESS_SPRITES_PATH = "ProgressSprites";
    /// Preference key of the last played loop level (the key text differs from the field name).
    static inline const std::string LAST_LOOP_PLAYED = "LastLoopFailed";
    static inline const std::string FORCE_QUIT = "ForceQuit";
    static inline const std::string DANCE = "Dance";
    static inline const std::string FAIL = "Fail";
    static inline const std::string SWING = "Swing";
    static inline const std::string RUN = "Run";
    static inline const std::string ROAD = "Road";
    static inline const std::string HAIR_CONTACT = "HairContact";
    static inline const std::string FINISH = "Finish";
    static inline const std::string IGNORE = "Ignore";
    static inline const std::string HAIR_BONE = "HairBone";
    static inline const std::string HAIR_ADDER = "HairAdder";
    static inline const std::string BOOSTER = "Booster";
    static inline const std::string COLOR_SPRAY = "ColorSpray";
    static inline const std::string GROUND = "Ground";
    static inline const std::string MESH = "mesh";
    static inline const std::string FALLBACK = "FallBack";
    static inline const std::string ARROW = "Arrow";
    static inline const std::string GUILLOTINE = "Guillotine";
    static inline const std::string CHEST_KEY = "ChestKey";
    static inline const std::string INTER_ACTIVATED = "InterActivated";
    static inline const std::string ROTATABLE_ROAD_LEVEL_ORDER =
        "1-41-3-42-5-43-7-44-9-45-11-46-13-47-15-48-17-49-19-50-21-51-23-52-25-53-27-54-29-55-31-32-33-34-35-"
        "36-"
        "37-38-39-40";
    static inline const std::string DEFAULT_PROGRESS_ORDER = "5-10-11-20-22-28-35-40";
    static inline const std::string ITEM_ON_LANE_LEVELS = "ItemOnLaneLevels";
    static inline const std::string ITEM_ON_LANE = "ItemOnLane";
    static inline const std::string EMISSION_COLOR = "_EmissionColor";
    static inline const std::string EMISSION_MAP = "_EmissionMap";
    /// The engine's shader property ids of EMISSION_COLOR and EMISSION_MAP.
    static const int EMISSION_COLOR_ID;
    static const int EMISSION_MAP_ID;
    static inline const std::string PARTICLE_POINT = "ParticlePoint";
    static inline const std::string MULTIPLIER_TEXT = "MultiplierText";
    static inline const std::string KEY = "Key";
    static inline const std::string LANGUAGE = "Language";
    static inline const std::string GIFT_PROGRESS = "GiftProgress";
    static inline const std::string GIFT_INDEX = "GiftIndex";
    static inline const std::string RAINBOW_HAIR = "Rainbow";
    static inline const std::string GRADIENT_HAIR = "Gradient";
    static inline const std::string ITEM_ON_LANE_TYPE_LOOP = "ItemOnLaneTypeLoop";
    static inline const std::string ITEM_ON_LANE_SUBTYPE_LOOP = "ItemOnLaneSubTypeLoop";
    static inline const std::string EXCMARK = "!";
    static constexpr std::string_view ACTIVATER_BUTTON = "ActivaterButton";

    /// A screen caption of the active language by its caption-table key ("UI_SALE"); the given
    /// English words while no language is there or the language has none for the key.
    static std::string ScreenText(std::string_view key, std::string_view english);
    /// A caption with a number in it: the caption of `key` (or `english`) with its "{}" replaced by n.
    static std::string ScreenText(std::string_view key, std::string_view english, long long n);
    /// A caption that a screen holds as data (a list of words its code picks from), by the key the
    /// screens' generator gives its English words ("PLAY LEVELS" -> "UI_PLAY_LEVELS").
    static std::string SceneCaption(std::string_view english);
    /// The caption-table key of English words: "UI_" and the words in capitals joined by "_".
    static std::string CaptionKey(std::string_view english);
    /// The name a player reads for a shop item ("Red Bag"), by its id ("Bag2"), in the active language.
    static std::string ItemName(std::string_view itemId);
    /// What a reward token gives, as the player reads it: "500 Diamonds" for "diamond_500", the item's
    /// name for a shop item ("ExclusiveAccessory27_1"); empty for a token of no known kind.
    static std::string RewardName(std::string_view token);

    // Captions of the active language (empty while no language selection is there).
    static std::string WATCH_FOR_SPECIAL_TEXT();
    static std::string PLAY_FOR_SPECIAL_TEXT();
    static std::string CLAIM();
    static std::string FAIL_TEXT();
    static std::string YOU_NEED_MORE_DIAMOND();
    static std::string HIGH_SCORE();
    static std::string TOAST_MESSAGE_AD();
    static std::string SWIPE_TO_PLAY();
    static std::string LVL_TEXT();
    static std::string START_LONGER_BUTTON_TEXT();
    static std::string RATE();
    static std::string SOUND();
    static std::string VIBRATION();
    static std::string RESTART();
    static std::string EXIT();
    static std::string RESUME();
    static std::string GET();
    static std::string SHOP();
    static std::string TAP_FOR_TEXT();
    static std::string FEVER_MODE();
    static std::string TAP_AND_HOLD();
    static std::string X_TEXT();
    static std::string GET_FREE_TEXT();
    static std::string UNLOCK_RANDOM_TEXT();
    static std::string STAR_TEXT();
    static std::string TRENDY_TEXT();
    static std::string HOT_TEXT();
    static std::string SUCCESS_TEXT();
    static std::string YOU_FAILED_TEXT();
    static std::string RETRY_TEXT();
    static std::string SECOND_CHANCE_TEXT();
    static std::string OPEN_ALL_TEXT();
    static std::string BEST_PRIZE_TEXT();
    static std::string CONTINUE_TEXT();
    static std::string LOSE_IT_TEXT();
    static std::string ON_TEXT();
    static std::string OFF_TEXT();
    static std::string TAP_CHESTS_TO_OPEN_TEXT();
    static std::string SHOWROOM_CLAIM_TEXT();
    static std::string NEW_HIGH_SCORE_TEXT();
    static std::string FREE_TEXT();
    static std::string IT_LOOKS_GREAT_ON_YOU_TEXT();
    static std::vector<std::string> VISUAL_FEEDBACK_TEXTS();
    static std::string MUSIC_TEXT();
    static std::string TOO_SHORT();
};

} // namespace Felmora
