#pragma once

#include "base/date_time.h"
#include "data/archive/archive_enums.h"
#include "data/battle/battle_records.h"
#include "data/battle/buff_records.h"
#include "data/battle/skill_enums.h"
#include "data/characters/character_records.h"
#include "data/characters/growth_records.h"
#include "data/modes/monad_gate_records.h"
#include "player/characters/character_option.h"
#include "player/characters/stat_value.h"

class CAwakeningNodeData;
class CSkillManager;
class CTrustData;
class CBuff;
class CCharacterBattle;
struct CChainCombinationTemplet;
struct WSCharacterData;
struct WSItemData;
struct WSMonadGateCharacterData;

using AwakeningNodes = std::vector<Shared<CAwakeningNodeData>>;

/// What a character is made from. Name only what matters: `{.UID = 7, .ID = 2000001, .Level = 20}`.
struct CharacterSetup {
    int64_t UID = 0;
    int ID = 0;
    int Level = 1;
    int Exp = 0;
    int Star = 0;
    std::vector<uint8_t> SkillLevels = {};  ///< First, second, ultimate, chain, fusion passive. A missing one is 1.
    int TrustExp = 0;
    int SpawnAdvantageRateAtk = 0;
    int SpawnAdvantageRateDef = 0;
    int SpawnAdvantageRateHP = 0;
    int SpawnAdvantageRateSpd = 0;
    int CostumeID = 0;
    int LimitDailyTrustCount = 0;
    int AdventurePlayCount = 0;
    int LevelMaxStep = 0;
    int UsedAntiBody = 0;
    int FusionCharID = 0;
    int FusionLevel = 0;
    /// The evolution step that the server keeps; 0, for a record that has none, derives it from the level.
    int Evolution = 0;

    /// Without the adventure and antibody counts, which only the inventory takes over.
    static CharacterSetup From(const WSCharacterData& data);
};

/// A character anywhere in the game: owned, borrowed, previewed or spawned. Its stats are worked out on the first read
/// after a change. An id without a record is logged and leaves `Templet` null; most questions then throw.
class CCharacterData : public EnableShared<CCharacterData> {
public:
    CCharacterData();
    explicit CCharacterData(int id);
    explicit CCharacterData(const CharacterSetup& setup);
    explicit CCharacterData(const WSCharacterData& data);
    CCharacterData& operator=(const CCharacterData&) = delete;
    virtual ~CCharacterData() = default;

    void Initialize(const CharacterSetup& setup);
    void Initialize(int64_t uid, const WSMonadGateCharacterData& data);
    void SetCreateTime(std::string_view text);

    /// With stats, items, buffs and skills of its own.
    Shared<CCharacterData> DeepCopy() const;
    Shared<CCharacterData> Clone() const { return DeepCopy(); }

    // Who it is

    int ID() const { return Templet->ID; }
    void SetID(int id);
    CHARACTER_ELEMENT_TYPE Element() const { return Templet->Element; }
    uint8_t BasicStar() const { return Templet->BasicStar; }
    CHARACTER_TYPE Type() const { return Templet->Type; }
    CHARACTER_RACE_TYPE Race() const { return Templet->Race; }
    CHARACTER_CLASS_TYPE Class() const { return Templet->Class; }
    CHARACTER_SUB_CLASS_TYPE SubClass() const { return Templet->SubClass; }
    bool EntryAnimation() const { return Templet->EntryAnimation; }
    bool UseEntryJIggleBone() const { return Templet->UseEntryJIggleBone; }
    bool PushBack() const { return Templet->PushBack; }
    bool PushUp() const { return Templet->PushUp; }
    AI_TYPE AIType() const { return Templet->AIType; }
    const std::vector<BUFF_TYPE>& BuffImmuneList() const { return Templet->BuffImmuneList; }
    const std::vector<STAT_TYPE>& StatBuffImmuneList() const { return Templet->StatBuffImmuneList; }
    const std::vector<int>& BuffImmuneToolTipList() const { return Templet->BuffImmuneToolTipList; }
    bool IsImmune(BUFF_TYPE type) const;
    bool IsImmuneStat(STAT_TYPE stat) const;
    bool IsLimitCharacter() const;
    bool IsDailyGift() const;
    bool IsSupporter() const;

    std::string Name() const;
    std::string NickName() const;
    std::string FullName() const { return NickName() + " " + Name(); }
    std::string GachaComment() const;
    std::string FirstMeetComment() const;
    std::string CVName() const;

    int OriginalModelID() const { return Templet->ModelID; }
    int VoiceCharacterID() const { return IsFusion() ? FusionCharID : Templet->ModelID; }
    int GetChracterModelID() const;
    int IllustCharacterID() const;
    std::string GetTurnFaceIconName(bool enemy) const;

    static bool IsLobbyTouchClip(std::string_view clipName);

    /// Whether the lobby has one touch motion for it, or two of the same length.
    bool IsLobbyTouchClipSame() const;

    // Fusion, skills and chain

    bool IsFusion() const { return FusionCharID != 0; }
    bool IsMaxFusionLevel() const;
    Row<CCharacterTemplet> FusionCharacterTemplet() const;
    Row<CCharacterFusionTemplet> EnableFusionTemplet() const;
    std::span<const int> SkillIDs() const;
    CSkillManager& SkillManager() const { return *m_SkillManager; }
    Row<CChainCombinationTemplet> ChainCombinationTemplet() const;
    int ChainSequence() const;
    std::string ChainShowBuffID() const;

    // Growth

    uint8_t Level() const { return m_byLevel; }
    void SetLevel(int level);
    bool IsMaxLevel() const { return m_byLevel >= MaxLevel; }
    int Exp() const { return m_nExp; }

    /// The total. It raises the level as far as it reaches.
    void SetExp(int exp);

    uint8_t EvolutionLevel() const { return m_byEvolutionLevel; }
    void SetEvolutionLevel(int level);
    int LevelMaxStep() const { return m_nLevelMaxStep; }
    void SetLevelMaxStep(int step);
    void RefreshCharacterMaxLevelInfo();

    uint8_t Star() const { return m_byStar; }
    void SetStar(int star);
    Row<CCharacterTranscendentTemplet> GetCharacterTranscendentTemplet() const;
    uint8_t UniquePassiveSkillLevel() const { return Transcendence().SkillLevel; }
    bool IsAddWGDMG() const { return Transcendence().WGDMG; }
    bool IsEnableUseBust2() const { return Transcendence().Burst2; }
    bool IsEnableUseBust3() const { return Transcendence().Burst3; }
    int ShowStarUI() const { return Transcendence().ShowUIStar; }
    int StarPlus() const { return Transcendence().StarPlus; }

    /// After `SetStar`: brings the unique passive and the stats up to date.
    void UpdateTranscendentData();

    // The synchro room lends a level; the character's own waits in `m_byRealLevel` and `m_byRealEvolutionLevel`.
    void SaveOriginLevel(bool level = true, bool evolution = true);
    void ApplySynchroLevel(int level);
    void RestoreOriginLevel();
    bool IsInSynchroRoom() const;

    // What the player could do now

    bool IsEnableSkillUp(SKILL_TYPE type) const;
    bool IsEnableSkillUpCheckOnlyMax(SKILL_TYPE type) const;
    bool IsEnableAllSkillUp() const;
    bool IsEnableFusionLevelUp() const;
    bool IsEnableTrnascendent() const;

    /// The evolutions still ahead, and the next of them.
    RowList<CCharacterEvolutionTemplet> GetCharacterEvolutionTempletList() const;
    Row<CCharacterEvolutionTemplet> GetCharacterEvolutionTemplet() const;
    bool IsNeedEvolution() const { return bool(GetCharacterEvolutionTemplet()); }

    int GetArchiveGrowValueByType(ARCHIVE_CHARACTER_TYPE type) const;
    std::vector<int> GetArchiveEnableReward() const;

    /// A copy shares the trust of its source. Null for a character that the player does not own.
    Shared<CTrustData> GetTrust() const;
    std::string GetAwakeningMainNodeText(AWAKENING_APPLYING_TYPE type) const;

    // Automatic play. The setters store the option on the device.

    const CCharacterOption& GetCharacterOption() const { return m_CharacterOption; }
    void SetAutoPlayOptionUseSkill(AUTO_PLAY_TYPE type);
    void SetAutoPlayOptionBurst(AUTO_PLAY_TYPE type);
    void SetAutoPlayOptionBurstLevel(int level);
    void SetAutoPlayOptionBossFirst(AUTO_PLAY_TYPE type);
    void SetRepresentativeExpressionType(EXPRESSION_TYPE expression);

    // Equipment

    void Equip(const Shared<CItem>& item);
    void UnEquip(Shared<CItem> item);
    void SetEquips(const std::vector<WSItemData>& items);
    void SetEquips(const std::vector<Shared<CItem>>& items);
    void InitItemUniqueBuff();

    /// Leaves the items' wearer, and the buffs that they gave, as they are.
    void ClearEquips();

    /// Takes off whatever the player no longer owns.
    void NoneItemUnEquip();

    const EquipMap& EquipDic() const { return m_EquipDic; }
    Shared<CItem> GetEquipItem(ITEM_SUB_TYPE slot) const;
    std::vector<Shared<CItem>> GetEquipItems() const;

    /// One for each slot; 0 for an empty one.
    std::vector<int64_t> GetEquipUIDs() const;

    std::vector<Shared<CItem>> GetSetOptionDataFromCurrentID(int setID) const;
    bool IsEquiped(const Shared<CItem>& item) const;
    bool IsEquiped(ITEM_SUB_TYPE slot, int64_t uid) const;
    bool IsEmptyEquipParts() const;
    bool IsEnchantAbleEquipParts() const;
    bool IsEmptyOOparts() const { return !GetEquipItem(ITEM_SUB_TYPE::ITS_EQUIP_OOPARTS); }
    bool IsEnableEquip(const Shared<CItem>& item) const;
    bool IsEnableEquipExclusiveItem() const;
    static bool IsEnableCharacterLimit(const Shared<CCharacterData>& character, int limitID);

    // Stats

    int MaxHP() const;
    int MaxWG() const { return GetStatValue(STAT_TYPE::ST_WG); }
    int Speed() const { return GetStatValue(STAT_TYPE::ST_SPEED); }
    int Atk() const { return GetStatValue(STAT_TYPE::ST_ATK); }
    int Def() const { return GetStatValue(STAT_TYPE::ST_DEF); }
    int DMGReduceRate() const { return GetStatValue(STAT_TYPE::ST_DMG_REDUCE_RATE); }
    int CriticalRate() const { return GetStatValue(STAT_TYPE::ST_CRITICAL_RATE); }
    int CriticalDMGRate() const { return GetStatValue(STAT_TYPE::ST_CRITICAL_DMG_RATE); }
    int PiercePower() const { return GetStatValue(STAT_TYPE::ST_PIERCE_POWER); }
    int PiercePowerRate() const { return GetStatValue(STAT_TYPE::ST_PIERCE_POWER_RATE); }
    int Vampiric() const { return GetStatValue(STAT_TYPE::ST_VAMPIRIC); }
    int HitHPRecovery() const { return GetStatValue(STAT_TYPE::ST_HIT_HP_RECOVERY); }
    int Accuracy() const { return GetStatValue(STAT_TYPE::ST_ACCURACY); }
    int Avoid() const { return GetStatValue(STAT_TYPE::ST_AVOID); }
    int BuffChance() const { return GetStatValue(STAT_TYPE::ST_BUFF_CHANCE); }
    int BuffResist() const { return GetStatValue(STAT_TYPE::ST_BUFF_RESIST); }
    int HitAP() const { return GetStatValue(STAT_TYPE::ST_HIT_AP); }
    int EnterAP() const { return GetStatValue(STAT_TYPE::ST_ENTER_AP); }
    int KillAP() const { return GetStatValue(STAT_TYPE::ST_KILL_AP); }
    int GetGoldRate() const { return GetStatValue(STAT_TYPE::ST_GET_GOLD_RATE); }
    int GetCharExpRate() const { return GetStatValue(STAT_TYPE::ST_GET_CHARACTER_EXP_RATE); }
    int CounterRate() const { return GetStatValue(STAT_TYPE::ST_COUNTER_RATE); }
    int AvoidAddCab() const { return GetStatValue(STAT_TYPE::ST_AVOID_ADD_CAP); }
    int AvoidSubtractCab() const { return GetStatValue(STAT_TYPE::ST_AVOID_SUBTRACT_CAP); }
    int DMGBoost() const { return GetStatValue(STAT_TYPE::ST_DMG_BOOST); }
    int EnemyCriticalDamageReduce() const { return GetStatValue(STAT_TYPE::ST_E_CRI_DMG_REDUCE); }
    int GetStatValue(STAT_TYPE stat) const;
    int GetStatBaseValue(STAT_TYPE stat) const;
    int GetStatValuePermille(STAT_TYPE stat, int permille) const;
    std::vector<int> GetALLStatLog() const;
    int BattlePower() const;

    // For previews: within the cap of `SetPreviewStatCap`.
    int GetFinalStat(STAT_TYPE stat) const;
    std::pair<int, int> GetFinalStatAndIncrementValue(STAT_TYPE stat) const;
    bool IsPreviewStatCapApplied(STAT_TYPE stat) const;

    /// Hit points, attack or defence at another level; 0 for any other stat.
    int GetValueByLevel(int level, STAT_TYPE stat, bool final) const;

    /// With `total`, the gains of all evolutions so far; else those of one evolution level.
    OrderedMap<STAT_TYPE, int> GetEvolutionStat(bool total, int targetLevel = 0) const;

    StatBonus GetCriticalStatBuffValues(bool passive) const;

    void CheckStatDirty() const;
    void SetStatDirty() { m_IsStatDirty = true; }
    bool IsStat() const { return m_IsStatDirty; }

    // The sources of the stats

    /// Fixes the maximum; -1 frees it.
    void SetMaxHP(int value);

    /// Raises the base of attack or defence by `rate` per mille.
    void SetStatValue(STAT_TYPE stat, int rate);

    void SetArchiveStatID(int completeCount);
    void SetArchiveStatByID(int bonusID);
    void SetAwakeningNodes(AwakeningNodes nodes);
    void ClearAwakeningBuff();
    bool CheckNodeApply(const CAwakeningNodeData& node) const;
    RowList<CBuffTemplet> GetAwakeningBuffTempletList() const;
    void SetMonadGateEnchantNodeNodes(RowList<CMonadGateEnchantNodeTemplet> nodes);
    void ClearMonadEnchant();
    void InitStatPremiumBuff();
    void RemoveStatPremiumTeamBuff();
    void AddPreviewStatPremiumBuff(Row<CBuffTemplet> buff);
    void SetPreviewStatCap(OrderedMap<STAT_TYPE, int> caps) { m_PreviewStatCapDic = std::move(caps); }
    void AddStatBuff(const Shared<CBuff>& buff);
    void UpdateStatBuff() { SetStatDirty(); }

    /// The unit, if there is one, keeps its share of hit points.
    void RemoveStatBuff(Shared<CBuff> buff, CCharacterBattle* unit);

    /// Takes the buffs away from `source`, for a unit that is rebuilt.
    void CopyStatBuffList(CCharacterData& source, CCharacterBattle* unit);

    Row<CCharacterTemplet> Templet;
    int64_t UID = 0;
    int64_t SourceUID = 0;        ///< The owned character that this one stands for.
    int OriginalCharacterID = 0;  ///< Whose costume or model it wears.
    int CostumeID = 0;
    int FusionCharID = 0;
    int FusionLevel = 0;
    bool IsTempData = false;
    /// Stands with figures set by hand, not its tables': a raid boss shown with the season's health.
    bool Test = false;
    DateTime CreateTime;

    uint8_t m_byRealLevel = 1;
    uint8_t m_byRealEvolutionLevel = 1;
    int MaxLevel = 100;
    int NextLevelExp = 0;  ///< A total; 0 at the cap.
    int LevelUpStatModifierAfter100 = 0;
    Row<CCharacterMaxLevelTemplet> CurrentMaxLevelTemplet;
    Row<CCharacterTranscendentTemplet> CharacterTranscendentTemplet;
    int m_nTrustExp = 0;
    int m_nResetTrustLevel = 0;
    int LimitDailyTrustCount = 0;
    int AdventurePlayCount = 0;
    int UsedAntiBody = 0;
    int HPLineCount = 0;
    float MaxHPRate = 1;

    // Call `SetStatDirty` after writing one of these directly.
    int SpawnAdvantageRateAtk = 0;
    int SpawnAdvantageRateDef = 0;
    int SpawnAdvantageRateHP = 0;
    int SpawnAdvantageRateSpd = 0;
    int AddRateAtk = 0;
    int AddRateDef = 0;
    int ArchiveStatID = 0;
    AwakeningNodes AwakeningNodeList;
    RowList<CMonadGateEnchantNodeTemplet> MonadGateEnchantNodeList;
    std::vector<Shared<CBuff>> m_StatBuffList;
    RowList<CBuffTemplet> m_StatPremiumBuffList;

protected:
    CCharacterData(const CCharacterData&) = default;

    /// Field by field, and of the same class.
    virtual Shared<CCharacterData> ShallowCopy() const;

    virtual void CalcBasicStatHp() const;
    void CalcStat() const;
    void DeriveEvolutionLevel();
    IStatValue& Stat(STAT_TYPE stat) const { return *m_StatDic.at(size_t(stat)); }

    std::vector<Shared<IStatValue>> m_StatDic;  ///< By `STAT_TYPE`.

private:
    const CCharacterTranscendentTemplet& Transcendence() const;
    bool MeetsCharacterLimit(int limitID) const;
    void CreateSkills(std::vector<uint8_t> levels);
    void CopySkillManager(const CCharacterData& source);
    void SetSlot(ITEM_SUB_TYPE slot, Shared<CItem> item);
    void CalcGrowthStats() const;
    void CalcAwakeningStats() const;
    std::vector<StatBuffValue> StatBuffValues() const;

    Shared<CSkillManager> m_SkillManager;
    /// The set option levels of the equipped items, by set; rebuilt with the stats.
    mutable SetLevelMap m_SetItemDic;
    EquipMap m_EquipDic;
    OrderedMap<STAT_TYPE, int> m_PreviewStatCapDic;
    CCharacterOption m_CharacterOption;
    Row<CChainCombinationTemplet> m_ChainCombinationTemplet;
    /// The fused form's record, once looked up.
    mutable Row<CCharacterTemplet> m_FusionCharacterTemplet;
    uint8_t m_byLevel = 0;
    uint8_t m_byEvolutionLevel = 1;
    uint8_t m_byStar = 0;
    int m_nExp = 0;
    int m_nLevelMaxStep = 0;
    mutable bool m_IsStatDirty = false;
};

using CharacterList = std::vector<Shared<CCharacterData>>;
