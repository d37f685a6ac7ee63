/*
 * Builds the demo's world in code: sky, fog and light first, then the camera, the ground with its
 * gates and pickups, a runner with boned hair, and a particle effect and sign. Two small
 * components supply scripted motion, one carrying the runner and camera along the strip and the
 * other turning the pickups; they are attached only when animation is asked for. The camera's
 * starting pose matches the one the runner's component computes at the start line, so the view
 * does not jump when motion begins.
 */
#include "engine/gl/DemoScene.h"

#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitive.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpringManager.h"
#include "engine/render/TextMesh.h"

#include <cmath>

namespace engine::gl {

namespace {

// The ground, track and lane lines are sized from this, and the runner turns back 10 units before
// it, at z = 50.
constexpr float kTrackLength = 60;

std::shared_ptr<Material> Colored(const char* name, Color c) {
    auto m = Material::Create(name);
    m->SetColor(c);
    return m;
}

// Position and scale are local, so with a parent they count from it. Each call makes its own
// material, so recolouring one shape leaves the others alone.
SceneObject* Shape(PrimitiveType type, const char* name, Vector3 pos, Vector3 scale, Color color,
                   Transform* parent = nullptr) {
    SceneObject* o = Primitive::CreateObject(type, name, parent);
    o->GetTransform()->SetLocalPosition(pos);
    o->GetTransform()->SetLocalScale(scale);
    o->GetComponent<MeshRenderer>()->SetSharedMaterial(Colored(name, color));
    return o;
}

/// Runs down the strip and back to the start, following the first finger sideways; the camera
/// keeps behind it.
class DemoRunner : public Component {
public:
    Transform* camera = nullptr;
    void Update() override {
        Transform* t = GetTransform();
        Vector3 p = t->Position();
        p.z += 6.0f * Time::DeltaTime();
        // Starting over well before the end keeps track in view ahead of the camera.
        if (p.z > kTrackLength - 10) p.z = 0;
        if (Input::TouchCount() > 0) {
            Touch touch = Input::GetTouch(0);
            // A finger move of 100 units shifts the runner by 1. The clamp to 2 either side keeps
            // its centre on the track, which reaches 2.5 from the middle.
            p.x = Mathf::Clamp(p.x + touch.deltaPosition.x * 0.01f, -2.0f, 2.0f);
        }
        // The absolute sine makes a row of hops between y = 1.0 and 1.08. It depends on distance
        // and not on time, so the steps stay in stride with the speed.
        p.y = 1.0f + 0.08f * std::fabs(std::sin(p.z * 1.4f));
        t->SetPosition(p);
        if (camera) {
            // The camera takes half the sideways move, so the runner visibly shifts in the
            // picture. The position is set before LookAt, which needs it to work out the
            // direction.
            camera->SetPosition({p.x * 0.5f, 4.2f, p.z - 6.5f});
            camera->LookAt({p.x * 0.5f, 1.4f, p.z + 4});
        }
    }
};

/// Turns the pickups.
class DemoSpinner : public Component {
public:
    // Scaled by frame time to 120 degrees a second, a full turn every three seconds at any frame
    // rate.
    void Update() override { GetTransform()->Rotate(Vector3{0, 120.0f * Time::DeltaTime(), 0}); }
};

} // namespace

void BuildDemoWorld(bool animate) {
    // A current render system has to exist before this call, as its settings are written straight
    // away.
    RenderSystem* rs = RenderSystem::Current();
    auto sky = Material::Create("Sky", "Skybox/Gradient");
    sky->SetColor("_TopColor", {0.32f, 0.58f, 0.95f, 1});
    sky->SetColor("_BottomColor", {0.86f, 0.93f, 1.0f, 1});
    rs->Settings().skybox = sky;
    rs->Settings().fog = true;
    rs->Settings().fogMode = FogMode::Linear;
    rs->Settings().fogStartDistance = 25;
    rs->Settings().fogEndDistance = 70;
    // The same colour as the bottom of the sky, so ground fading out between 25 and 70 units melts
    // into the horizon.
    rs->Settings().fogColor = {0.86f, 0.93f, 1.0f, 1};
    rs->Settings().ambientMode = AmbientMode::Flat;
    rs->Settings().ambientLight = {0.38f, 0.38f, 0.44f, 1};

    SceneObject* camObj = SceneObject::Create("Main Camera");
    camObj->SetTag("MainCamera");
    auto* cam = camObj->AddComponent<Camera>();
    cam->SetFieldOfView(60);
    cam->SetFarClipPlane(200);
    camObj->GetTransform()->SetPosition({0, 4.2f, -6.5f});
    camObj->GetTransform()->LookAt({0, 1.4f, 4});

    SceneObject* sun = SceneObject::Create("Sun");
    auto* light = sun->AddComponent<Light>();
    light->SetType(LightType::Directional);
    light->SetColor({0.85f, 0.82f, 0.76f, 1});
    sun->GetTransform()->SetEulerAngles({50, -30, 0});

    // Ground: grass either side of a light track.
    Shape(PrimitiveType::Plane, "Grass", {0, -0.01f, kTrackLength / 2}, {4, 1, kTrackLength / 10 + 2},
          {0.42f, 0.72f, 0.36f, 1});
    // For a unit cube the top lies at -0.05 + 0.1 / 2 = 0, just above the grass at -0.01. Level
    // surfaces would flicker against each other.
    Shape(PrimitiveType::Cube, "Track", {0, -0.05f, kTrackLength / 2}, {5, 0.1f, kTrackLength + 10},
          {0.86f, 0.74f, 0.70f, 1});
    for (float x : {-1.65f, 1.65f}) {
        SceneObject* lane = SceneObject::Create("Lane");
        auto* line = lane->AddComponent<LineRenderer>();
        line->SetPositions({{x, 0.02f, -5}, {x, 0.02f, kTrackLength + 5}});
        line->SetWidth(0.12f);
        line->SetStartColor({1, 1, 1, 0.9f});
        line->SetEndColor({1, 1, 1, 0.3f});
    }
    // Rows stand at z = 8, 15, 22, 29, 36 and 43, all before the runner's turn back at 50. Even
    // rows have the gate on the left and the gem on the right, odd rows the reverse.
    for (int i = 0; i < 6; ++i) {
        float z = 8.0f + 7.0f * static_cast<float>(i);
        SceneObject* gate = Shape(PrimitiveType::Cube, "Gate", {i % 2 == 0 ? -1.2f : 1.2f, 0.6f, z},
                                  {1.6f, 1.2f, 0.3f}, {0.95f, 0.35f, 0.45f, 1});
        (void)gate;
        SceneObject* gem = Shape(PrimitiveType::Cylinder, "Diamond", {i % 2 == 0 ? 1.2f : -1.2f, 0.9f, z},
                                 {0.5f, 0.05f, 0.5f}, {0.35f, 0.85f, 1.0f, 1});
        // Tips the thin cylinder on its edge so that its round face looks along the track towards
        // the camera.
        gem->GetTransform()->SetEulerAngles({90, 0, 0});
        if (animate) gem->AddComponent<DemoSpinner>();
    }

    // The runner: body, head, and hair strands hanging from the back of the head.
    SceneObject* runner = SceneObject::Create("Runner");
    runner->GetTransform()->SetPosition({0, 1, 0});
    Shape(PrimitiveType::Capsule, "Body", {0, 0, 0}, {0.8f, 0.55f, 0.8f}, {0.2f, 0.45f, 0.9f, 1},
          runner->GetTransform());
    SceneObject* head = Shape(PrimitiveType::Sphere, "Head", {0, 0.95f, 0}, {0.6f, 0.6f, 0.6f},
                              {0.98f, 0.8f, 0.66f, 1}, runner->GetTransform());
    SceneObject* hair = SceneObject::Create("Hair", head->GetTransform());
    auto* skin = hair->AddComponent<SkinnedMeshRenderer>();
    auto hairMat = Colored("Hair", {0.55f, 0.28f, 0.1f, 1});
    hairMat->SetFloat("_HairWidth", 0.07f);
    skin->SetSharedMaterial(hairMat);
    std::vector<Transform*> bones;
    auto* springs = hair->AddComponent<SpringManager>();
    // Five strands at x = -0.3, -0.15, 0, 0.15 and 0.3. Each adds its root and then four bones
    // from top to tip, so the skin gets 25 transforms in runs of five.
    for (int s = 0; s < 5; ++s) {
        float x = -0.3f + 0.15f * static_cast<float>(s);
        SceneObject* root = SceneObject::Create("Strand", hair->GetTransform());
        root->GetTransform()->SetLocalPosition({x, 0.25f, -0.35f});
        bones.push_back(root->GetTransform());
        Transform* parent = root->GetTransform();
        for (int b = 0; b < 4; ++b) {
            SceneObject* bone = SceneObject::Create("Bone", parent);
            bone->GetTransform()->SetLocalPosition({0, -0.3f, -0.12f});
            bones.push_back(bone->GetTransform());
            // The next bone hangs from this one, which makes the strand a chain and not four
            // siblings at the same spot.
            parent = bone->GetTransform();
        }
        SpringChain chain;
        chain.root = root->GetTransform();
        springs->AddChain(chain);
    }
    skin->SetBones(bones);
    skin->SetRootBone(hair->GetTransform());

    // A sparkle above the track and a sign.
    SceneObject* sparkle = SceneObject::Create("Sparkle");
    sparkle->GetTransform()->SetPosition({0, 0.5f, 12});
    sparkle->GetTransform()->SetEulerAngles({-90, 0, 0});
    auto* ps = sparkle->AddComponent<ParticleSystem>();
    ps->Main().startColor = MinMaxGradient({1, 0.9f, 0.3f, 1}, {1, 0.5f, 0.8f, 1});
    ps->Main().startLifetime = 1.2f;
    ps->Main().startSpeed = 3;
    ps->Main().startSize = 0.35f;
    ps->Emission().rateOverTime = 25;
    // Runs the effect for one full lifetime ahead, so about 25 * 1.2 = 30 particles are already
    // there in the first frame, even in a still picture.
    ps->Simulate(1.2f);
    ps->Play();

    SceneObject* sign = SceneObject::Create("Sign");
    sign->GetTransform()->SetPosition({0, 3.2f, 16});
    auto* text = sign->AddComponent<TextMesh>();
    text->SetText("GO!");
    text->SetAnchor(TextAnchor::MiddleCenter);
    text->SetCharacterSize(1.6f);
    text->SetColor({1, 0.85f, 0.2f, 1});

    // Without this component the runner and camera keep the poses set above.
    if (animate) runner->AddComponent<DemoRunner>()->camera = camObj->GetTransform();
}

DemoHud* BuildDemoScene(bool animate) {
    BuildDemoWorld(animate);
    return BuildDemoHud();
}

} // namespace engine::gl
