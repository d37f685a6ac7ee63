#pragma once
// The SDK stand-ins of the running engine, for the services. Null when the engine has none (the
// services then send nothing and log nothing).

#include "engine/sdk/Sdk.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

namespace StudioZorvik {

inline engine::Sdk* ServicesSdk() {
    return engine::SdkSystem::Find();
}

/// The text in lower case (ASCII letters only; analytics names are ASCII).
inline std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

} // namespace StudioZorvik
