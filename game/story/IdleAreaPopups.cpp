/*
 * Runs three story popups: a text popup, a variant that can lead on to the rename view, and a
 * reward popup. The text popups share one show, refresh and hide path and differ in the text key
 * they supply and in what hiding triggers. The reward popup starts from ShowIfDue, which tests
 * stored progress, records the item id in the static RewardId and asks the UI manager to show the
 * popup. OnShown then raises the unlock for that id and dresses a preview character on a stage
 * that is built on first use and reused afterwards.
 */
#include "game/story/IdleAreaPopups.h"

#include "game/character/CharacterChanger.h"
#include "game/character/ModelInfo.h"
#include "game/character/ShowroomCharacter.h"
#include "game/core/LangVal.h"
#include "game/core/LanguageInitializer.h"
#include "game/core/RemoteValues.h"
#include "game/core/ShopPrefManager.h"
#include "game/core/records/ShopTypes.h"
#include "game/framework/GameObjectExt.h"
#include "game/story/IdleAreaPanelController.h"
#include "game/story/IdleAreaPrefManager.h"
#include "game/story/StoryProgress.h"
#include "game/ui/PopupPanelController.h"
#include "game/ui/UIManager.h"
#include "game/ui/ZorvikButton.h"

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"

namespace StudioZorvik::IdleStory {

// ---- information popup -------------------------------------------------------------------------

int IdleAreaInfoPopupPanel::TextKey() const {
    return static_cast<int>(LangVal::STORYINFO);
}

// Can run repeatedly: the made text is captured once, so a later call cannot mistake an already
// translated text for the fallback, and the listeners are added once, so a tap does not call Hide
// twice.
void IdleAreaInfoPopupPanel::Initialize() {
    if (!_madeTextTaken && _infoText != nullptr) {
        _madeTextTaken = true;
        _madeText = _infoText->GetText();
    }
    if (!_wired) {
        _wired = true;
        // Hide is virtual, so in the more-story popup these same listeners run its override.
        for (ZorvikButton* b : {_backgroundObjectButton, _backButton})
            if (b != nullptr) b->OnClick().AddListener([this] { Hide(); });
    }
    // Deactivates the object directly instead of calling Hide, so setting up sends no
    // "info_panel_closed" event.
    GetSceneObject()->SetActive(false);
}

// A missing language record and an empty entry both end as an empty string, which selects
// _madeText. The lookup is repeated on each Show, so a language changed in between is picked up.
void IdleAreaInfoPopupPanel::RefreshText() {
    if (_infoText == nullptr) return;
    LanguageInitializer* languages = LanguageInitializer::instance();
    LocalizationBase* record = languages ? languages->ActiveLanguage() : nullptr;
    const std::string text = record ? record->Get(static_cast<LangVal>(TextKey())) : std::string();
    _infoText->SetText(text.empty() ? _madeText : text);
}

void IdleAreaInfoPopupPanel::Show() {
    RefreshText();
    GetSceneObject()->SetActive(true);
}

bool IdleAreaInfoPopupPanel::IsShown() const {
    return GetSceneObject()->ActiveSelf();
}

void IdleAreaInfoPopupPanel::Hide() {
    // A second tap on an already hidden popup must not report another close.
    if (!IsShown()) return;
    GetSceneObject()->SetActive(false);
    StoryProgress::SendIdleEvent("info_panel_closed");
}

// ---- more-story popup --------------------------------------------------------------------------

int IdleAreaMoreStoryUnlockedInfoPopupPanel::TextKey() const {
    return static_cast<int>(LangVal::STORYMORECONTENT);
}

void IdleAreaMoreStoryUnlockedInfoPopupPanel::Initialize(IdleAreaPanelController* controller) {
    _panelController = controller;
    IdleAreaInfoPopupPanel::Initialize();
}

void IdleAreaMoreStoryUnlockedInfoPopupPanel::Hide() {
    // The base Hide has the same guard, but its return would not stop this method, and the rename
    // view could then open without a popup having closed.
    if (!IsShown()) return;
    IdleAreaInfoPopupPanel::Hide();
    if (RemoteValues::IdleLevelNameChangeForceLandingActive() &&
        !IdleAreaPrefManager::GetIdleAreaNameChangeEntry() && _panelController != nullptr)
        if (IdleAreaPanel* hud = _panelController->Hud()) hud->ShowNameChangeView();
}

// ---- end-of-story reward popup -------------------------------------------------------------------

bool IdleAreaRewardPopupPanel::IsDue(const std::string& rewardId) {
    return RemoteValues::IsIdleLevelEndActive() && !rewardId.empty() &&
           IdleAreaPrefManager::GetIdleAreaStoryFinished() &&
           !IdleAreaPrefManager::GetIdleAreaRewardClaimed();
}

bool IdleAreaRewardPopupPanel::ShowIfDue(UIManager* ui, const std::string& rewardId) {
    if (ui == nullptr || !IsDue(rewardId)) return false;
    // Must be set before ShowPopup, because OnShown and DressPreview read the id from here.
    RewardId = rewardId;
    ui->ShowPopup(PopupKey, UI::OpenType::self_open);
    // With the claim stored, IsDue turns false and the next call returns false without showing the
    // popup again.
    IdleAreaPrefManager::SetIdleAreaRewardClaimed(true);
    return true;
}

void IdleAreaRewardPopupPanel::Initialize(UIManager* uiManager, PopupPanelController* popupPanelController) {
    ZorvikPopupPanel::Initialize(uiManager, popupPanelController);
    if (_wired) return;
    _wired = true;
    if (_backButton != nullptr) _backButton->OnClick().AddListener([this] { OnBackButtonClicked(); });
    if (_shopButton != nullptr) _shopButton->OnClick().AddListener([this] { OnShopButtonClicked(); });
}

void IdleAreaRewardPopupPanel::OnShown() {
    ZorvikPopupPanel::OnShown();
    if (_uiManager != nullptr && !RewardId.empty())
        UIManager::Raise(_uiManager->OnUnlockShopItem, RewardId, Analytics::EventSource::Undefined);
    DressPreview();
}

void IdleAreaRewardPopupPanel::DressPreview() {
    if (!_stage && _stageTemplate != nullptr) {
        engine::SceneObject* stage = engine::Object::Instantiate(_stageTemplate);
        _stage = stage;
        // The search includes inactive children, and a character that is already assigned takes
        // precedence over it.
        if (_showroomCharacter == nullptr)
            _showroomCharacter = stage->GetComponentInChildren<ShowroomCharacter>(true);
    }
    if (_stage) _stage->SetActive(true);
    ShowroomCharacter* preview = _showroomCharacter;
    if (preview == nullptr || preview->CharacterChanger == nullptr || RewardId.empty()) return;
    // The reward skin with the player's own hair style and colour.
    preview->GetSceneObject()->SetActive(true);
    preview->CharacterChanger->SetDress(RewardId);
    if (SkinSystem::ModelInfo* model = preview->Model()) model->GetSceneObject()->SetActive(true);
    preview->IgnoreMaterialSet = ShopPrefManager::HasHair();
    GameObjectExt::SetLayerRecursively(preview->GetSceneObject(), "UI");
    if (preview->SetHairType(ShopPrefManager::GetActiveItem(ShopType::HairStyle))) {
        // The weak reference covers a preview destroyed during the delay, and killing the earlier
        // call first leaves at most one pending.
        engine::Ref<ShowroomCharacter> ref(preview);
        _boing.Kill();
        _boing = engine::DelayedCall::Run(ShowroomCharacter::BoingDelay, [ref] {
            if (ref) ref->UpdateBoing();
        });
    }
    if (ShopPrefManager::HasHair()) preview->SetHair(ShopPrefManager::GetActiveItem(ShopType::Hair));
    preview->PlayAnimation(0);
}

void IdleAreaRewardPopupPanel::OnHide() {
    // The stage is only switched off here, so the next showing reuses it.
    _boing.Kill();
    if (_stage) _stage->SetActive(false);
}

void IdleAreaRewardPopupPanel::OnDestroy() {
    _boing.Kill();
    // The stage was instantiated without a parent, so it would outlive the popup if it were not
    // destroyed here.
    if (_stage) engine::Object::Destroy(_stage.Get());
}

void IdleAreaRewardPopupPanel::OnBackButtonClicked() {
    Close();
}

void IdleAreaRewardPopupPanel::Close() {
    // Through the popup controller, so its dim background and queue go with the popup.
    if (_popupPanelController != nullptr && _popupPanelController->ActivePopup() == this)
        _popupPanelController->HidePopup();
    else
        Hide();
}

void IdleAreaRewardPopupPanel::OnShopButtonClicked() {
    // An empty id skips the shop request, but the popup still closes.
    if (_uiManager != nullptr && !RewardId.empty())
        UIManager::Raise(_uiManager->OnShopControllerOpenShopAndSelectItem, RewardId);
    Close();
}

} // namespace StudioZorvik::IdleStory
