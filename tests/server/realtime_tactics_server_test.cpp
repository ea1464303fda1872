#include "data/pvp/pvp_tables.h"
#include "engine/io/crypto.h"
#include "features/realtime/messages/match_messages.h"
#include "features/realtime/messages/session_messages.h"
#include "features/realtime/model/match.h"
#include "features/realtime/model/participant.h"
#include "features/realtime/model/tactics.h"
#include "features/realtime/realtime_manager.h"
#include "player/player.h"
#include "server/server_test.h"
#include "support/network_test.h"
#include "support/realtime_test.h"

namespace {

/// Preset heroes of the sample tactics league; the fourth of the table is banned all season.
constexpr int Attacker = 2000001;
constexpr int Priest = 2000002;
constexpr int Ranger = 2000003;
constexpr int Defender = 2000004;
constexpr int Mage = 2000005;
constexpr int SeasonBanned = 2000006;
/// A playable hero that is no preset of the league.
constexpr int NotPreset = 2000008;

/// The player's tactics teams and presets, saved to the battle server as the tactics window saves them.
struct TacticsServerTest : ServerTest {
    TacticsServerTest() {
        Local.PutInState(CPlayer::UserUID(), "pvp-realtime");
        LoadAccount();
        Manager().SetPvpRealtimeEnterData({MATCH_TYPE::NORMAL, PvpTables::Instance().GetCurrentPvpRealtimeWeekSchedule(
                                                                   PVP_REALTIME_LEAGUE_TYPE::TACTICS_LEAGUE, false)});
        Manager().Run(Manager().StartPvpLogin());
        EXPECT_TRUE(StepUntilReally([&] { return Manager().IsLogin; }));
        EXPECT_TRUE(Ask(CPvpWebRequest_TacticsInfo()));
    }

    CPVPRealTimeManager& Manager() { return CPVPRealTimeManager::PRMInstance(); }
    CPvPRealtimeTactics& Tactics() { return Manager().PvPRealtimeTactics(); }

    template <class R>
    bool Ask(R request) {
        const auto sent = Manager().Request(std::move(request));
        EXPECT_TRUE(StepUntilReally([&] { return sent->IsDone; }));
        return sent->IsSucceeded;
    }

    static std::vector<WSPVPReaTimeTacticsDeckData> Teams(std::vector<int> members, int ace, int current = 0) {
        std::vector<WSPVPReaTimeTacticsDeckData> teams;
        for (uint8_t num = 0; num < 3; ++num) {
            auto team = WSPVPReaTimeTacticsDeckData::Empty(num);
            team.DeckName = Crypto::ToBase64("");
            team.DefaultSet = num == current ? 1 : 0;
            if (num == current) {
                team.CharIDList = members;
                team.AceCharID = ace;
            }
            teams.push_back(team);
        }
        return teams;
    }

    /// What the server keeps, as the next entry reads it.
    std::vector<int> KeptMembers() {
        EXPECT_TRUE(Ask(CPvpWebRequest_TacticsInfo()));
        const auto deck = Tactics().GetCurrentDeck();
        std::vector<int> ids;
        for (const auto& member : deck->GetCharacterDataList()) ids.push_back(member ? member->ID() : 0);
        return ids;
    }

    static WSPVPRealTimeEquipPresetData Choice(int hero, std::vector<int> presets) {
        return {hero, std::move(presets)};
    }

    /// The preset ids that the server keeps for the hero.
    std::vector<int> KeptPresets(int hero) {
        EXPECT_TRUE(Ask(CPvpWebRequest_TacticsInfo()));
        std::vector<int> ids;
        for (const auto& set : Tactics().GetOwnedPVPPresetEquipTempletList(hero)) ids.push_back(set->ID);
        std::ranges::sort(ids);
        return ids;
    }
};

}  // namespace

TEST_F(TacticsServerTest, ATeamOfPresetHeroesIsKeptAndAForgedOneIsRefusedWithNothingChanged) {
    CPvpWebRequest_TacticsDeckUpdate good;
    good.TacticsDeckList = Teams({Attacker, Priest, Ranger, Defender}, Priest, 1);
    ASSERT_TRUE(Ask(good));
    EXPECT_EQ(KeptMembers(), (std::vector<int>{Attacker, Priest, Ranger, Defender}));
    EXPECT_EQ(Tactics().GetCurrentDefaultDeckNum(), 1);
    EXPECT_EQ(Tactics().GetDeckAce(1), Priest);

    struct Forged {
        const char* Why;
        std::vector<WSPVPReaTimeTacticsDeckData> Teams;
    };
    std::vector<Forged> forged = {
        {"a hero that is no preset", Teams({Attacker, NotPreset, 0, 0}, 0)},
        {"a hero banned this season", Teams({Attacker, SeasonBanned, 0, 0}, 0)},
        {"one hero in two places", Teams({Attacker, Attacker, 0, 0}, 0)},
        {"five places", Teams({Attacker, Priest, Ranger, Defender, Mage}, 0)},
        {"two teams", {Teams({Attacker}, 0).front(), Teams({Attacker}, 0).back()}},
    };
    auto twoCurrent = Teams({Attacker, 0, 0, 0}, 0);
    twoCurrent[2].DefaultSet = 1;
    forged.push_back({"two current teams", twoCurrent});
    auto fourth = Teams({Attacker, 0, 0, 0}, 0);
    fourth[1].Num = 7;
    forged.push_back({"a team number the league does not have", fourth});
    for (const Forged& attempt : forged) {
        CPvpWebRequest_TacticsDeckUpdate update;
        update.TacticsDeckList = attempt.Teams;
        EXPECT_FALSE(Ask(update)) << attempt.Why;
        EXPECT_EQ(KeptMembers(), (std::vector<int>{Attacker, Priest, Ranger, Defender})) << attempt.Why;
    }
}

// A member change can take the ace out of the team; the save keeps the change and leads with no one.
TEST_F(TacticsServerTest, ATeamWhoseAceLeftIsKeptWithNoAce) {
    CPvpWebRequest_TacticsDeckUpdate update;
    update.TacticsDeckList = Teams({Attacker, Priest, 0, 0}, Mage);
    ASSERT_TRUE(Ask(update));
    EXPECT_EQ(KeptMembers(), (std::vector<int>{Attacker, Priest, 0, 0}));
    EXPECT_EQ(Tactics().GetDeckAce(0), 0);
}

TEST_F(TacticsServerTest, APresetSaveReplacesOneHerosChoiceAndAForgedOneIsRefused) {
    // 8212002 is a shared weapon, 8212005 a shared accessory; the attacker's own group is 8211001 to 8211004.
    CPvpWebRequest_PresetUpdate mage;
    mage.PresetEquipList = {Choice(Mage, {8212003, 0, 0, 0, 0})};
    ASSERT_TRUE(Ask(mage));
    CPvpWebRequest_PresetUpdate attacker;
    attacker.PresetEquipList = {Choice(Attacker, {8212002, 8212005, 8211003, 8211004, 0})};
    ASSERT_TRUE(Ask(attacker));
    EXPECT_EQ(KeptPresets(Attacker), (std::vector<int>{8211003, 8211004, 8212002, 8212005}));
    EXPECT_EQ(std::ranges::count(KeptPresets(Mage), 8212003), 1)
        << "the mage's choice stays when the attacker's is saved";

    const std::vector<std::pair<const char*, WSPVPRealTimeEquipPresetData>> forged = {
        {"a hero that is no preset", Choice(NotPreset, {8212002, 0, 0, 0, 0})},
        {"another hero's own group", Choice(Attacker, {8211005, 0, 0, 0, 0})},
        {"a weapon in the accessory's place", Choice(Attacker, {0, 8212002, 0, 0, 0})},
        {"a preset that does not exist", Choice(Attacker, {99, 0, 0, 0, 0})},
        {"four kinds", Choice(Attacker, {8212002, 0, 0, 0})},
    };
    for (const auto& [why, choice] : forged) {
        CPvpWebRequest_PresetUpdate update;
        update.PresetEquipList = {choice};
        EXPECT_FALSE(Ask(update)) << why;
        EXPECT_EQ(KeptPresets(Attacker), (std::vector<int>{8211003, 8211004, 8212002, 8212005})) << why;
    }
}

TEST_F(TacticsServerTest, AMatchIsPlayedWithTheKeptTeamAndTheServerDecidesItAndItsPoints) {
    CPvpRealtimeMatch& match = Manager().PvpRealtimeMatch();
    const auto waitFor = [&] {
        CPvpWebRequest_RegisterMatchWait wait;
        wait.MatchUserUID = Manager().MyMatchUserUID;
        wait.LeagueType = PVP_REALTIME_LEAGUE_TYPE::TACTICS_LEAGUE;
        return Ask(wait);
    };
    // A team with an empty place cannot look for a match, whatever the client thinks of it.
    CPvpWebRequest_TacticsDeckUpdate short_;
    short_.TacticsDeckList = Teams({Attacker, Priest, Ranger, 0}, Priest);
    ASSERT_TRUE(Ask(short_));
    EXPECT_FALSE(waitFor());
    EXPECT_FALSE(match.IsMatchStarted);

    CPvpWebRequest_TacticsDeckUpdate full;
    full.TacticsDeckList = Teams({Attacker, Priest, Ranger, Defender}, Priest);
    ASSERT_TRUE(Ask(full));
    CPvpWebRequest_PresetUpdate worn;
    worn.PresetEquipList = {Choice(Attacker, {8212002, 8212005, 8211003, 8211004, 0})};
    ASSERT_TRUE(Ask(worn));
    ASSERT_TRUE(waitFor());
    ASSERT_TRUE(StepUntilReally([&] { return match.IsMatchStarted; }));
    ASSERT_TRUE(Ask(CPvpWebRequest_GameEnter()));
    ASSERT_TRUE(StepUntilReally([&] { return match.IsGameEnter(); }));

    // Both teams come with the game's entry: the player's as the server keeps it, the house's of preset heroes.
    const auto me = match.GetMatchInfo(TEAM_TYPE::USER);
    const auto house = match.GetMatchInfo(TEAM_TYPE::ENEMY);
    std::vector<int> mine;
    for (const auto& character : me->GetBattleCharacters()) mine.push_back(character->ID());
    EXPECT_EQ(mine, (std::vector<int>{Attacker, Priest, Ranger, Defender}));
    ASSERT_EQ(house->GetBattleCharacters().size(), 4u);
    EXPECT_FALSE(Ask(CPvpWebRequest_PickCharacter(Mage))) << "a tactics match has no draft";
    ASSERT_TRUE(Ask(CPvpWebRequest_GameReady()));
    ASSERT_TRUE(StepUntilReally([&] { return match.IsGameReady(); }));

    // The win is the server's to give: claimed before the house has fallen, it is refused.
    CPvpWebRequest_Result claim;
    claim.WinnerUID = Manager().MyMatchUserUID;
    EXPECT_FALSE(Ask(claim));
    // The player's units strike turn after turn, each no harder than its preset hero can, until the house's have
    // fallen.
    RealtimeHealth health = HealthOfTheBattle(match);
    for (int index = 1; health.Standing(1) > 0 && index < 100; ++index) {
        const int64_t attacker = StandingUnit(match, health, TEAM_TYPE::USER);
        CPvpWebRequest_SkillTurn turn;
        turn.BattleLog = HealthReport(match, health, index, attacker);
        ASSERT_TRUE(Ask(turn));
        CPvpWebRequest_SkillResult result;
        result.BattleLog = StrikeEveryone(match, health, index, attacker);
        ASSERT_TRUE(Ask(result));
    }
    CPvpWebRequest_Result forged;
    forged.WinnerUID = house->MatchUserUID();
    EXPECT_FALSE(Ask(forged)) << "the house's units have all fallen";
    ASSERT_TRUE(Ask(claim));
    ASSERT_TRUE(StepUntilReally([&] { return match.WinnerUID != 0; }));
    EXPECT_EQ(match.WinnerUID, Manager().MyMatchUserUID);
    ASSERT_TRUE(Manager().GetMyUserData());
    EXPECT_EQ(Manager().GetMyUserData()->Win(), 1);
    EXPECT_GT(Manager().GetMyUserData()->TierPoint(), 0) << "a tactics win earns tactics points";
    EXPECT_EQ(Manager().GetMyUserData()->RankDataMaster.TierPoint, 280) << "the master standing stays";
    Screen->Prompts.clear();
}

// The house's team holds the sample priest, whose ultimate brings one fallen ally back. The server has it cast that
// as soon as it has charged and one of its allies has fallen, and the one it brings back stands again: it takes its
// turns, and its side is not beaten while it stands.
TEST_F(TacticsServerTest, TheHouseBringsAFallenAllyBackAndTheRevivedUnitFightsOn) {
    CPvpRealtimeMatch& match = Manager().PvpRealtimeMatch();
    CPvpWebRequest_TacticsDeckUpdate team;
    team.TacticsDeckList = Teams({Attacker, Priest, Ranger, Defender}, Priest);
    ASSERT_TRUE(Ask(team));
    CPvpWebRequest_RegisterMatchWait wait;
    wait.MatchUserUID = Manager().MyMatchUserUID;
    wait.LeagueType = PVP_REALTIME_LEAGUE_TYPE::TACTICS_LEAGUE;
    ASSERT_TRUE(Ask(wait));
    ASSERT_TRUE(StepUntilReally([&] { return match.IsMatchStarted; }));
    ASSERT_TRUE(Ask(CPvpWebRequest_GameEnter()));
    ASSERT_TRUE(StepUntilReally([&] { return match.IsGameEnter(); }));
    ASSERT_TRUE(Ask(CPvpWebRequest_GameReady()));
    ASSERT_TRUE(StepUntilReally([&] { return match.IsGameReady(); }));

    const auto unitOf = [&](TEAM_TYPE side, int hero) -> int64_t {
        for (const auto& character : match.GetMatchInfo(side)->GetBattleCharacters())
            if (character->ID() == hero) return character->UID;
        return 0;
    };
    const int64_t mine = unitOf(TEAM_TYPE::USER, Attacker);
    const int64_t healer = unitOf(TEAM_TYPE::ENEMY, Priest);
    const int64_t fallen = unitOf(TEAM_TYPE::ENEMY, Attacker);
    ASSERT_TRUE(mine && healer && fallen);
    RealtimeHealth health = HealthOfTheBattle(match);
    int index = 0;
    // The server's command for the house's unit whose turn was just given.
    const auto told = [&](int64_t unit) -> std::optional<CPvpRealtimeMatch::SkillTurnElement> {
        std::optional<CPvpRealtimeMatch::SkillTurnElement> command;
        EXPECT_TRUE(StepUntilReally([&] {
            for (const auto& element : match.IngameSkillQueue)
                if (element.SubStausType == ROOM_STATUS_SUB::SUB_USESKILL && element.TurnIndex == index &&
                    element.SrcCharUID == unit)
                    command = element;
            return command.has_value();
        }));
        return command;
    };
    const auto houseTurn = [&](int64_t unit) {
        CPvpWebRequest_SkillTurn turn;
        turn.BattleLog = HealthReport(match, health, ++index, unit);
        EXPECT_TRUE(Ask(turn));
        health.BeginTurn(unit);
        return told(unit);
    };

    // The healer's first turn: nobody of its side has fallen, and its ultimate has not charged: it strikes.
    const auto strike = houseTurn(healer);
    ASSERT_TRUE(strike);
    EXPECT_EQ(strike->SkillType, SKILL_TYPE::SKT_FIRST);
    CPvpWebRequest_SkillResult result;
    result.BattleLog = HealthReport(match, health, index, healer);
    ASSERT_TRUE(Ask(result));

    // The player's unit strikes the house's attacker until it falls.
    while (health.IsStanding(fallen) && index < 100) {
        CPvpWebRequest_SkillTurn turn;
        turn.BattleLog = HealthReport(match, health, ++index, mine);
        ASSERT_TRUE(Ask(turn));
        CPvpWebRequest_UseSkill use;
        use.SrcCharUID = mine;
        use.TgtCharUID = fallen;
        ASSERT_TRUE(Ask(use));
        result.BattleLog = HealthReport(match, health, index, mine);
        int& hp = result.BattleLog.HpListDefTeam[fallen];
        hp = int(std::max<int64_t>(0, hp - health.MostDealtBy(mine, fallen)));
        health.Take(result.BattleLog);
        ASSERT_TRUE(Ask(result));
    }
    ASSERT_FALSE(health.IsStanding(fallen));
    CPvpWebRequest_SkillTurn forged;
    forged.BattleLog = HealthReport(match, health, index + 1, fallen);
    EXPECT_FALSE(Ask(forged)) << "a fallen unit has no turn";

    // The healer's second turn: its ultimate has charged, and it brings the fallen attacker back.
    const auto revive = houseTurn(healer);
    ASSERT_TRUE(revive);
    EXPECT_EQ(revive->SkillType, SKILL_TYPE::SKT_ULTIMATE);
    EXPECT_EQ(revive->TgtCharUID, fallen);
    health.Use(healer, SKILL_TYPE::SKT_ULTIMATE, fallen);
    result.BattleLog = HealthReport(match, health, index, healer);
    result.BattleLog.HpListDefTeam[fallen] = 500;
    health.Take(result.BattleLog);
    ASSERT_TRUE(Ask(result));
    ASSERT_EQ(health.Health(fallen), 500);

    // The revived attacker takes its turn, and the server has it strike.
    const auto back = houseTurn(fallen);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->SkillType, SKILL_TYPE::SKT_FIRST);
    Screen->Prompts.clear();
}
