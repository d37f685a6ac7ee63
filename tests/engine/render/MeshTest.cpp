/*
 * Checks built-in shapes, hand-authored meshes and skinned blend shapes. Built-in meshes are
 * compared with their expected size and the winding of their triangles; authored ones are fed
 * wrong indices and counts, which must be refused without losing the data set before. The skinning
 * test builds one mesh, deforms it by weight, then copies and destroys scene objects to see where
 * the renderer's bone pointers lead.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Core.h"
#include "engine/render/Primitive.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class MeshTest : public ::testing::Test {
protected:
    MeshTest() { Log::SetStderr(false); }
    ~MeshTest() override { Log::SetStderr(true); }
    LogCapture log;
    Engine eng;
};

TEST_F(MeshTest, PrimitivesHaveTheirSizesAndOutwardNormals) {
    struct Case {
        PrimitiveType type;
        Vector3 size;
    };
    const Case cases[] = {
        {PrimitiveType::Cube, {1, 1, 1}},    {PrimitiveType::Sphere, {1, 1, 1}},
        {PrimitiveType::Capsule, {1, 2, 1}}, {PrimitiveType::Cylinder, {1, 2, 1}},
        {PrimitiveType::Plane, {10, 0, 10}}, {PrimitiveType::Quad, {1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Primitive::Name(c.type));
        auto mesh = Primitive::CreateMesh(c.type);
        EXPECT_NEAR(mesh->GetBounds().size().x, c.size.x, 1e-3f);
        EXPECT_NEAR(mesh->GetBounds().size().y, c.size.y, 1e-3f);
        EXPECT_NEAR(mesh->GetBounds().size().z, c.size.z, 1e-3f);
        // The loop below reads three indices at a time and looks up a normal by vertex index, so
        // both checks must stop the test when they fail.
        ASSERT_EQ(mesh->Triangles().size() % 3, 0u);
        ASSERT_EQ(mesh->Normals().size(), mesh->Vertices().size());
        // Every triangle winds so that its face normal agrees with its vertex normals.
        const auto& v = mesh->Vertices();
        const auto& n = mesh->Normals();
        const auto& t = mesh->Triangles();
        for (size_t i = 0; i < t.size(); i += 3) {
            // The cross product is left unnormalised: its length is twice the triangle's area,
            // which lets the next line detect slivers, and only its sign against the summed
            // normals matters.
            Vector3 face = Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
            if (face.SqrMagnitude() < 1e-12f) continue; // a pole's degenerate sliver
            ASSERT_GT(Vector3::Dot(face, n[t[i]] + n[t[i + 1]] + n[t[i + 2]]), 0.0f) << "triangle " << i / 3;
        }
    }
}

TEST_F(MeshTest, AuthoredMeshesAreChecked) {
    Mesh m("strip");
    m.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
    EXPECT_TRUE(m.SetTriangles({0, 1, 2, 0, 2, 3}));
    // Index 4 is past the four vertices, two indices make no triangle, and one UV does not match
    // four vertices; the six indices set earlier survive.
    EXPECT_FALSE(m.SetTriangles({0, 1, 4}));
    EXPECT_FALSE(m.SetTriangles({0, 1}));
    EXPECT_FALSE(m.SetUV({{0, 0}}));
    EXPECT_EQ(m.Triangles().size(), 6u);
    EXPECT_EQ(m.GetBounds().center, Vector3(0.5f, 0.5f, 0));
    m.RecalculateNormals();
    EXPECT_EQ(m.Normals()[0], Vector3(0, 0, -1));
    // Fewer vertices drop triangles that point past them.
    m.SetVertices({{0, 0, 0}, {1, 0, 0}});
    // Both triangles, (0, 1, 2) and (0, 2, 3), use index 2, which two vertices no longer have.
    EXPECT_TRUE(m.Triangles().empty());
    EXPECT_TRUE(log.Contains(LogChannel::Error, "strip"));
}

TEST_F(MeshTest, SkinnedBlendShapesByIndexAndNameAndBonesFollowCopies) {
    auto mesh = std::make_shared<Mesh>("button");
    mesh->SetVertices({{0, 0, 0}, {1, 0, 0}});
    EXPECT_EQ(mesh->AddBlendShape("Pressed", {{0, -1, 0}, {0, -1, 0}}), 0);
    EXPECT_EQ(mesh->AddBlendShape("Pressed"), -1);
    EXPECT_EQ(mesh->AddBlendShape("Wrong", {{0, 0, 0}}), -1);

    SceneObject* root = SceneObject::Create("Pad");
    Transform* bone = SceneObject::Create("Bone", root->GetTransform())->GetTransform();
    auto* skin = root->AddComponent<SkinnedMeshRenderer>();
    skin->SetSharedMesh(mesh);
    skin->SetBones({bone});
    skin->SetRootBone(bone);
    skin->SetBlendShapeWeight(0, 50);
    EXPECT_FLOAT_EQ(skin->GetBlendShapeWeight("Pressed"), 50);
    // Weights are percentages: 50 applies half of the (0, -1, 0) offset, so (1, 0, 0) becomes (1,
    // -0.5, 0).
    EXPECT_EQ(skin->BlendedVertices()[1], Vector3(1, -0.5f, 0));
    EXPECT_TRUE(skin->SetBlendShapeWeight("Pressed", 0));
    EXPECT_FALSE(skin->SetBlendShapeWeight("Missing", 1));
    skin->SetBlendShapeWeight(3, 1);
    EXPECT_TRUE(log.Contains(LogChannel::Warning, "index 3"));

    SceneObject* copy = Object::Instantiate(root);
    auto* copySkin = copy->GetComponent<SkinnedMeshRenderer>();
    Transform* copyBone = copy->GetTransform()->GetChild(0);
    EXPECT_EQ(copySkin->Bones(), std::vector<Transform*>{copyBone});
    EXPECT_EQ(copySkin->RootBone(), copyBone);
    Object::DestroyImmediate(bone->GetSceneObject());
    // The list keeps its length and the slot of a destroyed bone reads null, so code walking the
    // bones must check.
    EXPECT_EQ(skin->Bones(), std::vector<Transform*>{nullptr});
}

} // namespace
