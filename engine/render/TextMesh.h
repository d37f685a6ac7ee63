#pragma once
// TextMesh: text drawn in the 3D world (floating labels). Headless it measures with a fixed advance per
// character, enough for layout checks.

#include "engine/core/TextAnchor.h"
#include "engine/render/Renderer.h"

#include <string>

namespace engine {

enum class TextAlignment { Left = 0, Center = 1, Right = 2 };

class TextMesh : public Renderer {
public:
    TextMesh() = default;
    TextMesh(const TextMesh&) = default;

    const std::string& Text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    Color GetColor() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    int FontSize() const { return fontSize_; }
    /// 0 means the font's own size (13 here).
    void SetFontSize(int size) { fontSize_ = size < 0 ? 0 : size; }
    float CharacterSize() const { return characterSize_; }
    void SetCharacterSize(float size) { characterSize_ = size; }
    float LineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float s) { lineSpacing_ = s; }
    TextAnchor Anchor() const { return anchor_; }
    void SetAnchor(TextAnchor a) { anchor_ = a; }
    TextAlignment Alignment() const { return alignment_; }
    void SetAlignment(TextAlignment a) { alignment_ = a; }
    bool RichText() const { return richText_; }
    void SetRichText(bool on) { richText_ = on; }
    const std::string& FontName() const { return fontName_; }
    void SetFontName(std::string name) { fontName_ = std::move(name); }

    /// Width (longest line) and height in local units: each character (UTF-8 code point, rich-text tags
    /// left out when rich text is on) advances 0.6 x the size, each line is 1.0 x the size x spacing.
    Vector2 MeasuredSize() const;
    Bounds LocalBounds() const override;

private:
    std::string text_;
    Color color_ = Color::White();
    int fontSize_ = 0;
    float characterSize_ = 1.0f;
    float lineSpacing_ = 1.0f;
    TextAnchor anchor_ = TextAnchor::UpperLeft;
    TextAlignment alignment_ = TextAlignment::Left;
    bool richText_ = true;
    std::string fontName_ = "Arial";
};

} // namespace engine
