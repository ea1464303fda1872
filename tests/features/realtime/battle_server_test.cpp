#include "features/realtime/messages/match_messages.h"
#include "features/realtime/messages/session_messages.h"
#include "features/realtime/model/participant.h"
#include "features/realtime/model/tactics.h"
#include "features/realtime/realtime_manager.h"
#include "player/characters/character_deck.h"
#include "player/player.h"
#include "server/server_test.h"
#include "support/network_test.h"

namespace {

struct BattleServerTest : ServerTest {
    CPVPRealTimeManager& Manager() { return CPVPRealTimeManager::PRMInstance(); }

    template <class R>
    Shared<PvpResult<typename R::Answer>> Ask(R request) {
        const auto sent = Manager().Request(std::move(request));
        EXPECT_TRUE(StepUntilReally([&] { return sent->IsDone; }));
        return sent;
    }

    void LogIn() {
        Manager().Run(Manager().StartPvpLogin());
        ASSERT_TRUE(StepUntilReally([&] { return Manager().IsLogin; }));
    }
};

}  // namespace

TEST_F(BattleServerTest, ANewPlayerHasEmptyStandingsAndKeepsTheTacticsTeamItSaves) {
    LogIn();
    EXPECT_EQ(Manager().MyMatchUserUID, CPlayer::UserUID());
    ASSERT_TRUE(Manager().GetMyUserData());
    EXPECT_TRUE(Manager().GetMyUserData()->IsPlacement());

    const auto ranking = Ask(CPvpWebRequest_RankingList());
    ASSERT_TRUE(ranking->IsSucceeded);
    EXPECT_TRUE(ranking->Answer->RankingInfo.empty());
    const auto history = Ask(CPvpWebRequest_MatchHistoryMaster());
    ASSERT_TRUE(history->IsSucceeded);
    EXPECT_TRUE(history->Answer->MatchHistoryInfo.empty());
    EXPECT_TRUE(Ask(CPvpWebRequest_GlobalBanInfo())->IsSucceeded);
    EXPECT_TRUE(Manager().GlobalBanCharacterList.empty());

    ASSERT_TRUE(Ask(CPvpWebRequest_TacticsInfo())->IsSucceeded);
    CPvPRealtimeTactics& tactics = Manager().PvPRealtimeTactics();
    EXPECT_EQ(tactics.GetTeamSlotInfoList().size(), 3u) << "three empty teams, the first one to match with";
    EXPECT_EQ(tactics.GetCurrentDefaultDeckNum(), 0);

    const auto team = tactics.CreateDeckByNumber(2);
    ASSERT_TRUE(team);
    team->DeckName = "Night shift";
    std::optional<bool> saved;
    Manager().Run(tactics.ReqDeckUpdate(team, [&](bool ok) { saved = ok; }, 0));
    ASSERT_TRUE(StepUntilReally([&] { return saved.has_value(); }));
    EXPECT_TRUE(*saved);
    EXPECT_EQ(tactics.GetCurrentDefaultDeckNum(), 2);

    // What the server kept comes back on the next entry, its name as it was typed.
    tactics.InitDeck({});
    ASSERT_TRUE(Ask(CPvpWebRequest_TacticsInfo())->IsSucceeded);
    EXPECT_EQ(tactics.GetCurrentDefaultDeckNum(), 2);
    EXPECT_EQ(tactics.GetTeamSlotInfoList().at(2).DeckName, "Night shift");

    CPvpWebRequest_RegisterMatchWait wait;
    wait.MatchUserUID = Manager().MyMatchUserUID;
    wait.LeagueType = PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE;
    EXPECT_TRUE(Ask(wait)->IsSucceeded) << "the wait is taken";
}
