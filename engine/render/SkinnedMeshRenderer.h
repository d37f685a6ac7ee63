#pragma once
// SkinnedMeshRenderer: a mesh deformed by a list of bone transforms and by blend-shape weights (0..100
// by convention, not clamped). Bones are plain transforms of the hierarchy; copies made by Instantiate
// point at the copied bones.

#include "engine/core/Ref.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class Transform;

class SkinnedMeshRenderer : public Renderer {
public:
    SkinnedMeshRenderer() = default;
    SkinnedMeshRenderer(const SkinnedMeshRenderer&) = default;

    const std::shared_ptr<Mesh>& SharedMesh() const { return mesh_; }
    /// Keeps the weights of shapes that exist in both meshes by index; sizes the weights to the new mesh.
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);

    /// Bones that were destroyed read as null.
    std::vector<Transform*> Bones() const;
    void SetBones(const std::vector<Transform*>& bones);
    Transform* RootBone() const { return rootBone_.Get(); }
    void SetRootBone(Transform* bone) { rootBone_ = bone; }

    /// 0 for a bad index.
    float GetBlendShapeWeight(int index) const;
    /// A bad index is refused with a warning.
    void SetBlendShapeWeight(int index, float weight);
    /// By the mesh's shape name; false when the mesh has no such shape.
    bool SetBlendShapeWeight(std::string_view name, float weight);
    float GetBlendShapeWeight(std::string_view name) const;
    int BlendShapeCount() const { return mesh_ ? mesh_->BlendShapeCount() : 0; }

    /// Vertex positions with the blend shapes applied at their weights (bones are not applied).
    std::vector<Vector3> BlendedVertices() const;

    /// Authored bounds win when set; otherwise the mesh's.
    Bounds LocalBounds() const override;
    void SetLocalBounds(const Bounds& b) {
        localBounds_ = b;
        hasLocalBounds_ = true;
    }
    bool UpdateWhenOffscreen() const { return updateWhenOffscreen_; }
    void SetUpdateWhenOffscreen(bool on) { updateWhenOffscreen_ = on; }

    void RemapReferences(const CloneMap& map) override;

private:
    std::shared_ptr<Mesh> mesh_;
    std::vector<Ref<Transform>> bones_;
    Ref<Transform> rootBone_;
    std::vector<float> weights_;
    Bounds localBounds_;
    bool hasLocalBounds_ = false;
    bool updateWhenOffscreen_ = false;
};

} // namespace engine
