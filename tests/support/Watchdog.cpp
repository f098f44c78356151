/*
 * Puts a time bound on a step using a second thread that waits on a condition variable until its
 * owner disarms it or the bound runs out. Disarming sets the flag under the lock, wakes the thread
 * and joins it. On timeout the thread writes the running test and the awaited step to stderr and
 * ends the process with code 3. A test listener arms a new watchdog at each test start and drops
 * it at each test end.
 */
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#ifdef _WIN32
#include <windows.h>
#endif

// FThread is declared last, so the lock, the condition and the flag exist before the watching
// thread starts.
TWatchdog::TWatchdog(std::string what, std::chrono::milliseconds bound)
    : FThread(&TWatchdog::Watch, this, std::move(what), bound) {}

TWatchdog::~TWatchdog() {
    {
        std::lock_guard<std::mutex> guard(FLock);
        FDisarmed = true;
    }
    FDone.notify_one();
    FThread.join();
}

void TWatchdog::Watch(std::string what, std::chrono::milliseconds bound) {
    std::unique_lock<std::mutex> guard(FLock);
    if (FDone.wait_for(guard, bound, [this] { return FDisarmed; }))
        return;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::fprintf(stderr, "\n%s: timed out after %lld ms waiting for %s; ending the test program\n",
                 test ? (std::string(test->test_suite_name()) + "." + test->name()).c_str()
                      : "(outside a test)",
                 static_cast<long long>(bound.count()), what.c_str());
    // Both streams are flushed here because _Exit runs no exit handlers and flushes nothing.
    std::fflush(stderr);
    std::fflush(stdout);
    // The test's thread is stuck: nothing may wait for it, not even the
    // run-time library's exit handlers.
#ifdef _WIN32
    ::TerminateProcess(::GetCurrentProcess(), 3);
#endif
    std::_Exit(3);
}

namespace {
class TEveryTestBound : public ::testing::EmptyTestEventListener {
public:
    explicit TEveryTestBound(std::chrono::milliseconds bound) : FBound(bound) {}
    void OnTestStart(const ::testing::TestInfo& test) override {
        FWatchdog = std::make_unique<TWatchdog>(
            std::string("the test ") + test.test_suite_name() + "." + test.name() + " to finish",
            FBound);
    }
    void OnTestEnd(const ::testing::TestInfo&) override { FWatchdog.reset(); }

private:
    std::chrono::milliseconds FBound;
    std::unique_ptr<TWatchdog> FWatchdog;
};
} // namespace

void BoundEveryTest(std::chrono::milliseconds bound) {
    ::testing::UnitTest::GetInstance()->listeners().Append(new TEveryTestBound(bound));
}
