#include "ui/home_base/personal_shop.h"

#include "engine/ui/text.h"
#include "features/home_base/facility_manager.h"
#include "features/home_base/personal_shops.h"
#include "foundation/text.h"
#include "ui/lobby/lobby_ui_test.h"

#include <algorithm>
#include <map>
#include <optional>

namespace {

/// The pedlar's stall is built and offers one 8,000-gold product; its wares last until the next daily reset.
struct PersonalShopWindowTest : LobbyUITest {
    PersonalShopWindowTest() {
        CFacilityManager::Instance().SetFacilityData({300});
        CPlayer::SetServerTime(DateTime(2030, 5, 3, 12));
        CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 100000);
        Service.Answer("shop/personal/info", R"({"PersonalShopInfo":{"ProductList":[{"ProductID":8320104}],
                                                           "ItemOptionList":[{"Num":1,"ItemID":21106}]}})");
    }
    ~PersonalShopWindowTest() override {
        CPlayer::m_ResetTimeDaily = m_DailyReset;
        CFacilityManager::PersonalShop().Release();
        CFacilityManager::Instance().SetFacilityData({});
    }

    int Asked() const { return int(std::ranges::count(Service.Paths(), "shop/personal/info")); }

private:
    DateTime m_DailyReset = CPlayer::m_ResetTimeDaily;
};

}  // namespace

// Once the free redraw is due the stall asks for its wares every 3 s, as long as the server keeps the old redraw
// time, and takes no purchase meanwhile; wares that last past the next reset end it.
TEST_F(PersonalShopWindowTest, ADueRedrawAsksEveryThreeSecondsAndHoldsPurchasesUntilTheWaresLastAgain) {
    // The wares last until a reset three seconds away.
    CPlayer::m_ResetTimeDaily = DateTime(2030, 5, 2, 12, 0, 3);
    Ui().GetUI<CUIPersonalShop>()->OpenUI();
    Play({"wait CUIPersonalShop/Products/Goods"});
    EXPECT_EQ(Asked(), 1) << "the stall held no wares yet";

    Play({"seconds 4", "expect CUIPersonalShop/RefreshRemain \"" + GetML("SYS_AGIT_SHOP_UPDATE") + "\""});
    EXPECT_EQ(Asked(), 2);
    Play({"tap CUIPersonalShop/Products/Goods", "seconds 0.5"});
    EXPECT_FALSE(Ui().IsOpen("CUIShopProductBuyPopup")) << "no purchase while the wares are redrawn";
    Play({"seconds 3"});
    EXPECT_EQ(Asked(), 3);

    // The server has turned the day: the wares it sends now last until tomorrow.
    CPlayer::m_ResetTimeDaily = DateTime(2030, 5, 3, 12);
    Play({"seconds 3"});
    EXPECT_EQ(Asked(), 4);
    Play({"seconds 4"});
    EXPECT_EQ(Asked(), 4);
    EXPECT_NE(Node::FindAnywhere("CUIPersonalShop/RefreshRemain")->GetComponent<Text>()->GetText(),
              GetML("SYS_AGIT_SHOP_UPDATE"));
    Play({"tap CUIPersonalShop/Products/Goods", "wait CUIShopProductBuyPopup/Buy"});
}

// A slot shows its goods while it is open and holds a product of the table. Any other slot shows the lock, naming the
// expansion that opens it where there is one: the first three slots are open from the start.
TEST_F(PersonalShopWindowTest, EachSlotShowsItsGoodsOrTheLockWithTheExpansionThatOpensIt) {
    CPlayer::m_ResetTimeDaily = DateTime(2030, 5, 3, 12);
    Service.Answer("shop/personal/info", R"({"PersonalShopInfo":{
        "ProductList":[{"ProductID":8320104},{"ProductID":0},{"ProductID":0},{"ProductID":8320104},
                       {"ProductID":8320104}],
        "ItemOptionList":[{"Num":1,"ItemID":21106},{"Num":2},{"Num":3},{"Num":4,"ItemID":21106},
                          {"Num":5,"ItemID":21106}]}})");
    Ui().GetUI<CUIPersonalShop>()->OpenUI();
    Play({"wait CUIPersonalShop/Products/Goods", "seconds 0.5"});
    std::map<int, Handle<Node>> slots;
    for (const auto& cell :
         Node::FindAnywhere("CUIPersonalShop/Products")->GetComponentsInChildren<CUIPersonalShopScrollCell>())
        slots[cell->DataIndex] = cell->GetNode();
    ASSERT_EQ(slots.size(), 5u);
    const auto lock = [&](int index) -> std::optional<std::string> {
        const Handle<Node>& slot = slots.at(index);
        EXPECT_NE(slot->FindByName("Goods")->IsActive(), slot->FindByName("Lock")->IsActive()) << index;
        if (!slot->FindByName("Lock")->IsActive()) return std::nullopt;
        return slot->FindByName("Requirement")->GetComponent<Text>()->GetText();
    };
    const std::string facility = GetML("SYS_MENU_FACILITY");
    EXPECT_EQ(lock(0), std::nullopt);
    EXPECT_EQ(lock(1), "") << "an empty slot";
    EXPECT_EQ(lock(2), "");
    EXPECT_EQ(lock(3), facility + " Wider Counter");
    EXPECT_EQ(lock(4), facility + " Wider Counter II");
}
