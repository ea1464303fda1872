/*
 * Declares the messages that load the account: user, assets, characters, items, various extras,
 * lobby and tutorials. The requests carry no fields, and each is tied to its answer type by the
 * template argument. Each answer lists its wire fields and copies them into the player model in
 * `OnApply`. Optional fields let an answer say that a part is missing, which the code treats
 * differently from field to field.
 */
#pragma once

#include "net/message.h"
#include "net/wire/chat_records.h"
#include "net/wire/collection_records.h"
#include "net/wire/deck_records.h"
#include "net/wire/event_records.h"
#include "net/wire/friend_records.h"
#include "net/wire/lobby_records.h"
#include "net/wire/notice_records.h"
#include "net/wire/reward_records.h"
#include "net/wire/world_boss_records.h"

// The requests that fill the player model after signing in, in the order in which they must be sent.

struct CWebRES_UserInfo : CWebResponseBase {
    static constexpr bool SkipCheckDay = true;

    // Expected in every answer, like `UserInfo`: `OnApply` logs an error when either is missing,
    // but goes on with the rest.
    std::optional<WSResetInfo> ResetInfo;
    // Goes through `CPlayer::SetTicketList`, as the tickets of a reward bundle do.
    std::vector<WSTicketData> TicketList;
    std::optional<WSUserInfo> UserInfo;
    std::vector<WSMySupporterData> SupporterList;
    bool IsRecruitSelection = false;
    // An empty value is assigned too, so it does not mean that the old one is kept.
    std::optional<WSSubOptionSaveData> ItemSubOptionSaveInfo;
    std::optional<WSSingularityOptionSaveData> SingularityOptionSaveInfo;
    int16_t ChatReportDailyCount = 0;
    std::vector<WSChatSanctionData> ChatSanctionList;
    std::vector<WSContentSwitchData> ContentSwitchList;
    SERVER_GROUP_UID ServerGroupUID{};
    // Arrives as a date, unlike `UserLastReportTime` in `CWebRES_UserEtc`, which is text that
    // `OnApply` still has to parse.
    DateTime ReturnTime;
    std::vector<int64_t> LinkRedDotRewardList;
    std::optional<std::vector<WSUserAdditionalEntries>> AdditionalEntriresList;  ///< Null keeps those held.
    REFLECT(CWebRES_UserInfo, ResetInfo, TicketList, UserInfo, SupporterList, IsRecruitSelection, ItemSubOptionSaveInfo,
            SingularityOptionSaveInfo, ChatReportDailyCount, ChatSanctionList, ContentSwitchList, ServerGroupUID,
            ReturnTime, LinkRedDotRewardList, AdditionalEntriresList)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_UserInfo : CWebCommand<"user/info", CWebRES_UserInfo> {
    REFLECT(CWebREQ_UserInfo)
};

struct CWebRES_UserAsset : CWebResponseBase {
    static constexpr bool SkipCheckDay = true;

    // Passed to the same `CPlayer::SetAssetList` that reward bundles use, so these are amounts
    // held and not gains.
    std::vector<WSAssetData> AssetList;
    REFLECT(CWebRES_UserAsset, AssetList)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_UserAsset : CWebCommand<"user/asset", CWebRES_UserAsset> {
    REFLECT(CWebREQ_UserAsset)
};

struct CWebRES_UserCharacter : CWebResponseBase {
    static constexpr bool SkipCheckDay = true;

    std::vector<WSCharacterData> CharList;
    // Passed on even when empty, unlike the break pieces below.
    std::vector<WSCharacterPieceData> CharPieceList;
    std::vector<WSCharacterPieceData> CharBreakPieceList;  ///< Empty keeps those held.
    std::vector<WSDeckData> DeckList;
    std::vector<WSSlotData> SlotList;
    // This list and the next replace the character inventory's daily lists as a whole, so a
    // character missing from the answer is no longer in them.
    std::vector<int64_t> DailyGiftCharUIDList;
    // Held by the inventory under another name, `DailyCommunicationCharacterUIDList`.
    std::vector<int64_t> DailyTalkCharUIDList;
    REFLECT(CWebRES_UserCharacter, CharList, CharPieceList, CharBreakPieceList, DeckList, SlotList,
            DailyGiftCharUIDList, DailyTalkCharUIDList)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_UserCharacter : CWebCommand<"user/character", CWebRES_UserCharacter> {
    REFLECT(CWebREQ_UserCharacter)
};

struct CWebRES_UserItem : CWebResponseBase {
    static constexpr bool SkipCheckDay = true;

    std::vector<WSItemData> ItemList;
    // The items, the presets and their order are handed over in one call.
    std::vector<WSItemPresetData> PresetList;
    std::vector<WSItemPresetOrderData> PresetOrderList;
    // Passed on with or without a value; the item inventory deals with the empty case.
    std::optional<WSItemConvertOptionData> ItemConvertOptionInfo;
    REFLECT(CWebRES_UserItem, ItemList, PresetList, PresetOrderList, ItemConvertOptionInfo)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_UserItem : CWebCommand<"user/item", CWebRES_UserItem> {
    REFLECT(CWebREQ_UserItem)
};

struct CWebRES_UserEtc : CWebResponseBase {
    static constexpr bool SkipCheckDay = true;

    // Replaces the event buffs, and so the buff of the selected title as well, which `OnApply`
    // sets again after the titles.
    std::vector<WSBuffInfo> PersonalBuffInfo;
    std::vector<WSHotTimeRewardData> HotTimeRewardInfo;
    std::vector<uint8_t> UserOptionList;
    // Added with true as the second argument, where a reward bundle passes false; the same holds
    // for `UserTitleInfo`.
    std::vector<WSUserFrameData> FrameList;
    std::vector<int> CharacterCostumeList;
    // Not optional: both of its IDs overwrite the player's history with each answer.
    WSUserHistoryInfo UserHistoryInfo;
    std::vector<WSAdMobData> AdMobInfo;
    // Used only if present and with a `LeagueID` other than 0.
    std::optional<WSWorldBossPreviousMyRankingData> PreviousWorldBossRanking;
    std::vector<WSUserTitleData> UserTitleInfo;
    // When missing, the supporters' type stays unchanged; otherwise its `Type` is cast to a
    // character element.
    std::optional<WSRureziSupportersInfo> RureziSupportersInfo;
    // Read by `ParseServerDate`, so an empty text or "0" stands for no report so far.
    std::string UserLastReportTime;
    REFLECT(CWebRES_UserEtc, PersonalBuffInfo, HotTimeRewardInfo, UserOptionList, FrameList, CharacterCostumeList,
            UserHistoryInfo, AdMobInfo, PreviousWorldBossRanking, UserTitleInfo, RureziSupportersInfo,
            UserLastReportTime)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_UserEtc : CWebCommand<"user/etc", CWebRES_UserEtc> {
    REFLECT(CWebREQ_UserEtc)
};

struct CWebRES_UserLobby : CWebResponseBase {
    static constexpr bool SkipCheckDay = true;

    // This list and the two ID lists below go to the lobby in a single call, so they are applied
    // together.
    std::vector<WSLobbyCustomData> LobbyList;
    std::vector<int> LobbyFigureList;
    std::vector<int> LobbyResourceList;
    REFLECT(CWebRES_UserLobby, LobbyList, LobbyFigureList, LobbyResourceList)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_UserLobby : CWebCommand<"user/lobby", CWebRES_UserLobby> {
    REFLECT(CWebREQ_UserLobby)
};

struct CWebRES_TutorialInfo : CWebResponseBase {
    static constexpr bool SkipCheckDay = true;

    // Handed to the tutorial manager rather than kept in `CPlayer`.
    std::vector<int> TutorialList;  ///< Those completed.
    REFLECT(CWebRES_TutorialInfo, TutorialList)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_TutorialInfo : CWebCommand<"user/tutorialInfo", CWebRES_TutorialInfo> {
    REFLECT(CWebREQ_TutorialInfo)
};
