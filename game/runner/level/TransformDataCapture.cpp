/*
 * Reads an object's placement into a TransformData and writes it back, sizing it through an
 * ICustomScale component where the object has one. Heights are measured from awakePosition, which
 * is set by the delayed read after an enable or at once by SetData, whichever ran last.
 */
#include "game/runner/level/TransformDataCapture.h"

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace StudioZorvik {

// Copies just the three flags: the timer handle, the wake-up position and the cached scale pointer
// belong to the source object.
TransformDataCapture::TransformDataCapture(const TransformDataCapture& other)
    : DataCaptureBase<TransformData>(other), CachePosition(other.CachePosition),
      CacheRotation(other.CacheRotation), CacheScale(other.CacheScale) {}

ICustomScale* TransformDataCapture::CustomScale() const {
    const engine::SceneObject* object = GetSceneObject();
    const int count = object->ComponentCount();
    // The Ref to the owner tells when the component behind the raw interface pointer is gone; a
    // changed component count also forces a new search.
    if (count == componentsSeen_ && (customScale_ == nullptr || customScaleOwner_)) return customScale_;
    componentsSeen_ = count;
    customScale_ = nullptr;
    customScaleOwner_ = nullptr;
    for (int i = 0; i < count; ++i)
        if (auto* custom = dynamic_cast<ICustomScale*>(object->ComponentAt(i))) {
            customScale_ = custom;
            customScaleOwner_ = object->ComponentAt(i);
            break;
        }
    return customScale_;
}

TransformData TransformDataCapture::GetData() {
    engine::Transform* t = GetTransform();
    // Directly under a parent named "Road" the scale is stored halved, so 2 is saved as 1.
    const float factor = t->Parent() && t->Parent()->Name() == "Road" ? 0.5f : 1.0f;
    const ICustomScale* custom = CustomScale();
    const engine::Vector3 baseScale = custom ? custom->GetScale() : t->LocalScale();
    TransformData data;
    data.CachePosition = CachePosition;
    data.CacheRotation = CacheRotation;
    data.CacheScale = CacheScale;
    data.Position = CachePosition ? t->Position() : engine::Vector3{};
    data.Rotation = CacheRotation ? t->Rotation() : engine::Quaternion::Identity();
    data.Scale = CacheScale ? baseScale * factor : engine::Vector3{};
    // Stored whatever the flags say: woken at y 1 and now at y 3.5 gives 2.5.
    data.YOffset = t->Position().y - awakePosition.y;
    return data;
}

void TransformDataCapture::SetData(const TransformData& data) {
    engine::Transform* t = GetTransform();
    // The flags saved in the data decide here, not the component's own.
    if (data.CachePosition) t->SetPosition(data.Position);
    if (data.CacheRotation) t->SetRotation(data.Rotation);
    if (data.CacheScale) {
        if (ICustomScale* custom = CustomScale())
            custom->SetScale(data.Scale);
        else
            t->SetLocalScale(data.Scale);
    }
    // A wake-up read still pending would later overwrite the position taken below.
    getAwakePositionRoutine.Kill();
    awakePosition = t->Position();
    yOffset_ = data.YOffset;
}

void TransformDataCapture::OnEnable() {
    engine::Ref<TransformDataCapture> self(this);
    // The callback holds a Ref because the component may be destroyed before the delay ends.
    getAwakePositionRoutine = engine::DelayedCall::Run(AwakePositionDelay, [self] {
        if (self) self->awakePosition = self->GetTransform()->Position();
    });
}

void TransformDataCapture::OnDisable() {
    getAwakePositionRoutine.Kill();
}

} // namespace StudioZorvik
