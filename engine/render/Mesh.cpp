/*
 * Keeps a mesh's lists consistent with each other. Vertices go in first, because the setters for
 * normals, UVs, colours and triangles check their input against the current vertex list and leave
 * the old data in place when they refuse it. Replacing the vertices drops whatever no longer fits
 * and refreshes the bounds.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Log.h"

namespace engine {

void Mesh::SetVertices(std::vector<Vector3> vertices) {
    vertices_ = std::move(vertices);
    size_t n = vertices_.size();
    // Only lengths are compared, so a list that still fits keeps its old values: after moving
    // vertices, the normals stay as they were until set or recalculated.
    if (normals_.size() != n) normals_.clear();
    if (uv_.size() != n) uv_.clear();
    if (colors_.size() != n) colors_.clear();
    // One bad index drops the whole list: going from 4 vertices to 3 empties a list that uses
    // index 3.
    for (int t : triangles_) {
        if (t < 0 || static_cast<size_t>(t) >= n) {
            triangles_.clear();
            break;
        }
    }
    // This also overwrites a box given earlier through SetBounds.
    RecalculateBounds();
}

bool Mesh::SetNormals(std::vector<Vector3> normals) {
    if (normals.size() != vertices_.size()) {
        Log::Errorf("Mesh '{}': {} normals for {} vertices", name_, normals.size(), vertices_.size());
        return false;
    }
    normals_ = std::move(normals);
    return true;
}

bool Mesh::SetUV(std::vector<Vector2> uv) {
    if (uv.size() != vertices_.size()) {
        Log::Errorf("Mesh '{}': {} uvs for {} vertices", name_, uv.size(), vertices_.size());
        return false;
    }
    uv_ = std::move(uv);
    return true;
}

bool Mesh::SetColors(std::vector<Color> colors) {
    if (colors.size() != vertices_.size()) {
        Log::Errorf("Mesh '{}': {} colours for {} vertices", name_, colors.size(), vertices_.size());
        return false;
    }
    colors_ = std::move(colors);
    return true;
}

bool Mesh::SetTriangles(std::vector<int> triangles) {
    if (triangles.size() % 3 != 0) {
        Log::Errorf("Mesh '{}': triangle list length {} is not a multiple of 3", name_, triangles.size());
        return false;
    }
    for (int t : triangles) {
        if (t < 0 || t >= VertexCount()) {
            Log::Errorf("Mesh '{}': triangle index {} outside {} vertices", name_, t, VertexCount());
            return false;
        }
    }
    triangles_ = std::move(triangles);
    return true;
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    triangles_.clear();
    bounds_ = Bounds();
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Starting from a real vertex, not from zero, keeps the origin out of the box: x values from 1
    // to 3 give centre 2 and size 2.
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (const Vector3& v : vertices_) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    bounds_ = Bounds((lo + hi) * 0.5f, hi - lo);
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> normals(vertices_.size(), Vector3::Zero());
    for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        int a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
        // Clockwise winding seen from the front (left-handed).
        Vector3 n = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        // The cross product is added unnormalised. Its length is twice the triangle's area, so
        // larger triangles pull a shared vertex's normal further their way.
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vector3& n : normals)
        n = n.Normalized();
    normals_ = std::move(normals);
}

int Mesh::AddBlendShape(std::string name, std::vector<Vector3> deltaVertices) {
    if (GetBlendShapeIndex(name) >= 0) {
        Log::Errorf("Mesh '{}': blend shape '{}' already exists", name_, name);
        return -1;
    }
    if (!deltaVertices.empty() && deltaVertices.size() != vertices_.size()) {
        Log::Errorf("Mesh '{}': blend shape '{}' has {} deltas for {} vertices", name_, name,
                    deltaVertices.size(), vertices_.size());
        return -1;
    }
    // Shapes are appended, so the indices handed out earlier stay valid.
    blendShapes_.push_back({std::move(name), std::move(deltaVertices)});
    return BlendShapeCount() - 1;
}

int Mesh::GetBlendShapeIndex(std::string_view name) const {
    for (int i = 0; i < BlendShapeCount(); ++i) {
        if (blendShapes_[i].name == name) return i;
    }
    return -1;
}

std::string Mesh::GetBlendShapeName(int index) const {
    const BlendShape* s = GetBlendShape(index);
    return s ? s->name : std::string();
}

const BlendShape* Mesh::GetBlendShape(int index) const {
    if (index < 0 || index >= BlendShapeCount()) return nullptr;
    // Points into the vector: a later AddBlendShape may reallocate it and leave the pointer
    // dangling.
    return &blendShapes_[index];
}

} // namespace engine
