/*
 * Lowers the rendering quality after a hardware check or a measured frame rate, both ending in
 * SetQualityLow. Awake schedules the hardware check and the quality report, while OnEnable waits
 * for a level to be initialised before frames are sampled. The result lives in the static
 * IsLowQuality, which other classes read directly, so it outlasts this component until
 * ResetForNewRun clears it.
 */
#include "game/core/DeviceQualityManager.h"

#include "game/core/GameManager.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteValues.h"

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/routine/DelayedCall.h"
#include "engine/store/PlayerPrefs.h"

#include <cmath>

namespace StudioZorvik {

void Builds::CheckActive() {
    // This can only hide the buildings. It runs from Start and again from SetQualityLow, so they
    // end up hidden whichever comes first.
    if (!RemoteValues::LevelEnviromentActive() || DeviceQualityManager::IsLowQuality)
        GetSceneObject()->SetActive(false);
}

DeviceQualityManager::~DeviceQualityManager() {
    Unsubscribe();
    // The list is static and outlives this component, so the entry has to be taken out here; id 0
    // means Awake never added one.
    if (setQualityToLowId_ != 0) SetQualityToLow.Remove(setQualityToLowId_);
}

void DeviceQualityManager::ResetForNewRun() {
    IsLowQuality = false;
}

bool DeviceQualityManager::IsWeakDevice(const std::string& platform, int memoryMB, int processorMHz) {
    // One shortfall is enough: 4096 MB with 2000 MHz is weak, while exactly 2048 MB with 2200 MHz
    // is not.
    return platform == "Android" && (memoryMB < MinMemoryMB || processorMHz < MinProcessorMHz);
}

bool DeviceQualityManager::IsSlowFrameRate(const std::string& platform, float averageFps) {
    return platform == "Android" && averageFps < MinAverageFps;
}

void DeviceQualityManager::Awake() {
    // The delayed call and the list entry test this reference before use, so they do nothing once
    // the component is gone.
    engine::Ref<DeviceQualityManager> self(this);
    engine::DelayedCall::Run(0.4f, [self] {
        if (self) self->AdjustQualityBasedOnMemory();
    });
    if (FPSProfiler) FPSProfiler->SetActive(RemoteValues::IsFpsProfilerOn());
    setQualityToLowId_ = SetQualityToLow.Add([self] {
        if (self) self->SetQualityLow();
    });
    // Runs after the 0.4 s hardware check so that its verdict is included. It captures no
    // component and therefore still reports if this one has been destroyed.
    engine::DelayedCall::Run(1.0f, [] {
        if (SendQualityDetection)
            SendQualityDetection(PrefManager::GetLevel(), IsLowQuality ? "low" : "high");
    });
}

void DeviceQualityManager::OnEnable() {
    GameManager::OnLevelInitialized += ZORVIK_METHOD(this, &DeviceQualityManager::StartSampleData);
}

void DeviceQualityManager::OnDisable() {
    Unsubscribe();
}

void DeviceQualityManager::Unsubscribe() {
    GameManager::OnLevelInitialized -= ZORVIK_METHOD(this, &DeviceQualityManager::StartSampleData);
}

void DeviceQualityManager::StartSampleData() {
    // Later levels must not start another sampling. Re-enabling subscribes again, but sampling_
    // stays set and stops a second run.
    Unsubscribe();
    if (sampling_ || !IsActiveAndEnabled()) return;
    sampling_ = true;
    StartRoutine(SampleData());
}

float DeviceQualityManager::FPSCounter() {
    const float dt = engine::Time::UnscaledDeltaTime();
    // A frame of 0.016 s gives 62.5, cut to 62. A zero frame time counts as 0 and pulls the
    // average down.
    return dt > 0.0f ? std::trunc(1.0f / dt) : 0.0f;
}

engine::Routine DeviceQualityManager::SampleData() {
    co_await engine::WaitForSeconds(0.5f);
    float sum = 0.0f;
    for (int i = 0; i < SampleCount; ++i) {
        // The first reading is taken in the frame where the wait ends, so 40 readings need 39
        // frame waits.
        if (i > 0) co_await engine::NextFrame();
        sum += FPSCounter();
    }
    const float average = sum / SampleCount;
    SaveToPrefs(average);
    AdjustQualityBasedOnFPS(average);
}

void DeviceQualityManager::SaveToPrefs(float average) {
    engine::PlayerPrefs::SetFloat(FPS_KEY, average);
}

float DeviceQualityManager::ReadFpsPref() {
    // -1: never measured. A frame rate past 1000 is no reading of this game.
    return engine::PlayerPrefs::GetFloat(FPS_KEY, -1.0f, -1.0f, 1000.0f);
}

void DeviceQualityManager::AdjustQualityBasedOnMemory() {
    if (IsWeakDevice(engine::Platform::PlatformName(), engine::Platform::SystemMemoryMB(),
                     engine::Platform::ProcessorFrequencyMHz())) {
        engine::QualitySettings::SetQualityLevel(LOW_QUALITY);
        SetQualityLow();
    }
}

void DeviceQualityManager::AdjustQualityBasedOnFPS(float sampledAverageFps) {
    engine::Log::Infof("Sampled Average FPS {}", sampledAverageFps);
    AvarageResult = std::to_string(sampledAverageFps);
    if (IsSlowFrameRate(engine::Platform::PlatformName(), sampledAverageFps)) {
        engine::QualitySettings::SetQualityLevel(LOW_QUALITY);
        SetQualityLow();
    }
}

void DeviceQualityManager::SetQualityLow() {
    // Must be set before CheckActive, which reads it to decide whether to hide the buildings.
    IsLowQuality = true;
    if (BuildsHolder) BuildsHolder->CheckActive();
    engine::QualitySettings::SetVSyncCount(0);
    OnDeviceQualitySettedLow.Invoke();
    if (MainLight) MainLight->SetActive(false);
    if (MainCamera) MainCamera->SetFarClipPlane(LowQualityFarClip);
}

} // namespace StudioZorvik
