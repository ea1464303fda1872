#include "server/mail.h"

#include "player/mailbox.h"
#include "player/user/mail_messages.h"
#include "server/handler.h"

#include <algorithm>

namespace {

constexpr int MailLifeInDays = 30;

struct MailboxRecord {
    std::vector<WSMailData> Mails;
    REFLECT(MailboxRecord, Mails)
};

CMailbox::RequestType MailListOf(const WSMailData& data) {
    const CMailData mail(data);
    if (mail.IsReceived() || mail.IsExpired()) return CMailbox::HistoryMail;
    return mail.IsStoreMail() ? CMailbox::StoreMail : CMailbox::NormalMail;
}

}  // namespace

void SendMail(Account& account, WSMailData mail) {
    mail.MailUID = account.NewUID();
    mail.SendDate = ServerClock::NowText();
    if (mail.ExpiryDate.empty()) mail.ExpiryDate = ServerClock::Now().AddDays(MailLifeInDays).ToString();
    account.Get<MailboxRecord>().Mails.push_back(std::move(mail));
}

/// Five mails a page, oldest first; a page past the last is empty.
HANDLE(CWebREQ_MailInfo) {
    const int64_t first = (int64_t(std::max(request.Page, 1)) - 1) * CMailbox::PAGE_PER_COUNT;
    int64_t index = 0;
    for (const WSMailData& mail : account.Get<MailboxRecord>().Mails) {
        if (MailListOf(mail) != request.Type) continue;
        if (index++ < first) continue;
        answer.MailList.push_back(mail);
        if (int(answer.MailList.size()) == CMailbox::PAGE_PER_COUNT) break;
    }
}

HANDLE(CWebREQ_MailGetItem) {
    for (const std::string& uid : request.MailList) {
        WSMailData* mail = FindEntry(account.Get<MailboxRecord>().Mails, &WSMailData::MailUID, ReadUID(uid));
        Require(mail && MailListOf(*mail) != CMailbox::HistoryMail, "the mail is not waiting");
        mail->ReceiveDate = ServerClock::NowText();
        for (const WSAttachData& attached : std::vector(mail->AttachList))
            account.Grant(REWARD_ITEM_TYPE(attached.AttachType), attached.AttachValue, attached.AttachQuantity);
    }
    answer.RewardList = account.RewardList();
}
