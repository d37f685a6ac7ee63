// Every caption a player reads in a scene or template comes from the language tables: a text with words
// in it carries a text binder whose key every language's caption table holds, or, when a component
// writes its words at run time, the words it is laid out with are one of the English captions (with its
// numbers left out), so the code's key has them in every language. Every language the game ships has
// every key.

#include "game/core/LanguageParser.h"
#include "game/core/LocalizationBase.h"
#include "game/framework/EnumNames.h"
#include "game/framework/TextUpdater.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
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

struct References {
    std::set<std::string> any;     // held by a field of some component
    std::set<std::string> binders; // held in a text binder's texts or meshes
};

void CollectReferences(const nlohmann::json& node, References& out) {
    for (const auto& c : node.value("components", nlohmann::json::array())) {
        const auto fields = c.value("fields", nlohmann::json::object());
        CollectStrings(fields, out.any);
        if (c.value("type", std::string()) == "TextUpdater")
            for (const char* list : {"texts", "textMeshes"})
                if (fields.contains(list)) CollectStrings(fields[list], out.binders);
    }
    for (const auto& child : node.value("children", nlohmann::json::array()))
        CollectReferences(child, out);
}

struct Caption {
    std::string where, text;
    std::string key;      // the binder's text name or key, empty without a binder
    bool written = false; // a component names the text: its code writes the words
};

void CollectCaptions(const nlohmann::json& node, const std::string& file, const std::string& path,
                     const References& refs, std::vector<Caption>& out) {
    const std::string here = path + node.value("name", std::string("?"));
    const auto comps = node.value("components", nlohmann::json::array());
    for (const auto& c : comps) {
        const std::string type = c.value("type", std::string());
        if (type != "Text" && type != "TextMesh") continue;
        const std::string text = c.value("fields", nlohmann::json::object()).value("text", std::string());
        if (Letters(text) < 2) continue;
        Caption caption{file + ":" + here, text, refs.binders.count(here) ? "\"bound elsewhere\"" : "",
                        refs.any.count(here) > 0};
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
                References refs;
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

/// A caption as the check compares code-written words: size marks out, every number "{}", one space
/// between words, capitals.
std::string Shape(std::string text) {
    text = std::regex_replace(text, std::regex("<[^>]*>"), "");
    text = std::regex_replace(text, std::regex("[0-9]+"), "{}");
    text = std::regex_replace(text, std::regex("\\s+"), " ");
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    while (!text.empty() && text.front() == ' ')
        text.erase(0, 1);
    for (char& ch : text)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return text;
}

/// Whether the words are one of the English captions, alone or with a number or a count after them
/// ("LEVEL 15" is "LEVEL" and its number); "a|b" captions name the one and the many.
bool IsEnglishCaption(const std::string& words, const std::vector<std::string>& english) {
    const std::string shape = Shape(words);
    for (const std::string& text : english) {
        std::stringstream parts(text);
        for (std::string part; std::getline(parts, part, '|');) {
            const std::string p = Shape(part);
            if (p.empty()) continue;
            if (shape == p || shape == p + "{}" || shape == p + " {}" || shape == p + " {}/{}") return true;
        }
    }
    return false;
}

TEST(SceneCaptionTest, EveryCaptionOfEveryScreenIsNamedInTheLanguageTables) {
    const std::vector<Caption> captions = AllCaptions();
    ASSERT_GT(captions.size(), 400u) << "the canvas lost its captions";
    const std::vector<std::string> languages = ShippedLanguages();
    for (const char* needed : {"en_US", "tr_TR", "zh_CN", "ar_SA", "he_IL"})
        ASSERT_NE(std::find(languages.begin(), languages.end(), needed), languages.end()) << needed;
    std::vector<std::string> english;
    for (const auto& [key, text] :
         LanguageParser::LoadCaptions(Read(Assets() / "Languages" / "en_US_ui.txt")))
        english.push_back(text);
    LanguageParser parser;
    for (const std::string& text : parser.LoadData(Read(Assets() / "Languages" / "en_US.txt")))
        english.push_back(text);
    int written = 0;
    for (const Caption& c : captions) {
        if (!c.key.empty() || !c.written) continue;
        ++written;
        EXPECT_TRUE(IsEnglishCaption(c.text, english))
            << c.where << " shows \"" << c.text << "\", written by its code, which no English caption reads";
    }
    EXPECT_GT(written, 20) << "the texts the code writes were not found";
    for (const std::string& file : languages) {
        const auto table = LanguageParser::LoadCaptions(Read(Assets() / "Languages" / (file + "_ui.txt")));
        for (const Caption& c : captions) {
            if (c.key.empty()) {
                if (file == "en_US" && !c.written)
                    ADD_FAILURE() << c.where << " shows \"" << c.text << "\" with no text name";
                continue;
            }
            if (c.key.front() == '"') continue; // a TextName: the binder reads a language key
            EXPECT_TRUE(table.count(c.key)) << file << "_ui has no " << c.key << " (" << c.where << ")";
        }
    }
}

/// Every item id of the shop's lists.
std::set<std::string> CatalogueIds() {
    std::set<std::string> ids;
    for (const auto& entry : fs::directory_iterator(Assets() / "Shop")) {
        const std::string name = entry.path().filename().string();
        if (name.size() < 10 || name.substr(name.size() - 10) != "Items.json") continue;
        const nlohmann::json doc = nlohmann::json::parse(Read(entry.path()), nullptr, false);
        for (const auto& item : doc.value("ShopItemDatas", nlohmann::json::array()))
            ids.insert(item.value("ItemId", std::string()));
    }
    return ids;
}

TEST(SceneCaptionTest, EveryLanguageHasEveryKeyOfTheEnglishTables) {
    ASSERT_GT(CatalogueIds().size(), 100u);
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
        // The shop items' names: one for every item of the catalogue, none an item id.
        const auto names = LanguageParser::LoadCaptions(Read(Assets() / "Languages" / (file + "_items.txt")));
        for (const std::string& id : CatalogueIds()) {
            auto it = names.find("ITEM_" + id);
            EXPECT_TRUE(it != names.end() && !it->second.empty() && it->second != id)
                << file << "_items names no " << id;
        }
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
