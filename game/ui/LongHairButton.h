#pragma once
// LongHairButton: the start screen's start-longer button (older generation). Every strand grows by the
// remote longer-start count and the run starts at once, paid with diamonds or with a rewarded advert;
// the purchase array picks the payment per visit. With the preview setting the hair grows as soon as the
// advert is offered and is cut back when the advert is skipped or fails.

#include "game/framework/Singleton.h"
#include "game/framework/ZorvikAction.h"

#include "engine/core/Ref.h"
#include "engine/routine/DelayedCall.h"

namespace engine {
class SceneObject;
class Text;
class Transform;
} // namespace engine

namespace StudioZorvik {

class GameManager;
class HairBaseController;

class LongHairButton : public ::Singleton<LongHairButton> {
public:
    static constexpr float PreviewAdDelay = 2.0f;
    static constexpr const char* Placement = "start_longer_hair_button";
    /// Payment modes of the purchase array.
    static constexpr int PayWithAd = 0;
    static constexpr int PayWithDiamonds = 1;

    /// The diamond price; its parent is the price badge.
    engine::Text* priceText = nullptr;
    /// The button's lower part, hidden once an advert is offered.
    engine::SceneObject* buttonBottom = nullptr;
    engine::SceneObject* adIconGO = nullptr;
    engine::Ref<HairBaseController> hairBaseController;
    engine::Ref<GameManager> gameManager;
    bool startLongerWithAD = false;
    const engine::Transform* _buttonRect = nullptr;

    /// Raised when an advert for the longer start was watched to the end.
    static inline ZorvikAction<> OnStartLongerActivated;

    void ButtonLongHair();
    void MakeLongHair();
    void ActivateButton(bool active);
    void RemoveHair();
    void OnRWCompleted();
    void OnRWSkipped();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void OnAdAnswer(bool ready);
    void ShowAd();
    HairBaseController* Hair() const;
    engine::DelayedCallHandle previewAd_;
    bool previewGrown_ = false;
};

} // namespace StudioZorvik
