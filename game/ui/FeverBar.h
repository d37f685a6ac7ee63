#pragma once
// UI::FeverBar: the HUD bar in front of fever mode. In rush mode it fills with the hair gained since its
// last reset point and starts fever when full; while fever runs it shows the countdown. Driven only by
// the UI bus.

#include "engine/core/Component.h"

#include <string>

namespace engine {
class CanvasGroup;
class Image;
} // namespace engine

namespace StudioZorvik::UI {

class FeverBar : public engine::Component {
public:
    static constexpr float FillTime = 0.2f;
    static constexpr float RushFullRatio = 0.99f;

    engine::Image* _fillImage = nullptr;
    engine::CanvasGroup* _canvasGroup = nullptr;
    /// Fill sprite while the card-brand campaign runs.
    std::string _pexaFillSprite;
    bool _feverActive = false;
    int _feverRushThreshold = 25;
    bool _isFeverRushMode = false;
    float _initialHairCount = 0;
    float _ratio = 0;
    float _currentCount = 0;
    bool _isFeverLevel = false;
    bool _callOne = false;

    bool IsFeverActive() const { return _feverActive; }

    void CheckRushMode();
    void SetRushBar(float totalHairCount);
    void IncrementRushBar(float count);
    void StartBar(float time, bool playScaleAnim);
    void PlayScaleAnimation();
    void CancelBar();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void TweenFill(float to, float time, const char* id);
    /// The bar's pop in or out, when it carries a ScaleAnimation.
    void PopAnimation(bool active);
    bool RushCounts() const { return !_feverActive && _isFeverRushMode && _isFeverLevel; }
    bool subscribed_ = false;
};

} // namespace StudioZorvik::UI
