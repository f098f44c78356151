/*
 * Builds the starting inputs for the reader checks, grouped in a map under "strings", "waves",
 * "bitmaps", "images" and "forms". Some come from filling real lists and saving them as list
 * files, item blocks and forms. Others are records, bitmap files and compressed streams put
 * together byte by byte, some tiny inputs that decode to far larger data. StringSeeds and
 * WaveSeeds also append to the caller's form vector, and ReaderSeeds adds one form, made from
 * object text, holding several lists built from the bitmap and image seeds. The exported builders
 * also make larger inputs from the counts and sides passed in.
 */
#include "ReaderSeeds.h"

#include "components/data/kitdatalists.h"
#include "components/codec/kititemstream.h"
#include "components/codec/kitlzrw.h"
#include "components/data/kitwave.h"
#include "platform/classes/Stream.h"
#include "platform/classes/StringList.h"
#include "platform/filer/ObjectText.h"
#include "platform/filer/Writer.h"
#include "platform/graphics/BitmapFile.h"

#include <cstring>

namespace {

template <class TList> TSeedBytes ListFile(TList& list) {
    TMemoryStream s;
    list.SaveToListStream(s);
    return StreamBytes(s);
}

template <class TList> TSeedBytes ItemBlock(TList& list, bool offsets) {
    TMemoryStream s;
    // offsets selects the item block with offsets, read back by the ReadItems(s, true) path of the
    // checks.
    list.WriteItems(s, offsets);
    return StreamBytes(s);
}

// A form holding List, as the component writer writes one; the form takes
// the list over.
template <class TList> TSeedBytes FormHolding(TOwnedPtr<TList>& list) {
    // list.release() empties the caller's pointer, so every other use of the list must come before
    // this call; the form is named "Form" and the list "List".
    TOwnedPtr<TComponent> form(new TComponent(nullptr));
    form->SetName("Form");
    list->SetName("List");
    form->InsertComponent(list.release());
    TMemoryStream s;
    TWriter writer(s);
    writer.WriteRootComponent(form.get());
    return StreamBytes(s);
}

// Two uppercase digits per byte, high nibble first, so {0x0A, 0xFF} becomes "0AFF", as binary
// properties are written in object text.
std::string Hex(const TSeedBytes& bytes) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    for (const std::uint8_t b : bytes) {
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

// Form data of a bitmap ("Bitmap.Data"): its size, then the file.
TSeedBytes BitmapData(const TSeedBytes& file) {
    // A 70-byte file gives 74 bytes: the 4-byte size, then the file unchanged.
    TSeedBytes data;
    AppendInt32(data, static_cast<std::int32_t>(file.size()));
    data.insert(data.end(), file.begin(), file.end());
    return data;
}

// The text of a list of class Cls holding one item of ItemCls per entry of
// Items, each a binary property ("Internal", "Bitmap.Data") and its bytes.
using TItemData = std::pair<std::string, TSeedBytes>;
// Items are named from the list's number and their index, so number 2 with two items gives L2,
// L2I0 and L2I1; each item holds one binary property written as Name = {hex}.
std::string ListText(const std::string& cls, const std::string& itemCls, int number,
                     const std::vector<TItemData>& items) {
    std::string text = "  object L" + std::to_string(number) + ": " + cls + "\n";
    for (std::size_t i = 0; i < items.size(); ++i)
        text += "    object L" + std::to_string(number) + "I" + std::to_string(i) + ": " + itemCls +
                "\n      " + items[i].first + " = {" + Hex(items[i].second) + "}\n    end\n";
    return text + "  end\n";
}

TSeedBytes FormOfText(const std::string& lists) {
    TMemoryStream s;
    // Wraps the lists in a root object "Form" of class TComponent and converts the text to the
    // binary form stream the component reader reads.
    ObjectTextToBinary("object Form: TComponent\n" + lists + "end\n", s);
    return StreamBytes(s);
}

std::string BitmapListText(int number, const std::vector<TItemData>& items) {
    return ListText("TKitBitmapList", "TKitBitmapListItem", number, items);
}

std::vector<TSeedBytes> StringSeeds(std::vector<TSeedBytes>& forms) {
    std::vector<TSeedBytes> seeds;
    for (bool compressed : {false, true}) {
        TOwnedPtr<TKitStringList> list(new TKitStringList(nullptr));
        for (int i = 0; i < 3; ++i) {
            // Item 0 gets no lines, item 1 an empty description and 5 lines, item 2 ten lines;
            // idents are 0, 7 and 14. Each list yields a list file, item blocks without and with
            // offsets, and last its form, which takes the list.
            TKitStringListItem* item = list->Items(list->AddItem());
            item->SetCompressed(compressed);
            item->SetDescription(i == 1 ? std::string() : "Eintrag " + std::to_string(i));
            item->SetIdent(static_cast<std::uint16_t>(i * 7));
            for (int line = 0; line < 5 * i; ++line)
                item->Items()->Add("Zeile " + std::to_string(line) + " von Eintrag " +
                                   std::to_string(i));
        }
        seeds.push_back(ListFile(*list));
        seeds.push_back(ItemBlock(*list, false));
        seeds.push_back(ItemBlock(*list, true));
        forms.push_back(FormHolding(list));
    }
    // A string item whose compressed block is 30 blocks of runs: 1.3 KB for
    // a 1 MB line. Every damaged copy of it decodes that much, so it stays
    // this small; the bounds tests take the runs past the limits.
    TSeedBytes hostile{0x09};
    // The stream is 4 + 30 × 43 = 1294 bytes and decodes to 30 × 32781 = 983430 bytes.
    const TSeedBytes runs = RunHeavyStream(30, 'A');
    hostile.insert(hostile.end(), runs.begin(), runs.end());
    seeds.push_back(hostile);
    return seeds;
}

std::vector<TSeedBytes> WaveSeeds(std::vector<TSeedBytes>& forms) {
    std::vector<TSeedBytes> seeds;
    for (bool compressed : {false, true}) {
        TOwnedPtr<TKitWaveList> list(new TKitWaveList(nullptr));
        for (int i = 0; i < 3; ++i) {
            TKitWaveListItem* item = list->Items(list->AddItem());
            item->SetCompressed(compressed);
            item->SetDescription("Klang " + std::to_string(i));
            if (i != 1) {
                // Items 0 and 2 get WaveBytes(20) and WaveBytes(100); item 1 keeps no wave data.
                const TSeedBytes wave = WaveBytes(20 + 40 * i);
                TMemoryStream data;
                data.WriteBuffer(wave.data(), static_cast<std::int32_t>(wave.size()));
                // Rewound so the load starts at the first written byte rather than at the end left
                // by the write.
                data.SetPosition(0);
                item->Wave()->LoadFromStream(data);
            }
        }
        seeds.push_back(ListFile(*list));
        // Waves get only the item block without offsets.
        seeds.push_back(ItemBlock(*list, false));
        forms.push_back(FormHolding(list));
    }
    seeds.push_back({0x09}); // a compressed wave record cut after its flags
    return seeds;
}

TSeedBytes BitmapFile(int width, int height, int bitCount) {
    TBitmapFileImage image;
    image.Width = width;
    image.Height = height;
    image.BitCount = static_cast<std::uint16_t>(bitCount);
    // One bit is the monochrome masks of image items; more are colours.
    if (bitCount == 1)
        image.Palette = BlackAndWhitePalette();
    else if (bitCount <= 8)
        image.Palette.resize(std::size_t{1} << bitCount, TBitmapFileColor{0x40, 0x80, 0xC0, 0});
    // Each row takes BitmapRowSize bytes, the product with height taken in 64 bits; bytes are
    // filled with i × 37 cut to a byte, so neighbouring bytes always differ by 37 mod 256.
    image.Pixels.resize(BitmapRowSize(width, bitCount) * static_cast<std::uint64_t>(height));
    for (std::size_t i = 0; i < image.Pixels.size(); ++i)
        image.Pixels[i] = static_cast<std::uint8_t>(i * 37);
    return WriteBitmapFile(image);
}

void AppendBlock(TSeedBytes& record, const TSeedBytes& payload, bool compressed) {
    const TSeedBytes block = DataBlock(payload, compressed);
    record.insert(record.end(), block.begin(), block.end());
}

std::vector<TSeedBytes> BitmapSeeds() {
    std::vector<TSeedBytes> seeds;
    for (bool compressed : {false, true}) {
        // The two records differ only in bit 0x01, set along with a compressed block; the zero
        // byte after the block starts an empty second item.
        TSeedBytes record{static_cast<std::uint8_t>(0x08 | (compressed ? 0x01 : 0x00) | 0x20)};
        AppendBlock(record, BitmapFile(12, 7, 4), compressed);
        record.push_back(0x00); // a second item, empty
        seeds.push_back(record);
    }
    // A record of a 4000 x 4000 bitmap of one colour: its headers in a
    // stored block, then 57 KB of runs for 48 MB of pixels.
    TSeedBytes header = BitmapFile(1, 1, 24);
    // The first 54 bytes of a 24-bit file are its BMP file and information headers; offsets 18 and
    // 22 hold width and height, rewritten little-endian as 4000.
    header.resize(54);
    for (int at : {18, 22})
        for (int i = 0; i < 4; ++i)
            header[static_cast<std::size_t>(at + i)] =
                static_cast<std::uint8_t>(static_cast<std::uint32_t>(4000) >> (8 * i));
    // 1465 blocks decode to 1465 × 32781 = 48,024,165 bytes, just above the 4000 × 4000 × 3 =
    // 48,000,000 bytes of pixels.
    TSeedBytes runs = RunHeavyStream(1465, 0);
    TSeedBytes big{0x09};
    // total counts every byte after itself: the stored block's size field (4) and flag (1), the 54
    // header bytes, and the run blocks with their size fields but without the runs' own leading
    // total, which the insert below skips by starting at runs.begin() + 4.
    const auto total = static_cast<std::int32_t>(runs.size() - 4 + 4 + 1 + header.size());
    AppendInt32(big, total);
    // The stored block's size covers its flag byte plus the header.
    AppendInt32(big, static_cast<std::int32_t>(header.size() + 1));
    big.push_back(LZRWFlagStored);
    big.insert(big.end(), header.begin(), header.end());
    big.insert(big.end(), runs.begin() + 4, runs.end());
    seeds.push_back(big);
    // The same records as a whole list file, and a run-length bitmap whose
    // end marker stands for 1 MiB of rows.
    seeds.push_back(ListFileOf(lkBitmapList, {seeds[0], seeds[1]}));
    seeds.push_back(BitmapRecord(EndMarkerBitmapFile(1024, 1024)));
    return seeds;
}

std::vector<TSeedBytes> ImageSeeds() {
    std::vector<TSeedBytes> seeds;
    for (bool compressed : {false, true}) {
        for (bool masked : {false, true}) {
            // Records are pushed uncompressed unmasked, uncompressed masked, compressed unmasked,
            // compressed masked. So indexes 0 and 3 below differ in both ways, and the form in
            // ReaderSeeds uses 1 and 2.
            TSeedBytes record{static_cast<std::uint8_t>((compressed ? 0x01 : 0x00) | 0x02)};
            record.push_back(6);
            AppendText(record, "Bilder");
            AppendInt32(record, 8);  // Height
            AppendInt32(record, 8);  // Width
            AppendInt32(record, 4);  // AllocBy
            record.push_back(masked ? 1 : 0);
            AppendInt32(record, 3);  // images
            // The 24 × 8 strip holds three 8 × 8 images side by side, matching the count of 3; a
            // masked record adds a one-bit mask strip of the same size.
            AppendBlock(record, BitmapFile(24, 8, 24), compressed);
            if (masked)
                AppendBlock(record, BitmapFile(24, 8, 1), compressed);
            seeds.push_back(record);
        }
    }
    seeds.push_back(ListFileOf(lkImageList, {seeds[0], seeds[3]}));
    return seeds;
}

} // namespace

TSeedBytes ListFileOf(TKitListKind kind, const std::vector<TSeedBytes>& records) {
    TMemoryStream s;
    // Each record is copied verbatim as item i; WriteListFile adds the list-file framing for the
    // given kind.
    WriteListFile(s, kind, static_cast<std::int32_t>(records.size()), [&records](TStream& out, int i) {
        const TSeedBytes& record = records[static_cast<std::size_t>(i)];
        out.WriteBuffer(record.data(), static_cast<std::int32_t>(record.size()));
    });
    return StreamBytes(s);
}

TSeedBytes RunHeavyStringListFile(int count, int blocks, std::uint8_t fill) {
    TSeedBytes record{0x09}; // compressed, data follows
    const TSeedBytes runs = RunHeavyStream(blocks, fill);
    record.insert(record.end(), runs.begin(), runs.end());
    // count identical items, so the decoded total is count × blocks × 32781 bytes.
    return ListFileOf(lkStringList, std::vector<TSeedBytes>(static_cast<std::size_t>(count), record));
}

TSeedBytes EndMarkerBitmapFile(int width, int height) {
    // A 1 × 1 8-bit file pads its one pixel to a 4-byte row, so cutting 4 bytes removes all pixel
    // data. Offsets 18, 22 and 30 then get width, height and compression 1, which BMP defines as
    // 8-bit run-length encoding.
    TSeedBytes file = BitmapFile(1, 1, 8);
    file.resize(file.size() - 4); // the one row
    for (const auto& [at, value] : {std::pair{18, width}, std::pair{22, height}, std::pair{30, 1}})
        for (int i = 0; i < 4; ++i)
            file[static_cast<std::size_t>(at + i)] =
                static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i));
    // The codes 0, 1 end the bitmap at once, so the file carries no data for any of its width ×
    // height pixels; its size field at offset 2 is rewritten to the new length.
    file.insert(file.end(), {0, 1}); // end of bitmap
    const auto size = static_cast<std::uint32_t>(file.size());
    for (int i = 0; i < 4; ++i)
        file[static_cast<std::size_t>(2 + i)] = static_cast<std::uint8_t>(size >> (8 * i));
    return file;
}

TSeedBytes BitmapRecord(const TSeedBytes& bitmap) {
    // A single-item record: flag byte 0x08 and one uncompressed data block holding the bitmap
    // file.
    TSeedBytes record{0x08};
    AppendBlock(record, bitmap, false);
    return record;
}

TSeedBytes RunHeavyStream(int blocks, std::uint8_t fill) {
    // One block: a control word with 9 run items, 8 of 4095 bytes and one of
    // the rest, 32781 bytes in 39 bytes.
    TSeedBytes block{LZRWFlagCompressed, 0xFF, 0x80};
    // Each item's length is written less 16, high byte first, so 4095 becomes 0x0F, 0xEF; the last
    // item takes whatever remains of LZRWMaxInputBytes.
    int left = LZRWMaxInputBytes;
    for (int item = 0; item < 9; ++item) {
        const int run = left > 4095 + 16 ? 4095 : left;
        left -= run;
        block.push_back(0);
        block.push_back(static_cast<std::uint8_t>((run - 16) >> 8));
        block.push_back(static_cast<std::uint8_t>((run - 16) & 0xFF));
        block.push_back(fill);
    }
    TSeedBytes stream;
    // The stream opens with the total of all blocks and their 4-byte size fields, 43 × blocks,
    // then each block behind its own size.
    AppendInt32(stream, blocks * static_cast<std::int32_t>(block.size() + 4));
    for (int i = 0; i < blocks; ++i) {
        AppendInt32(stream, static_cast<std::int32_t>(block.size()));
        stream.insert(stream.end(), block.begin(), block.end());
    }
    return stream;
}

std::vector<TSeedBytes> BitmapFileSeeds() {
    // One file per bit depth 1, 4, 8, 24 and 32; ReaderSeeds uses index 2 (7 × 7 at 8 bits) and
    // index 0 (5 × 3 at 1 bit).
    return {BitmapFile(5, 3, 1), BitmapFile(9, 4, 4), BitmapFile(7, 7, 8), BitmapFile(3, 2, 24),
            BitmapFile(2, 2, 32)};
}

std::map<std::string, std::vector<TSeedBytes>> ReaderSeeds() {
    std::vector<TSeedBytes> forms;
    std::map<std::string, std::vector<TSeedBytes>> seeds;
    // forms fills in order: two string forms, two wave forms, then the multi-list form below.
    seeds["strings"] = StringSeeds(forms);
    seeds["waves"] = WaveSeeds(forms);
    seeds["bitmaps"] = BitmapSeeds();
    seeds["images"] = ImageSeeds();
    // Several lists in one form: bitmap items by their records and by their
    // published Bitmap, image items, and a second bitmap list.
    const std::vector<TSeedBytes>& bitmaps = seeds["bitmaps"];
    const std::vector<TSeedBytes>& images = seeds["images"];
    // L0 mixes an Internal record with a Bitmap.Data item, L1 holds the uncompressed masked and
    // compressed unmasked image records, and L2 has one Bitmap.Data item.
    forms.push_back(FormOfText(
        BitmapListText(0, {{"Internal", bitmaps[0]},
                           {"Bitmap.Data", BitmapData(BitmapFileSeeds()[2])}}) +
        ListText("TKitImageList", "TKitImageListItem", 1,
                 {{"Internal", images[1]}, {"Internal", images[2]}}) +
        BitmapListText(2, {{"Bitmap.Data", BitmapData(BitmapFileSeeds()[0])}})));
    seeds["forms"] = forms;
    return seeds;
}

TSeedBytes TenLargeListsForm() {
    // Each list's item claims 11264 × 11264 pixels at 8 bits, 126,877,696 bytes, so the ten lists
    // together claim over 1.2 GB from a small form.
    return BitmapListsForm(10, 11264);
}

TSeedBytes BitmapListsForm(int count, int side) {
    // One encoded item is reused in every list, named L0 up to L(count − 1).
    const TSeedBytes item = BitmapRecord(EndMarkerBitmapFile(side, side));
    std::string lists;
    for (int i = 0; i < count; ++i)
        lists += BitmapListText(i, {{"Internal", item}});
    return FormOfText(lists);
}

TSeedBytes BitmapDataItemsForm(int count, int side) {
    // All count items go in list L0, each as a Bitmap.Data property instead of a record.
    return FormOfText(BitmapListText(
        0, std::vector<TItemData>(static_cast<std::size_t>(count),
                                  {"Bitmap.Data", BitmapData(EndMarkerBitmapFile(side, side))})));
}

TSeedBytes FillBitmapsForm(int count, int width, int height) {
    // The hex text is made once; each TKitFill object F0, F1, ... reaches the bitmap through
    // FillObject.Bitmap.Data.
    const std::string data = Hex(BitmapData(EndMarkerBitmapFile(width, height)));
    std::string fills;
    for (int i = 0; i < count; ++i)
        fills += "  object F" + std::to_string(i) + ": TKitFill\n    FillObject.Bitmap.Data = {" +
                 data + "}\n  end\n";
    return FormOfText(fills);
}

TSeedBytes DataBlock(const TSeedBytes& payload, bool compressed) {
    TMemoryStream s;
    // WriteDataBlock frames the payload, compressing it when compressed is set; BitmapSeeds and
    // ImageSeeds append these blocks to hand-built records.
    WriteDataBlock(s, compressed, [&payload](TStream& out) {
        out.WriteBuffer(payload.data(), static_cast<std::int32_t>(payload.size()));
    });
    return StreamBytes(s);
}
