#pragma once
// Text to pixels with SDL2_ttf: lines broken at '\n' and, when wrapping, at spaces to fit a box;
// aligned by one of the nine anchors; drawn white with the glyph coverage in alpha, so the renderer
// tints it with the text's colours. Fonts are opened once per pixel size and style.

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
    /// The regular face; the bold face is looked for next to it ("-Bold" before the extension).
    explicit TextRasterizer(std::string fontPath);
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
    _TTF_Font* Font(const TextStyle& style);
    void DrawLines(PixelImage& image, const std::vector<std::string>& lines, const TextStyle& style);

    std::string regular_, bold_;
    bool ok_ = false;
    bool initialised_ = false;
    std::map<std::pair<int, int>, _TTF_Font*> fonts_; // (pixel size, bold) -> font
};

} // namespace engine::gl
