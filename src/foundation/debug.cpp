#include "foundation/debug.h"

#include "engine/log.h"
#include "engine/pending.h"

bool CDebug::IsDebug() {
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
}

void CDebug::Log(std::string_view message) {
    if (IsDebug()) ::Log::Write(LogLevel::Info, message);
}

void CDebug::LogWarning(std::string_view message) {
    if (IsDebug()) ::Log::Write(LogLevel::Warning, message);
}

void CDebug::LogError(std::string_view message) {
    if (IsDebug()) ::Log::Write(LogLevel::Error, message);
}

void CDebug::FirebaseLog(std::string_view message) {
    ::Log::Write(LogLevel::Warning, message);
    Pending("sending crash reports");
}
