#pragma once
// Scatters a group of scene characters over reference points every time it is enabled: each character
// takes the local pose (position, rotation, scale) of a point drawn at random, and no point serves
// twice. The shop's stage uses it for the onlookers behind the preview.

#include "game/framework/Singleton.h"

#include <vector>

namespace engine {
class Transform;
}

namespace StudioZorvik {

class RandomCharacterCustomizer : public ::Singleton<RandomCharacterCustomizer> {
public:
    std::vector<engine::Transform*> ReferencePoints;
    std::vector<engine::Transform*> Characters;

    void OnEnable() override;
    /// Gives every character a different random point; false (and nothing moved) with fewer points than
    /// characters.
    bool CustomizeCharacter();
    void RemapReferences(const engine::CloneMap& map) override;
};

} // namespace StudioZorvik
