#pragma once
// The UI's engine system: keeps the enabled canvases, runs the layout pass (rectangles, layout groups,
// size fitters) over every active canvas, records where each graphic lands on the screen for the
// pointer, builds the draw lists for a renderer, and steps the graphics' colour cross-fades.
//
// The pass runs after the late updates, once a frame. The pointer (at the start of a frame) and the draw
// lists ask for it again only when something the pass reads changed since: a transform's pose or parent,
// an object's active flag, a component's enabled flag, added or destroyed components, the UI components'
// settings (UIChanges.h) or the screen.

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/PointerEvents.h"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

class Canvas;
class Graphic;
class RectTransform;
class Selectable;
class Transform;
struct UIParts;

class UISystem : public EngineSystem {
public:
    /// The current engine's UI system (created on first use), or null without an engine.
    static UISystem* Current();

    int Order() const override { return 500; }
    /// Brings the pointer event system along: a UI without it could not be operated.
    void OnAdded() override;
    void OnUpdate(float deltaTime) override;
    void OnLateUpdate(float deltaTime) override;

    /// Components going away invalidate the cached UI parts of every element.
    void OnComponentDestroyed(Component* component) override;
    /// Changes whenever a component is destroyed anywhere.
    static unsigned StructureVersion();

    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);
    void TrackFade(Graphic* graphic);
    /// Enabled selectables have their state re-evaluated every frame.
    void TrackSelectable(Selectable* selectable);

    /// Lays out every active canvas and records the graphics' screen quads.
    void UpdateLayout();
    /// UpdateLayout, unless nothing the pass reads changed since the last one.
    void UpdateLayoutIfChanged();
    /// Passes run since the system was made (for tests and benchmarks).
    int LayoutPasses() const { return layoutPasses_; }
    /// Lays out one subtree at once (layout groups and size fitters included).
    void RebuildLayoutImmediate(RectTransform* root);

    /// The topmost raycast target under a screen point (invalid result when none).
    RaycastResult Raycast(Vector2 screenPoint);
    /// Every raycast target under the point, topmost first.
    void RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& out);

    /// Per canvas (root canvases and nested canvases with their own sorting), in sorting order.
    const std::vector<CanvasDrawList>& BuildDrawLists();

    /// Graphics seen by the last pass (for tests and the debug console).
    int GraphicCount() const { return static_cast<int>(graphics_.size()); }
    int CanvasCount() const { return static_cast<int>(canvases_.size()); }

private:
    struct Context {
        const Canvas* root = nullptr;
        const Canvas* sortingCanvas = nullptr;
        int sorting = 0;
        float alpha = 1;
        bool blocks = true;
        bool raycasting = true;
        bool clipped = false;
        Rect clip;
    };
    struct GraphicEntry {
        Graphic* graphic;
        const Canvas* listCanvas;
        std::array<Vector3, 4> world;
        std::array<Vector2, 4> screen;
        Rect bounds; // screen bounding box
        bool onScreen;
        bool clipped;
        Rect clip;
        int sorting;
        int depth;
        float alpha;
        bool blocks;
        bool raycasting;
    };

    void Visit(RectTransform* rt, const Rect& parentRect, const Matrix4x4& parentMatrix, Context ctx);
    void LayoutSubtree(RectTransform* rt, const Rect& parentRect);
    /// Places one node in its parent (fitter, then layout group) and returns its rectangle.
    Rect LayoutNode(RectTransform* rt, const UIParts& parts, const Rect& parentRect);
    bool Hit(const GraphicEntry& e, Vector2 p) const;

    std::vector<Ref<Canvas>> canvases_;
    std::vector<GraphicEntry> graphics_;
    std::vector<Canvas*> roots_; // reused by each layout pass
    std::vector<Ref<Graphic>> fades_;
    std::vector<Ref<Selectable>> selectables_;
    std::vector<CanvasDrawList> drawLists_;
    int depth_ = 0;
    // What the last pass saw: the clocks of the inputs it reads.
    struct Inputs {
        std::uint64_t poses = 0, states = 0, ui = 0;
        unsigned structure = 0;
        int width = -1, height = -1;
        bool operator==(const Inputs&) const = default;
    };
    Inputs InputsNow() const;
    Inputs laidOut_;
    bool laidOutOnce_ = false;
    int layoutPasses_ = 0;
};

/// Layout rebuild requests in the usual spelling.
struct LayoutRebuilder {
    /// Rebuilt at the next layout pass (which runs at least once a frame).
    static void MarkLayoutForRebuild(RectTransform* rect);
    static void ForceRebuildLayoutImmediate(RectTransform* rect);
};

} // namespace engine
