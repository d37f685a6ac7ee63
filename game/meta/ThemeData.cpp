/*
 * Turns JSON into theme looks and finds them by theme type. The two readers treat errors
 * differently: ReadThemeDatas stops at the first bad row and returns its message, while
 * ThemeList::FromJson logs a bad theme, skips it and carries on. Both build each entry in a local
 * value and add it only once it is complete, so no half-read theme reaches a list. They share
 * small field readers that leave the target's default alone when a key is absent.
 */
#include "game/meta/ThemeData.h"

#include "game/framework/ZorvikLogger.h"

#include "engine/assets/FieldCodec.h"
#include "engine/json/JsonParse.h"
#include "engine/platform/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

#include <nlohmann/json.hpp>

namespace StudioZorvik {

namespace {

// A missing key is no error and keeps the value already in out, so callers set their defaults
// beforehand. A null value does fail, unlike in ReadTexture. The message names the key, since
// callers pass it on as it is.
bool ReadColour(const nlohmann::json& row, const char* key, engine::Color& out, std::string& error) {
    auto it = row.find(key);
    if (it == row.end()) return true;
    if (!it->is_string()) {
        error = std::string(key) + " is not a colour text";
        return false;
    }
    std::string why;
    if (!engine::detail::ReadHexColor(it->get<std::string>(), out, why)) {
        error = std::string(key) + ": " + why;
        return false;
    }
    return true;
}

// A bad number never fails the theme. It falls back instead of being clamped: with a fallback of
// 1, a value of 12 gives 1, not 10, while exactly 10 is kept.
float ReadFloat(const nlohmann::json& row, const char* key, float fallback) {
    auto it = row.find(key);
    if (it == row.end() || !it->is_number()) return fallback;
    const float v = it->get<float>();
    // Shader factors: anything outside a generous range is a typo in the file.
    return v >= -10.0f && v <= 10.0f ? v : fallback;
}

/// A texture by asset name; an empty text (or no key) is no texture.
bool ReadTexture(const nlohmann::json& row, const char* key, std::shared_ptr<engine::Texture>& out,
                 std::string& error) {
    auto it = row.find(key);
    if (it == row.end() || it->is_null()) return true;
    if (!it->is_string()) {
        error = std::string(key) + " is not a texture name";
        return false;
    }
    const std::string name = it->get<std::string>();
    // The name comes from a data file, so it must pass as a relative path before any texture is
    // looked up.
    if (!name.empty() && !engine::Resources::IsSafeRelativePath(name)) {
        error = std::string(key) + ": " + name + " is not a plain asset name";
        return false;
    }
    out = engine::Texture::Named(name);
    return true;
}

} // namespace

// The first match wins if a type occurs twice. The pointer refers into the caller's vector, so it
// holds only until that vector changes.
const ThemeData* FindThemeData(const std::vector<ThemeData>& datas, ThemeType type) {
    for (const ThemeData& d : datas)
        if (d.ThemeType == type) return &d;
    return nullptr;
}

bool ReadThemeDatas(const nlohmann::json& j, std::vector<ThemeData>& out, std::string& error) {
    // Emptied first, so old rows never mix with new ones. After a failure, out still holds the
    // rows read before the bad one, so callers must go by the returned value.
    out.clear();
    if (!j.is_array()) {
        error = "expected a list of theme looks";
        return false;
    }
    for (const nlohmann::json& row : j) {
        if (!row.is_object() || !row.contains("ThemeType") || !row["ThemeType"].is_string()) {
            error = "a theme look needs a ThemeType";
            return false;
        }
        auto type = EnumNames::Parse<ThemeType>(row["ThemeType"].get<std::string>());
        if (!type) {
            error = "unknown theme " + row["ThemeType"].dump();
            return false;
        }
        ThemeData data;
        data.ThemeType = *type;
        // The list is optional: a row without it still yields an entry, with no materials.
        if (auto it = row.find("ThemeMaterialDatas"); it != row.end()) {
            if (!it->is_array()) {
                error = "ThemeMaterialDatas is not a list";
                return false;
            }
            for (const nlohmann::json& m : *it) {
                if (!m.is_object()) {
                    error = "a ThemeMaterialData is not an object";
                    return false;
                }
                ThemeMaterialData look;
                // The chain stops at the first failure, so error describes that field and is not
                // overwritten by a later one.
                if (!ReadTexture(m, "AlbedoTexture", look.AlbedoTexture, error) ||
                    !ReadColour(m, "AlbedoColor", look.AlbedoColor, error) ||
                    !ReadTexture(m, "EmissionTexture", look.EmissionTexture, error) ||
                    !ReadColour(m, "EmissionColor", look.EmissionColor, error))
                    return false;
                data.ThemeMaterialDatas.push_back(std::move(look));
            }
        }
        out.push_back(std::move(data));
    }
    return true;
}

// Returns a pointer into Lists, which the next FromJson call clears, so it must not be kept across
// a reload.
const ThemeMaterialList* ThemeList::Find(ThemeType type) const {
    for (const StudioZorvik::ThemeMaterialList& list : Lists)
        if (list.ThemeType == type) return &list;
    return nullptr;
}

// False means that the document itself has the wrong shape, and Lists is then empty. Skipped
// themes still give true, even if none is left, so true does not promise that Find succeeds.
bool ThemeList::FromJson(std::string_view text, std::string_view origin, const MaterialResolver& resolve) {
    Lists.clear();
    const nlohmann::json doc = engine::json::Parse(text, origin);
    const std::string where(origin);
    if (!doc.is_object() || !doc.contains("themes") || !doc["themes"].is_array()) {
        ZorvikLogger::ErrorLog("Themes: " + where + " needs an array \"themes\"");
        return false;
    }
    for (const nlohmann::json& row : doc["themes"]) {
        std::string error;
        StudioZorvik::ThemeMaterialList list;
        if (!row.is_object() || !row.contains("ThemeType") || !row["ThemeType"].is_string()) {
            ZorvikLogger::ErrorLog("Themes: " + where + ": a theme needs a ThemeType");
            continue;
        }
        auto type = EnumNames::Parse<ThemeType>(row["ThemeType"].get<std::string>());
        if (!type) {
            ZorvikLogger::ErrorLog("Themes: " + where + ": unknown theme " + row["ThemeType"].dump());
            continue;
        }
        list.ThemeType = *type;
        // Zero alpha marks a colour as not given, which the sky test below relies on.
        engine::Color top{0, 0, 0, 0}, bottom{0, 0, 0, 0};
        bool ok = ReadColour(row, "FogColor", list.FogColor, error) &&
                  ReadColour(row, "AmbientColor", list.AmbientColor, error) &&
                  ReadColour(row, "SkyTopColor", top, error) &&
                  ReadColour(row, "SkyBottomColor", bottom, error);
        // One visible colour is enough. With only SkyTopColor set, the gradient runs to a
        // transparent black bottom; with neither, no sky material is made and Skybox keeps its
        // default.
        if (ok && (top.a > 0 || bottom.a > 0)) {
            list.Skybox = engine::Material::Create("Skybox " + EnumNames::ToString(*type), "Skybox/Gradient");
            list.Skybox->SetColor("_TopColor", top);
            list.Skybox->SetColor("_BottomColor", bottom);
        }
        if (ok && row.contains("MaterialDatas") && row["MaterialDatas"].is_array()) {
            for (const nlohmann::json& m : row["MaterialDatas"]) {
                if (!m.is_object()) continue;
                MaterialData data;
                if (m.contains("Material") && m["Material"].is_string()) {
                    const std::string name = m["Material"].get<std::string>();
                    // The resolver may be empty, so it is tested before the call; the material is
                    // then null, just as for a name it does not know.
                    data.Material = resolve ? resolve(name) : nullptr;
                    if (!data.Material)
                        ZorvikLogger::ErrorLog("Themes: " + where + ": no material " + name +
                                               " (entry skipped)");
                }
                // One unreadable colour or texture drops the whole theme, not just this entry: ok
                // turns false, the loop ends, and the check below logs the error and skips the
                // push.
                if (!ReadColour(m, "AlbedoColor", data.AlbedoColor, error) ||
                    !ReadColour(m, "EmissionColor", data.EmissionColor, error) ||
                    !ReadTexture(m, "AlbedoTexture", data.AlbedoTexture, error) ||
                    !ReadTexture(m, "EmissionTexture", data.EmissionTexture, error)) {
                    ok = false;
                    break;
                }
                // Missing or out-of-range factors become 0 for the grading and 1 for the other
                // three.
                data.ColorGrading = ReadFloat(m, "ColorGrading", 0);
                data.Contrast = ReadFloat(m, "Contrast", 1);
                data.Saturation = ReadFloat(m, "Saturation", 1);
                data.Brightness = ReadFloat(m, "Brightness", 1);
                list.MaterialDatas.push_back(std::move(data));
            }
        }
        if (!ok) {
            ZorvikLogger::ErrorLog("Themes: " + where + ": " + EnumNames::ToString(*type) + ": " + error +
                                   " (theme skipped)");
            continue;
        }
        Lists.push_back(std::move(list));
    }
    return true;
}

} // namespace StudioZorvik
