#pragma once
// The leaderboard client against the development leaderboard server, in-process on a loopback port:
// the services fixture's engine and SDK stand-ins, the web client and the clock pointed at the
// server, a UI manager for the event bus and a controller made and initialised like the scene does.

#include "game/core/PrefManager.h"
#include "game/leaderboard/LeaderboardPanelController.h"
#include "game/services/CrashAnalyticsManager.h"
#include "game/services/ZorvikTime.h"
#include "game/services/ZorvikWebConnection.h"
#include "game/ui/UIManager.h"

#include "engine/store/PreferenceSystem.h"
#include "engine/store/SqlitePreferenceStore.h"

#include "LeaderboardServer.h"
#include "game/services/ServicesFixture.h"

#include <atomic>

namespace leaderboardtest {

using namespace StudioZorvik;

inline constexpr std::int64_t kWeek = 7 * 24 * 3600;
inline constexpr std::int64_t kOrigin = 1625443200;
/// A moment three days into a week.
inline constexpr std::int64_t kMidWeek = kOrigin + 300 * kWeek + 3 * 24 * 3600;
inline constexpr const char* kBoard = "tressvale-leaderboard";

class LeaderboardFixture : public servicestest::ServicesFixture {
protected:
    LeaderboardFixture() {
        lbserver::ServerOptions options;
        options.secret = servicestest::kSecret;
        options.gameId = servicestest::kGameId;
        options.now = [this] { return serverNow.load(); };
        server = std::make_unique<lbserver::LeaderboardServer>(options);
        EXPECT_TRUE(server->Start()) << server->Error();
        ResetStatics();
        Launch();
    }
    ~LeaderboardFixture() override {
        ResetStatics();
        engine.reset();
        server.reset();
    }

    static void ResetStatics() {
        LeaderboardLocalData::currentLbData.reset();
        LeaderboardLocalData::previousLbData.reset();
        LeaderboardLocalData::onNameChanged.Clear();
        LeaderboardPanelController::TimeRemaining = 0;
        LeaderboardPanelController::TimerIsRunning = false;
        LeaderboardPanelController::ShowOnLevelEnd = false;
        LeaderboardPanelController::IsRewardTesting = false;
    }

    /// A fresh run of the app on the same data folder: preferences on SQLite there, so they outlive it.
    void Launch() {
        ResetStatics();
        Restart();
        engine->AddSystem(std::make_unique<engine::PreferenceSystem>(
            std::make_unique<engine::SqlitePreferenceStore>((root / "data" / "prefs.sqlite").string())));
        sdk->Settings().Set("hosts/leaderboard_api", server->Url());
        sdk->Settings().Set("hosts/publisher_api", server->Url());
        sdk->Settings().Set("hosts/time_service", server->Url() + "/v2/time");
        sdk->Settings().Set("hosts/connectivity_probe", server->Url() + "/");
        CrashAnalyticsManager::Instance()->Initialize();
        web = engine::SceneObject::Create("web")->AddComponent<WebConnection::ZorvikWebConnection>();
        web->Initialize();
        time = engine::SceneObject::Create("time")->AddComponent<TimeSystem::ZorvikTime>();
        ui = engine::SceneObject::Create("ui")->AddComponent<UIManager>();
        UIManager::uiManager = ui;
        UIEvents::bus = ui;
        controller = engine::SceneObject::Create("lb")->AddComponent<LeaderboardPanelController>();
    }
    /// What the UI manager does at load.
    void InitializeController() { controller->Initialize(ui, 0); }
    /// The app is killed: nothing runs on, unanswered requests stay unanswered.
    void Kill() {
        engine->Step(0.02f); // the end-of-frame commit of the preferences
        UIManager::uiManager = nullptr;
        UIEvents::bus = nullptr;
        engine.reset();
    }

    /// Steps until every request sent has had its reply handled (a loaded machine answers late).
    bool Settle() {
        const bool idle =
            StepUntil([&] { return engine->System<engine::WebSystem>()->GetClient().InFlight() == 0; });
        Step(0.1f);
        return idle;
    }
    /// The requests the server received on a path, in order.
    std::vector<lbserver::LeaderboardServer::Received> On(const std::string& path) const {
        std::vector<lbserver::LeaderboardServer::Received> out;
        for (auto& r : server->Requests())
            if (r.path == path) out.push_back(r);
        return out;
    }
    std::vector<int> Queue() const {
        std::optional<OfflineScores> q = PrefManager::LbOfflineScores();
        return q ? q->list : std::vector<int>{};
    }
    /// The running week's score of a user on the server, -1 without a row.
    std::int64_t ServerScore(const std::string& userId) const {
        for (const lbserver::Row& row : server->Table(kBoard))
            if (row.userId == userId) return row.score;
        return -1;
    }
    void Registered() {
        PrefManager::SetIsLeaderboardRegistered(true);
        engine::PlayerPrefs::SetInt("lb_fake_given", 1);
    }

    std::atomic<std::int64_t> serverNow{kMidWeek};
    std::unique_ptr<lbserver::LeaderboardServer> server;
    WebConnection::ZorvikWebConnection* web = nullptr;
    TimeSystem::ZorvikTime* time = nullptr;
    UIManager* ui = nullptr;
    LeaderboardPanelController* controller = nullptr;
};

} // namespace leaderboardtest
