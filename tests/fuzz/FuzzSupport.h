#pragma once
// Shared by the fuzz harnesses: the input as text, and the log kept quiet (a finding is a crash, a
// sanitizer report or a failed check, never a log line).

#include "engine/core/Log.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace fuzz {

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

inline void Quiet() {
    static const bool once = [] {
        engine::Log::SetStderr(false);
        return true;
    }();
    (void)once;
}

/// A property that must hold for every input; breaking it is a finding.
inline void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

} // namespace fuzz
