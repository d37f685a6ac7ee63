#include "game/core/Boot.h"

#include "engine/core/Log.h"

#include <CLI/CLI.hpp>

#include <iostream>

int main(int argc, char** argv) {
    CLI::App app{"Hair runner: a casual runner where your hair is your score."};
    bool headless = false;
    StudioZorvik::BootOptions options;
    int seed = 0;
    app.add_flag("--headless", headless, "Run without a window: boot, report the status reached, exit");
    app.add_option("--data-dir", options.dataDir, "User data folder (preferences, SDK files)");
    app.add_option("--remote-config", options.remoteConfigFile, "JSON file of remote values")
        ->check(CLI::ExistingFile);
    app.add_option("--frames", options.frames, "Most frames to run")->check(CLI::PositiveNumber);
    auto* seedOption = app.add_option("--seed", seed, "Seed of the random generators");
    CLI11_PARSE(app, argc, argv);
    if (*seedOption) options.seed = seed;

    if (!headless) std::cout << "hairrunner: the window comes later; running the headless boot\n";
    StudioZorvik::BootReport report = StudioZorvik::RunHeadless(options);
    std::cout << report.Summary() << std::endl;
    return report.ok ? 0 : 1;
}
