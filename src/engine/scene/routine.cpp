/*
 * Keeps a RoutineState for each started routine and resumes it from the frame loop. Launch runs a
 * routine at once up to its first wait, where the `Suspend` functions park the waiting frame in
 * the state; a later pass resumes that frame when IsDue agrees. A routine that awaits another
 * passes control to it and gets it back directly, by coroutine handle, without a pass. Ending has
 * two halves: Retire marks the state, and End destroys the frames and settles the waiters, which
 * must not happen while the routine's own code is on the stack.
 */
#include "engine/scene/routine.h"

#include "engine/log.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/caught.h"
#include "engine/scene/clock.h"
#include "engine/scene/frame_parts.h"
#include "engine/scene/jobs.h"

#include <vector>

namespace detail {
/// A routine that has been started, together with the routines that it awaits directly.
class RoutineState final : public Object {
public:
    static RoutineHandle Launch(Routine routine, Behaviour* host);
    static void RunPass(WaitKind pass);
    static void StopAll();

    /// The routine whose code is executing.
    static RoutineState& Current() { return *s_Current; }

    bool IsStopped() const { return m_Stopped; }
    void Stop();

    void Park(std::coroutine_handle<> frame, WaitKind kind, float seconds);
    bool ParkPolling(std::coroutine_handle<> frame, bool (*keepWaiting)(void*), void* context);
    bool ParkBehind(std::coroutine_handle<> frame, RoutineState* other);

private:
    bool IsDue(WaitKind pass);
    bool Poll();
    void Resume();
    void Retire();
    void End();
    void Report() const;

    /// In the order started. One that has ended stays until the next pass, so a pass can walk on by index.
    static inline std::vector<std::unique_ptr<RoutineState>> s_All;
    // Set only while Resume runs a routine, so Current() must be called from code that Resume has
    // entered.
    static inline RoutineState* s_Current = nullptr;
    static inline uint64_t s_Pass = 0;
    static inline bool s_AnyEnded = false;

    Routine m_Root;
    // The frame that parked last, which may be a routine awaited deep below `m_Root`; resuming the
    // root instead would run a parent whose child has not finished.
    std::coroutine_handle<> m_Innermost;
    Behaviour* m_Host = nullptr;  ///< Stops the routine before it goes, and its memory lasts the frame.
    std::vector<RoutineHandle> m_Waiters;
    WaitKind m_Wait = WaitKind::Routine;
    bool m_Executing = false;
    bool m_Stopped = false;
    uint64_t m_ParkedInPass = 0;
    int64_t m_ParkedInFrame = 0;
    double m_Deadline = 0;
    bool (*m_KeepWaiting)(void*) = nullptr;
    void* m_WaitContext = nullptr;
};

// The frame is copied before the move empties `routine`. The host gets its handle before the first
// Resume, because a routine that ends during that call must find the handle there to remove it.
// The returned handle may therefore be false already.
RoutineHandle RoutineState::Launch(Routine routine, Behaviour* host) {
    if (!routine) return {};
    RoutineState& state = *s_All.emplace_back(std::make_unique<RoutineState>());
    state.m_Innermost = routine.m_Frame;
    state.m_Root = std::move(routine);
    state.m_Host = host;

    RoutineHandle handle;
    handle.m_State = HandleBase(&state);
    if (host) host->m_HostedRoutines.push_back(handle);
    state.Resume();
    return handle;
}

void RoutineState::RunPass(WaitKind pass) {
    if (std::exchange(s_AnyEnded, false)) std::erase_if(s_All, [](const auto& state) { return state->m_Stopped; });
    ++s_Pass;
    // The count is taken first, so routines launched during the pass are not visited in it. The
    // new pass number likewise keeps one that parks during the pass from being resumed again.
    for (size_t i = 0, count = s_All.size(); i < count; ++i) {
        RoutineState& state = *s_All[i];
        if (state.IsDue(pass)) state.Resume();
    }
}

void RoutineState::StopAll() {
    for (size_t i = 0; i < s_All.size(); ++i) s_All[i]->Stop();
    s_All.clear();
}

void RoutineState::Stop() {
    if (m_Stopped) return;
    Retire();
    // Code that is executing still needs its frame, so Resume or Poll calls End once control is
    // back.
    if (!m_Executing) End();
}

void RoutineState::Park(std::coroutine_handle<> frame, WaitKind kind, float seconds) {
    m_Innermost = frame;
    m_Wait = kind;
    m_ParkedInPass = s_Pass;
    m_ParkedInFrame = Time::FrameCount();
    // The deadline must come from the same clock that IsDue compares it with.
    m_Deadline = (kind == WaitKind::RealSeconds ? Time::RealNow() : Time::Now()) + seconds - ClockTolerance;
}

// True leaves the routine suspended and false lets it run on. The predicate may itself stop the
// routine, so even a finished wait returns `m_Stopped`: a stopped routine stays suspended for
// Resume to end.
bool RoutineState::ParkPolling(std::coroutine_handle<> frame, bool (*keepWaiting)(void*), void* context) {
    if (m_Stopped) return true;
    if (!keepWaiting(context)) return m_Stopped;
    Park(frame, WaitKind::Poll, 0);
    m_KeepWaiting = keepWaiting;
    m_WaitContext = context;
    return true;
}

bool RoutineState::ParkBehind(std::coroutine_handle<> frame, RoutineState* other) {
    // A handle whose routine has already ended gives null, and the wait is over at once.
    if (m_Stopped || !other) return m_Stopped;
    Park(frame, WaitKind::Routine, 0);
    other->m_Waiters.emplace_back().m_State = HandleBase(this);
    return true;
}

bool RoutineState::IsDue(WaitKind pass) {
    if (m_Stopped || m_ParkedInPass == s_Pass) return false;
    // The other passes serve only their own kind of wait, while the NextFrame pass also serves
    // timed and polled ones. A wait of 0 seconds parked in frame 10 is due in frame 11.
    if (pass != WaitKind::NextFrame) return m_Wait == pass;

    switch (m_Wait) {
        case WaitKind::NextFrame: break;
        case WaitKind::Seconds:
            if (Time::Now() < m_Deadline) return false;
            break;
        case WaitKind::RealSeconds:
            if (Time::RealNow() < m_Deadline) return false;
            break;
        case WaitKind::Poll: return Poll();
        default: return false;
    }
    return Time::FrameCount() > m_ParkedInFrame;
}

// The predicate lives in the routine's frame and may stop the routine, so it counts as executing.
bool RoutineState::Poll() {
    bool waiting = true;
    m_Executing = true;
    try {
        waiting = m_KeepWaiting(m_WaitContext);
    } catch (...) {
        Report();
        Retire();
    }
    m_Executing = false;
    if (m_Stopped) End();
    // End has destroyed the frame of a stopped routine, so it must not be reported as ready to
    // resume.
    return !m_Stopped && !waiting;
}

void RoutineState::Resume() {
    // Resumes nest when a routine launches another or its end wakes a waiter, so the outer one is
    // put back afterwards.
    RoutineState* outer = std::exchange(s_Current, this);
    m_Executing = true;
    m_Innermost.resume();
    m_Executing = false;
    s_Current = outer;

    if (m_Root.m_Frame.done()) Retire();
    if (m_Stopped) End();
}

void RoutineState::Retire() {
    m_Stopped = true;
    s_AnyEnded = true;
    RetireHandles();
    // This relies on RetireHandles having run, since the handles to drop are those that now read
    // as false.
    if (m_Host) std::erase_if(m_Host->m_HostedRoutines, [](const RoutineHandle& routine) { return !routine; });
}

void RoutineState::End() {
    bool completed = false;
    try {
        // A stored failure throws before `completed` is set, so a routine that failed, was
        // cancelled or was stopped midway stops its waiters; only one that ran to its end resumes
        // them.
        m_Root.m_Promise->RethrowFailure();
        completed = m_Root.m_Frame.done();
    } catch (const JobCancelled&) {
        // Cancelling a job is a way to stop the routine that awaits it.
    } catch (...) {
        Report();
    }
    // Destroys the frame before any waiter runs, so the routine's locals are gone by then.
    m_Root = {};

    for (const RoutineHandle& handle : std::exchange(m_Waiters, {})) {
        auto* waiter = static_cast<RoutineState*>(handle.m_State.GetObject());
        if (waiter) completed ? waiter->Resume() : waiter->Stop();
    }
}

void RoutineState::Report() const {
    ReportCaughtException(m_Host ? "a routine of " + m_Host->Describe() : "a detached routine");
}

void SuspendFor(std::coroutine_handle<> frame, WaitKind kind, float seconds) {
    RoutineState::Current().Park(frame, kind, seconds);
}

bool SuspendPolling(std::coroutine_handle<> frame, bool (*keepWaiting)(void*), void* context) {
    return RoutineState::Current().ParkPolling(frame, keepWaiting, context);
}

bool SuspendOnRoutine(std::coroutine_handle<> frame, const HandleBase& routine) {
    return RoutineState::Current().ParkBehind(frame, static_cast<RoutineState*>(routine.GetObject()));
}

std::coroutine_handle<> ContinueUnlessStopped(std::coroutine_handle<> frame) noexcept {
    // The no-op coroutine returns control to Resume, which then ends the stopped routine.
    return frame && !RoutineState::Current().IsStopped() ? frame : std::noop_coroutine();
}

void ResumeRoutines(WaitKind wait) { RoutineState::RunPass(wait); }

void StopEveryRoutine() { RoutineState::StopAll(); }

void PromiseBase::unhandled_exception() noexcept {
    // The parent of a stopped routine never resumes, so nobody else would see this.
    if (parent && RoutineState::Current().IsStopped()) return ReportCaughtException("a stopped routine");
    // Kept until the awaiting parent or, for the root, End rethrows it.
    failure = std::current_exception();
}

void PromiseBase::RethrowFailure() const {
    if (failure) std::rethrow_exception(failure);
}

RoutineFrame::RoutineFrame(RoutineFrame&& other) noexcept
    : m_Frame(std::exchange(other.m_Frame, nullptr)), m_Promise(std::exchange(other.m_Promise, nullptr)) {}

RoutineFrame& RoutineFrame::operator=(RoutineFrame&& other) noexcept {
    // The old frame is destroyed with `previous`, after the members hold their new values.
    RoutineFrame previous(std::move(other));
    std::swap(m_Frame, previous.m_Frame);
    std::swap(m_Promise, previous.m_Promise);
    return *this;
}

RoutineFrame::~RoutineFrame() {
    if (m_Frame) m_Frame.destroy();
}

std::coroutine_handle<> RoutineFrame::await_suspend(std::coroutine_handle<> parent) noexcept {
    if (!m_Frame || m_Frame.done()) return ContinueUnlessStopped(parent);
    // Remembered so that the child's final wait can continue the parent.
    m_Promise->parent = parent;
    return ContinueUnlessStopped(m_Frame);
}
}  // namespace detail

Routine Routine::promise_type::get_return_object() {
    return {std::coroutine_handle<promise_type>::from_promise(*this), this};
}

void Routine::await_resume() const {
    if (m_Promise) m_Promise->RethrowFailure();
}

void RoutineHandle::Stop() const {
    if (Object* state = m_State.GetObject()) static_cast<detail::RoutineState*>(state)->Stop();
}

RoutineHandle RunDetached(Routine routine) { return detail::RoutineState::Launch(std::move(routine), nullptr); }

RoutineHandle Behaviour::Run(Routine routine) {
    if (m_Dying || !m_Node || !m_Node->IsActiveInTree()) {
        // The refused routine is destroyed without having run, and awaiting the empty handle does
        // not wait.
        if (routine) Log::Warning("A routine was not started: {} is inactive", Describe());
        return {};
    }
    return detail::RoutineState::Launch(std::move(routine), this);
}
