#include "game/ui/ScreenLayers.h"

#include "game/ui/MainPanel.h"
#include "game/ui/ZorvikPanel.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <array>
#include <functional>

namespace StudioZorvik {

namespace {

void Walk(engine::Transform* t, const std::function<void(engine::Transform*)>& visit) {
    visit(t);
    for (int i = 0; i < t->ChildCount(); ++i)
        Walk(t->GetChild(i), visit);
}

/// Whether `a` is drawn after `b` (later in the canvas's depth-first order).
bool DrawnAfter(engine::Transform* a, engine::Transform* b) {
    auto chain = [](engine::Transform* t) {
        std::vector<engine::Transform*> up;
        for (; t != nullptr; t = t->Parent())
            up.push_back(t);
        std::reverse(up.begin(), up.end());
        return up;
    };
    const std::vector<engine::Transform*> ca = chain(a), cb = chain(b);
    std::size_t i = 0;
    while (i < ca.size() && i < cb.size() && ca[i] == cb[i])
        ++i;
    if (i == ca.size() || i == cb.size()) return ca.size() > cb.size(); // a child draws after its parent
    return ca[i]->GetSiblingIndex() > cb[i]->GetSiblingIndex();
}

/// Whether the rectangle covers the whole of the canvas on the screen.
bool FillsCanvas(engine::Transform* t, engine::Transform* canvas) {
    auto* rect = dynamic_cast<engine::RectTransform*>(t);
    auto* root = dynamic_cast<engine::RectTransform*>(canvas);
    std::array<engine::Vector2, 4> c, r;
    if (rect == nullptr || root == nullptr || !rect->GetScreenCorners(c) || !root->GetScreenCorners(r))
        return false;
    const float left = std::min(c[0].x, c[2].x), right = std::max(c[0].x, c[2].x);
    const float bottom = std::min(c[0].y, c[2].y), top = std::max(c[0].y, c[2].y);
    constexpr float slack = 2.0f;
    return left <= std::min(r[0].x, r[2].x) + slack && right >= std::max(r[0].x, r[2].x) - slack &&
           bottom <= std::min(r[0].y, r[2].y) + slack && top >= std::max(r[0].y, r[2].y) - slack;
}

} // namespace

void ScreenLayers::Collect(engine::Transform* canvas) {
    canvas_ = canvas;
    layers_.clear();
    ground_.clear();
    stack_.clear();
    if (canvas == nullptr) return;
    Walk(canvas, [&](engine::Transform* t) {
        for (ZorvikPanel* panel : t->GetSceneObject()->GetComponents<ZorvikPanel>()) {
            if (!panel->IsScreen()) continue; // a passing notice lies over the screens, not among them
            if (dynamic_cast<MainPanel*>(panel) == nullptr)
                layers_.push_back({panel, nullptr, false, false});
            else
                ground_.push_back({panel, nullptr, false, false});
        }
    });
}

void ScreenLayers::Apply() {
    // Closed screens leave the stack; screens opened since the last frame go on top, in canvas order
    // when several opened at once.
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        Layer& layer = layers_[i];
        ZorvikPanel* panel = layer.panel.Get();
        const bool open = panel != nullptr && panel->GetSceneObject()->ActiveInHierarchy();
        if (open && !layer.open) stack_.push_back(i);
        if (!open && layer.open) {
            stack_.erase(std::remove(stack_.begin(), stack_.end(), i), stack_.end());
            Cover(layer, false, false);
        }
        layer.open = open;
    }
    // The menu takes no taps while a screen is open over it, and hides under one that fills the canvas
    // (a screen may look through to the world).
    if (stack_.empty()) {
        for (Layer& g : ground_)
            Cover(g, false, false);
        return;
    }
    Layer& top = layers_[stack_.back()];
    Cover(top, false, false);
    engine::Transform* topTransform = top.panel->GetTransform();
    const bool fills = FillsCanvas(topTransform, canvas_.Get());
    for (Layer& g : ground_)
        Cover(g, true, fills);
    for (std::size_t k = 0; k + 1 < stack_.size(); ++k) {
        Layer& below = layers_[stack_[k]];
        engine::Transform* t = below.panel->GetTransform();
        // A screen holding the top one (a sub-screen of the same panel) stays as it is.
        if (topTransform->IsChildOf(t)) {
            Cover(below, false, false);
            continue;
        }
        Cover(below, true, fills || DrawnAfter(t, topTransform));
    }
}

void ScreenLayers::Cover(Layer& layer, bool covered, bool hidden) {
    if (!covered && !layer.covered) return;
    if (layer.cover == nullptr) {
        ZorvikPanel* panel = layer.panel.Get();
        if (panel == nullptr) return;
        layer.cover = panel->GetSceneObject()->AddComponent<engine::CanvasGroup>();
    }
    layer.cover->SetAlpha(hidden ? 0.0f : 1.0f);
    layer.cover->SetBlocksRaycasts(!covered);
    layer.covered = covered;
}

std::vector<ZorvikPanel*> ScreenLayers::Open() const {
    std::vector<ZorvikPanel*> open;
    for (std::size_t i : stack_)
        if (ZorvikPanel* p = layers_[i].panel.Get()) open.push_back(p);
    return open;
}

bool ScreenLayers::IsCovered(const ZorvikPanel* panel) const {
    for (const std::vector<Layer>* list : {&layers_, &ground_})
        for (const Layer& layer : *list)
            if (layer.panel.Get() == panel) return layer.covered;
    return false;
}

} // namespace StudioZorvik
