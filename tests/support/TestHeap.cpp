/*
 * A second replacement of global new and delete that also counts. Each allocation gets a THeader
 * right before the returned pointer, holding malloc's block start and the requested size. Allocate
 * raises Count, Bytes and the high-water mark Peak; Release lowers Bytes and then, depending on
 * Freeing, frees the block, keeps it untouched, or poisons and keeps it. TAllocationWatch reads
 * the counters relative to its start, and TPoisonFreedMemory and TKeepFreedMemory switch Freeing
 * for their lifetime through StartKeeping and StopKeeping, with only one such scope at a time.
 */
#include "TestHeap.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

namespace {

// Every block carries, just in front of what the caller gets, where malloc's
// block starts and how many bytes were asked for: delete counts them off,
// poisons them, and frees an over-aligned block from its start.
struct THeader {
    void* Block;
    std::size_t Size;
};
constexpr std::size_t DefaultAlignment = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
// What malloc guarantees (the 32-bit C run-time gives less than new must).
constexpr std::size_t MallocAlignment = 2 * sizeof(void*);
// A header exactly as long as malloc's alignment keeps the pointer that follows it at that
// alignment.
static_assert(sizeof(THeader) == MallocAlignment);

std::atomic<std::size_t> Count{0};
std::atomic<std::size_t> Bytes{0};
std::atomic<std::size_t> Peak{0};

enum class TFreeing { Release, Keep, Poison };
std::atomic<TFreeing> Freeing{TFreeing::Release};

// The blocks kept back, in an array of malloc's own (not through new),
// under a lock that allocates nothing.
std::atomic_flag KeptLock = ATOMIC_FLAG_INIT;
void** Kept = nullptr;
std::size_t KeptCount = 0;
std::size_t KeptCapacity = 0;

class TKeptGuard {
public:
    TKeptGuard() {
        while (KeptLock.test_and_set(std::memory_order_acquire)) {
        }
    }
    ~TKeptGuard() { KeptLock.clear(std::memory_order_release); }
    TKeptGuard(const TKeptGuard&) = delete;
    TKeptGuard& operator=(const TKeptGuard&) = delete;
};

THeader* HeaderOf(void* pointer) noexcept {
    // In both layouts the header sits directly in front of the pointer, so stepping back one
    // THeader finds it.
    return static_cast<THeader*>(pointer) - 1;
}

void* Allocate(std::size_t size, std::size_t alignment = DefaultAlignment) noexcept {
    // A block that malloc aligns well enough starts right behind its header,
    // so a sanitizer sees the first byte past its end; one that needs more
    // gets room to move its start up to the alignment.
    const bool moved = alignment > MallocAlignment;
    // Example on a 64-bit build with alignment 64: MallocAlignment is 16, so front = 16 + 63 = 79
    // bytes, enough to move the pointer to the next multiple of 64 while keeping the header in
    // front of it.
    const std::size_t front = moved ? sizeof(THeader) + alignment - 1 : sizeof(THeader);
    // Rejects sizes for which front + size would wrap around.
    if (size > SIZE_MAX - front)
        return nullptr;
    auto* block = static_cast<unsigned char*>(std::malloc(front + size));
    if (!block)
        return nullptr;
    unsigned char* pointer = block + sizeof(THeader);
    if (moved) {
        const auto start = reinterpret_cast<std::uintptr_t>(pointer);
        // If start % 64 is 16, the pointer moves up 48 bytes; if it is already 0, (64 - 0) % 64
        // moves it by 0.
        pointer += (alignment - start % alignment) % alignment;
    }
    *HeaderOf(pointer) = {block, size};
    ++Count;
    const std::size_t now = Bytes += size;
    std::size_t peak = Peak.load();
    // Raises Peak only when the new total is higher; a failed exchange reloads peak, and the loop
    // ends once another thread has raised it past now.
    while (now > peak && !Peak.compare_exchange_weak(peak, now)) {
    }
    return pointer;
}

void Keep(void* block) noexcept {
    const TKeptGuard guard;
    if (KeptCount == KeptCapacity) {
        const std::size_t capacity = KeptCapacity ? KeptCapacity * 2 : 256;
        void** grown = static_cast<void**>(std::realloc(Kept, capacity * sizeof(void*)));
        if (!grown)
            return; // no room to keep it: it leaks, still as it was left
        Kept = grown;
        KeptCapacity = capacity;
    }
    Kept[KeptCount++] = block;
}

void Release(void* pointer) noexcept {
    if (!pointer)
        return;
    // The header is copied out because free may release the memory it lives in.
    const THeader header = *HeaderOf(pointer);
    // Bytes drops in every mode, so kept blocks count as freed for TAllocationWatch.
    Bytes -= header.Size;
    switch (Freeing.load()) {
    case TFreeing::Release:
        std::free(header.Block);
        return;
    case TFreeing::Poison:
        std::memset(pointer, TPoisonFreedMemory::PoisonByte, header.Size);
        break;
    case TFreeing::Keep:
        break;
    }
    // Both the Keep and the Poison mode end here, holding the block back from reuse.
    Keep(header.Block);
}

void* AllocateOrThrow(std::size_t size, std::size_t alignment = DefaultAlignment) {
    if (void* pointer = Allocate(size, alignment))
        return pointer;
    throw std::bad_alloc();
}

void StartKeeping(TFreeing how) {
    TFreeing expected = TFreeing::Release;
    // The switch succeeds only from Release, so opening a second scope while one is active throws
    // and leaves the first one in force.
    if (!Freeing.compare_exchange_strong(expected, how))
        throw std::logic_error("freed memory is kept by another scope already");
    const TKeptGuard guard;
    // Only the count is reset; the array and its capacity carry over from earlier scopes.
    KeptCount = 0;
}

void StopKeeping() noexcept {
    // Switching back before freeing means a delete arriving meanwhile frees directly instead of
    // appending to the array being emptied.
    Freeing = TFreeing::Release;
    const TKeptGuard guard;
    for (std::size_t i = 0; i < KeptCount; ++i)
        std::free(Kept[i]);
    KeptCount = 0;
}

} // namespace

TAllocationWatch::TAllocationWatch() : FStartCount(Count.load()), FStartBytes(Bytes.load()) {
    // Peak is global, so this resets the high-water mark for every watch, and Seen reports the
    // rise above this watch's starting bytes.
    Peak = FStartBytes;
}

TAllocations TAllocationWatch::Seen() const {
    // The first value is the number of allocations since the start; the second is the highest live
    // byte count above the start.
    return {Count.load() - FStartCount, Peak.load() - FStartBytes};
}

TPoisonFreedMemory::TPoisonFreedMemory() {
    StartKeeping(TFreeing::Poison);
}

TPoisonFreedMemory::~TPoisonFreedMemory() {
    StopKeeping();
}

std::size_t TPoisonFreedMemory::PoisonedBlocks() const {
    // The lock is taken because other threads may be appending to the array at the same moment.
    const TKeptGuard guard;
    return KeptCount;
}

TKeepFreedMemory::TKeepFreedMemory() {
    StartKeeping(TFreeing::Keep);
}

TKeepFreedMemory::~TKeepFreedMemory() {
    StopKeeping();
}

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
// The aligned forms pass the requested alignment; every form of delete below ignores its size and
// alignment arguments, because the header holds what Release needs.
void* operator new(std::size_t size, std::align_val_t alignment) {
    return AllocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return AllocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return Allocate(size, static_cast<std::size_t>(alignment));
}

void operator delete(void* pointer) noexcept {
    Release(pointer);
}
void operator delete[](void* pointer) noexcept {
    Release(pointer);
}
void operator delete(void* pointer, std::size_t) noexcept {
    Release(pointer);
}
void operator delete[](void* pointer, std::size_t) noexcept {
    Release(pointer);
}
void operator delete(void* pointer, const std::nothrow_t&) noexcept {
    Release(pointer);
}
void operator delete[](void* pointer, const std::nothrow_t&) noexcept {
    Release(pointer);
}
void operator delete(void* pointer, std::align_val_t) noexcept {
    Release(pointer);
}
void operator delete[](void* pointer, std::align_val_t) noexcept {
    Release(pointer);
}
void operator delete(void* pointer, std::size_t, std::align_val_t) noexcept {
    Release(pointer);
}
void operator delete[](void* pointer, std::size_t, std::align_val_t) noexcept {
    Release(pointer);
}
void operator delete(void* pointer, std::align_val_t, const std::nothrow_t&) noexcept {
    Release(pointer);
}
void operator delete[](void* pointer, std::align_val_t, const std::nothrow_t&) noexcept {
    Release(pointer);
}
