#pragma once
// Surface values a collider can share with others: friction and bounciness.

#include <string>

namespace engine {

class PhysicMaterial {
public:
    PhysicMaterial() = default;
    explicit PhysicMaterial(std::string name) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    float DynamicFriction() const { return dynamicFriction_; }
    void SetDynamicFriction(float f) { dynamicFriction_ = f < 0.0f ? 0.0f : f; }
    float StaticFriction() const { return staticFriction_; }
    void SetStaticFriction(float f) { staticFriction_ = f < 0.0f ? 0.0f : f; }
    /// 0: no bounce, 1: keeps all its speed.
    float Bounciness() const { return bounciness_; }
    void SetBounciness(float b) { bounciness_ = b < 0.0f ? 0.0f : (b > 1.0f ? 1.0f : b); }

private:
    std::string name_;
    float dynamicFriction_ = 0.6f;
    float staticFriction_ = 0.6f;
    float bounciness_ = 0.0f;
};

} // namespace engine
