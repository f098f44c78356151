// The theme manager on real windows: which controls it subclasses, how it
// restores them, late forms, the hand-over between managers and its events.

#include "ManagerEnvironment.h"

#include "platform/classes/Properties.h"
#include "platform/controls/GraphicControl.h"
#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "platform/rtl/AssertionFailed.h"
#include "platform/stdctrls/ButtonControls.h"
#include "platform/stdctrls/Label.h"
#include "platform/stdctrls/Panels.h"
#include "platform/stdctrls/TrackBar.h"
#include "theming/ThemeMgr.h"
#include "theming/ThemeSrv.h"
#include "tests/support/ProcedureHook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

namespace {
// A control without a window, of the class name the speed-button list takes.
class TWindowlessButton : public TGraphicControl {
    TESSARO_CLASS(TWindowlessButton, TGraphicControl)
public:
    explicit TWindowlessButton(TComponent* owner) : TGraphicControl(owner) {}
};
} // namespace

// Registers the class under the name TSpeedButton. Although it is a windowless graphic control,
// the manager therefore files it in the speed-button list, as the windowless-control test checks.
const TClassInfo& TWindowlessButton::StaticClassInfo() {
    static const TClassInfo info = MakeClassInfo<TWindowlessButton>("TSpeedButton");
    return info;
}

namespace {
// Only whether the control is found matters; the index that FindSubclassedControl writes is
// dropped.
bool Listed(const TThemeManager* manager, TThemedClass cls, TControl* control) {
    int index = -1;
    return manager->List(cls).FindSubclassedControl(control, index);
}

// Sums Count over every list by casting each index from 0 to ThemedClassCount - 1 to a
// TThemedClass; a result of 0 means the manager subclasses nothing.
int ListedTotal(const TThemeManager* manager) {
    int total = 0;
    for (int i = 0; i < ThemedClassCount; ++i)
        total += manager->List(static_cast<TThemedClass>(i)).Count();
    return total;
}

// Counts notify events; the fixture uses it for the button's OnClick, and one test uses it for
// OnThemeChange.
struct Counter {
    void Notify(TObject*) { ++Count; }
    int Count = 0;
};

// Clears allow only for the Refused control and leaves the incoming value for every other control;
// with Refused null it refuses nothing.
struct Refuser {
    void Allow(TThemeManager*, TControl* control, bool& allow) {
        if (control == Refused)
            allow = false;
    }
    TControl* Refused = nullptr;
};

// A message listener that counts every call and throws when Raise is set. Otherwise it takes the
// message numbered Takes by answering 7 and marking it handled. Calls is counted before the throw,
// so a raising listener still shows one call. With Takes left at 0 it takes only message 0.
struct Listener {
    void Receive(TThemeManager*, TControl*, TMessage& message, bool& handled) {
        ++Calls;
        if (Raise)
            throw std::runtime_error("listener");
        if (message.Msg == Takes) {
            message.Result = 7;
            handled = true;
        }
    }
    // Binds Receive to this object, so two Listeners give different events even though the method
    // is the same.
    TControlMessageEvent Event() { return TControlMessageEvent::Of<&Listener::Receive>(this); }
    int Calls = 0;
    bool Raise = false;
    UINT Takes = 0;
};

// Builds one form whose controls cover each list the tests check: the button, radio button and
// check box for the button list, a track bar, two nested panels and a group box, plus a label that
// no list takes. Each test starts themed and with no active manager. TearDown expects freeing the
// form to leave none active, so managers created on the form are not freed by the tests.
class ThemedForm : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(IsControlThemingEnabled()) << "the visual style must be active";
        // A manager left active by an earlier test would make every manager created here passive.
        ASSERT_EQ(ActiveThemeManager, nullptr);
        form = new TForm(Application);
        form->SetBounds(10, 10, 400, 300);
        button = Add<TButton>(form);
        button->OnClick = TNotifyEvent::Of<&Counter::Notify>(&clicks);
        radio = Add<TRadioButton>(form);
        trackBar = Add<TTrackBar>(form);
        label = Add<TLabel>(form);
        panel = Add<TPanel>(form);
        // The check box and the inner panel sit on the panel, and the inner button sits on the
        // inner panel, so clearing or recreating the panel reaches controls two levels down.
        checkBox = Add<TCheckBox>(panel);
        innerPanel = Add<TPanel>(panel);
        innerButton = Add<TButton>(innerPanel);
        groupBox = Add<TGroupBox>(form);
        // Creates the window handles that SendMessageA to the button and the subclassing tests
        // work on.
        form->HandleNeeded();
        // How many clicks one BM_CLICK gives without a manager.
        ::SendMessageA(button->Handle(), BM_CLICK, 0, 0);
        // Taken as the baseline, because every later check compares clicks with a multiple of it
        // rather than with 1.
        clicksPerPress = clicks.Count;
        clicks.Count = 0;
        ASSERT_GT(clicksPerPress, 0);
    }
    void TearDown() override {
        Free(form);
        EXPECT_EQ(ActiveThemeManager, nullptr);
    }

    // Every control is owned by the form whatever its parent, and is placed by its position in
    // all: the fourth control added starts at x = 15. Tests that free a control erase it from all,
    // so Procedures never reads a freed control.
    template <class T> T* Add(TWinControl* parent) {
        auto* control = new T(form);
        control->SetParent(parent);
        control->SetBounds(static_cast<int>(all.size()) * 5, 5, 60, 20);
        all.push_back(control);
        return control;
    }
    // A manager on the form, loaded as the form reader would load it.
    TThemeManager* Manager(TComponent* owner = nullptr) {
        auto* manager = new TThemeManager(owner ? owner : form);
        manager->Loaded();
        return manager;
    }
    // Snapshots the window procedure of the form and of every control in all, keyed by control,
    // for comparison after a manager has gone.
    std::map<TControl*, TWndMethod> Procedures() const {
        std::map<TControl*, TWndMethod> procs{{form, form->WindowProc}};
        for (TControl* c : all)
            procs[c] = c->WindowProc;
        return procs;
    }

    // Keeps control themes on for each test; a ControlThemes made with false inside a test turns
    // them off for its scope, as IsControlThemingEnabled then shows.
    ControlThemes themes{true};
    Counter clicks;
    int clicksPerPress = 0;
    TForm* form = nullptr;
    TButton* button = nullptr;
    TRadioButton* radio = nullptr;
    TTrackBar* trackBar = nullptr;
    TLabel* label = nullptr;
    TPanel* panel = nullptr;
    TCheckBox* checkBox = nullptr;
    TPanel* innerPanel = nullptr;
    TButton* innerButton = nullptr;
    TGroupBox* groupBox = nullptr;
    std::vector<TControl*> all;
};
} // namespace

TEST_F(ThemedForm, SubclassesEachControlInTheListOfItsClass) {
    TThemeManager* manager = Manager();
    EXPECT_EQ(ActiveThemeManager, manager);
    EXPECT_FALSE(manager->Passive());
    EXPECT_TRUE(manager->AppHookInstalled());
    EXPECT_TRUE(Listed(manager, TThemedClass::tcForm, form));
    for (TControl* c : {static_cast<TControl*>(button), static_cast<TControl*>(radio),
                        static_cast<TControl*>(checkBox), static_cast<TControl*>(innerButton)})
        EXPECT_TRUE(Listed(manager, TThemedClass::tcButton, c)) << c->ClassName();
    EXPECT_TRUE(Listed(manager, TThemedClass::tcTrackBar, trackBar));
    EXPECT_TRUE(Listed(manager, TThemedClass::tcPanel, panel));
    EXPECT_TRUE(Listed(manager, TThemedClass::tcPanel, innerPanel));
    EXPECT_TRUE(Listed(manager, TThemedClass::tcGroupBox, groupBox));
    // 1 form + 4 button-class controls + 1 track bar + 2 panels + 1 group box = 9 listed controls.
    EXPECT_EQ(ListedTotal(manager), 9) << "the label has no list";

    // Messages still reach the controls' own procedures.
    ::SendMessageA(button->Handle(), BM_CLICK, 0, 0);
    // The click still passes through the manager's subclassing to the button's OnClick, once per
    // press as before.
    EXPECT_EQ(clicks.Count, clicksPerPress);
    ::SendMessageA(radio->Handle(), BM_CLICK, 0, 0);
    EXPECT_TRUE(radio->Checked());
}

TEST_F(ThemedForm, OptionsChooseTheClassesThatAreSubclassed) {
    auto* manager = new TThemeManager(form);
    // The options are set while csLoading is on, so they take effect only in the Loaded call that
    // follows.
    manager->IncludeState(csLoading);
    manager->SetOptions(DefaultThemeOptions - TThemeOptions{toSubclassTrackBar, toSubclassButtons});
    manager->ExcludeState(csLoading);
    manager->Loaded();
    EXPECT_EQ(manager->List(TThemedClass::tcButton).Count(), 0);
    EXPECT_EQ(manager->List(TThemedClass::tcTrackBar).Count(), 0);
    EXPECT_FALSE(Listed(manager, TThemedClass::tcWinControl, trackBar))
        << "an excluded class does not fall through to the general list";
    EXPECT_TRUE(Listed(manager, TThemedClass::tcPanel, panel));
    EXPECT_TRUE(Listed(manager, TThemedClass::tcForm, form));
}

TEST_F(ThemedForm, FreeingTheManagerRestoresEveryProcedure) {
    // Taken before the manager exists, so each procedure compared afterwards is the control's own.
    const auto before = Procedures();
    TThemeManager* manager = Manager();
    // Proves that the manager did replace the button's procedure, so the restore checked below is
    // not trivially true.
    EXPECT_FALSE(button->WindowProc == before.at(button));
    Free(manager);
    EXPECT_EQ(ActiveThemeManager, nullptr);
    for (const auto& [control, proc] : before)
        EXPECT_TRUE(control->WindowProc == proc) << control->ClassName();
    ::SendMessageA(button->Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(clicks.Count, clicksPerPress);
}

TEST_F(ThemedForm, DestroyingTheFormEmptiesEveryList) {
    // The manager's owner is this stack component rather than the form, so freeing the form leaves
    // the manager alive with its lists to inspect. The manager is freed before holder goes out of
    // scope.
    TComponent holder(nullptr);
    TThemeManager* manager = Manager(&holder);
    EXPECT_GT(ListedTotal(manager), 0);
    FreeAndNil(form);
    EXPECT_EQ(ListedTotal(manager), 0);
    Free(manager);
}

TEST_F(ThemedForm, ClearingThePanelListRestoresTheChildrenToo) {
    const auto before = Procedures();
    TThemeManager* manager = Manager();
    manager->List(TThemedClass::tcPanel).Clear();
    for (TControl* c : {static_cast<TControl*>(panel), static_cast<TControl*>(checkBox),
                        static_cast<TControl*>(innerPanel), static_cast<TControl*>(innerButton)})
        EXPECT_TRUE(c->WindowProc == before.at(c)) << c->ClassName();
    EXPECT_TRUE(Listed(manager, TThemedClass::tcButton, button));
    // Clearing the panel list took the check box and the inner button out of the button list too,
    // leaving 4 - 2 = 2: the button and the radio button.
    EXPECT_EQ(manager->List(TThemedClass::tcButton).Count(), 2);
}

TEST_F(ThemedForm, RecreatedPanelStaysSubclassedAndItsChildrenComeBack) {
    TThemeManager* manager = Manager();
    HWND old = panel->Handle();
    // The panel gets a new handle but stays the same object: it keeps its entry and is marked
    // pending, while its children drop out of their lists until the pending work runs.
    panel->Perform(CM_RECREATEWND, 0, 0);
    EXPECT_NE(panel->Handle(), old);
    EXPECT_TRUE(Listed(manager, TThemedClass::tcPanel, panel));
    EXPECT_TRUE(manager->IsPendingRecreation(panel));
    EXPECT_FALSE(Listed(manager, TThemedClass::tcButton, checkBox));

    ::PostMessageA(Application->Handle(), WM_NULL, 0, 0);
    PumpMessages();
    EXPECT_FALSE(manager->IsPendingRecreation(panel));
    EXPECT_TRUE(Listed(manager, TThemedClass::tcButton, checkBox));
    EXPECT_TRUE(Listed(manager, TThemedClass::tcButton, innerButton));
}

TEST_F(ThemedForm, FormCreatedLaterIsThemedAfterThePostedWakeUp) {
    TThemeManager* manager = Manager();
    // A form owned by Application is queued on construction, before it has a handle. It is listed
    // only once its handle exists and the queue has been pumped.
    auto* late = new TForm(Application);
    auto* lateButton = new TButton(late);
    lateButton->SetParent(late);
    EXPECT_EQ(manager->PendingFormCount(), 1);
    EXPECT_FALSE(Listed(manager, TThemedClass::tcForm, late));
    late->HandleNeeded();
    PumpMessages();
    EXPECT_EQ(manager->PendingFormCount(), 0);
    EXPECT_TRUE(Listed(manager, TThemedClass::tcForm, late));
    EXPECT_TRUE(Listed(manager, TThemedClass::tcButton, lateButton));
    // Freeing the late form takes it and its button out of both lists.
    Free(late);
    EXPECT_FALSE(Listed(manager, TThemedClass::tcForm, late));
    EXPECT_FALSE(Listed(manager, TThemedClass::tcButton, lateButton));
}

TEST_F(ThemedForm, LateFormFreedBeforeTheWakeUpIsForgotten) {
    TThemeManager* manager = Manager();
    auto* late = new TForm(Application);
    EXPECT_EQ(manager->PendingFormCount(), 1);
    // Freeing the form before any pump takes it out of the queue, so the pump that follows finds
    // nothing pending for it.
    Free(late);
    EXPECT_EQ(manager->PendingFormCount(), 0);
    PumpMessages();
}

TEST_F(ThemedForm, SecondManagerIsPassiveAndTakesOverWhenTheFirstGoes) {
    TThemeManager* first = Manager();
    const TThemeOptions changed = DefaultThemeOptions - TThemeOptions{toSubclassPanel};
    // The first manager's options are changed before the second manager loads, so the second
    // visibly starts from the active manager's options.
    first->SetOptions(changed);
    auto* second = new TThemeManager(form);
    second->Loaded();
    EXPECT_TRUE(second->Passive());
    EXPECT_EQ(ActiveThemeManager, first);
    EXPECT_EQ(second->Options(), changed);
    EXPECT_EQ(ListedTotal(second), 0);

    // Setting options on the passive manager changes the active manager's options.
    second->SetOptions(DefaultThemeOptions);
    EXPECT_EQ(first->Options(), DefaultThemeOptions) << "a passive manager forwards its options";

    // Freeing the active manager hands over: the passive one becomes active and subclasses the
    // form and its controls, and clicks still arrive once per press.
    Free(first);
    EXPECT_EQ(ActiveThemeManager, second);
    EXPECT_FALSE(second->Passive());
    EXPECT_TRUE(Listed(second, TThemedClass::tcForm, form));
    EXPECT_TRUE(Listed(second, TThemedClass::tcButton, button));
    ::SendMessageA(button->Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(clicks.Count, clicksPerPress);
}

TEST_F(ThemedForm, PassiveManagerForwardsLateFormsToTheActiveOne) {
    TThemeManager* first = Manager();
    TThemeManager* second = Manager();
    ASSERT_TRUE(second->Passive());
    // Pumping first leaves no pending work from loading, so the counts below come only from the
    // new form.
    PumpMessages();
    // Both hear the insert; only the active one queues it.
    auto* late = new TForm(Application);
    EXPECT_EQ(first->PendingFormCount(), 1);
    EXPECT_EQ(second->PendingFormCount(), 0);
    Free(late);
}

TEST_F(ThemedForm, AnnouncedOnlyToAPassiveManagerAndFreedBeforeTheWakeUpIsForgotten) {
    // The passive manager sits on a form of its own: what that form comes
    // to own reaches the active manager only through the passive one, and
    // its going only through the free notification the queue asked for.
    TThemeManager* active = Manager();
    // The host form gets a handle and its own manager, which is passive because a manager is
    // already active.
    auto* host = new TForm(Application);
    host->HandleNeeded();
    TThemeManager* passive = Manager(host);
    ASSERT_TRUE(passive->Passive());
    PumpMessages();
    ASSERT_EQ(active->PendingFormCount(), 0);
    struct Case {
        const char* What;
        TComponent* (*Make)(TComponent* owner);
    };
    // A plain component owned by a form is queued too, because at the moment it is announced it
    // could still turn out to be a form.
    const Case cases[] = {
        {"form", [](TComponent* owner) -> TComponent* { return new TForm(owner); }},
        {"component that might become a form",
         [](TComponent* owner) { return new TComponent(owner); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // Each late object is owned by the host, so it reaches the active manager's queue only
        // through the passive manager.
        TComponent* late = c.Make(host);
        EXPECT_EQ(active->PendingFormCount(), 1) << "queued by the active manager";
        EXPECT_EQ(passive->PendingFormCount(), 0);
        Free(late);
        EXPECT_EQ(active->PendingFormCount(), 0) << "the freed one left the queue";
        PumpMessages();
        // Only the fixture form and the host are listed; the pump added neither freed late object.
        EXPECT_EQ(active->List(TThemedClass::tcForm).Count(), 2) << "the form and the host";
    }
    // The queue, empty again, wakes the hook for the next form.
    auto* next = new TForm(host);
    next->HandleNeeded();
    PumpMessages();
    EXPECT_EQ(active->PendingFormCount(), 0);
    EXPECT_TRUE(Listed(active, TThemedClass::tcForm, next));
    // Freeing the host also frees next and the passive manager, leaving only the fixture form
    // listed, so the count is 1.
    Free(host);
    EXPECT_EQ(active->List(TThemedClass::tcForm).Count(), 1);
}

TEST_F(ThemedForm, BecomingActiveClearsEveryListOfThePreviousManagerEvenUnthemed) {
    const auto before = Procedures();
    TThemeManager* first = Manager();
    TThemeManager* second = Manager();
    {
        // With themes off, the hand-over still clears all of the first manager's lists, and the
        // new active manager subclasses only forms.
        ControlThemes off(false);
        ASSERT_FALSE(IsControlThemingEnabled());
        second->BecomeActiveManager();
        EXPECT_EQ(ListedTotal(first), 0);
        EXPECT_TRUE(first->Passive());
        EXPECT_TRUE(Listed(second, TThemedClass::tcForm, form));
        EXPECT_EQ(ListedTotal(second), 1) << "unthemed, only forms are subclassed";
        // The form's saved procedure is its own, not the old manager's stub.
        EXPECT_EQ(form->Perform(WM_GETTEXTLENGTH, 0, 0), 0);
        // Freeing the new active manager hands control back to the first, still passive manager,
        // which lists the form again.
        Free(second);
        // The passive one takes over again.
        EXPECT_EQ(ActiveThemeManager, first);
        EXPECT_TRUE(Listed(first, TThemedClass::tcForm, form));
        Free(first);
    }
    // Outside the scope, with both managers freed, every procedure is back to what it was before
    // either manager existed.
    for (const auto& [control, proc] : before)
        EXPECT_TRUE(control->WindowProc == proc) << control->ClassName();
}

TEST_F(ThemedForm, OwnerlessFormFreedWithoutAWindowLeavesTheFormList) {
    TThemeManager* manager = Manager();
    // The form has no owner and no handle, so only CollectForms puts it in the form list.
    auto* loose = new TForm(nullptr);
    manager->CollectForms();
    ASSERT_TRUE(Listed(manager, TThemedClass::tcForm, loose));
    ASSERT_FALSE(loose->HandleAllocated());
    // Although it was freed without ever having a window, it still leaves the list, which keeps 1
    // entry: the fixture form.
    Free(loose);
    EXPECT_FALSE(Listed(manager, TThemedClass::tcForm, loose));
    EXPECT_EQ(manager->List(TThemedClass::tcForm).Count(), 1);
    Free(manager);
    EXPECT_EQ(ActiveThemeManager, nullptr);
}

TEST_F(ThemedForm, ComponentAnnouncedAsAFormAndFreedBeforeTheWakeUpIsForgotten) {
    TThemeManager* manager = Manager();
    PumpMessages();
    // Announced from its base constructor: it might still become a form.
    auto* component = new TComponent(Application);
    EXPECT_EQ(manager->PendingFormCount(), 1);
    // Freeing the component empties the queue, and the pump adds nothing: the form list still
    // holds 1 entry, the fixture form.
    Free(component);
    EXPECT_EQ(manager->PendingFormCount(), 0);
    PumpMessages();
    EXPECT_EQ(manager->List(TThemedClass::tcForm).Count(), 1);
}

TEST_F(ThemedForm, LateFormGoesOnlyToTheManagerThatBecameActive) {
    TThemeManager* first = Manager();
    TThemeManager* second = Manager();
    PumpMessages();
    // One form queued before the hand-over, one after.
    auto* before = new TForm(Application);
    ASSERT_EQ(first->PendingFormCount(), 1);
    second->BecomeActiveManager();
    auto* after = new TForm(Application);
    before->HandleNeeded();
    after->HandleNeeded();
    PumpMessages();
    for (TForm* late : {before, after}) {
        EXPECT_TRUE(Listed(second, TThemedClass::tcForm, late));
        EXPECT_FALSE(Listed(first, TThemedClass::tcForm, late)) << "a passive manager takes none";
    }
    EXPECT_EQ(first->PendingFormCount(), 0);
    EXPECT_EQ(ListedTotal(first), 0);
    // Any order of freeing afterwards.
    Free(after);
    Free(second);
    EXPECT_EQ(ActiveThemeManager, first);
    EXPECT_TRUE(Listed(first, TThemedClass::tcForm, before));
    Free(before);
    Free(first);
    EXPECT_EQ(ActiveThemeManager, nullptr);
}

TEST_F(ThemedForm, HookAboveTheStubRemovedBeforeTheManagerGoes) {
    const TWndMethod original = button->WindowProc;
    TThemeManager* manager = Manager();
    {
        // The hook goes on top of the button's procedure chain, above the manager's stub, and sees
        // messages on their way down. Its destruction at the end of the block removes it while the
        // manager still exists.
        TProcedureHook hook(button);
        ::SendMessageA(button->Handle(), BM_CLICK, 0, 0);
        EXPECT_EQ(clicks.Count, clicksPerPress);
        EXPECT_GT(hook.Seen.size(), 0u);
    }
    ::SendMessageA(button->Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(clicks.Count, 2 * clicksPerPress);
    // Freeing the manager now restores the button's original procedure, and three presses give
    // three times the baseline.
    Free(manager);
    EXPECT_TRUE(button->WindowProc == original);
    ::SendMessageA(button->Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(clicks.Count, 3 * clicksPerPress);
}

TEST_F(ThemedForm, HookAboveTheStubOutlivesTheManagerAndMessagesStillArrive) {
    TThemeManager* manager = Manager();
    TProcedureHook hook(button);
    // Freed with the hook still on top, the manager leaves the chain, with its stub below the
    // hook, in place instead of putting the original procedure back.
    Free(manager);
    EXPECT_TRUE(button->WindowProc == hook.Procedure()) << "the hook on top is left in place";
    ::SendMessageA(button->Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(clicks.Count, clicksPerPress);
    // Removing the hook leaves the stub it put back as the button's procedure, and that stub still
    // forwards clicks and other messages.
    hook.Remove();
    ::SendMessageA(button->Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(clicks.Count, 2 * clicksPerPress) << "the stub it put back passes messages on";
    EXPECT_EQ(button->Perform(WM_GETTEXTLENGTH, 0, 0), 0);
}

TEST_F(ThemedForm, NewManagerOverAHookLeftAboveAnOldStubNeitherLoopsNorDropsMessages) {
    TThemeManager* first = Manager();
    // The first manager is freed under a hook and leaves its stub in the chain; the second manager
    // then subclasses on top of that chain.
    TProcedureHook hook(button);
    Free(first);
    TThemeManager* second = Manager();
    ASSERT_TRUE(Listed(second, TThemedClass::tcButton, button));
    ::SendMessageA(button->Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(clicks.Count, clicksPerPress) << "once through every procedure";
    Free(second);
    // The second manager also leaves the hook on top when it goes; after the hook is removed,
    // clicks still arrive once per press.
    EXPECT_TRUE(button->WindowProc == hook.Procedure());
    hook.Remove();
    ::SendMessageA(button->Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(clicks.Count, 2 * clicksPerPress);
}

TEST_F(ThemedForm, ControlWithAStubLeftInAChainCanBeFreedInAnyOrder) {
    TThemeManager* manager = Manager();
    // The hook is held on the heap so that it can be reset after the radio button it hooked has
    // been freed, which tests that order too.
    auto hook = std::make_unique<TProcedureHook>(radio);
    Free(manager);
    hook->Remove();
    Free(radio);
    // The freed radio button is erased from all, so the fixture holds no pointer to it.
    all.erase(std::ranges::find(all, radio));
    hook.reset();
    // A new manager created afterwards still subclasses the remaining controls as usual.
    TThemeManager* again = Manager();
    EXPECT_TRUE(Listed(again, TThemedClass::tcButton, button));
}

TEST_F(ThemedForm, WindowlessControlFreedWhileUnthemedLeavesItsList) {
    // Added after the other controls, so pop_back below drops exactly this pointer once the
    // control is freed.
    auto* speed = Add<TWindowlessButton>(form);
    TThemeManager* manager = Manager();
    ASSERT_TRUE(Listed(manager, TThemedClass::tcSpeedButton, speed));
    // Themes are off when the control goes, and its list still loses it: the count falls to 0.
    ControlThemes off(false);
    Free(speed);
    all.pop_back();
    EXPECT_EQ(manager->List(TThemedClass::tcSpeedButton).Count(), 0);
}

TEST_F(ThemedForm, AllowEventAndVetoMessageKeepControlsUnthemed) {
    Refuser refuser{radio};
    auto* manager = new TThemeManager(form);
    // Set before Loaded, so the first collection already asks it; only the radio button is
    // refused.
    manager->OnAllowSubclassing = TAllowSubclassingEvent::Of<&Refuser::Allow>(&refuser);
    manager->Loaded();
    EXPECT_FALSE(Listed(manager, TThemedClass::tcButton, radio));
    EXPECT_TRUE(Listed(manager, TThemedClass::tcButton, button));

    // A listed control that now refuses leaves its list.
    refuser.Refused = button;
    // Rechecks one control: the event now refuses the button, so the button leaves the button
    // list.
    manager->UpdateControlSubclassing(button, true);
    EXPECT_FALSE(Listed(manager, TThemedClass::tcButton, button));
}

namespace {
// Answers CM_VETOSUBCLASSING with Answer and passes everything else on.
struct Vetoer {
    // The hook answers only CM_VETOSUBCLASSING, with Answer, and passes every other message on by
    // returning false. Answer is declared before Hook, so it already holds 1 before the hook can
    // be asked: 1 vetoes, 0 allows.
    explicit Vetoer(TControl* control)
        : Hook(control, [this](TMessage& message) {
              if (message.Msg != CM_VETOSUBCLASSING)
                  return false;
              message.Result = Answer;
              return true;
          }) {}
    // Counts how many CM_VETOSUBCLASSING messages reached the hook.
    int Asked() const { return Hook.Count(CM_VETOSUBCLASSING); }
    LRESULT Answer = 1;
    TProcedureHook Hook;
};
} // namespace

TEST_F(ThemedForm, ControlThatVetoesIsNotSubclassedButFormsAreNeverAsked) {
    Vetoer buttonVeto(button);
    Vetoer formVeto(form);
    TThemeManager* manager = Manager();
    // Loading asks the button exactly once. The vetoed button stays out while the radio button is
    // listed, and the form is listed without being asked.
    EXPECT_EQ(buttonVeto.Asked(), 1);
    EXPECT_FALSE(Listed(manager, TThemedClass::tcButton, button));
    EXPECT_TRUE(Listed(manager, TThemedClass::tcButton, radio));
    EXPECT_EQ(formVeto.Asked(), 0);
    EXPECT_TRUE(Listed(manager, TThemedClass::tcForm, form));

    // Answering 0 withdraws the veto, so rechecking the button now lists it.
    buttonVeto.Answer = 0;
    manager->UpdateControlSubclassing(button, true);
    EXPECT_TRUE(Listed(manager, TThemedClass::tcButton, button));
    Free(manager);
}

TEST_F(ThemedForm, AfterTheServicesUnitFinishedHandlersDoNotMakeItAgain) {
    TThemeManager* manager = Manager();
    // With the services unit finalized, neither a click nor WM_THEMECHANGED may bring the instance
    // back, and the click still arrives once.
    FinalizeThemeSrv();
    ::SendMessageA(button->Handle(), BM_CLICK, 0, 0);
    form->Perform(WM_THEMECHANGED, 0, 0);
    EXPECT_EQ(ThemeServicesInstance(), nullptr);
    EXPECT_EQ(clicks.Count, clicksPerPress);
    // Unthemed now: a remove notification still takes the control out.
    Free(radio);
    all.erase(std::ranges::find(all, radio));
    EXPECT_EQ(manager->List(TThemedClass::tcButton).Count(), 3);
    // Initialized again so that later tests find services.
    InitializeThemeSrv();
    EXPECT_NE(ThemeServicesInstance(), nullptr);
}

TEST_F(ThemedForm, FormOutlivingTheUnitsGoesWithoutHandOverOrNewServices) {
    // One active and one passive manager sit on the form. The units are finalized before the form
    // goes, so freeing the form, and the managers with it, must neither hand over nor create new
    // services.
    Manager();
    TThemeManager* passive = Manager();
    ASSERT_TRUE(passive->Passive());
    FinalizeThemeMgr();
    FinalizeThemeSrv();
    FreeAndNil(form);
    EXPECT_EQ(ActiveThemeManager, nullptr);
    EXPECT_EQ(ThemeServicesInstance(), nullptr);
    // Restored in the reverse order of finalizing, for the tests that follow.
    InitializeThemeSrv();
    InitializeThemeMgr();
}

namespace {
// A handler whose drawing fails halfway for one message.
bool RaisingCases(TThemeManager&, TControl*, TMessage& message) {
    // Sets a result of 5 before throwing, so a caller that returns the message result afterwards
    // gets 5; every other message is left unhandled.
    if (message.Msg == WM_USER + 21) {
        message.Result = 5;
        throw std::runtime_error("Zeichnen fehlgeschlagen");
    }
    return false;
}

struct ExceptionCounter {
    // Counts the exceptions reported through Application->OnException.
    void Count(TObject*, const std::exception&) { ++Shown; }
    int Shown = 0;
};
} // namespace

TEST_F(ThemedForm, AHandlerThatRaisesEndsQuietlyAtTheManagersFrame) {
    TThemeManager* manager = Manager();
    // Installs RaisingCases as the handler for the button class; the empty handler set below
    // removes it again.
    SetThemedHandler(TThemedClass::tcButton, {RaisingCases});
    ExceptionCounter shown;
    const TExceptionEvent previous = Application->OnException;
    // Replaced to count what reaches the application handler, and put back before the expectations
    // so that no failure leaves a pointer to this stack object.
    Application->OnException = TExceptionEvent::Of<&ExceptionCounter::Count>(&shown);
    EXPECT_EQ(::SendMessageA(button->Handle(), WM_USER + 21, 0, 0), 5)
        << "taken, with what the handler answered";
    ::SendMessageA(button->Handle(), BM_CLICK, 0, 0);
    Application->OnException = previous;
    SetThemedHandler(TThemedClass::tcButton, {});
    EXPECT_EQ(shown.Shown, 0) << "nothing reached the window procedure's handler";
    EXPECT_EQ(clicks.Count, clicksPerPress) << "and the next message went on as usual";
    EXPECT_TRUE(Listed(manager, TThemedClass::tcButton, button));
}

TEST_F(ThemedForm, ControlMessageEventTakesMessagesBeforeTheControl) {
    TThemeManager* manager = Manager();
    Listener handler;
    handler.Takes = WM_USER + 11;
    // The event is called for the button's messages before the button's own procedure: it takes
    // WM_USER + 11, and Perform returns its 7.
    manager->OnControlMessage = handler.Event();
    EXPECT_EQ(button->Perform(WM_USER + 11, 0, 0), 7);
    ::SendMessageA(button->Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(clicks.Count, clicksPerPress) << "messages it leaves pass on";
}

TEST_F(ThemedForm, RaisingListenerIsDroppedAndTheOthersStillRun) {
    TThemeManager* manager = Manager();
    Listener a, b, c;
    b.Raise = true;
    manager->AddListener(a.Event());
    manager->AddListener(b.Event());
    manager->AddListener(c.Event());
    TMessage message{WM_USER, 0, 0, 0};
    // No listener takes WM_USER, so dispatch returns false. Each listener runs once, the raising
    // one is dropped, and the count falls from 3 to 2.
    EXPECT_FALSE(manager->ControlMessageDispatch(button, message));
    EXPECT_EQ(a.Calls, 1);
    EXPECT_EQ(b.Calls, 1);
    EXPECT_EQ(c.Calls, 1);
    EXPECT_EQ(manager->ListenerCount(), 2);

    // The same method on another object is a different listener.
    manager->RemoveListener(c.Event());
    // Only c went: a is still called on the next dispatch, and c is not.
    EXPECT_EQ(manager->ListenerCount(), 1);
    manager->ControlMessageDispatch(button, message);
    EXPECT_EQ(a.Calls, 2);
    EXPECT_EQ(c.Calls, 1);

    // a now takes WM_USER, and c is added again after a, so the walk stops before it reaches c.
    a.Takes = WM_USER;
    c.Calls = 0;
    manager->AddListener(c.Event());
    EXPECT_TRUE(manager->ControlMessageDispatch(button, message));
    EXPECT_EQ(c.Calls, 0) << "the walk stops at the listener that handled it";
}

namespace {
// Which subclassed controls saw WM_THEMECHANGED.
struct ThemeChangeWitness {
    // Records each control that received WM_THEMECHANGED through the manager's message event.
    void Receive(TThemeManager*, TControl* control, TMessage& message, bool&) {
        if (message.Msg == WM_THEMECHANGED)
            Seen.insert(control);
    }
    std::set<TControl*> Seen;
};
} // namespace

TEST_F(ThemedForm, SettingOptionsBroadcastsOnlyAfterLoadingAndOnlyOnChange) {
    TThemeManager* manager = Manager();
    ThemeChangeWitness witness;
    manager->OnControlMessage = TControlMessageEvent::Of<&ThemeChangeWitness::Receive>(&witness);
    Counter changes;
    manager->OnThemeChange = TNotifyEvent::Of<&Counter::Notify>(&changes);
    const TThemeOptions current = manager->Options();
    // Setting the same options is no change, so no theme-change event fires.
    manager->SetOptions(current);
    EXPECT_EQ(changes.Count, 0);

    // While loading, a real change raises no event and broadcasts nothing, yet the option is still
    // removed.
    manager->IncludeState(csLoading);
    manager->SetOptions(current - TThemeOptions{toSubclassSplitter});
    manager->ExcludeState(csLoading);
    EXPECT_EQ(changes.Count, 0);
    EXPECT_TRUE(witness.Seen.empty());
    EXPECT_FALSE(manager->Options().Contains(toSubclassSplitter));

    // Restoring the option after loading is a change: the event fires, and the form, the button,
    // the panel, the inner button and the track bar all receive WM_THEMECHANGED.
    manager->SetOptions(current);
    EXPECT_GE(changes.Count, 1);
    for (TControl* c : {static_cast<TControl*>(form), static_cast<TControl*>(button),
                        static_cast<TControl*>(panel), static_cast<TControl*>(innerButton),
                        static_cast<TControl*>(trackBar)})
        EXPECT_TRUE(witness.Seen.contains(c)) << c->ClassName();
    // Compares the masks with the lowest three bits cleared by ~7u, so only the higher option bits
    // must be back as they were.
    EXPECT_EQ(manager->Options().Mask() & ~7u, current.Mask() & ~7u);
}

TEST_F(ThemedForm, CollectingWithoutAParentIsAnAssertionFailure) {
    TThemeManager* manager = Manager();
    // Passing no parent must raise EAssertionFailed with exactly this message; no exception fails
    // the test, and any other exception leaves it.
    try {
        manager->CollectControls(nullptr);
        FAIL() << "no exception";
    } catch (const EAssertionFailed& e) {
        EXPECT_EQ(e.Message(), "Parent of controls to be collected must be valid.");
    }
}

TEST(ThemeManagerMessages, NumbersAndDefaults) {
    // Pins these message numbers and the default options mask, so any change to them fails here.
    EXPECT_EQ(CM_MANAGERRELEASED, 0xBCB2u);
    EXPECT_EQ(CM_VETOSUBCLASSING, 0xB7D0u);
    EXPECT_EQ(DefaultThemeOptions.Mask(), 524279u);
    EXPECT_FALSE(DefaultThemeOptions.Contains(toSubclassAnimate));
    EXPECT_FALSE(DefaultThemeOptions.Contains(toAlternateTabSheetDraw));
    EXPECT_TRUE(DefaultThemeOptions.Contains(toSetTransparency));
}

TEST(ThemeManagerUnit, RegistersTheClassWithItsPublishedOptions) {
    const TClassInfo* cls = GetClass("TThemeManager");
    ASSERT_NE(cls, nullptr);
    ASSERT_NE(cls->Factory(), nullptr);
    const TPropInfo* options = cls->Properties().Find("Options");
    ASSERT_NE(options, nullptr);
    // The published default is 0x7FFF7, the same value as the 524279 checked for
    // DefaultThemeOptions.Mask().
    EXPECT_EQ(options->Default, std::optional<std::int64_t>(0x7FFF7));
    EXPECT_NE(cls->Properties().Find("OnControlMessage"), nullptr);
    EXPECT_NE(cls->Properties().Find("OnAllowSubclassing"), nullptr);
    EXPECT_NE(cls->Properties().Find("OnThemeChange"), nullptr);
}

TEST(ThemeManagerUnit, CheckBoxMetricsCutTheSystemBitmapIntoItsGlyphs) {
    // The system bitmap holds the check-box glyphs in four columns and three
    // rows, each a box with a dark frame: every glyph's first column is
    // frame down its whole height, and the one before it belongs to another.
    constexpr WORD CheckBoxesBitmap = 32759;
    // Loaded from the system's resources with no module handle; a null result fails the test at
    // once.
    const HBITMAP glyphs = ::LoadBitmapA(nullptr, MAKEINTRESOURCEA(CheckBoxesBitmap));
    ASSERT_NE(glyphs, nullptr);
    BITMAP info{};
    ASSERT_EQ(::GetObjectA(glyphs, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 4 * CheckBoxWidth);
    EXPECT_EQ(info.bmHeight, 3 * CheckBoxHeight);
    const HDC dc = ::CreateCompatibleDC(nullptr);
    // The old object is selected back before the DC and the bitmap are deleted, since GDI must not
    // delete a bitmap that is still selected into a DC.
    const HGDIOBJ old = ::SelectObject(dc, glyphs);
    // Checks only the first of the three glyph rows. For each column, the left edge has one colour
    // at row 1, the middle row and row height - 2, and the glyph's centre differs from that
    // colour.
    for (int column = 0; column < 4; ++column) {
        const int left = column * CheckBoxWidth;
        const COLORREF frame = ::GetPixel(dc, left, CheckBoxHeight / 2);
        EXPECT_EQ(::GetPixel(dc, left, 1), frame) << column;
        EXPECT_EQ(::GetPixel(dc, left, CheckBoxHeight - 2), frame) << column;
        EXPECT_NE(::GetPixel(dc, left + CheckBoxWidth / 2, CheckBoxHeight / 2), frame)
            << column << ": the box's inside";
    }
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::DeleteObject(glyphs);
    EXPECT_TRUE(IsWindowsXP);
}

TEST(ThemeManagerUnit, UnthemedManagerInstallsNoHookAndSubclassesOnlyForms) {
    // Themes are off before the manager loads, so it installs no application hook and lists only
    // the form.
    ControlThemes off(false);
    TForm* form = new TForm(Application);
    auto* button = new TButton(form);
    button->SetParent(form);
    auto* manager = new TThemeManager(form);
    manager->Loaded();
    EXPECT_FALSE(manager->AppHookInstalled());
    int index = -1;
    EXPECT_TRUE(manager->List(TThemedClass::tcForm).FindSubclassedControl(form, index));
    EXPECT_EQ(manager->List(TThemedClass::tcButton).Count(), 0);
    // Freeing the form also frees the manager it owns, so no manager is left active.
    Free(form);
    EXPECT_EQ(ActiveThemeManager, nullptr);
}
