/*
 * Applies the server's answers to arena requests to the client's state: the arena manager, the
 * player's decks, assets and tickets, and the task counters. A start answer sets the dungeon and
 * ticket first, then builds the opponent's deck, and counts the start last. Both starts look the
 * opponent up by CurrentMatchUID, so that has to be set before the answer arrives. Finish answers
 * refresh ranking and matches, receive the reward and feed tasks. Details that an answer lacks,
 * such as the battle result, are read back from its request.
 */
#include "features/arena/arena_messages.h"

#include "data/templet_manager.h"
#include "engine/services/reporting.h"
#include "features/arena/pvp_manager.h"
#include "features/events/total_event_manager.h"
#include "features/progression/tasks/task_contents.h"
#include "features/realtime/realtime_manager.h"
#include "foundation/debug.h"
#include "foundation/system_string.h"
#include "player/characters/deck.h"
#include "player/messages/answer_steps.h"
#include "player/player.h"
#include "player/ticket_manager.h"
#include "scenes/scene_manager.h"
#include "ui/framework/message_box.h"

namespace {

CPVPManager& Arena() { return CPVPManager::Instance(); }

// Hands over all counts in one CTaskContents. They are assigned, not added, so a type listed twice
// would keep its last count.
void Feed(std::initializer_list<std::pair<CONTENT_TASK_TYPE, int>> counts) {
    CTaskContents tasks;
    for (const auto& [type, count] : counts) tasks.CustomTask[type] = count;
    AnswerSteps::FeedTasks(tasks);
}

/// What both starts have in common: the ticket, and the arena as the dungeon being fought.
void PrepareArenaDungeon(const std::optional<WSTicketData>& ticket) {
    // Spawns noted for an earlier dungeon must not carry over into this fight.
    CPlayer::CurrentDungeonSpawnList.clear();
    if (ticket) {
        CPlayer::SetTicket(*ticket);
        if (const auto tickets = CTicketManager::Instance()) tickets->SetSyncTicketData(*ticket, true);
    }
    CPlayer::CurrentDungeonID = CPVPManager::PVP_ARENA_DUNGEON_ID;
}

// ItemList is one flat list for the whole team, so each character picks out the items that bear
// its own CharUID. The archive count belongs to the opponent as a user and is the same for each
// character.
Shared<CCharacterData> MakeEnemy(const WSCharacterData& record, const CWebRES_PVPStart& start) {
    const auto enemy = MakeShared<CCharacterData>(CharacterSetup::From(record));
    std::vector<WSItemData> worn;
    for (const WSItemData& item : start.ItemList)
        if (item.CharUID == record.CharUID) worn.push_back(item);
    enemy->SetEquips(worn);
    enemy->SetArchiveStatID(start.MatchUserArchiveCompleteCount);
    enemy->SetCreateTime(record.CreateTime);
    enemy->m_nResetTrustLevel = record.ResetTrustLevel;
    return enemy;
}

/// The opponent's team as the server sends it; an empty record keeps its slot.
Shared<CCharacterDeck> MakeEnemyDeck(const CWebRES_PVPStart& start) {
    // Both lists are emptied first and then grow together, so that an index means the same slot in
    // each. Records with the UIDs 11, 0, 12 give the members 11, 0, 12 and the data enemy, null,
    // enemy.
    auto deck = MakeShared<CCharacterDeck>();
    deck->MemberList.clear();
    deck->UseCharacterDataList.clear();
    for (const WSCharacterData& record : start.CharList) {
        deck->MemberList.push_back(record.CharUID);
        deck->UseCharacterDataList.push_back(record.CharUID == 0 ? nullptr : MakeEnemy(record, start));
    }
    deck->SetUseItemDatas(start.ItemList);
    deck->SetAwakeningNodeDatas(start.GiftList);
    return deck;
}

// Sets up buffs and enemy deck for a normal match or a revenge. The old buff is reset even when no
// league battle is on, so a buff from an earlier fight does not stay.
void PrepareOpponent(const CWebRES_PVPStart& start, bool revenge) {
    CPVPManager& arena = Arena();
    arena.ResetBuff();
    if (arena.IsEnableLeagueBattle()) {
        if (const auto league = arena.GetCurrentPVPLeageScheduleTemplet()) arena.CreateLeagueBuff(*league);
    }
    arena.SetArchiveCompleteCount(start.MatchUserArchiveCompleteCount);

    CDeck& decks = CPlayer::Deck();
    const auto opponent = arena.GetMatchData(arena.CurrentMatchUID, revenge);
    // A computer opponent's deck is looked up by its id, and only the items come from the answer.
    // In the other cases, also when the match is not found, the whole deck is built from the
    // answer's records.
    if (opponent && opponent->type == PVP_MATCH_TYPE::PMT_NPC) {
        decks.PVPEnemyDeck = decks.GetPVPNPCEnemyDeck(opponent->UserUID);
        if (decks.PVPEnemyDeck) decks.PVPEnemyDeck->SetUseItemDatas(start.ItemList);
    } else {
        decks.PVPEnemyDeck = MakeEnemyDeck(start);
    }
}

// Returns true so that an OnError can show its message and return in a single statement.
bool Notify(Wording message) {
    CUIMessageBox::NotifyMessage(std::move(message));
    return true;
}

}  // namespace

// Without a RewardList nothing is received and ResultInfoList stays as it was. Otherwise the list
// is cleared first, so it holds the lines of this reward alone.
void ArenaRewardAnswer::OnApply(const CWebRequestBase&) {
    if (!RewardList) return;
    ResultInfoList.clear();
    ReceiveTotalReward(*RewardList, ResultInfoList);
}

void CWebRES_PVPInfo::OnApply(const CWebRequestBase&) {
    CPVPManager& arena = Arena();
    // The optional parts replace the stored data only when the server sent them; an absent one
    // leaves the old data standing.
    if (PVPRanking) arena.SetRankingData(*PVPRanking);
    if (PVPMatchInfo) arena.SetMatchData(*PVPMatchInfo);
    if (PVPArenaInfo) arena.SetArenaInfoData(*PVPArenaInfo);
    if (!AssetList.empty()) CPlayer::SetAssetList(AssetList);
    // Conversions are appended, so those already waiting in AssetConvertData are kept.
    std::ranges::copy(PVPLeagueAssetConvert, std::back_inserter(CPlayer::AssetConvertData));
    // This is called with an empty list too, since SetLeagueData then finds the running league
    // from the schedule.
    arena.SetLeagueData(LeagueInfo);
    CPVPRealTimeManager& realtime = CPVPRealTimeManager::PRMInstance();
    realtime.SetMatchReward(MatchRewardInfo);
    realtime.SetMatchFirstRewardInfo(MatchFirstRewardInfo, MatchSeasonFirstRewardInfo);
    realtime.SetMatchRankingInfo(MatchRankingInfo);
}

void CWebRES_PVPRefreshMatchInfo::OnApply(const CWebRequestBase&) {
    if (PVPMatchInfo) Arena().SetMatchData(*PVPMatchInfo);
    CPlayer::SetAssetList(AssetList);
}

void CWebRES_PVPStart::OnApply(const CWebRequestBase& request) {
    try {
        PrepareArenaDungeon(TicketData);
        // The last opponent's deck is dropped before the new one is built. If building throws, no
        // deck is left rather than the wrong one.
        CPlayer::Deck().PVPEnemyDeck = nullptr;
        // The request holds Revenge as a number; 1 alone means revenge, and it decides how
        // GetMatchData looks the opponent up.
        PrepareOpponent(*this, request.As<CWebREQ_PVPStart>().Revenge == 1);
        Feed({{CONTENT_TASK_TYPE::CTT_PVP_START, 1}});
    } catch (const std::exception& error) {
        // The message is joined with a stack trace, and the same text is logged and thrown on.
        // Callers therefore see a std::runtime_error, whatever type was caught.
        const std::string text =
            "PVP Start Error - " + std::string(error.what()) + " , " + CrashReports::CurrentStackTrace();
        CDebug::FirebaseLog(text);
        throw std::runtime_error(text);
    }
}

// Turns the start errors that have their own wording into a notice. Codes not listed here fall
// through to the base class.
bool CWebRES_PVPStart::OnError(const CWebRequestBase& request) {
    using enum SYSTEM_LOG;
    const SYSTEM_LOG code = ErrorCode();
    if (code == SL_PVP_INIT_TIME || AnswerSteps::IsBetween(code, SL_PVP_START_1, SL_PVP_START_8))
        return Notify(CSystemString::SYS_PVPDUNGEON_ENTER_FAIL);
    // Besides the notice, the manager has to react to the changed tier, so this case can't use the
    // short form of the others.
    if (code == SL_PVP_START_10) {
        Notify(GetML("SYS_PVP_START_CHANGE_TIER"));
        Arena().OnErrorStartChangeTier();
        return true;
    }
    if (code == SL_PVP_START_11) return Notify(GetML("SYS_PVP_INVALID_ENEMY_TOOLTIP"));
    return CWebResponseBase::OnError(request);
}

// The answer brings only a ticket, so the enemy deck comes from the client's own NPC data. It is
// null when the match is not found, and no league buff is set up here.
void CWebRES_PVPStartArena::OnApply(const CWebRequestBase&) {
    PrepareArenaDungeon(TicketData);
    CDeck& decks = CPlayer::Deck();
    const auto opponent = Arena().GetMatchData(Arena().CurrentMatchUID, false);
    decks.PVPEnemyDeck = opponent ? decks.GetPVPNPCEnemyDeck(opponent->UserUID) : nullptr;
    // There are no items in this answer, so the deck gets an empty list in place of any it held.
    if (decks.PVPEnemyDeck) decks.PVPEnemyDeck->SetUseItemDatas({});
    Feed({{CONTENT_TASK_TYPE::CTT_PVP_START, 1}});
}

bool CWebRES_PVPStartArena::OnError(const CWebRequestBase& request) {
    using enum SYSTEM_LOG;
    if (AnswerSteps::IsBetween(ErrorCode(), SL_PVP_START_ARENA_1, SL_PVP_START_ARENA_8))
        return Notify(CSystemString::SYS_PVPDUNGEON_ENTER_FAIL);
    return CWebResponseBase::OnError(request);
}

// Ranking and match list are taken over even when there is no reward. Receiving the reward and
// feeding the tasks both depend on RewardList.
void CWebRES_PVPFinish::OnApply(const CWebRequestBase& request) {
    if (PVPRanking) Arena().SetRankingData(*PVPRanking);
    if (PVPMatchInfo) Arena().SetMatchData(*PVPMatchInfo);
    if (!RewardList) return;
    ArenaRewardAnswer::OnApply(request);

    using enum CONTENT_TASK_TYPE;
    const bool won = request.As<CWebREQ_PVPFinish>().BattleResultType == PVP_BATTLE_RESULT_TYPE::WIN;
    // A count of 0 is fed where a condition is not met. A win with MaxTier 12 and no daily mission
    // check feeds tier 12, win 1, event 0, weekly play 1 and play 1; a loss differs only in win 0.
    Feed({{CTT_PVP_TIER, PVPRanking ? PVPRanking->MaxTier : 0},
          {CTT_PVP_WIN, won ? 1 : 0},
          {CTT_EVENT_CLEAR_CONTENT, CTotalEventManager::Instance().GetIsCheckDailyMission() ? 1 : 0},
          {CTT_PVP_WEEKLY_PLAY, 1},
          {CTT_CONTENTS_PLAY, 1}});
}

bool CWebRES_PVPFinish::OnError(const CWebRequestBase& request) {
    // This one code restarts through the scene manager instead of going to the base class.
    if (ErrorCode() != SYSTEM_LOG::SL_PVP_FINISH_7) return CWebResponseBase::OnError(request);
    CSceneManager::Instance().Restart(true);
    return true;
}

void CWebRES_PVPFinishArena::OnApply(const CWebRequestBase& request) {
    // The base class would return quietly without a reward, but the play would still be counted
    // below, so the check is made here as well.
    if (!RewardList) return;
    ArenaRewardAnswer::OnApply(request);
    Feed({{CONTENT_TASK_TYPE::CTT_CONTENTS_PLAY, 1}});
}

void CWebRES_PVPSkipArena::OnApply(const CWebRequestBase& request) {
    if (TicketData) CPlayer::SetTicket(*TicketData);
    if (const WSRewardData* total = FindReward(RewardList)) CPlayer::SetRewardList(*total);
    // The number of skipped fights is taken from the request: three arena IDs count as three
    // starts and three plays.
    const int count = int(request.As<CWebREQ_PVPSkipArena>().ArenaIDList.size());
    Feed({{CONTENT_TASK_TYPE::CTT_PVP_START, count}, {CONTENT_TASK_TYPE::CTT_CONTENTS_PLAY, count}});
}

// The answer has no fields of its own, so the deck that was sent is what gets stored as the
// defence deck. IsAllUpdate is kept on the answer for its reader.
void CWebRES_PVPDeckUpdate::OnApply(const CWebRequestBase& request) {
    const auto& sent = request.As<CWebREQ_PVPDeckUpdate>();
    IsAllUpdate = sent.UpDateType == CWebREQ_PVPDeckUpdate::PVP_DECK_UPDATE_TYPE::ALL;
    CPlayer::Deck().SetPVPDefenceDeckData(IsAllUpdate, sent.IsNeedUpdateDeck, {sent.Deck});
}

CWebREQ_PVPDeckUpdate CWebREQ_PVPDeckUpdate::From(bool all, bool deckChanged, CCharacterDeck& deck) {
    CWebREQ_PVPDeckUpdate request;
    request.UseRequestLock = false;
    request.UpDateType = all ? PVP_DECK_UPDATE_TYPE::ALL : PVP_DECK_UPDATE_TYPE::BATTLE_POWER;
    request.IsNeedUpdateDeck = deckChanged;
    // The fields are copied one by one because the two deck records are different types. BlindDeck
    // is read from the deck itself, not from this record.
    const WSDeckData data = deck.GetDeckData();
    request.Deck.Num = data.Num;
    request.Deck.BattlePower = data.BattlePower;
    request.Deck.DeckName = data.DeckName;
    request.Deck.CharList = data.CharList;
    request.Deck.BlindDeck = deck.BlindDeck;
    return request;
}

void CWebRES_PVPLogInfo::OnApply(const CWebRequestBase&) { Arena().SetPvpLogData(PVPLogList); }

void CWebRES_PVPAchieve::OnApply(const CWebRequestBase&) {
    int lowest = std::numeric_limits<int>::max();
    // Tiers 7, 5 and 6 give 5, which is the number fed to the tier task.
    for (const WSTierReward& tier : FirstRewardList) lowest = std::min(lowest, tier.Tier);
    // The result window shows the tiers' own rewards, so the total is only received.
    const WSRewardData* total = FindReward(RewardList);
    // With no total, neither the reward nor the tier task is applied.
    if (!total) return;
    CPlayer::SetRewardList(*total);
    Feed({{CONTENT_TASK_TYPE::CTT_PVP_TIER, lowest}});
}

void CWebRES_PVPMatchReward::OnApply(const CWebRequestBase& request) {
    ArenaRewardAnswer::OnApply(request);
    const auto& asked = request.As<CWebREQ_PVPMatchReward>();
    // Each stored reward row of the requested league is updated in place, hence the reference.
    // WeekReward 1 selects the weekly reward.
    for (WSMatchRewardData& reward : CPVPRealTimeManager::PRMInstance().MatchRewardDataList) {
        if (reward.LeagueType == asked.LeagueType)
            CPVPRealTimeManager::ReceiveMatchReward(reward, asked.WeekReward == 1);
    }
}
