#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

/// A flag by which work on another thread is asked to give up. Copies share it.
class Cancellation {
public:
    void Cancel() const { m_Flag->store(true); }
    bool IsCancelled() const { return m_Flag->load(); }

private:
    std::shared_ptr<std::atomic<bool>> m_Flag = std::make_shared<std::atomic<bool>>(false);
};

/// What `Job::Result` throws for a cancelled job.
struct JobCancelled : std::exception {
    const char* what() const noexcept override { return "the job was cancelled"; }
};

namespace detail {
struct JobState {
    /// Reports a failure that nobody asked about.
    virtual ~JobState();

    /// Throws what the work threw, or `JobCancelled`.
    void RethrowFailure();
    void Deliver();

    Cancellation cancellation;
    std::function<void()> work;
    std::function<void()> continuation;
    std::function<void(std::exception_ptr)> onFailure;
    std::exception_ptr failure;
    bool done = false;
    bool failureSeen = false;
};

void SubmitJob(std::shared_ptr<JobState> job);
}  // namespace detail

/// Work on the worker pool, as the main thread sees it. Await it in a routine or give it a continuation.
/// Dropping the job does not cancel it.
template <class T = void>
class Job {
public:
    using AwaitedByCopy = void;

    /// `work` takes nothing or a `const Cancellation&`, and must touch no node or handle.
    template <class F>
    explicit Job(F work, Cancellation cancellation = {}) : m_State(std::make_shared<State>()) {
        m_State->cancellation = std::move(cancellation);
        m_State->work = [state = m_State.get(), work = std::move(work)]() mutable {
            auto call = [&] {
                if constexpr (std::is_invocable_v<F&, const Cancellation&>)
                    return work(state->cancellation);
                else
                    return work();
            };
            if constexpr (std::is_void_v<T>)
                call();
            else
                state->value.emplace(call());
        };
        detail::SubmitJob(m_State);
    }

    /// `then` gets the result on the main thread, unless the job is cancelled first. If the work threw, `onFailure`
    /// runs in its place; without one the exception is reported.
    template <class F>
    Job Then(F then, std::function<void(std::exception_ptr)> onFailure = {}) const {
        m_State->onFailure = std::move(onFailure);
        m_State->continuation = [state = m_State.get(), then = std::move(then)]() mutable {
            if constexpr (std::is_void_v<T>)
                then();
            else
                then(std::move(state->value).value());
        };
        if (m_State->done) m_State->Deliver();
        return *this;
    }

    /// Work that has not begun never does; work under way is only asked to stop.
    void Cancel() const { m_State->cancellation.Cancel(); }

    /// Changes only between frames, and never while the work is still running.
    bool IsDone() const { return m_State->done; }
    bool KeepWaiting() const { return !m_State->done; }

    /// Takes the result out of a job that is done, or throws what its work threw.
    T Result() const {
        m_State->RethrowFailure();
        if constexpr (!std::is_void_v<T>) return std::move(m_State->value).value();
    }

private:
    struct State : detail::JobState {
        std::optional<std::conditional_t<std::is_void_v<T>, std::monostate, T>> value;
    };

    std::shared_ptr<State> m_State;
};

///     auto rows = co_await RunOnWorker([bytes] { return Parse(bytes); });
template <class F>
auto RunOnWorker(F work, Cancellation cancellation = {}) {
    if constexpr (std::is_invocable_v<F&, const Cancellation&>)
        return Job<std::invoke_result_t<F&, const Cancellation&>>(std::move(work), std::move(cancellation));
    else
        return Job<std::invoke_result_t<F&>>(std::move(work), std::move(cancellation));
}
