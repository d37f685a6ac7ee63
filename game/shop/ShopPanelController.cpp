/*
 * Merges item lists read from resource files with the remote catalogue strings into the set of
 * items the shop sells, then picks and opens the panel that shows them. Initialize has to come
 * first: it builds the catalogue and afterwards hands this controller to the chosen panel. The
 * items live in lists_, while _shopDatas holds pointers to them grouped by kind and sub-tab, and
 * _shopItemMap leads from an item id to its group. Lookups by id or by tab go through those two
 * indexes. The ProcessToShop overloads open the panel and then move it to an item or a kind,
 * preferring the new layout over the legacy one.
 */
#include "game/shop/ShopPanelController.h"
#include "game/shop/ShopHandlers.h"

#include "game/character/ShowroomCharacter.h"
#include "game/core/DataUtility.h"
#include "game/core/GameManager.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteKinds.h"
#include "game/core/RemoteValues.h"
#include "game/core/ShopPrefManager.h"
#include "game/core/SpriteManager.h"
#include "game/framework/ZorvikLogger.h"
#include "game/shop/LastUnlockedHairColors.h"
#include "game/shop/NewShopPanel.h"
#include "game/shop/ShopMenuView.h"
#include "game/shop/ShopPanel.h"
#include "game/shop/ShopPanelHost.h"
#include "game/ui/UIManager.h"

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/json/JsonParse.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Resources.h"
#include "engine/render/Camera.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <typeinfo>

namespace StudioZorvik {

namespace {

// The type labels the whole list and is also the fallback for a row that names no kind of its own.
struct ListFile {
    const char* file;
    ShopType type;
};

// Every kind's item list; which of them the catalogue uses depends on the layout.
constexpr ListFile kListFiles[] = {
    {"Shop/HairColorItems.json", ShopType::Hair},
    {"Shop/HairStyleItems.json", ShopType::HairStyle},
    {"Shop/PlayerItems.json", ShopType::Player},
    {"Shop/AccessoryItems.json", ShopType::Accessory},
    {"Shop/HeadAccessoryItems.json", ShopType::HeadAccessory},
    {"Shop/HandAccessoryItems.json", ShopType::HandAccessory},
};

std::string WrongKey(const std::string& key) {
    return "ERROR! Wrong Data Key, Please check data key. Current Key : " + key;
}

// Turns the parsed value back into text and demands the same spelling, so whatever other forms
// Parse may accept are refused here.
template <class E> std::optional<E> ExactName(std::string_view text) {
    auto value = EnumNames::Parse<E>(text);
    if (!value || EnumNames::ToString(*value) != text) return std::nullopt;
    return value;
}

// Accepts digits only: an empty text, a sign, a space or a decimal point gives nullopt. The limit
// of nine digits keeps the largest result, 999999999, inside a 32-bit int, so the loop can't
// overflow.
std::optional<int> Decimal(std::string_view text) {
    if (text.empty() || text.size() > 9) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        // For "305" the value goes 3, 30, 305.
        value = value * 10 + (c - '0');
    }
    return value;
}

// Letter case is ignored, but surrounding spaces are not trimmed, so " true" gives nullopt. The
// lambda takes an unsigned char because tolower is undefined for negative char values.
std::optional<bool> TrueOrFalse(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (lower == "true") return true;
    if (lower == "false") return false;
    return std::nullopt;
}

// A missing or malformed file gives an empty list that still carries its type, and a bad row costs
// only that row. Optional fields of the wrong JSON type are passed over, leaving the item's
// default in place.
ShopTypeItemList ReadList(const ListFile& file) {
    ShopTypeItemList list;
    list.ShopType = file.type;
    const auto text = engine::Resources::LoadText(file.file);
    if (!text) {
        ZorvikLogger::ErrorLog(std::string("shop: the item list ") + file.file + " is missing",
                               LogEnvironment::Production);
        return list;
    }
    const nlohmann::json doc = engine::json::Parse(*text, file.file);
    // The order of these tests matters: indexing a const JSON object by a key it lacks is
    // undefined, so contains has to be checked before the array test reads the key.
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("ShopItemDatas") ||
        !doc["ShopItemDatas"].is_array()) {
        ZorvikLogger::ErrorLog(std::string("shop: ") + file.file + " is not an item list",
                               LogEnvironment::Production);
        return list;
    }
    for (const auto& row : doc["ShopItemDatas"]) {
        if (!row.is_object() || !row.contains("ItemId") || !row["ItemId"].is_string()) {
            ZorvikLogger::ErrorLog(std::string("shop: ") + file.file + ": an item without an id",
                                   LogEnvironment::Production);
            continue;
        }
        ShopItemData item;
        item.ItemId = row["ItemId"].get<std::string>();
        if (row.contains("EventName") && row["EventName"].is_string()) item.EventName = row["EventName"];
        if (row.contains("ItemImage") && row["ItemImage"].is_string()) item.ItemImage = row["ItemImage"];
        // The file's kind is set first and a row may override it; an unknown name falls back to
        // the file's kind. AddCatalogue later groups the item by this field, not by the list it
        // came from.
        item.ShopType = file.type;
        if (row.contains("ShopType") && row["ShopType"].is_string())
            item.ShopType = EnumNames::ParseOr(row["ShopType"].get<std::string>(), file.type);
        if (row.contains("SubShopType") && row["SubShopType"].is_string())
            item.SubShopType = EnumNames::ParseOr(row["SubShopType"].get<std::string>(), SubShopType::Hot);
        if (row.contains("ThemeType") && row["ThemeType"].is_string())
            item.ThemeType = EnumNames::ParseOr(row["ThemeType"].get<std::string>(), ThemeType::normal_theme);
        if (row.contains("Order") && row["Order"].is_number_integer()) item.Order = row["Order"];
        if (row.contains("IsActive") && row["IsActive"].is_boolean()) item.IsActive = row["IsActive"];
        list.ShopItemDatas.push_back(std::move(item));
    }
    return list;
}

} // namespace

// Installs the factory through which UIManager can make the shop as a ShopScreens, without naming
// this class.
void ShopPanelController::Register() {
    UIManager::MakeShopScreens = []() -> std::unique_ptr<ShopScreens> {
        return std::make_unique<ShopPanelController>();
    };
}

// Gives null for a null manager, and also when its shop is unset or is some other ShopScreens
// class.
ShopPanelController* ShopPanelController::Of(const UIManager* uiManager) {
    return uiManager != nullptr ? dynamic_cast<ShopPanelController*>(uiManager->Shop()) : nullptr;
}

// The two names are joined without a separator, so Hair and Hot give "HairHot". Building and
// looking up must both use this function, or the keys won't match.
std::string ShopPanelController::ListKey(ShopType type, SubShopType subType) {
    return EnumNames::ToString(type) + EnumNames::ToString(subType);
}

// Reads records of the form id,sub-tab,order,flag separated by semicolons. From
// "a1,Hot,3,True;b1,Star,x,True" it keeps a1 and skips b1, whose order is not a number. One bad
// record never rejects the rest, empty records pass silently, and fields after the fourth are
// ignored.
std::map<std::string, ShopItemRemoteData> ShopPanelController::ParseCatalogue(std::string_view catalogue) {
    std::map<std::string, ShopItemRemoteData> out;
    for (const std::string& record : RemoteKind::Split(catalogue, ';')) {
        if (record.empty()) continue;
        const auto fields = RemoteKind::Split(record, ',');
        // Only logs; each caller has to continue the loop itself.
        auto skip = [&](const char* why) {
            ZorvikLogger::Log("shop catalogue: skipped \"" + record + "\" (" + why + ")",
                              LogEnvironment::Development);
        };
        if (fields.size() < 4 || fields[0].empty()) {
            skip("it needs an id, a sub-tab, an order and an active flag");
            continue;
        }
        const auto sub = ExactName<SubShopType>(fields[1]);
        if (!sub) {
            skip("no such sub-tab");
            continue;
        }
        const auto order = Decimal(fields[2]);
        if (!order) {
            skip("the order is not a number");
            continue;
        }
        const auto active = TrueOrFalse(fields[3]);
        if (!active) {
            skip("the active flag is neither True nor False");
            continue;
        }
        // Assignment replaces an earlier record, so when an id occurs twice the last valid one
        // counts.
        out[fields[0]] = ShopItemRemoteData{fields[0], *sub, *order, *active};
    }
    return out;
}

// Gives the items as loaded from the files, including those the catalogue leaves out.
const std::vector<ShopTypeItemList>& ShopPanelController::ItemLists() {
    LoadItemLists();
    return lists_;
}

void ShopPanelController::LoadItemLists() {
    if (listsLoaded_) return;
    // Set before reading, so a failed file is not tried again. It also keeps lists_ from being
    // refilled, which would leave the item pointers in _shopDatas dangling.
    listsLoaded_ = true;
    lists_.clear();
    for (const ListFile& file : kListFiles)
        lists_.push_back(ReadList(file));
}

// Both indexes are emptied together, since an id left in the map would lead to a missing group.
// The items themselves stay in lists_.
void ShopPanelController::Clear() {
    _shopDatas.clear();
    _shopItemMap.clear();
}

// Can run again: the catalogue is rebuilt and the panel chosen anew, but the event is subscribed
// to once. ShopPrefManager is set up before BuildCatalogue, which asks it what the player owns.
void ShopPanelController::Initialize(UIManager* uiManager, int activeIndex) {
    (void)activeIndex;
    uiManager_ = uiManager;
    _shopItemMap.clear();
    // The flag is set only with a real manager, so a first call with null still lets a later call
    // subscribe.
    if (uiManager_ != nullptr && !subscribed_) {
        subscribed_ = true;
        uiManager_->OnControlShopShowroomCharacter +=
            ShopHandler<bool>("OnControlShopShowroomCharacter",
                              [this](bool visible) { OnControlShopShowroomCharacter(visible); });
    }
    ShopPrefManager::Initialize(this);
    BuildCatalogue();
    // Fills the record only while it is empty, so a history already stored is not replaced.
    if (RemoteValues::NewHairRotationActive() && ShopPrefManager::HasHair() &&
        PrefManager::LastUnlocked5HairColor().empty())
        SeedLastUnlockedHairColors();
    ChoosePanel();
    // The menu's shop button (when the scene has one) keeps the discount period from here on.
    if (uiManager_ != nullptr)
        if (ShopMenuView* button = engine::Object::FindObjectOfType<ShopMenuView>(true))
            button->Initialize(uiManager_);
}

// Starts from empty indexes and adds one kind at a time. The order of the add calls matters for an
// id present in several kinds, because AddCatalogue keeps the first.
void ShopPanelController::BuildCatalogue() {
    LoadItemLists();
    Clear();
    // Loops by reference to collect addresses inside lists_; pointers to copies would dangle once
    // the loop ends. It matches the type of the list, not that of each row.
    auto list = [&](ShopType type) -> std::vector<ShopItemData*> {
        std::vector<ShopItemData*> out;
        for (ShopTypeItemList& l : lists_)
            if (l.ShopType == type)
                for (ShopItemData& item : l.ShopItemDatas)
                    out.push_back(&item);
        return out;
    };
    auto add = [&](ShopType type, std::string catalogue) {
        // Every sub-tab of a kind the layout sells has a list, empty or not: asking for one that
        // holds nothing is an ordinary question, not a wrong key.
        for (SubShopType sub :
             {SubShopType::Hot, SubShopType::Trendy, SubShopType::Star, SubShopType::Exclusive})
            _shopDatas[ListKey(type, sub)];
        auto items = list(type);
        AddCatalogue(items, catalogue);
    };
    add(ShopType::Hair, RemoteValues::ShopHairColorItemsData());
    add(ShopType::HairStyle, RemoteValues::ShopHairStyleItemsData());
    add(ShopType::Player, RemoteValues::ShopPlayerItemsData());
    // The new layout sells hand and head accessories as separate kinds, the legacy one a single
    // accessory kind. The kinds of the other layout get no groups made for them here.
    if (RemoteValues::NewShopActive()) {
        add(ShopType::HandAccessory, RemoteValues::ShopHandAccessoryItemsData());
        add(ShopType::HeadAccessory, RemoteValues::ShopHeadAccessoryItemsData());
    } else {
        add(ShopType::Accessory, RemoteValues::ShopAccessoryItemsData());
    }
}

// An item is sold only if it is in both the bundled list and the remote catalogue; a remote id
// without a bundled item is ignored. The remote data decides sub-tab and order.
void ShopPanelController::AddCatalogue(std::vector<ShopItemData*>& list, std::string_view catalogue) {
    const auto remote = ParseCatalogue(catalogue);
    const bool offerRuns = RemoteValues::IsMummyOfferActive() && !DataUtility::IsMummyOfferTimeEnded;
    for (ShopItemData* item : list) {
        auto it = remote.find(item->ItemId);
        if (it == remote.end()) continue;
        // An id that would overwrite another preference key never reaches the shop.
        if (!ShopPrefManager::IsItemIdAllowed(item->ItemId)) continue;
        // Ownership outweighs the two tests below: an inactive item or an expired offer stays
        // listed for a player who owns it and disappears for everyone else.
        const bool owned = ShopPrefManager::GetIsBuy(item->ItemId);
        if (!it->second.IsActive && !owned) continue;
        if (item->ItemId == DataUtility::LimitedTimeOffer1RW && !offerRuns && !owned) continue;
        // An id belongs to one group only, because _shopItemMap can hold just one key for it.
        if (_shopItemMap.contains(item->ItemId)) continue;
        // Has to be written before the key is made. A hair item whose file says Hot but whose
        // remote record says Star must land in "HairStar".
        item->SubShopType = it->second.SubShopType;
        item->Order = it->second.Order;
        const std::string key = ListKey(item->ShopType, item->SubShopType);
        _shopDatas[key].push_back(item);
        _shopItemMap.emplace(item->ItemId, key);
    }
}

// Returns a sorted copy of the pointers and leaves the stored group as it was. An empty group
// gives an empty result quietly, while an unknown key also logs a warning.
std::vector<const ShopItemData*> ShopPanelController::GetShopItems(ShopType type, SubShopType subType) const {
    std::vector<const ShopItemData*> out;
    const std::string key = ListKey(type, subType);
    auto it = _shopDatas.find(key);
    if (it == _shopDatas.end()) {
        ZorvikLogger::WarningLog(WrongKey(key), LogEnvironment::Production);
        return out;
    }
    out.assign(it->second.begin(), it->second.end());
    // A stable sort keeps items of equal Order in the sequence in which they were added.
    std::stable_sort(out.begin(), out.end(),
                     [](const ShopItemData* a, const ShopItemData* b) { return a->Order < b->Order; });
    return out;
}

// Goes from id to group key, then scans that group. The key was fixed when the catalogue was
// built, so changing SubShopType through the returned pointer does not move the item to another
// group.
ShopItemData* ShopPanelController::GetMutableShopItemData(std::string_view itemId) const {
    auto key = _shopItemMap.find(itemId);
    if (key == _shopItemMap.end()) {
        ZorvikLogger::WarningLog("ERROR! Wrong Item Name, Please check data key. Current Item Name : " +
                                     std::string(itemId),
                                 LogEnvironment::Production);
        return nullptr;
    }
    auto list = _shopDatas.find(key->second);
    if (list == _shopDatas.end()) {
        ZorvikLogger::WarningLog(WrongKey(key->second), LogEnvironment::Production);
        return nullptr;
    }
    for (ShopItemData* item : list->second)
        if (item->ItemId == itemId) return item;
    return nullptr;
}

const ShopItemData* ShopPanelController::GetShopItemData(std::string_view itemId) const {
    return GetMutableShopItemData(itemId);
}

// Builds a starting history of at most five ids, with the worn colour last. With seven owned
// including the worn one, four random others plus the worn one are stored; with three owned, the
// two others are stored in their given order before it.
void ShopPanelController::SeedLastUnlockedHairColors() {
    std::vector<const ShopItemData*> owned = ShopPrefManager::GetAllPurchasedItemsByType(ShopType::Hair);
    const std::string worn = ShopPrefManager::GetActiveItem(ShopType::Hair);
    // Counted before the worn colour is removed, so the threshold of five means four others and
    // the worn one.
    const std::size_t ownedBefore = owned.size();
    if (auto it = std::find_if(owned.begin(), owned.end(),
                               [&](const ShopItemData* i) { return i->ItemId == worn; });
        it != owned.end())
        owned.erase(it);
    std::vector<std::string> ids;
    if (ownedBefore >= 5) {
        for (int i = 0; i < 4 && !owned.empty(); ++i) {
            // Shuffles from the back, swapping each place with one at or before it. This relies on
            // Range excluding its upper bound, since index k could lie past the end.
            for (std::size_t k = owned.size(); k > 1; --k)
                std::swap(owned[k - 1],
                          owned[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(k)))]);
            const auto pick =
                static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(owned.size())));
            ids.push_back(owned[pick]->ItemId);
            // Removing the picked entry keeps a colour from being chosen twice.
            owned.erase(owned.begin() + static_cast<std::ptrdiff_t>(pick));
        }
    } else {
        for (const ShopItemData* item : owned)
            ids.push_back(item->ItemId);
    }
    // Added even when the worn colour was not found among the owned ones.
    ids.push_back(worn);
    LastUnlockedHairColors::Store(ids);
}

// Tries the new layout when it is switched on and falls back to the legacy panel if the scene
// lacks it. The legacy panel comes from the host by an index based on device and screen shape.
void ShopPanelController::ChoosePanel() {
    _activeShopPanel = nullptr;
    host_ = engine::Object::FindObjectOfType<ShopPanelHost>(true);
    if (host_ == nullptr) return; // a scene without the shop's screens (tests of other features)
    _newShopPanel = nullptr;
    if (RemoteValues::NewShopActive()) {
        if (ChooseNewPanel()) return;
        ZorvikLogger::WarningLog("shop: the new layout is not in this scene; the legacy shop is used",
                                 LogEnvironment::Development);
    }
    // Index 2 is for iPad, 0 for screens near 16:9, and 1 for the rest. 1920 by 1080 gives 1.78
    // and so 0; 2340 by 1080 gives 2.17 and so 1. A zero width gives ratio 0, which also leads to
    // 1.
    int index = 1;
    if (Felmora::SystemControlManager::IsIpad()) {
        index = 2;
    } else {
        const auto& facts = engine::Platform::Facts();
        const double ratio = facts.screenWidth > 0 ? static_cast<double>(facts.screenHeight) /
                                                         static_cast<double>(facts.screenWidth)
                                                   : 0.0;
        if (ratio > static_cast<double>(1.7f) && ratio < static_cast<double>(1.8f)) index = 0;
    }
    host_->Initialize(uiManager_, index);
    _activeShopPanel = dynamic_cast<ShopPanel*>(host_->ActivePanel());
    // If the host's choice is missing or not a ShopPanel, its first panel is tried.
    if (_activeShopPanel == nullptr) _activeShopPanel = dynamic_cast<ShopPanel*>(host_->GetPanel(0));
    if (_activeShopPanel == nullptr) {
        ZorvikLogger::ErrorLog("shop: the scene's shop host has no legacy shop panel",
                               LogEnvironment::Production);
        return;
    }
    // Repeated for the fallback's sake, as that panel may differ from the one the host picked. The
    // deferred children are then built before Initialize, so the panel is set up with its child
    // objects present.
    host_->SetActivePanel(_activeShopPanel);
    _activeShopPanel->GetSceneObject()->BuildDeferredChildren(); // the scene leaves unpicked layouts unbuilt
    _activeShopPanel->Initialize(uiManager_, this);
    if (Felmora::SystemControlManager::IsIpad()) _activeShopPanel->SetTablet();
}

// Returns false before touching the host, which leaves ChoosePanel free to initialise it with a
// legacy index. If several panels match, the last one is used.
bool ShopPanelController::ChooseNewPanel() {
    // The panel whose type is exactly the new layout.
    for (ZorvikPanel* panel : host_->_panels)
        if (panel != nullptr && typeid(*panel) == typeid(NewShopPanel))
            _newShopPanel = static_cast<NewShopPanel*>(panel);
    if (_newShopPanel == nullptr) return false;
    host_->Initialize(uiManager_, -1);
    host_->SetActivePanel(_newShopPanel);
    _newShopPanel->GetSceneObject()->BuildDeferredChildren(); // the scene leaves unpicked layouts unbuilt
    _newShopPanel->Initialize(uiManager_, this);
    if (Felmora::SystemControlManager::IsIpad()) _newShopPanel->SetTablet();
    return true;
}

// Reads the remote switch on each call. Null means the switch is off or no new panel was found,
// and callers then turn to the legacy panel.
NewShopPanel* ShopPanelController::NewLayout() const {
    return RemoteValues::NewShopActive() ? _newShopPanel : nullptr;
}

ShowroomCharacter* ShopPanelController::ShopShowroomCharacter() const {
    return host_ ? host_->ShopShowroomCharacter : nullptr;
}

// Switches the preview's parent object when there is one, so everything else under that parent
// shows and hides with it.
void ShopPanelController::OnControlShopShowroomCharacter(bool visible) {
    ShowroomCharacter* preview = ShopShowroomCharacter();
    if (preview == nullptr) return;
    engine::Transform* parent = preview->GetTransform()->Parent();
    (parent ? parent->GetSceneObject() : preview->GetSceneObject())->SetActive(visible);
}

void ShopPanelController::ActivatePanel(bool active, EventSource source) {
    if (GameManager* game = GameManager::instance(); game && game->_runCamera)
        if (auto* camera = game->_runCamera->GetComponent<engine::Camera>()) camera->SetEnabled(!active);
    NewShopPanel* layout = NewLayout();
    if (host_ == nullptr || (layout == nullptr && _activeShopPanel == nullptr)) {
        ZorvikLogger::WarningLog("shop: there is no shop panel to open", LogEnvironment::Development);
        return;
    }
    // The host shows its panel before OpenShop runs on it.
    host_->ShowPanel(UI::OpenType::self_open);
    if (layout != nullptr)
        layout->OpenShop(source);
    else
        _activeShopPanel->OpenShop(source);
}

void ShopPanelController::HidePanel() {
    if (host_ != nullptr) host_->HidePanel();
}

// Resolves the id before anything opens, so an unknown one changes nothing on screen.
void ShopPanelController::ProcessToShop(std::string_view itemId) {
    const ShopItemData* item = GetShopItemData(itemId);
    if (item == nullptr) return; // the lookup said so; the shop stays closed
    ProcessToShop(*item);
}

// The shop is opened first with chest as its source, and only then moved to the item's kind and
// selection.
void ShopPanelController::ProcessToShop(const ShopItemData& item) {
    ActivatePanel(true, EventSource::chest);
    if (NewShopPanel* layout = NewLayout())
        layout->OpenActiveItemPanel(item.ShopType, item.ItemId);
    else if (_activeShopPanel)
        _activeShopPanel->OpenActiveItemPanel(item.ShopType, item.ItemId);
}

// Opens at a kind instead of a single item. It also records the shop as the place where the app
// would be closed, and raises the events that turn off the shop warning icon and the gift bar.
void ShopPanelController::ProcessToShop(ShopType type, EventSource source) {
    ActivatePanel(true, source);
    if (GameManager* game = GameManager::instance()) game->SetAppClosedLocation(AppClosedLocation::shop_menu);
    if (uiManager_ != nullptr) {
        UIManager::Raise(uiManager_->OnControlShopWarningIcon, false);
        UIManager::Raise(uiManager_->OnControlGiftBar, false);
    }
    if (NewShopPanel* layout = NewLayout())
        layout->OpenItemPanel(type);
    else if (_activeShopPanel)
        _activeShopPanel->OpenItemPanel(type);
}

} // namespace StudioZorvik
