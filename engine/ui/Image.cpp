/*
 * Sizes, hit-tests and describes the two picture graphics. FillDrawItem copies the settings into a
 * draw item and draws nothing itself; IsRaycastLocationValid limits pointer hits on partly filled
 * images.
 */
#include "engine/ui/Image.h"
#include "engine/ui/UIChanges.h"

#include "engine/ui/RectTransform.h"

namespace engine {

void Image::SetSprite(std::string name, Vector2 nativeSize) {
    MarkUIChanged();
    sprite_ = std::move(name);
    spriteSize_ = nativeSize;
}

void Image::SetNativeSize() {
    MarkUIChanged();
    RectTransform* rt = GetRectTransform();
    // Without a known size the rectangle stays as it is. Below, axis 0 is the width and axis 1 the
    // height.
    if (!rt || spriteSize_.x <= 0 || spriteSize_.y <= 0) return;
    rt->SetSizeWithCurrentAnchors(0, spriteSize_.x);
    rt->SetSizeWithCurrentAnchors(1, spriteSize_.y);
}

bool Image::IsRaycastLocationValid(Vector2 localPoint) const {
    // Transparent parts only let the pointer through when asked to; a filled image does not
    // catch the pointer where it is not drawn.
    if (alphaHitThreshold_ > 0 && color_.a < alphaHitThreshold_) return false;
    if (type_ != ImageType::Filled || fillAmount_ >= 1) return true;
    RectTransform* rt = GetRectTransform();
    if (!rt) return true;
    Rect r = rt->GetRect();
    // An empty rectangle cannot be hit, and the division below needs a real size.
    if (r.width <= 0 || r.height <= 0) return false;
    // With r.x = -100 and a width of 200, a local x of -40 gives u = 0.3. At a fill amount of 0.25
    // that point is outside the fill from either side, so the pointer passes through.
    float u = (localPoint.x - r.x) / r.width, v = (localPoint.y - r.y) / r.height;
    switch (fillMethod_) {
    case FillMethod::Horizontal:
        // Any origin other than 0 fills from the far side.
        return fillOrigin_ == 0 ? u <= fillAmount_ : u >= 1 - fillAmount_;
    case FillMethod::Vertical:
        return fillOrigin_ == 0 ? v <= fillAmount_ : v >= 1 - fillAmount_;
    default:
        return true; // radial fills catch the pointer over the whole rectangle
    }
}

void Image::FillDrawItem(UIDrawItem& item) const {
    item.kind = UIDrawItem::Kind::Image;
    item.sprite = sprite_;
    item.spriteSize = spriteSize_;
    item.imageType = type_;
    item.fillMethod = fillMethod_;
    item.fillAmount = fillAmount_;
    item.fillOrigin = fillOrigin_;
    item.fillClockwise = fillClockwise_;
    item.preserveAspect = preserveAspect_;
}

void RawImage::SetNativeSize() {
    MarkUIChanged();
    RectTransform* rt = GetRectTransform();
    if (!rt || textureSize_.x <= 0 || textureSize_.y <= 0) return;
    // Sized to the visible part: a texture 512 wide with a UV width of 0.5 becomes 256 wide.
    rt->SetSizeWithCurrentAnchors(0, textureSize_.x * uvRect_.width);
    rt->SetSizeWithCurrentAnchors(1, textureSize_.y * uvRect_.height);
}

void RawImage::FillDrawItem(UIDrawItem& item) const {
    item.kind = UIDrawItem::Kind::RawImage;
    item.texture = texture_;
    item.uvRect = uvRect_;
    item.spriteSize = textureSize_;
}

} // namespace engine
