#include "game/ui/SteeringFinger.h"

#include "game/framework/FelUtil.h"
#include "game/runner/level/DynamicObstacle.h"
#include "game/runner/level/Scissor.h"
#include "game/runner/level/StaticObstacleTrigger.h"
#include "game/runner/player/ObjectManager.h"
#include "game/runner/player/PlayerController.h"
#include "game/runner/player/PlayerMovementController.h"
#include "game/runner/player/PlayerVisualController.h"
#include "game/runner/player/RunnerLinks.h"

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace StudioZorvik {

using Felmora::FelUtil;

namespace {

// What a line costs: a run ended outweighs everything, a cut outweighs a dozen pickups.
constexpr float kEndsCost = 100000.0f;
constexpr float kCutCost = 600.0f;
// Near a blade, where only the swinging hair may touch it.
constexpr float kCutSwingCost = 300.0f;
constexpr float kWorthValue = 40.0f;
constexpr float kShiftCost = 1.0f; // per cell moved sideways
// Per cell away from the line chosen before, over the stretch just ahead: once it has chosen a side
// it keeps to it instead of wavering between two as good.
constexpr float kKeepCost = 1.0f;
constexpr float kKeepAhead = 8.0f;
// Beside what ends the run, within the reach of the hair's swing: the closer, the dearer, up to this
// much per slice at the edge the body and the hanging hair keep. More than a cut: the hair's touch ends
// the run.
constexpr float kSwingCost = 3000.0f;
// A little more than the widest swing seen is kept clear of what ends the run.
constexpr float kSwingMargin = 0.3f;
// Within that reach a lane change costs this many times more: it sets the hair swinging anew, so the
// line changes lanes before it comes close rather than beside the hazard.
constexpr float kNearShiftFactor = 20.0f;
constexpr float kCell = 0.1f; // the plan's width resolution
constexpr float kStep = 0.4f; // the plan's length resolution
// The runner's body: the capsule is 0.4 wide each way; a little more is kept off what ends the run.
constexpr float kBodyHalf = 0.45f;
constexpr float kEndsMargin = 0.25f;
// The hair hangs behind the head at least this much to either side and this far back.
constexpr float kHairHalf = 0.35f;
constexpr float kHairBack = 1.2f;
// A pickup is taken when the runner passes within its own half width and this (the body is 0.4 wide
// each way; the rest is kept for the runner not quite on its line).
constexpr float kTakeReach = 0.15f;
// The fastest the runner goes sideways, in units a second (the movement's easing limits it).
constexpr float kSideSpeed = 8.0f;
// The movement's anchor closes this part of its gap to the finger each frame.
constexpr float kAnchorFollow = 0.3f;
// The line is read this many seconds ahead of the runner, for the runner's own lag behind the finger.
constexpr float kLead = 0.12f;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kRefreshFrames = 30; // the scene's colliders are listed again this often
// A hazard that moves on (not to and fro) is known by its last few places seen (about 0.2 s).
constexpr std::size_t kRecentViews = 6;

float Worth(const engine::Collider* c, const std::string& tag) {
    if (tag == FelUtil::HAIR_ADDER)
        return c->GetTransform()->LocalScale().Magnitude() > PlayerVisualController::MegaPickupScale
                   ? static_cast<float>(PlayerVisualController::MegaPickupUnits)
                   : 1.0f;
    if (tag == FelUtil::BOOSTER) return 6;
    if (tag == FelUtil::ITEM_ON_LANE || tag == FelUtil::CHEST_KEY) return 4;
    if (tag == FelUtil::ACTIVATER_BUTTON) return 3;
    if (tag == "BattlePassCurrency") return 1;
    return 0;
}

} // namespace

SteeringFingerSettings SteeringFingerSettings::Player(int seed) {
    SteeringFingerSettings player;
    player.reactionTime = 0.35f;
    player.fingerSpeed = 900.0f;
    player.cutCaution = 0.0f;
    player.eagerness = 0.5f;
    player.sway = 14.0f;
    player.seed = seed;
    return player;
}

SteeringFinger::SteeringFinger(SteeringFingerSettings settings)
    : settings_(settings), swayRandom_(settings.seed) {}

void SteeringFinger::Begin(engine::Vector2 at) {
    views_.clear();
    colliders_.clear();
    line_.clear();
    finger_ = at;
    startX_ = at.x;
    anchorX_ = at.x;
    lastFrame_ = engine::Time::FrameCount();
    lastTime_ = engine::Time::Time();
    targetX_ = 0;
    swayX_ = 0;
    if (PlayerController* player = PlayerController::instance)
        targetX_ = player->GetTransform()->Position().x;
}

float SteeringFinger::WorldPerPixel() const {
    ObjectManager* registry = ObjectManager::instance();
    engine::Camera* cam = registry ? registry->OrthoCamera.Get() : nullptr;
    if (cam == nullptr) return 1.0f; // the movement then reads the screen point as the world point
    const float a = cam->ScreenToWorldPoint(engine::Vector3(0, 0, 0)).x;
    const float b = cam->ScreenToWorldPoint(engine::Vector3(100, 0, 0)).x;
    return std::abs(b - a) > 1e-6f ? std::abs(b - a) / 100.0f : 1.0f;
}

SteeringFinger::View SteeringFinger::Look(float viewAhead) const {
    View view;
    PlayerController* player = PlayerController::instance;
    if (player == nullptr) return view;
    engine::Transform* runner = player->GetTransform();
    const engine::Vector3 at = runner->Position();
    view.time = engine::Time::Time();
    view.runnerX = at.x;
    view.runnerZ = at.z;
    for (const engine::Ref<engine::Collider>& ref : colliders_) {
        const engine::Collider* c = ref.Get();
        if (c == nullptr || !c->Enabled()) continue;
        engine::SceneObject* object = c->GetSceneObject();
        if (!object->ActiveInHierarchy()) continue;
        const std::string& tag = object->Tag();
        const engine::Bounds b = c->GetBounds();
        if (tag == FelUtil::HAIR_BONE) {
            // The hair as it hangs behind the runner.
            view.hairBack = std::max(view.hairBack, at.z - b.min().z);
            view.hairHalf = std::max(view.hairHalf, std::max(b.max().x - at.x, at.x - b.min().x));
            continue;
        }
        if (tag == FelUtil::PLAYER || c->GetTransform()->IsChildOf(runner)) continue;
        const engine::Vector3 lo = b.min(), hi = b.max();
        if (hi.z < at.z - 1.5f || lo.z > at.z + viewAhead) continue;
        Seen seen;
        seen.id = c;
        seen.xMin = lo.x;
        seen.xMax = hi.x;
        seen.zMin = lo.z;
        seen.zMax = hi.z;
        // The runner's feet may ride up a little over what it runs on.
        const bool atBodyHeight = hi.y > at.y - 0.6f && lo.y < at.y + 2.2f;
        if (object->GetComponent<Scissor>() != nullptr) {
            if (!atBodyHeight || !Scissor::canCut) continue;
            seen.kind = Kind::Cuts;
        } else if (tag == FelUtil::FAIL || object->GetComponent<StaticObstacleTrigger>() != nullptr ||
                   object->GetComponent<DynamicObstacle>() != nullptr) {
            if (!atBodyHeight) continue;
            seen.kind = Kind::Ends;
        } else if (const float worth = Worth(c, tag); worth > 0) {
            if (lo.y > at.y + 2.5f) continue;
            seen.kind = Kind::Gives;
            seen.worth = worth;
        } else if (tag == FelUtil::GROUND && !c->IsTrigger()) {
            if (std::abs(hi.y - at.y) > 1.0f) continue;
            seen.kind = Kind::Ground;
        } else {
            continue;
        }
        view.things.push_back(seen);
    }
    return view;
}

SteeringFinger::View SteeringFinger::Recalled(float now) const {
    if (views_.empty()) return {};
    const float seenAt = now - settings_.reactionTime;
    std::size_t pick = 0;
    for (std::size_t i = 0; i < views_.size(); ++i)
        if (views_[i].time <= seenAt + 1e-4f) pick = i;
    View view = views_[pick];
    // The hair as it swung over the last moments before then: its widest reach to the sides and back.
    view.hairSwing = view.hairHalf;
    for (std::size_t i = 0; i < pick; ++i) {
        if (views_[i].time < view.time - settings_.hairMemory) continue;
        view.hairSwing = std::max(view.hairSwing, views_[i].hairHalf);
        view.hairBack = std::max(view.hairBack, views_[i].hairBack);
    }
    // Where each hazard has been seen before that moment: one that goes back and forth is known by all
    // the places it was seen in the remembered time, one that moves on by the last few.
    struct Track {
        Seen* seen;
        std::vector<const Seen*> past; // oldest first
    };
    std::unordered_map<const engine::Collider*, Track> hazards;
    for (Seen& s : view.things)
        if (s.kind == Kind::Ends || s.kind == Kind::Cuts) hazards[s.id] = Track{&s, {}};
    for (std::size_t i = 0; i < pick; ++i) {
        if (views_[i].time < view.time - settings_.memory) continue;
        for (const Seen& s : views_[i].things)
            if (auto found = hazards.find(s.id); found != hazards.end()) found->second.past.push_back(&s);
    }
    auto widen = [](Seen& h, const Seen& s) {
        h.xMin = std::min(h.xMin, s.xMin);
        h.xMax = std::max(h.xMax, s.xMax);
        h.zMin = std::min(h.zMin, s.zMin);
        h.zMax = std::max(h.zMax, s.zMax);
    };
    for (auto& [id, track] : hazards) {
        std::vector<const Seen*>& past = track.past;
        past.push_back(track.seen);
        // Turned back: the centre's motion along x or z changed its sign.
        bool turned = false;
        for (int axis = 0; axis < 2 && !turned; ++axis) {
            int sign = 0;
            for (std::size_t k = 1; k < past.size(); ++k) {
                auto centre = [axis](const Seen* s) {
                    return axis == 0 ? s->xMin + s->xMax : s->zMin + s->zMax;
                };
                const float d = centre(past[k]) - centre(past[k - 1]);
                if (std::abs(d) < 0.002f) continue;
                const int now = d > 0 ? 1 : -1;
                if (sign != 0 && now != sign) turned = true;
                sign = now;
            }
        }
        past.pop_back();
        const std::size_t recent = std::min<std::size_t>(past.size(), kRecentViews);
        const std::size_t from = turned ? 0 : past.size() - recent;
        for (std::size_t k = from; k < past.size(); ++k)
            widen(*track.seen, *past[k]);
    }
    return view;
}

std::vector<float> SteeringFinger::PlanLine(const View& view, float xMin, float xMax, float step,
                                            float length, float maxShift) {
    const int nx = std::max(1, static_cast<int>(std::floor((xMax - xMin) / kCell)) + 1);
    const int nz = std::max(2, static_cast<int>(std::ceil(length / step)) + 1);
    auto cellX = [&](int j) { return xMin + static_cast<float>(j) * kCell; };
    auto firstSlice = [&](float z) {
        return std::max(0, static_cast<int>(std::ceil((z - view.runnerZ) / step)));
    };
    auto lastSlice = [&](float z) {
        return std::min(nz - 1, static_cast<int>(std::floor((z - view.runnerZ) / step)));
    };
    auto firstCell = [&](float x) { return std::max(0, static_cast<int>(std::ceil((x - xMin) / kCell))); };
    auto lastCell = [&](float x) {
        return std::min(nx - 1, static_cast<int>(std::floor((x - xMin) / kCell)));
    };

    std::vector<float> cost(static_cast<std::size_t>(nz * nx), 0.0f);
    auto at = [&](int i, int j) -> float& { return cost[static_cast<std::size_t>(i * nx + j)]; };
    // Every cell of the slices and x range given costs `add`, once.
    std::vector<int> marked(cost.size(), -1);
    int mark = 0;
    auto block = [&](float x0, float x1, float z0, float z1, float add) {
        for (int i = firstSlice(z0); i <= lastSlice(z1); ++i)
            for (int j = firstCell(x0); j <= lastCell(x1); ++j) {
                int& m = marked[static_cast<std::size_t>(i * nx + j)];
                if (m == mark) continue;
                m = mark;
                at(i, j) += add;
            }
    };
    // The hair reaches at least this far behind and to the sides, more as it grows.
    const float hairBack = std::max(view.hairBack + 0.8f, kHairBack);
    const float hairHalf = std::max(view.hairHalf + 0.25f, kHairHalf);
    // How far to the side the swinging hair may reach, and the cells within it of something that ends
    // the run (where lane changes are dear).
    const float swingReach = std::max(view.hairSwing + kSwingMargin, hairHalf);
    std::vector<char> near(cost.size(), 0);
    // The road: where some road lies across a slice, the runner's feet must be on it.
    std::vector<std::vector<std::pair<float, float>>> ground(static_cast<std::size_t>(nz));
    for (const Seen& s : view.things) {
        ++mark;
        switch (s.kind) {
        case Kind::Ground:
            for (int i = firstSlice(s.zMin); i <= lastSlice(s.zMax); ++i)
                ground[static_cast<std::size_t>(i)].emplace_back(s.xMin, s.xMax);
            break;
        case Kind::Ends: {
            // Neither the body nor the hair behind it may touch it: the hair's touch ends the run too.
            const float reach = kBodyHalf + kEndsMargin;
            block(s.xMin - reach, s.xMax + reach, s.zMin - reach, s.zMax + reach, kEndsCost);
            block(s.xMin - hairHalf, s.xMax + hairHalf, s.zMin - reach, s.zMax + hairBack, kEndsCost);
            // The hair swinging out: the farther from it the line passes, the safer.
            const float inner = std::min(reach, hairHalf);
            for (int i = firstSlice(s.zMin - reach); i <= lastSlice(s.zMax + hairBack); ++i)
                for (int j = firstCell(s.xMin - swingReach); j <= lastCell(s.xMax + swingReach); ++j) {
                    const float x = cellX(j);
                    const float gap = std::max({0.0f, s.xMin - x, x - s.xMax});
                    if (gap >= swingReach) continue;
                    const float closeness =
                        std::clamp((swingReach - gap) / std::max(swingReach - inner, kCell), 0.0f, 1.0f);
                    at(i, j) += kSwingCost * closeness;
                    near[static_cast<std::size_t>(i * nx + j)] = 1;
                }
            break;
        }
        case Kind::Cuts: {
            const float caution = std::clamp(view.cutCaution, 0.0f, 1.0f);
            if (caution <= 0.0f) break;
            block(s.xMin - hairHalf, s.xMax + hairHalf, s.zMin - kBodyHalf, s.zMax + hairBack,
                  kCutCost * caution);
            // The swinging hair reaches a blade the body passes: the farther off, the less it loses.
            for (int i = firstSlice(s.zMin - kBodyHalf); i <= lastSlice(s.zMax + hairBack); ++i)
                for (int j = firstCell(s.xMin - swingReach); j <= lastCell(s.xMax + swingReach); ++j) {
                    const float x = cellX(j);
                    const float gap = std::max({0.0f, s.xMin - x, x - s.xMax});
                    if (gap >= swingReach || gap <= hairHalf) continue;
                    at(i, j) +=
                        caution * kCutSwingCost * (swingReach - gap) / std::max(swingReach - hairHalf, kCell);
                }
            break;
        }
        case Kind::Gives: {
            const int i = static_cast<int>(std::lround(((s.zMin + s.zMax) * 0.5f - view.runnerZ) / step));
            if (i < 1 || i >= nz) break;
            // Taken anywhere within reach, surely so through its middle half.
            const float half = (s.xMax - s.xMin) * 0.5f;
            const float mid = (s.xMin + s.xMax) * 0.5f;
            for (int j = firstCell(mid - half - kTakeReach); j <= lastCell(mid + half + kTakeReach); ++j)
                at(i, j) -= kWorthValue * s.worth * (std::abs(cellX(j) - mid) <= half * 0.5f ? 1.0f : 0.6f);
            break;
        }
        }
    }
    if (view.eagerness > 0.0f) {
        // Each slice is drawn toward the next pickup ahead of it.
        std::vector<std::pair<float, float>> gives; // z, x of each pickup's middle
        for (const Seen& s : view.things)
            if (s.kind == Kind::Gives) gives.emplace_back((s.zMin + s.zMax) * 0.5f, (s.xMin + s.xMax) * 0.5f);
        std::sort(gives.begin(), gives.end());
        std::size_t k = 0;
        for (int i = 0; i < nz; ++i) {
            const float z = view.runnerZ + static_cast<float>(i) * step;
            while (k < gives.size() && gives[k].first < z)
                ++k;
            if (k == gives.size()) break;
            for (int j = 0; j < nx; ++j)
                at(i, j) += view.eagerness * std::abs(cellX(j) - gives[k].second) / kCell;
        }
    }
    if (!view.kept.empty()) {
        for (int i = 0; i < nz && static_cast<float>(i) * step < kKeepAhead; ++i) {
            const float z = view.runnerZ + static_cast<float>(i) * step;
            const int k = static_cast<int>(std::lround((z - view.keptZ) / step));
            if (k < 0 || k >= static_cast<int>(view.kept.size())) continue;
            const float keptX = view.kept[static_cast<std::size_t>(k)];
            for (int j = 0; j < nx; ++j)
                at(i, j) += kKeepCost * std::abs(cellX(j) - keptX) / kCell;
        }
    }
    for (int i = 0; i < nz; ++i) {
        const auto& spans = ground[static_cast<std::size_t>(i)];
        if (spans.empty()) continue; // nothing to stand on in view (a swing, a rail, a turn): no choice
        for (int j = 0; j < nx; ++j) {
            const float x = cellX(j);
            const bool onRoad = std::any_of(spans.begin(), spans.end(), [x](const auto& span) {
                return x >= span.first + 0.2f && x <= span.second - 0.2f;
            });
            if (!onRoad) at(i, j) += kEndsCost;
        }
    }

    // The cheapest way from the far end back to each cell, moving at most `reach` cells a slice.
    const int reach = std::max(1, static_cast<int>(std::lround(maxShift / kCell)));
    std::vector<float> best(cost);
    std::vector<int> next(cost.size(), 0);
    for (int i = nz - 2; i >= 0; --i) {
        for (int j = 0; j < nx; ++j) {
            float low = std::numeric_limits<float>::max();
            int arg = j;
            for (int d = -reach; d <= reach; ++d) {
                const int k = j + d;
                if (k < 0 || k >= nx) continue;
                const std::size_t to = static_cast<std::size_t>((i + 1) * nx + k);
                const bool close = near[to] || near[static_cast<std::size_t>(i * nx + j)];
                const float c = best[to] + kShiftCost * static_cast<float>(std::abs(d)) *
                                               (close ? kNearShiftFactor : 1.0f);
                if (c < low) {
                    low = c;
                    arg = k;
                }
            }
            best[static_cast<std::size_t>(i * nx + j)] += low;
            next[static_cast<std::size_t>(i * nx + j)] = arg;
        }
    }
    std::vector<float> line(static_cast<std::size_t>(nz));
    int j = std::clamp(static_cast<int>(std::lround((view.runnerX - xMin) / kCell)), 0, nx - 1);
    for (int i = 0; i < nz; ++i) {
        line[static_cast<std::size_t>(i)] = cellX(j);
        j = next[static_cast<std::size_t>(i * nx + j)];
    }
    return line;
}

engine::Vector2 SteeringFinger::Next(engine::Vector2 at) {
    finger_ = at;
    const float now = engine::Time::Time();
    const int frame = engine::Time::FrameCount();
    PlayerController* player = PlayerController::instance;
    if (player == nullptr) return finger_;
    if (colliders_.empty() || frame / kRefreshFrames != lastFrame_ / kRefreshFrames) {
        colliders_.clear();
        for (engine::Collider* c : engine::Object::FindObjectsOfType<engine::Collider>())
            colliders_.emplace_back(c);
    }
    View seen = Look(settings_.viewAhead);
    views_.push_back(std::move(seen));
    while (views_.size() > 2 && views_.front().time < now - settings_.reactionTime - settings_.memory - 0.1f)
        views_.pop_front();

    // The runner's pace, as seen.
    const View& newest = views_.back();
    const View& oldest = views_.front();
    float pace = 16.0f;
    if (newest.time - oldest.time > 0.1f)
        pace = (newest.runnerZ - oldest.runnerZ) / (newest.time - oldest.time);
    pace = std::max(pace, 4.0f);

    engine::Vector2 border(-2.5f, 2.5f);
    if (RunnerLinks::LevelBorder) border = RunnerLinks::LevelBorder();
    const float xMin = border.x + kBodyHalf, xMax = std::max(xMin, border.y - kBodyHalf);
    // What it saw a reaction time ago, from where it knows the runner is now.
    View recalled = Recalled(now);
    const float runnerX = player->GetTransform()->Position().x;
    const float runnerZ = player->GetTransform()->Position().z;
    recalled.runnerX = runnerX;
    recalled.runnerZ = runnerZ;
    recalled.kept = std::move(line_);
    recalled.keptZ = lineZ_;
    recalled.cutCaution = settings_.cutCaution;
    recalled.eagerness = settings_.eagerness;
    line_ = PlanLine(recalled, xMin, xMax, kStep, settings_.viewAhead, kSideSpeed * kStep / pace);
    lineZ_ = runnerZ;
    const int i = std::clamp(static_cast<int>(std::lround(pace * kLead / kStep)), 0,
                             static_cast<int>(line_.size()) - 1);
    targetX_ = line_[static_cast<std::size_t>(i)];

    // Slide so that the runner comes to rest on the line: the anchor still to catch up moves it on.
    const int frames = std::max(0, frame - lastFrame_);
    anchorX_ += (finger_.x - anchorX_) * (1.0f - std::pow(1.0f - kAnchorFollow, static_cast<float>(frames)));
    // Between the gates of a reverse area the runner goes the other way from the slide, as the marks
    // over its head tell the player.
    const bool reversed = player->movementController && player->movementController->IsReserveInputActive;
    const float gain = (reversed ? -SlideGain : SlideGain) * WorldPerPixel();
    const float settled = runnerX + gain * (finger_.x - anchorX_);
    if (settings_.sway > 0.0f)
        swayX_ = std::clamp(swayX_ + swayRandom_.Range(-0.1f, 0.1f) * settings_.sway, -settings_.sway,
                            settings_.sway);
    const float want = finger_.x + (targetX_ - settled) / gain + swayX_;
    const float dt = std::max(now - lastTime_, kFrame);
    const float most = settings_.fingerSpeed * dt;
    finger_.x += std::clamp(want - finger_.x, -most, most);
    finger_.x = std::clamp(finger_.x, startX_ - 355.0f, startX_ + 355.0f);
    lastFrame_ = frame;
    lastTime_ = now;
    return finger_;
}

} // namespace StudioZorvik
