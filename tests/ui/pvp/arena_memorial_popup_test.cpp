// The sweep of the computer's arenas, through its popup: a selection that the tickets do not cover, and a result
// whose reveal is skipped.

#include "engine/scene/node.h"
#include "engine/ui/text.h"
#include "features/arena/pvp_manager.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "net/scripted_service.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/pvp/pvp_memorial.h"
#include "ui/ui_test.h"

namespace {

struct ArenaMemorialPopupTest : UITest {
    ArenaMemorialPopupTest() {
        Service.Connect();
        Service.Answer("shop/info", R"({"ProductList":[{"ProductID":81003,"BuyCount":0}]})");
        CPVPManager::ResetInstance();
        CPVPManager::SelectMatchTab = CPVPManager::NpcTab;
        CDungeonDataManager& dungeons = CDungeonDataManager::Instance();
        for (const int dungeon : {100101, 100102, 100103}) {
            dungeons.SetDungeonData({.DungeonID = dungeon});
            dungeons.UpdateDungeonClearData(dungeon, std::nullopt);
        }
        // All three arenas beaten before and not played in this period.
        CPVPManager::Instance().SetArenaInfoData(
            {{.ArenaID = 8200201, .Play = 0}, {.ArenaID = 8200202, .Play = 0}, {.ArenaID = 8200203, .Play = 0}});
    }
    ~ArenaMemorialPopupTest() override {
        CPVPManager::ResetInstance();
        CPVPManager::SelectMatchTab = CPVPManager::PlayerTab;
    }

    static void SetTickets(int count) {
        CPlayer::SetTicket({.TicketType = int(TICKET_TYPE::TICKET_PVP), .Quantity = count, .ResetTime = "2030-01-01"});
    }
    static Handle<Node> Find(std::string_view path) {
        return Node::FindAnywhere("CUIPvpMemorialPopup/" + std::string(path), true);
    }
    std::string TextOf(std::string_view path) const { return Find(path)->GetComponent<Text>()->GetText(); }

    ScriptedService Service;
    Handle<CUIPvpMemorialPopup> m_Popup = Ui().GetUI<CUIPvpMemorialPopup>();
};

// One ticket for three arenas: the full sweep takes one; a selection of two is shown as a lack and asks for tickets
// instead of sweeping.
TEST_F(ArenaMemorialPopupTest, ASelectionPastTheTicketsOffersTicketsAndSweepsNothing) {
    SetTickets(1);
    m_Popup->OpenUI();
    Play({"wait CUIPvpMemorialPopup/SweepList", "seconds 0.5"});
    EXPECT_EQ(TextOf("SweepPage/AllCost"), "-1");
    EXPECT_TRUE(Find("SweepAll")->GetComponent<CUIButton>()->IsInteractable());
    EXPECT_FALSE(Find("Sweep")->GetComponent<CUIButton>()->IsInteractable()) << "nothing chosen yet";

    const auto rows = Find("SweepList")->GetComponentsInChildren<CUIPvpMemorialScrollCell>(false);
    ASSERT_EQ(rows.size(), 3u);
    rows[0]->OnClickSelectButton();
    EXPECT_EQ(TextOf("SweepPage/Cost"), "-1");
    EXPECT_EQ(TextOf("Totals/Currency"), "+10");
    rows[1]->OnClickSelectButton();
    EXPECT_EQ(TextOf("SweepPage/Cost"), "<color=#fa5a2c>-2</color>");
    EXPECT_EQ(TextOf("Totals/Crystals"), "+25");

    Play({"tap CUIPvpMemorialPopup/Sweep", "wait CUIBuyTicketPopup", "seconds 0.5"});
    EXPECT_TRUE(Find("SweepPage")->IsActive());
    EXPECT_FALSE(Find("ResultPage")->IsActive());
    EXPECT_TRUE(Service.Requests("pvp/skipArena").empty());
}

// A skip at the first row fills every row at once and ends on the totals, with the window free again.
TEST_F(ArenaMemorialPopupTest, SkippingTheRevealShowsEveryRowAndTheTotals) {
    SetTickets(3);
    m_Popup->OpenUI();
    Play({"wait CUIPvpMemorialPopup/SweepList", "seconds 0.5"});
    const auto result = Find("ResultPage")->GetComponent<CUIPvpMemorialResultPopup>();
    result->Open({8200201, 8200202, 8200203});
    Step();
    result->OnClickSkip();
    Step(3);  // a reveal at its own pace takes a second a row
    EXPECT_EQ(Find("ResultList")->GetComponentsInChildren<CUIPvpMemorialResultItem>(false).size(), 3u);
    EXPECT_TRUE(Find("ResultTotals")->IsActiveInTree());
    EXPECT_FALSE(Find("ResultPage/Block")->IsActive());
    EXPECT_FALSE(Find("SkipHint")->IsActive());
}

}  // namespace
