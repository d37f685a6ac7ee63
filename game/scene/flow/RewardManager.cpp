/*
 * Splits a reward token into a name and a count, then passes control to the grant for that name.
 * Tokens come from the battle pass panel's static event, once Initialize has subscribed, or from a
 * direct call to GiveReward. Diamonds, keys and the three boosters change a balance in PrefManager
 * first and tell the UI manager afterwards, so the credit stands even without a UI. The gift box
 * and the shop item store nothing here and work only through UI events, which are raised just when
 * something listens.
 */
#include "game/scene/flow/RewardManager.h"

#include "game/core/PrefManager.h"
#include "game/core/RemoteStore.h"
#include "game/core/ShopPrefManager.h"
#include "game/framework/ZorvikLogger.h"
#include "game/meta/BattlePassPanelController.h"
#include "game/ui/UIManager.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <stdexcept>

namespace StudioZorvik {

namespace {

// A null rect gives a default vector, so a grant without a button still has a start for its
// flight.
engine::Vector3 StartOf(const engine::Transform* rect) {
    return rect ? rect->Position() : engine::Vector3{};
}

// May return null, so callers test the result before they raise an event.
UIManager* Ui() {
    if (!UIManager::uiManager) engine::Log::Warning("RewardManager: no UI manager, the reward is not shown");
    return UIManager::uiManager;
}

void OnGiveTierReward(const engine::Transform* rect, std::string token, std::function<void()> onClose) {
    RewardManager::GiveReward(rect, token, onClose);
}

} // namespace

void RewardManager::Initialize() {
    // Static, so a repeated call removes and adds the same handler value.
    static const ZorvikHandler<const engine::Transform*, std::string, std::function<void()>> handler =
        ZORVIK_FUNCTION(&OnGiveTierReward);
    auto& event = BattlePass::BattlePassPanelController::OnGiveTierReward;
    event -= handler; // once, however often the scene starts
    event += handler;
}

void RewardManager::GiveReward(const engine::Transform* buttonRect, const std::string& rewardId,
                               const std::function<void()>& onClosePanel) {
    // The count follows the last "_", so an item id that holds "_" itself still names its item.
    const std::size_t sep = rewardId.rfind('_');
    if (sep == std::string::npos) {
        ZorvikLogger::ErrorLog("RewardManager: reward \"" + rewardId + "\" has no count",
                               LogEnvironment::Production);
        return;
    }
    // For "red_hat_2" the last "_" is at 7, which gives the name "red_hat" and the count text "2".
    const std::string name = rewardId.substr(0, sep);
    const std::string countText = rewardId.substr(sep + 1);
    const std::optional<int> count = RemoteStore::ParseInt(countText);
    if (!count) {
        ZorvikLogger::ErrorLog("RewardManager: reward \"" + rewardId + "\" has no whole-number count",
                               LogEnvironment::Production);
        return;
    }
    auto close = [&onClosePanel] {
        if (onClosePanel) onClosePanel();
    };

    // The close callback runs for the gift box, for a catalogue item and for keys that leave the
    // key set full. The other rewards return without calling it.
    if (name == "diamond") {
        CollectDiamond(buttonRect, *count);
    } else if (name == "giftbox") {
        CollectGiftBox();
        close();
    } else if (name == "chestkey") {
        CollectChestKey(*count);
        // Asked after the keys are added, so the key that completes the set closes the panel in
        // the same call.
        if (PrefManager::IsFullKey()) close();
    } else if (name == "fever") {
        CollectFeverMode(buttonRect, *count);
    } else if (name == "startlonger") {
        CollectStartLonger(buttonRect, *count);
    } else if (name == "saveyourhair") {
        CollectSaveYourHair(buttonRect, *count);
    } else if (ShopPrefManager::GetItemDataByName(name) == nullptr) {
        // Neither a reward name nor an item of the catalogue: handing it to the shop would unlock nothing
        // while the claim is already stored, so it is said out loud and the panel stays.
        ZorvikLogger::ErrorLog("RewardManager: reward \"" + rewardId +
                                   "\" names no reward and no shop item; "
                                   "nothing is granted",
                               LogEnvironment::Production);
    } else {
        // Close runs before the shop is asked to open, so the panel's callback is done when the
        // shop takes over.
        close();
        CollectShopItem(name);
    }
}

// Every grant is credited here, when it is granted; the icon flights that follow are only the picture,
// so a flight cut short (a level build kills every tween) loses nothing.

void RewardManager::CollectDiamond(const engine::Transform* buttonRect, int count) {
    PrefManager::ChangeMoney(count, MoneyCountTime, 0.0f);
    UIManager* ui = Ui();
    if (ui && ui->OnMoneyParticleFlyJustMoneyFly.Count() > 0)
        ui->OnMoneyParticleFlyJustMoneyFly.Invoke(StartOf(buttonRect), count);
}

// True means that an item was found and a UI manager exists, not that a listener has shown
// anything. The caller gets false in both other cases.
bool RewardManager::CollectGiftBox() {
    const ShopItemData* item = ShopPrefManager::GetRandomProduct(SubShopType::Trendy);
    if (!item) {
        ZorvikLogger::WarningLog("RewardManager: no Trendy item is left for the gift box; nothing is granted",
                                 LogEnvironment::Production);
        return false;
    }
    UIManager* ui = Ui();
    if (!ui) return false;
    // The item is handed over before the opening is announced, so the popup can know its content
    // when the second event comes.
    if (ui->OnCharacterShowroomPopupPanelSetItem.Count() > 0)
        ui->OnCharacterShowroomPopupPanelSetItem.Invoke(item->Name(), true);
    if (ui->OnCharacterShowroomPopupPanelGiftBoxOpened.Count() > 0)
        ui->OnCharacterShowroomPopupPanelGiftBoxOpened.Invoke();
    return true;
}

void RewardManager::CollectChestKey(int keyCount) {
    // Keys are added one at a time, so a count of zero or less adds none; the event below still
    // carries keyCount as it came.
    for (int i = 0; i < keyCount; ++i)
        PrefManager::IncrementKeyCount();
    UIManager* ui = Ui();
    if (ui && ui->OnChestKeyUIIncrementKeyCount.Count() > 0)
        ui->OnChestKeyUIIncrementKeyCount.Invoke(keyCount);
}

void RewardManager::CollectFeverMode(const engine::Transform* buttonRect, int count) {
    // With 2 fevers stored, "fever_3" stores 5, while the flight is told 3, the amount added and
    // not the total.
    PrefManager::SetFeverCount(PrefManager::FeverCount() + count);
    UIManager* ui = Ui();
    if (ui && ui->OnFeverModeIconFly.Count() > 0)
        ui->OnFeverModeIconFly.Invoke(StartOf(buttonRect), IconFlySize, IconFlyTime, count);
}

void RewardManager::CollectStartLonger(const engine::Transform* buttonRect, int count) {
    // Read, add and store come before the UI lookup, as the picture must not decide whether the
    // player is credited.
    PrefManager::SetStartLongerCount(PrefManager::StartLongerCount() + count);
    UIManager* ui = Ui();
    if (ui && ui->OnStartLongerIconFly.Count() > 0)
        ui->OnStartLongerIconFly.Invoke(StartOf(buttonRect), IconFlySize, IconFlyTime, count);
}

void RewardManager::CollectSaveYourHair(const engine::Transform* buttonRect, int count) {
    PrefManager::SetSaveYourHairCount(PrefManager::SaveYourHairCount() + count);
    UIManager* ui = Ui();
    if (ui && ui->OnSaveYourHairIconFly.Count() > 0)
        ui->OnSaveYourHairIconFly.Invoke(StartOf(buttonRect), IconFlySize, IconFlyTime, count);
}

void RewardManager::CollectShopItem(const std::string& itemName) {
    // Direct callers do not pass GiveReward's catalogue check, so the id is tested here too. The
    // unlock itself is left to the listener of the shop event.
    if (!ShopPrefManager::IsItemIdAllowed(itemName)) return;
    UIManager* ui = Ui();
    if (ui && ui->OnShopControllerOpenShopUnlockAndSelectItem.Count() > 0)
        ui->OnShopControllerOpenShopUnlockAndSelectItem.Invoke(itemName);
}

} // namespace StudioZorvik
