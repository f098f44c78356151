// The split operation: the Execute button's handler and its checks. The
// source's name stays Unicode from the dialog to the part files, the file
// manager and the messages that name it.

#include "app/UnMain.h"
#include "app/split/SplitEngine.h"

#include "platform/forms/Application.h"
#include "platform/forms/Screen.h"
#include "platform/rtl/FilePaths.h"
#include "platform/rtl/FlagGuard.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/StringUtils.h"
#include "platform/rtl/SystemSeams.h"
#include "platform/rtl/SystemText.h"

#include <windows.h>

#include <optional>

namespace {
const char* const StartCaption = "Datei wählen und Aufteilung starten";
const char* const CancelCaption = "Abbrechen";

void ShowOnButton(TButton& button, const char* caption) {
    button.SetCaption(caption);
    button.SetHint(caption);
}

// bAbort is False from the start of the copy until the report has been
// shown: a close request meanwhile, during the report box too, is answered
// with the waiting message and leaves the window, and the report, on screen.
// However the scope is left, bAbort is True afterwards.
class TSplitUnderway {
public:
    TSplitUnderway() { bAbort = false; }
    ~TSplitUnderway() { bAbort = true; }
    TSplitUnderway(const TSplitUnderway&) = delete;
    TSplitUnderway& operator=(const TSplitUnderway&) = delete;
};

// The window while a split copies: the button reads "Abbrechen", the cursor
// is the hourglass and the other controls are disabled. However the scope is
// left, the window is idle again afterwards.
class TRunningWindow {
public:
    TRunningWindow(TfrmMain& form, TButton& button) : FForm(form), FButton(button) {
        try {
            ShowOnButton(FButton, CancelCaption);
            Screen->SetCursor(crHourGlass);
            FForm.DisableControls(FButton.Name());
        } catch (...) {
            Restore();
            throw;
        }
    }
    ~TRunningWindow() { Restore(); }
    TRunningWindow(const TRunningWindow&) = delete;
    TRunningWindow& operator=(const TRunningWindow&) = delete;

private:
    void Restore() noexcept {
        try {
            FForm.EnableControls();
            ShowOnButton(FButton, StartCaption);
            Screen->SetCursor(crDefault);
        } catch (...) {
            // Nothing may leave a destructor; the window keeps what it got.
        }
    }

    TfrmMain& FForm;
    TButton& FButton;
};

// The file manager's argument that opens the folder in its explorer view,
// quoted against the blanks and commas at which it splits arguments. The
// output folder is never a drive root, so without its trailing backslash,
// which would escape the closing quote.
std::wstring ExploreArgument(const std::wstring& folder) {
    return L"/e,\"" + ExcludeTrailingBackslash(folder) + L"\"";
}

// The folder that holds the output folder: the volume the parts go to.
std::wstring HoldingFolder(const std::wstring& outputFolder) {
    const std::wstring folder = ExcludeTrailingBackslash(outputFolder);
    const std::wstring drive = ExtractFileDrive(folder);
    if (folder.size() <= drive.size())
        return IncludeTrailingBackslash(drive);
    return IncludeTrailingBackslash(ExtractFileDir(folder));
}

int ShowBox(HWND owner, const std::wstring& text, UINT flags) {
    return ShowMessageBox(owner, text, AnsiToWide(Application->Title()), flags);
}

std::wstring NotFoundText(const std::wstring& fileName) {
    return L"File \"" + fileName + L"\" not found!";
}

// What the error box quotes after "Meldung:".
std::wstring ReasonText(const Exception& e) {
    const auto* reason = dynamic_cast<const ETessaro*>(&e);
    return reason ? reason->Text() : AnsiToWide(e.Message());
}
} // namespace

TOSFile OpenSource(const std::wstring& Source) {
    // By its name alone: a device would answer the reads, or wait for data
    // for ever, and the system opens it whatever folder the name stands in.
    if (IsDosDeviceName(Source))
        throw EInOutError(ioErrorInvalidFileName);
    try {
        return TOSFile::OpenReadHeld(Source);
    } catch (const EInOutError& e) {
        if (e.ErrorCode == ERROR_FILE_NOT_FOUND)
            throw ETessaro(NotFoundText(Source));
        throw;
    }
}

std::int64_t GetFileSize(const TOSFile& File) {
    return File.Size();
}

std::int64_t GetFreeDiskSpace(const std::wstring& Path) {
    // The folder itself, not its drive's root: a folder on the way may be the
    // mount point of another volume. With its backslash, without which a
    // share is not found.
    std::uint64_t freeBytes = 0;
    std::uint64_t totalBytes = 0;
    if (!GetDiskFreeSpaceOf(IncludeTrailingBackslash(Path), freeBytes, totalBytes))
        return 0;
    return freeBytes > static_cast<std::uint64_t>(INT64_MAX) ? INT64_MAX
                                                             : static_cast<std::int64_t>(freeBytes);
}

std::wstring FirstOutputFolder(const std::wstring& Source) {
    const std::wstring name = ExtractFileName(Source);
    std::wstring stem = name.substr(0, name.find(L'.'));
    stem.erase(stem.find_last_not_of(L' ') + 1); // all of it when it is only blanks
    return IncludeTrailingBackslash(IncludeTrailingBackslash(ExtractFileDir(Source)) + stem);
}

std::wstring NumberedOutputFolder(const std::wstring& Folder, std::uint64_t Number) {
    // A drive or share root keeps its backslash: "C:\-0", not the relative "C:-0".
    std::wstring base = ExcludeTrailingBackslash(Folder);
    if (!base.empty() && (base.back() == L':' || base == ExtractFileDrive(base)))
        base = Folder;
    return base + L"-" + std::to_wstring(Number) + L"\\";
}

TOutputFolder CreateOutputFolder(const std::wstring& Folder) {
    std::wstring candidate = Folder;
    for (std::uint64_t next = 0;; candidate = NumberedOutputFolder(Folder, next++)) {
        // Made and held by this call or not at all: a name taken, before or
        // meanwhile, by a folder, a file or a link, is passed over.
        std::optional<TOSFolder> made;
        try {
            made = TOSFolder::CreateNew(candidate);
        } catch (const EInOutError&) {
            throw ETessaro(L"Order \"" + candidate + L"\" kann nicht erstellt werden!");
        }
        if (made)
            return {candidate, std::move(*made)};
    }
}

void TfrmMain::RunSplit(TOSFile& source, const TOutputFolder& folder,
                        const std::wstring& extension) {
    TSplitProgress progress;
    progress.NowMs = [] { return static_cast<std::int64_t>(MillisecondTicks()); };
    progress.Pump = [this](std::int64_t line) {
        lbState->SetCaption(NumberText(line, 7) + " Zeilen");
        Application->ProcessMessages();
    };
    progress.StopRequested = [] { return bAbort; };
    progress.LineLimit = [this] { return TrackBarMaxLines->Position(); };
    try {
        SplitLines(source, folder.Folder, extension, progress);
    } catch (...) {
        if (lbState)
            lbState->SetCaption(std::string());
        throw;
    }
    lbState->SetCaption(std::string());
}

void TfrmMain::btnExecuteClick(TObject* Sender) {
    auto* button = static_cast<TButton*>(Sender);
    // A click while the copy runs asks it to stop.
    if (button->Caption() == CancelCaption) {
        bAbort = true;
        ShowOnButton(*button, StartCaption);
        return;
    }
    // The window stays live during the report boxes: a second start waits.
    if (FSplitRunning)
        return;
    TFlagGuard running(FSplitRunning);

    std::wstring source;
    try {
        std::wstring folder;
        while (true) {
            if (!OpenDialog->Execute(Handle()))
                return;
            source = OpenDialog->FileName();
            folder = FirstOutputFolder(source);
            const std::wstring ext = LowerCase(ExtractFileExt(source));
            if (ext == L".txt" || ext == L".csv")
                break;
            ShowBox(nullptr,
                    L"\"" + source +
                        L"\" ist keine unterstützte Textdatei!\rBitte wählen Sie eine Textdatei.",
                    MB_ICONWARNING | MB_OK);
        }
        // From here on the split works on this one open file, never on its
        // name again: what was checked is what is read.
        TOSFile sourceFile = OpenSource(source);
        if (StartsWithUtf16Bom(sourceFile))
            throw ETessaro(L"Die Datei \"" + source +
                           L"\" ist UTF-16-kodiert und kann nicht zeilenweise aufgeteilt werden.");
        const std::int64_t size = GetFileSize(sourceFile);
        const std::int64_t free = GetFreeDiskSpace(HoldingFolder(folder));
        if (free < size) {
            const std::wstring drive = ExtractFileDrive(folder);
            throw ETessaro(Format(L"%s Bytes free disk space needed to save the part files on "
                                  L"%s.\rBut on %s there are only %s bytes free.",
                                  {AnsiToWide(NumberText(size, 18)), drive, drive,
                                   AnsiToWide(NumberText(free, 18))}));
        }
        // The program runs elevated: the parts go only into a folder it made
        // itself and holds, by that folder's handle.
        std::optional<TOutputFolder> output(CreateOutputFolder(folder));
        folder = output->Name;
        sourceFile.SetAttributes(0);

        const TSplitUnderway underway;
        bool stopped = false;
        {
            const TRunningWindow runningWindow(*this, *button);
            RunSplit(sourceFile, *output, ExtractFileExt(source));
            sourceFile.Close();
            output.reset(); // the user may rename or move the folder from now on
            StartFileManager(nullptr, ExploreArgument(folder));
            stopped = bAbort;
        }
        if (stopped)
            ShowBox(nullptr,
                    L"Die Datei konnte nur teilweise aufgeteilt werden, da der Vorgang "
                    L"abgebrochen wurde.",
                    MB_ICONWARNING | MB_OK);
        else
            ShowBox(nullptr, L"Die Datei \"" + source + L"\" wurde erfolgreich aufgeteilt",
                    MB_ICONINFORMATION | MB_OK);
    } catch (const Exception& e) {
        ShowBox(HandleAllocated() ? Handle() : nullptr,
                Format(L"Die Datei \"%s\" konnte nicht aufgeteilt werden.\r\rStellen Sie sicher, "
                       L"dass die Datei nicht schreibgeschützt oder in einem anderen Programm "
                       L"geöffnet ist. Vergewissern Sie sich, dass Sie die erforderlichen Rechte "
                       L"haben, um auf die Datei \"%s\" zuzugreifen, auf Laufwerk \"%s\" zu "
                       L"schreiben und genügend Speicherplatz frei ist.\r\rVersuchen Sie es "
                       L"anschließend erneut.\r\rMeldung:\r%s",
                       {source, source, ExtractFileDrive(source), ReasonText(e)}),
                MB_ICONERROR | MB_OK);
    }
    // Whatever a close request did meanwhile, the button works again.
    if (btnExecute)
        btnExecute->SetEnabled(true);
}
