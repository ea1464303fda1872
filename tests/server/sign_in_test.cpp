/*
 * Checks how guest and local-ID accounts are made and found again, which session is accepted, and
 * what a local server answers when it runs without a signed-in game. Most account cases go past
 * the client through AskDirectly, so that an error code can be read without a message box. The
 * failed sign-up takes the client's own path instead, because the box and the connection are what
 * it checks. The PlainServerTest cases make their own server, or a driver that owns one, and share
 * no account with the others.
 */
#include "base/json.h"
#include "drive/driver.h"
#include "engine/io/files.h"
#include "net/account/login_messages.h"
#include "net/project_setting.h"
#include "net/scrambling.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/characters/deck.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/user/user_info_messages.h"
#include "server/server_test.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"

#include <sstream>
#include <thread>

namespace {

/// Asks past the client, and so without its prompts.
template <class R>
R::Answer AskDirectly(const LocalServer& server, const R& request) {
    const auto reply = server.Fetch("api/" + std::string(R::Path), Scrambling::Wrap(ToJson(request)));
    // value() throws if the reply cannot be unwrapped, so the test fails here and does not go on
    // with an empty answer.
    return FromJson<typename R::Answer>(Scrambling::Unwrap(reply.Body).value());
}

// Called for a new account and again after a restart and a grant of pieces, so it checks only
// things that the grant leaves as they were.
void ExpectStarterAccount() {
    EXPECT_TRUE(CPlayer::IsDefaultHeroName());
    EXPECT_EQ(CPlayer::UserLevel(), 1);
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), 50000);
    EXPECT_EQ(CPlayer::GetCrystalAssetQuantity(), 3000);
    EXPECT_EQ(CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_STAMINA), 60);
    EXPECT_EQ(CPlayer::m_ResetTimeWeekly, DateTime(2024, 12, 30));
    EXPECT_EQ(CPlayer::ItemInventory().FindItemsByTempletID(21001).at(0)->Quantity, 20);
    EXPECT_EQ(CPlayer::ItemInventory().FindItemsByTempletID(10201).size(), 2u);
    for (const int id : {2000009, 2000005, 2000001, 2000002})
        EXPECT_TRUE(CPlayer::Deck().IsExistCharacterCurrentDeck(id)) << id;

    // At level 1, at their own star and with nothing worn, health, attack, defence and speed are the rows' minimums.
    const std::map<int, std::array<int, 4>> stats{{2000001, {560, 130, 70, 112}},
                                                  {2000002, {620, 95, 80, 108}},
                                                  {2000005, {500, 140, 60, 106}},
                                                  {2000009, {600, 90, 80, 105}}};
    // The counts must agree first; then stats.at() throws for a hero outside the table, so an
    // extra or unknown hero fails the test.
    ASSERT_EQ(CPlayer::CharacterInventory().Datas.size(), stats.size());
    for (const auto& [uid, hero] : CPlayer::CharacterInventory().Datas)
        EXPECT_EQ((std::array{hero->MaxHP(), hero->Atk(), hero->Def(), hero->Speed()}), stats.at(hero->ID()));
}

}  // namespace

TEST_F(SignedOutServerTest, AGuestGetsTheStarterAccountAndFindsItAgainAfterARestart) {
    EXPECT_NE(Send(CWebREQ_VersionCheck(), NetworkServiceType::IdentityService)->ServerType, 0);
    CWebREQ_AccountList list;
    list.AccessToken = "first guest";
    // The access token tells guests apart: nothing is listed for it yet, and after SignIn() the
    // same request finds the new account.
    EXPECT_TRUE(AskDirectly(Local, list).ServerAccountList.empty());

    SignIn();
    ExpectStarterAccount();
    const int64_t first = CPlayer::UserUID();
    EXPECT_EQ(AskDirectly(Local, list).ServerAccountList.at(0).AccountData.value().UserUID, first);
    // Seven pieces mark this account. After the restart the second guest must have none of them
    // and the first must still have seven, which a freshly made starter account would not.
    Local.Grant(first, REWARD_ITEM_TYPE::RIT_PIECE, 2000005, 7);

    Local.Restart();
    SignIn("second guest");
    EXPECT_NE(CPlayer::UserUID(), first);
    EXPECT_EQ(CPlayer::CharacterInventory().GetPieceCount(2000005), 0);

    SignIn();
    EXPECT_EQ(CPlayer::UserUID(), first);
    EXPECT_EQ(CPlayer::CharacterInventory().GetPieceCount(2000005), 7);
    ExpectStarterAccount();
}

TEST_F(SignedOutServerTest, ASignUpThatFailsSaysWhyAndLeavesNoConnectionOpen) {
    CWebREQ_Join taken;
    taken.ID = "taken-id";
    taken.Password = "first";
    // The ID is taken past the client, so no box is open when the loop starts.
    ASSERT_EQ(AskDirectly(Local, taken).code, 0);
    struct Case {
        std::string id;
        const char* shown;
    };
    for (const Case& c : {Case{"taken-id", "SYS_REGISTER_FAIL_DUPLICATE"}, Case{"", "SYS_REGISTER_FAIL"}}) {
        SCOPED_TRACE(c.shown);
        // Marks the connection as open before each case, so that finding it closed below is the
        // result of the failed sign-up.
        CNetwork::Instance()->HttpGame().SetConnect();
        CWebREQ_Join join;
        join.ID = c.id;
        join.Password = "second";
        CNetwork::Request(NetworkServiceType::IdentityService, join);
        // Searches again at each call and accepts only an open box, so a closed one that is still
        // listed does not count.
        const auto box = [] {
            for (const Handle<CUIWindow>& window : CUIManager::Instance().GetAllNotiWindows()) {
                if (const Handle<CUIMessageBox> found = window.As<CUIMessageBox>(); found && found->IsOpen)
                    return found;
            }
            return Handle<CUIMessageBox>();
        };
        ASSERT_TRUE(RunUntil([&] { return bool(box()); }));
        EXPECT_EQ(box()->GetNode()->FindByName("Message")->GetComponentInChildren<Text>()->GetText(), GetML(c.shown));
        EXPECT_FALSE(CNetwork::Instance()->IsConnected());
        // The box is closed and one step is run before the next case, whose wait could otherwise
        // end at once on this box.
        box()->Close();
        Step();
        TakeError("");
    }
}

TEST_F(SignedOutServerTest, ALocalIdNeedsItsPasswordAndARequestNeedsTheLatestSession) {
    CWebREQ_Join join;
    join.ID = "mira'); DROP TABLE users; --";
    join.Password = "lantern-in-the-fog";
    EXPECT_EQ(AskDirectly(Local, join).code, 0);
    // Sent again, as after an answer that was lost, it finds the account that it made; with another password, the id
    // is taken, and keeps its own password.
    EXPECT_EQ(AskDirectly(Local, join).code, 0);
    // A copy that differs in the password alone, so the refusal can come from nothing else.
    CWebREQ_Join other = join;
    other.Password = "another lantern";
    EXPECT_EQ(AskDirectly(Local, other).ErrorCode(), SYSTEM_LOG::SL_DUPLICATE_ID);

    CWebREQ_LoginLogical login;
    login.ID = join.ID;
    // The beginning of the real password, which must not be enough.
    login.Password = "lantern";
    EXPECT_EQ(AskDirectly(Local, login).ErrorCode(), LocalCode::WrongLogin);
    login.Password = join.Password;
    // Two logins in a row give two sessions. The second replaces the first, so the earlier one is
    // refused below although the server itself gave it out.
    const std::string earlier = AskDirectly(Local, login).SessionID;
    const std::string latest = AskDirectly(Local, login).SessionID;

    CWebREQ_UserAsset request;
    // An empty, an unknown and a replaced session get the same error code and no assets.
    for (const std::string& session : {std::string(), std::string("made up"), earlier}) {
        request.SessionID = session;
        const auto answer = AskDirectly(Local, request);
        EXPECT_EQ(answer.ErrorCode(), SYSTEM_LOG::SL_LOGIN_INVALID_SESSION) << session;
        EXPECT_TRUE(answer.AssetList.empty());
    }
    request.SessionID = latest;
    EXPECT_FALSE(AskDirectly(Local, request).AssetList.empty());

    // Neither the password nor the running session may appear as plain bytes in a file under the
    // server's folder. Directories count as empty text and pass.
    for (const auto& file : std::filesystem::recursive_directory_iterator(ServerFolder.Path())) {
        const std::string bytes = file.is_regular_file() ? Files::Read(file) : "";
        EXPECT_TRUE(bytes.find(join.Password) == bytes.npos && bytes.find(latest) == bytes.npos) << file;
    }
}

TEST_F(SignedOutServerTest, ALocalIdIsShortPlainText) {
    // The limit lies between 64 characters, which join, and 65, which do not. The ID with a null
    // character gives its length of 10 (4 + 1 + 5), because a string built from the literal alone
    // would end after "mira".
    const struct {
        std::string id;
        bool joins;
    } cases[] = {
        {std::string(64, 'm'), true},
        {"Mira of the Fog", true},
        {std::string(65, 'm'), false},
        {std::string(1 << 20, 'm'), false},
        {std::string("mira\0admin", 10), false},
        {"mira\n[error] forged", false},
        {"", false},
    };
    for (const auto& [id, joins] : cases) {
        // Cuts the ID of 1,048,576 characters down for the failure message.
        SCOPED_TRACE(id.substr(0, 70));
        CWebREQ_Join join;
        join.ID = id;
        join.Password = "lantern-in-the-fog";
        EXPECT_EQ(AskDirectly(Local, join).code == 0, joins);

        CWebREQ_LoginLogical login;
        login.ID = id;
        login.Password = join.Password;
        // An ID that could not join is answered like a wrong password, with no error of its own.
        EXPECT_EQ(AskDirectly(Local, login).ErrorCode(), joins ? SYSTEM_LOG(0) : LocalCode::WrongLogin);
    }
}

TEST(PlainServerTest, ItServesOnlyItsPatchFolderAndItsCommands) {
    const TemporaryFolder folder;
    LocalServer server(folder.Path(), false);
    const std::filesystem::path packed = BuildFolder() / "packed";

    const auto list = FromJson<std::map<std::string, ServerDataV2>>(server.Fetch("ServerList.json").Body);
    ASSERT_EQ(list.at("global").CDNUrl, server.Url("patch/"));
    EXPECT_EQ(server.Fetch("patch/Linux/manifest_2.dat").Body, Files::Read(packed / "patch/Linux/manifest_2.dat"));

    // Without this file the 404 answers below would prove nothing. The paths try a parent step,
    // the same step in percent encoding, an absolute path, and a folder in place of a file.
    ASSERT_TRUE(std::filesystem::exists(packed / "builtin.zip"));
    for (const std::string& path :
         {std::string("patch/../builtin.zip"), std::string("patch/Linux/%2e%2e/..%2fbuiltin.zip"),
          "patch/" + (packed / "builtin.zip").string(), std::string("patch/Linux")})
        EXPECT_EQ(server.Fetch(path).Status, 404) << path;

    // The code is read from the body, where the server puts its refusal of a command.
    const auto codeOf = [&](const char* path, const char* body) {
        return FromJson<CWebResponseError>(server.Fetch(path, body).Body).ErrorCode();
    };
    EXPECT_EQ(codeOf("api/no/such", R"({"Nonce":1})"), LocalCode::NoHandler);
    EXPECT_EQ(codeOf("api/account/login", "{broken"), LocalCode::Invalid);
    EXPECT_EQ(server.Fetch("test/clock", "2030-01-01").Status, 404);
}

TEST(PlainServerTest, ItEndsWithWhoeverStartedIt) {
    const TemporaryFolder folder;
    std::optional<LocalServer> server;
    // The server is started on a thread that ends at once, while the optional keeps the object
    // alive here. So it is the end of the thread, not the destructor, that must stop the answers.
    std::thread([&] { EXPECT_EQ(server.emplace(folder.Path()).Fetch("ServerList.json").Status, 200); }).join();

    // One minute is the ceiling: a server that goes on answering fails the test and does not hang
    // it.
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (server->Fetch("ServerList.json").Status != 0) ASSERT_LT(std::chrono::steady_clock::now(), end);
}

// The driver gets an empty script, and is kept alive while the game's address is compared with
// that of its server.
TEST(PlainServerTest, ScriptedPlayPointsTheGameAtAServerOfItsOwn) {
    std::ostringstream output;
    const Driver driver({}, output);
    ASSERT_TRUE(driver.OwnServer());
    EXPECT_EQ(CProjectSetting::ServerListUrl(), driver.OwnServer()->ServerListUrl());
}
