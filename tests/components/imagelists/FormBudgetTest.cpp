// One form read has one decode budget for everything its components decode:
// bitmap lists and their items, a bitmap item's Bitmap.Data, the fill
// control's FillObject.Bitmap. Read through the form reader, as the program
// reads its forms, from run-length bitmaps that only their end marker fills
// (a kilobyte of file for all their rows).

#include "tests/support/TestHeap.h"
#include "components/controls/kitextcS.h"
#include "components/imagelists/kitbitmaplist.h"
#include "platform/rtl/Exceptions.h"
#include "tests/components/readers/ReaderSeeds.h"
#include "tests/support/FormBytes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TFormCase {
    const char* Name;
    TSeedBytes Form;
    // "" for a form that loads; else the component whose data goes over.
    std::string RefusedAt;
    int Components; // the components a form that loads holds
};

// Reads Form into a fresh root; the read error's text, or "" when it loads.
std::string ReadRefusal(const TSeedBytes& form, int& components) {
    RegisterClasses<TKitBitmapList, TKitBitmapListItem, TKitFill>();
    TOwnedPtr<TComponent> root(new TComponent(nullptr));
    try {
        ReadForm(*root, form);
    } catch (const EReadError& e) {
        return e.Message();
    }
    components = root->ComponentCount();
    for (int i = 0; i < components; ++i) {
        if (auto* fill = dynamic_cast<TKitFill*>(root->Components(i))) {
            EXPECT_EQ(fill->FillObject()->Bitmap()->Width(), 4096);
        }
    }
    return {};
}

TEST(FormDecodeBudget, EachComponentGoesOnWithWhatTheOnesBeforeLeft) {
    // A 4096 x 4096 picture costs 32 MiB and its file: seven fit the form's
    // 256 MiB, the eighth does not, whichever component holds it.
    const TFormCase cases[] = {
        {"seven bitmap lists", BitmapListsForm(7, 4096), "", 7},
        {"eight bitmap lists", BitmapListsForm(8, 4096), "L7I0.Internal", 0},
        {"seven fills", FillBitmapsForm(7, 4096, 4096), "", 7},
        {"eight fills", FillBitmapsForm(8, 4096, 4096), "F7.FillObject.Bitmap.Data", 0},
        {"eight Bitmap.Data items of one list", BitmapDataItemsForm(8, 4096), "L0I7.Bitmap.Data",
         0},
    };
    for (const TFormCase& c : cases) {
        int components = 0;
        const std::string refusal = ReadRefusal(c.Form, components);
        if (c.RefusedAt.empty()) {
            EXPECT_EQ(refusal, "") << c.Name;
            EXPECT_EQ(components, c.Components) << c.Name;
            continue;
        }
        EXPECT_NE(refusal.find(c.RefusedAt + ": Die entpackten Daten"), std::string::npos)
            << c.Name << ": " << refusal;
    }
}

TEST(FormDecodeBudget, OversizedPicturesAreRefusedBeforeTheirRowsAreMade) {
    // Six fills of 16384 x 8192 pixels (128 MiB of rows each, twice that
    // with their bitmaps), six Bitmap.Data items of 256 MiB of rows: the
    // first picture is refused before a row of it exists.
    const TFormCase cases[] = {
        {"six fills", FillBitmapsForm(6), "F0.FillObject.Bitmap.Data", 0},
        {"six Bitmap.Data items", BitmapDataItemsForm(), "L0I0.Bitmap.Data", 0},
    };
    for (const TFormCase& c : cases) {
        int components = 0;
        const TAllocationWatch watch;
        const std::string refusal = ReadRefusal(c.Form, components);
        EXPECT_NE(refusal.find(c.RefusedAt + ": Die entpackten Daten"), std::string::npos)
            << c.Name << ": " << refusal;
        EXPECT_LT(watch.Seen().PeakBytes, std::size_t{4} << 20) << c.Name;
    }
}

} // namespace
