#pragma once
// A bound on a step that may never return: code under test that loops, or
// blocks in a read no one will ever answer, cannot be interrupted from the
// test's own thread. A watchdog thread waits for the step; when the bound
// passes first, it writes what was waited for and ends the test program
// with a failure, so the run fails within the bound instead of hanging.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

class TWatchdog {
public:
    // Arms the bound for the step described by what ("the split to refuse
    // CON.csv", ...); the destructor disarms it.
    TWatchdog(std::string what, std::chrono::milliseconds bound);
    ~TWatchdog();
    TWatchdog(const TWatchdog&) = delete;
    TWatchdog& operator=(const TWatchdog&) = delete;

private:
    void Watch(std::string what, std::chrono::milliseconds bound);

    std::mutex FLock;
    std::condition_variable FDone;
    bool FDisarmed = false;
    std::thread FThread;
};

// Bounds every test of the program: each must finish within bound.
void BoundEveryTest(std::chrono::milliseconds bound);
