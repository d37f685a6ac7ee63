#include "engine/assets/CborReader.h"

#include <cstring>
#include <limits>
#include <string>

namespace engine {

bool CborReader::Take(std::size_t n, std::uint64_t& value) {
    if (static_cast<std::size_t>(end_ - at_) < n) return false;
    value = 0;
    for (std::size_t i = 0; i < n; ++i)
        value = (value << 8) | at_[i];
    at_ += n;
    return true;
}

bool CborReader::ReadHead(Head& head) {
    if (at_ >= end_) return false;
    const std::uint8_t first = *at_++;
    head.major = static_cast<std::uint8_t>(first >> 5);
    head.info = static_cast<std::uint8_t>(first & 0x1f);
    if (head.major == Tag) return false;
    if (head.info < 24) {
        head.arg = head.info;
    } else if (head.info <= 27) {
        if (!Take(std::size_t{1} << (head.info - 24), head.arg)) return false;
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

bool CborReader::ReadText(std::string_view& text) {
    Head head;
    if (!ReadHead(head) || head.major != Text) return false;
    text = std::string_view(reinterpret_cast<const char*>(at_), static_cast<std::size_t>(head.arg));
    at_ += head.arg;
    return true;
}

bool CborReader::ReadContainer(std::uint8_t major, std::uint64_t& count) {
    Head head;
    if (!ReadHead(head) || head.major != major) return false;
    count = head.arg;
    return true;
}

bool CborReader::Skip(int depth, int maxDepth) {
    Head head;
    if (!ReadHead(head)) return false;
    switch (head.major) {
    case Text:
        at_ += head.arg;
        return true;
    case Array:
    case Map: {
        if (depth + 1 > maxDepth) return false;
        const std::uint64_t items = head.major == Map ? head.arg * 2 : head.arg;
        for (std::uint64_t i = 0; i < items; ++i) {
            if (head.major == Map && i % 2 == 0) {
                std::string_view key;
                if (!ReadText(key)) return false;
            } else if (!Skip(depth + 1, maxDepth)) {
                return false;
            }
        }
        return true;
    }
    default:
        return true; // numbers and simple values: the head was all
    }
}

namespace {
float FloatOf(std::uint64_t bits) {
    const auto word = static_cast<std::uint32_t>(bits);
    float f;
    std::memcpy(&f, &word, sizeof f);
    return f;
}
double DoubleOf(std::uint64_t bits) {
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}
} // namespace

bool CborReader::ReadInto(nlohmann::json& out, int depth, int maxDepth) {
    using Json = nlohmann::json;
    Head head;
    if (!ReadHead(head)) return false;
    switch (head.major) {
    case Unsigned:
        out = static_cast<Json::number_unsigned_t>(head.arg);
        return true;
    case Negative:
        if (head.arg > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return false;
        out = static_cast<Json::number_integer_t>(-1 - static_cast<std::int64_t>(head.arg));
        return true;
    case Text: {
        const std::string_view text(reinterpret_cast<const char*>(at_), static_cast<std::size_t>(head.arg));
        at_ += head.arg;
        if (out.is_string())
            out.get_ref<Json::string_t&>().assign(text);
        else
            out = Json::string_t(text);
        return true;
    }
    case Array: {
        if (depth + 1 > maxDepth) return false;
        if (!out.is_array()) out = Json::array();
        auto& list = out.get_ref<Json::array_t&>();
        list.resize(static_cast<std::size_t>(head.arg));
        for (Json& element : list)
            if (!ReadInto(element, depth + 1, maxDepth)) return false;
        return true;
    }
    case Map: {
        if (depth + 1 > maxDepth) return false;
        out = Json::object();
        for (std::uint64_t i = 0; i < head.arg; ++i) {
            std::string_view key;
            if (!ReadText(key)) return false;
            if (!ReadInto(out[std::string(key)], depth + 1, maxDepth)) return false;
        }
        return true;
    }
    case Simple:
        switch (head.info) {
        case 20:
            out = false;
            return true;
        case 21:
            out = true;
            return true;
        case 22:
            out = nullptr;
            return true;
        case 26:
            out = static_cast<Json::number_float_t>(FloatOf(head.arg));
            return true;
        case 27:
            out = DoubleOf(head.arg);
            return true;
        default:
            return false;
        }
    default:
        return false;
    }
}

} // namespace engine
