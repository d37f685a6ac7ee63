// The track as a player meets it in the booted game: a saw on the runner's line cuts the hair through
// the physics step and plays the cut haptic, and so does a guillotine blade hanging down over the line;
// on a rail the hair swings by the rails spring set; reverse-area gates turn the steering round between
// them; the props beside the road move; from the run's start and over its ramps the hair hangs down
// behind the head.

#include "game/core/ShopPrefManager.h"
#include "game/core/records/ColorSpray.h"
#include "game/framework/ZorvikAction.h"
#include "game/runner/level/AnimateObject.h"
#include "game/runner/level/GiftBoxGO.h"
#include "game/runner/level/ObjectMove.h"
#include "game/runner/level/ObstacleControl.h"
#include "game/runner/level/RailsController.h"
#include "game/runner/level/RoadDefiner.h"
#include "game/runner/player/HairBaseController.h"
#include "game/runner/player/HairColorSpray.h"
#include "game/runner/player/HairController.h"
#include "game/runner/player/ObjectManager.h"
#include "game/runner/player/PlayerController.h"
#include "game/runner/player/PlayerMovementController.h"
#include "game/scene/HeadlessPlay.h"
#include "game/ui/SaveYourHairView.h"
#include "game/ui/SteeringFinger.h"

#include "support/TempFolder.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/haptics/Haptics.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpringManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <vector>

using namespace StudioZorvik;

namespace {

struct CutSeen {
    int cutEvents = 0;
    int hairAtFirstCut = -1;
    int frameOfFirstCut = -1;
    struct Loss {
        int before, lost, after;
    };
    std::vector<Loss> losses;
};

int HairNow() {
    HairBaseController* hair = HairBaseController::instance;
    return hair ? hair->GetLongestHairStrand().longestHairCount() : -1;
}

/// Holds the finger still and watches for the save-your-hair offer and what the haptics played.
class OfferWatch : public RunFinger {
public:
    void Begin(engine::Vector2) override {}
    engine::Vector2 Next(engine::Vector2 at) override {
        for (auto* view : engine::Object::FindObjectsOfType<SaveYourHairView>())
            offerShown = offerShown || view->IsShown();
        played = engine::Haptics::Played();
        if (ObjectManager* registry = ObjectManager::instance())
            cutPattern = registry->cutHairHapticPattern.name;
        return at;
    }
    bool offerShown = false;
    std::vector<engine::HapticEvent> played;
    std::string cutPattern;
};

struct Case {
    const char* name;
    std::map<std::string, std::string> remote;
    const char* result;
    /// The runner's body meets the blade before the hair trailing behind it: a kill comes first.
    bool hairCut;
    bool offer = false;
};

HeadlessPlayOptions PlayLevels(const std::string& dataDir, std::vector<int> ids, RunFinger* finger) {
    HeadlessPlayOptions play;
    play.boot.dataDir = dataDir;
    play.boot.seed = 1;
    play.boot.frames = 600;
    play.details = true;
    play.levels = 0;
    play.levelIds = std::move(ids);
    play.finger = finger;
    return play;
}

class CutInPlayTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override { engine::Log::SetStderr(false); }
    testsupport::TempFolder data;
};

TEST_P(CutInPlayTest, TheSawOnTheLineCutsTheHairAndKillsOnlyWhenTheRemoteSaysSo) {
    const Case& c = GetParam();
    CutSeen seen;
    const ZorvikHandler<> cutHandler(
        [&seen] {
            if (seen.cutEvents++ == 0) {
                seen.hairAtFirstCut = HairNow();
                seen.frameOfFirstCut = engine::Time::FrameCount();
            }
        },
        "TestHairCut");
    const ZorvikHandler<int, int> lossHandler(
        [&seen](int before, int lost) {
            seen.losses.push_back({before, lost, HairNow()});
        },
        "TestHairLoss");
    PlayerController::OnPlayerHairCutted += cutHandler;
    PlayerController::OnPlayerLostHair += lossHandler;

    // The level that teaches the saw: it stands on the middle of the road, where a still finger runs.
    OfferWatch still;
    HeadlessPlayOptions play = PlayLevels(data.Path(), {48}, &still);
    play.boot.remoteValues.insert(c.remote.begin(), c.remote.end());
    std::ostringstream out;
    const HeadlessPlayReport report = HeadlessPlay(play, out);
    PlayerController::OnPlayerHairCutted -= cutHandler;
    PlayerController::OnPlayerLostHair -= lossHandler;

    ASSERT_TRUE(report.ok) << report.error;
    ASSERT_EQ(report.outcomes.size(), 1u);
    EXPECT_EQ(report.outcomes[0].result, c.result) << out.str();
    if (!c.hairCut) {
        // A saw ends the run as a fall.
        EXPECT_NE(report.lines[0].find("ended by a fall"), std::string::npos) << report.lines[0];
        EXPECT_EQ(seen.cutEvents, 0);
        EXPECT_EQ(report.outcomes[0].cut, 0);
        return;
    }
    // One saw: one first contact, one loss report, and the line says what it took.
    EXPECT_EQ(seen.cutEvents, 1) << out.str();
    ASSERT_EQ(seen.losses.size(), 1u) << out.str();
    const CutSeen::Loss& loss = seen.losses[0];
    EXPECT_EQ(loss.before, seen.hairAtFirstCut);
    EXPECT_GT(loss.lost, 0) << "the hair is shorter after the saw";
    EXPECT_LE(loss.lost, loss.before);
    EXPECT_EQ(loss.after, loss.before - loss.lost);
    EXPECT_GE(loss.after, 0);
    EXPECT_EQ(report.outcomes[0].cut, loss.lost);
    EXPECT_NE(report.lines[0].find(" cut " + std::to_string(loss.lost)), std::string::npos)
        << report.lines[0];
    EXPECT_EQ(still.offerShown, c.offer) << "the save-your-hair offer after a cut, when switched on";
    // The blade's first touch plays the registry's cut pattern, in the step that cut.
    ASSERT_FALSE(still.cutPattern.empty());
    const auto felt =
        std::count_if(still.played.begin(), still.played.end(), [&](const engine::HapticEvent& e) {
            return e.frame == seen.frameOfFirstCut &&
                   still.cutPattern == engine::HapticPatternName(e.pattern);
        });
    EXPECT_EQ(felt, 1) << "the cut pattern " << still.cutPattern;
}

INSTANTIATE_TEST_SUITE_P(Remote, CutInPlayTest,
                         ::testing::Values(Case{"Default", {}, "Win", true},
                                           Case{"SawKills", {{"SawCanKillPlayer", "true"}}, "Fail", false},
                                           Case{"SaveYourHairOffer",
                                                {{"save_your_hair_active", "true"},
                                                 {"save_your_hair_amount", "1"}},
                                                "Win",
                                                true,
                                                true}),
                         [](const auto& info) { return std::string(info.param.name); });

/// Holds the finger still and notes, for the first seconds of each run, how the hair's strands point:
/// per level the most any strand points at the camera (1: straight at it) and the highest any strand's
/// tip stands over its root (as the sine of its direction: 1 straight up, -1 straight down).
class StrandDirectionWatch : public RunFinger {
public:
    void Begin(engine::Vector2) override {
        levels.emplace_back();
        frame = 0;
    }
    engine::Vector2 Next(engine::Vector2 at) override {
        HairBaseController* hair = HairBaseController::instance;
        engine::Camera* camera = engine::Camera::Main();
        if (levels.empty() || ++frame > kFrames || !hair || !camera) return at;
        Level& seen = levels.back();
        for (HairController* strand : hair->hairControllers) {
            engine::Transform* t = strand->BonesParent();
            if (!t || !t->GetSceneObject()->ActiveInHierarchy()) continue;
            const engine::Vector3 root = t->Position();
            while (t->ChildCount() > 0 && t->GetChild(0)->GetSceneObject()->ActiveInHierarchy())
                t = t->GetChild(0);
            const engine::Vector3 along = t->Position() - root;
            if (along.Magnitude() < 1e-3f) continue;
            const engine::Vector3 dir = along / along.Magnitude();
            const engine::Vector3 toCamera = (camera->GetTransform()->Position() - root).Normalized();
            const float atCamera = engine::Vector3::Dot(dir, toCamera);
            if (atCamera > seen.atCamera) {
                seen.atCamera = atCamera;
                seen.atCameraFrame = frame;
            }
            if (dir.y > seen.up) {
                seen.up = dir.y;
                seen.upFrame = frame;
            }
            ++seen.strands;
        }
        return at;
    }
    /// About five seconds of a run.
    static constexpr int kFrames = 150;
    struct Level {
        float atCamera = -1, up = -1;
        int atCameraFrame = 0, upFrame = 0, strands = 0;
    };
    int frame = 0;
    std::vector<Level> levels;
};

TEST_F(CutInPlayTest, InTheFirstSecondsOfTheFirstLevelsTheHairHangsDownBehindTheHeadNotAtTheCamera) {
    // Levels 1 to 5 of the order: the run's start, its ramps and its first pickups.
    const std::vector<int> ids = {43, 45, 48, 140, 136};
    StrandDirectionWatch watch;
    std::ostringstream out;
    const HeadlessPlayReport report = HeadlessPlay(PlayLevels(data.Path(), ids, &watch), out);
    ASSERT_TRUE(report.ok) << report.error;
    ASSERT_EQ(watch.levels.size(), ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const StrandDirectionWatch::Level& level = watch.levels[i];
        ASSERT_GT(level.strands, 0) << "level " << ids[i];
        EXPECT_LT(level.atCamera, 0.7f) << "level " << ids[i] << " frame " << level.atCameraFrame
                                        << " of the run: a strand points at the camera";
        EXPECT_LT(level.up, -0.3f) << "level " << ids[i] << " frame " << level.upFrame
                                   << " of the run: a strand stands out instead of hanging down";
    }
}

/// Holds the finger still and watches what the renderer would draw of the hair: the bones shown of the
/// longest strand, and the cut pieces skinned to their bones with how far they have fallen.
class DrawnHairWatch : public RunFinger {
public:
    void Begin(engine::Vector2) override {}
    engine::Vector2 Next(engine::Vector2 at) override {
        int longest = 0;
        for (auto* skin : engine::Object::FindObjectsOfType<engine::SkinnedMeshRenderer>()) {
            int shown = 0;
            for (engine::Transform* bone : skin->Bones())
                shown += bone != nullptr && bone->GetSceneObject()->ActiveInHierarchy();
            engine::Transform* root = skin->GetTransform();
            while (root != nullptr && root->GetSceneObject()->Name().rfind("CutHair", 0) != 0)
                root = root->Parent();
            if (root != nullptr) {
                if (shown == 0) continue;
                auto [it, fresh] = pieceStartY.try_emplace(root, root->Position().y);
                pieceFall[root] = std::max(pieceFall[root], it->second - root->Position().y);
                piecesSkinned = piecesSkinned || skin->RootBone() != nullptr;
            } else if (skin->GetComponentInParent<HairController>() != nullptr) {
                longest = std::max(longest, shown);
            }
        }
        if (cutSeen && longestAfterCut < 0) longestBeforeCut = previous, longestAfterCut = longest;
        previous = longest;
        return at;
    }
    bool cutSeen = false;
    int previous = 0, longestBeforeCut = -1, longestAfterCut = -1;
    bool piecesSkinned = false;
    std::map<engine::Transform*, float> pieceStartY, pieceFall;
};

TEST_F(CutInPlayTest, ACutStrandIsDrawnShorterAndTheCutPieceFallsDrawnAlongItsBones) {
    DrawnHairWatch watch;
    const ZorvikHandler<> cutHandler([&watch] { watch.cutSeen = true; }, "TestDrawnCut");
    PlayerController::OnPlayerHairCutted += cutHandler;
    std::ostringstream out;
    const HeadlessPlayReport report = HeadlessPlay(PlayLevels(data.Path(), {48}, &watch), out);
    PlayerController::OnPlayerHairCutted -= cutHandler;
    ASSERT_TRUE(report.ok) << report.error;
    ASSERT_TRUE(watch.cutSeen) << out.str();
    // On the frame of the saw the drawn strand ends at the blade: fewer bones shown than a frame before.
    EXPECT_GT(watch.longestBeforeCut, 0);
    EXPECT_LT(watch.longestAfterCut, watch.longestBeforeCut);
    ASSERT_FALSE(watch.pieceFall.empty()) << "no cut piece was drawn";
    EXPECT_TRUE(watch.piecesSkinned);
    float fallen = 0;
    for (const auto& [piece, fall] : watch.pieceFall)
        fallen = std::max(fallen, fall);
    EXPECT_GT(fallen, 0.3f) << "the cut piece falls";
}

/// Holds the finger still and every guillotine's arm at rest, its blade hanging straight down, and
/// notes where the arm stood when the hair was cut.
class BladeDownWatch : public RunFinger {
public:
    void Begin(engine::Vector2) override {}
    engine::Vector2 Next(engine::Vector2 at) override {
        for (auto* arm : engine::Object::FindObjectsOfType<ObstacleControl>()) {
            if (!arm->IsChangableGuillotine || !arm->GetSceneObject()->ActiveInHierarchy()) continue;
            if (arm->PatternTween().IsActive()) {
                arm->StopMovement();
                ++armsHeld;
            }
            swing = std::max(swing, std::abs(arm->GetTransform()->LocalEulerAngles().x));
        }
        return at;
    }
    int armsHeld = 0;
    /// The widest the arm stood from hanging straight down, in degrees.
    float swing = 0;
};

TEST_F(CutInPlayTest, AGuillotineBladeHangingDownCutsTheHairThatPassesUnderIt) {
    BladeDownWatch watch;
    CutSeen seen;
    float swingAtCut = -1;
    const ZorvikHandler<> cutHandler(
        [&] {
            if (seen.cutEvents++ == 0) {
                seen.hairAtFirstCut = HairNow();
                swingAtCut = watch.swing;
            }
        },
        "TestGuillotineCut");
    const ZorvikHandler<int, int> lossHandler(
        [&seen](int before, int lost) {
            seen.losses.push_back({before, lost, HairNow()});
        },
        "TestGuillotineLoss");
    PlayerController::OnPlayerHairCutted += cutHandler;
    PlayerController::OnPlayerLostHair += lossHandler;
    // The level that shows the guillotine: one, on the middle of the road, where a still finger runs.
    std::ostringstream out;
    const HeadlessPlayReport report = HeadlessPlay(PlayLevels(data.Path(), {134}, &watch), out);
    PlayerController::OnPlayerHairCutted -= cutHandler;
    PlayerController::OnPlayerLostHair -= lossHandler;

    ASSERT_TRUE(report.ok) << report.error;
    ASSERT_EQ(report.outcomes.size(), 1u);
    ASSERT_GT(watch.armsHeld, 0) << "no guillotine swung on the level";
    // The blade came down on the head's height, where the hair trails: the hair passing it is cut.
    EXPECT_EQ(seen.cutEvents, 1) << out.str();
    EXPECT_LT(swingAtCut, 1.0f) << "the blade was not hanging down when it cut";
    ASSERT_EQ(seen.losses.size(), 1u) << out.str();
    EXPECT_GT(seen.losses[0].lost, 0);
    EXPECT_EQ(seen.losses[0].before, seen.hairAtFirstCut);
    EXPECT_EQ(report.outcomes[0].cut, seen.losses[0].lost);
    EXPECT_NE(report.lines[0].find(" cut " + std::to_string(seen.losses[0].lost)), std::string::npos)
        << report.lines[0];
}

/// The steering finger, noting each gradient pickup it collects and whether the strands then wear that
/// gradient's colours (root, middle, tip) in the material the renderer draws them with.
class GradientWatch : public RunFinger {
public:
    void Begin(engine::Vector2 at) override { steering.Begin(at); }
    engine::Vector2 Next(engine::Vector2 at) override {
        if (pending && --wait <= 0) {
            pending = false;
            for (auto* strand : engine::Object::FindObjectsOfType<HairController>()) {
                engine::Renderer* r = strand->MyRenderer();
                auto m = r ? r->SharedMaterial() : nullptr;
                if (m == nullptr || !r->GetSceneObject()->ActiveInHierarchy()) continue;
                ++strandsSeen;
                const bool same =
                    m->GetColor() == root && m->HasProperty("_TipColor") && m->GetColor("_TipColor") == tip;
                strandsInGradient += same;
            }
        }
        return steering.Next(at);
    }
    void Collected(engine::Collider* c) {
        auto* spray = c ? c->GetComponent<HairColorSpray>() : nullptr;
        if (spray == nullptr || spray->colorType != HairColorType::Gradient || !spray->ColorSpray() ||
            !spray->ColorSpray()->GradientSpray || !spray->ColorSpray()->GradientSpray->gradientMaterial)
            return;
        const auto& m = spray->ColorSpray()->GradientSpray->gradientMaterial;
        if (!m->HasProperty("_TipColor")) {
            ++withoutTip;
            return;
        }
        ++gradientsCollected;
        root = m->GetColor();
        tip = m->GetColor("_TipColor");
        pending = true;
        wait = 3;
    }
    SteeringFinger steering;
    bool pending = false;
    int wait = 0, gradientsCollected = 0, withoutTip = 0, strandsSeen = 0, strandsInGradient = 0;
    engine::Color root, tip;
};

TEST_F(CutInPlayTest, AGradientPickupHandsItsColoursToTheStrandsItColours) {
    GradientWatch watch;
    const ZorvikHandler<engine::Collider*> collect([&watch](engine::Collider* c) { watch.Collected(c); },
                                                   "TestGradientCollect");
    PlayerController::OnPlayerCollectedHair += collect;
    std::ostringstream out;
    HeadlessPlayOptions play = PlayLevels(data.Path(), {5, 9, 11}, &watch);
    // The gradient pickups carry the gradient the player wears.
    play.onStarted = [](GameBoot&) {
        ShopPrefManager::SetBuy("HotHair1");
        ShopPrefManager::SetActiveItem(ShopType::Hair, "HotHair1");
    };
    const HeadlessPlayReport report = HeadlessPlay(play, out);
    PlayerController::OnPlayerCollectedHair -= collect;
    ASSERT_TRUE(report.ok) << report.error;
    EXPECT_EQ(watch.withoutTip, 0) << "a gradient pickup without its second colour";
    ASSERT_GT(watch.gradientsCollected, 0) << out.str();
    EXPECT_GT(watch.strandsSeen, 0);
    EXPECT_EQ(watch.strandsInGradient, watch.strandsSeen) << "every strand wears the gradient it collected";
}

/// The steering finger, except that on entering a reverse area it slides right for a moment and
/// notes which way the runner went.
class ReverseProbe : public RunFinger {
public:
    void Begin(engine::Vector2 at) override {
        steering.Begin(at);
        // The track's looks as the run starts: the roads between the gates, and the gates themselves.
        for (auto* road : engine::Object::FindObjectsOfType<RoadDefiner>()) {
            engine::MeshRenderer* renderer = road->_modelRenderer.Get();
            if (renderer == nullptr || renderer->SharedMaterial() == nullptr) continue;
            const std::string& look = renderer->SharedMaterial()->Name();
            if (road->IsReverseAreaDoor())
                doors += look == "ReverseGate reverse";
            else if (road->Area() == RoadArea::Reverse)
                reverseRoads += look == "Road reverse";
            else
                plainRoads += look != "Road reverse"; // its own look, which the themes recolour
        }
    }
    engine::Vector2 Next(engine::Vector2 at) override {
        PlayerController* player = PlayerController::instance;
        const bool reversed = player && player->movementController->IsReserveInputActive;
        if (reversed) reversedFrames++;
        if (reversed && probeStart < 0) {
            probeStart = engine::Time::Time();
            runnerXAtStart = player->GetTransform()->Position().x;
        }
        if (probeStart >= 0 && runnerXAfter == kUnset) {
            if (engine::Time::Time() - probeStart < kProbeSeconds) return {at.x + 20.0f, at.y};
            runnerXAfter = player->GetTransform()->Position().x;
            steering.Begin(at);
        }
        return steering.Next(at);
    }
    static constexpr float kUnset = 1e9f;
    static constexpr float kProbeSeconds = 0.2f;
    SteeringFinger steering;
    float probeStart = -1;
    float runnerXAtStart = 0, runnerXAfter = kUnset;
    int reversedFrames = 0;
    int doors = 0, reverseRoads = 0, plainRoads = 0;
};

class TrackInPlayTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetStderr(false); }
    testsupport::TempFolder data;
};

TEST_F(TrackInPlayTest, BetweenTheReverseGatesASlideRightSteersLeftAndTheNextGateTurnsItBack) {
    int contacts = 0;
    const ZorvikHandler<engine::Collider*> gate([&contacts](engine::Collider*) { ++contacts; }, "TestGate");
    PlayerController::OnPlayerTouchedReverseArea += gate;
    ReverseProbe probe;
    std::ostringstream out;
    // A late level with a pair of gates on its way.
    const HeadlessPlayReport report = HeadlessPlay(PlayLevels(data.Path(), {192}, &probe), out);
    PlayerController::OnPlayerTouchedReverseArea -= gate;
    ASSERT_TRUE(report.ok) << report.error;
    EXPECT_EQ(contacts, 2) << "the runner passes both gates once: " << out.str();
    ASSERT_NE(probe.runnerXAfter, ReverseProbe::kUnset) << "steering never reversed: " << out.str();
    EXPECT_LT(probe.runnerXAfter, probe.runnerXAtStart - 0.2f) << "a slide right steers left";
    EXPECT_FALSE(PlayerController::instance &&
                 PlayerController::instance->movementController->IsReserveInputActive);
    EXPECT_GT(probe.reversedFrames, 30);
    EXPECT_EQ(probe.doors, 2);
    EXPECT_GE(probe.reverseRoads, 1) << "the road between the gates takes the reverse look";
    EXPECT_GE(probe.plainRoads, 5);
}

/// The steering finger, noting which spring set the hair swings by while the runner hangs on a rail and
/// after it let go.
class RailWatch : public RunFinger {
public:
    void Begin(engine::Vector2 at) override { steering.Begin(at); }
    engine::Vector2 Next(engine::Vector2 at) override {
        ObjectManager* registry = ObjectManager::instance();
        HairBaseController* hair = HairBaseController::instance;
        engine::SpringManager* springs = hair ? hair->SpringBones() : nullptr;
        if (registry && springs) {
            bool hanging = false;
            for (auto* rail : engine::Object::FindObjectsOfType<RailsController>())
                hanging = hanging || rail->playerAttached;
            const bool railSet = springs->SharedParameters() == registry->railsUsedAsset;
            if (hanging) {
                ++hangingFrames;
                railSetWhileHanging += railSet;
            } else if (hangingFrames > 0) {
                ++afterFrames;
                railSetAfter += railSet;
            }
        }
        return steering.Next(at);
    }
    SteeringFinger steering;
    int hangingFrames = 0, railSetWhileHanging = 0, afterFrames = 0, railSetAfter = 0;
};

TEST_F(TrackInPlayTest, OnARailTheHairSwingsByTheRailsSpringSetAndAfterItByItsOwn) {
    RailWatch watch;
    std::ostringstream out;
    // A level with a rail on its way.
    const HeadlessPlayReport report = HeadlessPlay(PlayLevels(data.Path(), {17}, &watch), out);
    ASSERT_TRUE(report.ok) << report.error;
    ASSERT_GT(watch.hangingFrames, 30) << "the runner never hung on the rail: " << out.str();
    EXPECT_EQ(watch.railSetWhileHanging, watch.hangingFrames);
    ASSERT_GT(watch.afterFrames, 30);
    EXPECT_EQ(watch.railSetAfter, 0) << "the hair's own set comes back when the rail lets go";
}

/// The steering finger, noting where the props stand at the run's start and a second later.
class PropWatch : public RunFinger {
public:
    void Begin(engine::Vector2 at) override {
        steering.Begin(at);
        start = engine::Time::Time();
        first = Places();
        later.clear();
        boxes += static_cast<int>(engine::Object::FindObjectsOfType<GiftBoxGO>().size());
    }
    engine::Vector2 Next(engine::Vector2 at) override {
        if (later.empty() && engine::Time::Time() - start > 1.0f) {
            later = Places();
            for (const auto& [object, place] : first)
                if (auto it = later.find(object); it != later.end() && Distance(place, it->second) > 0.5f)
                    ++moved;
        }
        return steering.Next(at);
    }
    static std::map<const engine::SceneObject*, engine::Vector3> Places() {
        std::map<const engine::SceneObject*, engine::Vector3> places;
        for (auto* car : engine::Object::FindObjectsOfType<ObjectMove>())
            places[car->GetSceneObject()] = car->GetTransform()->Position();
        for (auto* walker : engine::Object::FindObjectsOfType<AnimateObject>())
            places[walker->GetSceneObject()] = walker->GetTransform()->Position();
        return places;
    }
    static float Distance(engine::Vector3 a, engine::Vector3 b) {
        return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z));
    }
    SteeringFinger steering;
    float start = 0;
    std::map<const engine::SceneObject*, engine::Vector3> first, later;
    int moved = 0, boxes = 0;
};

TEST_F(TrackInPlayTest, TheCarGoesRoundItsRouteTheWalkerPacesAndTheGiftBoxStands) {
    PropWatch watch;
    std::ostringstream out;
    // Shipped levels with a car (5), a walker (21) and a gift box (13) beside the road.
    const HeadlessPlayReport report = HeadlessPlay(PlayLevels(data.Path(), {5, 21, 13}, &watch), out);
    ASSERT_TRUE(report.ok) << report.error;
    ASSERT_EQ(report.outcomes.size(), 3u);
    EXPECT_GE(watch.moved, 2) << "the car and the walker move: " << out.str();
    EXPECT_GE(watch.boxes, 1) << out.str();
}

} // namespace
