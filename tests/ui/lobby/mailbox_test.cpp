/*
 * Drives the mailbox window with scripted service answers and checks what it asks for, lists and
 * sends. A test queues its mail pages first and then opens the window, because opening already
 * fetches a tab. Steps such as taps and waits go through Play, and the results are read from the
 * window, from the service's record of requests and from the account's mailbox. That mailbox is
 * shared through CPlayer, so it is emptied around each test. The text test needs no window and
 * calls the text functions directly.
 */
#include "ui/lobby/mailbox.h"

#include "engine/io/crypto.h"
#include "foundation/text.h"
#include "player/mailbox.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/lobby/lobby_ui_test.h"

#include <gmock/gmock.h>

namespace {

constexpr int Normal = 1;  // MT_SYSTEM
// The type of the mail that the product tab lists in these tests, as against Normal for the tab
// shown on opening.
constexpr int Store = 101;

// The mailbox belongs to the account and outlives a test, so it is released on both sides: mail
// left by an earlier test would change the counts here, and mail left here would reach the next
// one.
struct MailboxTest : LobbyUITest {
    MailboxTest() { CPlayer::Mailbox().Release(); }
    ~MailboxTest() override { CPlayer::Mailbox().Release(); }

    // Answers for "mail/info" must be in place before this call. It waits for the mail count to
    // appear and then plays one more second, so a test that depends on time has already used up
    // that second.
    Handle<CUIMailbox> OpenMailbox() {
        const auto mailbox = Ui().GetUI<CUIMailbox>();
        mailbox->Open();
        Play({"wait CUIMailbox/MailCount", "seconds 1"});
        return mailbox;
    }

    // Makes mails with consecutive ids: Mails(106, 5, ...) gives 106 to 110. With `received` set,
    // the day of the receive date follows from the id as 1 + uid % 9, so a higher id doesn't mean
    // a later date.
    static std::vector<std::string> Mails(int64_t first, int count, int type, bool received = false) {
        std::vector<std::string> mails;
        for (int64_t uid = first; uid < first + count; ++uid) mails.push_back(Mail(uid, type, received));
        return mails;
    }
};

TEST_F(MailboxTest, TheHistoryIsFetchedUntilAnEmptyPageAndShownNewestFirst) {
    // Answer sets the standing reply, and AnswerNext queues single replies that are used up before
    // it. The empty page here therefore serves the opening and later ends the history's paging.
    Service.Answer("mail/info", Page({}));
    const auto mailbox = OpenMailbox();

    // The ids run from 101 to 112, but their dates don't rise with them: 101 falls on 3 January,
    // 107 on the 9th, 108 on the 1st and 112 on the 5th. In order of arrival the first mail would
    // be older than the last, so the date check below holds only if the list is sorted.
    Service.AnswerNext("mail/info", Page(Mails(101, 5, Normal, true)));
    Service.AnswerNext("mail/info", Page(Mails(106, 5, Normal, true)));
    Service.AnswerNext("mail/info", Page(Mails(111, 2, Normal, true)));
    // Counted after the opening, so that the requests of the first tab stay out of the history's
    // four.
    const size_t before = Service.Requests("mail/info").size();
    Play({"tap CUIMailbox/HistoryTab", "seconds 1"});

    const auto asked = Service.Requests("mail/info");
    ASSERT_EQ(asked.size() - before, 4u) << "three pages and one empty one";
    for (size_t page = 0; page < 4; ++page) {
        // The history is asked for as type 3, and its pages count from 1, not 0.
        EXPECT_EQ(asked[before + page]["Type"].AsInt64(), 3);
        EXPECT_EQ(asked[before + page]["Page"].AsInt64(), int(page) + 1);
    }
    ASSERT_EQ(mailbox->Shown().size(), 12u);
    const auto first = CPlayer::Mailbox().GetMail(mailbox->Shown().front());
    const auto last = CPlayer::Mailbox().GetMail(mailbox->Shown().back());
    EXPECT_GE(first->ReceiveDate, last->ReceiveDate);
    Play({"expect CUIMailbox/MailCount 12/50"});
}

TEST_F(MailboxTest, ATabIsFetchedOnceAnOpeningAndShowsOnlyItsOwnMail) {
    // One page carries three types: 1, 101 and 100. The queued page goes to the opening's first
    // request, and later requests get the standing empty page.
    Service.AnswerNext("mail/info", Page({Mail(1, Normal), Mail(2, Store), Mail(3, 100)}));
    Service.Answer("mail/info", Page({}));
    const auto mailbox = OpenMailbox();
    EXPECT_EQ(mailbox->Shown(), std::vector<int64_t>{1}) << "the administrator's packages are never listed";
    Play({"expect CUIMailbox/MailCount 1/100"});

    Play({"tap CUIMailbox/ProductTab", "seconds 1"});
    // The page with mail 2 was used up by the opening, so this tab shows mail that the account's
    // mailbox already held, picked out by type.
    EXPECT_EQ(mailbox->Shown(), std::vector<int64_t>{2});
    // Taken once both tabs have been visited; going back and forth after this must add no request.
    const size_t asked = Service.Requests("mail/info").size();
    Play({"tap CUIMailbox/NormalTab", "seconds 1", "tap CUIMailbox/ProductTab", "seconds 1"});
    EXPECT_EQ(Service.Requests("mail/info").size(), asked) << "both tabs are cached";
}

TEST_F(MailboxTest, AnAnswerWithoutAListEndsThePagingAndLeavesTheTabToBeFetchedAgain) {
    // An object without "MailList" differs from Page({}), whose list is there but empty. An empty
    // list completes a tab, while a missing one ends the paging and leaves the tab unfetched, so
    // the two taps below cost one request apiece.
    Service.Answer("mail/info", "{}");
    const auto mailbox = OpenMailbox();
    EXPECT_TRUE(mailbox->Shown().empty());
    const size_t asked = Service.Requests("mail/info").size();
    Play({"tap CUIMailbox/ProductTab", "seconds 1", "tap CUIMailbox/NormalTab", "seconds 1"});
    EXPECT_EQ(Service.Requests("mail/info").size(), asked + 2) << "neither tab was kept";
}

TEST_F(MailboxTest, ReceivingAllSendsBatchesOfFiveAndEachMailOnce) {
    std::vector<std::string> mails = Mails(1, 12, Normal);
    // The attachment goes in just before the closing brace, at size() - 1, which keeps the mail
    // valid JSON. It gives the mail something to receive.
    for (auto& mail : mails)
        mail.insert(mail.size() - 1, R"(,"AttachList":[{"AttachType":1,"AttachValue":1,"AttachQuantity":10}])");
    Service.AnswerNext("mail/info", Page(mails));
    Service.Answer("mail/info", Page({}));
    Service.Answer("mail/getItem", R"({"RewardList":[]})");
    OpenMailbox();

    Play({"shot mailbox.png", "tap CUIMailbox/ReceiveAll", "seconds 6"});
    const auto batches = Service.Requests("mail/getItem");
    // Twelve mails go out as 5 + 5 + 2. The service is new for this test, so the whole record can
    // be counted without a starting value.
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(batches[0]["MailList"].AsArray().size(), 5u);
    EXPECT_EQ(batches[1]["MailList"].AsArray().size(), 5u);
    EXPECT_EQ(batches[2]["MailList"].AsArray().size(), 2u);
    // Mail ids are sent as strings, although the service delivers them as numbers.
    EXPECT_EQ(batches[0]["MailList"].AsArray()[0].AsString(), "1");
}

TEST_F(MailboxTest, AFailedBatchEndsWithoutARewardPopupAndTheTabIsFetchedAgain) {
    std::vector<std::string> mails = Mails(1, 12, Normal);
    for (auto& mail : mails)
        mail.insert(mail.size() - 1, R"(,"AttachList":[{"AttachType":1,"AttachValue":1,"AttachQuantity":10}])");
    Service.AnswerNext("mail/info", Page(mails));
    Service.Answer("mail/info", Page({}));
    OpenMailbox();
    // The three batches meet a success, then code 9999, then the standing success, so the failure
    // lies in the middle and the last batch shows whether sending goes on.
    Service.AnswerNext("mail/getItem", R"({"RewardList":[]})");
    Service.AnswerNext("mail/getItem", ServiceReply::Code(9999));
    Service.Answer("mail/getItem", R"({"RewardList":[]})");
    // Taken after the opening, so any growth means that the tab is being fetched again.
    const size_t pages = Service.Requests("mail/info").size();

    Play({"tap CUIMailbox/ReceiveAll"});
    std::vector<std::string> logged;
    ASSERT_TRUE(StepUntil([&] { return Service.Requests("mail/info").size() > pages; }, &logged))
        << "the tab is fetched and shown again";
    // Exactly one line may be logged on the way, and it must carry the failed batch's code.
    EXPECT_THAT(logged, testing::ElementsAre(testing::HasSubstr("Code : 9999")));
    EXPECT_EQ(Service.Requests("mail/getItem").size(), 3u) << "the batches after the failed one go out";
    // The two seconds give a late popup time to appear before its absence is checked.
    Play({"seconds 2", "gone CUIRewardPopup"});
}

// Closing the popup of a mail without rewards reads it; one with rewards waits to be received.
TEST_F(MailboxTest, AMailWithoutRewardsIsReadByClosingIt) {
    const struct {
        int64_t uid;
        std::string extra;
        bool read;
    } cases[] = {{7, "", true}, {8, R"(,"AttachList":[{"AttachType":1,"AttachValue":1,"AttachQuantity":10}])", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uid);
        // Without this, the mail of the case before could still be listed, and the tap on the cell
        // could open the wrong one.
        CPlayer::Mailbox().Release();
        Service.AnswerNext("mail/info", Page({Mail(c.uid, 0, false, c.extra)}));
        Service.Answer("mail/info", Page({}));
        Service.Answer("mail/getItem", R"({"RewardList":[]})");
        // The record of requests runs on through both cases, so each compares with its own start:
        // mail 7 moves the count from 0 to 1, and mail 8 must leave it at 1.
        const size_t sent = Service.Requests("mail/getItem").size();
        OpenMailbox();

        Play({"tap CUIMailbox/MailList/m_CellObject", "wait CUIMailPopup", "seconds 1", "shot mail_popup.png",
              "tap CUIMailPopup/Cancel", "gone CUIMailPopup", "seconds 1"});
        const auto asked = Service.Requests("mail/getItem");
        ASSERT_EQ(asked.size(), sent + (c.read ? 1 : 0));
        if (c.read) EXPECT_EQ(asked.back()["MailList"].AsArray()[0].AsString(), std::to_string(c.uid));
        // The next case needs a fresh opening to fetch its own mail.
        Ui().GetUI<CUIMailbox>()->Close();
        Play({"gone CUIMailbox/MailCount"});
    }
}

TEST_F(MailboxTest, AServersOwnTextTakesTheNameAsAFormatAndAMalformedOneShowsAsWritten) {
    WSMailData data;
    data.MailType = MAIL_TYPE::MT_CASH_STORE;
    data.AttachList.push_back({.AttachType = 1, .AttachValue = 1, .AttachQuantity = 1});
    data.TextType = int(MAIL_TEXT_TYPE::CUSTOM);

    // A custom text arrives in Base64, so the test encodes it as the service would.
    data.Subject = Crypto::ToBase64("Thanks {0}!");
    const CMailData custom(data);
    // The name filled in is empty here, which leaves the space before the exclamation mark.
    EXPECT_EQ(MailTexts::Fill(custom, MailTexts::Subject(custom), false), "Thanks !");

    // {1} has no value to take and the last brace is never closed. The text then stays whole, so
    // even the valid {0} is not filled in.
    data.Subject = Crypto::ToBase64("Thanks {0}! {1} {");
    const CMailData malformed(data);
    EXPECT_EQ(MailTexts::Fill(malformed, MailTexts::Subject(malformed), false), "Thanks {0}! {1} {");

    data.MailType = MAIL_TYPE::MT_NOTICE;
    data.Subject = Crypto::ToBase64("Thanks {0}!");
    const CMailData notice(data);
    EXPECT_EQ(MailTexts::Fill(notice, MailTexts::Subject(notice), false), "Thanks {0}!")
        << "a notice is shown as it was written";

    // A system mail names its package only for a package attachment in the list; the popup names it whatever the
    // first attachment is, with nothing for a package that the tables lack.
    data.MailType = MAIL_TYPE::MT_SYSTEM;
    data.AttachList.front().AttachValue = 987654;
    const CMailData system(data);
    // The last argument tells the list (false) from the popup (true); the same mail gives a
    // different subject in each.
    EXPECT_EQ(MailTexts::Fill(system, MailTexts::Subject(system), false), "Thanks {0}!");
    EXPECT_EQ(MailTexts::Fill(system, MailTexts::Subject(system), true), "Thanks !");
}

// A mail whose time runs out while it is listed turns into an expired one in its cell, with nothing pressed.
TEST_F(MailboxTest, AMailRunningOutWhileListedShowsAsExpired) {
    // Server time is set to noon, so the mail expires at 12:00:02. It is written out by hand
    // because Mail() fixes the expiry in 2099.
    const DateTime now(2030, 5, 3, 12);
    CPlayer::SetServerTime(now);
    const DateTime expiry = now.AddSeconds(2);
    Service.AnswerNext("mail/info",
                       Page({Format(R"({{"MailUID":5,"MailType":{0},"ReceiveDate":"0","ExpiryDate":"{1}",)"
                                    R"("AttachList":[{{"AttachType":1,"AttachValue":1,"AttachQuantity":10}}]}})",
                                    Normal, expiry.ToString("yyyy-MM-ddTHH:mm:ssZ"))}));
    Service.Answer("mail/info", Page({}));
    OpenMailbox();
    // The button is kept from before the expiry and checked again after it, so the change must
    // reach the cell already on show.
    const auto button = Node::FindAnywhere("CUIMailbox/MailList/Receive")->GetComponent<CUIButton>();
    EXPECT_TRUE(button->IsInteractable());
    // The expected text is "2030/05/03 12:00:02" followed by the localized expiry word; the inner
    // quotes hold it together despite its spaces.
    Play({"expect CUIMailbox/MailList/MailTime \"" + expiry.ToString("yyyy/MM/dd HH:mm:ss") + " " +
          GetML("SYS_EXPIRATION") + "\""});
    EXPECT_FALSE(button->IsInteractable());
}

}  // namespace
