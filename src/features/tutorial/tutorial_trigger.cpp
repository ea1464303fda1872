// The trigger actions of a tutorial step: they wait for a moment of the battle, or hold it there, before the step goes
// on. The check kinds are walked by the manager and never start.

#include "base/format.h"
#include "battle/flow/dungeon_scene.h"
#include "battle/flow/states/state_battle.h"
#include "battle/flow/states/state_scenario.h"
#include "battle/rules/rage_manager.h"
#include "battle/units/character_battle.h"
#include "data/dungeons/story_records.h"
#include "data/dungeons/story_tables.h"
#include "features/tutorial/tutorial_action.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/debug.h"
#include "player/characters/character_data.h"
#include "scenes/scene_manager.h"
#include "ui/tutorial/tutorial_action_popup.h"

namespace {
using SUB_STATE = CStateBattle::SUB_STATE;

// How long HOLD_BATTLE_START waits between setting the hold and ending its action.
constexpr float BattleStartHoldSeconds = 1;
// How long the step stays open once the boss is enraged, before the action ends.
constexpr float RageShowSeconds = 2;

// Searches all states of the scene and not just the current one, so a trigger can attach itself to
// a state that has yet to start. Gives the first match, or null without a scene or a match.
Shared<CState> FindTriggerState(BATTLE_STATE type) {
    const CDungeonScene* scene = CDungeonScene::Instance();
    if (!scene) return nullptr;
    for (const Shared<CState>& state : scene->StateList()) {
        if (state && state->StateType() == type) return state;
    }
    return nullptr;
}

/// The started state as the battle state; a state of another class is none.
Shared<CStateBattle> StartedBattle(CState& state) {
    auto* battle = dynamic_cast<CStateBattle*>(&state);
    return battle ? battle->SharedFromThis<CStateBattle>() : nullptr;
}

/// The character record's id of a unit; the table id of what it is.
int RecordID(const CCharacterBattle& unit) { return unit.CharacterData ? unit.CharacterData->ID() : 0; }

/// Whether the ready image catches touches while the kind waits: set for the waits on the player.
bool ReadyFor(TUTORIAL_ACTION_TRIGGER type) {
    using enum TUTORIAL_ACTION_TRIGGER;
    return type == BATTLE_GET_TURN || type == BATTLE_GET_TARGET || type == GET_REWARD;
}
}  // namespace

CTutorialActionTrigger::CTutorialActionTrigger(const CTutorialActionTemplet& row)
    : CTutorialAction(row),
      TriggerType(row.StartTrigger),
      TriggerValue02(row.StartTriggerValue02),
      FocusBoxType(row.FocusBoxType),
      FocusPos(row.FocusPosX, row.FocusPosY),
      FocusSize(row.FocusSizeX, row.FocusSizeY) {
    // A list with fewer than two entries leaves the remaining values as the class initialises
    // them.
    if (!row.StartTriggerValueList.empty()) TriggerValue01_1 = row.StartTriggerValueList[0];
    if (row.StartTriggerValueList.size() > 1) TriggerValue01_2 = row.StartTriggerValueList[1];
}

// A kind that is not listed here counts as one to be started, so a new check kind has to be added
// to this list as well as to the enum.
bool CTutorialActionTrigger::IsCheck() const {
    using enum TUTORIAL_ACTION_TRIGGER;
    switch (TriggerType) {
        case CHECK_MOVE_DUNGEON:
        case CHECK_MOVE_WORLD:
        case CHECK_TEAM_MEMBER:
        case CHECK_CHARACTER_COUNT:
        case CHECK_CHARACTER_LEVEL:
        case CHECK_CHARACTER_TRANSCENDENT:
        case CHECK_CHARACTER_EVOLUTION:
        case CHECK_ITEM_ENCHANT:
        case CHECK_ITEM_SMELTING:
        case CHECK_ITEM_BREAKLIMIT:
        case JUMP:
        case CHECK_READY_AGIT_RETENSION:
        case CHECK_COMPLETE_AGIT_ENCHANT:
        case CHECK_AWAKEN_NODE_LEVEL:
        case CHECK_WORLD_BOSS_LEAGUE_SET: return true;
        default: return false;
    }
}

// Hands this class's OnEnd to the overlay to run. Without an overlay nothing can run it, so the
// step does not advance and only a warning is left.
void CTutorialActionTrigger::EndStep() {
    if (const Handle<CUITutorialActionPopup> popup = PopUp)
        popup->ActionUpdate(OnEnd());
    else
        CDebug::LogWarning(Format("The tutorial trigger {0} ends without its overlay", ID));
}

// The qualified call goes past this class's OnEnd to the base one, so the overlay is not reset for
// a target wait. Used by the waits that hold the battle; unlike EndStep it stays silent when the
// overlay is gone.
void CTutorialActionTrigger::EndStepDirectly() {
    if (const Handle<CUITutorialActionPopup> popup = PopUp) popup->ActionUpdate(CTutorialAction::OnEnd());
}

// The button shows only if the manager allows skipping, the current step has ids to skip and this
// action permits it. Called at the start and again after the delay of a target wait.
void CTutorialActionTrigger::SetSkipButtons() {
    const CTutorialManager& manager = CTutorialManager::Instance();
    const Row<CTutorialTemplet> step = StoryTables::Instance().GetTutorialTemplet(manager.CurrentTutorialStep);
    if (PopUp) PopUp->SetVisibleSkipBtn(manager.CheckSkip && step && !step->SkipIDList.empty() && IsSkipBtn);
}

// Starts the wait once. IsStart turns a second start away, since two waits on the same battle
// would both try to end the step. PopUp is stored before the dispatch because EndStep and the
// waits work through it.
void CTutorialActionTrigger::OnStart(Handle<CUITutorialActionPopup> popup) {
    if (IsStart) {
        CDebug::LogWarning(Format("=======Tutorial======= : Trigger Playing  ID : {0}", ID));
        return;
    }
    IsStart = true;
    CDebug::Log(Format("=======Tutorial======= : Trigger OnStart  ID : {0}", ID));
    IsEnd = false;
    PopUp = popup;
    if (!popup) return;
    SetSkipButtons();

    using enum TUTORIAL_ACTION_TRIGGER;
    using Self = CTutorialActionTrigger;
    // The range test depends on the order of the enum: a kind declared between BATTLE_GET_TURN and
    // END_SCENARIO_DIALOG gets the default overlay too. ReadyFor decides whether that overlay
    // catches touches.
    if ((TriggerType >= BATTLE_GET_TURN && TriggerType <= END_SCENARIO_DIALOG) || TriggerType == GET_REWARD)
        popup->SetDefault(ReadyFor(TriggerType));
    switch (TriggerType) {
        // The last argument chooses which of the two scene tests StartOnState applies; the first
        // names the state whose start the wait needs.
        case BATTLE_GET_TURN: return StartOnState(BATTLE_STATE::BATTLE, &Self::OnStartActionGetTurn, true);
        case BATTLE_GET_TARGET: return StartOnState(BATTLE_STATE::BATTLE, &Self::OnStartActionGetTarget, false);
        case BATTLE_BOSS_RAGE_ENTER:
            return StartOnState(BATTLE_STATE::BATTLE, &Self::OnStartActionBossRageEnter, false);
        case HOLD_BATTLE_START: return StartOnState(BATTLE_STATE::BATTLE, &Self::OnStartBattleStartHold, true);
        case HOLD_BATTLE_TURN_END: return StartOnState(BATTLE_STATE::BATTLE, &Self::OnStartActionPauseTurnEnd, false);
        case HOLD_BATTLE_ROUND_END: return StartOnState(BATTLE_STATE::BATTLE, &Self::OnUpdateBattleEnd, true);
        case HOLD_BATTLE_ENTER: return StartOnState(BATTLE_STATE::BATTLE, &Self::OnStartHoldBattleEnter, false);
        case END_SCENARIO_DIALOG: return StartOnState(BATTLE_STATE::SCENARIO, &Self::OnStartActionEndDialog, true);
        // No wait is started here: the manager's reward flow takes over from this point.
        case GET_REWARD: CTutorialManager::Instance().GetReward(); return;
        default:
            // A check or an empty row is never shown by the manager; should one start, nothing would end it.
            CDebug::LogWarning(Format("The tutorial trigger {0} has nothing to wait for; it ends", ID));
            EndStep();
            return;
    }
}

// Calls `start` with the wanted state, either now or when that state begins. If the scene is wrong
// or no fitting state exists, the step ends with a warning, so that the tutorial does not hang on
// an event that cannot come.
void CTutorialActionTrigger::StartOnState(BATTLE_STATE type, StartCallback start, bool loading) {
    CSceneManager& scenes = CSceneManager::Instance();
    const bool inBattle =
        loading ? scenes.CheckCurrentScene(SCENE_TYPE::DUNGEON) : scenes.CurrentScene == SCENE_TYPE::DUNGEON;
    if (!inBattle) {
        // A battle wait outside a battle would never end.
        CDebug::LogWarning(Format("The tutorial trigger {0} waits for a battle, and there is none; it ends", ID));
        EndStep();
        return;
    }
    const CDungeonScene* scene = CDungeonScene::Instance();
    // The wanted state is already running, and its start event may have passed, so the callback is
    // called directly instead of being attached.
    if (CState* current = scene ? scene->GetCurrentState<CState>() : nullptr; current && current->StateType() == type) {
        (this->*start)(*current);
        return;
    }
    const Shared<CState> state = FindTriggerState(type);
    // The callbacks do nothing when given a state of another class. Testing the class here ends
    // the step at once; attaching to such a state would leave it waiting forever.
    const bool expectedClass =
        state && (type == BATTLE_STATE::SCENARIO ? dynamic_cast<CStateScenario*>(state.Get()) != nullptr
                                                 : dynamic_cast<CStateBattle*>(state.Get()) != nullptr);
    if (!expectedClass) {
        CDebug::LogWarning(Format("The tutorial trigger {0} finds no state to wait on; it ends", ID));
        EndStep();
        return;
    }
    // The state keeps this callback, possibly longer than the step lives. A weak pointer keeps the
    // action from being held alive by it, and a late event then does nothing.
    const Weak<CTutorialActionTrigger> self = SharedFromThis<CTutorialActionTrigger>();
    state->OnStartActionEvent = [self, start](CState& started) {
        if (const Shared<CTutorialActionTrigger> action = self.Lock()) (action.Get()->*start)(started);
    };
}

// The battle starters below follow the same pattern: check the class and the overlay, then let the
// overlay run the waiting routine. The routine receives a shared pointer, which keeps the battle
// state alive across its waits.
void CTutorialActionTrigger::OnStartActionGetTurn(CState& state) {
    if (const Shared<CStateBattle> battle = StartedBattle(state); battle && PopUp)
        PopUp->ActionUpdate(OnUpdateGetTurn(battle));
}

void CTutorialActionTrigger::OnStartActionGetTarget(CState& state) {
    if (const Shared<CStateBattle> battle = StartedBattle(state); battle && PopUp)
        PopUp->ActionUpdate(OnUpdateGetTarget(battle));
}

void CTutorialActionTrigger::OnStartActionBossRageEnter(CState& state) {
    if (const Shared<CStateBattle> battle = StartedBattle(state); battle && PopUp)
        PopUp->ActionUpdate(OnUpdateBossRageEnter(battle));
}

void CTutorialActionTrigger::OnStartBattleStartHold(CState& state) {
    if (const Shared<CStateBattle> battle = StartedBattle(state); battle && PopUp)
        PopUp->ActionUpdate(OnUpdateBattleStartHold(battle));
}

void CTutorialActionTrigger::OnStartActionPauseTurnEnd(CState& state) {
    if (const Shared<CStateBattle> battle = StartedBattle(state); battle && PopUp)
        PopUp->ActionUpdate(OnPauseTurnEnd(battle));
}

void CTutorialActionTrigger::OnUpdateBattleEnd(CState& state) {
    // The battle state runs this pause itself, after a cleared wave that has a next one.
    const Shared<CStateBattle> battle = StartedBattle(state);
    if (!battle) return;
    const Weak<CTutorialActionTrigger> self = SharedFromThis<CTutorialActionTrigger>();
    // The battle asks for this routine when a wave ends. If the action is gone by then, it gets an
    // empty one and no pause is set up.
    battle->OnStopBattleEnd = [self]() -> Routine {
        const Shared<CTutorialActionTrigger> action = self.Lock();
        return action ? action->OnPauseBattleEnd() : Routine();
    };
}

void CTutorialActionTrigger::OnStartHoldBattleEnter(CState& state) {
    const Shared<CStateBattle> battle = StartedBattle(state);
    if (!battle || !PopUp) return;
    // The hold is set at once, before the routine waits for this battle to be the scene's current
    // state; set only afterwards, the battle could run on for some frames.
    battle->ChangeSubState(SUB_STATE::HOLD);
    PopUp->ActionUpdate(OnPauseEnd(battle));
}

void CTutorialActionTrigger::OnStartActionEndDialog(CState& state) {
    auto* scenario = dynamic_cast<CStateScenario*>(&state);
    if (scenario && PopUp) PopUp->ActionUpdate(OnUpdateEndDialog(scenario->SharedFromThis<CStateScenario>()));
}

// Waits until the unit with the wanted id has its turn. A match only sets IsEnd; the step ends at
// the top of the loop one frame later, and an IsEnd set from elsewhere ends it the same way.
Routine CTutorialActionTrigger::OnUpdateGetTurn(Shared<CStateBattle> battle) {
    while (true) {
        if (IsEnd) {
            EndStep();
            co_return;
        }
        // Read again each frame, since the active unit changes from turn to turn.
        const CCharacterBattle* active = battle->ActiveCharacter.Get();
        if ((battle->CurSubState == SUB_STATE::TURN || battle->CurSubState == SUB_STATE::COMMAND) && active &&
            active->ID() == TriggerValue01_1)
            IsEnd = true;
        co_await EndOfFrame();
    }
}

// Makes the player aim at one particular unit. It waits for command input, picks the unit, puts
// the focus box on it, and ends once a skill is being played on it. A unit that is missing,
// removed or dead ends the step with an error, so the player is not locked in.
Routine CTutorialActionTrigger::OnUpdateGetTarget(Shared<CStateBattle> battle) {
    while (battle->CurSubState != SUB_STATE::COMMAND) co_await EndOfFrame();

    std::vector<CCharacterBattle*> candidates;
    for (CCharacterBattle* unit : BattleUnits()) {
        if (RecordID(*unit) == TriggerValue01_1) candidates.push_back(unit);
    }
    if (candidates.empty()) {
        CDebug::LogError(Format("BATTLE_GET_TARGET Error - NOT Found Target ID: {0}", TriggerValue01_1));
        EndStep();
        co_return;
    }
    // Several units may share a record id, and TriggerValue02 is the zero-based place among them.
    // With three matches, 1 takes the second, while 3 is out of range and ends the step.
    if (TriggerValue02 < 0 || TriggerValue02 >= int(candidates.size())) {
        CDebug::LogError(Format("BATTLE_GET_TARGET Error - NOT Found Target Index: {0}", TriggerValue02));
        EndStep();
        co_return;
    }
    // Kept as a handle because the unit may be removed during the delay; it is tested again before
    // its node is used.
    const Handle<CCharacterBattle> target = candidates[TriggerValue02];
    if (DelayTime > 0) co_await WaitSeconds(DelayTime);
    SetSkipButtons();
    if (!target) {
        CDebug::LogError(Format("BATTLE_GET_TARGET Error - Remove Target ID: {0}", TriggerValue01_1));
        EndStep();
        co_return;
    }
    // The overlay keeps the tap callback, so it holds the battle weakly and tests both battle and
    // unit at the moment of the tap.
    const Weak<CStateBattle> weakBattle = battle;
    PopUp->SetFocusBoxCharacterTarget(target->GetNode(), FocusBoxType, FocusPos, FocusSize, [weakBattle, target] {
        if (const Shared<CStateBattle> state = weakBattle.Lock(); state && target) state->SelectTarget(target.Get());
    });
    while (!IsEnd) {
        // Must come before IsAlive, which would otherwise be called on a removed unit.
        if (!target) {
            CDebug::LogError(Format("BATTLE_GET_TARGET Error - Remove Target ID: {0}", TriggerValue01_1));
            EndStep();
            co_return;
        }
        if (!target->IsAlive()) {
            CDebug::LogError(Format("BATTLE_GET_TARGET Error - Dead Target ID: {0}", TriggerValue01_1));
            EndStep();
            co_return;
        }
        const CCharacterBattle* active = battle->ActiveCharacter.Get();
        // Selecting the unit is not enough: the active character has to be playing its skill with
        // this unit as its target.
        if (battle->CurSubState == SUB_STATE::PLAY_SKILL && active && active->TargetCharacter == target) {
            EndStep();
            co_return;
        }
        co_await EndOfFrame();
    }
}

// Waits in two stages: first until a boss becomes the active character, then until that boss is
// enraged. Before its first turn the boss is not known here, so a rage that starts earlier is
// noticed only then.
Routine CTutorialActionTrigger::OnUpdateBossRageEnter(Shared<CStateBattle> battle) {
    Handle<CCharacterBattle> boss;
    while (!boss) {
        CCharacterBattle* active = battle->ActiveCharacter.Get();
        if (active && active->CharacterData && active->IsBoss()) boss = active;
        if (!boss) co_await EndOfFrame();
    }
    while (boss && !(boss->m_RageManager && boss->m_RageManager->IsRage())) co_await EndOfFrame();
    // Also reached when the boss disappears before it rages, so the step ends in that case too.
    co_await WaitSeconds(RageShowSeconds);
    IsEnd = true;
    EndStep();
}

Routine CTutorialActionTrigger::OnUpdateBattleStartHold(Shared<CStateBattle> battle) {
    // This routine sets the flag and does not clear it: the battle start is still held when the
    // step ends, and releasing it is up to later code.
    battle->IsStopBattleStart = true;
    co_await WaitSeconds(BattleStartHoldSeconds);
    EndStepDirectly();
}

// Holds the battle after the turn of one unit. It installs a turn-finish callback on the first
// unit with the record id, waits for it to play a skill, then for the callback to be cleared, and
// ends the step. With no such unit it ends at once and holds nothing.
Routine CTutorialActionTrigger::OnPauseTurnEnd(Shared<CStateBattle> battle) {
    Handle<CCharacterBattle> watched;
    for (CCharacterBattle* unit : BattleUnits()) {
        if (RecordID(*unit) == TriggerValue01_1) {
            watched = unit;
            break;
        }
    }
    if (!watched) {
        EndStepDirectly();
        co_return;
    }
    const Weak<CStateBattle> weakBattle = battle;
    // The hold is set inside the unit's own callback, so it takes effect as the turn finishes and
    // not some frames later, when this routine looks again.
    watched->SetCallBackTurnFinish([weakBattle](CCharacterBattle&) {
        if (const Shared<CStateBattle> state = weakBattle.Lock()) state->ChangeSubState(SUB_STATE::HOLD);
    });
    bool acted = false;
    while (!acted) {
        if (!watched) break;  // gone before it acted: the hold, if any, is left to the next step
        const CCharacterBattle* active = battle->ActiveCharacter.Get();
        if (battle->CurSubState == SUB_STATE::PLAY_SKILL && active && active->ID() == TriggerValue01_1) acted = true;
        co_await EndOfFrame();
    }
    while (watched && watched->OnTurnFinishCallBack) co_await NextFrame();
    EndStepDirectly();
}

// Run by the battle itself, so the battle stands still as long as this routine does. The step ends
// first and the tutorial moves on, while the loop keeps the battle waiting until the manager's
// flag is cleared, as Skip does.
Routine CTutorialActionTrigger::OnPauseBattleEnd() {
    CTutorialManager& manager = CTutorialManager::Instance();
    // Set before EndStep: a following step that clears the flag early would otherwise have its
    // release overwritten, and the battle would stay paused.
    manager.IsDungeonBattleEndPause = true;
    EndStep();
    while (manager.IsDungeonBattleEndPause) co_await EndOfFrame();
}

// Ends the step only when the held battle is the scene's current state, plus one more frame.
Routine CTutorialActionTrigger::OnPauseEnd(Shared<CStateBattle> battle) {
    const CDungeonScene* scene = CDungeonScene::Instance();
    while (!scene || scene->GetCurrentState<CStateBattle>() != battle.Get()) {
        co_await NextFrame();
        // Fetched anew each frame, because the scene may not exist yet or may be replaced during
        // the wait.
        scene = CDungeonScene::Instance();
    }
    co_await NextFrame();
    EndStepDirectly();
}

// A trigger value of 0 names no particular scenario and ends the step at once. Any other value is
// compared each frame with the running scenario, and the end callback is attached only when they
// match, so the end of an earlier dialog does not count.
Routine CTutorialActionTrigger::OnUpdateEndDialog(Shared<CStateScenario> scenario) {
    if (TriggerValue01_1 == 0) {
        OnEndDialog(0);
        co_return;
    }
    while (true) {
        const int id = scenario->ScenarioID();
        // Negative ids are ruled out first, so a negative trigger value cannot match a negative
        // scenario id.
        if (id >= 0 && id == TriggerValue01_1) {
            IsEnd = true;
            const Weak<CTutorialActionTrigger> self = SharedFromThis<CTutorialActionTrigger>();
            scenario->m_OnEndAction = [self](int ended) {
                if (const Shared<CTutorialActionTrigger> action = self.Lock()) action->OnEndDialog(ended);
            };
            co_return;
        }
        co_await EndOfFrame();
    }
}

// The id of the ended scenario is ignored, as the callback was attached only to the wanted one.
void CTutorialActionTrigger::OnEndDialog(int) { EndStep(); }

Routine CTutorialActionTrigger::OnEnd() {
    // A target wait has put a focus box on a unit, so the overlay goes back to its default before
    // the base class ends the action.
    if (TriggerType == TUTORIAL_ACTION_TRIGGER::BATTLE_GET_TARGET && PopUp) PopUp->SetDefault(true);
    co_await CTutorialAction::OnEnd();
}
