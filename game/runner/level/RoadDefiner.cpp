#include "game/runner/level/RoadDefiner.h"

#include <algorithm>

namespace StudioZorvik {

float RoadDefiner::LowestTopY() const {
    if (BackTopPoint == nullptr && ForwardTopPoint == nullptr) return GetTransform()->Position().y;
    float y = 1e30f;
    if (BackTopPoint) y = std::min(y, BackTopPoint->Position().y);
    if (ForwardTopPoint) y = std::min(y, ForwardTopPoint->Position().y);
    return y;
}

} // namespace StudioZorvik
