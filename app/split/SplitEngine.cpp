// The copy behind a split, on files.

#include "app/split/SplitEngine.h"

#include "app/split/PartFiles.h"
#include "app/split/SplitCopier.h"
#include "platform/rtl/OSFile.h"
#include "platform/rtl/OSFolder.h"
#include "platform/rtl/TextLineSplitter.h"

#include <string_view>

namespace {

// Adapts the opened source file to the byte source that SplitStream and ReadUpTo read from; it
// only refers to the file, so the file must outlive it.
class TFileBytes final : public TByteSource {
public:
    explicit TFileBytes(TOSFile& file) : FFile(file) {}
    std::size_t ReadSome(char* buffer, std::size_t capacity) override {
        return FFile.Read(buffer, capacity);
    }

private:
    TOSFile& FFile;
};

} // namespace

TSplitResult SplitLines(TOSFile& source, const TOSFolder& outputFolder,
                        const std::wstring& extension, const TSplitProgress& progress,
                        const TSplitTuning& tuning) {
    TFileBytes bytes(source);
    TPartFiles parts(outputFolder, extension);
    // The part files refer to outputFolder, so that folder must stay held until the copy returns.
    return SplitStream(bytes, parts, progress, tuning);
}

bool StartsWithUtf16Bom(TOSFile& file) {
    TFileBytes bytes(file);
    char head[2] = {};
    const std::size_t got = ReadUpTo(bytes, head, sizeof head);
    // Rewound before the check, so the split that follows reads from byte 0.
    file.Rewind();
    // Only the bytes actually read are compared: an empty or one-byte file gives a shorter view
    // and so false.
    const std::string_view mark(head, got);
    return mark == "\xFF\xFE" || mark == "\xFE\xFF";
}
