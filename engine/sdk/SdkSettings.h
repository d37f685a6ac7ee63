#pragma once
// Settings of the SDK stand-ins and the web hosts: defaults from assets/settings/sdk.json, overridden
// key by key by "sdk_settings.json" in the user data folder, so a person can steer every path by hand
// (ad results, availability, push answers, delays). Values are read by a slash path ("ads/app_key").
// Secrets never live here: see GameCredentials.

#include "engine/net/JsonRecord.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class SdkSettings {
public:
    SdkSettings() : values_(OrderedJson::object()) {}
    explicit SdkSettings(OrderedJson values) : values_(std::move(values)) {}

    /// Loads the defaults file and merges the user's file over it. A missing or broken file is logged
    /// with its name and skipped.
    static SdkSettings Load(const std::filesystem::path& defaultsFile,
                            const std::filesystem::path& userDataDir);
    /// settings/sdk.json of the assets folder the game finds (Resources::DefaultAssetsFolder).
    static std::filesystem::path DefaultsFile();
    static constexpr const char* kUserFileName = "sdk_settings.json";

    std::string String(std::string_view path, std::string fallback = {}) const;
    bool Bool(std::string_view path, bool fallback = false) const;
    int Int(std::string_view path, int fallback = 0) const;
    double Double(std::string_view path, double fallback = 0.0) const;
    bool Has(std::string_view path) const;
    /// Changes one value (tests, the debug console); creates the objects on the way.
    void Set(std::string_view path, OrderedJson value);
    const OrderedJson& All() const { return values_; }

private:
    const OrderedJson* Find(std::string_view path) const;
    template <class T>
    T Read(std::string_view path, T fallback, bool (OrderedJson::*isKind)() const noexcept) const;
    OrderedJson values_;
};

} // namespace engine
