#pragma once
// CharacterChanger: dresses a character by character name: picks the body model of the name's dress,
// shows the dress object, writes the dress's materials into the body renderer and picks the base hair
// cap that matches the worn hair style. The runner's character, previews and story characters are all
// dressed through one of these.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace StudioZorvik::SkinSystem {

class ModelInfo;

enum class ModelType : int { Female = 0, Male = 1, Mummy = 2 };

/// One character name this character can wear.
struct DressSkinInfo {
    int ID = 0;
    std::string Name;
    enum ModelType ModelType = static_cast<enum ModelType>(0);
    /// The base hair cap shown for the styles that take the dress's own choice.
    int BaseHairType = 0;
};

class CharacterChanger : public engine::Component {
public:
    /// Body models indexed by ModelType.
    std::vector<engine::Ref<ModelInfo>> ModelInfos;
    std::vector<DressSkinInfo> DressSkins;
    ModelType ActiveModelType = ModelType::Female;

    ModelInfo* ActiveModel() const;
    void ActiveModel(ModelInfo* model);
    const DressSkinInfo* LastActivatedDress() const { return hasDress_ ? &_lastActivatedDress : nullptr; }

    /// Dresses by name; an unknown name changes nothing (with an error line).
    void SetDress(const std::string& characterName);
    /// Shows the base hair cap for the last dress and the worn hair style.
    void UpdateBaseHair();
    /// The sponsor's hair cap, on a female model only.
    void SetOmbrelHairStyle();
    /// The dress's own base hair cap whatever style is worn.
    void SetBaseHairType();
    /// The player's capsule collider on every body model.
    void SetActiveCapsuleColliders(bool active);

    void RemapReferences(const engine::CloneMap& map) override;

private:
    void ShowBaseHair(bool byStyle);

    engine::Ref<ModelInfo> activeModel_;
    DressSkinInfo _lastActivatedDress;
    bool hasDress_ = false;
};

} // namespace StudioZorvik::SkinSystem
