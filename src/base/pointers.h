#pragma once

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <typeinfo>
#include <utility>

/// Thrown when a null `Shared`, `Row` or `Handle` is followed.
class NullPointerError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

/// `pointerType` is the type of the pointer that was null; the message names it.
[[noreturn]] void ThrowNullPointer(const std::type_info& pointerType);

/// Owns a model object that has identity. Compares by identity, and throws when followed while null.
template <class T>
class Shared {
public:
    using element_type = T;

    Shared() = default;
    Shared(std::nullptr_t) {}
    explicit Shared(std::shared_ptr<T> pointer) : m_Pointer(std::move(pointer)) {}

    template <class U>
        requires std::convertible_to<U*, T*>
    Shared(const Shared<U>& other) : m_Pointer(other.Std()) {}

    T* operator->() const {
        if (!m_Pointer) ThrowNullPointer(typeid(T*));
        return m_Pointer.get();
    }

    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return m_Pointer != nullptr; }

    T* Get() const { return m_Pointer.get(); }
    const std::shared_ptr<T>& Std() const { return m_Pointer; }
    void Reset() { m_Pointer.reset(); }

    /// Null when the object is not a `U`.
    template <class U>
    Shared<U> As() const {
        return Shared<U>(std::dynamic_pointer_cast<U>(m_Pointer));
    }

    template <class U>
    bool operator==(const Shared<U>& other) const {
        return Get() == other.Get();
    }
    bool operator==(const T* other) const { return Get() == other; }

private:
    std::shared_ptr<T> m_Pointer;
};

template <class T, class... Args>
Shared<T> MakeShared(Args&&... args) {
    return Shared<T>(std::make_shared<T>(std::forward<Args>(args)...));
}

/// A back-reference to a `Shared` object, which does not keep it alive.
template <class T>
class Weak {
public:
    Weak() = default;
    Weak(std::nullptr_t) {}

    template <class U>
        requires std::convertible_to<U*, T*>
    Weak(const Shared<U>& owner) : m_Pointer(owner.Std()) {}

    /// Null once the object is gone.
    Shared<T> Lock() const { return Shared<T>(m_Pointer.lock()); }
    /// Keeps the object alive to the end of the expression.
    Shared<T> operator->() const { return Lock(); }
    explicit operator bool() const { return !m_Pointer.expired(); }
    void Reset() { m_Pointer.reset(); }

private:
    std::weak_ptr<T> m_Pointer;
};

/// Base of a class whose objects hand out owning pointers to themselves. Such an object must come from `MakeShared`,
/// and cannot do so in its constructor.
template <class T>
class EnableShared : public std::enable_shared_from_this<T> {
public:
    template <class U = T>
    Shared<U> SharedFromThis() {
        return Shared<U>(std::static_pointer_cast<U>(this->shared_from_this()));
    }

    template <class U = T>
    Shared<const U> SharedFromThis() const {
        return Shared<const U>(std::static_pointer_cast<const U>(this->shared_from_this()));
    }

    template <class U = T>
    Weak<U> WeakFromThis() {
        return SharedFromThis<U>();
    }
};

/// Points at a table record. Records are never freed, so it cannot dangle; it throws when followed while null.
template <class T>
class Row {
public:
    using element_type = const T;

    constexpr Row() = default;
    constexpr Row(std::nullptr_t) {}
    constexpr Row(const T* record) : m_Record(record) {}

    template <class U>
        requires std::convertible_to<const U*, const T*>
    constexpr Row(Row<U> other) : m_Record(other.Get()) {}

    const T* operator->() const {
        if (!m_Record) ThrowNullPointer(typeid(T*));
        return m_Record;
    }

    const T& operator*() const { return *operator->(); }
    constexpr explicit operator bool() const { return m_Record != nullptr; }
    constexpr const T* Get() const { return m_Record; }

    /// Null when the record is not a `U`.
    template <class U>
    Row<U> As() const {
        return dynamic_cast<const U*>(m_Record);
    }

    bool operator==(const Row&) const = default;

private:
    const T* m_Record = nullptr;
};

template <class T>
struct std::hash<Shared<T>> {
    size_t operator()(const Shared<T>& pointer) const { return std::hash<const void*>()(pointer.Get()); }
};

template <class T>
struct std::hash<Row<T>> {
    size_t operator()(Row<T> row) const { return std::hash<const void*>()(row.Get()); }
};
