#pragma once
// The leaderboard's side of the run-loop screens: the week's remaining time and whether its timer
// runs, the flag that shows a finished week's reward at the next win, and the score a won level adds
// to the own row (UIManager::OnLeaderboardSendScoreRequest). Scores that cannot be sent yet are kept
// in the own row of the local snapshot so that the mini leaderboard stays in step with the player.

#include "engine/core/Component.h"

#include <string>

namespace engine {
class Text;
}

namespace StudioZorvik {

class LeaderboardPanelController : public engine::Component {
public:
    /// Seconds until the weekly reset.
    static inline double TimeRemaining = 0.0;
    static inline bool TimerIsRunning = false;
    /// A finished week's reward waits to be shown at the next win.
    static inline bool ShowOnLevelEnd = false;
    /// Debug: the reward flow is shown at every win.
    static inline bool IsRewardTesting = false;

    /// Name of the own row when the service has not given one yet.
    std::string _defaultPlayerName = "YOU";

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// Adds a won level's hair to the week's own row.
    void SendScoreRequest(int score, bool isOffline);
    /// Writes the time left ("hh:mm" from one hour on, else "mm:ss") into the text.
    static void DisplayTime(float seconds, engine::Text* text);
    static std::string FormatTime(double seconds);

private:
    bool _subscribed = false;
};

} // namespace StudioZorvik
