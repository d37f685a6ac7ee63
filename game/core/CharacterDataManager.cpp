/*
 * Keeps the shared table of accessory placements. Initialize loads it from a JSON text resource,
 * and GetCharacterData then searches it by object name. The to_json and from_json pair defines the
 * record format for both reading and writing, so a key changed in one must change in the other.
 * The WriteJson overloads put records into a file in the user data folder and do not touch the
 * table in memory.
 */
#include "game/core/CharacterDataManager.h"

#include "game/framework/JsonHelper.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <utility>

namespace StudioZorvik {

namespace {
nlohmann::json Vec(const engine::Vector3& v) {
    return {{"x", v.x}, {"y", v.y}, {"z", v.z}};
}
engine::Vector3 VecOf(const nlohmann::json& j, engine::Vector3 fallback = {}) {
    // A missing vector arrives as JSON null and becomes the fallback. A partial one is filled per
    // axis: {"x": 2} with fallback {1, 1, 1} gives {2, 1, 1}.
    if (!j.is_object()) return fallback;
    return {j.value("x", fallback.x), j.value("y", fallback.y), j.value("z", fallback.z)};
}
} // namespace

void to_json(nlohmann::json& j, const CharacterData& d) {
    // Both enums are stored as numbers, so renumbering their values would change the meaning of
    // existing data. The last key starts with a capital letter, unlike the field it holds.
    j = {{"objectName", d.objectName},
         {"objectLocalPos", Vec(d.objectLocalPos)},
         {"objectLocalRot", Vec(d.objectLocalRot)},
         {"objectLocalScale", Vec(d.objectLocalScale)},
         {"newShopAccessoryPosition",
          {{"objectLocalPos", Vec(d.newShopAccessoryPosition.objectLocalPos)},
           {"objectLocalRot", Vec(d.newShopAccessoryPosition.objectLocalRot)},
           {"objectLocalScale", Vec(d.newShopAccessoryPosition.objectLocalScale)}}},
         {"handAccessoryAnimGroup", static_cast<int>(d.handAccessoryAnimGroup)},
         {"AccessoryParentType", static_cast<int>(d.accessoryParentType)}};
}

void from_json(const nlohmann::json& j, CharacterData& d) {
    d.objectName = j.value("objectName", std::string());
    d.objectLocalPos = VecOf(j.value("objectLocalPos", nlohmann::json()));
    d.objectLocalRot = VecOf(j.value("objectLocalRot", nlohmann::json()));
    // Scale falls back to one, because the zero used for position and rotation would shrink the
    // accessory to nothing.
    d.objectLocalScale = VecOf(j.value("objectLocalScale", nlohmann::json()), {1, 1, 1});
    // An absent shop block becomes an empty object, not null, because value() throws on anything
    // that is not an object.
    nlohmann::json shop = j.value("newShopAccessoryPosition", nlohmann::json::object());
    d.newShopAccessoryPosition.objectLocalPos = VecOf(shop.value("objectLocalPos", nlohmann::json()));
    d.newShopAccessoryPosition.objectLocalRot = VecOf(shop.value("objectLocalRot", nlohmann::json()));
    d.newShopAccessoryPosition.objectLocalScale =
        VecOf(shop.value("objectLocalScale", nlohmann::json()), {1, 1, 1});
    d.handAccessoryAnimGroup = static_cast<HandAccessoryAnimGroup>(j.value("handAccessoryAnimGroup", 0));
    d.accessoryParentType = static_cast<AccessoryParentType>(j.value("AccessoryParentType", 0));
}

void CharacterDataManager::Initialize() {
    ScriptableBase::Initialize();
    characterDatas_ = ReadJson();
    // Set even when the resource is missing; lookups then search an empty table and return null.
    loaded_ = true;
}

std::vector<CharacterData> CharacterDataManager::ReadJson() const {
    std::optional<std::string> text = engine::Resources::LoadText(characterDataText);
    if (!text) return {};
    return JsonHelper::FromJson<CharacterData>(*text);
}

const CharacterData* CharacterDataManager::GetCharacterData(const std::string& accessoryName) const {
    if (!loaded_) return nullptr;
    // The first of several records with the same name wins. The pointer leads into the table
    // itself and must not be kept across another Initialize.
    for (const CharacterData& d : characterDatas_)
        if (d.objectName == accessoryName) return &d;
    return nullptr;
}

CharacterData* CharacterDataManager::GetCharacterData(const std::string& accessoryName) {
    // Casting const away is allowed here because this overload runs only on a non-const manager.
    return const_cast<CharacterData*>(std::as_const(*this).GetCharacterData(accessoryName));
}

bool CharacterDataManager::WriteFile(const std::string& path, const std::vector<CharacterData>& records) {
    std::error_code ec;
    // A folder that cannot be created is not reported here; opening the file then fails and the
    // stream test below logs it.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << JsonHelper::ToJson(records, true);
    if (!out) {
        engine::Log::Errorf("CharacterDataManager: cannot write {}", path);
        return false;
    }
    return true;
}

void CharacterDataManager::WriteJson(const CharacterData& characterData) {
    dataPath = (std::filesystem::path(engine::Platform::UserDataFolder()) / fileName).string();
    if (std::filesystem::exists(dataPath)) {
        std::vector<CharacterData> saved = ReadJson();
        saved.push_back(characterData);
        WriteFile(dataPath, saved);
    } else {
        WriteFile(dataPath, {characterData});
    }
}

void CharacterDataManager::WriteJson(std::vector<CharacterData> characterData) {
    dataPath = (std::filesystem::path(engine::Platform::UserDataFolder()) / fileName).string();
    if (!std::filesystem::exists(dataPath)) {
        WriteFile(dataPath, characterData);
        return;
    }
    std::vector<CharacterData> saved = ReadJson();
    // Records whose name is already in the list just read are dropped, so the existing entry wins:
    // with A and B read and B and C given, only C is added. If nothing is left, the file is not
    // rewritten.
    std::erase_if(characterData, [&saved](const CharacterData& d) {
        return std::any_of(saved.begin(), saved.end(),
                           [&d](const CharacterData& s) { return s.objectName == d.objectName; });
    });
    if (characterData.empty()) return;
    saved.insert(saved.end(), characterData.begin(), characterData.end());
    std::filesystem::remove(dataPath);
    WriteFile(dataPath, saved);
}

} // namespace StudioZorvik
