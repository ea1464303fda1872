#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <typeinfo>

class Object;

namespace detail {
struct ObjectSlot {
    Object* object;
    uint32_t generation;
    uint32_t nextFree;
};

/// Slot 0 stays empty for ever, so that a null handle needs no special case.
extern ObjectSlot* ObjectSlots;

[[noreturn]] void ThrowNullHandle(const std::type_info& pointerType);
}  // namespace detail

/// The untyped part of every `Handle<T>`, which adds no data to it.
class HandleBase {
public:
    HandleBase() = default;
    explicit HandleBase(const Object* object);

    /// Null when the handle was never set or its object is gone.
    Object* GetObject() const {
        const detail::ObjectSlot& slot = detail::ObjectSlots[m_Slot];
        return slot.generation == m_Generation ? slot.object : nullptr;
    }

    explicit operator bool() const { return GetObject() != nullptr; }

    /// True when the handle was set and its object has gone since.
    bool IsDestroyed() const { return m_Slot != 0 && !GetObject(); }

    /// Never reused and unchanged by destruction, so it can be a key. 0 for a handle that was never set.
    uint64_t Id() const { return uint64_t{m_Generation} << 32 | m_Slot; }

    /// Two handles are equal when they name the same object, even a destroyed one.
    friend bool operator==(const HandleBase& a, const HandleBase& b) { return a.Id() == b.Id(); }
    friend bool operator==(const HandleBase& a, const Object* b) { return a.GetObject() == b; }

private:
    friend class Object;

    uint32_t m_Slot = 0;
    uint32_t m_Generation = 0;
};

/// Anything that a `Handle` can name. Main thread only.
class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

protected:
    /// Makes every handle read null now, ahead of the destructor.
    void RetireHandles();

private:
    friend class HandleBase;

    HandleBase m_Self;
};

inline HandleBase::HandleBase(const Object* object) {
    if (object) *this = object->m_Self;
}

/// A weak reference that reads as null once its object is destroyed; `->` and `*` throw on null.
/// `T` may be an interface, and only needs to be complete where the handle is set or followed.
template <class T>
class Handle : public HandleBase {
public:
    using Target = T;

    Handle() = default;
    Handle(std::nullptr_t) {}

    template <class U>
        requires std::convertible_to<U*, T*>
    Handle(U* object) : HandleBase(AsObject(object)) {}

    template <class U>
        requires(!std::same_as<U, T> && std::convertible_to<U*, T*>)
    Handle(const Handle<U>& other) : HandleBase(other) {}

    T* Get() const {
        if constexpr (std::derived_from<T, Object>)
            return static_cast<T*>(GetObject());
        else
            return dynamic_cast<T*>(GetObject());
    }

    T* operator->() const {
        T* object = Get();
        if (!object) detail::ThrowNullHandle(typeid(T*));
        return object;
    }

    T& operator*() const { return *operator->(); }

    /// The same object as a `U`, or null when it is not one.
    template <class U>
    Handle<U> As() const {
        return dynamic_cast<U*>(GetObject());
    }

private:
    template <class U>
    static const Object* AsObject(U* object) {
        if constexpr (std::derived_from<U, Object>)
            return object;
        else
            return dynamic_cast<const Object*>(object);
    }
};

template <class T>
Handle(T*) -> Handle<T>;

template <class T>
struct std::hash<Handle<T>> {
    size_t operator()(const Handle<T>& handle) const { return handle.Id(); }
};
