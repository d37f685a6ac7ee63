#include "game/services/AnalyticsManager.h"

#include "engine/core/Log.h"
#include "engine/sdk/Sdk.h"

namespace StudioZorvik::Analytics {

void AnalyticsManager::Publish(const std::string& name, int levelId, const EventParameters& parameters) {
    ++sent_;
    engine::Sdk* sdk = engine::SdkSystem::Find();
    if (sdk == nullptr) {
        engine::Log::Infof("analytics: {} (level {}) with no SDK attached", name, levelId);
        return;
    }
    engine::PublisherParams params;
    for (const auto& [key, value] : parameters) {
        if (const int* i = std::get_if<int>(&value))
            params.ints.Set(key, *i);
        else if (const double* d = std::get_if<double>(&value))
            params.doubles.Set(key, *d);
        else
            params.strings.Set(key, std::get<std::string>(value));
    }
    sdk->Publisher().CustomEvent(name, levelId, params);
}

void AnalyticsManager::SendBonusLevelEvent(int levelId, const std::string& eventName,
                                           const EventParameters& parameters) {
    Publish("bonus_level_" + eventName, levelId, parameters);
}

void AnalyticsManager::SendIdleLevelEvent(int levelId, const std::string& eventName,
                                          const EventParameters& parameters) {
    Publish("idle_level_" + eventName, levelId, parameters);
}

void AnalyticsManager::SendQualityDetection(int levelId, const std::string& quality) {
    Publish("quality_detection", levelId, {{"quality", quality}});
}

void AnalyticsManager::SendEvent(int levelId, const std::string& eventName,
                                 const EventParameters& parameters) {
    Publish(eventName, levelId, parameters);
}

} // namespace StudioZorvik::Analytics
