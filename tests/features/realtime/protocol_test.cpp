/*
 * Checks the text protocol of the realtime service from both ends. Requests are turned into frames
 * and parsed again to look at their JSON tokens, while hand-written frames go through
 * CheckResponse or CPvpHandler and must come back as an answer of the right class, as an error
 * code or as nothing. The last test follows such answers into a PvpResult, which settles the
 * outcome only when Done is called. Errors provoked on purpose are counted by their text with
 * TakeError.
 */
#include "base/json.h"
#include "data/table_test.h"
#include "features/realtime/messages/match_messages.h"
#include "features/realtime/messages/room_messages.h"
#include "features/realtime/messages/session_messages.h"
#include "features/realtime/realtime_manager.h"

namespace {

struct RealtimeProtocolTest : TableTest {};

}  // namespace

TEST_F(RealtimeProtocolTest, SixtyFourBitNumbersWhosePathNamesAUIDTravelAsText) {
    CPvpWebRequest_PvpLogin login;
    login.UserUID = 7;
    login.MatchUID = 123;
    login.Num = 4;
    // The frame is parsed again so that the kind of token is compared as well as the value: the
    // text "7" and the number 7 are different tokens.
    const Json frame = Json::Parse(login.ToFrame());
    EXPECT_EQ(frame["Command"], Json(101));
    EXPECT_EQ(frame["UserUID"], Json("7"));
    EXPECT_EQ(frame["MatchUID"], Json("123"));
    EXPECT_EQ(frame["Num"], Json(4));
    EXPECT_TRUE(frame["ServerGroupUID"].IsInteger()) << "an enumeration stays a number whatever its name";

    CPvpWebRequest_RoomPickUser pick;
    // The rule also reaches members of list elements: MatchUserUID sits inside the first entry of
    // BattleUserList and still becomes the text "5".
    pick.BattleUserList = {{5, true}};
    EXPECT_EQ(Json::Parse(pick.ToFrame())["BattleUserList"].AsArray().at(0)["MatchUserUID"], Json("5"));

    CPvpWebRequest_Cheat cheat;
    cheat.Value_1 = 5;
    EXPECT_EQ(Json::Parse(cheat.ToFrame())["Value_1"], Json(5));

    // Read back, a text of digits is its number; any other token keeps what the member held.
    using Converter = CPVPRealTimeManager::UIDConverter;
    // This value is 2^53 + 1, the first whole number a double cannot hold. A reader that went
    // through a double would return 9007199254740992.
    EXPECT_EQ(Converter::ReadJson(Json("9007199254740993"), 1), 9007199254740993);
    for (const Json& other : {Json(5), Json("12a"), Json(""), Json()}) EXPECT_EQ(Converter::ReadJson(other, 1), 1);
}

TEST_F(RealtimeProtocolTest, AFrameBecomesItsCommandsAnswerOrASessionEndingCode) {
    // When read is false the frame must give no answer at all, and code and error are not looked
    // at.
    struct Case {
        std::string_view frame;
        bool read;
        int code;
        bool error;
    };
    // A failing status outranks the frame's own code: 500 gives -1, and 403 gives 1 although the
    // frame says 0. A message makes an answer an error even with code 0, as in the "busy" row.
    const Case cases[] = {
        {R"({"Command":101,"code":0})", true, 0, false},
        {R"({"Command":145,"code":0,"message":"busy"})", true, 0, true},
        {R"({"status":500,"Command":145})", true, -1, true},
        {R"({"status":403,"Command":145,"code":0})", true, 1, true},
        {R"(not a frame)", true, -1, true},
        {R"({"Command":103})", false, 0, false},
        {R"({"Command":146,"WinnerUID":"lots"})", false, 0, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.frame);
        const auto answer = CPVPRealTimeManager::CheckResponse(test.frame);
        ASSERT_EQ(bool(answer), test.read);
        if (!answer) continue;
        EXPECT_EQ(answer->code, test.code);
        EXPECT_EQ(answer->IsError(), test.error);
        // A negative code comes with the whole received frame as its message, so the text that
        // failed can still be seen.
        if (test.code < 0) EXPECT_EQ(answer->message, test.frame);
    }
    EXPECT_TRUE(CPVPRealTimeManager::CheckResponse(R"({"Command":101})").As<CPvpWebResponse_PvpLogin>());
    EXPECT_EQ(TakeError("Response Exception"), 1) << "a frame whose header cannot be read is an error";
    EXPECT_EQ(TakeError("does not fit its class"), 1) << "so is one that its command's answer cannot read";
}

TEST_F(RealtimeProtocolTest, EveryCommandButTheLocalLoginIsReadAsItsOwnAnswer) {
    CPvpHandler::SetHandler();
    // The second call must change nothing: a repeated registration may not add to the 59 commands
    // counted below.
    CPvpHandler::SetHandler();
    const std::vector<PVP_COMMAND> commands = CPvpHandler::Commands();
    EXPECT_EQ(commands.size(), 59u);
    EXPECT_EQ(std::ranges::count(commands, PVP_COMMAND::PVP_LOCAL_LOGIN), 0);

    for (const PVP_COMMAND command : commands) {
        // Num is put into each frame so that the check shows the body was read, not just an empty
        // object made for the command.
        const std::string frame = R"({"Num":3,"Command":)" + std::to_string(int(command)) + "}";
        const auto answer = CPvpHandler::CheckHandler(command, frame);
        ASSERT_TRUE(answer) << frame;
        EXPECT_EQ(answer->Command, command);
        EXPECT_EQ(answer->Num, 3);
    }
    EXPECT_TRUE(CPvpHandler::CheckHandler(PVP_COMMAND::PVP_MATCH_HISTORY_TACTICS, R"({"Command":702})")
                    .As<CPvpWebResponse_MatchHistory>());
}

// A request succeeds only with an answer of its own class that is no error; an answer of another class is kept as it
// came and counts as a failure although the server reported none.
TEST_F(RealtimeProtocolTest, ARequestSucceedsOnlyWithAnAnswerOfItsClassThatIsNoError) {
    // Stamps the code on a fresh answer and hands it back through the base class, so the result
    // has to find out the real class by itself.
    const auto answer = [](Shared<CPvpWebResponseBase> made, int code) {
        made->code = code;
        return made;
    };
    struct Case {
        Shared<CPvpWebResponseBase> Answer;
        bool Typed;
        bool Succeeded;
    };
    const Case cases[] = {
        {answer(MakeShared<CPvpWebResponse_RankingList>(), 0), true, true},
        {answer(MakeShared<CPvpWebResponse_RankingList>(), 1003), true, false},
        {answer(MakeShared<CPvpWebResponse_HonorList>(), 0), false, false},
        {nullptr, false, false},
    };
    for (const Case& test : cases) {
        PvpResult<CPvpWebResponse_RankingList> result;
        // The null row skips Response and goes straight to Done, as for a request that ends
        // without an answer.
        if (test.Answer) result.Response(test.Answer);
        EXPECT_FALSE(result.IsDone) << "an answer alone does not end the wait";
        result.Done();
        EXPECT_TRUE(result.IsDone);
        EXPECT_EQ(result.IsSucceeded, test.Succeeded);
        EXPECT_EQ(bool(result.Answer), test.Typed);
        // ResData holds whatever came, even the CPvpWebResponse_HonorList that leaves the typed
        // Answer empty.
        EXPECT_EQ(result.ResData.Get(), test.Answer.Get());
    }
    // Only the row with the foreign class reports this; an error code or a missing answer does
    // not.
    EXPECT_EQ(TakeError("type mismatched"), 1);

    // Without a socket the request ends at once, unanswered.
    const auto sent = CPVPRealTimeManager::PRMInstance().Request(CPvpWebRequest_RankingList());
    EXPECT_TRUE(sent->IsDone);
    EXPECT_FALSE(sent->IsSucceeded);
    EXPECT_FALSE(sent->Answer);
}
