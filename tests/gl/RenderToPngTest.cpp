// A whole frame as CI checks it: the 3D scene with sky and ground, and the UI on top, written to a PNG.

#include "GlTestSupport.h"
#include "support/TempFolder.h"

#include "engine/core/Core.h"
#include "engine/gl/DemoScene.h"
#include "engine/gl/Png.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitive.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"

#include <set>

namespace engine::gl {
namespace {

using testing::Near;

const Color kSkyTop{0.20f, 0.40f, 0.90f, 1};
const Color kSkyBottom{0.90f, 0.90f, 0.95f, 1};

void SkyAndGround() {
    auto sky = Material::Create("Sky", "Skybox/Gradient");
    sky->SetColor("_TopColor", kSkyTop);
    sky->SetColor("_BottomColor", kSkyBottom);
    RenderSystem::Current()->Settings().skybox = sky;
    SceneObject* cam = SceneObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    cam->GetTransform()->SetPosition({0, 3, -8});
    cam->GetTransform()->LookAt({0, 0, 4});
    SceneObject* ground = Primitive::CreateObject(PrimitiveType::Plane, "Ground");
    ground->GetTransform()->SetLocalScale({10, 1, 10});
    auto green = Material::Create("Grass");
    green->SetColor({0.1f, 0.8f, 0.1f, 1});
    ground->GetComponent<MeshRenderer>()->SetSharedMaterial(green);
}

TEST(RenderToPng, WritesTheSceneAndTheUi) {
    HR_REQUIRE_DISPLAY();
    testsupport::TempFolder tmp;
    Engine eng;
    SkyAndGround();
    Canvas* canvas = UIFactory::CreateCanvas("HUD");
    Image* corner = UIFactory::CreateImage("Corner", canvas->GetTransform(), {}, {120, 120}, Color::Red());
    corner->GetRectTransform()->SetAnchors({1, 1}, {1, 1});
    corner->GetRectTransform()->SetPivot({1, 1});
    corner->GetRectTransform()->SetAnchoredPosition({0, 0});

    int scripted = 0;
    const std::string file = tmp.File("shot.png");
    ASSERT_TRUE(RenderToPng(eng, 3, file, [&](int, InputSystem&) { ++scripted; }));
    EXPECT_EQ(scripted, 3);

    PixelImage img;
    ASSERT_TRUE(Png::Read(file, img));
    ASSERT_EQ(img.Width(), 720);
    ASSERT_EQ(img.Height(), 1280);
    EXPECT_TRUE(Near(img, 715, 5, Color::Red(), 2)); // the image in the top-right corner
    EXPECT_TRUE(Near(img, 715, 125, kSkyTop, 40));   // just below it, the sky
    EXPECT_FALSE(Near(img, 715, 125, Color::Red(), 60));
    EXPECT_TRUE(Near(img, 360, 2, kSkyTop, 8)); // the top of the sky gradient
    Rgba8 ground = img.At(360, 1260);           // the ground fills the bottom
    EXPECT_GT(ground.g, 2 * ground.r);
    EXPECT_GT(ground.g, 2 * ground.b);
    std::set<uint32_t> colours;
    for (int y = 0; y < img.Height(); y += 16)
        for (int x = 0; x < img.Width(); x += 16) {
            Rgba8 p = img.At(x, y);
            colours.insert(p.r << 16 | p.g << 8 | p.b);
        }
    EXPECT_GT(colours.size(), 20u);
}

TEST(RenderToPng, DemoSceneShowsTrackRunnerHairAndHud) {
    HR_REQUIRE_DISPLAY();
    testsupport::TempFolder tmp;
    Engine eng;
    BuildDemoScene(false);
    const std::string file = tmp.File("demo.png");
    ASSERT_TRUE(RenderToPng(eng, 2, file));
    PixelImage img;
    ASSERT_TRUE(Png::Read(file, img));
    auto count = [&](auto pred) {
        int n = 0;
        for (int y = 0; y < img.Height(); y += 4)
            for (int x = 0; x < img.Width(); x += 4)
                n += pred(img.At(x, y));
        return n;
    };
    // Brown hair, the blue runner, the green button and grass, the blue sky at the top.
    EXPECT_GT(count([](Rgba8 p) {
                  return p.r > 90 && p.r < 200 && p.g > 35 && p.g < 110 && p.b < 60 && p.r > p.g + 30;
              }),
              20);
    EXPECT_GT(count([](Rgba8 p) { return p.b > 150 && p.r < 90 && p.g < 150; }), 200);
    EXPECT_GT(count([](Rgba8 p) { return p.g > 120 && p.r < 110 && p.b < 110; }), 500);
    EXPECT_GT(img.At(360, 4).b, 200);
}

TEST(RenderToPng, FailsCleanlyWhenTheFileCannotBeWritten) {
    HR_REQUIRE_DISPLAY();
    Engine eng;
    EXPECT_FALSE(RenderToPng(eng, 1, "/nonexistent-folder/shot.png"));
}

} // namespace
} // namespace engine::gl
