// A saw cutting the hair, seen in the window as a player sees it: the game booted, a level with a saw
// started by a tap and played with the finger held still (it takes no care of the blades). When the saw
// cuts, the strand drawn ends at the blade, and the cut piece shows in the frame and falls.

#include "GameWindow.h"

#include "game/core/PrefManager.h"
#include "game/runner/level/Scissor.h"
#include "game/runner/player/HairBaseController.h"
#include "game/runner/player/HairController.h"
#include "game/runner/player/PlayerController.h"

#include "engine/gl/PixelImage.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpringManager.h"

#include <cmath>
#include <set>

namespace gametest {
namespace {

using engine::gl::Rgba8;

/// The bones a strand is drawn along that still show, and the deepest of them: where the drawn strand
/// ends (the renderer draws a strand from each shown bone's parent to the bone).
std::vector<engine::Transform*> ShownBones(HairController* h) {
    std::vector<engine::Transform*> out;
    auto* skin = h ? dynamic_cast<engine::SkinnedMeshRenderer*>(h->MyRenderer()) : nullptr;
    if (skin == nullptr) return out;
    for (engine::Transform* b : skin->Bones())
        if (b != nullptr && b->GetSceneObject()->ActiveInHierarchy()) out.push_back(b);
    return out;
}

/// A strand cut at its root shows none of its bones and ends at its root.
engine::Transform* DrawnEnd(HairController* h) {
    auto* skin = h ? dynamic_cast<engine::SkinnedMeshRenderer*>(h->MyRenderer()) : nullptr;
    engine::Transform* end = skin ? skin->RootBone() : nullptr;
    int deepest = -1;
    for (engine::Transform* b : ShownBones(h)) {
        int d = 0;
        for (engine::Transform* t = b; t != nullptr; t = t->Parent())
            ++d;
        if (d > deepest) deepest = d, end = b;
    }
    return end;
}

/// How far a point lies outside a box (0 inside it).
float DistanceTo(const engine::Bounds& b, engine::Vector3 p) {
    const engine::Vector3 lo = b.min(), hi = b.max();
    const float dx = std::max({lo.x - p.x, 0.0f, p.x - hi.x});
    const float dy = std::max({lo.y - p.y, 0.0f, p.y - hi.y});
    const float dz = std::max({lo.z - p.z, 0.0f, p.z - hi.z});
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

/// Some pixel near a world point is drawn in a colour of the same mix as `colour` (the light scales it).
bool ShowsColourNear(const engine::gl::PixelImage& img, engine::Vector3 world, engine::Color colour,
                     int radius) {
    engine::Camera* camera = engine::Camera::Main();
    if (camera == nullptr) return false;
    const engine::Vector3 s = camera->WorldToScreenPoint(world);
    if (s.z <= 0) return false;
    const int cx = static_cast<int>(s.x), cy = img.Height() - 1 - static_cast<int>(s.y);
    const float sum = colour.r + colour.g + colour.b;
    for (int y = cy - radius; y <= cy + radius; ++y)
        for (int x = cx - radius; x <= cx + radius; ++x) {
            if (x < 0 || y < 0 || x >= img.Width() || y >= img.Height()) continue;
            const Rgba8 p = img.At(x, y);
            const float total = static_cast<float>(p.r + p.g + p.b);
            if (total < 60 || sum <= 0) continue;
            if (std::abs(p.r / total - colour.r / sum) < 0.06f &&
                std::abs(p.g / total - colour.g / sum) < 0.06f)
                return true;
        }
    return false;
}

/// The hair pieces a cut drops: shown spring-bone objects away from the runner.
std::set<engine::SceneObject*> ShownPieces(engine::Transform* runner) {
    std::set<engine::SceneObject*> out;
    for (engine::SpringManager* s : engine::Object::FindObjectsOfType<engine::SpringManager>()) {
        engine::SceneObject* o = s->GetSceneObject();
        if (o->ActiveInHierarchy() && !o->GetTransform()->IsChildOf(runner)) out.insert(o);
    }
    return out;
}

TEST(HairCutWindowTest, ASawCutsTheStrandAtTheBladeAndThePieceFalls) {
    HR_REQUIRE_DISPLAY();
    GameWindow game(360, 640);
    ASSERT_TRUE(game.Ok());
    ASSERT_TRUE(game.ReachMenu());
    // The third level of the order holds a saw in the runner's way down the middle of the road.
    PrefManager::SetLevel(3);
    ASSERT_NE(GameManager::instance(), nullptr);
    GameManager::instance()->NextLevel(false);
    game.Seconds(2.0f);
    ASSERT_FALSE(engine::Object::FindObjectsOfType<Scissor>().empty()) << "the level holds no saw";

    game.Tap({180, 320});
    game.Press({180, 400});
    PlayerController* player = PlayerController::instance;
    ASSERT_NE(player, nullptr);
    engine::Transform* runner = player->GetTransform();
    const std::set<engine::SceneObject*> before = ShownPieces(runner);

    // Frame by frame until a saw cuts (at most 40 s of play): the strand that lost bones is the cut one.
    bool sawCut = false;
    const ZorvikHandler<> onCut([&sawCut] { sawCut = true; }, "HairCutWindowTest");
    PlayerController::OnPlayerHairCutted += onCut;
    HairController* cut = nullptr;
    std::map<HairController*, std::size_t> shown;
    for (int frame = 0; frame < 40 * 60 && cut == nullptr && GameWindow::Status() == GameStatus::InGame;
         ++frame) {
        for (HairController* h : HairBaseController::instance->hairControllers)
            shown[h] = ShownBones(h).size();
        sawCut = false;
        game.StepUndrawn(1);
        if (!sawCut) continue;
        for (HairController* h : HairBaseController::instance->hairControllers)
            if (ShownBones(h).size() < shown[h]) cut = h;
    }
    PlayerController::OnPlayerHairCutted -= onCut;
    ASSERT_NE(cut, nullptr) << "no saw cut the hair of the still finger";

    // The strand drawn ends at the blade that cut it.
    engine::Transform* end = DrawnEnd(cut);
    ASSERT_NE(end, nullptr);
    float nearest = 1e9f;
    for (Scissor* saw : engine::Object::FindObjectsOfType<Scissor>())
        for (engine::Collider* c : saw->GetSceneObject()->GetComponentsInChildren<engine::Collider>())
            nearest = std::min(nearest, DistanceTo(c->GetBounds(), end->Position()));
    EXPECT_LT(nearest, 0.6f) << "the cut strand ends " << nearest << " units from the nearest blade";

    // The piece shows in the frame, in the strand's colour, and falls.
    ASSERT_NE(cut->MyRenderer(), nullptr);
    const engine::Color colour = cut->MyRenderer()->SharedMaterial()->GetColor();
    game.StepUndrawn(6);
    engine::SceneObject* piece = nullptr;
    for (engine::SceneObject* p : ShownPieces(runner))
        if (!before.count(p)) piece = p;
    ASSERT_NE(piece, nullptr) << "no piece fell from the cut";
    auto lowest = [](engine::SceneObject* p) {
        float y = 1e9f;
        Walk(p->GetTransform(), [&](engine::Transform* t) {
            if (t->GetSceneObject()->ActiveInHierarchy()) y = std::min(y, t->Position().y);
        });
        return y;
    };
    const float startY = lowest(piece);
    const engine::gl::PixelImage shot = game.Window().Capture();
    bool seen = false;
    Walk(piece->GetTransform(), [&](engine::Transform* t) {
        seen = seen ||
               (t->GetSceneObject()->ActiveInHierarchy() && ShowsColourNear(shot, t->Position(), colour, 5));
    });
    EXPECT_TRUE(seen) << "the falling piece is not drawn in the strand's colour";
    game.StepUndrawn(30);
    EXPECT_LT(lowest(piece), startY - 0.3f) << "the piece does not fall";
    game.Release();
}

} // namespace
} // namespace gametest
