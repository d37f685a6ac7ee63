/*
 * Builds the hair materials from a JSON table and finds them again by name. FromJson turns each
 * JSON entry into a material through MaterialOf and sorts the results into the gradient, rainbow
 * and normal lists plus the ice material. An entry without a usable name becomes a null material
 * inside its row, so the lookups read names through a null-tolerant helper. The Get methods share
 * one linear search and differ in the list and the name they compare.
 */
#include "game/core/MaterialManager.h"

#include "engine/core/Log.h"
#include "engine/json/JsonParse.h"
#include "engine/render/Material.h"

#include <nlohmann/json.hpp>

namespace Felmora {

namespace {

/// "#RRGGBB" or "#RRGGBBAA"; white for anything else.
engine::Color ParseColor(const std::string& text) {
    // Reads two hex digits as 0 to 1: "#FF8800" gives 255/255 = 1, 136/255 = about 0.53 and 0. It
    // must run only after the checks below, since std::stoi throws on text without digits and
    // substr on a position past the end.
    auto hex = [&](std::size_t at) { return std::stoi(text.substr(at, 2), nullptr, 16) / 255.0f; };
    if (text.size() != 7 && text.size() != 9) return engine::Color::White();
    if (text[0] != '#' || text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
        return engine::Color::White();
    // Seven characters carry no alpha, so the colour is opaque; in "#BFEFFFCC" the last pair gives
    // 204/255 = 0.8.
    return {hex(1), hex(3), hex(5), text.size() == 9 ? hex(7) : 1.0f};
}

// Gives null when the entry is no object or lacks a text name, which lets callers pass an empty
// JSON value for a missing field.
MaterialPtr MaterialOf(const nlohmann::json& j) {
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string()) return nullptr;
    MaterialPtr m = engine::Material::Create(j["name"].get<std::string>());
    m->SetColor(ParseColor(j.value("color", std::string("#FFFFFF"))));
    // A gradient hair runs from its colour at the root through its middle colour to its tip colour.
    for (const auto& [field, property] :
         {std::pair{"midColor", "_MidColor"}, std::pair{"tipColor", "_TipColor"}})
        if (j.contains(field) && j[field].is_string())
            m->SetColor(property, ParseColor(j[field].get<std::string>()));
    return m;
}

// A row is kept even when one or both of its materials are null, so users of a row must check
// them.
std::vector<InGameGradientMaterial> GradientsOf(const nlohmann::json& list) {
    std::vector<InGameGradientMaterial> out;
    if (!list.is_array()) return out;
    for (const auto& e : list)
        if (e.is_object())
            out.push_back({MaterialOf(e.value("hairMat", nlohmann::json())),
                           MaterialOf(e.value("characterHeadMat", nlohmann::json()))});
    return out;
}

// The result points into the vector, so it is valid only until that list is changed or its manager
// is destroyed.
template <class Row, class Name>
const Row* FirstNamed(const std::vector<Row>& rows, std::string_view name, Name nameOf) {
    for (const Row& row : rows)
        if (nameOf(row) == name) return &row;
    return nullptr;
}

// A null material compares as an empty name, so the search can pass over such rows without
// dereferencing them.
std::string NameOf(const MaterialPtr& m) {
    return m ? m->Name() : std::string();
}

} // namespace

bool MaterialManager::FromJson(std::string_view text, std::string_view origin) {
    nlohmann::json doc = engine::json::Parse(text, origin);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Log::Errorf("{}: a material table is a JSON object", origin);
        return false;
    }
    showroomHairMaterials = GradientsOf(doc.value("showroomHairMaterials", nlohmann::json()));
    gameGradientHairMaterials = GradientsOf(doc.value("gameGradientHairMaterials", nlohmann::json()));
    for (const auto& e : doc.value("rainbowMaterials", nlohmann::json::array())) {
        if (!e.is_object()) continue;
        RainbowHair row;
        row.type = e.value("type", std::string());
        // Unusable entries are stored as null instead of being skipped, which keeps the positions
        // equal to those in the file.
        for (const auto& m : e.value("rainbowMaterials", nlohmann::json::array()))
            row.rainbowMaterials.push_back(MaterialOf(m));
        row.headMaterial = MaterialOf(e.value("headMaterial", nlohmann::json()));
        row.collectableHairColor = MaterialOf(e.value("collectableHairColor", nlohmann::json()));
        rainbowMaterials.push_back(std::move(row));
    }
    for (const auto& e : doc.value("normalHairs", nlohmann::json::array())) {
        if (!e.is_object()) continue;
        // A missing group is parsed as empty text and ends in the error below; the remaining rows
        // are still read.
        auto group = EnumNames::Parse<StudioZorvik::HairColorGroupType>(e.value("group", std::string()));
        if (!group) {
            engine::Log::Errorf("{}: a normal hair row needs a colour group: {}", origin, e.dump());
            continue;
        }
        normalHairs.push_back({*group, MaterialOf(e.value("hairMaterial", nlohmann::json()))});
    }
    // Without a usable "iceMat" entry this becomes null.
    iceMat = MaterialOf(doc.value("iceMat", nlohmann::json()));
    return true;
}

const RainbowHair* MaterialManager::GetRainBowHair(std::string_view hairName) const {
    return FirstNamed(rainbowMaterials, hairName, [](const RainbowHair& r) { return r.type; });
}

const InGameGradientMaterial*
MaterialManager::GetShowroomGradientHairMaterial(std::string_view matName) const {
    return FirstNamed(showroomHairMaterials, matName,
                      [](const InGameGradientMaterial& r) { return NameOf(r.hairMat); });
}

// Searches by the hair material's name, not the head's, and only among the looks used in the game;
// the showroom list is separate and may hold the same name.
const InGameGradientMaterial* MaterialManager::GetGameGradientHairMaterial(std::string_view matName) const {
    return FirstNamed(gameGradientHairMaterials, matName,
                      [](const InGameGradientMaterial& r) { return NameOf(r.hairMat); });
}

// Rows store the group as an enum value, so its name, such as "Group1", is produced for each
// comparison.
const NormalHairColor* MaterialManager::GetNormalHairInfo(std::string_view groupName) const {
    return FirstNamed(normalHairs, groupName,
                      [](const NormalHairColor& r) { return EnumNames::ToString(r.colorGroup); });
}

// Unlike GetNormalHairInfo, this matches the material's own name, such as "Hair_Orange", and hands
// out shared ownership.
MaterialPtr MaterialManager::GetNormalHairMaterial(std::string_view materialName) const {
    const NormalHairColor* row = FirstNamed(normalHairs, materialName,
                                            [](const NormalHairColor& r) { return NameOf(r.hairMaterial); });
    return row ? row->hairMaterial : nullptr;
}

} // namespace Felmora
