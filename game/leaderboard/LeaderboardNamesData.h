#pragma once
// The name sheet generated leaderboard names come from: rows of one name per country column and the
// flat list the game draws from (built from the English, Turkish, French, German, Spanish, Polish,
// Brazil, Portuguese, Italian and Argentina columns; the others are never used).

#include "engine/net/JsonRecord.h"

#include <string>
#include <string_view>
#include <vector>

namespace StudioZorvik {

struct MstItemEntity {
    int L = 0;
    std::string English, Turkish, French, German, Spanish, Hindu, Asian, Polish, Brazil, Portuguese, Italian,
        Russian, Argentina, Chinese;
};
HR_JSON_RECORD(MstItemEntity, L, English, Turkish, French, German, Spanish, Hindu, Asian, Polish, Brazil,
               Portuguese, Italian, Russian, Argentina, Chinese)

struct LeaderboardNamesData {
    std::vector<MstItemEntity> sheet1;
    std::vector<std::string> wholeNames;

    /// Reads the asset (JSON of this record); false, with a log line, when it is missing or broken.
    bool Load(std::string_view resourcePath);
    /// A name drawn uniformly from wholeNames; empty when there is none.
    std::string GetRandomName() const;
    /// Rebuilds wholeNames from sheet1.
    void SetNamesEntity();
    void CheckCountryNameVal(const std::string& name);
};
HR_JSON_RECORD(LeaderboardNamesData, sheet1, wholeNames)

} // namespace StudioZorvik
