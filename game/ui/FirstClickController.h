#pragma once
// The invisible full-screen tap-to-start surface of the main panel: its first pointer-down starts the
// run (status InGame) and switches the surface off so later touches reach the game.

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace StudioZorvik {

class FirstClickController : public engine::Component, public engine::IPointerDownHandler {
public:
    /// Arms the surface: the stored "Bypass" flag starts the run at once, otherwise the menu shows the
    /// swipe hint; the ad pacing restarts.
    void Initialize(bool CheckCrossPromo);
    void PointerDown();
    void OnPointerDown(engine::PointerEventData& eventData) override;
};

} // namespace StudioZorvik
