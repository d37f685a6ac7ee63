#pragma once
// Save your hair: after a cut that takes off more than the remote amount of hair during a run, a timed
// offer shows; taking it (a rewarded ad or a stored use) gives the lost hair back and shields the hair
// for a while. The component sits on an always active holder; `_view` is the offer that shows.

#include "game/core/LanguageType.h"

#include "engine/core/Component.h"

namespace engine {
class Image;
class SceneObject;
class Text;
} // namespace engine

namespace StudioZorvik {

class ZorvikButton;

class SaveYourHairView : public engine::Component {
public:
    static constexpr const char* BarTweenId = "SaveYourHairBar";
    static constexpr float BarEnd = 0.33f;

    engine::SceneObject* _view = nullptr;
    engine::Image* _barImage = nullptr;
    ZorvikButton* _saveYourHairButton = nullptr;
    engine::Text* _saveYourHairDescText = nullptr;
    engine::Text* _saveYourHairCountText = nullptr;
    engine::SceneObject* _adIcon = nullptr;

    void Start() override;
    void OnDestroy() override;

    void Initialize();
    void ShowView();
    void HideView();
    void StartBarAnimation();
    void UpdateSaveYourHairCountText();
    void IncreaseSaveYourHairCount(int count);
    void DecreaseSaveYourHairCount(int count);
    void OnPlayerLostHair(int hairLength, int hairLoss);
    void OnSaveYourHairButtonClicked();
    void OnRewardedFinished();

    int LastCuttedHairCount() const { return _lastCuttedHairCount; }
    bool IsShown() const;

private:
    void CountCut(int hairLength, int hairLoss);
    void SetDescription();
    void OnLanguageChanged(LanguageType) { SetDescription(); }

    int _lastCuttedHairCount = -1;
    int _lastHairLength = -1;
    bool _initialized = false;
};

} // namespace StudioZorvik
