#include "engine/ui/text.h"
#include "features/monad_gate/monad_gate_data.h"
#include "features/monad_gate/monad_gate_messages.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/monad_gate/monad_gate_members.h"
#include "ui/monad_gate/monad_gate_party.h"
#include "ui/ui_test.h"

namespace {

constexpr int Kael = 2000001, Lunette = 2000003, Sorrel = 2000005;
constexpr auto Asset = ASSET_TYPE::AT_MONAD_GATE_ARTIFACT_ASSET_1;

/// The first route (two reinforcements at 150 each) with Kael in the run and all three owned at level 30.
struct MonadGateReinforcementsTest : UITest {
    MonadGateReinforcementsTest() {
        CPlayer::CharacterInventory().RemoveAll();
        for (const auto [uid, id] : {std::pair{1, Kael}, {2, Lunette}, {3, Sorrel}})
            CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = uid, .ID = id, .Level = 30});
    }
    ~MonadGateReinforcementsTest() override {
        Gate->Release();
        CPlayer::CharacterInventory().RemoveAll();
        CPlayer::SetAsset(Asset, 0);
    }

    void Open(int joined, int64_t assets) {
        Gate->SetTheme(1);
        CWebRES_MonadGateInfo info;
        info.MonadGateRouteList = std::vector<WSMonadGateRouteData>{{.RouteID = 936101,
                                                                     .NodeGroupID = 9361,
                                                                     .JoinCount = joined,
                                                                     .Status = MONAD_GATE_ROUTE_STATUS_TYPE::PLAY}};
        info.MonadGateCharacterList = std::vector<WSMonadGateCharacterData>{{.CharID = Kael}};
        Gate->SetMonadGateInfo(info);
        CPlayer::SetAsset(Asset, assets);
        Popup->Open();
        Step();
        Popup->OnClickShowReinforcements();
    }
    std::vector<Shared<CCharacterData>> Own() const {
        return *Popup->GetNode()->FindByName("OwnList")->GetComponent<CUIMonadGateCharacterScrollview>()->CellData();
    }
    std::string Cost() const { return Popup->GetNode()->FindByName("Cost")->GetComponent<Text>()->GetText(); }
    bool CanConfirm() const {
        return Popup->GetNode()->FindByName("Confirm")->GetComponent<CUIButton>()->Interactable();
    }

    Handle<CMonadGateData> Gate = CDataManager::MonadGateData();
    Handle<CUIMonadGateCharacterReinforcementsPopup> Popup = Ui().GetUI<CUIMonadGateCharacterReinforcementsPopup>();
};

// The own list leaves out the run's characters and shows level 1 copies; a full selection takes no more, a tap frees
// its place for the next, and the price turns red above what the player holds.
TEST_F(MonadGateReinforcementsTest, TheSlotsFillInOrderUpToTheAllowanceAndThePriceIsRedAboveTheHolding) {
    Open(0, 299);
    const auto own = Own();
    ASSERT_EQ(own.size(), 2u);
    EXPECT_EQ(own[0]->ID(), Lunette);
    EXPECT_EQ(own[1]->ID(), Sorrel);
    EXPECT_EQ(own[0]->Level(), 1);
    EXPECT_EQ(Popup->SlotCount(), 2);
    EXPECT_FALSE(CanConfirm());

    Popup->OnClickCellItem(own[0]);
    EXPECT_EQ(Cost(), "150");
    EXPECT_TRUE(CanConfirm());
    Popup->OnClickCellItem(own[1]);
    EXPECT_EQ(Cost(), "<color=#ff0000>300</color>");
    Popup->OnClickCellItem(own[0]);
    Popup->OnClickCellItem(own[0]);
    EXPECT_EQ(Popup->NeedCost(), 300) << "the freed place is filled again";

    // Opening the own list again starts from empty places.
    Popup->OnClickShowReinforcements();
    Popup->OnClickShowReinforcements();
    EXPECT_EQ(Popup->NeedCost(), 0);
}

TEST_F(MonadGateReinforcementsTest, ARouteWhoseAllowanceIsUsedOffersNoPlace) {
    for (const int joined : {2, 3}) {
        Open(joined, 1000);
        EXPECT_EQ(Popup->SlotCount(), 0);
        Popup->OnClickCellItem(Own()[0]);
        EXPECT_FALSE(CanConfirm());
        Popup->Close();
        Step(30);
    }
}

}  // namespace

namespace {

// Those who joined stand one to a place, in the order given, their names coloured and joined by the split; a
// character that the run does not hold adds no name.
TEST_F(MonadGateReinforcementsTest, TheJoinersAreAnnouncedInOrderAndOneTheRunLacksAddsNoName) {
    CWebRES_MonadGateInfo info;
    info.MonadGateCharacterList = std::vector<WSMonadGateCharacterData>{{.CharID = Kael}, {.CharID = Sorrel}};
    Gate->SetMonadGateInfo(info);
    const auto popup = Ui().GetUI<CUIMonadGateCharacterJoinPopup>();
    popup->Open({Sorrel, Lunette, Kael});
    Play({"wait CUIMonadGateCharacterJoinPopup/Member3"});
    const auto name = [](int id) { return CCharacterData(CharacterSetup{.UID = 1, .ID = id}).Name(); };
    EXPECT_EQ(popup->GetNode()->FindByName("Names")->GetComponent<Text>()->GetText(),
              "<color=#F2C14E>" + name(Sorrel) + "</color>, <color=#F2C14E>" + name(Kael) + "</color> joined the run.");
}

}  // namespace
