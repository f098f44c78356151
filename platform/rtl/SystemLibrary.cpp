/*
 * Finds entries of system libraries the process keeps loaded, and registers common control classes
 * through InitCommonControlsEx bound at run time.
 */
#include "platform/rtl/SystemLibrary.h"

#include "platform/rtl/SystemSeams.h"

#include <commctrl.h>

FARPROC ProcessLibraryAddress(const char* library, const char* entry) {
    // Never released: windows of the library's classes live until the end.
    const HMODULE module = LoadSystemLibraryForProcess(library);
    return module ? ::GetProcAddress(module, entry) : nullptr;
}

bool InitCommonControlClasses(DWORD classes) {
    using TInitCommonControlsEx = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    // Bound once, on the first call; if it cannot be found, every call returns false.
    static const auto init =
        ProcessLibraryEntry<TInitCommonControlsEx>("comctl32.dll", "InitCommonControlsEx");
    const INITCOMMONCONTROLSEX icc{sizeof icc, classes};
    return init && init(&icc) != FALSE;
}
