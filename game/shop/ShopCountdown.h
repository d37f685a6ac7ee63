#pragma once
// The shop's discount countdowns on their text widgets (kept apart from the UI bus's headers).

#include "game/core/DateTime.h"

#include <functional>
#include <string>

namespace engine {
class ComponentRegistry;
class SceneObject;
} // namespace engine

namespace StudioZorvik {

namespace TimeSystem {
class RemainingTimeText;
}

namespace ShopCountdown {

/// Counts the widget down to `end` under `timerId`; `onEnd` (may be empty) runs when it ends.
void Start(TimeSystem::RemainingTimeText* widget, const std::string& timerId, const DateTime& end,
           std::function<void()> onEnd);
TimeSystem::RemainingTimeText* Find(engine::SceneObject* root);
engine::SceneObject* ObjectOf(TimeSystem::RemainingTimeText* widget);
void Register(engine::ComponentRegistry& r);
/// Asks for the server time and calls back with it (the device clock when there is no clock service
/// or the fetch fails).
void FetchServerTime(std::function<void(const DateTime&)> onTime);

} // namespace ShopCountdown
} // namespace StudioZorvik
