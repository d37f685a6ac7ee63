#include "game/ui/RunScreenTaps.h"

#include "game/ui/ChestButton.h"
#include "game/ui/ChestPanel.h"
#include "game/ui/ZorvikButton.h"

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace StudioZorvik {

namespace {

bool Pressable(ZorvikButton* button) {
    return button != nullptr && button->GetSceneObject()->ActiveInHierarchy() && button->IsInteractable();
}

template <class T> T* Shown() {
    for (T* t : engine::Object::FindObjectsOfType<T>())
        if (t->GetSceneObject()->ActiveInHierarchy()) return t;
    return nullptr;
}

bool ServeChestRoom(ChestPanel* room) {
    if (room->KeyCount() > 0 && !room->IsInAnimation)
        for (ChestButton* chest : room->_chestButtons)
            if (chest != nullptr && !chest->IsOpen && Pressable(chest->Button())) {
                chest->Button()->Press();
                return true;
            }
    if (Pressable(room->_continueButton)) {
        room->_continueButton->Press();
        return true;
    }
    return false;
}

} // namespace

bool RunScreenTaps::Serve() {
    if (ChestPanel* room = Shown<ChestPanel>()) {
        met_.insert("chest room");
        return ServeChestRoom(room);
    }
    return false;
}

std::string RunScreenTaps::Summary() const {
    std::string out;
    for (const char* name : {"chest room", "gift box", "showroom"})
        if (met_.count(name) != 0) out += std::string(" ") + name;
    return out;
}

} // namespace StudioZorvik
