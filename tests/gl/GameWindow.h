#pragma once
// The real game booted in an offscreen window and played through the engine's input, the way a
// player's finger would: steps of 1/60 s, presses and holds in window pixels, objects of the canvas
// found by their path, their rectangles read on the screen.

#include "GlTestSupport.h"

#include "game/core/GameManager.h"
#include "game/scene/Boot.h"
#include "game/ui/PopupPanelController.h"
#include "game/ui/UIManager.h"

#include "support/TempFolder.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/sdk/SdkSettings.h"
#include "engine/ui/RectTransform.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace gametest {

using namespace StudioZorvik;

/// A rectangle on the window in pixels, rows from the bottom (the engine's screen space).
struct ScreenBox {
    float left = 0, bottom = 0, right = 0, top = 0;
    float Width() const { return right - left; }
    float Height() const { return top - bottom; }
    engine::Vector2 Center() const { return {(left + right) / 2, (bottom + top) / 2}; }
    bool Contains(engine::Vector2 p) const {
        return p.x >= left && p.x <= right && p.y >= bottom && p.y <= top;
    }
};

inline std::optional<ScreenBox> BoxOf(engine::Transform* t) {
    auto* rect = dynamic_cast<engine::RectTransform*>(t);
    std::array<engine::Vector2, 4> c;
    if (rect == nullptr || !rect->GetScreenCorners(c)) return std::nullopt;
    ScreenBox b{std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x),
                std::max(c[0].y, c[2].y)};
    return b;
}

class GameWindow {
public:
    /// Boots with its own data folder (and remote values) and opens a hidden offscreen window.
    /// `sdkSettings`: the user's own SDK settings file (hosts and the like), written before the boot.
    explicit GameWindow(int width = 360, int height = 640, std::map<std::string, std::string> remote = {},
                        const std::string& sdkSettings = "") {
        engine::Log::SetStderr(false);
        if (!sdkSettings.empty()) {
            std::filesystem::create_directories(data_.Path() + "/user");
            std::ofstream(data_.Path() + "/user/" + engine::SdkSettings::kUserFileName) << sdkSettings;
        }
        BootOptions options;
        options.dataDir = data_.Path() + "/user";
        options.seed = 7;
        options.remoteValues = std::move(remote);
        boot_ = std::make_unique<GameBoot>(options);
        if (!boot_->Start()) return;
        window_ = engine::gl::testing::OpenTestWindow(boot_->Engine(), width, height);
    }

    bool Ok() const { return window_ != nullptr; }
    engine::gl::Window& Window() { return *window_; }
    GameBoot& Boot() { return *boot_; }
    int Width() const { return width_(); }

    /// Steps the game `frames` frames of 1/60 s. Only the last one is drawn: the software renderer
    /// spends nearly all of a frame drawing, the game steps the same without it, and every frame a
    /// test looks at is drawn again by Capture.
    void Step(int frames = 1) { Advance(frames, true); }
    void Seconds(float s) { Step(static_cast<int>(s * 60)); }
    /// Steps `frames` frames without drawing any (a test that watches the game frame by frame and
    /// captures the ones it looks at).
    void StepUndrawn(int frames) { Advance(frames, false); }

    /// Steps until the menu shows with the loading screen gone (at most 20 s), then half a second
    /// more (the menu's input blocker lifts after 0.6 s of it).
    bool ReachMenu() {
        for (int i = 0; i < 1200; ++i) {
            if (boot_->AtMainPanel() && boot_->LoadingScreenGone()) {
                Seconds(0.8f);
                return true;
            }
            Advance(1, false);
        }
        return false;
    }

    void Press(engine::Vector2 at) {
        finger_ = at;
        held_ = true;
        Input().TouchDown(0, at);
        StepUndrawn();
    }
    void MoveTo(engine::Vector2 at) { finger_ = at; }
    void Release() {
        held_ = false;
        Input().TouchUp(0, finger_);
        StepUndrawn();
    }
    void Tap(engine::Vector2 at) {
        Press(at);
        Release();
    }

    /// Ends the running level as won with `diamonds` on the win screen, as the finish does; false
    /// when the game's managers are missing.
    static bool EndRunAsWon(int diamonds) {
        UIManager* ui = UIManager::Instance();
        GameManager* gm = GameManager::instance();
        if (!ui || !gm) return false;
        gm->GameWinMoney(diamonds);
        UIManager::Raise(ui->OnGameEnd, GameResult::Win, 0.0f);
        return true;
    }

    /// An object under the canvas by its path ("MainPanel/SettingsButton"), active or not.
    engine::SceneObject* Find(const std::string& path) const {
        UIManager* ui = UIManager::Instance();
        engine::Transform* t = ui ? ui->GetSceneObject()->GetTransform()->Find(path) : nullptr;
        return t ? t->GetSceneObject() : nullptr;
    }
    std::optional<ScreenBox> BoxOf(const std::string& path) const {
        engine::SceneObject* o = Find(path);
        return o ? gametest::BoxOf(o->GetTransform()) : std::nullopt;
    }

    static GameStatus Status() {
        GameManager* gm = GameManager::instance();
        return gm ? gm->ActiveStatus() : GameStatus::MainPanel;
    }

private:
    void Advance(int frames, bool drawLast) {
        for (int i = 0; i < frames; ++i) {
            if (held_) Input().TouchMove(0, finger_);
            window_->SetDrawEachFrame(drawLast && i + 1 == frames);
            window_->Step(1.0f / 60);
        }
        window_->SetDrawEachFrame(true);
    }
    /// The frame a touch goes down or up in, undrawn: the frames the test steps on with are drawn.
    void StepUndrawn() {
        window_->SetDrawEachFrame(false);
        window_->Step(1.0f / 60);
        window_->SetDrawEachFrame(true);
    }
    engine::InputSystem& Input() { return *boot_->Engine().System<engine::InputSystem>(); }
    int width_() const { return window_ ? window_->Width() : 0; }

    testsupport::TempFolder data_;
    std::unique_ptr<GameBoot> boot_;
    std::unique_ptr<engine::gl::Window> window_;
    engine::Vector2 finger_;
    bool held_ = false;
};

/// Visits a transform and everything under it, parents before children.
inline void Walk(engine::Transform* t, const std::function<void(engine::Transform*)>& visit) {
    visit(t);
    for (int i = 0; i < t->ChildCount(); ++i)
        Walk(t->GetChild(i), visit);
}

/// The path of a transform below its root, as the generators name it ("Canvas/MainPanel/...").
inline std::string NameOf(engine::Transform* t) {
    std::string path;
    for (; t != nullptr && t->Parent() != nullptr; t = t->Parent())
        path = t->GetSceneObject()->Name() + (path.empty() ? "" : "/" + path);
    return path;
}

/// The remote switches of every feature that shows on the menu or the run's screens, on, and their
/// opening levels brought down to the first level.
inline std::map<std::string, std::string> EveryFeatureOn() {
    std::map<std::string, std::string> on;
    for (const char* key : {"shop_visible",
                            "new_shop_active",
                            "daily_mission_active_v2",
                            "summer_battle_pass_active",
                            "is_boosters_enabled",
                            "is_booster_upgrade_active",
                            "mummy_offer_active",
                            "just_for_you_active",
                            "rw_offer_active",
                            "pexa_fever_mode_active",
                            "corvane_active",
                            "idle_level_end_active",
                            "bonus_level_active",
                            "save_your_hair_active",
                            "restart_button_active",
                            "skip_level_active",
                            "leaderboard_active_v404",
                            "leaderboard_active_VQM_v2",
                            "halloween_active_VQM",
                            "store_discount_available",
                            "new_leaderboard_ui_active",
                            "new_diamond_ui_active"})
        on[key] = "true";
    for (const char* key :
         {"daily_mission_start_level", "bonus_level_start_level", "longer_hair_button_start_level",
          "fever_mode_start_level", "idle_level_end_level", "battle_pass_start_level"})
        on[key] = "1";
    // The timed features run until far away, so their buttons and screens show (and their countdowns
    // take their longest form).
    for (const char* key : {"halloween_end_time", "mummy_offer_end_time", "battle_pass_end_time"})
        on[key] = "31/12/2099";
    return on;
}

/// Opens every popup of the controller's table in turn (the table as the controller keeps it once set
/// up: its scene lists are moved into it), lets `look` check it by its name ("popup KEY"), hides it and
/// lets `after` put the screens back. Names `wanted` turns down are skipped; a short table fails.
inline void WalkPopups(GameWindow& game, PopupPanelController& popups,
                       const std::function<void(const std::string&)>& look,
                       const std::function<void()>& after,
                       const std::function<bool(const std::string&)>& wanted = {}) {
    std::vector<std::string> keys;
    for (const PopupPanelData& data : popups._popupPanelDatas)
        keys.push_back(data.PopupKey);
    EXPECT_GE(keys.size(), 5u) << "the walk found too few popups";
    for (const std::string& key : keys) {
        const std::string name = "popup " + key;
        if (wanted && !wanted(name)) continue;
        popups.ShowPopup(key, UI::OpenType::self_open, nullptr, false);
        game.Seconds(1.5f);
        look(name);
        popups.HidePopup();
        after();
        game.Seconds(0.5f);
    }
}

} // namespace gametest
