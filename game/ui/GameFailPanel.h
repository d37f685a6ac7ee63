#pragma once
// The screen of a lost run: retry (the same level again), second chance (a rewarded video, then the
// runner is revived on the track; only when the run did not reach the finish) and skip (a rewarded
// video, then the next level as if won, without diamonds).
//
// The screens hide while a rewarded video from here plays; when the video is skipped or fails the
// fail screen comes back, so the player always has a way on.

#include "game/core/records/GameResult.h"
#include "game/ui/ZorvikPanel.h"

#include <string>

namespace engine {
class Text;
}

namespace StudioZorvik {

class GameEndPanelController;
class SkipLevelButtonController;
class ZorvikButton;

class GameFailPanel : public ZorvikPanel {
public:
    engine::Text* _headerText = nullptr;
    ZorvikButton* _skipLevelButton = nullptr;
    ZorvikButton* _secondChanceButton = nullptr;
    ZorvikButton* _retryButton = nullptr;
    /// Optional: the line under the header that says why the run ended, and its texts.
    engine::Text* _reasonText = nullptr;
    std::string _fallReason, _obstacleReason, _hairReason;

    void Initialize(UIManager* uiManager, ZorvikPanelController* panelController) override;
    void OnShown() override;
    void SetUIData(bool isLevelEnd);
    /// Says why the run ended (a fall, an obstacle, too little hair at the finish).
    void ShowReason(GameResult result);

    void OnRetryButtonClicked();
    void OnSecondChanceButtonClicked();
    void OnSkipLevelButtonClicked();
    void OnSecondChanceRewardedFinished();
    void OnSecondChanceSkipedOrFailed();

    SkipLevelButtonController* SkipController() const { return _skipLevelButtonController; }

private:
    void Retry();
    void ShowAgain();

    GameEndPanelController* _gameEndPanelController = nullptr;
    SkipLevelButtonController* _skipLevelButtonController = nullptr;
    bool _bound = false;
    bool _lastIsLevelEnd = false;
};

} // namespace StudioZorvik
