#include "ui/events/event_global.h"

#include "assets/prepared_textures.h"
#include "assets/resource_manager.h"
#include "data/loader/table_loader.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/events/event_game_manager.h"
#include "features/events/event_hub_messages.h"
#include "ui/adventure/online_ui_test.h"
#include "ui/display/text_colors.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

/// The sample board's shape: A (taken) and B start it; each node leads to the next column's neighbours.
///
///     A - C - F - H - I        rows: A 3, B 5; C 2, D 4, E 6; F 3, G 5; H 4; I 4
///       X D X G /
///     B - E /
class GlobalBoardPaths : public ::testing::Test {
protected:
    void SetUp() override {
        const std::pair<char, int> rows[] = {{'A', 3}, {'B', 5}, {'C', 2}, {'D', 4}, {'E', 6},
                                             {'F', 3}, {'G', 5}, {'H', 4}, {'I', 4}};
        for (const auto& [name, row] : rows) {
            auto slot = MakeShared<CEventGlobalNodeData>();
            slot->NodeID = name;
            slot->Row = row;
            m_Slots[name] = slot;
        }
        for (const auto& [from, to] : {std::pair{'A', 'C'},
                                       {'A', 'D'},
                                       {'B', 'D'},
                                       {'B', 'E'},
                                       {'C', 'F'},
                                       {'D', 'F'},
                                       {'D', 'G'},
                                       {'E', 'G'},
                                       {'F', 'H'},
                                       {'G', 'H'},
                                       {'H', 'I'}}) {
            m_Slots[from]->NextNodeDataList.push_back(m_Slots[to]);
            m_Slots[to]->PreviousNodeDataList.push_back(m_Slots[from]);
        }
        m_Slots['A']->IsGetReward = true;
    }

    GlobalSlotList Slots(std::string names) {
        GlobalSlotList slots;
        for (const char name : names) slots.push_back(m_Slots.at(name));
        return slots;
    }

    static std::string Names(const GlobalSlotList& slots) {
        std::string names;
        for (const auto& slot : slots) names += char(slot->NodeID);
        return names;
    }

    std::map<char, GlobalSlot> m_Slots;
};

TEST_F(GlobalBoardPaths, ATapSelectsTheWayFromTheTakenNodesTryingTheLowerRowFirst) {
    struct Case {
        const char* selected;
        char tapped;
        const char* chain;
    };
    for (const Case c : {
             Case{"", 'F', "CF"},       // C (row 2) before D (row 4), and C follows the taken A.
             Case{"", 'G', "DG"},       // D before E.
             Case{"", 'I', "CFHI"},     // Through the nodes between.
             Case{"CF", 'H', "CFH"},    // On from the last selected node.
             Case{"C", 'E', "BE"},      // Unrelated to the selection: the selection goes.
             Case{"DGH", 'E', "BEGH"},  // Before the chain: the way to it, then the chain from where it joins.
             Case{"CFH", 'G', "DGH"},   // Before the last node only: its own way there, then the rest of the chain.
         }) {
        EXPECT_EQ(Names(CUIEventGlobal::ChainTo(Slots(c.selected), m_Slots.at(c.tapped))), c.chain)
            << c.selected << " + " << c.tapped;
    }
}

TEST_F(GlobalBoardPaths, AWayStartsAtATakenNodeAndFailsWhereNoneLeads) {
    m_Slots['C']->IsGetReward = true;
    GlobalSlotList path;
    ASSERT_TRUE(CUIEventGlobal::TryFindPath(nullptr, m_Slots['F'], path));
    EXPECT_EQ(Names(path), "F");
    ASSERT_TRUE(CUIEventGlobal::TryFindPath(m_Slots['B'], m_Slots['H'], path));
    EXPECT_EQ(Names(path), "BDFH");
    EXPECT_FALSE(CUIEventGlobal::TryFindPath(m_Slots['C'], m_Slots['E'], path));
    EXPECT_TRUE(path.empty());
}

}  // namespace

namespace {

/// A player with board points, the event information loaded.
struct GlobalBoardAheadTest : OnlineUITest {
    Shared<CEventGameData> Enter() {
        Server.PutInState(CPlayer::UserUID(), "events-board");
        LoadAccount();
        EXPECT_TRUE(Send(CWebREQ_EventUIInfo()));
        EXPECT_TRUE(Send(CWebREQ_EventInfo()));
        return CEventGameManager::Instance().GetEventGameData(EVENT_GAME_TYPE::EGT_GLOBAL);
    }

    static Handle<RawImage> Picture() {
        Handle<CUIEventGlobal> board;
        if (!Ui().GetUI(TypeName<CUIEventGlobal>(), board)) return nullptr;
        const auto node = board->GetNode()->FindByName("Background");
        return node ? node->GetComponent<RawImage>() : nullptr;
    }

    static size_t Cells() {
        return Ui().GetUI<CUIEventGlobal>()->GetNode()->GetComponentsInChildren<CUIEventGlobalScrollCell>(true).size();
    }
};

}  // namespace

TEST_F(GlobalBoardAheadTest, TheBoardMadeAheadOpensOnItsPictureAndTheCellsItMade) {
    const auto record = Enter();
    ASSERT_TRUE(record);
    // The picture is decoded away from the frame, and the board made ahead waits for the same work.
    const auto decoded = PreparedTextures::Prepare(BundleNames::Tex_EventDungeon, record->BGImgStr());
    EXPECT_TRUE(decoded.KeepWaiting());
    CUIEventGlobal::PrepareAhead();
    ASSERT_TRUE(StepUntilReally([] {
        const auto picture = Picture();
        return picture && picture->GetTexture();
    }));
    const auto board = Ui().GetUI<CUIEventGlobal>();
    EXPECT_FALSE(board->IsOpen);
    const Shared<Texture> picture = Picture()->GetTexture();
    EXPECT_EQ(decoded.Result(), picture);
    EXPECT_EQ(picture, CResourceManager::Instance()->GetTexture(BundleNames::Tex_EventDungeon, record->BGImgStr()));
    EXPECT_FALSE(picture->IsPlaceholder());
    // Two columns of seven at the least, besides the template.
    const size_t made = Cells();
    EXPECT_GT(made, 14u);

    // Asked again, it leaves the board as it is.
    CUIEventGlobal::PrepareAhead();
    Step(5);
    EXPECT_EQ(Cells(), made);

    board->Open(record->EventGameID());
    Step(2);
    EXPECT_TRUE(board->IsOpen);
    EXPECT_EQ(Cells(), made) << "the first opening made cells of its own";
    EXPECT_EQ(Picture()->GetTexture(), picture);
    EXPECT_TRUE(Picture()->GetNode()->IsActiveInTree());
    EXPECT_NE(board->GetNode()->FindByName("9060102"), nullptr);
}

namespace {

// As a tab of the festival the board is hidden, not closed: its selection goes all the same.
TEST_F(GlobalBoardAheadTest, ABoardHiddenAsATabLetsItsSelectionGo) {
    const auto record = Enter();
    ASSERT_TRUE(record);
    const auto board = Ui().GetUI<CUIEventGlobal>();
    board->OpenFromOtherWindow(record->EventGameID());
    Step(2);
    const GlobalSlot slot = board->SlotOf(9060102);
    ASSERT_TRUE(slot);
    board->OnClickNode(slot);
    ASSERT_EQ(board->SelectedNodes().size(), 1u);
    EXPECT_GT(board->SelectedNeedPoint(), 0);

    board->GetNode()->SetActive(false);
    EXPECT_TRUE(board->SelectedNodes().empty());
    EXPECT_FALSE(slot->IsSelected);
    EXPECT_EQ(board->SelectedNeedPoint(), 0);
}

}  // namespace

// A node's gold plate is a copy of its own plate, laid just over it and no target of its own, shown while it is
// chosen; the red dot takes the picture of the node's type.
TEST_F(GlobalBoardAheadTest, AChosenNodeShowsItsGoldPlateAndEachTypeItsOwnDot) {
    const auto record = Enter();
    ASSERT_TRUE(record);
    const auto board = Ui().GetUI<CUIEventGlobal>();
    board->Open(record->EventGameID());
    Step(2);
    const GlobalSlot slot = board->SlotOf(9060102);
    ASSERT_TRUE(slot);
    board->OnClickNode(slot);
    Step();
    const auto cell = board->GetNode()->FindByName("9060102");
    ASSERT_TRUE(cell);
    const auto gold = cell->FindByName("Selected");
    ASSERT_TRUE(gold);
    EXPECT_TRUE(gold->IsActive());
    EXPECT_EQ(gold->SiblingIndex(), cell->FindByName("Plate")->SiblingIndex() + 1);
    EXPECT_FALSE(gold->GetComponent<Image>()->RaycastTarget());
    EXPECT_EQ(gold->GetComponent<Image>()->GetColor(), CUIEventGlobalScrollCell::SelectedColor);
    const auto at =
        board->GetNode()->FindByName("Board")->GetComponent<CUIEventGlobalScrollView>()->GetNodePosition(9060102);
    ASSERT_TRUE(at);
    EXPECT_EQ(at->x, cell->FindByName("Root")->Position().x);
    EXPECT_EQ(at->y, cell->FindByName("Root")->Position().y);

    std::map<int, const Sprite*> dots;
    for (const auto& shown : board->GetNode()->GetComponentsInChildren<CUIEventGlobalScrollCell>()) {
        const GlobalSlot& data = shown->NodeData();
        if (!data || data->NodeID == 0) continue;
        const int type = TableLoader::GetTemplet<CEventGlobalNodeTemplet>(data->NodeID)->NodeType;
        const Sprite* dot = shown->GetNode()->FindByName("RedDot")->GetComponent<Image>()->GetSprite().Get();
        const auto [kept, added] = dots.try_emplace(type, dot);
        EXPECT_EQ(kept->second, dot) << "type " << type;
    }
    ASSERT_GE(dots.size(), 2u) << "the sample board has nodes of several types";
    EXPECT_NE(dots.begin()->second, std::next(dots.begin())->second);
}

// A tap on an earlier chosen node cuts the chain after it, one on the last clears it; the price turns red as soon as
// the chain costs more than the points (600 here).
TEST_F(GlobalBoardAheadTest, TappingAChosenNodeCutsOrClearsTheChainAndThePriceShowsWhatThePointsCover) {
    const auto record = Enter();
    ASSERT_TRUE(record);
    const auto board = Ui().GetUI<CUIEventGlobal>();
    board->Open(record->EventGameID());
    Step(2);
    const auto price = [&] { return board->GetNode()->FindByName("NeedCost")->GetComponent<Text>(); };
    const auto ids = [&] {
        std::vector<int> chosen;
        for (const auto& slot : board->SelectedNodes()) chosen.push_back(slot->NodeID);
        return chosen;
    };
    board->OnClickNode(board->SlotOf(9060106));
    EXPECT_EQ(ids(), (std::vector<int>{9060103, 9060106})) << "through the lower row, after the taken first node";
    EXPECT_EQ(board->SelectedNeedPoint(), 350);
    EXPECT_EQ(price()->GetColor(), CUtilUI::TEXT_ENABLE_COLOR);

    board->OnClickNode(board->SlotOf(9060108));
    EXPECT_EQ(ids(), (std::vector<int>{9060103, 9060106, 9060108}));
    EXPECT_EQ(board->SelectedNeedPoint(), 650);
    EXPECT_EQ(price()->GetText(), "650");
    EXPECT_EQ(price()->GetColor(), CUtilUI::TEXT_ITEM_NOTENOUGH_COLOR);

    board->OnClickNode(board->SlotOf(9060106));
    EXPECT_EQ(ids(), (std::vector<int>{9060103, 9060106}));
    EXPECT_FALSE(board->SlotOf(9060108)->IsSelected);
    EXPECT_EQ(price()->GetColor(), CUtilUI::TEXT_ENABLE_COLOR);
    board->OnClickNode(board->SlotOf(9060106));
    EXPECT_TRUE(ids().empty());
    EXPECT_FALSE(board->SlotOf(9060103)->IsSelected);
    EXPECT_EQ(board->SelectedNeedPoint(), 0);
    board->OnClickNode(board->SlotOf(9060101));
    EXPECT_TRUE(ids().empty()) << "a taken node is never chosen";
}

// With 600 points a chain of 650 is refused with the message and no preview; a chain of 350 shows its price in the
// preview, and its confirmation takes both nodes, spends their price, unlocks the windows and shows the rewards.
TEST_F(GlobalBoardAheadTest, BuyingAChainChecksThePointsThenTakesItsNodesAndShowsTheirRewards) {
    const auto record = Enter();
    ASSERT_TRUE(record);
    const auto board = Ui().GetUI<CUIEventGlobal>();
    board->Open(record->EventGameID());
    Step(2);
    board->OnClickNode(board->SlotOf(9060106));
    board->OnClickNode(board->SlotOf(9060108));
    ASSERT_EQ(board->SelectedNeedPoint(), 650);
    board->OnClickBuy();
    Play({"wait CUIMessageBox/Toast", "expect CUIMessageBox/Toast \"" + GetML("SYS_NOT_ENOUGH_ASSET") + "\"",
          "seconds 2.5"});
    EXPECT_FALSE(Ui().IsOpen<CUIEventGlobalRewardPreview>());

    board->OnClickNode(board->SlotOf(9060106));
    board->OnClickBuy();
    const auto preview = Ui().GetUI<CUIEventGlobalRewardPreview>();
    ASSERT_TRUE(preview->IsOpen);
    EXPECT_EQ(preview->GetNode()->FindByName("NeedCost")->GetComponent<Text>()->GetText(), "350");
    preview->OnClickConfirm();
    ASSERT_TRUE(StepUntilReally([] { return Ui().IsOpen("CUIRewardPopup"); }));
    EXPECT_TRUE(board->SlotOf(9060103)->IsGetReward);
    EXPECT_TRUE(board->SlotOf(9060106)->IsGetReward);
    EXPECT_TRUE(board->SelectedNodes().empty());
    Play({"tap CUIRewardPopup/Dim", "gone CUIRewardPopup"});
    EXPECT_FALSE(board->IsLocked());
    EXPECT_EQ(CEventGameManager::Instance().GetEventGameData(EVENT_GAME_TYPE::EGT_GLOBAL)->CurrentPoint, 250);
}
