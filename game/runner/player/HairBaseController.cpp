/*
 * Manages the player's hair as a set of strands: it grows, cuts and recolours them together,
 * reports the longest one to the camera and sets up their spring chains and colliders. For the
 * level end, CloseHair hides and records a bone per strand, StartHairTween builds a paused
 * sequence that stretches those bones again, and Update plays or pauses it with the pointer.
 * Completing the sequence hands the longest strand's count to the finish. hairControllers is
 * shared by nearly all of this, and its order can change.
 */
#include "game/runner/player/HairBaseController.h"

#include "game/core/CanvasManager.h"
#include "game/core/RemoteValues.h"
#include "game/core/UIEvents.h"
#include "game/core/records/ColorSpray.h"
#include "game/runner/level/FinishController.h"
#include "game/runner/level/LevelInitializer.h"
#include "game/runner/player/CameraMovement.h"
#include "game/runner/player/HairBoneController.h"
#include "game/runner/player/HairController.h"
#include "game/runner/player/HairTree.h"
#include "game/runner/player/PlayerController.h"
#include "game/runner/player/PlayerMovementController.h"

#include "engine/core/CloneMap.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/haptics/Haptics.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpringManager.h"
#include "engine/routine/DelayedCall.h"
#include "engine/tween/TransformTweens.h"

#include <algorithm>

namespace StudioZorvik {

namespace {

bool PointerHeld() {
    return engine::Input::GetMouseButton(0) || engine::Input::TouchCount() > 0;
}

} // namespace

// The newest hair takes over the static instance. Strands and renderers are collected with
// inactive ones included, so styles or strands hidden at this point are still known.
void HairBaseController::Awake() {
    instance = this;
    hairControllers = GetSceneObject()->GetComponentsInChildren<HairController>(true);
    hairRenderers.clear();
    engine::Transform* t = GetTransform();
    for (int i = 0; i < t->ChildCount(); ++i) {
        engine::SceneObject* child = t->GetChild(i)->GetSceneObject();
        // This child holds spring parts and not a strand, so it must not supply a renderer that
        // gets recoloured.
        if (child->Name() == SpringBounceParts) continue;
        if (auto* r = child->GetComponentInChildren<engine::Renderer>(true)) hairRenderers.emplace_back(r);
    }
    if (!hairRenderers.empty() && hairRenderers.front())
        defaultHairMat_ = hairRenderers.front()->SharedMaterial();
}

// Scale and yoyo rotation come from the player. Without one, the hair keeps the scale it was
// created with.
void HairBaseController::Start() {
    canvasManager = CanvasManager::instance();
    playerController = PlayerController::instance;
    if (playerController) {
        yoyoLocalRot = playerController->HairYoyoRotation();
        GetTransform()->SetLocalScale(playerController->HairScale());
    }
}

void HairBaseController::OnDestroy() {
    sequence.Kill();
    // A replacement hair may already have registered itself, and destroying the old one must not
    // clear that.
    if (instance == this) instance = nullptr;
}

// These members point into this hair's own tree, so they go through the clone map; a copy that
// kept the old pointers would act on the strands it was copied from.
void HairBaseController::RemapReferences(const engine::CloneMap& map) {
    map.Remap(springBonesController);
    map.Remap(hairControllers);
    map.Remap(hairRenderers);
}

int HairBaseController::ChildrenCount() const {
    return GetTransform()->ChildCount();
}

int HairBaseController::BoneChildCount() const {
    // The front strand stands for the whole hair. GetBiggestCollectedHairCount reorders the list,
    // so which strand that is can change.
    return hairControllers.empty() ? 0 : hairControllers.front()->BoneChildCount();
}

// Looked up on first use and again whenever the cached reference has died; null when the tree has
// no manager.
engine::SpringManager* HairBaseController::SpringBones() {
    if (!springBonesController)
        springBonesController = GetSceneObject()->GetComponentInChildren<engine::SpringManager>(true);
    return springBonesController.Get();
}

void HairBaseController::AddHairBone(bool notifyCamera) {
    for (HairController* strand : hairControllers)
        strand->AddHairBone();
    if (notifyCamera) SendMessageForCameraOffset(CameraLerpTime);
}

void HairBaseController::RemoveHairBone(int count) {
    for (int i = 0; i < count; ++i) {
        for (HairController* strand : hairControllers)
            strand->RemoveHairBone();
        // The camera is told after every removed bone, unlike AddHairBone, where the caller
        // decides. A count of zero or less changes nothing.
        SendMessageForCameraOffset(CameraLerpTime);
    }
}

void HairBaseController::MakeLongHair(int count) {
    if (instance == nullptr) return;
    engine::StartRoutine(this, GrowthRoutine(count));
}

// Adds one bone to each strand per GrowthInterval, so the hair visibly grows instead of jumping. A
// count of -1 takes the remote value, and other negative counts add nothing. The character goes to
// its hair idle once growth has ended.
engine::Routine HairBaseController::GrowthRoutine(int count) {
    const int n = count == -1 ? RemoteValues::LongHairCount() : count;
    for (int i = 0; i < n; ++i) {
        AddHairBone(true);
        co_await engine::WaitForSeconds(GrowthInterval);
    }
    if (PlayerController* player = PlayerController::instance)
        if (PlayerMovementController* movement = player->MovementController())
            movement->SetCharacterHairIdle();
}

void HairBaseController::CutHairManually() {
    engine::StartRoutine(this, ManualCutRoutine());
}

engine::Routine HairBaseController::ManualCutRoutine() {
    // A copy, because the routine spans several physics steps and GetBiggestCollectedHairCount may
    // reorder the member list in between.
    const std::vector<HairController*> strands = hairControllers;
    for (HairController* strand : strands) {
        if (engine::Transform* first = strand->firstBone.Get())
            engine::TransformTweens::ScaleX(first, HairController::FirstBoneMinScale,
                                            HairController::BoneTweenTime)
                .SetEase(engine::Ease::Linear);
        // Index 1 needs at least two followers; a shorter strand just has its first bone shrunk.
        if (strand->bonesFollowers.size() > 1) {
            if (engine::SceneObject* second = strand->bonesFollowers[1].Get()) {
                if (auto* cutter = second->GetComponent<HairBoneController>())
                    cutter->CutHair(HairTree::FirstHiddenDescendant(second->GetTransform()), nullptr,
                                    second->GetTransform()->Position(), 5);
            }
        }
        // Spreads the cuts out to one strand per physics step.
        co_await engine::WaitForFixedUpdate();
    }
}

void HairBaseController::IncreamentCollectedHairCount() {
    for (HairController* strand : hairControllers)
        strand->IncreamentCollectedCount();
}

// Sorts the member list itself, largest count first, so later calls see the strands in a new
// order. Do not call it while iterating hairControllers.
int HairBaseController::GetBiggestCollectedHairCount() {
    if (hairControllers.empty()) return 0;
    std::stable_sort(hairControllers.begin(), hairControllers.end(),
                     [](const HairController* a, const HairController* b) {
                         return a->CollectedHairCount < b->CollectedHairCount;
                     });
    std::reverse(hairControllers.begin(), hairControllers.end());
    return hairControllers.front()->CollectedHairCount;
}

// Despite its name, this is true as soon as one strand can take no more hair. It is false when
// there are no strands.
bool HairBaseController::ControlAllHairOpened() const {
    return std::any_of(hairControllers.begin(), hairControllers.end(),
                       [](const HairController* s) { return !s->CanAddHair(); });
}

HairControllerInfo HairBaseController::GetLongestHairStrand() {
    HairControllerInfo best;
    bool found = false;
    for (HairController* strand : hairControllers) {
        HairControllerInfo info = strand->GetLastBoneIndex();
        // The strict comparison keeps the first of equally long strands. With no strands a default
        // info is returned.
        if (!found || info.lastBoneIndex > best.lastBoneIndex) {
            best = info;
            found = true;
        }
    }
    return best;
}

HairController* HairBaseController::GetLongestHairController() {
    HairController* best = nullptr;
    int bestIndex = 0;
    for (HairController* strand : hairControllers) {
        const int index = strand->GetLastBoneIndex().lastBoneIndex;
        // The null test lets the first strand in whatever its index is, so the result is null only
        // when there are no strands.
        if (best == nullptr || index > bestIndex) {
            best = strand;
            bestIndex = index;
        }
    }
    return best;
}

float HairBaseController::GetCurrentHairBoneAverage() {
    // Avoids dividing by zero. Strands counting 4, 6 and 8 average 6.
    if (hairControllers.empty()) return 0;
    float total = 0;
    for (HairController* strand : hairControllers)
        total += static_cast<float>(strand->GetLastBoneIndex().longestHairCount());
    return total / static_cast<float>(hairControllers.size());
}

void HairBaseController::SendMessageForCameraOffset(float lerpTime) {
    if (CameraMovement* camera = CameraMovement::instance())
        camera->UpdateCameraOffset(GetLongestHairStrand().lastBoneIndex, lerpTime);
}

void HairBaseController::ChangeHairColor(const std::shared_ptr<engine::Material>& material) {
    // The one-element list replaces the renderer's whole material list, not just its first slot.
    for (const auto& r : hairRenderers)
        if (r) r->SetSharedMaterials({material});
}

// Spreads the rainbow over the strands by taking every step-th material. Twelve materials on five
// renderers give step 2 and start 1, so indices 1, 3, 5, 7 and 9 are used. With fewer materials
// than renderers the step is 0 and each one takes the first material.
void HairBaseController::ChangeHairColor(const RainBowSpray& rainbow) {
    const int n = static_cast<int>(hairRenderers.size());
    const int l = static_cast<int>(rainbow.rainBowMaterials.size());
    // Guards the division by n and the modulo by l below.
    if (n == 0 || l == 0) return;
    const int step = l / n;
    const int start = std::max(step - 1, 0);
    for (int k = 0; k < n; ++k)
        if (hairRenderers[k])
            hairRenderers[k]->SetSharedMaterials({rainbow.rainBowMaterials[(start + k * step) % l]});
}

// Gives one entry per strand in the current order of hairControllers. A strand without a last cut
// bone still gets an entry with its name left unset, so positions keep matching.
std::vector<ActivePartInfo> HairBaseController::GetActiveLastHairPartName() const {
    std::vector<ActivePartInfo> parts;
    for (HairController* strand : hairControllers) {
        ActivePartInfo info;
        if (engine::Transform* cursor = strand->LastCuttedBone())
            info.activeLastName = cursor->GetSceneObject()->Name();
        if (engine::Transform* first = strand->firstBone.Get()) info.firstBoneXScale = first->LocalScale().x;
        if (auto* skinned =
                strand->GetSceneObject()->GetComponentInChildren<engine::SkinnedMeshRenderer>(true))
            info.activeMats = skinned->SharedMaterials();
        parts.push_back(std::move(info));
    }
    return parts;
}

namespace {
// Drops colliders that have been destroyed, so the spring manager is handed live pointers.
std::vector<engine::SpringCollider*> Contacts(const std::vector<engine::Ref<engine::SpringCollider>>& list) {
    std::vector<engine::SpringCollider*> out;
    for (const auto& c : list)
        if (c) out.push_back(c.Get());
    return out;
}
} // namespace

void HairBaseController::PrepareSpringKit() {
    // A new run: the hair laid down the last finish's ladder takes its own pose again.
    UnlayHair();
    engine::Ref<HairBaseController> self = this;
    // The springs are set up 0.15 seconds later, and through a Ref because the hair may be
    // replaced in the meantime.
    engine::DelayedCall::Run(0.15f, [self] {
        HairBaseController* hair = self.Get();
        if (hair == nullptr) return;
        engine::SpringManager* spring = hair->SpringBones();
        if (spring == nullptr) return;
        // The hair templates leave the chains to the code: one per shown strand, built from the strands
        // the hair shows now (a style change or a strand switched on or off changes them).
        hair->UpdateSpringBounce();
        if (Felmora::LevelInitializer* level = Felmora::LevelInitializer::instance())
            spring->SetColliders(Contacts(level->hairContacts));
        spring->SetEnabled(true);
    });
}

// Appends the level end's contacts to the colliders already in use, so the hair keeps colliding
// with both. PrepareSpringKit puts the plain level list back for the next run.
void HairBaseController::PrepareLevelEndSpringKit() {
    engine::SpringManager* spring = SpringBones();
    if (spring == nullptr) return;
    std::vector<engine::SpringCollider*> colliders = spring->Colliders();
    if (Felmora::LevelInitializer* level = Felmora::LevelInitializer::instance())
        for (engine::SpringCollider* c : Contacts(level->levelEndHairContacts))
            colliders.push_back(c);
    spring->SetColliders(colliders);
    spring->SetEnabled(true);
}

namespace {
/// The most of the head's change of speed the hair feels, in world units a second squared: a brisk
/// start. The runner reaches full speed in a few steps and a ramp throws the head up in one; felt whole,
/// that blows short hair flat at the camera and sets long hair whipping.
constexpr float kHairMostFeltAcceleration = 8.0f;
} // namespace

void HairBaseController::UpdateSpringBounce() {
    engine::SpringManager* spring = SpringBones();
    if (spring == nullptr) return;
    // Rebuilding starts from nothing, so calling this again does not give a strand two chains.
    spring->ClearChains();
    engine::Transform* t = GetTransform();
    for (int i = 0; i < t->ChildCount(); ++i) {
        engine::Transform* child = t->GetChild(i);
        // Hidden strands get no chain, so this must run again after strands are switched on or
        // off.
        if (!child->GetSceneObject()->ActiveInHierarchy() ||
            child->GetSceneObject()->Name() == SpringBounceParts)
            continue;
        engine::Transform* root = HairTree::FindDeep(child, "Bones");
        if (root == nullptr) continue;
        engine::SpringChain chain;
        chain.root = root;
        chain.animationBlend = engine::AnimationCurve::Constant(0, 1, 0);
        chain.lengthStiffness = engine::AnimationCurve::Constant(0, 1, 1);
        // Falls from 1 to 0.5 over the curve's range, so the pose is held less firmly towards its
        // end.
        chain.poseStiffness = engine::AnimationCurve::Linear(0, 1, 1, 0.5f);
        chain.maxFeltAcceleration = kHairMostFeltAcceleration;
        chain.engineCollision = true;
        chain.effectorReaction = false;
        spring->AddChain(chain);
    }
}

void HairBaseController::YoyoAnimation() {
    // Loops back and forth without end on the physics clock.
    engine::TransformTweens::LocalRotate(GetTransform(), yoyoLocalRot, 1)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetUpdate(engine::TweenClock::PhysicsStep);
}

// Hides the shown Bone100 of each strand and records its x scale for StartHairTween, so it has to
// run first. A strand whose Bone100 is already hidden gets no entry and is not stretched later.
// Calling this twice in a row would empty the list, since the second pass finds the bones hidden.
void HairBaseController::CloseHair() {
    boneInfos.clear();
    for (HairController* strand : hairControllers) {
        for (const auto& bone : strand->bones) {
            if (!bone || bone->Name() != "Bone100") continue;
            if (bone->ActiveSelf()) {
                engine::Transform* t = bone->GetTransform();
                engine::Vector3 s = t->LocalScale();
                boneInfos.push_back({bone, s.x, strand});
                // Zero width makes the later stretch begin from nothing when the bone is shown
                // again.
                t->SetLocalScale({0, s.y, s.z});
                bone->SetActive(false);
            }
            break;
        }
    }
}

// Turns the first LaidOutBones bones of each strand outwards and down and lets the rest hang, as
// hair would over the edge of a step. UnlayHair restores the pose.
void HairBaseController::LayAlongLadder(engine::Vector3 away) {
    away.y = 0;
    // Without a horizontal part there is no direction to lay the hair in, so the pose and springs
    // stay as they are.
    if (away.Magnitude() < 1e-4f) return;
    // The laid hair holds its line: left to the springs, it hooked round the runner's hips.
    if (engine::SpringManager* spring = SpringBones()) spring->SetEnabled(false);
    const engine::Vector3 down = engine::Vector3::Down();
    // Adding two unit vectors at right angles gives a 45 degree slope: away (0, 0, 1) becomes
    // about (0, -0.71, 0.71).
    const engine::Vector3 out = (away.Normalized() + down).Normalized();
    // The chains run along each bone's local X.
    const engine::Quaternion outwards = engine::Quaternion::FromToRotation(engine::Vector3::Right(), out);
    const engine::Quaternion straightDown =
        engine::Quaternion::FromToRotation(engine::Vector3::Right(), down);
    const bool keep = laidPose_.empty(); // the pose before the first lay is the one to go back to
    for (HairController* strand : hairControllers) {
        for (std::size_t i = 0; i < strand->bones.size(); ++i) {
            engine::SceneObject* bone = strand->bones[i].Get();
            if (bone == nullptr) continue;
            engine::Transform* t = bone->GetTransform();
            if (keep) laidPose_.push_back({t, t->LocalRotation()});
            // Sets world rotation, so a bone's direction does not add up with its parents' turns.
            // This relies on parents coming before their children in the list, as turning a parent
            // afterwards would carry the child along.
            t->SetRotation(static_cast<int>(i) < LaidOutBones ? outwards : straightDown);
        }
    }
}

void HairBaseController::UnlayHair() {
    for (const auto& [bone, rotation] : laidPose_)
        if (engine::Transform* t = bone.Get()) t->SetLocalRotation(rotation);
    // The empty list also tells the next LayAlongLadder to save a fresh pose.
    laidPose_.clear();
}

// Builds the stretch but leaves it paused; Update decides when it plays. The bones to stretch come
// from boneInfos, filled by CloseHair, and an earlier sequence is killed so that two never scale
// the same bones.
void HairBaseController::StartHairTween() {
    sequence.Kill();
    sequence = engine::Tween::NewSequence();
    sequence.Pause().SetUpdate(engine::TweenClock::Frame, true);
    engine::Ref<HairBaseController> self = this;
    sequence.OnUpdate([self] {
        HairBaseController* hair = self.Get();
        if (hair == nullptr) return;
        // Counts sequence updates and not seconds, so a haptic pulse comes on every third one
        // while the hair is stretching.
        if (hair->vibrationCount % 3 == 0) engine::Haptics::MediumImpact();
        ++hair->vibrationCount;
    });
    sequence.OnComplete([self] {
        HairBaseController* hair = self.Get();
        if (hair == nullptr) return;
        if (UIEvents* ui = UIEvents::bus; ui && ui->OnTapAndHoldTutorial.Count() > 0)
            ui->OnTapAndHoldTutorial.Invoke(false);
        // Stops Update from reacting to the pointer before the finish takes over.
        hair->canOpenHair = false;
        if (FinishController* finish = FinishController::instance())
            finish->PrepareAnimate(hair->GetLongestHairStrand().longestHairCount());
    });

    // Extra stretch is earned from collected hair, up to a cap, and only when at least one strand
    // is fully grown; otherwise m is 0 and the base factor applies. This call sorts
    // hairControllers, but each BoneInfo carries its own strand, so the pairs stay right.
    int m = std::min(GetBiggestCollectedHairCount(), MaxStretchOverflow);
    if (!ControlAllHairOpened()) m = 0;
    // The max keeps a negative remote multiplier from shrinking the hair below the base factor.
    // With a multiplier of 0.1 and m of 5, the factor is the base plus 0.5.
    const float factor =
        std::max(BaseStretchFactor,
                 RemoteValues::CollectedHairMultiplier() * static_cast<float>(m) + BaseStretchFactor);
    // The bones stretch side by side, and all of them take longer the more strands take part.
    const float duration = static_cast<float>(boneInfos.size()) * StretchSecondsPerBone;
    for (const BoneInfo& info : boneInfos) {
        engine::SceneObject* bone = info.bone100.Get();
        if (bone == nullptr) continue;
        bone->SetActive(true);
        engine::Transform* t = bone->GetTransform();
        const engine::Vector3 s = t->LocalScale();
        t->SetLocalScale({s.x, s.y, 3});
        HairController* strand = info.hairController;
        engine::Ref<engine::Transform> boneRef = t;
        engine::Tween grow = engine::TransformTweens::ScaleX(t, factor * info.xScale, duration)
                                 .SetEase(engine::Ease::Linear)
                                 .OnStart([boneRef, strand] {
                                     engine::Transform* b = boneRef.Get();
                                     engine::Transform* hidden = HairTree::FirstHiddenDescendant(b);
                                     if (b == nullptr || hidden == nullptr || hidden->Parent() == nullptr)
                                         return;
                                     // The parent of the first hidden bone is the last one
                                     // showing, so its follower marks the strand's visible end.
                                     // That collider is widened along x to go with the stretch.
                                     engine::SceneObject* follower =
                                         strand->GetFollowerBone(hidden->Parent()->GetSceneObject());
                                     if (follower == nullptr) return;
                                     if (auto* box = follower->GetComponent<engine::BoxCollider>()) {
                                         engine::Vector3 size = box->Size();
                                         box->SetSize({StretchColliderSizeX, size.y, size.z});
                                     }
                                 });
        sequence.Join(grow);
    }
    // Together with the 0.3 seconds in ActivateTapAndOpenHair, the pointer starts to count about
    // 1.1 seconds after this call.
    engine::DelayedCall::Run(0.8f, [self] {
        if (HairBaseController* hair = self.Get()) hair->ActivateTapAndOpenHair();
    });
}

void HairBaseController::ActivateTapAndOpenHair() {
    engine::Ref<HairBaseController> self = this;
    engine::DelayedCall::Run(0.3f, [self] {
        HairBaseController* hair = self.Get();
        if (hair == nullptr) return;
        hair->canOpenHair = true;
        // Without level end control the waiting time counts as already used up, so the next Update
        // starts the stretch with no touch needed.
        if (!RemoteValues::LevelEndControl()) hair->passedTime = hair->waitingTime;
    });
}

// Safe to call each frame with the same value: it acts only when the sequence's state differs from
// the one asked for, and it does not restart a completed one.
void HairBaseController::ControlSequence(bool play) {
    if (!sequence.IsActive()) return;
    if (play && !sequence.IsPlaying() && !sequence.IsComplete())
        sequence.Play();
    else if (!play && sequence.IsPlaying())
        sequence.Pause();
}

// While the hair may be opened, holding plays the stretch and letting go pauses it. Each held
// frame resets the timer, so waitingTime measures idle time alone.
void HairBaseController::Update() {
    const bool held = PointerHeld();
    if (canOpenHair) {
        passedTime += engine::Time::DeltaTime();
        // Once the player has been idle long enough, the stretch plays by itself. Clearing
        // canOpenHair means that later releases no longer pause it.
        if (passedTime >= waitingTime) {
            canOpenHair = false;
            ControlSequence(true);
            if (UIEvents* ui = UIEvents::bus; ui && ui->OnTapAndHoldTutorial.Count() > 0)
                ui->OnTapAndHoldTutorial.Invoke(false);
        } else if (held) {
            ControlSequence(true);
            passedTime = 0;
        } else if (pointerWasHeld_) {
            ControlSequence(false);
        }
    }
    // Recorded on frames where opening is not allowed as well, so a press that began earlier is
    // recognised when it ends.
    pointerWasHeld_ = held;
}

} // namespace StudioZorvik
