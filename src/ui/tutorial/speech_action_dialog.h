#pragma once

#include "data/dungeons/story_records.h"
#include "data/table.h"
#include "ui/framework/window.h"
#include "ui/tutorial/talk_box.h"

#include <functional>
#include <vector>

class CUIButton;
class CUIContentSizeFitter;
class Image;
class Text;
struct CSpeechActionTemplet;

/// A few lines of talk, one after another in the tutorial's talk box, each on a touch; it tells its opener when it
/// closes. The arena opens it when a new opponent team is unlocked.
class CUISpeechActionDialog : public CUIWindow {
public:
    REFLECT_NESTED_ENUM(TYPE_SCENARIO_SPEECH, int, NONE = 0, PVP_ARENA = 1)

    CUISpeechActionDialog() { m_fTalkBoxMaxSize = 900; }

    /// A group without lines never opens, and its callback never runs.
    void Open(TYPE_SCENARIO_SPEECH type, int speechGroup, int returnValue, std::function<void(int)> endAction);

    void OnClickTalkBox();
    void UpdateTalkBoxSize(Handle<RectTransform> rect);
    void SetTalkAnchor(int anchor) { m_TalkBox.SetTalkAnchor(anchor); }
    void SetDefault(bool shown);

    int CurrentIndex() const { return m_nIndex; }
    bool IsLineRunning() const { return bool(m_ActionCoroutine); }

    bool m_bCheckSkip = false;
    float m_fTalkBoxMaxSize = 900;

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;
    void Release() override;

private:
    Routine SetTalkBox(Row<CSpeechActionTemplet> line);
    void StartLine();

    Handle<Node> m_Ready;
    Handle<CUIButton> m_SkipButton;
    Handle<Node> m_TalkBoxObj;
    Handle<Text> m_TalkBoxText;
    Handle<Text> m_TalkBoxNameText;
    Handle<CUIButton> m_TalkButton;
    Handle<Image> m_TalkThumbnail;
    Handle<CUISound> m_ButtonSound;
    Handle<CUIContentSizeFitter> m_TalkBoxSizeFitter;
    RowList<CSpeechActionTemplet> m_ActionList;
    RoutineHandle m_ActionCoroutine;
    int m_nIndex = 0;
    std::function<void(int)> m_EndAction;
    int m_ReturnActionID = 0;
    TYPE_SCENARIO_SPEECH m_CurrType = TYPE_SCENARIO_SPEECH::NONE;
    CTutorialTalkBox m_TalkBox;

    REFLECT(CUISpeechActionDialog, m_Ready, m_SkipButton, m_TalkBoxObj, m_TalkBoxText, m_TalkBoxNameText, m_TalkButton,
            m_TalkThumbnail, Optional(m_ButtonSound), Optional(m_TalkBoxSizeFitter), m_bCheckSkip, m_fTalkBoxMaxSize,
            UpdateTalkBoxSize)
};
