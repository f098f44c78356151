// Ownership of the held folder; the system calls are in OSFolderWin /
// OSFolderPosix.

#include "platform/rtl/OSFolder.h"

#include <utility>

TOSFolder::~TOSFolder() {
    Release();
}

TOSFolder::TOSFolder(TOSFolder&& other) noexcept
    : FHandle(std::exchange(other.FHandle, InvalidHandle)) {}

TOSFolder& TOSFolder::operator=(TOSFolder&& other) noexcept {
    if (this != &other) {
        Release();
        FHandle = std::exchange(other.FHandle, InvalidHandle);
    }
    return *this;
}
