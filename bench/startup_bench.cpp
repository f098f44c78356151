// Start-up of the real program beside the bare Win32 program (bare_window):
// each is started STARTS times (default 21), in turns so that neither has the
// warmer machine, and timed from just before CreateProcess to its main
// window shown (polled every 2 ms); each start is closed before the next.
// An earlier build of the program, when given, takes its turn in every round
// too, so that a change is measured against its base in the same run.
// Prints every time, the median and quartiles, and the ratios of the medians.
//   startup_bench TESSARO_EXE BARE_EXE [STARTS [EARLIER_TESSARO_EXE]]

#include "BenchReport.h"
#include "StartupClock.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {
struct TSubject {
    const char* Name;
    std::string Exe;
    const char* Title;
    std::vector<double> StartupMs;
};

double StartOnce(const TSubject& subject) {
    LARGE_INTEGER start{};
    QueryPerformanceCounter(&start);
    e2e::TAppDriver driver(subject.Exe);
    const double ms = MillisecondsUntilShown(driver, subject.Title, start);
    if (ms < 0)
        throw std::runtime_error(std::string(subject.Name) + " showed no window in 30 s");
    driver.WaitForMainWindow(subject.Title, 30s);
    if (!driver.RequestClose(10s))
        throw std::runtime_error(std::string(subject.Name) + " did not close");
    driver.WaitForExit();
    return ms;
}

// The value at fraction q of the sorted values (0.5: the median).
double Quantile(std::vector<double> values, double q) {
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(q * static_cast<double>(values.size() - 1) + 0.5)];
}

double Median(const TSubject& subject) {
    return Quantile(subject.StartupMs, 0.5);
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 5) {
        std::fprintf(stderr,
                     "usage: startup_bench TESSARO_EXE BARE_EXE [STARTS [EARLIER_TESSARO_EXE]]\n");
        return 2;
    }
    const int starts = argc >= 4 ? std::atoi(argv[3]) : 21;
    if (starts < 1) {
        std::fprintf(stderr, "startup_bench: STARTS must be at least 1\n");
        return 2;
    }
    std::vector<TSubject> subjects = {{"tessaro", argv[1], "Tessaro", {}},
                                      {"bare", argv[2], "Bare Win32", {}}};
    if (argc == 5)
        subjects.push_back({"earlier", argv[4], "Tessaro", {}});
    try {
        for (int round = 0; round < starts; ++round)
            for (TSubject& subject : subjects)
                subject.StartupMs.push_back(StartOnce(subject));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "startup_bench: %s\n", error.what());
        return 1;
    }
    for (const TSubject& subject : subjects) {
        std::printf("program=%s starts=%d startup_ms_median=%.1f q1=%.1f q3=%.1f times=",
                    subject.Name, starts, Median(subject), Quantile(subject.StartupMs, 0.25),
                    Quantile(subject.StartupMs, 0.75));
        for (size_t k = 0; k < subject.StartupMs.size(); ++k)
            std::printf("%s%.0f", k ? "," : "", subject.StartupMs[k]);
        std::printf("\n");
    }
    const double bare = Median(subjects[1]);
    for (const TSubject& subject : subjects)
        if (&subject != &subjects[1])
            std::printf("%s-bare: %.1f ms; %s/bare: %.2f\n", subject.Name, Median(subject) - bare,
                        subject.Name, Median(subject) / bare);
    return 0;
}
