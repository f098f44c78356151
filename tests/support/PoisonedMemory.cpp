/*
 * Replaces the global operator new and delete with malloc-based versions that store each block's
 * requested size in a header in front of the caller's bytes. While a TPoisonFreedMemory lives,
 * Release fills freed bytes with PoisonByte and records the blocks in a malloc-grown array instead
 * of freeing them; the destructor then frees them all. Outside such a scope, delete frees at once.
 * The switch and the kept array are plain globals with no lock.
 */
#include "PoisonedMemory.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {
// Each block carries its size in front, so that delete knows what to fill.
constexpr std::size_t HeaderSize = alignof(std::max_align_t);
// max_align_t alignment keeps the pointer handed out as aligned as malloc's own result, and the
// assertion makes sure the size fits in the header.
static_assert(HeaderSize >= sizeof(std::size_t));

bool Poisoning = false;
// The blocks kept back, in an array of malloc's own (not through new).
void** Kept = nullptr;
std::size_t KeptCount = 0;
std::size_t KeptCapacity = 0;

void* Allocate(std::size_t size) noexcept {
    // A zero-byte request still gets one byte, so new of size 0 returns a distinct, non-null
    // pointer.
    auto* block = static_cast<unsigned char*>(std::malloc(HeaderSize + (size ? size : 1)));
    if (!block)
        return nullptr;
    std::memcpy(block, &size, sizeof size);
    return block + HeaderSize;
}

void Release(void* p) noexcept {
    if (!p)
        return;
    unsigned char* block = static_cast<unsigned char*>(p) - HeaderSize;
    if (!Poisoning) {
        std::free(block);
        return;
    }
    std::size_t size = 0;
    std::memcpy(&size, block, sizeof size);
    // Only the requested bytes are filled; the header keeps its size.
    std::memset(p, TPoisonFreedMemory::PoisonByte, size);
    if (KeptCount == KeptCapacity) {
        // Capacity doubles, starting from 256 entries.
        const std::size_t capacity = KeptCapacity ? KeptCapacity * 2 : 256;
        // realloc rather than new, so growing the array never calls back into these operators.
        void** grown = static_cast<void**>(std::realloc(Kept, capacity * sizeof(void*)));
        if (!grown) {
            // No room to keep it: poisoned and leaked.
            return;
        }
        Kept = grown;
        KeptCapacity = capacity;
    }
    // The block's start is stored, not the caller's pointer, because that start is what free needs
    // later.
    Kept[KeptCount++] = block;
}

void* AllocateOrThrow(std::size_t size) {
    if (void* p = Allocate(size))
        return p;
    throw std::bad_alloc();
}
} // namespace

TPoisonFreedMemory::TPoisonFreedMemory() {
    // The count is reset but the array and its capacity stay, for reuse by later scopes.
    KeptCount = 0;
    Poisoning = true;
}

TPoisonFreedMemory::~TPoisonFreedMemory() {
    // Poisoning is switched off first, so any delete during the loop frees directly instead of
    // appending to the array.
    Poisoning = false;
    for (std::size_t i = 0; i < KeptCount; ++i)
        std::free(Kept[i]);
    KeptCount = 0;
}

std::size_t TPoisonFreedMemory::PoisonedBlocks() const {
    return KeptCount;
}

// Every form of new ends in Allocate; the throwing forms turn a null result into std::bad_alloc.
void* operator new(std::size_t size) {
    return AllocateOrThrow(size);
}
void* operator new[](std::size_t size) {
    return AllocateOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    Release(p);
}
void operator delete[](void* p) noexcept {
    Release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Release(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    Release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    Release(p);
}
