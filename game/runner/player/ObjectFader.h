#pragma once
// ObjectFader: a track prop that fades while the character is close in front of it (the prop behind the
// character, nearer than the fade distance) and restores itself once the character has run back past
// it or is more than twice the fade distance away.

#include "game/runner/player/FaderBase.h"

namespace StudioZorvik {

class ObjectFader : public FaderBase {
public:
    /// The object is faded by the frame check.
    bool _isFaded = false;

    ObjectFader() { fadeOffset = 10; }

    void Update() override;

protected:
    /// The renderers of the reset list in order, then every other renderer of the object's tree.
    std::vector<engine::Renderer*> ListedRenderers() const override;
};

} // namespace StudioZorvik
