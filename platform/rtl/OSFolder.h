#pragma once
// A folder this process made, held open by its handle. Files go into it by
// that handle and a bare name, never by a path looked up again, so renaming
// the folder, or putting a link or another folder under its name, cannot
// send them elsewhere. While it is held nobody can rename or delete it
// (on Windows; POSIX has no such lock, but the handle still binds).

#include "platform/rtl/OSFile.h"

#include <cstdint>
#include <optional>
#include <string>

class TOSFolder {
public:
    ~TOSFolder();
    TOSFolder(TOSFolder&& other) noexcept;
    TOSFolder& operator=(TOSFolder&& other) noexcept;
    TOSFolder(const TOSFolder&) = delete;
    TOSFolder& operator=(const TOSFolder&) = delete;

    // Makes the folder (its parent must exist) and holds it. The name is
    // taken as the system stores it: on Windows a trailing blank of the last
    // part is dropped, so callers that show the name drop it first. Nothing
    // when the name exists already as anything (a folder, a file, a link):
    // the folder held is always one this call made. Other failures raise
    // EInOutError with the system's code.
    static std::optional<TOSFolder> CreateNew(const std::wstring& folderName);

    // Creates a new file `name` (no folder part) in this folder for writing;
    // others may read it. A name that exists, as anything, is neither opened
    // nor followed: EInOutError with code 80.
    TOSFile NewFile(const std::wstring& name) const;
    // Removes the file `name` of this folder (a link itself, never its
    // target); false when that failed.
    bool RemoveFile(const std::wstring& name) const noexcept;

private:
    // A HANDLE on Windows, a descriptor elsewhere; -1 is invalid on both.
    static constexpr std::intptr_t InvalidHandle = -1;
    explicit TOSFolder(std::intptr_t handle) : FHandle(handle) {}
    void Release() noexcept;

    std::intptr_t FHandle = InvalidHandle;
};
