// The event actions of a tutorial step: they steer the battle, the lobby or the inventory, and then hand on.

#include "assets/sound_manager.h"
#include "assets/voice_manager.h"
#include "base/format.h"
#include "battle/flow/dungeon_scene.h"
#include "battle/flow/states/state_battle.h"
#include "battle/flow/team.h"
#include "battle/rules/ai_manager.h"
#include "battle/rules/battle_manager.h"
#include "battle/rules/skill_manager.h"
#include "battle/units/character_battle.h"
#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/stage_tables.h"
#include "data/dungeons/story_records.h"
#include "data/dungeons/story_tables.h"
#include "features/monad_gate/monad_gate_data.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/tutorial/tutorial_action.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/common_define.h"
#include "foundation/data_manager.h"
#include "foundation/debug.h"
#include "foundation/option.h"
#include "net/network.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/messages/item_messages.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "scenes/lobby_scene.h"
#include "scenes/scene_manager.h"
#include "ui/battle/hud.h"
#include "ui/battle/hud_ap.h"
#include "ui/battle/hud_cp.h"
#include "ui/battle/hud_option_panel.h"
#include "ui/battle/hud_skill_deck.h"
#include "ui/chase/chase_board.h"
#include "ui/controls/toggle.h"
#include "ui/framework/ui_manager.h"
#include "ui/inventory/inventory.h"
#include "ui/lobby/lobby.h"
#include "ui/lobby/name_entry.h"
#include "ui/lobby/rolling_banner.h"
#include "ui/scenario/scenario_playback.h"
#include "ui/thumbnails/item_thumbnail.h"
#include "ui/tutorial/tutorial_action_popup.h"

namespace {
using SUB_STATE = CStateBattle::SUB_STATE;

/// The cool-down event works in this dungeon only.
constexpr int CoolDungeonID = 200210;
/// Extra action points a slow unit gains each frame while the tutorial drives its turn.
constexpr int SlowUnitBoost = 80;
// Units below this speed get the boost: 79 does, 80 does not.
constexpr int SlowUnitSpeed = 80;
/// A random turn that no tick can bring (a unit that cannot gain action points) gives up after this many passes.
constexpr int RandomTurnPassLimit = 10000;

bool InDungeonScene() { return CSceneManager::Instance().CheckCurrentScene(SCENE_TYPE::DUNGEON); }

/// The dungeon scene's state of that type, of whichever class it is.
Shared<CState> FindState(BATTLE_STATE type) {
    const CDungeonScene* scene = CDungeonScene::Instance();
    if (!scene) return nullptr;
    // Goes by the state's type tag and takes the first match, so a caller that needs a
    // CStateBattle has to cast the result, as RunWithBattle does.
    for (const Shared<CState>& state : scene->StateList()) {
        if (state && state->StateType() == type) return state;
    }
    return nullptr;
}

// Null without a dungeon scene or while the scene is in some other state. The shared pointer lets
// a routine keep the state alive across frames.
Shared<CStateBattle> CurrentBattleState() {
    const CDungeonScene* scene = CDungeonScene::Instance();
    if (!scene) return nullptr;
    CStateBattle* current = scene->GetCurrentState<CStateBattle>();
    return current ? current->SharedFromThis<CStateBattle>() : nullptr;
}

// Takes back the pass flags that the turn routines set, on every unit in the battle, so that the
// battle does not carry them on after the event.
void ClearPassTurns() {
    for (CCharacterBattle* unit : BattleUnits()) unit->SetPassTurn(false);
}

// Without a battle manager no turn counts as ready.
bool IsTurnReady() {
    const Handle<CBattleManager> manager = CBattleManager::Instance();
    return manager && manager->IsTurnReady();
}

// The pointer leads into the scene object and must not be kept longer than the scene. It is null
// without a scene, so a team that is not null also proves that there is one.
CTeam* UserTeam() {
    CDungeonScene* scene = CDungeonScene::Instance();
    return scene ? &scene->m_UserTeam : nullptr;
}

/// The player's units that fight in this battle, as the battle knows them (a unit that took another's place too).
std::vector<CCharacterBattle*> UserBattleUnits() {
    std::vector<CCharacterBattle*> units = BattleUnits();
    std::erase_if(units, [](const CCharacterBattle* unit) { return unit->TeamType != TEAM_TYPE::USER; });
    return units;
}

/// The skill buttons follow a change of gauges while the player's unit waits for a command.
void RefreshSkillDeck(const CStateBattle& battle) {
    CCharacterBattle* active = battle.ActiveCharacter.Get();
    if (battle.CurSubState != SUB_STATE::COMMAND || !active || active->TeamType != TEAM_TYPE::USER) return;
    if (CHudSkillDeckPanel* deck = CHudSkillDeckPanel::Instance()) deck->SetSkillButtons(active);
}

// The handle stays empty when GetUI does not fill it, so callers test it before use.
Handle<CUIHud> LoadedHud() {
    Handle<CUIHud> hud;
    CUIManager::Instance().GetUI("CUIHud", hud);
    return hud;
}

void UnlockChainGauge() {
    if (const Handle<CUIHud> hud = LoadedHud(); hud && hud->m_HudCP) hud->m_HudCP->InitializeTutorial();
}

void UnlockBurst() {
    if (const Handle<CUIHud> hud = LoadedHud(); hud && hud->m_HudAP) hud->m_HudAP->InitializeTutorial();
}
}  // namespace

CTutorialActionEvent::CTutorialActionEvent(const CTutorialActionTemplet& row)
    : CTutorialAction(row), EventType(row.ActionEvent) {
    // A short list is allowed: with {5, 7} the first two values are set and EventValue_2 keeps its
    // default.
    const std::vector<int>& values = row.ActionEventValueList;
    if (values.size() > 0) EventValue_0 = values[0];
    if (values.size() > 1) EventValue_1 = values[1];
    if (values.size() > 2) EventValue_2 = values[2];
}

// The common exit of the events: it hands the end routine to the overlay, which runs it. Without
// an overlay nothing can run it, so only a warning is left.
void CTutorialActionEvent::EndStep() {
    const Handle<CUITutorialActionPopup> popup = PopUp;
    if (!popup) {
        CDebug::LogWarning(Format("The tutorial event {0} ends without its overlay", ID));
        return;
    }
    popup->ActionUpdate(OnEnd());
}

// Starts the event once and picks its handler by kind. Battle kinds go through StartInBattle,
// which may put them off until the battle state starts; the lobby and account kinds act at once or
// hand a routine to the overlay.
void CTutorialActionEvent::OnStart(Handle<CUITutorialActionPopup> popup) {
    if (IsStart) {
        CDebug::LogWarning(Format("=======Tutorial======= : Event Playing  ID : {0}", ID));
        return;
    }
    // Set before the handler runs, so a second call during the event is turned away above and
    // cannot steer the battle twice.
    IsStart = true;
    CDebug::Log(Format("=======Tutorial======= : Event OnStart  ID : {0}", ID));
    IsEnd = false;
    // Stored before the switch because EndStep and RunWithBattle, which the handlers reach, work
    // through PopUp.
    PopUp = popup;
    if (!popup) return;
    popup->SetDefault(true);

    using enum TUTORIAL_ACTION_EVENT;
    using Self = CTutorialActionEvent;
    switch (EventType) {
        case BATTLE_SET_TURN: return StartInBattle(&Self::OnStartEventSetTurn);
        case BATTLE_SET_POS_TURN: return StartInBattle(&Self::OnStartEventSetPosTurn);
        case BATTLE_SET_RANDOM_TURN: return StartInBattle(&Self::OnStartEventSetRandomTurn);
        case BATTLE_SET_CP: return StartInBattle(&Self::OnStartEventSetCP);
        case BATTLE_SET_MAXAP: return StartInBattle(&Self::OnStartEventSetMaxBP);
        case BATTLE_SET_MAXAP_ALL: return StartInBattle(&Self::OnStartEventSetMaxAllBP);
        case BATTLE_SET_COOL: return StartInBattle(&Self::OnStartEventSetCool);
        case BATTLE_AUTO_OFF: return StartInBattle(&Self::OnStartEventAutoBattleOff);
        case BATTLE_SET_ATTACK_TARGET: return StartInBattle(&Self::OnStartEventSetAttackTarget);
        case BATTLE_START_MISSION: return StartInBattle(&Self::OnStartEventSetBattleMission);
        case BATTLE_REMOVE_STUN: return StartInBattle(&Self::OnStartEventSetBattleRemoveStun);
        // These two skip StartInBattle on purpose: it would wait for a battle state that is not
        // current, while a release makes sense only for one that is.
        case BATTLE_NEXT_MOVE:
        case BATTLE_CONTINUE: {
            // Both release a hold of the battle state that is current; anywhere else there is nothing to release,
            // and the step goes on rather than wait for a battle that is not there.
            const Shared<CStateBattle> battle = InDungeonScene() ? CurrentBattleState() : nullptr;
            if (!battle) {
                CDebug::LogWarning(Format("The tutorial event {0} finds no battle to release; it ends", ID));
                return EndStep();
            }
            popup->ActionUpdate(EventType == BATTLE_NEXT_MOVE ? OnUpdateNextMove(battle)
                                                              : OnUpdateHoldBattleContinue(battle));
            return;
        }
        case BATTLE_BREAK_ENTER:
            // Nothing else would end this step: it goes on once the break has begun, or at once without a battle.
            if (const Shared<CStateBattle> battle = InDungeonScene() ? CurrentBattleState() : nullptr)
                battle->ChangeSubState(SUB_STATE::BREAK_ENTER);
            return EndStep();
        case UNEQUIP_ALL: return UnequipAll();
        case INVEN_SELECT_ITEM: return SelectInventoryItem();
        // A character the player does not own leaves the selection as it was, and the step ends
        // all the same.
        case CHARINFO_OPEN_ID:
            if (const Shared<CCharacterData> owned = CPlayer::CharacterInventory().GetCharacterByID(EventValue_0))
                CPlayer::SelectedCharacterUID = owned->UID;
            return EndStep();
        case LOCK_EVENT_DUNGEON_BANNER: return LobbyBanner(true);
        case UNLOCK_BANNER: return LobbyBanner(false);
        case SHOW_DIALOG: {
            popup->ActionUpdate(OnUpdateShowDialog());
            return;
        }
        case POST_CHASE:
            if (const Handle<CUIChaseBoard> board = CUIManager::Instance().FindOpen<CUIChaseBoard>())
                board->TutorialPost(4);
            return EndStep();
        case MOVE_SCENARIO_DUNGEON_MONAD_GATE: return MoveScenarioDungeon(true);
        case MOVE_SCENARIO_DUNGEON: return MoveScenarioDungeon(false);
        case SET_USERNICKNAME: return AskHeroName();
        default: return EndStep();  // none, the moves (which the manager replaces) and unknown kinds
    }
}

// Runs the event now if the battle state is current; otherwise it leaves a hook on the scene's
// battle state, which starts the event later. With no dungeon scene or no such state the step
// ends, so the tutorial does not stall.
void CTutorialActionEvent::StartInBattle(StartCallback start) {
    if (!InDungeonScene()) {
        // A battle event outside a battle has nothing to steer; waiting would hold the player for ever.
        CDebug::LogWarning(Format("The tutorial event {0} steers a battle, and there is none; it ends", ID));
        return EndStep();
    }
    if (const Shared<CStateBattle> battle = CurrentBattleState()) return (this->*start)(*battle);
    const Shared<CState> state = FindState(BATTLE_STATE::BATTLE);
    if (!state) {
        CDebug::LogWarning(Format("The tutorial event {0} finds no battle state; it ends", ID));
        return EndStep();
    }
    // The hook holds the action weakly because the state may outlive it; if the action is gone by
    // then, the hook does nothing.
    const Weak<CTutorialActionEvent> self = SharedFromThis<CTutorialActionEvent>();
    state->OnStartActionEvent = [self, start](CState& started) {
        if (const Shared<CTutorialActionEvent> action = self.Lock()) (action.Get()->*start)(started);
    };
}

// Turns the started state into a battle and gives the routine to the overlay to run. A state of
// another class arrives in the routine as null, which is why the battle routines begin with a null
// check.
void CTutorialActionEvent::RunWithBattle(CState& state, BattleRoutine routine) {
    if (!PopUp) return;
    auto* battle = dynamic_cast<CStateBattle*>(&state);
    PopUp->ActionUpdate((this->*routine)(battle ? battle->SharedFromThis<CStateBattle>() : nullptr));
}

// This and the handlers after it share the signature of StartCallback, so OnStart can pass any of
// them to StartInBattle and the state hook can call them later. Each only names the routine to
// run.
void CTutorialActionEvent::OnStartEventSetTurn(CState& state) {
    RunWithBattle(state, &CTutorialActionEvent::OnUpdateSetTurn);
}
void CTutorialActionEvent::OnStartEventSetPosTurn(CState& state) {
    RunWithBattle(state, &CTutorialActionEvent::OnUpdateSetPosTurn);
}
void CTutorialActionEvent::OnStartEventSetRandomTurn(CState& state) {
    RunWithBattle(state, &CTutorialActionEvent::OnUpdateSetRandomTurn);
}
void CTutorialActionEvent::OnStartEventSetCP(CState& state) {
    RunWithBattle(state, &CTutorialActionEvent::OnUpdateSetCP);
}
void CTutorialActionEvent::OnStartEventSetMaxBP(CState& state) {
    RunWithBattle(state, &CTutorialActionEvent::OnUpdateSetMaxBP);
}
void CTutorialActionEvent::OnStartEventSetMaxAllBP(CState& state) {
    RunWithBattle(state, &CTutorialActionEvent::OnUpdateSetMaxAllBP);
}
void CTutorialActionEvent::OnStartEventSetCool(CState& state) {
    RunWithBattle(state, &CTutorialActionEvent::OnUpdateSetCool);
}
void CTutorialActionEvent::OnStartEventAutoBattleOff(CState& state) {
    RunWithBattle(state, &CTutorialActionEvent::OnUpdateAutoBattleOff);
}
void CTutorialActionEvent::OnStartEventSetAttackTarget(CState& state) {
    RunWithBattle(state, &CTutorialActionEvent::OnUpdateSetAttackTarget);
}
void CTutorialActionEvent::OnStartEventSetBattleMission(CState& state) {
    RunWithBattle(state, &CTutorialActionEvent::OnUpdateSetBattleMission);
}
void CTutorialActionEvent::OnStartEventSetBattleRemoveStun(CState& state) {
    RunWithBattle(state, &CTutorialActionEvent::OnUpdateSetBattleRemoveStun);
}

// ---- Turns ----

Routine CTutorialActionEvent::OnUpdateSetTurn(Shared<CStateBattle> battle) {
    if (!battle) co_return;  // started by a state that is not the battle: nothing to steer
    // Several units can share the ID, and all of them become targets: if two units have the ID in
    // EventValue_0, the turn of either one will do.
    std::vector<Handle<CCharacterBattle>> targets;
    for (CCharacterBattle* unit : BattleUnits()) {
        if (unit->ID() == EventValue_0) targets.emplace_back(unit);
    }
    if (targets.empty()) {
        // The unit is not in this battle: no turn can ever come to it.
        CDebug::LogWarning(Format("The tutorial event {0} finds no unit {1}; it ends", ID, EventValue_0));
        EndStep();
        co_return;
    }
    co_await DriveTurn(battle, std::move(targets), EventValue_0);
}

Routine CTutorialActionEvent::OnUpdateSetPosTurn(Shared<CStateBattle> battle) {
    if (!battle) co_return;  // started by a state that is not the battle: nothing to steer
    CTeam* team = UserTeam();
    // EventValue_0 is a position in the team, checked against both ends: with four members 0 to 3
    // are looked up, while -1 and 4 give no member and end the step.
    CCharacterBattle* member = team && EventValue_0 >= 0 && EventValue_0 < int(team->MemberList().size())
                                   ? team->GetCharacter(EventValue_0)
                                   : nullptr;
    if (!member) {
        EndStep();
        co_return;
    }
    // No character ID is passed, so only this very unit may hold the turn, not another one with
    // the same ID.
    co_await DriveTurn(battle, {Handle<CCharacterBattle>(member)}, std::nullopt);
}

// Drives the battle frame by frame until a target gets the turn, then ends the step. While the
// battle ticks, the other units are set to pass and the targets get additional ticks; if a turn
// has already come to a unit that may not hold it, the battle is sent to RETURN and the loop goes
// on. IsEnd is set in one pass and acted on in the next, a frame later. The parameters are values,
// so the coroutine owns them for as long as it runs.
Routine CTutorialActionEvent::DriveTurn(Shared<CStateBattle> battle, std::vector<Handle<CCharacterBattle>> targets,
                                        std::optional<int> characterId) {
    // Captures the list by reference, so a unit erased from it below stops being a target at once.
    const auto isTarget = [&targets](const CCharacterBattle* unit) {
        return std::ranges::any_of(targets, [unit](const Handle<CCharacterBattle>& t) { return t.Get() == unit; });
    };
    // A turn given by character ID is kept by any unit of that ID, one that came on later too.
    const auto holdsTurn = [&](const CCharacterBattle* unit) {
        return characterId ? unit->ID() == *characterId : isTarget(unit);
    };
    while (true) {
        // Checked before anything else, so once the end is decided the battle is not steered any
        // further.
        if (IsEnd) {
            ClearPassTurns();
            EndStep();
            co_return;
        }
        // Empty handles go first, so the tick code below can use each target without a check.
        std::erase_if(targets, [](const Handle<CCharacterBattle>& unit) { return !unit; });
        if (targets.empty()) {
            // Every target is gone: its turn will not come.
            ClearPassTurns();
            EndStep();
            co_return;
        }
        switch (battle->CurSubState) {
            case SUB_STATE::TICK: {
                // Repeated in each tick frame, so a unit that joined since the last one is made to
                // pass as well.
                for (CCharacterBattle* unit : BattleUnits()) {
                    if (!isTarget(unit)) unit->SetPassTurn(true);
                }
                bool reached = false;
                for (const Handle<CCharacterBattle>& target : targets) {
                    target->UpdateTick(true);
                    // A unit of speed 79 gains 80 extra points a frame on top of its tick, while
                    // one of speed 80 has the tick alone. This shortens the player's wait for a
                    // slow unit.
                    if (target->CharacterData && target->CharacterData->Speed() < SlowUnitSpeed)
                        target->AddActionPoint(SlowUnitBoost, true);
                    reached = reached || target->ActionPoint() >= CCommonDefine::MAX_ACTION_POINT();
                }
                // A full target or a ready turn ends the drive. The pass flags are taken back here
                // already, one frame before the step ends, so that the coming turn is not
                // disturbed by them.
                if (reached || IsTurnReady()) {
                    IsEnd = true;
                    ClearPassTurns();
                }
                break;
            }
            case SUB_STATE::TURN:
            case SUB_STATE::COMMAND: {
                // No active unit is treated like a wrong one: the battle goes to RETURN and the
                // wait starts over.
                CCharacterBattle* active = battle->ActiveCharacter.Get();
                if (active && holdsTurn(active))
                    IsEnd = true;
                else
                    battle->ChangeSubState(SUB_STATE::RETURN);
                break;
            }
            // Other sub-states are left to run their course, and the loop looks again in the next
            // frame.
            default: break;
        }
        co_await NextFrame();
    }
}

Routine CTutorialActionEvent::OnUpdateSetRandomTurn(Shared<CStateBattle> battle) {
    if (!battle) co_return;  // started by a state that is not the battle: nothing to steer
    CTeam* team = UserTeam();
    // The unit is drawn once and kept for the whole event. With no team or no unit IsEnd is set
    // before the loop, so its first pass ends the step.
    const Handle<CCharacterBattle> target = team ? team->GetCharacterRandom() : nullptr;
    if (!target) IsEnd = true;
    int passes = 0;
    while (true) {
        if (IsEnd) {
            EndStep();
            co_return;
        }
        // The unit can vanish while the loop waits for a frame; the next pass then ends the step.
        if (!target) {
            IsEnd = true;
            continue;
        }
        // The frame has to be given up here: the battle can only reach TICK if it gets to run, and
        // a bare continue would spin without end.
        if (battle->CurSubState != SUB_STATE::TICK) {
            co_await NextFrame();
            continue;
        }
        for (CCharacterBattle* unit : BattleUnits()) {
            if (unit != target.Get()) unit->SetPassTurn(true);
        }
        // Unlike DriveTurn, the ticks are not spread over frames: the continue below starts the
        // next pass in the same frame, so the turn is usually ready without a visible wait.
        target->UpdateTick(true);
        target->SetPassTurn(false);
        if (!IsTurnReady()) {
            // Bounds a loop that does not yield. Passes 1 to 9999 go round again; the 10000th logs
            // the warning and falls through to the normal ending.
            if (++passes < RandomTurnPassLimit) continue;
            CDebug::LogWarning(
                Format("The tutorial event {0}: the unit drawn for the turn gains no action points", ID));
        }
        IsEnd = true;
        // Clears the flags before the frame is given up, so the battle goes on with the ready turn
        // and no unit still set to pass.
        ClearPassTurns();
        co_await NextFrame();
    }
}

// ---- One-shot battle events ----

Routine CTutorialActionEvent::OnUpdateSetCP(Shared<CStateBattle> battle) {
    if (!battle) co_return;  // started by a state that is not the battle: nothing to steer
    // The gauge is unlocked first, then filled, and the skill buttons are refreshed last because
    // they have to show the new value.
    UnlockChainGauge();
    if (CTeam* team = UserTeam()) team->SetCP(EventValue_0);
    RefreshSkillDeck(*battle);
    EndStep();
    co_return;
}

Routine CTutorialActionEvent::OnUpdateSetMaxBP(Shared<CStateBattle> battle) {
    if (!battle) co_return;  // started by a state that is not the battle: nothing to steer
    UnlockBurst();
    // Only the unit whose turn it is gets full AP. Without an active unit nothing is filled, but
    // the step still ends.
    if (CDungeonScene* scene = CDungeonScene::Instance()) {
        if (CCharacterBattle* active = scene->GetActiveCharacter()) active->SetAP(CCommonDefine::MAX_AP());
    }
    RefreshSkillDeck(*battle);
    EndStep();
    co_return;
}

Routine CTutorialActionEvent::OnUpdateSetMaxAllBP(Shared<CStateBattle> battle) {
    if (!battle) co_return;  // started by a state that is not the battle: nothing to steer
    UnlockBurst();
    // Goes through the units the battle knows and not the team's member list, so a unit that took
    // another's place is filled too.
    for (CCharacterBattle* unit : UserBattleUnits()) unit->SetAP(CCommonDefine::MAX_AP());
    RefreshSkillDeck(*battle);
    EndStep();
    co_return;
}

Routine CTutorialActionEvent::OnUpdateSetCool(Shared<CStateBattle> battle) {
    if (!battle) co_return;  // started by a state that is not the battle: nothing to steer
    const CDungeonScene* scene = CDungeonScene::Instance();
    CTeam* team = UserTeam();
    // The scene needs no check of its own, since UserTeam gives a team only when there is a scene.
    if (team && scene->DungeonTemplet && scene->DungeonTemplet->ID == CoolDungeonID) {
        UnlockChainGauge();
        for (const Handle<CCharacterBattle>& unit : team->MemberList()) {
            // An empty slot or a unit without a skill manager is passed over.
            if (CSkillManager* skills = unit ? unit->SkillManager() : nullptr) skills->AddCoolMax();
        }
        RefreshSkillDeck(*battle);
    } else {
        CDebug::LogWarning(Format("The tutorial event {0} readies skills only in dungeon {1}", ID, CoolDungeonID));
    }
    EndStep();
    co_return;
}

Routine CTutorialActionEvent::OnUpdateAutoBattleOff(Shared<CStateBattle> battle) {
    if (!battle) co_return;  // started by a state that is not the battle: nothing to steer
    if (LoadedHud()) {
        // The option and the toggle are both changed: the option governs the mode, and the toggle
        // has to show the same on the panel.
        COption::SetAutoMode(false);
        if (CHudOptionPanel* options = CHudOptionPanel::Instance(); options && options->m_TglAuto)
            options->m_TglAuto->SetIsOn(false);
    }
    EndStep();
    co_return;
}

Routine CTutorialActionEvent::OnUpdateNextMove(Shared<CStateBattle> battle) {
    if (!battle) co_return;  // started by a state that is not the battle: nothing to steer
    // The hold has two parts, the callback on the battle state and the pause flag in the manager.
    // Both are released before the step ends, or the tutorial would go on with the battle still
    // held.
    battle->OnStopBattleEnd = nullptr;
    CTutorialManager::Instance().IsDungeonBattleEndPause = false;
    EndStep();
    co_return;
}

Routine CTutorialActionEvent::OnUpdateHoldBattleContinue(Shared<CStateBattle> battle) {
    if (!battle) co_return;  // started by a state that is not the battle: nothing to steer
    // The stop flag is lifted before the change of sub-state, so the battle does not enter the new
    // one while still marked as stopped.
    battle->IsStopBattleStart = false;
    const CDungeonScene* scene = CDungeonScene::Instance();
    // With the whole enemy team down there is nobody left to tick for, so the battle goes to
    // RETURN; otherwise the action points start to run again.
    battle->ChangeSubState(scene && scene->m_EnemyTeam.IsAnnihilation() ? SUB_STATE::RETURN : SUB_STATE::TICK);
    EndStep();
    co_return;
}

Routine CTutorialActionEvent::OnUpdateSetAttackTarget(Shared<CStateBattle> battle) {
    if (!battle) co_return;  // started by a state that is not the battle: nothing to steer
    // A target is set only while a unit has its turn or waits for a command. In another sub-state
    // the step ends without setting one.
    if (battle->CurSubState == SUB_STATE::TURN || battle->CurSubState == SUB_STATE::COMMAND) {
        if (const Handle<CAIManager> ai = CAIManager::Instance())
            ai->AddEnemyCustomTargetPlay(EventValue_0, EventValue_1, EventValue_2);
    }
    EndStep();
    co_return;
}

Routine CTutorialActionEvent::OnUpdateSetBattleMission(Shared<CStateBattle> battle) {
    if (!battle) co_return;  // started by a state that is not the battle: nothing to steer
    const CDungeonScene* scene = CDungeonScene::Instance();
    const Handle<CBattleManager> manager = CBattleManager::Instance();
    if (scene && scene->DungeonTemplet && manager) {
        const std::vector<int>& missions = scene->DungeonTemplet->ClearMissionIDList;
        const auto stored = CDungeonDataManager::Instance().GetDungeonMissionClears(scene->DungeonTemplet->ID);
        // Without stored clears each mission starts with a 0: three missions give {0, 0, 0}, so
        // the two lists have the same length.
        manager->CreateBattleMissionInfo(missions, stored ? *stored : std::vector<uint8_t>(missions.size(), 0));
    }
    EndStep();
    co_return;
}

Routine CTutorialActionEvent::OnUpdateSetBattleRemoveStun(Shared<CStateBattle> battle) {
    if (!battle) co_return;  // started by a state that is not the battle: nothing to steer
    // Clears the stun from the player's units only; the enemies keep theirs.
    for (CCharacterBattle* unit : UserBattleUnits()) unit->RemoveBuff(BUFF_TYPE::BT_STUN);
    EndStep();
    co_return;
}

// ---- The lobby and the account ----

void CTutorialActionEvent::UnequipAll() {
    const Shared<CCharacterData> character = CPlayer::CharacterInventory().GetCharacterByID(EventValue_0);
    // Without the character the steps that build on it make no sense, so the tutorial is skipped
    // and not just this step.
    if (!character) {
        CTutorialManager::Instance().Skip();
        return;
    }
    // With nothing equipped there is nothing to ask the server for, and the step ends without a
    // request.
    if (CPlayer::ItemInventory().GetEquipItem(character->UID).empty()) return EndStep();

    static constexpr ITEM_SUB_TYPE Slots[] = {
        ITEM_SUB_TYPE::ITS_EQUIP_WEAPON, ITEM_SUB_TYPE::ITS_EQUIP_ACCESSORY, ITEM_SUB_TYPE::ITS_EQUIP_HELMET,
        ITEM_SUB_TYPE::ITS_EQUIP_ARMOR,  ITEM_SUB_TYPE::ITS_EQUIP_GLOVES,    ITEM_SUB_TYPE::ITS_EQUIP_SHOES,
    };
    CWebREQ_ItemEquipAll request;
    request.CharUID = Format("{0}", character->UID);
    // Both lists have one entry per slot, in the order of Slots, with "0" for none. If only the
    // weapon is worn and its UID is 77, ToInvenList is {"77", "0", "0", "0", "0", "0"} and
    // ToEquipList is six times "0".
    request.ToEquipList.assign(std::size(Slots), "0");
    for (const ITEM_SUB_TYPE slot : Slots) {
        const Shared<CItem> item = CPlayer::ItemInventory().GetEquipItem(character->UID, slot);
        request.ToInvenList.push_back(item ? Format("{0}", item->UID) : std::string("0"));
    }
    // The reply may come after the action is gone, so the callback holds it weakly and ends the
    // step only if it still exists.
    const Weak<CTutorialActionEvent> self = SharedFromThis<CTutorialActionEvent>();
    // A failed request is reported by the connection; the step then waits for its skip.
    CNetwork::Request(request, [self](const Shared<CWebRES_ItemEquipAll>&) {
        if (const Shared<CTutorialActionEvent> action = self.Lock()) action->EndStep();
    });
}

void CTutorialActionEvent::SelectInventoryItem() {
    if (!CSceneManager::Instance().CheckCurrentScene(SCENE_TYPE::LOBBY)) {
        CDebug::LogWarning(Format("The tutorial event {0} points into the inventory outside the lobby; it ends", ID));
        return EndStep();
    }
    const Handle<CUIInventory> inventory = CUIManager::Instance().GetUI<CUIInventory>();
    if (!inventory) return EndStep();
    // A window that is already open would not fire its open event for this step, so the selection
    // starts directly.
    if (inventory->IsOpen) return OnStartItemSelect(inventory);
    // The window hands itself over once it has opened and drawn its list.
    const Weak<CTutorialActionEvent> self = SharedFromThis<CTutorialActionEvent>();
    inventory->OnOpenEvent = [self](Handle<CUIInventory> opened) {
        if (const Shared<CTutorialActionEvent> action = self.Lock()) action->OnStartItemSelect(opened);
    };
}

void CTutorialActionEvent::OnStartItemSelect(Handle<CUIInventory> inventory) {
    // Can be called late, by the window's open event, so the overlay is checked again here.
    if (PopUp) PopUp->ActionUpdate(OnUpdateInvenSelectItem(inventory));
}

Routine CTutorialActionEvent::OnUpdateInvenSelectItem(Handle<CUIInventory> inventory) {
    Handle<CUIItemThumbnail> target;
    // Only the list's cells count: the window's other panels show thumbnails of their own.
    if (const Handle<Node> list = inventory ? inventory->ListNode() : nullptr) {
        for (const Handle<CUIItemThumbnail>& thumbnail : list->GetComponentsInChildren<CUIItemThumbnail>(false)) {
            // The first match is taken; further cells with the same item ID are ignored.
            if (thumbnail->ItemID == EventValue_0) {
                target = thumbnail;
                break;
            }
        }
    }
    const Handle<CUITutorialActionPopup> popup = PopUp;
    // The focus box goes around the thumbnail's parent node, the cell that frames it, so a
    // thumbnail without a parent counts as not found.
    const Handle<Node> frame = target ? target->GetNode()->Parent() : nullptr;
    // An item that the list does not show ends the step at once.
    if (!popup || !frame) {
        EndStep();
        co_return;
    }
    const Weak<CTutorialActionEvent> self = SharedFromThis<CTutorialActionEvent>();
    // The step ends in the callback given to the focus box and not when this routine finishes, so
    // the box alone decides when the tutorial moves on.
    co_await popup->SetManualFocusBoxUI(0.5f, frame->GetRect(), Vec2(0, 0), Vec2(20, 20), [self] {
        if (const Shared<CTutorialActionEvent> action = self.Lock()) action->EndStep();
    });
}

void CTutorialActionEvent::LobbyBanner(bool lock) {
    Handle<CUILobby> lobby;
    // IsOpen also fills the lobby handle, and the test of shown keeps the handle from being used
    // when it was not filled.
    const bool shown =
        CSceneManager::Instance().CheckCurrentScene(SCENE_TYPE::LOBBY) && CUIManager::Instance().IsOpen(lobby);
    if (const Handle<CUIEventRollingBanner> banner = shown ? lobby->EventRollingBanner() : nullptr) {
        if (lock) {
            // Locking stops at the banner named by EventValue_0; unlocking does not use the value.
            banner->StopAndGoEventBanner(EventValue_0);
        } else {
            banner->UnlockRolling();
            banner->SetStartRolling(0);
        }
    }
    // Reached with or without a banner, so a closed lobby cannot stall the tutorial.
    EndStep();
}

Routine CTutorialActionEvent::OnUpdateShowDialog() {
    const Row<CScenarioTemplet> scenario = StoryTables::Instance().GetScenarioTemplet(EventValue_0);
    std::vector<CScenarioActionTemplet> actions;
    if (scenario) actions = StoryTables::Instance().LoadScenarioActionList(scenario->FileName);
    // A missing scenario row and an empty script end here alike, before the music and voices are
    // touched, so there is nothing to restore.
    if (actions.empty()) {
        EndStep();
        co_return;
    }
    // Read before the cut scene starts, while it is still the player's present background, and
    // handed over with the call.
    const BG_TYPE background = CUIManager::Instance().CurBgType();
    if (const auto sound = CSoundManager::Instance()) sound->PauseBGM(true, true, 1);
    if (const auto voices = CVoiceManager::Instance()) voices->EndIdleVoice();
    const Weak<CTutorialActionEvent> self = SharedFromThis<CTutorialActionEvent>();
    const Handle<CLobbyScene> lobby = CLobbyScene::Instance();
    // The step ends through the callback, in OnReturnFromDialog, where the music paused above is
    // resumed as well.
    co_await CUtilUI::PlayScenarioCutScene(
        std::move(actions), lobby ? lobby->ScenarioPosition() : nullptr, CPlayer::GetSelectedLobbyMainBGMName(),
        [self]() -> Routine {
            const Shared<CTutorialActionEvent> action = self.Lock();
            return action ? action->OnReturnFromDialog() : Routine();
        },
        background);
}

Routine CTutorialActionEvent::OnReturnFromDialog() {
    // Mirrors the pause in OnUpdateShowDialog, with false in place of true. The music comes back
    // before the step ends, so the next step does not start in silence.
    if (const auto sound = CSoundManager::Instance()) sound->PauseBGM(false, true, 1);
    EndStep();
    co_return;
}

// Prepares the player's state for a dungeon and loads its scene. The two kinds differ in when the
// step ends: the monad gate ends it first, while the other kind ends it here only if the dungeon
// has no row.
void CTutorialActionEvent::MoveScenarioDungeon(bool monadGate) {
    if (monadGate) EndStep();
    const int dungeonId = EventValue_0;
    CDungeonDataManager& dungeons = CDungeonDataManager::Instance();
    // An entry with no mission cleared is made only if the player has none, so progress already
    // stored is not overwritten.
    if (!dungeons.GetDungeonData(dungeonId)) {
        WSDungeonData data;
        data.DungeonID = dungeonId;
        data.MissionClear = {0, 0, 0};
        dungeons.SetDungeonData(data);
    }
    CPlayer::CurrentDungeonID = dungeonId;
    CPlayer::CurrentSideStoryID = 0;
    // The present characters are stored before the scene is loaded, while they are still those
    // from before the gate.
    if (monadGate) {
        if (const Handle<CMonadGateData> monad = CDataManager::MonadGateData()) monad->StorePrevCharacterDatas();
    }
    const Row<CDungeonTemplet> dungeon = StageTables::Instance().GetDungeonTemplet(dungeonId);
    if (!dungeon) {
        CDebug::LogWarning(Format("The tutorial event {0} names the dungeon {1}, which does not exist", ID, dungeonId));
        // The monad gate has already ended its step at the top, and a second EndStep would hand
        // the overlay another end routine.
        if (!monadGate) EndStep();
        return;
    }
    CSceneManager::Instance().LoadScene(SCENE_TYPE::DUNGEON, Format("{0}", dungeon->SceneID), false);
}

void CTutorialActionEvent::AskHeroName() {
    // A hero who already has a name is not asked again; the step just ends.
    if (!CPlayer::IsDefaultHeroName()) return EndStep();
    // Takes back the default state that OnStart gave the overlay before the name window opens.
    // PopUp needs no check, since OnStart returns early without one.
    PopUp->SetDefault(false);
    const Handle<CUIInputTutorialPopup> popup = CUIManager::Instance().GetUI<CUIInputTutorialPopup>();
    if (!popup) {
        CDebug::LogWarning("The hero name popup cannot be made; the tutorial goes on");
        return EndStep();
    }
    PopUp->ActionUpdate(OnUpdateUserNickNameChange(popup->Open()));
}

Routine CTutorialActionEvent::OnUpdateUserNickNameChange(Shared<WindowResult<bool>> result) {
    // The shared result is a parameter by value, so it outlives the wait and can be read after it.
    co_await result;
    // Only a true result ends the step; after a false one it stays open.
    if (result->Result()) EndStep();
}
