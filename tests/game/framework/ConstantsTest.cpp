/*
 * Pins the string keys, ids and engine property ids that FelUtil and ZorvikConstants expose, then
 * checks the FelEnum helpers on GameStatus and on two enums declared here. Both enums are built
 * with ZORVIK_ENUM, whose name table EnumNames reads and from which the tests take their values
 * and names. A changed literal or an added status therefore shows up as a failing expectation.
 */
#include "game/framework/FelEnum.h"
#include "game/framework/FelUtil.h"

#include "engine/render/Shader.h"
#include "game/framework/ZorvikConstants.h"

#include <gtest/gtest.h>

using Felmora::FelEnum;
using Felmora::FelUtil;
using StudioZorvik::GameStatus;

namespace constants_test {
// With no explicit values the names run 0, 1, 2, which leaves 31 free as an undefined value for
// the ToLower check.
ZORVIK_ENUM(InfoKind, int, diamond, RW_offer_opened, Leaderboard_info_button);
ZORVIK_ENUM(Sounds, int, Click = 3, BGMusic = 8, Win = 9);
} // namespace constants_test

TEST(FelUtil, KeysTagsAndPaths) {
    EXPECT_EQ(FelUtil::PKEY_LEVEL, "Level");
    EXPECT_EQ(FelUtil::PKEY_LEVEL, FelUtil::LEVEL);
    EXPECT_EQ(FelUtil::LAST_LOOP_PLAYED, "LastLoopFailed");
    EXPECT_EQ(FelUtil::LEVELS_PATH, "Levels/Level");
    EXPECT_EQ(FelUtil::MAIN_SCENE, "Main");
    EXPECT_EQ(FelUtil::FALLBACK, "FallBack");
    EXPECT_EQ(FelUtil::MESH, "mesh");
    EXPECT_EQ(FelUtil::ACTIVATER_BUTTON, "ActivaterButton");
    EXPECT_EQ(StudioZorvik::ZorvikConstants::BattlePassCurrencyPrefabID, 74);
    EXPECT_EQ(StudioZorvik::ZorvikConstants::BonusLevelID, 6007);

    // The rotatable-road order holds 40 level ids.
    int ids = 1;
    // Ids are joined by dashes, so the count starts at 1: 39 dashes mean 40 ids.
    for (char ch : FelUtil::ROTATABLE_ROAD_LEVEL_ORDER)
        ids += ch == '-';
    EXPECT_EQ(ids, 40);

    // The emission ids are the engine's ids of the two property names.
    EXPECT_EQ(FelUtil::EMISSION_COLOR_ID, engine::Shader::PropertyToID("_EmissionColor"));
    EXPECT_EQ(FelUtil::EMISSION_MAP_ID, engine::Shader::PropertyToID("_EmissionMap"));
    EXPECT_NE(FelUtil::EMISSION_COLOR_ID, FelUtil::EMISSION_MAP_ID);
    EXPECT_EQ(engine::Shader::PropertyName(FelUtil::EMISSION_MAP_ID), "_EmissionMap");
}

TEST(FelEnum, EndStatusesAndNames) {
    // The loop covers each named status, so a new one must be non-final unless it is added to the
    // condition.
    for (GameStatus s : EnumNames::Values<GameStatus>()) {
        const bool end =
            s == GameStatus::Finish || s == GameStatus::GameEndPanel || s == GameStatus::ChestPanel;
        EXPECT_EQ(FelEnum::IsEndStatus(s), end) << EnumNames::ToString(s);
    }
    EXPECT_EQ(EnumNames::Count<GameStatus>(), 9u);

    using constants_test::InfoKind;
    EXPECT_EQ(FelEnum::ToLower(InfoKind::RW_offer_opened), "rw_offer_opened");
    EXPECT_EQ(FelEnum::ToLower(InfoKind::diamond), "diamond");
    EXPECT_EQ(FelEnum::ToLower(InfoKind::Leaderboard_info_button), "leaderboard_info_button");
    EXPECT_EQ(FelEnum::ToLower(static_cast<InfoKind>(31)), "31");

    using constants_test::Sounds;
    EXPECT_TRUE(FelEnum::IsBGMusic(Sounds::BGMusic));
    EXPECT_FALSE(FelEnum::IsBGMusic(Sounds::Win));
}
