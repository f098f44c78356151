/*
 * Tests a pool that runs one window timer and, on each WM_TIMER, advances its tick counter and
 * fires each enabled entry whose divider divides the tick, through the entry's own event or else
 * the pool's OnTimer. The fixture records each exception report's text and sender and makes a pool
 * whose timer never fires during a test. Tests add and enable entries, call UpdateTimer(true) to
 * make the window and start the timer, then send WM_TIMER themselves. Further cases cover counter
 * wrap, MaxCount, nested ticks, handlers freeing entries or the pool, and the window's release.
 */
#include "components/base/kitclass.h"

#include "platform/controls/ExceptionHook.h"
#include "platform/graphics/HandleCount.h"
#include "platform/rtl/Exceptions.h"
#include "tests/e2e/Wait.h"
#include "tests/support/TestHeap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>
#include <windows.h>

namespace {

// The window timer itself never fires during a test: the interval is the
// longest there is, and every tick is a WM_TIMER sent by the test.
constexpr TKitTimerInterval NeverDuringATest = 65535;

// What one call of the pool's event received; Counter is the entry's counter after that firing.
struct TFiring {
    TObject* Sender;
    std::uint16_t Ident;
    std::int32_t Counter;
};

class KitTimerPool : public ::testing::Test {
protected:
    // The handler is installed before the pool exists. OnReport runs inside each report, after its
    // text and sender are recorded.
    void SetUp() override {
        SetExceptionHandler([this](TObject* sender, const std::exception& e) {
            Reported.push_back(e.what());
            ReportSenders.push_back(sender);
            if (OnReport)
                OnReport();
        });
        Pool = new TKitTimerPool(nullptr, NeverDuringATest);
        Pool->OnTimer = PoolEvent();
    }
    // The pool is freed before the exception handler is removed.
    void TearDown() override {
        FreeAndNil(Pool);
        SetExceptionHandler(nullptr);
    }

    // Records every firing of a pool's own event.
    TKitTimerPoolEvent PoolEvent() { return TKitTimerPoolEvent::Of<&KitTimerPool::PoolFired>(this); }
    void PoolFired(TObject* sender, std::uint16_t ident, std::int32_t counter) {
        Firings.push_back({sender, ident, counter});
    }
    // Sets the fields and enables the entry last. The default maxCount of 0 is reached only when
    // the counter wraps round to 0 (see EntryCounterContinuesAtZero), so it stops no entry in
    // these tests.
    TKitTimerEntry* AddEntry(std::uint16_t ident, std::int32_t divider, std::int32_t maxCount = 0) {
        TKitTimerEntry* entry = Pool->AddEntry();
        entry->Ident = ident;
        entry->Divider = divider;
        entry->MaxCount = maxCount;
        entry->Enabled = true;
        return entry;
    }
    // SendMessage calls the window procedure directly, so each tick has run when the call returns.
    // Timer id 1 is the id the tests pass to KillTimer.
    void SendTicks(int count) {
        for (int i = 0; i < count; ++i)
            ::SendMessageA(Pool->TimerWindow(), WM_TIMER, 1, 0);
    }
    std::vector<int> FiredIdents() const {
        std::vector<int> idents;
        for (const TFiring& f : Firings)
            idents.push_back(f.Ident);
        return idents;
    }

    TKitTimerPool* Pool = nullptr;
    std::vector<TFiring> Firings;
    std::vector<std::string> Reported;
    std::vector<TObject*> ReportSenders;
    // Runs inside the report, as a modal error box would.
    std::function<void()> OnReport;
};

// Handlers of entries' own events.
struct TEntryHandler {
    std::vector<TObject*> Senders;
    // The pool that Nest sends its tick to.
    TKitTimerPool* Pool = nullptr;
    // The entry FreeOther deletes; reset to null afterwards so it is deleted once.
    TKitTimerEntry* ToFree = nullptr;
    void Fired(TObject* sender) { Senders.push_back(sender); }
    void Raise(TObject* sender) {
        Senders.push_back(sender);
        throw EInvalidOperation("Fehler im Zeitgeber");
    }
    void Nest(TObject* sender) {
        Senders.push_back(sender);
        // A handler that pumps messages: the nested timer message is dropped.
        ::SendMessageA(Pool->TimerWindow(), WM_TIMER, 1, 0);
    }
    void FreeOther(TObject* sender) {
        Senders.push_back(sender);
        delete ToFree;
        ToFree = nullptr;
    }
    // The handler's own entry, deleted by FreeSelf while its event runs.
    TKitTimerEntry* Self = nullptr;
    void FreeSelf(TObject* sender) {
        Senders.push_back(sender);
        delete Self;
        Self = nullptr;
    }
    // Throws a value that is not a std::exception.
    void ThrowForeign(TObject* sender) {
        Senders.push_back(sender);
        throw 42;
    }
};

// A pool whose memory is kept, filled with a mark, when it is freed: a
// write to the freed pool changes the mark. One at a time.
class TMarkedPool : public TKitTimerPool {
public:
    using TKitTimerPool::TKitTimerPool;
    // Freed memory is filled with this byte, so MarkKept can tell whether anything wrote into the
    // pool after its deletion.
    static constexpr unsigned char Mark = 0xA5;
    // Every TMarkedPool lives in the one Storage block, so only one may exist at a time. A size
    // larger than the block raises bad_alloc.
    static void* operator new(std::size_t size) {
        if (size > sizeof Storage)
            throw std::bad_alloc();
        return Storage;
    }
    // Keeps the block and fills it with Mark instead of releasing it.
    static void operator delete(void* p, std::size_t size) { std::memset(p, Mark, size); }
    // Checks the first sizeof(TMarkedPool) bytes, not the spare ones after them.
    static bool MarkKept() {
        return std::all_of(std::begin(Storage), std::begin(Storage) + sizeof(TMarkedPool),
                           [](unsigned char b) { return b == Mark; });
    }

private:
    // Aligned for any type, with 64 bytes to spare beyond a TKitTimerPool.
    alignas(std::max_align_t) static inline unsigned char Storage[sizeof(TKitTimerPool) + 64];
};

// Frees the pool from inside an entry's handler; Raise then throws as well.
struct TPoolFreer {
    TKitTimerPool* Pool = nullptr;
    void Free(TObject*) { ::Free(Pool); }
    void Raise(TObject*) {
        ::Free(Pool);
        throw EInvalidOperation("nach dem Freigeben");
    }
};

} // namespace

// A pool made without an interval has 1000 and has no window before UpdateTimer.
TEST_F(KitTimerPool, StartsStoppedWithoutWindow) {
    TKitTimerPool plain(nullptr);
    EXPECT_EQ(plain.MinInterval(), 1000);
    EXPECT_FALSE(plain.Running());
    EXPECT_FALSE(plain.Busy());
    EXPECT_EQ(plain.TimerWindow(), nullptr);
    EXPECT_EQ(plain.EntryCount(), 0);
    EXPECT_FALSE(plain.HasOnTimer());
    EXPECT_EQ(plain.ClassName(), "TKitTimerPool");
    EXPECT_TRUE(plain.Is<TKitComponent>());
}

// Outside loading and design, SetMinInterval is ignored, so 50 stays 50. Under csLoading 200 is
// taken, and under csDesigning 75.
TEST_F(KitTimerPool, MinIntervalIsFixedAtRunTime) {
    TKitTimerPool pool(nullptr, 50);
    EXPECT_EQ(pool.MinInterval(), 50);
    pool.SetMinInterval(200);
    EXPECT_EQ(pool.MinInterval(), 50);
    pool.IncludeState(csLoading);
    pool.SetMinInterval(200);
    pool.ExcludeState(csLoading);
    EXPECT_EQ(pool.MinInterval(), 200);
    pool.IncludeState(csDesigning);
    pool.SetMinInterval(75);
    EXPECT_EQ(pool.MinInterval(), 75);
}

// The published range of 1 to 65535 makes NeverDuringATest the largest interval allowed.
TEST_F(KitTimerPool, PublishedProperties) {
    const TPropInfo* interval = TKitTimerPool::StaticClassInfo().Properties().Find("MinInterval");
    ASSERT_NE(interval, nullptr);
    EXPECT_EQ(interval->Default, 1000);
    EXPECT_EQ(interval->MinValue, 1);
    EXPECT_EQ(interval->MaxValue, 65535);
    EXPECT_NE(TKitTimerPool::StaticClassInfo().Properties().Find("OnTimer"), nullptr);
    EXPECT_NE(TKitTimerPool::StaticClassInfo().Properties().Find("About"), nullptr);
}

// KillTimer failing shows that no timer with id 1 was set on the window. A disabled entry also
// keeps the timer off.
TEST_F(KitTimerPool, WithoutEnabledEntriesTheWindowIsMadeButNoTimerSet) {
    Pool->UpdateTimer(true);
    ASSERT_NE(Pool->TimerWindow(), nullptr);
    EXPECT_TRUE(::IsWindow(Pool->TimerWindow()));
    EXPECT_FALSE(Pool->Running());
    EXPECT_FALSE(::KillTimer(Pool->TimerWindow(), 1));

    AddEntry(1, 1)->Enabled = false;
    Pool->UpdateTimer(true);
    EXPECT_FALSE(Pool->Running());
}

// After starting, the tick counter reads 1, so the first tick is tick 1.
TEST_F(KitTimerPool, StartingAndStoppingTheWindowTimer) {
    AddEntry(1, 1);
    Pool->UpdateTimer(true);
    EXPECT_TRUE(Pool->Running());
    EXPECT_EQ(Pool->TickCounter(), 1);
    HWND window = Pool->TimerWindow();
    Pool->UpdateTimer(false);
    EXPECT_FALSE(Pool->Running());
    EXPECT_EQ(Pool->TimerWindow(), window); // one window for the pool's life
    EXPECT_FALSE(::KillTimer(window, 1));   // the timer is gone
}

TEST_F(KitTimerPool, DividersSelectTheTicks) {
    AddEntry(1, 1);
    AddEntry(2, 2);
    AddEntry(4, 4);
    Pool->UpdateTimer(true);
    SendTicks(4);
    // Ticks 1..4: 1 | 1,2 | 1 | 1,2,4, each tick in entry order.
    EXPECT_EQ(FiredIdents(), (std::vector<int>{1, 1, 2, 1, 1, 2, 4}));
    EXPECT_EQ(Pool->Entry(0)->Counter, 4);
    EXPECT_EQ(Pool->Entry(1)->Counter, 2);
    EXPECT_EQ(Pool->Entry(2)->Counter, 1);
    // Four ticks from 1 leave the tick counter at 5.
    EXPECT_EQ(Pool->TickCounter(), 5);
    for (const TFiring& f : Firings)
        EXPECT_EQ(f.Sender, Pool);
    EXPECT_EQ(Firings.back().Counter, 1);
    EXPECT_EQ(Firings[5].Counter, 2); // entry 2's second firing
}

TEST_F(KitTimerPool, MaxCountDisablesAfterTheLastFiring) {
    TKitTimerEntry* entry = AddEntry(7, 4, 3);
    Pool->UpdateTimer(true);
    SendTicks(20);
    // Ticks 4, 8 and 12 fire; the entry turns itself off at the third.
    ASSERT_EQ(Firings.size(), 3u);
    EXPECT_EQ(Firings[2].Counter, 3);
    EXPECT_FALSE(entry->Enabled);
    EXPECT_EQ(entry->Counter, 3);
    EXPECT_TRUE(Pool->Running()); // stops only at the next UpdateTimer
    // EnabledCount already counts the entry as off, while the timer still runs.
    EXPECT_EQ(Pool->EnabledCount(), 0);
}

TEST_F(KitTimerPool, DisabledEntriesAndDividersBelowOneNeverFire) {
    AddEntry(1, 0);
    AddEntry(2, -3);
    AddEntry(3, 1)->Enabled = false;
    AddEntry(4, 1);
    Pool->UpdateTimer(true);
    SendTicks(3);
    EXPECT_EQ(FiredIdents(), (std::vector<int>{4, 4, 4}));
    // Even tick 0, where every divider divides, skips them.
    Firings.clear();
    Pool->SetTickCounter(0);
    SendTicks(1);
    EXPECT_EQ(FiredIdents(), (std::vector<int>{4}));
}

// An entry with its own OnTimer gets the pool as sender, and the pool's event is not called for
// it. Entry 2 still goes to the pool's event.
TEST_F(KitTimerPool, EntryEventReplacesThePoolEvent) {
    TEntryHandler handler;
    TKitTimerEntry* own = AddEntry(1, 1);
    own->OnTimer = TNotifyEvent::Of<&TEntryHandler::Fired>(&handler);
    AddEntry(2, 1);
    Pool->UpdateTimer(true);
    SendTicks(2);
    EXPECT_EQ(handler.Senders, (std::vector<TObject*>{Pool, Pool}));
    EXPECT_EQ(FiredIdents(), (std::vector<int>{2, 2}));
    EXPECT_EQ(own->Counter, 2);
}

// With no event at all the entry still counts and stops at MaxCount 2, so the third tick leaves
// its counter at 2.
TEST_F(KitTimerPool, WithoutAnyEventTheCounterStillAdvances) {
    Pool->OnTimer = nullptr;
    TKitTimerEntry* entry = AddEntry(1, 1, 2);
    Pool->UpdateTimer(true);
    SendTicks(3);
    EXPECT_EQ(entry->Counter, 2);
    EXPECT_FALSE(entry->Enabled);
}

TEST_F(KitTimerPool, TickCounterContinuesAtZeroAfterTheLargestValue) {
    AddEntry(1, 1);
    AddEntry(3, 3);
    Pool->UpdateTimer(true);
    // The next tick is INT32_MAX; after it the counter is 0, not negative.
    Pool->SetTickCounter(INT32_MAX);
    SendTicks(1); // 2147483647 is prime: only divider 1 fires
    EXPECT_EQ(FiredIdents(), (std::vector<int>{1}));
    EXPECT_EQ(Pool->TickCounter(), 0);
    SendTicks(1); // tick 0 fires every enabled entry
    EXPECT_EQ(FiredIdents(), (std::vector<int>{1, 1, 3}));
    EXPECT_EQ(Pool->TickCounter(), 1);
}

// FireEntry fires one entry directly, outside a tick. From INT32_MAX the counter goes to 0, which
// is not MaxCount 5, so the entry stays enabled.
TEST_F(KitTimerPool, EntryCounterContinuesAtZero) {
    TKitTimerEntry* entry = AddEntry(1, 1, 5);
    entry->Counter = INT32_MAX;
    Pool->FireEntry(entry);
    EXPECT_EQ(entry->Counter, 0);
    EXPECT_EQ(Firings.back().Counter, 0);
    EXPECT_TRUE(entry->Enabled);
    // A maximum of 0 is reached by the wrapped counter.
    entry->MaxCount = 0;
    entry->Counter = INT32_MAX;
    Pool->FireEntry(entry);
    EXPECT_FALSE(entry->Enabled);
}

// FireEntry on a disabled entry neither counts nor calls an event.
TEST_F(KitTimerPool, FireEntrySkipsADisabledEntry) {
    TKitTimerEntry* entry = AddEntry(1, 1);
    entry->Enabled = false;
    Pool->FireEntry(entry);
    EXPECT_EQ(entry->Counter, 0);
    EXPECT_TRUE(Firings.empty());
}

TEST_F(KitTimerPool, ARaisingHandlerStopsNeitherTheTickNorTheEntriesAfterIt) {
    // The real timer, until the first entry raised on four ticks; an entry
    // of divider 2 and one of divider 1 follow it.
    TOwnedPtr<TKitTimerPool> pool(new TKitTimerPool(nullptr, 1));
    pool->OnTimer = PoolEvent();
    TEntryHandler handler;
    for (const std::int32_t divider : {1, 2, 1}) {
        TKitTimerEntry* entry = pool->AddEntry();
        // Idents 1, 2 and 3, taken from the entry count after each add.
        entry->Ident = static_cast<std::uint16_t>(pool->EntryCount());
        entry->Divider = divider;
        entry->Enabled = true;
    }
    // Entry 1 raises on every tick and has its own event, so only entries 2 and 3 reach the pool's
    // event. Ticks 1 to 4 give 3 | 2,3 | 3 | 2,3, the six idents checked below.
    pool->Entry(0)->OnTimer = TNotifyEvent::Of<&TEntryHandler::Raise>(&handler);
    pool->UpdateTimer(true);
    // One message at a time, so that no fifth tick slips in.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    MSG msg;
    // Ends once entry 1 has run four times; the assertion inside gives up after five seconds.
    while (handler.Senders.size() < 4) {
        ASSERT_TRUE(std::chrono::steady_clock::now() < deadline)
            << "timed out after 5 s waiting for four ticks of the real timer through the raising "
               "entry";
        // Dispatches one waiting message, or else waits up to 50 ms for new input before looking
        // again.
        if (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageA(&msg);
        else
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
    pool->UpdateTimer(false);
    // Four ticks from 1 leave 5. Each raise was reported with the pool as sender, and the pool is
    // not left busy.
    EXPECT_EQ(pool->TickCounter(), 5);
    EXPECT_EQ(FiredIdents(), (std::vector<int>{3, 2, 3, 3, 2, 3}));
    EXPECT_EQ(Reported, std::vector<std::string>(4, "Fehler im Zeitgeber"));
    EXPECT_EQ(ReportSenders, std::vector<TObject*>(4, pool.get()));
    EXPECT_FALSE(pool->Busy());
}

// Each of the two sent ticks calls Nest, whose own tick arrives while the handler runs and is
// dropped. That gives two calls, and the counter goes from 1 to 3, not 5.
TEST_F(KitTimerPool, TimerMessageDuringAHandlerIsDropped) {
    TEntryHandler handler;
    handler.Pool = Pool;
    AddEntry(1, 1)->OnTimer = TNotifyEvent::Of<&TEntryHandler::Nest>(&handler);
    Pool->UpdateTimer(true);
    SendTicks(2);
    EXPECT_EQ(handler.Senders.size(), 2u);
    EXPECT_EQ(Pool->TickCounter(), 3);
    EXPECT_FALSE(Pool->Busy());
}

// Ticks while paused fire nothing and leave the tick counter at 1; after Resume the next tick
// fires again.
TEST_F(KitTimerPool, PausedPoolFiresNothing) {
    AddEntry(1, 1);
    Pool->UpdateTimer(true);
    Pool->Pause();
    SendTicks(2);
    EXPECT_TRUE(Firings.empty());
    EXPECT_EQ(Pool->TickCounter(), 1);
    Pool->Resume();
    SendTicks(1);
    EXPECT_EQ(Firings.size(), 1u);
}

// Entry 1's handler deletes entry 2 during the tick; entry 2 must not fire and entry 3 still does.
// Entry 1 has its own event, so only ident 3 is recorded.
TEST_F(KitTimerPool, HandlerMayFreeALaterEntry) {
    TEntryHandler handler;
    TKitTimerEntry* first = AddEntry(1, 1);
    handler.ToFree = AddEntry(2, 1);
    AddEntry(3, 1);
    first->OnTimer = TNotifyEvent::Of<&TEntryHandler::FreeOther>(&handler);
    Pool->UpdateTimer(true);
    {
        const TKeepFreedMemory keep; // the freed entry still reads as enabled
        SendTicks(1);
    }
    EXPECT_EQ(Pool->EntryCount(), 2);
    EXPECT_EQ(FiredIdents(), (std::vector<int>{3}));
}

// Deleting an entry removes it from the pool, and the next entry moves to index 0.
TEST_F(KitTimerPool, FreeingAnEntryTakesItOutOfThePool) {
    TKitTimerEntry* entry = AddEntry(1, 1);
    AddEntry(2, 1);
    delete entry;
    ASSERT_EQ(Pool->EntryCount(), 1);
    EXPECT_EQ(Pool->Entry(0)->Ident, 2);
}

// ClearEntries also stops a running timer.
TEST_F(KitTimerPool, ClearEntriesStopsAndEmpties) {
    AddEntry(1, 1);
    AddEntry(2, 1);
    Pool->UpdateTimer(true);
    Pool->ClearEntries();
    EXPECT_EQ(Pool->EntryCount(), 0);
    EXPECT_FALSE(Pool->Running());
    EXPECT_FALSE(::KillTimer(Pool->TimerWindow(), 1));
}

// Messages other than WM_TIMER reach the default procedure, so window text that is set reads back
// unchanged.
TEST_F(KitTimerPool, OtherMessagesGoToTheDefaultProcedure) {
    Pool->UpdateTimer(false);
    ::SetWindowTextA(Pool->TimerWindow(), "Zeitgeber");
    char text[32] = {};
    ::GetWindowTextA(Pool->TimerWindow(), text, sizeof text);
    EXPECT_STREQ(text, "Zeitgeber");
}

// The pool's window adds one live window handle while it exists, and the count is back after Free.
TEST_F(KitTimerPool, DestroyReleasesWindowAndTimer) {
    const std::int64_t windowsBefore = LiveHandleCount(THandleKind::Window);
    auto* pool = new TKitTimerPool(nullptr, NeverDuringATest);
    pool->AddEntry()->Enabled = true;
    pool->UpdateTimer(true);
    HWND window = pool->TimerWindow();
    EXPECT_EQ(LiveHandleCount(THandleKind::Window), windowsBefore + 1);
    Free(pool);
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_EQ(LiveHandleCount(THandleKind::Window), windowsBefore);
}

TEST_F(KitTimerPool, APoolReleasesItsWindowWhateverItsState) {
    // State 0 is never started, 1 is left running, and 2 is started then stopped. Only started
    // pools have a window, and none may leave one behind.
    for (int state = 0; state < 3; ++state) {
        const std::int64_t windowsBefore = LiveHandleCount(THandleKind::Window);
        auto* pool = new TKitTimerPool(nullptr, 50);
        if (state > 0) {
            pool->AddEntry()->Enabled = true;
            pool->UpdateTimer(true);
        }
        if (state > 1)
            pool->UpdateTimer(false);
        const HWND window = pool->TimerWindow();
        EXPECT_EQ(window != nullptr, state > 0) << state;
        Free(pool);
        EXPECT_EQ(LiveHandleCount(THandleKind::Window), windowsBefore) << state;
        if (window) {
            EXPECT_FALSE(::IsWindow(window)) << state;
        }
    }
}

TEST_F(KitTimerPool, ARaisingTickUnderAModalLoopOpensOneReportAtATime) {
    // The real timer ticks every 10 ms; each report pumps messages, as a
    // modal error box does, until two more ticks have come through it. Each
    // report must finish before the next.
    TEntryHandler handler;
    TOwnedPtr<TKitTimerPool> owned(new TKitTimerPool(nullptr, 10));
    TKitTimerPool* const pool = owned.get();
    TKitTimerEntry* entry = pool->AddEntry();
    entry->Enabled = true;
    entry->OnTimer = TNotifyEvent::Of<&TEntryHandler::Raise>(&handler);
    // Inside a report, dispatches messages until two timer messages have
    // come through; ticks that stop fail the test after five seconds.
    auto pumpTwoTicks = [] {
        // Each WM_TIMER subtracts 1 and other messages 0. Every message is dispatched, so ticks
        // reach the pool while the report is open.
        int count = 2;
        MSG msg;
        const bool ticked = e2e::WaitUntil(
            [&] {
                while (count > 0 && ::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                    count -= msg.message == WM_TIMER;
                    ::DispatchMessageA(&msg);
                }
                return count == 0;
            },
            e2e::TDuration(5000));
        EXPECT_TRUE(ticked) << "timed out after 5000 ms waiting for two ticks under the report";
    };
    int depth = 0;
    int deepest = 0;
    // depth rises for each report entered; a report opened inside another would make deepest 2.
    OnReport = [&] {
        ++depth;
        deepest = std::max(deepest, depth);
        if (depth == 1) // a nested report fails the test; it must not nest on
            pumpTwoTicks();
        --depth;
    };
    pool->UpdateTimer(true);
    e2e::WaitFor([&] { return Reported.size() >= 3; }, e2e::TDuration(5000),
                 "three reports of the raising entry");
    // Frees the pool while OnReport and the raising handler are still set, before the checks.
    owned.reset();
    EXPECT_EQ(deepest, 1);
    // The flag was cleared after each report, so the ticks went on.
    EXPECT_GE(Reported.size(), 3u);
    for (TObject* sender : ReportSenders)
        EXPECT_EQ(sender, pool);
}

// Entry 1 deletes itself in its handler, and entries 2 and 3 still fire on the same tick.
TEST_F(KitTimerPool, AnEntryFreeingItselfLetsTheNextOneFire) {
    TEntryHandler handler;
    handler.Self = AddEntry(1, 1);
    handler.Self->OnTimer = TNotifyEvent::Of<&TEntryHandler::FreeSelf>(&handler);
    AddEntry(2, 1);
    AddEntry(3, 1);
    Pool->UpdateTimer(true);
    SendTicks(1);
    EXPECT_EQ(Pool->EntryCount(), 2);
    EXPECT_EQ(FiredIdents(), (std::vector<int>{2, 3}));
}

TEST_F(KitTimerPool, AHandlerFreeingThePoolEndsTheTickWithoutTouchingIt) {
    // The first entry's handler frees the pool (then raises, the second
    // time): the entries after it do not fire, and nothing of the tick
    // writes to the freed pool.
    for (const bool raise : {false, true}) {
        // Each round makes a fresh TMarkedPool in the same storage, after the previous one was
        // freed during its tick.
        auto* pool = new TMarkedPool(nullptr, NeverDuringATest);
        TPoolFreer freer{pool};
        TKitTimerEntry* first = pool->AddEntry();
        first->Divider = 1;
        first->Enabled = true;
        first->OnTimer = raise ? TNotifyEvent::Of<&TPoolFreer::Raise>(&freer)
                               : TNotifyEvent::Of<&TPoolFreer::Free>(&freer);
        TKitTimerEntry* second = pool->AddEntry();
        second->Divider = 1;
        second->Enabled = true;
        pool->OnTimer = PoolEvent();
        pool->UpdateTimer(true);
        const HWND window = pool->TimerWindow();
        ::SendMessageA(window, WM_TIMER, 1, 0);
        // The intact mark shows nothing wrote into the freed pool. Neither entry 2 nor the pool's
        // event fired, and the window went with the pool.
        EXPECT_TRUE(TMarkedPool::MarkKept()) << raise;
        EXPECT_TRUE(Firings.empty()) << raise;
        EXPECT_FALSE(::IsWindow(window)) << raise;
        if (raise) {
            ASSERT_EQ(Reported.size(), 1u);
            EXPECT_EQ(ReportSenders[0], nullptr) << "the pool is gone";
        }
    }
}

// Negative counters go to 0 after one firing: the entry from -5 and the tick counter from -7, not
// -4 and -6.
TEST_F(KitTimerPool, NegativeCountersContinueAtZero) {
    TKitTimerEntry* entry = AddEntry(1, 1);
    entry->Counter = -5;
    Pool->UpdateTimer(true);
    Pool->SetTickCounter(-7);
    SendTicks(1);
    EXPECT_EQ(entry->Counter, 0);
    EXPECT_EQ(Firings.back().Counter, 0);
    EXPECT_EQ(Pool->TickCounter(), 0);
}

// A thrown int is reported with ForeignExceptionText and the pool as sender, and the pool is no
// longer busy.
TEST_F(KitTimerPool, AForeignExceptionIsReportedWithThePoolAsSender) {
    TEntryHandler handler;
    AddEntry(1, 1)->OnTimer = TNotifyEvent::Of<&TEntryHandler::ThrowForeign>(&handler);
    Pool->UpdateTimer(true);
    SendTicks(1);
    ASSERT_EQ(Reported.size(), 1u);
    EXPECT_EQ(Reported[0], ForeignExceptionText);
    EXPECT_EQ(ReportSenders[0], Pool);
    EXPECT_FALSE(Pool->Busy());
}

// At design time UpdateTimer(true) makes neither a window nor a timer, even with an enabled entry.
TEST_F(KitTimerPool, DesignTimePoolNeverMakesAWindow) {
    TKitTimerPool pool(nullptr, 50);
    pool.IncludeState(csDesigning);
    pool.AddEntry()->Enabled = true;
    pool.UpdateTimer(true);
    EXPECT_EQ(pool.TimerWindow(), nullptr);
    EXPECT_FALSE(pool.Running());
}
