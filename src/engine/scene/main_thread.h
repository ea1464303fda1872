#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

/// From any thread: runs `action` on the main thread early in the next frame, in the order posted.
void PostToMainThread(std::function<void()> action);

bool IsMainThread();

/// Stands for one piece of real I/O or background work. The virtual clock stands still while any is outstanding,
/// so hold one only for something that ends by itself (a request, not an idle socket). Any thread may end it.
class OutstandingIo {
public:
    /// Holds nothing.
    OutstandingIo() = default;
    OutstandingIo(OutstandingIo&& other) noexcept;
    OutstandingIo& operator=(OutstandingIo&& other) noexcept;
    ~OutstandingIo() { Release(); }

    [[nodiscard]] static OutstandingIo Begin();

    /// For an answer awaited on an open connection, which may never come: the virtual clock waits for it at most
    /// `most` of real time, and then goes on as though it had ended.
    [[nodiscard]] static OutstandingIo BeginAtMost(std::chrono::milliseconds most);

    /// Ends the I/O and posts its continuation, after anything posted before. On the virtual clock continuations run
    /// in the order in which their I/O began, so a run does not depend on which thread was quicker. One that
    /// outlives the engine it began under is dropped.
    void Finish(std::function<void()> continuation);

    /// Ends the I/O with no continuation.
    void Release();

    explicit operator bool() const { return m_Id != 0; }

    static int Count();

private:
    uint64_t m_Id = 0;
};
