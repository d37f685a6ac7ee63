/*
 * Reads and writes the local pose of child 0, so the collider has to stay the first child of its
 * object.
 */
#pragma once
// The fail collider of a placed object, its first child: local position and Euler angles.

#include "game/runner/level/CapturedData.h"
#include "game/runner/level/DataCaptureBase.h"

#include "engine/core/Transform.h"

namespace StudioZorvik {

class FailColliderChildDataCapture : public DataCaptureBase<FailColliderChildData> {
public:
    FailColliderChildData GetData() override {
        engine::Transform* child = FirstChild();
        // Without a child the data comes back at its default values, and SetData then changes
        // nothing.
        if (child == nullptr) return {};
        return {child->LocalPosition(), child->LocalEulerAngles()};
    }
    void SetData(const FailColliderChildData& data) override {
        engine::Transform* child = FirstChild();
        if (child == nullptr) return;
        child->SetLocalPosition(data.position);
        child->SetLocalEulerAngles(data.rotation);
    }

private:
    engine::Transform* FirstChild() const {
        // The count is tested first because GetChild(0) needs a child to exist.
        return GetTransform()->ChildCount() > 0 ? GetTransform()->GetChild(0) : nullptr;
    }
};

} // namespace StudioZorvik
