#pragma once
// PlayerController: the running character's hub. It links the player's own components, resets them for
// every run (Init), switches physics and animation states, watches the fall limit, pulls magnet-caught
// hair pickups towards the character and runs the save-hair shield. It is also the run's static event
// hub: contacts, hair events, revive, shield, high score and the run totals reach the rest of the game
// through the static events below. Every other part reaches the character through `instance`.

#include "game/character/WornLook.h"
#include "game/core/records/BoosterType.h"
#include "game/framework/ZorvikAction.h"
#include "game/runner/player/AnimationType.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsTypes.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {
class Animator;
class AnimatorOverrideController;
struct AnimationClip;
class CapsuleCollider;
class Collider;
class Material;
class Rigidbody;
class Transform;
class SceneObject;
} // namespace engine

namespace StudioZorvik {

namespace SkinSystem {
class ModelInfo;
}

class PlayerTriggerController;
class PlayerSecondChanceController;
class PlayerVisualController;
class PlayerGameEndController;
class PlayerMovementController;
class HairBaseController;
class CharacterRagdollController;
class HairColorSpray;

class PlayerController : public engine::Component, public SkinSystem::IWornBody {
public:
    /// The live player; set every time the component is enabled, never cleared.
    static inline PlayerController* instance = nullptr;

    // ---- Run events (raised only when someone subscribed) ----------------------------------------
    /// "HairAdder" contact.
    static inline ZorvikAction<engine::Collider*> OnPlayerCollectedHair;
    /// "ItemOnLane" contact while the lane items are on.
    static inline ZorvikAction<engine::Collider*> OnPlayerCollectedItemOnLane;
    /// "ChestKey" contact.
    static inline ZorvikAction<engine::Collider*> OnPlayerCollectedChestKey;
    /// "Booster" contact.
    static inline ZorvikAction<engine::Collider*> OnPlayerCollectedBooster;
    /// "ReverseArea" contact; every contact toggles reversed steering.
    static inline ZorvikAction<engine::Collider*> OnPlayerTouchedReverseArea;
    /// "BattlePassCurrency" contact.
    static inline ZorvikAction<engine::Collider*> OnPlayerTouchedBattlePassCurrency;
    /// "Finish" contact.
    static inline ZorvikAction<engine::Collider*> OnPlayerTouchedFinish;
    /// "ActivaterButton" contact.
    static inline ZorvikAction<engine::Collider*> OnPlayerTouchedActivaterButton;
    /// "Fail" contact while in game and no level editor is active.
    static inline ZorvikAction<engine::Collider*> OnPlayerTouchedFailCollider;
    /// A saw or guillotine, 0.5 s after a cut: hair length before the cut, hair lost.
    static inline ZorvikAction<int, int> OnPlayerLostHair;
    /// A swing, when the character sits on it.
    static inline ZorvikAction<engine::Collider*> OnPlayerTouchedSwing;
    /// A saw at its first hair contact since enabled.
    static inline ZorvikAction<> OnPlayerHairCutted;
    /// The fail panel after its rewarded ad.
    static inline ZorvikAction<> OnPlayerGivenSecondChance;
    /// After a hair-style model was replaced.
    static inline ZorvikAction<> OnPlayerHairStyleChanged;
    // Run totals of a won run, raised in this order.
    static inline ZorvikAction<int> OnSuccessFullyCollectedNormalHair;
    static inline ZorvikAction<int> OnSuccessFullyCollectedMegaHair;
    static inline ZorvikAction<int> OnSuccessFullyCollectedBooster;
    static inline ZorvikAction<int> OnSuccessFullyCollectedKeys;
    static inline ZorvikAction<int> OnSuccessFullyCollectedHairWithMagnetBooster;
    static inline ZorvikAction<int> OnSuccessFullyCollectedHairWithx2Booster;
    static inline ZorvikAction<int> OnSuccessFullyCollectedPlayerTouchedSwing;
    static inline ZorvikAction<int> OnSuccessFullyLostHair;
    /// The run camera at level end when the reached ladder step beats the high-score step.
    static inline ZorvikAction<> OnPlayerMadeNewHighScore;
    /// The save-hair view after its rewarded ad: hair bones to give back.
    static inline ZorvikAction<int> OnAddPlayerCuttedHair;
    /// The save-hair view after its rewarded ad: starts the shield.
    static inline ZorvikAction<> OnPlayerSaveHairShieldActive;

    // ---- Links and editor values ------------------------------------------------------------------
    StudioZorvik::PlayerTriggerController* PlayerTriggerController = nullptr;
    StudioZorvik::PlayerSecondChanceController* PlayerSecondChanceController = nullptr;
    StudioZorvik::PlayerVisualController* PlayerVisualController = nullptr;
    StudioZorvik::PlayerGameEndController* PlayerGameEndController = nullptr;
    PlayerMovementController* movementController = nullptr;
    engine::Animator* animator = nullptr;
    std::shared_ptr<engine::AnimationClip> oldWalkAnimationClip;
    /// When set, the walk speed parameter is forced to 1 shortly after creation.
    bool walkAnimSpeed = false;
    std::shared_ptr<engine::AnimatorOverrideController> animatorOverrideController;
    /// Where the winner walks to; set by the level initializer.
    engine::Ref<engine::Transform> finishCharacterPoint;
    /// Held weakly: a hair set replaced in a re-dress is destroyed at the end of the frame.
    engine::Ref<StudioZorvik::HairBaseController> hairBaseController;
    /// When set, the win sequence turns the hair object back to hairLocalRot.
    bool setHairRot = false;
    engine::Vector3 headLocalPos;
    engine::Vector3 headLocalRot;
    engine::Vector3 hairLocalRot;
    engine::Vector3 hairBaseLocalPos;
    engine::Vector3 hairFailLocalRot;
    engine::Vector3 hairYoyoRot;
    engine::Vector3 hairScale{1, 1, 1};
    /// The magnet booster's attraction trigger.
    engine::Ref<engine::SceneObject> MagnetCollider;
    AnimationType activeAnimation = AnimationType::Idle;
    /// The win walk has begun: stops the fall check and the animation choice.
    bool isGameFinish = false;
    /// Times the character switched to Idle in this run.
    int TotalStopCount = 0;
    std::shared_ptr<engine::Material> activeHairMaterial;
    /// The collider that ended the run; enabled again on revive.
    engine::Ref<engine::Collider> lastFallTrigger;
    /// The run has ended (win or failure); the run end runs once.
    bool gameFinish = false;
    HairColorSpray* currentHairSpray = nullptr;
    CharacterRagdollController* ragdollController = nullptr;
    /// The dressed body model; its `hair` always names the current hair object.
    SkinSystem::ModelInfo* ModelInfo = nullptr;
    engine::Rigidbody* rb = nullptr;
    engine::RigidbodyConstraints rbConstraints = engine::RigidbodyConstraints::None;
    engine::CapsuleCollider* capsuleCollider = nullptr;
    /// Fall limit.
    float mLowerLimitY = -1000.0f;
    /// The road's fall limit: a runner below the lowest road top by this much for kBelowRoadSeconds
    /// (stuck under the road, where no fall trigger and no fall limit can reach it) fails the run as a
    /// fall does. Set by every Init; none without road pieces.
    static constexpr float kBelowRoadDepth = 1.0f;
    static constexpr float kBelowRoadSeconds = 2.0f;
    float mRoadFallLimitY = -1000.0f;
    float mBelowRoadTime = 0.0f;
    /// A runner that dropped into a gap can hang on the next piece's front face, its feet a little under
    /// the road's top, pushing forward and getting nowhere: sunk this far under the lowest road top and
    /// not kSunkProgress further along in kBelowRoadSeconds, it fails the run as a fall does.
    static constexpr float kSunkDepth = 0.25f;
    static constexpr float kSunkProgress = 0.5f;
    float mSunkLimitY = -1000.0f;
    float mSunkTime = 0.0f;
    engine::Vector3 mSunkFrom;
    /// Hair pickups being pulled by the magnet.
    std::vector<engine::Ref<engine::Transform>> FlyingToPlayerHairs;
    /// While the ragdoll is active, follower i copies main bone i each frame.
    std::vector<engine::Ref<engine::Transform>> MainBones;
    std::vector<engine::Ref<engine::Transform>> TransformsToFollowMainBones;
    /// Set by the obstacle that killed the player; hidden on revive.
    engine::Ref<engine::SceneObject> deathReasonObject;
    engine::Ref<engine::SceneObject> MagnetBoosterAreaEffect;
    /// While true, saws and guillotines ignore every contact.
    bool SaveHairShieldActive = false;
    engine::Ref<engine::Transform> _idleCameraTransformsParent;
    engine::Ref<engine::Transform> _closeUpTransform;
    engine::Ref<engine::Transform> _choiceTransform;

    // ---- Properties ------------------------------------------------------------------------------
    /// The movement controller's forward speed.
    float Speed() const;
    PlayerMovementController* MovementController() const { return movementController; }
    /// The character's visuals (looked up on the same object when not linked).
    StudioZorvik::PlayerVisualController* Visuals();
    bool CanMove() const;
    void SetCanMove(bool value);
    engine::Animator* Animator() const { return animator; }
    StudioZorvik::HairBaseController* GetHairBaseController() const { return hairBaseController.Get(); }
    void SetHairBaseController(StudioZorvik::HairBaseController* value);
    engine::Vector3 HairYoyoRotation() const { return hairYoyoRot; }
    engine::Vector3 HairScale() const { return hairScale; }

    // ---- Operations ------------------------------------------------------------------------------
    /// Resets the character for a new run.
    void Init();
    /// Sets the character up for walking in the idle story area.
    void IdleLevelEndInit();
    void SetAnimation(AnimationType type);
    void ResetAnimator();
    void SetWalkAnimation();
    /// With a capsule collider: enables it when active and makes the body kinematic exactly when not.
    void SetActiveCapsuleCollider(bool active) override;
    void SetRigidbodyKinematic(bool kinematic);
    /// Animator on, ragdoll off with its default pose.
    void CloseRagdoll();
    /// Adds a pickup to the magnet's pull list unless it is there already.
    void AddToFlyingHairs(engine::Transform* hair);
    /// Where the magnet pulls pickups to: 4 units above the player.
    engine::Vector3 MagnetTarget() const;
    /// Starts the save-hair shield routine.
    void ActivateSaveHairShield();
    /// The first object below the player (inactive ones included) carrying a hair set becomes the hair
    /// set, and its object becomes the model's hair.
    void HairLookup();

    // ---- Lifecycle -------------------------------------------------------------------------------
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// The device switched to low quality: re-dress with the optimised hair.
    void OnDeviceQualitySettedLow();
    /// Magnet on or off: its trigger and area effect follow.
    void OnBoosterActivenessChanged(BoosterSystem::BoosterType type, bool active);

private:
    void OnSaveHairShieldRequested();
    void MagnetPull();

    bool shieldSubscribed_ = false;
    std::size_t qualityHandler_ = 0;
    std::size_t boosterHandler_ = 0;
};

} // namespace StudioZorvik
