/*
 * Runs tutorial actions in one overlay and shows their dialogs. An action is stored, then started
 * by OnOpen or, when the overlay is already up, in place; its routines run through ActionUpdate.
 * StartAction leads to CoStartAction, which clears the look, waits for the manager and the
 * dialog's delay, and then shows the talk box, focus box, picture pages or focus with talk. A
 * touch comes back to the dialog's OnClickBox through the talk box, the image box or the callback
 * given to the block panel. SetDefault must come before new parts are shown, as it hides them all
 * and forgets the followed target.
 */
#include "ui/tutorial/tutorial_action_popup.h"

#include "assets/bundle_names.h"
#include "assets/resource_manager.h"
#include "assets/voice_manager.h"
#include "base/numeric.h"
#include "battle/flow/dungeon_scene.h"
#include "data/dungeons/story_records.h"
#include "data/dungeons/story_tables.h"
#include "engine/audio/audio_source.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/tutorial/tutorial_action.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "scenes/infiltrate/infiltrate_node_item.h"
#include "scenes/infiltrate/infiltrate_scene.h"
#include "scenes/scene_manager.h"
#include "ui/controls/button.h"
#include "ui/display/icons.h"
#include "ui/framework/ui_manager.h"
#include "ui/lists/layout_groups.h"
#include "ui/tutorial/tutorial_panel.h"

namespace {
CTutorialManager& Manager() { return CTutorialManager::Instance(); }

/// Shows the skip buttons only when skipping is allowed, the step lists what a skip completes and the action offers it.
bool SkipOffered(bool actionOffers) {
    if (!actionOffers || !Manager().CheckSkip) return false;
    const Row<CTutorialTemplet> step = StoryTables::Instance().GetTutorialTemplet(Manager().CurrentTutorialStep);
    return step && !step->SkipIDList.empty();
}
}  // namespace

void CUITutorialActionPopup::OnAwake() {
    // Filled by position, so the order must match the fields of CTutorialTalkBox. The two text
    // handles have the same type, and swapping them would still compile.
    m_TalkBox = {m_TalkBoxObj, m_TalkBoxText, m_TalkBoxNameText, m_TalkThumbnail, m_TalkBoxSizeFitter};
    m_FirstTutorialSkipButton->SetActive(false);
    m_FirstTutorialSkipMessage->SetActive(false);
    m_TalkButton->OnClick.Add(Guard([this] { OnClickTalkBox(); }));
    m_ImageBoxButton->OnClick.Add(Guard([this] { OnClickImageBox(); }));
    for (const Handle<CUIButton>& skip : m_SkipButton) {
        if (skip) skip->OnClick.Add(Guard([this] { OnClickSkip(); }));
    }
}

void CUITutorialActionPopup::Open(Shared<CTutorialAction> action) {
    m_CurrAction = std::move(action);
    if (IsOpen) {
        // Already up (a step that follows another one): the action starts in place.
        SetDefault(false);
        if (m_CurrAction) m_CurrAction->OnStart(Handle<CUITutorialActionPopup>(this));
        return;
    }
    // OnOpen starts whatever is in m_CurrAction, so the action has to be stored before this call.
    OpenUI();
}

// Unlike Open, this does not reset the look: what the last action showed stays until the new one
// changes it, for a dialog in CoStartAction.
void CUITutorialActionPopup::NextAction(Shared<CTutorialAction> action) {
    m_CurrAction = std::move(action);
    if (m_CurrAction) m_CurrAction->OnStart(Handle<CUITutorialActionPopup>(this));
}

void CUITutorialActionPopup::OnOpen() {
    SetDefault(false);
    if (m_CurrAction) m_CurrAction->OnStart(Handle<CUITutorialActionPopup>(this));
}

void CUITutorialActionPopup::OnClose() {
    VoiceSoundStop();
    // With both targets cleared, FollowTarget has nothing to place.
    m_TargetRectTm = nullptr;
    m_TargetObj = nullptr;
    if (m_BlockPanel) m_BlockPanel->ButtonEventRelease();
    // Ends waits that are still pending, such as a dialog's delay or the search for its window,
    // which would otherwise go on to show their parts after the close.
    StopAllRoutines();
}

// The portrait and the page picture are both borrowed from the resource manager. Passing null to
// ShowPageTexture returns the page on show and leaves the image empty.
void CUITutorialActionPopup::Release() {
    m_TalkBox.ReleasePortrait();
    ShowPageTexture(nullptr);
    ImageNameList.clear();
    ImageDescTextList.clear();
}

bool CUITutorialActionPopup::FirstTutorialCheck() const {
    return Manager().CurrentTutorialStep == CTutorialManager::TUTORIAL_STEP_DUNGEON_START;
}

RoutineHandle CUITutorialActionPopup::ActionUpdate(Routine routine) {
    // The first battle's own skip, offered while the battle moves or fights; the overlay is pooled, so a later step
    // must not find it still shown.
    const CDungeonScene* scene = CDungeonScene::Instance();
    const BATTLE_STATE state = scene ? scene->GetCurrentState() : BATTLE_STATE::NONE;
    // Looked at when a routine starts, not every frame: a change of battle state shows on the
    // button only with the next call.
    m_FirstTutorialSkipButton->SetActive(FirstTutorialCheck() &&
                                         (state == BATTLE_STATE::MOVE || state == BATTLE_STATE::BATTLE));
    // An inactive node cannot run routines, so the caller gets an empty handle and the action does
    // not go on from here.
    if (!GetNode()->IsActiveInTree()) {
        CDebug::LogWarning("The tutorial overlay is closed: the action's routine does not run");
        return {};
    }
    return Run(std::move(routine));
}

// Resets all that a dialog may have shown, so a caller that wants the skip buttons or a target
// must set them afterwards. The voice goes on when bReady is true.
void CUITutorialActionPopup::SetDefault(bool bReady) {
    if (!bReady) VoiceSoundStop();
    SetReady(bReady);
    m_BlockPanel->GetNode()->SetActive(true);
    m_BlockPanel->m_Center->GetNode()->SetActive(false);
    m_TalkBoxObj->SetActive(false);
    m_FocusBoxObj->GetNode()->SetActive(false);
    m_ImageBoxObj->SetActive(false);
    SetVisibleSkipBtn(false);
    m_TargetRectTm = nullptr;
    m_TargetObj = nullptr;
    // Drops the sound name that CheckFocusBoxUI copied from the last framed control.
    if (m_ButtonSound) m_ButtonSound->SetSoundName({});
}

void CUITutorialActionPopup::SetReady(bool bReady) {
    CDebug::Log(Format("SetReady : {0}", bReady));
    m_Ready->SetRaycastTarget(bReady);
}

// Unlike SetDefault, this leaves the skip buttons and the copied button sound as they are, and the
// block panel sets up a standby look of its own.
void CUITutorialActionPopup::SetStandbyUI() {
    SetReady(true);
    m_TalkBoxObj->SetActive(false);
    m_FocusBoxObj->GetNode()->SetActive(false);
    m_ImageBoxObj->SetActive(false);
    m_BlockPanel->SetStandbyUI();
    m_TargetRectTm = nullptr;
    m_TargetObj = nullptr;
}

void CUITutorialActionPopup::SetVisibleSkipBtn(bool bEnable) {
    for (const Handle<CUIButton>& skip : m_SkipButton) {
        if (skip) skip->GetNode()->SetActive(bEnable);
    }
}

void CUITutorialActionPopup::VoiceSoundStop() {
    // The handle is cleared even when the clip has already ended, so a later call cannot stop
    // whatever that source plays by then.
    if (const Handle<AudioSource> voice = std::exchange(m_CurrentVoiceAudioSource, nullptr);
        voice && voice->IsPlaying())
        voice->Stop();
}

void CUITutorialActionPopup::PlayTutorialVoice(const CTutorialActionDialog& dialog) {
    // Comes before the check for an empty name: a line without a voice still cuts off the voice of
    // the line before it.
    VoiceSoundStop();
    if (dialog.VoiceFileName.empty()) return;
    if (const auto voices = CVoiceManager::Instance())
        m_CurrentVoiceAudioSource = voices->PlaySoundCutSceneVoiceName(dialog.VoiceFileName);
}

void CUITutorialActionPopup::StartAction(TUTORIAL_DIALOG type, Shared<CTutorialActionDialog> dialog) {
    ActionUpdate(CoStartAction(type, std::move(dialog)));
}

// The dialog is taken by value, so the routine shares its ownership across every wait, and the
// routines and callbacks started from here keep it alive in turn.
Routine CUITutorialActionPopup::CoStartAction(TUTORIAL_DIALOG type, Shared<CTutorialActionDialog> dialog) {
    co_await NextFrame();
    // While the manager waits, the ready image lets touches through; the second reset, with true,
    // makes it catch them during the delay.
    SetDefault(false);
    while (Manager().IsWait) co_await EndOfFrame();
    SetDefault(true);
    if (dialog->DelayTime > 0) co_await WaitSeconds(dialog->DelayTime);
    // Has to follow both resets, since SetDefault hides the skip buttons.
    SetVisibleSkipBtn(SkipOffered(dialog->IsSkipBtn));

    using enum TUTORIAL_DIALOG;
    switch (type) {
        case TALK_BOX: ActionUpdate(CoTalkBox(dialog)); break;
        case FOCUS_BOX: ActionUpdate(SetFocusBoxUI(dialog)); break;
        case IMAGE_BOX: SetImageBox(dialog); break;
        case FOCUS_TALK_BOX: ActionUpdate(SetFocusAndTalkBoxUI(dialog)); break;
        default: break;  // shows nothing: a skip, or the panel's release at a scene change, moves the step on
    }
}

// Without the callback, the box is only a caption beside a focus box: its image lets touches pass,
// and the block panel holds the action instead.
void CUITutorialActionPopup::SetTalkBox(Shared<CTutorialActionDialog> dialog, bool withCallback) {
    CDebug::Log(Format("=======Tutorial======= : SetTalkBox  ID : {0}", dialog->ID));
    m_TalkBox.SetTexts(dialog->TalkBoxName, dialog->TalkBoxText);
    m_TalkBox.SetPortrait(dialog->TalkImage);
    if (withCallback) m_OnTalkBoxClick = [dialog] { dialog->OnClickBox(); };
    m_TalkBox.SetTalkAnchor(int(dialog->Anchor));
    m_TalkBox.Show(withCallback);
    PlayTutorialVoice(*dialog);
}

Routine CUITutorialActionPopup::CoTalkBox(Shared<CTutorialActionDialog> dialog) {
    SetTalkBox(std::move(dialog), true);
    co_return;
}

void CUITutorialActionPopup::UpdateTalkBoxSize(Handle<RectTransform> rect) {
    m_TalkBox.UpdateTalkBoxSize(rect, m_fTalkBoxMaxSize);
}

Routine CUITutorialActionPopup::SetFocusBoxUI(Shared<CTutorialActionDialog> dialog) {
    // Framed or not, the panel takes the step's touch: without a frame only a touch anywhere, the skip or a close ends
    // it.
    co_await CheckFocusBoxUI(dialog);
    HandClickToPanel(dialog->FocusFullTouch, [dialog] { dialog->OnClickBox(); });
}

Routine CUITutorialActionPopup::SetFocusAndTalkBoxUI(Shared<CTutorialActionDialog> dialog) {
    co_await CheckFocusBoxUI(dialog);
    // The text and voice start only when the framing is done, which may have waited for a window
    // to open or a list to scroll.
    SetTalkBox(dialog, false);
    std::function<void()> callback = [dialog] { dialog->OnClickBox(); };
    const Row<CTutorialActionTemplet> row = StoryTables::Instance().GetTutorialAction(dialog->ID);
    if (row && row->FocusRootUI == InfiltrateNodeRoot) {
        // The hole lies over a node of the board, not over a control: the tap is handed to the node itself.
        const int nodeID = row->FocusTargetListUI.empty() ? 0 : ParseInt(row->FocusTargetListUI.front()).value_or(0);
        // A first target entry of "12" clicks node 12; an empty list or an entry that is no number
        // gives 0. The board and node are looked up at the tap, and OnClickBox runs even when
        // either is gone by then.
        callback = [dialog, nodeID] {
            if (const Handle<CInfiltrateScene> board = CInfiltrateScene::Instance())
                if (const Handle<CInfiltrateNodeItem> node = board->GetNodeItem(nodeID)) node->OnClickNode();
            dialog->OnClickBox();
        };
    }
    HandClickToPanel(dialog->FocusFullTouch, std::move(callback));
}

// Passes on the controls that the framing stored in the members, so callers await CheckFocusBoxUI
// first.
void CUITutorialActionPopup::HandClickToPanel(bool fullTouch, std::function<void()> callback) {
    m_BlockPanel->SetClickCallBack(fullTouch, std::move(callback), m_TargetButton, m_TargetToggle, m_PointerHandler);
}

void CUITutorialActionPopup::SetImageBox(Shared<CTutorialActionDialog> dialog) { ActionUpdate(CheckImageBox(dialog)); }

Routine CUITutorialActionPopup::CheckImageBox(Shared<CTutorialActionDialog> dialog) {
    m_RawImageTutorial->GetNode()->SetActive(false);
    CurrentImgIndex = 0;
    ImageNameList = dialog->ImageName;
    ImageDescTextList = dialog->ImageBoxText;
    // With pages the box shows at once. Without them the ready image goes on catching touches
    // until the dialog's window is loaded, and only then does the box appear.
    if (!ImageNameList.empty()) {
        SetReady(false);
        m_ImageBoxObj->SetActive(true);
        SetPage(0);
        m_RawImageTutorial->GetNode()->SetActive(true);
    } else {
        while (!CUIManager::Instance().FindLoaded(dialog->FocusRootUI)) co_await NextFrame();
        SetReady(false);
        m_ImageBoxObj->SetActive(true);
    }
    m_ImageBoxTitleText->SetText(dialog->ImageBoxTitleText);
    m_ImageBoxText->SetText(CurrentImgIndex < int(ImageDescTextList.size()) ? GetML(ImageDescTextList[CurrentImgIndex])
                                                                            : std::string());
    m_OnImageBoxClick = [dialog] { dialog->OnClickBox(); };
    UpdateShowArrow(CurrentImgIndex);
}

void CUITutorialActionPopup::SetPage(int index) {
    // Leaves the picture alone for a bad index, which includes index 0 of an empty list, the value
    // that both arrow handlers end on when there are no pages.
    if (index < 0 || index >= int(ImageNameList.size())) return;
    const std::string& name = ImageNameList[index];
    const auto resources = CResourceManager::Instance();
    if (!resources) return;
    // Most pages have no picture of their own for a language: the plain one is no fault, so that try is quiet.
    Shared<Texture> texture(
        resources->LoadAsset<Texture>(BundleNames::Tex_Tutorial, CUtilUI::GetNameWithLanguageSuffix(name)).Share());
    if (!texture) texture = resources->GetTexture(BundleNames::Tex_Tutorial, name);
    ShowPageTexture(std::move(texture));
}

void CUITutorialActionPopup::ShowPageTexture(Shared<Texture> texture) {
    if (!m_RawImageTutorial) return;
    // The page shown before goes back to the resource manager, unless it is the same picture again.
    if (const Shared<Texture>& shown = m_RawImageTutorial->GetTexture(); shown && shown != texture)
        if (const auto resources = CResourceManager::Instance()) resources->ReturnTexture(shown);
    m_RawImageTutorial->SetTexture(std::move(texture));
}

// Of three pages, index 0 shows only the right arrow, 1 shows both and 2 only the left.
void CUITutorialActionPopup::UpdateShowArrow(int index) {
    if (LeftArrowObj) LeftArrowObj->SetActive(index != 0);
    if (RightArrowObj) RightArrowObj->SetActive(index + 1 != int(ImageNameList.size()));
}

void CUITutorialActionPopup::OnClickLeft() {
    CurrentImgIndex = std::max(0, CurrentImgIndex - 1);
    SetPage(CurrentImgIndex);
    if (CurrentImgIndex < int(ImageDescTextList.size()))
        m_ImageBoxText->SetText(GetML(ImageDescTextList[CurrentImgIndex]));
    UpdateShowArrow(CurrentImgIndex);
}

void CUITutorialActionPopup::OnClickRight() {
    // With three pages the index stops at 2. With none, min gives -1 and max brings it back to 0,
    // so the index is never negative.
    CurrentImgIndex = std::max(0, std::min(CurrentImgIndex + 1, int(ImageNameList.size()) - 1));
    SetPage(CurrentImgIndex);
    if (CurrentImgIndex < int(ImageDescTextList.size()))
        m_ImageBoxText->SetText(GetML(ImageDescTextList[CurrentImgIndex]));
    UpdateShowArrow(CurrentImgIndex);
}

void CUITutorialActionPopup::OnClickImageBox() {
    CDebug::Log("OnClickImageBox");
    // The callback is emptied before it runs, so a second touch does nothing, and a new callback
    // set while it runs is not wiped afterwards. OnClickTalkBox works the same way.
    if (const auto action = std::exchange(m_OnImageBoxClick, nullptr)) action();
}

void CUITutorialActionPopup::OnClickTalkBox() {
    if (const auto action = std::exchange(m_OnTalkBoxClick, nullptr)) action();
}

void CUITutorialActionPopup::OnClickSkip() {
    VoiceSoundStop();
    Manager().Skip();
}

void CUITutorialActionPopup::OnClickShowFirstTutorialMessage(bool show) { m_FirstTutorialSkipMessage->SetActive(show); }

// The save is started with Run, not ActionUpdate, which would also set the skip button's
// visibility again.
void CUITutorialActionPopup::OnClickFirstTutorialSkip() {
    VoiceSoundStop();
    m_FirstTutorialSkipMessage->SetActive(false);
    Manager().SetClearStep(Manager().CurrentTutorialStep, true);
    // The save closes this overlay as its last wait is behind it, so the deck is cleared and the lobby loads all the
    // same; a close while the save is still waiting ends it with the overlay's other routines.
    Run(Manager().SaveInFirstTutorialDungeon());
}
