#pragma once
// Small serialisable rows shared by the level data store and the opponent-name sheet.

#include <nlohmann/json.hpp>

#include <string>

namespace StudioZorvik {

/// One entry of the level data manager's lists of used and usable loop levels.
struct LoopLevelInfo {
    int loopLevelIndex = 0;
    bool operator==(const LoopLevelInfo&) const = default;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(LoopLevelInfo, loopLevelIndex)

/// One row of the opponent-name sheet: a number and one name per language.
struct MstItemEntity {
    int L = 0;
    std::string English, Turkish, French, German, Spanish, Hindu, Asian, Polish, Brazil, Portuguese, Italian,
        Russian, Argentina, Chinese;
    bool operator==(const MstItemEntity&) const = default;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(MstItemEntity, L, English, Turkish, French, German, Spanish,
                                                Hindu, Asian, Polish, Brazil, Portuguese, Italian, Russian,
                                                Argentina, Chinese)

} // namespace StudioZorvik
