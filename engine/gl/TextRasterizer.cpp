/*
 * Lays out text and draws it through SDL_ttf. The constructor finds the faces; Render and
 * RenderFit then break the text into lines, and DrawLines cuts each line into runs of one face and
 * direction and copies their coverage into the image. Measuring and drawing both go through Runs,
 * so wrapping and alignment use the same pieces that are drawn. The two font caches own the opened
 * faces until the destructor; runs only borrow them. A face is shared and carries its style and
 * direction as state, so Font and Prepare must set these before it is used.
 */
#include "engine/gl/TextRasterizer.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

namespace engine::gl {

namespace {

/// The next code point of UTF-8 text at `at` (advanced past it); a broken byte reads as itself.
uint32_t NextCodePoint(const std::string& s, std::size_t& at) {
    // The lead byte gives the length and its low bits start the value. For C3 A9 the length is 2,
    // the mask 0x1F leaves 3, and (3 << 6) | 0x29 is 0xE9. The caller must ensure that `at` is
    // inside the text.
    const auto b = static_cast<unsigned char>(s[at]);
    const int length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
    // A sequence cut off by the end of the text also takes one byte, so each call advances and
    // callers' loops end.
    if (length == 1 || at + length > s.size()) {
        ++at;
        return b;
    }
    uint32_t cp = b & (0xFF >> (length + 1));
    for (int i = 1; i < length; ++i)
        cp = (cp << 6) | (static_cast<unsigned char>(s[at + i]) & 0x3F);
    at += length;
    return cp;
}

bool IsRightToLeft(uint32_t cp) {
    return (cp >= 0x0590 && cp <= 0x08FF) || (cp >= 0xFB1D && cp <= 0xFDFF) || (cp >= 0xFE70 && cp <= 0xFEFF);
}

/// Whether a line reads right to left: its first letter is Arabic or Hebrew (digits and signs do not
/// decide). Its runs then stand right to left, each left-to-right run (digits, Latin words) keeping its
/// own order inside.
bool ReadsRightToLeft(const std::string& line) {
    std::size_t at = 0;
    while (at < line.size()) {
        const uint32_t cp = NextCodePoint(line, at);
        if (IsRightToLeft(cp)) return true;
        // The right-to-left test must come first, since its presentation forms also lie above
        // 0x900. Everything else from there up, such as Chinese, decides for left to right; a line
        // with only digits ends as false.
        if ((cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z') || (cp >= 0xC0 && cp < 0x0590) ||
            cp >= 0x0900)
            return false;
    }
    return false;
}

bool IsHebrew(uint32_t cp) {
    return (cp >= 0x0590 && cp <= 0x05FF) || (cp >= 0xFB1D && cp <= 0xFB4F);
}

} // namespace

std::vector<std::string> TextRasterizer::DefaultFallbackFonts() {
    return {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
            "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
            "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf"};
}

// Every early return leaves ok_ false, and the Render methods then draw nothing.
TextRasterizer::TextRasterizer(std::string fontPath, std::vector<std::string> fallbackPaths)
    : regular_(std::move(fontPath)) {
    // The error_code overload keeps a path that cannot be read from throwing; it just counts as
    // not found.
    std::error_code found;
    for (std::string& path : fallbackPaths)
        if (std::filesystem::is_regular_file(path, found)) fallbackPaths_.push_back(std::move(path));
    if (TTF_Init() != 0) {
        Log::Errorf("Text: the font library did not start: {}", TTF_GetError());
        return;
    }
    // Set before the font file is checked, so the destructor shuts the library down even when the
    // font is missing.
    initialised_ = true;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(regular_, ec)) {
        Log::Errorf("Text: font file {} not found; texts are not drawn", regular_);
        return;
    }
    // "Body.ttf" looks for "Body-Bold.ttf". With no such file, or another extension, bold_ stays
    // empty and Font asks SDL_ttf to thicken the regular face.
    auto dot = regular_.rfind(".ttf");
    if (dot != std::string::npos) {
        std::string bold = regular_.substr(0, dot) + "-Bold" + regular_.substr(dot);
        if (std::filesystem::is_regular_file(bold, ec)) bold_ = bold;
    }
    // Opens the default size as a trial; the face stays in the cache for later use.
    ok_ = Font(TextStyle{}) != nullptr;
    if (ok_ && fallbackPaths_.empty())
        Log::Warning("Text: no fallback font found (fonts-wqy-microhei); Chinese, Japanese and Korean texts "
                     "draw as empty boxes");
}

// The faces must be closed before TTF_Quit. A cached null marks a face that failed to open.
TextRasterizer::~TextRasterizer() {
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
    for (auto& [key, font] : fallbacks_)
        if (font) TTF_CloseFont(font);
    if (initialised_) TTF_Quit();
}

// Returns the main face for a style, or null. Italic is not part of the key: italic and upright
// text share one face, whose style is switched on each call, so a pointer kept from before takes
// the style of the latest call.
TTF_Font* TextRasterizer::Font(const TextStyle& style) {
    if (!initialised_) return nullptr;
    // Sizes outside 4 to 300 use the nearest limit, so 500 is opened and cached as 300.
    int size = std::clamp(style.pixelSize, 4, 300);
    bool boldFace = style.bold && !bold_.empty();
    auto key = std::make_pair(size, boldFace ? 1 : 0);
    auto it = fonts_.find(key);
    TTF_Font* font = nullptr;
    if (it != fonts_.end()) {
        font = it->second;
    } else {
        font = TTF_OpenFont((boldFace ? bold_ : regular_).c_str(), size);
        if (!font) Log::Errorf("Text: could not open {} at {} px: {}", regular_, size, TTF_GetError());
        // A failure is cached too, so a size that cannot be opened logs one error and is not tried
        // again.
        fonts_[key] = font;
    }
    if (font) {
        int wanted = (style.italic ? TTF_STYLE_ITALIC : 0) | (style.bold && !boldFace ? TTF_STYLE_BOLD : 0);
        // Setting a style drops SDL_ttf's cached glyphs, so it is done only when it differs.
        if (TTF_GetFontStyle(font) != wanted) TTF_SetFontStyle(font, wanted);
    }
    return font;
}

// Works like Font, failures included, but keeps the face's plain style: bold and italic do not
// reach fallback characters. The index must be below fallbackPaths_.size().
TTF_Font* TextRasterizer::Fallback(std::size_t index, const TextStyle& style) {
    const int size = std::clamp(style.pixelSize, 4, 300);
    auto key = std::make_pair(index, size);
    auto it = fallbacks_.find(key);
    if (it != fallbacks_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(fallbackPaths_[index].c_str(), size);
    if (!font)
        Log::Errorf("Text: could not open {} at {} px: {}", fallbackPaths_[index], size, TTF_GetError());
    fallbacks_[key] = font;
    return font;
}

// Cuts a line into runs in reading order, not screen order; DrawLines does the reversing. Without
// a main face the result is empty, so the line measures 0.
std::vector<TextRasterizer::Run> TextRasterizer::Runs(const std::string& line, const TextStyle& style) {
    std::vector<Run> runs;
    TTF_Font* main = Font(style);
    if (!main) return runs;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t start = at;
        const uint32_t cp = NextCodePoint(line, at);
        TTF_Font* font = main;
        // Spaces and marks keep the face of the run they stand in.
        const bool neutral = cp == ' ' || (cp >= 0x300 && cp <= 0x36F);
        // ASCII stays with the main face unchecked. A character that no fallback has stays there
        // too and draws as its missing-glyph box.
        if (!neutral && cp >= 0x80 && !TTF_GlyphIsProvided32(main, cp)) {
            for (std::size_t i = 0; i < fallbackPaths_.size(); ++i) {
                TTF_Font* other = Fallback(i, style);
                if (other && TTF_GlyphIsProvided32(other, cp)) {
                    font = other;
                    break;
                }
            }
        }
        const bool rtl = IsRightToLeft(cp);
        // A neutral character joins the previous run whatever its face or direction. At the start
        // of a line there is none, so it opens a left-to-right run with the main face.
        if (!runs.empty() && (neutral || (runs.back().font == font && runs.back().rightToLeft == rtl))) {
            runs.back().text.append(line, start, at - start);
            continue;
        }
        runs.push_back({line.substr(start, at - start), font, rtl});
    }
    // Only in right-to-left lines do the outer spaces and signs of a left-to-right run change
    // sides.
    if (ReadsRightToLeft(line)) SplitNeutralEdges(runs);
    return runs;
}

void TextRasterizer::SplitNeutralEdges(std::vector<Run>& runs) {
    // In a right-to-left line the spaces and signs between a number or a Latin word and the letters
    // around it read right to left: "15 مرحلة" stands as the word, a space, then 15 at the right end.
    auto neutral = [](char c) {
        // '%' and '+' stay with their number: "(50%)" splits into "(", "50%" and ")". The cast
        // matters because ispunct must not get the negative values that UTF-8 bytes can have as
        // char.
        return c == ' ' || (c != '%' && c != '+' && std::ispunct(static_cast<unsigned char>(c)));
    };
    std::vector<Run> split;
    split.reserve(runs.size());
    for (Run& run : runs) {
        if (run.rightToLeft) {
            split.push_back(std::move(run));
            continue;
        }
        std::size_t first = 0, last = run.text.size();
        // In a run with only spaces and signs, first reaches the end, so the whole run goes out
        // once, as right to left, and the other two pieces are skipped.
        while (first < last && neutral(run.text[first]))
            ++first;
        while (last > first && neutral(run.text[last - 1]))
            --last;
        if (first > 0) split.push_back({run.text.substr(0, first), run.font, true});
        if (last > first) split.push_back({run.text.substr(first, last - first), run.font, false});
        if (last < run.text.size()) split.push_back({run.text.substr(last), run.font, true});
    }
    runs = std::move(split);
}

namespace {
/// Sets the face's direction for a run (the face is shared by every run of its size).
void Prepare(TTF_Font* font, bool rightToLeft, const std::string& text) {
    // Left to right has to be set as well, because the face may still hold the direction of an
    // Arabic run measured just before.
    if (!rightToLeft) {
        TTF_SetFontDirection(font, TTF_DIRECTION_LTR);
        TTF_SetFontScriptName(font, "Zzzz"); // unknown: the shaper guesses, as by default
        return;
    }
    // One Hebrew character makes the whole run Hebrew; without one, a right-to-left run is shaped
    // as Arabic.
    std::size_t at = 0;
    bool hebrew = false;
    while (at < text.size())
        if (IsHebrew(NextCodePoint(text, at))) hebrew = true;
    TTF_SetFontDirection(font, TTF_DIRECTION_RTL);
    TTF_SetFontScriptName(font, hebrew ? "Hebr" : "Arab");
}
} // namespace

// An empty run, or one that SDL_ttf cannot measure, counts as 0 wide.
int TextRasterizer::RunWidth(const Run& run) {
    int w = 0, h = 0;
    Prepare(run.font, run.rightToLeft, run.text);
    if (run.text.empty() || TTF_SizeUTF8(run.font, run.text.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Cuts a word into pieces that fit the width. Each try measures the whole piece, since shaping and
// kerning can change the width when a character is added. With a width of 50 and characters of 20,
// five characters give pieces of 2, 2 and 1.
std::vector<std::string> TextRasterizer::SplitWide(const std::string& word, const TextStyle& style,
                                                   int width) {
    std::vector<std::string> pieces;
    std::string current;
    std::size_t at = 0;
    while (at < word.size()) {
        const std::size_t start = at;
        NextCodePoint(word, at);
        std::string candidate = current + word.substr(start, at - start);
        // The first character of a piece is taken even when it is wider than the box, so no piece
        // is empty for a non-empty word.
        if (!current.empty() && LineWidth(candidate, style) > width) {
            pieces.push_back(current);
            current = word.substr(start, at - start);
        } else {
            current = std::move(candidate);
        }
    }
    // Pushed without a check, so the result has at least one piece; BreakLines relies on this when
    // it calls back().
    pieces.push_back(current);
    return pieces;
}

int TextRasterizer::LineWidth(const std::string& line, const TextStyle& style) {
    int w = 0;
    for (const Run& run : Runs(line, style))
        w += RunWidth(run);
    return w;
}

int TextRasterizer::LineHeight(const TextStyle& style) {
    TTF_Font* font = Font(style);
    return font ? TTF_FontHeight(font) : 0;
}

// Negative spacing counts as 0, which puts all lines on top of each other. A font skip of 20 with
// spacing 1.5 gives 30.
int TextRasterizer::LineSkip(const TextStyle& style) {
    TTF_Font* font = Font(style);
    return font ? static_cast<int>(std::lround(TTF_FontLineSkip(font) * std::max(style.lineSpacing, 0.0f)))
                : 0;
}

std::vector<std::string> TextRasterizer::BreakLines(const std::string& text, const TextStyle& style,
                                                    int width) {
    std::vector<std::string> lines;
    size_t start = 0;
    // The <= keeps the empty line after a final '\n': "a\n" gives "a" and "", and an empty text
    // gives one empty line.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string paragraph = text.substr(start, end - start);
        if (!style.wrap || width <= 0 || LineWidth(paragraph, style) <= width) {
            lines.push_back(paragraph);
        } else {
            std::string current;
            size_t pos = 0;
            // Adds words while the line fits. With words of 40, spaces of 10 and a width of 100,
            // two words take 90 and a third would need 140, so it starts the next line. The space
            // at a break belongs to neither line.
            while (pos < paragraph.size()) {
                size_t space = paragraph.find(' ', pos);
                if (space == std::string::npos) space = paragraph.size();
                std::string word = paragraph.substr(pos, space - pos);
                if (LineWidth(word, style) > width) {
                    // A word wider than the box (a line without spaces) breaks between its characters.
                    std::vector<std::string> pieces = SplitWide(word, style, width);
                    if (!current.empty()) lines.push_back(current);
                    for (std::size_t i = 0; i + 1 < pieces.size(); ++i)
                        lines.push_back(pieces[i]);
                    // The last piece stays open, so the words after it can continue on the same
                    // line.
                    current = pieces.back();
                    pos = space + 1;
                    continue;
                }
                std::string candidate = current.empty() ? word : current + " " + word;
                if (!current.empty() && LineWidth(candidate, style) > width) {
                    lines.push_back(current);
                    current = word;
                } else {
                    current = candidate;
                }
                pos = space + 1;
            }
            // The line still being filled has to be added here, or the end of the paragraph would
            // be lost.
            lines.push_back(current);
        }
        start = end + 1;
    }
    return lines;
}

void TextRasterizer::DrawLines(PixelImage& image, const std::vector<std::string>& lines,
                               const TextStyle& style) {
    TTF_Font* font = Font(style);
    if (!font) return;
    const int skip = LineSkip(style), height = TTF_FontHeight(font);
    // The last line needs its height, not a full skip: three lines with skip 30 and height 24 take
    // 84, so in an image 100 high the middle row starts at 8.
    const int total = lines.empty() ? 0 : skip * (static_cast<int>(lines.size()) - 1) + height;
    const int anchor = std::clamp(style.anchor, 0, 8);
    // Anchor 5 is column 2, row 1: right-aligned and vertically centred.
    const int column = anchor % 3, row = anchor / 3;
    int top = row == 0 ? 0 : row == 1 ? (image.Height() - total) / 2 : image.Height() - total;
    const SDL_Color white{255, 255, 255, 255};
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        int y0 = top + static_cast<int>(i) * skip;
        // Lines fully above or below the image are skipped. The others keep their place, since y0
        // comes from the index.
        if (line.empty() || y0 >= image.Height() || y0 + height <= 0) continue;
        std::vector<Run> runs = Runs(line, style);
        // Runs are placed from left to right, so a right-to-left line needs its first run last.
        // "15", a space and an Arabic word become the word, the space, then 15 at the right end.
        if (ReadsRightToLeft(line)) std::reverse(runs.begin(), runs.end());
        int lineWidth = 0;
        for (const Run& run : runs)
            lineWidth += RunWidth(run);
        int x = column == 0 ? 0 : column == 1 ? (image.Width() - lineWidth) / 2 : image.Width() - lineWidth;
        for (const Run& run : runs) {
            // Needed again although RunWidth did it: the measuring loop leaves a shared face with
            // the direction of the last run that used it.
            Prepare(run.font, run.rightToLeft, run.text);
            SDL_Surface* rendered = TTF_RenderUTF8_Blended(run.font, run.text.c_str(), white);
            if (!rendered) continue;
            // RGBA32 has the bytes in the order R, G, B, A on every platform, so the alpha is at
            // px * 4 + 3 below.
            SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(rendered);
            if (!surface) continue;
            // Every face stands on the main face's baseline.
            const int y1 = y0 + TTF_FontAscent(font) - TTF_FontAscent(run.font);
            SDL_LockSurface(surface);
            for (int y = 0; y < surface->h; ++y) {
                // Rows are stepped by pitch, since a surface row may be padded beyond its width.
                const uint8_t* src = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
                for (int px = 0; px < surface->w; ++px) {
                    uint8_t a = src[px * 4 + 3];
                    if (a == 0) continue;
                    Rgba8 old = image.At(x + px, y1 + y);
                    // The larger alpha wins, so where runs or lines overlap, a faint edge does not
                    // thin out a glyph already drawn.
                    image.Set(x + px, y1 + y, {255, 255, 255, std::max(old.a, a)});
                }
            }
            SDL_UnlockSurface(surface);
            x += surface->w;
            SDL_FreeSurface(surface);
        }
    }
}

// The width is both the image's and the wrapping limit. When nothing can be drawn, the image still
// has the requested size, fully transparent.
PixelImage TextRasterizer::Render(const std::string& text, const TextStyle& style, int width, int height) {
    PixelImage image(width, height, {255, 255, 255, 0});
    if (!ok_ || text.empty() || image.Empty()) return image;
    DrawLines(image, BreakLines(text, style, width), style);
    return image;
}

// Returns an empty image, not a transparent one, when there is no font or no text.
PixelImage TextRasterizer::RenderFit(const std::string& text, const TextStyle& style) {
    if (!ok_ || text.empty()) return {};
    TextStyle unwrapped = style;
    // Only '\n' breaks lines here, as there is no box to wrap to.
    unwrapped.wrap = false;
    auto lines = BreakLines(text, unwrapped, 0);
    int width = 1;
    for (const auto& l : lines)
        width = std::max(width, LineWidth(l, style));
    // The same sum as the total in DrawLines, so the lines fill the height from the top: two lines
    // with skip 30 and height 24 need 54.
    int height = LineSkip(style) * (static_cast<int>(lines.size()) - 1) + LineHeight(style);
    PixelImage image(width + 2, std::max(height, 1), {255, 255, 255, 0});
    TextStyle top = style;
    // The column is kept and the row dropped, so anchor 7 becomes 1, upper centre.
    top.anchor = std::clamp(style.anchor, 0, 8) % 3; // upper row
    DrawLines(image, lines, top);
    return image;
}

} // namespace engine::gl
