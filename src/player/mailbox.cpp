/*
 * Keeps the player's mail in one dictionary by uid and sorts the same shared mail objects into two
 * lists, one for mail still open and one for history. Records from the server enter through
 * SetMailData or CreateMail, and UpdateMail alone decides which list a mail belongs in. Expiry
 * happens as time passes, with no call to announce it, so the getters that call RefreshMails sort
 * again before they answer. The two refresh routines at the end ask the server for pages and then
 * have the red dots redrawn.
 */
#include "player/mailbox.h"

#include "foundation/conversions.h"
#include "net/network.h"
#include "player/server_dates.h"
#include "player/user/mail_messages.h"
#include "ui/display/display_item.h"
#include "ui/display/display_lists.h"
#include "ui/framework/red_dot.h"

CMailData::CMailData(const WSMailData& data)
    : MailUID(data.MailUID),
      MailType(data.MailType),
      TextType(MAIL_TEXT_TYPE(data.TextType)),
      TextID(data.TextID),
      SendDate(CExtension::ParseDateTime(data.SendDate, true)),
      ExpiryDate(CExtension::ParseDateTime(data.ExpiryDate, true)),
      TextOption(data.TextOption),
      AttachList(data.AttachList),
      ProductID(data.ProductID) {
    // The receive date and the two texts are missing from the list above because RefreshDate fills
    // them, for a new mail and for one that arrives again alike.
    RefreshDate(data);
}

void CMailData::RefreshDate(const WSMailData& data) {
    ReceiveDate = ParseServerDate(data.ReceiveDate);
    Subject = CExtension::DecodeBase64(data.Subject);
    Body = CExtension::DecodeBase64(data.Body);
}

bool CMailData::IsReceived() const { return IsDateSet(ReceiveDate); }

// A received mail never counts as expired, whatever its expiry date, because receiving has already
// settled it.
bool CMailData::IsExpired() const { return !IsReceived() && ExpiryDate < CPlayer::ServerTime_RealTime(); }

bool CMailData::IsLimitless() const {
    const bool mayLast = MailType == MAIL_TYPE::MT_STORE_FREE || MailType == MAIL_TYPE::MT_SYSTEM;
    // For the two types above, an end more than 365 days away counts as no end: 400 days left is
    // limitless, 300 is not. Other types are limitless only when no expiry date is set.
    return (mayLast && RemainTime().TotalDays() > 365) || !IsDateSet(ExpiryDate);
}

TimeSpan CMailData::RemainTime() const { return ExpiryDate - CPlayer::ServerTime_RealTime(); }

// Stamps the server's present time locally, which is what makes IsReceived true. The mail stays in
// its list until UpdateMail runs for it.
void CMailData::Receive() { ReceiveDate = CPlayer::ServerTime_RealTime(); }

bool CMailbox::IsRefreshData() {
    // The flag is exchanged before the time is looked at, so a forced refresh is used up even if
    // the five minutes are over as well. With mail set at 12:00, this turns true just after 12:05.
    return std::exchange(ForceRefresh, false) ||
           m_ResetTime.AddMinutes(m_CheckMinutes) < CPlayer::ServerTime_RealTime();
}

// Moves the last arrival back by the whole waiting time: 12:00 becomes 11:55, so the wait ends at
// 12:00 and the next IsRefreshData after that says yes.
void CMailbox::ResetRefresh() { m_ResetTime = m_ResetTime.AddMinutes(-m_CheckMinutes); }

CMailbox::Mails CMailbox::GetMailList(int list) const {
    return list == 0 ? m_NormalMailList.Values() : list == 1 ? m_HistoryMailList.Values() : Mails();
}

int64_t CMailbox::GetLastMailUID(int list) const {
    // An empty list, or a list number other than 0 and 1, gives 0.
    int64_t last = 0;
    for (const auto& mail : GetMailList(list)) last = std::max(last, mail->MailUID);
    return last;
}

CMailbox::Mails CMailbox::GetNormalMails() {
    RefreshMails();
    return m_NormalMailList.Values();
}

CMailbox::Mails CMailbox::GetHistoryMails() {
    RefreshMails();
    return m_HistoryMailList.Values();
}

CMailbox::Mails CMailbox::GetMailsNotStore() {
    // The filters work on a copy of the list, so erasing here takes nothing out of the mailbox.
    // The mails themselves are shared with it.
    Mails mails = GetNormalMails();
    std::erase_if(mails, [](const auto& mail) { return mail->IsStoreMail(); });
    return mails;
}

CMailbox::Mails CMailbox::GetStoreMails() {
    Mails mails = GetNormalMails();
    std::erase_if(mails, [](const auto& mail) { return !mail->IsStoreMail(); });
    return mails;
}

CMailbox::Mails CMailbox::GetMails(MAIL_TYPE type) {
    Mails mails = GetNormalMails();
    std::erase_if(mails, [&](const auto& mail) { return mail->MailType != type; });
    return mails;
}

void CMailbox::SetMailData(const std::vector<WSMailData>& mails) {
    // Starts the five minutes anew even when no mail came. Mails already held are kept, since
    // CreateMail only adds or refreshes.
    m_ResetTime = CPlayer::ServerTime_RealTime();
    CreateMail(mails);
}

void CMailbox::CreateMail(const std::vector<WSMailData>& mails) {
    for (const WSMailData& mail : mails) CreateMail(mail);
}

void CMailbox::CreateMail(const WSMailData& mail) {
    // A known mail keeps its object, so pointers handed out earlier see the new texts and receive
    // date. Its list is not revised here; the next RefreshMails does that.
    if (const auto known = GetMail(mail.MailUID)) return known->RefreshDate(mail);

    m_MailDataDic[mail.MailUID] = MakeShared<CMailData>(mail);
    UpdateMail(mail.MailUID);
}

void CMailbox::UpdateMail(int64_t uid) {
    const auto mail = GetMail(uid);
    if (!mail) return;

    // Received or expired means history. Putting the mail in one list and erasing it from the
    // other keeps it in exactly one of them, however often this runs.
    const bool isPast = mail->IsReceived() || mail->IsExpired();
    (isPast ? m_HistoryMailList : m_NormalMailList).emplace(uid, mail);
    (isPast ? m_NormalMailList : m_HistoryMailList).erase(uid);
}

void CMailbox::RefreshMails() {
    // The loop walks the dictionary while UpdateMail changes only the two lists, so the iteration
    // stays valid.
    for (const auto& [uid, mail] : m_MailDataDic) UpdateMail(uid);
}

void CMailbox::ReceiveMail(const std::vector<int64_t>& uids) {
    for (const int64_t uid : uids) ReceiveMail(uid);
}

void CMailbox::ReceiveMail(int64_t uid) {
    if (const auto mail = GetMail(uid)) mail->Receive();
    UpdateMail(uid);
}

bool CMailbox::IsContainsCostume(int costumeID) const {
    // Read as the mail shows it, so that a costume of a package or of a reward counts as well.
    const auto isThatCostume = [&](const Shared<CUIDisplayItem>& line) {
        return line->m_eRewardItemType == UI_REWARD_ITEM_TYPE::UIT_COSTUME && line->m_nTempletID == costumeID;
    };
    // Looks only through the open list as it was last sorted; being const, it does not sort again
    // first.
    for (const auto& [uid, mail] : m_NormalMailList) {
        DisplayItemList lines;
        CUtilUI::GetRewardInfoList(mail->AttachList, lines);
        if (std::ranges::any_of(lines, isThatCostume)) return true;
    }
    return false;
}

void CMailbox::Release() {
    m_MailDataDic.clear();
    m_NormalMailList.clear();
    m_HistoryMailList.clear();
    // With the earliest possible date as last arrival, the next IsRefreshData asks for mail at
    // once.
    m_ResetTime = DateTime::Min();
}

void CMailbox::RefreshMail() {
    CNetwork::ReqMailInfo(NormalMail, 1, [](Shared<CWebRES_MailInfo>) {
        // The second request starts from the answer to the first, so the red dots are updated
        // once, after both kinds of mail.
        CNetwork::ReqMailInfo(StoreMail, 1, [](Shared<CWebRES_MailInfo>) { CRedDotManager::Instance().UpdateAll(); });
    });
}

Routine CMailbox::CoRefreshMail() {
    constexpr int MaxTries = 3;

    // Counts failures in a row and is shared by both kinds of mail. A success sets it back to 0,
    // but once it reaches 3 the store mail is not asked for either.
    int failures = 0;
    for (const int type : {NormalMail, StoreMail}) {
        const int lastPage = type == NormalMail ? MAX_PAGE_COUNT : MAX_PAGE_COUNT - 1;
        for (int page = 1; page <= lastPage && failures < MaxTries;) {
            const auto answer = co_await CNetwork::ReqMailInfo(type, page);
            failures = answer ? 0 : failures + 1;
            // The page number has not moved, so going round again asks for the same page.
            if (!answer) continue;
            // A page that is not full is the last one. With 12 mails, pages 1 and 2 bring 5 each
            // and page 3 brings 2, which ends the loop; with 10, an empty page 3 ends it.
            if (!answer->MailList || answer->MailList->size() != PAGE_PER_COUNT) break;
            ++page;
        }
    }
    CRedDotManager::Instance().UpdateAll();
}
