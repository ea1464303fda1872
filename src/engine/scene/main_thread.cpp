/*
 * Hands work from other threads to the main thread and counts the I/O still under way. Everything
 * passes through one mailbox behind one mutex: plain posts carry the id 0, while I/O takes a
 * rising id when it begins and posts its continuation under that id when it ends. `DeliverPosted`
 * swaps the waiting actions out and runs them without the lock, at first waiting for the count to
 * reach zero if asked to.
 */
#include "engine/scene/main_thread.h"

#include "engine/log.h"
#include "engine/scene/caught.h"
#include "engine/scene/clock.h"
#include "engine/scene/frame_parts.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

namespace {
constexpr std::chrono::seconds LongestIoWait{120};

struct PostedAction {
    uint64_t io;  ///< The I/O that this continues, or 0.
    std::function<void()> action;

    bool IsPlain() const { return io == 0; }
};

struct Mailbox {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<PostedAction> actions;
    // Counts the I/O begun and neither finished, lapsed nor dropped.
    int outstanding = 0;
    uint64_t nextIo = 1;
    uint64_t firstLiveIo = 1;
    /// Those begun with a longest wait, by when the wait ends; they count as outstanding until then.
    std::map<uint64_t, std::chrono::steady_clock::time_point> bounded;
    /// Those whose wait has ended: no longer outstanding, though they may still finish.
    std::set<uint64_t> lapsed;

    bool HasPlainAction() const { return std::ranges::any_of(actions, &PostedAction::IsPlain); }

    // With the overall deadline 120 s away and one bounded wait ending in 2 s, this gives the
    // moment 2 s away.
    std::chrono::steady_clock::time_point NextLapse(std::chrono::steady_clock::time_point latest) const {
        for (const auto& [io, until] : bounded) latest = std::min(latest, until);
        return latest;
    }

    // The caller holds the mutex. Each id moves to `lapsed` as the count drops, so that a late
    // `Finish` does not subtract it a second time.
    void Lapse(std::chrono::steady_clock::time_point now) {
        for (auto entry = bounded.begin(); entry != bounded.end();) {
            if (entry->second > now) {
                ++entry;
                continue;
            }
            lapsed.insert(entry->first);
            --outstanding;
            entry = bounded.erase(entry);
        }
    }
};

/// Never destroyed: another thread may still post while the process exits.
Mailbox& TheMailbox() {
    static auto* mailbox = new Mailbox;
    return *mailbox;
}

// Taken while globals are initialised, so it is right only if that happens on the main thread.
const std::thread::id s_MainThread = std::this_thread::get_id();

/// No continuation moves past a plain post: a socket's first message must not overtake its opening.
void SortContinuations(std::vector<PostedAction>& actions) {
    // The ids 5, 3, 0, 4, 2 become 3, 5, 0, 2, 4: each run between plain posts is sorted by
    // itself.
    for (auto first = actions.begin(); first != actions.end();) {
        const auto last = std::find_if(first, actions.end(), std::mem_fn(&PostedAction::IsPlain));
        std::ranges::sort(first, last, {}, &PostedAction::io);
        first = last == actions.end() ? last : last + 1;
    }
}
}  // namespace

void PostToMainThread(std::function<void()> action) {
    // An empty function would throw when called, so it is not queued.
    if (!action) return;
    Mailbox& mailbox = TheMailbox();
    const std::lock_guard lock(mailbox.mutex);
    mailbox.actions.push_back({0, std::move(action)});
    mailbox.changed.notify_one();
}

bool IsMainThread() { return std::this_thread::get_id() == s_MainThread; }

OutstandingIo::OutstandingIo(OutstandingIo&& other) noexcept : m_Id(std::exchange(other.m_Id, 0)) {}

OutstandingIo& OutstandingIo::operator=(OutstandingIo&& other) noexcept {
    // Without this test a self-move would end the very I/O it should keep.
    if (this != &other) {
        Release();
        m_Id = std::exchange(other.m_Id, 0);
    }
    return *this;
}

OutstandingIo OutstandingIo::Begin() {
    Mailbox& mailbox = TheMailbox();
    const std::lock_guard lock(mailbox.mutex);
    OutstandingIo io;
    io.m_Id = mailbox.nextIo++;
    ++mailbox.outstanding;
    return io;
}

OutstandingIo OutstandingIo::BeginAtMost(std::chrono::milliseconds most) {
    // `Begin` locks the mutex itself, so it has to return before the lock is taken here.
    OutstandingIo io = Begin();
    Mailbox& mailbox = TheMailbox();
    const std::lock_guard lock(mailbox.mutex);
    mailbox.bounded.emplace(io.m_Id, std::chrono::steady_clock::now() + most);
    return io;
}

void OutstandingIo::Finish(std::function<void()> continuation) {
    const uint64_t id = std::exchange(m_Id, 0);
    // An object that holds nothing, or has already finished, still posts its continuation, but as
    // a plain action that is not sorted.
    if (id == 0) return PostToMainThread(std::move(continuation));

    Mailbox& mailbox = TheMailbox();
    const std::lock_guard lock(mailbox.mutex);
    // The count was reset when this I/O was dropped, so it must not be subtracted again.
    if (id < mailbox.firstLiveIo) return;
    if (continuation) mailbox.actions.push_back({id, std::move(continuation)});
    mailbox.bounded.erase(id);
    // If 2 are outstanding and one lapses, the count is already 1; its late end posts the
    // continuation and leaves the 1 alone.
    if (mailbox.lapsed.erase(id) == 0) --mailbox.outstanding;
    mailbox.changed.notify_one();
}

void OutstandingIo::Release() { Finish(nullptr); }

int OutstandingIo::Count() {
    Mailbox& mailbox = TheMailbox();
    const std::lock_guard lock(mailbox.mutex);
    return mailbox.outstanding;
}

void detail::DeliverPosted(bool waitForIo) {
    Mailbox& mailbox = TheMailbox();
    const auto deadline = std::chrono::steady_clock::now() + LongestIoWait;

    // Plain posts are served during the wait, since the I/O may need one of them in order to end.
    bool waiting = waitForIo;
    do {
        std::vector<PostedAction> actions;
        {
            std::unique_lock lock(mailbox.mutex);
            if (waiting) {
                const auto until = mailbox.NextLapse(deadline);
                // A finished continuation alone does not end the wait while other I/O is
                // outstanding, so continuations gather and can be sorted together.
                mailbox.changed.wait_until(lock, until,
                                           [&] { return mailbox.outstanding == 0 || mailbox.HasPlainAction(); });
                mailbox.Lapse(std::chrono::steady_clock::now());
                // Decided before the actions run: I/O that they begin in the last round is left
                // for a later call.
                waiting = mailbox.outstanding > 0;
            }
            // The actions run after the lock is released, since they may post or begin I/O
            // themselves.
            actions.swap(mailbox.actions);
        }
        if (Time::IsVirtual()) SortContinuations(actions);
        for (PostedAction& posted : actions) CallCaught("a posted action", posted.action);
    } while (waiting && std::chrono::steady_clock::now() < deadline);

    if (waiting) Log::Error("I/O is still outstanding after {} s; the virtual clock goes on", LongestIoWait.count());
}

void detail::DropPostedAndOutstanding() {
    Mailbox& mailbox = TheMailbox();
    std::vector<PostedAction> dropped;  // Destroyed after the lock is released: a capture may post as it goes.
    const std::lock_guard lock(mailbox.mutex);
    dropped.swap(mailbox.actions);
    mailbox.outstanding = 0;
    mailbox.bounded.clear();
    mailbox.lapsed.clear();
    // If the next id is 8, I/O 1 to 7 can no longer post or change the count, whenever it ends.
    mailbox.firstLiveIo = mailbox.nextIo;
}
