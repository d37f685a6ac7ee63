/*
 * Runs SetLayer and then IgnoreLayer on one mask for several layer names, expecting a single bit
 * and then its complement. Both must replace the mask's earlier content.
 */
#include "game/framework/LayerExtension.h"

#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace StudioZorvik;

TEST(LayerExtension, MasksOfOneLayerOrAllButOne) {
    engine::Engine eng;
    struct Case {
        const char* name;
        std::uint32_t bit;
    };
    const Case cases[] = {{"Default", 1u}, {"UI", 1u << 5}, {"Water", 1u << 4}, {"Undefined", 1u << 31}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with two unrelated bits set, which would survive if SetLayer merely added its
        // own.
        engine::LayerMask mask = (1 << 3) | (1 << 9);
        LayerExtension::SetLayer(mask, c.name);
        // Compared as unsigned because bit 31 is the sign bit of the mask's int.
        EXPECT_EQ(static_cast<std::uint32_t>(mask.value), c.bit);
        LayerExtension::IgnoreLayer(mask, c.name);
        EXPECT_EQ(static_cast<std::uint32_t>(mask.value), ~c.bit);
    }
}
