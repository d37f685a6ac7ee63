#pragma once
// A UI text. Headless, its extent is estimated from the character count and the font size (about half
// an em per character, 1.15 em per line); the window backend measures real glyphs when it draws.

#include "engine/ui/Graphic.h"
#include "engine/ui/UIChanges.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

class Text : public Graphic {
public:
    const std::string& GetText() const { return text_; }
    void SetText(std::string text) {
        MarkUIChanged();
        text_ = std::move(text);
    }
    const std::string& Font() const { return font_; }
    void SetFont(std::string font) {
        MarkUIChanged();
        font_ = std::move(font);
    }
    int FontSize() const { return fontSize_; }
    void SetFontSize(int size) {
        MarkUIChanged();
        fontSize_ = size > 0 ? size : 1;
    }
    FontStyle GetFontStyle() const { return fontStyle_; }
    void SetFontStyle(FontStyle s) {
        MarkUIChanged();
        fontStyle_ = s;
    }
    TextAnchor Alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a) {
        MarkUIChanged();
        alignment_ = a;
    }
    bool SupportRichText() const { return richText_; }
    void SetSupportRichText(bool on) {
        MarkUIChanged();
        richText_ = on;
    }
    float LineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float s) {
        MarkUIChanged();
        lineSpacing_ = s;
    }
    HorizontalWrapMode HorizontalOverflow() const { return horizontal_; }
    void SetHorizontalOverflow(HorizontalWrapMode m) {
        MarkUIChanged();
        horizontal_ = m;
    }
    VerticalWrapMode VerticalOverflow() const { return vertical_; }
    void SetVerticalOverflow(VerticalWrapMode m) {
        MarkUIChanged();
        vertical_ = m;
    }

    /// Auto-size: the font size shrinks (down to the minimum) until the text fits the rectangle, and
    /// never grows beyond the maximum.
    bool ResizeTextForBestFit() const { return bestFit_; }
    void SetResizeTextForBestFit(bool on) {
        MarkUIChanged();
        bestFit_ = on;
    }
    int ResizeTextMinSize() const { return minSize_; }
    void SetResizeTextMinSize(int s) {
        MarkUIChanged();
        minSize_ = s > 0 ? s : 1;
    }
    int ResizeTextMaxSize() const { return maxSize_; }
    void SetResizeTextMaxSize(int s) {
        MarkUIChanged();
        maxSize_ = s > 0 ? s : 1;
    }

    /// The font size it is drawn with (after auto-size).
    int ResolvedFontSize() const;
    /// The text without rich-text tags (as shown).
    std::string VisibleText() const;
    float PreferredWidth() const;
    float PreferredHeight() const;
    Vector2 PreferredSize() const override { return {PreferredWidth(), PreferredHeight()}; }
    /// The lines it is laid out in within its rectangle's width at the given size.
    std::vector<std::string> Lines(int fontSize) const;

    void FillDrawItem(UIDrawItem& item) const override;

    /// Estimated width of a single line at a font size.
    static float EstimateWidth(std::string_view line, int fontSize);
    static float LineHeight(int fontSize, float lineSpacing) { return fontSize * 1.15f * lineSpacing; }
    /// Removes the rich-text tags (<b>, <i>, <color=..>, <size=..>, <material=..>, <quad ..> and their ends).
    static std::string StripRichText(std::string_view text);

private:
    std::vector<std::string> Wrap(const std::string& visible, int fontSize, float maxWidth) const;

    std::string text_;
    std::string font_ = "DejaVuSans";
    int fontSize_ = 14;
    FontStyle fontStyle_ = FontStyle::Normal;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool richText_ = true;
    float lineSpacing_ = 1;
    HorizontalWrapMode horizontal_ = HorizontalWrapMode::Wrap;
    VerticalWrapMode vertical_ = VerticalWrapMode::Truncate;
    bool bestFit_ = false;
    int minSize_ = 10, maxSize_ = 40;
};

/// A drop shadow under a graphic (and, as Outline, copies on four sides).
class Shadow : public Component {
public:
    Color EffectColor() const { return color_; }
    void SetEffectColor(Color c) {
        MarkUIChanged();
        color_ = c;
    }
    Vector2 EffectDistance() const { return distance_; }
    void SetEffectDistance(Vector2 d) {
        MarkUIChanged();
        distance_ = d;
    }
    bool UseGraphicAlpha() const { return useGraphicAlpha_; }
    void SetUseGraphicAlpha(bool on) {
        MarkUIChanged();
        useGraphicAlpha_ = on;
    }
    virtual bool IsOutline() const { return false; }

private:
    Color color_{0, 0, 0, 0.5f};
    Vector2 distance_{1, -1};
    bool useGraphicAlpha_ = true;
};

class Outline : public Shadow {
public:
    bool IsOutline() const override { return true; }
};

} // namespace engine
