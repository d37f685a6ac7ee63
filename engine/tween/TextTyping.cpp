/*
 * Counts and cuts text by visible characters in one pass from the front: at each position it tries
 * to read a tag if rich text is on, and otherwise steps over one UTF-8 code point. Counting and
 * revealing share the same two helpers, so they agree on what a character is.
 */
#include "engine/tween/TextTyping.h"

namespace engine {

namespace {

// Length of the tag that starts at `i`, or 0 when the '<' there is a plain character.
size_t TagLength(std::string_view text, size_t i) {
    if (text[i] != '<') return 0;
    for (size_t j = i + 1; j < text.size(); ++j) {
        // "<b>" at 0 closes at j = 2 and gives 3; the empty "<>" gives 0 and counts as two plain
        // characters.
        if (text[j] == '>') return j > i + 1 ? j - i + 1 : 0;
        // A second '<' or a line break before any '>' makes the first '<' plain text, as in "a < b
        // <i>".
        if (text[j] == '<' || text[j] == '\n') return 0;
    }
    return 0;
}

// Bytes of the UTF-8 code point that starts at `i`.
size_t CodePointLength(std::string_view text, size_t i) {
    // Starting at 1 makes the walk advance even on a stray continuation byte (10xxxxxx).
    size_t n = 1;
    while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80)
        ++n;
    return n;
}

} // namespace

int TextTyping::VisibleLength(std::string_view text, bool richText) {
    int count = 0;
    size_t i = 0;
    while (i < text.size()) {
        size_t tag = richText ? TagLength(text, i) : 0;
        if (tag > 0) {
            i += tag;
            continue;
        }
        i += CodePointLength(text, i);
        ++count;
    }
    return count;
}

void TextTyping::Reveal(std::string_view text, int visibleCount, std::string& out, bool richText) {
    out.clear();
    int shown = 0;
    size_t i = 0;
    while (i < text.size()) {
        size_t tag = richText ? TagLength(text, i) : 0;
        if (tag > 0) {
            out.append(text.substr(i, tag));
            i += tag;
            continue;
        }
        size_t n = CodePointLength(text, i);
        if (shown < visibleCount) {
            out.append(text.substr(i, n));
            ++shown;
        } else if (!richText) {
            // With rich text the loop runs on past the cut, because later tags must still be
            // copied.
            break;
        }
        i += n;
    }
}

} // namespace engine
