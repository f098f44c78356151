/*
 * Shared helpers for the container tests; a global environment starts the listed units and every
 * test gets a 15-second bound. Two helpers read a device context's clip region, and one asks
 * whether a manager's list for a class holds a control. FrameWitness becomes a manager's message
 * event for its lifetime and records every control and message, so tests can query them
 * afterwards.
 */
#include "ContainersEnvironment.h"

#include "platform/forms/Application.h"
#include "platform/forms/UnitLifecycle.h"
#include "platform/graphics/GdiObject.h"
#include "theming/ThemeMgr.h"
#include "theming/ThemeSrv.h"
#include "theming/ThemedContainers.h"
#include "theming/UxTheme.h"

#include "tests/support/UnitsEnvironment.h"
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {
const TUnitEntry Units[] = {
    {"Forms", InitializeFormsUnit, FinalizeFormsUnit},
    {"UxTheme", InitializeUxTheme, FinalizeUxTheme},
    {"ThemeSrv", InitializeThemeSrv, FinalizeThemeSrv},
    {"ThemeMgr", InitializeThemeMgr, FinalizeThemeMgr},
    {"ThemedContainers", InitializeThemedContainers, FinalizeThemedContainers},
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new TUnitsEnvironment(Units));
// A handler that loops, or never answers a paint so the queue never empties,
// fails its test within the bound instead of hanging the run.
const bool bounded = (BoundEveryTest(std::chrono::seconds(15)), true);
} // namespace

RECT ClipBox(HDC dc) {
    RECT box{};
    TGdiObject<HRGN> region(::CreateRectRgn(0, 0, 0, 0));
    // GetClipRgn answers 1 only when the DC has a clip region and copies that region into region;
    // otherwise box stays the empty rectangle 0,0,0,0.
    if (::GetClipRgn(dc, region.Get()) == 1)
        ::GetRgnBox(region.Get(), &box);
    return box;
}

bool HasClipRegion(HDC dc) {
    TGdiObject<HRGN> region(::CreateRectRgn(0, 0, 0, 0));
    return ::GetClipRgn(dc, region.Get()) == 1;
}

bool IsListed(const TThemeManager* manager, TThemedClass cls, TControl* control) {
    int index = -1;
    return manager->List(cls).FindSubclassedControl(control, index);
}

FrameWitness::FrameWitness(TThemeManager* manager) : FManager(manager) {
    manager->OnControlMessage = TControlMessageEvent::Of<&FrameWitness::Receive>(this);
}

// The event is cleared through the manager the witness was given, so that manager must outlive the
// witness.
FrameWitness::~FrameWitness() {
    FManager->OnControlMessage = {};
}

void FrameWitness::Receive(TThemeManager*, TControl* control, TMessage& message, bool&) {
    FSeen.emplace_back(control, message);
}

bool FrameWitness::Saw(const TControl* control, UINT msg) const {
    return std::ranges::any_of(
        FSeen, [&](const auto& seen) { return seen.first == control && seen.second.Msg == msg; });
}

int FrameWitness::ErasesForAChild(const TControl* control) const {
    return static_cast<int>(std::ranges::count_if(FSeen, [&](const auto& seen) {
        // Only erases of this control whose LParam carries the same value as their WParam are
        // counted.
        return seen.first == control && seen.second.Msg == WM_ERASEBKGND &&
               static_cast<WPARAM>(seen.second.LParam) == seen.second.WParam;
    }));
}
