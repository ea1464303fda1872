/*
 * Moves one account's progress to another sign-in by transfer code, and mails that code, by
 * speaking to the local server in raw messages. Each call goes through Ask, which stamps session
 * and nonce, wraps the request and unwraps the typed answer. The order matters in the move: the
 * giver signs in and gets a code, the taker signs in by token, the giver consents, and only then
 * does the taker's move succeed. Sessions are passed by hand from each sign-in's answer.
 */
#include "base/json.h"
#include "data/config/game_config_tables.h"
#include "net/account/login_messages.h"
#include "net/account/transfer_messages.h"
#include "net/scrambling.h"
#include "player/user/user_info_messages.h"
#include "server/server_test.h"

namespace {

using enum SYSTEM_LOG;

/// Speaks to the server past the client, as another device would, each request with a nonce of its own.
class TransferServerTest : public SignedOutServerTest {
protected:
    template <class R>
    R::Answer Ask(R request, const std::string& session = {}) {
        // Sign-ins leave the session empty; the other requests act for the account whose session
        // they carry.
        request.SessionID = session;
        request.Nonce = ++m_Nonce;
        const auto reply = Local.Fetch("api/" + std::string(R::Path), Scrambling::Wrap(ToJson(request)));
        return FromJson<typename R::Answer>(Scrambling::Unwrap(reply.Body).value());
    }

    /// Signs in to the local id, which is made the first time.
    CWebRES_Login SignInLocal(const std::string& id) {
        CWebREQ_Join join;
        join.ID = id;
        join.Password = "ember-and-ash";
        // The answer is dropped, so a later call for an id that already exists still goes on to
        // the login and returns its current state.
        Ask(join);
        CWebREQ_LoginLogical login;
        login.ID = id;
        login.Password = join.Password;
        return Ask(login);
    }

    // The token alone identifies the device: the same token reaches the same account until a
    // transfer points it elsewhere.
    CWebRES_LoginTemp SignInDevice(const std::string& token) {
        CWebREQ_LoginTemp login;
        login.AccessToken = token;
        return Ask(login);
    }

    SYSTEM_LOG AskInfo(const std::string& code, const std::string& session) {
        CWebREQ_AccountTransferInfo info;
        info.TransferUUID = code;
        return Ask(info, session).ErrorCode();
    }

    SYSTEM_LOG Move(const std::string& code, const std::string& session) {
        CWebREQ_AccountTransfer transfer;
        transfer.TransferUUID = code;
        transfer.UserOptionTypeList = {{1, 1}, {2, 0}};
        return Ask(transfer, session).ErrorCode();
    }

private:
    int m_Nonce = 0;
};

}  // namespace

TEST_F(TransferServerTest, AnAgreedCodeMovesTheProgressToTheNewSignInOnce) {
    const CWebRES_Login giver = SignInLocal("old-device");
    const std::string code = giver.AccountTransferInfo.value().UUID;
    ASSERT_EQ(code.size(), 16u);
    EXPECT_EQ(giver.AccountTransferInfo->TransferConsent, 0);
    // These seven pieces mark the giver's progress and are looked for in the roster after the
    // move.
    Local.Grant(ReadUID(giver.UserUID), REWARD_ITEM_TYPE::RIT_PIECE, 2000005, 7);

    const CWebRES_LoginTemp taker = SignInDevice("new device");
    EXPECT_EQ(taker.TransferInfo.value().TransferComplete, 0);
    ASSERT_NE(taker.UserUID, giver.UserUID);

    // Refused with the code that the client has a message for, and nothing moves.
    const std::pair<std::string, SYSTEM_LOG> refused[] = {{"", SL_ACCOUNT_TRANSFER_INFO_1},
                                                          {"0123456789ABCDEF", SL_ACCOUNT_TRANSFER_INFO_1},
                                                          {code, SL_ACCOUNT_TRANSFER_INFO_3}};  // not agreed to yet
    for (const auto& [asked, expected] : refused) EXPECT_EQ(AskInfo(asked, taker.SessionID), expected) << asked;
    EXPECT_EQ(Move(code, taker.SessionID), SL_ACCOUNT_TRANSFER_3);
    // The refused move left the token on its own account.
    EXPECT_EQ(SignInDevice("new device").UserUID, taker.UserUID);

    const CWebRES_Login again = SignInLocal("old-device");
    EXPECT_EQ(again.AccountTransferInfo.value().UUID, code);
    EXPECT_EQ(Ask(CWebREQ_TransferConsent(), again.SessionID).code, 0);
    EXPECT_EQ(SignInLocal("old-device").AccountTransferInfo.value().TransferConsent, 1);
    const std::string session = SignInDevice("new device").SessionID;
    // Its own code is not one to take.
    EXPECT_EQ(AskInfo(code, SignInLocal("old-device").SessionID), SL_ACCOUNT_TRANSFER_INFO_1);

    CWebREQ_AccountTransferInfo info;
    info.TransferUUID = code;
    // Asked with the taker's session, yet the profile and gold shown are the giver's, so the
    // player sees what the code would bring.
    const auto shown = Ask(info, session);
    ASSERT_EQ(shown.code, 0);
    EXPECT_EQ(shown.UserProfile.UserUID, giver.UserUID);
    EXPECT_EQ(shown.AssetList.at(0).AssetType, ASSET_TYPE::AT_GOLD);
    EXPECT_EQ(shown.AssetList.at(0).Quantity, 50000);

    // The enum's zero value stands for a move that was accepted.
    EXPECT_EQ(Move(code, session), SYSTEM_LOG{});
    EXPECT_EQ(Move(code, session), SL_LOGIN_INVALID_SESSION);  // the move signed the player out

    // The new sign-in now opens the old progress, which the old one no longer reaches; the code is spent.
    const CWebRES_LoginTemp moved = SignInDevice("new device");
    EXPECT_EQ(moved.UserUID, giver.UserUID);
    EXPECT_EQ(moved.TransferInfo.value().TransferComplete, 1);
    const auto roster = Ask(CWebREQ_UserCharacter(), moved.SessionID);
    ASSERT_EQ(roster.CharPieceList.size(), 1u);
    EXPECT_EQ(roster.CharPieceList[0].Quantity, 7);
    // Logs in directly, because SignInLocal would send a join first and could make the id anew.
    CWebREQ_LoginLogical old;
    old.ID = "old-device";
    old.Password = "ember-and-ash";
    EXPECT_EQ(Ask(old).ErrorCode(), LocalCode::WrongLogin);
    // A spent code has its own answer, apart from those for an unknown code and for one without
    // consent.
    EXPECT_EQ(AskInfo(code, SignInDevice("third device").SessionID), SL_ACCOUNT_TRANSFER_INFO_2);
}

TEST_F(TransferServerTest, TheCodeIsMailedOnlyToAnAddressAndOnlySoOften) {
    const CWebRES_Login login = SignInLocal("mailer");
    CWebREQ_UserSendAccountTransfer mail;
    mail.Email = "mira@example.com";
    mail.UUID = "0123456789ABCDEF";
    // Each refused mail has one wrong field: here the code, below the address.
    EXPECT_NE(Ask(mail, login.SessionID).code, 0);  // another code than the account's
    mail.UUID = login.AccountTransferInfo.value().UUID;
    mail.Email = "not an address";
    EXPECT_NE(Ask(mail, login.SessionID).code, 0);

    mail.Email = "mira@example.com";
    const int most = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::SERVICE_TRNSFER_MAIL_SEND_COUNT);
    for (int sent = 0; sent < most; ++sent) ASSERT_EQ(Ask(mail, login.SessionID).code, 0) << sent;
    // The two refusals above used up none of the allowance: with a limit of 3, three mails still
    // go out, the fourth is refused, and the count stays at 3.
    EXPECT_EQ(Ask(mail, login.SessionID).ErrorCode(), LocalCode::NotEnough);
    EXPECT_EQ(SignInLocal("mailer").AccountTransferInfo.value().SendMailCount, most);
}
