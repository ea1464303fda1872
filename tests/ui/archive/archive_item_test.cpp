/*
 * Plays the weapon reward track and the equipment kind filter of the archive's item tab against a
 * server. The fixture grants weapons, enters the lobby and opens the archive, and each test then
 * selects the equipment page and presses the tab's buttons. A claim is answered later, so tests
 * run until the reward popup opens before they read the received level from CArchiveManager.
 */
#include "ui/archive/archive_item.h"

#include "engine/scene/node.h"
#include "features/archive/archive_manager.h"
#include "player/messages/archive_messages.h"
#include "scenes/loading_scene.h"
#include "scenes/lobby_scene.h"
#include "scenes/scene_manager.h"
#include "server/server_test.h"
#include "ui/archive/archive_main.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"

namespace {

/// A new account holds its first weapon; two more make three, which reach the weapons' first two levels of three.
class ArchiveItemTest : public ServerTest {
protected:
    // Fatal assertions cannot be used in a constructor, so each step is an EXPECT and a failed one
    // does not stop the test. The order matters: weapons are granted before the lobby is entered,
    // and the archive is opened only once its data is refreshed and the UI is no longer blocked.
    explicit ArchiveItemTest(std::initializer_list<int> weapons = {10202, 10203}) {
        for (const int weapon : weapons) Grant(REWARD_ITEM_TYPE::RIT_ITEM, weapon);
        EXPECT_TRUE(EnterLobbyScene());
        EXPECT_TRUE(RunUntil([] { return !CArchiveManager::Instance().IsRefreshData; }));
        EXPECT_TRUE(RunUntil([] { return !CUIManager::Instance().IsBlocked(); }));
        CUIManager::MoveWindow(MENU_STATE::ARCHIVE);
        Archive = CUIManager::Instance().GetUI<CUIArchiveMain>();
        EXPECT_TRUE(RunUntil([&] { return Archive->IsOpen && !CUIManager::Instance().IsBlocked(); }));
    }

    Handle<CUIArchiveMain> Archive;
};

/// Five weapons reach the last of the weapons' levels.
struct ArchiveItemTrackEndTest : ArchiveItemTest {
    // Four granted weapons and the account's first one make five.
    ArchiveItemTrackEndTest() : ArchiveItemTest({10202, 10203, 10204, 10205}) {}
};

TEST_F(ArchiveItemTest, OneClaimTakesEveryReachedLevelAndTheTrackMovesOnToTheNext) {
    Archive->SetMainPage(CUIArchiveMain::ARCHIVE_CATEGORY_TYPE::EQUIPMENT);
    const auto tab = Archive->ItemTab();
    ASSERT_EQ(tab->CurrentEquipmentType(), ITEM_SUB_TYPE::ITS_EQUIP_WEAPON) << "the kind with a red dot comes first";
    // The maximum is the highest level the weapons reach, the current one the next to be claimed.
    // With 1 and 2 both open, a single press must raise the received level straight to 2.
    EXPECT_EQ(tab->EnableMaxRewardLevel(), 2);
    EXPECT_EQ(tab->CurrentRewardLevel(), 1);
    EXPECT_TRUE(tab->CanGetReward());

    tab->OnClickReward();
    ASSERT_TRUE(RunUntil([] { return CUIManager::Instance().IsOpen("CUIRewardPopup"); }));
    EXPECT_EQ(CArchiveManager::Instance().ArchiveItemRewardLevel(ITEM_SUB_TYPE::ITS_EQUIP_WEAPON), 2);
    EXPECT_FALSE(CArchiveManager::Instance().IsNoticeItem(ITEM_SUB_TYPE::ITS_EQUIP_WEAPON));
    // The track now points at level 3 while three weapons reach only 2, so there is nothing to
    // claim.
    EXPECT_EQ(tab->CurrentRewardLevel(), 3);
    EXPECT_FALSE(tab->CanGetReward());

    // Level 3 is out of reach: a press sends nothing, and the server, asked anyway, refuses.
    tab->OnClickReward();
    // That nothing was sent can only be seen by waiting: these steps give a stray claim time to
    // change the level.
    Step(10);
    EXPECT_EQ(CArchiveManager::Instance().ArchiveItemRewardLevel(ITEM_SUB_TYPE::ITS_EQUIP_WEAPON), 2);
    // Built by hand, since the button does not send a claim for a level out of reach.
    CWebREQ_ArchiveItemReward early;
    early.ItemSubType = int(ITEM_SUB_TYPE::ITS_EQUIP_WEAPON);
    early.RewardLevel = 3;
    ExpectRefused(early);
    ExpectAgreement();
}

TEST_F(ArchiveItemTest, TheKindFilterSwitchesOnlyOnConfirm) {
    Archive->SetMainPage(CUIArchiveMain::ARCHIVE_CATEGORY_TYPE::EQUIPMENT);
    const auto tab = Archive->ItemTab();
    tab->OnClickFilter();
    const auto filter = tab->EquipFilterPopup();
    ASSERT_TRUE(filter->IsShown());
    // A toggle changes only the popup's own choice. Cancelling drops it, so the tab stays on
    // weapons, and the same popup is then opened again for the confirmed case.
    filter->OnToggle(int(ITEM_SUB_TYPE::ITS_EQUIP_HELMET));
    filter->OnClickCancle();
    EXPECT_EQ(tab->CurrentEquipmentType(), ITEM_SUB_TYPE::ITS_EQUIP_WEAPON);
    tab->OnClickFilter();
    filter->OnToggle(int(ITEM_SUB_TYPE::ITS_EQUIP_HELMET));
    filter->OnClickConfirm();
    EXPECT_FALSE(filter->IsShown());
    EXPECT_EQ(tab->CurrentEquipmentType(), ITEM_SUB_TYPE::ITS_EQUIP_HELMET);
}

TEST_F(ArchiveItemTrackEndTest, ClaimingTheLastLevelEndsTheTrackAndThePressThenOnlyTellsItComplete) {
    Archive->SetMainPage(CUIArchiveMain::ARCHIVE_CATEGORY_TYPE::EQUIPMENT);
    const auto tab = Archive->ItemTab();
    ASSERT_EQ(tab->EnableMaxRewardLevel(), 3);
    EXPECT_TRUE(tab->CanClaim());
    tab->OnClickReward();
    ASSERT_TRUE(RunUntil([] { return CUIManager::Instance().IsOpen("CUIRewardPopup"); }));
    EXPECT_EQ(CArchiveManager::Instance().ArchiveItemRewardLevel(ITEM_SUB_TYPE::ITS_EQUIP_WEAPON), 3);
    EXPECT_TRUE(tab->IsTrackComplete());
    // The current level stays at 3 and does not run on to 4, so the number alone cannot tell a
    // finished track from an unclaimed last level; IsTrackComplete does.
    EXPECT_EQ(tab->CurrentRewardLevel(), 3);
    EXPECT_FALSE(tab->CanClaim());

    // Counts open boxes only, wherever they are in the node tree. Comparing with the count before
    // the press keeps boxes that were already open from mattering.
    const auto toasts = [] {
        const auto boxes = Node::FindComponentsAnywhere<CUIMessageBox>();
        return std::ranges::count_if(boxes, [](const auto& box) { return box->IsOpen; });
    };
    const auto before = toasts();
    tab->OnClickReward();
    Step(10);
    EXPECT_EQ(toasts(), before + 1) << "the completion message";
    EXPECT_EQ(CArchiveManager::Instance().ArchiveItemRewardLevel(ITEM_SUB_TYPE::ITS_EQUIP_WEAPON), 3);
    ExpectAgreement();
}

}  // namespace
