#pragma once
// FeverBar (older generation of the HUD fever bar): the same rush count and countdown as UI::FeverBar,
// without the sponsor sprite and without telling the obstacles. It listens only to the run start, so in
// a scene it prepares the rush bar and nothing else drives it.

#include "game/framework/Singleton.h"

#include "engine/core/Ref.h"

namespace engine {
class CanvasGroup;
class Image;
} // namespace engine

namespace StudioZorvik {

class GameManager;

class FeverBar : public ::Singleton<FeverBar> {
public:
    static constexpr float FillTime = 0.2f;
    static constexpr float RushFullRatio = 0.99f;

    engine::Image* fillImage = nullptr;
    engine::CanvasGroup* canvasGroup = nullptr;
    int feverRushThreshold = 25;
    bool isFeverRushMode = false;
    bool feverActive = false;
    float initialHairCount = 0;
    float ratio = 0;
    float currentCount = 0;
    engine::Ref<GameManager> gameManager;
    bool isFeverLevel = false;
    bool callOne = false;

    bool IsFeverActive() const { return feverActive; }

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
    bool RushCounts() const { return !feverActive && isFeverRushMode && isFeverLevel; }
    bool subscribed_ = false;
};

} // namespace StudioZorvik
