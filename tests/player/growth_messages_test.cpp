/*
 * Checks how server answers and loaded rows turn into the player's growth state. The GrowthTest
 * cases send a request with a canned reply and then read the player's own inventory and gold,
 * which the answer changes. The ContentStateTest cases need no service: they replace a few table
 * rows, set the server time, build a singularity or licence state from server records and ask it
 * questions. Rows and time have to be in place before the state is initialised, since the answers
 * are worked out from both.
 */
#include "data/dungeons/challenge_tables.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "engine/ui/text.h"
#include "foundation/text.h"
#include "net/service_test.h"
#include "player/contents/adventure_license.h"
#include "player/contents/singularity.h"
#include "player/contents/world_boss.h"
#include "player/items/item_inventory.h"
#include "player/messages/character_messages.h"
#include "player/messages/dungeon_run_messages.h"
#include "player/messages/item_growth_messages.h"
#include "player/messages/item_messages.h"
#include "player/messages/singularity_messages.h"
#include "player/messages/world_boss_messages.h"
#include "player/player.h"

namespace {

// Starts from 1,000 gold, so that a reply that sets the gold can be told from one that adds to it.
struct GrowthTest : ServiceTest {
    GrowthTest() {
        LoadSampleTables();
        CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 1000);
    }

    void Hold(int64_t uid, int id, int quantity) {
        WSItemData item;
        item.ItemUID = uid;
        item.ItemID = id;
        item.Quantity = quantity;
        Items.CreateItem(item);
    }

    static int64_t Gold() { return CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD); }

    // A reference to the player's inventory, not a separate one: it is what the answers act on.
    CItemInventory& Items = CPlayer::ItemInventory();
};

struct ContentStateTest : EngineTest {
    ContentStateTest() { LoadSampleTables(); }
};

}  // namespace

TEST_F(GrowthTest, AResetRefundsStacksThatThePlayerHadRunOutOf) {
    Hold(1, 21101, 2);
    // The numbers in the reply are new totals. Gold goes from 1000 to 1500, not 2500, and the
    // stack of 2 becomes 5, not 7; stack 2 was not held at all and is made anew.
    EXPECT_TRUE(Send(CWebREQ_ItemEnchantReset(), R"({"Asset_0":1500,"GetItemList":[
        {"ItemUID":"1","ItemID":21101,"Quantity":5},{"ItemUID":"2","ItemID":21102,"Quantity":3}]})"));
    EXPECT_EQ(Items.GetItem(1)->Quantity, 5);
    EXPECT_EQ(Items.GetItem(2)->Quantity, 3);
    EXPECT_EQ(Gold(), 1500);
}

TEST_F(GrowthTest, DeletingAPresetSparesItsNamesakeOfAnotherType) {
    // Both presets have number 3, so the number alone does not tell them apart. The request names
    // no type, and the one of type PT_NONE is the one that goes.
    Items.InitPresetList({{PRESET_TYPE::PT_NONE, 3, "", {}, 0}, {PRESET_TYPE::PT_MASTER_LEAGUE, 3, "", {}, 0}}, {});
    CWebREQ_ItemPresetDelete request;
    request.Num = 3;
    EXPECT_TRUE(Send(request, "{}"));
    ASSERT_EQ(Items.m_PresetList.size(), 1u);
    EXPECT_EQ(Items.m_PresetList[0]->m_ePresetType, PRESET_TYPE::PT_MASTER_LEAGUE);
}

TEST_F(ContentStateTest, TheSingularityRankingRewardComesOnALaterDate) {
    // The date decides, not the hours gone by or the day of the month: 20:00 on the 31st to 9:00
    // on the 1st is a new date, while 8:00 to 9:00 on the 1st is not.
    CPlayer::SetServerTime(DateTime(2030, 2, 1, 9));
    CSingularity singularity;
    singularity.m_LastPlayTime = DateTime(2030, 1, 31, 20);
    EXPECT_TRUE(singularity.IsEnableRankingReward());
    singularity.m_LastPlayTime = DateTime(2030, 2, 1, 8);
    EXPECT_FALSE(singularity.IsEnableRankingReward());
}

TEST_F(ContentStateTest, TheSingularityBeginsOnItsWeekdayAndStopsCountingAfterTheBattles) {
    // Five days of battle and two of reward fill the week from Monday. Day 0 has index 1 and day 4
    // index 5; day 6 lies in the reward days, where the index stays at 5 and the calculation time
    // has begun.
    LoadRows(TEMPLET_TYPE::SingularityTemplet,
             R"(<Row ID="1" SingularityStartDOW="DOW_MON" SingularityPeriodDate="5" SingularityRewardDate="2"/>)");
    const DateTime monday(2030, 1, 7);
    for (const auto [days, index] : {std::pair{0, 1}, {4, 5}, {6, 5}}) {
        // Noon, so that a season start equal to Monday shows that it falls at midnight and not at
        // the present hour.
        CPlayer::SetServerTime(monday.AddDays(days).AddHours(12));
        CSingularity singularity;
        singularity.InitSeasonData(WSSingularitySeasonData{1, true, ""});
        EXPECT_EQ(singularity.SeasonStartTime(), monday);
        EXPECT_EQ(singularity.GetCurrentDayIndex(), index);
        EXPECT_EQ(singularity.IsCalcTime(), days == 6);
    }
}

// Bosses take turns by the day of the season; on its last day of battle the next boss is the first of the season after,
// or of the first season once the table has no later one.
TEST_F(ContentStateTest, TheSingularitysNextBossComesFromTheNextSeasonOnTheLastDayOfBattle) {
    // Season 1 fights 101 and then 102, season 2 fights 201 and then 202. On day 0 of season 1 the
    // next is 102, on day 1 it is 201; day 1 of season 2 finds no season 3 and goes back to 101.
    // Day 6 is past the battles and still names the next season's first.
    LoadRows(TEMPLET_TYPE::SingularityTemplet,
             R"(<Defaults SingularityStartDOW="DOW_MON" SingularityPeriodDate="2" SingularityRewardDate="1"/>
                <Row ID="1" SingularityDungeonGroupID="10"/> <Row ID="2" SingularityDungeonGroupID="20"/>)");
    LoadRows(
        TEMPLET_TYPE::SingularityDungeonGroupTemplet,
        R"(<Row ID="1" GroupID="10" Order="0" DungeonID="101"/> <Row ID="2" GroupID="10" Order="1" DungeonID="102"/>
                <Row ID="3" GroupID="20" Order="0" DungeonID="201"/> <Row ID="4" GroupID="20" Order="1" DungeonID="202"/>)");
    const DateTime monday(2030, 1, 7, 12);
    const struct {
        int season, days, next;
    } cases[] = {{1, 0, 102}, {1, 1, 201}, {2, 0, 202}, {2, 1, 101}, {1, 6, 201}};
    for (const auto& [season, days, next] : cases) {
        CPlayer::SetServerTime(monday.AddDays(days));
        CSingularity singularity;
        singularity.InitSeasonData(WSSingularitySeasonData{season, true, ""});
        EXPECT_EQ(singularity.NextDungeonID(), next) << season << " " << days;
    }
}

// The boss's name is worked out once, and again once the day brings another boss.
TEST_F(ContentStateTest, TheSingularityBossNameIsKeptUntilAnotherBossComes) {
    CPlayer::SetServerTime(DateTime(2030, 1, 7, 12));
    CWebRES_SingularityInfo info;
    info.SingularitySeasonInfo = WSSingularitySeasonData{1, true, ""};
    info.SingularityUserInfo = WSSingularityUserData{};
    info.SingularityRankingRewardInfo = WSSingularityRankingRewardData{};
    // Initialises the same player-wide state again each time, so that a name kept from the call
    // before would show up as a wrong answer.
    const auto nameOn = [&](int bossRow) {
        info.SingularityBossID = bossRow;
        CPlayer::Singularity().Init(info);
        return CPlayer::Singularity().GetNowBossName();
    };
    const std::string first = nameOn(8900011);
    const std::string second = nameOn(8900012);
    EXPECT_FALSE(first.empty());
    EXPECT_FALSE(second.empty());
    EXPECT_NE(first, second);
    EXPECT_EQ(nameOn(8900012), second);
    // This state belongs to the player and not to the test, so it is emptied by hand.
    CPlayer::Singularity().Clear();
}

TEST_F(ContentStateTest, TheLicenceKeepsOnlyThePresentSetOfDungeons) {
    LoadRows(TEMPLET_TYPE::AdventureTemplet, R"(<Row ID="1" DungeonGroupID="7"/>)");
    LoadRows(
        TEMPLET_TYPE::AdventureLevelTemplet,
        R"(<Defaults AdventureID="1"/> <Row ID="1" AdventureLevel="1" TotalExp="10"/> <Row ID="2" AdventureLevel="2" TotalExp="110"/>)");
    LoadRows(
        TEMPLET_TYPE::AdventureDungeonTemplet,
        R"(<Row ID="1" GroupID="7" Level="2"/> <Row ID="2" GroupID="7" Level="1"/> <Row ID="3" GroupID="8" Level="2"/>)");

    // Of the rows, only dungeon 1 has both group 7 and level 2; state 4 has no row at all. The 40
    // experience is 30 past the 10 of level 1, and level 2 lies 110 - 10 = 100 further, hence
    // 30/100.
    CAdventureLicense license;
    license.Init(WSAdventureData{1, 40, 2, 0}, {{1, 500, 1, 0}, {2, 0, 0, 0}, {3, 0, 0, 0}, {4, 0, 0, 0}});
    EXPECT_EQ(license.m_SelectDungeonIDList, std::vector{1});
    EXPECT_EQ(license.GetStrEXPText(), "30/100");
    EXPECT_FALSE(license.IsCheckNewDungeon());

    // Dungeon 1 is the whole present set, so its last hit points gone clear the level and make a
    // new set due.
    license.GetDungeonInfo(1)->m_nRemainHP = 0;
    EXPECT_TRUE(license.GetIsAllClearLevel());
    EXPECT_TRUE(license.IsCheckNewDungeon());
}

// A dungeon without a state has never been entered; too little experience still stands at the lowest level; a
// challenge has no top dungeon level.
TEST_F(ContentStateTest, TheLicenceCountsEntriesFromTheSelectedDungeonAndStandsAtItsLowestLevelBelowTheFirst) {
    LoadRows(TEMPLET_TYPE::AdventureTemplet, R"(<Row ID="1" DungeonGroupID="7" LevelMax="2"/>
        <Row ID="2" DungeonGroupID="7" LevelMax="2" DungeonMode="DM_ADVENTURE_CHALLENGE"/>)");
    // The levels are out of order on purpose: 5 experience is below both totals, and the licence
    // takes level 2, the lowest level number, not level 3 with the lowest total.
    LoadRows(TEMPLET_TYPE::AdventureLevelTemplet, R"(<Row ID="1" AdventureID="1" AdventureLevel="3" TotalExp="10"/>
        <Row ID="2" AdventureID="1" AdventureLevel="2" TotalExp="50"/>)");
    LoadRows(
        TEMPLET_TYPE::AdventureDungeonTemplet,
        R"(<Row ID="1" GroupID="7" Level="2" BossLimitCount="3"/> <Row ID="2" GroupID="7" Level="2" BossLimitCount="3"/>)");

    CAdventureLicense license;
    license.Init(WSAdventureData{1, 5, 2, 0}, {{1, 500, 3, 0}});
    EXPECT_EQ(license.m_nLevel, 2);
    EXPECT_TRUE(license.GetIsMaxDungeonLevel());
    EXPECT_EQ(license.GetCharacterRemainEnterCount(0), -1);

    // Dungeon 1 has used 3 of its 3 entries, so none is left; dungeon 2 has no state and keeps its
    // full 3.
    const std::pair<int, int> entries[] = {{1, 0}, {2, 3}};  // dungeon, entries left
    for (const auto& [dungeon, left] : entries) {
        // The remaining count reads the selected dungeon, whereas the yes-or-no question takes an
        // ID, so the two are pointed at the same one.
        license.m_SelectDungeonTemplet = ChallengeTables::Instance().GetAdventureDungeonTemplet(dungeon);
        EXPECT_EQ(license.GetRemainEnterCount(), left) << dungeon;
        EXPECT_EQ(license.GetIsEnableEnterDungeonCount(dungeon), left > 0) << dungeon;
    }

    // Adventure 2 has the same top level of 2 and stands at 2 as well, so only its challenge mode
    // can make the answer false.
    license.Init(WSAdventureData{2, 0, 2, 1}, {});
    EXPECT_FALSE(license.GetIsMaxDungeonLevel());
    EXPECT_TRUE(license.IsCheckNewDungeon()) << "no dungeon states: a new set, even after a weekly play";
}

TEST_F(ContentStateTest, TheLicenceShowsTheWornTitleInItsUnlockColourAndNothingWithoutOne) {
    LoadRows(TEMPLET_TYPE::UserNickNameTemplet, R"(<Row ID="5" TextID="SYS_OK" UnLockTextColorHex="#FF0000"/>)");
    const Handle<Text> label = Node::Create("Title")->AddComponent<Text>();
    label->SetText("old");
    CAdventureLicense::SetAdventureLicenseTitleText(label, 5);
    EXPECT_EQ(label->GetText(), GetML("SYS_OK"));
    EXPECT_EQ(label->GetColor(), Color(1, 0, 0, 1));

    // No row has ID 6, and the text of title 5 must not be left standing.
    CAdventureLicense::SetAdventureLicenseTitleText(label, 6);
    EXPECT_EQ(label->GetText(), "");
    CAdventureLicense::SetAdventureLicenseTitleText(nullptr, 5);  // no label, nothing to show
}
