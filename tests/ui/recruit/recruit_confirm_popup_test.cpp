/*
 * Runs the recruit confirmation popup through the lobby UI against fixed holdings of tickets and
 * crystals. A test sets the holdings with Hold, opens the popup with Open, reads its rows or
 * explanation, then taps a button and checks the shared answer. Holdings must be set before
 * opening, because the expected rows and price follow from them. One test covers how a draw is
 * split between tickets and crystals; the other covers the paid crystal warning, the shortfall
 * message and each way of leaving the popup.
 */
#include "ui/recruit/recruit_confirm_popup.h"

#include "engine/ui/text.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/display/asset_names.h"
#include "ui/framework/message_box.h"
#include "ui/lobby/lobby_ui_test.h"

namespace {

using enum RECRUIT_BUY_TYPE;

constexpr int Standing = 7600001;  // crystals, 150 a draw, 100 paid crystals for one
constexpr int PaidTicket = 1000001, FreeTicket = 1000003;

/// The confirmation of a draw on the standing banner, with what the player holds set by each test.
struct RecruitConfirmTest : LobbyUITest {
    RecruitConfirmTest() { EnterLobby(); }
    // The inventory and the balances are reached through CPlayer's static functions and outlive
    // the fixture, so they are emptied for whatever test runs next.
    ~RecruitConfirmTest() override { Hold(0, 0, 0, 0); }

    static void Hold(int freeTickets, int paidTickets, int64_t freeCrystals, int64_t paidCrystals) {
        CPlayer::ItemInventory().RemoveAll();
        // A count of zero creates no item at all, so the player lacks the ticket instead of
        // holding an empty stack.
        if (freeTickets > 0)
            CPlayer::ItemInventory().CreateItem(
                WSItemData{.ItemUID = 61, .ItemID = FreeTicket, .Quantity = freeTickets});
        if (paidTickets > 0)
            CPlayer::ItemInventory().CreateItem(
                WSItemData{.ItemUID = 62, .ItemID = PaidTicket, .Quantity = paidTickets});
        // Both balances are written even when zero, which overwrites the amounts of an earlier
        // case.
        CPlayer::SetAsset(ASSET_TYPE::AT_CRYSTAL_FREE, freeCrystals);
        CPlayer::SetAsset(ASSET_TYPE::AT_CRYSTAL, paidCrystals);
    }

    // Waits until Confirm is there, so callers can read the rows at once. The returned result
    // stays pending until the popup is answered.
    Shared<WindowResult<bool>> Open(RECRUIT_BUY_TYPE type) {
        const auto answer = Ui().GetUI<CUIRecruitConfirmPopUp>()->Open(Standing, type);
        Play({"wait CUIRecruitConfirmPopUp/Confirm"});
        return answer;
    }

    static std::string Shown(std::string_view row, std::string_view count) {
        const Handle<Node> popup = Ui().GetUI<CUIRecruitConfirmPopUp>()->GetNode();
        // A hidden row reads as "-", which keeps it distinct from a row that shows a zero.
        if (!popup->FindByName(row)->IsActiveInTree()) return "-";
        return popup->FindByName(count)->GetComponent<Text>()->GetText();
    }
    static std::string Explained() {
        return Ui().GetUI<CUIRecruitConfirmPopUp>()->GetNode()->FindByName("Explain")->GetComponent<Text>()->GetText();
    }
};

TEST_F(RecruitConfirmTest, FreeTicketsGoFirstThenPaidOnesAndTheDrawsLeftArePaidOneByOne) {
    const struct {
        const char* what;
        RECRUIT_BUY_TYPE type;
        int free, paid;
        // Expected texts, with "-" for a hidden row. Three free tickets for ten draws leave seven
        // at 150, hence "1,050".
        std::string freeRow, paidRow, price;
    } cases[] = {
        {"three free tickets for ten", RBT_RECRUIT_10, 3, 0, "3", "-", "1,050"},
        {"twelve free tickets for ten", RBT_RECRUIT_10, 12, 0, "10", "-", "-"},
        {"free then paid", RBT_RECRUIT_10, 2, 12, "2", "8", "-"},
        {"no ticket for one", RBT_RECRUIT_1, 0, 0, "-", "-", "150"},
        {"no ticket for ten: ten single prices", RBT_RECRUIT_10, 0, 0, "-", "-", "1,500"},
        {"paid crystals take no ticket", RBT_CRYSTAL, 5, 5, "-", "-", "100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Plenty of both crystals, so no case runs into the shortfall message and Confirm closes
        // the popup with yes.
        Hold(c.free, c.paid, 100000, 100000);
        const auto answer = Open(c.type);
        EXPECT_EQ(Shown("FreeTickets", "FreeTicketCount"), c.freeRow);
        EXPECT_EQ(Shown("PaidTickets", "PaidTicketCount"), c.paidRow);
        EXPECT_EQ(Shown("Cash", "CashPrice"), c.price);
        Play({"tap CUIRecruitConfirmPopUp/Confirm", "gone CUIRecruitConfirmPopUp"});
        EXPECT_TRUE(answer->IsDone && answer->Result()) << "the player can pay";
    }
}

TEST_F(RecruitConfirmTest, PaidCrystalsAreWarnedOfAndAShortfallOffersTheShopWithThePopupOpen) {
    // A ten-draw of 1500 with 1000 free crystals: 500 paid ones go, and both together must reach the price.
    Hold(0, 0, 1000, 499);
    // 1000 and 499 make 1499, one short of the price. The warning still names the 500 paid
    // crystals needed, not the 499 held.
    auto answer = Open(RBT_RECRUIT_10);
    EXPECT_TRUE(Explained().starts_with("<color=#CF1C1C>" + GetML("SYS_GEM_FREE_USE", int64_t(500)) + "</color>\n"));
    Play({"tap CUIRecruitConfirmPopUp/Confirm", "wait CUIMessageBox/Move", "tap CUIMessageBox/No",
          "gone CUIMessageBox"});
    // Declining the shop closes only the message box; the draw is still unanswered.
    EXPECT_FALSE(answer->IsDone);
    EXPECT_TRUE(CanReach("CUIRecruitConfirmPopUp/Confirm"));
    Play({"tap CUIRecruitConfirmPopUp/Cancel", "gone CUIRecruitConfirmPopUp"});
    EXPECT_TRUE(answer->IsDone && !answer->Result());

    // Going to the shop answers no: the popup leaves rather than stand over the shop.
    answer = Open(RBT_RECRUIT_10);
    Play({"tap CUIRecruitConfirmPopUp/Confirm", "wait CUIMessageBox/Move", "tap CUIMessageBox/Move",
          "gone CUIRecruitConfirmPopUp"});
    EXPECT_TRUE(answer->IsDone && !answer->Result());

    // Exactly 1500 together: the boundary at which Confirm goes through without a message.
    Hold(0, 0, 1000, 500);
    answer = Open(RBT_RECRUIT_10);
    Play({"tap CUIRecruitConfirmPopUp/Confirm", "gone CUIRecruitConfirmPopUp"});
    EXPECT_TRUE(answer->Result());

    // The draw for paid crystals counts those alone, and warns of nothing.
    Hold(0, 0, 100000, 99);
    // 99 paid crystals miss the price of 100, and the 100000 free ones do not make up for it.
    answer = Open(RBT_CRYSTAL);
    EXPECT_EQ(Explained(), GetML("SYS_GACHA_ONE_RECRUIT_DESC", CUtilUI::GetAssetName(ASSET_TYPE::AT_CRYSTAL)));
    Play({"tap CUIRecruitConfirmPopUp/Confirm", "wait CUIMessageBox/Move", "tap CUIMessageBox/No",
          "gone CUIMessageBox"});
    EXPECT_FALSE(answer->IsDone);
    Play({"tap CUIRecruitConfirmPopUp/Dim", "gone CUIRecruitConfirmPopUp"});
    EXPECT_TRUE(answer->IsDone && !answer->Result()) << "a touch beside the popup answers no";
}

}  // namespace
