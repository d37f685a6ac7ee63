#pragma once
// Text to pixels with SDL2_ttf: lines broken at '\n' and, when wrapping, at spaces to fit a box (a
// word wider than the box, as a line of Chinese is, breaks between its characters); aligned by one of
// the nine anchors; drawn white with the glyph coverage in alpha, so the renderer tints it with the
// text's colours. Fonts are opened once per pixel size and style. Characters the main font has no glyph
// for (Chinese, Japanese, Korean) are drawn with the first fallback font that has one, on the main
// font's baseline; a run of Arabic or Hebrew letters is shaped right to left.

#include "engine/gl/PixelImage.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

struct _TTF_Font;

namespace engine::gl {

struct TextStyle {
    int pixelSize = 14;
    bool bold = false;
    bool italic = false;
    /// 0..8, row by row from the upper left (the order of the engine's text anchors).
    int anchor = 0;
    float lineSpacing = 1;
    bool wrap = true;
};

class TextRasterizer {
public:
    /// The regular face; the bold face is looked for next to it ("-Bold" before the extension). The
    /// fallback faces that exist are kept in the order given.
    explicit TextRasterizer(std::string fontPath,
                            std::vector<std::string> fallbackPaths = DefaultFallbackFonts());
    /// The CJK-capable faces of the system's font packages (the setup script installs the first).
    static std::vector<std::string> DefaultFallbackFonts();
    /// How many fallback faces were found.
    std::size_t FallbackCount() const { return fallbackPaths_.size(); }
    ~TextRasterizer();
    TextRasterizer(const TextRasterizer&) = delete;
    TextRasterizer& operator=(const TextRasterizer&) = delete;

    /// False when the font could not be opened (texts are then not drawn; one error line).
    bool Ok() const { return ok_; }

    /// The text laid out in a box of width x height pixels, as an image of exactly that size.
    PixelImage Render(const std::string& text, const TextStyle& style, int width, int height);
    /// The text in an image just large enough for it (lines aligned left, centre or right by the
    /// anchor's column).
    PixelImage RenderFit(const std::string& text, const TextStyle& style);

    /// The lines the text breaks into in a box `width` pixels wide (no wrapping when width <= 0).
    std::vector<std::string> BreakLines(const std::string& text, const TextStyle& style, int width);
    /// Width of one line in pixels.
    int LineWidth(const std::string& line, const TextStyle& style);
    /// Distance between two baselines (line spacing applied) and the height of one line.
    int LineSkip(const TextStyle& style);
    int LineHeight(const TextStyle& style);

private:
    /// A stretch of a line drawn with one face.
    struct Run {
        std::string text;
        _TTF_Font* font = nullptr;
        bool rightToLeft = false;
    };
    _TTF_Font* Font(const TextStyle& style);
    _TTF_Font* Fallback(std::size_t index, const TextStyle& style);
    std::vector<Run> Runs(const std::string& line, const TextStyle& style);
    static void SplitNeutralEdges(std::vector<Run>& runs);
    int RunWidth(const Run& run);
    std::vector<std::string> SplitWide(const std::string& word, const TextStyle& style, int width);
    void DrawLines(PixelImage& image, const std::vector<std::string>& lines, const TextStyle& style);

    std::string regular_, bold_;
    bool ok_ = false;
    bool initialised_ = false;
    std::map<std::pair<int, int>, _TTF_Font*> fonts_; // (pixel size, bold) -> font
    std::vector<std::string> fallbackPaths_;
    std::map<std::pair<std::size_t, int>, _TTF_Font*> fallbacks_; // (face, pixel size) -> font
};

} // namespace engine::gl
