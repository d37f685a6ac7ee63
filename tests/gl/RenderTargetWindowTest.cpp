// A camera with a target texture draws into a render target instead of the screen, and a RawImage of
// the same name shows that target in the UI, right way up, in the UI's own drawing order.

#include "GlTestSupport.h"

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitive.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"

namespace engine::gl {
namespace {

using testing::Near;
using testing::OpenTestWindow;

SceneObject* Cube(Vector3 pos, Vector3 scale, Color color) {
    SceneObject* o = Primitive::CreateObject(PrimitiveType::Cube, "Cube");
    o->GetTransform()->SetPosition(pos);
    o->GetTransform()->SetLocalScale(scale);
    auto m = Material::Create("M");
    m->SetColor(color);
    o->GetComponent<MeshRenderer>()->SetSharedMaterial(m);
    return o;
}

Camera* Ortho(const char* name, Vector3 pos, Color background) {
    SceneObject* o = SceneObject::Create(name);
    auto* cam = o->AddComponent<Camera>();
    cam->SetOrthographic(true);
    cam->SetOrthographicSize(1);
    cam->SetClearFlags(CameraClearFlags::SolidColor);
    cam->SetBackgroundColor(background);
    o->GetTransform()->SetPosition(pos);
    return cam;
}

bool Red(Rgba8 p) {
    return p.r > 60 && p.r > 2 * p.g && p.r > 2 * p.b;
}

TEST(RenderTarget, ATargetCameraDrawsIntoTheRawImageOfItsNameAndNotOnTheScreen) {
    HR_REQUIRE_DISPLAY();
    Engine eng;
    auto window = OpenTestWindow(eng, 360, 640);
    ASSERT_TRUE(window);
    const Color grey{0.2f, 0.2f, 0.2f, 1};
    Ortho("Screen", {0, 0, -10}, grey);
    // Far from what the screen camera sees: a red block on the upper half of the preview's view.
    Camera* preview = Ortho("Preview", {100, 0, -10}, Color::Blue());
    preview->SetTargetTexture("Preview", 64, 64);
    preview->SetDepth(5);
    Cube({100, 0.5f, 0}, {2, 1, 1}, Color::Red());

    Canvas* canvas = UIFactory::CreateCanvas("UI");
    // Left: the picture of the target, 200 x 200 canvas units (100 px) from the top-left corner.
    SceneObject* pictureObject =
        UIFactory::CreateRect("Picture", canvas->GetTransform(), {}, {200, 200})->GetSceneObject();
    auto* picture = pictureObject->AddComponent<RawImage>();
    picture->SetTexture("Preview");
    auto* rt = static_cast<RectTransform*>(picture->GetTransform());
    rt->SetAnchors({0, 1}, {0, 1});
    rt->SetPivot({0, 1});
    rt->SetAnchoredPosition({0, 0});
    // Right of it: a green panel drawn after the picture and overlapping its right quarter.
    Image* over = UIFactory::CreateImage("Over", canvas->GetTransform(), {}, {100, 200}, Color::Green());
    auto* ort = over->GetRectTransform();
    ort->SetAnchors({0, 1}, {0, 1});
    ort->SetPivot({0, 1});
    ort->SetAnchoredPosition({150, 0});

    window->Step(1.0f / 60);
    window->Step(1.0f / 60);
    PixelImage img = window->Capture();
    // The picture is 100 px on this half-size window: its top half red, its bottom half the target's blue.
    EXPECT_TRUE(Red(img.At(30, 20))) << "the preview's block, at the top of the picture";
    EXPECT_TRUE(Near(img, 30, 80, Color::Blue(), 20)) << "the preview's background, at the bottom";
    EXPECT_TRUE(Near(img, 90, 20, Color::Green(), 20)) << "the UI drawn after the picture covers it";
    EXPECT_TRUE(Near(img, 180, 320, grey, 3)) << "the screen camera does not see the block";
    for (int x = 120; x < 360; x += 20)
        EXPECT_FALSE(Red(img.At(x, 400))) << "the target camera draws nothing on the screen";

    // A name no camera draws into falls back to the sprite of that name.
    picture->SetTexture("Unknown");
    window->Step(1.0f / 60);
    EXPECT_FALSE(Red(window->Capture().At(30, 20)));
}

} // namespace
} // namespace engine::gl
