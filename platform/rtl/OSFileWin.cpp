// The OS file on Windows: CreateFileA or CreateFileW, ReadFile, WriteFile.

#include "platform/rtl/OSFile.h"

#include "platform/rtl/Exceptions.h"

#include <utility>

#include <windows.h>

namespace {

HANDLE AsHandle(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

[[noreturn]] void RaiseLastError() {
    throw EInOutError(InOutErrorCode(static_cast<int>(GetLastError())));
}

HANDLE CreateFileOf(const std::string& fileName, DWORD access, DWORD disposition, DWORD flags) {
    return CreateFileA(fileName.c_str(), access, FILE_SHARE_READ, nullptr, disposition,
                       FILE_ATTRIBUTE_NORMAL | flags, nullptr);
}

HANDLE CreateFileOf(const std::wstring& fileName, DWORD access, DWORD disposition, DWORD flags) {
    return CreateFileW(fileName.c_str(), access, FILE_SHARE_READ, nullptr, disposition,
                       FILE_ATTRIBUTE_NORMAL | flags, nullptr);
}

template <class TName>
std::intptr_t CheckedOpen(const TName& fileName, DWORD access, DWORD disposition, DWORD flags) {
    const HANDLE handle = CreateFileOf(fileName, access, disposition, flags);
    if (handle == INVALID_HANDLE_VALUE) {
        RaiseLastError();
    }
    return reinterpret_cast<std::intptr_t>(handle);
}

// The most one ReadFile or WriteFile call moves.
constexpr std::size_t MaxChunk = 1u << 30;

} // namespace

TOSFile TOSFile::OpenRead(const std::string& fileName) {
    return TOSFile(CheckedOpen(fileName, GENERIC_READ, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN));
}

TOSFile TOSFile::OpenRead(const std::wstring& fileName) {
    return TOSFile(CheckedOpen(fileName, GENERIC_READ, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN));
}

TOSFile TOSFile::Create(const std::string& fileName) {
    return TOSFile(CheckedOpen(fileName, GENERIC_WRITE, CREATE_ALWAYS, 0));
}

TOSFile TOSFile::Create(const std::wstring& fileName) {
    return TOSFile(CheckedOpen(fileName, GENERIC_WRITE, CREATE_ALWAYS, 0));
}

TOSFile TOSFile::OpenReadHeld(const std::wstring& fileName) {
    // No write, rename or delete sharing: what is read is what was checked.
    // The reparse flag opens a link itself, so that it is seen and refused;
    // the quality-of-service flags keep a pipe's server from acting with the
    // caller's rights.
    const DWORD flags = FILE_FLAG_SEQUENTIAL_SCAN | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION;
    DWORD access = GENERIC_READ | FILE_WRITE_ATTRIBUTES;
    const auto open = [&](DWORD moreFlags) {
        return CreateFileW(fileName.c_str(), access, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           flags | moreFlags, nullptr);
    };
    HANDLE handle = open(FILE_FLAG_OPEN_REPARSE_POINT);
    if (handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED) {
        // Attributes that may not be changed stay as they are; the file is
        // read all the same.
        access = GENERIC_READ;
        handle = open(FILE_FLAG_OPEN_REPARSE_POINT);
    }
    if (handle == INVALID_HANDLE_VALUE) {
        RaiseLastError();
    }
    TOSFile file(reinterpret_cast<std::intptr_t>(handle));
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        throw EInOutError(ioErrorInvalidFileName);
    }
    FILE_ATTRIBUTE_TAG_INFO tag{};
    if (!GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag)) {
        // A file system that cannot tell the tag (one without reparse points
        // has none to tell): the attributes alone, and a reparse point whose
        // kind is unknown counts as a link.
        BY_HANDLE_FILE_INFORMATION info{};
        if (!GetFileInformationByHandle(handle, &info)) {
            RaiseLastError();
        }
        tag.FileAttributes = info.dwFileAttributes;
        tag.ReparseTag = IO_REPARSE_TAG_SYMLINK;
    }
    if ((tag.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        throw EInOutError(ERROR_ACCESS_DENIED); // as opening a folder as a file is
    }
    if ((tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        return file;
    }
    if (IsReparseTagNameSurrogate(tag.ReparseTag)) {
        throw EInOutError(ioErrorInvalidFileName);
    }
    // Any other reparse point (a cloud placeholder, a deduplicated file) is a
    // file whose data its filter gives only to a handle that does not open
    // the point itself. The first handle keeps the name from being renamed
    // or replaced, so opening it again through the filter finds the same
    // file; that it does is checked all the same.
    const HANDLE data = open(0);
    if (data == INVALID_HANDLE_VALUE) {
        RaiseLastError();
    }
    TOSFile filtered(reinterpret_cast<std::intptr_t>(data));
    BY_HANDLE_FILE_INFORMATION first{};
    BY_HANDLE_FILE_INFORMATION second{};
    if (!GetFileInformationByHandle(handle, &first) || !GetFileInformationByHandle(data, &second)) {
        RaiseLastError();
    }
    if (first.dwVolumeSerialNumber != second.dwVolumeSerialNumber ||
        first.nFileIndexHigh != second.nFileIndexHigh ||
        first.nFileIndexLow != second.nFileIndexLow) {
        throw EInOutError(ioErrorInvalidFileName);
    }
    return filtered;
}

std::size_t TOSFile::Read(void* buffer, std::size_t count) {
    if (!IsOpen()) {
        throw EInOutError(ioErrorFileNotOpen);
    }
    DWORD done = 0;
    const auto chunk = static_cast<DWORD>(count < MaxChunk ? count : MaxChunk);
    if (!ReadFile(AsHandle(FHandle), buffer, chunk, &done, nullptr)) {
        RaiseLastError();
    }
    return done;
}

void TOSFile::Write(const void* buffer, std::size_t count) {
    if (!IsOpen()) {
        throw EInOutError(ioErrorFileNotOpen);
    }
    const auto* bytes = static_cast<const char*>(buffer);
    while (count > 0) {
        DWORD done = 0;
        const auto chunk = static_cast<DWORD>(count < MaxChunk ? count : MaxChunk);
        if (!WriteFile(AsHandle(FHandle), bytes, chunk, &done, nullptr)) {
            RaiseLastError();
        }
        if (done == 0) {
            throw EInOutError(ioErrorDiskFull); // accepted without storing anything
        }
        bytes += done;
        count -= done;
    }
}

void TOSFile::Close() {
    if (!IsOpen()) {
        return;
    }
    const HANDLE handle = AsHandle(std::exchange(FHandle, InvalidHandle));
    if (!CloseHandle(handle)) {
        RaiseLastError();
    }
}

std::int64_t TOSFile::Size() const {
    LARGE_INTEGER size{};
    if (!IsOpen()) {
        throw EInOutError(ioErrorFileNotOpen);
    }
    if (!GetFileSizeEx(AsHandle(FHandle), &size)) {
        RaiseLastError();
    }
    return size.QuadPart;
}

void TOSFile::Rewind() {
    if (!IsOpen()) {
        throw EInOutError(ioErrorFileNotOpen);
    }
    if (!SetFilePointerEx(AsHandle(FHandle), LARGE_INTEGER{}, nullptr, FILE_BEGIN)) {
        RaiseLastError();
    }
}

bool TOSFile::SetAttributes(std::uint32_t attributes) noexcept {
    // Times of 0 stay as they are.
    FILE_BASIC_INFO info{};
    info.FileAttributes = attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
    return IsOpen() &&
           SetFileInformationByHandle(AsHandle(FHandle), FileBasicInfo, &info, sizeof info) != 0;
}

void TOSFile::Release() noexcept {
    if (IsOpen()) {
        CloseHandle(AsHandle(std::exchange(FHandle, InvalidHandle)));
    }
}
