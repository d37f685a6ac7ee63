/*
 * Steps a whole engine in 0.1 s frames and checks colour and alpha tweens on a sprite, a shared
 * material and a renderer's own copy of that material. The fixture tints the sprite and the
 * material alike, tests start tweens through the static shortcuts, and results are read back from
 * the objects rather than from the tweens. Beyond the end values, the tests pin down lifetime: a
 * tween ends without callbacks once its target is gone, and a missing target yields an inactive
 * handle.
 */
#include "engine/tween/RenderTweens.h"

#include "engine/core/Core.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace engine;

namespace {

void ExpectColor(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f);
    EXPECT_NEAR(actual.g, expected.g, 1e-5f);
    EXPECT_NEAR(actual.b, expected.b, 1e-5f);
    EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

// The two colours differ in all four channels, alpha included, so a tween that skips a channel
// cannot pass by chance.
const Color kTint{0.1f, 0.8f, 0.3f, 1.0f};
const Color kDye{0.9f, 0.2f, 0.5f, 0.75f};

class RenderTweensTest : public ::testing::Test {
protected:
    RenderTweensTest() {
        sprite = SceneObject::Create("Coin")->AddComponent<SpriteRenderer>();
        sprite->SetColor(kTint);
        renderer = SceneObject::Create("Hair")->AddComponent<MeshRenderer>();
        shared = Material::Create("HairShared");
        shared->SetColor("_TintColor", kTint);
        shared->SetColor(kTint);
        renderer->SetSharedMaterial(shared);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            eng.Step(0.1f);
    }

    // Declared first, so the engine exists before the constructor body creates scene objects, and
    // it is destroyed after the shared material reference is released.
    Engine eng;
    SpriteRenderer* sprite = nullptr;
    MeshRenderer* renderer = nullptr;
    std::shared_ptr<Material> shared;
};

TEST_F(RenderTweensTest, EveryShortcutReachesItsEndValue) {
    // The members are functions so that nothing runs while the table is built: each tween is made
    // only after its row's reset, and each colour is read only after the frames have passed.
    struct Case {
        const char* name;
        std::function<Tween()> make;
        std::function<Color()> read;
        Color expected;
        // The key the tween is filed under. For the renderer row this is the renderer itself, not
        // the material it changes.
        std::function<const void*()> target;
    };
    const Case cases[] = {
        {"sprite colour", [&] { return RenderTweens::ToColor(sprite, kDye, 1.0f); },
         [&] { return sprite->GetColor(); }, kDye, [&] { return sprite; }},
        {"sprite alpha", [&] { return RenderTweens::Fade(sprite, 0.0f, 1.0f); },
         [&] { return sprite->GetColor(); }, Color{kTint.r, kTint.g, kTint.b, 0.0f}, [&] { return sprite; }},
        {"material colour by name",
         [&] { return RenderTweens::MaterialColor(shared, kDye, 1.0f, "_TintColor"); },
         [&] { return shared->GetColor("_TintColor"); }, kDye, [&] { return shared.get(); }},
        {"material main colour", [&] { return RenderTweens::MaterialColor(shared, kDye, 1.0f); },
         [&] { return shared->GetColor(); }, kDye, [&] { return shared.get(); }},
        {"material alpha", [&] { return RenderTweens::MaterialFade(shared, 0.5f, 1.0f); },
         [&] { return shared->GetColor(); }, Color{kTint.r, kTint.g, kTint.b, 0.5f},
         [&] { return shared.get(); }},
        {"renderer's own material",
         [&] { return RenderTweens::MaterialColor(renderer, kDye, 1.0f, "_TintColor"); },
         [&] { return renderer->Material()->GetColor("_TintColor"); }, kDye, [&] { return renderer; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fade rows expect the tint's red, green and blue, so the dye left by an earlier row
        // has to be cleared first.
        sprite->SetColor(kTint);
        shared->SetColor(kTint);
        Tween t = c.make();
        Frames(5);
        EXPECT_TRUE(Tween::IsTweening(c.target(), true));
        // Eleven frames make 1.1 s for a 1 s tween, so rounding in the summed steps cannot leave
        // it just short of its end.
        Frames(6);
        EXPECT_FALSE(t.IsActive());
        ExpectColor(c.read(), c.expected);
    }
}

TEST_F(RenderTweensTest, RendererTweenLeavesTheSharedMaterialAlone) {
    RenderTweens::MaterialColor(renderer, kDye, 1.0f);
    Frames(11);
    ExpectColor(renderer->Material()->GetColor(), kDye);
    ExpectColor(shared->GetColor(), kTint);
}

TEST_F(RenderTweensTest, EndSilentlyWhenTheTargetGoes) {
    bool ended = false;
    // One flag serves all three tweens and both callbacks, so a single call from any of them fails
    // the test.
    auto silent = [&](Tween t) { return t.OnComplete([&] { ended = true; }).OnKill([&] { ended = true; }); };

    Tween onSprite = silent(RenderTweens::Fade(sprite, 0.0f, 1.0f));
    Tween onRenderer = silent(RenderTweens::MaterialColor(renderer, kDye, 1.0f));
    std::shared_ptr<Material> loose = Material::Create("Loose");
    Tween onMaterial = silent(RenderTweens::MaterialColor(loose, kDye, 1.0f));
    Frames(3);
    // Proves that the tweens were running before their targets went; otherwise the inactive
    // handles below would show nothing.
    ASSERT_TRUE(onSprite.IsActive() && onRenderer.IsActive() && onMaterial.IsActive());

    Object::DestroyImmediate(sprite);
    Object::DestroyImmediate(renderer);
    loose.reset(); // the tween's weak hold does not keep it
    // Only 0.5 s of the 1 s has passed by now, so the tweens cannot have become inactive by
    // finishing.
    Frames(2);
    EXPECT_FALSE(onSprite.IsActive());
    EXPECT_FALSE(onRenderer.IsActive());
    EXPECT_FALSE(onMaterial.IsActive());
    EXPECT_FALSE(ended);
}

TEST_F(RenderTweensTest, NothingToTweenGivesEmptyHandles) {
    MeshRenderer* bare = SceneObject::Create("Bare")->AddComponent<MeshRenderer>(); // no material slot
    EXPECT_FALSE(RenderTweens::MaterialColor(bare, kDye, 1.0f).IsActive());
    EXPECT_FALSE(RenderTweens::MaterialColor(std::shared_ptr<Material>(), kDye, 1.0f).IsActive());
    EXPECT_FALSE(RenderTweens::ToColor(nullptr, kDye, 1.0f).IsActive());
    Frames(1);
    // The refused calls must not leave entries behind in the manager either.
    EXPECT_EQ(eng.System<TweenManager>()->ActiveCount(), 0);
}

} // namespace
