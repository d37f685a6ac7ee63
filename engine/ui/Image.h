#pragma once
// A sprite drawn into its rectangle: simple, sliced, tiled or filled (a progress bar or a radial
// timer drawn up to fillAmount). Without a sprite it draws a plain rectangle in its colour.

#include "engine/ui/Graphic.h"
#include "engine/ui/UIChanges.h"

#include <string>

namespace engine {

class Image : public Graphic {
public:
    const std::string& Sprite() const { return sprite_; }
    /// A sprite by name, with its pixel size when known (for SetNativeSize and preserveAspect).
    void SetSprite(std::string name, Vector2 nativeSize = {});
    Vector2 SpriteSize() const { return spriteSize_; }

    ImageType Type() const { return type_; }
    void SetType(ImageType t) {
        MarkUIChanged();
        type_ = t;
    }
    float FillAmount() const { return fillAmount_; }
    /// Clamped into 0..1.
    void SetFillAmount(float v) {
        MarkUIChanged();
        fillAmount_ = Mathf::Clamp01(v);
    }
    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) {
        MarkUIChanged();
        fillMethod_ = m;
    }
    int FillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin) {
        MarkUIChanged();
        fillOrigin_ = origin;
    }
    bool FillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool on) {
        MarkUIChanged();
        fillClockwise_ = on;
    }
    bool PreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool on) {
        MarkUIChanged();
        preserveAspect_ = on;
    }
    /// Pointer hits on parts whose alpha is below this are ignored (0: the whole rectangle hits).
    float AlphaHitTestMinimumThreshold() const { return alphaHitThreshold_; }
    void SetAlphaHitTestMinimumThreshold(float v) {
        MarkUIChanged();
        alphaHitThreshold_ = v;
    }

    /// Resizes the rectangle to the sprite's pixel size (nothing without a known size).
    void SetNativeSize();

    Vector2 PreferredSize() const override { return spriteSize_; }
    bool IsRaycastLocationValid(Vector2 localPoint) const override;
    void FillDrawItem(UIDrawItem& item) const override;

private:
    std::string sprite_;
    Vector2 spriteSize_;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    float fillAmount_ = 1;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
    float alphaHitThreshold_ = 0;
};

/// A texture drawn into its rectangle with a UV rectangle (video frames, render targets).
class RawImage : public Graphic {
public:
    const std::string& Texture() const { return texture_; }
    void SetTexture(std::string name, Vector2 nativeSize = {}) {
        texture_ = std::move(name);
        textureSize_ = nativeSize;
    }
    Rect UvRect() const { return uvRect_; }
    void SetUvRect(Rect r) {
        MarkUIChanged();
        uvRect_ = r;
    }
    void SetNativeSize();

    Vector2 PreferredSize() const override { return textureSize_; }
    void FillDrawItem(UIDrawItem& item) const override;

private:
    std::string texture_;
    Vector2 textureSize_;
    Rect uvRect_{0, 0, 1, 1};
};

} // namespace engine
