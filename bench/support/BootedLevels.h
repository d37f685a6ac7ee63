#pragma once
// The booted game at its menu, with its level builder and the level order, for the benchmarks that
// build shipped levels (bench_level_build, bench_physics_level): boots as every boot after the first,
// no preferences written, seed 3.

#include "game/core/GameManager.h"
#include "game/runner/level/LevelFunnel.h"
#include "game/runner/level/LevelManager.h"
#include "game/scene/Boot.h"

#include "engine/core/Log.h"

#include <memory>
#include <string>

namespace benchsupport {

struct BootedLevels {
    std::unique_ptr<StudioZorvik::GameBoot> boot;
    Felmora::LevelManager* builder = nullptr;
    Felmora::Managers::LevelManager* funnel = nullptr;
    /// Why the set-up failed; empty once the game is at its menu with a builder and an order.
    std::string error;

    BootedLevels() {
        engine::Log::SetStderr(false);
        StudioZorvik::BootOptions options;
        options.persistPreferences = false;
        options.seed = 3;
        boot = std::make_unique<StudioZorvik::GameBoot>(options);
        if (!boot->Start() || !boot->Run().reachedMainPanel) {
            error = "the game did not boot to the menu";
            return;
        }
        builder = Felmora::LevelManager::Instance;
        StudioZorvik::GameManager* gm = StudioZorvik::GameManager::instance();
        funnel = gm ? gm->LevelManager() : nullptr;
        if (builder == nullptr || funnel == nullptr) error = "no level builder";
    }
    bool Ok() const { return error.empty(); }

    /// Builds the level of the order numbered `n` and lets its delayed set-up run; false when there is
    /// no such level.
    bool Build(int n) {
        StudioZorvik::LevelScriptable* level = funnel->GetLevel(n);
        if (level == nullptr) return false;
        builder->CreateLevel(level);
        Settle();
        return true;
    }
    /// Frames for a build's delayed set-up and the destroys of what it let go.
    void Settle(int frames = 40) {
        for (int i = 0; i < frames; ++i)
            boot->Step();
    }
};

} // namespace benchsupport
