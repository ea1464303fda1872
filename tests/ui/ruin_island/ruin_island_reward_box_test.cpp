#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "features/ruin_island/spot_data.h"
#include "foundation/text.h"
#include "player/messages/exploration_messages.h"
#include "ui/controls/button.h"
#include "ui/ruin_island/ruin_island_spot_popups.h"
#include "ui/ruin_island/ruin_island_state_test.h"

#include <algorithm>

namespace {

/// The explorers are back, and spot 3 holds a box of supplies.
struct RuinIslandRewardBoxTest : RuinIslandStateTest {
    RuinIslandRewardBoxTest() : RuinIslandStateTest("island-returned") {}

    static Shared<CRuinIslandSpotData> Spot(int stageID) {
        auto spot = MakeShared<CRuinIslandSpotData>();
        spot->m_SpotID = 3;
        spot->m_ExlporationStageTempletID = stageID;
        return spot;
    }

    Handle<CUIRuinIslandRewardBoxPopup> Popup() { return Ui().GetUI<CUIRuinIslandRewardBoxPopup>(); }
    Handle<Node> Box(int index) { return Popup()->GetNode()->FindByName("Box" + std::to_string(index + 1)); }

    /// The pictures the box shows, by sprite name.
    std::vector<std::string> Pictures(int index) {
        std::vector<std::string> names;
        for (const Handle<Image>& image : Box(index)->GetComponentsInChildren<Image>())
            if (image->GetNode()->IsActiveInTree() && image->GetSprite()) names.push_back(image->GetSprite()->Name());
        return names;
    }
    bool Shows(int index, const std::string& picture) { return std::ranges::count(Pictures(index), picture) > 0; }
    bool Checked(int index) {
        const Handle<Node> check = Box(index)->FindByName("m_CheckImage");
        return check && check->IsActiveInTree();
    }
    bool OkUsable() { return Popup()->GetNode()->FindByName("Open")->GetComponent<CUIButton>()->IsInteractable(); }
};

// Every box is shut and the open button waits for a choice; a tap without one is answered with the choice asked
// for. The last box chosen is the one that opens, on its own picture and under the effect, which holds the close
// back; only then is the spot completed, once, and the popup closes with its choice forgotten.
TEST_F(RuinIslandRewardBoxTest, TheLastBoxChosenOpensOnItsPictureAndTheSpotIsCompletedOnceAfterTheEffect) {
    Popup()->Open(Spot(3810003));
    Play({"wait CUIRuinIslandRewardBoxPopup/Open", "seconds 0.5"});
    for (int index = 0; index < 3; ++index) {
        EXPECT_TRUE(Shows(index, "TI_Item_Reward_Random")) << index;
        EXPECT_FALSE(Checked(index)) << index;
    }
    EXPECT_FALSE(OkUsable());

    const std::string path(CWebREQ_ExplorationSpotComplete::Path);
    const int sent = Server.Count(path);
    Popup()->OnClickOk();  // the button still clicks while it is not interactable
    ExpectToast(GetML("SYS_EXPLORATION_BOX_REWARD_ERROR"));
    EXPECT_EQ(Server.Count(path), sent);

    Popup()->OnClickBox(0);
    Popup()->OnClickBox(1);
    Step(2);
    EXPECT_FALSE(Checked(0));
    EXPECT_TRUE(Checked(1));
    EXPECT_TRUE(OkUsable());

    Play({"tap CUIRuinIslandRewardBoxPopup/Open"});
    Step(2);
    EXPECT_TRUE(Popup()->GetNode()->FindByName("OpenEffect")->IsActiveInTree());
    EXPECT_TRUE(Shows(1, "TI_Item_Reward_Medium"));
    EXPECT_TRUE(Shows(0, "TI_Item_Reward_Random")) << "the other boxes stay shut";
    EXPECT_TRUE(Popup()->GetNode()->FindByName("Result")->IsActiveInTree());
    EXPECT_FALSE(Popup()->GetNode()->FindByName("Select")->IsActiveInTree());
    Popup()->OnClickBox(2);
    Popup()->Close();
    Step(2);
    EXPECT_TRUE(Popup()->IsOpen) << "the effect holds the close";
    EXPECT_FALSE(Checked(2)) << "and a new choice";
    EXPECT_EQ(Server.Count(path), sent) << "the spot waits for the effect";

    Play({"wait CUIRewardPopup/Dim", "seconds 1", "tap CUIRewardPopup/Dim", "gone CUIRewardPopup",
          "gone CUIRuinIslandRewardBoxPopup/Open"});
    EXPECT_EQ(Server.Count(path), sent + 1);

    Popup()->Open(Spot(3810003));
    Play({"wait CUIRuinIslandRewardBoxPopup/Open", "seconds 0.5"});
    EXPECT_FALSE(OkUsable()) << "a new opening asks for a new choice";
    EXPECT_TRUE(Shows(1, "TI_Item_Reward_Random"));
}

// A box beyond the stage's pictures opens bare, and its spot is completed all the same; a spot of no known stage
// closes the popup at once.
TEST_F(RuinIslandRewardBoxTest, ABoxWithoutAPictureOpensBareAndASpotOfNoStageClosesAtOnce) {
    const std::string path(CWebREQ_ExplorationSpotComplete::Path);
    const int sent = Server.Count(path);
    Popup()->Open(Spot(3810004));
    Play({"wait CUIRuinIslandRewardBoxPopup/Open", "seconds 0.5"});
    Popup()->OnClickBox(2);
    Play({"tap CUIRuinIslandRewardBoxPopup/Open"});
    Step(2);
    EXPECT_FALSE(Shows(2, "TI_Item_Reward_Random")) << "the box is open";
    EXPECT_FALSE(Shows(2, "TI_Item_Reward_Large"));
    Play({"wait CUIRewardPopup/Dim", "seconds 1", "tap CUIRewardPopup/Dim", "gone CUIRewardPopup",
          "gone CUIRuinIslandRewardBoxPopup/Open"});
    EXPECT_EQ(Server.Count(path), sent + 1);

    Popup()->Open(Spot(999));
    Step(5);
    EXPECT_FALSE(Popup()->IsOpen);
}

}  // namespace
