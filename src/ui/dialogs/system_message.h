#pragma once

#include "ui/framework/window.h"

#include <string>
#include <vector>

class CUIMessageBox;
class Text;

/// The broadcast bar: server notices and chat broadcasts, one after another, each for its time. Window locks pass it
/// by, and the back key goes through to the screen beneath.
class CUISystemMessage : public CUIWindow {
public:
    /// Replaces the queue with `textList` and starts from its first text. Without a list nothing happens.
    void Open(Shared<std::vector<std::string>> textList);
    /// Adds the text to the queue, and from now on shows each text for `showSec`.
    void Open(std::string text, float showSec = 3);
    /// Shown in its turn by an open bar.
    void AddText(std::string text);
    /// Whether the player asked to stop this notice during the last opening.
    bool IsSkip() const { return m_skipClose; }

    void OnClickItem() { Close(); }
    void OnClickSkip();
    void Close() override;
    bool OnTopSubMenuBackStep() override { return false; }

    float BROADCAST_SHOW_TIME = 3;

protected:
    void OnAwake() override { IsIgnoreLock = true; }
    void OnOpen() override;
    void Release() override;

private:
    Routine CoShow();

    Handle<Text> m_NoticeText;
    Shared<std::vector<std::string>> m_textList = MakeShared<std::vector<std::string>>();
    size_t m_nCurrentIndex = 0;
    bool m_skipClose = false;
    Handle<CUIMessageBox> m_MessageBox;

    REFLECT(CUISystemMessage, m_NoticeText, OnClickItem, OnClickSkip)
};
