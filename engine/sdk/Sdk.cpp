/*
 * Builds the SDK objects around one shared context, so they use the same settings and recorder and
 * wait on the one clock that Update advances.
 */
#include "engine/sdk/Sdk.h"

#include "engine/core/Engine.h"

namespace engine {

namespace {
SdkSettings LoadSettings(const SdkOptions& o) {
    return SdkSettings::Load(o.defaultsFile, o.userDataDir);
}

std::string Language(const SdkSettings& s, const SdkOptions& o) {
    std::string configured = s.String("publisher/system_language");
    return configured.empty() ? o.systemLanguage : configured;
}
} // namespace

// Members are built in declaration order, so context_ is complete before publisher_ reads its
// settings, and it is destroyed after the objects that refer to it.
Sdk::Sdk(const SdkOptions& options)
    : context_(LoadSettings(options), options.userDataDir, options.keepCalls),
      publisher_(context_, GameCredentials::Load(options.configDir, context_.settings),
                 Language(context_.settings, options)),
      ads_(context_), social_(context_), attribution_(context_), analytics_(context_), crashReport_(context_),
      push_(context_), review_(context_), urls_(context_), console_(context_) {}

void Sdk::Update(double unscaledDelta) {
    // Delayed results run first, so ads_ counts down from the state they leave in this frame.
    context_.scheduler.Update(unscaledDelta);
    ads_.Update(unscaledDelta);
}

Sdk* SdkSystem::Find() {
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    SdkSystem* system = engine->GetSystem<SdkSystem>();
    return system ? &system->Get() : nullptr;
}

} // namespace engine
