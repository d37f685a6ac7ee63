/*
 * Flattens the canvas trees into one list of graphics with their screen quads, which both pointer
 * queries and drawing read. A pass walks down from each active root canvas, places every rectangle
 * before its children, and hands opacity, clipping and sorting down the tree. A full pass runs in
 * each late update; building the draw lists repeats it only if its inputs changed since. Raycasts
 * start no pass themselves and answer from the last one.
 */
#include "engine/ui/UISystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GradientEffect.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIChanges.h"

#include <algorithm>

namespace engine {

namespace {
Matrix4x4 LocalMatrix(const Transform* t) {
    return Matrix4x4::TRS(t->LocalPosition(), t->LocalRotation(), t->LocalScale());
}

// Axis-aligned, so a rotated quad gets a larger box: corners (1,0), (0,1), (1,2), (2,1) give a 2
// by 2 box at (0,0).
Rect BoundsOf(const std::array<Vector2, 4>& q) {
    float x0 = q[0].x, x1 = q[0].x, y0 = q[0].y, y1 = q[0].y;
    for (auto& p : q) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Rectangles that do not meet give size zero, not a negative one: 0..10 and 20..30 start at 20
// with width max(0, 10 - 20) = 0.
Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool InClip(const Rect& r, Vector2 p) {
    return p.x >= r.xMin() && p.x <= r.xMax() && p.y >= r.yMin() && p.y <= r.yMax();
}

// The sign tells on which side of the line from a to b the point lies; zero means on the line.
float Cross(Vector2 a, Vector2 b, Vector2 p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

} // namespace

namespace {
// One number for the whole program. Any destroyed component raises it, so part lists scanned under
// the old number are rebuilt before their raw pointers are used again.
unsigned gStructureVersion = 1;
} // namespace

unsigned UISystem::StructureVersion() {
    return gStructureVersion;
}

void UISystem::OnComponentDestroyed(Component*) {
    ++gStructureVersion;
}

UISystem* UISystem::Current() {
    Engine* e = Engine::Current();
    return e ? e->System<UISystem>() : nullptr;
}

void UISystem::OnAdded() {
    if (Engine* e = GetEngine()) e->System<EventSystem>();
}

void UISystem::Register(Canvas* canvas) {
    // A canvas already listed keeps its place, which matters because registration order settles
    // equal sorting orders.
    for (auto& c : canvases_)
        if (c.Get() == canvas) return;
    canvases_.push_back(canvas);
}

void UISystem::Unregister(Canvas* canvas) {
    // Entries whose canvas is gone are dropped along the way.
    std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.Get() == canvas; });
}

void UISystem::TrackFade(Graphic* graphic) {
    for (auto& g : fades_)
        if (g.Get() == graphic) return;
    fades_.push_back(graphic);
}

void UISystem::TrackSelectable(Selectable* selectable) {
    for (auto& s : selectables_)
        if (s.Get() == selectable) return;
    selectables_.push_back(selectable);
}

void UISystem::OnUpdate(float deltaTime) {
    // Goes by index and re-reads the size, so entries added during a call are reached and no
    // iterator breaks. Selectables come before fades, so a fade tracked here takes its first step
    // in the same update.
    for (size_t i = 0; i < selectables_.size(); ++i)
        if (Selectable* s = selectables_[i].Get()) s->RefreshState();
    // An inactive selectable leaves the list and has to be tracked again to be refreshed.
    std::erase_if(selectables_, [](const Ref<Selectable>& s) { return !s || !s->IsActiveAndEnabled(); });
    float unscaled = Time::UnscaledDeltaTime();
    for (size_t i = 0; i < fades_.size(); ++i) {
        if (Graphic* g = fades_[i].Get()) g->StepFade(deltaTime, unscaled);
    }
    std::erase_if(fades_, [](const Ref<Graphic>& g) { return !g || !g->IsFading(); });
}

void UISystem::OnLateUpdate(float) {
    UpdateLayout();
}

UISystem::Inputs UISystem::InputsNow() const {
    return {Transform::PoseClock(), SceneObject::StateClock(), UIChangeCount(),
            gStructureVersion,      Screen::Width(),           Screen::Height()};
}

void UISystem::UpdateLayoutIfChanged() {
    // The flag forces the first pass, when there is no earlier snapshot to compare with.
    if (laidOutOnce_ && laidOut_ == InputsNow()) return;
    UpdateLayout();
}

void UISystem::UpdateLayout() {
    ++layoutPasses_;
    graphics_.clear();
    // Depth runs on across all canvases in a pass, so no two entries share one.
    depth_ = 0;
    // Must come first: the loop below uses the references without a null test.
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    std::vector<Canvas*>& roots = roots_;
    roots.clear();
    // Nested canvases are left out here; Visit reaches them from their root.
    for (auto& c : canvases_)
        if (c->IsActiveAndEnabled() && c->IsRootCanvas()) roots.push_back(c.Get());
    // By sorting order, equal orders as registered: an insertion sort, stable and without the
    // buffer std::stable_sort takes on every pass.
    for (std::size_t i = 1; i < roots.size(); ++i)
        for (std::size_t k = i; k > 0 && roots[k]->SortingOrder() < roots[k - 1]->SortingOrder(); --k)
            std::swap(roots[k], roots[k - 1]);
    int w = Screen::Width(), h = Screen::Height();
    for (Canvas* root : roots) {
        RectTransform* rt = root->GetRectTransform();
        if (!rt) continue;
        // Done before Visit, so the tree is laid out and projected from the canvas as placed for
        // this screen size.
        root->PlaceOnScreen(w, h);
        Context ctx;
        ctx.root = root;
        ctx.sortingCanvas = root;
        ctx.sorting = root->SortingOrder();
        ctx.raycasting = root->Raycasting();
        // Groups above the canvas (a world canvas under a faded object) still count.
        CanvasGroup::Effect above = CanvasGroup::Resolve(rt->Parent());
        ctx.alpha = above.alpha;
        ctx.blocks = above.blocksRaycasts;
        Matrix4x4 parent = rt->Parent() ? rt->Parent()->LocalToWorldMatrix() : Matrix4x4::Identity();
        // A parent that is not a rectangle gives an empty parent rectangle, though its matrix
        // still counts.
        auto* parentRect = dynamic_cast<RectTransform*>(rt->Parent());
        Visit(rt, parentRect ? parentRect->GetRect() : Rect{}, parent, ctx);
    }
    // After the pass: its own writes (the rectangles it placed) are part of what it saw.
    laidOut_ = InputsNow();
    laidOutOnce_ = true;
}

// Handles the node first and its children after it, so children get higher depths and lie on top.
// The context is passed by value: what a node changes reaches its subtree but not its siblings.
void UISystem::Visit(RectTransform* rt, const Rect& parentRect, const Matrix4x4& parentMatrix, Context ctx) {
    SceneObject* obj = rt->GetSceneObject();
    if (!obj->ActiveSelf()) return;
    const UIParts& parts = rt->Parts();
    Rect rect = LayoutNode(rt, parts, parentRect);
    // Read after LayoutNode, so the matrix includes the placement just made.
    Matrix4x4 m = parentMatrix * LocalMatrix(rt);

    // What this node changes for its subtree.
    for (CanvasGroup* g : parts.groups) {
        if (!g->Enabled()) continue;
        // The reset comes before the group's own values: under a parent alpha of 0.5, a group with
        // 0.8 gives 0.8 instead of 0.4.
        if (g->IgnoreParentGroups()) {
            ctx.alpha = 1;
            ctx.blocks = true;
        }
        ctx.alpha *= g->Alpha();
        ctx.blocks = ctx.blocks && g->BlocksRaycasts();
    }
    for (Canvas* cv : parts.canvases) {
        // A nested canvas that does not override sorting changes nothing here, so its graphics
        // stay in the list of the canvas above.
        if (cv->Enabled() && cv != ctx.root && cv->OverrideSorting()) {
            ctx.sortingCanvas = cv;
            ctx.sorting = cv->SortingOrder();
        }
    }
    bool masks = false;
    for (RectMask2D* mk : parts.rectMasks)
        masks = masks || mk->Enabled();
    for (Mask* mk : parts.masks)
        masks = masks || mk->Enabled();
    bool drawn = false;
    for (Graphic* g : parts.graphics)
        drawn = drawn || g->Enabled();

    // The screen quad serves the node's graphics and its mask; most nodes only hold children.
    std::array<Vector3, 4> world{};
    std::array<Vector2, 4> screen{};
    bool onScreen = true;
    if (drawn || masks) {
        const Rect& r = rect;
        // Hit relies on this corner order: from corner 0, corner 1 lies along the height and
        // corner 3 along the width.
        const Vector3 local[4] = {{r.xMin(), r.yMin(), 0},
                                  {r.xMin(), r.yMax(), 0},
                                  {r.xMax(), r.yMax(), 0},
                                  {r.xMax(), r.yMin(), 0}};
        for (size_t i = 0; i < 4; ++i) {
            world[i] = m.MultiplyPoint(local[i]);
            Vector3 sp;
            // The projection stands left of the && so that every corner is computed even after one
            // has failed.
            onScreen = ctx.root->WorldToScreen(world[i], sp) && onScreen;
            screen[i] = {sp.x, sp.y};
        }
    }
    for (Graphic* g : parts.graphics) {
        if (!g->Enabled()) continue;
        // Built before this node's own mask is added, so a mask's graphic is clipped only by the
        // masks above it.
        GraphicEntry e{g,         ctx.sortingCanvas, world,         screen,      BoundsOf(screen),
                       onScreen,  ctx.clipped,       ctx.clip,      ctx.sorting, depth_++,
                       ctx.alpha, ctx.blocks,        ctx.raycasting};
        graphics_.push_back(e);
    }
    if (masks && onScreen) {
        // The clip is the bounding box of the mask's quad, also when the mask is rotated. Nested
        // masks narrow it: 0..100 with 60..160 leaves 60..100.
        Rect mine = BoundsOf(screen);
        ctx.clip = ctx.clipped ? Intersect(ctx.clip, mine) : mine;
        ctx.clipped = true;
    }

    for (RectTransform* child : parts.children)
        if (child) Visit(child, rect, m, ctx);
}

// The order matters: the parent places the node, a fitter may resize it, and only then is the
// rectangle read and given to the layout group to arrange the children. The first enabled fitter
// and the first enabled group win; others are ignored.
Rect UISystem::LayoutNode(RectTransform* rt, const UIParts& parts, const Rect& parentRect) {
    rt->ApplyLayout(parentRect);
    for (ContentSizeFitter* f : parts.fitters)
        if (f->Enabled()) {
            f->Fit(rt);
            break;
        }
    Rect rect = rt->RectIn(parentRect.size());
    for (LayoutGroup* g : parts.layoutGroups)
        if (g->Enabled()) {
            g->Arrange(rt, rect);
            break;
        }
    return rect;
}

// Does only the layout half of Visit. The graphics list stays as it was, so raycasts see the new
// places after the next full pass.
void UISystem::LayoutSubtree(RectTransform* rt, const Rect& parentRect) {
    if (!rt->GetSceneObject()->ActiveSelf()) return;
    const UIParts& parts = rt->Parts();
    Rect rect = LayoutNode(rt, parts, parentRect);
    for (RectTransform* child : parts.children)
        if (child) LayoutSubtree(child, rect);
}

void UISystem::RebuildLayoutImmediate(RectTransform* root) {
    if (!root) return;
    // Starts from the parent's present rectangle; nothing above the root is laid out again.
    LayoutSubtree(root, root->ParentRect());
}

// Cheap flag and box tests come first, then the exact quad, and last the graphic's own test at a
// local point.
bool UISystem::Hit(const GraphicEntry& e, Vector2 p) const {
    if (!e.onScreen || !e.raycasting || !e.blocks || !e.graphic->RaycastTarget()) return false;
    if (!InClip(e.bounds, p)) return false;
    if (e.clipped && !InClip(e.clip, p)) return false;
    // Inside the (possibly rotated) quad: on the same side of all four edges.
    float s0 = Cross(e.screen[0], e.screen[1], p), s1 = Cross(e.screen[1], e.screen[2], p);
    float s2 = Cross(e.screen[2], e.screen[3], p), s3 = Cross(e.screen[3], e.screen[0], p);
    // Both signs are accepted because a mirrored quad runs the other way round. Zero fits either,
    // so the edges belong to the quad.
    bool allNeg = s0 <= 0 && s1 <= 0 && s2 <= 0 && s3 <= 0, allPos = s0 >= 0 && s1 >= 0 && s2 >= 0 && s3 >= 0;
    if (!allNeg && !allPos) return false;
    Vector2 local;
    RectTransform* rt = e.graphic->GetRectTransform();
    if (!rt) return false;
    // Local point through the quad's affine frame.
    Vector2 e1 = e.screen[3] - e.screen[0], e2 = e.screen[1] - e.screen[0], d = p - e.screen[0];
    float det = e1.x * e2.y - e1.y * e2.x;
    // A quad collapsed to a line or point has no area, and dividing by it would fail.
    if (det == 0) return false;
    // Solves d = u * e1 + v * e2. With e1 = (200,0), e2 = (0,100) and d = (50,25), det is 20000
    // and u and v are both 0.25, a quarter of the way across and up the local rectangle whatever
    // the screen scale.
    float u = (d.x * e2.y - d.y * e2.x) / det, v = (e1.x * d.y - e1.y * d.x) / det;
    Rect r = rt->GetRect();
    local = {r.x + u * r.width, r.y + v * r.height};
    return e.graphic->IsRaycastLocationValid(local);
}

void UISystem::RaycastAll(Vector2 p, std::vector<RaycastResult>& out) {
    out.clear();
    for (const auto& e : graphics_) {
        // Graphics switched off since the last pass still have entries, hence the test here.
        if (!e.graphic->IsActiveAndEnabled() || !Hit(e, p)) continue;
        RaycastResult r;
        r.graphic = e.graphic;
        r.object = e.graphic->GetSceneObject();
        r.screenPosition = p;
        r.sortingOrder = e.sorting;
        r.depth = e.depth;
        out.push_back(r);
    }
    // Topmost first: higher sorting order, then greater depth.
    std::stable_sort(out.begin(), out.end(), [](const RaycastResult& a, const RaycastResult& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        return a.depth > b.depth;
    });
}

RaycastResult UISystem::Raycast(Vector2 p) {
    const GraphicEntry* best = nullptr;
    for (const auto& e : graphics_) {
        // Skips entries below the best hit before the dearer Hit test. The winner is the one
        // RaycastAll would put first; with no hit the result stays default.
        if (best && (e.sorting < best->sorting || (e.sorting == best->sorting && e.depth < best->depth)))
            continue;
        if (!e.graphic->IsActiveAndEnabled() || !Hit(e, p)) continue;
        best = &e;
    }
    RaycastResult r;
    if (best) {
        r.graphic = best->graphic;
        r.object = best->graphic->GetSceneObject();
        r.screenPosition = p;
        r.sortingOrder = best->sorting;
        r.depth = best->depth;
    }
    return r;
}

// The returned lists are reused, so the next call overwrites them.
const std::vector<CanvasDrawList>& UISystem::BuildDrawLists() {
    UpdateLayoutIfChanged();
    drawLists_.clear();
    // Finds or adds the list of the entry's sorting canvas. Adding may move the others, so the
    // reference is used only within the same turn of the loop.
    auto listFor = [&](const GraphicEntry& e) -> CanvasDrawList& {
        for (auto& l : drawLists_)
            if (l.canvas == e.listCanvas) return l;
        CanvasDrawList l;
        l.canvas = e.listCanvas;
        l.renderMode = e.listCanvas->RootCanvas()->GetRenderMode();
        l.sortingOrder = e.sorting;
        drawLists_.push_back(std::move(l));
        return drawLists_.back();
    };
    for (const auto& e : graphics_) {
        Graphic* g = e.graphic;
        Color c = g->GetColor() * g->TintColor();
        // Group opacity multiplies in last: graphic 1, tint 0.5 and group 0.5 give 0.25.
        c.a *= e.alpha;
        RectTransform* rt = g->GetRectTransform();
        if (!rt) continue;
        const UIParts& parts = rt->Parts();
        bool hiddenMask = false;
        for (Mask* mk : parts.masks)
            hiddenMask = hiddenMask || (mk->Enabled() && !mk->ShowMaskGraphic());
        // Only the mask's picture is dropped; its clip already reached the children's entries in
        // Visit.
        if (hiddenMask) continue;
        CanvasDrawList& list = listFor(e);
        UIDrawItem item;
        item.graphic = g;
        g->FillDrawItem(item);
        bool world = list.renderMode == RenderMode::WorldSpace;
        // World-space canvases get world corners, the others screen points with zero depth.
        for (size_t i = 0; i < 4; ++i)
            item.corners[i] = world ? e.world[i] : Vector3{e.screen[i].x, e.screen[i].y, 0};
        item.color = c;
        item.cornerColors = {c, c, c, c};
        item.clipped = e.clipped;
        item.clipRect = e.clip;
        // Gradients come after the corners and plain colours are set, since Apply works on the
        // filled item.
        for (GradientEffect* grad : parts.gradients)
            if (grad->Enabled()) grad->Apply(item);
        for (Shadow* sh : parts.shadows) {
            if (!sh->Enabled()) continue;
            Color ec = sh->EffectColor();
            // Includes the group opacity: an effect alpha of 0.5 under a graphic at 0.5 gives
            // 0.25.
            if (sh->UseGraphicAlpha()) ec.a *= c.a;
            item.effects.push_back({sh->IsOutline(), ec, sh->EffectDistance()});
        }
        list.items.push_back(std::move(item));
    }
    // Lowest order first, the reverse of the raycast order, so later lists draw on top. Equal
    // orders keep the order of the pass.
    std::stable_sort(
        drawLists_.begin(), drawLists_.end(),
        [](const CanvasDrawList& a, const CanvasDrawList& b) { return a.sortingOrder < b.sortingOrder; });
    return drawLists_;
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform*) {
    // Every layout pass rebuilds all active layouts, so a mark only says that one is due; the pass runs
    // at the latest after this frame's late updates.
    MarkUIChanged();
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
    // For callers that read sizes straight away. Without a current engine nothing happens.
    if (auto* ui = UISystem::Current()) ui->RebuildLayoutImmediate(rect);
}

} // namespace engine
