#include "engine/template/template.h"
#include "engine/ui/text.h"
#include "player/player.h"
#include "ui/events/zivodo_pages.h"
#include "ui/framework/ui_root.h"
#include "ui/ui_test.h"

namespace {

struct ZivodoContractTest : UITest {
    ZivodoContractTest() {
        CPlayer::Zivodo().m_nSelectDemiCharacterID = 0;
        const Handle<Node> window = Instantiate("CUIZivodoMain", CUIRoot::Instance()->RootRectTransform->GetNode());
        Page = window->GetComponentInChildren<CUIZivodoDemiMission>(true);
    }
    ~ZivodoContractTest() override { CPlayer::Zivodo().m_nSelectDemiCharacterID = 0; }

    bool Shown(std::string_view name) const { return Page->GetNode()->FindByName(name)->IsActive(); }

    Handle<CUIZivodoDemiMission> Page;
};

// The three demiurges of the sample list take three of the five places; the one picked is the festival's at once,
// before the contract goes to the server, and dropping the contract takes it back.
TEST_F(ZivodoContractTest, APickedDemiurgeIsTheFestivalsUntilTheContractIsDropped) {
    Page->Open();
    ASSERT_TRUE(Shown("ChoiceView"));
    EXPECT_TRUE(Shown("Candidate3") && !Shown("Candidate4"));
    // A demiurge not owned yet is offered, not locked away.
    const Handle<Node> candidate = Page->GetNode()->FindByName("Candidate1");
    ASSERT_TRUE(candidate->FindByName("m_LockImage"));
    EXPECT_FALSE(candidate->FindByName("m_LockImage")->IsActive());
    Page->OnClickDemiSelectSlot(1);
    Page->OnClickSelectConfirm();
    EXPECT_EQ(CPlayer::Zivodo().m_nSelectDemiCharacterID, 2400015);
    EXPECT_TRUE(Shown("ContractView") && !Shown("ChoiceView"));
    EXPECT_NE(Page->GetNode()->FindByName("ContractName")->GetComponent<Text>()->GetText(), "[-]");
    Page->OnClickSelectCancel();
    EXPECT_EQ(CPlayer::Zivodo().m_nSelectDemiCharacterID, 0);
    EXPECT_TRUE(Shown("ChoiceView") && !Shown("ContractView"));
}

}  // namespace
