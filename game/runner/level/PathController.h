#pragma once
// PathController: an authoring aid for routes. The children of `pathRoot` are the path points in
// order; AddPoint puts a copy of `firstPath` under the controller as a new point.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class SceneObject;
}

namespace StudioZorvik {

class PathController : public engine::Component {
public:
    static constexpr const char* PointName = "Point";

    engine::Ref<engine::SceneObject> pathRoot;
    /// The template of a new point.
    engine::Ref<engine::SceneObject> firstPath;
    engine::Color pathColor = engine::Color::Green();
    bool getPoint = true;
    float radius = 0.25f;
    engine::Vector3 distance;

    /// Appends the world positions of `pathRoot`'s children, in child order.
    void GetPath(std::vector<engine::Vector3>& points) const;
    /// Appends `pathRoot`'s children themselves.
    void GetPath(std::vector<engine::SceneObject*>& points) const;
    /// A copy of `firstPath` under the controller, named "Point"; none (with an error line) without one.
    engine::SceneObject* AddPoint();
};

} // namespace StudioZorvik
