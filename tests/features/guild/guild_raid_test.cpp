/*
 * Feeds written answers through the guild raid requests and checks the raid state they leave with
 * the player's guild. The fixture sets the clock inside a season and loads a small set of boss
 * grades and geis. Most tests first send a season, which builds the raid afresh, and then add
 * geis, rewards or history to it, so the season has to come first. The tests that open the raid as
 * a player would prepare the service's answers beforehand and also check which requests went out
 * and in what order.
 */
#include "data/guild/guild_tables.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "features/guild/guild.h"
#include "features/guild/guild_raid_info.h"
#include "features/guild/guild_raid_messages.h"
#include "features/progression/decks/dungeon_team_ban_info.h"
#include "net/service_test.h"
#include "player/characters/character_data.h"
#include "player/player.h"

namespace {

struct GuildRaidTest : WithService<TableTest> {
    GuildRaidTest() {
        // Noon is declared at the end of the struct but already has its value here, since member
        // initialisers run before the constructor's body. It lies between the season's start on 1
        // May and the end of its first phase on 5 May.
        CPlayer::SetServerTime(Noon);
        // BossID names both grades of the second sub boss but only the first grade of the first
        // one. Only the second daily reward is set, so the others can be checked as absent.
        LoadRows(TEMPLET_TYPE::GuildRaidTemplet, R"(<Row ID="1" StartDateTime="2030-05-01" PhaseEndDateTime="2030-05-05"
            RewardDateTime="2030-05-08" EndDateTime="2030-05-10" BossID="1,11,21,22" DailyEnterReward_2="77"/>)");
        // The hit points differ in every row, so a test can tell from them which grade was chosen.
        LoadRows(TEMPLET_TYPE::GuildRaidGradeTemplet, R"(<Defaults GuildRaidID="1"/>
            <Row ID="1" GroupID="MainBoss" Grade="1" BossMonsterHP="1000"/>
            <Row ID="2" GroupID="MainBoss" Grade="2" BossMonsterHP="2000"/>
            <Row ID="3" GroupID="MainBoss" Grade="3" BossMonsterHP="3000"/>
            <Row ID="11" GroupID="SubBoss1" Grade="1" BossMonsterHP="100"/>
            <Row ID="12" GroupID="SubBoss1" Grade="2" BossMonsterHP="200"/>
            <Row ID="21" GroupID="SubBoss2" Grade="1" BossMonsterHP="300"/>
            <Row ID="22" GroupID="SubBoss2" Grade="2" BossMonsterHP="400"/>)");
        // The values cover the awkward shapes: four sealed elements against three, a single boss
        // against one for each grade, a trailing comma in row 5 and an empty token in the middle
        // of row 6.
        LoadRows(TEMPLET_TYPE::GuildRaidGeisTemplet, R"(
            <Row ID="1" GeisType="SEALED_ELEMENT" Value="CET_EARTH,CET_WATER,CET_FIRE,CET_LIGHT" GuildRaidPointIncrease="150"/>
            <Row ID="2" GeisType="SEALED_ELEMENT" Value="CET_EARTH,CET_WATER,CET_FIRE" GuildRaidPointIncrease="-200"/>
            <Row ID="3" GeisType="BOSS_CHANGE" Value="501"/>
            <Row ID="4" GeisType="BOSS_CHANGE" Value="601,602,603"/>
            <Row ID="5" GeisType="SEALED_CLASS" Value="CCT_MAGE," GuildRaidPointIncrease="50"/>
            <Row ID="6" GeisType="BOSS_CHANGE" Value="701,,703"/>)");
    }

    // The first argument is pasted between the brackets of RaidInfo, so it holds bare objects
    // separated by commas, and an empty string reports no sub boss. The doubled braces are how
    // Format writes a single one.
    void SendSeason(std::string_view bosses, std::string_view main = R"({"RaidID":1,"Grade":2,"HP":5})") {
        ASSERT_TRUE(Send(CWebREQ_GuildRaidInfo(),
                         Format(R"({{"SeasonID":1,"RaidInfo":[{0}],"GuildRaidMainBossInfo":{1},"MyPoint":9,
                                    "GuildRaidFreePlayInfo":{{"Playing":true,"PlayTurn":4}}}})",
                                bosses, main)));
    }

    // Dereferences the guild's raid, so a season answer must have come before.
    CGuildRaidInfo& Raid() const { return *CPlayer::Guild().m_RaidInfo; }

    // DeckNum is left alone, which means deck 0. The answer is empty, so the geis kept afterwards
    // are the ones the request carried.
    void SelectGeis(std::vector<int> geis) {
        CWebREQ_GuildRaidGeisUpdate update;
        update.SelectGeis = std::move(geis);
        ASSERT_TRUE(Send(update, "{}"));
    }

    const DateTime Noon{2030, 5, 3, 12};
};

}  // namespace

TEST_F(GuildRaidTest, EachBossIsTheBossAmongItsDungeonsSpawns) {
    LoadRows(TEMPLET_TYPE::CharacterTemplet,
             R"(<Row ID="801" Type="CT_MONSTER"/> <Row ID="803" Type="CT_BOSS_MONSTER"/>)");
    // Group 2 has a plain monster in slot 0, nothing in slot 1 and the boss in slot 2; group 3 has
    // a plain monster only.
    LoadRows(TEMPLET_TYPE::DungeonSpawnTemplet, R"(
        <Row ID="21" GroupID="2" ID0="801" Level0="9" ID2="803" Level2="12"/>
        <Row ID="31" GroupID="3" ID0="801" Level0="6"/>)");
    // Dungeon 601 has its boss in the second wave, 602 in the first, and 603 has no waves.
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(
        <Row ID="601" DungeonMode="DM_GUILD_RAID_MAIN_BOSS" SpawnID_Pos0="3" SpawnID_Pos1="2"/>
        <Row ID="602" DungeonMode="DM_GUILD_RAID_SUB_BOSS" SpawnID_Pos0="2"/>
        <Row ID="603" DungeonMode="DM_GUILD_RAID_SUB_BOSS"/>)");
    // The fixture's grade rows name no dungeon, so grade 1 is loaded here with one.
    LoadRows(TEMPLET_TYPE::GuildRaidGradeTemplet,
             R"(<Row ID="1" GuildRaidID="1" GroupID="MainBoss" Grade="1" BossDungeonID="601" BossMonsterHP="1000"/>)");

    const auto sub = CGuildRaidInfo::GetCharacterDataByDungeonID(602);
    ASSERT_TRUE(sub);
    // The id 803 and the level 12 both come from slot 2 of group 2; the monster in slot 0 is
    // passed over.
    EXPECT_EQ(std::tuple(sub->ID(), sub->UID, int(sub->Level())), std::tuple(803, 100'000'000'002, 12));
    EXPECT_FALSE(CGuildRaidInfo::GetCharacterDataByDungeonID(603)) << "no spawns";
    EXPECT_FALSE(CGuildRaidInfo::GetCharacterDataByDungeonID(601)) << "a sub-boss stands in the first wave's group";

    // The main boss may stand in any wave, and takes the raid's hit points.
    const auto grade = GuildTables::Instance().GetGuildRaidGradeTemplet(1);
    // Asked through its grade row, dungeon 601 does give its boss: the first wave, group 3, has
    // none, so the search goes on to the second, group 2, and finds 803.
    const auto boss = CGuildRaidInfo::GetCharacterDataByDungeonID(grade, 0);
    ASSERT_TRUE(boss);
    EXPECT_EQ(std::tuple(boss->ID(), boss->UID), std::tuple(803, 99'999'997));
    EXPECT_EQ(boss->MaxHP(), 1000);
}

TEST_F(GuildRaidTest, TheHighestReportedGradeOfEachSubBossIsFought) {
    // Row 12 is reported twice at the same grade, and the last entry is a main boss row, which
    // must not be taken for a sub boss.
    SendSeason(
        R"({"ID":11,"Grade":1,"HP":50},{"ID":12,"Grade":2,"HP":70},{"ID":12,"Grade":2,"HP":60},{"ID":1,"HP":1})");
    ASSERT_TRUE(CPlayer::Guild().IsEnableRaidSeason());
    const CGuildRaidInfo& raid = Raid();
    // Grade 2 wins over grade 1, and of the two equal reports the first stays, so the health is 70
    // and not 60.
    EXPECT_EQ(std::tuple(raid.m_SubBoss1->ID(), raid.m_SubBoss1->m_nRemainHP), std::tuple(12, 70));
    // A sub boss's health is its row's, whatever its character's own.
    EXPECT_EQ(raid.m_SubBoss1->MaxHP, raid.m_SubBoss1->m_GradeTemplet->BossMonsterHP);
    // Not reported: the last of its grades in the season, at full health.
    EXPECT_EQ(std::tuple(raid.m_SubBoss2->ID(), raid.m_SubBoss2->m_nRemainHP, raid.m_SubBoss2->MaxHP),
              std::tuple(22, 400, 400));
    // The keys are the ids of the grade rows being fought: the main boss at grade 2 is row 2. The
    // reported row 1 gets no entry.
    EXPECT_EQ(raid.m_RaidBossDic.Keys(), (std::vector{2, 12, 22}));
    EXPECT_EQ(raid.GetSubBossList().size(), 2u);
    EXPECT_TRUE(raid.IsFreePlay);
    EXPECT_EQ(raid.FreePlayTurnCount, 4);
    // The index counts from 0, so 1 reads DailyEnterReward_2. An index without a reward gives 0.
    EXPECT_EQ(raid.GetDailyRewardID(1), 77);
    EXPECT_EQ(raid.GetDailyRewardID(3), 0);
    // Both sub bosses still have health and the first phase has not ended, so the main boss is not
    // open yet.
    EXPECT_FALSE(raid.IsMainBossPhase());
    EXPECT_EQ(raid.CurrentPhase(), 1);

    CWebREQ_GuildRaidCheck check;
    check.BossGradeID = 22;
    ASSERT_TRUE(Send(check, R"({"PlayCount":3})"));
    // The answer holds only the count; the boss it belongs to is found from the BossGradeID of the
    // request.
    EXPECT_EQ(raid.m_SubBoss2->m_nAlreadyBattleCount, 3);
}

TEST_F(GuildRaidTest, AMainBossPastTheLastGradeCountsTheRestAsOverGrades) {
    // The table ends at grade 3, so grade 5 uses row 3 and its 3000 hit points, with 5 - 3 = 2
    // grades over.
    SendSeason(R"({"ID":11,"HP":0},{"ID":21,"HP":0})", R"({"RaidID":1,"Grade":5,"HP":9})");
    EXPECT_EQ(std::tuple(Raid().m_MainBoss->ID(), Raid().m_MainBoss->OverGrade, Raid().m_MainBoss->BaseHP),
              std::tuple(3, 2, 3000));
    EXPECT_TRUE(Raid().IsMainBossPhase());  // Both sub bosses are down before the phase's end.

    SendSeason("", R"({"RaidID":1,"Grade":1,"HP":9})");
    // The difference is not held at zero: grade 1 against a last grade of 3 gives 1 - 3 = -2.
    EXPECT_EQ(Raid().m_MainBoss->OverGrade, -2);
}

TEST_F(GuildRaidTest, TheGeisOfTheDeckMakeItsTeamRules) {
    SendSeason("");
    SelectGeis({1});
    CDungeonTeamBanInfo rules = Raid().GetGeisBanInfo();
    // Geis 1 seals four elements. They are not entered one by one but become a single rule on the
    // element left out, with the value 4.
    EXPECT_EQ(rules.m_ElemetBanDic.Keys(), std::vector{CHARACTER_ELEMENT_TYPE::CET_DARK});
    EXPECT_EQ(rules.m_ElemetBanDic.at(CHARACTER_ELEMENT_TYPE::CET_DARK), 4);

    // Id 99 has no row and adds nothing.
    SelectGeis({2, 5, 99});
    rules = Raid().GetGeisBanInfo();
    EXPECT_EQ(rules.m_ElemetBanDic.size(), 3u);
    // Three sealed elements stay three separate entries, each with -1.
    EXPECT_EQ(rules.m_ElemetBanDic.at(CHARACTER_ELEMENT_TYPE::CET_FIRE), -1);
    // The trailing comma in the row's value adds no second class.
    EXPECT_EQ(rules.m_ClassBanDic.Keys(), std::vector{CHARACTER_CLASS_TYPE::CCT_MAGE});
    // The increases are summed and divided by ten: -200 + 50 = -150, which gives -15.
    EXPECT_FLOAT_EQ(Raid().CalcGeisPoint(), -15);
    EXPECT_EQ(Raid().GeisPointRateText(), Format(GetML("SYS_GUILD_RAID_FINISH_POINT"), "-15%"));

    SelectGeis({});
    EXPECT_FLOAT_EQ(Raid().CalcGeisPoint(), 0);
    // With no geis the text still has its sign, so zero reads as +0%.
    EXPECT_EQ(Raid().GeisPointRateText(), Format(GetML("SYS_GUILD_RAID_FINISH_POINT"), "+0%"));
}

TEST_F(GuildRaidTest, ABossChangeNeedsATokenForTheChosenGrade) {
    SendSeason("");
    SelectGeis({3, 4});
    Raid().m_SelectMainBossGradeTemplet = GuildTables::Instance().GetGuildRaidGradeTemplet(2);
    // The chosen grade picks the token by position. Geis 3 has a single token and so nothing for
    // grade 2; the search moves on to geis 4, whose second token is 602.
    EXPECT_EQ(Raid().GetBossChangeSpwanIDFromGies(), 602);
    Raid().m_SelectMainBossGradeTemplet = GuildTables::Instance().GetGuildRaidGradeTemplet(1);
    // At grade 1 both geis have a token, and the one chosen first wins: 501, not 601.
    EXPECT_EQ(Raid().GetBossChangeSpwanIDFromGies(), 501);

    SelectGeis({6});
    Raid().m_SelectMainBossGradeTemplet = GuildTables::Instance().GetGuildRaidGradeTemplet(3);
    // The empty second token keeps its place, so grade 3 still reads the third, 703. Dropping
    // empty tokens would leave grade 3 with nothing.
    EXPECT_EQ(Raid().GetBossChangeSpwanIDFromGies(), 703);
}

TEST_F(GuildRaidTest, ARewardWithoutItsTotalMarksNothingAsTaken) {
    SendSeason("");
    CWebREQ_GuildRaidRewardDaily daily;
    daily.RequestID = 1;
    // RewardType 0 marks the total. This answer has only a line of type 5, so the request succeeds
    // but the reward stays open.
    ASSERT_TRUE(Send(daily, R"({"RewardList":[{"RewardType":5}]})"));
    EXPECT_TRUE(Raid().m_nAlreadyDailyRewardList.empty());
    ASSERT_TRUE(Send(daily, R"({"RewardList":[{"RewardType":0}]})"));
    // What is noted as taken is the RequestID of the request; the answer does not repeat it.
    EXPECT_EQ(Raid().m_nAlreadyDailyRewardList, std::vector{1});

    CWebREQ_GuildRaidRewardPoint point;
    point.RequestID = 30;
    ASSERT_TRUE(Send(point, R"({"RewardList":[{"RewardType":0}]})"));
    EXPECT_EQ(Raid().m_AlreayGetPointRewardIDList, std::vector{30});
}

// A deck's geis replace that deck's alone; a season's reward shows the lines of the bundles it has and pays the total.
TEST_F(GuildRaidTest, EachDeckKeepsItsGeisAndASeasonRewardShowsTheLinesItHas) {
    SendSeason("");
    SelectGeis({1});
    CWebREQ_GuildRaidGeisUpdate second;
    second.DeckNum = 2;
    second.SelectGeis = {5};
    ASSERT_TRUE(Send(second, "{}"));
    // Deck 0 goes from geis 1 to 2 and 3 as a whole, without merging, while deck 2 keeps geis 5.
    SelectGeis({2, 3});
    EXPECT_EQ(Raid().m_SelectGeisDic.at(0), (std::vector{2, 3}));
    EXPECT_EQ(Raid().m_SelectGeisDic.at(2), std::vector{5});
    EXPECT_EQ(Raid().m_SelectGeisDic.size(), 2u);

    // A starting balance that differs from every quantity below shows how the reward is applied.
    CPlayer::SetAsset(ASSET_TYPE::AT_GUILD_COIN, 10);
    const auto paid = Send(CWebREQ_GuildRaidRankingReward(), R"({"Ranking":3,"RewardList":[
        {"RewardType":0,"AssetList":[{"AssetType":5,"Quantity":60}]},
        {"RewardType":16,"AssetList":[{"AssetType":5,"Quantity":50}]}]})");
    ASSERT_TRUE(paid);
    // The bundle of type 16 fills the MVP lines only; no bundle here belongs to the ordinary ones.
    EXPECT_TRUE(paid->ResultInfoList.empty());
    EXPECT_FALSE(paid->MvpResultInfoList.empty());
    // The quantity in the total is the new balance, not an addition: 60 replaces 10, where adding
    // it would give 70.
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GUILD_COIN), 60);

    // Without a bundle of type 0 nothing is paid, so the 90 is ignored and the balance stays at
    // 60.
    const auto none = Send(CWebREQ_GuildRaidRankingReward(), R"({"RewardList":[
        {"RewardType":10,"AssetList":[{"AssetType":5,"Quantity":90}]}]})");
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->ResultInfoList.empty());
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GUILD_COIN), 60);
}

TEST_F(GuildRaidTest, ASeasonThatIsOverForgetsTheRaidAndOtherFailuresKeepIt) {
    SendSeason("");
    // An error code with no special meaning for the season: the request fails, but the raid
    // already held must survive it.
    Service.AnswerNext("guild/raidInfo", ServiceReply::Code(999));
    EXPECT_FALSE(Send(CWebREQ_GuildRaidInfo()));
    TakeError("999");
    EXPECT_TRUE(CPlayer::Guild().m_RaidInfo);

    Service.AnswerNext("guild/raidInfo", ServiceReply::Code(int(SYSTEM_LOG::SL_GUILD_SEASON)));
    EXPECT_FALSE(Send(CWebREQ_GuildRaidInfo()));
    // This code says that the season is gone, so the raid is dropped and later readers find null.
    EXPECT_FALSE(CPlayer::Guild().m_RaidInfo);
    TakeError("Not Found Prefab");  // The guild's box, which tests do not load.
}

TEST_F(GuildRaidTest, OpeningTheRaidAsksForTheSeasonItsDecksAndItsGeis) {
    Service.Answer("guild/raidInfo", R"({"SeasonID":1,"GuildRaidMainBossInfo":{"RaidID":1,"Grade":1}})");
    // The decks come out of order and one has the id 0, to show that they are sorted and that the
    // one without an id is left out.
    Service.Answer("guild/raid/saveDeckInfo", R"({"GuildRaidSaveDeck":[{"GuildRaidSaveDeckUID":9,"GuildRaidGradeID":12},
        {"GuildRaidSaveDeckUID":4,"GuildRaidGradeID":11},{"GuildRaidSaveDeckUID":0,"GuildRaidGradeID":11}]})");
    Service.Answer("guild/raid/geis", R"({"GuildGeisList":[1,2],"MyGeisList":[{"DeckNum":0,"GeisList":[2]}]})");
    CPlayer::Guild().OpenGuildRaid();
    // The raid window is asked for once the three answers are in; tests load no templates, so it is not found.
    ASSERT_TRUE(RunUntil([&] { return TakeError("Not Found Prefab") > 0; }));
    // Each request goes out once, the season first, since the decks and geis are stored in the
    // raid it builds.
    EXPECT_EQ(Service.Paths(),
              (std::vector<std::string>{"guild/raidInfo", "guild/raid/saveDeckInfo", "guild/raid/geis"}));

    EXPECT_EQ(Raid().m_GeisList, (std::vector{1, 2}));
    // These are the geis of the current deck, number 0, and not the guild's whole list.
    EXPECT_EQ(Raid().m_SelectGeisIDs(), std::vector{2});
    // The saved decks of one kind of boss, by their ids.
    EXPECT_EQ(Raid().GetBattleRecord(GuildRaidBossType::SubBoss1, 0)->GuildRaidSaveDeckUID, 4);
    // Rows 11 and 12 are both grades of the first sub boss, so their decks share one list ordered
    // by id: 4, then 9. An index past its end gives null.
    EXPECT_EQ(Raid().GetBattleRecord(GuildRaidBossType::SubBoss1, 1)->GuildRaidSaveDeckUID, 9);
    EXPECT_FALSE(Raid().GetBattleRecord(GuildRaidBossType::SubBoss1, 2));
    EXPECT_FALSE(Raid().GetBattleRecord(GuildRaidBossType::MainBoss, 0));
}

TEST_F(GuildRaidTest, WithoutItsSeasonRowTheRaidIsClosed) {
    // The fixture has a row for season 1 only, so season 5 is answered but cannot be looked up.
    Service.Answer("guild/raidInfo", R"({"SeasonID":5})");
    CPlayer::Guild().OpenGuildRaid();
    ASSERT_TRUE(RunUntil([&] { return CPlayer::Guild().m_RaidInfo != nullptr; }));
    ASSERT_TRUE(RunUntil([&] { return TakeError("Not Found Prefab") > 0; }));  // The closed message's box.
    EXPECT_FALSE(CPlayer::Guild().IsEnableRaidSeason());
    // The raid object exists all the same, only without bosses, so code that reads it must allow
    // for a null main boss.
    EXPECT_FALSE(Raid().m_MainBoss);
    // The raid stops after the first answer; the decks and geis are not asked for.
    EXPECT_EQ(Service.Paths(), std::vector<std::string>{"guild/raidInfo"});
}

TEST_F(GuildRaidTest, HistoryAndRankingsAreKeptByTheirIds) {
    SendSeason("");
    ASSERT_TRUE(Send(CWebREQ_GuildRaidHistory(), R"({"RaidHistory":[{"GuildRaidHistoryUID":4,"HeroName":"QXNo",
        "SlotIndex":2,"Damage":10},{"GuildRaidHistoryUID":5}]})"));
    // The second answer is merged by id: row 4 is replaced and row 5, which it does not mention,
    // stays.
    ASSERT_TRUE(Send(CWebREQ_GuildRaidHistory(), R"({"RaidHistory":[{"GuildRaidHistoryUID":4,"Damage":30}]})"));
    EXPECT_EQ(Raid().BattleHistoryDic.Keys(), (std::vector<int64_t>{4, 5}));
    EXPECT_EQ(Raid().GetGuildRaidHistory(4)->Damage, 30);

    // The HistoryUID in the answer decides which row is filled, as the request here names none.
    ASSERT_TRUE(Send(CWebREQ_GuildRaidHistoryDeckInfo(), R"({"GuildRaidHistoryDeckInfo":{"HistoryUID":5,
        "BattlePower":900,"GeisList":[2],"CharAndItemList":[{},{"CharData":{"CharID":0}}]}})"));
    const auto deck = Raid().GetGuildRaidHistory(5);
    EXPECT_EQ(deck->BattlePower, 900);
    // A member without character data and one whose CharID is 0 both become null, but each keeps
    // its place in the list.
    EXPECT_EQ(deck->CharacterDataList, (std::vector<Shared<CCharacterData>>{nullptr, nullptr}));

    ASSERT_TRUE(Send(CWebREQ_GuildRaidRanking(), R"({"GuildRanking":[{"Ranking":1,"GuildName":"QXNo"}],
        "MyGuildRanking":{"Ranking":0},"GuildRaidHonorList":[{"SeasonID":2,"Rank":1},{"SeasonID":3},{"SeasonID":2}]})"));
    EXPECT_EQ(Raid().m_RankingList->at(0).GuildName, "Ash");
    // A ranking of 0 means that the guild is not placed, so no ranking of its own is kept.
    EXPECT_FALSE(Raid().m_MyGuildRankingData);
    EXPECT_EQ(Raid().m_HonorRankingDic.Keys(), (std::vector{2, 3}));
    // Honours are grouped by season: the two entries for season 2 share one list although season 3
    // stands between them.
    EXPECT_EQ(Raid().m_HonorRankingDic.at(2).HonorGuildList.size(), 2u);

    SendSeason("");
    EXPECT_TRUE(Raid().BattleHistoryDic.empty());  // A new season answer starts afresh.
}
