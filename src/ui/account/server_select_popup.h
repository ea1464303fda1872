#pragma once

#include "ui/framework/window.h"
#include "ui/lists/reuse_cell.h"

class CUIStringScrollView;

class Text;

/// One server of the list.
class CUIServerScrollCell : public CUIReuseCell<std::string>, public IReuseCellSelect {
public:
    void UpdateContent(const std::string& serverKey) override;
    void UpdateSelection() override;

private:
    Handle<Text> m_ServerNameText;
    Handle<Text> m_ServerNoticeNameText;
    Handle<Node> m_HaveAccountObj;
    Handle<Node> m_SelectedObject;
    Handle<Node> m_RecommendServer;

    REFLECT(CUIServerScrollCell, m_ServerNameText, m_ServerNoticeNameText, m_HaveAccountObj, m_SelectedObject,
            m_RecommendServer)
};

/// Picks the game server. The answer is a server's key, or empty when nothing is to change; storing it is the
/// caller's.
class CUIServerSelectPopup : public PopupWindow {
public:
    Shared<WindowResult<std::string>> Open();
    bool OnTopSubMenuBackStep() override;
    void Close() override;

    const std::string& SelectedServer() const { return m_SelectedServer; }

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    void OnClickServer(const std::string& key);
    Routine OnClickConfirm();
    void OnClickCancel();
    /// The server that the popup compares the choice with; none on the first choice.
    static std::string CurrentKey();
    /// The key that a confirmed choice is compared with.
    static std::string ConfirmedKey(const std::string& chosen);

    Handle<CUIStringScrollView> m_ScrollView;
    Handle<Node> m_CancelButton;
    std::string m_SelectedServer;
    /// Made with the popup; each opening clears it, and closing always completes it.
    Shared<WindowResult<std::string>> m_ResultKey = MakeShared<WindowResult<std::string>>();
    bool m_Confirmed = false;

    REFLECT(CUIServerSelectPopup, m_ScrollView, m_CancelButton, OnClickConfirm, OnClickCancel)
};
