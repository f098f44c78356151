// However a list item or a change link goes, the list forgets it before its
// memory does. Freed memory is poisoned, so a list that kept a pointer
// counts it, or faults when it frees or calls it again.

#include "components/data/kitdatalists.h"
#include "platform/classes/StringList.h"
#include "tests/support/TestHeap.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// A string item of a class of its own, as a program derives one.
class TOwnStringItem : public TKitStringListItem {
    TESSARO_CLASS(TOwnStringItem, TKitStringListItem)
public:
    using TKitStringListItem::TKitStringListItem;
};

// An item that lives inside another object, not on its own allocation.
struct TItemHolder {
    explicit TItemHolder(TKitCustomContainer* list) : Item(list) {}
    TOwnStringItem Item;
};

enum class TWay { Delete, Free, Member };

const char* WayName(const ::testing::TestParamInfo<TWay>& info) {
    constexpr const char* names[] = {"Delete", "Free", "Member"};
    return names[static_cast<int>(info.param)];
}

void AddLine(TKitStringList& list, TKitStringListItem* item, const std::string& line) {
    list.AddItem(item);
    item->Items()->Add(line);
}

class StringItemDeletion : public ::testing::TestWithParam<TWay> {};
} // namespace

const TClassInfo& TOwnStringItem::StaticClassInfo() {
    static const TClassInfo info = MakeClassInfo<TOwnStringItem>("TOwnStringItem");
    return info;
}

TEST_P(StringItemDeletion, TheListForgetsTheItemAndLoadsAgain) {
    TTempFolder folder;
    const std::string file = folder.File("zwei.sll");
    auto* list = new TKitStringList(nullptr);
    auto* holder = GetParam() == TWay::Member ? new TItemHolder(list) : nullptr;
    TKitStringListItem* first = holder ? &holder->Item : new TOwnStringItem(list);
    AddLine(*list, first, "eins");
    AddLine(*list, new TOwnStringItem(list), "zwei");
    TKitStringListItem* second = list->Items(1);
    list->SaveToListFile(file);
    ASSERT_EQ(list->Count(), 2);

    TPoisonFreedMemory poison;
    if (holder)
        delete holder;
    else if (GetParam() == TWay::Free)
        Free(first);
    else
        delete first;
    EXPECT_GT(poison.PoisonedBlocks(), 0u);
    ASSERT_EQ(list->Count(), 1);
    EXPECT_EQ(list->Items(0), second);
    EXPECT_EQ(list->ComponentCount(), 1);

    // Loading clears the list first: an item it kept would be freed twice.
    list->LoadFromListFile(file);
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ(list->Items(0)->Items()->Get(0), "eins");
    EXPECT_EQ(list->Items(1)->Items()->Get(0), "zwei");
    delete list;
}

INSTANTIATE_TEST_SUITE_P(EveryWay, StringItemDeletion,
                         ::testing::Values(TWay::Delete, TWay::Free, TWay::Member), WayName);

TEST(ChangeLinkDeletion, ALinkDeletedLeavesItsListAndAListDeletedLeavesItsLinks) {
    auto* list = new TKitStringList(nullptr);
    auto* kept = new TKitChangeLink;
    auto* dropped = new TKitChangeLink;
    list->AddChangeLink(kept);
    list->AddChangeLink(dropped);

    TPoisonFreedMemory poison;
    delete dropped;
    ASSERT_EQ(list->ChangeLinkCount(), 1);
    EXPECT_EQ(list->ChangeLink(0), kept);
    // A change calls every link still registered: none of them freed.
    list->AddItem();

    delete list;
    EXPECT_EQ(kept->Container(), nullptr);
    // The link does not go back to its freed list.
    delete kept;
    EXPECT_GE(poison.PoisonedBlocks(), 3u);
}
