#pragma once
// DressInfo: one dress object under a body model, shown when a character name of its ID is worn; its
// materials go into the body renderer's slots (skin, make-up, cloth).

#include "engine/core/Component.h"

#include <memory>

namespace engine {
class Material;
}

namespace StudioZorvik::SkinSystem {

class DressInfo : public engine::Component {
public:
    int ID = 0;
    std::shared_ptr<engine::Material> Skin;
    std::shared_ptr<engine::Material> MakeUp;
    std::shared_ptr<engine::Material> Cloth;
};

} // namespace StudioZorvik::SkinSystem
