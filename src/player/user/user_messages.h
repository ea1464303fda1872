/*
 * Declares the account messages as pairs: an answer struct, and a request whose `CWebCommand` base
 * ties it to a server path and to that answer type. `REFLECT` lists the fields that belong to the
 * message; a member left out of it, such as `ResultInfoList`, is filled in locally. When an answer
 * arrives, its `OnApply` or `OnError` gets the request as a base reference and casts it back to
 * the paired type. A handler therefore relies on the pairing declared here.
 */
#pragma once

#include "net/message.h"
#include "net/wire/collection_records.h"
#include "net/wire/deck_records.h"
#include "net/wire/lobby_records.h"
#include "player/rewards.h"

// The requests that change one thing about the account. Where an answer has no `OnApply`, the sender does that.

struct CWebRES_UserTicketRestore : CWebResponseBase {
    // Not applied by this struct, which overrides `OnError` alone; the sender has to read it from
    // the answer. It may be missing.
    std::optional<WSTicketData> TicketData;
    REFLECT(CWebRES_UserTicketRestore, TicketData)

    bool OnError(const CWebRequestBase& request) override;
};

struct CWebREQ_UserTicketRestore : CWebCommand<"user/ticketRestore", CWebRES_UserTicketRestore> {
    // Kept as a plain int for the message; `OnError` casts it to `TICKET_TYPE` to find the
    // callback to reset.
    int TicketType = 0;
    REFLECT(CWebREQ_UserTicketRestore, TicketType)
};

struct CWebRES_UserLevelUp : CWebResponseBase {
    // Optional, so that `OnApply` can tell an answer without tickets from one that carries a
    // record, and then leaves the ticket manager alone.
    std::optional<WSTicketData> TicketData;
    REFLECT(CWebRES_UserLevelUp, TicketData)

    void OnApply(const CWebRequestBase& request) override;
    bool OnError(const CWebRequestBase& request) override;
};

struct CWebREQ_UserLevelUp : CWebCommand<"user/levelup", CWebRES_UserLevelUp> {
    // The level reached. `OnApply` takes it from here for the event log and the missions, as the
    // answer does not carry it.
    int Level = 0;
    // Used for the event log only, where it stands beside the new level.
    int PrevLevel = 0;
    REFLECT(CWebREQ_UserLevelUp, Level, PrevLevel)
};

struct CWebRES_UserHeroName : CWebResponseBase {
    // As with the battle power further down, the server may have made the change even though its
    // answer cannot be read.
    static constexpr bool ReloadWhenUnreadable = true;
    int64_t Asset_1 = 0;   ///< The paid crystals left.
    int64_t Asset_2 = 0;   ///< The free crystals left.
    int64_t useAsset = 0;  ///< The price; with 0, the two above mean nothing.
    REFLECT(CWebRES_UserHeroName, Asset_1, Asset_2, useAsset)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_UserHeroName : CWebCommand<"user/setHeroName", CWebRES_UserHeroName> {
    // The answer does not repeat the name, so `OnApply` decodes this copy for the player's data.
    std::string HeroName;  ///< Base64
    REFLECT(CWebREQ_UserHeroName, HeroName)
};

struct CWebRES_UserIntroduce : CWebResponseBase {
    static constexpr bool ReloadWhenUnreadable = true;
    // In the same encoded form as the request's field; `OnApply` stores it without decoding.
    std::string Introduce;
    REFLECT(CWebRES_UserIntroduce, Introduce)

    void OnApply(const CWebRequestBase& request) override;
    bool OnError(const CWebRequestBase& request) override;
};

struct CWebREQ_UserIntroduce : CWebCommand<"user/introduceUpdate", CWebRES_UserIntroduce> {
    std::string Introduce;  ///< Base64
    REFLECT(CWebREQ_UserIntroduce, Introduce)
};

struct CWebRES_UserBirthday : CWebResponseBase {
    static constexpr bool ReloadWhenUnreadable = true;
    // An empty list of fields: the success of the answer is all it says, and new values have to
    // come from the request.
    REFLECT(CWebRES_UserBirthday)

    bool OnError(const CWebRequestBase& request) override;
};

struct CWebREQ_UserBirthday : CWebCommand<"user/birthdayUpdate", CWebRES_UserBirthday> {
    std::string Birthday;  ///< "yyyy-MM-dd"
    REFLECT(CWebREQ_UserBirthday, Birthday)
};

struct CWebRES_UserChangeTitle : CWebResponseBase {
    static constexpr bool ReloadWhenUnreadable = true;
    static constexpr bool SkipCheckDay = true;

    REFLECT(CWebRES_UserChangeTitle)
};

struct CWebREQ_UserChangeTitle : CWebCommand<"user/changeTitle", CWebRES_UserChangeTitle> {
    int TitleID = 0;
    REFLECT(CWebREQ_UserChangeTitle, TitleID)
};

struct CWebRES_FrameUpdate : CWebResponseBase {
    static constexpr bool ReloadWhenUnreadable = true;
    REFLECT(CWebRES_FrameUpdate)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_FrameUpdate : CWebCommand<"user/frameUpdate", CWebRES_FrameUpdate> {
    // The source of `CPlayer::SelectedFrameID` once the answer succeeds.
    int FrameID = 0;
    REFLECT(CWebREQ_FrameUpdate, FrameID)
};

struct CWebRES_FavoriteCharacterUpdate : CWebResponseBase {
    static constexpr bool ReloadWhenUnreadable = true;
    REFLECT(CWebRES_FavoriteCharacterUpdate)

    void OnApply(const CWebRequestBase& request) override;
    bool OnError(const CWebRequestBase& request) override;
};

struct CWebREQ_FavoriteCharacterUpdate : CWebCommand<"user/favoriteCharacterUpdate", CWebRES_FavoriteCharacterUpdate> {
    // Text here but a number in the inventory; `OnApply` parses it.
    std::string CharID;  ///< The record id, in decimal.
    REFLECT(CWebREQ_FavoriteCharacterUpdate, CharID)
};

struct CWebRES_UserDeckUpdate : CWebResponseBase {
    REFLECT(CWebRES_UserDeckUpdate)

    void OnApply(const CWebRequestBase& request) override;
    bool OnError(const CWebRequestBase& request) override;
};

struct CWebREQ_UserDeckUpdate : CWebCommand<"user/deckUpdate", CWebRES_UserDeckUpdate> {
    // May hold several decks; `OnApply` logs one event for each of them, and a deck may list fewer
    // than four characters.
    std::vector<WSDeckData> DeckList;
    REFLECT(CWebREQ_UserDeckUpdate, DeckList)
};

struct CWebRES_OptionUpdate : CWebResponseBase {
    static constexpr bool ReloadWhenUnreadable = true;

    REFLECT(CWebRES_OptionUpdate)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_OptionUpdate : CWebCommand<"user/optionUpdate", CWebRES_OptionUpdate> {
    // Handed over as a whole to `CPlayer::SetUserOptionList` after the server agrees, so the local
    // options do not change on a failed update.
    std::vector<WSOptionUpdate> UserOptionTypeList;
    REFLECT(CWebREQ_OptionUpdate, UserOptionTypeList)
};

struct CWebRES_UserBattlePower : CWebResponseBase {
    static constexpr bool SkipCheckDay = true;
    // The server may have kept the report that the answer would confirm.
    static constexpr bool ReloadWhenUnreadable = true;

    REFLECT(CWebRES_UserBattlePower)
};

struct CWebREQ_UserBattlePower : CWebCommand<"user/battlePower", CWebRES_UserBattlePower> {
    int BattlePower = 0;
    REFLECT(CWebREQ_UserBattlePower, BattlePower)
};

struct CWebRES_UserTutorialStep : CWebResponseBase {
    static constexpr bool SkipCheckDay = true;

    // The raw rewards from the server. `OnApply` turns them into `ResultInfoList`, so the sender
    // should read that list only after the answer has been applied.
    std::vector<WSRewardData> RewardList;
    REFLECT(CWebRES_UserTutorialStep, RewardList)

    RewardInfoList ResultInfoList;  ///< Filled by `OnApply`.

    void OnApply(const CWebRequestBase& request) override;
    // Hands the tutorial's own error codes to `CNetwork::ResTutorialStepFail` and leaves the rest
    // to the base class.
    bool OnError(const CWebRequestBase& request) override;
};

struct CWebREQ_UserTutorialStep : CWebCommand<"user/tutorialComplete", CWebRES_UserTutorialStep> {
    int TutorialID = 0;
    REFLECT(CWebREQ_UserTutorialStep, TutorialID)
};

struct CWebRES_HotTimeReward : CWebResponseBase {
    std::vector<WSRewardData> RewardList;
    REFLECT(CWebRES_HotTimeReward, RewardList)

    RewardInfoList ResultInfoList;  ///< Filled by `OnApply`.

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_HotTimeReward : CWebCommand<"user/hotTimeReward", CWebRES_HotTimeReward> {
    // Compared with `HotTimeID` in the event manager's records; an id not found there gets a new
    // record marked as rewarded.
    int EventTimeRewardID = 0;
    REFLECT(CWebREQ_HotTimeReward, EventTimeRewardID)
};

struct CWebRES_UserAdMobReward : CWebResponseBase {
    static constexpr bool SkipCheckDay = true;

    // The new state of one ad's counter. Without it the rewards are still received, but `OnApply`
    // logs an error and keeps the old counter.
    std::optional<WSAdMobData> AdData;
    std::vector<WSRewardData> RewardList;
    REFLECT(CWebRES_UserAdMobReward, AdData, RewardList)

    RewardInfoList ResultInfoList;  ///< Filled by `OnApply`.

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_UserAdMobReward : CWebCommand<"user/adMobReward", CWebRES_UserAdMobReward> {
    // `OnApply` reads neither this id nor the count; it finds the counter by the `AdID` inside the
    // answer's `AdData`.
    int AdID = 0;
    int Count = 0;
    REFLECT(CWebREQ_UserAdMobReward, AdID, Count)
};

struct CWebRES_UserItemCraftConsume : CWebResponseBase {
    static constexpr bool SkipCheckDay = true;

    // Being optional, it keeps a missing list apart from an empty one. `OnApply` hands the whole
    // answer to the workshop, which reads it there.
    std::optional<std::vector<WSItemCraftConsumeData>> ItemCraftConsumeList;  ///< None leaves the counts.
    REFLECT(CWebRES_UserItemCraftConsume, ItemCraftConsumeList)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_UserItemCraftConsume : CWebCommand<"user/itemCraftConsume", CWebRES_UserItemCraftConsume> {
    // Carries no parameters; the path alone says what is asked.
    REFLECT(CWebREQ_UserItemCraftConsume)
};

struct CWebRES_LobbySave : CWebResponseBase {
    static constexpr bool SkipCheckDay = true;

    REFLECT(CWebRES_LobbySave)
};

struct CWebREQ_LobbySave : CWebCommand<"lobby/save", CWebRES_LobbySave> {
    // The complete layout is sent, and the answer brings nothing back, so the sender's own copy is
    // what remains after saving.
    WSLobbyCustomData SaveLobbyData;
    REFLECT(CWebREQ_LobbySave, SaveLobbyData)
};

/// The account's progress on its server is wiped.
struct CWebRES_ResetMarathon : CWebResponseBase {
    REFLECT(CWebRES_ResetMarathon)
};

// Needs no parameters, as nothing in the message selects an account.
struct CWebREQ_ResetMarathon : CWebCommand<"account/resetMarathon", CWebRES_ResetMarathon> {
    REFLECT(CWebREQ_ResetMarathon)
};
