#include "game/scene/HeadlessPlay.h"

#include "game/core/GameManager.h"
#include "game/core/PrefManager.h"
#include "game/meta/BattlePassHeadlessVisit.h"
#include "game/runner/level/FinishController.h"
#include "game/runner/level/FinishMultiplierIdentity.h"
#include "game/runner/level/LevelFunnel.h"
#include "game/runner/player/BoosterManager.h"
#include "game/runner/player/FeverController.h"
#include "game/runner/player/HairBaseController.h"
#include "game/runner/player/PlayerController.h"
#include "game/scene/RunScreenTaps.h"
#include "game/shop/ShopHeadlessVisit.h"
#include "game/ui/ChestButton.h"
#include "game/ui/ChestPanel.h"
#include "game/ui/DynamicRewardedView.h"
#include "game/ui/FirstClickController.h"
#include "game/ui/GameEndPanelController.h"
#include "game/ui/GameFailPanel.h"
#include "game/ui/GameWinPanel.h"
#include "game/ui/SteeringFinger.h"
#include "game/ui/UIManager.h"
#include "game/ui/ZorvikButton.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputDriver.h"
#include "engine/json/JsonParse.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Resources.h"
#include "engine/ui/UISystem.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <sstream>

namespace StudioZorvik {

namespace {

bool Pressable(ZorvikButton* button) {
    return button != nullptr && button->GetSceneObject()->ActiveInHierarchy() && button->IsInteractable();
}

int LevelId(GameManager* gm) {
    if (gm == nullptr || gm->LevelManager() == nullptr) return 0;
    const LevelScriptable* level = gm->LevelManager()->ActiveLevel();
    return level ? level->LevelID : 0;
}

int HairLength() {
    PlayerController* player = PlayerController::instance;
    HairBaseController* hair = player ? player->GetHairBaseController() : nullptr;
    return hair ? hair->GetLongestHairStrand().longestHairCount() : 0;
}

/// The screen object a tap at `at` lands on, for the play's error lines.
std::string WhatIsUnder(engine::Vector2 at) {
    engine::UISystem* ui = engine::UISystem::Current();
    const engine::RaycastResult hit = ui != nullptr ? ui->Raycast(at) : engine::RaycastResult{};
    if (!hit.IsValid()) return "the tap hit nothing";
    std::string path;
    for (engine::Transform* t = hit.object->GetTransform(); t != nullptr; t = t->Parent())
        path = t->GetSceneObject()->Name() + (path.empty() ? "" : "/" + path);
    return "the tap hit " + path;
}

/// Whether a tap at `at` lands on the menu's start surface.
bool StartSurfaceUnder(engine::Vector2 at) {
    engine::UISystem* ui = engine::UISystem::Current();
    const engine::RaycastResult hit = ui != nullptr ? ui->Raycast(at) : engine::RaycastResult{};
    return hit.IsValid() && hit.object->GetComponentInParent<FirstClickController>() != nullptr;
}

/// What ended a lost run: the contact's object and where the runner was.
std::string EndCause() {
    PlayerController* player = PlayerController::instance;
    if (player == nullptr) return "unknown";
    std::string what = "a fall";
    if (player->deathReasonObject)
        what = player->deathReasonObject->Name();
    else if (player->lastFallTrigger)
        what = player->lastFallTrigger->GetSceneObject()->Name();
    const engine::Vector3 at = player->GetTransform()->Position();
    std::ostringstream out;
    out.precision(3);
    out << what << " at x " << at.x << " y " << at.y << " z " << at.z;
    return out.str();
}

int LadderStep() {
    FinishController* finish = FinishController::instance();
    return finish && finish->lastFinishMultiplier ? finish->lastFinishMultiplier->multiplierIndex : -1;
}

} // namespace

std::vector<int> ShippedLevelIds() {
    std::vector<int> ids;
    const std::optional<std::string> text = engine::Resources::LoadText("levels/index.json");
    if (!text) return ids;
    const nlohmann::json index = engine::json::Parse(*text, "levels/index.json");
    if (!index.is_object() || !index.contains("levels") || !index["levels"].is_array()) return ids;
    for (const nlohmann::json& name : index["levels"]) {
        if (!name.is_string()) continue;
        const std::string n = name.get<std::string>();
        if (n.rfind("level_", 0) != 0) continue;
        try {
            ids.push_back(std::stoi(n.substr(6)));
        } catch (const std::exception&) {
        }
    }
    return ids;
}

HeadlessPlayReport HeadlessPlay(const HeadlessPlayOptions& playOptions, std::ostream& out) {
    HeadlessPlayReport report;
    HeadlessPlayOptions options = playOptions;
    if (!options.levelIds.empty()) {
        std::string order;
        for (int id : options.levelIds)
            order += (order.empty() ? "" : "-") + std::to_string(id);
        options.boot.remoteValues["level_funnel_v3"] = order;
        if (options.levels <= 0) options.levels = static_cast<int>(options.levelIds.size());
    }
    // Playing (not checking levels), the season pass is on, so a long play banks its points and claims its
    // rewards; a remote configuration given to the play decides for itself.
    if (!options.details && options.boot.remoteConfigFile.empty()) {
        options.boot.remoteValues.try_emplace("summer_battle_pass_active", "true");
        options.boot.remoteValues.try_emplace("battle_pass_end_time", "31/12/2099");
    }
    GameBoot boot(options.boot);
    if (!boot.Start()) {
        report.error = boot.Report().error;
        return report;
    }
    if (options.onStarted) options.onStarted(boot);
    BootReport booted = boot.Run();
    if (!booted.reachedMainPanel) {
        report.error = booted.Summary();
        return report;
    }
    const float dt = options.boot.deltaTime;
    engine::InputDriver finger(boot.Engine(), dt);
    // Playing, a player's finger steers: it goes for the hair it sees and round what ends the run, and
    // takes no care of the blades.
    SteeringFinger players(SteeringFingerSettings::Player(options.boot.seed.value_or(1)));
    const int stuckFrames = static_cast<int>(options.stuckSeconds / dt);

    auto stepUntil = [&](auto done) {
        for (int i = 0; i < stuckFrames; ++i) {
            if (done()) return true;
            boot.Step();
        }
        return done();
    };

    // What the run met on the way, for the level's line: fever starts, boosters taken, the lane item.
    int fevers = 0;
    // Hair units the cutters took, as their loss reports said.
    int cut = 0;
    const ZorvikHandler<int, int> cutSeen([&cut](int, int lost) { cut += std::max(0, lost); },
                                          "HeadlessHairCut");
    PlayerController::OnPlayerLostHair += cutSeen;
    std::vector<std::string> boosters;
    std::string laneItem;
    const ZorvikHandler<> feverSeen([&fevers] { ++fevers; }, "HeadlessFever");
    FeverController::OnFeverActivated += feverSeen;
    const auto boosterSeen = BoosterSystem::BoosterManager::OnBoosterActivenessChanged.Add(
        [&boosters](BoosterSystem::BoosterType type, bool active) {
            if (active) boosters.emplace_back(EnumNames::ToString(type));
        });
    const ZorvikHandler<engine::Collider*> laneSeen(
        [&laneItem](engine::Collider*) {
            if (GameManager* game = GameManager::instance(); game && game->TakedOnLaneItem)
                laneItem = game->TakedOnLaneItem->ItemId;
        },
        "HeadlessLaneItem");
    PlayerController::OnPlayerCollectedItemOnLane += laneSeen;
    struct Unsubscribe {
        std::function<void()> undo;
        ~Unsubscribe() { undo(); }
    } unsubscribe{[&] {
        FeverController::OnFeverActivated -= feverSeen;
        PlayerController::OnPlayerLostHair -= cutSeen;
        BoosterSystem::BoosterManager::OnBoosterActivenessChanged.Remove(boosterSeen);
        PlayerController::OnPlayerCollectedItemOnLane -= laneSeen;
    }};

    for (int played = 0; played < options.levels; ++played) {
        fevers = 0;
        cut = 0;
        boosters.clear();
        laneItem.clear();
        GameManager* gm = GameManager::instance();
        UIManager* ui = UIManager::Instance();
        if (gm == nullptr || ui == nullptr || ui->_gameEndPanelController == nullptr) {
            report.error = "the game scene has no game manager or level-end screens";
            return report;
        }
        const int level = PrefManager::GetLevel();
        const int levelId = LevelId(gm);
        const int moneyBefore = PrefManager::GetMoney();
        // The menu's input blocker goes after 0.6 s; a popup over the menu is dealt with first.
        RunScreenTaps screens;
        // A frame in which a screen had to be tapped is not clear yet: what that tap brought up (the
        // menu's blocker after a shop closes) is hit-tested only once a frame has laid it out.
        auto menuClear = [&] {
            if (screens.Serve()) return false;
            return gm->ActiveStatus() == GameStatus::MainPanel && !screens.PopupOnScreen();
        };
        stepUntil(menuClear);
        for (int i = 0; i < static_cast<int>(0.7f / dt); ++i)
            boot.Step();
        // An offer may open a moment after the menu shows.
        stepUntil(menuClear);
        BattlePass::WaitForBattlePassMenu(finger, dt);
        // A reward claimed there can open a screen of its own (chest keys open the chest room).
        stepUntil(menuClear);
        VisitShopWhenAffordable(finger, dt);
        // Whatever came up meanwhile is dealt with until the tap would land on the start surface (the
        // menu's blockers gone).
        stepUntil([&] { return menuClear() && StartSurfaceUnder({360, 640}); });
        finger.Tap({360, 640});
        if (gm->ActiveStatus() != GameStatus::InGame) {
            report.error = "level " + std::to_string(level) + " id " + std::to_string(levelId) +
                           ": the tap did not start the run (" + WhatIsUnder({360, 640}) + ", status " +
                           std::string(EnumNames::ToString(gm->ActiveStatus())) + ")";
            return report;
        }
        // Steer: hold the finger and slide it left and right until the run ends.
        engine::Vector2 at{360, 500};
        finger.Down(at);
        if (options.finger)
            options.finger->Begin(at);
        else if (!options.details)
            players.Begin(at);
        bool finishReached = false;
        int hairAtFinish = 0;
        const bool ended = stepUntil([&] {
            if (!finishReached && gm->ActiveStatus() == GameStatus::Finish && PlayerController::instance &&
                PlayerController::instance->isGameFinish) {
                finishReached = true;
                hairAtFinish = HairLength();
            }
            if (gm->ActiveStatus() == GameStatus::GameEndPanel) return true;
            // A finish can open the chest room before the level end.
            if (screens.Serve()) return false;
            // Checking levels the finger is held still (the runner keeps its lane), as the levels are
            // made to be passable that way; playing, it steers like a player's.
            if (options.finger)
                at = options.finger->Next(at);
            else if (!options.details)
                at = players.Next(at);
            finger.Move(at);
            return gm->ActiveStatus() == GameStatus::GameEndPanel;
        });
        finger.Up(at);
        if (!ended && options.details) {
            // Checking: a run that never ends counts as a missed finish, and the check goes on.
            std::ostringstream line;
            line << "level " << level << " id " << levelId << " Stuck diamonds 0 finish "
                 << (finishReached ? "reached" : "missed") << " step none hair " << hairAtFinish << " cut "
                 << cut << " stuck at " << EndCause();
            out << line.str() << std::endl;
            report.lines.push_back(line.str());
            report.missedFinish.push_back(levelId);
            report.outcomes.push_back({levelId, "Stuck", finishReached, -1, hairAtFinish, cut});
            ++report.levelsPlayed;
            gm->NextLevel(true);
            if (!stepUntil([&] { return gm->ActiveStatus() == GameStatus::MainPanel; })) {
                report.error = "level " + std::to_string(level) + " id " + std::to_string(levelId) +
                               ": the next level never came";
                return report;
            }
            continue;
        }
        if (!ended) {
            report.error = "level " + std::to_string(level) + " id " + std::to_string(levelId) +
                           ": stuck in the run (no result) on the status " +
                           std::string(EnumNames::ToString(gm->ActiveStatus())) +
                           (finishReached ? ", past the finish" : "") + ", the runner at " + EndCause();
            return report;
        }
        const int step = LadderStep();
        const std::string cause = finishReached ? std::string() : EndCause();
        GameEndPanelController* end = ui->_gameEndPanelController;
        std::string result;
        const bool tapped = stepUntil([&] {
            // The screens a level end can open on its way (chest room, gift box, showroom) come first.
            if (screens.Serve()) return false;
            GameWinPanel* win = gm->IsBonusLevel ? end->BonusWinPanel() : end->WinPanel();
            if (win != nullptr && win->IsShown() && Pressable(win->_getButton)) {
                win->_getButton->Press();
                result = "Win";
                return true;
            }
            // The leaderboard screen's meter is left through its own Get.
            DynamicRewardedView* meter = win != nullptr ? win->_leaderboardDynamicRewardedView : nullptr;
            if (win != nullptr && win->IsShown() && meter != nullptr && Pressable(meter->_getButton)) {
                meter->_getButton->Press();
                result = "Win";
                return true;
            }
            GameFailPanel* fail = end->FailPanel();
            if (fail != nullptr && fail->IsShown() && Pressable(fail->_retryButton)) {
                fail->_retryButton->Press();
                result = "Fail";
                return true;
            }
            return false;
        });
        if (!tapped) {
            report.error = "level " + std::to_string(level) + " id " + std::to_string(levelId) +
                           ": stuck on the level-end screen";
            return report;
        }
        if (!stepUntil([&] {
                screens.Serve();
                return gm->ActiveStatus() == GameStatus::MainPanel;
            })) {
            report.error = "level " + std::to_string(level) + " id " + std::to_string(levelId) +
                           ": the next level never came";
            return report;
        }
        // Checking levels: a lost level is not retried, the check goes on with the next one.
        if (options.details && result == "Fail") gm->NextLevel(true);
        // The menu banks the run's season-pass points; a ready reward is claimed.
        std::string pass;
        if (!options.details) {
            pass = BattlePass::VisitBattlePass(finger, dt);
            stepUntil([&] {
                screens.Serve();
                return gm->ActiveStatus() == GameStatus::MainPanel && !screens.PopupOnScreen();
            });
        }
        std::ostringstream line;
        line << "level " << level << " id " << levelId << " " << result << " diamonds "
             << PrefManager::GetMoney() - moneyBefore;
        if (options.details) {
            line << " finish " << (finishReached ? "reached" : "missed") << " step "
                 << (step < 0 ? std::string("none") : std::to_string(step)) << " hair " << hairAtFinish;
        }
        line << " cut " << cut;
        if (options.details) {
            if (!finishReached) {
                report.missedFinish.push_back(levelId);
                line << " ended by " << cause;
            }
        }
        if (fevers > 0) line << " fever " << fevers;
        for (const std::string& booster : boosters)
            line << " booster " << booster;
        if (!laneItem.empty()) line << " lane item " << laneItem;
        line << screens.Summary() << pass;
        out << line.str() << std::endl;
        report.lines.push_back(line.str());
        report.outcomes.push_back({levelId, result, finishReached, step, hairAtFinish, cut});
        ++report.levelsPlayed;
    }
    report.ok = true;
    return report;
}

} // namespace StudioZorvik
