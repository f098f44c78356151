/*
 * Decides whether a byte buffer breaks the bitmap reader's round trip. Every image the reader
 * accepts must pass CheckBitmapImage and, written back with WriteBitmapFile, must read again to an
 * equal image. The buffer is tried as a whole file and, after its 14-byte file header, as a packed
 * bitmap. An empty string means no mismatch was found; otherwise the string names the form and the
 * stage that failed.
 */
#include "BitmapFileCheck.h"

#include "platform/classes/DecodeBudget.h"
#include "platform/graphics/BitmapFile.h"

#include <functional>
#include <optional>

namespace {

// The reader's result, or nothing when it refused the data: as damaged, or
// as more than the decode budget allows.
std::optional<TBitmapFileImage> Read(const std::function<TBitmapFileImage()>& read) {
    // Only the two refusal types are caught; any other exception propagates and fails the calling
    // test.
    try {
        return read();
    } catch (const EInvalidGraphic&) {
        return std::nullopt;
    } catch (const EDecodeLimit&) {
        return std::nullopt;
    }
}

std::string CheckImage(const TBitmapFileImage& image, const char* what) {
    try {
        CheckBitmapImage(image);
    } catch (const EInvalidGraphic& e) {
        return std::string(what) + ": inconsistent picture: " + e.Message();
    }
    const std::vector<std::uint8_t> written = WriteBitmapFile(image);
    const std::optional<TBitmapFileImage> again =
        Read([&] { return ReadBitmapFile(written.data(), written.size()); });
    if (!again)
        return std::string(what) + ": the written file is refused";
    if (!(*again == image))
        return std::string(what) + ": the written file reads back differently";
    return {};
}

} // namespace

std::string BitmapFileMismatch(const std::uint8_t* data, std::size_t size, bool* accepted) {
    const std::optional<TBitmapFileImage> file = Read([&] { return ReadBitmapFile(data, size); });
    // accepted reports only the whole-file read, not the packed one.
    if (accepted)
        *accepted = file.has_value();
    if (file) {
        std::string failure = CheckImage(*file, "file");
        if (!failure.empty())
            return failure;
    }
    // Only buffers longer than the file header leave any bytes to read as a packed bitmap.
    if (size > 14) {
        const std::optional<TBitmapFileImage> packed =
            Read([&] { return ReadPackedBitmap(data + 14, size - 14); });
        // The packed form is checked only when the whole-file form raised no mismatch, since a
        // failure there has already returned.
        if (packed)
            return CheckImage(*packed, "packed");
    }
    return {};
}
