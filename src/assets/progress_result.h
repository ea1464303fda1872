#pragma once

#include "base/pointers.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>

/// Work that reports a `P` as it goes and ends with a `T` or an error. Handed out as a `Shared`, which can be awaited.
/// Only the first ending counts, so failing it from outside stops the work.
template <class P, class T>
class ProgressResult {
public:
    std::function<void(const P&)> OnProgress;

    bool IsDone() const { return m_IsDone; }
    bool KeepWaiting() const { return !m_IsDone; }
    const P& GetProgress() const { return m_Progress; }

    /// A default value until it has succeeded.
    const T& Result() const { return m_Result; }
    const std::optional<std::string>& Error() const { return m_Error; }

    /// Calls `done` when it ends, or now if it has. It replaces an earlier one.
    void OnDone(std::function<void(const ProgressResult&)> done) {
        m_OnDone = std::move(done);
        if (m_IsDone) End();
    }

    void UpdateProgress(P progress) {
        if (m_IsDone) return;
        m_Progress = std::move(progress);
        if (const auto report = OnProgress) report(m_Progress);
    }

    void SetResult(T result) {
        if (m_IsDone) return;
        m_Result = std::move(result);
        End();
    }

    void SetException(std::string error) {
        if (m_IsDone) return;
        m_Error = std::move(error);
        End();
    }

private:
    void End() {
        m_IsDone = true;
        if (const auto done = std::exchange(m_OnDone, nullptr)) done(*this);
    }

    P m_Progress{};
    T m_Result{};
    std::optional<std::string> m_Error;
    std::function<void(const ProgressResult&)> m_OnDone;
    bool m_IsDone = false;
};

/// One whose progress is a fraction.
template <class T>
using AsyncResult = Shared<ProgressResult<float, T>>;

template <class T>
AsyncResult<T> MakeAsyncResult() {
    return MakeShared<ProgressResult<float, T>>();
}
