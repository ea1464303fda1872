/*
 * Plays dungeon stages through start and complete requests, then checks what the server pays and
 * what the client holds afterwards. A test reads balances before it plays and compares
 * differences, so its figures don't depend on what the account starts with. A run is a start
 * request followed by a complete request for the same dungeon id. Some effects come only after
 * further messages, such as the stamina of a gained level, and those checks wait with RunUntil.
 * The last test feeds a refusal straight to its handler and watches the lock count of an open
 * window.
 */
#include "data/characters/growth_tables.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "foundation/text.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/messages/dungeon_progress_messages.h"
#include "player/messages/dungeon_run_messages.h"
#include "server/server_test.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/window.h"

#include <algorithm>

TEST_F(ServerTest, ANewAccountHasTheFirstBattleBehindItAndTheFirstStagePaysItsFirstClearOnce) {
    const auto info = Send(CWebREQ_DungeonInfo());
    ASSERT_TRUE(info.Result());
    const std::vector<WSDungeonData>& known = info->DungeonList;
    const auto first = std::ranges::find(known, 1, &WSDungeonData::DungeonID);
    ASSERT_NE(first, known.end());
    EXPECT_EQ(first->ClearCount, 1);

    // The run is played by this one hero, whose experience is read now because both clears below
    // will change it.
    const int64_t hero = CPlayer::CharacterInventory().Datas.begin()->first;
    const int heroExp = CPlayer::CharacterInventory().Datas.begin()->second->Exp();
    const int accountExp = CPlayer::UserExp();
    // One won run of stage 100101. The hero takes the first slot and "0" leaves the other three
    // empty. The third mission is not achieved in either run.
    const auto clear = [&] {
        CWebREQ_DungeonStart start;
        start.Deck = Team();
        start.DungeonID = 100101;
        start.Deck.CharList = {std::to_string(hero), "0", "0", "0"};
        EXPECT_TRUE(Send(start));
        CWebREQ_DungeonComplete complete;
        complete.PlayTime = WonPlayTime;
        complete.DungeonID = 100101;
        complete.IsClear = 1;
        complete.CompleteMissionList = {1, 1, 0};
        EXPECT_TRUE(Send(complete));
    };
    const int64_t gold = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD);
    const int stamina = CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_STAMINA);
    // Both kinds of crystal are added up, so the check holds whichever of the two a reward is
    // credited to.
    const int64_t crystals =
        CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL_FREE) + CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL);
    clear();
    // The second run is the same as the first, missions included. Anything paid by both runs would
    // show up twice in the totals below.
    clear();
    // Each start paid for itself. The level gained sends its report, whose answer brings the stamina it pays.
    ASSERT_EQ(CPlayer::UserLevel(), 2);
    // Six stamina a start, twelve for the two, then the level's gift on top. The row read is that
    // of level 2, which is why the level is asserted first.
    const int expected = stamina - 2 * 6 + GrowthTables::Instance().GetExpAccountTemplet(2)->AddStamina;
    EXPECT_TRUE(RunUntil([&] { return CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_STAMINA) == expected; }, 5));
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), gold + 2 * 1200);
    // The first clear's crystals, and those of the two missions, each paid on the run that first achieved it.
    EXPECT_EQ(
        CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL_FREE) + CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL),
        crystals + 50 + 10 + 20);
    // The team and the account kept their experience: the client agrees with the server without reloading.
    EXPECT_GT(CPlayer::UserExp(), accountExp);
    EXPECT_GT(CPlayer::CharacterInventory().Datas.at(hero)->Exp(), heroExp);
    ExpectAgreement();

    // The list is asked for again, so that these values come from the server's record of the two
    // runs.
    const auto after = Send(CWebREQ_DungeonInfo());
    ASSERT_TRUE(after.Result());
    const auto stage = std::ranges::find(after->DungeonList, 100101, &WSDungeonData::DungeonID);
    ASSERT_NE(stage, after->DungeonList.end());
    EXPECT_EQ(stage->ClearCount, 2);
    EXPECT_EQ(stage->MissionClear, (std::vector<uint8_t>{1, 1, 0}));
}

TEST_F(ServerTest, AnAreasStarRewardsArePaidOnceEachAndOnlyWhenItsStarsReachThem) {
    // Two stages with all three missions achieved give 2 x 3 = 6 stars, exactly what the first
    // step needs.
    for (const int id : {100101, 100102}) {
        CWebREQ_DungeonStart start;
        start.Deck = Team();
        start.DungeonID = id;
        ASSERT_TRUE(Send(start));
        CWebREQ_DungeonComplete complete;
        complete.PlayTime = WonPlayTime;
        complete.DungeonID = id;
        complete.IsClear = 1;
        complete.CompleteMissionList = {1, 1, 1};
        ASSERT_TRUE(Send(complete));
    }
    // Six stars: the first step of area 1001 needs six, the second twelve.
    CWebREQ_AreaReward claim;
    claim.AreaID = 1001;
    // A claim may name several steps, and one out of reach refuses the whole list. Step 0 stays
    // payable, as the claim for it alone shows below.
    claim.RewardNumList = {0, 1};
    EXPECT_FALSE(Send(claim)) << "the second step is out of reach, so nothing is paid";

    const int64_t gold = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD);
    claim.RewardNumList = {0};
    const auto paid = Send(claim);
    ASSERT_TRUE(paid.Result());
    EXPECT_EQ(paid->RewardNumList, std::vector<int>{0});
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), gold + 5000);
    EXPECT_FALSE(Send(claim)) << "a step is paid once";
    // Two refusals are counted here: the claim for steps 0 and 1, and the repeated claim for step
    // 0.
    EXPECT_EQ(TakeError("CWebRES_AreaReward"), 2);

    const auto info = Send(CWebREQ_DungeonInfo());
    ASSERT_TRUE(info.Result());
    const auto area = std::ranges::find(info->AreaList, 1001, &WSAreaRewardData::AreaID);
    ASSERT_NE(area, info->AreaList.end());
    EXPECT_EQ(area->RewardList, (std::vector<int16_t>{1, 0, 0})) << "one flag a step";
    // The manager holds the numbers of the steps taken, where the answer holds a flag for each
    // step: {1, 0, 0} becomes {0}.
    const auto* taken = CDungeonDataManager::Instance().GetAreaRewardData(1001);
    ASSERT_TRUE(taken);
    EXPECT_EQ(*taken, std::vector<int>{0}) << "the client reads back the step that was taken";
}

TEST_F(ServerTest, AClearSaysWhatEachOfItsRewardsGaveBesideTheNewTotals) {
    // Returns the answer so that its reward lines can be read. A lambda that returns a value can't
    // use ASSERT, which leaves with a bare return, hence EXPECT. No missions are reported, so
    // crystals can come only from the first clear.
    const auto run = [&] {
        CWebREQ_DungeonStart start;
        start.Deck = Team();
        start.DungeonID = 100101;
        EXPECT_TRUE(Send(start));
        CWebREQ_DungeonComplete complete;
        complete.PlayTime = WonPlayTime;
        complete.DungeonID = 100101;
        complete.IsClear = 1;
        return Send(complete);
    };
    // Gives -1 when the reward line itself is missing and 0 when the line lacks the asset. A check
    // for 0 therefore also proves that the line is there.
    const auto gained = [](const WSRewardData* reward, ASSET_TYPE type) -> int64_t {
        if (!reward) return -1;
        const auto asset = std::ranges::find(reward->AssetList, type, &WSAssetData::AssetType);
        return asset != reward->AssetList.end() ? asset->Quantity : 0;
    };
    // The pointer leads into the list passed in, so the answer that owns the list has to outlive
    // it.
    const auto of = [](const std::vector<WSRewardData>& list, REWARD_TYPE type) -> const WSRewardData* {
        const auto found = std::ranges::find(list, type, &WSRewardData::RewardType);
        return found != list.end() ? &*found : nullptr;
    };

    const int64_t gold = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD);
    const int stamina = CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_STAMINA);
    const auto first = run();
    ASSERT_TRUE(first.Result());
    const auto& list = first->RewardList;
    // One line each for the total, the first clear and the normal reward.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(gained(of(list, REWARD_TYPE::RT_TOTAL), ASSET_TYPE::AT_GOLD), gold + 1200)
        << "the total is the new total";
    EXPECT_EQ(gained(of(list, REWARD_TYPE::RT_FIRST), ASSET_TYPE::AT_CRYSTAL_FREE), 50);
    EXPECT_EQ(gained(of(list, REWARD_TYPE::RT_FIRST), ASSET_TYPE::AT_GOLD), 0) << "the first clear gives no gold";
    EXPECT_EQ(gained(of(list, REWARD_TYPE::RT_NORMAL), ASSET_TYPE::AT_GOLD), 1200);
    EXPECT_EQ(gained(of(list, REWARD_TYPE::RT_NORMAL), ASSET_TYPE::AT_CRYSTAL_FREE), 0);
    // The total line carries a balance and the others carry gains. Adding the normal line to the
    // balance as well would end at gold + 2400 after a single run.
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), gold + 1200) << "only the total is applied";

    const auto again = run();
    ASSERT_TRUE(again.Result());
    EXPECT_FALSE(of(again->RewardList, REWARD_TYPE::RT_FIRST)) << "a first clear is paid once";
    EXPECT_EQ(gained(of(again->RewardList, REWARD_TYPE::RT_NORMAL), ASSET_TYPE::AT_GOLD), 1200);
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), gold + 2400);
    // The second clear raises the account a level, whose report brings its stamina.
    const int expected = stamina - 2 * 6 + GrowthTables::Instance().GetExpAccountTemplet(2)->AddStamina;
    EXPECT_TRUE(RunUntil([&] { return CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_STAMINA) == expected; }, 5));
    ExpectAgreement();
}

TEST_F(ServerTest, AStartRefusedForAChangedSupporterKeepsTheScreenLockedUntilTheNewSupportersArrive) {
    ASSERT_TRUE(EnterLobbyScene());
    CUIManager& ui = CUIManager::Instance();
    const Handle<CUIWindow> screen = CUIMessageBox::NotifyMessage(GetML("SYS_DUNGEON_ENTER_FAIL"));
    // Takes the one lock that the refusal must leave in place.
    ui.Interactable(false);
    ASSERT_EQ(screen->nLockCount, 1);

    // The refusal is built by hand and given to OnError directly, so no start request reaches the
    // server.
    CWebRES_DungeonStart refused;
    refused.code = int(SYSTEM_LOG::SL_DUNGEON_START_21);
    EXPECT_TRUE(refused.OnError(CWebREQ_DungeonStart()));
    // Read before anything else runs, so it shows that OnError itself did not release the lock.
    // The wait below then lets the new supporters arrive and release it.
    EXPECT_EQ(screen->nLockCount, 1) << "the recommendations are still on their way";
    EXPECT_TRUE(RunUntil([&] { return screen->nLockCount == 0 && !screen->IsLocked(); }));
}
