#include "data/table_test.h"
#include "data/templet_type.h"
#include "engine/io/preferences.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "foundation/common_define.h"
#include "foundation/text.h"
#include "net/service_test.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "ui/display/time_texts.h"

#include <tuple>

namespace {

struct TowerResetTest : WithService<TableTest> {
    TowerResetTest() { Service.Answer("dungeon/towerSpawnInfo", R"({"List":{}})"); }
    ~TowerResetTest() override {
        Dungeons.PveTowerSpawnList.reset();
        Dungeons.IsTowerResetLock = false;
    }

    CDungeonDataManager& Dungeons = CDungeonDataManager::Instance();
    const DateTime Reset{2026, 3, 1};
};

// For half an hour after the monthly reset the tower's enemies are being drawn anew: the old ones go, and the text
// counts down to the end of the lock.
TEST_F(TowerResetTest, TenMinutesAfterTheResetTheTowerIsLockedForTwentyMore) {
    CPlayer::SetServerTime(Reset.AddMinutes(10));
    Dungeons.m_TowerResetTime = Reset.AddMonths(1);
    Dungeons.PveTowerSpawnList.emplace();
    TimeSpan remaining;
    int64_t lockTicks = 0;
    EXPECT_EQ(Dungeons.GetTowerResetTime(remaining, lockTicks), GetML("SYS_PVE_TOWER_READY_DESC_01", 20));
    EXPECT_EQ(lockTicks, TimeSpan::FromMinutes(10).Ticks());
    EXPECT_FALSE(Dungeons.PveTowerSpawnList);

    // Past the lock, the text counts to the next reset.
    CPlayer::SetServerTime(Reset.AddMinutes(31));
    EXPECT_EQ(Dungeons.GetTowerResetTime(remaining, lockTicks),
              GetML("SYS_TOWER_VERY_HARD_RESET_COUNT", CUtilUI::GetRemainTimeText(remaining)));
    EXPECT_EQ(lockTicks, 0);
}

TEST_F(TowerResetTest, AResetPassedFiveMinutesAgoMovesOnAMonthAndAsksForNothingYet) {
    CPlayer::SetServerTime(Reset.AddMinutes(5));
    Dungeons.m_TowerResetTime = Reset;
    bool told = false;
    Dungeons.InitTowerSpawnInfo([&told] { told = true; });
    EXPECT_EQ(Dungeons.m_TowerResetTime, Reset.AddMonths(1));
    Step(5);
    EXPECT_TRUE(Service.Requests("dungeon/towerSpawnInfo").empty());
    EXPECT_FALSE(told);

    // Ten minutes on, with no enemies known, they are asked for.
    CPlayer::SetServerTime(Reset.AddMinutes(15));
    Dungeons.InitTowerSpawnInfo([&told] { told = true; });
    EXPECT_TRUE(RunUntil([&] { return told; }));
    EXPECT_EQ(Service.Requests("dungeon/towerSpawnInfo").size(), 1u);
}

// A piece dungeon's targets are kept per player: an empty rare slot is written as nothing between its commas, and a
// stored normal target alone is a choice of its own.
TEST_F(TowerResetTest, APieceChoiceKeepsItsRareTargetsWithoutTheEmptySlots) {
    CDungeonDataManager::SavePieceDungeonSelectData(900001, {5, 0, 7}, 3);
    EXPECT_EQ(Preferences().GetString(Format("DUNGEON_SELECT_RARE_CHARACTER_ID_LIST_{0}_900001", CPlayer::UserUID())),
              "5,,7");
    const CPieceDungeonSelectData choice = Dungeons.GetPieceDungeonSelectData(900001);
    EXPECT_EQ(choice.m_RareSelectIDList, (std::vector<int>{5, 7}));
    EXPECT_EQ(choice.m_NormalSelectID, 3);

    CDungeonDataManager::SavePieceDungeonSelectData(900002, {0}, 4);
    const CPieceDungeonSelectData normalOnly = Dungeons.GetPieceDungeonSelectData(900002);
    EXPECT_TRUE(normalOnly.m_RareSelectIDList.empty());
    EXPECT_EQ(normalOnly.m_NormalSelectID, 4);
}

// Without a kept choice a dungeon takes the first rare hero of its rewards that the player owns and can still use
// pieces of, and the first normal one likewise, and keeps that choice from then on.
TEST_F(TowerResetTest, WithoutAKeptChoiceTheFirstHeroesWhosePiecesStillCountAreChosen) {
    LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Defaults Type="CT_PC"/>
        <Row ID="4" BasicStar="3"/><Row ID="5" BasicStar="3"/><Row ID="6" BasicStar="3"/><Row ID="7" BasicStar="3"/>
        <Row ID="8" BasicStar="2"/><Row ID="9" BasicStar="2"/>)");
    LoadRows(TEMPLET_TYPE::CharacterTranscendentTemplet, R"(<Defaults TransStar="7" MaterialCount="80"/>
        <Row ID="1" BasicStar="3"/><Row ID="2" BasicStar="2"/>)");
    LoadRows(TEMPLET_TYPE::RewardGroupTemplet, R"(<Defaults GroupID="61" Type="RIT_PIECE" MinCount="4" MaxCount="4"/>
        <Row ID="1" TypeID="4"/><Row ID="2" TypeID="5"/><Row ID="3" TypeID="8"/><Row ID="4" TypeID="6"/>
        <Row ID="5" TypeID="7"/><Row ID="6" TypeID="9"/>)");
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="900003" DungeonMode="DM_CHAR_PIECE" PieceBonusID="61"/>)");
    Dungeons.m_PieceDungeonIgnoreList.reset();
    // 4 is not owned; 5 and 8 stand at the top star, so their pieces are of no more use.
    CCharacterInventory& heroes = CPlayer::CharacterInventory();
    for (const auto [uid, id, star] : {std::tuple{1, 5, 9}, {2, 6, 3}, {3, 7, 3}, {4, 8, 9}})
        heroes.CreateCharacter(CharacterSetup{.UID = uid, .ID = id, .Star = star});
    ASSERT_TRUE(CPlayer::IsMaxPiece(5));
    ASSERT_FALSE(CPlayer::IsMaxPiece(6));

    const CPieceDungeonSelectData choice = Dungeons.GetPieceDungeonSelectData(900003);
    heroes.RemoveAll();
    EXPECT_EQ(choice.m_RareSelectIDList, (std::vector<int>{6}));
    EXPECT_EQ(choice.m_NormalSelectID, 9);
    EXPECT_EQ(Preferences().GetString(Format("DUNGEON_SELECT_RARE_CHARACTER_ID_LIST_{0}_900003", CPlayer::UserUID())),
              "6");
    EXPECT_EQ(Preferences().GetInt(Format("DUNGEON_SELECT_NORMAL_CHARACTER_ID_LIST_{0}_900003", CPlayer::UserUID())),
              9);
}

// The bonus is the row with the highest turn floor the clear reached, and nothing once the level's turn limit is
// passed; rows of other groups never count.
TEST_F(TowerResetTest, AnEarlyClearEarnsTheBonusOfTheHighestTurnFloorReachedUpToTheTurnLimit) {
    LoadRows(TEMPLET_TYPE::DungeonPVEGroupTemplet, R"(<Row ID="1" DungeonMode="DM_GOLD" Level="1" DungeonID="21"
        TurnLimit="10" EarlyClearBonusRewardGroupID="7"/>)");
    LoadRows(TEMPLET_TYPE::EarlyClearBonusTemplet, R"(<Row ID="1" GroupID="7" TurnMin="1" RewardCount="3"/>
        <Row ID="2" GroupID="7" TurnMin="6" RewardCount="2" RewardIcon="ICON_SPEED"/>
        <Row ID="3" GroupID="8" TurnMin="8" RewardCount="9"/>)");

    const struct {
        int DungeonID, Turns, Count;
    } cases[] = {{21, 0, 0}, {21, 3, 3}, {21, 6, 2}, {21, 10, 2}, {21, 11, 0}, {22, 3, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(CDungeonDataManager::GetPveTurnBonusReward(c.DungeonID, c.Turns).Count, c.Count)
            << c.DungeonID << " in " << c.Turns << " turns";
    }
    EXPECT_EQ(CDungeonDataManager::GetPveTurnBonusReward(21, 10).Icon, "ICON_SPEED");
}

// The chosen targets' pieces lead the rewards, the rare ones in reverse order of the group; a character that the game
// constants leave out is never offered, and a bonus rate raises every count.
TEST_F(TowerResetTest, ThePiecesOfTheChosenTargetsLeadTheRewardsAndLeftOutCharactersNeverShow) {
    LoadRows(TEMPLET_TYPE::GameConfigTemplet, R"(<Row ID="PIECE_DUNGEON_IGNORE_CHAR_PIECE_ID" ValueString="9"/>)");
    Dungeons.m_PieceDungeonIgnoreList.reset();
    LoadRows(TEMPLET_TYPE::RewardGroupTemplet, R"(<Defaults GroupID="60" Type="RIT_PIECE" MinCount="4" MaxCount="4"/>
        <Row ID="1" TypeID="5"/><Row ID="2" TypeID="9"/><Row ID="3" TypeID="7"/><Row ID="4" TypeID="6"/>)");
    const auto ids = [](const std::vector<PieceReward>& rewards) {
        std::vector<std::pair<int, int>> out;
        for (const PieceReward& reward : rewards) out.emplace_back(reward.CharacterID, reward.Count);
        return out;
    };
    const CPieceDungeonSelectData choice{{5, 7, 9}, 6};
    EXPECT_EQ(ids(CDungeonDataManager::ChosenPieceRewards({60}, choice, 0)),
              (std::vector<std::pair<int, int>>{{7, 4}, {5, 4}, {6, choice.DungeonPlayCount() == 2 ? 8 : 4}}));
    EXPECT_EQ(ids(CDungeonDataManager::ChosenPieceRewards({60}, {{5}, 0}, 50)),
              (std::vector<std::pair<int, int>>{{5, 6}}));
    EXPECT_TRUE(CDungeonDataManager::CheckPieceDungeonIgnore(9));
    EXPECT_FALSE(CDungeonDataManager::CheckPieceDungeonIgnore(5));
    Dungeons.m_PieceDungeonIgnoreList.reset();
}

}  // namespace

namespace {

// A level's open days: none listed or "all" is every day; otherwise the server's weekday decides, and a mode without
// levels is never open. The daily bonus left is the mode's maximum until one is used, and never below nothing.
TEST_F(TowerResetTest, AWeekdayDungeonOpensOnItsDaysAndItsBonusesCountDownToNothing) {
    LoadRows(TEMPLET_TYPE::DungeonPVEGroupTemplet, R"(<Defaults DungeonMode="DM_DAYOFWEEK" Level="1"/>
        <Row ID="1" DungeonSubMode="DSM_EARTH" DungeonID="1"/>
        <Row ID="2" DungeonSubMode="DSM_WATER" DungeonID="2" DayOfWeek="DOW_ALL"/>
        <Row ID="3" DungeonSubMode="DSM_FIRE" DungeonID="3" DayOfWeek="DOW_MON,DOW_THU"/>
        <Row ID="4" DungeonSubMode="DSM_LIGHT" DungeonID="4" DayOfWeek="DOW_TUE"/>)");
    LoadRows(TEMPLET_TYPE::GameConfigTemplet, R"(<Row ID="MAX_DAILY_BONUS_COUNT_DAYOFWEEK_DUNGEON" ValueString="3"/>)");
    CPlayer::SetServerTime(DateTime(2026, 3, 2, 12, 0, 0));  // a Monday
    using enum DUNGEON_SUB_MODE;
    constexpr auto Week = DUNGEON_MODE::DM_DAYOFWEEK;
    EXPECT_TRUE(Dungeons.IsOpenWeek(Week, DSM_EARTH));
    EXPECT_TRUE(Dungeons.IsOpenWeek(Week, DSM_WATER));
    EXPECT_TRUE(Dungeons.IsOpenWeek(Week, DSM_FIRE));
    EXPECT_FALSE(Dungeons.IsOpenWeek(Week, DSM_LIGHT));
    EXPECT_FALSE(Dungeons.IsOpenWeek(Week, DSM_DARK));

    const auto holder = MakeShared<CUIDungeonPveData>(Week);
    holder->AddPveInfo(1);
    Dungeons.SetPveItems({holder});
    const int most = CCommonDefine::GetMaxDailyBonus(Week);
    ASSERT_GT(most, 0);
    EXPECT_EQ(Dungeons.GetPveDailyBonusRemainCount(Week), most);
    holder->UpdateClearDailyBonusCount(1, most + 2, false);
    EXPECT_EQ(Dungeons.GetPveDailyBonusRemainCount(Week), 0);
    // Lines that together reach a byte's worth of bonuses still leave none, rather than all of them again.
    holder->AddPveInfo(2).DailyBonusCount = 256 - (most + 2);
    EXPECT_EQ(Dungeons.GetPveDailyBonusRemainCount(Week), 0);
}

// Without the event list there are no event counters, so a hard event dungeon reads as having no plays left.
TEST_F(TowerResetTest, WithoutAnEventListNoEventKeepsCounters) {
    CPlayer::SetServerTime(DateTime(2026, 3, 2));
    LoadRows(TEMPLET_TYPE::EventDungeonTemplet, R"(<Row ID="51" GroupID="5" StartDateTime="2026-01-01 00:00:00"
        EndDateTime="2026-12-31 23:59:59"/>)");
    LoadRows(TEMPLET_TYPE::GameConfigTemplet, R"(<Row ID="MAX_PLAY_COUNT_EVENT_DUNGEON_HARD" ValueString="3"/>)");
    Dungeons.SetEventDungeonData(std::vector<WSDungeonEventData>{{.GroupID = 5, .HardDailyPlayCount = 1}});
    ASSERT_TRUE(Dungeons.GetEventDungeonData(5));
    EXPECT_EQ(Dungeons.GetCurrentEventPlayCount(5), 2);
    Dungeons.SetEventDungeonData(std::nullopt);
    EXPECT_FALSE(Dungeons.GetEventDungeonData(5));
    EXPECT_EQ(Dungeons.GetCurrentEventPlayCount(5), 0);
}

}  // namespace
