#include "engine/physics/BulletMemory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

namespace engine::bulletmemory {

namespace {

// Every block starts with this header; the pointer Bullet gets is the one after it. `base` sits where
// Bullet's own aligned allocator keeps the pointer malloc gave (just before the block), so a block made
// before Install is told apart by its missing mark and let go as Bullet would have.
struct Header {
    std::uint32_t mark;
    std::uint32_t sizeClass;
    void* base;
};
static_assert(sizeof(Header) == 16);

constexpr std::uint32_t kMark = 0x42554c4cu; // "BULL"
constexpr std::size_t kSmallest = 32;
constexpr std::uint32_t kClasses = 8; // 32 bytes to 4 KiB
constexpr std::uint32_t kLarge = kClasses;

struct FreeBlock {
    FreeBlock* next;
};

struct Lists {
    std::mutex lock;
    std::array<FreeBlock*, kClasses> free{};
    std::size_t inUse = 0, waiting = 0;
};

Lists& TheLists() {
    // Never destroyed: Bullet objects let go during static destruction still find their lists.
    static Lists* lists = new Lists;
    return *lists;
}

std::uint32_t ClassOf(std::size_t size) {
    std::uint32_t c = 0;
    for (std::size_t s = kSmallest; s < size && c < kClasses; s <<= 1)
        ++c;
    return c;
}

void* Allocate(std::size_t size, int alignment) {
    const auto align = static_cast<std::size_t>(alignment > 16 ? alignment : 16);
    const std::uint32_t sizeClass = align == 16 ? ClassOf(size) : kLarge;
    Lists& lists = TheLists();
    if (sizeClass < kClasses) {
        {
            std::lock_guard<std::mutex> hold(lists.lock);
            ++lists.inUse;
            if (FreeBlock* block = lists.free[sizeClass]) {
                lists.free[sizeClass] = block->next;
                --lists.waiting;
                return block;
            }
        }
        void* base = std::malloc(sizeof(Header) + (kSmallest << sizeClass));
        if (base == nullptr) {
            std::lock_guard<std::mutex> hold(lists.lock);
            --lists.inUse;
            return nullptr;
        }
        auto* header = static_cast<Header*>(base);
        *header = {kMark, sizeClass, base};
        return header + 1;
    }
    // Large or over-aligned: a block of its own, the header just before the aligned pointer.
    void* base = std::malloc(size + align + sizeof(Header));
    if (base == nullptr) return nullptr;
    auto at = reinterpret_cast<std::uintptr_t>(base) + sizeof(Header);
    at = (at + align - 1) & ~(align - 1);
    auto* header = reinterpret_cast<Header*>(at) - 1;
    *header = {kMark, kLarge, base};
    return reinterpret_cast<void*>(at);
}

void Free(void* p) {
    if (p == nullptr) return;
    Header* header = static_cast<Header*>(p) - 1;
    if (header->mark != kMark) {
        // Made by Bullet's own allocator before the lists were put in.
        std::free(header->base);
        return;
    }
    if (header->sizeClass >= kClasses) {
        header->mark = 0;
        std::free(header->base);
        return;
    }
    Lists& lists = TheLists();
    std::lock_guard<std::mutex> hold(lists.lock);
    auto* block = static_cast<FreeBlock*>(p);
    block->next = lists.free[header->sizeClass];
    lists.free[header->sizeClass] = block;
    --lists.inUse;
    ++lists.waiting;
}

} // namespace

void Install() {
    static std::once_flag once;
    std::call_once(once, [] { btAlignedAllocSetCustomAligned(&Allocate, &Free); });
}

Counts CountsNow() {
    Lists& lists = TheLists();
    std::lock_guard<std::mutex> hold(lists.lock);
    return {lists.inUse, lists.waiting};
}

} // namespace engine::bulletmemory
