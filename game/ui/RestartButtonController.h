#pragma once
// The in-run restart on the HUD: exactly one of three offers (free, for diamonds, for a rewarded ad),
// chosen by the remote price and the balance when the run starts and again on every balance change
// during the run. A paid restart charges the price it shows, once, never beyond the balance; one that
// cannot be paid does nothing but say so.

#include "game/framework/ZorvikAction.h"

#include "engine/core/Component.h"

#include <cstdint>
#include <map>
#include <vector>

namespace engine {
class SceneObject;
class Text;
} // namespace engine

namespace StudioZorvik {

class ZorvikButton;

enum class RestartType { Free = 0, Diamond = 1, Rewarded = 2 };

struct RestartUIContent {
    RestartType restartType = RestartType::Free;
    engine::SceneObject* root = nullptr;
    engine::Text* diamondText = nullptr;
    ZorvikButton* rbutton = nullptr;
};

class RestartButtonController : public engine::Component {
public:
    // The three rows as scene data: root, price text (may be absent) and button of each.
    engine::SceneObject* _freeRoot = nullptr;
    ZorvikButton* _freeButton = nullptr;
    engine::SceneObject* _diamondRoot = nullptr;
    engine::Text* _diamondText = nullptr;
    ZorvikButton* _diamondButton = nullptr;
    engine::SceneObject* _rewardedRoot = nullptr;
    ZorvikButton* _rewardedButton = nullptr;

    std::vector<RestartUIContent> restartUIContents;
    std::map<RestartType, RestartUIContent> restartUIContentsDictionary;

    /// Hides every row (the level builder's restart).
    static inline ZorvikAction<> CloseButton;
    static inline ZorvikAction<bool> AdResult;

    void Awake() override;
    void OnDestroy() override;

    void OpenRestartButton();
    void CloseRestartButton();
    void OnMoneyChanged();
    void SetContent(RestartType type);
    void RestartFree_OnClick();
    void RestartDiamond_OnClick();
    void OnRestartRewardedButtonClicked();
    void AdResultCallback(bool success);

    /// The offer on screen, if any.
    bool HasCurrent() const { return _hasCurrent; }
    RestartType Current() const { return _current; }
    /// The price the shown offer asks (0 for free and rewarded).
    int ShownPrice() const { return _shownPrice; }

private:
    void Restart();
    /// The paid restart at the shown price; false (with a toast) when the balance no longer covers it.
    bool RestartWithDiamond(const char* buttonName);
    void HideCurrent();

    RestartType _current = RestartType::Free;
    bool _hasCurrent = false;
    int _shownPrice = 0;
    bool _restarting = false;
    std::size_t _moneyHandler = 0;
};

} // namespace StudioZorvik
