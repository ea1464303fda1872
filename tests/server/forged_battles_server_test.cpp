#include "features/arena/arena_messages.h"
#include "features/arena/pvp_manager.h"
#include "features/event_dungeons/event_boss_messages.h"
#include "features/guild/guild.h"
#include "features/guild/guild_raid_info.h"
#include "features/guild/guild_raid_messages.h"
#include "features/irregular/irregular_data.h"
#include "features/irregular/irregular_messages.h"
#include "foundation/common_define.h"
#include "foundation/conversions.h"
#include "foundation/data_manager.h"
#include "player/characters/character_inventory.h"
#include "player/contents/singularity.h"
#include "player/contents/world_boss.h"
#include "player/messages/dungeon_progress_messages.h"
#include "player/messages/dungeon_run_messages.h"
#include "player/messages/singularity_messages.h"
#include "player/messages/world_boss_messages.h"
#include "server/server_test.h"

#include <functional>

// A cheating player's requests against every battle: each is refused with the game's code and leaves the account as
// it was, as the game's own information requests read it back.

namespace {

constexpr int FirstStage = 100101;  ///< Three missions, one wave.

/// One forged request, and the code that its refusal must carry.
struct Forgery {
    const char* What;
    std::function<void(WSDeckData&)> Team = [](WSDeckData&) {};
    std::function<void(CWebREQ_DungeonComplete&)> Report = [](CWebREQ_DungeonComplete&) {};
};

class ForgedBattleServerTest : public ServerTest {
protected:
    /// Sends a request that must be refused with that code.
    template <class R>
    void ExpectRefusedWith(R request, SYSTEM_LOG code, std::string_view what) {
        const auto answer = CNetwork::Request(std::move(request));
        ASSERT_TRUE(RunUntil([&] { return answer.IsDone(); }));
        EXPECT_FALSE(answer.IsSucceeded()) << what;
        EXPECT_EQ(answer.resData().ReturnErrCode, int(code)) << what << ": " << answer.resData().ErrMessage;
        (void)RunUntil([&] { return !Screen->Prompts.empty(); });
        Screen->PressAll(true);
        TakeError("");
    }

    /// The clear of a stage as the server reports it, empty before its first win.
    std::optional<WSDungeonData> Clear(int dungeonID) {
        const auto info = Send(CWebREQ_DungeonInfo());
        EXPECT_TRUE(info.IsSucceeded());
        if (!info.IsSucceeded()) return std::nullopt;
        const auto found = std::ranges::find(info->DungeonList, dungeonID, &WSDungeonData::DungeonID);
        if (found == info->DungeonList.end()) return std::nullopt;
        return *found;
    }

    static CWebREQ_DungeonStart StageStart(WSDeckData team) {
        CWebREQ_DungeonStart start;
        start.DungeonID = FirstStage;
        start.Deck = std::move(team);
        return start;
    }

    static CWebREQ_DungeonComplete HonestWin() {
        CWebREQ_DungeonComplete complete;
        complete.DungeonID = FirstStage;
        complete.IsClear = 1;
        complete.PlayTime = 45000;
        complete.ClearTurn = 9;
        complete.CompleteMissionList = {1, 1, 1};
        complete.TotalDamage = 3000;
        return complete;
    }

    /// A fifth hero, so that a team can be too big.
    void OwnFive() {
        Grant(REWARD_ITEM_TYPE::RIT_CHARACTER, 2000003);
        ASSERT_GE(CPlayer::CharacterInventory().Datas.size(), 5u);
    }

    static std::string First() { return Team().CharList.at(0); }
};

}  // namespace

// dungeons.cpp: the start fixes the team; the finish may claim no star, time or damage that the run could not have.
TEST_F(ForgedBattleServerTest, AStageRefusesAForgedTeamOrReportAndPaysNothing) {
    OwnFive();
    const std::string hero = First();
    const Forgery starts[] = {
        {"a hero named twice", [&](WSDeckData& team) { team.CharList = {hero, hero, "0", "0"}; }},
        {"no hero", [](WSDeckData& team) { team.CharList = {"0", "0", "0", "0"}; }},
        {"five heroes",
         [](WSDeckData& team) {
             for (const auto& [uid, character] : CPlayer::CharacterInventory().Datas)
                 if (team.CharList.size() < 5) team.CharList.push_back(std::to_string(uid));
         }},
        {"a hero of another player", [](WSDeckData& team) { team.CharList.back() = "424242"; }},
    };
    for (const Forgery& forged : starts) {
        WSDeckData team = Team();
        forged.Team(team);
        ExpectRefusedWith(StageStart(team), SYSTEM_LOG::SL_DUNGEON_START_1, forged.What);
    }
    // A side story's name on the start lets no stage without a cast of its own go in empty.
    CWebREQ_DungeonStart empty = StageStart(Team());
    empty.Deck.CharList = {"0", "0", "0", "0"};
    empty.SideStoryID = 7990001;
    ExpectRefusedWith(empty, SYSTEM_LOG::SL_DUNGEON_START_1, "no hero, under a side story's name");

    const Forgery reports[] = {
        {"a win in no time", {}, [](CWebREQ_DungeonComplete& c) { c.PlayTime = 0; }},
        {"four stars of three missions", {}, [](CWebREQ_DungeonComplete& c) { c.CompleteMissionList = {1, 1, 1, 1}; }},
        {"a hundred thousand stars", {}, [](CWebREQ_DungeonComplete& c) { c.CompleteMissionList.assign(100000, 1); }},
        {"a flag that is no flag", {}, [](CWebREQ_DungeonComplete& c) { c.CompleteMissionList = {1, 2, 1}; }},
        {"damage past the team's", {}, [](CWebREQ_DungeonComplete& c) { c.TotalDamage = 2'000'000'000; }},
        {"negative damage", {}, [](CWebREQ_DungeonComplete& c) { c.TotalDamage = -1; }},
    };
    ASSERT_TRUE(Send(StageStart(Team())));
    for (const Forgery& forged : reports) {
        CWebREQ_DungeonComplete complete = HonestWin();
        forged.Report(complete);
        ExpectRefusedWith(complete, SYSTEM_LOG::SL_DUNGEON_COMPLETE_1, forged.What);
    }
    EXPECT_FALSE(Clear(FirstStage)) << "no forgery won the stage";
    LoadAccount();
    ExpectAgreement();

    // The honest report of the same run is paid, with one flag kept for each mission.
    ASSERT_TRUE(Send(HonestWin()));
    const auto clear = Clear(FirstStage);
    ASSERT_TRUE(clear);
    EXPECT_EQ(clear->MissionClear, (std::vector<uint8_t>{1, 1, 1}));
}

// A stage's own cast fights it until it is won; after that the player's team must, and an empty one goes nowhere.
TEST_F(ForgedBattleServerTest, AStagesCastFightsOnlyUntilTheStageIsWon) {
    constexpr int Bridge = 100104;  ///< The old company's stage, with a cast of its own.
    Local.PutInState(CPlayer::UserUID(), "road-first-day");
    LoadAccount();
    WSDeckData cast;
    cast.CharList = {"0", "0", "0", "0"};
    CWebREQ_DungeonStart start = StageStart(cast);
    start.DungeonID = Bridge;
    ASSERT_TRUE(Send(start)) << "the cast goes in without the player's heroes";
    CWebREQ_DungeonComplete won = HonestWin();
    won.DungeonID = Bridge;
    won.TotalDamage = 0;
    ASSERT_TRUE(Send(won));
    ASSERT_TRUE(Clear(Bridge));

    ExpectRefusedWith(start, SYSTEM_LOG::SL_DUNGEON_START_1, "no hero on a stage won before");
    start.Deck = Team();
    EXPECT_TRUE(Send(start));
}

// A stage's squad rules hold at the server too: the gate bars mages and asks for two priests. A team that brings a
// mage, or only one priest, goes in nowhere, takes no stamina and has no run whose win could be reported; the first
// squad without its mage keeps both rules and goes in.
TEST_F(ForgedBattleServerTest, AStageRefusesATeamThatBreaksItsSquadRules) {
    constexpr int WardedGate = 100099;
    Grant(REWARD_ITEM_TYPE::RIT_TICKET, int(TICKET_TYPE::TICKET_STAMINA), 200);
    const WSDeckData squad = Team();
    const auto classOf = [](const std::string& uid) {
        const auto hero = CPlayer::CharacterInventory().GetCharacter(ReadUID(uid));
        return hero ? hero->Class() : CHARACTER_CLASS_TYPE::CCT_NONE;
    };
    std::vector<std::string> fair;
    for (const std::string& uid : squad.CharList)
        if (classOf(uid) != CHARACTER_CLASS_TYPE::CCT_MAGE) fair.push_back(uid);
    ASSERT_EQ(std::ranges::count(fair, CHARACTER_CLASS_TYPE::CCT_PRIEST, classOf), 2) << "the first squad has changed";
    ASSERT_LT(fair.size(), squad.CharList.size()) << "the first squad brings a mage";
    std::vector<std::string> onePriest = fair;
    onePriest.erase(std::ranges::find(onePriest, CHARACTER_CLASS_TYPE::CCT_PRIEST, classOf));

    const struct {
        const char* what;
        std::vector<std::string> team;
    } refused[] = {{"a mage at the gate", squad.CharList}, {"one priest short", onePriest}};
    const int stamina = CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_STAMINA);
    CWebREQ_DungeonStart start = StageStart(squad);
    start.DungeonID = WardedGate;
    CWebREQ_DungeonComplete win = HonestWin();
    win.DungeonID = WardedGate;
    for (const auto& c : refused) {
        start.Deck.CharList = c.team;
        ExpectRefusedWith(start, SYSTEM_LOG::SL_DUNGEON_START_1, c.what);
        ExpectRefused(win);
        LoadAccount();
        EXPECT_EQ(CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_STAMINA), stamina) << c.what;
        EXPECT_FALSE(Clear(WardedGate)) << c.what;
    }

    start.Deck.CharList = fair;
    EXPECT_TRUE(Send(start));
}

// The skill practice never reaches the server: neither a start of its dungeon nor a report of a win in it is taken.
TEST_F(ForgedBattleServerTest, ASkillPracticeIsNeitherStartedNorReportedAndPaysNothing) {
    CWebREQ_DungeonStart start = StageStart(Team());
    start.DungeonID = CCommonDefine::TEMP_DUNGEON_ID;
    ExpectRefusedWith(start, LocalCode::Invalid, "a start of the practice");
    CWebREQ_DungeonComplete complete = HonestWin();
    complete.DungeonID = CCommonDefine::TEMP_DUNGEON_ID;
    complete.CompleteMissionList = {};
    ExpectRefusedWith(complete, LocalCode::Invalid, "a win in the practice");
    EXPECT_FALSE(Clear(CCommonDefine::TEMP_DUNGEON_ID));
    LoadAccount();
    ExpectAgreement();
}

// A star list kept at any length before counts only the stage's missions, and is answered at their length.
TEST_F(ForgedBattleServerTest, AStarListKeptLongBeforeCountsOnlyTheStagesMissions) {
    Local.PutInState(CPlayer::UserUID(), "dungeons-long-star-list");
    LoadAccount();
    const auto clear = Clear(FirstStage);
    ASSERT_TRUE(clear);
    EXPECT_EQ(clear->MissionClear, (std::vector<uint8_t>{1, 1, 1}));
}

// arena.cpp: both starts take a team of one to four heroes that the player owns, each once.
TEST_F(ForgedBattleServerTest, AnArenaStartRefusesAForgedTeamAndTakesNoTicket) {
    CPVPManager::ResetInstance();
    Local.PutInState(CPlayer::UserUID(), "pvp-arena");
    LoadAccount();
    ASSERT_TRUE(Send(CWebREQ_PVPInfo()));
    OwnFive();
    const std::string hero = First();
    const int tickets = CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_PVP);
    const auto& opponents = CPVPManager::Instance().GetPlayerMatchList();
    ASSERT_FALSE(opponents.empty());

    const Forgery teams[] = {
        {"one hero five thousand times", [&](WSDeckData& team) { team.CharList.assign(5000, hero); }},
        {"no hero", [](WSDeckData& team) { team.CharList = {"0", "0", "0", "0"}; }},
        {"five heroes",
         [](WSDeckData& team) {
             team.CharList.clear();
             for (const auto& [uid, character] : CPlayer::CharacterInventory().Datas)
                 if (team.CharList.size() < 5) team.CharList.push_back(std::to_string(uid));
         }},
        {"a hero of another player", [](WSDeckData& team) { team.CharList.back() = "424242"; }},
    };
    for (const Forgery& forged : teams) {
        CWebREQ_PVPStart start;
        start.DefenderUserUID = opponents.at(0)->UserUID;
        start.MatchNum = std::to_string(opponents.at(0)->DataIndex);
        start.Deck = Team();
        forged.Team(start.Deck);
        ExpectRefusedWith(start, SYSTEM_LOG::SL_PVP_START_3, forged.What);

        CWebREQ_PVPStartArena arena;
        arena.ArenaID = 8200201;
        arena.Deck = start.Deck;
        ExpectRefusedWith(arena, SYSTEM_LOG::SL_PVP_START_3, forged.What);
    }
    LoadAccount();
    EXPECT_EQ(CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_PVP), tickets);
    ExpectAgreement();
}

// world_boss.cpp: the finish names the team that started, and deals no more than that team could.
TEST_F(ForgedBattleServerTest, AWorldBossRunRefusesAnotherTeamOrDamagePastItsOwn) {
    Local.PutInState(CPlayer::UserUID(), "raids-worldboss-played");
    LoadAccount();
    ASSERT_TRUE(Send(CWebREQ_WorldBossInfo()));
    const int best = CPlayer::WorldBoss().ChallengeMaxDamage;

    CWebREQ_WorldBossStart start;
    start.Deck.CharList = {First()};  // the weakest line-up: one hero
    ASSERT_TRUE(Send(start));
    CWebREQ_WorldBossComplete other;
    other.Deck = Team();
    other.TotalDamage = 1000;
    ExpectRefusedWith(other, LocalCode::Invalid, "another team than the one that started");
    CWebREQ_WorldBossComplete alone;
    alone.Deck = start.Deck;
    alone.TotalDamage = 2'000'000;
    ExpectRefusedWith(alone, LocalCode::Invalid, "two million from one hero");

    ASSERT_TRUE(Send(CWebREQ_WorldBossInfo()));
    EXPECT_EQ(CPlayer::WorldBoss().ChallengeMaxDamage, best);
    alone.TotalDamage = 1000;
    EXPECT_TRUE(Send(alone)) << "what one hero can deal";
    LoadAccount();
    ExpectAgreement();
}

// singularity.cpp: the same for the singularity's boss, whose stage has no limit of turns but the run's own.
TEST_F(ForgedBattleServerTest, ASingularityRunRefusesAnotherTeamOrDamagePastItsOwn) {
    Local.SetTime(DateTime(2030, 1, 2, 10, 0, 0));
    Local.PutInState(CPlayer::UserUID(), "singular");
    LoadAccount();
    ASSERT_TRUE(Send(CWebREQ_SingularityInfo()));
    const int best = CPlayer::Singularity().m_nHighScore;

    CWebREQ_SingularityStart start;
    start.Deck.CharList = {First()};
    ASSERT_TRUE(Send(start));
    CWebREQ_SingularityFinish finish;
    finish.Deck = Team();
    finish.TotalDamage = 1000;
    finish.ClearTurn = 10;
    ExpectRefusedWith(finish, LocalCode::Invalid, "another team than the one that started");
    finish.Deck = start.Deck;
    finish.TotalDamage = 2'000'000;
    ExpectRefusedWith(finish, LocalCode::Invalid, "two million from one hero");

    ASSERT_TRUE(Send(CWebREQ_SingularityInfo()));
    EXPECT_EQ(CPlayer::Singularity().m_nHighScore, best);
    LoadAccount();
    ExpectAgreement();
}

// irregular_chase.cpp: the start takes a team of owned heroes, each once; the finish deals no more than it could.
TEST_F(ForgedBattleServerTest, AChaseRefusesAForgedTeamOrDamagePastItsOwn) {
    Local.PutInState(CPlayer::UserUID(), "chase-hunting");
    LoadAccount();
    ASSERT_TRUE(Send(CWebREQ_IrregularInfo{}));
    int64_t boss = 0;
    for (const auto& hunted : CDataManager::IrregularData()->m_ChaseProgressBossList)
        if (hunted.ChaseID == 1) boss = ParseInt64(hunted.BossUID).value_or(0);
    ASSERT_NE(boss, 0);
    const auto left = [&] { return CDataManager::IrregularData()->GetChaseBossData(boss)->BossHP; };
    const int before = left();
    const std::string hero = First();

    const Forgery starts[] = {
        {"a hero named twice", [&](WSDeckData& team) { team.CharList = {hero, hero, "0", "0"}; }},
        {"no hero", [](WSDeckData& team) { team.CharList = {"0", "0", "0", "0"}; }},
        {"a hero of another player", [](WSDeckData& team) { team.CharList.back() = "424242"; }},
    };
    for (const Forgery& forged : starts) {
        CWebREQ_IrregularChaseStart start;
        start.BossUID = boss;
        start.Deck = Team();
        forged.Team(start.Deck);
        ExpectRefusedWith(start, LocalCode::Invalid, forged.What);
    }
    CWebREQ_IrregularChaseStart start;
    start.BossUID = boss;
    start.Deck.CharList = {hero};
    ASSERT_TRUE(Send(start));
    CWebREQ_IrregularChaseComplete complete;
    complete.TotalDamage = before;  // the whole of what the boss has left, from one hero in ten turns
    complete.ClearTurn = 10;
    ExpectRefusedWith(complete, LocalCode::Invalid, "the boss's health from one hero");

    ASSERT_TRUE(Send(CWebREQ_IrregularInfo{}));
    EXPECT_EQ(left(), before);
    LoadAccount();
    ExpectAgreement();
}

// guild.cpp: a raid battle deals no more than the team that went in could in the boss's turns.
TEST_F(ForgedBattleServerTest, AGuildRaidBossIsNotKilledByTheWeakestHeroAlone) {
    Local.PutInState(CPlayer::UserUID(), "guild-member");
    LoadAccount();
    ASSERT_TRUE(Send(CWebREQ_GuildRaidInfo()));
    ASSERT_TRUE(Send(CWebREQ_GuildRaidGeis()));
    const auto raid = CPlayer::Guild().m_RaidInfo;
    ASSERT_TRUE(raid);
    Shared<CGuildRaidBossInfo> boss;
    for (const auto& entry : raid->GetSubBossList())
        if (entry && entry->m_nRemainHP > 0 && !boss) boss = entry;
    ASSERT_TRUE(boss);
    const int left = boss->m_nRemainHP;
    const int points = raid->m_nMyPoint;

    CWebREQ_GuildRaidSubStart start;
    start.Deck.CharList = {First()};
    start.ID = boss->ID();
    start.Grade = boss->Grade;
    ASSERT_TRUE(Send(start));
    CWebREQ_GuildRaidSubComplete complete;
    complete.ID = boss->ID();
    complete.DungeonID = boss->m_GradeTemplet->BossDungeonID;
    complete.ClearTurn = boss->m_GradeTemplet->BossTurnLimit;
    complete.TotalDamage = left;
    ExpectRefusedWith(complete, LocalCode::Invalid, "the boss's health from one hero");

    ASSERT_TRUE(Send(CWebREQ_GuildRaidInfo()));
    EXPECT_EQ(CPlayer::Guild().m_RaidInfo->m_nMyPoint, points);
    LoadAccount();
    ExpectAgreement();
}

// event_boss.cpp: the boss's points come from no more damage than the team could deal in the boss's turns.
TEST_F(ForgedBattleServerTest, AnEventBossIsNotKilledByOneHeroAlone) {
    Local.SetTime(DateTime{2025, 1, 10, 12});
    Local.PutInState(CPlayer::UserUID(), "road");
    LoadAccount();
    const auto points = [&] {
        CWebREQ_EventBossInfo info;
        const auto answer = Send(info);
        return answer && answer->EventBossInfo ? answer->EventBossInfo->TotalPoint : -1;
    };
    const int64_t before = points();

    constexpr int Normal = 9130101;  ///< 500,000 health and twenty turns.
    CWebREQ_DungeonStart start;
    start.DungeonID = Normal;
    start.Deck.CharList = {First()};
    ASSERT_TRUE(Send(start));
    CWebREQ_DungeonComplete complete;
    complete.DungeonID = Normal;
    complete.IsClear = 1;
    complete.PlayTime = 600000;
    complete.ClearTurn = 20;
    complete.TotalDamage = 500000;
    ExpectRefusedWith(complete, SYSTEM_LOG::SL_DUNGEON_COMPLETE_1, "the boss's health from one hero");

    EXPECT_EQ(points(), before);
    LoadAccount();
    ExpectAgreement();
}
