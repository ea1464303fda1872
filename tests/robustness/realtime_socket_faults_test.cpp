// Each request that the league, draft and friendly-room windows send over the battle server's socket, failed in each
// way a connection or a server fails one: the player is told or the request is sent again, and afterwards the game and
// the server agree on the draft, the room, the queue and the saved presets, and on the account.

#include "data/pvp/pvp_tables.h"
#include "engine/io/crypto.h"
#include "features/realtime/messages/match_messages.h"
#include "features/realtime/messages/room_messages.h"
#include "features/realtime/messages/session_messages.h"
#include "features/realtime/model/match.h"
#include "features/realtime/model/participant.h"
#include "features/realtime/model/room.h"
#include "features/realtime/model/tactics.h"
#include "features/realtime/realtime_manager.h"
#include "request_faults.h"
#include "support/network_test.h"
#include "support/realtime_test.h"

#include <algorithm>
#include <functional>
#include <string>

namespace {

/// The ways a frame of the socket fails: the connection closes before the server carries it out or after, the server
/// fails it, or its answer cannot be read.
const RequestFailure SocketFailures[] = {
    {"ClosedBeforeAnswer", FaultKind::HangUp, 0},
    {"ClosedAfterCommit", FaultKind::Drop, 0},
    {"ServerError", FaultKind::Status, 500},
    {"Garbage", FaultKind::Garbage, 0},
};

/// A tactics-league preset hero, and two presets of its own that it may wear.
constexpr int PresetHero = 2000001;
const std::vector<int> PresetChoice = {8212002, 8212005, 8211003, 8211004, 0};

class SocketFaults;

struct SocketRequest {
    const char* name;
    /// Sends the request through the failure, and checks that both sides agree on what it was about.
    void (*walk)(SocketFaults& test, const RequestFailure& failure);
};

class SocketFaults : public RequestFaultTest<SocketFaults>,
                     public testing::WithParamInterface<std::tuple<SocketRequest, RequestFailure>> {
public:
    SocketFaults() : RequestFaultTest("realtime-socket") {
        Local.PutInState(CPlayer::UserUID(), "pvp-realtime");
        LoadAccount();
    }

    void ExpectAccountAgreement() {
        LoadAccount();
        ExpectAgreement();
    }

    ~SocketFaults() override {
        if (!CPVPRealTimeManager::IsNull()) Manager().Restart();
    }

    CPVPRealTimeManager& Manager() { return CPVPRealTimeManager::PRMInstance(); }
    CPvpRealtimeMatch& Match() { return Manager().PvpRealtimeMatch(); }
    Shared<CPvpUserMatchInfo> Side(TEAM_TYPE side) { return Match().GetMatchInfo(side); }

    void LogIn(MATCH_TYPE type, PVP_REALTIME_LEAGUE_TYPE league) {
        Manager().SetPvpRealtimeEnterData(
            {type,
             type == MATCH_TYPE::FRIENDLY
                 ? PvpTables::Instance().GetPvpRealtimeScheduleTemplet(CPVPRealTimeManager::PVP_REALTIME_FRIEND_ID)
                 : PvpTables::Instance().GetCurrentPvpRealtimeWeekSchedule(league, false)});
        Manager().Run(Manager().StartPvpLogin());
        Until([&] { return Manager().IsLogin; });
    }

    /// Logged in again when the failure ended the session.
    void BackIn() {
        Answer();
        (void)StepUntilReally([] { return false; }, 1);
        if (!Manager().IsLogin) {
            Manager().Run(Manager().StartPvpLogin());
            Until([&] { return Manager().IsLogin; });
        }
        ASSERT_TRUE(Ask(CPvpWebRequest_PvpUserInfo()));
        Answer();
    }

    template <class R>
    bool Ask(R request) {
        return AskBattleServer(std::move(request), 40);
    }

    void Until(const std::function<bool()>& done) { ASSERT_TRUE(StepUntilReally(done, 40)); }

    /// Answers yes to whatever the player is asked.
    bool Answer() {
        bool told = false;
        told |= Screen->PressAll(true);
        return told;
    }

    /// Sends it with the fault armed on its frame. The player must hear of the failure, or the frame must have gone
    /// out again.
    template <class R>
    Failed Through(R request, const RequestFailure& failure) {
        const std::string path = fmt::format("Pvp/{}", int(R().Command));
        const int before = Local.Count(path);
        Local.Inject({path, failure.kind, failure.value, 1});
        const auto sent = Manager().Request(std::move(request));
        bool told = false;
        EXPECT_TRUE(StepUntilReally(
            [&] {
                told = Answer() || told;
                return sent->IsDone;
            },
            40))
            << path << " did not end";
        told = Answer() || told;
        EXPECT_TRUE(told || Local.Count(path) - before > 1)
            << path << ": the player heard nothing of the failure, and nothing was sent again";
        Local.ClearFaults();
        TakeError("");
        return {sent->IsSucceeded, told};
    }

    // The draft against the house's player

    void EnterGame() {
        LogIn(MATCH_TYPE::NORMAL, PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE);
        EnterMasterLeagueMatch(40);
    }

    int HouseHero() { return Side(TEAM_TYPE::ENEMY)->m_CharacterList.front()->ID(); }

    int FreeHero() {
        for (const auto& character : Side(TEAM_TYPE::USER)->m_CharacterList)
            if (character->Star() >= 2 && Match().CanSelectCharacter(character->ID())) return character->ID();
        ADD_FAILURE() << "no hero is left to pick";
        return 0;
    }

    void ToPicks() {
        ASSERT_TRUE(Ask(CPvpWebRequest_BanCharacter(HouseHero())));
        Until([&] { return Match().CurrentDraftState == DRAFT_STATE::PICKPHASE; });
    }

    void ToLastBan() {
        ToPicks();
        while (Match().IsPickable()) {
            const int pick = FreeHero();
            ASSERT_TRUE(Ask(CPvpWebRequest_PickCharacter(pick)));
            Until([&] { return Match().IsExistPick(pick) && (Match().IsMyTurn() || !Match().IsPickable()); });
        }
        Until([&] { return Match().CurrentDraftState == DRAFT_STATE::LASTBANPHASE; });
    }

    CPvpWebRequest_DeckPosition Position() {
        std::vector<int> team;
        for (const auto& character : Side(TEAM_TYPE::USER)->GetBattleCharacters()) team.push_back(character->ID());
        CPvpWebRequest_DeckPosition position;
        position.CharList = team;
        position.AceCharID = team.empty() ? 0 : team.back();
        return position;
    }

    /// The game and the server agree on the draft once the failure is over: either the player is still in the match
    /// and it goes on to `next` as the server moves it, or the match is over for both, lost by the rules, and the
    /// player may queue for another.
    void ExpectDraftAgreement(DRAFT_STATE next, const std::function<bool()>& moved) {
        const int64_t match = Match().MatchUID;
        BackIn();
        if (Match().IsMatchStarted && Match().MatchUID == match && Match().WinnerUID == 0) {
            Until([&] { return Match().CurrentDraftState >= next; });
            EXPECT_TRUE(moved()) << "the game shows a move that the server did not make";
        } else {
            ASSERT_TRUE(Manager().GetMyUserData());
            EXPECT_EQ(Manager().GetMyUserData()->Lose(), 4) << "the match that ended counts as lost, once";
            CPvpWebRequest_RegisterMatchWait wait;
            wait.MatchUserUID = Manager().MyMatchUserUID;
            wait.LeagueType = PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE;
            ASSERT_TRUE(Ask(wait)) << "the server still holds the player in the old match";
            Until([&] { return Match().IsMatchStarted && Match().MatchUID != match; });
            // The payment of a match lost so is never told to the game, which hears of it with the account.
            LoadAccount();
        }
        ExpectAgreement();
    }

    // The friendly rooms

    /// A room of the house's that the list shows, open to anyone.
    int64_t OpenHouseRoom() {
        EXPECT_TRUE(Ask(CPvpWebRequest_RoomList()));
        for (const auto& room : Manager().PvpRealtimeRoom().OrderedRoomList())
            if (!room->IsPrivate) return room->MatchUID;
        ADD_FAILURE() << "the list shows no open room";
        return 0;
    }

    /// The player's own room, where the house's player has come in; both are picked to fight and the player is
    /// ready, so that the room may start its match.
    void OpenRoomReadyToStart() {
        LogIn(MATCH_TYPE::FRIENDLY, PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE);
        CPvpWebRequest_RoomCreate create;
        create.Name = Crypto::ToBase64("Rooftop duel");
        ASSERT_TRUE(Ask(create));
        const auto room = [&] { return Manager().PvpRealtimeRoom().CurrentRoomData; };
        Until([&] { return room() && room()->GetRoomUserList().size() == 2; });
        CPvpWebRequest_RoomPickUser pick;
        for (const auto& user : room()->GetRoomUserList()) pick.BattleUserList.push_back({user->MatchUserUID, false});
        ASSERT_TRUE(Ask(pick));
        CPvpWebRequest_RoomReady ready;
        ready.Ready = true;
        ASSERT_TRUE(Ask(ready));
        Until([&] { return room()->CanStart(); });
    }

    /// Whether the server holds the player in a room: one that is in none may open a room of their own.
    void ExpectRoomAgreement() {
        BackIn();
        const bool held = bool(Manager().PvpRealtimeRoom().CurrentRoomData);
        if (held) {
            ASSERT_TRUE(Ask(CPvpWebRequest_RoomExit())) << "the game shows a room that the server does not hold";
        }
        CPvpWebRequest_RoomCreate create;
        create.Name = Crypto::ToBase64("After the failure");
        EXPECT_TRUE(Ask(create)) << "the server holds the player in a room that the game does not show";
        Answer();
        ExpectAgreement();
    }
};

struct SocketWalks {
    static void Ban(SocketFaults& test, const RequestFailure& failure) {
        test.EnterGame();
        const int ban = test.HouseHero();
        test.Through(CPvpWebRequest_BanCharacter(ban), failure);
        test.ExpectDraftAgreement(DRAFT_STATE::PICKPHASE,
                                  [&] { return test.Side(TEAM_TYPE::USER)->GetPrebanCharacterID() == ban; });
    }
    static void Pick(SocketFaults& test, const RequestFailure& failure) {
        test.EnterGame();
        test.ToPicks();
        const int pick = test.FreeHero();
        test.Through(CPvpWebRequest_PickCharacter(pick), failure);
        test.ExpectDraftAgreement(DRAFT_STATE::PICKPHASE,
                                  [&] { return StepUntilReally([&] { return test.Match().IsExistPick(pick); }, 5); });
    }
    static void LastBan(SocketFaults& test, const RequestFailure& failure) {
        test.EnterGame();
        test.ToLastBan();
        const int ban = test.Side(TEAM_TYPE::ENEMY)->m_PickCharacterIDList.front();
        test.Through(CPvpWebRequest_LastBanCharacter(ban), failure);
        test.ExpectDraftAgreement(DRAFT_STATE::DECKPOSITION, [&] {
            return test.Side(TEAM_TYPE::USER)->GetLastbanCharacterID() != 0 &&
                   !test.Side(TEAM_TYPE::ENEMY)
                        ->GetBattleCharacter(test.Side(TEAM_TYPE::USER)->GetLastbanCharacterID());
        });
    }
    static void OrderAndAce(SocketFaults& test, const RequestFailure& failure) {
        test.EnterGame();
        test.ToLastBan();
        ASSERT_TRUE(
            test.Ask(CPvpWebRequest_LastBanCharacter(test.Side(TEAM_TYPE::ENEMY)->m_PickCharacterIDList.front())));
        test.Until([&] { return test.Match().CurrentDraftState == DRAFT_STATE::DECKPOSITION; });
        const auto position = test.Position();
        test.Through(position, failure);
        test.ExpectDraftAgreement(DRAFT_STATE::COMPLETE,
                                  [&] { return test.Side(TEAM_TYPE::USER)->m_nLeaderCharacterID != 0; });
    }
    static void Queue(SocketFaults& test, const RequestFailure& failure) {
        test.LogIn(MATCH_TYPE::NORMAL, PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE);
        CPvpWebRequest_RegisterMatchWait wait;
        wait.MatchUserUID = test.Manager().MyMatchUserUID;
        wait.LeagueType = PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE;
        test.Through(wait, failure);
        // Matched at once by the house, or not queued at all: the game knows which.
        test.BackIn();
        if (!test.Match().IsMatchStarted) {
            EXPECT_FALSE(test.Ask(CPvpWebRequest_GameEnter())) << "the server matched a player who never heard of it";
            test.Answer();
        } else {
            EXPECT_TRUE(test.Ask(CPvpWebRequest_GameEnter())) << "the game shows a match that the server does not hold";
        }
        test.ExpectAccountAgreement();
    }
    static void RoomList(SocketFaults& test, const RequestFailure& failure) {
        test.LogIn(MATCH_TYPE::FRIENDLY, PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE);
        test.Through(CPvpWebRequest_RoomList(), failure);
        test.ExpectRoomAgreement();
    }
    static void RoomEnter(SocketFaults& test, const RequestFailure& failure) {
        test.LogIn(MATCH_TYPE::FRIENDLY, PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE);
        CPvpWebRequest_RoomEnter enter;
        enter.MatchUID = test.OpenHouseRoom();
        test.Through(enter, failure);
        test.ExpectRoomAgreement();
    }
    static void RoomStart(SocketFaults& test, const RequestFailure& failure) {
        test.OpenRoomReadyToStart();
        const int64_t room = test.Match().MatchUID;
        const auto failed = test.Through(CPvpWebRequest_RoomStart(), failure);
        // A start that the server failed ends the session, as the player is told, and the room with it.
        if (failure.kind == FaultKind::Status) {
            EXPECT_TRUE(failed.told);
            return test.ExpectRoomAgreement();
        }
        // The start's answer comes with the match's catch: lost with the connection, the match is not lost with it.
        // The game connects again, names its room and hears the catch.
        test.BackIn();
        test.Until([&] { return test.Match().IsMatchStarted; });
        EXPECT_EQ(test.Match().MatchUID, room);
        EXPECT_TRUE(test.Ask(CPvpWebRequest_GameEnter())) << "the game shows a match that the server does not hold";
        test.Answer();
        test.ExpectAccountAgreement();
    }
    static void PresetSave(SocketFaults& test, const RequestFailure& failure) {
        test.LogIn(MATCH_TYPE::NORMAL, PVP_REALTIME_LEAGUE_TYPE::TACTICS_LEAGUE);
        ASSERT_TRUE(test.Ask(CPvpWebRequest_TacticsInfo()));
        CPvpWebRequest_PresetUpdate update;
        update.PresetEquipList = {{PresetHero, PresetChoice}};
        const auto failed = test.Through(update, failure);
        const auto held = [&] {
            std::vector<int> ids;
            for (const auto& set : test.Manager().PvPRealtimeTactics().GetOwnedPVPPresetEquipTempletList(PresetHero))
                ids.push_back(set->ID);
            std::ranges::sort(ids);
            return ids;
        };
        // A session that the failure ended lets go of the presets, to hear them again with the next one.
        const std::vector<int> shown = held();
        if (failed.told) EXPECT_TRUE(shown.empty());
        test.BackIn();
        ASSERT_TRUE(test.Ask(CPvpWebRequest_TacticsInfo()));
        if (!failed.told) EXPECT_EQ(shown, held()) << "the game shows presets that the server does not keep";
        test.ExpectAccountAgreement();
    }
};

const SocketRequest SocketRequests[] = {
    {"Ban", SocketWalks::Ban},
    {"Pick", SocketWalks::Pick},
    {"LastBan", SocketWalks::LastBan},
    {"OrderAndAce", SocketWalks::OrderAndAce},
    {"Queue", SocketWalks::Queue},
    {"RoomList", SocketWalks::RoomList},
    {"RoomEnter", SocketWalks::RoomEnter},
    {"RoomStart", SocketWalks::RoomStart},
    {"PresetSave", SocketWalks::PresetSave},
};

TEST_P(SocketFaults, IsToldOrSentAgainAndLeavesBothSidesAgreed) {
    const auto& [request, failure] = GetParam();
    request.walk(*this, failure);
}

INSTANTIATE_TEST_SUITE_P(RealtimeSocket, SocketFaults,
                         testing::Combine(testing::ValuesIn(SocketRequests), testing::ValuesIn(SocketFailures)),
                         FaultCaseName);

}  // namespace
