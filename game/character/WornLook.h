#pragma once
// What the skin system asks of the character it dresses when that character is the runner: the looks
// that show the wings and wear the accessories, and the body whose capsule follows the dress. The
// runner's player implements both; the skin system finds them above the model it dresses.

#include <vector>

namespace engine {
class SceneObject;
}

namespace StudioZorvik::SkinSystem {

class IWornLook {
public:
    virtual ~IWornLook() = default;
    /// Shows or hides the wings of the skin that has them.
    virtual void SetWingsShown(bool show) = 0;
    /// The accessory objects worn now (the body's, the hand's, the head's), each null when none.
    virtual std::vector<engine::SceneObject*> WornAccessories() const = 0;
};

class IWornBody {
public:
    virtual ~IWornBody() = default;
    virtual void SetActiveCapsuleCollider(bool active) = 0;
};

} // namespace StudioZorvik::SkinSystem
