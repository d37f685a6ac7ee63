#pragma once
// A small forward reader of the CBOR our parsed copies are written in (the library's to_cbor of a JSON
// document: definite lengths, text keys, no tags). It reads the bytes in place, so a large scene can be
// built straight from its copy without a document of the whole file in between. Anything outside that
// form (indefinite lengths, tags, byte strings, half floats, a length past the end, nesting deeper than
// the limit) reads as a failure, and the caller takes the document path instead.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine {

class CborReader {
public:
    enum Major : std::uint8_t {
        Unsigned = 0,
        Negative = 1,
        Bytes = 2,
        Text = 3,
        Array = 4,
        Map = 5,
        Tag = 6,
        Simple = 7
    };
    struct Head {
        std::uint8_t major = 0;
        std::uint8_t info = 0;
        std::uint64_t arg = 0;
    };

    CborReader(const std::uint8_t* begin, const std::uint8_t* end) : at_(begin), end_(end) {}

    const std::uint8_t* Position() const { return at_; }
    void Seek(const std::uint8_t* at) { at_ = at; }
    bool AtEnd() const { return at_ == end_; }
    /// The major type of the next item, without reading it (Simple at the end).
    std::uint8_t PeekMajor() const {
        return at_ < end_ ? static_cast<std::uint8_t>(*at_ >> 5) : static_cast<std::uint8_t>(Simple);
    }

    /// The next item's head. Refuses indefinite lengths, tags and reserved forms; a text's or a
    /// list's length must fit in the bytes left.
    bool ReadHead(Head& head);
    /// A text item.
    bool ReadText(std::string_view& text);
    /// The head of a list or map of the given major type; its element count in `count`.
    bool ReadContainer(std::uint8_t major, std::uint64_t& count);
    /// Steps over one item and everything in it; `depth` is the nesting of the container it stands in.
    bool Skip(int depth, int maxDepth);
    /// Reads one item into `out`, reusing the storage `out` already has where the kinds match (a
    /// list's elements, a text's buffer), so reading many values of the same kind allocates once.
    bool ReadInto(nlohmann::json& out, int depth, int maxDepth);

private:
    bool Take(std::size_t n, std::uint64_t& value);
    const std::uint8_t* at_;
    const std::uint8_t* end_;
};

} // namespace engine
