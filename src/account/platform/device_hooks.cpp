#include "account/platform/device_hooks.h"

#include "foundation/debug.h"

// A desktop is neither an Android device nor an iPhone: it has no such features, and seeds no bundles.

bool GoogleDeviceUtilities::HasSystemFeature(std::string_view) { return false; }

// Every desktop has a full keyboard.
bool GoogleDeviceUtilities::HasKeyboard() { return true; }

Routine IOSBundleSeedCopier::OnStartup() {
    CDebug::LogWarning("OnStartup");
    co_return;
}

void TrackingRequest::Request() { CDebug::Log("TrackingRequest"); }
