#include "engine/ui/Text.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

namespace {
constexpr std::string_view kTags[] = {"b", "i", "u", "s", "color", "size", "material", "quad", "sprite"};

bool IsTag(std::string_view inner) {
    if (!inner.empty() && inner.front() == '/') inner.remove_prefix(1);
    size_t end = inner.find_first_of("= ");
    std::string_view name = inner.substr(0, end);
    return std::find(std::begin(kTags), std::end(kTags), name) != std::end(kTags);
}

int CodePoints(std::string_view s) {
    int n = 0;
    for (unsigned char c : s)
        n += (c & 0xC0) != 0x80 ? 1 : 0;
    return n;
}
} // namespace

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
    return static_cast<float>(CodePoints(line)) * static_cast<float>(fontSize) * 0.5f;
}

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
    float width = rt ? rt->GetRect().width : 0;
    return Wrap(VisibleText(), fontSize, width);
}

int Text::ResolvedFontSize() const {
    if (!bestFit_) return fontSize_;
    RectTransform* rt = GetRectTransform();
    if (!rt) return fontSize_;
    Rect r = rt->GetRect();
    std::string visible = VisibleText();
    int lo = std::min(minSize_, maxSize_), hi = std::max(minSize_, maxSize_);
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

float Text::PreferredWidth() const {
    float widest = 0;
    std::string visible = VisibleText();
    size_t start = 0;
    while (true) {
        size_t nl = visible.find('\n', start);
        widest =
            std::max(widest, EstimateWidth(std::string_view(visible).substr(start, nl - start), fontSize_));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return widest;
}

float Text::PreferredHeight() const {
    return static_cast<float>(Lines(fontSize_).size()) * LineHeight(fontSize_, lineSpacing_);
}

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
