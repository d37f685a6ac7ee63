/*
 * Checks the mapping between world, viewport and screen points, the pixel area a camera covers,
 * the choice of the main camera, and settings that belong to an engine. The fixture's Engine
 * supplies the current RenderSystem, whose 800 x 600 screen is behind most of the expected
 * numbers. Screen points have their origin at the bottom left and carry the depth in front of the
 * camera in z, which is what makes the way back to a world point possible.
 */
#include "engine/render/Camera.h"

#include "engine/core/Core.h"
#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class CameraTest : public ::testing::Test {
protected:
    // The eng member is constructed before this body runs, so RenderSystem::Current() already has
    // an engine behind it.
    CameraTest() {
        Log::SetStderr(false);
        RenderSystem::Current()->SetScreenSize(800, 600);
    }
    ~CameraTest() override { Log::SetStderr(true); }

    // Passing false for main leaves the object untagged, which keeps the camera out of the search
    // for Camera::Main().
    Camera* MakeCamera(const char* name, bool main = true) {
        SceneObject* o = SceneObject::Create(name);
        if (main) o->SetTag("MainCamera");
        return o->AddComponent<Camera>();
    }

    Engine eng;
};

void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST_F(CameraTest, WorldAndScreenRoundTripInBothProjections) {
    struct Case {
        const char* name;
        bool ortho;
        Vector3 position;
        Vector3 euler;
        Vector3 world;
    };
    const Case cases[] = {
        {"perspective straight", false, {0, 0, -10}, {0, 0, 0}, {1.5f, -2, 3}},
        {"perspective turned", false, {4, 10, -15}, {32, 20, 0}, {2, 1, 6}},
        {"orthographic straight", true, {0, 0, -10}, {0, 0, 0}, {3, 2, 0}},
        {"orthographic turned", true, {0, 5, 0}, {90, 0, 0}, {1, 0, 2}},
    };
    // One camera serves all rows, so each row sets projection, position and angles afresh.
    Camera* cam = MakeCamera("Cam");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cam->SetOrthographic(c.ortho);
        cam->GetTransform()->SetPosition(c.position);
        cam->GetTransform()->SetEulerAngles(c.euler);
        Vector3 screen = cam->WorldToScreenPoint(c.world);
        ExpectNear(cam->ScreenToWorldPoint(screen), c.world);
        Vector3 viewport = cam->WorldToViewportPoint(c.world);
        ExpectNear(cam->ViewportToWorldPoint(viewport), c.world);
        // The ray through the point's screen position passes through the point.
        Ray ray = cam->ScreenPointToRay(screen);
        // A zero cross product shows that the ray and the direction to the point are parallel, but
        // it would also be zero for a point behind the origin. The dot product rules that out.
        // Normalizing keeps the tolerance independent of distance.
        Vector3 toPoint = c.world - ray.origin;
        ExpectNear(Vector3::Cross(ray.direction, toPoint.Normalized()), Vector3::Zero());
        EXPECT_GT(Vector3::Dot(ray.direction, toPoint), 0.0f);
    }
}

TEST_F(CameraTest, ProjectionMatchesTheViewVolume) {
    Camera* cam = MakeCamera("Cam");
    cam->GetTransform()->SetPosition({0, 0, -10});
    // Perspective: the screen centre is straight ahead; the top edge at depth d is d * tan(fov / 2) up.
    cam->SetFieldOfView(90);
    // The depth is 10 and tan(45 degrees) is 1, so the view reaches 10 units up and 10 * 800 / 600
    // = 13.33 units sideways. Those points land on the top and right edges, at 600 and 800.
    ExpectNear(cam->WorldToScreenPoint({0, 0, 0}), {400, 300, 10});
    ExpectNear(cam->WorldToScreenPoint({0, 10, 0}), {400, 600, 10});
    ExpectNear(cam->WorldToScreenPoint({10 * 800.0f / 600.0f, 0, 0}), {800, 300, 10});
    // Orthographic: the view is 2 x size high whatever the depth.
    cam->SetOrthographic(true);
    cam->SetOrthographicSize(5);
    // The top edge stays at y = 5 although the depth is now 30 + 10 = 40. In the other direction,
    // pixel (0, 0) is the lower left corner, and depth 10 from z = -10 gives z = 0.
    ExpectNear(cam->WorldToScreenPoint({0, 5, 30}), {400, 600, 40});
    ExpectNear(cam->ScreenToWorldPoint({0, 0, 10}), {-5 * 800.0f / 600.0f, -5, 0});
    EXPECT_NEAR(cam->Aspect(), 800.0f / 600.0f, 1e-5f);
}

TEST_F(CameraTest, PixelRectFollowsTheViewportAndScreen) {
    Camera* cam = MakeCamera("Cam");
    cam->SetRect({0.5f, 0, 0.5f, 1});
    Rect r = cam->PixelRect();
    EXPECT_FLOAT_EQ(r.x, 400);
    EXPECT_FLOAT_EQ(r.width, 400);
    EXPECT_FLOAT_EQ(r.height, 600);
    // A size source takes over from the fixed size. Half of 1080 is 540 pixels starting at x =
    // 540, so the centre of the viewport lies at 540 + 270 = 810.
    RenderSystem::Current()->SetScreenSizeSource([] { return Vector2Int{1080, 1920}; });
    EXPECT_EQ(cam->PixelWidth(), 540);
    EXPECT_EQ(cam->PixelHeight(), 1920);
    // The viewport's centre maps to the centre of the camera's part of the screen.
    ExpectNear(cam->ViewportToScreenPoint({0.5f, 0.5f, 1}), {810, 960, 1});
}

TEST_F(CameraTest, ACameraWithATargetTextureMeasuresItsViewportOnTheTarget) {
    Camera* cam = MakeCamera("Preview", false);
    cam->SetTargetTexture("Preview", 200, 400);
    // The upper half of a 200 x 400 target starts at y = 200 and measures 200 x 200, which makes
    // the aspect 1.
    cam->SetRect({0, 0.5f, 1, 0.5f});
    Rect r = cam->PixelRect();
    EXPECT_FLOAT_EQ(r.y, 200);
    EXPECT_FLOAT_EQ(r.width, 200);
    EXPECT_FLOAT_EQ(r.height, 200);
    EXPECT_FLOAT_EQ(cam->Aspect(), 1.0f) << "the screen's 800 x 600 plays no part";
    // A size of 0 is raised to 1 and 100000 is cut to 4096, so the target keeps a usable size.
    cam->SetTargetTexture("Preview", 0, 100000);
    EXPECT_EQ(cam->TargetWidth(), 1) << "sizes are clamped";
    EXPECT_EQ(cam->TargetHeight(), 4096);
    cam->SetTargetTexture("", 10, 10);
    EXPECT_FLOAT_EQ(cam->PixelRect().width, 800) << "no target: the screen again";
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* ui = MakeCamera("UI", false);
    Camera* first = MakeCamera("First");
    Camera* second = MakeCamera("Second");
    EXPECT_EQ(Camera::Main(), first);
    // Disabling the component and deactivating its object both take a camera out of the running,
    // and enabling it again brings it back.
    first->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), second);
    second->GetSceneObject()->SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    first->SetEnabled(true);
    EXPECT_EQ(Camera::Main(), first);
    // Takes effect at once, unlike a destroy put off to a later step. The second camera is still
    // inactive, so no main camera remains.
    Object::DestroyImmediate(first->GetSceneObject());
    EXPECT_EQ(Camera::Main(), nullptr);
    // The inactive camera is left out of the list, while the untagged one is in it.
    EXPECT_EQ(Camera::AllCameras(), std::vector<Camera*>{ui});
}

TEST_F(CameraTest, SettingsAreKeptPerEngine) {
    RenderSettings::SetFog(true);
    RenderSettings::SetFogColor(Color::Red());
    RenderSettings::SetFogDensity(0.05f);
    // Values out of range are clamped rather than refused: 99 becomes the last quality level and
    // -3 becomes 0.
    QualitySettings::SetQualityLevel(99);
    QualitySettings::SetVSyncCount(-3);
    EXPECT_TRUE(RenderSettings::Fog());
    EXPECT_EQ(RenderSettings::FogColor(), Color::Red());
    EXPECT_EQ(QualitySettings::GetQualityLevel(), static_cast<int>(QualitySettings::Names().size()) - 1);
    EXPECT_EQ(QualitySettings::VSyncCount(), 0);
    {
        // While this second engine lives it is the current one and shows its own defaults, fog off
        // and a VSync count of 1. Once it is destroyed the fixture's engine is current again with
        // its fog density intact.
        Engine other;
        EXPECT_FALSE(RenderSettings::Fog());
        EXPECT_EQ(QualitySettings::VSyncCount(), 1);
    }
    EXPECT_FLOAT_EQ(RenderSettings::FogDensity(), 0.05f);
}

} // namespace
