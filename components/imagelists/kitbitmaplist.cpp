/*
 * Holds a list of bitmap items and fetches an item's bitmap on demand when it holds none. Each
 * item owns one TBitmap. Reading it through Bitmap() calls FetchBitmap, which, outside form
 * reading and design time, fills an empty bitmap from the source its owning list names: a list
 * file, the program's resources, a library or a loose file. Records are read through
 * ReadBitmapRecord, so the picture is decoded before the header is stored. The list answers the
 * image-list queries by list index, each item holding one picture or none, so image indexes are
 * ignored.
 */
#include "components/imagelists/kitbitmaplist.h"

#include "components/drawing/kitbitmap.h"
#include "components/imagelists/kitbitmapblock.h"
#include "components/imagelists/kititembitmap.h"
#include "components/codec/kitlistfile.h"
#include "components/base/kitutils.h"
#include "platform/classes/Properties.h"
#include "platform/classes/Stream.h"
#include "platform/rtl/FilePaths.h"

#include <string>

namespace {

// A library mapped as data, an image resource only: its code is never run.
class TDataLibrary {
public:
    // A failed load leaves FModule null, which the destructor skips.
    explicit TDataLibrary(const std::string& name)
        : FModule(LoadLibraryExA(name.c_str(), nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)) {}
    ~TDataLibrary() {
        if (FModule != nullptr)
            FreeLibrary(FModule);
    }
    // Copying is deleted so the module is freed only once.
    TDataLibrary(const TDataLibrary&) = delete;
    TDataLibrary& operator=(const TDataLibrary&) = delete;
    // LoadLibraryEx gives null on failure; the old rule of handles below 32
    // covers it.
    bool Loaded() const { return reinterpret_cast<std::uintptr_t>(FModule) >= 32; }

private:
    HMODULE FModule;
};

// How many leading characters of the source file's name start each per-item file name.
constexpr std::size_t SourceNameChars = 3;

} // namespace

// Example: ppFixed, SourceFile "pics\images.lst", Ident 12 gives "pics\" + "ima" + "12" + the
// bitmap-list extension. Any other prefix takes the folder from GetPrefixPath instead of the
// source path, and a name shorter than three characters is used whole.
std::string BitmapSourceFileName(TKitPathPrefix Prefix, const std::string& SourceFile,
                                 std::uint16_t Ident) {
    const std::string folder =
        Prefix == ppFixed ? AddBackslash(ExtractFilePath(SourceFile)) : GetPrefixPath(Prefix, true);
    return folder + ExtractFileName(SourceFile).substr(0, SourceNameChars) + std::to_string(Ident) +
           ListFileExtension(lkBitmapList, true);
}

bool LoadLibraryBitmap(const std::string& LibraryName, std::uint16_t /*Ident*/,
                       TBitmap& /*Bitmap*/) {
    const TDataLibrary library(LibraryName);
    return library.Loaded();
}

bool LoadBitmapFromListFile(const std::string& FileName, int Index, TBitmap& Bitmap) {
    // Without owner the item never fetches on its own.
    TOwnedPtr<TKitBitmapListItem> item(new TKitBitmapListItem(nullptr));
    const bool read = LoadListFileItem(FileName, lkBitmapList, nullptr, Index,
                                       [&item](TStream& s) { item->ReadItemData(s); });
    // The temporary item has no owner, so StoredBitmap is copied rather than Bitmap(). read is
    // returned after the assign, so the caller learns whether a record was found.
    Bitmap.Assign(&item->StoredBitmap());
    return read;
}


// ---------------------------------------------------------------------------

const TClassInfo& TKitBitmapListItem::StaticClassInfo() {
    static const TClassInfo info =
        MakeClassInfo<TKitBitmapListItem>("TKitBitmapListItem", [](TPropertyTable& t) {
            TPropertyBuilder<TKitBitmapListItem> p(t);
            // The item reaches a form only through "Internal".
            const auto never = [](TObject&) { return false; };
            p.Object("Bitmap", &TKitBitmapListItem::Bitmap).Stored = never;
            p.Integer("Ident", &TKitBitmapListItem::Ident, &TKitBitmapListItem::SetIdent).Stored =
                never;
            p.String("Description", &TKitBitmapListItem::Description,
                     &TKitBitmapListItem::SetDescription)
                .Stored = never;
        });
    return info;
}

TKitBitmapListItem::TKitBitmapListItem(TComponent* owner)
    : TKitListItem(owner), FBitmap(std::make_unique<TBitmap>()) {}

TKitBitmapListItem::~TKitBitmapListItem() = default;

TBitmap* TKitBitmapListItem::Bitmap() {
    // Every caller of Bitmap(), including Assign and ItemBitmap, gets the fetched picture rather
    // than only the stored one.
    FetchBitmap();
    return FBitmap.get();
}

void TKitBitmapListItem::SetBitmap(TBitmap* value) {
    FBitmap->Assign(value);
}

void TKitBitmapListItem::FetchBitmap() {
    const TComponentState state = ComponentState();
    // Fetching is skipped while a form is read, at design time, and once the bitmap holds
    // anything. A fetch that fails leaves it empty, so it is tried again on the next access.
    if (state.Contains(csReading) || state.Contains(csDesigning) || !FBitmap->Empty())
        return;
    const TKitSilentUpdate update(*this);
    // Only an item owned by a custom container has a source to fetch from.
    if (Owner() != nullptr && Owner()->Is<TKitCustomContainer>())
        FetchFromSource(static_cast<const TKitCustomContainer&>(*Owner()));
}

void TKitBitmapListItem::FetchFromSource(const TKitCustomContainer& list) {
    const TKitPathPrefix prefix = list.SourcePrefix();
    switch (list.SourceKind()) {
    // skMemory fetches nothing: the pictures live in the items themselves.
    case skMemory:
        break;
    case skListFile:
        // For a list file, the item's Ident serves as the index of the record in the file.
        LoadBitmapFromListFile(GetPrefixPath(prefix, true) + list.SourceFile(), Ident(), *FBitmap);
        break;
    case skResource:
        // "#n" names the numeric resource n.
        FBitmap->LoadFromResourceName(GetModuleHandleA(nullptr), "#" + std::to_string(Ident()));
        break;
    case skLibrary:
        // A library in the Windows or system folder is named by SourceFile alone; other prefixes
        // build a per-item file name, as loose files do.
        if (prefix == ppWindows || prefix == ppSystem)
            LoadLibraryBitmap(list.SourceFile(), Ident(), *FBitmap);
        else
            LoadLibraryBitmap(BitmapSourceFileName(prefix, list.SourceFile(), Ident()), Ident(),
                              *FBitmap);
        break;
    case skFile:
        FBitmap->LoadFromFile(BitmapSourceFileName(prefix, list.SourceFile(), Ident()));
        break;
    }
}

void TKitBitmapListItem::Assign(TPersistent* source) {
    if (source == this)
        return;
    // Self-assignment returns before anything is touched; a null source or one that is not a
    // bitmap item goes to the inherited Assign.
    if (source == nullptr || !source->Is<TKitBitmapListItem>()) {
        TKitListItem::Assign(source);
        return;
    }
    auto& other = static_cast<TKitBitmapListItem&>(*source);
    AssignHeader(other);
    // other.Bitmap() may fetch the source's picture first, so the copy gets what the source would
    // show, not only what it stored.
    FBitmap->Assign(other.Bitmap());
    FSavePixelFormat = other.FSavePixelFormat;
}

void TKitBitmapListItem::DefineProperties(TFiler& filer) {
    TKitListItem::DefineProperties(filer);
    // The record is read and written with the same item codec as list files and item blocks.
    filer.DefineBinaryProperty(
        "Internal", [this](TStream& s) { ReadItemData(s); },
        [this](TStream& s) { WriteItemData(s); }, true);
}

void TKitBitmapListItem::ClearData() {
    // A fresh bitmap replaces the old one, dropping whatever it held.
    FBitmap = std::make_unique<TBitmap>();
}

bool TKitBitmapListItem::DataEmpty() {
    return FBitmap->Empty();
}

std::uint8_t TKitBitmapListItem::ItemFlags() {
    std::uint8_t flags = TKitListItem::ItemFlags() | SavePixelFormatFlag(FSavePixelFormat);
    // ItemFlagData follows the bitmap's emptiness, matching WriteItemData, which writes the bitmap
    // block only in that case.
    if (!FBitmap->Empty())
        flags |= ItemFlagData;
    return flags;
}

void TKitBitmapListItem::WriteItemData(TStream& stream) {
    WriteHeader(stream);
    if (!FBitmap->Empty())
        WriteBitmap(stream, *FBitmap, Compressed(), SavePixelFormatColours(FSavePixelFormat));
}

void TKitBitmapListItem::ReadItemData(TStream& stream) {
    // image is local, so a throw from ReadBitmapRecord changes neither the bitmap nor the header.
    TMemoryStream image;
    const TKitItemHeader header = ReadBitmapRecord(stream, image);
    // A picture the bitmap refuses leaves it, and so the item, as it was.
    if (header.Flags & ItemFlagData)
        FBitmap->LoadFromStream(image);
    // The header and the pixel format are stored only after the picture has loaded.
    SetHeader(header);
    FSavePixelFormat = SavePixelFormatFromFlags(header.Flags);
}

// ---------------------------------------------------------------------------

const TClassInfo& TKitBitmapList::StaticClassInfo() {
    static const TClassInfo info = MakeClassInfo<TKitBitmapList>("TKitBitmapList");
    return info;
}

TKitBitmapList::TKitBitmapList(TComponent* owner) : TKitCustomImageList(owner) {
    // Registers the item class that MakeItem builds and the kind that list files are checked
    // against.
    SetItemClass(TKitBitmapListItem::StaticClassInfo(), lkBitmapList);
}

TKitBitmapListItem* TKitBitmapList::BitmapItems(int index) const {
    // The cast assumes every item is of the class this list's constructor registered.
    return static_cast<TKitBitmapListItem*>(Items(index));
}

TBitmap& TKitBitmapList::ItemBitmap(int ListIndex) {
    // Goes through Bitmap(), so a picture may be fetched first; an index out of range raises from
    // Items.
    return *BitmapItems(ListIndex)->Bitmap();
}

TCanvas* TKitBitmapList::GetItemCanvas(int ListIndex) {
    return ItemBitmap(ListIndex).Canvas();
}

void TKitBitmapList::GetImageRect(int ListIndex, int /*ImageIndex*/, TRect& Rect) {
    TBitmap& bitmap = ItemBitmap(ListIndex);
    Rect = TRect{0, 0, bitmap.Width(), bitmap.Height()};
}

int TKitBitmapList::GetItemDimension(int ListIndex, std::uint8_t Which) {
    // Queries that check OutOfRange answer 0, null or white (0xFFFFFF) for a bad index.
    // GetImageRect, GetImage and the drawing calls do not check, so a bad index raises from Items.
    if (OutOfRange(ListIndex))
        return 0;
    TBitmap& bitmap = ItemBitmap(ListIndex);
    // Which 0 asks for the width and 1 for the height; any other value gives 0.
    switch (Which) {
    case 0:
        return bitmap.Width();
    case 1:
        return bitmap.Height();
    default:
        return 0;
    }
}

int TKitBitmapList::GetImageCount(int ListIndex) {
    if (OutOfRange(ListIndex))
        return 0;
    // Each item holds one picture or none, so the count is 0 or 1.
    return Items(ListIndex)->DataEmpty() ? 0 : 1;
}

bool TKitBitmapList::IsValidImage(int ListIndex, int /*ImageIndex*/) {
    return !OutOfRange(ListIndex) && !Items(ListIndex)->DataEmpty();
}

void TKitBitmapList::GetImage(int ListIndex, int /*ImageIndex*/, TBitmap* Dest) {
    if (Dest != nullptr)
        Dest->Assign(&ItemBitmap(ListIndex));
}

bool TKitBitmapList::IsMasked(int /*ListIndex*/) {
    // Bitmap items carry no mask.
    return false;
}

HPALETTE TKitBitmapList::GetItemPalette(int ListIndex) {
    if (OutOfRange(ListIndex))
        return nullptr;
    return ItemBitmap(ListIndex).Palette();
}

TColor TKitBitmapList::GetTransparentColor(int ListIndex, int /*ImageIndex*/) {
    if (OutOfRange(ListIndex))
        return 0xFFFFFF;
    return ItemBitmap(ListIndex).TransparentColor();
}

TColor TKitBitmapList::GetImagePixel(const TPoint& Point, int ListIndex, int /*ImageIndex*/) {
    if (OutOfRange(ListIndex))
        return 0xFFFFFF;
    return ItemBitmap(ListIndex).Canvas()->Pixels(Point.x, Point.y);
}

void TKitBitmapList::DrawImage(TCanvas& Canvas, int X, int Y, int ListIndex, int /*ImageIndex*/) {
    TBitmap& bitmap = ItemBitmap(ListIndex);
    const TRect dest{X, Y, X + bitmap.Width(), Y + bitmap.Height()};
    TRect painted{};
    // Drawn at its natural size, with flags 0 and transparent colour 0; the painted area is
    // discarded.
    DrawBitmapExt(Canvas, dest, bitmap, 0, 0, painted);
}

void TKitBitmapList::DrawImageRect(TCanvas& Canvas, const TRect& Rect, std::uint16_t Flags,
                                   int ListIndex, int /*ImageIndex*/, TRect& Painted) {
    TBitmap& bitmap = ItemBitmap(ListIndex);
    // Painted receives the area actually drawn.
    DrawBitmapExt(Canvas, Rect, bitmap, Flags, bitmap.TransparentColor(), Painted);
}

void TKitBitmapList::DrawImageOffset(TCanvas& Canvas, const TRect& Rect, std::uint16_t Flags,
                                     std::int32_t Offset, TColor Colour, int ListIndex,
                                     int /*ImageIndex*/) {
    DrawBitmapClipped(Canvas, Rect, ItemBitmap(ListIndex), Flags, Offset, Colour);
}
