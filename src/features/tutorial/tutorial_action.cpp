#include "features/tutorial/tutorial_action.h"

#include "base/format.h"
#include "data/dungeons/story_records.h"
#include "engine/pending.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/debug.h"

CTutorialAction::CTutorialAction(const CTutorialActionTemplet& row)
    : ID(row.ID), DelayTime(row.DelayTime), IsSkipBtn(row.UseSkipBtn) {}

Routine CTutorialAction::OnUpdate() { co_await EndOfFrame(); }

Routine CTutorialAction::OnEnd() {
    IsStart = false;
    CDebug::Log(Format("=======Tutorial======= : OnEnd [{0}] , ID : {1} ,", KindName(), ID));
    co_await EndOfFrame();
    IsEnd = true;
    co_await CTutorialManager::Instance().OnActionEnd();
}

CTutorialActionEvent::CTutorialActionEvent(const CTutorialActionTemplet& row)
    : CTutorialAction(row), EventType(row.ActionEvent), EventValueList(row.ActionEventValueList) {}

void CTutorialActionEvent::OnStart(Handle<CUITutorialActionPopup> popup) {
    if (IsStart) return;
    IsStart = true;
    PopUp = popup;
    Pending(Format("CTutorialActionEvent::OnStart of the event {0}", int(EventType)));
}

CTutorialActionTrigger::CTutorialActionTrigger(const CTutorialActionTemplet& row)
    : CTutorialAction(row), TriggerType(row.StartTrigger), TriggerValue02(row.StartTriggerValue02) {
    if (!row.StartTriggerValueList.empty()) TriggerValue01_1 = row.StartTriggerValueList[0];
    if (row.StartTriggerValueList.size() > 1) TriggerValue01_2 = row.StartTriggerValueList[1];
}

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

void CTutorialActionTrigger::OnStart(Handle<CUITutorialActionPopup> popup) {
    if (IsStart) return;
    IsStart = true;
    PopUp = popup;
    Pending(Format("CTutorialActionTrigger::OnStart of the wait {0}", int(TriggerType)));
}

CTutorialActionDialog::CTutorialActionDialog(const CTutorialActionTemplet& row)
    : CTutorialAction(row),
      NoticeType(row.NoticeType),
      FocusRootUI(row.FocusRootUI),
      FocusTargetListUI(row.FocusTargetListUI),
      FocusSizeX(row.FocusSizeX),
      FocusSizeY(row.FocusSizeY),
      FocusBoxType(row.FocusBoxType),
      IsButton(row.IsButton) {}

void CTutorialActionDialog::OnStart(Handle<CUITutorialActionPopup> popup) {
    if (IsStart) return;
    IsStart = true;
    PopUp = popup;
    Pending("CUITutorialActionPopup: showing a tutorial dialog");
}
