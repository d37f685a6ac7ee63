/*
 * Collects the game id and secret from the environment, a JSON file and the settings. Load reads
 * the file first, then lets non-empty environment values override it. Problems with the file are
 * logged and leave its values empty, so loading goes on with the other sources.
 */
#include "engine/sdk/GameCredentials.h"

#include "engine/core/Log.h"
#include "engine/json/JsonParse.h"
#include "engine/net/JsonRecord.h"
#include "engine/platform/FileRead.h"
#include "engine/sdk/SdkSettings.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace engine {

// A variable that is set but empty counts as unset. An empty path as the result makes Load skip
// the file.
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
        // The error_code overloads report file system problems without throwing.
        std::error_code ec;
        if (std::filesystem::exists(file, ec)) {
            auto perms = std::filesystem::status(file, ec).permissions();
            using P = std::filesystem::perms;
            // Mode 0640 has the group read bit and warns, 0600 has neither bit. The file is still
            // used after the warning.
            if ((perms & (P::group_read | P::others_read)) != P::none)
                Log::Warningf("Credentials: {} can be read by other users; make it private (chmod 600)",
                              file.string());
            const FileText read = ReadRegularFile(file, kMaxSettingsFileBytes);
            if (!read.text) Log::Errorf("Credentials: cannot read {} ({})", file.string(), read.error);
            OrderedJson j = read.text ? json::Parse<OrderedJson>(*read.text, file.string()) : OrderedJson();
            if (j.is_object()) {
                // A field of the wrong type refuses the whole file: the game then runs unsigned.
                const char* wrong = nullptr;
                // Both fields are checked before either is taken, so a valid id is not combined
                // with a rejected secret. If both are wrong, the message names the second.
                for (const char* field : {"game_id", "game_secret"})
                    if (j.contains(field) && !j[field].is_string()) wrong = field;
                if (wrong) {
                    Log::Errorf("Credentials: {}: \"{}\" must be a text; the file is ignored and requests go "
                                "unsigned",
                                file.string(), wrong);
                } else {
                    if (j.contains("game_id")) fileId = j["game_id"].get<std::string>();
                    if (j.contains("game_secret")) fileSecret = j["game_secret"].get<std::string>();
                }
            } else {
                Log::Errorf("Credentials: {} is not a JSON object; ignored", file.string());
            }
        }
    }
    const char* envSecret = std::getenv("HR_GAME_SECRET");
    const char* envId = std::getenv("HR_GAME_ID");
    // An empty environment variable does not hide the secret from the file.
    c.secret = Secret(envSecret && *envSecret ? std::string(envSecret) : fileSecret);
    if (!fileSecret.empty()) {
        std::fill(fileSecret.begin(), fileSecret.end(), '\0');
    }
    // With "A" in the environment, "B" in the file and "C" in the settings, the id is "A"; without
    // the first it is "B", and "C" is used when both are empty.
    c.gameId = envId && *envId ? envId : (!fileId.empty() ? fileId : settings.String("publisher/game_id"));
    return c;
}

} // namespace engine
