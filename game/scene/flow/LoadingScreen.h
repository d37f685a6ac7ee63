#pragma once
// The boot scene's loading screen: starts crash reporting, shows the splash picture (the event
// splash while Halloween is on), loads the game scene in the background while the progress image
// fills, waits 0.5 s once it is loaded, fades out in 0.5 s and removes itself. It survives the scene
// load, so during its last second the game already runs underneath it.

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

#include <string>

namespace engine {
class Image;
class CanvasGroup;
} // namespace engine

namespace StudioZorvik {

class LoadingScreen : public engine::Component {
public:
    static constexpr float WaitAfterLoad = 0.5f;
    static constexpr float FadeDuration = 0.5f;

    // Scene data.
    engine::Image* BackgroundImage = nullptr;
    std::string DefaultSplashScreen = "Splash";
    std::string EventSplashScreen = "SplashHalloween";
    std::string SceneNameToLoad = "Main";
    engine::Image* ProgressImage = nullptr;
    engine::CanvasGroup* canvasGroup = nullptr;

    void Awake() override;
    void Start() override;

    /// Fades the group from its current alpha to the target over the duration.
    engine::Routine Fade(float target, float duration);
    bool Finished() const { return finished_; }

private:
    engine::Routine LoadScene();
    bool finished_ = false;
};

/// Keeps its object turning: a loading spinner.
class LoadingImage : public engine::Component {
public:
    /// Degrees per second about the local z axis.
    float speed = 2.0f;
    void Update() override;
};

} // namespace StudioZorvik
