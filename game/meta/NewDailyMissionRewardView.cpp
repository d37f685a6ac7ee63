/*
 * Fills one carousel cell with a day's reward and films the 3D rewards on a separate stage.
 * SetData is the way in: it makes the stage on first use, clears what the last reward left, then
 * hands an item to the setter for its kind. A setter with something to film raises _showsPreview,
 * which SetData reads at the end to show or hide the picture. Accessory previews are shared and
 * move to the cell that showed them last, so their parent tells who holds them. The stage is not a
 * child of the cell, so the cell's enabling, disabling and destruction are passed on by hand.
 */
#include "game/meta/NewDailyMissionRewardView.h"

#include "game/framework/FelUtil.h"
#include "game/framework/TransformExt.h"

#include "game/character/Accessory.h"
#include "game/character/CharacterChanger.h"
#include "game/character/ShowroomCharacter.h"
#include "game/core/ShopPrefManager.h"
#include "game/core/records/ShopItemData.h"
#include "game/framework/GameObjectExt.h"
#include "game/meta/NewDailyMissionPanel.h"

#include "engine/core/LayerMask.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace StudioZorvik::DailyMissions {

namespace {

constexpr const char* kLayer = "UI";
/// Every cell's stage stands apart from the others (and from the leaderboard's and the shop's), so
/// no camera sees a neighbour's character.
int stagesMade = 0;
constexpr float kStageSpacing = 60.0f;
constexpr engine::Vector3 kFirstStage{-4000, -300, 0};
/// The accessory stand's place above the platform and the size an accessory is fitted to.
constexpr engine::Vector3 kStandPosition{0, 1.0f, 0};
constexpr float kStandSize = 1.3f;

} // namespace

// Works once per cell, since a later call finds _stage set. Without a template no stage is made,
// and the setters then return early because _character and _rewardParent stay empty.
void NewDailyMissionRewardView::MakeStage() {
    if (_stage || _stageTemplate == nullptr) return;
    // The counter only goes up, so a destroyed stage's place and target name are not handed out
    // again. With a spacing of 60, stage 0 stands at x = -4000 and stage 3 at x = -4180.
    const int number = stagesMade++;
    engine::SceneObject* stage = engine::Object::Instantiate(_stageTemplate);
    stage->SetName("DailyMissionRewardStage" + std::to_string(number));
    stage->GetTransform()->SetPosition(kFirstStage + engine::Vector3{-kStageSpacing * number, 0, 0});
    _stage = stage;
    // This name is the only link between the camera and the picture, so both must be given the
    // same one.
    _targetName = "DailyMissionReward" + std::to_string(number);
    if (auto* camera = stage->GetComponentInChildren<engine::Camera>(true)) {
        camera->SetTargetTexture(_targetName, _previewWidth, _previewHeight);
        // Closer than the stage's own view: the cell's picture is small.
        if (_previewFieldOfView > 0) {
            // A field of view of 0 skips the height change below too, which keeps the template's
            // framing whole.
            camera->SetFieldOfView(_previewFieldOfView);
            // Raised to keep the head and the stand in the narrower view.
            engine::Transform* t = camera->GetTransform();
            engine::Vector3 at = t->LocalPosition();
            at.y = _previewCameraHeight;
            t->SetLocalPosition(at);
        }
    }
    if (_preview != nullptr)
        _preview->SetTexture(_targetName,
                             {static_cast<float>(_previewWidth), static_cast<float>(_previewHeight)});
    _character = stage->GetComponentInChildren<ShowroomCharacter>(true);
    // The stand an accessory turns on, where the character's chest would be.
    engine::SceneObject* stand = engine::SceneObject::Create("RewardParent");
    stand->GetTransform()->SetParent(stage->GetTransform(), false);
    stand->GetTransform()->SetLocalPosition(kStandPosition);
    stand->SetLayer(engine::LayerMask::NameToLayer(kLayer));
    _rewardParent = stand->GetTransform();
    stand->SetActive(false);
    if (engine::Transform* platform = stage->GetTransform()->Find("Platform"))
        platform->GetSceneObject()->SetActive(false);
    ShowCharacter(false);
    // The cell may have been enabled before its stage existed, when OnEnable had nothing to switch
    // on, so the stage takes the cell's present state here.
    stage->SetActive(GetSceneObject()->ActiveInHierarchy());
}

void NewDailyMissionRewardView::OnEnable() {
    if (_stage) _stage->SetActive(true);
}

void NewDailyMissionRewardView::OnDisable() {
    // The stage's camera draws nothing while its cell is recycled or the screen is closed.
    if (_stage) _stage->SetActive(false);
}

// The accessory is handed back only while it still hangs on this cell's stand; another cell may
// have taken it since, and must keep it.
void NewDailyMissionRewardView::OnDestroy() {
    // A borrowed accessory goes back to the panel's keeping before the stage goes.
    if (_rewardObject && _rewardParent && _rewardObject->GetTransform()->Parent() == _rewardParent.Get()) {
        _rewardObject->SetActive(false);
        if (NewDailyMissionPanel* panel = _dailyMissionPanel.Get())
            _rewardObject->GetTransform()->SetParent(panel->GetTransform(), false);
    }
    if (_stage) engine::Object::Destroy(_stage.Get());
}

// The platform stays up while either the character or the accessory stand is on. The stand's own
// state is read here, so callers must switch the stand before calling this.
void NewDailyMissionRewardView::ShowCharacter(bool on) {
    if (_character) _character->GetSceneObject()->SetActive(on);
    if (_stage)
        if (engine::Transform* platform = _stage->GetTransform()->Find("Platform"))
            platform->GetSceneObject()->SetActive(
                on || (_rewardParent && _rewardParent->GetSceneObject()->ActiveSelf()));
}

void NewDailyMissionRewardView::SetData(NewDailyMissionPanel* panel, const std::string& reward, bool isGift,
                                        bool isDiamond, int day,
                                        const std::vector<engine::Ref<engine::SceneObject>>& accessories) {
    MakeStage();
    _dailyMissionPanel = panel;
    _rewardAccessoryList = accessories;
    _reward = reward;
    // A recycled cell still holds its last reward, so the item, the flag, the stand and the
    // character are all cleared before the new one is chosen.
    _rewardItem = nullptr;
    _showsPreview = false;
    if (_rewardParent) _rewardParent->GetSceneObject()->SetActive(false);
    ShowCharacter(false);
    if (_dayLabel != nullptr)
        _dayLabel->SetText(Felmora::FelUtil::ScreenText("UI_DAY", "DAY") + " " + std::to_string(day + 1));
    if (_itemRewardObject != nullptr) _itemRewardObject->SetActive(false);
    // The meaning of reward depends on the flags: it is an item name only when both are false, and
    // the amount to print when isDiamond is set.
    if (!isGift && !isDiamond) {
        _rewardItem = ShopPrefManager::GetItemDataByName(reward);
        // A hair style shows nothing but its cell; an unknown name shows an empty cell.
        if (_rewardItem != nullptr) {
            switch (_rewardItem->ShopType) {
            case ShopType::Hair:
                SetHair(_rewardItem->ItemId);
                break;
            case ShopType::Player:
                SetPlayer(_rewardItem->ItemId);
                break;
            case ShopType::Accessory:
            case ShopType::HeadAccessory:
            case ShopType::HandAccessory:
                SetAccessory();
                break;
            default:
                break;
            }
            if (_rewardItem->ShopType != ShopType::HairStyle && _itemRewardObject != nullptr) {
                _itemRewardObject->SetActive(true);
                if (_itemRewardText != nullptr)
                    _itemRewardText->SetText(Felmora::FelUtil::ItemName(_rewardItem->ItemId));
            }
        }
    }
    // Has to come after the switch, because the setters decide the flag. An accessory with no
    // matching preview leaves it false, so the picture is hidden while the item's name still
    // shows.
    if (_preview != nullptr) _preview->GetSceneObject()->SetActive(_showsPreview);
    if (isDiamond && _diamondRewardText != nullptr) _diamondRewardText->SetText(reward);
    if (_diamondRewardObject != nullptr) _diamondRewardObject->SetActive(isDiamond);
    if (_giftRewardObject != nullptr) _giftRewardObject->SetActive(isGift);
}

// Shows the colour on the default character with the default hair style, so that only the colour
// differs from cell to cell.
void NewDailyMissionRewardView::SetHair(const std::string& hairColorId) {
    if (!_character) return;
    ShowCharacter(true);
    _character->SetCharacter(ShopPrefManager::DEFAULT_PLAYER, ShopPrefManager::DEFAULT_HAIRSTYLE, hairColorId,
                             "", kLayer);
    _showsPreview = true;
    RotatePlayer();
}

void NewDailyMissionRewardView::SetPlayer(const std::string& characterId) {
    if (!_character) return;
    ShowCharacter(true);
    _character->SetCharacter(characterId, ShopPrefManager::DEFAULT_HAIRSTYLE, "Hair_Orange", "", kLayer);
    _showsPreview = true;
    RotatePlayer();
    engine::Transform* t = _character->GetTransform();
    // Read after SetCharacter, so that the height follows the body just put on. Without a
    // CharacterChanger the character gets _otherHeight.
    const bool female = _character->CharacterChanger != nullptr &&
                        _character->CharacterChanger->ActiveModelType == SkinSystem::ModelType::Female;
    engine::Vector3 at = t->LocalPosition();
    at.y = female ? _femaleHeight : _otherHeight;
    t->SetLocalPosition(at);
}

void NewDailyMissionRewardView::SetAccessory() {
    if (!_rewardParent || _rewardItem == nullptr) return;
    _rewardParent->GetSceneObject()->SetActive(true);
    // The previous accessory is switched off only if it is still on this stand; otherwise it would
    // vanish from the cell that borrowed it later.
    if (_rewardObject && _rewardObject->GetTransform()->Parent() == _rewardParent.Get())
        _rewardObject->SetActive(false);
    _rewardObject = nullptr;
    auto found = std::find_if(_rewardAccessoryList.begin(), _rewardAccessoryList.end(),
                              [this](const engine::Ref<engine::SceneObject>& o) {
                                  // Previews are matched by object name, so the panel's objects
                                  // must be named by item id. Entries whose object is gone are
                                  // skipped.
                                  return o.Get() != nullptr && o->Name() == _rewardItem->ItemId;
                              });
    if (found == _rewardAccessoryList.end()) return;
    engine::SceneObject* made = found->Get();
    _rewardObject = made;
    // Re-parented from whichever cell showed it last: two cells of one accessory share one preview.
    engine::Transform* t = made->GetTransform();
    t->SetParent(_rewardParent.Get(), false);
    made->SetActive(true);
    GameObjectExt::SetLayerRecursively(made, kLayer);
    if (const auto* accessory = made->GetComponent<SkinSystem::Accessory>()) {
        // The look's own showroom pose (made for a stand one unit high) on a stand of this size.
        const float stand = std::max(_rewardParent->LossyScale().y, 1e-4f);
        // Dividing by the stand's world scale gives the same final size on any stage: at scale 1
        // the factor is 1.3, at scale 2 it is 0.65. The lower bound on the scale avoids dividing
        // by zero.
        const float size = kStandSize / stand;
        t->SetLocalPosition(accessory->InShowroomTransform.Position * size);
        t->SetLocalEulerAngles(accessory->InShowroomTransform.Rotation);
        t->SetLocalScale(accessory->InShowroomTransform.Scale * size);
    } else {
        // Fitted to the stand and centred on it, whatever size and pivot the look was made with.
        t->SetLocalPosition({0, 0, 0});
        t->SetLocalEulerAngles({0, 0, 0});
        // The pose left by an earlier showing is cleared first, so the fitting starts from a
        // neutral one.
        t->SetLocalScale({1, 1, 1});
        TransformExt::FitAndCentre(t, kStandSize, _rewardParent->Position(), true);
    }
    // The character is already hidden; this second call brings the platform back, now that the
    // stand is on.
    ShowCharacter(false);
    // The stand is turned rather than the accessory, which leaves the pose set above untouched.
    Spin(_rewardParent.Get());
    _showsPreview = true;
}

void NewDailyMissionRewardView::RotatePlayer() {
    if (!_character) return;
    _character->PlayAnimation(0);
    engine::Transform* t = _character->GetTransform();
    engine::Vector3 euler = t->EulerAngles();
    euler.y = 180;
    t->SetEulerAngles(euler);
    Spin(t);
}

// The old tween is killed first, or a refilled cell would have two tweens turning the same
// transform. SetTarget at the end is what lets the next KillTarget find this one.
void NewDailyMissionRewardView::Spin(engine::Transform* t) {
    // One turn every 4 s, forever.
    engine::Tween::KillTarget(t);
    engine::Vector3 euler = t->EulerAngles();
    // Starting from a yaw of 0 makes the tween to 360 one full turn, 90 degrees a second, while
    // the tilt in x and z is kept. Each loop adds another turn to the last, so there is no jump
    // between them.
    euler.y = 0;
    t->SetEulerAngles(euler);
    engine::TransformTweens::Rotate(t, {euler.x, 360, euler.z}, 4.0f, engine::RotateMode::FastBeyond360)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Incremental)
        .SetTarget(t);
}

} // namespace StudioZorvik::DailyMissions
