/*
 * Sends a client's recruit requests to the test server and checks the answers together with what
 * the player's account holds afterwards. A typical test grants the price, notes a balance, sends
 * good requests through Send and bad ones through ExpectRefused, and then compares balances, which
 * must not move on a refusal. The steps of a test build on one another: a saved pick-up, a chosen
 * banner or a spent ten-draw stays in force for later requests, so their order matters.
 * Client-side singletons such as CRecruitManager and CMissionManager are read beside the answers,
 * to show that both sides hold the same state.
 */
#include "data/characters/character_tables.h"
#include "data/config/game_config_tables.h"
#include "features/progression/missions/mission_data.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/missions/mission_messages.h"
#include "features/progression/tasks/content_task_manager.h"
#include "features/recruit/equipment_pickup.h"
#include "features/recruit/recruit_data.h"
#include "features/recruit/recruit_manager.h"
#include "features/recruit/recruit_messages.h"
#include "features/shop/messages/shop_messages.h"
#include "player/characters/character_inventory.h"
#include "player/items/item_inventory.h"
#include "player/rewards.h"
#include "server/server_test.h"

#include <array>
#include <map>

namespace {

// Banner ids go out as a request's GroupID and must match the tables that the server draws from;
// the prices and limits that the tests expect belong to these ids.
constexpr int StandingBanner = 7600001;
constexpr int PityBanner = 7600002;
constexpr int EndedBanner = 7600004;
constexpr int SelectionBanner = 7600005;
constexpr int UnlimitedSelection = 7600009;  ///< No ten-draw limit.
constexpr int CustomBanner = 7600007;
constexpr int MarkBanner = 7600008;
// A character id, not a banner: it is compared with ResultList and with the CharID of pieces.
constexpr int PityPickup = 2000001;
constexpr int LockedCharacter = 2400039;
constexpr int EquipmentBanner = 7600010;
constexpr int FireBanner = 7600011;
constexpr int WaterBanner = 7600012;
constexpr int LatestDemiurge = 7600015;  ///< Featured first.
constexpr int OtherDemiurge = 7600014;
// Has the same number as EquipmentBanner but is a task id, so the two constants cannot stand in
// for each other in meaning.
constexpr int EquipmentTask = 7600010;
// The season and festival constants are banner ids too, one banner for each hero that can be
// chosen. They go to Choose and Draw; the hero's own character id is a different number.
constexpr int FirstSeasonHero = 7600016;
constexpr int ThirdSeasonHero = 7600018;  ///< Every ten pieces drawn pay a free equipment ticket.
constexpr int FirstFestivalHero = 7600020;
constexpr int SecondFestivalHero = 7600021;

// Holds the request builders and the checks that the tests share. The builders only fill in a
// request and send nothing, so a test can still change a field to forge it.
class RecruitServerTest : public ServerTest {
protected:
    // GoogleTest makes a new fixture for each test, so the content task manager, which is a
    // singleton, is initialised again before every test body.
    RecruitServerTest() { CContentTaskManager::Instance().Initialize(); }

    // The buy type travels as a plain int, so a number cast to the enum, such as
    // RECRUIT_BUY_TYPE(7), reaches the server unchanged.
    static CWebREQ_Recruit Draw(int group, RECRUIT_BUY_TYPE type) {
        CWebREQ_Recruit draw;
        draw.GroupID = group;
        draw.RecruitBuyType = int(type);
        return draw;
    }

    /// Every draw of an answer as its character's stars.
    static std::vector<int> StarsOf(const CWebRES_Recruit& answer) {
        // Keeps the order and the duplicates of ResultList. Each id must have a templet, since the
        // pointer is used without a check.
        std::vector<int> stars;
        for (const int id : answer.ResultList)
            stars.push_back(CharacterTables::Instance().GetCharacterTemplet(id)->BasicStar);
        return stars;
    }

    // Sends a request that must fail with exactly this code, then clears the screen for the next
    // step. The ASSERT leaves only this helper, not the calling test; the other checks are EXPECTs
    // and let the clean-up below run.
    template <class R>
    void ExpectRefused(R request, SYSTEM_LOG code) {
        // The raw answer is kept, because the error code is read from it after the request has
        // failed.
        const auto answer = CNetwork::Request(request);
        ASSERT_TRUE(RunUntil([&] { return answer.IsDone(); }));
        EXPECT_FALSE(answer.IsSucceeded()) << R::Path;
        EXPECT_EQ(answer.resData().ReturnErrCode, int(code)) << R::Path;
        (void)RunUntil([&] { return !Screen->Prompts.empty(); }, 1);
        // A refusal's prompt may open only after the answer is done, so the bounded wait gives it
        // time to appear. Whether one came is not checked; any that did is pressed away so that it
        // does not stay open over the next request.
        Screen->PressAll(true);
        TakeError("");
    }

    /// Rolls the selection banner's candidates and takes them.
    void TakeSelection() {
        // The roll has to come first, since a selection with nothing rolled cannot be taken. This
        // spends the one ten-draw of SelectionBanner. The ASSERTs return only from this helper,
        // which is why its callers wrap it in ASSERT_NO_FATAL_FAILURE.
        CWebREQ_RecruitSelectionInfo roll;
        roll.GroupID = SelectionBanner;
        ASSERT_TRUE(Send(roll));
        CWebREQ_RecruitSelectionConfirm take;
        take.GroupID = SelectionBanner;
        ASSERT_TRUE(Send(take));
    }

    // The values are given by position and so depend on the member order of the request. A test
    // that wants another count sets BuyCount on the result.
    static CWebREQ_ShopBuy Buy(int productID) { return {productID, 1, 0}; }

    static CWebREQ_RecruitSelectGroup Choose(int group) {
        CWebREQ_RecruitSelectGroup choice;
        choice.GroupID = group;
        return choice;
    }

    // Always names EquipmentBanner; the test that tries a banner of heroes overwrites GroupID
    // afterwards.
    static CWebREQ_RecruitEquipmentRecruit DrawEquipment(RECRUIT_BUY_TYPE type) {
        CWebREQ_RecruitEquipmentRecruit draw;
        draw.GroupID = EquipmentBanner;
        draw.RecruitBuyType = int(type);
        return draw;
    }

    /// The configured pieces with their first main option and the first sub options that may go with it.
    static std::vector<WSRecruitEquipmentPickupData> DefaultPickup() {
        // Built by the client's own model without asking the server, so it is a valid choice to
        // save and a clean base for forged ones.
        CRecruitEquipmentPickup pickup;
        pickup.EnsureDefaultData();
        return pickup.GetUpdateData();
    }

    static CWebREQ_RecruitEquipmentPickupUpdate SavePickup(std::vector<WSRecruitEquipmentPickupData> choices) {
        CWebREQ_RecruitEquipmentPickupUpdate save;
        save.GroupID = EquipmentBanner;
        save.EquipRecruitSelectList = std::move(choices);
        return save;
    }

    // Asks the server anew, so the list is what the server keeps and not what the client last
    // sent. An empty list means that nothing is saved; a failed request gives one too, but is
    // marked as a failure by the EXPECT.
    std::vector<WSRecruitEquipmentPickupData> SavedPickup() {
        const auto info = Send(CWebREQ_RecruitInfo{});
        EXPECT_TRUE(info);
        return info ? info->EquipRecruitSelectList : std::vector<WSRecruitEquipmentPickupData>{};
    }

    // An item that is missing from the inventory counts as zero, so a stack used up and one never
    // held read alike.
    static int Tickets(int itemID) {
        const auto item = CPlayer::ItemInventory().GetItemFromTempleteID(itemID);
        return item ? item->Quantity : 0;
    }
};

// Makes a hundred ten-draws and compares the stars that came with the table's rates by a
// chi-square test, since single results are random and cannot be foretold.
TEST_F(RecruitServerTest, AThousandDrawsLandWithinTheTablesRatesAndNeverGiveALockedCharacter) {
    // Exactly the price of the hundred ten-draws at 1500 each, so the balance at the end is what
    // the account held before the grant.
    Grant(REWARD_ITEM_TYPE::RIT_ASSET, int(ASSET_TYPE::AT_CRYSTAL), 100 * 1500);
    const int64_t crystals = CPlayer::GetCrystalAssetQuantity();
    // Indexed by stars; slot 0 stays unused. A character of four stars or more would make at()
    // throw instead of being counted wrongly.
    std::array<int, 4> counts{};
    for (int i = 0; i < 100; ++i) {
        const auto answer = Send(Draw(StandingBanner, RECRUIT_BUY_TYPE::RBT_RECRUIT_10));
        ASSERT_TRUE(answer);
        ASSERT_EQ(answer->ResultList.size(), 10u);
        for (const int id : answer->ResultList) EXPECT_NE(id, LockedCharacter);
        for (const int stars : StarsOf(*answer.Result())) ++counts.at(size_t(stars));
    }
    // Three stars 3 %, two stars 19 %, one star 78 %: two degrees of freedom, 9.21 at 1 %.
    const std::array<double, 4> expected{0, 780, 190, 30};
    // Sums (counted - expected)² / expected over the three grades. With 800, 175 and 25 draws of
    // one, two and three stars it is 400/780 + 225/190 + 25/30, about 2.53, which passes. With 47
    // three-stars that grade alone gives 17²/30, about 9.63, which fails. The loop starts at 1,
    // because expected[0] is zero and would be a divisor.
    double chi = 0;
    for (size_t stars = 1; stars <= 3; ++stars)
        chi += (counts[stars] - expected[stars]) * (counts[stars] - expected[stars]) / expected[stars];
    EXPECT_LT(chi, 9.21) << counts[1] << " " << counts[2] << " " << counts[3];
    EXPECT_EQ(CPlayer::GetCrystalAssetQuantity(), crystals - 100 * 1500);
    // One mark for each of the 100 × 10 draws, since all of them were paid with crystals.
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_MILEAGE), 1000);
    ExpectAgreement();
}

// Follows the server's pity counters draw by draw: each answer is checked against the counters of
// the answer before it, so the test holds wherever luck brings the pick-up.
TEST_F(RecruitServerTest, PityGivesThePickupAtItsCountAndEndsAfterItsCycles) {
    // Pays for 200 single draws. Two cycles take at most 60, so the loop's limit of 200 is reached
    // only when the counters do not close their cycles; it keeps such a run finite.
    Grant(REWARD_ITEM_TYPE::RIT_ASSET, int(ASSET_TYPE::AT_CRYSTAL), 150 * 200);
    // The counters of a banner not drawn from yet: no draw in the cycle and no cycle closed.
    WSRecruitPityData before{PityBanner, 0, 0};
    int forced = 0;  // cycles that the count closed, rather than luck
    for (int draw = 0; draw < 200 && before.PityCount < 2; ++draw) {
        const auto answer = Send(Draw(PityBanner, RECRUIT_BUY_TYPE::RBT_RECRUIT_1));
        ASSERT_TRUE(answer && answer->RecruitPityData);
        const WSRecruitPityData after = *answer->RecruitPityData;
        const bool pickup = answer->ResultList.at(0) == PityPickup;
        // RecruitCount holds the draws since the last pick-up. At 29 the cycle has had 29 misses,
        // so this draw is the thirtieth and luck no longer matters.
        if (before.RecruitCount == 29) {
            EXPECT_TRUE(pickup) << "the thirtieth draw of a cycle gives the pick-up";
            ++forced;
        }
        // A pick-up by luck closes the cycle just as the count does. If it comes on the twelfth
        // draw, RecruitCount goes from 11 to 0 and PityCount rises by one; any other hero only
        // moves RecruitCount on by one.
        if (pickup) {
            EXPECT_EQ(after.RecruitCount, 0);
            EXPECT_EQ(after.PityCount, before.PityCount + 1);
        } else {
            EXPECT_EQ(after.RecruitCount, before.RecruitCount + 1);
            EXPECT_EQ(after.PityCount, before.PityCount);
        }
        // Must come after the checks, which compare this answer with the one before.
        before = after;
    }
    // Fatal, because the draw below is a draw after the last cycle only if both cycles have really
    // closed.
    ASSERT_EQ(before.PityCount, 2);
    EXPECT_LE(forced, 2);
    // Spent: the counters stay where they are.
    const auto answer = Send(Draw(PityBanner, RECRUIT_BUY_TYPE::RBT_RECRUIT_1));
    // Both counters must hold whatever hero this draw gives: a miss no longer raises RecruitCount
    // and a pick-up no longer raises PityCount.
    ASSERT_TRUE(answer && answer->RecruitPityData);
    EXPECT_EQ(answer->RecruitPityData->PityCount, 2);
    EXPECT_EQ(answer->RecruitPityData->RecruitCount, 0);
    ExpectAgreement();
}

TEST_F(RecruitServerTest, AHeroOwnedAlreadyComesAsThePiecesItsSlotShows) {
    // Every three-star is owned, so the pick-up that the thirtieth draw brings comes as pieces.
    Local.PutInState(CPlayer::UserUID(), "recruit-tickets");
    // The prepared state is put on the server first; loading the account then brings it to the
    // client.
    LoadAccount();
    // Three ten-draws make thirty, just enough for the pity count to force the pick-up if luck has
    // not brought it sooner.
    Grant(REWARD_ITEM_TYPE::RIT_ASSET, int(ASSET_TYPE::AT_CRYSTAL), 3 * 1500);
    const std::map<int, int> piecesByStars{{1, 10}, {2, 20}, {3, 50}};
    // Each duplicate brings common pieces too, as its card says: 1, 5 or 25 by its stars, all in one closing entry.
    const std::map<int, int> commonByStars{{1, 1}, {2, 5}, {3, 25}};
    int pickupPieces = 0;
    for (int i = 0; i < 3; ++i) {
        // Pieces of id 0 are the common ones, which belong to no hero.
        const int64_t commonBefore = CPlayer::CharacterInventory().GetPieceCount(0);
        const auto answer = Send(Draw(PityBanner, RECRUIT_BUY_TYPE::RBT_RECRUIT_10));
        ASSERT_TRUE(answer);
        const WSRewardData* drawn = FindReward(answer->RewardList, REWARD_TYPE::RT_RECRUIT);
        ASSERT_NE(drawn, nullptr);
        int common = 0, commonShown = 0;
        for (const WSCharacterPieceData& pieces : drawn->PieceList) {
            // The entry without a hero is the closing total. It is set aside before the star
            // lookup, and its amount is compared below with the sum worked out from the other
            // entries.
            if (pieces.CharID == 0) {
                commonShown += pieces.Quantity;
                continue;
            }
            const int stars = CharacterTables::Instance().GetCharacterTemplet(pieces.CharID)->BasicStar;
            // Ten draws of seven one-stars, two two-stars and the pick-up would bring 7 × 1 + 2 ×
            // 5 + 25 = 42 common pieces.
            common += commonByStars.at(stars);
            // The pick-up gives 100 of its own pieces instead of the 50 of other three-stars,
            // while its common pieces, already added above, stay at 25.
            if (pieces.CharID == PityPickup) {
                EXPECT_EQ(pieces.Quantity, 100) << "a pick-up gives the pick-up count";
                ++pickupPieces;
                continue;
            }
            EXPECT_EQ(pieces.Quantity, piecesByStars.at(stars)) << pieces.CharID;
        }
        // Checked twice: the answer must show the right total, and the account must have grown by
        // the same amount.
        EXPECT_EQ(commonShown, common);
        EXPECT_EQ(CPlayer::CharacterInventory().GetPieceCount(0), commonBefore + common);
    }
    // Thirty draws hold at least one pick-up, so the special count above has been checked at least
    // once.
    EXPECT_GE(pickupPieces, 1);
    ExpectAgreement();
}

// One ten-draw is paid from three sources: three free tickets, two paid tickets, and crystals for
// the other five draws at 150 each.
TEST_F(RecruitServerTest, TicketsArePaidFreeFirstThenPaidThenTheRestDrawByDraw) {
    Grant(REWARD_ITEM_TYPE::RIT_ITEM, 1000003, 3);
    Grant(REWARD_ITEM_TYPE::RIT_ITEM, 1000001, 2);
    Grant(REWARD_ITEM_TYPE::RIT_ASSET, int(ASSET_TYPE::AT_CRYSTAL), 5 * 150);
    const int64_t crystals = CPlayer::GetCrystalAssetQuantity();
    // Neither kind of ticket covers ten draws alone, so the server has to split the price by draw
    // for this to succeed.
    const auto answer = Send(Draw(StandingBanner, RECRUIT_BUY_TYPE::RBT_RECRUIT_10));
    ASSERT_TRUE(answer);
    EXPECT_EQ(Tickets(1000003), 0);
    EXPECT_EQ(Tickets(1000001), 0);
    EXPECT_EQ(CPlayer::GetCrystalAssetQuantity(), crystals - 5 * 150);
    // The free tickets earn no marks.
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_MILEAGE), 7);
    ExpectAgreement();
}

TEST_F(RecruitServerTest, AForgedDrawIsRefusedWithNothingPaid) {
    // The day's free draw and one draw for paid crystals are made honestly first; their repeats
    // below are then refused with NotEnough.
    ASSERT_TRUE(Send(Draw(StandingBanner, RECRUIT_BUY_TYPE::RBT_FREE_PER_DAY)));
    Grant(REWARD_ITEM_TYPE::RIT_ASSET, int(ASSET_TYPE::AT_CRYSTAL_PAID), 100);
    ASSERT_TRUE(Send(Draw(StandingBanner, RECRUIT_BUY_TYPE::RBT_CRYSTAL)));
    // A ticket is kept in hand so that the count at the end can show that no refused draw took it.
    Grant(REWARD_ITEM_TYPE::RIT_ITEM, 1000002, 1);
    // The balances are noted after the good draws and grants and before the first refusal, so any
    // difference later comes from a refused draw.
    const int64_t crystals = CPlayer::GetCrystalAssetQuantity();
    const int64_t gold = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD);
    const size_t characters = CPlayer::CharacterInventory().Datas.size();

    ExpectRefused(Draw(EndedBanner, RECRUIT_BUY_TYPE::RBT_RECRUIT_1), SYSTEM_LOG::SL_RECRUIT_INVALID_DATE);
    ExpectRefused(Draw(StandingBanner, RECRUIT_BUY_TYPE::RBT_FREE_PER_DAY), LocalCode::NotEnough);
    ExpectRefused(Draw(StandingBanner, RECRUIT_BUY_TYPE::RBT_CRYSTAL), LocalCode::NotEnough);
    // A selection is taken through its own roll and confirm requests; the common draw request does
    // not open it.
    ExpectRefused(Draw(SelectionBanner, RECRUIT_BUY_TYPE::RBT_RECRUIT_10), LocalCode::Invalid);
    ExpectRefused(Draw(MarkBanner, RECRUIT_BUY_TYPE::RBT_RECRUIT_10), LocalCode::NotEnough);
    ExpectRefused(Draw(CustomBanner, RECRUIT_BUY_TYPE::RBT_RECRUIT_1), LocalCode::Invalid);  // no pick-ups chosen
    ExpectRefused(Draw(999999, RECRUIT_BUY_TYPE::RBT_RECRUIT_1), LocalCode::Invalid);
    // A buy type given as a bare number, cast to the enum and passed on by Draw as an int.
    ExpectRefused(Draw(StandingBanner, RECRUIT_BUY_TYPE(7)), LocalCode::Invalid);

    EXPECT_EQ(CPlayer::GetCrystalAssetQuantity(), crystals);
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), gold);
    EXPECT_EQ(Tickets(1000002), 1);
    EXPECT_EQ(CPlayer::CharacterInventory().Datas.size(), characters);
    ExpectAgreement();
}

// The server counts every draw as a recruit, and a taken selection as ten: once it holds a count of recruits, a recruit
// task is done by that count, not by the client's word.
TEST_F(RecruitServerTest, EachDrawCountsAsARecruitForTheTasksThatCountRecruits) {
    // The id of a task chain: claim sends it in TaskGroupIDList, while the id below names a
    // counter in the mission answer.
    constexpr int DailyRecruit = 105;  // one recruit a day
    constexpr int RecruitCount = 5;    // the content task of recruits
    // The day's tasks done but the recruit, whose count the server holds at nothing.
    Local.PutInState(CPlayer::UserUID(), "missions-ready");
    LoadAccount();
    const auto claim = [](MISSION_CATEGORY_TYPE type, int chain) {
        CWebREQ_MissionComplete request;
        request.Type = uint8_t(type);
        request.TaskGroupIDList = {chain};
        return request;
    };
    // Refused while the server has counted no recruit; the same claim goes through after one free
    // draw, which shows that the draw made the difference.
    ExpectRefused(claim(MISSION_CATEGORY_TYPE::MCT_DAILY, DailyRecruit), LocalCode::Invalid);
    ASSERT_TRUE(Send(Draw(StandingBanner, RECRUIT_BUY_TYPE::RBT_FREE_PER_DAY)));
    ASSERT_TRUE(Send(claim(MISSION_CATEGORY_TYPE::MCT_DAILY, DailyRecruit)));
    // A taken selection counts ten towards the all-time count.
    const auto counted = [&] {
        // Reads the all-time counter from a new server answer. A failed request or a missing
        // counter gives -1, and this cannot pass unseen: the check below would then compare -1
        // with -1 + 10.
        const auto info = Send(CWebREQ_MissionInfo{});
        EXPECT_TRUE(info);
        if (info)
            for (const auto& counter : info->ContentTaskInfo)
                if (counter.ContentTaskID == RecruitCount) return counter.Value;
        return int64_t(-1);
    };
    // Taken after the free draw above, so that the difference of ten comes from the selection
    // alone.
    const int64_t before = counted();
    ASSERT_NO_FATAL_FAILURE(TakeSelection());
    EXPECT_EQ(counted(), before + 10);
    ExpectAgreement();
}

// The custom banner draws only once its three slots hold three different three-star heroes that it gives.
TEST_F(RecruitServerTest, ACustomPickupTakesOnlyDistinctThreeStarsOfItsBannerAndOpensItsDraws) {
    // The position in the list is the slot, and 0 stands for an empty slot.
    const auto choose = [](std::vector<int> ids) {
        CWebREQ_CustomPickUpUpdate update;
        update.CharIDList = std::move(ids);
        return update;
    };
    // Asks the server for the choice it keeps. A failed request or an answer without data gives an
    // empty list, which equals none of the expected ones.
    const auto held = [&] {
        const auto info = Send(CWebREQ_CustomPickUpInfo{});
        EXPECT_TRUE(info && info->CustomPickUpData);
        return info && info->CustomPickUpData ? info->CustomPickUpData->CharIDList : std::vector<int>();
    };
    ASSERT_TRUE(Send(choose({2000001, 0, 0}))) << "a slot may stay empty";
    // Saving a choice with empty slots is allowed, but does not open the banner, not even for its
    // free draw.
    ExpectRefused(Draw(CustomBanner, RECRUIT_BUY_TYPE::RBT_FREE_PER_DAY), LocalCode::Invalid);
    // Each forged list begins with two heroes of the good choice saved later, so only what follows
    // them can be the cause of the refusal.
    for (auto forged : {choose({2000001, 2000002, 2000003}),           // a two-star hero
                        choose({2000001, 2000002, 2000001}),           // the same hero twice
                        choose({2000001, 2000002, 2000005, 2000007}),  // a fourth slot
                        choose({2000001, 2000002, 999999})})           // no such hero
        ExpectRefused(forged, LocalCode::Invalid);
    EXPECT_EQ(held(), (std::vector<int>{2000001, 0, 0})) << "the refused choices changed nothing";

    ASSERT_TRUE(Send(choose({2000001, 2000002, 2000005})));
    EXPECT_EQ(held(), (std::vector<int>{2000001, 2000002, 2000005}));
    // The same free draw that was refused above: the refusal did not use it up, and only the
    // filled slots have changed since.
    const auto drawn = Send(Draw(CustomBanner, RECRUIT_BUY_TYPE::RBT_FREE_PER_DAY));
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->ResultList.size(), 1u);
    ExpectAgreement();
}

TEST_F(RecruitServerTest, ASelectionOffersOneHeldRollAndTakesOnlyThatOnce) {
    // With again false the server shows the roll it holds, or makes the first one; with again true
    // it replaces the held roll. A failed request gives an empty list, which the size checks of
    // the callers catch.
    const auto roll = [&](int group, bool again) {
        CWebREQ_RecruitSelectionInfo info;
        info.GroupID = group;
        info.IsNewRecruit = again ? 1 : 0;
        const auto answer = Send(info);
        EXPECT_TRUE(answer);
        return answer ? answer->CharList : std::vector<int>();
    };
    // Returns the raw answer and does not wait, because the test needs both a refused and a
    // granted taking.
    const auto take = [&](int group) {
        CWebREQ_RecruitSelectionConfirm confirm;
        confirm.GroupID = group;
        return CNetwork::Request(confirm);
    };

    // Nothing was rolled on the second selection yet: nothing can be taken.
    const auto early = take(7600006);
    ASSERT_TRUE(RunUntil([&] { return early.IsDone(); }));
    EXPECT_FALSE(early.IsSucceeded());
    (void)RunUntil([&] { return !Screen->Prompts.empty(); }, 1);
    Screen->PressAll(true);
    TakeError("");

    // Nothing was held before, so this request makes a roll although it does not ask for a new
    // one.
    const std::vector<int> first = roll(SelectionBanner, false);
    ASSERT_EQ(first.size(), 10u);
    EXPECT_EQ(roll(SelectionBanner, false), first) << "asking again shows the same roll";
    // From here on the second roll is the one on offer; the comparison with what was given rests
    // on it.
    const std::vector<int> second = roll(SelectionBanner, true);
    ASSERT_EQ(second.size(), 10u);

    const int64_t crystals = CPlayer::GetCrystalAssetQuantity();
    const auto taken = take(SelectionBanner);
    ASSERT_TRUE(RunUntil([&] { return taken.IsDone(); }));
    ASSERT_TRUE(taken.IsSucceeded());
    const WSRewardData* drawn = FindReward(taken->RewardList, REWARD_TYPE::RT_RECRUIT);
    ASSERT_TRUE(drawn);
    // Gathers the heroes from both forms in which they come: whole, or as pieces when already
    // owned. The entry of common pieces has CharID 0 and is no drawn hero.
    std::vector<int> given;
    for (const auto& character : drawn->CharList) given.push_back(character.CharID);
    for (const auto& pieces : drawn->PieceList)
        if (pieces.CharID != 0) given.push_back(pieces.CharID);
    // Both lists are sorted, since whole heroes and pieces are listed apart and the order of the
    // roll is lost. Duplicates are kept, so a hero rolled twice must also be given twice.
    std::ranges::sort(given);
    std::vector<int> expected = second;
    std::ranges::sort(expected);
    EXPECT_EQ(given, expected) << "the roll on offer, not the first one";
    EXPECT_EQ(CPlayer::GetCrystalAssetQuantity(), crystals) << "a selection is taken for nothing";
    // The whole selection counts as one ten-draw, and this is the count that closes the banner
    // below.
    EXPECT_EQ(taken->RecruitData->BuyCount_10, 1);

    // Its one ten-draw is spent: no roll, no second taking.
    CWebREQ_RecruitSelectionInfo info;
    // Even a plain look, with no new roll asked for, is refused once the limit is used up.
    info.GroupID = SelectionBanner;
    const auto refused = CNetwork::Request(info);
    ASSERT_TRUE(RunUntil([&] { return refused.IsDone(); }));
    EXPECT_EQ(refused.resData().ReturnErrCode, int(LocalCode::NotEnough));
    (void)RunUntil([&] { return !Screen->Prompts.empty(); }, 1);
    Screen->PressAll(true);
    TakeError("");
    ExpectAgreement();
}

// A selection is rolled again a hundred times at most; past that the roll on offer stays until it is taken.
TEST_F(RecruitServerTest, ASelectionIsRolledAgainOnlyAsOftenAsTheServerAllows) {
    CWebREQ_RecruitSelectionInfo info;
    info.GroupID = SelectionBanner;
    // The first roll is not a retry and does not count towards the hundred.
    ASSERT_TRUE(Send(info));
    // The same request is sent again with the flag set, so each sending from here on replaces the
    // roll.
    info.IsNewRecruit = 1;
    std::vector<int> offered;
    // All hundred retries must succeed; the refusal after the loop is therefore for the hundred
    // and first. Only the last answer is kept, as it is the roll on offer.
    for (int retry = 1; retry <= 100; ++retry) {
        const auto answer = Send(info);
        ASSERT_TRUE(answer) << "retry " << retry;
        offered = answer->CharList;
    }
    ExpectRefused(info, LocalCode::NotEnough);
    // Without the flag the held roll is shown. It must still be the hundredth retry: the refused
    // request neither replaced nor dropped it.
    info.IsNewRecruit = 0;
    const auto kept = Send(info);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->CharList, offered);
}

TEST_F(RecruitServerTest, MileageBuysOnlyTheHeroesItsBannersFeatureNowAndNoMoreThanIsHeld) {
    // The first purchase costs 200, which leaves 50, too little for the next hero of this mileage.
    // The elemental hero costs 150 of the 300.
    Grant(REWARD_ITEM_TYPE::RIT_ASSET, int(ASSET_TYPE::AT_MILEAGE), 250);
    Grant(REWARD_ITEM_TYPE::RIT_ASSET, int(ASSET_TYPE::AT_ELEMENTAL_MILEAGE), 300);
    // The standard mileage buys a running featured banner's hero, or its pieces once owned.
    const auto bought = Send(Buy(7600601));
    ASSERT_TRUE(bought);
    // The answer brings the hero or, if it was owned already, its pieces; either way the account
    // holds the hero afterwards.
    EXPECT_TRUE(bought->GetCharacter || (bought->GetPiece && bought->GetPiece->CharID == PityPickup));
    EXPECT_NE(CPlayer::CharacterInventory().GetCharacterByID(PityPickup), nullptr);
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_MILEAGE), 50);

    // Too little held; a hero of an element that is not chosen; a hero that this mileage does not buy; twice a good
    // that sells once.
    ExpectRefused(Buy(7600602), LocalCode::NotEnough);
    // The same good is bought further down, once its element is chosen, so here only the missing
    // choice stands in the way.
    ExpectRefused(Buy(7600606), LocalCode::Invalid);
    CWebREQ_ShopBuy forged = Buy(7600601);
    // A forged count on the good that was just bought singly.
    forged.BuyCount = 2;
    ExpectRefused(forged, LocalCode::Invalid);
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_MILEAGE), 50);
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_ELEMENTAL_MILEAGE), 300);

    // Once water is chosen, its heroes are for sale, and fire's are not.
    ASSERT_TRUE(Send(Choose(WaterBanner)));
    // Enough elemental mileage is held, so the refusal with Invalid is about the element and not
    // the price.
    ExpectRefused(Buy(7600604), LocalCode::Invalid);
    ASSERT_TRUE(Send(Buy(7600606)));
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_ELEMENTAL_MILEAGE), 150);
    ExpectAgreement();
}

TEST_F(RecruitServerTest, AnElementIsDrawnOnlyOnceChosenAndTheChoiceHoldsForThePeriod) {
    // Pays for two single draws, though only one succeeds. The crystals left over keep an empty
    // purse from being the reason for a refusal.
    Grant(REWARD_ITEM_TYPE::RIT_ASSET, int(ASSET_TYPE::AT_CRYSTAL), 2 * 150);
    const int64_t crystals = CPlayer::GetCrystalAssetQuantity();
    // Tried before any element is chosen; the same draw succeeds after the choice.
    ExpectRefused(Draw(WaterBanner, RECRUIT_BUY_TYPE::RBT_RECRUIT_1), LocalCode::Invalid);

    const auto chosen = Send(Choose(WaterBanner));
    ASSERT_TRUE(chosen && chosen->RecruitGroupSelectData);
    EXPECT_EQ(chosen->RecruitGroupSelectData->GroupID, WaterBanner);
    EXPECT_GT(chosen->RecruitGroupSelectData->ExpiryTime, CPlayer::ServerTime_RealTime());
    // The client's manager has taken the choice from the answer, without another request for the
    // recruit state.
    EXPECT_EQ(CRecruitManager::Instance()->m_nElementalPickupID, WaterBanner);
    // Another element waits for the next period, and only the chosen one is drawn.
    ExpectRefused(Choose(FireBanner), LocalCode::Invalid);
    ExpectRefused(Draw(FireBanner, RECRUIT_BUY_TYPE::RBT_RECRUIT_1), LocalCode::Invalid);
    // The refused draws on both elements have cost nothing so far.
    EXPECT_EQ(CPlayer::GetCrystalAssetQuantity(), crystals);

    const auto drawn = Send(Draw(WaterBanner, RECRUIT_BUY_TYPE::RBT_RECRUIT_1));
    ASSERT_TRUE(drawn);
    ASSERT_EQ(drawn->ResultList.size(), 1u);
    EXPECT_EQ(CPlayer::GetCrystalAssetQuantity(), crystals - 150);
    // A draw here earns elemental mileage, one for each draw, as the standing banner's draws earn
    // marks.
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_ELEMENTAL_MILEAGE), 1);

    // The choice comes back with the recruit's state.
    const auto info = Send(CWebREQ_RecruitInfo{});
    ASSERT_TRUE(info);
    const auto& choices = info->RecruitGroupSelectList;
    // The list holds the choices of other recruit types as well, so the type is compared along
    // with the banner.
    EXPECT_TRUE(std::ranges::any_of(choices, [](const WSRecruitGroupSelectData& choice) {
        return choice.RecruitType == RECRUIT_TYPE::ELEMENTAL && choice.GroupID == WaterBanner;
    }));
    ExpectAgreement();
}

// A selection without a ten-draw limit is taken as often as it is rolled; it is never used up, so the seasonal
// selection stays closed for it on both sides.
TEST_F(RecruitServerTest, ASelectionWithoutALimitIsTakenAgainAndAgainAndNeverOpensTheSeason) {
    CWebREQ_RecruitSelectionInfo roll;
    roll.GroupID = UnlimitedSelection;
    CWebREQ_RecruitSelectionConfirm take;
    take.GroupID = UnlimitedSelection;
    // The same two requests are sent in turn: each taking needs a roll of its own on offer.
    for (int time = 1; time <= 3; ++time) {
        ASSERT_TRUE(Send(roll)) << time;
        const auto taken = Send(take);
        ASSERT_TRUE(taken && taken->RecruitData) << time;
        // The ten-draws are counted even where no limit applies, so the count by itself does not
        // say that a selection is used up.
        EXPECT_EQ(taken->RecruitData->BuyCount_10, time);
    }
    // Three takings have not opened the season, whereas one taking of SelectionBanner, which has a
    // limit, does.
    ExpectRefused(Choose(ThirdSeasonHero), LocalCode::Invalid);
    // The recruit state is fetched before the client's view is read, so that both sides are asked
    // about the same moment.
    const auto info = Send(CWebREQ_RecruitInfo{});
    ASSERT_TRUE(info);
    EXPECT_FALSE(CRecruitManager::Instance()->RecruitSeasonalSelection.IsOpen());
    ExpectAgreement();
}

TEST_F(RecruitServerTest, AHeroOfTheSeasonIsDrawnOnlyOnceChosenAndTheChoiceHoldsToTheBannersEnd) {
    // Twice the price of the one draw that succeeds, so the refused draws could have been paid
    // for.
    Grant(REWARD_ITEM_TYPE::RIT_ASSET, int(ASSET_TYPE::AT_CRYSTAL), 2 * 150);
    const int64_t crystals = CPlayer::GetCrystalAssetQuantity();
    // Before the choice the selection names none of its candidates, and none can be drawn.
    const auto before = Send(CWebREQ_RecruitInfo{});
    ASSERT_TRUE(before);
    // The selection is listed even before the choice, with GroupID 0 for none chosen.
    EXPECT_TRUE(std::ranges::any_of(before->RecruitGroupSelectList, [](const WSRecruitGroupSelectData& choice) {
        return choice.RecruitType == RECRUIT_TYPE::SEASONAL_SELECTION && choice.GroupID == 0;
    }));
    ExpectRefused(Draw(FirstSeasonHero, RECRUIT_BUY_TYPE::RBT_RECRUIT_1), LocalCode::Invalid);
    // The season opens only once a selection banner's ten-draws are used up.
    ExpectRefused(Choose(ThirdSeasonHero), LocalCode::Invalid);
    // Spends the only ten-draw of the selection banner. The choice refused just above is sent
    // again below and now goes through.
    ASSERT_NO_FATAL_FAILURE(TakeSelection());

    const auto chosen = Send(Choose(ThirdSeasonHero));
    ASSERT_TRUE(chosen && chosen->RecruitGroupSelectData);
    EXPECT_EQ(chosen->RecruitGroupSelectData->GroupID, ThirdSeasonHero);
    // Refers to the client's own state, which the answer to Choose must already have filled.
    const auto& selection = CRecruitManager::Instance()->RecruitSeasonalSelection;
    EXPECT_TRUE(selection.IsSelected());
    ASSERT_TRUE(selection.Templet());
    EXPECT_EQ(selection.Templet()->ID, ThirdSeasonHero);
    // The choice has no period of its own; it lasts until the chosen banner ends.
    EXPECT_EQ(selection.m_SelectionEndTime, selection.Templet()->EndDateTime);
    // The choice is made once, and only the chosen hero's banner is drawn.
    ExpectRefused(Choose(FirstSeasonHero), LocalCode::Invalid);
    // Even the hero already chosen cannot be chosen again. The demiurge banners differ: there,
    // choosing the featured one again succeeds.
    ExpectRefused(Choose(ThirdSeasonHero), LocalCode::Invalid);
    ExpectRefused(Draw(FirstSeasonHero, RECRUIT_BUY_TYPE::RBT_RECRUIT_1), LocalCode::Invalid);
    EXPECT_EQ(CPlayer::GetCrystalAssetQuantity(), crystals);

    const auto drawn = Send(Draw(ThirdSeasonHero, RECRUIT_BUY_TYPE::RBT_RECRUIT_1));
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->ResultList.size(), 1u);
    // One draw at 150; the refusals before it were free.
    EXPECT_EQ(CPlayer::GetCrystalAssetQuantity(), crystals - 150);

    const auto info = Send(CWebREQ_RecruitInfo{});
    ASSERT_TRUE(info);
    EXPECT_TRUE(std::ranges::any_of(info->RecruitGroupSelectList, [](const WSRecruitGroupSelectData& choice) {
        return choice.RecruitType == RECRUIT_TYPE::SEASONAL_SELECTION && choice.GroupID == ThirdSeasonHero;
    }));
    ExpectAgreement();
}

TEST_F(RecruitServerTest, AFestivalHeroIsChosenOnceAndOnlyItsBannerIsDrawn) {
    Grant(REWARD_ITEM_TYPE::RIT_ASSET, int(ASSET_TYPE::AT_CRYSTAL), 150);
    const int64_t crystals = CPlayer::GetCrystalAssetQuantity();
    ExpectRefused(Draw(FirstFestivalHero, RECRUIT_BUY_TYPE::RBT_RECRUIT_1), LocalCode::Invalid);

    // No selection banner has to be used up first, as the season requires.
    const auto chosen = Send(Choose(SecondFestivalHero));
    ASSERT_TRUE(chosen && chosen->RecruitGroupSelectData);
    const auto& festival = CRecruitManager::Instance()->RecruitTelvaFesSeletion;
    // The client resolves the chosen banner to the character it features; 2000005 is that
    // character's id.
    EXPECT_EQ(festival.PickupCharID, 2000005);
    ExpectRefused(Choose(FirstFestivalHero), LocalCode::Invalid);
    ExpectRefused(Draw(FirstFestivalHero, RECRUIT_BUY_TYPE::RBT_RECRUIT_1), LocalCode::Invalid);
    EXPECT_EQ(CPlayer::GetCrystalAssetQuantity(), crystals);

    // The grant covers just this one draw, so it can succeed only if the refused ones took no
    // crystals.
    ASSERT_TRUE(Send(Draw(SecondFestivalHero, RECRUIT_BUY_TYPE::RBT_RECRUIT_1)));
    EXPECT_EQ(CPlayer::GetCrystalAssetQuantity(), crystals - 150);
    const auto info = Send(CWebREQ_RecruitInfo{});
    ASSERT_TRUE(info);
    EXPECT_TRUE(std::ranges::any_of(info->RecruitGroupSelectList, [](const WSRecruitGroupSelectData& choice) {
        return choice.RecruitType == RECRUIT_TYPE::TELVA_FES_SELECTION && choice.GroupID == SecondFestivalHero;
    }));
    ExpectAgreement();
}

// Draws ten pieces with free tickets and checks every piece against its grade, then tries ways of
// paying and banners that do not fit.
TEST_F(RecruitServerTest, AnEquipmentDrawGivesPiecesOfEachGradeAndIsPaidLikeAnyOther) {
    Grant(REWARD_ITEM_TYPE::RIT_ITEM, 1000007, 10);
    // Nothing is drawn before the month's pick-up is chosen.
    ExpectRefused(DrawEquipment(RECRUIT_BUY_TYPE::RBT_RECRUIT_10), LocalCode::Invalid);
    // The refused draw left all ten tickets, which the good draw below needs.
    EXPECT_EQ(Tickets(1000007), 10);
    ASSERT_TRUE(Send(SavePickup(DefaultPickup())));

    // The top grade brings a chosen piece until all three have come.
    const std::map<int, std::vector<int>> piecesByGrade{
        {1, {10201}}, {2, {10301}}, {3, {10401, 10501, 10601, 10701}}, {4, {10202, 10203, 7602001, 7602002, 7602003}}};
    // The pick-up is saved by now, so the draw refused above is granted.
    const auto answer = Send(DrawEquipment(RECRUIT_BUY_TYPE::RBT_RECRUIT_10));
    ASSERT_TRUE(answer);
    const WSRewardData* drawn = FindReward(answer->RewardList, REWARD_TYPE::RT_RECRUIT_EQUIP);
    ASSERT_NE(drawn, nullptr);
    ASSERT_EQ(drawn->ItemList.size(), 10u);
    // RecruitGradeList runs beside ItemList: entry i is the grade of piece i, which is why both
    // sizes are fixed before the loop.
    ASSERT_EQ(answer->RecruitGradeList.size(), 10u);
    for (size_t i = 0; i < 10; ++i) {
        // A grade outside the map makes at() throw, so an unknown grade cannot go unnoticed.
        const auto& pieces = piecesByGrade.at(answer->RecruitGradeList[i]);
        EXPECT_NE(std::ranges::find(pieces, drawn->ItemList[i].ItemID), pieces.end()) << i;
        // The piece is looked up by its unique id, since the item id alone could match another
        // piece of the same kind.
        EXPECT_NE(CPlayer::ItemInventory().GetItem(drawn->ItemList[i].ItemUID), nullptr) << i;
    }
    ASSERT_TRUE(answer->EquipRecruitSelectList);
    // The answer carries the state of all three pick-up slots, whether or not one of them came.
    EXPECT_EQ(answer->EquipRecruitSelectList->size(), 3u);
    // Free tickets earn no mileage.
    EXPECT_EQ(Tickets(1000007), 0);
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_EQUIP_MILEAGE), 0);

    // A free draw or one for paid crystals that the banner does not offer, and a banner of heroes: nothing is drawn.
    const int items = CPlayer::ItemInventory().Count();
    ExpectRefused(DrawEquipment(RECRUIT_BUY_TYPE::RBT_FREE_PER_DAY), LocalCode::NotEnough);
    ExpectRefused(DrawEquipment(RECRUIT_BUY_TYPE::RBT_CRYSTAL), LocalCode::NotEnough);
    // Together with the call after the next, this crosses the two request kinds: an equipment draw
    // on a banner of heroes and a hero draw on the equipment banner.
    CWebREQ_RecruitEquipmentRecruit heroes = DrawEquipment(RECRUIT_BUY_TYPE::RBT_RECRUIT_1);
    heroes.GroupID = StandingBanner;
    ExpectRefused(heroes, LocalCode::Invalid);
    ExpectRefused(Draw(EquipmentBanner, RECRUIT_BUY_TYPE::RBT_RECRUIT_1), LocalCode::Invalid);
    EXPECT_EQ(CPlayer::ItemInventory().Count(), items);
    ExpectAgreement();
}

TEST_F(RecruitServerTest, APickupIsSavedOnlyWholeAndValidAndThenHoldsForTheMonth) {
    const std::vector<WSRecruitEquipmentPickupData> valid = DefaultPickup();
    // The forgeries index the slots directly and count on this first piece, so the test stops here
    // if the default choice looks different.
    ASSERT_EQ(valid.size(), 3u);
    ASSERT_EQ(valid[0].ItemID, 7602001);
    using Forge = void (*)(std::vector<WSRecruitEquipmentPickupData>&);
    // The lambdas capture nothing and so convert to the plain function pointer, which lets them
    // share one array. Each spoils a valid choice in a single respect, so the refusal can have
    // only the named cause.
    const std::pair<const char*, Forge> forgeries[] = {
        {"two slots", [](auto& list) { list.pop_back(); }},
        {"a piece twice", [](auto& list) { list[1].ItemID = list[0].ItemID; }},
        {"a piece the banner does not give", [](auto& list) { list[0].ItemID = 10299; }},
        {"a piece of hero tickets", [](auto& list) { list[0].ItemID = 1000001; }},
        {"a main option the piece does not offer", [](auto& list) { list[0].OptionID = 7602104; }},
        {"no main option where one is offered", [](auto& list) { list[0].OptionID = 0; }},
        {"three sub options", [](auto& list) { list[0].SubOptionIDList.pop_back(); }},
        {"a sub option twice", [](auto& list) { list[0].SubOptionIDList[1] = list[0].SubOptionIDList[0]; }},
        {"a sub option of another pool", [](auto& list) { list[0].SubOptionIDList[0] = 901; }},
        // Attack is the chosen main option of the first piece; speed the fixed one of the third.
        {"a sub option of the main option's kind", [](auto& list) { list[0].SubOptionIDList[0] = 7602116; }},
        {"a sub option of a fixed option's kind", [](auto& list) { list[2].SubOptionIDList[0] = 7602114; }},
        {"a slot twice", [](auto& list) { list[1].Num = 0; }},
    };
    for (const auto& [name, forge] : forgeries) {
        // Puts the case's name on every failure below, including those reported inside the helper.
        SCOPED_TRACE(name);
        // A new copy for each case, so that the changes do not add up.
        std::vector<WSRecruitEquipmentPickupData> forged = valid;
        forge(forged);
        ExpectRefused(SavePickup(forged), LocalCode::Invalid);
        // A choice once saved holds for the month, so a single forgery that was kept would also
        // block the valid save after the loop.
        EXPECT_TRUE(SavedPickup().empty());
    }

    ASSERT_TRUE(Send(SavePickup(valid)));
    const auto saved = SavedPickup();
    ASSERT_EQ(saved.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(saved[i].ItemID, valid[i].ItemID);
        EXPECT_EQ(saved[i].SubOptionIDList, valid[i].SubOptionIDList);
        // Saving a choice gives no piece yet; IsObtained is raised later by the draws that bring
        // one.
        EXPECT_EQ(saved[i].IsObtained, 0);
    }
    // The client takes it as a saved choice of this month.
    CRecruitEquipmentPickup model;
    // Feeds the server's list to a separate client model, which must recognise it as a finished
    // choice.
    model.SetData(saved, false);
    EXPECT_TRUE(model.IsSelected);

    // Once saved, the month's choice holds.
    std::vector<WSRecruitEquipmentPickupData> other = valid;
    other[0].ItemID = 7602005;
    ExpectRefused(SavePickup(other), LocalCode::Invalid);
    // The first piece is still the one saved before, so the refused list replaced nothing.
    EXPECT_EQ(SavedPickup()[0].ItemID, 7602001);
    ExpectAgreement();
}

TEST_F(RecruitServerTest, EquipmentMileageBuysOnlyAChosenPieceAsItWasChosen) {
    // No piece is for sale before the pick-up is chosen.
    Grant(REWARD_ITEM_TYPE::RIT_ASSET, int(ASSET_TYPE::AT_EQUIP_MILEAGE), 100);
    // Some mileage is held, yet the answer is Invalid and not NotEnough: the missing choice is
    // what refuses the purchase.
    ExpectRefused(Buy(7602301), LocalCode::Invalid);
    std::vector<WSRecruitEquipmentPickupData> choice = DefaultPickup();
    // Moves away from the default main option, so that the bought piece can show whether the
    // player's own choice was used.
    choice[0].OptionID = 7602103;  // the critical chance main option of the saber
    // The sub options depend on the main option, since one of the same kind is refused. They are
    // therefore set anew after the change, and the list is used for the comparison below.
    CRecruitEquipmentPickup::SetDefaultSubOptionIDList(choice[0]);
    ASSERT_TRUE(Send(SavePickup(choice)));

    // Too little mileage, and a piece that is not chosen: nothing is paid.
    ExpectRefused(Buy(7602301), LocalCode::NotEnough);
    Grant(REWARD_ITEM_TYPE::RIT_ASSET, int(ASSET_TYPE::AT_EQUIP_MILEAGE), 100);
    ExpectRefused(Buy(7602304), LocalCode::Invalid);
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_EQUIP_MILEAGE), 200);

    const auto bought = Send(Buy(7602301));
    ASSERT_TRUE(bought);
    ASSERT_TRUE(bought->GetItem);
    EXPECT_EQ(bought->GetItem->ItemID, 7602001);
    // The piece comes with the chosen main option and no other.
    EXPECT_EQ(bought->GetItem->OptionList, std::vector<int>{7602103});
    ASSERT_TRUE(bought->GetItem->SubOptionList);
    std::vector<int> subOptions;
    for (const auto& sub : *bought->GetItem->SubOptionList) {
        subOptions.push_back(sub.OptionID);
        EXPECT_EQ(sub.Level, 1);
    }
    // Compares the order as well as the ids.
    EXPECT_EQ(subOptions, choice[0].SubOptionIDList);
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_EQUIP_MILEAGE), 80);

    // A good sells once.
    Grant(REWARD_ITEM_TYPE::RIT_ASSET, int(ASSET_TYPE::AT_EQUIP_MILEAGE), 200);
    // With 280 held the price is covered, so it is the earlier sale that refuses this one.
    ExpectRefused(Buy(7602301), LocalCode::Invalid);
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_EQUIP_MILEAGE), 280);
    ExpectAgreement();
}

TEST_F(RecruitServerTest, AFullEquipmentInventoryTakesNoDrawnOrBoughtPiece) {
    // The pick-up, the tickets and the mileage are all provided first, so that the full inventory
    // is the one thing in the way.
    ASSERT_TRUE(Send(SavePickup(DefaultPickup())));
    Grant(REWARD_ITEM_TYPE::RIT_ITEM, 1000007, 10);
    Grant(REWARD_ITEM_TYPE::RIT_ASSET, int(ASSET_TYPE::AT_EQUIP_MILEAGE), 200);
    // Three hundred pieces fill the equipment inventory; the count is taken after them.
    Grant(REWARD_ITEM_TYPE::RIT_ITEM, 10201, 300);
    const int items = CPlayer::ItemInventory().Count();
    ExpectRefused(DrawEquipment(RECRUIT_BUY_TYPE::RBT_RECRUIT_10), LocalCode::Invalid);
    // Even one piece finds no room, so the refusal does not depend on the size of the draw.
    ExpectRefused(DrawEquipment(RECRUIT_BUY_TYPE::RBT_RECRUIT_1), LocalCode::Invalid);
    ExpectRefused(Buy(7602301), LocalCode::Invalid);
    // Nothing is paid and nothing comes.
    EXPECT_EQ(Tickets(1000007), 10);
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_EQUIP_MILEAGE), 200);
    EXPECT_EQ(CPlayer::ItemInventory().Count(), items);
    ExpectAgreement();
}

TEST_F(RecruitServerTest, TheTopGradeBringsEachChosenPieceOnceMadeAsChosen) {
    ASSERT_TRUE(Send(SavePickup(DefaultPickup())));
    // The choice is read back from the server, whose record is what the drawn pieces have to
    // follow.
    const auto choice = SavedPickup();
    std::vector<int> came;
    // Draws until all three chosen pieces have come. The limit of 60 rounds, or 600 draws, ends
    // the loop if they do not.
    for (int round = 0; round < 60 && came.size() < 3; ++round) {
        Grant(REWARD_ITEM_TYPE::RIT_ITEM, 1000008, 10);
        const auto answer = Send(DrawEquipment(RECRUIT_BUY_TYPE::RBT_RECRUIT_10));
        ASSERT_TRUE(answer);
        const WSRewardData* drawn = FindReward(answer->RewardList, REWARD_TYPE::RT_RECRUIT_EQUIP);
        ASSERT_NE(drawn, nullptr);
        for (const auto& item : drawn->ItemList) {
            // Finds the slot by the piece's item id. Pieces of the lower grades match no slot and
            // are skipped.
            const auto chosen = std::ranges::find(choice, item.ItemID, &WSRecruitEquipmentPickupData::ItemID);
            if (chosen == choice.end()) continue;
            EXPECT_EQ(std::ranges::count(came, item.ItemID), 0) << item.ItemID << " came twice";
            came.push_back(item.ItemID);
            // The options must be those that the client's model builds for the chosen piece and
            // main option.
            EXPECT_EQ(item.OptionList, CRecruitEquipmentPickup::CreateMainOptionList(chosen->ItemID, chosen->OptionID));
            ASSERT_TRUE(item.SubOptionList);
            EXPECT_EQ(item.SubOptionList->size(), 4u);
        }
        ASSERT_TRUE(answer->EquipRecruitSelectList);
        // Each slot is marked as obtained exactly when its piece has come: the count is 0 or 1 and
        // already includes this answer's pieces.
        for (const auto& slot : *answer->EquipRecruitSelectList)
            EXPECT_EQ(slot.IsObtained, std::ranges::count(came, slot.ItemID)) << slot.ItemID;
    }
    // Fatal, because the refusal below says something only when all three pieces have come.
    ASSERT_EQ(came.size(), 3u);
    // With every piece come, the banner has nothing left to give this month.
    Grant(REWARD_ITEM_TYPE::RIT_ITEM, 1000008, 10);
    // New tickets are in hand, so the price cannot be the reason for this refusal.
    ExpectRefused(DrawEquipment(RECRUIT_BUY_TYPE::RBT_RECRUIT_10), LocalCode::Invalid);
    ExpectAgreement();
}

TEST_F(RecruitServerTest, TheEquipmentTaskCountsThePiecesDrawnAndPaysAsOftenAsItsCountCovers) {
    using enum MISSION_CATEGORY_TYPE;
    // Looks the task up again at each call, so a value is read from what the manager holds at that
    // moment and no pointer is kept across a refresh.
    const auto task = [] { return CMissionManager::Instance().GetMissionTaskData(MCT_RECRUIT_EQUIP, EquipmentTask); };
    const auto claim = [] {
        CWebREQ_MissionTaskRewardRepeat request;
        request.TaskID = EquipmentTask;
        return request;
    };
    // Brings the tasks to the client's manager; task() is read only after this.
    ASSERT_TRUE(Send(CWebREQ_MissionInfo{}));
    ASSERT_NE(task(), nullptr);
    // A new month's task begins at nothing drawn, not one payment short.
    EXPECT_EQ(task()->CurrentValue, 0);
    EXPECT_EQ(task()->TaskStatus, MISSION_TASK_STATUS::MST_PROGRESS);
    ExpectRefused(claim(), LocalCode::Invalid);
    EXPECT_EQ(Tickets(1000007), 0);

    ASSERT_TRUE(Send(SavePickup(DefaultPickup())));
    Grant(REWARD_ITEM_TYPE::RIT_ITEM, 1000008, 30);
    ASSERT_TRUE(Send(DrawEquipment(RECRUIT_BUY_TYPE::RBT_RECRUIT_10)));
    ASSERT_TRUE(Send(DrawEquipment(RECRUIT_BUY_TYPE::RBT_RECRUIT_1)));
    ASSERT_TRUE(Send(DrawEquipment(RECRUIT_BUY_TYPE::RBT_RECRUIT_10)));
    // 10 + 1 + 10 pieces. The client has counted them from the draws' answers, before it asks for
    // the missions again.
    EXPECT_EQ(task()->CurrentValue, 21);
    EXPECT_EQ(task()->TaskStatus, MISSION_TASK_STATUS::MST_COMPLETED);
    // The server's count is the client's.
    ASSERT_TRUE(Send(CWebREQ_MissionInfo{}));
    EXPECT_EQ(task()->CurrentValue, 21);

    // Twenty-one pieces cover the target twice; the odd piece counts on.
    ASSERT_TRUE(Send(claim()));
    EXPECT_EQ(Tickets(1000007), 2);
    EXPECT_EQ(task()->CurrentRank, 2);
    EXPECT_EQ(task()->CurrentValue, 1);
    // One piece is left of the ten that the next payment needs.
    ExpectRefused(claim(), LocalCode::Invalid);
    EXPECT_EQ(Tickets(1000007), 2);

    // Claimed as a task that does not repeat, or a task that does not repeat claimed as one: nothing is paid.
    CWebREQ_MissionTaskReward once;
    // Each kind of claim has its own request: this one sends the repeating task as a single one,
    // and the next sends a daily task as a repeating one.
    once.Type = MCT_RECRUIT_EQUIP;
    once.TaskIDList = {EquipmentTask};
    ExpectRefused(once, LocalCode::Invalid);
    CWebREQ_MissionTaskRewardRepeat daily;
    daily.TaskID = 101;
    ExpectRefused(daily, LocalCode::Invalid);
    EXPECT_EQ(Tickets(1000007), 2);

    // After a refresh from the server the rank and the remainder are the same, so the refused
    // claims changed nothing there either.
    ASSERT_TRUE(Send(CWebREQ_MissionInfo{}));
    EXPECT_EQ(task()->CurrentRank, 2);
    EXPECT_EQ(task()->CurrentValue, 1);
    ExpectAgreement();
}

TEST_F(RecruitServerTest, TheSeasonalTasksCountTheBannersDrawsAndPayInTheirOrder) {
    using enum MISSION_CATEGORY_TYPE;
    constexpr int First = 7600111, Second = 7600112;  // at ten and twenty draws
    const auto task = [](int id) { return CMissionManager::Instance().GetMissionTaskData(MCT_SEASONAL_PICKUP, id); };
    // The category defaults to the right one; one call below passes another to claim the task
    // under a false category.
    const auto claim = [](int id, MISSION_CATEGORY_TYPE type = MCT_SEASONAL_PICKUP) {
        CWebREQ_MissionTaskReward request;
        request.Type = type;
        request.TaskIDList = {id};
        return request;
    };
    ASSERT_TRUE(Send(CWebREQ_MissionInfo{}));
    ASSERT_NE(task(First), nullptr);
    // Only the free crystals are noted, as the reward is paid in them.
    const int64_t crystals = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL_FREE);
    // Nothing drawn yet: the server has its own count and does not take the client's word.
    ExpectRefused(claim(First), LocalCode::Invalid);

    // Draws elsewhere count nothing; the banner's own ten do.
    Grant(REWARD_ITEM_TYPE::RIT_ASSET, int(ASSET_TYPE::AT_GOLD), 2 * 54000);
    // Just what the ten-draw on the standing banner costs, so the crystals granted here are spent
    // again before the reward is compared.
    Grant(REWARD_ITEM_TYPE::RIT_ASSET, int(ASSET_TYPE::AT_CRYSTAL), 1500);
    ASSERT_TRUE(Send(Draw(StandingBanner, RECRUIT_BUY_TYPE::RBT_RECRUIT_10)));
    // Ten draws have been made, but on another banner, so the claim is refused as before.
    ExpectRefused(claim(First), LocalCode::Invalid);
    ASSERT_TRUE(Send(Draw(MarkBanner, RECRUIT_BUY_TYPE::RBT_RECRUIT_10)));
    ASSERT_TRUE(Send(CWebREQ_MissionInfo{}));
    EXPECT_EQ(task(First)->CurrentValue, 10);
    EXPECT_EQ(task(First)->TaskStatus, MISSION_TASK_STATUS::MST_COMPLETED);

    // The second waits for the first, and a task is claimed only under its own category.
    ExpectRefused(claim(Second), LocalCode::Invalid);
    // The task is complete by now; the wrong category alone refuses it.
    ExpectRefused(claim(First, MCT_SEASONAL_SELECTION), LocalCode::Invalid);
    ASSERT_TRUE(Send(claim(First)));
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL_FREE), crystals + 100);
    ExpectRefused(claim(First), LocalCode::Invalid);
    // The first task is paid, so the order no longer stands in the way; what is missing is ten
    // more draws.
    ExpectRefused(claim(Second), LocalCode::Invalid);  // ten of twenty

    ASSERT_TRUE(Send(Draw(MarkBanner, RECRUIT_BUY_TYPE::RBT_RECRUIT_10)));
    // The draws are not used up by the first reward: the count goes on to twenty and covers the
    // second task.
    ASSERT_TRUE(Send(claim(Second)));
    EXPECT_EQ(Tickets(1000002), 1);
    ASSERT_TRUE(Send(CWebREQ_MissionInfo{}));
    EXPECT_TRUE(task(First)->IsGetReward());
    EXPECT_TRUE(task(Second)->IsGetReward());
    // A later task of the same row holds the same count, though it has not been claimed.
    EXPECT_EQ(task(7600113)->CurrentValue, 20);
    ExpectAgreement();
}

TEST_F(RecruitServerTest, TheLatestDemiurgeIsFeaturedForItsPeriodAndOnlyTheFeaturedOneIsDrawn) {
    // Asks the server each time which demiurge is featured. Nothing is returned when the request
    // fails or no such entry is listed.
    const auto featured = [&]() -> std::optional<WSRecruitGroupSelectData> {
        const auto info = Send(CWebREQ_RecruitInfo{});
        if (!info) return std::nullopt;
        for (const auto& choice : info->RecruitGroupSelectList)
            if (choice.RecruitType == RECRUIT_TYPE::DEMIURGE) return choice;
        return std::nullopt;
    };
    // No choice has been sent yet: the server features the latest one by itself and starts its
    // period.
    const auto first = featured();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GroupID, LatestDemiurge);
    EXPECT_DOUBLE_EQ((first->ExpiryTime - first->StartTime).TotalDays(), 30);
    EXPECT_EQ(featured()->ExpiryTime, first->ExpiryTime) << "asking again begins no new period";
    // Choosing the featured one, as the lobby does when it has not heard of it, begins no new period either.
    const auto same = Send(Choose(LatestDemiurge));
    ASSERT_TRUE(same && same->RecruitGroupSelectData);
    // The end of the period is the same, so choosing cannot be used to lengthen it.
    EXPECT_EQ(same->RecruitGroupSelectData->ExpiryTime, first->ExpiryTime);

    // Neither the other demiurge nor a change goes before the period's end.
    Grant(REWARD_ITEM_TYPE::RIT_ASSET, int(ASSET_TYPE::AT_CRYSTAL), 150);
    // The crystals for a draw are there, so the refusals come from the running period and not from
    // the price.
    const int64_t crystals = CPlayer::GetCrystalAssetQuantity();
    ExpectRefused(Draw(OtherDemiurge, RECRUIT_BUY_TYPE::RBT_RECRUIT_1), LocalCode::Invalid);
    ExpectRefused(Choose(OtherDemiurge), LocalCode::Invalid);
    EXPECT_EQ(CPlayer::GetCrystalAssetQuantity(), crystals);
    EXPECT_EQ(featured()->GroupID, LatestDemiurge);
    ASSERT_TRUE(Send(Draw(LatestDemiurge, RECRUIT_BUY_TYPE::RBT_FREE_PER_DAY)));

    // Once it has ended the other is featured for a period of its own, and the first is no longer drawn.
    Local.SetTime(Local.Now().AddDays(31));
    // The client's clock has to follow the server's, which has just moved 31 days on, past the end
    // of the 30-day period.
    CPlayer::SetServerTime(Local.Now());
    const auto changed = Send(Choose(OtherDemiurge));
    ASSERT_TRUE(changed && changed->RecruitGroupSelectData);
    EXPECT_EQ(changed->RecruitGroupSelectData->GroupID, OtherDemiurge);
    EXPECT_EQ(CRecruitManager::Instance()->m_nDemiurgePickupID, OtherDemiurge);
    // Time runs on between the choice and this check, so the period is compared within 0.01 day,
    // about 14 minutes.
    EXPECT_NEAR((CRecruitManager::Instance()->m_DemiurgePickupEndTime - Local.Now()).TotalDays(), 30, 0.01);
    ExpectRefused(Draw(LatestDemiurge, RECRUIT_BUY_TYPE::RBT_RECRUIT_1), LocalCode::Invalid);
    // The new choice holds for its own period, just as the first one did.
    ExpectRefused(Choose(LatestDemiurge), LocalCode::Invalid);
    EXPECT_EQ(featured()->GroupID, OtherDemiurge);
    ExpectAgreement();
}

TEST_F(RecruitServerTest, TheDemiurgesShareTheirFreeDrawOfTheDay) {
    Local.PutInState(CPlayer::UserUID(), "recruit-demiurge");
    // In this prepared account the featured demiurge may be changed at once, so both draws fall on
    // the same day without moving the clock.
    LoadAccount();
    ASSERT_TRUE(Send(Draw(LatestDemiurge, RECRUIT_BUY_TYPE::RBT_FREE_PER_DAY)));
    ASSERT_TRUE(Send(Choose(OtherDemiurge)));
    // The banner is featured now and has not been drawn from; the free draw is spent because the
    // other demiurge used it.
    ExpectRefused(Draw(OtherDemiurge, RECRUIT_BUY_TYPE::RBT_FREE_PER_DAY), LocalCode::NotEnough);
    ExpectAgreement();
}

}  // namespace

// Leaves elemental mileage on the account past the end of its period and checks that it turns into
// standard mileage, with a log entry that is sent a single time.
TEST_F(RecruitServerTest, TheElementalMileageLeftAtAPeriodsEndIsExchangedOnceAndToldOnce) {
    Local.PutInState(CPlayer::UserUID(), "recruit-mileage");
    LoadAccount();
    ASSERT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_ELEMENTAL_MILEAGE), 160);
    const int64_t mileage = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_MILEAGE);
    const auto during = Send(CWebREQ_RecruitInfo{});
    ASSERT_TRUE(during);
    // While the period runs there is no exchange to report.
    EXPECT_TRUE(during->AssetConvertLogList.empty());

    // The length comes from the tables, so the test follows a changed setting. The step is one day
    // more than the period: 14 days would move the clock by 15, and a value of 0 still moves it by
    // 2.
    const int days = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::RECRUIT_ELEMENTAL_PERIOD);
    Local.SetTime(Local.Now().AddDays(std::max(1, days) + 1));
    // Loads the account again at the new time before the recruit state is asked for.
    LoadAccount();
    const auto ended = Send(CWebREQ_RecruitInfo{});
    ASSERT_TRUE(ended);
    ASSERT_EQ(ended->AssetConvertLogList.size(), 1u);
    EXPECT_EQ(ended->AssetConvertLogList[0].ResetType, RESET_TYPE::RET_RECRUIT_ELEMENTAL);
    EXPECT_EQ(ended->AssetConvertLogList[0].Quantity, 160);

    // Told once: the next reading has nothing more to tell, and the account holds what was exchanged.
    const auto again = Send(CWebREQ_RecruitInfo{});
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->AssetConvertLogList.empty());
    // The balances are read from a newly loaded account, so they are the server's and not values
    // left over in the client.
    LoadAccount();
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_ELEMENTAL_MILEAGE), 0);
    // The exchange is one for one: all 160 are added to the standard mileage.
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_MILEAGE), mileage + 160);
}

namespace {

/// Keeps each record that the feed hands over, by the type it asks about.
struct FedRecords : IContentManager {
    // The other calls of the interface have nothing to do here; only CheckMission gathers data.
    void Initialize() override {}
    void Release() override {}
    // Stores the contents by value, so the record can still be read after the feed's call has
    // returned.
    void CheckMission(CONTENT_TASK_TYPE type, CTaskContents& contents) override { Fed.emplace_back(type, contents); }
    void SetTaskInfo(const CWebRES_MissionInfo&) override {}
    std::string_view Name() const override { return "FedRecords"; }

    // Returns the first record of the type, or null if none was fed. The pointer leads into Fed
    // and is good only until that list is cleared or grows.
    const CTaskContents* Find(CONTENT_TASK_TYPE type) const {
        for (const auto& [asked, contents] : Fed)
            if (asked == type) return &contents;
        return nullptr;
    }

    std::vector<std::pair<CONTENT_TASK_TYPE, CTaskContents>> Fed;
};

}  // namespace

TEST_F(RecruitServerTest, ADrawFeedsItsCountItsBannerAndEachDrawnHeroAsOftenAsItCame) {
    using enum CONTENT_TASK_TYPE;
    FedRecords fed;
    // Registers the recorder before the first draw, so that it hears all of them. It lives only as
    // long as this test and is therefore taken out of the manager again at the end.
    CContentTaskManager::Instance().AddContentManager(fed);
    // Covers the single draw at 150 and the ten-draw at 1500; the free draw costs nothing.
    Grant(REWARD_ITEM_TYPE::RIT_ASSET, int(ASSET_TYPE::AT_CRYSTAL), 2000);
    const std::pair<RECRUIT_BUY_TYPE, int> cases[] = {
        {RECRUIT_BUY_TYPE::RBT_FREE_PER_DAY, 1},
        {RECRUIT_BUY_TYPE::RBT_RECRUIT_1, 1},
        {RECRUIT_BUY_TYPE::RBT_RECRUIT_10, 10},
    };
    for (const auto& [type, draws] : cases) {
        // Find returns the oldest match, so without this it would give the record of the case
        // before.
        fed.Fed.clear();
        const auto answer = Send(Draw(StandingBanner, type));
        ASSERT_TRUE(answer) << EnumName(type);
        const CTaskContents* record = fed.Find(CTT_RECRUIT);
        ASSERT_TRUE(record) << EnumName(type);
        EXPECT_EQ(record->ID, StandingBanner);
        EXPECT_EQ(record->CustomTask.at(CTT_RECRUIT), draws) << EnumName(type);
        // The same draw is fed in a second form, as a pair of the banner and the number of draws.
        EXPECT_EQ(record->CustomTaskEx.at(CTT_RECRUIT_COUNT), (std::vector<int>{StandingBanner, draws}));
        // Heroes that came whole, a repeated one each time it came.
        const WSRewardData* drawn = FindReward(answer->RewardList, REWARD_TYPE::RT_RECRUIT);
        ASSERT_TRUE(drawn);
        // Compared unsorted, so the order must match too. Heroes that came as pieces are not in
        // CharList and must not be in the record either.
        std::vector<int> expected, got;
        for (const auto& hero : drawn->CharList) expected.push_back(hero.CharID);
        for (const auto& hero : record->GetCharacterList) got.push_back(hero->ID());
        EXPECT_EQ(got, expected) << EnumName(type);
    }

    // A taken selection counts a whole ten-draw.
    fed.Fed.clear();
    ASSERT_NO_FATAL_FAILURE(TakeSelection());
    const CTaskContents* taken = fed.Find(CTT_RECRUIT);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->CustomTask.at(CTT_RECRUIT), 10);
    // One taking counts in two ways: as ten recruits and as one selection.
    EXPECT_EQ(taken->CustomTask.at(CTT_RECRUIT_SELECTION), 1);
    CContentTaskManager::Instance().RemoveContentManager(fed);
}
