/*
 * Declares the singularity's requests and answers, from entering and finishing a battle to
 * rankings, rewards and saved decks. Answers that change CSingularity override OnApply; the start
 * and deck answers do not, so their fields have to be read elsewhere. A finish sends the battle's
 * outcome, and the answer brings back the rank, the user's record and the rewards together.
 */
#pragma once

#include "net/message.h"
#include "net/wire/deck_records.h"
#include "net/wire/item_records.h"
#include "net/wire/reward_records.h"
#include "net/wire/singularity_records.h"
#include "player/rewards.h"

// The singularity. Its state is `CPlayer::Singularity()`.

struct CWebRES_SingularityInfo : CWebResponseBase {
    // An optional tells a record that was not sent apart from one full of zeros. OnApply hands the
    // whole answer to CSingularity::Init, so the absent cases arrive there too.
    std::optional<WSSingularitySeasonData> SingularitySeasonInfo;
    std::optional<WSSingularityUserData> SingularityUserInfo;
    std::vector<WSSingularityRecordData> SingularityRecordInfo;
    std::optional<WSSingularityRankingRewardData> SingularityRankingRewardInfo;
    std::vector<WSSingularitySaveDeckData> SingularitySaveDeckInfo;
    int SingularityBossID = 0;
    // The daily reward answer carries no such count, so its handler adds one locally.
    uint8_t DailyRewardCount = 0;
    int MyRanking = 0;
    int RankingUserCount = 0;
    REFLECT(CWebRES_SingularityInfo, SingularitySeasonInfo, SingularityUserInfo, SingularityRecordInfo,
            SingularityRankingRewardInfo, SingularitySaveDeckInfo, SingularityBossID, DailyRewardCount, MyRanking,
            RankingUserCount)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_SingularityInfo : CWebCommand<"singularity/info", CWebRES_SingularityInfo> {
    REFLECT(CWebREQ_SingularityInfo)
};

struct CWebRES_SingularityStart : CWebResponseBase {
    REFLECT(CWebRES_SingularityStart)
};

struct CWebREQ_SingularityStart : CWebCommand<"singularity/start", CWebRES_SingularityStart> {
    WSDeckData Deck;
    REFLECT(CWebREQ_SingularityStart, Deck)
};

struct CWebRES_SingularityFinish : CWebResponseBase {
    // Stored as it comes, even when 0.
    int MyRanking = 0;
    // Passed on to InitUserData still as an optional, so that method is given the absent case as
    // well.
    std::optional<WSSingularityUserData> UserSingularityInfo;
    std::vector<WSRewardData> RewardList;
    // The server's own verdict, stored as it stands. The world boss instead compares damage on the
    // client.
    bool IsNewRecord = false;
    REFLECT(CWebRES_SingularityFinish, MyRanking, UserSingularityInfo, RewardList, IsNewRecord)

    RewardInfoList ResultInfoList;

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_SingularityFinish : CWebCommand<"singularity/finish", CWebRES_SingularityFinish> {
    // The deck travels with the result as well as with the start request.
    WSDeckData Deck;
    int TotalDamage = 0;
    int ClearTurn = 0;
    uint8_t FinishType = 0;
    int AutoClear = 0;
    REFLECT(CWebREQ_SingularityFinish, Deck, TotalDamage, ClearTurn, FinishType, AutoClear)
};

struct CWebRES_SingularityRankingList : CWebResponseBase {
    // Replaces the held list completely: OnApply clears the old rows before it adds these.
    std::vector<WSSingularityRankingUserData> RankingList;
    int MyRanking = 0;
    // Used twice, for the player's own ranking and for the rate of each row, so it has to match
    // the list it came with.
    int RankingUserCount = 0;
    // 0 means that the held total score stays.
    int MyScore = 0;
    REFLECT(CWebRES_SingularityRankingList, RankingList, MyRanking, RankingUserCount, MyScore)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_SingularityRankingList : CWebCommand<"singularity/rankingList", CWebRES_SingularityRankingList> {
    REFLECT(CWebREQ_SingularityRankingList)
};

struct CWebRES_SingularityRewardDaily : CWebResponseBase {
    // When it yields no result lines, the daily count does not move, so an empty answer is not
    // counted as a reward taken.
    std::vector<WSRewardData> RewardList;
    REFLECT(CWebRES_SingularityRewardDaily, RewardList)

    RewardInfoList ResultInfoList;

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_SingularityRewardDaily : CWebCommand<"singularity/reward/daily", CWebRES_SingularityRewardDaily> {
    REFLECT(CWebREQ_SingularityRewardDaily)
};

struct CWebRES_SingularityRewardRanking : CWebResponseBase {
    int Ranking = 0;
    // The ranking reward is marked as taken only if receiving this list produced result lines.
    std::vector<WSRewardData> RewardList;
    REFLECT(CWebRES_SingularityRewardRanking, Ranking, RewardList)

    RewardInfoList ResultInfoList;

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_SingularityRewardRanking : CWebCommand<"singularity/reward/ranking", CWebRES_SingularityRewardRanking> {
    REFLECT(CWebREQ_SingularityRewardRanking)
};

struct CWebRES_SingularitySaveDeck : CWebResponseBase {
    REFLECT(CWebRES_SingularitySaveDeck)
};

/// On success the sender calls `CSingularity::SaveDeck`.
struct CWebREQ_SingularitySaveDeck : CWebCommand<"singularity/saveDeck", CWebRES_SingularitySaveDeck> {
    // The load request names a saved deck by the same kind of ID.
    int BossGroupID = 0;
    WSDeckData Deck;
    OrderedMap<int, int> ChainList;
    int Damage = 0;
    REFLECT(CWebREQ_SingularitySaveDeck, BossGroupID, Deck, ChainList, Damage)
};

// There is no OnApply here, so this type does not itself change what the characters wear.
struct CWebRES_SingularityLoadDeck : CWebResponseBase {
    std::vector<WSItemEquipAllData> ItemEquipAllList;
    std::vector<std::string> CharList;
    REFLECT(CWebRES_SingularityLoadDeck, ItemEquipAllList, CharList)
};

struct CWebREQ_SingularityLoadDeck : CWebCommand<"singularity/loadDeck", CWebRES_SingularityLoadDeck> {
    int BossGroupID = 0;
    REFLECT(CWebREQ_SingularityLoadDeck, BossGroupID)
};

struct CWebRES_SingularityGetUserDeck : CWebResponseBase {
    // Can be absent, so check it before reading the deck.
    std::optional<WSSingularityRecordData> UserDeck;
    REFLECT(CWebRES_SingularityGetUserDeck, UserDeck)
};

struct CWebREQ_SingularityGetUserDeck : CWebCommand<"singularity/getUserDeck", CWebRES_SingularityGetUserDeck> {
    // A number here, while the world boss sends the user's UID as text for the same kind of
    // request.
    int64_t SelectedUserUID = 0;
    REFLECT(CWebREQ_SingularityGetUserDeck, SelectedUserUID)
};
