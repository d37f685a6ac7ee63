/*
 * Deals poses from a temporary list of points, so each enabling can reshuffle the characters while
 * ReferencePoints itself stays whole.
 */
#include "game/shop/RandomCharacterCustomizer.h"

#include "game/framework/ZorvikLogger.h"

#include "engine/core/CloneMap.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"

namespace StudioZorvik {

// The loops take each pointer by reference so that Remap can replace the entry in the list itself.
void RandomCharacterCustomizer::RemapReferences(const engine::CloneMap& map) {
    for (engine::Transform*& t : ReferencePoints)
        map.Remap(t);
    for (engine::Transform*& t : Characters)
        map.Remap(t);
}

void RandomCharacterCustomizer::OnEnable() {
    CustomizeCharacter();
}

bool RandomCharacterCustomizer::CustomizeCharacter() {
    std::vector<engine::Transform*> points;
    for (engine::Transform* p : ReferencePoints)
        if (p != nullptr) points.push_back(p);
    // Null points are not counted, but null characters are and still use up a point: 5 characters
    // with 5 points, one of them null, move nothing.
    if (points.size() < Characters.size()) {
        ZorvikLogger::ErrorLog("RandomCharacterCustomizer: " + std::to_string(Characters.size()) +
                                   " characters but only " + std::to_string(points.size()) +
                                   " reference points",
                               LogEnvironment::Development);
        return false;
    }
    for (engine::Transform* character : Characters) {
        // The check above leaves at least one point for every pass, so this range is not empty.
        const int i = engine::Random::Range(0, static_cast<int>(points.size()));
        engine::Transform* point = points[static_cast<std::size_t>(i)];
        if (character != nullptr) {
            character->SetLocalPosition(point->LocalPosition());
            character->SetLocalEulerAngles(point->LocalEulerAngles());
            character->SetLocalScale(point->LocalScale());
        }
        points.erase(points.begin() + i);
    }
    return true;
}

} // namespace StudioZorvik
