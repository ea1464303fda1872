/*
 * Writes the game's log lines in development builds, sends crash reports in any build, and runs a
 * background thread that appends queued lines to a file. The log calls are gated by IsDebug, while
 * the crash-report calls skip that gate and are carried to the main thread. The full log lives in
 * one FullLog object: InitDebugFullLog empties the file and then starts the writer, and
 * StopDebugFullLog stops it and waits for it. The queue is shared under a mutex; a stop token ends
 * the thread.
 */
#include "foundation/debug.h"

#include "account/platform/account_service_manager.h"
#include "foundation/developer_notice.h"

#include "engine/io/files.h"
#include "engine/io/folders.h"
#include "engine/io/preferences.h"
#include "engine/log.h"
#include "engine/scene/main_thread.h"
#include "engine/services/reporting.h"

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

namespace {

// Atomic because the log calls read it from whichever thread they run on. It decides IsDebug only
// where NDEBUG is defined.
std::atomic<bool> s_HasDevelopmentSettings = false;

// Wraps the text in a rich-text color tag, so the tags become part of the logged line.
std::string InColor(std::string_view message, Color color) {
    return Format("<color=#{0}>{1}</color>", color.ToHexRgba(), message);
}

/// The crash reports go through the account service, which belongs to the engine and its main thread. The tools have
/// neither.
void WithCrashReports(std::function<void(CAccountServiceManager&)> call) {
    if (!Engine::Exists()) return;
    if (IsMainThread()) return call(CAccountServiceManager::Instance());
    // The call runs later here, after the caller has returned, so a callback must own what it
    // captures: copies of strings, no views.
    PostToMainThread([call = std::move(call)] { call(CAccountServiceManager::Instance()); });
}

/// One line of the full log.
struct DebugData {
    int64_t Index = 0;
    std::string Content;
};

/// The full log file and its writer, which wakes once a second and writes what was queued meanwhile.
struct FullLog {
    // 10 * 1024 * 1024 bytes. The size is tested before a batch is written, so the file can pass
    // this limit by up to one batch.
    static constexpr uintmax_t MaxFileSize = 10'485'760;

    bool m_ShowDebugFullLog = false;
    std::filesystem::path m_DebugFullLogPath;
    std::mutex m_Lock;  ///< Guards m_Queue.
    int64_t m_ShowDebugFullIndex = 0;
    // A stop source cannot be reset once stopped, so StopWriter puts a new one here for the next
    // writer.
    std::stop_source m_Cts;  ///< Cancels the running writer.
    std::deque<DebugData> m_Queue;
    // Last, so that the writer has stopped before the queue goes.
    std::jthread m_Writer;

    // The writer watches the token of m_Cts, not the jthread's own. Without this request, the join
    // in the jthread's destructor would wait for a loop that nobody told to end.
    ~FullLog() { m_Cts.request_stop(); }

    static FullLog& Get() {
        static FullLog log;
        return log;
    }

    /// Found on first use, and kept.
    const std::filesystem::path& DebugFullLogPath() {
        if (m_DebugFullLogPath.empty()) m_DebugFullLogPath = Folders::Data() / "DebugFullLog.txt";
        return m_DebugFullLogPath;
    }

    void StartWriter() {
        // A writer that replaces a running one stops it first, so that only one of them holds the file.
        StopWriter();
        // Taken after StopWriter, which has just replaced the source; a token taken earlier would
        // already be stopped.
        std::stop_token token = m_Cts.get_token();
        // Opened on the calling thread, so that a failure throws to whoever starts the writer and
        // no thread is made. Append mode keeps what the file holds.
        std::ofstream file(m_DebugFullLogPath, std::ios::binary | std::ios::app);
        if (!file) throw std::runtime_error("The file cannot be opened for writing: " + m_DebugFullLogPath.string());
        m_Writer = std::jthread([this, token = std::move(token), path = m_DebugFullLogPath,
                                 file = std::move(file)]() mutable { Write(token, path, std::move(file)); });
    }

    void StopWriter() {
        m_Cts.request_stop();
        // Assigning an empty jthread joins the old one, so this blocks until the writer has
        // returned. The stop must be requested before it. With no writer running it does nothing.
        m_Writer = {};
        m_Cts = std::stop_source();
    }

private:
    /// Lines in UTF-8; a file that starts empty starts with the byte-order mark.
    static void WriteLines(std::ofstream& file, const std::vector<DebugData>& lines, bool isEmpty) {
        if (isEmpty) file << "\xEF\xBB\xBF";
        for (const DebugData& line : lines) file << Format("##LogIndex : {0}, {1}", line.Index, line.Content) << '\n';
    }

    void Write(std::stop_token token, const std::filesystem::path& path, std::ofstream file) {
        // Local to this thread and guarding no data: the condition variable needs a lock to wait
        // with. Only the timeout or the stop token ends the wait.
        std::mutex sleeping;
        std::condition_variable_any wake;
        try {
            while (!token.stop_requested()) {
                std::unique_lock sleep(sleeping);
                // The predicate is constantly false, so the wait gives false after a second and
                // after a stop alike. The token is therefore asked again, and a stop returns
                // without another pass over the queue.
                if (wake.wait_for(sleep, token, std::chrono::seconds(1), [] { return false; }) ||
                    token.stop_requested())
                    return;

                std::vector<DebugData> batch;
                {
                    // The lock is held just to move the lines out; the slow file work below runs
                    // without it.
                    const std::lock_guard lock(m_Lock);
                    batch.assign(m_Queue.begin(), m_Queue.end());
                    m_Queue.clear();
                }
                if (batch.empty()) continue;

                try {
                    // The size below is read from the file system, so buffered bytes have to reach
                    // the file first.
                    file.flush();
                    std::error_code error;
                    uintmax_t size = std::filesystem::file_size(path, error);
                    if (!error && size >= MaxFileSize) {
                        // Closed before the removal, since some platforms refuse to delete an open
                        // file.
                        file.close();
                        std::filesystem::remove(path);
                        ::Log::Info("[DebugFullLog] 10MB 초과 → 파일 삭제 후 새로 시작");
                        file.open(path, std::ios::binary | std::ios::trunc);
                        size = 0;
                    }
                    // Size 0 means a file just emptied by InitDebugFullLog or just restarted
                    // above. If the size could not be read, no mark is written, as it might land
                    // in the middle of the text.
                    WriteLines(file, batch, !error && size == 0);
                    file.flush();
                    // The stream reports failure by its state and not by throwing, so it is turned
                    // into an exception for the handler below.
                    if (!file) throw std::runtime_error("The lines could not be written");
                } catch (const std::exception& error) {
                    ::Log::Error("[DebugFullLog Writer] Write Error: {}", error.what());
                    // A failed stream ignores further writes until its state is cleared. The batch
                    // that failed is not queued again.
                    file.clear();
                }
            }
        } catch (const std::exception& error) {
            ::Log::Error("[DebugFullLog Writer] Error: {}", error.what());
        }
    }
};

}  // namespace

bool CDebug::IsDebug() {
#ifdef NDEBUG
    return s_HasDevelopmentSettings;
#else
    return true;
#endif
}

void CDebug::SetHasDevelopmentSettings(bool loaded) { s_HasDevelopmentSettings = loaded; }

void CDebug::Log(std::string_view message) {
    if (IsDebug()) ::Log::Write(LogLevel::Info, message);
}

void CDebug::LogWarning(std::string_view message) {
    if (IsDebug()) ::Log::Write(LogLevel::Warning, message);
}

void CDebug::LogError(std::string_view message) {
    if (IsDebug()) ::Log::Write(LogLevel::Error, message);
}

void CDebug::Log(std::string_view message, Color color) { Log(InColor(message, color)); }

void CDebug::LogWarning(std::string_view message, Color color) { LogWarning(InColor(message, color)); }

void CDebug::LogError(std::string_view message, Color color) { LogError(InColor(message, color)); }

void CDebug::FirebaseLog(std::string_view message) {
    // The trace is taken here, on the calling thread; inside the posted call it would show the
    // main thread's stack instead.
    WithCrashReports([message = std::string(message), trace = CrashReports::CurrentStackTrace()](
                         CAccountServiceManager& service) { service.LogException(message, trace); });
}

void CDebug::FirebaseCustomKey(std::string_view key, std::string_view message) {
    WithCrashReports([key = std::string(key), value = std::string(message)](CAccountServiceManager& service) {
        service.LogCustom(key, value);
    });
}

void CDebug::NotifyLogError(std::string_view message, bool showConsole) {
    if (!IsDebug()) return;
    if (showConsole) LogError(message);
    Notify(DeveloperNotice(message, CrashReports::CurrentStackTrace()));
}

void CDebug::InitDebugFullLog() {
    FullLog& log = FullLog::Get();
    log.m_ShowDebugFullLog = Preferences().GetInt("DebugFullLog") != 0;
    if (!log.m_ShowDebugFullLog) return;

    log.m_ShowDebugFullIndex = 0;
    try {
        const std::filesystem::path& path = log.DebugFullLogPath();
        // Must come before StartWriter, which opens in append mode and would otherwise continue
        // after the previous run's lines.
        Files::Write(path, "");
        ::Log::Info("[InitDebugFullLog] DebugFullLog 초기화 완료: {}", path.string());
        log.StartWriter();
    } catch (const std::exception& error) {
        ::Log::Error("[InitDebugFullLog] DebugFullLog 초기화 실패: {}", error.what());
    }
}

int64_t CDebug::DebugFullLog(std::string_view) { return 0; }

void CDebug::StopDebugFullLog() { FullLog::Get().StopWriter(); }
