// Every caption a player reads in a scene or template comes from the language tables: a text with words
// in it carries a text binder whose key every language's caption table holds, unless a component names
// the text in its fields (its code then writes it). Every language the game ships has every key.

#include "game/core/LanguageParser.h"
#include "game/core/LocalizationBase.h"
#include "game/framework/EnumNames.h"
#include "game/framework/TextUpdater.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using StudioZorvik::LanguageParser;

fs::path Assets() {
    return fs::path(HR_SOURCE_DIR) / "assets";
}

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

int Letters(const std::string& text) {
    int n = 0;
    for (unsigned char c : text)
        if (std::isalpha(c) || c >= 0xC0) ++n; // a UTF-8 lead byte stands for one letter
    return n;
}

void CollectStrings(const nlohmann::json& v, std::set<std::string>& out) {
    if (v.is_string()) out.insert(v.get<std::string>());
    for (const auto& item : v.is_structured() ? v : nlohmann::json::array())
        CollectStrings(item, out);
}

void CollectReferences(const nlohmann::json& node, std::set<std::string>& out) {
    for (const auto& c : node.value("components", nlohmann::json::array()))
        CollectStrings(c.value("fields", nlohmann::json::object()), out);
    for (const auto& child : node.value("children", nlohmann::json::array()))
        CollectReferences(child, out);
}

struct Caption {
    std::string where, text, key; // key: the binder's text name or key, empty without a binder
};

void CollectCaptions(const nlohmann::json& node, const std::string& file, const std::string& path,
                     const std::set<std::string>& refs, std::vector<Caption>& out) {
    const std::string here = path + node.value("name", std::string("?"));
    const auto comps = node.value("components", nlohmann::json::array());
    for (const auto& c : comps) {
        const std::string type = c.value("type", std::string());
        if (type != "Text" && type != "TextMesh") continue;
        const std::string text = c.value("fields", nlohmann::json::object()).value("text", std::string());
        if (Letters(text) < 2 || refs.count(here)) continue;
        Caption caption{file + ":" + here, text, ""};
        for (const auto& b : comps) {
            if (b.value("type", std::string()) != "TextUpdater") continue;
            const auto fields = b.value("fields", nlohmann::json::object());
            caption.key = fields.value("textKey", std::string());
            if (caption.key.empty() && fields.contains("textName")) caption.key = fields["textName"].dump();
        }
        out.push_back(caption);
    }
    for (const auto& child : node.value("children", nlohmann::json::array()))
        CollectCaptions(child, file, here + "/", refs, out);
}

/// The captions of every scene and template file.
std::vector<Caption> AllCaptions() {
    std::vector<Caption> captions;
    for (const char* dir : {"Scenes", "Templates"})
        for (const auto& entry : fs::recursive_directory_iterator(Assets() / dir)) {
            if (entry.path().extension() != ".json") continue;
            const nlohmann::json doc = nlohmann::json::parse(Read(entry.path()), nullptr, false);
            EXPECT_FALSE(doc.is_discarded()) << entry.path();
            std::vector<nlohmann::json> roots;
            if (doc.contains("objects"))
                roots.assign(doc["objects"].begin(), doc["objects"].end());
            else
                roots.push_back(doc);
            for (const auto& root : roots) {
                std::set<std::string> refs;
                CollectReferences(root, refs);
                CollectCaptions(root, entry.path().filename().string(), "", refs, captions);
            }
        }
    return captions;
}

/// Every language the parser names that ships a caption table.
std::vector<std::string> ShippedLanguages() {
    std::vector<std::string> files;
    for (const auto& entry : LanguageParser::DefaultLanguageNames())
        if (fs::exists(Assets() / "Languages" / (entry.fileName + "_ui.txt")))
            files.push_back(entry.fileName);
    return files;
}

TEST(SceneCaptionTest, EveryCaptionOfEveryScreenIsNamedInTheLanguageTables) {
    const std::vector<Caption> captions = AllCaptions();
    ASSERT_GT(captions.size(), 400u) << "the canvas lost its captions";
    const std::vector<std::string> languages = ShippedLanguages();
    for (const char* needed : {"en_US", "tr_TR"})
        ASSERT_NE(std::find(languages.begin(), languages.end(), needed), languages.end()) << needed;
    for (const std::string& file : languages) {
        const auto table = LanguageParser::LoadCaptions(Read(Assets() / "Languages" / (file + "_ui.txt")));
        for (const Caption& c : captions) {
            if (c.key.empty()) {
                if (file == "en_US")
                    ADD_FAILURE() << c.where << " shows \"" << c.text << "\" with no text name";
                continue;
            }
            if (c.key.front() == '"') continue; // a TextName: the binder reads a language key
            EXPECT_TRUE(table.count(c.key)) << file << "_ui has no " << c.key << " (" << c.where << ")";
        }
    }
}

TEST(SceneCaptionTest, EveryLanguageHasEveryKeyOfTheEnglishTables) {
    const auto english = LanguageParser::LoadCaptions(Read(Assets() / "Languages" / "en_US_ui.txt"));
    LanguageParser parser;
    for (const std::string& file : ShippedLanguages()) {
        const auto table = LanguageParser::LoadCaptions(Read(Assets() / "Languages" / (file + "_ui.txt")));
        for (const auto& [key, text] : english) {
            auto it = table.find(key);
            EXPECT_TRUE(it != table.end() && !it->second.empty()) << file << "_ui misses " << key;
        }
        for (const auto& [key, text] : table)
            EXPECT_TRUE(english.count(key)) << file << "_ui holds " << key << ", which no screen shows";
        // The language's own texts: one value per key, none blank.
        const std::vector<std::string> values =
            parser.LoadData(Read(Assets() / "Languages" / (file + ".txt")));
        ASSERT_GE(values.size(), static_cast<std::size_t>(StudioZorvik::LangValCount)) << file;
        for (int i = 0; i < StudioZorvik::LangValCount; ++i)
            EXPECT_FALSE(values[static_cast<std::size_t>(i)].empty())
                << file << " has no text for " << EnumNames::ToString(static_cast<StudioZorvik::LangVal>(i));
    }
}

} // namespace
