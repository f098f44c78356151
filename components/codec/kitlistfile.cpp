/*
 * Writes and reads the kit's list files. A file is written as the kind's signature and the count,
 * then a reserved offset table, then the records, each at a position noted while the caller's
 * writer runs; the table is then filled in. Reading matches the signature against the five kinds
 * and checks the count against the bytes left. It may load the table into a TList as pointer-sized
 * integers, in blocks, and each offset must lie after the table and inside the file. An item is
 * read by seeking to its offset, taken from a loaded table or from its single entry, and handing
 * the stream to the caller's reader.
 */
#include "components/codec/kitlistfile.h"

#include "components/codec/kiterrors.h"
#include "components/codec/kititemstream.h"

#include "platform/classes/List.h"
#include "platform/classes/Stream.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The array is indexed by the TKitListKind value.
constexpr std::array<const char*, ListKindCount> Extensions{"iml", "bmp", "wav", "txt", "rtf"};

// Each table entry is a signed 32-bit file position.
constexpr std::int64_t OffsetEntryBytes = 4;
// Entries read from a file at a time: one read per entry would cost a system
// call each.
constexpr std::int32_t OffsetBlockEntries = 16384;

// The first record may start here: 13 header bytes plus 4 per entry, so 3 entries end at 25.
std::int64_t OffsetTableEnd(std::int32_t count) {
    return ListFileHeaderSize + OffsetEntryBytes * count;
}

// An entry of a table of Count entries in a file of Size bytes: every record
// has at least its flags byte, after the table.
std::int64_t CheckedOffset(std::int32_t entry, std::int32_t count, std::int64_t size,
                           const std::string& fileName) {
    // A negative entry falls below the table end and is refused.
    const std::int64_t offset = entry;
    if (offset < OffsetTableEnd(count) || offset >= size)
        RaiseListFileError(fileName);
    return offset;
}

void ReadOffsetTable(TStream& stream, const std::string& fileName, std::int32_t count,
                     TList& table) {
    const std::int64_t size = stream.GetSize();
    table.Clear();
    // The header check has already bounded count by the file size.
    table.SetCapacity(count);
    TMemoryStream block;
    for (std::int32_t done = 0; done < count;) {
        // The table is read 64 KiB at most per read: 40000 entries take reads of 16384, 16384 and
        // 7232.
        const std::int32_t entries = std::min(count - done, OffsetBlockEntries);
        block.SetSize(OffsetEntryBytes * entries);
        stream.ReadBuffer(block.Memory(), static_cast<std::int32_t>(block.GetSize()));
        block.SetPosition(0);
        for (std::int32_t i = 0; i < entries; ++i) {
            std::int64_t offset = 0;
            try {
                offset = CheckedOffset(block.ReadInt32(), count, size, fileName);
            } catch (...) {
                // A bad entry leaves the table empty rather than half filled.
                table.Clear();
                throw;
            }
            // The offset is kept in the pointer slot, and ListFileOffset turns it back.
            table.Add(reinterpret_cast<void*>(static_cast<std::intptr_t>(offset)));
        }
        done += entries;
    }
}

// The offset of item Index from the table of a list file whose Count was
// just read: the one entry is read, not the table.
std::int64_t ReadOffsetEntry(TStream& stream, const std::string& fileName, std::int32_t count,
                             int index) {
    // The index is checked before seeking, so the read stays inside the table.
    if (index < 0 || index >= count)
        RaiseListIndexError(index);
    // Entry index lies at 13 + 4 * index; index 2 is at byte 21.
    stream.SetPosition(ListFileHeaderSize + OffsetEntryBytes * index);
    return CheckedOffset(stream.ReadInt32(), count, stream.GetSize(), fileName);
}

} // namespace

const std::array<std::uint8_t, ListKindCount* ListFileSignatureSize> ListFileSignatures = {
    8, 'K', 'I', 'T', 'I', 'M', 'L', '3', '0', //
    8, 'K', 'I', 'T', 'B', 'M', 'L', '3', '0', //
    8, 'K', 'I', 'T', 'W', 'V', 'L', '3', '0', //
    8, 'K', 'I', 'T', 'S', 'L', 'L', '3', '0', //
    8, 'K', 'I', 'T', 'R', 'T', 'L', '3', '0', //
};

// Kind 5 and above, ListKindUnknown included, give an empty string.
std::string ListFileExtension(std::uint8_t Kind, bool WithDot) {
    if (Kind >= ListKindCount) {
        return {};
    }
    return (WithDot ? "." : "") + std::string(Extensions[Kind]);
}

void WriteListFileSignature(TStream& Stream, TKitListKind Kind) {
    // A kind's signature starts at Kind * 9, so a string list (kind 3) starts at byte 27.
    Stream.WriteBuffer(ListFileSignatures.data() +
                           static_cast<std::size_t>(Kind) * ListFileSignatureSize,
                       ListFileSignatureSize);
}

void WriteItemBlockWithOffsets(TStream& Stream, std::int32_t Count,
                               const TListFileItemWriter& WriteItemData) {
    Stream.WriteInt32(Count);
    if (Count <= 0) {
        return;
    }
    // The table is reserved now and filled once the record positions are known.
    const std::int64_t table = Stream.GetPosition();
    Stream.SetPosition(table + std::int64_t{4} * Count);
    std::vector<std::int64_t> offsets;
    offsets.reserve(static_cast<std::size_t>(Count));
    for (std::int32_t i = 0; i < Count; ++i) {
        // Positions are absolute in Stream, so the file must start at position 0.
        offsets.push_back(Stream.GetPosition());
        WriteItemData(Stream, i);
    }
    const std::int64_t end = Stream.GetPosition();
    Stream.SetPosition(table);
    for (const std::int64_t offset : offsets) {
        // A 32-bit entry cannot address a record that starts past INT32_MAX.
        if (offset > INT32_MAX) {
            throw EWriteError("Die Listendatei ist zu groß");
        }
        Stream.WriteInt32(static_cast<std::int32_t>(offset));
    }
    Stream.SetPosition(end);
}

void WriteListFile(TStream& Stream, TKitListKind Kind, std::int32_t Count,
                   const TListFileItemWriter& WriteItemData) {
    WriteListFileSignature(Stream, Kind);
    WriteItemBlockWithOffsets(Stream, Count, WriteItemData);
}

void RaiseListFileError(const std::string& FileName) {
    throw Exception(Format("%s: %s", {KitCannotOpenFileText, FileName}));
}

void RaiseGraphicOperationError(const std::string& Message) {
    throw EInvalidGraphicOperation(Message);
}

std::uint8_t ReadListFileHeader(TStream& Stream, const std::string& FileName, std::int32_t& Count,
                                TList* OffsetTable) {
    // Count stays -1 unless it is actually read.
    Count = -1;
    std::uint8_t signature[ListFileSignatureSize] = {};
    // Read is used rather than ReadBuffer, so a short file becomes the unknown kind instead of
    // raising.
    const std::int32_t got = Stream.Read(signature, ListFileSignatureSize);
    std::uint8_t kind = ListKindUnknown;
    if (got == static_cast<std::int32_t>(ListFileSignatureSize)) {
        for (std::uint8_t k = 0; k < ListKindCount; ++k) {
            if (std::memcmp(signature, ListFileSignatures.data() + k * ListFileSignatureSize,
                            ListFileSignatureSize) == 0) {
                kind = k;
                break;
            }
        }
    }
    if (kind == ListKindUnknown) {
        // Only identification is asked of an unknown file; its Count is
        // reported when it is there.
        if (got == static_cast<std::int32_t>(ListFileSignatureSize) &&
            StreamRemaining(Stream) >= KitLengthFieldBytes) {
            Count = Stream.ReadInt32();
        }
        return kind;
    }
    const std::int64_t remaining = StreamRemaining(Stream);
    if (remaining < KitLengthFieldBytes) {
        RaiseListFileError(FileName);
    }
    const std::int32_t count = Stream.ReadInt32();
    // Each item needs its table entry and at least one byte of record.
    if (count < 0 || std::int64_t{5} * count > remaining - 4) {
        RaiseListFileError(FileName);
    }
    Count = count;
    if (OffsetTable) {
        // The stream is already at the first table entry.
        ReadOffsetTable(Stream, FileName, count, *OffsetTable);
    }
    return kind;
}

std::uint8_t ReadListFileHeader(const std::string& FileName, std::int32_t& Count,
                                TList* OffsetTable) {
    Count = -1;
    // The file is opened for reading while other writers are refused, and it closes when the
    // function returns.
    TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
    return ReadListFileHeader(stream, FileName, Count, OffsetTable);
}

std::int64_t ListFileOffset(const TList& OffsetTable, int Index) {
    // This undoes the pointer-slot storage of ReadOffsetTable.
    return static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(OffsetTable.Get(Index)));
}

namespace {

void ReadItemAt(TStream& Stream, std::int64_t Offset, const TListFileItemReader& ReadItemData) {
    // The offset is checked against this stream, whatever table it came from.
    if (Offset < 0 || Offset >= Stream.GetSize()) {
        throw EReadError("Ungültige Position eines Listeneintrags");
    }
    Stream.SetPosition(Offset);
    ReadItemData(Stream);
}

} // namespace

bool ReadListFileItem(TStream& Stream, const TList* OffsetTable, int Index,
                      const TListFileItemReader& ReadItemData) {
    if (!OffsetTable) {
        return false;
    }
    ReadItemAt(Stream, ListFileOffset(*OffsetTable, Index), ReadItemData);
    return true;
}

bool LoadListFileItem(const std::string& FileName, TKitListKind ExpectedKind,
                      const TList* OffsetTable, int Index, const TListFileItemReader& ReadItemData,
                      std::int64_t DecodeLimit) {
    TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
    // Every data block of this item is charged to this budget.
    const TDecodeBudget budget(DecodeLimit);
    if (OffsetTable) {
        // A given table is used as it is: neither the header nor the kind is read.
        return ReadListFileItem(stream, OffsetTable, Index, ReadItemData);
    }
    std::int32_t count = 0;
    if (ReadListFileHeader(stream, FileName, count, nullptr) !=
        static_cast<std::uint8_t>(ExpectedKind)) {
        RaiseListFileError(FileName);
    }
    // Only this item's entry is read, not the whole table.
    ReadItemAt(stream, ReadOffsetEntry(stream, FileName, count, Index), ReadItemData);
    return true;
}
