/*
 * Checks how the buff manager turns table grants, server buffs, gifts and title buffs into
 * hot-time answers and bonus amounts. The fixture loads the buff rows and stops the clock at noon;
 * a test then grants buffs, moves the clock and asks again. The grants all land in one shared
 * manager, where amounts from different groups add up. Replacing the server buffs leaves the other
 * kinds alone, while SetEventBuff starts everything afresh, so it has to come before the grants a
 * test wants to keep.
 */
#include "data/table_test.h"
#include "data/templet_type.h"
#include "features/event_buffs/buff_system_manager.h"
#include "features/progression/unlock/content_manager.h"
#include "foundation/common_define.h"
#include "net/wire/notice_records.h"
#include "net/wire/reward_records.h"
#include "player/player.h"
#include "player/profile_data.h"

namespace {

// Buffs refers to the instance the manager hands out, not to an object the fixture owns, so what a
// test grants is not tied to the fixture's lifetime.
struct EventBuffTest : TableTest {
    using enum DUNGEON_MODE;
    using enum EVENT_BUFF_TYPE;

    // Groups 1 to 4 hold one record each, and group 5 holds two of the same kind, 2 and 30, to
    // tell the first record from the sum. Noon is set by its member initializer before this body
    // runs, so the clock can use it here.
    EventBuffTest() {
        LoadSampleTables();
        LoadRows(TEMPLET_TYPE::BuffSystemTemplet, R"(<Defaults Title="SYS_OK" Desc="SYS_OK"/>
            <Row ID="1" GroupID="1" BuffType="EBT_GOLD" DungeonModeList="DM_ALL" IgnoreDungeonModeList="DM_TOWER"/>
            <Row ID="2" GroupID="2" BuffType="EBT_DROP" DungeonModeList="DM_NORMAL" AreaID="5"/>
            <Row ID="3" GroupID="3" BuffType="EBT_ASSET" DungeonModeList="DM_GOLD"/>
            <Row ID="4" GroupID="4" BuffType="EBT_PVP_MEDAL_DROP" DungeonModeList="DM_GOLD"/>
            <Row ID="5" GroupID="5" BuffType="EBT_DAILY_BONUS" BuffValue="2" DungeonModeList="DM_GOLD"/>
            <Row ID="6" GroupID="5" BuffType="EBT_DAILY_BONUS" BuffValue="30" DungeonModeList="DM_GOLD"/>)");
        CPlayer::SetServerTime(Noon);
    }

    // The grant ends at 13:00, one hour after Noon, and the end times in the tests are counted
    // from that. Each call replaces the previous grants, so groups tried in a loop do not mix.
    void Hold(int groupID) { Buffs.SetEventBuff({{groupID, "2030-05-03T13:00:00Z"}}); }

    // EndTime stays unset, and such a buff still counts as running. Tests that need an ended buff
    // or another mode change the returned record before sending it.
    static WSEventBuffData ServerBuff(int uid, EVENT_BUFF_TYPE type, int16_t value) {
        WSEventBuffData buff;
        buff.EventBuffUID = uid;
        buff.DungeonMode = uint8_t(DM_GOLD);
        buff.BuffType = int(type);
        buff.BuffValue = value;
        buff.StartTime = "2030-05-01T00:00:00Z";
        return buff;
    }

    const DateTime Noon{2030, 5, 3, 12};
    CBuffSystemManager& Buffs = CBuffSystemManager::Instance();
};

}  // namespace

// Group 2 is bound to area 5, yet asking with area 0 finds it hot, while area 6 does not. Groups 3
// and 4 do name the gold dungeon, but their kinds, EBT_ASSET and EBT_PVP_MEDAL_DROP, make no hot
// time there.
TEST_F(EventBuffTest, ABuffIsHotOnlyForItsModesAndArea) {
    const struct {
        int Group;
        DUNGEON_MODE Mode;
        int Area;
        bool IsHot;
    } cases[] = {{1, DM_GOLD, 0, true},    {1, DM_TOWER, 0, false}, {2, DM_NORMAL, 5, true}, {2, DM_NORMAL, 0, true},
                 {2, DM_NORMAL, 6, false}, {2, DM_GOLD, 5, false},  {3, DM_GOLD, 0, false},  {4, DM_GOLD, 0, false}};
    for (const auto& [group, mode, area, isHot] : cases) {
        Hold(group);
        EXPECT_EQ(Buffs.IsHotTime(mode, area), isHot)
            << "group " << group << ", mode " << int(mode) << ", area " << area;
    }
}

// Group 1 is for all modes, group 2 for the story dungeons. Each marks the adventure until its end and not after it.
TEST_F(EventBuffTest, TheAdventuresHotTimeLastsUntilTheBuffsEndWhateverItsModes) {
    for (const int group : {1, 2}) {
        // The previous round leaves the clock at 13:00:01, when a fresh grant to 13:00 would
        // already be over.
        CPlayer::SetServerTime(Noon);
        Hold(group);
        EXPECT_TRUE(Buffs.CheckDungeonHotTime()) << group;
        CPlayer::SetServerTime(Noon.AddHours(1));
        EXPECT_TRUE(Buffs.CheckDungeonHotTime()) << "at its very end, group " << group;
        CPlayer::SetServerTime(Noon.AddHours(1).AddSeconds(1));
        EXPECT_FALSE(Buffs.CheckDungeonHotTime()) << group;
    }
    // Back at noon group 3 is running, so the false below comes from its mode and not from its
    // end.
    CPlayer::SetServerTime(Noon);
    Hold(3);
    EXPECT_FALSE(Buffs.CheckDungeonHotTime()) << "a gold dungeon's buff is not the adventure's";
}

// A server buff for all modes has no record to say which, so it is hot for none; and replacing the grants takes the
// gifts away with everything else.
TEST_F(EventBuffTest, AServerBuffForAllModesIsHotForNoneAndNewGrantsDropTheGifts) {
    WSEventBuffData everywhere = ServerBuff(11, EBT_GOLD, 5);
    everywhere.DungeonMode = uint8_t(DM_ALL);
    Buffs.UpdateEventBuff({everywhere});
    // Proves that the buff is held and running; without this the false answers for each mode could
    // just mean that nothing was stored.
    ASSERT_TRUE(Buffs.IsHotAnyTime());
    for (const DUNGEON_MODE mode : {DM_GOLD, DM_NORMAL, DM_ALL}) EXPECT_FALSE(Buffs.IsHotTime(mode)) << int(mode);

    Buffs.AddCustomEventBuff(EBT_CRAFT_COST_DOWN, 10);
    ASSERT_EQ(Buffs.GetEnableCraftCostDownRate(), 10);
    Buffs.SetEventBuff({});
    EXPECT_EQ(Buffs.GetEnableCraftCostDownRate(), 0);
    EXPECT_TRUE(Buffs.BuffGroupDatas().empty());
}

TEST_F(EventBuffTest, APurchaseExtendsARunningGroupAndRestartsAnEndedOne) {
    Hold(1);
    // Group 1 is already held until 13:00, and this update does not move its end to 2031. The two
    // hours bought next therefore lead to 15:00, which the checks at 15:00:00 and 15:00:01 pin
    // down.
    Buffs.UpdateEventBuff(std::vector<WSBuffInfo>{{1, "2031-01-01T00:00:00Z"}});
    Buffs.AddEventBuff(1, 2);
    CPlayer::SetServerTime(Noon.AddHours(3));
    EXPECT_TRUE(Buffs.IsHotAnyTime());
    CPlayer::SetServerTime(Noon.AddHours(3).AddSeconds(1));
    EXPECT_FALSE(Buffs.IsHotAnyTime());

    // The group ended days ago, so the 24 hours count from the present clock, nine days after
    // Noon, and give Noon plus ten days. Counting from the old end would leave it expired.
    CPlayer::SetServerTime(Noon.AddDays(9));
    Buffs.AddEventBuff(1, 24);
    EXPECT_TRUE(Buffs.IsHotAnyTime());
    EXPECT_EQ(Buffs.GetEventBuffGroup(1)->CurrentEventBuff()->m_EndTime, Noon.AddDays(10));
}

// A title's buff group gives one group for each of its records, so that both of group 5's bonuses count where the
// table's own group 5 counts only its first; they end with the title, and a title not held takes them away.
TEST_F(EventBuffTest, ATitleMakesAGroupOfEachOfItsBuffsUntilItExpires) {
    LoadRows(TEMPLET_TYPE::UserNickNameTemplet, R"(<Row ID="77" BuffSystemGroupID="5" Period="7"/>)");
    const auto title = MakeShared<CUserTitleData>(77, "");
    title->ExpireDateTime = Noon.AddMinutes(30);
    Hold(5);
    ASSERT_EQ(Buffs.GetEnableHotTimeMaxBonusCount(DM_GOLD), 2);
    // The second call must first drop the groups of the first one. The sum is 2 from the held
    // group plus 2 and 30 from the title, 34 in all; adding twice would give 66.
    Buffs.UpdateUserTitleBuff(title);
    Buffs.UpdateUserTitleBuff(title);
    EXPECT_EQ(Buffs.GetEnableHotTimeMaxBonusCount(DM_GOLD), 2 + 2 + 30) << "replaced, not added twice";
    EXPECT_EQ(std::ranges::count_if(Buffs.BuffGroupDatas(), [](const auto& group) { return group->IsUserTitleBuff; }),
              2);

    // One second past the title's 12:30 end its 32 are gone, while the held group, which runs to
    // 13:00, still gives its 2.
    CPlayer::SetServerTime(Noon.AddMinutes(30).AddSeconds(1));
    EXPECT_EQ(Buffs.GetEnableHotTimeMaxBonusCount(DM_GOLD), 2) << "the title has expired, the grant runs on";
    // A null title means none is held. With the clock back before 12:30, expiry cannot be the
    // reason why the title's groups are missing.
    CPlayer::SetServerTime(Noon);
    Buffs.UpdateUserTitleBuff(Shared<CUserTitleData>());
    EXPECT_TRUE(std::ranges::none_of(Buffs.BuffGroupDatas(), [](const auto& group) { return group->IsUserTitleBuff; }));
}

TEST_F(EventBuffTest, GroupsAddUpAndEachKindIsReplacedOnItsOwn) {
    Hold(5);
    Buffs.AddCustomEventBuff(EBT_CRAFT_COST_DOWN, 10);
    // Two entries share UID 7 and the later one wins, so the bonus is 2 from the table plus 1, not
    // 102. The 20 of UID 8 becomes the factor 1 + 20/100 = 1.2, and PVP play keeps the factor 1.
    Buffs.UpdateEventBuff(
        {ServerBuff(7, EBT_DAILY_BONUS, 100), ServerBuff(7, EBT_DAILY_BONUS, 1), ServerBuff(8, EBT_MAX_HP, 20)});
    EXPECT_EQ(Buffs.GetEnableHotTimeMaxBonusCount(DM_GOLD), 3);
    EXPECT_FLOAT_EQ(Buffs.CheckMaxHPEvent(DM_GOLD, DUNGEON_PLAY_MODE{}, 0), 1.2f);
    EXPECT_EQ(Buffs.CheckMaxHPEvent(DM_GOLD, DUNGEON_PLAY_MODE::DPM_PVP, 0), 1);

    // The spelled-out vector type picks the overload for server buffs, which a bare empty list
    // could not do. Only those buffs go: the table's 2 and the gift's 10 remain until the gifts
    // are cleared by their own call.
    Buffs.UpdateEventBuff(std::vector<WSEventBuffData>());
    EXPECT_EQ(Buffs.GetEnableHotTimeMaxBonusCount(DM_GOLD), 2);
    EXPECT_EQ(Buffs.GetEnableCraftCostDownRate(), 10);
    Buffs.SetCustomEventBuff();
    EXPECT_EQ(Buffs.GetEnableCraftCostDownRate(), 0);
}

// Inside a group its first buff of the kind decides, even when it has ended and a later one runs; the extra entrances
// count for every ticket whatever their window; a gift crafting discount counts but is no mark while the workshop is
// closed; the medal bonus is no hot time while the arena is locked.
TEST_F(EventBuffTest, TheFirstBuffOfAGroupDecidesAndSomeQueriesLookNoFurther) {
    LoadRows(TEMPLET_TYPE::BuffSystemTemplet, R"(<Defaults Title="SYS_OK" Desc="SYS_OK"/>
        <Row ID="7" GroupID="7" BuffType="EBT_DAYWEEK_OPEN" DungeonModeList="DM_DAYOFWEEK"/>
        <Row ID="8" GroupID="7" BuffType="EBT_DAYWEEK_OPEN" DungeonModeList="DM_DAYOFWEEK"/>)");
    Hold(7);
    ASSERT_TRUE(Buffs.CheckDayOfWeekDungeonOpen());
    // Only the first record is ended, at 11:00. The second still runs to 13:00 but is not
    // consulted, so the dungeon closes.
    Buffs.GetEventBuffGroup(7)->GetBuffs().front()->m_EndTime = Noon.AddHours(-1);
    EXPECT_FALSE(Buffs.CheckDayOfWeekDungeonOpen());

    WSEventBuffData entrances = ServerBuff(9, EBT_MAX_ENTRANCE, 3);
    // The window closed the day before the test's clock, yet the three entrances still count.
    entrances.EndTime = "2030-05-02T00:00:00Z";
    WSEventBuffData medals = ServerBuff(10, EBT_PVP_MEDAL_DROP, 15);
    Buffs.UpdateEventBuff({entrances, medals});
    for (const TICKET_TYPE ticket :
         {TICKET_TYPE::TICKET_STAMINA, TICKET_TYPE::TICKET_GOLD, TICKET_TYPE::TICKET_FARMING})
        EXPECT_EQ(Buffs.GetEnableMaxEntranceCount(ticket), 3) << EnumName(ticket);
    EXPECT_EQ(Buffs.GetEnablePVPMedalBonusRate(), 15);
    // The medal rate of 15 was read without regard to the arena's lock. The hot-time check does
    // look at it, so the arena gets a condition that is not met.
    LoadRows(
        TEMPLET_TYPE::ContentLockTemplet,
        R"(<Row ID="1" ContentType="MAIN_MENU_PVP" UnLockConditionType="DUNGEON_CLAER" UnLockConditionValue="9999"/>)");
    CUIContentManager::Instance().Release();
    EXPECT_FALSE(Buffs.CheckPVPPointDropHotTime()) << "the arena is still locked";
    CUIContentManager::Instance().Release();

    Buffs.AddCustomEventBuff(EBT_CRAFT_COST_DOWN, 10);
    EXPECT_EQ(Buffs.GetEnableCraftCostDownRate(), 10);
    EXPECT_FALSE(Buffs.GetIsNotiCraftCostDown()) << "the workshop is closed";
    // Neither the server buffs for the gold dungeon, nor group 7 for its own mode, nor the gift
    // just added shows up for the tower.
    EXPECT_TRUE(Buffs.GetEnableBuffTypes(DM_TOWER, 0).empty());
    EXPECT_FALSE(Buffs.GetEnableAnyBuffByDungeonMode(DM_TOWER, 0));

    Buffs.UpdateEventBuff(std::vector<WSEventBuffData>());
    Buffs.SetCustomEventBuff();
}

TEST_F(EventBuffTest, TheDailyBonusRunsOfGoldDungeonsTakeTheHotTimeAndThoseOfRaidsDoNot) {
    LoadRows(TEMPLET_TYPE::GameConfigTemplet, R"(<Row ID="MAX_DAILY_BONUS_COUNT_GOLD_DUNGEON" ValueString="3"/>
        <Row ID="MAX_DAILY_BONUS_COUNT_RAID_1" ValueString="4"/>)");
    LoadRows(TEMPLET_TYPE::BuffSystemTemplet, R"(<Defaults Title="SYS_OK" Desc="SYS_OK"/>
        <Row ID="5" GroupID="5" BuffType="EBT_DAILY_BONUS" BuffValue="2" DungeonModeList="DM_GOLD"/>
        <Row ID="6" GroupID="6" BuffType="EBT_DAILY_BONUS" BuffValue="2" DungeonModeList="DM_RAID_1"/>)");
    EXPECT_EQ(CCommonDefine::GetMaxDailyBonus(DM_GOLD), 3);
    Buffs.SetEventBuff({{5, "2030-05-03T13:00:00Z"}, {6, "2030-05-03T13:00:00Z"}});
    // Makes sure the raid's bonus is really running, since its unchanged maximum of 4 would
    // otherwise prove nothing. Gold goes from 3 to 3 + 2 = 5.
    ASSERT_EQ(Buffs.GetEnableHotTimeMaxBonusCount(DM_RAID_1), 2);
    EXPECT_EQ(CCommonDefine::GetMaxDailyBonus(DM_GOLD), 5);
    EXPECT_EQ(CCommonDefine::GetMaxDailyBonus(DM_RAID_1), 4);
}
