#include "engine/physics/BulletCompose.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <string>

namespace {

bool SameBits(const btVector3& a, const btVector3& b) {
    for (int i = 0; i < 4; ++i)
        if (std::bit_cast<std::uint32_t>(a.m_floats[i]) != std::bit_cast<std::uint32_t>(b.m_floats[i]))
            return false;
    return true;
}

} // namespace

// The physics step composes trigger poses with its own product: the floats must stay Bullet's, for turned,
// mirrored, flattened, far and negative-zero poses alike, down a chain of products as a body carries them.
TEST(BulletCompose, TheProductIsBulletsOwnBitForBit) {
    std::mt19937 random(3);
    std::uniform_real_distribution<float> any(-4.0f, 4.0f);
    btTransform chain = btTransform::getIdentity();
    for (int i = 0; i < 200; ++i) {
        SCOPED_TRACE("product " + std::to_string(i));
        btTransform t;
        switch (i % 4) {
        case 0:
            t = btTransform(btQuaternion(any(random), any(random), any(random), any(random)).normalized(),
                            btVector3(any(random), any(random), any(random)));
            break;
        case 1:
            t = btTransform(btQuaternion::getIdentity(), btVector3(-0.0f, 1e-30f, -2.5f));
            break;
        case 2:
            t.setBasis(btMatrix3x3(any(random), 0, 0, 0, -1, 0, 0, 0, 0));
            t.setOrigin(btVector3(4e5f, -0.0f, any(random)));
            break;
        default:
            t = btTransform(btQuaternion(btVector3(0, 1, 0), any(random)), btVector3(0, 0, 0));
            break;
        }
        const btTransform bullet = chain * t;
        const btTransform ours = engine::bulletmath::Compose(chain, t);
        for (int r = 0; r < 3; ++r)
            EXPECT_TRUE(SameBits(ours.getBasis()[r], bullet.getBasis()[r])) << "row " << r;
        EXPECT_TRUE(SameBits(ours.getOrigin(), bullet.getOrigin()));
        // Keep the chain's numbers in range: start again every few products.
        chain = i % 8 == 7 ? btTransform::getIdentity() : ours;
    }
}
