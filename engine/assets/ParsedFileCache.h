#pragma once
// A compact binary copy of a parsed asset file (CBOR), kept in the user data folder so that a large
// scene is lexed once and not at every start. A copy is used only while the asset file keeps the size
// and modification time it was made from, and only when its own length and check sum are right;
// anything else (no copy, a copy of another version of the file, a damaged or truncated one, nesting
// deeper than the caller allows) reads as no copy, and the caller parses the text and writes a new one.
// Copies are written to a temporary name and renamed, so two games sharing a data folder never read
// half a copy.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ParsedFileCache {
public:
    /// What a copy must match: the asset file's path, size and modification time (nanoseconds).
    struct Key {
        std::string path;
        std::uint64_t size = 0;
        std::int64_t mtimeNs = 0;
    };

    /// The key of a file on disk; none when it cannot be looked at.
    static std::optional<Key> KeyOf(const std::string& path);
    /// Where the copy of the resource `resourcePath` lives ("" when there is no data folder).
    static std::string CopyPath(std::string_view resourcePath);

    /// The CBOR of a sound copy (its header, length and check sum right), not yet read; the bytes are
    /// `file[offset, offset + length)`.
    struct Payload {
        std::string file;
        std::size_t offset = 0;
        std::size_t length = 0;
        const std::uint8_t* Begin() const {
            return reinterpret_cast<const std::uint8_t*>(file.data()) + offset;
        }
        const std::uint8_t* End() const { return Begin() + length; }
    };
    static std::optional<Payload> ReadPayload(const std::string& copyPath, const Key& key);
    /// The CBOR of a payload as a document, or nothing (damaged, nested deeper than maxDepth).
    static std::optional<nlohmann::json> ToDocument(const Payload& payload, int maxDepth);

    /// The parsed document of the copy, or nothing (see above).
    static std::optional<nlohmann::json> Read(const std::string& copyPath, const Key& key, int maxDepth);
    /// Writes the copy; false (quietly: the copy only saves time) when it cannot.
    static bool Write(const std::string& copyPath, const Key& key, const nlohmann::json& doc);
    /// The same with the document already in CBOR.
    static bool Write(const std::string& copyPath, const Key& key, const std::vector<std::uint8_t>& cbor);
};

} // namespace engine
