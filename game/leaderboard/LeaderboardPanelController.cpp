#include "game/leaderboard/LeaderboardPanelController.h"

#include "game/leaderboard/LeaderboardLocalData.h"
#include "game/ui/UIManager.h"

#include "engine/core/Time.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <cstdio>

namespace StudioZorvik {

void LeaderboardPanelController::Awake() {
    Start();
}

// Also at start: the UI manager may be set up after this object woke.
void LeaderboardPanelController::Start() {
    if (_subscribed) return;
    UIManager* ui = UIManager::Instance();
    if (ui == nullptr) return;
    _subscribed = true;
    ui->OnLeaderboardSendScoreRequest += ZORVIK_METHOD(this, &LeaderboardPanelController::SendScoreRequest);
    ui->OnLeaderboardDisplayTime += ZorvikHandler<float, engine::Text*>(
        [](float seconds, engine::Text* text) { DisplayTime(seconds, text); }, "DisplayTime");
}

void LeaderboardPanelController::OnDestroy() {
    if (!_subscribed) return;
    if (UIManager* ui = UIManager::Instance())
        ui->OnLeaderboardSendScoreRequest -=
            ZORVIK_METHOD(this, &LeaderboardPanelController::SendScoreRequest);
}

void LeaderboardPanelController::Update() {
    if (!TimerIsRunning) return;
    TimeRemaining -= static_cast<double>(engine::Time::UnscaledDeltaTime());
    if (TimeRemaining <= 0.0) {
        TimeRemaining = 0.0;
        TimerIsRunning = false;
    }
}

void LeaderboardPanelController::SendScoreRequest(int score, bool) {
    if (score <= 0) return;
    if (!LeaderboardLocalData::currentLbData) LeaderboardLocalData::currentLbData = LocalLbData{};
    LocalLbData& week = *LeaderboardLocalData::currentLbData;
    if (!week.playerData) week.playerData = LeaderboardData{_defaultPlayerName, 0, true};
    week.playerData->score += score;
}

std::string LeaderboardPanelController::FormatTime(double seconds) {
    const long total = seconds > 0.0 ? static_cast<long>(std::floor(seconds)) : 0;
    const long hours = total / 3600;
    const long minutes = (total % 3600) / 60;
    const long secs = total % 60;
    char buffer[32];
    if (hours > 0)
        std::snprintf(buffer, sizeof buffer, "%02ld:%02ld", hours, minutes);
    else
        std::snprintf(buffer, sizeof buffer, "%02ld:%02ld", minutes, secs);
    return buffer;
}

void LeaderboardPanelController::DisplayTime(float seconds, engine::Text* text) {
    if (text != nullptr) text->SetText(FormatTime(seconds));
}

} // namespace StudioZorvik
