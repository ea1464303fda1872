/*
 * Keeps the registry of reflected classes and gives access to their members. ClassEntry objects
 * link themselves into a list as they are constructed, and ClassIndex turns that list into maps
 * when a class is looked up. A record's member table is built once, on first use, by merging the
 * tables of its nearest reflected bases with its own declaration. Member and AnyValue then read,
 * write and call members through offsets and thunks.
 */
#include "base/reflect.h"
#include "base/strings.h"

#include <cxxabi.h>
#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <typeindex>
#include <unordered_map>

// Base classes are read from the run-time type information of the Itanium C++ ABI, so no class has to list them.

namespace detail {

// Filled once by BuildClassTable under Once and only read afterwards. Slots points into Members,
// so Members must not change once the slots are set.
struct ClassTable {
    std::once_flag Once;
    std::vector<Member> Members;
    // Bases at every level, with offsets from this class; DirectBases holds only the nearest
    // reflected ones and those declared by hand.
    std::vector<BaseClass> Bases;
    std::vector<BaseClass> DirectBases;
    /// Open addressing, at most a quarter full.
    std::vector<const Member*> Slots;
};

}  // namespace detail

namespace {

// Constant initialisation sets this before any constructor runs, so entries in different source
// files may register in any order. The newest entry comes first.
constinit const detail::ClassEntry* FirstClassEntry = nullptr;

/// Calls `visit(base, offset)` for each direct base until it gives true. The place of a virtual base is only known with
/// an `object`; without one its offset is empty.
template <class F>
bool AnyDirectBase(const std::type_info& type, const void* object, const F& visit) {
    // The ABI uses this record for a class with one public, non-virtual base at offset zero.
    if (const auto* single = dynamic_cast<const abi::__si_class_type_info*>(&type))
        return visit(*single->__base_type, std::optional<ptrdiff_t>(0));

    const auto* multiple = dynamic_cast<const abi::__vmi_class_type_info*>(&type);
    // A class without bases has neither kind of record.
    if (!multiple) return false;

    // Declared as an array of one, but followed in memory by __base_count entries.
    const abi::__base_class_type_info* bases = multiple->__base_info;
    for (const abi::__base_class_type_info& base : std::span(bases, multiple->__base_count)) {
        // For a virtual base this is not a place in the object but a position relative to its
        // vtable pointer, where the real offset is stored. The branch below therefore reads the
        // object's first word and looks there, so `object` must point to the part that is of type
        // `type`.
        std::optional<ptrdiff_t> offset = base.__offset();
        if (base.__is_virtual_p() && object)
            offset = *reinterpret_cast<const ptrdiff_t*>(*static_cast<const char* const*>(object) + *offset);
        else if (base.__is_virtual_p())
            offset.reset();
        if (visit(*base.__base_type, offset)) return true;
    }
    return false;
}

std::optional<ptrdiff_t> OffsetOfBase(const std::type_info& type, const std::type_info& wanted, const void* object) {
    if (type == wanted) return 0;

    // Searches depth first and takes the first path that leads to `wanted`.
    std::optional<ptrdiff_t> found;
    AnyDirectBase(type, object, [&](const std::type_info& base, std::optional<ptrdiff_t> offset) {
        // A virtual base without an object has no known place, so the search goes on with the next
        // base.
        if (!offset) return false;
        // The object pointer moves along with the type, so that a virtual base further up is
        // looked up in the right vtable.
        found = OffsetOfBase(base, wanted, object ? static_cast<const char*>(object) + *offset : nullptr);
        // Offsets add up on the way back: a base at 16 that holds `wanted` at 8 gives 24.
        if (found) *found += *offset;
        return found.has_value();
    });
    return found;
}

/// The registered classes by name and by native type. It catches up with the list on each use, since a look-up may
/// come while static objects are still being made.
class ClassIndex {
public:
    static ClassIndex& Get() {
        // Never destroyed, so look-ups still work in the destructors of static objects.
        static ClassIndex& index = *new ClassIndex;
        return index;
    }

    // Gives the getter instead of calling it, so whatever the getter does, further look-ups
    // included, happens after the mutex is released.
    TypeGetter Find(const std::type_info& native) {
        const std::lock_guard lock(m_Mutex);
        // Asked for every component of every node that a template builds or a clone copies: the address of the type's
        // record is hashed far faster than its name, which is what tells two records of one type apart.
        if (const auto known = m_ByAddress.find(&native); known != m_ByAddress.end()) return known->second;
        // New entries go in front, so walking from the head to the previous head covers just those
        // added since.
        for (auto* entry = FirstClassEntry; entry != m_NativeUpTo; entry = entry->Next)
            m_ByNative.emplace(entry->Native, entry->Type);
        m_NativeUpTo = FirstClassEntry;

        const auto found = m_ByNative.find(native);
        if (found == m_ByNative.end()) return nullptr;
        m_ByAddress.emplace(&native, found->second);
        return found->second;
    }

    TypeGetter Find(std::string_view name) {
        const std::lock_guard lock(m_Mutex);
        for (auto* entry = FirstClassEntry; entry != m_NamedUpTo; entry = entry->Next) {
            // Short names drop the scope, so two classes can share one. The entry met first stays
            // unless a later one is global.
            const auto [place, added] = m_ByName.emplace(ShortTypeName(entry->Native), entry);
            if (!added && IsGlobal(*entry)) place->second = entry;
        }
        m_NamedUpTo = FirstClassEntry;

        const auto found = m_ByName.find(std::string(name));
        return found == m_ByName.end() ? nullptr : found->second->Type;
    }

private:
    /// Such a class wins over a nested one of the same name.
    static bool IsGlobal(const detail::ClassEntry& entry) { return IsAsciiDigit(entry.Native.name()[0]); }

    std::mutex m_Mutex;
    std::unordered_map<std::type_index, TypeGetter> m_ByNative;
    /// Only of classes found: one registered later may be a type asked for before.
    std::unordered_map<const std::type_info*, TypeGetter> m_ByAddress;
    std::unordered_map<std::string, const detail::ClassEntry*> m_ByName;
    // Each map has its own mark, as it catches up only when its own kind of look-up runs.
    const detail::ClassEntry* m_NativeUpTo = nullptr;
    const detail::ClassEntry* m_NamedUpTo = nullptr;
};

/// The nearest reflected classes above `type`, looking through those that are not.
void CollectNearestBases(const std::type_info& type, ptrdiff_t start, std::vector<BaseClass>& bases) {
    AnyDirectBase(type, nullptr, [&](const std::type_info& base, std::optional<ptrdiff_t> offset) {
        // A virtual base has no fixed offset, so neither it nor anything above it is collected.
        if (!offset) return false;
        if (const TypeInfo* reflected = FindClass(base))
            bases.push_back({reflected, start + *offset});
        else
            CollectNearestBases(base, start + *offset, bases);
        // Always false, so that every base is visited.
        return false;
    });
}

size_t HashMemberName(std::string_view name) { return std::hash<std::string_view>()(name); }

// A member of the same name is replaced where it stands, so an overriding member keeps the
// position of the inherited one.
void PutMember(std::vector<Member>& members, const Member& member) {
    const auto same = std::ranges::find(members, member.Name, &Member::Name);
    if (same == members.end())
        members.push_back(member);
    else
        *same = member;
}

void BuildClassTable(const TypeInfo& type, detail::ClassTable& table) {
    detail::ClassDeclaration declaration;
    // Found bases come first; Declare may then add more bases along with the members.
    CollectNearestBases(*type.Native, 0, declaration.Bases);
    if (type.Declare) type.Declare(declaration);

    table.DirectBases = declaration.Bases;
    for (const BaseClass& base : declaration.Bases) {
        table.Bases.push_back(base);
        // Builds the base's own table first if need be, under that table's own flag.
        for (const BaseClass& above : base.Type->Bases())
            table.Bases.push_back({above.Type, base.Offset + above.Offset});
        // Copied, because the offset changes: a member at 4 in a base at 16 is at 20 here, while
        // the base's table keeps its own value.
        for (Member member : base.Type->Members()) {
            member.Offset += base.Offset;
            PutMember(table.Members, member);
        }
    }
    // Added last, so the class's own members win over inherited ones.
    for (const Member& member : declaration.Members) PutMember(table.Members, member);

    // A power of two, so a mask can replace the remainder: 3 members give 13, rounded up to 16,
    // and none give a single empty slot. Some slot is always empty, which is what ends a probe.
    table.Slots.resize(std::bit_ceil(table.Members.size() * 4 + 1));
    const size_t mask = table.Slots.size() - 1;
    // By reference, since the slots keep the address. This must follow the last change to Members,
    // as growth would move them.
    for (const Member& member : table.Members) {
        size_t slot = HashMemberName(member.Name) & mask;
        while (table.Slots[slot]) slot = (slot + 1) & mask;
        table.Slots[slot] = &member;
    }
}

const detail::ClassTable& TableOf(const TypeInfo& type) {
    // Shared by types that have no table. Its one null slot lets Find run without a special case.
    static const detail::ClassTable none{.Slots{nullptr}};
    if (!type.Table) return none;
    std::call_once(type.Table->Once, BuildClassTable, type, std::ref(*type.Table));
    return *type.Table;
}

}  // namespace

// The list keeps a plain pointer and entries are never unlinked, so an entry must live as long as
// look-ups can happen.
detail::ClassEntry::ClassEntry(const std::type_info& native, TypeGetter type) noexcept
    : Native(native), Type(type), Next(FirstClassEntry) {
    // A development build may be linked before a declared class has its source file. Such a class has blank type
    // information, and must not spoil the look-up of all the others.
    const void* words[2];
    // The first word is the vtable pointer and the second the pointer to the name, which is null
    // in blank type information.
    std::memcpy(words, static_cast<const void*>(&native), sizeof words);
    if (words[1]) FirstClassEntry = this;
}

TypeInfo& detail::NewType(const std::type_info& native, size_t size) {
    struct NamedType {
        std::string Name;
        TypeInfo Type;
    };
    // Never freed, so the returned reference stays valid for the rest of the run.
    auto* named = new NamedType{ShortTypeName(native), {}};
    named->Type.Name = named->Name;
    named->Type.Native = &native;
    named->Type.Size = size;
    return named->Type;
}

void detail::DescribeRecord(TypeInfo& type) {
    type.Kind = TypeKind::Record;
    // Still empty: TableOf fills it on first use, so describing a record does not yet run its
    // Declare.
    type.Table = new ClassTable;
}

void detail::AddField(ClassDeclaration& declaration, const char* name, const TypeInfo& type, ptrdiff_t offset,
                      Need need) {
    declaration.Members.push_back({.Name = name, .Needed = need, .Type = &type, .Offset = offset});
}

// The returned reference points into a vector and holds only until the next member is added. A
// null `type` marks a function that takes no argument.
Member& detail::AddFunction(ClassDeclaration& declaration, const char* name, const TypeInfo* type,
                            Member::Function callee, void (*thunk)(const Member&, void*, void*)) {
    declaration.Members.push_back(
        {.Name = name, .Kind = Member::Role::Handler, .Type = type, .CallThunk = thunk, .Callee = callee});
    return declaration.Members.back();
}

void detail::AddBase(ClassDeclaration& declaration, const std::type_info& derived, const TypeInfo& base) {
    // Searched without an object, so a base reached only through virtual inheritance is refused as
    // well.
    const std::optional<ptrdiff_t> offset = OffsetOfBase(derived, *base.Native, nullptr);
    if (!offset) throw std::logic_error(ShortTypeName(derived) + " has no base " + std::string(base.Name));
    declaration.Bases.push_back({&base, *offset});
}

// `native` must be the type of the object at exactly this address, because the base offsets are
// added to it.
ObjectRef detail::ReflectObject(void* object, const std::type_info& native) {
    if (const TypeInfo* type = FindClass(native)) return {object, type};

    std::vector<BaseClass> bases;
    CollectNearestBases(native, 0, bases);
    if (bases.empty()) return {};
    // An unregistered class is shown as its nearest reflected base, the first one if there are
    // several.
    return {static_cast<char*>(object) + bases.front().Offset, bases.front().Type};
}

const std::type_info& HandleFieldType::Target() const {
    // The cast is unchecked: PointerType must describe a pointer type.
    return *static_cast<const abi::__pointer_type_info&>(PointerType).__pointee;
}

// A type counts as derived from itself. Offsets are ignored, so virtual bases count too, unlike in
// OffsetOfBase without an object.
bool DerivesFrom(const std::type_info& derived, const std::type_info& base) {
    return derived == base ||
           AnyDirectBase(derived, nullptr, [&](const std::type_info& above, auto) { return DerivesFrom(above, base); });
}

std::string ShortTypeName(const std::type_info& native) {
    // The demangler allocates with malloc, hence std::free. It gives null on failure, and the
    // mangled name is used instead.
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(native.name(), nullptr, nullptr, nullptr), std::free);
    const std::string_view name = demangled ? demangled.get() : native.name();
    // Only the part before the first '<' is searched, so scopes inside template arguments do not
    // count: "ui::List<ui::Item>" becomes "List<ui::Item>".
    const size_t scope = name.substr(0, name.find('<')).rfind("::");
    return std::string(scope == name.npos ? name : name.substr(scope + 2));
}

const TypeInfo* FindClass(std::string_view name) {
    const TypeGetter type = ClassIndex::Get().Find(name);
    return type ? &type() : nullptr;
}

const TypeInfo* FindClass(const std::type_info& native) {
    const TypeGetter type = ClassIndex::Get().Find(native);
    return type ? &type() : nullptr;
}

std::vector<const TypeInfo*> AllClasses() {
    std::vector<const TypeInfo*> classes;
    for (auto* entry = FirstClassEntry; entry; entry = entry->Next) classes.push_back(&entry->Type());
    // The list order depends on which source file was initialised first; sorting by name makes the
    // result independent of that.
    std::ranges::stable_sort(classes, {}, &TypeInfo::Name);
    return classes;
}

std::span<const Member> TypeInfo::Members() const { return TableOf(*this).Members; }

const Member* TypeInfo::Find(std::string_view name) const {
    const std::vector<const Member*>& slots = TableOf(*this).Slots;
    // Probes exactly as BuildClassTable filled the slots, so hash and step must stay the same in
    // both. A null slot ends the search and is itself the result for an unknown name.
    const size_t mask = slots.size() - 1;
    size_t slot = HashMemberName(name) & mask;
    while (slots[slot] && slots[slot]->Name != name) slot = (slot + 1) & mask;
    return slots[slot];
}

const Member* TypeInfo::FindIgnoringCase(std::string_view name) const {
    // The exact name goes first because two members may differ only in case. The scan after it
    // takes the first match in member order.
    if (const Member* exact = Find(name)) return exact;
    for (const Member& member : Members())
        if (EqualsIgnoreCase(member.Name, name)) return &member;
    return nullptr;
}

std::span<const BaseClass> TypeInfo::Bases() const { return TableOf(*this).Bases; }

std::span<const BaseClass> TypeInfo::DirectBases() const { return TableOf(*this).DirectBases; }

bool TypeInfo::IsA(const TypeInfo& base) const { return DerivesFrom(*Native, *base.Native); }

void* TypeInfo::Cast(void* object, const std::type_info& base) const {
    // Passing the object lets virtual bases be found too, so it must really be of this type. A
    // null object gives null.
    const std::optional<ptrdiff_t> offset = object ? OffsetOfBase(*Native, base, object) : std::nullopt;
    return offset ? static_cast<char*>(object) + *offset : nullptr;
}

AnyValue::AnyValue(const TypeInfo& type) : m_Type(type) {
    // Checked before any memory is taken.
    if (!type.Construct) throw std::logic_error(std::string(type.Name) + " cannot be made as a value");
    // Small values live inside the object itself; the destructor compares the same pointer to know
    // whether there is memory to free.
    m_Value = type.Size <= sizeof m_Inline ? m_Inline : ::operator new(type.Size);
    type.Construct(m_Value);
}

AnyValue::~AnyValue() {
    m_Type.Destruct(m_Value);
    if (m_Value != m_Inline) ::operator delete(m_Value);
}

void Member::WriteThroughCall(void* object, Visitor<void*> write) const {
    // Call returns to this method only when Type is set, so the two cannot call each other
    // endlessly.
    if (!Type) return Call(object);
    const AnyValue value(*Type);
    // `write` fills a default-constructed value, which is then handed to the function.
    write(value.Get());
    CallThunk(*this, Address(object), value.Get());
}

void Member::Read(const void* object, Visitor<const void*> read) const {
    if (IsField()) return read(Address(object));
    // Without a getter `read` is never called, so a caller must be ready to receive nothing.
    if (!GetThunk) return;
    const AnyValue value(*Type);
    GetThunk(*this, Address(object), value.Get());
    // The value is a temporary, so the pointer holds only while `read` runs.
    read(value.Get());
}

void Member::Call(void* object, const void* argument) const {
    if (IsField()) throw std::logic_error(std::string(Name) + " is a field and cannot be called");
    if (!Type) return CallThunk(*this, Address(object), nullptr);
    WriteThroughCall(object, [&](void* value) {
        // A null argument passes the default value of the type. Otherwise it must point to a value
        // of exactly this type.
        if (argument) Type->Assign(value, argument);
    });
}

bool Member::SetText(void* object, std::string_view text) const {
    if (!Type) return false;
    if (IsField()) return ParseValue(*Type, Address(object), text);

    const AnyValue value(*Type);
    // Parsed before the call, so the function does not run at all on bad text.
    if (!ParseValue(*Type, value.Get(), text)) return false;
    CallThunk(*this, Address(object), value.Get());
    return true;
}
