#pragma once
// Boots the whole game in memory to the menu with the seasonal, offer and bonus-level screens, on a
// clock the test sets, and reaches those screens the way the game does.

#include "game/core/GameManager.h"
#include "game/core/PrefManager.h"
#include "game/meta/ThemeManager.h"
#include "game/scene/Boot.h"
#include "game/services/ZorvikTime.h"
#include "game/ui/PopupPanelController.h"
#include "game/ui/UIManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/store/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace offerstest {

inline StudioZorvik::DateTime Utc(int y, int m, int d, int h = 0, int min = 0, int s = 0) {
    StudioZorvik::DateTime t =
        StudioZorvik::DateTime::FromDate(y, m, d, StudioZorvik::DateTimeKind::Utc).value();
    t.ticks += (static_cast<std::int64_t>(h) * 3600 + min * 60 + s) * StudioZorvik::DateTime::TicksPerSecond;
    return t;
}

class OffersTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderr(false);
        now_ = Utc(2022, 10, 20, 12);
        StudioZorvik::ZorvikTime::DeviceUtcNow = [this] { return now_; };
    }
    void TearDown() override {
        boot.reset();
        StudioZorvik::ZorvikTime::DeviceUtcNow = {};
    }

    /// Boots with the remote values, after writing the stored preferences of an earlier run.
    void Boot(const std::map<std::string, std::string>& remote = {},
              const std::map<std::string, std::string>& storedTexts = {},
              const std::map<std::string, int>& storedInts = {}) {
        StudioZorvik::BootOptions options;
        options.persistPreferences = false;
        options.frames = 400;
        options.remoteValues = remote;
        boot = std::make_unique<StudioZorvik::GameBoot>(options);
        ASSERT_TRUE(boot->Start());
        for (const auto& [key, value] : storedTexts)
            engine::PlayerPrefs::SetString(key, value);
        for (const auto& [key, value] : storedInts)
            engine::PlayerPrefs::SetInt(key, value);
        StudioZorvik::BootReport report = boot->Run();
        ASSERT_TRUE(report.reachedMainPanel) << report.Summary();
        StepSeconds(1.0f); // the server-time answer and the first theme application
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            boot->Step();
    }
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }

    template <class T> static T* Find() { return engine::Object::FindObjectOfType<T>(true); }
    StudioZorvik::UIManager* ui() { return StudioZorvik::UIManager::Instance(); }
    StudioZorvik::GameManager* gm() { return StudioZorvik::GameManager::instance(); }
    StudioZorvik::ThemeManager* themes() { return gm()->GetThemeManager(); }
    StudioZorvik::ZorvikPopupPanel* ActivePopup() { return ui()->_popupPanelController->ActivePopup(); }
    /// The menu laid out again, as every return to it does.
    void BackToMenu() {
        gm()->ActiveStatus(StudioZorvik::GameStatus::MainPanel);
        Step(2);
    }
    static bool Shown(engine::Component* c) {
        return c != nullptr && c->GetSceneObject()->ActiveInHierarchy();
    }
    static bool Shown(engine::SceneObject* o) { return o != nullptr && o->ActiveInHierarchy(); }

    StudioZorvik::DateTime now_;
    std::unique_ptr<StudioZorvik::GameBoot> boot;
};

} // namespace offerstest
