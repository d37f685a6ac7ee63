/*
 * Keeps a text counting down to midnight without asking for the time each frame: it adds the real
 * time elapsed since the day cycle was set up to that set-up's date, and reports a jump back up to
 * the panel controller.
 */
#include "game/meta/DailyMissionRemainingTimeArea.h"

#include "game/core/DateTime.h"
#include "game/meta/DailyMissionsPanelController.h"
#include "game/meta/DailyMissionsPrefManager.h"
#include "game/ui/UIManager.h"

#include "engine/core/Time.h"

namespace StudioZorvik::DailyMissions {

float DailyMissionRemainingTimeArea::RemainingSeconds() {
    const DateTime last = DailyMissionsPrefManager::lastInitializedStaticDatetime;
    // Cuts the set-up time to its date and adds a day: set up at 23:00 with 600 s elapsed, 3600 -
    // 600 leaves 3000 s. Past midnight the result is negative until the next set-up.
    const std::int64_t midnight = last.ticks - last.ticks % DateTime::TicksPerDay + DateTime::TicksPerDay;
    const double sinceSetUp = static_cast<double>(engine::Time::RealtimeSinceStartup()) -
                              static_cast<double>(DailyMissionsPrefManager::RealTimeWhenLastDatetimeInit);
    const double now =
        static_cast<double>(last.ticks) + sinceSetUp * static_cast<double>(DateTime::TicksPerSecond);
    return static_cast<float>((static_cast<double>(midnight) - now) /
                              static_cast<double>(DateTime::TicksPerSecond));
}

void DailyMissionRemainingTimeArea::Update() {
    if (!DailyMissionsPrefManager::Initialized) return;
    const float remaining = RemainingSeconds();
    if (UIManager* ui = UIManager::Instance())
        UIManager::Raise(ui->OnLeaderboardDisplayTime, remaining, TimeDisplayText);
    // The first frame compares with the largest float, so it does not count as a jump.
    if (remaining > lastRemainingTime) {
        if (!dayChanged) {
            dayChanged = true;
            if (DailyMissionsPanelController* missions = DailyMissionsPanelController::Instance())
                missions->DayChanged();
        } else {
            dayChanged = false;
        }
    }
    lastRemainingTime = remaining;
}

} // namespace StudioZorvik::DailyMissions
