#pragma once

#include "base/pointers.h"

#include <utility>

template <class T = void>
class WindowResult;

/// What a routine waits on until a window is done. Windows hand it out as a `Shared`, so it outlasts them.
template <>
class WindowResult<void> {
public:
    virtual ~WindowResult() = default;

    virtual void Init() { IsDone = false; }
    void Done() { IsDone = true; }
    bool KeepWaiting() const { return !IsDone; }

    bool IsDone = false;
};

/// The same with an answer, which is the value of the wait: `const int count = co_await popup->Open();`
template <class T>
class WindowResult : public WindowResult<void> {
public:
    /// Without an argument it leaves the answer as it is.
    using WindowResult<void>::Done;

    void Done(T value) {
        Value = std::move(value);
        Done();
    }

    void Clear() {
        Init();
        Value = T();
    }

    const T& Result() const { return Value; }

    T Value{};
};

/// The base of a popup that answers. It calls `NewResult` when it opens, `m_Result->Done(answer)` when the player
/// decides, and `m_Result->Done()` in `OnClose`, so that its opener goes on however it was closed.
template <class T = void>
class IWindowResult {
public:
    Shared<WindowResult<T>> m_Result = MakeShared<WindowResult<T>>();

protected:
    /// Whoever still waits for the last opening goes on, and never sees this one's answer.
    Shared<WindowResult<T>> NewResult() {
        m_Result->Done();
        return m_Result = MakeShared<WindowResult<T>>();
    }
};
