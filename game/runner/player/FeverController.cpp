/*
 * Runs a timed fever: StartFever switches the level, the player and the hair over at once, then a
 * routine waits for the player's first move before it starts the bar and schedules the switch-off.
 * SwitchFever makes both changes, and its off branch undoes what the on branch and FanHair stored
 * in particleParent, springBones, hairBones, hairRots and starParticles. CancelFever takes the
 * same off path early. Each star gets a ParticleFollower that moves it to its bone on the physics
 * step.
 */
#include "game/runner/player/FeverController.h"

#include "game/core/GameManager.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteValues.h"
#include "game/core/ShopPrefManager.h"
#include "game/core/UIEvents.h"
#include "game/framework/ZorvikLogger.h"
#include "game/runner/player/BoneFollower.h"
#include "game/runner/player/CameraMovement.h"
#include "game/runner/player/HairBaseController.h"
#include "game/runner/player/HairController.h"
#include "game/runner/player/HairTree.h"
#include "game/runner/player/PlayerController.h"
#include "game/runner/player/PlayerMovementController.h"
#include "game/services/PublisherEvents.h"

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpringManager.h"
#include "engine/tween/Tween.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace StudioZorvik {

namespace {

UIEvents* Ui() {
    return UIEvents::bus;
}

template <class... Args> void Raise(ZorvikAction<Args...>& event, const Args&... args) {
    if (event.Count() > 0) event.Invoke(args...);
}

// Null while there is no player, so callers check the result before using it.
PlayerMovementController* Movement() {
    PlayerController* player = PlayerController::instance;
    return player ? player->MovementController() : nullptr;
}

} // namespace

// Replaces the field's default of 10 with the remote value. StartFever reads feverTime when it is
// called, so a later change does not affect a fever already started.
void FeverController::Start() {
    feverTime = static_cast<float>(RemoteValues::FeverModeTime());
}

// A call during a running fever is ignored: it neither extends the time nor grows more hair.
// OnFeverActivated is raised before the switch, so its listeners still see IsFeverActive() as
// false.
void FeverController::StartFever(bool addHiar) {
    if (feverActive) return;
    Raise(OnFeverActivated);
    SwitchFever(true);
    if (addHiar)
        if (HairBaseController* hair = HairBaseController::instance) hair->MakeLongHair(FeverHairBones);
    // Only one start routine may be alive, since each one schedules its own switch-off.
    engine::StopRoutine(startRoutine);
    startRoutine = engine::StartRoutine(this, StartFeverRoutine(feverTime));
    // Listeners of this event get a null pointer event here, because no real touch lies behind the
    // call.
    if (UIEvents* ui = Ui()) Raise<engine::PointerEventData*>(ui->OnFirstClickControllerPointerDown, nullptr);
}

// Fever is already on while this waits; only the clock is held back. With a time of 10 and a first
// move 4 seconds after the start, the switch-off comes about 14 seconds after the start.
engine::Routine FeverController::StartFeverRoutine(float time) {
    PlayerMovementController* movement = Movement();
    // Taken before the wait, so the bar start further down can still report whether the player was
    // already moving when fever began. The scale animation is raised only when there is a wait.
    const bool isFeverTimeNeedsToStart = movement && movement->FirstMoveInLevelSession;
    if (!isFeverTimeNeedsToStart)
        if (UIEvents* ui = Ui()) Raise(ui->OnFeverBarPlayScaleAnimation);
    // A missing player counts as not having moved, so the routine goes on waiting instead of
    // failing.
    co_await engine::WaitUntil([] {
        PlayerMovementController* m = Movement();
        return m && m->FirstMoveInLevelSession;
    });
    if (UIEvents* ui = Ui()) Raise(ui->OnFeverBarStartBar, time, isFeverTimeNeedsToStart);
    // The delayed call can outlive this component, so it holds a Ref and does nothing once the
    // controller is gone.
    engine::Ref<FeverController> self = this;
    feverRun = engine::DelayedCall::Run(time, [self] {
        FeverController* fever = self.Get();
        if (fever == nullptr) return;
        fever->SwitchFever(false);
        if (UIEvents* ui = Ui()) Raise(ui->OnFeverBarCancelBar);
    });
}

void FeverController::CancelFever(bool) {
    // A start still waiting for the player's first move would otherwise start the bar and schedule a
    // second switch-off in the next run.
    engine::StopRoutine(startRoutine);
    startRoutine = {};
    if (feverActive) {
        // The pending switch-off is killed first; left alive, it would end a fever started later
        // before its time was up.
        feverRun.Kill();
        SwitchFever(false);
    }
    // Raised even when no fever was active, so a bar that is showing for another reason is reset
    // too.
    if (UIEvents* ui = Ui()) Raise(ui->OnFeverBarCancelBar);
}

// The position in this list is the index into feverHairInfo, so both must keep the same order:
// WavyHair gives 2 and reads the third entry. An unknown style gives -1, which FanHair rejects.
int FeverController::HairStyleIndex() {
    static constexpr std::array<std::string_view, 6> styles{"StraightHair", "BraidHair",    "WavyHair",
                                                            "CurlyHair",    "PonyTailHair", "RabbitHair"};
    const std::string style = ShopPrefManager::GetActiveItem(ShopType::HairStyle);
    for (size_t i = 0; i < styles.size(); ++i)
        if (styles[i] == style) return static_cast<int>(i);
    return -1;
}

// Both directions tolerate a missing player, movement controller, camera or hook. A step added to
// the on branch needs its counterpart below the early return.
void FeverController::SwitchFever(bool isFever) {
    PlayerController* player = PlayerController::instance;
    PlayerMovementController* movement = Movement();
    HairBaseController* hair = player ? player->GetHairBaseController() : nullptr;
    if (isFever) {
        if (RemoteValues::PexaSalesActive())
            PublisherEvents::Send("PEXA_FeverUnlocked", PrefManager::GetLevel());
        CameraMovement* camera = CameraMovement::instance();
        engine::Camera* cam = camera ? camera->mainCam.Get() : nullptr;
        // One holder under the main camera carries the speed lines, so destroying it later removes
        // them together. Without a camera it is created with no parent.
        engine::SceneObject* holder =
            engine::SceneObject::Create("FeverSpeedLines", cam ? cam->GetTransform() : nullptr);
        holder->GetTransform()->SetLocalPosition(engine::Vector3::Zero());
        holder->GetTransform()->SetLocalEulerAngles(engine::Vector3::Zero());
        particleParent = holder;
        for (engine::SceneObject* lines : speedLineParticles)
            if (lines) engine::Object::Instantiate(lines, holder->GetTransform());
        // Calling an empty std::function throws, hence the test before each hook.
        if (SetObstaclesFever) SetObstaclesFever(true);
        if (SetScissorsCanCut) SetScissorsCanCut(false);
        if (movement) movement->FeverMode(true);
        // Set before SetFeverWalkHair and FanHair, so IsFeverActive() already answers true while
        // they run.
        feverActive = true;
        if (movement) movement->SetFeverWalkHair();
        engine::Tween::PauseById("Obstacle");
        FanHair();
        return;
    }

    if (engine::SceneObject* holder = particleParent.Get()) engine::Object::Destroy(holder);
    particleParent = nullptr;
    if (SetObstaclesFever) SetObstaclesFever(false);
    if (SetScissorsCanCut) SetScissorsCanCut(true);
    if (movement) movement->FeverMode(false);
    engine::Tween::PlayById("Obstacle");
    // The manager remembered by FanHair gets its settings back even if the player's hair has since
    // been replaced. The current hair's manager is used when the remembered one is gone.
    if (engine::SpringManager* spring = springBones.Get())
        spring->SetSharedParameters(initialSpring);
    else if (hair)
        if (engine::SpringManager* own = hair->SpringBones()) own->SetSharedParameters(initialSpring);
    feverActive = false;
    // hairRots was filled in the sorted order of hairBones, so equal indices belong together. It
    // is shorter when FanHair stopped at an unknown style, and then no strand is turned.
    for (size_t i = 0; i < hairRots.size() && i < hairBones.size(); ++i)
        if (engine::SceneObject* strand = hairBones[i].Get())
            strand->GetTransform()->SetLocalEulerAngles(hairRots[i]);
    // The stars are created without a parent, so destroying the speed line holder does not remove
    // them.
    for (const auto& star : starParticles)
        if (engine::SceneObject* s = star.Get()) engine::Object::Destroy(s);
    starParticles.clear();
    if (GameManager* game = GameManager::instance()) game->AppClosedLocation = game->PreviousLocation;
}

// Saves each strand's angles, then spreads the strands evenly around the style's middle angle and
// puts stars on the first, middle and last one. The saved lists are cleared first, so nothing from
// an earlier fever is restored by mistake.
void FeverController::FanHair() {
    hairBones.clear();
    hairRots.clear();
    PlayerController* player = PlayerController::instance;
    HairBaseController* hair = player ? player->GetHairBaseController() : nullptr;
    if (hair == nullptr) return;
    engine::Transform* root = hair->GetTransform();
    for (int i = 0; i < root->ChildCount(); ++i)
        if (root->GetChild(i)->GetSceneObject()->GetComponent<HairController>())
            hairBones.emplace_back(root->GetChild(i)->GetSceneObject());

    const int styleIndex = HairStyleIndex();
    // Comes before the style check, so an unknown style still gets the fever spring settings,
    // though no fan and no stars.
    springBones = hair->SpringBones();
    if (engine::SpringManager* spring = springBones.Get()) spring->SetSharedParameters(feverSpring);
    if (styleIndex < 0 || styleIndex >= static_cast<int>(feverHairInfo.size())) {
        ZorvikLogger::ErrorLog("Missing HairStyle");
        return;
    }
    const FeverInfo& info = feverHairInfo[static_cast<size_t>(styleIndex)];
    const int n = static_cast<int>(hairBones.size());
    // Ordering by world x makes the index run across the head, so neighbouring strands get
    // neighbouring angles. Unsorted, the fan would cross over itself.
    std::stable_sort(hairBones.begin(), hairBones.end(), [](const auto& a, const auto& b) {
        return a->GetTransform()->Position().x < b->GetTransform()->Position().x;
    });
    for (int i = 0; i < n; ++i) {
        engine::Transform* t = hairBones[static_cast<size_t>(i)]->GetTransform();
        engine::Vector3 angles = t->LocalEulerAngles();
        hairRots.push_back(angles);
        // Works out to midAngle + spacing * (i + 0.5 - n / 2), which is symmetric about midAngle.
        // With midAngle 180, spacing 3 and five strands the angles are 174, 177, 180, 183 and 186.
        angles.z = info.midAngle - info.spacing / 2 - info.spacing * static_cast<float>(n) / 2 +
                   info.spacing * static_cast<float>(i + 1);
        // Styles with changeX get a random tilt around highAngle, between -10 and 10 with the
        // default values; the others keep their own x.
        if (info.changeX)
            angles.x = engine::Random::Range(info.highAngle - info.highAngleTolerance,
                                             info.highAngle + info.highAngleTolerance);
        t->SetLocalEulerAngles(angles);
    }
    if (n == 0) return;

    std::vector<engine::Transform*> anchors;
    // Five strands give picks 0, 2 and 4. The return above guarantees n is at least 1, so n - 1 is
    // a valid index.
    for (int pick : {0, n / 2, n - 1}) {
        engine::Transform* strand = hairBones[static_cast<size_t>(pick)]->GetTransform();
        engine::Transform* top = HairTree::FindDeep(strand, "Bone098");
        // A strand without Bone098 gets no stars at all. One that has it offers up to five
        // anchors: that bone and the four named ones under its follower.
        if (top == nullptr) continue;
        anchors.push_back(top);
        auto* follower = strand->GetSceneObject()->GetComponentInChildren<BoneFollower>(true);
        engine::Transform* followerRoot = follower ? follower->GetTransform() : nullptr;
        for (std::string_view name : {"Bone101", "Bone103", "Bone106", "Bone108"})
            if (engine::Transform* bone = HairTree::FindDeep(followerRoot, name)) anchors.push_back(bone);
    }
    if (starParticle == nullptr) return;
    for (engine::Transform* anchor : anchors) {
        engine::SceneObject* star = engine::Object::Instantiate(starParticle);
        if (star == nullptr) continue;
        auto* follower = star->AddComponent<ParticleFollower>();
        follower->target = anchor;
        starParticles.emplace_back(star);
    }
}

void ParticleFollower::Awake() {
    particleRenderer = GetSceneObject()->GetComponentInChildren<engine::ParticleSystemRenderer>(true);
}

void ParticleFollower::FixedUpdate() {
    engine::Transform* bone = target.Get();
    const bool follow = bone != nullptr && bone->GetSceneObject()->ActiveInHierarchy();
    if (follow) GetTransform()->SetPosition(bone->Position());
    // Only the renderer is switched, not the object, so this step keeps running and can show the
    // star again when the bone returns.
    if (particleRenderer) particleRenderer->SetEnabled(follow);
}

} // namespace StudioZorvik
