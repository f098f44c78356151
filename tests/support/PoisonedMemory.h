#pragma once
// While a TPoisonFreedMemory lives, every block freed through operator
// delete is filled with PoisonByte and kept back from reuse, so that code
// still holding a freed object reads poison: a virtual call or a pointer
// taken from it faults, a count reads as nonsense. The blocks are released
// when the scope ends. Linking this file replaces operator new and delete
// for the whole test program.

#include <cstddef>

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
