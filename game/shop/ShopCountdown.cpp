/*
 * Connects the shop's discount timers to the countdown text widget and the clock service, so
 * callers handle the widget by pointer only.
 */
#include "game/shop/ShopCountdown.h"

#include "game/services/RemainingTimeText.h"
#include "game/services/ZorvikTime.h"
#include "game/shop/ShopHandlers.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/SceneObject.h"

namespace StudioZorvik::ShopCountdown {

void Start(TimeSystem::RemainingTimeText* widget, const std::string& timerId, const DateTime& end,
           std::function<void()> onEnd) {
    if (widget == nullptr) return;
    ZorvikAction<> atEnd;
    // An empty callback is left out rather than wrapped, because calling an empty std::function
    // throws.
    if (onEnd) atEnd += ShopHandler<>("OnDiscountTimeEnd", std::move(onEnd));
    widget->SetEndTime(timerId, end, atEnd);
}

TimeSystem::RemainingTimeText* Find(engine::SceneObject* root) {
    return root ? root->GetComponentInChildren<TimeSystem::RemainingTimeText>(true) : nullptr;
}

engine::SceneObject* ObjectOf(TimeSystem::RemainingTimeText* widget) {
    return widget ? widget->GetSceneObject() : nullptr;
}

void Register(engine::ComponentRegistry& r) {
    if (r.Find("RemainingTimeText") == nullptr)
        r.Register<TimeSystem::RemainingTimeText>("RemainingTimeText");
}

void FetchServerTime(std::function<void(const DateTime&)> onTime) {
    ZorvikTime* clock = ZorvikTime::Instance();
    // Without a clock service the callback runs before this function returns, so callers must be
    // ready for it at once.
    if (clock == nullptr) {
        onTime(ZorvikTime::DeviceNow());
        return;
    }
    clock->IsResultComplete = false;
    // The clock can be gone when the answer arrives; the reference then tests false and the device
    // time is used.
    engine::Ref<ZorvikTime> time(clock);
    clock->GetUniversalTime([time, onTime] { onTime(time ? time->NowDateTime : ZorvikTime::DeviceNow()); });
}

} // namespace StudioZorvik::ShopCountdown
