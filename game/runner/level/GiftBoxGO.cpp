/*
 * Switches the gift box's object off on enable when HasRandomProduct reports no Trendy product.
 */
#include "game/runner/level/GiftBoxGO.h"

#include "game/core/ShopPrefManager.h"

#include "engine/core/SceneObject.h"

namespace StudioZorvik {

void GiftBoxGO::OnEnable() {
    if (!ShopPrefManager::HasRandomProduct(SubShopType::Trendy)) GetSceneObject()->SetActive(false);
}

} // namespace StudioZorvik
