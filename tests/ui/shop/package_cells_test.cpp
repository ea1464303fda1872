#include "ui/shop/package_cells.h"

#include "engine/template/template.h"
#include "engine/ui/text.h"
#include "features/shop/model/product_data.h"
#include "foundation/text.h"
#include "ui/display/display_item_builder.h"
#include "ui/framework/ui_root.h"
#include "ui/thumbnails/item_slot.h"
#include "ui/ui_test.h"

namespace {

constexpr int WinterStep1 = 7880011;  // the first of three steps, for 100 crystals; the third holds three goods

struct PackageStepUpTest : UITest {
    PackageStepUpTest()
        : Sheet(Instantiate("TrialStepUp", CUIRoot::Instance()->RootRectTransform->GetNode())),
          StepUp(Sheet->FindByName("StepUp")->GetComponent<CUIPackageStepUp>()) {}
    ~PackageStepUpTest() override { Sheet->DestroyNow(); }

    std::string Text(std::string_view name) const { return Sheet->FindByName(name)->GetComponent<::Text>()->GetText(); }
    std::vector<bool> Marks() const {
        return {Sheet->FindByName("Step1")->IsActive(), Sheet->FindByName("Step2")->IsActive(),
                Sheet->FindByName("Step3")->IsActive()};
    }

    Handle<Node> Sheet;
    Handle<CUIPackageStepUp> StepUp;
};

// A step's button shows what that step holds and moves the mark to it; the name and price stay those of the product
// given, and the buy button hands the tap to the holder.
TEST_F(PackageStepUpTest, ChoosingAStepChangesOnlyItsGoodsAndItsMark) {
    int bought = 0;
    StepUp->SetData(WinterStep1, [&] { ++bought; });
    const std::string name = Text("Name");
    EXPECT_FALSE(name.empty());
    EXPECT_EQ(Text("Price"), "100");
    EXPECT_EQ(StepUp->ChosenStep(), 0);
    EXPECT_EQ(StepUp->StepItems().size(), 2u);
    EXPECT_EQ(Marks(), (std::vector{true, false, false}));

    Play({"tap StepUp/StepButton3"});
    EXPECT_EQ(StepUp->ChosenStep(), 2);
    EXPECT_EQ(StepUp->StepItems().size(), 3u);
    EXPECT_EQ(Marks(), (std::vector{false, false, true}));
    EXPECT_EQ(Text("Name"), name);
    EXPECT_EQ(Text("Price"), "100");

    StepUp->OnClickStep(3);  // no fourth step
    StepUp->OnClickStep(-1);
    EXPECT_EQ(StepUp->ChosenStep(), 2);

    Play({"tap StepUp/Buy"});
    EXPECT_EQ(bought, 1);
}

// The mark follows the chosen number, whichever cell shows it, and a number that the list does not hold marks none.
struct IntSelectListTest : UITest {};

TEST_F(IntSelectListTest, OnlyTheChosenNumberIsMarked) {
    const Handle<Node> sheet = Instantiate("TrialIntSelect", CUIRoot::Instance()->RootRectTransform->GetNode());
    const auto list = sheet->FindByName("Numbers")->GetComponent<CUIIntSelectScrollView>();
    list->SetData(std::vector{5, 10, 20});
    const auto marked = [&] {
        std::vector<std::string> shown;
        for (const auto& cell : sheet->GetComponentsInChildren<CUIIntSelectScrollCell>(false)) {
            if (cell->GetNode()->FindByName("Chosen", true)->IsActive())
                shown.push_back(cell->GetNode()->FindByName("Value")->GetComponent<::Text>()->GetText());
        }
        return shown;
    };
    EXPECT_TRUE(marked().empty());
    for (const auto& [chosen, shown] :
         std::vector<std::pair<int, std::vector<std::string>>>{{10, {"10"}}, {20, {"20"}}, {7, {}}}) {
        list->SetSelect(chosen);
        EXPECT_EQ(marked(), shown) << chosen;
    }
    sheet->DestroyNow();
}

// A package's goods list leaves a cell empty and hidden for a line that names nothing, and shows the count of one that
// does.
TEST_F(PackageStepUpTest, AGoodsLineOfNoKindLeavesItsCellEmpty) {
    const auto list = Sheet->FindByName("Items")->GetComponent<CUIShopDisplayItemScrollView>();
    list->SetData(std::vector{
        CUIDisplayItemBuilder().SetUiRewardItemTypeConstructor(UI_REWARD_ITEM_TYPE::UIT_ITEM, 21001, 3, true).Build(),
        CUIDisplayItemBuilder().SetRewardItemType(UI_REWARD_ITEM_TYPE::UIT_NONE).Build(), Shared<CUIDisplayItem>()});
    std::vector<bool> shown;
    std::vector<int64_t> counts;
    for (const auto& cell : Sheet->GetComponentsInChildren<CUIShopDisplayItemScrollCell>(false)) {
        const auto slot = cell->GetNode()->FindByName("Item", true)->GetComponent<CUIItemThumbnailSlot>();
        shown.push_back(slot->GetNode()->IsActive());
        if (slot->GetNode()->IsActive()) counts.push_back(slot->ItemCount);
    }
    EXPECT_EQ(shown, (std::vector{true, false, false}));
    EXPECT_EQ(counts, (std::vector<int64_t>{3}));
}

struct PackageCellTest : UITest {
    PackageCellTest()
        : Sheet(Instantiate("TrialPackageCell", CUIRoot::Instance()->RootRectTransform->GetNode())),
          Cell(Sheet->FindByName("PackageCell")->GetComponent<CUIPackageScrollCell>()) {}
    ~PackageCellTest() override { Sheet->DestroyNow(); }

    void Show(int productID, int16_t bought = 0) {
        Cell->UpdateContent(
            MakeShared<CShopProductData>(WSProductSimpleData{.ProductID = productID, .BuyCount = bought}));
    }
    std::string Text(std::string_view name) const { return Sheet->FindByName(name)->GetComponent<::Text>()->GetText(); }
    bool Shown(std::string_view name) const { return Sheet->FindByName(name, true)->IsActive(); }

    Handle<Node> Sheet;
    Handle<CUIPackageScrollCell> Cell;
};

// A free product with a daily limit wants its red dot while it can be taken, and is dimmed without one once taken;
// money is priced in won without a currency mark, and a product without a reset has no limit line.
TEST_F(PackageCellTest, AFreeDailyProductHasItsRedDotUntilTakenAndThenItsDim) {
    constexpr int FreeDaily = 7800023;
    Show(FreeDaily);
    EXPECT_EQ(Cell->GetNode()->Name(), std::to_string(FreeDaily));
    EXPECT_TRUE(Shown("Dot"));
    EXPECT_FALSE(Shown("Dim"));
    EXPECT_EQ(Text("Price"), GetML("SYS_SHOP_PRICE_FREE"));
    EXPECT_FALSE(Shown("Currency"));
    EXPECT_EQ(Text("Limit"), "Daily limit 1/1");

    Show(FreeDaily, 1);
    EXPECT_FALSE(Shown("Dot"));
    EXPECT_TRUE(Shown("Dim"));
    EXPECT_EQ(Text("Limit"), "Daily limit 0/1");

    constexpr int CashBundle = 7870002;  // 3,600 in money, bought once at most, never reset
    Show(CashBundle);
    EXPECT_EQ(Text("Price"), "￦3,600");
    EXPECT_FALSE(Shown("Currency"));
    EXPECT_FALSE(Shown("Limit"));
    EXPECT_FALSE(Shown("Dot"));
    EXPECT_FALSE(Shown("Dim"));
}

}  // namespace
