/*
 * Holds text values by key that come from a file, an HTTP response and direct Set calls, merged
 * into one map where a later writer replaces an earlier one. Start launches the file read on a
 * worker, and the merge happens later in a scheduler callback. Arrive is the gate for readers:
 * before it, Find returns nothing even if the map already has entries. The typed getters build on
 * Find and parse on every read, so a malformed value warns when it is read, not when it is merged.
 */
#include "engine/sdk/RemoteConfigStore.h"

#include "engine/core/Log.h"
#include "engine/json/JsonParse.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/FileRead.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <sstream>

namespace engine {

void RemoteConfigStore::Start(HttpClient* client) {
    std::filesystem::path file =
        context_.userDataDir.empty()
            ? std::filesystem::path()
            : context_.userDataDir /
                  context_.settings.String("publisher/remote_config_file", "remote_config.json");
    double delay = context_.settings.Double("publisher/remote_config_arrival_seconds", 0.5);
    context_.recorder.Record("publisher", "remote_config_start", {{"file", file.string()}});
    // The file is read on a worker while the arrival delay runs, never on a frame: only a regular file
    // under the cap is read at all, so the worker cannot stall either.
    if (!file.empty())
        fileRead_ =
            std::async(std::launch::async, [file] { return ReadRegularFile(file, kMaxSettingsFileBytes); });
    // Scheduled even when there is no file to read, because this callback is what opens the store
    // when no fetch is made.
    context_.scheduler.After(delay, [this, file] { ArriveFromFile(file); });
    std::string url = context_.settings.String("publisher/remote_config_url");
    if (!url.empty() && client) {
        // The fetch runs independently of the file: for a key in both, the one merged last wins,
        // and whichever arrives first raises the event.
        client->Send(HttpRequest::Get(url), [this, url](const HttpResponse& r) {
            if (r.IsNetworkError() || r.status != 200) {
                Log::Warningf("Remote config: fetch failed ({} {}); keeping the values we have",
                              HttpErrorName(r.error), r.status);
                return;
            }
            if (MergeJson(r.body, url)) Arrive();
        });
    }
}

bool RemoteConfigStore::MergeJson(std::string_view text, std::string_view origin) {
    OrderedJson j = json::Parse<OrderedJson>(text, origin);
    // Checked before the loop, so broken text or an array such as [1,2] leaves the existing values
    // untouched.
    if (j.is_discarded() || !j.is_object()) {
        Log::Errorf("Remote config: {} is not a JSON object; ignored", origin);
        return false;
    }
    // Strings are stored without quotes and other values as their JSON text: 3 becomes "3" and a
    // nested object its serialized form. A null is skipped, so an earlier value for that key
    // stays.
    for (auto& [key, value] : j.items()) {
        if (value.is_string())
            values_[key] = value.get<std::string>();
        else if (!value.is_null())
            values_[key] = value.dump();
    }
    return true;
}

void RemoteConfigStore::ArriveFromFile(const std::filesystem::path& file) {
    if (fileRead_.valid()) {
        // A read that is not done yet is looked at again next frame, after a short grace so that a
        // small file arrives at the same frame in every run.
        if (fileRead_.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) {
            context_.scheduler.After(0.0, [this, file] { ArriveFromFile(file); });
            return;
        }
        // A future gives its result once; afterwards fileRead_ is no longer valid.
        const FileText read = fileRead_.get();
        if (read.text)
            MergeJson(*read.text, file.string());
        else if (!read.missing)
            Log::Errorf("Remote config: cannot read {} ({}); keeping the built-in values", file.string(),
                        read.error);
    }
    // Also reached when the file is missing, unreadable or malformed, so listeners are still told
    // and readers fall back to their defaults.
    Arrive();
}

void RemoteConfigStore::Arrive() {
    // Later arrivals are recorded but not raised, so listeners hear of the first one only, until
    // ClearAll resets the flag.
    bool first = !arrived_;
    arrived_ = true;
    context_.recorder.Record("publisher", "remote_config_arrived", {{"count", values_.size()}});
    if (first) OnValuesArrived.Raise();
}

std::optional<std::string> RemoteConfigStore::Find(std::string_view key) const {
    if (!arrived_) return std::nullopt;
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

std::string RemoteConfigStore::GetString(std::string_view key, std::string_view fallback) const {
    return Find(key).value_or(std::string(fallback));
}

namespace {
std::string Trimmed(std::string s) {
    auto sp = [](unsigned char c) { return std::isspace(c) != 0; };
    s.erase(s.begin(), std::find_if_not(s.begin(), s.end(), sp));
    // The reverse search stops at the last non-space character and base() points just past it, so
    // " 42 " ends up as "42" and a blank string as empty.
    s.erase(std::find_if_not(s.rbegin(), s.rend(), sp).base(), s.end());
    return s;
}
} // namespace

int RemoteConfigStore::GetInt(std::string_view key, int fallback) const {
    auto v = Find(key);
    if (!v) return fallback;
    std::string t = Trimmed(*v);
    int out = 0;
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
    // The whole text has to be used up: "12px" yields 12 but stops at the "p", so the fallback is
    // returned. A number too large for int fails through ec.
    if (ec != std::errc() || ptr != t.data() + t.size() || t.empty()) {
        Log::Warningf("Remote config: \"{}\" = \"{}\" is not an integer; using {}", key, *v, fallback);
        return fallback;
    }
    return out;
}

float RemoteConfigStore::GetFloat(std::string_view key, float fallback) const {
    auto v = Find(key);
    if (!v) return fallback;
    std::string t = Trimmed(*v);
    float out = 0;
    // Parsing ignores the locale, so the decimal separator is a point everywhere; exponents work
    // too, and "1e3" gives 1000.
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
    if (ec != std::errc() || ptr != t.data() + t.size() || t.empty()) {
        Log::Warningf("Remote config: \"{}\" = \"{}\" is not a number; using {}", key, *v, fallback);
        return fallback;
    }
    return out;
}

bool RemoteConfigStore::GetBool(std::string_view key, bool fallback) const {
    auto v = Find(key);
    if (!v) return fallback;
    std::string t = Trimmed(*v);
    // Lowercasing after trimming lets " TRUE" count as true, while "yes" matches none of the four
    // spellings and warns.
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
    if (t == "true" || t == "1") return true;
    if (t == "false" || t == "0") return false;
    Log::Warningf("Remote config: \"{}\" = \"{}\" is not true or false; using {}", key, *v, fallback);
    return fallback;
}

void RemoteConfigStore::Set(std::string key, std::string value) {
    values_[std::move(key)] = std::move(value);
    // The first Set opens the store without waiting for file or fetch; once it is open, new values
    // are readable at once with no further event.
    if (!arrived_) Arrive();
}

void RemoteConfigStore::Clear(std::string_view key) {
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
}

void RemoteConfigStore::ClearAll() {
    values_.clear();
    arrived_ = false;
}

} // namespace engine
