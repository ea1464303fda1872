/*
 * Follows a new account's mail past its expiry: what was listed as waiting must move to the
 * history list, and a claim that still names it must be refused with the gold unchanged.
 */
#include "player/mailbox.h"
#include "player/user/mail_messages.h"
#include "server/server_test.h"

namespace {

// Gives the UIDs as decimal strings, the form a claim's MailList takes, in list order, so
// comparing two results also compares their order.
std::vector<std::string> UIDsOf(const std::vector<WSMailData>& mails) {
    std::vector<std::string> uids;
    for (const WSMailData& mail : mails) uids.push_back(std::to_string(mail.MailUID));
    return uids;
}

}  // namespace

TEST_F(ServerTest, MailThatHasRunOutIsHistoryByTheServersClockAndGivesNothing) {
    const auto waiting = Send(CWebREQ_MailInfo(CMailbox::NormalMail, 1));
    ASSERT_TRUE(waiting.Result());
    ASSERT_FALSE(waiting->MailList->empty()) << "a new account has its welcome mail";

    // Only the server's clock moves; the test does not set the player's own time.
    Local.SetTime(Local.Now().AddDays(31));
    const auto after = Send(CWebREQ_MailInfo(CMailbox::NormalMail, 1));
    ASSERT_TRUE(after.Result());
    EXPECT_TRUE(after->MailList->empty());
    const auto history = Send(CWebREQ_MailInfo(CMailbox::HistoryMail, 1));
    ASSERT_TRUE(history.Result());
    EXPECT_EQ(UIDsOf(*history->MailList), UIDsOf(*waiting->MailList));

    const int64_t gold = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD);
    CWebREQ_MailGetItem take;
    take.MailList = UIDsOf(*waiting->MailList);
    ExpectRefused(take);
    LoadAccount();
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), gold);
}
