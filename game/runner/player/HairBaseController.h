#pragma once
// HairBaseController: the hair object on the character's head: the strands of one hair style, their
// renderers and the spring bones that sway them. Everything that grows, shortens, cuts, measures or
// colours the hair goes through here; at the end of a won level it runs the tap-and-hold stretch that
// extends every strand up the finish ladder. The hair object made last is `instance`.

#include "game/character/HairTypeHolder.h"
#include "game/framework/EnumNames.h"
#include "game/runner/player/HairControllerInfo.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Material;
class Renderer;
class SceneObject;
class SpringManager;
} // namespace engine

namespace StudioZorvik {

class CanvasManager;
class HairController;
class PlayerController;
class RainBowSpray;

/// A stretch bone closed at level end.
class BoneInfo {
public:
    engine::Ref<engine::SceneObject> bone100;
    float xScale = 0;
    HairController* hairController = nullptr;
};

/// One strand's state as the dressing carries it to a new hair object.
struct ActivePartInfo {
    std::string activeLastName;
    float firstBoneXScale = 1;
    std::vector<std::shared_ptr<engine::Material>> activeMats;
};

/// Marks hair objects that only the editor uses.
class EditorHair : public engine::Component {};

class HairBaseController : public engine::Component {
public:
    static inline HairBaseController* instance = nullptr;

    static constexpr float CameraLerpTime = 0.4f;
    static constexpr float GrowthInterval = 0.1f;
    static constexpr int MaxStretchOverflow = 695;
    static constexpr float BaseStretchFactor = 2.2f;
    static constexpr float StretchSecondsPerBone = 0.05f;
    static constexpr float StretchColliderSizeX = 0.0755f;
    static inline const std::string SpringBounceParts = "SPRINGBOUNCEPARTS";

    engine::Ref<engine::SpringManager> springBonesController;
    engine::Vector3 yoyoLocalRot;
    std::vector<HairController*> hairControllers;
    std::vector<engine::Ref<engine::Renderer>> hairRenderers;
    std::vector<BoneInfo> boneInfos;
    HairStyleType hairStyle = HairStyleType::Straigth;
    CanvasManager* canvasManager = nullptr;
    PlayerController* playerController = nullptr;
    engine::Sequence sequence;
    bool canOpenHair = false;
    float waitingTime = 3;
    float passedTime = 0;
    int vibrationCount = 0;
    bool yoyoAnim = false;

    std::shared_ptr<engine::Material> DefaultHairMat() const { return defaultHairMat_; }
    void DefaultHairMat(std::shared_ptr<engine::Material> m) { defaultHairMat_ = std::move(m); }
    int ChildrenCount() const;
    bool CanOpenHair() const { return canOpenHair; }
    HairStyleType HairStyle() const { return hairStyle; }
    int BoneChildCount() const;

    void AddHairBone(bool notifyCamera);
    void RemoveHairBone(int count);
    /// Grows every strand count bones, one per 0.1 s (-1: the remote longer-start count).
    void MakeLongHair(int count);
    /// Cuts every strand back to its root bone, one strand per physics step.
    void CutHairManually();
    void IncreamentCollectedHairCount();
    int GetBiggestCollectedHairCount();
    bool ControlAllHairOpened() const;
    HairControllerInfo GetLongestHairStrand();
    HairController* GetLongestHairController();
    float GetCurrentHairBoneAverage();
    void SendMessageForCameraOffset(float lerpTime);
    void ChangeHairColor(const std::shared_ptr<engine::Material>& material);
    void ChangeHairColor(const RainBowSpray& rainbow);
    std::vector<ActivePartInfo> GetActiveLastHairPartName() const;
    void PrepareSpringKit();
    void PrepareLevelEndSpringKit();
    void UpdateSpringBounce();
    void YoyoAnimation();
    void CloseHair();
    void StartHairTween();
    /// Lays every strand for the ladder: its first bones out from the head towards `away` (the runner's
    /// back) and down, the rest straight down, as the pose the springs hold.
    void LayAlongLadder(engine::Vector3 away);
    /// Gives the bones laid for the ladder their own pose back (at the next run's start).
    void UnlayHair();
    /// Bones of a strand laid out from the head before it turns straight down.
    static constexpr int LaidOutBones = 5;
    void ActivateTapAndOpenHair();
    void ControlSequence(bool play);

    /// The spring-bone component among the children, looked up once.
    engine::SpringManager* SpringBones();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    engine::Routine GrowthRoutine(int count);
    engine::Routine ManualCutRoutine();

    std::shared_ptr<engine::Material> defaultHairMat_;
    bool pointerWasHeld_ = false;
    /// Each laid bone with its own local rotation from before the lay.
    std::vector<std::pair<engine::Ref<engine::Transform>, engine::Quaternion>> laidPose_;
};

} // namespace StudioZorvik
