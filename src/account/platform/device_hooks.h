#pragma once

#include "engine/scene/behaviour.h"
#include "engine/scene/routine.h"

#include <string_view>

/// What kind of Android device this is. A desktop has no system features of that sort, nor a keyboard that the
/// device's configuration reports.
namespace GoogleDeviceUtilities {

bool HasSystemFeature(std::string_view feature);
inline bool IsGooglePlayGames() { return HasSystemFeature("com.google.android.play.feature.HPE_EXPERIENCE"); }
inline bool IsChromeOS() { return HasSystemFeature("org.chromium.arc"); }
/// True only for a QWERTY keyboard.
bool HasKeyboard();

}  // namespace GoogleDeviceUtilities

// Steps of the start-up that only other platforms need.

namespace IOSBundleSeedCopier {
Routine OnStartup();
}

namespace IOSPushPermission {
inline Routine RequestPermissionCoroutine() { co_return; }
}  // namespace IOSPushPermission

namespace TrackingRequest {
void Request();
}

namespace iOSRuntimeInit {
inline void Init() {}
}  // namespace iOSRuntimeInit

/// The desktop store's connection, which this build never opens.
class SteamManager : public Behaviour {
public:
    static bool Initialized() { return false; }
};
