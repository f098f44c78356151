// The copy engine against the plain reference, on random inputs: random line
// ends, Ctrl-Z runs, other bytes and UTF-8 marks; random limits, read and buffer sizes,
// first-block sizes, clocks and stop requests.

#include "SplitReference.h"
#include "SplitTestSupport.h"
#include "tests/platform/rtl/MemorySource.h"

#include "app/split/SplitCopier.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <sstream>
#include <string_view>

namespace {

std::string RandomData(std::mt19937& random) {
    static constexpr char bytes[] = {'\r', '\n', '\x1A', 'a', 'b', '\0', '\xE4', ';'};
    // Short lines mostly, so that many inputs pass a hundred lines.
    std::string data(random() % 4000, 'x');
    // Each byte comes from CR, LF and Ctrl-Z alone with a chance of lineEndWeight in 16, else from
    // all eight bytes. With weight 5, 5 of 16 picks are line-end bytes, and the other 11 still
    // land on those three entries three times in eight.
    const unsigned lineEndWeight = 2 + random() % 6;
    for (char& c : data) {
        const unsigned pick = random() % 16;
        c = pick < lineEndWeight ? bytes[random() % 3] : bytes[random() % std::size(bytes)];
    }
    // One input in four gets 0 to 39 Ctrl-Z bytes at its end. With the leading mark, an input is
    // at most 3999 + 39 + 3 = 4041 bytes.
    if (random() % 4 == 0) {
        data.append(random() % 40, '\x1A'); // an end-of-file mark
    }
    // A UTF-8 byte-order mark, whole or in part.
    static constexpr std::string_view mark = "\xEF\xBB\xBF";
    // A pick of 0 inserts the first two bytes of the mark, 1 to 3 the whole mark, and 4 or 5
    // nothing. So a sixth of the inputs start with a cut mark and half with the full one.
    if (const unsigned pick = random() % 6; pick < 4) {
        data.insert(0, mark.substr(0, pick == 0 ? 2 : 3));
    }
    return data;
}

// Shows bytes below 32 and from 127 up as \x and unpadded lowercase hex, so CR LF prints as
// \xd\xa. It is used only in failure messages.
std::string Visible(const std::string& text) {
    std::ostringstream out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte >= 127) {
            out << "\\x" << std::hex << static_cast<int>(byte) << std::dec;
        } else {
            out << c;
        }
    }
    return out.str();
}

// One random run's settings, and callbacks that behave the same for the
// engine and for the reference as long as both call them at the same moments.
struct TRandomRun {
    // 1 to 40 lines, the limit read until the second pump.
    std::int32_t Limit;
    // 1 to 300.
    std::int32_t NewLimit; // taken at the second pump
    // One run in three gets 100, 200 up to 600, otherwise 0.
    std::int64_t StopAt;   // the pump that sees a stop, 0 for none
    // One run in five starts 101 to 300 lines below 2^31, so longer inputs number lines past the
    // 32-bit signed maximum; other runs start at 1.
    std::int64_t FirstLine;
    // 1 to 64 bytes, given to both sides.
    std::size_t FirstBlockSize;
    // 2 to 81 bytes, used by the engine only.
    std::size_t BufferSize;
    // Two read sizes for TMemorySource, the first 1 to 100, the second 1 to 7.
    std::vector<std::size_t> Chunks;
    // Both sides seed their own clock from this, so their readings match as long as both read the
    // clock equally often.
    std::uint32_t ClockSeed;

    // Members are initialised in declaration order, which matches this list. The draws from random
    // therefore follow a fixed sequence, and seed 4711 gives the same runs each time.
    explicit TRandomRun(std::mt19937& random)
        : Limit(static_cast<std::int32_t>(1 + random() % 40)),
          NewLimit(static_cast<std::int32_t>(1 + random() % 300)),
          StopAt(random() % 3 == 0 ? 100 * (1 + random() % 6) : 0),
          FirstLine(random() % 5 == 0 ? (std::int64_t{1} << 31) - 300 + random() % 200 : 1),
          FirstBlockSize(1 + random() % 64),
          BufferSize(2 + random() % 80), Chunks{1 + random() % 100, 1 + random() % 7},
          ClockSeed(random()) {}

    struct TLog {
        std::vector<std::int64_t> Pumps;
    };

    // Each side passes its own clock, time, stop flag and limit, so the engine and the reference
    // share no state. The lambdas hold them by reference and Pump also holds this run, so all of
    // them must outlive the split.
    TSplitProgress Progress(TLog& log, std::mt19937& clock, std::int64_t& now, bool& stop,
                            std::int32_t& limit) const {
        TSplitProgress progress;
        // Each reading adds 0 to 7 ms and returns the new time: at 10 ms, a draw of 13 returns 15.
        progress.NowMs = [&clock, &now] { return now += clock() % 8; };
        progress.StopRequested = [&stop] { return stop; };
        progress.LineLimit = [&limit] { return limit; };
        progress.Pump = [this, &log, &stop, &limit](std::int64_t line) {
            log.Pumps.push_back(line);
            if (log.Pumps.size() == 2) {
                limit = NewLimit;
            }
            stop = StopAt != 0 && line % 1000 == StopAt % 1000 && line >= StopAt;
        };
        return progress;
    }
};

// 600 rounds from a fixed seed. Each round gives the same data and callbacks to ReferenceSplit and
// SplitStream, and requires the same parts, line count, stop flag, part count and pump lines.
TEST(SplitDifferential, AgreesWithTheReference) {
    std::mt19937 random(4711);
    int stopped = 0;
    int pumped = 0;
    for (int round = 0; round < 600; ++round) {
        const std::string data = RandomData(random);
        const TRandomRun run(random);

        TRandomRun::TLog expectedLog;
        std::mt19937 expectedClock(run.ClockSeed);
        std::int64_t expectedNow = 0;
        bool expectedStop = false;
        std::int32_t expectedLimit = run.Limit;
        const TReferenceSplit expected = ReferenceSplit(
            data,
            run.Progress(expectedLog, expectedClock, expectedNow, expectedStop, expectedLimit),
            run.FirstBlockSize, run.FirstLine);

        TRandomRun::TLog actualLog;
        std::mt19937 actualClock(run.ClockSeed);
        std::int64_t actualNow = 0;
        bool actualStop = false;
        std::int32_t actualLimit = run.Limit;
        // The engine reads the data in the run's chunk sizes, while the reference is handed the
        // whole string.
        TMemorySource source(data, run.Chunks);
        TMemoryParts parts;
        TSplitTuning tuning;
        tuning.BufferSize = run.BufferSize;
        tuning.FirstBlockSize = run.FirstBlockSize;
        tuning.FirstLine = run.FirstLine;
        const TSplitResult actual = SplitStream(
            source, parts, run.Progress(actualLog, actualClock, actualNow, actualStop, actualLimit),
            tuning);

        // gtest evaluates a streamed message only when its assertion fails, so this text is built
        // only then. It lists every setting and the data so the round can be repeated by hand.
        const auto context = [&] {
            std::ostringstream text;
            text << "round " << round << " limit " << run.Limit << "/" << run.NewLimit << " stop "
                 << run.StopAt << " first line " << run.FirstLine << " first block "
                 << run.FirstBlockSize << " buffer " << run.BufferSize << " data \""
                 << Visible(data) << '"';
            return text.str();
        };
        ASSERT_EQ(parts.Parts, expected.Parts) << context();
        ASSERT_EQ(actual.Lines, expected.Lines) << context();
        ASSERT_EQ(actual.Stopped, expected.Stopped) << context();
        ASSERT_EQ(actual.Parts, static_cast<std::int64_t>(expected.Parts.size())) << context();
        ASSERT_EQ(actualLog.Pumps, expectedLog.Pumps) << context();
        // Every part the engine opened must also have been closed.
        ASSERT_EQ(parts.Opens, parts.Closes) << context();
        // The loop ends by requiring more than 20 stopped rounds and more than 100 rounds with
        // repeated pumps, so the random settings really reach those paths.
        stopped += actual.Stopped ? 1 : 0;
        pumped += actualLog.Pumps.size() > 1 ? 1 : 0;
    }
    // The random inputs reach the interesting places.
    EXPECT_GT(stopped, 20);
    EXPECT_GT(pumped, 100);
}

// The same comparison through real files, with the source opened by SplitFiles and the parts read
// back from disk. The clock stands still, Pump does nothing, no stop is asked for, and the
// reference uses its default first line.
TEST(SplitDifferential, AgreesThroughFiles) {
    std::mt19937 random(815);
    TSplitFolder folder;
    for (int round = 0; round < 40; ++round) {
        const std::string data = RandomData(random);
        const std::int32_t limit = static_cast<std::int32_t>(1 + random() % 50);
        TSplitTuning tuning;
        // 2 to 301 bytes of buffer, and a first block of 1 to 100.
        tuning.BufferSize = 2 + random() % 300;
        tuning.FirstBlockSize = 1 + random() % 100;
        TSplitProgress limitOnly;
        limitOnly.LineLimit = [limit] { return limit; };
        limitOnly.NowMs = [] { return std::int64_t{0}; };
        limitOnly.Pump = [](std::int64_t) {};
        const TReferenceSplit expected = ReferenceSplit(data, limitOnly, tuning.FirstBlockSize);
        const TFileSplit actual = folder.Split(data, limit, tuning);
        ASSERT_EQ(actual.Parts, expected.Parts)
            << "round " << round << " \"" << Visible(data) << '"';
        ASSERT_EQ(actual.Result.Lines, expected.Lines);
    }
}

} // namespace
