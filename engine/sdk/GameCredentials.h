#pragma once
// The game's id and secret at the publisher. The secret never comes from the repository: it is read from
// "credentials.json" in the user's config folder ({"game_id": ..., "game_secret": ...}) or from the
// environment (HR_GAME_SECRET, HR_GAME_ID), never logged and never written anywhere. The game id falls
// back to the "publisher/game_id" setting.

#include "engine/net/RequestSigner.h"
#include "engine/net/Secret.h"

#include <filesystem>
#include <string>

namespace engine {

class SdkSettings;

struct GameCredentials {
    std::string gameId;
    Secret secret;

    /// $XDG_CONFIG_HOME/hairrunner, else ~/.config/hairrunner; empty when neither is known.
    static std::filesystem::path DefaultConfigDir();
    static constexpr const char* kFileName = "credentials.json";
    /// Environment first, then the file, then the setting (id only). A missing secret is not an error
    /// here: the signer reports it once when a signed request is made.
    static GameCredentials Load(const std::filesystem::path& configDir, const SdkSettings& settings);

    RequestSigner Signer() const { return RequestSigner(gameId, secret); }
};

} // namespace engine
