#pragma once
// The one analytics entry point. Every call takes the player's level first and is forwarded to the
// back-ends; nothing is reported back. For now it forwards to the publisher back-end; the social,
// attribution, analytics and debug-console back-ends join it with the services.

#include "game/framework/Singleton.h"

#include <map>
#include <string>
#include <variant>

namespace StudioZorvik::Analytics {

using EventParameter = std::variant<int, double, std::string>;
using EventParameters = std::map<std::string, EventParameter>;

class AnalyticsManager : public StudioZorvik::Singleton<AnalyticsManager> {
public:
    /// "bonus_level_" + eventName with the parameters.
    void SendBonusLevelEvent(int levelId, const std::string& eventName, const EventParameters& parameters);
    /// "idle_level_" + eventName with the parameters.
    void SendIdleLevelEvent(int levelId, const std::string& eventName, const EventParameters& parameters);
    /// "quality_detection" with the quality ("low" or "high").
    void SendQualityDetection(int levelId, const std::string& quality);
    void SendEvent(int levelId, const std::string& eventName, const EventParameters& parameters);

    /// Events sent in this run, for the debug console and tests.
    int SentCount() const { return sent_; }

private:
    void Publish(const std::string& name, int levelId, const EventParameters& parameters);
    int sent_ = 0;
};

} // namespace StudioZorvik::Analytics
