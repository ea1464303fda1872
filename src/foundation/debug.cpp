#include "foundation/debug.h"

#include "engine/io/files.h"
#include "engine/io/folders.h"
#include "engine/io/preferences.h"
#include "engine/log.h"
#include "engine/scene/main_thread.h"
#include "engine/services/reporting.h"

#include <atomic>
#include <cstdlib>

namespace {

std::atomic<bool> s_HasDevelopmentSettings = false;

std::string InColor(std::string_view message, Color color) {
    return Format("<color=#{0}>{1}</color>", color.ToHexRgba(), message);
}

/// The crash reporter belongs to the engine and its main thread. The tools have neither.
void WithCrashReports(std::function<void(CrashReports&)> call) {
    if (!Engine::Exists()) return;
    if (IsMainThread()) return call(CrashReports::Get());
    PostToMainThread([call = std::move(call)] { call(CrashReports::Get()); });
}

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
    WithCrashReports(
        [message = std::string(message), trace = CrashReports::CurrentStackTrace()](CrashReports& reports) {
            reports.AddNote(trace);
            reports.ReportNonFatal(message);
        });
}

void CDebug::FirebaseCustomKey(std::string_view key, std::string_view message) {
    WithCrashReports(
        [key = std::string(key), value = std::string(message)](CrashReports& reports) { reports.SetKey(key, value); });
}

void CDebug::NotifyLogError(std::string_view message, bool showConsole) {
    if (showConsole) LogError(message);
}

void CDebug::InitDebugFullLog() {
    if (Preferences().GetInt("DebugFullLog") == 0) return;
    try {
        const std::filesystem::path path = Folders::Data() / "DebugFullLog.txt";
        Files::Write(path, "");
        ::Log::Info("[InitDebugFullLog] DebugFullLog 초기화 완료: {}", path.string());
    } catch (const std::exception& error) {
        ::Log::Error("[InitDebugFullLog] DebugFullLog 초기화 실패: {}", error.what());
    }
}
