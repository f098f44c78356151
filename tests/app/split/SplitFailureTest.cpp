// Failures during a split: what is raised and that every file is closed.

#include "SplitTestSupport.h"
#include "tests/platform/rtl/MemorySource.h"

#include "app/split/PartFiles.h"
#include "app/split/SplitCopier.h"
#include "platform/rtl/OSFile.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Progress with only the line limit set; every other callback stays empty.
TSplitProgress Limit(std::int32_t limit) {
    TSplitProgress progress;
    progress.LineLimit = [limit] { return limit; };
    return progress;
}

// The error code SplitLines raises, or 0 when it returns.
template <class Action> int ErrorCode(Action action) {
    // Exceptions other than EInOutError pass through to the test.
    try {
        action();
    } catch (const EInOutError& error) {
        return error.ErrorCode;
    }
    return 0;
}

// A missing source raises code 2 before any part exists, and the descriptor count is back where it
// was.
TEST(SplitFailure, MissingSource) {
    TSplitFolder folder;
    const TOSFolder output = folder.MakeOutput();
    // Counted before the split, so ExpectClosed compares against this point.
    const TOpenFiles open;
    EXPECT_EQ(ErrorCode([&] { SplitFiles(folder.File(L"fehlt.txt"), output, L".txt", Limit(10)); }),
              2);
    EXPECT_FALSE(std::filesystem::exists(folder.Part(0))); // nothing is created
    open.ExpectClosed({});
}

TEST(SplitFailure, MissingOutputFolder) {
    TSplitFolder folder;
    WriteWholeFile(folder.Source(), "a\r\n");
    const TOpenFiles open;
    // Two levels below a folder that does not exist, with a trailing separator. CreateNew must
    // raise code 3 here, not return empty.
    const std::filesystem::path output = folder.File(L"fehlt") / L"unter" / L"";
    EXPECT_EQ(ErrorCode([&] { TOSFolder::CreateNew(output.wstring()); }), 3);
    open.ExpectClosed({folder.Source()});
}

TEST(SplitFailure, PartThatCannotBeCreatedInTheMiddle) {
    TSplitFolder folder;
    WriteWholeFile(folder.Source(), NumberedLines(25));
    const TOSFolder output = folder.MakeOutput();
    std::filesystem::create_directory(folder.Part(1)); // a folder where part 1 goes
    const TOpenFiles open;
    EXPECT_EQ(ErrorCode([&] { SplitFiles(folder.Source(), output, L".txt", Limit(10)); }), 80);
    EXPECT_EQ(ReadWholeFile(folder.Part(0)), NumberedLines(9)); // complete and closed
    open.ExpectClosed({folder.Source(), folder.Part(0)});
}

// Real parts that meet a full disk after `room` bytes.
class TFillingParts : public TPartSink {
public:
    // Writes real part files into the held output folder; room is the number of bytes all parts
    // together may take.
    TFillingParts(const TOSFolder& folder, std::size_t room)
        : FFiles(folder, L".txt"), FRoom(room) {}
    void Open(std::int64_t part) override { FFiles.Open(part); }
    void Write(const char* bytes, std::size_t count) override {
        // A write larger than the room left raises 112 before any of its bytes reach the file, so
        // the file keeps only the earlier writes, each whole.
        if (count > FRoom) {
            throw EInOutError(InOutErrorCode(112));
        }
        FRoom -= count;
        FFiles.Write(bytes, count);
    }
    void Close() override { FFiles.Close(); }
    void Discard() noexcept override { FFiles.Discard(); }

private:
    TPartFiles FFiles;
    std::size_t FRoom;
};

// Where the device exists, a real write to it must raise ioErrorDiskFull. Then a sink that runs
// out of room must make the split raise that same code, keep part 0 and leave no part 1.
TEST(SplitFailure, AFullDiskGivesItsOwnTextAndRemovesOnlyTheCutPart) {
    // The system's codes for a full disk, from a real write where there is a
    // full device (Wine shows the Unix one on drive Z:).
#ifdef _WIN32
    const std::wstring device = L"Z:\\dev\\full";
#else
    const std::wstring device = L"/dev/full";
#endif
    if (std::filesystem::exists(device)) {
        TOSFile full = TOSFile::Create(device);
        EXPECT_EQ(ErrorCode([&] { full.Write("x", 1); }), ioErrorDiskFull);
    }
    EXPECT_EQ(EInOutError(InOutErrorCode(39)).Message(), "Zu wenig Speicherplatz");

    TSplitFolder folder;
    TMemorySource source(NumberedLines(25));
    const TOSFolder output = folder.MakeOutput();
    TFillingParts parts(output, 100); // part 0 holds 81 bytes, part 1 does not fit
    EXPECT_EQ(ErrorCode([&] { SplitStream(source, parts, Limit(10)); }), ioErrorDiskFull);
    EXPECT_EQ(ReadWholeFile(folder.Part(0)), NumberedLines(9));
    EXPECT_FALSE(std::filesystem::exists(folder.Part(1)));
}

#ifndef _WIN32 // Wine cannot make links
// A link at part 1's name is refused with code 80, and the file it points to keeps its text.
TEST(SplitFailure, APartNameThatIsALinkIsNotFollowed) {
    TSplitFolder folder;
    WriteWholeFile(folder.Source(), NumberedLines(25));
    const std::filesystem::path target = folder.File(L"Ziel.txt");
    WriteWholeFile(target, "fremd");
    const TOSFolder output = folder.MakeOutput();
    std::filesystem::create_symlink(target, folder.Part(1));
    EXPECT_EQ(ErrorCode([&] { SplitFiles(folder.Source(), output, L".txt", Limit(10)); }), 80);
    EXPECT_EQ(ReadWholeFile(target), "fremd");
}
#endif

// BeforeWrite gets the bytes written before the current write, so the first write that starts past
// 200 bytes raises 112. The close after it raises 5, yet the split must report 112. Close clears
// IsOpen before its hook, so the part counts as closed once.
TEST(SplitFailure, WriteFailureIsReportedNotTheCloseFailureAfterIt) {
    TMemorySource source(NumberedLines(100), {50});
    TMemoryParts parts;
    parts.BeforeWrite = [](std::size_t written) {
        if (written > 200) {
            throw EInOutError(112);
        }
    };
    parts.AfterClose = [] { throw EInOutError(5); };
    TSplitTuning tuning;
    tuning.BufferSize = 64;
    tuning.FirstBlockSize = 64;
    EXPECT_EQ(ErrorCode([&] { SplitStream(source, parts, Limit(1000), tuning); }), 112);
    EXPECT_EQ(parts.Closes, 1);
    EXPECT_FALSE(parts.IsOpen);
}

// With a limit of 100, all 30 lines go into one part, so the only close is the failing one.
TEST(SplitFailure, CloseFailureOnTheNormalPathIsRaised) {
    TMemorySource source(NumberedLines(30));
    TMemoryParts parts;
    parts.AfterClose = [] { throw EInOutError(101); };
    EXPECT_EQ(ErrorCode([&] { SplitStream(source, parts, Limit(100)); }), 101);
    EXPECT_EQ(parts.Closes, 1); // no second attempt
}

// With a limit of 10, the first close ends part 0 and fails.
TEST(SplitFailure, CloseFailureBetweenPartsIsRaised) {
    TMemorySource source(NumberedLines(30));
    TMemoryParts parts;
    parts.AfterClose = [&] {
        if (parts.Closes == 1) {
            throw EInOutError(101);
        }
    };
    EXPECT_EQ(ErrorCode([&] { SplitStream(source, parts, Limit(10)); }), 101);
    EXPECT_EQ(parts.Opens, 1); // the next part is not begun
    EXPECT_EQ(parts.Closes, 1);
}

// Part 2's open fails, but Open counts it before the hook: three opens, yet only parts 0 and 1
// were open, so two closes.
TEST(SplitFailure, OnlyOpenedPartsAreClosed) {
    TMemorySource source(NumberedLines(30));
    TMemoryParts parts;
    parts.BeforeOpen = [](std::int64_t part) {
        if (part == 2) {
            throw EInOutError(4);
        }
    };
    EXPECT_EQ(ErrorCode([&] { SplitStream(source, parts, Limit(10)); }), 4);
    EXPECT_EQ(parts.Opens, 3);
    EXPECT_EQ(parts.Closes, 2);
}

// A source whose reads fail after a while.
class TBrokenSource : public TByteSource {
public:
    // The first three calls read from the inner source; the fourth and each later call raise 23.
    std::size_t ReadSome(char* buffer, std::size_t capacity) override {
        if (++FCalls > 3) {
            throw EInOutError(23);
        }
        return FInner.ReadSome(buffer, capacity);
    }

private:
    TMemorySource FInner{NumberedLines(100), {40}};
    int FCalls = 0;
};

// Every part opened before the read failed must be closed: opens and closes match.
TEST(SplitFailure, ReadFailureClosesThePart) {
    TBrokenSource source;
    TMemoryParts parts;
    TSplitTuning tuning;
    tuning.FirstBlockSize = 1;
    EXPECT_EQ(ErrorCode([&] { SplitStream(source, parts, Limit(10), tuning); }), 23);
    EXPECT_EQ(parts.Opens, parts.Closes);
}

// A limit of 0 is refused with EInvalidOperation, not an I/O error, before any part is opened.
TEST(SplitFailure, InvalidLimitOpensNoPart) {
    TMemorySource source("a\r\n");
    TMemoryParts parts;
    EXPECT_THROW(SplitStream(source, parts, Limit(0)), EInvalidOperation);
    EXPECT_EQ(parts.Opens, 0);
}

// ---------------------------------------------------------------------------

TEST(Utf16Bom, RecognisesBothByteOrders) {
    TTempFolder folder;
    // The check leaves the file at its first byte, for the copy.
    const auto bom = [&](const std::string& bytes) {
        WriteWholeFile(folder.File("t.txt"), bytes);
        TOSFile file = TOSFile::OpenReadHeld(std::filesystem::path(folder.File("t.txt")).wstring());
        const bool found = StartsWithUtf16Bom(file);
        // Asks for one byte more than the file holds, so the read returns exactly the file's bytes
        // only if it starts at offset 0.
        std::string again(bytes.size() + 1, '?');
        again.resize(file.Read(again.data(), again.size()));
        EXPECT_EQ(again, bytes);
        return found;
    };
    EXPECT_TRUE(bom("\xFF\xFE"));
    // The length is given because the bytes contain NUL, which would end a plain literal early.
    EXPECT_TRUE(bom(std::string("\xFF\xFE"
                                "a\0\r\0\n\0",
                                8)));
    EXPECT_TRUE(bom(std::string("\xFE\xFF\0a", 4)));
    EXPECT_FALSE(bom("\xEF\xBB\xBF"
                     "abc")); // UTF-8
    // A lone byte, an empty file, a mark after the first byte, and FE FE are not recognised.
    EXPECT_FALSE(bom("\xFF"));
    EXPECT_FALSE(bom(""));
    EXPECT_FALSE(bom("a\xFF\xFE"));
    EXPECT_FALSE(bom("\xFE\xFE"));
}

} // namespace
