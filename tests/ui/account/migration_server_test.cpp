/*
 * Plays both ends of an account transfer against the local server: the giving account speaks to it
 * with raw requests, while the receiving account goes through the real migration window. The first
 * test gets a code by joining, logging in and consenting as the giver, then types it into the
 * window and follows what the window sends and shows. Requests are counted by path, and the counts
 * run through a whole test, so an expected number includes the earlier requests. The other tests
 * check the refusal messages and the giving side's own panels.
 */
#include "account/platform/account_service_manager.h"
#include "base/json.h"
#include "data/config/game_config_tables.h"
#include "engine/log.h"
#include "engine/ui/control.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "foundation/text.h"
#include "net/account/login_messages.h"
#include "net/account/transfer_messages.h"
#include "net/scrambling.h"
#include "player/player.h"
#include "server/server_test.h"
#include "ui/account/service_migration.h"
#include "ui/framework/message_box.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/lists/item_reward_scroll_view.h"

namespace {

/// The receiving end of a transfer, in the window, with the giving account played past the client.
class MigrationServerTest : public ServerTest {
protected:
    // Works for any request type that has SessionID, Nonce, Path and Answer. The request comes by
    // value, so the session and nonce are stamped on a copy and the caller's own stays as it was.
    template <class R>
    R::Answer AskAsGiver(R request) {
        request.SessionID = m_GiverSession;
        // Raised before use, so in AgreedCode the join carries 1, the login 2 and the consent 3.
        request.Nonce = ++m_GiverNonce;
        const auto reply = Local.Fetch("api/" + std::string(R::Path), Scrambling::Wrap(ToJson(request)));
        // A reply that does not unwrap stops at value() and is never parsed as an answer.
        return FromJson<typename R::Answer>(Scrambling::Unwrap(reply.Body).value());
    }

    /// A local account that has agreed to give its progress away, and its code.
    std::string AgreedCode() {
        // The order matters: the account has to exist before it can log in, and the consent needs
        // the session that the login returns.
        CWebREQ_Join join;
        join.ID = "old-device";
        join.Password = "ember-and-ash";
        AskAsGiver(join);
        CWebREQ_LoginLogical login;
        login.ID = join.ID;
        login.Password = join.Password;
        const CWebRES_Login giver = AskAsGiver(login);
        m_GiverSession = giver.SessionID;
        EXPECT_EQ(AskAsGiver(CWebREQ_TransferConsent()).code, 0);
        // The code comes with the login's answer, not with the consent's, so it is read from the
        // earlier reply.
        return giver.AccountTransferInfo.value().UUID;
    }

    // Invokes the click listeners directly, without a tap at a place on the screen. The node must
    // already exist, as the handle is not checked here, so the tests wait for a panel before
    // pressing in it.
    static void Press(std::string_view button) { Node::FindAnywhere(button)->GetComponent<Button>()->OnClick.Invoke(); }

    static bool Shown(std::string_view name) { return bool(Node::FindAnywhere(name)); }

private:
    // Still empty while the join and the login go out; from then on AskAsGiver stamps the giver's
    // session on what it sends.
    std::string m_GiverSession;
    int m_GiverNonce = 0;
};

TEST_F(MigrationServerTest, AConfirmedTransferShowsItsRewardBeforeTheSignOut) {
    ASSERT_TRUE(EnterLobbyScene());
    const std::string code = AgreedCode();
    CUIServiceMigration::ExecuteServiceMigration();
    ASSERT_TRUE(RunUntil([] { return Shown("CodeInput"); }));
    Node::FindAnywhere("CodeInput")->GetComponent<InputField>()->SetText(code);
    Press("CodeOk");
    ASSERT_TRUE(RunUntil([] { return Shown("ConfirmTransfer"); }));
    EXPECT_FALSE(Shown("CodeInput"));

    // A refused transfer holds the button until the window is opened again.
    Local.Inject({"account/transfer", FaultKind::Code, int(SYSTEM_LOG::SL_ACCOUNT_TRANSFER_1)});
    Press("ConfirmTransfer");
    // A refused request still counts as one. The wait also covers the prompt, so that the next
    // line has something to answer.
    ASSERT_TRUE(RunUntil([this] { return Local.Count("account/transfer") == 1 && !Screen->Prompts.empty(); }));
    Screen->PressAll(true);
    TakeError("");
    Step(30);
    Press("ConfirmTransfer");
    // Leaves time for a request to go out, so that a count still at 1 means the press was ignored
    // and not merely slow.
    Step(30);
    EXPECT_EQ(Local.Count("account/transfer"), 1);

    Press("CancelTransfer");
    ASSERT_TRUE(RunUntil([] { return Shown("CUIMessageBox/Yes"); }));
    Press("CUIMessageBox/Yes");
    // The old window has to be gone first, or the waits below could be met by it and not by the
    // fresh one.
    ASSERT_TRUE(RunUntil([] { return !CUIManager::Instance().IsOpen("CUIServiceMigration"); }));
    CUIServiceMigration::ExecuteServiceMigration();
    ASSERT_TRUE(RunUntil([] { return Shown("CodeInput"); }));
    Node::FindAnywhere("CodeInput")->GetComponent<InputField>()->SetText(code);
    Press("CodeOk");
    ASSERT_TRUE(RunUntil([] { return Shown("ConfirmTransfer"); }));
    // The two push options go along in their order, each on only when the player has it on: one never set is off.
    CPlayer::UserOptionDic[USER_OPTION_TYPE::NOTI_AGREE] = 1;
    // Erased rather than set to 0, so the request has to supply the 0 itself: type 1 goes out as 1
    // and type 2 as 0.
    CPlayer::UserOptionDic.erase(USER_OPTION_TYPE::NOTI_NIGHT_AGREE);
    // Must start before the press, since the body of the request is looked for in what is logged
    // from here on.
    LogCapture log;
    Press("ConfirmTransfer");
    // The refused transfer and this one make 2.
    ASSERT_TRUE(RunUntil([this] { return Local.Count("account/transfer") == 2; }));
    EXPECT_TRUE(log.Contains(R"("UserOptionTypeList":[{"OptionType":1,"Value":1},{"OptionType":2,"Value":0}])"));
    // The lobby may put up popups of its own once the window is reopened; the transfer's is the one titled so.
    const auto rewardShows = [](std::string_view key) {
        return std::ranges::any_of(Node::FindComponentsAnywhere<CUIRewardPopup>(), [key](const auto& popup) {
            // The type of popup is deduced in this generic lambda, so the word template is needed
            // for the angle bracket to open an argument list.
            return std::ranges::any_of(popup->GetNode()->template GetComponentsInChildren<Text>(),
                                       [key](const Handle<Text>& text) { return text->GetText() == GetML(key); });
        });
    };
    ASSERT_TRUE(RunUntil([&] { return rewardShows("SYS_TRANSFER_COMPLETE"); }));
    EXPECT_TRUE(rewardShows("SYS_TRANSFER_COMPLETE_REWARD"));
    ASSERT_TRUE(RunUntil([] { return !Node::FindComponentsAnywhere<CUIItemRewardScrollCell>().empty(); }));
    // The second press of a confirmed transfer sends nothing more.
    const int moves = Local.Count("account/transfer");
    Press("ConfirmTransfer");
    Step(30);
    EXPECT_EQ(Local.Count("account/transfer"), moves);
}

TEST_F(MigrationServerTest, EachRefusalOfACodeSaysWhyAndTheTransfersOwnCodesSayTheSame) {
    ASSERT_TRUE(EnterLobbyScene());
    using enum SYSTEM_LOG;
    // Each row pairs the code that a query about a transfer code returns with the one that the
    // transfer itself returns for the same reason. The last row has one code for both, so it
    // simply runs twice, which makes eight passes in all.
    const std::tuple<SYSTEM_LOG, SYSTEM_LOG, const char*> refusals[] = {
        {SL_ACCOUNT_TRANSFER_INFO_1, SL_ACCOUNT_TRANSFER_1, "SYS_TRANSFER_FAIL_CODE"},
        {SL_ACCOUNT_TRANSFER_INFO_2, SL_ACCOUNT_TRANSFER_2, "SYS_TRANSFER_FAIL_CODE1"},
        {SL_ACCOUNT_TRANSFER_INFO_3, SL_ACCOUNT_TRANSFER_3, "SYS_TRANSFER_FAIL_CODE2"},
        {SL_ACCOUNT_TRANSFER_5, SL_ACCOUNT_TRANSFER_5, "SYS_TRANSFER_FAIL_CODE3"}};
    for (const auto& [info, transfer, key] : refusals) {
        for (const SYSTEM_LOG code : {info, transfer}) {
            // The answer is built by hand and its OnError called directly, so no request is needed
            // to bring about each refusal.
            CWebRES_AccountTransferInfo answer;
            answer.code = int(code);
            EXPECT_TRUE(answer.OnError(CWebREQ_AccountTransferInfo())) << int(code);
            Step(2);
            const auto texts = Node::FindComponentsAnywhere<Text>();
            // Inactive texts are skipped, as a message left in a hidden panel would otherwise
            // count as shown.
            EXPECT_TRUE(std::ranges::any_of(texts,
                                            [&](const Handle<Text>& text) {
                                                return text->GetNode()->IsActiveInTree() &&
                                                       text->GetText() == GetML(key);
                                            }))
                << int(code) << " says " << key;
            // Both codes of a row expect the same words, so a box left over from the first would
            // let the second pass without showing anything.
            for (const Handle<CUIMessageBox>& box : Node::FindComponentsAnywhere<CUIMessageBox>()) box->Close();
            Step(30);
        }
    }
}

TEST_F(MigrationServerTest, TheGivingSideAsksAGuestToConsentAndThenShowsItsCodeAndMailsItUpToTheLimit) {
    ASSERT_TRUE(EnterLobbyScene());
    // Searches the active texts of the whole scene, not of one panel, so a message has to be
    // closed before the same words can be awaited again.
    const auto said = [](std::string_view key) {
        return std::ranges::any_of(Node::FindComponentsAnywhere<Text>(), [&](const Handle<Text>& text) {
            return text->GetNode()->IsActiveInTree() && text->GetText() == GetML(key);
        });
    };
    const auto closeBoxes = [this] {
        for (const Handle<CUIMessageBox>& box : Node::FindComponentsAnywhere<CUIMessageBox>()) box->Close();
        Step(30);
    };

    // Only a guest account consents here; a linked one is told so and sees no consent.
    CUIServiceMigration::RequsetServiceMigration();
    ASSERT_TRUE(RunUntil([] { return Shown("RequestPanel"); }));
    Press("Consent");
    ASSERT_TRUE(RunUntil([&] { return said("SYS_TRANSFER_CHECK_GUEST_ACCOUNT"); }));
    EXPECT_FALSE(Shown("AgreePopup"));
    closeBoxes();

    // The account service has to be ready before the sign-in. The anonymous sign-in is what turns
    // the same Consent press from a refusal into the agreement popup.
    ASSERT_TRUE(RunToEnd(CAccountServiceManager::Instance().CoInitialize()));
    ASSERT_TRUE(
        RunToEnd([]() -> Routine { co_await CAccountServiceManager::Instance().CoSignInAnonymouslyAsync(); }()));
    Press("Consent");
    ASSERT_TRUE(RunUntil([] { return Shown("AgreePopup"); }));
    EXPECT_FALSE(Shown("AgreeMark"));
    Press("Agree");
    ASSERT_TRUE(RunUntil([&] { return said("SYS_POPUP_TRANSFER_CODE_PRIVACY_DISAGREE_DESC_1"); }));
    closeBoxes();
    // Without the mark the press ends at the message, and nothing reaches the server.
    EXPECT_EQ(Local.Count("account/transferConsent"), 0);

    Node::FindAnywhere("AgreeToggle")->GetComponent<Button>()->OnClick.Invoke();
    EXPECT_TRUE(Shown("AgreeMark"));
    Press("Agree");
    ASSERT_TRUE(RunUntil([&] { return said("SYS_POPUP_TRANSFER_CODE_PRIVACY_AGREE_DESC_1"); }));
    closeBoxes();
    EXPECT_EQ(Local.Count("account/transferConsent"), 1);
    // A taken consent removes its button along with the popup, so it is not offered a second time.
    EXPECT_FALSE(Shown("AgreePopup"));
    EXPECT_FALSE(Shown("Consent"));

    // A guest's code comes with its sign-in; the one set here stands for it.
    CPlayer::AccountTransferData->UUID = "AB12CD34EF56GH78";
    Press("ShowCode");
    ASSERT_TRUE(RunUntil([] { return Shown("CodePopup"); }));
    EXPECT_EQ(Node::FindAnywhere("CodeText")->GetComponent<Text>()->GetText(), "AB12CD34EF56GH78");

    // Read from the config table, so the test follows whatever limit is configured. With a limit
    // of 5, for instance, 4 mails sent leave 1 and 5 leave 0.
    const int limit = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::SERVICE_TRNSFER_MAIL_SEND_COUNT);
    const auto remain = [] { return Node::FindAnywhere("Remain")->GetComponent<Text>()->GetText(); };
    const auto canSend = [] { return Node::FindAnywhere("SendMail")->GetComponent<Control>()->Interactable(); };
    CPlayer::AccountTransferData->SendMailCount = limit - 1;
    Press("OpenMail");
    ASSERT_TRUE(RunUntil([] { return Shown("MailPopup"); }));
    EXPECT_FALSE(Shown("CodePopup"));
    EXPECT_EQ(remain(), GetML("SYS_POPUP_TRANSFER_CODE_MAIL_4", 1));
    EXPECT_TRUE(canSend());
    Node::FindAnywhere("MailInput")->GetComponent<InputField>()->SetText("not an address");
    Press("SendMail");
    ASSERT_TRUE(RunUntil([&] { return said("SYS_POPUP_TRANSFER_CODE_MAIL_ERROR"); }));
    closeBoxes();
    // The address is checked before anything is sent, so a bad one costs no request.
    EXPECT_EQ(Local.Count("user/send/accountTransfer"), 0);

    // At the limit nothing is left to send.
    CPlayer::AccountTransferData->SendMailCount = limit;
    // The mail popup is opened again through the code popup, so that its label and button follow
    // the new SendMailCount.
    Press("ShowCode");
    Press("OpenMail");
    ASSERT_TRUE(RunUntil([] { return Shown("MailPopup"); }));
    EXPECT_EQ(remain(), GetML("SYS_POPUP_TRANSFER_CODE_MAIL_4", 0));
    EXPECT_FALSE(canSend());
}

}  // namespace
