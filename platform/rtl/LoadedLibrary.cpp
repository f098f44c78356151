// Entries of libraries the process has loaded already. Apart from the
// run-time binding in SystemLibrary.cpp, so that a program that needs only
// these (the file layer's native calls) imports no window library with them.

#include "platform/rtl/SystemLibrary.h"

FARPROC LoadedLibraryAddress(const char* library, const char* name) {
    const HMODULE module = ::GetModuleHandleA(library);
    return module ? ::GetProcAddress(module, name) : nullptr;
}
