#pragma once

#include "base/pointers.h"
#include "data/dungeons/story_records.h"
#include "data/enums/story_enums.h"
#include "engine/scene/routine.h"
#include "engine/ui/rect_transform.h"
#include "foundation/state_machine.h"
#include "ui/framework/window_result.h"

#include <optional>
#include <string>
#include <vector>

struct CTutorialActionTemplet;
class CCharacterBattle;
class CStateBattle;
class CStateScenario;
class CUIInventory;
class CUITutorialActionPopup;
class CUIWindow;

/// One action of a running tutorial step: a dialog, an event that steers the game, or a wait.
/// The overlay starts it, runs the routines that it returns and moves on when its end routine has run.
class CTutorialAction : public EnableShared<CTutorialAction> {
public:
    explicit CTutorialAction(const CTutorialActionTemplet& row);
    virtual ~CTutorialAction() = default;

    /// Called by the overlay when it opens on the action or moves to it.
    virtual void OnStart(Handle<CUITutorialActionPopup> popup) = 0;
    /// Waits to the end of the frame once.
    virtual Routine OnUpdate();
    /// Ends the action and hands over to the manager, which decides what follows.
    virtual Routine OnEnd();

    /// The class name that the log shows.
    virtual std::string_view KindName() const = 0;

    int ID = 0;
    float DelayTime = 0;  ///< Seconds the overlay waits before it shows the action.
    bool IsStart = false;
    bool IsEnd = false;
    bool IsSkipBtn = false;
    Handle<CUITutorialActionPopup> PopUp;
};

/// Steers the battle, the lobby or the inventory.
class CTutorialActionEvent : public CTutorialAction {
public:
    explicit CTutorialActionEvent(const CTutorialActionTemplet& row);

    void OnStart(Handle<CUITutorialActionPopup> popup) override;
    std::string_view KindName() const override { return "CTutorialActionEvent"; }

    TUTORIAL_ACTION_EVENT EventType{};
    int EventValue_0 = 0;
    int EventValue_1 = 0;
    int EventValue_2 = 0;

private:
    /// Asks the overlay to run the end of the step.
    void EndStep();
    using StartCallback = void (CTutorialActionEvent::*)(CState&);
    using BattleRoutine = Routine (CTutorialActionEvent::*)(Shared<CStateBattle>);
    /// Starts the kind with the battle state now, or when the battle state next starts.
    void StartInBattle(StartCallback start);
    /// Has the overlay run the kind's routine with the started state; a state of another class is no battle.
    void RunWithBattle(CState& state, BattleRoutine routine);

    // What each battle kind does once the battle state has started.
    void OnStartEventSetTurn(CState& state);
    void OnStartEventSetPosTurn(CState& state);
    void OnStartEventSetRandomTurn(CState& state);
    void OnStartEventSetCP(CState& state);
    void OnStartEventSetMaxBP(CState& state);
    void OnStartEventSetMaxAllBP(CState& state);
    void OnStartEventSetCool(CState& state);
    void OnStartEventAutoBattleOff(CState& state);
    void OnStartEventSetAttackTarget(CState& state);
    void OnStartEventSetBattleMission(CState& state);
    void OnStartEventSetBattleRemoveStun(CState& state);

    Routine OnUpdateSetTurn(Shared<CStateBattle> battle);
    Routine OnUpdateSetPosTurn(Shared<CStateBattle> battle);
    /// Drives the targets to the next turn; with a character ID, the turn is theirs when a unit of that ID holds it.
    Routine DriveTurn(Shared<CStateBattle> battle, std::vector<Handle<CCharacterBattle>> targets,
                      std::optional<int> characterId);
    Routine OnUpdateSetRandomTurn(Shared<CStateBattle> battle);
    Routine OnUpdateSetCP(Shared<CStateBattle> battle);
    Routine OnUpdateSetMaxBP(Shared<CStateBattle> battle);
    Routine OnUpdateSetMaxAllBP(Shared<CStateBattle> battle);
    Routine OnUpdateSetCool(Shared<CStateBattle> battle);
    Routine OnUpdateAutoBattleOff(Shared<CStateBattle> battle);
    Routine OnUpdateNextMove(Shared<CStateBattle> battle);
    Routine OnUpdateHoldBattleContinue(Shared<CStateBattle> battle);
    Routine OnUpdateSetAttackTarget(Shared<CStateBattle> battle);
    Routine OnUpdateSetBattleMission(Shared<CStateBattle> battle);
    Routine OnUpdateSetBattleRemoveStun(Shared<CStateBattle> battle);
    Routine OnUpdateShowDialog();
    Routine OnReturnFromDialog();
    Routine OnUpdateUserNickNameChange(Shared<WindowResult<bool>> result);
    void UnequipAll();
    void SelectInventoryItem();
    void OnStartItemSelect(Handle<CUIInventory> inventory);
    Routine OnUpdateInvenSelectItem(Handle<CUIInventory> inventory);
    void LobbyBanner(bool lock);
    void MoveScenarioDungeon(bool monadGate);
    void AskHeroName();
};

/// Waits for something to happen before the step goes on; the check kinds only choose the next action.
class CTutorialActionTrigger : public CTutorialAction {
public:
    explicit CTutorialActionTrigger(const CTutorialActionTemplet& row);

    void OnStart(Handle<CUITutorialActionPopup> popup) override;
    Routine OnEnd() override;
    std::string_view KindName() const override { return "CTutorialActionTrigger"; }

    /// Whether the walk of the manager decides on it instead of showing it.
    bool IsCheck() const;
    /// Ends the step; the scenario state's end callback.
    void OnEndDialog(int scenarioId);

    TUTORIAL_ACTION_TRIGGER TriggerType{};
    int TriggerValue01_1 = 0;
    int TriggerValue01_2 = 0;
    int TriggerValue02 = 0;  ///< The id of the action that a check jumps to.
    int FocusBoxType = 0;
    Vec2 FocusPos{0, 0};
    Vec2 FocusSize{0, 0};

private:
    void EndStep();
    /// Asks the overlay to run the end routine of the base class, without this kind's own end.
    void EndStepDirectly();
    void SetSkipButtons();
    using StartCallback = void (CTutorialActionTrigger::*)(CState&);
    /// Starts the kind with the state that it waits on: now when that state is current, else when it next starts.
    void StartOnState(BATTLE_STATE type, StartCallback start, bool loading);

    // What each kind does once its state has started; a state of another class is no state at all.
    void OnStartActionGetTurn(CState& state);
    void OnStartActionGetTarget(CState& state);
    void OnStartActionBossRageEnter(CState& state);
    void OnStartBattleStartHold(CState& state);
    void OnStartActionPauseTurnEnd(CState& state);
    void OnUpdateBattleEnd(CState& state);
    void OnStartHoldBattleEnter(CState& state);
    void OnStartActionEndDialog(CState& state);

    Routine OnUpdateGetTurn(Shared<CStateBattle> battle);
    Routine OnUpdateGetTarget(Shared<CStateBattle> battle);
    Routine OnUpdateBossRageEnter(Shared<CStateBattle> battle);
    Routine OnUpdateBattleStartHold(Shared<CStateBattle> battle);
    Routine OnPauseTurnEnd(Shared<CStateBattle> battle);
    Routine OnPauseBattleEnd();
    Routine OnPauseEnd(Shared<CStateBattle> battle);
    Routine OnUpdateEndDialog(Shared<CStateScenario> scenario);
};

/// A talk box, a focus box or a page of pictures.
class CTutorialActionDialog : public CTutorialAction {
public:
    explicit CTutorialActionDialog(const CTutorialActionTemplet& row);

    void OnStart(Handle<CUITutorialActionPopup> popup) override;
    std::string_view KindName() const override { return "CTutorialActionDialog"; }
    /// The player's touch that completes the action.
    void OnClickBox();

    TUTORIAL_DIALOG NoticeType{};
    std::string TalkBoxText;
    int TalkImage = 0;
    std::string TalkBoxName;
    int FocusBoxType = 0;
    std::string FocusRootObj;
    std::string FocusTargetObj;
    std::string FocusRootUI;
    /// The path from the window to the target; its last entry is the target's name.
    std::vector<std::string> FocusTargetListUI;
    Vec2 FocusPos{0, 0};
    Vec2 FocusSize{0, 0};
    bool FocusFullTouch = false;
    bool IsButton = false;
    std::vector<std::string> ImageName;
    std::string ImageBoxTitleText;
    std::vector<std::string> ImageBoxText;
    std::string ImageBoxUI;
    std::string VoiceFileName;
    TUTORIAL_TALKBOX_ANCHOR Anchor{};
};
