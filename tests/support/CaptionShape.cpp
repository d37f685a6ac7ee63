/*
 * Reduces captions to one comparable form by dropping tags, masking numbers and evening out spaces
 * and case, and counts letters.
 */
#include "support/CaptionShape.h"

#include <cctype>
#include <regex>

namespace testsupport {

std::string CaptionShape(std::string text) {
    // Tags go before numbers are masked, so digits inside a tag leave no "{}" behind.
    text = std::regex_replace(text, std::regex("<[^>]*>"), "");
    text = std::regex_replace(text, std::regex("[0-9]+"), "{}");
    text = std::regex_replace(text, std::regex("\\s+"), " ");
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    while (!text.empty() && text.front() == ' ')
        text.erase(0, 1);
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

int CaptionLetters(const std::string& text) {
    int n = 0;
    for (unsigned char c : text)
        if (std::isalpha(c) || c >= 0xC0) ++n;
    return n;
}

} // namespace testsupport
