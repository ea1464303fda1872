#pragma once

#include "account/platform/platform_base.h"
#include "foundation/singleton.h"

/// Owns the active platform, which outlasts scene changes and restarts.
class CPlatformManager : public CSingletonBehaviour<CPlatformManager> {
public:
    /// Made on first use; `Platform().As<CQNManager>()` is the phone platform. Throws when none can be made.
    static Handle<CPlatformBase> Platform();
    void SetPlatform();

    /// Initialises the platform and fetches the server list.
    static Routine StartInitialize();
    static void SetActionResult(CPlatformBase::ActionCallback callback);
    /// Asks first, and then logs out and restarts.
    static void LogoutPopup();

    // These do nothing while there is no platform.

    static void Release();
    static void Logout(bool forced);
    static void Coupon();
    static void Community();
    static void FAQ();
    static void CustomerSupport();
    static Routine ShowPopups();
    /// No platform serves it.
    static void GetGdsInfo() {}

    static std::string GetDeviceId();
    static std::string GetDeviceType();
    static std::string GetDeviceModel();
    static std::string GetDeviceOS();

private:
    static Routine CoLogoutPopup();

    static inline Handle<CPlatformBase> _platform;
};
