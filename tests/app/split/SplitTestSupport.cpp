// Sources, sinks and file helpers for the split's tests.

#include "SplitTestSupport.h"

#include "platform/rtl/OSFile.h"

#include <gtest/gtest.h>

#include <filesystem>

// Fails the test if a part is already open or the number is not the next one. The open is counted
// before BeforeOpen, so an open the hook makes fail still counts, but it adds no part and leaves
// IsOpen false.
void TMemoryParts::Open(std::int64_t part) {
    EXPECT_FALSE(IsOpen) << "part " << part << " opened while another is open";
    EXPECT_EQ(part, static_cast<std::int64_t>(Parts.size())) << "parts out of order";
    ++Opens;
    if (BeforeOpen) {
        BeforeOpen(part);
    }
    Parts.emplace_back();
    IsOpen = true;
}

// BeforeWrite sees the bytes written over all parts before this write. If it throws, nothing is
// appended and FWritten is unchanged.
void TMemoryParts::Write(const char* bytes, std::size_t count) {
    EXPECT_TRUE(IsOpen) << "write without an open part";
    EXPECT_GT(count, 0u) << "empty write";
    ++Writes;
    if (BeforeWrite) {
        BeforeWrite(FWritten);
    }
    Parts.back().append(bytes, count);
    FWritten += count;
}

// IsOpen is cleared and the close counted before AfterClose, so a throwing hook still leaves the
// sink closed and the close counted once.
void TMemoryParts::Close() {
    EXPECT_TRUE(IsOpen) << "close without an open part";
    IsOpen = false;
    ++Closes;
    if (AfterClose) {
        AfterClose();
    }
}

// The part's text stays in Parts; only the open state ends.
void TMemoryParts::Discard() noexcept {
    IsOpen = false;
    ++Discards;
}

// Counts CR LF pairs within each part, searching on after each pair. A CR ending one part and an
// LF starting the next are not counted.
std::int64_t TMemoryParts::LineEndsWritten() const {
    std::int64_t count = 0;
    for (const std::string& part : Parts) {
        for (std::size_t at = part.find("\r\n"); at != std::string::npos;
             at = part.find("\r\n", at + 2)) {
            ++count;
        }
    }
    return count;
}

// NumberedLines(2) gives "Zeile 1\r\nZeile 2\r\n".
std::string NumberedLines(std::int64_t count, const std::string& lineEnd,
                          const std::string& prefix) {
    std::string text;
    for (std::int64_t line = 1; line <= count; ++line) {
        text += prefix + std::to_string(line) + lineEnd;
    }
    return text;
}

// FOutput keeps a trailing separator, so its parent_path is the folder itself, which MakeOutput
// removes and makes again.
TSplitFolder::TSplitFolder(const std::wstring& stem)
    : FSource(File(stem + L".txt")), FOutput(File(stem) / L"") {
    std::filesystem::create_directory(File(stem));
}

std::filesystem::path TSplitFolder::File(const std::wstring& name) const {
    return std::filesystem::path(FTemp.Path()) / name;
}

std::filesystem::path TSplitFolder::Part(std::int64_t part, const std::wstring& extension) const {
    return FOutput / (std::to_wstring(part) + extension);
}

TFileSplit TSplitFolder::Split(const std::string& data, std::int32_t limit,
                               const TSplitTuning& tuning, const std::wstring& extension) {
    WriteWholeFile(FSource, data);
    const TOSFolder output = MakeOutput();
    TSplitProgress progress;
    progress.LineLimit = [limit] { return limit; };
    TFileSplit split;
    split.Result = SplitFiles(FSource, output, extension, progress, tuning);
    split.Parts = ReadParts(extension);
    return split;
}

TOSFolder TSplitFolder::MakeOutput() const {
    std::filesystem::remove_all(FOutput.parent_path());
    // CreateNew gives nothing when the name exists, so a folder that survived remove_all ends the
    // test with an exception.
    std::optional<TOSFolder> made = TOSFolder::CreateNew(FOutput.wstring());
    if (!made) {
        throw std::runtime_error("the output folder is still there");
    }
    return std::move(*made);
}

TSplitResult SplitFiles(const std::filesystem::path& source, const TOSFolder& output,
                        const std::wstring& extension, const TSplitProgress& progress,
                        const TSplitTuning& tuning) {
    TOSFile file = TOSFile::OpenReadHeld(source.wstring());
    return SplitLines(file, output, extension, progress, tuning);
}

std::vector<std::string> TSplitFolder::ReadParts(const std::wstring& extension) const {
    std::vector<std::string> parts;
    // Stops at the first missing number, so parts after a gap are not read.
    for (std::int64_t part = 0; std::filesystem::exists(Part(part, extension)); ++part) {
        parts.push_back(ReadWholeFile(Part(part, extension)));
    }
    return parts;
}

namespace {

// On POSIX this counts the entries of /proc/self/fd. On Windows it gives 0, so only the named
// files are checked there.
int OpenDescriptors() {
#ifdef _WIN32
    return 0;
#else
    int count = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator("/proc/self/fd")) {
        ++count;
    }
    return count;
#endif
}

} // namespace

TOpenFiles::TOpenFiles() : FCount(OpenDescriptors()) {}

void TOpenFiles::ExpectClosed(const std::vector<std::filesystem::path>& names) const {
    EXPECT_EQ(OpenDescriptors(), FCount);
#ifdef _WIN32
    for (const std::filesystem::path& name : names) {
        // Creating the file again fails while another handle still holds it.
        EXPECT_NO_THROW(TOSFile::Create(name.native()).Close()) << name << " is still open";
    }
#else
    (void)names;
#endif
}
