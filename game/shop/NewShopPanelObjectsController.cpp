/*
 * Drives the 3D character preview of the new shop: it dresses the showroom character, colours its
 * hair, hangs accessories on its bones, turns it to suit the kind of item shown and plays the
 * matching motions. Initialize has to run first, because OnEnable and CreatePrefab return early
 * without it. OnEnable builds the first preview from the choices saved in ShopPrefManager, and
 * CreatePrefab then applies one change at a time. Several steps read the saved choice rather than
 * the id passed in, so a choice must be saved before CreatePrefab is called. Timed steps run as
 * delayed calls whose handles are kept so that OnDestroy can cancel them.
 */
#include "game/shop/NewShopPanelObjectsController.h"
#include "game/shop/ShopCommon.h"
#include "game/shop/ShopHandlers.h"

#include "game/character/HairInfo.h"
#include "game/character/ModelInfo.h"
#include "game/character/ShowroomCharacter.h"
#include "game/core/CharacterDataManager.h"
#include "game/core/GameManager.h"
#include "game/core/MaterialManager.h"
#include "game/core/ParticleManager.h"
#include "game/core/PrefabManager.h"
#include "game/core/ShopPrefManager.h"
#include "game/framework/GameObjectExt.h"
#include "game/framework/ZorvikLogger.h"
#include "game/shop/ShopPanelController.h"
#include "game/ui/UIManager.h"

#include "engine/core/CloneMap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"

#include <cmath>

namespace StudioZorvik {

namespace {

// The kinds that Initialize enters in the last-item table. SetLastItem ignores a kind that has no
// entry there, so a new kind has to be added here too.
constexpr ShopType kKinds[] = {ShopType::Hair,      ShopType::Player,        ShopType::Accessory,
                               ShopType::HairStyle, ShopType::HeadAccessory, ShopType::HandAccessory};

// A placement counts as unset only when position, rotation and scale are all zero. A scale of (1,
// 1, 1) with zero position and rotation is therefore a set placement, as is any single component
// of 0.00001 or more.
bool IsNull(const NewShopAccessoryPosition& p) {
    auto zero = [](const engine::Vector3& v) {
        return std::fabs(v.x) < 1e-5f && std::fabs(v.y) < 1e-5f && std::fabs(v.z) < 1e-5f;
    };
    return zero(p.objectLocalPos) && zero(p.objectLocalRot) && zero(p.objectLocalScale);
}

const char* TrueFalse(bool b) {
    return b ? "True" : "False";
}

// The shortest distance between two angles in degrees, across the 360 wrap. For 359.995 and 0 the
// difference is 359.995, which is over 180, so the result is 0.005 and TurnFor takes the two as
// equal.
float AngleGap(float a, float b) {
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return d > 180.0f ? 360.0f - d : d;
}

} // namespace

// Points the two scene references at the matching objects of the clone, so that a copied stage
// does not drive the character and particles of its source.
void NewShopPanelObjectsController::RemapReferences(const engine::CloneMap& map) {
    map.Remap(_character);
    map.Remap(_characterChangeParticlesParent);
}

void NewShopPanelObjectsController::OnDestroy() {
    _crossFadeAnimationRun.Kill();
    _crossFadeRoutine.Kill();
    for (auto& h : pending_)
        h.Kill();
}

// The callback runs only while this controller still exists, which is why callers may capture a
// plain this. Handles that have already run are dropped on each call, otherwise the list would
// grow with every item tried on.
void NewShopPanelObjectsController::Later(float seconds, std::function<void()> call) {
    std::erase_if(pending_, [](const engine::DelayedCallHandle& h) { return h.HasRun(); });
    engine::Ref<NewShopPanelObjectsController> self(this);
    pending_.push_back(engine::DelayedCall::Run(seconds, [self, call = std::move(call)] {
        if (self) call();
    }));
}

void NewShopPanelObjectsController::Initialize(UIManager* uiManager, ShopPanelController* controller,
                                               NewShopPanel* panel) {
    _uiManager = uiManager;
    _shopPanelController = controller;
    _shopPanel = panel;
    // A character assigned in the scene wins; the shop controller's one is only the fallback.
    if (_character == nullptr && controller != nullptr) _character = controller->ShopShowroomCharacter();
    // The flag keeps a second Initialize from adding the handlers twice, which would start each
    // requested animation twice. The handlers hold a reference they test first, so an event that
    // arrives after this object is gone does nothing.
    if (_uiManager && !subscribed_) {
        subscribed_ = true;
        engine::Ref<NewShopPanelObjectsController> self(this);
        _uiManager->OnControlShopPlayerPlayAnimation +=
            ShopHandler<bool>("NewShopPlayerPlayAnimation", [self](bool play) {
                if (self) self->ShopPlayerPlayAnimation(play);
            });
        _uiManager->OnControlNewShopPlayerPlayAnimation +=
            ShopHandler<ShopType>("NewShopPlayerPlayKindAnimation", [self](ShopType type) {
                if (self) self->ShopPlayerPlayAnimation(type);
            });
    }
    QuietChangeParticles();
    // Filled from the saved choices, so a first CreatePrefab for an item that is already worn only
    // turns the character and does not replay the equip motion.
    _lastItemShopTypeDictionary.clear();
    for (ShopType kind : kKinds)
        _lastItemShopTypeDictionary[kind] = ShopPrefManager::GetActiveItem(kind);
    // Must be set before the OnEnable call below, which returns early while it is false.
    initialized_ = true;
    // The stage may already be on screen (the shop shown before its panel was ready).
    if (GetSceneObject()->ActiveInHierarchy()) OnEnable();
}

engine::Animator* NewShopPanelObjectsController::ActiveAnimator() const {
    return _activeModelAnimator;
}

void NewShopPanelObjectsController::QuietChangeParticles() {
    // The skin-change puff waits for a skin change: nothing plays when the stage comes up.
    if (_characterChangeParticlesParent == nullptr) return;
    for (engine::ParticleSystem* ps :
         _characterChangeParticlesParent->GetSceneObject()->GetComponentsInChildren<engine::ParticleSystem>(
             true)) {
        // Turning off playOnAwake stops the systems from starting when their objects are
        // activated; the Stop with clear removes whatever they have already emitted.
        ps->Main().playOnAwake = false;
        ps->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    }
}

void NewShopPanelObjectsController::OnEnable() {
    // Comes before the readiness check because the stage can be enabled before Initialize has run,
    // and the puff must be silent then too.
    if (!changeParticlesQuiet_) {
        changeParticlesQuiet_ = true;
        QuietChangeParticles();
    }
    if (!initialized_ || _character == nullptr || _character->CharacterChanger == nullptr) return;
    _character->CharacterChanger->GetSceneObject()->SetActive(true);
    _character->PlayAnimation(GetCurrentAnimationNormalTime());
    // The whole preview is built only while no animator is remembered. Later enables keep the
    // model as it is and just restart its animation.
    if (_activeModelAnimator == nullptr) {
        BuildBasePreview();
        RememberModel();
    }
    PlayHandItemIdleWhenReady();
}

// Looks up the placement of the saved hand item and plays its idle once the animator's object is
// active. The conditions are tested again inside the delayed calls because the model or the item
// may have changed in between.
void NewShopPanelObjectsController::PlayHandItemIdleWhenReady() {
    if (!ShopPrefManager::HasHandAccessory() || _activeModelAnimator == nullptr) return;
    if (SkinSystem::ModelInfo* model = _character->Model())
        _handAccessoryData = model->GetCharacterData(ShopPrefManager::GetActiveItem(ShopType::HandAccessory));
    // The animator's object may come on a frame later; then two ends of frame, then the hand idle.
    Later(0, [this] {
        if (_activeModelAnimator == nullptr || !_activeModelAnimator->GetSceneObject()->ActiveInHierarchy())
            return;
        Later(0, [this] {
            if (_handAccessoryData == nullptr || _activeModelAnimator == nullptr) return;
            const auto group = _handAccessoryData->handAccessoryAnimGroup;
            // Only Group2 and Group3 have an idle of their own; the other groups share the plain
            // hand idle.
            const char* state = group == HandAccessoryAnimGroup::Group2   ? "NewShopHandItemIdleGroup2"
                                : group == HandAccessoryAnimGroup::Group3 ? "NewShopHandItemIdleGroup3"
                                                                          : "NewShopHandItemIdle";
            _activeModelAnimator->Play(state, 0, 0);
        });
    });
}

// Caches the animator and body type of the current model. IdleState, TargetX and the animation
// calls work from these copies, so this has to run after a change to another body type.
void NewShopPanelObjectsController::RememberModel() {
    SkinSystem::ModelInfo* model = _character ? _character->Model() : nullptr;
    _activeModelAnimator = model && model->Animator ? model->Animator.Get() : nullptr;
    if (_character && _character->CharacterChanger)
        _activeModelType = _character->CharacterChanger->ActiveModelType;
}

// Needs a character with a changer, which OnEnable and CreatePrefab check. It leaves
// _activeModelType alone on purpose: SkinSwitch compares that old value with the changer's new one
// to learn whether the body type changed.
void NewShopPanelObjectsController::Dress(const std::string& skin) {
    SkinSystem::CharacterChanger* changer = _character->CharacterChanger;
    changer->SetDress(skin);
    changer->GetTransform()->SetParent(GetTransform(), false);
    if (SkinSystem::ModelInfo* model = changer->ActiveModel())
        model->GetTransform()->SetLocalPosition({0, 0, 0});
    const bool female = changer->ActiveModelType == SkinSystem::ModelType::Female;
    changer->GetTransform()->SetLocalPosition(female ? _femaleCharacterPosition : _maleCharacterPosition);
    const float scale = female ? _femaleCharacterScale : _maleCharacterScale;
    changer->GetTransform()->SetLocalScale({scale, scale, scale});
    _character->IgnoreMaterialSet = ShopPrefManager::HasHair();
    // Applied after the dress so that the objects of the new model get the showroom layer as well.
    GameObjectExt::SetLayerRecursively(_character->GetSceneObject(), ShowroomCharacter::Layer);
}

// Puts on everything saved, without equip motions. The skin comes first because hair and
// accessories go on the model it brings in.
void NewShopPanelObjectsController::BuildBasePreview() {
    Dress(ShopPrefManager::GetActiveItem(ShopType::Player));
    // The new model's type decides its place before the first turn.
    _activeModelType = _character->CharacterChanger->ActiveModelType;
    TurnFor(ShopType::Player);
    SetHairStyle();
    SetHairColor(ShopPrefManager::GetActiveItem(ShopType::Hair));
    // The hand item goes before the head item. Each placed item sets the visibility of
    // player21HatObject from its own parent bone, so the head item needs the last word.
    PlaceAccessory(ShopType::HandAccessory, ShopPrefManager::GetActiveItem(ShopType::HandAccessory));
    PlaceAccessory(ShopType::HeadAccessory, ShopPrefManager::GetActiveItem(ShopType::HeadAccessory));
}

float NewShopPanelObjectsController::TargetYaw(ShopType type) const {
    return type == ShopType::Hair || type == ShopType::HairStyle ? 0.0f : 180.0f;
}

// The sideways offset belongs to the body type and is mirrored at yaw 0. With a configured x of
// 0.3, the hair kinds move the character to -0.3 and the other kinds to 0.3.
float NewShopPanelObjectsController::TargetX(ShopType type) const {
    const float x = _activeModelType == SkinSystem::ModelType::Female ? _femaleCharacterPosition.x
                                                                      : _maleCharacterPosition.x;
    return TargetYaw(type) == 0.0f ? -x : x;
}

// Glides the character to the yaw and x of the kind over half a second, and does nothing when both
// are already reached, so repeated calls for one tab start no new tweens.
void NewShopPanelObjectsController::TurnFor(ShopType type) {
    if (_character == nullptr) return;
    engine::Transform* t = _character->GetTransform();
    const float yaw = TargetYaw(type);
    const float x = TargetX(type);
    const engine::Vector3 euler = t->LocalEulerAngles();
    const bool turned =
        AngleGap(euler.x, 0) < 0.01f && AngleGap(euler.y, yaw) < 0.01f && AngleGap(euler.z, 0) < 0.01f;
    if (turned && std::fabs(t->LocalPosition().x - x) < 1e-4f) return;
    // A turn still under way is dropped first, or two tweens would pull the same transform towards
    // different targets.
    engine::Tween::KillTarget(t);
    engine::TransformTweens::LocalMoveX(t, x, 0.5f).SetEase(engine::Ease::InOutSine).SetTarget(t);
    engine::TransformTweens::LocalRotate(t, {0, yaw, 0}, 0.5f).SetEase(engine::Ease::InOutSine).SetTarget(t);
}

void NewShopPanelObjectsController::SetHairStyle() {
    const std::string style = ShopPrefManager::GetActiveItem(ShopType::HairStyle);
    if (!_character->SetHairType(style))
        ZorvikLogger::ErrorLog("new shop preview: no showroom hair style \"" + style + "\"",
                               LogEnvironment::Development);
}

// When no hair is worn, the id is not used and the character gets SetMaterial() instead. Otherwise
// the hair is coloured first, and the head is then painted from the spray that colouring returned.
void NewShopPanelObjectsController::SetHairColor(const std::string& itemId) {
    if (!ShopPrefManager::HasHair()) {
        _character->SetMaterial();
        return;
    }
    GameManager* game = GameManager::instance();
    const Felmora::MaterialManager* materials = game ? game->MaterialManager() : nullptr;
    if (materials == nullptr) return;
    std::shared_ptr<SprayBase> spray = ShopCommon::ColourShowroomHair(*_character, *materials, itemId);
    if (spray == nullptr) return;
    // Reached only with a valid spray, so a failed colouring leaves the previous one in place. The
    // member shares ownership, which keeps the spray alive after this call.
    _lastSprayBase = spray;
    _character->lastSprayBase = _lastSprayBase;
    ShopCommon::PaintHeadFromSpray(_character->Model(), _lastSprayBase.get());
}

// Replaces the object in the slot of one kind. Whether something is worn is read from the saved
// choices and not from the id, so a call made before the choice is saved acts on the old state.
void NewShopPanelObjectsController::PlaceAccessory(ShopType kind, const std::string& itemId) {
    const bool hand = kind == ShopType::HandAccessory;
    engine::Ref<engine::SceneObject>& slot = hand ? _activeHandAccessory : _activeHeadAccessory;
    // The old object goes before any early return, so taking an item off or failing to place the
    // new one does not leave the former one on the model.
    if (slot) engine::Object::Destroy(slot.Get());
    SkinSystem::ModelInfo* model = _character ? _character->Model() : nullptr;
    if (model == nullptr) return;
    const bool worn = hand ? ShopPrefManager::HasHandAccessory() : ShopPrefManager::HasHeadAccessory();
    if (!worn) {
        model->SetDanceParameter(0);
        if (hand) _handAccessoryData = nullptr;
        return;
    }
    const CharacterData* placement = model->GetCharacterData(itemId);
    if (hand) _handAccessoryData = placement;
    if (placement == nullptr) {
        // A hand accessory the preview model cannot hold is an error in the model's data.
        if (hand)
            ZorvikLogger::ErrorLog("new shop preview: the model has no placement for \"" + itemId + "\"",
                                   LogEnvironment::Development);
        model->SetDanceParameter(0);
        return;
    }
    GameManager* game = GameManager::instance();
    const Felmora::PrefabManager* prefabs = game ? game->PrefabManager() : nullptr;
    engine::SceneObject* prefab = prefabs ? prefabs->GetInGameAccessory(itemId) : nullptr;
    engine::Transform* bone = model->GetParent(placement->accessoryParentType);
    if (prefab && bone) {
        engine::SceneObject* made = engine::Object::Instantiate(prefab, bone);
        GameObjectExt::SetLayerRecursively(made, ShowroomCharacter::Layer);
        // A hand item uses its separate new-shop placement if one is set. Head items, and hand
        // items whose new-shop values are all zero, use the general placement.
        const bool own = hand && !IsNull(placement->newShopAccessoryPosition);
        const auto& p = placement->newShopAccessoryPosition;
        made->GetTransform()->SetLocalPosition(own ? p.objectLocalPos : placement->objectLocalPos);
        made->GetTransform()->SetLocalEulerAngles(own ? p.objectLocalRot : placement->objectLocalRot);
        made->GetTransform()->SetLocalScale(own ? p.objectLocalScale : placement->objectLocalScale);
        // Activated last, once it is on its bone, on the right layer and in position.
        made->SetActive(true);
        slot = made;
    }
    if (model->player21HatObject)
        model->player21HatObject->SetActive(placement->accessoryParentType != AccessoryParentType::Head);
}

void NewShopPanelObjectsController::AccessoryBurst(ShopType kind) {
    engine::SceneObject* at =
        (kind == ShopType::HandAccessory ? _activeHandAccessory : _activeHeadAccessory).Get();
    GameManager* game = GameManager::instance();
    const Felmora::ParticleManager* particles = game ? game->ParticleManager() : nullptr;
    // With no accessory of the kind ever attached there is no place for the burst.
    if (at == nullptr || particles == nullptr || _character == nullptr) return;
    engine::Vector3 p = at->GetTransform()->Position();
    p.z -= 1;
    particles->GetParticle(Felmora::ParticleType::HairCollectParticle, nullptr, {}, ShowroomCharacter::Layer,
                           true, 10, p, {1.25f, 1.25f, 1.25f}, _character->GetTransform()->EulerAngles(),
                           2.0f);
}

// A missing placement is treated like the Undefined group and gives the plain equip state, so the
// caller needs no null check.
std::string NewShopPanelObjectsController::HandEquipmentState(const CharacterData* placement) {
    switch (placement ? placement->handAccessoryAnimGroup : HandAccessoryAnimGroup::Undefined) {
    case HandAccessoryAnimGroup::Group1:
        return "NewShopHandEquipmentGroup1";
    case HandAccessoryAnimGroup::Group2:
        return "NewShopHandEquipmentGroup2";
    case HandAccessoryAnimGroup::Group3:
        return "NewShopHandEquipmentGroup3";
    default:
        return "NewShopHandEquipment";
    }
}

// Shows a chosen item on the character. The turn comes before the same-item check because
// switching tabs must turn the character even when the item stays the same.
void NewShopPanelObjectsController::CreatePrefab(ShopType type, const std::string& itemId) {
    if (!initialized_ || _character == nullptr || _character->CharacterChanger == nullptr) return;
    TurnFor(type);
    auto last = _lastItemShopTypeDictionary.find(type);
    if (last != _lastItemShopTypeDictionary.end() && (last->second == itemId || last->second.empty())) return;
    // Recorded at once, not when the motion ends, so a repeated call for this item during the
    // motion does not start it again.
    _lastItemShopTypeDictionary[type] = itemId;
    switch (type) {
    case ShopType::Hair:
        SetHairColor(itemId);
        break;
    case ShopType::Player:
        ChangeSkin(itemId);
        break;
    case ShopType::HairStyle:
        // The style is read from the saved choice, not from the id. The colour is applied again
        // afterwards because the hair now showing is a different one.
        SetHairStyle();
        SetHairColor(ShopPrefManager::GetActiveItem(ShopType::Hair));
        break;
    case ShopType::HeadAccessory:
        if (itemId != ShopPrefManager::NULL_HEAD_ACCESSORY) {
            CrossFade("NewShopHeadEquipment", [this] { PlayIdle(true); });
            // The delay counts from this call, while the fade itself starts two zero-delay calls
            // later. The item thus appears while the equip motion is fading in.
            Later(_crossFadeTime, [this, itemId] {
                PlaceAccessory(ShopType::HeadAccessory, itemId);
                AccessoryBurst(ShopType::HeadAccessory);
            });
        } else {
            PlayIdle(true);
            PlaceAccessory(ShopType::HeadAccessory, itemId);
            AccessoryBurst(ShopType::HeadAccessory);
        }
        break;
    case ShopType::HandAccessory:
        if (itemId != ShopPrefManager::NULL_HAND_ACCESSORY) {
            // The placement is needed now to pick the equip state, since PlaceAccessory, which
            // also stores it, runs only after the delay.
            if (SkinSystem::ModelInfo* model = _character->Model())
                _handAccessoryData = model->GetCharacterData(itemId);
            CrossFade(HandEquipmentState(_handAccessoryData), [this] { PlayIdle(true); });
            Later(_crossFadeTime, [this, itemId] {
                PlaceAccessory(ShopType::HandAccessory, itemId);
                AccessoryBurst(ShopType::HandAccessory);
            });
        } else {
            // Taking the item off first clears _handAccessoryData, so PlayIdle no longer sees the
            // old placement.
            PlaceAccessory(ShopType::HandAccessory, itemId);
            PlayIdle(true);
            AccessoryBurst(ShopType::HandAccessory);
        }
        break;
    default:
        break;
    }
}

// Schedules the change inside one motion: the puff at length * kChangePoint *
// characterChangeParticleTime, then the swap at length * kChangePoint. With a length of 2 and
// factors of 0.5 and 0.8, that would be 0.8 and 1 second. The length is read now and handed on
// because the swap can bring in a model with another animator.
void NewShopPanelObjectsController::ChangeSkin(const std::string& itemId) {
    const float length = GetAnimationLength("NewShopCharacterChange");
    // No follow-up is passed, because SkinSwitch schedules the return to idle itself.
    CrossFade("NewShopCharacterChange", nullptr);
    Later(length * kChangePoint * characterChangeParticleTime, [this] { PlayChangeParticles(); });
    Later(length * kChangePoint, [this, itemId, length] { SkinSwitch(itemId, length); });
}

void NewShopPanelObjectsController::PlayChangeParticles() {
    if (_characterChangeParticlesParent == nullptr) return;
    auto systems =
        _characterChangeParticlesParent->GetSceneObject()->GetComponentsInChildren<engine::ParticleSystem>(
            true);
    // A fixed seed makes the puff look the same each time. A system is stopped and cleared before
    // its seed changes; once the seed matches, later calls skip this. Playing waits for a second
    // loop, when every system has its seed.
    for (engine::ParticleSystem* ps : systems) {
        if (ps->RandomSeed() != static_cast<uint32_t>(characterRandomSeed)) {
            ps->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
            ps->SetUseAutoRandomSeed(false);
            ps->SetRandomSeed(static_cast<uint32_t>(characterRandomSeed));
        }
    }
    for (engine::ParticleSystem* ps : systems)
        ps->Play();
}

// Runs in the middle of the change motion. It dresses the new skin, adds a burst at head height if
// the model has a head point, restores the saved hair, and then arranges the return to idle.
void NewShopPanelObjectsController::SkinSwitch(const std::string& itemId, float length) {
    Dress(itemId);
    GameManager* game = GameManager::instance();
    const Felmora::ParticleManager* particles = game ? game->ParticleManager() : nullptr;
    SkinSystem::ModelInfo* model = _character->Model();
    if (particles && model && model->headFollowPoint) {
        const engine::Vector3 at = _character->GetTransform()->Position();
        particles->GetParticle(Felmora::ParticleType::HairCollectParticle, nullptr, {},
                               ShowroomCharacter::Layer, true, 10,
                               {at.x, model->headFollowPoint->Position().y, at.z}, {1.25f, 1.25f, 1.25f},
                               _character->GetTransform()->EulerAngles(), 2.0f);
    }
    SetHairStyle();
    SetHairColor(ShopPrefManager::GetActiveItem(ShopType::Hair));
    _crossFadeAnimationRun.Kill();
    engine::Ref<NewShopPanelObjectsController> self(this);
    auto idle = [self] {
        if (self) self->PlayIdle(true);
    };
    const SkinSystem::ModelType type = _character->CharacterChanger->ActiveModelType;
    // With the same body type, the remembered animator, the position and the attached accessories
    // are kept, so nothing below is needed.
    if (type == _activeModelType) {
        _crossFadeAnimationRun = engine::DelayedCall::Run(GetCurrentAnimationNormalTime(), idle);
        return;
    }
    // Another body type has its own animator and bones. RememberModel goes first, as TurnFor takes
    // its x from the remembered type; then both accessories are made again on the new bones.
    RememberModel();
    TurnFor(ShopType::Player);
    PlaceAccessory(ShopType::HandAccessory, ShopPrefManager::GetActiveItem(ShopType::HandAccessory));
    PlaceAccessory(ShopType::HeadAccessory, ShopPrefManager::GetActiveItem(ShopType::HeadAccessory));
    // The new animator enters the motion at the point where the old model left it, so the change
    // looks continuous. Idle follows after the rest: with a length of 2 and a change point of 0.5,
    // that is 1 second.
    if (_activeModelAnimator) _activeModelAnimator->Play("NewShopCharacterChange", 0, kChangePoint);
    _crossFadeAnimationRun = engine::DelayedCall::Run(length * (1 - kChangePoint), idle);
}

// Starts a fade into a state and, if a follow-up is given, runs it after the length of the clip
// with that name. A newer call cancels one that has not started yet; both waiting steps use the
// same handle, so either can be cancelled.
void NewShopPanelObjectsController::CrossFade(const std::string& state, std::function<void()> then) {
    _crossFadeRoutine.Kill();
    lastCrossFade_ = state;
    engine::Ref<NewShopPanelObjectsController> self(this);
    // Two ends of frame first, so the panel's own steps of this frame have run.
    _crossFadeRoutine = engine::DelayedCall::Run(0, [self, state, then] {
        if (!self) return;
        self->_crossFadeRoutine = engine::DelayedCall::Run(0, [self, state, then] {
            if (!self) return;
            // The follow-up of the previous motion is dropped here, otherwise its idle would cut
            // into the new one.
            self->_crossFadeAnimationRun.Kill();
            if (self->_activeModelAnimator)
                self->_activeModelAnimator->CrossFadeInFixedTime(state, self->_crossFadeTime, 0);
            if (then)
                self->_crossFadeAnimationRun =
                    engine::DelayedCall::Run(self->GetAnimationLength(state), [self, then] {
                        if (self) then();
                    });
        });
    });
}

// The hand idles need a worn hand item, a known placement and a female model. If any of these is
// missing, the full idle is used.
std::string NewShopPanelObjectsController::IdleState() const {
    const bool worn = ShopPrefManager::HasHandAccessory();
    const bool female = _activeModelType == SkinSystem::ModelType::Female;
    if (worn && _handAccessoryData != nullptr && female) {
        switch (_handAccessoryData->handAccessoryAnimGroup) {
        case HandAccessoryAnimGroup::Group2:
            return "NewShopHandItemIdleGroup2";
        case HandAccessoryAnimGroup::Group3:
            return "NewShopHandItemIdleGroup3";
        default:
            return "NewShopHandItemIdle";
        }
    }
    return "NewShopFullIdle";
}

// Cancels a waiting follow-up, so idle is not started a second time. Without cross-fading, the
// state starts at once from its beginning.
void NewShopPanelObjectsController::PlayIdle(bool crossFaded) {
    _crossFadeAnimationRun.Kill();
    const std::string state = IdleState();
    ZorvikLogger::Log(std::string("HAND: ") + TrueFalse(ShopPrefManager::HasHandAccessory()) +
                          " - ACCESSORY: " + TrueFalse(_handAccessoryData != nullptr) +
                          " - MODEL: " + TrueFalse(_activeModelType == SkinSystem::ModelType::Female),
                      LogEnvironment::Development);
    lastCrossFade_ = state;
    if (_activeModelAnimator == nullptr) return;
    if (crossFaded)
        _activeModelAnimator->CrossFadeInFixedTime(state, _crossFadeTime, 0);
    else
        _activeModelAnimator->Play(state, 0, 0);
}

void NewShopPanelObjectsController::ShopPlayerPlayAnimation(bool play) {
    if (play && _character) _character->PlayAnimation(0);
}

// Plays the motion of a kind without changing what is worn; for Player this means no skin swap and
// no puff. The hair kinds have no motion of their own and go to idle.
void NewShopPanelObjectsController::ShopPlayerPlayAnimation(ShopType type) {
    auto idle = [this] { PlayIdle(true); };
    switch (type) {
    case ShopType::Hair:
    case ShopType::HairStyle:
        ZorvikLogger::Log(type == ShopType::Hair ? "HAIR" : "HAIRSTYLE", LogEnvironment::Development);
        PlayIdle(true);
        break;
    case ShopType::Player:
        ZorvikLogger::Log("PLAYER", LogEnvironment::Development);
        CrossFade("NewShopCharacterChange", idle);
        break;
    case ShopType::HeadAccessory:
        ZorvikLogger::Log("HEADACCESSORY", LogEnvironment::Development);
        CrossFade("NewShopHeadEquipment", idle);
        break;
    case ShopType::HandAccessory:
        ZorvikLogger::Log("HANDACCESSORY", LogEnvironment::Development);
        if (SkinSystem::ModelInfo* model = _character ? _character->Model() : nullptr)
            _handAccessoryData =
                model->GetCharacterData(ShopPrefManager::GetActiveItem(ShopType::HandAccessory));
        CrossFade(HandEquipmentState(_handAccessoryData), idle);
        break;
    default:
        break;
    }
}

// Uses the remembered animator when none is passed. No animator gives 0, so the first OnEnable
// starts the character's animation from the beginning.
float NewShopPanelObjectsController::GetCurrentAnimationNormalTime(engine::Animator* animator) const {
    engine::Animator* a = animator ? animator : _activeModelAnimator;
    return a ? a->GetCurrentAnimatorStateInfo(0).normalizedTime : 0.0f;
}

// Finds the length by clip name, so it relies on clips being named like their states. Without an
// animator, a controller or a matching clip it returns 0, and follow-ups timed with it run almost
// at once.
float NewShopPanelObjectsController::GetAnimationLength(const std::string& state) const {
    if (_activeModelAnimator == nullptr || !_activeModelAnimator->Controller()) return 0;
    float length = 0;
    for (const engine::AnimationClip& clip : _activeModelAnimator->Controller()->AnimationClips())
        if (clip.name == state) length = clip.length;
    return length;
}

std::string NewShopPanelObjectsController::GetLastItem(ShopType type) const {
    auto it = _lastItemShopTypeDictionary.find(type);
    return it == _lastItemShopTypeDictionary.end() ? std::string() : it->second;
}

// Changes the record without touching the preview: a later CreatePrefab with the same id then only
// turns the character. Before Initialize the table has no entries and the call does nothing.
void NewShopPanelObjectsController::SetLastItem(ShopType type, const std::string& itemId) {
    auto it = _lastItemShopTypeDictionary.find(type);
    if (it != _lastItemShopTypeDictionary.end()) it->second = itemId;
}

} // namespace StudioZorvik
