/*
 * Turns queued input events into one consistent state per frame. The Push calls only queue;
 * BeginFrame clears what lasted one frame, runs the queue through Apply, mirrors a finger onto the
 * mouse and then eases the key axes. An event that would hide a press or release already shown
 * this frame goes back into the queue for the next one. The queries read the result, which holds
 * until the next BeginFrame or Reset.
 */
#include "engine/input/InputState.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

namespace {
int KeyIndex(Key k) {
    return static_cast<int>(k);
}
// Index 0 is not accepted as a key, so it can be neither pushed nor queried.
bool ValidKey(Key k) {
    return KeyIndex(k) > 0 && KeyIndex(k) < KeyCount;
}
} // namespace

void InputState::PushTouchDown(int fingerId, Vector2 position) {
    queue_.push_back({EventType::TouchDown, fingerId, true, position, {}});
}
void InputState::PushTouchMove(int fingerId, Vector2 position) {
    queue_.push_back({EventType::TouchMove, fingerId, false, position, {}});
}
void InputState::PushTouchUp(int fingerId, Vector2 position) {
    queue_.push_back({EventType::TouchUp, fingerId, false, position, {}});
}
void InputState::PushTouchUp(int fingerId) {
    queue_.push_back({EventType::TouchUpInPlace, fingerId, false, {}, {}});
}
void InputState::PushTouchCancel(int fingerId) {
    queue_.push_back({EventType::TouchCancel, fingerId, false, {}, {}});
}
void InputState::PushMouseMove(Vector2 position) {
    queue_.push_back({EventType::MouseMove, 0, false, position, {}});
}
void InputState::PushMouseButton(int button, bool down) {
    // Apply indexes the button arrays with this number unchecked, so a bad one must be stopped
    // here.
    if (!Ok(button)) {
        Log::Warningf("Input: mouse button {} is not supported", button);
        return;
    }
    queue_.push_back({EventType::MouseButton, button, down, {}, {}});
}
void InputState::PushScroll(Vector2 delta) {
    queue_.push_back({EventType::Scroll, 0, false, delta, {}});
}
void InputState::PushKey(Key key, bool down) {
    if (!ValidKey(key)) return;
    queue_.push_back({EventType::Key, KeyIndex(key), down, {}, {}});
}
void InputState::PushText(std::string_view text) {
    queue_.push_back({EventType::Text, 0, false, {}, std::string(text)});
}

// Touches and held buttons vanish without an Ended phase or an up edge, so readers must not wait
// for one. The mouse stays where it was, and levelling the previous position with it makes
// MouseDelta zero.
void InputState::Reset() {
    queue_.clear();
    touches_.clear();
    mouseHeld_ = mouseDown_ = mouseUp_ = {};
    keyHeld_ = keyDown_ = keyUp_ = {};
    scroll_ = {};
    previousMousePosition_ = mousePosition_;
    text_.clear();
    horizontal_ = vertical_ = 0;
    mouseFinger_ = -1;
}

// The pointer goes into touches_, so adding or erasing a touch invalidates it.
Touch* InputState::FindTouch(int fingerId) {
    for (auto& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

void InputState::BeginFrame(float deltaTime) {
    ++frame_;
    // Touches that ended last frame are gone; the rest rest until an event moves them.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    // deltaTime runs on while a touch rests and restarts after a frame in which it changed. At
    // 1/60 s, a touch that moved last frame now shows 1/60, and 2/60 a frame later if it stays
    // still.
    for (auto& t : touches_) {
        if (t.phase != TouchPhase::Stationary) t.deltaTime = 0;
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
        t.deltaTime += deltaTime;
    }
    // Runs parallel to touches_: entry i is where touch i stood before this frame's events. Apply
    // measures movement from it, so moves from 10 to 14 to 20 in one frame give a delta of 10, not
    // 6.
    frameStartPositions_.clear();
    for (auto& t : touches_)
        frameStartPositions_.push_back(t.position);

    mouseDown_ = mouseUp_ = {};
    keyDown_ = keyUp_ = {};
    // Must come before the events are applied, or MouseDelta would miss this frame's movement.
    previousMousePosition_ = mousePosition_;
    scroll_ = {};
    text_.clear();

    // Emptying the queue first lets deferred events be put back during the loop, ahead of anything
    // pushed later.
    std::vector<Event> pending;
    pending.swap(queue_);
    // Once an event of a finger, button or key waits for the next frame, its later events wait too,
    // so their order holds.
    std::vector<std::pair<int, int>> deferred; // (device, id): 0 finger, 1 mouse button, 2 key
    auto device = [](EventType t) {
        switch (t) {
        case EventType::MouseButton:
            return 1;
        case EventType::Key:
            return 2;
        case EventType::TouchDown:
        case EventType::TouchMove:
        case EventType::TouchUp:
        case EventType::TouchUpInPlace:
        case EventType::TouchCancel:
            return 0;
        default:
            // Mouse moves, scrolls and text have no press to protect, so they never wait.
            return -1;
        }
    };
    // Down, up, down of one finger in a single batch takes three frames: Began, then Ended, then
    // Began again. The key is read before the event is moved away.
    for (auto& e : pending) {
        std::pair<int, int> key{device(e.type), e.id};
        bool waiting = key.first >= 0 && std::find(deferred.begin(), deferred.end(), key) != deferred.end();
        if (!waiting && Apply(e)) continue;
        if (!waiting) deferred.push_back(key);
        queue_.push_back(std::move(e));
    }

    for (auto& t : touches_)
        if (t.phase == TouchPhase::Began) t.deltaTime = 0;
    // Runs after all events, so it sees each touch's final phase for the frame.
    MirrorTouchOntoMouse();

    // Smoothed key axes: ease towards the keys, turning around through zero at once.
    auto ease = [&](float& v, float target) {
        // With 0.5 held and the target now -1, the value drops to 0 and reaches -0.05 in the same
        // 1/60 s frame.
        if (target != 0 && v != 0 && (target > 0) != (v > 0)) v = 0;
        v = Mathf::MoveTowards(v, target, 3.0f * deltaTime);
    };
    ease(horizontal_, GetAxisRaw("Horizontal"));
    ease(vertical_, GetAxisRaw("Vertical"));
}

// Returning false leaves the state untouched and asks for a retry next frame; true also covers
// events that are dropped.
bool InputState::Apply(const Event& e) {
    switch (e.type) {
    case EventType::TouchDown: {
        if (Touch* t = FindTouch(e.id)) {
            // The ended touch must stay visible this frame, so the new press waits until it has
            // been erased.
            if (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return false;
            // A second down for a finger that is already touching is a move.
            Event move = e;
            move.type = EventType::TouchMove;
            return Apply(move);
        }
        Touch t;
        t.fingerId = e.id;
        t.position = t.rawPosition = e.value;
        t.phase = TouchPhase::Began;
        touches_.push_back(t);
        // Keeps the two lists the same length, so a later move finds its start position.
        frameStartPositions_.push_back(e.value);
        return true;
    }
    case EventType::TouchMove: {
        Touch* t = FindTouch(e.id);
        if (!t) return true; // a move without a finger down: nothing to move
        // Next frame the ended touch is gone, and the retried move is then dropped.
        if (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return false;
        size_t i = static_cast<size_t>(t - touches_.data());
        t->position = e.value;
        // A new touch keeps phase Began and a zero delta even if it moves at once, so the press is
        // not missed.
        if (t->phase != TouchPhase::Began) {
            t->deltaPosition = t->position - frameStartPositions_[i];
            // Moves that end where the frame began count as resting.
            t->phase = t->deltaPosition == Vector2{} ? TouchPhase::Stationary : TouchPhase::Moved;
        }
        return true;
    }
    case EventType::TouchUp:
    case EventType::TouchUpInPlace:
    case EventType::TouchCancel: {
        Touch* t = FindTouch(e.id);
        if (!t) return true;
        if (t->phase == TouchPhase::Began || t->phase == TouchPhase::Ended ||
            t->phase == TouchPhase::Canceled)
            return false; // let the press show for a frame first
        size_t i = static_cast<size_t>(t - touches_.data());
        // Only this kind carries a position; the other two leave the touch where it was.
        if (e.type == EventType::TouchUp) {
            t->position = e.value;
            t->deltaPosition = t->position - frameStartPositions_[i];
        }
        t->phase = e.type == EventType::TouchCancel ? TouchPhase::Canceled : TouchPhase::Ended;
        return true;
    }
    case EventType::MouseMove:
        mousePresent_ = true;
        mousePosition_ = e.value;
        return true;
    case EventType::MouseButton: {
        mousePresent_ = true;
        int b = e.id;
        if (e.down) {
            // A button shows at most one edge per frame, so a press after a release waits.
            if (mouseUp_[b]) return false;
            // A repeated press of a held button is consumed without a second down edge.
            if (mouseHeld_[b]) return true;
            mouseHeld_[b] = mouseDown_[b] = true;
        } else {
            if (mouseDown_[b]) return false;
            if (!mouseHeld_[b]) return true;
            mouseHeld_[b] = false;
            mouseUp_[b] = true;
        }
        return true;
    }
    case EventType::Scroll:
        scroll_ += e.value;
        return true;
    // Follows the same rules as the buttons, so repeated downs of a held key do not set keyDown_
    // again.
    case EventType::Key: {
        int k = e.id;
        if (e.down) {
            if (keyUp_[k]) return false;
            if (keyHeld_[k]) return true;
            keyHeld_[k] = keyDown_[k] = true;
        } else {
            if (keyDown_[k]) return false;
            if (!keyHeld_[k]) return true;
            keyHeld_[k] = false;
            keyUp_[k] = true;
        }
        return true;
    }
    case EventType::Text:
        text_ += e.text;
        return true;
    }
    return true;
}

void InputState::MirrorTouchOntoMouse() {
    if (!simulateMouse_) return;
    // An ended touch is still in the list during its last frame, so the finger is let go one frame
    // after the release it mirrors.
    if (mouseFinger_ >= 0 && !FindTouch(mouseFinger_)) mouseFinger_ = -1;
    if (mouseFinger_ < 0) {
        // Only a touch that begins now can take over the mouse; a second finger already resting is
        // not promoted when the first lifts.
        for (auto& t : touches_)
            if (t.phase == TouchPhase::Began) {
                mouseFinger_ = t.fingerId;
                break;
            }
    }
    Touch* t = mouseFinger_ >= 0 ? FindTouch(mouseFinger_) : nullptr;
    if (!t) return;
    mousePosition_ = t->position;
    switch (t->phase) {
    case TouchPhase::Began:
        // If a real mouse already holds button 0, the finger adds no second press edge.
        if (!mouseHeld_[0]) mouseDown_[0] = true;
        mouseHeld_[0] = true;
        break;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
        if (mouseHeld_[0]) mouseUp_[0] = true;
        mouseHeld_[0] = false;
        break;
    default:
        break;
    }
}

Touch InputState::GetTouch(int index) const {
    if (index < 0 || index >= TouchCount()) {
        Log::Warningf("Input: touch index {} out of range ({} touches)", index, TouchCount());
        return {};
    }
    return touches_[static_cast<size_t>(index)];
}

bool InputState::GetMouseButton(int button) const {
    return Ok(button) && mouseHeld_[button];
}
bool InputState::GetMouseButtonDown(int button) const {
    return Ok(button) && mouseDown_[button];
}
bool InputState::GetMouseButtonUp(int button) const {
    return Ok(button) && mouseUp_[button];
}

bool InputState::GetKey(Key key) const {
    return ValidKey(key) && keyHeld_[KeyIndex(key)];
}
bool InputState::GetKeyDown(Key key) const {
    return ValidKey(key) && keyDown_[KeyIndex(key)];
}
bool InputState::GetKeyUp(Key key) const {
    return ValidKey(key) && keyUp_[KeyIndex(key)];
}
// Mouse buttons count too, and so does a finger mirrored onto button 0.
bool InputState::AnyKey() const {
    return std::any_of(keyHeld_.begin(), keyHeld_.end(), [](bool b) { return b; }) ||
           std::any_of(mouseHeld_.begin(), mouseHeld_.end(), [](bool b) { return b; });
}
bool InputState::AnyKeyDown() const {
    return std::any_of(keyDown_.begin(), keyDown_.end(), [](bool b) { return b; }) ||
           std::any_of(mouseDown_.begin(), mouseDown_.end(), [](bool b) { return b; });
}

float InputState::GetAxisRaw(std::string_view name) const {
    // Two keys for the same side count once, and opposite sides cancel: A with the left arrow
    // gives -1, A with D gives 0.
    auto pair = [&](Key neg1, Key neg2, Key pos1, Key pos2) {
        float v = 0;
        if (GetKey(neg1) || GetKey(neg2)) v -= 1;
        if (GetKey(pos1) || GetKey(pos2)) v += 1;
        return v;
    };
    if (name == "Horizontal") return pair(Key::LeftArrow, Key::A, Key::RightArrow, Key::D);
    if (name == "Vertical") return pair(Key::DownArrow, Key::S, Key::UpArrow, Key::W);
    // Pixels moved this frame are scaled, so 30 pixels give 3; unlike the key axes, this is not
    // limited to -1..1.
    if (name == "Mouse X") return MouseDelta().x * 0.1f;
    if (name == "Mouse Y") return MouseDelta().y * 0.1f;
    if (name == "Mouse ScrollWheel") return scroll_.y * 0.1f;
    Log::Warningf("Input: axis \"{}\" is not set up", name);
    return 0;
}

// Only the two key axes have an eased value; other names, unknown ones included, go to the raw
// version.
float InputState::GetAxis(std::string_view name) const {
    if (name == "Horizontal") return horizontal_;
    if (name == "Vertical") return vertical_;
    return GetAxisRaw(name);
}

} // namespace engine
