#pragma once
// What the start screen shows while it waits for the first tap: a hand looping along an infinity
// path, one of two swipe-to-play hint layouts, a random tip, and the play surface that asks the store
// for a rating at one chosen level.

#include "game/core/LanguageType.h"
#include "game/framework/EnumNames.h"
#include "game/framework/Singleton.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/routine/DelayedCall.h"

#include <string>
#include <vector>

namespace engine {
class SceneObject;
class Text;
} // namespace engine

namespace StudioZorvik {

ZORVIK_ENUM(HandAnims, int, Infinty = 0);

class InfiniteHandAnim : public ::Singleton<InfiniteHandAnim> {
public:
    /// One loop of the path, in seconds.
    static constexpr float LoopTime = 2.5f;
    static constexpr int TweenId = 100;

    engine::SceneObject* loopPathPoints = nullptr;
    engine::SceneObject* hand = nullptr;
    engine::SceneObject* infinity = nullptr;
    std::vector<engine::Vector3> loopPosPoint;

    void PlayAnimation(bool active, HandAnims animType);
    void CloseAnim();
    void GetPoints();
    bool IsLooping() const;

    void Awake() override;
    void OnDestroy() override;

private:
    void OnGameStatusInGame();
    bool subscribed_ = false;
};

/// Shows one of the two hint layouts by the remote switch.
class SwipeToPlayContentController : public engine::Component {
public:
    engine::SceneObject* ContentA = nullptr;
    engine::SceneObject* ContentB = nullptr;

    void Awake() override;
};

/// A random one of the three run tips, each time it shows; empty while tips are switched off.
class TipText : public engine::Component {
public:
    engine::Text* tipText = nullptr;

    /// The tips in their order, in the active language.
    static std::vector<std::string> Tips();
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { OnDisable(); }

private:
    /// The tip shown is shown again in the language switched to.
    void OnLanguageChanged(LanguageType);
    int tipIndex_ = -1;
    bool listening_ = false;
};

/// The start screen's play surface: each time it shows at the level the remote value names, the
/// store's review prompt runs.
class PlayButton : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    void ButtonClick();
    /// The review prompt: request, then launch; errors are only logged.
    static void AndroidRequestRate();

private:
    engine::DelayedCallHandle pending_;
};

} // namespace StudioZorvik
