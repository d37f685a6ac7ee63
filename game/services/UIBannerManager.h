#pragma once
// The background drawn behind the ads banner; one instance kept across scene loads.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace StudioZorvik {

class UIBannerManager : public engine::Component {
public:
    static UIBannerManager* Instance() { return _instance.Get(); }

    void Awake() override;
    void OnDestroy() override;
    void ActivateBannerBackground();
    void DeactivateBannerBackground();

    engine::Ref<engine::SceneObject> bannerBackground;
    engine::Ref<engine::SceneObject> bannerBackgroundSafeArea;

private:
    static inline engine::Ref<UIBannerManager> _instance;
};

} // namespace StudioZorvik
