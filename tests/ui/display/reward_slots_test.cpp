/*
 * Checks how reward tables, pending bundles and dungeons become the item slots shown before a
 * reward is given. The fixture loads three reward groups and three rewards that refer to them as
 * fixed, random or event groups, and puts one hero into the company, since owning a hero changes
 * its slot. The builders append to the caller's list, so the order of the calls is the order on
 * screen. The dungeon tests replace or extend the tables with their own rows and follow the path
 * from dungeon to group to reward.
 */
#include "ui/display/reward_slots.h"
#include "data/dungeons/stage_tables.h"
#include "data/items/reward_tables.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "net/wire/reward_records.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"

#include <gmock/gmock.h>

namespace {

using enum UI_REWARD_ITEM_TYPE;

// A copy of the values that identify a slot, comparable as a whole and printable when a match
// fails. Marks and UIDs are checked on the slots themselves.
struct Slot {
    UI_REWARD_ITEM_TYPE Type;
    int ItemID;
    int64_t Count;
    bool operator==(const Slot&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Slot& slot) {
        return out << EnumName(slot.Type) << " " << slot.ItemID << " x" << slot.Count;
    }
};

std::vector<Slot> SlotsOf(const RewardSlotList& slots) {
    std::vector<Slot> shown;
    for (const auto& slot : slots) shown.push_back({slot->ItemType, slot->ItemId, slot->Count});
    return shown;
}

constexpr int HeroInCompany = 2000001;

struct RewardSlotsTest : TableTest {
    // The hero has to be in the company before slots are built, because ownership is looked up at
    // that moment.
    RewardSlotsTest() {
        LoadSampleTables();
        CPlayer::RemoveAll();
        Hero = CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 81, .ID = HeroInCompany});
        // Group 10 holds plain items. Group 20 holds one hero twice, as a gift and as growth, and
        // a frame. Group 30 holds a ticket, which has no slot of its own.
        LoadRows(TEMPLET_TYPE::RewardGroupTemplet, R"(
            <Row ID="1" GroupID="10" Type="RIT_ITEM" TypeID="1" MinCount="1" MaxCount="4" RewardGroupExpansionID="3"/>
            <Row ID="2" GroupID="10" Type="RIT_ITEM" TypeID="2" MaxCount="1"/>
            <Row ID="3" GroupID="10" Type="RIT_ITEM" TypeID="3" MaxCount="1"/>
            <Row ID="4" GroupID="20" Type="RIT_CHARACTER" TypeID="2000001" MaxCount="1"/>
            <Row ID="5" GroupID="20" Type="RIT_CHARACTER_GROWTH" TypeID="2000001" MaxCount="1" RewardGroupExpansionID="6"/>
            <Row ID="6" GroupID="20" Type="RIT_FRAME" TypeID="8" MaxCount="1"/>
            <Row ID="7" GroupID="30" Type="RIT_TICKET" TypeID="1" MaxCount="1"/>)");
        LoadRows(TEMPLET_TYPE::RewardTemplet, R"(
            <Row ID="1" CreditMin="100" CreditMax="900" Stamina="5" StaticGroupID="10"/>
            <Row ID="2" StaticGroupID="0" RandomGroupID="20" EventGroupID="20"/>
            <Row ID="3" StaticGroupID="20,30"/>)");
    }

    // Builds the slots of one reward into a fresh list. The two flags passed as true and false
    // stay the same for the tests; just the bonus mark and the face vary.
    RewardSlotList SlotsOfReward(int id, bool bonus = false, int faceID = 0) {
        RewardSlotList slots;
        CUtilUI::GetRewardItemSlotDatas(RewardTables::Instance().GetRewardTemplet(id), slots, true, false, bonus,
                                        faceID);
        return slots;
    }

    Shared<CCharacterData> Hero;
};

TEST_F(RewardSlotsTest, FixedGroupsLeadInReverseUnlessTheyAreABonus) {
    // The group lists items 1, 2, 3, and they appear as 3, 2, 1 ahead of the credits. An item
    // shows its MaxCount, 4 for item 1, while the credits show CreditMin, 100.
    EXPECT_THAT(SlotsOf(SlotsOfReward(1)), testing::ElementsAre(Slot{UIT_ITEM, 3, 1}, Slot{UIT_ITEM, 2, 1},
                                                                Slot{UIT_ITEM, 1, 4}, Slot{UIT_CREDIT, 0, 100}));
    // A daily bonus turns this around: credits first, then the group in table order. Index 1 is
    // now item 1, the row with the expansion ID 3.
    const RewardSlotList bonus = SlotsOfReward(1, true, 44);
    EXPECT_THAT(SlotsOf(bonus), testing::ElementsAre(Slot{UIT_CREDIT, 0, 100}, Slot{UIT_ITEM, 1, 4},
                                                     Slot{UIT_ITEM, 2, 1}, Slot{UIT_ITEM, 3, 1}));
    EXPECT_TRUE(bonus[1]->IsDailyBouns);
    EXPECT_TRUE(bonus[1]->IsFirst);
    EXPECT_EQ(bonus[1]->FaceId, 44);
    EXPECT_EQ(bonus[1]->RewardGroupExpansionID, 3);
    // The face goes to slots that come from a group, not to the credits.
    EXPECT_EQ(bonus[0]->FaceId, 0);

    RewardSlotList nothing;
    // An empty reward row adds nothing and does not fail.
    CUtilUI::GetRewardItemSlotDatas({}, nothing);
    EXPECT_TRUE(nothing.empty());
}

TEST_F(RewardSlotsTest, AHeroInTheCompanyShowsAsPiecesUnlessItGrows) {
    // Reward 2 has the fixed group 0, which stands for none, and uses group 20 twice. Each pass
    // gives two slots: pieces for the hero already owned, and the hero itself for growth.
    const RewardSlotList slots = SlotsOfReward(2, false, 9);
    // Random groups, then event groups; a frame is shown by neither.
    EXPECT_THAT(
        SlotsOf(slots),
        testing::ElementsAre(Slot{UIT_CHARACTER_PIECE, HeroInCompany, 1}, Slot{UIT_CHARACTER, HeroInCompany, 1},
                             Slot{UIT_CHARACTER_PIECE, HeroInCompany, 1}, Slot{UIT_CHARACTER, HeroInCompany, 1}));
    // The piece slot points at the owned hero by its UID, while the growth slot carries none.
    EXPECT_EQ(slots[0]->ItemUID, 81);
    EXPECT_TRUE(slots[0]->IsRandom);
    EXPECT_EQ(slots[1]->ItemUID, 0);
    EXPECT_TRUE(slots[1]->IsRandom);
    EXPECT_EQ(slots[1]->RewardGroupExpansionID, 6);
    // The third slot starts the event group, which is not marked as random although its rows are
    // the same.
    EXPECT_FALSE(slots[2]->IsRandom);
    EXPECT_EQ(slots[2]->FaceId, 9);
    EXPECT_EQ(slots[3]->FaceId, 9);
}

TEST_F(RewardSlotsTest, AFixedTicketIsLoggedAndLeftOut) {
    // The error has to be announced before the call that logs it. Reward 3 lists the fixed groups
    // 20 and 30; the ticket of group 30 is row 7.
    ExpectError("Not implemented type. RewardGroupTempletID : 7, Type : RIT_TICKET");
    // In a fixed group the frame does get a slot. Being the last row of group 20, it leads the
    // reversed order.
    EXPECT_THAT(SlotsOf(SlotsOfReward(3)),
                testing::ElementsAre(Slot{UIT_FRAME, 8, 1}, Slot{UIT_CHARACTER, HeroInCompany, 1},
                                     Slot{UIT_CHARACTER_PIECE, HeroInCompany, 1}));
}

TEST_F(RewardSlotsTest, APendingBundleKeepsLargeAmounts) {
    WSRewardData pending;
    // 5,000,000,000 is beyond 32 bits and must arrive uncut. An asset of 0 gets no slot.
    pending.AssetList = {{ASSET_TYPE::AT_GOLD, 5'000'000'000}, {ASSET_TYPE::AT_FRIENDSHIP, 0}};
    pending.ItemList = {WSItemData{.ItemUID = 4, .ItemID = 12, .Quantity = 3}};
    RewardSlotList slots;
    CUtilUI::GetRewardItemSlotDatasInPending(pending, slots);
    EXPECT_THAT(SlotsOf(slots), testing::ElementsAre(Slot{UIT_CREDIT, 0, 5'000'000'000}, Slot{UIT_ITEM, 12, 3}));
    // The bundle names UID 4, but the slot does not take it over.
    EXPECT_EQ(slots[1]->ItemUID, 0);
}

TEST_F(RewardSlotsTest, ADungeonShowsItsQuickClearRangeAndItsDailyBonusWhileAnyIsLeft) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="5001"/><Row ID="5002"/>)");
    LoadRows(TEMPLET_TYPE::DungeonPVEGroupTemplet, R"(
        <Row ID="61" DungeonID="5001" DungeonMode="DM_GOLD" EarlyClearBonusRewardGroupID="7" DayBonusRewardID="1"/>
        <Row ID="62" DungeonID="5002" DungeonMode="DM_EXP" DayBonusRewardID="1"/>)");
    // Step 2 sets the slot: its RewardCount of 3 becomes Count, and the CreditMax of reward 12,
    // 250, becomes MaxCount. Step 1 has a count of 0, and step 3 points at reward 99, which has no
    // row.
    LoadRows(TEMPLET_TYPE::EarlyClearBonusTemplet, R"(
        <Row ID="1" GroupID="7" RewardID="11" RewardCount="0"/><Row ID="2" GroupID="7" RewardID="12" RewardCount="3"/>
        <Row ID="3" GroupID="7" RewardID="99" RewardCount="1"/>)");
    LoadRows(TEMPLET_TYPE::RewardTemplet, R"(
        <Row ID="1" CreditMin="100" StaticGroupID="0"/><Row ID="11" CreditMax="100"/><Row ID="12" CreditMax="250"/>)");
    // The daily limits per mode: gold dungeons have three bonuses left, exp dungeons none.
    LoadRows(TEMPLET_TYPE::GameConfigTemplet, R"(<Row ID="MAX_DAILY_BONUS_COUNT_GOLD_DUNGEON" ValueString="3"/>
        <Row ID="MAX_DAILY_BONUS_COUNT_EXP_DUNGEON" ValueString="0"/>)");

    RewardSlotList slots;
    CUtilUI::GetBonusRewardItemSlotDatas(StageTables::Instance().GetDungeonTemplet(5001), slots);
    // Stops the test here if a slot is missing, since the checks below index both.
    ASSERT_EQ(slots.size(), 2);
    // Building the slots also stores the dungeon's group on CPlayer, so the call changes shared
    // state.
    EXPECT_EQ(CPlayer::PveGroupId, 61);
    EXPECT_EQ(slots[0]->ItemType, UIT_EARLY_CLAER_CREDIT);
    EXPECT_EQ(slots[0]->Count, 3) << "a step of no count stands for none, and one without its reward is left out";
    EXPECT_EQ(slots[0]->MaxCount, 250);
    EXPECT_EQ(slots[1]->ItemType, UIT_CREDIT);
    EXPECT_TRUE(slots[1]->IsDailyBouns);

    // No daily bonus is left where none is given.
    slots.clear();
    CUtilUI::GetBonusRewardItemSlotDatas(StageTables::Instance().GetDungeonTemplet(5002), slots);
    EXPECT_TRUE(slots.empty());
    // The group is stored even when no slot comes out.
    EXPECT_EQ(CPlayer::PveGroupId, 62);
}

TEST_F(RewardSlotsTest, AChallengeFarmingLevelShowsItsRewardAndItsDailyBonusAsTheirBoxes) {
    constexpr int Box = 7400301;
    // The dungeon's own reward and its daily bonus are the same reward, 13, so the two slots
    // differ by the bonus mark alone.
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="5003" DungeonMode="DM_FARMING" RewardID="13"/>)");
    LoadRows(TEMPLET_TYPE::DungeonPVEGroupTemplet, R"(
        <Row ID="63" DungeonID="5003" DungeonMode="DM_FARMING" DungeonFarmingMode="DFT_GEM" DayBonusRewardID="13"/>)");
    // GroupItemID names the item that can stand for the whole reward.
    LoadRows(TEMPLET_TYPE::RewardTemplet, R"(<Row ID="13" CreditMin="100" StaticGroupID="0" GroupItemID="7400301"/>)");
    LoadRows(TEMPLET_TYPE::GameConfigTemplet, R"(<Row ID="MAX_DAILY_BONUS_COUNT_FARMING_DUNGEON" ValueString="2"/>)");
    const auto dungeon = StageTables::Instance().GetDungeonTemplet(5003);
    ASSERT_TRUE(dungeon);

    RewardSlotList slots;
    // Farming shows the box in place of the 100 credits, with a count of 0, as a box stands for
    // contents and not for an amount.
    CUtilUI::GetChallengeRewardItemSlotDatas(DUNGEON_MODE::DM_FARMING, RewardTables::Instance().GetRewardTemplet(13),
                                             slots);
    // The last argument asks for the box here too, and the slot goes in behind the first.
    CUtilUI::GetBonusRewardItemSlotDatas(dungeon, slots, true);
    EXPECT_THAT(SlotsOf(slots), testing::ElementsAre(Slot{UIT_ITEM, Box, 0}, Slot{UIT_ITEM, Box, 0}));
    ASSERT_EQ(slots.size(), 2);
    EXPECT_FALSE(slots[0]->IsDailyBouns);
    EXPECT_TRUE(slots[1]->IsDailyBouns);

    // Elsewhere the same daily bonus lists what it gives.
    slots.clear();
    CUtilUI::GetBonusRewardItemSlotDatas(dungeon, slots);
    EXPECT_THAT(SlotsOf(slots), testing::ElementsAre(Slot{UIT_CREDIT, 0, 100}));
}

}  // namespace
