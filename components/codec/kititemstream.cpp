/*
 * Puts the kit's item values on a TStream and reads them back. Integers and bytes pass straight
 * through, short strings carry a one-byte length, and data blocks hold a payload either behind a
 * 32-bit length or as a compressed stream. A plain block is written by reserving its length field
 * and filling it in afterwards. A block is read only after its length passes the stream, the
 * caller's Bound and the open TDecodeBudget.
 */
#include "components/codec/kititemstream.h"

#include "components/codec/kitcompressedstream.h"
#include "components/codec/kiterrors.h"
#include "platform/classes/Stream.h"
#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <vector>

std::vector<std::uint8_t> PeekHead(TStream& Stream, std::int64_t Length) {
    // The size is clamped to 0..DecodedHeadBytes: a Length of 10 gives a 10-byte head, and a
    // Length of 1000 gives 64 bytes.
    std::vector<std::uint8_t> head(
        static_cast<std::size_t>(std::clamp<std::int64_t>(Length, 0, DecodedHeadBytes)));
    const std::int64_t at = Stream.GetPosition();
    Stream.ReadBuffer(head.data(), static_cast<std::int32_t>(head.size()));
    // The position goes back, so the whole block is still read after it has been judged.
    Stream.SetPosition(at);
    return head;
}

void WriteInt32(TStream& Stream, std::int32_t Value) {
    Stream.WriteInt32(Value);
}

void WriteByte(TStream& Stream, std::uint8_t Value) {
    Stream.WriteByte(Value);
}

void WriteShortStr(TStream& Stream, const std::string& S) {
    // A 300-character string writes a length byte of 255 and its first 255 characters.
    const std::size_t length = std::min(S.size(), ShortStrMaxLength);
    Stream.WriteByte(static_cast<std::uint8_t>(length));
    Stream.WriteBuffer(S.data(), static_cast<std::int32_t>(length));
}

std::int32_t ReadInt32(TStream& Stream) {
    return Stream.ReadInt32();
}

std::uint8_t ReadByte(TStream& Stream) {
    return Stream.ReadByte();
}

void ReadShortStr(TStream& Stream, std::string& S) {
    const std::uint8_t length = Stream.ReadByte();
    std::string text(length, '\0');
    Stream.ReadBuffer(text.data(), length);
    S = std::move(text);
}

void WriteDataBlock(TStream& Stream, bool Compressed,
                    const std::function<void(TStream&)>& WritePayload) {
    if (Compressed) {
        TMemoryStream payload;
        WritePayload(payload);
        const std::int64_t size = payload.GetSize();
        // CompressStream takes a 32-bit count, so a larger payload cannot be passed to it.
        if (size > INT32_MAX) {
            throw EWriteError("Die Daten sind zu groß");
        }
        payload.SetPosition(0);
        CompressStream(payload, Stream, static_cast<std::int32_t>(size));
        return;
    }
    // The payload's size is known only afterwards: leave room for it.
    const std::int64_t start = Stream.GetPosition();
    Stream.SetPosition(start + KitLengthFieldBytes);
    WritePayload(Stream);
    const std::int64_t end = Stream.GetPosition();
    // For example, start 100 and end 124 give a length of 20.
    const std::int64_t length = end - start - KitLengthFieldBytes;
    if (length > INT32_MAX) {
        throw EWriteError("Die Daten sind zu groß");
    }
    Stream.SetPosition(start);
    Stream.WriteInt32(static_cast<std::int32_t>(length));
    // The stream is left after the payload, as every writer here leaves it.
    Stream.SetPosition(end);
}

void ReadDataBlock(TStream& Stream, bool Compressed, TMemoryStream& Payload,
                   const TDecodedSizeBound& Bound) {
    Payload.Clear();
    // The decompression is limited to what the budget still allows, so an oversized stream is
    // refused before it is written.
    const std::int64_t allowance = TDecodeBudget::Allowance();
    if (Compressed) {
        // Inside an item even the empty stream has its total.
        if (StreamRemaining(Stream) < KitLengthFieldBytes) {
            RaiseStreamRead();
        }
        DecompressStream(Stream, Payload, allowance, Bound);
        TDecodeBudget::Charge(Payload.GetSize());
        Payload.SetPosition(0);
        return;
    }
    const std::int64_t length = Stream.ReadInt32();
    // The length is checked before Payload is sized, so a damaged length never allocates.
    if (length < 0 || length > StreamRemaining(Stream)) {
        RaiseBadBlockLength();
    }
    if (Bound) {
        const std::vector<std::uint8_t> head = PeekHead(Stream, length);
        if (length > Bound(head.data(), head.size())) {
            RaiseBadBlockLength();
        }
    }
    // The block is charged before SetSize, so one past the budget takes no memory.
    TDecodeBudget::Charge(length);
    Payload.SetSize(length);
    Payload.SetPosition(0);
    Stream.ReadBuffer(Payload.Memory(), static_cast<std::int32_t>(length));
}
