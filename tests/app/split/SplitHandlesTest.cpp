// The split works on what it opened, the chosen file and the folder it made,
// whatever takes their names afterwards. Windows refuses such swaps while the
// files are open (the handler's tests show that); POSIX allows them, so
// here they are made and must not matter. Links can be made only natively.

#include "SplitTestSupport.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/OSFile.h"
#include "platform/rtl/OSFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

// The error code OpenReadHeld raises, or 0 when it opens the file.
int OpenCode(const fs::path& name) {
    try {
        TOSFile::OpenReadHeld(name.wstring());
    } catch (const EInOutError& error) {
        return error.ErrorCode;
    }
    return 0;
}

TEST(SplitHandles, OnlyAPlainFileIsOpenedAsTheSource) {
    TSplitFolder folder;
    WriteWholeFile(folder.Source(), "a\r\n");
    EXPECT_EQ(OpenCode(folder.Source()), 0);
    EXPECT_EQ(OpenCode(folder.File(L"fehlt.txt")), 2);
    fs::create_directory(folder.File(L"Ordner.txt"));
    EXPECT_EQ(OpenCode(folder.File(L"Ordner.txt")), 5);
#ifndef _WIN32
    // A link, to a file or a folder, is refused, not followed; a pipe is
    // refused at once, without waiting for a writer.
    fs::create_symlink(folder.Source(), folder.File(L"Link.txt"));
    fs::create_directory_symlink(folder.File(L"Ordner.txt"), folder.File(L"OrdnerLink.txt"));
    ASSERT_EQ(mkfifo(folder.File(L"Pipe.txt").c_str(), 0600), 0);
    for (const wchar_t* name : {L"Link.txt", L"OrdnerLink.txt", L"Pipe.txt"}) {
        EXPECT_EQ(OpenCode(folder.File(name)), ioErrorInvalidFileName) << fs::path(name).string();
    }
#endif
}

#ifndef _WIN32
// After the file was opened, its name is taken by a link to a secret, a pipe
// or another file: the parts hold the chosen file's lines all the same.
TEST(SplitHandles, TheSourceReadIsTheFileOpenedWhateverTakesItsNameLater) {
    const std::string chosen = NumberedLines(250);
    const std::function<void(const fs::path&, const fs::path&)> swaps[] = {
        [](const fs::path& name, const fs::path& secret) { fs::create_symlink(secret, name); },
        [](const fs::path& name, const fs::path&) { mkfifo(name.c_str(), 0600); },
        [](const fs::path& name, const fs::path&) { WriteWholeFile(name, "anders\r\n"); }};
    for (const auto& swap : swaps) {
        TSplitFolder folder;
        WriteWholeFile(folder.Source(), chosen);
        WriteWholeFile(folder.File(L"geheim.txt"), "geheim\r\n");
        TOSFile source = TOSFile::OpenReadHeld(folder.Source().wstring());
        fs::rename(folder.Source(), folder.File(L"weg.txt"));
        swap(folder.Source(), folder.File(L"geheim.txt"));
        const TOSFolder output = folder.MakeOutput();
        TSplitProgress progress;
        progress.LineLimit = [] { return 1000; };
        SplitLines(source, output, L".txt", progress);
        EXPECT_EQ(folder.ReadParts(), std::vector<std::string>{chosen});
    }
}

// While the parts are written, the folder is renamed and a link to a folder
// elsewhere takes its name: the later parts still go into the folder made.
TEST(SplitHandles, PartsGoIntoTheFolderMadeWhateverTakesItsNameLater) {
    TSplitFolder folder;
    WriteWholeFile(folder.Source(), NumberedLines(250));
    const fs::path elsewhere = folder.File(L"anderswo");
    fs::create_directory(elsewhere);
    const TOSFolder output = folder.MakeOutput();
    const fs::path outputName = folder.Output().parent_path();
    TSplitProgress progress;
    progress.LineLimit = [] { return 100; };
    progress.NowMs = [] { return std::int64_t{0}; };
    bool swapped = false;
    progress.Pump = [&](std::int64_t) {
        if (!std::exchange(swapped, true)) {
            fs::rename(outputName, folder.File(L"umbenannt"));
            fs::create_directory_symlink(elsewhere, outputName);
        }
    };
    SplitFiles(folder.Source(), output, L".txt", progress);
    ASSERT_TRUE(swapped);
    EXPECT_TRUE(fs::is_empty(elsewhere));
    std::string joined;
    for (int part = 0; part < 3; ++part)
        joined += ReadWholeFile(folder.File(L"umbenannt") / (std::to_wstring(part) + L".txt"));
    EXPECT_EQ(joined, NumberedLines(250));
}

// The folder made is the one held: a name that exists, as a folder or a link
// to one, is never taken for it.
TEST(SplitHandles, AFolderIsHeldOnlyWhenThisCallMadeIt) {
    TSplitFolder folder;
    fs::create_directory(folder.File(L"da"));
    fs::create_directory_symlink(folder.File(L"da"), folder.File(L"Link"));
    EXPECT_FALSE(TOSFolder::CreateNew(folder.File(L"da").wstring()));
    EXPECT_FALSE(TOSFolder::CreateNew(folder.File(L"Link").wstring()));
    EXPECT_TRUE(TOSFolder::CreateNew(folder.File(L"neu").wstring()));
}
#endif

} // namespace
