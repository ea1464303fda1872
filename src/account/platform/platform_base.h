#pragma once

#include "base/pointers.h"
#include "base/reflect.h"
#include "engine/scene/behaviour.h"
#include "foundation/language.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class CPlatformBase;
struct ServerDataV2;

/// The buttons of the options whose visibility the platform decides.
enum class PLATFORM_OPTION_BUTTON { MANAGE_ACCOUNT, COUPON, LOGOUT, PUSH_SYSTEM, PUSH_NIGHT };

/// The signed-in account, as the options show it.
struct CAccountInfo {
    Handle<CPlatformBase> currentPlatform;
    std::string UserUID{};

    std::string AccountType() const;
    /// Empty without a current server.
    std::string ServerName() const;
};

/// The device's account platform. Everybody reaches it through `CPlatformManager::Platform`.
class CPlatformBase : public Behaviour {
public:
    using Action = std::function<void()>;
    using ActionCallback = std::function<void(const std::string& message)>;

    /// The device preference that holds the group of the last current server, or -1.
    static constexpr auto LastServerKey = "LastServerGroupUID";

    virtual void Initialize() = 0;
    virtual Routine StartInitialize() = 0;
    virtual Routine StartLogin() = 0;
    virtual void Release() { AccountInfo = nullptr; }

    /// The login window and the platform talk in texts: the platform through this callback, which may be null...
    virtual void SendAction(ActionCallback callback);
    /// ...and the window in lists, of which the first text says what is meant.
    virtual void ReciveAction(const std::vector<std::string>&) {}

    virtual void Login() = 0;
    virtual void GuestLogin();
    /// A forced one ends in a restart.
    virtual void Logout(bool forced) = 0;
    virtual void Withdraw() {}
    virtual void ServerReset() {}
    /// True claims the server's result code before the general error handling sees it.
    virtual bool HandleError([[maybe_unused]] int code) { return false; }

    virtual bool IsGuest() const { return m_IsGuest; }
    void SetIsGuest(bool isGuest) { m_IsGuest = isGuest; }
    virtual bool IsSupportAD() const { return true; }
    virtual std::string GetAccountTypeString() const { return "None"; }
    virtual bool IsButtonVisible(PLATFORM_OPTION_BUTTON) const { return true; }

    const Shared<ServerDataV2>& CurrentServer() const { return m_CurrentServer; }
    /// Also remembers its group for the next start.
    void SetCurrentServer(Shared<ServerDataV2> server);
    virtual void SetLanguage(COption::LANGUAGE_TYPE language);

    /// `onComplete` runs only if the game service has taken the consent.
    virtual void UpdatePushSettings(std::optional<bool> day, std::optional<bool> night, bool showPopup,
                                    Action onComplete = {});

    // Pages of a platform's own.

    virtual Routine AutoPopup() { co_return; }
    virtual void ManualPopup([[maybe_unused]] int location) {}
    virtual void Community() {}
    virtual void FAQ() {}
    virtual void CustomerSupport() {}
    virtual void Coupon() {}

    bool IsLumoraPlatform = false;
    /// Null before the sign-in and after a restart.
    Shared<CAccountInfo> AccountInfo;

private:
    Shared<ServerDataV2> m_CurrentServer;
    bool m_IsGuest = false;
};

/// A substitute for development runs, which needs no account service.
class CEditorPlatform : public CPlatformBase {
public:
    void Initialize() override;
    Routine StartInitialize() override { co_return; }
    Routine StartLogin() override;
    void Login() override {}
    void Logout(bool forced) override;
    void Withdraw() override { ServerReset(); }
    void ServerReset() override { Run(CoServerReset()); }

private:
    Routine CoServerReset();
};
