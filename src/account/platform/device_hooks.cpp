#include "account/platform/device_hooks.h"

#include "foundation/debug.h"

// A desktop is neither an Android device nor an iPhone: its player has no activity to ask, so each query answers false
// as one that could not ask would, and no bundles are seeded. The Android player logs a query that could not ask as an
// error; here that is every query at every start, and each error goes to the crash reports, so nothing is logged.

bool GoogleDeviceUtilities::HasSystemFeature(std::string_view) { return false; }

bool GoogleDeviceUtilities::HasKeyboard() { return false; }

Routine IOSBundleSeedCopier::OnStartup() {
    CDebug::LogWarning("OnStartup");
    co_return;
}

void TrackingRequest::Request() { CDebug::Log("TrackingRequest"); }
