/*
 * Puts an interstitial between a button tap and the step that follows, handing one shared run-once
 * closure to each callback through which the ad can end.
 */
#include "game/ui/LevelEndInterstitial.h"

#include "game/core/RemoteValues.h"
#include "game/services/AdvertisementManager.h"
#include "game/services/ServicesSdk.h"

#include "engine/sdk/Sdk.h"

#include <memory>

namespace StudioZorvik {

namespace {

bool InterstitialOnScreen() {
    engine::Sdk* sdk = ServicesSdk();
    if (sdk == nullptr) return false;
    const auto& showing = sdk->Ads().Showing();
    return showing.has_value() && showing->kind == engine::AdKind::Interstitial;
}

} // namespace

bool LevelEndInterstitial::OnButtons() {
    return RemoteValues::InterOnGameEnd() && RemoteValues::InterToggle();
}

void LevelEndInterstitial::ShowThen(const std::string& source, ADType button, std::function<void()> next) {
    AdvertisementManager* ads = AdvertisementManager::Instance();
    if (ads == nullptr) {
        next();
        return;
    }
    if (RemoteValues::TembrixIntShowLogicActive()) {
        ads->ShowInter2(button);
        next();
        return;
    }
    // Copies of go share this one function. It is emptied before the step runs, so a later
    // callback, or one raised by the step itself, finds nothing to do.
    auto once = std::make_shared<std::function<void()>>(std::move(next));
    auto go = [once] {
        if (!*once) return;
        std::function<void()> step = std::move(*once);
        *once = nullptr;
        step();
    };
    ads->ShowInterstitial(source, go, go, go, [go](bool ready) {
        if (!ready) go();
    });
    // Asked only after the request; if a callback has already run the step, this call does
    // nothing.
    if (!InterstitialOnScreen()) go();
}

} // namespace StudioZorvik
