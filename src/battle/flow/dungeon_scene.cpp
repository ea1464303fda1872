/*
 * Sets up the battle scene behind the loading screen, enters its first state, and takes everything
 * down again when the battle is left. Setup is one routine that reads the dungeon record first,
 * because the mode checks, waves, counters and entry state all depend on it. After that the state
 * machine drives the battle, while events from the real-time manager come in through the event
 * handler. In a real-time match, two more routines run beside the setup and the states: one gives
 * up on a match that does not become ready, the other applies the server's queued decisions turn
 * by turn. They share the turn index, the wait clock and the match object, which can change or
 * vanish during any wait.
 */
#include "battle/flow/dungeon_scene.h"
#include "assets/sound_manager.h"
#include "base/format.h"
#include "base/strings.h"
#include "battle/flow/states/state_battle.h"
#include "battle/flow/states/state_entry.h"
#include "battle/flow/states/state_move.h"
#include "battle/flow/states/state_result.h"
#include "battle/flow/states/state_scenario.h"
#include "battle/rules/ai_manager.h"
#include "battle/rules/battle_manager.h"
#include "battle/rules/battle_position.h"
#include "battle/rules/spawn_pack.h"
#include "battle/rules/time_scale_manager.h"
#include "battle/units/character_battle.h"
#include "data/characters/character_records.h"
#include "data/characters/character_tables.h"
#include "data/config/game_config_tables.h"
#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/stage_tables.h"
#include "engine/animation/animator.h"
#include "engine/log.h"
#include "engine/scene/clock.h"
#include "engine/scene/node.h"
#include "features/arena/pvp_manager.h"
#include "features/irregular/infiltrate.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/unlock/content_manager.h"
#include "features/realtime/messages/match_messages.h"
#include "features/realtime/model/match.h"
#include "features/realtime/model/participant.h"
#include "features/realtime/realtime_manager.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/common_define.h"
#include "foundation/data_manager.h"
#include "foundation/debug.h"
#include "foundation/dungeon_modes.h"
#include "foundation/option.h"
#include "foundation/text.h"
#include "player/characters/awakening.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/characters/deck.h"
#include "player/player.h"
#include "presentation/camera/camera_controller.h"
#include "presentation/character/summon_manager.h"
#include "presentation/posteffect/depth_of_field.h"
#include "presentation/world/world_render.h"
#include "scenes/loading_scene.h"
#include "scenes/scene_manager.h"
#include "ui/battle/hud_option_panel.h"
#include "ui/battle/repeat_battle_manager.h"
#include "ui/battle/repeat_battle_windows.h"
#include "ui/battle/result_window.h"
#include "ui/framework/ui_manager.h"
#include "ui/pvp/pvp_notice.h"

CDungeonScene::CDungeonScene() : SatelliteDungeonData(MakeShared<CInfiltrateSatelliteDungeonData>()) {}

void CDungeonScene::OnCreated() {
    s_Instance = Handle<CDungeonScene>(this);
    // Saved here because `CoStart` overwrites the option in an arena battle; `OnDestroy` puts it
    // back.
    m_bAutoModeBackUp = COption::AutoMode();
    IsSkillPracticeMode = CSceneManager::Instance().SkillMode;
}

void CDungeonScene::OnDestroy() {
    // The instance is cleared if it still points to this scene, so a scene that has registered
    // itself in the meantime stays reachable.
    if (s_Instance.Get() == this) s_Instance = {};
    m_StateList.clear();
    if (const Handle<CBattleManager> manager = CBattleManager::Instance()) manager->Release();
    // `IsPvp` reads the dungeon record, so a scene that ended before finding its record leaves the
    // option untouched, just as its setup did.
    if (IsPvp()) COption::SetAutoMode(m_bAutoModeBackUp);
    if (!CAIManager::IsNull()) CAIManager::Instance()->Release();
    if (!CPVPRealTimeManager::IsNull()) CPVPRealTimeManager::Instance()->DetachEvent(this);
    // The battle camera goes with the battle, before a next scene could find it.
    if (const Handle<CCameraController> camera = CCameraController::Instance();
        camera && !camera->GetNode()->IsBeingDestroyed())
        camera->GetNode()->DestroyNow();
}

void CDungeonScene::Start() { Run(CoStart()); }

// The early exits all come before `CreateStateMachine`, so a battle that could not be set up
// reports `NONE` as its state. Steps below that ask for the mode must stay after the record
// lookup, and the first `ChangeState` must stay after the resources are loaded.
Routine CDungeonScene::CoStart() {
    // A scene that no dungeon was chosen for, or without a map to fight on, has no battle to set up. A skill practice
    // is fought in the dungeon that otherwise stands for none, and sets that up like any other.
    if (CPlayer::CurrentDungeonID == CCommonDefine::TEMP_DUNGEON_ID && !IsSkillPracticeMode) co_return;
    if (m_BattlePositons.empty()) {
        Log::Warning("The battle scene {0} has no battle positions", GetNode()->Name());
        co_return;
    }
    IsRetry = false;
    loadingTestValue = 0.3f;
    NotifyLoadingProgress(0.3f);
    co_await WaitSeconds(0.1f);

    DungeonTemplet = StageTables::Instance().GetDungeonTemplet(CPlayer::CurrentDungeonID);
    if (!DungeonTemplet) {
        Log::Error("DungeonTemplet not Found!! [{0}]", CPlayer::CurrentDungeonID);
        LeaveUnstartedBattle();
        co_return;
    }
    // A dungeon with no stored mission results starts with a 0 for each of its missions: three
    // mission IDs give {0, 0, 0}. The list therefore keeps the same indices as
    // `ClearMissionIDList`.
    m_MissionClears = CDungeonDataManager::Instance()
                          .GetDungeonCopyMissionClears(DungeonTemplet->ID)
                          .value_or(std::vector<uint8_t>(DungeonTemplet->ClearMissionIDList.size(), 0));
    // The clock is set before the time-out routine starts, because that routine measures from it.
    // With the start time still at its initial 0, the elapsed time could exceed the limit at once.
    if (IsPvpRealtime()) {
        InitPVPRealtimeWaitTime();
        Run(CoPVPRealTimeOut());
    }
    // Stays empty outside the tactics league, and also when the league has no schedule to read
    // caps from.
    m_StatCapDic.clear();
    if (IsPvpRealtime() && CPVPRealTimeManager::PRMInstance().LeagueType() == PVP_REALTIME_LEAGUE_TYPE::TACTICS_LEAGUE)
        if (const auto schedule = CPVPRealTimeManager::PRMInstance().PVPRealTimeScheduleTemplet())
            ParseStatCapString(schedule->TacticsLeaugeStatCap);
    if (IsPveRemains()) CPlayer::Deck().SetTeamType(DUNGEON_TEAM_TYPE::Remains);
    if (CPlayer::UserUID() > 0) {
        if (IsPvp() || IsPvpRealtime()) {
            // The penalty countdown and its maximum start from the same configured value; the heal
            // reduction starts at none.
            PvpPenaltyLevel = 1;
            PvpPenaltyTurnCount = PvpPenaltyMaxTurnCount =
                GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::PVP_ATK_PENALTY_START_TURN);
            PvpPenaltyDmgRate = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::PVP_ATK_PENALTY_DMG_RATE);
            PvpHealReduceRate = 0;
            // For a real-time match this comes out as false whatever `UseAuto` says.
            COption::SetAutoMode(IsPvp() && CPVPManager::Instance().UseAuto);
        } else if (DungeonTemplet->DungeonMode == DUNGEON_MODE::DM_NORMAL &&
                   !IsPlayMode(DUNGEON_PLAY_MODE::DPM_TUTORIAL)) {
            COption::SetDungeonID(DungeonTemplet->ID);
        }
    }
    // Needs the record and the team type set above. It logs its own error, so a failure here just
    // leaves the battle.
    if (!BuildWaves()) {
        LeaveUnstartedBattle();
        co_return;
    }

    // Flattens the packs of all positions into one list in fighting order. A missing pack still
    // adds a 0, which keeps later waves at their index. Two positions with packs of 3 and 2, then
    // 4, give {3, 2, 4} and a total of 9.
    BattleSpwanCountList.clear();
    for (const Handle<CBattlePosition>& position : m_BattlePositons) {
        if (!position) continue;
        for (const Shared<CSpawnPack>& pack : position->m_SpawnPackList)
            BattleSpwanCountList.push_back(pack ? pack->GetSpwanCount() : 0);
    }
    BattlePositionIndex = 0;
    BattleSequenceIndex = 0;
    TimeTotalPlay = 0;
    m_nTurnIndex = 0;
    SetUserTurnCount(0);
    // Set after the count's reset above. The first count after the start is swallowed, and in the
    // other order the reset itself would use that up instead of the first turn.
    m_bFirstTurnSkip = true;
    TotalSpawnDataCount = 0;
    for (const int count : BattleSpwanCountList) TotalSpawnDataCount += count;

    // Later lines win: practice switches the chain off, and the two dungeon IDs switch it on again
    // regardless of the unlock or of practice.
    IsBattleChainUnLock = CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::BATTLE_CHAIN);
    if (IsSkillPracticeMode) IsBattleChainUnLock = false;
    if (DungeonTemplet->ID == 200210 || DungeonTemplet->ID == 1) IsBattleChainUnLock = true;
    SetTurnLimitCount(*DungeonTemplet);
    CPlayer::GameType = m_eGameType;
    CreateStateMachine();
    co_await LoadResource();

    // A repeat battle keeps a pause that the player set.
    if (!CRepeatBattleManager::IsRepeatBattle || !CTimeScaleManager::Instance()->IsPause)
        CTimeScaleManager::Instance()->SetBasicTimeScale();
    co_await NextFrame();

    // Has to come before `CheckRepeatBattle` at the end of this routine, which reads the end flag
    // that this may set.
    StopRepeatBattle();
    NotifyLoadingProgress(0.9f);
    // The time-out routine is already running and reads the start time anew each frame, so this
    // restart keeps the time spent loading from counting against the match.
    InitPVPRealtimeWaitTime();
    co_await WaitSeconds(0.1f);

    if (IsPlayMode(DUNGEON_PLAY_MODE::DPM_TUTORIAL)) {
        IsChangedChainSequence = false;
        CTutorialManager::Instance().CheckStartIndependentDungeonMode(DungeonTemplet->ID, false);
    } else if (DungeonTemplet->DungeonMode == DUNGEON_MODE::DM_WORLD_BOSS) {
        CTutorialManager& tutorial = CTutorialManager::Instance();
        // The dungeon's own tutorial goes first; the one for the mode as a whole is tried when the
        // dungeon has none to start.
        if (!tutorial.CheckStartIndependentDungeonMode(DungeonTemplet->ID, true)) {
            tutorial.CheckStartIndependentDungeonModeType(int(DUNGEON_MODE::DM_WORLD_BOSS), true);
        }
    } else if (DungeonTemplet->DungeonMode != DUNGEON_MODE::DM_LOBBY) {
        // Awaited, so the first state is not entered until the check has finished.
        co_await CTutorialManager::Instance().CheckDungeonStart();
    }

    // A story takes precedence over every kind of entry, including the two against other players.
    if (CheckScenario()) {
        ChangeState(BATTLE_STATE::SCENARIO);
        co_await WaitSeconds(0.2f);
    } else if (IsPvp()) {
        ChangeState(BATTLE_STATE::ENTRY_PVP);
        co_await NextFrame();
    } else if (IsPvpRealtime()) {
        // Attached before the entry state begins, so that room events arriving from then on reach
        // `HandleEvent`. `OnDestroy` detaches it.
        CPVPRealTimeManager::Instance()->AttachEvent(this);
        ChangeState(BATTLE_STATE::ENTRY_PVPREALTIME);
        co_await NextFrame();
    } else {
        ChangeState(BATTLE_STATE::ENTRY);
        co_await NextFrame();
    }

    if (const Handle<CLoadingScene> loading = CLoadingScene::Instance()) {
        if (IsPvpRealtime()) co_await CoPvpRealtimeGameReady();
        NotifyLoadingProgress(1.0f);
        if (loading->GetNode()->IsActiveInTree()) co_await WaitSeconds(0.3f);
        // Looked up again because the waits above leave time for something else, such as the ready
        // time-out, to remove the screen.
        if (const Handle<CLoadingScene> still = CLoadingScene::Instance()) still->DestroyLoadingScene(false);
    }
    // Comes after the loading screen is gone, and after the story check, since an open story
    // dialog keeps the repeat panel closed.
    CheckRepeatBattle();
    IsGiveUpToWin = false;
    IsUseFusionChar = false;
}

Routine CDungeonScene::CoPvpRealtimeGameReady() {
    CPVPRealTimeManager& realtime = CPVPRealTimeManager::PRMInstance();
    const CPvpRealtimeMatch& match = realtime.PvpRealtimeMatch();
    // An onlooker sends nothing, but waits for the two players like them.
    if (match.IsMyMatch()) {
        CPvpWebRequest_GameReady ready;
        ready.BattlePower = realtime.m_nDeckBattlePower;
        const auto schedule = realtime.PVPRealTimeScheduleTemplet();
        // The master league reports the summed power of the characters in this match instead of
        // the stored deck power: 1000, 1200 and 900 give 3100. Without match information for the
        // user side, the report is 0.
        if (schedule && schedule->LeagueType == PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE) {
            ready.BattlePower = 0;
            if (const Shared<CPvpUserMatchInfo> user = match.GetMatchInfo(TEAM_TYPE::USER))
                for (const auto& character : user->GetBattleCharacters())
                    if (character) ready.BattlePower += character->BattlePower();
        }
        co_await realtime.Request(std::move(ready));
    }
    NotifyLoadingProgress(0.99f);
    // The wait for the other side gets the full time-out of its own, not what the request above
    // left of it.
    InitPVPRealtimeWaitTime();
    // The ready time-out gives the match up when the other side never comes.
    while (match.IsMatchStarted && !match.IsGameReady()) co_await NextFrame();
}

void CDungeonScene::LeaveUnstartedBattle() {
    // Left behind its loading screen, the player would wait for good: the screen goes, and the lobby takes over.
    if (const Handle<CLoadingScene> loading = CLoadingScene::Instance()) loading->DestroyLoadingScene(true);
    // The notice outlives the battle scene and is read in the lobby.
    CUIManager::Instance().MessageBox(GetML("SYS_DUNGEON_ENTER_FAIL"));
    CSceneManager::Instance().LoadScene(SCENE_TYPE::LOBBY);
}

// Can be called again: the component is reused if the node has one, and the list is rebuilt rather
// than extended. A new state must be inserted at its place in the enum, not simply appended.
void CDungeonScene::CreateStateMachine() {
    m_StateMachine = GetNode()->GetComponent<CStateMachine>();
    if (!m_StateMachine) m_StateMachine = GetNode()->AddComponent<CStateMachine>();
    m_StateList.clear();
    m_StateList.push_back(MakeShared<CStateEntry>(BATTLE_STATE::ENTRY, m_StateMachine));
    m_StateList.push_back(MakeShared<CStateScenario>(BATTLE_STATE::SCENARIO, m_StateMachine));
    m_StateList.push_back(MakeShared<CStateMove>(BATTLE_STATE::MOVE, m_StateMachine));
    m_StateList.push_back(MakeShared<CStateEntryBoss>(BATTLE_STATE::ENTRY_BOSS, m_StateMachine));
    m_StateList.push_back(MakeShared<CStateEntryPvp>(BATTLE_STATE::ENTRY_PVP, m_StateMachine));
    m_StateList.push_back(MakeShared<CStateEntryPvpRealtime>(BATTLE_STATE::ENTRY_PVPREALTIME, m_StateMachine));
    m_StateList.push_back(MakeShared<CStateBattle>(BATTLE_STATE::BATTLE, m_StateMachine));
    m_StateList.push_back(MakeShared<CStateResult>(BATTLE_STATE::RESULT, m_StateMachine));
    m_StateList.push_back(MakeShared<CStateResultPvp>(BATTLE_STATE::RESULT_PVP, m_StateMachine));
    m_StateList.push_back(MakeShared<CStateResultPvpRealtime>(BATTLE_STATE::RESULT_PVPREALTIME, m_StateMachine));
}

// The value is a fraction of the whole: setup reports 0.3, then 0.9, the ready exchange 0.99, and
// the end 1.0.
void CDungeonScene::NotifyLoadingProgress(float progress) {
    CDebug::Log(Format("loading... val : {0}", progress));
    CUIManager::Instance().Notify(IEventType::SCENE_LOADING_PROGRESS, {progress});
}

// Restarts a running time-out as well, because `CoPVPRealTimeOut` computes the elapsed time from
// this start on each pass.
void CDungeonScene::InitPVPRealtimeWaitTime() {
    if (!IsPvpRealtime()) return;
    m_PVPRealtimeWaitTime = 0;
    m_PVPRealtimeWaitStartTime = float(Time::RealNow());
}

void CDungeonScene::StopRepeatBattle() {
    // A tower floor with a story is cleared once by hand before a run may pass through it.
    if (!CRepeatBattleManager::IsRepeatBattle || !DungeonTemplet) return;
    const DUNGEON_MODE mode = DungeonTemplet->DungeonMode;
    if (!CExtension::IsTowerMode(mode) && !CExtension::IsTowerElementalMode(mode)) return;
    // Floors without a story, and floors cleared before, let the run continue.
    if (DungeonTemplet->ScenarioIDList.empty() ||
        CDungeonDataManager::Instance().CheckFirstDungeonClear(DungeonTemplet->ID))
        return;
    // Sets the end flag and leaves `IsRepeatBattle` itself on. The current battle goes on, and
    // `CheckRepeatBattle` then returns early because of the flag.
    CRepeatBattleManager::IsRepeatBattleEndCall = true;
    if (CHudOptionPanel* options = CHudOptionPanel::Instance()) options->SetRepeatBattleEnd();
    CUIManager::Instance().SimpleCommonMessage(GetML("SYS_CONTINUOUS_COMBAT_STOP_MES"));
}

// Reads alternating stat names and values, so "A,100,B,200" would hold two pairs. Empty parts are
// dropped before pairing, and a pair with an unknown name or a value that is no number is skipped
// with a warning while the rest still count. Caps from an earlier call are discarded even if the
// new text is blank.
void CDungeonScene::ParseStatCapString(std::string_view text) {
    m_StatCapDic.clear();
    if (Trim(text).empty()) return;
    std::vector<std::string> parts;
    for (const std::string& part : Split(text, ','))
        if (!part.empty()) parts.push_back(part);
    if (parts.size() < 2) return;
    if (parts.size() % 2 != 0) Log::Warning("invalid count : {0}", text);
    // The bound on `i + 1` leaves out a last name without a value: five parts give the pairs at 0
    // and 2, and the fifth is ignored after the warning.
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        const std::optional<STAT_TYPE> type = ParseEnum<STAT_TYPE>(Trim(parts[i]), true);
        if (!type) {
            Log::Warning("invalid Type : {0}", text);
            continue;
        }
        const std::optional<int> value = ParseInt(Trim(parts[i + 1]));
        if (!value) {
            Log::Warning("invalid value : {0}", text);
            continue;
        }
        // If a stat is named twice, the later value replaces the earlier one.
        m_StatCapDic.insert_or_assign(*type, *value);
    }
}

void CDungeonScene::HandleEvent(IEventType type, const EventArgs& args) {
    switch (type) {
        case IEventType::PVP_REAL_TIME_ROOM_EXIT:
            // An onlooker has no result of their own to see: they go back to the lobby.
            if (!CPVPRealTimeManager::PRMInstance().PvpRealtimeMatch().IsMyMatch()) {
                CPVPRealTimeManager::PRMInstance().ReEnterPvpRealtime(false);
            } else if (CStateBattle* battle = GetCurrentState<CStateBattle>())
                battle->ChangeSubState(CStateBattle::SUB_STATE::RETURN);
            // A player of the match who is not in the battle state at this moment gets no reaction
            // here: there is no sub-state to change.
            break;
        case IEventType::PVP_REAL_TIME_WAIT_OPPONENT:
            // A missing argument counts as false; the emptiness test must come first, as it guards
            // the read of element 0.
            CUIPvpRealtimeNoticePopup::ShowForWait(!args.empty() && EventArg<bool>(args, 0));
            break;
        case IEventType::PVP_REAL_TIME_NOTI_RESULT: CUIPvpRealtimeNoticePopup::CloseIfOpen(); break;
        case IEventType::PVP_REAL_TIME_LOGIN_FAIL:
            if (const Handle<CLoadingScene> loading = CLoadingScene::Instance()) loading->DestroyLoadingScene(true);
            CUIManager::MoveToHome();
            break;
        default: break;
    }
}

void CDungeonScene::Notify(IEventType type, const EventArgs& args) {
    m_EnemyTeam.HandleEvent(type, args);
    m_UserTeam.HandleEvent(type, args);
}

// The world render is an optional reference of the scene, so this and the cutscene switch below do
// nothing in a scene without one.
void CDungeonScene::SetVisibleWorldRender(bool visible) {
    if (m_WorldRender) m_WorldRender->SetVisible(visible);
}

void CDungeonScene::SetActiveForCutScene(bool active) {
    if (m_WorldRender) m_WorldRender->SetActiveForCutscene(active);
}

namespace {

/// A user unit's data goes back to what it is outside the battle, and the unit to its pool.
void ReleaseCharacter(CCharacterBattle* unit, bool monadGate) {
    if (!unit) return;
    if (const Shared<CCharacterData> own = unit->CharacterData) {
        // If the character has a change row, the data to reset is the inventory's entry for the
        // row's ID, not the data the unit carries. When the inventory has no such entry, the reset
        // is skipped but the unit is still removed.
        Shared<CCharacterData> data = own;
        if (const Row<CCharacterChangeTemplet> change =
                CharacterTables::Instance().GetCharacterChangeTemplet(own->ID()))
            data = CPlayer::CharacterInventory().GetCharacterByID(change->ID);
        if (data) {
            data->MaxHPRate = 1;
            data->InitItemUniqueBuff();
            // In the monad gate the awakening nodes are left as they are; elsewhere they are set
            // again from the player's own list.
            if (!monadGate) {
                if (const Handle<CAwakeningData> awakening = CDataManager::AwakeningData())
                    data->SetAwakeningNodes(awakening->UserAwakeningNodeDataList());
            }
            data->ClearAwakeningBuff();
            data->InitStatPremiumBuff();
            // Comes last, after all the changes above, so that the stats are marked for an update
            // that includes them.
            data->SetStatDirty();
        }
    }
    // A unit may leave the battle with its animator switched off. It is switched on before the
    // unit goes back, or its next use would start frozen.
    if (const Handle<Animator> animator = unit->Animator(); animator && !animator->IsEnabled())
        animator->SetEnabled(true);
    unit->DarkSceneEnd(true);
    unit->Remove();
}

}  // namespace

// `IsReleaseScene` is set around the whole teardown, so code reached through a unit's removal can
// tell it from a removal during the fight. Keep new steps between the two assignments.
void CDungeonScene::Release(bool clearSpawnList) {
    IsReleaseScene = true;
    if (clearSpawnList) CPlayer::CurrentDungeonSpawnList.clear();
    // The result window, loaded ahead of the battle's end, goes back to its pool rather than down with the scene, for
    // the next battle to take from there.
    if (Handle<CUIResultWindow> result; CUIManager::Instance().GetUI(TypeName<CUIResultWindow>(), result)) {
        if (result->IsOpen)
            result->CloseUI();
        else
            CUIManager::CloseUI(result);
    }
    if (const Handle<CCameraController> camera = CCameraController::Instance()) {
        if (camera->DepthOfField) camera->DepthOfField->SetDOF(false, nullptr, 0);
        camera->SetCameraMode(CAMERA_MODE::CENTER, nullptr, TEAM_TYPE::USER);
    }
    // Walks a copy of the member list, so that a removal which changes the team's list cannot
    // invalidate the loop. The enemy loop below does the same.
    for (const Handle<CCharacterBattle>& unit : std::vector(m_UserTeam.MemberList()))
        ReleaseCharacter(unit.Get(), IsMonadGate());
    for (const auto& [uid, unit] : m_TempCharacterBattleDic) ReleaseCharacter(unit.Get(), IsMonadGate());
    // Enemies have no player data to restore, so they skip `ReleaseCharacter` and just get their
    // animator back before removal.
    for (const Handle<CCharacterBattle>& unit : std::vector(m_EnemyTeam.MemberList())) {
        if (!unit) continue;
        if (const Handle<Animator> animator = unit->Animator(); animator && !animator->IsEnabled())
            animator->SetEnabled(true);
        unit->Remove();
    }
    if (!CSummonManager::IsNull()) CSummonManager::Instance()->UnSummonAll();
    if (!CSoundManager::IsNull()) CSoundManager::Instance()->Release();
    CPVPManager::Instance().ResetBuff();
    // Emptied after its units were released above; clearing it earlier would lose the units kept
    // off the field.
    m_TempCharacterBattleDic.clear();
    m_ResultMusic.clear();
    // Stopped explicitly, so that the routine does not carry on with units that were just removed.
    if (m_CoRuinIslandBattle) {
        m_CoRuinIslandBattle.Stop();
        m_CoRuinIslandBattle = {};
    }
    IsReleaseScene = false;
}

BATTLE_STATE CDungeonScene::GetCurrentState() const {
    return m_StateMachine ? m_StateMachine->CurStateType() : BATTLE_STATE::NONE;
}

CTeam* CDungeonScene::GetTeam(int64_t matchUserUID) const {
    // The map stores team pointers and `Find` returns a pointer to the stored one, hence the two
    // steps. An unknown user gives null.
    CTeam* const* team = m_TeamDicByUserUID.Find(matchUserUID);
    return team ? *team : nullptr;
}

// False for every mode while there is no record, so mode checks made before `CoStart` has found
// one take the path of an ordinary battle.
bool CDungeonScene::IsMode(DUNGEON_MODE mode) const { return DungeonTemplet && DungeonTemplet->DungeonMode == mode; }

bool CDungeonScene::IsPlayMode(DUNGEON_PLAY_MODE mode) const {
    return DungeonTemplet && DungeonTemplet->DungeonPlayMode == mode;
}

// Ends quietly once both sides are ready or the match is no longer running. Otherwise it gives up
// after 120 seconds from the last `InitPVPRealtimeWaitTime`: if the clock is restarted at 70
// seconds, the limit falls 190 seconds after the first start.
Routine CDungeonScene::CoPVPRealTimeOut() {
    static constexpr double READY_TIME_OUT = 120;
    while (true) {
        // Fetched on each pass rather than held across the wait, since the match may change
        // between frames.
        const CPvpRealtimeMatch& match = CPVPRealTimeManager::PRMInstance().PvpRealtimeMatch();
        if (match.IsGameReady() || !match.IsMatchStarted) co_return;
        m_PVPRealtimeWaitTime = float(Time::RealNow() - m_PVPRealtimeWaitStartTime);
        if (m_PVPRealtimeWaitTime >= READY_TIME_OUT) break;
        co_await NextFrame();
    }
    if (const Handle<CLoadingScene> loading = CLoadingScene::Instance()) loading->DestroyLoadingScene(true);
    CPVPRealTimeManager::PRMInstance().HandleGameReadyTimeout();
}

void CDungeonScene::CheckRepeatBattle() {
    if (!CRepeatBattleManager::IsRepeatBattle || CRepeatBattleManager::IsRepeatBattleEndCall) return;
    // Comes before the story check, so the sleep check starts in story battles too, though the
    // information panel does not open there. It is left alone if sleep mode or its check is
    // already on.
    if (!CRepeatBattleManager::IsSleepMode && !CRepeatBattleManager::IsSleepModeCheckCount)
        CRepeatBattleManager::SetStartCheckSleep();
    if (IsScenarioMode() || CUIManager::Instance().IsOpen("CUIScenarioDialog")) return;
    RepeatBattleInfo = CUIManager::Instance().GetUI<CUIRepeatBattleInfo>();
    if (RepeatBattleInfo) RepeatBattleInfo->OpenUI();
}

// The real-time match's decisions, applied in turn order

void CDungeonScene::ProcessSkillQueue() {
    // One reader at a time: a second one would apply the same front element and remove two from
    // the queue. Calls made while the handle is set do nothing, and the running reader picks up
    // new elements by itself.
    if (m_CoProcessSkill) return;
    m_CoProcessSkill = Run(CoProcessSkillQ());
}

Routine CDungeonScene::CoProcessSkillQ() {
    while (GetCurrentState() != BATTLE_STATE::BATTLE) co_await NextFrame();
    // The battle state is kept: the server's elements are applied to it even while another state stands in front.
    const Shared<CState> kept = m_StateMachine->CurState();
    // The shared pointer above keeps this raw pointer valid through all the waits below, even
    // after the machine moves to another state.
    CStateBattle* const battle = dynamic_cast<CStateBattle*>(kept.Get());
    if (!battle) co_return;
    // Whether the match still runs is asked again only once the queue has run dry: what the server sent before the
    // match ended is played out first.
    bool askAgain = true;
    while (true) {
        // The match is looked up anew after every wait: it may end while this waits.
        if (CPVPRealTimeManager::IsNull()) co_return;
        CPvpRealtimeMatch& match = CPVPRealTimeManager::PRMInstance().PvpRealtimeMatch();
        if (askAgain && !match.IsMatchStarted) co_return;
        askAgain = false;
        if (match.IngameSkillQueue.empty()) {
            // An empty queue waits out the frame, and the next pass asks whether the match still
            // runs. Skipping this flag would leave the routine polling after the match has ended.
            co_await EndOfFrame();
            askAgain = true;
            continue;
        }
        // Copied, not referenced, because the waits below give the queue time to change. An
        // element for turn 5 stays at the front while the client is still playing turn 4, and
        // holds back everything behind it, which keeps the server's order.
        const CPvpRealtimeMatch::SkillTurnElement element = match.IngameSkillQueue.front();
        while (m_nTurnIndex != element.TurnIndex) co_await NextFrame();
        while (!GetActiveCharacter()) co_await NextFrame();
        if (CPVPRealTimeManager::IsNull()) co_return;
        const CPvpRealtimeMatch& current = CPVPRealTimeManager::PRMInstance().PvpRealtimeMatch();
        CCharacterBattle* active = GetActiveCharacter();
        switch (element.SubStausType) {
            case ROOM_STATUS_SUB::SUB_SKILLTURN: {
                const Shared<CPvpUserMatchInfo> side = current.GetMatchInfo(active->TeamType);
                const int64_t user = side ? side->MatchUserUID() : 0;
                // A mismatch between client and server is logged and the server's element is
                // applied anyway; the same goes for the skill's user below.
                if (user != element.TurnMatchUserUID)
                    Log::Error("턴 유저가 일치하지 않습니다. 클라 : {0}, 서버 : {1}", user, element.TurnMatchUserUID);
                battle->ChangeSubState(CStateBattle::SUB_STATE::COMMAND);
                break;
            }
            case ROOM_STATUS_SUB::SUB_USESKILL:
                if (active->UID() != element.SrcCharUID)
                    Log::Error("스킬 유저가 일치하지 않습니다. 클라 : {0}, 서버 : {1}", active->UID(),
                               element.SrcCharUID);
                while (battle->CurSubState != CStateBattle::SUB_STATE::COMMAND) co_await NextFrame();
                // Reached once the battle is back in its command sub-state, so a skill that
                // arrives early waits for the turn command instead of interrupting what is
                // playing.
                battle->OnPlaySkill(element.TgtCharUID, element.SkillType);
                break;
            case ROOM_STATUS_SUB::SUB_SKILLRESULT:
                while (!battle->m_bSkillResultWait) co_await NextFrame();
                CDebug::Log("TICK으로 가자");
                // The battle raises this flag when it is waiting for the server's result; clearing
                // it acknowledges that. It must follow the wait above, or a result that arrives
                // early would be lost and the battle would wait on.
                battle->m_bSkillResultWait = false;
                break;
            default: break;
        }
        // Checked again because the cases above may have waited for many frames, in which the
        // manager can go away.
        if (CPVPRealTimeManager::IsNull()) co_return;
        std::deque<CPvpRealtimeMatch::SkillTurnElement>& queue =
            CPVPRealTimeManager::PRMInstance().PvpRealtimeMatch().IngameSkillQueue;
        // The element is removed after it has been applied, so the queue is not seen as empty
        // while one is still in progress. The test covers a queue that was emptied during the
        // waits.
        if (!queue.empty()) queue.pop_front();
    }
}
