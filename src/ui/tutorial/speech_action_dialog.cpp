/*
 * Plays a group of speech lines in a talk box, one after another, and hands a value back to the
 * opener at the end. Open loads the rows and OnOpen starts the first; each line runs as a routine
 * whose handle also blocks clicks until the line's delay is over. A click then moves on to the
 * next line or, after the last, closes the window, and OnClose makes the callback.
 */
#include "ui/tutorial/speech_action_dialog.h"

#include "base/format.h"
#include "data/dungeons/story_records.h"
#include "data/dungeons/story_tables.h"
#include "foundation/debug.h"
#include "ui/controls/button.h"

void CUISpeechActionDialog::OnAwake() {
    m_TalkBox = {m_TalkBoxObj, m_TalkBoxText, m_TalkBoxNameText, m_TalkThumbnail, m_TalkBoxSizeFitter};
    m_TalkButton->OnClick.Add(Guard([this] { OnClickTalkBox(); }));
}

void CUISpeechActionDialog::Open(TYPE_SCENARIO_SPEECH type, int speechGroup, int returnValue,
                                 std::function<void(int)> endAction) {
    m_CurrType = type;
    m_ActionList = StoryTables::Instance().GetSpeechActionList(speechGroup);
    m_nIndex = 0;
    // An empty group closes without calling the opener's endAction, which is never stored.
    if (m_ActionList.empty()) {
        m_EndAction = nullptr;
        m_ReturnActionID = 0;
        CloseUI();
        return;
    }
    // Stored before OpenUI, together with the rows and index that OnOpen relies on.
    m_EndAction = std::move(endAction);
    m_ReturnActionID = returnValue;
    OpenUI();
}

void CUISpeechActionDialog::OnOpen() {
    SetDefault(false);
    StartLine();
}

void CUISpeechActionDialog::StartLine() {
    if (m_nIndex < 0 || m_nIndex >= int(m_ActionList.size())) return;
    m_ActionCoroutine = Run(SetTalkBox(m_ActionList[m_nIndex]));
}

Routine CUISpeechActionDialog::SetTalkBox(Row<CSpeechActionTemplet> line) {
    CDebug::Log(Format("=======SpeechAction======= : SetTalkBox  ID : {0}", line->ID));
    // Hides the box first, so it reappears only once name, text, portrait and anchor are set.
    SetDefault(true);
    m_SkipButton->GetNode()->SetActive(m_bCheckSkip);
    m_TalkBox.SetTexts(line->TalkBoxName(), line->TalkBoxText());
    m_TalkBox.SetPortrait(line->TalkImage);
    m_TalkBox.SetTalkAnchor(line->TalkBoxAnchor);
    m_TalkBox.Show(true);
    if (line->DelayTime > 0) co_await WaitSeconds(line->DelayTime);
    m_ActionCoroutine = {};
}

void CUISpeechActionDialog::OnClickTalkBox() {
    if (m_ActionCoroutine) return;  // the line's delay is not over
    ++m_nIndex;
    // With three lines the index runs 0, 1, 2, and the click that makes it 3 closes the window.
    if (m_nIndex >= int(m_ActionList.size())) {
        CloseUI();
        return;
    }
    StartLine();
}

void CUISpeechActionDialog::SetDefault(bool shown) {
    m_Ready->SetActive(shown);
    m_TalkBoxObj->SetActive(false);
    if (m_ButtonSound) m_ButtonSound->SetSoundName({});
}

void CUISpeechActionDialog::UpdateTalkBoxSize(Handle<RectTransform> rect) {
    m_TalkBox.UpdateTalkBoxSize(rect, m_fTalkBoxMaxSize);
}

void CUISpeechActionDialog::OnClose() {
    SetDefault(false);
    m_ActionList.clear();
    // A delay still running is cancelled before the callback.
    if (m_ActionCoroutine) m_ActionCoroutine.Stop();
    m_ActionCoroutine = {};
    // A copy: the opener may open the next group from its callback, which replaces the held one.
    if (const auto endAction = m_EndAction) endAction(m_ReturnActionID);
}

void CUISpeechActionDialog::Release() {
    m_ActionList.clear();
    m_ActionCoroutine = {};
    // Dropped without being called, unlike in OnClose.
    m_EndAction = nullptr;
    m_ReturnActionID = 0;
    m_nIndex = 0;
    m_TalkBox.ReleasePortrait();
}
