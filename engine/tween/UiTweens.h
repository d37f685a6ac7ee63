#pragma once
// Tween shortcuts on UI elements: colours and fades of graphics, canvas groups and text effects, fill
// amounts, rectangle positions and sizes, scroll positions, and text typed or counted into a Text. Every
// one has the component as its target (Tween::KillTarget(image), Tween::IsTweening(image)) and dies
// silently with it. A null component gives an empty handle (a warning, nothing runs).
//
//     UiTweens::Fade(panelGroup, 0.0f, 0.25f).SetUpdate(true).OnComplete([=] { panel->SetActive(false); });
//     UiTweens::Counter(coinsText, shownCoins, coins, 0.6f);

#include "engine/tween/Tween.h"

#include <string_view>

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class ScrollRect;
class Shadow;
class Text;

struct UiTweens {
    /// Colour and alpha of any graphic: images, raw images and texts.
    static Tween ToColor(Graphic* graphic, Color end, float duration);
    static Tween Fade(Graphic* graphic, float alpha, float duration);
    /// The fill of a filled image (a progress bar, a radial timer), 0..1.
    static Tween FillAmount(Image* image, float end, float duration);
    static Tween Fade(CanvasGroup* group, float alpha, float duration);
    /// Colour of a shadow or outline effect.
    static Tween ToColor(Shadow* effect, Color end, float duration);

    static Tween AnchorPos(RectTransform* rect, Vector2 end, float duration);
    static Tween AnchorPosX(RectTransform* rect, float end, float duration);
    static Tween AnchorPosY(RectTransform* rect, float end, float duration);
    static Tween SizeDelta(RectTransform* rect, Vector2 end, float duration);

    /// Scroll position, (0,0) bottom-left to (1,1) top-right; the scroll's own motion stops on each step.
    static Tween NormalizedPos(ScrollRect* scroll, Vector2 end, float duration);
    static Tween HorizontalNormalizedPos(ScrollRect* scroll, float end, float duration);
    static Tween VerticalNormalizedPos(ScrollRect* scroll, float end, float duration);

    /// Types `text` into the Text from empty; rich-text tags are kept whole when the Text supports them.
    static Tween Typing(Text* text, std::string_view value, float duration);
    /// Counts into the Text: plain digits, no thousands separators; floats with `decimals` places.
    static Tween Counter(Text* text, int from, int to, float duration);
    static Tween Counter(Text* text, float from, float to, float duration, int decimals);
};

} // namespace engine
