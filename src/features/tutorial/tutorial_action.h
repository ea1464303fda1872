#pragma once

#include "base/pointers.h"
#include "data/enums/story_enums.h"
#include "engine/scene/routine.h"

#include <string>
#include <vector>

struct CTutorialActionTemplet;
class CUITutorialActionPopup;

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
    std::vector<int> EventValueList;
};

/// Waits for something to happen before the step goes on; the check kinds only choose the next action.
class CTutorialActionTrigger : public CTutorialAction {
public:
    explicit CTutorialActionTrigger(const CTutorialActionTemplet& row);

    void OnStart(Handle<CUITutorialActionPopup> popup) override;
    std::string_view KindName() const override { return "CTutorialActionTrigger"; }

    /// Whether the walk of the manager decides on it instead of showing it.
    bool IsCheck() const;

    TUTORIAL_ACTION_TRIGGER TriggerType{};
    int TriggerValue01_1 = 0;
    int TriggerValue01_2 = 0;
    int TriggerValue02 = 0;  ///< The id of the action that a check jumps to.
};

/// A talk box, a focus box or a page of pictures.
class CTutorialActionDialog : public CTutorialAction {
public:
    explicit CTutorialActionDialog(const CTutorialActionTemplet& row);

    void OnStart(Handle<CUITutorialActionPopup> popup) override;
    std::string_view KindName() const override { return "CTutorialActionDialog"; }

    TUTORIAL_DIALOG NoticeType{};
    std::string FocusRootUI;
    std::vector<std::string> FocusTargetListUI;
    float FocusSizeX = 0;
    float FocusSizeY = 0;
    int FocusBoxType = 0;
    bool IsButton = false;
};
