/*
 * Runs the real-time battle manager against a server, from login through standings and bans to
 * saving tactics teams. Requests go out through the manager and their answers change its state, so
 * the tests read both the answer and the manager. Order matters: a test logs in first, then asks
 * for the tactics teams, and only then edits or saves one. Nothing is ready when a call returns;
 * the tests step until a flag or a callback says so.
 */
#include "features/realtime/messages/match_messages.h"
#include "features/realtime/messages/session_messages.h"
#include "features/realtime/model/participant.h"
#include "features/realtime/model/tactics.h"
#include "features/realtime/realtime_manager.h"
#include "foundation/conversions.h"
#include "player/characters/character_deck.h"
#include "player/player.h"
#include "server/server_test.h"
#include "support/network_test.h"

namespace {

struct BattleServerTest : ServerTest {
    CPVPRealTimeManager& Manager() { return CPVPRealTimeManager::PRMInstance(); }

    // Sends a request and steps until its result is done. A wait that runs out fails the
    // expectation but still returns the result, so callers assert IsSucceeded before they read
    // Answer.
    template <class R>
    Shared<PvpResult<typename R::Answer>> Ask(R request) {
        const auto sent = Manager().Request(std::move(request));
        EXPECT_TRUE(StepUntilReally([&] { return sent->IsDone; }));
        return sent;
    }

    // The login routine is only started by Run; IsLogin tells when it is through. A failed ASSERT
    // leaves this helper, not the test that called it.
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
    ASSERT_TRUE(ranking->Answer->RankingInfo);
    EXPECT_TRUE(ranking->Answer->RankingInfo->empty());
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
    // Empty means that no answer has come yet, which a plain bool could not tell from a refused
    // save.
    std::optional<bool> saved;
    // Saving also makes the team the one to match with, so the default moves from 0 to 2.
    Manager().Run(tactics.ReqDeckUpdate(team, [&](bool ok) { saved = ok; }, 0));
    ASSERT_TRUE(StepUntilReally([&] { return saved.has_value(); }));
    EXPECT_TRUE(*saved);
    EXPECT_EQ(tactics.GetCurrentDefaultDeckNum(), 2);

    // What the server kept comes back on the next entry, its name as it was typed.
    tactics.InitDeck({});
    // The local teams were just emptied, so the name and the default number below come from this
    // answer.
    ASSERT_TRUE(Ask(CPvpWebRequest_TacticsInfo())->IsSucceeded);
    EXPECT_EQ(tactics.GetCurrentDefaultDeckNum(), 2);
    EXPECT_EQ(tactics.GetTeamSlotInfoList().at(2).DeckName, "Night shift");

    CPvpWebRequest_RegisterMatchWait wait;
    // The uid is known only after the login.
    wait.MatchUserUID = Manager().MyMatchUserUID;
    wait.LeagueType = PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE;
    EXPECT_TRUE(Ask(wait)->IsSucceeded) << "the wait is taken";
}

// Teams as the server keeps them: two marked to match with, a banned member and a banned ace. A save marks only the
// saved team, and an ace of -1 leaves the stored one.
TEST_F(BattleServerTest, TacticsTeamsLoadWithoutBannedMembersAndASaveMarksOnlyTheSavedTeam) {
    LogIn();
    CPvPRealtimeTactics& tactics = Manager().PvPRealtimeTactics();
    ASSERT_TRUE(Ask(CPvpWebRequest_TacticsInfo())->IsSucceeded);
    // Builds a team as the server sends it: the name in Base64, four member places with 0 for an
    // empty one, and 1 in DefaultSet for a team marked to match with.
    const auto team = [](uint8_t num, std::string name, std::vector<int> members, int ace, int current) {
        auto record = WSPVPReaTimeTacticsDeckData::Empty(num);
        record.DeckName = CExtension::EncodeBase64(name);
        record.CharIDList = std::move(members);
        record.AceCharID = ace;
        record.DefaultSet = current;
        return record;
    };
    // The ban list has to stand before InitDeck, which drops banned members and aces as it reads
    // the records.
    Manager().GlobalBanCharacterList = {2000003};
    tactics.InitDeck({team(0, "Dawn", {2000001, 2000003, 0, 0}, 2000003, 1),
                      team(1, "Dusk", {2000001, 2000002, 0, 0}, 2000002, 1), team(2, "", {0, 0, 0, 0}, 0, 0)});
    // With the list empty again, a member that is still absent below was dropped at loading and is
    // not filtered on reading.
    Manager().GlobalBanCharacterList.clear();
    EXPECT_EQ(tactics.GetCurrentDefaultDeckNum(), 0) << "the first of two marked";
    ASSERT_TRUE(tactics.GetCurrentDeck());
    EXPECT_EQ(tactics.GetCurrentDeck()->Num, 0);
    EXPECT_EQ(tactics.GetDeckAce(0), 0) << "a banned ace";
    const auto dawn = tactics.CreateDeckByNumber(0);
    EXPECT_FALSE(dawn->UseCharacterDataList[1]) << "a banned member";
    EXPECT_EQ(tactics.GetTeamSlotInfoList().at(1).DeckName, "Dusk");

    // Two members that change places change the team; a team that is not stored has not changed.
    auto dusk = tactics.CreateDeckByNumber(1);
    EXPECT_FALSE(tactics.IsDeckCharacterChanged(*dusk));
    // The members stay the same and only their places differ, so the comparison goes by place.
    std::swap(dusk->UseCharacterDataList[0], dusk->UseCharacterDataList[1]);
    EXPECT_TRUE(tactics.IsDeckCharacterChanged(*dusk));
    CCharacterDeck unknown;
    unknown.Num = 7;
    EXPECT_FALSE(tactics.IsDeckCharacterChanged(unknown));

    std::optional<bool> saved;
    Manager().Run(tactics.ReqDeckUpdate(dusk, [&](bool ok) { saved = ok; }, -1));
    ASSERT_TRUE(StepUntilReally([&] { return saved.has_value(); }));
    EXPECT_TRUE(*saved);
    EXPECT_EQ(tactics.GetCurrentDefaultDeckNum(), 1) << "only the saved team is marked";
    EXPECT_EQ(tactics.GetDeckAce(1), 2000002);
    // The save made the swapped order the stored one.
    EXPECT_FALSE(tactics.IsDeckCharacterChanged(*dusk));

    // A team that is not stored is not sent, and nothing is told.
    std::optional<bool> unknownSaved;
    // The callback is expected to stay silent, so a second flag is needed to tell when the routine
    // has finished.
    bool over = false;
    // The lambda captures nothing and takes what it needs as parameters, because a coroutine keeps
    // its parameters but not the captures of a temporary lambda. The references point to locals of
    // the test, which outlive the wait below.
    Manager().Run(
        [](CPvPRealtimeTactics& teams, Shared<CCharacterDeck> team, std::optional<bool>& told, bool& done) -> Routine {
            co_await teams.ReqDeckUpdate(std::move(team), [&](bool ok) { told = ok; }, 0);
            done = true;
        }(tactics, MakeShared<CCharacterDeck>(unknown), unknownSaved, over));
    ASSERT_TRUE(StepUntilReally([&] { return over; }));
    EXPECT_FALSE(unknownSaved.has_value());
    EXPECT_EQ(tactics.GetCurrentDefaultDeckNum(), 1);
}
