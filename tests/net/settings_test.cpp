/*
 * Checks the way of a message from JSON to scrambled text and back, then how a finished HTTP
 * response becomes a code, a message and an answer object, and last how the server and the nation
 * are chosen. The scrambling tests need no engine, while those for `CWebManager` and
 * `CProjectSetting` run on `EngineTest`, which also lets them claim the errors they provoke.
 * Several tests change settings held outside the fixture's own members, so the order of steps
 * inside a test matters.
 */
#include "engine/io/crypto.h"
#include "engine/io/preferences.h"
#include "engine/services/device.h"
#include "foundation/option.h"
#include "net/account/login_messages.h"
#include "net/message.h"
#include "net/project_setting.h"
#include "net/scrambling.h"
#include "net/web_manager.h"
#include "support/engine_test.h"

#include <set>

TEST(Scrambling, IsTheKeyRepeatedOverAsciiInUpperCaseHex) {
    // Each character is XORed with the key's next one: K is 4B and A is 41, which gives 0A; B with
    // B gives 00; k (6B) with A gives 2A. The Korean letter is not ASCII and becomes `?`, so 3F
    // with B gives 7D.
    EXPECT_EQ(Scrambling::XORencrypt("KBk한", "AB"), "0A002A7D");
    // The emoji counts as two characters, as in UTF-16, and so leaves two question marks after the
    // letter's one: 7E, 7D, 7E.
    EXPECT_EQ(Scrambling::XORencrypt("한\U0001F600", "AB"), "7E7D7E");
    // Lower-case digits are read too, and the odd F at the end is dropped. The letter lost in
    // scrambling stays a `?`.
    EXPECT_EQ(Scrambling::XORdecrypt("0a002A7DF", "AB"), "KBk?");
    EXPECT_FALSE(Scrambling::XORdecrypt("0A002A7G", "AB"));  // past the first turn of the key
    EXPECT_EQ(Scrambling::Wrap(""), R"({"msg":""})");

    const std::string json = R"({"Text":"longer than the key, which is then used again"})";
    EXPECT_EQ(Scrambling::Unwrap(Scrambling::Wrap(json)), json);
    EXPECT_EQ(Scrambling::Unwrap(" " + Scrambling::Wrap(json) + "\n"), json);
    // A blank or `null` body holds no message to unscramble and comes back unchanged, spaces
    // included, instead of counting as broken.
    for (const char* nothing : {"", "null", " null\n", "  "}) EXPECT_EQ(Scrambling::Unwrap(nothing), nothing);
    // In turn: no JSON at all, no `msg` member, a digit that is not hexadecimal, and a string that
    // never closes.
    for (const char* broken : {"<html>", "{}", R"({"msg":"0G"})", R"({"msg":"})"})
        EXPECT_FALSE(Scrambling::Unwrap(broken)) << broken;
}

TEST(Scrambling, BytesTravelAsUpperCaseDigitPairsAndComeBackAsAscii) {
    const uint8_t bytes[] = {10, 0, 255};
    EXPECT_EQ(CWebManager::ToHexString(bytes), "0A00FF");
    // 4b is K, 0a the line feed, and FF, which lies beyond ASCII, turns into `?`.
    EXPECT_EQ(CWebManager::FromHexString("4b0aFF7"), "K\n?");  // a lone last digit is ignored
    EXPECT_FALSE(CWebManager::FromHexString("4G"));
    EXPECT_EQ(CWebManager::Base64Decode("e30="), "{}");
    EXPECT_EQ(ToJson(CWebManager::EncryptMsgData{.msg = "0A"}), R"({"msg":"0A"})");
}

TEST(Scrambling, AnyKeyLengthUnscramblesALongTextWhole) {
    std::string text;
    // Steps through the 95 printable ASCII characters, so nothing is lost to `?` and the round
    // trip can be exact.
    for (int i = 0; i < 3000; ++i) text += char(' ' + (i * 7) % 95);
    // The lengths lie on both sides of 256, and one does not divide the text's 3000 characters
    // evenly, so the key also ends in mid-turn.
    for (const size_t length : {1, 3, 21, 255, 256, 257, 700}) {
        std::string key;
        for (size_t i = 0; i < length; ++i) key += char('A' + (i * 5) % 26);
        std::string hex = Scrambling::XORencrypt(text, key);
        EXPECT_EQ(Scrambling::XORdecrypt(hex, key), text) << length;
        // The text gives 6000 digits, so this spoils the second digit of the last pair but one.
        // One bad digit that late must still refuse the whole text, not return the part before it.
        hex[hex.size() - 3] = 'g';
        EXPECT_FALSE(Scrambling::XORdecrypt(hex, key)) << length;
    }
}

TEST(Messages, EveryRequestWritesItselfAndEveryAnswerReadsABareVerdict) {
    CWebResponseData record;
    record.Content = R"({"status":200,"code":3,"message":"no"})";
    HttpResponse response;
    response.Status = 200;
    // Holds the same JSON as `record`, so that `GetData` and `CheckResponse` can be compared on
    // one verdict.
    response.Body = Scrambling::Wrap(record.Content);
    std::set<std::string_view> paths;
    for (const WebMessagePair& pair : AllWebMessages()) {
        SCOPED_TRACE(pair.Request->Name);
        paths.insert(pair.Path);
        EXPECT_TRUE(MessageToJson(*pair.Request->Create<CWebRequestBase>()).starts_with(R"({"UseRequestLock":)"));
        EXPECT_EQ(record.GetData(*pair.Answer->Native)->code, 3);

        // Read with its answer in one pass, the verdict is the same, and so is the answer that is handed over.
        const CWebResponseData checked = CWebManager::CheckResponse(response, pair.Answer->Native);
        EXPECT_EQ(checked.ReturnErrCode, 3);
        EXPECT_EQ(checked.ErrMessage, "no");
        ASSERT_TRUE(checked.Answer);
        EXPECT_TRUE(checked.GetData(*pair.Answer->Native) == checked.Answer);
    }
    // Fails if the list of messages is empty, in which case the loop above would have checked
    // nothing.
    EXPECT_TRUE(paths.contains("account/loginLocal"));
}

using WebManagerTest = EngineTest;

TEST_F(WebManagerTest, AnAnswerIgnoresUnknownMembersAndAnUnreadableOneIsNone) {
    CWebResponseData record;
    record.Content = R"({"status":200,"code":0,"message":"ok","Unheard":[1,2]})";
    const auto answer = record.GetData(typeid(CWebRES_Maintenance)).As<CWebRES_Maintenance>();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->message, "ok");
    // Members that the JSON leaves out keep their defaults.
    EXPECT_FALSE(answer->Maintenance);
    EXPECT_EQ(answer->ServerLocalTime, "");

    // An array where an object belongs, text where a number belongs, and no JSON at all. Each logs
    // its own error, hence one claim per turn.
    for (const char* unreadable : {"[1]", "{\"code\":\"three\"}", "<html>"}) {
        ExpectError("JsonConvert Error - ");
        record.Content = unreadable;
        EXPECT_FALSE(record.GetData(typeid(CWebRES_Maintenance))) << unreadable;
    }
    // Empty content also gives no answer, but no error is claimed for it.
    record.Content.clear();
    EXPECT_FALSE(record.GetData(typeid(CWebRES_Maintenance)));
}

// The status decides how the verdict is read: a 500 never passes for a success, a 400 keeps the server's code, and
// any other status takes its message from the reason phrase when that carries one.
TEST_F(WebManagerTest, AFinishedAnswerTakesItsCodeAndMessageByItsStatus) {
    // A reason phrase can carry Base64 of a JSON object, whose `Message` then becomes the error
    // message. A plain phrase such as "Service Unavailable" is taken as it stands.
    const std::string busy = Crypto::ToBase64(R"({"Message":"busy"})");
    const struct {
        int status;
        std::string body;  ///< wrapped unless empty or marked raw
        std::string reason;
        int code;
        std::string message;
        const char* logged;
    } cases[] = {
        {200, R"({"code":1234,"message":"no"})", "OK", 1234, "no", nullptr},
        {400, R"({"code":0})", "Bad Request", 0, "", "BadRequest Error"},
        {400, R"({"code":7,"message":"bad"})", "Bad Request", 7, "bad", "BadRequest Error"},
        {500, R"({"code":0})", "Internal Server Error", -1, "", "InternalServerError"},
        {503, "", "Service Unavailable", -1, "Service Unavailable", "Deserialize Error"},
        {503, "", busy, -1, "busy", "Exception Error"},
        {200, "raw:<html>", "OK", -1, "OK", "Deserialize Error"},
        {0, "", "Couldn't connect", -102, "Couldn't connect", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " " + c.body);
        HttpResponse response;
        response.Outcome = HttpOutcome::Finished;
        response.Status = c.status;
        response.Reason = c.reason;
        // Only a body that is neither empty nor marked raw gets wrapped, so the table can also
        // hold what a proxy or a dead server would return.
        response.Body = c.body.starts_with("raw:") ? c.body.substr(4) : c.body.empty() ? "" : Scrambling::Wrap(c.body);
        const CWebResponseData record = CWebManager::CheckResponse(response);
        EXPECT_EQ(record.StatusCode, c.status);
        EXPECT_EQ(record.ReturnErrCode, c.code);
        EXPECT_EQ(record.ErrMessage, c.message);
        // A case that should log nothing is searched for the broad word "Error" and has to find
        // none.
        EXPECT_EQ(TakeError(c.logged ? c.logged : "Error"), c.logged ? 1 : 0);
    }
}

TEST_F(WebManagerTest, ADeveloperSignInSendsAndReadsBareJson) {
    const std::string json = R"({"Name":"한"})";
    // The scrambled way loses the Korean letter, while the bare JSON below keeps it.
    EXPECT_EQ(CWebManager::DecryptMsg(CWebManager::EncryptMsg(json)), R"({"Name":"?"})");
    COption::SetDevLogin(true);
    EXPECT_EQ(CWebManager::EncryptMsg(json), json);
    EXPECT_EQ(CWebManager::DecryptMsg(json), json);
    // The switch is held by `COption`, not by this test's objects, so it is put back here.
    COption::SetDevLogin(false);
}

using ProjectSettingTest = EngineTest;

TEST_F(ProjectSettingTest, RecommendsTheLastServerPlayedOnThenTheNationsThenGlobal) {
    using namespace CProjectSetting;
    const auto add = [](const std::string& key, SERVER_GROUP_UID group, const std::string& nation) {
        ServerDataV2 server;
        // Key and address are the same text, so `GAME_SERVER_URL()` shows which entry is current.
        server.Key = server.GameServer = key;
        server.ServerGroupUID = group;
        server.NationList = {nation};
        AddServerData(key, server);
    };
    add("asia", SERVER_GROUP_UID::REGION_ASIA1, "G2");
    add("global", SERVER_GROUP_UID::REGION_GLB, "G1");
    // This key is already taken, and the first entry stays: "JP" finds no server of its own below
    // and falls back to the global one.
    add("asia", SERVER_GROUP_UID::REGION_JAPAN, "JP");
    // Names the Asian group as the last one played on, which has no effect until that server is
    // marked `IsUserExists`.
    Preferences().SetInt("LastServerGroupUID", int(SERVER_GROUP_UID::REGION_ASIA1));

    EXPECT_EQ(GetRecommendServerData("G2")->Key, "asia");
    EXPECT_EQ(GetRecommendServerData("JP")->Key, "global");
    GetServerData("asia")->IsUserExists = true;
    // The global server lists "G1", yet the last server played on goes before the nation's.
    EXPECT_EQ(GetRecommendServerData("G1")->Key, "asia");

    SetServerData("global");
    ExpectError("Not Found ServerData !! : moon");
    // An unknown key logs an error and leaves the current server as it was.
    SetServerData("moon");
    EXPECT_EQ(GAME_SERVER_URL(), "global");
}

TEST_F(ProjectSettingTest, TheNationFollowsTheDevicesLanguage) {
    const std::pair<SystemLanguage, std::string_view> cases[] = {
        {SystemLanguage::Japanese, "JP"}, {SystemLanguage::Korean, "G2"}, {SystemLanguage::ChineseTraditional, "G2"},
        {SystemLanguage::Arabic, "G2"},   {SystemLanguage::Other, "G1"},  {SystemLanguage::French, "G1"},
    };
    for (const auto& [language, nation] : cases) {
        // The language is changed between calls, so `NATION()` has to look at the device anew and
        // cannot keep its first result.
        GetSystem<LocalDevice>().FixedLanguage = language;
        EXPECT_EQ(CProjectSetting::NATION(), nation) << int(language);
    }
}
