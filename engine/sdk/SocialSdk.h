#pragma once
// Stand-in for the social network's SDK: start with a completion callback, app activation, app events
// (name, optional value to sum, parameters), the logged-in state and the access token.

#include "engine/sdk/SdkContext.h"

#include <functional>
#include <optional>
#include <string>

namespace engine {

class SocialSdk {
public:
    explicit SocialSdk(SdkContext& context) : context_(context) {}

    bool IsInitialized() const { return initialized_; }
    /// Completes after "social/init_seconds"; initialised unless "social/init_succeeds" is off.
    void Init(std::function<void()> onComplete);
    void ActivateApp();
    /// Parameters: a JSON object of text keys to numbers or texts.
    void LogAppEvent(const std::string& name, std::optional<double> valueToSum = std::nullopt,
                     const OrderedJson& parameters = OrderedJson::object());
    bool IsLoggedIn() const { return context_.settings.Bool("social/logged_in", false); }
    /// The current access token's text, if there is one.
    std::optional<std::string> AccessToken() const;

private:
    SdkContext& context_;
    bool initialized_ = false;
};

} // namespace engine
