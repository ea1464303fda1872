/*
 * Answers questions about the device by walking from the current activity to the part that knows,
 * and supplies small start-up steps that just write to the log. Both queries check one link at a
 * time and turn a missing link or a standard exception into a logged failure and false, so such
 * trouble does not reach the caller.
 */
#include "account/platform/device_hooks.h"

#include "engine/services/device.h"
#include "foundation/debug.h"

#include <algorithm>

namespace {

void LogQueryFailure(std::string_view caller, std::string_view why) {
    CDebug::LogErrorFormat("[GoogleDeviceUtilities] {0} failed: {1}", caller, why);
}

}  // namespace

bool GoogleDeviceUtilities::HasSystemFeature(std::string_view feature, std::string_view caller) {
    try {
        const std::optional<SystemActivity> activity = Device::Get().CurrentActivity();
        if (!activity) {
            LogQueryFailure(caller, "currentActivity is null.");
            return false;
        }
        if (!activity->packageManager) {
            LogQueryFailure(caller, "packageManager is null.");
            return false;
        }
        // The name must match exactly. A feature that is not listed is a normal answer, so false
        // is returned here without a log entry.
        return std::ranges::find(activity->packageManager->systemFeatures, feature) !=
               activity->packageManager->systemFeatures.end();
    } catch (const std::exception& error) {
        LogQueryFailure(caller, error.what());
        return false;
    }
}

bool GoogleDeviceUtilities::HasKeyboard() {
    constexpr std::string_view caller = "HasKeyboard";
    try {
        const std::optional<SystemActivity> activity = Device::Get().CurrentActivity();
        if (!activity) {
            LogQueryFailure(caller, "currentActivity is null.");
            return false;
        }
        if (!activity->resources) {
            LogQueryFailure(caller, "resources is null.");
            return false;
        }
        // Resources and configuration are separate optional links, so each is tested before the
        // next is read.
        if (!activity->resources->configuration) {
            LogQueryFailure(caller, "configuration is null.");
            return false;
        }
        // Any other keyboard value gives false, again without a log entry.
        return activity->resources->configuration->keyboard == SystemActivity::KeyboardQwerty;
    } catch (const std::exception& error) {
        LogQueryFailure(caller, error.what());
        return false;
    }
}

Routine IOSBundleSeedCopier::OnStartup() {
    CDebug::LogWarning("OnStartup");
    // Makes the function a coroutine, so that callers can await it although it has nothing to wait
    // for.
    co_return;
}

void TrackingRequest::Request() { CDebug::Log("TrackingRequest"); }
