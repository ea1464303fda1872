/*
 * Runs a real-time match from the naming of its two users through the draft and the battle to the
 * result. StartMatch builds one object per side and files it both by user id and by team, so a
 * change made through either map shows in the other. In the battle the Request methods send this
 * player's steps, and the Set methods queue the server's decisions in order of arrival.
 * IsMatchStarted keeps the polling and connection routines alive. The random generator is static:
 * SetGameEnter seeds it, and each draw moves an index that SyncRandomIndex can bring forward.
 */
#include "features/realtime/model/match.h"

#include "base/format.h"
#include "base/numeric.h"
#include "base/strings.h"
#include "battle/buffs/buff_manager.h"
#include "battle/flow/dungeon_scene.h"
#include "battle/flow/team.h"
#include "battle/rules/battle_manager.h"
#include "battle/units/character_battle.h"
#include "data/battle/level_indexes.h"
#include "data/config/game_config_tables.h"
#include "data/pvp/pvp_tables.h"
#include "engine/scene/clock.h"
#include "features/realtime/messages/match_messages.h"
#include "features/realtime/messages/room_messages.h"
#include "features/realtime/realtime_manager.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "net/network.h"
#include "net/network_screen.h"

namespace {

CPVPRealTimeManager& MatchManager() { return CPVPRealTimeManager::PRMInstance(); }

constexpr float KeepAliveSeconds = 10;
constexpr float OpponentWaitSeconds = 30;

// Without a network screen the message is dropped.
void ShowToast(const std::string& message) {
    if (const auto& screen = CNetwork::Instance()->Screen) screen->Toast(message);
}

}  // namespace

// The life of a match

void CPvpRealtimeMatch::SetMatch(int64_t matchUID) {
    CDebug::LogFormat("MatchUID : {0} => {1}", MatchUID, matchUID);
    MatchUID = matchUID;
    // Back to 0, so that the first packet number of the new match counts as newer and starts the
    // connection watch.
    MatchNum = 0;
}

bool CPvpRealtimeMatch::StartMatch(const std::vector<WSPvpUserBaseData>& users) {
    if (users.size() != 2) {
        CDebug::LogWarning(Format("A match needs two users, and the server named {0}.", users.size()));
        return false;
    }

    Clear();
    IsMatchStarted = true;

    // Must follow Clear, which empties the global ban list filled here.
    const CPVPRealTimeManager& manager = MatchManager();
    m_GlobalBanCharacterList = manager.GetTotalBan();

    for (size_t index = 0; index < users.size(); ++index) {
        const auto side = MakeShared<CPvpUserMatchInfo>(users[index]);
        m_PvpMatchUserInfoDic.insert_or_assign(users[index].MatchUserUID, side);
        OrderUserUIDs[index] = users[index].MatchUserUID;
    }

    // An onlooker sees the first user as its own side.
    const bool secondIsMe = OrderUserUIDs[1] == manager.MyMatchUserUID;
    // Needs the user map and OrderUserUIDs, both filled by the loop above. If this player is the
    // second user, USER maps to order 1 and ENEMY to order 0; otherwise it is the other way round.
    m_PvpMatchUserTeamDic.insert_or_assign(TEAM_TYPE::USER, GetMatchInfoByOrder(secondIsMe ? 1 : 0));
    m_PvpMatchUserTeamDic.insert_or_assign(TEAM_TYPE::ENEMY, GetMatchInfoByOrder(secondIsMe ? 0 : 1));

    m_CurrentPickIndex = 0;
    // Step 0 changes only the user on turn and leaves the pick index just set.
    ChangeOrder(OrderUserUIDs[0], 0);

    if (IsMyMatch()) {
        // Clear lowered IsMatchStarted, but it was raised again within this same call, so a loop
        // left from an earlier match would not notice. Stopping it here keeps a single polling
        // loop.
        m_CoRoomPolling.Stop();
        m_CoRoomPolling = Run(CoRoomPolling());
    }
    return true;
}

// Only a higher number restarts the connection watch. With MatchNum at 4, packet 5 sets the wait
// back to zero, while a repeated 4 leaves the wait running. Numbers below 1, or a packet without a
// match, are ignored.
void CPvpRealtimeMatch::SetMatchNum(int packetNum) {
    if (packetNum < 1 || MatchUID < 1) return;
    if (packetNum > MatchNum) {
        m_CoRoomConnection.Stop();
        m_CoRoomConnection = Run(CoRoomConnection());
    }
    MatchNum = packetNum;
}

void CPvpRealtimeMatch::SetGameEnter(const CPvpWebResponse_NotiGameEnter& notice) {
    // The generator stays for the rest of the process: only the next game's entry replaces it.
    m_BattleRandom.emplace(notice.Seed);
    m_RandomIndex = 0;

    // The sides must exist already, so StartMatch comes first; a user who is not in this match is
    // skipped.
    for (const WSPvpMatchUserData& user : notice.MatchUserList) {
        if (const auto side = GetMatchInfoByUID(user.UserData.MatchUserUID)) side->SetMatchData(user);
    }

    if (MatchManager().LeagueType() != PVP_REALTIME_LEAGUE_TYPE::TACTICS_LEAGUE) return;
    // Runs after SetMatchData because the tactics deck replaces the character list which that call
    // fills. The user id is text in this message, and an entry that does not parse is passed over.
    for (const WSPVPRealTimeTacticsMatchUserData& user : notice.TacticsMatchUserList) {
        const auto uid = ParseInt64(user.MatchUserUID);
        if (!uid) continue;
        if (const auto side = GetMatchInfoByUID(*uid)) side->InitTacticsDeck(user);
    }
}

void CPvpRealtimeMatch::SetGameReady() {
    for (const auto& [uid, side] : m_PvpMatchUserInfoDic) side->SetGameReady();
    CurrentTurnIndex = 0;
}

void CPvpRealtimeMatch::SetGameEnd(int64_t winnerUID) {
    WinnerUID = winnerUID;
    // Ends the polling and connection loops at their next check, and makes later battle requests
    // return without sending.
    IsMatchStarted = false;
}

void CPvpRealtimeMatch::SetGiveupUser(int64_t giveupUID, bool isPenalty) {
    GiveupUID = giveupUID;
    IsPenaltyGiveUp = isPenalty;
}

void CPvpRealtimeMatch::CheckMatchFinished() {
    // Goes on only with a match still held here while LastMatchUID is 0.
    if (MatchUID <= 0 || LastMatchUID != 0) return;
    if (!IsMatchStarted) return CPVPRealTimeManager::HandleMatchError(MATCH_ERROR_LOG::MEL_NOT_MATCH);

    CPVPRealTimeManager& manager = MatchManager();
    const auto me = manager.GetMyUserData();
    const auto mine = GetMatchInfo(TEAM_TYPE::USER);
    const auto theirs = GetMatchInfo(TEAM_TYPE::ENEMY);
    if (!me || !mine || !theirs) {
        CDebug::LogErrorFormat("Not found datas. myUserData : {0}, myMatchInfo : {1}, opponenetMatchInfo : {2}",
                               bool(me), bool(mine), bool(theirs));
        return;
    }

    // The records were copied when the match began, so the difference is what the server counted meanwhile.
    int64_t winner = 0;
    // With 10 wins copied and 11 now, this side won; with 5 losses copied and 6 now, the opponent
    // did. If neither count rose, the winner stays 0 and is passed on as such.
    if (me->Win() > mine->UserData().Win())
        winner = mine->MatchUserUID();
    else if (me->Lose() > mine->UserData().Lose())
        winner = theirs->MatchUserUID();
    manager.SetGameResult(winner);
}

// Unlike Clear, this keeps the sides, the picks and the winner, so they can still be read after
// the match.
void CPvpRealtimeMatch::MatchFinished() {
    MatchUID = 0;
    MatchNum = 0;
    IsMatchStarted = false;
}

// OrderUserUIDs and the pick index are not reset here; StartMatch overwrites both. The static
// generator and its index are untouched too.
void CPvpRealtimeMatch::Clear() {
    MatchNum = 0;
    IsMatchStarted = false;
    CurrentDraftState = DRAFT_STATE::NONE;
    IsActionEnd = false;
    CurrentOrderUserUID = 0;
    ChangePvpRealPoint = 0;
    RoomStatusSub = ROOM_STATUS_SUB::SUB_SKILLTURN;
    AutoCommandCount = 0;
    WinnerUID = 0;
    GiveupUID = 0;
    IsPenaltyGiveUp = false;
    IsGiveUpAccepted = false;
    m_PvpMatchUserInfoDic.clear();
    m_PvpMatchUserTeamDic.clear();
    m_GlobalBanCharacterList.clear();
    m_PickedCharacterList.clear();
    m_BannedCharacterList.clear();
    TotalCharacterList.clear();
    CurrentTurnIndex = 0;
    IngameSkillQueue.clear();
    m_CurrentFieldSkillTemplet = nullptr;
}

void CPvpRealtimeMatch::Release() {
    MatchUID = 0;
    Clear();
}

// The users

bool CPvpRealtimeMatch::IsMyMatch() const {
    // False for an onlooker, which is why an onlooker's client neither polls the room nor sends
    // battle requests.
    return m_PvpMatchUserInfoDic.contains(CPVPRealTimeManager::PRMInstance().MyMatchUserUID);
}

bool CPvpRealtimeMatch::IsMyTurn() const {
    return CurrentOrderUserUID == CPVPRealTimeManager::PRMInstance().MyMatchUserUID;
}

bool CPvpRealtimeMatch::IsGameEnter() const {
    // The check for an empty map is needed because all_of is true for an empty range, so a match
    // without users would count as entered.
    return !m_PvpMatchUserInfoDic.empty() &&
           std::ranges::all_of(m_PvpMatchUserInfoDic, [](const auto& entry) { return entry.second->IsGameEnter; });
}

bool CPvpRealtimeMatch::IsGameReady() const {
    // The map is tested for the same reason as in IsGameEnter.
    return !m_PvpMatchUserInfoDic.empty() &&
           std::ranges::all_of(m_PvpMatchUserInfoDic, [](const auto& entry) { return entry.second->IsGameReady; });
}

int64_t CPvpRealtimeMatch::GetMatchUserUID(int index) const {
    if (index == 0 || index == 1) return OrderUserUIDs[size_t(index)];
    CDebug::LogError("index must be 0 or 1.");
    return 0;
}

// Searches the battle teams, not the whole character lists, so it finds a unit only once its
// side's battle team is set. Returns 0 when neither side has it.
int64_t CPvpRealtimeMatch::GetMatchUserByCharacterUID(int64_t charUID) const {
    for (const int index : {0, 1}) {
        const auto side = GetMatchInfoByOrder(index);
        if (!side) continue;
        const auto& team = side->GetBattleCharacters();
        if (std::ranges::any_of(team, [&](const auto& c) { return c && c->UID == charUID; }))
            return side->MatchUserUID();
    }
    return 0;
}

// The draft

void CPvpRealtimeMatch::ChangeDraftState(DRAFT_STATE state) {
    CDebug::LogFormat("Draft : [{0}] --> [{1}]", CurrentDraftState, state);
    CurrentDraftState = state;
    CPVPRealTimeManager::Notify(IEventType::PVP_REAL_TIME_CHANGE_DRAFT, {state});
}

// Steps count from 1 and the index from 0: step 3 sets index 2, the third entry of the turn table.
void CPvpRealtimeMatch::ChangeOrder(int64_t userUID, int step) {
    CDebug::LogFormat("Change Order : {0} => {1}", CurrentOrderUserUID, userUID);
    CurrentOrderUserUID = userUID;
    if (step > 0) m_CurrentPickIndex = step - 1;
}

void CPvpRealtimeMatch::BanCharacter(int64_t userUID, const std::vector<int>& ids) {
    if (const auto side = GetMatchInfoByUID(userUID)) side->AddBanCharacter(ids);
    // Recorded even if the user is unknown, so the ban still blocks selection. The set absorbs
    // repeated ids.
    for (const int id : ids) m_BannedCharacterList.insert(id);
}

// Credits the picks to the user on turn, so ChangeOrder must have named that user before this is
// called.
void CPvpRealtimeMatch::PickCharacter(const std::vector<int>& ids) {
    if (!IsPickable()) return;
    if (const auto side = GetMatchInfoByUID(CurrentOrderUserUID)) side->AddPickCharacter(ids);
    m_PickedCharacterList.insert(m_PickedCharacterList.end(), ids.begin(), ids.end());
    TotalCharacterList.insert(TotalCharacterList.end(), ids.begin(), ids.end());
}

// The turn table runs 0, 1, 1, 0, 0 and so on. At index 1 with the second user on turn, index 2 is
// again 1, so the answer is true; at index 2 the next entry is 0, so it is false. After the last
// pick there is no next turn.
bool CPvpRealtimeMatch::IsNextTurnSame() const {
    const int next = m_CurrentPickIndex + 1;
    if (m_CurrentPickIndex < 0 || next >= PickCount) return false;
    return m_TurnIndexArr[size_t(next)] == CurrentPlayerTurn();
}

// Returns 0 after the last pick, where the table has no further entry.
int64_t CPvpRealtimeMatch::NextOrderUID() const {
    const int next = m_CurrentPickIndex + 1;
    if (m_CurrentPickIndex < 0 || next >= PickCount) return 0;
    return OrderUserUIDs[size_t(m_TurnIndexArr[size_t(next)])];
}

int CPvpRealtimeMatch::PickPhaseCurrentMyStep() const {
    if (m_CurrentPickIndex < 0 || m_CurrentPickIndex >= PickCount) return 0;
    const int picker = m_TurnIndexArr[size_t(m_CurrentPickIndex)];
    // Counts the picker's entries up to and including the present one. At index 3 the table so far
    // is 0, 1, 1, 0, so the first user is at step 2; at index 6 the second user is at step 4.
    return int(std::count(m_TurnIndexArr.begin(), m_TurnIndexArr.begin() + m_CurrentPickIndex + 1, picker));
}

bool CPvpRealtimeMatch::IsExistPick(int id) const {
    return std::ranges::find(m_PickedCharacterList, id) != m_PickedCharacterList.end();
}

bool CPvpRealtimeMatch::IsExistBan(int id) const {
    // A character can be barred by this draft, by the global list copied at the start, or by the
    // manager's rule on its element or class.
    return m_BannedCharacterList.contains(id) || m_GlobalBanCharacterList.contains(id) ||
           CPVPRealTimeManager::PRMInstance().IsElementOrClassBanned(id);
}

std::vector<int> CPvpRealtimeMatch::ExceptCharacter(std::vector<int> ids) const {
    // Works on its own copy of the list, so the caller's stays whole and the remaining ids keep
    // their order.
    std::erase_if(ids, [this](int id) {
        return std::ranges::find(TotalCharacterList, id) != TotalCharacterList.end() || IsExistBan(id);
    });
    return ids;
}

bool CPvpRealtimeMatch::AddPenaltyCount() {
    // The first two counts pass silently, the third shows the warning, and the fourth gives the
    // match up. The count runs through the whole match, and Clear resets it.
    ++AutoCommandCount;
    if (AutoCommandCount >= PENALTY_DEFEAT_COUNT) {
        IsPenaltyGiveUp = true;
        CPvpWebRequest_GiveUp giveUp;
        giveUp.IsPenalty = true;
        MatchManager().Request(giveUp);
        return true;
    }
    if (AutoCommandCount == PENALTY_WARNING_COUNT)
        ShowToast(GetML("SYS_PVP_REALTIME_PENALTY_WARNING", AutoCommandCount));
    return false;
}

// Routines of a running match

Routine CPvpRealtimeMatch::CoRoomPolling() {
    // Measured in real time: a long frame or a stalled clock must not hold the keep-alive back.
    while (IsMatchStarted) {
        if (Time::RealNow() - m_PollingRequestTime > KeepAliveSeconds) {
            // Stamped before the wait for the reply, so the time the reply takes counts towards
            // the ten seconds.
            m_PollingRequestTime = Time::RealNow();
            co_await MatchManager().Request(CPvpWebRequest_RoomPolling());
        }
        co_await NextFrame();
    }
}

Routine CPvpRealtimeMatch::CoRoomConnection() {
    m_LastResponseTime = 0;
    // Takes back an earlier waiting notice, since this routine restarts whenever a newer packet
    // arrives.
    CPVPRealTimeManager::Notify(IEventType::PVP_REAL_TIME_WAIT_OPPONENT, {false});
    co_await WaitSeconds(1);
    while (IsMatchStarted && MatchManager().IsConnected()) {
        m_LastResponseTime += float(Time::Delta());
        if (m_LastResponseTime > OpponentWaitSeconds) {
            // Counting starts again from 0, so the notice repeats about every 30 seconds until a
            // newer packet restarts the routine or the match ends.
            m_LastResponseTime = 0;
            CPVPRealTimeManager::Notify(IEventType::PVP_REAL_TIME_WAIT_OPPONENT, {true});
        }
        co_await NextFrame();
    }
}

// The battle

void CPvpRealtimeMatch::Enqueue(SkillTurnElement decision) { IngameSkillQueue.push_back(decision); }

namespace {

WSBattleLog CurrentBattleLog() {
    // Without a running battle the request carries an empty log.
    const Handle<CBattleManager> battle = CBattleManager::Instance();
    return battle ? battle->BattleLog : WSBattleLog();
}

}  // namespace

// The three requests form a cycle through RoomStatusSub: this one moves it to SUB_USESKILL,
// RequestUseSkill to SUB_SKILLRESULT, and RequestSkillResult back to SUB_SKILLTURN. The state
// moves on before the request is sent, and BattleCountdown relies on it to tell whether a skill is
// still owed.
void CPvpRealtimeMatch::RequestSkillTurn(const CCharacterBattle& unit) {
    if (!IsPlayingMyMatch()) return;
    RoomStatusSub = ROOM_STATUS_SUB::SUB_USESKILL;
    CPvpWebRequest_SkillTurn request;
    request.BattleLog = CurrentBattleLog();
    const auto side = GetMatchInfo(unit.TeamType);
    request.MatchUserUID = side ? side->MatchUserUID() : 0;
    MatchManager().Request(std::move(request));
}

void CPvpRealtimeMatch::RequestUseSkill(const CCharacterBattle& unit, const CCharacterBattle* target) {
    if (!IsPlayingMyMatch()) return;
    RoomStatusSub = ROOM_STATUS_SUB::SUB_SKILLRESULT;
    CPvpWebRequest_UseSkill request;
    request.SrcCharUID = unit.UID();
    request.SkillType = unit.ReservedSkillType();
    // A skill without a target is sent with target id 0.
    request.TgtCharUID = target ? target->UID() : 0;
    request.BattleLog = CurrentBattleLog();
    MatchManager().Request(std::move(request));
}

void CPvpRealtimeMatch::RequestSkillResult() {
    if (!IsPlayingMyMatch()) return;
    RoomStatusSub = ROOM_STATUS_SUB::SUB_SKILLTURN;
    CPvpWebRequest_SkillResult request;
    request.BattleLog = CurrentBattleLog();
    MatchManager().Request(std::move(request));
}

void CPvpRealtimeMatch::SetSkillTurn(int64_t turnMatchUserUID, int turnIndex) {
    IsActionEnd = false;
    CurrentTurnIndex = turnIndex;
    Enqueue(
        {.SubStausType = ROOM_STATUS_SUB::SUB_SKILLTURN, .TurnMatchUserUID = turnMatchUserUID, .TurnIndex = turnIndex});
}

void CPvpRealtimeMatch::SetUseSkill(int64_t srcCharUID, int64_t tgtCharUID, SKILL_TYPE skillType) {
    // The decision has arrived, so the countdown must not go on to count a penalty or raise
    // AutoCommand for this turn.
    StopBattleCountdown();
    IsActionEnd = false;
    // The server's notice names no turn here, so the entry takes the index left by the latest
    // SetSkillTurn.
    Enqueue({.SubStausType = ROOM_STATUS_SUB::SUB_USESKILL,
             .SrcCharUID = srcCharUID,
             .SkillType = skillType,
             .TgtCharUID = tgtCharUID,
             .TurnIndex = CurrentTurnIndex});
}

void CPvpRealtimeMatch::SetSkillResult() {
    IsActionEnd = false;
    Enqueue({.SubStausType = ROOM_STATUS_SUB::SUB_SKILLRESULT, .TurnIndex = CurrentTurnIndex});
}

void CPvpRealtimeMatch::ActivateCommand(int64_t charUID) {
    CurrentOrderUserUID = GetMatchUserByCharacterUID(charUID);
    const int seconds = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::REALTIME_ARENA_BATTLE_TURN_COOL);
    // An earlier countdown is stopped first; two at once would overwrite each other's time and
    // could both count a penalty.
    m_CoBattleCountdown.Stop();
    m_CoBattleCountdown = Run(BattleCountdown(float(seconds)));
}

Routine CPvpRealtimeMatch::BattleCountdown(float seconds) {
    AutoCommand = false;
    CommandCountdown = seconds;
    CountdownTime = Time::RealNow();
    while (Time::RealNow() - CountdownTime < seconds) {
        CommandCountdown = float(seconds - (Time::RealNow() - CountdownTime));
        co_await NextFrame();
    }

    // Leaves one more second for a late command. If RequestUseSkill runs in that time, the state
    // is no longer SUB_USESKILL and the routine ends without a penalty.
    co_await WaitSeconds(1);
    if (RoomStatusSub != ROOM_STATUS_SUB::SUB_USESKILL) co_return;
    // AddPenaltyCount changes the count, so it must stay last in this condition: the opponent's
    // turns and friendly matches are then not counted. When it gives the match up, AutoCommand
    // stays false.
    if (IsMyTurn() && MatchManager().MatchType() != MATCH_TYPE::FRIENDLY && AddPenaltyCount()) co_return;
    AutoCommand = true;
}

// The field skill

const CPVPRealTimeFieldSkillTemplet& CPvpRealtimeMatch::FieldSkill() const {
    // A default record stands in while there is no field skill, so the getters can read its
    // numbers without a null test.
    static const CPVPRealTimeFieldSkillTemplet none;
    return m_CurrentFieldSkillTemplet ? *m_CurrentFieldSkillTemplet : none;
}

void CPvpRealtimeMatch::SetFieldSkill(int turnIndex) {
    const auto schedule = PvpTables::Instance().GetPvpRealtimeScheduleTemplet(MatchManager().SeasonID());
    if (!schedule) return;

    // Read before the templet is replaced. If the new turn has the same skill, neither the toast
    // nor the buffs are given again.
    const int previous = CurrentFieldSkillID();
    m_CurrentFieldSkillTemplet =
        PvpTables::Instance().GetPVPRealTimeFieldSkillTemplet(schedule->FieldSkillGroupID, turnIndex);
    if (!m_CurrentFieldSkillTemplet || m_CurrentFieldSkillTemplet->ID == previous) return;

    if (const std::string text = GetFieldSkillText(m_CurrentFieldSkillTemplet->ID); !text.empty())
        if (const auto& screen = CNetwork::Instance()->Screen)
            screen->PositiveToast(GetML("SYS_PVP_REALTIME_FIELD_SKILL", text));
    GiveFieldSkillBuffs(*m_CurrentFieldSkillTemplet);
}

void CPvpRealtimeMatch::GiveFieldSkillBuffs(const CPVPRealTimeFieldSkillTemplet& skill) const {
    const CDungeonScene* scene = CDungeonScene::Instance();
    if (skill.BuffIDList.empty() || !scene) return;
    // Each buff lands on the first side and then on the second; every member casts it on itself.
    for (const std::string& id : skill.BuffIDList) {
        const Row<CBuffTemplet> buff = CBuffTempletContainer::Instance().GetBuffTemplet(id, 1);
        if (!buff) continue;
        // Goes by the server's order and not by USER and ENEMY, which are swapped between the two
        // clients. Both clients thus create the buffs in the same sequence, which a battle played
        // twice from one seed needs.
        for (int order = 0; order < 2; ++order) {
            const auto user = GetMatchInfoByOrder(order);
            const CTeam* side = user ? scene->GetTeam(user->MatchUserUID()) : nullptr;
            if (!side) continue;
            for (const Handle<CCharacterBattle>& member : side->MemberList())
                if (member) CBuffManager::Instance().CreateBuffToTarget(buff, member.Get(), member.Get());
        }
    }
}

std::string CPvpRealtimeMatch::GetFieldSkillText(int fieldSkillID) {
    const auto skill = PvpTables::Instance().GetPVPRealTimeFieldSkillTemplet(fieldSkillID);
    if (!skill) return {};

    std::vector<std::string> parts;
    // DMG and ReduceReceiveHeal are held in tenths, so 150 is shown as 15; BuffChance below is
    // shown unscaled.
    if (skill->DMG > 0) parts.push_back(GetML("SYS_PVP_REALTIME_FIELD_SKILL_DMG", skill->DMG * 0.1));
    if (skill->ReduceReceiveHeal > 0)
        parts.push_back(GetML("SYS_PVP_REALTIME_FIELD_SKILL_REDUCERECEIVEHEAL", skill->ReduceReceiveHeal * 0.1));
    if (skill->BuffChance > 0) parts.push_back(GetML("SYS_PVP_REALTIME_FIELD_SKILL_BUFFCHANCE", skill->BuffChance));
    if (!skill->BuffIDList.empty()) parts.push_back(GetML(skill->BuffDesc));
    return Join(parts, GetML("SYS_PERIOD"));
}

// The shared generator

bool CPvpRealtimeMatch::GetRandomRange(int min, int max, int& value) {
    value = 0;
    if (!m_BattleRandom) return false;
    value = m_BattleRandom->Range(min, max);
    // The index is advanced inside this log call. Removing the call would stop the count, and
    // SyncRandomIndex would then discard too many values.
    CDebug::LogFormat("[Battle Random] index : {0}, value : {1}, range : ({2}~{3})", m_RandomIndex++, value, min, max);
    return true;
}

bool CPvpRealtimeMatch::GetRandomRange(float min, float max, float& value) {
    value = 0;
    if (!m_BattleRandom) return false;
    value = m_BattleRandom->Range(min, max);
    // This call advances the index too, so draws of whole and of fractional numbers share one
    // count.
    CDebug::LogFormat("[Battle Random] index : {0}, value : {1}", m_RandomIndex++, value);
    return true;
}

void CPvpRealtimeMatch::SyncRandomIndex(int targetIndex) {
    if (!m_BattleRandom) return;
    // Counts one raw value for each draw: at index 5 with target 8, three values are discarded. A
    // target at or below the index discards nothing.
    for (; m_RandomIndex < targetIndex; ++m_RandomIndex) m_BattleRandom->Sample();
    CDebug::Log("[Battle Random] SyncRandomIndex to " + std::to_string(targetIndex));
}
