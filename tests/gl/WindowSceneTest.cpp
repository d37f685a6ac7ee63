// The 3D presentation data through the window: cameras, clears, meshes, transparency, fog, hair
// strands and the flat kinds (lines, particles, 3D texts, sprites).

#include "GlTestSupport.h"

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitive.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine::gl {
namespace {

using testing::Near;
using testing::OpenTestWindow;

const Color kBackground{0.1f, 0.1f, 0.1f, 1};

// An orthographic camera 10 units tall at -10 on Z looking along +Z: on 360 x 640, 64 pixels a unit
// and the world origin in the middle of the screen.
Camera* OrthoCamera() {
    SceneObject* o = SceneObject::Create("Main Camera");
    o->SetTag("MainCamera");
    auto* cam = o->AddComponent<Camera>();
    cam->SetOrthographic(true);
    cam->SetOrthographicSize(5);
    cam->SetClearFlags(CameraClearFlags::SolidColor);
    cam->SetBackgroundColor(kBackground);
    o->GetTransform()->SetPosition({0, 0, -10});
    return cam;
}

SceneObject* Cube(Vector3 pos, Vector3 scale, Color color, int queue = -1) {
    SceneObject* o = Primitive::CreateObject(PrimitiveType::Cube, "Cube");
    o->GetTransform()->SetPosition(pos);
    o->GetTransform()->SetLocalScale(scale);
    auto m = Material::Create("M");
    m->SetColor(color);
    if (queue >= 0) m->SetRenderQueue(queue);
    o->GetComponent<MeshRenderer>()->SetSharedMaterial(m);
    return o;
}

bool Reddish(Rgba8 p) {
    return p.r > 60 && p.r > 2 * p.g && p.r > 2 * p.b;
}

TEST(WindowScene, PerspectiveAndOrthographicCamerasFrameACube) {
    HR_REQUIRE_DISPLAY();
    for (bool ortho : {false, true}) {
        Engine eng;
        auto window = OpenTestWindow(eng);
        ASSERT_TRUE(window);
        Camera* cam = OrthoCamera();
        cam->SetOrthographic(ortho);
        Cube({0, 0, 0}, {2, 2, 2}, Color::Red());
        window->Step(1.0f / 60);
        PixelImage img = window->Capture();
        EXPECT_TRUE(Reddish(img.At(180, 320))) << (ortho ? "ortho" : "perspective");
        EXPECT_TRUE(Near(img, 5, 5, kBackground, 3));
        // Orthographic: exactly one unit (64 px) each side of the centre.
        if (ortho) {
            EXPECT_TRUE(Reddish(img.At(180 + 60, 320)));
            EXPECT_TRUE(Near(img, 180 + 68, 320, kBackground, 3));
        }
    }
}

TEST(WindowScene, CamerasDrawByDepthIntoTheirViewports) {
    HR_REQUIRE_DISPLAY();
    Engine eng;
    auto window = OpenTestWindow(eng);
    ASSERT_TRUE(window);
    OrthoCamera();
    SceneObject* o = SceneObject::Create("Right");
    auto* right = o->AddComponent<Camera>();
    right->SetDepth(1);
    right->SetRect({0.5f, 0, 0.5f, 1});
    right->SetClearFlags(CameraClearFlags::SolidColor);
    right->SetBackgroundColor(Color::Blue());
    window->Step(1.0f / 60);
    PixelImage img = window->Capture();
    EXPECT_TRUE(Near(img, 90, 320, kBackground, 3));
    EXPECT_TRUE(Near(img, 270, 320, Color::Blue(), 3));
}

TEST(WindowScene, TransparentThingsBlendOverWhatIsBehind) {
    HR_REQUIRE_DISPLAY();
    Engine eng;
    auto window = OpenTestWindow(eng);
    ASSERT_TRUE(window);
    OrthoCamera();
    Cube({0, 0, 2}, {4, 4, 1}, Color::Red());
    Cube({0, 0, -1}, {2, 2, 0.2f}, {0, 1, 0, 0.5f});       // half-transparent green in front
    Cube({2.5f, 0, -1}, {1, 1, 0.2f}, {0, 1, 0, 1}, 3000); // transparent queue, opaque colour
    window->Step(1.0f / 60);
    PixelImage img = window->Capture();
    Rgba8 mixed = img.At(180, 320);
    EXPECT_GT(mixed.r, 25);
    EXPECT_GT(mixed.g, 25);
    Rgba8 red = img.At(180 + 100, 320 + 100);
    EXPECT_TRUE(Reddish(red));
    Rgba8 green = img.At(180 + 160, 320);
    EXPECT_GT(green.g, 2 * green.r);
}

TEST(WindowScene, FogHidesFarThings) {
    HR_REQUIRE_DISPLAY();
    Engine eng;
    auto window = OpenTestWindow(eng);
    ASSERT_TRUE(window);
    Camera* cam = OrthoCamera();
    cam->SetFarClipPlane(100);
    auto& s = RenderSystem::Current()->Settings();
    s.fog = true;
    s.fogMode = FogMode::Linear;
    s.fogStartDistance = 5;
    s.fogEndDistance = 20;
    s.fogColor = {0.8f, 0.8f, 1.0f, 1};
    Cube({-1.5f, 0, -6}, {1, 1, 1}, Color::Red()); // 4 units from the camera: clear
    Cube({1.5f, 0, 30}, {1, 1, 1}, Color::Red());  // past the fog's end
    window->Step(1.0f / 60);
    PixelImage img = window->Capture();
    EXPECT_TRUE(Reddish(img.At(180 - 96, 320)));
    EXPECT_TRUE(Near(img, 180 + 96, 320, s.fogColor, 3));
}

// Each fog mode has its own shader: a near cube stays red, a far one turns into the fog colour.
TEST(WindowScene, EveryFogModeFadesWithDistance) {
    HR_REQUIRE_DISPLAY();
    struct Case {
        FogMode mode;
        float density;
    };
    const Case cases[] = {
        {FogMode::Linear, 0}, {FogMode::Exponential, 0.1f}, {FogMode::ExponentialSquared, 0.1f}};
    for (const Case& c : cases) {
        Engine eng;
        auto window = OpenTestWindow(eng);
        ASSERT_TRUE(window);
        OrthoCamera()->SetFarClipPlane(200);
        auto& s = RenderSystem::Current()->Settings();
        s.fog = true;
        s.fogMode = c.mode;
        s.fogDensity = c.density;
        s.fogStartDistance = 5;
        s.fogEndDistance = 20;
        s.fogColor = {0.8f, 0.8f, 1.0f, 1};
        Cube({-1.5f, 0, -6}, {1, 1, 1}, Color::Red()); // about 4 units from the camera
        Cube({1.5f, 0, 80}, {1, 1, 1}, Color::Red());  // about 90
        window->Step(1.0f / 60);
        PixelImage img = window->Capture();
        // Near: the fog only starts to show (red still well above the other channels).
        const Rgba8 near = img.At(180 - 96, 320);
        EXPECT_TRUE(near.r > near.g + 60 && near.r > near.b + 60)
            << "fog mode " << static_cast<int>(c.mode) << ": " << int(near.r) << "," << int(near.g) << ","
            << int(near.b);
        EXPECT_TRUE(Near(img, 180 + 96, 320, s.fogColor, 8)) << "fog mode " << static_cast<int>(c.mode);
    }
}

// Point lights light what faces them within their range, the last of four as well as the first; with
// the main light and ambient dark, a cube without one stays black.
TEST(WindowScene, PointLightsLightTheirSurroundings) {
    HR_REQUIRE_DISPLAY();
    for (int count : {0, 1, 4}) {
        Engine eng;
        auto window = OpenTestWindow(eng);
        ASSERT_TRUE(window);
        OrthoCamera();
        auto& s = RenderSystem::Current()->Settings();
        s.ambientIntensity = 0;
        SceneObject* sun = SceneObject::Create("Sun");
        auto* main = sun->AddComponent<Light>();
        main->SetType(LightType::Directional);
        main->SetIntensity(0);
        Cube({0, 0, 0}, {2, 2, 2}, Color::White());
        for (int i = 0; i < count; ++i) {
            auto* light = SceneObject::Create("Lamp")->AddComponent<Light>();
            light->SetType(LightType::Point);
            light->SetRange(10);
            // Only the last one is near enough (and red); the others are out of range, in green.
            const bool last = i == count - 1;
            light->GetTransform()->SetPosition(last ? Vector3{0, 0, -3} : Vector3{0, 0, -60});
            light->SetColor(last ? Color::Red() : Color::Green());
        }
        window->Step(1.0f / 60);
        PixelImage img = window->Capture();
        Rgba8 p = img.At(180, 320);
        if (count == 0) {
            EXPECT_TRUE(Near(img, 180, 320, Color::Black(), 4));
        } else {
            EXPECT_GT(p.r, 120) << count << " point lights";
            EXPECT_LT(p.g, 20) << count << " point lights";
        }
    }
}

TEST(WindowScene, SkyGradientFromTheSkyboxMaterial) {
    HR_REQUIRE_DISPLAY();
    Engine eng;
    auto window = OpenTestWindow(eng);
    ASSERT_TRUE(window);
    OrthoCamera()->SetClearFlags(CameraClearFlags::Skybox);
    auto sky = Material::Create("Sky", "Skybox/Gradient");
    sky->SetColor("_SkyColor", Color::Blue());
    sky->SetColor("_HorizonColor", Color::White());
    RenderSystem::Current()->Settings().skybox = sky;
    window->Step(1.0f / 60);
    PixelImage img = window->Capture();
    EXPECT_TRUE(Near(img, 180, 0, Color::Blue(), 4));
    EXPECT_TRUE(Near(img, 180, 639, Color::White(), 4));
    EXPECT_TRUE(Near(img, 180, 320, {0.5f, 0.5f, 1, 1}, 4));
}

// A hair strand in `material`: four bones from y = 3 down to y = -3.
void HangStrandFromThreeToMinusThree(const std::shared_ptr<Material>& material) {
    SceneObject* hair = SceneObject::Create("Hair");
    auto* skin = hair->AddComponent<SkinnedMeshRenderer>();
    skin->SetSharedMaterial(material);
    std::vector<Transform*> bones;
    Transform* parent = hair->GetTransform();
    for (int i = 0; i < 4; ++i) {
        SceneObject* b = SceneObject::Create("Bone", parent);
        b->GetTransform()->SetLocalPosition(i == 0 ? Vector3{0, 3, 0} : Vector3{0, -2, 0});
        bones.push_back(b->GetTransform());
        parent = b->GetTransform();
    }
    skin->SetBones(bones);
}

TEST(WindowScene, HairBonesAreDrawnAsTaperedStrands) {
    HR_REQUIRE_DISPLAY();
    Engine eng;
    auto window = OpenTestWindow(eng);
    ASSERT_TRUE(window);
    OrthoCamera();
    auto mat = Material::Create("Hair");
    mat->SetColor(Color::Yellow());
    mat->SetFloat("_HairWidth", 0.5f);
    HangStrandFromThreeToMinusThree(mat);
    window->Step(1.0f / 60);
    PixelImage img = window->Capture();
    auto width = [&](int row) {
        int n = 0;
        for (int x = 0; x < 360; ++x) {
            Rgba8 p = img.At(x, row);
            n += p.r > 60 && p.g > 50 && p.b < 40;
        }
        return n;
    };
    // Bones from y = 3 down to y = -3: the strand covers the column, wider at the root than at the tip.
    int root = width(320 - 3 * 64 + 10), tip = width(320 + 3 * 64 - 10);
    EXPECT_GT(root, 20);
    EXPECT_GT(tip, 4);
    EXPECT_GT(root, tip);
    EXPECT_EQ(width(320 - 3 * 64 - 40), 0); // nothing above the root bone
}

TEST(WindowScene, AHairStrandRunsFromItsColourAtTheRootThroughItsMiddleToItsTipColour) {
    HR_REQUIRE_DISPLAY();
    Engine eng;
    auto window = OpenTestWindow(eng);
    ASSERT_TRUE(window);
    OrthoCamera();
    auto mat = Material::Create("GradientHair");
    mat->SetColor(Color::Yellow());
    mat->SetColor("_MidColor", Color::Red());
    mat->SetColor("_TipColor", Color::Blue());
    mat->SetFloat("_HairWidth", 0.5f);
    HangStrandFromThreeToMinusThree(mat);
    window->Step(1.0f / 60);
    PixelImage img = window->Capture();
    // The brightest pixel of a row across the strand, at the root (near y = 3) and the tip (near y = -3).
    auto brightest = [&](int row) {
        Rgba8 best{};
        for (int x = 0; x < 360; ++x) {
            Rgba8 p = img.At(x, row);
            if (p.r + p.g + p.b > best.r + best.g + best.b) best = p;
        }
        return best;
    };
    Rgba8 root = brightest(320 - 3 * 64 + 10), tip = brightest(320 + 3 * 64 - 10);
    EXPECT_GT(root.r, root.b) << "the root is not the hair's yellow";
    EXPECT_GT(tip.b, tip.r) << "the tip is not the gradient's blue";
    Rgba8 middle = brightest(320);
    EXPECT_GT(middle.r, 2 * middle.g) << "the middle is not the gradient's red";
    EXPECT_GT(middle.r, 2 * middle.b) << "the middle is not the gradient's red";
}

TEST(WindowScene, AGradientHairsLockShowsItsColoursFromBottomToTop) {
    HR_REQUIRE_DISPLAY();
    Engine eng;
    auto window = OpenTestWindow(eng);
    ASSERT_TRUE(window);
    OrthoCamera();
    // A pickup's lock: a cylinder 6 units tall in a gradient from yellow through red to blue.
    SceneObject* lock = Primitive::CreateObject(PrimitiveType::Cylinder, "Lock");
    lock->GetTransform()->SetLocalScale({2, 3, 2});
    auto mat = Material::Create("GradientLock");
    mat->SetColor(Color::Yellow());
    lock->GetComponent<MeshRenderer>()->SetSharedMaterial(mat);
    mat->SetColor("_MidColor", Color::Red());
    mat->SetColor("_TipColor", Color::Blue());
    window->Step(1.0f / 60);
    PixelImage img = window->Capture();
    Rgba8 bottom = img.At(180, 320 + 3 * 64 - 12), top = img.At(180, 320 - 3 * 64 + 12);
    Rgba8 middle = img.At(180, 320);
    EXPECT_GT(bottom.g, bottom.b) << "the bottom is not the lock's yellow";
    EXPECT_GT(top.b, top.r) << "the top is not the gradient's blue";
    // The cylinder's side has rings along its height, so the middle colour shows at its middle.
    EXPECT_GT(middle.r, 2 * middle.g) << "the middle is not the gradient's red";
    EXPECT_GT(middle.r, 2 * middle.b) << "the middle is not the gradient's red";
}

TEST(WindowScene, LinesParticlesTextsAndSprites) {
    HR_REQUIRE_DISPLAY();
    struct Case {
        const char* name;
        std::function<void()> build;
        std::function<bool(Rgba8)> looksRight;
    } cases[] = {
        {"line",
         [] {
             auto* line = SceneObject::Create("Line")->AddComponent<LineRenderer>();
             line->SetPositions({{-2, 0, 0}, {2, 0, 0}});
             line->SetWidth(0.5f);
             line->SetStartColor(Color::Green());
             line->SetEndColor(Color::Green());
         },
         [](Rgba8 p) { return p.g > 200 && p.r < 40; }},
        {"particles",
         [] {
             SceneObject* o = SceneObject::Create("Sparks");
             o->GetTransform()->SetEulerAngles({-90, 0, 0});
             auto* ps = o->AddComponent<ParticleSystem>();
             ps->Main().startSpeed = 0;
             ps->Main().startSize = 2;
             ps->Main().startColor = MinMaxGradient(Color::Magenta());
             ps->Emission().rateOverTime = 0;
             ps->Emit(3);
         },
         [](Rgba8 p) { return p.r > 90 && p.b > 90 && p.g < 60; }},
        {"text",
         [] {
             auto* text = SceneObject::Create("Label")->AddComponent<TextMesh>();
             text->SetText("HI");
             text->SetAnchor(TextAnchor::MiddleCenter);
             text->SetCharacterSize(3);
             text->SetColor(Color::Cyan());
         },
         [](Rgba8 p) { return p.g > 150 && p.b > 150 && p.r < 60; }},
        {"sprite",
         [] {
             auto* sr = SceneObject::Create("Sprite")->AddComponent<SpriteRenderer>();
             sr->SetSprite(Sprite::Create("red_circle", 200, 200)); // no pixels: generated art
         },
         [](Rgba8 p) { return p.r > 150 && p.g < 90; }},
    };
    for (const Case& c : cases) {
        Engine eng;
        auto window = OpenTestWindow(eng);
        ASSERT_TRUE(window);
        OrthoCamera();
        c.build();
        window->Step(1.0f / 60);
        PixelImage img = window->Capture();
        int hits = 0;
        for (int y = 320 - 40; y <= 320 + 40; y += 2)
            for (int x = 180 - 40; x <= 180 + 40; x += 2)
                hits += c.looksRight(img.At(x, y));
        EXPECT_GT(hits, 10) << c.name;
        EXPECT_TRUE(Near(img, 5, 5, kBackground, 3)) << c.name;
    }
}

// A spray of particles is drawn the same from one run to the next: where each particle flies comes from
// the system's seed and the particles' births, not from where the system happens to lie in memory.
TEST(WindowScene, ASprayOfParticlesDrawsTheSameInAFreshEngine) {
    HR_REQUIRE_DISPLAY();
    std::vector<PixelImage> shots;
    std::vector<std::unique_ptr<char[]>> ballast; // moves the second engine's objects elsewhere
    for (int run = 0; run < 2; ++run) {
        for (int i = 0; i < 64; ++i)
            ballast.push_back(std::make_unique<char[]>(1024 + 96 * i));
        Engine eng;
        auto window = OpenTestWindow(eng);
        ASSERT_TRUE(window);
        OrthoCamera();
        SceneObject* o = SceneObject::Create("Spray");
        o->GetTransform()->SetEulerAngles({-90, 0, 0});
        auto* ps = o->AddComponent<ParticleSystem>();
        ps->SetUseAutoRandomSeed(false);
        ps->SetRandomSeed(7);
        ps->Main().startSpeed = 6;
        ps->Main().startSize = 0.3f;
        ps->Main().startLifetime = 2;
        ps->Main().startColor = MinMaxGradient(Color::Magenta());
        ps->Emission().rateOverTime = 40;
        ps->Play();
        for (int frame = 0; frame < 30; ++frame)
            window->Step(1.0f / 60);
        shots.push_back(window->Capture());
    }
    ASSERT_EQ(shots[0].Width(), shots[1].Width());
    int lit = 0, differing = 0;
    for (int y = 0; y < shots[0].Height(); ++y)
        for (int x = 0; x < shots[0].Width(); ++x) {
            const Rgba8 a = shots[0].At(x, y), b = shots[1].At(x, y);
            lit += a.r > 90 && a.b > 90 && a.g < 60;
            differing += a.r != b.r || a.g != b.g || a.b != b.b;
        }
    EXPECT_GT(lit, 50) << "the spray was not drawn";
    EXPECT_EQ(differing, 0) << "two runs of the same spray drew different pictures";
}

} // namespace
} // namespace engine::gl
