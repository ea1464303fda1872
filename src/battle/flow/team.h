#pragma once

#include "base/handle.h"
#include "base/ordered_map.h"
#include "base/pointers.h"
#include "battle/rules/team_type.h"
#include "data/battle/buff_enums.h"
#include "data/enums/character_enums.h"
#include "foundation/observer.h"

#include <cstdint>
#include <tuple>
#include <vector>

class CCharacterBattle;
class CCharacterData;

/// What one member did in a battle, for the most valuable unit and the contribution window.
class CStatistic {
public:
    void Initialize() { TotalHit = TotalHeal = TotalDamage = 0; }
    void SumUp() { Total = TotalHit + TotalHeal + TotalDamage; }

    int TotalHit = 0;     ///< Dealt to the other side.
    int TotalHeal = 0;    ///< Cast.
    int TotalDamage = 0;  ///< Received from the other side.
    int Total = 0;
    float Ratio = 0;  ///< A share for display, which the team does not work out.
};

/// One side of a battle: a slot for each battle position, the chain points, and what the members did. A slot may be
/// empty; it keeps its place, so that revival and character changes fill the same one.
class CTeam : public IEventHandler {
public:
    explicit CTeam(TEAM_TYPE teamType) : TeamType(teamType) {}

    // Membership

    /// -1 appends.
    void Add(CCharacterBattle* unit, int insertIndex = -1);
    /// Empties the unit's slot and keeps what a revival needs.
    void Remove(CCharacterBattle* unit);
    void SetRevivedMember(int index, CCharacterBattle* unit);
    void ChangeCharacter(CCharacterBattle* oldCharacter, CCharacterBattle* newCharacter);
    void Clear();
    /// The first slot holding the unit; 0 when none does.
    int GetIndex(const CCharacterBattle* unit) const;
    CCharacterBattle* GetCharacter(int index) const;
    bool IsExist(int index) const;
    CCharacterBattle* GetCharacterByUID(int64_t uid) const;
    CCharacterBattle* GetCharacterByID(int id) const;
    int GetGhostMemberIndex(int64_t uid) const;
    Shared<CCharacterData> GetGhostCharacterData(int64_t uid) const;
    CCharacterBattle* GetGhostCharacterBattle(int64_t uid) const;
    Shared<CCharacterData> GetGhostCharacterDataByIndex(int index) const;
    const std::vector<Handle<CCharacterBattle>>& MemberList() const { return m_MemberList; }
    /// The slots that hold a unit.
    int MemberCount() const;

    // Per slot

    void SetDeathActionPoint(const CCharacterBattle* unit, int actionPoint);
    int GetDeathActionPoint(const CCharacterBattle* unit) const;
    void ClearDeathActionPointList() { m_DeathActionPointList.clear(); }
    void SetSealedResurrection(const CCharacterBattle* unit);
    bool IsSealedResurrection(int index) const;
    void DeckChangeSealedResurrectionList() { std::swap(m_SealedResurrectionList, m_OldSealedResurrectionList); }

    // The whole team

    /// One battle draw for each living member, in slot order.
    void InitializeActionPoint();
    bool IsAnnihilation() const;
    void BossKill();
    void SetVisible(bool visible);
    void SetVisibleBuffEffect(bool visible);
    void PlayAnimation(ANIMATION_TYPE type, bool flag);
    void InitTurnLimitDamage();
    void SetTurnTargetEffect(bool on, CCharacterBattle* attacker, bool isAttack);
    void PlayVictoryDefeatVoice(bool victory);
    void HandleEvent(IEventType type, const EventArgs& args) override;

    // Chain points and chain order

    int CP() const { return m_nCP; }
    /// Ignored while the battle has no chains.
    void SetCP(int cp);
    bool IsEnoughCP() const { return m_nCP > 99; }
    void SetChainSequenceList(const std::vector<CCharacterBattle*>& strikers);
    const std::vector<Handle<CCharacterBattle>>& GetChainSequenceList();
    int GetMyChainSequence(const CCharacterBattle* unit) const;
    bool CanUseSkillChain() const;

    // Statistics

    void AddTotalHit(int64_t uid, int amount);
    void AddTotalHeal(int64_t uid, int amount);
    void AddTotalDamage(int64_t uid, int amount);
    Shared<CStatistic> GetContributionByUID(int64_t uid) const;
    /// Hits, damage taken and heals, summed over every member ever added.
    std::tuple<int64_t, int64_t, int64_t> GetTotalContribution() const;
    CCharacterBattle* GetMVP(bool alive);
    int GetMVPSimulator();

    // Queries. Selectable means that `CheckSelectable` allows the unit for the acting one.

    static bool CheckSelectable(const CCharacterBattle* active, const CCharacterBattle* unit);
    CCharacterBattle* GetBoss() const;
    CCharacterBattle* GetOverNamed() const;
    CCharacterBattle* GetTurnOwner() const;
    CCharacterBattle* GetFirstCharacter(const CCharacterBattle* active, const CCharacterBattle* except) const;
    CCharacterBattle* GetLastCharacter() const;
    CCharacterBattle* GetCharacterByClass(const CCharacterBattle* active, CHARACTER_CLASS_TYPE classType) const;
    std::vector<CCharacterBattle*> GetCharacterBestAttack(const CCharacterBattle* except) const;
    CCharacterBattle* GetCharacterHightSpeed(const CCharacterBattle* except) const;
    CCharacterBattle* GetCharacterBestBattlePower(const CCharacterBattle* attacker) const;
    CCharacterBattle* GetGhost() const;
    CCharacterBattle* GetCharacterNeedHeal(const CCharacterBattle* active, int threshold) const;
    CCharacterBattle* GetCharacteHasDeBuff(const CCharacterBattle* attacker) const;
    CCharacterBattle* GetCharacterBuffType(BUFF_TYPE buffType, const CCharacterBattle* attacker) const;
    CCharacterBattle* GetCharacterAttackTarget(const CCharacterBattle* attacker) const;
    CCharacterBattle* GetCharacterElement(const CCharacterBattle* attacker) const;
    std::vector<CCharacterBattle*> GetCharacterListInSpeedOrder() const;
    CCharacterBattle* GetHighestATKCharacter() const;
    CCharacterBattle* GetHighestSPDCharacter() const;
    CCharacterBattle* GetLowestDefCharacterWithOutCaster(const CCharacterBattle* caster) const;
    int GetElementCount(CHARACTER_ELEMENT_TYPE element) const;
    /// Takes one battle draw.
    CCharacterBattle* GetCharacterRandom() const;
    /// Takes one battle draw when there are at least two units.
    CCharacterBattle* GetCharacterRandomExceptOne(const CCharacterBattle* except) const;
    CCharacterBattle* GetCharacterSharedDamage() const;
    std::vector<CCharacterBattle*> GetCharactersMultiSharedDamage(const CCharacterBattle* caster) const;

    std::vector<Handle<CCharacterBattle>> m_MemberList;  ///< One slot per battle position.
    OrderedMap<int64_t, int> m_GhostMemberIndexDic;
    OrderedMap<int64_t, Shared<CCharacterData>> m_GhostCharacterDataDic;
    OrderedMap<int64_t, Handle<CCharacterBattle>> m_GhostCharacterBattleDic;
    std::vector<bool> m_SealedResurrectionList;
    std::vector<bool> m_OldSealedResurrectionList;  ///< The other deck's, swapped in on a deck change.
    std::vector<int> m_DeathActionPointList;
    std::vector<int> m_MemberVoiceList;
    std::vector<Handle<CCharacterBattle>> m_SkillChainSequenceList;
    OrderedMap<int64_t, Shared<CStatistic>> m_StatisticDic;  ///< Never shrinks during a battle.
    TEAM_TYPE TeamType;
    OrderedMap<int64_t, int> GhostMemberHp;
    int m_nCP = 0;  ///< 0 to 1000.
    int DeathCount = 0;
};
