#pragma once
// The publisher's remote-configuration store: text values by key. Until values "arrive" every read
// gets the caller's built-in default. Values come from "remote_config.json" in the user data folder
// (an object of key -> value; numbers and booleans are kept as their text) a moment after start, and,
// when "publisher/remote_config_url" is set, from a GET of that URL. Tests set and clear values freely.

#include "engine/platform/FileRead.h"
#include "engine/sdk/SdkContext.h"

#include <filesystem>
#include <future>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class HttpClient;

class RemoteConfigStore {
public:
    explicit RemoteConfigStore(SdkContext& context) : context_(context) {}

    /// Schedules the file's values and, with a URL and a client, starts the fetch.
    void Start(HttpClient* client = nullptr);
    bool HasArrived() const { return arrived_; }
    SdkEvent<> OnValuesArrived;

    std::optional<std::string> Find(std::string_view key) const;
    std::string GetString(std::string_view key, std::string_view fallback) const;
    /// Typed reads: a value that does not parse gives the fallback with a warning.
    int GetInt(std::string_view key, int fallback) const;
    float GetFloat(std::string_view key, float fallback) const;
    bool GetBool(std::string_view key, bool fallback) const;

    /// Makes the values arrive with these entries merged in (tests, the debug console).
    void Set(std::string key, std::string value);
    void Clear(std::string_view key);
    void ClearAll();
    const std::map<std::string, std::string, std::less<>>& Values() const { return values_; }

    /// Merges a JSON object's entries (the file's or the fetched body); false when it is not one.
    bool MergeJson(std::string_view text, std::string_view origin);

private:
    void ArriveFromFile(const std::filesystem::path& file);
    void Arrive();
    std::future<FileText> fileRead_;
    SdkContext& context_;
    std::map<std::string, std::string, std::less<>> values_;
    bool arrived_ = false;
};

} // namespace engine
