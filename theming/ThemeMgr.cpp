/*
 * Keeps one theming manager active per process and subclasses forms and their controls so that
 * their messages go through per-class themed handlers. Each manager holds one window-procedure
 * list per themed class. ActiveThemeManager, guarded by the unit lock, names the manager that
 * subclasses; any other manager stays passive and forwards option changes and form notifications
 * to it. New forms and recreated windows are queued and taken later by the main-window hook, which
 * a posted WM_NULL wakes. Freeing the active manager sends CM_MANAGERRELEASED so that another
 * manager's hook can take over, and InitializeThemeMgr must run before any manager is created.
 */
#include "theming/ThemeMgr.h"

#include "platform/classes/Properties.h"
#include "platform/controls/WinControl.h"
#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "platform/forms/Screen.h"
#include "platform/graphics/GdiObject.h"
#include "platform/rtl/AssertionFailed.h"
#include "platform/rtl/CriticalSection.h"
#include "theming/ControlClassNames.h"
#include "theming/ThemeSrv.h"
#include "theming/UxTheme.h"

#include <algorithm>
#include <optional>
#include <versionhelpers.h>

// The one manager that subclasses. It is written under the unit lock, except in the destructor
// once FinalizeThemeMgr has freed the lock.
TThemeManager* ActiveThemeManager = nullptr;
// Set by InitializeThemeMgr. While it is false, UpdateControlSubclassing returns at once, so no
// control is subclassed before initialization.
bool IsWindowsXP = false;
// Size of one check-box glyph, filled by LoadCheckBoxMetrics. Both stay 0 if the system bitmap
// cannot be read.
int CheckBoxWidth = 0;
int CheckBoxHeight = 0;

namespace {
// The unit lock: re-entrant, because the destructor's CM_MANAGERRELEASED
// runs the taking-over manager's hook on this thread while it is held.
std::unique_ptr<TCriticalSection> UnitLock;

// Holds the unit lock for a scope; does nothing once the lock is gone.
class TUnitLockGuard : public TCriticalSectionGuard {
public:
    TUnitLockGuard() : TCriticalSectionGuard(UnitLock.get()) {}
};

// One entry per themed class, indexed by the enum value and filled by SetThemedHandler.
// HandleThemedMessage copies the entry on each message, so a replaced handler takes effect from
// the next message.
std::array<TThemedHandler, ThemedClassCount> ThemedHandlers;

// Null services count as not loaded, so SetOptions stops before calling the theme API.
bool LibraryLoaded() {
    const TThemeServices* services = ThemeServicesInstance();
    return services && services->LibraryLoaded();
}

// A static local, built on first use and shared by every use of the Options property.
const TEnumNames& ThemeOptionNames() {
    static const TEnumNames names = {
        "toAllowNonClientArea",   "toAllowControls",         "toAllowWebContent",
        "toSubclassAnimate",      "toSubclassButtons",       "toSubclassCheckListbox",
        "toSubclassDBLookup",     "toSubclassFrame",         "toSubclassGroupBox",
        "toSubclassListView",     "toSubclassPanel",         "toSubclassTabSheet",
        "toSubclassSpeedButtons", "toSubclassSplitter",      "toSubclassStatusBar",
        "toSubclassTrackBar",     "toSubclassWinControl",    "toResetMouseCapture",
        "toSetTransparency",      "toAlternateTabSheetDraw",
    };
    return names;
}

// The list that takes a control and the option that allows it, in the
// order the classes are tested.
struct TClassChoice {
    // ChoiceFor returns the first entry whose class name the control matches. A control matching
    // both the button name and the win-control name therefore lands in the button list, which is
    // why tcWinControl comes last.
    TThemedClass Class;
    // None: the class is always subclassed.
    std::optional<TThemeOption> Option;
};
constexpr TClassChoice ClassChoices[] = {
    {TThemedClass::tcButton, toSubclassButtons},
    {TThemedClass::tcSpeedButton, toSubclassSpeedButtons},
    {TThemedClass::tcGroupBox, toSubclassGroupBox},
    {TThemedClass::tcTabSheet, toSubclassTabSheet},
    {TThemedClass::tcPanel, toSubclassPanel},
    {TThemedClass::tcFrame, toSubclassFrame},
    {TThemedClass::tcListView, toSubclassListView},
    {TThemedClass::tcTrackBar, toSubclassTrackBar},
    {TThemedClass::tcCheckListBox, toSubclassCheckListbox},
    {TThemedClass::tcStatusBar, toSubclassStatusBar},
    {TThemedClass::tcSplitter, toSubclassSplitter},
    {TThemedClass::tcAnimate, toSubclassAnimate},
    {TThemedClass::tcForm, std::nullopt},
    {TThemedClass::tcWinControl, toSubclassWinControl},
};

// Returns a pointer into the static table, which never dangles, or null when no listed name
// matches; the caller then leaves the control alone.
const TClassChoice* ChoiceFor(const TControl* control) {
    for (const TClassChoice& choice : ClassChoices)
        if (IsInstanceOfClassNamed(control, ThemedClassName(choice.Class)))
            return &choice;
    return nullptr;
}

// Only these two options need ApplyFixUps after forms are collected.
bool HasFixUpOptions(TThemeOptions options) {
    return options.Contains(toResetMouseCapture) || options.Contains(toSetTransparency);
}

// Used for a form the hook takes after it is already shown. The second set also erases backgrounds
// and redraws frames, because new options can change the non-client area.
constexpr UINT RedrawLateForm = RDW_INVALIDATE | RDW_VALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW;
constexpr UINT RedrawAfterOptions = RDW_INVALIDATE | RDW_INTERNALPAINT | RDW_ERASE |
                                    RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASENOW | RDW_FRAME;
} // namespace

// cls must be below ThemedClassCount, since std::array's operator[] does not check its index.
void SetThemedHandler(TThemedClass cls, TThemedHandler handler) {
    ThemedHandlers[static_cast<std::size_t>(cls)] = handler;
}

// Publishes Options, read from the field and written through SetOptions with DefaultThemeOptions
// as its default, together with the three events. The table is built once.
const TClassInfo& TThemeManager::StaticClassInfo() {
    static const TClassInfo info =
        MakeClassInfo<TThemeManager>("TThemeManager", [](TPropertyTable& t) {
            TPropertyBuilder<TThemeManager> p(t);
            p.Set("Options", ThemeOptionNames(), &TThemeManager::Options,
                  &TThemeManager::SetOptions, std::optional<TThemeOptions>(DefaultThemeOptions));
            p.Event("OnAllowSubclassing", &TThemeManager::OnAllowSubclassing);
            p.Event("OnControlMessage", &TThemeManager::OnControlMessage);
            p.Event("OnThemeChange", &TThemeManager::OnThemeChange);
        });
    return info;
}

// The lists are made before the design-time return, so List and the destructor find every slot in
// every mode.
TThemeManager::TThemeManager(TComponent* owner) : TComponent(owner) {
    for (int i = 0; i < ThemedClassCount; ++i) {
        const auto cls = static_cast<TThemedClass>(i);
        FLists[static_cast<std::size_t>(i)] =
            std::make_unique<TWindowProcList>(this, ThemedClassName(cls), ThemedClassStub(cls));
    }
    // A design-time manager neither hooks nor touches ActiveThemeManager.
    if (Designing()) {
        FPassive = true;
        return;
    }
    // Without this hook, the manager never drains its queues or sees CM_MANAGERRELEASED, because
    // only ApplicationWindowHook does that. FAppHookInstalled lets the destructor unhook only what
    // was hooked.
    if (IsControlThemingEnabled() && Application) {
        Application->HookMainWindow(TWindowHook::Of<&TThemeManager::HookProc>(this));
        FAppHookInstalled = true;
    }
    TUnitLockGuard lock;
    // A later manager copies the active one's options and stays passive until CM_MANAGERRELEASED
    // or BecomeActiveManager gives it the role.
    if (ActiveThemeManager) {
        FPassive = true;
        FOptions = ActiveThemeManager->FOptions;
    } else {
        ActiveThemeManager = this;
    }
}

TThemeManager::~TThemeManager() {
    // Every replaced procedure is back before this manager stops being active.
    for (auto& list : FLists)
        list.reset();
    // The hook is removed before the release message is sent. Otherwise this manager's own hook
    // could run on the message and claim again the role it is giving up.
    if (!Designing()) {
        if (FAppHookInstalled && Application)
            Application->UnhookMainWindow(TWindowHook::Of<&TThemeManager::HookProc>(this));
        FAppHookInstalled = false;
        if (UnitLock) {
            TUnitLockGuard lock;
            // Only the active manager hands over. SendMessageA is synchronous, so another
            // manager's hook has taken the role before the destructor returns, all while this lock
            // is held.
            if (ActiveThemeManager == this) {
                ActiveThemeManager = nullptr;
                if (Application && Application->Handle())
                    ::SendMessageA(Application->Handle(), CM_MANAGERRELEASED, 0, 0);
            }
        } else if (ActiveThemeManager == this) {
            // Shutdown already freed the lock: no hand-over, but no dangling pointer.
            ActiveThemeManager = nullptr;
        }
    }
}

// Dereferences without checking, so it is valid only while the lists exist, which is not the case
// after the destructor resets them.
TWindowProcList& TThemeManager::List(TThemedClass cls) const {
    return *FLists[static_cast<std::size_t>(cls)];
}

// Forms are collected after streaming, so the loaded Options decide which classes get subclassed.
// A passive manager waits for the hand-over instead.
void TThemeManager::Loaded() {
    if (ActiveThemeManager == this && !Designing())
        CollectForms();
    TComponent::Loaded();
}

void TThemeManager::Notification(TComponent* component, TOperation operation) {
    if (!Designing() && component != this) {
        if (operation == opInsert) {
            // A component is announced from its base constructor, before its
            // class is known: a component still of the base class may become
            // a form, and the hook sorts it out.
            const bool mayBeForm = dynamic_cast<TCustomForm*>(component) ||
                                   &component->ClassType() == &TComponent::StaticClassInfo();
            if (mayBeForm) {
                // A passive manager passes the component on, so the form lands in the active
                // manager's queue.
                if (ActiveThemeManager == this)
                    QueueForm(component);
                else if (ActiveThemeManager)
                    ActiveThemeManager->Notification(component, operation);
            }
        } else {
            // Removal empties both queues first, so the hook never touches a freed component.
            std::erase(FPendingForms, component);
            std::erase(FPendingRecreations, component);
            if (auto* control = dynamic_cast<TControl*>(component)) {
                if (ActiveThemeManager == this)
                    UpdateControlSubclassing(control, false);
                // Whatever the theming state or this manager's role: a
                // control without a window gets no WM_DESTROY, and no list
                // may keep a freed control.
                ForgetControl(control);
            }
            // One that is no control any more (its derived parts destroyed,
            // a member or a local) is still forgotten, by identity.
            for (auto& list : FLists)
                if (list)
                    list->Drop(component);
        }
    }
    TComponent::Notification(component, operation);
}

// Duplicates are ignored. Only the first entry in an empty queue posts a wake-up: three forms made
// in a row post one WM_NULL, and the hook drains all three.
void TThemeManager::QueueForm(TComponent* component) {
    if (std::ranges::find(FPendingForms, component) != FPendingForms.end())
        return;
    // The component may be freed before the hook takes it.
    FreeNotification(component);
    const bool wake = FPendingForms.empty();
    FPendingForms.push_back(component);
    if (wake)
        WakeHook();
}

// WM_NULL does nothing by itself; it only passes through the main-window hook so that
// ApplicationWindowHook runs. Without a handle, the queue waits for the next message that reaches
// the hook.
void TThemeManager::WakeHook() {
    if (Application && Application->Handle())
        ::PostMessageA(Application->Handle(), WM_NULL, 0, 0);
}

// The erase comes first so a queued form is not subclassed twice. FreeNotification makes sure its
// removal reaches Notification.
void TThemeManager::SubclassForm(TCustomForm* form) {
    std::erase(FPendingForms, form);
    List(TThemedClass::tcForm).SubclassControl(form);
    FreeNotification(form);
}

// The control is removed from every list that holds it; index is only an output that goes unused
// here.
void TThemeManager::ForgetControl(TControl* control) {
    for (auto& list : FLists) {
        int index = -1;
        if (list && list->FindSubclassedControl(control, index))
            list->UnsubclassControl(control);
    }
}

// The hook never marks a message handled, so every main-window message still gets its usual
// processing.
void TThemeManager::HookProc(TMessage& message, bool& handled) {
    handled = ApplicationWindowHook(message);
}

bool TThemeManager::ApplicationWindowHook(TMessage& message) {
    // CM_MANAGERRELEASED arrives while the releasing destructor holds the lock. The first hook to
    // run takes the role; later hooks find it taken and stay passive.
    if (message.Msg == CM_MANAGERRELEASED) {
        TUnitLockGuard lock;
        if (!ActiveThemeManager) {
            ActiveThemeManager = this;
            FPassive = false;
            CollectForms();
        }
    }
    // Queues are drained on every main-window message, not only on wake-ups.
    TakePendingForms();
    TakePendingRecreations();
    if (message.Msg == WM_THEMECHANGED) {
        RefreshOptionsFromTheme();
        TriggerThemeChange();
    }
    return false;
}

// Each form is erased before it is handled, so the erase in SubclassForm finds nothing, and forms
// queued during handling are still taken. A queued component that turned out not to be a form is
// dropped.
void TThemeManager::TakePendingForms() {
    // Only the active manager subclasses; one that loses that role has its
    // queue emptied then (BecomeActiveManager).
    if (ActiveThemeManager != this)
        return;
    while (!FPendingForms.empty()) {
        auto* form = dynamic_cast<TCustomForm*>(FPendingForms.front());
        FPendingForms.erase(FPendingForms.begin());
        if (!form)
            continue;
        SubclassForm(form);
        CollectControls(form);
        if (HasFixUpOptions(FOptions))
            ApplyFixUps(form);
        // A form that is already shown is repainted so its themed drawing appears at once.
        if (form->HandleAllocated())
            ::RedrawWindow(form->Handle(), nullptr, nullptr, RedrawLateForm);
    }
}

// Walks a copy, because entries are erased during the walk. A finished window gets its handle made
// and its new children collected before it leaves the queue.
void TThemeManager::TakePendingRecreations() {
    if (ActiveThemeManager != this)
        return;
    // A window still being made again stays queued: the hook may run while
    // the old one is going (activation messages), and its WM_DESTROY must
    // still find it queued. The wake-up posted with it comes after.
    for (TControl* control : std::vector<TControl*>(FPendingRecreations)) {
        if (control->ControlState().Contains(csRecreating) || !IsPendingRecreation(control))
            continue;
        if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
            windowed->HandleNeeded();
            CollectControls(windowed);
        }
        std::erase(FPendingRecreations, control);
    }
}

// A passive manager forwards to the active one, with the re-entrant lock still held, so the
// options live in one place. An equal value returns early and broadcasts nothing.
void TThemeManager::SetOptions(TThemeOptions value) {
    TUnitLockGuard lock;
    if (ActiveThemeManager && ActiveThemeManager != this) {
        ActiveThemeManager->SetOptions(value);
        return;
    }
    if (value == FOptions)
        return;
    FOptions = value;
    // A passive or design-time manager stores the value but applies none of it.
    if (!LibraryLoaded() || FPassive || Designing())
        return;
    UxTheme::SetThemeAppProperties(value.Mask() & 7);
    // While streaming, the value reaches the theme API but nothing is broadcast; Loaded then
    // collects the forms.
    if (Loading() || ComponentState().Contains(csReading))
        return;
    // Forms get WM_THEMECHANGED directly, then the application window does, which runs this
    // manager's hook and so fires OnThemeChange, and last every form with a window is repainted.
    RefreshOptionsFromTheme();
    BroadcastThemeChange();
    if (Application && Application->Handle())
        ::SendMessageA(Application->Handle(), WM_THEMECHANGED, 0, 0);
    if (Screen)
        for (int i = 0; i < Screen->FormCount(); ++i)
            if (Screen->Forms(i)->HandleAllocated())
                ::RedrawWindow(Screen->Forms(i)->Handle(), nullptr, nullptr, RedrawAfterOptions);
}

// The low three bits of the options are replaced by the theme API's app properties. For example,
// mask 0x1F5 with properties 3 gives (0x1F5 & ~7) | 3 = 0x1F3.
void TThemeManager::RefreshOptionsFromTheme() {
    TThemeServices* services = ThemeServicesInstance();
    if (!services)
        return;
    services->RefreshThemeState();
    if (services->LibraryLoaded() && !Designing()) {
        const DWORD bits = UxTheme::GetThemeAppProperties();
        FOptions = TThemeOptions::FromMask((FOptions.Mask() & ~std::uint32_t{7}) |
                                           (static_cast<std::uint32_t>(bits) & 7));
    }
}

void TThemeManager::BroadcastThemeChange() {
    if (!Screen)
        return;
    for (int i = 0; i < Screen->FormCount(); ++i) {
        TCustomForm* form = Screen->Forms(i);
        form->Perform(WM_THEMECHANGED, 0, 0);
        BroadcastToChildren(form);
    }
}

// Only windowed children that have a handle get the message. List views and cool bars are
// recreated instead of walked into, so their children are rebuilt rather than messaged.
void TThemeManager::BroadcastToChildren(TWinControl* parent) {
    for (int i = 0; i < parent->ControlCount(); ++i) {
        auto* child = dynamic_cast<TWinControl*>(parent->Controls(i));
        if (!child)
            continue;
        if (child->HandleAllocated())
            child->Perform(WM_THEMECHANGED, 0, 0);
        if (IsInstanceOfClassNamed(child, "TCustomListView") ||
            IsInstanceOfClassNamed(child, "TCoolBar"))
            child->RecreateWnd();
        else
            BroadcastToChildren(child);
    }
}

// Rebuilds from scratch: the lists are cleared, then every screen form is subclassed directly
// without an Options check and its controls are collected. Fix-ups run once for all forms, passed
// null.
void TThemeManager::CollectForms() {
    if (FPassive || Designing())
        return;
    ClearLists();
    if (Screen)
        for (int i = 0; i < Screen->FormCount(); ++i) {
            SubclassForm(Screen->Forms(i));
            CollectControls(Screen->Forms(i));
        }
    if (HasFixUpOptions(FOptions))
        ApplyFixUps(nullptr);
}

void TThemeManager::CollectControls(TWinControl* parent) {
    // A null parent raises an exception, even for a passive manager.
    if (!parent)
        throw EAssertionFailed("Parent of controls to be collected must be valid.");
    if (FPassive || Designing())
        return;
    // A copy: subclassing may make windows, which can change the child list.
    const std::vector<TControl*> children = parent->ControlList();
    for (TControl* child : children) {
        UpdateControlSubclassing(child, true);
        if (auto* windowed = dynamic_cast<TWinControl*>(child);
            windowed && windowed->ControlCount())
            CollectControls(windowed);
    }
}

// With enable false, every path that finds a list ends in UnsubclassControl, whatever the options
// say. With enable true, the control is subclassed only if its class option is set,
// OnAllowSubclassing agrees and the control answers 0 to CM_VETOSUBCLASSING; if either of the last
// two refuses, it is unsubclassed.
void TThemeManager::UpdateControlSubclassing(TControl* control, bool enable) {
    if (!IsWindowsXP || !control)
        return;
    // Only the active manager subclasses; any manager may let go.
    if (enable && (FPassive || Designing()))
        return;
    const TClassChoice* choice = nullptr;
    // Without control theming, only list views are considered.
    if (!IsControlThemingEnabled()) {
        if (!IsInstanceOfClassNamed(control, ThemedClassName(TThemedClass::tcListView)))
            return;
        choice = ChoiceFor(control);
    } else {
        choice = ChoiceFor(control);
    }
    if (!choice)
        return;
    TWindowProcList* list = FLists[static_cast<std::size_t>(choice->Class)].get();
    if (!list)
        return;
    if (enable && choice->Option && !FOptions.Contains(*choice->Option))
        return;
    if (enable && choice->Class == TThemedClass::tcForm)
        std::erase(FPendingForms, control);
    // A list view that already has a window but is not yet subclassed is asked, by a posted
    // message, to remake its window later.
    if (enable && choice->Class == TThemedClass::tcListView) {
        int index = -1;
        auto* windowed = dynamic_cast<TWinControl*>(control);
        if (!list->FindSubclassedControl(control, index) && windowed && windowed->HandleAllocated())
            ::PostMessageA(windowed->Handle(), CM_RECREATEWND, 0, 0);
    }
    if (enable && DoAllowSubclassing(control) && control->Perform(CM_VETOSUBCLASSING, 0, 0) == 0) {
        list->SubclassControl(control);
        control->FreeNotification(this);
        if (auto* windowed = dynamic_cast<TWinControl*>(control);
            windowed && windowed->ControlCount())
            CollectControls(windowed);
    } else {
        list->UnsubclassControl(control);
    }
}

// Without control theming only the list-view list is cleared, which matches
// UpdateControlSubclassing, since it then handles list views only.
void TThemeManager::ClearLists() {
    List(TThemedClass::tcListView).Clear();
    if (!IsControlThemingEnabled())
        return;
    for (TThemedClass cls :
         {TThemedClass::tcCheckListBox, TThemedClass::tcStatusBar, TThemedClass::tcAnimate,
          TThemedClass::tcTrackBar, TThemedClass::tcSpeedButton, TThemedClass::tcButton,
          TThemedClass::tcTabSheet, TThemedClass::tcWinControl, TThemedClass::tcGroupBox,
          TThemedClass::tcForm, TThemedClass::tcPanel, TThemedClass::tcFrame})
        List(cls).Clear();
}

// Clears every list, including those ClearLists skips; this is used when a manager loses the
// active role.
void TThemeManager::ClearAllLists() {
    for (auto& list : FLists)
        if (list)
            list->Clear();
}

// Works depth first, children before their parent, and covers windowed controls only; the parent
// itself stays subclassed.
void TThemeManager::UnsubclassChildren(TWinControl* parent) {
    const std::vector<TControl*> children = parent->ControlList();
    for (TControl* child : children)
        if (auto* windowed = dynamic_cast<TWinControl*>(child)) {
            UnsubclassChildren(windowed);
            UpdateControlSubclassing(windowed, false);
        }
}

// The check before the lock only skips the work when this manager is already active. The previous
// manager goes passive with empty lists and queues, and this one collects everything again.
void TThemeManager::BecomeActiveManager() {
    if (ActiveThemeManager == this)
        return;
    TUnitLockGuard lock;
    if (TThemeManager* previous = ActiveThemeManager) {
        previous->FPassive = true;
        previous->ClearAllLists();
        // The collection below takes every form and control again.
        previous->FPendingForms.clear();
        previous->FPendingRecreations.clear();
    }
    ActiveThemeManager = this;
    FPassive = false;
    CollectForms();
}

// Duplicates are ignored, and only the entry into an empty queue posts a wake-up.
void TThemeManager::QueueRecreation(TControl* control) {
    if (IsPendingRecreation(control))
        return;
    // The new window's children are collected by the hook: make sure it runs.
    const bool wake = FPendingRecreations.empty();
    FPendingRecreations.push_back(control);
    FreeNotification(control);
    if (wake)
        WakeHook();
}

bool TThemeManager::IsPendingRecreation(TControl* control) const {
    return std::ranges::find(FPendingRecreations, control) != FPendingRecreations.end();
}

void TThemeManager::DropPendingRecreation(TControl* control) {
    std::erase(FPendingRecreations, control);
}

// Subclassing is allowed by default; the event may set allow to false.
bool TThemeManager::DoAllowSubclassing(TControl* control) {
    bool allow = true;
    if (OnAllowSubclassing)
        OnAllowSubclassing(this, control, allow);
    return allow;
}

// Duplicates are kept, and RemoveListener removes only the first equal entry, so each add needs
// its own remove.
void TThemeManager::AddListener(const TControlMessageEvent& listener) {
    FMessageListeners.push_back(listener);
}

void TThemeManager::RemoveListener(const TControlMessageEvent& listener) {
    if (auto it = std::ranges::find(FMessageListeners, listener); it != FMessageListeners.end())
        FMessageListeners.erase(it);
}

// OnControlMessage goes first, and if it handles the message the listeners are skipped. Listeners
// then run in order until one handles it. With A, B and C, if B raises, B is erased, i stays 1,
// and C runs next.
bool TThemeManager::ControlMessageDispatch(TControl* control, TMessage& message) {
    bool handled = false;
    if (OnControlMessage) {
        OnControlMessage(this, control, message, handled);
        if (handled)
            return true;
    }
    std::size_t i = 0;
    while (i < FMessageListeners.size() && !handled) {
        try {
            // The listener is copied first, so a change to the vector during the call cannot
            // destroy the callable that is running.
            const TControlMessageEvent listener = FMessageListeners[i];
            listener(this, control, message, handled);
            ++i;
        } catch (...) {
            // A raising listener is dropped: exactly this entry, and the
            // walk goes on with the one that moved into its place.
            FMessageListeners.erase(FMessageListeners.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    return handled;
}

void TThemeManager::TriggerThemeChange() {
    if (OnThemeChange)
        OnThemeChange(this);
}

bool TThemeManager::IsScrollingControl(TControl* control) const {
    return IsInstanceOfClassNamed(control, "TScrollingWinControl") ||
           IsInstanceOfClassNamed(control, "TCustomGrid") ||
           IsInstanceOfClassNamed(control, "TCustomRichEdit");
}

// A prelude always runs first. If a listener handles the message, the saved procedure runs only
// when PassesHandled is set. Otherwise the cases run, needing control theming unless RunsUnthemed
// is set, and when they return false or cannot run, the saved procedure gets the message.
void TThemeManager::HandleThemedMessage(TThemedClass cls, TControl* control, TMessage& message) {
    const TThemedHandler handler = ThemedHandlers[static_cast<std::size_t>(cls)];
    if (handler.Prelude)
        handler.Prelude(*this, control, message);
    if (ControlMessageDispatch(control, message)) {
        if (TWindowProcList* list = FLists[static_cast<std::size_t>(cls)].get();
            list && handler.PassesHandled)
            list->CallSavedWindowProc(control, message);
        return;
    }
    if (handler.Cases && (handler.RunsUnthemed || IsControlThemingEnabled()) &&
        RunCases(handler.Cases, control, message))
        return;
    if (TWindowProcList* list = FLists[static_cast<std::size_t>(cls)].get())
        list->CallSavedWindowProc(control, message);
}

bool TThemeManager::RunCases(TThemedCases cases, TControl* control, TMessage& message) noexcept {
    // The boundary of every handler: themed painting never raises into the
    // window procedure. A case that failed has drawn what it could and
    // counts as having taken the message.
    try {
        return cases(*this, control, message);
    } catch (...) {
        return true;
    }
}

// For example, a bitmap 52 pixels wide and 39 tall gives 13 by 13. When loading fails, or
// GetObjectA returns less than the full struct, the previous values stay.
void LoadCheckBoxMetrics() {
    // The system bitmap holds the check-box glyphs in four columns and
    // three rows.
    constexpr WORD CheckBoxesBitmap = 32759;
    TGdiObject<HBITMAP> glyphs(::LoadBitmapA(nullptr, MAKEINTRESOURCEA(CheckBoxesBitmap)));
    BITMAP info{};
    if (glyphs && ::GetObjectA(glyphs.Get(), sizeof(info), &info) == sizeof(info)) {
        CheckBoxWidth = info.bmWidth / 4;
        CheckBoxHeight = info.bmHeight / 3;
    }
}

// The lock is made first, because a manager created before it exists would run its guards with a
// null lock.
void InitializeThemeMgr() {
    UnitLock = std::make_unique<TCriticalSection>();
    LoadCheckBoxMetrics();
    IsWindowsXP = ::IsWindowsXPOrGreater();
    RegisterClasses<TThemeManager>();
}

// Stubs are released while the lock still exists. Managers freed after this take the destructor's
// lockless branch.
void FinalizeThemeMgr() {
    ReleaseLeftStubs();
    UnitLock.reset();
}
