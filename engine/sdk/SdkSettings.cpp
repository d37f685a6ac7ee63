/*
 * Loads the tunable values from two JSON files into one tree and answers typed lookups by slash
 * path. Load lays the user's file over the defaults and hands the merged tree to the constructor;
 * the getters then work on that tree alone. Each typed getter goes through Read, which locates the
 * value with Find and tests its kind before converting, so a missing or mistyped setting yields
 * the caller's fallback instead of an exception.
 */
#include "engine/sdk/SdkSettings.h"

#include "engine/core/Log.h"
#include "engine/json/JsonParse.h"
#include "engine/platform/FileRead.h"
#include "engine/platform/Resources.h"

#include <fstream>
#include <sstream>

namespace engine {

namespace {
// "ads/app_key" becomes "/ads/app_key", since a JSON pointer has to begin with a slash. A
// malformed "~" escape makes the constructor throw, which is why Find and Set call this inside
// their try blocks.
OrderedJson::json_pointer Pointer(std::string_view path) {
    std::string p = "/";
    p += path;
    return OrderedJson::json_pointer(p);
}

bool ReadObjectFile(const std::filesystem::path& file, OrderedJson& out) {
    const FileText read = ReadRegularFile(file, kMaxSettingsFileBytes);
    if (!read.text) {
        if (!read.missing)
            Log::Errorf("SDK settings: cannot read {} ({}); its values are ignored", file.string(),
                        read.error);
        return false;
    }
    OrderedJson j = json::Parse<OrderedJson>(*read.text, file.string());
    if (j.is_discarded() || !j.is_object()) {
        Log::Errorf("SDK settings: {} is not a JSON object; its values are ignored", file.string());
        return false;
    }
    out = std::move(j);
    return true;
}
} // namespace

std::filesystem::path SdkSettings::DefaultsFile() {
    return std::filesystem::path(Resources::DefaultAssetsFolder()) / "settings" / "sdk.json";
}

SdkSettings SdkSettings::Load(const std::filesystem::path& defaultsFile,
                              const std::filesystem::path& userDataDir) {
    OrderedJson values = OrderedJson::object();
    // ReadObjectFile passes over a missing file silently, so this line is what reports it; values
    // then stays an empty object.
    if (!ReadObjectFile(defaultsFile, values))
        Log::Errorf("SDK settings: cannot read the defaults {}; built-in fallbacks apply",
                    defaultsFile.string());
    if (!userDataDir.empty()) {
        OrderedJson user;
        std::filesystem::path userFile = userDataDir / kUserFileName;
        // merge_patch goes down into nested objects but replaces arrays whole, and a null in the
        // user's file removes that default.
        if (std::filesystem::exists(userFile) && ReadObjectFile(userFile, user)) values.merge_patch(user);
    }
    return SdkSettings(std::move(values));
}

const OrderedJson* SdkSettings::Find(std::string_view path) const {
    try {
        auto ptr = Pointer(path);
        if (!values_.contains(ptr)) return nullptr;
        return &values_.at(ptr);
    } catch (const std::exception&) {
        return nullptr;
    }
}

bool SdkSettings::Has(std::string_view path) const {
    return Find(path) != nullptr;
}

template <class T>
T SdkSettings::Read(std::string_view path, T fallback, bool (OrderedJson::*isKind)() const noexcept) const {
    const OrderedJson* v = Find(path);
    if (!v) return fallback;
    if (!((*v).*isKind)()) {
        Log::Warningf("SDK settings: \"{}\" has the wrong kind of value; using the default", path);
        return fallback;
    }
    return v->get<T>();
}

std::string SdkSettings::String(std::string_view path, std::string fallback) const {
    return Read<std::string>(path, std::move(fallback), &OrderedJson::is_string);
}
bool SdkSettings::Bool(std::string_view path, bool fallback) const {
    return Read<bool>(path, fallback, &OrderedJson::is_boolean);
}
int SdkSettings::Int(std::string_view path, int fallback) const {
    return Read<int>(path, fallback, &OrderedJson::is_number_integer);
}
// is_number also accepts integers, so 5 reads as 5.0 here, while Int turns down 5.0 and gives its
// fallback.
double SdkSettings::Double(std::string_view path, double fallback) const {
    return Read<double>(path, fallback, &OrderedJson::is_number);
}

void SdkSettings::Set(std::string_view path, OrderedJson value) {
    try {
        // Missing levels are created on the way; a path that runs through a text or a number
        // throws and ends in the warning.
        values_[Pointer(path)] = std::move(value);
    } catch (const std::exception& ex) {
        Log::Warningf("SDK settings: cannot set \"{}\": {}", path, ex.what());
    }
}

} // namespace engine
