#pragma once
// The start-up time of a program the end-to-end driver has just started: from
// a moment taken before the start to its visible top-level window of the
// given title. Shared by the benchmarks that compare the program with the
// bare Win32 one.

#include "BenchReport.h"

#include "tests/e2e/Driver.h"

#include <string_view>

// Looked for every 2 ms: start-ups differ by tens of milliseconds, and a
// coarser poll rounds every start up to its own interval.
inline constexpr DWORD StartupPollMs = 2;

// Milliseconds from start until the window is shown, or a negative value when
// it did not show within timeoutSeconds. The caption's length is asked of the
// window itself (WM_GETTEXTLENGTH), so a window counts once it is visible and its
// program answers messages, as a user would see it.
inline double MillisecondsUntilShown(const e2e::TAppDriver& driver, std::string_view title,
                                     LARGE_INTEGER start, double timeoutSeconds = 30.0) {
    const auto shown = [&] {
        for (HWND window : e2e::VisibleTopLevelWindowsOf(driver.ProcessId()))
            if (e2e::Caption(window) == title)
                return true;
        return false;
    };
    while (!shown()) {
        if (SecondsSince(start) >= timeoutSeconds)
            return -1.0;
        Sleep(StartupPollMs);
    }
    return SecondsSince(start) * 1000.0;
}
