/*
 * Runs a battle as a cycle of sub-states: ticks go on until a unit's turn is ready, that unit
 * becomes active, gets its command, plays a skill and returns. A coroutine advances the ticks,
 * `OnUpdate` counts down the timed sub-states, and `ChangeSubState` does the work of entering each
 * one. They share `ActiveCharacter`, `TurnTime` and the chain fields. Entering a sub-state may
 * change it again at once, so the current one can differ after the call. In a real-time match the
 * chosen skill goes to the server first, and `OnPlaySkill` plays it.
 */
#include "battle/flow/states/state_battle.h"
#include "base/format.h"
#include "battle/rules/ai_manager.h"
#include "features/realtime/model/match.h"
#include "features/realtime/model/room.h"
#include "features/realtime/realtime_manager.h"

#include "battle/flow/dungeon_scene.h"
#include "battle/flow/team.h"
#include "battle/rules/battle_manager.h"
#include "battle/rules/battle_position.h"
#include "battle/rules/rage_manager.h"
#include "battle/rules/skill.h"
#include "battle/rules/skill_manager.h"
#include "battle/rules/skill_record.h"
#include "battle/units/character_battle.h"
#include "battle/units/unit_scene.h"
#include "data/characters/character_tables.h"
#include "data/dungeons/dungeon_records.h"
#include "engine/log.h"
#include "engine/scene/clock.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "foundation/common_define.h"
#include "foundation/option.h"
#include "player/characters/character_data.h"
#include "player/player.h"
#include "presentation/camera/camera_controller.h"
#include "ui/battle/hud.h"
#include "ui/battle/hud_boss_gauge.h"

#include <algorithm>

namespace {

// A missing scene is a broken precondition, so it throws, and callers can use the reference
// without a check.
CDungeonScene& Scene() {
    CDungeonScene* scene = CDungeonScene::Instance();
    if (!scene) throw std::logic_error("the battle state runs without a battle scene");
    return *scene;
}

CBattleManager& Manager() {
    const Handle<CBattleManager> manager = CBattleManager::Instance();
    if (!manager) throw std::logic_error("the battle state runs without a battle manager");
    return *manager.Get();
}

// In the logs 0 stands for no unit.
int IDOf(const Handle<CCharacterBattle>& unit) { return unit ? unit->ID() : 0; }

CPvpRealtimeMatch& RealtimeMatch() { return CPVPRealTimeManager::PRMInstance().PvpRealtimeMatch(); }

/// Between turns the camera takes in the whole field of the current battle position.
void CenterCamera() {
    const Handle<CCameraController> camera = CCameraController::Instance();
    if (!camera) return;
    const CBattlePosition* position = UnitScene::CurrentBattlePosition();
    // Without a battle position the mode is still switched, with an empty handle to look at.
    camera->SetCameraMode(CAMERA_MODE::CENTER, position ? position->m_CameraLookAt : Handle<Node>(), TEAM_TYPE::USER);
}

/// The skills a command may choose.
constexpr SKILL_TYPE COMMAND_SKILLS[] = {SKILL_TYPE::SKT_FIRST, SKILL_TYPE::SKT_SECOND, SKILL_TYPE::SKT_ULTIMATE};

}  // namespace

/// Every battle unit that the battle manager knows, in its order.
std::vector<CCharacterBattle*> BattleUnits() {
    std::vector<CCharacterBattle*> units;
    const Handle<CBattleManager> manager = CBattleManager::Instance();
    // Unlike `Manager`, a missing manager gives an empty list here, so loops over the result
    // simply do nothing.
    if (!manager) return units;
    // Empty entries and characters that are not battle units fail the cast and are left out.
    for (const auto& [uid, character] : manager->m_dicCharacterList)
        if (auto* unit = dynamic_cast<CCharacterBattle*>(character.Get())) units.push_back(unit);
    return units;
}

// The list is a snapshot: a unit that dies while a caller loops over it is still visited.
std::vector<CCharacterBattle*> LivingBattleUnits() {
    std::vector<CCharacterBattle*> units = BattleUnits();
    std::erase_if(units, [](CCharacterBattle* unit) { return !unit->IsAlive(); });
    return units;
}

// Start and end

void CStateBattle::OnStart() {
    m_ShowPenalty = false;
    // Both fields are set directly first, so that the change below starts from a known sub-state
    // and not from one left over from an earlier battle.
    PrvSubState = CurSubState = SUB_STATE::TICK;
    ChainType = CHAIN_TYPE::NONE;
    ChainSequence = 0;

    CDungeonScene& scene = Scene();
    if (scene.Hud) scene.Hud->SetVisible(true);
    if (const Handle<CCameraController> camera = CCameraController::Instance()) camera->IsFixedUpdate = false;
    m_UpdateTickCoroutine = StartCoroutine(UpdateTickCoroutine());
    // The sub-state already has this value, but going through the change runs its entry work: the
    // camera is centred, the active unit is cleared and the fallen are taken off the field.
    ChangeSubState(SUB_STATE::TICK);

    if (scene.IsPvpRealtime()) {
        // Both clients take the head-start draws in the server's order of the two players.
        if (!CPVPRealTimeManager::IsNull()) {
            const CPvpRealtimeMatch& match = CPVPRealTimeManager::PRMInstance().PvpRealtimeMatch();
            for (int order = 0; order < 2; ++order)
                if (CTeam* team = scene.GetTeam(match.GetMatchUserUID(order))) team->InitializeActionPoint();
        }
        scene.ProcessSkillQueue();
    } else {
        scene.m_UserTeam.InitializeActionPoint();
        scene.m_EnemyTeam.InitializeActionPoint();
    }
    if (scene.IsIrregularChase()) scene.StartChaseTimeLimit();
    CreateBattleMissions();
    scene.CreateBattleStartDungeonSceneBuff(scene.m_UserTeam);
    CState::OnStart();
}

void CStateBattle::CreateBattleMissions() {
    CDungeonScene& scene = Scene();
    if (!scene.DungeonTemplet) return;
    const CDungeonTemplet& dungeon = *scene.DungeonTemplet;
    const std::vector<int>& missions = dungeon.ClearMissionIDList;
    const bool tutorial = dungeon.DungeonPlayMode == DUNGEON_PLAY_MODE::DPM_TUTORIAL &&
                          CDungeonDataManager::IsBattleTutorialArea(dungeon.AreaID);
    // The last-wave flag is only raised by moving on to a later wave, so the one wave of a single-wave stage is
    // recognised by having none after it.
    const bool lastWave = scene.IsLastBattle || !scene.IsExistNextBattle();
    if (tutorial) {
        // A tutorial area with exactly one spawn entry is left out, while one with several gets
        // its mission info on the last wave even if its mission list is empty. Other stages need
        // at least one mission.
        if (dungeon.SpawnIDList.size() == 1 || !lastWave) return;
    } else if (missions.empty() || !lastWave) {
        return;
    }
    const MissionFlags stored = CDungeonDataManager::Instance().GetDungeonMissionClears(dungeon.ID);
    // Without stored clears each mission starts at 0, so three missions give {0, 0, 0}.
    Manager().CreateBattleMissionInfo(missions, stored ? *stored : std::vector<uint8_t>(missions.size(), 0));
}

void CStateBattle::OnEnd() {
    // Unlike its start, the end of the battle runs no one-shot hook.
    if (m_UpdateTickCoroutine) StopCoroutine(m_UpdateTickCoroutine);
    // The tick loop has no exit of its own and runs until it is stopped here. Dropping the handle
    // keeps a second end from stopping it again.
    m_UpdateTickCoroutine = {};
}

// Ticks once a frame, but only in the tick sub-state and while no turn is ready. Otherwise it just
// looks again after each tick interval, so a turn in progress freezes the manager's ticks without
// stopping the loop.
Routine CStateBattle::UpdateTickCoroutine() {
    for (;;) {
        if (IsStopBattleStart) {
            co_await EndOfFrame();
            continue;
        }
        const bool ticking = CurSubState == SUB_STATE::TICK;
        // The revive change is tried before the tick and takes the frame for itself, so no tick
        // can make another unit ready in between.
        if (ticking && TryRunReviveChangeCharacter()) {
            co_await NextFrame();
        } else if (ticking && !Manager().IsTurnReady()) {
            Manager().UpdateTick();
            co_await NextFrame();
        } else {
            co_await TICK_INTERVAL_CACHE;
        }
    }
}

// The frame

void CStateBattle::OnUpdate() {
    CDungeonScene& scene = Scene();
    // Play time runs on in every sub-state, waits and holds included.
    scene.TimeTotalPlay += Time::Delta();
    switch (CurSubState) {
        case SUB_STATE::TICK: UpdateTick(); break;
        case SUB_STATE::TURN:
            if (CountDown()) ChangeSubState(SUB_STATE::COMMAND);
            break;
        case SUB_STATE::TURN_EXTRA:
            if (CountDown()) ChangeSubState(SUB_STATE::PLAY_SKILL);
            break;
        case SUB_STATE::BREAK_ENTER:
            if (CountDown()) ChangeSubState(SUB_STATE::RETURN);
            break;
        case SUB_STATE::COMMAND: UpdateCommand(); break;
        case SUB_STATE::RETURN:
        case SUB_STATE::HOLD:
            if (scene.IsPvpRealtime()) UpdatePvpRealtimeWait();
            break;
        default: break;
    }
}

// Shared by the three timed sub-states, each of which sets `TurnTime` on entry. A time of 0, as
// the simulator gets for its turns, is over at the first call, because 0 minus the frame's time is
// not above 0.
bool CStateBattle::CountDown() {
    TurnTime -= Time::Delta();
    return TurnTime <= 0;
}

void CStateBattle::UpdateTick() {
    if (TryRunReviveChangeCharacter() || !Manager().IsTurnReady()) return;
    CCharacterBattle* unit = Manager().GetCharacterTurnQueue();
    if (!unit) return;

    CDungeonScene& scene = Scene();
    // The turn is counted before the limit is checked, so the check already includes it, and a
    // unit whose turn is over the limit is never activated.
    ++scene.m_nTurnIndex;
    // The turn of an enemy that is no boss raises only the overall index. Only a boss's turn uses
    // up the turns remaining for the deck change.
    if (unit->TeamType == TEAM_TYPE::USER) {
        scene.SetUserTurnCount(scene.UserTurnCount() + 1);
    } else if (unit->IsBoss()) {
        scene.SetBossTurnCount(scene.BossTurnCount() + 1);
        --scene.DeckChangeRemainTurnCount;
    }

    if (scene.IsTurnOver()) {
        // A battle against a world boss answers the end of its turns with the finishing attack
        // instead of the result state. Once that attack has been used, nothing more is started
        // here.
        if (!scene.IsWorldBoss())
            scene.ChangeState(BATTLE_STATE::RESULT);
        else if (!scene.IsUseWorldBossFinishAttack)
            scene.WorldBossFinishAttack();
        return;
    }
    if (scene.CheckWorldBossConditions(unit)) return;

    if (scene.IsSkillPracticeMode) {
        // These refills come before the activation below, so the turn already starts with them.
        // The AP goes to the acting unit alone, the health to every unit with character data,
        // enemies included.
        unit->SetAP(CCommonDefine::MAX_AP());
        if (CSkillManager* skills = unit->SkillManager()) skills->AddCoolMax();
        for (CCharacterBattle* other : BattleUnits())
            if (other->CharacterData) other->AddHP(other->CharacterData->MaxHP());
    }
    if (scene.IsPvpRealtime()) {
        // The field skill of the turn changes the stats of every unit on the field.
        RealtimeMatch().SetFieldSkill(scene.TurnIndex());
        if (const Handle<CUIHud> hud = scene.Hud) hud->UpdateFieldSkill();
        for (CCharacterBattle* other : BattleUnits()) {
            if (!other->CharacterData) continue;
            // Marking and checking in one go makes the new field skill count before `OnActivate`
            // writes each unit's speed to the log.
            other->CharacterData->SetStatDirty();
            other->CharacterData->CheckStatDirty();
        }
    }
    OnActivate(unit, true);
}

/// Who commands the unit now: nobody here in a developer build, the artificial intelligence, or the player.
bool CStateBattle::IsAutoCommanded(const CCharacterBattle& unit) const {
    // The order of these checks decides. The simulator commands both sides before any exclusion
    // applies, and the real-time check has to precede the team check, which would otherwise hand
    // the other player's units to the artificial intelligence.
    if (CPlayer::IsQTMSimulator()) return true;
    if (!CPlayer::IsQTM()) return false;
    if (Scene().IsPvpRealtime()) return false;  // Only the server's messages move the other side's units.
    return unit.TeamType == TEAM_TYPE::ENEMY || COption::AutoMode();
}

void CStateBattle::UpdateCommand() {
    // This runs every frame of the command, and `IsCommandFinish` limits it to one choice. In a
    // real-time match the unit stays in this sub-state until the server answers, so without the
    // flag the choice would be made again each frame.
    if (CPlayer::IsQTMDev() || IsCommandFinish || !ActiveCharacter) return;
    const bool realtime = Scene().IsPvpRealtime() && CPlayer::IsQTM();
    if (realtime) {
        const CPvpRealtimeMatch& match = RealtimeMatch();
        // A match that is no longer running gives up the command. `UpdatePvpRealtimeWait` then
        // brings up the result from the return sub-state.
        if (!match.IsMatchStarted) return ChangeSubState(SUB_STATE::RETURN);
        // Only the player's own units, and only on automatic play or once the countdown ran out.
        if (!ActiveCharacter->IsMyTeam() || !(COption::AutoMode() || match.AutoCommand)) return;
    } else if (!IsAutoCommanded(*ActiveCharacter)) {
        return;
    }
    // The pointer is kept because the automatic play may make another unit active; the check below
    // compares the two.
    CCharacterBattle* unit = ActiveCharacter.Get();
    AutoPlay(unit);
    IsCommandFinish = true;
    // A command that chose nothing would leave the unit waiting here for good. A chain that has begun goes on after
    // its cut-in. In a real-time match the server's countdown decides instead.
    if (!realtime && CurSubState == SUB_STATE::COMMAND && ActiveCharacter == unit && ChainType == CHAIN_TYPE::NONE &&
        unit->ReservedSkillType() == SKILL_TYPE::SKT_NONE)
        PassCommand(*unit, "no usable skill or target");
}

void CStateBattle::AutoPlay(CCharacterBattle* unit) {
    if (!unit->CanUseSkill()) return;
    // Clearing the reservation first lets the callers tell afterwards whether anything was chosen:
    // `SKT_NONE` means that nothing was.
    unit->SetReservedSkillType(SKILL_TYPE::SKT_NONE);
    CAIManager::Instance()->AutoPlay(unit, *this);
}

// The way out of a command that cannot lead to a skill: the reason goes to the log and the unit
// goes straight to the return, past the skill sub-state.
void CStateBattle::PassCommand(CCharacterBattle& unit, std::string_view reason) {
    Log::Warning("{0} ({1}) has {2}; its turn passes", unit.ID(), unit.UID(), reason);
    unit.SetTurnEffect(false);
    ChangeSubState(SUB_STATE::RETURN);
}

// Called every frame of a hold or a return in a real-time match, and idle while the match runs.
// Once it is over, a hold first becomes a return, and a later call from there moves on to the
// result.
void CStateBattle::UpdatePvpRealtimeWait() {
    const CPvpRealtimeMatch& match = RealtimeMatch();
    if (match.IsMatchStarted) return;
    if (CurSubState == SUB_STATE::HOLD) return ChangeSubState(SUB_STATE::RETURN);
    CDungeonScene& scene = Scene();
    // Later frames still come through here, and this keeps them from entering the result state
    // again.
    if (scene.GetCurrentState() == BATTLE_STATE::RESULT_PVPREALTIME) return;
    // An onlooker waits until the room it watches is known.
    if (!match.IsMyMatch() && !CPVPRealTimeManager::PRMInstance().PvpRealtimeRoom().CurrentRoomData) return;
    const Shared<CPvpUserMatchInfo> user = match.GetMatchInfo(TEAM_TYPE::USER);
    const int64_t userUID = user ? user->MatchUserUID() : 0;
    // The outcome is told from the side of the `USER` team, for an onlooker too: with user 7 and
    // winner 7 it is `CLEAR`, with winner 9 it is `FAIL`.
    scene.FinishType = userUID == match.WinnerUID ? FINISH_TYPE::CLEAR : FINISH_TYPE::FAIL;
    scene.ChangeState(BATTLE_STATE::RESULT_PVPREALTIME);
}

// Sub-states

void CStateBattle::ChangeSubState(SUB_STATE state) {
    Log::Info("[ChangeSubState] : [{0}] -> [{1}]", EnumName(CurSubState), EnumName(state));
    // Both fields are written before the entry work, because that work can call this method again.
    // A command without a usable skill goes from `COMMAND` to `RETURN` within one outer call, and
    // the inner change must find `COMMAND` as its predecessor.
    PrvSubState = CurSubState;
    CurSubState = state;
    CDungeonScene& scene = Scene();
    switch (state) {
        case SUB_STATE::TICK:
            Log::Info("Tick {0}", IDOf(ActiveCharacter));
            CenterCamera();
            // Cleared only after the log line above, which still names the unit whose turn has
            // ended.
            ActiveCharacter = {};
            // An aim at the fallen that ended without its cast (a passed turn, a command taken over) shows them no
            // longer: between turns nobody waits on the field as a ghost.
            scene.UnLoadDead(TEAM_TYPE::USER, nullptr);
            scene.UnLoadDead(TEAM_TYPE::ENEMY, nullptr);
            if (scene.IsPvpTurnPenalty()) {
                // The hold comes before the penalty's coroutine, so that no tick runs and no turn
                // is handed out while the damage is dealt.
                ChangeSubState(SUB_STATE::HOLD);
                StartCoroutine(PvpAttackTeamPenaltyDmg(scene.PvpPenaltyDmgRate));
            }
            break;
        case SUB_STATE::TURN: EnterTurn(); break;
        case SUB_STATE::TURN_EXTRA:
            if (ActiveCharacter) ActiveCharacter->OnTurnExtra();
            TurnTime = CPlayer::IsQTMSimulator() ? 0 : TURN_TIME;
            break;
        case SUB_STATE::COMMAND: EnterCommand(); break;
        case SUB_STATE::PLAY_SKILL: EnterPlaySkill(); break;
        case SUB_STATE::PLAY_ESCAPE:
            if (ActiveCharacter) ActiveCharacter->SetTurnEffect(false);
            scene.m_UserTeam.SetTurnTargetEffect(false, nullptr, false);
            scene.m_EnemyTeam.SetTurnTargetEffect(false, nullptr, false);
            if (ActiveCharacter) ActiveCharacter->Escape();
            break;
        case SUB_STATE::BREAK_ENTER: TurnTime = BREAK_TIME; break;
        case SUB_STATE::RETURN: EnterReturn(); break;
        // Entering a hold does nothing. It only keeps ticks and countdowns from running until
        // another call changes the sub-state.
        case SUB_STATE::HOLD: break;
    }
}

void CStateBattle::EnterTurn() {
    if (!ActiveCharacter) return;
    CCharacterBattle* unit = ActiveCharacter.Get();
    unit->OnTurn();
    TurnTime = CPlayer::IsQTMSimulator() ? 0 : TURN_TIME;
    Manager().CreateBattleLog(unit);
    // The turn start may have sent the unit running.
    if (Scene().IsPvpRealtime() && CurSubState == SUB_STATE::TURN) {
        RealtimeMatch().RequestSkillTurn(*unit);
        // The hold stops the countdown of the turn, which would otherwise open the command here
        // without waiting for the server.
        ChangeSubState(SUB_STATE::HOLD);
    }
}

void CStateBattle::EnterCommand() {
    CCharacterBattle* unit = ActiveCharacter.Get();
    // The unit may have gone since its turn began; returning lets the battle go on without it.
    if (!unit) return ChangeSubState(SUB_STATE::RETURN);
    if (!unit->OnCommand()) {
        unit->SetTurnEffect(false);
        ChangeSubState(SUB_STATE::RETURN);
        if (unit->BossGauge) unit->BossGauge->SetSkillButtons();
        return;
    }
    // Left true by the previous command, the flag would keep `UpdateCommand` from acting in this
    // one.
    IsCommandFinish = false;
    const bool realtime = Scene().IsPvpRealtime();
    if (realtime) RealtimeMatch().ActivateCommand(unit->UID());
    // Nobody could command a unit none of whose skills may be used; in a real-time match the server decides.
    if (!realtime && std::ranges::none_of(COMMAND_SKILLS, [unit](SKILL_TYPE type) { return unit->CanUseSkill(type); }))
        return PassCommand(*unit, "no usable skill");
    // The other player's provoked units are commanded on that player's side.
    if ((!realtime || unit->IsMyTeam()) && !unit->GetBuffListByType(BUFF_TYPE::BT_AGGRO).empty()) {
        // A provoked unit gets no free choice, and with several such buffs the first in the list
        // decides. Setting the flag afterwards keeps `UpdateCommand` from choosing a second time
        // on the next frame.
        CAIManager::Instance()->AutoPlayAggro(unit, *this, unit->GetBuffListByType(BUFF_TYPE::BT_AGGRO).front());
        IsCommandFinish = true;
        if (CurSubState == SUB_STATE::COMMAND && unit->ReservedSkillType() == SKILL_TYPE::SKT_NONE)
            PassCommand(*unit, "no usable skill on its provoker");
    }
}

void CStateBattle::EnterPlaySkill() {
    CCharacterBattle* unit = ActiveCharacter.Get();
    CDungeonScene& scene = Scene();
    if (unit) unit->SetTurnEffect(false);
    scene.m_UserTeam.SetTurnTargetEffect(false, nullptr, false);
    scene.m_EnemyTeam.SetTurnTargetEffect(false, nullptr, false);
    // Checked only after the target marks are put out, so they vanish even when the active unit is
    // gone.
    if (!unit) return ChangeSubState(SUB_STATE::RETURN);
    const int changeTarget = CharacterTables::Instance().GetCharacterChangeTargetID(
        unit->ID(), CHARACTER_CHANGE_TYPE::ON_ACTIVE_SKILL_2, false);
    const CSkillManager* skills = unit->SkillManager();
    // Some units turn into another one when they use their second skill; a target ID of 0 means
    // there is no such change. `IsChanged` keeps a unit that has already changed from doing so
    // again, and it then plays the skill as usual.
    if (changeTarget != 0 && !unit->IsChanged && skills && skills->CurrentSkillType == SKILL_TYPE::SKT_SECOND) {
        ChangeCharacter(unit, changeTarget);
        return;
    }
    // When `UseSkill` returns false the skill has not started, so the finish is reported here at
    // once and the battle does not wait for it in this sub-state.
    if (!unit->UseSkill()) OnSkillFinish(unit);
}

void CStateBattle::EnterReturn() {
    Log::Info("Return. ActiveCharacter : {0}", IDOf(ActiveCharacter));
    if (CCharacterBattle* unit = ActiveCharacter.Get()) {
        unit->SetTurnEffect(false);
        CenterCamera();
        // Only a skill chain leaves something to clean up on the units: its buffs, and the mark
        // for the rage managers of over-named units. A backup chain just ends. Either way the next
        // turn starts with no chain.
        if (ChainType == CHAIN_TYPE::SKILL_CHAIN) {
            ChainType = CHAIN_TYPE::NONE;
            for (CCharacterBattle* other : BattleUnits()) {
                other->RemoveBuffOnSkillChainFinish();
                if (other->IsOverNamed() && other->m_RageManager) other->m_RageManager->IsUesdSkillChain = true;
            }
        } else if (ChainType == CHAIN_TYPE::BACKUP_CHAIN) {
            ChainType = CHAIN_TYPE::NONE;
        }
        if (unit->FindBuffSealCounter()) {
            Log::Warning("check IsSealCounter");
            unit->SkillRecord().IsSealCounter = true;
        }
    }
    // This step and the coroutine below also run without an active unit, so a unit lost in the
    // middle of its turn does not stop the battle.
    for (CCharacterBattle* unit : LivingBattleUnits()) unit->OnCreateSkillFinishImmediately();
    StartCoroutine(ReturnCoroutine());
}

// Activation and commands

void CStateBattle::OnActivate(CCharacterBattle* unit, bool bOnTurn) {
    if (!unit) return;
    Log::Info("OnActivate. ID : {0}", unit->ID());
    // Both clients of a real-time match must hand the turn to the same unit; this line lets them be compared.
    if (Scene().IsPvpRealtime()) {
        const auto speed = [](const CCharacterBattle& u) { return u.CharacterData ? u.CharacterData->Speed() : 0; };
        std::string line = Format("★ TurnAcquire: {0}(UID={1}), Speed={2}, AP={3}", unit->ID(), unit->UID(),
                                  speed(*unit), unit->ActionPoint());
        for (const CCharacterBattle* other : LivingBattleUnits())
            if (other != unit)
                line += Format(" | {0}(UID={1}) Spd={2} AP={3}", other->ID(), other->UID(), speed(*other),
                               other->ActionPoint());
        Log::Warning("{0}", line);
    }
    // Entering the tick has emptied `ActiveCharacter`, so a turn that starts from there records no
    // predecessor. A unit that takes over within a turn does get one.
    PrevActiveCharacter = ActiveCharacter;
    ActiveCharacter = Handle<CCharacterBattle>(unit);
    for (CCharacterBattle* other : LivingBattleUnits()) other->AddSkillRecord(unit);
    // Without `bOnTurn` the unit acts inside a turn that goes on: the sub-state and the turn's
    // owner stay as they are.
    if (!bOnTurn) return;
    ChangeSubState(SUB_STATE::TURN);
    // The owner is set after the turn is entered, so code run by `OnTurn` still finds the owner of
    // the turn before.
    TurnOwnerCharacter = Handle<CCharacterBattle>(unit);
    for (CCharacterBattle* other : LivingBattleUnits())
        if (other != unit) other->OnCreateOnTurnChange();
}

// Reserves the skill and marks its possible targets, but plays nothing; that takes `SelectTarget`
// or `OnPlaySkill`. When either team is missing the skill is still reserved, only without marks.
void CStateBattle::SelectSkill(SKILL_TYPE type) {
    CCharacterBattle* unit = ActiveCharacter.Get();
    if (!unit || CurSubState != SUB_STATE::COMMAND) return;
    CSkillManager* skills = unit->SkillManager();
    const Shared<CSkill> skill = skills ? skills->GetSkill(type) : nullptr;
    if (!skill) return Log::Error("Skill not Found!! [{0}]", EnumName(type));
    unit->SetReservedSkillType(type);

    CDungeonScene& scene = Scene();
    CTeam* own = unit->GetTeam();
    CTeam* enemy = unit->GetEnemyTeam();
    if (!own || !enemy) return;
    switch (skill->TargetTeamType()) {
        case SKILL_TARGET_TEAM_TYPE::TEAM:
        case SKILL_TARGET_TEAM_TYPE::TEAM_WITH_DEAD:
            // Only a skill that can aim at the fallen brings them onto the field. Any other team
            // skill takes away those that an earlier choice in the same command had loaded.
            if (skill->TargetTeamType() == SKILL_TARGET_TEAM_TYPE::TEAM)
                scene.UnLoadDead(unit->TeamType, nullptr);
            else
                scene.LoadDead(unit->TeamType);
            // The side that cannot be chosen has its marks put out, so switching from an attack to
            // a team skill leaves none on the enemy.
            enemy->SetTurnTargetEffect(false, unit, false);
            own->SetTurnTargetEffect(true, unit, false);
            break;
        case SKILL_TARGET_TEAM_TYPE::ENEMY:
            scene.UnLoadDead(unit->TeamType, nullptr);
            own->SetTurnTargetEffect(false, unit, false);
            enemy->SetTurnTargetEffect(true, unit, true);
            break;
        case SKILL_TARGET_TEAM_TYPE::ME:
            scene.UnLoadDead(unit->TeamType, nullptr);
            own->SetTurnTargetEffect(false, unit, false);
            enemy->SetTurnTargetEffect(false, unit, false);
            // The unit's own mark comes last, because clearing its whole team afterwards would put
            // it out again.
            unit->SetTurnTargetEffect(true, unit);
            break;
        default: break;
    }
}

bool CStateBattle::IsTargetAllowed(CCharacterBattle& unit, CCharacterBattle* target) {
    const CSkillManager* skills = unit.SkillManager();
    const Shared<CSkill> skill = skills ? skills->GetCurrentSkill() : nullptr;
    // Without a target only a skill of target type `NONE` passes, and without a skill nothing
    // does.
    if (!skill || !target) return skill && skill->TargetTeamType() == SKILL_TARGET_TEAM_TYPE::NONE;
    switch (skill->TargetTeamType()) {
        case SKILL_TARGET_TEAM_TYPE::TEAM_WITH_DEAD:
            // More than a check: the fallen who were not chosen leave the field here, before the
            // answer is given.
            Scene().UnLoadDead(unit.TeamType, target);
            return target->TeamType == unit.TeamType;
        case SKILL_TARGET_TEAM_TYPE::TEAM: return target->TeamType == unit.TeamType;
        case SKILL_TARGET_TEAM_TYPE::ENEMY: return target->TeamType != unit.TeamType;
        case SKILL_TARGET_TEAM_TYPE::ME: return target == &unit;
        default: return true;
    }
}

// Returns whether the choice was accepted. A skill must have been reserved by `SelectSkill` first,
// and the unit must still be at its command.
bool CStateBattle::SelectTarget(CCharacterBattle* target) {
    CCharacterBattle* unit = ActiveCharacter.Get();
    if (!unit || CurSubState != SUB_STATE::COMMAND || unit->ReservedSkillType() == SKILL_TYPE::SKT_NONE) return false;
    if (!IsTargetAllowed(*unit, target)) return false;
    if (Scene().IsPvpRealtime()) {
        CPvpRealtimeMatch& match = RealtimeMatch();
        // Outside this status no request is sent, so a repeated choice does not send the command
        // twice. It counts as accepted while the result is awaited and is refused in any other
        // status.
        if (match.RoomStatusSub != ROOM_STATUS_SUB::SUB_USESKILL) {
            Log::Info("SubState : {0}", EnumName(match.RoomStatusSub));
            // The turn's command is on its way already; its echo plays it.
            return match.RoomStatusSub == ROOM_STATUS_SUB::SUB_SKILLRESULT;
        }
        Manager().CreateBattleLog(unit);
        unit->TargetCharacter = Handle<CCharacterBattle>(target);
        // The unit stays at its command until the server echoes the skill, which then plays.
        match.RequestUseSkill(*unit, target);
        return true;
    }
    Manager().CreateBattleLog(unit);
    // The target has to be set before the change, since entering the skill sub-state calls
    // `UseSkill` at once.
    unit->TargetCharacter = Handle<CCharacterBattle>(target);
    ChangeSubState(SUB_STATE::PLAY_SKILL);
    return true;
}

void CStateBattle::OnPlaySkill(int64_t targetUID, SKILL_TYPE type) {
    CCharacterBattle* unit = ActiveCharacter.Get();
    if (!unit) return;
    // On the side that chose, the skill is already reserved and stays as it is. On the other side
    // it is selected only now, which works only while the unit is at its command.
    if (type != unit->ReservedSkillType()) SelectSkill(type);
    // A character that is not a battle unit gives null, and the unit's target is then left empty.
    CCharacterBattle* target = dynamic_cast<CCharacterBattle*>(Manager().GetCharacter(targetUID));
    // The other player chose among the fallen on their side: as with this player's own choice, only the chosen one
    // stays on the field as a ghost, and the others leave it.
    const CSkillManager* skills = unit->SkillManager();
    const Shared<CSkill> skill = skills ? skills->GetCurrentSkill() : nullptr;
    if (skill && skill->TargetTeamType() == SKILL_TARGET_TEAM_TYPE::TEAM_WITH_DEAD)
        Scene().UnLoadDead(unit->TeamType, target);
    unit->TargetCharacter = Handle<CCharacterBattle>(target);
    // Ends the wait at the command in which `SelectTarget` left the unit after sending its
    // request.
    ChangeSubState(SUB_STATE::PLAY_SKILL);
}
