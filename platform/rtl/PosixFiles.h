#pragma once
// Shared by the POSIX stand-ins of the OS file and folder.

#include <string>

// A wide name as the system takes it: UTF-8.
std::string SystemName(const std::wstring& fileName);
// Raises EInOutError with the Windows code nearest to errno; fileName tells a
// missing folder on the way from a missing file.
[[noreturn]] void RaiseErrno(const std::string& fileName = {});
