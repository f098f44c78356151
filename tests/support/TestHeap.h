#pragma once
// The test programs' heap. Linking TestHeap.cpp replaces every form of
// operator new and delete for the whole program, once; on it a test can
// - count what a call allocates (TAllocationWatch),
// - poison freed blocks and keep them back from reuse for a scope, so code
//   still holding a freed object reads poison: a virtual call or a pointer
//   taken from it faults, a count reads as nonsense (TPoisonFreedMemory),
// - keep freed blocks as their destructors left them for a scope, so code
//   reading a freed object finds its last values rather than whatever the
//   heap wrote there (TKeepFreedMemory).
// Kept blocks go back to the heap when their scope ends. One keeping scope
// at a time.

#include <cstddef>

struct TAllocations {
    std::size_t Count = 0;     // allocations since the watch began
    std::size_t PeakBytes = 0; // most bytes allocated at once, above the start
};

// Watches the allocations of every thread from its construction on.
class TAllocationWatch {
public:
    TAllocationWatch();
    TAllocations Seen() const;

private:
    std::size_t FStartCount;
    std::size_t FStartBytes;
};

class TPoisonFreedMemory {
public:
    static constexpr unsigned char PoisonByte = 0xDD;

    TPoisonFreedMemory();
    ~TPoisonFreedMemory();
    TPoisonFreedMemory(const TPoisonFreedMemory&) = delete;
    TPoisonFreedMemory& operator=(const TPoisonFreedMemory&) = delete;

    // How many blocks were freed (and poisoned) in this scope so far.
    std::size_t PoisonedBlocks() const;
};

class TKeepFreedMemory {
public:
    TKeepFreedMemory();
    ~TKeepFreedMemory();
    TKeepFreedMemory(const TKeepFreedMemory&) = delete;
    TKeepFreedMemory& operator=(const TKeepFreedMemory&) = delete;
};
