#include "game/runner/level/GiftBoxGO.h"

#include "game/core/ShopPrefManager.h"

#include "engine/core/SceneObject.h"

namespace StudioZorvik {

void GiftBoxGO::OnEnable() {
    if (ShopPrefManager::GetRandomProduct(SubShopType::Trendy) == nullptr) GetSceneObject()->SetActive(false);
}

} // namespace StudioZorvik
