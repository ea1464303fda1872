/*
 * Keeps the one active platform and passes the game's calls on to it. Platform() creates it on
 * demand, while most of the forwarding calls use it only if it already exists. The device queries
 * go straight to Device and need no platform.
 */
#include "account/platform/platform_manager.h"

#include "account/platform/qn_manager.h"
#include "engine/services/device.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "ui/framework/message_box.h"

Handle<CPlatformBase> CPlatformManager::Platform() {
    if (!_platform) Instance()->SetPlatform();
    // Tested a second time because SetPlatform may have left the handle empty.
    if (!_platform) throw std::logic_error("Platform is not initialized.");
    return _platform;
}

// An existing component on the node is taken again, so a repeated call does not add a second
// platform.
void CPlatformManager::SetPlatform() {
    // The editor's platform never asks who the player is, so even desktop builds sign in like a phone.
    _platform = GetNode()->GetOrAddComponent<CQNManager>();
}

// Does not create the platform itself; without one it logs an error and ends. Initialize has
// returned before the awaited part begins.
Routine CPlatformManager::StartInitialize() {
    if (!_platform) {
        CDebug::LogError("platform is not instantiated.");
        co_return;
    }
    _platform->Initialize();
    co_await _platform->StartInitialize();
}

void CPlatformManager::SetActionResult(CPlatformBase::ActionCallback callback) {
    if (_platform) _platform->SendAction(std::move(callback));
}

// Runs on the platform, so one is created here if need be.
void CPlatformManager::LogoutPopup() { Platform()->Run(CoLogoutPopup()); }

Routine CPlatformManager::CoLogoutPopup() {
    // Read before the question is shown, since a guest gets a different warning.
    const bool guest = Platform()->IsGuest();
    const auto box = CUIMessageBox::QuestionMessage(
        GetML("SYS_ACCOUNT_LOGOUT"), GetML(guest ? "SYS_LUMORA_GUEST_LOGOUT_MES" : "SYS_LUMORA_LOGOUT_MES"));
    // Any answer but a yes leaves the player logged in.
    if (co_await box->ResultButton()) Logout(true);
}

void CPlatformManager::Release() {
    if (_platform) _platform->Release();
}

void CPlatformManager::Logout(bool forced) {
    if (_platform) _platform->Logout(forced);
}

void CPlatformManager::Coupon() {
    if (_platform) _platform->Coupon();
}

void CPlatformManager::Community() {
    if (_platform) _platform->Community();
}

void CPlatformManager::FAQ() {
    if (_platform) _platform->FAQ();
}

void CPlatformManager::CustomerSupport() {
    if (_platform) _platform->CustomerSupport();
}

Routine CPlatformManager::ShowPopups() {
    if (_platform) co_await _platform->AutoPopup();
}

std::string CPlatformManager::GetDeviceId() { return Device::Get().UniqueId(); }
std::string CPlatformManager::GetDeviceType() { return EnumName(Device::Get().Type()); }
std::string CPlatformManager::GetDeviceModel() { return Device::Get().Model(); }
std::string CPlatformManager::GetDeviceOS() { return Device::Get().OperatingSystem(); }
