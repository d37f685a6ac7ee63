#pragma once
// MeshRenderer: draws the mesh of the object's MeshFilter with its material slots.

#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
public:
    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer&) = default;

    /// The filter's mesh bounds; empty without a filter or mesh.
    Bounds LocalBounds() const override {
        auto* filter = GetComponent<MeshFilter>();
        return filter && filter->SharedMesh() ? filter->SharedMesh()->GetBounds() : Renderer::LocalBounds();
    }
};

} // namespace engine
