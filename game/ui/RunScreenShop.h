#pragma once
// Leaving a run screen for the shop. The chest room and the prize showroom open the shop behind or
// after themselves; the shop, when it is in the scene, listens to the UI bus for that. A scene without
// a shop screen goes straight on to what the shop's exit would have resumed: the level end as a win
// when the visit began at a finish, the menu otherwise.

#include "game/framework/GameStatus.h"

#include <string>

namespace StudioZorvik {

struct RunScreenShop {
    RunScreenShop() = delete;
    /// A shop listens on the UI bus.
    static bool HasShop();
    /// The shop opens on the item's page (an empty id: on its first page); without a shop the level
    /// end or the menu goes on.
    static void Open(const std::string& itemId);
    /// What the shop's exit resumes, done at once: a win screen after a finish, else the menu.
    static void ResumeWithoutShop(GameStatus statusBefore);
};

} // namespace StudioZorvik
