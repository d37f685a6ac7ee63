/*
 * Keeps one banner-background component alive across scene loads and switches its two background
 * objects together, skipping any reference that is unset.
 */
#include "game/services/UIBannerManager.h"

#include "engine/core/Object.h"

namespace StudioZorvik {

void UIBannerManager::Awake() {
    if (_instance.Get() && _instance.Get() != this) {
        engine::Object::Destroy(GetSceneObject());
        return;
    }
    _instance = this;
    engine::Object::DontDestroyOnLoad(GetSceneObject());
}

void UIBannerManager::OnDestroy() {
    // A duplicate turned away in Awake is not the registered instance, so its destruction leaves
    // the survivor registered.
    if (_instance.Get() == this) _instance = nullptr;
}

void UIBannerManager::ActivateBannerBackground() {
    if (auto* o = bannerBackground.Get()) o->SetActive(true);
    if (auto* o = bannerBackgroundSafeArea.Get()) o->SetActive(true);
}

void UIBannerManager::DeactivateBannerBackground() {
    if (auto* o = bannerBackground.Get()) o->SetActive(false);
    if (auto* o = bannerBackgroundSafeArea.Get()) o->SetActive(false);
}

} // namespace StudioZorvik
