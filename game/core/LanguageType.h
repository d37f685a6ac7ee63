/*
 * Numbers the languages from 0 to 30 without gaps and tells which ones read right to left. The
 * entry names also serve as text: the language selector parses them and stores them as the
 * player's preference, so renaming one changes the saved value.
 */
#pragma once
// The languages the game knows. Arabic and Hebrew read right to left.

#include "game/framework/EnumNames.h"

namespace StudioZorvik {

ZORVIK_ENUM(LanguageType, int, Afrikaans = 0, Arabic = 1, Catalan = 2, Danish = 3, German = 4, English = 5,
            SpanishLA = 6, Spanish = 7, Persian = 8, FrenchCA = 9, French = 10, Hebrew = 11, Hindi = 12,
            Hungarian = 13, Indonesian = 14, Italian = 15, Japanese = 16, Korean = 17, Dutch = 18,
            Polish = 19, PortugueseBR = 20, Portuguese = 21, Romanian = 22, Russian = 23, Serbian = 24,
            Swedish = 25, Thai = 26, Turkish = 27, Ukrainian = 28, Vietnamese = 29, Chinese = 30);

inline bool IsRightToLeft(LanguageType type) {
    return type == LanguageType::Arabic || type == LanguageType::Hebrew;
}

} // namespace StudioZorvik
