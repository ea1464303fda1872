#pragma once

#include "base/handle.h"

#include <concepts>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

// A routine is a function that returns `Routine` (or `RoutineOf<T>`) and is resumed by the frame loop.
// It can `co_await`:
//   NextFrame()  EndOfFrame()  NextPhysicsStep()  WaitSeconds(s)  WaitRealSeconds(s)  Until(f)  While(f)
//   another routine, which runs as a part of this one and gives its value or its exception
//   the handle of a running routine; if that one is stopped, so is the waiter
//   a wait object: anything with `bool KeepWaiting()`, asked at once and then every frame. If it also has
//   `Result()`, that is the value of the wait. Tweens, jobs and `Awaited<T>` are wait objects.
//   a pointer, handle or optional holding a wait object; a null one ends the wait with a default value.
// A named wait object is awaited in place and must outlive the wait, so hand out one that lives in a window as a
// `Shared`. Components, and types whose copies share their state and that declare `AwaitedByCopy`, are always safe.
// Routines take their parameters by value and are never capturing lambdas.

namespace detail {
class RoutineState;

enum class WaitKind : unsigned char { NextFrame, EndOfFrame, PhysicsStep, Seconds, RealSeconds, Poll, Routine };

/// Parks the running routine. `Poll` gives false when there is nothing to wait for.
void SuspendFor(std::coroutine_handle<> frame, WaitKind kind, float seconds);
bool SuspendPolling(std::coroutine_handle<> frame, bool (*keepWaiting)(void*), void* context);
bool SuspendOnRoutine(std::coroutine_handle<> frame, const HandleBase& routine);

/// `frame`, unless there is none or the running routine has been stopped.
std::coroutine_handle<> ContinueUnlessStopped(std::coroutine_handle<> frame) noexcept;

struct TimedWait {
    WaitKind kind;
    float seconds = 0;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> frame) const { SuspendFor(frame, kind, seconds); }
    void await_resume() const noexcept {}
};

struct FinalWait {
    std::coroutine_handle<> parent;

    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<>) noexcept { return ContinueUnlessStopped(parent); }
    void await_resume() const noexcept {}
};

struct PromiseBase {
    PromiseBase() = default;

    /// A member routine of a shared object keeps that object alive.
    template <class Owner, class... Rest>
        requires requires(Owner& owner) { owner.weak_from_this(); }
    explicit PromiseBase(Owner& self, Rest&...) : owner(self.weak_from_this().lock()) {}

    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalWait final_suspend() const noexcept { return {parent}; }
    void unhandled_exception() noexcept;
    void RethrowFailure() const;

    std::shared_ptr<const void> owner;
    std::coroutine_handle<> parent;
    std::exception_ptr failure;
};

/// Owns the frame of a routine of any result type.
class RoutineFrame {
public:
    RoutineFrame() = default;
    RoutineFrame(std::coroutine_handle<> frame, PromiseBase* promise) : m_Frame(frame), m_Promise(promise) {}
    RoutineFrame(RoutineFrame&& other) noexcept;
    RoutineFrame& operator=(RoutineFrame&& other) noexcept;
    ~RoutineFrame();

    explicit operator bool() const { return m_Promise != nullptr; }

    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept;

protected:
    friend class RoutineState;

    std::coroutine_handle<> m_Frame;
    PromiseBase* m_Promise = nullptr;
};
}  // namespace detail

/// A routine that has not begun. Nothing runs until it is given to `Run` or awaited. A default one does nothing.
class [[nodiscard]] Routine : public detail::RoutineFrame {
public:
    struct promise_type : detail::PromiseBase {
        using PromiseBase::PromiseBase;

        Routine get_return_object();
        void return_void() const noexcept {}
    };

    using RoutineFrame::RoutineFrame;

    void await_resume() const;
};

/// A routine that gives a value to the routine that awaits it.
template <class T>
class [[nodiscard]] RoutineOf : public detail::RoutineFrame {
public:
    struct promise_type : detail::PromiseBase {
        using PromiseBase::PromiseBase;

        RoutineOf get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this), this}; }
        void return_value(T result) { value.emplace(std::move(result)); }

        std::optional<T> value;
    };

    RoutineOf(std::coroutine_handle<> frame, promise_type* promise) : RoutineFrame(frame, promise) {}

    T await_resume() {
        m_Promise->RethrowFailure();
        return std::move(static_cast<promise_type*>(m_Promise)->value).value();
    }
};

/// Names a running routine; false once that has ended or been stopped. Dropping it stops nothing.
class RoutineHandle {
public:
    RoutineHandle() = default;
    RoutineHandle(std::nullptr_t) {}

    explicit operator bool() const { return static_cast<bool>(m_State); }

    /// A routine that is executing right now runs on to its next wait and ends there.
    void Stop() const;

    struct Awaiter {
        HandleBase state;

        bool await_ready() const noexcept { return false; }
        bool await_suspend(std::coroutine_handle<> frame) const { return detail::SuspendOnRoutine(frame, state); }
        void await_resume() const noexcept {}
    };

    Awaiter operator co_await() const { return {m_State}; }

private:
    friend class detail::RoutineState;

    HandleBase m_State;
};

/// Runs a routine that has no host: it lasts until it ends, is stopped, or the engine shuts down.
RoutineHandle RunDetached(Routine routine);

[[nodiscard]] inline detail::TimedWait NextFrame() { return {detail::WaitKind::NextFrame}; }

/// After this frame's drawing, before its destruction.
[[nodiscard]] inline detail::TimedWait EndOfFrame() { return {detail::WaitKind::EndOfFrame}; }

[[nodiscard]] inline detail::TimedWait NextPhysicsStep() { return {detail::WaitKind::PhysicsStep}; }

/// Scaled seconds, and at least until the next frame.
[[nodiscard]] inline detail::TimedWait WaitSeconds(float seconds) { return {detail::WaitKind::Seconds, seconds}; }

/// Seconds of the real clock, and at least until the next frame.
[[nodiscard]] inline detail::TimedWait WaitRealSeconds(float seconds) {
    return {detail::WaitKind::RealSeconds, seconds};
}

/// Waits while the predicate holds; not at all if it is false already.
template <class F>
struct [[nodiscard]] While {
    explicit While(F condition) : predicate(std::move(condition)) {}
    bool KeepWaiting() { return static_cast<bool>(predicate()); }

    F predicate;
};

/// Waits until the predicate holds; not at all if it does already.
template <class F>
struct [[nodiscard]] Until {
    explicit Until(F condition) : predicate(std::move(condition)) {}
    bool KeepWaiting() { return !predicate(); }

    F predicate;
};

/// A value that a callback supplies later. Copies share it.
///     Awaited<int> answer;
///     Ask([answer](int value) { answer.Set(value); });
///     int value = co_await answer;
template <class T = bool>
class Awaited {
public:
    using AwaitedByCopy = void;

    void Set(T value = T()) const { *m_Value = std::move(value); }
    bool KeepWaiting() const { return !m_Value->has_value(); }
    T Result() const { return m_Value->value(); }

private:
    std::shared_ptr<std::optional<T>> m_Value = std::make_shared<std::optional<T>>();
};

template <class W>
concept WaitObject = requires(W& wait) {
    { wait.KeepWaiting() } -> std::convertible_to<bool>;
};

namespace detail {
/// `P` points to a wait object.
template <class P>
struct PolledWait {
    P wait;

    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<> frame) { return SuspendPolling(frame, KeepWaiting, this); }

    auto await_resume() {
        if constexpr (requires { wait->Result(); }) {
            using Result = std::remove_cvref_t<decltype(wait->Result())>;
            return wait ? wait->Result() : Result();
        }
    }

    static bool KeepWaiting(void* self) {
        P& wait = static_cast<PolledWait*>(self)->wait;
        return wait && wait->KeepWaiting();
    }
};
}  // namespace detail

template <WaitObject W>
auto operator co_await(W&& wait) {
    using Wait = std::remove_reference_t<W>;
    if constexpr (requires { typename Wait::AwaitedByCopy; })
        return detail::PolledWait<std::optional<std::remove_const_t<Wait>>>{wait};
    else if constexpr (std::derived_from<Wait, Object>)
        return detail::PolledWait<Handle<Wait>>{&wait};
    else
        return detail::PolledWait<Wait*>{&wait};
}

template <class P>
    requires(!WaitObject<P>) && requires(P& pointer) { pointer->KeepWaiting(); }
detail::PolledWait<P> operator co_await(P pointer) {
    return {std::move(pointer)};
}
