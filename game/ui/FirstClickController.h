#pragma once
// The invisible full-screen tap-to-start surface of the main panel: its first pointer-down starts the
// run (status InGame) and switches the surface off so later touches reach the game.

#include "game/ui/TapToStartHints.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"

namespace StudioZorvik {

class FirstClickController : public engine::Component, public engine::IPointerDownHandler {
public:
    InfiniteHandAnim* infiniteHand = nullptr;

    /// Arms the surface: the stored "Bypass" flag starts the run at once, otherwise the menu shows the
    /// swipe hint; the ad pacing restarts and the hand loops.
    void Initialize(bool CheckCrossPromo);
    void PointerDown();
    void OnPointerDown(engine::PointerEventData& eventData) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<InfiniteHandAnim> hand_;
};

} // namespace StudioZorvik
