#pragma once
// The measure of one strand: the index of its last shown bone and the strand, whose overflow adds to
// the hair length.

namespace StudioZorvik {

class HairController;

struct HairControllerInfo {
    int lastBoneIndex = 0;
    HairController* hairController = nullptr;

    /// Hair length in units: shown-bone index plus the strand's overflow.
    int longestHairCount() const;
};

} // namespace StudioZorvik
