#pragma once

#include "base/reflect.h"
#include "ui/display/display_item.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_scroll_view.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

class CMailData;
class CUIButton;
class CUIDisplayItemScrollView;
class CUIRedDot;
class CUIToggle;
class CUIToggleGroup;
class Image;
class Text;

/// The texts of a mail as they are shown: the name that a subject or body may hold is put in, whether the text came
/// from the tables or from the server; a malformed one shows as it is written.
namespace MailTexts {
/// The name put into "{0}", or nothing when the mail's kind leaves its texts as they are. `anyAttachment` looks up a
/// package whatever the first attachment's kind, as the popup does.
std::optional<std::string> NameFor(const CMailData& mail, bool anyAttachment);
/// `text` with "{0}" replaced by the name, when the mail's kind gives one.
std::string Fill(const CMailData& mail, const std::string& text, bool anyAttachment);
std::string Subject(const CMailData& mail);
std::string Body(const CMailData& mail);
/// The line of an expired or received mail, or the time left.
std::string TimeLine(const CMailData& mail);
}  // namespace MailTexts

/// One mail of the list: its subject, time line, rewards and receive button.
class CUIMailboxScrollCell : public CUIReuseCell<int64_t> {
public:
    void UpdateContent(const int64_t& uid) override;
    void Release() override;
    void OnClickConfirm();

    std::function<void(int dataIndex)> OnClickReceiveAction;

private:
    void Update() override;

    Handle<Text> m_TitleText;
    Handle<Text> m_RemainTimeText;
    Handle<Text> m_ButtonText;
    Handle<CUIButton> m_ReceiveButton;
    Handle<CUIDisplayItemScrollView> m_ScrollView;
    Shared<CMailData> m_MailData;
    bool m_IsComplete = false;
    DisplayItemList m_DisplayItemList;

    REFLECT(CUIMailboxScrollCell, m_TitleText, m_RemainTimeText, Optional(m_ButtonText), m_ReceiveButton,
            Optional(m_ScrollView), OnClickConfirm)
};

class CUIMailboxScrollView : public CUIReuseScrollView<int64_t> {
public:
    std::function<void(int64_t uid)> OnClickReceiveAction;

protected:
    void InitializeCell(Handle<CUIReuseCell<int64_t>> cell) override;

    REFLECT(CUIMailboxScrollView)
};

/// One mail, whole. Its answer is true when the player asked to receive it.
class CUIMailPopup : public PopupWindow, public IWindowResult<bool> {
public:
    Shared<WindowResult<bool>> Open(int64_t uid);
    void OnClickReceive();
    void Close() override;

    const Shared<CMailData>& Mail() const { return m_CurrentMailData; }

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    void Update() override;

    Handle<Text> m_TitleText;
    Handle<Text> m_DescText;
    Handle<Text> m_SendDateText;
    Handle<Node> m_ItemRootObj;
    Handle<CUIButton> m_CancelButton;
    Handle<CUIButton> m_ReceiveButton;
    Handle<CUIDisplayItemScrollView> m_ScrollView;
    Shared<CMailData> m_CurrentMailData;

    REFLECT(CUIMailPopup, m_TitleText, m_DescText, m_SendDateText, Optional(m_ItemRootObj), m_CancelButton,
            m_ReceiveButton, Optional(m_ScrollView), OnClickReceive)
};

/// The player's mail in three tabs: the mail to receive, the purchases, and what has been received or has expired.
class CUIMailbox : public CUIWindow {
public:
    REFLECT_NESTED_ENUM(MAILBOX_TAB_TYPE, int, NORMAL, PRODUCT, HISTORY)

    static constexpr int MaxPageCount = 20;
    static constexpr int RowPerPage = 5;
    static constexpr int HistoryMaliMaxCount = 50;
    static constexpr int HistoryPageCount = 10;
    static constexpr int MailCountPerRequest = 5;

    void Open() { OpenUI(); }
    void SetMailPage(MAILBOX_TAB_TYPE type, bool reset);
    void OnClickTab(int index) { SetMailPage(MAILBOX_TAB_TYPE(index), true); }
    void OnClickMail(int64_t uid);
    /// One mail, or with a negative UID every mail of the tab shown.
    void ReceiveMail(int64_t uid);
    void OnClickReceiveAll();
    void OnPullLastCell(int) {}

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    std::string GetWindowEnterSound() override { return "UI_Enter_MailBox"; }

    MAILBOX_TAB_TYPE Tab() const { return m_eMailTabType; }
    const std::vector<int64_t>& Shown() const { return m_MailUIDList; }
    bool IsTabCached(MAILBOX_TAB_TYPE type) const {
        return type == MAILBOX_TAB_TYPE::NORMAL ? NormalCacheData
                                                : type == MAILBOX_TAB_TYPE::PRODUCT && ProductCacheData;
    }

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;

private:
    Routine CoMailPage(MAILBOX_TAB_TYPE type, bool reset);
    Routine OpenMailPopup(int64_t uid);
    Routine CoReceiveMail(std::vector<std::string> uids);
    void UpdateRedDots();
    std::vector<int64_t> MailsOfTab(MAILBOX_TAB_TYPE type, int pageLimit);

    Handle<Image> m_ImageBlur;
    Handle<CUIMailboxScrollView> m_ScrollView;
    Handle<CUIToggleGroup> m_ToggleGroup;
    Handle<Node> m_MailEmptyObj;
    Handle<Node> m_InfoMessageObj;
    Handle<Text> m_MailCountText;
    Handle<CUIButton> m_ReceiveAllButton;
    std::vector<Handle<CUIRedDot>> m_RedDots;
    Handle<CUIMailPopup> m_MailPopup;
    std::vector<Handle<CUIToggle>> m_Toggles;
    MAILBOX_TAB_TYPE m_eMailTabType = MAILBOX_TAB_TYPE::NORMAL;
    std::vector<int64_t> m_MailUIDList;
    std::set<std::string> m_ReceivedMailIDSet;
    bool NormalCacheData = false;
    bool ProductCacheData = false;

    REFLECT(CUIMailbox, Optional(m_ImageBlur), m_ScrollView, m_ToggleGroup, Optional(m_MailEmptyObj),
            Optional(m_InfoMessageObj), m_MailCountText, m_ReceiveAllButton, Optional(m_RedDots), m_Toggles, OnClickTab,
            OnClickReceiveAll)
};
