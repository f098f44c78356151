// The bases of the kit's controls without a window, on a shown form:
// bounds-change events, the image index setters, transparency and the
// redraw it implies, the bevel copy, the parent's background changing,
// entering and leaving with the real mouse, the hint and the tooltip's tools,
// and the background of an opaque fill whose image went.

#include "components/imagelists/kitbitmaplist.h"
#include "components/controls/kitcctrl.h"
#include "components/controls/kitextcS.h"
#include "platform/classes/Stream.h"
#include "platform/filer/ObjectText.h"
#include "platform/filer/Reader.h"
#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "platform/rtl/SystemText.h"
#include "platform/stdctrls/Panels.h"
#include "tests/support/RealInput.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace {
// A fill that counts what its bases call.
class TFillProbe : public TKitFill {
    // Pairs with the StaticClassInfo definition below the namespace, which gives the class the
    // name "TFillProbe" that the form text in the bounds test uses once the class is registered.
    TESSARO_CLASS(TFillProbe, TKitFill)
public:
    explicit TFillProbe(TComponent* owner) : TKitFill(owner) {}
    // Holds every BoundsChange argument in call order, so a test can compare the whole sequence,
    // and an empty vector means no event fired.
    std::vector<TKitBoundsChanges> Bounds;
    // Holds only messages from CM_KITTRANSPARENTCHANGED through CM_KITBEVELCHANGED inclusive, in
    // the order they arrived.
    std::vector<UINT> KitMessages;
    // Counters that the tests zero just before the step they measure, because creating, parenting
    // and linking the probe may already have counted.
    int Changes = 0;
    int ListChanges = 0;
    int Paints = 0;
    int Enters = 0;
    int Leaves = 0;
    // Records first and then calls the base, so the probe still behaves as a plain TKitFill;
    // dropping the base call would change the very behaviour being measured.
    void BoundsChange(TKitBoundsChanges changes) override {
        Bounds.push_back(changes);
        TKitFill::BoundsChange(changes);
    }
    void ObjectChanged(TObject* sender) override {
        ++Changes;
        TKitFill::ObjectChanged(sender);
    }
    void ImageListChanged(TObject* sender) override {
        ++ListChanges;
        TKitFill::ImageListChanged(sender);
    }
    // Filters by range and then always forwards, so messages outside the kit range reach the base
    // untouched and are not recorded.
    void Dispatch(TMessage& message) override {
        if (message.Msg >= CM_KITTRANSPARENTCHANGED && message.Msg <= CM_KITBEVELCHANGED)
            KitMessages.push_back(message.Msg);
        TKitFill::Dispatch(message);
    }
    // Entered and Left are bound as OnMouseEnter and OnMouseLeave handlers only in the mouse test,
    // so the counts stay zero elsewhere.
    void Entered(TObject*) { ++Enters; }
    void Left(TObject*) { ++Leaves; }

protected:
    // Counts paints so a test can tell a paint done at once from one left to the parent's next
    // paint.
    void Paint() override {
        ++Paints;
        TKitFill::Paint();
    }
};

// A kit windowed control that paints a background of its own for
// transparent children when told so.
class TBackgroundParent : public TKitCustomControl {
public:
    using TKitCustomControl::TKitCustomControl;
    // The value HasBackground reports, set per case in the parent-background test.
    bool Background = false;
    bool HasBackground() const override { return Background; }
};

class KitGraphicControl : public ::testing::Test {
protected:
    // Parks the real cursor at 1200,1000 before the form appears at 40,40 with size 400 x 300, so
    // the cursor lies outside the form and no control starts under it; this makes enter and leave
    // counts begin at zero.
    void SetUp() override {
        ::SetCursorPos(1200, 1000);
        form = new TForm(Application);
        form->SetBounds(40, 40, 400, 300);
        form->Show();
        // Lets the show and the first paint finish before any test draws on the form or reads its
        // pixels.
        PumpFor(50);
    }
    void TearDown() override {
        Free(form);
        // Handles the messages the freed windows left queued, so they do not run during the next
        // test.
        Application->ProcessMessages();
    }
    // The form always owns the probe, but its parent may be another control; r is left, top, right
    // and bottom, so {10, 10, 40, 40} becomes a 30 x 30 control at 10,10.
    TFillProbe* AddProbe(TWinControl* parent, RECT r, const std::string& name) {
        auto* p = new TFillProbe(form);
        p->SetName(name);
        p->SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
        p->SetParent(parent);
        return p;
    }
    // Reads straight from the form's window DC, so x and y are in the form's client coordinates,
    // the same as the probe's bounds when the form is its parent.
    COLORREF FormPixel(int x, int y) {
        HDC dc = ::GetDC(form->Handle());
        const COLORREF c = ::GetPixel(dc, x, y);
        ::ReleaseDC(form->Handle(), dc);
        return c;
    }
    // Paints magenta directly onto the window without invalidating anything, so a pixel that is
    // still magenta later proves that nothing repainted that spot.
    void PaintSentinel(RECT r) {
        HDC dc = ::GetDC(form->Handle());
        HBRUSH magenta = ::CreateSolidBrush(RGB(255, 0, 255));
        ::FillRect(dc, &r, magenta);
        ::DeleteObject(magenta);
        ::ReleaseDC(form->Handle(), dc);
    }
    TForm* form = nullptr;
};

// Carries the wanted text into the enumeration callback and brings the result back through Found.
struct TTooltipSearch {
    const std::string* Text;
    bool Found = false;
};

// A window matches only if it is visible, belongs to the tooltip class and shows exactly Text;
// returning FALSE on a match ends EnumThreadWindows early. Class and text are read into 64-byte
// ANSI buffers, so longer text is cut and cannot match.
BOOL CALLBACK FindTooltip(HWND w, LPARAM p) {
    auto* s = reinterpret_cast<TTooltipSearch*>(p);
    char name[64]{};
    char shown[64]{};
    ::GetClassNameA(w, name, sizeof name);
    ::GetWindowTextA(w, shown, sizeof shown);
    s->Found = ::IsWindowVisible(w) && std::string(name) == TOOLTIPS_CLASSA && *s->Text == shown;
    return !s->Found;
}

// The visible tooltip of this thread showing Text, within five seconds.
bool TooltipShows(const std::string& text) {
    TTooltipSearch search{&text};
    // Polls at most 100 times, pumping 50 ms before each search, which gives the five seconds, and
    // stops as soon as a match is found.
    for (int i = 0; i < 100 && !search.Found; ++i) {
        PumpFor(50);
        ::EnumThreadWindows(::GetCurrentThreadId(), &FindTooltip,
                            reinterpret_cast<LPARAM>(&search));
    }
    return search.Found;
}

// Collects every tooltip window of the thread, shown or not, and returns TRUE so the enumeration
// visits them all.
BOOL CALLBACK CollectTooltip(HWND w, LPARAM p) {
    char name[64]{};
    ::GetClassNameA(w, name, sizeof name);
    if (std::string(name) == TOOLTIPS_CLASSA)
        reinterpret_cast<std::vector<HWND>*>(p)->push_back(w);
    return TRUE;
}

// The texts of every tool that the tooltips of this thread hold, read from
// the tooltip windows themselves.
std::vector<std::wstring> HintTools() {
    std::vector<HWND> tooltips;
    ::EnumThreadWindows(::GetCurrentThreadId(), &CollectTooltip,
                        reinterpret_cast<LPARAM>(&tooltips));
    std::vector<std::wstring> texts;
    for (HWND tip : tooltips) {
        // Each tooltip is asked for its own tool count, so tools from every tooltip window of the
        // thread end up in one list, in enumeration order.
        const auto count = ::SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0);
        for (WPARAM i = 0; i < static_cast<WPARAM>(count); ++i) {
            TOOLINFOW ti{};
            // The V2 structure size is used for both requests. Enumerating the tool first fills ti
            // with the tool's identity, and only after that is lpszText pointed at the buffer for
            // TTM_GETTEXTW.
            ti.cbSize = TTTOOLINFOW_V2_SIZE;
            // A tool that fails to enumerate is skipped rather than added as empty text.
            if (!::SendMessageW(tip, TTM_ENUMTOOLSW, i, reinterpret_cast<LPARAM>(&ti)))
                continue;
            wchar_t text[256]{};
            ti.lpszText = text;
            ::SendMessageW(tip, TTM_GETTEXTW, std::size(text), reinterpret_cast<LPARAM>(&ti));
            texts.emplace_back(text);
        }
    }
    return texts;
}

// The owner owns the list. With exactly one item of one 4 x 4 bitmap in the given colour, list
// index 0 is valid and index 1 lies outside the list, which is what the image tests rely on.
TKitBitmapList* ListWithOneBitmap(TComponent* owner, TColor colour = clBlack) {
    auto* list = new TKitBitmapList(owner);
    TBitmap picture;
    picture.SetSize(4, 4);
    picture.Canvas()->Brush()->SetColor(colour);
    picture.Canvas()->FillRect({0, 0, 4, 4});
    list->BitmapItems(list->AddItem())->SetBitmap(&picture);
    return list;
}
} // namespace

// The function-local static builds the class info once, on first call.
const TClassInfo& TFillProbe::StaticClassInfo() {
    static const TClassInfo info = MakeClassInfo<TFillProbe>("TFillProbe");
    return info;
}

TEST_F(KitGraphicControl, BoundsChangeEventsNameWhatChangedAndStayQuietWhileLoading) {
    auto* probe = AddProbe(form, {10, 10, 40, 40}, "probe");
    // Clears what AddProbe's own SetBounds and SetParent produced; each case also clears again
    // before it measures.
    probe->Bounds.clear();
    struct Case {
        const char* What;
        RECT Bounds;
        std::vector<TKitBoundsChanges> Expected;
    };
    // The cases run in order on the same probe, so each expected list is relative to the previous
    // case. "A resize" goes from 20,15 at 30 x 30 to 20,15 at 40 x 30, so only bcSize fires;
    // "both" goes to 0,0 at 10 x 10.
    const Case cases[] = {
        {"the same bounds", {10, 10, 40, 40}, {}},
        {"a move", {20, 15, 50, 45}, {TKitBoundsChanges{bcMove}}},
        {"a resize", {20, 15, 60, 45}, {TKitBoundsChanges{bcSize}}},
        {"both", {0, 0, 10, 10}, {TKitBoundsChanges{bcSize, bcMove}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        probe->Bounds.clear();
        probe->SetBounds(c.Bounds.left, c.Bounds.top, c.Bounds.right - c.Bounds.left,
                         c.Bounds.bottom - c.Bounds.top);
        // Setting the same bounds expects an empty list, so no event fires for a change that
        // changes nothing.
        EXPECT_EQ(probe->Bounds, c.Expected);
    }

    // Read from a form: the stored bounds fire nothing.
    RegisterClasses<TFillProbe>();
    // The form text is turned into the binary form format and rewound, so the reader starts at the
    // root object.
    TMemoryStream stream;
    ObjectTextToBinary("object Host: TForm\n  object Read: TFillProbe\n    Left = 5\n    Top = 6\n"
                       "    Width = 70\n    Height = 8\n  end\nend\n",
                       stream);
    stream.SetPosition(0);
    TForm host(nullptr);
    // Reads into a stack form that has no owner; the probe is created by its registered class
    // name.
    TReader(stream).ReadRootComponent(&host);
    auto* read = dynamic_cast<TFillProbe*>(host.FindComponent("Read"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Width(), 70);
    // A width of 70 proves the stored bounds were applied while loading, yet no BoundsChange was
    // reported.
    EXPECT_TRUE(read->Bounds.empty());
}

TEST_F(KitGraphicControl, ImageIndexSettersIgnoreNegativeAndEqualValuesAndNeedAList) {
    auto* probe = AddProbe(form, {10, 10, 40, 40}, "probe");
    struct Case {
        const char* What;
        bool WithList;
        // Chooses the setter: 0 calls SetImageIndexValue and reads ImageIndex, 1 calls
        // SetListIndexValue and reads ListIndex. Stored is the value expected back and Notified is
        // the expected ImageListChanged count.
        int Index; // 0 ImageIndex, 1 ListIndex
        int Value;
        int Stored;
        int Notified;
    };
    const Case cases[] = {
        {"ImageIndex -1", true, 0, -1, 0, 0},  {"ListIndex -1", true, 1, -1, 0, 0},
        {"ImageIndex same", true, 0, 0, 0, 0}, {"ListIndex same", true, 1, 0, 0, 0},
        {"ImageIndex new", true, 0, 3, 3, 1},  {"ListIndex new", true, 1, 2, 2, 1},
        {"no list", false, 0, 5, 5, 0},        {"no list", false, 1, 4, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // Every case starts on a fresh probe, so "same" means equal to the default 0 and nothing
        // carries over between cases; the first pass frees the probe made above.
        Free(probe);
        probe = AddProbe(form, {10, 10, 40, 40}, "probe");
        if (c.WithList)
            probe->SetImageList(ListWithOneBitmap(form));
        // Reset after SetImageList, since linking a list itself reports a change, as the re-link
        // check below shows.
        probe->ListChanges = 0;
        if (c.Index == 0)
            probe->SetImageIndexValue(c.Value);
        else
            probe->SetListIndexValue(c.Value);
        // A value of -1 leaves the default 0. Without a list the value is still stored, but
        // nothing is reported.
        EXPECT_EQ(c.Index == 0 ? probe->ImageIndex() : probe->ListIndex(), c.Stored);
        EXPECT_EQ(probe->ListChanges, c.Notified);
    }

    // An image is missing without a list and outside the list.
    Free(probe);
    probe = AddProbe(form, {10, 10, 40, 40}, "probe");
    EXPECT_TRUE(probe->ImageMissing());
    TKitBitmapList* list = ListWithOneBitmap(form);
    probe->SetImageList(list);
    EXPECT_FALSE(probe->ImageMissing());
    // Index 1 is outside the one-item list, so the image counts as missing even though a list is
    // linked.
    probe->SetListIndexValue(1);
    EXPECT_TRUE(probe->ImageMissing()) << "the list holds one item";
    probe->ListChanges = 0;
    probe->SetImageList(list);
    EXPECT_EQ(probe->ListChanges, 1) << "the same list again is linked afresh";
    // The count of 2 is cumulative from the reset: one for re-linking the same list and one for
    // dropping the freed list.
    Free(list);
    EXPECT_EQ(probe->ImageList(), nullptr);
    EXPECT_EQ(probe->ListChanges, 2) << "a freed list is dropped and reported";
}

TEST_F(KitGraphicControl, TransparencyTogglesTheOpaqueStyleAndHowItRedraws) {
    auto* probe = AddProbe(form, {20, 20, 80, 60}, "probe");
    // Gives the transparent probe something to paint.
    probe->Caption()->SetCaption("x"); // something to paint
    PumpFor(50);
    EXPECT_TRUE(probe->Transparent());
    EXPECT_FALSE(probe->ControlStyle().Contains(csOpaque));
    EXPECT_TRUE(probe->ControlStyle().Contains(csReplicatable));

    // Opaque: painted at once, the background under it left alone.
    PaintSentinel({20, 20, 80, 60});
    // The sentinel covers exactly the probe's rectangle in form coordinates, so 79,59 is the
    // probe's last pixel.
    probe->Paints = 0;
    probe->KitMessages.clear();
    probe->SetTransparent(false);
    EXPECT_TRUE(probe->ControlStyle().Contains(csOpaque));
    EXPECT_EQ(probe->KitMessages, std::vector<UINT>{CM_KITTRANSPARENTCHANGED});
    EXPECT_EQ(probe->Paints, 1) << "painted before any message was pumped";
    // No invalid region is left on the form, so going opaque painted the probe directly instead of
    // invalidating its parent.
    EXPECT_FALSE(::GetUpdateRect(form->Handle(), nullptr, FALSE)) << "nothing left to paint";
    // The corner stays magenta, so the parent did not repaint its background under an opaque
    // control.
    EXPECT_EQ(FormPixel(79, 59), RGB(255, 0, 255)) << "no erasing under an opaque control";

    probe->SetTransparent(false);
    EXPECT_EQ(probe->KitMessages.size(), 1u) << "the same value does nothing";

    // Transparent: the parent repaints the area, background first.
    probe->Paints = 0;
    // Going transparent invalidates the parent's area instead of painting, so the update region
    // appears and the probe's paint waits for the pump.
    probe->SetTransparent(true);
    EXPECT_FALSE(probe->ControlStyle().Contains(csOpaque));
    EXPECT_EQ(probe->Paints, 0) << "left to the parent's next paint";
    EXPECT_TRUE(::GetUpdateRect(form->Handle(), nullptr, FALSE));
    // While pumping, the form paints its background over the sentinel first and then the probe,
    // which accounts for one paint and a corner that is no longer magenta.
    PumpFor(50);
    EXPECT_EQ(probe->Paints, 1);
    EXPECT_NE(FormPixel(79, 59), RGB(255, 0, 255)) << "the background was painted again";
}

TEST_F(KitGraphicControl, AFillIsClippedToItsOwnPlaceOnTheForm) {
    // Left and top differ, so a fill that swapped or ignored its offset would show up in the
    // corner checks.
    auto* probe = AddProbe(form, {50, 20, 90, 50}, "probe"); // Left and Top differ
    probe->FillObject()->Brush()->SetColor(clBlue);
    probe->FillObject()->SetStyle(sfBrush); // solid, so clipped and opaque
    ::UpdateWindow(form->Handle());
    // 50,20 and 89,49 are the first and last pixels of the 40 x 30 fill, 70,35 lies inside it, and
    // 90,35 is the first pixel to its right, which must stay uncovered.
    for (const POINT p : {POINT{50, 20}, POINT{89, 49}, POINT{70, 35}})
        EXPECT_EQ(FormPixel(p.x, p.y), RGB(0, 0, 255)) << p.x << "," << p.y;
    EXPECT_NE(FormPixel(90, 35), RGB(0, 0, 255));
}

TEST_F(KitGraphicControl, ABevelAssignedIsCopiedIntoTheOwnedOne) {
    auto* probe = AddProbe(form, {20, 20, 80, 60}, "probe");
    // The pointer is kept to show that SetBevel copies the values into the fill's own bevel and
    // does not replace the object.
    TKitBevel* owned = probe->Bevel();
    // The test owns this bevel; only its Mode and WidthOuter are carried into the fill.
    TKitBevel other;
    other.SetMode(bmStandard);
    other.SetWidthOuter(3);
    probe->KitMessages.clear();
    probe->Changes = 0;
    probe->SetBevel(&other);
    EXPECT_EQ(probe->Bevel(), owned);
    EXPECT_EQ(owned->Mode(), bmStandard);
    EXPECT_EQ(owned->WidthOuter(), 3);
    EXPECT_EQ(probe->KitMessages, std::vector<UINT>{CM_KITBEVELCHANGED});
    EXPECT_GE(probe->Changes, 1) << "the bevel reported its change";
    EXPECT_TRUE(probe->Transparent()) << "a bevel leaves the transparency alone";
}

TEST_F(KitGraphicControl, AChangedParentBackgroundRedrawsOnlyTransparentChildrenThatShowIt) {
    struct Case {
        const char* What;
        bool ParentBackground;
        bool ParentTransparent;
        bool ChildTransparent;
        bool ChildLoading;
        int Changes;
    };
    // Only the first combination expects a change: a transparent parent that paints a background,
    // with a transparent child that is not loading. Each other case flips exactly one of these.
    const Case cases[] = {
        {"the parent paints the background", true, true, true, false, 1},
        {"an opaque child", true, true, false, false, 0},
        {"a parent without a background", false, true, true, false, 0},
        {"a parent that is not transparent", true, false, true, false, 0},
        {"a child still loading", true, true, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // A fresh parent each pass, freed at the end, so the cases do not share a parent.
        auto* parent = new TBackgroundParent(form);
        parent->SetBounds(10, 10, 200, 100);
        parent->SetParent(form);
        parent->Background = c.ParentBackground;
        parent->SetTransparent(c.ParentTransparent);
        auto* child = AddProbe(parent, {5, 5, 50, 50}, "child");
        child->SetTransparent(c.ChildTransparent);
        // Marks only the child as loading, leaving the parent as it is.
        if (c.ChildLoading)
            child->IncludeState(csLoading);
        // Gives the parent a window before the message is sent, so the child is a control on a
        // parent that has a handle.
        parent->HandleNeeded();
        // Reset after the setup, because setting transparency and parenting can report changes of
        // their own.
        child->Changes = 0;
        // Perform delivers the message synchronously, so the child's count can be checked right
        // after.
        parent->Perform(CM_KITBACKCHANGED); // the parent's own background changed
        EXPECT_EQ(child->Changes, c.Changes);
        child->ExcludeState(csLoading);
        Free(parent);
    }
}

TEST_F(KitGraphicControl, TheRealMouseMakesAFillEnterAndLeave) {
    // The two fills share the edge at form x = 60, so one cursor move crosses directly from a into
    // b.
    auto* a = AddProbe(form, {10, 10, 60, 40}, "a");
    auto* b = AddProbe(form, {60, 10, 110, 40}, "b");
    for (TFillProbe* p : {a, b}) {
        p->OnMouseEnter = TNotifyEvent::Of<&TFillProbe::Entered>(p);
        p->OnMouseLeave = TNotifyEvent::Of<&TFillProbe::Left>(p);
    }
    // Converts client coordinates to the screen, because MoveCursorTo moves the real cursor.
    auto moveTo = [](TControl* c, int x, int y) { MoveCursorTo(c->ClientToScreen({x, y})); };
    moveTo(a, 10, 10);
    EXPECT_EQ(a->Enters, 1);
    // A move inside a must not enter again; the final checks confirm a still has one enter.
    moveTo(a, 20, 12);
    moveTo(b, 10, 10); // straight across the shared edge
    EXPECT_EQ(a->Leaves, 1);
    EXPECT_EQ(b->Enters, 1);
    // Leaving the form must also report b's leave; each fill ends with exactly one enter and one
    // leave.
    MoveCursorTo({1200, 1000}); // off the form
    EXPECT_EQ(a->Enters, 1);
    EXPECT_EQ(a->Leaves, 1);
    EXPECT_EQ(b->Enters, 1);
    EXPECT_EQ(b->Leaves, 1);
}

TEST_F(KitGraphicControl, AFillOffersItsGradientsPaletteWhenTheFormRealisesPalettes) {
    auto* probe = AddProbe(form, {10, 10, 110, 30}, "probe");
    probe->FillObject()->SetStyle(sfGradient);
    // FALSE means no control on the form offered a palette for the gradient.
    EXPECT_EQ(::SendMessageA(form->Handle(), WM_QUERYNEWPALETTE, 0, 0), FALSE)
        << "a gradient without its own palette";
    // Once the gradient realises a palette, the fill's GetPalette returns the gradient's own
    // palette and the form then answers TRUE.
    probe->FillObject()->Gradient()->SetPaletteRealize(true);
    ASSERT_NE(probe->GetPalette(), nullptr);
    EXPECT_EQ(probe->GetPalette(), probe->FillObject()->Gradient()->Palette());
    EXPECT_EQ(::SendMessageA(form->Handle(), WM_QUERYNEWPALETTE, 0, 0), TRUE);
    // With no fill style, the fill stops offering a palette.
    probe->FillObject()->SetStyle(sfNone);
    EXPECT_EQ(probe->GetPalette(), nullptr);
}

TEST_F(KitGraphicControl, TheTooltipHoldsTheHintAsSetAndNothingOnceTheControlGoes) {
    // A fill's hint is a tool of its area on the parent's window, a panel's
    // the tool of its own window; each goes with the control or with the
    // window it lies on.
    struct TCase {
        const char* What;
        bool Panel; // a panel on the form, which goes at the end
        bool Fill;  // a fill, on the panel if there is one
    };
    for (const TCase& c :
         {TCase{"fill freed", false, true}, TCase{"fill whose panel goes", true, true},
          TCase{"panel freed", true, false}}) {
        SCOPED_TRACE(c.What);
        // Tools that already exist, for example from the form, are taken as the baseline, so every
        // check compares against that baseline plus at most one tool.
        const std::vector<std::wstring> before = HintTools();
        // Expects the new tool to come last, after the baseline tools in enumeration order.
        auto with = [&](const std::wstring& text) {
            std::vector<std::wstring> tools = before;
            tools.push_back(text);
            return tools;
        };
        TWinControl* parent = form;
        TPanel* panel = nullptr;
        if (c.Panel) {
            parent = panel = new TPanel(form);
            panel->SetBounds(10, 10, 200, 120);
            panel->SetParent(form);
        }
        // The control is the panel unless a fill is added; a fill goes on the panel when there is
        // one, otherwise on the form.
        TControl* control = panel;
        if (c.Fill)
            control = AddProbe(parent, {10, 10, 110, 50}, "hinted");
        control->SetHint("Erster Hinweis");
        // A hint alone registers no tool while ShowHint is off.
        EXPECT_EQ(HintTools(), before) << "no tool while ShowHint is off";
        control->SetShowHint(true);
        EXPECT_EQ(HintTools(), with(L"Erster Hinweis"));
        // Contains a byte above 127 and appends the control's Name, so the tool is expected to
        // hold the text as AnsiToWide converts it.
        const std::string second = "Zweiter Hinweis f\xFCr " + control->Name();
        control->SetHint(second);
        EXPECT_EQ(HintTools(), with(AnsiToWide(second))) << "the changed hint replaces the text";
        // Puts the real cursor over the control at client point 30,20 so that the tooltip itself
        // has to appear, not just its tool.
        MoveCursorTo(control->ClientToScreen({30, 20}));
        EXPECT_TRUE(TooltipShows(second));
        ::SetCursorPos(1200, 1000);
        control->SetHint("");
        EXPECT_EQ(HintTools(), before) << "a cleared hint leaves no tool";
        control->SetHint("Dritter Hinweis");
        control->SetShowHint(false);
        EXPECT_EQ(HintTools(), before) << "ShowHint off removes the tool";
        control->SetShowHint(true);
        EXPECT_EQ(HintTools(), with(L"Dritter Hinweis"));
        // Frees the panel whenever there is one, so in the second case the fill's tool has to go
        // with the window it lay on.
        Free(panel ? panel : control);
        // Lets the destruction finish before the tooltips are read again.
        PumpMessages();
        EXPECT_EQ(HintTools(), before) << "the control or its window went";
    }
}

TEST_F(KitGraphicControl, AnOpaqueFillWhoseImageWentShowsItsBackground) {
    enum class TLoss { ListIndexOutside, ListFreed };
    for (TLoss loss : {TLoss::ListIndexOutside, TLoss::ListFreed}) {
        // The fill is 100 x 40 at 20,20, so 70,40 is its centre.
        auto* fill = AddProbe(form, {20, 20, 120, 60}, "stretched");
        // Yellow is the colour the fill should show once its image is gone.
        fill->SetColor(clYellow);
        fill->FillObject()->SetTileMode(tmStretch);
        // A stretched bitmap-list fill covers the whole area, so the centre shows the red 4 x 4
        // bitmap.
        fill->FillObject()->SetStyle(sfBitmapList);
        TKitBitmapList* list = ListWithOneBitmap(form, clRed);
        fill->SetImageList(list);
        PumpMessages();
        // A fill that shows an image is expected to be opaque, so the parent does not paint
        // beneath it.
        ASSERT_FALSE(fill->Transparent());
        ASSERT_EQ(FormPixel(70, 40), RGB(255, 0, 0));
        // The image goes in one of two ways: an index outside the one-item list, or the list
        // freed.
        if (loss == TLoss::ListIndexOutside)
            fill->SetListIndexValue(1);
        else
            Free(list);
        PumpMessages();
        EXPECT_TRUE(fill->IsEmpty());
        // The centre turns yellow, so the opaque fill paints its own colour where the image was.
        EXPECT_EQ(FormPixel(70, 40), RGB(255, 255, 0)) << static_cast<int>(loss);
        Free(fill);
        // Only when the index went outside is the list still alive here; in the other case it was
        // already freed.
        if (loss == TLoss::ListIndexOutside)
            Free(list);
    }
}
