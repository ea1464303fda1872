#include "data/modes/irregular_tables.h"
#include "data/templet_type.h"
#include "engine/ui/text.h"
#include "features/irregular/infiltrate.h"
#include "features/irregular/irregular_messages.h"
#include "foundation/common_define.h"
#include "foundation/text.h"
#include "player/player.h"
#include "scenes/infiltrate/infiltrate_camera.h"
#include "ui/framework/ui_root.h"
#include "ui/infiltrate/infiltrate_panels.h"
#include "ui/ui_test.h"

#include <gtest/gtest.h>

namespace {

const Bounds Box = Bounds::FromMinMax(Vec3(-10, 0, -6), Vec3(10, 0, 6));

TEST(InfiltrateCamera, ATargetOutsideTheBoxIsPulledBackByTheFrameTimeAndOneInsideStays) {
    // Inset by 3: x may go from -7 to 7 and z from -3 to 3.
    const Vec3 inside(2, 1, 1);
    EXPECT_EQ(CInfiltrateCamera::SoftBound(inside, Box, 3, 3, 1 / 60.0f), inside);

    const Vec3 pulled = CInfiltrateCamera::SoftBound(Vec3(9, 1, -5), Box, 3, 3, 0.025f);
    EXPECT_FLOAT_EQ(pulled.x, 9 + (7 - 9) * 0.5f);
    EXPECT_FLOAT_EQ(pulled.z, -5 + (-3 + 5) * 0.5f);
    EXPECT_FLOAT_EQ(pulled.y, 1);

    // A long frame brings it all the way, and no further.
    EXPECT_EQ(CInfiltrateCamera::SoftBound(Vec3(-20, 0, 0), Box, 3, 3, 1), Vec3(-7, 0, 0));
    // A box narrower than its insets: the high side wins.
    EXPECT_FLOAT_EQ(CInfiltrateCamera::SoftBound(Vec3(0, 0, 0), Box, 12, 3, 1).x, -2);
}

TEST(InfiltrateCamera, TheFramingStandsBehindThePointAtTheDistanceAlongThePitch) {
    const Vec3 level = CInfiltrateCamera::Framing(Vec3(1, 0, 2), Vec3(0, 1, 0), Vec2(0, 0), 10);
    EXPECT_NEAR(level.x, 1, 1e-5f);
    EXPECT_NEAR(level.y, 1, 1e-5f);
    EXPECT_NEAR(level.z, -8, 1e-5f);

    const Vec3 above = CInfiltrateCamera::Framing(Vec3(0), Vec3(0), Vec2(90, 0), 10);
    EXPECT_NEAR(above.y, 10, 1e-4f);
    EXPECT_NEAR(above.z, 0, 1e-4f);
}

TEST(InfiltrateAntiBodyRecovery, ARecoveryNeverTakesAHeroBelowZero) {
    EXPECT_EQ(CUIInfiltrateAntiBodyRecoveryPopup::RecoveredAntiBody(20, 30), 0);
    EXPECT_EQ(CUIInfiltrateAntiBodyRecoveryPopup::RecoveredAntiBody(50, 30), 20);
    EXPECT_EQ(CUIInfiltrateAntiBodyRecoveryPopup::RecoveredAntiBody(0, 30), 0);
}

TEST(InfiltrateBattleInfo, AnErosionBuffReadsWhetherASanctumLiftsItCouldOrCannot) {
    CInfiltrateBuffUIData buff;
    buff.m_strDesc = "Dark";
    buff.m_bCanceled = true;
    const std::string canceled = CUIInfiltrateBattleBuffScrollCell::BuffText(buff);
    EXPECT_TRUE(canceled.ends_with("Dark"));
    EXPECT_EQ(canceled.find("<color"), std::string::npos);

    buff.m_bCanceled = false;
    buff.m_bEnableCancel = true;
    EXPECT_TRUE(CUIInfiltrateBattleBuffScrollCell::BuffText(buff).starts_with(" <color=#25bced>"));
    buff.m_bEnableCancel = false;
    EXPECT_TRUE(CUIInfiltrateBattleBuffScrollCell::BuffText(buff).starts_with(" <color=#e6462b>"));
}

}  // namespace

namespace {

/// The sample board's items: satellites (101) stack to three, wards of light (201) and dark (202), a serum (401).
struct InfiltrateItemsTest : UITest {
    static CWebRES_IrregularInfo Board(std::vector<WSIrregularInfiltrateItemData> items) {
        CWebRES_IrregularInfo info;
        info.InfiltrateInfo = WSIrregularInfiltrateData{.GroupLevel = 1, .FloorID = 1};
        info.InfiltrateItemList = std::move(items);
        return info;
    }
    static WSIrregularInfiltrateItemData Item(INFILTRATE_ITEM_TYPE type, int id, int quantity) {
        return {uint8_t(type), 0, id, quantity};
    }
    CInfiltrate& Infiltrate = CPlayer::Infiltrate();
};

}  // namespace

TEST_F(InfiltrateItemsTest, TheBoardFromTheServerHoldsNoSerumAndTheShopSaysWhatItWillNotSell) {
    using enum INFILTRATE_ITEM_TYPE;
    Infiltrate.Init(Board({Item(IIT_SATELLITE, 101, 3), Item(IIT_ANTIBODY, 401, 2), Item(IIT_IMMUNE_ELEMENT, 201, 1)}));
    EXPECT_EQ(Infiltrate.GetSatelliteCount(), 3);
    EXPECT_FALSE(Infiltrate.GetAntiBodyRecoveryItem()) << "a serum of the board's answer is not held";
    EXPECT_EQ(Infiltrate.m_IgnoreBuffElementList, std::vector{CHARACTER_ELEMENT_TYPE::CET_LIGHT});

    struct Case {
        int item;
        bool sold;
        const char* refusal;
    } const cases[] = {
        {101, false, "SYS_IRR_INFILTREATE_29"},    // three held of three
        {201, false, "SYS_IRR_INFILTREATE_33"},    // light is already warded
        {202, true, nullptr},                      // dark is not
        {401, false, "SYS_IRR_INFILTREATE_17_2"},  // no hero has spent antibody
        {999, false, nullptr},                     // no such item
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Infiltrate.BuyEnable(c.item), c.sold) << c.item;
        if (c.refusal) Play({Format("expect CUIMessageBox \"{0}\"", GetML(c.refusal))});
        Ui().CloseAllNotification();
    }

    // A bought serum is held; a second ward takes the place of the first, and its element with it.
    Infiltrate.BuyItem(Item(IIT_ANTIBODY, 401, 1));
    ASSERT_TRUE(Infiltrate.GetAntiBodyRecoveryItem());
    EXPECT_EQ(Infiltrate.GetAntiBodyRecoveryItem()->m_nCount, 1);
    Infiltrate.BuyItem(Item(IIT_IMMUNE_ELEMENT, 202, 1));
    EXPECT_EQ(Infiltrate.m_IgnoreBuffElementList, std::vector{CHARACTER_ELEMENT_TYPE::CET_DARK});
    EXPECT_FALSE(Infiltrate.BuyEnable(202));
    Infiltrate.BuyItem(Item(IIT_SATELLITE, 101, 2));
    EXPECT_EQ(Infiltrate.GetSatelliteCount(), 2) << "a satellite comes with its new total";

    // The slots hold the items that work in battle, never a serum waiting for its recovery.
    std::vector<int> slotted;
    for (const auto& item : Infiltrate.GetSlotItems()) slotted.push_back(item->m_nID);
    EXPECT_EQ(slotted, (std::vector{202, 101})) << "in the order they were last taken";

    // What was bought is what its record says, whatever kind the answer names: the light ward replaces the dark one.
    Infiltrate.BuyItem(Item(IIT_SANCTUM, 201, 1));
    EXPECT_EQ(Infiltrate.m_IgnoreBuffElementList, std::vector{CHARACTER_ELEMENT_TYPE::CET_LIGHT});
    EXPECT_FALSE(Infiltrate.m_ItemDic.contains(202));
}

// A placed sanctum covers every area its node lists; an answer without a board changes nothing, and one with a floor
// the tables do not know takes only its group level.
TEST_F(InfiltrateItemsTest, ASanctumCoversItsNodesAreasAndAnUnknownFloorTakesOnlyTheLevel) {
    CWebRES_IrregularInfo info = Board({});
    info.InfiltrateNodeList = {{.NodeID = 1008, .InfiltrateItemID = 501}, {.NodeID = 1013, .InfiltrateItemID = 0}};
    Infiltrate.Init(info);
    EXPECT_EQ(Infiltrate.m_UsedSanctumDic.Keys(), (std::vector{102, 103}));
    EXPECT_EQ(Infiltrate.m_UsedSanctumDic.at(102), std::vector{501});
    EXPECT_EQ(Infiltrate.m_UsedSanctumDic.at(103), std::vector{501}) << "a node without a sanctum covers nothing";
    EXPECT_TRUE(Infiltrate.IsClearNode(1013));

    Infiltrate.Init(CWebRES_IrregularInfo{});
    EXPECT_EQ(Infiltrate.m_nCurrentGroupLevel, 1);
    EXPECT_TRUE(Infiltrate.IsClearNode(1008));

    CWebRES_IrregularInfo unknown = Board({});
    unknown.InfiltrateInfo->GroupLevel = 3;
    unknown.InfiltrateInfo->FloorID = 99;
    Infiltrate.Init(unknown);
    EXPECT_EQ(Infiltrate.m_nCurrentGroupLevel, 3);
    ASSERT_TRUE(Infiltrate.m_SelectFloorTemplet);
    EXPECT_EQ(Infiltrate.m_SelectFloorTemplet->ID, 1);
    EXPECT_TRUE(Infiltrate.IsClearNode(1008)) << "the rest of the board keeps its state";

    // Using up an item keeps it held at nought; only the ward takes its element with it, one use whatever the count.
    using enum INFILTRATE_ITEM_TYPE;
    Infiltrate.Init(Board({Item(IIT_SATELLITE, 101, 1), Item(IIT_IMMUNE_ELEMENT, 201, 1), Item(IIT_SANCTUM, 501, 1)}));
    Infiltrate.DeleteItem({{.ItemID = 101, .Quantity = 5}, {.ItemID = 201}, {.ItemID = 501}, {.ItemID = 999}});
    EXPECT_EQ(Infiltrate.m_ItemDic.at(101)->m_nCount, 0);
    EXPECT_EQ(Infiltrate.m_ItemDic.at(501)->m_nCount, 0);
    EXPECT_FALSE(Infiltrate.m_ItemDic.contains(999));
    EXPECT_TRUE(Infiltrate.m_IgnoreBuffElementList.empty());
    EXPECT_TRUE(Infiltrate.GetSanctumTempletList().empty());
    EXPECT_EQ(Infiltrate.GetSatelliteCount(), 0);
}

TEST_F(InfiltrateItemsTest, TheRemainingAntibodyIsColouredInFifthsOfTheDailyMaximum) {
    const Handle<Text> text =
        Node::Create("Antibody", CUIRoot::Instance()->RootRectTransform->GetNode())->AddComponent<Text>();
    struct Case {
        int remaining;
        uint32_t rgb;
    } const cases[] = {{0, 0xff4b38},  {19, 0xff4b38}, {20, 0xfe9158},  {59, 0xf7cc27},
                       {79, 0x28d7ec}, {80, 0x43f63b}, {100, 0x43f63b}, {-5, 0xff4b38}};
    ASSERT_EQ(CInfiltrate::m_nDailyMaxAntiBody(), 100);
    for (const Case& c : cases) {
        CInfiltrate::SetAntiBodyTextColor(text, c.remaining);
        EXPECT_EQ(text->GetText(), Format("{0}%", c.remaining));
        EXPECT_EQ(text->GetColor(), Color::FromRgb(c.rgb)) << c.remaining;
    }
}

// A restart forgets the floor and the presentation flags; the next answer rebuilds the rest, and the first entry is
// not played again.
TEST_F(InfiltrateItemsTest, ARestartForgetsTheFloorAndKeepsWhatTheNextAnswerRebuilds) {
    using enum INFILTRATE_ITEM_TYPE;
    Infiltrate.Init(Board({Item(IIT_SATELLITE, 101, 2)}));
    Infiltrate.m_SelectNodeTemplet = IrregularTables::Instance().GetInfiltrateNodeTemplet(1);
    Infiltrate.m_LockAreaList = std::vector{2};
    Infiltrate.m_bShowComplete = Infiltrate.m_bClearDungeon = true;
    Infiltrate.m_bFirstEnter = false;

    Infiltrate.Clear();
    EXPECT_FALSE(Infiltrate.m_SelectFloorTemplet);
    EXPECT_FALSE(Infiltrate.m_SelectNodeTemplet);
    EXPECT_FALSE(Infiltrate.m_LockAreaList);
    EXPECT_FALSE(Infiltrate.m_bShowComplete || Infiltrate.m_bClearDungeon);
    EXPECT_FALSE(Infiltrate.m_bFirstEnter);
    EXPECT_EQ(Infiltrate.GetSatelliteCount(), 2);
}
