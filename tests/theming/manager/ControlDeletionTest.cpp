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

#include <functional>
#include <string>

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

// One way a button goes: Make puts a button on the form and answers the step
// that frees it.
using TFreeStep = std::function<void()>;
struct TWay {
    const char* Name;
    TFreeStep (*Make)(TForm* form, TOwnSpeedButton*& button);
};

const TWay Ways[] = {
    {"Delete",
     [](TForm* form, TOwnSpeedButton*& button) -> TFreeStep {
         button = new TOwnSpeedButton(form);
         return [button] { delete button; };
     }},
    {"Free",
     [](TForm* form, TOwnSpeedButton*& button) -> TFreeStep {
         button = new TOwnSpeedButton(form);
         return [button] { Free(button); };
     }},
    {"Member",
     [](TForm* form, TOwnSpeedButton*& button) -> TFreeStep {
         auto* holder = new TButtonHolder(form);
         button = &holder->Button;
         return [holder] { delete holder; };
     }},
    {"Owner",
     [](TForm*, TOwnSpeedButton*& button) -> TFreeStep {
         auto* owner = new TComponent(nullptr);
         button = new TOwnSpeedButton(owner);
         return [owner] { delete owner; };
     }},
    {"Parent",
     [](TForm* form, TOwnSpeedButton*& button) -> TFreeStep {
         button = new TOwnSpeedButton(form);
         auto* panel = new TPanel(form);
         panel->SetParent(form);
         button->SetParent(panel);
         return [panel] { delete panel; };
     }},
};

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

    ControlThemes themes{true};
    TForm* form = nullptr;
};
} // namespace

const TClassInfo& TOwnSpeedButton::StaticClassInfo() {
    static const TClassInfo info = MakeClassInfo<TOwnSpeedButton>("TOwnSpeedButton");
    return info;
}

TEST_P(ThemedControlDeletion, TheManagerForgetsTheButtonAndGoesCleanly) {
    TOwnSpeedButton* button = nullptr;
    const TFreeStep freeButton = GetParam().Make(form, button);
    if (!button->Parent())
        button->SetParent(form);
    // A manager on the form, loaded as the form reader would load it.
    auto* manager = new TThemeManager(form);
    manager->Loaded();
    TWindowProcList& listed = manager->List(TThemedClass::tcSpeedButton);
    int index = -1;
    ASSERT_TRUE(listed.FindSubclassedControl(button, index));

    TPoisonFreedMemory poison;
    freeButton();
    EXPECT_EQ(TOwnSpeedButton::Destroyed, 1);
    EXPECT_GT(poison.PoisonedBlocks(), 0u);
    EXPECT_EQ(listed.Count(), 0);
    // Freeing the manager restores the procedure of every control it still
    // lists: one it kept would be read from poison.
    delete manager;
    EXPECT_EQ(ActiveThemeManager, nullptr);
}

INSTANTIATE_TEST_SUITE_P(EveryWay, ThemedControlDeletion, ::testing::ValuesIn(Ways),
                         [](const auto& way) { return std::string(way.param.Name); });
