/*
 * Holds the mesh, bone references and blend-shape weights of a skinned renderer, and computes
 * blended vertex positions on the CPU. Weights are matched to the mesh's shapes by index, and the
 * overloads taking a name look up that index first. The weight list can be shorter than the mesh's
 * shape list until a weight is next set, so readers check both lengths.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/core/CloneMap.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

void SkinnedMeshRenderer::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    // Going from 3 shapes to 5 keeps the first three weights and adds two zeros; a null mesh drops
    // them all.
    weights_.resize(mesh_ ? static_cast<size_t>(mesh_->BlendShapeCount()) : 0, 0.0f);
}

std::vector<Transform*> SkinnedMeshRenderer::Bones() const {
    std::vector<Transform*> out;
    out.reserve(bones_.size());
    for (const auto& b : bones_)
        out.push_back(b.Get());
    return out;
}

void SkinnedMeshRenderer::SetBones(const std::vector<Transform*>& bones) {
    bones_.clear();
    for (Transform* t : bones)
        bones_.emplace_back(t);
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    if (index < 0 || index >= static_cast<int>(weights_.size())) return 0.0f;
    return weights_[index];
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    // A mesh may gain shapes after it was assigned.
    if (mesh_ && static_cast<int>(weights_.size()) < mesh_->BlendShapeCount())
        weights_.resize(mesh_->BlendShapeCount(), 0.0f);
    if (index < 0 || index >= static_cast<int>(weights_.size())) {
        Log::Warningf("SkinnedMeshRenderer '{}': blend shape index {} out of range ({} shapes)", Name(),
                      index, weights_.size());
        return;
    }
    weights_[index] = weight;
}

bool SkinnedMeshRenderer::SetBlendShapeWeight(std::string_view name, float weight) {
    int index = mesh_ ? mesh_->GetBlendShapeIndex(name) : -1;
    // An unknown name returns here, so it does not reach the out-of-range warning.
    if (index < 0) return false;
    SetBlendShapeWeight(index, weight);
    return true;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(std::string_view name) const {
    // Without a mesh the index is -1, which the index overload answers with 0.
    return GetBlendShapeWeight(mesh_ ? mesh_->GetBlendShapeIndex(name) : -1);
}

std::vector<Vector3> SkinnedMeshRenderer::BlendedVertices() const {
    if (!mesh_) return {};
    std::vector<Vector3> out = mesh_->Vertices();
    for (int s = 0; s < mesh_->BlendShapeCount() && s < static_cast<int>(weights_.size()); ++s) {
        const BlendShape* shape = mesh_->GetBlendShape(s);
        // A shape whose delta count differs from the vertex count is skipped, which keeps the
        // indexing below in range.
        if (weights_[s] == 0.0f || shape->deltaVertices.size() != out.size()) continue;
        // A weight of 100 applies the full delta, and 25 a quarter of it. Shapes add up, and
        // values outside 0..100 extrapolate.
        float w = weights_[s] / 100.0f;
        for (size_t i = 0; i < out.size(); ++i)
            out[i] += shape->deltaVertices[i] * w;
    }
    return out;
}

Bounds SkinnedMeshRenderer::LocalBounds() const {
    if (hasLocalBounds_) return localBounds_;
    return mesh_ ? mesh_->GetBounds() : Renderer::LocalBounds();
}

void SkinnedMeshRenderer::RemapReferences(const CloneMap& map) {
    // The defaulted copy constructor copies the references unchanged, so bones and root bone both
    // need redirecting through the map.
    map.Remap(bones_);
    map.Remap(rootBone_);
}

} // namespace engine
