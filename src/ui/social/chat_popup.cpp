/*
 * Runs the chat window: a public and a guild page, each with a log and a user list, plus an
 * emoticon panel and two inner popups for changing channel and reporting. Logs, user lists, the
 * channel number and the lock-out time live in the chat manager; the window reads them again on
 * each page change or refresh and keeps only view state. A typed line passes CanSend, then
 * AllowRepeat, and then goes out as a request, after which a routine holds the buttons back. Two
 * flags govern sending: m_bTalkSendAble drops for any pause, while m_bIsDelay marks the longer
 * lock-out, which outranks the short one.
 */
#include "ui/social/chat_popup.h"

#include "assets/bundle_names.h"
#include "assets/resource_manager.h"
#include "assets/sound_manager.h"
#include "base/numeric.h"
#include "data/characters/character_tables.h"
#include "data/text/text_tables.h"
#include "engine/scene/clock.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "features/guild/guild.h"
#include "features/guild/guild_info.h"
#include "foundation/conversions.h"
#include "foundation/text.h"
#include "net/network.h"
#include "net/wire/chat_records.h"
#include "player/player.h"
#include "player/user/report_messages.h"
#include "scenes/scene_manager.h"
#include "ui/controls/button.h"
#include "ui/controls/toggle.h"
#include "ui/controls/tween_group.h"
#include "ui/display/input_checks.h"
#include "ui/framework/ui_manager.h"
#include "ui/social/chat_cells.h"
#include "ui/social/social_texts.h"
#include "ui/social/user_detail_popup.h"
#include "ui/thumbnails/user_frame.h"

namespace {

CChattingManager& Chat() { return CChattingManager::Instance(); }

bool PlayerHasGuild() {
    const auto& guild = CPlayer::Guild().m_MyGuildInfo;
    // Both a missing guild record and a record whose UID is 0 count as having no guild.
    return guild && guild->m_nGuildUID != 0;
}

bool InGuildHall() { return CSceneManager::Instance().CurrentScene == SCENE_TYPE::GUILD_AGIT; }

void PlaySound(UI_SOUND_TYPE type) { CSoundManager::Instance()->PlayUISound(type); }

}  // namespace

// Users

void CUIChatUserScrollCell::UpdateContent(const ChatUserData& user) {
    m_CurrentUserData = user;
    m_UserNameText->SetText(user.UserName);
    // A costume that the tables do not know leaves the character in its own look.
    const bool dressed = user.CostumeID != 0 && CharacterTables::Instance().GetCostumeTemplet(user.CostumeID);
    m_UserFrameItem->SetData(user.CharID, dressed ? user.CostumeID : 0, 0, user.FrameID);
}

// The frame is released along with the stored user, so a recycled cell holds on to neither.
void CUIChatUserScrollCell::Release() {
    m_UserFrameItem->Release();
    m_CurrentUserData = {};
}

// An emoticon without its picture shows an empty cell, neither a blank square nor the picture of the one that the cell
// showed before.
void CUIChatEmoticonScrollCell::UpdateContent(const int& emoticonID) {
    m_EmoticonRawImage->GetNode()->SetActive(ShowEmoticon(m_EmoticonRawImage, emoticonID));
}

// Channel change

bool CUIChatChannelChangePopup::IsShown() const { return GetNode()->IsActive(); }

// Keeps the ASCII digits in their order and drops everything else, signs and spaces included:
// "1a-2" becomes "12", and "abc" becomes an empty string.
std::string CUIChatChannelChangePopup::DigitsOnly(std::string_view typed) {
    std::string digits;
    for (const char c : typed) {
        if (c >= '0' && c <= '9') digits += c;
    }
    return digits;
}

void CUIChatChannelChangePopup::Open() {
    // The handler is added to the field's event on the first opening only; adding it on each one
    // would run the filter several times per keystroke.
    if (!m_bIsInit) {
        m_ChannelInputField->OnValueChanged.Add(Guard([this](std::string typed) { OnChannelInputChanged(typed); }));
        m_bIsInit = true;
    }
    CExtension::OpenPanel(*this, m_TweenGroupPlayer);
    // The number is a copy taken at opening, and serves only the label.
    m_nCurrentChannel = Chat().NormalChannel;
    m_nCurrentChannelNumText->SetText(GetML("SYS_CHAT_CHANNEL_INFO") + " : " + std::to_string(m_nCurrentChannel));
    m_ChannelInputField->SetText("");
}

void CUIChatChannelChangePopup::Close() { CExtension::ClosePanel(*this, m_TweenGroupPlayer); }

void CUIChatChannelChangePopup::OnChannelInputChanged(std::string typed) {
    const std::string digits = DigitsOnly(typed);
    // The field is rewritten only when something was filtered out, and without notifying, so that
    // the correction does not call this handler again.
    if (digits != typed) m_ChannelInputField->SetTextWithoutNotify(digits);
}

void CUIChatChannelChangePopup::OnClickConfirm() {
    const auto channel = ParseInt(m_ChannelInputField->Text());
    // An empty field does not parse and 0 is below the first channel; both show the message and
    // leave the panel open for another try.
    if (!channel || *channel < 1) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_CHAT_TOOLTIP_04"));
        return;
    }
    // The panel closes as soon as the request is handed over, without waiting for an answer.
    Chat().RequestChatChangeChannel(*channel);
    Close();
}

// Report

bool CUIChatReportPopup::IsShown() const { return GetNode()->IsActive(); }

// Filters the log by kind, puts the newest first, cuts the list and only then encodes, so that
// text is converted only for lines that are sent. An empty log gives an empty report.
std::vector<WSChatData> CUIChatReportPopup::ReportLines(const std::vector<CChattingManager::Line>& log,
                                                        CHAT_TYPE talk) {
    std::vector<CChattingManager::Line> lines;
    for (const auto& line : log) {
        // Every text line of the channel's kind goes, the guild's notices among them.
        if (line && line->LogType == talk && line->EmoticonNum == 0) lines.push_back(line);
    }
    // Sorting newest first must come before the cut, since resize drops the tail and so the oldest
    // lines. Lines with the same time keep their order from the log.
    std::ranges::stable_sort(lines, std::greater<>(), [](const auto& line) { return line->SendTime; });
    if (std::ssize(lines) > CChattingManager::REPORT_LOG_MAX) lines.resize(CChattingManager::REPORT_LOG_MAX);

    std::vector<WSChatData> report;
    for (const auto& line : lines)
        report.push_back(
            {line->UserUID, CExtension::EncodeBase64(line->Talk), line->SendTime.ToString("yyyy-MM-dd HH:mm:ss")});
    return report;
}

void CUIChatReportPopup::Open() {
    if (!m_bIsInit) {
        m_ReportTypeDropdown->SetOptions({GetML("SYS_CHAT_REPORT_CUSS"), GetML("SYS_CHAT_REPORT_SPAM"),
                                          GetML("SYS_CHAT_REPORT_NICKNAME"), GetML("SYS_CHAT_REPORT_ETC")});
        // Entry 0 is selected without notifying; it agrees with m_eReportType, which starts at
        // zero. Later openings skip this block, so the dropdown and the type both keep the last
        // choice.
        m_ReportTypeDropdown->SetValueWithoutNotify(0);
        m_bIsInit = true;
    }
    // The scene chooses the log, whichever tab is shown: the guild's in the guild hall, the common one elsewhere.
    const bool guild = InGuildHall();
    m_ChannelType = guild ? CHAT_TYPE::CT_GUILD : CHAT_TYPE::CT_NORMAL;
    // The lines are fixed at this moment: talk that arrives while the panel is open does not join
    // the report.
    m_ChatList = ReportLines(guild ? Chat().GuildLogList() : Chat().NormalLogList(), m_ChannelType);
    if (m_LineCountText) m_LineCountText->SetText(GetML("SYS_CHAT_REPORT_LINES", m_ChatList.size()));
    CExtension::OpenPanel(*this, m_TweenGroupPlayer);
}

void CUIChatReportPopup::Close() {
    m_ChatList.clear();
    CExtension::ClosePanel(*this, m_TweenGroupPlayer);
}

// Sends the lines gathered by Open with the chosen type. The list is copied into the request, so
// closing the panel does not touch what was sent.
Routine CUIChatReportPopup::OnClickConfirm() {
    CWebREQ_ChatReport request;
    request.ChannelType = m_ChannelType;
    request.ReportType = m_eReportType;
    request.ChatList = m_ChatList;
    // On failure the panel stays open with its lines, and the daily count does not move, so the
    // player can confirm again.
    if (!co_await CNetwork::Request(std::move(request))) co_return;
    Close();
    CUIManager::Instance().SimpleMessage(GetML("SYS_CHAT_REPORT_COMPLETE"));
    ++CPlayer::ChatReportDailyCount;
}

// The window

void CUIChatPopup::Open(bool) {
    // The tab is chosen before OpenUI because OnOpen sets the toggle from it; the page itself is
    // filled afterwards by SetPage.
    m_eChatChannelTabType = InGuildHall() ? CHATCHANNEL_TAB_TYPE::GUILD : CHATCHANNEL_TAB_TYPE::COMMON;
    OpenUI();
    SetChannelInfo();
    SetPage(m_eChatChannelTabType);
    m_GuildLockObject->SetActive(!PlayerHasGuild());
}

// Binds the handlers and resets the sending state on the first opening and after each full close,
// then restores any lock-out still running and hides the inner panels.
void CUIChatPopup::OnOpen() {
    if (!m_isInit) {
        m_ChatTabToggleGroup->InitToggleGroup(Guard([this](int index) { OnClickChatTab(index); }));
        m_ChatEmoticonScrollView->OnClickAction = Guard([this](const int& id) { OnClickEmoticon(id); });
        for (const auto& list : {m_ChatUserScrollView, m_ChatGuildUserScrollView}) {
            list->OnClickAction = Guard([this](const ChatUserData& user) { OnClickUserInfo(user); });
            list->SetData(std::vector<ChatUserData>());
        }
        m_nSelectEmoticonID = 0;
        m_strPrevTalkString.clear();
        m_nRepectTalkCount = 0;
        m_bTalkSendAble = true;
        SetButtons(true);
        m_isInit = true;
    }
    PopupWindow::OnOpen();
    // Set without notifying, so that OnClickChatTab does not run here; Open fills the page itself.
    m_ChatTabToggleGroup->SetIsOnWithoutNotify(int(m_eChatChannelTabType));
    m_GuildTapObject->SetActive(PlayerHasGuild());

    // A lock-out lives in the chat, so that closing and opening the window does not cut it short.
    if (Chat().DelayTime > Time::UtcNow()) {
        StartLockOut();
    } else {
        m_bIsDelay = false;
        m_bTalkSendAble = true;
        SetButtons(true);
    }
    HoldEmoticonTextures();
    m_EmoticonPanelObject->SetActive(false);
    // The inner popups are switched off directly, without their closing tweens, so the window
    // starts with none of them showing.
    m_CUIChatChannelChangePopup->GetNode()->SetActive(false);
    m_CUIChatReportPopup->GetNode()->SetActive(false);
}

void CUIChatPopup::HoldEmoticonTextures() {
    // Held once for the window's life; a picture the content lacks is simply not held.
    if (!m_EmoticonTextureList.empty()) return;
    for (const auto& row : TextTables::Instance().GetEmoticonTemplets().All()) {
        const Shared<Texture> texture(
            CResourceManager::Instance()->LoadAsset<Texture>(BundleNames::Tex_Emoticon, row->FileName).Share());
        if (texture) m_EmoticonTextureList.push_back(texture);
    }
}

void CUIChatPopup::Release() {
    for (const auto& list : {m_ChatUserScrollView, m_ChatGuildUserScrollView}) list->Release();
    m_ChatLogScrollView->Release();
    m_ChatGuildLogScrollView->Release();
    m_ChatEmoticonScrollView->Release();
    // Each texture held by HoldEmoticonTextures is returned once. Clearing the list afterwards is
    // what lets the next opening load them again.
    for (const auto& texture : m_EmoticonTextureList) CResourceManager::Instance()->ReturnTexture(texture);
    m_EmoticonTextureList.clear();
}

// Changes only how the two buttons respond; whether a typed line may go is decided by CanSend, so
// callers set the flags as well.
void CUIChatPopup::SetButtons(bool enabled) {
    m_InputButton->SetInteractable(enabled);
    m_EmoButton->SetInteractable(enabled);
}

CHAT_TYPE CUIChatPopup::TalkType() const {
    return m_eChatChannelTabType == CHATCHANNEL_TAB_TYPE::GUILD ? CHAT_TYPE::CT_GUILD : CHAT_TYPE::CT_NORMAL;
}

void CUIChatPopup::OnClickChatTab(int index) {
    const auto tab = CHATCHANNEL_TAB_TYPE(index);
    if (tab == CHATCHANNEL_TAB_TYPE::GUILD && !PlayerHasGuild()) {
        // The toggle has already moved to the guild tab, so it is put back on the current one,
        // without notifying to avoid calling this handler again.
        m_ChatTabToggleGroup->SetIsOnWithoutNotify(int(m_eChatChannelTabType));
        return;
    }
    m_eChatChannelTabType = tab;
    SetPage(tab);
}

// Switches the visible groups and fills the shown page from the chat's current data. The hidden
// page is left as it was, which is fine because it is filled again when its tab is chosen.
void CUIChatPopup::SetPage(CHATCHANNEL_TAB_TYPE tab) {
    const bool guild = tab == CHATCHANNEL_TAB_TYPE::GUILD;
    m_NormalGroupObject->SetActive(!guild);
    m_GuildGroupObject->SetActive(guild);
    m_UserListTitleText->SetText(GetML(guild ? "SYS_GUILD_MEMBER_LOGIN" : "SYS_USERLIST"));
    m_ChannelBtnObject->SetActive(!guild);
    m_ChatUserScrollView->GetNode()->SetActive(!guild);
    m_ChatGuildUserScrollView->GetNode()->SetActive(guild);
    if (guild) {
        ShowLog(m_ChatGuildLogScrollView, Chat().GuildLogList());
        m_ChatGuildUserScrollView->SetData(Chat().GuildUserList());
        // Showing the guild page counts as having read it, so its red dot goes out.
        Chat().UpdateGuildChatRedDot(false);
    } else {
        ShowLog(m_ChatLogScrollView, Chat().NormalLogList());
        m_ChatUserScrollView->SetData(Chat().NormalUserList());
    }
}

void CUIChatPopup::ShowLog(Handle<CUIChatLogScrollView> view, const std::vector<CChattingManager::Line>& log) {
    view->Show(log);
}

void CUIChatPopup::RefreshTabChatLogsScrollView() {
    if (m_eChatChannelTabType == CHATCHANNEL_TAB_TYPE::GUILD) return RefreshGuildChatLogsScrollView();
    RefreshChatLogsScrollView();
}

void CUIChatPopup::RefreshChatLogsScrollView() {
    // An update for the hidden tab is dropped, since SetPage reads the whole log again when the
    // player switches to it.
    if (m_eChatChannelTabType == CHATCHANNEL_TAB_TYPE::COMMON) ShowLog(m_ChatLogScrollView, Chat().NormalLogList());
}

void CUIChatPopup::RefreshGuildChatLogsScrollView() {
    if (m_eChatChannelTabType == CHATCHANNEL_TAB_TYPE::GUILD) ShowLog(m_ChatGuildLogScrollView, Chat().GuildLogList());
}

void CUIChatPopup::RefreshUserList() {
    if (m_eChatChannelTabType == CHATCHANNEL_TAB_TYPE::GUILD) return SetGuildUserList();
    SetCommonUserList();
}

void CUIChatPopup::SetCommonUserList(bool reset) {
    if (m_eChatChannelTabType == CHATCHANNEL_TAB_TYPE::COMMON)
        m_ChatUserScrollView->SetData(Chat().NormalUserList(), false, reset);
}

void CUIChatPopup::SetGuildUserList(bool reset) {
    if (m_eChatChannelTabType == CHATCHANNEL_TAB_TYPE::GUILD)
        m_ChatGuildUserScrollView->SetData(Chat().GuildUserList(), false, reset);
}

void CUIChatPopup::SetChannelInfo() {
    m_CurrentChannelText->SetText(GetML("SYS_CHAT_CHANNEL_INFO") + " : " + std::to_string(Chat().NormalChannel));
}

// The count holds repeats after the first sending. For "hi" sent four times: the first stores it
// with 0, the second and third raise the count to 1 and 2, and the fourth finds 2 and is refused.
// A refusal leaves both values alone, so the same text is refused again until a different one
// resets them.
bool CUIChatPopup::AllowRepeat(std::string& previous, int& count, const std::string& text) {
    if (previous.empty() || previous != text) {
        previous = text;
        count = 0;
        return true;
    }
    if (count >= TALK_REPECT_MAXCOUNT) return false;
    ++count;
    return true;
}

void CUIChatPopup::OnClickInputBtn() {
    const std::string typed = m_ChatTextInputField->Text();
    if (typed.empty() || !CanSend()) return;
    // Lowered before anything is sent, so that CanSend refuses another click until CoShortDelay or
    // CoLockOut raises it again.
    m_bTalkSendAble = false;

    // The text is compared as typed, before the bad-word filter changes it.
    if (!AllowRepeat(m_strPrevTalkString, m_nRepectTalkCount, typed)) {
        // The warning is a local log line, added to the log of the current tab and not sent as a
        // message.
        auto line = MakeShared<CChatLogData>();
        line->LogType = CHAT_TYPE::CT_SYSTEM;
        line->Talk = GetML("SYS_CHAT_TOOLTIP_01");
        // The line carries local time for display, while DelayTime below stays in UTC because it
        // is compared with UtcNow.
        line->SendTime = Time::UtcNow().ToLocalTime();
        if (TalkType() == CHAT_TYPE::CT_GUILD) {
            Chat().SetGuildChatLogAddData(line);
        } else {
            Chat().SetChatLogAddData(line);
        }
        RefreshTabChatLogsScrollView();
        // The end time must be set before StartLockOut, whose routine would otherwise find it
        // already past and lift the lock-out at once.
        Chat().DelayTime = Time::UtcNow().AddSeconds(DELAY_REPECT_TIME);
        StartLockOut();
        m_ChatTextInputField->SetText("");
        return;
    }
    Chat().RequestChatMessage(TalkType(), CUtilUI::ChangeBadWordChat(typed));
    m_ChatTextInputField->SetText("");
    m_ShortDelay = Run(CoShortDelay());
}

// Needs Chat().DelayTime to lie in the future. The flag is raised first because CoLockOut loops on
// it, and the pending short pause is stopped so that it cannot enable the buttons early.
void CUIChatPopup::StartLockOut() {
    m_bIsDelay = true;
    m_bTalkSendAble = false;
    SetButtons(false);
    m_ShortDelay.Stop();
    Run(CoLockOut());
}

Routine CUIChatPopup::CoLockOut() {
    while (m_bIsDelay) {
        // The end time is read anew every frame, so moving DelayTime while the loop runs moves the
        // end of the lock-out too.
        if (Chat().DelayTime <= Time::UtcNow()) m_bIsDelay = false;
        if (m_bIsDelay) co_await NextFrame();
    }
    SetButtons(true);
    m_bTalkSendAble = true;
}

// The short pause after a line; it never ends a lock-out that began meanwhile.
Routine CUIChatPopup::CoShortDelay() {
    SetButtons(false);
    co_await WaitSeconds(DELAY_INPUT_TIME);
    // The lock-out has its own routine to restore the buttons and the flag, so this one leaves
    // both alone.
    if (m_bIsDelay) co_return;
    SetButtons(true);
    m_bTalkSendAble = true;
}

void CUIChatPopup::OnClickEmoticonPanelBtn() {
    if (m_EmoticonPanelObject->IsActive()) {
        m_EmoticonPanelObject->SetActive(false);
        m_nSelectEmoticonID = 0;
        return;
    }
    m_EmoticonPanelObject->SetActive(true);
    Run(CoFillEmoticons());
}

Routine CUIChatPopup::CoFillEmoticons() {
    // The panel was activated just before; its list is filled one frame later.
    co_await NextFrame();
    HoldEmoticonTextures();
    std::vector<int> ids;
    for (const auto& row : TextTables::Instance().GetEmoticonTemplets().All()) ids.push_back(row->ID);
    m_ChatEmoticonScrollView->SetData(std::move(ids));
}

// An emoticon is never a repetition: it goes whenever the panel offers it, and pauses the buttons like a line.
void CUIChatPopup::OnClickEmoticon(int emoticonID) {
    m_nSelectEmoticonID = emoticonID;
    m_bTalkSendAble = false;
    Chat().RequestChatMessageEmoticon(TalkType(), emoticonID);
    m_EmoticonPanelObject->SetActive(false);
    // The handle is kept so that StartLockOut can stop this pause.
    m_ShortDelay = Run(CoShortDelay());
}

void CUIChatPopup::OnClickUserInfo(const ChatUserData& user) { Run(CUIUserDetailPopup::OpenUserDetail(user.UserUID)); }

void CUIChatPopup::OnClickChatReport() {
    // The count rises only after a successful report, so with a maximum of 3 the fourth attempt of
    // the day stops here.
    if (CPlayer::ChatReportDailyCount >= CUIChatReportPopup::REPORT_DAILY_MAX) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_CHAT_REPORT_MAXDAILYCOUNT"));
        return;
    }
    m_CUIChatReportPopup->Open();
}

// The back key closes the innermost part first; the closing sound plays whichever part it is.
void CUIChatPopup::Close() {
    PlaySound(UI_SOUND_TYPE::POPUP_CLOSE);
    // Each open part takes one call of Close and returns, so the window itself closes only when
    // none of them is showing.
    if (m_CUIChatChannelChangePopup->IsShown()) return m_CUIChatChannelChangePopup->Close();
    if (m_CUIChatReportPopup->IsShown()) return m_CUIChatReportPopup->Close();
    if (m_EmoticonPanelObject->IsActive()) {
        m_EmoticonPanelObject->SetActive(false);
        m_nSelectEmoticonID = 0;
        return;
    }
    // Makes the next OnOpen bind the handlers and reset the repeat count; a running lock-out is
    // unaffected, as its end is kept in the chat.
    m_isInit = false;
    // No sound is passed because the closing sound has already been played above.
    CloseAfterTween(UI_SOUND_TYPE::NONE);
}
