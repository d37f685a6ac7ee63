#pragma once
// The booster-upgrade screens of both generations. Panel generation (the default): a menu button with a
// swinging exclamation mark opens a panel whose list holds one row per booster (level bars with their
// durations, the price, a coming-soon row) and a get-free button that pays diamonds for a rewarded ad.
// Card generation ("new_booster_logic_active"): a card per booster on the main menu that upgrades in
// place, for diamonds when affordable and for a rewarded ad otherwise, and reads "MAX" at the end.

#include "game/core/LanguageType.h"
#include "game/core/records/BoosterType.h"
#include "game/ui/MenuView.h"
#include "game/ui/ZorvikPanel.h"
#include "game/ui/ZorvikPanelController.h"

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/routine/DelayedCall.h"
#include "engine/tween/Tween.h"
#include "engine/ui/ListView.h"

#include <string>
#include <vector>

namespace engine {
class Image;
class SceneObject;
class Text;
} // namespace engine

namespace StudioZorvik {
class ZorvikButton;
}

namespace StudioZorvik::BoosterSystem {

/// One row of the booster table (Data/BoosterDatas.json).
struct BoosterData {
    int Id = 0;
    std::string Name;
    std::string Description;
    BoosterType Type = BoosterType::Magnet;
    std::string Icon;
    std::vector<std::string> UpgradeSprites;
};

/// Reads the booster table; a missing or bad file gives the two boosters and the coming-soon row.
std::vector<BoosterData> LoadBoosterDatas(const std::string& path = "Data/BoosterDatas.json");

class BoosterUpgradePanelController;

class BoosterUpgradeItemView : public engine::CellView {
public:
    engine::Text* _headerText = nullptr;
    engine::Text* _descriptionText = nullptr;
    engine::Image* _boosterIconImage = nullptr;
    std::vector<engine::Image*> _boosterLevelImages;
    std::vector<engine::Text*> _boosterLevelTexts;
    ZorvikButton* _upgradeButton = nullptr;
    engine::Text* _upgradePriceText = nullptr;
    engine::Image* _upgradeButtonDiamondImage = nullptr;
    engine::SceneObject* _completedText = nullptr;
    engine::SceneObject* _boosterComingContainer = nullptr;
    std::string _completedSprite = "bar_gold";
    std::string _completedBoosterBackgroundSprite = "panel_gold";
    engine::Image* _backgroundImage = nullptr;

    void SetData(BoosterUpgradePanelController* panelController, const BoosterData* boosterData);
    void OnUpgradeButtonClicked();
    int UpgradePrice() const { return _upgradePrice; }
    bool IsFilling() const { return _filling; }
    void OnDisable() override;

private:
    void SetBoosterLevel();
    void SetCompletedUI();
    void FillStep(int bar);
    void MarkBarText(int bar);

    BoosterUpgradePanelController* _panelController = nullptr;
    const BoosterData* _boosterData = nullptr;
    int _upgradePrice = -1;
    int _boosterLevel = 0;
    std::vector<int> _madeTextSizes;
    bool _bound = false;
    bool _filling = false;
    engine::DelayedCallHandle _fill;
};

class BoosterUpgradePanel : public ZorvikPanel, public engine::IListViewDataSource {
public:
    ZorvikButton* _exitButton = nullptr;
    ZorvikButton* _getFreeButton = nullptr;
    engine::Text* _getFreeButtonText = nullptr;
    engine::ListView* _scroller = nullptr;
    BoosterUpgradeItemView* _rowTemplate = nullptr;

    void Initialize(UIManager* uiManager, ZorvikPanelController* panelController) override;
    void OnShown() override;
    void OnHide() override;
    void SetData(const std::vector<BoosterData>* datas) { _boosterDataList = datas; }
    void OnGetFreeButtonClicked();

    int GetNumberOfCells(engine::ListView* list) override;
    float GetCellViewSize(engine::ListView* list, int dataIndex) override;
    engine::CellView* GetCellView(engine::ListView* list, int dataIndex, int cellIndex) override;
    BoosterUpgradeItemView* RowOf(int dataIndex) const;

private:
    const std::vector<BoosterData>* _boosterDataList = nullptr;
    std::vector<engine::Ref<BoosterUpgradeItemView>> _cells;
    engine::DelayedCallHandle _reload;
};

class BoosterUpgradePanelController : public ZorvikPanelController {
public:
    std::string _boosterDatas = "Data/BoosterDatas.json";

    void Initialize(UIManager* uiManager, int activeIndex) override;
    /// The price of the next upgrade, or -1.
    static int GetBoosterUpgradePrice(BoosterType type);
    /// Queues the need-more-diamonds popup.
    void ShowNeedMoreDiamondPopupPanel();
    const std::vector<BoosterData>& Datas() const { return _datas; }
    /// The rows' names and descriptions in the active language (a text the language lacks stays).
    void Localize();
    void OnLanguageChanged(LanguageType language);
    void OnDestroy() override;
    ~BoosterUpgradePanelController() override { OnDestroy(); }

private:
    bool _listening = false;
    std::vector<BoosterData> _datas;
    BoosterUpgradePanel* _boosterUpgradePanel = nullptr;
};

/// The panel generation's menu button.
class BoosterMenuView : public MenuView {
public:
    engine::Image* _exclamationMarkImage = nullptr;

    void Initialize(UIManager* uiManager) override;
    bool CanShown() override;
    void ShowView() override;
    void HideView() override;
    void OnButtonClicked() override;
    bool IsMarkShown() const;

private:
    int MarkId() const;
    void ControlExclamationMark();
};

/// A card of the card generation.
class BoosterCard : public MenuView {
public:
    BoosterType _boosterType = BoosterType::Magnet;
    std::string _boosterIcon;
    /// The preference that holds the level ("MagnetBoosterLevel" or "X2BoosterLevel").
    std::string _boosterLevelPrefKey = "MagnetBoosterLevel";
    engine::SceneObject* _rwContent = nullptr;
    engine::SceneObject* _diamondContent = nullptr;
    engine::SceneObject* _maxContent = nullptr;
    engine::SceneObject* _shineParticle = nullptr;
    engine::Image* _backgroundImage = nullptr;
    std::string _diamondBG = "card_blue";
    std::string _rwBG = "card_pink";
    std::string _maxBG = "card_gold";
    engine::Text* _boosterLevel = nullptr;
    engine::Image* _boosterIconImage = nullptr;
    engine::Text* _boosterLevelDiamond = nullptr;

    enum class Look { Ad, Diamond, Max };

    void Initialize(UIManager* uiManager) override;
    bool CanShown() override;
    void ShowView() override;
    void HideView() override;
    void OnButtonClicked() override;
    void OnDestroy() override;
    ~BoosterCard() override;
    void UpdateUI();
    Look CurrentLook() const { return _look; }
    /// The ad finished: one level up for free.
    void OnRewardedFinished();

private:
    int StoredLevel() const;
    void SetStoredLevel(int level);
    void Pulse();
    void Upgraded(const std::string& upgradeType);

    Look _look = Look::Ad;
    float _boosterIconOriginalYPos = 0;
    float _boosterIconOriginalHeight = 0;
    engine::Vector3 _initScale{1, 1, 1};
    engine::Sequence _scaleSequence;
    std::size_t _moneyListener = 0;
    bool _cached = false;
};

} // namespace StudioZorvik::BoosterSystem
