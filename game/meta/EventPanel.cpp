/*
 * Offers a seasonal theme that the player unlocks with diamonds or rewarded ads and can then
 * switch on and off. EventPanelController reads the event rows from JSON once and picks the row of
 * the running season; EventPanel takes its look, its remote settings and the names of its saved
 * preferences from that row. Initialize must find a row before the rest works, and without one the
 * panel's handlers return early. Showing the panel chooses the locked or unlocked look from the
 * saved state, and both ways of paying end in UnlockEventTheme. HalloweenMenuView is the menu
 * button that opens the panel.
 */
#include "game/meta/EventPanel.h"

#include "game/core/GameManager.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteStore.h"
#include "game/core/RemoteValues.h"
#include "game/framework/FelUtil.h"
#include "game/framework/ZorvikLogger.h"
#include "game/meta/GuardedHandler.h"
#include "game/meta/ThemeManager.h"
#include "game/services/AdvertisementManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/RemainingTimeText.h"
#include "game/ui/UIManager.h"
#include "game/ui/ZorvikButton.h"

#include "engine/assets/FieldCodec.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/json/JsonParse.h"
#include "engine/platform/Resources.h"
#include "engine/routine/DelayedCall.h"
#include "engine/sdk/VideoPlayer.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

#include <nlohmann/json.hpp>

namespace StudioZorvik {

namespace {

// Local x of the toggle's knob: +57.7 when the theme is on and -57.7 when it is off, a travel of
// 115.4 units.
constexpr float kKnobX = 57.7f;

// Both overloads accept null, so a scene may leave out a widget. The component overload below
// switches the whole object, which takes the other components on it along.
void SetShown(engine::SceneObject* o, bool on) {
    if (o != nullptr) o->SetActive(on);
}
void SetShown(engine::Component* c, bool on) {
    if (c != nullptr) c->GetSceneObject()->SetActive(on);
}

int Level() {
    return PrefManager::GetLevel();
}

/// A remote int named by the data, its default text parsed as a decimal int (0 when it is not one).
int RemoteInt(const std::string& key, const std::string& defaultText, int lowest, int highest) {
    const int fallback = RemoteStore::ParseInt(defaultText).value_or(0);
    // An empty key means the row names no remote value, and the default alone decides: the text
    // "25" gives 25. The bounds are passed on only with a remote lookup.
    if (key.empty()) return fallback;
    return RemoteStore::GetInt(key, fallback, lowest, highest);
}

} // namespace

// ---- data ------------------------------------------------------------------------------------------

bool EventPanelList::FromJson(std::string_view text, std::string_view origin) {
    // Cleared before parsing, so a document that fails leaves an empty list and not the rows of an
    // earlier one. Clearing also invalidates pointers handed out by GetActiveEventPanelData, which
    // is why that method loads only once.
    EventPanelDataList.clear();
    const nlohmann::json doc = engine::json::Parse(text, origin);
    // The contains test has to come before the index: on a const nlohmann::json, operator[] with a
    // missing key is undefined behaviour.
    if (!doc.is_object() || !doc.contains("events") || !doc["events"].is_array()) {
        ZorvikLogger::ErrorLog("Events: " + std::string(origin) + " needs an array \"events\"");
        return false;
    }
    for (const nlohmann::json& row : doc["events"]) {
        if (!row.is_object()) continue;
        EventPanelData d;
        // A missing key, or one whose value is not a string, leaves the field at its default
        // without a message. Numbers therefore have to be written as text in the list, "25" and
        // not 25.
        auto str = [&row](const char* key, std::string& out) {
            if (auto it = row.find(key); it != row.end() && it->is_string()) out = it->get<std::string>();
        };
        // A missing colour keeps the default silently, while text that is not a valid hex colour
        // is logged. In both cases the row itself stays in the list.
        auto colour = [&row, origin](const char* key, engine::Color& out) {
            std::string why;
            if (auto it = row.find(key); it != row.end() && it->is_string() &&
                                         !engine::detail::ReadHexColor(it->get<std::string>(), out, why))
                ZorvikLogger::ErrorLog("Events: " + std::string(origin) + ": " + key + ": " + why);
        };
        std::string type;
        str("ThemeType", type);
        // The theme is what a row is looked up by, so a row with an unknown one is logged and
        // dropped while the rows after it are still read. A missing ThemeType arrives here as an
        // empty string.
        auto parsed = EnumNames::Parse<ThemeType>(type);
        if (!parsed) {
            ZorvikLogger::ErrorLog("Events: " + std::string(origin) + ": unknown theme \"" + type + "\"");
            continue;
        }
        d.ThemeType = *parsed;
        str("Background", d.Background);
        str("ExitButton", d.ExitButton);
        colour("ExitButtonColor", d.ExitButtonColor);
        str("DescriptionText", d.DescriptionText);
        colour("DescriptionTextColor", d.DescriptionTextColor);
        colour("DescriptionTextOutlineColor", d.DescriptionTextOutlineColor);
        str("HeaderBackground", d.HeaderBackground);
        str("HeaderEventNameText", d.HeaderEventNameText);
        colour("HeaderEventNameTextColor", d.HeaderEventNameTextColor);
        colour("HeaderTimeTextColor", d.HeaderTimeTextColor);
        colour("HeaderUnlockedTextColor", d.HeaderUnlockedTextColor);
        colour("EnabledTextColor", d.EnabledTextColor);
        str("EnabledOnSprite", d.EnabledOnSprite);
        str("EnabledOffSprite", d.EnabledOffSprite);
        str("EnableOnOffButton", d.EnableOnOffButton);
        str("VideoPanelFrame", d.VideoPanelFrame);
        str("VideoPanelClip", d.VideoPanelClip);
        str("RewardsSprite", d.RewardsSprite);
        str("RewardsText", d.RewardsText);
        colour("RewardsTextColor", d.RewardsTextColor);
        str("ClaimButtonSprite", d.ClaimButtonSprite);
        colour("ClaimButtonTextColor", d.ClaimButtonTextColor);
        colour("ClaimButtonTextShadowColor", d.ClaimButtonTextShadowColor);
        colour("ClaimButtonTextOutlineColor", d.ClaimButtonTextOutlineColor);
        str("WatchButtonSprite", d.WatchButtonSprite);
        colour("WatchButtonTextColor", d.WatchButtonTextColor);
        colour("WatchButtonTextShadowColor", d.WatchButtonTextShadowColor);
        colour("WatchButtonTextOutlineColor", d.WatchButtonTextOutlineColor);
        str("WatchButtonWatchSprite", d.WatchButtonWatchSprite);
        // From here to ForceLandingDefaultValue the fields come in pairs, a name followed by the
        // text of its default, such as UnlockDiamondAmount and UnlockDiamondAmountDefaultValue.
        str("EndTime", d.EndTime);
        str("EndTimeDefaultValue", d.EndTimeDefaultValue);
        str("DailyMissionActive", d.DailyMissionActive);
        str("DailyMissionActiveDefaultValue", d.DailyMissionActiveDefaultValue);
        str("UnlockType", d.UnlockType);
        str("UnlockTypeDefaultValue", d.UnlockTypeDefaultValue);
        str("UnlockDiamondAmount", d.UnlockDiamondAmount);
        str("UnlockDiamondAmountDefaultValue", d.UnlockDiamondAmountDefaultValue);
        str("UnlockRewardedAmount", d.UnlockRewardedAmount);
        str("UnlockRewardedAmountDefaultValue", d.UnlockRewardedAmountDefaultValue);
        str("ForceLanding", d.ForceLanding);
        str("ForceLandingDefaultValue", d.ForceLandingDefaultValue);
        // These last five hold the names of player preferences, not their values. Each row can so
        // keep its own progress, and changing a name in the list makes the panel look under a new
        // preference, where earlier progress is not found.
        str("IsEnded", d.IsEnded);
        str("IsUnlocked", d.IsUnlocked);
        str("ForceLandingDone", d.ForceLandingDone);
        str("ForceLandingLevelCount", d.ForceLandingLevelCount);
        str("RewardedCount", d.RewardedCount);
        EventPanelDataList.push_back(std::move(d));
    }
    return true;
}

// ---- controller ------------------------------------------------------------------------------------

void EventPanelController::Initialize(UIManager* uiManager, int) {
    ZorvikPanelController::Initialize(uiManager, 0);
    // Null when the active panel is of another type.
    _eventPanel = dynamic_cast<EventPanel*>(_activePanel);
}

// Returns the row of the running season, or null when no season runs or the list has no row for
// it. The pointer leads into _list, so it holds only as long as this controller lives and the list
// is not filled again.
const EventPanelData* EventPanelController::GetActiveEventPanelData() {
    if (!_loaded) {
        // Set before the load is tried, so a missing list is logged once and not looked for again
        // on later calls.
        _loaded = true;
        if (auto text = engine::Resources::LoadText(_eventPanelList))
            _list.FromJson(*text, _eventPanelList);
        else
            ZorvikLogger::ErrorLog("Events: no event list " + _eventPanelList, LogEnvironment::Production);
    }
    auto find = [this](ThemeType type) -> const EventPanelData* {
        for (const EventPanelData& d : _list.EventPanelDataList)
            if (d.ThemeType == type) return &d;
        return nullptr;
    };
    // The order is the priority when seasons overlap: Christmas, then Halloween, then Valentine's.
    // The first active season settles the result, so an active Christmas without a row gives null
    // even if Halloween is active too.
    if (RemoteValues::IsChristmasActive()) return find(ThemeType::christmas_theme);
    if (RemoteValues::IsHalloweenActive()) return find(ThemeType::halloween_theme);
    if (RemoteValues::IsValentinesActive()) return find(ThemeType::valentines_theme);
    return nullptr;
}

// ---- panel: preferences ----------------------------------------------------------------------------

int EventPanel::EventRewardedCount() const {
    // This accessor and those below use the preference named by the active row. Without a row the
    // getters answer 0, false or an empty string, and the setters do nothing.
    return _activeEventPanelData ? engine::PlayerPrefs::GetInt(_activeEventPanelData->RewardedCount, 0, 0,
                                                               engine::PreferenceStore::kIntLimit)
                                 : 0;
}
void EventPanel::SetEventRewardedCount(int value) {
    if (_activeEventPanelData) engine::PlayerPrefs::SetInt(_activeEventPanelData->RewardedCount, value);
}
bool EventPanel::EventForceLandingDone() const {
    // Stored as an int, where only exactly 1 counts as true; the other flags below are read the
    // same way.
    return _activeEventPanelData && engine::PlayerPrefs::GetInt(_activeEventPanelData->ForceLandingDone, 0,
                                                                -engine::PreferenceStore::kIntLimit,
                                                                engine::PreferenceStore::kIntLimit) == 1;
}
void EventPanel::SetEventForceLandingDone(bool value) {
    if (_activeEventPanelData)
        engine::PlayerPrefs::SetInt(_activeEventPanelData->ForceLandingDone, value ? 1 : 0);
}
int EventPanel::EventForceLandingLevelCount() const {
    return _activeEventPanelData ? engine::PlayerPrefs::GetInt(_activeEventPanelData->ForceLandingLevelCount,
                                                               0, 0, engine::PreferenceStore::kIntLimit)
                                 : 0;
}
void EventPanel::SetEventForceLandingLevelCount(int value) {
    if (_activeEventPanelData)
        engine::PlayerPrefs::SetInt(_activeEventPanelData->ForceLandingLevelCount, value);
}
bool EventPanel::IsEventThemeUnlocked() const {
    return _activeEventPanelData && engine::PlayerPrefs::GetInt(_activeEventPanelData->IsUnlocked, 0,
                                                                -engine::PreferenceStore::kIntLimit,
                                                                engine::PreferenceStore::kIntLimit) == 1;
}
void EventPanel::SetIsEventThemeUnlocked(bool value) {
    if (_activeEventPanelData) engine::PlayerPrefs::SetInt(_activeEventPanelData->IsUnlocked, value ? 1 : 0);
}
bool EventPanel::IsEventEnded() const {
    return _activeEventPanelData &&
           engine::PlayerPrefs::GetInt(_activeEventPanelData->IsEnded, 0, -engine::PreferenceStore::kIntLimit,
                                       engine::PreferenceStore::kIntLimit) == 1;
}
bool EventPanel::IsEventThemeActive() const {
    // Whether the theme is on is not stored separately: it is on when the saved active theme has
    // this event's enum name. Saving another theme anywhere therefore turns this one off here as
    // well.
    return _activeEventPanelData && PrefManager::ActiveTheme() == ThemeName();
}
std::string EventPanel::ThemeName() const {
    return _activeEventPanelData ? EnumNames::ToString(_activeEventPanelData->ThemeType) : std::string();
}

// ---- panel ------------------------------------------------------------------------------------------

void EventPanel::Initialize(UIManager* uiManager, ZorvikPanelController* panelController) {
    ZorvikPanel::Initialize(uiManager, panelController);
    _eventPanelController = dynamic_cast<EventPanelController*>(panelController);
    if (_headerContainer != nullptr)
        _headerContainerRect = dynamic_cast<engine::RectTransform*>(_headerContainer->GetTransform());
    // The cast gives null for an object with a plain Transform, and the code that moves the
    // containers then leaves it where it is.
    if (_themeInfoContainer != nullptr)
        _themeInfoContainerRect = dynamic_cast<engine::RectTransform*>(_themeInfoContainer->GetTransform());
    // The scene's positions are taken now, before SetUnlockedLook shifts the containers, because
    // that method computes its targets from them.
    if (_headerContainerRect != nullptr) _headerHome = _headerContainerRect->AnchoredPosition();
    if (_themeInfoContainerRect != nullptr) _infoHome = _themeInfoContainerRect->AnchoredPosition();
    // The buttons are wired before the check for an event, so the exit button closes the panel
    // even when no event runs.
    if (_exitButton != nullptr)
        _exitButton->OnClick().AddListener([this] {
            if (_panelController != nullptr) _panelController->HidePanel();
        });
    if (_enableButton != nullptr) _enableButton->OnClick().AddListener([this] { OnEnableButtonClicked(); });
    if (_claimButton != nullptr) _claimButton->OnClick().AddListener([this] { OnClaimButtonClicked(); });
    if (_watchRewardedButton != nullptr)
        _watchRewardedButton->OnClick().AddListener([this] { OnWatchRewardedButtonClicked(); });

    // The event is chosen once, here. A season that starts or ends later does not change the panel
    // until Initialize runs again.
    _activeEventPanelData =
        _eventPanelController ? _eventPanelController->GetActiveEventPanelData() : nullptr;
    if (_activeEventPanelData == nullptr) return; // no event runs
    const EventPanelData& d = *_activeEventPanelData;
    // Prices and counts are read once and kept, so what the locked look displays and what the
    // claim handler charges come from the same number.
    _diamondPriceAmount = RemoteInt(d.UnlockDiamondAmount, d.UnlockDiamondAmountDefaultValue, 0, 1'000'000);
    _rewardedAmount = RemoteInt(d.UnlockRewardedAmount, d.UnlockRewardedAmountDefaultValue, 0, 1000);
    _eventForceLanding = RemoteInt(d.ForceLanding, d.ForceLandingDefaultValue, 0, 100'000);
    _eventDailyMissionActive = true;
    // SetLockedLook offers the rewarded ad for 1 and the diamond price for 2; other values show
    // neither button.
    _eventUnlockType = RemoteInt(d.UnlockType, d.UnlockTypeDefaultValue, 0, 100);
    // The force landing starts afresh in every run of the app.
    SetEventForceLandingDone(false);
    SetEventForceLandingLevelCount(0);
    // A count of 0 turns the forced opening off, since the panel then never listens for level
    // loads. The flag keeps a second Initialize from adding the handler twice, which would count
    // each load double.
    if (_eventForceLanding != 0 && !_subscribed) {
        _subscribed = true;
        // Kept in a member because OnDestroy has to hand the same handler back to remove it.
        _onNextLevelLoaded = GuardedHandler(this, &EventPanel::InitializationOnMainPanel,
                                            "EventPanel.InitializationOnMainPanel");
        GameManager::OnNextLevelLoaded += _onNextLevelLoaded;
    }
    ApplyLook();
}

void EventPanel::OnDestroy() {
    // OnNextLevelLoaded is static and outlives the panel, so the handler has to be taken off
    // before the panel goes.
    if (_subscribed) GameManager::OnNextLevelLoaded -= _onNextLevelLoaded;
    _subscribed = false;
}

// Paints the widgets from the active row. The row is used without a check, so call this only once
// _activeEventPanelData is known to be set, as Initialize does.
void EventPanel::ApplyLook() {
    const EventPanelData& d = *_activeEventPanelData;
    auto sprite = [](engine::Image* image, const std::string& name) {
        // An empty name keeps the sprite the scene already has.
        if (image != nullptr && !name.empty()) image->SetSprite(name);
    };
    auto imageOf = [](engine::Component* c) -> engine::Image* {
        return c != nullptr ? c->GetComponent<engine::Image>() : nullptr;
    };
    auto textColour = [](engine::Text* text, engine::Color colour) {
        if (text != nullptr) text->SetColor(colour);
    };
    // A text's outline and drop shadow (an outline is a shadow on four sides, so they are told apart).
    auto effect = [](engine::Text* text, bool outline, engine::Color colour) {
        if (text == nullptr) return;
        for (engine::Shadow* s : text->GetComponents<engine::Shadow>())
            if (s->IsOutline() == outline) s->SetEffectColor(colour);
    };
    if (_background != nullptr) {
        sprite(_background, d.Background);
        _background->SetColor(engine::Color::White());
    }
    if (engine::Image* exit = imageOf(_exitButton)) {
        sprite(exit, d.ExitButton);
        exit->SetColor(d.ExitButtonColor);
    }
    ShowTexts();
    textColour(_descriptionText, d.DescriptionTextColor);
    effect(_descriptionText, true, d.DescriptionTextOutlineColor);
    if (_headerContainer != nullptr)
        sprite(_headerContainer->GetComponent<engine::Image>(), d.HeaderBackground);
    textColour(_eventNameText, d.HeaderEventNameTextColor);
    if (_timerText != nullptr) textColour(_timerText->GetComponent<engine::Text>(), d.HeaderTimeTextColor);
    textColour(_enableText, d.EnabledTextColor);
    // Kept for later, since SetUnlockedLook and MoveKnob swap between the two. The off sprite set
    // below is only a starting point, and the unlocked look replaces it according to the saved
    // theme.
    _onButtonSprite = d.EnabledOnSprite;
    _offButtonSprite = d.EnabledOffSprite;
    sprite(_enableButtonImage, _offButtonSprite);
    sprite(_toggleImage, d.EnableOnOffButton);
    sprite(_videoPanelFrame, d.VideoPanelFrame);
    if (_videoPlayer != nullptr) {
        // Only the clip is chosen here; playing starts in OnShown and stops in OnHide.
        _videoPlayer->SetClip(d.VideoPanelClip);
        _videoPlayer->SetLooping(true);
    }
    sprite(_rewardsImage, d.RewardsSprite);
    textColour(_rewardsText, d.RewardsTextColor);
    sprite(imageOf(_claimButton), d.ClaimButtonSprite);
    textColour(_claimButtonText, d.ClaimButtonTextColor);
    textColour(_diamondPriceText, d.ClaimButtonTextColor);
    effect(_claimButtonText, false, d.ClaimButtonTextShadowColor);
    effect(_claimButtonText, true, d.ClaimButtonTextOutlineColor);
    sprite(imageOf(_watchRewardedButton), d.WatchButtonSprite);
    textColour(_watchButtonText, d.WatchButtonTextColor);
    textColour(_rewardedCountText, d.WatchButtonTextColor);
    effect(_watchButtonText, false, d.WatchButtonTextShadowColor);
    effect(_watchButtonText, true, d.WatchButtonTextOutlineColor);
    sprite(_watchRewardedWatchImage, d.WatchButtonWatchSprite);
}

void EventPanel::InitializationOnMainPanel() {
    // Counted before the comparison, so the current load is included. With _eventForceLanding at
    // 3, the first two loads return below and the third opens the panel.
    SetEventForceLandingLevelCount(EventForceLandingLevelCount() + 1);
    // The count keeps growing past the threshold, so it is the done flag, set in OnShown, that
    // stops the panel from opening again on each later load.
    if (IsEventThemeUnlocked() || EventForceLandingLevelCount() < _eventForceLanding ||
        EventForceLandingDone() || IsEventEnded())
        return;
    AnalyticsManager::Instance()->SendButtonTapped(
        Level(), "event_icon",
        AnalyticsParameters{{"event_theme", "halloween_theme"},
                            {"is_available", RemoteValues::IsHalloweenActive() ? "yes" : "no"},
                            {"open_type", "forced_open"}},
        EventSource::Undefined);
    if (_uiManager != nullptr) _uiManager->ShowEventPanel();
}

void EventPanel::ShowTexts() {
    // The event's words are the English captions of the tables' keys, read in the language shown now.
    const EventPanelData& d = *_activeEventPanelData;
    if (_descriptionText != nullptr)
        _descriptionText->SetText(Felmora::FelUtil::SceneCaption(d.DescriptionText));
    if (_eventNameText != nullptr)
        _eventNameText->SetText(Felmora::FelUtil::SceneCaption(d.HeaderEventNameText));
    if (_rewardsText != nullptr) _rewardsText->SetText(Felmora::FelUtil::SceneCaption(d.RewardsText));
}

void EventPanel::OnShown() {
    ZorvikPanel::OnShown();
    if (_activeEventPanelData == nullptr) return;
    // Written again on each show, although ApplyLook already did it, so that a language changed in
    // between is picked up.
    ShowTexts();
    // The countdown is handed its end time on the first show only; later shows leave the running
    // timer alone.
    if (_timerText != nullptr && !_countdownStarted) {
        _countdownStarted = true;
        const EventPanelData& d = *_activeEventPanelData;
        _timerText->SetEndTime("EventPanel", RemoteStore::GetString(d.EndTime, d.EndTimeDefaultValue), {});
    }
    if (IsEventThemeUnlocked())
        SetUnlockedLook();
    else
        SetLockedLook();
    // The clip prepares, shows its first frame and plays on.
    if (_videoPlayer != nullptr) _videoPlayer->Play();
    // Set on each show, also one the player asked for from the menu, so a panel already seen is
    // not forced open later in the same run.
    SetEventForceLandingDone(true);
    engine::StartRoutine(this, ScrollRoutine());
    // Has its counterpart in OnHide, which raises OnOpenMoneyView. Both methods return early
    // without an event, so the two stay paired.
    if (_uiManager != nullptr) UIManager::Raise(_uiManager->OnCloseMoneyView);
}

void EventPanel::OnHide() {
    ZorvikPanel::OnHide();
    if (_activeEventPanelData == nullptr) return;
    if (_videoPlayer != nullptr) _videoPlayer->Stop();
    AnalyticsManager::Instance()->SendPanelHide(Level(), "event_panel",
                                                AnalyticsParameters{{"event_theme", ThemeName()}});
    if (GameManager* gm = GameManager::instance()) gm->ActiveStatus(GameStatus::MainPanel);
    if (_uiManager != nullptr) UIManager::Raise(_uiManager->OnOpenMoneyView);
}

void EventPanel::SetLockedLook() {
    SetShown(_headerContainer, true);
    SetShown(_enableContainer, false);
    SetShown(_descriptionText, true);
    SetShown(_unlockedText, false);
    SetShown(_rewardsImageContainer, _eventDailyMissionActive);
    // Vertical scrolling is tied to the same flag as the rewards image, so the view scrolls only
    // while that image is shown.
    if (_themeScrollRect != nullptr) _themeScrollRect->SetVertical(_eventDailyMissionActive);
    SetShown(_watchRewardedButton, _eventUnlockType == 1);
    SetShown(_claimButton, _eventUnlockType == 2);
    if (_diamondPriceText != nullptr) _diamondPriceText->SetText(std::to_string(_diamondPriceAmount));
    // Shows progress as views done over views needed, for example "2/5". The first number comes
    // from the saved preference and so includes views from earlier runs.
    if (_rewardedCountText != nullptr)
        _rewardedCountText->SetText(std::to_string(EventRewardedCount()) + "/" +
                                    std::to_string(_rewardedAmount));
}

// Used both when an unlocked panel opens and when UnlockEventTheme finishes. The name and timer
// are switched on again because that method hides them while its message is up.
void EventPanel::SetUnlockedLook() {
    SetShown(_headerContainer, true);
    SetShown(_enableContainer, true);
    SetShown(_eventNameText, true);
    if (_timerText != nullptr) SetShown(_timerText, true);
    SetShown(_descriptionText, false);
    SetShown(_unlockedText, false);
    SetShown(_rewardsImageContainer, _eventDailyMissionActive);
    if (_themeScrollRect != nullptr) _themeScrollRect->SetVertical(_eventDailyMissionActive);
    SetShown(_watchRewardedButton, false);
    SetShown(_claimButton, false);
    // Lifted from where the scene lays them, so a panel shown again does not climb further.
    if (_headerContainerRect != nullptr)
        _headerContainerRect->SetAnchoredPosition(_headerHome + engine::Vector2{0, 70});
    if (_themeInfoContainerRect != nullptr)
        _themeInfoContainerRect->SetAnchoredPosition(_infoHome + engine::Vector2{0, -75});
    const bool on = IsEventThemeActive();
    if (_enableButtonImage != nullptr) _enableButtonImage->SetSprite(on ? _onButtonSprite : _offButtonSprite);
    if (_enableText != nullptr)
        _enableText->SetText(on ? Felmora::FelUtil::ScreenText("UI_ENABLED", "ENABLED")
                                : Felmora::FelUtil::ScreenText("UI_DISABLED", "DISABLED"));
    if (_toggleImage != nullptr) {
        engine::Transform* knob = _toggleImage->GetTransform();
        engine::Vector3 p = knob->LocalPosition();
        // Only x changes; y and z stay as the scene set them. Here the knob and the button sprite
        // take their state at once, whereas MoveKnob holds the sprite back.
        knob->SetLocalPosition({on ? kKnobX : -kKnobX, p.y, p.z});
    }
}

// Puts the knob on its new side at once and changes the button's sprite one second later.
void EventPanel::MoveKnob(bool on) {
    if (_toggleImage == nullptr) return;
    engine::Transform* knob = _toggleImage->GetTransform();
    engine::Vector3 p = knob->LocalPosition();
    knob->SetLocalPosition({on ? kKnobX : -kKnobX, p.y, p.z});
    // The panel may be destroyed during the second of waiting, so the delayed call holds a Ref and
    // tests it before touching a member.
    engine::Ref<EventPanel> self(this);
    engine::DelayedCall::Run(1.0f, [self, on] {
        if (!self || self->_enableButtonImage == nullptr) return;
        self->_enableButtonImage->SetSprite(on ? self->_onButtonSprite : self->_offButtonSprite);
    });
}

// Sweeps the content from position 0 to 1 when the panel opens, so the player sees that there is
// more to it. Without the rewards image it goes to 1 directly.
engine::Routine EventPanel::ScrollRoutine() {
    if (_themeScrollRect == nullptr) co_return;
    if (!_eventDailyMissionActive) {
        _themeScrollRect->SetVerticalNormalizedPosition(1);
        co_return;
    }
    _themeScrollRect->SetVerticalNormalizedPosition(0);
    co_await engine::WaitForSeconds(0.5f);
    // At most twenty steps: a view with nothing to scroll keeps its position.
    for (int step = 0; step < 20 && _themeScrollRect->VerticalNormalizedPosition() < 0.95f; ++step) {
        _themeScrollRect->SetVerticalNormalizedPosition(_themeScrollRect->VerticalNormalizedPosition() +
                                                        0.05f);
        co_await engine::WaitForSeconds(0.04f);
    }
    // The loop stops near 0.95 or at its step limit, so the final position is set outright.
    _themeScrollRect->SetVerticalNormalizedPosition(1);
}

void EventPanel::OnEnableButtonClicked() {
    if (_activeEventPanelData == nullptr || !IsEventThemeUnlocked()) return;
    GameManager* gm = GameManager::instance();
    ThemeManager* themes = gm ? gm->GetThemeManager() : nullptr;
    // Has to be read before SetActiveTheme below, because it compares against the saved theme and
    // would give the opposite answer afterwards.
    const bool wasOn = IsEventThemeActive();
    // Switching off means going back to normal_theme; the unlock itself is stored separately and
    // stays.
    const ThemeType next = wasOn ? ThemeType::normal_theme : _activeEventPanelData->ThemeType;
    PrefManager::SetActiveTheme(EnumNames::ToString(next));
    if (themes != nullptr) themes->SetTheme(next);
    MoveKnob(!wasOn);
    AnalyticsManager::Instance()->SendThemeSwitched(Level(), EnumNames::ToString(next));
    // The label changes with the tap, ahead of the sprite that MoveKnob swaps a second later.
    if (_enableText != nullptr)
        _enableText->SetText(wasOn ? Felmora::FelUtil::ScreenText("UI_DISABLED", "DISABLED")
                                   : Felmora::FelUtil::ScreenText("UI_ENABLED", "ENABLED"));
}

void EventPanel::OnClaimButtonClicked() {
    // Keeps a second tap from paying twice: UnlockEventTheme stores the unlock and raises
    // _unlocking before it returns, so the next tap stops here.
    if (_activeEventPanelData == nullptr || _unlocking || IsEventThemeUnlocked()) return;
    // The balance is read at the moment of paying; a balance equal to the price pays, as in the shop.
    const int price = _diamondPriceAmount;
    // With a price of 500, a balance of 500 pays and 499 does not. Too small a balance ends the
    // tap without a message from this handler.
    if (price < 0 || PrefManager::GetMoney() < price) return;
    PrefManager::ChangeMoney(-price, 1.0f, 0.0f);
    UnlockEventTheme();
    // Sent after the payment, so the balance is asked for once the price has been taken off; the
    // amount is reported as negative.
    AnalyticsManager::Instance()->SendTransaction(Level(), "diamond", -price, PrefManager::GetMoney(),
                                                  ThemeName());
}

void EventPanel::OnWatchRewardedButtonClicked() {
    if (_activeEventPanelData == nullptr) return;
    // The reward callback can arrive long after the tap, when the panel may be gone, so it goes
    // through a Ref as well.
    engine::Ref<EventPanel> self(this);
    if (AdvertisementManager* ads = AdvertisementManager::Instance())
        ads->ShowRewarded(ThemeName(), _watchRewardedButton ? _watchRewardedButton->GetTransform() : nullptr,
                          [self] {
                              if (self) self->OnRewardedFinished();
                          },
                          {}, {});
    // Reports the tap, not the reward: it is sent whether or not an ads manager exists. A
    // completed view is reported from OnRewardedFinished.
    AnalyticsManager::Instance()->SendButtonTapped(
        Level(), "rw_event_theme", AnalyticsParameters{{"event_theme", ThemeName()}}, EventSource::Undefined);
}

void EventPanel::OnRewardedFinished() {
    if (_activeEventPanelData == nullptr) return;
    // The new count is saved before anything else, so views add up over several runs of the app.
    SetEventRewardedCount(EventRewardedCount() + 1);
    if (_rewardedCountText != nullptr)
        _rewardedCountText->SetText(std::to_string(EventRewardedCount()) + "/" +
                                    std::to_string(_rewardedAmount));
    // Compared for equality, so the unlock fires on the one view that reaches the target: with
    // five needed, the fifth view unlocks and a sixth would not do so again.
    if (EventRewardedCount() == _rewardedAmount) UnlockEventTheme();
    std::string theme = ThemeName();
    // Drops the suffix, so "halloween_theme" becomes "halloween". A name without it would stay
    // whole, because rfind then gives npos and substr takes everything.
    std::string shortName = theme.substr(0, theme.rfind("_theme"));
    AnalyticsManager::Instance()->SendAdsStatus(Level(), AdvertisementEventStatus::rw_event_theme_completed,
                                                AnalyticsParameters{{"event_theme", theme}}, theme);
    AnalyticsManager::Instance()->SendAdsStatus(Level(), AdvertisementEventStatus::special_events_rw,
                                                AnalyticsParameters{{"type", shortName}}, theme);
}

// The common end of both ways of paying. It stores and applies the theme at once, shows the
// unlocked message for two seconds, then goes over to the unlocked look.
void EventPanel::UnlockEventTheme() {
    if (_activeEventPanelData == nullptr) return;
    const ThemeType theme = _activeEventPanelData->ThemeType;
    _unlocking = true;
    // Both preferences are written before the wait, so the unlock does not depend on the panel
    // still existing when the delayed call runs.
    PrefManager::SetActiveTheme(ThemeName());
    SetIsEventThemeUnlocked(true);
    if (GameManager* gm = GameManager::instance(); gm && gm->GetThemeManager())
        gm->GetThemeManager()->SetTheme(theme);
    // The exit button stays blocked while the message is up; the delayed call below gives it back.
    if (_exitButton != nullptr) _exitButton->SetInteractable(false);
    SetShown(_descriptionText, false);
    SetShown(_eventNameText, false);
    if (_timerText != nullptr) SetShown(_timerText, false);
    SetShown(_unlockedText, true);
    SetShown(_watchRewardedButton, false);
    SetShown(_claimButton, false);
    AnalyticsManager::Instance()->SendThemeUnlocked(Level(), ThemeName());
    engine::Ref<EventPanel> self(this);
    engine::DelayedCall::Run(2.0f, [self, theme] {
        // If the panel is gone, the UIManager is not told through EventUnlocked either; the stored
        // unlock and the applied theme remain.
        if (!self) return;
        self->_unlocking = false;
        if (self->_uiManager != nullptr) self->_uiManager->EventUnlocked(theme);
        if (self->_exitButton != nullptr) self->_exitButton->SetInteractable(true);
        self->SetUnlockedLook();
    });
}

// ---- menu button ---------------------------------------------------------------------------------

void HalloweenMenuView::Initialize(UIManager* uiManager) {
    MenuView::Initialize(uiManager);
    // The same guard as in EventPanel: one subscription however often Initialize runs, and a
    // stored handler for OnDestroy to remove from the static event.
    if (!_subscribed) {
        _subscribed = true;
        _onSetDefaultUI = GuardedHandler(this, &HalloweenMenuView::HideView, "HalloweenMenuView.HideView");
        ThemeManager::OnSetDefaultUI += _onSetDefaultUI;
    }
}

void HalloweenMenuView::OnDestroy() {
    if (_subscribed) ThemeManager::OnSetDefaultUI -= _onSetDefaultUI;
    _subscribed = false;
}

void HalloweenMenuView::OnFirstTimeShown() {
    MenuView::OnFirstTimeShown();
    if (_timerText != nullptr)
        _timerText->SetEndTime("HalloweenEventMenuView", RemoteValues::HalloweenEndTime(), {});
}

bool HalloweenMenuView::CanShown() {
    // The base rule, the remote switch and the saved ended flag must all agree. An event marked as
    // ended stays off the menu even while the remote switch is still on.
    return MenuView::CanShown() && RemoteValues::IsHalloweenActive() && !PrefManager::IsHalloweenEventEnded();
}

void HalloweenMenuView::ShowView() {
    MenuView::ShowView();
    // CanShown is asked again here, so calling ShowView directly does not make this method
    // activate the button out of season.
    if (CanShown()) GetSceneObject()->SetActive(true);
}

void HalloweenMenuView::HideView() {
    GetSceneObject()->SetActive(false);
}

void HalloweenMenuView::OnButtonClicked() {
    if (_uiManager != nullptr) _uiManager->ShowEventPanel();
    AnalyticsManager::Instance()->SendButtonTapped(
        Level(), "event_icon",
        AnalyticsParameters{{"event_theme", "halloween_theme"}, {"is_available", "yes"}},
        EventSource::Undefined);
}

} // namespace StudioZorvik
