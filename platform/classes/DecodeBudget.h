#pragma once
// The bound on what readers decode from data they cannot trust: a bitmap's
// rows, a list's lines, a compressed block's bytes. A read opens a budget
// for as long as it runs (the form reader one for the whole form, a kit list
// its own limit inside it), and every reader charges what it is about to
// make before it allocates it, so a few bytes claiming gigabytes are
// refused while they are still a few bytes.

#include "platform/rtl/Exceptions.h"

#include <cstdint>

// What one read may decode unless it says otherwise.
inline constexpr std::int64_t DefaultDecodeLimit = std::int64_t{256} << 20;

// More decoded data than the open budget allows; nothing was allocated for
// it.
DECLARE_EXCEPTION(EDecodeLimit, EReadError);
[[noreturn]] void RaiseDecodeLimit();

// An open budget of this thread. Scopes nest, and a charge counts against
// every open one; outside any scope each charge may reach
// DefaultDecodeLimit on its own.
class TDecodeBudget {
public:
    explicit TDecodeBudget(std::int64_t limit = DefaultDecodeLimit);
    ~TDecodeBudget();
    TDecodeBudget(const TDecodeBudget&) = delete;
    TDecodeBudget& operator=(const TDecodeBudget&) = delete;

    std::int64_t Remaining() const { return FRemaining; }

    // What the next charge may take: the least any open scope has left.
    static std::int64_t Allowance();
    // Counts Bytes against every open scope; EDecodeLimit when one of them
    // has less left.
    static void Charge(std::int64_t bytes);

private:
    TDecodeBudget* FOuter;
    std::int64_t FRemaining;
};
