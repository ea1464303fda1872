// The equipment mileage shop: which goods it lists, the refusals that send nothing, and a purchase.

#include "ui/recruit/recruit_equip_mileage.h"
#include "features/recruit/equipment_pickup.h"
#include "features/recruit/recruit_data.h"
#include "features/recruit/recruit_manager.h"
#include "features/shop/model/shop_manager.h"
#include "foundation/text.h"
#include "net/wire/account_records.h"
#include "player/player.h"
#include "player/slot_data.h"
#include "ui/lobby/lobby_ui_test.h"

namespace {

constexpr int MileageShopBanner = 7600010;
// The goods of the saber and the plate of the default pick-up, and of a piece that the pick-up does not hold.
constexpr int SaberGoods = 7602301, PlateGoods = 7602302, OtherGoods = 7602304;

struct EquipMileageShopTest : LobbyUITest {
    /// After the lobby, whose own answers would empty the shop and the pick-up again.
    void Stock() {
        CRecruitEquipmentPickup& pickup = CRecruitManager::Instance()->RecruitEquipmentPickup;
        pickup.Release();
        pickup.EnsureDefaultData();
        pickup.IsSelected = true;
        // The plate has been bought up to its limit of one.
        CShopManager::Instance()->SetProductList(
            {{.ProductID = SaberGoods}, {.ProductID = PlateGoods, .BuyCount = 1}, {.ProductID = OtherGoods}});
        CPlayer::SetAssetList({{ASSET_TYPE::AT_EQUIP_MILEAGE, 300}});
        // Room for the piece bought.
        for (const SLOT_TYPE type : {SLOT_TYPE::ST_INVENTORY_EQUIP, SLOT_TYPE::ST_INVENTORY_EQUIP_SPECIAL}) {
            auto slots = MakeShared<CSlotData>(type);
            slots->CurrentSlotCount = 100;
            CPlayer::SlotCountDic.insert_or_assign(type, slots);
        }
    }
    ~EquipMileageShopTest() override {
        CRecruitManager::Instance()->RecruitEquipmentPickup.Release();
        CShopManager::Instance()->SetProductList({});
        CPlayer::SlotCountDic.clear();
    }

    static std::string Goods(int productID) {
        return "CUIRecruitEquipMileageGoodsPopup/GoodsList/" + std::to_string(productID);
    }
};

}  // namespace

TEST_F(EquipMileageShopTest, OnlyThePickupsPiecesAreSoldAndALimitOrACancelSendsNothing) {
    EnterLobby();
    Stock();
    int results = 0;
    Ui().GetUI<CUIRecruitEquipMileageGoodsPopup>()->Open(MakeShared<CUIRecruitData>(MileageShopBanner),
                                                         [&results] { ++results; });
    Play({"wait " + Goods(SaberGoods), "wait " + Goods(PlateGoods), "gone " + Goods(OtherGoods),
          "wait " + Goods(SaberGoods) + "/GoodsSelected", "gone " + Goods(PlateGoods) + "/GoodsSelected"});

    // The plate's limit is reached: the shop says so at once.
    Play({"tap " + Goods(PlateGoods), "wait " + Goods(PlateGoods) + "/GoodsSelected",
          "tap CUIRecruitEquipMileageGoodsPopup/MileageBuy",
          "expect CUIMessageBox/Toast " + GetML("SYS_PRODUCT_LIMITCOUNT"),
          "gone CUIRecruitEquipMileageBuyConfirmPopup"});

    // Thinking better of the saber at the confirmation keeps the shop open.
    Play({"seconds 2.5", "tap " + Goods(SaberGoods), "tap CUIRecruitEquipMileageGoodsPopup/MileageBuy",
          "wait CUIRecruitEquipMileageBuyConfirmPopup/BuyConfirm",
          "tap CUIRecruitEquipMileageBuyConfirmPopup/BuyCancel", "gone CUIRecruitEquipMileageBuyConfirmPopup",
          "wait CUIRecruitEquipMileageGoodsPopup/MileageBuy"});
    EXPECT_TRUE(Service.Requests("shop/buy").empty());
    EXPECT_EQ(results, 0);

    // An answer without reward lines shows no reward popup; the shop is refreshed on the same piece.
    Service.AnswerNext("shop/buy", "{}");
    Play({"tap CUIRecruitEquipMileageGoodsPopup/MileageBuy", "wait CUIRecruitEquipMileageBuyConfirmPopup/BuyConfirm",
          "tap CUIRecruitEquipMileageBuyConfirmPopup/BuyConfirm", "gone CUIRecruitEquipMileageBuyConfirmPopup",
          "seconds 0.5", "gone CUIRewardPopup", "wait " + Goods(SaberGoods) + "/GoodsSelected"});
    ASSERT_EQ(Service.Requests("shop/buy").size(), 1u);
    EXPECT_EQ(Service.Last("shop/buy")["ProductID"].AsInt64(), SaberGoods);
    EXPECT_EQ(Service.Last("shop/buy")["BuyCount"].AsInt64(), 1);
    EXPECT_EQ(results, 1);
    EXPECT_EQ(CShopManager::Instance()->GetProductData(SaberGoods)->BuyCount, 1);

    // Too little mileage is found after the confirmation, and sends nothing.
    CShopManager::Instance()->GetProductData(SaberGoods)->BuyCount = 0;
    CPlayer::SetAssetList({{ASSET_TYPE::AT_EQUIP_MILEAGE, 100}});
    Play({"tap CUIRecruitEquipMileageGoodsPopup/MileageBuy", "wait CUIRecruitEquipMileageBuyConfirmPopup/BuyConfirm",
          "tap CUIRecruitEquipMileageBuyConfirmPopup/BuyConfirm",
          "expect CUIMessageBox/Toast " + GetML("SYS_NOT_ENOUGH_ASSET"), "seconds 2.5"});
    // A pick-up that is no longer saved is told before anything is asked.
    CRecruitManager::Instance()->RecruitEquipmentPickup.IsSelected = false;
    Play({"tap CUIRecruitEquipMileageGoodsPopup/MileageBuy",
          "expect CUIMessageBox \"" + GetML("SYS_EQUIP_GACHA_CUSTOM_DESC_05") + "\"",
          "gone CUIRecruitEquipMileageBuyConfirmPopup"});
    EXPECT_EQ(Service.Requests("shop/buy").size(), 1u);
    EXPECT_EQ(results, 1);
}
