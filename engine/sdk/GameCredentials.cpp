#include "engine/sdk/GameCredentials.h"

#include "engine/core/Log.h"
#include "engine/net/JsonRecord.h"
#include "engine/sdk/SdkSettings.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace engine {

std::filesystem::path GameCredentials::DefaultConfigDir() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "hairrunner";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".config" / "hairrunner";
    return {};
}

GameCredentials GameCredentials::Load(const std::filesystem::path& configDir, const SdkSettings& settings) {
    GameCredentials c;
    std::string fileId;
    std::string fileSecret;
    if (!configDir.empty()) {
        std::filesystem::path file = configDir / kFileName;
        std::error_code ec;
        if (std::filesystem::exists(file, ec)) {
            auto perms = std::filesystem::status(file, ec).permissions();
            using P = std::filesystem::perms;
            if ((perms & (P::group_read | P::others_read)) != P::none)
                Log::Warningf("Credentials: {} can be read by other users; make it private (chmod 600)",
                              file.string());
            std::ifstream in(file);
            std::stringstream text;
            text << in.rdbuf();
            OrderedJson j = OrderedJson::parse(text.str(), nullptr, false);
            if (j.is_object()) {
                fileId = j.value("game_id", "");
                fileSecret = j.value("game_secret", "");
            } else {
                Log::Errorf("Credentials: {} is not a JSON object; ignored", file.string());
            }
        }
    }
    const char* envSecret = std::getenv("HR_GAME_SECRET");
    const char* envId = std::getenv("HR_GAME_ID");
    c.secret = Secret(envSecret && *envSecret ? std::string(envSecret) : fileSecret);
    if (!fileSecret.empty()) {
        std::fill(fileSecret.begin(), fileSecret.end(), '\0');
    }
    c.gameId = envId && *envId ? envId : (!fileId.empty() ? fileId : settings.String("publisher/game_id"));
    return c;
}

} // namespace engine
