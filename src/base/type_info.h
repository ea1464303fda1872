#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

// The type-erased side of reflection: what the table binder, the JSON codec and the template loader read. Classes
// declare themselves with base/reflect.h. Everything here may be used from any thread.

struct TypeInfo;
using TypeGetter = const TypeInfo& (*)();

/// A borrowed callable: two words, no allocation.
template <class... Args>
class Visitor {
public:
    template <class F>
        requires std::is_invocable_v<const F&, Args...>
    Visitor(const F& function)
        : m_Function(&function), m_Call([](const void* f, Args... args) { (*static_cast<const F*>(f))(args...); }) {}

    void operator()(Args... args) const { m_Call(m_Function, args...); }

private:
    const void* m_Function;
    void (*m_Call)(const void*, Args...);
};

enum class TypeKind : uint8_t {
    Bool,
    Int8,
    UInt8,
    Int16,
    UInt16,
    Int32,
    UInt32,
    Int64,
    UInt64,
    Float,
    Double,
    String,
    Enum,
    Value,     ///< Has a text form, `Parse` and `Print`: dates, vectors, colours, assets.
    Nullable,  ///< std::optional or Shared of `Element`.
    List,      ///< std::vector or std::array of `Element`.
    Map,       ///< From `Key` to `Element`.
    Record,    ///< A class with `Members`.
    Custom,    ///< Understood only by the layer that owns `Extension`: handles, control events.
};

struct Enumerator {
    std::string_view Name;
    int64_t Value;
};

/// The names of one enumeration.
class EnumInfo {
public:
    /// `declaration` is the text between the braces and must outlive this.
    explicit EnumInfo(std::string_view declaration);

    /// In declaration order.
    std::span<const Enumerator> Enumerators() const { return m_Enumerators; }

    /// The first name with that value; empty for an unlisted number.
    std::string_view NameOf(int64_t value) const;

    /// Exact names only.
    std::optional<int64_t> Find(std::string_view name) const;

    /// A name, a number (listed or not), or several joined by commas, which are or-ed. Blanks around are ignored.
    std::optional<int64_t> Parse(std::string_view text, bool ignoreCase = false) const;

    /// The name, or the number in decimal.
    std::string ToString(int64_t value) const;

private:
    std::vector<Enumerator> m_Enumerators;
    std::vector<Enumerator> m_ByName;
    std::vector<Enumerator> m_ByValue;
};

/// Whether a template has to bind a field. By default a plain handle is required and everything else optional.
enum class Need : uint8_t { Default, Optional, Required };

/// A field, a setter, a property or a handler. Every `object` points at the class whose table the member came from.
struct Member {
    enum class Role : uint8_t { Field, Property, Handler };
    struct Function {
        void* Words[2];
    };

    std::string_view Name;
    Role Kind = Role::Field;
    Need Needed = Need::Default;
    /// The value's type, or a handler's argument's; null for a handler that takes none.
    const TypeInfo* Type = nullptr;
    /// Of the field; for functions, of the base class that declares them.
    ptrdiff_t Offset = 0;
    void (*CallThunk)(const Member&, void* self, void* argument) = nullptr;
    void (*GetThunk)(const Member&, const void* self, void* result) = nullptr;
    Function Callee{};
    Function Getter{};

    bool IsField() const { return Kind == Role::Field; }
    bool IsHandler() const { return Kind == Role::Handler; }
    bool IsReadable() const { return IsField() || GetThunk; }

    /// Fields only.
    void* Address(void* object) const { return static_cast<char*>(object) + Offset; }
    const void* Address(const void* object) const { return static_cast<const char*>(object) + Offset; }

    /// Lets `write` fill in the value: the field itself, or a fresh value that then goes to the setter or handler.
    void Write(void* object, Visitor<void*> write) const {
        IsField() ? write(Address(object)) : WriteThroughCall(object, write);
    }

    /// Shows the value to `read`. Does nothing unless `IsReadable`.
    void Read(const void* object, Visitor<const void*> read) const;

    /// Calls a handler or setter. `argument` is a `Type`; null stands for its empty value.
    void Call(void* object, const void* argument = nullptr) const;

    /// `ParseValue` into the member. Text that does not fit changes nothing and gives false.
    bool SetText(void* object, std::string_view text) const;

private:
    void WriteThroughCall(void* object, Visitor<void*> write) const;
};

struct BaseClass {
    const TypeInfo* Type;
    ptrdiff_t Offset;
};

namespace detail {
struct ClassTable;
struct ClassDeclaration {
    std::vector<Member> Members;
    std::vector<BaseClass> Bases;
};
}  // namespace detail

/// Whether `derived` is `base` or inherits from it. Neither need be reflected.
bool DerivesFrom(const std::type_info& derived, const std::type_info& base);

/// One for each type, for the life of the process: compare by address, `&type == &TypeOf<DateTime>()`.
struct TypeInfo {
    TypeKind Kind = TypeKind::Custom;
    /// Without scope for classes and enumerations; for other types only good for messages.
    std::string_view Name;
    const std::type_info* Native = nullptr;
    size_t Size = 0;

    /// Null where the type has no default constructor, or cannot be assigned (as no component can).
    void (*Construct)(void* memory) = nullptr;
    void (*Destruct)(void* value) = nullptr;
    void (*Assign)(void* to, const void* from) = nullptr;
    /// Records: `new T`. See `Create`.
    void* (*New)() = nullptr;

    /// Value. `Parse` gives false for text that does not fit.
    bool (*Parse)(void* value, std::string_view text) = nullptr;
    std::string (*Print)(const void* value) = nullptr;

    /// Enum: the integer kind underneath, and the names (none unless it was declared with REFLECT_ENUM).
    TypeKind Underlying = TypeKind::Int32;
    const EnumInfo* Enum = nullptr;

    /// Nullable, List and Map.
    TypeGetter Element = nullptr;
    TypeGetter Key = nullptr;
    /// Empties it; an array's elements become empty values.
    void (*Clear)(void* container) = nullptr;
    /// Calls back with each key (null unless a map) and element.
    void (*ForEach)(const void* container, Visitor<const void*, void*> visit) = nullptr;
    /// Nullable: the element, made first if there is none.
    void* (*Ensure)(void* nullable) = nullptr;
    /// List: element `index`, growing the list to hold it; null past the end of an array.
    void* (*At)(void* list, size_t index) = nullptr;
    /// Map: the element of that key, added if new.
    void* (*AtKey)(void* map, const void* key) = nullptr;
    /// Nullable: copies refer to the same element.
    bool IsShared = false;

    /// Whatever the layer that described the type wants to find again; `ExtensionType` says what it is.
    const void* Extension = nullptr;
    const std::type_info* ExtensionType = nullptr;

    void (*Declare)(detail::ClassDeclaration&) = nullptr;
    detail::ClassTable* Table = nullptr;

    bool IsInteger() const { return Kind >= TypeKind::Int8 && Kind <= TypeKind::UInt64; }

    template <class E>
    const E* ExtensionAs() const {
        return ExtensionType && *ExtensionType == typeid(E) ? static_cast<const E*>(Extension) : nullptr;
    }

    /// Inherited members first, then its own, in declaration order. A name declared again replaces the inherited one.
    std::span<const Member> Members() const;

    /// One hashed look-up; null if there is none.
    const Member* Find(std::string_view name) const;
    const Member* FindIgnoringCase(std::string_view name) const;

    /// Every reflected base class and interface, direct or not.
    std::span<const BaseClass> Bases() const;
    /// The nearest reflected ones only.
    std::span<const BaseClass> DirectBases() const;
    bool IsA(const TypeInfo& base) const;

    /// `object`, which is of this type, as any of its bases, reflected or not; null if it is not one.
    void* Cast(void* object, const std::type_info& base) const;

    /// A new object of this class; null if it is no `Base` or cannot be made.
    template <class Base>
    std::unique_ptr<Base> Create() const {
        if (!New || !DerivesFrom(*Native, typeid(Base))) return nullptr;
        return std::unique_ptr<Base>(static_cast<Base*>(Cast(New(), typeid(Base))));
    }
};

/// A default-made value of a type known only at run time.
class AnyValue {
public:
    explicit AnyValue(const TypeInfo& type);
    ~AnyValue();
    AnyValue(const AnyValue&) = delete;
    AnyValue& operator=(const AnyValue&) = delete;

    void* Get() const { return m_Value; }
    const TypeInfo& Type() const { return m_Type; }

private:
    const TypeInfo& m_Type;
    void* m_Value;
    alignas(std::max_align_t) char m_Inline[64];
};

/// A whole object and its class.
struct ObjectRef {
    void* Object = nullptr;
    const TypeInfo* Type = nullptr;

    explicit operator bool() const { return Type != nullptr; }
};

/// Classes with a REFLECT line, by name without scope. Null if there is none.
const TypeInfo* FindClass(std::string_view name);
const TypeInfo* FindClass(const std::type_info& native);

/// All of them, sorted by name.
std::vector<const TypeInfo*> AllClasses();

/// The name in the source, without scope.
std::string ShortTypeName(const std::type_info& native);

/// Integers and enumerations of any width. `StoreInteger` truncates; `FitsInteger` says whether it would.
int64_t LoadInteger(const TypeInfo& type, const void* value);
void StoreInteger(const TypeInfo& type, void* value, int64_t number);
bool FitsInteger(const TypeInfo& type, int64_t number);

/// Reads the plain text form: decimal numbers, true or false in any case, enumerators as in `EnumInfo::Parse`, a
/// `Value`'s own form, lists separated by commas. Blanks around anything but a string are ignored.
bool ParseValue(const TypeInfo& type, void* value, std::string_view text);

/// The text that `ParseValue` reads back; empty for types that have none.
std::string PrintValue(const TypeInfo& type, const void* value);

namespace detail {
/// Follows a complete object's dynamic type to its nearest registered class.
ObjectRef ReflectObject(void* object, const std::type_info& native);
}  // namespace detail

/// The object as its most derived reflected class; empty if it has none.
template <class T>
    requires std::is_polymorphic_v<T>
ObjectRef ReflectObject(const T& object) {
    return detail::ReflectObject(const_cast<void*>(dynamic_cast<const void*>(&object)), typeid(object));
}
