#include "engine/render/ChainPose.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

#include "engine/core/PoseTestSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

using namespace engine;
using posetest::SameBits;

namespace {

// The child pose as the formulas write it, one component at a time.
ChainPose ReferenceChild(const ChainPose& p, Vector3 position, Quaternion q, Vector3 scale) {
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    auto linear = [&](Vector3 v, float s) { return (p.x * v.x + p.y * v.y + p.z * v.z) * s; };
    ChainPose c;
    c.x = linear({1 - 2 * (yy + zz), 2 * (xy + wz), 2 * (xz - wy)}, scale.x);
    c.y = linear({2 * (xy - wz), 1 - 2 * (xx + zz), 2 * (yz + wx)}, scale.y);
    c.z = linear({2 * (xz + wy), 2 * (yz - wx), 1 - 2 * (xx + yy)}, scale.z);
    c.origin = p.x * position.x + p.y * position.y + p.z * position.z + p.origin;
    c.rotation = p.rotation * q;
    c.scale = Vector3::Scale(p.scale, scale);
    return c;
}

} // namespace

// The hair's replays depend on each link's pose being the very floats of the formulas: a chain deeper
// than the hair's, with plain, turned, mirrored, flattened and far-placed levels, bit for bit at every level.
TEST(ChainPose, ChildPosesAreTheFormulasBitForBitDownADeepChain) {
    Engine eng;
    std::mt19937 random(5);
    Transform* parent = nullptr;
    ChainPose pose, reference;
    for (int i = 0; i < 80; ++i) {
        SCOPED_TRACE("level " + std::to_string(i));
        Transform* t = SceneObject::Create("link", parent)->GetTransform();
        posetest::PoseChainLevel(t, i, random);
        reference = ReferenceChild(reference, t->LocalPosition(), t->LocalRotation(), t->LocalScale());
        pose = pose.Child(t);
        EXPECT_TRUE(SameBits(pose.x, reference.x));
        EXPECT_TRUE(SameBits(pose.y, reference.y));
        EXPECT_TRUE(SameBits(pose.z, reference.z));
        EXPECT_TRUE(SameBits(pose.origin, reference.origin));
        EXPECT_TRUE(SameBits(pose.rotation, reference.rotation));
        EXPECT_TRUE(SameBits(pose.scale, reference.scale));
        parent = t;
    }
}
