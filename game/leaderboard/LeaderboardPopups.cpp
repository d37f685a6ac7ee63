/*
 * Runs the leaderboard's popups: the collected reward, the finished week's result, the name
 * change, the no-connection notice and the tier table. Initialize connects the button taps and,
 * for every popup but the collected reward, subscribes to the UI manager event that opens it, so
 * it has to run before that event is raised; CollectRewardShow is called directly. A name goes
 * from the field through Enter or DiamondButton to a connection check, then CheckName, NameChecked
 * and finally Done, which sends it. Callbacks that answer later hold an engine::Ref to their popup
 * and test it first, since the popup may be gone by then.
 */
#include "game/leaderboard/LeaderboardPopups.h"

#include "game/core/LanguageInitializer.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteValues.h"
#include "game/framework/FelUtil.h"
#include "game/framework/LanguageRecord.h"
#include "game/framework/ZorvikLogger.h"
#include "game/leaderboard/LeaderboardPanelController.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/ZorvikWebConnectionRequests.h"
#include "game/ui/UIManager.h"
#include "game/ui/ZorvikButton.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/routine/DelayedCall.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace StudioZorvik {

using namespace StudioZorvik::Analytics;

namespace {

// A null object is skipped, so a popup whose scene lacks an optional element still runs. The same
// holds for the other helpers here that take a pointer.
void Shown(engine::SceneObject* object, bool on) {
    if (object != nullptr) object->SetActive(on);
}
// Switches the whole scene object that holds the component, so hiding a button also hides whatever
// sits under it.
void Shown(engine::Component* component, bool on) {
    if (component != nullptr) component->GetSceneObject()->SetActive(on);
}
void Write(engine::Text* text, const std::string& value) {
    if (text != nullptr) text->SetText(value);
}
// Falls back to the key itself when there is no active language record or its text is empty, so a
// missing translation of KEEPGOING shows "KEEPGOING" rather than a blank label.
std::string Lang(const char* key) {
    const Felmora::LanguageRecord* record = Felmora::LanguageRecord::Active();
    std::string value = record != nullptr ? record->Get(key) : std::string();
    return value.empty() ? std::string(key) : value;
}
int Level() {
    return PrefManager::GetLevel();
}
engine::Vector3 PositionOf(engine::SceneObject* object) {
    return object != nullptr ? object->GetTransform()->Position() : engine::Vector3{};
}
// Counts as English while no LanguageInitializer exists. The end popup then takes its header from
// the remote tournament name instead of the translated text.
bool IsEnglish() {
    LanguageInitializer* language = LanguageInitializer::instance();
    return language == nullptr || language->activeLaneguageType == LanguageType::English;
}
// Adds a listener and removes none, so a panel's Initialize should run once; a second run would
// make each tap act twice.
void Listen(ZorvikButton* button, std::function<void()> action) {
    if (button != nullptr) button->OnClick().AddListener(std::move(action));
}

} // namespace

// ---- Collect reward

void LeaderboardCollectRewardPopupPanel::Initialize(UIManager* uiManager,
                                                    ZorvikPanelController* panelController) {
    ZorvikPanel::Initialize(uiManager, panelController);
    // The cast gives null for a controller of another type, which is why the pointer is tested
    // before each use.
    _leaderboardPanelController = dynamic_cast<LeaderboardPanelController*>(panelController);
    Listen(_collectButton, [this] { Collect(); });
}

// Fills the popup from the arguments and colours the rank frame by the tier the player reached in
// the previous week. It pays nothing itself: the counts are only displayed, and the diamond flight
// is requested through UI manager events.
void LeaderboardCollectRewardPopupPanel::CollectRewardShow(int hairCount, int diamondCount,
                                                           bool levelFailed) {
    Show();
    _levelFailed = levelFailed;
    _diamond = diamondCount;
    ButtonInteractable(true);
    const std::optional<LocalLbData>& previous = LeaderboardLocalData::previousLbData;
    // The frame is recoloured only if last week's player row, its tier and a gradient at that
    // tier's index all exist. With four gradients, index 3 is used and index 4 leaves the colour
    // as it was.
    if (previous && previous->playerData && _leaderboardPanelController != nullptr &&
        _rankFrameImage != nullptr)
        if (const LeaderboardTier* tier =
                _leaderboardPanelController->GetTierByPlayerRank(previous->playerData->rank))
            if (tier->ind >= 0 && static_cast<std::size_t>(tier->ind) < _rankFrameGradients.size())
                _rankFrameImage->SetColor(_rankFrameGradients[static_cast<std::size_t>(tier->ind)]);
    Write(_diamondCountText, std::to_string(diamondCount));
    Write(_hairCountText, std::to_string(hairCount));
    if (_uiManager == nullptr) return;
    // The start position goes out before the flight is requested, so that the diamonds leave from
    // this popup's icon and not from a position set earlier.
    UIManager::Raise(_uiManager->OnMoneyParticleFlySetStartPosition, PositionOf(_diamondIcon));
    UIManager::Raise(_uiManager->OnMoneyParticleFlyMoneyFly, true, EventInfoType::diamond,
                     EventInfoType::level_completed, true, true, false);
}

void LeaderboardCollectRewardPopupPanel::ButtonInteractable(bool on) {
    if (_collectButton != nullptr) _collectButton->SetInteractable(on);
}

// The button is switched off before the popup hides, so a second tap during closing does not raise
// OnCallAfterMoneyFly again.
void LeaderboardCollectRewardPopupPanel::Collect() {
    ButtonInteractable(false);
    Hide();
    if (_uiManager != nullptr) UIManager::Raise(_uiManager->OnCallAfterMoneyFly, false);
}

// ---- End of week

void LeaderboardEndPopupPanel::Initialize(UIManager* uiManager, ZorvikPanelController* panelController) {
    ZorvikPanel::Initialize(uiManager, panelController);
    _leaderboardPanelController = dynamic_cast<LeaderboardPanelController*>(panelController);
    Listen(_collectButton, [this] { Collect(); });
    if (uiManager != nullptr)
        uiManager->OnLeaderboardEndPopupPanelShow +=
            ZORVIK_METHOD(this, &LeaderboardEndPopupPanel::LeaderboardEndPopupPanelShow);
}

void LeaderboardEndPopupPanel::OnShown() {
    ZorvikPanel::OnShown();
    // The header in the language of now, before the week's row fills the rest in.
    Write(_leaderboardNameText, IsEnglish()
                                    ? RemoteValues::TournamentName()
                                    : Felmora::FelUtil::ScreenText("UI_HAIR_TOURNAMENT", "HAIR TOURNAMENT"));
    if (_weekNameText != nullptr)
        _weekNameText->SetText(Felmora::FelUtil::ScreenText(
            "UI_WEEK_N", "WEEK {}",
            _leaderboardPanelController != nullptr ? _leaderboardPanelController->WeekCount : 0));
    if (_uiManager != nullptr) UIManager::Raise(_uiManager->OnMoneyParticleFlyMoneyPanelControl, true);
}

// Opens the popup for one finished week's row. The source is kept because Collect needs it later,
// both to choose the analytics event and to pass on to the controller. A null row leaves the popup
// closed.
void LeaderboardEndPopupPanel::LeaderboardEndPopupPanelShow(const LeaderboardData* row,
                                                            LeaderboardRewardCollectSource source) {
    if (row == nullptr) return;
    Show();
    _openingSource = source;
    AnalyticsManager::Instance()->SendPanelPopped(Level(), "leaderboard_reward_screen");
    // The row is copied, so the popup does not depend on how long the caller's data lives.
    _playerData = *row;
    const LeaderboardTier* found = _leaderboardPanelController != nullptr
                                       ? _leaderboardPanelController->GetTierByPlayerRank(row->rank)
                                       : nullptr;
    // A rank that fits no tier gets a default-constructed tier, so the code below can read its
    // fields without testing a pointer.
    const LeaderboardTier tier = found != nullptr ? *found : LeaderboardTier{};
    Write(_leaderboardNameText, IsEnglish()
                                    ? RemoteValues::TournamentName()
                                    : Felmora::FelUtil::ScreenText("UI_HAIR_TOURNAMENT", "HAIR TOURNAMENT"));
    engine::Ref<LeaderboardEndPopupPanel> self(this);
    // The week label is written a moment later and reads WeekCount at that point, not now, so a
    // number that changes right after opening is still picked up.
    engine::DelayedCall::Run(0.01f, [self] {
        if (!self || self->_weekNameText == nullptr) return;
        const int weekCount =
            self->_leaderboardPanelController != nullptr ? self->_leaderboardPanelController->WeekCount : 0;
        self->_weekNameText->SetText(Felmora::FelUtil::ScreenText("UI_WEEK_N", "WEEK {}", weekCount));
    });
    // The index is raised to 0 before use because a negative int cast to size_t would become a
    // huge number. The range test still uses the original tier.ind, so a negative index changes
    // neither frame nor icon.
    const std::size_t ind = static_cast<std::size_t>(std::max(0, tier.ind));
    // Only tiers 0 to 3 set a frame colour and a rank icon, and each array is also checked for its
    // own length, as the two may be filled differently in the scene.
    if (tier.ind >= 0 && tier.ind <= 3) {
        if (_rankFrameImage != nullptr && ind < _rankFrameGradients.size())
            _rankFrameImage->SetColor(_rankFrameGradients[ind]);
        if (_rankIconImage != nullptr && ind < _rankIconImages.size())
            _rankIconImage->SetSprite(_rankIconImages[ind]);
    }
    // The headline and the line below it are chosen separately. Index 1 gives CONGRATULATIONS with
    // YOURREWARD, index 3 gives ALMOST with YOURREWARD, and index 4 gives NEXTTIME with
    // YOUDIDNTWINTHISTIME.
    const char* result = tier.ind == 0 || tier.ind == 1 ? "CONGRATULATIONS"
                         : tier.ind == 2                ? "KEEPGOING"
                         : tier.ind == 3                ? "ALMOST"
                                                        : "NEXTTIME";
    Write(_resultDescriptionText, Lang(result));
    Write(_rankText, tier.tierName + " " + SetRankText(row->rank));
    Write(_descriptionText, Lang(tier.ind == 4 ? "YOUDIDNTWINTHISTIME" : "YOURREWARD"));
    _reward = tier.reward;
    Write(_diamondCountText, std::to_string(tier.reward));
    if (_collectButton != nullptr) _collectButton->SetInteractable(true);
}

// The button goes off first, so one showing starts one collection. The popup stays open until the
// controller calls the completion callback, which hides it.
void LeaderboardEndPopupPanel::Collect() {
    if (_collectButton != nullptr) _collectButton->SetInteractable(false);
    if (_openingSource == LeaderboardRewardCollectSource::Level_end)
        AnalyticsManager::Instance()->SendButtonTapped(Level(), "level_end_leaderboard_collect_button");
    else if (_openingSource == LeaderboardRewardCollectSource::Menu)
        AnalyticsManager::Instance()->SendButtonTapped(Level(), "leaderboard_collect_button");
    else
        return;
    if (_leaderboardPanelController == nullptr) return;
    engine::Ref<LeaderboardEndPopupPanel> self(this);
    _leaderboardPanelController->CollectReward(
        PositionOf(_diamondIcon),
        [self] {
            if (self) self->Hide();
        },
        _openingSource);
}

// ---- Name change

std::string LeaderboardNameChangePopupPanel::Filtered(std::string text) {
    // The argument is unsigned char because isalnum is undefined for negative values, and bytes
    // from 0x80 up are the parts of non-ASCII UTF-8 characters.
    auto bad = [](unsigned char c) { return !std::isalnum(c) || c >= 0x80; };
    // Characters are cut from the end until no bad one is left, so everything from the first bad
    // character on is lost: "anna!7" loses the 7, then the "!", and becomes "anna". A bad first
    // character empties the text.
    while (!text.empty() && std::any_of(text.begin(), text.end(), bad))
        text.pop_back();
    return text;
}

// Accepts three or more ASCII letters and digits: "ab" fails, "ab1" passes, "a b1" fails on the
// space. The length is in bytes, which equals characters here because a name with any non-ASCII
// byte is refused anyway.
bool LeaderboardNameChangePopupPanel::IsValidName(const std::string& name) {
    if (name.size() < 3 || name.find('#') != std::string::npos) return false;
    return std::all_of(name.begin(), name.end(),
                       [](unsigned char c) { return c < 0x80 && std::isalnum(c) != 0; });
}

void LeaderboardNameChangePopupPanel::Initialize(UIManager* uiManager,
                                                 ZorvikPanelController* panelController) {
    ZorvikPanel::Initialize(uiManager, panelController);
    _leaderboardPanelController = dynamic_cast<LeaderboardPanelController*>(panelController);
    Listen(_enterButton, [this] { Enter(); });
    Listen(_createDiamondButton, [this] { DiamondButton(); });
    Listen(_retryButton, [this] { Retry(); });
    Listen(_doneButton, [this] { Done(); });
    Listen(_exitButton, [this] { Hide(); });
    Listen(_inputfieldButton, [this] { InputFieldButton(); });
    if (_inputfield != nullptr) {
        // The label and the hint are looked up by child name, so renaming "Text" or "Placeholder"
        // in the scene means they are no longer attached here.
        if (engine::Transform* label = _inputfield->GetTransform()->Find("Text"))
            if (auto* text = label->GetSceneObject()->GetComponent<engine::Text>())
                _inputfield->SetTextComponent(text);
        // The hint shown while the field is empty.
        if (engine::Transform* hint = _inputfield->GetTransform()->Find("Placeholder"))
            if (auto* graphic = hint->GetSceneObject()->GetComponent<engine::Graphic>())
                _inputfield->SetPlaceholder(graphic);
        // This is only the coarse test. An accented letter such as U+00E9 is below 0x2000 and gets
        // through, and is then removed by Filtered in the change listener.
        _inputfield->SetOnValidateInput([](const std::string&, int, char32_t added) -> char32_t {
            // Marks, surrogates and symbols (emoji and the like) never enter.
            if (added >= 0x2000 || added < 0x20) return 0;
            return added;
        });
        _inputfield->OnValueChanged().AddListener([this](const std::string& text) {
            const std::string kept = Filtered(text);
            // Writing back only when something was cut keeps this from looping: filtering text
            // that is already filtered returns it unchanged, so a change event caused by SetText
            // ends here.
            if (kept != text && _inputfield != nullptr) _inputfield->SetText(kept);
        });
    }
    if (uiManager != nullptr)
        uiManager->OnLeaderboardNameChangePopupShow += ZorvikHandler<>([this] { Show(); }, "ShowNameChange");
}

// Leaves exactly one of the four action buttons visible, or none for null. It also makes that
// button interactable, so a caller that wants it disabled must do so after this call, as OnShown
// does for the diamond button.
void LeaderboardNameChangePopupPanel::OpenButton(ZorvikButton* button) {
    for (ZorvikButton* b : {_enterButton, _retryButton, _doneButton, _createDiamondButton})
        Shown(b, false);
    Shown(button, true);
    if (button != nullptr) button->SetInteractable(true);
}

void LeaderboardNameChangePopupPanel::OnShown() {
    ZorvikPanel::OnShown();
    // Clearing without notification keeps the change listener from running for a text the player
    // did not type.
    if (_inputfield != nullptr) _inputfield->SetTextWithoutNotify("");
    _allowedName.clear();
    Shown(_rejectedImage, false);
    Shown(_acceptedImage, false);
    Shown(_invalidNameText, false);
    // The first name change is free and uses the enter button; once a name has been changed, the
    // diamond button and its price apply.
    if (!PrefManager::IsNameChangedEver()) {
        OpenButton(_enterButton);
        return;
    }
    OpenButton(_createDiamondButton);
    // A balance equal to the price is enough: 100 diamonds for a price of 100 leaves the button
    // active, while 99 dims it to 0.3.
    const bool affordable = PrefManager::GetMoney() >= RemoteValues::NameChangePrice();
    if (_diamondButtonCG != nullptr) {
        _diamondButtonCG->SetAlpha(affordable ? 1.0f : 0.3f);
        _diamondButtonCG->SetInteractable(affordable);
    }
    if (_createDiamondButton != nullptr) _createDiamondButton->SetInteractable(affordable);
}

// The button stays off while the connection is checked. From there a valid name goes on to
// CheckName, an invalid one brings up the retry button, and without a connection the notice opens
// and the button is switched on again. The field is read once the connection answer arrives, not
// at the tap.
void LeaderboardNameChangePopupPanel::Enter() {
    if (_enterButton != nullptr) _enterButton->SetInteractable(false);
    auto* web = WebConnection::ZorvikWebConnection::Instance();
    if (web == nullptr) return;
    engine::Ref<LeaderboardNameChangePopupPanel> self(this);
    web->CheckInternetConnection([self](bool connected) {
        if (!self) return;
        if (connected) {
            const std::string name =
                self->_inputfield != nullptr ? self->_inputfield->GetText() : std::string();
            if (IsValidName(name))
                self->CheckName();
            else
                self->SetUiByValid(false);
            return;
        }
        if (self->_uiManager != nullptr)
            UIManager::Raise(self->_uiManager->OnLeaderboardNoInternetConnectionPopupShow);
        if (self->_enterButton != nullptr) self->_enterButton->SetInteractable(true);
    });
}

// The paid counterpart of Enter. No diamonds are taken here; the charge comes in Done, after the
// server has accepted the change.
void LeaderboardNameChangePopupPanel::DiamondButton() {
    auto* web = WebConnection::ZorvikWebConnection::Instance();
    if (web == nullptr) return;
    engine::Ref<LeaderboardNameChangePopupPanel> self(this);
    web->CheckInternetConnection([self](bool connected) {
        if (!self) return;
        if (!connected) {
            if (self->_uiManager != nullptr)
                UIManager::Raise(self->_uiManager->OnLeaderboardNoInternetConnectionPopupShow);
            return;
        }
        const std::string name = self->_inputfield != nullptr ? self->_inputfield->GetText() : std::string();
        // Names shorter than three bytes or containing "#" are rejected before the analytics
        // event, so that event counts only attempts that pass this first test.
        if (name.size() > 2 && name.find('#') == std::string::npos) {
            AnalyticsManager::Instance()->SendLeaderboardNameEdit(Level(), "diamond_button");
            if (IsValidName(name))
                self->CheckName();
            else
                self->SetUiByValid(false);
            return;
        }
        self->SetUiByValid(false);
    });
}

void LeaderboardNameChangePopupPanel::CheckName() {
    if (_leaderboardPanelController == nullptr) return;
    const std::string name = _inputfield != nullptr ? _inputfield->GetText() : std::string();
    engine::Ref<LeaderboardNameChangePopupPanel> self(this);
    // The name is captured with the request, so the approval belongs to the text that was sent
    // even if the field changes before the reply.
    _leaderboardPanelController->SendCheckNameRequest(
        name, [self, name](ResponseResult result, const WebConnection::CheckNameResponse* reply) {
            if (!self) return;
            // Stored before NameChecked runs, because that call brings up the done button and Done
            // sends _allowedName, not the field's text.
            if (result == ResponseResult::Success && reply != nullptr && reply->allowed)
                self->_allowedName = name;
            self->NameChecked(result, reply != nullptr && reply->allowed);
        });
}

void LeaderboardNameChangePopupPanel::NameChecked(ResponseResult result, bool allowed) {
    switch (result) {
    case ResponseResult::Success:
        if (allowed) {
            OpenButton(_doneButton);
            UIManager::Raise(LeaderboardPanelController::OnLeaderboardNameChanged);
            SetUiByValid(true);
            return;
        }
        // A successful reply that refuses the name is handled like a failed request: the rejection
        // marks and the retry button.
        [[fallthrough]];
    case ResponseResult::BadRequest:
    case ResponseResult::Fail:
        AnalyticsManager::Instance()->SendLeaderboardNameEdit(Level(), "failed");
        SetUiByValid(false);
        return;
    default:
        return;
    }
}

// Only the invalid case selects a button here; for a valid name NameChecked has already opened the
// done button.
void LeaderboardNameChangePopupPanel::SetUiByValid(bool valid) {
    Shown(_rejectedImage, !valid);
    Shown(_invalidNameText, !valid);
    Shown(_acceptedImage, valid);
    if (!valid) OpenButton(_retryButton);
}

void LeaderboardNameChangePopupPanel::Retry() {
    OpenButton(PrefManager::IsNameChangedEver() ? _createDiamondButton : _enterButton);
}

// Touching the field while the done button is offered withdraws the approval: the checking button
// comes back, so an edited name must be checked again before it can be sent.
void LeaderboardNameChangePopupPanel::InputFieldButton() {
    if (_doneButton != nullptr && _doneButton->GetSceneObject()->ActiveSelf()) {
        Retry();
        Shown(_rejectedImage, false);
        Shown(_acceptedImage, false);
    }
    if (_inputfield != nullptr) _inputfield->ActivateInputField();
    AnalyticsManager::Instance()->SendButtonTapped(Level(), "name_edit_button");
}

void LeaderboardNameChangePopupPanel::Done() {
    if (_uiManager == nullptr) return;
    engine::Ref<LeaderboardNameChangePopupPanel> self(this);
    UIManager::Raise(
        _uiManager->OnLeaderboardSendChangeNameRequest, _allowedName,
        std::function<void(ResponseResult, const ChangeNameResponse*)>(
            [self](ResponseResult result, const ChangeNameResponse*) {
                if (!self) return;
                // A failed request counts as a lost connection. The notice opens, and
                // InputFieldButton takes the popup back to the checking step with the text still
                // in the field.
                if (result == ResponseResult::Fail) {
                    if (self->_uiManager != nullptr)
                        UIManager::Raise(self->_uiManager->OnLeaderboardNoInternetConnectionPopupShow);
                    self->InputFieldButton();
                    return;
                }
                if (result != ResponseResult::Success) return;
                // This flag has to be read before it is set to true below; the other way round,
                // the free first change would be charged.
                if (PrefManager::IsNameChangedEver()) {
                    // The server already holds the new name, so the change is paid and kept even when the
                    // diamonds were spent elsewhere while the popup was open; the balance never goes below 0.
                    const int price = RemoteValues::NameChangePrice();
                    // The payment is limited to the balance: a price of 100 with 250 diamonds
                    // takes 100, and with 30 it takes 30 and logs the shortfall. A negative price
                    // or balance takes nothing.
                    const int paid = std::clamp(price, 0, std::max(0, PrefManager::GetMoney()));
                    if (paid < price)
                        ZorvikLogger::WarningLog("Leaderboard: the name change took the last " +
                                                     std::to_string(paid) + " diamonds of its price " +
                                                     std::to_string(price),
                                                 LogEnvironment::Production);
                    if (paid > 0) PrefManager::ChangeMoney(-paid, 1, 0);
                }
                LeaderboardLocalData::username(self->_allowedName);
                PrefManager::SetIsNameChangedEver(true);
                self->Hide();
                AnalyticsManager::Instance()->SendLeaderboardNameEdit(Level(), "success");
            }));
}

// ---- No connection

void LeaderboardNoInternetConnectionPopupPanel::Initialize(UIManager* uiManager,
                                                           ZorvikPanelController* panelController) {
    ZorvikPanel::Initialize(uiManager, panelController);
    // The resting position is stored once, before any animation. Open computes its target from
    // this value and not from the panel's current place, so opening the notice again during a
    // slide does not push it higher each time.
    if (_panel != nullptr) _cachedAnchPosText = _panel->AnchoredPosition();
    if (uiManager != nullptr)
        uiManager->OnLeaderboardNoInternetConnectionPopupShow +=
            ZORVIK_METHOD(this, &LeaderboardNoInternetConnectionPopupPanel::Open);
}

// Slides the panel up by 120 in a quarter of a second, waits one second, then puts it back and
// hides it. From a resting y of -40 it stops at 80 and returns to -40 for the next opening.
void LeaderboardNoInternetConnectionPopupPanel::Open() {
    Show();
    if (_panel == nullptr) return;
    engine::Ref<LeaderboardNoInternetConnectionPopupPanel> self(this);
    // The notice keeps the player's time: a screen that pauses the game (the settings) does not hold it.
    engine::UiTweens::AnchorPosY(_panel, _cachedAnchPosText.y + 120.0f, 0.25f)
        .SetUpdate(true)
        .OnComplete([self] {
            engine::DelayedCall::Run(
                1.0f,
                [self] {
                    if (!self) return;
                    if (self->_panel != nullptr) self->_panel->SetAnchoredPosition(self->_cachedAnchPosText);
                    self->Hide();
                },
                true);
        });
}

// Raises the same event as the real callers, so it also exercises the subscription made in
// Initialize.
void LeaderboardNoInternetConnectionPopupPanel::TestOpen() {
    if (_uiManager != nullptr) UIManager::Raise(_uiManager->OnLeaderboardNoInternetConnectionPopupShow);
}

// ---- Tier information

void LeaderboardInfoTierCell::SetCell(const LeaderboardTier& tier, const std::vector<std::string>& sprites) {
    Write(tierRankRext, std::to_string(tier.downLimit) + "-" + std::to_string(tier.upLimit));
    Write(tierNameText, tier.tierName);
    Write(tierRewardText, std::to_string(tier.reward));
    if (tierImage != nullptr && tier.ind >= 0 && static_cast<std::size_t>(tier.ind) < sprites.size())
        tierImage->SetSprite(sprites[static_cast<std::size_t>(tier.ind)]);
}

void LeaderboardTierInfoPopupPanel::Initialize(UIManager* uiManager, ZorvikPanelController* panelController) {
    ZorvikPanel::Initialize(uiManager, panelController);
    Listen(_closeButton, [this] { Hide(); });
    if (uiManager != nullptr)
        uiManager->OnLeaderboardTierInfoPopupShow += ZorvikHandler<>([this] { Show(); }, "ShowTierInfo");
}

void LeaderboardTierInfoPopupPanel::OnShown() {
    ZorvikPanel::OnShown();
    // The tiers are parsed again at each showing, so a changed remote setting reaches cells that
    // already exist.
    _tierInfos = ParseRemoteTierInfos();
    // The emptiness test is needed because pop_back on an empty vector is undefined. Five parsed
    // tiers leave four to list.
    if (!_tierInfos.empty()) _tierInfos.pop_back(); // the last tier is the catch-all, never listed
    // Cells are created only while there are none and are reused afterwards, so reopening does not
    // duplicate rows. If the tier list was empty the first time, no cell is stored and the next
    // showing tries again.
    if (_gridCells.empty() && _tierCellPrefab != nullptr && _gridParent != nullptr) {
        for (const LeaderboardTier& tier : _tierInfos) {
            LeaderboardInfoTierCell* cell = engine::Object::Instantiate(_tierCellPrefab, _gridParent);
            cell->GetSceneObject()->SetActive(true);
            cell->SetCell(tier, _tierSprites);
            _gridCells.push_back(cell);
        }
    } else {
        // Stops at the shorter of the two lists, so neither is read past its end when the number
        // of tiers differs from the number of cells.
        for (std::size_t i = 0; i < _gridCells.size() && i < _tierInfos.size(); ++i)
            _gridCells[i]->SetCell(_tierInfos[i], _tierSprites);
    }
    if (!PrefManager::IsTierInfoOpened()) PrefManager::SetIsTierInfoOpened(true);
}

} // namespace StudioZorvik
