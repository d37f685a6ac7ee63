/*
 * Measures and breaks text with a width guess per character instead of real glyphs. The raw string
 * loses its tags if rich text is on, Wrap turns it into lines, and line count and widths then give
 * the best-fit size and the preferred size. Nothing is cached: each query strips and wraps again.
 * Wrapping uses the rectangle's current width, so results hold only for the layout at the time of
 * the call.
 */
#include "engine/ui/Text.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

namespace {
// Matched exactly and case-sensitively, so <B> is shown as text.
constexpr std::string_view kTags[] = {"b", "i", "u", "s", "color", "size", "material", "quad", "sprite"};

// Takes what stands between the angle brackets. A leading slash is dropped and the name ends at
// the first '=' or space, so "/color", "color=red" and "color" all give "color".
bool IsTag(std::string_view inner) {
    if (!inner.empty() && inner.front() == '/') inner.remove_prefix(1);
    size_t end = inner.find_first_of("= ");
    std::string_view name = inner.substr(0, end);
    return std::find(std::begin(kTags), std::end(kTags), name) != std::end(kTags);
}

/// Whether a character is one of the East Asian scripts' square ones (Han, kana, Hangul, full-width forms).
bool IsWide(char32_t cp) {
    return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
           (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
           (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x20000 && cp <= 0x3FFFD);
}

/// The width of a line in font sizes: half of one for most letters, a whole one for a square character.
float Ems(std::string_view s) {
    // A Latin letter followed by one kana gives 0.5 + 1.0 = 1.5.
    float ems = 0;
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if ((c & 0xC0) == 0x80) { // a stray continuation byte: no character of its own
            ++i;
            continue;
        }
        // The lead byte's high bits give the UTF-8 sequence length. Any other byte counts as
        // length 1, so the loop always moves forward.
        const int length = c < 0x80           ? 1
                           : (c >> 5) == 0x6  ? 2
                           : (c >> 4) == 0xE  ? 3
                           : (c >> 3) == 0x1E ? 4
                                              : 1;
        // The mask keeps the lead byte's payload bits, 0x0F for length 3. Each continuation byte
        // then adds six bits: E3 81 82 becomes 0x3042, a wide character.
        char32_t cp = length == 1 ? c : c & (0x3F >> (length - 1));
        for (int k = 1; k < length && i + static_cast<std::size_t>(k) < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3F);
        ems += IsWide(cp) ? 1.0f : 0.5f;
        i += static_cast<std::size_t>(length);
    }
    return ems;
}
} // namespace

// Only known tags go; other brackets stay. In "1 < 2 <b>x</b>" the first '<' pairs with the '>' of
// <b>, but the name before the space is empty, so it is kept and the result is "1 < 2 x".
std::string Text::StripRichText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos && IsTag(text.substr(i + 1, close - i - 1))) {
                i = close;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

std::string Text::VisibleText() const {
    return richText_ ? StripRichText(text_) : text_;
}

float Text::EstimateWidth(std::string_view line, int fontSize) {
    return Ems(line) * static_cast<float>(fontSize);
}

// Newlines split first, then each paragraph wraps by itself. Empty text gives one empty line, and
// a trailing newline adds one. At size 10 and width 30, "ab cd ef" gives "ab cd" (25 wide) and
// "ef", since all three words would take 40.
std::vector<std::string> Text::Wrap(const std::string& visible, int fontSize, float maxWidth) const {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        size_t nl = visible.find('\n', start);
        std::string para = visible.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (horizontal_ == HorizontalWrapMode::Overflow || maxWidth <= 0) {
            lines.push_back(para);
        } else {
            // Greedy word wrap; a word wider than the line stays on a line of its own.
            std::string line;
            size_t pos = 0;
            // The <= lets an empty paragraph, or the empty word after a trailing space, take one
            // turn.
            while (pos <= para.size()) {
                size_t sp = para.find(' ', pos);
                std::string word = para.substr(pos, sp == std::string::npos ? std::string::npos : sp - pos);
                std::string candidate = line.empty() ? word : line + " " + word;
                if (!line.empty() && EstimateWidth(candidate, fontSize) > maxWidth) {
                    lines.push_back(line);
                    line = word;
                } else {
                    line = candidate;
                }
                if (sp == std::string::npos) break;
                pos = sp + 1;
            }
            lines.push_back(line);
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

std::vector<std::string> Text::Lines(int fontSize) const {
    RectTransform* rt = GetRectTransform();
    // Without a rectangle the width is 0, which makes Wrap break at newlines only.
    float width = rt ? rt->GetRect().width : 0;
    return Wrap(VisibleText(), fontSize, width);
}

int Text::ResolvedFontSize() const {
    if (!bestFit_) return fontSize_;
    RectTransform* rt = GetRectTransform();
    if (!rt) return fontSize_;
    Rect r = rt->GetRect();
    std::string visible = VisibleText();
    // The two limits may be set in either order.
    int lo = std::min(minSize_, maxSize_), hi = std::max(minSize_, maxSize_);
    // Going down from the top, the first size that fits is the largest. Each size wraps anew,
    // since larger letters break sooner. Two lines at spacing 1 in a height of 40 fail at 18
    // (41.4) and pass at 17 (39.1). The lowest size is returned untested.
    for (int size = hi; size > lo; --size) {
        auto lines = Wrap(visible, size, r.width);
        float height = static_cast<float>(lines.size()) * LineHeight(size, lineSpacing_);
        float widest = 0;
        for (auto& l : lines)
            widest = std::max(widest, EstimateWidth(l, size));
        if (height <= r.height && widest <= r.width) return size;
    }
    return lo;
}

// Only newlines break here, and the set font size is used, not the best-fit one.
float Text::PreferredWidth() const {
    float widest = 0;
    std::string visible = VisibleText();
    size_t start = 0;
    while (true) {
        size_t nl = visible.find('\n', start);
        // With no newline left, the huge count is cut to the end of the string by substr.
        widest =
            std::max(widest, EstimateWidth(std::string_view(visible).substr(start, nl - start), fontSize_));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return widest;
}

// Depends on the rectangle's current width through Lines, so the width must be settled first.
float Text::PreferredHeight() const {
    return static_cast<float>(Lines(fontSize_).size()) * LineHeight(fontSize_, lineSpacing_);
}

// Passes the unbroken text and a wrap flag, not the estimated lines. Colour, corners and clipping
// are filled in by UISystem::BuildDrawLists.
void Text::FillDrawItem(UIDrawItem& item) const {
    item.kind = UIDrawItem::Kind::Text;
    item.text = VisibleText();
    item.font = font_;
    item.fontSize = ResolvedFontSize();
    item.alignment = alignment_;
    item.fontStyle = fontStyle_;
    item.lineSpacing = lineSpacing_;
    item.wrap = horizontal_ == HorizontalWrapMode::Wrap;
}

} // namespace engine
