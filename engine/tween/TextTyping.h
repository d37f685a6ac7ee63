#pragma once
// Text typing: reveals a text a number of visible characters at a time. Rich-text tags (<b>, <color=..>,
// </size>, ...) do not count as characters, are never cut in half, and the ones after the cut are kept,
// so the revealed part stays well-formed. Characters are UTF-8 code points.

#include <string>
#include <string_view>

namespace engine {

struct TextTyping {
    /// Number of visible characters in `text`.
    static int VisibleLength(std::string_view text, bool richText = true);
    /// Writes into `out` the first `visibleCount` visible characters of `text`, with its tags.
    static void Reveal(std::string_view text, int visibleCount, std::string& out, bool richText = true);
};

} // namespace engine
