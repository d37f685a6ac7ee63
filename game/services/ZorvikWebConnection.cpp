#include "game/services/ZorvikWebConnection.h"

#include "engine/core/Log.h"
#include "engine/sdk/Sdk.h"

namespace StudioZorvik::WebConnection {

ZorvikWebConnection::~ZorvikWebConnection() {
    if (Instance == this) Instance = nullptr;
}

void ZorvikWebConnection::Initialize() {
    Instance = this;
    if (engine::Sdk* sdk = engine::SdkSystem::Find()) {
        gameId_ = sdk->Publisher().GameId();
        if (!sdk->Publisher().HasGameSecret())
            engine::Log::Warning("ZorvikWebConnection: no game secret is set; signed requests will fail");
    } else {
        engine::Log::Warning("ZorvikWebConnection: no publisher settings; the game id stays empty");
    }
    initialized_ = true;
}

} // namespace StudioZorvik::WebConnection
