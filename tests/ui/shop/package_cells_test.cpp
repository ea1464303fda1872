#include "ui/shop/package_cells.h"

#include "engine/template/template.h"
#include "engine/ui/text.h"
#include "features/shop/model/product_data.h"
#include "foundation/text.h"
#include "ui/framework/ui_root.h"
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
