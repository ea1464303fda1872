#pragma once

#include "base/pointers.h"
#include "data/enums/stage_enums.h"

#include <vector>

class CBuff;
class CCharacterBattle;

/// The progress of one star mission of the dungeon that can only be judged while the battle runs.
class CBattleMissionLogInfo {
public:
    /// Judges one reported event for a mission.
    class IBattleMission {
    public:
        virtual ~IBattleMission() = default;
        virtual bool CheckMission(CCharacterBattle* unit, const std::vector<CCharacterBattle*>& damaged) = 0;
        virtual bool CheckMission(const Shared<CBuff>& buff, CCharacterBattle* unit) = 0;
        virtual bool CheckMission(CCharacterBattle* unit) = 0;

        DUNGEON_MISSION_TYPE MissionType{};
    };

    /// A hit on a unit that loses to the attacker by element.
    class CBattleMissionCheck_AdventageAttackElement : public IBattleMission {
    public:
        bool CheckMission(CCharacterBattle* unit, const std::vector<CCharacterBattle*>& damaged) override;
        bool CheckMission(const Shared<CBuff>&, CCharacterBattle*) override { return false; }
        bool CheckMission(CCharacterBattle*) override { return false; }
    };

    /// A debuff landing on an enemy.
    class CBattleMissionCheck_ResultDeBuff : public IBattleMission {
    public:
        bool CheckMission(CCharacterBattle*, const std::vector<CCharacterBattle*>&) override { return false; }
        bool CheckMission(const Shared<CBuff>& buff, CCharacterBattle* unit) override;
        bool CheckMission(CCharacterBattle*) override { return false; }
    };

    /// A skill chain started after the chain order was changed.
    class CBattleMissionCheck_SetFinsherSkillChain : public IBattleMission {
    public:
        bool CheckMission(CCharacterBattle*, const std::vector<CCharacterBattle*>&) override { return false; }
        bool CheckMission(const Shared<CBuff>&, CCharacterBattle*) override { return false; }
        bool CheckMission(CCharacterBattle*) override { return true; }
    };

    /// A burst skill in use, of the given level for `DMT_USED_BURST_LEVEL`.
    class CBattleMissionCheck_UseBurstSkill : public IBattleMission {
    public:
        bool CheckMission(CCharacterBattle*, const std::vector<CCharacterBattle*>&) override { return false; }
        bool CheckMission(const Shared<CBuff>&, CCharacterBattle*) override { return false; }
        bool CheckMission(CCharacterBattle* unit) override;

        int Level = 0;
    };

    CBattleMissionLogInfo(DUNGEON_MISSION_TYPE type, int value, int id, bool done);

    /// The check object of a mission type, or null for those counted by type alone.
    static Shared<IBattleMission> CreateBattleMission(DUNGEON_MISSION_TYPE type, int value);

    /// Counts once per user turn.
    bool Check(int turn);
    bool Check(CCharacterBattle* unit, int turn);
    bool Check(const Shared<CBuff>& buff, CCharacterBattle* unit);
    bool Check(CCharacterBattle* unit, const std::vector<CCharacterBattle*>& damaged);
    bool IsSuccess() const { return TotalCount >= m_nMaxCount; }
    int MaxCount() const { return m_nMaxCount; }

    int ID = 0;
    DUNGEON_MISSION_TYPE Type{};
    int TotalCount = 0;
    Shared<IBattleMission> BattleMission;
    int m_nSaveTurnCount = 0;  ///< The user turn in which it last counted.

private:
    bool Count(bool judged);

    int m_nMaxCount = 0;
};
