#pragma once
// A scroll view whose vertical scroll bar keeps a handle of size zero whatever the content's length.

#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace StudioZorvik {

class FixedScrollRect : public engine::ScrollRect {
public:
    FixedScrollRect() = default;
    FixedScrollRect(const FixedScrollRect&) = default;

    /// The base step (which sizes the bars), then the vertical bar's size back to 0.
    void LateUpdate() override;
};

} // namespace StudioZorvik
