// Every component type the game binds to the data files is placed: named by a scene or template file,
// or added by the game's own code. A type nobody places is a feature a player never meets.

#include "game/scene/GameComponents.h"

#include "engine/assets/ComponentRegistry.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Registered for the file format and placed by work still under way elsewhere; each names who places
// it. The test also fails once one of them is placed, so the list only shrinks.
const std::map<std::string, std::string> kPlacedElsewhere = {};

fs::path SourceDir() {
    return fs::path(HR_SOURCE_DIR);
}

void CollectTypes(const nlohmann::json& node, std::set<std::string>& out) {
    if (node.is_object()) {
        if (auto it = node.find("components"); it != node.end() && it->is_array())
            for (const auto& c : *it)
                if (c.is_object() && c.contains("type") && c["type"].is_string())
                    out.insert(c["type"].get<std::string>());
        for (const auto& [key, value] : node.items())
            CollectTypes(value, out);
    } else if (node.is_array()) {
        for (const auto& value : node)
            CollectTypes(value, out);
    }
}

std::set<std::string> TypesInDataFiles() {
    std::set<std::string> types;
    for (const char* dir : {"assets/Scenes", "assets/Templates"})
        for (const auto& entry : fs::recursive_directory_iterator(SourceDir() / dir)) {
            if (entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path());
            const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
            EXPECT_FALSE(doc.is_discarded()) << entry.path();
            CollectTypes(doc, types);
        }
    return types;
}

std::set<std::string> TypesAddedByCode() {
    std::set<std::string> types;
    const std::regex added(R"(AddComponent<(?:[A-Za-z_0-9]+::)*([A-Za-z_0-9]+)>)");
    for (const auto& entry : fs::recursive_directory_iterator(SourceDir() / "game")) {
        if (entry.path().extension() != ".cpp") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        for (std::sregex_iterator m(source.begin(), source.end(), added), end; m != end; ++m)
            types.insert((*m)[1].str());
    }
    return types;
}

TEST(ComponentPlacementTest, EveryRegisteredTypeIsPlacedByAFileOrByTheCode) {
    StudioZorvik::RegisterGameComponents();
    const std::set<std::string> inFiles = TypesInDataFiles();
    const std::set<std::string> byCode = TypesAddedByCode();
    ASSERT_TRUE(inFiles.count("UIManager")) << "the game scene was read";
    for (const std::string& name : engine::ComponentRegistry::Global().Names()) {
        const bool placed = inFiles.count(name) > 0 || byCode.count(name) > 0;
        if (auto pending = kPlacedElsewhere.find(name); pending != kPlacedElsewhere.end())
            EXPECT_FALSE(placed) << name << " is placed now: take it off the list (" << pending->second
                                 << ")";
        else
            EXPECT_TRUE(placed) << name << " is registered but no scene, template or code places it";
    }
}

TEST(ComponentPlacementTest, EveryTypeTheFilesNameIsRegistered) {
    StudioZorvik::RegisterGameComponents();
    for (const std::string& name : TypesInDataFiles())
        EXPECT_NE(engine::ComponentRegistry::Global().Find(name), nullptr) << name;
}

} // namespace
