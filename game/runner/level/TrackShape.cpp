/*
 * Builds an object's mesh and material on demand, adding the filter or renderer where it is
 * missing. The two setters work in either order: SetShape leaves an existing renderer alone, and
 * SetShapeColor remembers its colour.
 */
#include "game/runner/level/TrackShape.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace Felmora {

void TrackShape::SetShape(engine::PrimitiveType shape) {
    shape_ = shape;
    engine::SceneObject* object = GetSceneObject();
    auto* filter = object->GetComponent<engine::MeshFilter>();
    if (filter == nullptr) filter = object->AddComponent<engine::MeshFilter>();
    filter->SetSharedMesh(engine::Primitive::CreateMesh(shape));
    if (object->GetComponent<engine::MeshRenderer>() == nullptr) SetShapeColor(color_);
}

void TrackShape::SetShapeColor(engine::Color color) {
    color_ = color;
    engine::SceneObject* object = GetSceneObject();
    auto* renderer = object->GetComponent<engine::MeshRenderer>();
    if (renderer == nullptr) renderer = object->AddComponent<engine::MeshRenderer>();
    // A new material is assigned instead of recolouring the old one, so other objects sharing the
    // old one keep their colour.
    auto material = engine::Material::Create(object->Name());
    material->SetColor(color);
    renderer->SetSharedMaterial(std::move(material));
}

} // namespace Felmora
