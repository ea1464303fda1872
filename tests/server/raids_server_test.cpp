#include "data/dungeons/stage_tables.h"
#include "features/progression/dungeons/dungeon_data.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/missions/mission_messages.h"
#include "features/progression/tasks/content_task_manager.h"
#include "foundation/type_mappings.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/messages/craft_messages.h"
#include "player/messages/dungeon_progress_messages.h"
#include "player/messages/dungeon_run_messages.h"
#include "player/messages/item_messages.h"
#include "player/player_queries.h"
#include "server/server_test.h"
#include "ui/display/reward_lines.h"
#include "ui/dungeons/challenge_sweep_popup.h"
#include "ui/dungeons/sweep_raid.h"
#include "ui/dungeons/sweep_reward_popup.h"

#include <fmt/format.h>

namespace {

constexpr int EarthCore = 8100801;
constexpr int RaidAlloy = 8100806;
constexpr int EarthHelmCraft = 8161010;  // the first raid's earth boss, helmets
constexpr int EarthLevel2 = 8111102;
constexpr int EarthLevel4 = 8111104;

class RaidsServerTest : public ServerTest {
protected:
    explicit RaidsServerTest(const char* state = "raids-ready") {
        Local.PutInState(CPlayer::UserUID(), state);
        LoadAccount();
        EXPECT_TRUE(Send(CWebREQ_DungeonInfo{}));
    }

    static int64_t Held(int itemID) {
        const auto item = CPlayer::ItemInventory().GetItemFromTempleteID(itemID);
        return item ? item->Quantity : 0;
    }

    /// The materials, gold, equipment count and stamina that the client holds.
    static std::string Holdings() {
        return fmt::format("core {} alloy {} gold {} equipment {} stamina {}", Held(EarthCore), Held(RaidAlloy),
                           CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD),
                           CPlayer::ItemInventory().GetInventoryEquipItemCount(),
                           CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_STAMINA));
    }

    template <class R>
    void ExpectRefused(R request, std::string_view why) {
        const std::string before = Holdings();
        const auto answer = Send(std::move(request));
        EXPECT_FALSE(answer.IsSucceeded()) << R::Path;
        EXPECT_EQ(answer.resData().ErrMessage, why) << R::Path;
        (void)RunUntil([&] { return !Screen->Prompts.empty(); });
        Screen->PressAll(true);
        TakeError("");
        LoadAccount();
        EXPECT_EQ(Holdings(), before) << R::Path << " changed something";
    }

    WSDeckData OwnTeam() {
        WSDeckData deck;
        for (const auto& [uid, character] : CPlayer::CharacterInventory().Datas)
            if (deck.CharList.size() < 4) deck.CharList.push_back(std::to_string(uid));
        return deck;
    }

    CWebREQ_DungeonUseSweepTicket EarthSweep() {
        CWebREQ_DungeonUseSweepTicket sweep;
        sweep.DungeonID = EarthLevel2;
        sweep.Count = 1;
        sweep.DungeonMode = int(DUNGEON_MODE::DM_RAID_1);
        sweep.DungeonSubMode = int(DUNGEON_SUB_MODE::DSM_EARTH);
        sweep.DungeonLevel = 2;
        sweep.Deck = OwnTeam();
        return sweep;
    }
};

TEST_F(RaidsServerTest, ACraftTakesTheRecipesMaterialsAndGoldAndGivesWhatTheServerDraws) {
    const int64_t gold = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD);
    const int equipment = CPlayer::ItemInventory().GetInventoryEquipItemCount();
    CWebREQ_ItemCraft craft;
    craft.CraftID = EarthHelmCraft;
    craft.Count = 2;
    craft.AdditionItemUID = "0";
    const auto answer = Send(craft);
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->CraftItemList.size(), 2u);
    for (const WSItemData& piece : answer->CraftItemList)  // the raid helmet or the set's helmet, as drawn
        EXPECT_TRUE(piece.ItemID == 8100851 || piece.ItemID == 7100233) << piece.ItemID;
    EXPECT_EQ(Held(EarthCore), 25 - 20);
    EXPECT_EQ(Held(RaidAlloy), 16 - 16);
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), gold - 10000);
    EXPECT_EQ(CPlayer::ItemInventory().GetInventoryEquipItemCount(), equipment + 2);
    ExpectAgreement();
}

// The client offers to craft only what its materials make; a forged count, option material or recipe gets nothing.
TEST_F(RaidsServerTest, AForgedCraftIsRefusedWithNothingChanged) {
    CWebREQ_ItemCraft tooMany;
    tooMany.CraftID = EarthHelmCraft;
    tooMany.Count = 3;  // the materials make two
    tooMany.AdditionItemUID = "0";
    ExpectRefused(tooMany, "the account has too little");

    CWebREQ_ItemCraft otherBoss = tooMany;
    otherBoss.CraftID = 8161020;  // the water boss's helmet, whose cores the player has none of
    otherBoss.Count = 1;
    ExpectRefused(otherBoss, "the account has too little");

    CWebREQ_ItemCraft beyondLimit = tooMany;
    beyondLimit.Count = 11;
    ExpectRefused(beyondLimit, "that is no number of pieces");

    CWebREQ_ItemCraft notHeld = tooMany;
    notHeld.Count = 1;
    notHeld.AdditionItemUID = "987654321";
    ExpectRefused(notHeld, "the item is not owned");
}

struct RaidsWithoutWorkshopTest : RaidsServerTest {
    RaidsWithoutWorkshopTest() : RaidsServerTest("road") {}
};

TEST_F(RaidsWithoutWorkshopTest, NothingIsCrafted) {
    CWebREQ_ItemCraft craft;
    craft.CraftID = EarthHelmCraft;
    craft.Count = 1;
    craft.AdditionItemUID = "0";
    ExpectRefused(craft, "the workshop is not built");
}

TEST_F(RaidsServerTest, ALevelPastTheNextToClearCannotBeEntered) {
    CWebREQ_DungeonStart start;
    start.Deck = Team();
    start.DungeonID = EarthLevel4;  // level 2 is cleared, so level 3 is the next
    start.Deck = OwnTeam();
    ExpectRefused(start, "the raid level before it has not been cleared");

    CWebREQ_DungeonStart darkBoss;

    darkBoss.Deck = Team();
    darkBoss.DungeonID = 8111501;  // the dark boss waits behind a story stage not yet cleared
    darkBoss.Deck = OwnTeam();
    ExpectRefused(darkBoss, "the raid boss is still locked");
}

TEST_F(RaidsServerTest, ARaidSweepMustNameItsOwnLevelAndTheirOwnTeam) {
    CWebREQ_DungeonUseSweepTicket otherLevel = EarthSweep();
    otherLevel.DungeonLevel = 4;
    ExpectRefused(otherLevel, "the sweep names another raid level than its dungeon's");

    CWebREQ_DungeonUseSweepTicket strangers = EarthSweep();
    strangers.Deck.CharList = {"424242"};
    ExpectRefused(strangers, "the team holds a character that is not the player's");

    CWebREQ_DungeonUseSweepTicket notThreeStars = EarthSweep();
    notThreeStars.DungeonID = 8111302;  // the fire boss's second level, cleared with two missions
    notThreeStars.DungeonSubMode = int(DUNGEON_SUB_MODE::DSM_FIRE);
    ExpectRefused(notThreeStars, "not every mission of the dungeon is done");

    ASSERT_TRUE(Send(EarthSweep()));
    ExpectAgreement();

    // The client stops a sweep with a full inventory; the server refuses one that comes all the same.
    Grant(REWARD_ITEM_TYPE::RIT_ITEM, 8100851, 300);
    ExpectRefused(EarthSweep(), "the inventory is full");
}

// The raid sweep page sweeps a boss as often as it has runs left today, never more than six, and six without a limit.
TEST_F(RaidsServerTest, TheSweepPageCountsTheRunsLeftToday) {
    constexpr int EarthLevel3 = 8111103;  // three runs a day
    const auto& stages = StageTables::Instance();
    EXPECT_EQ(CUISweepRaid::GetRaidSweepCount(stages.GetDungeonTemplet(EarthLevel2)), 6) << "no daily limit";
    EXPECT_EQ(CUISweepRaid::GetRaidSweepCount(nullptr), 0);
    const auto limited = stages.GetDungeonTemplet(EarthLevel3);
    ASSERT_TRUE(limited);
    ASSERT_EQ(limited->LimitCount, 3);
    for (const auto [daily, left] : {std::pair{0, 3}, {2, 1}, {3, 0}, {5, 0}}) {
        CDungeonDataManager::Instance().SetDungeonData({.DungeonID = EarthLevel3, .ClearCountDaily = daily});
        EXPECT_EQ(CUISweepRaid::GetRaidSweepCount(limited), left) << daily << " runs made today";
    }
}

/// The gold of the answer's day-bonus line; 0 when it has none.
int64_t RaidBonusGold(const std::vector<WSRewardData>& rewards) {
    const auto bonus = std::ranges::find(rewards, REWARD_TYPE::RT_DAILY_BONUS, &WSRewardData::RewardType);
    if (bonus == rewards.end()) return 0;
    const auto gold = std::ranges::find(bonus->AssetList, ASSET_TYPE::AT_GOLD, &WSAssetData::AssetType);
    return gold == bonus->AssetList.end() ? 0 : gold->Quantity;
}

// Each boss pays its day bonus for the day's first three clears, by sweep or by battle, and no more.
TEST_F(RaidsServerTest, TheDayBonusIsPaidForTheDaysFirstClearsOnly) {
    constexpr int64_t Bonus = 20000;
    for (const auto [runs, bonusRuns] : {std::pair{2, 2}, {2, 1}, {1, 0}}) {
        const int64_t gold = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD);
        CWebREQ_DungeonUseSweepTicket sweep = EarthSweep();
        sweep.Count = runs;
        const auto answer = Send(sweep);
        ASSERT_TRUE(answer) << runs << " runs";
        EXPECT_EQ(RaidBonusGold(answer->RewardList), Bonus * bonusRuns) << runs << " runs";
        EXPECT_GE(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD) - gold, Bonus * bonusRuns);
    }
    ExpectAgreement();

    // The water boss keeps its own bonuses.
    CWebREQ_DungeonUseSweepTicket water = EarthSweep();
    water.DungeonID = 8111202;
    water.DungeonSubMode = int(DUNGEON_SUB_MODE::DSM_WATER);
    const auto answer = Send(water);
    ASSERT_TRUE(answer);
    EXPECT_EQ(RaidBonusGold(answer->RewardList), Bonus);

    const auto info = Send(CWebREQ_PveInfo{});
    ASSERT_TRUE(info);
    const auto earth = std::ranges::find_if(info->List, [](const WSPveInfo& line) {
        return line.DungeonMode == int(DUNGEON_MODE::DM_RAID_1) &&
               line.DungeonSubMode == int(DUNGEON_SUB_MODE::DSM_EARTH);
    });
    ASSERT_NE(earth, info->List.end());
    EXPECT_EQ(earth->DailyBonusCount, 3);
}

/// The beast hunt's steps: each boss's clears counted by the server, a step's completion once its missions have paid,
/// and the next step's missions only after that.
TEST_F(RaidsServerTest, TheEventStepsCountEachBossesClearsAndOpenOneStepAfterAnother) {
    using enum MISSION_CATEGORY_TYPE;
    CContentTaskManager::Instance().Initialize();
    const auto counted = [&](int step, int boss, int contentTask,
                             MISSION_CATEGORY_TYPE category = MCT_EVENT_RAID_1) -> int64_t {
        const auto info = Send(CWebREQ_MissionInfo{});
        if (!info) return -1;
        for (const WSContentTaskRaidEvent& line : info->ContentTaskRaidEventInfo)
            if (line.GroupID == step && line.CategoryType == int(category) && line.CategorySubType == boss &&
                line.ContentTaskID == contentTask)
                return line.Value;
        return -1;
    };
    const auto claim = [](MISSION_CATEGORY_TYPE category, int task) {
        CWebREQ_MissionTaskReward request;
        request.Type = category;
        request.TaskIDList = {task};
        return request;
    };
    // Each boss's steps count its clears and its full-auto clears by content tasks of its own.
    constexpr int Clears = 9000027, AutoClears = 9000028, WaterClears = 9000032, WaterAutoClears = 9000033,
                  FireClears = 9000034;
    // Two clears of each boss's first two levels, none on full auto.
    for (const auto [boss, clears] : {std::pair{301, Clears}, {302, WaterClears}, {303, FireClears}})
        EXPECT_EQ(counted(1, boss, clears), 2) << boss;
    EXPECT_EQ(counted(1, 301, AutoClears), 0);

    ASSERT_TRUE(Send(claim(MCT_EVENT_RAID_1, 9000101)));
    ExpectRefused(claim(MCT_EVENT_RAID_1, 9000102), "that task is not done");
    ExpectRefused(claim(MCT_EVENT_RAID_1_COMPLETE, 9000121), "that task is not done");

    // Two earth clears on full auto: the step's second mission is done, and the second step's first too but locked.
    for (int run = 0; run < 2; ++run) {
        CWebREQ_DungeonStart start;
        start.Deck = Team();
        start.DungeonID = 8111101;
        start.Deck = OwnTeam();
        ASSERT_TRUE(Send(start));
        CWebREQ_DungeonComplete complete;
        complete.PlayTime = WonPlayTime;
        complete.DungeonID = 8111101;
        complete.IsClear = 1;
        complete.AutoClear = 1;
        complete.CompleteMissionList = {1, 1, 1};
        ASSERT_TRUE(Send(complete));
    }
    // The client has counted them as the server does, boss by boss, without asking for the missions again.
    const auto earthAuto = CMissionManager::Instance().GetMissionTaskData(MCT_EVENT_RAID_1, 9000102);
    const auto waterAuto = CMissionManager::Instance().GetMissionTaskData(MCT_EVENT_RAID_1, 9000132);
    ASSERT_TRUE(earthAuto && waterAuto);
    EXPECT_EQ(earthAuto->TaskStatus, MISSION_TASK_STATUS::MST_COMPLETED) << "the earth beast's full-auto clear";
    EXPECT_EQ(waterAuto->CurrentValue, 0) << "the water beast's";
    EXPECT_EQ(counted(2, 301, Clears), 4);
    EXPECT_EQ(counted(1, 301, AutoClears), 2);
    EXPECT_EQ(counted(1, 302, WaterAutoClears), 0);
    ExpectRefused(claim(MCT_EVENT_RAID_1, 9000103), "that step is still locked");

    // The step's second mission pays a piece of equipment: while the inventory is full it waits for a free place.
    Grant(REWARD_ITEM_TYPE::RIT_ITEM, 10201, 300);
    ExpectRefused(claim(MCT_EVENT_RAID_1, 9000102), "the inventory is full");
    // A sale takes twenty pieces at most.
    CWebREQ_ItemSell sell;
    for (const auto& piece : CPlayer::ItemInventory().FindItemsByTempletID(10201)) {
        sell.ItemList.push_back(std::to_string(piece->UID));
        if (sell.ItemList.size() < 20) continue;
        ASSERT_TRUE(Send(sell));
        sell.ItemList.clear();
    }
    if (!sell.ItemList.empty()) ASSERT_TRUE(Send(sell));
    LoadAccount();

    ASSERT_TRUE(Send(claim(MCT_EVENT_RAID_1, 9000102)));
    EXPECT_EQ(counted(1, 301, 9000026, MCT_EVENT_RAID_1_COMPLETE), 2);
    ASSERT_TRUE(Send(claim(MCT_EVENT_RAID_1_COMPLETE, 9000121)));
    EXPECT_TRUE(Send(claim(MCT_EVENT_RAID_1, 9000103)));
    // The boss's all-clear counts its steps paid; water's has none.
    EXPECT_EQ(counted(0, 301, 9000026, MCT_EVENT_RAID_1_COMPLETE), 1);
    EXPECT_EQ(counted(0, 302, 9000026, MCT_EVENT_RAID_1_COMPLETE), 0);
    ExpectAgreement();
}

}  // namespace

// The special request sweeps three bosses with a request each: the merged answer keeps every boss's day bonus, and
// the reward popup's lines add up to the gold that arrived.
TEST_F(RaidsServerTest, TheSpecialRequestsMergedRewardsCountEveryBossesDayBonus) {
    const int64_t before = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD);
    std::vector<Shared<CWebRES_DungeonUseSweepTicket>> answers;
    for (const auto [dungeon, subMode] : {std::pair{EarthLevel2, DUNGEON_SUB_MODE::DSM_EARTH},
                                          {8111202, DUNGEON_SUB_MODE::DSM_WATER},
                                          {8111301, DUNGEON_SUB_MODE::DSM_FIRE}}) {
        CWebREQ_DungeonUseSweepTicket sweep = EarthSweep();
        sweep.DungeonID = dungeon;
        sweep.DungeonSubMode = int(subMode);
        sweep.DungeonLevel = dungeon % 10;
        const auto answer = Send(sweep);
        ASSERT_TRUE(answer) << dungeon;
        answers.push_back(answer.Result());
    }
    const auto merged = CUIChallengeSweapPopup::CombineResult(answers);
    EXPECT_EQ(RaidBonusGold(merged->RewardList), 60000);
    RewardInfoList summed;
    CUtilUI::GetSumRewardDataList(CUISweepRewardPopup::LinesOfAnswer(merged->RewardList, {}), summed);
    int64_t shown = 0;
    for (const auto& line : summed)
        if (line->m_eType == CExtension::ConvertToRewardItemType(ASSET_TYPE::AT_GOLD)) shown += line->m_nValue;
    EXPECT_EQ(shown, CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD) - before);
}
