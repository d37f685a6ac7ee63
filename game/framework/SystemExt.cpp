/*
 * Holds text helpers plus one pointer test, all free of shared state. Split is the base of the
 * placeholder numbering: FormatCurlyBraces cuts the text at its "{}" marks and joins the pieces
 * again with numbers between them. ToUpperUtf8 decodes one character at a time, maps it through
 * Upper and encodes it again with AppendUtf8. The Log functions only build tagged strings and
 * return them to the caller.
 */
#include "game/framework/SystemExt.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/UISystem.h"

#include <cctype>
#include <cstdint>

namespace StudioZorvik {

// The result has at least one part, which FormatCurlyBraces relies on when it reads the front. For
// example "a;;b" cut at ";" gives "a", "", "b".
std::vector<std::string> SystemExt::Split(std::string_view text, std::string_view separator) {
    std::vector<std::string> parts;
    if (separator.empty()) {
        parts.emplace_back(text);
        return parts;
    }
    std::size_t start = 0;
    while (true) {
        std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.emplace_back(text.substr(start));
            return parts;
        }
        parts.emplace_back(text.substr(start, at - start));
        start = at + separator.size();
    }
}

bool SystemExt::IsPointerOverUI() {
    engine::Engine* engine = engine::Engine::Current();
    engine::UISystem* ui = engine ? engine->GetSystem<engine::UISystem>() : nullptr;
    if (!ui) return false; // no UI at all
    const engine::Vector3 mouse = engine::Input::MousePosition();
    // A touch wins over the mouse, and only the first touch is tested.
    const engine::Vector2 point = engine::Input::TouchCount() > 0 ? engine::Input::GetTouch(0).position
                                                                  : engine::Vector2{mouse.x, mouse.y};
    std::vector<engine::RaycastResult> hits;
    ui->RaycastAll(point, hits);
    return !hits.empty();
}

namespace {
bool IsBlank(const std::string& s) {
    for (char ch : s)
        if (!std::isspace(static_cast<unsigned char>(ch))) return false;
    return true;
}
void AppendPlaceholder(std::string& out, std::size_t number) {
    out += '{';
    out += std::to_string(number);
    out += '}';
}
} // namespace

// Each part but the last is followed by its own index, so "a {} b {} c" splits into "a ", " b ", "
// c" and gets {0} and {1}. Blank parts are skipped together with their number.
std::string SystemExt::FormatCurlyBraces(std::string_view text) {
    if (text.find("{}") == std::string_view::npos) return std::string(text);
    const std::vector<std::string> parts = Split(text, "{}");
    const bool firstBlank = IsBlank(parts.front());
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string& p = parts[i];
        if (IsBlank(p)) continue;
        if (i + 1 < parts.size()) {
            out += p;
            // For "{} b" the blank first part wrote nothing, so the last part (i = 1) puts {0} in
            // front of itself.
            AppendPlaceholder(out, i);
        } else if (firstBlank) {
            AppendPlaceholder(out, i - 1);
            out += p;
        } else {
            out += p;
        }
    }
    return out;
}

std::string Log::StrColored(std::string_view message, Colors color) {
    return "<color=" + EnumNames::ToString(color) + ">" + std::string(message) + "</color>";
}

std::string Log::StrStyled(std::string_view message, Style style) {
    switch (style) {
    case Style::Bold:
        return "<b>" + std::string(message) + "</b>";
    case Style::Italics:
        return "<i>" + std::string(message) + "</i>";
    default:
        return "Style Error";
    }
}

namespace {

// Handles code points up to 0xFFFF, which is all that the caller's one- to three-byte decoding can
// yield. For example 0xC9 becomes the bytes C3 89.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

uint32_t Upper(uint32_t cp) {
    if (cp >= 'a' && cp <= 'z') return cp - 32;
    // 0xF7 is the division sign; subtracting 32 would turn it into the multiplication sign.
    if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) return cp - 32;
    // Must come before the pair rule below, which would map 0x131 to 0x130, the dotted capital I.
    if (cp == 0x131) return 'I';
    if (cp >= 0x100 && cp <= 0x17E) {
        // Latin Extended-A pairs capital then small: even first up to U+0137 and from U+014A on,
        // odd first between them and from U+0179 on.
        const bool oddFirst = (cp >= 0x139 && cp <= 0x148) || cp >= 0x179;
        return (oddFirst ? cp % 2 == 0 : cp % 2 == 1) ? cp - 1 : cp;
    }
    // 0x3C2, the final sigma, stays as it is because 0x3A2 is not an assigned letter.
    if (cp >= 0x3B1 && cp <= 0x3C9 && cp != 0x3C2) return cp - 32;
    if (cp >= 0x430 && cp <= 0x44F) return cp - 32;
    if (cp >= 0x450 && cp <= 0x45F) return cp - 80;
    return cp;
}

} // namespace

std::string SystemExt::ToUpperUtf8(std::string_view text) {
    std::string out;
    // No mapping needs more bytes than its input, so this one reservation is enough.
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto b = static_cast<unsigned char>(text[at]);
        // The lead byte gives the length: 0xC3 >> 5 is 6, so two bytes. 0 marks a byte that is
        // copied unchanged.
        const std::size_t length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : 0;
        if (length == 0 || at + length > text.size()) {
            out += text[at++]; // four-byte and broken sequences stay as they are
            continue;
        }
        uint32_t cp = length == 1 ? b : b & (length == 2 ? 0x1F : 0x0F);
        for (std::size_t i = 1; i < length; ++i)
            cp = (cp << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
        AppendUtf8(out, Upper(cp));
        at += length;
    }
    return out;
}

} // namespace StudioZorvik
