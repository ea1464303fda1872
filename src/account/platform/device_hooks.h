#pragma once

#include "engine/scene/behaviour.h"
#include "engine/scene/routine.h"

#include <string_view>

/// What kind of Android device this is, as its system services tell it. A question that cannot be asked is logged
/// with the name of the one who asked, and answered false.
namespace GoogleDeviceUtilities {

bool HasSystemFeature(std::string_view feature, std::string_view caller);
inline bool IsGooglePlayGames() {
    return HasSystemFeature("com.google.android.play.feature.HPE_EXPERIENCE", "IsGooglePlayGames");
}
inline bool IsChromeOS() { return HasSystemFeature("org.chromium.arc", "IsChromeOS"); }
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
