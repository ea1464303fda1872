#pragma once

#include "base/handle.h"
#include "base/ordered_map.h"
#include "base/pointers.h"
#include "battle/flow/team.h"
#include "data/characters/character_type_enums.h"
#include "data/dungeons/dungeon_records.h"
#include "data/enums/character_enums.h"
#include "data/enums/dungeon_enums.h"
#include "data/enums/menu_enums.h"
#include "data/table.h"
#include "engine/scene/behaviour.h"
#include "engine/tween/tween.h"
#include "foundation/observer.h"
#include "foundation/state_machine.h"
#include "player/contents/dungeon_result.h"
#include "player/player_enums.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class AudioClip;
class CBattleMissionLogInfo;
class CBattlePosition;
class CCharacterBattle;
class CCharacterData;
class CStateBattle;
class CUIHud;
class CUIRepeatBattleInfo;
class CUIRewardInfo;
class CWorldRender;
class CSpawnData;
class CSpawnPack;
struct CDungeonSpawnTemplet;
struct CDungeonTemplet;
struct CInfiltrateSatelliteDungeonData;
struct CWebRES_DungeonComplete;
struct CWebRES_PVPFinish;
struct CWebRES_PVPFinishArena;
struct CWorldBossDeckData;

/// The battle scene: the dungeon being fought, its two teams, its waves and the state machine that runs the battle
/// from the entry to the result. Every other battle class reaches it through `Instance`.
class CDungeonScene : public Behaviour, public IEventHandler {
public:
    static constexpr int BossTotalDamageDebug = 0;
    static constexpr float TICK_INTERVAL = 0.1f;             ///< Seconds between action-point ticks.
    static constexpr float DISTANCE_CHARACTER_SPAWN = 5.0f;  ///< Behind its slot, where a user unit appears.
    static constexpr float INTERVAL_SPAWN = 0.2f;            ///< Seconds between two enemies of a wave.
    static constexpr float TOTAL_SPAWN_TIME = 1.0f;          ///< Seconds of the spawn dissolve.

    /// Null outside a battle.
    static CDungeonScene* Instance() { return s_Instance.Get(); }

    CDungeonScene();

    // The state machine

    void CreateStateMachine();
    void ChangeState(BATTLE_STATE state);
    /// `NONE` while there is no state machine.
    BATTLE_STATE GetCurrentState() const;
    /// Whether the battle has reached its result, whose state reports it: nothing may end it a second time.
    bool IsAtResult() const {
        const BATTLE_STATE state = GetCurrentState();
        return state == BATTLE_STATE::RESULT || state == BATTLE_STATE::RESULT_PVP;
    }
    /// The current state when it is of that class.
    template <class State>
    State* GetCurrentState() const {
        if (!m_StateMachine) return nullptr;
        return dynamic_cast<State*>(m_StateMachine->CurState().Get());
    }
    const std::vector<Shared<CState>>& StateList() const { return m_StateList; }
    CCharacterBattle* GetTurnOwnerCharacter() const;
    CCharacterBattle* GetActiveCharacter() const;

    // Lifecycle and events

    void NotifyLoadingProgress(float progress);
    void InitPVPRealtimeWaitTime();
    Routine CoPVPRealTimeOut();
    void StopRepeatBattle();
    void ParseStatCapString(std::string_view text);
    void HandleEvent(IEventType type, const EventArgs& args) override;
    /// To the enemy team first, then to the user team.
    void Notify(IEventType type, const EventArgs& args = {});
    /// Tears the battle down before the scene is left.
    void Release(bool clearSpawnList);
    void SetVisibleWorldRender(bool visible);
    void SetActiveForCutScene(bool active);

    // Loading

    Routine LoadResource();
    virtual Routine LoadResourceSimulator();
    /// -1 for either HP leaves it to the data.
    virtual Awaited<Handle<CCharacterBattle>> LoadCharacter(Shared<CCharacterData> data, TEAM_TYPE teamType,
                                                            Handle<Node> slot, Vec3 offset, float scale, float hpRate,
                                                            int currentHP, int maxHP);
    virtual Awaited<Handle<CCharacterBattle>> LoadResultCharacter(Shared<CCharacterData> data, TEAM_TYPE teamType,
                                                                  Handle<Node> slot, Vec3 offset, float scale,
                                                                  float hpRate, int currentHP, int maxHP,
                                                                  bool bIgnoreCharacterDefaultScale);
    CCharacterBattle* GetGhostCharacter(int64_t uid, int characterIDBeforeChange, int costumeIDBeforeChange);
    int GetOriginalCharacterCostumeID(const CCharacterBattle* unit) const;
    void CheckChangeCharacter(CCharacterBattle*& unit);
    /// A daily-gift character gets its gift's buffs and keeps its share of the max HP that they change.
    static void ApplyDailyGiftBuff(CCharacterBattle& unit);

    // Waves, spawns and scenarios

    /// The packs of every position for the mode; false, with the error logged, when the battle cannot start.
    bool BuildWaves();
    /// False when there is no next wave.
    bool NextBattle();
    bool IsExistNextBattle() const;
    /// Another wave at the current position.
    bool IsExistNextSequence() const;
    /// A later position with a wave.
    bool IsExistNextBattlePosition() const;
    /// The positions that hold a wave; the stage marks count these.
    int TotalBattlePositionCount() const;
    Routine SpawnEnemy(std::function<void()> onFinish);
    /// The boss's hit points at its spawn in the modes that carry them over; -1 leaves them to its data.
    void BossSpawnHP(const CCharacterData& data, int& currentHP, int& maxHP);
    void SummonEnemy(CCharacterBattle* summoner, const CSpawnPack& pack, std::vector<CCharacterBattle*>& summoned);
    bool CheckScenario();
    bool CheckScenarioRepeatBattle() const;
    bool PrepareNextScenarioMode();

    // Scene buffs

    void CreateBattleStartDungeonSceneBuff(CTeam& team);
    void CreateDungeonSceneBuff(CCharacterBattle* unit);
    void CreateTowerElemetnalWeakBuff(CCharacterBattle* unit);
    void CreateRuinIslandBuff(CCharacterBattle* unit);
    void CreateRuinIslandTeamBuff(CCharacterBattle* unit);
    void CreateRuinIslandWeatherBuff(CCharacterBattle* unit);
    void CreateTrustBuff(CCharacterBattle* unit);
    void RemoveBattleEndDungeonSceneBuff(CTeam& team);
    void RemoveRuinIslnadBuff(CCharacterBattle* unit);
    void RemoveRuinIslandTeamBuff(CCharacterBattle* unit);
    void RemoveRuinIslandWeatherBuff(CCharacterBattle* unit);

    // World boss and deck change

    bool CheckWorldBossConditions(CCharacterBattle* nextUnit);
    bool IsWorldBossClear();
    bool IsWorldBossChangeCondition();
    bool IsWorldBossBossSpecialAttackCondition();
    Routine ChangeBoss();
    void WorldBossSpecialAttack();
    void WorldBossFinishAttack();
    float GetWorldBossCharacterHPRate(int64_t uid) const;
    bool IsEnableChangeDeck(bool bUserChange, bool bShowReason, bool bCheckAutoBattle);
    /// Takes the team off the field and brings that deck's units on, as they were when they left.
    void ChangeDeck(Shared<CWorldBossDeckData> deck);
    bool IsAutoChangeDeck(CCharacterBattle* nextUnit);
    void ChangeDeckAuto();

    // Missions, turn limits and penalties

    void SetTurnLimitCount(const CDungeonTemplet& dungeon);
    bool IsTurnOver() const;
    /// Checks the dungeon's clear missions that are not yet met, and copies each result into `newlyMet`.
    void CheckMissionClear(std::vector<uint8_t>& missions, std::vector<uint8_t>& newlyMet);
    void CheckMissionCondition(int missionID, int index, std::vector<uint8_t>& missions);
    bool IsClearBattleMission(DUNGEON_MISSION_TYPE type) const;
    void SetSuccessBattleMission(const Shared<CBattleMissionLogInfo>& mission);
    void UpdateBattleMission(const Shared<CBattleMissionLogInfo>& mission);
    bool IsPvpTurnPenalty();
    void UpdatePvpTurnPenalty();
    float GetTeamHpRate(TEAM_TYPE teamType) const;
    void UpdatePvpTeamHp(TEAM_TYPE teamType);
    std::vector<int> GetPveRemainsMemberHpRateList() const;
    /// A slot of that side is empty although the deck or the current pack has someone for it.
    bool IsExistDeadMember(TEAM_TYPE teamType) const;
    /// The position of the current wave, or null.
    Handle<CBattlePosition> CurrentBattlePosition() const;
    /// The pack of the current wave, or null.
    Shared<CSpawnPack> CurrentSpawnPack() const;
    /// Brings the fallen of a side back as ghosts, for a skill that targets them.
    void LoadDead(TEAM_TYPE teamType);
    /// The anchor of a side's slot in the current battle position; null when there is none.
    Handle<Node> BattleSlotTransform(TEAM_TYPE teamType, int index) const;
    /// The current wave's spawn entry at an enemy slot, when it names a monster.
    Shared<CSpawnData> SpawnEntryAt(int index) const;
    void UnLoadDead(TEAM_TYPE teamType, CCharacterBattle* keep);
    void GiveUpAnimationStop();
    static int GetKilledMonsterCount(const std::vector<int>& killed);
    void UpdatePveDungeonKillCount(const std::vector<int>& killed, CHARACTER_TYPE type);
    void UpdateExpKillCount(const std::vector<int>& killed, CHARACTER_TYPE type);
    void UpdateGoldJackpotCount(const std::vector<int>& killed, int justKilled);
    /// The enemies of the first `battles` waves.
    int GetSpwanEnemyCount(int battles) const;
    static bool IsPveGoldHiddenMonster(int characterID);
    static bool IsPveExpHiddenMonster(int characterID);
    static bool IsApplyAwakeningNodeAdventureLicense();
    void SetMaxSkillDamage(int damage) { MaxSkillDamage = std::max(MaxSkillDamage, damage); }
    CTeam* GetTeam(int64_t matchUserUID) const;

    // Completion

    void RequestDungeonComplete(std::optional<FINISH_TYPE> finishType = {});
    /// The battles that their content settles.
    void SetNewOpenedTowerElemental();
    void RuinIslandBattleComplete();
    void RuinIslandCompleteMainBoss();
    Routine CoRuinIslndCompletSpotBoss();
    void IrregularChaseComplete(int bossTotalDamage);
    void MonadGateComplete();
    /// The answer of a battle that no request reports, for the result window.
    CWebRES_DungeonComplete LocalCompleteAnswer(bool withDungeonID) const;
    /// After a battle tutorial, the automatic-battle option that the player had before it.
    static void RestoreTutorialAutoMode(const CDungeonTemplet& dungeon);
    bool CheckBattleEnd();
    void RetryDungeon();
    void ClearPvpTeam();
    void ProcessSkillQueue();
    void StartChaseTimeLimit();
    /// Tells the player that the chase's time is over once it is, if the battle is still being fought.
    Routine CoChaseTimeLimit();
    void InfiltrateSatelliteAttack();
    void PassTurn();
    void AllKill();
    void ResponseDungeonComplete(const CWebRES_DungeonComplete& answer);
    /// The report of the battle did not go through, and the player has been told: a give-up still leaves, and any other
    /// end counts as not cleared, so that the result window opens with its way out.
    void OnCompletionFailed();
    void ResponsePvpComplete(const CWebRES_PVPFinish& answer);
    void ResponsePvpArenaComplete(const CWebRES_PVPFinishArena& answer);
    void ResponsePvpRealTimeComplete();
    void DirectMoveAction();
    /// After a story dungeon's first clear, shows the characters that it makes recruitable; true when it does.
    bool StartRecruitCondition();
    Routine OpenPopupRecruitCondition(std::vector<Shared<CUIRewardInfo>> lines, std::string names);
    Routine CheckContentOpenPopup();
    void OnBtnContentExit(MENU_STATE menu);
    void CheckRepeatBattle();
    void PlayDungeonBGM(bool playIntro);
    void PlayDungeonBossBGM(CHARACTER_TYPE bossType);

    // Modes, read from the dungeon record

    bool IsRaidBoss() const { return IsMode(DUNGEON_MODE::DM_RAID_1) || IsMode(DUNGEON_MODE::DM_RAID_2); }
    bool IsRaidBossCountMission() const { return IsRaidBoss() && TurnLimitCount > 0; }
    bool IsScenarioMode() const { return IsPlayMode(DUNGEON_PLAY_MODE::DPM_SCENARIO); }
    bool IsPveRemains() const { return IsMode(DUNGEON_MODE::DM_REMAINS); }
    /// The asynchronous arena. Any battle against another player is this or `IsPvpRealtime`.
    bool IsPvp() const { return IsPlayMode(DUNGEON_PLAY_MODE::DPM_PVP); }
    bool IsIrregularChase() const { return IsMode(DUNGEON_MODE::DM_IRREGULAR_CHASE); }
    bool IsGuildDungeon() const { return IsMode(DUNGEON_MODE::DM_GUILD_DUNGEON); }
    bool IsGuildRaid() const {
        return IsMode(DUNGEON_MODE::DM_GUILD_RAID_SUB_BOSS) || IsMode(DUNGEON_MODE::DM_GUILD_RAID_MAIN_BOSS);
    }
    bool IsWorldBoss() const { return IsMode(DUNGEON_MODE::DM_WORLD_BOSS); }
    bool IsEventChallenge() const { return IsMode(DUNGEON_MODE::DM_EVENT_CHALLENGE); }
    bool IsPvpRealtime() const { return IsMode(DUNGEON_MODE::DM_PVP_REALTIME); }
    bool IsAdventureLicense() const {
        return IsMode(DUNGEON_MODE::DM_ADVENTURE_MISSION) || IsMode(DUNGEON_MODE::DM_ADVENTURE_CHALLENGE);
    }
    bool IsIrregularInfiltrate() const { return IsMode(DUNGEON_MODE::DM_IRREGULAR_INFILTRATE); }
    bool IsMonadGate() const { return IsMode(DUNGEON_MODE::DM_MONAD_BATTLE_1); }
    bool IsMonadGateSingularity() const { return IsMode(DUNGEON_MODE::DM_MONAD_BATTLE_2); }
    bool IsUseBossTurn() const { return IsWorldBoss(); }

    // Counters

    int UserTurnCount() const { return m_nUserTurnCount; }
    /// The first call after the start is swallowed, so the count leaves out the first turn.
    void SetUserTurnCount(int count);
    int BossTurnCount() const { return m_nBossTurnCount; }
    void SetBossTurnCount(int count);
    int TurnIndex() const { return m_nTurnIndex; }

    // Dungeon and story
    Row<CDungeonTemplet> DungeonTemplet;  ///< Never null once the battle has started.
    int ScenarioID = 0;
    BATTLE_STATE NextStateAfterScenario = BATTLE_STATE::NONE;
    int m_nScenarioSequenceIndex = 0;

    // Special actions
    bool IsUseWorldBossSpecialAttack = false;
    bool IsUseWorldBossFinishAttack = false;
    bool IsWorldBossChange = false;
    bool IsGiveUpToWin = false;
    bool IsUseInfiltrateSatelliteAttack = false;
    Shared<CInfiltrateSatelliteDungeonData> SatelliteDungeonData;
    bool IsUseFusionChar = false;
    bool IsRetry = false;
    bool IsReleaseScene = false;  ///< Only while `Release` runs.

    // State machine
    Handle<CStateMachine> m_StateMachine;
    std::vector<Shared<CState>> m_StateList;  ///< In `BATTLE_STATE` order.

    // Result and interface
    FINISH_TYPE FinishType = FINISH_TYPE::FAIL;
    FINISH_TYPE RequestFinishType = FINISH_TYPE::FAIL;
    int RequestAutoClear = 0;
    Handle<CUIHud> Hud;
    Handle<CUIRepeatBattleInfo> RepeatBattleInfo;
    std::vector<uint8_t> m_MissionClears;        ///< As they were at the start.
    std::vector<uint8_t> m_ChangeMissionClears;  ///< Cleared by this battle.

    // Teams
    int64_t m_nMonsterUID = 100000000000;  ///< The next id of a spawned or summoned monster.
    CTeam m_UserTeam{TEAM_TYPE::USER};
    CTeam m_EnemyTeam{TEAM_TYPE::ENEMY};
    OrderedMap<int64_t, CTeam*> m_TeamDicByUserUID;  ///< Real-time battle: each side by its match user.

    // Counters and timers
    int m_nUserTurnCount = 0;
    int m_nBossTurnCount = 0;
    int m_nWorldBossChangeTargetDamage = 0;
    bool m_bWorldBossAutoChangeDeck = false;
    bool m_bWorldBossAlreadyChangeTeam = false;
    float m_PVPRealtimeWaitTime = 0;
    float m_PVPRealtimeWaitStartTime = 0;
    int m_nTurnIndex = 0;
    bool m_bFirstTurnSkip = true;
    bool IsBattleChainUnLock = true;
    int TotalSpawnDataCount = 0;
    float TimeTotalPlay = 0;
    int TurnLimitCount = 0;  ///< 0 for none.
    Tween DeckChangeTween;
    Tween InfiltrateSatelliteAttackTween;
    int DeckChangeRemainTurnCount = 0;
    int DeckChangeIntervalLimitCount = 0;
    int PvpPenaltyLevel = 0;
    int PvpPenaltyTurnCount = 0;
    int PvpPenaltyMaxTurnCount = 0;
    int PvpPenaltyDmgRate = 0;
    int PvpHealReduceRate = 0;

    // World and positions
    GAME_TYPE m_eGameType = GAME_TYPE::QTM;
    Handle<CWorldRender> m_WorldRender;
    std::vector<Handle<CBattlePosition>> m_BattlePositons;
    int BattlePositionIndex = 0;
    int BattleSequenceIndex = 0;
    bool IsLastBattle = false;
    std::vector<int> BattleSpwanCountList;
    Handle<CBattlePosition> m_ResultPosition;
    Handle<CBattlePosition> m_ScenarioPosition;

    // Auto, practice and chain order
    bool AutoModeCheck = false;
    bool m_bAutoModeBackUp = false;
    bool IsSkillPracticeMode = false;
    bool IsChangedChainSequence = false;

    // Damage records
    int MaxSkillDamage = 0;
    int DummyDamage = 0;

    // Other
    OrderedMap<int64_t, Handle<CCharacterBattle>> m_TempCharacterBattleDic;  ///< Kept ready off the field.
    OrderedMap<STAT_TYPE, int> m_StatCapDic;
    RoutineHandle m_CoRuinIslandBattle;
    float loadingTestValue = 0;
    RoutineHandle m_CoProcessSkill;

protected:
    void OnCreated() override;
    void OnDestroy() override;
    void Start() override;

private:
    /// The user-turn count on the dungeon panel and the boss gauge; the world boss shows its own count.
    void ShowUserTurnCount(int count);
    /// A pack for one spawn row that the server listed, by mode.
    Shared<CSpawnPack> MakeServerPack(const CDungeonSpawnTemplet& spawn) const;
    /// The monad gate's buffs of an enemy about to spawn; `isRandomOne` for the one that the gate's draw chose.
    void GiveMonadGateBuffs(const Shared<CCharacterData>& data, bool isRandomOne) const;
    Routine CoStart();
    Routine CoProcessSkillQ();
    /// A battle that cannot be set up goes back to the lobby.
    void LeaveUnstartedBattle();
    void GetSkillSkipIllust(const CTeam& team) const;
    /// The special attacker and the second deck, loaded off the field before the battle.
    void LoadWorldBossStandby();
    /// Null when it cannot be loaded.
    CCharacterBattle* LoadStandbyCharacter(Shared<CCharacterData> data, int slot);
    /// Tells the battle server that this side has loaded, and waits until both have.
    Routine CoPvpRealtimeGameReady();
    bool IsMode(DUNGEON_MODE mode) const;
    bool IsPlayMode(DUNGEON_PLAY_MODE mode) const;

    /// Held from the loading until the scene is released, so that a win finds it read and decoded.
    std::vector<std::shared_ptr<AudioClip>> m_ResultMusic;

    static inline Handle<CDungeonScene> s_Instance;

    REFLECT(CDungeonScene, Optional(m_WorldRender), m_BattlePositons, m_ResultPosition, m_ScenarioPosition)
};
