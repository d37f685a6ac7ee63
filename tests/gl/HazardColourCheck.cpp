/*
 * Compares renderer colours in level templates with the colours hair pickups take and reports
 * those that lie too close. The overload taking a folder loads the JSON and calls the overload
 * taking documents, which collects the pickup colours, then runs Visit on the templates IsHazard
 * accepts. Hazard status is decided for a whole template, not part by part. Unreadable or absent
 * input also comes back as a problem line, so an empty result means pickup colours were found.
 */
#include "HazardColourCheck.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace layoutcheck {
namespace {

using Rgb = std::array<int, 3>;

// Reads the first seven characters, "#10D0FF" giving 16, 208, 255, and ignores what follows. On
// false, out may already hold the leading channels, so callers use it only on true.
bool ParseHex(const std::string& text, Rgb& out) {
    if (text.size() < 7 || text[0] != '#') return false;
    for (int i = 0; i < 3; ++i) {
        char* end = nullptr;
        const std::string part = text.substr(1 + 2 * i, 2);
        const long v = std::strtol(part.c_str(), &end, 16);
        if (end == nullptr || *end != '\0') return false;
        out[static_cast<std::size_t>(i)] = static_cast<int>(v);
    }
    return true;
}

double Between(const Rgb& a, const Rgb& b) {
    double sum = 0;
    for (std::size_t i = 0; i < 3; ++i)
        sum += (a[i] - b[i]) * (a[i] - b[i]);
    return std::sqrt(sum);
}

struct Pickup {
    std::string name, hex;
    Rgb rgb;
};

void AddPickup(std::vector<Pickup>& out, const nlohmann::json& material) {
    if (!material.is_object()) return;
    // A gradient or rainbow pickup shows its middle and tip colours as well.
    for (const char* field : {"color", "midColor", "tipColor"}) {
        const std::string hex = material.value(field, std::string());
        Rgb rgb{};
        // A missing field arrives as an empty string, which ParseHex refuses, so one material adds
        // up to three entries, all under the same name.
        if (ParseHex(hex, rgb)) out.push_back({material.value("name", std::string("?")), hex, rgb});
    }
}

std::vector<Pickup> PickupColours(const nlohmann::json& materials) {
    std::vector<Pickup> out;
    auto each = [&](const char* list, const char* field) {
        if (materials.contains(list) && materials[list].is_array())
            for (const nlohmann::json& e : materials[list])
                if (e.is_object() && e.contains(field)) AddPickup(out, e[field]);
    };
    each("normalHairs", "hairMaterial");
    each("gameGradientHairMaterials", "hairMat");
    each("rainbowMaterials", "collectableHairColor");
    return out;
}

// Searches the whole tree and ignores "active": one hidden child tagged "Fail" is enough to have
// the template's visible parts checked.
bool IsHazard(const nlohmann::json& node) {
    if (!node.is_object()) return false;
    const std::string tag = node.value("tag", std::string());
    if (tag == "Saw" || tag == "Fail") return true;
    if (node.contains("components") && node["components"].is_array())
        for (const nlohmann::json& c : node["components"])
            if (c.is_object() && c.value("type", std::string()) == "ObstacleFever") return true;
    if (node.contains("children") && node["children"].is_array())
        for (const nlohmann::json& child : node["children"])
            if (IsHazard(child)) return true;
    return false;
}

void Visit(const std::string& name, const nlohmann::json& node, const std::string& path,
           const std::vector<Pickup>& pickups, double distance, std::vector<std::string>& problems) {
    // A missing "active" counts as shown. Returning here drops the whole subtree, including
    // children that are active themselves.
    if (!node.is_object() || !node.value("active", true)) return; // hidden until something happens
    const std::string here =
        path.empty() ? node.value("name", std::string()) : path + "/" + node.value("name", std::string());
    if (node.contains("components") && node["components"].is_array())
        for (const nlohmann::json& c : node["components"]) {
            if (!c.is_object() || c.value("type", std::string()) != "MeshRenderer" || !c.contains("fields"))
                continue;
            const std::string hex = c["fields"].value("color", std::string());
            Rgb rgb{};
            if (!ParseHex(hex, rgb)) continue;
            for (const Pickup& p : pickups) {
                const double d = Between(rgb, p.rgb);
                // A distance equal to the limit passes. The unrounded value decides, so 39.6 is
                // reported under a limit of 40 although the line prints 40.
                if (d >= distance) continue;
                std::ostringstream line;
                line << name << ": " << here << ": hazard colour " << hex << " lies " << std::lround(d)
                     << " from pickup " << p.name << " " << p.hex;
                problems.push_back(line.str());
                // One line per renderer: it names the first pickup in list order that is too
                // close, not necessarily the nearest.
                break;
            }
        }
    if (node.contains("children") && node["children"].is_array())
        for (const nlohmann::json& child : node["children"])
            Visit(name, child, here, pickups, distance, problems);
}

} // namespace

std::vector<std::string> HazardColourProblems(const nlohmann::json& materials,
                                              const std::map<std::string, nlohmann::json>& templates,
                                              double distance) {
    std::vector<std::string> problems;
    const std::vector<Pickup> pickups = PickupColours(materials);
    // With no pickups nothing could be too close and every hazard would pass, so this is a problem
    // itself.
    if (pickups.empty()) return {"materials: no pickup colours found"};
    for (const auto& [name, doc] : templates)
        if (IsHazard(doc)) Visit(name, doc, "", pickups, distance, problems);
    return problems;
}

std::vector<std::string> HazardColourProblems(const std::string& assetsDir, double distance) {
    namespace fs = std::filesystem;
    auto read = [](const fs::path& file, nlohmann::json& out) {
        std::ifstream in(file);
        // With exceptions off, bad JSON gives a discarded value instead of a throw; a file that
        // did not open ends the same way.
        out = nlohmann::json::parse(in, nullptr, false);
        return !out.is_discarded();
    };
    nlohmann::json materials;
    if (!read(fs::path(assetsDir) / "Tables/Materials.json", materials))
        return {"Tables/Materials.json: unreadable"};
    std::map<std::string, nlohmann::json> templates;
    std::error_code error;
    // Given an error code, a folder that cannot be opened yields an empty range instead of a
    // throw, and the empty check below reports it.
    for (const fs::directory_entry& e :
         fs::directory_iterator(fs::path(assetsDir) / "Templates/Level", error)) {
        if (e.path().extension() != ".json") continue;
        nlohmann::json doc;
        if (!read(e.path(), doc)) return {e.path().filename().string() + ": unreadable"};
        templates[e.path().stem().string()] = std::move(doc);
    }
    if (templates.empty()) return {"Templates/Level: no templates"};
    return HazardColourProblems(materials, templates, distance);
}

} // namespace layoutcheck
