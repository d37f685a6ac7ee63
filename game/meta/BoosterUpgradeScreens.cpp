/*
 * Draws and drives booster upgrading in two ways: a scrolling panel of rows opened from a menu
 * button, and cards that upgrade in place. The panel controller loads the booster table,
 * translates it and lends it to the panel, whose list hands one record to each row. Rows buy
 * through BoosterUpgrade and then animate the bar just bought, while a card writes its own
 * preference and picks its action from the look last drawn. RemoteValues::IsNewBoosterLogicActive
 * decides which of the two may show, and both run ApplyGeneration in Initialize, before they read
 * any level.
 */
#include "game/meta/BoosterUpgradeScreens.h"

#include "game/core/GameManager.h"
#include "game/core/LanguageInitializer.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteValues.h"
#include "game/core/TableFields.h"
#include "game/framework/FelUtil.h"
#include "game/framework/LanguageRecord.h"
#include "game/framework/ZorvikLogger.h"
#include "game/meta/BoosterUpgrade.h"
#include "game/meta/ListContent.h"
#include "game/runner/player/BoosterManager.h"
#include "game/services/AdvertisementManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/ZorvikButton.h"

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/json/JsonParse.h"
#include "engine/platform/Resources.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/PreferenceStore.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <nlohmann/json.hpp>

#include <sstream>

namespace StudioZorvik::BoosterSystem {

namespace {

// Scene references may be left unset, so both overloads accept null and do nothing.
void Show(engine::SceneObject* o, bool on) {
    if (o != nullptr) o->SetActive(on);
}
void Show(engine::Component* c, bool on) {
    if (c != nullptr) c->GetSceneObject()->SetActive(on);
}

// Default stream formatting drops trailing zeros: 7.5 gives "7.5s" and 10.0 gives "10s".
std::string Seconds(float value) {
    std::ostringstream out;
    out << value << "s";
    return out.str();
}

// These rows carry no upgrade sprites, so SetBoosterLevel leaves the bars with the sprites they
// already have.
std::vector<BoosterData> DefaultDatas() {
    return {{0, "HAIR MAGNET UPGRADES", "Attracts all hairs", BoosterType::Magnet, "magnet", {}},
            {1, "MULTIPLIER X2", "Doubles the hairs", BoosterType::x2, "x2", {}},
            {2, "NEW BOOSTERS COMING SOON", "", BoosterType::ComingSoon, "", {}}};
}

} // namespace

// The built-in rows stand in when the text cannot be loaded, when "DataList" is not an array, or
// when no row survives the loop. A single bad row is dropped without losing the others.
std::vector<BoosterData> LoadBoosterDatas(const std::string& path) {
    const std::optional<std::string> text = engine::Resources::LoadText(path);
    if (!text) return DefaultDatas();
    const nlohmann::json doc = engine::json::Parse(*text, path);
    if (!doc.is_object() || !doc.contains("DataList") || !doc["DataList"].is_array()) {
        ZorvikLogger::ErrorLog("Boosters: " + path + " needs the array \"DataList\"",
                               LogEnvironment::Production);
        return DefaultDatas();
    }
    namespace F = TableFields;
    std::vector<BoosterData> datas;
    const nlohmann::json& list = doc["DataList"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        const nlohmann::json& row = list[i];
        if (!row.is_object()) continue;
        const std::string where = "DataList[" + std::to_string(i) + "]: ";
        BoosterData d;
        // A row whose id cannot be read keeps its place in the list as its id.
        d.Id = F::Integer(row, "Id", path, where, static_cast<int>(i), 0, 1000);
        d.Name = F::Text(row, "Name", path, where);
        d.Description = F::Text(row, "Description", path, where);
        // "ComingSoon" is the fallback for a row without a type, so such a row offers nothing to
        // buy. A type that is present but unknown drops the row instead.
        const auto type =
            EnumNames::Parse<BoosterType>(F::Text(row, "BoosterType", path, where, "ComingSoon"));
        if (!type) {
            ZorvikLogger::ErrorLog("Boosters: " + path + ": unknown booster type",
                                   LogEnvironment::Production);
            continue;
        }
        d.Type = *type;
        d.Icon = F::Text(row, "Icon", path, where);
        for (const nlohmann::json& s : F::List(row, "UpgradeSprites", path))
            if (s.is_string()) d.UpgradeSprites.push_back(s.get<std::string>());
        datas.push_back(std::move(d));
    }
    return datas.empty() ? DefaultDatas() : datas;
}

// ---- Panel rows

void BoosterUpgradeItemView::OnDisable() {
    // A disabled row must not keep its pending tick. Clearing _filling as well matters because no
    // later tick would do it, and OnUpgradeButtonClicked ignores clicks while it is set. The level
    // is already stored by then, so the next SetData draws the bar full.
    _fill.Kill();
    _filling = false;
}

// Runs each time the list hands this row a record, also when the row object is reused, so
// everything a previous record or a completed state changed has to be set again here. The record
// is kept by pointer and must outlive the row's use of it.
void BoosterUpgradeItemView::SetData(BoosterUpgradePanelController* panelController,
                                     const BoosterData* boosterData) {
    _panelController = panelController;
    _boosterData = boosterData;
    // The click listener is added once per row object. Adding it at every SetData would make one
    // click run the purchase several times.
    if (!_bound && _upgradeButton != nullptr) {
        _bound = true;
        _upgradeButton->OnClick().AddListener([this] { OnUpgradeButtonClicked(); });
    }
    // The sizes are taken only at the first call, as the base that MarkBarText adds 5 to, so
    // repeated marking does not make the text grow. A null text still gets an entry, which keeps
    // the indices in step with _boosterLevelTexts.
    if (_madeTextSizes.empty())
        for (engine::Text* t : _boosterLevelTexts)
            _madeTextSizes.push_back(t ? t->FontSize() : 30);
    if (boosterData == nullptr) return;
    // A coming-soon row shows its container and stops here, before any price or level is asked
    // for. For the other types the same call hides the container that a reused row may still show.
    const bool coming = boosterData->Type == BoosterType::ComingSoon;
    Show(_boosterComingContainer, coming);
    if (coming) return;
    _upgradePrice = BoosterUpgrade::GetBoosterUpgradePrice(boosterData->Type);
    if (_headerText) _headerText->SetText(boosterData->Name);
    if (_descriptionText) _descriptionText->SetText(boosterData->Description);
    if (_boosterIconImage && !boosterData->Icon.empty()) _boosterIconImage->SetSprite(boosterData->Icon);
    if (_upgradePriceText) _upgradePriceText->SetText(_upgradePrice < 0 ? "" : std::to_string(_upgradePrice));
    // Back to the unfinished look first; SetCompletedUI below turns it round again for a maxed
    // booster.
    Show(_completedText, false);
    Show(_upgradeButton, true);
    if (_backgroundImage) _backgroundImage->SetSprite("panel");
    // Has to come before SetCompletedUI: it gives the bars their per-level sprites, which would
    // otherwise replace the completed ones.
    SetBoosterLevel();
    if (_upgradePrice == -1)
        SetCompletedUI();
    else if (_upgradeButton)
        _upgradeButton->SetInteractable(true);
}

// Raises the duration text of the bar that was reached last. Indices outside the list are ignored,
// which covers level 0, where the caller's bar is -1.
void BoosterUpgradeItemView::MarkBarText(int bar) {
    if (bar < 0 || bar >= static_cast<int>(_boosterLevelTexts.size())) return;
    engine::Text* t = _boosterLevelTexts[static_cast<std::size_t>(bar)];
    if (t == nullptr) return;
    t->GetSceneObject()->SetActive(true);
    t->SetAlignment(engine::TextAnchor::UpperCenter);
    t->SetResizeTextMaxSize(_madeTextSizes[static_cast<std::size_t>(bar)] + 5);
}

// Bar j stands for level j + 1. With a stored level of 2, bars 0 and 1 are full and the rest
// empty; the text of bar 0 is hidden, the text of bar 1 is marked as current, and later texts stay
// visible and centered. Bars beyond the known durations get an empty text.
void BoosterUpgradeItemView::SetBoosterLevel() {
    _boosterLevel = BoosterUpgrade::Level(_boosterData->Type);
    const std::vector<float> durations = BoosterUpgrade::Durations(_boosterData->Type);
    for (std::size_t j = 0; j < _boosterLevelImages.size(); ++j) {
        engine::Image* bar = _boosterLevelImages[j];
        engine::Text* text = j < _boosterLevelTexts.size() ? _boosterLevelTexts[j] : nullptr;
        if (bar && j < _boosterData->UpgradeSprites.size()) bar->SetSprite(_boosterData->UpgradeSprites[j]);
        if (text) text->SetText(j < durations.size() ? Seconds(durations[j]) : "");
        const int level = static_cast<int>(j) + 1;
        if (bar) bar->SetFillAmount(level <= _boosterLevel ? 1.0f : 0.0f);
        if (level == _boosterLevel) {
            MarkBarText(static_cast<int>(j));
        } else if (level < _boosterLevel) {
            if (text) text->GetSceneObject()->SetActive(false);
        } else if (text) {
            text->GetSceneObject()->SetActive(true);
            text->SetAlignment(engine::TextAnchor::MiddleCenter);
        }
    }
}

void BoosterUpgradeItemView::SetCompletedUI() {
    if (_backgroundImage) _backgroundImage->SetSprite(_completedBoosterBackgroundSprite);
    Show(_upgradeButton, false);
    Show(_completedText, true);
    for (engine::Image* bar : _boosterLevelImages)
        if (bar) bar->SetSprite(_completedSprite);
}

// The purchase is complete before the animation starts: UpgradeBooster has paid and stored the
// level, and the fill only shows it. Closing the panel halfway therefore loses nothing.
void BoosterUpgradeItemView::OnUpgradeButtonClicked() {
    if (_boosterData == nullptr || _filling) return;
    // Uses the price shown on the row. A refusal leaves the row as it was and opens the popup
    // through the controller.
    if (!BoosterUpgrade::UpgradeBooster(_boosterData->Type, _upgradePrice)) {
        if (_panelController) _panelController->ShowNeedMoreDiamondPopupPanel();
        return;
    }
    _upgradePrice = BoosterUpgrade::GetBoosterUpgradePrice(_boosterData->Type);
    if (_upgradePrice != -1 && _upgradePriceText) _upgradePriceText->SetText(std::to_string(_upgradePrice));
    _boosterLevel = BoosterUpgrade::Level(_boosterData->Type);
    // Levels count from 1 and bars from 0, so reaching level 3 fills bar 2.
    const int bar = _boosterLevel - 1;
    // The button stays off until the last FillStep, which also decides whether it comes back or
    // gives way to the completed look.
    if (_upgradeButton) _upgradeButton->SetInteractable(false);
    _filling = true;
    if (bar >= 0 && bar < static_cast<int>(_boosterLevelImages.size()) && _boosterLevelImages[bar])
        _boosterLevelImages[static_cast<std::size_t>(bar)]->SetFillAmount(0);
    FillStep(bar);
}

// Each call either schedules the next tick or finishes the row. From 0 the bar gains 0.075 every
// 0.05 seconds: 13 ticks reach 0.975, the 14th passes 1, so a fill takes about 0.7 seconds. A bar
// index without an image goes straight to the finish, so the row cannot stay locked.
void BoosterUpgradeItemView::FillStep(int bar) {
    engine::Image* image = bar >= 0 && bar < static_cast<int>(_boosterLevelImages.size())
                               ? _boosterLevelImages[static_cast<std::size_t>(bar)]
                               : nullptr;
    if (image != nullptr && image->FillAmount() < 1.0f) {
        // The tick holds a Ref rather than a bare this, and touches the image only after the row
        // is found to be alive.
        engine::Ref<BoosterUpgradeItemView> self = this;
        _fill = engine::DelayedCall::Run(0.05f, [self, image, bar] {
            if (BoosterUpgradeItemView* row = self.Get()) {
                image->SetFillAmount(image->FillAmount() + 0.075f);
                row->FillStep(bar);
            }
        });
        return;
    }
    _filling = false;
    if (_upgradePrice == -1)
        SetCompletedUI();
    else if (_upgradeButton)
        _upgradeButton->SetInteractable(true);
    // The current mark moves on only when the bar is full: this bar's text is raised and the
    // previous one hidden, the same picture SetBoosterLevel draws from the stored level.
    MarkBarText(bar);
    if (bar > 0 && bar - 1 < static_cast<int>(_boosterLevelTexts.size()) && _boosterLevelTexts[bar - 1])
        _boosterLevelTexts[static_cast<std::size_t>(bar - 1)]->GetSceneObject()->SetActive(false);
}

// ---- Panel

void BoosterUpgradePanel::Initialize(UIManager* uiManager, ZorvikPanelController* panelController) {
    ZorvikPanel::Initialize(uiManager, panelController);
    _cells.clear();
    HookListContent(_scroller);
    if (_exitButton)
        _exitButton->OnClick().AddListener([this] {
            if (_panelController) _panelController->HidePanel();
        });
    if (_getFreeButton) _getFreeButton->OnClick().AddListener([this] { OnGetFreeButtonClicked(); });
}

void BoosterUpgradePanel::OnShown() {
    ZorvikPanel::OnShown();
    // Written at every showing: the language may have changed since the boot.
    if (_getFreeButtonText)
        _getFreeButtonText->SetText(Felmora::FelUtil::ScreenText("UI_GET_FREE_N", "GET FREE\n{}",
                                                                 RemoteValues::ShopFreeMoneyButton()));
    engine::Ref<BoosterUpgradePanel> self = this;
    // Killing the earlier call leaves at most one reload pending when the panel is shown again
    // quickly; OnHide kills it too, so a closed panel does not reload.
    _reload.Kill();
    _reload = engine::DelayedCall::Run(0.01f, [self] {
        BoosterUpgradePanel* panel = self.Get();
        if (panel == nullptr || panel->_scroller == nullptr) return;
        // The data source is set before ReloadData, which needs it to ask for the count, sizes and
        // cells.
        panel->_scroller->SetDataSource(panel);
        panel->_scroller->ReloadData(0);
    });
}

void BoosterUpgradePanel::OnHide() {
    ZorvikPanel::OnHide();
    _reload.Kill();
    if (GameManager* gm = GameManager::instance()) gm->ActiveStatus(GameStatus::MainPanel);
}

int BoosterUpgradePanel::GetNumberOfCells(engine::ListView*) {
    return _boosterDataList ? static_cast<int>(_boosterDataList->size()) : 0;
}

float BoosterUpgradePanel::GetCellViewSize(engine::ListView*, int) {
    return 365.0f;
}

// Takes a row from the list, made from the template or reused, and fills it with the record at
// dataIndex. The record's address points into the controller's table, so that vector must not be
// resized while rows show it.
engine::CellView* BoosterUpgradePanel::GetCellView(engine::ListView* list, int dataIndex, int) {
    auto* row = dynamic_cast<BoosterUpgradeItemView*>(list->GetCellView(_rowTemplate));
    if (row == nullptr || _boosterDataList == nullptr) return row;
    row->GetSceneObject()->SetName("Cell " + std::to_string(dataIndex));
    // A reused row comes through here again, so it is added to _cells only if it is not there yet.
    bool known = false;
    for (const auto& c : _cells)
        known = known || c.Get() == row;
    if (!known) _cells.emplace_back(row);
    row->SetData(dynamic_cast<BoosterUpgradePanelController*>(_panelController),
                 &(*_boosterDataList)[static_cast<std::size_t>(dataIndex)]);
    return row;
}

BoosterUpgradeItemView* BoosterUpgradePanel::RowOf(int dataIndex) const {
    return _scroller ? dynamic_cast<BoosterUpgradeItemView*>(_scroller->GetCellViewAtDataIndex(dataIndex))
                     : nullptr;
}

void BoosterUpgradePanel::OnGetFreeButtonClicked() {
    AdvertisementManager* ads = AdvertisementManager::Instance();
    if (ads == nullptr || _getFreeButton == nullptr) return;
    // Copied so that the reward callback owns the name. The callback captures nothing of the panel
    // and still pays out if the panel has been closed in the meantime.
    const std::string event = _getFreeButton->EventName;
    ads->ShowRewarded(
        event, _getFreeButton->GetTransform(),
        [event] {
            // The amount is read when the reward is granted, and the same value goes to the
            // balance and to the transaction.
            const int amount = RemoteValues::ShopFreeMoneyButton();
            PrefManager::ChangeMoney(amount, 1.0f);
            if (AnalyticsManager* a = AnalyticsManager::Instance())
                a->SendTransaction(PrefManager::GetLevel(), "diamond", amount, PrefManager::GetMoney(),
                                   event + "_tapped");
        },
        [] {}, [] {}, [](bool) {});
}

// ---- Controller

void BoosterUpgradePanelController::Initialize(UIManager* uiManager, int) {
    ZorvikPanelController::Initialize(uiManager, 0);
    // Read after the base Initialize; if the active panel is of another type this stays null and
    // no data is handed over.
    _boosterUpgradePanel = dynamic_cast<BoosterUpgradePanel*>(_activePanel);
    _datas = LoadBoosterDatas(_boosterDatas);
    LanguageInitializer* language = LanguageInitializer::instance();
    // The table's own texts serve as the English ones, so only another language needs translating
    // at start. Later changes go through OnLanguageChanged for every language.
    if (language != nullptr && language->activeLaneguageType != LanguageType::English) Localize();
    // Guards against a second subscription if Initialize runs again.
    if (!_listening) {
        _listening = true;
        LanguageInitializer::OnLanguageChange +=
            ZORVIK_METHOD(this, &BoosterUpgradePanelController::OnLanguageChanged);
    }
    if (_boosterUpgradePanel) _boosterUpgradePanel->SetData(&_datas);
}

void BoosterUpgradePanelController::OnDestroy() {
    // Runs from the destructor as well; the flag makes the second call do nothing.
    if (_listening)
        LanguageInitializer::OnLanguageChange -=
            ZORVIK_METHOD(this, &BoosterUpgradePanelController::OnLanguageChanged);
    _listening = false;
}

void BoosterUpgradePanelController::OnLanguageChanged(LanguageType) {
    Localize();
}

// Changes the records in place, so pointers held by rows stay valid. Rows already drawn keep their
// old text until their next SetData.
void BoosterUpgradePanelController::Localize() {
    const Felmora::LanguageRecord* record = Felmora::LanguageRecord::Active();
    if (record == nullptr) return;
    auto text = [record](std::string_view key, std::string& into) {
        std::string value = record->Get(key);
        if (!value.empty()) into = std::move(value);
    };
    for (BoosterData& d : _datas) {
        if (d.Type == BoosterType::Magnet) {
            text("HAIRMAGNETUPGRADES", d.Name);
            text("ATTRACTSALLHAIRS", d.Description);
        } else if (d.Type == BoosterType::x2) {
            text("MULTIPLIERX2", d.Name);
            text("DOUBLESTHEHAIRS", d.Description);
        } else {
            text("BOOSTERCOMING", d.Name);
        }
    }
}

int BoosterUpgradePanelController::GetBoosterUpgradePrice(BoosterType type) {
    return BoosterUpgrade::GetBoosterUpgradePrice(type);
}

void BoosterUpgradePanelController::ShowNeedMoreDiamondPopupPanel() {
    if (_uiManager) _uiManager->ShowPopup("NeedMoreDiamondPopupPanel", UI::OpenType::self_open);
}

// ---- Menu button

void BoosterMenuView::Initialize(UIManager* uiManager) {
    MenuView::Initialize(uiManager);
    BoosterUpgrade::ApplyGeneration();
}

// The last condition is the opposite of the one in BoosterCard::CanShown, so the button and the
// cards are never both allowed.
bool BoosterMenuView::CanShown() {
    return MenuView::CanShown() && RemoteValues::IsBoosterUpgradeActive() &&
           !RemoteValues::IsNewBoosterLogicActive();
}

void BoosterMenuView::ShowView() {
    MenuView::ShowView();
    if (_uiManager == nullptr) return;
    if (!CanShown()) {
        HideView();
        return;
    }
    GetSceneObject()->SetActive(true);
    ControlExclamationMark();
}

void BoosterMenuView::HideView() {
    MenuView::HideView();
    GetSceneObject()->SetActive(false);
}

void BoosterMenuView::OnButtonClicked() {
    if (_uiManager) _uiManager->ShowBoosterUpgradePanel();
}

// Derives the tween id from the object's address, so it stays the same for this button's lifetime.
// The mask clears the sign bit to keep it non-negative.
int BoosterMenuView::MarkId() const {
    return static_cast<int>(std::hash<const void*>{}(this) & 0x7fffffff);
}

bool BoosterMenuView::IsMarkShown() const {
    return _exclamationMarkImage != nullptr && _exclamationMarkImage->GetSceneObject()->ActiveSelf();
}

void BoosterMenuView::ControlExclamationMark() {
    if (_exclamationMarkImage == nullptr) return;
    const int id = MarkId();
    // ShowView can run repeatedly. Stopping the old swing and resetting the angle first keeps
    // tweens from piling up and starts each swing from upright.
    engine::Tween::KillById(id);
    engine::Transform* t = _exclamationMarkImage->GetTransform();
    t->SetLocalEulerAngles({0, 0, 0});
    const bool due = BoosterUpgrade::IsBoosterExclamationMarkActive();
    _exclamationMarkImage->GetSceneObject()->SetActive(due);
    if (!due) return;
    // The first tween goes from 0 to 25 degrees once; only then does the endless one start,
    // swinging between 25 and -25. Looping the first would swing between 0 and 25, on one side
    // only.
    engine::TransformTweens::LocalRotate(t, {0, 0, 25}, 0.25f)
        .SetEase(engine::Ease::Linear)
        .SetUpdate(engine::TweenClock::PhysicsStep, true)
        .SetId(id)
        .OnComplete([t, id] {
            // Carries the same id, so the KillById above also stops the endless part.
            engine::TransformTweens::LocalRotate(t, {0, 0, -25}, 0.3125f)
                .SetEase(engine::Ease::InOutQuad)
                .SetLoops(-1, engine::LoopType::Yoyo)
                .SetUpdate(engine::TweenClock::PhysicsStep, true)
                .SetId(id);
        });
}

// ---- Cards

void BoosterCard::Initialize(UIManager* uiManager) {
    MenuView::Initialize(uiManager);
    BoosterUpgrade::ApplyGeneration();
    // Done once per card: a second listener would redraw twice, and the icon position, height and
    // scale must be taken before UpdateUI or Pulse changes them, as both return to these values.
    if (!_cached) {
        _cached = true;
        engine::Ref<BoosterCard> self = this;
        _moneyListener = PrefManager::OnMoneyChanged.Add([self] {
            // Hidden cards skip the redraw; ShowView calls UpdateUI when they appear again.
            if (BoosterCard* card = self.Get(); card && card->GetSceneObject()->ActiveSelf())
                card->UpdateUI();
        });
        if (_boosterIconImage != nullptr)
            if (auto* rect = dynamic_cast<engine::RectTransform*>(_boosterIconImage->GetTransform())) {
                _boosterIconOriginalYPos = rect->AnchoredPosition().y;
                _boosterIconOriginalHeight = rect->SizeDelta().y;
            }
        _initScale = GetTransform()->LocalScale();
    }
}

void BoosterCard::OnDestroy() {
    _scaleSequence.Kill();
    if (_cached) PrefManager::OnMoneyChanged.Remove(_moneyListener);
    _cached = false;
}

// A card that never woke (its generation is off) gets no OnDestroy: the money listener goes here too.
BoosterCard::~BoosterCard() {
    // OnDestroy clears _cached, so the listener is not removed twice.
    if (_cached) PrefManager::OnMoneyChanged.Remove(_moneyListener);
}

bool BoosterCard::CanShown() {
    return MenuView::CanShown() && RemoteValues::IsNewBoosterLogicActive();
}

void BoosterCard::ShowView() {
    MenuView::ShowView();
    if (_uiManager == nullptr) return;
    if (!CanShown()) {
        HideView();
        return;
    }
    GetSceneObject()->SetActive(true);
    UpdateUI();
}

void BoosterCard::HideView() {
    MenuView::HideView();
    GetSceneObject()->SetActive(false);
}

int BoosterCard::StoredLevel() const {
    return std::max(
        0, engine::PlayerPrefs::GetInt(_boosterLevelPrefKey, 0, 0, engine::PreferenceStore::kIntLimit));
}

void BoosterCard::SetStoredLevel(int level) {
    engine::PlayerPrefs::SetInt(_boosterLevelPrefKey, level);
}

// Redraws the card and sets _look, which OnButtonClicked later acts on. A price of -1 gives Max,
// less money than the price gives Ad, and enough gives Diamond; with a price of 100, 99 diamonds
// show the ad and 100 show the price.
void BoosterCard::UpdateUI() {
    if (_boosterIconImage && !_boosterIcon.empty()) _boosterIconImage->SetSprite(_boosterIcon);
    // Players see levels from 1: a stored 0 reads as level 1. The Max case below overwrites this
    // text.
    if (_boosterLevel)
        _boosterLevel->SetText(Felmora::FelUtil::ScreenText("UI_LEVEL", "LEVEL") + " " +
                               std::to_string(StoredLevel() + 1));
    const int price = BoosterUpgrade::GetBoosterUpgradePrice(_boosterType);
    auto* icon =
        _boosterIconImage ? dynamic_cast<engine::RectTransform*>(_boosterIconImage->GetTransform()) : nullptr;
    // Moves and resizes the icon vertically only. Max uses fixed values and the other looks
    // restore the cached ones, so a card can change between looks in either direction.
    auto place = [icon](float y, float height) {
        if (icon == nullptr) return;
        icon->SetAnchoredPosition({icon->AnchoredPosition().x, y});
        icon->SetSizeDelta({icon->SizeDelta().x, height});
    };
    if (price == -1) {
        _look = Look::Max;
        if (_boosterLevel) _boosterLevel->SetText(Felmora::FelUtil::ScreenText("UI_MAX", "MAX"));
        place(20, 280);
        if (_backgroundImage) _backgroundImage->SetSprite(_maxBG);
    } else if (PrefManager::GetMoney() < price) {
        _look = Look::Ad;
        if (_backgroundImage) _backgroundImage->SetSprite(_rwBG);
        place(_boosterIconOriginalYPos, _boosterIconOriginalHeight);
    } else {
        _look = Look::Diamond;
        if (_backgroundImage) _backgroundImage->SetSprite(_diamondBG);
        place(_boosterIconOriginalYPos, _boosterIconOriginalHeight);
        if (_boosterLevelDiamond) _boosterLevelDiamond->SetText(std::to_string(price));
    }
    Show(_rwContent, _look == Look::Ad);
    Show(_diamondContent, _look == Look::Diamond);
    Show(_maxContent, _look == Look::Max);
}

// Shrinks, overshoots and settles in 0.6 seconds. The first step starts from the current scale so
// that an interrupted pulse does not jump, while the later ones use _initScale so that quick
// repeats cannot leave the card at a wrong size.
void BoosterCard::Pulse() {
    _scaleSequence.Kill();
    engine::Transform* t = GetTransform();
    const engine::Vector3 now = t->LocalScale();
    _scaleSequence = engine::Tween::NewSequence();
    _scaleSequence.Append(engine::TransformTweens::Scale(t, now * 0.9f, 0.1f).SetEase(engine::Ease::OutSine))
        .Append(engine::TransformTweens::Scale(t, _initScale * 1.1f, 0.25f).SetEase(engine::Ease::InOutSine))
        .Append(engine::TransformTweens::Scale(t, _initScale, 0.25f).SetEase(engine::Ease::OutSine))
        .SetTarget(t);
}

// Shared ending of both ways to upgrade. It expects the new level to be stored already, since the
// event and the redraw both read it.
void BoosterCard::Upgraded(const std::string& upgradeType) {
    if (AnalyticsManager* a = AnalyticsManager::Instance())
        a->SendEvent(PrefManager::GetLevel(), "booster_upgraded",
                     AnalyticsParameters{{"booster_type", EnumNames::ToString(_boosterType)},
                                         {"booster_level", StoredLevel() + 1},
                                         {"upgrade_type", upgradeType}});
    Pulse();
    // Switching the particle object off and on again restarts it if it is still active from the
    // last upgrade.
    Show(_shineParticle, false);
    Show(_shineParticle, true);
    UpdateUI();
}

void BoosterCard::OnRewardedFinished() {
    if (BoosterManager::OnBoosterUpgraded.Count() > 0) BoosterManager::OnBoosterUpgraded.Invoke(_boosterType);
    SetStoredLevel(StoredLevel() + 1);
    Upgraded("rw");
}

void BoosterCard::OnButtonClicked() {
    // Acts on what the card shows, so a tap does what the player saw offered.
    switch (_look) {
    case Look::Max:
        return;
    case Look::Ad: {
        if (AnalyticsManager* a = AnalyticsManager::Instance())
            a->SendEvent(PrefManager::GetLevel(), "rw_booster_upgrade_tapped",
                         AnalyticsParameters{{"booster_type", EnumNames::ToString(_boosterType)},
                                             {"booster_level", StoredLevel() + 2}});
        AdvertisementManager* ads = AdvertisementManager::Instance();
        if (ads == nullptr || _button == nullptr) return;
        // The ad can outlast the card, so the callback checks the Ref before granting the level.
        engine::Ref<BoosterCard> self = this;
        ads->ShowRewarded(
            _button->EventName, _button->GetTransform(),
            [self] {
                if (BoosterCard* card = self.Get()) card->OnRewardedFinished();
            },
            [] {}, [] {});
        return;
    }
    case Look::Diamond: {
        const int price = BoosterUpgrade::GetBoosterUpgradePrice(_boosterType);
        // Price and money are read again because they may have changed since the card was drawn.
        // If the upgrade is no longer affordable, the tap only refreshes the look and spends
        // nothing.
        if (price < 0 || PrefManager::GetMoney() < price) {
            UpdateUI();
            return;
        }
        // The level is stored before the money changes, so a redraw from the OnMoneyChanged
        // listener already sees the new level and the next price.
        SetStoredLevel(StoredLevel() + 1);
        PrefManager::ChangeMoney(-price, 1.0f);
        if (BoosterManager::OnBoosterUpgraded.Count() > 0)
            BoosterManager::OnBoosterUpgraded.Invoke(_boosterType);
        if (AnalyticsManager* a = AnalyticsManager::Instance())
            a->SendTransaction(PrefManager::GetLevel(), "diamond", -price, PrefManager::GetMoney(),
                               "booster_upgrade");
        Upgraded("diamond");
        return;
    }
    }
}

} // namespace StudioZorvik::BoosterSystem
