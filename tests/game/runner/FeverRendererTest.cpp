// An obstacle part's fever look: the ice on every slot and back, tossing away from the character with a
// fade of its own copies only, and the part as it was when the level pool enables it again.

#include "RunFixture.h"

#include "game/core/MaterialManager.h"
#include "game/runner/player/FeverRenderer.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

namespace {

using namespace StudioZorvik;
using runtest::RunWorld;

// A part with two material slots and a placement that is nowhere zero except y, so a restore that
// misses the position, the yaw or a slot shows up. `own` keeps the same shared pointers the mesh
// was given, which lets the tests check that those very materials return and not look-alikes.
struct Part {
    engine::SceneObject* object;
    engine::MeshRenderer* mesh;
    std::vector<std::shared_ptr<engine::Material>> own;

    Part() {
        object = engine::SceneObject::Create("Barrier");
        object->GetTransform()->SetLocalPosition({2, 0, 20});
        object->GetTransform()->SetLocalEulerAngles({0, 30, 0});
        mesh = object->AddComponent<engine::MeshRenderer>();
        own = {engine::Material::Create("Wood"), engine::Material::Create("Metal")};
        mesh->SetSharedMaterials(own);
    }
};

// Fills in the game's ice material only when the table has none, so the renderer and the test hold
// the same pointer. Returns null when there is no table.
std::shared_ptr<engine::Material> Ice(RunWorld& w) {
    auto* table = w.game->MaterialManager();
    if (table && !table->iceMat) table->iceMat = engine::Material::Create("Ice");
    return table ? table->iceMat : nullptr;
}

TEST(FeverRendererTest, IceGoesOnEverySlotAndTheOwnLookComesBack) {
    RunWorld w;
    auto ice = Ice(w);
    ASSERT_TRUE(ice);
    Part p;
    FeverRenderer::SetFeverMode(p.mesh, false);
    EXPECT_EQ(p.object->GetComponent<FeverRenderer>(), nullptr) << "switching off adds nothing";
    FeverRenderer::SetFeverMode(p.mesh, true);
    FeverRenderer::SetFeverMode(p.mesh, true); // twice: the saved look stays the part's own
    EXPECT_EQ(p.mesh->SharedMaterials(), (std::vector<std::shared_ptr<engine::Material>>{ice, ice}));
    FeverRenderer::SetFeverMode(p.mesh, false);
    EXPECT_EQ(p.mesh->SharedMaterials(), p.own);

    auto editorLook = engine::Material::Create("Painted");
    // A saved list that is already filled in wins over what the mesh wears: the part goes into
    // fever with its two own materials and comes out with the single painted one.
    p.object->GetComponent<FeverRenderer>()->SharedMaterials = {editorLook};
    FeverRenderer::SetFeverMode(p.mesh, true);
    FeverRenderer::SetFeverMode(p.mesh, false);
    EXPECT_EQ(p.mesh->SharedMaterials(), (std::vector<std::shared_ptr<engine::Material>>{editorLook}));
}

TEST(FeverRendererTest, TossedPartFliesAwayFadesAndComesBackWhenReused) {
    RunWorld w;
    auto ice = Ice(w);
    Part p;
    FeverRenderer::SetFeverMode(p.mesh, true);
    // Read before the toss, because the fade must leave this value alone.
    const float iceAlpha = ice->GetColor().a;
    // The character stands at the origin and the part at z = 20, so away from the character means
    // a growing z.
    FeverRenderer::Toss(p.mesh, {0, 0, 0});
    auto* fever = p.object->GetComponent<FeverRenderer>();
    ASSERT_TRUE(fever->body);
    ASSERT_TRUE(fever->collider);
    EXPECT_FALSE(fever->body->IsKinematic());
    w.Seconds(0.3f);
    const engine::Vector3 moved = p.object->GetTransform()->Position();
    EXPECT_GT(moved.y, 0) << "lifted";
    EXPECT_GT(moved.z, 20) << "away from the character";
    // 1.1 seconds after the toss in all, by when the fade has to be finished.
    w.Seconds(0.8f);
    for (const auto& m : p.mesh->SharedMaterials())
        EXPECT_NEAR(m->GetColor().a, 0, 1e-3) << "its own copies faded out";
    EXPECT_FLOAT_EQ(ice->GetColor().a, iceAlpha) << "the shared ice is untouched";

    // Switching off and on is what the pool does to a part it reuses. The results are read one
    // step later, so the clean-up may take until then.
    p.object->SetActive(false);
    p.object->SetActive(true);
    w.Step(1);
    EXPECT_FALSE(fever->body);
    EXPECT_FALSE(fever->collider);
    EXPECT_EQ(p.object->GetComponent<engine::Rigidbody>(), nullptr);
    const engine::Vector3 back = p.object->GetTransform()->LocalPosition();
    EXPECT_NEAR(back.x, 2, 1e-4);
    EXPECT_NEAR(back.y, 0, 1e-4);
    EXPECT_NEAR(back.z, 20, 1e-4);
    EXPECT_NEAR(p.object->GetTransform()->LocalEulerAngles().y, 30, 1e-3);
    EXPECT_EQ(p.mesh->SharedMaterials(), p.own);
    // The fade would show here if it had worked on the part's own materials and not on copies.
    for (const auto& m : p.own)
        EXPECT_FLOAT_EQ(m->GetColor().a, 1);
}

} // namespace
