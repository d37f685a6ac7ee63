#pragma once
// The pointer event system. At the start of every frame, right after input is read, it takes each
// finger (and the mouse, when there is a real one), finds the topmost raycast target under it (highest
// canvas sorting order first, then the graphic drawn last), and sends:
//   enter / exit      when the pointer starts or stops being over an object (fingers: on press/release)
//   down              to the nearest handler at or above the hit object
//   up and click      up to the pressed object; click only when the pointer is released over the same
//                     object it went down on, and no drag started
//   begin drag / drag / end drag   once the pointer moved beyond the drag threshold
//   scroll            for the mouse wheel
// Graphics under a CanvasGroup with blocksRaycasts off are invisible to the pointer; a raycast target
// without handlers (a plain image over a button) swallows the press.

#include "engine/core/EngineSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/PointerEvents.h"

#include <map>
#include <vector>

namespace engine {

class EventSystem : public EngineSystem {
public:
    /// The current engine's event system (created on first use), or null without an engine.
    static EventSystem* Current();

    /// Right after the input system.
    int Order() const override { return -900; }
    void OnBeginFrame(float unscaledDeltaTime) override;

    /// Handles this frame's pointers (normally called by the frame loop).
    void Process();

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on) { enabled_ = on; }
    int PixelDragThreshold() const { return dragThreshold_; }
    void SetPixelDragThreshold(int px) { dragThreshold_ = px > 0 ? px : 0; }

    /// True when any active pointer (a touching finger, or the mouse) is over a raycast target.
    bool IsPointerOverGameObject() const;
    /// For one pointer: a finger id, or -1 for the mouse.
    bool IsPointerOverGameObject(int pointerId) const;
    /// Pointer data of an active pointer, or null.
    const PointerEventData* GetPointer(int pointerId) const;

    SceneObject* CurrentSelectedGameObject() const { return selected_.Get(); }
    /// Sends deselect to the old and select to the new selection.
    void SetSelectedGameObject(SceneObject* object);

    /// The nearest object at or above `object` with an active, enabled component implementing I.
    template <class I> static SceneObject* GetEventHandler(SceneObject* object);
    /// Calls f(I&) on every active, enabled component of `object` implementing I. True if any did.
    template <class I, class F> static bool Execute(SceneObject* object, F&& f);
    /// Execute on the first object at or above `object` that handles I; returns that object.
    template <class I, class F> static SceneObject* ExecuteHierarchy(SceneObject* object, F&& f);

private:
    void ProcessPointer(PointerEventData& data, bool pressed, bool released, bool canceled);
    void Press(PointerEventData& data, SceneObject* current);
    void Release(PointerEventData& data, SceneObject* current, bool canceled);
    void Drag(PointerEventData& data);
    void EnterExit(PointerEventData& data, SceneObject* current);
    void DeselectIfSelectionChanged(SceneObject* current);

    std::map<int, PointerEventData> pointers_;
    std::vector<int> live_; // the pointers seen this frame, reused
    Ref<SceneObject> selected_;
    int dragThreshold_ = 10;
    bool enabled_ = true;
};

template <class I> SceneObject* EventSystem::GetEventHandler(SceneObject* object) {
    for (Transform* t = object ? object->GetTransform() : nullptr; t; t = t->Parent()) {
        SceneObject* o = t->GetSceneObject();
        for (int i = 0; i < o->ComponentCount(); ++i) {
            Component* c = o->ComponentAt(i);
            if (dynamic_cast<I*>(c) && c->IsActiveAndEnabled()) return o;
        }
    }
    return nullptr;
}

template <class I, class F> bool EventSystem::Execute(SceneObject* object, F&& f) {
    if (!object) return false;
    // Handlers may add, remove or destroy components: collect first, check each before the call.
    std::vector<Ref<Component>> handlers;
    for (int i = 0; i < object->ComponentCount(); ++i) {
        Component* c = object->ComponentAt(i);
        if (dynamic_cast<I*>(c)) handlers.emplace_back(c);
    }
    bool any = false;
    for (auto& h : handlers) {
        Component* c = h.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        f(*dynamic_cast<I*>(c));
        any = true;
    }
    return any;
}

template <class I, class F> SceneObject* EventSystem::ExecuteHierarchy(SceneObject* object, F&& f) {
    SceneObject* handler = GetEventHandler<I>(object);
    if (handler) Execute<I>(handler, f);
    return handler;
}

} // namespace engine
