// TOpenDialog::Execute against a stand-in dialog that records the
// OPENFILENAMEW it is given and answers like the user would.

#include "platform/dialogs/OpenDialog.h"
#include "platform/rtl/SystemSeams.h"

#include <gtest/gtest.h>

#include <cderr.h>

#include <cwchar>
#include <functional>
#include <optional>
#include <string>

using namespace std::string_literals;

namespace {

// What the dialog was asked to show, copied while the pointers are valid.
struct TRecordedDialog {
    DWORD StructSize = 0;
    HWND Owner = nullptr;
    std::optional<std::wstring> Filter; // up to and including the double NUL
    DWORD FilterIndex = 0;
    std::wstring File;
    DWORD MaxFile = 0;
    std::optional<std::wstring> InitialDir;
    std::optional<std::wstring> Title;
    std::optional<std::wstring> DefExt;
    DWORD Flags = 0;
};

// Keeps a null pointer apart from an empty string, so tests can check that a setting went to the
// dialog as null.
std::optional<std::wstring> Text(const wchar_t* p) {
    return p ? std::optional<std::wstring>(p) : std::nullopt;
}

// Walks a filter list: each item is copied up to its own NUL and the pointer steps past that NUL,
// until an empty item (the second NUL) ends the walk. For example, L"A\0*.a\0\0" gives "A" and
// "*.a", and returns "A\0*.a\0\0". A plain std::wstring(p) would stop at the first NUL. The caller
// must pass a non-null pointer.
std::wstring FilterList(const wchar_t* p) {
    std::wstring result;
    while (*p) {
        const std::wstring item(p);
        result += item + L'\0';
        p += item.size() + 1;
    }
    return result + L'\0';
}

class OpenDialogSeam : public ::testing::Test {
protected:
    // Runs Execute; Answer plays the user on the structure and returns OK or cancel.
    bool Run(const std::function<bool(OPENFILENAMEW&)>& answer = {}, HWND owner = nullptr,
             DWORD failure = 0) {
        // Reset for each run, so a count of 1 means this Execute called the dialog exactly once.
        calls = 0;
        // The override replaces ShowOpenFileDialog only until Run returns. Every field is copied
        // inside the callback, where the structure's pointers still point at Execute's buffers.
        TSeamOverride seam(SystemSeams().ShowOpenFileDialog, [&](OPENFILENAMEW& d, DWORD& why) {
            ++calls;
            seen.StructSize = d.lStructSize;
            seen.Owner = d.hwndOwner;
            seen.Filter = d.lpstrFilter ? std::optional(FilterList(d.lpstrFilter)) : std::nullopt;
            seen.FilterIndex = d.nFilterIndex;
            seen.File = d.lpstrFile;
            seen.MaxFile = d.nMaxFile;
            seen.InitialDir = Text(d.lpstrInitialDir);
            seen.Title = Text(d.lpstrTitle);
            seen.DefExt = Text(d.lpstrDefExt);
            seen.Flags = d.Flags;
            // The reason comes back through the out parameter. Together with a false answer, a
            // nonzero code turns a cancel into a failure, which Execute raises.
            why = failure;
            // With no answer given, the user cancels.
            return answer ? answer(d) : false;
        });
        return dialog.Execute(owner);
    }

    // Copies the name together with its NUL and picks the filter, then answers OK. The EXPECT_LT
    // makes sure the name and its NUL fit in nMaxFile.
    static bool Choose(OPENFILENAMEW& d, const std::wstring& name, DWORD filterIndex) {
        EXPECT_LT(name.size(), d.nMaxFile);
        std::wmemcpy(d.lpstrFile, name.c_str(), name.size() + 1);
        d.nFilterIndex = filterIndex;
        return true;
    }

    TOpenDialog dialog{nullptr};
    TRecordedDialog seen;
    int calls = 0;
};

TEST_F(OpenDialogSeam, HandsTheProgramsSettingsToTheDialog) {
    dialog.SetTitle("Quelldatei wählen");
    dialog.SetDefaultExt("*.txt");
    dialog.SetFilter("Unterstütze Dateien (*.txt,*.csv)|*.txt;*.csv|Textdatei (*.txt)|*.txt "
                     "|CSV-Datei (*.csv)|*.csv");
    // Any non-null value will do here: the handle is only compared, never used as a window.
    const HWND owner = reinterpret_cast<HWND>(static_cast<LONG_PTR>(0x4242));
    EXPECT_FALSE(Run({}, owner));
    ASSERT_EQ(calls, 1);
    EXPECT_EQ(seen.StructSize, sizeof(OPENFILENAMEW));
    EXPECT_EQ(seen.Owner, owner);
    EXPECT_EQ(seen.Title, L"Quelldatei wählen");
    EXPECT_EQ(seen.DefExt, L"txt");
    // Each '|' becomes a NUL and the list ends in a double NUL; items are not trimmed.
    EXPECT_EQ(seen.Filter, L"Unterstütze Dateien (*.txt,*.csv)\0*.txt;*.csv\0"
                           L"Textdatei (*.txt)\0*.txt \0CSV-Datei (*.csv)\0*.csv\0\0"s)
        << "the blank after the second pattern goes through";
    // With no index set, the first filter is chosen.
    EXPECT_EQ(seen.FilterIndex, 1u);
    EXPECT_EQ(seen.File, L"");
    EXPECT_GE(seen.MaxFile, static_cast<DWORD>(MAX_PATH));
    EXPECT_EQ(seen.MaxFile, TOpenDialog::FileNameBufferSize);
    EXPECT_EQ(seen.InitialDir, std::nullopt);
    EXPECT_EQ(seen.Flags, static_cast<DWORD>(OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_EXPLORER))
        << "the default options";
}

TEST_F(OpenDialogSeam, EmptySettingsArePassedAsNull) {
    // No answer and no failure code: Execute returns false as a cancel, after recording the call.
    EXPECT_FALSE(Run());
    EXPECT_EQ(seen.Filter, std::nullopt);
    EXPECT_EQ(seen.Title, std::nullopt) << "the system's own title";
    EXPECT_EQ(seen.DefExt, std::nullopt);
    EXPECT_EQ(seen.InitialDir, std::nullopt);
}

TEST_F(OpenDialogSeam, DefaultExtensionLosesItsPrefix) {
    for (const auto& [given, passed] :
         {std::pair{"*.csv", L"csv"}, std::pair{".txt", L"txt"}, std::pair{"txt", L"txt"}}) {
        dialog.SetDefaultExt(given);
        Run();
        EXPECT_EQ(seen.DefExt, passed) << given;
        EXPECT_EQ(dialog.DefaultExt(), given) << "the property keeps its prefix";
    }
    // Once "*." loses its prefix nothing is left, so the dialog gets null rather than an empty
    // extension.
    dialog.SetDefaultExt("*.");
    Run();
    EXPECT_EQ(seen.DefExt, std::nullopt) << "nothing left to append";
}

TEST_F(OpenDialogSeam, OkStoresTheChosenNameAndFilter) {
    dialog.SetFileName(L"C:\\alt\\vorher.txt");
    dialog.SetInitialDir("C:\\Daten");
    dialog.SetFilter("A|*.a|B|*.b|C|*.c");
    dialog.SetFilterIndex(2);
    EXPECT_TRUE(Run([](OPENFILENAMEW& d) { return Choose(d, L"C:\\Daten\\Umsatz.csv", 3); }));
    EXPECT_EQ(seen.File, L"C:\\alt\\vorher.txt") << "the dialog starts with the current name";
    EXPECT_EQ(seen.InitialDir, L"C:\\Daten");
    // The dialog starts at the index that was set; after OK the property takes the index the user
    // picked.
    EXPECT_EQ(seen.FilterIndex, 2u);
    EXPECT_EQ(dialog.FileName(), L"C:\\Daten\\Umsatz.csv");
    EXPECT_EQ(dialog.FilterIndex(), 3);
}

TEST_F(OpenDialogSeam, ANameOutsideTheAnsiCodePageIsKeptExactly) {
    // Holds a non-Latin letter and a character outside the basic plane (a UTF-16 surrogate pair).
    // Both must survive unchanged from the buffer to FileName and back into the next run's buffer.
    const std::wstring chosen = L"C:\\Daten\\Łódź_Umsatz 📈.csv";
    EXPECT_TRUE(Run([&](OPENFILENAMEW& d) { return Choose(d, chosen, 1); }));
    EXPECT_TRUE(dialog.FileName() == chosen);
    // The next run starts with it, unchanged.
    Run();
    EXPECT_TRUE(seen.File == chosen);
}

TEST_F(OpenDialogSeam, CancelLeavesEverythingAsItWas) {
    dialog.SetFileName(L"C:\\alt\\vorher.txt");
    dialog.SetFilterIndex(2);
    // A cancelled dialog may have scribbled into its buffer; that must not leak out.
    EXPECT_FALSE(Run([](OPENFILENAMEW& d) {
        Choose(d, L"C:\\nicht\\gewaehlt.txt", 3);
        // On cancel even a reported read-only check must not reach Options.
        d.Flags |= OFN_READONLY;
        return false;
    }));
    EXPECT_EQ(dialog.FileName(), L"C:\\alt\\vorher.txt");
    EXPECT_EQ(dialog.FilterIndex(), 2);
    EXPECT_EQ(dialog.Options(), TOpenDialog::DefaultOptions);
}

// A failure is no cancel: the caller learns why, and the name stays.
TEST_F(OpenDialogSeam, ADialogThatFailsRaisesWithTheReason) {
    dialog.SetFileName(L"C:\\alt\\vorher.txt");
    // Two codes have their own message. Any other code falls back to a general message that quotes
    // it as four hex digits, here 0x0009.
    const struct {
        DWORD Code;
        std::string Text;
    } cases[] = {{FNERR_BUFFERTOOSMALL, "Der eingegebene Dateiname ist zu lang."},
                 {FNERR_INVALIDFILENAME, "Der eingegebene Dateiname ist ung\xFCltig."},
                 {CDERR_MEMALLOCFAILURE, "Der Dialog zum \xD6" "ffnen einer Datei ist "
                                         "fehlgeschlagen (Fehler 0x0009)."}};
    for (const auto& c : cases) {
        try {
            Run({}, nullptr, c.Code);
            // Reached only if Run returns. A failure must never look like a plain cancel.
            ADD_FAILURE() << "no exception for " << c.Code;
        } catch (const EOpenDialogError& error) {
            EXPECT_EQ(error.Code, c.Code);
            EXPECT_EQ(error.Message(), c.Text);
        }
    }
    // After all three failures the earlier name is still there.
    EXPECT_EQ(dialog.FileName(), L"C:\\alt\\vorher.txt");
}

TEST_F(OpenDialogSeam, ATooLongFileNameIsCutToTheBuffer) {
    // Ten characters over the buffer: Execute cuts the name to the buffer size minus one, leaving
    // room for the terminator.
    dialog.SetFileName(std::wstring(TOpenDialog::FileNameBufferSize + 10, L'x'));
    Run();
    EXPECT_EQ(seen.File.size(), TOpenDialog::FileNameBufferSize - 1) << "room for the NUL";
}

TEST_F(OpenDialogSeam, AResultFillingTheWholeBufferIsReadOnlyUpToItsEnd) {
    EXPECT_TRUE(Run([](OPENFILENAMEW& d) {
        // Fills all nMaxFile characters with no terminator. Execute must stop reading at the
        // buffer's end and take exactly FileNameBufferSize characters.
        std::wmemset(d.lpstrFile, L'y', d.nMaxFile); // no terminating NUL at all
        return true;
    }));
    EXPECT_EQ(dialog.FileName(), std::wstring(TOpenDialog::FileNameBufferSize, L'y'));
}

TEST_F(OpenDialogSeam, ReadOnlyAndExtensionDifferentFollowWhatTheDialogReports) {
    dialog.SetOptions(TOpenOptions{ofReadOnly, ofEnableSizing, ofExtensionDifferent});
    EXPECT_TRUE(Run([](OPENFILENAMEW& d) {
        // The dialog clears both flags, so ofReadOnly and ofExtensionDifferent drop out of Options
        // even though they were set. ofEnableSizing stays, since it only goes in to the dialog.
        d.Flags &= ~static_cast<DWORD>(OFN_READONLY | OFN_EXTENSIONDIFFERENT);
        return Choose(d, L"C:\\a.txt", 1);
    }));
    EXPECT_TRUE(seen.Flags & OFN_READONLY) << "the check box starts checked";
    EXPECT_EQ(dialog.Options(), TOpenOptions{ofEnableSizing});

    EXPECT_TRUE(Run([](OPENFILENAMEW& d) {
        // This time the dialog reports both flags, and Options takes them back.
        d.Flags |= OFN_READONLY | OFN_EXTENSIONDIFFERENT;
        return Choose(d, L"C:\\a.log", 1);
    }));
    EXPECT_EQ(dialog.Options(), (TOpenOptions{ofReadOnly, ofEnableSizing, ofExtensionDifferent}));
}

// Pairs one option with the single flag it should add to the dialog's flags.
struct OptionFlag {
    TOpenOption Option;
    DWORD Flag;
};

class OpenDialogOptionFlags : public OpenDialogSeam,
                              public ::testing::WithParamInterface<OptionFlag> {};

TEST_P(OpenDialogOptionFlags, EachOptionAddsItsOwnFlagToTheExplorerDialog) {
    const OptionFlag& c = GetParam();
    dialog.SetOptions(TOpenOptions{c.Option});
    Run();
    // OpenOptionNames is indexed by the option's enum value, so a failing case says which option
    // it was.
    EXPECT_EQ(seen.Flags, c.Flag | OFN_EXPLORER) << OpenOptionNames[static_cast<int>(c.Option)];
}

// ofOldStyleDialog is not listed because it takes a flag away instead of adding one; the next test
// covers it.
INSTANTIATE_TEST_SUITE_P(
    All, OpenDialogOptionFlags,
    ::testing::Values(
        OptionFlag{ofReadOnly, OFN_READONLY}, OptionFlag{ofOverwritePrompt, OFN_OVERWRITEPROMPT},
        OptionFlag{ofHideReadOnly, OFN_HIDEREADONLY}, OptionFlag{ofNoChangeDir, OFN_NOCHANGEDIR},
        OptionFlag{ofShowHelp, OFN_SHOWHELP}, OptionFlag{ofNoValidate, OFN_NOVALIDATE},
        OptionFlag{ofAllowMultiSelect, OFN_ALLOWMULTISELECT},
        OptionFlag{ofExtensionDifferent, OFN_EXTENSIONDIFFERENT},
        OptionFlag{ofPathMustExist, OFN_PATHMUSTEXIST},
        OptionFlag{ofFileMustExist, OFN_FILEMUSTEXIST},
        OptionFlag{ofCreatePrompt, OFN_CREATEPROMPT}, OptionFlag{ofShareAware, OFN_SHAREAWARE},
        OptionFlag{ofNoReadOnlyReturn, OFN_NOREADONLYRETURN},
        OptionFlag{ofNoTestFileCreate, OFN_NOTESTFILECREATE},
        OptionFlag{ofNoNetworkButton, OFN_NONETWORKBUTTON},
        OptionFlag{ofNoLongNames, OFN_NOLONGNAMES},
        OptionFlag{ofNoDereferenceLinks, OFN_NODEREFERENCELINKS},
        OptionFlag{ofEnableIncludeNotify, OFN_ENABLEINCLUDENOTIFY},
        OptionFlag{ofEnableSizing, OFN_ENABLESIZING},
        OptionFlag{ofDontAddToRecent, OFN_DONTADDTORECENT},
        OptionFlag{ofForceShowHidden, OFN_FORCESHOWHIDDEN}));

TEST_F(OpenDialogSeam, OldStyleDialogDropsOnlyTheExplorerFlag) {
    // The old-style option has no flag of its own: it only drops OFN_EXPLORER, and the other
    // options pass through.
    dialog.SetOptions(TOpenOptions{ofOldStyleDialog, ofNoChangeDir});
    Run();
    EXPECT_EQ(seen.Flags, static_cast<DWORD>(OFN_NOCHANGEDIR));
    dialog.SetOptions(TOpenOptions{});
    Run();
    EXPECT_EQ(seen.Flags, static_cast<DWORD>(OFN_EXPLORER)) << "explorer style without options";
}

} // namespace
