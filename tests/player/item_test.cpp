#include "data/table_test.h"
#include "data/templet_type.h"
#include "player/items/item_inventory.h"
#include "support/engine_test.h"
#include "ui/display/display_item.h"

namespace {

struct ItemTest : EngineTest {
    ItemTest() { LoadSampleTables(); }

    static WSItemData Record(int64_t uid, int id, int quantity = 1, int exp = 0) {
        WSItemData data;
        data.ItemUID = uid;
        data.ItemID = id;
        data.Quantity = quantity;
        data.Exp = exp;
        return data;
    }

    CItemInventory Inventory;
};

}  // namespace

TEST_F(ItemTest, OnlyAddedExperienceIsPaidForAtThePriceOfItsLevel) {
    LoadRows(TEMPLET_TYPE::ItemEnchantTemplet, R"(<Defaults ItemSubType="ITS_EQUIP_WEAPON" UpgradePricePerExp="2"/>
        <Row ID="1" EnchantLevel="1" Normal_1="100"/> <Row ID="2" EnchantLevel="2" Normal_1="250"/>
        <Row ID="3" EnchantLevel="3" Normal_1="450"/> <Row ID="4" EnchantLevel="4" Normal_1="700" UpgradePricePerExp="3"/>)");
    const CItem blade(10201, 1);
    const auto after = [&](int added) {
        const EnchantProgress progress = blade.GetEnchantLevel(300, added);
        return std::array<int, 4>{progress.Level, progress.RemainExp, progress.RequireExp, progress.Price};
    };
    EXPECT_EQ(after(0), (std::array{2, 50, 200, 0}));
    EXPECT_EQ(after(100), (std::array{2, 150, 200, 200}));
    EXPECT_EQ(after(400), (std::array{4, 0, 250, 1050}));
    EXPECT_EQ(after(500), (std::array{4, 100, 250, 1050}));
}

TEST_F(ItemTest, OptionsGrowAndEmptyPlacesAreKept) {
    WSItemData data = Record(1, 10203, 1, 300);
    data.OptionList = {3, 0};
    data.SubOptionList = std::vector<WSSubOption>{{0, 0, 0}, {901, 2, 0}, {904, 9, 0}};
    const CItem sword(data);

    ASSERT_EQ(sword.m_MainOptionList.size(), 1u);
    EXPECT_EQ(sword.m_MainOptionList[0]->OptionValue(), 176);
    EXPECT_EQ(sword.m_SubOptionListForGemIndex, (std::vector{0, 901, 904}));
    EXPECT_EQ(sword.m_SubOptionList.at(0)->OptionValue(), 90);
    EXPECT_EQ(sword.m_SubOptionList.at(1)->OptionValue(), 14);
    EXPECT_FLOAT_EQ(sword.AutoEquipPointMain, 0.2f);
    EXPECT_FALSE(sword.CanSell());
}

TEST_F(ItemTest, OopartsDissolveOnlyWithoutGemsAndLeaveTheirRecordAlone) {
    LoadRows(TEMPLET_TYPE::ItemTemplet, R"(<Row ID="9" ItemType="IT_EQUIP" ItemSubType="ITS_EQUIP_OOPARTS"/>)");
    CItem relic(9, 1);
    EXPECT_TRUE(relic.CanDissolve());
    EXPECT_FALSE(relic.Templet->CanDissolve);
    relic.m_SubOptionListForGemIndex = {901};
    EXPECT_FALSE(relic.CanDissolve());
}

TEST_F(ItemTest, AResetReturnsTheLargestMaterialsFirst) {
    WSItemData data = Record(1, 10203, 1, 2170);
    data.BreakLimitLevel = 2;
    std::vector<std::pair<int, int64_t>> lines;
    const auto returned = CItem(data).GetResetReturnMaterials();
    for (const auto& line : returned) lines.emplace_back(line->m_nTempletID, line->m_nCount);
    ASSERT_FALSE(returned.empty());
    EXPECT_EQ(returned.back()->m_eRewardItemType, UI_REWARD_ITEM_TYPE::UIT_ASSET) << "the gold comes last";
    EXPECT_EQ(lines, (decltype(lines){{21102, 2}, {21101, 3}, {21107, 2}, {int(ASSET_TYPE::AT_GOLD), 22710}}));
}

TEST_F(ItemTest, TheInventoryFollowsTotalsAndReusesFreedPlaces) {
    Inventory.CreateItems({Record(1, 21101, 5), Record(2, 21102, 9), Record(3, 10201), Record(4, 10201, 0)});
    Inventory.InitPresetList({{PRESET_TYPE::PT_NONE, 1, "", {3}, 0}}, {});
    EXPECT_FALSE(Inventory.CreateItem(Record(1, 21101, 7)));
    EXPECT_EQ(Inventory.GetItem(1)->Quantity, 7);
    EXPECT_EQ(Inventory.EquipEnchantItemCount, 2);
    EXPECT_TRUE(Inventory.IsIncludePreset(3));
    EXPECT_FALSE(Inventory.IsIncludePreset(2));

    Inventory.UpdateItem(3, 0);
    Inventory.UpdateItem(1, 0);
    EXPECT_FALSE(Inventory.IsIncludePreset(3)) << "a used-up item leaves its presets";
    EXPECT_EQ(Inventory.EquipEnchantItemCount, 1);

    Inventory.CreateItems({Record(5, 999), Record(6, 10201)});
    EXPECT_EQ(TakeError("Not found Item : 999"), 1);
    EXPECT_EQ(Inventory.Count(), 2);
    EXPECT_EQ(Inventory.Datas().at(0)->UID, 6);
}

TEST_F(ItemTest, ARareItemStaysNewUntilItsTabWasSeenAndRefreshed) {
    Inventory.CreateItem(Record(1, 10201));
    Inventory.CreateItem(Record(2, 10202), false);
    EXPECT_FALSE(Inventory.IsNotiLobbyInventory());

    const auto sabre = Inventory.CreateItem(Record(3, 10202));
    const auto second = Inventory.CreateItem(Record(4, 10202));
    EXPECT_TRUE(Inventory.IsNotiLobbyInventory());
    EXPECT_TRUE(Inventory.CheckIsNewItem(sabre));
    Inventory.RemoveNewItemType(ITEM_TYPE::IT_EQUIP, ITEM_SUB_TYPE::ITS_EQUIP_WEAPON);
    EXPECT_FALSE(Inventory.IsNotiLobbyInventory());
    EXPECT_TRUE(Inventory.IsNotiInventoryTab(INVENTORY_TAB_TYPE::EQUIPMENT, true));
    // The open window's cells keep the mark of the snapshot, but not for an item taken off the marks.
    EXPECT_TRUE(Inventory.CheckIsNewItem(sabre));
    Inventory.RemoveNewItem(second);
    EXPECT_FALSE(Inventory.CheckIsNewItem(second));
    EXPECT_FALSE(Inventory.CheckIsNewItem(Inventory.GetItem(1)));
    Inventory.CloneNewItemDic();
    EXPECT_FALSE(sabre->IsNew);
    EXPECT_FALSE(Inventory.CheckIsNewItem(sabre));
}
