/*
 * Gives each error a fixed name and looks up reply headers by name.
 */
#include "engine/net/HttpResponse.h"

#include <algorithm>
#include <cctype>

namespace engine {

const char* HttpErrorName(HttpError error) {
    switch (error) {
    case HttpError::None:
        return "None";
    case HttpError::Timeout:
        return "Timeout";
    case HttpError::CouldNotConnect:
        return "CouldNotConnect";
    case HttpError::ConnectionLost:
        return "ConnectionLost";
    case HttpError::Tls:
        return "Tls";
    case HttpError::InvalidRequest:
        return "InvalidRequest";
    case HttpError::NotSent:
        return "NotSent";
    case HttpError::Cancelled:
        return "Cancelled";
    case HttpError::Other:
        return "Other";
    case HttpError::ReplyTooLarge:
        return "ReplyTooLarge";
    }
    // Reached only by a value that matches no enumerator, such as one cast from an integer. With
    // no default label above, compilers can still warn when a new enumerator has no case.
    return "Other";
}

std::optional<std::string> HttpResponse::Header(std::string_view name) const {
    auto same = [name](const HttpHeader& h) {
        // The four-iterator form also compares lengths, so "Content" does not match
        // "Content-Type".
        return std::equal(h.name.begin(), h.name.end(), name.begin(), name.end(), [](char a, char b) {
            // tolower is undefined for negative values other than EOF, so a signed char must
            // become unsigned first.
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        });
    };
    auto it = std::find_if(headers.begin(), headers.end(), same);
    if (it == headers.end()) return std::nullopt;
    return it->value;
}

} // namespace engine
