// Track props and guillotines that fade between the camera and the character: when each kind fades and
// comes back, what happens to the materials (own copies, ready-made see-through looks, the editor's look
// put back), the camera's sweep, the restore on enabling, on revive and from the obstacles.

#include "PlayerRunFixture.h"

#include "game/framework/MaterialExt.h"
#include "game/runner/level/Scissor.h"
#include "game/runner/level/TrackLinks.h"
#include "game/runner/player/CameraFader.h"
#include "game/runner/player/FaderReset.h"
#include "game/runner/player/GiyotinFader.h"
#include "game/runner/player/ObjectFader.h"
#include "game/runner/player/ObjectManager.h"
#include "game/scene/flow/GameFlow.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace {

using namespace StudioZorvik;
using engine::Vector3;
using MaterialPtr = std::shared_ptr<engine::Material>;

// Length of one test frame in seconds, so half a second is 25 frames.
constexpr float kFrame = 0.02f;

/// A fresh engine with physics, the game manager, remote values and a bare player hub.
class FaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderr(false);
        auto remote = remote_;
        RemoteStore::SetSource([remote](std::string_view key) -> std::optional<std::string> {
            auto it = remote->find(std::string(key));
            if (it == remote->end()) return std::nullopt;
            return it->second;
        });
        eng_ = std::make_unique<engine::Engine>();
        eng_->System<engine::PhysicsSystem>();
        // The links are static; clearing them here and in the tear-down keeps one test's
        // installation from reaching another.
        TrackLinks::Reset();
        StudioZorvik::GameFlow::Install(); // the game manager's level moves
        game_ = engine::SceneObject::Create("GameManager")->AddComponent<GameManager>();
        playerObject_ = engine::SceneObject::Create("Player");
        hub_ = playerObject_->AddComponent<PlayerController>();
    }

    void TearDown() override {
        TrackLinks::Reset();
        RemoteStore::SetSource({});
        eng_.reset();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            eng_->Step(kFrame);
    }
    // Adding a half rounds to the nearest frame; without it, a quotient just below 25 would be cut
    // to 24.
    void Seconds(float s) { Step(static_cast<int>(s / kFrame + 0.5f)); }
    void PlayerAt(Vector3 at) { playerObject_->GetTransform()->SetPosition(at); }

    /// A prop at `at` with one mesh renderer of the given shared materials and a particle effect.
    template <class F> F* Prop(Vector3 at, std::vector<MaterialPtr> materials, const char* name = "Prop") {
        engine::SceneObject* o = engine::SceneObject::Create(name);
        o->GetTransform()->SetPosition(at);
        o->AddComponent<engine::MeshRenderer>()->SetSharedMaterials(std::move(materials));
        engine::SceneObject* sparks = engine::SceneObject::Create("Sparks");
        sparks->GetTransform()->SetParent(o->GetTransform(), false);
        // The particle effect sits in the prop's tree with a material of its own, so tests can
        // check that the fader passes it over.
        sparks->AddComponent<engine::ParticleSystemRenderer>()->SetSharedMaterial(sparkMat_);
        // The fader goes on last, when the position, the mesh and the particles are already in
        // place for it to find.
        return o->AddComponent<F>();
    }

    static engine::MeshRenderer* Mesh(engine::Component* c) {
        return c->GetSceneObject()->GetComponent<engine::MeshRenderer>();
    }
    // The see-through state consists of depth writing off, the transparent queue at 3000 and the
    // alpha blend keyword. The alpha itself is left out, as it is still easing down after the
    // switch.
    static bool LooksFaded(const MaterialPtr& m) {
        return m->GetInt("_ZWrite") == 0 && m->RenderQueue() == 3000 && m->IsKeywordEnabled("_ALPHABLEND_ON");
    }
    /// Never given a blend mode.
    static bool Untouched(const MaterialPtr& m) {
        // Stricter than looking opaque: the property must be absent and not merely 1. A material
        // that was faded and restored has _ZWrite written to it and would fail here, which is how
        // changes to shared materials are caught.
        return !m->HasProperty("_ZWrite") && m->RawRenderQueue() == engine::Material::kShaderQueue &&
               m->ShaderKeywords().empty() && m->GetColor().a == 1;
    }
    // The state after a restore, in which the opaque values have been written back explicitly.
    static bool LooksOpaque(const MaterialPtr& m) {
        return m->GetInt("_ZWrite") == 1 && m->RenderQueue() == engine::Material::kGeometryQueue &&
               !m->IsKeywordEnabled("_ALPHABLEND_ON");
    }

    std::shared_ptr<std::map<std::string, std::string>> remote_ =
        std::make_shared<std::map<std::string, std::string>>();
    std::unique_ptr<engine::Engine> eng_;
    GameManager* game_ = nullptr;
    engine::SceneObject* playerObject_ = nullptr;
    PlayerController* hub_ = nullptr;
    MaterialPtr wood_ = engine::Material::Create("Wood");
    MaterialPtr sparkMat_ = engine::Material::Create("Sparks");
};

// The prop stands at z 20 and fades when the character is up to about 10 past it, but comes back
// only beyond 20. The gap between the two limits keeps it from flickering at the edge. Running
// back in front of it restores it at any distance.
TEST_F(FaderTest, PropFadesWhileTheCharacterIsCloseInFrontAndComesBackAfterwards) {
    PlayerAt({0, 0, 0});
    auto* fader = Prop<ObjectFader>({0, 0, 20}, {wood_});
    auto* mesh = Mesh(fader);
    auto* sparks = fader->GetSceneObject()->GetComponentInChildren<engine::ParticleSystemRenderer>();
    Step(3); // the player is taken 0.03 s after enabling
    ASSERT_TRUE(fader->player);

    PlayerAt({0, 0, 10.2f}); // 9.8 in front of the prop, which is ahead of the character
    Step(2);
    EXPECT_FALSE(fader->isStart) << "a prop ahead of the character stays";

    PlayerAt({0, 0, 29.9f}); // the prop 9.9 behind
    Step(1);
    ASSERT_TRUE(fader->_isFaded);
    ASSERT_TRUE(fader->isStart);
    // The pointer is kept so that the same copy can be followed through the ease.
    MaterialPtr copy = mesh->SharedMaterial();
    ASSERT_NE(copy, wood_) << "fades its own copy";
    EXPECT_TRUE(LooksFaded(copy));
    Seconds(0.25f);
    // Halfway through, alpha is 1 - 0.8 * 0.5 = 0.6. One frame changes it by 0.032, so the
    // tolerance allows for being a frame off.
    EXPECT_NEAR(copy->GetColor().a, 0.6f, 0.05f) << "linear ease to 0.2 in 0.5 s";
    Seconds(0.5f);
    EXPECT_NEAR(copy->GetColor().a, 0.2f, 1e-4);
    EXPECT_TRUE(Untouched(wood_));
    EXPECT_EQ(sparks->SharedMaterial(), sparkMat_) << "particles never change";
    EXPECT_TRUE(Untouched(sparkMat_));

    PlayerAt({0, 0, 39.9f}); // 19.9 away: still faded
    Step(1);
    EXPECT_TRUE(fader->_isFaded);
    // The prop is now 20.1 behind, just over the limit, and the restore is complete within the
    // same frame, with no ease back.
    PlayerAt({0, 0, 40.1f});
    Step(1);
    EXPECT_FALSE(fader->_isFaded);
    EXPECT_FALSE(fader->isStart);
    EXPECT_TRUE(LooksOpaque(mesh->SharedMaterial()));
    EXPECT_FLOAT_EQ(mesh->SharedMaterial()->GetColor().a, 1);

    // Again, and this time the character runs back past the prop.
    PlayerAt({0, 0, 25});
    Step(1);
    ASSERT_TRUE(fader->_isFaded);
    // Only 0.1 s of the 0.5 s ease has run, so it is still active when the restore comes.
    Seconds(0.1f);
    // The prop is now 1 ahead of the character. That alone restores it, although it is far nearer
    // than 20.
    PlayerAt({0, 0, 19});
    Step(1);
    EXPECT_FALSE(fader->_isFaded);
    // Long enough for the interrupted ease to have finished; if it were still running, alpha would
    // have sunk to 0.2.
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(mesh->SharedMaterial()->GetColor().a, 1) << "the stopped fade does not dim it again";
    EXPECT_TRUE(LooksOpaque(mesh->SharedMaterial()));
}

// Without applyMultipleMaterial only the first slot of a renderer fades, and the others keep the
// very material they share with other props.
TEST_F(FaderTest, SeveralMaterialsFadeOnlyWhenAskedTo) {
    struct Case {
        bool applyMultiple;
        bool secondFades;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        auto metal = engine::Material::Create("Metal");
        auto* fader = Prop<GiyotinFader>({0, 0, 0}, {wood_, metal});
        fader->applyMultipleMaterial = c.applyMultiple;
        // Fade and ResetFade are called by hand and no frame is stepped, so the fader's own
        // distance check plays no part.
        fader->Fade();
        auto slots = Mesh(fader)->SharedMaterials();
        EXPECT_TRUE(LooksFaded(slots[0])) << c.applyMultiple;
        EXPECT_EQ(LooksFaded(slots[1]), c.secondFades) << c.applyMultiple;
        fader->ResetFade();
        // The slots are read again, because the first list was taken before the restore.
        slots = Mesh(fader)->SharedMaterials();
        EXPECT_TRUE(LooksOpaque(slots[0]));
        if (c.secondFades)
            EXPECT_TRUE(LooksOpaque(slots[1]));
        else
            EXPECT_EQ(slots[1], metal) << "a slot that never faded keeps the shared material";
        EXPECT_TRUE(Untouched(wood_)) << "the shared materials are never touched";
        EXPECT_TRUE(Untouched(metal));
    }
}

TEST_F(FaderTest, ReadyMadeSeeThroughLookOnlyEasesItsAlpha) {
    auto glass = engine::Material::Create("Glass");
    // The value 1 serves as a marker: switching the material to the faded state would set it to 0.
    glass->SetInt("_ZWrite", 1); // whatever the editor set stays
    auto* fader = Prop<ObjectFader>({0, 0, 0}, {wood_});
    fader->SharedMaterialTransparentList = {{Mesh(fader), {glass}}};
    fader->Fade();
    MaterialPtr used = Mesh(fader)->SharedMaterial();
    ASSERT_NE(used, wood_);
    ASSERT_NE(used, glass) << "a copy of the ready-made look";
    EXPECT_EQ(used->Name(), "Glass");
    EXPECT_EQ(used->GetInt("_ZWrite"), 1) << "no blend-mode change";
    EXPECT_FALSE(used->IsKeywordEnabled("_ALPHABLEND_ON"));
    // Slightly longer than the 0.5 s ease, so alpha has arrived at its end value.
    Seconds(0.6f);
    EXPECT_NEAR(used->GetColor().a, 0.2f, 1e-4);
    EXPECT_FLOAT_EQ(glass->GetColor().a, 1);
}

// The restore has two stages: the faded copy is made opaque at once, and the listed material
// replaces it 0.01 s later. A new fade within that time must win over the pending swap.
TEST_F(FaderTest, TheEditorsLookComesBackOneHundredthOfASecondAfterTheRestore) {
    auto painted = engine::Material::Create("Painted");
    auto* fader = Prop<ObjectFader>({0, 0, 0}, {wood_});
    fader->SharedMaterialResetList = {{Mesh(fader), {painted}}};
    fader->Fade();
    MaterialPtr copy = Mesh(fader)->SharedMaterial();
    fader->ResetFade();
    EXPECT_EQ(Mesh(fader)->SharedMaterial(), copy) << "not at once";
    // One frame lasts 0.02 s and so covers the 0.01 s delay.
    Step(1);
    EXPECT_EQ(Mesh(fader)->SharedMaterial(), painted);

    // A fade that starts again before the swap keeps its own look.
    fader->Fade();
    copy = Mesh(fader)->SharedMaterial();
    fader->ResetFade();
    // Fading again before a frame has passed leaves the earlier swap pending; if it still went
    // through, the painted look would replace the copy in the middle of the fade.
    fader->Fade();
    Step(1);
    EXPECT_EQ(Mesh(fader)->SharedMaterial(), copy);
    EXPECT_TRUE(fader->isStart);
}

TEST_F(FaderTest, ResetListRenderersComeFirstAndAreNotListedTwice) {
    // A renderer outside the prop's own tree, named in the reset list, fades with it.
    auto* fader = Prop<ObjectFader>({0, 0, 0}, {wood_});
    // The sign is not a child of the prop, so the reset list is the only way the fader can reach
    // it.
    engine::SceneObject* sign = engine::SceneObject::Create("Sign");
    auto* signMesh = sign->AddComponent<engine::MeshRenderer>();
    auto board = engine::Material::Create("Board");
    signMesh->SetSharedMaterial(board);
    // The prop's own renderer is in this list and also in its tree, so it is found by both routes
    // and must be kept just once.
    fader->SharedMaterialResetList = {{signMesh, {board}}, {Mesh(fader), {wood_}}};
    fader->Fade();
    EXPECT_TRUE(LooksFaded(signMesh->SharedMaterial()));
    EXPECT_TRUE(LooksFaded(Mesh(fader)->SharedMaterial()));
    Seconds(0.6f);
    EXPECT_NEAR(Mesh(fader)->SharedMaterial()->GetColor().a, 0.2f, 1e-4) << "faded once, not twice";
    fader->ResetFade();
    Step(1);
    EXPECT_EQ(signMesh->SharedMaterial(), board);
    EXPECT_EQ(Mesh(fader)->SharedMaterial(), wood_);
}

// The offset is measured along the track and the reach as the straight distance. The cases at x 10
// and x 12 are both 10 behind, and only the sideways shift puts the second one out of reach.
TEST_F(FaderTest, GuillotineFadesOnceItIsBehindAndSwitchesItselfOff) {
    struct Case {
        Vector3 guillotine;
        bool fades;
    };
    // The character at z 50; the default offset is 1 and the reach 15.
    const Case cases[] = {
        {{0, 0, 49.5f}, false},                      // less than 1 behind
        {{0, 0, 48.9f}, true},  {{10, 0, 40}, true}, // 14.1 away
        {{12, 0, 40}, false},                        // 15.6 away
        {{0, 0, 60}, false},                         // ahead
    };
    PlayerAt({0, 0, 50});
    for (const Case& c : cases) {
        auto* fader = Prop<GiyotinFader>(c.guillotine, {wood_});
        EXPECT_FLOAT_EQ(fader->fadeOffset, 1);
        // Four frames leave time for the fader to take the player after enabling and then to run
        // its check.
        Step(4);
        EXPECT_EQ(fader->isStart, c.fades) << c.guillotine.x << "," << c.guillotine.z;
        // After fading, the guillotine disables itself, so its check no longer runs; one that has
        // not faded keeps checking.
        EXPECT_EQ(fader->Enabled(), !c.fades);
        fader->GetSceneObject()->SetActive(false);
    }
}

// Fading switches the component off, so the restore has to switch it on again, or a guillotine
// that is passed a second time would stay solid.
TEST_F(FaderTest, RestoredGuillotineIsArmedAgain) {
    PlayerAt({0, 0, 50});
    auto* fader = Prop<GiyotinFader>({0, 0, 45}, {wood_});
    Step(4);
    ASSERT_TRUE(fader->isStart);
    ASSERT_FALSE(fader->Enabled());
    // The character moves back first, which puts the guillotine 5 ahead; otherwise the check would
    // fade it again on the next frame.
    PlayerAt({0, 0, 40});
    fader->ResetFade();
    EXPECT_TRUE(fader->Enabled());
    EXPECT_TRUE(LooksOpaque(Mesh(fader)->SharedMaterial()));
    Step(2);
    EXPECT_FALSE(fader->isStart);
    PlayerAt({0, 0, 50});
    Step(1);
    EXPECT_TRUE(fader->isStart) << "its own check works again";
}

// A road piece is 5 behind the character here, where a guillotine would fade. With isRoad set, the
// component turns itself off on enabling, so its own check never gets to run.
TEST_F(FaderTest, RoadFadersSwitchOffWhenEnabledAndRestoreThroughFaderReset) {
    PlayerAt({0, 0, 50});
    auto* road = Prop<GiyotinFader>({0, 0, 45}, {wood_}, "Road");
    road->isRoad = true;
    // Prop has already enabled the fader with isRoad still false, so it is switched off and on to
    // run the enabling step again with the flag set.
    road->SetEnabled(false);
    road->SetEnabled(true);
    EXPECT_FALSE(road->Enabled());
    Step(4);
    EXPECT_FALSE(road->isStart) << "only the camera fades a road piece";

    // A direct call works on a disabled component, which is what lets the camera fade road pieces.
    road->Fade();
    // Adding the reset to an active object enables it at once, and the restore happens within this
    // line; no frame is stepped before the checks.
    auto* reset = road->GetSceneObject()->AddComponent<FaderReset>();
    EXPECT_FALSE(road->isStart);
    EXPECT_TRUE(LooksOpaque(Mesh(road)->SharedMaterial()));
    EXPECT_FALSE(road->Enabled()) << "a road fader stays off after the restore";

    // Enabling the reset with nothing faded changes nothing.
    const MaterialPtr before = Mesh(road)->SharedMaterial();
    reset->SetEnabled(false);
    reset->SetEnabled(true);
    EXPECT_EQ(Mesh(road)->SharedMaterial(), before);
}

// The saw names a separate object as its fader and restores it through the installed links when it
// is enabled, so an obstacle that is used again does not start out see-through.
TEST_F(FaderTest, ObstaclesRestoreTheirFaderWhenEnabled) {
    TrackLinks::Install();
    PlayerAt({0, 0, 50});
    auto* fader = Prop<GiyotinFader>({0, 0, 45}, {wood_}, "GuillotineModel");
    Step(4);
    ASSERT_TRUE(fader->isStart);

    engine::SceneObject* saw = engine::SceneObject::Create("Saw");
    // The saw is inactive while its Fader is assigned, since enabling is the moment that reads it.
    saw->SetActive(false);
    saw->AddComponent<Scissor>()->Fader = fader->GetSceneObject();
    // This puts the guillotine 45 ahead of the character, so its own check cannot fade it again
    // after the restore.
    PlayerAt({0, 0, 0});
    saw->SetActive(true);
    Seconds(0.5f);
    EXPECT_FALSE(fader->isStart);
    EXPECT_TRUE(fader->Enabled());
    EXPECT_TRUE(LooksOpaque(Mesh(fader)->SharedMaterial()));

    // These two calls have no expectations: the test passes if an absent object and one without a
    // fader are both tolerated.
    TrackLinks::ResetFade(nullptr); // no object: nothing to do
    engine::SceneObject* bare = engine::SceneObject::Create("NoFader");
    TrackLinks::ResetFade(bare);
}

/// The camera on a line behind and above the character, a guillotine model on the road layer between.
class CameraFaderTest : public FaderTest {
protected:
    void SetUp() override {
        FaderTest::SetUp();
        PlayerAt({0, 0, 10});
        camera_ = engine::SceneObject::Create("MainCamera");
        // The camera stands 6 behind the character and 5 above it.
        camera_->GetTransform()->SetPosition({0, 5, 4});
    }

    /// A guillotine whose model (a child box on `layer`) stands in the camera's sight line.
    GiyotinFader* Blocker(int layer, Vector3 at = {0, 4, 7}) {
        // Far from the character's own check: 1 unit ahead of it.
        auto* fader = Prop<GiyotinFader>({0, 0, 11}, {wood_}, "Guillotine");
        // The box and the layer belong to a child while the fader is on its parent, so the camera
        // has to go up the hierarchy from what it hits.
        engine::SceneObject* model = engine::SceneObject::Create("Blade");
        model->GetTransform()->SetParent(fader->GetTransform(), false);
        // The world position is set after parenting, so the blade stands in the sight line
        // whatever the position of the guillotine itself.
        model->GetTransform()->SetPosition(at);
        model->SetLayer(layer);
        model->AddComponent<engine::BoxCollider>()->SetSize({2, 2, 0.5f});
        blade_ = model->GetTransform();
        return fader;
    }

    engine::SceneObject* camera_ = nullptr;
    engine::Transform* blade_ = nullptr;
};

// Layers 8 and 9 take part in the sweep, while the default layer 0 and the next layer up, 10, do
// not. The blade stands in the same place each time, so the layer alone decides.
TEST_F(CameraFaderTest, TheSightLineFadesGuillotinesOnTheRoadLayersWhileInGame) {
    struct Case {
        int layer;
        bool fades;
    };
    for (const Case c : {Case{8, true}, Case{9, true}, Case{0, false}, Case{10, false}}) {
        auto* fader = Blocker(c.layer);
        camera_->AddComponent<CameraFader>();
        game_->ActiveStatus(GameStatus::InGame);
        Step(2);
        EXPECT_EQ(fader->isStart, c.fades) << "layer " << c.layer;
        // The old guillotine is switched off so that its box does not stand in the way of the next
        // case.
        fader->GetSceneObject()->SetActive(false);
        engine::Object::Destroy(camera_->GetComponent<CameraFader>());
        // Destruction takes effect with the frame, so the old CameraFader is gone before the next
        // one is added.
        Step(1);
    }
}

TEST_F(CameraFaderTest, NothingFadesOutsideARunOrBeyondTheSweep) {
    auto* fader = Blocker(8);
    camera_->AddComponent<CameraFader>();
    game_->ActiveStatus(GameStatus::MainPanel);
    Step(3);
    EXPECT_FALSE(fader->isStart) << "not in game";

    // About 10.4 units from the camera. It is moved while still out of the game, so the box has
    // left its old place before the sweep starts to count.
    blade_->SetPosition({0, 2, 14}); // past the sweep's 8 units
    Step(1);
    game_->ActiveStatus(GameStatus::InGame);
    Step(3);
    EXPECT_FALSE(fader->isStart);
    blade_->SetPosition({0, 4, 7});
    Step(2);
    EXPECT_TRUE(fader->isStart);
}

// The fader is hit once, then the blade leaves the line and the fade is undone. If hits were
// carried over from earlier frames, it would fade again during the last three.
TEST_F(CameraFaderTest, OnlyThisFramesHitsFade) {
    auto* fader = Blocker(8);
    camera_->AddComponent<CameraFader>();
    game_->ActiveStatus(GameStatus::InGame);
    Step(2);
    ASSERT_TRUE(fader->isStart);
    // The box is 2 wide and now spans x 4 to 6, well clear of the line at x 0.
    blade_->SetPosition({5, 4, 7}); // out of the sight line
    Step(1);
    fader->ResetFade();
    Step(3);
    EXPECT_FALSE(fader->isStart) << "an earlier frame's hit record fades nothing";
}

// The remote switch stops the camera's component, which disables itself, but does not reach the
// guillotine's own distance check. The value is set before the component is added, as that is when
// it is read.
TEST_F(CameraFaderTest, SwitchedOffRemotelyTheCameraFadesNothingButGuillotinesStillDo) {
    (*remote_)["is_fader_enabled"] = "false";
    auto* inSight = Blocker(8);
    auto* fader = camera_->AddComponent<CameraFader>();
    game_->ActiveStatus(GameStatus::InGame);
    Step(3);
    EXPECT_FALSE(fader->Enabled());
    EXPECT_FALSE(inSight->isStart);

    // The guillotine's root is at z 11, so it is now 2 behind, more than its offset of 1, and
    // fades without the camera's help.
    PlayerAt({0, 0, 13}); // now 2 behind the character
    Step(1);
    EXPECT_TRUE(inSight->isStart);
}

// Either remote key on its own is enough to bring the background up.
TEST_F(FaderTest, TheRegistryShowsTheHighScoreBackgroundOnlyWithTheLeaderboard) {
    struct Case {
        const char* key;
        bool shown;
    };
    for (const Case c :
         {Case{"", false}, Case{"leaderboard_active_v404", true}, Case{"leaderboard_active_VQM_v2", true}}) {
        // Clearing the map keeps the previous case's key from carrying over.
        remote_->clear();
        if (*c.key) (*remote_)[c.key] = "true";
        engine::SceneObject* bg = engine::SceneObject::Create("HighScoreBG");
        engine::SceneObject* o = engine::SceneObject::Create("ObjectManager");
        // The registry is inactive until its background reference is set, because it decides
        // whether to show it as it starts up.
        o->SetActive(false);
        o->AddComponent<ObjectManager>()->HighScoreBG = bg;
        o->SetActive(true);
        Step(1);
        EXPECT_EQ(bg->ActiveSelf(), c.shown) << c.key;
        engine::Object::Destroy(o);
        Step(1);
    }
}

// The finish event is raised twice with nothing changed but debugActive, so the flag has to be
// read when the event arrives and not at creation. The event carries a null collider, which the
// handler must accept.
TEST_F(FaderTest, TheUICameraComesOnAtTheFinishInDebugOnly) {
    auto* registry = engine::SceneObject::Create("ObjectManager")->AddComponent<ObjectManager>();
    engine::SceneObject* uiCam = engine::SceneObject::Create("UICamera");
    registry->UICamera = uiCam->AddComponent<engine::Camera>();
    uiCam->SetActive(false);
    PlayerController::OnPlayerTouchedFinish.Invoke(nullptr);
    EXPECT_FALSE(uiCam->ActiveSelf());
    game_->debugActive = true;
    PlayerController::OnPlayerTouchedFinish.Invoke(nullptr);
    EXPECT_TRUE(uiCam->ActiveSelf());
    // The registry listens to a static event, so it is destroyed within the test, and the extra
    // frame completes that before the engine is torn down.
    engine::Object::Destroy(registry->GetSceneObject());
    Step(1);
}

// Runs on the full player fixture, because a revive needs a run that has been started and then
// failed.
class FaderReviveTest : public runnertest::PlayerRunFixture {
protected:
    // Fades by a direct call, so the result depends neither on distances nor on the camera.
    static GiyotinFader* FadedOn(const char* name, bool isRoad) {
        engine::SceneObject* o = engine::SceneObject::Create(name);
        o->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(engine::Material::Create("Stone"));
        auto* f = o->AddComponent<GiyotinFader>();
        f->isRoad = isRoad;
        f->Fade();
        return f;
    }

    /// Fails the run and takes the second chance; tells which of a road fader and a guillotine fader
    /// are still faded afterwards.
    std::pair<bool, bool> FadedAfterRevive() {
        GiyotinFader* road = FadedOn("Road", true);
        GiyotinFader* guillotine = FadedOn("Guillotine", false);
        // The tap starts the run once the input has been stepped; only then does the fail trigger
        // on the next line end it.
        Tap();
        input_->Step();
        router_->Route(Trigger(Felmora::FelUtil::FAIL));
        // An EXPECT is used because a gtest ASSERT returns without a value and cannot stand in a
        // function that returns a pair.
        EXPECT_TRUE(hub_->gameFinish);
        PlayerController::OnPlayerGivenSecondChance.Invoke();
        return {road->isStart, guillotine->isStart};
    }
};

// The first value is the road and the second the guillotine, so this reads as road restored and
// guillotine still faded.
TEST_F(FaderReviveTest, ReviveRestoresTheRoadFadersOnly) {
    EXPECT_EQ(FadedAfterRevive(), std::make_pair(false, true));
}

// The restore on revive obeys the same remote switch as the camera's sweep, so the road piece
// faded by hand stays faded.
TEST_F(FaderReviveTest, ReviveLeavesTheRoadFadedWhileFadersAreSwitchedOff) {
    (*remote_)["is_fader_enabled"] = "false";
    EXPECT_EQ(FadedAfterRevive(), std::make_pair(true, true));
}

} // namespace
