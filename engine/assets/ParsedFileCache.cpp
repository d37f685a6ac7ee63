/*
 * Stores a parsed JSON document as a checked binary file and loads it back. Writing lays down a
 * 44-byte header, the asset's path and the CBOR payload in a temporary file, then renames that
 * over the target. Reading walks the same layout and compares each header field before any CBOR is
 * decoded, so a stale or damaged copy ends as an empty optional. The two sides share nothing but
 * the byte layout: the order of the Put calls in Write and the offsets in ReadPayload have to
 * change together.
 */
#include "engine/assets/ParsedFileCache.h"

#include "engine/platform/FileRead.h"
#include "engine/platform/Platform.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

using Json = nlohmann::json;

// "HRPC", then the layout version: a change of the layout (or of the library's CBOR) bumps it.
constexpr char kMagic[4] = {'H', 'R', 'P', 'C'};
constexpr std::uint32_t kVersion = 2;
// magic, version, size, modification time, payload length, check sum, path length; then the path.
constexpr std::size_t kHeaderBytes = 4 + 4 + 8 + 8 + 8 + 8 + 4;

// Full words go first, then the remaining bytes one by one: 20 bytes make two words and four
// single steps. Words are loaded in the machine's own byte order, so the sum is tied to that
// order. Empty input returns the start value.
std::uint64_t CheckSum(const std::uint8_t* data, std::size_t n) {
    // FNV-1a over eight bytes at a time: cheap against a megabyte, enough to catch damage.
    std::uint64_t h = 1469598103934665603ull;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, data + i, 8);
        h = (h ^ word) * 1099511628211ull;
        // Multiplication carries a change only towards higher bits. Without this fold a flipped
        // top bit would stay in the top bit, and a second such flip in the next word could cancel
        // it.
        h ^= h >> 29;
    }
    for (; i < n; ++i)
        h = (h ^ data[i]) * 1099511628211ull;
    return h;
}

// The field's width is the width of T, so the argument's type decides where the following fields
// land. Sizes are cast to fixed-width types at the call for that reason.
template <class T> void Put(std::string& out, T v) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &v, sizeof(T));
    out.append(bytes, sizeof(T));
}
// Copies instead of casting the pointer because a field may sit at an unaligned address. The
// caller has already made sure that sizeof(T) bytes are there.
template <class T> T Take(const char* at) {
    T v;
    std::memcpy(&v, at, sizeof(T));
    return v;
}

/// Builds the document like the library's own reader, and stops at the first array or object nested
/// deeper than allowed, so a crafted copy cannot run the reader out of stack.
class DepthLimitedDom {
public:
    // The inner builder writes straight into root, which therefore has to outlive this object.
    DepthLimitedDom(Json& root, int maxDepth) : dom_(root, false), maxDepth_(maxDepth) {}
    bool null() { return dom_.null(); }
    bool boolean(bool v) { return dom_.boolean(v); }
    bool number_integer(Json::number_integer_t v) { return dom_.number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return dom_.number_unsigned(v); }
    bool number_float(Json::number_float_t v, const std::string& s) { return dom_.number_float(v, s); }
    bool string(std::string& v) { return dom_.string(v); }
    bool binary(Json::binary_t& v) { return dom_.binary(v); }
    bool start_object(std::size_t n) { return Open() && dom_.start_object(n); }
    bool key(std::string& k) { return dom_.key(k); }
    bool end_object() {
        --depth_;
        return dom_.end_object();
    }
    bool start_array(std::size_t n) { return Open() && dom_.start_array(n); }
    bool end_array() {
        --depth_;
        return dom_.end_array();
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

private:
    // Counts before comparing: with a limit of 2, [[1]] passes and [[[1]]] stops at its third
    // bracket. The callers test this first, so a refused container never reaches the inner
    // builder.
    bool Open() { return ++depth_ <= maxDepth_; }
    nlohmann::detail::json_sax_dom_parser<Json> dom_;
    int maxDepth_;
    int depth_ = 0;
};

} // namespace

std::optional<ParsedFileCache::Key> ParsedFileCache::KeyOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    Key key;
    key.path = path;
    key.size = static_cast<std::uint64_t>(info.st_size);
    // The cast comes before the multiplication to keep it in 64 bits. 5 s and 20 ns give
    // 5000000020.
    key.mtimeNs = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return key;
}

std::string ParsedFileCache::CopyPath(std::string_view resourcePath) {
    const std::string& data = Platform::UserDataFolder();
    if (data.empty()) return {};
    std::string name(resourcePath);
    // "levels/a.json" becomes "levels_a_json", so copies lie side by side in one folder. The
    // mapping is not unique, which is why the header also stores the path.
    for (char& c : name)
        if (c == '/' || c == '.') c = '_';
    return data + "/cache/" + name + ".cbor";
}

std::optional<ParsedFileCache::Payload> ParsedFileCache::ReadPayload(const std::string& copyPath,
                                                                     const Key& key) {
    if (copyPath.empty()) return std::nullopt;
    FileText file = ReadRegularFile(copyPath, kMaxAssetFileBytes);
    // This size test has to precede every Take below, since they read up to byte 44.
    if (!file.text || file.text->size() < kHeaderBytes) return std::nullopt;
    const std::string& bytes = *file.text;
    const char* at = bytes.data();
    if (std::memcmp(at, kMagic, 4) != 0 || Take<std::uint32_t>(at + 4) != kVersion) return std::nullopt;
    if (Take<std::uint64_t>(at + 8) != key.size || Take<std::int64_t>(at + 16) != key.mtimeNs)
        return std::nullopt;
    // Two resources whose copy names meet (a "/" and a "_") never read each other's copy.
    const std::uint32_t pathBytes = Take<std::uint32_t>(at + 40);
    // The subtraction cannot wrap after the size test above. Checking the room for the path first
    // keeps the comparison within the stored bytes.
    if (pathBytes != key.path.size() || bytes.size() - kHeaderBytes < pathBytes ||
        bytes.compare(kHeaderBytes, pathBytes, key.path) != 0)
        return std::nullopt;
    const std::uint64_t length = Take<std::uint64_t>(at + 24);
    // An exact match, so extra bytes at the end are refused as well as missing ones. A file of
    // 1000 bytes with a 20-byte path must state 936.
    if (length != bytes.size() - kHeaderBytes - pathBytes) return std::nullopt;
    const auto* payload = reinterpret_cast<const std::uint8_t*>(at + kHeaderBytes + pathBytes);
    if (Take<std::uint64_t>(at + 32) != CheckSum(payload, length)) return std::nullopt;
    Payload out;
    out.offset = kHeaderBytes + pathBytes;
    out.length = static_cast<std::size_t>(length);
    // Moved last because bytes, at and payload all point into this string. The result keeps an
    // offset and not a pointer, as moving a short string can relocate its characters.
    out.file = std::move(*file.text);
    return out;
}

std::optional<Json> ParsedFileCache::ToDocument(const Payload& payload, int maxDepth) {
    Json doc;
    DepthLimitedDom sax(doc, maxDepth);
    bool ok = false;
    try {
        // The final argument makes the parse strict: the CBOR value has to use up the whole
        // payload.
        ok = Json::sax_parse(payload.Begin(), payload.End(), &sax, nlohmann::detail::input_format_t::cbor,
                             true);
    } catch (const std::exception&) {
        ok = false;
    }
    if (!ok || doc.is_discarded()) return std::nullopt;
    return doc;
}

std::optional<Json> ParsedFileCache::Read(const std::string& copyPath, const Key& key, int maxDepth) {
    std::optional<Payload> payload = ReadPayload(copyPath, key);
    if (!payload) return std::nullopt;
    return ToDocument(*payload, maxDepth);
}

bool ParsedFileCache::Write(const std::string& copyPath, const Key& key, const Json& doc) {
    if (copyPath.empty()) return false;
    std::vector<std::uint8_t> payload;
    try {
        payload = Json::to_cbor(doc);
    } catch (const std::exception&) {
        return false;
    }
    return Write(copyPath, key, payload);
}

bool ParsedFileCache::Write(const std::string& copyPath, const Key& key,
                            const std::vector<std::uint8_t>& payload) {
    if (copyPath.empty()) return false;
    std::error_code ec;
    const std::filesystem::path target(copyPath);
    std::filesystem::create_directories(target.parent_path(), ec);
    if (ec) return false;
    // Offsets as ReadPayload expects them: magic 0, version 4, size 8, modification time 16,
    // payload length 24, check sum 32, path length 40, path 44.
    std::string header(kMagic, 4);
    Put(header, kVersion);
    Put(header, key.size);
    Put(header, key.mtimeNs);
    Put(header, static_cast<std::uint64_t>(payload.size()));
    Put(header, CheckSum(payload.data(), payload.size()));
    Put(header, static_cast<std::uint32_t>(key.path.size()));
    header += key.path;
    // The process id keeps two running games from writing to the same temporary file, and staying
    // in the target's folder keeps the rename within one directory.
    const std::string temporary = copyPath + ".tmp" + std::to_string(::getpid());
    {
        // A stream that failed to open ignores the writes, so the single test after them covers
        // opening too. The block ends the stream's life before the rename.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(header.data(), static_cast<std::streamsize>(header.size()));
        out.write(reinterpret_cast<const char*>(payload.data()),
                  static_cast<std::streamsize>(payload.size()));
        if (!out) {
            out.close();
            std::filesystem::remove(temporary, ec);
            return false;
        }
    }
    std::filesystem::rename(temporary, target, ec);
    if (ec) std::filesystem::remove(temporary, ec);
    return !ec;
}

} // namespace engine
