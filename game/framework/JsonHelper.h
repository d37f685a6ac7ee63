#pragma once
// JSON text of an array, written and read as the one member "name" of a wrapper object:
//     {"name":[{...},{...}]}
// Element types need nlohmann to_json / from_json.

#include "engine/core/Log.h"
#include "engine/json/JsonParse.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace StudioZorvik {

class JsonHelper {
public:
    JsonHelper() = delete;

    template <class T> struct Wrapper { std::vector<T> name; };

    /// The "name" array of the text. Text that is not such an object logs a warning and gives an empty array.
    template <class T> static std::vector<T> FromJson(std::string_view json) {
        nlohmann::json doc = engine::json::Parse(json, "JsonHelper");
        if (doc.is_discarded() || !doc.is_object()) {
            engine::Log::Warning("JsonHelper: the text is not a JSON object");
            return {};
        }
        auto it = doc.find("name");
        if (it == doc.end() || it->is_null()) return {};
        try {
            return it->get<std::vector<T>>();
        } catch (const nlohmann::json::exception& e) {
            engine::Log::Warningf("JsonHelper: bad \"name\" array: {}", e.what());
            return {};
        }
    }

    /// {"name":[...]}, compact or indented by four spaces.
    template <class T> static std::string ToJson(const std::vector<T>& array, bool prettyPrint = false) {
        nlohmann::json doc = nlohmann::json::object();
        doc["name"] = nlohmann::json::array();
        for (const T& item : array)
            doc["name"].push_back(item);
        return prettyPrint ? doc.dump(4) : doc.dump();
    }
};

} // namespace StudioZorvik
