/*
 * Builds a component tree from a binary form stream. ReadRootComponent checks the root class and
 * hands each component to its own ReadState. That ReadState calls back into ReadComponentState,
 * which reads the properties and then the children; each child goes through ReadComponent
 * recursively. FStatePath and FStateDepth carry the position across that callback, and
 * FDefinedName and FDefinedFound do the same across DefineProperties. Component references are
 * collected as fixups and resolved only after the whole tree exists. Loaded runs last, and any
 * failure clears the loading flags of every component made so far.
 */
#include "platform/filer/Reader.h"

#include "platform/classes/DecodeBudget.h"
#include "platform/classes/Stream.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StringUtils.h"

#include <utility>

namespace {
// Deeper nesting than any real form has; a hostile stream must not exhaust
// the stack.
constexpr int MaxNesting = 64;
// ReadProperty passes on any error that already starts with this prefix, so a nested failure is
// reported once under its full path.
const std::string PropertyErrorPrefix = "Fehler beim Lesen von ";

// Splits at every dot and keeps empty parts: "A..B" gives "A", "", "B", and "A." ends with an
// empty part that ReadPropertyAt rejects.
std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t dot = path.find('.', start);
        parts.push_back(path.substr(start, dot - start));
        if (dot == std::string::npos)
            break;
        start = dot + 1;
    }
    return parts;
}

// Finds Ident in Names, ignoring case, and gives its position or -1. The position is the value
// stored for an enum and the bit number for a set.
int IndexOfName(const TEnumNames& names, const std::string& ident) {
    for (size_t i = 0; i < names.size(); ++i)
        if (SameText(names[i], ident))
            return static_cast<int>(i);
    return -1;
}
// A second instance of a form gets its name with a number: frmMain_1.
std::string UniqueRootName(const TComponent* root, const std::string& name) {
    // A root is renamed only when it has an owner that already holds a component of that name. The
    // first free number wins, so if frmMain_1 is taken the next instance gets frmMain_2.
    const TComponent* owner = root->Owner();
    if (!owner || name.empty() || !owner->FindComponent(name))
        return name;
    for (int n = 1;; ++n) {
        std::string candidate = name + "_" + IntToStr(n);
        if (!owner->FindComponent(candidate))
            return candidate;
    }
}
} // namespace

TReader::TReader(TStream& stream) : FValues(stream) {}

TReader::~TReader() = default;

void TReader::PropertyError(const std::string& path, const std::string& what) const {
    throw EReadError(PropertyErrorPrefix + path + ": " + what);
}

void TReader::ReadRootComponent(TComponent* root) {
    // One budget for everything the form's components decode, pictures and
    // lists alike, however many of them it holds.
    const TDecodeBudget budget;
    // Reset at the start so that nothing left over from an earlier read on this reader leaks into
    // this one.
    FRoot = root;
    FLoaded.clear();
    FFixups.clear();
    try {
        FValues.ReadSignature();
        FValues.ReadPrefix();
        const std::string className = FValues.ReadStr();
        const std::string name = FValues.ReadStr();
        // The class is checked before any flag is set or any component is recorded, so a mismatch
        // leaves the root as it was.
        if (!SameText(className, root->ClassName()))
            throw EReadError("Der Stream enthält die Klasse " + className + " statt " +
                             root->ClassName());
        root->IncludeState(csLoading);
        root->IncludeState(csReading);
        FLoaded.push_back(root);
        // A root that already has a name keeps it; the name from the stream only fills an empty
        // one.
        if (root->Name().empty())
            root->SetName(UniqueRootName(root, name));
        // The root's own properties are read at depth 0 and its direct children at depth 1.
        ReadState(*root, root->Name().empty() ? root->ClassName() : root->Name(), 0);
        // References are resolved only once every component exists, so a property may name a
        // component that appears later in the stream.
        ResolveFixups();
    } catch (const EReadError&) {
        // Every component created so far loses its reading and loading flags, and none of them
        // gets a Loaded call.
        AbandonLoading();
        throw;
    } catch (const Exception& e) {
        // Whatever a setter or constructor raised, the caller sees a read error.
        AbandonLoading();
        throw EReadError("Fehler beim Lesen des Formulars: " + e.Message());
    } catch (...) {
        AbandonLoading();
        throw;
    }
    // Every component sees a complete tree in Loaded.
    std::vector<TComponent*> loaded = std::move(FLoaded);
    for (TComponent* c : loaded)
        c->Loaded();
}

void TReader::AbandonLoading() {
    for (TComponent* c : FLoaded) {
        c->ExcludeState(csReading);
        c->ExcludeState(csLoading);
    }
    FLoaded.clear();
    FFixups.clear();
}

void TReader::ReadChildren(TComponent* component, int depth) {
    // Reads child components until the list-end marker, then consumes that marker.
    while (!FValues.EndOfList())
        ReadComponent(component, depth + 1);
    FValues.ReadListEnd();
}

void TReader::ReadComponent(TComponent* enclosing, int depth) {
    // With MaxNesting at 64, a component at depth 65 is rejected before any of its data is read.
    if (depth > MaxNesting)
        throw EReadError("Die Komponenten sind zu tief verschachtelt");
    FValues.ReadPrefix();
    const std::string className = FValues.ReadStr();
    const std::string name = FValues.ReadStr();
    const TClassInfo* cls = GetClass(className);
    if (!cls)
        throw EClassNotFound("Klasse " + className + " nicht gefunden");
    if (!cls->Factory())
        throw EReadError("Die Klasse " + className + " kann nicht erzeugt werden");

    // A child belongs to the child owner its enclosing component names, and to the root when it
    // names none.
    TComponent* owner = enclosing->GetChildOwner();
    if (!owner)
        owner = FRoot;
    TComponent* component = cls->Factory()(owner);
    component->IncludeState(csLoading);
    component->IncludeState(csReading);
    // The component is recorded before SetName runs, so a name that fails still has its flags
    // cleared by AbandonLoading.
    FLoaded.push_back(component);
    try {
        component->SetName(name);
    } catch (const Exception& e) {
        // A name that SetName rejects becomes a read error naming the class.
        throw EReadError("Fehler beim Lesen von " + className + ": " + e.Message());
    }
    component->SetParentComponent(enclosing->GetChildParent());
    // An unnamed component appears under its class name in error paths.
    ReadState(*component, name.empty() ? className : name, depth);
}

void TReader::ReadState(TComponent& component, const std::string& path, int depth) {
    // These values stay in the reader while the component's own ReadState runs, and
    // ReadComponentState takes them back out.
    FStatePath = path;
    FStateDepth = depth;
    component.ReadState(*this);
}

void TReader::ReadComponentState(TComponent& component) {
    // Taken before the children overwrite them.
    const std::string path = std::move(FStatePath);
    const int depth = FStateDepth;
    ReadProperties(&component, path);
    // csReading is cleared as soon as the component's own properties are set, before any of its
    // children are read.
    component.ExcludeState(csReading);
    ReadChildren(&component, depth);
}

void TReader::ReadProperties(TObject* instance, const std::string& componentPath) {
    while (!FValues.EndOfList()) {
        const std::string path = FValues.ReadStr();
        // Each property name gets the component path in front of it, so an error reads like
        // "Button1.Font.Size".
        ReadProperty(instance, componentPath + "." + path);
    }
    FValues.ReadListEnd();
}

void TReader::ReadProperty(TObject* instance, const std::string& fullPath) {
    try {
        ReadPropertyAt(instance, fullPath);
    } catch (const EReadError& e) {
        // A message that already starts with the prefix came from PropertyError deeper down and is
        // rethrown unchanged. Any other message gets the path added once.
        if (e.Message().rfind(PropertyErrorPrefix, 0) == 0)
            throw;
        PropertyError(fullPath, e.Message());
    }
}

void TReader::ReadPropertyAt(TObject* instance, const std::string& fullPath) {
    // fullPath is "Component.Prop.Sub"; the first part names the component.
    std::vector<std::string> parts = SplitPath(fullPath);
    TObject* object = instance;
    // Each part between the first and the last must be a published object property that holds an
    // object. "Button1.Font.Size" walks from Button1 to its Font and sets Size there.
    for (size_t i = 1; i + 1 < parts.size(); ++i) {
        const TPropInfo* info = object->ClassType().Properties().Find(parts[i]);
        if (!info || info->Kind != TPropKind::Object)
            PropertyError(fullPath, "Eigenschaft " + parts[i] + " existiert nicht");
        object = std::get<TObject*>(info->Get(*object));
        if (!object)
            PropertyError(fullPath, "Eigenschaft " + parts[i] + " ist nicht belegt");
    }
    const std::string& last = parts.back();
    // A path with no property part, or one that ends in a dot, is rejected here before any lookup.
    if (parts.size() < 2 || last.empty())
        PropertyError(fullPath, "ungültiger Eigenschaftsname");

    const TPropInfo* info = object->ClassType().Properties().Find(last);
    // Only settable properties that are not objects are read as values. An unknown name, or one
    // without a setter, goes to the object's DefineProperties instead.
    if (info && info->Kind != TPropKind::Object && info->Set) {
        try {
            ReadPropValue(object, *info, fullPath);
        } catch (const EReadError&) {
            throw;
        } catch (const Exception& e) {
            // A setter that rejects the value: report it as a read error.
            PropertyError(fullPath, e.Message());
        }
        return;
    }

    auto* persistent = dynamic_cast<TPersistent*>(object);
    if (!persistent)
        PropertyError(fullPath, "Eigenschaft " + last + " existiert nicht");
    // FDefinedName tells DefineProperty and DefineBinaryProperty which defined property to read,
    // and FDefinedFound records that one of them did.
    FDefinedName = last;
    FDefinedFound = false;
    try {
        persistent->DefineProperties(*this);
    } catch (const EReadError&) {
        throw;
    } catch (const Exception& e) {
        PropertyError(fullPath, e.Message());
    }
    FDefinedName.clear();
    if (!FDefinedFound)
        PropertyError(fullPath, "Eigenschaft " + last + " existiert nicht");
}

void TReader::ReadPropValue(TObject* instance, const TPropInfo& info, const std::string& path) {
    auto invalid = [&] { PropertyError(path, "Ungültiger Eigenschaftswert"); };
    switch (info.Kind) {
    case TPropKind::Integer: {
        std::int64_t value = 0;
        // An integer may also be written as an identifier, which the property's ident table maps
        // to a number.
        if (FValues.NextValue() == vaIdent) {
            const std::string ident = FValues.ReadIdent();
            if (!info.Idents || !IdentToInt(*info.Idents, ident, value))
                invalid();
        } else {
            value = FValues.ReadInt64();
        }
        // Numbers and identifiers alike must fall within the property's MinValue to MaxValue
        // range.
        if (value < info.MinValue || value > info.MaxValue)
            invalid();
        info.Set(*instance, value);
        break;
    }
    case TPropKind::Boolean:
        info.Set(*instance, FValues.ReadBoolean());
        break;
    case TPropKind::Enum: {
        const int index = IndexOfName(*info.Names, FValues.ReadIdent());
        if (index < 0)
            invalid();
        info.Set(*instance, static_cast<std::int64_t>(index));
        break;
    }
    case TPropKind::Set: {
        std::int64_t mask = 0;
        for (const std::string& member : FValues.ReadSet()) {
            const int index = IndexOfName(*info.Names, member);
            // Only names at positions 0 to 31 can become bits; a member at position 32 or later
            // makes the value invalid.
            if (index < 0 || index >= 32)
                invalid();
            // Members at positions 0 and 3 give the mask 1 + 8 = 9.
            mask |= std::int64_t{1} << index;
        }
        info.Set(*instance, mask);
        break;
    }
    case TPropKind::String:
        info.Set(*instance, FValues.ReadString());
        break;
    case TPropKind::Float:
        info.Set(*instance, FValues.ReadFloat());
        break;
    case TPropKind::Component: {
        const std::string name = FValues.ReadIdent();
        // nil or Null clears the reference at once. Any other name is stored as a fixup and
        // resolved after the whole tree is read.
        if (name == "nil" || name == "Null")
            info.Set(*instance, static_cast<TComponent*>(nullptr));
        else
            FFixups.push_back({instance, &info, name, path});
        break;
    }
    case TPropKind::Event: {
        const std::string name = FValues.ReadIdent();
        if (name == "nil" || name == "Null") {
            info.Set(*instance, TErasedMethod{});
            break;
        }
        // An event name binds only to a method the root publishes, and that method is bound to the
        // root.
        const auto* methods = FRoot->PublishedMethods();
        if (methods)
            for (const TPublishedMethod& m : *methods)
                if (SameText(m.Name, name)) {
                    const TErasedMethod bound = m.Bind(FRoot);
                    // A method that fails to bind ends the search, and the method is then reported
                    // as not found.
                    if (!bound.Assigned())
                        break;
                    info.Set(*instance, bound);
                    return;
                }
        PropertyError(path, "Methode " + name + " nicht gefunden");
    }
    case TPropKind::Object:
        // Object properties are never passed here by ReadPropertyAt; if one arrives, it is
        // reported as an invalid value.
        invalid();
    }
}

TComponent* TReader::FindReferencedComponent(const std::string& name) const {
    // The root's own name refers to the root itself; any other name is looked up among the root's
    // components.
    if (SameText(name, FRoot->Name()))
        return FRoot;
    return FRoot->FindComponent(name);
}

void TReader::ResolveFixups() {
    for (const Fixup& f : FFixups) {
        TComponent* target = FindReferencedComponent(f.Name);
        if (!target)
            PropertyError(f.Path, "Komponente " + f.Name + " nicht gefunden");
        // When the property has a RefClass, the target must inherit from it; without one, any
        // component is accepted.
        if (f.Info->RefClass && !target->InheritsFrom(*f.Info->RefClass))
            PropertyError(f.Path, "Komponente " + f.Name + " hat den falschen Typ");
        f.Info->Set(*f.Instance, target);
    }
    FFixups.clear();
}

TValueType TReader::NextValue() {
    return FValues.NextValue();
}
std::int64_t TReader::ReadInteger() {
    return FValues.ReadInt64();
}
bool TReader::ReadBoolean() {
    return FValues.ReadBoolean();
}
std::string TReader::ReadString() {
    return FValues.ReadString();
}
std::string TReader::ReadIdent() {
    return FValues.ReadIdent();
}
long double TReader::ReadFloat() {
    return FValues.ReadFloat();
}
void TReader::ReadListBegin() {
    FValues.ReadListBegin();
}
bool TReader::EndOfList() {
    return FValues.EndOfList();
}
void TReader::ReadListEnd() {
    FValues.ReadListEnd();
}

void TReader::DefineProperty(const std::string& name,
                             const std::function<void(TFilerReader&)>& readData,
                             const std::function<void(TFilerWriter&)>&, bool) {
    // Only the first matching definition that has a reader is used, and names are matched without
    // regard to case.
    if (FDefinedFound || !readData || !SameText(name, FDefinedName))
        return;
    FDefinedFound = true;
    readData(*this);
}

void TReader::DefineBinaryProperty(const std::string& name,
                                   const std::function<void(TStream&)>& readData,
                                   const std::function<void(TStream&)>&, bool) {
    if (FDefinedFound || !readData || !SameText(name, FDefinedName))
        return;
    FDefinedFound = true;
    // The binary payload is read out of the form stream and handed to the reader as a read-only
    // memory stream over this local copy.
    const std::vector<std::uint8_t> data = FValues.ReadBinary();
    TReadOnlyMemoryStream stream(data.data(), static_cast<std::int64_t>(data.size()));
    readData(stream);
}
