#include "base/json.h"
#include "battle/buffs/buff.h"
#include "battle/buffs/buff_manager.h"
#include "battle/flow/dungeon_scene.h"
#include "battle/flow/states/state_battle.h"
#include "battle/rules/battle_manager.h"
#include "battle/units/character_battle.h"
#include "data/battle/battle_tables.h"
#include "data/dungeons/stage_tables.h"
#include "data/pvp/pvp_tables.h"
#include "engine/io/crypto.h"
#include "engine/net/web_socket.h"
#include "features/realtime/messages/match_messages.h"
#include "features/realtime/messages/room_messages.h"
#include "features/realtime/messages/session_messages.h"
#include "features/realtime/model/match.h"
#include "features/realtime/model/participant.h"
#include "features/realtime/model/room.h"
#include "features/realtime/realtime_manager.h"
#include "foundation/text.h"
#include "net/project_setting.h"
#include "player/characters/character_data.h"
#include "player/player.h"
#include "server/realtime_match.h"
#include "server/server_test.h"
#include "support/network_test.h"
#include "support/realtime_test.h"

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
        return AskBattleServer(std::move(request));
    }

    void Until(const std::function<bool()>& done) { ASSERT_TRUE(StepUntilReally(done)); }

    void EnterGame() { EnterMasterLeagueMatch(); }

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

    /// Through the whole draft to a battle that both sides are ready for.
    void ReadyForBattle() {
        Draft();
        ASSERT_TRUE(Ask(CPvpWebRequest_LastBanCharacter(Side(TEAM_TYPE::ENEMY)->m_PickCharacterIDList.front())));
        Until([&] { return Match().CurrentDraftState == DRAFT_STATE::DECKPOSITION; });
        CPvpWebRequest_DeckPosition position;
        for (const auto& character : Side(TEAM_TYPE::USER)->GetBattleCharacters())
            position.CharList.push_back(character->ID());
        position.AceCharID = position.CharList.front();
        ASSERT_TRUE(Ask(position));
        Until([&] { return Match().CurrentDraftState == DRAFT_STATE::COMPLETE; });
        ASSERT_TRUE(Ask(CPvpWebRequest_GameReady()));
        Until([&] { return Match().IsGameReady(); });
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
    EXPECT_FALSE(Ask(CPvpWebRequest_BanCharacter(house->m_CharacterList.back()->ID()))) << "one ban each";
    EXPECT_TRUE(Ask(CPvpWebRequest_BanCharacter(ban))) << "the ban sent again after a lost answer is the one made";
    EXPECT_EQ(me->GetPrebanCharacterID(), ban);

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
    ReadyForBattle();
    const auto me = Side(TEAM_TYPE::USER);
    const auto house = Side(TEAM_TYPE::ENEMY);

    const int64_t mine = me->GetBattleCharacters().front()->UID;
    const int64_t theirs = house->GetBattleCharacters().front()->UID;
    RealtimeHealth health = HealthOfTheBattle(Match());

    // The player's turn: its unit strikes, and a counter leaves it the weakest of its side.
    CPvpWebRequest_SkillTurn turn;
    turn.BattleLog = HealthReport(Match(), health, 1, mine);
    ASSERT_TRUE(Ask(turn));
    CPvpWebRequest_UseSkill use;
    use.SrcCharUID = mine;
    use.TgtCharUID = theirs;
    ASSERT_TRUE(Ask(use));
    CPvpWebRequest_SkillResult countered;
    countered.BattleLog = HealthReport(Match(), health, 1, mine);
    countered.BattleLog.HpListAtkTeam[mine] = 1;
    health.Take(countered.BattleLog);
    ASSERT_TRUE(Ask(countered));

    // The house's turn: the server gives it and plays it, on the player's weakest unit.
    turn.BattleLog = HealthReport(Match(), health, 2, theirs);
    turn.MatchUserUID = Manager().MyMatchUserUID;  // a false claim: the server knows whose unit it is
    ASSERT_TRUE(Ask(turn));
    const auto& queue = Match().IngameSkillQueue;
    const auto housePlays = [&] {
        return std::ranges::find(queue, theirs, &CPvpRealtimeMatch::SkillTurnElement::SrcCharUID);
    };
    Until([&] { return housePlays() != queue.end(); });
    EXPECT_EQ((housePlays() - 1)->TurnMatchUserUID, house->MatchUserUID());
    EXPECT_EQ(housePlays()->TgtCharUID, mine);
    // The player cannot command the house's unit.
    CPvpWebRequest_UseSkill forged;
    forged.SrcCharUID = theirs;
    forged.TgtCharUID = theirs;
    EXPECT_FALSE(Ask(forged));

    // Nobody has fallen: a claimed win is refused.
    CPvpWebRequest_Result claim;
    claim.WinnerUID = Manager().MyMatchUserUID;
    EXPECT_FALSE(Ask(claim));

    // The house's units strike turn after turn until the player's have all fallen.
    CPvpWebRequest_SkillResult result;
    result.BattleLog = StrikeEveryone(Match(), health, 2, theirs);
    ASSERT_TRUE(Ask(result));
    for (int index = 3; health.Standing(0) > 0 && index < 100; ++index) {
        const int64_t attacker = StandingUnit(Match(), health, TEAM_TYPE::ENEMY);
        turn.BattleLog = HealthReport(Match(), health, index, attacker);
        ASSERT_TRUE(Ask(turn));
        result.BattleLog = StrikeEveryone(Match(), health, index, attacker);
        ASSERT_TRUE(Ask(result));
    }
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

// The server holds every unit's health from the start of the battle. A report may lower it only by what the skill of
// the unit whose turn it is could deal; a unit that no report has listed keeps its health. A report that breaks this,
// and a win claimed from it, are refused, and the player's standing is as it was.
TEST_F(RealtimeMatchServerTest, AForgedBattleReportIsRefusedAndAWinClaimedFromItChangesNoStanding) {
    EnterGame();
    ReadyForBattle();
    ASSERT_TRUE(Ask(CPvpWebRequest_PvpUserInfo()));
    const auto standing = [&] {
        const auto user = Manager().GetMyUserData();
        return std::tuple(user->TierPoint(), user->Win(), user->Lose());
    };
    const auto before = standing();
    const auto me = Side(TEAM_TYPE::USER);
    const auto house = Side(TEAM_TYPE::ENEMY);
    const int64_t mine = me->GetBattleCharacters().front()->UID;
    const int64_t theirs = house->GetBattleCharacters().front()->UID;
    RealtimeHealth health = HealthOfTheBattle(Match());
    CPvpWebRequest_Result claim;
    claim.WinnerUID = Manager().MyMatchUserUID;

    // Right after the draft, one result that lists only the player's units, at full health: the house's stand still.
    CPvpWebRequest_SkillResult onlyMine;
    for (const auto& unit : me->GetBattleCharacters()) onlyMine.BattleLog.HpListAtkTeam[unit->UID] = unit->MaxHP();
    ASSERT_TRUE(Ask(onlyMine)) << "it lowers nothing";
    EXPECT_FALSE(Ask(claim)) << "the house's units were never listed, not felled";

    const auto felling = [&](int turn, int64_t attacker, TEAM_TYPE side) {
        WSBattleLog log = HealthReport(Match(), health, turn, attacker);
        for (auto& [uid, hp] : side == TEAM_TYPE::USER ? log.HpListAtkTeam : log.HpListDefTeam) hp = 0;
        return log;
    };
    CPvpWebRequest_SkillResult early;
    early.BattleLog = felling(0, 0, TEAM_TYPE::ENEMY);
    EXPECT_FALSE(Ask(early)) << "nothing is dealt before the first turn";

    // The player's turn begins; its start hurts nobody but the unit whose turn it is.
    CPvpWebRequest_SkillTurn hurtsAnother;
    hurtsAnother.BattleLog = HealthReport(Match(), health, 1, mine);
    hurtsAnother.BattleLog.HpListDefTeam[theirs] -= 1;
    EXPECT_FALSE(Ask(hurtsAnother));
    CPvpWebRequest_SkillTurn turn;
    turn.BattleLog = HealthReport(Match(), health, 1, mine);
    ASSERT_TRUE(Ask(turn));

    // Its result strikes nobody of the player's side but the acting unit; the house unit that it fells has no turn.
    CPvpWebRequest_SkillResult allyStruck;
    allyStruck.BattleLog = HealthReport(Match(), health, 1, mine);
    allyStruck.BattleLog.HpListAtkTeam[me->GetBattleCharacters().at(1)->UID] = 0;
    EXPECT_FALSE(Ask(allyStruck));
    ASSERT_GE(health.MostDealtBy(mine, theirs), health.Health(theirs)) << "the sample's house falls to one blow";
    CPvpWebRequest_SkillResult felled;
    felled.BattleLog = HealthReport(Match(), health, 1, mine);
    felled.BattleLog.HpListDefTeam[theirs] = 0;
    health.Take(felled.BattleLog);
    ASSERT_TRUE(Ask(felled));
    CPvpWebRequest_SkillTurn fallenTurn;
    fallenTurn.BattleLog = HealthReport(Match(), health, 2, theirs);
    EXPECT_FALSE(Ask(fallenTurn));
    EXPECT_FALSE(Ask(claim)) << "three of the house's units stand";
    Claim("the refusals were shown");
    ASSERT_TRUE(Ask(CPvpWebRequest_PvpUserInfo()));
    EXPECT_EQ(standing(), before);
}

TEST_F(RealtimeMatchServerTest, AHouseUnitStunnedAtItsTurnPassesItAndTheBattleGoesOn) {
    EnterGame();
    ReadyForBattle();
    // The battle of the match in the game, one unit of each side, the house's stunned and due first.
    const int dungeon = 9999991;
    ASSERT_TRUE(StageTables::Instance().GetDungeonTemplet(dungeon));
    CPlayer::GameType = GAME_TYPE::QTM;
    const Handle<CDungeonScene> scene = Spawn<CDungeonScene>();
    scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(dungeon);
    const Handle<CStateMachine> machine = Spawn<CStateMachine>();
    const auto state = MakeShared<CStateBattle>(BATTLE_STATE::BATTLE, machine);
    scene->m_StateList.resize(size_t(BATTLE_STATE::RESULT_PVPREALTIME) + 1);
    scene->m_StateList[size_t(BATTLE_STATE::BATTLE)] = state;
    scene->m_StateMachine = machine;
    const auto unit = [&](TEAM_TYPE side) {
        const Shared<CCharacterData>& character = Side(side)->GetBattleCharacters().front();
        const Handle<CCharacterBattle> battler = Spawn<CCharacterBattle>();
        battler->Initialize(MakeShared<CCharacterData>(CharacterSetup{.UID = character->UID, .ID = character->ID()}),
                            side, 1, true);
        (side == TEAM_TYPE::USER ? scene->m_UserTeam : scene->m_EnemyTeam).Add(battler.Get());
        CBattleManager::Instance()->AddCharacter(battler.Get());
        return battler.Get();
    };
    CCharacterBattle* mine = unit(TEAM_TYPE::USER);
    CCharacterBattle* theirs = unit(TEAM_TYPE::ENEMY);
    machine->ChangeState(state);
    mine->SetActionPointDirect(0);
    theirs->SetActionPointDirect(1000);
    const Row<CBuffTemplet> stun = BattleTables::Instance().BuffIndex().GetBuffTemplet("BF_STUN", 1);
    ASSERT_TRUE(stun);
    const Shared<CBuff> buff = CBuffManager::Instance().CreateBuffInstance();
    ASSERT_TRUE(buff->Initialize(stun, mine, theirs));
    buff->Run();
    theirs->AddBuff(buff);
    ASSERT_FALSE(theirs->CanUseSkill());

    // Its turn passes without a command, the server tells the turn's result, and the next turn is taken.
    Until([&] { return scene->TurnIndex() == 1 && state->CurSubState == CStateBattle::SUB_STATE::RETURN; });
    EXPECT_EQ(state->ActiveCharacter.Get(), theirs);
    EXPECT_TRUE(StepUntilReally([&] { return scene->TurnIndex() == 2; }, 10))
        << "the battle waits in the house's turn, with " << Match().IngameSkillQueue.size() << " of the server's "
        << "decisions queued";
    EXPECT_EQ(state->ActiveCharacter.Get(), mine);
    EXPECT_TRUE(std::ranges::none_of(Match().IngameSkillQueue, [](const auto& decision) {
        return decision.SubStausType == ROOM_STATUS_SUB::SUB_USESKILL;
    })) << "no skill for the stunned unit";
    CPlayer::GameType = GAME_TYPE::QTM_SIMULATOR;
}

TEST_F(RealtimeMatchServerTest, AGameWhoseResultIsRefusedLeavesTheBattleUnlessTheServerEndsTheMatchSoonAfter) {
    for (const bool serverEnds : {true, false}) {
        SCOPED_TRACE(serverEnds);
        EnterGame();
        ReadyForBattle();
        const int64_t house = Side(TEAM_TYPE::ENEMY)->MatchUserUID();
        // The game's battle claims a win that the server's records do not show.
        Manager().RequestGameResult(Manager().MyMatchUserUID);
        // Sent after the result, so answered after its refusal.
        ASSERT_TRUE(Ask(CPvpWebRequest_RoomPolling()));
        EXPECT_TRUE(Match().IsMatchStarted) << "the server's own end may still come";
        if (serverEnds) ASSERT_TRUE(Ask(CPvpWebRequest_GiveUp()));
        Until([&] { return !Match().IsMatchStarted; });
        // The refusal is told as any refused move is; then without a result the battle scene tells the player so and
        // takes them back to the arena, and with one it shows the server's.
        ASSERT_FALSE(Screen->Prompts.empty());
        EXPECT_EQ(Screen->Prompts.front().Message, GetML("MATCH_ERROR_MESSAGE_1003"));
        Screen->Prompts.clear();
        EXPECT_EQ(Match().WinnerUID, serverEnds ? house : 0);
        ExpectAgreement();
    }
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

// A move of the draft that the server fails is no exception to the other requests: it goes out once, the player is
// told of the disconnection and logged out, and the move ends unanswered, the match lost.
TEST_F(RealtimeMatchServerTest, AServerFailureOfAMoveEndsTheSessionAndTheMoveUnanswered) {
    EnterGame();
    const std::string path = "Pvp/" + std::to_string(int(PVP_COMMAND::PVP_BAN_CHARACTER));
    const int before = Local.Count(path);
    Local.Inject({path, FaultKind::Status, 500, 1});
    const auto sent =
        Manager().Request(CPvpWebRequest_BanCharacter(Side(TEAM_TYPE::ENEMY)->m_CharacterList.front()->ID()));
    Until([&] { return sent->IsDone; });
    EXPECT_FALSE(sent->IsSucceeded);
    EXPECT_FALSE(sent->Answer);
    EXPECT_EQ(Local.Count(path) - before, 1) << "nothing is sent again";
    ASSERT_EQ(Screen->Prompts.size(), 1u);
    EXPECT_TRUE(Screen->Prompts.front().Message.starts_with(GetML("SYS_DISCONNECTED_SERVER")));
    EXPECT_FALSE(Manager().IsLogin);
    EXPECT_FALSE(Match().IsMatchStarted);
}

// A game killed in the middle of the draft, without a goodbye, and started again knows nothing of its match: the player
// has lost it by the rules and may look for the next at once, rather than being held in it by the server.
TEST_F(RealtimeMatchServerTest, AGameStartedAgainAfterItWasKilledMidDraftHasLostTheMatchAndMayPlayTheNext) {
    EnterGame();
    ASSERT_TRUE(Ask(CPvpWebRequest_BanCharacter(Side(TEAM_TYPE::ENEMY)->m_CharacterList.front()->ID())));
    Until([&] { return Match().CurrentDraftState == DRAFT_STATE::PICKPHASE; });
    const int64_t match = Match().MatchUID;
    RestartIntoMasterLeague(Local);
    ASSERT_TRUE(Manager().GetMyUserData());
    EXPECT_EQ(Manager().GetMyUserData()->Lose(), 4);
    EXPECT_EQ(Manager().GetMyUserData()->TierPoint(), 270);
    EnterGame();
    EXPECT_NE(Match().MatchUID, match);
    EXPECT_EQ(Side(TEAM_TYPE::USER)->GetPrebanCharacterID(), 0) << "a new draft";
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

    /// A game coming back names the match that it was playing.
    int64_t LogIn(int64_t match = 0) {
        return Ask(PVP_COMMAND::PVP_LOGIN,
                   {{"SessionID", CNetwork::Instance()->SessionID()}, {"MatchUID", match}})["MatchUID"]
            .AsInt64();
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
        EXPECT_EQ(back.LogIn(match), match);
        EXPECT_TRUE(entered(back));
        back.Say(PVP_COMMAND::PVP_LOGOUT);
    }
    auto [left, other] = start();
    EXPECT_NE(other, match) << "the match left with a goodbye is over";
}

namespace {

/// A second player's game on the same server, speaking to the battle server frame by frame. It keeps every frame that
/// it has been sent, in order.
class RivalPeer {
public:
    explicit RivalPeer(std::string session)
        : m_Session(std::move(session)),
          m_Socket({.Url = CProjectSetting::PVP_SERVER_URL(),
                    .OnMessage = [this](const std::string& text) { m_Frames.push_back(Json::Parse(text)); }}) {}

    /// A game coming back names the match that it was playing, and the packet after the last that it heard of it.
    int64_t LogIn(int64_t match = 0, int num = 0) {
        Json::Object login{
            {"SessionID", m_Session}, {"Command", int(PVP_COMMAND::PVP_LOGIN)}, {"MatchUID", match}, {"Num", num}};
        return Answer(PVP_COMMAND::PVP_LOGIN, Json(std::move(login)).ToString())["MatchUID"].AsInt64();
    }

    /// The next frame of that command that has not been taken yet.
    Json Next(PVP_COMMAND command) {
        Json found;
        EXPECT_TRUE(StepUntilReally([&] {
            for (; m_Read < m_Frames.size(); ++m_Read)
                if (m_Frames[m_Read]["Command"].AsInt64() == int(command)) return found = m_Frames[m_Read++], true;
            return false;
        })) << int(command);
        return found;
    }

    /// Whether a frame of that command has come, taken or not.
    bool Heard(PVP_COMMAND command) const {
        return std::ranges::any_of(m_Frames,
                                   [&](const Json& frame) { return frame["Command"].AsInt64() == int(command); });
    }

    /// How many frames of that command have come, taken or not.
    int Count(PVP_COMMAND command) const {
        return int(std::ranges::count_if(
            m_Frames, [&](const Json& frame) { return frame["Command"].AsInt64() == int(command); }));
    }

    /// Sends and waits for the answer; its code, 0 when it was taken.
    int64_t Ask(PVP_COMMAND command, Json::Object members = {}) {
        members.emplace_back("Command", int(command));
        return Code(Answer(command, Json(std::move(members)).ToString()));
    }

    /// A request of the client's own kinds, as the client writes it.
    template <class R>
    int64_t Ask(const R& request) {
        return Code(Answer(request.Command, request.ToFrame()));
    }

    /// Sends without waiting for an answer.
    void Say(PVP_COMMAND command) { m_Socket.Send(Json(Json::Object{{"Command", int(command)}}).ToString()); }

    /// The packet number of the latest notice of the match that it has heard.
    int LastNum() const {
        int num = 0;
        for (const Json& frame : m_Frames)
            if (frame["Num"].IsNumber()) num = std::max(num, int(frame["Num"].AsInt64()));
        return num;
    }

    Json Last(PVP_COMMAND command) const {
        for (auto frame = m_Frames.rbegin(); frame != m_Frames.rend(); ++frame)
            if ((*frame)["Command"].AsInt64() == int(command)) return *frame;
        return {};
    }

private:
    static int64_t Code(const Json& answer) { return answer["code"].IsNull() ? 0 : answer["code"].AsInt64(); }

    Json Answer(PVP_COMMAND command, const std::string& text) {
        const size_t before = m_Frames.size();
        m_Socket.Send(text);
        Json answer;
        EXPECT_TRUE(StepUntilReally([&] {
            for (size_t i = before; i < m_Frames.size(); ++i)
                if (m_Frames[i]["Command"].AsInt64() == int(command)) return answer = m_Frames[i], true;
            return false;
        })) << int(command);
        return answer;
    }

    std::string m_Session;
    std::vector<Json> m_Frames;
    size_t m_Read = 0;
    WebSocket m_Socket;
};

/// A master-league match between the client and another player of the server, who waits in the queue first.
struct TwoPlayerMatchServerTest : RealtimeMatchServerTest {
    TwoPlayerMatchServerTest() {
        Manager().PvpLogout();
        SignIn("rival guest");
        RivalUID = CPlayer::UserUID();
        Local.PutInState(RivalUID, "pvp-realtime-players");
        RivalSession = CNetwork::Instance()->SessionID();
        SignIn();
        LoadAccount();
        Manager().Run(Manager().StartPvpLogin());
        EXPECT_TRUE(StepUntilReally([&] { return Manager().IsLogin; }));
        Rival = std::make_unique<RivalPeer>(RivalSession);
        EXPECT_EQ(Rival->LogIn(), 0);
    }

    /// Both wait, the rival first, and meet.
    void Meet() {
        using enum PVP_COMMAND;
        const Json::Object master{{"LeagueType", int(PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE)}};
        ASSERT_EQ(Rival->Ask(PVP_REGISTER_MATCH_WAIT, master), 0);
        EXPECT_FALSE(Rival->Heard(PVP_NOTI_MATCH_CATCH)) << "the rival waits for a player, not for the house";
        CPvpWebRequest_RegisterMatchWait wait;
        wait.MatchUserUID = Manager().MyMatchUserUID;
        wait.LeagueType = PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE;
        ASSERT_TRUE(Ask(wait));
        Until([&] { return Match().IsMatchStarted; });
        const Json caught = Rival->Next(PVP_NOTI_MATCH_CATCH);
        ASSERT_EQ(caught["MatchUID"].AsInt64(), Match().MatchUID);
        ASSERT_TRUE(Ask(CPvpWebRequest_GameEnter()));
        EXPECT_FALSE(Match().IsGameEnter()) << "the game begins when both have entered";
        ASSERT_EQ(Rival->Ask(PVP_GAME_ENTER), 0);
        Rival->Next(PVP_NOTI_GAME_ENTER);
        Until([&] { return Match().IsGameEnter(); });
    }

    /// Of the player's own characters, or the rival's, one that may be picked now.
    int FreeOf(TEAM_TYPE side) {
        for (const auto& character : Side(side)->m_CharacterList)
            if (character->Star() >= 2 && Match().CanSelectCharacter(character->ID())) return character->ID();
        return 0;
    }

    bool RivalsTurn() { return Match().CurrentOrderUserUID == RivalUID; }

    int64_t RivalUID = 0;
    std::string RivalSession;
    std::unique_ptr<RivalPeer> Rival;
};

}  // namespace

// Two players meet in the queue and draft against each other: each hears every move of the other as the server has
// taken it, nobody learns a ban before both are made, a move out of turn, against the rules or for the other player
// is refused, and both see the same winner, whom the server's own record of the battle names.
TEST_F(TwoPlayerMatchServerTest, TwoPlayersDraftAndFightEachOtherAndAgreeOnEveryPickAndTheResult) {
    using enum PVP_COMMAND;
    Meet();
    const auto me = Side(TEAM_TYPE::USER);
    const auto rival = Side(TEAM_TYPE::ENEMY);
    ASSERT_TRUE(me && rival);
    EXPECT_EQ(rival->MatchUserUID(), RivalUID);
    EXPECT_EQ(Match().GetMatchUserUID(0), RivalUID) << "who waited longer picks first";

    // The player bans first; the rival hears nothing of it until it has banned too.
    const int myBan = rival->m_CharacterList.front()->ID();
    ASSERT_TRUE(Ask(CPvpWebRequest_BanCharacter(myBan)));
    ASSERT_EQ(Rival->Ask(PVP_ROOM_POLLING), 0);  // whatever the server sent the rival before has come
    EXPECT_FALSE(Rival->Heard(PVP_NOTI_BAN_CHARACTER));
    EXPECT_EQ(rival->GetPrebanCharacterID(), 0);
    const int rivalBan = me->m_CharacterList.back()->ID();
    EXPECT_NE(Rival->Ask(PVP_BAN_CHARACTER, {{"CharList", Json::Array{Json(int64_t(OneStarHero))}}}), 0);
    ASSERT_EQ(Rival->Ask(PVP_BAN_CHARACTER, {{"CharList", Json::Array{Json(int64_t(rivalBan))}}}), 0);
    Until([&] { return Match().CurrentDraftState == DRAFT_STATE::PICKPHASE; });
    EXPECT_EQ(rival->GetPrebanCharacterID(), rivalBan);
    EXPECT_EQ(me->GetPrebanCharacterID(), myBan);
    const Json bans = Rival->Next(PVP_NOTI_BAN_CHARACTER);
    EXPECT_NE(bans.ToString().find(std::to_string(myBan)), std::string::npos);

    // Picks in the order one, two, two, two, two, one; the rival opens.
    std::vector<int> picked;
    EXPECT_FALSE(Ask(CPvpWebRequest_PickCharacter(FreeOf(TEAM_TYPE::USER)))) << "out of turn";
    EXPECT_NE(Rival->Ask(PVP_PICK_CHARACTER, {{"CharList", Json::Array{Json(int64_t(myBan))}}}), 0) << "a banned hero";
    std::vector<int64_t> order;
    while (Match().IsPickable()) {
        order.push_back(Match().CurrentOrderUserUID);
        if (RivalsTurn()) {
            const int pick = FreeOf(TEAM_TYPE::ENEMY);
            ASSERT_EQ(Rival->Ask(PVP_PICK_CHARACTER, {{"CharList", Json::Array{Json(int64_t(pick))}}}), 0);
            picked.push_back(pick);
        } else {
            const int pick = FreeOf(TEAM_TYPE::USER);
            ASSERT_TRUE(Ask(CPvpWebRequest_PickCharacter(pick)));
            picked.push_back(pick);
        }
        Until([&] { return Match().IsExistPick(picked.back()); });
    }
    const int64_t mine = Manager().MyMatchUserUID;
    EXPECT_EQ(order,
              (std::vector<int64_t>{RivalUID, mine, mine, RivalUID, RivalUID, mine, mine, RivalUID, RivalUID, mine}));
    std::vector<int> heard;
    for (size_t i = 0; i < picked.size(); ++i)
        heard.push_back(int(Rival->Next(PVP_NOTI_PICK_CHARACTER)["CharList"].AsArray().at(0).AsInt64()));
    EXPECT_EQ(heard, picked) << "the rival heard every pick in the order it was made";

    // The last bans, made one after the other, are shown together; the guarded third pick is spared.
    Until([&] { return Match().CurrentDraftState == DRAFT_STATE::LASTBANPHASE; });
    EXPECT_NE(
        Rival->Ask(PVP_LAST_BAN_CHARACTER, {{"CharList", Json::Array{Json(int64_t(me->m_PickCharacterIDList.at(2)))}}}),
        0);
    const int rivalLastBan = me->m_PickCharacterIDList.front();
    ASSERT_EQ(Rival->Ask(PVP_LAST_BAN_CHARACTER, {{"CharList", Json::Array{Json(int64_t(rivalLastBan))}}}), 0);
    ASSERT_TRUE(Ask(CPvpWebRequest_RoomPolling()));
    EXPECT_EQ(rival->GetLastbanCharacterID(), 0) << "no last ban is shown before both are made";
    ASSERT_TRUE(Ask(CPvpWebRequest_LastBanCharacter(rival->m_PickCharacterIDList.front())));
    Until([&] { return Match().CurrentDraftState == DRAFT_STATE::DECKPOSITION; });
    EXPECT_EQ(rival->GetLastbanCharacterID(), rivalLastBan);
    EXPECT_FALSE(me->GetBattleCharacter(rivalLastBan));

    // Each orders its own team; the draft ends when both have.
    CPvpWebRequest_DeckPosition position;
    for (const auto& character : me->GetBattleCharacters()) position.CharList.push_back(character->ID());
    position.AceCharID = position.CharList.front();
    ASSERT_TRUE(Ask(position));
    EXPECT_NE(Match().CurrentDraftState, DRAFT_STATE::COMPLETE);
    CPvpWebRequest_DeckPosition theirs;
    for (const auto& character : rival->GetBattleCharacters()) theirs.CharList.push_back(character->ID());
    theirs.AceCharID = theirs.CharList.back();
    ASSERT_EQ(Rival->Ask(theirs), 0);
    Until([&] { return Match().CurrentDraftState == DRAFT_STATE::COMPLETE; });
    EXPECT_EQ(rival->m_nLeaderCharacterID, theirs.AceCharID);
    ASSERT_TRUE(Ask(CPvpWebRequest_GameReady()));
    ASSERT_EQ(Rival->Ask(PVP_GAME_READY), 0);
    Until([&] { return Match().IsGameReady(); });

    // Both games report the rival's turn; it is given once, and only the rival commands its unit.
    RealtimeHealth health = HealthOfTheBattle(Match());
    const int64_t attacker = rival->GetBattleCharacters().front()->UID;
    WSBattleLog log = HealthReport(Match(), health, 1, attacker);
    CPvpWebRequest_SkillTurn turn;
    turn.BattleLog = log;
    ASSERT_TRUE(Ask(turn));
    ASSERT_EQ(Rival->Ask(turn), 0);
    Rival->Next(PVP_NOTI_SKILL_TURN);
    Until([&] { return !Match().IngameSkillQueue.empty(); });
    CPvpWebRequest_UseSkill forged;
    forged.SrcCharUID = attacker;
    forged.TgtCharUID = me->GetBattleCharacters().front()->UID;
    EXPECT_FALSE(Ask(forged)) << "the player cannot command the rival's unit";
    ASSERT_EQ(Rival->Ask(forged), 0);
    Until([&] { return Match().IngameSkillQueue.size() >= 2; });
    EXPECT_EQ(Match().IngameSkillQueue.at(1).SrcCharUID, attacker);
    EXPECT_EQ(
        std::ranges::count_if(Match().IngameSkillQueue,
                              [](const auto& step) { return step.SubStausType == ROOM_STATUS_SUB::SUB_SKILLTURN; }),
        1)
        << "the turn reported twice was given once";

    // Both games report the turn's result, and the first report tells it. The other's report may come after the
    // first game has begun the next turn: it tells nothing, or that turn's result would come before its skill.
    CPvpWebRequest_SkillResult told;
    told.BattleLog = log;
    ASSERT_EQ(Rival->Ask(told), 0);
    log.TurnIndex = 2;
    log.AttackerUID = me->GetBattleCharacters().front()->UID;
    turn.BattleLog = log;
    ASSERT_EQ(Rival->Ask(turn), 0);
    ASSERT_TRUE(Ask(told));
    ASSERT_EQ(Rival->Ask(PVP_ROOM_POLLING), 0);
    EXPECT_EQ(Rival->Count(PVP_NOTI_SKILL_RESULT), 1) << "the late report of the first turn told a result again";

    // The rival's units strike until the player's have all fallen, each turn reported by both games; the rival's claim
    // that the player won is refused, the true one taken, and both hear it.
    for (int index = 3; health.Standing(0) > 0 && index < 100; ++index) {
        const int64_t striker = StandingUnit(Match(), health, TEAM_TYPE::ENEMY);
        turn.BattleLog = HealthReport(Match(), health, index, striker);
        ASSERT_EQ(Rival->Ask(turn), 0);
        ASSERT_TRUE(Ask(turn));
        CPvpWebRequest_SkillResult result;
        result.BattleLog = StrikeEveryone(Match(), health, index, striker);
        ASSERT_EQ(Rival->Ask(result), 0);
        ASSERT_TRUE(Ask(result));
    }
    CPvpWebRequest_Result claim;
    claim.WinnerUID = mine;
    EXPECT_NE(Rival->Ask(claim), 0);
    claim.WinnerUID = RivalUID;
    ASSERT_EQ(Rival->Ask(claim), 0);
    Until([&] { return Match().WinnerUID != 0; });
    EXPECT_EQ(Match().WinnerUID, RivalUID);
    EXPECT_EQ(Rival->Next(PVP_NOTI_RESULT)["WinnerUID"].AsInt64(), RivalUID);

    ASSERT_TRUE(Ask(CPvpWebRequest_PvpUserInfo()));
    EXPECT_EQ(Manager().GetMyUserData()->Lose(), 4);
    ASSERT_EQ(Rival->Ask(PVP_USER_INFO), 0);
    const Json standing = Rival->Last(PVP_USER_INFO)["MatchUserData"]["UserData"]["RankDataMaster"];
    EXPECT_EQ(standing["Win"].AsInt64(), 7);
    EXPECT_EQ(standing["TierPoint"].AsInt64(), 305) << "a victory in the third tier is worth 25";
    Claim("the refusals were shown");
}

// A game that dies in the middle of the draft does not hold the other player up: the server makes its choices when
// its time runs out, and the game that comes back takes the match up where it stands.
TEST_F(TwoPlayerMatchServerTest, AGameKilledMidDraftComesBackIntoTheSameMatchAndNobodyWaitsPastTheTimers) {
    using enum PVP_COMMAND;
    const DateTime start = Local.Now();
    Meet();
    const int64_t match = Match().MatchUID;
    ASSERT_TRUE(Ask(CPvpWebRequest_BanCharacter(Side(TEAM_TYPE::ENEMY)->m_CharacterList.front()->ID())));
    const int heard = Rival->LastNum();
    Rival.reset();  // killed, without a goodbye

    // Past the ban's time, the server bans for the rival and then picks for it.
    Local.SetTime(start.AddSeconds(24));
    ASSERT_TRUE(Ask(CPvpWebRequest_RoomPolling()));
    Until([&] { return Match().CurrentDraftState == DRAFT_STATE::PICKPHASE; });
    EXPECT_NE(Side(TEAM_TYPE::ENEMY)->GetPrebanCharacterID(), 0);
    ASSERT_TRUE(RivalsTurn());
    Local.SetTime(start.AddSeconds(24 + 34));
    ASSERT_TRUE(Ask(CPvpWebRequest_RoomPolling()));
    Until([&] { return Side(TEAM_TYPE::ENEMY)->m_PickCharacterIDList.size() == 1; });
    EXPECT_FALSE(RivalsTurn());
    EXPECT_EQ(Match().WinnerUID, 0);

    // Back within the grace, the rival is in the same match, hears what was done while it was away, and plays its
    // next turn.
    Rival = std::make_unique<RivalPeer>(RivalSession);
    EXPECT_EQ(Rival->LogIn(match, heard + 1), match);
    EXPECT_EQ(Rival->Next(PVP_NOTI_BAN_CHARACTER)["BanCharList"].AsArray().size(), 2u);
    EXPECT_EQ(Rival->Next(PVP_NOTI_PICK_CHARACTER)["CharList"].AsArray().front().AsInt64(),
              Side(TEAM_TYPE::ENEMY)->m_PickCharacterIDList.front());
    EXPECT_EQ(Rival->LastNum(), Match().MatchNum) << "it has heard up to the latest notice";
    // The same login sent again on this connection, as the game does when an earlier connection lost the answer to
    // it, is told the same match, and nothing a second time.
    EXPECT_EQ(Rival->LogIn(match, heard + 1), match);
    ASSERT_EQ(Rival->Ask(PVP_ROOM_POLLING), 0);
    EXPECT_EQ(Rival->Count(PVP_NOTI_BAN_CHARACTER), 1);
    const int mine = FreeOf(TEAM_TYPE::USER);
    ASSERT_TRUE(Ask(CPvpWebRequest_PickCharacter(mine)));
    Until([&] { return Match().IsExistPick(mine); });
    ASSERT_TRUE(Ask(CPvpWebRequest_PickCharacter(FreeOf(TEAM_TYPE::USER))));
    Until([&] { return RivalsTurn(); });
    const int theirs = FreeOf(TEAM_TYPE::ENEMY);
    ASSERT_EQ(Rival->Ask(PVP_PICK_CHARACTER, {{"CharList", Json::Array{Json(int64_t(theirs))}}}), 0);
    Until([&] { return Match().IsExistPick(theirs); });

    // Gone for good, it loses the match once the grace is over, and the player has won it.
    const int closed = BattleSocketsClosed(Local);
    Rival.reset();
    ASSERT_TRUE(UntilServerSawASocketGo(Local, closed));
    Local.SetTime(Local.Now().AddSeconds(61));
    ASSERT_TRUE(Ask(CPvpWebRequest_RoomPolling()));
    Until([&] { return Match().WinnerUID != 0; });
    EXPECT_EQ(Match().WinnerUID, Manager().MyMatchUserUID);
}

namespace {

/// A friendly room that the client opens, which the rival and a third player, who watches, enter from their lists.
struct PlayersRoomServerTest : TwoPlayerMatchServerTest {
    PlayersRoomServerTest() {
        Manager().PvpLogout();
        SignIn("watching guest");
        WatcherUID = CPlayer::UserUID();
        Local.PutInState(WatcherUID, "pvp-realtime");
        WatcherSession = CNetwork::Instance()->SessionID();
        SignIn();
        LoadAccount();
        Manager().SetPvpRealtimeEnterData({MATCH_TYPE::FRIENDLY, PvpTables::Instance().GetPvpRealtimeScheduleTemplet(
                                                                     CPVPRealTimeManager::PVP_REALTIME_FRIEND_ID)});
        Manager().Run(Manager().StartPvpLogin());
        EXPECT_TRUE(StepUntilReally([&] { return Manager().IsLogin; }));
        Watcher = std::make_unique<RivalPeer>(WatcherSession);
        EXPECT_EQ(Watcher->LogIn(), 0);
    }

    /// The master fights the house in a room of their own, which the watcher has entered; its game has begun.
    void WatchTheMastersMatch() {
        CPvpWebRequest_RoomCreate create;
        create.Name = Crypto::ToBase64("Watched sparring");
        ASSERT_TRUE(Ask(create));
        Until([&] { return Room() && Room()->GetRoomUserList().size() == 2; });
        const int64_t me = Manager().MyMatchUserUID;
        for (const auto& member : Room()->GetRoomUserList())
            if (member->MatchUserUID != me) House = member->MatchUserUID;
        ASSERT_EQ(Watcher->Ask(PVP_COMMAND::PVP_ROOM_ENTER, {{"MatchUID", RoomUID()}, {"Password", ""}}), 0);
        Until([&] { return Room()->GetRoomUserList().size() == 3; });
        CPvpWebRequest_RoomPickUser sides;
        sides.BattleUserList = {{me, false}, {House, false}};
        ASSERT_TRUE(Ask(sides));
        CPvpWebRequest_RoomReady ready;
        ready.Ready = true;
        ASSERT_TRUE(Ask(ready));
        Until([&] { return Room()->CanStart(); });
        ASSERT_TRUE(Ask(CPvpWebRequest_RoomStart()));
        Until([&] { return Match().IsMatchStarted; });
        ASSERT_EQ(Watcher->Next(PVP_COMMAND::PVP_NOTI_MATCH_CATCH)["MatchUID"].AsInt64(), Match().MatchUID);
        ASSERT_TRUE(Ask(CPvpWebRequest_GameEnter()));
        Until([&] { return Match().IsGameEnter(); });
        Watcher->Next(PVP_COMMAND::PVP_NOTI_GAME_ENTER);
    }

    /// The watcher's game loses its connection, without a goodbye, and the server has seen it go.
    void DropTheWatcher() {
        const int closed = BattleSocketsClosed(Local);
        Watcher.reset();
        ASSERT_TRUE(UntilServerSawASocketGo(Local, closed));
    }

    Shared<CPvpRoomData> Room() { return Manager().PvpRealtimeRoom().CurrentRoomData; }

    int64_t RoomUID() { return Room() ? Room()->MatchUID : 0; }

    int64_t WatcherUID = 0;
    std::string WatcherSession;
    std::unique_ptr<RivalPeer> Watcher;
    int64_t House = 0;
};

Json::Object Enter(int64_t matchUID, const std::string& password) {
    return {{"MatchUID", matchUID}, {"Password", password}};
}

Json::Object Battle(std::initializer_list<int64_t> users) {
    Json::Array list;
    for (const int64_t uid : users) list.emplace_back(Json::Object{{"MatchUserUID", uid}, {"Ready", true}});
    return {{"BattleUserList", std::move(list)}};
}

}  // namespace

// Another player finds the client's room in their list, enters it behind its password and fights the client in it
// while a third player watches: the room's notices reach every member, only the master picks and starts, each
// member's ready is their own, and the watcher hears the draft as both players do, with no ban before the reveal.
TEST_F(PlayersRoomServerTest, APlayerEntersAnothersRoomAndFightsThereWhileAThirdWatchesWithoutSeeingABanEarly) {
    using enum PVP_COMMAND;
    CPvpWebRequest_RoomCreate create;
    create.Name = Crypto::ToBase64("Rooftop duel");
    create.Password = "owl";
    ASSERT_TRUE(Ask(create));
    Until([&] { return Room() && Room()->GetRoomUserList().size() == 2; });
    const int64_t room = RoomUID();
    const int64_t me = Manager().MyMatchUserUID;

    // The rival's list shows the room as private, without its password; the wrong password keeps them out.
    ASSERT_EQ(Rival->Ask(PVP_ROOM_LIST, {{"Name", Crypto::ToBase64("duel")}}), 0);
    const Json list = Rival->Last(PVP_ROOM_LIST)["List"];
    ASSERT_EQ(list.AsArray().size(), 1u);
    EXPECT_EQ(list.AsArray()[0]["MatchUID"].AsInt64(), room);
    EXPECT_TRUE(list.AsArray()[0]["Private"].AsBool());
    EXPECT_EQ(list.ToString().find("owl"), std::string::npos);
    EXPECT_EQ(Rival->Ask(PVP_ROOM_ENTER, Enter(room, "cat")), int(MATCH_ERROR_LOG::MEL_ROOM_INVALID_PASSWORD));
    ASSERT_EQ(Rival->Ask(PVP_ROOM_ENTER, Enter(room, "owl")), 0);
    EXPECT_EQ(Rival->Last(PVP_ROOM_ENTER)["MasterUID"].AsInt64(), me);
    Until([&] { return Room()->GetRoomUserList().size() == 3; });
    ASSERT_EQ(Watcher->Ask(PVP_ROOM_ENTER, Enter(room, "owl")), 0);
    Until([&] { return Room()->GetRoomUserList().size() == 4; });
    EXPECT_EQ(Rival->Next(PVP_NOTI_ROOM_ENTER)["UserData"]["MatchUserUID"].AsInt64(), WatcherUID);
    // Asked for again, the room answers as it stands, and nobody arrives twice.
    EXPECT_EQ(Watcher->Ask(PVP_ROOM_ENTER, Enter(room, "owl")), 0);
    EXPECT_EQ(Watcher->Last(PVP_ROOM_ENTER)["UserList"].AsArray().size(), 4u) << "once in";

    // Only the master picks and starts; a ready names nobody but its sender.
    EXPECT_NE(Rival->Ask(PVP_ROOM_PICK_USER, Battle({RivalUID, WatcherUID})), 0);
    CPvpWebRequest_RoomPickUser sides;
    sides.BattleUserList = {{me, true}, {RivalUID, true}};
    ASSERT_TRUE(Ask(sides));
    EXPECT_EQ(Watcher->Next(PVP_NOTI_ROOM_PICK_USER).ToString().find("true"), std::string::npos) << "nobody ready yet";
    CPvpWebRequest_RoomReady ready;
    ready.Ready = true;
    ASSERT_TRUE(Ask(ready));
    EXPECT_NE(Watcher->Ask(PVP_ROOM_READY, {{"Ready", true}}), 0) << "a watcher has no side to ready";
    Until([&] { return Room()->GetRoomUser(me)->IsReady && !Room()->GetRoomUser(RivalUID)->IsReady; });
    EXPECT_NE(Rival->Ask(PVP_ROOM_START), 0) << "only the master starts";
    EXPECT_FALSE(Ask(CPvpWebRequest_RoomStart())) << "the rival is not ready";
    ASSERT_EQ(Rival->Ask(PVP_ROOM_READY, {{"Ready", true}}), 0);
    Until([&] { return Room()->CanStart(); });
    ASSERT_TRUE(Ask(CPvpWebRequest_RoomStart()));
    Until([&] { return Match().IsMatchStarted; });
    EXPECT_EQ(Rival->Next(PVP_NOTI_MATCH_CATCH)["MatchUID"].AsInt64(), Match().MatchUID);
    EXPECT_EQ(Watcher->Next(PVP_NOTI_MATCH_CATCH)["MatchUID"].AsInt64(), Match().MatchUID);
    EXPECT_EQ(Match().GetMatchUserUID(0), me) << "the first picked picks first";
    EXPECT_EQ(Side(TEAM_TYPE::ENEMY)->MatchUserUID(), RivalUID) << "the house sits it out";
    ASSERT_TRUE(Ask(CPvpWebRequest_GameEnter()));
    ASSERT_EQ(Rival->Ask(PVP_GAME_ENTER), 0);
    Until([&] { return Match().IsGameEnter(); });
    EXPECT_NE(Watcher->Ask(PVP_BAN_CHARACTER, {{"CharList", Json::Array{Json(int64_t(FreeOf(TEAM_TYPE::USER)))}}}), 0)
        << "a watcher makes no move";

    // The watcher learns of no ban before both are made, and then of both.
    const int myBan = Side(TEAM_TYPE::ENEMY)->m_CharacterList.front()->ID();
    ASSERT_TRUE(Ask(CPvpWebRequest_BanCharacter(myBan)));
    EXPECT_EQ(Watcher->Ask(PVP_ROOM_POLLING), 0);  // whatever the server sent the watcher before has come
    EXPECT_FALSE(Watcher->Heard(PVP_NOTI_BAN_CHARACTER));
    const int rivalBan = Side(TEAM_TYPE::USER)->m_CharacterList.back()->ID();
    ASSERT_EQ(Rival->Ask(PVP_BAN_CHARACTER, {{"CharList", Json::Array{Json(int64_t(rivalBan))}}}), 0);
    Until([&] { return Match().CurrentDraftState == DRAFT_STATE::PICKPHASE; });
    const std::string bans = Watcher->Next(PVP_NOTI_BAN_CHARACTER).ToString();
    EXPECT_NE(bans.find(std::to_string(myBan)), std::string::npos);
    EXPECT_NE(bans.find(std::to_string(rivalBan)), std::string::npos);

    // The watcher hears the picks, and may leave without ending the match.
    const int pick = FreeOf(TEAM_TYPE::USER);
    ASSERT_TRUE(Ask(CPvpWebRequest_PickCharacter(pick)));
    EXPECT_EQ(Watcher->Next(PVP_NOTI_PICK_CHARACTER)["CharList"].AsArray().at(0).AsInt64(), pick);
    ASSERT_EQ(Watcher->Ask(PVP_ROOM_EXIT), 0);
    Until([&] { return Room()->GetRoomUserList().size() == 3; });
    const int rivalPick = FreeOf(TEAM_TYPE::ENEMY);
    ASSERT_EQ(Rival->Ask(PVP_PICK_CHARACTER, {{"CharList", Json::Array{Json(int64_t(rivalPick))}}}), 0);
    Until([&] { return Match().IsExistPick(rivalPick); });

    // A friendly match counts into nobody's standing.
    ASSERT_TRUE(Ask(CPvpWebRequest_GiveUp()));
    Until([&] { return Match().WinnerUID == RivalUID; });
    ASSERT_TRUE(Ask(CPvpWebRequest_PvpUserInfo()));
    EXPECT_EQ(Manager().GetMyUserData()->RankDataMaster.Lose, 3);
    Screen->Prompts.clear();
}

// The master fights the house in their own room while another member watches: the watcher is taken into the match
// with the player, keeps it alive with polls, hears every step of the draft and the result, and moves nothing.
TEST_F(PlayersRoomServerTest, AMemberWatchesTheMastersMatchAgainstTheHouse) {
    using enum PVP_COMMAND;
    CPvpWebRequest_RoomCreate create;
    create.Name = Crypto::ToBase64("Open sparring");
    ASSERT_TRUE(Ask(create));
    Until([&] { return Room() && Room()->GetRoomUserList().size() == 2; });
    const int64_t me = Manager().MyMatchUserUID;
    int64_t house = 0;
    for (const auto& member : Room()->GetRoomUserList())
        if (member->MatchUserUID != me) house = member->MatchUserUID;
    ASSERT_EQ(Watcher->Ask(PVP_ROOM_ENTER, Enter(RoomUID(), "")), 0);
    Until([&] { return Room()->GetRoomUserList().size() == 3; });
    EXPECT_EQ(Watcher->Ask(PVP_ROOM_POLLING), int(MATCH_ERROR_LOG::MEL_NOT_MATCH)) << "no match yet";

    CPvpWebRequest_RoomPickUser sides;
    sides.BattleUserList = {{me, false}, {house, false}};
    ASSERT_TRUE(Ask(sides));
    CPvpWebRequest_RoomReady ready;
    ready.Ready = true;
    ASSERT_TRUE(Ask(ready));
    Until([&] { return Room()->CanStart(); });
    ASSERT_TRUE(Ask(CPvpWebRequest_RoomStart()));
    Until([&] { return Match().IsMatchStarted; });
    const Json caught = Watcher->Next(PVP_NOTI_MATCH_CATCH);
    EXPECT_EQ(caught["MatchUID"].AsInt64(), Match().MatchUID);
    EXPECT_EQ(caught["UserList"].AsArray().size(), 2u);
    EXPECT_EQ(Watcher->Ask(PVP_ROOM_POLLING), 0) << "a watcher keeps the match alive";
    EXPECT_EQ(Watcher->Ask(PVP_GAME_ENTER), IllegalMoveCode) << "a watcher does not enter the game";

    ASSERT_TRUE(Ask(CPvpWebRequest_GameEnter()));
    Until([&] { return Match().IsGameEnter(); });
    EXPECT_FALSE(Watcher->Next(PVP_NOTI_GAME_ENTER)["MatchUserList"].AsArray().empty());
    const int ban = Side(TEAM_TYPE::ENEMY)->m_CharacterList.front()->ID();
    EXPECT_EQ(Watcher->Ask(PVP_BAN_CHARACTER, {{"CharList", Json::Array{Json(int64_t(ban))}}}), IllegalMoveCode);
    ASSERT_TRUE(Ask(CPvpWebRequest_BanCharacter(ban)));
    Until([&] { return Match().CurrentDraftState == DRAFT_STATE::PICKPHASE; });
    EXPECT_NE(Watcher->Next(PVP_NOTI_BAN_CHARACTER).ToString().find(std::to_string(ban)), std::string::npos);
    const int pick = FreeOf(TEAM_TYPE::USER);
    ASSERT_TRUE(Ask(CPvpWebRequest_PickCharacter(pick)));
    EXPECT_EQ(Watcher->Next(PVP_NOTI_PICK_CHARACTER)["CharList"].AsArray().at(0).AsInt64(), pick);

    ASSERT_TRUE(Ask(CPvpWebRequest_GiveUp()));
    Until([&] { return Match().WinnerUID == house; });
    EXPECT_EQ(Watcher->Next(PVP_NOTI_RESULT)["WinnerUID"].AsInt64(), house);
    EXPECT_EQ(Watcher->Ask(PVP_ROOM_POLLING), int(MATCH_ERROR_LOG::MEL_NOT_MATCH)) << "the match is over";
    Screen->Prompts.clear();
}

// A watcher whose connection drops comes back into the room and to the match that it watched, hears what was done
// while it was away, and then what follows; back after the match's end, it hears the end and is still in the room.
TEST_F(PlayersRoomServerTest, AWatcherWhoseConnectionDropsComesBackToTheMatchAndHearsWhatItMissed) {
    using enum PVP_COMMAND;
    WatchTheMastersMatch();
    const int64_t match = Match().MatchUID;
    DropTheWatcher();
    EXPECT_EQ(Room()->GetRoomUserList().size(), 3u) << "the room keeps a watcher who is coming back";
    const int ban = Side(TEAM_TYPE::ENEMY)->m_CharacterList.front()->ID();
    ASSERT_TRUE(Ask(CPvpWebRequest_BanCharacter(ban)));
    Until([&] { return Match().CurrentDraftState == DRAFT_STATE::PICKPHASE; });
    const int missed = FreeOf(TEAM_TYPE::USER);
    ASSERT_TRUE(Ask(CPvpWebRequest_PickCharacter(missed)));
    Until([&] { return Match().IsExistPick(missed); });

    Watcher = std::make_unique<RivalPeer>(WatcherSession);
    EXPECT_EQ(Watcher->LogIn(), match);
    EXPECT_NE(Watcher->Next(PVP_NOTI_BAN_CHARACTER).ToString().find(std::to_string(ban)), std::string::npos);
    EXPECT_EQ(Watcher->Next(PVP_NOTI_PICK_CHARACTER)["CharList"].AsArray().at(0).AsInt64(), missed);
    EXPECT_EQ(Watcher->Ask(PVP_ROOM_POLLING), 0) << "watching again";
    EXPECT_EQ(Watcher->Ask(PVP_PICK_CHARACTER, {{"CharList", Json::Array{Json(int64_t(FreeOf(TEAM_TYPE::USER)))}}}),
              IllegalMoveCode)
        << "and still making no move";
    Until([&] { return Match().IsMyTurn() || !Match().IsPickable(); });
    if (Match().IsPickable()) {
        const int pick = FreeOf(TEAM_TYPE::USER);
        ASSERT_TRUE(Ask(CPvpWebRequest_PickCharacter(pick)));
        // The house's picks that it missed come first.
        bool heard = false;
        for (int notice = 0; notice < 4 && !heard; ++notice)
            heard = Watcher->Next(PVP_NOTI_PICK_CHARACTER).ToString().find(std::to_string(pick)) != std::string::npos;
        EXPECT_TRUE(heard);
    }

    // Away again while the match ends, it comes back to its end, in the room.
    DropTheWatcher();
    ASSERT_TRUE(Ask(CPvpWebRequest_GiveUp()));
    Until([&] { return Match().WinnerUID == House; });
    Watcher = std::make_unique<RivalPeer>(WatcherSession);
    EXPECT_EQ(Watcher->LogIn(), match) << "the match that it watched, whose end it is told";
    EXPECT_EQ(Watcher->Next(PVP_NOTI_RESULT)["WinnerUID"].AsInt64(), House);
    EXPECT_EQ(Watcher->Ask(PVP_ROOM_POLLING), int(MATCH_ERROR_LOG::MEL_NOT_MATCH)) << "the match is over";
    EXPECT_EQ(Room()->GetRoomUserList().size(), 3u);
    ASSERT_EQ(Watcher->Ask(PVP_ROOM_EXIT), 0) << "a member of the room still";
    Until([&] { return Room()->GetRoomUserList().size() == 2; });
    Screen->Prompts.clear();
}

// A watcher who does not come back in time has left the room; the match that it watched goes on.
TEST_F(PlayersRoomServerTest, AWatcherWhoDoesNotComeBackLeavesTheRoomAndTheMatchGoesOn) {
    using enum PVP_COMMAND;
    WatchTheMastersMatch();
    const int64_t match = Match().MatchUID;
    DropTheWatcher();
    Local.SetTime(Local.Now().AddSeconds(61));
    ASSERT_TRUE(Ask(CPvpWebRequest_RoomPolling()));
    Until([&] { return Room()->GetRoomUserList().size() == 2; });
    // Past the ban's time too, which the server chose for the player; the match is not over.
    Until([&] { return Match().CurrentDraftState == DRAFT_STATE::PICKPHASE; });
    EXPECT_EQ(Match().WinnerUID, 0);
    Watcher = std::make_unique<RivalPeer>(WatcherSession);
    EXPECT_EQ(Watcher->LogIn(), 0) << "too late for the match";
    EXPECT_FALSE(Watcher->Heard(PVP_NOTI_BAN_CHARACTER));
    EXPECT_NE(Watcher->Ask(PVP_ROOM_POLLING), 0);
    EXPECT_EQ(Match().MatchUID, match);
    Screen->Prompts.clear();
}

// The game itself watches the rival's match against the house in the rival's room, and its connection fails in the
// middle of the draft: it connects again by itself, is back in the match, has learnt what was done meanwhile and sees
// the match's end.
TEST_F(PlayersRoomServerTest, AWatchingGameWhoseConnectionFailsConnectsAgainAndWatchesOn) {
    using enum PVP_COMMAND;
    ASSERT_EQ(Rival->Ask(PVP_ROOM_CREATE, {{"Name", Crypto::ToBase64("Rival's yard")}, {"Password", ""}}), 0);
    // Found in the list first, as the friendly lobby finds it.
    ASSERT_TRUE(Ask(CPvpWebRequest_RoomList()));
    CPvpWebRequest_RoomEnter enter;
    enter.MatchUID = Rival->Last(PVP_ROOM_CREATE)["MatchUID"].AsInt64();
    ASSERT_TRUE(Ask(enter));
    Until([&] { return Room() && Room()->GetRoomUserList().size() == 3; });
    int64_t house = 0;
    for (const auto& member : Room()->GetRoomUserList())
        if (member->MatchUserUID != RivalUID && member->MatchUserUID != Manager().MyMatchUserUID)
            house = member->MatchUserUID;
    ASSERT_EQ(Rival->Ask(PVP_ROOM_PICK_USER, Battle({RivalUID, house})), 0);
    ASSERT_EQ(Rival->Ask(PVP_ROOM_READY, {{"Ready", true}}), 0);
    ASSERT_EQ(Rival->Ask(PVP_ROOM_START), 0);
    Until([&] { return Match().IsMatchStarted; });
    ASSERT_FALSE(Match().IsMyMatch());
    const int64_t match = Match().MatchUID;
    ASSERT_EQ(Rival->Ask(PVP_GAME_ENTER), 0);
    Until([&] { return Match().IsGameEnter(); });

    Local.Inject({"Pvp/" + std::to_string(int(PVP_ROOM_POLLING)), FaultKind::HangUp});
    const auto poll = Manager().Request(CPvpWebRequest_RoomPolling());
    Until([&] { return !Manager().IsLogin; });
    const int ban = Match().GetMatchInfoByUID(house)->m_CharacterList.front()->ID();
    ASSERT_EQ(Rival->Ask(PVP_BAN_CHARACTER, {{"CharList", Json::Array{Json(int64_t(ban))}}}), 0);
    ASSERT_TRUE(StepUntilReally([&] { return poll->IsDone; }, 60));
    EXPECT_TRUE(poll->IsSucceeded) << "the poll is sent again on the new connection";
    EXPECT_TRUE(Manager().IsLogin);
    EXPECT_EQ(Match().MatchUID, match);
    Until([&] { return Match().CurrentDraftState == DRAFT_STATE::PICKPHASE; });
    EXPECT_EQ(Match().GetMatchInfoByUID(RivalUID)->GetPrebanCharacterID(), ban);

    ASSERT_EQ(Rival->Ask(PVP_GAME_GIVEUP), 0);
    Until([&] { return Match().WinnerUID == house; });
    Screen->Prompts.clear();
}

// A member who waits in the room for its match and loses the connection is still in it when back, hears what the
// room said meanwhile, and watches the match that starts then.
TEST_F(PlayersRoomServerTest, AMemberWaitingInTheRoomWhoseConnectionDropsIsStillInItWhenBack) {
    using enum PVP_COMMAND;
    CPvpWebRequest_RoomCreate create;
    create.Name = Crypto::ToBase64("Waiting room");
    ASSERT_TRUE(Ask(create));
    Until([&] { return Room() && Room()->GetRoomUserList().size() == 2; });
    const int64_t me = Manager().MyMatchUserUID;
    for (const auto& member : Room()->GetRoomUserList())
        if (member->MatchUserUID != me) House = member->MatchUserUID;
    ASSERT_EQ(Watcher->Ask(PVP_ROOM_ENTER, Enter(RoomUID(), "")), 0);
    Until([&] { return Room()->GetRoomUserList().size() == 3; });
    DropTheWatcher();
    CPvpWebRequest_RoomPickUser sides;
    sides.BattleUserList = {{me, false}, {House, false}};
    ASSERT_TRUE(Ask(sides));

    Watcher = std::make_unique<RivalPeer>(WatcherSession);
    EXPECT_EQ(Watcher->LogIn(), RoomUID()) << "no match to come back to, but the room it waits in";
    EXPECT_NE(Watcher->Next(PVP_NOTI_ROOM_PICK_USER).ToString().find(std::to_string(House)), std::string::npos);
    CPvpWebRequest_RoomReady ready;
    ready.Ready = true;
    ASSERT_TRUE(Ask(ready));
    Until([&] { return Room()->CanStart(); });
    ASSERT_TRUE(Ask(CPvpWebRequest_RoomStart()));
    Until([&] { return Match().IsMatchStarted; });
    EXPECT_EQ(Watcher->Next(PVP_NOTI_MATCH_CATCH)["MatchUID"].AsInt64(), Match().MatchUID);
    EXPECT_EQ(Watcher->Ask(PVP_ROOM_POLLING), 0) << "watching";
    Screen->Prompts.clear();
}

// A member waiting for the room's next match who says goodbye is out of it at once, and held in no room.
TEST_F(PlayersRoomServerTest, AMemberWaitingInTheRoomWhoSaysGoodbyeLeavesItAtOnce) {
    CPvpWebRequest_RoomCreate create;
    create.Name = Crypto::ToBase64("Waiting room");
    ASSERT_TRUE(Ask(create));
    Until([&] { return Room() && Room()->GetRoomUserList().size() == 2; });
    ASSERT_EQ(Watcher->Ask(PVP_COMMAND::PVP_ROOM_ENTER, Enter(RoomUID(), "")), 0);
    Until([&] { return Room()->GetRoomUserList().size() == 3; });
    Watcher->Say(PVP_COMMAND::PVP_LOGOUT);
    DropTheWatcher();
    Until([&] { return Room()->GetRoomUserList().size() == 2; });
    Watcher = std::make_unique<RivalPeer>(WatcherSession);
    EXPECT_EQ(Watcher->LogIn(), 0) << "held in no room";
    Screen->Prompts.clear();
}

TEST_F(PlayersRoomServerTest, AWatcherWhoSaysGoodbyeLeavesTheRoomAtOnce) {
    WatchTheMastersMatch();
    Watcher->Say(PVP_COMMAND::PVP_LOGOUT);
    DropTheWatcher();
    Until([&] { return Room()->GetRoomUserList().size() == 2; });
    EXPECT_EQ(Match().WinnerUID, 0) << "the match goes on";
    Screen->Prompts.clear();
}

// A player whose game dies in the middle of a match in a players' room and who does not come back in time has lost
// it, and has left the room: the room waits for its next match, and its master picks and starts again.
TEST_F(PlayersRoomServerTest, ARoomWhoseMatchIsLostByAnAbsentPlayerWaitsAgain) {
    using enum PVP_COMMAND;
    CPvpWebRequest_RoomCreate create;
    create.Name = Crypto::ToBase64("Late duel");
    ASSERT_TRUE(Ask(create));
    Until([&] { return Room() && Room()->GetRoomUserList().size() == 2; });
    const int64_t room = RoomUID();
    const int64_t me = Manager().MyMatchUserUID;
    ASSERT_EQ(Rival->Ask(PVP_ROOM_ENTER, Enter(room, "")), 0);
    Until([&] { return Room()->GetRoomUserList().size() == 3; });
    CPvpWebRequest_RoomPickUser sides;
    sides.BattleUserList = {{me, false}, {RivalUID, false}};
    ASSERT_TRUE(Ask(sides));
    CPvpWebRequest_RoomReady ready;
    ready.Ready = true;
    ASSERT_TRUE(Ask(ready));
    ASSERT_EQ(Rival->Ask(PVP_ROOM_READY, {{"Ready", true}}), 0);
    Until([&] { return Room()->CanStart(); });
    ASSERT_TRUE(Ask(CPvpWebRequest_RoomStart()));
    Until([&] { return Match().IsMatchStarted; });
    ASSERT_TRUE(Ask(CPvpWebRequest_GameEnter()));
    ASSERT_EQ(Rival->Ask(PVP_GAME_ENTER), 0);
    Until([&] { return Match().IsGameEnter(); });

    const int closed = BattleSocketsClosed(Local);
    Rival.reset();  // killed, without a goodbye
    ASSERT_TRUE(UntilServerSawASocketGo(Local, closed));
    Local.SetTime(Local.Now().AddSeconds(61));
    ASSERT_TRUE(Ask(CPvpWebRequest_RoomPolling()));
    Until([&] { return Match().WinnerUID == me; });
    Until([&] { return Room() && Room()->GetRoomUserList().size() == 2; });

    // The room lists as waiting again, and its master fights the house in it.
    ASSERT_EQ(Watcher->Ask(PVP_ROOM_LIST, {{"Name", Crypto::ToBase64("Late duel")}}), 0);
    const Json list = Watcher->Last(PVP_ROOM_LIST)["List"];
    ASSERT_EQ(list.AsArray().size(), 1u);
    EXPECT_EQ(list.AsArray()[0]["Status"].AsInt64(), int(ROOM_STATUS::ROOM_CREATE));
    EXPECT_EQ(list.AsArray()[0]["MemberCount"].AsInt64(), 2);
    int64_t house = 0;
    for (const auto& member : Room()->GetRoomUserList())
        if (member->MatchUserUID != me) house = member->MatchUserUID;
    sides.BattleUserList = {{me, false}, {house, false}};
    ASSERT_TRUE(Ask(sides));
    ASSERT_TRUE(Ask(ready));
    Until([&] { return Room()->CanStart(); });
    ASSERT_TRUE(Ask(CPvpWebRequest_RoomStart()));
    Until([&] { return Match().IsMatchStarted; });
    Screen->Prompts.clear();
}

// A player of a room whose match ends while their connection is gone, or as it goes, hears its end once back, as a
// connected player does: the result, not a match that is nowhere to be found.
TEST_F(PlayersRoomServerTest, APlayerBackFromALostConnectionHearsTheEndOfTheRoomsMatch) {
    using enum PVP_COMMAND;
    CPvpWebRequest_RoomCreate create;
    create.Name = Crypto::ToBase64("Short duel");
    ASSERT_TRUE(Ask(create));
    Until([&] { return Room() && Room()->GetRoomUserList().size() == 2; });
    const int64_t room = RoomUID();
    ASSERT_EQ(Rival->Ask(PVP_ROOM_ENTER, Enter(room, "")), 0);
    Until([&] { return Room()->GetRoomUserList().size() == 3; });
    // The two fight; what the rival has heard of the match by the start of its game.
    const auto play = [&] {
        CPvpWebRequest_RoomPickUser sides;
        sides.BattleUserList = {{Manager().MyMatchUserUID, false}, {RivalUID, false}};
        EXPECT_TRUE(Ask(sides));
        CPvpWebRequest_RoomReady ready;
        ready.Ready = true;
        EXPECT_TRUE(Ask(ready));
        EXPECT_EQ(Rival->Ask(PVP_ROOM_READY, {{"Ready", true}}), 0);
        EXPECT_TRUE(StepUntilReally([&] { return Room()->CanStart(); }));
        EXPECT_TRUE(Ask(CPvpWebRequest_RoomStart()));
        EXPECT_TRUE(StepUntilReally([&] { return Match().IsMatchStarted; }));
        EXPECT_TRUE(Ask(CPvpWebRequest_GameEnter()));
        EXPECT_EQ(Rival->Ask(PVP_GAME_ENTER), 0);
        return int(Rival->Next(PVP_NOTI_GAME_ENTER)["Num"].AsInt64());
    };
    const auto dropTheRival = [&] {
        const int closed = BattleSocketsClosed(Local);
        Rival.reset();
        ASSERT_TRUE(UntilServerSawASocketGo(Local, closed));
    };
    const auto giveUp = [&] {
        ASSERT_TRUE(Ask(CPvpWebRequest_GiveUp()));
        Until([&] { return Match().WinnerUID == RivalUID; });
    };

    // The end comes just before the connection goes, and is lost with it.
    int heard = play();
    giveUp();
    dropTheRival();
    Rival = std::make_unique<RivalPeer>(RivalSession);
    EXPECT_EQ(Rival->LogIn(room, heard + 1), room);
    EXPECT_EQ(Rival->Next(PVP_NOTI_RESULT)["WinnerUID"].AsInt64(), RivalUID);
    ASSERT_EQ(Rival->Ask(PVP_ROOM_POLLING), 0);

    // The end comes while the rival is away.
    heard = play();
    dropTheRival();
    giveUp();
    Rival = std::make_unique<RivalPeer>(RivalSession);
    EXPECT_EQ(Rival->LogIn(room, heard + 1), room);
    EXPECT_EQ(Rival->Next(PVP_NOTI_RESULT)["WinnerUID"].AsInt64(), RivalUID);
    ASSERT_EQ(Rival->Ask(PVP_ROOM_POLLING), 0);
    Screen->Prompts.clear();
}

namespace {

/// Teams of preset heroes of the sample tactics league, the current one first.
std::vector<WSPVPReaTimeTacticsDeckData> TacticsTeams(std::vector<int> members) {
    std::vector<WSPVPReaTimeTacticsDeckData> teams;
    for (uint8_t num = 0; num < 3; ++num) {
        auto team = WSPVPReaTimeTacticsDeckData::Empty(num);
        team.DeckName = Crypto::ToBase64("");
        team.DefaultSet = num == 0 ? 1 : 0;
        if (num == 0) {
            team.AceCharID = members.front();
            team.CharIDList = std::move(members);
        }
        teams.push_back(team);
    }
    return teams;
}

}  // namespace

// Two players who look for a tactics match meet each other as in the master league, each with the team that they
// saved on the server, and the server's verdict counts into both tactics standings.
TEST_F(TwoPlayerMatchServerTest, TwoPlayersOfTheTacticsLeagueMeetWithTheirSavedTeams) {
    using enum PVP_COMMAND;
    Manager().SetPvpRealtimeEnterData({MATCH_TYPE::NORMAL, PvpTables::Instance().GetCurrentPvpRealtimeWeekSchedule(
                                                               PVP_REALTIME_LEAGUE_TYPE::TACTICS_LEAGUE, false)});
    CPvpWebRequest_TacticsDeckUpdate mine;
    mine.TacticsDeckList = TacticsTeams({2000001, 2000002, 2000003, 2000004});
    ASSERT_TRUE(Ask(mine));
    CPvpWebRequest_TacticsDeckUpdate theirs;
    theirs.TacticsDeckList = TacticsTeams({2000005, 2000003, 2000002, 2000001});
    ASSERT_EQ(Rival->Ask(theirs), 0);

    const Json::Object tactics{{"LeagueType", int(PVP_REALTIME_LEAGUE_TYPE::TACTICS_LEAGUE)}};
    ASSERT_EQ(Rival->Ask(PVP_REGISTER_MATCH_WAIT, tactics), 0);
    EXPECT_FALSE(Rival->Heard(PVP_NOTI_MATCH_CATCH)) << "the rival waits for a player, not for the house";
    CPvpWebRequest_RegisterMatchWait wait;
    wait.MatchUserUID = Manager().MyMatchUserUID;
    wait.LeagueType = PVP_REALTIME_LEAGUE_TYPE::TACTICS_LEAGUE;
    ASSERT_TRUE(Ask(wait));
    Until([&] { return Match().IsMatchStarted; });
    ASSERT_EQ(Rival->Next(PVP_NOTI_MATCH_CATCH)["MatchUID"].AsInt64(), Match().MatchUID);
    EXPECT_EQ(Side(TEAM_TYPE::ENEMY)->MatchUserUID(), RivalUID);
    ASSERT_TRUE(Ask(CPvpWebRequest_GameEnter()));
    ASSERT_EQ(Rival->Ask(PVP_GAME_ENTER), 0);
    Until([&] { return Match().IsGameEnter(); });
    const auto ids = [&](TEAM_TYPE side) {
        std::vector<int> found;
        for (const auto& character : Side(side)->GetBattleCharacters()) found.push_back(character->ID());
        return found;
    };
    EXPECT_EQ(ids(TEAM_TYPE::USER), (std::vector<int>{2000001, 2000002, 2000003, 2000004}));
    EXPECT_EQ(ids(TEAM_TYPE::ENEMY), (std::vector<int>{2000005, 2000003, 2000002, 2000001}));
    EXPECT_NE(Rival->Ask(PVP_PICK_CHARACTER, {{"CharList", Json::Array{Json(int64_t(2000004))}}}), 0)
        << "a tactics match has no draft";

    ASSERT_TRUE(Ask(CPvpWebRequest_GameReady()));
    ASSERT_EQ(Rival->Ask(PVP_GAME_READY), 0);
    Until([&] { return Match().IsGameReady(); });
    ASSERT_EQ(Rival->Ask(PVP_GAME_GIVEUP), 0);
    Until([&] { return Match().WinnerUID == Manager().MyMatchUserUID; });
    ASSERT_EQ(Rival->Ask(PVP_USER_INFO), 0);
    const Json standing = Rival->Last(PVP_USER_INFO)["MatchUserData"]["UserData"];
    EXPECT_EQ(standing["RankDataTactics"]["Lose"].AsInt64(), 1);
    EXPECT_EQ(standing["RankDataMaster"]["Lose"].AsInt64(), 3) << "the master standing stays";
    EXPECT_EQ(Manager().GetMyUserData()->RankDataTactics.Win, 1);
    Screen->Prompts.clear();
}

// The player's own record carries the power of their strongest squad, which the ranking shows on their own row.
TEST_F(RealtimeMatchServerTest, ThePlayersRecordCarriesThePowerOfTheirStrongestSquad) {
    ASSERT_TRUE(Ask(CPvpWebRequest_PvpUserInfo()));
    const auto me = Manager().GetMyUserData();
    ASSERT_TRUE(me);
    EXPECT_GT(me->BattlePower, 0);
}

// A player who has left the queue, or whose game stopped renewing its place there, is not matched any more: the one
// who comes next plays the house.
TEST_F(TwoPlayerMatchServerTest, APlayerWhoLeftTheQueueOrStoppedRenewingItIsNotMatched) {
    using enum PVP_COMMAND;
    const Json::Object master{{"LeagueType", int(PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE)}};
    CPvpWebRequest_RegisterMatchWait wait;
    wait.MatchUserUID = Manager().MyMatchUserUID;
    wait.LeagueType = PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE;
    const auto opponent = [&] {
        Until([&] { return Match().IsMatchStarted && Side(TEAM_TYPE::ENEMY); });
        return Side(TEAM_TYPE::ENEMY)->UserUID();
    };

    ASSERT_EQ(Rival->Ask(PVP_REGISTER_MATCH_WAIT, master), 0);
    ASSERT_EQ(Rival->Ask(PVP_UNREGISTER_MATCH_WAIT), 0);
    ASSERT_TRUE(Ask(wait));
    EXPECT_NE(opponent(), RivalUID);
    EXPECT_FALSE(Rival->Heard(PVP_NOTI_MATCH_CATCH));
    // Called off before it began, the house's match leaves the player free to wait again.
    ASSERT_TRUE(Ask(CPvpWebRequest_UnRegisterMatchWait()));
    Match().MatchFinished();

    ASSERT_EQ(Rival->Ask(PVP_REGISTER_MATCH_WAIT, master), 0);
    Local.SetTime(Local.Now().AddSeconds(16));
    ASSERT_TRUE(Ask(wait));
    EXPECT_NE(opponent(), RivalUID) << "a place not renewed for longer than the client's interval is gone";
    EXPECT_FALSE(Rival->Heard(PVP_NOTI_MATCH_CATCH));
}
