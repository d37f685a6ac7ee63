/*
 * Tests the PNG reader and writer in both directions. Pictures from Pattern go through the encoder
 * and back, in memory and through a file, while HandMade assembles files byte by byte for the
 * forms to be read: other colour types, bit depths, row filters and interlacing. Damaged files
 * must be refused with an error text, and two kinds of slightly incomplete file must still be
 * read. HandMade relies on Chunk, which in turn relies on PutU32, so a mistake in these helpers
 * shows up as a decoding failure.
 */
#include "engine/gl/Png.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace engine::gl {
namespace {

// Each channel follows its own formula, so swapped channels, rows or columns show up. Values wrap
// at 256: red at x = 7 is 259, stored as 3. Alpha falls with x, so transparency is tested too.
PixelImage Pattern(int w, int h) {
    PixelImage img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.Set(x, y,
                    {static_cast<uint8_t>(x * 37), static_cast<uint8_t>(y * 11), static_cast<uint8_t>(x ^ y),
                     static_cast<uint8_t>(255 - x)});
    return img;
}

// PNG numbers are stored highest byte first: 0x01020304 is written as 1, 2, 3, 4.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8)
        out.push_back(static_cast<uint8_t>(v >> s));
}

// The length counts the data only, while the checksum covers the type and the data. That is why
// the start position is taken after the length has been written. The type must have at least four
// characters.
void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    PutU32(out, static_cast<uint32_t>(data.size()));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutU32(out, static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

// A PNG as other encoders write it: the given colour type and rows, each with its own filter byte
// (interlaced: the rows of the seven passes one after another).
std::vector<uint8_t> HandMade(int w, int h, uint8_t colorType, const std::vector<uint8_t>& filteredRows,
                              const std::vector<uint8_t>& palette = {}, uint8_t bitDepth = 8,
                              uint8_t interlace = 0) {
    std::vector<uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    PutU32(header, static_cast<uint32_t>(w));
    PutU32(header, static_cast<uint32_t>(h));
    // These five bytes complete the 13-byte header; the two zeros are the compression and filter
    // methods, for which PNG defines only the value 0.
    header.insert(header.end(), {bitDepth, colorType, 0, 0, interlace});
    Chunk(out, "IHDR", header);
    if (!palette.empty()) Chunk(out, "PLTE", palette);
    // compressBound gives the largest size the packed rows can take. compress then puts the real
    // size into the same variable, and the buffer is cut to it so that no padding ends up in the
    // chunk.
    uLongf size = compressBound(static_cast<uLong>(filteredRows.size()));
    std::vector<uint8_t> packed(size);
    compress(packed.data(), &size, filteredRows.data(), static_cast<uLong>(filteredRows.size()));
    packed.resize(size);
    Chunk(out, "IDAT", packed);
    Chunk(out, "IEND", {});
    return out;
}

TEST(Png, RoundTripKeepsEveryPixel) {
    // 1x1 is the smallest picture, and 17x5 would expose a mix-up of width and height that a
    // square hides.
    for (auto [w, h] : {std::pair{1, 1}, {17, 5}, {64, 64}}) {
        PixelImage img = Pattern(w, h), back;
        ASSERT_TRUE(Png::Decode(Png::Encode(img), back)) << w << "x" << h;
        EXPECT_EQ(back.Width(), w);
        EXPECT_EQ(back.Height(), h);
        EXPECT_EQ(back.Bytes(), img.Bytes());
    }
}

TEST(Png, ReadsOtherColourTypesAndEveryRowFilter) {
    // 2x2 RGB, rows filtered with Up (2) and Paeth (4).
    std::vector<uint8_t> rows{0, 10, 20, 30, 40, 50, 60, 2, 1, 1, 1, 2, 2, 2};
    PixelImage img;
    // The first 2 is the width, the second the height and the third the colour type, RGB.
    ASSERT_TRUE(Png::Decode(HandMade(2, 2, 2, rows), img));
    EXPECT_EQ(img.At(0, 0), (Rgba8{10, 20, 30, 255}));
    // Up adds the pixel above: 40 + 2, 50 + 2, 60 + 2.
    EXPECT_EQ(img.At(1, 1), (Rgba8{42, 52, 62, 255}));
    rows = {0, 10, 20, 30, 40, 50, 60, 4, 1, 1, 1, 2, 2, 2}; // Paeth of the first pixel picks "up"
    ASSERT_TRUE(Png::Decode(HandMade(2, 2, 2, rows), img));
    // With nothing to the left, Paeth predicts from 0 (left), 10 (up) and 0 (upper left). Its
    // estimate is 10, nearest to "up", so red is 10 + 1 = 11.
    EXPECT_EQ(img.At(0, 1), (Rgba8{11, 21, 31, 255}));
    // Sub (1) and Average (3) on grey.
    rows = {1, 100, 5, 3, 50, 60};
    ASSERT_TRUE(Png::Decode(HandMade(2, 2, 0, rows), img));
    // Sub adds the pixel to the left: 5 + 100.
    EXPECT_EQ(img.At(1, 0), (Rgba8{105, 105, 105, 255}));
    EXPECT_EQ(img.At(0, 1), (Rgba8{100, 100, 100, 255})); // 50 + (0 + 100) / 2
    // The average rounds down: 205 / 2 gives 102, and 60 + 102 is 162.
    EXPECT_EQ(img.At(1, 1), (Rgba8{162, 162, 162, 255})); // 60 + (100 + 105) / 2
    // Palette.
    rows = {0, 1, 0};
    // Entry 0 is red and entry 1 is blue; the row asks for 1 and then 0, so a reader that ignored
    // the indices would get the order wrong.
    ASSERT_TRUE(Png::Decode(HandMade(2, 1, 3, rows, {255, 0, 0, 0, 0, 255}), img));
    EXPECT_EQ(img.At(0, 0), (Rgba8{0, 0, 255, 255}));
    EXPECT_EQ(img.At(1, 0), (Rgba8{255, 0, 0, 255}));
}

TEST(Png, ReadsOtherBitDepthsAndInterlacedImages) {
    PixelImage img;
    // 1-bit grey: one byte holds the row's pixels, highest bit first.
    ASSERT_TRUE(Png::Decode(HandMade(3, 1, 0, {0, 0b10100000}, {}, 1), img));
    // A set bit is the brightest value of its depth and has to be scaled up to 255, not kept as 1.
    EXPECT_EQ(img.At(0, 0), (Rgba8{255, 255, 255, 255}));
    EXPECT_EQ(img.At(1, 0), (Rgba8{0, 0, 0, 255}));
    EXPECT_EQ(img.At(2, 0), (Rgba8{255, 255, 255, 255}));
    // 16-bit RGB.
    ASSERT_TRUE(Png::Decode(
        HandMade(2, 1, 2, {0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0xFF, 0xFF}, {}, 16), img));
    EXPECT_EQ(img.At(0, 0), (Rgba8{255, 0, 255, 255}));
    EXPECT_EQ(img.At(1, 0), (Rgba8{0, 0, 255, 255}));
    // 2x2 grey, interlaced: pass 1 holds (0,0), pass 6 (1,0), pass 7 the second row.
    ASSERT_TRUE(Png::Decode(HandMade(2, 2, 0, {0, 10, 0, 20, 0, 30, 40}, {}, 8, 1), img));
    // Each pass row starts with its own filter byte, so the data splits into {0, 10}, {0, 20} and
    // {0, 30, 40}. Passes that hold no pixels at this size add no bytes at all.
    EXPECT_EQ(img.At(0, 0), (Rgba8{10, 10, 10, 255}));
    EXPECT_EQ(img.At(1, 0), (Rgba8{20, 20, 20, 255}));
    EXPECT_EQ(img.At(0, 1), (Rgba8{30, 30, 30, 255}));
    EXPECT_EQ(img.At(1, 1), (Rgba8{40, 40, 40, 255}));
}

TEST(Png, WritesAFileThatReadsBack) {
    const std::string path = ::testing::TempDir() + "png_test_round_trip.png";
    const PixelImage img = Pattern(9, 4);
    ASSERT_TRUE(Png::Write(path, img));
    PixelImage back;
    ASSERT_TRUE(Png::Read(path, back));
    EXPECT_EQ(back.Bytes(), img.Bytes());
    std::remove(path.c_str());
    EXPECT_FALSE(Png::Read(path, back)) << "a missing file";
    // Reading this device to its end would never finish, so the refusal has to come without
    // waiting for the end.
    EXPECT_FALSE(Png::Read("/dev/zero", back)) << "an endless device is no file";
}

TEST(Png, RefusesBrokenData) {
    const std::vector<uint8_t> good = Png::Encode(Pattern(8, 8));
    // Returns a copy with one bit of one byte turned over, leaving the good file intact for the
    // other cases.
    auto flip = [&](size_t at) {
        auto bad = good;
        bad[at] ^= 0x40;
        return bad;
    };
    std::vector<uint8_t> huge = HandMade(1, 1, 6, {0, 1, 2, 3, 4});
    // Offset 16 follows the signature (8 bytes), the chunk length (4) and the chunk type (4), so
    // this is the highest byte of the width.
    huge[16] = 0x7F; // width far beyond the cap, header CRC fixed below
    // The checksum covers 17 bytes from offset 12, the type and the 13 header bytes, and is stored
    // right after them at 29. With it corrected, the file must be refused for its size and not for
    // a bad checksum.
    uint32_t crc = static_cast<uint32_t>(crc32(0, huge.data() + 12, 17));
    for (int i = 0; i < 4; ++i)
        huge[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    // The short-rows case needs 4 rows of 1 + 16 bytes, 68 in all, and gets 4. The filter case
    // uses 9, where PNG defines 0 to 4.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"not a png", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}},
        {"damaged signature", flip(1)},
        {"damaged header", flip(18)},
        {"damaged image data", flip(good.size() - 20)},
        {"cut short", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2))},
        {"too large", huge},
        {"rows shorter than the image", HandMade(4, 4, 6, {0, 1, 2, 3})},
        {"unknown filter", HandMade(1, 1, 0, {9, 1})},
    };
    for (const Case& c : cases) {
        PixelImage img;
        std::string error;
        EXPECT_FALSE(Png::Decode(c.bytes, img, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

TEST(Png, ReadsWhatIsWholeAndSafeOfSlightlyOffFiles) {
    // All the pixels are there, only the end chunk is missing: the image reads as it was written.
    const PixelImage pattern = Pattern(8, 8);
    const std::vector<uint8_t> good = Png::Encode(pattern);
    PixelImage img;
    // The end chunk is 12 bytes: length, type and checksum of 4 each, with no data.
    ASSERT_TRUE(Png::Decode(std::vector<uint8_t>(good.begin(), good.end() - 12), img));
    EXPECT_EQ(img.Bytes(), pattern.Bytes());
    // An index past a short palette reads as the palette's unused entries (black), never past it.
    ASSERT_TRUE(Png::Decode(HandMade(2, 1, 3, {0, 0, 5}, {1, 2, 3}), img));
    EXPECT_EQ(img.At(0, 0), (Rgba8{1, 2, 3, 255}));
    EXPECT_EQ(img.At(1, 0), (Rgba8{0, 0, 0, 255}));
}

} // namespace
} // namespace engine::gl
