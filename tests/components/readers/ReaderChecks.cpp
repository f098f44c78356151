/*
 * Feeds one byte input to the list, wave and form readers along several paths. It returns a text
 * naming the first exception those readers may not raise. It returns an empty string when every
 * path either reads the input or refuses it with an expected error. Refusal runs one path and
 * sorts its exception, and ListMismatch drives one list class through its list file, item block
 * and single record readers, each on a new list and a new stream over the same bytes. Without
 * Windows, local classes registered under the real class names keep the decoded pictures where
 * TBitmap would be, so the same form streams reach them. KitFormMismatch registers those classes
 * before reading a form into a bare root component.
 */
#include "ReaderChecks.h"

#include "components/codec/kititemstream.h"
#include "components/data/kitdatalists.h"
#include "components/data/kitwave.h"
#include "components/imagelists/kitbitmapblock.h"
#include "components/imagelists/kitimagerecord.h"
#ifdef _WIN32
#include "components/imagelists/kitbitmaplist.h"
#include "components/imagelists/kitimagelist.h"
#include "components/controls/kitextcS.h"
#endif
#include "platform/classes/Properties.h"
#include "platform/classes/Stream.h"
#include "platform/filer/Reader.h"
#include "platform/graphics/BitmapFile.h"
#include "platform/rtl/Exceptions.h"

#include <functional>
#include <typeinfo>

namespace {

constexpr const char* CheckFileName = "fuzz.kit";

// Accepts only an exception whose dynamic type is exactly Exception, not a subclass, whose message
// begins with "Datei " and ends with the name given to LoadFromListStream; any other text counts
// as unexpected.
bool IsListFileError(const Exception& e) {
    return typeid(e) == typeid(Exception) && e.Message().rfind("Datei ", 0) == 0 &&
           e.Message().ends_with(CheckFileName);
}

// Runs Action; "" or what escaped that the readers may not raise. Action
// opens no decode budget of its own: the readers open theirs.
std::string Refusal(const char* what, const std::function<void()>& action) {
    // The specific read errors are caught before the general Exception handler, and an Exception
    // then passes only when IsListFileError matches; anything else yields "what: unexpected <type
    // name>: <message>", to which ListMismatch later prefixes the list kind.
    try {
        action();
        return {};
    } catch (const EReadError&) {
        return {};
    } catch (const EInvalidWave&) {
        return {};
    } catch (const EErrorCheckingWave&) {
        return {};
    } catch (const EInvalidGraphic&) {
        return {};
    } catch (const Exception& e) {
        if (IsListFileError(e))
            return {};
        return std::string(what) + ": unexpected " + typeid(e).name() + ": " + e.Message();
    } catch (const std::exception& e) {
        return std::string(what) + ": unexpected " + typeid(e).name() + ": " + e.what();
    }
}

#ifdef _WIN32
// The real bitmap and image lists: their items make their pictures with
// TBitmap.
using TBitmapCheckList = TKitBitmapList;
using TImageCheckList = TKitImageList;
using TFillCheck = TKitFill;
#else
// Without Windows the items keep what TBitmap would be made from: the
// pictures of the bitmap file reader, made and checked by the same routines
// the real items call. They go by the real classes' names, so the same form
// streams name them.
class TPictureData : public TPersistent {
    TESSARO_CLASS(TPictureData, TPersistent)
public:
    // "Data" as TBitmap reads it: the copy charged, then the reader charges
    // the rows.
    void DefineProperties(TFiler& filer) override {
        // The size is checked against the bytes left before anything is allocated, so a claim of
        // 100 bytes with 40 left throws EInvalidGraphic. Only then is the size charged to the open
        // decode budget and copied, and a size of zero leaves an empty image. With no writer
        // given, the property is only read.
        filer.DefineBinaryProperty(
            "Data",
            [this](TStream& s) {
                const std::int32_t size = s.ReadInt32();
                if (size < 0 || size > StreamRemaining(s))
                    throw EInvalidGraphic("Ungültiges Bitmap");
                TDecodeBudget::Charge(size);
                std::vector<std::uint8_t> file(static_cast<std::size_t>(size));
                s.ReadBuffer(file.data(), size);
                Picture = size == 0 ? TBitmapFileImage{} : ReadBitmapFile(file.data(), file.size());
            },
            nullptr, false);
    }
    // The decoded bitmap file, replaced on each read of Data; an earlier picture is dropped, not
    // merged.
    TBitmapFileImage Picture;
};

// The fill control's picture: FillObject.Bitmap, read by the same bitmap
// file reader, outside every list.
class TFillObjectData : public TPersistent {
    TESSARO_CLASS(TFillObjectData, TPersistent)
public:
    // Returned as an object property so the property table can publish it as "Bitmap", letting
    // form text reach FillObject.Bitmap.Data.
    TPictureData* Bitmap() { return &FBitmap; }

private:
    TPictureData FBitmap;
};

class TFillCheck : public TComponent {
    TESSARO_CLASS(TFillCheck, TComponent)
public:
    using TComponent::TComponent;
    TFillObjectData* FillObject() { return &FFillObject; }

private:
    TFillObjectData FFillObject;
};

class TBitmapRecordItem : public TKitListItem {
    TESSARO_CLASS(TBitmapRecordItem, TKitListItem)
public:
    using TKitListItem::TKitListItem;
    TPictureData* Bitmap() { return &FBitmap; }
    // ReadBitmapRecord splits the record into its header and the raw bitmap file. The file is
    // decoded only when the header has ItemFlagData and bytes were actually stored, so an item
    // without data keeps its previous picture. The header is set last, so a decoding failure
    // leaves it untouched.
    void ReadItemData(TStream& stream) override {
        TMemoryStream image;
        const TKitItemHeader header = ReadBitmapRecord(stream, image);
        if ((header.Flags & ItemFlagData) && !image.Bytes().empty())
            FBitmap.Picture = ReadBitmapFile(image.Memory(), image.Bytes().size());
        SetHeader(header);
    }
    void DefineProperties(TFiler& filer) override {
        TKitListItem::DefineProperties(filer);
        // Internal goes through ReadItemData, the same routine the record path of ListMismatch
        // calls directly.
        filer.DefineBinaryProperty("Internal", [this](TStream& s) { ReadItemData(s); }, nullptr,
                                   false);
    }
    // Writing and clearing do nothing and DataEmpty always reports true, so these items only serve
    // reading.
    void WriteItemData(TStream&) override {}
    void ClearData() override {}
    bool DataEmpty() override { return true; }

private:
    TPictureData FBitmap;
};

class TImageRecordItem : public TKitListItem {
    TESSARO_CLASS(TImageRecordItem, TKitListItem)
public:
    using TKitListItem::TKitListItem;
    void ReadItemData(TStream& stream) override {
        TKitImageRecord record;
        ReadImageRecord(stream, record);
        const TKitImageRecordFields& f = record.Fields;
        // The strip is cut into pictures of the record's Width and Height, with masks when Masked
        // is set; a failure here propagates before SetHeader runs.
        FPictures = MakeImageStrip(record.Strip, f.Width, f.Height, f.Masked);
        SetHeader(record.Header);
    }
    void DefineProperties(TFiler& filer) override {
        TKitListItem::DefineProperties(filer);
        filer.DefineBinaryProperty("Internal", [this](TStream& s) { ReadItemData(s); }, nullptr,
                                   false);
    }
    void WriteItemData(TStream&) override {}
    void ClearData() override {}
    bool DataEmpty() override { return true; }

private:
    TKitImageStripImages FPictures;
};

class TBitmapCheckList : public TKitCustomContainer {
    TESSARO_CLASS(TBitmapCheckList, TKitCustomContainer)
public:
    explicit TBitmapCheckList(TComponent* owner) : TKitCustomContainer(owner) {
        // Gives the container its item class and the list kind lkBitmapList, the kind ListFileOf
        // writes for the bitmap seeds.
        SetItemClass(TBitmapRecordItem::StaticClassInfo(), lkBitmapList);
    }
};

class TImageCheckList : public TKitCustomContainer {
    TESSARO_CLASS(TImageCheckList, TKitCustomContainer)
public:
    explicit TImageCheckList(TComponent* owner) : TKitCustomContainer(owner) {
        SetItemClass(TImageRecordItem::StaticClassInfo(), lkImageList);
    }
};
#endif

// The same bytes as every reader the check drives sees them.
struct TInput {
    // Borrowed, not owned: the caller's buffer must outlive every stream made from it.
    const std::uint8_t* Data;
    std::size_t Size;
    // Each call makes a new stream at position zero, so every read path sees the whole input
    // however far an earlier path read.
    TReadOnlyMemoryStream Stream() const {
        return TReadOnlyMemoryStream(Data, static_cast<std::int64_t>(Size));
    }
};

template <class TListClass> std::string ListMismatch(const char* kind, const TInput& in) {
    std::string failure;
    // Does nothing once an earlier path has failed, so only the first failure is returned,
    // prefixed with the list kind, e.g. "bitmap list record: unexpected ...".
    auto check = [&](const char* what, const std::function<void(TListClass&, TStream&)>& read) {
        if (!failure.empty())
            return;
        failure = Refusal(what, [&] {
            // A new list per path, so items left by one reader cannot affect the next; the record
            // path opens its budgets from this limit.
            TOwnedPtr<TListClass> list(new TListClass(nullptr));
            list->SetDecodeLimit(ReaderCheckDecodeLimit);
            TReadOnlyMemoryStream stream = in.Stream();
            read(*list, stream);
        });
        if (!failure.empty())
            failure = std::string(kind) + " " + failure;
    };
    check("list file", [](TListClass& l, TStream& s) { l.LoadFromListStream(s, CheckFileName); });
    check("item block", [](TListClass& l, TStream& s) { l.ReadItems(s, false); });
    check("item block with offsets", [](TListClass& l, TStream& s) { l.ReadItems(s, true); });
    check("record", [](TListClass& l, TStream& s) {
        // One item receives every record in turn until the stream is used up, each record in a new
        // budget so none inherits another's charges.
        const int i = l.AddItem();
        while (s.GetPosition() < s.GetSize()) {
            // A record alone, with the budget every caller of ReadItemData
            // opens for it.
            const TDecodeBudget budget(l.DecodeLimit());
            l.Items(i)->ReadItemData(s);
        }
    });
    return failure;
}

} // namespace

#ifndef _WIN32
// Registered with no published properties; only the binary Data it defines is read.
const TClassInfo& TPictureData::StaticClassInfo() {
    static const TClassInfo info = MakeClassInfo<TPictureData>("TPictureData");
    return info;
}

const TClassInfo& TFillObjectData::StaticClassInfo() {
    static const TClassInfo info =
        MakeClassInfo<TFillObjectData>("TKitFillObject", [](TPropertyTable& t) {
            TPropertyBuilder<TFillObjectData> p(t);
            p.Object("Bitmap", &TFillObjectData::Bitmap);
        });
    return info;
}

const TClassInfo& TFillCheck::StaticClassInfo() {
    // "TKitFill" is the class name form streams use, as in the objects FillBitmapsForm writes.
    static const TClassInfo info = MakeClassInfo<TFillCheck>("TKitFill", [](TPropertyTable& t) {
        TPropertyBuilder<TFillCheck> p(t);
        p.Object("FillObject", &TFillCheck::FillObject);
    });
    return info;
}

const TClassInfo& TBitmapRecordItem::StaticClassInfo() {
    static const TClassInfo info =
        MakeClassInfo<TBitmapRecordItem>("TKitBitmapListItem", [](TPropertyTable& t) {
            TPropertyBuilder<TBitmapRecordItem> p(t);
            // The Stored test always returns false, yet a form can still name Bitmap.Data for an
            // item, as the multi-list seed form does.
            p.Object("Bitmap", &TBitmapRecordItem::Bitmap).Stored = [](TObject&) { return false; };
        });
    return info;
}

const TClassInfo& TImageRecordItem::StaticClassInfo() {
    static const TClassInfo info = MakeClassInfo<TImageRecordItem>("TKitImageListItem");
    return info;
}

const TClassInfo& TBitmapCheckList::StaticClassInfo() {
    // Named as the real list classes so forms written for them are read into these containers.
    static const TClassInfo info = MakeClassInfo<TBitmapCheckList>("TKitBitmapList");
    return info;
}

const TClassInfo& TImageCheckList::StaticClassInfo() {
    static const TClassInfo info = MakeClassInfo<TImageCheckList>("TKitImageList");
    return info;
}
#endif

std::string StringListMismatch(const std::uint8_t* data, std::size_t size) {
    return ListMismatch<TKitStringList>("string list", TInput{data, size});
}

std::string WaveListMismatch(const std::uint8_t* data, std::size_t size) {
    const TInput in{data, size};
    // The list paths run first and their failure ends the check. After that, the whole input is
    // read as one bare wave block, uncompressed and then compressed, each on a new stream.
    std::string failure = ListMismatch<TKitWaveList>("wave list", in);
    if (!failure.empty())
        return failure;
    for (bool compressed : {false, true}) {
        failure = Refusal("wave block", [&] {
            // A wave block alone, with the budget its callers open.
            const TDecodeBudget budget(ReaderCheckDecodeLimit);
            TKitWave wave;
            TReadOnlyMemoryStream stream = in.Stream();
            ReadWave(stream, wave, compressed);
        });
        if (!failure.empty())
            return failure;
    }
    return {};
}

std::string BitmapListMismatch(const std::uint8_t* data, std::size_t size) {
    return ListMismatch<TBitmapCheckList>("bitmap list", TInput{data, size});
}

std::string ImageListMismatch(const std::uint8_t* data, std::size_t size) {
    return ListMismatch<TImageCheckList>("image list", TInput{data, size});
}

std::string KitFormMismatch(const std::uint8_t* data, std::size_t size) {
    // Registration runs on every call, before the reader resolves class names from the stream;
    // these five are the classes the seed forms name.
    RegisterClasses<TKitStringList, TKitWaveList, TBitmapCheckList, TImageCheckList,
                    TFillCheck>();
    return Refusal("form", [&] {
        TReadOnlyMemoryStream stream = TInput{data, size}.Stream();
        TReader reader(stream);
        // The lists keep their default limits: the form's one budget bounds
        // everything it holds, as when the program reads a form.
        TOwnedPtr<TComponent> root(new TComponent(nullptr));
        reader.ReadRootComponent(root.get());
    });
}
