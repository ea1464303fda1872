/*
 * Keeps an account's mail and pays out what is attached to it. SendMail stamps a mail and appends
 * it to the account's record, the list request pages through that record, and the claim request
 * dates a mail and grants its attachments. No mail is removed here; MailListOf works out from a
 * mail's present state which list it belongs to.
 */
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
    // Tested first, so a store mail that is received or expired goes to the history, not the store
    // list.
    if (mail.IsReceived() || mail.IsExpired()) return CMailbox::HistoryMail;
    return mail.IsStoreMail() ? CMailbox::StoreMail : CMailbox::NormalMail;
}

WSMailData GameMail(int textId, std::vector<WSAttachData> attached) {
    WSMailData mail;
    mail.MailType = MAIL_TYPE::MT_SYSTEM;
    mail.TextType = int(MAIL_TEXT_TYPE::TEMPLET);
    mail.TextID = textId;
    mail.AttachList = std::move(attached);
    return mail;
}

/// A new commander finds a welcome and the camp's supplies in the box.
void SendWelcomeMails(Account& account) {
    SendMail(account, GameMail(1, {{.AttachType = int16_t(REWARD_ITEM_TYPE::RIT_ASSET),
                                    .AttachValue = int(ASSET_TYPE::AT_GOLD),
                                    .AttachQuantity = 10000}}));
    SendMail(account, GameMail(2, {{.AttachType = int16_t(REWARD_ITEM_TYPE::RIT_TICKET),
                                    .AttachValue = int(TICKET_TYPE::TICKET_STAMINA),
                                    .AttachQuantity = 30}}));
}

const NewAccountStep s_WelcomeMails(SendWelcomeMails);

}  // namespace

void SendMail(Account& account, WSMailData mail) {
    // The UID and send date are overwritten whatever the caller set, while an expiry date already
    // given is kept.
    mail.MailUID = account.NewUID();
    mail.SendDate = ServerClock::NowText();
    if (mail.ExpiryDate.empty()) mail.ExpiryDate = ServerClock::Now().AddDays(MailLifeInDays).ToString();
    account.Get<MailboxRecord>().Mails.push_back(std::move(mail));
}

/// Five mails a page, oldest first; a page past the last is empty.
HANDLE(CWebREQ_MailInfo) {
    // Page 0 or below reads as page 1; page 3 skips the first 10 mails. Widening before the
    // multiplication keeps a huge page number from overflowing.
    const int64_t first = (int64_t(std::max(request.Page, 1)) - 1) * CMailbox::PAGE_PER_COUNT;
    int64_t index = 0;
    auto& page = answer.MailList.emplace();
    for (const WSMailData& mail : account.Get<MailboxRecord>().Mails) {
        if (MailListOf(mail) != request.Type) continue;
        // Only mails of the requested list reach this count, so other kinds do not shift the
        // pages.
        if (index++ < first) continue;
        page.push_back(mail);
        if (int(page.size()) == CMailbox::PAGE_PER_COUNT) break;
    }
}

HANDLE(CWebREQ_MailGetItem) {
    for (const std::string& uid : request.MailList) {
        WSMailData* mail = FindEntry(account.Get<MailboxRecord>().Mails, &WSMailData::MailUID, ReadUID(uid));
        Require(mail && MailListOf(*mail) != CMailbox::HistoryMail, "the mail is not waiting");
        mail->ReceiveDate = ServerClock::NowText();
        // Loops over a copy, since a mail added to the record while granting could move the
        // vector's elements and leave `mail` dangling.
        for (const WSAttachData& attached : std::vector(mail->AttachList))
            account.Grant(REWARD_ITEM_TYPE(attached.AttachType), attached.AttachValue, attached.AttachQuantity);
    }
    answer.RewardList = account.RewardList();
}
