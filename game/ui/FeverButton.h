#pragma once
// UI::FeverButton: the main panel's fever button. Starts fever with five extra hair bones: free on the
// start level, by spending a stored fever use, or after a rewarded advert (with the preview setting the
// fever starts at once and the advert follows a second later). A skipped or failed advert takes the
// grant back and shows the button again.

#include "engine/core/Component.h"
#include "engine/routine/DelayedCall.h"

namespace engine {
class SceneObject;
class Text;
class Transform;
} // namespace engine

namespace StudioZorvik::UI {

class FeverButton : public engine::Component {
public:
    static constexpr float PreviewAdDelay = 1.0f;
    static constexpr const char* Placement = "fever_button";

    engine::SceneObject* _defaultObject = nullptr;
    engine::SceneObject* _pexaObject = nullptr;
    engine::SceneObject* _corvaneObject = nullptr;
    /// Stored uses; its parent is the count badge.
    engine::Text* _feverCountText = nullptr;
    engine::SceneObject* _feverText = nullptr;
    engine::SceneObject* _freeText = nullptr;
    /// The advert badge.
    engine::SceneObject* _adIcon = nullptr;
    /// The cosmetics campaign's advert badge.
    engine::SceneObject* _corvaneAdImage = nullptr;
    bool _isFree = false;
    int _startLevel = 2;
    int _freeLevelFrequency = 1000;
    int _currentLevel = 0;
    const engine::Transform* _buttonRect = nullptr;

    void OnFeverButtonClicked();
    void IncreseFeverCount(int count);
    /// Reward icons for fever uses landed: the uses were stored at the grant, the badge catches up.
    void ShowLandedUses(int count);
    void DecreseFeverCount(int count);
    void UpdateFeverCountText();
    void Close();
    void RewardedSkippedOrFailed();
    void SetUI();
    void Init();
    /// A fever runs now.
    static bool FeverRuns();

    void Awake() override;
    void OnEnable() override { Init(); }
    void OnDestroy() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void ShowAd();
    engine::SceneObject* Holder() const;
    engine::DelayedCallHandle previewAd_;
    bool previewGranted_ = false;
    int clickListener_ = 0;
    bool countSubscribed_ = false;
};

} // namespace StudioZorvik::UI
