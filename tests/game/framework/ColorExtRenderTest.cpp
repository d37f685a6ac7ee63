// The sprite and text-mesh forms of the colour helpers. Kept apart from ColorExtTest: the render and
// UI headers cannot share a translation unit yet (both declare engine::TextAnchor).
#include "game/framework/ColorExt.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

#include <gtest/gtest.h>

using namespace StudioZorvik;
using engine::Color;

TEST(ColorExtRender, SpriteAndTextMeshColours) {
    engine::Engine eng;
    engine::Log::SetStderr(false);
    auto* sprite = engine::SceneObject::Create("sprite")->AddComponent<engine::SpriteRenderer>();
    ColorExt::SetColor(sprite, {0.1f, 0.2f, 0.3f, 0.4f});
    ColorExt::SetColorAlpha(sprite, 0.9f);
    const Color s = sprite->GetColor();
    EXPECT_FLOAT_EQ(s.r, 0.1f);
    EXPECT_FLOAT_EQ(s.b, 0.3f);
    EXPECT_FLOAT_EQ(s.a, 0.9f);

    auto* mesh = engine::SceneObject::Create("mesh")->AddComponent<engine::TextMesh>();
    mesh->SetColor({0.7f, 0.6f, 0.5f, 1});
    ColorExt::SetColorAlpha(mesh, 0);
    const Color m = mesh->GetColor();
    EXPECT_FLOAT_EQ(m.r, 0.7f);
    EXPECT_FLOAT_EQ(m.g, 0.6f);
    EXPECT_FLOAT_EQ(m.a, 0);
}
