// However a themed control goes, the manager's lists forget it before its
// memory does: freeing the manager afterwards touches nothing freed. Freed
// memory is poisoned, so a list that kept the control faults or counts it.

#include "ManagerEnvironment.h"

#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "platform/stdctrls/GlyphButtons.h"
#include "platform/stdctrls/Panels.h"
#include "theming/ThemeMgr.h"
#include "tests/support/TestHeap.h"

#include <gtest/gtest.h>

namespace {
// A speed button of a class of its own, as a program derives one.
class TOwnSpeedButton : public TSpeedButton {
    TESSARO_CLASS(TOwnSpeedButton, TSpeedButton)
public:
    using TSpeedButton::TSpeedButton;
    ~TOwnSpeedButton() override { ++Destroyed; }
    static inline int Destroyed = 0;
};

// A button that lives inside another object, not on its own allocation.
struct TButtonHolder {
    explicit TButtonHolder(TComponent* owner) : Button(owner) {}
    TOwnSpeedButton Button;
};

enum class TWay { Delete, Free, Member, Owner, Parent };

const char* WayName(const ::testing::TestParamInfo<TWay>& info) {
    constexpr const char* names[] = {"Delete", "Free", "Member", "Owner", "Parent"};
    return names[static_cast<int>(info.param)];
}

class ThemedControlDeletion : public ::testing::TestWithParam<TWay> {
protected:
    void SetUp() override {
        ASSERT_TRUE(IsControlThemingEnabled()) << "the visual style must be active";
        form = new TForm(Application);
        form->SetBounds(10, 10, 300, 200);
        form->HandleNeeded();
        TOwnSpeedButton::Destroyed = 0;
    }
    void TearDown() override { Free(form); }

    bool Listed(TControl* control) const {
        int index = -1;
        return manager->List(TThemedClass::tcSpeedButton).FindSubclassedControl(control, index);
    }

    ControlThemes themes{true};
    TForm* form = nullptr;
    TThemeManager* manager = nullptr;
};
} // namespace

const TClassInfo& TOwnSpeedButton::StaticClassInfo() {
    static const TClassInfo info = MakeClassInfo<TOwnSpeedButton>("TOwnSpeedButton");
    return info;
}

TEST_P(ThemedControlDeletion, TheManagerForgetsTheButtonAndGoesCleanly) {
    TButtonHolder* holder = nullptr;
    TComponent* owner = nullptr;
    TPanel* panel = nullptr;
    TOwnSpeedButton* button = nullptr;
    switch (GetParam()) {
    case TWay::Member:
        holder = new TButtonHolder(form);
        button = &holder->Button;
        break;
    case TWay::Owner:
        owner = new TComponent(nullptr);
        button = new TOwnSpeedButton(owner);
        break;
    default:
        button = new TOwnSpeedButton(form);
        break;
    }
    TWinControl* parent = form;
    if (GetParam() == TWay::Parent) {
        panel = new TPanel(form);
        panel->SetParent(form);
        parent = panel;
    }
    button->SetParent(parent);
    // A manager on the form, loaded as the form reader would load it.
    manager = new TThemeManager(form);
    manager->Loaded();
    ASSERT_TRUE(Listed(button));

    {
        TPoisonFreedMemory poison;
        switch (GetParam()) {
        case TWay::Delete:
            delete button;
            break;
        case TWay::Free:
            Free(button);
            break;
        case TWay::Member:
            delete holder;
            break;
        case TWay::Owner:
            delete owner;
            break;
        case TWay::Parent:
            delete panel;
            break;
        }
        EXPECT_EQ(TOwnSpeedButton::Destroyed, 1);
        EXPECT_GT(poison.PoisonedBlocks(), 0u);
        EXPECT_EQ(manager->List(TThemedClass::tcSpeedButton).Count(), 0);
        // Freeing the manager restores the procedure of every control it
        // still lists: one it kept would be read from poison.
        delete manager;
        EXPECT_EQ(ActiveThemeManager, nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryWay, ThemedControlDeletion,
                         ::testing::Values(TWay::Delete, TWay::Free, TWay::Member, TWay::Owner,
                                           TWay::Parent),
                         WayName);
