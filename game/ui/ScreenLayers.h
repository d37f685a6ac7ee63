#pragma once
// The order of the screens on the canvas. The screen opened last lies on top: it alone takes taps, and
// every screen open beneath it is kept from drawing over it. A screen that fills the canvas hides the
// screens beneath it (it may look through to the world, as the shop's preview does), a smaller one lets
// them show around it but not over it. The menu (or the run's HUD) is the ground every screen opens
// over: it takes no taps under a screen and hides under one that fills the canvas. Popups have their
// own layer above the screens; a passing notice (ZorvikPanel::IsScreen false) is no screen and covers
// nothing.

#include "engine/core/Ref.h"

#include <cstddef>

#include <vector>

namespace engine {
class CanvasGroup;
class Transform;
} // namespace engine

namespace StudioZorvik {

class ZorvikPanel;

class ScreenLayers {
public:
    /// Takes every panel under the canvas (the menu panels as the ground).
    void Collect(engine::Transform* canvas);
    /// Notes the screens opened and closed since the last call and covers those beneath the top one.
    /// Called once a frame, after the screens' own updates and before drawing.
    void Apply();

    /// The open screens, the lowest first (the ground not counted).
    std::vector<ZorvikPanel*> Open() const;
    /// Whether a screen is open beneath another and kept from taps (and from drawing over it).
    bool IsCovered(const ZorvikPanel* panel) const;

private:
    struct Layer {
        engine::Ref<ZorvikPanel> panel;
        engine::Ref<engine::CanvasGroup> cover;
        bool open = false;
        bool covered = false;
    };
    void Cover(Layer& layer, bool covered, bool hidden);

    engine::Ref<engine::Transform> canvas_;
    std::vector<Layer> layers_;
    std::vector<Layer> ground_;
    /// Indices into layers_ of the open screens, in the order they opened.
    std::vector<std::size_t> stack_;
};

} // namespace StudioZorvik
