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
    const std::uint8_t* at_;
    const std::uint8_t* end_;
};

// Inline: a large scene's scan reads a head for every key and value of the file.
inline bool CborReader::ReadHead(Head& head) {
    if (at_ >= end_) return false;
    const std::uint8_t first = *at_++;
    head.major = static_cast<std::uint8_t>(first >> 5);
    head.info = static_cast<std::uint8_t>(first & 0x1f);
    if (head.major == Tag) return false;
    if (head.info < 24) {
        head.arg = head.info;
    } else if (head.info <= 27) {
        const std::size_t n = std::size_t{1} << (head.info - 24);
        if (static_cast<std::size_t>(end_ - at_) < n) return false;
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < n; ++i)
            value = (value << 8) | at_[i];
        at_ += n;
        head.arg = value;
    } else {
        return false; // reserved, or an indefinite length
    }
    const auto left = static_cast<std::uint64_t>(end_ - at_);
    switch (head.major) {
    case Bytes:
        return false;
    case Text:
        return head.arg <= left;
    case Array:
        return head.arg <= left; // each element takes at least a byte
    case Map:
        return head.arg <= left / 2;
    case Simple:
        // false, true, null, float, double; half floats (and the other simple values) are refused.
        return (head.info >= 20 && head.info <= 22) || head.info == 26 || head.info == 27;
    default:
        return true;
    }
}

inline bool CborReader::ReadText(std::string_view& text) {
    Head head;
    if (!ReadHead(head) || head.major != Text) return false;
    text = std::string_view(reinterpret_cast<const char*>(at_), static_cast<std::size_t>(head.arg));
    at_ += head.arg;
    return true;
}

} // namespace engine
