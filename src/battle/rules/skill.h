#pragma once

#include "data/battle/buff_records.h"
#include "data/battle/skill_records.h"
#include "data/table.h"

class CCharacterBattle;
class CCharacterData;

/// One skill of one character at one level, with its state in a battle. Without a level record (a unique passive that
/// is still locked) its level and every number of that record read as 0.
class CSkill {
public:
    int ID() const { return SkillTemplet->ID; }
    void SetID(int id);
    void Initialize(const CCharacterData* owner, int level);

    /// For a new battle: the start charge, and no reduction, resource or trigger.
    void Reset();

    // The level

    uint8_t Level() const { return Values().SkillLevel; }
    void SetLevel(int level);

    /// Also takes that level's buffs.
    void LevelUP(int level);

    void SaveOriginLevel() { SkillLevelTempletOrigin = SkillLevelTemplet; }

    /// Its own level, whatever the synchro room lends.
    uint8_t OriginLevel() const { return SkillLevelTempletOrigin ? SkillLevelTempletOrigin->SkillLevel : 0; }

    std::string SkillLevelString() const;

    // From the records

    SKILL_TYPE Type() const { return SkillTemplet->SkillType; }
    SKILL_SUB_TYPE SubType() const { return SkillTemplet->SkillSubType; }
    SKILL_TARGET_TEAM_TYPE TargetTeamType() const { return SkillTemplet->TargetTeamType; }
    SKILL_RANGE_TYPE RangeType() const { return SkillTemplet->RangeType; }
    AI_TYPE AIType() const { return SkillTemplet->AIType; }
    float ApproachTime() const { return SkillTemplet->ApproachTime; }
    float ApproachFreezeTime() const { return SkillTemplet->ApproachFreezeTime; }
    const std::vector<int>& RequireAPList() const { return SkillTemplet->RequireAPList; }
    const Symbol& NameIDSymbol() const { return SkillTemplet->NameIDSymbol; }
    const std::vector<Symbol>& DescIDSymbolList() const { return SkillTemplet->DescIDSymbolList; }
    const std::string& IconName() const { return SkillTemplet->IconName; }
    bool IsPassive() const { return SubType() > SKILL_SUB_TYPE::ACTIVE; }
    int DamageFactor() const { return Values().DamageFactor; }
    int GainAP() const { return Values().GainAP; }
    int GainCP() const { return Values().GainCP; }
    const std::vector<int>& BuffToolTipList() const { return Values().BuffToolTipList; }
    uint8_t WGReduce() const;
    bool IsAdditionalWGReduce() const;

    /// A chain strike or a backup strike.
    bool IsStrikeType() const;

    // The charge counts up turn by turn, and the skill is ready when it has reached `Cool`.

    int StartCool() const { return Values().StartCool; }
    /// The character whose skill this is; null once its skill set has let go of it.
    const CCharacterData* Owner() const { return m_CharacterData; }
    int Cool() const;
    int CurrentCool() const { return m_nCurrentCool; }
    void SetCurrentCool(int charge);
    bool CanUse() const { return m_nCurrentCool >= Cool(); }

    int UniqueResource() const { return m_UniqueResource; }
    void SetUniqueResource(int amount);
    bool CanUseUniqueResource() const { return m_UniqueResource >= MaxUniqueResource; }

    // Bursts

    bool IsBurstEntryType() const { return !RequireAPList().empty(); }
    bool IsBurstType() const { return Type() >= SKILL_TYPE::SKT_BURST_1 && Type() <= SKILL_TYPE::SKT_BURST_3; }
    int BurstLevel() const { return int(Type()) - int(SKILL_TYPE::SKT_BURST_1); }
    void AddBurstSkill(const Shared<CSkill>& skill);
    bool CanBurst(int ap, SKILL_TYPE burstType) const;

    // One use keeps one animation trigger, on which the five after it depend. A missing trigger is the empty text.

    std::string TriggerName() const { return TriggerNameAt(0); }
    std::string TriggerNameSecond() const { return TriggerNameAt(1); }
    std::string TriggerNameThird() const { return TriggerNameAt(2); }
    void CheckUseTriggerName(const std::function<std::string()>& choose);
    void ReleaseTriggerName() { m_strCurrentTriggerName.clear(); }
    SKILL_FOCUS_TYPE FocusType() const { return ForTrigger(SkillTemplet->FocusTypeList); }
    SKILL_APPROACH_TYPE ApproachType() const { return ForTrigger(SkillTemplet->ApproachTypeList); }
    float ApproachZ() const { return ForTrigger(SkillTemplet->ApproachZList); }
    float ApproachY() const { return ForTrigger(SkillTemplet->ApproachYList); }
    bool UseJiggleBone() const { return ForTrigger(SkillTemplet->UseJiggleBoneList); }

    CCharacterBattle* GetPassiveSkillTarget(CCharacterBattle* user, CCharacterBattle* target) const;

    Row<CSkillTemplet> SkillTemplet;
    Row<CSkillLevelTemplet> SkillLevelTemplet;
    Row<CSkillLevelTemplet> SkillLevelTempletOrigin;
    int ReduceCool = 0;
    int MaxUniqueResource = 0;  ///< 0 for a skill that needs none.

    // A chain passive shows these for its aerial strike and its aerial backup.
    uint8_t ChainWGReduce = 0;
    uint8_t BackupWGReduce = 0;

    RowList<CBuffTemplet> m_BuffTempletList;
    std::vector<Shared<CSkill>> m_BurstSkillList;
    std::string m_strCurrentTriggerName;

private:
    friend class CSkillManager;

    const CSkillLevelTemplet& Values() const;
    std::string TriggerNameAt(size_t index) const;

    template <class T>
    T ForTrigger(const std::vector<T>& list) const {
        return m_strCurrentTriggerName.empty() ? T{}
                                               : SkillTemplet->GetValueByTriggerName(list, m_strCurrentTriggerName);
    }

    int m_nCurrentCool = 0;
    int m_UniqueResource = 0;
    const CCharacterData* m_CharacterData = nullptr;  ///< The skill set clears it when it lets go of the skill.
};

/// The turn cooldown of a buff that equipment grants.
struct CCustomBuffCool {
    explicit CCustomBuffCool(const CBuffTemplet& buff)
        : BuffID(buff.BuffID), Cool(buff.BuffCool), StartCool(buff.BuffStartCool), CurrentCool(buff.BuffStartCool) {}

    bool CanUse() const { return Cool == 0 || CurrentCool >= Cool; }
    void Zero() { CurrentCool = 0; }
    void AddCool();
    void Reset() { CurrentCool = StartCool; }

    std::string BuffID;
    int Cool;
    int StartCool;
    int CurrentCool;
};

/// Picks the unit on which a passive skill acts at the end of a turn, by a rule such as "HIGHEST,ST_ATK".
class CPassiveSkillTargetData {
public:
    CPassiveSkillTargetData(CCharacterBattle* user, SKILL_TARGET_TEAM_TYPE teamType, std::string_view rule);

    CCharacterBattle* FindTarget(CCharacterBattle* target) const;

    /// Among equals the first wins. The dead count too.
    CCharacterBattle* CheckMemberList(const std::vector<CCharacterBattle*>& members) const;

    SKILL_TARGET_TEAM_TYPE m_eTeamType;
    bool m_bDefault;
    bool m_bHighest = false;
    STAT_TYPE m_eStatType = STAT_TYPE::ST_NONE;
    bool m_bHPRate = false;

private:
    std::optional<int64_t> ValueOf(CCharacterBattle& unit) const;

    CCharacterBattle* m_SkillUseCharacter;
};
