#include "game/runner/level/LevelEvents.h"

#include "game/services/AnalyticsManager.h"

#include "engine/sdk/Sdk.h"

namespace StudioZorvik {

namespace {

engine::PublisherParams ToPublisher(const AnalyticsParams& parameters) {
    engine::PublisherParams out;
    for (const auto& [key, value] : parameters) {
        if (const int* i = std::get_if<int>(&value))
            out.ints.Set(key, *i);
        else if (const float* f = std::get_if<float>(&value))
            out.doubles.Set(key, *f);
        else
            out.strings.Set(key, std::get<std::string>(value));
    }
    return out;
}

} // namespace

void LevelEvents::SendLevelCompleted(int level, const AnalyticsParams& parameters) {
    if (engine::Sdk* sdk = engine::SdkSystem::Find())
        sdk->Publisher().LevelCompleted(level, ToPublisher(parameters));
}

void LevelEvents::SendLevelFailed(int level, const AnalyticsParams& parameters) {
    if (RunnerLinks::SendLevelFailed) {
        RunnerLinks::SendLevelFailed(level, parameters);
        return;
    }
    if (engine::Sdk* sdk = engine::SdkSystem::Find())
        sdk->Publisher().LevelFailed(level, ToPublisher(parameters));
}

void LevelEvents::SendEvent(int level, const std::string& name, const AnalyticsParams& parameters) {
    if (RunnerLinks::SendEvent) {
        RunnerLinks::SendEvent(level, name, parameters);
        return;
    }
    Analytics::EventParameters map;
    for (const auto& [key, value] : parameters) {
        if (const int* i = std::get_if<int>(&value))
            map[key] = *i;
        else if (const float* f = std::get_if<float>(&value))
            map[key] = static_cast<double>(*f);
        else
            map[key] = std::get<std::string>(value);
    }
    Analytics::AnalyticsManager::Instance()->SendEvent(level, name, map);
}

} // namespace StudioZorvik
