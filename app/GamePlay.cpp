/*
 * Drives the game through its engine for two uses: a scripted play rendered to a PNG, and a window
 * played in real time. Both boot a GameBoot, add the follower that keeps the master volume on the
 * settings, then hand the boot's engine to the render or window loop. The script is a state
 * machine fed one frame number at a time, which looks up buttons in the live scene and answers
 * with touches. Its phase, remembered touch points and start frame carry over between calls, so
 * one object must serve the whole play.
 */
#include "GamePlay.h"

#include "game/core/GameManager.h"
#include "game/core/SoundSettings.h"
#include "game/leaderboard/LeaderboardMenuView.h"
#include "game/meta/EventPanel.h"
#include "game/scene/StoryHeadlessWalk.h"
#include "game/shop/ShopHeadlessVisit.h"
#include "game/ui/GameEndPanelController.h"
#include "game/ui/GameFailPanel.h"
#include "game/ui/GameWinPanel.h"
#include "game/ui/UIManager.h"
#include "game/ui/ZorvikButton.h"

#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/RectTransform.h"

#include <array>

#include <cmath>
#include <functional>
#include <numbers>
#include <optional>

namespace StudioZorvik {

namespace {

// With no game manager the answer is MainPanel, which the Held phase takes as the end of a run.
GameStatus Status() {
    GameManager* gm = GameManager::instance();
    return gm ? gm->ActiveStatus() : GameStatus::MainPanel;
}

// Applies the sound settings' master volume whenever it changes. Only a change is applied, so a volume
// set on purpose elsewhere stands until the player next touches the settings.
class SoundSettingsFollower : public engine::EngineSystem {
public:
    void OnAdded() override { Apply(); }
    // After the frame's updates (button clicks included) and before the frame's sound is mixed.
    void OnUpdate(float) override {
        if (SoundSettings::MasterVolume() != applied_) Apply();
    }

private:
    void Apply() {
        SoundSettings::ApplyMasterVolume();
        // Remembering the value just applied keeps OnUpdate quiet until the settings give a
        // different one.
        applied_ = SoundSettings::MasterVolume();
    }
    float applied_ = -1;
};

/// The centre of the level-end screen's way on (Get after a win, Retry after a fail) on screen, when
/// it shows and takes a tap.
std::optional<engine::Vector2> LevelEndButton() {
    UIManager* ui = UIManager::Instance();
    GameManager* gm = GameManager::instance();
    GameEndPanelController* end = ui ? ui->_gameEndPanelController : nullptr;
    if (end == nullptr || gm == nullptr) return std::nullopt;
    ZorvikButton* button = nullptr;
    // A bonus level has a win panel of its own, while the fail panel is the same for both kinds of
    // level.
    GameWinPanel* win = gm->IsBonusLevel ? end->BonusWinPanel() : end->WinPanel();
    if (win && win->IsShown()) button = win->_getButton;
    GameFailPanel* fail = end->FailPanel();
    if (button == nullptr && fail && fail->IsShown()) button = fail->_retryButton;
    if (button == nullptr || !button->GetSceneObject()->ActiveInHierarchy() || !button->IsInteractable())
        return std::nullopt;
    auto* rect = dynamic_cast<engine::RectTransform*>(button->GetTransform());
    std::array<engine::Vector2, 4> corners;
    if (rect == nullptr || !rect->GetScreenCorners(corners)) return std::nullopt;
    // Corners 0 and 2 are taken as opposite ones, so their mean is the centre: (100, 200) and
    // (300, 260) give (200, 230).
    return (corners[0] + corners[2]) * 0.5f;
}

/// The centre on screen of a menu view's button, while the view is shown.
template <class View> std::optional<engine::Vector2> MenuViewButton() {
    // The view is looked up afresh on each call, so no pointer is kept from one frame to the next.
    auto* view = engine::Object::FindObjectOfType<View>();
    if (view == nullptr || view->_button == nullptr || !view->GetSceneObject()->ActiveInHierarchy())
        return std::nullopt;
    auto* rect = dynamic_cast<engine::RectTransform*>(view->_button->GetTransform());
    std::array<engine::Vector2, 4> corners;
    if (rect == nullptr || !rect->GetScreenCorners(corners)) return std::nullopt;
    return (corners[0] + corners[2]) * 0.5f;
}

/// The centre of the menu's leaderboard button on screen, while it is shown.
std::optional<engine::Vector2> LeaderboardButton() {
    return MenuViewButton<LeaderboardMenuView>();
}

/// The centre of the menu's seasonal event button on screen, while it is shown.
std::optional<engine::Vector2> EventButton() {
    return MenuViewButton<HalloweenMenuView>();
}

} // namespace

void FollowSoundSettings(engine::Engine& engine) {
    if (!engine.GetSystem<SoundSettingsFollower>())
        engine.AddSystem(std::make_unique<SoundSettingsFollower>());
}

// Outside the story walk, a call sends at most one touch event and returns, so a press and its
// release fall on different frames.
void ScriptedPlay::operator()(int frame, engine::InputSystem& input) {
    const float w = static_cast<float>(input.ScreenWidth());
    const float h = static_cast<float>(input.ScreenHeight());
    const engine::Vector2 center{w * 0.5f, h * 0.5f};
    // A story walk replaces the phases below entirely. The finger is made once and kept, and
    // startFrame_ stays -1.
    if (storyPoints_ > 0) {
        if (!storyFinger_) storyFinger_ = IdleStory::StoryFinger(storyPoints_);
        storyFinger_(frame, input);
        return;
    }
    switch (phase_) {
    case Phase::WaitMenu:
        if (!boot_.AtMainPanel() || !boot_.LoadingScreenGone()) {
            menuSince_ = -1;
            return;
        }
        // The wait has to be unbroken: a menu ready from frame 100 on is tapped at frame 142, and
        // losing it in between starts the count again.
        if (menuSince_ < 0) menuSince_ = frame;
        if (frame - menuSince_ < MenuWaitFrames) return;
        if (tapLeaderboard_ || tapEvent_) {
            // The event button wins when both taps are asked for. While the button is not on
            // screen the phase stays, so each later frame tries again.
            if (std::optional<engine::Vector2> at = tapEvent_ ? EventButton() : LeaderboardButton()) {
                input.TouchDown(0, *at);
                endButton_ = *at;
                phase_ = Phase::Resting;
            }
            return;
        }
        if (openShop_) {
            if (std::optional<engine::Vector2> button = ShopMenuButtonOnScreen()) {
                shopButton_ = *button;
                input.TouchDown(0, shopButton_);
                phase_ = Phase::TappingShop;
            }
            return;
        }
        input.TouchDown(0, center);
        phase_ = Phase::Tapping;
        return;
    case Phase::Resting:
        // A negative x marks the finger as already lifted, so the release is sent once and later
        // frames do nothing.
        if (endButton_.x >= 0) input.TouchUp(0, endButton_);
        endButton_ = {-1, -1};
        return;
    case Phase::Tapping:
        input.TouchUp(0, center);
        if (Status() == GameStatus::InGame) {
            // Set again for each level, so every run starts its own sweep from the middle.
            startFrame_ = frame;
            phase_ = Phase::Held;
        } else {
            // The tap did not take (a screen still in the way): try again once the menu is back.
            menuSince_ = -1;
            phase_ = Phase::WaitMenu;
        }
        return;
    case Phase::Held: {
        const GameStatus status = Status();
        if (status == GameStatus::GameEndPanel || status == GameStatus::MainPanel) {
            input.TouchUp(0, {fingerX_, h * 0.35f});
            phase_ = Phase::Released;
            return;
        }
        const float t = static_cast<float>(frame - startFrame_ - 1) / SweepFrames;
        // The sweep starts at the centre, as t is 0 on the first held frame. On a screen 720 wide
        // it swings 216 to either side, from 144 to 576.
        fingerX_ = w * (0.5f + 0.3f * std::sin(2.0f * std::numbers::pi_v<float> * t));
        if (frame == startFrame_ + 1)
            input.TouchDown(0, {fingerX_, h * 0.35f});
        else
            input.TouchMove(0, {fingerX_, h * 0.35f});
        return;
    }
    case Phase::Released:
        if (std::optional<engine::Vector2> button = LevelEndButton()) {
            endButton_ = *button;
            input.TouchDown(0, endButton_);
            phase_ = Phase::TappingEnd;
        }
        return;
    case Phase::TappingShop:
        input.TouchUp(0, shopButton_);
        phase_ = Phase::InShop;
        return;
    case Phase::InShop:
        return;
    case Phase::TappingEnd:
        // Released at the remembered point, even if the button has moved or gone since the press.
        input.TouchUp(0, endButton_);
        ++levelsDone_;
        // An old value would make the wait look long over, and the next menu would be tapped at
        // once.
        menuSince_ = -1;
        phase_ = Phase::WaitMenu;
        return;
    }
}

ScreenshotResult PlayToPng(const BootOptions& options, int frames, const std::string& file,
                           const engine::gl::WindowOptions& window, const AfterScreenshot& after,
                           bool tapLeaderboard, bool openShop, int storyPoints, bool tapEvent) {
    ScreenshotResult result;
    GameBoot boot(options);
    if (!boot.Start()) {
        result.error = boot.Report().error;
        return result;
    }
    FollowSoundSettings(boot.Engine());
    ScriptedPlay play(boot);
    play.TapLeaderboardButton(tapLeaderboard);
    play.TapEventButton(tapEvent);
    play.OpenShop(openShop);
    play.WalkStory(storyPoints);
    // Passed by reference so that the phases advance in this `play`; with a copy, StartFrame()
    // below would still be -1.
    if (!engine::gl::RenderToPng(boot.Engine(), frames, file, std::ref(play), window)) {
        result.error = "could not render to " + file;
        return result;
    }
    result.ok = true;
    result.started = play.StartFrame() >= 0;
    result.status = Status();
    // Has to run before the return, which destroys the local boot and the game with it.
    if (after) after(boot);
    return result;
}

WindowPlay PlayInWindow(const BootOptions& options, const engine::gl::WindowOptions& window) {
    GameBoot boot(options);
    if (!boot.Start()) {
        engine::Log::Errorf("hairrunner: the game did not start: {}", boot.Report().error);
        return WindowPlay::GameFailed;
    }
    FollowSoundSettings(boot.Engine());
    // Any status but 0 from the loop counts as NoWindow. The boot ends with this function, so a
    // caller that falls back to headless play boots again.
    return engine::gl::RunWindow(boot.Engine(), window) == 0 ? WindowPlay::Played : WindowPlay::NoWindow;
}

} // namespace StudioZorvik
