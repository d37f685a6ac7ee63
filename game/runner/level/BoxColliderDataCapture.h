#pragma once
// The box collider of a placed object: centre and size. Enabling the component enables its collider.

#include "game/runner/level/CapturedData.h"
#include "game/runner/level/DataCaptureBase.h"

#include "engine/core/CloneMap.h"
#include "engine/physics/BoxCollider.h"

namespace StudioZorvik {

class BoxColliderDataCapture : public DataCaptureBase<BoxColliderData> {
public:
    engine::BoxCollider* Collider = nullptr;

    BoxColliderData GetData() override {
        if (Collider == nullptr) return {};
        return {Collider->Center(), Collider->Size()};
    }
    void SetData(const BoxColliderData& data) override {
        if (Collider == nullptr) return;
        Collider->SetSize(data.Size);
        Collider->SetCenter(data.Center);
    }
    void OnEnable() override {
        if (Collider) Collider->SetEnabled(true);
    }
    void RemapReferences(const engine::CloneMap& map) override { map.Remap(Collider); }
};

} // namespace StudioZorvik
