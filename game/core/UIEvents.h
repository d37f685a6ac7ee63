#pragma once
// The UI event bus, declared from the one table in UIEvents.inc: the rooms below the UI (core, the
// runner and the track) raise its events and the screens above listen, so a lower room never names the
// UI. The scene's UI manager is the bus: `bus` holds it once it has initialised, null before and after.
// Raisers test an event for subscribers first; an event nobody listens to does nothing.

#include "game/core/records/AnalyticsEnums.h"
#include "game/core/records/GameResult.h"
#include "game/core/records/LeaderboardTypes.h"
#include "game/core/records/ResponseResult.h"
#include "game/core/records/ShopTypes.h"
#include "game/core/records/ThemeType.h"
#include "game/framework/GameStatus.h"
#include "game/framework/ZorvikAction.h"

#include "engine/core/Math.h"

#include <functional>
#include <string>
#include <utility>

namespace engine {
struct PointerEventData;
class SceneObject;
class Text;
class Transform;
} // namespace engine

namespace StudioZorvik {

namespace TimeSystem {
class RemainingTimeText;
}
struct BonusLevelPanelData;

class UIEvents {
public:
    /// The scene's UI manager once it has initialised, else null.
    static inline UIEvents* bus = nullptr;

    /// The main panel's money display listens here (time, delay of its count).
    ZorvikAction<float, float> SetMoneyUI;

    /// A full-screen panel was shown or hidden, or a level was loaded.
    static inline ZorvikAction<> OnPanelChanged;

    using RemainingTimeText = TimeSystem::RemainingTimeText;
#define ZORVIK_UI_EVENT(family, name, args) ZorvikAction<ZORVIK_UI_UNPACK args> name;
#define ZORVIK_UI_UNPACK(...) __VA_ARGS__
#include "game/core/UIEvents.inc"
#undef ZORVIK_UI_UNPACK
#undef ZORVIK_UI_EVENT

    /// Raises the main panel's money display event (time and delay of its count).
    void UpdateMoneyUI(float time, float delay) {
        Raise(SetMoneyUI, time, delay);
    }
    /// The idle story has been told to its end (the dialog screens have nothing to do yet).
    void IdleAreaDialogStoryFinish() {}

    /// Raises an event only when it has subscribers.
    template <class Event, class... Args> static void Raise(Event& event, Args&&... args) {
        if (event.Count() > 0) event.Invoke(std::forward<Args>(args)...);
    }

protected:
    UIEvents() = default;
    ~UIEvents() = default;
    UIEvents(const UIEvents&) = delete;
    UIEvents& operator=(const UIEvents&) = delete;
};

} // namespace StudioZorvik
