/*
 * Raises the kit's three damaged-data errors: two as EReadError, the bitmap one as a plain
 * Exception.
 */
#include "components/codec/kiterrors.h"

#include "components/codec/kitlzrw.h"
#include "platform/classes/Stream.h"

void RaiseCorruptData() {
    throw EReadError(LZRWCorruptDataMessage);
}

void RaiseBadBlockLength() {
    throw EReadError("Ungültige Datenlänge im Stream");
}

void RaiseInvalidBitmap() {
    throw Exception("Bitmap ist ungültig");
}
