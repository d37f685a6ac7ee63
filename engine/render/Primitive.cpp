/*
 * Generates the meshes of the basic shapes and wraps them in scene objects ready to draw.
 * CreateMesh picks a shape, whose helpers append vertices and triangles to one Builder, and Finish
 * moves the result into a Mesh. Round shapes share Lathe, which turns a profile of rings around
 * the Y axis; Disc closes the cylinder's ends. Winding matters throughout: triangles must run
 * clockwise seen from the side their normal points to.
 */
#include "engine/render/Primitive.h"

#include "engine/core/Core.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <cmath>

namespace engine {

namespace {

/// Bands along a cylinder's side; even, so one ring lies at its middle.
constexpr int kCylinderSideBands = 8;

// Collects the lists of one mesh. Add pushes to all three vertex lists together, so their lengths
// match, and returns the index to use in triangles.
struct Builder {
    std::vector<Vector3> v;
    std::vector<Vector3> n;
    std::vector<Vector2> uv;
    std::vector<int> tri;

    int Add(Vector3 p, Vector3 normal, Vector2 t) {
        v.push_back(p);
        n.push_back(normal);
        uv.push_back(t);
        return static_cast<int>(v.size()) - 1;
    }
    // Clockwise seen from the side the normal points to.
    void Quad(int a, int b, int c, int d) { tri.insert(tri.end(), {a, b, c, a, c, d}); }

    // Vertices are set first because the other setters check against their count. The lists are
    // moved out, so a Builder is finished once.
    std::shared_ptr<Mesh> Finish(const char* name) {
        auto mesh = std::make_shared<Mesh>(name);
        mesh->SetVertices(std::move(v));
        mesh->SetNormals(std::move(n));
        mesh->SetUV(std::move(uv));
        mesh->SetTriangles(std::move(tri));
        return mesh;
    }
};

void Cube(Builder& b) {
    const Vector3 normals[6] = {{0, 0, -1}, {0, 0, 1}, {0, 1, 0}, {0, -1, 0}, {1, 0, 0}, {-1, 0, 0}};
    for (Vector3 nrm : normals) {
        // Two axes across the face; corners run clockwise seen from outside.
        Vector3 up = std::fabs(nrm.y) > 0.5f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
        // The up axis must not be parallel to the normal, or this product would be zero; hence Z
        // for the top and bottom faces. For normal (0, 0, -1) and up (0, 1, 0) it gives (1, 0, 0).
        Vector3 right = Vector3::Cross(nrm, up);
        Vector3 c = nrm * 0.5f;
        // Each face adds four corners of its own, 24 in all, so normals stay flat and edges sharp.
        int a = b.Add(c - right * 0.5f - up * 0.5f, nrm, {0, 0});
        int bb = b.Add(c - right * 0.5f + up * 0.5f, nrm, {0, 1});
        int cc = b.Add(c + right * 0.5f + up * 0.5f, nrm, {1, 1});
        int d = b.Add(c + right * 0.5f - up * 0.5f, nrm, {1, 0});
        b.Quad(a, bb, cc, d);
    }
}

// A surface of revolution around Y: rings from the bottom to the top, each (radius, y, normal y-part).
void Lathe(Builder& b, const std::vector<Vector3>& profile, int segments) {
    int rings = static_cast<int>(profile.size());
    // Indices start after what the builder already holds, so several parts can go into one mesh.
    int first = static_cast<int>(b.v.size());
    for (int r = 0; r < rings; ++r) {
        float radius = profile[r].x, y = profile[r].y, ny = profile[r].z;
        // The horizontal part of a unit normal whose Y part is ny. The max guards the root against
        // a slightly negative value from rounding.
        float nr = std::sqrt(std::max(0.0f, 1.0f - ny * ny));
        // One vertex more than there are segments: the last sits on the first, but with u = 1
        // instead of 0, so the texture does not run backwards across the seam.
        for (int s = 0; s <= segments; ++s) {
            float a = Mathf::PI * 2.0f * static_cast<float>(s) / static_cast<float>(segments);
            float cx = std::cos(a), cz = std::sin(a);
            b.Add({radius * cx, y, radius * cz}, Vector3(nr * cx, ny, nr * cz).Normalized(),
                  {static_cast<float>(s) / segments, static_cast<float>(r) / std::max(rings - 1, 1)});
        }
    }
    int stride = segments + 1;
    for (int r = 0; r + 1 < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            int a = first + r * stride + s, c = a + stride;
            // From ring r up to the next, then along the circle. This faces outward only while the
            // profile runs from bottom to top.
            b.Quad(a, c, c + 1, a + 1);
        }
    }
}

void Disc(Builder& b, float y, float radius, bool up, int segments) {
    Vector3 nrm = up ? Vector3::Up() : Vector3::Down();
    // The disc has its own centre and rim vertices, apart from the side's, so the cylinder's edge
    // stays sharp.
    int centre = b.Add({0, y, 0}, nrm, {0.5f, 0.5f});
    int first = static_cast<int>(b.v.size());
    for (int s = 0; s <= segments; ++s) {
        float a = Mathf::PI * 2.0f * static_cast<float>(s) / static_cast<float>(segments);
        b.Add({radius * std::cos(a), y, radius * std::sin(a)}, nrm,
              {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int s = 0; s < segments; ++s) {
        // The rim runs from +X towards +Z, so the upper face takes its rim points in reverse to be
        // clockwise from above.
        if (up)
            b.tri.insert(b.tri.end(), {centre, first + s + 1, first + s});
        else
            b.tri.insert(b.tri.end(), {centre, first + s, first + s + 1});
    }
}

// A quarter-circle profile for Lathe, bottom to top: phi goes from 0 to 90 degrees for the top
// half and from -90 to 0 for the bottom. With steps = 8 it gives 9 rings.
std::vector<Vector3> Hemisphere(float centreY, float radius, bool top, int steps) {
    std::vector<Vector3> profile;
    for (int i = 0; i <= steps; ++i) {
        float t = static_cast<float>(i) / steps;
        float phi = top ? t * Mathf::PI * 0.5f : -Mathf::PI * 0.5f + t * Mathf::PI * 0.5f;
        profile.push_back({radius * std::cos(phi), centreY + radius * std::sin(phi), std::sin(phi)});
    }
    return profile;
}

} // namespace

std::shared_ptr<Mesh> Primitive::CreateMesh(PrimitiveType type) {
    Builder b;
    const int segments = 24;
    switch (type) {
    case PrimitiveType::Cube:
        Cube(b);
        break;
    case PrimitiveType::Sphere: {
        std::vector<Vector3> profile;
        const int rings = 16;
        for (int i = 0; i <= rings; ++i) {
            // From -90 to 90 degrees in 16 steps, which makes 17 rings; the first and last shrink
            // to the poles.
            float phi = -Mathf::PI * 0.5f + Mathf::PI * static_cast<float>(i) / rings;
            profile.push_back({0.5f * std::cos(phi), 0.5f * std::sin(phi), std::sin(phi)});
        }
        Lathe(b, profile, segments);
        break;
    }
    case PrimitiveType::Capsule: {
        auto profile = Hemisphere(-0.5f, 0.5f, false, 8);
        auto top = Hemisphere(0.5f, 0.5f, true, 8);
        // The bottom half ends at y = -0.5 and the top half begins at y = 0.5, both at radius 0.5,
        // so the band Lathe puts between those rings is the capsule's straight wall. The total
        // height is 2.
        profile.insert(profile.end(), top.begin(), top.end());
        Lathe(b, profile, segments);
        break;
    }
    case PrimitiveType::Cylinder: {
        // Rings along the side (one at the middle), so colours given per vertex along the height (a
        // three-colour gradient's middle) show on the side instead of running straight from end to end.
        std::vector<Vector3> side;
        // Nine rings from y = -1 to 1 in steps of 0.25; i = 4 is the middle one at y = 0. A normal
        // y-part of 0 makes the side's normals horizontal.
        for (int i = 0; i <= kCylinderSideBands; ++i)
            side.push_back({0.5f, -1.0f + 2.0f * static_cast<float>(i) / kCylinderSideBands, 0.0f});
        Lathe(b, side, segments);
        Disc(b, 1.0f, 0.5f, true, segments);
        Disc(b, -1.0f, 0.5f, false, segments);
        break;
    }
    case PrimitiveType::Plane: {
        const int cells = 10;
        // An 11 by 11 grid of vertices, 10 units wide, running from +5 down to -5 on both axes.
        for (int z = 0; z <= cells; ++z)
            for (int x = 0; x <= cells; ++x)
                b.Add({5.0f - x, 0, 5.0f - z}, Vector3::Up(),
                      {static_cast<float>(x) / cells, static_cast<float>(z) / cells});
        for (int z = 0; z < cells; ++z)
            for (int x = 0; x < cells; ++x) {
                int a = z * (cells + 1) + x;
                // The first cell uses 0, 11, 12, 1: a step towards -Z, then one towards -X, which
                // is clockwise from above.
                b.Quad(a, a + cells + 1, a + cells + 2, a + 1);
            }
        break;
    }
    case PrimitiveType::Quad: {
        Vector3 nrm = Vector3::Back();
        int a = b.Add({-0.5f, -0.5f, 0}, nrm, {0, 0});
        int bb = b.Add({-0.5f, 0.5f, 0}, nrm, {0, 1});
        int c = b.Add({0.5f, 0.5f, 0}, nrm, {1, 1});
        int d = b.Add({0.5f, -0.5f, 0}, nrm, {1, 0});
        b.Quad(a, bb, c, d);
        break;
    }
    }
    return b.Finish(Name(type));
}

const char* Primitive::Name(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Sphere:
        return "Sphere";
    case PrimitiveType::Capsule:
        return "Capsule";
    case PrimitiveType::Cylinder:
        return "Cylinder";
    case PrimitiveType::Cube:
        return "Cube";
    case PrimitiveType::Plane:
        return "Plane";
    case PrimitiveType::Quad:
        return "Quad";
    }
    // Reached only for a value outside the enum; CreateMesh then returns an empty mesh with this
    // name.
    return "Primitive";
}

SceneObject* Primitive::CreateObject(PrimitiveType type, std::string name, Transform* parent) {
    SceneObject* object =
        SceneObject::Create(name.empty() ? std::string(Name(type)) : std::move(name), parent);
    // Each call builds a new mesh and a new material, so objects made here share neither.
    object->AddComponent<MeshFilter>()->SetSharedMesh(CreateMesh(type));
    object->AddComponent<MeshRenderer>()->SetSharedMaterial(Material::Create("Default-Material"));
    return object;
}

} // namespace engine
