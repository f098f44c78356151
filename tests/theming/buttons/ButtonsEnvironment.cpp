/*
 * Sets up the buttons tests: a global gtest environment fixes the reported common-controls version
 * through a seam before the listed units start, and every test gets a 15-second bound.
 * SetControlThemes flips that version between 6.0 and 5.81 and refreshes the theme services.
 * ThemedButtonForm builds a form on which Manage attaches and loads a theme manager. MakeGlyph
 * paints glyph bitmaps made of 8-pixel cells.
 */
#include "ButtonsEnvironment.h"

#include "platform/rtl/SystemSeams.h"
#include "platform/forms/Application.h"
#include "platform/forms/UnitLifecycle.h"
#include "platform/graphics/Bitmap.h"
#include "theming/ThemeSrv.h"
#include "theming/ThemedButtons.h"
#include "theming/UxTheme.h"

#include "tests/support/UnitsEnvironment.h"
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
// The seam reads this on every query, so a change takes effect at the next query: true answers
// 6.0, false answers 5.81.
bool ForcedThemes = true;

const TUnitEntry Units[] = {
    {"Forms", InitializeFormsUnit, FinalizeFormsUnit},
    {"UxTheme", InitializeUxTheme, FinalizeUxTheme},
    {"ThemeSrv", InitializeThemeSrv, FinalizeThemeSrv},
    {"ThemeMgr", InitializeThemeMgr, FinalizeThemeMgr},
    {"ThemedButtons", InitializeThemedButtons, nullptr},
};

// Wine reports common controls 5.81 even with the version-6 manifest; the
// tests decide the version themselves, from before the units start.
class ButtonsEnvironment : public TUnitsEnvironment {
public:
    ButtonsEnvironment() : TUnitsEnvironment(Units) {}
    void SetUp() override {
        // The seam is installed before the units start and removed only after they have stopped,
        // so the units never query the real version.
        FSeam = std::make_unique<TSeamOverride<TCommonControlsVersion()>>(
            SystemSeams().CommonControlsVersion, [] {
                return ForcedThemes ? TCommonControlsVersion{6, 0} : TCommonControlsVersion{5, 81};
            });
        TUnitsEnvironment::SetUp();
    }
    void TearDown() override {
        TUnitsEnvironment::TearDown();
        FSeam.reset();
    }

private:
    std::unique_ptr<TSeamOverride<TCommonControlsVersion()>> FSeam;
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new ButtonsEnvironment);
// A handler that loops, or never answers a paint so the queue never empties,
// fails its test within the bound instead of hanging the run.
const bool bounded = (BoundEveryTest(std::chrono::seconds(15)), true);
} // namespace

// The services are refreshed only when an instance exists; before the units start or after they
// stop, only the flag changes.
void SetControlThemes(bool on) {
    ForcedThemes = on;
    if (TThemeServices* services = ThemeServicesInstance())
        services->RefreshThemeState();
}

ThemedButtonForm::ThemedButtonForm() {
    SetControlThemes(true);
    Form = new TForm(Application);
    Form->SetBounds(20, 20, 400, 300);
    Form->SetColor(static_cast<TColor>(FormColour));
}

ThemedButtonForm::~ThemedButtonForm() {
    Free(Form);
    SetControlThemes(true);
}

// The form is shown before the manager loads, and messages are pumped before the manager is
// returned so that pending messages have been handled.
TThemeManager* ThemedButtonForm::Manage() {
    Form->Show();
    Manager = new TThemeManager(Form);
    Manager->Loaded();
    PumpMessages();
    return Manager;
}

void MakeGlyph(TBitmap& glyph, const std::vector<COLORREF>& cells) {
    constexpr COLORREF Fuchsia = RGB(255, 0, 255);
    const int count = static_cast<int>(cells.size());
    // Each cell is an 8 by 8 square in one row: 3 colours give a 24 by 8 bitmap whose second cell
    // spans x 8 to 15, with column 15 painted fuchsia.
    glyph.SetSize(8 * count, 8);
    const HDC dc = glyph.Canvas()->Handle();
    for (int i = 0; i < count; ++i) {
        const HBRUSH brush = ::CreateSolidBrush(cells[static_cast<size_t>(i)]);
        const RECT cell{8 * i, 0, 8 * i + 8, 8};
        ::FillRect(dc, &cell, brush);
        ::DeleteObject(brush);
        // The last column of each cell is transparent.
        for (int y = 0; y < 8; ++y)
            ::SetPixel(dc, 8 * i + 7, y, Fuchsia);
    }
    glyph.SetTransparentColor(static_cast<TColor>(Fuchsia));
}
