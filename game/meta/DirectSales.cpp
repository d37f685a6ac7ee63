/*
 * Drives an entry panel and the bonus-level panel behind it, with the entry button and info box
 * shown only while IsDirectSalesActive answers true. DirectSalesPanelController raises its look
 * data through the UIManager, and BonusLevelPanel, which subscribes in its Initialize, paints
 * itself from that data. A tap on the entry button hides the entry panel and asks the UIManager
 * for the bonus-level one. From there the exit button returns the game to the main panel status,
 * while a finished reward raises the static start event.
 */
#include "game/meta/DirectSales.h"

#include "game/core/GameManager.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteValues.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/ZorvikButton.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace StudioZorvik {

bool DirectSalesValues::IsDirectSalesActive() {
    return RemoteValues::OmbrelActive();
}

void DirectSalesPanelController::Initialize(UIManager* uiManager, int activeIndex) {
    ZorvikPanelController::Initialize(uiManager, activeIndex);
    // Both events here are raised after the base set-up. The look data goes out as a pointer to
    // this controller's own member, so a receiver that kept the pointer would depend on the
    // controller staying alive.
    if (OnSetDirectSalesSprites.Count() > 0) OnSetDirectSalesSprites.Invoke();
    if (uiManager != nullptr) UIManager::Raise(uiManager->OnSetBonusLevelPanelData, &_bonusLevelPanelData);
}

void DirectSalesPanelController::BonusLevelStart() {
    if (OnDirectSalesBonusLevelStart.Count() > 0) OnDirectSalesBonusLevelStart.Invoke();
}

void DirectSalesPanel::Initialize(UIManager* uiManager, ZorvikPanelController* panelController) {
    ZorvikPanel::Initialize(uiManager, panelController);
    if (_bonusLevelButton != nullptr)
        _bonusLevelButton->OnClick().AddListener([this] { ShowBonusLevelPanel(); });
    if (uiManager != nullptr) {
        // The info box is a plain scene object, so its Image is looked up first and an object
        // without one keeps its look.
        if (_directSalesInfoContainer != nullptr)
            if (auto* image = _directSalesInfoContainer->GetComponent<engine::Image>())
                image->SetSprite(uiManager->GetSprite(DirectSalesValues::SpriteListId, "info_background"));
        if (_directSalesLogoImage != nullptr)
            _directSalesLogoImage->SetSprite(
                uiManager->GetSprite(DirectSalesValues::SpriteListId, "bonus_level_button_logo"));
    }
    const bool on = DirectSalesValues::IsDirectSalesActive();
    if (_directSalesInfoContainer != nullptr) _directSalesInfoContainer->SetActive(on);
    // The button's parent is switched rather than the button itself, so whatever else sits under
    // that parent appears and disappears with it.
    if (_bonusLevelButton != nullptr && _bonusLevelButton->GetTransform()->Parent() != nullptr)
        _bonusLevelButton->GetTransform()->Parent()->GetSceneObject()->SetActive(on);
}

void DirectSalesPanel::OnShown() {
    ZorvikPanel::OnShown();
    const bool on = DirectSalesValues::IsDirectSalesActive();
    if (_bonusLevelButton != nullptr && _bonusLevelButton->GetTransform()->Parent() != nullptr)
        _bonusLevelButton->GetTransform()->Parent()->GetSceneObject()->SetActive(on);
    if (on) {
        // The first show reports the pop-up and leaves the info box as Initialize set it; later
        // shows hide the box instead. The flag is set below even when the campaign is off, so it
        // records that the panel was shown, not that the pop-up was seen.
        if (!_isOmbrelShown)
            AnalyticsManager::Instance()->SendPanelShown(PrefManager::GetLevel(), "ombrel_pop_up");
        else if (_directSalesInfoContainer != nullptr)
            _directSalesInfoContainer->SetActive(false);
    }
    _isOmbrelShown = true;
}

void DirectSalesPanel::OnHide() {
    ZorvikPanel::OnHide();
    if (_directSalesInfoContainer != nullptr) _directSalesInfoContainer->SetActive(false);
    if (_bonusLevelButton != nullptr && _bonusLevelButton->GetTransform()->Parent() != nullptr)
        _bonusLevelButton->GetTransform()->Parent()->GetSceneObject()->SetActive(false);
}

void DirectSalesPanel::ShowBonusLevelPanel() {
    if (_panelController != nullptr) _panelController->HidePanel();
    if (_uiManager != nullptr) _uiManager->ShowBonusLevelPanel();
}

void BonusLevelPanelController::Initialize(UIManager* uiManager, int) {
    ZorvikPanelController::Initialize(uiManager, 0);
    // The campaign's controller raises the look data as it initialises, so while the campaign is
    // off BonusLevelPanel receives none from it and keeps the look of the scene.
    if (DirectSalesValues::IsDirectSalesActive() && _directSalesPanelController != nullptr)
        _directSalesPanelController->Initialize(uiManager, 0);
}

void BonusLevelPanel::Initialize(UIManager* uiManager, ZorvikPanelController* panelController) {
    ZorvikPanel::Initialize(uiManager, panelController);
    if (uiManager != nullptr)
        uiManager->OnSetBonusLevelPanelData += ZorvikHandler<const BonusLevelPanelData*>(
            [this](const BonusLevelPanelData* data) {
                if (data != nullptr) SetBonusLevelPanelData(*data);
            },
            "SetBonusLevelPanelData");
    if (_exitButton != nullptr) _exitButton->OnClick().AddListener([this] { OnExitButtonClicked(); });
    if (_enterButton != nullptr) _enterButton->OnClick().AddListener([this] { OnEnterButtonClicked(); });
}

void BonusLevelPanel::SetBonusLevelPanelData(const BonusLevelPanelData& data) {
    // An empty sprite name means "keep the scene's sprite". Colours and the header text have no
    // such marker and are applied each time, so an empty HeaderText blanks the header.
    if (_backgroundImage != nullptr && !data.BackgroundSprite.empty())
        _backgroundImage->SetSprite(data.BackgroundSprite);
    if (_headerText != nullptr) {
        _headerText->SetText(data.HeaderText);
        _headerText->SetColor(data.HeaderTextColor);
    }
    if (_loadingImage != nullptr && !data.LoadingSprite.empty()) _loadingImage->SetSprite(data.LoadingSprite);
    if (_loadingText != nullptr) _loadingText->SetColor(data.LoadingTextColor);
    if (_exitButton != nullptr)
        if (auto* image = _exitButton->GetComponent<engine::Image>()) image->SetColor(data.ExitButtonColor);
    if (_enterButton != nullptr && !data.EnterButtonSprite.empty())
        if (auto* image = _enterButton->GetComponent<engine::Image>())
            image->SetSprite(data.EnterButtonSprite);
    if (_enterButtonText != nullptr) _enterButtonText->SetColor(data.EnterButtonTextColor);
}

void BonusLevelPanel::OnShown() {
    ZorvikPanel::OnShown();
    // Puts the panel back to its starting state on each show: the loading object hidden, the enter
    // button visible.
    if (_loadingObject != nullptr) _loadingObject->SetActive(false);
    if (_enterButton != nullptr) _enterButton->GetSceneObject()->SetActive(true);
    if (_uiManager != nullptr) UIManager::Raise(_uiManager->OnFirstClickControl, true);
}

void BonusLevelPanel::OnExitButtonClicked() {
    if (_panelController != nullptr) _panelController->HidePanel();
    if (GameManager* gm = GameManager::instance()) gm->ActiveStatus(GameStatus::MainPanel);
}

void BonusLevelPanel::OnRewardedFinished() {
    // The panel is hidden before the start event goes out, so listeners run after the hide
    // request. With no listener the reward only closes the panel.
    if (_panelController != nullptr) _panelController->HidePanel();
    DirectSalesPanelController::BonusLevelStart();
}

} // namespace StudioZorvik
