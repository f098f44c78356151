// The Execute button's handler with the dialog, message boxes, free space,
// shell call and clock replaced: checks, folder naming, report, failure and
// the window's state afterwards.

#include "MainWindowFixture.h"

#include "platform/rtl/SystemSeams.h"
#include "platform/forms/Application.h"
#include "platform/forms/Screen.h"
#include "platform/rtl/SystemText.h"
#include "tests/support/FileTree.h"
#include "app/split/SplitEngine.h"
#include "tests/support/Watchdog.h"

#include <algorithm>
#include <cderr.h>
#include <cwchar>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

namespace {
// One message box as the box seam saw it; the caption is not kept because the seam checks it on
// every call.
struct Box {
    HWND Owner;
    std::wstring Text;
    UINT Flags;
};

// Gives false for a plain file of that name, so the tests can tell a folder the split made from a
// file planted under the same name.
bool DirectoryExists(const std::wstring& name) {
    return std::filesystem::is_directory(std::filesystem::path(name));
}

// Numbered lines, each ending in CR LF, so that parts can be compared byte for byte: Lines(2) is
// "Zeile 1\r\nZeile 2\r\n", and Lines(0) is empty.
std::string Lines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += "Zeile " + std::to_string(i) + "\r\n";
    return text;
}

// Each seam member replaces one system call for the fixture's lifetime and records what the
// handler asked. The hooks onBox and onClock let a test act while the handler waits in a box or
// between pumps.
class SplitHandler : public MainWindow {
protected:
    // Each test works in its own temp folder, named after the test and emptied first so that
    // leftovers of an earlier run count for nothing. The form's handle is made here because error
    // boxes are owned by it and WM_CLOSE is sent to it.
    void SetUp() override {
        MainWindow::SetUp();
        wchar_t temp[MAX_PATH] = {};
        ::GetTempPathW(MAX_PATH, temp);
        // Test names contain only identifier characters, so widening them byte by byte below gives
        // the same text.
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        folder = std::wstring(temp) + L"tessaro-split-" + std::wstring(test.begin(), test.end());
        RemoveFileTree(folder);
        ::CreateDirectoryW(folder.c_str(), nullptr);
        form->HandleNeeded();
    }
    // The folder goes before the base fixture's teardown, while the form still exists.
    void TearDown() override {
        RemoveFileTree(folder);
        MainWindow::TearDown();
    }
    std::wstring Path(const std::wstring& name) const { return folder + L"\\" + name; }
    // Binary mode writes the bytes unchanged, so the CR LF in Lines is not doubled.
    void Write(const std::wstring& name, const std::string& bytes) const {
        std::ofstream(std::filesystem::path(Path(name)), std::ios::binary) << bytes;
    }
    // Reads the whole file as bytes; a file that cannot be opened reads as an empty string.
    static std::string Read(const std::wstring& file) {
        std::ifstream in(std::filesystem::path(file), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The dialog answers with these names in turn, then cancels.
    void Choose(std::vector<std::wstring> names) { chosen = std::move(names); }
    // Calls the click handler directly with the button as sender, as a click would.
    void Execute() { form->btnExecuteClick(form->btnExecute); }
    // The file manager's arguments that open folder.
    static std::wstring Explore(const std::wstring& folder) { return L"/e,\"" + folder + L"\""; }
    // The state every run of the handler must end in: bAbort is set, the button is back to its
    // start caption and hint, the cursor is the default, the status is empty, and every windowed
    // control is enabled.
    void ExpectIdle() {
        EXPECT_TRUE(bAbort);
        EXPECT_EQ(form->btnExecute->Caption(), "Datei w\xE4hlen und Aufteilung starten");
        EXPECT_EQ(form->btnExecute->Hint(), form->btnExecute->Caption());
        EXPECT_EQ(Screen->Cursor(), crDefault);
        EXPECT_EQ(form->lbState->Caption(), "");
        for (TComponent* c : form->ComponentList()) {
            if (auto* w = dynamic_cast<TWinControl*>(c)) {
                EXPECT_TRUE(w->Enabled()) << w->Name();
            }
        }
    }

    // The test's folder, without a trailing backslash; Path adds one.
    std::wstring folder;
    std::vector<std::wstring> chosen;
    // Reported by the dialog seam once the chosen names are used up; a test sets it to make the
    // dialog fail rather than cancel.
    DWORD dialogFailure = 0; // after the names: 0 cancels
    // Counts every opening of the dialog, the one that cancels included.
    int dialogs = 0;
    std::vector<Box> boxes;
    std::vector<std::wstring> explored;
    std::vector<std::wstring> freeQueries;
    // Large enough that any test file passes the free-space check unless a test lowers it.
    std::uint64_t freeBytes = UINT64_MAX / 4;
    // Runs inside the box seam, while the handler waits for the user to confirm a box.
    std::function<void()> onBox;
    // Runs on each read of the fake clock, before it advances; whatever it throws comes out of the
    // handler's clock read.
    std::function<void()> onClock;
    // The fake millisecond clock that clockSeam advances.
    std::uint64_t now = 0;

    // The n-th opening answers with chosen[n]; past the end it reports dialogFailure and returns
    // false, which means a cancel when dialogFailure is 0.
    TSeamOverride<bool(OPENFILENAMEW&, DWORD&)> dialogSeam{
        SystemSeams().ShowOpenFileDialog, [this](OPENFILENAMEW& ofn, DWORD& failure) {
            // The counter is raised before the check, so an opening that cancels is counted too.
            const size_t n = static_cast<size_t>(dialogs++);
            if (n >= chosen.size()) {
                failure = dialogFailure;
                return false;
            }
            // Fills the caller's buffer as the dialog would, copying at most nMaxFile - 1
            // characters.
            std::wcsncpy(ofn.lpstrFile, chosen[n].c_str(), ofn.nMaxFile - 1);
            return true;
        }};
    // Every box must carry the caption Tessaro. The box is recorded, onBox runs, and the box
    // answers IDOK as a user pressing OK would.
    TSeamOverride<int(HWND, const std::wstring&, const std::wstring&, UINT)> boxSeam{
        SystemSeams().ShowMessageBox,
        [this](HWND owner, const std::wstring& text, const std::wstring& caption, UINT flags) {
            EXPECT_EQ(caption, L"Tessaro");
            boxes.push_back({owner, text, flags});
            if (onBox)
                onBox();
            return IDOK;
        }};
    // Only the open verb on the file manager's path is accepted, and its parameters are recorded.
    // The return value 33 is above 32, which ShellExecute callers take as success.
    TSeamOverride<HINSTANCE(HWND, const std::wstring&, const std::wstring&, const std::wstring&,
                            const std::wstring&, int)>
        shellSeam{SystemSeams().ShellExecuteFile,
                  [this](HWND, const std::wstring& verb, const std::wstring& file,
                         const std::wstring& parameters, const std::wstring&, int) {
                      EXPECT_EQ(verb, L"open");
                      EXPECT_TRUE(!file.empty() && file == FileManagerPath());
                      explored.push_back(parameters);
                      return reinterpret_cast<HINSTANCE>(33);
                  }};
    // Records the path asked about and reports freeBytes as both available and total space.
    TSeamOverride<bool(const std::wstring&, std::uint64_t&, std::uint64_t&)> freeSeam{
        SystemSeams().GetDiskFreeSpaceOf,
        [this](const std::wstring& path, std::uint64_t& available, std::uint64_t& total) {
            freeQueries.push_back(path);
            available = freeBytes;
            total = freeBytes;
            return true;
        }};
    // Each read moves the clock on by 20 ms after onClock has run.
    TSeamOverride<std::uint64_t()> clockSeam{SystemSeams().MillisecondTicks, [this] {
                                                 if (onClock)
                                                     onClock();
                                                 return now += 20; // every multiple of 100 pumps
                                             }};
};
} // namespace

// 250 lines fit into one part under the default limit. The folder takes the stem before the first
// dot, and the box reports success without an owner.
TEST_F(SplitHandler, SplitsReportsAndRestoresTheWindow) {
    Write(L"Bericht.2024.CSV", Lines(250));
    Choose({Path(L"Bericht.2024.CSV")});
    // The status caption at each clock read, so that the intermediate counts can be checked
    // afterwards.
    std::vector<std::string> status;
    onClock = [&] { status.push_back(form->lbState->Caption()); };
    Execute();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text,
              L"Die Datei \"" + Path(L"Bericht.2024.CSV") + L"\" wurde erfolgreich aufgeteilt");
    EXPECT_EQ(boxes[0].Flags, static_cast<UINT>(MB_ICONINFORMATION | MB_OK));
    // The success box has no owner, while the error boxes in the tests below are owned by the
    // form.
    EXPECT_EQ(boxes[0].Owner, nullptr);
    EXPECT_EQ(Read(Path(L"Bericht") + L"\\0.CSV"), Lines(250)) << "stem before the first dot, "
                                                                "extension as typed";
    ASSERT_EQ(explored.size(), 1u);
    EXPECT_EQ(explored[0], Explore(Path(L"Bericht")));
    EXPECT_NE(std::find(status.begin(), status.end(), "100 Zeilen"), status.end());
    EXPECT_NE(std::find(status.begin(), status.end(), "200 Zeilen"), status.end());
    ExpectIdle();
}

// Free space exactly equal to the file's size must pass, so the check needs no more than equal
// space.
TEST_F(SplitHandler, FreeSpaceIsAskedOfTheSourcesFolderAndEqualSpacePasses) {
    const std::string text = Lines(10);
    Write(L"a.txt", text);
    Choose({Path(L"a.txt")});
    // For ten lines of eight or nine bytes each, this is 89 bytes.
    freeBytes = text.size();
    Execute();
    ASSERT_EQ(freeQueries.size(), 1u);
    EXPECT_EQ(freeQueries[0], folder + L"\\") << "the volume the parts go to, not the drive's";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Flags & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));
    // The system answers for a folder below the root too.
    const TSeamOverride realFree(SystemSeams().GetDiskFreeSpaceOf,
                                 TSystemSeams().GetDiskFreeSpaceOf);
    EXPECT_GT(GetFreeDiskSpace(folder), 0);
}

// Free space one byte short of the file's size must fail. The box gives both counts with dots as
// thousands separators, names the drive, and is owned by the form.
TEST_F(SplitHandler, OneByteTooLittleSpaceGivesTheExactMessage) {
    Write(L"a.txt", std::string(1234567, 'x'));
    Choose({Path(L"a.txt")});
    freeBytes = 1234566;
    Execute();
    ASSERT_EQ(boxes.size(), 1u);
    // The drive as the message names it, e.g. "C:" for a temp folder on drive C.
    const std::wstring drive = folder.substr(0, 2);
    EXPECT_NE(boxes[0].Text.find(L"Meldung:\r1.234.567 Bytes free disk space needed to save the "
                                 L"part files on " +
                                 drive + L".\rBut on " + drive +
                                 L" there are only 1.234.566 bytes free."),
              std::string::npos)
        << boxes[0].Text;
    EXPECT_EQ(boxes[0].Flags, static_cast<UINT>(MB_ICONERROR | MB_OK));
    EXPECT_EQ(boxes[0].Owner, form->Handle());
    // The free-space check happens before any folder is made.
    EXPECT_FALSE(DirectoryExists(Path(L"a"))) << "nothing changed";
    ExpectIdle();
}

// A missing source yields the full failure text, with the reason at its end, and the dialog is not
// opened again.
TEST_F(SplitHandler, TheErrorBoxNamesFileDriveAndReason) {
    Choose({Path(L"fehlt.csv")});
    Execute();
    ASSERT_EQ(boxes.size(), 1u);
    const std::wstring source = Path(L"fehlt.csv");
    const std::wstring drive = folder.substr(0, 2);
    EXPECT_EQ(boxes[0].Text,
              L"Die Datei \"" + source +
                  L"\" konnte nicht aufgeteilt werden.\r\rStellen Sie sicher, dass die Datei "
                  L"nicht schreibgesch\xFCtzt oder in einem anderen Programm ge\xF6"
                  L"ffnet ist. Vergewissern Sie sich, dass Sie die erforderlichen Rechte haben, um "
                  L"auf die Datei \"" +
                  source + L"\" zuzugreifen, auf Laufwerk \"" + drive +
                  L"\" zu schreiben und gen\xFCgend Speicherplatz frei ist.\r\rVersuchen Sie es "
                  L"anschlie\xDF"
                  L"end erneut.\r\rMeldung:\rFile \"" +
                  source + L"\" not found!");
    EXPECT_EQ(dialogs, 1) << "the dialog does not open again";
}

// With Umsatz and Umsatz-0 taken, the parts go to Umsatz-1.
TEST_F(SplitHandler, OutputFoldersAreNumberedFromTheFirstFreeOne) {
    Write(L"Umsatz.csv", Lines(3));
    ::CreateDirectoryW(Path(L"Umsatz").c_str(), nullptr);
    ::CreateDirectoryW(Path(L"Umsatz-0").c_str(), nullptr);
    Choose({Path(L"Umsatz.csv")});
    Execute();
    EXPECT_EQ(Read(Path(L"Umsatz-1") + L"\\0.csv"), Lines(3));

    // Next, with Umsatz and Umsatz-5 taken, numbering starts at 0 again and is not one past the
    // highest number.
    RemoveFileTree(Path(L"Umsatz"));
    RemoveFileTree(Path(L"Umsatz-0"));
    RemoveFileTree(Path(L"Umsatz-1"));
    ::CreateDirectoryW(Path(L"Umsatz-5").c_str(), nullptr);
    ::CreateDirectoryW(Path(L"Umsatz").c_str(), nullptr);
    // CreateOutputFolder gets the first candidate with its trailing backslash and returns, as
    // Name, the folder it actually made.
    EXPECT_EQ(CreateOutputFolder(Path(L"Umsatz") + L"\\").Name, Path(L"Umsatz-0") + L"\\");
}

// The program runs elevated: what others put where its folder or a part
// goes is never written to or through.
TEST_F(SplitHandler, ANameTakenByAFileOrAFolderIsPassedOver) {
    const std::wstring target = Path(L"Umsatz");
    // Two ways of taking the name: a plain file named Umsatz, or a folder Umsatz that already
    // holds a part. In both cases the name is passed over.
    const std::function<void()> plants[] = {
        [&] { Write(L"Umsatz", "fremd"); },
        [&] {
            ::CreateDirectoryW(target.c_str(), nullptr);
            Write(L"Umsatz\\0.csv", "fremd");
        }};
    for (const std::function<void()>& plant : plants) {
        plant();
        EXPECT_EQ(CreateOutputFolder(target + L"\\").Name, Path(L"Umsatz-0") + L"\\");
        EXPECT_TRUE(DirectoryExists(Path(L"Umsatz-0")));
        // Whatever was planted keeps its content: the file itself, or the part inside the planted
        // folder.
        EXPECT_EQ(Read(DirectoryExists(target) ? target + L"\\0.csv" : target), "fremd");
        RemoveFileTree(target);
        RemoveFileTree(Path(L"Umsatz-0"));
    }
    // When the parent folder does not exist, no numbered name can help, and it throws ETessaro.
    EXPECT_THROW(CreateOutputFolder(Path(L"fehlt\\Umsatz\\")), ETessaro);
}

// Windows drops a trailing blank from the last part of a path but keeps one
// inside a path: the folder is named as it will stand, and the parts, the
// report and the file manager all name that folder.
TEST_F(SplitHandler, AStemEndingInABlankSplitsIntoTheFolderWindowsKeeps) {
    // The stem "Umsatz " ends in a blank. The report names the source as typed, and the parts and
    // the file manager go to Umsatz.
    Write(L"Umsatz .csv", Lines(3));
    Choose({Path(L"Umsatz .csv")});
    Execute();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text,
              L"Die Datei \"" + Path(L"Umsatz .csv") + L"\" wurde erfolgreich aufgeteilt");
    EXPECT_EQ(Read(Path(L"Umsatz\\0.csv")), Lines(3));
    ASSERT_EQ(explored.size(), 1u);
    EXPECT_EQ(explored[0], Explore(Path(L"Umsatz")));
    // After the split the folder holds exactly the source and Umsatz, so no second folder with a
    // trailing blank was made.
    std::vector<std::wstring> entries;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(folder)))
        entries.push_back(entry.path().filename().wstring());
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::wstring>{L"Umsatz", L"Umsatz .csv"}));
    // A stem of blanks only counts as no stem: the parts would go to the source's own folder.
    EXPECT_EQ(FirstOutputFolder(Path(L"   .csv")), folder + L"\\") << "blanks only: no stem";
}

// Another process makes the folder's other spelling the moment the folder
// appears: the parts still go only into the folder the split made.
TEST_F(SplitHandler, AFolderPlantedUnderTheOtherSpellingReceivesNoPart) {
    // Runs the steps of the split one by one, so that a folder can be planted between making the
    // output folder and writing to it.
    const std::string text = Lines(250);
    Write(L"Umsatz .csv", text);
    const TOutputFolder output = CreateOutputFolder(FirstOutputFolder(Path(L"Umsatz .csv")));
    const std::wstring planted = L"\\\\?\\" + Path(L"Umsatz ");
    ASSERT_TRUE(::CreateDirectoryW(planted.c_str(), nullptr));
    TOSFile source = OpenSource(Path(L"Umsatz .csv"));
    TSplitProgress progress;
    // With a limit of 100, the 250 lines give three parts: 0.csv and 1.csv with 100 lines each,
    // and 2.csv with 50.
    progress.LineLimit = [] { return 100; };
    // The parts are written through output.Folder, the folder the split made, and not by looking
    // up its name again.
    SplitLines(source, output.Folder, L".csv", progress);
    EXPECT_EQ(Read(Path(L"Umsatz\\0.csv")) + Read(Path(L"Umsatz\\1.csv")) +
                  Read(Path(L"Umsatz\\2.csv")),
              text);
    // (Wine lists such a folder as the one without the blank: ask for the parts by name.)
    for (const wchar_t* part : {L"\\0.csv", L"\\1.csv", L"\\2.csv"}) {
        // Each part is looked up by name inside the planted folder and must be absent.
        EXPECT_EQ(::GetFileAttributesW((planted + part).c_str()), INVALID_FILE_ATTRIBUTES)
            << "the planted folder received a part";
        ::DeleteFileW((planted + part).c_str()); // the folder tree's removal cannot see it
    }
    ::RemoveDirectoryW(planted.c_str());
}

// The split reads the file the user chose and nothing else: while it runs,
// others may read the file but not replace, move, delete or change it.
TEST_F(SplitHandler, TheChosenFileCannotBeSwappedWhileTheSplitReadsIt) {
    // The hook runs only at the first clock read, while the source is still open, and tries five
    // kinds of access on it.
    const std::string text = Lines(300);
    Write(L"Umsatz.csv", text);
    Write(L"geheim.csv", "geheim\r\n");
    const std::wstring source = Path(L"Umsatz.csv");
    Choose({source});
    std::vector<bool> done;
    onClock = [&] {
        if (!done.empty())
            return;
        // A reader that shares everything is expected to succeed.
        const HANDLE reader = ::CreateFileW(source.c_str(), GENERIC_READ,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                            nullptr, OPEN_EXISTING, 0, nullptr);
        // A writer is expected to fail even though it shares everything, because the split does
        // not let others write.
        const HANDLE writer = ::CreateFileW(source.c_str(), GENERIC_WRITE,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                            nullptr, OPEN_EXISTING, 0, nullptr);
        // The outcomes in this order: read, write, move away, replace with geheim.csv, delete;
        // only the read may succeed.
        done = {reader != INVALID_HANDLE_VALUE, writer != INVALID_HANDLE_VALUE,
                ::MoveFileW(source.c_str(), Path(L"weg.csv").c_str()) != 0,
                ::MoveFileExW(Path(L"geheim.csv").c_str(), source.c_str(),
                              MOVEFILE_REPLACE_EXISTING) != 0,
                ::DeleteFileW(source.c_str()) != 0};
        for (const HANDLE handle : {reader, writer})
            if (handle != INVALID_HANDLE_VALUE)
                ::CloseHandle(handle);
    };
    Execute();
    EXPECT_EQ(done, (std::vector<bool>{true, false, false, false, false}))
        << "read, write, move away, replace, delete";
    // Neither the part nor the source changed, so the replacement did not get in.
    EXPECT_EQ(Read(Path(L"Umsatz\\0.csv")), text);
    EXPECT_EQ(Read(source), text);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Flags & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));
}

// With a limit of 10000, the 10100 lines need a second part, 1.csv, which the hook plants
// beforehand at the first clock read.
TEST_F(SplitHandler, APartNamePlantedInTheNewFolderStaysAndTheSplitFails) {
    const std::string text = Lines(10100);
    Write(L"Umsatz.csv", text);
    Choose({Path(L"Umsatz.csv")});
    form->TrackBarMaxLines->SetPosition(10000); // part 1 begins at line 10000
    bool planted = false;
    bool renamed = false;
    onClock = [&] {
        if (planted)
            return;
        planted = true;
        Write(L"Umsatz\\1.csv", "fremd");
        // Moving the folder away must fail, so a renamed folder cannot take the remaining parts.
        renamed = ::MoveFileW(Path(L"Umsatz").c_str(), Path(L"Anders").c_str());
    };
    Execute();
    EXPECT_TRUE(planted);
    EXPECT_FALSE(renamed) << "the folder is held while the parts are written";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Flags, static_cast<UINT>(MB_ICONERROR | MB_OK));
    // The box carries the I/O error number that the taken part name causes.
    EXPECT_NE(boxes[0].Text.find(L"Meldung:\rE/A-Fehler 80"), std::string::npos) << boxes[0].Text;
    // The planted file is not overwritten, and the source stays as it was.
    EXPECT_EQ(Read(Path(L"Umsatz\\1.csv")), "fremd");
    EXPECT_EQ(Read(Path(L"Umsatz.csv")), text);
    ExpectIdle();
}

// Device names, whatever their extension, and a named pipe are refused with "Ungültiger
// Dateiname". The check happens before any free-space query and before anything is made in the
// folder.
TEST_F(SplitHandler, DevicesAndPipesAreRefusedBeforeAnythingElse) {
    const std::wstring pipe = L"\\\\.\\pipe\\tessaro-quelle.txt";
    // A pipe that would give the split data to read.
    HANDLE server = ::CreateNamedPipeW(pipe.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE, 1, 0,
                                       0, 0, nullptr);
    // The pipe exists, so opening its name would succeed and then block on the read.
    ASSERT_NE(server, INVALID_HANDLE_VALUE);
    for (const std::wstring& source :
         {Path(L"aux.txt"), Path(L"COM1.txt"), Path(L"CON.csv"), Path(L"nul.csv"), pipe}) {
        // The counters are reset for each source, so the checks below apply to that source alone.
        boxes.clear();
        dialogs = 0;
        Choose({source});
        {
            // A device or pipe that is read blocks; the refusal must come
            // before anything is opened.
            const TWatchdog bound("the split to refuse " + WideToAnsi(source) + " unread",
                                  std::chrono::seconds(10));
            // The watchdog bounds the handler's run to 10 seconds, which it exceeds if it opens
            // and reads the device.
            Execute();
        }
        ASSERT_EQ(boxes.size(), 1u) << WideToAnsi(source);
        EXPECT_EQ(boxes[0].Flags, static_cast<UINT>(MB_ICONERROR | MB_OK));
        EXPECT_NE(boxes[0].Text.find(L"Meldung:\rUng\xFCltiger Dateiname"), std::string::npos)
            << WideToAnsi(boxes[0].Text);
    }
    ::CloseHandle(server);
    EXPECT_TRUE(freeQueries.empty()) << "nothing was measured";
    EXPECT_TRUE(std::filesystem::is_empty(std::filesystem::path(folder))) << "nothing was made";
}

// The name ".txt" has an empty stem, so the output folder is the source's folder numbered:
// folder-0. For a root, the number goes after the backslash, and a share keeps its server and
// share parts.
TEST_F(SplitHandler, ANameThatIsOnlyAnExtensionUsesTheNumberedSourceFolder) {
    Write(L".txt", Lines(2));
    Choose({Path(L".txt")});
    Execute();
    EXPECT_EQ(Read(folder + L"-0\\0.txt"), Lines(2));
    // folder-0 lies beside the test's folder, so TearDown would not remove it.
    RemoveFileTree(folder + L"-0");
    EXPECT_EQ(FirstOutputFolder(L"C:\\.txt"), L"C:\\");
    EXPECT_EQ(NumberedOutputFolder(L"C:\\", 0), L"C:\\-0\\") << "not the relative C:-0";
    EXPECT_EQ(FirstOutputFolder(L"\\\\server\\share\\Umsatz.csv"), L"\\\\server\\share\\Umsatz\\");
}

// Only the last extension counts, so a.txt.bak is refused with a warning and the dialog opens
// again. The extension check ignores case, so B.TXT is split.
TEST_F(SplitHandler, TheTypeCheckIgnoresCaseAndAsksAgainForOtherTypes) {
    Write(L"a.txt.bak", "x\r\n");
    Write(L"B.TXT", "y\r\n");
    Choose({Path(L"a.txt.bak"), Path(L"B.TXT")});
    Execute();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].Text, L"\"" + Path(L"a.txt.bak") +
                                 L"\" ist keine unterst\xFCtzte Textdatei!\rBitte w\xE4hlen Sie "
                                 L"eine Textdatei.");
    EXPECT_EQ(boxes[0].Flags, static_cast<UINT>(MB_ICONWARNING | MB_OK));
    EXPECT_EQ(boxes[0].Owner, nullptr);
    EXPECT_EQ(dialogs, 2);
    EXPECT_EQ(Read(Path(L"B") + L"\\0.TXT"), "y\r\n");
    EXPECT_FALSE(DirectoryExists(Path(L"a")));
}

// A cancel opens the dialog once, shows no box, and leaves the window idle.
TEST_F(SplitHandler, CancellingTheDialogChangesNothing) {
    Choose({});
    Execute();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(dialogs, 1);
    ExpectIdle();
}

// A name longer than the dialog's buffer ends it with an error, not a cancel.
TEST_F(SplitHandler, ADialogThatFailsShowsTheFailureBoxWithTheReason) {
    // No names are given, so the first opening already fails, here with a buffer that is too
    // small.
    Choose({});
    dialogFailure = FNERR_BUFFERTOOSMALL;
    Execute();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Flags, static_cast<UINT>(MB_ICONERROR | MB_OK));
    EXPECT_NE(boxes[0].Text.find(L"Meldung:\rDer eingegebene Dateiname ist zu lang."),
              std::string::npos)
        << WideToAnsi(boxes[0].Text);
    EXPECT_EQ(dialogs, 1) << "the dialog does not open again";
    EXPECT_TRUE(std::filesystem::is_empty(std::filesystem::path(folder))) << "nothing was made";
    ExpectIdle();
}

// A second Execute while the split runs acts as Cancel. The part then ends after the last line
// copied before the stop, here 400.
TEST_F(SplitHandler, AStopAtTheFourthPumpKeepsLines1To400) {
    Write(L"gross.txt", Lines(1000));
    Choose({Path(L"gross.txt")});
    int pumps = 0;
    onClock = [&] {
        // The clock is read after every pump; the fourth is at line 400.
        if (form->lbState->Caption() == "400 Zeilen" && pumps++ == 0)
            Execute(); // the button reads "Abbrechen" now
    };
    Execute();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(
        boxes[0].Text,
        L"Die Datei konnte nur teilweise aufgeteilt werden, da der Vorgang abgebrochen wurde.");
    EXPECT_EQ(boxes[0].Flags, static_cast<UINT>(MB_ICONWARNING | MB_OK));
    EXPECT_EQ(Read(Path(L"gross") + L"\\0.txt"), Lines(400));
    EXPECT_EQ(explored.size(), 1u) << "the folder opens after a stop too";
    ExpectIdle();
}

// The source is opened by another handle with no sharing, so the split cannot open it. The
// read-only attribute is checked afterwards to see that it is kept.
TEST_F(SplitHandler, ALockedSourceFailsBeforeAnythingChangesOnDisk) {
    Write(L"gesperrt.csv", Lines(5));
    ASSERT_TRUE(::SetFileAttributesW(Path(L"gesperrt.csv").c_str(), FILE_ATTRIBUTE_READONLY));
    HANDLE lock = ::CreateFileW(Path(L"gesperrt.csv").c_str(), GENERIC_READ, 0, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    Choose({Path(L"gesperrt.csv")});
    Execute();
    ::CloseHandle(lock);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Flags, static_cast<UINT>(MB_ICONERROR | MB_OK));
    // The error number is the one Windows gives for the open that the lock refuses.
    EXPECT_NE(boxes[0].Text.find(L"Meldung:\rE/A-Fehler 32"), std::string::npos) << boxes[0].Text;
    EXPECT_TRUE(explored.empty());
    // The source is read (for its first bytes) before the folder is made: no
    // folder, and the source keeps its attributes.
    EXPECT_FALSE(DirectoryExists(Path(L"gesperrt")));
    // The read-only attribute survives the failed run.
    EXPECT_TRUE(::GetFileAttributesW(Path(L"gesperrt.csv").c_str()) & FILE_ATTRIBUTE_READONLY);
    ExpectIdle();
}

TEST_F(SplitHandler, AUtf16FileIsRefusedBeforeAnyFolderIsMade) {
    // Two bytes of UTF-16 LE byte order mark plus five characters of two bytes each make 12; the
    // explicit length keeps the zero bytes, which would end a C string.
    Write(L"breit.txt", std::string("\xFF\xFEZ\0e\0i\0l\0e\0", 12));
    Choose({Path(L"breit.txt")});
    Execute();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].Text.find(L"Meldung:\rDie Datei \"" + Path(L"breit.txt") +
                                 L"\" ist UTF-16-kodiert und kann nicht zeilenweise aufgeteilt "
                                 L"werden."),
              std::string::npos)
        << boxes[0].Text;
    EXPECT_FALSE(DirectoryExists(Path(L"breit")));
}

// Two names are given, but the dialog must open only once. The Execute and the WM_CLOSE inside the
// report box are both put off, so the waiting message follows as a second box.
TEST_F(SplitHandler, ACloseRequestDuringTheReportKeepsTheWindowAndAStartWaits) {
    Write(L"a.csv", Lines(3));
    Choose({Path(L"a.csv"), Path(L"a.csv")});
    form->Show();
    onBox = [&] {
        // The hook is cleared first, so the waiting message box does not run it again.
        onBox = nullptr;
        EXPECT_FALSE(bAbort) << "the split lasts until its report has been shown";
        Execute(); // a start request during the report
        ::SendMessageW(form->Handle(), WM_CLOSE, 0, 0);
    };
    Execute();
    EXPECT_EQ(dialogs, 1) << "the second start was ignored";
    ASSERT_EQ(boxes.size(), 2u) << "the report, then the waiting message";
    EXPECT_EQ(boxes[1].Flags, static_cast<UINT>(MB_ICONQUESTION | MB_OK));
    EXPECT_TRUE(form->Visible()) << "the window stays";
    ExpectIdle();
}

// A close request at 100 lines is refused while the question box is shown and stops the split. The
// part keeps 100 lines, a partial-result warning follows, and the button is enabled again.
TEST_F(SplitHandler, ACloseRequestDuringTheCopyLeavesTheButtonEnabledAfterwards) {
    Write(L"a.csv", Lines(500));
    Choose({Path(L"a.csv")});
    bool asked = false;
    onClock = [&] {
        if (!asked && form->lbState->Caption() == "100 Zeilen") {
            asked = true;
            bool canClose = true;
            form->FormCloseQuery(form, canClose);
            EXPECT_FALSE(canClose);
            EXPECT_FALSE(form->btnExecute->Enabled());
        }
    };
    Execute();
    ASSERT_EQ(boxes.size(), 2u) << "the question, then the partial result";
    EXPECT_EQ(boxes[1].Flags & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));
    EXPECT_EQ(Read(Path(L"a") + L"\\0.csv"), Lines(100));
    ExpectIdle();
}

// A share path is asked about with a backslash appended. The size is taken from the open handle:
// seven bytes.
TEST_F(SplitHandler, SharesAreAskedWithTheirBackslashAndSizesComeFromTheOpenFile) {
    EXPECT_EQ(GetFreeDiskSpace(L"\\\\server\\share\\Daten"), static_cast<std::int64_t>(freeBytes));
    ASSERT_EQ(freeQueries.size(), 1u);
    EXPECT_EQ(freeQueries[0], L"\\\\server\\share\\Daten\\");
    Write(L"sieben.txt", "1234567");
    EXPECT_EQ(GetFileSize(OpenSource(Path(L"sieben.txt"))), 7);
    // A missing source makes OpenSource throw ETessaro.
    EXPECT_THROW(OpenSource(Path(L"fehlt.txt")), ETessaro);
}

// While the split runs, the cursor is an hourglass, the button reads and hints "Abbrechen" and
// stays enabled, the other controls are disabled, and the settings group stays enabled.
TEST_F(SplitHandler, AFailureInTheCopyLeavesTheRunningStateAndShowsTheErrorBox) {
    Write(L"mitten.csv", Lines(500));
    Choose({Path(L"mitten.csv")});
    bool sawRunning = false;
    onClock = [&] {
        if (form->lbState->Caption() != "200 Zeilen")
            return;
        // While the copy runs: hourglass, Cancel button, the rest disabled.
        sawRunning = true;
        EXPECT_FALSE(bAbort);
        EXPECT_EQ(Screen->Cursor(), crHourGlass);
        EXPECT_EQ(form->btnExecute->Caption(), "Abbrechen");
        EXPECT_EQ(form->btnExecute->Hint(), "Abbrechen");
        EXPECT_TRUE(form->btnExecute->Enabled());
        for (TWinControl* c :
             {static_cast<TWinControl*>(form->btnHelp), static_cast<TWinControl*>(form->btnClose),
              static_cast<TWinControl*>(form->TrackBarMaxLines),
              static_cast<TWinControl*>(form->rbSetOwn)})
            EXPECT_FALSE(c->Enabled()) << c->Name();
        EXPECT_TRUE(form->grpBoxSettings->Enabled());
        // Thrown from the clock read at 200 lines, it reaches the handler as a failure during the
        // copy.
        throw EInOutError(112);
    };
    Execute();
    EXPECT_TRUE(sawRunning);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Flags, static_cast<UINT>(MB_ICONERROR | MB_OK));
    EXPECT_NE(boxes[0].Text.find(L"Meldung:\rE/A-Fehler 112"), std::string::npos) << boxes[0].Text;
    // The output folder and the parts written so far are left in place.
    EXPECT_TRUE(explored.empty()) << "a failed copy opens no folder";
    EXPECT_TRUE(DirectoryExists(Path(L"mitten"))) << "the parts written so far stay";
    ExpectIdle();
}

// Names outside the ANSI code page stay out of the test macros, which quote
// their arguments as ANSI text.
TEST_F(SplitHandler, NamesOfAnyScriptAreSplitAndReportedAsTheyAreCalled) {
    // Polish, Greek, Cyrillic, and a character beyond the BMP (a surrogate pair).
    const std::wstring stems[] = {L"Łódź_Umsatz", L"Πωλήσεις", L"Продажи", L"Umsatz 📈"};
    // Each stem's plain folder is made first, so the parts go to stem-0; the report and the file
    // manager must name that folder exactly.
    for (const std::wstring& stem : stems) {
        boxes.clear();
        explored.clear();
        dialogs = 0;
        const std::wstring source = Path(stem + L".csv");
        Write(stem + L".csv", Lines(3));
        ::CreateDirectoryW(Path(stem).c_str(), nullptr); // taken: the next number is used
        Choose({source});
        Execute();
        const std::wstring report = L"Die Datei \"" + source + L"\" wurde erfolgreich aufgeteilt";
        ASSERT_EQ(boxes.size(), 1u);
        // The comparison uses ==, and the text is shown through WideToAnsi, so the macros never
        // quote a name outside the ANSI code page.
        EXPECT_TRUE(boxes[0].Text == report) << WideToAnsi(boxes[0].Text);
        const std::wstring output = Path(stem + L"-0");
        EXPECT_EQ(Read(output + L"\\0.csv"), Lines(3)) << WideToAnsi(output);
        ASSERT_EQ(explored.size(), 1u);
        EXPECT_TRUE(explored[0] == Explore(output)) << WideToAnsi(explored[0]);
        ExpectIdle();
    }
}

// The .doc file is refused with a warning, then the missing file fails. The failure box quotes the
// name as given in its opening, in its request to check access and in its reason.
TEST_F(SplitHandler, MessagesNameAFileOfAnyScriptAsItIsCalled) {
    const std::wstring missing = Path(L"Łódź_fehlt.csv");
    const std::wstring other = Path(L"Αθήνα.doc");
    Choose({other, missing});
    Execute();
    ASSERT_EQ(boxes.size(), 2u);
    const std::wstring warning =
        L"\"" + other + L"\" ist keine unterstützte Textdatei!\rBitte wählen Sie eine Textdatei.";
    EXPECT_TRUE(boxes[0].Text == warning) << WideToAnsi(boxes[0].Text);
    const std::wstring quoted = L"Die Datei \"" + missing + L"\" konnte nicht aufgeteilt werden.";
    // rfind with position 0 returns 0 only when the text begins with the quoted sentence.
    EXPECT_EQ(boxes[1].Text.rfind(quoted, 0), 0u) << WideToAnsi(boxes[1].Text);
    const std::wstring reason = L"Meldung:\rFile \"" + missing + L"\" not found!";
    EXPECT_NE(boxes[1].Text.find(reason), std::wstring::npos) << WideToAnsi(boxes[1].Text);
    EXPECT_NE(boxes[1].Text.find(L"auf die Datei \"" + missing + L"\" zuzugreifen"),
              std::wstring::npos);
}
