/*
 * Keeps one process-wide provider function and asks it afresh on every Active() call, caching no
 * record.
 */
#include "game/framework/LanguageRecord.h"

#include <utility>

namespace Felmora {

namespace {
std::function<const LanguageRecord*()>& Provider() {
    static std::function<const LanguageRecord*()> provider;
    return provider;
}
} // namespace

const LanguageRecord* LanguageRecord::Active() {
    const auto& provider = Provider();
    // Calling an empty std::function would throw, so it is tested first.
    return provider ? provider() : nullptr;
}

void LanguageRecord::SetProvider(std::function<const LanguageRecord*()> provider) {
    Provider() = std::move(provider);
}

} // namespace Felmora
