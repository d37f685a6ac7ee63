#pragma once
// CameraFader: on the run camera. While a run is in play it sweeps a sphere from the camera toward a
// point 3 units above the character and fades every guillotine fader hit on the road layers, so that
// the character stays in view. The sweep writes into one array of hit records kept for the camera's
// lifetime.

#include "engine/core/Component.h"
#include "engine/physics/RaycastHit.h"

#include <array>

namespace engine {
class SceneObject;
}

namespace StudioZorvik {

class GiyotinFader;

class CameraFader : public engine::Component {
public:
    static constexpr int HitCount = 8;
    static constexpr float CastDistance = 8;
    static constexpr float TargetLift = 3;

    std::array<engine::RaycastHit, HitCount> hits{};
    /// The two layers the sweep tests: 8 and 9.
    int roadlayermask1 = 256;
    int roadlayermask2 = 512;

    void Start() override;
    void Update() override;

private:
    /// The guillotine fader on the object or its closest ancestor.
    static GiyotinFader* NearestFader(engine::SceneObject* object);
    static bool OnRoadLayer(int layer, int mask) {
        return layer >= 0 && layer < 32 && (mask & (1 << layer)) != 0;
    }
};

} // namespace StudioZorvik
