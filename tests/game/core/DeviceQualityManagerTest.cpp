/*
 * Checks how the game chooses between high and low quality, first through the plain threshold
 * decisions and then through booted runs. A booted test puts its platform facts or frame length in
 * place before the boot, then steps game time until the manager has decided. The outcome is read
 * back from the static quality flag, the engine's quality settings, the scene objects the manager
 * holds and the events sent to the publisher.
 */
#include "BootFixture.h"

#include "game/core/DeviceQualityManager.h"
#include "game/core/GameManager.h"

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/store/PlayerPrefs.h"

using namespace StudioZorvik;
using coretest::BootedGame;

namespace {

// Starts from the facts in force and changes three of them, so every other field keeps its current
// value.
engine::PlatformFacts Device(const std::string& platform, int memoryMB, int mhz) {
    engine::PlatformFacts facts = engine::Platform::Facts();
    facts.platformName = platform;
    facts.systemMemoryMB = memoryMB;
    facts.processorFrequencyMHz = mhz;
    return facts;
}

// The rows sit on both sides of each limit. On Android 2048 MB with 2200 MHz still passes, while
// 2047 MB or 2199 MHz alone is enough to be weak. Linux with 512 MB and 800 MHz is not weak, so
// the limits do not hold there.
TEST(DeviceQualityDecision, WeakDevicesAndSlowFrameRates) {
    struct Case {
        std::string platform;
        int memory, mhz;
        bool weak;
    } devices[] = {
        {"Android", 2048, 2200, false}, {"Android", 2047, 2200, true}, {"Android", 2048, 2199, true},
        {"Android", 8000, 3000, false}, {"Linux", 512, 800, false},    {"IPhonePlayer", 1024, 1000, false},
    };
    for (const Case& c : devices)
        EXPECT_EQ(DeviceQualityManager::IsWeakDevice(c.platform, c.memory, c.mhz), c.weak)
            << c.platform << " " << c.memory << " " << c.mhz;

    // 25.0 is the lowest rate that passes on Android and 24.9 is slow. Linux at 10 is not slow.
    struct FpsCase {
        std::string platform;
        float fps;
        bool slow;
    } rates[] = {{"Android", 25.0f, false}, {"Android", 24.9f, true}, {"Linux", 10.0f, false}};
    for (const FpsCase& c : rates)
        EXPECT_EQ(DeviceQualityManager::IsSlowFrameRate(c.platform, c.fps), c.slow) << c.platform << c.fps;
}

class DeviceQualityTest : public BootedGame {
protected:
    DeviceQualityManager* manager() { return engine::Object::FindObjectOfType<DeviceQualityManager>(); }
};

TEST_F(DeviceQualityTest, AWeakAndroidDeviceGoesLowAfterFourTenthsOfASecond) {
    // 2047 MB is one below the memory limit and 2600 MHz is well above the clock limit, so memory
    // alone makes this device weak.
    engine::ScopedPlatformFacts facts(Device("Android", 2047, 2600));
    int lowEvents = 0;
    auto id = DeviceQualityManager::OnDeviceQualitySettedLow.Add([&] { ++lowEvents; });
    Boot({}, true);
    ASSERT_NE(manager(), nullptr);
    // Taken before the switch, so the later check looks at the very light that was on at the
    // start.
    engine::SceneObject* light = manager()->MainLight;
    ASSERT_NE(light, nullptr);
    // The boot alone does not lower the quality; the change needs the game time stepped next.
    EXPECT_FALSE(DeviceQualityManager::IsLowQuality);
    StepSeconds(0.45f);
    EXPECT_TRUE(DeviceQualityManager::IsLowQuality);
    EXPECT_EQ(lowEvents, 1);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), DeviceQualityManager::LOW_QUALITY);
    EXPECT_EQ(engine::QualitySettings::VSyncCount(), 0);
    ASSERT_NE(manager()->MainCamera, nullptr);
    EXPECT_FLOAT_EQ(manager()->MainCamera->FarClipPlane(), 100.0f);
    EXPECT_FALSE(light->ActiveSelf());
    EXPECT_FALSE(manager()->BuildsHolder->GetSceneObject()->ActiveSelf());
    // Brings the total to about 1.15 seconds, by which time the choice has been reported as well
    // as made.
    StepSeconds(0.7f);
    EXPECT_EQ(coretest::LastPublisherEventString("quality_detection", "quality"), "low");
    // The event is static and the handler refers to a local counter, so it must be removed before
    // the test returns.
    DeviceQualityManager::OnDeviceQualitySettedLow.Remove(id);
}

TEST_F(DeviceQualityTest, AStrongDeviceStaysHighAndReportsIt) {
    // Both values lie exactly on their limits, which still counts as strong.
    engine::ScopedPlatformFacts facts(Device("Android", 2048, 2200));
    Boot({}, true);
    StepSeconds(1.1f);
    EXPECT_FALSE(DeviceQualityManager::IsLowQuality);
    EXPECT_EQ(coretest::LastPublisherEventString("quality_detection", "quality"), "high");
    EXPECT_EQ(engine::QualitySettings::VSyncCount(), 1);
    EXPECT_FLOAT_EQ(manager()->MainCamera->FarClipPlane(), 1000.0f);
    EXPECT_TRUE(manager()->BuildsHolder->GetSceneObject()->ActiveSelf());
}

TEST_F(DeviceQualityTest, FrameRateSampledAfterTheFirstLevelIsSetUp) {
    // Memory and clock are both above their limits, so only the measured frame rate can bring the
    // quality down.
    engine::ScopedPlatformFacts facts(Device("Android", 4096, 2800));
    deltaTime = 0.05f; // 20 frames a second
    Boot();
    // -1 stands for no measurement yet; the average is stored during the seconds that follow.
    EXPECT_FLOAT_EQ(DeviceQualityManager::ReadFpsPref(), -1.0f);
    StepSeconds(3.0f);
    // 1 / 0.05 gives 20, which is below 25 and therefore slow on Android.
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("AVG_FPS", -1.0f), 20.0f);
    EXPECT_TRUE(DeviceQualityManager::IsLowQuality);
}

TEST_F(DeviceQualityTest, BuildingsHideWhenTheEnvironmentIsSwitchedOff) {
    Boot({{"level_enviroment_active", "false"}});
    // The buildings are hidden by the remote value alone, without the low quality flag being set.
    EXPECT_FALSE(DeviceQualityManager::IsLowQuality);
    EXPECT_FALSE(manager()->BuildsHolder->GetSceneObject()->ActiveSelf());
}

} // namespace
