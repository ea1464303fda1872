#pragma once

#include <string_view>

/// The game's own log, usable from any thread.
namespace CDebug {

/// Whether this is a development build. In any other, the three calls below write nothing.
bool IsDebug();

void Log(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);

/// Records a non-fatal crash report, in every build.
void FirebaseLog(std::string_view message);

}  // namespace CDebug
