/*
 * Converts between PixelImage and PNG bytes through libpng's simplified API, with file reading and
 * writing on top. Encode and Decode work in memory; Write and Read wrap them and log failures with
 * the path. Encode reports failure as an empty vector, Decode as false with an optional reason. A
 * png_image lives within one call, and the early exits after libpng has used it free it.
 */
#include "engine/gl/Png.h"

#include "engine/core/Log.h"
#include "engine/platform/FileRead.h"

#include <png.h>

#include <cstdint>
#include <fstream>
#include <iterator>

namespace engine::gl {

namespace {

bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

// libpng's message for a failed image, and the image's memory released.
bool FailImage(std::string* error, png_image& image, const char* what) {
    // The message is stored inside the image struct, so it is copied before the image is freed.
    std::string why = what;
    if (image.message[0] != '\0') why += std::string(": ") + image.message;
    png_image_free(&image);
    return Fail(error, why);
}

} // namespace

std::vector<uint8_t> Png::Encode(const PixelImage& image) {
    // An empty image has no pixels to encode, so it takes the same empty result as a failure and
    // Write reports it as an error.
    if (image.Empty()) return {};
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.Width());
    png.height = static_cast<png_uint_32>(image.Height());
    png.format = PNG_FORMAT_RGBA;
    // First the size, then the file into a buffer of that size.
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, image.Bytes().data(), 0, nullptr)) {
        png_image_free(&png);
        return {};
    }
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&png, out.data(), &size, 0, image.Bytes().data(), 0, nullptr)) {
        png_image_free(&png);
        return {};
    }
    // The second call sets size to the bytes it wrote, so the buffer is trimmed to that.
    out.resize(size);
    return out;
}

bool Png::Decode(const std::vector<uint8_t>& bytes, PixelImage& out, std::string* error) {
    // The length is tested first because png_sig_cmp reads eight bytes.
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) return Fail(error, "not a PNG file");
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()))
        return FailImage(error, png, "unreadable header");
    // The size is checked before the pixels are allocated.
    if (png.width == 0 || png.height == 0 || png.width > static_cast<png_uint_32>(kMaxSide) ||
        png.height > static_cast<png_uint_32>(kMaxSide) ||
        static_cast<std::uint64_t>(png.width) * png.height > kMaxPixels) {
        // Reading the header has already made libpng allocate its read state, so this exit frees
        // it too.
        png_image_free(&png);
        return Fail(error, "image size out of range");
    }
    // Reading the header filled in the file's own format. Setting RGBA before the final read makes
    // libpng convert grey, palette or RGB files to the four bytes per pixel that PixelImage holds.
    png.format = PNG_FORMAT_RGBA;
    PixelImage image(static_cast<int>(png.width), static_cast<int>(png.height));
    // libpng writes straight into this buffer, so its size has to match what the chosen format
    // needs.
    if (image.Bytes().size() != PNG_IMAGE_SIZE(png)) {
        png_image_free(&png);
        return Fail(error, "unexpected image layout");
    }
    if (!png_image_finish_read(&png, nullptr, image.Bytes().data(), 0, nullptr))
        return FailImage(error, png, "bad image data");
    png_image_free(&png);
    // out is replaced after everything has succeeded, so a failed decode leaves the caller's image
    // as it was.
    out = std::move(image);
    return true;
}

bool Png::Write(const std::string& path, const PixelImage& image) {
    std::vector<uint8_t> bytes = Encode(image);
    if (bytes.empty()) {
        Log::Errorf("PNG: could not encode the image for {}", path);
        return false;
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open also leaves the stream in a failed state and turns the write into a no-op, so
    // this one test covers both.
    if (!file) {
        Log::Errorf("PNG: could not write {}", path);
        return false;
    }
    return true;
}

bool Png::Read(const std::string& path, PixelImage& out) {
    FileText file = ReadRegularFile(path, kMaxAssetFileBytes);
    if (!file.text) {
        Log::Errorf("PNG: could not open {}: {}", path, file.error);
        return false;
    }
    const std::vector<uint8_t> bytes(file.text->begin(), file.text->end());
    // Drops the first copy of the file before decoding, so it is not held in memory twice beside
    // the pixels.
    file.text.reset();
    std::string error;
    if (!Decode(bytes, out, &error)) {
        Log::Errorf("PNG: {}: {}", path, error);
        return false;
    }
    return true;
}

} // namespace engine::gl
