/*
 * Collapses the vertical bar's handle after the base late step, which would otherwise resize it.
 */
#include "game/framework/FixedScrollRect.h"

namespace StudioZorvik {

void FixedScrollRect::LateUpdate() {
    ScrollRect::LateUpdate();
    if (engine::Scrollbar* bar = VerticalScrollbar()) bar->SetSize(0);
}

} // namespace StudioZorvik
