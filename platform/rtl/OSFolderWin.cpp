// The held folder on Windows. The Win32 calls take paths only; the native
// NtCreateFile makes a folder and opens it in one step, and opens names
// relative to a folder handle, which is what holding a folder is for.

#include "platform/rtl/OSFolder.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SystemLibrary.h"

#include <utility>
#include <vector>

#include <windows.h>
#include <winternl.h>

namespace {

constexpr NTSTATUS StatusNameCollision = static_cast<NTSTATUS>(0xC0000035);
constexpr int FileExistsError = 80; // the code of an existing file name

// The native calls, from the ntdll every process has loaded: the program
// imports only the Win32 libraries at load time.
struct TNativeCalls {
    decltype(&NtCreateFile) Create =
        LoadedLibraryEntry<decltype(&NtCreateFile)>("ntdll.dll", "NtCreateFile");
    decltype(&RtlNtStatusToDosError) StatusToError =
        LoadedLibraryEntry<decltype(&RtlNtStatusToDosError)>("ntdll.dll", "RtlNtStatusToDosError");
};

const TNativeCalls& NativeCalls() {
    static const TNativeCalls calls;
    if (!calls.Create || !calls.StatusToError) {
        throw EInOutError(ERROR_PROC_NOT_FOUND);
    }
    return calls;
}

HANDLE AsHandle(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

[[noreturn]] void RaiseStatus(NTSTATUS status) {
    throw EInOutError(InOutErrorCode(static_cast<int>(NativeCalls().StatusToError(status))));
}

// The system's own name of a full Win32 path, as Win32 calls resolve it
// (relative parts, a trailing blank of the last part and the like gone).
std::wstring SystemPath(const std::wstring& path) {
    std::vector<wchar_t> full(MAX_PATH);
    for (;;) {
        const DWORD length =
            GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (length == 0) {
            throw EInOutError(InOutErrorCode(static_cast<int>(GetLastError())));
        }
        if (length < full.size()) {
            full.resize(length);
            break;
        }
        full.resize(length);
    }
    std::wstring name(full.begin(), full.end());
    while (name.size() > 3 && name.back() == L'\\') {
        name.pop_back(); // a folder is named without its backslash
    }
    if (name.rfind(L"\\\\?\\", 0) == 0 || name.rfind(L"\\\\.\\", 0) == 0) {
        return L"\\??\\" + name.substr(4);
    }
    if (name.rfind(L"\\\\", 0) == 0) {
        return L"\\??\\UNC\\" + name.substr(2);
    }
    return L"\\??\\" + name;
}

// NtCreateFile on name, relative to root when root is given.
NTSTATUS CreateByName(HANDLE& handle, HANDLE root, const std::wstring& name, ACCESS_MASK access,
                      ULONG share, ULONG disposition, ULONG options) {
    if (name.size() > 32767) {
        return static_cast<NTSTATUS>(0xC0000106); // the name is too long
    }
    UNICODE_STRING text{};
    text.Buffer = const_cast<PWSTR>(name.c_str());
    text.Length = static_cast<USHORT>(name.size() * sizeof(wchar_t));
    text.MaximumLength = text.Length;
    OBJECT_ATTRIBUTES attributes{};
    InitializeObjectAttributes(&attributes, &text, OBJ_CASE_INSENSITIVE, root, nullptr);
    IO_STATUS_BLOCK io{};
    handle = INVALID_HANDLE_VALUE;
    const NTSTATUS status = NativeCalls().Create(
        &handle, access | SYNCHRONIZE, &attributes, &io, nullptr, FILE_ATTRIBUTE_NORMAL, share,
        disposition, options | FILE_SYNCHRONOUS_IO_NONALERT | FILE_OPEN_REPARSE_POINT, nullptr, 0);
    if (status < 0) {
        handle = INVALID_HANDLE_VALUE;
    }
    return status;
}

} // namespace

void TOSFolder::Release() noexcept {
    if (FHandle != InvalidHandle) {
        CloseHandle(AsHandle(std::exchange(FHandle, InvalidHandle)));
    }
}

std::optional<TOSFolder> TOSFolder::CreateNew(const std::wstring& folderName) {
    // Made and opened in one call: what is held is what was made. Without
    // delete sharing, nobody renames or removes it while it is held.
    HANDLE handle = INVALID_HANDLE_VALUE;
    const NTSTATUS status =
        CreateByName(handle, nullptr, SystemPath(folderName),
                     FILE_LIST_DIRECTORY | FILE_ADD_FILE | FILE_TRAVERSE,
                     FILE_SHARE_READ | FILE_SHARE_WRITE, FILE_CREATE, FILE_DIRECTORY_FILE);
    if (status == StatusNameCollision) {
        return std::nullopt;
    }
    if (status < 0) {
        RaiseStatus(status);
    }
    return TOSFolder(reinterpret_cast<std::intptr_t>(handle));
}

TOSFile TOSFolder::NewFile(const std::wstring& name) const {
    HANDLE handle = INVALID_HANDLE_VALUE;
    const NTSTATUS status = CreateByName(handle, AsHandle(FHandle), name, GENERIC_WRITE,
                                         FILE_SHARE_READ, FILE_CREATE, FILE_NON_DIRECTORY_FILE);
    if (status == StatusNameCollision) {
        throw EInOutError(FileExistsError);
    }
    if (status < 0) {
        RaiseStatus(status);
    }
    return TOSFile(reinterpret_cast<std::intptr_t>(handle));
}

bool TOSFolder::RemoveFile(const std::wstring& name) const noexcept {
    try {
        HANDLE handle = INVALID_HANDLE_VALUE;
        const NTSTATUS status =
            CreateByName(handle, AsHandle(FHandle), name, DELETE, FILE_SHARE_DELETE, FILE_OPEN,
                         FILE_NON_DIRECTORY_FILE | FILE_DELETE_ON_CLOSE);
        if (status < 0) {
            return false;
        }
        CloseHandle(handle);
        return true;
    } catch (const Exception&) {
        return false; // the native calls are missing
    }
}
