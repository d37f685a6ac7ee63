#include "game/leaderboard/LeaderboardCharacterUpdater.h"

#include "game/core/ShopPrefManager.h"
#include "game/shop/CharacterChanger.h"
#include "game/shop/ModelInfo.h"
#include "game/ui/UIManager.h"

#include "engine/core/SceneObject.h"

namespace StudioZorvik {

void LeaderboardCharacterUpdater::OnEnable() {
    if (!_subscribed) {
        _subscribed = true;
        OnShowCharacter += ZORVIK_METHOD(this, &LeaderboardCharacterUpdater::ShowCharacter);
        OnHideCharacter += ZORVIK_METHOD(this, &LeaderboardCharacterUpdater::HideCharacter);
        if (UIManager* ui = UIManager::Instance()) {
            ui->OnShopClosed += ZORVIK_METHOD(this, &LeaderboardCharacterUpdater::ShowCharacter);
            ui->OnShopOpened += ZORVIK_METHOD(this, &LeaderboardCharacterUpdater::HideCharacter);
        }
    }
    SetCharacter();
}

void LeaderboardCharacterUpdater::OnDisable() {
    if (!_subscribed) return;
    _subscribed = false;
    OnShowCharacter -= ZORVIK_METHOD(this, &LeaderboardCharacterUpdater::ShowCharacter);
    OnHideCharacter -= ZORVIK_METHOD(this, &LeaderboardCharacterUpdater::HideCharacter);
    if (UIManager* ui = UIManager::Instance()) {
        ui->OnShopClosed -= ZORVIK_METHOD(this, &LeaderboardCharacterUpdater::ShowCharacter);
        ui->OnShopOpened -= ZORVIK_METHOD(this, &LeaderboardCharacterUpdater::HideCharacter);
    }
}

void LeaderboardCharacterUpdater::SetCharacter() {
    if (_characterChanger == nullptr) return;
    _characterChanger->SetDress(ShopPrefManager::GetActiveItem(ShopType::Player));
    _characterChanger->UpdateBaseHair();
    if (SkinSystem::ModelInfo* model = _characterChanger->ActiveModel()) model->GetSceneObject()->SetActive(true);
}

void LeaderboardCharacterUpdater::ShowCharacter() {
    SetCharacter();
    if (_platform != nullptr) _platform->SetActive(true);
}

void LeaderboardCharacterUpdater::HideCharacter() {
    if (_characterChanger != nullptr)
        if (SkinSystem::ModelInfo* model = _characterChanger->ActiveModel()) model->GetSceneObject()->SetActive(false);
    if (_platform != nullptr) _platform->SetActive(false);
}

} // namespace StudioZorvik
