#pragma once
// Mesh: vertex lists and triangles, authored or generated (see Primitive.h), with optional blend shapes
// for skinned meshes. Shared by pointer between mesh filters and skinned renderers.

#include "engine/core/Math.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct BlendShape {
    std::string name;
    /// Per-vertex position offsets at full weight (100); empty is allowed (a named shape without data).
    std::vector<Vector3> deltaVertices;
};

class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    const std::vector<Vector3>& Vertices() const { return vertices_; }
    const std::vector<Vector3>& Normals() const { return normals_; }
    const std::vector<Vector2>& UV() const { return uv_; }
    const std::vector<Color>& Colors() const { return colors_; }
    const std::vector<int>& Triangles() const { return triangles_; }
    int VertexCount() const { return static_cast<int>(vertices_.size()); }

    /// Replaces the vertices and recomputes the bounds. Per-vertex lists of another length are dropped.
    void SetVertices(std::vector<Vector3> vertices);
    /// Must match the vertex count; otherwise refused with an error line (false).
    bool SetNormals(std::vector<Vector3> normals);
    bool SetUV(std::vector<Vector2> uv);
    bool SetColors(std::vector<Color> colors);
    /// Three indices per triangle, each below the vertex count; otherwise refused (false).
    bool SetTriangles(std::vector<int> triangles);
    void Clear();

    /// Axis-aligned box around the vertices (local space).
    const Bounds& GetBounds() const { return bounds_; }
    void SetBounds(const Bounds& b) { bounds_ = b; }
    void RecalculateBounds();
    /// Smooth normals: each vertex the normalised sum of its triangles' face normals.
    void RecalculateNormals();

    int BlendShapeCount() const { return static_cast<int>(blendShapes_.size()); }
    /// Returns the new index; a name already in use or a delta list of the wrong length is refused (-1).
    int AddBlendShape(std::string name, std::vector<Vector3> deltaVertices = {});
    /// -1 when absent.
    int GetBlendShapeIndex(std::string_view name) const;
    /// Empty for a bad index.
    std::string GetBlendShapeName(int index) const;
    const BlendShape* GetBlendShape(int index) const;

private:
    std::string name_;
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<Color> colors_;
    std::vector<int> triangles_;
    std::vector<BlendShape> blendShapes_;
    Bounds bounds_;
};

} // namespace engine
