#pragma once
// GiftBoxGO: a gift box on the track that is only there while the shop still has a Trendy item the
// player does not own; otherwise it takes itself away each time it is placed.

#include "engine/core/Component.h"

namespace StudioZorvik {

class GiftBoxGO : public engine::Component {
public:
    void OnEnable() override;
};

} // namespace StudioZorvik
