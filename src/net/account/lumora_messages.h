/*
 * Defines the requests and answers for a login in two steps and for the characters kept on the
 * platform. `CWebRES_LoginLumora_1` brings the session and `CWebRES_LoginLumora_2` the account
 * that goes with it, while the requests to remove or unregister name a character by `nickname_no`.
 * Several answers carry a `return_code` beside the base class's `code`, and the handlers differ in
 * which of them they read.
 */
#pragma once

#include "base/date_time.h"
#include "net/message.h"
#include "net/wire/account_records.h"

// The publisher's account platform: its two-step login, and its characters, which are a nickname in a world.

struct LumoraCharacterInfo {
    std::string nickname;
    // A number here but text in the requests, so it has to be converted before it is sent back.
    int64_t nickname_no = 0;
    std::string world_id;
    std::string channel_id;
    REFLECT(LumoraCharacterInfo, nickname, nickname_no, world_id, channel_id)

    std::string ToString() const;
};

struct CWebRES_LoginLumora_1 : CWebResponseBase {
    // `OnApply` gives this and `Nonce` to `SetLogin`; the second step has no such fields and
    // relies on them.
    std::string SessionID;
    int Nonce = 0;
    // Not read by `OnError`, which offers `code` to the platform and then falls back on the base
    // class.
    int return_code = 0;
    std::string return_message;
    // When set, `OnApply` stores no session, so the second step cannot build on this answer.
    bool IsNewVersion = false;
    std::string URL;
    REFLECT(CWebRES_LoginLumora_1, SessionID, Nonce, return_code, return_message, IsNewVersion, URL)

    void OnApply(const CWebRequestBase& request) override;
    bool OnError(const CWebRequestBase& request) override;
};

struct CWebREQ_LoginLumora_1 : CWebCommand<"account/loginLumora_1", CWebRES_LoginLumora_1> {
    WSVersionData Version;
    std::string PackageName;
    REFLECT(CWebREQ_LoginLumora_1, Version, PackageName)
};

struct CWebRES_LoginLumora_2 : CWebResponseBase {
    int AuthLevel = 0;
    // Text that must hold a number: `OnApply` throws otherwise, before the user's data is
    // requested.
    std::string UserUID;
    DateTime CreateTime;
    std::optional<WSAccountTransferData> AccountTransferInfo;
    REFLECT(CWebRES_LoginLumora_2, AuthLevel, UserUID, CreateTime, AccountTransferInfo)

    void OnApply(const CWebRequestBase& request) override;
    bool OnError(const CWebRequestBase& request) override;
};

struct CWebREQ_LoginLumora_2 : CWebCommand<"account/loginLumora_2", CWebRES_LoginLumora_2> {
    // The character's number as text; with `world_id` it ties the login to one character.
    std::string nickname_no;
    std::string world_id;
    std::string IP;
    std::string DeviceID;
    std::string DeviceType;
    std::string DeviceModel;
    std::string DeviceOS;
    MARKET_TYPE MarketType{};
    bool GetPieceGem = false;
    REFLECT(CWebREQ_LoginLumora_2, nickname_no, world_id, IP, DeviceID, DeviceType, DeviceModel, DeviceOS, MarketType,
            GetPieceGem)
};

struct CWebRES_LumoraCharacterInfo : CWebResponseBase {
    // `OnError` reads this field and not `code`: 10106 signs the platform out by force, and any
    // other value goes to the base class.
    int return_code = 0;
    std::vector<LumoraCharacterInfo> character_info_list;
    REFLECT(CWebRES_LumoraCharacterInfo, return_code, character_info_list)

    bool OnError(const CWebRequestBase& request) override;
};

struct CWebREQ_LumoraCharacterInfo : CWebCommand<"lumora/characterInfo", CWebRES_LumoraCharacterInfo> {
    std::string world_id;
    REFLECT(CWebREQ_LumoraCharacterInfo, world_id)
};

struct CWebRES_LumoraCheckNickName : CWebResponseBase {
    int return_code = 0;
    REFLECT(CWebRES_LumoraCheckNickName, return_code)
};

struct CWebREQ_LumoraCheckNickName : CWebCommand<"lumora/updateCharacter", CWebRES_LumoraCheckNickName> {
    std::string NickName;
    REFLECT(CWebREQ_LumoraCheckNickName, NickName)
};

struct CWebRES_LumoraUpdateCharacter : CWebResponseBase {
    // This answer has no handlers of its own, so the sender has to check the result.
    int return_code = 0;
    std::string return_message;
    REFLECT(CWebRES_LumoraUpdateCharacter, return_code, return_message)
};

struct CWebREQ_LumoraUpdateCharacter : CWebCommand<"lumora/updateCharacter", CWebRES_LumoraUpdateCharacter> {
    std::string nickname_no;
    std::string nickname;
    int return_code = 0;
    REFLECT(CWebREQ_LumoraUpdateCharacter, nickname_no, nickname, return_code)
};

struct CWebRES_LumoraItemBox : CWebResponseBase {
    int ProductID = 0;
    int RewardList = 0;
    REFLECT(CWebRES_LumoraItemBox, ProductID, RewardList)
};

struct CWebREQ_LumoraItemBox : CWebCommand<"lumora/itemBox", CWebRES_LumoraItemBox> {
    REFLECT(CWebREQ_LumoraItemBox)
};

struct CWebRES_LumoraRegisterCharacter : CWebResponseBase {
    // The registered character's number, already as text, the form in which the other requests
    // take it.
    std::string nickname_no;
    int return_code = 0;
    REFLECT(CWebRES_LumoraRegisterCharacter, nickname_no, return_code)

    bool OnError(const CWebRequestBase& request) override;
};

struct CWebREQ_LumoraRegisterCharacter : CWebCommand<"lumora/registerCharacter", CWebRES_LumoraRegisterCharacter> {
    REFLECT(CWebREQ_LumoraRegisterCharacter)
};

struct CWebRES_LumoraRemoveCharacter : CWebResponseBase {
    REFLECT(CWebRES_LumoraRemoveCharacter)
};

struct CWebREQ_LumoraRemoveCharacter : CWebCommand<"lumora/removeCharacter", CWebRES_LumoraRemoveCharacter> {
    std::string nickname_no;
    REFLECT(CWebREQ_LumoraRemoveCharacter, nickname_no)
};

struct CWebRES_LumoraUnregister : CWebResponseBase {
    // Left to the sender, as this answer has no `OnError` of its own.
    int return_code = 0;
    std::string return_message;
    REFLECT(CWebRES_LumoraUnregister, return_code, return_message)
};

struct CWebREQ_LumoraUnregister : CWebCommand<"lumora/unregister", CWebRES_LumoraUnregister> {
    std::string nickname_no;
    REFLECT(CWebREQ_LumoraUnregister, nickname_no)
};
