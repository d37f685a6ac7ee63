#pragma once
// Placement of a placed object: world position and rotation, local (or custom) scale, and the height
// above the place it woke up at.

#include "game/runner/level/CapturedData.h"
#include "game/runner/level/DataCaptureBase.h"

#include "engine/core/Ref.h"
#include "engine/routine/DelayedCall.h"

namespace StudioZorvik {

/// An object whose size a level sets through its own scale rather than the transform's.
class ICustomScale {
public:
    virtual ~ICustomScale() = default;
    virtual void SetScale(engine::Vector3 scale) = 0;
    virtual engine::Vector3 GetScale() const = 0;
};

class TransformDataCapture : public DataCaptureBase<TransformData> {
public:
    /// The wake-up position is read this long after an enable.
    static constexpr float AwakePositionDelay = 0.02f;

    bool CachePosition = true;
    bool CacheRotation = true;
    bool CacheScale = true;

    TransformDataCapture() = default;
    TransformDataCapture(const TransformDataCapture& other);

    TransformData GetData() override;
    void SetData(const TransformData& data) override;
    void OnEnable() override;
    void OnDisable() override;

    engine::Vector3 AwakePosition() const { return awakePosition; }
    float YOffset() const { return yOffset_; }

private:
    ICustomScale* CustomScale() const;

    engine::Vector3 awakePosition;
    engine::DelayedCallHandle getAwakePositionRoutine;
    float yOffset_ = 0;
    /// The custom scale found last, kept while the object has the same components (a pooled piece is
    /// placed again and again, and the look-up casts every component).
    mutable engine::Ref<engine::Component> customScaleOwner_;
    mutable ICustomScale* customScale_ = nullptr;
    mutable int componentsSeen_ = -1;
};

} // namespace StudioZorvik
