#include "engine/gl/Png.h"

#include "engine/core/Log.h"

#include <zlib.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace engine::gl {

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 24));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

uint32_t GetU32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

void PutChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
    PutU32(out, static_cast<uint32_t>(data.size()));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
    PutU32(out, static_cast<uint32_t>(crc));
}

bool Fail(std::string* error, const char* why) {
    if (error) *error = why;
    return false;
}

int Paeth(int a, int b, int c) {
    int p = a + b - c;
    int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

} // namespace

std::vector<uint8_t> Png::Encode(const PixelImage& image) {
    const int w = image.Width(), h = image.Height();
    const size_t row = static_cast<size_t>(w) * 4;
    std::vector<uint8_t> raw;
    raw.reserve((row + 1) * static_cast<size_t>(h));
    const auto& px = image.Bytes();
    // Each row filtered with "Sub" (the difference to the pixel on the left): flat art and gradients
    // compress far better than unfiltered, and it costs one pass.
    for (int y = 0; y < h; ++y) {
        raw.push_back(1);
        const uint8_t* line = px.data() + y * row;
        for (size_t i = 0; i < row; ++i)
            raw.push_back(static_cast<uint8_t>(line[i] - (i >= 4 ? line[i - 4] : 0)));
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK)
        return {};
    packed.resize(packedSize);

    std::vector<uint8_t> out(kSignature, kSignature + 8);
    std::vector<uint8_t> header;
    PutU32(header, static_cast<uint32_t>(w));
    PutU32(header, static_cast<uint32_t>(h));
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8 bits, RGBA, deflate, adaptive filters, no interlace
    PutChunk(out, "IHDR", header);
    PutChunk(out, "IDAT", packed);
    PutChunk(out, "IEND", {});
    return out;
}

bool Png::Decode(const std::vector<uint8_t>& bytes, PixelImage& out, std::string* error) {
    if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0)
        return Fail(error, "not a PNG file");
    size_t pos = 8;
    int w = 0, h = 0, colorType = -1;
    bool seenHeader = false, seenEnd = false;
    std::vector<uint8_t> packed, palette, paletteAlpha;
    while (pos + 12 <= bytes.size()) {
        uint32_t length = GetU32(&bytes[pos]);
        if (length > bytes.size() - pos - 12) return Fail(error, "chunk runs past the end of the file");
        const uint8_t* type = &bytes[pos + 4];
        const uint8_t* data = type + 4;
        uLong crc = crc32(0L, type, length + 4);
        if (crc != GetU32(data + length)) return Fail(error, "chunk checksum mismatch");
        std::string name(reinterpret_cast<const char*>(type), 4);
        if (name == "IHDR") {
            if (length != 13) return Fail(error, "bad header size");
            uint32_t uw = GetU32(data), uh = GetU32(data + 4);
            if (uw == 0 || uh == 0 || uw > kMaxSide || uh > kMaxSide)
                return Fail(error, "image size out of range");
            w = static_cast<int>(uw);
            h = static_cast<int>(uh);
            if (data[8] != 8) return Fail(error, "only 8-bit channels are read");
            colorType = data[9];
            if (colorType != 0 && colorType != 2 && colorType != 3 && colorType != 4 && colorType != 6)
                return Fail(error, "unknown colour type");
            if (data[10] != 0 || data[11] != 0) return Fail(error, "unknown compression or filter method");
            if (data[12] != 0) return Fail(error, "interlaced images are not read");
            seenHeader = true;
        } else if (!seenHeader) {
            return Fail(error, "first chunk is not the header");
        } else if (name == "PLTE") {
            palette.assign(data, data + length);
        } else if (name == "tRNS") {
            paletteAlpha.assign(data, data + length);
        } else if (name == "IDAT") {
            packed.insert(packed.end(), data, data + length);
        } else if (name == "IEND") {
            seenEnd = true;
            break;
        } else if ((type[0] & 0x20) == 0) {
            return Fail(error, "unknown critical chunk");
        }
        pos += 12 + length;
    }
    if (!seenHeader || !seenEnd) return Fail(error, "truncated file");
    if (colorType == 3 && (palette.empty() || palette.size() % 3 != 0)) return Fail(error, "missing palette");

    const int channels = colorType == 0   ? 1
                         : colorType == 2 ? 3
                         : colorType == 3 ? 1
                         : colorType == 4 ? 2
                                          : 4;
    const size_t stride = static_cast<size_t>(w) * channels;
    std::vector<uint8_t> raw((stride + 1) * static_cast<size_t>(h));
    uLongf rawSize = static_cast<uLongf>(raw.size());
    if (uncompress(raw.data(), &rawSize, packed.data(), static_cast<uLong>(packed.size())) != Z_OK ||
        rawSize != raw.size())
        return Fail(error, "image data does not inflate to the image size");

    std::vector<uint8_t> previous(stride, 0), line(stride);
    PixelImage image(w, h);
    for (int y = 0; y < h; ++y) {
        const uint8_t* src = &raw[y * (stride + 1)];
        uint8_t filter = src[0];
        if (filter > 4) return Fail(error, "unknown row filter");
        for (size_t i = 0; i < stride; ++i) {
            int a = i >= static_cast<size_t>(channels) ? line[i - channels] : 0;
            int b = previous[i];
            int c = i >= static_cast<size_t>(channels) ? previous[i - channels] : 0;
            int predictor = filter == 0   ? 0
                            : filter == 1 ? a
                            : filter == 2 ? b
                            : filter == 3 ? (a + b) / 2
                                          : Paeth(a, b, c);
            line[i] = static_cast<uint8_t>(src[1 + i] + predictor);
        }
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = &line[static_cast<size_t>(x) * channels];
            Rgba8 px;
            switch (colorType) {
            case 0:
                px = {p[0], p[0], p[0], 255};
                break;
            case 2:
                px = {p[0], p[1], p[2], 255};
                break;
            case 3: {
                size_t i = p[0];
                if (i * 3 + 2 >= palette.size()) return Fail(error, "palette index out of range");
                px = {palette[i * 3], palette[i * 3 + 1], palette[i * 3 + 2],
                      i < paletteAlpha.size() ? paletteAlpha[i] : uint8_t{255}};
                break;
            }
            case 4:
                px = {p[0], p[0], p[0], p[1]};
                break;
            default:
                px = {p[0], p[1], p[2], p[3]};
                break;
            }
            image.Set(x, y, px);
        }
        std::swap(previous, line);
    }
    out = std::move(image);
    return true;
}

bool Png::Write(const std::string& path, const PixelImage& image) {
    std::vector<uint8_t> bytes = Encode(image);
    if (bytes.empty()) {
        Log::Errorf("PNG: could not compress the image for {}", path);
        return false;
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
        Log::Errorf("PNG: could not write {}", path);
        return false;
    }
    return true;
}

bool Png::Read(const std::string& path, PixelImage& out) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Log::Errorf("PNG: could not open {}", path);
        return false;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::string error;
    if (!Decode(bytes, out, &error)) {
        Log::Errorf("PNG: {}: {}", path, error);
        return false;
    }
    return true;
}

} // namespace engine::gl
