// Files and folders of the Windows file system, in a fresh temporary folder.

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FilePaths.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/OSFile.h"
#include "platform/rtl/OSFolder.h"
#include "platform/rtl/SystemText.h"
#include "platform/rtl/TextReader.h"
#include "platform/rtl/TextWriter.h"

#include "tests/support/FileTree.h"

#include <gtest/gtest.h>

#include <optional>

#include <windows.h>

namespace {

// Tests the program's file classes against the real Windows file system. The FileSystem fixture
// creates a new folder under the temporary path for each test and removes the whole tree
// afterwards. The folder name combines the process id, the tick count and a running counter, so
// two tests in one run or in parallel runs never share a folder. The tests cover Unicode and ANSI
// file names, attributes changed through a held handle, and the share modes TTextWriter and
// TTextReader open files with. A last test compares the loaded format settings with the user
// locale.
class FileSystem : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH + 1] = {};
        // GetTempPathW returns 0 on failure; an ASSERT in SetUp stops the test before it runs with
        // an empty path.
        ASSERT_NE(GetTempPathW(MAX_PATH + 1, temp), 0u);
        static int counter = 0;
        FFolder = IncludeTrailingBackslash(std::wstring(temp)) + L"tessaro-fs-" +
                  std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(GetTickCount()) +
                  L"-" + std::to_wstring(counter++);
        // CreateDirectoryW fails when the name already exists, so a clash stops the test here
        // instead of mixing its files with others.
        ASSERT_TRUE(CreateDirectoryW(FFolder.c_str(), nullptr));
    }
    void TearDown() override { RemoveFileTree(FFolder); }

    std::wstring Path(const std::wstring& name) const { return FFolder + L"\\" + name; }
    // The same entry by ANSI name, for the text files that take one (the
    // temporary folder's name is ASCII).
    std::string AnsiPath(const std::string& name) const { return WideToAnsi(FFolder) + "\\" + name; }

    // The writer is closed before returning, so later opens see all the bytes and find no handle
    // of this writer still open.
    void MakeFile(const std::wstring& name, const std::string& bytes = "x") const {
        TTextWriter writer;
        writer.Open(Path(name));
        writer.Write(bytes);
        writer.Close();
    }

    std::wstring FFolder;
};

bool IsFolder(const std::wstring& name) {
    const DWORD attributes = GetFileAttributesW(name.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

TEST_F(FileSystem, UmlautNamesAsUnicodeAndAsAnsi) {
    MakeFile(L"Übersicht_März.csv", "a;b\r\n");
    // CP1252 bytes, as the source is compiled to them, reach the same file.
    const std::string ansi = "Übersicht_März.csv";
    // In CP1252, Ü and ä are one byte each, so the 18 characters give 18 bytes; a UTF-8 source
    // would give 20 and fail here.
    ASSERT_EQ(ansi.size(), 18u);
    TTextReader reader(AnsiPath(ansi));
    std::string line;
    reader.ReadLine(line);
    EXPECT_EQ(line, "a;b");
}

TEST_F(FileSystem, NamesOutsideTheAnsiCodePage) {
    // Polish, Greek, Cyrillic and a character beyond the BMP (a surrogate
    // pair), as file and as folder names.
    for (const std::wstring name :
         {L"Łódź_Umsatz.csv", L"Πωλήσεις.csv", L"Продажи.csv", L"Bericht 📈.csv"}) {
        MakeFile(name, "x\r\n");
        TOSFile file = TOSFile::OpenReadHeld(Path(name));
        // "x\r\n" is three bytes.
        EXPECT_EQ(file.Size(), 3);
        std::optional<TOSFolder> folder = TOSFolder::CreateNew(Path(name + L" Teile"));
        ASSERT_TRUE(folder);
        // The new file is closed at once so that no handle stays open when the fixture removes the
        // tree.
        folder->NewFile(name).Close();
        EXPECT_TRUE(IsFolder(Path(name + L" Teile")));
        EXPECT_FALSE(IsFolder(Path(name)));
        EXPECT_NE(GetFileAttributesW(Path(name + L" Teile\\" + name).c_str()),
                  INVALID_FILE_ATTRIBUTES);
    }
    // An ASCII spelling of the Polish name stands for a name that lost its non-ANSI letters on the
    // way to the file system.
    EXPECT_EQ(GetFileAttributesW(Path(L"Lodz_Umsatz.csv").c_str()), INVALID_FILE_ATTRIBUTES)
        << "no look-alike was made";
}

// The held source's attributes are changed through its handle.
TEST_F(FileSystem, AttributesZeroMakeTheOpenFileANormalFile) {
    MakeFile(L"schreibgeschuetzt.txt");
    const std::wstring name = Path(L"schreibgeschuetzt.txt");
    const DWORD special = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN;
    ASSERT_TRUE(SetFileAttributesW(name.c_str(), special));
    ASSERT_EQ(GetFileAttributesW(name.c_str()) & special, special);
    TOSFile file = TOSFile::OpenReadHeld(name);
    // Attributes 0 clears read-only and hidden on the file that is open through OpenReadHeld.
    EXPECT_TRUE(file.SetAttributes(0));
    EXPECT_EQ(GetFileAttributesW(name.c_str()) & special, 0u);
    file.Close();
    EXPECT_FALSE(file.SetAttributes(0)) << "a closed file has none to change";
    // With read-only cleared, the file can be opened for writing again.
    EXPECT_NO_THROW(TTextWriter{AnsiPath("schreibgeschuetzt.txt")});
}

TEST_F(FileSystem, WriterLeavesTheFileReadableForOthers) {
    const std::string name = AnsiPath("teil.txt");
    TTextWriter writer(name);
    writer.WriteLine("a");
    // FILE_SHARE_WRITE is needed because the writer already holds write access; the open succeeds
    // only if the writer shares reading.
    const HANDLE other = CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(other, INVALID_HANDLE_VALUE);
    if (other != INVALID_HANDLE_VALUE) {
        CloseHandle(other);
    }
}

TEST_F(FileSystem, ReaderDoesNotLetOthersWrite) {
    MakeFile(L"quelle.txt");
    TTextReader reader(AnsiPath("quelle.txt"));
    try {
        // The reader's handle does not share write access, so opening a writer on the same file
        // fails with ERROR_SHARING_VIOLATION, which is 32.
        TTextWriter writer(AnsiPath("quelle.txt"));
        FAIL() << "no exception";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.ErrorCode, ERROR_SHARING_VIOLATION);
        EXPECT_EQ(error.Message(), "E/A-Fehler 32");
    }
}

TEST(FormatSettingsWin, ReadFromTheUserLocale) {
    char thousand[8] = {};
    char decimal[8] = {};
    // Each buffer has room for a short separator string; only its first character is compared
    // below.
    ASSERT_NE(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, thousand, sizeof thousand), 0);
    ASSERT_NE(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, decimal, sizeof decimal), 0);
    const TFormatSettings loaded = LoadUserFormatSettings();
    EXPECT_EQ(loaded.ThousandSeparator, thousand[0]);
    EXPECT_EQ(loaded.DecimalSeparator, decimal[0]);
}

} // namespace
