/*
 * Translates between Key values and their names through one table indexed by the enum's integer
 * value. KeyName reads it directly, and KeyFromName searches it from the start.
 */
#include "engine/input/Key.h"

#include <array>

namespace engine {

namespace {
// Must follow the order of the Key enum exactly, as position is the only link: Space is 37, after
// None, 26 letters and 10 digits. A missing entry at the end still compiles and leaves an empty
// name.
constexpr std::array<std::string_view, KeyCount> kNames = {
    "None",       "A",        "B",         "C",         "D",          "E",           "F",
    "G",          "H",        "I",         "J",         "K",          "L",           "M",
    "N",          "O",        "P",         "Q",         "R",          "S",           "T",
    "U",          "V",        "W",         "X",         "Y",          "Z",           "Alpha0",
    "Alpha1",     "Alpha2",   "Alpha3",    "Alpha4",    "Alpha5",     "Alpha6",      "Alpha7",
    "Alpha8",     "Alpha9",   "Space",     "Return",    "Escape",     "Backspace",   "Tab",
    "Delete",     "Insert",   "Home",      "End",       "PageUp",     "PageDown",    "LeftArrow",
    "RightArrow", "UpArrow",  "DownArrow", "LeftShift", "RightShift", "LeftControl", "RightControl",
    "LeftAlt",    "RightAlt", "F1",        "F2",        "F3",         "F4",          "F5",
    "F6",         "F7",       "F8",        "F9",        "F10",        "F11",         "F12",
    "Minus",      "Equals",   "Comma",     "Period",    "Slash",      "BackQuote"};
} // namespace

// A value outside the table, Key::Count included, reads as "None".
std::string_view KeyName(Key key) {
    int i = static_cast<int>(key);
    return i >= 0 && i < KeyCount ? kNames[i] : std::string_view("None");
}

// The match is exact and case-sensitive, so "space" gives Key::None.
Key KeyFromName(std::string_view name) {
    for (int i = 0; i < KeyCount; ++i)
        if (kNames[i] == name) return static_cast<Key>(i);
    return Key::None;
}

} // namespace engine
