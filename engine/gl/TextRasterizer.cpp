#include "engine/gl/TextRasterizer.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace engine::gl {

TextRasterizer::TextRasterizer(std::string fontPath) : regular_(std::move(fontPath)) {
    if (TTF_Init() != 0) {
        Log::Errorf("Text: the font library did not start: {}", TTF_GetError());
        return;
    }
    initialised_ = true;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(regular_, ec)) {
        Log::Errorf("Text: font file {} not found; texts are not drawn", regular_);
        return;
    }
    auto dot = regular_.rfind(".ttf");
    if (dot != std::string::npos) {
        std::string bold = regular_.substr(0, dot) + "-Bold" + regular_.substr(dot);
        if (std::filesystem::is_regular_file(bold, ec)) bold_ = bold;
    }
    ok_ = Font(TextStyle{}) != nullptr;
}

TextRasterizer::~TextRasterizer() {
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
    if (initialised_) TTF_Quit();
}

TTF_Font* TextRasterizer::Font(const TextStyle& style) {
    if (!initialised_) return nullptr;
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
        fonts_[key] = font;
    }
    if (font) {
        int wanted = (style.italic ? TTF_STYLE_ITALIC : 0) | (style.bold && !boldFace ? TTF_STYLE_BOLD : 0);
        if (TTF_GetFontStyle(font) != wanted) TTF_SetFontStyle(font, wanted);
    }
    return font;
}

int TextRasterizer::LineWidth(const std::string& line, const TextStyle& style) {
    TTF_Font* font = Font(style);
    int w = 0, h = 0;
    if (!font || line.empty() || TTF_SizeUTF8(font, line.c_str(), &w, &h) != 0) return 0;
    return w;
}

int TextRasterizer::LineHeight(const TextStyle& style) {
    TTF_Font* font = Font(style);
    return font ? TTF_FontHeight(font) : 0;
}

int TextRasterizer::LineSkip(const TextStyle& style) {
    TTF_Font* font = Font(style);
    return font ? static_cast<int>(std::lround(TTF_FontLineSkip(font) * std::max(style.lineSpacing, 0.0f)))
                : 0;
}

std::vector<std::string> TextRasterizer::BreakLines(const std::string& text, const TextStyle& style,
                                                    int width) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string paragraph = text.substr(start, end - start);
        if (!style.wrap || width <= 0 || LineWidth(paragraph, style) <= width) {
            lines.push_back(paragraph);
        } else {
            std::string current;
            size_t pos = 0;
            while (pos < paragraph.size()) {
                size_t space = paragraph.find(' ', pos);
                if (space == std::string::npos) space = paragraph.size();
                std::string word = paragraph.substr(pos, space - pos);
                std::string candidate = current.empty() ? word : current + " " + word;
                if (!current.empty() && LineWidth(candidate, style) > width) {
                    lines.push_back(current);
                    current = word;
                } else {
                    current = candidate;
                }
                pos = space + 1;
            }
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
    const int total = lines.empty() ? 0 : skip * (static_cast<int>(lines.size()) - 1) + height;
    const int anchor = std::clamp(style.anchor, 0, 8);
    const int column = anchor % 3, row = anchor / 3;
    int top = row == 0 ? 0 : row == 1 ? (image.Height() - total) / 2 : image.Height() - total;
    const SDL_Color white{255, 255, 255, 255};
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        int y0 = top + static_cast<int>(i) * skip;
        if (line.empty() || y0 >= image.Height() || y0 + height <= 0) continue;
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, line.c_str(), white);
        if (!rendered) continue;
        SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(rendered);
        if (!surface) continue;
        int x0 = column == 0   ? 0
                 : column == 1 ? (image.Width() - surface->w) / 2
                               : image.Width() - surface->w;
        SDL_LockSurface(surface);
        for (int y = 0; y < surface->h; ++y) {
            const uint8_t* src = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
            for (int x = 0; x < surface->w; ++x) {
                uint8_t a = src[x * 4 + 3];
                if (a == 0) continue;
                Rgba8 old = image.At(x0 + x, y0 + y);
                image.Set(x0 + x, y0 + y, {255, 255, 255, std::max(old.a, a)});
            }
        }
        SDL_UnlockSurface(surface);
        SDL_FreeSurface(surface);
    }
}

PixelImage TextRasterizer::Render(const std::string& text, const TextStyle& style, int width, int height) {
    PixelImage image(width, height, {255, 255, 255, 0});
    if (!ok_ || text.empty() || image.Empty()) return image;
    DrawLines(image, BreakLines(text, style, width), style);
    return image;
}

PixelImage TextRasterizer::RenderFit(const std::string& text, const TextStyle& style) {
    if (!ok_ || text.empty()) return {};
    TextStyle unwrapped = style;
    unwrapped.wrap = false;
    auto lines = BreakLines(text, unwrapped, 0);
    int width = 1;
    for (const auto& l : lines)
        width = std::max(width, LineWidth(l, style));
    int height = LineSkip(style) * (static_cast<int>(lines.size()) - 1) + LineHeight(style);
    PixelImage image(width + 2, std::max(height, 1), {255, 255, 255, 0});
    TextStyle top = style;
    top.anchor = std::clamp(style.anchor, 0, 8) % 3; // upper row
    DrawLines(image, lines, top);
    return image;
}

} // namespace engine::gl
