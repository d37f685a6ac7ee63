#pragma once
// How the caption checks compare the words a screen shows with the captions of the language tables.

#include <string>

namespace testsupport {

/// A caption as the checks compare it: size marks out, every number "{}", one space between words,
/// capitals (the captions are laid out in capitals or not; the words are what count).
std::string CaptionShape(std::string text);

/// The letters of a text, a UTF-8 lead byte counted as one.
int CaptionLetters(const std::string& text);

} // namespace testsupport
