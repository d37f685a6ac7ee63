/*
 * Plays the story area with touch input only, in two ways. StoryWalk boots a game of its own and
 * hands it to a Walker, which steps the frames itself, blocks until the walk ends and writes what
 * it did into the report. StoryFinger is called from outside instead, so it keeps its place in
 * members between calls. Both ask IdleAreaPrefManager for the next point, attend to a shown dialog
 * before walking, and otherwise push the joystick where StoryPath::Direction says. A point counts
 * as reached when the saved next id changes, not when the character arrives.
 */
#include "game/scene/StoryHeadlessWalk.h"

#include "game/core/GameManager.h"
#include "game/runner/player/IStoryCharacter.h"
#include "game/story/DialogPanel.h"
#include "game/story/DialogPanelController.h"
#include "game/story/IdleAreaBuilding.h"
#include "game/story/IdleAreaController.h"
#include "game/story/IdleAreaInteractable.h"
#include "game/story/IdleAreaPanelController.h"
#include "game/story/IdleAreaPrefManager.h"
#include "game/story/StoryProgress.h"
#include "game/ui/ZorvikButton.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputDriver.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Joystick.h"
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <memory>

namespace StudioZorvik::IdleStory {

using DialogSystem::DialogPanel;
using DialogSystem::DialogPanelController;

namespace {

bool Visible(engine::Component* c) {
    return c != nullptr && c->GetSceneObject()->ActiveInHierarchy();
}

// False when the button is null, hidden, not interactable or without a RectTransform, so callers
// can try buttons in order of preference and fall through to the next.
bool TapButton(engine::InputDriver& finger, ZorvikButton* button) {
    if (!Visible(button) || !button->IsInteractable()) return false;
    auto* rect = dynamic_cast<engine::RectTransform*>(button->GetTransform());
    return rect != nullptr && finger.TapOn(rect);
}

/// The next place to make for on the way to `target`: a building is left and entered through its door
/// (the inside spawn point behind it and the entrance in front of it).
engine::Vector3 Waypoint(const IdleAreaController& area, engine::Vector3 from, engine::Vector3 target) {
    constexpr float kDoorway = 0.6f; // off the door's middle line by less: straight through it
    for (IdleAreaBuilding* b : area.GetIdleAreaBuildings()) {
        const bool fromIn = b->CheckIfPositionInside(from), targetIn = b->CheckIfPositionInside(target);
        // Only a building with exactly one of the two ends inside lies in the way. The first such
        // one with a spawn point decides.
        if (fromIn == targetIn || b->_defaultSpawnPoint == nullptr) continue;
        const engine::Vector3 inside = b->GetDefaultSpawnPoint();
        const engine::Vector3 outside = b->InteractionPosition();
        const engine::Vector3 local = b->GetTransform()->InverseTransformPoint(from);
        const engine::Vector3 door = b->GetTransform()->InverseTransformPoint(inside);
        // Compared in the building's own space, so the test holds however the building is turned.
        // With the door at x 2, a walker at x 2.5 is on the line (0.5 off) and one at 2.7 is not.
        const bool onDoorLine = std::abs(local.x - door.x) < kDoorway;
        // On the way out the walker first lines up at the inside spawn point and only then heads
        // for the entrance; a straight line from a corner would meet the wall.
        if (fromIn) return onDoorLine ? outside : inside;
        // On the way in it goes through only when lined up and on the side of the spawn point
        // where local z is larger; from elsewhere it goes to the entrance first.
        return onDoorLine && local.z > door.z ? inside : outside;
    }
    return target;
}

// Runs one walk from start to end. It keeps references to the boot, options, stream and report, so
// these must outlive it. Its finger steps the game by the boot's deltaTime, which Frames relies on
// to turn seconds into steps.
class Walker {
public:
    Walker(GameBoot& boot, const StoryWalkOptions& options, std::ostream& out, StoryWalkReport& report)
        : boot_(boot), options_(options), out_(out), report_(report),
          finger_(boot.Engine(), options.boot.deltaTime) {}

    bool Run() {
        if (!EnterArea()) return false;
        // With `points` at 0 or less the area is only entered and the walk succeeds.
        while (report_.pointsReached < options_.points) {
            if (IdleAreaPrefManager::GetIdleAreaStoryFinished()) {
                Line("story end: the story is told");
                report_.storyEnded = true;
                // When the menu offers no continuation the walk still ends as a success, even with
                // fewer points than asked for. `storyEnded` stays set if the story does go on.
                if (!LeaveAndComeBack()) return true;
                continue;
            }
            if (!ReachNextPoint()) return false;
        }
        return true;
    }

private:
    // Rounds down and adds one, so even a zero wait gives one frame. With a deltaTime of 0.25, 0.5
    // s gives 2 + 1 = 3 frames.
    int Frames(float seconds) const { return static_cast<int>(seconds / options_.boot.deltaTime) + 1; }
    void Line(const std::string& line) {
        // Each line is kept for the report and also flushed at once, so the output shows how far a
        // walk came while it is still running.
        report_.lines.push_back(line);
        out_ << line << std::endl;
    }
    // Returns false so that a caller can record the reason and give up in one statement.
    bool Fail(const std::string& why) {
        report_.error = why;
        return false;
    }
    // The search takes in hidden objects too: EnterArea finds the menu view first and then waits
    // for its button to show.
    IdleAreaMenuView* Menu() const { return engine::Object::FindObjectOfType<IdleAreaMenuView>(true); }
    IdleAreaController* Area() const { return IdleAreaController::Instance(); }
    DialogPanel* Dialog() const {
        DialogPanelController* c = DialogPanelController::Instance();
        return c ? c->Panel() : nullptr;
    }
    IdleAreaPanel* Hud() const {
        IdleAreaPanelController* c = IdleAreaPanelController::Instance();
        return c ? c->Hud() : nullptr;
    }

    // Tests before each step, so a condition that already holds costs no frame, and once more
    // after the last step, so a change made by the final frame still counts.
    bool WaitFor(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < Frames(seconds); ++i) {
            if (done()) return true;
            finger_.Step();
        }
        return done();
    }

    bool EnterArea() {
        IdleAreaMenuView* menu = Menu();
        if (menu == nullptr) return Fail("no story button in the menu");
        // The menu's input blocker goes after 0.6 s.
        finger_.Step(Frames(1.0f));
        if (!WaitFor([&] { return Visible(menu->_openPanelButton); }, 5.0f))
            return Fail("the story button is not shown (look: " + menu->Look() + ")");
        if (!TapButton(finger_, menu->_openPanelButton)) return Fail("the story button takes no tap");
        if (!WaitFor([&] { return Hud() != nullptr && Hud()->IsShown(); }, 10.0f))
            return Fail("the area's screen did not open");
        return true;
    }

    // True only when the area was entered again. Any look of the menu other than "story_continues"
    // is written as a line and ends the walk.
    bool LeaveAndComeBack() {
        IdleAreaPanel* hud = Hud();
        if (hud == nullptr || !TapButton(finger_, hud->_backButton)) return false;
        GameManager* gm = GameManager::instance();
        WaitFor([&] { return gm && gm->ActiveStatus() == GameStatus::MainPanel; }, 10.0f);
        finger_.Step(Frames(4.0f)); // the curtain and the menu's refresh
        IdleAreaMenuView* menu = Menu();
        if (menu == nullptr || menu->Look() != "story_continues") {
            Line(menu && menu->Look() == "more_stories"
                     ? "menu: more stories are coming"
                     : "menu: " + std::string(menu ? menu->Look() : "no button"));
            return false;
        }
        Line("menu: the story continues");
        return EnterArea();
    }

    // The first call puts the finger down on the stick's centre, and later calls only slide it.
    // The push is 80 pixels long: a direction of (0.6, 0.8) lands 48 right of and 64 above the
    // centre values.
    void Drag(engine::Vector2 direction) {
        engine::Joystick* stick = Area() ? Area()->_joystick.Get() : nullptr;
        engine::Vector2 centre;
        if (stick == nullptr || !engine::InputDriver::ScreenCenter(stick->Background(), centre)) return;
        const engine::Vector2 at = centre + direction * 80.0f;
        if (!held_) {
            finger_.Down(centre);
            held_ = true;
        }
        finger_.Move(at);
    }
    // May be called with no finger down; `held_` keeps each Down matched by a single Up.
    void Release() {
        if (held_) finger_.Up();
        held_ = false;
    }

    std::string Describe(IdleAreaInteractable* point) const {
        if (auto* b = dynamic_cast<IdleAreaBuilding*>(point))
            return "building " + std::to_string(b->ID()) + " " + b->BuildingName();
        const DialogSystem::DialogCharacterData* c =
            DialogPanelController::Dialogs().FindCharacter(point->ID());
        return "character " + std::to_string(point->ID()) + " " + (c ? c->Name : std::string("?"));
    }

    bool ReachNextPoint() {
        IdleAreaController* area = Area();
        if (area == nullptr || area->StoryCharacter == nullptr) return Fail("the area is not running");
        const int id = IdleAreaPrefManager::GetNextInteractionId();
        IdleAreaInteractable* point = area->FindInteractableById(id);
        if (point == nullptr) return Fail("the story waits for a missing point " + std::to_string(id));
        engine::Transform* body = area->StoryCharacter->GetGameObject()->GetTransform();
        // The limit counts passes of the loop. A pass can run many frames, for example while a
        // rewarded ad plays in PassCutPoint.
        const int frames = Frames(options_.stuckSeconds);
        std::string notes;
        int speeches = 0;
        int dialogId = -1;
        bool talked = false;
        for (int i = 0; i < frames; ++i) {
            if (IdleAreaPrefManager::GetNextInteractionId() != id ||
                IdleAreaPrefManager::GetIdleAreaStoryFinished())
                break;
            DialogPanel* dialog = Dialog();
            if (dialog != nullptr && dialog->IsShown()) {
                // The joystick is let go first, because the same finger has to tap the dialog's
                // buttons.
                Release();
                // The id is taken only on the first pass that sees the dialog, so the line names
                // the dialog the point opened with.
                if (!talked && dialog->Dialog() != nullptr) dialogId = dialog->Dialog()->Id;
                talked = true;
                // A cut point is dealt with before reading, and either of its buttons on screen is
                // enough to recognise one.
                if (dialog->ShowsCutPoint() || Visible(dialog->_cutPointSkipButton) ||
                    Visible(dialog->_spendHairScoreButton)) {
                    if (!PassCutPoint(dialog, notes)) return false;
                    continue;
                }
                if (Read(dialog)) ++speeches;
                continue;
            }
            engine::Vector3 to = point->InteractionPosition() - body->Position();
            to.y = 0;
            // Height is ignored: an offset of (0.6, 5, 0.6) is about 0.85 on the ground, so the
            // walker stands. Close by, or while the point fills, only time has to pass.
            if (to.Magnitude() < 1.0f || point->IsFilling()) {
                Release();
                finger_.Step();
                continue;
            }
            Drag(path_.Direction(*area, body->Position(), point->InteractionPosition()));
        }
        Release();
        finger_.Step(Frames(0.5f));
        // The loop also ends by running out of passes, so the id is checked again, after half a
        // second for the last changes to land.
        if (IdleAreaPrefManager::GetNextInteractionId() == id &&
            !IdleAreaPrefManager::GetIdleAreaStoryFinished())
            return Fail("stuck at " + Describe(point));
        ++report_.pointsReached;
        std::string line = "story point " + std::to_string(report_.pointsReached) + ": " + Describe(point);
        if (dialogId >= 0 && point->Type() == InteractableType::Character)
            line += ", dialog " + std::to_string(dialogId) + " (" + std::to_string(speeches) + " steps)";
        line += notes;
        Line(line);
        return true;
    }

    /// One step of a dialog; true when the walk moved the dialog on.
    bool Read(DialogPanel* dialog) {
        // Completing a speech that is still being shown is not a step, hence false; only a tap on
        // next or on a choice adds to the count.
        if (TapButton(finger_, dialog->_completeSpeechButton)) return false;
        if (TapButton(finger_, dialog->_nextSpeechButton)) return true;
        DialogSystem::DialogSpeechView* view = dialog->ActiveSpeechView();
        if (view != nullptr && view->_choicesParent != nullptr && view->_choicesParent->ActiveInHierarchy()) {
            std::vector<DialogSystem::DialogChoiceView*> shown;
            // Only choices that can be tapped are gathered, and one is picked at random, so walks
            // may take different branches.
            for (auto* c : view->_choiceViews)
                if (Visible(c) && c->_choiceButton && c->_choiceButton->IsInteractable()) shown.push_back(c);
            if (!shown.empty()) {
                auto* pick =
                    shown[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(shown.size())))];
                if (TapButton(finger_, pick->_choiceButton)) {
                    finger_.Step(Frames(1.1f));
                    return true;
                }
            }
        }
        // Nothing could be tapped, so a frame must pass here; otherwise the caller's loop would
        // use up its passes while the game stands still.
        finger_.Step();
        return false;
    }

    bool PassCutPoint(DialogPanel* dialog, std::string& notes) {
        // Score and mode are read before the tap, so the note tells what the cut point asked for
        // even if passing it changes them. Paying is tried first, and the ad only when the pay
        // button takes no tap.
        const int score = dialog->cutPointHairScore;
        const bool hair = StoryProgress::HairScoreMode();
        if (TapButton(finger_, dialog->_spendHairScoreButton)) {
            notes += ", cut point " + std::to_string(score) + " hair score paid";
            finger_.Step(Frames(0.5f));
            return true;
        }
        if (TapButton(finger_, dialog->_cutPointSkipButton)) {
            // The rewarded ad plays, then the story goes on.
            WaitFor([&] { return !dialog->ShowsCutPoint(); }, 60.0f);
            if (dialog->ShowsCutPoint()) return Fail("the rewarded skip did not pass the cut point");
            notes += hair ? ", cut point " + std::to_string(score) + " hair score passed by a rewarded ad"
                          : ", cut point passed by a rewarded ad";
            finger_.Step(Frames(0.5f));
            return true;
        }
        return Fail("the cut point offers no way on");
    }

    GameBoot& boot_;
    const StoryWalkOptions& options_;
    std::ostream& out_;
    StoryWalkReport& report_;
    engine::InputDriver finger_;
    StoryPath path_;
    bool held_ = false;
};

} // namespace

// Gives the stick direction for this frame, world x and z as stick x and y, or zero when standing
// on the waypoint. It counts its own calls to notice a block, so call it once per frame for one
// walker.
engine::Vector2 StoryPath::Direction(const IdleAreaController& area, engine::Vector3 from,
                                     engine::Vector3 target) {
    const engine::Vector3 wp = Waypoint(area, from, target);
    // Small shifts of the waypoint do not restart the measuring. After a real change the huge
    // `best_` makes the next distance count as progress.
    if ((wp - waypoint_).Magnitude() > 0.5f) {
        waypoint_ = wp;
        best_ = 1e9f;
        since_ = 0;
    }
    engine::Vector3 to = wp - from;
    to.y = 0;
    const float distance = to.Magnitude();
    engine::Vector2 ahead =
        distance > 1e-4f ? engine::Vector2(to.x / distance, to.z / distance) : engine::Vector2{};
    // Compared with the best distance so far, not the last frame's, so slow progress adds up while
    // jitter does not count. From a best of 5.00, 4.97 is no progress and 4.94 is.
    if (distance < best_ - 0.05f) {
        best_ = distance;
        since_ = 0;
    } else {
        ++since_;
    }
    if (detour_ == 0 && since_ > 20) { // a third of a second without getting closer: blocked
        detour_ = 40;
        // Each new detour takes the other side, so a walker blocked again tries the way round it
        // has not just taken.
        side_ = -side_;
        since_ = 0;
    }
    if (detour_ > 0) {
        --detour_;
        // `since_` has kept counting during the detour. Forgetting the best distance makes the
        // next call count as progress and clear it; otherwise the next detour would start at once.
        if (detour_ == 0) best_ = 1e9f;
        // Sideways and a little back, away from what blocks the way.
        const engine::Vector2 sideways{-ahead.y * side_, ahead.x * side_};
        // With ahead (0, 1) and `side_` 1 this is (-1, -0.3), scaled to about (-0.96, -0.29).
        return (sideways - ahead * 0.3f).Normalized();
    }
    return ahead;
}

StoryWalkReport StoryWalk(const StoryWalkOptions& options, std::ostream& out) {
    StoryWalkReport report;
    // A copy, so the walk can add its remote value without touching the caller's options.
    BootOptions boot = options.boot;
    // The story opens from the first level on for the walk.
    boot.remoteValues.emplace("idle_level_end_level", "1");

    GameBoot game(boot);
    if (!game.Start()) {
        report.error = game.Report().error;
        return report;
    }
    BootReport booted = game.Run();
    if (!booted.reachedMainPanel) {
        report.error = booted.Summary();
        return report;
    }
    IdleAreaController* area = IdleAreaController::Instance();
    // A closed area is reported with its story errors before any walking, since a Walker would
    // only say that something did not open.
    if (area == nullptr || !area->IsStoryUsable()) {
        report.error = "the story area is closed";
        if (area != nullptr)
            for (const std::string& e : area->StoryErrors())
                report.error += "; " + e;
        return report;
    }
    Walker walker(game, options, out, report);
    report.ok = walker.Run();
    return report;
}

namespace {

// False for a null, hidden or non-UI component. Unlike TapButton it does not ask whether the
// button is interactable.
bool CentreOf(engine::Component* c, engine::Vector2& at) {
    auto* rect = c ? dynamic_cast<engine::RectTransform*>(c->GetTransform()) : nullptr;
    return rect != nullptr && c->GetSceneObject()->ActiveInHierarchy() &&
           engine::InputDriver::ScreenCenter(rect, at);
}

} // namespace

void StoryFinger::Press(engine::InputSystem& input, engine::Vector2 at) {
    if (!held_)
        input.TouchDown(0, at);
    else
        input.TouchMove(0, at);
    held_ = true;
    // Remembered because the touch has to be lifted where it last was.
    at_ = at;
}

void StoryFinger::Lift(engine::InputSystem& input) {
    if (held_) input.TouchUp(0, at_);
    held_ = false;
}

// Only puts the finger down; the next call of operator() lifts it. True means a dialog is on
// screen, even if no button was found to press.
bool StoryFinger::TapNextButton(engine::InputSystem& input) {
    DialogPanelController* c = DialogPanelController::Instance();
    DialogPanel* dialog = c ? c->Panel() : nullptr;
    if (dialog == nullptr || !dialog->IsShown()) return false;
    engine::Vector2 at;
    // The first of these on screen is pressed, so among choices it is the first one shown, where
    // the Walker picks at random.
    std::vector<engine::Component*> order = {dialog->_spendHairScoreButton, dialog->_cutPointSkipButton,
                                             dialog->_nextSpeechButton};
    if (DialogSystem::DialogSpeechView* view = dialog->ActiveSpeechView())
        for (auto* choice : view->_choiceViews)
            if (choice != nullptr) order.push_back(choice->_choiceButton);
    for (engine::Component* b : order)
        if (CentreOf(b, at)) {
            input.TouchDown(0, at);
            at_ = at;
            tapping_ = true;
            return true;
        }
    return true;
}

void StoryFinger::operator()(int, engine::InputSystem& input) {
    ++since_;
    // A tap lasts from one call to the next, and its release comes before anything else, so no
    // other touch starts while it is down.
    if (tapping_) {
        input.TouchUp(0, at_);
        tapping_ = false;
        return;
    }
    IdleAreaMenuView* menu = engine::Object::FindObjectOfType<IdleAreaMenuView>(true);
    IdleAreaController* area = IdleAreaController::Instance();
    switch (phase_) {
    case Phase::WaitMenu: {
        engine::Vector2 at;
        GameManager* gm = GameManager::instance();
        if (gm == nullptr || gm->ActiveStatus() != GameStatus::MainPanel || menu == nullptr ||
            !CentreOf(menu->_openPanelButton, at)) {
            // Starting over here means the menu and its button must be there for 60 calls in a row
            // before the tap.
            since_ = 0;
            return;
        }
        if (since_ < 60) return;
        input.TouchDown(0, at);
        at_ = at;
        tapping_ = true;
        phase_ = Phase::Walking;
        since_ = 0;
        return;
    }
    case Phase::TapButton:
    case Phase::Walking: {
        if (area == nullptr || area->StoryCharacter == nullptr || !area->IsIdleAreaStarted) return;
        // Behind the curtain the joystick takes no finger.
        IdleAreaPanelController* screens = IdleAreaPanelController::Instance();
        if (screens == nullptr || screens->Hud() == nullptr || !screens->Hud()->IsShown() ||
            (screens->Curtain() != nullptr && screens->Curtain()->IsRunning()))
            return;
        const int next = IdleAreaPrefManager::GetNextInteractionId();
        // While `lastPoint_` is -100 no point has been seen yet, so the first id is not counted.
        // Ids 4, 4, 5 make one point reached.
        if (lastPoint_ != -100 && next != lastPoint_) ++reached_;
        lastPoint_ = next;
        if (reached_ >= points_ || IdleAreaPrefManager::GetIdleAreaStoryFinished()) {
            // The finger must come off the stick here, as the Done phase does nothing more.
            Lift(input);
            phase_ = Phase::Done;
            return;
        }
        DialogPanelController* c = DialogPanelController::Instance();
        if (c != nullptr && c->Panel() != nullptr && c->Panel()->IsShown()) {
            Lift(input);
            // A reader's pace: a tap every second and a half.
            if (since_ >= 90) {
                since_ = 0;
                TapNextButton(input);
            }
            return;
        }
        IdleAreaInteractable* point = area->FindInteractableById(next);
        engine::Joystick* stick = area->_joystick.Get();
        engine::Vector2 centre;
        if (point == nullptr || stick == nullptr ||
            !engine::InputDriver::ScreenCenter(stick->Background(), centre))
            return;
        engine::Vector3 to =
            point->InteractionPosition() - area->StoryCharacter->GetGameObject()->GetTransform()->Position();
        to.y = 0;
        if (to.Magnitude() < 1.0f || point->IsFilling()) {
            Lift(input);
            return;
        }
        const engine::Vector2 way =
            path_.Direction(*area, area->StoryCharacter->GetGameObject()->GetTransform()->Position(),
                            point->InteractionPosition());
        // The touch begins on the stick's centre and the push follows from the next call on, so
        // the drag starts from the middle.
        if (!held_)
            Press(input, centre);
        else
            Press(input, centre + way * 80.0f);
        return;
    }
    case Phase::Done:
        return;
    }
}

} // namespace StudioZorvik::IdleStory
