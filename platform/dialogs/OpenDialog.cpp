/*
 * Wraps the system's wide-character open-file dialog as a streamable component. Its property table
 * exposes the settings to form streaming. Execute converts the narrow settings to wide strings,
 * fills an OPENFILENAMEW and shows it through ShowOpenFileDialog. On confirmation it copies the
 * chosen name, the filter index and two dialog-set flags back. OpenDialogFlags turns the option
 * set into dialog flags by a table walk, with ofOldStyleDialog handled on its own. The file name
 * is held wide and converted only where it is streamed.
 */
#include "platform/dialogs/OpenDialog.h"

#include "platform/dialogs/OpenDialogText.h"
#include "platform/rtl/SystemSeams.h"
#include "platform/rtl/SystemText.h"

#include <algorithm>
#include <cwchar>
#include <optional>
#include <utility>
#include <vector>

// The names under which the Options set property is read and written in form streams.
const TEnumNames OpenOptionNames = {
    "ofReadOnly",         "ofOverwritePrompt",    "ofHideReadOnly",        "ofNoChangeDir",
    "ofShowHelp",         "ofNoValidate",         "ofAllowMultiSelect",    "ofExtensionDifferent",
    "ofPathMustExist",    "ofFileMustExist",      "ofCreatePrompt",        "ofShareAware",
    "ofNoReadOnlyReturn", "ofNoTestFileCreate",   "ofNoNetworkButton",     "ofNoLongNames",
    "ofOldStyleDialog",   "ofNoDereferenceLinks", "ofEnableIncludeNotify", "ofEnableSizing",
    "ofDontAddToRecent",  "ofForceShowHidden",
};

namespace {

// ofOldStyleDialog has no flag of its own: it leaves out OFN_EXPLORER.
constexpr std::pair<TOpenOption, DWORD> OptionFlags[] = {
    {ofReadOnly, OFN_READONLY},
    {ofOverwritePrompt, OFN_OVERWRITEPROMPT},
    {ofHideReadOnly, OFN_HIDEREADONLY},
    {ofNoChangeDir, OFN_NOCHANGEDIR},
    {ofShowHelp, OFN_SHOWHELP},
    {ofNoValidate, OFN_NOVALIDATE},
    {ofAllowMultiSelect, OFN_ALLOWMULTISELECT},
    {ofExtensionDifferent, OFN_EXTENSIONDIFFERENT},
    {ofPathMustExist, OFN_PATHMUSTEXIST},
    {ofFileMustExist, OFN_FILEMUSTEXIST},
    {ofCreatePrompt, OFN_CREATEPROMPT},
    {ofShareAware, OFN_SHAREAWARE},
    {ofNoReadOnlyReturn, OFN_NOREADONLYRETURN},
    {ofNoTestFileCreate, OFN_NOTESTFILECREATE},
    {ofNoNetworkButton, OFN_NONETWORKBUTTON},
    {ofNoLongNames, OFN_NOLONGNAMES},
    {ofNoDereferenceLinks, OFN_NODEREFERENCELINKS},
    {ofEnableIncludeNotify, OFN_ENABLEINCLUDENOTIFY},
    {ofEnableSizing, OFN_ENABLESIZING},
    {ofDontAddToRecent, OFN_DONTADDTORECENT},
    {ofForceShowHidden, OFN_FORCESHOWHIDDEN},
};

// An empty setting becomes a null pointer, so the dialog structure gets no value for that field
// rather than an empty string.
const wchar_t* NullIfEmpty(const std::wstring& text) {
    return text.empty() ? nullptr : text.c_str();
}

// Sets or clears one option to follow a flag the dialog reported back.
TOpenOptions WithOption(TOpenOptions options, TOpenOption option, bool present) {
    return present ? options.Include(option) : options.Exclude(option);
}

} // namespace

DWORD OpenDialogFlags(TOpenOptions options) {
    // Explorer style is the default, and only ofOldStyleDialog drops it: {ofReadOnly} gives
    // OFN_EXPLORER | OFN_READONLY, while {ofReadOnly, ofOldStyleDialog} gives OFN_READONLY alone.
    DWORD flags = options.Contains(ofOldStyleDialog) ? 0 : OFN_EXPLORER;
    for (const auto& [option, flag] : OptionFlags)
        if (options.Contains(option))
            flags |= flag;
    return flags;
}

const TClassInfo& TOpenDialog::StaticClassInfo() {
    static const TClassInfo info = MakeClassInfo<TOpenDialog>("TOpenDialog", [](TPropertyTable& t) {
        TPropertyBuilder<TOpenDialog> p(t);
        p.String("DefaultExt", &TOpenDialog::DefaultExt, &TOpenDialog::SetDefaultExt);
        // FileName is streamed through the narrow accessors, so the wide field is converted at
        // each stream read and write.
        p.String("FileName", &TOpenDialog::StreamedFileName, &TOpenDialog::SetStreamedFileName);
        p.String("Filter", &TOpenDialog::Filter, &TOpenDialog::SetFilter);
        p.Integer("FilterIndex", &TOpenDialog::FilterIndex, &TOpenDialog::SetFilterIndex, 1);
        p.String("InitialDir", &TOpenDialog::InitialDir, &TOpenDialog::SetInitialDir);
        p.Set("Options", OpenOptionNames, &TOpenDialog::Options, &TOpenDialog::SetOptions,
              std::optional<TOpenOptions>(DefaultOptions));
        p.String("Title", &TOpenDialog::Title, &TOpenDialog::SetTitle);
    });
    return info;
}

TOpenDialog::TOpenDialog(TComponent* owner) : TCommonDialog(owner) {}

std::string TOpenDialog::StreamedFileName() const {
    return WideToAnsi(FFileName);
}

void TOpenDialog::SetStreamedFileName(const std::string& value) {
    FFileName = AnsiToWide(value);
}

EOpenDialogError::EOpenDialogError(DWORD code) : Exception(OpenDialogFailureText(code)), Code(code) {}

bool TOpenDialog::Execute(HWND owner) {
    const std::wstring filter = AnsiToWide(DialogFilterText(FFilter));
    const std::wstring defaultExt = AnsiToWide(DialogDefaultExtension(FDefaultExt));
    const std::wstring initialDir = AnsiToWide(FInitialDir);
    const std::wstring title = AnsiToWide(FTitle);
    // The zero-filled buffer takes at most FileNameBufferSize - 1 characters of the current name,
    // so an overlong initial name is cut but stays terminated.
    std::vector<wchar_t> fileName(FileNameBufferSize, L'\0');
    FFileName.copy(fileName.data(), FileNameBufferSize - 1);

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = NullIfEmpty(filter);
    // A negative filter index is passed as 0.
    dialog.nFilterIndex = static_cast<DWORD>(std::max(FFilterIndex, 0));
    dialog.lpstrFile = fileName.data();
    dialog.nMaxFile = FileNameBufferSize;
    dialog.lpstrInitialDir = NullIfEmpty(initialDir);
    dialog.lpstrTitle = NullIfEmpty(title);
    dialog.lpstrDefExt = NullIfEmpty(defaultExt);
    dialog.Flags = OpenDialogFlags(FOptions);

    DWORD failure = 0;
    // A false return with failure 0 is a cancel and gives false. Any other failure code raises
    // EOpenDialogError, whose message comes from OpenDialogFailureText.
    if (!ShowOpenFileDialog(dialog, failure)) {
        if (failure != 0)
            throw EOpenDialogError(failure);
        return false;
    }
    // Read the name where the dialog left it, never past its buffer.
    FFileName.assign(dialog.lpstrFile, wcsnlen(dialog.lpstrFile, dialog.nMaxFile));
    // Only the filter index, the read-only box and the extension mismatch are written back from
    // the dialog; every other option keeps its value.
    FFilterIndex = static_cast<int>(dialog.nFilterIndex);
    FOptions = WithOption(FOptions, ofReadOnly, (dialog.Flags & OFN_READONLY) != 0);
    FOptions =
        WithOption(FOptions, ofExtensionDifferent, (dialog.Flags & OFN_EXTENSIONDIFFERENT) != 0);
    return true;
}
