/*
 * Turns each frame's touches and mouse state into UI events. Process keeps one PointerEventData
 * per pointer in pointers_, updates its position and hands it to ProcessPointer, which raycasts
 * and then calls Press, or else EnterExit, Drag and Release as needed. Press decides which objects
 * receive the later up, click and drag events, and Release clears that choice, so the data must
 * survive from frame to frame. Events reach components through Execute and ExecuteHierarchy.
 * Handlers may change the scene, so targets are kept as references that are asked again for their
 * object.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/UISystem.h"

#include <algorithm>

namespace engine {

namespace {
// Shares the keys of pointers_ with the finger ids, so no finger may ever have this id.
constexpr int kMousePointer = -1;
constexpr float kDoubleClickTime = 0.3f;

bool IsAncestorOrSelf(SceneObject* ancestor, SceneObject* object) {
    if (!ancestor || !object) return false;
    return object->GetTransform()->IsChildOf(ancestor->GetTransform());
}
} // namespace

EventSystem* EventSystem::Current() {
    Engine* e = Engine::Current();
    return e ? e->System<EventSystem>() : nullptr;
}

void EventSystem::OnBeginFrame(float) {
    Process();
}

void EventSystem::Process() {
    InputSystem* input = Input::System();
    UISystem* ui = UISystem::Current();
    if (!input || !ui) return;
    // While disabled, the pointers are forgotten without an up, exit or end drag event, and the
    // pointer queries find nothing. SetEnabled only flips the flag, so a handler may call it in
    // the middle of a frame: the data it was given stays in the map until the next Process.
    if (!enabled_) {
        pointers_.clear();
        return;
    }
    // Comes before the loop below, because each ProcessPointer call raycasts against the layout.
    ui->UpdateLayoutIfChanged();
    const InputState& state = input->State();

    std::vector<int>& live = live_;
    live.clear();
    for (const Touch& t : state.Touches()) {
        live.push_back(t.fingerId);
        PointerEventData& data = pointers_[t.fingerId];
        data.pointerId = t.fingerId;
        data.button = PointerButton::Left;
        // A new touch starts with a zero delta. A finger that ends in one frame and begins again
        // in the next with the same id still has its old entry: going from (500, 300) to (100,
        // 100) would otherwise count as a move of (-400, -200).
        Vector2 previous = t.phase == TouchPhase::Began ? t.position : data.position;
        data.position = t.position;
        data.delta = t.position - previous;
        data.scrollDelta = {};
        ProcessPointer(data, t.phase == TouchPhase::Began, t.phase == TouchPhase::Ended,
                       t.phase == TouchPhase::Canceled);
    }
    if (state.MousePresent()) {
        live.push_back(kMousePointer);
        // Must be asked before the next line, where operator[] creates the entry. On its first
        // frame the mouse has no earlier position to measure a delta from.
        bool first = pointers_.find(kMousePointer) == pointers_.end();
        PointerEventData& data = pointers_[kMousePointer];
        data.pointerId = kMousePointer;
        data.button = PointerButton::Left;
        Vector2 previous = first ? state.MousePosition() : data.position;
        data.position = state.MousePosition();
        data.delta = data.position - previous;
        data.scrollDelta = state.MouseScrollDelta();
        // Button 0 copied from a finger is that finger's press: the finger's pointer already took
        // it, so the mouse pointer only hovers (one click is one tap).
        bool own = !state.MouseMirrorsTouch();
        ProcessPointer(data, own && state.GetMouseButtonDown(0), own && state.GetMouseButtonUp(0), false);
    }
    // Pointers that are gone (a finger that ended last frame, or input that was reset) leave
    // nothing behind; one lost while it held something cancels it.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        if (std::find(live.begin(), live.end(), it->first) != live.end()) {
            ++it;
            continue;
        }
        // A finger that ended normally was already released by ProcessPointer and has nothing held
        // here. For the others, Release with canceled set sends up, and end drag if a drag had
        // begun, but no click.
        if (it->second.pointerPress || it->second.pointerDrag) Release(it->second, nullptr, true);
        EnterExit(it->second, nullptr);
        // erase returns the next entry; the old iterator may not be advanced once its entry is
        // gone.
        it = pointers_.erase(it);
    }
}

void EventSystem::ProcessPointer(PointerEventData& data, bool pressed, bool released, bool canceled) {
    UISystem* ui = UISystem::Current();
    // Not checked for null here: Process returns early when there is no UISystem.
    data.pointerCurrentRaycast = ui->Raycast(data.position);
    SceneObject* current = data.pointerCurrentRaycast.object.Get();
    bool isTouch = data.pointerId != kMousePointer;

    if (pressed) {
        Press(data, current);
        return;
    }
    // Mouse hover follows the pointer; a finger is over what it touches while it touches.
    if (!isTouch || data.pointerPress || data.pointerDrag) EnterExit(data, current);
    // Drag runs before Release, so a move that arrives together with the release still counts. It
    // can pass the threshold and take the click away from a pressed object that is not the drag
    // target.
    if (data.pointerDrag) Drag(data);
    if (!isTouch && data.scrollDelta != Vector2{}) {
        ExecuteHierarchy<IScrollHandler>(current, [&](IScrollHandler& h) { h.OnScroll(data); });
    }
    if (released || canceled) {
        // Read again through the reference, since the handlers called above may have destroyed the
        // object.
        current = data.pointerCurrentRaycast.object.Get();
        Release(data, current, canceled);
        // A lifted finger is over nothing, so everything it entered gets its exit. The mouse stays
        // where it is and keeps hovering.
        if (isTouch) EnterExit(data, nullptr);
    }
}

void EventSystem::Press(PointerEventData& data, SceneObject* current) {
    data.eligibleForClick = true;
    data.delta = {};
    data.dragging = false;
    // While this is false, Drag begins on its next call, however little the pointer has moved.
    data.useDragThreshold = true;
    data.used = false;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;

    // Runs before the down event, so that a down handler can select some other object without this
    // call dropping that selection again.
    DeselectIfSelectionChanged(current);
    EnterExit(data, current);

    SceneObject* pressed = ExecuteHierarchy<IPointerDownHandler>(
        current, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    // With no down handler at or above the hit object, the nearest click handler counts as
    // pressed, so an object that only handles clicks still gets its click in Release.
    if (!pressed) pressed = GetEventHandler<IPointerClickHandler>(current);

    float now = Time::UnscaledTime();
    if (pressed && pressed == data.pointerPress.Get() && now - data.clickTime < kDoubleClickTime) {
        ++data.clickCount;
    } else {
        data.clickCount = 1;
    }
    data.clickTime = now;
    data.pointerPress = pressed;
    data.rawPointerPress = current;

    data.pointerDrag = GetEventHandler<IDragHandler>(current);
    if (data.pointerDrag)
        Execute<IInitializePotentialDragHandler>(
            data.pointerDrag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

void EventSystem::Release(PointerEventData& data, SceneObject* current, bool canceled) {
    if (SceneObject* press = data.pointerPress.Get())
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // Looked up from the object under the pointer now, by the same upward search as in Press.
    // Pressing a button's icon and releasing over its label finds the button both times, so it is
    // clicked.
    SceneObject* clickHandler = GetEventHandler<IPointerClickHandler>(current);
    // Fetched a second time because OnPointerUp may have destroyed the pressed object.
    SceneObject* press = data.pointerPress.Get();
    if (!canceled && press && press == clickHandler && data.eligibleForClick)
        Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    // The dragging flag pairs the events: a press that never passed the threshold got no begin
    // drag and gets no end drag.
    if (SceneObject* drag = data.pointerDrag.Get(); drag && data.dragging)
        Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    data.pointerDrag = nullptr;
    data.dragging = false;
}

void EventSystem::Drag(PointerEventData& data) {
    SceneObject* drag = data.pointerDrag.Get();
    if (!drag) return;
    if (!data.dragging) {
        // Measured from the press position, so slow moves add up over the frames. Squared lengths
        // spare a square root: with a threshold of 10, a move of (6, 7) gives 85 < 100 and waits,
        // while (8, 7) gives 113 and begins the drag.
        float moved = (data.position - data.pressPosition).SqrMagnitude();
        float threshold = static_cast<float>(dragThreshold_);
        if (data.useDragThreshold && moved < threshold * threshold) return;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        data.dragging = true;
    }
    // A drag takes over from the press: the pressed object gets its up and never a click.
    if (SceneObject* press = data.pointerPress.Get(); press && press != drag) {
        // Typical for a button inside a scrolling list: the button was pressed, but the list
        // handles the drag. An object that handles both keeps its press until Release.
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        data.eligibleForClick = false;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
    }
    // Assigned again on purpose: the begin drag or up handler may have destroyed the target or
    // changed the data.
    if ((drag = data.pointerDrag.Get()))
        Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::EnterExit(PointerEventData& data, SceneObject* current) {
    SceneObject* old = data.pointerEnter.Get();
    if (old == current) return;
    // Exit from the old object up to (not including) the first common ancestor; enter likewise.
    std::vector<Ref<SceneObject>> exits, enters;
    // Moving between two buttons of one panel exits the first and enters the second; the panel, an
    // ancestor of both, hears nothing. With no new object the exits run up to the root.
    for (Transform* t = old ? old->GetTransform() : nullptr; t; t = t->Parent()) {
        if (current && IsAncestorOrSelf(t->GetSceneObject(), current)) break;
        exits.emplace_back(t->GetSceneObject());
    }
    for (Transform* t = current ? current->GetTransform() : nullptr; t; t = t->Parent()) {
        if (old && IsAncestorOrSelf(t->GetSceneObject(), old)) break;
        enters.emplace_back(t->GetSceneObject());
    }
    // Set before the events go out, so handlers already see the new object in pointerEnter.
    data.pointerEnter = current;
    for (auto& o : exits)
        Execute<IPointerExitHandler>(o.Get(), [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    for (auto& o : enters)
        Execute<IPointerEnterHandler>(o.Get(), [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
}

void EventSystem::DeselectIfSelectionChanged(SceneObject* current) {
    // Pressing elsewhere drops the selection; the pressed control selects itself if it wants to.
    SceneObject* handler = GetEventHandler<ISelectHandler>(current);
    if (handler != selected_.Get()) SetSelectedGameObject(nullptr);
}

void EventSystem::SetSelectedGameObject(SceneObject* object) {
    if (object == selected_.Get()) return;
    Ref<SceneObject> old = selected_;
    selected_ = object;
    if (old) Execute<IDeselectHandler>(old.Get(), [](IDeselectHandler& h) { h.OnDeselect(); });
    // OnDeselect may select something else or destroy the object. Then selected_ no longer matches
    // and this select event is skipped.
    if (object && selected_.Get() == object)
        Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
}

bool EventSystem::IsPointerOverGameObject() const {
    // Answers from the raycasts stored by the last Process, not from a new one. A finger that has
    // just ended still counts until the next Process erases it.
    for (auto& [id, data] : pointers_)
        if (data.pointerCurrentRaycast.object.Get()) return true;
    return false;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.pointerCurrentRaycast.object.Get() != nullptr;
}

const PointerEventData* EventSystem::GetPointer(int pointerId) const {
    auto it = pointers_.find(pointerId);
    // Points into pointers_, so it must not be kept: Process erases the entry once the pointer is
    // gone.
    return it != pointers_.end() ? &it->second : nullptr;
}

} // namespace engine
