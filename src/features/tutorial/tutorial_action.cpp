/*
 * Holds the common end of tutorial actions and the whole course of the dialog kind. The dialog
 * copies its texts and targets from the table row, and OnStart hands it to the popup to show. A
 * touch reaches OnClickBox, which gives the popup the OnEnd routine to run, and OnEnd passes
 * control to CTutorialManager.
 */
#include "features/tutorial/tutorial_action.h"

#include "base/format.h"
#include "data/dungeons/story_records.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "ui/tutorial/tutorial_action_popup.h"

CTutorialAction::CTutorialAction(const CTutorialActionTemplet& row)
    : ID(row.ID), DelayTime(row.DelayTime), IsSkipBtn(row.UseSkipBtn) {}

Routine CTutorialAction::OnUpdate() { co_await EndOfFrame(); }

Routine CTutorialAction::OnEnd() {
    // OnStart turns away an action that is still marked as started, so this lets it be shown
    // again.
    IsStart = false;
    CDebug::Log(Format("=======Tutorial======= : OnEnd [{0}] , ID : {1} ,", KindName(), ID));
    co_await EndOfFrame();
    IsEnd = true;
    co_await CTutorialManager::Instance().OnActionEnd();
}

CTutorialActionDialog::CTutorialActionDialog(const CTutorialActionTemplet& row)
    : CTutorialAction(row),
      NoticeType(row.NoticeType),
      FocusBoxType(row.FocusBoxType),
      VoiceFileName(row.VoiceFileName) {
    using enum TUTORIAL_DIALOG;
    // Used only within the constructor, so holding the row by reference is enough.
    const auto takeFocus = [this, &row] {
        FocusRootUI = row.FocusRootUI;
        FocusTargetListUI = row.FocusTargetListUI;
        FocusPos = {row.FocusPosX, row.FocusPosY};
        FocusSize = {row.FocusSizeX, row.FocusSizeY};
        FocusFullTouch = row.FocusFullTouch;
        IsButton = row.IsButton;
    };
    const auto takeTalk = [this, &row] {
        TalkImage = row.TalkImage;
        TalkBoxText = GetML(row.TextIDSymbol);
        TalkBoxName = GetML(row.TalkNameIDSymbol);
        Anchor = TUTORIAL_TALKBOX_ANCHOR(row.TalkBoxAnchor);
    };
    // Only the fields of the row's own kind are filled and the others keep their defaults.
    // FocusRootObj and FocusTargetObj, for example, are set for FOCUS_BOX but not for
    // FOCUS_TALK_BOX.
    switch (NoticeType) {
        case FOCUS_BOX:
            FocusRootObj = row.FocusRootObj;
            FocusTargetObj = row.FocusTargetObj;
            takeFocus();
            break;
        case IMAGE_BOX:
            ImageBoxTitleText = GetML(row.ImageTitleTextIDSymbol);
            for (const std::string& key : row.ImageTextIDListUI) ImageBoxText.push_back(GetML(key));
            // Picture names go through GetML as well, so a picture can differ by language.
            for (const std::string& name : row.ImageNameList) ImageName.push_back(GetML(name));
            FocusRootUI = row.FocusRootUI;
            ImageBoxUI = row.ImageUI;
            break;
        case FOCUS_TALK_BOX:
            takeFocus();
            takeTalk();
            break;
        case TALK_BOX: takeTalk(); break;
        default: break;
    }
}

void CTutorialActionDialog::OnStart(Handle<CUITutorialActionPopup> popup) {
    if (IsStart) {
        CDebug::LogWarning(Format("=======Tutorial======= : Dialog Playing  ID : {0}", ID));
        return;
    }
    IsStart = true;
    CDebug::Log(Format("=======Tutorial======= : Dialog OnStart  ID : {0}", ID));
    PopUp = popup;
    if (!popup) return;
    // The popup gets a shared pointer, so the dialog must itself be owned by one.
    popup->StartAction(NoticeType, SharedFromThis<CTutorialActionDialog>());
}

void CTutorialActionDialog::OnClickBox() {
    const Handle<CUITutorialActionPopup> popup = PopUp;
    if (!popup) return;
    popup->VoiceSoundStop();
    // The qualified name picks the base class's end without virtual dispatch.
    popup->ActionUpdate(CTutorialAction::OnEnd());
}
