#pragma once
// Stand-ins for the in-game billboard SDK's pieces, as components: the root of the billboard set (made
// from a per-platform template) with its game-view camera, the creative on each billboard surface (plays
// its default clip, may shrink to fit its surface) and the statistics overlay. Calls are recorded with
// the SDK stand-ins when they are present.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {

class BillboardRoot : public Component {
public:
    void SetGameCamera(SceneObject* camera);
    SceneObject* GameCamera() const { return camera_.Get(); }

private:
    Ref<SceneObject> camera_;
};

class BillboardCreative : public Component {
public:
    void PlayDefaultClip();
    bool IsPlaying() const { return playing_; }
    void SetShrinkToFit(bool on);
    bool ShrinkToFit() const { return shrinkToFit_; }

private:
    bool playing_ = false;
    bool shrinkToFit_ = false;
};

class BillboardStatistics : public Component {
public:
    void SetFontSize(int size);
    int FontSize() const { return fontSize_; }

private:
    int fontSize_ = 12;
};

} // namespace engine
