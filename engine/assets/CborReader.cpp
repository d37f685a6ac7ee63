/*
 * Walks CBOR items with one cursor, either stepping over them or turning them into JSON values.
 * ReadHead moves past a head and checks a text's length or a container's count against the bytes
 * left, so the code here adds head.arg to at_ without a check of its own. Nested containers
 * recurse with depth + 1 until maxDepth refuses them. After a failure the cursor stays where
 * reading stopped, and ReadInto may leave its output partly filled.
 */
#include "engine/assets/CborReader.h"

#include <cstring>
#include <limits>
#include <string>

namespace engine {

// On a wrong major type the head is already consumed, so a caller that wants to try another
// reading must keep Position() and Seek back. count is written only on success.
bool CborReader::ReadContainer(std::uint8_t major, std::uint64_t& count) {
    Head head;
    if (!ReadHead(head) || head.major != major) return false;
    count = head.arg;
    return true;
}

bool CborReader::Skip(int depth, int maxDepth) {
    Head head;
    if (!ReadHead(head)) return false;
    if (head.major == Text) {
        at_ += head.arg;
        return true;
    }
    if (head.major != Array && head.major != Map) return true; // numbers and simple values: the head was all
    // With maxDepth 2, a container met at depth 0 or 1 is entered and one at depth 2 is refused,
    // even an empty one.
    if (depth + 1 > maxDepth) return false;
    const bool map = head.major == Map;
    for (std::uint64_t i = 0; i < head.arg; ++i) {
        if (map) {
            std::string_view key;
            if (!ReadText(key)) return false;
        }
        // A value that holds nothing steps over here, without a call of its own.
        const std::uint8_t major = PeekMajor();
        if (major == Array || major == Map) {
            if (!Skip(depth + 1, maxDepth)) return false;
            continue;
        }
        Head value;
        if (!ReadHead(value)) return false;
        if (value.major == Text) at_ += value.arg;
    }
    return true;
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
        // A negative number is held as -1 - arg, so arg 4 means -5. The largest arg let through,
        // 2^63 - 1, gives exactly the lowest int64; a larger one would not fit.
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
        // Resizing keeps the elements already there, so the loop can reuse their buffers.
        list.resize(static_cast<std::size_t>(head.arg));
        for (Json& element : list)
            if (!ReadInto(element, depth + 1, maxDepth)) return false;
        return true;
    }
    case Map: {
        if (depth + 1 > maxDepth) return false;
        // Starting from an empty object keeps keys of an earlier value from lingering. When a key
        // comes twice, the later value wins.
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
