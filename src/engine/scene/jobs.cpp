/*
 * Runs jobs on a pool of threads and brings their outcome back to the main thread. A submitted
 * state waits in a queue until a worker runs its work and keeps whatever that throws; ending the
 * job's I/O then posts the step that marks it done and calls `Deliver`. The mutex guards the
 * queue, the running jobs' cancellations and the closing flag, but not the job state itself.
 */
#include "engine/scene/jobs.h"

#include "engine/scene/caught.h"
#include "engine/scene/engine.h"
#include "engine/scene/main_thread.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace {
class WorkerPool : public System {
public:
    // An unknown core count, reported as 0, is raised to 3 and gives 2 workers; 16 cores are cut
    // to 9 and give 8.
    WorkerPool() {
        // One core stays with the main thread; eleven table groups need no more than eight workers.
        const unsigned count = std::clamp(std::thread::hardware_concurrency(), 3u, 9u) - 1;
        m_Current.resize(count);
        for (unsigned worker = 0; worker < count; ++worker) m_Threads.emplace_back([this, worker] { Work(worker); });
    }

    // Queued jobs are abandoned and running ones are only asked to stop, so work that ignores its
    // cancellation holds up `join`.
    ~WorkerPool() override {
        {
            const std::lock_guard lock(m_Mutex);
            m_Closing = true;
            for (const Cancellation& cancellation : m_Current) cancellation.Cancel();
        }
        m_Changed.notify_all();
        for (std::thread& thread : m_Threads) thread.join();
    }

    void Submit(std::shared_ptr<detail::JobState> job) {
        const std::lock_guard lock(m_Mutex);
        // The I/O begins on submission, so the virtual clock also waits for jobs still in the
        // queue.
        m_Queue.push_back({std::move(job), OutstandingIo::Begin()});
        m_Changed.notify_one();
    }

private:
    struct Entry {
        std::shared_ptr<detail::JobState> job;
        OutstandingIo io;
    };

    void Work(unsigned worker) {
        std::unique_lock lock(m_Mutex);
        while (true) {
            m_Changed.wait(lock, [this] { return m_Closing || !m_Queue.empty(); });
            if (m_Closing) return;
            Entry entry = std::move(m_Queue.front());
            m_Queue.pop_front();
            // The copy shares the job's flag, which lets the destructor cancel work that runs
            // outside the lock.
            m_Current[worker] = entry.job->cancellation;

            lock.unlock();
            Execute(std::move(entry));
            lock.lock();
            m_Current[worker] = {};
        }
    }

    static void Execute(Entry entry) {
        try {
            // A cancelled job skips its work but still goes through `Finish`.
            if (!entry.job->cancellation.IsCancelled()) entry.job->work();
        } catch (...) {
            entry.job->failure = std::current_exception();
        }

        // The job moves into its continuation, so that whatever it captured is destroyed on the main thread.
        entry.io.Finish([job = std::move(entry.job)] {
            job->work = nullptr;
            job->done = true;
            job->Deliver();
        });
    }

    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::deque<Entry> m_Queue;
    std::vector<Cancellation> m_Current;
    std::vector<std::thread> m_Threads;
    bool m_Closing = false;
};
}  // namespace

detail::JobState::~JobState() {
    if (failure && !failureSeen && !cancellation.IsCancelled()) CallCaught("a job", [this] { RethrowFailure(); });
}

void detail::JobState::RethrowFailure() {
    if (cancellation.IsCancelled()) throw JobCancelled();
    failureSeen = true;
    if (failure) std::rethrow_exception(failure);
}

void detail::JobState::Deliver() {
    // Both are taken out before the call, so `Then` can set new ones while an old one runs.
    const auto then = std::exchange(continuation, nullptr);
    const auto failed = std::exchange(onFailure, nullptr);
    if (!then || cancellation.IsCancelled()) return;

    CallCaught("a job", [&] {
        // Set before either path, or the destructor would report the same failure again.
        failureSeen = true;
        if (failure && failed) return failed(failure);
        RethrowFailure();
        then();
    });
}

void detail::SubmitJob(std::shared_ptr<JobState> job) { GetSystem<WorkerPool>().Submit(std::move(job)); }
