#include "ui/raids/raid.h"
#include "ui/raids/raid_reward_list.h"

#include "assets/resource_manager.h"
#include "data/dungeons/dungeon_group_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/home_base/facility_manager.h"
#include "features/progression/dungeons/dungeon_data.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/unlock/notice_manager.h"
#include "foundation/common_define.h"
#include "foundation/player_prefs.h"
#include "foundation/text.h"
#include "net/network.h"
#include "net/recording_screen.h"
#include "net/scripted_service.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "player/slot_data.h"
#include "ui/controls/button.h"
#include "ui/display/display_item.h"
#include "ui/framework/top_menu.h"
#include "ui/inventory/item_info_popup.h"
#include "ui/ui_test.h"

namespace {

struct RaidWindowTest : UITest {
    RaidWindowTest() { CPlayer::SetUserUID(42); }  // the newly opened level is kept for the player
    ~RaidWindowTest() override {
        CPlayerPrefs::SetInt("NewOpenedPveDungeonID", 0);
        CPlayer::SetUserUID(0);
    }
    static Handle<CUIRaid> Raid() { return Ui().GetUI<CUIRaid>(); }
};

// A player who never fought the boss, sent to its fourth level by a shortcut, sees that level, locked.
TEST_F(RaidWindowTest, ABossNeverFoughtShowsTheAskedLevelLocked) {
    const auto fourth =
        DungeonGroupTables::Instance().GetPVEGroupTemplet(DUNGEON_MODE::DM_RAID_1, DUNGEON_SUB_MODE::DSM_WATER, 4);
    ASSERT_TRUE(fourth);
    Raid()->OpenDungeonMode(DUNGEON_MODE::DM_RAID_1, fourth->DungeonID);
    Play({"wait CUIRaid/DungeonList/Levels/" + std::to_string(fourth->DungeonID)});
    EXPECT_EQ(Raid()->CurrentDungeonID(), fourth->DungeonID);
    EXPECT_EQ(Raid()->CurrentSubMode(), DUNGEON_SUB_MODE::DSM_WATER);
}

/// The team panel asks for the shop's list as it opens, and saves the team as it closes.
struct RaidTeamTest : RaidWindowTest {
    RaidTeamTest() {
        CNetwork::Instance()->Screen = MakeShared<RecordingScreen>();
        Service.Connect();
        CNetwork::Instance()->SetLogin("test-session", 0);
        CNetwork::Instance()->HttpGame().SetConnect();
        Service.Answer("shop/info", R"({"ProductList":[]})");
        Service.Answer("user/deckUpdate", "{}");
    }
    ScriptedService Service;
};

// The team panel opens over the raid, which stays open under it; closing the panel brings the level list back on
// the level that was entered, with the bosses standing again.
TEST_F(RaidTeamTest, TheRaidStaysOpenUnderTheTeamPanelAndComesBackOnItsLevel) {
    Raid()->OpenDungeonMode(DUNGEON_MODE::DM_RAID_1, 8111301);
    Play({"wait CUIRaid/DungeonList/Levels/8111301", "tap CUIRaid/TeamSetting", "wait CUIDungeonTeam/Start"});
    EXPECT_TRUE(Raid()->IsOpen);
    Play({"gone CUIRaid/DungeonList", "gone CUIRaid/Bosses", "back", "wait CUIRaid/DungeonList/Levels/8111301"});
    EXPECT_TRUE(Raid()->IsOpen);
    EXPECT_EQ(Raid()->CurrentDungeonID(), 8111301);
    Raid()->CloseUI();
    EXPECT_FALSE(Ui().IsOpen("CUIDungeonTeam"));
}

// The back key closes the crafting view first, then the level list; the window itself goes only after them.
TEST_F(RaidWindowTest, BackStepsOutOfTheCraftingViewThenTheListThenTheWindow) {
    CFacilityManager::Instance().SetFacilityData({400, 8100401});
    Raid()->OpenDungeonMode(DUNGEON_MODE::DM_RAID_2, 0);
    Play({"wait CUIRaid/Bosses/Tabs/BossEarth", "tap CUIRaid/Enter", "wait CUIRaid/DungeonList",
          "tap CUIRaid/CraftInfo", "wait CUIRaid/CraftInfoView", "back", "gone CUIRaid/CraftInfoView",
          "wait CUIRaid/DungeonList", "back", "wait CUIRaid/Bosses"});
    EXPECT_TRUE(Raid()->OnTopMenuBackStep()) << "with the bosses shown, back leaves the window";
    CFacilityManager::Instance().Release();
}

// With the workshop built but not its recipes, the panel names the missing upgrade and offers the way to the home
// base instead of its materials.
TEST_F(RaidWindowTest, WithoutTheRecipesThePanelOffersTheHomeBase) {
    CFacilityManager::Instance().SetFacilityData({400});
    Raid()->OpenDungeonMode(DUNGEON_MODE::DM_RAID_1, 8111301);
    Play({"wait CUIRaid/DungeonList/Levels/8111301",
          "expect CUIRaid/CraftInfo \"" + GetML("SYS_RAIDCRAFT_INFO_MOVE_AGIT") + "\"",
          "expect CUIRaid/CraftTitle \"" + GetML("FACILITY_CRAFT_RECIPE") + "\"", "tap CUIRaid/CraftInfo",
          "expect CUIMessageBox \"" + GetML("SYS_RAIDCRAFT_INFO_NOTI_DESC") + "\"", "tap CUIMessageBox/No",
          "gone CUIMessageBox", "gone CUIRaid/CraftInfoView"});
    CFacilityManager::Instance().Release();
}

// Each raid keeps its own boss: coming back to the first raid after the second shows the first raid's levels.
TEST_F(RaidWindowTest, AChangeOfRaidKeepsEachRaidsOwnBossAndLevels) {
    Raid()->OpenDungeonMode(DUNGEON_MODE::DM_RAID_1, 8111301);
    Play({"wait CUIRaid/DungeonList/Levels/8111301"});
    Raid()->OpenDungeonMode(DUNGEON_MODE::DM_RAID_2, 0);
    Play({"wait CUIRaid/Bosses", "tap CUIRaid/Enter", "wait CUIRaid/DungeonList/Levels/8112101"});
    EXPECT_EQ(Raid()->CurrentDungeonID(), 8112101);
    Raid()->OpenDungeonMode(DUNGEON_MODE::DM_RAID_1, 0);
    Play({"wait CUIRaid/Bosses", "tap CUIRaid/Enter", "wait CUIRaid/DungeonList/Levels/8111301"});
    EXPECT_EQ(Raid()->CurrentSubMode(), DUNGEON_SUB_MODE::DSM_FIRE);
}

// The level that the last battle opened plays its opening once, and holds input only while it plays, however the
// player leaves.
TEST_F(RaidWindowTest, ANewlyOpenedLevelHoldsInputOnlyWhileItsEffectPlays) {
    constexpr int WaterFirst = 8111201;
    CPlayerPrefs::SetInt("NewOpenedPveDungeonID", WaterFirst);
    Raid()->OpenDungeonMode(DUNGEON_MODE::DM_RAID_1, WaterFirst);
    Play({"wait CUIRaid/DungeonList/Levels/8111201", "seconds 0.3"});
    EXPECT_TRUE(Raid()->IsLocked()) << "the lock shakes";
    Play({"seconds 2"});
    EXPECT_FALSE(Raid()->IsLocked());
    EXPECT_EQ(CPlayerPrefs::GetInt("NewOpenedPveDungeonID"), 0) << "it plays once";
    EXPECT_EQ(Raid()->CurrentDungeonID(), WaterFirst);

    CPlayerPrefs::SetInt("NewOpenedPveDungeonID", WaterFirst);
    Raid()->CloseUI();
    Play({"seconds 1"});
    Raid()->OpenDungeonMode(DUNGEON_MODE::DM_RAID_1, WaterFirst);
    Play({"wait CUIRaid/DungeonList/Levels/8111201", "seconds 0.3"});
    ASSERT_TRUE(Raid()->IsLocked());
    Raid()->CloseUI();
    Play({"seconds 3"});
    Raid()->OpenDungeonMode(DUNGEON_MODE::DM_RAID_1, 0);
    Play({"wait CUIRaid/Bosses", "seconds 1"});
    EXPECT_FALSE(Raid()->IsLocked()) << "closing during the opening gave input back";
}

// With the second level the highest cleared, levels one to three are open and the fourth locked; the first shows the
// stars of the missions it cleared, and none of the levels counts its plays, for none has a daily limit.
TEST_F(RaidWindowTest, LevelsOpenToOnePastTheHighestClearedAndShowTheirClearedMissions) {
    WSPveInfo water;
    water.DungeonMode = int(DUNGEON_MODE::DM_RAID_1);
    water.DungeonSubMode = int(DUNGEON_SUB_MODE::DSM_WATER);
    water.DungeonLevel = 2;
    CDungeonDataManager::Instance().SetPveItems(
        {MakeShared<CUIDungeonPveData>(DUNGEON_MODE::DM_RAID_1, std::vector<WSPveInfo>{water})});
    CDungeonDataManager::Instance().SetDungeonData({.DungeonID = 8111201, .MissionClear = {1, 0, 1}, .ClearCount = 1});
    Raid()->OpenDungeonMode(DUNGEON_MODE::DM_RAID_1, 8111201);
    const std::string levels = "CUIRaid/DungeonList/Levels/";
    Play({"wait " + levels + "8111204", "seconds 0.5"});
    for (const auto& [dungeon, open] : {std::pair{8111201, true}, {8111203, true}, {8111204, false}}) {
        EXPECT_EQ(CanReach(levels + std::to_string(dungeon) + "/Open"), open) << dungeon;
        EXPECT_EQ(CanReach(levels + std::to_string(dungeon) + "/Locked"), !open) << dungeon;
    }
    EXPECT_TRUE(CanReach(levels + "8111201/Open/Stars/Star1"));
    EXPECT_FALSE(CanReach(levels + "8111201/Open/Stars/Star2"));
    EXPECT_TRUE(CanReach(levels + "8111201/Open/Stars/Star3"));
    EXPECT_FALSE(CanReach(levels + "8111202/Open/Stars/Star1")) << "no record, no stars";
    EXPECT_FALSE(CanReach(levels + "8111201/Open/Plays"));
}

// The boss's reward list, which a tap on the tab's reward picture opens too, names each item once over all its
// levels, and a tap shows the item's card.
TEST_F(RaidWindowTest, TheBossRewardListNamesEachItemOnceAndShowsTheTappedOnesCard) {
    Raid()->OpenDungeonMode(DUNGEON_MODE::DM_RAID_1, 0);
    Play({"wait CUIRaid/Bosses/Tabs/BossWater/Reward", "tap CUIRaid/Bosses/Tabs/BossWater/Reward/RewardItem",
          "wait CUIRaidCommonRewardList/RewardList", "seconds 1", "gone CUIRaidCommonRewardList/ItemCard"});
    const auto list = Ui().GetUI<CUIRaidCommonRewardList>();
    std::vector<int> shown;
    for (const auto& item : list->Items()) shown.push_back(item->m_nTempletID);
    EXPECT_EQ(shown, (std::vector<int>{8100802, 8100806, 8100851, 8100852, 8100853, 8100854}))
        << "four levels expect the same six items";
    Play({"tap CUIRaidCommonRewardList/RewardList/m_CellObject[2]", "wait CUIRaidCommonRewardList/ItemCard"});
    EXPECT_TRUE(list->Items()[2]->m_bSimpleEquipItem);
    Play({"tap CUIRaidCommonRewardList/Close", "gone CUIRaidCommonRewardList"});
}

// A tap on a level's reward picture opens the card of the pieces that the row stands for, as a tap beside it does,
// not the card of one of them.
TEST_F(RaidWindowTest, ALevelsRewardPictureOpensTheCardOfItsRow) {
    Raid()->OpenDungeonMode(DUNGEON_MODE::DM_RAID_1, 0);
    Play({"wait CUIRaid/Bosses", "tap CUIRaid/Enter", "wait CUIRaid/SetRewards/Item", "seconds 1",
          "tap CUIRaid/SetRewards/Item", "wait CUIRaid/RewardCard/ItemDesc"});
    EXPECT_FALSE(Ui().IsOpen<CUIItemInfoPopup>());
}

// One level's list of one equipment kind: armour keeps every armour part together; other kinds only their own.
TEST_F(RaidWindowTest, ALevelsListOfOneKindKeepsEveryArmourPartAsArmour) {
    const auto group =
        DungeonGroupTables::Instance().GetPVEGroupTemplet(DUNGEON_MODE::DM_RAID_1, DUNGEON_SUB_MODE::DSM_WATER, 1);
    ASSERT_TRUE(group);
    EXPECT_EQ(CUIRaidCommonRewardList::GroupRewards(*group, ITEM_SUB_TYPE::ITS_EQUIP_ARMOR),
              (std::vector<int>{8100851, 8100852, 8100853, 8100854}));
    EXPECT_EQ(CUIRaidCommonRewardList::GroupRewards(*group, ITEM_SUB_TYPE::ITS_EQUIP_HELMET),
              (std::vector<int>{8100851}));
    EXPECT_TRUE(CUIRaidCommonRewardList::GroupRewards(*group, ITEM_SUB_TYPE::ITS_EQUIP_WEAPON).empty());
}

// A boss whose story stage is not cleared shows its greyed picture and a button that no longer works as one; an open
// boss shows its own picture, the named sprite, on a working button.
TEST_F(RaidWindowTest, ATabShowsItsNamedPictureAndWorksOnlyWhenOpen) {
    Raid()->OpenDungeonMode(DUNGEON_MODE::DM_RAID_1, 0);
    Play({"wait CUIRaid/Bosses/Tabs/BossDark"});
    const Handle<Node> tabs = Raid()->GetNode()->FindByName("Tabs", true);
    for (const auto& [name, locked] : {std::pair{"BossEarth", false}, std::pair{"BossDark", true}}) {
        SCOPED_TRACE(name);
        const auto tab = tabs->FindByName(name, true)->GetComponent<CUIRaidBossTab>();
        ASSERT_EQ(tab->Setting().m_bLock, locked);
        const auto picture =
            CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_CHALLENGE, tab->Setting().m_BossImgName);
        ASSERT_TRUE(picture) << tab->Setting().m_BossImgName;
        const auto shown = tab->GetNode()->FindByName(locked ? "Locked" : "Boss", true);
        EXPECT_TRUE(shown->IsActiveInTree());
        EXPECT_EQ(shown->GetComponent<Image>()->GetSprite(), picture);
        EXPECT_FALSE(tab->GetNode()->FindByName(locked ? "Boss" : "Locked", true)->IsActiveInTree());
        EXPECT_EQ(tab->GetNode()->FindByName("Picture", true)->GetComponent<CUIButton>()->Interactable(), !locked);
        EXPECT_EQ(tab->GetNode()->FindByName("Reward", true)->IsActiveInTree(), !locked);
    }
}

// The fire boss's helmet takes ten cores and eight alloys a piece: 25 and 40 of them make two pieces. A set piece
// aimed at with the armour selector goes to the server as the piece's id, with the selector's UID; a full bag keeps
// the craft back with its notice.
TEST_F(RaidTeamTest, TheCraftPanelCountsThePiecesAndSendsTheAimedPieceWithItsSelector) {
    CFacilityManager::Instance().SetFacilityData({400, 8100401});
    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 100000);
    const auto hold = [](int itemID, int quantity, int64_t uid) {
        WSItemData item;
        item.ItemUID = uid;
        item.ItemID = itemID;
        item.Quantity = quantity;
        CPlayer::ItemInventory().CreateItems({item});
    };
    hold(8100803, 25, 900001);
    hold(8100806, 40, 900002);
    hold(8150404, 3, 900003);
    const auto bag = [](int slots) {
        for (const SLOT_TYPE type : {SLOT_TYPE::ST_INVENTORY_EQUIP, SLOT_TYPE::ST_INVENTORY_EQUIP_SPECIAL}) {
            auto held = MakeShared<CSlotData>(type);
            held->CurrentSlotCount = slots;
            CPlayer::SlotCountDic.insert_or_assign(type, held);
        }
    };
    Service.Answer("item/craft", R"({"Asset_0":90000,"CraftItemList":[]})");
    const auto aimAndConfirm = [this] {
        Play({"tap CUIRaid/Craft", "wait CUICraftingOptionPopup/OptionSelect/Options/Option1",
              "tap CUICraftingOptionPopup/OptionSelect/Options/Option1",
              "tap CUICraftingOptionPopup/OptionSelect/Confirm", "wait CUIMessageBox/Yes", "tap CUIMessageBox/Yes"});
    };

    Raid()->OpenDungeonMode(DUNGEON_MODE::DM_RAID_1, 8111301);
    Play({"wait CUIRaid/DungeonList/Levels/8111301",
          "expect CUIRaid/CraftInfo \"" + GetML("SYS_RAIDCRAFT_INFO_COUNT", 2) + "\"", "tap CUIRaid/CraftInfo",
          "wait CUIRaid/CraftInfoView"});
    bag(0);
    aimAndConfirm();
    Play({"expect CUIMessageBox \"" + GetML("SYS_INVENTORY_FULL_MES") + "\"", "tap CUIMessageBox/No",
          "gone CUIMessageBox"});
    EXPECT_TRUE(Service.Last("item/craft").IsNull()) << "a full bag sends nothing";

    bag(30);
    aimAndConfirm();
    ASSERT_TRUE(StepUntil([&] { return !Service.Last("item/craft").IsNull(); }));
    const Json sent = Service.Last("item/craft");
    EXPECT_EQ(sent["CraftID"].AsInt64(), 8161030);
    EXPECT_EQ(sent["Count"].AsInt64(), 1);
    EXPECT_EQ(sent["SelectID"].AsInt64(), 7100233);
    EXPECT_EQ(sent["SelOptionID"].AsInt64(), 0);
    EXPECT_EQ(sent["AdditionItemUID"].AsString(), "900003");
    CFacilityManager::Instance().Release();
}

}  // namespace

namespace {

// A boss that the server hides leaves its raid's strip, and the bosses after it take its place; the daily bonus
// counter stands on the top bar only while the levels are shown.
TEST_F(RaidWindowTest, AHiddenBossLeavesTheStripAndTheBonusCounterComesWithTheLevels) {
    const DateTime now = CPlayer::ServerTime_RealTime();
    CNoticeManager::Instance()->SetContentLockDatas(std::vector<WSContentLockData>{
        {int(CONTENT_LOCK_TYPE::PVE_RAID_B_LIGHT), 0, now.AddDays(-1).ToString("yyyy-MM-dd HH:mm:ss"),
         now.AddDays(1).ToString("yyyy-MM-dd HH:mm:ss"), int(SEVER_CONTENT_LOCK_CONDITION_TYPE::Hide)}});
    Raid()->OpenDungeonMode(DUNGEON_MODE::DM_RAID_2, 0);
    Play({"wait CUIRaid/Bosses/Tabs", "seconds 0.5"});
    std::vector<DUNGEON_SUB_MODE> shown;
    for (const auto& tab : Raid()->GetNode()->FindByName("Tabs", true)->GetComponentsInChildren<CUIRaidBossTab>())
        if (tab->GetNode()->IsActiveInTree()) shown.push_back(tab->SubMode());
    using enum DUNGEON_SUB_MODE;
    EXPECT_EQ(shown, (std::vector{DSM_EARTH, DSM_WATER, DSM_FIRE, DSM_DARK}));
    CNoticeManager::Instance()->SetContentLockDatas(std::vector<WSContentLockData>{});

    Raid()->OpenDungeonMode(DUNGEON_MODE::DM_RAID_1, 0);
    Play({"wait CUIRaid/Bosses/Tabs/BossEarth", "seconds 0.5"});
    const auto bar = Ui().m_UITopMenu;
    ASSERT_TRUE(bar);
    EXPECT_FALSE(bar->IsEnableFlag(TOPMENU_MASKTYPE::TT_PVE_DAILY_BONUS));
    Raid()->OnClickShowDungeonList();
    Play({"seconds 0.3"});
    EXPECT_TRUE(bar->IsEnableFlag(TOPMENU_MASKTYPE::TT_PVE_DAILY_BONUS));
    Play({"back", "seconds 0.3"});
    EXPECT_FALSE(bar->IsEnableFlag(TOPMENU_MASKTYPE::TT_PVE_DAILY_BONUS));
}

// The day's bonus of a boss reads "r/M", r in the warning colour once it is spent.
TEST_F(RaidWindowTest, TheDaysBonusIsWarnedOnlyOnceSpent) {
    const int max = CCommonDefine::GetMaxDailyBonus(DUNGEON_MODE::DM_RAID_1);
    ASSERT_GT(max, 1);
    for (const auto& [used, shown] :
         {std::pair{max, std::string("<color=#FA5A2C>0</color>")}, std::pair{max - 1, std::string("1")},
          std::pair{max + 3, std::string("<color=#FA5A2C>0</color>")}}) {
        WSPveInfo water;
        water.DungeonMode = int(DUNGEON_MODE::DM_RAID_1);
        water.DungeonSubMode = int(DUNGEON_SUB_MODE::DSM_WATER);
        water.DailyBonusCount = used;
        CDungeonDataManager::Instance().SetPveItems(
            {MakeShared<CUIDungeonPveData>(DUNGEON_MODE::DM_RAID_1, std::vector<WSPveInfo>{water})});
        EXPECT_EQ(RaidRules::DailyBonusText(DUNGEON_MODE::DM_RAID_1, DUNGEON_SUB_MODE::DSM_WATER),
                  GetML("SYS_PVE_DIALY_BONUS", shown, max))
            << used;
        EXPECT_EQ(RaidRules::DailyBonusText(DUNGEON_MODE::DM_RAID_1, DUNGEON_SUB_MODE::DSM_EARTH),
                  GetML("SYS_PVE_DIALY_BONUS", std::to_string(max), max))
            << "each boss counts its own bonus";
    }
}

// With every level of the boss cleared the list stands on its last level, its cap being the boss's own count.
TEST_F(RaidWindowTest, AllLevelsClearedSelectsTheLastUnderTheBosssOwnCap) {
    WSPveInfo earth;
    earth.DungeonMode = int(DUNGEON_MODE::DM_RAID_1);
    earth.DungeonSubMode = int(DUNGEON_SUB_MODE::DSM_EARTH);
    earth.DungeonLevel = 99;
    CDungeonDataManager::Instance().SetPveItems(
        {MakeShared<CUIDungeonPveData>(DUNGEON_MODE::DM_RAID_1, std::vector<WSPveInfo>{earth})});
    const auto levels = RaidRules::LevelDungeons(DUNGEON_MODE::DM_RAID_1, DUNGEON_SUB_MODE::DSM_EARTH);
    ASSERT_GE(levels.size(), 2u);
    Raid()->OpenDungeonMode(DUNGEON_MODE::DM_RAID_1, 0);
    Play({"wait CUIRaid/Bosses", "tap CUIRaid/Enter", "wait CUIRaid/DungeonList/Levels"});
    EXPECT_EQ(Raid()->CurrentDungeonID(), levels.back());
    const auto list = Raid()->GetNode()->GetComponentInChildren<CUIRaidDungeonList>(true);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->MaxLevel, int(levels.size()));
}

}  // namespace

namespace {

// A shortcut to a locked boss of the other raid tells what to clear first and shows none of its levels: the boss last
// chosen in the raid before is no way into this one's.
TEST_F(RaidWindowTest, AShortcutToALockedBossOfTheOtherRaidOpensNoLevels) {
    ASSERT_TRUE(RaidRules::IsBossLocked(DUNGEON_MODE::DM_RAID_1, DUNGEON_SUB_MODE::DSM_DARK));
    const auto dark =
        DungeonGroupTables::Instance().GetPVEGroupTemplet(DUNGEON_MODE::DM_RAID_1, DUNGEON_SUB_MODE::DSM_DARK, 1);
    ASSERT_TRUE(dark);
    Raid()->OpenDungeonMode(DUNGEON_MODE::DM_RAID_2, 0);
    Play({"wait CUIRaid/Bosses/Tabs/BossEarth", "seconds 0.5"});
    Raid()->OpenDungeonMode(DUNGEON_MODE::DM_RAID_1, dark->DungeonID);
    Play({"wait CUIMessageBox", "gone CUIRaid/DungeonList"});
    Raid()->OnClickShowDungeonList();
    Play({"seconds 0.3", "gone CUIRaid/DungeonList"});
}

// A team panel that outlived the raid (a battle came between) brings the raid back on the level it was entered from.
TEST_F(RaidWindowTest, BackFromATeamPanelThatOutlivedTheRaidOpensItOnTheLevel) {
    Raid()->OpenDungeonMode(DUNGEON_MODE::DM_RAID_1, 0);
    Play({"wait CUIRaid/Bosses"});
    Raid()->CloseUI();
    Play({"gone CUIRaid"});
    Raid()->TeamBack(8111301);
    Play({"wait CUIRaid/DungeonList/Levels/8111301"});
    EXPECT_TRUE(Raid()->IsOpen);
    EXPECT_EQ(Raid()->CurrentDungeonID(), 8111301);
}

}  // namespace
