#pragma once
// FeverButton (older generation of the main panel's fever button): fever with five extra hair bones,
// free on the start level, otherwise after a rewarded advert. No stored uses, no campaign looks.

#include "game/framework/Singleton.h"

#include "engine/routine/DelayedCall.h"

namespace engine {
class Image;
class SceneObject;
class Transform;
} // namespace engine

namespace StudioZorvik {

class FeverButton : public ::Singleton<FeverButton> {
public:
    static constexpr float PreviewAdDelay = 1.0f;
    static constexpr const char* Placement = "fever_button";

    bool isFree = false;
    int startLevel = 2;
    int freeLevelFrequency = 1000;
    int currentLevel = 0;
    engine::Image* image = nullptr;
    engine::SceneObject* adIcon = nullptr;
    const engine::Transform* _buttonRect = nullptr;

    void FeverButtonFunction();
    void Init();
    void Close();
    void RewardedSkippedOrFailed();

    void Awake() override;
    void Start() override { Init(); }
    void OnEnable() override { Init(); }
    void OnDestroy() override;

private:
    void ShowAd();
    engine::SceneObject* Holder() const;
    engine::DelayedCallHandle previewAd_;
    bool previewGranted_ = false;
};

} // namespace StudioZorvik
