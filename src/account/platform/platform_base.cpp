/*
 * Holds the shared defaults of an account platform and the development substitute built on them. A
 * default for something a platform does not offer just logs and returns. SetCurrentServer is the
 * one place that changes the current server, and CAccountInfo reads its texts back through the
 * platform when asked, so they follow a later change.
 */
#include "account/platform/platform_base.h"

#include "engine/io/preferences.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "net/network.h"
#include "net/project_setting.h"
#include "player/user/user_messages.h"
#include "scenes/scene_manager.h"

std::string CAccountInfo::AccountType() const { return currentPlatform->GetAccountTypeString(); }

std::string CAccountInfo::ServerName() const {
    const auto& server = currentPlatform->CurrentServer();
    return server ? GetML(server->NameKey) : std::string();
}

// The callback is dropped without being called.
void CPlatformBase::SendAction(ActionCallback) { CDebug::Log("This platform sends no actions."); }

void CPlatformBase::GuestLogin() { CDebug::LogWarning("GuestLogin is  not supported."); }

void CPlatformBase::SetCurrentServer(Shared<ServerDataV2> server) {
    const auto keyOf = [](const Shared<ServerDataV2>& entry) { return entry ? entry->Key : std::string("None"); };
    // Logged before the move below, while both the old and the new server can still be read.
    CDebug::Log("Server Changed. = " + keyOf(m_CurrentServer) + " -> " + keyOf(server));
    m_CurrentServer = std::move(server);
    Preferences().SetInt(LastServerKey, m_CurrentServer ? int(m_CurrentServer->ServerGroupUID) : -1);
}

void CPlatformBase::SetLanguage(COption::LANGUAGE_TYPE language) { CDebug::Log(std::string(EnumName(language))); }

// onComplete is not run, because no consent has been taken.
void CPlatformBase::UpdatePushSettings(std::optional<bool>, std::optional<bool>, bool, Action) {
    CDebug::LogWarning("UpdatePushSettings is  not supported.");
}

void CEditorPlatform::Initialize() { CDebug::Log("EditorPlatform Initialized."); }

Routine CEditorPlatform::StartLogin() {
    SetCurrentServer(CProjectSetting::CurrentServerData());
    AccountInfo = MakeShared<CAccountInfo>(CAccountInfo{this});
    co_return;
}

void CEditorPlatform::Logout(bool) { CSceneManager::Instance().Restart(); }

Routine CEditorPlatform::CoServerReset() {
    // Restarts only when the request succeeds; after a failure the current scene simply goes on.
    if (co_await CNetwork::Request(CWebREQ_ResetMarathon())) CSceneManager::Instance().Restart();
}
