#pragma once
// Stand-in for the publisher's SDK: remote configuration, analytics (level started, completed, failed;
// custom events; transactions), request signing with the game secret, the user id, the two-letter code of
// the system language, the privacy-settings view and the settings with game id and secret.

#include "engine/net/RequestSigner.h"
#include "engine/sdk/GameCredentials.h"
#include "engine/sdk/RemoteConfigStore.h"
#include "engine/sdk/SdkContext.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// Insertion-ordered text-keyed values; setting a key again replaces its value in place.
template <class T> class ParamMap {
public:
    void Set(std::string key, T value) {
        for (auto& [k, v] : items_)
            if (k == key) {
                v = std::move(value);
                return;
            }
        items_.emplace_back(std::move(key), std::move(value));
    }
    const T* Find(std::string_view key) const {
        for (auto& [k, v] : items_)
            if (k == key) return &v;
        return nullptr;
    }
    const std::vector<std::pair<std::string, T>>& Items() const { return items_; }
    size_t Size() const { return items_.size(); }
    bool Empty() const { return items_.empty(); }

private:
    std::vector<std::pair<std::string, T>> items_;
};

/// The publisher analytics' parameter record: string, int and double values.
struct PublisherParams {
    ParamMap<std::string> strings;
    ParamMap<int> ints;
    ParamMap<double> doubles;

    OrderedJson ToJson() const;
};

class PublisherSdk {
public:
    PublisherSdk(SdkContext& context, GameCredentials credentials, std::string systemLanguage);

    RemoteConfigStore& RemoteConfig() { return remoteConfig_; }
    const RemoteConfigStore& RemoteConfig() const { return remoteConfig_; }

    void LevelStarted(int level, const PublisherParams& params);
    void LevelCompleted(int level, const PublisherParams& params);
    void LevelFailed(int level, const PublisherParams& params);
    void CustomEvent(std::string_view name, int level,
                     const std::optional<PublisherParams>& params = std::nullopt);
    void Transaction(std::string_view type, int level, std::int64_t amount, std::int64_t finalAmount,
                     std::string_view source);

    /// HMAC-SHA256 of the body with the game secret; nothing (and one error line) without a secret.
    std::optional<std::string> Sign(std::string_view body) const;
    const RequestSigner& Signer() const { return signer_; }
    const std::string& GameId() const { return signer_.GameId(); }
    bool HasGameSecret() const { return signer_.CanSign(); }

    /// A random UUID made on first use and kept in the user data folder.
    const std::string& UserId();
    /// Two capital letters for the system language ("EN" when it has no code).
    std::string LanguageCode() const { return LanguageCodeFor(systemLanguage_); }
    /// By language name ("Hebrew", "ChineseSimplified") or culture name ("he-IL", "pt_BR.UTF-8").
    static std::string LanguageCodeFor(std::string_view language);
    void SetSystemLanguage(std::string language) { systemLanguage_ = std::move(language); }

    void ShowPrivacySettings();
    int PrivacySettingsShown() const { return privacyShown_; }

private:
    SdkContext& context_;
    RemoteConfigStore remoteConfig_;
    RequestSigner signer_;
    std::string systemLanguage_;
    std::string userId_;
    int privacyShown_ = 0;
};

} // namespace engine
