// The held folder of the native build: a directory descriptor, with files
// made and removed relative to it (openat, unlinkat).

#include "platform/rtl/OSFolder.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/PosixFiles.h"

#include <cerrno>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

int Descriptor(std::intptr_t handle) {
    return static_cast<int>(handle);
}

} // namespace

void TOSFolder::Release() noexcept {
    if (FHandle != InvalidHandle) {
        close(Descriptor(std::exchange(FHandle, InvalidHandle)));
    }
}

std::optional<TOSFolder> TOSFolder::CreateNew(const std::wstring& folderName) {
    std::string name = SystemName(folderName);
    while (name.size() > 1 && name.back() == '/') {
        name.pop_back();
    }
    if (mkdir(name.c_str(), 0777) != 0) {
        if (errno == EEXIST) {
            return std::nullopt;
        }
        RaiseErrno(name);
    }
    // POSIX cannot make and open in one call: what is opened must be no
    // link and a folder of this process's user, as the one just made is.
    const int fd = open(name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        RaiseErrno(name);
    }
    TOSFolder folder(fd);
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        RaiseErrno(name);
    }
    if (info.st_uid != geteuid()) {
        throw EInOutError(5);
    }
    return folder;
}

TOSFile TOSFolder::NewFile(const std::wstring& name) const {
    // O_EXCL fails on any existing name and never follows a link.
    const std::string file = SystemName(name);
    const int fd = openat(Descriptor(FHandle), file.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        RaiseErrno();
    }
    return TOSFile(fd);
}

bool TOSFolder::RemoveFile(const std::wstring& name) const noexcept {
    try {
        return unlinkat(Descriptor(FHandle), SystemName(name).c_str(), 0) == 0;
    } catch (const std::bad_alloc&) {
        return false;
    }
}
