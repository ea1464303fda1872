#pragma once

#include "net/network_request.h"
#include "net/wire/wire_enums.h"

class CCharacterDeck;
struct WSDeckData;
struct WSRecruitEquipmentPickupData;
struct CWebREQ_DungeonComplete;
struct CWebREQ_ShopBuy;
struct CWebREQ_ShopPackageBuy;
struct CWebRES_DungeonComplete;
struct CWebRES_DungeonInfo;
struct CWebRES_DungeonStart;
struct CWebRES_MailInfo;
struct CWebRES_MonadGateDeckUpdate;
struct CWebRES_PVPDeckUpdate;
struct CWebRES_PVPFinish;
struct CWebRES_PVPFinishArena;
struct CWebRES_PVPInfo;
struct CWebRES_PVPRefreshMatchInfo;
struct CWebRES_PVPStart;
struct CWebRES_PVPStartArena;
struct CWebRES_PveInfo;
struct CWebRES_RecruitEquipmentPickupUpdate;
struct CWebRES_RecruitInfo;
struct CWebRES_RecruitSelectElement;
struct CWebRES_RecruitSelectGroup;
struct CWebRES_RemainsInfo;
struct CWebRES_RemainsOpen;
struct CWebRES_RemainsSkipDungeon;
struct CWebRES_ShopBuy;
struct CWebRES_ShopInfo;
struct CWebRES_ShopPackageBuy;
struct CWebRES_SideStoryInfo;
struct CWebRES_UserDeckUpdate;
struct CWebRES_UserTutorialStep;

/// The requests that several windows and scenes send, filled in from the model: `CNetwork::ReqPvpInfo(callback)`.
/// They take the request lock unless it says otherwise.
class RequestBuilders {
public:
    using Decks = std::vector<Shared<CCharacterDeck>>;

    // Dungeons

    /// Starts with the current team, which is saved unless `keepDeckUnsaved`.
    static void ReqDungeonStart(int dungeonID, OnAnswer<CWebRES_DungeonStart> callback, bool keepDeckUnsaved = false,
                                bool removeSupporter = false, int adventureDungeonID = 0, bool lock = true);
    static NetworkRequest<CWebRES_DungeonStart> ReqDungeonStart(int dungeonID, bool keepDeckUnsaved,
                                                                bool removeSupporter);
    /// Starts a node of the remains, with the remains team.
    static void ReqDungeonStart(int dungeonID, int floorID, int nodeID, OnAnswer<CWebRES_DungeonStart> callback);
    static NetworkRequest<CWebRES_DungeonStart> ReqRemainsDungeonStart(int dungeonID, int floorID, int nodeID);

    /// Completes and sends what the battle has filled in.
    static NetworkRequest<CWebRES_DungeonComplete> DungeonComplete(const CWebREQ_DungeonComplete& result);

    static void ReqDungeonInfo(OnAnswer<CWebRES_DungeonInfo> callback);

    // Without the lock.
    static void ReqDungeonPveInfo(OnAnswer<CWebRES_PveInfo> callback);
    static void ReqSideStoryRewardInfo(OnAnswer<CWebRES_SideStoryInfo> callback);
    static void ReqRemainsInfo(OnAnswer<CWebRES_RemainsInfo> callback);
    static NetworkRequest<CWebRES_RemainsOpen> ReqRemainsAreaOpen(int floorID);
    /// The callback gets null after a failure.
    static Routine CoReqRemainsSkipDungeon(int floorID, int nodeID, int dungeonID,
                                           OnAnswer<CWebRES_RemainsSkipDungeon> callback);

    // The account

    /// Sends nothing before login. The callback tells a refusal by the answer's `code`.
    static void ReqTutorialStep(int step, OnAnswer<CWebRES_UserTutorialStep> callback);
    static void ResTutorialStepFail(const CWebRES_UserTutorialStep& answer);

    /// Saves the teams that differ from `baseline`. If none does, nothing is sent and the callback gets null at once.
    static void ReqCharacterDeckSave(const Decks& baseline, OnAnswer<CWebRES_UserDeckUpdate> callback,
                                     bool lock = true);
    static NetworkRequest<CWebRES_UserDeckUpdate> ReqCharacterDeckSave(const Decks& baseline);
    static void ReqMonadCharacterDeckSave(const CCharacterDeck& deck, OnAnswer<CWebRES_MonadGateDeckUpdate> callback,
                                          bool lock = true);

    /// The callback form goes without the lock.
    static void ReqMailInfo(int type, int page, OnAnswer<CWebRES_MailInfo> callback);
    static NetworkRequest<CWebRES_MailInfo> ReqMailInfo(int type, int page);

    // Recruiting and the shop

    // Without the lock.
    static void ReqRecruitInfo(OnAnswer<CWebRES_RecruitInfo> callback);
    static void ReqRecruitSelectGroup(int groupID, OnAnswer<CWebRES_RecruitSelectGroup> callback);
    static void ReqRecruitSelectElement(int groupID, OnAnswer<CWebRES_RecruitSelectElement> callback);
    static void RequestShopInfo(OnAnswer<CWebRES_ShopInfo> callback);

    static NetworkRequest<CWebRES_RecruitEquipmentPickupUpdate> ReqRecruitEquipmentPickupUpdate(
        int groupID, const std::vector<WSRecruitEquipmentPickupData>& choices);

    static void RequestShopBuy(const CWebREQ_ShopBuy& request, OnAnswer<CWebRES_ShopBuy> callback);
    static NetworkRequest<CWebRES_ShopBuy> RequestShopBuy(const CWebREQ_ShopBuy& request);

    /// The callback form first has the server check the purchase.
    static void RequestShopPackageBuy(const CWebREQ_ShopPackageBuy& request, OnAnswer<CWebRES_ShopPackageBuy> callback);
    static NetworkRequest<CWebRES_ShopPackageBuy> RequestShopPackageBuy(const CWebREQ_ShopPackageBuy& request);

    // The arena

    static void ReqPvpInfo(OnAnswer<CWebRES_PVPInfo> callback);
    static void ReqPvpStart(const std::string& defenderUserUID, int revenge, const std::string& matchNum,
                            const WSDeckData& deck, OnAnswer<CWebRES_PVPStart> callback);
    static void ReqPvpFinish(PVP_BATTLE_RESULT_TYPE result, OnAnswer<CWebRES_PVPFinish> callback);
    static void ReqPvpUpdateMatchList(OnAnswer<CWebRES_PVPRefreshMatchInfo> callback);
    static void ReqPvpStartArena(int64_t arenaID, const WSDeckData& deck, OnAnswer<CWebRES_PVPStartArena> callback);
    static void ReqPvpFinishArena(PVP_BATTLE_RESULT_TYPE result, OnAnswer<CWebRES_PVPFinishArena> callback);

    /// Without the lock. Unless `all`, only the battle power is updated.
    static void ReqPvpDefenceDeckUpdate(bool all, bool deckChanged, CCharacterDeck& deck,
                                        OnAnswer<CWebRES_PVPDeckUpdate> callback);
};
