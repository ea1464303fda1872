// The trust window's voices, its views of the model without the interface, and the model's motion buttons.

#include "assets/voice_manager.h"
#include "base/format.h"
#include "data/characters/trust_tables.h"
#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/scene/clock.h"
#include "engine/scene/node.h"
#include "engine/scene/random.h"
#include "engine/ui/text.h"
#include "features/lobby/lobby_character_controller.h"
#include "features/trust/trust.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "presentation/character/character.h"
#include "scenes/lobby_scene.h"
#include "ui/framework/ui_manager.h"
#include "ui/trust/trust_lists.h"
#include "ui/trust/trust_main.h"
#include "ui/trust/trust_present_section.h"

#include <algorithm>

namespace {

constexpr float s_GiftVoiceDelay = 0.5f;
// Counted from the last frame with a touch or held mouse button, after which Update hides the back
// button again.
constexpr double s_BackButtonSeconds = 5;

// An empty handle is skipped, so callers can pass nodes that a layout may not have without
// checking them first.
void ShowVoicePart(const Handle<Node>& node, bool active) {
    if (node) node->SetActive(active);
}

// Empty when there is no lobby scene, so each motion handler tests the result before using it.
Handle<CLobbyCharacterController> TrustDetailView() {
    const Handle<CLobbyScene> lobby = CLobbyScene::Instance();
    return lobby ? lobby->DetailViewCharacter() : nullptr;
}

/// A voice file is named by the tables: it must stay inside the hero's own voice folder.
bool IsPlainVoiceName(const std::string& name) {
    // Two dots in a row are refused anywhere in the name, not just as a path step: "a..b" fails
    // although it holds no separator, while "line_01" passes.
    return !name.empty() && name.find_first_of("/\\") == std::string::npos && name.find("..") == std::string::npos;
}

}  // namespace

// Playing

void CUITrustMain::ShowMent(bool show) { ShowVoicePart(m_MentObjects, show); }

void CUITrustMain::StopAudio() {
    // The source stays assigned after it stops. A PlayVoice routine still waiting on it takes the
    // silence for the end of the file, so callers have to stop or replace that routine as well.
    if (m_AudioSource && m_AudioSource->IsPlaying()) m_AudioSource->Stop();
}

void CUITrustMain::SetPlayVoice(const Shared<CTrustVoiceData>& voice) {
    // A nonzero ID means that a voice from the tables is current. Its slot has to be told to stop
    // here, while the ID still names the old voice. A null voice therefore just silences the
    // current one.
    if (m_nCurrentPlayID != 0) {
        if (m_nScrollVoice) m_VoiceScrollView->StopVoice(m_nCurrentPlayID);
        StopAudio();
    }
    if (!voice) return;

    const TrustTables& tables = TrustTables::Instance();
    const int sets = tables.GetTrustVoiceTempletVoiceFileCount(voice->m_nVoiceID);
    // One random set is drawn and used for both the files and the spoken lines, which keeps the
    // text matched to the sound. With no sets, index 0 is still looked up, and a null result ends
    // the call below.
    const int set = sets > 0 ? Random::Presentation().Range(0, sets) : 0;
    const std::vector<std::string>* files = tables.GetTrustVoiceTempletVoiceFileIndex(voice->m_nVoiceID, set);
    if (!files) return;
    m_PlayVoiceList = *files;
    m_nCurrentPlayVoiceIndex = 0;
    m_nCurrentPlayID = voice->m_nVoiceID;

    if (const std::vector<std::string>* ments = tables.GetTrustVoiceTempletVoiceMentIndex(voice->m_nVoiceID, set)) {
        std::string lines;
        // Each key is translated and followed by a space, so two keys give "first second " in a
        // single text. The box is shown from inside the loop, so an empty list doesn't open it.
        for (const std::string& key : *ments) {
            ShowMent(true);
            lines += GetML(key) + " ";
        }
        m_MentText->SetText(lines);
    }

    const auto row = tables.GetTrustVoiceTemplet(voice->m_nVoiceID);
    if (const auto expression = row ? tables.GetExpressionTemplet(row->ExpressionID) : nullptr)
        ShowFace(expression->ExpressionType);
    CheckVoicePlay();
}

void CUITrustMain::CheckVoicePlay() {
    // Plays the file at the current index, or ends the voice when none is left. With two files the
    // index goes from 0 to 1 to 2, and the call that finds 2 ends it. The -1 set by EndVoicePlay
    // fails the same test.
    if (!m_PlayVoiceList || m_nCurrentPlayVoiceIndex < 0 || m_nCurrentPlayVoiceIndex >= int(m_PlayVoiceList->size()))
        return EndVoicePlay();
    const std::string& file = m_PlayVoiceList->at(size_t(m_nCurrentPlayVoiceIndex));
    if (!IsPlainVoiceName(file)) {
        CDebug::LogWarning(
            Format("The trust voice {0} names the file \"{1}\" outside its folder.", m_nCurrentPlayID, file));
        return EndVoicePlay();
    }
    const auto row = TrustTables::Instance().GetTrustVoiceTemplet(m_nCurrentPlayID);
    const Handle<CVoiceManager> voices = CVoiceManager::Instance();
    // The voice's own row decides whose folder is used; the hero on display is only the fallback
    // when the row is not found.
    m_AudioSource = voices ? voices->PlaySoundVoiceName(row ? row->CharacterID : m_CurCharacterID, file) : nullptr;
    if (!m_AudioSource) return EndVoicePlay();
    // Advanced before the watcher starts, so the next call finds the following file. The old
    // watcher is stopped first, because two of them would both react to the end of the same
    // source.
    ++m_nCurrentPlayVoiceIndex;
    m_PlaySoundRoutine.Stop();
    m_PlaySoundRoutine = Run(PlayVoice());
}

Routine CUITrustMain::PlayVoice() {
    // One frame passes before the source is first asked whether it plays. An empty source ends the
    // loop at once, and StopVoice still follows.
    co_await NextFrame();
    while (m_AudioSource && m_AudioSource->IsPlaying()) co_await NextFrame();
    // This routine is over: the next file starts a watcher of its own.
    m_PlaySoundRoutine = {};
    StopVoice();
}

void CUITrustMain::EndVoicePlay() {
    // The slot is reset before the ID is cleared, since the ID is what finds it. After that the
    // text box closes, the face returns to the one held in m_nCurrentFaceType, and zero marks that
    // no voice is current.
    if (m_nScrollVoice) m_VoiceScrollView->StopVoice(m_nCurrentPlayID);
    ShowMent(false);
    ShowFace(m_nCurrentFaceType);
    m_nCurrentPlayID = 0;
    m_nScrollVoice = false;
    m_nCurrentPlayVoiceIndex = -1;
    m_PlayVoiceList.reset();
}

void CUITrustMain::PlayRandomVoice() {
    if (m_VoiceOpenList.empty()) return;
    StopAudio();
    SetPlayVoice(m_VoiceOpenList.at(size_t(Random::Presentation().Range(0, int(m_VoiceOpenList.size())))));
}

void CUITrustMain::OnClickVoiceSlot(const Shared<CTrustVoiceData>& voice) {
    if (!voice) return;
    // Marks the voice as one from the list, so that ending or replacing it also resets its slot.
    m_nScrollVoice = true;
    m_VoiceScrollView->SelectSlot(voice->m_nVoiceID);
}

void CUITrustMain::OnClickVoicePlay(const Shared<CTrustVoiceData>& voice) { SetPlayVoice(voice); }

// Stopping ends the voice: its later files are not started.
void CUITrustMain::OnClickVoiceStop(const Shared<CTrustVoiceData>& voice) {
    // A stop for a voice other than the current one is ignored. The watcher is stopped before the
    // audio, because it would otherwise read the silence as a finished file and call StopVoice.
    if (!voice || voice->m_nVoiceID != m_nCurrentPlayID) return;
    ShowMent(false);
    m_PlaySoundRoutine.Stop();
    StopAudio();
    EndVoicePlay();
}

void CUITrustMain::SetLVUpPlayVoice(VOICE_TYPE type) {
    if (m_nCurrentPlayID != 0) {
        if (m_nScrollVoice) m_VoiceScrollView->StopVoice(m_nCurrentPlayID);
        StopAudio();
    }
    const Handle<CVoiceManager> voices = CVoiceManager::Instance();
    // The source may be empty; the watcher is started all the same and finishes after its first
    // frame.
    m_AudioSource = voices ? voices->PlaySoundVoiceTrust(m_CurCharacterID, type) : nullptr;
    m_PlaySoundRoutine.Stop();
    m_PlaySoundRoutine = Run(PlayVoice());
}

void CUITrustMain::SetLVUpPlayVoice(const CTrustVoiceTemplet& row) { SetLVUpPlayVoice(row.VoiceType); }

Routine CUITrustMain::PlayVoiceDelay(VOICE_TYPE type) {
    // Whatever is playing goes on during this half second and is cut off only when the wait is
    // over.
    co_await WaitSeconds(s_GiftVoiceDelay);
    SetLVUpPlayVoice(type);
}

void CUITrustMain::PlayLevelUpVoice(int level) {
    // Below the maximum only the general level-up voice plays, with no text or change of face. At
    // the maximum the hero's own row supplies all three, and without a row nothing plays.
    if (level < CTrustData::MaxLevel) return SetLVUpPlayVoice(VOICE_TYPE::VT_TRUST_UP);
    const TrustTables& tables = TrustTables::Instance();
    const auto row = tables.GetTrustVoicesTempletMent(m_CurCharacterID, VOICE_TYPE::VT_TRUST_MAX);
    if (!row) return;
    const std::vector<std::string>& ments = row->VoiceMent1IDList;
    // Only the first line is shown, and the entry "NONE" stands for no text.
    if (!ments.empty() && ments.front() != "NONE") {
        ShowMent(true);
        m_MentText->SetText(GetML(ments.front()));
    }
    if (const auto expression = tables.GetExpressionTemplet(row->ExpressionID)) ShowFace(expression->ExpressionType);
    SetLVUpPlayVoice(*row);
}

// Looking at the model

void CUITrustMain::ShowInterface(bool show) {
    CUIManager::HideTopMenu(!show);
    ShowVoicePart(m_RootObject, show);
}

void CUITrustMain::OnClickedBtnHideUI() {
    // This flag switches on the input handling in Update and makes the back step leave the view
    // instead of the window.
    m_bCheckTouch = true;
    if (m_TrustPresentSection) m_TrustPresentSection->HideMaterialsUI();
    ShowInterface(false);
    ShowVoicePart(m_LobbyMotionButtonGroup, true);
}

void CUITrustMain::OnClickedBtnShowUI() {
    m_bCheckTouch = false;
    ShowVoicePart(m_TransBtnObject, false);
    ShowInterface(true);
    ShowVoicePart(m_LobbyMotionButtonGroup, false);
}

void CUITrustMain::OnClickedBtnQuarterTurn() {
    m_bCheckTouch = true;
    if (m_TrustPresentSection) m_TrustPresentSection->HideMaterialsUI();
    // Decides which of the two back buttons ShowBackButton and Update work on, so it has to match
    // the view that is on.
    m_bQuarterMode = true;
    ShowInterface(false);
    if (const auto lobby = CLobbyScene::Instance()) lobby->SetCharTrustQuarterTurn(true);
    ShowVoicePart(m_LobbyMotionButtonGroup2, true);
}

void CUITrustMain::OnClickedQuarterBtnShowUI() {
    m_bCheckTouch = false;
    ShowVoicePart(m_Trans2BtnObject, false);
    m_bQuarterMode = false;
    if (const auto lobby = CLobbyScene::Instance()) lobby->SetCharTrustQuarterTurn(false);
    ShowInterface(true);
    ShowVoicePart(m_LobbyMotionButtonGroup2, false);
}

// Undoes both views without asking which one was on, so the Escape key and the back step can share
// it.
void CUITrustMain::LeaveViewModes() {
    m_bCheckTouch = false;
    m_bQuarterMode = false;
    ShowInterface(true);
    if (const auto lobby = CLobbyScene::Instance()) lobby->SetCharTrustQuarterTurn(false);
    for (const Handle<Node>& node :
         {m_TransBtnObject, m_Trans2BtnObject, m_LobbyMotionButtonGroup, m_LobbyMotionButtonGroup2})
        ShowVoicePart(node, false);
}

void CUITrustMain::ShowBackButton() {
    ShowVoicePart(m_bQuarterMode ? m_Trans2BtnObject : m_TransBtnObject, true);
    // Restarts the countdown. Update calls this in each frame of a touch, so the button can't
    // expire while the finger is down: released at second 10, it is hidden from second 15.
    m_TouchTime = Time::UtcNow();
}

void CUITrustMain::Update() {
    if (!m_bCheckTouch) return;
    if (Input::WentDown(Key::Escape)) return LeaveViewModes();
    if (Input::TouchCount() == 1 || (Input::HasMouse() && Input::IsHeld(MouseButton::Left))) ShowBackButton();
    if (m_TouchTime.AddSeconds(s_BackButtonSeconds) <= Time::UtcNow())
        ShowVoicePart(m_bQuarterMode ? m_Trans2BtnObject : m_TransBtnObject, false);
}

// The back key leaves a view of the model before it leaves the window.
bool CUITrustMain::OnTopMenuBackStep() {
    if (!m_bCheckTouch) return CUIWindow::OnTopMenuBackStep();
    LeaveViewModes();
    return false;
}

// The model's motions

void CUITrustMain::OnClickLobbyTouch01() {
    const Handle<CLobbyCharacterController> view = TrustDetailView();
    if (m_bPlayingLobbyMotion || !view) return;
    // The three motion buttons share this flag, so a press during a running motion does nothing.
    // CoLobbyTouch clears it once the model is no longer playing the touch.
    m_bPlayingLobbyMotion = true;
    view->PlayAnimationLeaderExpression(ANIMATION_TYPE::LOBBY_TOUCH_01, false);
    Run(CoLobbyTouch());
}

void CUITrustMain::OnClickLobbyTouch02() {
    const Handle<CLobbyCharacterController> view = TrustDetailView();
    if (m_bPlayingLobbyMotion || !view) return;
    m_bPlayingLobbyMotion = true;
    view->PlayAnimationLeaderExpression(ANIMATION_TYPE::LOBBY_TOUCH_02, false);
    Run(CoLobbyTouch());
}

Routine CUITrustMain::CoLobbyTouch() {
    co_await NextFrame();
    const Handle<CLobbyCharacterController> view = TrustDetailView();
    // With no model the loop is skipped and the flag is still cleared, which keeps the buttons
    // usable.
    const Handle<CCharacter> model = view ? view->Character() : nullptr;
    while (model && model->IsPlayingLobbyTouch()) co_await NextFrame();
    m_bPlayingLobbyMotion = false;
}

void CUITrustMain::OnClickLobbyLvUp() {
    const Handle<CLobbyCharacterController> view = TrustDetailView();
    const Handle<CCharacter> model = view ? view->Character() : nullptr;
    // The model itself is required here, not just the view, because its finish event is what
    // clears the flag.
    if (m_bPlayingLobbyMotion || !model) return;
    m_bPlayingLobbyMotion = true;
    if (const Handle<CVoiceManager> voices = CVoiceManager::Instance())
        voices->PlaySoundVoiceTrust(m_CurCharacterID, VOICE_TYPE::VT_LOBBY_LVUP);
    // Subscribed before the animation starts, so its end can't be missed.
    m_LobbyLvUpFinish = model->OnLobbyMotionFinish.Subscribe(Guard([this] { OnLobbyLvUpFinish(); }));
    view->PlayAnimationLeaderExpression(ANIMATION_TYPE::LOBBY_LVUP, false);
}

void CUITrustMain::OnLobbyLvUpFinish() {
    // Dropping the subscription leaves one handler per press; the next press subscribes anew.
    m_LobbyLvUpFinish.Reset();
    m_bPlayingLobbyMotion = false;
}

void CUITrustMain::RefreshLobbyTouch02Button(const CCharacterData& character) {
    if (!m_LobbyTouch02Button && !m_LobbyTouch02Button2) return;
    // The second touch button is hidden when the character reports its touch clips as the same.
    const bool shown = !character.IsLobbyTouchClipSame();
    ShowVoicePart(m_LobbyTouch02Button, shown);
    ShowVoicePart(m_LobbyTouch02Button2, shown);
}
