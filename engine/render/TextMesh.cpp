#include "engine/render/TextMesh.h"

#include <algorithm>

namespace engine {

namespace {

// A tag the text renderer understands: <b>, </i>, <color=#fff>, <size=20> and so on.
bool IsTag(const std::string& s, size_t at, size_t& end) {
    end = s.find('>', at);
    if (end == std::string::npos) return false;
    std::string body = s.substr(at + 1, end - at - 1);
    if (!body.empty() && body[0] == '/') body.erase(0, 1);
    std::string name = body.substr(0, body.find('='));
    static const char* known[] = {"b", "i", "color", "size", "material", "quad"};
    return std::any_of(std::begin(known), std::end(known), [&](const char* k) { return name == k; });
}

} // namespace

Vector2 TextMesh::MeasuredSize() const {
    const float unit = (fontSize_ == 0 ? 13.0f : static_cast<float>(fontSize_)) / 13.0f * characterSize_;
    int lines = text_.empty() ? 0 : 1;
    int column = 0, widest = 0;
    for (size_t i = 0; i < text_.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text_[i]);
        size_t end = 0;
        if (richText_ && c == '<' && IsTag(text_, i, end)) {
            i = end;
            continue;
        }
        if (c == '\n') {
            ++lines;
            column = 0;
            continue;
        }
        if ((c & 0xC0) == 0x80) continue; // continuation byte of a UTF-8 sequence
        widest = std::max(widest, ++column);
    }
    return {widest * 0.6f * unit, lines * unit * lineSpacing_};
}

Bounds TextMesh::LocalBounds() const {
    Vector2 size = MeasuredSize();
    int a = static_cast<int>(anchor_);
    float fx = (a % 3) * 0.5f; // 0 left, 0.5 centre, 1 right: where the origin sits across the text
    float fy = (a / 3) * 0.5f; // 0 upper, 0.5 middle, 1 lower
    Vector3 centre{(0.5f - fx) * size.x, (fy - 0.5f) * size.y, 0};
    return Bounds(centre, {size.x, size.y, 0});
}

} // namespace engine
