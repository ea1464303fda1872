#pragma once

#include "base/color.h"
#include "base/format.h"

#include <cstdint>
#include <string_view>

/// The game's own log, usable from any thread.
namespace CDebug {

/// Whether this is a development build, or one with development settings loaded. In any other, the log calls below
/// write nothing.
bool IsDebug();
void SetHasDevelopmentSettings(bool loaded);

constexpr bool IsEditor() { return false; }

void Log(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);

void Log(std::string_view message, Color color);
void LogWarning(std::string_view message, Color color);
void LogError(std::string_view message, Color color);

// With "{0}" placeholders, as in `Format`.

template <class... Args>
void LogFormat(std::string_view format, const Args&... args) {
    if (IsDebug()) Log(Format(format, args...));
}

template <class... Args>
void LogWarningFormat(std::string_view format, const Args&... args) {
    if (IsDebug()) LogWarning(Format(format, args...));
}

template <class... Args>
void LogErrorFormat(std::string_view format, const Args&... args) {
    if (IsDebug()) LogError(Format(format, args...));
}

/// Records a non-fatal crash report, in every build.
void FirebaseLog(std::string_view message);

/// Sets a key that goes with the crash reports, in every build.
void FirebaseCustomKey(std::string_view key, std::string_view message);

/// An error for the developers' attention, in development builds. It goes no further than the log, and there only
/// with `showConsole`.
void NotifyLogError(std::string_view message, bool showConsole = true);

/// Starts an empty "DebugFullLog.txt", and the writer that adds the queued lines to it once a second, if the device
/// preference "DebugFullLog" is on.
void InitDebugFullLog();

/// The full log keeps no lines of the game's own: this records nothing and gives 0.
int64_t DebugFullLog(std::string_view content);

/// Stops the writer. The file stays as it is.
void StopDebugFullLog();

}  // namespace CDebug
