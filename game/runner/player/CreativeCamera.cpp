/*
 * Edits a private copy of the run camera's first mode entry and pushes it back after each click.
 * Awake seeds the copy from the camera and connects the buttons; a move or rotate handler changes
 * one axis by Step and calls Apply, which overwrites the entry and has the camera re-read it.
 */
#include "game/runner/player/CreativeCamera.h"

#include "game/runner/player/CameraMovement.h"

#include "engine/core/CloneMap.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"

namespace StudioZorvik {

void CreativeCamera::Awake() {
    _cameraMovement = CameraMovement::instance();
    // Seeding from the existing entry makes the first click a nudge from the current view and not
    // a jump.
    if (CameraMovement* cam = _cameraMovement.Get(); cam && !cam->offsetModes.empty()) {
        positon = cam->offsetModes.front().offset;
        rotation = cam->offsetModes.front().rotation;
    }
    Bind(moveUpButton.Get(), &CreativeCamera::MoveUp);
    Bind(moveDownButton.Get(), &CreativeCamera::MoveDown);
    Bind(moveRightButton.Get(), &CreativeCamera::MoveRight);
    Bind(moveLeftButton.Get(), &CreativeCamera::MoveLeft);
    Bind(moveForwardButton.Get(), &CreativeCamera::MoveForward);
    Bind(moveBackwardButton.Get(), &CreativeCamera::MoveBackward);
    Bind(rotateUpButton.Get(), &CreativeCamera::RotateUp);
    Bind(rotateDownButton.Get(), &CreativeCamera::RotateDown);
    Bind(rotateRightButton.Get(), &CreativeCamera::RotateRight);
    Bind(rotateLeftButton.Get(), &CreativeCamera::RotateLeft);
    Bind(onOffButton.Get(), &CreativeCamera::OnOff);
}

// A button that is not set is skipped. The listener holds a Ref and checks it on each click, so a
// click after this component is gone does nothing.
void CreativeCamera::Bind(engine::Button* button, void (CreativeCamera::*handler)()) {
    if (button == nullptr) return;
    engine::Ref<CreativeCamera> self = this;
    button->OnClick().AddListener([self, handler] {
        if (CreativeCamera* c = self.Get()) (c->*handler)();
    });
}

void CreativeCamera::RemapReferences(const engine::CloneMap& map) {
    map.Remap(_debugPanelGO);
    map.Remap(_cameraMovement);
    map.Remap(slider);
    // A new button field has to be added to this list as well, or a cloned panel's reference would
    // not be remapped.
    for (auto* b : {&moveUpButton, &moveDownButton, &moveRightButton, &moveLeftButton, &moveForwardButton,
                    &moveBackwardButton, &rotateUpButton, &rotateDownButton, &rotateRightButton,
                    &rotateLeftButton, &onOffButton})
        map.Remap(*b);
}

// Without a slider the step is 0, so a click re-applies the same view.
float CreativeCamera::Step() const {
    return slider ? slider->Value() : 0.0f;
}

void CreativeCamera::Apply() {
    // Looks the camera up again when the one from Awake is missing or was absent then.
    if (!_cameraMovement) _cameraMovement = CameraMovement::instance();
    CameraMovement* cam = _cameraMovement.Get();
    if (cam == nullptr) {
        engine::Log::Warning("CreativeCamera: no run camera to apply the edited view to");
        return;
    }
    if (cam->offsetModes.empty()) {
        engine::Log::Warning("CreativeCamera: the run camera has no mode entry to edit");
        return;
    }
    // The whole entry is replaced, so a change made to it elsewhere since Awake is lost. It must
    // be written before CreativeInit, which applies what the entry holds.
    cam->offsetModes.front() = CameraMode{positon, rotation};
    cam->CreativeInit();
}

// The edit is kept even if Apply finds no camera, and goes out with the next successful one. With
// the slider at 0.5, a y of 6 becomes 6.5.
void CreativeCamera::MoveUp() {
    positon.y += Step();
    Apply();
}

void CreativeCamera::MoveDown() {
    positon.y -= Step();
    Apply();
}

void CreativeCamera::MoveRight() {
    positon.x += Step();
    Apply();
}

void CreativeCamera::MoveLeft() {
    positon.x -= Step();
    Apply();
}

void CreativeCamera::MoveForward() {
    positon.z += Step();
    Apply();
}

void CreativeCamera::MoveBackward() {
    positon.z -= Step();
    Apply();
}

// Pitch runs opposite to the name's direction: a smaller x angle tilts the view up, hence the
// minus.
void CreativeCamera::RotateUp() {
    rotation.x -= Step();
    Apply();
}

void CreativeCamera::RotateDown() {
    rotation.x += Step();
    Apply();
}

void CreativeCamera::RotateRight() {
    rotation.y += Step();
    Apply();
}

void CreativeCamera::RotateLeft() {
    rotation.y -= Step();
    Apply();
}

void CreativeCamera::OnOff() {
    engine::SceneObject* panel = GetSceneObject();
    // Each object flips its own flag, so the two change together but stay opposite if they began
    // opposite.
    panel->SetActive(!panel->ActiveSelf());
    if (engine::SceneObject* debug = _debugPanelGO.Get()) debug->SetActive(!debug->ActiveSelf());
}

} // namespace StudioZorvik
