/*
 * Defines the request and answer pairs for version check, sign-in, daily reset, notices and ping.
 * A request that can be sent derives from `CWebCommand`, which ties a path to the answer type, and
 * each struct names its own fields again in `REFLECT`. Answers with effects override `OnApply` or
 * `OnError`; the others carry data for whoever sent the request. The two login answers bring a
 * session and the join answer does not, so a join alone signs nobody in.
 */
#pragma once

#include "base/date_time.h"
#include "net/message.h"
#include "net/wire/account_records.h"
#include "net/wire/notice_records.h"

// Signing in and staying signed in. Those down to `CWebREQ_LoginLogical` go to the identity service.

struct CWebRES_AccountList : CWebResponseBase {
    // This answer has no `OnApply` of its own, so the list, the version flag and the maintenance
    // data are left for the sender to act on.
    std::vector<WSServerAccountData> ServerAccountList;
    bool IsNewVersion = false;
    std::string URL;
    int ServerType = 0;
    std::optional<WSMaintenanceData> Maintenance;
    std::string ServerLocalTime;
    REFLECT(CWebRES_AccountList, ServerAccountList, IsNewVersion, URL, ServerType, Maintenance, ServerLocalTime)

    bool OnError(const CWebRequestBase& request) override;
};

struct CWebREQ_AccountList : CWebCommand<"account/accountList", CWebRES_AccountList> {
    std::string AccessToken;
    WSVersionData Version;
    REFLECT(CWebREQ_AccountList, AccessToken, Version)
};

struct CWebRES_VersionCheck : CWebResponseBase {
    bool IsNewVersion = false;  ///< A newer client is required; `URL` is its store page.
    std::string URL;
    int ServerType = 0;  ///< 0 keeps the client to the server "REVIEW".
    REFLECT(CWebRES_VersionCheck, IsNewVersion, URL, ServerType)
};

struct CWebREQ_VersionCheck : CWebCommand<"account/versionCheck", CWebRES_VersionCheck> {
    // No token goes along, unlike in `CWebREQ_AccountList`, so the check does not depend on a
    // platform sign-in.
    WSVersionData Version;
    REFLECT(CWebREQ_VersionCheck, Version)
};

struct CWebRES_Maintenance : CWebResponseBase {
    static constexpr bool SkipCheckDay = true;

    std::optional<WSMaintenanceData> Maintenance;
    std::string ServerLocalTime;
    REFLECT(CWebRES_Maintenance, Maintenance, ServerLocalTime)
};

struct CWebREQ_Maintenance : CWebCommand<"account/maintenance", CWebRES_Maintenance> {
    MARKET_TYPE MarketType{};
    REFLECT(CWebREQ_Maintenance, MarketType)
};

struct CWebRES_LoginTemp : CWebResponseBase {
    std::string SessionID;
    int Nonce = 0;
    // Neither handler of this answer reads `return_code` or `return_message`; a failed login goes
    // by the base class's `code`.
    int return_code = 0;
    std::string return_message;
    int AuthLevel = 0;
    // A number as text: `OnApply` parses it to 64 bits and throws if it cannot.
    std::string UserUID;
    DateTime CreateTime;
    std::optional<WSTransferInfoData> TransferInfo;
    REFLECT(CWebRES_LoginTemp, SessionID, Nonce, return_code, return_message, AuthLevel, UserUID, CreateTime,
            TransferInfo)

    void OnApply(const CWebRequestBase& request) override;
    bool OnError(const CWebRequestBase& request) override;
};

/// Signs in with the token of a platform account.
struct CWebREQ_LoginTemp : CWebCommand<"account/login", CWebRES_LoginTemp> {
    std::string AccessToken;
    WSVersionData Version;
    std::string IP;
    std::string DeviceID;
    MARKET_TYPE MarketType{};
    bool GetPieceGem = false;
    std::optional<std::string> Ticket;
    REFLECT(CWebREQ_LoginTemp, AccessToken, Version, IP, DeviceID, MarketType, GetPieceGem, Ticket)
};

// Success has no fields to report and stores no session; `OnError` shows the failure, unlocks the
// windows and calls `DisconnectServerAll`.
struct CWebRES_Join : CWebResponseBase {
    REFLECT(CWebRES_Join)

    bool OnError(const CWebRequestBase& request) override;
};

struct CWebREQ_Join : CWebCommand<"account/joinLocal", CWebRES_Join> {
    static constexpr bool IgnoreAuth = true;

    std::string ID;
    std::string Password;
    REFLECT(CWebREQ_Join, ID, Password)
};

struct CWebRES_Login : CWebResponseBase {
    // Goes to `SetLogin` as a pair with `Nonce`, and is left unread when `IsNewVersion` is set.
    std::string SessionID;
    int Nonce = 0;
    int AuthLevel = 0;
    std::string UserUID;
    bool IsNewVersion = false;  ///< A newer client is required, and this one stays signed out.
    std::string URL;
    DateTime CreateTime;
    std::optional<WSAccountTransferData> AccountTransferInfo;
    REFLECT(CWebRES_Login, SessionID, Nonce, AuthLevel, UserUID, IsNewVersion, URL, CreateTime, AccountTransferInfo)

    void OnApply(const CWebRequestBase& request) override;
    bool OnError(const CWebRequestBase& request) override;
};

// A base for requests, with no path of its own. `CWebREQ_LoginLogical` passes it to `CWebCommand`
// as the third argument and so gets `ID` without listing it in its own `REFLECT`.
struct CWebREQ_Login : CWebRequestBase {
    std::optional<std::string> ID;  ///< null where the request has no id to give, as the transfer consent
    REFLECT(CWebREQ_Login, ID)
};

/// Signs in with an id and a password.
struct CWebREQ_LoginLogical : CWebCommand<"account/loginLocal", CWebRES_Login, CWebREQ_Login> {
    static constexpr bool IgnoreAuth = true;

    std::string Password;
    WSVersionData Version;
    std::string IP;
    std::string DeviceID;
    std::string DeviceType;
    std::string DeviceModel;
    std::string DeviceOS;
    REFLECT(CWebREQ_LoginLogical, Password, Version, IP, DeviceID, DeviceType, DeviceModel, DeviceOS)
};

struct CWebRES_RegistAccount : CWebResponseBase {
    REFLECT(CWebRES_RegistAccount)
};

struct CWebREQ_RegistAccount : CWebCommand<"account/registAccount", CWebRES_RegistAccount> {
    static constexpr bool IgnoreAuth = true;

    std::string AccessToken;
    REFLECT(CWebREQ_RegistAccount, AccessToken)
};

struct CWebRES_DailyReset : CWebResponseBase {
    // This answer has no `OnApply` of its own, so the sender has to put the reset into effect.
    WSResetInfo ResetInfo;
    REFLECT(CWebRES_DailyReset, ResetInfo)
};

struct CWebREQ_DailyReset : CWebCommand<"user/dailyReset", CWebRES_DailyReset> {
    static constexpr bool IgnoreAuth = true;

    int Daily = 0;
    int Weekly = 0;
    int Monthly = 0;
    REFLECT(CWebREQ_DailyReset, Daily, Weekly, Monthly)
};

struct CWebRES_NotifyInfo : CWebResponseBase {
    std::vector<WSNoticeData> NoticeInfo;
    /// Missing when the server says nothing of its locks, which is not the same as none.
    std::optional<std::vector<WSContentLockData>> ContentLockInfo;
    // An empty list here can mean none or nothing said, as no optional tells the two apart; the
    // handler passes it on in either case.
    std::vector<WSEventBuffData> EventBuffInfo;
    std::vector<WSMatchOpenData> MatchOpenInfo;
    REFLECT(CWebRES_NotifyInfo, NoticeInfo, ContentLockInfo, EventBuffInfo, MatchOpenInfo)

    void OnApply(const CWebRequestBase& request) override;
};

/// The lobby's poll for notices.
struct CWebREQ_NotifyInfo : CWebCommand<"user/notifyInfo", CWebRES_NotifyInfo> {
    MARKET_TYPE MarketType{};
    REFLECT(CWebREQ_NotifyInfo, MarketType)
};

// Has no content: that an answer came is all it tells.
struct CWebRES_Ping : CWebResponseBase {
    REFLECT(CWebRES_Ping)
};

struct CWebREQ_Ping : CWebCommand<"etc/ping", CWebRES_Ping> {
    REFLECT(CWebREQ_Ping)
};
