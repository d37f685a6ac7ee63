#pragma once
// The start screen's start-longer button: the run starts with longer hair. Stored free uses (won as
// rewards) go first; otherwise the remote price schedule asks for a rewarded ad or for diamonds (an ad
// when the balance is short). With the preview setting the hair grows as soon as the offer is taken and
// is cut back when the ad is skipped or fails.

#include "engine/core/Component.h"
#include "engine/routine/DelayedCall.h"

namespace engine {
class SceneObject;
class Text;
} // namespace engine

namespace StudioZorvik {

class ZorvikButton;

class StartLongerButton : public engine::Component {
public:
    static constexpr const char* Placement = "start_longer_hair_button";
    static constexpr float PreviewDelay = 2.0f;
    static constexpr int PayWithAd = 0;
    static constexpr int PayWithDiamonds = 1;

    engine::SceneObject* _defaultObject = nullptr;
    engine::SceneObject* _corvaneObject = nullptr;
    engine::Text* _priceText = nullptr;
    engine::SceneObject* _freeText = nullptr;
    engine::SceneObject* _adIcon = nullptr;
    engine::SceneObject* _corvaneAdIcon = nullptr;
    engine::Text* _startLongerCountText = nullptr;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

    void SetUI();
    void OnStartLongerButtonClicked();
    void IncreseStartLongerCount(int count);
    void DecreseStartLongerCount(int count);
    void UpdateStartLongerCountText();
    void MakeLongHair();
    void RemoveHair();
    void Close();
    void OnRewardedFinished();
    void OnRewardedSkippedOrFailed();

    bool WithAd() const { return _startLongerWithAD; }
    /// The schedule's mode for the stored index (an empty schedule asks for an ad).
    static int PaymentMode();

private:
    void ShowRewarded();

    bool _startLongerWithAD = false;
    ZorvikButton* _startLongerButton = nullptr;
    bool _subscribed = false;
    engine::DelayedCallHandle _later;
};

} // namespace StudioZorvik
