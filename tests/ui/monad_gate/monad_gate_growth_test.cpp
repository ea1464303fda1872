#include "data/modes/monad_gate_tables.h"
#include "features/monad_gate/monad_gate_data.h"
#include "features/monad_gate/monad_gate_messages.h"
#include "player/characters/character_data.h"
#include "ui/framework/message_box.h"
#include "ui/monad_gate/monad_gate_members.h"
#include "ui/monad_gate/monad_gate_party.h"
#include "ui/ui_test.h"

#include <optional>

namespace {

constexpr int Leader = 2000001, Walker = 2000003, Straggler = 2000005;
/// A level-up of five for two characters of the run.
constexpr int TwoGrow = 936521;

/// The first of the run leads its team; the other two walk with it.
struct MonadGateGrowthTest : UITest {
    MonadGateGrowthTest() {
        Gate->SetTheme(1);
        CWebRES_MonadGateInfo info;
        info.MonadGateCharacterList =
            std::vector<WSMonadGateCharacterData>{{.CharID = Leader}, {.CharID = Walker}, {.CharID = Straggler}};
        info.MonadGateDeckList = std::vector<WSMonadGateDeckData>{{.Num = 0, .CharList = {Leader, 0, 0, 0}}};
        Gate->SetMonadGateInfo(info);
    }
    ~MonadGateGrowthTest() override { Gate->Release(); }

    void Open() {
        Popup->Open(
            MonadGateTables::Instance().m_dicMonadGateEventTemplet.Find(TwoGrow), [this] { ++Cancelled; },
            [this](std::vector<int> ids) { Grown = std::move(ids); });
        Step();
    }
    std::vector<Shared<CCharacterData>> Listed() const {
        return *Popup->GetNode()->FindByName("LevelList")->GetComponent<CUIMonadGateCharacterScrollview>()->CellData();
    }
    void Choose(int id) {
        for (const auto& character : Listed())
            if (character->ID() == id) return Popup->OnClickCellItem(character);
        Popup->OnClickCellItem(MonadGateRules::RunRecordCopy(*Gate->GetMonadCharacterData(id)));
    }

    Handle<CMonadGateData> Gate = CDataManager::MonadGateData();
    Handle<CUIMonadGateCharacterGrowthPopup> Popup = Ui().GetUI<CUIMonadGateCharacterGrowthPopup>();
    std::optional<std::vector<int>> Grown;
    int Cancelled = 0;
};

// The team's own member stands in the team row, not in the list; a third choice is refused, and two confirm at once.
TEST_F(MonadGateGrowthTest, TheListLeavesOutTheTeamAndAFullChoiceConfirmsWithoutAsking) {
    Open();
    std::vector<int> listed;
    for (const auto& character : Listed()) listed.push_back(character->ID());
    EXPECT_EQ(listed, (std::vector<int>{Walker, Straggler}));

    Choose(Leader);
    Choose(Walker);
    Choose(Straggler);
    Popup->OnClickConfirm();
    ASSERT_TRUE(Grown);
    EXPECT_EQ(*Grown, (std::vector<int>{Leader, Walker}));
    Play({"gone CUIMonadGateCharacterGrowthPopup"});
    EXPECT_EQ(Cancelled, 0);
}

// Fewer than the event allows asks first; no keeps the choice open, and closing without confirming rolls back.
TEST_F(MonadGateGrowthTest, AShortChoiceAsksFirstAndClosingWithoutConfirmingCancels) {
    Open();
    Choose(Straggler);
    Choose(Walker);
    Choose(Walker);
    Popup->OnClickConfirm();
    Play({"wait CUIMessageBox/No", "tap CUIMessageBox/No", "gone CUIMessageBox"});
    EXPECT_FALSE(Grown);
    EXPECT_TRUE(Popup->IsOpen);

    Popup->OnClickConfirm();
    Play({"wait CUIMessageBox/Yes", "tap CUIMessageBox/Yes", "gone CUIMessageBox/Yes",
          "gone CUIMonadGateCharacterGrowthPopup"});
    ASSERT_TRUE(Grown);
    EXPECT_EQ(*Grown, std::vector<int>{Straggler});
    EXPECT_EQ(Cancelled, 0);

    Grown.reset();
    Open();
    Popup->Close();
    Play({"gone CUIMonadGateCharacterGrowthPopup"});
    EXPECT_FALSE(Grown);
    EXPECT_EQ(Cancelled, 1);
}

}  // namespace
