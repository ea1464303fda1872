#pragma once

#include <memory>
#include <typeinfo>

namespace CPlayer {

namespace detail {
void TrackHolder(const std::type_info& type, void (*reset)());
}

/// The account's one `T`, made on first use. `RemoveAll` empties it, in its own order for those that it names, with its
/// `RemoveAll`, `Release` or `Clear`, the first of these that it has; one with none of them is replaced by a new one.
/// `T` may derive from `EnableShared`.
template <class T>
T& Holder() {
    // Never destroyed: at the end of the process there is no engine for a destructor to talk to.
    static auto* const slot = new std::shared_ptr<T>;
    if (*slot) return **slot;

    *slot = std::make_shared<T>();
    detail::TrackHolder(typeid(T), [] {
        T& holder = **slot;
        if constexpr (requires { holder.RemoveAll(); }) {
            holder.RemoveAll();
        } else if constexpr (requires { holder.Release(); }) {
            holder.Release();
        } else if constexpr (requires { holder.Clear(); }) {
            holder.Clear();
        } else {
            *slot = std::make_shared<T>();
        }
    });
    return **slot;
}

}  // namespace CPlayer
