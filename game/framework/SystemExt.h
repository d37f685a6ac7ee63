#pragma once
// Text helpers (splitting, numbering "{}" placeholders), an indexed walk, and the rich-text
// decorations of development messages.

#include "game/framework/EnumNames.h"

#include <string>
#include <string_view>
#include <vector>

namespace StudioZorvik {

namespace SystemExt {

/// Cuts the text at every occurrence of the separator; empty parts stay. An empty separator gives the text.
std::vector<std::string> Split(std::string_view text, std::string_view separator);

/// Numbers the "{}" placeholders of a localized text: "a {} b {} c" -> "a {0} b {1} c"; a text that
/// ends in its only placeholder gets "{0}" there, one that starts with it gets "{0}" before the rest.
std::string FormatCurlyBraces(std::string_view text);

/// The text in capitals: ASCII, Latin-1 and Latin Extended-A letters (dotless i becomes I), Greek and
/// Cyrillic; every other character is kept as it is.
std::string ToUpperUtf8(std::string_view text);

/// True when a UI ray at the pointer (the first touch, else the mouse) hits any UI raycast target.
bool IsPointerOverUI();

/// Calls the action with every element and its 0-based position.
template <class R, class F> void ForEachWithIndex(const R& sequence, F action) {
    int i = 0;
    for (const auto& v : sequence)
        action(v, i++);
}

} // namespace SystemExt

ZORVIK_ENUM(Colors, int, aqua, black, blue, brown, cyan, darkblue, fuchsia, green, grey, lightblue, lime,
            magenta, maroon, navy, olive, purple, red, silver, teal, white, yellow);
ZORVIK_ENUM(Style, int, Bold, Italics);

/// Rich-text decorations. The Message family is for development only and writes nothing.
class Log {
public:
    Log() = delete;

    static std::string StrColored(std::string_view message, Colors color);
    /// Bold "<b>..</b>", Italics "<i>..</i>", anything else "Style Error".
    static std::string StrStyled(std::string_view message, Style style);

    // Development messages: they write nothing in any build.
    template <class... Parts> static void Message(const Parts&...) {}
    template <class... Parts> static void WarningMessage(const Parts&...) {}
    template <class... Parts> static void ErrorMessage(const Parts&...) {}
};

} // namespace StudioZorvik
