#pragma once
// The gift bar of the main menu: one node per level of the current gift cycle (3 to 5), the passed ones
// ticked, the level to play and those after it numbered, and the last node the gift itself, numbered with
// the level at which it opens. It lays itself out again
// at every menu, where it also clears the stored progress once a gift showing ended by claim or lose.

#include "game/framework/Singleton.h"

#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace engine {
class Image;
class SceneObject;
class Text;
class Transform;
} // namespace engine

namespace StudioZorvik {

class GiftProgressController : public ::Singleton<GiftProgressController> {
public:
    std::vector<engine::SceneObject*> nodes;
    /// Node colours: first open, first passed, middle open, last open, the level to play, middle passed.
    std::vector<engine::Color> nodeColours;
    engine::Text* giftText = nullptr;
    engine::Transform* bgImage = nullptr;
    /// The bar that shows and hides (this component's holder stays active).
    engine::SceneObject* _bar = nullptr;

    /// Where the first node sits and how far the last one is from it (the layout of five nodes).
    static constexpr float FirstNodeX = -140.0f;
    static constexpr float NodeSpan = 280.0f;
    /// What a passed node shows in place of its level number.
    static constexpr const char* PassedMark = "\u2713";

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ResetGiftProgress();
    void SetGiftProgressBar();
    void CloseGiftBar();
    void ShowGiftBar(bool show);

    int CurrentProgress() const { return currentProgress; }
    int Period() const { return giftLevelPeriod; }

private:
    void OnMainPanel();
    void Paint(int node, int colour);

    int currentProgress = 0;
    int giftLevelPeriod = 5;
};

} // namespace StudioZorvik
