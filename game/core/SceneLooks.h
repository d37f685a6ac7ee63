#pragma once
// How the scene and template files give objects their looks: a MeshFilter's "mesh" names a shape
// ("Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad"), a renderer's "color" ("#RRGGBB" or
// "#RRGGBBAA") gives it a plain lit material shared by every renderer of that colour, and an Animator's
// "controller" names a controller file under assets/Animators/. The capsule collider's shape and the
// rigid body's settings (with its frozen axes) are bound here too.

#include <memory>
#include <string>

namespace engine {
class ComponentRegistry;
class Material;
} // namespace engine

namespace StudioZorvik {

void RegisterSceneLooks(engine::ComponentRegistry& registry);

/// The shared plain material of a colour text ("#RRGGBB" / "#RRGGBBAA"); null with `error` set when the
/// text is not a colour.
std::shared_ptr<engine::Material> ColourMaterial(const std::string& text, std::string& error);

} // namespace StudioZorvik
