// The creative camera panel: its buttons nudge the run camera's first mode entry by the slider's step
// and the camera takes the edited entry at once; the toggle shows and hides the panel with the debug
// panel.

#include "game/runner/player/CreativeCamera.h"
#include "game/core/GameManager.h"
#include "game/core/RemoteStore.h"
#include "game/runner/player/CameraMovement.h"
#include "game/scene/flow/GameFlow.h"

#include "engine/core/Core.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace {

using namespace StudioZorvik;
using engine::Vector3;

// The two entries differ in offset and rotation, so a check can tell which of them the camera has
// taken.
const CameraMode kEntry0{Vector3(0, 10, -15), Vector3(30, 10, 0)};
const CameraMode kEntry1{Vector3(0, 12, -18), Vector3(35, 0, 0)};

// Holds an engine with a game manager and builds a camera and a panel on request. Tests choose the
// order of the two, because the panel copies its starting values from a camera that exists when it
// is created.
class CreativeCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderr(false);
        // The lambda holds its own share of the map, so a test can still add values after this
        // point and the source stays valid however long it is kept.
        auto remote = remote_;
        RemoteStore::SetSource([remote](std::string_view key) -> std::optional<std::string> {
            auto it = remote->find(std::string(key));
            if (it == remote->end()) return std::nullopt;
            return it->second;
        });
        // The engine comes after the remote source, so components created in it read the test's
        // values from the start.
        eng_ = std::make_unique<engine::Engine>();
        StudioZorvik::GameFlow::Install(); // the game manager's level moves
        engine::SceneObject::Create("GameManager")->AddComponent<GameManager>();
    }

    // The remote source is static and has to be cleared here, or the next test would read this
    // one's values.
    void TearDown() override {
        RemoteStore::SetSource({});
        eng_.reset();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            eng_->Step(0.02f);
    }

    // The modes are set before Initialise, which picks the entry to use from them; an empty list
    // is allowed and leaves the camera without an entry.
    CameraMovement* MakeCamera(std::vector<CameraMode> modes = {kEntry0, kEntry1}) {
        auto* cam = engine::SceneObject::Create("MainCamera")->AddComponent<CameraMovement>();
        cam->offsetModes = std::move(modes);
        cam->Initialise();
        return cam;
    }

    // Needs panel_ to be set, so it can only be called once MakePanel has created the panel
    // object.
    engine::Button* NewButton(const char* name) {
        engine::SceneObject* o = engine::SceneObject::Create(name);
        o->GetTransform()->SetParent(panel_->GetTransform(), false);
        return o->AddComponent<engine::Button>();
    }

    /// The panel with every button and a slider at `step`; built hidden, then shown (its creation).
    CreativeCamera* MakePanel(float step) {
        panel_ = engine::SceneObject::Create("CreativeCameraPanel");
        // The panel stays inactive while its slider and buttons are assigned, because it takes
        // them up when it is first activated.
        panel_->SetActive(false);
        auto* creative = panel_->AddComponent<CreativeCamera>();
        slider_ = engine::SceneObject::Create("Step")->AddComponent<engine::Slider>();
        // The range is widened before the value is set; one test later moves the slider up to 2.
        slider_->SetMaxValue(5);
        slider_->SetValue(step);
        creative->slider = slider_;
        creative->moveUpButton = NewButton("Up");
        creative->moveDownButton = NewButton("Down");
        creative->moveRightButton = NewButton("Right");
        creative->moveLeftButton = NewButton("Left");
        creative->moveForwardButton = NewButton("Forward");
        creative->moveBackwardButton = NewButton("Backward");
        creative->rotateUpButton = NewButton("RotateUp");
        creative->rotateDownButton = NewButton("RotateDown");
        creative->rotateRightButton = NewButton("RotateRight");
        creative->rotateLeftButton = NewButton("RotateLeft");
        // The toggle sits outside the panel, so that it can show the panel again.
        creative->onOffButton = engine::SceneObject::Create("Toggle")->AddComponent<engine::Button>();
        debugPanel_ = engine::SceneObject::Create("DebugPanel");
        // The debug panel starts hidden while the creative panel is shown, so one press of the
        // toggle swaps the two.
        debugPanel_->SetActive(false);
        creative->_debugPanelGO = debugPanel_;
        panel_->SetActive(true);
        return creative;
    }

    // Compares component by component with a small tolerance, since repeated steps and the
    // conversion of a rotation to angles and back leave rounding errors.
    static void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what) {
        EXPECT_NEAR(actual.x, expected.x, 1e-4) << what;
        EXPECT_NEAR(actual.y, expected.y, 1e-4) << what;
        EXPECT_NEAR(actual.z, expected.z, 1e-4) << what;
    }

    std::shared_ptr<std::map<std::string, std::string>> remote_ =
        std::make_shared<std::map<std::string, std::string>>();
    std::unique_ptr<engine::Engine> eng_;
    engine::SceneObject* panel_ = nullptr;
    engine::SceneObject* debugPanel_ = nullptr;
    engine::Slider* slider_ = nullptr;
};

// The presses share one camera and one panel, so the edits add up from row to row. Each expected
// value is therefore built from the panel's state just before the press and not from the original
// entry.
TEST_F(CreativeCameraTest, EachButtonNudgesItsComponentAndTheCameraTakesTheEntryAtOnce) {
    struct Case {
        // A pointer to member lets a table row name its button before any panel exists; it is
        // applied to the panel inside the loop.
        engine::Ref<engine::Button> CreativeCamera::*button;
        Vector3 offsetChange;
        Vector3 rotationChange;
        const char* name;
    };
    const Case cases[] = {
        {&CreativeCamera::moveUpButton, {0, 0.5f, 0}, {}, "MoveUp"},
        {&CreativeCamera::moveDownButton, {0, -0.5f, 0}, {}, "MoveDown"},
        {&CreativeCamera::moveRightButton, {0.5f, 0, 0}, {}, "MoveRight"},
        {&CreativeCamera::moveLeftButton, {-0.5f, 0, 0}, {}, "MoveLeft"},
        {&CreativeCamera::moveForwardButton, {0, 0, 0.5f}, {}, "MoveForward"},
        {&CreativeCamera::moveBackwardButton, {0, 0, -0.5f}, {}, "MoveBackward"},
        {&CreativeCamera::rotateUpButton, {}, {-0.5f, 0, 0}, "RotateUp"},
        {&CreativeCamera::rotateDownButton, {}, {0.5f, 0, 0}, "RotateDown"},
        {&CreativeCamera::rotateRightButton, {}, {0, 0.5f, 0}, "RotateRight"},
        {&CreativeCamera::rotateLeftButton, {}, {0, -0.5f, 0}, "RotateLeft"},
    };
    // The camera has to exist before the panel, which copies entry 0 from it at creation.
    CameraMovement* cam = MakeCamera();
    CreativeCamera* creative = MakePanel(0.5f);
    ExpectNear(creative->positon, kEntry0.offset, "taken from the first entry at creation");
    ExpectNear(creative->rotation, kEntry0.rotation, "taken from the first entry at creation");

    for (const Case& c : cases) {
        const Vector3 offset = creative->positon + c.offsetChange;
        const Vector3 rotation = creative->rotation + c.rotationChange;
        (creative->*c.button)->Press();
        ExpectNear(creative->positon, offset, c.name);
        ExpectNear(creative->rotation, rotation, c.name);
        // The press must reach the stored entry, the camera's working offsets and its transform.
        // No frame is stepped in between, so a change that waited for the next update would fail
        // here.
        ExpectNear(cam->offsetModes[0].offset, offset, c.name);
        ExpectNear(cam->offsetModes[0].rotation, rotation, c.name);
        ExpectNear(cam->currentOffset, offset, c.name);
        ExpectNear(cam->initialOffset, offset, c.name);
        ExpectNear(cam->TargetOffset(), offset, c.name);
        ExpectNear(cam->CurrentCameraRot(), rotation, c.name);
        ExpectNear(cam->GetTransform()->EulerAngles(), rotation, c.name);
        ExpectNear(cam->offsetModes[1].offset, kEntry1.offset, "the other entries stay");
    }
}

TEST_F(CreativeCameraTest, StepsAddUpAndOppositeButtonsCancel) {
    CameraMovement* cam = MakeCamera();
    CreativeCamera* creative = MakePanel(0.5f);
    for (int i = 0; i < 3; ++i)
        creative->MoveUp();
    // Three presses of 0.5 raise the offset from 10 to 11.5.
    EXPECT_NEAR(cam->offsetModes[0].offset.y, kEntry0.offset.y + 1.5f, 1e-4);
    creative->RotateUp();
    creative->RotateDown();
    ExpectNear(cam->offsetModes[0].rotation, kEntry0.rotation, "back where it was");

    // The step is read from the slider at each press and not kept from creation: z goes from -15
    // to -17 here, not to -15.5.
    slider_->SetValue(2);
    creative->MoveBackward();
    EXPECT_NEAR(cam->currentOffset.z, kEntry0.offset.z - 2, 1e-4) << "the slider's value at the press";
}

// The remote value counts from 1, so "2" selects the entry at index 1. The panel nevertheless
// edits and applies index 0, which takes over the view without changing the selected mode.
TEST_F(CreativeCameraTest, TheEditedFirstEntryAppliesEvenWhenTheRunUsesTheSecond) {
    (*remote_)["CameraMode"] = "2";
    CameraMovement* cam = MakeCamera();
    ExpectNear(cam->currentOffset, kEntry1.offset, "the run selects entry 1");
    CreativeCamera* creative = MakePanel(1);
    creative->MoveUp();
    // Entry 0 has height 10 and the step is 1, so the camera moves to 11 and not to 13, which an
    // edit of entry 1 would give.
    ExpectNear(cam->currentOffset, kEntry0.offset + Vector3(0, 1, 0), "each press applies entry 0");
    EXPECT_EQ(cam->GetCameraMode(), CameraOffsetMode::CAMERA_OFFSET_2);

    // Initialise chooses by the remote mode again, so entry 1 returns to the view while the edited
    // entry 0 stays in the list.
    cam->Initialise();
    ExpectNear(cam->currentOffset, kEntry1.offset, "replaced by entry 1 at the next initialisation");
    ExpectNear(cam->offsetModes[0].offset, kEntry0.offset + Vector3(0, 1, 0), "the edit is kept");
}

TEST_F(CreativeCameraTest, TheToggleFlipsThePanelAndTheDebugPanel) {
    MakeCamera();
    CreativeCamera* creative = MakePanel(0.5f);
    creative->onOffButton->Press();
    EXPECT_FALSE(panel_->ActiveSelf());
    EXPECT_TRUE(debugPanel_->ActiveSelf());
    // The second press comes while the panel is inactive, so the toggle has to keep its handler
    // when the panel is hidden.
    creative->onOffButton->Press();
    EXPECT_TRUE(panel_->ActiveSelf());
    EXPECT_FALSE(debugPanel_->ActiveSelf());

    creative->_debugPanelGO = nullptr;
    creative->OnOff();
    EXPECT_FALSE(panel_->ActiveSelf()) << "works without a debug panel";
}

TEST_F(CreativeCameraTest, WithoutARunCameraOrItsEntriesThePressOnlyEditsThePanel) {
    engine::LogCapture log;
    // With no camera to copy from, the panel starts at zero, which is why one press gives 0.5.
    CreativeCamera* creative = MakePanel(0.5f);
    creative->MoveUp();
    EXPECT_NEAR(creative->positon.y, 0.5f, 1e-4);
    EXPECT_TRUE(log.Contains(engine::LogChannel::Warning, "no run camera"));

    // This camera exists but has no entries; the press still raises the panel's height to 1 and
    // must not add an entry to write it to.
    CameraMovement* cam = MakeCamera({});
    creative->MoveUp();
    EXPECT_TRUE(cam->offsetModes.empty()) << "no entry is made up";
    EXPECT_TRUE(log.Contains(engine::LogChannel::Warning, "no mode entry"));

    cam->offsetModes = {kEntry0};
    creative->MoveUp();
    // The third press brings the panel to 1.5 and overwrites the entry with it. Starting from the
    // entry's own height would have given 10.5.
    EXPECT_NEAR(cam->offsetModes[0].offset.y, 1.5f, 1e-4) << "the camera found later takes the panel's edit";
}

} // namespace
