#pragma once

#include "base/ordered_set.h"
#include "battle/rules/battle_random.h"
#include "battle/rules/team_type.h"
#include "data/pvp/realtime_records.h"
#include "engine/scene/behaviour.h"
#include "features/realtime/model/participant.h"

#include <array>
#include <deque>
#include <optional>

struct CPvpWebResponse_NotiGameEnter;
struct WSBattleLog;
class CCharacterBattle;

/// The present or last match: its two users, the draft, and the server's decisions in the battle. Both clients play the
/// same battle from the same teams and seed.
class CPvpRealtimeMatch : public Behaviour {
public:
    /// One decision of the server.
    struct SkillTurnElement {
        ROOM_STATUS_SUB SubStausType{};
        int64_t TurnMatchUserUID = 0;
        int64_t SrcCharUID = 0;
        SKILL_TYPE SkillType{};
        int64_t TgtCharUID = 0;
        int TurnIndex = 0;
    };

    static constexpr int PENALTY_WARNING_COUNT = 3;
    static constexpr int PENALTY_DEFEAT_COUNT = 4;

    // The life of a match

    void SetMatch(int64_t matchUID);
    /// The first user acts first. False, and nothing changes, unless there are exactly two.
    bool StartMatch(const std::vector<WSPvpUserBaseData>& users);
    void SetMatchNum(int packetNum);
    void SetGameEnter(const CPvpWebResponse_NotiGameEnter& notice);
    void SetGameReady();
    void SetGameEnd(int64_t winnerUID);
    void SetGiveupUser(int64_t giveupUID, bool isPenalty);
    void SetLastMatchUID(int64_t matchUID) { LastMatchUID = matchUID; }
    /// After a login: settles a match that ended while the client was away.
    void CheckMatchFinished();
    void MatchFinished();
    /// Keeps `MatchUID`.
    void Clear();
    void Release();

    // The users. An order index is 0 or 1.

    bool IsMatched() const { return MatchUID > 0; }
    bool IsMyMatch() const;
    bool IsMyTurn() const;
    int CurrentPlayerTurn() const { return CurrentOrderUserUID == OrderUserUIDs[0] ? 0 : 1; }
    bool IsGameEnter() const;
    bool IsGameReady() const;
    int64_t GetMatchUserUID(int index) const;
    /// An onlooker's own side is the first user's.
    Shared<CPvpUserMatchInfo> GetMatchInfo(TEAM_TYPE side) const { return m_PvpMatchUserTeamDic.ValueOr(side); }
    Shared<CPvpUserMatchInfo> GetMatchInfoByOrder(int index) const { return GetMatchInfoByUID(GetMatchUserUID(index)); }
    Shared<CPvpUserMatchInfo> GetMatchInfoByUID(int64_t uid) const { return m_PvpMatchUserInfoDic.ValueOr(uid); }
    int64_t GetMatchUserByCharacterUID(int64_t charUID) const;

    // The draft. A step counts the picks from 1.

    void ChangeDraftState(DRAFT_STATE state);
    /// Step 0 leaves the pick as it is.
    void ChangeOrder(int64_t userUID, int step);
    void BanCharacter(int64_t userUID, const std::vector<int>& ids);
    void PickCharacter(const std::vector<int>& ids);
    bool IsPickable() const { return m_CurrentPickIndex < PickCount; }
    bool IsNextTurnSame() const;
    int NextPickIndex() const { return m_CurrentPickIndex + 2; }
    int64_t NextOrderUID() const;
    /// Which of its user's five picks the present one is; 0 after the last.
    int PickPhaseCurrentMyStep() const;
    bool IsExistPick(int id) const;
    bool IsExistBan(int id) const;
    bool CanSelectCharacter(int id) const { return !IsExistPick(id) && !IsExistBan(id); }
    /// Those of them that can still be chosen.
    std::vector<int> ExceptCharacter(std::vector<int> ids) const;
    bool IsPickBanEnd() const { return false; }
    /// Counts a countdown that the player let run out. True if that gave the match up.
    bool AddPenaltyCount();

    // The battle. Each request carries the battle's log of the turn.

    // Each carries the battle's log of the turn.
    void RequestSkillTurn(const CCharacterBattle& unit);
    void RequestUseSkill(const CCharacterBattle& unit, const CCharacterBattle* target);
    void RequestSkillResult();
    void SetSkillTurn(int64_t turnMatchUserUID, int turnIndex);
    void SetUseSkill(int64_t srcCharUID, int64_t tgtCharUID, SKILL_TYPE skillType);
    void SetSkillResult();
    void SetActionEnd() { IsActionEnd = true; }
    /// Gives the command to that unit's owner, and starts the countdown.
    void ActivateCommand(int64_t charUID);
    void StopBattleCountdown() { m_CoBattleCountdown.Stop(); }

    void SetFieldSkill(int turnIndex);
    static std::string GetFieldSkillText(int fieldSkillID);
    int CurrentFieldSkillID() const { return FieldSkill().ID; }
    int FieldSkillDmg() const { return FieldSkill().DMG; }
    int FieldSkillReduceReceiveHeal() const { return FieldSkill().ReduceReceiveHeal; }
    int FieldSkillBuffChance() const { return FieldSkill().BuffChance; }

    // The shared generator is made at the game's entry and kept when the match ends, so every later battle of the
    // process draws from it too (both clients of the next match replace it alike).

    /// False, with a value of 0, while there is none. `max` is left out. Each draw counts one on the index.
    static bool GetRandomRange(int min, int max, int& value);
    static bool GetRandomRange(float min, float max, float& value);
    /// Discards raw values until the index reaches the target; it never goes back.
    static void SyncRandomIndex(int targetIndex);
    static int GetCurrentRandomIndex() { return m_RandomIndex; }

    static inline std::optional<BattleRandom> m_BattleRandom;
    static inline int m_RandomIndex = 0;

    int64_t MatchUID = 0;
    int64_t LastMatchUID = 0;  ///< The match that the server held for the player at the last login.
    int MatchNum = 0;
    bool IsMatchStarted = false;
    std::array<int64_t, 2> OrderUserUIDs{};
    int64_t CurrentOrderUserUID = 0;
    DRAFT_STATE CurrentDraftState{};
    std::vector<int> TotalCharacterList;  ///< Every pick of both users, in order.

    ROOM_STATUS RoomStatus{};
    ROOM_STATUS_SUB RoomStatusSub = ROOM_STATUS_SUB::SUB_SKILLTURN;  ///< The request that the player sends next.
    std::deque<SkillTurnElement> IngameSkillQueue;
    int CurrentTurnIndex = 0;
    bool IsActionEnd = false;  ///< The server has acknowledged the last battle request.
    bool AutoCommand = false;  ///< The countdown ran out.
    int AutoCommandCount = 0;
    double CountdownTime = 0;    ///< When it began, in real time.
    float CommandCountdown = 0;  ///< The seconds left.

    int64_t WinnerUID = 0;
    int64_t GiveupUID = 0;
    bool IsPenaltyGiveUp = false;
    bool IsGiveUpAccepted = false;  ///< The server has taken this player's give-up; the match's end is on its way.
    int64_t ChangePvpRealPoint = 0;

private:
    static constexpr int PickCount = 10;
    static constexpr std::array<int, PickCount> m_TurnIndexArr = {0, 1, 1, 0, 0, 1, 1, 0, 0, 1};

    void Enqueue(SkillTurnElement decision);
    bool IsPlayingMyMatch() const { return IsMatchStarted && IsMyMatch(); }
    const CPVPRealTimeFieldSkillTemplet& FieldSkill() const;
    void GiveFieldSkillBuffs(const CPVPRealTimeFieldSkillTemplet& skill) const;
    Routine CoRoomPolling();
    Routine CoRoomConnection();
    Routine BattleCountdown(float seconds);

    OrderedMap<int64_t, Shared<CPvpUserMatchInfo>> m_PvpMatchUserInfoDic;
    OrderedMap<TEAM_TYPE, Shared<CPvpUserMatchInfo>> m_PvpMatchUserTeamDic;
    OrderedSet<int> m_GlobalBanCharacterList;
    std::vector<int> m_PickedCharacterList;
    OrderedSet<int> m_BannedCharacterList;
    int m_CurrentPickIndex = 0;
    Row<CPVPRealTimeFieldSkillTemplet> m_CurrentFieldSkillTemplet;
    double m_PollingRequestTime = 0;
    float m_LastResponseTime = 0;
    RoutineHandle m_CoRoomPolling;
    RoutineHandle m_CoRoomConnection;
    RoutineHandle m_CoBattleCountdown;
};
