#pragma once
// CreativeCamera: an on-screen panel for filming runs in the creative look. Its buttons nudge the run
// camera's first mode entry (offset and rotation) by the slider's value, and the run camera applies the
// edited entry at once. A toggle button shows and hides the panel together with a debug panel.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class SceneObject;
class Slider;
} // namespace engine

namespace StudioZorvik {

class CameraMovement;

class CreativeCamera : public engine::Component {
public:
    /// A debug panel toggled together with this panel.
    engine::Ref<engine::SceneObject> _debugPanelGO;
    /// The run camera, taken at creation.
    engine::Ref<CameraMovement> _cameraMovement;
    /// The edited offset.
    engine::Vector3 positon;
    /// The edited rotation (Euler angles).
    engine::Vector3 rotation;
    /// Its value is the step of every button.
    engine::Ref<engine::Slider> slider;

    // The panel's buttons; each one that is set calls its handler when clicked.
    engine::Ref<engine::Button> moveUpButton;
    engine::Ref<engine::Button> moveDownButton;
    engine::Ref<engine::Button> moveRightButton;
    engine::Ref<engine::Button> moveLeftButton;
    engine::Ref<engine::Button> moveForwardButton;
    engine::Ref<engine::Button> moveBackwardButton;
    engine::Ref<engine::Button> rotateUpButton;
    engine::Ref<engine::Button> rotateDownButton;
    engine::Ref<engine::Button> rotateRightButton;
    engine::Ref<engine::Button> rotateLeftButton;
    engine::Ref<engine::Button> onOffButton;

    void MoveUp();
    void MoveDown();
    void MoveRight();
    void MoveLeft();
    void MoveForward();
    void MoveBackward();
    void RotateUp();
    void RotateDown();
    void RotateRight();
    void RotateLeft();
    /// Flips the shown state of this panel's object and of the debug panel.
    void OnOff();

    void Awake() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    float Step() const;
    /// Writes the edited entry into the run camera's first mode and applies it.
    void Apply();
    void Bind(engine::Button* button, void (CreativeCamera::*handler)());
};

} // namespace StudioZorvik
