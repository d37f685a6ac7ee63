/*
 * Finds the running engine's web client and polls it on each update.
 */
#include "engine/net/WebSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

HttpClient* WebSystem::Client() {
    Engine* engine = Engine::Current();
    if (!engine) {
        Log::Error("WebSystem: no engine is running; make an HttpClient and poll it yourself");
        return nullptr;
    }
    return &engine->System<WebSystem>()->GetClient();
}

void WebSystem::OnUpdate(float) {
    // With nothing in flight the wait is 0, so pollWaitMs_ does not delay idle frames.
    client_.Poll(client_.InFlight() > 0 ? pollWaitMs_ : 0);
}

} // namespace engine
