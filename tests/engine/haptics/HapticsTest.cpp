/*
 * Checks that a haptic pattern requested while the switch is on reaches both the backend and the
 * record, and that one requested while it is off is merely counted.
 */
#include "engine/haptics/Haptics.h"

#include "engine/core/Core.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(HapticsTest, RecordsPatternsWhileTheSwitchIsOn) {
    Engine eng;
    std::vector<HapticPattern> device;
    Haptics::System()->SetBackend([&](HapticPattern p) { device.push_back(p); });
    Haptics::MediumImpact();
    // Advances the frame number from 0 to 1, which the entries recorded afterwards must carry.
    eng.Step(0.1f);
    Haptics::Warning();
    Haptics::SetEnabled(false);
    Haptics::Failure();
    Haptics::HeavyImpact();
    Haptics::SetEnabled(true);
    Haptics::SoftImpact();

    auto played = Haptics::Played();
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(played[0].pattern, HapticPattern::MediumImpact);
    EXPECT_EQ(played[0].frame, 0);
    EXPECT_EQ(played[1].pattern, HapticPattern::Warning);
    EXPECT_EQ(played[1].frame, 1);
    EXPECT_EQ(played[2].pattern, HapticPattern::SoftImpact);
    EXPECT_EQ(device, (std::vector<HapticPattern>{HapticPattern::MediumImpact, HapticPattern::Warning,
                                                  HapticPattern::SoftImpact}));
    // Failure and HeavyImpact fell in the off period. They are dropped for good and not played
    // when the switch comes back on.
    EXPECT_EQ(Haptics::System()->SuppressedCount(), 2);
    EXPECT_STREQ(HapticPatternName(played[0].pattern), "MediumImpact");

    Haptics::ClearRecord();
    EXPECT_TRUE(Haptics::Played().empty());
    {
        // The static calls act on the newest engine. Once this one is destroyed they reach the
        // outer engine again, whose cleared record is still empty.
        Engine other; // each engine has its own switch and record
        EXPECT_TRUE(Haptics::Enabled());
        Haptics::Failure();
        EXPECT_EQ(Haptics::Played().size(), 1u);
    }
    EXPECT_TRUE(Haptics::Played().empty());
}

} // namespace
