#include "ui/monad_gate/monad_gate_party.h"
#include "data/modes/monad_gate_tables.h"
#include "features/monad_gate/monad_gate_data.h"
#include "foundation/text.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "ui/ui_test.h"

namespace {

constexpr int Route = 936101;  // recommends 2000001, 2000003 and 2000005

/// Six owned characters, 2000001 to 2000006 in the inventory's order, at level 30.
struct MonadGatePartyTest : UITest {
    MonadGatePartyTest() {
        CPlayer::CharacterInventory().RemoveAll();
        for (int n = 1; n <= 6; ++n)
            CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = n, .ID = 2000000 + n, .Level = 30});
        Gate->SetTheme(1);
        Popup->Open(MonadGateTables::Instance().GetMonadGateRouteTemplet(Route));
        Play({"wait CUIMonadGateCharacterSelectPopup/Auto"});
    }
    ~MonadGatePartyTest() override {
        Gate->InitThemeID();
        CPlayer::CharacterInventory().RemoveAll();
    }

    Handle<CUIMonadGateCharacterScrollview> List() const {
        return Popup->GetNode()->FindByName("CharacterList")->GetComponent<CUIMonadGateCharacterScrollview>();
    }
    Shared<CCharacterData> Copy(int n) const {
        for (const auto& copy : *List()->CellData())
            if (copy->ID() == 2000000 + n) return copy;
        return nullptr;
    }
    void Pick(std::initializer_list<int> ns) {
        for (const int n : ns) Popup->OnClickCellItem(Copy(n));
    }
    /// The party as the list marks it, by the last digit of each id; 0 for an empty place.
    std::vector<int> Party() const {
        std::vector<int> party;
        for (const int id : List()->m_SelectedCharacterIDList) party.push_back(id == 0 ? 0 : id - 2000000);
        return party;
    }
    std::vector<bool> SlotsShown() const {
        std::vector<bool> shown;
        for (int n = 1; n <= 4; ++n)
            shown.push_back(Popup->GetNode()->FindByName("Member" + std::to_string(n))->IsActive());
        return shown;
    }

    Handle<CMonadGateData> Gate = CDataManager::MonadGateData();
    Handle<CUIMonadGateCharacterSelectPopup> Popup = Ui().GetUI<CUIMonadGateCharacterSelectPopup>();
};

TEST_F(MonadGatePartyTest, TheListOffersLevelOneCopiesOfEveryOwnedCharacter) {
    ASSERT_EQ(List()->CellData()->size(), 6u);
    for (const auto& copy : *List()->CellData()) {
        EXPECT_EQ(copy->Level(), 1) << copy->ID();
        EXPECT_EQ(copy->UID, 99999996) << copy->ID();
    }
    EXPECT_EQ(Party(), (std::vector<int>{0, 0, 0, 0}));
}

// A second tap takes a character out and the others close up; a full party takes no more; a place's tap is its
// character's.
TEST_F(MonadGatePartyTest, ThePartyClosesUpBehindAPlaceLeftAndHoldsFourAtMost) {
    Pick({1, 2, 3});
    Pick({1});
    EXPECT_EQ(Party(), (std::vector<int>{2, 3, 0, 0}));
    EXPECT_EQ(SlotsShown(), (std::vector<bool>{true, true, false, false}));

    Pick({4, 5, 6});
    EXPECT_EQ(Party(), (std::vector<int>{2, 3, 4, 5}));

    Popup->OnClickCancleCellItem(0);
    EXPECT_EQ(Party(), (std::vector<int>{3, 4, 5, 0}));
    Popup->OnClickCancleCellItem(3);  // an empty place
    EXPECT_EQ(Party(), (std::vector<int>{3, 4, 5, 0}));
}

// The automatic party takes the route's recommended characters first, each part by basic stars with ties in the
// inventory's order: 2000001 and 2000005 (three stars), 2000003 (two), then 2000002 (three) of the others. Going on
// without anyone says who is missing.
TEST_F(MonadGatePartyTest, TheAutomaticPartyTakesTheRecommendedFirstAndAnEmptyOneCannotGoOn) {
    Pick({6});
    Popup->OnClickAutoSettingButton();
    EXPECT_EQ(Party(), (std::vector<int>{1, 5, 3, 2}));
    EXPECT_EQ(SlotsShown(), (std::vector<bool>{true, true, true, true}));

    Popup->OnClickSelectListCancle();
    EXPECT_EQ(Party(), (std::vector<int>{0, 0, 0, 0}));
    Popup->OnClickRelicsSetting();
    Play({"wait CUIMessageBox/Message",
          "expect CUIMessageBox/Message " + GetML("SYS_MONAD_GATE_ROUTE_MY_TEAMSET_DESC")});
}

}  // namespace
