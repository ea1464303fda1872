/*
 * Puts the answers to sign-in, account transfer and notice requests into effect. `OnApply` hands
 * the session to `CNetwork` and the account to `CPlayer`, or passes notices on to their managers;
 * `OnError` shows a message, signs out or leaves the error to the base class. The two Lumora steps
 * depend on their order, because the first sets the session and the second brings the account and
 * asks for the user's data.
 */
#include "account/platform/platform_manager.h"
#include "account/platform/qn_manager.h"
#include "base/numeric.h"
#include "features/event_buffs/buff_system_manager.h"
#include "features/progression/unlock/notice_manager.h"
#include "foundation/text.h"
#include "net/account/login_messages.h"
#include "net/account/lumora_messages.h"
#include "net/account/transfer_messages.h"
#include "net/network.h"
#include "player/player.h"
#include "scenes/event_log_manager.h"
#include "scenes/intro_scene.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"

namespace {

/// The platform's result code for a sign-in that is no longer valid.
constexpr int LumoraSignedOut = 10106;

/// Throws if the UID is not a number, which fails the answer.
void SetAccount(int authLevel, const std::string& userUID, DateTime createTime) {
    // Parsed before anything is stored, so a bad UID leaves the player's account as it was.
    const auto uid = ParseInt64(userUID);
    if (!uid) throw std::invalid_argument("the account's UID is not a number");
    CPlayer::SetUserAuthLevelAndUID(AUTH_LEVEL(authLevel), *uid);
    CPlayer::SetCreateTime(createTime);
}

WSAccountTransferData& TransferState() {
    // Created on first use, so that consent and the mail count can be noted even if no login has
    // brought transfer data.
    return CPlayer::AccountTransferData ? *CPlayer::AccountTransferData : CPlayer::AccountTransferData.emplace();
}

void ReportFailedLogin() { CEventLogManager::Event("Fail_login"); }

void SignOutOfPlatform(bool forced) { CPlatformManager::Logout(forced); }

bool PlatformTakesError(int code) { return CPlatformManager::Platform()->HandleError(code); }

/// Signs the platform out first, so that another try starts from the beginning.
bool OnPlatformLoginError(CWebResponseBase& answer, const CWebRequestBase& request) {
    ReportFailedLogin();
    SignOutOfPlatform(false);
    // The qualified call is needed: a plain `answer.OnError` would reach the override that called
    // this function and recurse without end. It runs only if the platform declines the code.
    return PlatformTakesError(answer.code) || answer.CWebResponseBase::OnError(request);
}

}  // namespace

bool CWebRES_AccountList::OnError(const CWebRequestBase& request) { return OnPlatformLoginError(*this, request); }

void CWebRES_LoginTemp::OnApply(const CWebRequestBase&) {
    // Without transfer info, a default record replaces the one from an earlier login.
    CPlayer::TransferInfoData = TransferInfo.value_or(WSTransferInfoData());
    // Comes before `SetLogin`, so a UID that throws leaves no new session behind.
    SetAccount(AuthLevel, UserUID, CreateTime);
    CNetwork::Instance()->SetLogin(SessionID, Nonce);
    CNetwork::Instance()->HttpGame().SetConnect();
}

bool CWebRES_LoginTemp::OnError(const CWebRequestBase& request) { return OnPlatformLoginError(*this, request); }

bool CWebRES_Join::OnError(const CWebRequestBase&) {
    // Only a duplicate id has a message of its own. The base class's handling is skipped either
    // way.
    const bool taken = ErrorCode() == SYSTEM_LOG::SL_DUPLICATE_ID;
    CUIMessageBox::NotifyMessage(GetML(taken ? "SYS_REGISTER_FAIL_DUPLICATE" : "SYS_REGISTER_FAIL"));
    CUIManager::Instance().LockWindows(false);
    CNetwork::Instance()->DisconnectServerAll();
    return true;
}

void CWebRES_Login::OnApply(const CWebRequestBase&) {
    if (IsNewVersion) return;

    CNetwork::Instance()->SetLogin(SessionID, Nonce);
    SetAccount(AuthLevel, UserUID, CreateTime);
    CPlayer::SetAccountTransferData(AccountTransferInfo);
}

bool CWebRES_Login::OnError(const CWebRequestBase&) {
    CUIManager::Instance().LockWindows(false);
    CUIMessageBox::NotifyMessage(GetML("SYS_LOGIN_FAIL"));
    CNetwork::Instance()->DisconnectServerAll();
    return true;
}

void CWebRES_NotifyInfo::OnApply(const CWebRequestBase&) {
    CPlayer::NotityInfo.m_CheckDateTime = CPlayer::ServerTime_RealTime();
    CBuffSystemManager::Instance().UpdateEventBuff(EventBuffInfo);
    CNoticeManager::Instance()->ShowData(NoticeInfo);
    // Passed on as an optional, so that the manager can tell a missing list from an empty one.
    CNoticeManager::Instance()->SetContentLockDatas(ContentLockInfo);
    CNoticeManager::Instance()->SetMatchLockDatas(MatchOpenInfo);
}

void CWebRES_TransferConsent::OnApply(const CWebRequestBase&) { TransferState().TransferConsent = 1; }

void CWebRES_UserSendAccountTransfer::OnApply(const CWebRequestBase&) { ++TransferState().SendMailCount; }

// Codes of the info request and of the transfer itself share a message in pairs:
// `SL_ACCOUNT_TRANSFER_INFO_2` and `SL_ACCOUNT_TRANSFER_2` both give `SYS_TRANSFER_FAIL_CODE1`.
// Codes not listed go to the base class.
bool CWebRES_AccountTransferInfo::OnError(const CWebRequestBase& request) {
    const auto tell = [](std::string_view key) {
        CUIManager::Instance().MessageBox(GetML(key));
        return true;
    };

    using enum SYSTEM_LOG;
    switch (ErrorCode()) {
        case SL_ACCOUNT_TRANSFER_INFO_1:
        case SL_ACCOUNT_TRANSFER_1: return tell("SYS_TRANSFER_FAIL_CODE");
        case SL_ACCOUNT_TRANSFER_INFO_2:
        case SL_ACCOUNT_TRANSFER_2: return tell("SYS_TRANSFER_FAIL_CODE1");
        case SL_ACCOUNT_TRANSFER_INFO_3:
        case SL_ACCOUNT_TRANSFER_3: return tell("SYS_TRANSFER_FAIL_CODE2");
        case SL_ACCOUNT_TRANSFER_INFO_4:
        case SL_ACCOUNT_TRANSFER_4:
            // The message follows once the account is registered anew.
            if (const auto platform = CPlatformManager::Platform().As<CQNManager>()) {
                // `tell` captures nothing, so its copy in the callback still works after this
                // answer is gone.
                platform->RegistAccount([tell] { tell("SYS_TRY_AGAIN_FEW_SEC"); });
                return true;
            }
            return tell("SYS_TRY_AGAIN_FEW_SEC");
        case SL_ACCOUNT_TRANSFER_5: return tell("SYS_TRANSFER_FAIL_CODE3");
        default: return CWebResponseBase::OnError(request);
    }
}

std::string LumoraCharacterInfo::ToString() const {
    return Format("nickname={0}, nickname_no={1}, world_id={2}, channel_id={3}", nickname, nickname_no, world_id,
                  channel_id);
}

void CWebRES_LoginLumora_1::OnApply(const CWebRequestBase&) {
    if (IsNewVersion) return;

    CNetwork::Instance()->HttpGame().SetConnect();
    CNetwork::Instance()->SetLogin(SessionID, Nonce);
}

bool CWebRES_LoginLumora_1::OnError(const CWebRequestBase& request) {
    ReportFailedLogin();
    // Unlike `OnPlatformLoginError`, this does not sign the platform out.
    return PlatformTakesError(code) || CWebResponseBase::OnError(request);
}

void CWebRES_LoginLumora_2::OnApply(const CWebRequestBase&) {
    // This answer has no session fields; it builds on the login that the first step stored.
    SetAccount(AuthLevel, UserUID, CreateTime);
    CPlayer::SetAccountTransferData(AccountTransferInfo);
    CNetwork::Instance()->RequestUserInfo([] {
        // Looked up when the data arrives, because the intro scene may be gone by then.
        if (const Handle<CIntroScene> intro = CIntroScene::Instance()) intro->OnResponseUserInfo();
    });
}

bool CWebRES_LoginLumora_2::OnError(const CWebRequestBase&) {
    ReportFailedLogin();
    // The sign-out waits for the message's button, and the argument passed to the callback makes
    // no difference to it.
    CUIMessageBox::NotifyMessage(GetML("SYS_LOGIN_FAIL"))->SetButton([](bool) { SignOutOfPlatform(true); });
    return true;
}

bool CWebRES_LumoraCharacterInfo::OnError(const CWebRequestBase& request) {
    // Goes by the answer's own `return_code`, while the registration handler below goes by `code`.
    if (return_code != LumoraSignedOut) return CWebResponseBase::OnError(request);
    SignOutOfPlatform(true);
    return true;
}

bool CWebRES_LumoraRegisterCharacter::OnError(const CWebRequestBase& request) {
    return PlatformTakesError(code) || CWebResponseBase::OnError(request);
}
