/*
 * Checks how a material stores its properties, keywords, queue and tags, and how a renderer shares
 * or copies the materials it is given. The fixture builds an engine for the scene objects and
 * captures the log, so that warnings can be asserted. Values go in by name and come out by id, or
 * the other way round, to show that both reach one store. The renderer tests follow one shared
 * material through first access, reassignment and instantiation, and a last test reads bounds
 * under a changing transform.
 */
#include "engine/render/Material.h"

#include "engine/core/Core.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitive.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class MaterialTest : public ::testing::Test {
protected:
    MaterialTest() { Log::SetStderr(false); }
    ~MaterialTest() override { Log::SetStderr(true); }
    // Members are destroyed in reverse order, so the capture declared before the engine is still
    // there while the engine shuts down.
    LogCapture log;
    Engine eng;
};

TEST_F(MaterialTest, PropertiesByNameAndByIdAreTheSame) {
    Material m("Custom/Hair");
    EXPECT_EQ(m.ShaderName(), "Custom/Hair");
    const int tint = Shader::PropertyToID("_Tint");
    EXPECT_EQ(Shader::PropertyToID("_Tint"), tint);
    EXPECT_NE(Shader::PropertyToID("_Other"), tint);
    EXPECT_EQ(Shader::PropertyName(tint), "_Tint");

    m.SetColor(tint, Color::Green());
    EXPECT_EQ(m.GetColor("_Tint"), Color::Green());
    m.SetFloat("_Glossiness", 0.25f);
    EXPECT_FLOAT_EQ(m.GetFloat(Shader::PropertyToID("_Glossiness")), 0.25f);
    m.SetInt("_Mode", 3);
    EXPECT_FLOAT_EQ(m.GetFloat("_Mode"), 3.0f); // ints live as floats, as shaders see them
    EXPECT_EQ(m.GetInt("_Mode"), 3);
    m.SetVector("_Wind", {1, 2, 3, 4});
    EXPECT_EQ(m.GetVector("_Wind"), Vector4(1, 2, 3, 4));
    auto tex = Texture::Create("hair", 64, 32);
    m.SetMainTexture(tex);
    m.SetMainTextureOffset({0, 0.2f});
    EXPECT_EQ(m.GetTexture("_MainTex"), tex);
    EXPECT_EQ(m.GetTextureOffset("_MainTex"), Vector2(0, 0.2f));
    EXPECT_EQ(m.MainTextureScale(), Vector2(1, 1));

    // Unset values read as zero (the main colour as white) and say so.
    EXPECT_EQ(m.GetColor(), Color::White());
    EXPECT_FALSE(m.HasProperty("_Missing"));
    EXPECT_FLOAT_EQ(m.GetFloat("_Missing"), 0.0f);
    EXPECT_TRUE(log.Contains(LogChannel::Warning, "_Missing"));
}

TEST_F(MaterialTest, KeywordsQueueAndTags) {
    Material m;
    m.EnableKeyword("_ALPHABLEND_ON");
    m.EnableKeyword("_EMISSION");
    // Enabling a keyword twice keeps one entry, which is why the list read below holds _EMISSION
    // once after the other keyword is disabled.
    m.EnableKeyword("_EMISSION");
    EXPECT_TRUE(m.IsKeywordEnabled("_ALPHABLEND_ON"));
    m.DisableKeyword("_ALPHABLEND_ON");
    m.DisableKeyword("_NEVER_SET");
    EXPECT_FALSE(m.IsKeywordEnabled("_ALPHABLEND_ON"));
    EXPECT_EQ(m.ShaderKeywords(), std::vector<std::string>{"_EMISSION"});

    EXPECT_EQ(m.RenderQueue(), Material::kGeometryQueue);
    m.SetRenderQueue(3000);
    EXPECT_EQ(m.RenderQueue(), 3000);
    // The queue is capped at 5000, so 9000 reads back as 5000, while -1 drops the override and
    // returns the queue to kGeometryQueue.
    m.SetRenderQueue(9000);
    EXPECT_EQ(m.RenderQueue(), 5000);
    m.SetRenderQueue(-1);
    EXPECT_EQ(m.RenderQueue(), Material::kGeometryQueue);

    m.SetOverrideTag("RenderType", "Transparent");
    EXPECT_EQ(m.GetTag("RenderType", false), "Transparent");
    m.SetOverrideTag("RenderType", "");
    EXPECT_EQ(m.GetTag("RenderType", false, "Opaque"), "Opaque");

    Material copy(m);
    copy.EnableKeyword("_ONLY_COPY");
    copy.SetFloat("_X", 1);
    EXPECT_FALSE(m.IsKeywordEnabled("_ONLY_COPY"));
    EXPECT_FALSE(m.HasProperty("_X"));
    EXPECT_TRUE(copy.IsKeywordEnabled("_EMISSION"));
}

TEST_F(MaterialTest, RendererCopiesTheSharedMaterialOnFirstAccess) {
    auto shared = Material::Create("Hair");
    shared->SetColor(Color::Red());
    SceneObject* a = Primitive::CreateObject(PrimitiveType::Cube, "A");
    SceneObject* b = Primitive::CreateObject(PrimitiveType::Cube, "B");
    auto* ra = a->GetComponent<MeshRenderer>();
    auto* rb = b->GetComponent<MeshRenderer>();
    ra->SetSharedMaterial(shared);
    rb->SetSharedMaterial(shared);

    auto own = ra->Material();
    // This has to hold before the writes below, which would otherwise change the material that
    // both renderers use.
    ASSERT_NE(own, shared);
    EXPECT_EQ(ra->Material(), own); // the same copy on later accesses
    EXPECT_EQ(ra->SharedMaterial(), own);
    EXPECT_EQ(own->Name(), "Hair (Instance)");
    own->SetColor(Color::Blue());
    own->SetMainTextureOffset({0, 0.5f});
    EXPECT_EQ(shared->GetColor(), Color::Red());
    EXPECT_EQ(shared->MainTextureOffset(), Vector2(0, 0));
    EXPECT_EQ(rb->SharedMaterial(), shared);

    // Materials() copies every slot once; assigning a shared material again shares it again.
    ra->SetSharedMaterials({shared, shared});
    auto all = ra->Materials();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_NE(all[0], shared);
    EXPECT_NE(all[1], shared);
    // One material in two slots still gives two separate copies, so a change to slot 0 does not
    // show in slot 1.
    EXPECT_NE(all[0], all[1]);
    EXPECT_EQ(ra->Materials(), all);

    // An instantiated copy shares what the original shares, and makes its own copy on access.
    SceneObject* clone = Object::Instantiate(b);
    auto* rc = clone->GetComponent<MeshRenderer>();
    EXPECT_EQ(rc->SharedMaterial(), shared);
    EXPECT_NE(rc->Material(), shared);
    EXPECT_EQ(rb->SharedMaterial(), shared);
}

TEST_F(MaterialTest, RendererBoundsFollowTheTransform) {
    SceneObject* cube = Primitive::CreateObject(PrimitiveType::Cube);
    cube->GetTransform()->SetPosition({1, 2, 3});
    cube->GetTransform()->SetLocalScale({2, 4, 1});
    // The cube's mesh is one unit wide, so its size in the world equals the local scale.
    Bounds b = cube->GetComponent<MeshRenderer>()->GetBounds();
    EXPECT_EQ(b.center, Vector3(1, 2, 3));
    EXPECT_EQ(b.size(), Vector3(2, 4, 1));
    // A quarter turn about Y swaps the X and Z extents of the world-aligned box: (2, 4, 1) becomes
    // (1, 4, 2).
    cube->GetTransform()->SetEulerAngles({0, 90, 0});
    EXPECT_EQ(cube->GetComponent<MeshRenderer>()->GetBounds().size(), Vector3(1, 4, 2));
}

} // namespace
