#pragma once

#include "base/reflect_macros.h"
#include "base/type_info.h"

#include <array>
#include <new>

/// Lists what a class binds by name. Put it anywhere inside the class; it changes no access level.
///
///     REFLECT(CUIShop, m_Title, m_Cells, OnClickBuy, Optional(m_Badge), Setter("Price", SetPrice))
///
///     name                         a field, or a handler: a function of no or one argument, not overloaded. One
///                                  that returns a Routine is started on the behaviour.
///     Optional(f), Required(f)     whether a template must bind it (plain handles must, unless Optional)
///     As("name", member)           under another name; `As("name", member, Need::Optional)` does both
///     Setter("name", Set)          written through a function; never read, so neither saved nor cloned
///     Property("name", Get, Set)   written and read through functions
///     Call(Function)               a handler that calls `Function()`, for overloads and default arguments
///     Base(Class)                  only for a reflected base that is a class template; all others are found
///
/// Members of bases and interfaces are inherited, and the class can be found by name (`FindClass`). The line costs a
/// file that includes it no instantiation and no code: the build registers the classes of each folder's headers in
/// one generated file (cmake/reflection.cmake), and only a class in a .cpp file registers itself.
#define REFLECT(Class, ...)                                                                               \
    friend struct ::detail::ReflectAccess;                                                                \
    template <class Reflector>                                                                            \
    static void ReflectMembers([[maybe_unused]] Reflector& reflector, TypeTag<Class>*) {                  \
        using Reflected [[maybe_unused]] = Class;                                                         \
        REFLECT_EACH(__VA_ARGS__)                                                                         \
    }                                                                                                     \
    [[maybe_unused]] static void ReflectRegister() {                                                      \
        if constexpr (__FILE__[sizeof(__FILE__) - 2] == 'p') (void)&::detail::Registration<Class>::Entry; \
    }

/// Declares `enum class Name : Underlying { ... }` with its names. Values may be given as integer literals and
/// earlier enumerators, joined by `+ - | << ~` and brackets.
///
///     REFLECT_ENUM(GRADE, int, NONE = -1, NORMAL, RARE, MAX = 100)
#define REFLECT_ENUM(Name, Underlying, ...)       \
    enum class Name : Underlying { __VA_ARGS__ }; \
    [[maybe_unused]] constexpr const char* EnumDeclaration(Name) { return #__VA_ARGS__; }

/// The same inside a class.
#define REFLECT_NESTED_ENUM(Name, Underlying, ...) \
    enum class Name : Underlying { __VA_ARGS__ };  \
    [[maybe_unused]] friend constexpr const char* EnumDeclaration(Name) { return #__VA_ARGS__; }

/// To make another type usable as a field, declare beside it
///
///     void DescribeType(TypeInfo& type, TypeTag<Curve>);
///
/// (a template if need be) and set `Kind` to `Value` with `Parse` and `Print`, or to `Custom` with an `Extension`.
template <class T>
struct TypeTag {};

template <class T>
const TypeInfo& TypeOf();

template <class T>
class Shared;
template <class T>
class Handle;
class DateTime;
class TimeSpan;
struct Color;

// Those for vectors, rotations and rectangles are in base/geometry.h.
void DescribeType(TypeInfo& type, TypeTag<DateTime>);
void DescribeType(TypeInfo& type, TypeTag<TimeSpan>);
void DescribeType(TypeInfo& type, TypeTag<Color>);

/// The `Extension` of a `Shared`'s type.
struct SharedFieldType {
    std::string_view TargetName;
    void (*Adopt)(void* field, const std::shared_ptr<void>& object);
};

/// The `Extension` of a handle's type. The field itself is a `HandleBase`.
struct HandleFieldType {
    /// Of a pointer to the target, since the target need not be complete.
    const std::type_info& PointerType;

    const std::type_info& Target() const;
};

template <class T>
void DescribeType(TypeInfo& type, TypeTag<Handle<T>>) {
    static constexpr HandleFieldType field{typeid(T*)};
    type.Extension = &field;
    type.ExtensionType = &typeid(HandleFieldType);
}

/// The type's name as the compiler spells it. The type need not be complete.
template <class T>
constexpr std::string_view TypeName() {
    constexpr std::string_view signature = __PRETTY_FUNCTION__;
    constexpr size_t start = signature.find("T = ") + 4;
    return signature.substr(start, signature.size() - start - 1);
}

namespace detail {

struct ReflectAccess {
    template <class T, class Reflector>
    static auto Declare(Reflector& reflector) -> decltype(T::ReflectMembers(reflector, (TypeTag<T>*)nullptr)) {
        T::ReflectMembers(reflector, (TypeTag<T>*)nullptr);
    }

    template <class T>
    static auto New() -> decltype(static_cast<void*>(new T())) {
        return new T();
    }

    /// Calls a handler, and starts its result if that is a routine.
    template <class T, class F>
    static void Finish(T& self, const F& call) {
        using Result = decltype(call());
        if constexpr (std::is_class_v<Result> && !std::is_copy_constructible_v<Result> &&
                      requires { self.Run(call()); })
            self.Run(call());
        else
            (void)call();
    }
};

/// What a function's parameter or result is held in.
template <class A>
using Stored =
    std::conditional_t<std::is_same_v<std::remove_cvref_t<A>, std::string_view>, std::string, std::remove_cvref_t<A>>;

void AddField(ClassDeclaration& declaration, const char* name, const TypeInfo& type, ptrdiff_t offset, Need need);
Member& AddFunction(ClassDeclaration& declaration, const char* name, const TypeInfo* type, Member::Function callee,
                    void (*thunk)(const Member&, void*, void*));
void AddBase(ClassDeclaration& declaration, const std::type_info& derived, const TypeInfo& base);

template <class T>
struct Reflector {
    ClassDeclaration& Declaration;

    template <class M, class C>
        requires(!std::is_function_v<M>)
    void Add(const char* name, M C::* field, Need need = Need::Default) {
        M T::* own = field;
        AddField(Declaration, name, TypeOf<M>(), __builtin_bit_cast(ptrdiff_t, own), need);
    }

    template <class F, class C>
        requires std::is_function_v<F>
    void Add(const char* name, F C::* handler) {
        AddHandler<F>(name, handler, decltype(ArgumentOf(handler)){});
    }

    template <class F, class C>
    Member& AddSetter(const char* name, F C::* setter) {
        Member& member = AddHandler<F>(name, setter, decltype(ArgumentOf(setter)){});
        member.Kind = Member::Role::Property;
        return member;
    }

    template <class G, class B, class F, class C>
    void AddProperty(const char* name, G B::* getter, F C::* setter) {
        Member& member = AddSetter(name, setter);
        G T::* own = getter;
        member.Getter = __builtin_bit_cast(Member::Function, own);
        member.GetThunk = GetThunk<G>(decltype(ArgumentOf(setter)){});
    }

    template <class F>
    void AddCall(const char* name, F) {
        AddFunction(Declaration, name, nullptr, {}, [](const Member&, void* object, void*) {
            T& self = *static_cast<T*>(object);
            ReflectAccess::Finish(self, [&] { return F{}(self); });
        });
    }

    template <class B>
    void AddBase(TypeTag<B>) {
        detail::AddBase(Declaration, typeid(T), TypeOf<B>());
    }

private:
    template <class R, class C>
    static TypeTag<void> ArgumentOf(R (C::*)());
    template <class R, class C>
    static TypeTag<void> ArgumentOf(R (C::*)() const);
    template <class R, class C, class A>
    static TypeTag<Stored<A>> ArgumentOf(R (C::*)(A));
    template <class R, class C, class A>
    static TypeTag<Stored<A>> ArgumentOf(R (C::*)(A) const);

    template <class F, class A>
    Member& AddHandler(const char* name, F T::* handler, TypeTag<A>) {
        const TypeInfo* type = nullptr;
        if constexpr (!std::is_void_v<A>) type = &TypeOf<A>();
        return AddFunction(Declaration, name, type, __builtin_bit_cast(Member::Function, handler), &CallThunk<F, A>);
    }

    template <class F, class A>
    static void CallThunk(const Member& member, void* object, [[maybe_unused]] void* argument) {
        T& self = *static_cast<T*>(object);
        const auto function = __builtin_bit_cast(F T::*, member.Callee);
        if constexpr (std::is_void_v<A>)
            ReflectAccess::Finish(self, [&] { return (self.*function)(); });
        else
            ReflectAccess::Finish(self, [&] { return (self.*function)(static_cast<A&&>(*static_cast<A*>(argument))); });
    }

    template <class G, class A>
    static auto GetThunk(TypeTag<A>) {
        return +[](const Member& member, const void* object, void* result) {
            T& self = *static_cast<T*>(const_cast<void*>(object));
            *static_cast<A*>(result) = (self.*__builtin_bit_cast(G T::*, member.Getter))();
        };
    }
};

template <class T>
constexpr TypeKind IntegerKind =
    TypeKind(int(TypeKind::Int8) + 2 * __builtin_ctz(sizeof(T)) + (std::is_unsigned_v<T> ? 1 : 0));

void DescribeEnum(TypeInfo& type, TypeKind underlying, const char* declaration);
void DescribeRecord(TypeInfo& type);

template <class T, class E>
void DescribeNullable(TypeInfo& type) {
    type.Kind = TypeKind::Nullable;
    type.Element = &TypeOf<E>;
    type.Clear = [](void* value) { *static_cast<T*>(value) = T(); };
    type.ForEach = [](const void* value, Visitor<const void*, void*> visit) {
        if (const T& nullable = *static_cast<const T*>(value)) visit(nullptr, const_cast<E*>(&*nullable));
    };
}

template <class E>
void DescribeContainer(TypeInfo& type, TypeTag<std::optional<E>>) {
    DescribeNullable<std::optional<E>, E>(type);
    type.Ensure = [](void* value) -> void* {
        auto& optional = *static_cast<std::optional<E>*>(value);
        return optional ? &*optional : &optional.emplace();
    };
}

/// A pointer to something that cannot be made from nothing, such as a sprite, is only copied or loaded by name.
template <class E>
void DescribeContainer(TypeInfo& type, TypeTag<Shared<E>>) {
    static constexpr SharedFieldType field{TypeName<E>(), [](void* value, const std::shared_ptr<void>& object) {
                                               *static_cast<Shared<E>*>(value) =
                                                   Shared<E>(std::static_pointer_cast<E>(object));
                                           }};
    type.Extension = &field;
    type.ExtensionType = &typeid(SharedFieldType);
    type.IsShared = true;
    if constexpr (requires { E(); } && !std::is_const_v<E>) {
        DescribeNullable<Shared<E>, E>(type);
        type.Ensure = [](void* value) -> void* {
            auto& shared = *static_cast<Shared<E>*>(value);
            if (!shared) shared = Shared<E>(std::make_shared<E>());
            return &*shared;
        };
    }
}

template <class T, class E>
void DescribeList(TypeInfo& type) {
    type.Kind = TypeKind::List;
    type.Element = &TypeOf<E>;
    type.Clear = [](void* list) { *static_cast<T*>(list) = T(); };
    type.ForEach = [](const void* list, Visitor<const void*, void*> visit) {
        const T& items = *static_cast<const T*>(list);
        for (size_t i = 0; i < items.size(); ++i) visit(nullptr, const_cast<E*>(items.data() + i));
    };
}

template <class E>
void DescribeContainer(TypeInfo& type, TypeTag<std::vector<E>>) {
    static_assert(!std::is_same_v<E, bool>, "std::vector<bool> has no addressable elements: use uint8_t or an array");
    DescribeList<std::vector<E>, E>(type);
    type.At = [](void* list, size_t index) -> void* {
        auto& items = *static_cast<std::vector<E>*>(list);
        while (items.size() <= index) items.emplace_back();
        return items.data() + index;
    };
}

template <class E, size_t N>
void DescribeContainer(TypeInfo& type, TypeTag<std::array<E, N>>) {
    DescribeList<std::array<E, N>, E>(type);
    type.At = [](void* list, size_t index) -> void* {
        return index < N ? static_cast<std::array<E, N>*>(list)->data() + index : nullptr;
    };
}

template <class T>
    requires requires { typename T::mapped_type; }
void DescribeContainer(TypeInfo& type, TypeTag<T>) {
    using K = typename T::key_type;
    using E = typename T::mapped_type;
    type.Kind = TypeKind::Map;
    type.Key = &TypeOf<K>;
    type.Element = &TypeOf<E>;
    type.Clear = [](void* map) { *static_cast<T*>(map) = T(); };
    type.ForEach = [](const void* map, Visitor<const void*, void*> visit) {
        for (const auto& [key, element] : *static_cast<const T*>(map)) visit(&key, const_cast<E*>(&element));
    };
    type.AtKey = [](void* map, const void* key) -> void* {
        return &(*static_cast<T*>(map))[*static_cast<const K*>(key)];
    };
}

template <class T>
void Describe(TypeInfo& type) {
    if constexpr (std::is_same_v<T, bool>) {
        type.Kind = TypeKind::Bool;
    } else if constexpr (std::is_integral_v<T>) {
        type.Kind = IntegerKind<T>;
    } else if constexpr (std::is_floating_point_v<T>) {
        type.Kind = sizeof(T) == sizeof(float) ? TypeKind::Float : TypeKind::Double;
    } else if constexpr (std::is_same_v<T, std::string>) {
        type.Kind = TypeKind::String;
        type.Name = "string";
    } else if constexpr (requires { DescribeType(type, TypeTag<T>{}); }) {
        DescribeType(type, TypeTag<T>{});
    } else if constexpr (std::is_enum_v<T>) {
        const char* declaration = "";
        if constexpr (requires { EnumDeclaration(T{}); }) declaration = EnumDeclaration(T{});
        DescribeEnum(type, IntegerKind<std::underlying_type_t<T>>, declaration);
    } else if constexpr (requires { DescribeContainer(type, TypeTag<T>{}); }) {
        DescribeContainer(type, TypeTag<T>{});
    } else {
        static_assert(std::is_class_v<T>, "this type cannot be reflected");
        DescribeRecord(type);
        if constexpr (requires { ReflectAccess::New<T>(); }) type.New = &ReflectAccess::New<T>;
        if constexpr (requires(Reflector<T> reflector) { ReflectAccess::Declare<T>(reflector); }) {
            type.Declare = [](ClassDeclaration& declaration) {
                Reflector<T> reflector{declaration};
                ReflectAccess::Declare<T>(reflector);
            };
        }
    }
}

/// A TypeInfo that is never destroyed, so that it serves destructors of other statics too.
TypeInfo& NewType(const std::type_info& native, size_t size);

template <class T>
const TypeInfo& MakeType() {
    TypeInfo& type = NewType(typeid(T), sizeof(T));
    if constexpr (std::is_default_constructible_v<T> && std::is_copy_assignable_v<T>) {
        type.Construct = [](void* memory) { ::new (memory) T(); };
        type.Destruct = [](void* value) { static_cast<T*>(value)->T::~T(); };
        type.Assign = [](void* to, const void* from) { *static_cast<T*>(to) = *static_cast<const T*>(from); };
    }
    Describe<T>(type);
    return type;
}

/// One link of the list of classes. Its table is only built when somebody asks for it.
struct ClassEntry {
    ClassEntry(const std::type_info& native, TypeGetter type) noexcept;

    const std::type_info& Native;
    TypeGetter Type;
    const ClassEntry* Next;
};

template <class T>
struct Registration {
    static const ClassEntry Entry;
};

template <class T>
const ClassEntry Registration<T>::Entry{typeid(T), &TypeOf<T>};

}  // namespace detail

template <class T>
const TypeInfo& TypeOf() {
    static const TypeInfo& type = detail::MakeType<T>();
    return type;
}

template <class E>
concept ReflectedEnum = std::is_enum_v<E> && requires { EnumDeclaration(E{}); };

/// The enumerator's name, or an unlisted number in decimal.
template <ReflectedEnum E>
std::string EnumName(E value) {
    return TypeOf<E>().Enum->ToString(static_cast<int64_t>(value));
}

/// Whether an enumerator has that value.
template <ReflectedEnum E>
bool IsDefined(E value) {
    return !TypeOf<E>().Enum->NameOf(static_cast<int64_t>(value)).empty();
}

/// See `EnumInfo::Parse`.
template <ReflectedEnum E>
std::optional<E> ParseEnum(std::string_view text, bool ignoreCase = false) {
    const std::optional<int64_t> number = TypeOf<E>().Enum->Parse(text, ignoreCase);
    if (!number || !FitsInteger(TypeOf<E>(), *number)) return std::nullopt;
    return static_cast<E>(*number);
}

/// Every enumerator, in declaration order.
template <ReflectedEnum E>
std::vector<E> EnumValues() {
    std::vector<E> values;
    for (const Enumerator& enumerator : TypeOf<E>().Enum->Enumerators())
        values.push_back(static_cast<E>(enumerator.Value));
    return values;
}
