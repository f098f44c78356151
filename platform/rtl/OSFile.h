#pragma once
// An open file of the operating system, owned; the thin layer beneath the
// text files. Every failure raises EInOutError with the system's error code
// (Windows codes; the POSIX build maps errno to the nearest of them).

#include <cstddef>
#include <cstdint>
#include <string>

// The code a failed file operation raises for a system error code: a full
// disk (39 or 112) is the run-time library's own ioErrorDiskFull, whose text
// the user reads ("Zu wenig Speicherplatz"); every other code stays.
int InOutErrorCode(int systemError);

class TOSFile {
public:
    TOSFile() = default;
    ~TOSFile();
    TOSFile(TOSFile&& other) noexcept;
    TOSFile& operator=(TOSFile&& other) noexcept;
    TOSFile(const TOSFile&) = delete;
    TOSFile& operator=(const TOSFile&) = delete;

    // Opens an existing file for sequential reading; others may read it too.
    // An ANSI name goes to the system as it is; a wide name is Unicode (UTF-16
    // on Windows; UTF-8 for the system elsewhere), for names the ANSI code
    // page cannot hold.
    static TOSFile OpenRead(const std::string& fileName);
    static TOSFile OpenRead(const std::wstring& fileName);
    // Creates the file, or empties it when it exists, for writing.
    static TOSFile Create(const std::string& fileName);
    static TOSFile Create(const std::wstring& fileName);
    // Opens an existing disk file to work on until it is closed: for
    // reading, and for changing its attributes where the caller may. Others
    // may read it meanwhile, but not write, rename or delete it. A name that
    // is a symbolic link or a junction is not followed, and neither it nor
    // anything that is no disk file (a device, a pipe) is kept: EInOutError
    // with code 3. Other failures raise EInOutError with the system's code.
    static TOSFile OpenReadHeld(const std::wstring& fileName);

    bool IsOpen() const { return FHandle != InvalidHandle; }
    // Reads up to count bytes; returns how many, 0 only at the end.
    std::size_t Read(void* buffer, std::size_t count);
    // Writes all count bytes.
    void Write(const void* buffer, std::size_t count);
    // Closes the file; does nothing when it is not open.
    void Close();
    // The file's size in bytes.
    std::int64_t Size() const;
    // Reads from the first byte again.
    void Rewind();
    // Sets the file's attributes (0 makes it a normal file); false when the
    // system refused, or the file was not opened to change them.
    bool SetAttributes(std::uint32_t attributes) noexcept;

private:
    friend class TOSFolder; // makes the files it holds
    // A HANDLE on Windows, a descriptor elsewhere; -1 is invalid on both.
    static constexpr std::intptr_t InvalidHandle = -1;
    explicit TOSFile(std::intptr_t handle) : FHandle(handle) {}
    // Closes without looking at the result; for the destructor.
    void Release() noexcept;

    std::intptr_t FHandle = InvalidHandle;
};
