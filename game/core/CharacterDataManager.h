#pragma once
// The table of accessory placements: where each accessory (by object name) sits on the character and
// in the new shop's preview, its hand-animation group and whether it hangs from the hand or the head.
// The records come from a JSON text asset; WriteJson is the capture tool that appends newly placed
// accessories to "CharacterData.json" in the user data folder.

#include "game/framework/EnumNames.h"
#include "game/framework/ScriptableBase.h"

#include "engine/core/Math.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace StudioZorvik {

ZORVIK_ENUM(HandAccessoryAnimGroup, int, Undefined = 0, Group1 = 1, Group2 = 2, Group3 = 3);
ZORVIK_ENUM(AccessoryParentType, int, Hand = 0, Head = 1);

struct NewShopAccessoryPosition {
    engine::Vector3 objectLocalPos;
    engine::Vector3 objectLocalRot;
    engine::Vector3 objectLocalScale{1, 1, 1};
};

struct CharacterData {
    std::string objectName;
    engine::Vector3 objectLocalPos;
    engine::Vector3 objectLocalRot;
    engine::Vector3 objectLocalScale{1, 1, 1};
    NewShopAccessoryPosition newShopAccessoryPosition;
    HandAccessoryAnimGroup handAccessoryAnimGroup = HandAccessoryAnimGroup::Undefined;
    AccessoryParentType accessoryParentType = AccessoryParentType::Hand;
};

void to_json(nlohmann::json& j, const CharacterData& d);
void from_json(const nlohmann::json& j, CharacterData& d);

class CharacterDataManager : public ScriptableBase {
public:
    /// The resource holding the records (editor data).
    std::string characterDataText = "Data/CharacterData";
    std::string fileName = "CharacterData.json";
    std::string dataPath;

    void Initialize() override;
    /// The records of the text asset (empty when it is missing or not of the right form).
    std::vector<CharacterData> ReadJson() const;
    /// The first loaded record of that object name, or nothing.
    const CharacterData* GetCharacterData(const std::string& accessoryName) const;
    /// The same record, to be changed in memory (the developer's pose capture).
    CharacterData* GetCharacterData(const std::string& accessoryName);
    const std::vector<CharacterData>& CharacterDatas() const { return characterDatas_; }

    void WriteJson(const CharacterData& characterData);
    void WriteJson(std::vector<CharacterData> characterData);

private:
    static bool WriteFile(const std::string& path, const std::vector<CharacterData>& records);
    std::vector<CharacterData> characterDatas_;
    bool loaded_ = false;
};

} // namespace StudioZorvik
