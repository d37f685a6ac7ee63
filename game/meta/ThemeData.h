#pragma once
// The themes as data: one look per ThemeType (skybox colours, fog and ambient light, and the shared
// materials it rewrites), read from a JSON file such as assets/Data/Themes.json:
//     {"themes": [{"ThemeType": "halloween_theme", "SkyTopColor": "#1B0F2E", "SkyBottomColor": "#FF7A1A",
//                  "FogColor": "#3A2450", "AmbientColor": "#7A5A8C",
//                  "MaterialDatas": [{"Material": "#E9E4F2", "AlbedoColor": "#4A3A5C",
//                                     "AlbedoTexture": "Themes/Road_halloween",
//                                     "EmissionColor": "#00000000", "ColorGrading": 0, "Contrast": 1,
//                                     "Saturation": 1, "Brightness": 1}]}]}
// "Material" names a shared material by the text the scene files give it (a renderer's colour); a
// texture is an asset name (the window draws Sprites/<name>.png).
//
// The components that carry their own looks per theme (ThemeMaterialController, ThemeParticleObject)
// hold ThemeData records, written in the scene files as
//     "_themeDatas": [{"ThemeType": "halloween_theme", "ThemeMaterialDatas": [
//                        {"AlbedoTexture": "Themes/Spark_halloween", "AlbedoColor": "#FFFFFFFF",
//                         "EmissionTexture": "", "EmissionColor": "#00000000"}]}]

#include "game/core/records/ThemeType.h"

#include "engine/core/Math.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Material;
class Texture;
} // namespace engine

namespace StudioZorvik {

/// One shared material a theme rewrites, with the values it writes.
struct MaterialData {
    std::shared_ptr<engine::Material> Material;
    engine::Color AlbedoColor{0, 0, 0, 0};
    std::shared_ptr<engine::Texture> AlbedoTexture;
    engine::Color EmissionColor{0, 0, 0, 0};
    std::shared_ptr<engine::Texture> EmissionTexture;
    float ColorGrading = 0;
    float Contrast = 1;
    float Saturation = 1;
    float Brightness = 1;
};

/// The look of one theme.
struct ThemeMaterialList {
    StudioZorvik::ThemeType ThemeType = StudioZorvik::ThemeType::normal_theme;
    std::shared_ptr<engine::Material> Skybox;
    engine::Color FogColor{0.5f, 0.5f, 0.5f, 1};
    engine::Color AmbientColor{0.2f, 0.2f, 0.2f, 1};
    std::vector<MaterialData> MaterialDatas;
};

/// One look a component carries for a theme.
struct ThemeMaterialData {
    std::shared_ptr<engine::Texture> AlbedoTexture;
    engine::Color AlbedoColor{1, 1, 1, 1};
    std::shared_ptr<engine::Texture> EmissionTexture;
    engine::Color EmissionColor{0, 0, 0, 0};
};

struct ThemeData {
    StudioZorvik::ThemeType ThemeType = StudioZorvik::ThemeType::normal_theme;
    std::vector<ThemeMaterialData> ThemeMaterialDatas;
};

/// The first entry of that theme, or null.
const ThemeData* FindThemeData(const std::vector<ThemeData>& datas, ThemeType type);

/// Reads a component's "_themeDatas" value; false with the reason when it is not a list of looks.
bool ReadThemeDatas(const nlohmann::json& j, std::vector<ThemeData>& out, std::string& error);

/// Every theme's look; lookups take the first entry of a type.
struct ThemeList {
    std::vector<StudioZorvik::ThemeMaterialList> Lists;

    const StudioZorvik::ThemeMaterialList* Find(ThemeType type) const;

    /// Finds the shared material a "Material" text names; null when there is none.
    using MaterialResolver = std::function<std::shared_ptr<engine::Material>(const std::string&)>;
    /// Reads the file's text. A theme with an unknown type or a bad colour is skipped with an error line;
    /// a material entry whose material cannot be found keeps an empty material (skipped when applied).
    /// False (and an empty list) when the text is not a theme list at all.
    bool FromJson(std::string_view text, std::string_view origin, const MaterialResolver& resolve);
};

/// Every live component of a themed kind (ThemeMaterialController, ThemeParticleObject), made, copied
/// from a template or cloned, in the order they were made: a theme change reaches them all without a
/// search of every object of the scenes. Derive T from ThemedInstances<T>.
template <class T> class ThemedInstances {
public:
    /// A copy: what the caller does with them may make or let go of more.
    static std::vector<T*> All() {
        std::vector<T*> all;
        all.reserve(List().size());
        for (ThemedInstances* i : List())
            all.push_back(static_cast<T*>(i));
        return all;
    }

protected:
    ThemedInstances() { Add(); }
    ThemedInstances(const ThemedInstances&) { Add(); }
    ThemedInstances& operator=(const ThemedInstances&) { return *this; }
    ~ThemedInstances() {
        std::vector<ThemedInstances*>& list = List();
        ThemedInstances* last = list.back();
        list[index_] = last;
        last->index_ = index_;
        list.pop_back();
    }

private:
    void Add() {
        index_ = List().size();
        List().push_back(this);
    }
    static std::vector<ThemedInstances*>& List() {
        // Never destroyed: components let go during static destruction still find it.
        static auto* list = new std::vector<ThemedInstances*>;
        return *list;
    }
    std::size_t index_ = 0;
};

} // namespace StudioZorvik
