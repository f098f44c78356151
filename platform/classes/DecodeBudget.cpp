/*
 * Keeps a per-thread stack of nested budgets: each constructor pushes itself as the innermost
 * scope and the destructor restores the outer one, so scopes must close in reverse order of
 * opening.
 */
#include "platform/classes/DecodeBudget.h"

#include <algorithm>

namespace {

// The open scopes of this thread, innermost first.
thread_local TDecodeBudget* CurrentBudget = nullptr;

} // namespace

void RaiseDecodeLimit() {
    throw EDecodeLimit("Die entpackten Daten überschreiten die erlaubte Größe");
}

TDecodeBudget::TDecodeBudget(std::int64_t limit)
    : FOuter(CurrentBudget), FRemaining(std::max<std::int64_t>(limit, 0)) {
    CurrentBudget = this;
}

TDecodeBudget::~TDecodeBudget() {
    CurrentBudget = FOuter;
}

std::int64_t TDecodeBudget::Allowance() {
    if (!CurrentBudget)
        return DefaultDecodeLimit;
    // The least remaining wins: an outer scope with 100 left and an inner one with 500 left allow
    // 100.
    std::int64_t least = CurrentBudget->FRemaining;
    for (const TDecodeBudget* b = CurrentBudget->FOuter; b; b = b->FOuter)
        least = std::min(least, b->FRemaining);
    return least;
}

void TDecodeBudget::Charge(std::int64_t bytes) {
    // The check comes before any subtraction, so a refused charge leaves every open scope
    // unchanged.
    if (bytes > Allowance())
        RaiseDecodeLimit();
    for (TDecodeBudget* b = CurrentBudget; b; b = b->FOuter)
        b->FRemaining -= bytes;
}
