#pragma once
// Decides once per launch whether the game runs in low quality. On Android a weak device (under
// 2048 MB of memory or under 2200 MHz) goes low 0.4 s after start-up, and so does a frame rate under
// 25 sampled over 40 frames after the first level is initialised. Low quality is one-way: vertical
// sync off, the main light off, the far clip plane at 100, background buildings hidden, and every
// listener of OnDeviceQualitySettedLow switches to its cheaper look.

#include "game/core/CallbackList.h"

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

#include <functional>
#include <string>

namespace engine {
class Camera;
}

namespace StudioZorvik {

/// The background buildings; hidden in low quality or while the level environment is off remotely.
class Builds : public engine::Component {
public:
    void Start() override { CheckActive(); }
    void CheckActive();
};

class DeviceQualityManager : public engine::Component {
public:
    static inline const std::string FPS_KEY = "AVG_FPS";
    static constexpr int HIGH_QUALITY = 2;
    static constexpr int MEDIUM_QUALITY = 1;
    static constexpr int LOW_QUALITY = 0;
    static constexpr int MinMemoryMB = 2048;
    static constexpr int MinProcessorMHz = 2200;
    static constexpr float MinAverageFps = 25.0f;
    static constexpr int SampleCount = 40;
    static constexpr float LowQualityFarClip = 100.0f;

    static inline bool IsLowQuality = false;
    static inline CallbackList<> OnDeviceQualitySettedLow;
    static inline CallbackList<> OnDeviceQualitySettedHigh;
    /// The debug panel's way to force low quality.
    static inline CallbackList<> SetQualityToLow;
    /// Tells analytics the quality the device was given ("low" or "high"), a second after it wakes;
    /// the scene points it at the analytics manager.
    static inline std::function<void(int level, const std::string& quality)> SendQualityDetection;

    // Scene references.
    engine::SceneObject* FPSProfiler = nullptr;
    Builds* BuildsHolder = nullptr;
    engine::SceneObject* MainLight = nullptr;
    engine::Camera* MainCamera = nullptr;

    std::string AvarageResult;
    std::string Current;

    ~DeviceQualityManager() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void SetQualityLow();
    void AdjustQualityBasedOnMemory();
    void AdjustQualityBasedOnFPS(float sampledAverageFps);
    void AdjustQualityBasedOnDevice() {}
    /// The reciprocal of the unscaled frame time, truncated to a whole number.
    static float FPSCounter();
    void StartSampleData();
    static void SaveToPrefs(float average);
    static float ReadFpsPref();

    /// The weak-device test.
    static bool IsWeakDevice(const std::string& platform, int memoryMB, int processorMHz);
    /// The frame-rate test.
    static bool IsSlowFrameRate(const std::string& platform, float averageFps);

    /// Back to high quality for a new run of the game (tests, a fresh engine).
    static void ResetForNewRun();

private:
    engine::Routine SampleData();
    void Unsubscribe();

    CallbackList<>::Id setQualityToLowId_ = 0;
    bool sampling_ = false;
};

} // namespace StudioZorvik
