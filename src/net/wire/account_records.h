#pragma once

#include "base/ordered_map.h"
#include "data/enums/item_enums.h"
#include "data/enums/schedule_enums.h"
#include "net/wire/wire.h"
#include "net/wire/wire_enums.h"

/// An account on one server group.
struct WSAccountData {
    int64_t UserUID = 0;
    int64_t PublisherSN = 0;
    std::string ID;
    int16_t AuthLevel = 0;   ///< `AUTH_LEVEL` value
    std::string CreateTime;  ///< a date
    std::string LoginTime;   ///< a date
    std::string LogoutTime;  ///< a date
    REFLECT(WSAccountData, UserUID, PublisherSN, ID, AuthLevel, CreateTime, LoginTime, LogoutTime)
};

/// One account of the signed-in identity on one server group.
struct WSServerAccountData {
    int16_t ServerGroupUID = 0;  ///< server group of the account (`SERVER_GROUP_UID` value)
    std::optional<WSAccountData>
        AccountData;  ///< the account there; null when the identity has no account on that group
    REFLECT(WSServerAccountData, ServerGroupUID, AccountData)
};

/// The account's daily, weekly and monthly reset moments.
struct WSResetInfo {
    std::string Daily;    ///< a date
    std::string Weekly;   ///< a date
    std::string Monthly;  ///< a date
    REFLECT(WSResetInfo, Daily, Weekly, Monthly)
};

/// The account's own values.
struct WSUserInfo {
    std::string HeroName;  ///< Base64: the player's name
    int Exp = 0;
    int64_t ServerUID = 0;
    int FavoriteCharID = 0;  ///< character id shown as the player's representative; 0 = none
    int FrameID = 0;
    std::string ServerLocalTime;  ///< a date: the server's clock at answer time
    int CharPiecePlayCount = 0;
    int FriendPointDaily = 0;
    int BattlePower = 0;
    std::string Birthday;   ///< a date
    std::string Introduce;  ///< Base64: the profile introduction
    int GiftRestoreCount = 0;
    uint8_t ActivityState = 0;  ///< `ACTIVITY_STATE_TYPE` value (normal, new, returning user)
    int TitleID = 0;
    REFLECT(WSUserInfo, HeroName, Exp, ServerUID, FavoriteCharID, FrameID, ServerLocalTime, CharPiecePlayCount,
            FriendPointDaily, BattlePower, Birthday, Introduce, GiftRestoreCount, ActivityState, TitleID)
};

/// Another player as shown in lists and rankings.
struct WSUserProfileData {
    std::string UserUID;   ///< account UID as decimal text
    std::string HeroName;  ///< Base64
    int FavoriteCharID = 0;
    int CostumeID = 0;     ///< costume of the representative character; 0 = none
    int FusionCharID = 0;  ///< fused form of the representative character; 0 = none
    int FrameID = 0;
    int TitleID = 0;
    REFLECT(WSUserProfileData, UserUID, HeroName, FavoriteCharID, CostumeID, FusionCharID, FrameID, TitleID)
};

/// A copy of another player's profile values.
struct WSUserCopyData {
    std::string HeroName;  ///< Base64
    int Exp = 0;
    int FavoriteCharID = 0;
    int CostumeID = 0;
    int FusionCharID = 0;
    int FrameID = 0;
    int BattlePower = 0;
    int ArchiveCompleteCount = 0;
    std::string Introduce;  ///< Base64
    REFLECT(WSUserCopyData, HeroName, Exp, FavoriteCharID, CostumeID, FusionCharID, FrameID, BattlePower,
            ArchiveCompleteCount, Introduce)
};

/// An extra-entry count of the account.
struct WSUserAdditionalEntries {
    uint8_t Type = 0;
    int Count = 0;
    REFLECT(WSUserAdditionalEntries, Type, Count)
};

/// Progress markers of the account.
struct WSUserHistoryInfo {
    int AdventureID = 0;
    int SkywardTowerID = 0;
    REFLECT(WSUserHistoryInfo, AdventureID, SkywardTowerID)
};

/// The client's version, sent with the version check and the sign-in requests.
struct WSVersionData {
    MARKET_TYPE MarketType{};
    int MajorVersion = 0;
    int MinorVersion = 0;
    int BuildVersion = 0;
    REFLECT(WSVersionData, MarketType, MajorVersion, MinorVersion, BuildVersion)
};

/// A maintenance window.
struct WSMaintenanceData {
    std::string StartDate;  ///< a date; empty when no maintenance is announced
    std::string EndDate;    ///< a date
    int MarketType = 0;     ///< `MARKET_TYPE` value the window applies to
    int64_t ServerUID = 0;
    /// Title by language name ("KOREAN", "ENGLISH", …); values are Base64. Null when the window has none.
    std::optional<OrderedMap<std::string, std::string>> Title;
    std::optional<OrderedMap<std::string, std::string>> Message;  ///< message by language name; values are Base64
    std::string URL;
    REFLECT(WSMaintenanceData, StartDate, EndDate, MarketType, ServerUID, Title, Message, URL)

    /// The title and the message in the current language, or else in English.
    std::pair<std::string, std::string> GetMsgs() const;
};

/// The account-transfer state of the signed-in account (held as `AccountTransferData` of the player model).
struct WSAccountTransferData {
    std::string UUID;
    uint8_t TransferConsent = 0;
    uint8_t TransferComplete = 0;
    int SendMailCount = 0;
    REFLECT(WSAccountTransferData, UUID, TransferConsent, TransferComplete, SendMailCount)
};

/// Transfer flags returned by the platform login (held as `TransferInfoData` of the player model).
struct WSTransferInfoData {
    uint8_t TransferConsent = 0;   ///< 1 = agreed
    uint8_t TransferComplete = 0;  ///< 1 = transferred
    REFLECT(WSTransferInfoData, TransferConsent, TransferComplete)
};

/// One account option sent to the server.
struct WSOptionUpdate {
    int OptionType = 0;  ///< `USER_OPTION_TYPE` value
    int Value = 0;       ///< 1 = on, 0 = off
    REFLECT(WSOptionUpdate, OptionType, Value)
};

/// The held amount of one currency or asset.
struct WSAssetData {
    ASSET_TYPE AssetType{};
    int64_t Quantity = 0;  ///< the new total held (not a difference)
    REFLECT(WSAssetData, AssetType, Quantity)
};

/// An asset converted at a reset.
struct WSAssetConvertData {
    RESET_TYPE ResetType{};
    ASSET_TYPE AssetType{};
    int GroupID = 0;
    int64_t Quantity = 0;
    REFLECT(WSAssetConvertData, ResetType, AssetType, GroupID, Quantity)
};

/// One entry-ticket counter.
struct WSTicketData {
    int TicketType = 0;
    int Quantity = 0;
    std::string ResetTime;  ///< a date: next refill moment
    REFLECT(WSTicketData, TicketType, Quantity, ResetTime)
};

/// The extension level of one storage slot kind.
struct WSSlotData {
    SLOT_TYPE SlotType{};
    int SlotLevel = 0;
    REFLECT(WSSlotData, SlotType, SlotLevel)
};
