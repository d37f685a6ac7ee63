#pragma once
// One cell of the day-reward carousel: what a day pays, as a diamond amount, a gift box, a dressed and
// turning character (a skin or a hair colour) or a turning accessory.
//
// Each cell has its own small 3D stage (the preview character on a stand and a camera), made from
// `_stageTemplate` the first time the cell is filled, far from the track. The stage's camera draws
// into a render target of the cell's own, which the cell's picture (`_preview`) shows; the stage is up
// only while the cell is.

#include "game/meta/NewDailyMissionPanel.h"

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/ListView.h"

#include <string>
#include <vector>

namespace engine {
class RawImage;
class SceneObject;
class Text;
class Transform;
} // namespace engine

namespace StudioZorvik {
class ShowroomCharacter;
struct ShopItemData;
} // namespace StudioZorvik

namespace StudioZorvik::DailyMissions {

class NewDailyMissionRewardView : public engine::CellView {
public:
    engine::SceneObject* _diamondRewardObject = nullptr;
    engine::Text* _diamondRewardText = nullptr;
    engine::SceneObject* _giftRewardObject = nullptr;
    /// The item's name under its preview.
    engine::SceneObject* _itemRewardObject = nullptr;
    engine::Text* _itemRewardText = nullptr;
    engine::Text* _dayLabel = nullptr;
    /// The picture the stage's camera draws into.
    engine::RawImage* _preview = nullptr;
    /// The stage: a preview character on a stand with a camera (the leaderboard's character stage).
    engine::SceneObject* _stageTemplate = nullptr;
    /// The render target's size in pixels (the picture's aspect).
    int _previewWidth = 256;
    int _previewHeight = 256;
    /// The stage camera's vertical field of view in the cell (0 keeps the stage's own).
    float _previewFieldOfView = 28.0f;
    float _previewCameraHeight = 1.35f;
    /// The character's height on the stand by body model (the female model stands taller).
    float _femaleHeight = 0.1f;
    float _otherHeight = 0.15f;

    /// Fills the cell; `accessories` are the panel's accessory previews, which the cell borrows.
    void SetData(NewDailyMissionPanel* panel, const std::string& reward, bool isGift, bool isDiamond, int day,
                 const std::vector<engine::Ref<engine::SceneObject>>& accessories = {});
    void SetHair(const std::string& hairColorId);
    void SetPlayer(const std::string& characterId);
    void SetAccessory();
    void RotatePlayer();

    const std::string& Reward() const { return _reward; }
    const ShopItemData* RewardItem() const { return _rewardItem; }
    ShowroomCharacter* Character() const { return _character.Get(); }
    engine::Transform* RewardParent() const { return _rewardParent.Get(); }
    engine::SceneObject* RewardObject() const { return _rewardObject.Get(); }
    engine::SceneObject* Stage() const { return _stage.Get(); }
    /// The render target this cell's camera draws into ("DailyMissionReward" + a number).
    const std::string& TargetName() const { return _targetName; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void MakeStage();
    void ShowCharacter(bool on);
    void Spin(engine::Transform* t);

    engine::Ref<NewDailyMissionPanel> _dailyMissionPanel;
    std::string _reward;
    const ShopItemData* _rewardItem = nullptr;
    std::vector<engine::Ref<engine::SceneObject>> _rewardAccessoryList;
    engine::Ref<engine::SceneObject> _stage;
    engine::Ref<ShowroomCharacter> _character;
    engine::Ref<engine::Transform> _rewardParent;
    engine::Ref<engine::SceneObject> _rewardObject;
    std::string _targetName;
    bool _showsPreview = false;
};

} // namespace StudioZorvik::DailyMissions
