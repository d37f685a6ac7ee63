#include "game/framework/SystemExt.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/UISystem.h"

#include <cctype>

namespace StudioZorvik {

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

} // namespace StudioZorvik
