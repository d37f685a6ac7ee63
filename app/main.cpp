#include "engine/core/Log.h"

#include <CLI/CLI.hpp>

int main(int argc, char** argv) {
    CLI::App app{"Hair runner: a casual runner where your hair is your score."};
    bool headless = false;
    app.add_flag("--headless", headless, "Run without a window");
    CLI11_PARSE(app, argc, argv);
    engine::Log::Info("hairrunner: boot");
    return 0;
}
