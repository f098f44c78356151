/*
 * Writes and reads bitmaps as list-item data blocks, whose payload is either the bitmap's own
 * stream form or a file image with a given colour count, compressed or not.
 */
#include "components/imagelists/kititembitmap.h"

#include "components/imagelists/kitbitmapblock.h"
#include "components/drawing/kitdib.h"
#include "components/codec/kititemstream.h"
#include "platform/classes/Stream.h"

void WriteBitmap(TStream& Stream, TBitmap& Bitmap, bool Compressed, int Colours) {
    if (Colours == OwnBitmapFormat) {
        WriteDataBlock(Stream, Compressed, [&Bitmap](TStream& s) { Bitmap.SaveToStream(s); });
        return;
    }
    if (!Compressed) {
        // The writer puts the length in front itself.
        WriteBitmapDIB(Stream, Bitmap, true, Colours);
        return;
    }
    // When compressed, the image is first built in memory, and its bytes become the block's
    // payload.
    WriteDataBlock(Stream, true, [&Bitmap, Colours](TStream& s) {
        TMemoryStream image;
        BitmapToStream(image, Bitmap, Colours);
        s.CopyFrom(image, image.GetSize());
    });
}

void ReadBitmap(TStream& Stream, TBitmap& Bitmap, bool Compressed) {
    // The whole block is read into memory before the bitmap loads from it.
    TMemoryStream payload;
    ReadBitmapBlock(Stream, Compressed, payload);
    Bitmap.LoadFromStream(payload);
}
