#pragma once
// The publisher SDK's start scene: once it has run its first frame it loads the next scene of the
// build order.

#include "engine/core/Component.h"

#include <string>

namespace StudioZorvik {

class PublisherStartScene : public engine::Component {
public:
    /// Scene data: the next scene of the build order.
    std::string nextScene = "Loading";
    void Start() override;
};

} // namespace StudioZorvik
