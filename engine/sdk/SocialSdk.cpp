/*
 * Imitates a social SDK by recording calls and answering from the settings. Init finishes later
 * through the scheduler, and until then AccessToken gives nothing even if the settings say logged
 * in.
 */
#include "engine/sdk/SocialSdk.h"

namespace engine {

void SocialSdk::Init(std::function<void()> onComplete) {
    context_.recorder.Record("social", "init");
    context_.scheduler.After(
        context_.settings.Double("social/init_seconds", 0.2), [this, onComplete = std::move(onComplete)] {
            // Read when the delay ends, so a change made during the wait still counts. onComplete
            // runs after a failed start too and has to ask IsInitialized.
            initialized_ = context_.settings.Bool("social/init_succeeds", true);
            context_.recorder.Record("social", "init_completed", {{"initialized", initialized_}});
            if (onComplete) onComplete();
        });
}

void SocialSdk::ActivateApp() {
    context_.recorder.Record("social", "activate_app", {{"initialized", initialized_}});
}

void SocialSdk::LogAppEvent(const std::string& name, std::optional<double> valueToSum,
                            const OrderedJson& parameters) {
    context_.recorder.Record("social", "app_event",
                             {{"name", name},
                              {"value_to_sum", valueToSum ? OrderedJson(*valueToSum) : OrderedJson(nullptr)},
                              {"parameters", parameters}});
}

std::optional<std::string> SocialSdk::AccessToken() const {
    if (!initialized_ || !IsLoggedIn()) return std::nullopt;
    std::string token = context_.settings.String("social/access_token");
    // An absent setting arrives here as empty text and is reported as no token.
    if (token.empty()) return std::nullopt;
    return token;
}

} // namespace engine
