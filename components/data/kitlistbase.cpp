/*
 * Keeps the change-link registry, the item record header codec and the item sequence that all kit
 * lists share. A container holds raw pointers to links that controls own. AddChangeLink and
 * RemoveChangeLink keep each link's FContainer and the container's FLinks in step, so either side
 * can be freed first. A custom container owns its items as components and keeps them in FItems in
 * list order, with each item's FListed flag mirroring that membership. AddItem, List and Unlist
 * keep both in step, and Notification unlists an item that was freed elsewhere. Bulk reads hold a
 * TDecodeBudget sized by FDecodeLimit for their whole duration; item-block and list-file reads
 * also clear first and run inside UpdateAsOneChange.
 */
#include "components/data/kitlistbase.h"

#include "components/codec/kiterrors.h"
#include "components/codec/kititemstream.h"
#include "components/codec/kitlistfile.h"
#include "platform/classes/Properties.h"
#include "platform/classes/Stream.h"
#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// ---------------------------------------------------------------------------
// TKitChangeLink

const TClassInfo& TKitChangeLink::StaticClassInfo() {
    // Built on the first call; the function-local static makes every later call return the same
    // record.
    static const TClassInfo info = MakeClassInfo<TKitChangeLink>("TKitChangeLink");
    return info;
}

TKitChangeLink::~TKitChangeLink() {
    // A link that is still registered makes the container drop its pointer here, so a link freed
    // before its container leaves no stale entry in FLinks.
    if (FContainer)
        FContainer->RemoveChangeLink(this);
}

void TKitChangeLink::Change() {
    // Sender is the current container, which is null once the link has been removed.
    if (OnChange)
        OnChange(FContainer);
}

// ---------------------------------------------------------------------------
// TKitBaseContainer

const TClassInfo& TKitBaseContainer::StaticClassInfo() {
    static const TClassInfo info = MakeClassInfo<TKitBaseContainer>("TKitBaseContainer");
    return info;
}

TKitBaseContainer::TKitBaseContainer(TComponent* owner) : TKitComponent(owner) {}

TKitBaseContainer::~TKitBaseContainer() {
    // Removing from the back clears each link's FContainer. Links that outlive the container then
    // see Container() as null, and their destructors do not call back into it.
    while (FLinks.Count() > 0)
        RemoveChangeLink(FLinks[FLinks.Count() - 1]);
}

void TKitBaseContainer::Change() {
    // A link's handler may unregister links: walk a snapshot and skip those
    // that left meanwhile.
    std::vector<TKitChangeLink*> links;
    for (int i = 0; i < FLinks.Count(); ++i)
        links.push_back(FLinks[i]);
    // IndexOf on each step skips a link removed by an earlier handler; a link added during the
    // walk is not in the snapshot and is not called this time.
    for (TKitChangeLink* link : links)
        if (FLinks.IndexOf(link) >= 0)
            link->Change();
    // Runs only after every link has been called.
    TKitComponent::Change();
}

void TKitBaseContainer::AddChangeLink(TKitChangeLink* link) {
    // A null link is ignored rather than listed.
    if (!link)
        return;
    // Detaching from the previous container first keeps a link in at most one FLinks. Re-adding a
    // link to this same container removes it and appends it again, so it moves to the end.
    if (link->FContainer)
        link->FContainer->RemoveChangeLink(link);
    link->FContainer = this;
    FLinks.Add(link);
}

void TKitBaseContainer::RemoveChangeLink(TKitChangeLink* link) {
    // A link not held here gives a negative index, including one already removed, so a repeated
    // removal does nothing.
    const int index = FLinks.IndexOf(link);
    if (index < 0)
        return;
    link->FContainer = nullptr;
    FLinks.Delete(index);
}

// ---------------------------------------------------------------------------
// TKitListItem

const TClassInfo& TKitListItem::StaticClassInfo() {
    static const TClassInfo info = MakeClassInfo<TKitListItem>("TKitListItem");
    return info;
}

TKitListItem::TKitListItem(TComponent* owner) : TKitComponent(owner) {}

void TKitListItem::SetDescription(const std::string& value) {
    FDescription = value;
}

void TKitListItem::SetIdent(std::uint16_t value) {
    FIdent = value;
}

// Example: Compressed set, description "a", ident 0 gives 0x01|0x02 = 0x03. An ident of 0 is not
// written, so a zero ident and an absent one read back the same.
std::uint8_t TKitListItem::ItemFlags() {
    std::uint8_t flags = 0;
    if (FCompressed)
        flags |= ItemFlagCompressed;
    if (!FDescription.empty())
        flags |= ItemFlagDescription;
    if (FIdent != 0)
        flags |= ItemFlagIdent;
    return flags;
}

void TKitListItem::Change() {
    TKitComponent::Change();
    // The owner is checked by type on each call: an item with no owner, or with another kind of
    // owner, raises only its own change.
    auto* container = dynamic_cast<TKitCustomContainer*>(Owner());
    if (container && container->OnChange)
        container->OnChange(this);
}

void TKitListItem::AssignHeader(const TKitListItem& source) {
    FCompressed = source.FCompressed;
    FDescription = source.FDescription;
    FIdent = source.FIdent;
}

// Fields follow the flags in a fixed order, description then ident, matching WriteHeader. The
// ident travels as 32 bits and only the low 16 are kept, e.g. 0x00012345 reads as 0x2345.
TKitItemHeader ReadItemHeader(TStream& stream) {
    TKitItemHeader header;
    header.Flags = ::ReadByte(stream);
    if (header.Flags & ItemFlagDescription)
        ReadShortStr(stream, header.Description);
    if (header.Flags & ItemFlagIdent)
        header.Ident =
            static_cast<std::uint16_t>(static_cast<std::uint32_t>(::ReadInt32(stream)) & 0xFFFF);
    return header;
}

void TKitListItem::SetHeader(const TKitItemHeader& header) {
    FCompressed = header.Compressed();
    FDescription = header.Description;
    FIdent = header.Ident;
}

std::uint8_t TKitListItem::ReadHeader(TStream& stream) {
    const TKitItemHeader header = ReadItemHeader(stream);
    SetHeader(header);
    return header.Flags;
}

// The flags are computed once and drive both the flags byte and which optional fields follow, so
// the record matches what ReadItemHeader expects.
void TKitListItem::WriteHeader(TStream& stream) {
    const std::uint8_t flags = ItemFlags();
    ::WriteByte(stream, flags);
    if (flags & ItemFlagDescription)
        WriteShortStr(stream, FDescription);
    // The 16-bit ident is widened to the 32 bits that ReadItemHeader reads back.
    if (flags & ItemFlagIdent)
        ::WriteInt32(stream, FIdent);
}

TComponent* TKitListItem::GetParentComponent() const {
    return dynamic_cast<TKitCustomContainer*>(Owner());
}

// A value that is not a custom container leaves the item where it is.
void TKitListItem::SetParentComponent(TComponent* value) {
    if (auto* container = dynamic_cast<TKitCustomContainer*>(value))
        container->AddItem(this);
}

// ---------------------------------------------------------------------------
// TKitCustomContainer

const TClassInfo& TKitCustomContainer::StaticClassInfo() {
    static const TClassInfo info =
        MakeClassInfo<TKitCustomContainer>("TKitCustomContainer", [](TPropertyTable& t) {
            TPropertyBuilder<TKitCustomContainer> p(t);
            p.String("About", &TKitCustomContainer::About, &TKitCustomContainer::SetAbout);
        });
    return info;
}

TKitCustomContainer::TKitCustomContainer(TComponent* owner) : TKitBaseContainer(owner) {}

TKitCustomContainer::~TKitCustomContainer() {
    // The items are owned components. Freed here rather than by the component
    // destruction, so that a plain delete too frees them as a list, without
    // telling each of them of the others.
    DestroyComponents();
}

void TKitCustomContainer::SetItemClass(const TClassInfo& cls, TKitListKind kind) {
    FItemClass = &cls;
    FListKind = kind;
    // The first list of a kind registers its item class for the form reader;
    // later lists leave the registry alone.
    static std::vector<const TClassInfo*> registered;
    // Identity of the TClassInfo record decides. The static vector lives for the whole process, so
    // each class is registered once however many lists use it.
    if (std::find(registered.begin(), registered.end(), &cls) == registered.end()) {
        RegisterClass(cls);
        registered.push_back(&cls);
    }
}

int TKitCustomContainer::IndexOf(const TKitListItem* item) const {
    return FItems.IndexOf(item);
}

TKitListItem* TKitCustomContainer::MakeItem() {
    // A missing class or factory leaves made null. A factory result that is not a list item is
    // freed before the error is raised.
    TComponent* made = FItemClass && FItemClass->Factory() ? FItemClass->Factory()(this) : nullptr;
    auto* item = dynamic_cast<TKitListItem*>(made);
    if (!item) {
        Free(made);
        throw EAbstractError("Abstrakter Fehler");
    }
    return item;
}

int TKitCustomContainer::List(TKitListItem* item) {
    // FListed is set together with the add, so the flag and FItems agree; the returned value is
    // the new item's index.
    item->FListed = true;
    return FItems.Add(item);
}

void TKitCustomContainer::Unlist(const TComponent* component) {
    // Items mostly leave last first (Clear, the component destruction).
    for (int i = FItems.Count() - 1; i >= 0; --i) {
        TKitListItem* item = FItems[i];
        if (static_cast<const TComponent*>(item) != component)
            continue;
        FItems.Delete(i);
        // Only a whole item is touched: one being destroyed may be no item
        // any more, and will not be listed again.
        if (!component->Destroying())
            item->FListed = false;
        return;
    }
}

// There are three cases: null makes a new item, an item with another owner is re-owned by
// InsertComponent, and an item owned here is kept. Listing follows FListed, so an item already in
// FItems returns its existing index and no duplicate entry is made. Change fires in every case.
int TKitCustomContainer::AddItem(TKitListItem* item) {
    if (!item)
        item = MakeItem();
    else if (item->Owner() != this)
        InsertComponent(item);
    const int index = item->FListed ? FItems.IndexOf(item) : List(item);
    Change();
    return index;
}

void TKitCustomContainer::CopyItems(const TKitCustomContainer& source) {
    // A snapshot, so copying a container into itself cannot run forever.
    std::vector<TKitListItem*> items;
    for (int i = 0; i < source.Count(); ++i)
        items.push_back(source.Items(i));
    for (TKitListItem* from : items) {
        // Each copy is made and listed before Assign, so it already belongs to this container when
        // its data arrives. List raises no change, so only the single Change after the loop fires.
        TKitListItem* item = MakeItem();
        List(item);
        item->Assign(from);
    }
    Change();
}

void TKitCustomContainer::Clear() {
    // Unlisting before Free means the item is already out of FItems when its removal notification
    // arrives. Notification's Unlist then finds nothing, and the loop shrinks FItems by one each
    // pass.
    while (FItems.Count() > 0) {
        TKitListItem* item = FItems[FItems.Count() - 1];
        Unlist(item);
        Free(item);
    }
    Change();
}

void TKitCustomContainer::Assign(TPersistent* source) {
    auto* other = dynamic_cast<TKitCustomContainer*>(source);
    // InheritsFrom(ClassType()) accepts a source of this class or a descendant; an ancestor or an
    // unrelated object goes to the inherited Assign.
    if (other && other->InheritsFrom(ClassType())) {
        if (other == this)
            return;
        UpdateAsOneChange([&] {
            Clear();
            AssignSettings(*other);
            CopyItems(*other);
        });
        return;
    }
    TKitBaseContainer::Assign(source);
}

void TKitCustomContainer::AssignSettings(const TKitCustomContainer& source) {
    FDefaultCompressed = source.FDefaultCompressed;
}

void TKitCustomContainer::ReadItems(TStream& stream, bool withOffsets) {
    // The budget lives for the whole call, so all records of the block share one limit.
    const TDecodeBudget budget(FDecodeLimit);
    UpdateAsOneChange([&] {
        Clear();
        const std::int32_t count = ::ReadInt32(stream);
        // A zero or negative count leaves the list empty, since it was already cleared.
        if (count <= 0)
            return;
        // Every record is at least its flags byte, so a count the rest of
        // the stream cannot hold is damage, found before any item is made.
        const std::int64_t need = std::int64_t{count} * (withOffsets ? 5 : 1);
        // Example: 1000 items with offsets need at least 5000 bytes, 4 per table entry plus one
        // flags byte per record. The 64-bit product cannot overflow for any 32-bit count.
        if (need > StreamRemaining(stream))
            RaiseStreamRead();
        if (withOffsets)
            stream.Seek(std::int64_t{count} * 4, TSeekOrigin::soCurrent);
        // AddItem makes, lists and announces each item before its record is read; a record that
        // fails throws, and the items read before it stay in the list.
        for (std::int32_t i = 0; i < count; ++i)
            Items(AddItem())->ReadItemData(stream);
    });
}

void TKitCustomContainer::WriteItems(TStream& stream, bool withOffsets) {
    const std::int32_t count = Count();
    if (withOffsets) {
        WriteItemBlockWithOffsets(stream, count,
                                  [this](TStream& s, int i) { Items(i)->WriteItemData(s); });
        return;
    }
    ::WriteInt32(stream, count);
    for (std::int32_t i = 0; i < count; ++i)
        Items(i)->WriteItemData(stream);
}

void TKitCustomContainer::SaveToListStream(TStream& stream) {
    // The kind written is this list's FListKind, which LoadFromListStream compares when reading.
    WriteListFile(stream, FListKind, Count(),
                  [this](TStream& s, int i) { Items(i)->WriteItemData(s); });
}

void TKitCustomContainer::LoadFromListStream(TStream& stream, const std::string& fileName) {
    std::int32_t count = 0;
    TList table;
    // The signature, the count and every offset are checked before a thing
    // is made; each record is then read where the table says it is.
    const std::uint8_t kind = ReadListFileHeader(stream, fileName, count, &table);
    // The kind is checked before the budget opens and before Clear, so a file of another kind
    // leaves the list untouched.
    if (kind != static_cast<std::uint8_t>(FListKind))
        RaiseListFileError(fileName);
    const TDecodeBudget budget(FDecodeLimit);
    UpdateAsOneChange([&] {
        Clear();
        for (int i = 0; i < count; ++i) {
            // The item is made and listed first, then its record is read at the position its table
            // entry gives.
            TKitListItem* item = Items(AddItem());
            ReadListFileItem(stream, &table, i, [item](TStream& s) { item->ReadItemData(s); });
        }
    });
}

void TKitCustomContainer::SaveToListFile(const std::string& fileName) {
    // fmCreate creates or truncates the file; the stream closes when file goes out of scope, also
    // on an exception.
    TFileStream file(fileName, fmCreate);
    SaveToListStream(file);
}

void TKitCustomContainer::LoadFromListFile(const std::string& fileName) {
    TFileStream file(fileName, fmOpenRead);
    LoadFromListStream(file, fileName);
}

void TKitCustomContainer::ReadState(TFilerReader& reader) {
    // The budget covers every item record that the inherited ReadState decodes while this call
    // runs.
    const TDecodeBudget budget(FDecodeLimit);
    TKitBaseContainer::ReadState(reader);
}

void TKitCustomContainer::GetChildren(const std::function<void(TComponent*)>& proc,
                                      TComponent* /*root*/) {
    // Only listed items are reported, in sequence order, so a form stores the items in list order.
    for (int i = 0; i < FItems.Count(); ++i)
        proc(FItems[i]);
}

void TKitCustomContainer::Notification(TComponent* component, TOperation operation) {
    TKitBaseContainer::Notification(component, operation);
    // An item freed on its own (however: Free, delete, as a member), or taken
    // by another owner, leaves the sequence. Found by identity: an item
    // going from its base destructor is no TKitListItem any more.
    if (operation == opRemove && component && component->Owner() == this)
        Unlist(component);
}
