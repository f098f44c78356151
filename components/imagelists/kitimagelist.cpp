/*
 * Keeps each image-list item's images side by side in one strip bitmap, with a monochrome mask
 * strip of the same layout when Masked, and one 16-bit left offset per cell, so cell N spans
 * Offset(N) to Offset(N) + Width over the full height. Each drawing method finds a cell through
 * CellRect and copies it from the strip, combining it with the mask when Masked. Writing stores
 * the header, the size fields and then the strip part. Reading goes through the record reader,
 * which checks the pictures before the item changes. TKitImageList passes each list-level call on
 * to the item at ListIndex.
 */
#include "components/imagelists/kitimagelist.h"

#include "components/drawing/kitbitmap.h"
#include "components/imagelists/kitbitmaplist.h"
#include "components/imagelists/kititembitmap.h"
#include "components/codec/kititemstream.h"
#include "components/codec/kitlistfile.h"
#include "platform/classes/Properties.h"
#include "platform/classes/Stream.h"
#include "platform/rtl/Exceptions.h"

#include <cstdint>

namespace {

// DrawMasked uses these in order: the mask cell is copied with CopyModeAnd, then the strip cell
// with CopyModePaint.
constexpr TCopyMode CopyModeAnd = 0x8800C6;   // SRCAND
constexpr TCopyMode CopyModePaint = 0xEE0086; // SRCPAINT
// ORed into an unmasked cell's bottom-left colour when DrawCellExt passes it on as the transparent
// colour.
constexpr TColor PaletteRelative = 0x02000000;
// Colour count used when the mask strip is written.
constexpr int MaskColours = 2;

} // namespace


// ---------------------------------------------------------------------------

const TClassInfo& TKitImageListItem::StaticClassInfo() {
    // Built once, on the first call. It registers the published properties with their defaults:
    // AllocBy 4, Masked false, and Width and Height 16.
    static const TClassInfo info =
        MakeClassInfo<TKitImageListItem>("TKitImageListItem", [](TPropertyTable& t) {
            TPropertyBuilder<TKitImageListItem> p(t);
            p.Integer("AllocBy", &TKitImageListItem::AllocBy, &TKitImageListItem::SetAllocBy, 4);
            p.String("Description", &TKitImageListItem::Description,
                     &TKitImageListItem::SetDescription);
            p.Boolean("Masked", &TKitImageListItem::Masked, &TKitImageListItem::SetMasked, false);
            p.Integer("Height", &TKitImageListItem::Height, &TKitImageListItem::SetHeight, 16);
            p.Integer("Width", &TKitImageListItem::Width, &TKitImageListItem::SetWidth, 16);
        });
    return info;
}

// FBackColor and FDitherColor start as clNone, so DrawCell draws normal cells transparently and
// ApplyDither does nothing until they are set. Both strips take the item's current height.
TKitImageListItem::TKitImageListItem(TComponent* owner)
    : TKitListItem(owner), FBackColor(clNone), FDitherColor(clNone),
      FStrip(std::make_unique<TBitmap>()), FMaskStrip(std::make_unique<TBitmap>()) {
    FStrip->SetHeight(FHeight);
    FMaskStrip->SetHeight(FHeight);
}

TKitImageListItem::~TKitImageListItem() = default;

// The offsets are integers packed into the pointer list; the cast back through int16 restores the
// signed 16-bit left edge.
int TKitImageListItem::Offset(int n) const {
    return static_cast<std::int16_t>(reinterpret_cast<std::intptr_t>(FOffsets.Get(n)));
}

// Replaces all offsets with count evenly spaced ones starting at 0. With Width 16 and count 3,
// they are 0, 16 and 32.
void TKitImageListItem::RebuildOffsets(int count) {
    FOffsets.Clear();
    FOffsets.SetCapacity(count);
    for (int n = 0; n < count; ++n)
        AddCellOffset();
}

// The new cell's index equals the current count, so the offsets stay evenly spaced as long as
// Width does not change between calls.
void TKitImageListItem::AddCellOffset() {
    // The next cell's left edge, kept as the 16-bit value the strip's cells have.
    const auto left = static_cast<std::int16_t>(FOffsets.Count() * FWidth);
    FOffsets.Add(reinterpret_cast<void*>(static_cast<std::intptr_t>(left)));
}

// Cell N's rectangle within the strip. With Width 16, Height 16 and N 2, it is {32, 0, 48, 16}.
TRect TKitImageListItem::CellRect(int n) const {
    const int left = Offset(n);
    return TRect{left, 0, left + FWidth, FHeight};
}

// Resizes the bitmap to one cell and copies cell N into it; a null bitmap is ignored.
void TKitImageListItem::CopyCell(int n, TBitmap* bitmap) {
    if (bitmap == nullptr)
        return;
    const TRect cell = CellRect(n);
    bitmap->SetSize(FWidth, FHeight);
    bitmap->Canvas()->CopyRect(TRect{0, 0, FWidth, FHeight}, *FStrip->Canvas(), cell);
}

// The cell's bottom-left pixel stands for its transparent colour.
TColor TKitImageListItem::CellTransparentColor(int n) {
    return FStrip->Canvas()->Pixels(Offset(n), FHeight - 1);
}

// Point is measured from the cell's bottom-left pixel: y is added to Height - 1, so point {0, 0}
// reads the same pixel as CellTransparentColor.
TColor TKitImageListItem::CellPixel(int n, const TPoint& point) {
    return FStrip->Canvas()->Pixels(Offset(n) + point.x, FHeight - 1 + point.y);
}

// Two passes over the same destination: the mask cell with CopyModeAnd, then the strip cell with
// CopyModePaint. The target's copy mode is left at CopyModePaint.
void TKitImageListItem::DrawMasked(TCanvas& target, int x, int y, int n) {
    const TRect cell = CellRect(n);
    const TRect dest{x, y, x + FWidth, y + FHeight};
    // The mask is monochrome: its copy takes the target's text and background
    // colours unless they are pinned.
    const TKitMaskColors colors(target);
    target.SetCopyMode(CopyModeAnd);
    target.CopyRect(dest, *FMaskStrip->Canvas(), cell);
    target.SetCopyMode(CopyModePaint);
    target.CopyRect(dest, *FStrip->Canvas(), cell);
}

// Paints FDitherColor over a checker pattern. With half, it paints pixels where exactly one of x
// and y is even, one in two. Otherwise it paints every pixel where x or y is even, three in four.
// It does nothing with no dither colour or with an empty bitmap.
void TKitImageListItem::ApplyDither(TBitmap* bitmap, bool half) {
    if (bitmap == nullptr || bitmap->Empty() || FDitherColor == clNone)
        return;
    TCanvas& canvas = *bitmap->Canvas();
    for (int y = 0; y < bitmap->Height(); ++y) {
        for (int x = 0; x < bitmap->Width(); ++x) {
            const bool xEven = x % 2 == 0;
            const bool yEven = y % 2 == 0;
            // For (0,0) half gives false and full gives true; for (1,0) both are true; for (1,1)
            // both are false.
            if (half ? xEven != yEven : xEven || yEven)
                canvas.SetPixels(x, y, FDitherColor);
        }
    }
}

// Builds the cell in a one-cell temporary bitmap: it fills it with the back colour, draws the cell
// masked onto it, dithers it if asked, and then copies it opaquely to the canvas. The destination
// area is therefore fully replaced.
void TKitImageListItem::DrawOnBackground(TCanvas& canvas, int x, int y, int n, bool dither,
                                         bool half) {
    TBitmap cellImage;
    // clNone would fill with no defined colour; white stands in for it.
    FillBitmap(&cellImage, TRect{0, 0, FWidth, FHeight},
               FBackColor == clNone ? TColor(0xFFFFFF) : FBackColor);
    DrawMasked(*cellImage.Canvas(), 0, 0, n);
    if (dither)
        ApplyDither(&cellImage, half);
    canvas.CopyRect(TRect{x, y, x + FWidth, y + FHeight}, *cellImage.Canvas(),
                    TRect{0, 0, FWidth, FHeight});
}

// An unmasked item copies the cell opaquely, and idkMask draws only the mask cell. Otherwise
// FDrawStyle picks a shaded, background-filled or transparent draw. Any other style value draws
// nothing.
void TKitImageListItem::DrawCell(TCanvas& canvas, int x, int y, int n) {
    // Checks N before any temporary cell is made.
    const TRect cell = CellRect(n);
    const TRect dest{x, y, x + FWidth, y + FHeight};
    if (!FMasked) {
        canvas.CopyRect(dest, *FStrip->Canvas(), cell);
        return;
    }
    if (FDrawKind == idkMask) {
        const TKitMaskColors colors(canvas);
        canvas.CopyRect(dest, *FMaskStrip->Canvas(), cell);
        return;
    }
    switch (FDrawStyle) {
    case idsShade75:
        DrawOnBackground(canvas, x, y, n, true, false);
        break;
    case idsShade50:
        DrawOnBackground(canvas, x, y, n, true, true);
        break;
    case idsNormal:
        // With no back colour, the normal style draws transparently like idsTransparent.
        if (FBackColor == clNone)
            DrawMasked(canvas, x, y, n);
        else
            DrawOnBackground(canvas, x, y, n, false, false);
        break;
    case idsTransparent:
        DrawMasked(canvas, x, y, n);
        break;
    }
}

// Painted is cleared first and then passed to DrawBitmapCore. A masked item passes the mask canvas
// and kdMasked. An unmasked one instead passes the cell's bottom-left colour with PaletteRelative
// as the transparent colour.
void TKitImageListItem::DrawCellExt(TCanvas& canvas, const TRect& dest, std::uint16_t flags, int n,
                                    TRect& painted) {
    painted = TRect{};
    const TRect cell = CellRect(n);
    if (FMasked) {
        DrawBitmapCore(canvas, dest, FStrip->Canvas(), cell, flags | kdMasked, 0, nullptr,
                       FMaskStrip->Canvas(), painted);
    } else {
        DrawBitmapCore(canvas, dest, FStrip->Canvas(), cell, flags,
                       CellTransparentColor(n) | PaletteRelative, nullptr, nullptr, painted);
    }
}

// Splits like DrawCellExt, except that an unmasked item passes the caller's colour; clipOffset is
// passed through unchanged.
void TKitImageListItem::DrawCellClipped(TCanvas& canvas, const TRect& dest, std::uint16_t flags,
                                        std::int32_t clipOffset, TColor colour, int n) {
    const TRect cell = CellRect(n);
    if (FMasked) {
        DrawCanvasImage(canvas, dest, FStrip->Canvas(), cell, flags | kdMasked, clipOffset, 0,
                        FMaskStrip->Canvas());
    } else {
        DrawCanvasImage(canvas, dest, FStrip->Canvas(), cell, flags, clipOffset, colour, nullptr);
    }
}

// Empties both strips to zero width and drops every offset, under TKitSilentUpdate. The mask is
// set to monochrome only when Masked; otherwise it is just narrowed. SetDimension, ReadStrip,
// ReadItemData, Assign and a failed LoadStrip all rely on it.
void TKitImageListItem::ClearStrip() {
    const TKitSilentUpdate update(*this);
    FStrip->SetSize(0, FHeight);
    FStrip->SetMonochrome(false);
    if (FMasked) {
        FMaskStrip->SetSize(0, FHeight);
        FMaskStrip->SetMonochrome(true);
    } else {
        FMaskStrip->SetWidth(0);
    }
    FOffsets.Clear();
}

// Appends all of source's cells after this item's used width. Both items must share one cell size,
// and the total may not pass MaxStripWidth; the check is done in 64 bits so a large count cannot
// overflow. With 3 used cells and 2 new ones of Width 16, dest is {48, 0, 80, 16}.
void TKitImageListItem::AddImages(TKitImageListItem& source) {
    if (source.FWidth != FWidth || source.FHeight != FHeight)
        RaiseGraphicOperationError("Ungültige Bildgröße");
    const int count = source.Count();
    if (count == 0)
        return;
    const int usedWidth = UsedWidth();
    const std::int64_t newWidth = std::int64_t{count} * FWidth + usedWidth;
    if (newWidth > MaxStripWidth)
        RaiseGraphicOperationError("Zu viele Bilder");
    const int width = static_cast<int>(newWidth);
    const TRect sourceCells{0, 0, count * FWidth, FHeight};
    const TRect dest{usedWidth, 0, width, FHeight};
    // EndUpdate(false) on failure and EndUpdate(true) on success. The offsets are added only after
    // both copies.
    BeginUpdate();
    try {
        // A strip read wider than its cells may have a mask only as wide as
        // the cells: each grows on its own.
        if (FStrip->Width() < width)
            FStrip->SetWidth(width);
        if (FMasked && FMaskStrip->Width() < width)
            FMaskStrip->SetWidth(width);
        FStrip->Canvas()->CopyRect(dest, *source.FStrip->Canvas(), sourceCells);
        // When source has no mask, the new part of this item's mask is not written.
        if (FMasked && source.FMasked)
            FMaskStrip->Canvas()->CopyRect(dest, *source.FMaskStrip->Canvas(), sourceCells);
        for (int i = 0; i < count; ++i)
            AddCellOffset();
    } catch (...) {
        EndUpdate(false);
        throw;
    }
    EndUpdate(true);
}

// Index 0 sets Width and any other index sets Height. Values below one and unchanged values are
// ignored. A real change discards every image, because the old cells no longer fit the new size.
void TKitImageListItem::SetDimension(int index, std::int32_t value) {
    std::int32_t& field = index == 0 ? FWidth : FHeight;
    if (value <= 0 || value == field)
        return;
    field = value;
    ClearStrip();
    Change();
}

// Turning the mask on makes a monochrome mask as wide as the strip; turning it off narrows the
// mask to zero. Either way, the offsets are rebuilt evenly for the current count.
void TKitImageListItem::SetMasked(bool value) {
    if (value == FMasked)
        return;
    if (value) {
        FMaskStrip->SetSize(FStrip->Width(), FHeight);
        FMaskStrip->SetMonochrome(true);
    } else {
        FMaskStrip->SetWidth(0);
    }
    RebuildOffsets(Count());
    FMasked = value;
    Change();
}

// Writes the count and, only when it is positive, the strip and then, when Masked, the mask. Both
// are first trimmed to UsedWidth, so a strip read wider than its cells is written as Count x
// Width.
void TKitImageListItem::WriteStrip(TStream& stream) {
    const int count = Count();
    WriteInt32(stream, count);
    if (count <= 0)
        return;
    FStrip->SetWidth(UsedWidth());
    WriteBitmap(stream, *FStrip, Compressed(), SavePixelFormatColours(FSavePixelFormat));
    if (FMasked) {
        FMaskStrip->SetWidth(UsedWidth());
        WriteBitmap(stream, *FMaskStrip, Compressed(), MaskColours);
    }
}

// Reads the form of the read-only Bitmap property using the item's current Width, Height and
// Masked. The images are dropped first, so a refused stream leaves the item empty.
void TKitImageListItem::ReadStrip(TStream& stream) {
    ClearStrip();
    TKitImageStripData data;
    ReadImageStripData(stream, Compressed(), FMasked, data);
    LoadStrip(data);
}

void TKitImageListItem::LoadStrip(const TKitImageStripData& data) {
    if (data.Count <= 0)
        return;
    // Every cell must lie in the strip and the mask read and be reachable by
    // a 16-bit offset, and the mask must be one; checked before a bitmap is
    // made. So no cell operation can ask for more memory than the strip
    // holds.
    const TKitImageStripImages images = MakeImageStrip(data, FWidth, FHeight, FMasked);
    // If loading fails, the partly loaded strips are emptied again before the exception goes on.
    try {
        FStrip->LoadFromFileImage(images.Strip);
        if (FMasked)
            FMaskStrip->LoadFromFileImage(images.Mask);
        else
            FMaskStrip->SetWidth(0);
    } catch (...) {
        ClearStrip();
        throw;
    }
    // A strip wider than its cells is kept as read, but the cells end at
    // Count x Width (UsedWidth): an image appended later goes where its
    // offset says.
    RebuildOffsets(data.Count);
}

// Adds the save pixel format's flag bits to the base flags, so ReadItemData can recover
// FSavePixelFormat from the header.
std::uint8_t TKitImageListItem::ItemFlags() {
    return TKitListItem::ItemFlags() | SavePixelFormatFlag(FSavePixelFormat);
}

// After the header come Height, Width and AllocBy as 32-bit values, a Masked byte and the strip
// part; ReadImageRecordFields reads them in the same order.
void TKitImageListItem::WriteItemData(TStream& stream) {
    WriteHeader(stream);
    WriteInt32(stream, FHeight);
    WriteInt32(stream, FWidth);
    WriteInt32(stream, FAllocBy);
    WriteByte(stream, FMasked ? 1 : 0);
    WriteStrip(stream);
}

void TKitImageListItem::ReadItemData(TStream& stream) {
    TKitImageRecord record;
    ReadImageRecord(stream, record);
    const TKitImageRecordFields& fields = record.Fields;
    // The strips are made and checked in bitmaps of their own before the
    // item changes: a record refused on the way leaves it as it was.
    const TKitImageStripImages images =
        MakeImageStrip(record.Strip, fields.Width, fields.Height, fields.Masked);
    auto strip = std::make_unique<TBitmap>();
    auto mask = std::make_unique<TBitmap>();
    // The pictures are loaded into the new bitmaps before anything is stored. A failure here
    // raises while the item is still untouched.
    const bool hasImages = record.Strip.Count > 0;
    if (hasImages) {
        strip->LoadFromFileImage(images.Strip);
        if (fields.Masked)
            mask->LoadFromFileImage(images.Mask);
    }
    SetHeader(record.Header);
    FSavePixelFormat = SavePixelFormatFromFlags(record.Header.Flags);
    FHeight = fields.Height;
    FWidth = fields.Width;
    FAllocBy = fields.AllocBy;
    FMasked = fields.Masked;
    // Runs after the new sizes are stored, so the emptied strips take the new height. With no
    // images, the new bitmaps are simply discarded.
    ClearStrip();
    if (!hasImages)
        return;
    FStrip = std::move(strip);
    // Unmasked, the mask keeps the zero width that ClearStrip gave it.
    if (FMasked)
        FMaskStrip = std::move(mask);
    RebuildOffsets(record.Strip.Count);
}

void TKitImageListItem::DefineProperties(TFiler& filer) {
    TKitListItem::DefineProperties(filer);
    filer.DefineBinaryProperty(
        "Bitmap", [this](TStream& s) { ReadStrip(s); }, nullptr, false);
    filer.DefineBinaryProperty(
        "Internal", [this](TStream& s) { ReadItemData(s); },
        [this](TStream& s) { WriteItemData(s); }, true);
}

// Self-assignment does nothing, and a non-image source goes to the base class. Otherwise every
// setting is copied and the images are then copied through AddImages, whose size check passes
// because the sizes were just copied.
void TKitImageListItem::Assign(TPersistent* source) {
    if (source == this)
        return;
    if (source == nullptr || !source->Is<TKitImageListItem>()) {
        TKitListItem::Assign(source);
        return;
    }
    auto& other = static_cast<TKitImageListItem&>(*source);
    AssignHeader(other);
    FSavePixelFormat = other.FSavePixelFormat;
    FAllocBy = other.FAllocBy;
    FBackColor = other.FBackColor;
    FDitherColor = other.FDitherColor;
    FDrawStyle = other.FDrawStyle;
    FHeight = other.FHeight;
    FDrawKind = other.FDrawKind;
    FMasked = other.FMasked;
    FWidth = other.FWidth;
    ClearStrip();
    AddImages(other);
}

// ---------------------------------------------------------------------------

const TClassInfo& TKitImageList::StaticClassInfo() {
    static const TClassInfo info = MakeClassInfo<TKitImageList>("TKitImageList");
    return info;
}

TKitImageList::TKitImageList(TComponent* owner) : TKitCustomImageList(owner) {
    // Makes every item of this list a TKitImageListItem, which the static cast in ImageItems
    // relies on.
    SetItemClass(TKitImageListItem::StaticClassInfo(), lkImageList);
}

TKitImageListItem* TKitImageList::ImageItems(int index) const {
    return static_cast<TKitImageListItem*>(Items(index));
}

TCanvas* TKitImageList::GetItemCanvas(int ListIndex) {
    return ImageItems(ListIndex)->Strip().Canvas();
}

void TKitImageList::GetImageRect(int ListIndex, int ImageIndex, TRect& Rect) {
    Rect = ImageItems(ListIndex)->CellRect(ImageIndex);
}

// Which 0 gives Width and 1 gives Height; any other value, or a ListIndex out of range, gives 0.
int TKitImageList::GetItemDimension(int ListIndex, std::uint8_t Which) {
    if (OutOfRange(ListIndex))
        return 0;
    switch (Which) {
    case 0:
        return ImageItems(ListIndex)->Width();
    case 1:
        return ImageItems(ListIndex)->Height();
    default:
        return 0;
    }
}

// -1 marks a ListIndex out of range, as opposed to 0 for an item with no images.
int TKitImageList::GetImageCount(int ListIndex) {
    if (OutOfRange(ListIndex))
        return -1;
    return ImageItems(ListIndex)->Count();
}

bool TKitImageList::IsValidImage(int ListIndex, int ImageIndex) {
    if (OutOfRange(ListIndex))
        return false;
    // Checks the cell index against the item's count, so 0 to Count - 1 are valid.
    return ImageIndex >= 0 && ImageIndex < ImageItems(ListIndex)->Count();
}

void TKitImageList::GetImage(int ListIndex, int ImageIndex, TBitmap* Dest) {
    if (Dest != nullptr)
        ImageItems(ListIndex)->CopyCell(ImageIndex, Dest);
}

bool TKitImageList::IsMasked(int ListIndex) {
    return ImageItems(ListIndex)->Masked();
}

HPALETTE TKitImageList::GetItemPalette(int ListIndex) {
    if (OutOfRange(ListIndex))
        return nullptr;
    return ImageItems(ListIndex)->Strip().Palette();
}

TColor TKitImageList::GetTransparentColor(int ListIndex, int ImageIndex) {
    // A list index out of range gives white (0xFFFFFF).
    if (OutOfRange(ListIndex))
        return 0xFFFFFF;
    return ImageItems(ListIndex)->CellTransparentColor(ImageIndex);
}

TColor TKitImageList::GetImagePixel(const TPoint& Point, int ListIndex, int ImageIndex) {
    if (OutOfRange(ListIndex))
        return 0xFFFFFF;
    return ImageItems(ListIndex)->CellPixel(ImageIndex, Point);
}

void TKitImageList::DrawImage(TCanvas& Canvas, int X, int Y, int ListIndex, int ImageIndex) {
    ImageItems(ListIndex)->DrawCell(Canvas, X, Y, ImageIndex);
}

void TKitImageList::DrawImageRect(TCanvas& Canvas, const TRect& Rect, std::uint16_t Flags,
                                  int ListIndex, int ImageIndex, TRect& Painted) {
    ImageItems(ListIndex)->DrawCellExt(Canvas, Rect, Flags, ImageIndex, Painted);
}

void TKitImageList::DrawImageOffset(TCanvas& Canvas, const TRect& Rect, std::uint16_t Flags,
                                    std::int32_t Offset, TColor Colour, int ListIndex,
                                    int ImageIndex) {
    ImageItems(ListIndex)->DrawCellClipped(Canvas, Rect, Flags, Offset, Colour, ImageIndex);
}
