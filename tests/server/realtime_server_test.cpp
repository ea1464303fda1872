#include "base/json.h"
#include "data/pvp/pvp_tables.h"
#include "engine/net/web_socket.h"
#include "features/realtime/messages/match_messages.h"
#include "features/realtime/messages/room_messages.h"
#include "features/realtime/messages/session_messages.h"
#include "features/realtime/model/match.h"
#include "features/realtime/model/participant.h"
#include "features/realtime/realtime_manager.h"
#include "net/project_setting.h"
#include "player/player.h"
#include "server/server_test.h"
#include "support/network_test.h"

#include <algorithm>
#include <deque>
#include <memory>

namespace {

/// A playable hero recruited at one star.
constexpr int OneStarHero = 2000006;

/// A master-league match against the house's player, played request by request as the draft window would.
struct RealtimeMatchServerTest : ServerTest {
    RealtimeMatchServerTest() {
        Local.PutInState(CPlayer::UserUID(), "pvp-realtime");
        LoadAccount();
        Manager().SetPvpRealtimeEnterData({MATCH_TYPE::NORMAL, PvpTables::Instance().GetCurrentPvpRealtimeWeekSchedule(
                                                                   PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE, false)});
        Manager().Run(Manager().StartPvpLogin());
        EXPECT_TRUE(StepUntilReally([&] { return Manager().IsLogin; }));
    }

    CPVPRealTimeManager& Manager() { return CPVPRealTimeManager::PRMInstance(); }
    CPvpRealtimeMatch& Match() { return Manager().PvpRealtimeMatch(); }
    Shared<CPvpUserMatchInfo> Side(TEAM_TYPE side) { return Match().GetMatchInfo(side); }

    template <class R>
    bool Ask(R request) {
        const auto sent = Manager().Request(std::move(request));
        EXPECT_TRUE(StepUntilReally([&] { return sent->IsDone; }));
        return sent->IsSucceeded;
    }

    void Until(const std::function<bool()>& done) { ASSERT_TRUE(StepUntilReally(done)); }

    void EnterGame() {
        CPvpWebRequest_RegisterMatchWait wait;
        wait.MatchUserUID = Manager().MyMatchUserUID;
        wait.LeagueType = PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE;
        ASSERT_TRUE(Ask(wait));
        Until([&] { return Match().IsMatchStarted; });
        ASSERT_TRUE(Ask(CPvpWebRequest_GameEnter()));
        Until([&] { return Match().IsGameEnter(); });
    }

    /// The player's own characters that nobody has banned or picked yet.
    std::vector<int> Free() {
        std::vector<int> ids;
        for (const auto& character : Side(TEAM_TYPE::USER)->m_CharacterList)
            if (character->Star() >= 2 && Match().CanSelectCharacter(character->ID())) ids.push_back(character->ID());
        return ids;
    }

    /// Through the bans and the picks, to the last ban.
    void Draft() {
        const int ban = Side(TEAM_TYPE::ENEMY)->m_CharacterList.front()->ID();
        ASSERT_TRUE(Ask(CPvpWebRequest_BanCharacter(ban)));
        Until([&] { return Match().CurrentDraftState == DRAFT_STATE::PICKPHASE; });
        while (Match().IsPickable()) {
            ASSERT_TRUE(Match().IsMyTurn()) << "the house picks at once on its turns";
            ASSERT_FALSE(Free().empty());
            const int pick = Free().front();
            ASSERT_TRUE(Ask(CPvpWebRequest_PickCharacter(pick)));
            Until([&] { return Match().IsExistPick(pick) && (Match().IsMyTurn() || !Match().IsPickable()); });
        }
        Until([&] { return Match().CurrentDraftState == DRAFT_STATE::LASTBANPHASE; });
    }

    void Claim(const std::string& what) {
        ASSERT_FALSE(Screen->Prompts.empty()) << what;
        Screen->Prompts.clear();
    }
};

}  // namespace

TEST_F(RealtimeMatchServerTest, TheDraftRunsInTheServersOrderAndRefusesWhatItsRulesDoNotAllow) {
    EnterGame();
    const auto me = Side(TEAM_TYPE::USER);
    const auto house = Side(TEAM_TYPE::ENEMY);
    ASSERT_TRUE(me && house);
    EXPECT_EQ(Match().GetMatchUserUID(0), Manager().MyMatchUserUID) << "the player picks first";

    // Nothing is picked before the bans, and a ban names a hero that exists.
    EXPECT_FALSE(Ask(CPvpWebRequest_PickCharacter(Free().front())));
    EXPECT_FALSE(Ask(CPvpWebRequest_BanCharacter(123)));
    EXPECT_FALSE(Ask(CPvpWebRequest_BanCharacter(OneStarHero))) << "a hero of one star is never drafted";
    // The house has banned already, but nobody sees it before the player has banned too.
    EXPECT_EQ(house->GetPrebanCharacterID(), 0);

    const int ban = house->m_CharacterList.front()->ID();
    ASSERT_TRUE(Ask(CPvpWebRequest_BanCharacter(ban)));
    Until([&] { return Match().CurrentDraftState == DRAFT_STATE::PICKPHASE; });
    EXPECT_EQ(me->GetPrebanCharacterID(), ban);
    const int houseBan = house->GetPrebanCharacterID();
    EXPECT_NE(houseBan, 0);
    EXPECT_FALSE(Ask(CPvpWebRequest_BanCharacter(ban))) << "one ban each";

    // A banned hero, a hero the player does not own and one the house took are all refused.
    EXPECT_FALSE(Ask(CPvpWebRequest_PickCharacter(houseBan)));
    EXPECT_FALSE(Ask(CPvpWebRequest_PickCharacter(ban)));
    ASSERT_TRUE(Ask(CPvpWebRequest_PickCharacter(Free().front())));
    Until([&] { return house->m_PickCharacterIDList.size() == 2; });
    EXPECT_FALSE(Ask(CPvpWebRequest_PickCharacter(house->m_PickCharacterIDList.front())));
    for (const int id : house->m_PickCharacterIDList) EXPECT_TRUE(house->GetCharacterData(id)) << "its own heroes";

    while (Match().IsPickable()) {
        const int pick = Free().front();
        ASSERT_TRUE(Ask(CPvpWebRequest_PickCharacter(pick)));
        Until([&] { return Match().IsExistPick(pick) && (Match().IsMyTurn() || !Match().IsPickable()); });
    }
    Until([&] { return Match().CurrentDraftState == DRAFT_STATE::LASTBANPHASE; });
    EXPECT_EQ(me->m_PickCharacterIDList.size(), 5u);
    EXPECT_EQ(house->m_PickCharacterIDList.size(), 5u);
    EXPECT_FALSE(Ask(CPvpWebRequest_PickCharacter(Free().front()))) << "the picks are over";

    // The last ban takes one of the house's picks, but never the guarded third.
    EXPECT_FALSE(Ask(CPvpWebRequest_LastBanCharacter(me->m_PickCharacterIDList.front())));
    EXPECT_FALSE(Ask(CPvpWebRequest_LastBanCharacter(house->m_PickCharacterIDList.at(2))));
    const int lastBan = house->m_PickCharacterIDList.front();
    ASSERT_TRUE(Ask(CPvpWebRequest_LastBanCharacter(lastBan)));
    Until([&] { return Match().CurrentDraftState == DRAFT_STATE::DECKPOSITION; });
    EXPECT_EQ(me->GetLastbanCharacterID(), lastBan);
    EXPECT_EQ(house->GetBattleCharacters().size(), 4u);
    EXPECT_FALSE(house->GetBattleCharacter(lastBan));
    EXPECT_NE(me->m_PickCharacterIDList.at(2), house->GetLastbanCharacterID()) << "the guarded slot is spared";

    // The team is the one drafted, in any order, with an ace of its own.
    std::vector<int> team;
    for (const auto& character : me->GetBattleCharacters()) team.push_back(character->ID());
    ASSERT_EQ(team.size(), 4u);
    CPvpWebRequest_DeckPosition wrong;
    wrong.CharList = {team[0], team[1], team[2], lastBan};
    wrong.AceCharID = team[0];
    EXPECT_FALSE(Ask(wrong));
    std::ranges::reverse(team);
    CPvpWebRequest_DeckPosition position;
    position.CharList = team;
    position.AceCharID = team[1];
    ASSERT_TRUE(Ask(position));
    Until([&] { return Match().CurrentDraftState == DRAFT_STATE::COMPLETE; });
    EXPECT_EQ(me->m_nLeaderCharacterID, team[1]);
    EXPECT_EQ(me->GetBattleCharacters().front()->ID(), team[0]);
    Claim("the refusals were shown");
}

TEST_F(RealtimeMatchServerTest, TheServerDecidesTheBattleAndAForgedMoveOrResultIsRefused) {
    EnterGame();
    Draft();
    const auto me = Side(TEAM_TYPE::USER);
    const auto house = Side(TEAM_TYPE::ENEMY);
    ASSERT_TRUE(Ask(CPvpWebRequest_LastBanCharacter(house->m_PickCharacterIDList.front())));
    Until([&] { return Match().CurrentDraftState == DRAFT_STATE::DECKPOSITION; });
    CPvpWebRequest_DeckPosition position;
    for (const auto& character : me->GetBattleCharacters()) position.CharList.push_back(character->ID());
    position.AceCharID = position.CharList.front();
    ASSERT_TRUE(Ask(position));
    Until([&] { return Match().CurrentDraftState == DRAFT_STATE::COMPLETE; });
    ASSERT_TRUE(Ask(CPvpWebRequest_GameReady()));
    Until([&] { return Match().IsGameReady(); });

    const int64_t mine = me->GetBattleCharacters().front()->UID;
    const int64_t theirs = house->GetBattleCharacters().front()->UID;
    WSBattleLog log;
    for (const auto& character : me->GetBattleCharacters()) log.HpListAtkTeam[character->UID] = 100;
    for (const auto& character : house->GetBattleCharacters()) log.HpListDefTeam[character->UID] = 100;

    // The house's turn: the server gives it and plays it, on the player's weakest unit.
    log.AttackerUID = theirs;
    log.TurnIndex = 1;
    log.HpListAtkTeam[mine] = 40;
    CPvpWebRequest_SkillTurn turn;
    turn.BattleLog = log;
    turn.MatchUserUID = Manager().MyMatchUserUID;  // a false claim: the server knows whose unit it is
    ASSERT_TRUE(Ask(turn));
    Until([&] { return Match().IngameSkillQueue.size() >= 2; });
    EXPECT_EQ(Match().IngameSkillQueue.at(0).TurnMatchUserUID, house->MatchUserUID());
    EXPECT_EQ(Match().IngameSkillQueue.at(1).SrcCharUID, theirs);
    EXPECT_EQ(Match().IngameSkillQueue.at(1).TgtCharUID, mine);
    // The player cannot command the house's unit.
    CPvpWebRequest_UseSkill forged;
    forged.SrcCharUID = theirs;
    forged.TgtCharUID = theirs;
    EXPECT_FALSE(Ask(forged));

    // Nobody has fallen: a claimed win is refused, and so is one the logs contradict.
    CPvpWebRequest_Result claim;
    claim.WinnerUID = Manager().MyMatchUserUID;
    EXPECT_FALSE(Ask(claim));
    for (const auto& character : me->GetBattleCharacters()) log.HpListAtkTeam[character->UID] = 0;
    CPvpWebRequest_SkillResult result;
    result.BattleLog = log;
    ASSERT_TRUE(Ask(result));
    EXPECT_FALSE(Ask(claim)) << "the player's units have all fallen";
    EXPECT_EQ(Match().WinnerUID, 0);

    claim.WinnerUID = house->MatchUserUID();
    ASSERT_TRUE(Ask(claim));
    Until([&] { return Match().WinnerUID != 0; });
    EXPECT_EQ(Match().WinnerUID, house->MatchUserUID());
    ASSERT_TRUE(Manager().GetMyUserData());
    EXPECT_EQ(Manager().GetMyUserData()->Lose(), 4);
    EXPECT_EQ(Manager().GetMyUserData()->TierPoint(), 270) << "a defeat in the third tier costs 10";
    EXPECT_FALSE(Ask(CPvpWebRequest_PickCharacter(1))) << "the match is over";
    Claim("the refusals were shown");
    ExpectAgreement();
}

TEST_F(RealtimeMatchServerTest, AStepLeftToRunOutIsChosenByTheServerAndTheFourthLosesByPenalty) {
    const DateTime start = Local.Now();
    EnterGame();
    const auto me = Side(TEAM_TYPE::USER);
    const auto house = Side(TEAM_TYPE::ENEMY);
    const auto poll = [&] { ASSERT_TRUE(Ask(CPvpWebRequest_RoomPolling())); };

    // Within its time nothing is chosen for the player.
    Local.SetTime(start.AddSeconds(20));
    poll();
    EXPECT_EQ(Side(TEAM_TYPE::USER)->GetPrebanCharacterID(), 0);
    EXPECT_NE(Match().CurrentDraftState, DRAFT_STATE::PICKPHASE);

    // Past it, the server bans for the player, and the picks begin.
    Local.SetTime(start.AddSeconds(24));
    poll();
    Until([&] { return Match().CurrentDraftState == DRAFT_STATE::PICKPHASE; });
    EXPECT_NE(me->GetPrebanCharacterID(), 0);
    EXPECT_TRUE(house->GetCharacterData(me->GetPrebanCharacterID())) << "one of the house's own";

    // Each pick turn has its own time; a late pick is refused once the server has made it.
    Local.SetTime(start.AddSeconds(24 + 34));
    poll();
    Until([&] { return me->m_PickCharacterIDList.size() == 1 && house->m_PickCharacterIDList.size() == 2; });
    Local.SetTime(start.AddSeconds(24 + 68));
    poll();
    Until([&] { return me->m_PickCharacterIDList.size() == 2 && Match().IsMyTurn(); });
    EXPECT_EQ(Match().WinnerUID, 0) << "three choices are a warning only";

    Local.SetTime(start.AddSeconds(24 + 102));
    const auto late = Manager().Request(CPvpWebRequest_PickCharacter(Free().front()));
    Until([&] { return Match().WinnerUID != 0; });
    EXPECT_EQ(Match().WinnerUID, house->MatchUserUID());
    EXPECT_TRUE(Match().IsPenaltyGiveUp);
    EXPECT_EQ(Match().GiveupUID, Manager().MyMatchUserUID);
    Until([&] { return late->IsDone; });
    EXPECT_FALSE(late->IsSucceeded) << "the match was over before the pick";
    ASSERT_TRUE(Manager().GetMyUserData());
    EXPECT_EQ(Manager().GetMyUserData()->Lose(), 4);
    Claim("the late pick was refused");
}

TEST_F(RealtimeMatchServerTest, APlayerWhoLeavesDuringTheDraftHasLostTheMatch) {
    EnterGame();
    ASSERT_TRUE(Ask(CPvpWebRequest_BanCharacter(Side(TEAM_TYPE::ENEMY)->m_CharacterList.front()->ID())));
    Until([&] { return Match().CurrentDraftState == DRAFT_STATE::PICKPHASE; });
    Manager().PvpLogout();

    // Back in, the standing counts the defeat and the old match is gone.
    Manager().Run(Manager().StartPvpLogin());
    Until([&] { return Manager().IsLogin; });
    ASSERT_TRUE(Ask(CPvpWebRequest_PvpUserInfo()));
    ASSERT_TRUE(Manager().GetMyUserData());
    EXPECT_EQ(Manager().GetMyUserData()->Lose(), 4);
    EXPECT_EQ(Manager().GetMyUserData()->TierPoint(), 270);
}

namespace {

/// A connection of the player's own to the battle server, which can be lost without a goodbye.
class BattlePeer {
public:
    BattlePeer()
        : m_Socket({.Url = CProjectSetting::PVP_SERVER_URL(),
                    .OnMessage = [this](const std::string& text) { m_Frames.push_back(Json::Parse(text)); }}) {}

    /// The first answer or notice of that command.
    Json Await(PVP_COMMAND command) {
        Json found;
        EXPECT_TRUE(StepUntilReally([&] {
            while (!m_Frames.empty()) {
                const Json frame = m_Frames.front();
                m_Frames.pop_front();
                if (frame["Command"].AsInt64() == int(command)) return found = frame, true;
            }
            return false;
        })) << int(command);
        return found;
    }

    Json Ask(PVP_COMMAND command, Json::Object members = {}) {
        members.emplace_back("Command", int(command));
        m_Socket.Send(Json(std::move(members)).ToString());
        return Await(command);
    }

    int64_t LogIn() {
        return Ask(PVP_COMMAND::PVP_LOGIN, {{"SessionID", CNetwork::Instance()->SessionID()}})["MatchUID"].AsInt64();
    }

    void Say(PVP_COMMAND command) { m_Socket.Send(Json(Json::Object{{"Command", int(command)}}).ToString()); }

private:
    std::deque<Json> m_Frames;
    WebSocket m_Socket;
};

}  // namespace

// A connection lost in the middle of a match leaves the match waiting: the player who logs in again within the grace
// takes it up where it stood. One who says goodbye first has lost it.
TEST_F(RealtimeMatchServerTest, AMatchWaitsForAPlayerWhoseConnectionWasLost) {
    Manager().PvpLogout();
    const auto start = [] {
        auto peer = std::make_unique<BattlePeer>();
        EXPECT_EQ(peer->LogIn(), 0);
        peer->Ask(PVP_COMMAND::PVP_REGISTER_MATCH_WAIT, {{"LeagueType", int(PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE)}});
        const int64_t match = peer->Await(PVP_COMMAND::PVP_NOTI_MATCH_CATCH)["MatchUID"].AsInt64();
        EXPECT_GT(match, 0);
        return std::pair{std::move(peer), match};
    };
    const auto entered = [](BattlePeer& peer) {
        return peer.Ask(PVP_COMMAND::PVP_GAME_ENTER)["code"].AsInt64() != int(MATCH_ERROR_LOG::MEL_NOT_MATCH);
    };

    auto [lost, match] = start();
    lost.reset();
    {
        BattlePeer back;
        EXPECT_EQ(back.LogIn(), match);
        EXPECT_TRUE(entered(back));
        back.Say(PVP_COMMAND::PVP_LOGOUT);
    }
    auto [left, other] = start();
    EXPECT_NE(other, match) << "the match left with a goodbye is over";
}
