#pragma once
// MeshFilter: hands a mesh to the object's MeshRenderer. Like materials, Mesh() gives this filter its
// own copy on first access; SharedMesh() is the mesh as assigned.

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

#include <memory>

namespace engine {

class MeshFilter : public Component {
public:
    MeshFilter() = default;
    MeshFilter(const MeshFilter& other) : Component(other), mesh_(other.mesh_) {}

    const std::shared_ptr<engine::Mesh>& SharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<engine::Mesh> mesh) {
        mesh_ = std::move(mesh);
        own_ = false;
    }
    /// This filter's own copy, made on first access (null without a mesh).
    std::shared_ptr<engine::Mesh> Mesh() {
        if (mesh_ && !own_) {
            mesh_ = std::make_shared<engine::Mesh>(*mesh_);
            own_ = true;
        }
        return mesh_;
    }

private:
    std::shared_ptr<engine::Mesh> mesh_;
    bool own_ = false;
};

} // namespace engine
