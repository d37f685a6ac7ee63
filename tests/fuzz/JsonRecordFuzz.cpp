// JSON records and server replies: a reply either reads as a record or is refused with a reason, and a
// record written out reads back the same.
#include "FuzzSupport.h"

#include "game/services/ZorvikWebConnectionRequests.h"

#include "engine/net/JsonRecord.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fuzzrecords {

// The fields mix a text, signed and unsigned integers, a float and a flag, so a round trip goes
// through several kinds of conversion.
struct Entry {
    std::string username;
    int rank = 0;
    int score = 0;
    std::uint16_t level = 0;
    std::uint32_t reset_time = 0;
    float ratio = 0;
    bool is_my_record = false;
};
HR_JSON_RECORD(Entry, username, rank, score, level, reset_time, ratio, is_my_record)

struct Reply {
    std::vector<Entry> top_100;
    std::optional<Entry> my_record;
    std::optional<std::string> note;
    engine::OrderedJson extra;
};
HR_JSON_RECORD(Reply, top_100, my_record, note, extra)

} // namespace fuzzrecords

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    const std::string_view text = fuzz::Text(data, size);
    // The result is dropped: this call is made only to run the reader on the input, so nothing but
    // a crash or a sanitizer report counts here.
    engine::ReadJson<StudioZorvik::WebConnection::CheckNameResponse>(text);
    const auto read = engine::ReadJson<fuzzrecords::Reply>(text);
    if (read.IsInvalid()) {
        fuzz::Check(!read.error.empty(), "an invalid reply says why");
        return 0;
    }
    // A reply can be neither invalid nor hold a record; there is then nothing to write back.
    if (!read.HasRecord()) return 0;
    const std::string written = engine::WriteJson(read.value);
    const auto again = engine::ReadJson<fuzzrecords::Reply>(written);
    fuzz::Check(again.HasRecord(), "a written record reads back");
    // Comparing the two written texts covers the written fields at once; a value changed by the
    // reading shows up as a different text.
    fuzz::Check(engine::WriteJson(again.value) == written, "a record read back is the record written");
    return 0;
}
