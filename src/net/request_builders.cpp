/*
 * Fills requests from the player's current state and hands them to `CNetwork::Request`, which
 * either takes a callback or returns a `NetworkRequest` that a coroutine can await. Where a
 * request comes in both forms and needs much filling in, a helper in an unnamed namespace builds
 * it, so that both send the same base content. Some calls depend on earlier ones: starting an
 * arena match stores battle powers in `CPVPManager` that the finish request reads back, and a
 * failed tutorial step is reported through the callback that sending the step has stored.
 */
#include "net/request_builders.h"

#include "data/dungeons/dungeon_group_tables.h"
#include "data/dungeons/stage_tables.h"
#include "features/arena/arena_messages.h"
#include "features/arena/pvp_manager.h"
#include "features/irregular/infiltrate.h"
#include "features/monad_gate/monad_gate_data.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/remains/remains_messages.h"
#include "foundation/debug.h"
#include "foundation/dungeon_modes.h"
#include "foundation/text.h"
#include "net/network.h"
#include "net/network_screen.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/characters/deck.h"
#include "player/contents/adventure_license.h"
#include "player/messages/dungeon_progress_messages.h"
#include "player/messages/dungeon_run_messages.h"
#include "player/player.h"
#include "player/user/mail_messages.h"
#include "player/user/user_messages.h"
#include "scenes/event_log_manager.h"

// The callback is kept on the network object rather than in the lambda, because
// `ResTutorialStepFail` has to reach the same one. There is a single slot, so a later step
// replaces the callback of an earlier one.
void RequestBuilders::ReqTutorialStep(int step, OnAnswer<CWebRES_UserTutorialStep> callback) {
    const Handle<CNetwork> network = CNetwork::Instance();
    // Returning here leaves the callback uncalled and the slot as it was, so a caller must not
    // wait for an answer.
    if (!network || !network->IsConnected()) return;

    network->CWebRES_UserTutorialStep_CallBack = std::move(callback);
    CWebREQ_UserTutorialStep request;
    request.TutorialID = step;
    CNetwork::Request(request, [network, step](const Shared<CWebRES_UserTutorialStep>& answer) {
        CEventLogManager::Event(Format("Finish_tutorial_step_{0}", step));
        // Success is marked with 0 and a refusal with 1, since both outcomes arrive at the same
        // callback.
        answer->code = 0;
        // `kept` is a copy, so the callback may start the next step, which overwrites the slot,
        // while it is still running itself.
        if (const auto kept = network->CWebRES_UserTutorialStep_CallBack) kept(answer);
    });
}

// The counterpart of `ReqTutorialStep` for a refused step. The answer is const, so the refusal
// code is set on a copy, and the caller's object stays unchanged.
void RequestBuilders::ResTutorialStepFail(const CWebRES_UserTutorialStep& answer) {
    const Handle<CNetwork> network = CNetwork::Instance();
    const auto refused = MakeShared<CWebRES_UserTutorialStep>(answer);
    refused->code = 1;
    network->Screen->Toast(GetML("SYS_CANNOT_SAVED_TUTORIAL"));
    if (const auto kept = network->CWebRES_UserTutorialStep_CallBack) kept(refused);
}

void RequestBuilders::ReqCharacterDeckSave(const Decks& baseline, OnAnswer<CWebRES_UserDeckUpdate> callback,
                                           bool lock) {
    CWebREQ_UserDeckUpdate request;
    request.DeckList = CPlayer::Deck().GetModifiedDeckData(baseline);
    request.UseRequestLock = lock;
    // `callback` is moved from only on this path, which returns, so it is still intact for the
    // direct call below.
    if (!request.DeckList.empty()) return CNetwork::Request(request, std::move(callback));
    if (callback) callback(nullptr);
}

// With no modified team this returns a default-constructed `NetworkRequest` and sends nothing, so
// the caller has to allow for a result without an answer.
NetworkRequest<CWebRES_UserDeckUpdate> RequestBuilders::ReqCharacterDeckSave(const Decks& baseline) {
    CWebREQ_UserDeckUpdate request;
    request.DeckList = CPlayer::Deck().GetModifiedDeckData(baseline);
    if (request.DeckList.empty()) return {};
    return CNetwork::Request(request);
}

void RequestBuilders::ReqMailInfo(int type, int page, OnAnswer<CWebRES_MailInfo> callback) {
    CWebREQ_MailInfo request(type, page);
    request.UseRequestLock = false;
    CNetwork::Request(request, std::move(callback));
}

NetworkRequest<CWebRES_MailInfo> RequestBuilders::ReqMailInfo(int type, int page) {
    return CNetwork::Request(CWebREQ_MailInfo(type, page));
}

namespace {

// Builds the part that both start forms share. The stage templet is dereferenced without a test,
// so `dungeonID` must exist in the stage tables.
CWebREQ_DungeonStart DungeonStartRequest(int dungeonID, bool keepDeckUnsaved, bool removeSupporter) {
    auto& dungeons = CDungeonDataManager::Instance();
    const DUNGEON_MODE mode = StageTables::Instance().GetDungeonTemplet(dungeonID)->DungeonMode;
    const int subType = CExtension::GetPveInfoSubType(dungeons.GetDungeonData(dungeonID));
    const auto group = CDungeonDataManager::IsPve(mode)
                           ? DungeonGroupTables::Instance().GetPVEGroupTempletByDungeonID(dungeonID)
                           : nullptr;

    CWebREQ_DungeonStart request;
    request.DungeonID = dungeonID;
    // Level 1 stands in both for modes that are not PvE and for a PvE dungeon that has no group. A
    // group's level is narrowed to eight bits, so it has to stay within 255 to arrive unchanged.
    request.DungeonLevel = group ? uint8_t(group->Level) : 1;
    request.SideStoryID = CPlayer::CurrentSideStoryID;
    // The sub type goes into exactly one of two fields, `DungeonFarmingMode` for a farming mode
    // and `DungeonSubMode` for the rest. The other field keeps its default.
    request.DungeonMode = int(mode);
    (CExtension::IsFarmingMode(mode) ? request.DungeonFarmingMode : request.DungeonSubMode) = subType;

    const auto deck = CPlayer::Deck().CurrentCharacterDeck();
    // The order matters: the deck data is taken before the supporter is removed, and the supporter
    // fields below are read afterwards, so they describe the deck as the removal leaves it. The
    // removal acts on the player's deck, not just on this request.
    request.Deck = deck->GetDeckData(keepDeckUnsaved);
    if (removeSupporter) deck->RemoveSupporter();
    const auto supporter = CPlayer::CharacterInventory().GetCharacter(deck->SupporterCharUID, true);
    // If the inventory finds no character for the supporter's UID, the power is sent as 0.
    request.SupportBattlePower = supporter ? supporter->BattlePower() : 0;
    request.SupporterUserUID = std::to_string(deck->SupporterUserUID);
    request.SupporterCharUID = std::to_string(deck->SupporterCharUID);

    // Only piece dungeons carry the player's reward choice. In other modes both selection fields
    // stay at their defaults.
    if (mode == DUNGEON_MODE::DM_CHAR_PIECE) {
        const CPieceDungeonSelectData selection = dungeons.GetPieceDungeonSelectData(dungeonID);
        request.MainPieceRewardSelectList = selection.EnableGetRareIDList();
        request.SubPieceRewardSelectID = selection.m_NormalSelectID;
    }
    return request;
}

// `R` appears in the parameter only as `R::Answer`, from which it can't be deduced, so callers
// must name the request type explicitly.
template <class R>
void RequestPastLock(OnAnswer<typename R::Answer> callback) {
    R request;
    request.UseRequestLock = false;
    CNetwork::Request(request, std::move(callback));
}

}  // namespace

void RequestBuilders::ReqDungeonStart(int dungeonID, OnAnswer<CWebRES_DungeonStart> callback, bool keepDeckUnsaved,
                                      bool removeSupporter, int adventureDungeonID, bool lock) {
    CWebREQ_DungeonStart request = DungeonStartRequest(dungeonID, keepDeckUnsaved, removeSupporter);
    request.AdventureDungeonID = adventureDungeonID;
    request.UseRequestLock = lock;
    if (DUNGEON_MODE(request.DungeonMode) == DUNGEON_MODE::DM_IRREGULAR_INFILTRATE) {
        // With no node selected, `InfiltrateNodeID` keeps its default and the request is still
        // sent.
        if (const auto node = CPlayer::Infiltrate().m_SelectNodeTemplet) request.InfiltrateNodeID = node->ID;
    }
    CNetwork::Request(request, std::move(callback));
}

// Sends the shared request as it is: the adventure dungeon, the infiltrate node and the lock keep
// their defaults here.
NetworkRequest<CWebRES_DungeonStart> RequestBuilders::ReqDungeonStart(int dungeonID, bool keepDeckUnsaved,
                                                                      bool removeSupporter) {
    return CNetwork::Request(DungeonStartRequest(dungeonID, keepDeckUnsaved, removeSupporter));
}

namespace {

// Takes the team from the remains slot, whatever the current team is. The dungeon must exist in
// the stage tables, as the templet is dereferenced untested.
CWebREQ_DungeonStart RemainsDungeonStart(int dungeonID, int floorID, int nodeID) {
    CWebREQ_DungeonStart request;
    request.DungeonID = dungeonID;
    request.DungeonMode = int(StageTables::Instance().GetDungeonTemplet(dungeonID)->DungeonMode);
    request.Deck = CPlayer::Deck().GetDeck(DUNGEON_TEAM_TYPE::Remains)->GetDeckData();
    // The supporter UIDs travel as text, so having no supporter is written as "0" and not left
    // empty.
    request.SupporterUserUID = request.SupporterCharUID = "0";
    request.FloorID = floorID;
    request.NodeID = nodeID;
    return request;
}

}  // namespace

void RequestBuilders::ReqDungeonStart(int dungeonID, int floorID, int nodeID, OnAnswer<CWebRES_DungeonStart> callback) {
    CNetwork::Request(RemainsDungeonStart(dungeonID, floorID, nodeID), std::move(callback));
}

NetworkRequest<CWebRES_DungeonStart> RequestBuilders::ReqRemainsDungeonStart(int dungeonID, int floorID, int nodeID) {
    return CNetwork::Request(RemainsDungeonStart(dungeonID, floorID, nodeID));
}

NetworkRequest<CWebRES_DungeonComplete> RequestBuilders::DungeonComplete(const CWebREQ_DungeonComplete& result) {
    CWebREQ_DungeonComplete request = result;
    // Only exactly 1 counts as cleared. A value of 2, for example, is sent as 0.
    request.IsClear = result.IsClear == 1;
    // A list holding just a single 0 is sent as an empty one, while {0, 5} or {5} goes out
    // unchanged.
    if (request.MainPieceRewardSelectList == std::vector{0}) request.MainPieceRewardSelectList.clear();
    const auto adventure = CPlayer::AdventureLicense().m_SelectDungeonTemplet;
    request.AdventureDungeonID = adventure ? adventure->ID : 0;

    return CNetwork::Request(request);
}

void RequestBuilders::ReqDungeonInfo(OnAnswer<CWebRES_DungeonInfo> callback) {
    CNetwork::Request(CWebREQ_DungeonInfo(), std::move(callback));
}

void RequestBuilders::ReqDungeonPveInfo(OnAnswer<CWebRES_PveInfo> callback) {
    RequestPastLock<CWebREQ_PveInfo>(std::move(callback));
}

void RequestBuilders::ReqSideStoryRewardInfo(OnAnswer<CWebRES_SideStoryInfo> callback) {
    RequestPastLock<CWebREQ_SideStoryInfo>(std::move(callback));
}

void RequestBuilders::ReqRemainsInfo(OnAnswer<CWebRES_RemainsInfo> callback) {
    RequestPastLock<CWebREQ_RemainsInfo>(std::move(callback));
}

NetworkRequest<CWebRES_RemainsOpen> RequestBuilders::ReqRemainsAreaOpen(int floorID) {
    CWebREQ_RemainsOpen request;
    request.FloorID = floorID;
    request.UseRequestLock = false;
    return CNetwork::Request(std::move(request));
}

// The parameters are taken by value because a coroutine keeps its own copies of them across the
// `co_await`. A reference could outlive what it refers to by the time the answer arrives.
Routine RequestBuilders::CoReqRemainsSkipDungeon(int floorID, int nodeID, int dungeonID,
                                                 OnAnswer<CWebRES_RemainsSkipDungeon> callback) {
    CWebREQ_RemainsSkipDungeon request;
    request.FloorID = floorID;
    request.NodeID = nodeID;
    request.DungeonID = dungeonID;
    request.UseRequestLock = false;
    const auto answer = co_await CNetwork::Request(request);
    if (callback) callback(answer ? answer.Result() : nullptr);
}

void RequestBuilders::ReqMonadCharacterDeckSave(const CCharacterDeck& deck,
                                                OnAnswer<CWebRES_MonadGateDeckUpdate> callback, bool lock) {
    CWebREQ_MonadGateDeckUpdate request;
    request.UseRequestLock = lock;
    // Each slot adds one entry, empty slots included, so an entry's position in `CharIDList` is
    // its slot number. Skipping empty slots would shift the characters behind them.
    for (int slot = 0; slot < CCharacterDeck::SlotCount; ++slot) {
        const int64_t uid = deck.GetCharacter(slot);
        if (uid != 0) CDebug::LogFormat("uid= {0}", uid);
        const auto character = CDataManager::MonadGateData()->GetCharacterData(uid);
        // What is sent is the character's `ID()`, not the UID held by the deck. A UID that the
        // monad gate data doesn't know becomes 0.
        request.CharIDList.push_back(character ? character->ID() : 0);
    }
    CNetwork::Request(request, std::move(callback));
}

void RequestBuilders::ReqPvpInfo(OnAnswer<CWebRES_PVPInfo> callback) {
    CNetwork::Request(CWebREQ_PVPInfo(), std::move(callback));
}

void RequestBuilders::ReqPvpStart(const std::string& defenderUserUID, int revenge, const std::string& matchNum,
                                  const WSDeckData& deck, OnAnswer<CWebRES_PVPStart> callback) {
    CPVPManager& arena = CPVPManager::Instance();
    // Must run before the two powers are read below, as it sets them for this opponent. It goes by
    // the manager's own `IsRevengeMatch`, while `revenge` is only passed on to the server.
    arena.SetPvpStartBattlePowers(defenderUserUID, arena.IsRevengeMatch);
    CWebREQ_PVPStart request;
    request.DefenderUserUID = defenderUserUID;
    request.Revenge = revenge;
    request.MatchNum = matchNum;
    request.AttackerBattlePower = arena.AttackerBattlePower;
    request.DefenderBattlePower = arena.DefenderBattlePower;
    request.Deck = deck;
    CNetwork::Request(request, std::move(callback));
}

// The powers are not worked out again but read from the manager, where `ReqPvpStart` had them set,
// so a start has to come first for them to belong to this match.
void RequestBuilders::ReqPvpFinish(PVP_BATTLE_RESULT_TYPE result, OnAnswer<CWebRES_PVPFinish> callback) {
    const CPVPManager& arena = CPVPManager::Instance();
    CWebREQ_PVPFinish request;
    request.BattleResultType = result;
    request.AttackerBattlePower = arena.AttackerBattlePower;
    request.DefenderBattlePower = arena.DefenderBattlePower;
    CNetwork::Request(request, std::move(callback));
}

void RequestBuilders::ReqPvpUpdateMatchList(OnAnswer<CWebRES_PVPRefreshMatchInfo> callback) {
    CNetwork::Request(CWebREQ_PVPRefreshMatchInfo(), std::move(callback));
}

void RequestBuilders::ReqPvpStartArena(int64_t arenaID, const WSDeckData& deck,
                                       OnAnswer<CWebRES_PVPStartArena> callback) {
    CWebREQ_PVPStartArena request;
    request.ArenaID = arenaID;
    request.Deck = deck;
    CNetwork::Request(request, std::move(callback));
}

// Unlike `ReqPvpFinish`, this sends the result alone, without battle powers, and so needs nothing
// from `CPVPManager`.
void RequestBuilders::ReqPvpFinishArena(PVP_BATTLE_RESULT_TYPE result, OnAnswer<CWebRES_PVPFinishArena> callback) {
    CWebREQ_PVPFinishArena request;
    request.BattleResultType = result;
    CNetwork::Request(request, std::move(callback));
}

// No field is set here, not even the lock: the request goes out just as `From` returns it.
void RequestBuilders::ReqPvpDefenceDeckUpdate(bool all, bool deckChanged, CCharacterDeck& deck,
                                              OnAnswer<CWebRES_PVPDeckUpdate> callback) {
    CNetwork::Request(CWebREQ_PVPDeckUpdate::From(all, deckChanged, deck), std::move(callback));
}
