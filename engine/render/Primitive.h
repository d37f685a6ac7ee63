#pragma once
// Generated meshes of the standard shapes, sized like the usual engine primitives: a unit cube, a sphere
// of diameter 1, a capsule and a cylinder of diameter 1 and height 2, a 10 x 10 plane on the XZ plane
// facing up, and a unit quad on the XY plane facing -Z.

#include "engine/render/Mesh.h"

#include <memory>
#include <string>

namespace engine {

class SceneObject;
class Transform;

enum class PrimitiveType { Sphere = 0, Capsule = 1, Cylinder = 2, Cube = 3, Plane = 4, Quad = 5 };

namespace Primitive {
/// A fresh mesh of the shape (normals, uvs and bounds filled in).
std::shared_ptr<Mesh> CreateMesh(PrimitiveType type);
/// A new scene object with a MeshFilter holding the shape and a MeshRenderer with a default material.
/// Colliders are left to the caller (physics).
SceneObject* CreateObject(PrimitiveType type, std::string name = "", Transform* parent = nullptr);
const char* Name(PrimitiveType type);
} // namespace Primitive

} // namespace engine
