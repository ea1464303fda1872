/*
 * Ties each request through CWebCommand to its path and to the answer class built from the reply.
 * REFLECT names the members that travel as JSON. A reply with an error code goes to the answer's
 * OnError, any other readable one to OnApply. An answer that overrides neither writes nothing into
 * the model and leaves its code to the client error manager.
 */
#pragma once

#include "net/account/login_messages.h"

// Moving an account to another sign-in with a transfer code, and withdrawing it.

struct CWebRES_TransferConsent : CWebResponseBase {
    REFLECT(CWebRES_TransferConsent)

    void OnApply(const CWebRequestBase& request) override;
};

// Extends the login request instead of the plain base, so it carries what a login carries and adds
// no member.
struct CWebREQ_TransferConsent : CWebCommand<"account/transferConsent", CWebRES_TransferConsent, CWebREQ_Login> {
    REFLECT(CWebREQ_TransferConsent)
};

struct CWebRES_UserSendAccountTransfer : CWebResponseBase {
    // Set on the answer but meant for the request: CWebCommand copies it into WebCommandInfo.
    static constexpr bool SkipCheckDay = true;

    REFLECT(CWebRES_UserSendAccountTransfer)

    void OnApply(const CWebRequestBase& request) override;
};

/// Has the transfer code mailed to the player.
struct CWebREQ_UserSendAccountTransfer : CWebCommand<"user/send/accountTransfer", CWebRES_UserSendAccountTransfer> {
    std::string Email;
    int Language = 0;
    std::string UUID;
    REFLECT(CWebREQ_UserSendAccountTransfer, Email, Language, UUID)
};

/// The account that a code belongs to.
struct CWebRES_AccountTransferInfo : CWebResponseBase {
    static constexpr bool SkipCheckDay = true;

    WSUserProfileData UserProfile;
    WSUserInfo UserInfo;
    std::vector<WSAssetData> AssetList;
    REFLECT(CWebRES_AccountTransferInfo, UserProfile, UserInfo, AssetList)

    bool OnError(const CWebRequestBase& request) override;
};

struct CWebREQ_AccountTransferInfo : CWebCommand<"account/transferInfo", CWebRES_AccountTransferInfo> {
    // Redacted masks this by its name, so a rename here needs the same change to SecretMembers in
    // message.cpp.
    std::string TransferUUID;
    REFLECT(CWebREQ_AccountTransferInfo, TransferUUID)
};

struct CWebRES_AccountTransfer : CWebResponseBase {
    static constexpr bool SkipCheckDay = true;

    REFLECT(CWebRES_AccountTransfer)
};

struct CWebREQ_AccountTransfer : CWebCommand<"account/transfer", CWebRES_AccountTransfer> {
    std::string TransferUUID;
    std::vector<WSOptionUpdate> UserOptionTypeList;
    REFLECT(CWebREQ_AccountTransfer, TransferUUID, UserOptionTypeList)
};

struct CWebRES_AccountUnregister : CWebResponseBase {
    // Separate from the inherited code. Nothing here judges it, so a sender that cares must read
    // it in its callback.
    int result = 0;
    REFLECT(CWebRES_AccountUnregister, result)
};

struct CWebREQ_AccountUnregister : CWebCommand<"account/unregister", CWebRES_AccountUnregister> {
    std::string AccessToken;
    REFLECT(CWebREQ_AccountUnregister, AccessToken)
};

struct CWebRES_RemoveCharacter : CWebResponseBase {
    int result = 0;
    REFLECT(CWebRES_RemoveCharacter, result)
};

struct CWebREQ_RemoveCharacter : CWebCommand<"account/removeCharacter", CWebRES_RemoveCharacter> {
    REFLECT(CWebREQ_RemoveCharacter)
};
