#pragma once

#include "battle/rules/formula.h"
#include "data/battle/battle_enums.h"
#include "data/battle/skill_records.h"
#include "engine/ui/pointer.h"
#include "foundation/symbol.h"
#include "presentation/character/character.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class CBuff;
class CHeadUI;
class CHudBossGauge;
class CPass;
class CRageManager;
class CSkill;
class CSkillRecord;
class CTeam;
struct CDamageTemplet;
struct WSTurnRecord;

/// A character in a battle: its hit points, shield, action points and AP, its buffs, its turns, its skills and the
/// events of its clips. It comes from the pool, is set up by `Initialize` for one battle and goes back by `Remove`.
class CCharacterBattle : public CCharacter, public ClickHandler {
public:
    /// Seconds of the walk back to the battle place, and of the escape.
    static constexpr float TIME_RETURN = 0.5f;
    /// How far a unit backs away when it escapes or leaves by a deck change.
    static constexpr float ESCAPE_DISTANCE = 7.0f;
    /// Seconds between two queued buff texts.
    static constexpr float INTERVAL_BUFF_EFFECT = 0.5f;

    REFLECT_NESTED_ENUM(MOVING_STATE, int, NONE = 0, GO_TO_POSITION = 1, FOLLOW_PASS = 2, APPROACH = 3,
                        RETURN_ATTACKER = 4, RETURN_DEFENDER = 5, RETURN_ESCAPE = 6, DECK_CHANGE_SHOW = 7,
                        DECK_CHANGE_HIDE = 8)

    /// The unit's walk towards a point, possibly along a path first.
    class CMovingProcess {
    public:
        void Initialize() { IsArrived = true; }
        void Move(Vec3 target, float speed);
        void MoveToPass(Handle<CPass> pass, Vec3 target, float speed);
        /// Within 0.05 on the ground plane.
        bool CheckArrived(Vec3 position) const;
        Vec3 GetDirection(Vec3 position) const;
        /// The displacement for this physics step.
        Vec3 Update(Vec3 position);

        bool IsArrived = true;
        Vec3 TargetPosition{0};
        float Speed = 0;
        bool IsPassNode = false;
        Handle<CPass> Pass;
        Vec3 TargetPositionAfterPass{0};
    };

    /// One buff notice waiting to be shown over the unit.
    struct CBuffEffectData {
        std::string BuffEffect;
        Handle<CCharacterBattle> EffectTarget;
        std::string BuffText;  ///< With "x" and the stacks when there are more than one.
        bool IsDebuff = false;
        bool IsEquip = false;
    };

    CCharacterBattle();

    // Vital values

    void Initialize(Shared<CCharacterData> data, TEAM_TYPE teamType, float scale = 1, bool isBattle = false,
                    float hpRate = 1, int currentHP = -1, int maxHP = -1, bool ignoreCharacterDefaultScale = false,
                    int shieldHP = 0) override;
    /// Action point 0, and the head start drawn from the battle generator.
    void InitializeActionPoint();
    void InitFromOldCharacter(CCharacterBattle* oldCharacter, int changeTargetID, int costumeID);
    void LoadHeadUI();
    void RemoveHeadUI();

    int ActionPoint() const { return m_nActionPoint; }
    void SetActionPoint(int value);
    int AP() const { return m_nAP; }
    void SetAP(int value);
    int HP() const { return m_nHP; }
    int ShieldHP() const { return m_nShieldHP; }
    float HPRate() const;
    int HPRateInt() const;
    bool IsFullHP() const;
    int GetLostHPRateValue(int value) const;
    int GetLostHPRateValue(int hp, int value) const;
    int RemainTurnCount() const { return m_RemainTurnCount; }
    void SetRemainTurnCount(int value);
    SKILL_TYPE ReservedSkillType() const;
    void SetReservedSkillType(SKILL_TYPE type);
    bool IsBoss() const;
    bool IsNamed() const;
    bool IsOverNamed() const;

    /// A heal when positive, damage when negative; gives what was applied after heal modifiers and the shield.
    int AddHP(int value, bool bHeal = false, bool bIgnoreUndead = false, bool bIgnoreHealModifier = false);
    void SetShieldHP(int shieldHP);
    void RemoveBuffShield();
    void AddActionPoint(int point, bool addTurnQueue = true);
    void ZeroActionPoint();
    void FullChargeActionPoint();
    void SetActionPointDirect(int value);
    /// One tick of the battle manager: the speed, and the head start until the first turn.
    void UpdateTick(bool addTurnQueue);
    void SetPassTurn(bool pass) { IsPassTurn = pass; }
    void PlayBuffEffect(std::string buffEffect, CCharacterBattle* effectTarget, const Symbol& text, bool isDebuff,
                        bool isEquip, bool isEquipDebuff, int stackCount);

    CTeam* GetTeam() const;
    CTeam* GetEnemyTeam() const;

    // Skill-use records of the current turn

    /// The newest record; one is made if there is none.
    CSkillRecord& SkillRecord();
    void ResetSkillRecordList();
    void AddSkillRecord(CCharacterBattle* unit);
    bool CheckSkillRecord(bool bCheckLast, const std::function<bool(const CSkillRecord&)>& predicate,
                          bool bCheckReverse = false);
    bool CheckSkillUsed();
    bool CheckUseAttackSkill(bool bCheckLast);
    bool CheckUseSkillRange(bool bCheckLast, SKILL_RANGE_TYPE range);
    bool CheckNoDamage(bool bCheckLast);
    bool CheckSkillRangeAllWithOutChain(bool bCheckLast);
    bool CheckUseSkillChain(CCharacterBattle* damaged);
    bool IsCheckAllSkillRecordHitAttack(bool bCheckLast, SKILL_TARGET_TEAM_TYPE teamType, SKILL_RANGE_TYPE range);
    bool IsCheckHasBuff(int conditionValue, bool bHave);

    // Death, ghost and revival

    void SetDie(bool bReturnEscape = false) override;
    void SetDead() override;
    void ClearBuff();
    /// A unit that goes lets go of its buffs' casters: a buff holds its caster's character, whose stats may hold the
    /// buff in turn.
    void OnDestroy() override;
    bool RegisterReviveChangeCharacter();
    void SetTurnEffect(bool on);
    void SetTurnTargetEffect(bool on, CCharacterBattle* actor);
    bool CheckRevival(Shared<CBuff> buff);
    void ClearBuffRevival(const Shared<CBuff>& usedBuff);
    void OnRevivalMultiSharedDamage();
    void SetGhost() override;
    void SetResurrection(int hp) override;
    void RemoveGhost() override;
    void SetSealedResurrection();
    void Remove() override;
    void CreatePassiveBuffToTarget(CCharacterBattle* target);

    // Movement

    void ChangeMovingState(MOVING_STATE state, float time = 0, float freezeTime = 0);
    void MoveTo(Vec3 target, float duration = 0);
    void MoveToPass(Handle<CPass> pass, Vec3 target);
    void MoveBattlePosition();
    void SetVisible(bool visible) override;
    void SetVisibleBuffEffect(bool on);
    void HideForWorldBoss();
    void ProcessGravity() override;
    void ProcessMove() override;

    // Turns and returns

    void OnTurn();
    void ClearBuffCC();
    void OnTurnExtra();
    /// Whether the unit may act this turn.
    bool OnCommand();
    /// Has data, lives and is not held by crowd control.
    bool CanUseSkill() const;
    bool CanUseSkill(SKILL_TYPE type, bool bSelfRevival = false);
    void OnAvoid();
    void OnReturn(CCharacterBattle* actor, bool& bPlayPassiveSkill);
    void OnReturnFinishTurnOwner();
    void OnReturnFinishAll();
    void OnReturnFinishAttackerTeam(bool& started);
    void OnReturnFinishDefenderTeam();
    Shared<CBuff> FindBuffAdditiveActionOnTurnEnd();
    Shared<CBuff> FindBuffAttackerTeamActionOnTurnEnd();
    Shared<CBuff> FindBuffDefenderActionOnTurnEndNoCheck();
    Shared<CBuff> FindBuffDefenderActionOnTurnEnd();
    Shared<CBuff> FindBuffDefenderActionOnTurnEndFirstSkill();
    Shared<CBuff> FindBuffResourceCharage();
    std::vector<Shared<CBuff>> GetBuffListByType(BUFF_TYPE type) const;
    bool CheckSealAdditiveAttack();
    void SetCallBackTurnFinish(std::function<void(CCharacterBattle&)> callback) {
        OnTurnFinishCallBack = std::move(callback);
    }
    void OnTurnFinish();
    void OnBattleFinish();

    // Skill use

    ELEMENT_SUPERIORITY_TYPE CheckElementWin(CCharacterBattle* attacker);
    bool FindBuffElementSuperiority();
    bool CanSelectSkill(SKILL_TYPE type);
    bool FindBuffSkillUsingCondition(SKILL_TYPE type);
    bool CanUseBurstSkill();
    SKILL_TYPE CanUseBurstCurrentSkill();
    bool CheckBurstIsLock(SKILL_TYPE type);
    bool IsBurstSkillSelected() const;
    bool SelectBurstSkill(SKILL_TYPE type);
    void SetBurstEffect(bool on);
    void DarkSceneEnd(bool bImmediately);
    bool CanUseStrikeSkill();
    bool CanUseStrikeFinishSkill();
    bool CanUseBackupSkill();
    AI_TYPE GetSkillAIType(SKILL_TYPE type) const;
    /// False when the reserved skill cannot start.
    bool UseSkill();
    void SkillFire();
    void EventSkillFinish();
    void SetStealthMaterial(bool set);
    Shared<CBuff> FindBuffChangeTargetRange();
    int GetAPBuffedValue(int cost);
    void SkillSimulation();

    // Clip events of the battle, and the dark scene

    void EventCamera(std::string argument);
    /// The camera move of `EventCamera`, for callers that have the values.
    void EventCameraByType(SKILL_FOCUS_TYPE focus, float followDuration, Vec3 offset);
    /// The camera moves of a clip played outside a battle; false in a scene without any.
    bool EventCameraOutsideBattle(SKILL_FOCUS_TYPE focus, float followDuration, Vec3 offset);
    void EventDarkSceneStart(std::string argument);
    void EventDarkSceneChange(std::string visibility);
    void EventDarkSceneEnd();
    void EventCharacterVisibility(std::string visibility);
    void EventCharacterVisibilityByType(VISIBILITY_TYPE visibility);
    void EventCallStriker();
    void EventAdditiveAttack();
    void EventSkillChainReadyFinish();
    void EventSkillChainFinish();
    void EventFlushPostponeEvent();
    void EventResetPostponeEvent();
    void EventEntryFinish();
    void EventResultFinish();
    void EventTargetCloseTogether(float duration);
    void EventEnemyScale(float scale);
    void EventApproach(std::string argument);
    void EventReturn();
    void EventScreenText(std::string key);
    void EventAdditiveSceneLoad(std::string sceneName);
    void EventAdditiveSceneUnload(std::string sceneName);
    void EventSummonCharacter(int spawnID);
    void DarkSceneStart(VISIBILITY_TYPE visibility, float darkness, float duration, bool transparent);
    void MakeVisiblityList(VISIBILITY_TYPE visibility, std::vector<CCharacterBattle*>& show,
                           std::vector<CCharacterBattle*>& hide);
    void HoldMessage();
    Shared<CBuff> FindBuffCallBackup();
    Shared<CBuff> FindBuffAdditiveAttackOnEvent(CCharacterBattle* target);
    std::vector<CCharacterBattle*> GetEffectTarget();
    int DamageSimulation(CCharacterBattle* defender, const RowList<CDamageTemplet>& damages);
    void Escape();
    void DeckChangeShow();
    void DeckChangeHide();
    /// The player taps the unit to choose it as the target.
    void OnPointerClick(const PointerEvent& event) override;

    // Buff list

    const std::vector<Shared<CBuff>>& BuffList() const { return m_BuffList; }
    void AddBuff(Shared<CBuff> buff);
    void RemoveBuff(Shared<CBuff> buff, bool showEffect);
    void RemoveBuff(BUFF_TYPE type);
    void RemoveBuffByStrID(std::string_view id);
    /// Removes up to `count` removable buffs of one side; true when any went.
    bool RemoveBuffs(bool debuff, int count);
    void RemoveBuffOnSkillFinish();
    void RemoveBuffOnSkillChainFinish();
    void RemoveBuffOnBreakFinish();
    void RemoveBuffOnBreakEnter();
    void RemoveBuffOnSkillFinishAllCharacter();
    void ConsumeUsedHitOverBuffOnSkillFinish();
    void ConsumeUsedHitOverBuffOnSkillFinishAllCharacter();
    void UpdateOnHitOverBuff();
    void ExtendBuff(bool debuff, int turns);
    void ClearBuffFinishDuration();
    void ClearBuffStartBreak();
    void ClearBuffByCaster(int64_t uid);
    void SetCCFreeze(BUFF_CC_TYPE type);
    Shared<CBuff> FindBuffByType(BUFF_TYPE type) const;
    Shared<CBuff> FindBuffeReceiveHeal() const;
    Shared<CBuff> FindBuff(std::string_view id) const;
    Shared<CBuff> FindBuffByPriorityGroup(int group) const;
    Shared<CBuff> FindBuffByTypeNotOverlap(BUFF_TYPE type, STAT_TYPE statType, bool debuff) const;
    Shared<CBuff> FindBuffCCType(const Shared<CBuff>& skip) const;
    Shared<CBuff> FindBuffShield() const;
    bool HasBuff(bool debuff) const;
    int GetBuffCount(bool debuff) const;
    std::vector<Shared<CBuff>> GetBuffList(bool debuff) const;
    bool IsExistStatBuff(STAT_TYPE statType, bool debuff) const;
    int CheckHasBuffToolTipIDList(const std::vector<int>& toolTipIDs) const;
    Shared<CBuff> GetBuffByToolTipID(int toolTipID, BUFF_TYPE type) const;
    int GetBuffStackByToolTipID(int toolTipID) const;
    static bool IsDotBuffType(BUFF_TYPE type) {
        return type >= BUFF_TYPE::BT_DOT_BURN && type <= BUFF_TYPE::BT_DOT_PUNISH;
    }
    bool IsDotBuffCreationBlocked(BUFF_TYPE type) const;
    int GetDotLimitCount() const;
    int GetDotBuffCount() const;
    Shared<CBuff> FindOldestDotBuff() const;
    void RefreshStackStatBuffs(int toolTipID);
    bool CanRefreshStackStat() const;
    void RefreshHPByStatChange(int oldHP, int oldMaxHP);
    void UpdateBuffIcon();

    // The buffs of one trigger of the unit's skills. The second flag is absent, true or false.
    void CreatePassiveBuff(bool flag = false, std::optional<bool> flag2 = {});
    void CreateOnSpawnBuff(bool flag = false, std::optional<bool> flag2 = {});
    void OnCreateOnTurnChange();
    void OnCreateSkillFinishImmediately();
    void EventSkillFinishOther();
    void EventSkillStartOtherTeam();
    void EventSkillStartOtherEnemy();

    // Buffs that change damage, and the battle log

    void FindBuffAdditionalDamage(int& rate, CCharacterBattle* defender);
    void FindBuffDamageReduce(int& rate, CCharacterBattle* attacker);
    void GetBuffDamgeFinalReduce(int& rate, CCharacterBattle* attacker);
    Shared<CBuff> FindBuffWGInvincible(CCharacterBattle* attacker);
    void FindBuffWGDamageReduce(int& add, int& rate, CCharacterBattle* attacker);
    bool FindBuffElementInferiority();
    int FindBuffElementDamageRate();
    int FindBuffEnemyTeamDecreaseDamageRate();
    int GetAttackStat();
    Shared<CBuff> FindBuffShareDamage();
    Shared<CBuff> FindBuffShareMultiDamage(CCharacterBattle* caster);
    Shared<CBuff> FindBuffSecondTrigger();
    Shared<CBuff> FindBuff2000065();
    Shared<CBuff> FindBuffSealCounter();
    Shared<CBuff> FindBuffOnSkillFinish();
    int GetDotDamageIncreaseBuffValue(BUFF_TYPE dotType);
    int GetDot2000092ActionGaugeEnhanceValue();
    static bool IsCommonDotEnhanceTarget(BUFF_TYPE dotType);
    static BUFF_TYPE GetSpecificDotEnhanceBuffType(BUFF_TYPE dotType);
    bool CheckStealth();
    void InitTurnLimitDamage(bool resetCurrent);
    bool CheckElementEqual(int element);
    bool CheckClassEqual(int classType);
    std::string GetUseTriggerName();
    std::vector<int> GetBuffLog();
    std::vector<WSTurnRecord> GetTurnRecordLog();
    void ResetMaxHPRate();
    void TestSpeicalAttack();

    CMovingProcess m_MovingProcess;
    Handle<Node> BattleTransform;  ///< The unit's own place on the current battle position.
    Handle<CPass> Pass;
    MOVING_STATE MovingState = MOVING_STATE::NONE;
    Handle<CHeadUI> HeadUI;
    Handle<CHudBossGauge> BossGauge;  ///< Only for named monsters and bosses.
    Shared<CSkill> UsingSkill;
    bool IsNotDie = false;        ///< Damage may bring it to 0 HP, but it does not die.
    int TurnLimitMaxDamage = -1;  ///< -1 is no limit.
    int TurnLimitCurrentDamage = 0;
    int RandomAdditiveActionSpeed = 0;  ///< Added to the speed on each tick until the first turn.
    int TurnCount = 0;
    bool IsPassTurn = false;
    bool IsChanged = false;  ///< Swapped in by a character change; cleared at the turn's end.
    int m_nShieldMax = 0;    ///< The shield when it was set, for the gauge.
    int m_nShieldHP = 0;
    int LoseHP = 0;  ///< What a boss has lost outside rage.
    float HPRateChargeCP = 1;
    Handle<Node> TurnEffect;
    Handle<CCharacterBattle> TargetCharacter;
    Handle<CCharacterBattle> SubTargetCharacter;
    int m_RemainTurnCount = 0;  ///< Turns before an enemy of a gold or experience dungeon escapes.
    std::function<void(CCharacterBattle&)> OnTurnFinishCallBack;  ///< Runs once.
    std::vector<Shared<CSkillRecord>> SkillRecordList;
    bool IsTurnOwner = false;
    Shared<CRageManager> m_RageManager;
    std::vector<Shared<CBuff>> m_BuffList;  ///< In the order of addition.
    bool m_bClearingBuffs = false;          ///< No buff is added meanwhile.
    std::deque<CBuffEffectData> m_BuffEffectDataQueue;
    float m_fBuffEffectInterval = 0;
    std::string AdditiveSceneName;
    std::function<void(int)> OnAddDamage;

private:
    void OnCreated() override;
    void PhysicsUpdate() override;

    /// Puts the unit exactly on its own place and facing.
    void PlaceOnBattleTransform();
    /// The movement state's part of the physics step; false when the step ends there.
    bool ProcessMovingState();
    /// Shows the next queued buff notice, at most one every `INTERVAL_BUFF_EFFECT`.
    void DrainBuffEffectQueue();

    /// The turn owner's extra turn or extra action at the end of its turn; true when an action started.
    bool StartTurnOwnerExtraAction();
    /// The sound and first particle of a plain hit, at the unit's camera target.
    void PlaySharedHitLook();
    /// The outcome of the skill in use on each enemy it reaches, decided before any hit lands.
    void DecideDamageRates(CTeam* enemies);
    /// What every turn owner does last: rage, buff turns, resource charge, icons.
    void RunTurnEnd();
    /// A team member's action-gauge boost at the end of a turn.
    void GainActionGauge(CBuff& buff);
    Shared<CBuff> FindBuffDefenderOfType(BUFF_TYPE type);

    void RemoveOldestDotBuffsForNewDot();
    void RemoveOldestDotBuffsOverLimit();
    Routine SetCCFreezeCoroutine(BUFF_CC_TYPE type);
    /// The chain's finish: the display's effect, then a moment of standstill.
    Routine ShowChainFinish();
    /// A walk on a straight line at one speed, outside the movement states.
    Routine MoveStraight(Vec3 destination, float duration);

    int m_nActionPoint = 0;
    int m_nHP = 0;
    int m_nAP = 0;

    REFLECT(CCharacterBattle, EventCamera, EventCharacterVisibility, EventDarkSceneStart, EventDarkSceneChange,
            EventDarkSceneEnd, EventCallStriker, EventAdditiveAttack, EventSkillChainReadyFinish, EventSkillChainFinish,
            EventFlushPostponeEvent, EventResetPostponeEvent, EventEntryFinish, EventResultFinish,
            EventTargetCloseTogether, EventEnemyScale, EventApproach, EventReturn, EventScreenText,
            EventAdditiveSceneLoad, EventAdditiveSceneUnload, EventSummonCharacter, EventSkillFinish)
};

namespace CExtension {

/// Alive and not hidden by stealth: what a skill can aim at.
inline bool IsSelectableTarget(CCharacterBattle* unit) { return unit && unit->IsAlive() && !unit->CheckStealth(); }

}  // namespace CExtension
