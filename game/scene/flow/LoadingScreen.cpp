/*
 * Runs the splash as one routine on an object that outlives the scene change: Awake marks it to be
 * kept before Start begins the load, since the routine would otherwise go with the old scene.
 * LoadScene waits for the load, then for Fade, and destroys the object last.
 */
#include "game/scene/flow/LoadingScreen.h"

#include "game/core/RemoteValues.h"
#include "game/services/CrashAnalyticsManager.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace StudioZorvik {

void LoadingScreen::Awake() {
    engine::Object::DontDestroyOnLoad(GetSceneObject());
    CrashAnalyticsManager::Instance()->Initialize();
    if (BackgroundImage)
        BackgroundImage->SetSprite(RemoteValues::IsHalloweenActive() ? EventSplashScreen
                                                                     : DefaultSplashScreen);
}

void LoadingScreen::Start() {
    StartRoutine(LoadScene());
}

engine::Routine LoadingScreen::LoadScene() {
    engine::AsyncOperation* load = engine::SceneManager::LoadSceneAsync(SceneNameToLoad);
    while (!load->IsDone()) {
        if (ProgressImage) ProgressImage->SetFillAmount(load->Progress());
        co_await engine::NextFrame();
    }
    // A failed load is only logged; the screen still fades and removes itself.
    if (!load->Succeeded())
        engine::Log::Errorf("LoadingScreen: the scene \"{}\" could not be loaded", SceneNameToLoad);
    // The loop can end before full progress was ever shown.
    if (ProgressImage) ProgressImage->SetFillAmount(1.0f);
    co_await engine::WaitForSeconds(WaitAfterLoad);
    co_await Fade(0.0f, FadeDuration);
    finished_ = true;
    engine::Object::Destroy(GetSceneObject());
}

engine::Routine LoadingScreen::Fade(float target, float duration) {
    const float start = canvasGroup ? canvasGroup->Alpha() : 1.0f;
    float elapsed = 0.0f;
    // A zero duration skips the loop, so nothing is divided by zero.
    while (elapsed < duration) {
        if (canvasGroup) canvasGroup->SetAlpha(start + (target - start) * (elapsed / duration));
        elapsed += engine::Time::DeltaTime();
        co_await engine::NextFrame();
    }
    // The loop stops short of the target, so the exact value is set here.
    if (canvasGroup) canvasGroup->SetAlpha(target);
}

void LoadingImage::Update() {
    engine::Transform* t = GetTransform();
    engine::Vector3 euler = t->LocalEulerAngles();
    // Scaling by the frame time keeps the speed independent of the frame rate.
    euler.z += speed * engine::Time::DeltaTime();
    t->SetLocalEulerAngles(euler);
}

} // namespace StudioZorvik
