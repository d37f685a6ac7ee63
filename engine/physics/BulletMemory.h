#pragma once
// Bullet's own allocations (through btAlignedAlloc) come from free lists kept by size class instead of
// malloc: a compound pair made and dropped as the runner passes a road piece (its child-algorithm array,
// its manifold list), the pair cache and the trees growing, all reuse blocks let go before. Blocks over
// the largest class go to malloc as before. The lists only grow to the most blocks ever held at once.

#include <cstddef>

namespace engine::bulletmemory {

/// Puts the free lists behind btAlignedAlloc; idempotent. A block Bullet allocated before this is
/// still let go through malloc's free.
void Install();

/// Blocks handed out and not yet let go, and blocks waiting on the free lists (for tests).
struct Counts {
    std::size_t inUse = 0, waiting = 0;
};
Counts CountsNow();

} // namespace engine::bulletmemory
