#pragma once

#include "base/date_time.h"
#include "base/pointers.h"
#include "engine/scene/routine.h"
#include "net/wire/mail_records.h"

/// Where a mail's texts come from: the record `TextID`, or its own subject and body.
REFLECT_ENUM(MAIL_TEXT_TYPE, int, TEMPLET, CUSTOM)

class CMailData {
public:
    explicit CMailData(const WSMailData& data);

    /// For a mail that arrives again: takes its texts and whether it was received.
    void RefreshDate(const WSMailData& data);

    bool IsReceived() const;
    bool IsExpired() const;
    bool IsLimitless() const;
    bool IsStoreMail() const { return MailType >= MAIL_TYPE::MT_STORE && MailType <= MAIL_TYPE::MT_CASH_CUSTOM; }
    TimeSpan RemainTime() const;

    void Receive();
    void Expire() { Receive(); }

    int64_t MailUID = 0;
    MAIL_TYPE MailType{};
    MAIL_TEXT_TYPE TextType{};
    int64_t TextID = 0;
    std::string Subject;
    std::string Body;
    DateTime SendDate;
    DateTime ReceiveDate;
    DateTime ExpiryDate;
    std::vector<int> TextOption;  ///< For the placeholders of the texts.
    std::vector<WSAttachData> AttachList;
    int ProductID = 0;
};

/// The player's mail: `CPlayer::Mailbox()`.
class CMailbox {
public:
    using Mails = std::vector<Shared<CMailData>>;

    static constexpr int PAGE_PER_COUNT = 5;
    static constexpr int MAX_PAGE_COUNT = 10;
    static constexpr int MaxMailCount = 100;

    /// The `Type` of "mail/info".
    enum RequestType { NormalMail = 1, StoreMail = 2, HistoryMail = 3 };

    /// Whether the lobby should ask for the mail again. Asking uses up `ForceRefresh`.
    bool IsRefreshData();
    void ResetRefresh();

    /// List 0 is the mail not yet received and list 1 the history; there is no other.
    Mails GetMailList(int list) const;
    int64_t GetLastMailUID(int list) const;
    Shared<CMailData> GetMail(int64_t uid) const { return m_MailDataDic.ValueOr(uid); }

    // Each of these first moves what has expired to the history.
    Mails GetNormalMails();
    Mails GetHistoryMails();
    Mails GetMailsNotStore();
    Mails GetStoreMails();
    Mails GetMails(MAIL_TYPE type);

    void SetMailData(const std::vector<WSMailData>& mails);
    void CreateMail(const std::vector<WSMailData>& mails);
    void CreateMail(const WSMailData& mail);

    /// Puts a mail, or all of them, in the list where it belongs.
    void UpdateMail(int64_t uid);
    void RefreshMails();

    void ReceiveMail(const std::vector<int64_t>& uids);
    void ReceiveMail(int64_t uid);
    void ExpireMail(int64_t uid) { ReceiveMail(uid); }

    bool IsContainsCostume(int costumeID) const;
    void Release();

    /// Asks for the first page of each kind of mail.
    static void RefreshMail();

    /// Asks for all the pages. It gives up on a page that has failed three times, and on those after it.
    static Routine CoRefreshMail();

    bool ForceRefresh = false;

private:
    static constexpr int m_CheckMinutes = 5;

    OrderedMap<int64_t, Shared<CMailData>> m_MailDataDic;
    OrderedMap<int64_t, Shared<CMailData>> m_NormalMailList;
    OrderedMap<int64_t, Shared<CMailData>> m_HistoryMailList;
    DateTime m_ResetTime;  ///< When mail last arrived.
};
