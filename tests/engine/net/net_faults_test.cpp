/*
 * Turns on made-up network faults and checks which event meets which one. Faults come in two ways:
 * drawn from a seed at a given rate, or aimed at one counted event of a named connection. The
 * earlier tests ask for faults directly; the last two run requests and a socket against a local
 * peer, where faults show up as errors, late answers or shortened text. Start sets the sequence
 * and the count back, and both are shared by the whole process.
 */
#include "engine/net/net_faults.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <ranges>

#include "engine/net/http.h"
#include "engine/net/web_socket.h"
#include "support/engine_test.h"
#include "support/loopback_peer.h"
#include "support/network_test.h"

using testing::HasSubstr;

class NetFaultsTest : public EngineTest {
protected:
    // An empty start turns faults off, which would otherwise meet the connections of later tests.
    ~NetFaultsTest() override { NetFaults::Start({}); }
};

TEST(NetFaultsOption, ReadsASeedAndARateFromZeroToOne) {
    EXPECT_EQ(NetFaults::Parse("7:0.04")->seed, 7u);
    EXPECT_EQ(NetFaults::Parse("7:0.04")->rate, 0.04);
    EXPECT_EQ(NetFaults::Parse("0:1")->rate, 1);
    EXPECT_EQ(NetFaults::Parse("3:0")->rate, 0);
    // A missing half, trailing text, a rate outside 0 to 1 and a negative seed are refused, and so
    // is nan, for which rate < 0 and rate > 1 are both false.
    for (const char* wrong : {"7", "7:", ":0.1", "x:0.1", "7:0.1x", "7:1.5", "7:-0.1", "-1:0.1", "7:nan"})
        EXPECT_FALSE(NetFaults::Parse(wrong)) << wrong;
}

TEST(NetFaultsOption, ReadsAnAimedFaultItsPlaceAndItsCount) {
    const std::optional<AimedNetFault> aimed = NetFaults::ParseAimed("garble:ws://127.0.0.1:80/Pvp:4");
    ASSERT_TRUE(aimed);
    EXPECT_EQ(aimed->fault, NetFault::Garble);
    EXPECT_EQ(aimed->where, "ws://127.0.0.1:80/Pvp") << "the address may hold colons of its own";
    EXPECT_EQ(aimed->count, 4);
    EXPECT_EQ(NetFaults::ParseAimed("cut:/Chat:1")->fault, NetFault::Cut);
    // none names a fault value but cannot be aimed, the place may not be empty and the count
    // starts at 1.
    for (const char* wrong : {"garble", "garble:/Pvp", "garble::4", "none:/Pvp:1", "burn:/Pvp:1", "cut:/Pvp:0",
                              "cut:/Pvp:-1", "cut:/Pvp:x", ":/Pvp:1"})
        EXPECT_FALSE(NetFaults::ParseAimed(wrong)) << wrong;
}

TEST_F(NetFaultsTest, AnAimedFaultFallsOnceOnTheCountedEventOfItsConnectionThatCanMeetIt) {
    NetFaults::Start({.seed = 5, .aimed = {NetFault::Garble, "/Pvp", 3}});
    std::vector<NetFault> faults;
    // Other connections, and the socket's own events that cannot be garbled, are not counted.
    for (int i = 0; i < 3; ++i) {
        faults.push_back(NetFaults::Next(true, true, "ws://host/Chat"));
        faults.push_back(NetFaults::Next(false, false, "ws://host/Pvp"));
        faults.push_back(NetFaults::Next(false, true, "ws://host/Pvp"));
    }
    // Ten more events that would count show that the aimed fault does not fall again.
    for (int i = 0; i < 10; ++i) faults.push_back(NetFaults::Next(false, true, "ws://host/Pvp"));
    EXPECT_EQ(std::ranges::count(faults, NetFault::None), int(faults.size()) - 1) << "no rate, no other fault";
    // A round adds three events of which just the last counts, so the third counted one is at 2 *
    // 3 + 2 = 8.
    EXPECT_EQ(faults[8], NetFault::Garble);
    EXPECT_EQ(NetFaults::Count(), 1);

    // Beside a rate, it is one more; a new start aims it again.
    const auto draw = [](AimedNetFault aimed) {
        NetFaults::Start({.seed = 5, .rate = 0.3, .aimed = std::move(aimed)});
        std::vector<NetFault> faults;
        for (int i = 0; i < 50; ++i) faults.push_back(NetFaults::Next(true, true, "http://host/api"));
        return faults;
    };
    const std::vector<NetFault> atRate = draw({});
    std::vector<NetFault> withDrop = draw({NetFault::Drop, "/api", 7});
    EXPECT_EQ(withDrop[6], NetFault::Drop);
    // Without the aimed fault, the other 49 must match the first 49 drawn at the rate alone:
    // aiming uses up no draw.
    withDrop.erase(withDrop.begin() + 6);
    EXPECT_TRUE(std::ranges::equal(withDrop, atRate | std::views::take(49)));
}

TEST_F(NetFaultsTest, OffDrawsNothingAndASeedDrawsTheSameFaultsAgain) {
    NetFaults::Start({.seed = 5, .rate = 0});
    for (int i = 0; i < 100; ++i) ASSERT_EQ(NetFaults::Next(), NetFault::None);

    const auto draw = [] {
        NetFaults::Start({.seed = 5, .rate = 0.3});
        std::vector<NetFault> faults;
        for (int i = 0; i < 200; ++i) faults.push_back(NetFaults::Next());
        return faults;
    };
    const std::vector<NetFault> first = draw();
    EXPECT_EQ(draw(), first);
    const auto count = [&](NetFault fault) { return std::ranges::count(first, fault); };
    // A rate of 0.3 leaves about 140 of 200 events alone; the bounds are wide, but the seed makes
    // the result the same in each run.
    EXPECT_GT(count(NetFault::None), 100);
    EXPECT_LT(count(NetFault::None), 180);
    for (const NetFault fault : {NetFault::Drop, NetFault::Delay, NetFault::Cut, NetFault::Garble})
        EXPECT_GT(count(fault), 0) << int(fault);
    // Two draws of 200 were made, yet the count covers the last one, because Start sets it back.
    EXPECT_EQ(NetFaults::Count(), 200 - count(NetFault::None));
    // A socket's frames are never dropped alone, and what is sent is never damaged.
    for (int i = 0; i < 100; ++i) EXPECT_NE(NetFaults::Next(false, false), NetFault::Drop);
}

TEST_F(NetFaultsTest, GarbledTextIsAlwaysCutShort) {
    NetFaults::Start({.seed = 9, .rate = 1});
    for (int i = 0; i < 50; ++i) {
        // The text has 23 characters, so losing just the closing brace is enough, and JSON without
        // that brace cannot be parsed.
        std::string text = R"({"Result":1,"Gold":500})";
        NetFaults::Garble(text);
        EXPECT_LT(text.size(), 23u);
    }
}

TEST_F(NetFaultsTest, EachRequestMeetsAFaultThatItsAnswerShows) {
    constexpr std::string_view Answer = R"({"Result":1,"Items":[1,2,3]})";
    std::atomic<int> served = 0;
    const LoopbackPeer peer([&](PeerConnection& client) {
        client.ReadHttpRequest();
        ++served;
        client.WriteHttpResponse("200 OK", std::string(Answer));
    });
    NetFaults::Start({.seed = 2, .rate = 1});
    int dropped = 0, cut = 0, garbled = 0, whole = 0;
    for (int i = 0; i < 16; ++i) {
        const int before = served;
        const HttpTransfer transfer({.Url = peer.Url()});
        ASSERT_TRUE(StepUntilReally([&] { return transfer.IsDone(); }));
        const HttpResponse& response = transfer.Response();
        if (!response.Succeeded()) {
            EXPECT_THAT(response.Error, HasSubstr("a fault put on it"));
            // A cut request reached the server; a dropped one never left.
            (served > before ? cut : dropped) += 1;
        } else if (response.Body == Answer) {
            ++whole;  // late, but whole
        } else {
            EXPECT_LT(response.Body.size(), Answer.size());
            ++garbled;
        }
    }
    EXPECT_EQ(NetFaults::Count(), 16);
    // Depends on the seed: 16 draws must hold all four kinds, so a change to how faults are drawn
    // may call for another seed.
    for (const int kind : {dropped, cut, garbled, whole}) EXPECT_GT(kind, 0);
}

TEST_F(NetFaultsTest, ASocketThatMeetsAFaultOnOpeningNeverOpens) {
    const LoopbackPeer peer([](PeerConnection& client) {
        if (!client.AcceptWebSocket()) return;
        while (const auto text = client.ReadFrame()) client.WriteFrame(*text);
    });
    NetFaults::Start({.seed = 4, .rate = 1});
    std::vector<std::string> calls;
    WebSocket socket({.Url = peer.Url("ws"),
                      .OnOpen = [&] { calls.push_back("open"); },
                      .OnError = [&](const std::string& why) { calls.push_back("error: " + why); },
                      .OnClosed = [&](int code, const std::string&) { calls.push_back(std::to_string(code)); }});
    ASSERT_TRUE(StepUntilReally([&] { return socket.State() == WebSocketState::Closed; }));
    // 1006 is the code for a connection that ended without a close frame; the error comes first,
    // and open is not called.
    EXPECT_THAT(calls, testing::ElementsAre("error: the connection dropped (a fault put on it)", "1006"));
}
