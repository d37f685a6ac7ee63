#pragma once
// All SDK stand-ins of one game run, sharing settings, the call recorder and the clock of their delayed
// results. `SdkSystem` plugs them into the frame loop (ticked with unscaled time at the start of each
// frame); tests can also make an `Sdk` and call Update themselves.

#include "engine/core/EngineSystem.h"
#include "engine/sdk/AdNetwork.h"
#include "engine/sdk/AnalyticsSdk.h"
#include "engine/sdk/AttributionSdk.h"
#include "engine/sdk/CrashReportSdk.h"
#include "engine/sdk/DebugConsole.h"
#include "engine/sdk/PublisherSdk.h"
#include "engine/sdk/PushSdk.h"
#include "engine/sdk/SdkContext.h"
#include "engine/sdk/SocialSdk.h"
#include "engine/sdk/StoreReview.h"
#include "engine/sdk/UrlOpener.h"

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

struct SdkOptions {
    /// assets/settings/sdk.json by default.
    std::filesystem::path defaultsFile = SdkSettings::DefaultsFile();
    /// Settings overrides, events files, the user id and the remote-configuration file; empty: none.
    std::filesystem::path userDataDir;
    /// Where credentials.json is looked for; empty: only the environment.
    std::filesystem::path configDir = GameCredentials::DefaultConfigDir();
    /// The device's language or culture name; "publisher/system_language" overrides it.
    std::string systemLanguage = "English";
    /// How many recorded calls stay in memory, the most recent ones; 0 keeps every call (tests).
    std::size_t keepCalls = 0;
};

class Sdk {
public:
    explicit Sdk(const SdkOptions& options);

    SdkContext& Context() { return context_; }
    SdkSettings& Settings() { return context_.settings; }
    SdkRecorder& Recorder() { return context_.recorder; }

    PublisherSdk& Publisher() { return publisher_; }
    AdNetwork& Ads() { return ads_; }
    SocialSdk& Social() { return social_; }
    AttributionSdk& Attribution() { return attribution_; }
    AnalyticsSdk& Analytics() { return analytics_; }
    CrashReportSdk& CrashReport() { return crashReport_; }
    PushSdk& Push() { return push_; }
    StoreReview& Review() { return review_; }
    UrlOpener& Urls() { return urls_; }
    DebugConsole& Console() { return console_; }

    /// Runs delayed results and counts the ad on screen down.
    void Update(double unscaledDelta);

private:
    SdkContext context_;
    PublisherSdk publisher_;
    AdNetwork ads_;
    SocialSdk social_;
    AttributionSdk attribution_;
    AnalyticsSdk analytics_;
    CrashReportSdk crashReport_;
    PushSdk push_;
    StoreReview review_;
    UrlOpener urls_;
    DebugConsole console_;
};

class SdkSystem : public EngineSystem {
public:
    explicit SdkSystem(const SdkOptions& options = {}) : sdk_(std::make_unique<Sdk>(options)) {}
    Sdk& Get() { return *sdk_; }
    /// The current engine's stand-ins, or null when none were added.
    static Sdk* Find();
    void OnBeginFrame(float unscaledDeltaTime) override { sdk_->Update(unscaledDeltaTime); }

private:
    std::unique_ptr<Sdk> sdk_;
};

} // namespace engine
