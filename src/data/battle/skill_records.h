#pragma once

#include "base/color.h"
#include "data/battle/skill_enums.h"
#include "data/record.h"

/// A movement state that an animation event starts.
struct CStateTemplet {
    std::string ID;
    Vec3 vSpeed{0};  ///< x along the unit's facing, y upward.
    bool NoGravity = false;
    float FreezeTime = 0;
    bool FreezeEnemyOnly = false;
    bool FreezeWithMe = false;
    REFLECT(CStateTemplet, ID, As("Speed", vSpeed), NoGravity, FreezeTime, FreezeEnemyOnly, FreezeWithMe)
};

/// A skill. The lists of skips, focus, approach and jiggle bones hold one value for each trigger.
struct CSkillTemplet {
    int ID = 0;
    Symbol NameIDSymbol;
    std::string SkipNameID;
    std::vector<Symbol> DescIDSymbolList;
    std::string IconName;
    SKILL_TYPE SkillType{};
    SKILL_SUB_TYPE SkillSubType{};
    std::vector<std::string> TriggerNameList;
    std::vector<std::string> TriggerNameSkipList;
    SKILL_TARGET_TEAM_TYPE TargetTeamType{};
    SKILL_RANGE_TYPE RangeType{};
    std::vector<SKILL_FOCUS_TYPE> FocusTypeList;
    std::vector<SKILL_APPROACH_TYPE> ApproachTypeList;
    float ApproachTime = 0;
    float ApproachFreezeTime = 0;
    std::vector<float> ApproachZList;
    std::vector<float> ApproachYList;
    std::vector<bool> UseJiggleBoneList;
    std::vector<int> RequireAPList;  ///< The cost of each burst level; empty for a skill without bursts.
    AI_TYPE AIType{};
    std::string PassiveSkillTarget;  ///< Empty, or like "HIGHEST,ST_ATK".
    REFLECT(CSkillTemplet, ID, NameIDSymbol, SkipNameID, DescIDSymbolList, IconName, SkillType, SkillSubType,
            TriggerNameList, TriggerNameSkipList, TargetTeamType, RangeType, FocusTypeList, ApproachTypeList,
            ApproachTime, ApproachFreezeTime, ApproachZList, ApproachYList, Setter("UseJiggleBone", SetUseJiggleBone),
            RequireAPList, AIType, PassiveSkillTarget)

    /// Empty when there is none at that position.
    std::string GetTriggerNameSkip(int index) const;

    /// The element of a per-trigger list for that trigger, or zero.
    template <class T>
    T GetValueByTriggerName(const std::vector<T>& list, std::string_view triggerName) const {
        for (size_t i = 0; i < TriggerNameList.size() && i < list.size(); ++i) {
            if (TriggerNameList[i] == triggerName) return list[i];
        }
        return T{};
    }

private:
    void SetUseJiggleBone(std::string_view text);
};

struct CSkillLevelTemplet {
    int ID = 0;
    int SkillID = 0;
    uint8_t SkillLevel = 0;
    std::vector<Symbol> DescIDSymbolList;
    int DamageFactor = 0;
    int GainAP = 0;
    int GainCP = 0;
    int StartCool = 0;  ///< Turns left at the start of a battle.
    int Cool = 0;
    uint8_t WGReduce = 0;
    std::vector<std::string> BuffIDList;  ///< Each is resolved at this row's level.
    std::vector<int> BuffToolTipList;
    REFLECT(CSkillLevelTemplet, ID, SkillID, SkillLevel, DescIDSymbolList, DamageFactor, GainAP, GainCP, StartCool,
            Cool, WGReduce, BuffIDList, BuffToolTipList)
};

/// One damage event of a skill's animation. Times are in seconds.
struct CDamageTemplet {
    std::string ID;
    std::vector<int> SkillIDList;
    bool IsAdditiveAttack = false;
    DAMAGE_TYPE DamageType{};
    DAMAGE_REACT_TYPE ReactType{};
    bool MultiHit = false;
    float MultiHitInterval = 0;
    int MaxHitCount = 0;
    float PushBackTime = 0;
    float PushBackSpeed = 0;
    float PushUpSpeed = 0;
    float GravityAttenuation = 0;
    float FreezeAtk = 0;
    float FreezeDef = 0;
    float FreezeDefReserve = 0;
    float TimeScale = 0;
    float TimeScaleReduceDuration = 0;
    float CameraShakePowerStart = 0;
    float CameraShakePowerEnd = 0;
    float CameraShakeTime = 0;
    int DamageFactor = 0;  ///< This event's share of the skill's factor.
    REFLECT(CDamageTemplet, ID, SkillIDList, IsAdditiveAttack, DamageType, ReactType, MultiHit, MultiHitInterval,
            MaxHitCount, PushBackTime, PushBackSpeed, PushUpSpeed, GravityAttenuation, FreezeAtk, FreezeDef,
            FreezeDefReserve, TimeScale, TimeScaleReduceDuration, CameraShakePowerStart, CameraShakePowerEnd,
            CameraShakeTime, DamageFactor)
};

/// How one type of damage looks and sounds.
struct CDamageTypeTemplet {
    DAMAGE_TYPE ID{};
    std::string HitColor;
    float HitColorDuration = 0;
    std::vector<std::string> SoundNameList;
    std::vector<std::string> SoundNameCriticalList;
    float ParticleRandomOffset = 0;
    bool ParticleRandomRotation = false;
    std::vector<std::string> ParticleNameList;  ///< For the first hit, then for the later ones.
    REFLECT(CDamageTypeTemplet, ID, HitColor, HitColorDuration, SoundNameList, SoundNameCriticalList,
            ParticleRandomOffset, ParticleRandomRotation, ParticleNameList)

    /// Transparent black when `HitColor` cannot be read; only opaque black flashes nothing. Read once, on first use.
    Color HitColorRGB() const {
        if (!m_HitColorRGB) m_HitColorRGB = Color::Parse(HitColor).value_or(Color::Clear);
        return *m_HitColorRGB;
    }

    // One of the list at random, or the empty text.
    std::string SoundName() const;
    std::string SoundNameCritical() const;
    /// The particle names joined with ","; "0" for none.
    std::string ParticleName() const;

private:
    mutable std::optional<Color> m_HitColorRGB;
};
