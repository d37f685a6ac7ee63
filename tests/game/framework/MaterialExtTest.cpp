/*
 * Verifies that applying a blend mode puts a material's blend factors, depth writing, keywords and
 * render queue into one consistent state. A table of expected settings drives the checks, both for
 * a single material and for a list. The two forms differ in one respect: only the single form also
 * writes _BlendSrc and _BlendDst. Unknown modes and an index outside the list must change nothing.
 */
#include "game/framework/MaterialExt.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace StudioZorvik;
using engine::Material;

namespace {
struct Expected {
    BlendMode mode;
    int src, dst, zWrite;
    bool test, blend, premultiply;
    int queue;
};
// The last test refers to the rows by position, [1] for Cutout and [2] for Fade, so reordering
// them would break it.
const Expected kModes[] = {
    {BlendMode::Opaque, 1, 0, 1, false, false, false, -1},
    {BlendMode::Cutout, 1, 0, 1, true, false, false, 2450},
    {BlendMode::Fade, 5, 10, 0, false, true, false, 3000},
    {BlendMode::Transparent, 1, 10, 0, false, false, true, 3000},
};

// blendPair tells whether _BlendSrc and _BlendDst should mirror the source and destination
// factors; it is false for materials set up through the list form.
void ExpectMode(const Material& m, const Expected& e, bool blendPair) {
    EXPECT_EQ(m.GetInt("_SrcBlend"), e.src);
    EXPECT_EQ(m.GetInt("_DstBlend"), e.dst);
    EXPECT_EQ(m.GetInt("_ZWrite"), e.zWrite);
    EXPECT_EQ(m.IsKeywordEnabled("_ALPHATEST_ON"), e.test);
    EXPECT_EQ(m.IsKeywordEnabled("_ALPHABLEND_ON"), e.blend);
    EXPECT_EQ(m.IsKeywordEnabled("_ALPHAPREMULTIPLY_ON"), e.premultiply);
    EXPECT_EQ(m.RawRenderQueue(), e.queue);
    if (blendPair) {
        EXPECT_EQ(m.GetInt("_BlendSrc"), e.src);
        EXPECT_EQ(m.GetInt("_BlendDst"), e.dst);
    }
}
} // namespace

TEST(MaterialExt, EveryModeOverEveryOtherMode) {
    engine::Log::SetStderr(false);
    // Each mode applied after each other mode leaves exactly its own settings.
    for (const Expected& before : kModes)
        for (const Expected& after : kModes) {
            SCOPED_TRACE(EnumNames::ToString(before.mode) + " then " + EnumNames::ToString(after.mode));
            // A new material for each of the 16 ordered pairs, so that any leftover can come only
            // from the mode applied just before.
            Material m;
            EXPECT_EQ(MaterialExt::SetupMaterialWithBlendMode(&m, before.mode), &m);
            MaterialExt::SetupMaterialWithBlendMode(&m, after.mode);
            ExpectMode(m, after, true);
        }
}

TEST(MaterialExt, ListFormLeavesTheBlendPairAndUnknownModesChangeNothing) {
    engine::Log::SetStderr(false);
    MaterialExt::MaterialList list{std::make_shared<Material>(), std::make_shared<Material>()};
    for (auto& m : list) {
        // 7 and 8 are factors that no row of kModes uses, so an unwanted write to the pair would
        // show.
        m->SetInt("_BlendSrc", 7);
        m->SetInt("_BlendDst", 8);
    }
    EXPECT_EQ(&MaterialExt::SetupMaterialWithBlendMode(list, BlendMode::Cutout), &list);
    for (auto& m : list) {
        ExpectMode(*m, kModes[1], false);
        EXPECT_EQ(m->GetInt("_BlendSrc"), 7);
        EXPECT_EQ(m->GetInt("_BlendDst"), 8);
    }

    Material m;
    MaterialExt::SetupMaterialWithBlendMode(&m, BlendMode::Fade);
    // The casts make values without a matching mode; the materials must keep the Fade and Cutout
    // settings given earlier.
    MaterialExt::SetupMaterialWithBlendMode(&m, static_cast<BlendMode>(4));
    MaterialExt::SetupMaterialWithBlendMode(list, static_cast<BlendMode>(-1));
    ExpectMode(m, kModes[2], true);
    ExpectMode(*list[0], kModes[1], false);

    auto replacement = std::make_shared<Material>();
    EXPECT_EQ(MaterialExt::SetMaterial(list, 1, replacement)[1], replacement);
    // Opened only now, so that it counts just the error from the call below.
    engine::LogCapture capture;
    // Index 2 is one past the end of the two-element list: nothing is replaced or appended, and an
    // error is logged.
    MaterialExt::SetMaterial(list, 2, std::make_shared<Material>());
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1], replacement);
    EXPECT_EQ(capture.Lines(engine::LogChannel::Error).size(), 1u);
}
