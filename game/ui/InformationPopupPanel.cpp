/*
 * Runs two popups: tutorial pages shown once per player, and the notice for a still-locked
 * feature. A tutorial page starts with a status event, passes the check in Due, and is queued by
 * ShowByType before the popup controller is asked to open. OnShown then takes the oldest queued
 * type, fills the view and stores the page as seen. Closing either flies the popup to a registered
 * close point or hides it at once. The locked-feature popup has no queue: it picks its record by
 * the feature key in its open parameters at each showing.
 */
#include "game/ui/InformationPopupPanel.h"

#include "game/framework/FelUtil.h"

#include "game/core/GameManager.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteValues.h"
#include "game/runner/level/LevelManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/LeaderboardViews.h"
#include "game/ui/MainPanel.h"
#include "game/ui/MainPanelController.h"
#include "game/ui/PopupPanelController.h"
#include "game/ui/UIManager.h"
#include "game/ui/ZorvikButton.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Resources.h"
#include "engine/sdk/VideoPlayer.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace StudioZorvik {

namespace {

// An index past the end gives one shared empty string, so parallel lists of unequal length can be
// read by one index. The result is a reference, valid only while the list stays unchanged.
const std::string& At(const std::vector<std::string>& v, std::size_t i) {
    static const std::string empty;
    return i < v.size() ? v[i] : empty;
}

// The stored flag is written in OnShown, not when a page is requested, so a page still waiting in
// the queue counts as due.
bool Due(InformationPanelType type, bool switchOn, bool levelHolds) {
    return switchOn && levelHolds && !PrefManager::GetInformationPanelInfo(type);
}

} // namespace

void InformationPopupPanel::Awake() {}

// Must run once per popup: datas is cleared and refilled, but the close button would gain a second
// listener.
void InformationPopupPanel::ReadPages() {
    if (closeButObject != nullptr) closeButton = closeButObject->GetComponent<engine::Button>();
    if (closeButton != nullptr) closeButton->OnClick().AddListener([this] { OnCloseButtonClicked(); });
    cg = GetSceneObject()->GetComponent<engine::CanvasGroup>();
    // Its place in the popups' rectangle, not on the screen: the screen may change size after this.
    cachedPos = GetTransform()->LocalPosition();
    // Closing toward a button scales the popup to zero, so the authored scale is kept here for
    // OnShown to restore.
    cachedScale = GetTransform()->LocalScale();
    datas.clear();
    // _pageTypes decides how many rows are read. With three types and two titles, the third page
    // is still made, with an empty title.
    for (std::size_t i = 0; i < _pageTypes.size(); ++i) {
        InformationPanelData page;
        const std::optional<InformationPanelType> pageType =
            EnumNames::Parse<InformationPanelType>(_pageTypes[i]);
        // An unknown type name drops its row only. The index still advances, so the later rows
        // keep their own texts.
        if (!pageType) continue;
        page.type = *pageType;
        page.eventname = At(_pageEvents, i);
        page.title = At(_pageTitles, i);
        page.subtitle = At(_pageSubtitles, i);
        page.content = At(_pageContents, i);
        page.clip = At(_pageClips, i);
        datas.push_back(page);
    }
}

// The subscriptions are made here rather than at the first showing, because these events are what
// request the showing. Each one needs its counterpart in the destructor.
void InformationPopupPanel::Initialize(UIManager* uiManager, PopupPanelController* popupPanelController) {
    ZorvikPopupPanel::Initialize(uiManager, popupPanelController);
    ReadPages();
    GameManager::OnGameStatusMainPanel +=
        ZORVIK_METHOD(this, &InformationPopupPanel::InitializationOnMainPanel);
    GameManager::OnGameStatusInGame += ZORVIK_METHOD(this, &InformationPopupPanel::InitializationOnInGame);
    Felmora::LevelManager::OnLevelCreated += ZORVIK_METHOD(this, &InformationPopupPanel::OnLevelCreated);
}

// Both delayed calls hold plain pointers, to the close object and to the popup controller, and
// must not fire once the scene is being taken down.
void InformationPopupPanel::OnDestroy() {
    _showClose.Kill();
    _hideLater.Kill();
}

// A popup that never showed gets no destroy call: the static events are left here.
InformationPopupPanel::~InformationPopupPanel() {
    // The close points are the menu's buttons, which go with this scene.
    closePoints.clear();
    GameManager::OnGameStatusMainPanel -=
        ZORVIK_METHOD(this, &InformationPopupPanel::InitializationOnMainPanel);
    GameManager::OnGameStatusInGame -= ZORVIK_METHOD(this, &InformationPopupPanel::InitializationOnInGame);
    Felmora::LevelManager::OnLevelCreated -= ZORVIK_METHOD(this, &InformationPopupPanel::OnLevelCreated);
}

// Looks through the new level's records before the run starts. Record 61 raises the flag only
// while the page is unseen, 62 in either case; Due reads the stored flag again before anything is
// requested.
void InformationPopupPanel::OnLevelCreated(int) {
    Felmora::LevelManager* builder = Felmora::LevelManager::Instance;
    const LevelScriptable* level = builder != nullptr ? builder->LastCreatedLevel : nullptr;
    if (level == nullptr) return;
    const bool shown =
        PrefManager::GetInformationPanelInfo(InformationPanelType::MovingRoadsInformationPanel);
    for (const CapturedData& record : level->CapturedDatas)
        if ((record.PrefabID == 61 && !shown) || record.PrefabID == 62) showMovingRoads = true;
}

std::string InformationPopupPanel::ClipOf(const InformationPanelData& page) {
    if (!page.clip.empty() && engine::Resources::Exists(page.clip)) return page.clip;
    return kPlaceholderClip;
}

// The first page of a type wins if the data holds two. The pointer leads into datas and is valid
// until ReadPages refills it; null means that no such page was read.
const InformationPanelData* InformationPopupPanel::Page(InformationPanelType pageType) const {
    for (const InformationPanelData& page : datas)
        if (page.type == pageType) return &page;
    return nullptr;
}

// The type is queued before ShowPopup, so that OnShown finds it even if the popup opens within
// that call. A type without a page is refused here and never enters the queue.
void InformationPopupPanel::ShowByType(InformationPanelType pageType) {
    if (Page(pageType) == nullptr || _popupPanelController == nullptr) return;
    _requests.push_back(pageType);
    _popupPanelController->ShowPopup("InformationPopupPanel", UI::OpenType::self_open, nullptr, true);
}

// Runs at each return to the menu. The leaderboard button is registered again every time, whether
// or not its page is due, because closing that page erases the entry. Several pages can be due at
// once; they are queued in the order of the checks.
void InformationPopupPanel::InitializationOnMainPanel() {
    const int level = PrefManager::GetLevel();
    if (_uiManager != nullptr && _uiManager->_mainPanelController != nullptr)
        if (MainPanel* menu = _uiManager->_mainPanelController->GetMainPanel())
            if (menu->_leaderboardMenuView != nullptr && menu->_leaderboardMenuView->EntryButton() != nullptr)
                closePoints[InformationPanelType::LeaderboardInformationPanel] =
                    dynamic_cast<const engine::RectTransform*>(
                        menu->_leaderboardMenuView->EntryButton()->GetTransform());
    // This page needs two switches, its own and the booster feature's. The level is a lower bound:
    // with a panel level of 5, a player already at level 8 who has not seen the page still gets
    // it.
    if (Due(InformationPanelType::BoosterInformationPanel,
            RemoteValues::BoosterUpgradeInfoPanelActive() && RemoteValues::IsBoosterUpgradeActive(),
            level >= RemoteValues::BoosterUpgradeInfoPanelLevel()))
        ShowByType(InformationPanelType::BoosterInformationPanel);
    if (Due(InformationPanelType::LeaderboardInformationPanel, RemoteValues::LeaderboardInfoPanelActive(),
            level >= RemoteValues::LeaderboardInfoPanelLevel()))
        ShowByType(InformationPanelType::LeaderboardInformationPanel);
    if (Due(InformationPanelType::DailyMissionInformationPanel, RemoteValues::DailyMissionInfoPanelActive(),
            level >= RemoteValues::DailyMissionInfoPanelLevel()))
        ShowByType(InformationPanelType::DailyMissionInformationPanel);
}

void InformationPopupPanel::InitializationOnInGame() {
    // Unlike the menu pages, this one asks for the exact level: with a panel level of 5, a player
    // starting level 6 no longer gets it.
    if (Due(InformationPanelType::InformationPanel, RemoteValues::InformationPanelActive(),
            PrefManager::GetLevel() == RemoteValues::InformationPanelLevel()))
        ShowByType(InformationPanelType::InformationPanel);
    if (Due(InformationPanelType::MovingRoadsInformationPanel, RemoteValues::MovingRoadsInfoPanelActive(),
            showMovingRoads)) {
        ShowByType(InformationPanelType::MovingRoadsInformationPanel);
        // Lowered with the request, so later runs do not ask again until OnLevelCreated raises it.
        showMovingRoads = false;
    }
}

// Each showing uses up one request. With none waiting, the type of the previous showing is kept.
void InformationPopupPanel::OnShown() {
    ZorvikPopupPanel::OnShown();
    if (!_requests.empty()) {
        type = _requests.front();
        _requests.pop_front();
    }
    if (const InformationPanelData* page = Page(type)) data = *page;
    // Undoes what an earlier flight to a close point left behind: moved, shrunk to zero and faded.
    GetTransform()->SetLocalPosition(cachedPos);
    GetTransform()->SetLocalScale(cachedScale);
    if (cg != nullptr) cg->SetAlpha(1.0f);
    // The pages' words are the English captions of the tables' keys, read in the language shown now.
    if (titleText != nullptr) titleText->SetText(Felmora::FelUtil::SceneCaption(data.title));
    if (subtitleText != nullptr) subtitleText->SetText(Felmora::FelUtil::SceneCaption(data.subtitle));
    if (contentText != nullptr) contentText->SetText(Felmora::FelUtil::SceneCaption(data.content));
    if (vp != nullptr) vp->SetClip(ClipOf(data));
    AnalyticsManager::Instance()->SendPanelShown(PrefManager::GetLevel(), data.eventname);
    // Stored on showing, not on closing, so a player who quits with the page open does not get it
    // again.
    PrefManager::SetInformationPanelInfo(type, true);
    // The page can't be closed until InformationPanelDuration has passed. The delayed call
    // captures the object alone, not this popup.
    if (closeButObject != nullptr) closeButObject->SetActive(false);
    engine::SceneObject* close = closeButObject;
    _showClose = engine::DelayedCall::Run(RemoteValues::InformationPanelDuration(), [close] {
        if (close != nullptr) close->SetActive(true);
    });
    if (vp != nullptr) vp->Play();
    if (closeButton != nullptr) closeButton->SetInteractable(true);
}

// The button goes dead at the first tap, so a second tap during the closing flight neither hides
// the popup again nor sends the event twice. OnShown makes it live again.
void InformationPopupPanel::OnCloseButtonClicked() {
    if (closeButton != nullptr) {
        if (!closeButton->IsInteractable()) return;
        closeButton->SetInteractable(false);
    }
    auto point = closePoints.find(type);
    if (point != closePoints.end() && point->second != nullptr && _popupPanelController != nullptr) {
        _popupPanelController->HideBackground();
        engine::Transform* t = GetTransform();
        engine::TransformTweens::Scale(t, 0.0f, panelCloseAnimationSpeed)
            .SetEase(engine::Ease::InOutSine)
            .SetTarget(t);
        // The target is read at the tap. panelCloseAnimationSpeed is a duration: at 0.5 the move
        // and the shrinking take half a second and the fade a full one, so the popup hides before
        // the fade has ended.
        engine::TransformTweens::Move(t, point->second->Position(), panelCloseAnimationSpeed)
            .SetEase(engine::Ease::InOutSine)
            .SetTarget(t);
        if (cg != nullptr) engine::UiTweens::Fade(cg, 0.0f, panelCloseAnimationSpeed * 2).SetTarget(cg);
        PopupPanelController* popups = _popupPanelController;
        _hideLater = engine::DelayedCall::Run(panelCloseAnimationSpeed, [popups] { popups->HidePopup(); });
        // Erased last, since the move above still reads the entry.
        closePoints.erase(point);
    } else if (_popupPanelController != nullptr) {
        _popupPanelController->HidePopup();
    }
    AnalyticsManager::Instance()->SendButtonTapped(PrefManager::GetLevel(), data.eventname + "_closed");
}

// A close button still waiting to appear must not pop up early in the next showing. Killing the
// transform's tweens can leave it midway, which OnShown puts right.
void InformationPopupPanel::OnHide() {
    if (vp != nullptr) vp->Stop();
    _showClose.Kill();
    engine::Tween::KillTarget(GetTransform());
}

// ---- Locked feature ----------------------------------------------------------------------------------

void LockedFeatureInfoPopupPanel::Initialize(UIManager* uiManager,
                                             PopupPanelController* popupPanelController) {
    ZorvikPopupPanel::Initialize(uiManager, popupPanelController);
    if (_exitButton != nullptr) _exitButton->OnClick().AddListener([this] { OnExitButtonClicked(); });
    if (_playLevelsButton != nullptr)
        _playLevelsButton->OnClick().AddListener([this] { OnPlayLevelsButtonClicked(); });
}

void LockedFeatureInfoPopupPanel::OnShown() {
    ZorvikPopupPanel::OnShown();
    SetData();
}

// Without a string under "feature_type" the popup keeps its previous contents.
void LockedFeatureInfoPopupPanel::SetData() {
    const AnalyticsValue* value = OpenParameters().Find("feature_type");
    const std::string* key = value != nullptr ? value->As<std::string>() : nullptr;
    if (key == nullptr) return;
    _featureType = *key;
    // Finds the record's row; the first match wins. An unknown key leaves the index at the end of
    // the keys, which gives level 0, empty texts and a hidden picture when the lists are equally
    // long.
    std::size_t i = 0;
    while (i < _featureKeys.size() && _featureKeys[i] != _featureType)
        ++i;
    const int defaultLevel = i < _defaultStartLevels.size() ? _defaultStartLevels[i] : 0;
    std::string description = Felmora::FelUtil::SceneCaption(At(_descriptionTexts, i));
    const std::string& levelKey = At(_startLevelKeys, i);
    // A record without a remote key uses its default level directly; otherwise the default is the
    // fallback of the remote value.
    const int level = levelKey.empty() ? defaultLevel : RemoteValues::GetInt(levelKey, defaultLevel);
    // The caption is looked up with {0} still in it, then the first {0} is replaced: "Reach level
    // {0}" with 12 becomes "Reach level 12".
    if (const std::size_t at = description.find("{0}"); at != std::string::npos)
        description.replace(at, 3, std::to_string(level));
    if (_headerText != nullptr) _headerText->SetText(Felmora::FelUtil::SceneCaption(At(_headerTexts, i)));
    if (_descriptionText != nullptr) _descriptionText->SetText(description);
    if (_playLevelsButtonText != nullptr)
        _playLevelsButtonText->SetText(Felmora::FelUtil::SceneCaption(At(_buttonTexts, i)));
    if (_featureImage != nullptr) {
        _featureImage->SetSprite(At(_featureSprites, i));
        _featureImage->GetSceneObject()->SetActive(i < _featureKeys.size());
    }
}

// Shared way out of both buttons, which differ only in the event name sent. The controller is
// asked to hide only while this popup is its active one; otherwise the popup hides itself, leaving
// another active popup alone.
void LockedFeatureInfoPopupPanel::Leave(ZorvikButton* button) {
    AnalyticsParameters parameters;
    parameters.Set("feature_type", _featureType);
    AnalyticsManager::Instance()->SendButtonTapped(
        PrefManager::GetLevel(), button != nullptr ? button->EventName : "", parameters, EventSource::menu);
    if (_popupPanelController != nullptr && _popupPanelController->ActivePopup() == this)
        _popupPanelController->HidePopup();
    else
        Hide();
}

void LockedFeatureInfoPopupPanel::OnExitButtonClicked() {
    Leave(_exitButton);
}

void LockedFeatureInfoPopupPanel::OnPlayLevelsButtonClicked() {
    Leave(_playLevelsButton);
}

} // namespace StudioZorvik
