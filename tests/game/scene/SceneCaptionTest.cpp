// Every caption a player reads in a scene or template comes from the language tables: a text with words
// in it carries a text binder whose key every language's caption table holds, or, when a component
// writes its words at run time, the words it is laid out with are one of the English captions (with its
// numbers left out), so the code's key has them in every language. Every language the game ships has
// every key.

#include "game/core/LanguageParser.h"
#include "game/core/LocalizationBase.h"
#include "game/framework/EnumNames.h"
#include "game/framework/FelUtil.h"
#include "game/framework/TextUpdater.h"
#include "game/meta/DailyMissionTypes.h"

#include "support/CaptionShape.h"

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
        if (testsupport::CaptionLetters(text) < 2) continue;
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

/// Whether the words are one of the English captions, alone or with a number or a count after them
/// ("LEVEL 15" is "LEVEL" and its number); "a|b" captions name the one and the many.
bool IsEnglishCaption(const std::string& words, const std::vector<std::string>& english) {
    const std::string shape = testsupport::CaptionShape(words);
    for (const std::string& text : english) {
        std::stringstream parts(text);
        for (std::string part; std::getline(parts, part, '|');) {
            const std::string p = testsupport::CaptionShape(part);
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

/// The keys of a language file's lines, blank lines left out.
std::vector<std::string> LineKeys(const std::string& text) {
    std::vector<std::string> keys;
    std::stringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        keys.push_back(line.substr(0, line.find(',')));
    }
    return keys;
}

/// The texts that the scenes hold as data for their code to pick from (the information pages, the
/// locked-feature popup): every list of words of those components.
void CollectDataTexts(const nlohmann::json& node, std::vector<std::string>& out) {
    for (const auto& c : node.value("components", nlohmann::json::array())) {
        const std::string type = c.value("type", std::string());
        if (type != "InformationPopupPanel" && type != "LockedFeatureInfoPopupPanel") continue;
        const nlohmann::json fields = c.value("fields", nlohmann::json::object());
        for (const auto& [field, value] : fields.items()) {
            const bool words =
                field.find("Titles") != std::string::npos || field.find("Subtitles") != std::string::npos ||
                field.find("Contents") != std::string::npos || field.find("Texts") != std::string::npos;
            if (words && value.is_array())
                for (const auto& text : value)
                    if (text.is_string()) out.push_back(text.get<std::string>());
        }
    }
    for (const auto& child : node.value("children", nlohmann::json::array()))
        CollectDataTexts(child, out);
}

TEST(SceneCaptionTest, TheWordsOfTheDataFilesAreCaptionsOfTheTables) {
    const auto english = LanguageParser::LoadCaptions(Read(Assets() / "Languages" / "en_US_ui.txt"));
    auto expectCaption = [&](const std::string& where, const std::string& key, const std::string& text) {
        auto it = english.find(key);
        EXPECT_TRUE(it != english.end() && it->second == text)
            << where << ": \"" << text << "\" is not the caption of " << key << " in en_US_ui";
    };
    // The seasonal events' texts, read by their words' key.
    const nlohmann::json events = nlohmann::json::parse(Read(Assets() / "Data" / "EventPanels.json"));
    ASSERT_GE(events["events"].size(), 3u);
    for (const auto& e : events["events"])
        for (const char* field : {"HeaderEventNameText", "DescriptionText", "RewardsText"})
            expectCaption(std::string("EventPanels ") + field,
                          Felmora::FelUtil::CaptionKey(e.value(field, "?")), e.value(field, "?"));
    // Each daily mission's text, "one|many" under its type's key.
    namespace DM = StudioZorvik::DailyMissions;
    const nlohmann::json missions = nlohmann::json::parse(Read(Assets() / "Data" / "DailyMissions.json"));
    std::set<std::string> named;
    for (const auto& row : missions["names"]) {
        auto type = EnumNames::Parse<DM::DailyMissionType>(row.value("type", std::string()));
        ASSERT_TRUE(type) << row.dump();
        named.insert(DM::MissionTextKey(*type));
        auto braces = [](std::string t) {
            for (std::size_t at = t.find("{0}"); at != std::string::npos; at = t.find("{0}"))
                t.replace(at, 3, "{}");
            return t;
        };
        const std::string one = braces(row.value("name", "")), many = braces(row.value("plural", ""));
        expectCaption("DailyMissions " + row.value("type", std::string()), DM::MissionTextKey(*type),
                      many.empty() || many == one ? one : one + "|" + many);
    }
    EXPECT_EQ(named.size(), static_cast<std::size_t>(EnumNames::Count<DM::DailyMissionType>()))
        << "a mission type has no text";
    // The information pages' and the locked-feature popup's words.
    std::vector<std::string> texts;
    const nlohmann::json scene = nlohmann::json::parse(Read(Assets() / "Scenes" / "Main.json"));
    for (const auto& root : scene["objects"])
        CollectDataTexts(root, texts);
    EXPECT_GE(texts.size(), 20u) << "the information pages lost their words";
    for (const std::string& text : texts)
        expectCaption("scene data", Felmora::FelUtil::CaptionKey(text), text);
}

TEST(SceneCaptionTest, EveryLanguageHasEveryKeyOfTheEnglishTables) {
    ASSERT_GT(CatalogueIds().size(), 100u);
    const auto english = LanguageParser::LoadCaptions(Read(Assets() / "Languages" / "en_US_ui.txt"));
    const std::vector<std::string> englishKeys = LineKeys(Read(Assets() / "Languages" / "en_US.txt"));
    ASSERT_GT(englishKeys.size(), static_cast<std::size_t>(StudioZorvik::LangValCount))
        << "no story speeches";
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
        // The language's own texts: the keys of the English file line by line (the parser reads them by
        // their place, the story's speeches after the key texts), one value per key, none blank.
        const std::vector<std::string> keys = LineKeys(Read(Assets() / "Languages" / (file + ".txt")));
        EXPECT_EQ(keys, englishKeys) << file << ".txt does not hold the lines of en_US.txt";
        const std::vector<std::string> values =
            parser.LoadData(Read(Assets() / "Languages" / (file + ".txt")));
        ASSERT_GE(values.size(), static_cast<std::size_t>(StudioZorvik::LangValCount)) << file;
        for (int i = 0; i < StudioZorvik::LangValCount; ++i)
            EXPECT_FALSE(values[static_cast<std::size_t>(i)].empty())
                << file << " has no text for " << EnumNames::ToString(static_cast<StudioZorvik::LangVal>(i));
    }
}

} // namespace
