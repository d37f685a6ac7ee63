#pragma once
// MotionObjectBase: everything on the track that moves once started (moving roads, obstacle movers,
// static and dynamic obstacles). A level record writes its delay, duration, stopped flag and motion id,
// and may bind it to a floor button; a press of that button starts a waiting object and stops a moving
// one.

#include "game/runner/level/CapturedData.h"

#include "engine/core/Component.h"

#include <optional>
#include <string>
#include <vector>

namespace StudioZorvik {

class MotionObjectBase : public engine::Component {
public:
    /// The button block last applied (written back unchanged by the capture).
    std::optional<StudioZorvik::ButtonActivatorData> ButtonActivatorData;

    virtual float Delay() const = 0;
    virtual void Delay(float value) = 0;
    virtual float Duration() const = 0;
    virtual void Duration(float value) = 0;
    virtual bool IsStopped() const = 0;
    virtual void IsStopped(bool value) = 0;
    virtual int MotionID() const = 0;
    virtual void MotionID(int value) = 0;
    virtual int MovementCount() const = 0;
    virtual void MovementCount(int value) = 0;
    /// The motions the object offers, by name; the id is an index into it.
    virtual std::vector<std::string> MotionNames() const { return {"Default"}; }
    virtual void StartMovement(int id) = 0;
    virtual void StopMovement() = 0;
    void StartMovement() { StartMovement(MotionID()); }
    /// A bound button was pressed: a stopped object starts, a moving one stops and goes back to rest.
    virtual void MotionButtonPressed();

    /// Keeps the block; a block with a button id other than 0 binds the object to that button.
    void SetButtonData(const std::optional<StudioZorvik::ButtonActivatorData>& data);
};

/// The motion accessors over the object's own fields `delay`, `duration`, `isStopped`, `motionID` and
/// `movementCount`, for the motion objects that name their fields that way.
template <class Self> class MotionObject : public MotionObjectBase {
public:
    float Delay() const override { return self().delay; }
    void Delay(float value) override { self().delay = value; }
    float Duration() const override { return self().duration; }
    void Duration(float value) override { self().duration = value; }
    bool IsStopped() const override { return self().isStopped; }
    void IsStopped(bool value) override { self().isStopped = value; }
    int MotionID() const override { return self().motionID; }
    void MotionID(int value) override { self().motionID = value; }
    int MovementCount() const override { return self().movementCount; }
    void MovementCount(int value) override { self().movementCount = value; }

private:
    const Self& self() const { return static_cast<const Self&>(*this); }
    Self& self() { return static_cast<Self&>(*this); }
};

} // namespace StudioZorvik
